#include "support/test_support.h"

#include <QDir>
#include <QFile>

#include "core/db/schema.h"
#include "core/ui/paths.h"

namespace velmora::test {

QString data_dir() { return QStringLiteral(VELMORA_SOURCE_DATA_DIR); }

void build_database(const QString &kind, const QString &path)
{
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) qFatal("cannot create %s", qPrintable(path));
    }
    const QString conn = QStringLiteral("build_") + kind;
    {
        Db db = Db::openSqlite(conn, path);
        create_schema(db, read_text_file(data_dir() + QStringLiteral("/schema/") + kind + QStringLiteral(".schema")),
                      read_text_file(data_dir() + QStringLiteral("/schema/") + kind + QStringLiteral("_seed.sql")));
    }
    Db::close(conn);
}

TempClubDb::TempClubDb(const QString &connection)
{
    path_ = dir_.filePath(QStringLiteral("databaza.vlm"));
    build_database(QStringLiteral("club"), path_);
    db_ = Db::openSqlite(connection, path_);
}

TempClubDb::~TempClubDb() { Db::close(db_.connectionName()); }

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
    for (const char *sub : {"templates", "pics", "exports/html", "exports/xml", "exports/csv", "zaloha"})
        d.mkpath(QString::fromLatin1(sub));
    QFile::copy(data_dir() + QStringLiteral("/Links.ini"), file(QStringLiteral("Links.ini")));
    const QDir templates(data_dir() + QStringLiteral("/templates"));
    for (const QString &t : templates.entryList(QDir::Files))
        QFile::copy(templates.filePath(t), file(QStringLiteral("templates/") + t));
    QFile ini(file(QStringLiteral("velmora.ini")));
    ini.open(QIODevice::WriteOnly);
    set_program_dir(dir_.path());
}

TempProgramDir::~TempProgramDir() { set_program_dir(QString()); }

Script::Script() : saved_(interaction())
{
    Interaction &h = interaction();
    h.messageBox = [this](const QString &text, const QString &caption, int kind) {
        messages.append({text, caption, kind});
        if (kind != kQuestion && kind != kOkCancel) return int(kNone);
        if (answers.empty()) return int(kind == kQuestion ? kNo : kCancel);
        const int a = answers.front();
        answers.pop_front();
        return a;
    };
    h.reportError = [this](const QString &w, const QString &l, const QString &i, const QString &m) {
        errors.append({w, l, i, m});
    };
    h.chooseFile = [this](const FileRequest &r) {
        fileRequests.append(r);
        if (files.empty()) return QString();
        const QString f = files.front();
        files.pop_front();
        return f;
    };
    h.openUrl = [this](const QUrl &u) {
        urls.append(u);
        return urlResult;
    };
    h.now = [this]() { return now.isValid() ? now : QDateTime::currentDateTime(); };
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
