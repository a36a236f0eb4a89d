#pragma once
// Shared fixtures: temporary databases built from the shipped schema, a
// temporary program directory, and scripted answers for every question.
#include <QApplication>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <deque>
#include <functional>

#include "core/db/db.h"
#include "core/ui/interaction.h"
#include "core/ui/value_texts.h"

namespace velmora::test {

QString data_dir();  // the source tree's data/

// A fresh club database (schema and shipped code labels) in a temporary file,
// opened on the given connection name.
class TempClubDb {
public:
    explicit TempClubDb(const QString &connection = QString::fromLatin1(kClubConnection));
    ~TempClubDb();
    const Db &db() const { return db_; }
    QString path() const { return path_; }

private:
    QTemporaryDir dir_;
    QString path_;
    Db db_;
};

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

private:
    QTemporaryDir dir_;
};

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
    Script &answer(int a) { answers.push_back(a); return *this; }
    Script &file(const QString &path) { files.push_back(path); return *this; }
    void setNow(const QDateTime &t) { now = t; }

    std::deque<int> answers;
    std::deque<QString> files;
    QList<ShownMessage> messages;
    QList<ReportedError> errors;
    QList<QUrl> urls;
    QList<FileRequest> fileRequests;
    bool urlResult = true;
    QDateTime now;
    std::function<int(int)> random;

    QStringList texts() const;  // message texts, "\r" kept

private:
    Interaction saved_;
};

}  // namespace velmora::test

// QTEST_MAIN with the program's locale.
#define VELMORA_TEST_MAIN(TestObject)                       \
    int main(int argc, char **argv)                         \
    {                                                       \
        QApplication app(argc, argv);                       \
        velmora::init_program_locale();                     \
        TestObject tc;                                      \
        return QTest::qExec(&tc, argc, argv);               \
    }
