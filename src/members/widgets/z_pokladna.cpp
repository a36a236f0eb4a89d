/*
 * Builds the cash book list for one member or for all (member 0), and show_accounts_list, which
 * checks the accounts right first. The constructor opens on cashbook_list_query and adds filter,
 * report and test buttons with the grid's popup. It also adds a filter panel with one flag box per
 * kFlagBoxes entry, a highlight for receipts, and a status panel whose club total
 * follow_club_total and updateControls keep filled. showEvent rereads the settings that show or
 * hide parts of the window. Deletion and the HTML report end like the fee overview's, but the
 * report also carries each row's amount and direction.
 */
#include "members/widgets/z_pokladna.h"

#include <QSqlRecord>
#include <QVBoxLayout>

#include "core/base/interaction.h"
#include "core/base/report.h"
#include "core/base/value_texts.h"
#include "core/kit/grid.h"
#include "core/kit/modal.h"
#include "core/kit/moment.h"
#include "core/settings/settings.h"
#include "members/cashbook.h"
#include "members/cashbook_deletion.h"
#include "members/cashbook_list.h"
#include "members/cashbook_reports.h"
#include "members/widgets/member_flows.h"
#include "members/widgets/z_kvalifikacia.h"

namespace velmora {

namespace {

// The panel's five boxes, each with the condition cashbook_flag_conditions
// gives for it alone.
struct FlagBox {
    const char *text;
    // A pointer to a CashbookFlagChoices field, so one loop can set each flag on its own.
    bool CashbookFlagChoices::*choice;
};
const FlagBox kFlagBoxes[] = {{"členské poplatky", &CashbookFlagChoices::clenske},
                              {"prevody medzi kontami", &CashbookFlagChoices::prevody},
                              {"len platby za lety", &CashbookFlagChoices::zaLet},
                              {"výdaj", &CashbookFlagChoices::vydaj},
                              {"príjem", &CashbookFlagChoices::prijem}};

}  // namespace

Tz_pokladna::Tz_pokladna(const Db &db, qint64 memberNumber, QWidget *parent)
    : ListWindow(QString::fromLatin1(kCashbookWindow), db, parent), member_(memberNumber)
{
    setWindowTitle(accounts_list_caption(db, memberNumber));
    setMinimisesProgram(true);
    setSortMode(SortMode::Append);
    setAccountExport(true);
    // The status bar holds two more panels here than in the other lists.
    setToolbarLeft(435);
    editButton()->hide();
    predefinedButton()->setVisible(true);

    // The list opens newest first, but "Zoradiť preddefinovane" sorts by
    // member and date.
    model()->setKeyField(QStringLiteral("id_pokladna"));
    open_on_query(*this, cashbook_list_query(memberNumber), cashbook_predefined_order());

    filter_ = add_side_button(*this, QStringLiteral("Filter"), "filter", 3);
    report_ = add_side_button(*this, QStringLiteral("Tlačiť .html"), "tlacit_html", 4);
    test_ = add_side_button(*this, QStringLiteral("Test"), "test", 5);
    test_->setToolTip(QStringLiteral("Zadá 100 testovacích dát do zoznamu."));
    // Set here and again in showEvent, so a later change of test_tlacidla shows on the next show.
    test_->setVisible(settings().test_tlacidla);
    enableWithRecords(filter_);
    enableWithRecords(report_);
    connect(filter_, &QPushButton::clicked, this, &Tz_pokladna::Filter);
    connect(report_, &QPushButton::clicked, this, [this] { TlacitHtml(); });
    popup_ = button_popup_menu(grid(), {{QStringLiteral("Pridať"), addButton()},
                                        {QStringLiteral("Zmazať"), deleteButton()},
                                        {QStringLiteral("Filter"), filter_},
                                        {QStringLiteral("Tlačiť .html"), report_},
                                        {QStringLiteral("Zavrieť"), closeButton()}});
    connect(test_, &QPushButton::clicked, this, &Tz_pokladna::Test);

    ColumnFilterPanel *panel = addFilterPanel(ColumnFilterPanel::RemoveWhen::Selected, QStringLiteral("datum"));
    panel->setValueCaption(QStringLiteral("filtrované pole"));
    for (const FlagBox &f : kFlagBoxes) {
        // A fresh CashbookFlagChoices with only this box's field set, e.g. only vydaj for "výdaj";
        // the first condition cashbook_flag_conditions gives for it becomes the box's condition.
        CashbookFlagChoices only;
        only.*f.choice = true;
        panel->addFlag(QString::fromUtf8(f.text), cashbook_flag_conditions(only).constFirst());
    }
    setEmptyFilterKeepsList(true);

    highlightCaption_ = new QLabel(QStringLiteral(" Zvýraznené sú vklady na konto člena"), this);
    highlightCaption_->setObjectName(QStringLiteral("zvyraznenie"));
    // The caption goes just above the grid only when the main layout is a QVBoxLayout; otherwise
    // it is added to no layout.
    if (auto *main = qobject_cast<QVBoxLayout *>(layout())) main->insertWidget(main->indexOf(grid()), highlightCaption_);
    // The grid asks highlightsRow for each row it paints.
    install_row_highlight(grid(), [this](int row) { return highlightsRow(row); });

    addStatusPanel(QStringLiteral("Stav kont"), 70);
    total_ = addStatusPanel(QString(), 160);
    total_->setObjectName(QStringLiteral("stav_kont"));
    follow_club_total(*this, total_);
    addAutoFilterPanel();
}

bool Tz_pokladna::highlightsRow(int row) const
{
    if (!settings().zvyraznovat_grid) return false;
    const QSqlRecord r = model()->record(row);
    // An empty record, as QSqlQueryModel gives for a row out of range, is never highlighted; a row
    // counts as a receipt when its vydaj reads 0.
    return !r.isEmpty() && int_of(r.value(QStringLiteral("vydaj"))) == 0;
}

void Tz_pokladna::showEvent(QShowEvent *event)
{
    // Settings are reread on each show, so a change made while the window was hidden takes effect
    // on the next show.
    test_->setVisible(settings().test_tlacidla);
    const bool helpers = settings().pomocne_tlacidla;
    for (QPushButton *b : filterPanel()->datePickButtons()) b->setVisible(helpers);
    highlightCaption_->setVisible(settings().zvyraznovat_grid);
    ListWindow::showEvent(event);
}

void Tz_pokladna::addRecord()
{
    // The all-members list passes "0" as the member text, and a member's list passes its number.
    reopenAt(QStringLiteral("id_pokladna"), open_cashbook_entry(db(), member_ > 0 ? QString::number(member_) : QStringLiteral("0"), this));
}

void Tz_pokladna::deleteRecord()
{
    grid()->setFocus();
    const qint64 key = int_of(currentValue(QStringLiteral("id_pokladna")));
    if (recordCount() == 0 || key <= 0) return;
    const CashbookDeletionOutcome outcome = delete_cashbook_entry(db(), key, member_);
    // Cancelled and Refused leave the list as it is; any other outcome reopens it.
    if (outcome == CashbookDeletionOutcome::Cancelled || outcome == CashbookDeletionOutcome::Refused) return;
    // The filter and the order stay as they were.
    if (reopen()) aktivuj_grid();
}

QString Tz_pokladna::TlacitHtml()
{
    QString path;
    guarded(QString(), [&] {
        grid()->setFocus();
        if (recordCount() == 0) return;
        // "Súbor vytvorený" waits for the progress window to close.
        AnnouncementBatch announcement;
        Td_moment moment(this);
        // The progress is sized for three stages; steps mark the end of the table copy and of the
        // row build.
        moment.start(3);
        moment.show();
        const ExportTable table = grid_export_table(grid());
        moment.step();
        const QList<ReportColumn> columns = report_columns(table.columns);
        QList<CashbookReportRow> rows;
        // Grid row i is paired with model record i for its suma, parsed as Money, and its
        // direction, e.g. vydaj 1 marks an expense.
        for (int i = 0; i < table.rows.size(); ++i) {
            const QSqlRecord r = model()->record(i);
            rows.append(
                {table.rows[i], Money::parse(r.value(QStringLiteral("suma")).toString()), int_of(r.value(QStringLiteral("vydaj"))) != 0});
        }
        moment.step();
        path = print_cashbook_report(windowTitle(), member_, columns, rows, settings().symbol_meny, settings().auto_spustanie_tlace);
    });
    return path;
}

void Tz_pokladna::Test()
{
    guarded(QString(), [&] {
        grid()->setFocus();
        // The button stays disabled while rows are generated.
        test_->setEnabled(false);
        Td_moment moment(this);
        moment.start(kTestCashbookRowCount);
        const bool written = generate_test_cashbook_rows(db(), [&](int) {
            // The progress window appears at the first callback, so it never shows if no row is
            // reported.
            if (!moment.isVisible()) moment.show();
            moment.step();
        });
        test_->setEnabled(true);
        // The list reopens only when rows were written and the reopen succeeds.
        if (written && reopen()) aktivuj_grid();
    });
}

// hasRecords is ignored; the text is program_state()'s club total plus a space and the currency
// symbol, e.g. "125,50" and "€" give "125,50 €".
void Tz_pokladna::updateControls(bool) { total_->setText(program_state().club_total_text + u' ' + settings().symbol_meny); }

// In a member's list the name uses the current row's ID; in the all-members list it gets 0.
QString Tz_pokladna::xmlExportName() const { return cashbook_export_name(member_ > 0 ? int_of(currentValue(QStringLiteral("ID"))) : 0); }

void show_accounts_list(const Db &db, qint64 memberNumber, QWidget *parent)
{
    // The right is checked before the window is built, so a refusal builds nothing.
    if (!ensure_accounts_right()) return;
    Tz_pokladna window(db, memberNumber, parent);
    // The window runs modally only after the list opened.
    if (!window.reopen()) return;
    run_modal(window);
}

}  // namespace velmora
