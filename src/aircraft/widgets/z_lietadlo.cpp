/*
 * Lists the club's aircraft, keyed by their number "ID", and is the starting point for each
 * aircraft's prices, technical records, inspections and fuel consumption. Adding, changing and
 * deleting go through the aircraft routines, and each is followed by a reread of the list,
 * positioned where possible on the aircraft concerned. The consumption buttons depend on a
 * process-wide hook table that another module fills in. The list window reads that table once, in
 * its constructor, so the hooks must be set before a list is built. The filter panel's flags, kind
 * choice and criteria are turned into the query's conditions by aircraft_filter_conditions.
 */
#include "aircraft/widgets/z_lietadlo.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "aircraft/aircraft_list.h"
#include "aircraft/aircraft_records.h"
#include "aircraft/widgets/aircraft_routines.h"
#include "aircraft/widgets/aircraft_widgets_common.h"
#include "aircraft/widgets/z_cena.h"
#include "aircraft/widgets/z_prehliadky.h"
#include "aircraft/widgets/z_sposobilost.h"
#include "core/kit/grid.h"
#include "core/kit/modal.h"
#include "core/settings/settings.h"

namespace velmora {

namespace {

const QString kNumber = QStringLiteral("ID");
}  // namespace

// A function-local static, created on first use and shared by every caller. The fuel module writes
// the two callbacks into it and the list only reads them. An empty callback means the matching
// consumption action is unavailable.
FuelConsumptionHooks &fuel_consumption_hooks()
{
    static FuelConsumptionHooks hooks;
    return hooks;
}

Tz_lietadlo::Tz_lietadlo(const Db &db, QWidget *parent) : ListWindow(QString::fromLatin1(kAircraftListWindow), db, parent)
{
    setWindowTitle(QString::fromUtf8(kAircraftListCaption));
    // The query, its column kinds and its order are chosen from the "auto_zoradovanie" setting as
    // it stands when the window is built. A later change to the setting only applies to windows
    // built after it.
    const ListQuery list = aircraft_list_query(settings().auto_zoradovanie);
    model()->setKeyField(kNumber);
    setBaseQuery(list.baseSql);
    setColumnKinds(list.kinds);
    setPredefinedOrder(aircraft_predefined_order());
    setOrder(list.order);
    setExportNames(QString::fromLatin1(kAircraftListExport), QString::fromLatin1(kAircraftListExport));
    setMinimisesProgram(true);
    setMinimumSize(1000, 600);
    setColumnsFitContents(true);
    predefinedButton()->setVisible(true);
    predefinedButton()->setToolTip(QStringLiteral("Zoradí tabuľku podľa imatrikulácie abecedne."));

    addButton()->setToolTip(QStringLiteral("Pridá nové lietadlo do zoznamu."));
    editButton()->setToolTip(QStringLiteral("Upraví údaje zvoleného lietadla."));
    deleteButton()->setToolTip(QStringLiteral("Zmaže záznam lietadla z databázy."));

    // Builds a button on the side panel with its object name and tooltip. Placing it in the layout
    // is left to "place" below.
    const auto button = [this](const QString &text, const char *name, const QString &hint) {
        auto *b = new QPushButton(text, sidePanel());
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        return b;
    };
    Button5 = button(QStringLiteral("Zoznam"), "Button5", QStringLiteral("Zobrazí formulár pre správu cien k lietadlu."));
    Button15 = button(QStringLiteral("Filter"), "Button15", QStringLiteral("Zobrazí panel pre výber kritérií."));
    Button4 = button(QStringLiteral("Tlačiť .html"), "Button4", QStringLiteral("Exportuje zoznam lietadiel do súboru formátu HTML."));
    Button9 = button(QStringLiteral("Tohto"), "Button9", QStringLiteral("Vypočíta pravdepodobnú spotrebu zvoleného lietadla."));
    Button10 = button(QStringLiteral("Všetkých"), "Button10",
                      QStringLiteral("Vypočíta pravdepodobnú spotrebu všetkých motorových lietadiel v databáze."));
    Button6 = button(QStringLiteral("Spôsobilosť"), "Button6", QStringLiteral("Zobrazí zoznam čísiel k lietadlu."));
    Button18 = button(QStringLiteral("Prehliadky"), "Button18", QStringLiteral("Zobrazí zoznam sledovaných dátumov k lietadlu."));
    auto *fuelLabel = new QLabel(QStringLiteral("Spotreba"), sidePanel());
    // Under the write buttons, above the stretch that keeps "Zavrieť" low.
    int at = sideLayout()->indexOf(deleteButton()) + 1;
    const auto place = [&](QWidget *w) { sideLayout()->insertWidget(at++, w); };
    sideLayout()->insertSpacing(at++, 12);
    place(new QLabel(QStringLiteral("Ceny"), sidePanel()));
    place(Button5);
    sideLayout()->insertSpacing(at++, 12);
    place(Button15);
    place(Button4);
    sideLayout()->insertSpacing(at++, 12);
    place(fuelLabel);
    place(Button9);
    place(Button10);
    sideLayout()->insertSpacing(at++, 12);
    place(Button6);
    place(Button18);
    // The consumption comes with the fuel module; until it sets its hooks
    // there is nothing for the two buttons to start.
    const FuelConsumptionHooks &fuel = fuel_consumption_hooks();
    Button9->setVisible(bool(fuel.thisAircraft));
    Button10->setVisible(bool(fuel.allAircraft));
    // isVisibleTo is used because the window has not been shown yet, and plain isVisible would
    // report false for both buttons. The "Spotreba" caption appears when at least one of the two
    // buttons does.
    fuelLabel->setVisible(Button9->isVisibleTo(sidePanel()) || Button10->isVisibleTo(sidePanel()));

    Label4 = new QLabel(QStringLiteral("Zvýraznené sú záznamy nepoužívaných lietadiel"), topPanel());
    Label4->setObjectName(QStringLiteral("Label4"));
    topLayout()->insertWidget(0, Label4);
    // The grid asks highlightsRow about each row it draws.
    install_row_highlight(grid(), [this](int row) { return highlightsRow(row); });

    connect(Button5, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("Ceny - Zoznam"), [this] { openPrices(); }); });
    connect(Button15, &QPushButton::clicked, this, &Tz_lietadlo::Filter);
    connect(Button4, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("Tlačiť .html"), [this] { printReport(); }); });
    connect(Button6, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("Spôsobilosť"), [this] { openTechnicalRecords(); }); });
    connect(Button18, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("Prehliadky"), [this] { openInspections(); }); });
    connect(Button9, &QPushButton::clicked, this, [this] {
        guarded(QStringLiteral("Spotreba - Tohto"), [this] {
            // Nothing runs without both the hook and a current row. The grid is reactivated either
            // way.
            if (fuel_consumption_hooks().thisAircraft && currentValue(kNumber).isValid())
                fuel_consumption_hooks().thisAircraft(this->db(), currentNumber(), this);
            aktivuj_grid();
        });
    });
    connect(Button10, &QPushButton::clicked, this, [this] {
        guarded(QStringLiteral("Spotreba - Všetkých"), [this] {
            // The hook is given this window as its parent and takes its rows from there.
            if (fuel_consumption_hooks().allAircraft) fuel_consumption_hooks().allAircraft(this->db(), this);
            aktivuj_grid();
        });
    });

    // Rows are removed from the panel's criteria list as they are listed.
    ColumnFilterPanel *panel = addFilterPanel(ColumnFilterPanel::RemoveWhen::Listed);
    panel->setValueCaption(QStringLiteral("filtrované pole"));
    panel->addCriterionButton()->setToolTip(QStringLiteral("Zaradí podmienku v textovom poli do zoznamu kritérií pre výber dát."));
    panel->removeCriterionButton()->setToolTip(QStringLiteral("Vymaže označenú podmienku zo zoznamu kritérií výberu dát."));
    panel->activateButton()->setToolTip(QStringLiteral("Aktivuje výber dát podľa zadaných kritérií."));
    panel->deactivateButton()->setToolTip(QStringLiteral("Zruší výber dát a zobrazí úplný zoznam."));
    panel->closeButton()->setToolTip(QStringLiteral("Vypne panel filtrovania."));
    // The flags' conditions are read in the logic's order, not the panel's.
    CheckBox1 = panel->addFlag(QStringLiteral("vlečné lietadlo"), {QStringLiteral("vlecna"), FilterCondition::Equal, true});
    CheckBox2 = panel->addFlag(QStringLiteral("akrobatické"), {QStringLiteral("akrobaticke"), FilterCondition::Equal, true});
    CheckBox3 = panel->addFlag(QStringLiteral("IFR výbava"), {QStringLiteral("ifr"), FilterCondition::Equal, true});
    RadioGroup1 = panel->addChoices(QStringLiteral("RadioGroup1"), QString(),
                                    aircraft_kind_labels() + QStringList{QStringLiteral("VŠETKY")}, 6, ColumnFilterPanel::Place::Below);

    // These buttons follow whether the list has rows. "Tohto" is left out because updateControls
    // also applies the glider test to it.
    for (QWidget *w : {static_cast<QWidget *>(Button5), static_cast<QWidget *>(Button15), static_cast<QWidget *>(Button4),
                       static_cast<QWidget *>(Button10), static_cast<QWidget *>(Button6), static_cast<QWidget *>(Button18)})
        enableWithRecords(w);

    PopupMenu1 = grid_popup_menu(grid(), {{QStringLiteral("Pridať"), addButton()},
                                          {QStringLiteral("Upraviť"), editButton()},
                                          {QStringLiteral("Zmazať"), deleteButton()},
                                          {QStringLiteral("Filter"), Button15},
                                          {QStringLiteral("Spôsobilosť"), Button6},
                                          {QStringLiteral("Prehliadky"), Button18},
                                          {QStringLiteral("Tlačiť .html"), Button4},
                                          {QStringLiteral("Ceny - Zoznam"), Button5},
                                          {QStringLiteral("Spotreba - Tohto"), Button9},
                                          {QStringLiteral("Spotreba - Všetkých"), Button10},
                                          {QStringLiteral("Zavrieť"), closeButton()}});
    // "Tohto" follows the current aircraft at once, not only on the timer.
    connect(grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { guarded(QString(), [this] { updateControls(recordCount() > 0); }); });
    addNavigator();
}

// Callers check that a current row exists before they use this number.
qint64 Tz_lietadlo::currentNumber() const { return int_of(currentValue(kNumber)); }

// The same routine as the free function, run on this window's database.
int Tz_lietadlo::daj_cislo(int n) const { return velmora::daj_cislo(db(), n); }

bool Tz_lietadlo::highlightsRow(int row) const
{
    // Highlighting is off unless the setting is on. A row out of range (an empty record) or one
    // with a null "aktivny_zaznam" is not highlighted. Only an explicit 0 is.
    if (!settings().zvyraznovat_grid) return false;
    const QSqlRecord r = model()->record(row);
    return !r.isEmpty() && !r.value(QStringLiteral("aktivny_zaznam")).isNull() && int_of(r.value(QStringLiteral("aktivny_zaznam"))) == 0;
}

QString Tz_lietadlo::printReport()
{
    // An empty list writes no report and returns an empty path. Otherwise the path
    // print_grid_report gives back is returned, with the button disabled while the report is being
    // written.
    if (recordCount() == 0) return {};
    Button4->setEnabled(false);
    const QString path = print_grid_report(QString::fromLatin1(kAircraftListReport), windowTitle(), grid());
    Button4->setEnabled(true);
    ensure_current_row(grid());
    grid()->setFocus();
    return path;
}

void Tz_lietadlo::addRecord()
{
    // The current aircraft is noted first, so that when the dialog writes nothing the reread lands
    // back on it. The dialog is given the highest number already in use.
    const qint64 before = currentNumber();
    const std::optional<qint64> written = add_aircraft_dialog(db(), highest_aircraft_number(db()), this);
    // Reopened also when nothing was written: another PC may have added.
    reopenAt(kNumber, written.value_or(before));
    ensure_current_row(grid());
}

void Tz_lietadlo::editRecord()
{
    // With no current row there is nothing to edit, so neither the dialog nor a reread happens.
    if (!currentValue(kNumber).isValid()) return;
    const qint64 number = currentNumber();
    // Read again whatever came of it: an aircraft another PC has deleted
    // meanwhile is told, and must leave the list then.
    update_aircraft_dialog(db(), number, this);
    reopenAt(kNumber, number);
    ensure_current_row(grid());
    aktivuj_grid();
}

void Tz_lietadlo::deleteRecord()
{
    if (!currentValue(kNumber).isValid()) return;
    const qint64 number = currentNumber();
    // The list's filter is part of its query, so reopening keeps it.
    delete_aircraft_with_questions(db(), number);
    // The deleted aircraft's key cannot be positioned on, so the list is reread from the start and
    // ensure_current_row picks the row.
    reopen();
    ensure_current_row(grid());
    aktivuj_grid();
}

void Tz_lietadlo::updateControls(bool hasRecords)
{
    ListWindow::updateControls(hasRecords);
    const QVariant glider = currentValue(QStringLiteral("bezmoto"));
    // "Tohto" needs a current row that is not a glider. A missing "bezmoto" counts as powered. For
    // example, bezmoto 1 disables the button and 0 enables it, matching the rule the "Všetkých"
    // hook uses.
    Button9->setEnabled(hasRecords && currentValue(kNumber).isValid() && !(glider.isValid() && int_of(glider) != 0));
}

QList<FilterCondition> Tz_lietadlo::panelConditions() const
{
    AircraftFilterChoices c;
    // checkedId is -1 when no kind is chosen, as after clearPanel.
    c.kind = RadioGroup1->checkedId();
    c.towPlane = CheckBox1->isChecked();
    c.aerobatic = CheckBox2->isChecked();
    c.ifr = CheckBox3->isChecked();
    c.criteria = filterPanel()->criteriaConditions();
    return aircraft_filter_conditions(c);
}

void Tz_lietadlo::clearPanel()
{
    ListWindow::clearPanel();
    // None chosen, as at first.
    RadioGroup1->setExclusive(false);
    if (QAbstractButton *b = RadioGroup1->checkedButton()) b->setChecked(false);
    RadioGroup1->setExclusive(true);
}

void Tz_lietadlo::openPrices()
{
    // Each of these openers acts only on a current row, and the grid is reactivated whether or not
    // anything opened.
    if (currentValue(kNumber).isValid()) open_price_list(db(), currentNumber(), this);
    aktivuj_grid();
}

void Tz_lietadlo::openTechnicalRecords()
{
    if (currentValue(kNumber).isValid()) open_technical_records(db(), currentNumber(), this);
    aktivuj_grid();
}

void Tz_lietadlo::openInspections()
{
    if (currentValue(kNumber).isValid()) open_inspections(db(), currentNumber(), this);
    aktivuj_grid();
}

void open_aircraft_list(QWidget *parent)
{
    // Without the aircraft right nothing opens. The list reads the club connection, and if that
    // first read fails no window is shown. Otherwise it runs modally.
    if (!aircraft_right_granted()) return;
    Tz_lietadlo w(Db(QString::fromLatin1(kClubConnection)), parent);
    if (!w.reopen()) return;
    ensure_current_row(w.grid());
    run_modal(w);
}

}  // namespace velmora
