// Exports of a long list through the whole path (the list window's own
// statement, the progress, the writers, the file written in pieces),
// compared byte for byte with what the writers make of the rows the grid
// shows; the exports never fill the list's model.
#include "core/base/encoding.h"
#include "core/base/report.h"
#include "core/kit/grid.h"
#include "core/kit/list_window.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// Enough rows for the files to go to the disk in several pieces and for the
// list to be far longer than what the model fetches at first.
constexpr int kRows = 20000;

void fill(const Db &db)
{
    Transaction tx(db);
    for (int i = 0; i < kRows; ++i) {
        // Notes that need quoting or escaping, a character windows-1250
        // lacks, and rows without a note or a date.
        QString note = QStringLiteral("poznámka č. %1").arg(i);
        if (i % 7 == 0) note += QStringLiteral("; \"x\" <&> →");
        db.insert(QStringLiteral("pokladna"), {{QStringLiteral("datum"), date_value(i % 11 ? QDate(2010, 1, 1).addDays(i) : QDate())},
                                               {QStringLiteral("suma"), money_value(Money::fromRaw(qint64(i) * 3700 - 5000000))},
                                               {QStringLiteral("vydaj"), i % 3 == 0},
                                               {QStringLiteral("poznamka"), text_or_null(i % 13 ? note : QString())}});
    }
    tx.commit();
}

class CashList : public ListWindow {
public:
    explicit CashList(const Db &db) : ListWindow(QStringLiteral("z_pokladna_export"), db)
    {
        setBaseQuery(QStringLiteral("SELECT id_pokladna, datum, suma, vydaj, poznamka FROM pokladna"));
        setColumnKinds({{QStringLiteral("suma"), ColumnKind::Money},
                        {QStringLiteral("datum"), ColumnKind::Date},
                        {QStringLiteral("vydaj"), ColumnKind::Bool}});
        setOrder({{QStringLiteral("id_pokladna")}});
        setExportNames(QStringLiteral("pokladna_xml"), QStringLiteral("pokladna_csv"));
    }
};

// What the grid shows, read the way the exports read it before they
// streamed: every row fetched into the model, each cell's display text.
ExportTable shown(ListWindow &w, bool account)
{
    ExportTable t;
    t.columns = grid_export_columns(w.grid());
    while (w.model()->canFetchMore()) w.model()->fetchMore();
    for (int r = 0; r < w.model()->rowCount(); ++r) {
        QStringList texts;
        for (int c = 0; c < w.model()->columnCount(); ++c)
            if (!w.grid()->isColumnHidden(c)) texts.append(w.model()->index(r, c).data().toString());
        t.rows.append(texts);
        if (account) t.expense.append(w.model()->record(r).value(QStringLiteral("vydaj")).toBool());
    }
    return t;
}

}  // namespace

class TestListExport : public QObject {
    Q_OBJECT
private slots:
    void longListStreamsTheSameBytes()
    {
        test::TempClubDb club;
        test::TempProgramDir dir;
        test::Script script;
        fill(club.db());
        CashList w(club.db());
        w.requery();
        w.grid()->setColumnHidden(0, true);
        w.grid()->setColumnHidden(3, true);  // vydaj hidden: still read for the sign
        // PostgreSQL results come whole, so its model has every row at once.
        const int fetched = w.model()->rowCount();
        QVERIFY(club.isPostgres() || fetched < kRows);

        QList<int> begun, steps;
        const ProgressHooks saved = progress_hooks();
        progress_hooks() = {[&](int n) { begun.append(n); }, [&](int r) { steps.append(r); }, {}};
        w.setAccountExport(true);
        w.csvButton()->click();
        w.xmlButton()->click();
        w.setAccountExport(false);
        w.csvButton()->click();
        HtmlReport report(QStringLiteral("pokladna_html"));
        QVERIFY(report.start(QStringLiteral("Pokladňa")));
        add_grid_to_report(report, w.grid());
        QCOMPARE(report.finish(false), dir.file(QStringLiteral("exports/html/pokladna_html.html")));
        progress_hooks() = saved;

        QCOMPARE(script.errors.size(), 0);
        QCOMPARE(begun, QList<int>(4, kRows));
        QCOMPARE(steps.size(), 4 * kRows);
        QCOMPARE(steps.last(), kRows);
        QCOMPARE(w.model()->rowCount(), fetched);  // the rows came from the statement

        const ExportTable account = shown(w, true);
        QCOMPARE(account.rows.size(), kRows);
        const QByteArray csv = dir.bytes(QStringLiteral("exports/csv/pokladna_csv.csv"));
        QVERIFY(csv.size() > 2 * StreamedFile::kPiece);
        QCOMPARE(dir.bytes(QStringLiteral("exports/xml/pokladna_xml.xml")), grid_xml_bytes(QStringLiteral("pokladna_xml"), account, true));
        // The plain CSV, written last, replaced the account one whole.
        QCOMPARE(csv, grid_csv_bytes(account, false));

        // The report's table: amounts right-aligned, every value escaped.
        QByteArray table =
            "<table class=\"style\">\r\n<tr class=\"zahlavie\">\r\n<th>datum</th>\r\n<th>suma</th>\r\n<th>poznamka</th>\r\n</tr>\r\n";
        for (const QStringList &r : account.rows) {
            table += "<tr>\r\n<td>" + to_windows1250(html_escape(r[0])) + "</td>\r\n<td align=\"right\">" + to_windows1250(r[1]) +
                     "</td>\r\n<td>" + to_windows1250(html_escape(r[2])) + "</td>\r\n</tr>\r\n";
        }
        table += "</table>\r\n";
        const QByteArray page = dir.bytes(QStringLiteral("exports/html/pokladna_html.html"));
        QVERIFY(page.contains("<hr />\r\n" + table));
        QVERIFY(page.contains("; &quot;x&quot; &lt;&amp;&gt; ?"));
    }
};

VELMORA_TEST_MAIN(TestListExport)
#include "test_list_export.moc"
