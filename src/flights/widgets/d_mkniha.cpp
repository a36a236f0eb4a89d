/*
 * Runs the dialog for one motor flight: a single leg with its price split among up to four payers.
 * The minutes live in the hidden Edit19, and any change to its text updates the shown duration and
 * the price, so the takeoff and landing handlers only have to set the minutes. Timer1Timer keeps
 * the enabled states current and enables Button2 once requiredFilled holds. Leaving the VFR or IFR
 * buttons can run rulesLeft, which may narrow the aircraft list to those with IFR equipment.
 * entry() gathers the values for closingRefusal and for recording.
 */
#include "flights/widgets/d_mkniha.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/base/interaction.h"
#include "core/base/value_texts.h"
#include "core/db/lookups.h"
#include "core/db/pick_list.h"
#include "core/kit/id_pick_pair.h"
#include "core/kit/pick_list.h"
#include "core/settings/settings.h"
#include "flights/logbook_checks.h"

namespace velmora {

Td_mkniha::Td_mkniha(const Db &db, QWidget *parent) : FlightEntryDialog(db, parent)
{
    setObjectName(QStringLiteral("d_mkniha"));
    setWindowTitle(QStringLiteral("Motorová kniha"));

    makeHeadFields(QStringLiteral("sp. letu 2. pilota"));
    Edit5 = makeEdit("Edit5", Keys::Digits);
    ComboBox10 = makeCombo("ComboBox10");
    Edit4 = makeEdit("Edit4", Keys::Digits);
    ComboBox4 = makeCombo("ComboBox4");
    makeTailFields();
    // The form's last rows, before the flags and the payers beside it.
    Edit21 = makeEdit("Edit21", Keys::Digits);
    Edit7 = makeEdit("Edit7", Keys::Digits);
    Edit19 = makeEdit("Edit19", Keys::Digits);
    // Unlike the glider dialog's label, this is a line edit whose textChanged signal drives the
    // price.
    Edit19->hide();
    Label8 = makeLabel("Label8");
    cena = makeLabel("cena");
    CheckBox2 = makeCheck("CheckBox2", QStringLiteral("periodické preskúšanie"));
    CheckBox15 = makeCheck("CheckBox15", QStringLiteral("nočný let"));
    CheckBox18 = makeCheck("CheckBox18", QStringLiteral("došlo k nehode lietadla"));
    RadioGroup1 = new QGroupBox(QStringLiteral("pravidlá"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    VFR = new QRadioButton(QStringLiteral("VFR"), RadioGroup1);
    VFR->setObjectName(QStringLiteral("VFR"));
    IFR = new QRadioButton(QStringLiteral("IFR"), RadioGroup1);
    IFR->setObjectName(QStringLiteral("IFR"));
    VFR->setChecked(true);
    // Registered as fields so that leaving either button reaches fieldLeft, which handles both.
    addField(VFR, Keys::Any);
    addField(IFR, Keys::Any);
    auto *rules = new QHBoxLayout(RadioGroup1);
    rules->addWidget(VFR);
    rules->addWidget(IFR);
    payers = makePayerSlots({"Edit10", "Edit9", "Edit12", "Edit11"}, {"ComboBox6", "ComboBox5", "ComboBox8", "ComboBox7"},
                            {"Edit14", "Edit13", "Edit16", "Edit15"}, {"cena_1_1", "cena_1_2", "cena_1_3", "cena_1_4"},
                            {"CheckBox3", "CheckBox4", "CheckBox5", "CheckBox6"});
    makeConfirmButtons();
    pricesButton = makeSmallButton("pricesButton");

    auto *form = new QGridLayout;
    int r = 0;
    // Takes the caption as a widget so that Label22, made with the shared head fields, can serve
    // as one and be disabled with its row.
    auto row = [&](QWidget *caption, QWidget *a, QWidget *b = nullptr, QWidget *c = nullptr) { addFormRow(form, r, caption, a, b, c); };
    auto caption = [this](const QString &t) { return new QLabel(t, this); };
    row(caption(QStringLiteral("dátum")), Edit1, Button6);
    row(caption(QStringLiteral("lietadlo")), Edit2, ComboBox1);
    row(caption(QStringLiteral("pilot")), Edit6, ComboBox3);
    row(caption(QStringLiteral("druhý pilot/inštruktor")), Edit3, ComboBox2);
    form->addWidget(CheckBox1, r++, 2);
    row(caption(QStringLiteral("typ letu")), Edit37, ComboBox18, codeListButton("typLetuButton", 4));
    row(caption(QStringLiteral("spôs. letu pilota")), Edit38, ComboBox19, codeListButton("druhLetuButton", 8));
    row(Label22, Edit5, ComboBox10);
    row(caption(QStringLiteral("úloha")), Edit4, ComboBox4, codeListButton("ulohaButton", 7));
    row(caption(QStringLiteral("poznámka")), Edit17);
    row(caption(QStringLiteral("čas a miesto vzletu")), edit8, ComboBox22, codeListButton("letiskoButton", 11));
    row(caption(QStringLiteral("čas a miesto pristátia")), edit18, ComboBox23);
    row(caption(QStringLiteral("trvanie letu")), Label8, Edit19);
    row(caption(QStringLiteral("cena")), Edit20, ComboBox9, pricesButton);
    row(caption(QStringLiteral("cena letu")), cena);
    row(caption(QStringLiteral("počet štartov")), Edit21);
    row(caption(QStringLiteral("ID skupiny")), Edit7,
        caption(QStringLiteral("vyplňte, ak ide o skupinový let (číslo identifikuje skupinu)")));

    auto *flags = new QHBoxLayout;
    flags->addWidget(CheckBox2);
    flags->addWidget(CheckBox15);
    flags->addWidget(CheckBox18);
    flags->addWidget(RadioGroup1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);

    // The flags and the payers beside the form, so the dialog fits a low screen.
    auto *right = new QVBoxLayout;
    right->addLayout(flags);
    right->addLayout(payerSlotsLayout(payers));
    right->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addLayout(form);
    columns->addLayout(right);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(columns);
    outer->addLayout(buttons);

    pairSharedFields(AircraftKind::Motor);
    new IdPickPair(Edit5, ComboBox10, code_table_lookup(db, CodeTable::FlightKind));
    for (int i = 0; i < 4; ++i) new IdPickPair(payers.number[i], payers.member[i], member_lookup(db));

    // textChanged fires for programmatic setText too, so the minutes written by followTakeoff and
    // leaveLanding update the duration and the price with no further call.
    connect(Edit19, &QLineEdit::textChanged, this, [this](const QString &m) {
        guarded(QStringLiteral("Edit19Change"), [&] {
            Label8->setText(minutes_to_hhmm(m));
            price();
        });
    });
    // The price, and with it the payers' amounts, follow the chosen price
    // however it was chosen, not only when its list is left.
    connect(ComboBox9, &QComboBox::currentTextChanged, this, [this] { guarded(QStringLiteral("ComboBox9Change"), [&] { price(); }); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] {
        guarded(QStringLiteral("CheckBox1Click"), [&] { checkInstructor(CheckBox1, Edit3, ComboBox2, pick_kinds::kMotorInstructors); });
    });
    connect(pricesButton, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("ceny"), [&] { showPricesAndRefill(Edit2, ComboBox9, Edit20); }); });

    // One-time set-up, kept however often the dialog is reactivated.
    nacitaj_KOMBA();
    payers.setZKonta(settings().platba_z_konta);
    Label8->clear();
    Edit21->setText(QStringLiteral("1"));
    Button6->setVisible(settings().pomocne_tlacidla);
    Timer1Timer();
}

// Unlike the glider dialog, the member list here comes from the pilot list, ComboBox3, and is
// copied to the second person and all four payer lists after it is filled.
void Td_mkniha::nacitaj_KOMBA()
{
    fillKind(ComboBox1, pick_kinds::kMotorAircraft);
    fillKind(ComboBox19, pick_kinds::kFlightKinds);
    fillKind(ComboBox18, pick_kinds::kFlightTypes);
    fillKind(ComboBox3, pick_kinds::kMembers);
    fillKind(ComboBox4, pick_kinds::kTaskTypes);
    fillKind(ComboBox22, pick_kinds::kAirfields);
    copyItems(ComboBox22, {ComboBox23});
    copyItems(ComboBox3, {ComboBox2, payers.member[0], payers.member[1], payers.member[2], payers.member[3]});
    copyItems(ComboBox19, {ComboBox10});
}

// The computed price must be non-empty, so a price pick and minutes are both needed before
// confirming.
bool Td_mkniha::requiredFilled() const
{
    return filled(Edit1) && filled(Edit2) && filled(Edit6) && filled(Edit37) && filled(Edit38) && filled(Edit19) &&
           !cena->text().trimmed().isEmpty() && filled(payers.amount[0]) && !payers.hasAmountWithoutPayer();
}

// Called both from Timer1Timer and on leaving the second person's list, so the row follows the
// choice at once.
void Td_mkniha::secondPilotKindEnabled()
{
    const bool second = !ComboBox2->currentText().isEmpty();
    Label22->setEnabled(second);
    Edit5->setEnabled(second);
    ComboBox10->setEnabled(second);
}

void Td_mkniha::Timer1Timer()
{
    secondPilotKindEnabled();
    Edit20->setEnabled(filled(Edit2));
    ComboBox9->setEnabled(filled(Edit2));
    Button2->setEnabled(requiredFilled());
}

MotorFlightEntry Td_mkniha::entry() const
{
    MotorFlightEntry e;
    e.date = Edit1->text().trimmed();
    e.aircraftNumber = Edit2->text();
    e.registration = ComboBox1->currentText();
    e.pilotNumber = Edit6->text();
    e.pilotDisplay = ComboBox3->currentText();
    e.secondPersonNumber = Edit3->text();
    e.secondPersonDisplay = ComboBox2->currentText();
    e.instructorFlight = CheckBox1->isChecked();
    e.periodicCheck = CheckBox2->isChecked();
    e.night = CheckBox15->isChecked();
    e.accident = CheckBox18->isChecked();
    e.rules = rulesIndex();
    e.flightTypeId = Edit37->text();
    e.pilotFlightKindId = Edit38->text();
    // With no second person the second pilot's flight kind is left empty, whatever Edit5 still
    // holds.
    e.secondFlightKindId = ComboBox2->currentText().isEmpty() ? QString() : Edit5->text();
    e.taskId = Edit4->text();
    e.note = Edit17->text();
    e.takeoffTime = edit8->text();
    e.takeoffPlace = ComboBox22->currentText();
    e.landingTime = edit18->text();
    e.landingPlace = ComboBox23->currentText();
    e.minutes = Edit19->text();
    e.price = cena->text();
    e.groupId = Edit7->text();
    e.starts = Edit21->text();
    e.payers = payers.payers();
    return e;
}

void Td_mkniha::pilotChosen()
{
    if (!filled(Edit6)) return;
    makePilotPayerOne(payers, Edit6->text(), ComboBox3->currentText(), cena->text());
}

// With no minutes yet nothing changes; an empty price pick clears the price, and the empty text
// still goes on to the payers.
void Td_mkniha::price()
{
    if (ComboBox9->currentText().isEmpty()) {
        cena->clear();
    } else {
        if (Edit19->text().isEmpty()) return;
        const Money hourly = hourly_price_of_item(ComboBox9->currentText()).value_or(Money());
        cena->setText(time_price(Edit19->text().toInt(), hourly).toDisplay(2));
    }
    // No amount of the old price stays behind: each share is taken anew.
    sharesFollowPrice(payers, cena->text(), QStringLiteral(" %"));
}

// Only IFR with a chosen aircraft lacking IFR equipment leads anywhere; declining, or finding no
// IFR aircraft, sets rules index 0.
void Td_mkniha::rulesLeft()
{
    const QString registration = ComboBox1->currentText();
    if (!IFR->isChecked() || registration.isEmpty()) return;
    if (has_ifr_equipment(db(), registration)) return;
    if (!question(QStringLiteral("Nezvolili ste lietadlo s výbavou IFR a zvolili ste pravidlá letu IFR.\rPrajete si načítať iba lietadlá s "
                                 "výbavou IFR?"),
                  QStringLiteral("Konflikt typu lietadla a letu"))) {
        setRulesIndex(0);
        return;
    }
    const QStringList ifrAircraft = ifr_registrations(db());
    if (ifrAircraft.isEmpty()) {
        setRulesIndex(0);
        message(QStringLiteral("Neboli nájdené žiadne lietadlá s výbavou IFR."));
        return;
    }
    // The aircraft number and selection are cleared and the list refilled with IFR registrations
    // only, so the user must choose again.
    Edit2->clear();
    ComboBox1->setCurrentIndex(-1);
    fill_pick_list(ComboBox1, ifrAircraft);
    refocus(ComboBox1);
}

void Td_mkniha::fieldLeft(QWidget *w)
{
    if (w == Edit1) {
        checkDate(Edit1);
    } else if (w == ComboBox2) {
        secondPilotKindEnabled();
    } else if (w == Edit7) {
        checkGroupId(Edit7);
    } else if (w == edit8) {
        // The minutes set here move the price (Edit19's change).
        if (is_blank_time(edit8->text()) || !checkTime(edit8)) return;
        followTakeoff(edit8, edit18, [this](const QString &m) { Edit19->setText(m); });
    } else if (w == edit18) {
        leaveLanding(edit8, edit18, [this](const QString &m) { Edit19->setText(m); });
    } else if (w == VFR || w == IFR) {
        // Moving between the two buttons does not leave the group.
        const QWidget *next = QApplication::focusWidget();
        if (next != VFR && next != IFR) rulesLeft();
    } else {
        // Any other field is handed to the payer slots with the current price and minutes.
        leavePayerField(payers, w, cena->text(), Edit19->text(), QStringLiteral(" %"));
    }
}

// An empty result lets the dialog close; otherwise only the first refusal is returned.
QString Td_mkniha::closingRefusal() const
{
    const QStringList refusals = motor_entry_refusals(entry());
    return refusals.isEmpty() ? QString() : refusals.first();
}

}  // namespace velmora
