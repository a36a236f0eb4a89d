// velmora_bench: the program's lists, exports, write routines, statistics
// and logbook report timed beside the bare SQLite engine running the same
// statements, in one run, alternating, several rounds. Run by hand; not a
// test.
//
//   velmora_bench [--quick] [--flights N] [--aerotows N] [--rounds N] [--db FILE]
//                 [--case TEXT] [--no-memory]
//
// The club database is built by the program's own test-data generator and
// recording routine (--db keeps it for later runs, which then work on a copy).
// Each case is a row of a table: the program's work, the untimed set-up
// before it, and the bare side, which by default runs the statements the
// program ran, captured from its connection (bare_engine.h), on a copy of
// the club file of its own. The table gives, per case, the statements one
// round ran on each side. A case for a new list or statistic is one more
// row.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>

#include "bench/bare_engine.h"
#include "bench/bench_club.h"
#include "core/base/interaction.h"
#include "core/base/paths.h"
#include "core/base/value_texts.h"
#include "core/db/schema.h"
#include "core/kit/grid.h"
#include "core/settings/date_filter.h"
#include "core/settings/settings.h"
#include "flights/flight_deletion.h"
#include "flights/flight_statistics.h"
#include "flights/widgets/z_let.h"
#include "flights/widgets/z_zapisnik.h"
#include "members/widgets/z_clen.h"
#include "members/widgets/z_pokladna.h"

using namespace velmora;
using namespace velmora::bench;

namespace {

QTextStream out(stdout);
QTextStream err(stderr);

// What went wrong inside the program while it was timed: a timed run that
// failed is no measurement.
int failures = 0;
// The reports open the file they wrote: counted, never opened.
int filesOpened = 0;

void install_interactions()
{
    Interaction &h = interaction();
    h.messageBox = [](const QString &text, const QString &, int kind) {
        if (kind == kQuestion) return int(kYes);
        if (kind == kOkCancel) return int(kOk);
        err << "message: " << QString(text).replace(u'\r', u' ') << "\n";
        err.flush();
        ++failures;
        return int(kNone);
    };
    h.reportError = [](const QString &window, const QString &label, const QString &, const QString &message) {
        err << "error in " << window << " / " << label << ": " << message << "\n";
        err.flush();
        ++failures;
    };
    h.openUrl = [](const QUrl &) {
        ++filesOpened;
        return true;
    };
    auto engine = std::make_shared<std::mt19937>(20260501);
    h.random = [engine](int bound) { return bound <= 1 ? 0 : int((*engine)() % unsigned(bound)); };
}

// --- memory -----------------------------------------------------------------

qint64 status_kb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The peak from here on: the kernel resets the high-water mark to the
// present size.
void reset_peak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// --- statistics ---------------------------------------------------------------

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    if (n == 0) return 0;
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

QString time_text(double ms)
{
    if (ms >= 1000) return QString::number(ms / 1000, 'f', 2) + QStringLiteral(" s");
    if (ms >= 100) return QString::number(ms, 'f', 0) + QStringLiteral(" ms");
    if (ms >= 10) return QString::number(ms, 'f', 1) + QStringLiteral(" ms");
    return QString::number(ms, 'f', 2) + QStringLiteral(" ms");
}

QString size_text(qint64 kb)
{
    if (kb >= 10 * 1024) return QString::number(double(kb) / 1024, 'f', 0) + QStringLiteral(" MB");
    if (kb >= 1024) return QString::number(double(kb) / 1024, 'f', 1) + QStringLiteral(" MB");
    return QString::number(kb) + QStringLiteral(" KB");
}

QString count_text(qint64 n) { return QLocale(QLocale::English).toString(n); }

// --- cases ----------------------------------------------------------------------

// Prepares one round of the bare side, untimed, and gives its timed work.
using BareRound = std::function<std::function<void()>()>;

struct Case {
    Case(const QString &n, const std::function<void()> &before, const std::function<void()> &work, const std::function<void()> &after = {})
        : name(n), setup(before), run(work), teardown(after)
    {}
    QString name;
    std::function<void()> setup;     // untimed, before each run of the program
    std::function<void()> run;       // the program's work
    std::function<void()> teardown;  // after the last round
    std::function<void()> before;    // before the first round
    int rounds = 0;                  // 0: as many as the options say
    BareRound bare;
    QList<double> program, engine;  // milliseconds per round
    // The statements of one round: those the program ran, as the engine
    // reported them to the capture, and those the bare side ran.
    std::shared_ptr<int> programStatements = std::make_shared<int>(-1);
    int bareStatements = -1;
};

struct Options {
    ClubSize size;
    int rounds = 7;
    QString only;  // only the cases whose name holds this
    bool memory = true;
    QString db;
    QString schema;
};

class Bench {
public:
    Bench(const Options &o, const QString &workDir, const QString &dbPath) : o_(o), work_(workDir), path_(dbPath) {}

    void open()
    {
        db_ = Db::openSqlite(QString::fromLatin1(kClubConnection), path_);
        bare_ = std::make_unique<BareEngine>(work_ + QStringLiteral("/bare.vlm"), sqlite_handle(db_));
    }

    // The statements of the program's set-up and work, captured once on the
    // first round and replayed on every round.
    BareRound replaying(const std::function<void()> &setup, const std::function<void()> &run, const std::shared_ptr<int> &statements)
    {
        auto runs = std::make_shared<std::vector<StatementRun>>();
        auto captured = std::make_shared<bool>(false);
        return [this, setup, run, runs, captured, statements]() -> std::function<void()> {
            if (!*captured) {
                Capture c(sqlite_handle(db_));
                if (setup) setup();
                c.nextPhase();
                run();
                c.stop();
                *runs = c.runs();
                *captured = true;
                *statements = c.statements(1);
            }
            bare_->closeAll();
            bare_->replay(*runs, 0);
            return [this, runs] { bare_->replay(*runs, 1); };
        };
    }

    void measure(Case &c)
    {
        err << "  " << c.name << "\n";
        err.flush();
        if (c.before) c.before();
        const int rounds = c.rounds > 0 ? c.rounds : o_.rounds;
        for (int round = -1; round < rounds; ++round) {  // round -1 warms both sides up
            for (int side = 0; side < 2; ++side) {
                const bool program = (side == 0) == (round % 2 == 0);
                double ms = 0;
                const int before = failures;
                if (program) {
                    if (c.setup) c.setup();
                    QElapsedTimer t;
                    t.start();
                    c.run();
                    ms = double(t.nsecsElapsed()) / 1e6;
                } else {
                    const std::function<void()> work = c.bare();
                    const int before = bare_->statementsRun();
                    QElapsedTimer t;
                    t.start();
                    work();
                    ms = double(t.nsecsElapsed()) / 1e6;
                    c.bareStatements = bare_->statementsRun() - before;
                }
                if (failures != before) throw std::runtime_error("the program failed in: " + c.name.toStdString());
                if (round >= 0) (program ? c.program : c.engine).append(ms);
            }
        }
        bare_->closeAll();
        if (c.teardown) c.teardown();
    }

    void runCases()
    {
        program_state().rights[kRightFlights] = true;
        settings() = ProgramSettings();
        const int year = QDate::currentDate().year() - 2;
        global_date_filter() = DateFilter{true, QDate(year - 1, 12, 31), QDate(year + 1, 1, 1)};
        Tz_LET yearList(db_);
        global_date_filter() = DateFilter();
        Tz_LET allList(db_);
        // The cash book of every member and the members list: lists of
        // amounts, dates and flags, and of names.
        Tz_pokladna cashbook(db_, 0);
        Tz_clen members(db_);
        yearList.requery();
        allList.requery();
        yearRows_ = yearList.recordCount();
        allRows_ = allList.recordCount();
        cashbook.requery();
        members.requery();
        const int registration = allList.model()->record().indexOf(QStringLiteral("imatrikulacia"));
        const auto clearLists = [&] {
            yearList.model()->clear();
            allList.model()->clear();
            cashbook.model()->clear();
            members.model()->clear();
        };
        const auto fetchAll = [](ListWindow &list) {
            while (list.model()->canFetchMore()) list.model()->fetchMore();
        };

        cases_.push_back(
            {QStringLiteral("flights list, one year (%1 rows): open").arg(count_text(yearRows_)), {}, [&] { yearList.requery(); }});
        cases_.push_back(
            {QStringLiteral("flights list, one year: fetch every row"), [&] { yearList.requery(); }, [&] { fetchAll(yearList); }});
        cases_.push_back({QStringLiteral("flights list, all rows: open"), {}, [&] { allList.requery(); }});
        cases_.push_back(
            {QStringLiteral("flights list, all rows: fetch every row"), [&] { allList.requery(); }, [&] { fetchAll(allList); }});
        // The registration is a text: sorted in the Slovak alphabetical
        // order, on the bare side too (the same collation is registered
        // there).
        cases_.push_back({QStringLiteral("flights list, all rows: click a column title"),
                          [&] {
                              allList.setOrder({});
                              allList.requery();
                          },
                          [&] { emit allList.grid()->horizontalHeader()->sectionClicked(registration); }});
        cases_.push_back({QStringLiteral("cash-book list (%1 rows): fetch every row").arg(count_text(cashbook.recordCount())),
                          [&] { cashbook.requery(); }, [&] { fetchAll(cashbook); }});
        cases_.push_back({QStringLiteral("members list (%1 rows): fetch every row").arg(count_text(members.recordCount())),
                          [&] { members.requery(); }, [&] { fetchAll(members); }});
        for (Case &c : cases_) c.bare = replaying(c.setup, c.run, c.programStatements);

        // The export's bare side is the engine writing the same rows as CSV.
        const QString csvName = QStringLiteral("bench_lety");
        Case csv{QStringLiteral("CSV export of %1 rows").arg(count_text(allRows_)), {}, [&] { export_grid_csv(csvName, allList.grid()); }};
        auto statement = std::make_shared<StatementRun>();
        csv.bare = [this, statement, run = csv.run]() -> std::function<void()> {
            if (statement->sql.isEmpty()) {
                Capture c(sqlite_handle(db_));
                run();
                c.stop();
                for (const StatementRun &r : c.runs())
                    if (r.continues < 0 && r.rows > statement->rows) *statement = r;
            }
            return [this, statement] { bare_->writeCsv(*statement, work_ + QStringLiteral("/bare.csv")); };
        };
        csv.teardown = clearLists;
        cases_.push_back(csv);

        // A commit waits for the disk, which other work on the machine makes
        // uneven: the writes, quick ones, get more rounds.
        const int writeRounds = std::max(25, 4 * o_.rounds);
        // Recording: the bare side replays the statements of one recorded
        // aerotow, as the program recorded it; both add a flight per round.
        const QDate day = QDate::currentDate().addDays(-3);
        int n = 1000000;
        // A list's open statement would keep the bare side from committing.
        Case record{QStringLiteral("record one aerotow, four payers per leg, with commit"), {}, [&] {
                        if (!add_glider_logbook_flight(db_, aerotow_entry(o_.size, n++, day))) ++failures;
                    }};
        // The bare side's file is a copy of the program's as the program
        // records the flight it replays: the keys its statements name are
        // the keys its own rows get.
        record.before = [&] {
            clearLists();
            bare_->copyFrom(sqlite_handle(db_));
        };
        record.rounds = writeRounds;
        record.bare = replaying({}, record.run, record.programStatements);
        cases_.push_back(record);

        // Deleting: alike aerotows, one per round and side. Before the first
        // round the bare side's file becomes a copy of the program's, with
        // every flight to delete; its statements each round are those of the
        // program deleting, and committing, the flight of the same number.
        QList<qint64> programTargets, bareTargets;
        for (int i = 0; i < 2 * (writeRounds + 1); ++i) {
            if (!add_glider_logbook_flight(db_, aerotow_entry(o_.size, 777, day))) throw std::runtime_error("no flight to delete");
            (i % 2 ? bareTargets : programTargets).append(int_of(db_.scalar(QStringLiteral("SELECT max(id_let) FROM let"))));
        }
        Case remove{QStringLiteral("delete a flight with six refunds, with commit"), {}, [&, i = 0]() mutable {
                        if (delete_glider_flight(db_, programTargets.value(i++)) != DeletionOutcome::Deleted) ++failures;
                    }};
        remove.before = [&] {
            clearLists();
            bare_->copyFrom(sqlite_handle(db_));
        };
        remove.rounds = writeRounds;
        remove.bare = [&, i = 0, statements = remove.programStatements]() mutable -> std::function<void()> {
            auto runs = std::make_shared<std::vector<StatementRun>>();
            Capture c(sqlite_handle(db_));
            if (delete_glider_flight(db_, bareTargets.value(i++)) != DeletionOutcome::Deleted) ++failures;
            c.stop();
            *runs = c.runs();
            *statements = c.statements(0);
            return [this, runs] { bare_->replay(*runs, 0); };
        };
        cases_.push_back(remove);

        addStatisticsAndLogbookCases(year);

        err << "timing, " << o_.rounds << " rounds:\n";
        std::erase_if(cases_, [this](const Case &c) { return !c.name.contains(o_.only, Qt::CaseInsensitive); });
        for (Case &c : cases_) measure(c);
    }

    void report(const QList<QStringList> &memory)
    {
        QFile load(QStringLiteral("/proc/loadavg"));
        const QByteArray loadavg = load.open(QIODevice::ReadOnly) ? load.readAll().split(' ').mid(0, 3).join(' ') : QByteArray("?");
        out << "\nSQLite " << sqlite3_libversion() << "; load average " << loadavg << " on " << QThread::idealThreadCount() << " cores; "
            << count_text(allRows_) << " flights, " << count_text(o_.size.members) << " members, " << count_text(o_.size.aircraft)
            << " aircraft; " << o_.rounds << " rounds (the writes " << std::max(25, 4 * o_.rounds)
            << "), alternating; the ratio is the median of the per-round ratios.\n\n";
        const int w = 56;
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                   .arg(QStringLiteral("work"), -w)
                   .arg(QStringLiteral("program min"), 12)
                   .arg(QStringLiteral("median"), 10)
                   .arg(QStringLiteral("bare min"), 12)
                   .arg(QStringLiteral("median"), 10)
                   .arg(QStringLiteral("ratio"), 7)
                   .arg(QStringLiteral("statements"), 12);
        for (const Case &c : cases_) {
            QList<double> ratios;
            for (qsizetype r = 0; r < c.program.size(); ++r) ratios.append(c.program[r] / std::max(c.engine[r], 1e-6));
            // Per round: those the program ran, and those the bare side ran.
            const QString statements = *c.programStatements >= 0 && c.bareStatements >= 0
                                           ? QStringLiteral("%1 / %2").arg(*c.programStatements).arg(c.bareStatements)
                                           : QStringLiteral("-");
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                       .arg(c.name, -w)
                       .arg(time_text(*std::min_element(c.program.cbegin(), c.program.cend())), 12)
                       .arg(time_text(median(c.program)), 10)
                       .arg(time_text(*std::min_element(c.engine.cbegin(), c.engine.cend())), 12)
                       .arg(time_text(median(c.engine)), 10)
                       .arg(QString::number(median(ratios), 'f', 2), 7)
                       .arg(statements, 12);
        }
        out << "\nstatements: run in one round by the program, as the engine reported them, and by the bare side.\n";
        if (!memory.isEmpty()) out << "\nmemory, each measured in a process of its own:\n";
        for (const QStringList &line : memory) out << "  " << line.join(QStringLiteral("; ")) << "\n";
        out.flush();
    }

    int yearRows() const { return yearRows_; }

private:
    // The sixteen rankings for one year and for the whole period, the
    // logbook window opened for all members and for the member with the
    // most rows in the year, and his activity report for that year. The bare side replays
    // what the program ran; for the report it writes no file. The windows
    // live only while their case runs: an open list would keep the bare side
    // of the writes from committing.
    void addStatisticsAndLogbookCases(int year)
    {
        const StatisticsPeriod wholeYear{QDate(year, 1, 1), QDate(year, 12, 31)};
        for (const StatisticsPeriod &period : {wholeYear, StatisticsPeriod{}})
            for (int i = 0; i < kStatisticsCount; ++i) {
                // Ranking the whole period takes a while: only for a case that runs.
                const QString name = QStringLiteral("statistic %1, %2")
                                         .arg(i)
                                         .arg(period.isEmpty() ? QStringLiteral("whole period") : QString::number(year));
                if (!name.contains(o_.only, Qt::CaseInsensitive)) continue;
                Case c{name + QStringLiteral(" (%1 rows)").arg(count_text(statistic_rows(db_, i, period).size())), {}, [this, i, period] {
                           statistic_rows(db_, i, period);
                       }};
                c.bare = replaying(c.setup, c.run, c.programStatements);
                cases_.push_back(c);
            }

        // The member with the most rows in the year, so that his report has something to add up.
        const QVariantList yearBounds{date_value(wholeYear.from), date_value(wholeYear.to)};
        const qint64 member = int_of(db_.scalar(
            QStringLiteral("SELECT ID FROM zapisnik WHERE datum >= ? AND datum <= ? GROUP BY ID ORDER BY count(*) DESC, ID LIMIT 1"),
            yearBounds));
        auto logbook = std::make_shared<std::unique_ptr<Tz_zapisnik>>();
        for (const qint64 who : {qint64(0), member}) {
            const qint64 rows = int_of(who ? db_.scalar(QStringLiteral("SELECT count(*) FROM zapisnik WHERE ID = ?"), {who})
                                           : db_.scalar(QStringLiteral("SELECT count(*) FROM zapisnik")));
            Case open{QStringLiteral("logbook window, %1 (%2 rows): open")
                          .arg(who ? QStringLiteral("one member") : QStringLiteral("all members"), count_text(rows)),
                      [logbook] { logbook->reset(); },
                      [this, logbook, who] {
                          *logbook = std::make_unique<Tz_zapisnik>(db_, who, kBothLogbooks);
                          if (!(*logbook)->isOpen()) ++failures;
                      },
                      [logbook] { logbook->reset(); }};
            open.bare = replaying(open.setup, open.run, open.programStatements);
            cases_.push_back(open);
        }

        // The report over the rows of the year in the list's opening order.
        const qint64 yearRows = int_of(db_.scalar(
            QStringLiteral("SELECT count(*) FROM zapisnik WHERE ID = ? AND datum >= ? AND datum <= ?"), QVariantList{member} + yearBounds));
        Case report{QStringLiteral("activity report, one member, %1 (%2 rows)").arg(year).arg(yearRows),
                    [logbook] { (*logbook)->setOrder({}); },
                    [logbook] {
                        const int before = filesOpened;
                        (*logbook)->TlacitHtml();
                        if (filesOpened != before + 1) ++failures;
                    },
                    [logbook] { logbook->reset(); }};
        report.before = [this, logbook, year, member] {
            global_date_filter() = DateFilter{true, QDate(year - 1, 12, 31), QDate(year + 1, 1, 1)};
            *logbook = std::make_unique<Tz_zapisnik>(db_, member, kBothLogbooks);
            global_date_filter() = DateFilter();
        };
        report.bare = replaying(report.setup, report.run, report.programStatements);
        cases_.push_back(report);
    }

    Options o_;
    QString work_, path_;
    Db db_;
    std::unique_ptr<BareEngine> bare_;
    std::vector<Case> cases_;
    int yearRows_ = 0, allRows_ = 0;
};

// --- memory children ----------------------------------------------------------

// A child process opens the list (within years from..to, all when 0) and
// prints what the list or its CSV export cost.
int child_main(const QStringList &args)
{
    const QString kind = args.value(0), path = args.value(1);
    const int from = args.value(2).toInt(), to = args.value(3).toInt();
    QTemporaryDir dir;
    set_program_dir(dir.path());
    program_state().rights[kRightFlights] = true;
    if (from > 0) global_date_filter() = DateFilter{true, QDate(from - 1, 12, 31), QDate(to + 1, 1, 1)};
    const Db db = Db::openSqlite(QString::fromLatin1(kClubConnection), path);
    Tz_LET list(db);
    const qint64 before = status_kb("VmRSS:");
    list.requery();
    const qint64 opened = status_kb("VmRSS:");
    if (kind == u"list") {
        const int first = list.model()->rowCount();
        while (list.model()->canFetchMore()) list.model()->fetchMore();
        const qint64 all = status_kb("VmRSS:");
        out << "rows=" << list.model()->rowCount() << " first=" << first << " opened_kb=" << opened - before << " all_kb=" << all - before
            << "\n";
    } else {
        reset_peak();
        const qint64 start = status_kb("VmRSS:");
        export_grid_csv(QStringLiteral("bench_lety"), list.grid());
        out << "rows=" << list.recordCount() << " peak_kb=" << status_kb("VmHWM:") - start << "\n";
    }
    out.flush();
    return failures == 0 ? 0 : 1;
}

QHash<QString, qint64> run_child(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--child")} + args);
    p.waitForFinished(-1);
    QHash<QString, qint64> values;
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression pair(QStringLiteral("(\\w+)=(-?\\d+)"));
    for (auto it = pair.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        values.insert(m.captured(1), m.captured(2).toLongLong());
    }
    if (p.exitCode() != 0 || values.isEmpty()) throw std::runtime_error("a memory measurement failed: " + text.toStdString());
    return values;
}

QList<QStringList> measure_memory(const QString &path)
{
    QList<QStringList> lines;
    const auto list = run_child({QStringLiteral("list"), path});
    const qint64 fetched = list.value(QStringLiteral("rows")) - list.value(QStringLiteral("first"));
    const qint64 grown = list.value(QStringLiteral("all_kb")) - list.value(QStringLiteral("opened_kb"));
    lines.append({QStringLiteral("flights list of %1 rows: opened +%2")
                      .arg(count_text(list.value(QStringLiteral("rows"))), size_text(list.value(QStringLiteral("opened_kb")))),
                  QStringLiteral("every row fetched +%1").arg(size_text(list.value(QStringLiteral("all_kb")))),
                  QStringLiteral("%1 KB per fetched row").arg(fetched > 0 ? double(grown) / double(fetched) : 0.0, 0, 'f', 2)});
    const int year = QDate::currentDate().year() - 2;
    QStringList peaks;
    for (const QStringList &span :
         {QStringList{QString::number(year - 1), QString::number(year)}, QStringList{QStringLiteral("0"), QStringLiteral("0")}}) {
        const auto e = run_child(QStringList{QStringLiteral("export"), path} + span);
        peaks.append(
            QStringLiteral("%1 rows +%2").arg(count_text(e.value(QStringLiteral("rows"))), size_text(e.value(QStringLiteral("peak_kb")))));
    }
    lines.append({QStringLiteral("CSV export, peak above the opened list: ") + peaks.join(QStringLiteral(", "))});
    return lines;
}

void create_club_file(const QString &schemaDir, const QString &path)
{
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot create " + path.toStdString());
    }
    {
        const Db db = Db::openSqlite(QStringLiteral("bench_build"), path);
        create_schema(db, read_text_file(schemaDir + QStringLiteral("/club.schema")),
                      read_text_file(schemaDir + QStringLiteral("/club_seed.sql")));
    }
    Db::close(QStringLiteral("bench_build"));
}

}  // namespace

// The offscreen platform's remarks about window sizes are no findings.
void quiet(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (text.contains(QLatin1String("propagateSizeHints")) || text.contains(QLatin1String("XDG_RUNTIME_DIR"))) return;
    if (type != QtDebugMsg) err << text << "\n";
}

int main(int argc, char **argv)
{
    qInstallMessageHandler(quiet);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    init_program_locale();
    install_interactions();
    const QStringList args = app.arguments();
    if (args.value(1) == u"--child") return child_main(args.mid(2));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times Velmora beside the bare SQLite engine running the same statements."));
    parser.addHelpOption();
    const QCommandLineOption quick(QStringLiteral("quick"), QStringLiteral("A tenth of the club: 20,011 flights, 2,000 aerotows."));
    const QCommandLineOption flights(QStringLiteral("flights"), QStringLiteral("Flight rows in all (200011)."), QStringLiteral("N"));
    const QCommandLineOption aerotows(QStringLiteral("aerotows"), QStringLiteral("Recorded aerotows (20000)."), QStringLiteral("N"));
    const QCommandLineOption rounds(QStringLiteral("rounds"), QStringLiteral("Timed rounds per case (7)."), QStringLiteral("N"));
    const QCommandLineOption keep(QStringLiteral("db"), QStringLiteral("Keeps the built club database here and uses it when it exists."),
                                  QStringLiteral("FILE"));
    const QCommandLineOption schema(QStringLiteral("schema"), QStringLiteral("The schema folder (data/schema of the sources)."),
                                    QStringLiteral("DIR"), QStringLiteral(VELMORA_BENCH_SCHEMA_DIR));
    const QCommandLineOption only(QStringLiteral("case"), QStringLiteral("Times only the cases whose name holds TEXT."),
                                  QStringLiteral("TEXT"));
    const QCommandLineOption noMemory(QStringLiteral("no-memory"), QStringLiteral("Leaves out the memory measurements."));
    parser.addOptions({quick, flights, aerotows, rounds, keep, schema, only, noMemory});
    parser.process(app);

    Options o;
    if (parser.isSet(quick)) {
        o.size.flights = 20011;
        o.size.aerotows = 2000;
    }
    if (parser.isSet(flights)) o.size.flights = parser.value(flights).toInt();
    if (parser.isSet(aerotows)) o.size.aerotows = parser.value(aerotows).toInt();
    if (parser.isSet(rounds)) o.rounds = std::max(1, parser.value(rounds).toInt());
    o.db = parser.value(keep);
    o.schema = parser.value(schema);
    o.only = parser.value(only);
    o.memory = !parser.isSet(noMemory);

    try {
        QTemporaryDir work;
        if (!work.isValid()) throw std::runtime_error("no temporary folder");
        QDir(work.path()).mkpath(QStringLiteral("program/exports/csv"));
        QDir(work.path()).mkpath(QStringLiteral("program/exports/html"));
        QDir(work.path()).mkpath(QStringLiteral("program/templates"));
        for (const char *name : {"01_template", "02_template"})
            if (!QFile::copy(QStringLiteral(VELMORA_BENCH_TEMPLATES_DIR "/") + QLatin1String(name),
                             work.filePath(QStringLiteral("program/templates/") + QLatin1String(name))))
                throw std::runtime_error(std::string("no report template ") + name);
        set_program_dir(work.path() + QStringLiteral("/program"));
        const QString path = work.filePath(QStringLiteral("databaza.vlm"));
        if (!o.db.isEmpty() && QFile::exists(o.db)) {
            err << "using " << o.db << "\n";
            if (!QFile::copy(o.db, path)) throw std::runtime_error("cannot copy " + o.db.toStdString());
        } else {
            err << "building the club database\n";
            err.flush();
            QElapsedTimer t;
            t.start();
            create_club_file(o.schema, path);
            {
                const Db db = Db::openSqlite(QStringLiteral("bench_build"), path);
                build_club(db, o.size, [](const QString &what) {
                    err << "  " << what << "\n";
                    err.flush();
                });
            }
            Db::close(QStringLiteral("bench_build"));
            err << "  built in " << time_text(double(t.elapsed())) << "\n";
            if (!o.db.isEmpty() && !QFile::copy(path, o.db)) throw std::runtime_error("cannot keep " + o.db.toStdString());
        }
        if (failures) throw std::runtime_error("building the club database failed");

        err << "memory\n";
        err.flush();
        const QList<QStringList> memory = o.memory ? measure_memory(path) : QList<QStringList>();
        {
            Bench bench(o, work.path(), path);
            bench.open();
            bench.runCases();
            bench.report(memory);
        }
        Db::close(QString::fromLatin1(kClubConnection));
    } catch (const std::exception &e) {
        err << "velmora_bench: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
