/*
 * Builds the fee overview window for one member or for all (member 0). The constructor opens the
 * list on build_fee_overview_query, adds the filter and report side buttons and the grid's popup,
 * and sets up the date and value filter panels. The add and delete overrides and the HTML report
 * go through the membership-fee functions. Every write ends by reopening the list, either at the
 * new key or with the filter and order kept. show_fee_overview checks the members right, opens the
 * list, and only then locates standOn before running the window modally.
 */
#include "members/widgets/z_clenstvo.h"

#include <QVBoxLayout>

#include "core/base/interaction.h"
#include "core/base/value_texts.h"
#include "core/kit/grid.h"
#include "core/kit/modal.h"
#include "core/settings/settings.h"
#include "members/cashbook_reports.h"
#include "members/member_list.h"
#include "members/membership_fees.h"
#include "members/widgets/d_clenstvo.h"
#include "members/widgets/member_flows.h"
#include "members/widgets/z_kvalifikacia.h"

namespace velmora {

Tz_clenstvo::Tz_clenstvo(const Db &db, qint64 memberNumber, QWidget *parent)
    : ListWindow(QString::fromLatin1(kFeeOverviewWindow), db, parent), member_(memberNumber)
{
    setWindowTitle(fee_overview_caption(db, memberNumber));
    setMinimisesProgram(true);
    setSortMode(SortMode::Replace);
    editButton()->hide();
    predefinedButton()->setVisible(true);

    model()->setKeyField(QStringLiteral("id_clenstvo"));
    open_on_query(*this, build_fee_overview_query(memberNumber), fee_overview_predefined_order());

    filter_ = add_side_button(*this, QStringLiteral("Filter"), "filter", 3);
    report_ = add_side_button(*this, QStringLiteral("Tlačiť .html"), "tlacit_html", 4);
    enableWithRecords(filter_);
    enableWithRecords(report_);
    connect(filter_, &QPushButton::clicked, this, &Tz_clenstvo::Filter);
    connect(report_, &QPushButton::clicked, this, [this] { TlacitHtml(); });
    popup_ = button_popup_menu(grid(), {{QStringLiteral("Pridať"), addButton()},
                                        {QStringLiteral("Zmazať"), deleteButton()},
                                        {QStringLiteral("Filter"), filter_},
                                        {QStringLiteral("Tlačiť .html"), report_},
                                        {QStringLiteral("Zavrieť"), closeButton()}});

    ColumnFilterPanel *panel = addFilterPanel(ColumnFilterPanel::RemoveWhen::Listed, QStringLiteral("datum"));
    panel->setDatesCaption(QStringLiteral("Vybrať podľa dátumu"));
    panel->setValueCaption(QStringLiteral("filtrované pole"));
    addAutoFilterPanel();
}

// The key open_membership_fee returns becomes the row reopenAt stands on; member_ is passed along,
// and it is 0 in the all-members list.
void Tz_clenstvo::addRecord() { reopenAt(QStringLiteral("id_clenstvo"), open_membership_fee(db(), member_, this)); }

void Tz_clenstvo::deleteRecord()
{
    grid()->setFocus();
    const qint64 key = int_of(currentValue(QStringLiteral("id_clenstvo")));
    // The key is read first, but an empty list or a key of 0 or below stops here, before the
    // deletion question is asked.
    if (recordCount() == 0 || key <= 0) return;
    // Only a cancelled deletion skips the reopen; any other outcome reopens the list, since rows
    // may have changed.
    if (ask_and_delete_membership_fee(db(), key) == FeeDeletionOutcome::Cancelled) return;
    // The filter and the order stay as they were.
    if (reopen()) aktivuj_grid();
}

QString Tz_clenstvo::TlacitHtml()
{
    // path stays empty unless print_fee_overview returns one, so an empty list yields "".
    QString path;
    guarded(QString(), [&] {
        grid()->setFocus();
        if (recordCount() == 0) return;
        // The report is built from the grid's own table, so its columns and rows are the ones the
        // grid holds.
        const ExportTable table = grid_export_table(grid());
        const QList<ReportColumn> columns = report_columns(table.columns);
        path = print_fee_overview(windowTitle(), member_, columns, table.rows, settings().auto_spustanie_tlace);
    });
    return path;
}

// csvExportName returns this same name, so both exports are named by member_.
QString Tz_clenstvo::xmlExportName() const { return fee_export_name(member_); }

void show_fee_overview(const Db &db, qint64 memberNumber, QWidget *parent, qint64 standOn)
{
    if (!ensure_members_right()) return;
    Tz_clenstvo window(db, memberNumber, parent);
    // locate needs the opened list, so a failed reopen returns without showing the window.
    if (!window.reopen()) return;
    if (standOn > 0) window.locate(QStringLiteral("ID"), standOn);
    run_modal(window);
}

}  // namespace velmora
