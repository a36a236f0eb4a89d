/*
 * Builds the inspection dialog and the inspection list of one aircraft. The dialog offers two
 * kinds, engine hours or date, and a 1 ms timer keeps calling Timer1Timer, which opens only the
 * field of the checked kind and enables "Potvrdiť" once the type id and that field hold a usable
 * value. The list's add, edit and delete run the dialog or a confirmation, write through
 * add_inspection, change_inspection or delete_inspection with the dialog's input(), then reload
 * the grid, on the written key when reopenAt finds it, and make a row current.
 */
#include "aircraft/widgets/z_prehliadky.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <tuple>

#include "aircraft/widgets/aircraft_widgets_common.h"
#include "core/base/interaction.h"
#include "core/base/value_texts.h"
#include "core/db/lookups.h"
#include "core/db/pick_list.h"
#include "core/kit/id_pick_pair.h"

namespace velmora {

namespace {
constexpr int kInspectionTypePage = 15;
// The model's key field, read by currentValue and reopenAt to find a row by its inspection id.
const QString kKey = QStringLiteral("id_dalmady");
}  // namespace

// --- the dialog ----------------------------------------------------------------

Td_prehliadka::Td_prehliadka(const Db &db, qint64 aircraftNumber, QWidget *parent) : AircraftRecordDialog(db, aircraftNumber, parent)
{
    setObjectName(QString::fromLatin1(kInspectionDialog));
    setWindowTitle(QString::fromUtf8(kInspectionDialogCaption));

    auto *kindBox = new QGroupBox(QStringLiteral("Zvoľte typ prehliadky"), this);
    kindBox->setObjectName(QStringLiteral("RadioGroup1"));
    auto *kindLayout = new QHBoxLayout(kindBox);
    RadioGroup1 = new QButtonGroup(this);
    const QStringList kinds{QStringLiteral("motohodiny"), QStringLiteral("dátum")};
    // Button ids are the list indexes; kind(), chooseKind and presetChange cast between these ids
    // and InspectionKind, so the order here must match that enum's int values.
    for (int id = 0; id < kinds.size(); ++id) {
        auto *b = new QRadioButton(kinds[id], kindBox);
        RadioGroup1->addButton(b, id);
        kindLayout->addWidget(b);
    }
    RadioGroup1->button(int(InspectionKind::EngineHours))->setChecked(true);

    Edit2 = new QLineEdit(this);
    allow_only(Edit2, QStringLiteral("[0-9]*"), 5);
    Edit2->setMaximumWidth(60);
    ComboBox1 = new QComboBox(this);
    inspectionTypesButton = codeListButton(kInspectionTypePage);
    Edit6 = new QLineEdit(this);
    allow_only(Edit6, QStringLiteral("[0-9]*"), 5);
    Edit1 = new QLineEdit(this);
    dateButton = calendarButton(Edit1);
    std::tie(Button2, Button3) = makeConfirmButtons();

    auto *form = new QGridLayout;
    form->addWidget(kindBox, 0, 0, 1, 4);
    form->addWidget(new QLabel(QStringLiteral("typ prehliadky"), this), 1, 0);
    form->addWidget(Edit2, 1, 1);
    form->addWidget(ComboBox1, 1, 2);
    form->addWidget(inspectionTypesButton, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("hodiny"), this), 2, 0);
    form->addWidget(Edit6, 2, 1, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("dátum "), this), 3, 0);
    form->addWidget(Edit1, 3, 1, 1, 2);
    form->addWidget(dateButton, 3, 3);
    layOutWithButtons(form);

    for (QAbstractButton *kind : RadioGroup1->buttons()) addField(kind);
    addField(Edit2, EntryKeys::Digits);
    addField(ComboBox1, EntryKeys::None);
    addField(Edit6, EntryKeys::Digits);
    addField(Edit1);
    refillPickLists();
    new IdPickPair(Edit2, ComboBox1, code_table_lookup(db, CodeTable::InspectionType));

    // idClicked comes from clicks, not from setChecked, so presetChange checking a button does not
    // run chooseKind and empty the fields it has just set.
    connect(RadioGroup1, &QButtonGroup::idClicked, this,
            [this](int id) { guarded(QStringLiteral("RadioGroup1Click"), [this, id] { chooseKind(InspectionKind(id)); }); });
    Timer1 = new QTimer(this);
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, [this] { guarded(QStringLiteral("Timer1Timer"), [this] { Timer1Timer(); }); });
    // Called once directly as well, so the fields and "Potvrdiť" are right before the first tick.
    Timer1->start();
    Timer1Timer();
}

InspectionKind Td_prehliadka::kind() const
{
    // Any other id, including -1 when nothing is checked, reads as engine hours.
    return RadioGroup1->checkedId() == int(InspectionKind::Date) ? InspectionKind::Date : InspectionKind::EngineHours;
}

void Td_prehliadka::chooseKind(InspectionKind k)
{
    RadioGroup1->button(int(k))->setChecked(true);
    Edit2->clear();
    Edit1->clear();
    Edit6->clear();
    // The type is cleared in both the id edit and its pick list, so no value of the previous kind
    // is carried over.
    ComboBox1->setCurrentIndex(-1);
    // Run at once so "Potvrdiť" is disabled without waiting for the timer.
    Timer1Timer();
}

void Td_prehliadka::presetChange(const InspectionInput &stored)
{
    RadioGroup1->button(int(stored.kind))->setChecked(true);
    Edit6->setText(stored.hours);
    Edit1->setText(stored.date);
    Edit2->setText(stored.typeId);
    Timer1Timer();
}

InspectionInput Td_prehliadka::input() const
{
    return InspectionInput{aircraftNumber(), kind(), Edit2->text(), Edit6->text(), Edit1->text()};
}

void Td_prehliadka::Timer1Timer()
{
    const bool byDate = kind() == InspectionKind::Date;
    Edit6->setEnabled(!byDate);
    Edit1->setEnabled(byDate);
    dateButton->setEnabled(byDate);
    // An interval of 0 hours would be a date inspection without a date.
    const bool field =
        byDate ? !Edit1->text().trimmed().isEmpty() && is_valid_date_text(Edit1->text().trimmed()) : Edit6->text().toLongLong() >= 1;
    Button2->setEnabled(!Edit2->text().isEmpty() && field);
}

void Td_prehliadka::refillPickLists() { fill_sorted_pick_list(ComboBox1, pick_list_texts(db(), pick_kinds::kInspectionTypes, false)); }

// Whether the dialog may close is decided by check_inspection on the same input() that the list
// will write.
QString Td_prehliadka::closingRefusal() const { return check_inspection(db(), input()); }

// --- the list ------------------------------------------------------------------

Tz_prehliadky::Tz_prehliadky(const Db &db, qint64 aircraftNumber, QWidget *parent)
    : AircraftRecordList(db, aircraftNumber,
                         {QString::fromLatin1(kInspectionsWindow), QString::fromUtf8(kInspectionsCaption), inspections_list(aircraftNumber),
                          QString::fromLatin1(kInspectionsExport), inspections_report_name(aircraftNumber), true},
                         parent)
{
    model()->setKeyField(kKey);
}

void Tz_prehliadky::addRecord()
{
    Td_prehliadka d(db(), aircraftNumber(), this);
    // A cancelled dialog leaves key 0, which, like a key reopenAt cannot find, ends in a plain
    // reopen.
    const qint64 key = run_modal(d) == QDialog::Accepted ? add_inspection(db(), d.input()) : 0;
    if (key == 0 || !reopenAt(kKey, key)) reopen();
    // Every path ends with a current row, so the next edit or delete has a key to read.
    ensure_current_row(grid());
    aktivuj_grid();
}

void Tz_prehliadky::editRecord()
{
    const QVariant key = currentValue(kKey);
    if (!key.isValid()) return;
    // The record is read afresh by its key rather than from the grid, so a record deleted
    // meanwhile is caught here.
    const std::optional<InspectionInput> stored = read_inspection(db(), key.toLongLong());
    if (!stored) {
        // Told as the write that finds it gone tells it.
        show_message_box(QString::fromUtf8(kInspectionGone), QString::fromUtf8(kInspectionDialogCaption), kInformation);
        reopen();
    } else {
        // The dialog takes the stored record's aircraft number, not the list's.
        Td_prehliadka d(db(), stored->aircraftNumber, this);
        d.presetChange(*stored);
        if (run_modal(d) == QDialog::Accepted) change_inspection(db(), key.toLongLong(), d.input());
        // The grid is reloaded after a cancel too, so it shows what the database now holds.
        if (!reopenAt(kKey, key)) reopen();
    }
    ensure_current_row(grid());
    aktivuj_grid();
}

void Tz_prehliadky::deleteRecord()
{
    const QVariant key = currentValue(kKey);
    // Without a current key, or when the deletion is declined, nothing is written and the grid is
    // left as it is.
    if (!key.isValid() || !confirmDelete()) return;
    delete_inspection(db(), key.toLongLong());
    // A plain reopen, since the deleted key can no longer be found.
    reopen();
    ensure_current_row(grid());
    aktivuj_grid();
}

void open_inspections(const Db &db, qint64 aircraftNumber, QWidget *parent) { open_record_list<Tz_prehliadky>(db, aircraftNumber, parent); }

}  // namespace velmora
