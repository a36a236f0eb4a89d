/*
 * Builds the dialog and the list for an aircraft's technical numbers and dates. The dialog pairs
 * two id edits with pick lists, the number type and the date type, each joined to its code table,
 * and a 100 ms timer calls Timer1Timer to enable "Potvrdiť". The list adds and deletes; after
 * either, reopenOnFirstRow reloads the grid and chooses the current row afresh. Closing the dialog
 * is refused by whatever check_technical_record returns for its input().
 */
#include "aircraft/widgets/z_sposobilost.h"

#include <QGridLayout>
#include <QLabel>
#include <tuple>

#include "core/base/value_texts.h"
#include "core/db/lookups.h"
#include "core/db/pick_list.h"
#include "core/kit/id_pick_pair.h"

namespace velmora {

namespace {
constexpr int kNumberTypePage = 13;
constexpr int kDateTypePage = 14;
// The model's key field, read by currentValue to find the record to delete.
const QString kKey = QStringLiteral("id_sposobilost");
}  // namespace

// --- the dialog ----------------------------------------------------------------

Td_sposobilost::Td_sposobilost(const Db &db, qint64 aircraftNumber, QWidget *parent) : AircraftRecordDialog(db, aircraftNumber, parent)
{
    setObjectName(QString::fromLatin1(kTechnicalRecordDialog));
    setWindowTitle(QString::fromUtf8(kTechnicalRecordDialogCaption));

    // Edit1 and Edit3 are built the same way: a narrow edit that accepts only digits.
    const auto idEdit = [this] {
        auto *e = new QLineEdit(this);
        allow_only(e, QStringLiteral("[0-9]*"), 5);
        e->setMaximumWidth(60);
        return e;
    };
    Edit1 = idEdit();
    ComboBox1 = new QComboBox(this);
    numberTypesButton = codeListButton(kNumberTypePage);
    Edit2 = new QLineEdit(this);
    Edit3 = idEdit();
    ComboBox2 = new QComboBox(this);
    dateTypesButton = codeListButton(kDateTypePage);
    Edit4 = new QLineEdit(this);
    Edit4->setMaxLength(10);
    dateButton = calendarButton(Edit4);
    std::tie(Button2, Button3) = makeConfirmButtons();

    auto *form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("typ čísla"), this), 0, 0);
    form->addWidget(Edit1, 0, 1);
    form->addWidget(ComboBox1, 0, 2);
    form->addWidget(numberTypesButton, 0, 3);
    form->addWidget(new QLabel(QStringLiteral("číslo"), this), 1, 0);
    form->addWidget(Edit2, 1, 1, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("typ dátumu"), this), 2, 0);
    form->addWidget(Edit3, 2, 1);
    form->addWidget(ComboBox2, 2, 2);
    form->addWidget(dateTypesButton, 2, 3);
    form->addWidget(new QLabel(QStringLiteral("dátum"), this), 3, 0);
    form->addWidget(Edit4, 3, 1, 1, 2);
    form->addWidget(dateButton, 3, 3);
    layOutWithButtons(form);

    addField(Edit1, EntryKeys::Digits);
    addField(ComboBox1, EntryKeys::None);
    addField(Edit2);
    addField(Edit3, EntryKeys::Digits);
    addField(ComboBox2, EntryKeys::None);
    addField(Edit4);
    refillPickLists();
    // Each id edit is joined to its pick list and to the code table the ids come from.
    new IdPickPair(Edit1, ComboBox1, code_table_lookup(db, CodeTable::NumberType));
    new IdPickPair(Edit3, ComboBox2, code_table_lookup(db, CodeTable::DateType));

    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { guarded(QStringLiteral("Timer1Timer"), [this] { Timer1Timer(); }); });
    Timer1->start();
    // Called once directly so "Potvrdiť" is right before the first tick.
    Timer1Timer();
}

TechnicalRecordInput Td_sposobilost::input() const
{
    return TechnicalRecordInput{aircraftNumber(), Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text()};
}

void Td_sposobilost::Timer1Timer()
{
    // The date type in Edit3 is not part of the check; the date text is trimmed before
    // is_valid_date_text judges it, so surrounding spaces do not disable the button.
    Button2->setEnabled(!Edit1->text().isEmpty() && !Edit2->text().isEmpty() && is_valid_date_text(Edit4->text().trimmed()));
}

void Td_sposobilost::refillPickLists()
{
    fill_sorted_pick_list(ComboBox1, pick_list_texts(db(), pick_kinds::kNumberTypes, false));
    fill_sorted_pick_list(ComboBox2, pick_list_texts(db(), pick_kinds::kDateTypes, false));
}

QString Td_sposobilost::closingRefusal() const { return check_technical_record(db(), input()); }

// --- the list ------------------------------------------------------------------

Tz_Sposobilost::Tz_Sposobilost(const Db &db, qint64 aircraftNumber, QWidget *parent)
    : AircraftRecordList(db, aircraftNumber,
                         {QString::fromLatin1(kTechnicalRecordsWindow), QString::fromUtf8(kTechnicalRecordsCaption),
                          technical_records_list(aircraftNumber), QString::fromLatin1(kTechnicalRecordsExport),
                          technical_records_report_name(aircraftNumber)},
                         parent)
{
    model()->setKeyField(kKey);
}

void Tz_Sposobilost::reopenOnFirstRow()
{
    reopen();
    // Clearing the current index first makes ensure_current_row pick a row anew instead of keeping
    // the old position.
    grid()->setCurrentIndex(QModelIndex());
    ensure_current_row(grid());
    aktivuj_grid();
}

void Tz_Sposobilost::addRecord()
{
    Td_sposobilost d(db(), aircraftNumber(), this);
    // The grid is reloaded whether the dialog was accepted or cancelled.
    if (run_modal(d) == QDialog::Accepted) add_technical_record(db(), d.input());
    reopenOnFirstRow();
}

void Tz_Sposobilost::deleteRecord()
{
    const QVariant key = currentValue(kKey);
    // Without a current key or when the deletion is declined, nothing is written or reloaded.
    if (!key.isValid() || !confirmDelete()) return;
    delete_technical_record(db(), key.toLongLong());
    reopenOnFirstRow();
}

void open_technical_records(const Db &db, qint64 aircraftNumber, QWidget *parent)
{
    open_record_list<Tz_Sposobilost>(db, aircraftNumber, parent);
}

}  // namespace velmora
