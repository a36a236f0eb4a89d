/*
 * Implements the shared part of the glider and motor logbook dialogs: it makes the common fields
 * in tab order, pairs id fields with their pick lists, checks dates, times, instructors and group
 * ids, and keeps the payer slots' percentages and amounts in step with a price. PayerSlotsUi moves
 * a leg's four payer rows between widgets and a PayerShares value; the price_calc routines rework
 * that value, and it is written back whole, so the share steps' memory in steps_ travels with the
 * texts. Checks that refuse show a message, refocus the field and return false. Timer1 calls the
 * derived Timer1Timer every 500 ms from firstShow to closing. Confirming runs the recording given
 * to setRecording, and only a committed write counts as recorded.
 */
#include "flights/widgets/flight_entry_dialog.h"

#include <QGridLayout>
#include <QSqlQuery>
#include <algorithm>
#include <tuple>

#include "aircraft/prices.h"
#include "aircraft/widgets/z_cena.h"
#include "core/base/interaction.h"
#include "core/base/value_texts.h"
#include "core/db/pick_list.h"
#include "core/kit/calendar.h"
#include "core/kit/ciselniky.h"
#include "core/kit/id_pick_pair.h"
#include "core/kit/pick_list.h"
#include "core/kit/speed_button.h"
#include "core/settings/settings.h"
#include "members/flight_fees.h"

namespace velmora {

PayerShares PayerSlotsUi::shares() const
{
    // Starts from steps_ so the step memory (such as stepRanOn) survives; only the percentage and
    // amount texts are taken fresh from the fields.
    PayerShares s = steps_;
    for (int i = 0; i < 4; ++i) {
        s.percent[i] = percent[i]->text();
        s.amount[i] = amount[i]->text();
    }
    return s;
}

void PayerSlotsUi::setShares(const PayerShares &s)
{
    for (int i = 0; i < 4; ++i) {
        percent[i]->setText(s.percent[i]);
        amount[i]->setText(s.amount[i]);
    }
    // The whole value is kept, texts included; shares() overwrites the texts from the fields
    // anyway.
    steps_ = s;
}

FlightPayers PayerSlotsUi::payers() const
{
    FlightPayers p;
    // All four slots are returned, empty ones with empty number and amount texts; number and
    // amount are trimmed, the checkbox gives the third value.
    for (int i = 0; i < 4; ++i) p[i] = {number[i]->text().trimmed(), amount[i]->text().trimmed(), zKonta[i]->isChecked()};
    return p;
}

int PayerSlotsUi::percentSlot(const QObject *w) const
{
    // Matched by pointer identity; -1 lets leavePayerField try the amount fields next.
    for (int i = 0; i < 4; ++i)
        if (percent[i] == w) return i;
    return -1;
}

int PayerSlotsUi::amountSlot(const QObject *w) const
{
    for (int i = 0; i < 4; ++i)
        if (amount[i] == w) return i;
    return -1;
}

bool PayerSlotsUi::hasAmountWithoutPayer() const
{
    for (int i = 0; i < 4; ++i)
        if (number[i]->text().trimmed().isEmpty() && parse_decimal_text(amount[i]->text()).isPositive()) return true;
    return false;
}

void PayerSlotsUi::setZKonta(bool on)
{
    // Every slot of the leg gets the same state.
    for (QCheckBox *c : zKonta) c->setChecked(on);
}

FlightEntryDialog::FlightEntryDialog(const Db &db, QWidget *parent) : EntryDialog(parent), db_(db)
{
    // Created stopped; firstShow starts it and closing stops it.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    // Each tick runs through guarded under the name Timer1Timer.
    connect(Timer1, &QTimer::timeout, this, [this] { guarded(QStringLiteral("Timer1Timer"), [this] { Timer1Timer(); }); });
}

bool FlightEntryDialog::checkField(QWidget *field)
{
    // The derived fieldLeft returns nothing, so leaving a field never fails at this level.
    fieldLeft(field);
    return true;
}

bool FlightEntryDialog::checkDate(QLineEdit *date)
{
    const QString text = date->text().trimmed();
    // An empty date passes here; requiredFilled decides whether a date is needed.
    if (text.isEmpty()) return true;
    if (!is_valid_date_text(text)) {
        message(QStringLiteral("Zadaná hodnota nie je dátumom.\rZadajte dátum v tvare d.m.rrrr, prosím."));
        refocus(date);
        return false;
    }
    // Compared as dates, so today passes and tomorrow is refused.
    if (parse_date_text(text) > current_date()) {
        message(QStringLiteral("Nemôžete zadať dátum letu, ktorý je neskôr, ako dnešný deň."));
        refocus(date);
        return false;
    }
    return true;
}

void FlightEntryDialog::checkGroupId(QLineEdit *group)
{
    const QVariant id = int_or_null(group->text());
    // A blank or non-integer group text gives null, and no lookup is made.
    if (id.isNull()) return;
    if (!flight_group_exists(db(), id.toLongLong())) return;
    // A warning only: nothing is cleared and the focus is not moved.
    message(
        QStringLiteral("Pozor: \rZadané ID skupiny už existuje.\rAk pridávate lietadlo ako ďalšie do tejto skupiny, "
                       "\rpovažujte toto upozornenie za bezpredmetné.\r\rAk pridávate lietadlo do novej skupiny,"
                       "\rzmeňte ID skupiny, aby nedošlo k miešaniu dát medzi skupinami."));
}

void FlightEntryDialog::refillPriceList(QComboBox *prices, QLineEdit *priceId, const QString &aircraftNumber)
{
    // Both are emptied first, so no price id of the previous aircraft stays when the new number is
    // blank or not an integer.
    prices->clear();
    priceId->clear();
    const QVariant id = int_or_null(aircraftNumber);
    if (id.isNull()) return;
    fill_pick_list(prices, price_list_texts(db(), id.toLongLong()));
}

bool FlightEntryDialog::checkTime(QLineEdit *time)
{
    // A blank time is accepted; whether it is required is decided elsewhere.
    if (is_blank_time(time->text())) return true;
    if (const auto typed = clock_time_text(time->text())) {
        // Digits typed without the colon show as the time they read as.
        time->setText(*typed);
        return true;
    }
    message(QStringLiteral("Nesprávne zadaný čas. \rČas má formát h:MM. \rSkúste znovu."));
    refocus(time);
    return false;
}

void FlightEntryDialog::checkInstructor(QCheckBox *instructorFlight, QLineEdit *secondNumber, QComboBox *second, int instructorsKind)
{
    // Without the instructor box checked nothing is looked up.
    if (!instructorFlight->isChecked()) return;
    // No second person counts as no instructor.
    if (!secondNumber->text().trimmed().isEmpty() && is_member_glider_or_balloon_instructor(db(), secondNumber->text().trimmed())) return;
    // Declining leaves the second person as typed; either way the focus returns to the second
    // person's number.
    if (question(QStringLiteral("Osoba na druhom mieste nie je inštruktor alebo ste nezadali osobu inštruktora a určili ste let ako "
                                "inštruktorský.\rPrajete si načítať iba zoznam inštruktorov?"),
                 QStringLiteral("Načítanie zoznamu"))) {
        // Number and selection are emptied before the refill, so the refused person stays chosen
        // in neither field.
        secondNumber->clear();
        second->setCurrentIndex(-1);
        fill_pick_list(second, pick_list_texts(db(), instructorsKind, settings().aktivny_zaznam));
    }
    refocus(secondNumber);
}

void FlightEntryDialog::leaveShare(PayerSlotsUi &leg, int slot, const QString &price, const QString &minutes, const QString &maxSuffix)
{
    // Read, rework, write back, then report: the fields already show the reworked values when the
    // message appears.
    PayerShares s = leg.shares();
    const QString refusal = leave_share_percent(s, slot, price, minutes, maxSuffix);
    leg.setShares(s);
    if (!refusal.isEmpty()) {
        message(refusal);
        refocus(leg.percent[slot]);
    }
}

void FlightEntryDialog::leaveAmount(PayerSlotsUi &leg, int slot, const QString &price)
{
    PayerShares s = leg.shares();
    leave_share_amount(s, slot, price);
    leg.setShares(s);
}

bool FlightEntryDialog::leavePayerField(PayerSlotsUi &leg, QWidget *field, const QString &price, const QString &minutes,
                                        const QString &maxSuffix)
{
    // Percentage fields are tried before amount fields; a field of neither returns false so the
    // caller can handle its own fields.
    if (const int slot = leg.percentSlot(field); slot >= 0) {
        leaveShare(leg, slot, price, minutes, maxSuffix);
        return true;
    }
    if (const int slot = leg.amountSlot(field); slot >= 0) {
        leaveAmount(leg, slot, price);
        return true;
    }
    return false;
}

void FlightEntryDialog::clearPayerOne(PayerSlotsUi &leg)
{
    leg.number[0]->clear();
    leg.member[0]->setCurrentIndex(-1);
    // The percentage and its stepRanOn mark are cleared, while slot 0's amount text is left as it
    // was.
    PayerShares s = leg.shares();
    s.percent[0].clear();
    s.stepRanOn[0].clear();
    leg.setShares(s);
}

void FlightEntryDialog::makePilotPayerOne(PayerSlotsUi &leg, const QString &number, const QString &display, const QString &price)
{
    leg.number[0]->setText(number);
    IdPickPair::setComboText(leg.member[0], display);
    // A fresh value, so the other three slots' percentages, amounts and step memory are dropped,
    // and steps_ is replaced as well.
    PayerShares whole;
    whole.percent[0] = QStringLiteral("100");
    // With a price of 250, payer 1 gets the amount for 100 %, the whole 250; with no price the
    // amounts stay empty.
    recompute_share_amounts(whole, price);
    leg.setShares(whole);
}

void FlightEntryDialog::sharesFollowPrice(PayerSlotsUi &leg, const QString &price, const QString &maxSuffix)
{
    PayerShares s = leg.shares();
    // -1 means no slot was refused; a message needs both a refusal text and a slot.
    int refused = -1;
    const QString refusal = recompute_share_amounts(s, price, maxSuffix, &refused);
    leg.setShares(s);
    if (!refusal.isEmpty() && refused >= 0) {
        message(refusal);
        refocus(leg.percent[refused]);
    }
}

void FlightEntryDialog::followTakeoff(const QLineEdit *takeoff, const QLineEdit *landing, const MinutesSetter &setMinutes)
{
    // While the landing is not yet a clock time the minutes are left untouched.
    if (!clock_time_minutes(landing->text())) return;
    const auto m = flight_minutes(takeoff->text(), landing->text());
    // Take-off 10:00 and landing 10:45 give "45"; moving the take-off to 11:00 gives no minutes
    // and an empty text.
    setMinutes(m ? QString::number(*m) : QString());
}

bool FlightEntryDialog::leaveLanding(QLineEdit *takeoff, QLineEdit *landing, const MinutesSetter &setMinutes)
{
    // checkTime may rewrite the landing text (digits without the colon), so the texts are read
    // again afterwards.
    if (is_blank_time(landing->text()) || !checkTime(landing)) return false;
    // A take-off that is blank or not a time leaves the minutes unset but still returns true.
    if (is_blank_time(takeoff->text()) || !clock_time_minutes(takeoff->text())) return true;
    const auto m = flight_minutes(takeoff->text(), landing->text());
    if (!m) {
        message(QStringLiteral("Zadajte čas zľava doprava od menšieho po väčší.\rSkontrolujte, či sú časy rozdielne."));
        // The landing and the minutes are emptied together so no minutes outlive the refused
        // landing.
        landing->clear();
        setMinutes(QString());
        refocus(takeoff);
        return false;
    }
    setMinutes(QString::number(*m));
    return true;
}

void FlightEntryDialog::copyItems(const QComboBox *from, const QList<QComboBox *> &to)
{
    QStringList items;
    // Only the item texts are copied; the targets are refilled, not appended to.
    for (int i = 0; i < from->count(); ++i) items << from->itemText(i);
    for (QComboBox *c : to) fill_pick_list(c, items);
}

void FlightEntryDialog::fillKind(QComboBox *list, int kind)
{
    fill_pick_list(list, pick_list_texts(db(), kind, settings().aktivny_zaznam));
}

QComboBox *FlightEntryDialog::makeCombo(const char *name)
{
    auto *c = new QComboBox(this);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(false);
    // Wide enough for about 14 characters, whatever the items.
    c->setMinimumContentsLength(14);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Registered as a field that accepts no typed keys.
    addField(c, Keys::None);
    return c;
}

QLineEdit *FlightEntryDialog::makeEdit(const char *name, Keys keys)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    addField(e, keys);
    return e;
}

QCheckBox *FlightEntryDialog::makeCheck(const char *name, const QString &text)
{
    auto *c = new QCheckBox(text, this);
    c->setObjectName(QString::fromLatin1(name));
    // Enter moves on from a box as from any field.
    addField(c);
    return c;
}

QLabel *FlightEntryDialog::makeLabel(const char *name, const QString &text)
{
    auto *l = new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPushButton *FlightEntryDialog::makeSmallButton(const char *name)
{
    auto *b = speed_button<QPushButton>(this, QStringLiteral("..."));
    b->setObjectName(QString::fromLatin1(name));
    b->setFixedWidth(28);
    return b;
}

PayerSlotsUi FlightEntryDialog::makePayerSlots(const std::array<const char *, 4> &numbers, const std::array<const char *, 4> &members,
                                               const std::array<const char *, 4> &percents, const std::array<const char *, 4> &amounts,
                                               const std::array<const char *, 4> &zKonta)
{
    PayerSlotsUi leg;
    for (int i = 0; i < 4; ++i) {
        leg.number[i] = makeEdit(numbers[i], Keys::Digits);
        leg.member[i] = makeCombo(members[i]);
        leg.percent[i] = makeEdit(percents[i], Keys::Digits);
        leg.amount[i] = makeEdit(amounts[i], Keys::Amount);
        leg.zKonta[i] = makeCheck(zKonta[i], QStringLiteral("z konta"));
    }
    // The last share is whatever the others leave.
    leg.percent[3]->setReadOnly(true);
    addField(leg.percent[3], Keys::None);
    return leg;
}

QGridLayout *FlightEntryDialog::payerSlotsLayout(const PayerSlotsUi &leg)
{
    auto *grid = new QGridLayout;
    // The caption row is 0, so the slots take rows 1 to 4 with the percentage in column 3.
    grid->addWidget(new QLabel(QStringLiteral("%"), this), 0, 3);
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(QStringLiteral("za let platí ") + QString::number(i + 1) + QStringLiteral(". "), this), i + 1, 0);
        grid->addWidget(leg.number[i], i + 1, 1);
        grid->addWidget(leg.member[i], i + 1, 2);
        grid->addWidget(leg.percent[i], i + 1, 3);
        grid->addWidget(leg.amount[i], i + 1, 4);
        grid->addWidget(leg.zKonta[i], i + 1, 5);
        leg.number[i]->setFixedWidth(60);
        leg.percent[i]->setFixedWidth(45);
        leg.amount[i]->setFixedWidth(80);
    }
    return grid;
}

QPushButton *FlightEntryDialog::codeListButton(const char *name, int page)
{
    QPushButton *b = makeSmallButton(name);
    connect(b, &QPushButton::clicked, this, [this, page] {
        guarded(QStringLiteral("edit_code_list"), [&] {
            run_code_list_editor(page);
            // The lists are refilled after the editor, so code-table changes made there appear at
            // once.
            nacitaj_KOMBA();
        });
    });
    return b;
}

void FlightEntryDialog::pickDate(QLineEdit *date)
{
    const QString chosen = pick_date(this);
    // A cancelled calendar gives an empty text and leaves the field and focus as they were.
    if (chosen.isEmpty()) return;
    date->setText(chosen);
    date->setFocus();
}

void FlightEntryDialog::run_code_list_editor(int page) { edit_code_list(db(), page, this); }

void FlightEntryDialog::makeHeadFields(const QString &secondKindCaption)
{
    Edit1 = makeEdit("Edit1", Keys::Date);
    Button6 = makeSmallButton("Button6");
    Edit2 = makeEdit("Edit2", Keys::Digits);
    ComboBox1 = makeCombo("ComboBox1");
    Edit6 = makeEdit("Edit6", Keys::Digits);
    ComboBox3 = makeCombo("ComboBox3");
    Edit3 = makeEdit("Edit3", Keys::Digits);
    ComboBox2 = makeCombo("ComboBox2");
    CheckBox1 = makeCheck("CheckBox1", QStringLiteral("inštruktorský let"));
    Edit37 = makeEdit("Edit37", Keys::Digits);
    ComboBox18 = makeCombo("ComboBox18");
    Edit38 = makeEdit("Edit38", Keys::Digits);
    ComboBox19 = makeCombo("ComboBox19");
    Label22 = makeLabel("Label22", secondKindCaption);
    connect(Button6, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("Button6Click"), [&] { pickDate(Edit1); }); });
}

void FlightEntryDialog::makeTailFields()
{
    Edit17 = makeEdit("Edit17", Keys::Any);
    edit8 = makeEdit("edit8", Keys::Time);
    ComboBox22 = makeCombo("ComboBox22");
    edit18 = makeEdit("edit18", Keys::Time);
    ComboBox23 = makeCombo("ComboBox23");
    Edit20 = makeEdit("Edit20", Keys::Digits);
    ComboBox9 = makeCombo("ComboBox9");
}

void FlightEntryDialog::makeConfirmButtons() { std::tie(Button2, Button3) = EntryDialog::makeConfirmButtons(); }

void FlightEntryDialog::pairSharedFields(AircraftKind aircraft)
{
    // Edit4 and ComboBox4 are used here, so the dialog must have made them before calling this;
    // the price pair reads Edit2 at each lookup, following the aircraft as it stands.
    new IdPickPair(Edit2, ComboBox1, aircraft_lookup(db(), aircraft));
    new IdPickPair(Edit6, ComboBox3, member_lookup(db()));
    new IdPickPair(Edit3, ComboBox2, member_lookup(db()));
    new IdPickPair(Edit37, ComboBox18, code_table_lookup(db(), CodeTable::FlightType));
    new IdPickPair(Edit38, ComboBox19, code_table_lookup(db(), CodeTable::FlightKind));
    new IdPickPair(Edit4, ComboBox4, code_table_lookup(db(), CodeTable::TaskType));
    new IdPickPair(Edit20, ComboBox9, price_lookup(db(), [this] { return Edit2->text(); }));
    // Each change of the pilot's list text runs pilotTextChanged, which may fill or clear payer 1
    // of every leg.
    connect(ComboBox3, &QComboBox::currentTextChanged, this,
            [this](const QString &t) { guarded(QStringLiteral("ComboBox3Change"), [&] { pilotTextChanged(t); }); });
    followAircraft(Edit2, ComboBox9, Edit20);
}

void FlightEntryDialog::addFormRow(QGridLayout *form, int &row, QWidget *caption, QWidget *a, QWidget *b, QWidget *c)
{
    form->addWidget(caption, row, 0);
    auto *edit = qobject_cast<QLineEdit *>(a);
    // A line edit accepting any keys (the note Edit17) spans columns 1 to 3; other line edits keep
    // one column.
    const bool freeText = edit && entry_keys(edit) == Keys::Any;
    form->addWidget(a, row, 1, 1, freeText ? 3 : 1);
    if (edit && !freeText) {
        // A date as long as "28.12.2026" shows whole, with the frame and margins.
        const int width = entry_keys(edit) == Keys::Date ? edit->fontMetrics().horizontalAdvance(QStringLiteral("28.12.2026")) + 16 : 70;
        edit->setFixedWidth(std::max(70, width));
    }
    if (b) form->addWidget(b, row, 2);
    if (c) form->addWidget(c, row, 3);
    ++row;
}

void FlightEntryDialog::addFormRow(QGridLayout *form, int &row, const QString &caption, QWidget *a, QWidget *b, QWidget *c)
{
    addFormRow(form, row, new QLabel(caption, this), a, b, c);
}

void FlightEntryDialog::pilotTextChanged(const QString &text)
{
    // An empty text, as when the list is cleared, changes nothing, so payer 1 is not emptied by a
    // mere clearing.
    if (text.isEmpty()) return;
    // The pair has put the member's number into Edit6 already.
    if (find_member_id_by_display_name(db(), text)) {
        pilotChosen();
        return;
    }
    Edit6->clear();
    // Payer 1 of every leg the dialog lists is cleared, not only the first leg.
    for (PayerSlotsUi *leg : payerLegs()) clearPayerOne(*leg);
}

void FlightEntryDialog::followAircraft(QLineEdit *aircraft, QComboBox *prices, QLineEdit *priceId)
{
    // The number as it stands: the pair may have emptied it (no such
    // aircraft of the dialog's kind) while the change was being told.
    connect(aircraft, &QLineEdit::textChanged, this, [this, aircraft, prices, priceId] {
        guarded(QStringLiteral("ceny lietadla"), [&] { refillPriceList(prices, priceId, aircraft->text()); });
    });
}

void FlightEntryDialog::showPricesAndRefill(const QLineEdit *aircraft, QComboBox *prices, QLineEdit *priceId)
{
    // The price window opens only for a filled number; the list is refilled in both cases, after
    // the window.
    if (filled(aircraft)) daj_cenu_lietadla(aircraft->text());
    refillPriceList(prices, priceId, aircraft->text());
}

bool FlightEntryDialog::closingChecks() { return requiredFilled() && checkDate(Edit1); }

bool FlightEntryDialog::confirmed()
{
    // Without a recording the dialog closes with nothing written and recorded() stays false.
    if (!record_) return true;
    const WriteOutcome outcome = record_();
    // Only Committed marks the entry recorded; any outcome other than NotStored still lets the
    // dialog close.
    recorded_ = outcome == WriteOutcome::Committed;
    return outcome != WriteOutcome::NotStored;
}

void FlightEntryDialog::firstShow() { Timer1->start(); }

void FlightEntryDialog::closing(int) { Timer1->stop(); }

void FlightEntryDialog::daj_cenu_lietadla(const QString &aircraftNumber)
{
    const QVariant number = int_or_null(aircraftNumber);
    // A number that is not an integer opens nothing.
    if (!number.isNull()) open_price_list(db(), number.toLongLong(), this);
}

}  // namespace velmora
