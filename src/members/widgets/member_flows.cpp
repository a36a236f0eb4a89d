/*
 * Holds the flows that open the member and cash-book entry dialogs and hand their input to the
 * write routines, the field and form-line builders those dialogs share, and helpers for list
 * windows. Each flow first checks a right through granted, runs its dialog modally, and writes
 * only on Accepted. follow_club_total ties a panel label to its window: both the activation filter
 * and the reopened signal call show_club_total, which recomputes the total and rebuilds the label
 * from program_state.
 */
#include "members/widgets/member_flows.h"

#include <QApplication>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/interaction.h"
#include "core/db/lookups.h"
#include "core/kit/modal.h"
#include "core/kit/slot_guard.h"
#include "core/settings/settings.h"
#include "members/balances.h"
#include "members/cashbook.h"
#include "members/member_records.h"
#include "members/widgets/d_clen.h"
#include "members/widgets/d_konto.h"
#include "members/widgets/z_predosle_clenstva.h"

namespace velmora {

namespace {

// A missing right shows the message as an error box with the caption and stops the flow before any
// dialog opens.
bool granted(Right right, const char *message, const char *caption)
{
    if (has_right(right)) return true;
    show_message_box(QString::fromUtf8(message), QString::fromUtf8(caption), kError);
    return false;
}

void wire_past_memberships(Td_clen &dialog, const Db &db)
{
    // The past-memberships window of the member dialog gets its Db through this capture, so
    // Td_clen needs no database of its own.
    dialog.openPastMemberships = [db](Td_clen *owner, qint64 number) { show_past_memberships(db, number, owner); };
}

}  // namespace

qint64 run_add_member(const Db &db, QWidget *parent, qint64 *proposed)
{
    // The reset comes first so that every early return leaves *proposed at 0.
    if (proposed) *proposed = 0;
    if (!granted(kRightMembers, "Nemáte oprávnenie na správu členov.", "Správa členov")) return 0;
    Td_clen dialog(parent);
    // The proposed number is the highest stored one plus one. For example, 57 proposes 58.
    const qint64 number = highest_member_number(db) + 1;
    dialog.setNewMember(number);
    wire_past_memberships(dialog, db);
    if (run_modal(dialog) != QDialog::Accepted) return 0;
    // *proposed is set after acceptance but before the write, so the caller learns the number even
    // when add_member then returns 0.
    if (proposed) *proposed = number;
    return add_member(db, dialog.input());
}

bool run_update_member(const Db &db, qint64 memberNumber, QWidget *parent)
{
    if (!granted(kRightMembers, "Nemáte oprávnenie na správu členov.", "Správa členov")) return false;
    const std::optional<MemberInput> stored = load_member(db, memberNumber);
    // With no stored member, no dialog is shown and false is returned.
    if (!stored) return false;
    Td_clen dialog(parent);
    dialog.setMember(memberNumber, *stored);
    wire_past_memberships(dialog, db);
    if (run_modal(dialog) != QDialog::Accepted) return false;
    return update_member(db, memberNumber, dialog.input());
}

qint64 open_cashbook_entry(const Db &db, const QString &memberNumber, QWidget *parent)
{
    if (!granted(kRightAccounts, "Nemáte oprávnenie na správu kont.", "Správa kont")) return 0;
    Td_konto dialog(db, parent);
    dialog.presetMember(memberNumber);
    if (run_modal(dialog) != QDialog::Accepted) return 0;
    // The write happens only after the dialog accepted, which includes passing closingChecks.
    return add_cashbook_entry(db, dialog.input());
}

QLineEdit *entry_field(QWidget *parent, const char *name, int maxLength, const char *pattern)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    // Without a pattern the field takes any text up to maxLength. A validator, when there is one,
    // is the edit's child.
    if (pattern) e->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(pattern)), e));
    return e;
}

QComboBox *entry_pick(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    // A choice is made from the list, never typed.
    c->setEditable(false);
    // The list starts with no current item, so nothing looks chosen before an id is typed.
    c->setCurrentIndex(-1);
    c->setMinimumWidth(240);
    return c;
}

void add_form_line(QGridLayout *grid, int row, const QString &label, const QList<QWidget *> &controls)
{
    if (!label.isEmpty()) grid->addWidget(new QLabel(label, grid->parentWidget()), row, 0, Qt::AlignRight);
    int column = 1;
    for (QWidget *w : controls) {
        // A button shares its column with the wide pick lists of the other
        // lines: it keeps its own width instead of stretching to theirs.
        const bool button = qobject_cast<QPushButton *>(w) || qobject_cast<QToolButton *>(w);
        if (w) grid->addWidget(w, row, column, button ? Qt::AlignLeft : Qt::Alignment());
        // The column advances even for a null control. For example, controls {a, nullptr, c} put a
        // in column 1 and c in column 3.
        ++column;
    }
}

void follow_member_balance(const Db &db, QLineEdit *number, QComboBox *names, QLabel *balance)
{
    QObject::connect(number, &QLineEdit::textChanged, balance, [db, number, names, balance](const QString &id) {
        // Failures are reported under the dialog window's name with the typed id.
        guarded(number->window()->objectName(), QStringLiteral("stav konta"), id, [&] {
            if (id.isEmpty()) {
                // An emptied number clears both the chosen name and the balance text.
                names->setCurrentIndex(-1);
                balance->clear();
            } else {
                balance->setText(get_member_balance_text(db, id));
            }
        });
    });
}

void open_on_query(ListWindow &window, const ListQuery &q, const QList<SortKey> &predefined)
{
    // The column kinds and the base query are set first, then the predefined order, then the
    // query's own opening order.
    window.setColumnKinds(q.kinds);
    window.setBaseQuery(q.baseSql, q.baseParams);
    window.setPredefinedOrder(predefined);
    window.setOrder(q.order);
}

QPushButton *add_side_button(ListWindow &window, const QString &text, const char *name, int at)
{
    auto *b = new QPushButton(text, window.sidePanel());
    b->setObjectName(QString::fromLatin1(name));
    // at is the index among the widgets already in the side layout.
    window.sideLayout()->insertWidget(at, b);
    return b;
}

namespace {

void show_club_total(const Db &db, QLabel *panel)
{
    // refresh_club_total_text's failure is swallowed, so the panel below shows the total that
    // program_state still holds.
    try {
        refresh_club_total_text(db);
    } catch (const std::exception &) {
        // The stored balances stand; the total is computed again at the
        // next activation or reopening.
    }
    // The label is the total followed by a space and the currency symbol from settings.
    panel->setText(program_state().club_total_text + u' ' + settings().symbol_meny);
}

// Watches its window's activation; lives as the panel's child.
class ClubTotalFollower : public QObject {
public:
    // The follower is the panel's child, so it is deleted with the panel.
    ClubTotalFollower(ListWindow &window, QLabel *panel) : QObject(panel), window_(window), panel_(panel) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only an activation change of this window, and only when it becomes active, triggers a
        // refresh. Losing the focus does nothing.
        if (watched == &window_ && event->type() == QEvent::ActivationChange && window_.isActiveWindow()) {
            // Not the user's own action: a connection out of reach is not
            // tried again at every activation.
            const UnpromptedWork unprompted;
            guarded(&window_, QString(), [&] { show_club_total(window_.db(), panel_); });
        }
        // Returning false lets the window handle the event as usual.
        return false;
    }

private:
    ListWindow &window_;
    QLabel *panel_;
};

}  // namespace

void follow_club_total(ListWindow &window, QLabel *panel)
{
    window.installEventFilter(new ClubTotalFollower(window, panel));
    // The panel is the connection's context, so the connection ends when the panel is deleted.
    QObject::connect(&window, &ListWindow::reopened, panel, [&window, panel] { show_club_total(window.db(), panel); });
}

}  // namespace velmora
