#include <QSqlRecord>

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
        QSqlRecord rec = program.db().database().record(QStringLiteral("setup"));
        QStringList table;
        for (int i = 0; i < rec.count(); ++i) table << rec.fieldName(i).toLower();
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
        s.klub_ICO = QStringLiteral("O'Neil \"klub\"");
        s.symbol_meny = QStringLiteral("Sk");
        s.auto_zoradovanie = false;
        s.adresa_hlasenia_chyb = QStringLiteral("x@y.sk");
        QVERIFY(save_settings(program.db(), s));
        ProgramSettings back;
        load_settings(program.db(), back);
        QCOMPARE(back.data, s.data);
        QCOMPARE(back.test_tlacidla, s.test_tlacidla);
        QCOMPARE(back.statusbar, false);
        QCOMPARE(back.pocet_hodin_bmoto, 7);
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
    }

    // A missing or incomplete row is an error, and nothing is half-loaded.
    void brokenRowsAreRefused_data()
    {
        QTest::addColumn<QString>("damage");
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
        program.db().exec(QStringLiteral("DELETE FROM setup"));
        QVERIFY(!save_settings(program.db(), s));
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Nepodarilo sa zapísať nastavenia. ")});
        // quiet: no box (the stop at a shutdown).
        QVERIFY(!save_settings(program.db(), s, true));
        QCOMPARE(script.messages.size(), 1);
    }

    void databaseFileColumnIsWritten()
    {
        test::TempProgramDb program;
        write_database_file_column(program.db(), QStringLiteral("/a/b.vlm"));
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
        QTest::newRow("current year") << true << false << ""
                                      << "" << true << QDate(2025, 12, 31) << QDate(2027, 1, 1);
        QTest::newRow("range") << false << true << "2020"
                               << "2022" << true << QDate(2019, 12, 31) << QDate(2023, 1, 1);
        QTest::newRow("both: year wins") << true << true << "2020"
                                         << "2022" << true << QDate(2025, 12, 31) << QDate(2027, 1, 1);
        QTest::newRow("range, not numbers") << false << true << "ab"
                                            << "" << true << QDate(2025, 12, 31) << QDate(2027, 1, 1);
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
        for (const QDate &d : {QDate(2025, 12, 31), QDate(2026, 1, 1), QDate(2026, 12, 31), QDate(2027, 1, 1)})
            club.db().insert(QStringLiteral("pokladna"), {{QStringLiteral("ID"), 1}, {QStringLiteral("datum"), date_value(d)}});
        ProgramSettings s;
        s.filtrovat_rok = true;
        QString where = QStringLiteral("datum IS NOT NULL");
        QVariantList params;
        append_date_filter(where, params, build_date_filter(s, QDate(2026, 3, 5)));
        QCOMPARE(where, QStringLiteral("datum IS NOT NULL AND (datum > ? AND datum < ?)"));
        QCOMPARE(int_of(club.db().scalar(QStringLiteral("SELECT count(*) FROM pokladna WHERE ") + where, params)), 2);

        QString none = QStringLiteral("datum IS NOT NULL");
        QVariantList noParams;
        append_date_filter(none, noParams, DateFilter{});
        QCOMPARE(none, QStringLiteral("datum IS NOT NULL"));
        QVERIFY(noParams.isEmpty());
    }
};

VELMORA_TEST_MAIN(TestSettingsRow)
#include "test_settings_row.moc"
