/*
 * Lists personal logbook rows for all members or for one, and prints the pilot activity report
 * over the rows shown. The constructor sets the column kinds, builds the base statement from
 * logbook_statement(member, kniha) and adds the Filter and report buttons. It also adds a filter
 * panel with flag boxes and the book and rules choices, plus a context menu mirroring the buttons,
 * then reopens. panelConditions adds kniha and rulez conditions unless OBIDVE is chosen, and
 * clearPanel returns both choices to OBIDVE. TlacitHtml rebuilds the list's query without its
 * order and passes it, the order keys and the visible columns to write_pilot_activity_report. It
 * then resets the list order and reopens. show_logbook_window checks the flights right before
 * running the window modally.
 */
#include "flights/widgets/z_zapisnik.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QProgressBar>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <algorithm>

#include "core/base/interaction.h"
#include "core/base/report.h"
#include "core/db/lookups.h"
#include "core/kit/column_filter_panel.h"
#include "core/kit/modal.h"
#include "core/kit/moment.h"
#include "core/settings/settings.h"
#include "flights/flight_recording.h"
#include "flights/logbook.h"

namespace velmora {
namespace {

// " kniha " and " pravidlá ": the third choice, "OBIDVE", filters nothing.
constexpr int kBoth = 2;

}  // namespace

Tz_zapisnik::Tz_zapisnik(const Db &db, qint64 member, int kniha, QWidget *parent)
    : ListWindow(QStringLiteral("z_zapisnik"), db, parent), member_(member)
{
    QString caption = QStringLiteral("Správa zápisníkov ");
    // The " - " is added whenever member > 0, even when no name is found (value_or gives an empty
    // name); xmlExportName and TlacitHtml treat a dash in the title as the one-member mark.
    if (member > 0) caption += QStringLiteral("- ") + get_member_display_name_by_id(db, QString::number(member)).value_or(QString());
    setWindowTitle(caption);
    setSortMode(SortMode::Append);
    setMinimisesProgram(true);
    addButton()->hide();
    editButton()->hide();
    deleteButton()->hide();
    predefinedButton()->setVisible(true);
    setMinimumSize(1000, 600);

    // Filled through a reference to kinds_, so the same kinds reach setColumnKinds and, later, the
    // report query.
    QHash<QString, ColumnKind> &kinds = kinds_;
    kinds = {{QStringLiteral("datum"), ColumnKind::Date}};
    for (const char *f : {"instruktorsky_let", "aerovlek", "prelet", "preskusanie", "navijak", "noc", "nehoda"})
        kinds.insert(QString::fromLatin1(f), ColumnKind::Bool);
    for (const char *f :
         {"id", "pocet_startov", "minuty_letu", "nalet_km", "kniha", "id_typ_vlastnictva", "id_druh_letu", "id_lietadlo", "id_zapisnik",
          "id_platba", "rulez", "id_typ_ulohy", "id_typ_startu", "id_typ_letu", "id_typ_lietadla", "id_skupina"})
        kinds.insert(QString::fromLatin1(f), ColumnKind::Number);
    setColumnKinds(kinds);
    // Kept so that TlacitHtml can rebuild the list's statement without its order.
    base_ = logbook_statement(member, kniha);
    model()->setKeyField(QStringLiteral("id_zapisnik"));
    setBaseQuery(base_.sql, base_.params);
    setPredefinedOrder({{QStringLiteral("datum"), true}, {QStringLiteral("cas_od"), true}});
    setOrder({});

    report_ = new QPushButton(QStringLiteral("Tlačiť .html"), sidePanel());
    report_->setObjectName(QStringLiteral("tlacit_html"));
    sideLayout()->insertWidget(0, report_);
    enableWithRecords(report_);
    connect(report_, &QPushButton::clicked, this, &Tz_zapisnik::TlacitHtml);
    filter_ = new QPushButton(QStringLiteral("Filter"), sidePanel());
    filter_->setObjectName(QStringLiteral("filter"));
    sideLayout()->insertWidget(0, filter_);
    enableWithRecords(filter_);
    connect(filter_, &QPushButton::clicked, this, &Tz_zapisnik::Filter);

    ColumnFilterPanel *panel = addFilterPanel(ColumnFilterPanel::RemoveWhen::Listed, QStringLiteral("datum"));
    static const char *const kFlags[][2] = {{"instruktorsky_let", "inštruktorský let"},
                                            {"aerovlek", "aerovlek"},
                                            {"navijak", "naviják"},
                                            {"preskusanie", "periodické preskúšanie"},
                                            {"noc", "nočný let"},
                                            {"nehoda", "nehoda"},
                                            {"id_skupina", "skupina"},
                                            {"prelet", "prelet"}};
    for (const auto &f : kFlags) {
        const QString field = QString::fromLatin1(f[0]);
        // id_skupina holds a number, so its flag means "not 0"; the other flags mean "true".
        panel->addFlag(QString::fromUtf8(f[1]), field == u"id_skupina" ? FilterCondition{field, FilterCondition::NotEqual, 0}
                                                                       : FilterCondition{field, FilterCondition::Equal, true});
    }
    books_ = panel->addChoices(QStringLiteral("RadioGroup1"), QStringLiteral(" kniha "),
                               {QStringLiteral("bezmotorová"), QStringLiteral("motorová"), QStringLiteral("OBIDVE")}, 1,
                               ColumnFilterPanel::Place::Beside);
    rules_ =
        panel->addChoices(QStringLiteral("RadioGroup2"), QStringLiteral(" pravidlá "),
                          {QStringLiteral("VFR"), QStringLiteral("IFR"), QStringLiteral("OBIDVE")}, 1, ColumnFilterPanel::Place::Beside);
    // Both groups start on OBIDVE, so at first no kniha or rulez condition is added beyond what
    // the base statement already selects.
    books_->button(kBoth)->setChecked(true);
    rules_->button(kBoth)->setChecked(true);
    addAutoFilterPanel();

    grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid(), &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        // Each action clicks its button, so the button's own handler runs; it is enabled only
        // while the button is both enabled and visible.
        for (QPushButton *b : {filter_, report_, closeButton()}) {
            QAction *a = menu.addAction(b->text(), b, &QPushButton::click);
            a->setEnabled(b->isEnabled() && b->isVisible());
        }
        menu.exec(grid()->viewport()->mapToGlobal(at));
    });
    reopen();
}

void Tz_zapisnik::updateControls(bool hasRecords)
{
    ListWindow::updateControls(hasRecords);
    report_->setEnabled(hasRecords);
    filter_->setEnabled(hasRecords);
}

QList<FilterCondition> Tz_zapisnik::panelConditions() const
{
    QList<FilterCondition> f = ListWindow::panelConditions();
    // A checked id of -1 (nothing checked) or 2 (OBIDVE) adds nothing; for example, "motorová" has
    // id 1 and adds kniha = 1.
    if (books_->checkedId() >= 0 && books_->checkedId() != kBoth)
        f.append({QStringLiteral("kniha"), FilterCondition::Equal, books_->checkedId()});
    if (rules_->checkedId() >= 0 && rules_->checkedId() != kBoth)
        f.append({QStringLiteral("rulez"), FilterCondition::Equal, rules_->checkedId()});
    return f;
}

void Tz_zapisnik::clearPanel()
{
    ListWindow::clearPanel();
    books_->button(kBoth)->setChecked(true);
    rules_->button(kBoth)->setChecked(true);
}

QString Tz_zapisnik::xmlExportName() const
{
    // The dash marks one member, so member 42 exports as "sprava_zapisnikov_42"; the list of all
    // members exports as "sprava_zapisnikov".
    return windowTitle().contains(u'-') ? QStringLiteral("sprava_zapisnikov_") + QString::number(member_)
                                        : QStringLiteral("sprava_zapisnikov");
}

void Tz_zapisnik::TlacitHtml()
{
    guarded(QStringLiteral("Tlacit_html"), [&] {
        // Disabled during the report and re-enabled at the end from the record count.
        report_->setEnabled(false);
        grid()->setFocus();
        ActivityReportInput in;
        in.caption = windowTitle();
        in.oneMember = windowTitle().contains(u'-');
        // Name of the current row, used with oneMember.
        in.surname = currentValue(QStringLiteral("priezvisko")).toString();
        in.firstName = currentValue(QStringLiteral("meno")).toString();
        // The rows the list shows: its base and its filter, without its order.
        ListQuery q;
        q.baseSql = base_.sql;
        q.baseParams = base_.params;
        q.kinds = kinds_;
        // The list's own columns and dialect, so that the report orders its
        // rows as the list does, texts in the Slovak order.
        q.fields = listQuery().fields;
        q.textFields = listQuery().textFields;
        q.dialect = listQuery().dialect;
        q.foldFunction = listQuery().foldFunction;
        q.filter = filter();
        // The SQL is taken before q.order is set, so it carries no ordering; the order travels
        // separately as in.orderBy.
        in.list.sql = q.selectSql(&in.list.params);
        q.order = order();
        in.orderBy = q.orderKeys();
        const QHeaderView *header = grid()->horizontalHeader();
        // Columns are collected in the order the header shows them, hidden ones skipped, each as
        // field name and header caption.
        for (int v = 0; v < header->count(); ++v) {
            const int c = header->logicalIndex(v);
            if (grid()->isColumnHidden(c)) continue;
            in.columns << ListColumn{model()->record().fieldName(c), model()->headerData(c, Qt::Horizontal).toString()};
        }
        // "Súbor vytvorený" waits for the progress window to close.
        AnnouncementBatch announcement;
        // The gauge is repainted, never fed events: the window's timer would
        // enable the button again in the middle of the report.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The scope guard restores the cursor on every exit from the lambda, including an
        // exception caught by guarded.
        const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        Td_moment moment(this);
        moment.start(recordCount());
        moment.show();
        // The gauge moves about once per hundredth of the rows: 250 rows give stride 2, and under
        // 200 rows stride is 1, every row; the max keeps the modulo from dividing by zero.
        const int stride = std::max(1, recordCount() / 100);
        write_pilot_activity_report(db(), in, settings().auto_spustanie_tlace, [&](int row) {
            if (row % stride != 0) return;
            moment.gauge()->setValue(row);
            moment.gauge()->repaint();
        });
    });
    // Whatever happened, the list comes back in this order.
    setOrder({{QStringLiteral("datum"), true}, {QStringLiteral("kniha"), false}, {QStringLiteral("spojene_pole"), false}});
    reopen();
    // Re-enabled only when the reopened list has rows.
    report_->setEnabled(recordCount() > 0);
}

void show_logbook_window(const Db &db, qint64 member, int kniha, QWidget *parent)
{
    // Without the flights right, only the error box is shown and no window is built.
    if (!has_right(kRightFlights)) {
        show_message_box(missing_flights_right_text(), QString(), kError);
        return;
    }
    Tz_zapisnik window(db, member, kniha, parent);
    // A window whose read failed is never shown.
    if (window.readFailed()) return;
    run_modal(window);
}

}  // namespace velmora
