/*
 * Implements the members list window Tz_clen, with a two-column grid of side buttons, a hidden
 * filter panel, quick search by surname, selections and HTML reports. sideButton builds each side
 * button and runs its action through guarded under the button's text. Actions tied to a member
 * read the current ID, open a window through the shared members_openers callbacks, and reopen the
 * list on that member. The panel's choices are gathered into a MemberFilterChoices, turned into
 * conditions by activate_member_filter and applied through replaceFilter, which first empties the
 * quick search. Reports and mailing fetch every remaining model row before reading the list.
 */
#include "members/widgets/z_clen.h"

#include <QGridLayout>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "core/base/interaction.h"
#include "core/db/lookups.h"
#include "core/db/pick_list.h"
#include "core/kit/ciselniky.h"
#include "core/kit/grid.h"
#include "core/kit/id_pick_pair.h"
#include "core/kit/modal.h"
#include "core/kit/pick_list.h"
#include "core/kit/window_registry.h"
#include "core/settings/settings.h"
#include "members/balances.h"
#include "members/member_deletion.h"
#include "members/member_reports.h"
#include "members/member_selections.h"
#include "members/widgets/d_clen.h"
#include "members/widgets/member_dialogs.h"
#include "members/widgets/member_flows.h"
#include "members/widgets/z_kvalifikacia.h"
#include "members/widgets/z_pokladna.h"

namespace velmora {

namespace {

// Page passed to edit_code_list by the Číselníky button.
constexpr int kMembershipTypePage = 3;
// The model's key field, and the column from which every member number is read.
const QString kNumber = QStringLiteral("ID");

// Members in debt drawn in the highlight colour (the selected row keeps the
// selection's colour).
class DebtDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The background changes only when highlighting is on and the row's v_minuse value is nonzero.
    // Every other row keeps the default style.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!settings().zvyraznovat_grid) return;
        const auto *model = qobject_cast<const ListModel *>(index.model());
        if (!model) return;
        const int column = model->record().indexOf(QStringLiteral("v_minuse"));
        // A missing v_minuse column (index -1) leaves every row unhighlighted.
        if (column < 0 || int_of(model->record(index.row()).value(column)) == 0) return;
        // farba_zvyraznenia holds red in the low byte, green in the next byte and blue above them;
        // for example, 0x0000FF gives pure red.
        const auto bgr = quint32(settings().farba_zvyraznenia);
        option->backgroundBrush = QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
    }
};

}  // namespace

// A function-local static, created on first use, so every window shares one set of callbacks;
// register_members_windows fills some of them.
MembersOpeners &members_openers()
{
    static MembersOpeners openers;
    return openers;
}

// text and action are captured by value, so the slot keeps them after the caller's arguments are
// gone.
QPushButton *Tz_clen::sideButton(const QString &text, const char *name, const std::function<void()> &action)
{
    auto *b = new QPushButton(text, sidePanel());
    b->setObjectName(QString::fromLatin1(name));
    connect(b, &QPushButton::clicked, this, [this, text, action] { guarded(text, action); });
    return b;
}

Tz_clen::Tz_clen(const Db &db, QWidget *parent) : ListWindow(QStringLiteral("z_clen"), db, parent)
{
    setWindowTitle(QStringLiteral("Správa členov"));
    setMinimisesProgram(true);
    setSortMode(SortMode::Append);
    setExportNames(QStringLiteral("zoznam_clenov"), QStringLiteral("zoznam_clenov"));

    // Konto needs no opener callback, since it calls show_accounts_list directly.
    konto_ = sideButton(QStringLiteral("Konto"), "konto", [this] {
        const qint64 id = currentNumber();
        if (id <= 0) return;
        show_accounts_list(this->db(), id, this);
        reopenOn(id);
    });
    // withMember wraps an opener so that it runs only for a positive current ID and the list
    // reopens on that member afterwards.
    const auto withMember = [this](const std::function<void(qint64)> &open) {
        return [this, open] {
            const qint64 id = currentNumber();
            if (id <= 0) return;
            open(id);
            reopenOn(id);
        };
    };
    // If balanceHistory was never set, updateControls keeps this button disabled, so the empty
    // callback is not called from here.
    historyButton = sideButton(QStringLiteral("Stavy konta"), "stavy_konta",
                               withMember([this](qint64 id) { members_openers().balanceHistory(this->db(), id, this); }));
    feesAllButton = sideButton(QStringLiteral("Všetkých"), "clenstvo_vsetkych",
                               withMember([this](qint64 id) { members_openers().feeOverview(this->db(), 0, id, this); }));
    feesMemberButton = sideButton(QStringLiteral("Člena"), "clenstvo_clena",
                                  withMember([this](qint64 id) { members_openers().feeOverview(this->db(), id, 0, this); }));
    flightsAllButton = sideButton(QStringLiteral("Všetky lety"), "lety_vsetky",
                                  withMember([this](qint64 id) { members_openers().logbook(this->db(), id, 2, this); }));
    flightsGliderButton = sideButton(QStringLiteral("Bezmotor."), "lety_bezmotor",
                                     withMember([this](qint64 id) { members_openers().logbook(this->db(), id, 0, this); }));
    flightsMotorButton = sideButton(QStringLiteral("Motorové"), "lety_motorove",
                                    withMember([this](qint64 id) { members_openers().logbook(this->db(), id, 1, this); }));
    detailsButton = sideButton(QStringLiteral("Detaily"), "detaily", withMember([this](qint64 id) {
                                   // Details also receive the current row's spojene_pole value as
                                   // text.
                                   show_tracked_data(this->db(), id, currentValue(QStringLiteral("spojene_pole")).toString(), this);
                               }));
    mailMemberButton = sideButton(QStringLiteral("Členovi"), "email_clenovi", [this] {
        const QString email = currentValue(QStringLiteral("kontakt_email")).toString();
        // With no address nothing opens; focus returns to the grid either way.
        if (!email.isEmpty()) open_url(member_email_url(email));
        grid()->setFocus();
    });
    mailAllButton = sideButton(QStringLiteral("Všetkým"), "email_vsetkym", [this] { mailAll(); });
    filterButton = sideButton(QStringLiteral("Filter"), "filter", [this] {
        // Toggles the panel. Focus moves to the type ID field when the panel opens and back to the
        // grid when it closes.
        filterPanel->setVisible(filterPanel->isHidden());
        filterPanel->isVisible() ? typeId->setFocus() : grid()->setFocus();
    });
    reportButton = sideButton(QStringLiteral("Tlačiť .html"), "tlacit_html", [this] { printList(); });
    balancesReportButton = sideButton(QStringLiteral("Tlač. kontá"), "tlac_konta", [this] { printBalances(); });
    memberReportButton = sideButton(QStringLiteral("Tlač. osobu"), "tlac_osobu", [this] { printMember(); });
    settingsButton = sideButton(QStringLiteral("Nastav."), "nastavenia", [this] {
        open_registered_window(QString::fromLatin1(window_ids::kSettings), this);
        grid()->setFocus();
    });
    codeListButton = sideButton(QStringLiteral("Číselníky"), "ciselniky", [this] {
        edit_code_list(this->db(), kMembershipTypePage, this);
        // The type combo is refilled after the code list editor closes, so it lists the types as
        // they now stand.
        refillTypes();
        grid()->setFocus();
    });
    // Two buttons a row: in one column at the window's least size of
    // 1000 × 600 they were squeezed below their texts.
    auto *buttons = new QGridLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    const QList<QList<QPushButton *>> rows = {{addButton(), editButton()},
                                              {deleteButton(), detailsButton},
                                              {konto_, historyButton},
                                              {feesAllButton, feesMemberButton},
                                              {mailMemberButton, mailAllButton},
                                              {flightsAllButton},
                                              {flightsGliderButton, flightsMotorButton},
                                              {filterButton, reportButton},
                                              {balancesReportButton, memberReportButton},
                                              {settingsButton, codeListButton}};
    // Each button is first removed from the side layout, so it sits only in the new grid. A row
    // holding one button spans both columns, as Všetky lety does.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            sideLayout()->removeWidget(rows[r][c]);
            buttons->addWidget(rows[r][c], r, c, 1, rows[r].size() == 1 ? 2 : 1);
        }
    // The grid of buttons goes to the top of the side panel.
    sideLayout()->insertLayout(0, buttons);
    // These twelve buttons are handed to enableWithRecords; updateControls also gates the history,
    // fee and flight buttons on their opener callbacks.
    for (QPushButton *b : {historyButton, detailsButton, feesAllButton, feesMemberButton, flightsAllButton, flightsGliderButton,
                           flightsMotorButton, mailAllButton, filterButton, reportButton, balancesReportButton, memberReportButton})
        enableWithRecords(b);

    // The filter panel, hidden at first, on a row of its own above the grid,
    // so its texts have the window's width.
    filterPanel = new QGroupBox(this);
    filterPanel->setObjectName(QStringLiteral("filter_panel"));
    auto *panel = new QGridLayout(filterPanel);
    typeId = new QLineEdit(filterPanel);
    // Type IDs are limited to five characters, and set_entry_keys restricts the field to digits.
    typeId->setMaxLength(5);
    typeId->setMaximumWidth(60);
    set_entry_keys(typeId, EntryKeys::Digits);
    typeBox = new QComboBox(filterPanel);
    typeBox->setEditable(false);
    new IdPickPair(typeId, typeBox, code_table_lookup(this->db(), CodeTable::MembershipType));
    paidButton = new QPushButton(QStringLiteral("Výber podľa členstva"), filterPanel);
    votingButton = new QPushButton(QStringLiteral("Právo hlasovať"), filterPanel);
    unpaidButton = new QPushButton(unpaid_fees_caption(member_fee_year()), filterPanel);
    gender = new QComboBox(filterPanel);
    gender->addItems({QStringLiteral("muž"), QStringLiteral("žena"), QStringLiteral("OBIDVE")});
    // Index 2, OBIDVE, means no gender condition; panelChoices turns it into -1.
    gender->setCurrentIndex(2);
    moto = new QCheckBox(QStringLiteral("motorový"), filterPanel);
    bezmoto = new QCheckBox(QStringLiteral("bezmotor."), filterPanel);
    balon = new QCheckBox(QStringLiteral("balónový"), filterPanel);
    rolaMoto = role_box(filterPanel, "rola_moto");
    rolaBezmoto = role_box(filterPanel, "rola_bezmoto");
    rolaBalon = role_box(filterPanel, "rola_balon");
    // Unchecking a section clears its role combo, so no role stays chosen for an unchecked
    // section.
    for (auto [box, role] : {std::pair{moto, rolaMoto}, std::pair{bezmoto, rolaBezmoto}, std::pair{balon, rolaBalon}})
        connect(box, &QCheckBox::toggled, role, [role](bool on) {
            if (!on) role->setCurrentIndex(-1);
        });
    vlekar = new QCheckBox(QStringLiteral("vlekár"), filterPanel);
    aktivny = new QCheckBox(QStringLiteral("aktívny člen"), filterPanel);
    para = new QCheckBox(QStringLiteral("parašutistický odbor"), filterPanel);
    aeromodel = new QCheckBox(QStringLiteral("aeromodelársky"), filterPanel);
    zavesne = new QCheckBox(QStringLiteral("závesného lietania"), filterPanel);
    junior = new QCheckBox(QStringLiteral("junior"), filterPanel);
    vMinuse = new QCheckBox(QStringLiteral("konto v mínuse"), filterPanel);
    bezPrislusnosti = new QCheckBox(QStringLiteral("bez príslušnosti"), filterPanel);
    activateButton = new QPushButton(QStringLiteral("Aktivovať"), filterPanel);
    deactivateButton = new QPushButton(QStringLiteral("Deaktivovať"), filterPanel);
    closePanelButton = new QPushButton(QStringLiteral("X"), filterPanel);
    panel->addWidget(new QLabel(QStringLiteral("vybrať podľa typu členstva"), filterPanel), 0, 0, 1, 2);
    panel->addWidget(typeId, 1, 0);
    panel->addWidget(typeBox, 1, 1);
    panel->addWidget(paidButton, 2, 0, 1, 2);
    panel->addWidget(votingButton, 3, 0, 1, 2);
    panel->addWidget(unpaidButton, 4, 0, 1, 2);
    panel->addWidget(new QLabel(QStringLiteral(" pohlavie "), filterPanel), 0, 2);
    panel->addWidget(gender, 1, 2);
    int section = 0;
    // The three sections take rows 0 to 2, with the box in column 3 and its role in column 4.
    for (auto [box, role] : {std::pair{moto, rolaMoto}, std::pair{bezmoto, rolaBezmoto}, std::pair{balon, rolaBalon}}) {
        panel->addWidget(box, section, 3);
        panel->addWidget(role, section++, 4);
    }
    int box = 0;
    for (QCheckBox *b : {vlekar, aktivny, para, aeromodel, zavesne, junior, vMinuse, bezPrislusnosti}) {
        // Eight boxes are laid out in two columns of four; for example, box 5 (junior) goes to row
        // 1, column 6.
        panel->addWidget(b, box % 4, 5 + box / 4);
        ++box;
    }
    panel->addWidget(activateButton, 0, 7);
    panel->addWidget(deactivateButton, 1, 7);
    panel->addWidget(closePanelButton, 2, 7);
    // Column 8 takes the spare width, which keeps the controls at the left.
    panel->setColumnStretch(8, 1);
    filterPanel->hide();
    // If the main layout is not a QVBoxLayout, the panel is inserted nowhere and stays hidden.
    if (auto *main = qobject_cast<QVBoxLayout *>(layout())) main->insertWidget(1, filterPanel);

    search = new QLineEdit(topPanel());
    search->setObjectName(QStringLiteral("rychle_vyhladanie"));
    search->setMinimumWidth(200);
    topLayout()->insertWidget(0, new QLabel(QStringLiteral("Rýchle vyhľadanie osoby podľa priezviska"), topPanel()));
    topLayout()->insertWidget(1, search);
    // textEdited fires only on user edits, so the clear() in replaceFilter does not start another
    // search.
    connect(search, &QLineEdit::textEdited, this, [this](const QString &text) { guarded(QString(), [&] { quickSearch(text); }); });

    connect(activateButton, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("Aktivovať"), [this] { Aktivovat(); }); });
    connect(deactivateButton, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("Deaktivovať"), [this] { Deaktivovat(); }); });
    connect(closePanelButton, &QPushButton::clicked, this, [this] {
        guarded(QStringLiteral("X"), [this] {
            // X drops every condition but leaves the panel's boxes and combos as they were.
            replaceFilter({});
            reopen();
            filterPanel->hide();
            grid()->setFocus();
        });
    });
    connect(votingButton, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("Právo hlasovať"), [this] { votingRight(); }); });
    connect(paidButton, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Výber podľa členstva"), [this] { paidMembership(); }); });
    connect(unpaidButton, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Nezaplatené členské"), [this] { unpaidMembership(); }); });

    highlightCaption = new QLabel(QStringLiteral(" Zvýraznené sú stavy konta v mínuse"), topPanel());
    // The caption is visible only when highlighting is on, the same setting that DebtDelegate
    // checks.
    highlightCaption->setVisible(settings().zvyraznovat_grid);
    topLayout()->insertWidget(2, highlightCaption);
    // The delegate is parented by the grid, which deletes it.
    grid()->setItemDelegate(new DebtDelegate(grid()));
    connect(grid(), &QTableView::doubleClicked, this, [this] {
        // A double-click edits only while editing is allowed, by clicking the edit button itself.
        if (editButton()->isEnabled()) editButton()->click();
    });

    total_ = addStatusPanel(QString(), 160);
    total_->setObjectName(QStringLiteral("stav_kont"));
    follow_club_total(*this, total_);

    // The context menu reuses the buttons; entries with empty text and no button sit between the
    // groups.
    popup = button_popup_menu(grid(), {{QStringLiteral("Pridať"), addButton()},
                                       {QStringLiteral("Upraviť"), editButton()},
                                       {QStringLiteral("Zmazať"), deleteButton()},
                                       {QString(), nullptr},
                                       {QStringLiteral("Filter"), filterButton},
                                       {QStringLiteral("Tlačiť kontá"), balancesReportButton},
                                       {QStringLiteral("Tlačiť .html"), reportButton},
                                       {QStringLiteral("Tlačiť osobu"), memberReportButton},
                                       {QString(), nullptr},
                                       {QStringLiteral("Konto"), konto_},
                                       {QStringLiteral("Stavy konta"), historyButton},
                                       {QStringLiteral("Detaily"), detailsButton},
                                       {QString(), nullptr},
                                       {QStringLiteral("Lety - Všetky"), flightsAllButton},
                                       {QStringLiteral("Lety - Bezmoto"), flightsGliderButton},
                                       {QStringLiteral("Lety - Moto"), flightsMotorButton},
                                       {QString(), nullptr},
                                       {QStringLiteral("Členstvo - Člena"), feesMemberButton},
                                       {QStringLiteral("Členstvo - Všetkých"), feesAllButton},
                                       {QString(), nullptr},
                                       {QStringLiteral("E-mail - Členovi"), mailMemberButton},
                                       {QStringLiteral("E-mail - Všetkým"), mailAllButton},
                                       {QString(), nullptr},
                                       {QStringLiteral("Nastavenia"), settingsButton},
                                       {QStringLiteral("Číselníky"), codeListButton},
                                       {QString(), nullptr},
                                       {QStringLiteral("Zavrieť"), closeButton()}});

    setColumnKinds(member_column_kinds());
    // ID becomes the model's key, the same field on which reopenOn positions.
    model()->setKeyField(kNumber);
    setBaseQuery(QStringLiteral("SELECT * from osoba "));
    if (settings().auto_zoradovanie) setPredefinedOrder({{QStringLiteral("priezvisko"), false}});
    addNavigator();
    // Sets the controls for an empty list before anything is loaded.
    updateControls(false);
}

void Tz_clen::showEvent(QShowEvent *event)
{
    ListWindow::showEvent(event);
    // Types and the fee year are loaded on the first show only; later shows skip them.
    if (shownOnce_) return;
    shownOnce_ = true;
    guarded(QString(), [&] {
        refillTypes();
        refreshFeeYear();
    });
}

void Tz_clen::refreshFeeYear()
{
    // The fee year is read again on each call, and the unpaid button's caption follows it.
    feeYear_ = member_fee_year();
    unpaidButton->setText(unpaid_fees_caption(feeYear_));
}

void Tz_clen::refillTypes() { fill_pick_list(typeBox, pick_list_texts(db(), pick_kinds::kMembershipTypes, false)); }

// Zero or less means there is no member on the current row.
qint64 Tz_clen::currentNumber() const { return int_of(currentValue(kNumber)); }

void Tz_clen::reopenOn(qint64 memberNumber) { reopenAt(kNumber, memberNumber); }

void Tz_clen::addRecord()
{
    // replaceFilter also empties the quick search box.
    replaceFilter({});
    qint64 proposed = 0;
    const qint64 number = run_add_member(db(), this, &proposed);
    if (proposed <= 0) {
        reopenOn(0);
        return;
    }
    // Once a write was tried, committed or not, the list shows the members
    // by name and stands on the new number.
    setOrder({{QStringLiteral("priezvisko"), false}, {QStringLiteral("ID"), false}});
    // For example, a write returning 0 with proposed 120 leaves the list standing on 120.
    reopenOn(number > 0 ? number : proposed);
}

void Tz_clen::editRecord()
{
    const qint64 number = currentNumber();
    if (number <= 0) return;
    run_update_member(db(), number, this);
    reopenOn(number);
}

void Tz_clen::deleteRecord()
{
    const qint64 number = currentNumber();
    if (number <= 0) return;
    // The filter is saved before the deletion and set back afterwards, so the list reopens with
    // the same conditions.
    const QList<FilterCondition> kept = filter();
    ask_and_delete_member(db(), number);
    setFilter(kept);
    if (reopen()) aktivuj_grid();
}

void Tz_clen::updateControls(bool hasRecords)
{
    konto_->setEnabled(hasRecords);
    const MembersOpeners &o = members_openers();
    // Each button here is enabled only when the list has records and its opener callback is set.
    historyButton->setEnabled(hasRecords && bool(o.balanceHistory));
    feesAllButton->setEnabled(hasRecords && bool(o.feeOverview));
    feesMemberButton->setEnabled(hasRecords && bool(o.feeOverview));
    for (QPushButton *b : {flightsAllButton, flightsGliderButton, flightsMotorButton}) b->setEnabled(hasRecords && bool(o.logbook));
    // Mailing one member also needs an address on the current row.
    mailMemberButton->setEnabled(hasRecords && !currentValue(QStringLiteral("kontakt_email")).toString().isEmpty());
    // Paid selection needs a chosen type in the combo.
    paidButton->setEnabled(!typeBox->currentText().isEmpty());
    // Without a settings window registered the button would do nothing.
    settingsButton->setEnabled(window_registered(QString::fromLatin1(window_ids::kSettings)));
    total_->setText(program_state().club_total_text + u' ' + settings().symbol_meny);
}

MemberFilterChoices Tz_clen::panelChoices() const
{
    MemberFilterChoices c;
    // A type counts only while its ID field has text; the combo's text alone is ignored.
    c.membershipType = typeId->text().isEmpty() ? QString() : typeBox->currentText();
    // Index 0 or 1 is kept, and OBIDVE (2) becomes -1.
    c.pohlavie = gender->currentIndex() < 2 ? gender->currentIndex() : -1;
    c.para = para->isChecked();
    c.aeromodel = aeromodel->isChecked();
    c.zavesne = zavesne->isChecked();
    c.aktivny = aktivny->isChecked();
    c.moto = moto->isChecked();
    c.bezmoto = bezmoto->isChecked();
    c.balon = balon->isChecked();
    c.vlekar = vlekar->isChecked();
    c.junior = junior->isChecked();
    c.vMinuse = vMinuse->isChecked();
    c.bezPrislusnosti = bezPrislusnosti->isChecked();
    c.rolaMoto = rolaMoto->currentIndex();
    c.rolaBezmoto = rolaBezmoto->currentIndex();
    c.rolaBalon = rolaBalon->currentIndex();
    return c;
}

void Tz_clen::setPanelChoices(const MemberFilterChoices &c)
{
    // An empty type clears both the ID field and the combo, so setPanelChoices({}) resets the type
    // choice too.
    if (c.membershipType.isEmpty()) {
        typeId->clear();
        typeBox->setCurrentIndex(-1);
    } else {
        IdPickPair::setComboText(typeBox, c.membershipType);
    }
    // -1 maps back to OBIDVE.
    gender->setCurrentIndex(c.pohlavie < 0 ? 2 : c.pohlavie);
    const QList<std::pair<QCheckBox *, bool>> boxes = {{para, c.para},
                                                       {aeromodel, c.aeromodel},
                                                       {zavesne, c.zavesne},
                                                       {aktivny, c.aktivny},
                                                       {moto, c.moto},
                                                       {bezmoto, c.bezmoto},
                                                       {balon, c.balon},
                                                       {vlekar, c.vlekar},
                                                       {junior, c.junior},
                                                       {vMinuse, c.vMinuse},
                                                       {bezPrislusnosti, c.bezPrislusnosti}};
    for (const auto &[box, on] : boxes) box->setChecked(on);
    rolaMoto->setCurrentIndex(c.rolaMoto);
    rolaBezmoto->setCurrentIndex(c.rolaBezmoto);
    rolaBalon->setCurrentIndex(c.rolaBalon);
}

void Tz_clen::Aktivovat()
{
    // The button stays disabled while the filter is built and is enabled again at the end,
    // whatever the result.
    activateButton->setEnabled(false);
    refreshFeeYear();
    QList<FilterCondition> conditions;
    const MemberFilterChoices choices = panelChoices();
    // Only a true result applies anything; false leaves the filter, the order and the list as they
    // were.
    if (activate_member_filter(db(), choices, &conditions)) {
        // The type ran "Výber podľa členstva", whose caption the list report
        // names and whose order the list takes.
        if (!choices.membershipType.isEmpty()) {
            // selectionCaption_ stays set until another selection replaces it, since Deaktivovat
            // does not clear it.
            selectionCaption_ = choices.membershipType;
            setOrder(member_selection_order(MemberSelection::PaidMembership));
        }
        // A panel with no condition set acts like Deaktivovať.
        if (conditions.isEmpty()) {
            Deaktivovat();
        } else {
            replaceFilter(conditions);
            if (reopen()) aktivuj_grid();
        }
    }
    activateButton->setEnabled(true);
}

void Tz_clen::Deaktivovat()
{
    replaceFilter({});
    setPanelChoices({});
    // Besides the filter, deactivation resets the panel and unchecks the descending box.
    descendingBox()->setChecked(false);
    if (reopen()) aktivuj_grid();
}

void Tz_clen::quickSearch(const QString &text)
{
    // setFilter, not replaceFilter, is used, so the typed text stays in the box. The search
    // replaces the whole filter, including panel conditions, but leaves the panel's boxes as they
    // are.
    setFilter(member_quick_search(text));
    reopen();
}

void Tz_clen::showSelection(MemberSelection selection)
{
    // The voting right has no order of its own: its key only keeps the
    // order of entry, and the user's first title click sorts the list.
    if (selection == MemberSelection::VotingRight)
        setSteadyOrder(member_selection_order(selection));
    else
        setOrder(member_selection_order(selection));
    // Each selection is shown as the rows whose pravo_hlasovat is true, after the matching select_
    // call has run.
    replaceFilter({{QStringLiteral("pravo_hlasovat"), FilterCondition::Equal, true}});
    if (reopen()) aktivuj_grid();
}

void Tz_clen::replaceFilter(const QList<FilterCondition> &conditions)
{
    // Emptying the search first keeps the box from showing a surname that no longer filters the
    // list.
    search->clear();
    setFilter(conditions);
}

void Tz_clen::votingRight()
{
    // Starts from an empty filter and a reset panel.
    Deaktivovat();
    selectionCaption_ = QString::fromUtf8(kVotingSelectionCaption);
    // The type is asked for before anything is written.
    QString type;
    // The dialog repeats until a type is chosen or the user declines to try again; in the second
    // case type stays empty.
    for (;;) {
        Td_typ_clenstva dialog(db(), this);
        dialog.setWindowTitle(QString::fromUtf8(kVotingTypeDialogCaption));
        if (run_modal(dialog) == QDialog::Accepted) type = dialog.typeLabel();
        if (!type.isEmpty()) break;
        if (show_message_box(QString::fromUtf8(kRepeatTypeQuestion), QString::fromUtf8(kNoVotingTypeCaption), kQuestion) != kYes) break;
    }
    // This runs even when no type was chosen.
    select_voting_right(db(), type, settings().pocet_phomo, member_fee_year());
    showSelection(MemberSelection::VotingRight);
}

void Tz_clen::paidMembership()
{
    // The same rule as in panelChoices: the ID field must have text.
    const QString type = typeId->text().isEmpty() ? QString() : typeBox->currentText();
    if (type.isEmpty()) return;
    // The fee year is refreshed so that both the selection and the caption use the current value.
    refreshFeeYear();
    select_paid_membership(db(), type, feeYear_);
    selectionCaption_ = type;
    showSelection(MemberSelection::PaidMembership);
}

void Tz_clen::unpaidMembership()
{
    refreshFeeYear();
    selectionCaption_ = unpaid_fees_caption(feeYear_);
    select_unpaid_membership(db(), feeYear_);
    showSelection(MemberSelection::UnpaidMembership);
}

QList<QSqlRecord> Tz_clen::listedRecords() const
{
    while (model()->canFetchMore()) model()->fetchMore();
    QList<QSqlRecord> out;
    for (int r = 0; r < model()->rowCount(); ++r) out << model()->record(r);
    return out;
}

void Tz_clen::mailAll()
{
    QStringList emails;
    for (const QSqlRecord &r : listedRecords()) emails << r.value(QStringLiteral("kontakt_email")).toString();
    if (model()->rowCount() > 0) grid()->selectRow(0);
    // Each row adds one entry, including empty addresses.
    email_all_members(emails);
}

void Tz_clen::printList()
{
    grid()->setFocus();
    if (recordCount() == 0) return;
    // The report button stays disabled while the report is built.
    reportButton->setEnabled(false);
    QList<ReportColumn> columns;
    QList<int> shown;
    // Only the visible grid columns go into the report, in model order, each with its field name
    // and caption.
    for (int c = 0; c < model()->columnCount(); ++c) {
        if (grid()->isColumnHidden(c)) continue;
        shown << c;
        columns << ReportColumn{grid_field_name(grid(), c), grid_caption(grid(), c)};
    }
    QList<MemberListRow> rows;
    const QList<QSqlRecord> records = listedRecords();
    for (int r = 0; r < records.size(); ++r) {
        MemberListRow row{member_report_data(records[r]), {}};
        // Cells take the model's display text, while member_report_data is built from the row's
        // record.
        for (int c : shown) row.cells << model()->data(model()->index(r, c)).toString();
        rows << row;
    }
    // The subtitle depends on whether a filter is on and on the last selection caption.
    print_member_list(member_list_subtitle(!filter().isEmpty(), selectionCaption_), columns, rows, settings().auto_spustanie_tlace);
    reportButton->setEnabled(true);
}

void Tz_clen::printBalances()
{
    grid()->setFocus();
    // Nothing is printed for an empty list.
    if (recordCount() == 0) return;
    QList<MemberReportData> members;
    for (const QSqlRecord &r : listedRecords()) members << member_report_data(r);
    print_member_balances(members, settings().symbol_meny, settings().auto_spustanie_tlace);
}

void Tz_clen::printMember()
{
    grid()->setFocus();
    // Needs a current member with a positive number.
    if (recordCount() == 0 || currentNumber() <= 0) return;
    print_member_detail(member_report_data(currentRecord()), settings().auto_spustanie_tlace);
}

void show_members_list(const Db &db, QWidget *parent)
{
    if (!has_right(kRightMembers)) {
        show_message_box(QStringLiteral("Nemáte oprávnenie na správu členov."), QStringLiteral("Správa členov"), kError);
        return;
    }
    Tz_clen window(db, parent);
    if (!window.reopen()) return;
    run_modal(window);
}

}  // namespace velmora
