/*
 * Runs the dialog for one glider flight: the glider leg, and for an aerotow the tow plane's leg in
 * Panel1, each priced and split among up to four payers. The tow panel appears only while
 * CheckBox11 is checked; otherwise Image1 holds its place, showing a background picture that can
 * be changed by double-clicking it. Leaving a field reaches fieldLeft, which checks the value or
 * recomputes minutes and prices, and each price change passes on to that leg's payer amounts
 * through sharesFollowPrice. Timer1Timer refreshes enabled states and the total and enables
 * Button2 once requiredFilled holds. entry() gathers the values, adding the tow leg only while
 * Panel1 is shown.
 */
#include "flights/widgets/d_bkniha.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPixmap>
#include <QVBoxLayout>

#include "core/base/interaction.h"
#include "core/base/paths.h"
#include "core/base/value_texts.h"
#include "core/db/lookups.h"
#include "core/db/pick_list.h"
#include "core/kit/id_pick_pair.h"
#include "core/kit/pick_list.h"
#include "core/settings/settings.h"
#include "flights/logbook_checks.h"

namespace velmora {

namespace {

// Shown when the same member number is given for two of the roles on the flight.
const QString kSamePerson = QStringLiteral("Omylom ste zadali rovnakú osobu.\rZopakujte vašu voľbu, prosím.");
// Relative to the program path; loadBackground reads it and changeBackground overwrites it with
// the newly chosen picture.
const QString kBackground = QStringLiteral("pics/pics1.jpg");

}  // namespace

// Widgets are created first, then laid out, then paired and connected; the one-time set-up runs
// last, so the handlers it may fire find every widget in place.
Td_bkniha::Td_bkniha(const Db &db, QWidget *parent) : FlightEntryDialog(db, parent)
{
    setObjectName(QStringLiteral("d_bkniha"));
    setWindowTitle(QStringLiteral("Bezmotorový let"));

    makeHeadFields(QStringLiteral("spôsob letu 2. pilota"));
    Edit40 = makeEdit("Edit40", Keys::Digits);
    ComboBox21 = makeCombo("ComboBox21");
    Edit4 = makeEdit("Edit4", Keys::Digits);
    ComboBox4 = makeCombo("ComboBox4");
    Edit36 = makeEdit("Edit36", Keys::Digits);
    ComboBox17 = makeCombo("ComboBox17");
    Edit5 = makeEdit("Edit5", Keys::Digits);
    Edit7 = makeEdit("Edit7", Keys::Digits);
    makeTailFields();
    edit19 = makeLabel("edit19");
    // Takeoff and landing handlers write the glider's minutes here as text; Label23 shows them as
    // h:mm, and gliderPrice and the payer fields read them.
    edit19->hide();
    Label23 = makeLabel("Label23", QStringLiteral("0:00"));
    cena_za_vetron = makeLabel("cena_za_vetron");
    // The flags row by row, as they stand in their two columns.
    CheckBox2 = makeCheck("CheckBox2", QStringLiteral("prelet"));
    CheckBox11 = makeCheck("CheckBox11", QStringLiteral("štart aerovlekom"));
    CheckBox13 = makeCheck("CheckBox13", QStringLiteral("periodické preskúšanie"));
    CheckBox12 = makeCheck("CheckBox12", QStringLiteral("štart navijákom"));
    CheckBox15 = makeCheck("CheckBox15", QStringLiteral("nočný let"));
    CheckBox14 = makeCheck("CheckBox14", QStringLiteral("štart vlastnou silou"));
    cena_za_navijak = makeEdit("cena_za_navijak", Keys::Amount);
    CheckBox18 = makeCheck("CheckBox18", QStringLiteral("bezmotorového lietadla"));
    CheckBox19 = makeCheck("CheckBox19", QStringLiteral("motorového lietadla"));
    Edit39 = makeEdit("Edit39", Keys::Digits);
    Label48 = makeLabel("Label48", QStringLiteral("0,00"));
    Label53 = makeLabel("Label53");
    Image1 = makeLabel("Image1");
    // Lets eventFilter catch a double-click on the picture.
    Image1->installEventFilter(this);

    Panel1 = new QGroupBox(QStringLiteral("VLEČNÉ LIETADLO "), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Edit21 = makeEdit("Edit21", Keys::Digits);
    ComboBox10 = makeCombo("ComboBox10");
    Edit22 = makeEdit("Edit22", Keys::Digits);
    ComboBox11 = makeCombo("ComboBox11");
    edit23 = makeEdit("edit23", Keys::Time);
    ComboBox24 = makeCombo("ComboBox24");
    edit24 = makeEdit("edit24", Keys::Time);
    ComboBox25 = makeCombo("ComboBox25");
    // The tow minutes under the times they are worked out from.
    Edit25 = makeEdit("Edit25", Keys::Digits);
    Edit26 = makeEdit("Edit26", Keys::Digits);
    ComboBox12 = makeCombo("ComboBox12");
    cena_za_vlecnu = makeLabel("cena_za_vlecnu");
    Edit27 = makeEdit("Edit27", Keys::Any);
    Edit41 = makeEdit("Edit41", Keys::Digits);
    CheckBox17 = makeCheck("CheckBox17", QStringLiteral("nočný let"));
    tow = makePayerSlots({"Edit29", "Edit28", "Edit31", "Edit30"}, {"ComboBox14", "ComboBox13", "ComboBox16", "ComboBox15"},
                         {"Edit33", "Edit32", "Edit35", "Edit34"}, {"cena_2_1", "cena_2_2", "cena_2_3", "cena_2_4"},
                         {"CheckBox7", "CheckBox8", "CheckBox9", "CheckBox10"});
    // The glider's payers stand under the tow panel: they follow it.
    glider = makePayerSlots({"Edit10", "Edit9", "Edit12", "Edit11"}, {"ComboBox6", "ComboBox5", "ComboBox8", "ComboBox7"},
                            {"Edit14", "Edit13", "Edit16", "Edit15"}, {"cena_1_1", "cena_1_2", "cena_1_3", "cena_1_4"},
                            {"CheckBox3", "CheckBox4", "CheckBox5", "CheckBox6"});

    makeConfirmButtons();
    gliderPricesButton = makeSmallButton("gliderPricesButton");
    towPricesButton = makeSmallButton("towPricesButton");

    // Layout: the glider leg on the left, the tow leg (or the picture) on the right.
    auto *form = new QGridLayout;
    int r = 0;
    // Captures r by reference, so every row goes to the form's current row count; rows added by
    // hand below use r++ in the same way.
    auto row = [&](const QString &caption, QWidget *a, QWidget *b = nullptr, QWidget *c = nullptr) {
        addFormRow(form, r, caption, a, b, c);
    };
    row(QStringLiteral("dátum"), Edit1, Button6);
    row(QStringLiteral("lietadlo"), Edit2, ComboBox1);
    row(QStringLiteral("pilot"), Edit6, ComboBox3);
    row(QStringLiteral("druhý pilot/inštruktor"), Edit3, ComboBox2);
    form->addWidget(CheckBox1, r++, 2);
    row(QStringLiteral("typ letu"), Edit37, ComboBox18, codeListButton("typLetuButton", 4));
    row(QStringLiteral("spôsob letu pilota"), Edit38, ComboBox19, codeListButton("druhLetuButton", 8));
    // The second pilot's flight-kind row is built by hand so Label22 can be its caption;
    // Timer1Timer enables and disables that row as a whole.
    form->addWidget(Label22, r, 0);
    form->addWidget(Edit40, r, 1);
    Edit40->setFixedWidth(70);
    form->addWidget(ComboBox21, r++, 2);
    row(QStringLiteral("úloha"), Edit4, ComboBox4, codeListButton("ulohaButton", 7));
    row(QStringLiteral("spôsob štartu"), Edit36, ComboBox17, codeListButton("startButton", 5));
    row(QStringLiteral("počet štartov"), Edit5);
    row(QStringLiteral("nálet km"), Edit7);
    row(QStringLiteral("poznámka"), Edit17);
    row(QStringLiteral("čas a miesto vzletu"), edit8, ComboBox22, codeListButton("letiskoButton", 11));
    row(QStringLiteral("čas a miesto pristátia"), edit18, ComboBox23);
    row(QStringLiteral("trvanie letu (hod.)"), Label23, edit19);
    row(QStringLiteral("cena"), Edit20, ComboBox9, gliderPricesButton);
    row(QStringLiteral("cena za vetroň"), cena_za_vetron);

    auto *flags = new QGridLayout;
    flags->addWidget(CheckBox2, 0, 0);
    flags->addWidget(CheckBox13, 1, 0);
    flags->addWidget(CheckBox15, 2, 0);
    flags->addWidget(CheckBox11, 0, 1);
    flags->addWidget(CheckBox12, 1, 1);
    flags->addWidget(CheckBox14, 2, 1);
    flags->addWidget(new QLabel(QStringLiteral("cena za navijákový štart"), this), 3, 0);
    flags->addWidget(cena_za_navijak, 3, 1);
    auto *accident = new QGroupBox(QStringLiteral(" Došlo k nehode "), this);
    auto *accidentLayout = new QVBoxLayout(accident);
    accidentLayout->addWidget(CheckBox18);
    accidentLayout->addWidget(CheckBox19);
    flags->addWidget(accident, 4, 0);
    auto *group = new QVBoxLayout;
    group->addWidget(new QLabel(QStringLiteral("ID skupiny"), this));
    group->addWidget(Edit39);
    group->addWidget(new QLabel(QStringLiteral("vyplňte, ak ide o skupinový let\n(číslo identifikuje skupinu)"), this));
    flags->addLayout(group, 4, 1);

    auto *total = new QGroupBox(QStringLiteral(" Suma celkovo - informácia "), this);
    auto *totalLayout = new QHBoxLayout(total);
    totalLayout->addWidget(Label48);
    totalLayout->addWidget(Label53);
    totalLayout->addStretch();

    auto *left = new QVBoxLayout;
    left->addLayout(form);
    left->addLayout(flags);
    left->addStretch();

    auto *towForm = new QGridLayout(Panel1);
    // The same counter starts again for the tow form, and towRow shares it by reference.
    r = 0;
    auto towRow = [&](const QString &caption, QWidget *a, QWidget *b = nullptr, QWidget *c = nullptr) {
        addFormRow(towForm, r, caption, a, b, c);
    };
    towRow(QStringLiteral("vlečné lietadlo"), Edit21, ComboBox10);
    towRow(QStringLiteral("pilot"), Edit22, ComboBox11);
    towRow(QStringLiteral("čas a miesto vzletu"), edit23, ComboBox24);
    towRow(QStringLiteral("čas a miesto pristátia"), edit24, ComboBox25);
    towRow(QStringLiteral("trvanie letu v min."), Edit25);
    towRow(QStringLiteral("cena"), Edit26, ComboBox12, towPricesButton);
    towRow(QStringLiteral("cena za vlečnú"), cena_za_vlecnu);
    towRow(QStringLiteral("poznámka"), Edit27);
    towRow(QStringLiteral("počet štartov"), Edit41);
    towForm->addWidget(CheckBox17, r++, 1);
    towForm->addLayout(payerSlotsLayout(tow), r++, 0, 1, 4);

    auto *right = new QVBoxLayout;
    right->addWidget(Panel1);
    right->addWidget(Image1);
    // The glider's payers and the total stand under the tow panel, so the
    // dialog fits a screen 800 pixels high.
    right->addLayout(payerSlotsLayout(glider));
    right->addWidget(total);
    right->addStretch();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);

    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(columns);
    outer->addLayout(buttons);
    // The tow panel starts hidden; requiredFilled, Timer1Timer and entry all test isHidden, which
    // is true from here on even before the dialog is first shown.
    Panel1->hide();
    // The picture takes the tow panel's place: there to be double-clicked
    // even before any picture was chosen, and the dialog keeps its size
    // whichever of the two shows.
    Image1->setFixedSize(Panel1->sizeHint());
    Image1->setAlignment(Qt::AlignCenter);

    // Ids and their pick lists.
    pairSharedFields(AircraftKind::Glider);
    // Each IdPickPair ties a number edit to its pick list, so choosing in either fills the other.
    new IdPickPair(Edit40, ComboBox21, code_table_lookup(db, CodeTable::FlightKind));
    new IdPickPair(Edit36, ComboBox17, code_table_lookup(db, CodeTable::LaunchType));
    new IdPickPair(Edit21, ComboBox10, aircraft_lookup(db, AircraftKind::TowPlane));
    new IdPickPair(Edit22, ComboBox11, member_lookup(db));
    // The tow plane number is read at lookup time, so the tow prices offered follow whichever tow
    // plane is currently chosen.
    new IdPickPair(Edit26, ComboBox12, price_lookup(db, [this] { return Edit21->text(); }));
    for (const PayerSlotsUi *leg : {&glider, &tow})
        for (int i = 0; i < 4; ++i) new IdPickPair(leg->number[i], leg->member[i], member_lookup(db));
    followAircraft(Edit21, ComboBox12, Edit26);
    // Each leg's price, and with it its payers' amounts, follow the chosen
    // price however it was chosen, not only when its list is left.
    connect(ComboBox9, &QComboBox::currentTextChanged, this,
            [this] { guarded(QStringLiteral("ComboBox9Change"), [&] { gliderPrice(); }); });
    connect(ComboBox12, &QComboBox::currentTextChanged, this, [this] { guarded(QStringLiteral("ComboBox12Change"), [&] { towPrice(); }); });

    // Uses clicked, which fires on user clicks only, so the setChecked(false) calls inside
    // launchClicked do not re-enter it.
    for (QCheckBox *box : {CheckBox11, CheckBox12, CheckBox14})
        connect(box, &QCheckBox::clicked, this, [this, box] { guarded(box->objectName(), [&] { launchClicked(box); }); });
    // Uses toggled, which also fires on setChecked, so the panel hides when launchClicked unchecks
    // the aerotow box as well as when the user does.
    connect(CheckBox11, &QCheckBox::toggled, this, [this](bool on) {
        // One goes before the other shows: never both at once, or the dialog
        // grows by the height of both and stays that tall.
        if (on) {
            Image1->hide();
            Panel1->show();
        } else {
            Panel1->hide();
            loadBackground();
            Image1->show();
        }
    });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] {
        guarded(QStringLiteral("CheckBox1Click"), [&] { checkInstructor(CheckBox1, Edit3, ComboBox2, pick_kinds::kGliderInstructors); });
    });
    // Cross-country changes the price input, so the glider price is recomputed on each click.
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { guarded(QStringLiteral("CheckBox2Click"), [&] { gliderPrice(); }); });
    connect(gliderPricesButton, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("ceny"), [&] { showPricesAndRefill(Edit2, ComboBox9, Edit20); }); });
    connect(towPricesButton, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("ceny"), [&] { showPricesAndRefill(Edit21, ComboBox12, Edit26); }); });

    // One-time set-up: what the user then changes stays as chosen however
    // often the dialog is reactivated.
    nacitaj_KOMBA();
    cena_za_navijak->setText(settings().cena_za_navijak_);
    glider.setZKonta(settings().platba_z_konta);
    tow.setZKonta(settings().platba_z_konta);
    Edit5->setText(QStringLiteral("1"));
    Edit41->setText(QStringLiteral("1"));
    Button6->setVisible(settings().pomocne_tlacidla);
    loadBackground();
    // Gives the dialog its first enabled states and total before it is shown.
    Timer1Timer();
}

// Each copyItems must run after the fillKind of its source: the airfield list goes to the three
// other airfield lists, ComboBox2's member list to the pilot list and all eight payer lists, and
// the pilot flight kinds to the second pilot's list.
void Td_bkniha::nacitaj_KOMBA()
{
    fillKind(ComboBox1, pick_kinds::kGliders);
    fillKind(ComboBox19, pick_kinds::kFlightKinds);
    fillKind(ComboBox18, pick_kinds::kFlightTypes);
    fillKind(ComboBox10, pick_kinds::kTowPlanes);
    fillKind(ComboBox11, pick_kinds::kTowPilots);
    fillKind(ComboBox17, pick_kinds::kLaunchTypes);
    fillKind(ComboBox2, pick_kinds::kMembers);
    fillKind(ComboBox4, pick_kinds::kTaskTypes);
    fillKind(ComboBox22, pick_kinds::kAirfields);
    copyItems(ComboBox22, {ComboBox23, ComboBox24, ComboBox25});
    QList<QComboBox *> members = {ComboBox3};
    for (const PayerSlotsUi *leg : {&glider, &tow})
        for (QComboBox *c : leg->member) members << c;
    copyItems(ComboBox2, members);
    copyItems(ComboBox19, {ComboBox21});
}

// The tow fields count only while the tow panel is shown; in both legs the first payer's amount is
// required, and no amount may stand without a payer.
bool Td_bkniha::requiredFilled() const
{
    const bool base = filled(Edit1) && filled(Edit2) && filled(Edit6) && filled(Edit20) && filled(glider.number[0]) && filled(edit19) &&
                      filled(Edit37) && filled(Edit38) && filled(Edit7) && filled(Edit36) && filled(glider.amount[0]) &&
                      !glider.hasAmountWithoutPayer();
    // A missing glider field decides at once, as does a hidden tow panel; only then are the tow
    // fields checked.
    if (!base || Panel1->isHidden()) return base;
    return filled(Edit21) && filled(Edit22) && filled(Edit25) && filled(tow.number[0]) && filled(tow.amount[0]) &&
           !tow.hasAmountWithoutPayer();
}

// The second pilot's flight kind is editable only once a second person is chosen, the winch price
// only for a winch launch, and each price pick only once its aircraft number is given.
void Td_bkniha::Timer1Timer()
{
    Label23->setText(edit19->text().isEmpty() ? QStringLiteral("0:00") : minutes_to_hhmm(edit19->text()));
    const bool second = !ComboBox2->currentText().isEmpty();
    Label22->setEnabled(second);
    Edit40->setEnabled(second);
    ComboBox21->setEnabled(second);
    cena_za_navijak->setEnabled(CheckBox12->isChecked());
    Edit20->setEnabled(filled(Edit2));
    ComboBox9->setEnabled(filled(Edit2));
    Edit26->setEnabled(filled(Edit21));
    ComboBox12->setEnabled(filled(Edit21));
    Button2->setEnabled(requiredFilled());
    // The tow price counts only while its panel is shown; for example a glider price of 12.50 and
    // a tow price of 8 show 20.50, to two decimals.
    Money total = parse_decimal_text(cena_za_vetron->text());
    if (!Panel1->isHidden()) total += parse_decimal_text(cena_za_vlecnu->text());
    Label48->setText(total.toDisplay(2));
    Label53->setText(settings().symbol_meny);
}

// Collects the values as shown, with no checks; closingRefusal runs the checks on the result.
GliderFlightEntry Td_bkniha::entry() const
{
    GliderFlightEntry e;
    e.date = Edit1->text().trimmed();
    e.aircraftNumber = Edit2->text();
    e.registration = ComboBox1->currentText();
    e.pilotNumber = Edit6->text();
    e.pilotDisplay = ComboBox3->currentText();
    e.secondPersonNumber = Edit3->text();
    e.secondPersonDisplay = ComboBox2->currentText();
    e.instructorFlight = CheckBox1->isChecked();
    e.crossCountry = CheckBox2->isChecked();
    e.aerotow = CheckBox11->isChecked();
    e.winch = CheckBox12->isChecked();
    e.selfLaunch = CheckBox14->isChecked();
    e.periodicCheck = CheckBox13->isChecked();
    e.night = CheckBox15->isChecked();
    e.accident = CheckBox18->isChecked();
    e.flightTypeId = Edit37->text();
    e.pilotFlightKindId = Edit38->text();
    // With no second person the second pilot's flight kind is left empty, so a value left in
    // Edit40 is not recorded.
    e.secondFlightKindId = ComboBox2->currentText().isEmpty() ? QString() : Edit40->text();
    e.taskId = Edit4->text();
    e.launchMethodId = Edit36->text();
    e.starts = Edit5->text();
    e.distanceKm = Edit7->text();
    e.note = Edit17->text();
    e.takeoffTime = edit8->text();
    e.takeoffPlace = ComboBox22->currentText();
    e.landingTime = edit18->text();
    e.landingPlace = ComboBox23->currentText();
    e.minutes = edit19->text();
    e.price = cena_za_vetron->text();
    e.groupId = Edit39->text();
    e.payers = glider.payers();
    // Without the tow panel e.tow keeps its default, so nothing of the tow leg is recorded even
    // when its fields hold values.
    if (!Panel1->isHidden()) {
        TowLegEntry t;
        t.aircraftNumber = Edit21->text();
        t.registration = ComboBox10->currentText();
        t.pilotNumber = Edit22->text();
        t.takeoffTime = edit23->text();
        t.takeoffPlace = ComboBox24->currentText();
        t.landingTime = edit24->text();
        t.landingPlace = ComboBox25->currentText();
        t.minutes = Edit25->text();
        t.note = Edit27->text();
        t.price = cena_za_vlecnu->text();
        t.starts = Edit41->text();
        t.night = CheckBox17->isChecked();
        t.accident = CheckBox19->isChecked();
        t.payers = tow.payers();
        e.tow = t;
    }
    return e;
}

// Checking one launch method unchecks the other two; unchecking leaves none checked. The price
// follows, since a winch launch enters it.
void Td_bkniha::launchClicked(QCheckBox *box)
{
    if (box->isChecked())
        for (QCheckBox *other : {CheckBox11, CheckBox12, CheckBox14})
            if (other != box) other->setChecked(false);
    gliderPrice();
}

// The pilot becomes the first payer of both legs, each with its own leg's price, so the tow leg is
// ready if aerotow is checked later.
void Td_bkniha::pilotChosen()
{
    if (!filled(Edit6)) return;
    makePilotPayerOne(glider, Edit6->text(), ComboBox3->currentText(), cena_za_vetron->text());
    makePilotPayerOne(tow, Edit6->text(), ComboBox3->currentText(), cena_za_vlecnu->text());
}

// An empty price pick clears the price and the payers' amounts; with no glider minutes yet the
// previous price stays untouched.
void Td_bkniha::gliderPrice()
{
    if (ComboBox9->currentText().isEmpty()) {
        cena_za_vetron->clear();
        sharesFollowPrice(glider, QString(), QStringLiteral(" %."));
        return;
    }
    if (edit19->text().isEmpty()) return;
    GliderPriceInput in;
    in.minutes = edit19->text().toInt();
    // A price item without an hourly price counts as a default Money.
    in.hourly = hourly_price_of_item(ComboBox9->currentText()).value_or(Money());
    in.crossCountry = CheckBox2->isChecked();
    in.crossCountryDiscount = settings().uplatnovat_zlavu_pri_prelete;
    in.capHours = settings().pocet_hodin_bmoto;
    in.winch = CheckBox12->isChecked();
    in.winchPrice = parse_decimal_text(cena_za_navijak->text());
    in.starts = Edit5->text().toInt();
    // glider_leg_price works out the amount from all of these inputs, and the payers' amounts
    // follow it.
    cena_za_vetron->setText(glider_leg_price(in).toDisplay(2));
    sharesFollowPrice(glider, cena_za_vetron->text(), QStringLiteral(" %."));
}

// Same rules as gliderPrice, with the tow minutes from Edit25 as the only input besides the hourly
// price.
void Td_bkniha::towPrice()
{
    if (ComboBox12->currentText().isEmpty()) {
        cena_za_vlecnu->clear();
        sharesFollowPrice(tow, QString(), QStringLiteral(" %"));
        return;
    }
    if (Edit25->text().isEmpty()) return;
    const Money hourly = hourly_price_of_item(ComboBox12->currentText()).value_or(Money());
    cena_za_vlecnu->setText(time_price(Edit25->text().toInt(), hourly).toDisplay(2));
    sharesFollowPrice(tow, cena_za_vlecnu->text(), QStringLiteral(" %"));
}

// A blank or invalid takeoff time changes nothing.
void Td_bkniha::takeoffLeft()
{
    if (is_blank_time(edit8->text()) || !checkTime(edit8)) return;
    // The tow takes off with the glider; both legs' minutes follow the new time.
    if (CheckBox11->isChecked()) {
        // In an aerotow the tow plane's takeoff time is copied from the glider's and its minutes
        // and price are recomputed before the glider's.
        edit23->setText(edit8->text());
        followTakeoff(edit23, edit24, [this](const QString &m) { Edit25->setText(m); });
        towPrice();
    }
    followTakeoff(edit8, edit18, [this](const QString &m) { edit19->setText(m); });
    gliderPrice();
}

// A price is recomputed only when leaveLanding reports success.
void Td_bkniha::landingLeft(QLineEdit *takeoff, QLineEdit *landing, bool towLeg)
{
    if (towLeg) {
        if (leaveLanding(takeoff, landing, [this](const QString &m) { Edit25->setText(m); })) towPrice();
    } else if (leaveLanding(takeoff, landing, [this](const QString &m) {
                   edit19->setText(m);
                   // An emptied glider duration shows 0:00 at once instead of waiting for
                   // Timer1Timer.
                   if (m.isEmpty()) Label23->setText(QStringLiteral("0:00"));
               })) {
        gliderPrice();
    }
}

void Td_bkniha::fieldLeft(QWidget *w)
{
    if (w == Edit1) {
        checkDate(Edit1);
    } else if (w == ComboBox2) {
        // Leaving the second person's list checks that it is not the pilot's own number.
        if (filled(Edit3) && Edit3->text().trimmed() == Edit6->text().trimmed()) {
            refocus(Edit3);
            message(kSamePerson);
        }
    } else if (w == ComboBox11) {
        const QString p = Edit6->text().trimmed(), s = Edit3->text().trimmed(), t = Edit22->text().trimmed();
        // The pilot, the second person and the tow pilot must differ pairwise, but this check runs
        // only when all three numbers are filled in.
        if (!p.isEmpty() && !s.isEmpty() && !t.isEmpty() && (p == s || p == t || s == t)) {
            message(kSamePerson);
            refocus(Edit22);
        }
    } else if (w == Edit39) {
        checkGroupId(Edit39);
    } else if (w == Edit5) {
        gliderPrice();
    } else if (w == Edit25) {
        towPrice();
    } else if (w == cena_za_navijak) {
        const Money typed = parse_decimal_text(cena_za_navijak->text());
        // A positive winch price that differs from the stored default is offered as the new
        // default; either way the glider price is recomputed with it.
        if (typed.isPositive() && typed != parse_decimal_text(settings().cena_za_navijak_) &&
            question(QStringLiteral("Prajete si nastaviť túto cenu ako štandardnú cenu za navijákový štart?"),
                     QStringLiteral("Zmenila sa cena")))
            settings().cena_za_navijak_ = cena_za_navijak->text();
        gliderPrice();
    } else if (w == edit8) {
        takeoffLeft();
    } else if (w == edit18) {
        landingLeft(edit8, edit18, false);
    } else if (w == edit23) {
        // The tow takeoff time is only checked here; it moves no minutes or price.
        if (!is_blank_time(edit23->text())) checkTime(edit23);
    } else if (w == edit24) {
        landingLeft(edit23, edit24, true);
    } else if (!leavePayerField(glider, w, cena_za_vetron->text(), edit19->text(), QStringLiteral(" %."))) {
        leavePayerField(tow, w, cena_za_vlecnu->text(), Edit25->text(), QStringLiteral(" %"));
    }
}

QString Td_bkniha::leaveLabel(const QWidget *field) const
{
    // Both landing fields get their own label, made distinct by object name; all other fields keep
    // the base label.
    if (field == edit18 || field == edit24) return QStringLiteral("nespravny cas bezmoto ") + field->objectName();
    return FlightEntryDialog::leaveLabel(field);
}

// An empty result lets the dialog close; otherwise only the first of the refusals is returned.
QString Td_bkniha::closingRefusal() const
{
    const QStringList refusals = glider_entry_refusals(entry());
    return refusals.isEmpty() ? QString() : refusals.first();
}

bool Td_bkniha::eventFilter(QObject *watched, QEvent *event)
{
    // The double-click is consumed here so it goes no further; other events keep the base
    // handling.
    if (watched == Image1 && event->type() == QEvent::MouseButtonDblClick) {
        guarded(QStringLiteral("Image1DblClick"), [&] { changeBackground(); });
        return true;
    }
    return FlightEntryDialog::eventFilter(watched, event);
}

void Td_bkniha::showBackground(const QPixmap &picture)
{
    // A photo of any size is fitted into the picture's place.
    Image1->setPixmap(picture.isNull() ? picture : picture.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void Td_bkniha::loadBackground()
{
    // Cleared first, so a missing file leaves the place empty rather than showing the previous
    // picture.
    Image1->clear();
    const QString path = program_path(kBackground);
    if (QFile::exists(path)) showBackground(QPixmap(path));
}

void Td_bkniha::changeBackground()
{
    if (show_message_box(QStringLiteral("Prajete si zmeniť obrázok na pozadí?"), QStringLiteral("Zmena pozadia"), kQuestion) == kNo) return;
    FileRequest request;
    request.title = QStringLiteral("Zmena pozadia");
    request.directory = program_path(QStringLiteral("pics"));
    request.filter = QStringLiteral("obrázky (*.jpg *.jpeg *.bmp *.png)");
    const QString file = choose_file(request);
    // An empty name means the choice was cancelled, and the picture stays as it was.
    if (file.isEmpty()) return;
    const QPixmap picture(file);
    if (picture.isNull()) {
        // After a failed load, the user may go back to the stored background; otherwise the
        // current picture stays.
        if (question(QStringLiteral("Chyba pri načítaní obrázku. Prajete si načítať preddefinovaný?"), QString())) loadBackground();
        return;
    }
    showBackground(picture);
    // Saved as JPG over the stored background, so the next loadBackground shows the new picture.
    picture.save(program_path(kBackground), "JPG");
}

}  // namespace velmora
