/*
 * Builds the tracked-data list of one member, along with button_popup_menu, which the fee overview
 * and cash book lists also call. The constructor adds an HTML report button after the delete
 * button, builds the grid's popup, and sets the query from tracked_data_list without running it;
 * show_tracked_data's reopen runs it. Adding and changing go through a Td_kvalifikacia dialog
 * preset on member_. Each write then reopens the list at the affected key.
 */
#include "members/widgets/z_kvalifikacia.h"

#include <QVBoxLayout>

#include "core/base/interaction.h"
#include "core/base/report.h"
#include "core/kit/grid.h"
#include "core/kit/modal.h"
#include "core/settings/settings.h"
#include "members/tracked_data.h"
#include "members/widgets/member_dialogs.h"

namespace velmora {

namespace {
const QString kKey = QStringLiteral("id_kvalifikacia");
}

QMenu *button_popup_menu(QTableView *grid, const QList<std::pair<QString, QPushButton *>> &items)
{
    // Parented to the grid, so Qt deletes the menu with the grid.
    auto *menu = new QMenu(grid);
    for (const auto &[text, button] : items) {
        // A null button makes a separator, so callers can group items with {text, nullptr}; its
        // text is then unused.
        if (!button) {
            menu->addSeparator();
            continue;
        }
        QAction *a = menu->addAction(text, button, &QPushButton::click);
        // The item follows its button, as the buttons follow the list.
        QObject::connect(menu, &QMenu::aboutToShow, a, [a, b = button] { a->setEnabled(b->isEnabled()); });
    }
    // With CustomContextMenu the grid emits customContextMenuRequested in viewport coordinates,
    // which is why the point is mapped through viewport() to place the menu.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested, menu,
                     [grid, menu](const QPoint &p) { menu->popup(grid->viewport()->mapToGlobal(p)); });
    return menu;
}

Tz_kvalifikacia::Tz_kvalifikacia(const Db &db, qint64 memberNumber, QWidget *parent)
    : ListWindow(QString::fromLatin1(kTrackedDataWindow), db, parent), member_(memberNumber)
{
    setWindowTitle(QStringLiteral("Prehľad sledovaných údajov"));
    setFollowsMainWindow(false);
    setExportNames(QString::fromLatin1(kTrackedDataXmlName), QString());
    addButton()->setToolTip(QStringLiteral("Pridá nový záznam o sledovanom údaji pilota."));
    editButton()->setToolTip(QStringLiteral("Upraví záznam o sledovanom údaji."));
    deleteButton()->setToolTip(QStringLiteral("Zmaže záznam o sledovanom údaji."));
    predefinedButton()->setToolTip(QStringLiteral("Zoradí zoznam podľa dátumu."));
    predefinedButton()->show();
    report_ = new QPushButton(QStringLiteral("Tlačiť .html"), sidePanel());
    report_->setObjectName(QStringLiteral("tlacit_html"));
    report_->setToolTip(QStringLiteral("Exportuje zoznam do súboru formátu HTML."));
    // The report button goes right after the delete button, wherever that sits in the side layout.
    sideLayout()->insertWidget(sideLayout()->indexOf(deleteButton()) + 1, report_);
    enableWithRecords(report_);
    // guarded wraps the report with its caption.
    connect(report_, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("Tlačiť .html"), [this] { printReport(); }); });
    popup_ = button_popup_menu(grid(), {{QStringLiteral("Pridať"), addButton()},
                                        {QStringLiteral("Upraviť"), editButton()},
                                        {QStringLiteral("Zmazať"), deleteButton()},
                                        {QStringLiteral("Tlačiť .html"), report_},
                                        {QStringLiteral("Zavrieť"), closeButton()}});

    // Only the query, key, order and column kinds are set here; nothing is read until reopen.
    const ListQuery q = tracked_data_list(memberNumber);
    setColumnKinds(q.kinds);
    model()->setKeyField(kKey);
    setBaseQuery(q.baseSql, q.baseParams);
    setPredefinedOrder(q.order);
    addNavigator();
}

qint64 Tz_kvalifikacia::currentKey() const { return int_of(currentValue(kKey)); }

void Tz_kvalifikacia::addRecord()
{
    Td_kvalifikacia dialog(db(), this);
    dialog.presetMember(member_);
    if (run_modal(dialog) != QDialog::Accepted) return;
    reopenAt(kKey, add_tracked_item(db(), dialog.input()));
}

void Tz_kvalifikacia::editRecord()
{
    const qint64 key = currentKey();
    // A key of 0 or below means there is no row to edit, so no dialog opens.
    if (key <= 0) return;
    Td_kvalifikacia dialog(db(), this);
    dialog.presetMember(member_);
    // The dialog gets the current row's type id as a decimal string and its date as the grid
    // displays it.
    dialog.presetItem(QString::number(int_of(currentValue(QStringLiteral("id_typ_kvalifikacie")))),
                      ListModel::displayText(currentValue(QStringLiteral("datum")), ColumnKind::Date));
    if (run_modal(dialog) != QDialog::Accepted) return;
    change_tracked_item(db(), key, dialog.input());
    // The list reopens on the same key, so the changed row stays current.
    reopenAt(kKey, key);
}

void Tz_kvalifikacia::deleteRecord()
{
    const qint64 key = currentKey();
    if (key <= 0) return;
    // The record is deleted only on an explicit Yes.
    if (show_message_box(QString::fromUtf8(kTrackedDataDeleteQuestion), QString::fromUtf8(kTrackedDataDeleteCaption), kQuestion) != kYes)
        return;
    delete_tracked_item(db(), key);
    if (!reopen()) return;
    aktivuj_grid();
    // After a deletion, the cursor goes to the first row when any row is left.
    if (model()->rowCount() > 0) grid()->selectRow(0);
}

void Tz_kvalifikacia::printReport()
{
    grid()->setFocus();
    if (recordCount() == 0) return;
    // The button stays disabled while the report is written.
    report_->setEnabled(false);
    HtmlReport report(tracked_data_report_name(member_));
    // When start fails, nothing is added or finished.
    if (report.start(windowTitle())) {
        add_grid_to_report(report, grid());
        report.finish(settings().auto_spustanie_tlace);
    }
    report_->setEnabled(true);
}

void show_tracked_data(const Db &db, qint64 memberNumber, const QString &spojenePole, QWidget *parent)
{
    Tz_kvalifikacia window(db, memberNumber, parent);
    // Replaces the constructor's fixed title with one built from spojenePole; unlike the other two
    // openers, no right is checked here.
    window.setWindowTitle(tracked_data_caption(spojenePole));
    if (!window.reopen()) return;
    run_modal(window);
}

}  // namespace velmora
