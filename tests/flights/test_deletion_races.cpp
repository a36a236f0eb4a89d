// Two or three PCs delete the same row at the same moment. Each PC is a
// process of its own (the data layer and the interaction routines keep
// per-process state): a copy of this program started as a worker on the same
// club database, which waits for one line on its input and then runs the
// deletion through its routine, answering every question with "OK" and
// "Áno". The lines go to all workers at once, so their deletions overlap.
//
// Every round writes its row through the program's own routines, races, and
// is checked against a hand count: every balance, engine-hours figure and
// row count as before the row was written, exactly one PC deleted, each other
// PC told that the row is gone and nothing else. On PostgreSQL the server's
// deadlock counter must not move either: a deadlock is rerun silently, but
// only after the server's deadlock timeout, with the user waiting.
#include <QMap>
#include <QProcess>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>

#include "aircraft/aircraft_records.h"
#include "aircraft/prices.h"
#include "core/base/value_texts.h"
#include "core/settings/settings.h"
#include "flights/flight_deletion.h"
#include "flights/flight_recording.h"
#include "members/cashbook_deletion.h"
#include "members/membership_fees.h"
#include "support/club_fixtures.h"
#include "support/flight_entries.h"
#include "support/member_entries.h"
#include "support/test_support.h"

using namespace velmora;
using namespace velmora::test;

namespace {

constexpr int kRounds = 20;
const char *const kWorkerVariable = "VELMORA_RACE_DB";

// ---- the worker: one PC ---------------------------------------------------

bool run_deletion(const Db &db, const QString &what, qint64 key)
{
    if (what == u"glider") return delete_glider_flight(db, key) == DeletionOutcome::Deleted;
    if (what == u"motor") return delete_motor_flight(db, key) == DeletionOutcome::Deleted;
    if (what == u"cashbook") return delete_cashbook_entry(db, key, 0) == CashbookDeletionOutcome::Deleted;
    if (what == u"fee") return ask_and_delete_membership_fee(db, key) == FeeDeletionOutcome::Deleted;
    if (what == u"price") return delete_price(key, db);
    if (what == u"aircraft") return delete_aircraft(key, db);
    qFatal("unknown deletion %s", qPrintable(what));
}

// Takes lines "routine key [delay in microseconds]" until "quit"; answers
// each with "deleted" or "kept", a tab, then what the PC was told (messages
// and error reports), separated by a unit separator, line ends escaped.
int run_worker(const QString &address)
{
    for (bool &r : program_state().rights) r = true;
    const Db db = Db::open(QString::fromLatin1(kClubConnection), address);
    QStringList told;
    interaction().messageBox = [&](const QString &text, const QString &, int kind) {
        if (kind == kInformation || kind == kError) told << text;
        return kind == kOkCancel ? int(kOk) : int(kYes);
    };
    interaction().reportError = [&](const QString &, const QString &label, const QString &, const QString &message) {
        told << QStringLiteral("error report %1: %2").arg(label, message);
    };
    QTextStream in(stdin), out(stdout);
    out << "ready" << Qt::endl;
    QString line;
    while (in.readLineInto(&line) && line != u"quit") {
        told.clear();
        const QStringList f = line.split(u' ');
        if (const int delay = f.value(2).toInt(); delay > 0) QThread::usleep(delay);
        const bool deleted = run_deletion(db, f.value(0), f.value(1).toLongLong());
        out << (deleted ? "deleted" : "kept") << '\t' << told.join(QChar(0x1f)).replace(u'\n', QStringLiteral("\\n")) << Qt::endl;
    }
    return 0;
}

// ---- the PCs as the test drives them --------------------------------------

struct PcAnswer {
    bool deleted = false;
    QStringList told;
};

class Pcs {
public:
    Pcs(const TempClubDb &club, int count)
    {
        for (int i = 0; i < count; ++i) {
            auto *p = new QProcess;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QString::fromLatin1(kWorkerVariable), club.path());
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(), {});
            workers_ << p;
        }
        for (QProcess *p : workers_)
            if (readLine(p) != u"ready") qFatal("a worker did not start");
    }
    ~Pcs()
    {
        for (QProcess *p : workers_) p->write("quit\n");
        for (QProcess *p : workers_) {
            if (!p->waitForFinished(30000)) p->kill();
            delete p;
        }
    }
    Pcs(const Pcs &) = delete;
    Pcs &operator=(const Pcs &) = delete;

    // Hands every PC its line before reading any answer.
    QList<PcAnswer> race(const QStringList &lines)
    {
        // QProcess sends what was written only from its event loop or a
        // wait: each line leaves before the first answer is waited for.
        for (int i = 0; i < workers_.size(); ++i) workers_[i]->write((lines[i] + u'\n').toUtf8());
        for (QProcess *p : workers_)
            if (!p->waitForBytesWritten(60000)) qFatal("a worker stopped reading");
        QList<PcAnswer> answers;
        for (QProcess *p : workers_) {
            const QString line = readLine(p);
            const qsizetype tab = line.indexOf(u'\t');
            PcAnswer a;
            a.deleted = line.left(tab) == u"deleted";
            const QString told = line.mid(tab + 1).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
            if (!told.isEmpty()) a.told = told.split(QChar(0x1f));
            answers << a;
        }
        return answers;
    }

private:
    static QString readLine(QProcess *p)
    {
        while (!p->canReadLine())
            if (!p->waitForReadyRead(60000)) qFatal("a worker stopped answering");
        return QString::fromUtf8(p->readLine()).chopped(1);
    }

    QList<QProcess *> workers_;
};

// ---- the hand count ---------------------------------------------------------

// Every figure a deletion moves: balances, engine hours in minutes, and the
// number of rows of each table a deletion takes rows from.
struct Figures {
    QMap<qint64, Money> balances;
    QMap<qint64, qint64> engineMinutes;
    QMap<QString, qint64> rows;
    bool operator==(const Figures &) const = default;
};

Figures figures(const Db &db)
{
    Figures f;
    QSqlQuery q = db.exec(QStringLiteral("SELECT ID, konto FROM osoba"));
    while (q.next()) f.balances[q.value(0).toLongLong()] = money_of(q.value(1));
    q = db.exec(QStringLiteral("SELECT ID, motohodiny FROM lietadlo"));
    while (q.next()) f.engineMinutes[q.value(0).toLongLong()] = hhmm_to_minutes(q.value(1).toString());
    for (const char *table : {"let", "zapisnik", "platba_za_let", "pokladna", "clenstvo", "cena", "lietadlo"})
        f.rows[QString::fromLatin1(table)] = count_rows(db, QString::fromLatin1(table));
    return f;
}

QString describe(const Figures &f)
{
    QStringList parts;
    for (auto it = f.balances.begin(); it != f.balances.end(); ++it)
        parts << QStringLiteral("konto %1 %2").arg(it.key()).arg(it->toText(3));
    for (auto it = f.engineMinutes.begin(); it != f.engineMinutes.end(); ++it)
        parts << QStringLiteral("motohodiny %1 %2 min").arg(it.key()).arg(it.value());
    for (auto it = f.rows.begin(); it != f.rows.end(); ++it) parts << QStringLiteral("%1 %2 rows").arg(it.key()).arg(it.value());
    return parts.join(QStringLiteral(", "));
}

// The server's count of deadlocks in this database, once every other
// connection to it has ended: a server process adds its count to the
// statistics before it leaves the list of connections. 0 on SQLite, whose
// writers never wait for each other in a circle.
qint64 deadlocks(const Db &db)
{
    if (db.dialect() != Dialect::PostgreSQL) return 0;
    for (int i = 0; i < 1000; ++i) {
        if (int_of(db.scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND pid <> "
                                            "pg_backend_pid()"))) == 0)
            break;
        QThread::msleep(10);
    }
    return int_of(db.scalar(QStringLiteral("SELECT deadlocks FROM pg_stat_database WHERE datname = current_database()")));
}

QString difference(const Figures &before, const Figures &after, int round)
{
    if (after == before) return {};
    return QStringLiteral("round %1\nexpected %2\nfound    %3").arg(round).arg(describe(before), describe(after));
}

// ---- what each round writes -----------------------------------------------

qint64 last_key(const Db &db, const QString &sql) { return int_of(db.scalar(sql)); }

// A winch launch of member 1 on glider 10, paid from the accounts of members
// 1 and 2.
qint64 record_winch(const Db &db)
{
    GliderFlightEntry e = glider_flight();
    e.payers[0] = {QStringLiteral("1"), QStringLiteral("24,50"), true};
    e.payers[1] = {QStringLiteral("2"), QStringLiteral("15,50"), true};
    if (!add_glider_logbook_flight(db, e)) qFatal("winch launch not recorded");
    return last_key(db, QStringLiteral("SELECT max(id_let) FROM let WHERE kniha = 0"));
}

// The aerotow with member 2 in the second seat and a cash payer beside the
// account payers, so that both legs, three logbook rows and both kinds of
// payment go.
qint64 record_aerotow(const Db &db)
{
    GliderFlightEntry e = aerotow_flight();
    e.payers[1] = {QStringLiteral("4"), QStringLiteral("7,25"), false};
    e.price = paid_in_all(e.payers);
    if (!add_glider_logbook_flight(db, e)) qFatal("aerotow not recorded");
    return last_key(db, QStringLiteral("SELECT max(id_let) FROM let WHERE kniha = 0"));
}

// Member 4 flies motor aircraft 30 for 74 minutes, paid by her and member 2
// from their accounts and by member 1 in cash.
qint64 record_motor_flight(const Db &db)
{
    MotorFlightEntry e = motor_flight();
    e.landingTime = QStringLiteral("9:14");
    e.minutes = QStringLiteral("74");
    e.payers[1] = {QStringLiteral("2"), QStringLiteral("20,00"), true};
    e.payers[2] = {QStringLiteral("1"), QStringLiteral("5,00"), false};
    e.price = paid_in_all(e.payers);
    if (!add_motor_logbook_flight(db, e)) qFatal("motor flight not recorded");
    return last_key(db, QStringLiteral("SELECT max(id_let) FROM let WHERE kniha = 1"));
}

// Member 1 sends 25,50 to member 3: the payer half's key.
qint64 book_transfer(const Db &db)
{
    CashbookEntryInput in = cashbook_entry(1, QStringLiteral("25,50"), true);
    in.transfer = true;
    in.receiverNumber = QStringLiteral("3");
    if (add_cashbook_entry(db, in) == 0) qFatal("transfer not booked");
    return int_of(db.scalar(QStringLiteral("SELECT max(id_pokladna) FROM pokladna WHERE vydaj = ? AND je_prevod = ?"), {true, true}));
}

// Member 3 pays a fee of 500 from his account: the fee row's key.
qint64 book_fee(const Db &db)
{
    MembershipFeeInput in;
    in.memberNumber = QStringLiteral("3");
    in.date = QStringLiteral("15.3.2025");
    in.amount = QStringLiteral("500");
    in.fromAccount = true;
    in.typeId = QStringLiteral("1");
    in.year = QStringLiteral("2025");
    in.paymentMethodId = QStringLiteral("1");
    const qint64 key = add_membership_fee(db, in);
    if (key == 0) qFatal("fee not booked");
    return key;
}

qint64 add_commercial_price(const Db &db)
{
    if (!add_price({30, 2, QStringLiteral("komerčná"), QStringLiteral("99,50")}, db)) qFatal("price not added");
    return last_key(db, QStringLiteral("SELECT max(id_cena) FROM cena"));
}

// Aircraft 50 with a price of its own, which goes with it.
qint64 add_spare_aircraft(const Db &db)
{
    add_aircraft(db, 50, QStringLiteral("OM-DEL"), false, false, QStringLiteral("3:00"));
    if (!add_price({50, 1, QStringLiteral("aeroklubová"), QStringLiteral("80")}, db)) qFatal("price not added");
    return 50;
}

struct RaceCase {
    const char *deletion;  // the worker's word for the routine
    std::function<qint64(const Db &)> write;
    const char *gone;  // what every PC but the one that deleted is told
};

QMap<QString, RaceCase> race_cases()
{
    return {
        {QStringLiteral("winch launch"), {"glider", record_winch, kFlightGone}},
        {QStringLiteral("aerotow"), {"glider", record_aerotow, kFlightGone}},
        {QStringLiteral("motor flight"), {"motor", record_motor_flight, kFlightGone}},
        {QStringLiteral("cash-book transfer"), {"cashbook", book_transfer, kCashbookRowGone}},
        {QStringLiteral("membership fee"), {"fee", book_fee, kFeeGone}},
        {QStringLiteral("price"), {"price", add_commercial_price, kPriceGone}},
        {QStringLiteral("aircraft"), {"aircraft", add_spare_aircraft, kAircraftGone}},
    };
}

}  // namespace

class TestDeletionRaces : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        for (bool &r : program_state().rights) r = true;
    }

    void sameRowDeletedOnSeveralPcs_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("pcs");
        for (const QString &row : race_cases().keys()) QTest::newRow(qPrintable(row + QStringLiteral(", 2 PCs"))) << row << 2;
        for (const char *row : {"aerotow", "motor flight"})
            QTest::newRow((row + std::string(", 3 PCs")).c_str()) << QString::fromLatin1(row) << 3;
    }
    void sameRowDeletedOnSeveralPcs()
    {
        QFETCH(QString, row);
        QFETCH(int, pcs);
        const RaceCase c = race_cases().value(row);
        TempClubDb club;
        const Db &db = club.db();
        seed_flying_club(db);
        Script script;
        const qint64 deadlocksBefore = deadlocks(db);
        {
            Pcs racing(club, pcs);
            for (int round = 0; round < kRounds; ++round) {
                const Figures before = figures(db);
                const qint64 key = c.write(db);
                QVERIFY(figures(db) != before);
                const QList<PcAnswer> answers =
                    racing.race(QStringList(pcs, QString::fromLatin1(c.deletion) + u' ' + QString::number(key)));
                int deleted = 0;
                for (const PcAnswer &a : answers) {
                    deleted += a.deleted;
                    QCOMPARE(a.told, a.deleted ? QStringList() : QStringList{QString::fromUtf8(c.gone)});
                }
                QVERIFY2(deleted == 1, qPrintable(QStringLiteral("round %1: %2 PCs deleted").arg(round).arg(deleted)));
                const Figures after = figures(db);
                QVERIFY2(after == before, qPrintable(difference(before, after, round)));
            }
        }
        QVERIFY(script.errors.isEmpty());
        QCOMPARE(deadlocks(db), deadlocksBefore);
    }

    // One PC deletes a motor flight while the other deletes one of its fees
    // from the cash book. Both may succeed, the cash book first; the flight
    // deletion always does. They lock in one order, so neither waits for a
    // deadlock to be found.
    void flightAndItsFeeDeletedOnTwoPcs()
    {
        TempClubDb club;
        const Db &db = club.db();
        seed_flying_club(db);
        Script script;
        const qint64 deadlocksBefore = deadlocks(db);
        int cashBookFirst = 0;
        {
            Pcs racing(club, 2);
            for (int round = 0; round < kRounds; ++round) {
                const Figures before = figures(db);
                const qint64 flight = record_motor_flight(db);
                const qint64 fee =
                    int_of(db.scalar(QStringLiteral("SELECT id_pokladna FROM pokladna WHERE ID = 4 AND za_let = ?"), {true}));
                QVERIFY(fee > 0);
                // The cash book starts up to about 4 ms later, round by
                // round, so that some rounds find the flight deletion
                // between its locks.
                const QList<PcAnswer> answers =
                    racing.race({QStringLiteral("motor %1").arg(flight), QStringLiteral("cashbook %1 %2").arg(fee).arg(round * 50)});
                QVERIFY2(answers[0].deleted && answers[0].told.isEmpty(), qPrintable(answers[0].told.join(u'\n')));
                QCOMPARE(answers[1].told, answers[1].deleted ? QStringList() : QStringList{QString::fromUtf8(kCashbookRowGone)});
                cashBookFirst += answers[1].deleted;
                const Figures after = figures(db);
                QVERIFY2(after == before, qPrintable(difference(before, after, round)));
            }
        }
        qInfo("the cash book deleted first in %d of %d rounds", cashBookFirst, kRounds);
        QVERIFY(script.errors.isEmpty());
        QCOMPARE(deadlocks(db), deadlocksBefore);
    }
};

int main(int argc, char **argv)
{
    VelmoraTestApplication app(argc, argv);
    init_program_locale();
    if (qEnvironmentVariableIsSet(kWorkerVariable)) return run_worker(qEnvironmentVariable(kWorkerVariable));
    TestDeletionRaces tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "test_deletion_races.moc"
