/*
 * Tz_LET is the flights list window. A logbook choice of glider, motor or all flights filters the
 * rows on "kniha". Side buttons open the payments, totals and an HTML report, and a filter panel
 * holds aircraft kinds, flags and flight rules. Changing the book runs applyLogbookChoice, which
 * sets the filter, requeries and refreshes the grid, and it rolls the choice back when the query
 * fails. currentListSql rebuilds the list's query with its filter and date bounds, so the totals
 * and the report cover the listed flights. open_flights_list checks the user's right, restores the
 * saved book, runs the window modally and saves the book on close.
 */
#include "flights/widgets/z_let.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QMenu>
#include <QRadioButton>
#include <QSqlRecord>
#include <QVBoxLayout>

#include "core/base/interaction.h"
#include "core/base/report.h"
#include "core/base/value_texts.h"
#include "core/kit/grid.h"
#include "core/kit/modal.h"
#include "core/settings/date_filter.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings.h"
#include "flights/flight_deletion.h"
#include "flights/flight_recording.h"
#include "flights/flights_list.h"
#include "flights/widgets/d_balance.h"
#include "flights/widgets/flight_entry.h"
#include "flights/widgets/z_platby.h"

namespace velmora {

namespace {

// These are indexed by logbook choice: 0 glider, 1 motor, 2 all. The same three ids name the radio
// buttons, the report title and the export names.
const char *const kBookTexts[] = {"Bezmotorové lety", "Motorové lety", "Všetky lety"};
// Button ids 0 to 10 each match one druh_lietadla value, id 11 matches values 0 to 5, and id 12
// adds no condition.
const char *const kKindTexts[] = {"1-motor. piestové",
                                  "viac-motor. piestové",
                                  "1-motor. turbo",
                                  "viac-motor. turbo",
                                  "1-motor. jet",
                                  "viac-motor. jet",
                                  "vrtulník",
                                  "vetroň",
                                  "TMG",
                                  "ULLA",
                                  "voľný balón",
                                  "LETÚNE (1-6)",
                                  "VŠETKY"};
constexpr int kAeroplanes = 11;
constexpr int kAllKinds = 12;
constexpr int kBothRules = 2;

// The panel's flags in the order "Aktivovať" joins them.
const char *const kFlagFields[][2] = {{"id_skupina", "skupina"}, {"instruktorsky_let", "inštruktorský let"},
                                      {"noc", "nočný let"},      {"preskusanie", "preskúšanie"},
                                      {"navijak", "naviják"},    {"aerovlek", "aerovlek"},
                                      {"prelet", "prelety"},     {"nehoda", "nehoda"}};

// The button's grid cell comes from its id. With 7 columns, id 8 lands in row 1, column 1; with 3
// columns, ids 0 to 2 fill one row.
QRadioButton *radio(QButtonGroup *group, QWidget *parent, QGridLayout *layout, int id, const QString &text, int columns)
{
    auto *b = new QRadioButton(text, parent);
    group->addButton(b, id);
    layout->addWidget(b, id / columns, id % columns);
    return b;
}

}  // namespace

FlightEntryOpeners &flight_entry_openers()
{
    // This is built once on the first call and returned by non-const reference, so an opener can
    // be replaced. addRecord reads them anew on each add.
    static FlightEntryOpeners openers{[](const Db &db, QWidget *parent) { return open_glider_book_entry(db, parent); },
                                      [](const Db &db, QWidget *parent) { return open_motor_book_entry(db, parent); }};
    return openers;
}

Tz_LET::Tz_LET(const Db &db, QWidget *parent) : ListWindow(QStringLiteral("z_LET"), db, parent)
{
    setWindowTitle(QStringLiteral("Správa letov"));
    setSortMode(SortMode::Append);
    setMinimisesProgram(true);
    editButton()->hide();
    predefinedButton()->setVisible(true);

    // columnKinds_ is kept as a member because currentListSql passes it to ListQuery again for
    // totals and reports.
    columnKinds_ = {{QStringLiteral("datum"), ColumnKind::Date}, {QStringLiteral("cena"), ColumnKind::Money}};
    for (const char *f : {"instruktorsky_let", "aerovlek", "prelet", "preskusanie", "navijak", "noc", "nehoda"})
        columnKinds_.insert(QString::fromLatin1(f), ColumnKind::Bool);
    for (const char *f : {"id_let", "id_lietadlo", "druh_lietadla", "id", "kniha", "minuty_letu", "rulez", "id_aerovlek", "nalet_km",
                          "id_skupina", "pocet_startov", "id_platba"})
        columnKinds_.insert(QString::fromLatin1(f), ColumnKind::Number);
    setColumnKinds(columnKinds_);
    model()->setKeyField(QStringLiteral("id_let"));
    setBaseQuery(flights_list_sql());
    const DateFilter &auto_filter = global_date_filter();
    // The date bounds are stored as well as applied, so currentListSql can put them into the
    // totals and report queries.
    if (auto_filter.active) {
        // The global filter's bounds are exclusive.
        dateField_ = QStringLiteral("datum");
        dateFrom_ = auto_filter.lower.addDays(1);
        // Example: lower 31.12 and upper 1.2 become the inclusive range 1.1 to 31.1.
        dateTo_ = auto_filter.upper.addDays(-1);
        setDateFilter(dateField_, dateFrom_, dateTo_);
    }
    setPredefinedOrder({{QStringLiteral("datum"), true}, {QStringLiteral("cas_od"), true}});
    // When auto_zoradovanie is off, the list starts with no order at all.
    if (settings().auto_zoradovanie)
        setOrder({{QStringLiteral("datum"), true}, {QStringLiteral("cas_od"), false}});
    else
        setOrder({});

    // Logbook choice " VYBRAŤ ".
    auto *bookBox = new QGroupBox(QStringLiteral(" VYBRAŤ "), topPanel());
    bookBox->setObjectName(QStringLiteral("RadioGroup2"));
    auto *bookLayout = new QGridLayout(bookBox);
    books_ = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) radio(books_, bookBox, bookLayout, i, QString::fromUtf8(kBookTexts[i]), 3);
    books_->button(kAllBooks)->setChecked(true);
    // shownBook_ starts as all books, matching the checked button before the first query.
    shownBook_ = kAllBooks;
    // After each reopening, shownBook_ records the book whose rows the list now holds.
    // applyLogbookChoice falls back to it when a query fails.
    connect(this, &ListWindow::reopened, this, [this] { shownBook_ = logbookChoice(); });
    topLayout()->insertWidget(0, bookBox);
    // guarded receives the exception that applyLogbookChoice rethrows after its rollback.
    connect(books_, &QButtonGroup::idClicked, this, [this] { guarded(QString(), [&] { applyLogbookChoice(); }); });

    // Side panel buttons after "Pridať" and "Zmazať".
    const auto button = [this](const QString &text, const char *name, int at) {
        auto *b = new QPushButton(text, sidePanel());
        b->setObjectName(QString::fromLatin1(name));
        sideLayout()->insertWidget(at, b);
        return b;
    };
    payments_ = button(QStringLiteral("Platby"), "platby", 3);
    filter_ = button(QStringLiteral("Filter"), "filter", 4);
    sums_ = button(QStringLiteral("Hodiny/Km"), "hodiny_km", 5);
    minutes_ = button(QStringLiteral("V hodinách"), "v_hodinach", 6);
    report_ = button(QStringLiteral("Tlačiť .html"), "tlacit_html", 7);
    test_ = button(QStringLiteral("Test"), "test", 8);
    test_->setToolTip(QStringLiteral("Zadá 100 testovacích dát do zoznamu."));
    // The Test button's visibility is read again on each show and after each write, so a change to
    // the setting takes effect then.
    test_->setVisible(settings().test_tlacidla);
    connect(payments_, &QPushButton::clicked, this, &Tz_LET::Platby);
    connect(filter_, &QPushButton::clicked, this, &Tz_LET::Filter);
    connect(sums_, &QPushButton::clicked, this, &Tz_LET::HodinyKm);
    connect(minutes_, &QPushButton::clicked, this, &Tz_LET::VHodinach);
    connect(report_, &QPushButton::clicked, this, [this] { TlacitHtml(); });
    connect(test_, &QPushButton::clicked, this, &Tz_LET::Test);

    // Filter panel Panel3, hidden at start.
    ColumnFilterPanel *panel = addFilterPanel(ColumnFilterPanel::RemoveWhen::Selected, QStringLiteral("datum"));
    for (const auto &f : kFlagFields) {
        const QString field = QString::fromLatin1(f[0]);
        // A skupina flag matches any flight with a non-zero id_skupina; every other flag matches a
        // true column.
        panel->addFlag(QString::fromUtf8(f[1]), field == u"id_skupina" ? FilterCondition{field, FilterCondition::NotEqual, 0}
                                                                       : FilterCondition{field, FilterCondition::Equal, true});
    }
    QStringList kinds;
    for (const char *k : kKindTexts) kinds << QString::fromUtf8(k);
    kinds_ = panel->addChoices(QStringLiteral("RadioGroup1"), QString(), kinds, 7, ColumnFilterPanel::Place::Below);
    rules_ =
        panel->addChoices(QStringLiteral("RadioGroup3"), QStringLiteral(" pravidlá "),
                          {QStringLiteral("VFR"), QStringLiteral("IFR"), QStringLiteral("OBIDVE")}, 1, ColumnFilterPanel::Place::Beside);
    // By default both rules are accepted, so panelConditions adds no rulez condition.
    rules_->button(kBothRules)->setChecked(true);

    // The grid's popup menu repeats the buttons, each item following its button.
    grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid(), &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        // Each menu item clicks its button, so it runs the same slot. A hidden or disabled button
        // leaves its item disabled.
        for (QPushButton *b : {addButton(), deleteButton(), filter_, payments_, report_, sums_, minutes_, closeButton()}) {
            QAction *a = menu.addAction(b->text(), b, &QPushButton::click);
            a->setEnabled(b->isEnabled() && b->isVisible());
        }
        menu.exec(grid()->viewport()->mapToGlobal(at));
    });

    addAutoFilterPanel();
    // "Platby" follows the current flight at once, not only on the timer.
    connect(grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { updateControls(recordCount() > 0); });
}

// When no button is checked, checkedId is -1, which becomes 0 (the glider book). This keeps the
// result usable as an index into the text tables.
int Tz_LET::logbookChoice() const { return std::max(0, books_->checkedId()); }

void Tz_LET::setLogbookChoice(int choice)
{
    // An out-of-range value, such as 7 read from the ini file, falls back to all books.
    if (choice < 0 || choice > 2) choice = kAllBooks;
    books_->button(choice)->setChecked(true);
    applyLogbookChoice();
}

QList<FilterCondition> Tz_LET::logbookCondition() const
{
    const int book = logbookChoice();
    if (book == kAllBooks) return {};
    return {{QStringLiteral("kniha"), FilterCondition::Equal, book}};
}

void Tz_LET::applyLogbookChoice()
{
    // An open panel filter is closed first, so the book condition replaces it instead of combining
    // with it.
    if (panelFilterActive()) closePanel();
    setFilter(logbookCondition());
    try {
        requery();
    } catch (...) {
        // The list still shows the rows of the book it read last: the choice
        // goes back to that book, so what it says and what it lists agree.
        if (isOpen()) {
            books_->button(shownBook_)->setChecked(true);
            setFilter(logbookCondition());
        }
        // The rethrow lets the caller report the error. AktivujGrid is skipped, leaving the grid
        // as it was.
        throw;
    }
    AktivujGrid();
}

void Tz_LET::AktivujGrid() { aktivuj_grid(); }

QString Tz_LET::currentListSql(QVariantList *params) const
{
    ListQuery q;
    q.baseSql = baseQuery();
    q.kinds = columnKinds_;
    const QSqlRecord r = model()->record();
    // Fields are taken from the model's current record, so the query selects the same columns the
    // list shows.
    for (int i = 0; i < r.count(); ++i) q.fields.append(r.fieldName(i));
    q.filter = filter();
    q.dateField = dateField_;
    q.dateFrom = dateFrom_;
    q.dateTo = dateTo_;
    // params receives the values to bind. HodinyKm and TlacitHtml pass them on with the SQL.
    return q.selectSql(params);
}

void Tz_LET::showEvent(QShowEvent *event)
{
    test_->setVisible(settings().test_tlacidla);
    ListWindow::showEvent(event);
}

void Tz_LET::refreshAfterWrite()
{
    test_->setVisible(settings().test_tlacidla);
    applyLogbookChoice();
}

// --- the filter panel ------------------------------------------------------------

QList<FilterCondition> Tz_LET::panelConditions() const
{
    // Conditions are appended in this order: the criteria, the aircraft kind, the dates, the
    // flags, then the rules.
    QList<FilterCondition> f = filterPanel()->criteriaConditions();
    const int kind = kinds_->checkedId();
    if (kind >= 0 && kind < kAeroplanes) f.append({QStringLiteral("druh_lietadla"), FilterCondition::Equal, kind});
    // Example: kind 3 adds druh_lietadla = 3, kind 11 adds druh_lietadla in 0 to 5, and kind 12
    // (or none checked) adds nothing.
    if (kind == kAeroplanes) f.append({QStringLiteral("druh_lietadla"), FilterCondition::In, QVariantList{0, 1, 2, 3, 4, 5}});
    f.append(filterPanel()->dateConditions());
    f.append(filterPanel()->flagConditions());
    if (rules_->checkedId() >= 0 && rules_->checkedId() != kBothRules)
        f.append({QStringLiteral("rulez"), FilterCondition::Equal, rules_->checkedId()});
    return f;
}

void Tz_LET::clearPanel()
{
    ListWindow::clearPanel();
    // Every check box of the window, the sort direction's too; the rules keep
    // their choice.
    descendingBox()->setChecked(false);
    kinds_->button(kAllKinds)->setChecked(true);
}

// --- buttons -------------------------------------------------------------------

void Tz_LET::addRecord()
{
    const int book = logbookChoice();
    const auto &openers = flight_entry_openers();
    // An opener exists only for the glider and motor books. With all books chosen nothing opens,
    // and updateControls keeps "Pridať" disabled in that case.
    const auto &open = book == kGliderBook ? openers.glider : book == kMotorBook ? openers.motor : nullptr;
    if (!open) return;
    open(db(), this);
    // The list is re-read under the book filter, and the first row is selected, before focus
    // returns to the grid.
    refreshAfterWrite();
    if (model()->rowCount() > 0) grid()->selectRow(0);
    grid()->setFocus();
}

void Tz_LET::deleteRecord()
{
    grid()->setFocus();
    // Deleting is allowed only when the list shows all books, as in updateControls.
    if (recordCount() == 0 || logbookChoice() != kAllBooks) return;
    const QSqlRecord r = currentRecord();
    if (r.isEmpty()) return;
    const qint64 id = int_of(r.value(QStringLiteral("id_let")));
    const qint64 book = int_of(r.value(QStringLiteral("kniha")));
    // A motor-book flight with aerovlek set is checked by tow_row_refusal first. Any text it
    // returns is shown, and nothing is deleted.
    if (book == 1 && int_of(r.value(QStringLiteral("aerovlek"))) != 0) {
        const QString refusal = tow_row_refusal(db(), id);
        if (!refusal.isEmpty()) {
            show_message_box(refusal, QStringLiteral("Velmora"), kInformation);
            return;
        }
    }
    // Book 0 deletes a glider flight; any other book value deletes a motor flight.
    const DeletionOutcome outcome = book == 0 ? delete_glider_flight(db(), id) : delete_motor_flight(db(), id);
    // A cancelled deletion leaves the list unqueried.
    if (outcome == DeletionOutcome::Cancelled) return;
    requery();
    AktivujGrid();
}

void Tz_LET::Platby()
{
    guarded(QString(), [&] {
        const qint64 group = int_of(currentValue(QStringLiteral("id_platba")));
        // Without a payment group (id_platba of 0 or less), nothing opens.
        if (group <= 0) return;
        {
            Tz_platby payments(db(), group, this);
            run_modal(payments);
        }
        refreshAfterWrite();
    });
}

void Tz_LET::HodinyKm()
{
    guarded(QString(), [&] {
        QVariantList params;
        const QString sql = currentListSql(&params);
        const FlightTotals t = flight_totals(db(), sql, params);
        // The minutes are shown as hours through minutes_to_hhmm, and \r separates the hours line
        // from the kilometres line.
        show_message_box(QStringLiteral("Nálet (hod.) ") + minutes_to_hhmm(QString::number(t.minutes)) + QStringLiteral("\r") +
                             QStringLiteral("Nálet (KM) ") + QString::number(t.km),
                         QStringLiteral("Velmora"), kInformation);
        grid()->setFocus();
    });
}

void Tz_LET::VHodinach()
{
    guarded(QString(), [&] {
        const QVariant m = currentValue(QStringLiteral("minuty_letu"));
        // With no current row the value is invalid, and no message appears.
        if (!m.isValid()) return;
        const QString minutes = QString::number(int_of(m));
        show_message_box(QStringLiteral("Vybraný let trval ") + minutes + QStringLiteral(" min. (") + minutes_to_hhmm(minutes) +
                             QStringLiteral(" hod.)"),
                         QStringLiteral("Velmora"), kInformation);
    });
}

void Tz_LET::Test()
{
    guarded(QString(), [&] {
        grid()->setFocus();
        test_->setEnabled(false);
        run_flight_test_data(db(), this);
        test_->setEnabled(true);
        requery();
        AktivujGrid();
    });
}

QString Tz_LET::TlacitHtml()
{
    // path stays empty when there are no records, when report.start fails or when guarded catches
    // an error.
    QString path;
    guarded(QString(), [&] {
        grid()->setFocus();
        if (recordCount() == 0) return;
        QVariantList params;
        const QString sql = currentListSql(&params);
        HtmlReport report(QStringLiteral("lety"));
        // With the panel filter active, the title names the filter; otherwise it names the chosen
        // book from kBookTexts.
        const QString title = panelFilterActive() ? windowTitle() + QStringLiteral(" - záznamy podľa filtra")
                                                  : windowTitle() + QStringLiteral(" - ") + QString::fromUtf8(kBookTexts[logbookChoice()]);
        if (!report.start(title)) return;
        const FlightTotals t = flight_totals(db(), sql, params);
        report.addHtml(QStringLiteral("<h2 class=\"h2nav\">Štatistika SNA</h2>"));
        report.beginTable({QStringLiteral("Počet štartov"), QStringLiteral("Nálet (hod.) "), QStringLiteral("Nálet (KM) ")});
        report.addRow({QString::number(t.starts), minutes_to_hhmm(QString::number(t.minutes)), QString::number(t.km)});
        report.endTable();
        report.addHtml(QStringLiteral("<br /><br />"));
        report.addHtml(QStringLiteral("<h2 class=\"h2nav\">Nálet podľa typu lietadla</h2>"));
        report.beginTable({QStringLiteral("Lietadlo"), QStringLiteral("Počet štartov"), QStringLiteral("Nálet (min.) "),
                           QStringLiteral("Nálet (hod.) "), QStringLiteral("Nálet (KM) ")});
        for (const AircraftTotals &a : aircraft_totals(db(), sql, params))
            report.addRow({a.registration, QString::number(a.starts), QString::number(a.minutes),
                           minutes_to_hhmm(QString::number(a.minutes)), QString::number(a.km)});
        report.endTable();
        report.addHtml(QStringLiteral("<br /><br />"));
        report.addHtml(QStringLiteral("<h2 class=\"h2nav\">Zoznam letov</h2>"));
        // add_grid_table copies the flights table from the grid, after the two totals tables that
        // come from the query.
        add_grid_table(report, grid());
        // finish receives the auto_spustanie_tlace setting, and its returned path is what
        // TlacitHtml returns.
        path = report.finish(settings().auto_spustanie_tlace);
    });
    return path;
}

void Tz_LET::updateControls(bool hasRecords)
{
    // Adding needs one book chosen, deleting needs all books, and "Platby" needs a payment group
    // id of at least 1 on the current row.
    const bool all = logbookChoice() == kAllBooks;
    addButton()->setEnabled(!all);
    deleteButton()->setEnabled(hasRecords && all);
    payments_->setEnabled(hasRecords && int_of(currentValue(QStringLiteral("id_platba"))) >= 1);
    for (QPushButton *b : {sums_, minutes_, filter_, report_}) b->setEnabled(hasRecords);
}

QString Tz_LET::xmlExportName() const
{
    // These names are indexed by logbookChoice, which always lies between 0 and 2.
    static const char *const names[] = {"export_bezmotorove_lety", "export_motorove_lety", "export_lety"};
    return QString::fromLatin1(names[logbookChoice()]);
}

QString Tz_LET::csvExportName() const { return xmlExportName(); }

void open_flights_list(const Db &db, QWidget *parent)
{
    // Without the flights right, an error message is shown and no window is built.
    if (!has_right(kRightFlights)) {
        show_message_box(missing_flights_right_text(), QString(), kError);
        return;
    }
    Tz_LET window(db, parent);
    // A missing value gives all books. setLogbookChoice clamps any value out of range and runs the
    // first query.
    window.setLogbookChoice(ini().readInteger(QStringLiteral("z_LET"), QStringLiteral("lety"), Tz_LET::kAllBooks));
    run_modal(window);
    // The choice is saved after the modal run, so the next opening restores it.
    ini().writeInteger(QStringLiteral("z_LET"), QStringLiteral("lety"), window.logbookChoice());
}

}  // namespace velmora
