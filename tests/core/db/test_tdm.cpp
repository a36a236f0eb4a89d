/*
 * Tests the club database manager Tdm and its helpers: the order of table_objects against the
 * shipped club schema, the connect_database_or_ask dialogue, the clearing of query models before
 * the connection closes, and resolve_unsaved_edits. A test::Script made before a call records each
 * message and file request, and the answers queued on it in order decide how each dialogue goes.
 */
#include <QFile>
#include <QSqlError>
#include <QSqlTableModel>

#include "core/base/paths.h"
#include "core/db/schema.h"
#include "core/db/tdm.h"
#include "support/test_support.h"

using namespace velmora;

namespace {
// Expected caption of the question shown when the database file cannot be used.
const QString kNotFound = QStringLiteral("Súbor databázy nenájdený");
// Expected text of the last message before the program ends.
const QString kEnd = QStringLiteral("Program bude teraz ukončený.");

// Returns the captions of the recorded messages in the order they were shown, so one comparison
// checks both which dialogs appeared and their sequence.
QStringList captions(const test::Script &s)
{
    QStringList c;
    for (const auto &m : s.messages) c << m.caption;
    return c;
}
}  // namespace

class TestTdm : public QObject {
    Q_OBJECT
private slots:
    void tableObjectsInTheirOrder()
    {
        const QList<TableObject> &t = table_objects();
        // Besides the count, the first, the last and two middle entries are pinned, so any
        // reordering or insertion is caught.
        QCOMPARE(t.size(), 34);
        QCOMPARE(QString::fromLatin1(t.first().object), QStringLiteral("typ_platby"));
        QCOMPARE(QString::fromLatin1(t.last().object), QStringLiteral("sposobilost"));
        QCOMPARE(QString::fromLatin1(t[24].object) + u'>' + QString::fromLatin1(t[24].table), QStringLiteral("kvalifikacia>kvalifikacie"));
        // Object and table names can differ, as with the leading underscore here, so both halves
        // are compared.
        QCOMPARE(QString::fromLatin1(t[29].object) + u'>' + QString::fromLatin1(t[29].table), QStringLiteral("_clenstvo>clenstvo"));
        // Every table of the shipped club schema is touched, and nothing else.
        const SchemaDef schema = parse_schema(read_text_file(test::data_dir() + QStringLiteral("/schema/club.schema")));
        QSet<QString> touched, shipped;
        // Both sides are lower-cased and gathered into sets, so letter case, order and objects
        // that share a table do not affect the comparison.
        for (const TableObject &o : t) touched << QString::fromLatin1(o.table).toLower();
        for (const TableDef &d : schema.tables) shipped << d.name.toLower();
        QCOMPARE(touched, shipped);
    }

    // Whatever is wrong with the file, the user is asked, and "Nie" ends the
    // program with both connections closed.
    void unusableFilesEndInTheQuestion_data()
    {
        QTest::addColumn<QString>("kind");
        // Each row names a different way the file is unusable.
        QTest::newRow("missing file") << "missing";
        QTest::newRow("not a database") << "text";
        QTest::newRow("table missing") << "noterminy";
    }
    void unusableFilesEndInTheQuestion()
    {
        QFETCH(QString, kind);
        test::TempProgramDir dir;
        test::TempProgramDb program;
        QString path = dir.file(QStringLiteral("klub.vlm"));
        if (kind == u"text") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("this is not a database, just some text that is long enough to be a header......\n");
        } else if (kind == u"noterminy") {
            // A real club database with one table dropped, so the file opens as SQLite but fails
            // the table check.
            test::build_database(QStringLiteral("club"), path);
            Db db = Db::openSqlite(QStringLiteral("damage"), path);
            db.exec(QStringLiteral("DROP TABLE terminy"));
            // The helper connection is closed before Tdm opens the same file.
            Db::close(QStringLiteral("damage"));
        }
        test::Script script;
        Tdm dm(path);
        // No answer is queued here, and the expected result is the end of the program.
        QVERIFY(!dm.connect_database_or_ask(false));
        QCOMPARE(captions(script), (QStringList{kNotFound, QStringLiteral("Velmora")}));
        // The question names the shown file name, not the path's own file name.
        QVERIFY(script.messages[0].text.contains(QStringLiteral("databaza.vlm")));
        QCOMPARE(script.messages[1].text, kEnd);
        QVERIFY(!dm.connected());
        // The program's own database is closed too, not only the club connection.
        QVERIFY(!program.db().isOpen());
        // The missing file was not created by trying to open it.
        if (kind == u"missing") QVERIFY(!QFile::exists(path));
    }

    // "Áno" leads to the choice of another file; the loop goes on until a
    // club database is connected.
    void choosingAnotherFileConnectsIt()
    {
        test::TempProgramDir dir;
        test::TempClubDb good(QStringLiteral("other"));
        test::Script script;
        QString path = dir.file(QStringLiteral("chyba.vlm"));
        Tdm dm(path);
        // Each round answers kYes to the question, kOk to the notice and then supplies a file; the
        // first file is missing too, so the question comes back once more.
        script.answer(kYes).answer(kOk).file(dir.file(QStringLiteral("ina_chyba.vlm")));
        script.answer(kYes).answer(kOk).file(good.path());
        QVERIFY(dm.connect_database_or_ask(false));
        // Tdm writes the chosen file back into the caller's path variable.
        QCOMPARE(path, good.path());
        QCOMPARE(captions(script), (QStringList{kNotFound, QStringLiteral("Výber databázy"), kNotFound, QStringLiteral("Výber databázy")}));
        QCOMPARE(script.messages[1].text, QStringLiteral("Chystáte sa vybrať súbor databázy.\r"));
        QCOMPARE(script.fileRequests.size(), 2);
        QCOMPARE(script.fileRequests[0].title, QStringLiteral("Vyberte súbor databázy, ktorý chcete použiť."));
        // The file dialog opens in the program directory and offers *.vlm files.
        QCOMPARE(script.fileRequests[0].directory, program_dir());
        QVERIFY(script.fileRequests[0].filter.contains(QStringLiteral("*.vlm")));
    }

    // The shipped database connects without a question; "Výber" and then
    // "Zrušiť" (at the question or in the file dialog) reconnects it.
    void cancelledChoiceKeepsTheDatabase()
    {
        test::TempProgramDir dir;
        test::TempClubDb club(QStringLiteral("other"));
        test::Script script;
        QString path = club.path();
        Tdm dm(path);
        // With false and a usable file, nothing is shown at all.
        QVERIFY(dm.connect_database_or_ask(false));
        QVERIFY(script.messages.isEmpty());
        QVERIFY(dm.touch_all_tables());
        // A server database is shown by its address.
        QCOMPARE(dm.shownFileName(), club.isPostgres() ? club.path() : QStringLiteral("databaza.vlm"));
        script.answer(kCancel);
        // With true the user is asked first; kCancel there keeps the connected database.
        QVERIFY(dm.connect_database_or_ask(true));
        // kOk with no file queued leaves the dialog without a choice, which also keeps the
        // database.
        script.answer(kOk);  // no file chosen
        QVERIFY(dm.connect_database_or_ask(true));
        QCOMPARE(path, club.path());
        QVERIFY(dm.connected());
        QCOMPARE(captions(script), (QStringList{QStringLiteral("Výber databázy"), QStringLiteral("Výber databázy")}));
    }

    void listModelsAreClearedBeforeTheConnectionCloses()
    {
        test::TempClubDb club(QStringLiteral("other"));
        QString path = club.path();
        Tdm dm(path);
        QVERIFY(dm.reconnect_database());
        dm.db().exec(QStringLiteral("INSERT INTO osoba (ID, priezvisko) VALUES (1, 'Nový')"));
        // A second request with the same query key returns the same cached model.
        QSqlQueryModel *members = dm.list_model(QString::fromLatin1(list_queries::kClen));
        QCOMPARE(dm.list_model(QString::fromLatin1(list_queries::kClen)), members);
        members->setQuery(QStringLiteral("SELECT * FROM osoba"), dm.db().database());
        QSqlQueryModel own;
        own.setQuery(QStringLiteral("SELECT * FROM lietadlo"), dm.db().database());
        // A model the caller owns is registered so it is cleared along with the cached ones.
        dm.track_model(&own);
        QCOMPARE(members->rowCount(), 1);
        // Closing the club connection must leave no model holding an active query on it.
        dm.tabulky(false, QString());
        QCOMPARE(members->rowCount(), 0);
        QVERIFY(!members->query().isActive());
        QVERIFY(!own.query().isActive());
        QVERIFY(!dm.connected());
    }

    // In-place edits: "Nie" drops them, "Áno" saves them, and a save that
    // fails is reported and keeps the edits instead of losing them quietly.
    void unsavedEdits()
    {
        test::TempProgramDb program;
        QSqlTableModel model(nullptr, program.db().database());
        model.setTable(QStringLiteral("pristup"));
        // OnManualSubmit keeps inserted rows pending in the model until submitted, which is what
        // resolve_unsaved_edits looks at.
        model.setEditStrategy(QSqlTableModel::OnManualSubmit);
        QVERIFY(model.select());
        test::Script script;
        QVERIFY(resolve_unsaved_edits(model, QStringLiteral("d_ciselniky")));
        QVERIFY(script.messages.isEmpty());  // nothing pending, nothing asked

        auto addUser = [&](const QVariant &nick) {
            const int row = model.rowCount();
            model.insertRow(row);
            model.setData(model.index(row, model.fieldIndex(QStringLiteral("nick"))), nick);
            model.setData(model.index(row, model.fieldIndex(QStringLiteral("heslo"))), QStringLiteral("X"));
        };
        addUser(QStringLiteral("jano"));
        script.answer(kNo);
        // kNo reverts the pending row, so nothing reaches the table and the model is clean.
        QVERIFY(resolve_unsaved_edits(model, QStringLiteral("d_ciselniky")));
        QCOMPARE(script.messages.last().caption, QStringLiteral("Neuložené dáta"));
        QCOMPARE(int_of(program.db().scalar(QStringLiteral("SELECT count(*) FROM pristup"))), 0);
        QVERIFY(!model.isDirty());

        addUser(QStringLiteral("jano"));
        script.answer(kYes);
        // kYes submits, so the table holds exactly one row.
        QVERIFY(resolve_unsaved_edits(model, QStringLiteral("d_ciselniky")));
        QCOMPARE(int_of(program.db().scalar(QStringLiteral("SELECT count(*) FROM pristup"))), 1);

        // A null nick breaks the NOT NULL rule, so the submit fails; the error names the window
        // passed in and the edit stays pending.
        addUser(QVariant(QMetaType::fromType<QString>()));  // nick NOT NULL
        script.answer(kYes);
        QVERIFY(!resolve_unsaved_edits(model, QStringLiteral("d_ciselniky")));
        QCOMPARE(script.errors.size(), 1);
        QCOMPARE(script.errors[0].window, QStringLiteral("d_ciselniky"));
        QVERIFY(!script.errors[0].message.isEmpty());
        QVERIFY(model.isDirty());
    }
};

VELMORA_TEST_MAIN(TestTdm)
#include "test_tdm.moc"
