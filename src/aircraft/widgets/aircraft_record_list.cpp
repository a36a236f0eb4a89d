#include "aircraft/widgets/aircraft_record_list.h"

#include <QEvent>
#include <QVBoxLayout>

#include "aircraft/technical_records.h"
#include "core/base/interaction.h"
#include "core/base/value_texts.h"
#include "core/kit/calendar.h"
#include "core/kit/ciselniky.h"
#include "core/kit/speed_button.h"

namespace velmora {

// The list window is configured once from a Setup: query, column kinds, order, XML export name and
// whether "Upraviť" is shown. It adds a "Tlačiť .html" button after "Zmazať" and a grid popup menu
// that repeats the side buttons. The dialog base refills its pick lists on each window activation
// and after a code list has been edited. Its calendar button fills one date field, and leaving
// that field with text that is not a date is refused with a message.
AircraftRecordList::AircraftRecordList(const Db &db, qint64 aircraftNumber, const Setup &setup, QWidget *parent)
    : ListWindow(setup.objectName, db, parent), aircraftNumber_(aircraftNumber), reportName_(setup.reportName)
{
    setWindowTitle(setup.caption);
    setBaseQuery(setup.list.baseSql, setup.list.baseParams);
    setColumnKinds(setup.list.kinds);
    setPredefinedOrder(setup.list.order);
    // The same order is set as the predefined one and as the current one.
    setOrder(setup.list.order);
    setColumnsFitContents(true);
    // These lists have no CSV file, and a title click sorts ascending only.
    setExportNames(setup.xmlName, QString());
    descendingBox()->hide();
    // "Upraviť" stays hidden unless setup.changes is set.
    editButton()->setVisible(setup.changes);

    addButton()->setToolTip(QStringLiteral("Pridá nový záznam o sledovanom údaji pilota."));
    editButton()->setToolTip(QStringLiteral("Upraví záznam o sledovanom údaji."));
    deleteButton()->setToolTip(QStringLiteral("Zmaže záznam o sledovanom údaji."));
    Button4 = new QPushButton(QStringLiteral("Tlačiť .html"), sidePanel());
    Button4->setObjectName(QStringLiteral("Button4"));
    Button4->setToolTip(QStringLiteral("Exportuje zoznam do súboru formátu HTML."));
    // Placed directly after the delete button in the side panel.
    sideLayout()->insertWidget(sideLayout()->indexOf(deleteButton()) + 1, Button4);
    enableWithRecords(Button4);
    connect(Button4, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("Tlačiť .html"), [this] { printReport(); }); });

    QList<std::pair<QString, QPushButton *>> items{{QStringLiteral("Pridať"), addButton()}};
    if (setup.changes) items.append({QStringLiteral("Upraviť"), editButton()});
    // The menu's item order follows the side panel: Pridať, then Upraviť when offered, Zmazať,
    // Tlačiť .html and Zavrieť.
    items.append({{QStringLiteral("Zmazať"), deleteButton()},
                  {QStringLiteral("Tlačiť .html"), Button4},
                  {QStringLiteral("Zavrieť"), closeButton()}});
    PopupMenu1 = grid_popup_menu(grid(), items);
    addNavigator();
}

QString AircraftRecordList::printReport()
{
    // An empty list gives "" and no report is written.
    if (recordCount() == 0) return {};
    // The button is disabled while print_grid_report runs, so a second click cannot start another
    // report meanwhile.
    Button4->setEnabled(false);
    const QString path = print_grid_report(reportName_, windowTitle(), grid());
    Button4->setEnabled(true);
    grid()->setFocus();
    return path;
}

bool AircraftRecordList::confirmDelete()
{
    grid()->setFocus();
    return show_message_box(QString::fromUtf8(kDeleteRecordQuestion), QString::fromUtf8(kDeleteRecordCaption), kQuestion) == kYes;
}

AircraftRecordDialog::AircraftRecordDialog(const Db &db, qint64 aircraftNumber, QWidget *parent)
    : EntryDialog(parent), db_(db), aircraftNumber_(aircraftNumber)
{}

QToolButton *AircraftRecordDialog::codeListButton(int page)
{
    QToolButton *b = code_list_button(this, QStringLiteral("…"));
    connect(b, &QToolButton::clicked, this, [this, page] {
        guarded(QStringLiteral("číselníky"), [this, page] {
            edit_code_list(db_, page, this);
            refillPickLists();
        });
    });
    return b;
}

QToolButton *AircraftRecordDialog::calendarButton(QLineEdit *dateField)
{
    // Only the last field passed here is remembered. checkField compares against it, so before any
    // call no field is checked.
    dateField_ = dateField;
    QToolButton *b = speed_button(this, QStringLiteral("..."), QStringLiteral("Zobrazí kalendár."));
    connect(b, &QToolButton::clicked, this, [this] {
        guarded(QStringLiteral("kalendár"), [this] {
            const QString d = pick_date(this);
            // An empty result means the calendar was closed without a choice, so the field keeps
            // its text.
            if (d.isEmpty()) return;
            dateField_->setText(d);
            dateField_->setFocus();
        });
    });
    return b;
}

bool AircraftRecordDialog::event(QEvent *e)
{
    // The pick lists are refilled on each activation, for example after returning from a window
    // where a code list changed. The event is still passed on to EntryDialog.
    if (e->type() == QEvent::WindowActivate) guarded(QStringLiteral("FormActivate"), [this] { refillPickLists(); });
    return EntryDialog::event(e);
}

bool AircraftRecordDialog::checkField(QWidget *field)
{
    // A mistyped date would otherwise be stored as no date at all.
    if (field != dateField_ || is_valid_date_text(dateField_->text().trimmed())) return true;
    // Returns false after the message, which tells EntryDialog that the field's check failed.
    message(QString::fromUtf8(kNotDateText));
    return false;
}

}  // namespace velmora
