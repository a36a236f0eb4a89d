/*
 * Turns rows the caller has already read into HTML reports: the cash-book turnover with its total,
 * the membership-fee overview and one member's account history. Each report returns an empty
 * string when it has no rows or when the report cannot start, and otherwise returns whatever
 * report.finish gives. All three build their cells through cells_of. It matches texts to columns
 * by position and right-aligns the "suma" column, whose text comes from a function each report
 * passes in.
 */
#include "members/cashbook_reports.h"

#include <functional>

#include "core/base/report.h"
#include "members/cashbook_list.h"
#include "members/membership_fees.h"

namespace velmora {

namespace {

bool is_amount(const ReportColumn &c) { return c.field.compare(QLatin1String("suma"), Qt::CaseInsensitive) == 0; }

QStringList captions_of(const QList<ReportColumn> &columns)
{
    QStringList out;
    for (const ReportColumn &c : columns) out << c.caption;
    return out;
}

// The row's cells, the amount column right-aligned with its own text.
QList<ReportCell> cells_of(const QList<ReportColumn> &columns, const QStringList &texts,
                           const std::function<QString(const QString &)> &amount)
{
    QList<ReportCell> cells;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        // value(i) gives an empty text when a row has fewer texts than there are columns.
        const QString text = texts.value(i);
        // The amount column is found by field name regardless of case; its text is produced by the
        // caller's function, not copied.
        cells.append(is_amount(columns[i]) ? ReportCell{amount(text), true} : ReportCell{text, false});
    }
    return cells;
}

}  // namespace

QString general_amount_text(Money m)
{
    // Four decimals are shown, then trailing zeros and a bare comma are cut. With a decimal comma,
    // 30,5000 becomes 30,5 and 30,0000 becomes 30.
    QString text = m.toDisplay(4);
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u',')) text.chop(1);
    return text;
}

QString print_cashbook_report(const QString &caption, qint64 windowMember, const QList<ReportColumn> &columns,
                              const QList<CashbookReportRow> &rows, const QString &currencySymbol, bool autoOpen)
{
    if (rows.isEmpty()) return {};
    HtmlReport report(cashbook_report_name(windowMember));
    if (!report.start(caption)) return {};
    Money received, paid;
    // Each row adds to one of two sums by its vydaj flag; the one total shown is received minus
    // paid.
    for (const CashbookReportRow &r : rows) (r.vydaj ? paid : received) += r.amount;
    report.addHtml(QStringLiteral("<h2 class=\"h2nav\">Celkový obrat pokladne</h2>"));
    report.addHtml(QStringLiteral("<table class=\"style\">"));
    report.addHtml(QStringLiteral("<tr class=\"zahlavie\"><th>Suma</th></tr>"));
    report.addHtml(QStringLiteral("<tr><td>") + (received - paid).toDisplay(2) + u' ' + html_escape(currencySymbol) +
                   QStringLiteral("</td></tr>"));
    report.addHtml(QStringLiteral("</table><br /><br />"));
    report.addHtml(QStringLiteral("<h2 class=\"h2nav\">Obraty pokladne</h2>"));
    report.beginTable(captions_of(columns));
    for (const CashbookReportRow &r : rows)
        report.addRow(cells_of(columns, r.cells, [&](const QString &) { return general_amount_text(r.vydaj ? -r.amount : r.amount); }));
    report.endTable();
    return report.finish(autoOpen);
}

QString print_fee_overview(const QString &caption, qint64 windowMember, const QList<ReportColumn> &columns, const QList<QStringList> &rows,
                           bool autoOpen)
{
    if (rows.isEmpty()) return {};
    HtmlReport report(fee_report_name(windowMember));
    if (!report.start(caption)) return {};
    report.addHtml(QStringLiteral("<table class=\"style\">"));
    report.addHtml(QStringLiteral("<tr>"));
    for (const ReportColumn &c : columns) report.addHtml(QStringLiteral("<th>") + html_escape(c.caption) + QStringLiteral("</th>"));
    report.addHtml(QStringLiteral("</tr>"));
    // Fee cells keep their text as given, including in the amount column.
    for (const QStringList &r : rows) report.addRow(cells_of(columns, r, [](const QString &text) { return text; }));
    report.endTable();
    report.addHtml(QStringLiteral("Poznámka: Keď nie je uvedená suma členského poplatku, ide o členstvo za predošlé roky."));
    return report.finish(autoOpen);
}

QString print_account_history(const QString &caption, const QList<ReportColumn> &columns, const QList<QStringList> &rows, bool autoOpen)
{
    if (rows.isEmpty()) return {};
    // The caption holds the member's name: the report cleans it of path
    // separators before it becomes the file name.
    HtmlReport report(caption);
    if (!report.start(caption)) return {};
    report.beginTable(captions_of(columns));
    for (const QStringList &r : rows)
        report.addRow(cells_of(columns, r, [](const QString &text) { return Money::parse(text).toDisplay(2); }));
    report.endTable();
    return report.finish(autoOpen);
}

QList<ReportColumn> report_columns(const QList<ExportColumn> &shown)
{
    QList<ReportColumn> columns;
    // Only the field and the caption carry over, in the order of the shown columns.
    for (const ExportColumn &c : shown) columns.append({c.field, c.caption});
    return columns;
}

}  // namespace velmora
