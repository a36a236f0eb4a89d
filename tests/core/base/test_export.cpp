/*
 * Checks the CSV and XML grid exports and the account exports byte for byte against expected
 * output. fixture() supplies a table whose values exercise the windows-1250 encoding, CSV quoting
 * and XML escaping. Each test builds a TempProgramDir before exporting, so paths resolve under its
 * exports folder. Further cases cover empty tables, expense signs and decimal formatting, file
 * names that must stay in their folder, XML element naming, and a failed write that must leave
 * nothing behind.
 */
#include <QFile>

#include "core/base/export.h"
#include "core/base/report.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// Two columns, three rows: Slovak letters, a character windows-1250 lacks,
// and values holding ";", quotes, a line break, "<" and "&".
ExportTable fixture()
{
    ExportTable t;
    t.columns = {{QStringLiteral("priezvisko"), QStringLiteral("Priezvisko")},
                 {QStringLiteral("poznamka"), QStringLiteral("Poznámka; text")}};
    t.rows = {{QStringLiteral("Čečoľ"), QStringLiteral("a;b")},
              {QStringLiteral("x<y & z>"), QStringLiteral("say \"hi\"")},
              {QStringLiteral("dva\r\nriadky"), QStringLiteral("šíp → €")}};
    return t;
}

QByteArray read_file(const QString &path)
{
    QFile f(path);
    // An unreadable file yields a marker instead of empty bytes, so a comparison fails with a
    // visible difference.
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
    return f.readAll();
}

}  // namespace

class TestExport : public QObject {
    Q_OBJECT
private slots:
    void xmlGolden()
    {
        test::TempProgramDir dir;
        // The export returns the written path, named after the export name inside exports/xml.
        const QString path = export_grid_xml(QStringLiteral("zoznam_clenov"), fixture());
        QCOMPARE(path, dir.file(QStringLiteral("exports/xml/zoznam_clenov.xml")));
        // Every line ends in CRLF, and a value's own line break stays as it is; the root is the
        // upper-cased export name, each row a DATA element with one upper-cased element per column
        // key, quotes are not escaped, and the arrow, absent from the code page, becomes a decimal
        // character reference.
        const QByteArray expected =
            "<?xml version=\"1.0\" encoding=\"windows-1250\" standalone=\"yes\"?>\r\n"
            "<ZOZNAM_CLENOV>\r\n"
            "<DATA>\r\n"
            "<PRIEZVISKO>\xC8"
            "e\xE8o\xBE</PRIEZVISKO>\r\n"
            "<POZNAMKA>a;b</POZNAMKA>\r\n"
            "</DATA>\r\n"
            "<DATA>\r\n"
            "<PRIEZVISKO>x&lt;y &amp; z&gt;</PRIEZVISKO>\r\n"
            "<POZNAMKA>say \"hi\"</POZNAMKA>\r\n"
            "</DATA>\r\n"
            "<DATA>\r\n"
            "<PRIEZVISKO>dva\r\nriadky</PRIEZVISKO>\r\n"
            "<POZNAMKA>\x9A\xEDp &#8594; \x80</POZNAMKA>\r\n"
            "</DATA>\r\n"
            "</ZOZNAM_CLENOV>\r\n";
        QCOMPARE(read_file(path), expected);
    }

    void csvGolden()
    {
        test::TempProgramDir dir;
        const QString path = export_grid_csv(QStringLiteral("zoznam_clenov"), fixture());
        QCOMPARE(path, dir.file(QStringLiteral("exports/csv/zoznam_clenov.csv")));
        // Only values holding ";", a quote or a line break are quoted; "&"
        // and "<" stay as they are; every value is followed by ";".
        const QByteArray expected =
            "Priezvisko;\"Pozn\xE1mka; text\";\r\n"
            "\xC8"
            "e\xE8o\xBE;\"a;b\";\r\n"
            "x<y & z>;\"say \"\"hi\"\"\";\r\n"
            "\"dva\r\nriadky\";\x9A\xEDp ? \x80;\r\n";
        // The CSV header uses the column titles, not the keys, and the character absent from the
        // code page becomes a question mark rather than a reference.
        QCOMPARE(read_file(path), expected);
    }

    void emptyTableWritesHeadersOnly()
    {
        test::TempProgramDir dir;
        ExportTable t = fixture();
        t.rows.clear();
        // Without rows the CSV holds only the header line and the XML only the declaration and an
        // empty root named from the upper-cased export name.
        QCOMPARE(read_file(export_grid_csv(QStringLiteral("e"), t)), QByteArray("Priezvisko;\"Pozn\xE1mka; text\";\r\n"));
        QCOMPARE(read_file(export_grid_xml(QStringLiteral("e"), t)),
                 QByteArray("<?xml version=\"1.0\" encoding=\"windows-1250\" standalone=\"yes\"?>\r\n<E>\r\n</E>\r\n"));
    }

    void accountAmounts()
    {
        // An expense is negative in both variants; an already negative
        // stored expense does not become "--".
        test::TempProgramDir dir;
        ExportTable t;
        t.columns = {{QStringLiteral("datum"), QStringLiteral("Dátum")}, {QStringLiteral("suma"), QStringLiteral("Suma")}};
        t.rows = {{QStringLiteral("1.2.2026"), QStringLiteral("12.5")},
                  {QStringLiteral("2.2.2026"), QStringLiteral("12,5")},
                  {QStringLiteral("3.2.2026"), QStringLiteral("-5")},
                  {QStringLiteral("4.2.2026"), QString()}};
        t.expense = {true, false, true};  // the last row has no entry: income
        // Traced row by row: 12.5 as an expense gives -12,50; 12,5 as income gives 12,50; -5 as an
        // expense flips to 5,00; an empty amount gives 0,00. Amounts always carry two decimals
        // after a comma.
        QCOMPARE(read_file(export_account_csv(QStringLiteral("export_pokladne_7"), t)),
                 QByteArray("D\xE1tum;Suma;\r\n1.2.2026;-12,50;\r\n2.2.2026;12,50;\r\n3.2.2026;5,00;\r\n4.2.2026;0,00;\r\n"));
        const QByteArray xml = read_file(export_account_xml(QStringLiteral("export_pokladne_7"), t));
        QVERIFY(xml.contains("<DATUM>1.2.2026</DATUM>\r\n<SUMA>-12,50</SUMA>\r\n"));
        QVERIFY(xml.contains("<SUMA>12,50</SUMA>\r\n</DATA>"));
        QVERIFY(xml.contains("<SUMA>5,00</SUMA>"));
        QVERIFY(xml.startsWith("<?xml version=\"1.0\" encoding=\"windows-1250\" standalone=\"yes\"?>\r\n<EXPORT_POKLADNE_7>\r\n"));
        // The plain exports leave the amount as shown.
        QVERIFY(read_file(export_grid_csv(QStringLiteral("plain"), t)).contains("1.2.2026;12.5;"));
    }

    void fileNamesStayInTheirFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "zoznam_clenov"
                               << "zoznam_clenov";
        // Each slash becomes an underscore while the dots remain, so the result names one file
        // inside the export folder.
        QTest::newRow("slash") << "../../etc/x"
                               << ".._.._etc_x";
        QTest::newRow("backslash") << "a\\b"
                                   << "a_b";
        // A name of only dots falls back to export.
        QTest::newRow("parent") << ".."
                                << "export";
        QTest::newRow("newline") << "a\nb"
                                 << "a_b";
    }
    void fileNamesStayInTheirFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(clean_file_name(name), expected);
        test::TempProgramDir dir;
        ExportTable t = fixture();
        const QString path = export_grid_csv(name, t);
        // The cleaned name is the one actually used for the written file.
        QCOMPARE(path, dir.file(QStringLiteral("exports/csv/") + expected + QStringLiteral(".csv")));
        QVERIFY(QFile::exists(path));
    }

    void elementNames()
    {
        // Characters outside an element name become underscores, dots are kept, a leading digit
        // gets an underscore before it, and everything is upper-cased.
        QCOMPARE(xml_element_name(QStringLiteral("typ_lietadla.text_")), QStringLiteral("TYP_LIETADLA.TEXT_"));
        QCOMPARE(xml_element_name(QStringLiteral("suma (EUR)")), QStringLiteral("SUMA__EUR_"));
        QCOMPARE(xml_element_name(QStringLiteral("1x")), QStringLiteral("_1X"));
        // Control characters are dropped while a tab is kept.
        QCOMPARE(xml_escape(QStringLiteral("a\x01"
                                           "b\tc")),
                 QStringLiteral("ab\tc"));
    }

    void missingFolderIsCreatedAndFailureLeavesNoFile()
    {
        test::TempProgramDir dir;
        test::Script script;
        // The whole exports folder is removed first, so the next export has to recreate it.
        QDir(dir.file(QStringLiteral("exports"))).removeRecursively();
        QVERIFY(!export_grid_xml(QStringLiteral("a"), fixture()).isEmpty());

        // A target that cannot be written (a folder in its place): reported,
        // and no temporary or partial file is left behind.
        const QString csvDir = dir.file(QStringLiteral("exports/csv"));
        // A folder named b.csv occupies the target path, so the CSV export cannot create its file.
        QVERIFY(QDir().mkpath(csvDir + QStringLiteral("/b.csv")));
        QVERIFY(export_grid_csv(QStringLiteral("b"), fixture()).isEmpty());
        // Hidden files are listed too, so a leftover temporary file would also fail this check.
        QCOMPARE(QDir(csvDir).entryList(QDir::Files | QDir::Hidden).size(), 0);
        QCOMPARE(script.messages.size(), 1);
        // The failure is reported once, as an error.
        QCOMPARE(script.messages[0].kind, int(kError));
    }
};

VELMORA_TEST_MAIN(TestExport)
#include "test_export.moc"
