/*
 * Tests the program database's `setup` row, which `load_settings` and `save_settings` map to
 * `ProgramSettings`. Every column must be read and written back, and `add_missing_columns` must
 * upgrade an older table from the schema text without losing stored values. Broken rows must be
 * refused without touching the target, and a failed save must be told unless it is quiet.
 * `build_date_filter` turns the year settings into exclusive date bounds, and `append_date_filter`
 * adds them to a WHERE clause as parameters. Each test builds its own database through
 * `test::TempProgramDb` or `test::TempClubDb`.
 */
#include <QSqlRecord>

#include "core/db/schema.h"
#include "core/settings/date_filter.h"
#include "core/settings/setup_table.h"
#include "support/test_support.h"

using namespace velmora;

class TestSettingsRow : public QObject {
    Q_OBJECT
private slots:
    // Every column of the setup table is read and written back: a column
    // missing from the column table would silently keep its old value.
    void columnTableCoversTheRow()
    {
        test::TempProgramDb program;
        // The column names are read from the live table, so this test follows the schema that is
        // actually created.
        QSqlRecord rec = program.db().database().record(QStringLiteral("setup"));
        QStringList table;
        // Names are lowered on both sides; `QCOMPARE` on the lists also requires
        // `setup_column_names` to list the columns in the table's order.
        for (int i = 0; i < rec.count(); ++i) table << rec.fieldName(i).toLower();
        // The key column holds no setting.
        table.removeAll(QStringLiteral("id_setup"));
        table.removeAll(QStringLiteral("databazovy_subor"));  // written at the stop only
        QStringList columns = setup_column_names();
        for (QString &c : columns) c = c.toLower();
        QCOMPARE(columns, table);
        QCOMPARE(columns.first(), QStringLiteral("data"));
    }

    void roundTripKeepsEveryValue()
    {
        test::TempProgramDb program;
        ProgramSettings s;
        load_settings(program.db(), s);
        // The shipped defaults as loaded from a fresh program database.
        QCOMPARE(s.upozornovat_odchod, true);
        QCOMPARE(s.overovat_totoznost, false);
        // Every value changed away from the shipped one.
        s.data = QStringLiteral("/kluby/č.vlm");
        s.test_tlacidla = !s.test_tlacidla;
        s.statusbar = false;
        s.pocet_hodin_bmoto = 7;
        s.cena_za_navijak_ = QStringLiteral("12,50");
        s.farba_zvyraznenia = 255;
        s.overovat_totoznost = true;
        s.rok_od = QStringLiteral("2020");
        s.limit_overenia = 45;
        // An apostrophe and double quotes must survive the round trip unchanged.
        s.klub_ICO = QStringLiteral("O'Neil \"klub\"");
        s.symbol_meny = QStringLiteral("Sk");
        s.auto_zoradovanie = false;
        s.adresa_hlasenia_chyb = QStringLiteral("x@y.sk");
        s.adresa_webu = QStringLiteral("https://klub.example");
        s.ftp_server = QStringLiteral("ftp.example:2121");
        s.ftp_adresar = QStringLiteral("web1");
        s.ftp_bez_tls = true;
        QVERIFY(save_settings(program.db(), s));
        ProgramSettings back;
        load_settings(program.db(), back);
        QCOMPARE(back.data, s.data);
        QCOMPARE(back.test_tlacidla, s.test_tlacidla);
        QCOMPARE(back.statusbar, false);
        QCOMPARE(back.pocet_hodin_bmoto, 7);
        // Derived from `pocet_hodin_bmoto`: 7 hours × 60 = 420 minutes.
        QCOMPARE(back.cross_country_cap_minutes(), 420);
        QCOMPARE(back.cena_za_navijak_, s.cena_za_navijak_);
        QCOMPARE(back.farba_zvyraznenia, 255);
        QCOMPARE(back.overovat_totoznost, true);
        QCOMPARE(back.rok_od, s.rok_od);
        QCOMPARE(back.limit_overenia, 45);
        QCOMPARE(back.klub_ICO, s.klub_ICO);
        QCOMPARE(back.symbol_meny, s.symbol_meny);
        QCOMPARE(back.auto_zoradovanie, false);
        QCOMPARE(back.adresa_hlasenia_chyb, s.adresa_hlasenia_chyb);
        QCOMPARE(back.adresa_webu, s.adresa_webu);
        QCOMPARE(back.ftp_server, s.ftp_server);
        QCOMPARE(back.ftp_adresar, s.ftp_adresar);
        QCOMPARE(back.ftp_bez_tls, true);
    }

    // An access_ from before the web and backup-server settings gains their
    // columns with the defaults and keeps every stored value, in the suite's
    // dialect; a second run adds nothing.
    void olderRowGainsNewColumns()
    {
        test::TempClubDb host;  // a database of the suite's dialect to hold the old tables
        const QString dir = test::data_dir() + QStringLiteral("/schema/");
        const QString schema = read_text_file(dir + QStringLiteral("program.schema"));
        QStringList older;
        // Builds the older schema by dropping every line that names one of the newer columns.
        for (const QString &line : schema.split(u'\n'))
            if (!line.contains(QStringLiteral("adresa_webu")) && !line.contains(QStringLiteral("adresa_testu_online")) &&
                !line.contains(QStringLiteral("ftp_")))
                older << line;
        create_schema(host.db(), older.join(u'\n'), read_text_file(dir + QStringLiteral("program_seed.sql")));
        host.db().exec(QStringLiteral("UPDATE setup SET klub_ICO = ?, limit_overenia = ?"), {QStringLiteral("36012345"), 45});

        // Each added column is returned as "table.column", in the schema's order.
        QCOMPARE(add_missing_columns(host.db(), schema), (QStringList{"setup.adresa_webu", "setup.adresa_testu_online", "setup.ftp_server",
                                                                      "setup.ftp_pouzivatel", "setup.ftp_adresar", "setup.ftp_bez_tls"}));
        // A second run finds every column present, so it adds nothing and returns an empty list.
        QVERIFY(add_missing_columns(host.db(), schema).isEmpty());
        ProgramSettings s;
        // Values set before loading must be replaced by the new columns' defaults, not kept.
        s.adresa_webu = s.ftp_server = QStringLiteral("stale");
        s.ftp_bez_tls = true;
        load_settings(host.db(), s);
        QCOMPARE(s.klub_ICO, QStringLiteral("36012345"));
        QCOMPARE(s.limit_overenia, 45);
        QCOMPARE(s.adresa_webu, QStringLiteral("https://www.velmora.sk"));
        QCOMPARE(s.adresa_testu_online, QStringLiteral("1.1.1.1"));
        QCOMPARE(s.ftp_server, QString(""));
        QCOMPARE(s.ftp_pouzivatel, QString(""));
        QCOMPARE(s.ftp_adresar, QString(""));
        QCOMPARE(s.ftp_bez_tls, false);  // TLS stays required in an older installation
        // The defaults a fresh installation ships are the program's own.
        test::TempProgramDb fresh;
        ProgramSettings shipped;
        load_settings(fresh.db(), shipped);
        // A default-constructed `ProgramSettings`; the fresh database's seed must match its
        // defaults.
        const ProgramSettings built;
        QCOMPARE(shipped.adresa_webu, built.adresa_webu);
        QCOMPARE(shipped.adresa_testu_online, built.adresa_testu_online);
    }

    // A column that stored rows cannot be given is refused, and nothing is added.
    void impossibleColumnIsRefused()
    {
        test::TempClubDb host;
        create_schema(host.db(), QStringLiteral("table t\n  a text\n"), QStringLiteral("INSERT INTO t (a) VALUES ('x');"));
        // `b` has a default, but `c` is notnull with no default, so the existing row cannot be
        // given a value for it.
        const QString grown = QStringLiteral("table t\n  a text\n  b text default='y'\n  c text notnull\n");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, add_missing_columns(host.db(), grown));
        // The call throws and the stored row remains.
        QCOMPARE(host.db().scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 1);
        // `b` was not added either, so a refused upgrade adds no column at all.
        QVERIFY_THROWS_EXCEPTION(DbError, host.db().exec(QStringLiteral("SELECT b FROM t")));
    }

    // A missing or incomplete row is an error, and nothing is half-loaded.
    void brokenRowsAreRefused_data()
    {
        QTest::addColumn<QString>("damage");
        // Each row damages a fresh program database in one way before loading.
        QTest::newRow("no row") << QStringLiteral("DELETE FROM setup");
        QTest::newRow("empty value") << QStringLiteral("UPDATE setup SET limit_overenia = NULL");
        QTest::newRow("text in a number") << QStringLiteral("UPDATE setup SET pocet_phomo = 'tri'");
        QTest::newRow("missing column") << QStringLiteral("ALTER TABLE setup DROP COLUMN symbol_meny");
        QTest::newRow("no table") << QStringLiteral("DROP TABLE setup");
    }
    void brokenRowsAreRefused()
    {
        QFETCH(QString, damage);
        test::TempProgramDb program;
        program.db().exec(damage);
        ProgramSettings s;
        // A sentinel value that must survive the failed load, proving nothing is half-loaded.
        s.data = QStringLiteral("untouched");
        QVERIFY_THROWS_EXCEPTION(SettingsError, load_settings(program.db(), s));
        QCOMPARE(s.data, QStringLiteral("untouched"));
    }

    void failedSaveIsReportedAndKeepsTheRow()
    {
        test::TempProgramDb program;
        test::Script script;
        ProgramSettings s;
        load_settings(program.db(), s);
        // With the row gone, the save has nothing to update and must fail.
        program.db().exec(QStringLiteral("DELETE FROM setup"));
        QVERIFY(!save_settings(program.db(), s));
        // The told text ends with a space, and the comparison is exact.
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Nepodarilo sa zapísať nastavenia. ")});
        // quiet: no box (the stop at a shutdown).
        QVERIFY(!save_settings(program.db(), s, true));
        // The quiet call failed without adding a second message.
        QCOMPARE(script.messages.size(), 1);
    }

    void databaseFileColumnIsWritten()
    {
        test::TempProgramDb program;
        write_database_file_column(program.db(), QStringLiteral("/a/b.vlm"));
        // The path is stored exactly as given.
        QCOMPARE(program.db().scalar(QStringLiteral("SELECT databazovy_subor FROM setup")).toString(), QStringLiteral("/a/b.vlm"));
    }

    void dateFilter_data()
    {
        QTest::addColumn<bool>("rok");
        QTest::addColumn<bool>("vyber");
        QTest::addColumn<QString>("od");
        QTest::addColumn<QString>("doRoku");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QDate>("lower");
        QTest::addColumn<QDate>("upper");
        // With today 2026-06-15, the current year's exclusive bounds are the day before and the
        // day after 2026: 2025-12-31 and 2027-01-01.
        QTest::newRow("current year") << true << false << ""
                                      << "" << true << QDate(2025, 12, 31) << QDate(2027, 1, 1);
        // Years 2020 to 2022 give 2019-12-31 and 2023-01-01.
        QTest::newRow("range") << false << true << "2020"
                               << "2022" << true << QDate(2019, 12, 31) << QDate(2023, 1, 1);
        QTest::newRow("both: year wins") << true << true << "2020"
                                         << "2022" << true << QDate(2025, 12, 31) << QDate(2027, 1, 1);
        // When the range's years are not numbers, the filter falls back to the current year's
        // bounds.
        QTest::newRow("range, not numbers") << false << true << "ab"
                                            << "" << true << QDate(2025, 12, 31) << QDate(2027, 1, 1);
        // Neither option gives an inactive filter, whose bounds are not checked.
        QTest::newRow("neither") << false << false << "2020"
                                 << "2022" << false << QDate() << QDate();
    }
    void dateFilter()
    {
        QFETCH(bool, rok);
        QFETCH(bool, vyber);
        QFETCH(QString, od);
        QFETCH(QString, doRoku);
        ProgramSettings s;
        s.filtrovat_rok = rok;
        s.filtrovat_vyber = vyber;
        s.rok_od = od;
        s.rok_do = doRoku;
        // A fixed "today" keeps the year rows independent of the real date.
        const DateFilter f = build_date_filter(s, QDate(2026, 6, 15));
        QTEST(f.active, "active");
        if (f.active) {
            QTEST(f.lower, "lower");
            QTEST(f.upper, "upper");
        }
    }

    // The bounds are exclusive and bound as values.
    void dateFilterSelectsTheYear()
    {
        test::TempClubDb club;
        // The two edge days of 2026 and one day on either side of that year.
        for (const QDate &d : {QDate(2025, 12, 31), QDate(2026, 1, 1), QDate(2026, 12, 31), QDate(2027, 1, 1)})
            club.db().insert(QStringLiteral("pokladna"), {{QStringLiteral("ID"), 1}, {QStringLiteral("datum"), date_value(d)}});
        ProgramSettings s;
        s.filtrovat_rok = true;
        QString where = QStringLiteral("datum IS NOT NULL");
        QVariantList params;
        // With today 2026-03-05, the bounds are 2025-12-31 and 2027-01-01, and since both are
        // exclusive only the two dates in 2026 are counted.
        append_date_filter(where, params, build_date_filter(s, QDate(2026, 3, 5)));
        // The bounds are added with AND inside parentheses, as two placeholders whose values go
        // into `params`.
        QCOMPARE(where, QStringLiteral("datum IS NOT NULL AND (datum > ? AND datum < ?)"));
        QCOMPARE(int_of(club.db().scalar(QStringLiteral("SELECT count(*) FROM pokladna WHERE ") + where, params)), 2);

        QString none = QStringLiteral("datum IS NOT NULL");
        QVariantList noParams;
        // An inactive filter leaves both the clause and the parameter list unchanged.
        append_date_filter(none, noParams, DateFilter{});
        QCOMPARE(none, QStringLiteral("datum IS NOT NULL"));
        QVERIFY(noParams.isEmpty());
    }
};

VELMORA_TEST_MAIN(TestSettingsRow)
#include "test_settings_row.moc"
