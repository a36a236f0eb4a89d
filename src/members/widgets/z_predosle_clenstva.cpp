/*
 * Shows one member's rows of the clenstvo table in a list window and adds rows for a past year
 * from a digits-only year box and a fixed-choice type box. The code-list button edits the
 * membership types and refills the type box. The first showEvent fills both boxes, once only.
 * addRecord stores the trimmed year and the chosen type, then refresh reopens the list and empties
 * the year box. Deletion goes through the navigator, which checks the right and asks for
 * confirmation. show_past_memberships opens the window modally only when its first reopen
 * succeeds.
 */
#include "members/widgets/z_predosle_clenstva.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "core/base/interaction.h"
#include "core/db/pick_list.h"
#include "core/kit/ciselniky.h"
#include "core/kit/entry_keys.h"
#include "core/kit/modal.h"
#include "core/kit/pick_list.h"
#include "core/kit/speed_button.h"
#include "core/settings/settings.h"
#include "members/member_records.h"

namespace velmora {

namespace {
constexpr int kMembershipTypePage = 3;
}

Tz_predosle_clenstva::Tz_predosle_clenstva(const Db &db, qint64 memberNumber, QWidget *parent)
    : ListWindow(QStringLiteral("z_predosle_clenstva"), db, parent), member_(memberNumber)
{
    setWindowTitle(QStringLiteral("Predošlé členstvá"));
    setFollowsMainWindow(false);
    // No CSV file belongs to this list.
    setExportNames(QStringLiteral("predosle_clenstva"), QString());
    editButton()->hide();
    descendingBox()->hide();
    // Its rows are deleted through the navigator, with the window's question.
    deleteButton()->hide();
    addNavigator({Navigator::First, Navigator::Prior, Navigator::Next, Navigator::Last, Navigator::Delete});
    addButton()->setToolTip(QStringLiteral("Pridá nový záznam o členstve za predchádzajúce obdobie."));

    year_ = new QComboBox(topPanel());
    year_->setObjectName(QStringLiteral("za_rok"));
    year_->setEditable(true);
    // The pattern also accepts an empty text, so a cleared box stays valid; updateControls keeps
    // Add disabled until a year is present.
    year_->lineEdit()->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), year_));
    type_ = new QComboBox(topPanel());
    type_->setObjectName(QStringLiteral("typ_clenstva"));
    type_->setEditable(false);
    // As in the entry dialogs, Enter moves on from both; a type is chosen
    // from its list, never typed.
    set_entry_keys(year_, EntryKeys::Digits);
    set_entry_keys(type_, EntryKeys::None);
    codeList_ = code_list_button(topPanel());
    topLayout()->insertWidget(0, new QLabel(QStringLiteral("Za rok"), topPanel()));
    topLayout()->insertWidget(1, year_);
    topLayout()->insertWidget(2, new QLabel(QStringLiteral("Typ členstva"), topPanel()));
    topLayout()->insertWidget(3, type_);
    topLayout()->insertWidget(4, codeList_);
    // The types are refilled right after editing, so a newly added type can be chosen without
    // reopening the window.
    connect(codeList_, &QToolButton::clicked, this, [this] {
        guarded(QString(), [&] {
            edit_code_list(this->db(), kMembershipTypePage, this);
            refillTypes();
        });
    });

    QHash<QString, ColumnKind> kinds;
    kinds.insert(QStringLiteral("datum"), ColumnKind::Date);
    kinds.insert(QStringLiteral("suma"), ColumnKind::Money);
    for (const char *f : {"id_clenstvo", "ID", "za_rok", "ID_sposob_platby", "ID_konto"})
        kinds.insert(QString::fromLatin1(f), ColumnKind::Number);
    setColumnKinds(kinds);
    // deleteRecord reads this key from the current row to find the row it removes.
    model()->setKeyField(QStringLiteral("id_clenstvo"));
    // The member number is bound to the placeholder, so only that member's rows are listed.
    setBaseQuery(QStringLiteral("SELECT * FROM clenstvo WHERE ID = ?"), {memberNumber});
    setPredefinedOrder({{QStringLiteral("za_rok"), true}});
}

void Tz_predosle_clenstva::refillTypes() { fill_pick_list(type_, pick_list_texts(db(), pick_kinds::kMembershipTypes, false)); }

void Tz_predosle_clenstva::showEvent(QShowEvent *event)
{
    ListWindow::showEvent(event);
    // filled_ limits the fill to the first show; later shows keep whatever the boxes hold.
    if (filled_) return;
    filled_ = true;
    guarded(QString(), [&] {
        refillTypes();
        year_->addItems(past_membership_years(current_date()));
        // With no current item and no edit text, the year box starts empty, so Add stays disabled
        // until a year is typed or picked.
        year_->setCurrentIndex(-1);
        year_->clearEditText();
    });
}

void Tz_predosle_clenstva::refresh()
{
    if (reopen()) {
        aktivuj_grid();
        // Selecting the first row gives the navigator's Delete a current row to act on.
        if (model()->rowCount() > 0) grid()->selectRow(0);
    }
    // The year is cleared even when reopen fails; the type stays, so the next entry of the same
    // type needs only a year.
    year_->setCurrentIndex(-1);
    year_->clearEditText();
}

void Tz_predosle_clenstva::addRecord()
{
    add_past_membership(db(), member_, year_->currentText().trimmed(), type_->currentText());
    refresh();
}

void Tz_predosle_clenstva::deleteRecord()
{
    // With no current row, or a key of zero or less, nothing is asked or deleted.
    const qint64 key = int_of(currentValue(QStringLiteral("id_clenstvo")));
    if (key <= 0) return;
    if (!has_right(kRightMembers)) {
        show_message_box(QStringLiteral("Nemáte oprávnenie na správu členov."), QStringLiteral("Správa členov"), kError);
        return;
    }
    if (show_message_box(QStringLiteral("Vymazať záznam?"), QStringLiteral("Potvrdenie"), kOkCancel) != kOk) return;
    delete_membership_row(db(), key);
    // Unlike refresh, this keeps the year box and selects no row.
    if (reopen()) aktivuj_grid();
}

void Tz_predosle_clenstva::updateControls(bool)
{
    // hasRecords is ignored: Add depends only on both boxes having text, with blanks around the
    // year not counted.
    addButton()->setEnabled(!year_->currentText().trimmed().isEmpty() && !type_->currentText().isEmpty());
}

void show_past_memberships(const Db &db, qint64 memberNumber, QWidget *parent)
{
    Tz_predosle_clenstva window(db, memberNumber, parent);
    // When the first load fails, the window is never shown.
    if (!window.reopen()) return;
    run_modal(window);
}

}  // namespace velmora
