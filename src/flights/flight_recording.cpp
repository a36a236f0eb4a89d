#include "flights/flight_recording.h"

#include <QSqlQuery>

#include "core/base/interaction.h"
#include "core/base/value_texts.h"
#include "core/settings/settings.h"
#include "flights/price_calc.h"
#include "members/balances.h"
#include "members/flight_fees.h"

namespace velmora {

namespace {

const QString kLet = QStringLiteral("let");
const QString kZapisnik = QStringLiteral("zapisnik");
const QString kPayments = QStringLiteral("platba_za_let");

[[noreturn]] void refuse(const QString &text) { throw ConversionError(text.toStdString()); }

QDate flight_date(const QString &text)
{
    // A mistyped date is refused here too, never stored as 1.1.1000.
    if (text.trimmed().isEmpty() || !is_valid_date_text(text))
        refuse(QStringLiteral("Zadaná hodnota nie je dátumom.\rZadajte dátum v tvare d.m.rrrr, prosím."));
    return parse_date_text(text);
}

qint64 required_int(const QString &text)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok) refuse(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return v;
}

QVariant optional_int(const QString &text)
{
    if (text.trimmed().isEmpty()) return QVariant(QMetaType::fromType<qint64>());
    return required_int(text);
}

// A flight lasts at most one day; anything else would move the engine
// hours by a figure no flight flew.
qint64 flight_minutes(const QString &text)
{
    const qint64 m = required_int(text);
    if (m < 0 || m > kMaxFlightMinutes) refuse(QString::fromUtf8(kFlightMinutesMessage));
    return m;
}

QVariant time_value(const QString &text)
{
    if (is_blank_time(text)) return QVariant(QMetaType::fromType<QString>());
    if (!clock_time_minutes(text)) refuse(QStringLiteral("Nesprávne zadaný čas. \rČas má formát h:MM. \rSkúste znovu."));
    return text.trimmed();
}

Money amount_of(const QString &text)
{
    if (text.trimmed().isEmpty()) return Money();
    if (Money::isBeyondBound(text)) refuse(QString::fromUtf8(kAmountBoundMessage));
    const auto m = Money::tryParse(text);
    if (!m) refuse(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return *m;
}

// A leg is paid for when any of its payers, in cash or from the account, has
// an amount above zero; such an amount needs the member who pays it.
bool leg_charged(const FlightPayers &payers)
{
    bool charged = false;
    for (const FlightPayer &p : payers) {
        if (!p.memberNumber.trimmed().isEmpty()) required_int(p.memberNumber);
        if (!amount_of(p.amount).isPositive()) continue;
        if (p.memberNumber.trimmed().isEmpty()) refuse(QStringLiteral("Suma %1 nemá platiteľa.").arg(p.amount));
        charged = true;
    }
    return charged;
}

std::array<qint64, 4> write_payments(const Db &db, const FlightPayers &payers, qint64 group, const QString &note)
{
    std::array<qint64, 4> keys{};
    for (int i = 0; i < 4; ++i) keys[i] = add_flight_payment(db, payers[i].zKonta, group, payers[i].memberNumber, payers[i].amount, note);
    return keys;
}

void charge_payers(const Db &db, const QDate &date, const FlightPayers &payers, const std::array<qint64, 4> &keys,
                   const QString &registration)
{
    for (int i = 0; i < 4; ++i) {
        const FlightPayer &p = payers[i];
        if (p.memberNumber.trimmed().isEmpty() || p.amount.trimmed().isEmpty()) continue;
        const Money amount = amount_of(p.amount);
        if (!amount.isPositive()) continue;
        FlightFeeRow row;
        row.date = date;
        row.memberNumber = required_int(p.memberNumber);
        row.amount = amount;
        row.note = registration;
        row.vydaj = true;
        row.zKonta = p.zKonta;
        row.zaLet = true;
        row.flightPaymentKey = keys[i];
        add_flight_fee_cashbook_row(db, row);
        if (p.zKonta) change_member_balance(db, row.memberNumber, amount, false);
    }
}

// The rows whose balances and engine hours the flight changes, locked in
// the order of the data layer before its first write.
void lock_changed_rows(const Db &db, const QList<const FlightPayers *> &payerSets, const QList<qint64> &aircraft)
{
    QList<qint64> members;
    for (const FlightPayers *payers : payerSets)
        for (const FlightPayer &p : *payers)
            if (p.zKonta && !p.memberNumber.trimmed().isEmpty()) members.append(required_int(p.memberNumber));
    db.lockRows(QStringLiteral("osoba"), QStringLiteral("ID"), members);
    db.lockRows(QStringLiteral("lietadlo"), QStringLiteral("ID"), aircraft);
}

void advance_engine_hours(const Db &db, const QString &aircraftNumber, int minutes)
{
    const qint64 id = required_int(aircraftNumber);
    // Read under the row lock: on PostgreSQL two PCs adding to the same
    // aircraft's hours would otherwise both start from the old value.
    QSqlQuery q = db.exec(QStringLiteral("SELECT motohodiny FROM lietadlo WHERE ID = ?") + db.forUpdate(), {id});
    if (!q.next()) return;  // an aircraft the club no longer holds keeps nothing
    const QString current = q.value(0).toString();
    q.finish();
    const QString next = shift_hhmm_by_minutes(true, current, QString::number(minutes));
    if (next != current) db.update(QStringLiteral("lietadlo"), {{QStringLiteral("motohodiny"), next}}, QStringLiteral("ID = ?"), {id});
}

QVariant group_or_null(bool charged, qint64 group) { return charged ? QVariant(group) : QVariant(QMetaType::fromType<qint64>()); }

// The columns every logbook row of a leg shares with its flight row.
struct LegRow {
    QDate date;
    QVariant takeoffTime, landingTime;
    QString takeoffPlace, landingPlace;
    qint64 aircraft = 0;
    qint64 minutes = 0;
    QString note;
    bool night = false, accident = false;
    int book = 0;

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

struct TowPlan {
    LegRow leg;
    qint64 pilot = 0;
    QVariant starts;
    Money price;
    bool charged = false;
};

TowPlan plan_tow(const TowLegEntry &t, const QDate &date)
{
    TowPlan p;
    p.leg = {date,
             time_value(t.takeoffTime),
             time_value(t.landingTime),
             t.takeoffPlace,
             t.landingPlace,
             required_int(t.aircraftNumber),
             flight_minutes(t.minutes),
             t.note,
             t.night,
             t.accident,
             1};
    p.pilot = required_int(t.pilotNumber);
    p.starts = optional_int(t.starts);
    p.price = amount_of(t.price);
    p.charged = leg_charged(t.payers);
    return p;
}

// What a glider and a motor entry share, converted and checked before
// anything is written.
struct CrewLeg {
    QDate date;
    LegRow leg;
    qint64 pilot = 0;
    QString pilotDisplay;
    QString second;  // the second person's display text as chosen, "" for none
    QVariant secondNumber;
    bool instructorFlight = false;
    Money price;
    QVariant flightType, pilotKind, secondKind, task, skupina;
    bool charged = false;
};

template <class Entry>
CrewLeg plan_crew_leg(const Entry &e, int book)
{
    CrewLeg c;
    c.date = flight_date(e.date);
    c.leg = {c.date,
             time_value(e.takeoffTime),
             time_value(e.landingTime),
             e.takeoffPlace,
             e.landingPlace,
             required_int(e.aircraftNumber),
             flight_minutes(e.minutes),
             e.note,
             e.night,
             e.accident,
             book};
    c.pilot = required_int(e.pilotNumber);
    c.pilotDisplay = e.pilotDisplay;
    c.price = amount_of(e.price);
    c.second = e.secondPersonDisplay;
    c.secondNumber = c.second.isEmpty() ? QVariant() : QVariant(required_int(e.secondPersonNumber));
    c.instructorFlight = e.instructorFlight;
    c.flightType = optional_int(e.flightTypeId);
    c.pilotKind = optional_int(e.pilotFlightKindId);
    c.secondKind = optional_int(e.secondFlightKindId);
    c.task = optional_int(e.taskId);
    c.skupina = optional_int(e.groupId);
    c.charged = leg_charged(e.payers);
    return c;
}

// The pilot's logbook row and, with a second person, that person's row;
// crew holds what both rows share. The second person's row names the pilot
// and carries the instructor flag and the second pilot's kind of flight.
void write_crew_logbook(const Db &db, const QList<Field> &crew, const CrewLeg &c, const QString &pilotOsoba2)
{
    db.insert(kZapisnik, QList<Field>(crew) << Field{QStringLiteral("ID"), c.pilot}
                                            << Field{QStringLiteral("osoba2"), text_or_null(pilotOsoba2)}
                                            << Field{QStringLiteral("id_druh_letu"), c.pilotKind});
    if (!c.second.isEmpty())
        db.insert(kZapisnik, QList<Field>(crew) << Field{QStringLiteral("ID"), c.secondNumber}
                                                << Field{QStringLiteral("osoba2"), text_or_null(c.pilotDisplay)}
                                                << Field{QStringLiteral("instruktorsky_let"), c.instructorFlight}
                                                << Field{QStringLiteral("id_druh_letu"), c.secondKind});
}

void write_glider_flight(const Db &db, const GliderFlightEntry &e)
{
    const CrewLeg c = plan_crew_leg(e, 0);
    const qint64 starts = required_int(e.starts);
    const QVariant launch = optional_int(e.launchMethodId), km = optional_int(e.distanceKm);
    std::optional<TowPlan> tow;
    if (e.tow) tow = plan_tow(*e.tow, c.date);

    const qint64 group = db.nextNumber(kPayments, QStringLiteral("ID"));
    if (tow)
        lock_changed_rows(db, {&e.payers, &e.tow->payers}, {c.leg.aircraft, tow->leg.aircraft});
    else
        lock_changed_rows(db, {&e.payers}, {c.leg.aircraft});

    qint64 towLet = 0;
    std::array<qint64, 4> towKeys{};
    if (tow) {
        QList<Field> f = tow->leg.fields();
        f << Field{QStringLiteral("ID"), tow->pilot} << Field{QStringLiteral("cena"), money_value(tow->price)}
          << Field{QStringLiteral("aerovlek"), true} << Field{QStringLiteral("pocet_startov"), tow->starts}
          << Field{QStringLiteral("id_platba"), group_or_null(tow->charged, group)};
        towLet = db.insert(kLet, f, QStringLiteral("id_let"));
        if (tow->charged) towKeys = write_payments(db, e.tow->payers, group, QStringLiteral("aerovlek ") + e.tow->registration);
    }

    const QString osoba2 = strip_trailing_slash(c.second);
    QList<Field> f = c.leg.fields();
    f << Field{QStringLiteral("ID"), c.pilot} << Field{QStringLiteral("osoba2"), text_or_null(osoba2)}
      << Field{QStringLiteral("instruktorsky_let"), e.instructorFlight} << Field{QStringLiteral("prelet"), e.crossCountry}
      << Field{QStringLiteral("aerovlek"), e.aerotow} << Field{QStringLiteral("navijak"), e.winch}
      << Field{QStringLiteral("preskusanie"), e.periodicCheck} << Field{QStringLiteral("id_typ_letu"), c.flightType}
      << Field{QStringLiteral("id_druh_letu"), c.pilotKind} << Field{QStringLiteral("id_typ_ulohy"), c.task}
      << Field{QStringLiteral("id_sposob_startu"), launch} << Field{QStringLiteral("pocet_startov"), starts}
      << Field{QStringLiteral("nalet_km"), km} << Field{QStringLiteral("cena"), money_value(c.price)} << Field{QStringLiteral("rulez"), 0}
      << Field{QStringLiteral("id_aerovlek"), towLet} << Field{QStringLiteral("id_skupina"), c.skupina}
      << Field{QStringLiteral("id_platba"), group_or_null(c.charged, group)};
    const qint64 gliderLet = db.insert(kLet, f, QStringLiteral("id_let"));
    std::array<qint64, 4> keys{};
    if (c.charged) keys = write_payments(db, e.payers, group, QStringLiteral("poplatok za let ") + e.registration);

    // Logbook rows of the glider's crew.
    QList<Field> crew = c.leg.fields();
    crew << Field{QStringLiteral("aerovlek"), e.aerotow} << Field{QStringLiteral("prelet"), e.crossCountry}
         << Field{QStringLiteral("preskusanie"), e.periodicCheck} << Field{QStringLiteral("id_typ_letu"), c.flightType}
         << Field{QStringLiteral("id_typ_ulohy"), c.task} << Field{QStringLiteral("id_typ_startu"), launch}
         << Field{QStringLiteral("nalet_km"), km} << Field{QStringLiteral("rulez"), 0} << Field{QStringLiteral("pocet_startov"), starts}
         << Field{QStringLiteral("navijak"), e.winch} << Field{QStringLiteral("id_skupina"), c.skupina}
         << Field{QStringLiteral("id_platba"), c.charged ? group : 0} << Field{QStringLiteral("id_let"), gliderLet};
    write_crew_logbook(db, crew, c, osoba2);
    if (tow) {
        QList<Field> t = tow->leg.fields();
        t << Field{QStringLiteral("ID"), tow->pilot} << Field{QStringLiteral("rulez"), 0} << Field{QStringLiteral("aerovlek"), true}
          << Field{QStringLiteral("pocet_startov"), tow->starts} << Field{QStringLiteral("id_platba"), tow->charged ? group : 0}
          << Field{QStringLiteral("id_let"), towLet};
        db.insert(kZapisnik, t);
    }

    charge_payers(db, c.date, e.payers, keys, e.registration);
    if (tow) charge_payers(db, c.date, e.tow->payers, towKeys, e.tow->registration);

    advance_engine_hours(db, e.aircraftNumber, int(c.leg.minutes));
    if (tow) advance_engine_hours(db, e.tow->aircraftNumber, int(tow->leg.minutes));
}

void write_motor_flight(const Db &db, const MotorFlightEntry &e)
{
    const CrewLeg c = plan_crew_leg(e, 1);
    const QVariant starts = optional_int(e.starts);

    const qint64 group = db.nextNumber(kPayments, QStringLiteral("ID"));
    lock_changed_rows(db, {&e.payers}, {c.leg.aircraft});

    QList<Field> common = c.leg.fields();
    common << Field{QStringLiteral("rulez"), e.rules} << Field{QStringLiteral("preskusanie"), e.periodicCheck}
           << Field{QStringLiteral("id_typ_letu"), c.flightType} << Field{QStringLiteral("id_typ_ulohy"), c.task}
           << Field{QStringLiteral("id_skupina"), c.skupina} << Field{QStringLiteral("pocet_startov"), starts};
    QList<Field> f = common;
    f << Field{QStringLiteral("ID"), c.pilot} << Field{QStringLiteral("osoba2"), text_or_null(c.second)}
      << Field{QStringLiteral("instruktorsky_let"), e.instructorFlight} << Field{QStringLiteral("id_druh_letu"), c.pilotKind}
      << Field{QStringLiteral("cena"), money_value(c.price)} << Field{QStringLiteral("id_platba"), group_or_null(c.charged, group)};
    const qint64 motorLet = db.insert(kLet, f, QStringLiteral("id_let"));
    std::array<qint64, 4> keys{};
    if (c.charged) keys = write_payments(db, e.payers, group, QStringLiteral("poplatok za let ") + e.registration);

    common << Field{QStringLiteral("id_platba"), c.charged ? group : 0} << Field{QStringLiteral("id_let"), motorLet};
    write_crew_logbook(db, common, c, c.second);

    charge_payers(db, c.date, e.payers, keys, e.registration);
    advance_engine_hours(db, e.aircraftNumber, int(c.leg.minutes));
}

}  // namespace

QString missing_flights_right_text() { return QStringLiteral("Nemáte oprávnenie na správu letov."); }

bool ensure_flights_right()
{
    if (has_right(kRightFlights)) return true;
    show_message_box(missing_flights_right_text(), QString(), kError);
    return false;
}

qint64 add_flight_payment(const Db &db, bool zKonta, qint64 group, const QString &payer, const QString &amount, const QString &note)
{
    if (payer.trimmed().isEmpty() || amount.trimmed().isEmpty()) return 0;
    return db.insert(kPayments,
                     {{QStringLiteral("z_konta"), zKonta},
                      {QStringLiteral("ID"), group},
                      {QStringLiteral("id_osoba"), required_int(payer)},
                      {QStringLiteral("suma"), money_value(amount_of(amount))},
                      {QStringLiteral("poznamka"), text_or_null(note)}},
                     QStringLiteral("id_platba_za_let"));
}

bool add_glider_logbook_flight(const Db &db, const GliderFlightEntry &entry)
{
    if (!ensure_flights_right()) return false;
    const WriteContext ctx{QString::fromLatin1(kMainWindowName), QString::fromLatin1(kGliderWriteLabel), QString(), true};
    return run_write(db, ctx, [&] { write_glider_flight(db, entry); });
}

bool add_motor_logbook_flight(const Db &db, const MotorFlightEntry &entry)
{
    if (!ensure_flights_right()) return false;
    const WriteContext ctx{QString::fromLatin1(kMainWindowName), QString::fromLatin1(kMotorWriteLabel), QString(), true};
    return run_write(db, ctx, [&] { write_motor_flight(db, entry); });
}

}  // namespace velmora
