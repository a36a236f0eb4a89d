#pragma once
// The base of the lists of one aircraft's records (technical numbers and
// dates, periodic inspections): the aircraft's rows, "Tlačiť .html" with the
// aircraft's report name, the XML export without a CSV file and the popup
// menu repeating the buttons; and the base of their entry dialogs.
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "aircraft/aircraft_records.h"
#include "aircraft/widgets/aircraft_widgets_common.h"
#include "core/kit/entry_dialog.h"
#include "core/kit/list_window.h"
#include "core/kit/modal.h"

namespace velmora {

class AircraftRecordList : public ListWindow {
    Q_OBJECT
public:
    qint64 aircraftNumber() const { return aircraftNumber_; }
    // "Tlačiť .html": its path or "".
    QString printReport();

    QPushButton *Button4;  // "Tlačiť .html"
    QMenu *PopupMenu1;

protected:
    struct Setup {
        QString objectName, caption;
        ListQuery list;
        QString xmlName, reportName;
        bool changes = false;  // "Upraviť" offered
    };
    AircraftRecordList(const Db &db, qint64 aircraftNumber, const Setup &setup, QWidget *parent);
    // The delete question of both lists; true when answered Yes.
    bool confirmDelete();

private:
    qint64 aircraftNumber_;
    QString reportName_;
};

// A dialog of one record of the aircraft: its pick lists refilled on every
// activation, keeping what they show (a code list may have been changed
// meanwhile), and its date field checked when left.
class AircraftRecordDialog : public EntryDialog {
    Q_OBJECT
public:
    virtual void refillPickLists() = 0;

protected:
    AircraftRecordDialog(const Db &db, qint64 aircraftNumber, QWidget *parent);
    const Db &db() const { return db_; }
    qint64 aircraftNumber() const { return aircraftNumber_; }
    // "…" editing the code list of the page, then refilling the pick lists.
    QToolButton *codeListButton(int page);
    // "..." choosing the date field's date from the calendar; leaving the
    // field with a text that is no date tells so.
    QToolButton *calendarButton(QLineEdit *dateField);

    bool event(QEvent *e) override;
    bool checkField(QWidget *field) override;

private:
    Db db_;
    qint64 aircraftNumber_;
    QLineEdit *dateField_ = nullptr;
};

// Opens a list of the aircraft's records modally; refused without the
// aircraft right.
template <class List>
void open_record_list(const Db &db, qint64 aircraftNumber, QWidget *parent)
{
    if (!aircraft_right_granted()) return;
    List w(db, aircraftNumber, parent);
    if (!w.reopen()) return;
    ensure_current_row(w.grid());
    run_modal(w);
}

}  // namespace velmora
