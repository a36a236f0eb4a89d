// Builds the shipped databases from the schema lists under data/schema.
//   velmora_mkdb club SCHEMA_DIR FILE
//   velmora_mkdb program SCHEMA_DIR FILE CLUB_DATABASE_PATH
// An existing FILE is left alone: a club's data is never overwritten.
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

#include "core/db/db.h"
#include "core/db/schema.h"

using namespace velmora;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    QTextStream err(stderr);
    if (a.size() < 4 || (a[1] != u"club" && a[1] != u"program") || (a[1] == u"program" && a.size() < 5)) {
        err << "usage: velmora_mkdb club|program SCHEMA_DIR FILE [CLUB_DATABASE_PATH]\n";
        return 2;
    }
    const QString kind = a[1], dir = a[2], file = a[3];
    if (QFileInfo::exists(file)) return 0;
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
                db.exec(QStringLiteral("UPDATE setup SET data = ?, databazovy_subor = ?"), {a[4], a[4]});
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
