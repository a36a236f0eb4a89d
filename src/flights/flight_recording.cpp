/*
 * Turns a glider or motor flight entry from the dialog into a checked plan and writes it in one
 * transaction. record_flight converts the entry once through plan_glider_flight or
 * plan_motor_flight, where each field is parsed and every refusal throws ConversionError with the
 * text the user reads. It then runs write_glider_flight or write_motor_flight, which confirm that
 * every member, aircraft and code row named exists, allocate a payment group number and lock the
 * payers' and aircraft rows. They insert the flight rows, payment rows and logbook rows, then the
 * cash-book rows and balance changes, and finally the engine hours. The payment group and the link
 * columns written here are what the deletion follows back.
 */
#include "flights/flight_recording.h"

#include "core/base/interaction.h"
#include "core/base/value_texts.h"
#include "core/db/lookups.h"
#include "core/settings/settings.h"
#include "flights/price_calc.h"
#include "members/balances.h"
#include "members/flight_fees.h"

namespace velmora {

namespace {

// The flight table; its id_let is returned by each insert and links the logbook rows and the tow
// leg.
const QString kLet = QStringLiteral("let");
// The personal logbook table: one row per crew member and leg.
const QString kZapisnik = QStringLiteral("zapisnik");
// The payment table; its ID column is the payment group shared by both legs of an aerotow.
const QString kPayments = QStringLiteral("platba_za_let");

// Every refusal goes through here: ConversionError carries the user's text, and [[noreturn]] lets
// callers use it on paths that would otherwise need a return value.
[[noreturn]] void refuse(const QString &text) { throw ConversionError(text.toStdString()); }

QDate flight_date(const QString &text)
{
    // A mistyped date is refused here too, never stored as 1.1.1000.
    if (text.trimmed().isEmpty() || !is_valid_date_text(text))
        refuse(QStringLiteral("Zadaná hodnota nie je dátumom.\rZadajte dátum v tvare d.m.rrrr, prosím."));
    // Reached only for text that is_valid_date_text accepted, so the parse does not see an
    // unchecked date.
    return parse_date_text(text);
}

// field names the entry's field as the dialog labels it: the user reads the
// refusal after the dialog has closed.
qint64 required_int(const QString &text, const QString &field)
{
    // Empty text also fails toLongLong, so a required number left blank is refused with the
    // field's name; for example " 42 " gives 42, "4a" is refused.
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok) refuse(QStringLiteral("%1: zadaná hodnota \"%2\" nie je celé číslo.\rZadajte celé číslo, prosím.").arg(field, text));
    return v;
}

// Blank text gives a NULL typed as qint64, so the optional column is stored as NULL rather than 0.
QVariant optional_int(const QString &text, const QString &field)
{
    if (text.trimmed().isEmpty()) return QVariant(QMetaType::fromType<qint64>());
    return required_int(text, field);
}

// A flight lasts at most one day; anything else would move the engine
// hours by a figure no flight flew.
qint64 flight_minutes(const QString &text)
{
    // The same range check refuses negatives and anything above kMaxFlightMinutes; for example
    // "-5", "abc" and kMaxFlightMinutes + 1 all get kFlightMinutesMessage.
    bool ok = false;
    const qint64 m = text.trimmed().toLongLong(&ok);
    if (!ok || m < 0 || m > kMaxFlightMinutes) refuse(QString::fromUtf8(kFlightMinutesMessage));
    return m;
}

// A blank time becomes a NULL string column; any other text must pass clock_time_text or the
// flight is refused.
QVariant time_value(const QString &text)
{
    if (is_blank_time(text)) return QVariant(QMetaType::fromType<QString>());
    const auto time = clock_time_text(text);
    if (!time) refuse(QStringLiteral("Nesprávne zadaný čas. \rČas má formát h:MM. \rSkúste znovu."));
    return *time;
}

// Blank gives a default Money; the bound check comes before parsing, so an oversized amount gets
// kAmountBoundMessage rather than the "nie je suma" text.
Money amount_of(const QString &text, const QString &field)
{
    if (text.trimmed().isEmpty()) return Money();
    if (Money::isBeyondBound(text)) refuse(QString::fromUtf8(kAmountBoundMessage));
    const auto m = Money::tryParse(text);
    if (!m) refuse(QStringLiteral("%1: zadaná hodnota \"%2\" nie je suma.\rZadajte sumu v tvare 150,50, prosím.").arg(field, text));
    return *m;
}

// Payer slots and their amounts ---------------------------------------

using PayerCharges = std::array<PayerCharge, 4>;

// The slot as the dialog labels it ("za let platí 2."), with the leg.
QString payer_field(int slot, bool towLeg)
{
    // Slots are 0-based here and 1-based as the dialog shows them; for example slot 1 of a tow leg
    // gives: vlečného lietadla "za let platí 2.".
    return (towLeg ? QStringLiteral("vlečného lietadla ") : QString()) + QStringLiteral("\"za let platí %1.\"").arg(slot + 1);
}

// Each amount is rounded to the cent here, once: the payment row, the
// cash-book row and the balance all take this one value, so they agree.
PayerCharges payer_charges(const FlightPayers &payers, bool towLeg)
{
    // Four slots in dialog order; a slot keeps member 0 and no amount when both its fields are
    // blank.
    PayerCharges charges;
    for (int i = 0; i < 4; ++i) {
        const FlightPayer &p = payers[i];
        PayerCharge &c = charges[i];
        c.zKonta = p.zKonta;
        const QString field = payer_field(i, towLeg);
        // A member number is converted only when typed; a blank number leaves member 0, which the
        // checks below and charge_payers treat as no payer.
        if (!p.memberNumber.trimmed().isEmpty()) c.member = required_int(p.memberNumber, QStringLiteral("Platiteľ ") + field);
        // The amount is optional: blank text leaves it absent, while "0" gives a present zero that
        // add_flight_payment still writes as a payment row.
        if (!p.amount.trimmed().isEmpty()) c.amount = amount_of(p.amount, QStringLiteral("Suma platiteľa ") + field).rounded(2);
        const Money amount = c.amount.value_or(Money());
        // A negative share would pay back what another payer is charged.
        if (amount.isNegative()) refuse(QStringLiteral("Suma platiteľa %1 je záporná.\rZadajte sumu 0 alebo väčšiu, prosím.").arg(field));
        // A positive amount with no member is refused; for example amount "10" with a blank number
        // gives "Suma 10 nemá platiteľa.", while a zero or blank amount without a member passes.
        if (amount.isPositive() && c.member == 0) refuse(QStringLiteral("Suma %1 nemá platiteľa.").arg(p.amount));
    }
    // Only checked conversions reach here; the leg total is still checked separately by
    // require_payers_add_up.
    return charges;
}

// The last gate for what the dialog's closing check tells: a leg's charges
// add up to its price, or nobody pays for it.
void require_payers_add_up(PaidLeg leg, Money price, const PayerCharges &payers)
{
    // Absent amounts count as a default Money, so payer_total_refusal always sees four values.
    std::array<Money, 4> amounts;
    for (int i = 0; i < 4; ++i) amounts[i] = payers[i].amount.value_or(Money());
    // An empty text means the leg's amounts are accepted; any other text is the refusal shown.
    if (const QString refusal = payer_total_refusal(leg, price, amounts); !refusal.isEmpty()) refuse(refusal);
}

// A leg is paid for when any of its payers, in cash or from the account, has
// an amount above zero.
bool leg_charged(const PayerCharges &payers)
{
    // Zero and absent amounts do not count, so a leg whose payers all have 0 is not charged and
    // its flight row gets a NULL id_platba.
    for (const PayerCharge &p : payers)
        if (p.amount && p.amount->isPositive()) return true;
    return false;
}

// Only such a payer's balance is changed by charge_payers, and only such a payer is left out of
// the NamedRows check.
bool charged_to_account(const PayerCharge &p) { return p.zKonta && p.amount && p.amount->isPositive(); }

// keys[i] belongs to slot i; slots that add_flight_payment skips keep 0, and charge_payers skips
// those same slots before it reads their key.
std::array<qint64, 4> write_payments(const Db &db, const PayerCharges &payers, qint64 group, const QString &note)
{
    std::array<qint64, 4> keys{};
    for (int i = 0; i < 4; ++i) keys[i] = add_flight_payment(db, group, payers[i], note);
    return keys;
}

// Called for every leg; when a leg is not charged every amount is non-positive, so each slot is
// skipped and the zero keys are never used.
void charge_payers(const Db &db, const QDate &date, const PayerCharges &payers, const std::array<qint64, 4> &keys,
                   const QString &registration)
{
    // Each charged slot gets a cash-book row linked to its payment row through flightPaymentKey;
    // the deletion finds it through that link to refund it.
    for (int i = 0; i < 4; ++i) {
        const PayerCharge &p = payers[i];
        if (p.member == 0 || !p.amount || !p.amount->isPositive()) continue;
        FlightFeeRow row;
        row.date = date;
        row.memberNumber = p.member;
        row.amount = *p.amount;
        row.note = registration;
        row.vydaj = true;
        row.zKonta = p.zKonta;
        row.zaLet = true;
        row.flightPaymentKey = keys[i];
        add_flight_fee_cashbook_row(db, row);
        // The balance moves only for account payments; the deletion passes true in the same call
        // to give the amount back.
        if (p.zKonta) change_member_balance(db, p.member, *p.amount, false);
    }
}

// The rows whose balances and engine hours the flight changes, locked in
// the order of the data layer before its first write.
void lock_changed_rows(const Db &db, const QList<const PayerCharges *> &payerSets, const QList<qint64> &aircraft)
{
    // Every account payer of every leg is locked, even one whose amount is zero, and members are
    // locked before aircraft, the same order the deletion uses.
    QList<qint64> members;
    for (const PayerCharges *payers : payerSets)
        for (const PayerCharge &p : *payers)
            if (p.zKonta && p.member > 0) members.append(p.member);
    db.lockRows(QStringLiteral("osoba"), QStringLiteral("ID"), members);
    db.lockRows(QStringLiteral("lietadlo"), QStringLiteral("ID"), aircraft);
}

// Takes the flight's minutes onto the stored hh:mm value; called last in each write, after all
// locks are already held.
void advance_engine_hours(const Db &db, qint64 aircraft, int minutes)
{
    // Read under the row lock: on PostgreSQL two PCs adding to the same
    // aircraft's hours would otherwise both start from the old value.
    const QVariant stored = db.scalar(QStringLiteral("SELECT motohodiny FROM lietadlo WHERE ID = ?") + db.forUpdate(), {aircraft});
    // A missing aircraft row leaves nothing to update, and the flight is still written.
    if (!stored.isValid()) return;  // an aircraft the club no longer holds keeps nothing
    const QString current = stored.toString();
    const QString next = shift_hhmm_by_minutes(true, current, QString::number(minutes));
    // Unchanged text writes nothing; for example a 0-minute flight gives next == current and no
    // UPDATE.
    if (next != current)
        db.update(QStringLiteral("lietadlo"), {{QStringLiteral("motohodiny"), next}}, QStringLiteral("ID = ?"), {aircraft});
}

// Flight rows of an uncharged leg get a NULL qint64 id_platba, while their logbook rows get 0.
QVariant group_or_null(bool charged, qint64 group) { return charged ? QVariant(group) : QVariant(QMetaType::fromType<qint64>()); }

// The columns every logbook row of a leg shares with its flight row.
struct LegRow {
    // The columns both a flight row and its logbook rows carry; book is 0 for a glider leg and 1
    // for a motor or tow leg, as the planners set it.
    QDate date;
    QVariant takeoffTime, landingTime;
    QString takeoffPlace, landingPlace;
    qint64 aircraft = 0;
    qint64 minutes = 0;
    QString note;
    bool night = false, accident = false;
    int book = 0;

    // Place and note texts go through text_or_null, the two times as time_value produced them.
    QList<Field> fields() const
    {
        return {{QStringLiteral("datum"), date_value(date)},
                {QStringLiteral("cas_od"), takeoffTime},
                {QStringLiteral("miesto_vzletu"), text_or_null(takeoffPlace)},
                {QStringLiteral("cas_do"), landingTime},
                {QStringLiteral("miesto_pristatia"), text_or_null(landingPlace)},
                {QStringLiteral("id_lietadlo"), aircraft},
                {QStringLiteral("minuty_letu"), minutes},
                {QStringLiteral("poznamka"), text_or_null(note)},
                {QStringLiteral("noc"), night},
                {QStringLiteral("nehoda"), accident},
                {QStringLiteral("kniha"), book}};
    }
};

// The converted tow leg of an aerotow, written as its own flight row linked from the glider row.
struct TowPlan {
    LegRow leg;
    QString registration;
    qint64 pilot = 0;
    QVariant starts;
    Money price;
    PayerCharges payers;
    bool charged = false;
};

// The tow leg has no date of its own: it takes the glider entry's date and is always written with
// book 1.
TowPlan plan_tow(const TowLegEntry &t, const QDate &date)
{
    TowPlan p;
    p.leg = {date,
             time_value(t.takeoffTime),
             time_value(t.landingTime),
             t.takeoffPlace,
             t.landingPlace,
             required_int(t.aircraftNumber, QStringLiteral("Vlečné lietadlo")),
             flight_minutes(t.minutes),
             t.note,
             t.night,
             t.accident,
             1};
    p.registration = t.registration;
    p.pilot = required_int(t.pilotNumber, QStringLiteral("Pilot vlečného lietadla"));
    p.starts = optional_int(t.starts, QStringLiteral("Počet štartov vlečného lietadla"));
    // The price is rounded to the cent before it is compared with the payers' amounts, so both
    // sides use the same precision.
    p.price = amount_of(t.price, QStringLiteral("Cena za vlečné lietadlo")).rounded(2);
    p.payers = payer_charges(t.payers, true);
    // The tow total is checked with PaidLeg::Tow, separately from the glider's total.
    require_payers_add_up(PaidLeg::Tow, p.price, p.payers);
    p.charged = leg_charged(p.payers);
    return p;
}

// What a glider and a motor entry share, converted and checked before
// anything is written.
struct CrewLeg {
    QDate date;
    LegRow leg;
    QString registration;
    qint64 pilot = 0;
    QString pilotDisplay;
    QString second;  // the second person's display text as chosen, "" for none
    QVariant secondNumber;
    bool instructorFlight = false, periodicCheck = false;
    Money price;
    QVariant flightType, pilotKind, secondKind, task, skupina;
    PayerCharges payers;
    bool charged = false;
};

// One converter for both entry types, so each Entry type needs the same members; the conversions
// run top to bottom, so the user sees the first faulty field in this order, the date first.
template <class Entry>
CrewLeg plan_crew_leg(const Entry &e, int book, PaidLeg paid)
{
    CrewLeg c;
    c.date = flight_date(e.date);
    c.leg = {c.date,
             time_value(e.takeoffTime),
             time_value(e.landingTime),
             e.takeoffPlace,
             e.landingPlace,
             required_int(e.aircraftNumber, QStringLiteral("Lietadlo")),
             flight_minutes(e.minutes),
             e.note,
             e.night,
             e.accident,
             book};
    c.registration = e.registration;
    c.pilot = required_int(e.pilotNumber, QStringLiteral("Pilot"));
    c.pilotDisplay = e.pilotDisplay;
    c.price = amount_of(e.price, QStringLiteral("Cena letu")).rounded(2);
    c.second = e.secondPersonDisplay;
    // The second person's number is converted only when a display text was chosen; a number
    // without one is ignored and secondNumber stays an invalid QVariant.
    c.secondNumber =
        c.second.isEmpty() ? QVariant() : QVariant(required_int(e.secondPersonNumber, QStringLiteral("Druhý pilot/inštruktor")));
    c.instructorFlight = e.instructorFlight;
    c.periodicCheck = e.periodicCheck;
    c.flightType = optional_int(e.flightTypeId, QStringLiteral("Typ letu"));
    c.pilotKind = optional_int(e.pilotFlightKindId, QStringLiteral("Spôsob letu pilota"));
    c.secondKind = optional_int(e.secondFlightKindId, QStringLiteral("Spôsob letu 2. pilota"));
    c.task = optional_int(e.taskId, QStringLiteral("Úloha"));
    c.skupina = optional_int(e.groupId, QStringLiteral("ID skupiny"));
    // The crew leg's payers are labelled without the tow prefix.
    c.payers = payer_charges(e.payers, false);
    require_payers_add_up(paid, c.price, c.payers);
    c.charged = leg_charged(c.payers);
    return c;
}

// The glider's start count is required, unlike the motor flight's optional one.
struct GliderPlan {
    CrewLeg crew;
    qint64 starts = 0;
    QVariant launch, km;
    bool crossCountry = false, aerotow = false, winch = false;
    std::optional<TowPlan> tow;
};

GliderPlan plan_glider_flight(const GliderFlightEntry &e)
{
    GliderPlan g;
    g.crew = plan_crew_leg(e, 0, PaidLeg::Glider);
    g.starts = required_int(e.starts, QStringLiteral("Počet štartov"));
    g.launch = optional_int(e.launchMethodId, QStringLiteral("Spôsob štartu"));
    g.km = optional_int(e.distanceKm, QStringLiteral("Nálet km"));
    g.crossCountry = e.crossCountry;
    g.aerotow = e.aerotow;
    g.winch = e.winch;
    // The tow leg is planned only when the entry carries one, and it always gets the glider's
    // date.
    if (e.tow) g.tow = plan_tow(*e.tow, g.crew.date);
    return g;
}

// rules is written to the rulez column of a motor flight, where glider and tow rows always get 0.
struct MotorPlan {
    CrewLeg crew;
    QVariant starts;
    int rules = 0;
};

MotorPlan plan_motor_flight(const MotorFlightEntry &e)
{
    // Book 1 marks the motor flight; PaidLeg::Motor selects how its payer total is checked.
    return {plan_crew_leg(e, 1, PaidLeg::Motor), optional_int(e.starts, QStringLiteral("Počet štartov")), e.rules};
}

// The rows an entry names must exist -------------------------------------

// Every row an entry names, checked in one statement; the first missing, in
// the order they were named, refuses the flight.
class NamedRows {
public:
    // checks_ and names_ grow together, so a missing check's index also indexes names_ for the
    // refusal text.
    void member(const QString &field, qint64 number)
    {
        checks_.member(number);
        names_.append({field, number});
    }
    void aircraft(const QString &field, qint64 number)
    {
        checks_.aircraft(number);
        names_.append({field, number});
    }
    void code(CodeTable table, const QString &field, const QVariant &id)
    {
        // A NULL code is skipped in both lists, keeping them aligned; an optional code left blank
        // is never checked.
        if (id.isNull()) return;
        checks_.code(table, id.toLongLong());
        names_.append({field, id});
    }
    void require(const Db &db) const
    {
        // A negative result means every named row exists; otherwise the first missing one in
        // naming order is refused.
        const int missing = checks_.firstMissing(db);
        if (missing >= 0)
            refuse(QStringLiteral("%1 číslo %2 sa v databáze nenachádza.").arg(names_[missing].first, names_[missing].second.toString()));
    }

private:
    RowChecks checks_;
    QList<std::pair<QString, QVariant>> names_;
};

// Payers with no member are skipped; an account payer is skipped too, since his row is checked
// where his balance is read.
void require_payers(NamedRows &rows, const PayerCharges &payers, bool towLeg)
{
    for (int i = 0; i < 4; ++i) {
        // A payer charged on his account is checked where his balance is
        // read, under the balance change's own report.
        if (payers[i].member != 0 && !charged_to_account(payers[i]))
            rows.member(QStringLiteral("Platiteľ ") + payer_field(i, towLeg), payers[i].member);
    }
}

// The order here, aircraft, pilot, second person, codes, then payers, decides which missing row
// the user is told about first.
void require_crew_rows(NamedRows &rows, const CrewLeg &c)
{
    rows.aircraft(QStringLiteral("Lietadlo"), c.leg.aircraft);
    rows.member(QStringLiteral("Pilot"), c.pilot);
    if (!c.secondNumber.isNull()) rows.member(QStringLiteral("Druhý pilot/inštruktor"), c.secondNumber.toLongLong());
    rows.code(CodeTable::FlightType, QStringLiteral("Typ letu"), c.flightType);
    rows.code(CodeTable::FlightKind, QStringLiteral("Spôsob letu pilota"), c.pilotKind);
    rows.code(CodeTable::FlightKind, QStringLiteral("Spôsob letu 2. pilota"), c.secondKind);
    rows.code(CodeTable::TaskType, QStringLiteral("Úloha"), c.task);
    require_payers(rows, c.payers, false);
}

void require_tow_rows(NamedRows &rows, const TowPlan &t)
{
    rows.aircraft(QStringLiteral("Vlečné lietadlo"), t.leg.aircraft);
    rows.member(QStringLiteral("Pilot vlečného lietadla"), t.pilot);
    require_payers(rows, t.payers, true);
}

// Writing ----------------------------------------------------------------

// The pilot's logbook row and, with a second person, that person's row;
// crew holds what both rows share. The second person's row names the pilot
// and carries the instructor flag and the second pilot's kind of flight.
void write_crew_logbook(const Db &db, const QList<Field> &crew, const CrewLeg &c, const QString &pilotOsoba2)
{
    // The pilot's row names the second person in osoba2 and uses the pilot's kind of flight.
    db.insert(kZapisnik, QList<Field>(crew) << Field{QStringLiteral("ID"), c.pilot}
                                            << Field{QStringLiteral("osoba2"), text_or_null(pilotOsoba2)}
                                            << Field{QStringLiteral("id_druh_letu"), c.pilotKind});
    // The second person's row is written only when a display text was chosen; its osoba2 names the
    // pilot, and it carries the instructor flag with the second pilot's kind of flight.
    if (!c.second.isEmpty())
        db.insert(kZapisnik, QList<Field>(crew) << Field{QStringLiteral("ID"), c.secondNumber}
                                                << Field{QStringLiteral("osoba2"), text_or_null(c.pilotDisplay)}
                                                << Field{QStringLiteral("instruktorsky_let"), c.instructorFlight}
                                                << Field{QStringLiteral("id_druh_letu"), c.secondKind});
}

// Order of the steps: all existence checks before any lock or write, then group number and locks,
// the tow flight row first so the glider row can name it, then payments, logbook rows, charges and
// engine hours.
void write_glider_flight(const Db &db, const GliderPlan &g)
{
    const CrewLeg &c = g.crew;
    const std::optional<TowPlan> &tow = g.tow;
    NamedRows named;
    require_crew_rows(named, c);
    named.code(CodeTable::LaunchType, QStringLiteral("Spôsob štartu"), g.launch);
    if (tow) require_tow_rows(named, *tow);
    named.require(db);

    // One group number serves both legs, so the deletion finds every payment row of an aerotow
    // through either flight row; it is taken even when no leg is charged, and then nothing refers
    // to it.
    const qint64 group = db.nextNumber(kPayments, QStringLiteral("ID"));
    // Both legs' payers and aircraft are locked in one call, before the first write.
    if (tow)
        lock_changed_rows(db, {&c.payers, &tow->payers}, {c.leg.aircraft, tow->leg.aircraft});
    else
        lock_changed_rows(db, {&c.payers}, {c.leg.aircraft});

    // Stays 0 without a tow, so the glider row's id_aerovlek is 0, which find_glider_row_of_tow
    // never matches.
    qint64 towLet = 0;
    std::array<qint64, 4> towKeys{};
    if (tow) {
        QList<Field> f = tow->leg.fields();
        f << Field{QStringLiteral("ID"), tow->pilot} << Field{QStringLiteral("cena"), money_value(tow->price)}
          << Field{QStringLiteral("aerovlek"), true} << Field{QStringLiteral("pocet_startov"), tow->starts}
          << Field{QStringLiteral("id_platba"), group_or_null(tow->charged, group)};
        towLet = db.insert(kLet, f, QStringLiteral("id_let"));
        // The tow's payment rows carry the tow registration in their note, which sets them apart
        // from the glider's rows in the same group.
        if (tow->charged) towKeys = write_payments(db, tow->payers, group, QStringLiteral("aerovlek ") + tow->registration);
    }

    // The glider's rows store the second person's text with its trailing slash stripped, while the
    // motor flight stores it as chosen.
    const QString osoba2 = strip_trailing_slash(c.second);
    QList<Field> f = c.leg.fields();
    f << Field{QStringLiteral("ID"), c.pilot} << Field{QStringLiteral("osoba2"), text_or_null(osoba2)}
      << Field{QStringLiteral("instruktorsky_let"), c.instructorFlight} << Field{QStringLiteral("prelet"), g.crossCountry}
      << Field{QStringLiteral("aerovlek"), g.aerotow} << Field{QStringLiteral("navijak"), g.winch}
      << Field{QStringLiteral("preskusanie"), c.periodicCheck} << Field{QStringLiteral("id_typ_letu"), c.flightType}
      << Field{QStringLiteral("id_druh_letu"), c.pilotKind} << Field{QStringLiteral("id_typ_ulohy"), c.task}
      << Field{QStringLiteral("id_sposob_startu"), g.launch} << Field{QStringLiteral("pocet_startov"), g.starts}
      << Field{QStringLiteral("nalet_km"), g.km} << Field{QStringLiteral("cena"), money_value(c.price)} << Field{QStringLiteral("rulez"), 0}
      << Field{QStringLiteral("id_aerovlek"), towLet} << Field{QStringLiteral("id_skupina"), c.skupina}
      << Field{QStringLiteral("id_platba"), group_or_null(c.charged, group)};
    // The glider row's id_let links its logbook rows below.
    const qint64 gliderLet = db.insert(kLet, f, QStringLiteral("id_let"));
    std::array<qint64, 4> keys{};
    if (c.charged) keys = write_payments(db, c.payers, group, QStringLiteral("poplatok za let ") + c.registration);

    // Logbook rows of the glider's crew.
    QList<Field> crew = c.leg.fields();
    // Logbook rows store 0 in id_platba when the leg is not charged, unlike the NULL in the flight
    // row.
    crew << Field{QStringLiteral("aerovlek"), g.aerotow} << Field{QStringLiteral("prelet"), g.crossCountry}
         << Field{QStringLiteral("preskusanie"), c.periodicCheck} << Field{QStringLiteral("id_typ_letu"), c.flightType}
         << Field{QStringLiteral("id_typ_ulohy"), c.task} << Field{QStringLiteral("id_typ_startu"), g.launch}
         << Field{QStringLiteral("nalet_km"), g.km} << Field{QStringLiteral("rulez"), 0} << Field{QStringLiteral("pocet_startov"), g.starts}
         << Field{QStringLiteral("navijak"), g.winch} << Field{QStringLiteral("id_skupina"), c.skupina}
         << Field{QStringLiteral("id_platba"), c.charged ? group : 0} << Field{QStringLiteral("id_let"), gliderLet};
    // The crew rows are written after the flight rows, since they need the glider's id_let.
    write_crew_logbook(db, crew, c, osoba2);
    if (tow) {
        QList<Field> t = tow->leg.fields();
        t << Field{QStringLiteral("ID"), tow->pilot} << Field{QStringLiteral("rulez"), 0} << Field{QStringLiteral("aerovlek"), true}
          << Field{QStringLiteral("pocet_startov"), tow->starts} << Field{QStringLiteral("id_platba"), tow->charged ? group : 0}
          << Field{QStringLiteral("id_let"), towLet};
        // The tow pilot gets a single logbook row, linked to the tow's own id_let.
        db.insert(kZapisnik, t);
    }

    // Each leg is charged with its own payment keys and its own registration as the cash-book
    // note.
    charge_payers(db, c.date, c.payers, keys, c.registration);
    if (tow) charge_payers(db, c.date, tow->payers, towKeys, tow->registration);

    // The narrowing to int keeps the value, since flight_minutes caps the minutes at
    // kMaxFlightMinutes.
    advance_engine_hours(db, c.leg.aircraft, int(c.leg.minutes));
    if (tow) advance_engine_hours(db, tow->leg.aircraft, int(tow->leg.minutes));
}

// The same order as the glider write, with one leg, no tow and no launch columns.
void write_motor_flight(const Db &db, const MotorPlan &m)
{
    const CrewLeg &c = m.crew;
    NamedRows named;
    require_crew_rows(named, c);
    named.require(db);

    // Taken even when the flight is not charged; its flight row then stores NULL and no payment
    // row uses the number.
    const qint64 group = db.nextNumber(kPayments, QStringLiteral("ID"));
    lock_changed_rows(db, {&c.payers}, {c.leg.aircraft});

    // The columns the flight row and the logbook rows share; f copies them before the logbook-only
    // link columns are added.
    QList<Field> common = c.leg.fields();
    common << Field{QStringLiteral("rulez"), m.rules} << Field{QStringLiteral("preskusanie"), c.periodicCheck}
           << Field{QStringLiteral("id_typ_letu"), c.flightType} << Field{QStringLiteral("id_typ_ulohy"), c.task}
           << Field{QStringLiteral("id_skupina"), c.skupina} << Field{QStringLiteral("pocet_startov"), m.starts};
    QList<Field> f = common;
    f << Field{QStringLiteral("ID"), c.pilot} << Field{QStringLiteral("osoba2"), text_or_null(c.second)}
      << Field{QStringLiteral("instruktorsky_let"), c.instructorFlight} << Field{QStringLiteral("id_druh_letu"), c.pilotKind}
      << Field{QStringLiteral("cena"), money_value(c.price)} << Field{QStringLiteral("id_platba"), group_or_null(c.charged, group)};
    const qint64 motorLet = db.insert(kLet, f, QStringLiteral("id_let"));
    std::array<qint64, 4> keys{};
    if (c.charged) keys = write_payments(db, c.payers, group, QStringLiteral("poplatok za let ") + c.registration);

    // Added only after the insert, because the logbook rows need the new id_let.
    common << Field{QStringLiteral("id_platba"), c.charged ? group : 0} << Field{QStringLiteral("id_let"), motorLet};
    write_crew_logbook(db, common, c, c.second);

    charge_payers(db, c.date, c.payers, keys, c.registration);
    advance_engine_hours(db, c.leg.aircraft, int(c.leg.minutes));
}

// Converts the entry once, then checks and writes it in one transaction; a
// retry after a lock reuses what was converted.
template <class Plan, class Entry>
WriteOutcome record_flight(const Db &db, const char *label, const Entry &entry, Plan (*plan)(const Entry &),
                           void (*write)(const Db &, const Plan &))
{
    // The right is checked before the transaction, so a user without it is told and nothing is
    // converted.
    if (!ensure_flights_right()) return WriteOutcome::Failed;
    const WriteContext ctx{QString::fromLatin1(kMainWindowName), QString::fromLatin1(label), QString(), true};
    // Lives outside the lambda, so a retry of the write reuses the converted plan; a refusal while
    // converting leaves it empty.
    std::optional<Plan> converted;
    return run_write_outcome(db, ctx, [&] {
        // A refusal here throws ConversionError inside the write run, before any statement is
        // issued.
        if (!converted) converted = plan(entry);
        write(db, *converted);
    });
}

}  // namespace

// Shared with the deletion, so both report the missing right in the same words.
QString missing_flights_right_text() { return QStringLiteral("Nemáte oprávnenie na správu letov."); }

// Shows the refusal itself, so callers only need the result.
bool ensure_flights_right()
{
    if (has_right(kRightFlights)) return true;
    show_message_box(missing_flights_right_text(), QString(), kError);
    return false;
}

// Returns 0 and writes nothing for a slot without a member or without an amount; otherwise it
// returns the new id_platba_za_let, even for an amount of zero.
qint64 add_flight_payment(const Db &db, qint64 group, const PayerCharge &payer, const QString &note)
{
    if (payer.member == 0 || !payer.amount) return 0;
    return db.insert(kPayments,
                     {{QStringLiteral("z_konta"), payer.zKonta},
                      {QStringLiteral("ID"), group},
                      {QStringLiteral("id_osoba"), payer.member},
                      {QStringLiteral("suma"), money_value(*payer.amount)},
                      {QStringLiteral("poznamka"), text_or_null(note)}},
                     QStringLiteral("id_platba_za_let"));
}

// Returns the full write outcome; the add_ wrappers below reduce it to a success flag.
WriteOutcome record_glider_logbook_flight(const Db &db, const GliderFlightEntry &entry)
{
    return record_flight(db, kGliderWriteLabel, entry, &plan_glider_flight, &write_glider_flight);
}

WriteOutcome record_motor_logbook_flight(const Db &db, const MotorFlightEntry &entry)
{
    return record_flight(db, kMotorWriteLabel, entry, &plan_motor_flight, &write_motor_flight);
}

bool add_glider_logbook_flight(const Db &db, const GliderFlightEntry &entry)
{
    // True only for a committed write; any other outcome gives false.
    return record_glider_logbook_flight(db, entry) == WriteOutcome::Committed;
}

// The motor counterpart: true only when the write committed.
bool add_motor_logbook_flight(const Db &db, const MotorFlightEntry &entry)
{
    return record_motor_logbook_flight(db, entry) == WriteOutcome::Committed;
}

}  // namespace velmora
