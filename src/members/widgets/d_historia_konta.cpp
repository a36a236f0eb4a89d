#include "members/widgets/d_historia_konta.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include "core/base/interaction.h"
#include "core/base/value_texts.h"
#include "core/kit/calendar.h"
#include "core/kit/entry_keys.h"
#include "core/kit/grid.h"
#include "core/kit/modal.h"
#include "core/kit/slot_guard.h"
#include "core/kit/speed_button.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings.h"
#include "members/account_history.h"
#include "members/cashbook_list.h"
#include "members/cashbook_reports.h"
#include "members/member_records.h"

namespace velmora {

namespace {

const QString kDateMessage = QString::fromUtf8(kNotDateMessage);

}  // namespace

Td_historia_konta::Td_historia_konta(const Db &db, qint64 memberNumber, QWidget *parent)
    : QDialog(parent), db_(db), query_(account_history_query(memberNumber))
{
    setObjectName(QString::fromLatin1(kHistoryWindow));
    setWindowTitle(QString::fromUtf8(kHistoryCaption));

    auto *main = new QVBoxLayout(this);
    auto *dates = new QGridLayout;
    const auto dateRow = [&](int row, const QString &caption, const char *name, QPushButton *&pick) {
        dates->addWidget(new QLabel(caption, this), row, 0);
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(10);
        set_entry_keys(e, EntryKeys::Date);
        dates->addWidget(e, row, 1);
        pick = speed_button<QPushButton>(this, QStringLiteral("..."));
        pick->setFixedWidth(25);
        dates->addWidget(pick, row, 2);
        connect(pick, &QPushButton::clicked, this, [this, e] {
            guardedRun(QString(), [&] {
                const QString d = pick_date(this);
                if (!d.isEmpty()) e->setText(d);
            });
        });
        return e;
    };
    od_ = dateRow(0, QStringLiteral("Vybrať dátum OD"), "Edit1", odPick_);
    do_ = dateRow(1, QStringLiteral("DO"), "Edit2", doPick_);
    activate_ = new QPushButton(QStringLiteral("Aktivovať"), this);
    deactivate_ = new QPushButton(QStringLiteral("Deaktivovať"), this);
    dates->addWidget(activate_, 0, 3);
    dates->addWidget(deactivate_, 1, 3);
    dates->setColumnStretch(4, 1);
    main->addLayout(dates);

    model_ = new ListModel(this);
    model_->setKinds(query_.kinds);
    grid_ = new QTableView(this);
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    main->addWidget(grid_, 1);
    // The navigator stands above the grid's right end, as in the list windows.
    navigator_ = new Navigator(Navigator::moves(), this);
    navigator_->bind(grid_);
    dates->addWidget(navigator_, 1, 5);

    auto *buttons = new QHBoxLayout;
    report_ = new QPushButton(QStringLiteral("Tlačiť .html"), this);
    close_ = new QPushButton(QStringLiteral("Zavrieť"), this);
    buttons->addWidget(report_);
    buttons->addStretch(1);
    buttons->addWidget(close_);
    main->addLayout(buttons);

    connect(activate_, &QPushButton::clicked, this, [this] { guardedRun(QString(), [&] { Aktivovat(); }); });
    connect(deactivate_, &QPushButton::clicked, this, [this] { guardedRun(QString(), [&] { Deaktivovat(); }); });
    connect(report_, &QPushButton::clicked, this, [this] { TlacitHtml(); });
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    for (QLineEdit *e : {od_, do_})
        connect(e, &QLineEdit::textChanged, this, [this] {
            told_.clear();
            updateControls();
        });
    // A wrong "DO" sends the user back to the start of the range. Left for
    // "Aktivovať", it is told by the click, which tells it every time.
    connect(do_, &QLineEdit::editingFinished, this, [this] {
        guardedRun(QString(), [&] {
            if (QApplication::focusWidget() == activate_) return;
            if (!is_valid_date_text(do_->text().trimmed()) && do_->text() != told_) refuseDate(do_);
        });
    });

    timer_ = new QTimer(this);
    timer_->setInterval(500);
    connect(timer_, &QTimer::timeout, this, [this] { guardedRun(QString(), [&] { updateControls(); }); });
    timer_->start();
    resize(420, 500);
    // Placed before it is first shown: the window manager then puts the
    // frame where it was closed. Moved while being shown, the window went
    // up by its title bar at every opening.
    move(ini().readInteger(objectName(), QStringLiteral("left"), 1), ini().readInteger(objectName(), QStringLiteral("top"), 1));
}

void Td_historia_konta::guardedRun(const QString &label, const std::function<void()> &body) { guarded(this, label, body); }

bool Td_historia_konta::reopen()
{
    try {
        query_.attach(db_);
        count_ = query_.count(db_);
        model_->setQuery(query_.run(db_));
        if (model_->lastError().isValid()) throw DbError(model_->lastQuery(), model_->lastError().text());
        // The list stands on its first row, as every list does when opened.
        if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, 0));
        updateControls();
        return true;
    } catch (const DbError &e) {
        report_error(objectName(), objectName(), QString(), e.message());
        return false;
    }
}

void Td_historia_konta::refuseDate(QLineEdit *edit)
{
    told_ = edit->text();
    show_message_box(kDateMessage, QStringLiteral("Velmora"), kInformation);
    od_->setFocus();
}

void Td_historia_konta::Aktivovat()
{
    // The range before goes first, so a refused one leaves every row shown,
    // never the rows of the range before.
    const bool valid = set_typed_date_range(query_, QStringLiteral("datum"), od_->text(), do_->text());
    if (!valid) set_typed_date_range(query_, QStringLiteral("datum"), QString(), QString());
    reopen();
    if (!valid) {
        refuseDate(is_valid_date_text(od_->text().trimmed()) ? do_ : od_);
        return;
    }
    grid_->setFocus();
}

void Td_historia_konta::Deaktivovat()
{
    // The dates stay typed, ready for the next "Aktivovať".
    set_typed_date_range(query_, QStringLiteral("datum"), QString(), QString());
    reopen();
}

QString Td_historia_konta::TlacitHtml()
{
    QString path;
    guardedRun(QString(), [&] {
        if (count_ == 0) return;
        const ExportTable table = grid_export_table(grid_);
        const QList<ReportColumn> columns = report_columns(table.columns);
        path = print_account_history(windowTitle(), columns, table.rows, settings().auto_spustanie_tlace);
    });
    return path;
}

void Td_historia_konta::updateControls()
{
    activate_->setEnabled(!od_->text().isEmpty() || !do_->text().isEmpty());
    report_->setEnabled(count_ > 0);
}

void Td_historia_konta::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (shown_) return;
    shown_ = true;
    guardedRun(QString(), [&] {
        const QString section = objectName();
        load_or_save_grid_layout(section, grid_, false);
        grid_->setFocus();
    });
}

void Td_historia_konta::done(int result)
{
    guardedRun(QString(), [&] {
        Deaktivovat();
        // Only the place is kept; the grid's layout stays as it was set up.
        ini().writeInteger(objectName(), QStringLiteral("left"), x());
        ini().writeInteger(objectName(), QStringLiteral("top"), y());
    });
    QDialog::done(result);
}

void show_account_history(const Db &db, qint64 memberNumber, QWidget *parent)
{
    // The history shows the balances, as the accounts list does.
    if (!ensure_accounts_right()) return;
    Td_historia_konta window(db, memberNumber, parent);
    QString caption;
    if (!guarded(&window, QString(), [&] { caption = account_history_caption(db, memberNumber); })) return;
    window.setWindowTitle(caption);
    if (!window.reopen()) return;
    run_modal(window);
}

}  // namespace velmora
