#pragma once
// Shared fixtures: temporary databases built from the shipped schema, a
// temporary program directory, and scripted answers for every question.
#ifdef QT_WIDGETS_LIB
#include <QApplication>
#else
#include <QCoreApplication>
#endif
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <deque>
#include <functional>
#include <optional>

#include "core/base/interaction.h"
#include "core/base/value_texts.h"
#include "core/db/db.h"

namespace velmora::test {

QString data_dir();  // the source tree's data/
// The tables of the shipped club schema, in its order.
QStringList club_tables();

// The PostgreSQL address in VELMORA_TEST_PG ("" when the suite runs on
// SQLite only). With it set, every TempClubDb is a fresh database on that
// server, so the same tests check that every statement is portable.
QString postgres_test_address();
bool postgres_mode();

// Skips the running test in PostgreSQL mode: for what only an SQLite file has.
#define VELMORA_SQLITE_ONLY(reason)                                        \
    do {                                                                   \
        if (velmora::test::postgres_mode()) QSKIP("SQLite only: " reason); \
    } while (false)

// A fresh club database (schema and shipped code labels), opened on the given
// connection name: a temporary file, or in PostgreSQL mode a new database on
// the test server that is dropped again at the end.
class TempClubDb {
public:
    explicit TempClubDb(const QString &connection = QString::fromLatin1(kClubConnection));
    ~TempClubDb();
    const Db &db() const { return db_; }
    // What Db::open takes: the file path, or the database's postgresql:// address.
    QString path() const { return path_; }
    bool isPostgres() const { return !pgName_.isEmpty(); }
    // A second connection to the same database, as another PC would open it.
    Db openOther(const QString &connection) const { return Db::open(connection, path_); }

private:
    QTemporaryDir dir_;
    QString path_;
    QString pgName_;
    Db db_;
};

// Another PC's write transaction on a TempClubDb: while it is open, a writer
// on club.db() finds the database locked at once instead of waiting (SQLite:
// BEGIN IMMEDIATE; PostgreSQL: every table locked against writes).
class OtherWriter {
public:
    explicit OtherWriter(const TempClubDb &club, const QString &connection = QStringLiteral("other"));
    ~OtherWriter();  // rolls back what is still open and closes the connection
    OtherWriter(const OtherWriter &) = delete;
    OtherWriter &operator=(const OtherWriter &) = delete;
    void begin();  // takes the write lock again
    // Holds the database as a writer does while it commits or once its
    // changes outgrow its cache, when readers wait too: SQLite's exclusive
    // lock (the open transaction begun again as EXCLUSIVE), PostgreSQL's
    // ACCESS EXCLUSIVE on every table.
    void keepReadersOut();
    void commit();
    void rollback();
    const Db &db() const { return db_; }

private:
    Db db_;
    QStringList tables_;
    bool open_ = false;
};

// Makes the writes that event names ("BEFORE INSERT ON obraty") fail with
// the message "injected", only for rows matching condition ("NEW.ID = 7") when
// one is given: a trigger in either dialect.
void inject_failure(const Db &db, const QString &event, const QString &condition = QString());
void remove_injected_failure(const Db &db, const QString &table);

// Breaks the connection db holds on the database at path (a TempClubDb's or
// a TempProgramDb's), as a server restart or a file share that went away
// would: on PostgreSQL its server process ends; on SQLite every handle open
// on the file stops answering, while the file itself stays where it is.
void break_connection(const Db &db, const QString &path);

class TempProgramDb;

// While it lives, the database of a TempClubDb cannot be reached and every
// connection open on it is broken: the server refuses connections to it
// (PostgreSQL), or the file is away as on a share that went away (SQLite).
// The program database "access_" likewise, as a file.
class UnreachableDatabase {
public:
    explicit UnreachableDatabase(const TempClubDb &club);
    explicit UnreachableDatabase(const TempProgramDb &program);
    ~UnreachableDatabase();  // reachable again
    UnreachableDatabase(const UnreachableDatabase &) = delete;
    UnreachableDatabase &operator=(const UnreachableDatabase &) = delete;

private:
    void moveFileAway();

    bool server_;
    QString database_;  // PostgreSQL: the database's name; SQLite: the file
};

// The suite's PostgreSQL server stopped, started or restarted by a test,
// through the script scripts/test.sh names in VELMORA_TEST_PG_CTL; false
// when the script failed or none is given (has_postgres_control).
bool has_postgres_control();
bool control_postgres(const QString &action);  // "stop", "start", "restart"
// The server's log file (VELMORA_TEST_PG_LOG); "" when none is given.
QString postgres_log();

// A fresh program database "access_".
class TempProgramDb {
public:
    explicit TempProgramDb(const QString &connection = QString::fromLatin1(kProgramConnection));
    ~TempProgramDb();
    const Db &db() const { return db_; }
    QString path() const { return path_; }

private:
    QTemporaryDir dir_;
    QString path_;
    Db db_;
};

// Creates a database file at path from data/schema/<kind>.schema and its seed.
void build_database(const QString &kind, const QString &path);

// Points program_dir() at a temporary folder laid out like an installation
// (templates, exports, zaloha, Links.ini, velmora.ini).
class TempProgramDir {
public:
    TempProgramDir();
    ~TempProgramDir();
    QString path() const { return dir_.path(); }
    QString file(const QString &relative) const { return dir_.path() + u'/' + relative; }
    // A file's contents ("<missing>" when it cannot be read).
    QByteArray bytes(const QString &relative) const;

private:
    QTemporaryDir dir_;
};

// What a row of a table of cases changes in a valid entry.
template <class Entry>
using Change = std::function<void(Entry &)>;

// An HTML report as the shipped templates frame the given lines
// (windows-1250, CR LF), to compare a written report byte for byte.
QByteArray expected_report(const QStringList &lines);
// A file's bytes; "<missing>" when it cannot be read.
QByteArray file_bytes(const QString &path);

struct ShownMessage {
    QString text, caption;
    int kind;
};
struct ReportedError {
    QString window, label, inputs, message;
};

// Installs scripted routines for the life of the object: questions take the
// queued answers in order (kNo / kCancel once the queue is empty), every
// message and error report is recorded, URLs are recorded and not opened.
class Script {
public:
    Script();
    ~Script();
    Script &answer(int a)
    {
        answers.push_back(a);
        return *this;
    }
    Script &file(const QString &path)
    {
        files.push_back(path);
        return *this;
    }
    // The next masked input's answer; nothing: cancelled.
    Script &password(const std::optional<QString> &typed)
    {
        passwords.push_back(typed);
        return *this;
    }
    void setNow(const QDateTime &t) { now = t; }

    std::deque<int> answers;
    std::deque<QString> files;
    std::deque<std::optional<QString>> passwords;  // cancelled once empty
    QList<ShownMessage> messages;
    QList<ReportedError> errors;
    QList<QUrl> urls;
    QList<FileRequest> fileRequests;
    QList<std::pair<QString, QString>> passwordPrompts;  // caption and prompt
    bool urlResult = true;
    QDateTime now;
    std::function<int(int)> random;

    QStringList texts() const;  // message texts, "\r" kept

private:
    Interaction saved_;
};

}  // namespace velmora::test

// QTEST_MAIN with the program's locale; a logic test runs without widgets.
#ifdef QT_WIDGETS_LIB
using VelmoraTestApplication = QApplication;
#else
using VelmoraTestApplication = QCoreApplication;
#endif
#define VELMORA_TEST_MAIN(TestObject)           \
    int main(int argc, char **argv)             \
    {                                           \
        VelmoraTestApplication app(argc, argv); \
        velmora::init_program_locale();         \
        TestObject tc;                          \
        return QTest::qExec(&tc, argc, argv);   \
    }
