// Builds the shipped databases from the schema lists under data/schema.
//   velmora_mkdb club SCHEMA_DIR FILE
//   velmora_mkdb program SCHEMA_DIR FILE CLUB_DATABASE_PATH
// A club database inside FILE's folder (the program directory) is stored
// relative to it, so a copied or moved program folder keeps working on its
// own club file; a path elsewhere is stored as given.
//   velmora_mkdb club-pg SCHEMA_DIR postgresql://host:port/database?user=NAME
// An existing FILE, or a PostgreSQL database that already holds the tables,
// only gains the columns its schema list added since, with their defaults: a
// club's data is never overwritten. On a PostgreSQL database the tables and
// seed rows are created only when none of the tables exists yet; the password
// comes from ~/.pgpass. An existing program FILE that names its own folder's
// club file by its absolute path gets the relative form of that same path.
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <functional>

#include "core/db/db.h"
#include "core/db/schema.h"
#include "core/settings/database_path.h"

using namespace velmora;

namespace {

// Runs work on a short-lived connection; a failure is told on err.
int with_database(const std::function<Db(const QString &)> &open, const std::function<void(const Db &)> &work, QTextStream &err)
{
    const QString conn = QStringLiteral("mkdb");
    try {
        {
            const Db db = open(conn);
            work(db);
        }
        Db::close(conn);
        return 0;
    } catch (const std::exception &e) {
        Db::close(conn);
        err << "velmora_mkdb: " << e.what() << "\n";
        return 1;
    }
}

// An existing database gains the columns its schema list added since, each
// with its default; every stored value stays.
void add_columns(const Db &db, const QString &schemaFile, QTextStream &err)
{
    const QStringList added = add_missing_columns(db, read_text_file(schemaFile));
    if (!added.isEmpty()) err << "velmora_mkdb: added the columns " << added.join(QStringLiteral(", ")) << "\n";
}

// A program database laid out before club paths were stored relative names
// its own folder's club file by its absolute path: the copy of such a folder
// would open the original's file. The same path in its relative form.
void store_club_path_relative(const Db &db, const QString &programDir)
{
    for (const char *column : {"data", "databazovy_subor"}) {
        const QString stored = db.scalar(QStringLiteral("SELECT %1 FROM setup").arg(column)).toString();
        const QString relative = stored_database_path(stored, programDir);
        if (relative != stored) db.execAffected(QStringLiteral("UPDATE setup SET %1 = ?").arg(column), {relative});
    }
}

int create_postgres_club(const QString &dir, const QString &address, QTextStream &err)
{
    return with_database(
        [&address](const QString &conn) { return Db::openPostgres(conn, address); },
        [&](const Db &db) {
            const QString schema = dir + QStringLiteral("/club.schema");
            if (create_schema_if_absent(db, read_text_file(schema), read_text_file(dir + QStringLiteral("/club_seed.sql")))) return;
            err << "velmora_mkdb: the database already holds club tables; no row was changed\n";
            add_columns(db, schema, err);
        },
        err);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    QTextStream err(stderr);
    if (a.size() == 4 && a[1] == u"club-pg") return create_postgres_club(a[2], a[3], err);
    if (a.size() < 4 || (a[1] != u"club" && a[1] != u"program") || (a[1] == u"program" && a.size() < 5)) {
        err << "usage: velmora_mkdb club|program SCHEMA_DIR FILE [CLUB_DATABASE_PATH]\n"
               "       velmora_mkdb club-pg SCHEMA_DIR postgresql://host:port/database?user=NAME\n";
        return 2;
    }
    const QString kind = a[1], dir = a[2], file = a[3];
    const QString programDir = QFileInfo(file).absolutePath();
    if (QFileInfo::exists(file))
        return with_database([&file](const QString &conn) { return Db::openSqlite(conn, file); },
                             [&](const Db &db) {
                                 add_columns(db, dir + u'/' + kind + QStringLiteral(".schema"), err);
                                 if (kind == u"program") store_club_path_relative(db, programDir);
                             },
                             err);
    const QString tmp = file + QStringLiteral(".new");
    QFile::remove(tmp);
    try {
        {
            QFile f(tmp);
            if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot create " + tmp.toStdString());
        }
        {
            Db db = Db::openSqlite(QStringLiteral("mkdb"), tmp);
            create_schema(db, read_text_file(dir + u'/' + kind + QStringLiteral(".schema")),
                          read_text_file(dir + u'/' + kind + QStringLiteral("_seed.sql")));
            if (kind == u"program") {
                Transaction tx(db);
                const QString club = stored_database_path(a[4], programDir);
                db.exec(QStringLiteral("UPDATE setup SET data = ?, databazovy_subor = ?"), {club, club});
                tx.commit();
            }
        }
        Db::close(QStringLiteral("mkdb"));
        if (!QFile::rename(tmp, file)) throw std::runtime_error("cannot rename to " + file.toStdString());
    } catch (const std::exception &e) {
        Db::close(QStringLiteral("mkdb"));
        QFile::remove(tmp);
        err << "velmora_mkdb: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
