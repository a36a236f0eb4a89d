/*
 * Holds the fuel windows: a refuelling dialog and its list, the main-tank list with its delivery
 * dialog, the price dialog and list for one fuel type, and a consumption table, plus free
 * functions that open them. The entry dialogs only gather and check input; after run_modal returns
 * Accepted, the owning list calls the writing function and reopens, landing on the new key when
 * reopenAt finds it. In the refuelling dialog the price pick list depends on the fuel type in
 * Edit4, so a type change rebuilds it, drops a price of another fuel, refreshes the stock and
 * recomputes the total. Writes are gated by fuel_right_granted or has_right(kRightFuel).
 */
#include "aircraft/widgets/fuel_windows.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QScrollBar>

#include "aircraft/fuel_lists.h"
#include "aircraft/technical_records.h"
#include "aircraft/widgets/aircraft_widgets_common.h"
#include "core/base/value_texts.h"
#include "core/db/lookups.h"
#include "core/db/pick_list.h"
#include "core/kit/calendar.h"
#include "core/kit/ciselniky.h"
#include "core/kit/grid.h"
#include "core/kit/id_pick_pair.h"
#include "core/kit/modal.h"
#include "core/kit/speed_button.h"
#include "core/settings/date_filter.h"
#include "core/settings/settings.h"

namespace velmora {

namespace {

constexpr int kFuelTypePage = 10;
constexpr const char *kFilterHint = "Zobrazí panel pre výber kritérií.";
constexpr const char *kReportHint = "Exportuje zoznam do súboru formátu HTML.";
const QString kKey = QStringLiteral("id_PHM");

QPushButton *side_button(ListWindow *w, const QString &text, const char *name, int at)
{
    // The button is parented to the side panel and inserted at layout position at, so callers
    // choose where it lands among the panel's existing widgets.
    auto *b = new QPushButton(text, w->sidePanel());
    b->setObjectName(QString::fromLatin1(name));
    w->sideLayout()->insertWidget(at, b);
    return b;
}

// The global date filter on the list: its bounds are exclusive.
void apply_global_dates(ListWindow *w)
{
    const DateFilter &f = global_date_filter();
    // Exclusive bounds become inclusive ones by stepping one day inward: bounds day 1 and day 10
    // show days 2 to 9. Nothing is set while the filter is inactive.
    if (f.active) w->setDateFilter(QStringLiteral("datum"), f.lower.addDays(1), f.upper.addDays(-1));
}

// Price pair: the index and its price text, for the dialog's fuel type.
LookupPair fuel_price_lookup(const Db &db, std::function<qint64()> type)
{
    // Each lambda copies db and the type getter and calls the getter on every lookup, so it uses
    // the fuel type in the dialog at that moment, not the one at construction. The first maps an
    // index to its display text, the second a shown text back to its index; both give nullopt when
    // nothing matches.
    return {[db, type](const QString &id) -> std::optional<QString> {
                const auto p = get_fuel_price(db, type(), id.toLongLong());
                return p ? std::optional<QString>(fuel_price_display(*p)) : std::nullopt;
            },
            [db, type](const QString &text) -> std::optional<QString> {
                const auto id = find_fuel_price_id(db, type(), text);
                return id ? std::optional<QString>(QString::number(*id)) : std::nullopt;
            },
            [db, type](const QString &digits) {
                // Offers cena_PHM ids that start with the typed digits, narrowed to the current
                // fuel type by the extra condition and its bound parameter.
                return number_starts_with(db, QStringLiteral("cena_PHM"), QStringLiteral("id"), digits,
                                          QStringLiteral(" AND id_typ_PHM = ?"), {type()});
            }};
}

// The member, aircraft, fuel type and price numbers the fuel dialogs take.
constexpr int kIdDigits = 5;

bool ask_delete(const char *caption)
{
    // True only for a Yes answer; any other button cancels the delete.
    return show_message_box(QStringLiteral("Skutočne si prajete vymazať zvolený záznam?\r"), QString::fromUtf8(caption), kQuestion) == kYes;
}

}  // namespace

// ---- Td_PHM ---------------------------------------------------------------

Td_PHM::Td_PHM(const Db &db, qint64 fuelTypeId, QWidget *parent) : EntryDialog(parent), db_(db)
{
    setObjectName(QString::fromLatin1(kRefuellingDialog));
    setWindowTitle(QString::fromUtf8(kRefuellingDialogCaption));
    // Restricts the new edit only when a pattern is given.
    const auto edit = [this](const QString &pattern, int length) {
        auto *e = new QLineEdit(this);
        if (!pattern.isEmpty()) allow_only(e, pattern, length);
        return e;
    };
    // Made in the form's order, from top to bottom, which Tab and Enter follow.
    Edit1 = edit(QStringLiteral("[0-9.]*"), 10);
    Button6 = speed_button(this, QStringLiteral("..."));
    Edit2 = edit(QStringLiteral("[0-9]*"), kIdDigits);
    ComboBox1 = new QComboBox(this);
    Edit3 = edit(QStringLiteral("[0-9]*"), kIdDigits);
    ComboBox2 = new QComboBox(this);
    Edit4 = edit(QStringLiteral("[0-9]*"), kIdDigits);
    ComboBox3 = new QComboBox(this);
    SpeedButton2 = code_list_button(this, QStringLiteral("…"));
    Edit5 = edit(QStringLiteral("[0-9]*"), kIdDigits);
    ComboBox4 = new QComboBox(this);
    stav_PHM = new QLabel(this);
    stav_PHM->setObjectName(QStringLiteral("stav_PHM"));
    Edit6 = edit(QStringLiteral("[0-9,]*"), 50);
    Edit7 = edit(QStringLiteral("[0-9,]*"), 10);
    CheckBox1 = new QCheckBox(QStringLiteral("Tankovalo sa na inom mieste"), this);
    std::tie(Button2, Button3) = makeConfirmButtons();

    auto *form = new QGridLayout;
    // Returns the caption label so the price, stock and total captions can be disabled together
    // with their fields in Timer1Timer.
    const auto row = [&](int r, const QString &label, QWidget *a, QWidget *b = nullptr, QWidget *c = nullptr) {
        auto *caption = new QLabel(label, this);
        form->addWidget(caption, r, 0);
        form->addWidget(a, r, 1);
        if (b) form->addWidget(b, r, 2);
        if (c) form->addWidget(c, r, 3);
        return caption;
    };
    row(0, QStringLiteral("dátum "), Edit1, Button6);
    row(1, QStringLiteral("člen "), Edit2, ComboBox1);
    row(2, QStringLiteral("lietadlo "), Edit3, ComboBox2);
    row(3, QStringLiteral("druh paliva"), Edit4, ComboBox3, SpeedButton2);
    priceCaption = row(4, QStringLiteral("cena paliva/liter "), Edit5, ComboBox4);
    stockCaption = row(5, QStringLiteral("stav zásob"), stav_PHM);
    row(6, QStringLiteral("natankovaných litrov "), Edit6);
    totalCaption = row(7, QStringLiteral("celková suma "), Edit7);
    form->addWidget(CheckBox1, 8, 1, 1, 3);
    layOutWithButtons(form);

    // The date and the two amounts get their own entry keys; the remaining fields use the default.
    addField(Edit1, EntryKeys::Date);
    for (QWidget *w : {static_cast<QWidget *>(Edit2), static_cast<QWidget *>(ComboBox1), static_cast<QWidget *>(Edit3),
                       static_cast<QWidget *>(ComboBox2), static_cast<QWidget *>(Edit4), static_cast<QWidget *>(ComboBox3),
                       static_cast<QWidget *>(Edit5), static_cast<QWidget *>(ComboBox4)})
        addField(w);
    addField(Edit6, EntryKeys::Amount);
    addField(Edit7, EntryKeys::Amount);
    addField(CheckBox1);

    refillPickLists();
    new IdPickPair(Edit2, ComboBox1, member_lookup(db_));
    new IdPickPair(Edit3, ComboBox2, aircraft_lookup(db_, AircraftKind::Motor));
    new IdPickPair(Edit4, ComboBox3, code_table_lookup(db_, CodeTable::FuelType));
    // The price pair reads Edit4 on each lookup, so prices always resolve against the fuel type
    // typed now.
    new IdPickPair(Edit5, ComboBox4, fuel_price_lookup(db_, [this] { return Edit4->text().toLongLong(); }));
    // Set before Edit4's textChanged connection below, so this preset does not fire
    // fuelTypeChanged; the explicit call at the end of the constructor covers it.
    if (fuelTypeId > 0) Edit4->setText(QString::number(fuelTypeId));

    connect(Edit4, &QLineEdit::textChanged, this, [this] { guarded(QStringLiteral("palivo"), [this] { fuelTypeChanged(); }); });
    connect(Edit5, &QLineEdit::textChanged, this, [this] { guarded(QStringLiteral("cena"), [this] { recomputeTotal(); }); });
    connect(Edit6, &QLineEdit::textChanged, this, [this] { guarded(QStringLiteral("litrov"), [this] { recomputeTotal(); }); });
    // Toggling reruns fuelTypeChanged: while it is ticked showStock shows nothing and
    // recomputeTotal leaves the total as it stands; unticking recomputes both.
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { guarded(QStringLiteral("inde"), [this] { fuelTypeChanged(); }); });
    connect(Button6, &QToolButton::clicked, this, [this] {
        const QString d = pick_date(this);
        // An empty result from pick_date leaves the date field unchanged.
        if (!d.isEmpty()) Edit1->setText(d);
    });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] {
        guarded(QStringLiteral("číselníky"), [this] {
            edit_code_list(db_, kFuelTypePage, this);
            refillPickLists();
        });
    });
    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &Td_PHM::Timer1Timer);
    Timer1->start();
    // Called by hand because the preset type was set before its handler was connected; with no
    // type it still rebuilds an empty price choice and clears the stock.
    fuelTypeChanged();
    Timer1Timer();
}

void Td_PHM::firstShow()
{
    Edit1->setText(format_date(current_date()));
    // The calendar button follows the pomocne_tlacidla setting.
    Button6->setVisible(settings().pomocne_tlacidla);
}

RefuellingInput Td_PHM::input() const
{
    // The fields go out as text; check_refuelling and add_refuelling take this struct.
    return {Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text(),
            Edit5->text(), Edit6->text(), Edit7->text(), CheckBox1->isChecked()};
}

void Td_PHM::refillPickLists()
{
    // Refilled keeping what each list shows.
    fill_sorted_pick_list(ComboBox1, pick_list_texts(db_, pick_kinds::kMembers, settings().aktivny_zaznam));
    fill_sorted_pick_list(ComboBox2, pick_list_texts(db_, pick_kinds::kMotorAircraft, false));
    fill_sorted_pick_list(ComboBox3, pick_list_texts(db_, pick_kinds::kFuelTypes, false));
}

void Td_PHM::fuelTypeChanged()
{
    // An empty Edit4 gives 0, and the price list is then filled for type 0.
    const qint64 type = Edit4->text().toLongLong();
    {
        // Refilled quietly: the first price added must not become the chosen one.
        const QSignalBlocker quiet(ComboBox4);
        ComboBox4->clear();
        for (const FuelPrice &p : fill_fuel_price_list(db_, type)) ComboBox4->addItem(fuel_price_display(p.price));
        // -1 clears the selection, so no price is chosen unless the lookup below finds one.
        ComboBox4->setCurrentIndex(-1);
        // The index already chosen stays only when it is a price of this fuel.
        const auto price = Edit5->text().isEmpty() ? std::nullopt : get_fuel_price(db_, type, Edit5->text().toLongLong());
        if (price) IdPickPair::setComboText(ComboBox4, fuel_price_display(*price));
    }
    // Outside the blocker: when the old index is not a price of this fuel the combo stays empty,
    // and the index is cleared too, which fires Edit5's textChanged.
    if (ComboBox4->currentText().isEmpty()) Edit5->clear();
    showStock();
    recomputeTotal();
}

void Td_PHM::showStock() const
{
    // Empty while refuelling elsewhere or with no type; otherwise the main tank's litres for the
    // typed fuel.
    stav_PHM->setText(CheckBox1->isChecked() || Edit4->text().isEmpty() ? QString()
                                                                        : main_tank_litres_text(db_, Edit4->text().toLongLong()));
}

void Td_PHM::recomputeTotal()
{
    // While refuelling elsewhere the total is left as it stands; Timer1Timer keeps the field
    // disabled then.
    if (CheckBox1->isChecked()) return;
    // A total is only ever price times litres: without either it is emptied,
    // never left from an earlier entry.
    const auto price = get_fuel_price(db_, Edit4->text().toLongLong(), Edit5->text().toLongLong());
    const auto litres = fuel_litres(Edit6->text());
    // Example: a price of 1,50 per litre and 40 litres give a total of 60, shown with two
    // decimals.
    if (price && litres)
        Edit7->setText(refuelling_total(*price, *litres).toDisplay(2));
    else
        Edit7->clear();
}

void Td_PHM::Timer1Timer()
{
    // Ticking "elsewhere" disables the price, stock and total fields together with their captions.
    const bool elsewhere = CheckBox1->isChecked();
    for (QWidget *w :
         {static_cast<QWidget *>(Edit5), static_cast<QWidget *>(ComboBox4), static_cast<QWidget *>(stav_PHM), static_cast<QWidget *>(Edit7),
          static_cast<QWidget *>(priceCaption), static_cast<QWidget *>(stockCaption), static_cast<QWidget *>(totalCaption)})
        w->setEnabled(!elsewhere);
    // The price choice also needs a fuel type, and the index field is enabled exactly when the
    // combo is.
    ComboBox4->setEnabled(!elsewhere && !Edit4->text().isEmpty());
    Edit5->setEnabled(ComboBox4->isEnabled());
    // The litres must parse as a positive amount; "0" keeps the confirm button off.
    const auto litres = Money::tryParse(Edit6->text().trimmed());
    // An empty total is accepted, and so is any total while refuelling elsewhere; otherwise it
    // must parse as an amount.
    const bool totalReads = elsewhere || Edit7->text().trimmed().isEmpty() || Money::tryParse(Edit7->text().trimmed());
    // A price index is required unless refuelling elsewhere.
    Button2->setEnabled(!Edit1->text().isEmpty() && !Edit2->text().isEmpty() && !Edit3->text().isEmpty() && !Edit4->text().isEmpty() &&
                        !Edit6->text().trimmed().isEmpty() && litres && litres->isPositive() && totalReads &&
                        (elsewhere || !Edit5->text().isEmpty()));
}

bool Td_PHM::checkField(QWidget *field)
{
    // An empty date passes here; the timer's rule keeps confirm off for it.
    if (field == Edit1 && !Edit1->text().isEmpty() && !is_valid_date_text(Edit1->text())) {
        message(QString::fromUtf8(kNotDateText));
        return false;
    }
    // Litres are checked against the stock only for a refuelling from the main tank with a fuel
    // type given.
    if (field == Edit6 && !CheckBox1->isChecked() && !Edit4->text().isEmpty()) {
        const auto litres = fuel_litres(Edit6->text());
        // When main_tank_litres has no value, a default-made Money is compared instead.
        if (litres && *litres > main_tank_litres(db_, Edit4->text().toLongLong()).value_or(Money())) {
            // Checked against the stock as stored now, which is what shows.
            showStock();
            message(QString::fromUtf8(kAboveStock));
            // Clearing the litres also turns the confirm button off until a new amount is typed.
            Edit6->clear();
            return false;
        }
        // An accepted amount refreshes the total before the focus moves on.
        recomputeTotal();
    }
    return true;
}

QString Td_PHM::closingRefusal() const
{
    // An empty text means check_refuelling refuses nothing.
    const QString refusal = check_refuelling(db_, input());
    // Another PC may have drawn since the stock was shown: the refusal comes
    // with the stock as it is now.
    if (!refusal.isEmpty()) showStock();
    return refusal;
}

// ---- Td_HN ------------------------------------------------------------------

Td_HN::Td_HN(const Db &db, QWidget *parent) : EntryDialog(parent), db_(db)
{
    setObjectName(QString::fromLatin1(kMainTankDialog));
    setWindowTitle(QString::fromUtf8(kMainTankDialogCaption));
    Edit1 = new QLineEdit(this);
    allow_only(Edit1, QStringLiteral("[0-9]*"), kIdDigits);
    ComboBox1 = new QComboBox(this);
    SpeedButton2 = code_list_button(this, QStringLiteral("…"));
    stav_paliva = new QLabel(this);
    Edit2 = new QLineEdit(this);
    allow_only(Edit2, QStringLiteral("[0-9,]*"), 10);
    novy_stav = new QLabel(this);
    std::tie(Button2, Button3) = makeConfirmButtons();
    auto *form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("palivo "), this), 0, 0);
    form->addWidget(Edit1, 0, 1);
    form->addWidget(ComboBox1, 0, 2);
    form->addWidget(SpeedButton2, 0, 3);
    form->addWidget(new QLabel(QStringLiteral("aktuálny stav "), this), 1, 0);
    form->addWidget(stav_paliva, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("v litroch"), this), 1, 2);
    form->addWidget(new QLabel(QStringLiteral("dotankovanie "), this), 2, 0);
    form->addWidget(Edit2, 2, 1);
    form->addWidget(new QLabel(QStringLiteral("nový stav "), this), 3, 0);
    form->addWidget(novy_stav, 3, 1);
    layOutWithButtons(form);
    addField(Edit1);
    addField(ComboBox1);
    addField(Edit2, EntryKeys::Amount);
    fill_sorted_pick_list(ComboBox1, pick_list_texts(db_, pick_kinds::kFuelTypes, false));
    // The pick list is filled before the pair is made, and refilled the same way after a code-list
    // edit.
    new IdPickPair(Edit1, ComboBox1, code_table_lookup(db_, CodeTable::FuelType));
    // The preview follows the type and the litres; the write recomputes it
    // from the stock stored then.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { guarded(QStringLiteral("palivo"), [this] { refresh(); }); });
    connect(Edit2, &QLineEdit::textChanged, this, [this] { guarded(QStringLiteral("dotankovanie"), [this] { refresh(); }); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] {
        guarded(QStringLiteral("číselníky"), [this] {
            edit_code_list(db_, kFuelTypePage, this);
            fill_sorted_pick_list(ComboBox1, pick_list_texts(db_, pick_kinds::kFuelTypes, false));
        });
    });
    // Sets the labels and the confirm state for the empty form.
    refresh();
}

void Td_HN::refresh()
{
    // Both the number and a shown label are needed before the stock is read.
    const bool typed = !Edit1->text().isEmpty() && !ComboBox1->currentText().isEmpty();
    stav_paliva->setText(typed ? main_tank_litres_text(db_, fuelType()) : QString());
    // The preview comes from main_tank_preview for the typed litres; an empty preview keeps
    // confirm off.
    novy_stav->setText(typed ? main_tank_preview(db_, fuelType(), Edit2->text()) : QString());
    // Confirm needs a type, a preview and some litres typed.
    Button2->setEnabled(typed && !novy_stav->text().isEmpty() && !Edit2->text().trimmed().isEmpty());
}

// ---- Tz_PHM ---------------------------------------------------------------

Tz_PHM::Tz_PHM(const Db &db, QWidget *parent) : ListWindow(QString::fromLatin1(kRefuellingListWindow), db, parent)
{
    setWindowTitle(QString::fromUtf8(kRefuellingListCaption));
    // The query is built with an empty DateFilter; the global date filter is laid over the list
    // afterwards by apply_global_dates.
    const ListQuery q = refuelling_list_query(settings().auto_zoradovanie, DateFilter{});
    setColumnKinds(q.kinds);
    // Rows are keyed by id_PHM, which reopenAt and currentValue use after an add or a delete.
    model()->setKeyField(kKey);
    setBaseQuery(q.baseSql, q.baseParams);
    apply_global_dates(this);
    setPredefinedOrder(refuelling_predefined_order());
    setOrder(q.order);
    setSortMode(SortMode::Append);
    setExportNames(QString::fromLatin1(kRefuellingExport), QString::fromLatin1(kRefuellingExport));
    setFollowsMainWindow(true);
    setMinimisesProgram(true);
    setMinimumSize(1000, 600);
    editButton()->hide();
    predefinedButton()->setVisible(true);
    addNavigator();
    predefinedButton()->setToolTip(QStringLiteral("Zoradí zoznam podľa dátum zostupne a imatrikulácie vzostupne."));
    addButton()->setToolTip(QStringLiteral("Pridá nový záznam tankovania."));
    deleteButton()->setToolTip(QStringLiteral("Zmaže záznam tankovania."));

    // Inserted at side-panel positions 3 and 4, among the list's own buttons.
    filter_ = side_button(this, QStringLiteral("Filter"), "filter", 3);
    filter_->setToolTip(QString::fromUtf8(kFilterHint));
    report_ = side_button(this, QStringLiteral("Tlačiť .html"), "tlacit_html", 4);
    report_->setToolTip(QString::fromUtf8(kReportHint));
    connect(filter_, &QPushButton::clicked, this, &Tz_PHM::Filter);
    connect(report_, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("Tlačiť .html"), [this] { TlacitHtml(); }); });

    ColumnFilterPanel *panel = addFilterPanel(ColumnFilterPanel::RemoveWhen::Selected, QStringLiteral("datum"));
    panel->setDateLabels(QStringLiteral("Vybrať podľa dátumu od"), QStringLiteral("do"));
    panel->setValueCaption(QStringLiteral("výberové pole"));
    // Ticking the flag adds the condition tankovanie_inde equal to true.
    panel->addFlag(QStringLiteral("tankovalo sa na inom mieste"), {QStringLiteral("tankovanie_inde"), FilterCondition::Equal, true});
    addAutoFilterPanel();
    grid_popup_menu(grid(), {{QStringLiteral("Pridať"), addButton()},
                             {QStringLiteral("Zmazať"), deleteButton()},
                             {QStringLiteral("Filter"), filter_},
                             {QStringLiteral("Tlačiť .html"), report_},
                             {QStringLiteral("Zavrieť"), closeButton()}});
}

void Tz_PHM::add_refuelling(qint64 fuelTypeId)
{
    // Nothing opens without the fuel right.
    if (!fuel_right_granted()) return;
    Td_PHM d(db(), fuelTypeId, this);
    // A cancelled dialog writes nothing.
    if (run_modal(d) != QDialog::Accepted) return;
    const qint64 key = velmora::add_refuelling(db(), d.input());
    // The list on the new drawing, found by its own key; else on the first row.
    if (key <= 0 || !reopenAt(kKey, key)) reopen();
    ensure_current_row(grid());
}

void Tz_PHM::deleteRecord()
{
    const QVariant key = currentValue(kKey);
    // With no current row the key is invalid and nothing happens.
    if (!key.isValid()) return;
    if (!ask_delete(kRefuellingListCaption)) return;
    delete_refuelling(db(), key.toLongLong());
    reopen();
    ensure_current_row(grid());
}

void Tz_PHM::updateControls(bool hasRecords)
{
    ListWindow::updateControls(hasRecords);
    // Adding follows the fuel right alone; deleting also needs a row.
    addButton()->setEnabled(has_right(kRightFuel));
    deleteButton()->setEnabled(hasRecords && addButton()->isEnabled());
    // Filter stays usable while a panel filter is active even when that filter empties the list,
    // so it can still be removed.
    filter_->setEnabled(deleteButton()->isEnabled() || panelFilterActive());
    report_->setEnabled(hasRecords);
}

void Tz_PHM::TlacitHtml()
{
    // An empty list prints nothing.
    if (recordCount() == 0) return;
    const ExportTable table = grid_export_table(grid());
    QStringList captions;
    QList<bool> amounts;
    for (const ExportColumn &c : table.columns) {
        captions << c.caption;
        // A column whose field is litrov or suma, in any letter case, is marked as an amount.
        amounts << (c.field.compare(QStringLiteral("litrov"), Qt::CaseInsensitive) == 0 ||
                    c.field.compare(QStringLiteral("suma"), Qt::CaseInsensitive) == 0);
    }
    QList<QList<ReportCell>> rows;
    for (const QStringList &r : table.rows) {
        QList<ReportCell> cells;
        // amounts.value(i) gives false for a cell past the column count, so such a cell prints as
        // plain text; amount cells go through fuel_report_amount.
        for (int i = 0; i < r.size(); ++i) cells << (amounts.value(i) ? fuel_report_amount(r[i]) : ReportCell{r[i], false});
        rows << cells;
    }
    print_refuelling_report(db(), captions, rows, settings().auto_spustanie_tlace);
}

// ---- Tz_tankovania ----------------------------------------------------------

Tz_tankovania::Tz_tankovania(const Db &db, QWidget *parent) : ListWindow(QString::fromLatin1(kDeliveriesListWindow), db, parent)
{
    setWindowTitle(QString::fromUtf8(kDeliveriesListCaption));
    // As in the refuelling list, the query gets an empty DateFilter and the global dates are
    // applied on the list.
    const ListQuery q = deliveries_list_query(settings().auto_zoradovanie, DateFilter{});
    setColumnKinds(q.kinds);
    setBaseQuery(q.baseSql, q.baseParams);
    apply_global_dates(this);
    setPredefinedOrder({{QStringLiteral("datum"), true}});
    setOrder(q.order);
    setExportNames(QString::fromLatin1(kDeliveriesExport), QString::fromLatin1(kDeliveriesExport));
    // This list has no add, edit or delete; the tank is changed through the "Upraviť" button,
    // which runs deliver().
    addButton()->hide();
    editButton()->hide();
    deleteButton()->hide();

    // Three groups under their captions, then "Filter"; "Zavrieť" stays low.
    int at = 0;
    // Every group after the first is set off by 12 pixels of spacing; at counts the layout
    // positions used so far.
    const auto group = [&](const QString &caption) {
        if (at > 0) sideLayout()->insertSpacing(at++, 12);
        sideLayout()->insertWidget(at++, new QLabel(caption, sidePanel()));
    };
    // Inserts a side button at the next position with its tooltip and returns it.
    const auto place = [&](const QString &text, const char *name, const char *hint) {
        QPushButton *b = side_button(this, text, name, at++);
        b->setToolTip(QString::fromUtf8(hint));
        return b;
    };
    group(QStringLiteral("Ceny"));
    prices_ = place(QStringLiteral("Zoznam"), "ceny", "Zobrazí zoznam cien PHM.");
    group(QStringLiteral("Hl. nádrž"));
    tank_ = place(QStringLiteral("Upraviť"), "hl_nadrz", "Upraví stav hlavnej nádrže.");
    report_ = place(QStringLiteral("Tlačiť .html"), "tlacit_html", kReportHint);
    state_ = place(QStringLiteral("Stav"), "stav", "Exportuje stav hlavnej nádrže do súboru formátu HTML.");
    group(QStringLiteral("Typy paliva"));
    types_ = place(QStringLiteral("Číselníky"), "typy_paliva", "Zobrazí číselníky k PHM.");
    sideLayout()->insertSpacing(at++, 12);
    filter_ = place(QStringLiteral("Filter"), "filter", kFilterHint);
    connect(prices_, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Zoznam"), [this] { open_fuel_price_list(this->db(), this); }); });
    connect(tank_, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("uprava hlavnej nadrze"), [this] { deliver(); }); });
    connect(report_, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("Tlačiť .html"), [this] { TlacitHtml(); }); });
    connect(state_, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("Stav"), [this] { Stav(); }); });
    connect(types_, &QPushButton::clicked, this, [this] {
        guarded(QStringLiteral("Číselníky"), [this] {
            edit_code_list(this->db(), kFuelTypePage, this);
            grid()->setFocus();
        });
    });
    connect(filter_, &QPushButton::clicked, this, &Tz_tankovania::Filter);
    ColumnFilterPanel *panel = addFilterPanel(ColumnFilterPanel::RemoveWhen::Selected, QStringLiteral("datum"));
    panel->setDateLabels(QStringLiteral("Vybrať podľa dátumu od"), QStringLiteral("do"));
    panel->setColumnFilterShown(false);  // the deliveries are filtered by dates alone
    grid_popup_menu(grid(), {{QStringLiteral("Filter"), filter_},
                             {QStringLiteral("Tlačiť .html"), report_},
                             {QStringLiteral("Zoznam"), prices_},
                             {QStringLiteral("Upraviť"), tank_},
                             {QStringLiteral("Stav"), state_},
                             {QStringLiteral("Číselníky"), types_},
                             {QStringLiteral("Zavrieť"), closeButton()}});
}

void Tz_tankovania::deliver()
{
    // Nothing opens without the fuel right.
    if (!fuel_right_granted()) return;
    Td_HN d(db(), this);
    if (run_modal(d) != QDialog::Accepted) return;
    // The list is reopened only when deliver_fuel reports success; the current row is ensured
    // either way.
    if (deliver_fuel(db(), d.fuelType(), d.Edit2->text())) reopen();
    ensure_current_row(grid());
}

void Tz_tankovania::TlacitHtml()
{
    if (recordCount() == 0) return;
    HtmlReport report(QString::fromLatin1(kDeliveriesReport));
    // When start fails, nothing is added or finished.
    if (!report.start(QStringLiteral("Prehľad tankovaní do hlavnej nádrže"))) return;
    add_grid_to_report(report, grid());
    report.finish(settings().auto_spustanie_tlace);
}

void Tz_tankovania::Stav() { print_main_tank_report(db(), settings().auto_spustanie_tlace); }

void Tz_tankovania::updateControls(bool hasRecords)
{
    ListWindow::updateControls(hasRecords);
    report_->setEnabled(hasRecords);
    // Filter stays usable while a panel filter is active, even with no rows, so it can be removed.
    filter_->setEnabled(hasRecords || panelFilterActive());
    // The tank button follows the fuel right alone, not whether the list has rows.
    tank_->setEnabled(has_right(kRightFuel));
}

// ---- Td_cena_PHM / Tz_cena_PHM ---------------------------------------------

Td_cena_PHM::Td_cena_PHM(const Db &db, qint64 fuelTypeId, QWidget *parent) : EntryDialog(parent), db_(db)
{
    setObjectName(QString::fromLatin1(kFuelPriceDialog));
    setWindowTitle(QString::fromUtf8(kFuelPriceDialogCaption));
    // The fuel type is fixed by the caller; its number and label are shown disabled.
    Edit1 = new QLineEdit(QString::number(fuelTypeId), this);
    ComboBox1 = new QComboBox(this);
    // An unknown type id leaves the label empty.
    ComboBox1->addItem(get_fuel_type_text_by_id(db_, QString::number(fuelTypeId)).value_or(QString()));
    Edit1->setEnabled(false);
    ComboBox1->setEnabled(false);
    Edit2 = new QLineEdit(this);
    allow_only(Edit2, QStringLiteral("[0-9,]*"), 10);
    Edit3 = new QLineEdit(this);
    // The price index is only shown: editRecord fills it, and it stays empty for a new price.
    Edit3->setEnabled(false);
    std::tie(Button2, Button3) = makeConfirmButtons();
    auto *form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("druh paliva "), this), 0, 0);
    form->addWidget(Edit1, 0, 1);
    form->addWidget(ComboBox1, 0, 2);
    form->addWidget(new QLabel(QStringLiteral("cena/liter "), this), 1, 0);
    form->addWidget(Edit2, 1, 1, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("index ceny"), this), 2, 0);
    form->addWidget(Edit3, 2, 1);
    layOutWithButtons(form);
    addField(Edit2, EntryKeys::Amount);
    // Confirm needs a type and a price that parses as Money, checked again on every edit of the
    // price.
    const auto enable = [this] {
        const QString t = Edit2->text().trimmed();
        Button2->setEnabled(!Edit1->text().isEmpty() && !t.isEmpty() && Money::tryParse(t).has_value());
    };
    connect(Edit2, &QLineEdit::textChanged, this, enable);
    enable();
}

Tz_cena_PHM::Tz_cena_PHM(const Db &db, qint64 fuelTypeId, QWidget *parent)
    : ListWindow(QString::fromLatin1(kFuelPriceListWindow), db, parent)
{
    setWindowTitle(QString::fromUtf8(kFuelPriceListCaption));
    descendingBox()->hide();
    predefinedButton()->hide();
    // The prices are exported as XML only.
    setExportNames(QString::fromLatin1(kFuelPriceExport), QString());
    Edit1 = new QLineEdit(this);
    allow_only(Edit1, QStringLiteral("[0-9]*"), kIdDigits);
    Edit1->setMaximumWidth(60);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setMinimumWidth(120);
    SpeedButton2 = code_list_button(this, QStringLiteral("…"));
    // The fuel choice is put at the start of the top bar, ahead of the list's own controls.
    topLayout()->insertWidget(0, new QLabel(QStringLiteral("palivo"), this));
    topLayout()->insertWidget(1, Edit1);
    topLayout()->insertWidget(2, ComboBox1);
    topLayout()->insertWidget(3, SpeedButton2);
    fill_sorted_pick_list(ComboBox1, pick_list_texts(db, pick_kinds::kFuelTypes, false));
    new IdPickPair(Edit1, ComboBox1, code_table_lookup(db, CodeTable::FuelType));
    connect(Edit1, &QLineEdit::textChanged, this, [this] { guarded(QStringLiteral("palivo"), [this] { typeChanged(); }); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] {
        guarded(QStringLiteral("číselníky"), [this] {
            edit_code_list(this->db(), kFuelTypePage, this);
            fill_sorted_pick_list(ComboBox1, pick_list_texts(this->db(), pick_kinds::kFuelTypes, false));
        });
    });
    // A double click acts through the edit button, so it does nothing while that button is
    // disabled.
    connect(grid(), &QTableView::doubleClicked, this, [this] { editButton()->click(); });
    grid_popup_menu(grid(), {{QStringLiteral("Pridať"), addButton()},
                             {QStringLiteral("Upraviť"), editButton()},
                             {QStringLiteral("Zmazať"), deleteButton()},
                             {QStringLiteral("Zavrieť"), closeButton()}});
    const ListQuery q = fuel_price_list_query(fuelTypeId);
    // The prices sort as amounts and show as stored.
    setColumnKinds(q.kinds);
    model()->setKinds(fuel_price_display_kinds());
    model()->setKeyField(QStringLiteral("id_cena_PHM"));
    // The query takes the fuel type as its one parameter; typeChanged replaces it.
    setBaseQuery(q.baseSql, {fuelTypeId});
    setOrder(q.order);
    // The list is read here, through typeChanged, once: a second reading
    // would tell its failure twice.
    Edit1->setText(QString::number(fuelTypeId));
}

void Tz_cena_PHM::typeChanged()
{
    // A type of 0 or less is bound as -1.
    setBaseQuery(baseQuery(), {fuelType() > 0 ? fuelType() : -1});
    reopen();
    // The captions are set again after each reopen: id as the order number and suma as the price.
    for (int col = 0; col < model()->columnCount(); ++col) {
        const QString f = grid_field_name(grid(), col);
        if (f == u"id") set_grid_caption(grid(), col, QStringLiteral("Por. číslo"));
        if (f == u"suma") set_grid_caption(grid(), col, QStringLiteral("Cena"));
    }
    // The key columns are hidden again after the reopen.
    hideKeys();
    ensure_current_row(grid());
}

void Tz_cena_PHM::hideKeys(bool hidden)
{
    // Both key columns are shown or hidden together.
    for (const QString &key : {QStringLiteral("id_cena_PHM"), QStringLiteral("id_typ_PHM")}) hide_key_column(grid(), key, hidden);
}

// The keys are shown before the layout is saved; showEvent hides them again after the layout is
// loaded.
void Tz_cena_PHM::beforeLayoutSave() { hideKeys(false); }

void Tz_cena_PHM::showEvent(QShowEvent *event)
{
    ListWindow::showEvent(event);  // loads the saved layout, which shows every column
    hideKeys();
}

void Tz_cena_PHM::addRecord()
{
    // Adding needs a chosen type as well as the fuel right.
    if (fuelType() <= 0 || !fuel_right_granted()) return;
    Td_cena_PHM d(db(), fuelType(), this);
    if (run_modal(d) != QDialog::Accepted) return;
    const qint64 index = add_fuel_price(db(), fuelType(), d.Edit2->text());
    // A non-positive index or a failed reopenAt falls back to a full typeChanged.
    if (index <= 0 || !reopenAt(QStringLiteral("id"), index)) typeChanged();
}

void Tz_cena_PHM::editRecord()
{
    const QVariant index = currentValue(QStringLiteral("id"));
    if (!index.isValid() || !fuel_right_granted()) return;
    Td_cena_PHM d(db(), fuelType(), this);
    d.Edit3->setText(index.toString());
    // The stored amount is shown with a decimal comma, since the price field admits only digits
    // and commas: "12.50" becomes "12,50".
    d.Edit2->setText(currentValue(QStringLiteral("suma")).toString().replace(u'.', u','));
    if (run_modal(d) != QDialog::Accepted) return;
    edit_fuel_price(db(), index.toLongLong(), fuelType(), d.Edit2->text());
    if (!reopenAt(QStringLiteral("id"), index)) typeChanged();
}

void Tz_cena_PHM::deleteRecord()
{
    const QVariant index = currentValue(QStringLiteral("id"));
    if (!index.isValid()) return;
    if (!ask_delete(kFuelPriceListCaption)) return;
    delete_fuel_price(db(), index.toLongLong());
    // typeChanged reopens the list and resets its captions and hidden keys.
    typeChanged();
}

void Tz_cena_PHM::updateControls(bool hasRecords)
{
    ListWindow::updateControls(hasRecords);
    // Writing needs a chosen type and the fuel right; edit and delete also need a row.
    const bool mayWrite = fuelType() > 0 && has_right(kRightFuel);
    addButton()->setEnabled(mayWrite);
    editButton()->setEnabled(mayWrite && hasRecords);
    deleteButton()->setEnabled(editButton()->isEnabled());
}

void open_fuel_price_list(const Db &db, QWidget *parent)
{
    // The list opens on the lowest fuel type; with none, a message is shown and nothing opens.
    const auto lowest = lowest_fuel_type(db);
    if (!lowest) {
        show_message_box(QString::fromUtf8(kNoFuelType), QString::fromUtf8(kFuelPriceListCaption), kInformation);
        return;
    }
    Tz_cena_PHM w(db, *lowest, parent);
    // When the read made in the constructor failed, the window is not shown.
    if (w.readFailed()) return;
    run_modal(w);
}

// ---- Td_spotreba ----------------------------------------------------------

Td_spotreba::Td_spotreba(const QList<ConsumptionRow> &rows, QWidget *parent) : QDialog(parent), rows_(rows)
{
    setObjectName(QStringLiteral("d_spotreba"));
    setWindowTitle(QString::fromUtf8(kConsumptionCaption));
    // One read-only row per consumption entry: aircraft text, then consumption.
    ValueListEditor1 = new QTableWidget(int(rows.size()), 2, this);
    ValueListEditor1->setHorizontalHeaderLabels({QStringLiteral("Imatrikulácia a typ"), QStringLiteral("Spotreba")});
    ValueListEditor1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ValueListEditor1->verticalHeader()->hide();
    for (int r = 0; r < rows.size(); ++r) {
        ValueListEditor1->setItem(r, 0, new QTableWidgetItem(rows[r].aircraft));
        ValueListEditor1->setItem(r, 1, new QTableWidgetItem(rows[r].consumption));
    }
    // Every registration with its type and every title shows whole.
    ValueListEditor1->resizeColumnsToContents();
    ValueListEditor1->horizontalHeader()->setStretchLastSection(true);
    // The minimum width is both columns plus the frame on both sides and a vertical scrollbar, so
    // neither column is cut: columns of 180 and 80 with a 1-pixel frame and a 16-pixel scrollbar
    // give 278.
    const int frame = 2 * ValueListEditor1->frameWidth();
    ValueListEditor1->setMinimumWidth(ValueListEditor1->columnWidth(0) + ValueListEditor1->columnWidth(1) + frame +
                                      ValueListEditor1->verticalScrollBar()->sizeHint().width());
    print_ = new QPushButton(QStringLiteral("Tlačiť .html"), this);
    close_ = new QPushButton(QStringLiteral("Zavrieť"), this);
    auto *layout = new QGridLayout(this);
    layout->addWidget(ValueListEditor1, 0, 0, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral(" N/A = nedostupné (nie sú lety alebo tankovanie)"), this), 1, 0);
    layout->addWidget(print_, 1, 1);
    layout->addWidget(close_, 1, 2);
    connect(print_, &QPushButton::clicked, this, [this] {
        // Prints the rows kept in rows_, not the table's cells.
        guarded(this, QStringLiteral("Tlačiť .html"), [this] { print_consumption_report(rows_, settings().auto_spustanie_tlace); });
    });
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
}

bool show_fuel_consumption(const Db &db, const QList<qint64> &aircraftNumbers, QWidget *parent)
{
    // No aircraft: false, and no dialog opens.
    if (aircraftNumbers.isEmpty()) return false;
    Td_spotreba d(fuel_consumption_rows(db, aircraftNumbers), parent);
    run_modal(d);
    return true;
}

void open_refuelling_list(QWidget *parent)
{
    if (!fuel_right_granted()) return;
    // The list is built on kClubConnection rather than on a connection passed in.
    Tz_PHM w(Db(QString::fromLatin1(kClubConnection)), parent);
    // When the first read fails, nothing opens.
    if (!w.reopen()) return;
    ensure_current_row(w.grid());
    run_modal(w);
}

void open_deliveries_list(QWidget *parent)
{
    if (!fuel_right_granted()) return;
    Tz_tankovania w(Db(QString::fromLatin1(kClubConnection)), parent);
    if (!w.reopen()) return;
    ensure_current_row(w.grid());
    run_modal(w);
}

}  // namespace velmora
