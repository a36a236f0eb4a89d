/*
 * Shows the payments of one payment group as a read-only list. The constructor binds the group
 * number into the base query, hides add, edit and delete, and adds the report button and two check
 * boxes above the grid. Ticking a box filters on z_konta and requeries. After each requery and
 * each show, the first two columns are hidden again; beforeLayoutSave shows them, so the stored
 * layout keeps them visible. The report button writes the grid's visible columns and rows to an
 * HTML report through add_grid_table.
 */
#include "flights/widgets/z_platby.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "core/base/report.h"
#include "core/kit/grid.h"
#include "core/settings/settings.h"
#include "flights/flights_list.h"

namespace velmora {

void add_grid_table(HtmlReport &report, QTableView *grid)
{
    // The table is opened with the export columns' captions, filled with one addRow per grid row,
    // then closed.
    QStringList captions;
    for (const ExportColumn &c : grid_export_columns(grid)) captions << c.caption;
    report.beginTable(captions);
    for_each_grid_row(grid, false, [&](const QStringList &row, bool) { report.addRow(row); });
    report.endTable();
}

Tz_platby::Tz_platby(const Db &db, qint64 paymentGroup, QWidget *parent) : ListWindow(QStringLiteral("z_platby"), db, parent)
{
    setWindowTitle(QStringLiteral("Prehľad platieb za let"));
    model()->setKeyField(QStringLiteral("id_platba_za_let"));
    // paymentGroup is the only parameter bound to flight_payments_sql.
    setBaseQuery(flight_payments_sql(), {paymentGroup});
    setColumnKinds({{QStringLiteral("z_konta"), ColumnKind::Bool}, {QStringLiteral("suma"), ColumnKind::Money}});
    setExportNames(QStringLiteral("prehlad_platieb"), QStringLiteral("prehlad_platieb"));
    setFollowsMainWindow(false);
    setMinimumSize(600, 400);
    addButton()->hide();
    editButton()->hide();
    deleteButton()->hide();

    report_ = new QPushButton(QStringLiteral("Tlačiť .html"), sidePanel());
    report_->setObjectName(QStringLiteral("tlacit_html"));
    sideLayout()->insertWidget(0, report_);
    // The path that writeReport returns is dropped here; only the test-facing call uses it.
    connect(report_, &QPushButton::clicked, this, [this] { guarded(QString(), [&] { writeReport(); }); });

    cashOnly_ = new QCheckBox(QStringLiteral("vybrať len hotovostné platby"), topPanel());
    cashOnly_->setObjectName(QStringLiteral("len_hotovostne"));
    accountOnly_ = new QCheckBox(QStringLiteral("len platby z konta"), topPanel());
    accountOnly_->setObjectName(QStringLiteral("len_z_konta"));
    auto *hint = new QLabel(QStringLiteral("Zvýrazňované sú hotovostné platby za let"), topPanel());
    topLayout()->insertWidget(2, cashOnly_);
    topLayout()->insertWidget(3, accountOnly_);
    topLayout()->insertWidget(4, hint);
    // narrow unticks the other box first, so at most one box is ticked: cash only filters z_konta
    // equal to false, account only z_konta equal to true.
    connect(cashOnly_, &QCheckBox::clicked, this, [this] { guarded(QString(), [&] { narrow(cashOnly_, accountOnly_, false); }); });
    connect(accountOnly_, &QCheckBox::clicked, this, [this] { guarded(QString(), [&] { narrow(accountOnly_, cashOnly_, true); }); });

    addNavigator();
    install_row_highlight(grid(), [this](int row) { return highlightsRow(row); });
    // The model must be read before its first two columns can be hidden.
    requery();
    hideKeyColumns();
    // Starts wide enough for the line above the grid and for every column,
    // the notes the last of them.
    grid()->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContentsOnFirstShow);
    ensurePolished();
    resize(sizeHint().expandedTo(minimumSize()));
}

bool Tz_platby::highlightsRow(int row) const
{
    if (!settings().zvyraznovat_grid) return false;
    const QSqlRecord r = model()->record(row);
    // Only cash payments (z_konta 0) are highlighted, and only while the setting is on; an empty
    // record, as for a row out of range, is never highlighted.
    return !r.isEmpty() && int_of(r.value(QStringLiteral("z_konta"))) == 0;
}

void Tz_platby::narrow(QCheckBox *box, QCheckBox *other, bool fromAccount)
{
    other->setChecked(false);
    // Unticking the box clears the filter, so the whole group comes back.
    if (box->isChecked())
        setFilter({{QStringLiteral("z_konta"), FilterCondition::Equal, fromAccount}});
    else
        clearFilter();
    requery();
    // As in the constructor, the key columns are hidden again after the requery.
    hideKeyColumns();
}

void Tz_platby::hideKeyColumns()
{
    // With fewer than two columns, as after a failed read, nothing is hidden, so indices 0 and 1
    // are only used when they exist.
    if (model()->columnCount() < 2) return;
    grid()->setColumnHidden(0, true);
    grid()->setColumnHidden(1, true);
}

void Tz_platby::showEvent(QShowEvent *event)
{
    ListWindow::showEvent(event);
    // Hidden again after the base show, since the saved layout keeps them shown.
    hideKeyColumns();
}

void Tz_platby::beforeLayoutSave()
{
    // The stored visibility of the two key columns stays "shown".
    grid()->setColumnHidden(0, false);
    grid()->setColumnHidden(1, false);
}

void Tz_platby::updateControls(bool hasRecords) { report_->setEnabled(hasRecords); }

QString Tz_platby::writeReport()
{
    grid()->setFocus();
    // With no rows no report is written and the path stays empty.
    if (recordCount() == 0) return QString();
    // Disabled while writing, so that a second click cannot start another report.
    report_->setEnabled(false);
    HtmlReport report(QStringLiteral("platby_za_let_"));
    QString path;
    if (report.start(windowTitle())) {
        add_grid_table(report, grid());
        // If start fails, path stays empty and nothing is finished.
        path = report.finish(settings().auto_spustanie_tlace);
    }
    // Re-enabled only if rows remain.
    report_->setEnabled(recordCount() > 0);
    return path;
}

}  // namespace velmora
