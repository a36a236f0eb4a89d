#pragma once
// The HTML reports of the accounts list ("pokladna_export"), the fee
// overview ("clenstvo") and the account history (named by its caption).
// They take the grid's visible columns and display texts, so a window only
// hands over what it shows. Every value is escaped.
#include <QList>
#include <QString>
#include <QStringList>

#include "core/base/export.h"
#include "core/base/money.h"
#include "members/member_reports.h"

namespace velmora {

// A listed cash-book row: the display texts of the visible columns in
// column order, and the row's amount and direction.
struct CashbookReportRow {
    QStringList cells;
    Money amount;
    bool vydaj = false;
};

// The report columns of what a grid shows (grid_export_table).
QList<ReportColumn> report_columns(const QList<ExportColumn> &shown);

// An amount as the cash-book report writes it: ten-thousandths at most, no
// trailing zeros, decimal comma ("100", "-20,5").
QString general_amount_text(Money m);

// Each writes exports/html/<name>.html and opens it (autoOpen, the setting
// auto_spustanie_tlace) or announces it; the path, or "" when nothing was
// written. An empty list writes nothing.
//
// cashbook_report_name(windowMember): "Celkový obrat pokladne" (received
// minus paid, with the currency symbol), then "Obraty pokladne" with the
// amount of an expense negative.
QString print_cashbook_report(const QString &caption, qint64 windowMember, const QList<ReportColumn> &columns,
                              const QList<CashbookReportRow> &rows, const QString &currencySymbol, bool autoOpen);
// fee_report_name(windowMember): the list, then the note on fees without
// an amount.
QString print_fee_overview(const QString &caption, qint64 windowMember, const QList<ReportColumn> &columns, const QList<QStringList> &rows,
                           bool autoOpen);
// The caption names the file; each balance written "0,00".
QString print_account_history(const QString &caption, const QList<ReportColumn> &columns, const QList<QStringList> &rows, bool autoOpen);

}  // namespace velmora
