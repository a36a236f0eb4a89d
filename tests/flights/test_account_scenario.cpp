// Many flights, payments, transfers and deletions in a row, and the same on
// one PostgreSQL database from four processes at once: afterwards every
// member's balance agrees with his cash book and his balance history.
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTextStream>

#include "core/settings/settings.h"
#include "flights/flight_deletion.h"
#include "flights/flight_recording.h"
#include "members/cashbook.h"
#include "members/member_records.h"
#include "support/club_fixtures.h"
#include "support/flight_entries.h"
#include "support/test_support.h"

using namespace velmora;
using namespace velmora::test;

namespace {

constexpr int kMembers = 6;
constexpr qint64 kGlider = 10, kTowPlane = 20, kMotorPlane = 30;

// Members 1 to kMembers through the member routine, each with his opening
// cash-book row and history row; a glider, a tow plane and a motor plane.
void seed_club(const Db &db)
{
    for (int i = 1; i <= kMembers; ++i) {
        MemberInput in;
        in.priezvisko = QStringLiteral("Člen%1").arg(i);
        in.meno = QStringLiteral("Ján");
        in.aktivny = true;
        in.amount = QStringLiteral("%1,50").arg(200 * i - 300);
        if (velmora::add_member(db, in) != i) qFatal("member %d not added", i);
    }
    add_aircraft(db, kGlider, QStringLiteral("OM-1234"), true, false, QStringLiteral("100:00"));
    add_aircraft(db, kTowPlane, QStringLiteral("OM-MAA"), false, true, QStringLiteral("200:00"));
    add_aircraft(db, kMotorPlane, QStringLiteral("OM-ZZZ"), false, false, QStringLiteral("300:00"));
}

QString member_of(QRandomGenerator &rng) { return QString::number(1 + rng.bounded(kMembers)); }

// An amount typed as a user might: whole crowns up to 199 with the given
// number of decimals ("12,345").
QString typed_amount(QRandomGenerator &rng, int decimals)
{
    qint64 unit = 1;
    for (int i = 0; i < decimals; ++i) unit *= 10;
    const qint64 raw = qint64(rng.bounded(200)) * unit + qint64(rng.bounded(quint32(unit)));
    QString text = QString::number(raw / unit);
    if (decimals > 0) text += u',' + QStringLiteral("%1").arg(raw % unit, decimals, 10, QLatin1Char('0'));
    return text;
}

// Up to four payers, some from the account, some in cash.
FlightPayers random_payers(QRandomGenerator &rng, int decimals)
{
    FlightPayers payers;
    const int count = 1 + rng.bounded(4);
    for (int i = 0; i < count; ++i) payers[i] = {member_of(rng), typed_amount(rng, decimals), rng.bounded(4) != 0};
    return payers;
}

// What a glider and a motor entry share: a day of the month, the aircraft,
// the pilot, the minutes, the price and the payers.
template <class Entry>
Entry flight_entry(QRandomGenerator &rng, const QString &pilot, qint64 aircraft, const QString &registration, int month, int decimals)
{
    Entry e;
    e.date = QStringLiteral("%1.%2.2025").arg(1 + rng.bounded(28)).arg(month);
    e.aircraftNumber = QString::number(aircraft);
    e.registration = registration;
    e.pilotNumber = pilot;
    e.pilotDisplay = QStringLiteral("Člen%1 Ján").arg(pilot);
    e.starts = QStringLiteral("1");
    e.minutes = QString::number(5 + rng.bounded(300));
    e.payers = random_payers(rng, decimals);
    e.price = paid_in_all(e.payers);
    return e;
}

// A winch launch or an aerotow with its tow leg.
GliderFlightEntry glider_entry(QRandomGenerator &rng, const QString &pilot, int decimals)
{
    GliderFlightEntry e = flight_entry<GliderFlightEntry>(rng, pilot, kGlider, QStringLiteral("OM-1234"), 6, decimals);
    if (rng.bounded(2) == 0) {
        e.winch = true;
        return e;
    }
    e.aerotow = true;
    TowLegEntry t;
    t.aircraftNumber = QString::number(kTowPlane);
    t.registration = QStringLiteral("OM-MAA");
    t.pilotNumber = member_of(rng);
    t.minutes = QString::number(5 + rng.bounded(15));
    t.starts = QStringLiteral("1");
    t.payers = random_payers(rng, decimals);
    t.price = paid_in_all(t.payers);
    e.tow = t;
    return e;
}

MotorFlightEntry motor_entry(QRandomGenerator &rng, const QString &pilot, int decimals)
{
    return flight_entry<MotorFlightEntry>(rng, pilot, kMotorPlane, QStringLiteral("OM-ZZZ"), 7, decimals);
}

CashbookEntryInput cashbook_entry(QRandomGenerator &rng, bool transfer)
{
    CashbookEntryInput in;
    in.memberNumber = member_of(rng);
    in.date = QStringLiteral("%1.8.2025").arg(1 + rng.bounded(28));
    in.amount = typed_amount(rng, 3);
    if (Money::parse(in.amount).rounded(2).isZero()) in.amount = QStringLiteral("1");
    in.paymentTypeId = QStringLiteral("1");
    in.paymentTypeText = QStringLiteral("vklad na konto");
    in.paymentMethodId = QStringLiteral("2");
    in.vydaj = transfer || rng.bounded(2) == 0;
    in.transfer = transfer;
    if (transfer) {
        do {
            in.receiverNumber = member_of(rng);
        } while (in.receiverNumber == in.memberNumber);
    }
    return in;
}

// A flight the deletion routines take: a glider row, or a motor row that is
// no tow leg. 0 when there is none.
qint64 deletable_flight(const Db &db, QRandomGenerator &rng, const QVariant &pilot, bool *glider)
{
    QList<std::pair<qint64, bool>> flights;
    QSqlQuery q = db.exec(pilot.isValid()
                              ? QStringLiteral("SELECT id_let, kniha FROM let WHERE (kniha = 0 OR aerovlek = ?) AND ID = ? ORDER BY id_let")
                              : QStringLiteral("SELECT id_let, kniha FROM let WHERE (kniha = 0 OR aerovlek = ?) ORDER BY id_let"),
                          pilot.isValid() ? QVariantList{false, pilot} : QVariantList{false});
    while (q.next()) flights.append({q.value(0).toLongLong(), int_of(q.value(1)) == 0});
    if (flights.isEmpty()) return 0;
    const auto &f = flights[rng.bounded(int(flights.size()))];
    *glider = f.second;
    return f.first;
}

// Every member whose balance differs from his signed account rows in the
// cash book (the opening row among them), or from his last history row.
QStringList balances_out_of_step(const Db &db, bool cashbook)
{
    QStringList out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT ID, konto FROM osoba ORDER BY ID"));
    while (q.next()) {
        const qint64 member = q.value(0).toLongLong();
        const Money konto = money_of(q.value(1));
        Money other;
        if (cashbook) {
            QSqlQuery rows = db.exec(QStringLiteral("SELECT suma, vydaj FROM pokladna WHERE ID = ? AND z_konta = ?"), {member, true});
            while (rows.next()) other += rows.value(1).toBool() ? -money_of(rows.value(0)) : money_of(rows.value(0));
        } else {
            other = money_of(db.scalar(QStringLiteral("SELECT suma FROM obraty WHERE ID = ? ORDER BY id_obraty DESC"), {member}));
        }
        if (konto != other) out << QStringLiteral("%1: %2 against %3").arg(member).arg(konto.toText(4), other.toText(4));
    }
    return out;
}

// Answers every question with "OK" and "Áno" and counts the error reports.
struct Agreeing {
    Agreeing() : saved(interaction())
    {
        interaction().messageBox = [](const QString &, const QString &, int kind) { return kind == kOkCancel ? int(kOk) : int(kYes); };
        interaction().reportError = [this](const QString &, const QString &label, const QString &, const QString &message) {
            errors << label + QStringLiteral(": ") + message;
        };
    }
    ~Agreeing() { interaction() = saved; }
    Interaction saved;
    QStringList errors;
};

// One of the processes of the PostgreSQL test: records flights of its own
// pilot with payers from the whole club, deletes some of them again and
// books payments and transfers between members. Prints what it did on one
// line.
int run_worker(const QString &address, int worker)
{
    program_state().rights[kRightFlights] = true;
    const Db db = Db::openPostgres(QString::fromLatin1(kClubConnection), address);
    Agreeing answers;
    QRandomGenerator rng(7000 + worker);
    const QString pilot = QString::number(worker);
    int recorded = 0, failedRecordings = 0, deleted = 0, failedDeletions = 0;
    for (int i = 0; i < 48; ++i) {
        if (i % 4 == 3) {
            if (add_cashbook_entry(db, cashbook_entry(rng, rng.bounded(2) == 0)) == 0) ++failedRecordings;
            continue;
        }
        if (i % 4 == 2) {
            bool glider = true;
            const qint64 flight = deletable_flight(db, rng, pilot.toLongLong(), &glider);
            if (flight == 0) continue;
            const DeletionOutcome r = glider ? delete_glider_flight(db, flight) : delete_motor_flight(db, flight);
            (r == DeletionOutcome::Deleted ? deleted : failedDeletions) += 1;
            continue;
        }
        const bool ok = rng.bounded(3) == 0 ? add_motor_logbook_flight(db, motor_entry(rng, pilot, 2))
                                            : add_glider_logbook_flight(db, glider_entry(rng, pilot, 2));
        (ok ? recorded : failedRecordings) += 1;
    }
    QTextStream(stdout) << "recorded " << recorded << " failedRecordings " << failedRecordings << " deleted " << deleted
                        << " failedDeletions " << failedDeletions << " errors " << answers.errors.size() << '\n';
    for (const QString &e : answers.errors) QTextStream(stderr) << e << '\n';
    return 0;
}

}  // namespace

class TestAccountScenario : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        for (Right r : {kRightFlights, kRightMembers, kRightAccounts}) program_state().rights[r] = true;
    }

    // A few hundred recordings, payments, transfers and deletions with
    // shares typed to three decimals, from one seeded random source.
    void balancesAgreeAfterRandomOperations()
    {
        TempClubDb club;
        const Db &db = club.db();
        Agreeing answers;
        seed_club(db);
        QRandomGenerator rng(20250614);
        int done = 0;
        for (int i = 0; i < 300; ++i) {
            const int kind = rng.bounded(10);
            bool ok = true;
            if (kind < 4) {
                ok = add_glider_logbook_flight(db, glider_entry(rng, member_of(rng), 3));
            } else if (kind < 6) {
                ok = add_motor_logbook_flight(db, motor_entry(rng, member_of(rng), 3));
            } else if (kind < 7) {
                ok = add_cashbook_entry(db, cashbook_entry(rng, false)) > 0;
            } else if (kind < 8) {
                ok = add_cashbook_entry(db, cashbook_entry(rng, true)) > 0;
            } else {
                bool glider = true;
                const qint64 flight = deletable_flight(db, rng, QVariant(), &glider);
                if (flight == 0) continue;
                ok = (glider ? delete_glider_flight(db, flight) : delete_motor_flight(db, flight)) == DeletionOutcome::Deleted;
            }
            QVERIFY2(ok, qPrintable(QStringLiteral("operation %1 of kind %2: %3").arg(i).arg(kind).arg(answers.errors.join(u'\n'))));
            ++done;
        }
        QVERIFY(done > 250);
        QVERIFY(answers.errors.isEmpty());
        QCOMPARE(balances_out_of_step(db, false), QStringList());
        QCOMPARE(balances_out_of_step(db, true), QStringList());
    }

    // Four processes as four PCs on one PostgreSQL database, recording,
    // paying and deleting at once: no deletion fails, no money is lost.
    void fourProcessesOnePostgresDatabase()
    {
        if (!postgres_mode()) QSKIP("PostgreSQL only: several PCs share a club database only there.");
        TempClubDb club;
        const Db &db = club.db();
        {
            Agreeing answers;
            seed_club(db);
        }
        QList<QProcess *> workers;
        for (int w = 1; w <= 4; ++w) {
            auto *p = new QProcess(this);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("VELMORA_SCENARIO_WORKER"), QString::number(w));
            env.insert(QStringLiteral("VELMORA_SCENARIO_DB"), club.path());
            p->setProcessEnvironment(env);
            p->start(QCoreApplication::applicationFilePath(), {});
            workers << p;
        }
        int deleted = 0, recorded = 0;
        for (QProcess *p : workers) {
            QVERIFY(p->waitForFinished(240000));
            QCOMPARE(p->exitCode(), 0);
            const QString out = QString::fromUtf8(p->readAllStandardOutput()).trimmed();
            const QStringList f = out.split(u' ');
            QVERIFY2(f.size() == 10, qPrintable(out));
            QVERIFY2(f[3] == u"0" && f[7] == u"0" && f[9] == u"0", qPrintable(out + u'\n' + QString::fromUtf8(p->readAllStandardError())));
            recorded += f[1].toInt();
            deleted += f[5].toInt();
        }
        QVERIFY(recorded > 60);
        QVERIFY(deleted > 20);
        // Every balance is what was booked by hand (the opening row among
        // it) less what the remaining flights charged, and agrees with cash
        // book and history.
        QCOMPARE(balances_out_of_step(db, true), QStringList());
        QCOMPARE(balances_out_of_step(db, false), QStringList());
        for (int m = 1; m <= kMembers; ++m) {
            Money expected;
            QSqlQuery q =
                db.exec(QStringLiteral("SELECT suma, vydaj FROM pokladna WHERE ID = ? AND z_konta = ? AND (za_let IS NULL OR za_let = ?)"),
                        {m, true, false});
            while (q.next()) expected += q.value(1).toBool() ? -money_of(q.value(0)) : money_of(q.value(0));
            q = db.exec(QStringLiteral("SELECT suma FROM platba_za_let WHERE id_osoba = ? AND z_konta = ?"), {m, true});
            while (q.next()) expected -= money_of(q.value(0));
            QCOMPARE(money_of(db.scalar(QStringLiteral("SELECT konto FROM osoba WHERE ID = ?"), {m})), expected);
        }
        QCOMPARE(count_rows(db, QStringLiteral("pokladna"), QStringLiteral("za_let = ?"), {true}),
                 count_rows(db, QStringLiteral("platba_za_let"), QStringLiteral("z_konta = ?"), {true}));
        qInfo("deadlocks the server detected: %lld",
              int_of(db.scalar(QStringLiteral("SELECT deadlocks FROM pg_stat_database WHERE datname = current_database()"))));
    }
};

int main(int argc, char **argv)
{
    VelmoraTestApplication app(argc, argv);
    init_program_locale();
    if (qEnvironmentVariableIsSet("VELMORA_SCENARIO_WORKER"))
        return run_worker(qEnvironmentVariable("VELMORA_SCENARIO_DB"), qEnvironmentVariableIntValue("VELMORA_SCENARIO_WORKER"));
    TestAccountScenario tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "test_account_scenario.moc"
