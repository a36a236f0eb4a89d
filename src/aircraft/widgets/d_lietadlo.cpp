/*
 * Builds and checks the dialog in which an aircraft is entered or changed. Two IdPickPairs tie the
 * type and ownership numbers to their pick lists, a button group holds the aircraft kind, and the
 * hidden label novy_zaznam holds "-1" for a new aircraft or the stored number for a changed one.
 * isNew and Edit1Exit both read that label. presetNew or presetChange fills the form; checkField
 * runs the duplicate checks as the number or registration field is left and sets the unpowered box
 * when focus leaves the kind group. closingChecks repeats the 500 ms timer's rule and both
 * duplicate checks, then asks before an inactive aircraft is written.
 */
#include "aircraft/widgets/d_lietadlo.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>
#include <tuple>

#include "aircraft/widgets/aircraft_widgets_common.h"
#include "core/base/interaction.h"
#include "core/db/lookups.h"
#include "core/db/pick_list.h"
#include "core/kit/ciselniky.h"
#include "core/kit/id_pick_pair.h"
#include "core/kit/speed_button.h"

namespace velmora {

namespace {

// Pages of the code-list editor.
constexpr int kAircraftTypePage = 6;
constexpr int kOwnershipTypePage = 9;

}  // namespace

Td_lietadlo::Td_lietadlo(const Db &db, QWidget *parent) : EntryDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("d_lietadlo"));
    setWindowTitle(QStringLiteral("Lietadlo"));

    Edit14 = new QLineEdit(this);
    allow_only(Edit14, QStringLiteral("[0-9]*"), 0);
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    allow_only(Edit2, QStringLiteral("[0-9]*"), 5);
    ComboBox1 = new QComboBox(this);
    SpeedButton1 = code_list_button(this, QStringLiteral("…"));
    Edit15 = new QLineEdit(this);
    allow_only(Edit15, QStringLiteral("[0-9]*"), 5);
    ComboBox2 = new QComboBox(this);
    SpeedButton2 = code_list_button(this, QStringLiteral("…"));
    Edit2->setMaximumWidth(60);
    Edit15->setMaximumWidth(60);

    RadioGroup1 = new QGroupBox(QStringLiteral("druh lietadla "), this);
    kinds = new QButtonGroup(this);
    auto *kindGrid = new QGridLayout(RadioGroup1);
    // One radio per label, its group id equal to its index, so checkedId() and presetChange's
    // button(a.kind) treat that index as the kind.
    const QStringList &labels = aircraft_kind_labels();
    for (int k = 0; k < labels.size(); ++k) {
        auto *r = new QRadioButton(labels[k], RadioGroup1);
        kinds->addButton(r, k);
        // Indices 0 to 5 fill the first column and 6 onward the second; index 7, for example, goes
        // to row 1 of column 1.
        kindGrid->addWidget(r, k % 6, k / 6);  // two columns
    }

    Edit3 = new QLineEdit(this);
    allow_only(Edit3, QStringLiteral("[0-9:]*"), 10);
    Edit3->setToolTip(QStringLiteral("zadajte v tvare h:MM"));
    CheckBox1 = new QCheckBox(QStringLiteral("vlečné lietadlo"), this);
    CheckBox2 = new QCheckBox(QStringLiteral("bezmotorové lietadlo"), this);
    CheckBox3 = new QCheckBox(QStringLiteral("akrobatické lietadlo"), this);
    CheckBox4 = new QCheckBox(QStringLiteral("lietadlo vybavené pre lety IFR"), this);
    CheckBox5 = new QCheckBox(QStringLiteral("aktívne lietadlo"), this);
    std::tie(Button2, Button3) = makeConfirmButtons();
    // Starts at the "-1" that isNew tests for; presetChange replaces it with the stored number.
    novy_zaznam = new QLabel(QStringLiteral("-1"), this);
    novy_zaznam->setObjectName(QStringLiteral("novy_zaznam"));
    novy_zaznam->hide();

    auto *form = new QGridLayout;
    int row = 0;
    // Places a caption and up to three widgets in the current row, then advances it; row is
    // captured by reference, so the direct addWidget calls below share the same count.
    auto addRow = [&](const QString &label, QWidget *a, QWidget *b = nullptr, QWidget *c = nullptr) {
        form->addWidget(new QLabel(label, this), row, 0);
        form->addWidget(a, row, 1);
        if (b) form->addWidget(b, row, 2);
        if (c) form->addWidget(c, row, 3);
        ++row;
    };
    addRow(QStringLiteral("index lietadla "), Edit14);
    addRow(QStringLiteral("imatrikulácia "), Edit1);
    addRow(QStringLiteral("typ "), Edit2, ComboBox1, SpeedButton1);
    addRow(QStringLiteral("typ vlastníctva "), Edit15, ComboBox2, SpeedButton2);
    form->addWidget(RadioGroup1, row++, 0, 1, 4);
    addRow(QStringLiteral("motohodiny/nálet hodín"), Edit3);
    for (QCheckBox *c : {CheckBox1, CheckBox2, CheckBox3, CheckBox4}) form->addWidget(c, row++, 0, 1, 4);
    auto *activeRow = new QHBoxLayout;
    activeRow->addWidget(CheckBox5);
    auto *activeNote = new QVBoxLayout;
    activeNote->addWidget(new QLabel(QStringLiteral("= lietadlo bude zaraďované"), this));
    activeNote->addWidget(new QLabel(QStringLiteral("do ponuky letu"), this));
    activeRow->addLayout(activeNote);
    activeRow->addStretch();
    form->addLayout(activeRow, row++, 0, 1, 4);
    layOutWithButtons(form);

    // Each field gets its object name and is registered with addField, followed by every kind
    // radio.
    const std::pair<QWidget *, const char *> named[] = {{Edit14, "Edit14"},       {Edit1, "Edit1"},         {Edit2, "Edit2"},
                                                        {ComboBox1, "ComboBox1"}, {Edit15, "Edit15"},       {ComboBox2, "ComboBox2"},
                                                        {Edit3, "Edit3"},         {CheckBox1, "CheckBox1"}, {CheckBox2, "CheckBox2"},
                                                        {CheckBox3, "CheckBox3"}, {CheckBox4, "CheckBox4"}, {CheckBox5, "CheckBox5"}};
    for (const auto &[w, name] : named) {
        w->setObjectName(QString::fromLatin1(name));
        addField(w);
    }
    for (QAbstractButton *r : kinds->buttons()) addField(r);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));

    refillPickLists();
    new IdPickPair(Edit2, ComboBox1, code_table_lookup(db_, CodeTable::AircraftType));
    new IdPickPair(Edit15, ComboBox2, code_table_lookup(db_, CodeTable::OwnershipType));

    // setText does not emit textEdited, so rewriting the text here does not call this handler
    // again; the cursor is saved because setText moves it to the end.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString upper = text.toUpper();
        if (upper == text) return;
        const int pos = Edit1->cursorPosition();
        Edit1->setText(upper);
        Edit1->setCursorPosition(pos);
    });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { editCodeList(kAircraftTypePage); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { editCodeList(kOwnershipTypePage); });

    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &Td_lietadlo::Timer1Timer);
    Timer1->start();
    Timer1Timer();
}

void Td_lietadlo::presetNew(qint64 highestNumber)
{
    // A new aircraft starts with zero engine hours and the "-1" marker.
    Edit3->setText(QStringLiteral("0:00"));
    novy_zaznam->setText(QStringLiteral("-1"));
    // Kept so input() can tell whether the proposal was left as it is: with highestNumber 41 the
    // field shows "42", and changing it to "50" makes numberProposed false.
    proposed_ = QString::number(highestNumber + 1);
    Edit14->setText(proposed_);
    Edit14->setEnabled(true);
    Timer1Timer();
}

void Td_lietadlo::presetChange(const AircraftInput &a)
{
    Edit14->setText(QString::number(a.number));
    // A stored aircraft keeps its number, and Edit14Exit skips the duplicate check for it.
    Edit14->setEnabled(false);
    Edit1->setText(a.registration);
    Edit2->setText(QString::number(a.typeId));
    Edit15->setText(QString::number(a.ownershipId));
    // A kind id with no matching button leaves the radios as they are.
    if (QAbstractButton *b = kinds->button(a.kind)) b->setChecked(true);
    Edit3->setText(a.engineHours);
    CheckBox1->setChecked(a.towPlane);
    CheckBox2->setChecked(a.unpowered);
    CheckBox3->setChecked(a.aerobatic);
    CheckBox4->setChecked(a.ifr);
    CheckBox5->setChecked(a.active);
    // The aircraft's own number makes isNew false and goes to the registration count in Edit1Exit.
    novy_zaznam->setText(QString::number(a.number));
    proposed_.clear();
    Timer1Timer();
}

AircraftInput Td_lietadlo::input() const
{
    AircraftInput in;
    in.number = Edit14->text().toLongLong();
    // True only for a new aircraft whose number still equals the text presetNew proposed.
    in.numberProposed = isNew() && Edit14->text() == proposed_;
    // Uppercased again because text put in by setText never passes through the textEdited handler.
    in.registration = Edit1->text().toUpper();
    in.typeId = Edit2->text().toLongLong();
    in.typeText = ComboBox1->currentText();
    in.ownershipId = Edit15->text().toLongLong();
    // -1 when no kind radio is checked.
    in.kind = kinds->checkedId();
    in.engineHours = Edit3->text();
    in.towPlane = CheckBox1->isChecked();
    in.unpowered = CheckBox2->isChecked();
    in.aerobatic = CheckBox3->isChecked();
    in.ifr = CheckBox4->isChecked();
    in.active = CheckBox5->isChecked();
    return in;
}

bool Td_lietadlo::Edit14Exit()
{
    // The number of an aircraft being changed is fixed and needs no check.
    if (Edit14->text().isEmpty() || !isNew()) return true;
    // Any stored aircraft with this number counts as a duplicate; an empty field passed above and
    // is held back by the timer's rule instead.
    if (count_aircraft_with_number(db_, Edit14->text().toLongLong()) == 0) return true;
    show_message_box(QString::fromUtf8(kDuplicateAircraftNumber), windowTitle(), kInformation);
    Edit14->setFocus();
    return false;
}

bool Td_lietadlo::Edit1Exit()
{
    if (Edit1->text().isEmpty()) return true;
    // The count gets 0 for a new aircraft and the aircraft's own number for a changed one.
    const qint64 own = isNew() ? 0 : novy_zaznam->text().toLongLong();
    if (count_aircraft_with_registration(db_, Edit1->text(), own) == 0) return true;
    show_message_box(QString::fromUtf8(kDuplicateRegistration), windowTitle(), kInformation);
    Edit1->setFocus();
    return false;
}

void Td_lietadlo::RadioGroup1Exit()
{
    // With no kind checked (-1) the box keeps whatever the user set.
    if (kinds->checkedId() >= 0) CheckBox2->setChecked(is_unpowered_kind(kinds->checkedId()));
}

void Td_lietadlo::Timer1Timer()
{
    // Required: registration, type, number and ownership filled, a kind chosen and engine hours
    // that is_valid_engine_hours accepts; the checkboxes are optional. Both the 500 ms timer and
    // closingChecks apply this rule.
    Button2->setEnabled(!Edit1->text().isEmpty() && !Edit2->text().isEmpty() && !Edit14->text().isEmpty() && !Edit15->text().isEmpty() &&
                        kinds->checkedId() >= 0 && is_valid_engine_hours(Edit3->text()));
}

void Td_lietadlo::refillPickLists()
{
    fill_sorted_pick_list(ComboBox1, pick_list_texts(db_, pick_kinds::kAircraftTypes, false));
    fill_sorted_pick_list(ComboBox2, pick_list_texts(db_, pick_kinds::kOwnershipTypes, false));
}

bool Td_lietadlo::checkField(QWidget *field)
{
    if (field == Edit14) return Edit14Exit();
    if (field == Edit1) return Edit1Exit();
    // Moving between the kinds does not leave the group; the focus has its
    // new place by now.
    if (RadioGroup1->isAncestorOf(field) && !RadioGroup1->isAncestorOf(QApplication::focusWidget())) RadioGroup1Exit();
    return true;
}

bool Td_lietadlo::closingChecks()
{
    // Refreshed first, since the timer may not have run since the last keystroke.
    Timer1Timer();
    if (!Button2->isEnabled()) return false;
    // Both duplicate checks run again, because a field may never have been left or another record
    // may have been written since.
    if (!Edit14Exit() || !Edit1Exit()) return false;
    // An unticked active box needs a Yes; any other answer puts the focus on the box and keeps the
    // dialog open.
    if (!CheckBox5->isChecked() &&
        !question(QStringLiteral("Chystáte sa zapísať lietadlo ako neaktívne.\rPrajete si pokračovať a zapísať neaktívne lietadlo?"),
                  QStringLiteral("Neaktívne lietadlo"))) {
        CheckBox5->setFocus();
        return false;
    }
    return true;
}

void Td_lietadlo::editCodeList(int page)
{
    guarded(QStringLiteral("číselníky"), [&] {
        // Refilled after the editor so labels added there are offered at once.
        edit_code_list(db_, page, this);
        refillPickLists();
    });
}

bool Td_lietadlo::event(QEvent *e)
{
    // Code labels added on another window show here when the user comes back.
    if (e->type() == QEvent::WindowActivate) guarded(QStringLiteral("FormActivate"), [this] { refillPickLists(); });
    return EntryDialog::event(e);
}

}  // namespace velmora
