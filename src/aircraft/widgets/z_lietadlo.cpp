#include "aircraft/widgets/z_lietadlo.h"

#include <QLabel>
#include <QVBoxLayout>

#include "aircraft/aircraft_list.h"
#include "aircraft/aircraft_records.h"
#include "aircraft/widgets/aircraft_routines.h"
#include "aircraft/widgets/aircraft_widgets_common.h"
#include "aircraft/widgets/z_cena.h"
#include "core/kit/modal.h"
#include "core/settings/settings.h"

namespace velmora {

namespace {
const QString kNumber = QStringLiteral("ID");
}

Tz_lietadlo::Tz_lietadlo(const Db &db, QWidget *parent) : ListWindow(QStringLiteral("z_lietadlo"), db, parent)
{
    setWindowTitle(QStringLiteral("Správa lietadiel"));
    const ListQuery list = aircraft_list_query(settings().auto_zoradovanie);
    setBaseQuery(list.baseSql);
    setColumnKinds(list.kinds);
    setPredefinedOrder(aircraft_predefined_order());
    setOrder(list.order);
    setExportNames(QStringLiteral("zoznam_lietadiel"), QStringLiteral("zoznam_lietadiel"));
    setMinimisesProgram(true);
    setMinimumSize(1000, 600);

    addButton()->setToolTip(QStringLiteral("Pridá nové lietadlo do zoznamu."));
    editButton()->setToolTip(QStringLiteral("Upraví údaje zvoleného lietadla."));
    deleteButton()->setToolTip(QStringLiteral("Zmaže záznam lietadla z databázy."));
    // Under the write buttons, above the stretch that keeps "Zavrieť" low.
    const int below = sideLayout()->indexOf(deleteButton()) + 1;
    sideLayout()->insertSpacing(below, 12);
    sideLayout()->insertWidget(below + 1, new QLabel(QStringLiteral("Ceny"), this));
    Button5 = new QPushButton(QStringLiteral("Zoznam"), this);
    Button5->setObjectName(QStringLiteral("Button5"));
    Button5->setToolTip(QStringLiteral("Zobrazí formulár pre správu cien k lietadlu."));
    sideLayout()->insertWidget(below + 2, Button5);
    connect(Button5, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("Ceny - Zoznam"), [this] { openPrices(); }); });

    PopupMenu1 = grid_popup_menu(grid(), {{QStringLiteral("Pridať"), addButton()},
                                          {QStringLiteral("Upraviť"), editButton()},
                                          {QStringLiteral("Zmazať"), deleteButton()},
                                          {QStringLiteral("Ceny - Zoznam"), Button5},
                                          {QStringLiteral("Zavrieť"), closeButton()}});
}

qint64 Tz_lietadlo::currentNumber() const { return int_of(currentValue(kNumber)); }

void Tz_lietadlo::addRecord()
{
    const qint64 before = currentNumber();
    const std::optional<qint64> written = add_aircraft_dialog(db(), highest_aircraft_number(db()), this);
    // Reopened also when nothing was written: another PC may have added.
    reopenAt(kNumber, written.value_or(before));
    ensure_current_row(grid());
}

void Tz_lietadlo::editRecord()
{
    if (!currentValue(kNumber).isValid()) return;
    const qint64 number = currentNumber();
    if (update_aircraft_dialog(db(), number, this)) reopenAt(kNumber, number);
    ensure_current_row(grid());
    aktivuj_grid();
}

void Tz_lietadlo::deleteRecord()
{
    if (!currentValue(kNumber).isValid()) return;
    const qint64 number = currentNumber();
    // The list's filter is part of its query, so reopening keeps it.
    delete_aircraft_with_questions(db(), number);
    reopen();
    ensure_current_row(grid());
    aktivuj_grid();
}

void Tz_lietadlo::updateControls(bool hasRecords)
{
    ListWindow::updateControls(hasRecords);
    Button5->setEnabled(hasRecords);
}

void Tz_lietadlo::openPrices()
{
    if (currentValue(kNumber).isValid()) open_price_list(db(), currentNumber(), this);
    aktivuj_grid();
}

void open_aircraft_list(QWidget *parent)
{
    if (!aircraft_right_granted()) return;
    Tz_lietadlo w(Db(QString::fromLatin1(kClubConnection)), parent);
    w.reopen();
    ensure_current_row(w.grid());
    run_modal(w);
}

}  // namespace velmora
