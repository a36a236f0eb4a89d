/*
 * Builds the test fixtures. Club and program databases are made from the schema files in the
 * source tree, either as temporary SQLite files or, when VELMORA_TEST_PG holds a PostgreSQL
 * address, as fresh databases on that server, created and dropped through one shared admin
 * connection. OtherWriter, inject_failure, break_connection and UnreachableDatabase act out, in
 * both dialects, another PC's locks, failing writes, lost connections and a database that cannot
 * be reached. TempProgramDir points program_dir at an installation-like folder, and Script swaps
 * the global Interaction routines for recording, queue-driven ones until it is destroyed.
 */
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "core/base/encoding.h"
#include "core/base/paths.h"
#include "core/base/report.h"
#include "core/db/schema.h"

namespace velmora::test {

QString data_dir() { return QStringLiteral(VELMORA_SOURCE_DATA_DIR); }

QStringList club_tables()
{
    QStringList names;
    // Keeps each table's name in the schema's order; OtherWriter locks exactly these tables on
    // PostgreSQL.
    for (const TableDef &t : parse_schema(read_text_file(data_dir() + QStringLiteral("/schema/club.schema"))).tables) names << t.name;
    return names;
}

void build_database(const QString &kind, const QString &path)
{
    {
        // WriteOnly creates the file or empties an existing one, so the schema is always built on
        // an empty file.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) qFatal("cannot create %s", qPrintable(path));
    }
    // The inner block ends db's life before Db::close(conn) runs, so no handle on that connection
    // is left when it is closed.
    const QString conn = QStringLiteral("build_") + kind;
    {
        Db db = Db::openSqlite(conn, path);
        create_schema(db, read_text_file(data_dir() + QStringLiteral("/schema/") + kind + QStringLiteral(".schema")),
                      read_text_file(data_dir() + QStringLiteral("/schema/") + kind + QStringLiteral("_seed.sql")));
    }
    Db::close(conn);
}

QByteArray expected_report(const QStringList &lines)
{
    QList<QByteArray> head, foot;
    QString error;
    read_template_lines(data_dir() + QStringLiteral("/templates/01_template"), kReportHeadLines, &head, &error);
    read_template_lines(data_dir() + QStringLiteral("/templates/02_template"), kReportFootLines, &foot, &error);
    // The head lines are joined by CR LF with one more after the last: head lines A and B give
    // "A\r\nB\r\n".
    QByteArray out = head.join("\r\n") + "\r\n";
    // Only the body lines are converted to windows-1250; the head and foot are the template bytes
    // as read.
    for (const QString &l : lines) out += to_windows1250(l) + "\r\n";
    return out + foot.join("\r\n") + "\r\n";
}

QByteArray file_bytes(const QString &path)
{
    QFile f(path);
    // The "<missing>" marker means a missing file never equals an expected empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString postgres_test_address()
{
    const QString a = qEnvironmentVariable("VELMORA_TEST_PG");
    // An address that isPostgresAddress rejects counts as unset, so the suite then runs on SQLite.
    return Db::isPostgresAddress(a) ? a : QString();
}

bool postgres_mode() { return !postgres_test_address().isEmpty(); }

namespace {

const QString kPgAdmin = QStringLiteral("velmora_test_admin");

// The server connection that creates and drops the test databases; it stays
// on the database named in VELMORA_TEST_PG.
Db pg_admin()
{
    // Reuses the connection under kPgAdmin while it is open, and opens it only otherwise.
    Db admin(kPgAdmin);
    if (!admin.isOpen()) admin = Db::openPostgres(kPgAdmin, postgres_test_address());
    return admin;
}

QString pg_database_address(const QString &database)
{
    QUrl url(postgres_test_address());
    url.setPath(u'/' + database);
    return url.toString();
}

}  // namespace

TempClubDb::TempClubDb(const QString &connection)
{
    if (!postgres_mode()) {
        path_ = dir_.filePath(QStringLiteral("databaza.vlm"));
        build_database(QStringLiteral("club"), path_);
        db_ = Db::openSqlite(connection, path_);
        return;
    }
    // The pid and serial together keep names distinct across parallel test processes and across
    // fixtures in one process: pid 4211's third fixture is velmora_t_4211_3.
    static int serial = 0;
    // Only our own digits: the name is no bound value.
    pgName_ = QStringLiteral("velmora_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++serial);
    // Any failure while creating, opening or seeding the database ends the whole run.
    try {
        pg_admin().exec(QStringLiteral("CREATE DATABASE %1").arg(pgName_));
        path_ = pg_database_address(pgName_);
        db_ = Db::openPostgres(connection, path_);
        create_schema(db_, read_text_file(data_dir() + QStringLiteral("/schema/club.schema")),
                      read_text_file(data_dir() + QStringLiteral("/schema/club_seed.sql")));
    } catch (const std::exception &e) {
        qFatal("PostgreSQL test database %s: %s", qPrintable(pgName_), e.what());
    }
}

TempClubDb::~TempClubDb()
{
    // The fixture's own connection closes before the drop, so it is not among the sessions the
    // drop has to end.
    Db::close(db_.connectionName());
    // In SQLite mode nothing more is needed, because QTemporaryDir removes the file with dir_.
    if (pgName_.isEmpty()) return;
    try {
        try {
            // FORCE ends connections the test left open, but may not end an
            // autovacuum worker; a plain DROP stops that one itself.
            pg_admin().exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgName_));
        } catch (const DbError &) {
            pg_admin().exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(pgName_));
        }
    } catch (const std::exception &e) {
        // A destructor must not throw, so a failed drop only warns and leaves the database on the
        // server.
        qWarning("PostgreSQL test database %s not dropped: %s", qPrintable(pgName_), e.what());
    }
}

OtherWriter::OtherWriter(const TempClubDb &club, const QString &connection) : db_(club.openOther(connection))
{
    if (club.isPostgres()) {
        // This is set on the connection under test, so its writes against the locked tables fail
        // after 50 ms instead of waiting.
        club.db().exec(QStringLiteral("SET lock_timeout = '50ms'"));
        // A non-empty tables_ is what marks PostgreSQL mode in begin and keepReadersOut.
        tables_ = club_tables();
    } else {
        // A zero busy timeout on both connections makes either side fail at once on a lock.
        club.db().exec(QStringLiteral("PRAGMA busy_timeout = 0"));
        db_.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
    }
    begin();
}

OtherWriter::~OtherWriter()
{
    try {
        // Errors are swallowed so that the connection is still closed, for example when it was
        // already broken by break_connection.
        if (open_) rollback();
    } catch (const std::exception &) {}
    Db::close(db_.connectionName());
}

void OtherWriter::begin()
{
    if (tables_.isEmpty()) {
        // Takes SQLite's reserved lock at once: others may read, but none can begin a write.
        db_.exec(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        // EXCLUSIVE lets others read, as SQLite's reserved lock does.
        db_.exec(QStringLiteral("BEGIN"));
        db_.exec(QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(tables_.join(QStringLiteral(", "))));
    }
    open_ = true;
}

void OtherWriter::keepReadersOut()
{
    if (tables_.isEmpty()) {
        // The open transaction is rolled back and begun again as EXCLUSIVE, so writes made in it
        // are lost.
        if (open_) db_.exec(QStringLiteral("ROLLBACK"));
        db_.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    } else {
        if (!open_) begin();
        // ACCESS EXCLUSIVE conflicts even with a plain SELECT's lock, so readers wait too. begin()
        // runs first because LOCK TABLE needs a transaction.
        db_.exec(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(tables_.join(QStringLiteral(", "))));
    }
    open_ = true;
}

void OtherWriter::commit()
{
    // open_ is cleared before COMMIT, so a COMMIT that throws is not followed by a rollback in the
    // destructor.
    open_ = false;
    db_.exec(QStringLiteral("COMMIT"));
}

void OtherWriter::rollback()
{
    open_ = false;
    db_.exec(QStringLiteral("ROLLBACK"));
}

void inject_failure(const Db &db, const QString &event, const QString &condition)
{
    if (db.dialect() == Dialect::SQLite) {
        const QString when = condition.isEmpty() ? QString() : QStringLiteral(" WHEN ") + condition;
        // For example "BEFORE INSERT ON obraty" with "NEW.ID = 7" gives a trigger WHEN NEW.ID = 7
        // whose RAISE(ABORT) undoes the statement.
        db.exec(QStringLiteral("CREATE TRIGGER injected %1%2 BEGIN SELECT RAISE(ABORT, 'injected'); END").arg(event, when));
        return;
    }
    // With no condition the test is TRUE, so every row of the event fails.
    const QString test = condition.isEmpty() ? QStringLiteral("TRUE") : condition;
    // Rows that pass go through unchanged: OLD is returned for DELETE and NEW otherwise, as a
    // BEFORE row trigger needs.
    db.exec(QStringLiteral("CREATE OR REPLACE FUNCTION injected() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                           "IF %1 THEN RAISE EXCEPTION 'injected'; END IF; "
                           "IF TG_OP = 'DELETE' THEN RETURN OLD; END IF; RETURN NEW; END $$")
                .arg(test));
    // FOR EACH ROW makes NEW and OLD available to the condition.
    db.exec(QStringLiteral("CREATE TRIGGER injected %1 FOR EACH ROW EXECUTE FUNCTION injected()").arg(event));
}

void remove_injected_failure(const Db &db, const QString &table)
{
    // SQLite trigger names are unique per database, while PostgreSQL needs the table the trigger
    // is on.
    if (db.dialect() == Dialect::SQLite)
        db.exec(QStringLiteral("DROP TRIGGER injected"));
    else
        db.exec(QStringLiteral("DROP TRIGGER injected ON %1").arg(table));
}

namespace {

// Every handle of this process open on the file at path now fails as one on
// a share that went away does: reads and writes end in an I/O error.
void break_file_handles(const QString &path)
{
    // The canonical path is the form the /proc/self/fd links name the file by.
    const QString file = QFileInfo(path).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    // Each entry is a descriptor number of this process, a symlink to what it has open.
    for (const QString &entry : fds.entryList(QDir::Files | QDir::System)) {
        if (QFileInfo(fds.filePath(entry)).symLinkTarget() != file) continue;
        int pipe_ends[2];
        if (pipe(pipe_ends) != 0) qFatal("pipe: %s", strerror(errno));
        // A pipe refuses reads and writes at an offset.
        if (dup2(pipe_ends[0], entry.toInt()) < 0) qFatal("dup2: %s", strerror(errno));
        // Both ends are closed, so only the swapped-in descriptor keeps the read end alive.
        close(pipe_ends[0]);
        close(pipe_ends[1]);
    }
}

// The address's path without its leading slash is the name: "/velmora_t_4211_3" gives
// velmora_t_4211_3.
QString pg_database_name(const TempClubDb &club) { return QUrl(club.path()).path().mid(1); }

}  // namespace

void break_connection(const Db &db, const QString &path)
{
    if (db.dialect() == Dialect::SQLite) {
        break_file_handles(path);
        return;
    }
    // db's own pid is asked for, while it still answers, so that only this connection is ended.
    const QVariant pid = db.scalar(QStringLiteral("SELECT pg_backend_pid()"));
    // Waits until the server process has ended.
    pg_admin().exec(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), {pid});
}

UnreachableDatabase::UnreachableDatabase(const TempClubDb &club) : server_(club.isPostgres())
{
    if (!server_) {
        database_ = club.path();
        moveFileAway();
        return;
    }
    database_ = pg_database_name(club);
    // Connections are forbidden before the existing sessions end, so none can reconnect in
    // between.
    pg_admin().exec(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(database_));
    pg_admin().exec(QStringLiteral("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity WHERE datname = ?"), {database_});
}

// The program database is always a SQLite file.
UnreachableDatabase::UnreachableDatabase(const TempProgramDb &program) : server_(false), database_(program.path()) { moveFileAway(); }

void UnreachableDatabase::moveFileAway()
{
    // Handles are broken before the rename; otherwise they would keep working on the renamed file.
    break_file_handles(database_);
    if (!QFile::rename(database_, database_ + QStringLiteral(".away"))) qFatal("cannot move %s away", qPrintable(database_));
}

UnreachableDatabase::~UnreachableDatabase()
{
    if (!server_) {
        // Only new opens succeed again; handles broken before stay broken.
        QFile::rename(database_ + QStringLiteral(".away"), database_);
        return;
    }
    try {
        pg_admin().exec(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS true").arg(database_));
    } catch (const std::exception &e) {
        qWarning("database %s stays unreachable: %s", qPrintable(database_), e.what());
    }
}

bool has_postgres_control() { return postgres_mode() && !qEnvironmentVariable("VELMORA_TEST_PG_CTL").isEmpty(); }

bool control_postgres(const QString &action)
{
    // True only when a script is configured and it exits with 0; a script that cannot start or
    // crashes gives false.
    return has_postgres_control() && QProcess::execute(qEnvironmentVariable("VELMORA_TEST_PG_CTL"), {action}) == 0;
}

QString postgres_log() { return postgres_mode() ? qEnvironmentVariable("VELMORA_TEST_PG_LOG") : QString(); }

TempProgramDb::TempProgramDb(const QString &connection)
{
    path_ = dir_.filePath(QStringLiteral("access_"));
    build_database(QStringLiteral("program"), path_);
    db_ = Db::openSqlite(connection, path_);
}

TempProgramDb::~TempProgramDb() { Db::close(db_.connectionName()); }

TempProgramDir::TempProgramDir()
{
    QDir d(dir_.path());
    // mkpath also creates the parents, such as exports for exports/html.
    for (const char *sub : {"templates", "pics", "exports/html", "exports/xml", "exports/csv", "zaloha"})
        d.mkpath(QString::fromLatin1(sub));
    QFile::copy(data_dir() + QStringLiteral("/Links.ini"), file(QStringLiteral("Links.ini")));
    const QDir templates(data_dir() + QStringLiteral("/templates"));
    for (const QString &t : templates.entryList(QDir::Files)) QFile::copy(templates.filePath(t), file(QStringLiteral("templates/") + t));
    QFile ini(file(QStringLiteral("velmora.ini")));
    // Opening for writing creates an empty velmora.ini.
    ini.open(QIODevice::WriteOnly);
    // program_dir is pointed here only after the layout exists.
    set_program_dir(dir_.path());
}

TempProgramDir::~TempProgramDir() { set_program_dir(QString()); }

QByteArray TempProgramDir::bytes(const QString &relative) const
{
    QFile f(file(relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// saved_ copies the current routines before the lambdas replace them; the destructor assigns them
// back.
Script::Script() : saved_(interaction())
{
    Interaction &h = interaction();
    h.messageBox = [this](const QString &text, const QString &caption, int kind) {
        messages.append({text, caption, kind});
        // Plain messages return kNone and use no queued answer.
        if (kind != kQuestion && kind != kOkCancel && kind != kYesNoCancel) return int(kNone);
        // With an empty queue, a kQuestion gets kNo and kOkCancel or kYesNoCancel gets kCancel.
        if (answers.empty()) return int(kind == kQuestion ? kNo : kCancel);
        const int a = answers.front();
        answers.pop_front();
        return a;
    };
    h.reportError = [this](const QString &w, const QString &l, const QString &i, const QString &m) { errors.append({w, l, i, m}); };
    h.chooseFile = [this](const FileRequest &r) {
        fileRequests.append(r);
        // An empty queue answers with an empty path, which stands for a cancelled choice.
        if (files.empty()) return QString();
        const QString f = files.front();
        files.pop_front();
        return f;
    };
    h.openUrl = [this](const QUrl &u) {
        urls.append(u);
        // urlResult is read at each call, so a test may change it between calls.
        return urlResult;
    };
    h.askPassword = [this](const QString &caption, const QString &prompt) -> std::optional<QString> {
        passwordPrompts.append({caption, prompt});
        // An empty queue answers as a queued nullopt does: cancelled.
        if (passwords.empty()) return std::nullopt;
        const std::optional<QString> typed = passwords.front();
        passwords.pop_front();
        return typed;
    };
    // An invalid now falls back to the real clock; setNow fixes the time.
    h.now = [this]() { return now.isValid() ? now : QDateTime::currentDateTime(); };
    // With no random function set, every draw is 0.
    h.random = [this](int bound) { return random ? random(bound) : 0; };
}

Script::~Script() { interaction() = saved_; }

QStringList Script::texts() const
{
    QStringList t;
    for (const auto &m : messages) t << m.text;
    return t;
}

}  // namespace velmora::test
