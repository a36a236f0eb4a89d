/*
 * Builds the membership-fee entry dialog: the date with a calendar button, the amount, the member
 * with a balance label, paying from the account, the type, a note, the year and the way of
 * payment. Each id edit is tied to its pick list by an IdPickPair. Every text change reruns
 * Timer1Timer, which enables "Potvrdiť" when membership_fee_complete accepts input(). Leaving the
 * date rewrites the year, leaving the year rewrites the note, and closingChecks runs
 * check_membership_fee. open_membership_fee shows the dialog modally and writes only an accepted
 * fee.
 */
#include "members/widgets/d_clenstvo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <tuple>

#include "core/base/interaction.h"
#include "core/base/value_texts.h"
#include "core/db/lookups.h"
#include "core/db/pick_list.h"
#include "core/kit/calendar.h"
#include "core/kit/ciselniky.h"
#include "core/kit/id_pick_pair.h"
#include "core/kit/modal.h"
#include "core/kit/pick_list.h"
#include "core/kit/speed_button.h"
#include "core/settings/settings.h"
#include "members/member_records.h"
#include "members/widgets/member_flows.h"

namespace velmora {

namespace {

// The code-list editor's pages of the membership types and the ways of payment.
constexpr int kTypesPage = 3;
// editCodeList reloads the type list for kTypesPage and the payment-method list for any other
// page.
constexpr int kMethodsPage = 1;

}  // namespace

Td_clenstvo::Td_clenstvo(const Db &db, QWidget *parent) : EntryDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("d_clenstvo"));
    setWindowTitle(QString::fromUtf8(kFeeDialogCaption));

    Edit1 = entry_field(this, "Edit1", 10, "[0-9.]*");
    Button1 = speed_button<QPushButton>(this, QStringLiteral("..."));
    Button1->setObjectName(QStringLiteral("Button1"));
    Edit2 = entry_field(this, "Edit2", 10, "[0-9,]*");
    set_entry_keys(Edit2, EntryKeys::Amount);
    Edit6 = entry_field(this, "Edit6", 5, "[0-9]*");
    ComboBox3 = entry_pick(this, "ComboBox3");
    suma_ = new QLabel(this);
    suma_->setObjectName(QStringLiteral("suma_"));
    suma_->setToolTip(QStringLiteral("aktuálna výška konta"));
    CheckBox1 = new QCheckBox(QStringLiteral("platba z konta"), this);
    Edit8 = entry_field(this, "Edit8", 5, "[0-9]*");
    ComboBox4 = entry_pick(this, "ComboBox4");
    Edit5 = entry_field(this, "Edit5", 50);
    Edit3 = entry_field(this, "Edit3", 10, "[0-9,]*");
    set_entry_keys(Edit3, EntryKeys::Amount);
    Edit4 = entry_field(this, "Edit4", 5, "[0-9]*");
    ComboBox1 = entry_pick(this, "ComboBox1");
    SpeedButton2 = code_list_button(this);
    SpeedButton1 = code_list_button(this);
    // Paying from the account needs the accounts right: without it the box
    // is off from the start, never a whole fee refused at "Potvrdiť".
    CheckBox1->setEnabled(has_right(kRightAccounts));
    std::tie(Button2, Button3) = makeConfirmButtons();
    // The confirm button starts disabled; the Timer1Timer call at the end of the constructor
    // applies the rule once.
    Button2->setEnabled(false);

    auto *grid = new QGridLayout;
    int row = 0;
    // Missing widgets reach add_form_line as nullptr, and each call takes the next row.
    const auto line = [&](const QString &label, QWidget *a, QWidget *b = nullptr, QWidget *c = nullptr) {
        add_form_line(grid, row++, label, {a, b, c});
    };
    line(QStringLiteral("dátum "), Edit1, Button1);
    line(QStringLiteral("suma "), Edit2);
    line(QStringLiteral("člen "), Edit6, ComboBox3, suma_);
    line(QString(), CheckBox1);
    line(QStringLiteral("typ členstva "), Edit8, ComboBox4, SpeedButton2);
    line(QStringLiteral("poznámka "), Edit5);
    line(QStringLiteral("platba na rok "), Edit3);
    line(QStringLiteral("spôsob platby "), Edit4, ComboBox1, SpeedButton1);
    layOutWithButtons(grid);

    for (QLineEdit *id : {Edit4, Edit6, Edit8}) id->setMaximumWidth(70);
    // Each pair ties an id edit to its pick list through the given lookup: members, membership
    // types or payment methods.
    new IdPickPair(Edit8, ComboBox4, code_table_lookup(db_, CodeTable::MembershipType));
    new IdPickPair(Edit6, ComboBox3, member_lookup(db_));
    new IdPickPair(Edit4, ComboBox1, code_table_lookup(db_, CodeTable::PaymentMethod));
    follow_member_balance(db_, Edit6, ComboBox3, suma_);

    for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit8})
        connect(e, &QLineEdit::textChanged, this, &Td_clenstvo::Timer1Timer);
    connect(Button1, &QPushButton::clicked, this, [this] {
        guarded(QString(), [&] {
            const QString date = pick_date(this);
            // An empty result from the picker leaves the date unchanged.
            if (!date.isEmpty()) Edit1->setText(date);
        });
    });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { editCodeList(kTypesPage); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { editCodeList(kMethodsPage); });

    // The validators and keys above say what each field takes.
    for (QObject *o : children())
        if (qobject_cast<QLineEdit *>(o) || qobject_cast<QComboBox *>(o) || qobject_cast<QCheckBox *>(o))
            addField(static_cast<QWidget *>(o));
    Timer1Timer();
}

// A number above 0 is stored and locks both member controls; 0 or a negative number clears the
// preset and unlocks them. Before the first show, firstShow writes the member after filling the
// pick lists; after it, the member is written at once.
void Td_clenstvo::presetMember(qint64 memberNumber)
{
    preset_ = memberNumber > 0 ? QString::number(memberNumber) : QString();
    Edit6->setEnabled(preset_.isEmpty());
    ComboBox3->setEnabled(preset_.isEmpty());
    if (shownOnce() && !preset_.isEmpty()) Edit6->setText(preset_);
}

MembershipFeeInput Td_clenstvo::input() const
{
    MembershipFeeInput in;
    in.memberNumber = Edit6->text();
    in.date = Edit1->text().trimmed();
    in.amount = Edit2->text();
    in.fromAccount = CheckBox1->isChecked();
    in.typeId = Edit8->text();
    in.poznamka = Edit5->text();
    in.year = Edit3->text();
    in.paymentMethodId = Edit4->text();
    return in;
}

// Runs directly on each text change, not from a timer.
void Td_clenstvo::Timer1Timer() { Button2->setEnabled(membership_fee_complete(input())); }

// The member preset goes in last, after all three pick lists are filled, and the rule is then
// evaluated again.
void Td_clenstvo::firstShow()
{
    Edit1->setText(format_date(current_date()));
    Button1->setVisible(settings().pomocne_tlacidla);
    fill_pick_list(ComboBox3, pick_list_texts(db_, pick_kinds::kMembers, false));
    fill_pick_list(ComboBox4, pick_list_texts(db_, pick_kinds::kMembershipTypes, false));
    fill_pick_list(ComboBox1, pick_list_texts(db_, pick_kinds::kPaymentMethods, false));
    if (!preset_.isEmpty()) Edit6->setText(preset_);
    Timer1Timer();
}

// An empty date passes and leaves the year alone. An invalid date shows the message and returns
// false, yet the year is still rewritten from fee_year_of_date. Leaving the year always replaces
// the note with fee_note_for_year's text.
bool Td_clenstvo::checkField(QWidget *w)
{
    if (w == Edit1) {
        const QString text = Edit1->text().trimmed();
        if (text.isEmpty()) return true;
        const bool valid = is_valid_date_text(text);
        if (!valid) show_message_box(QString::fromUtf8(kNotDateMessage), QString(), kInformation);
        Edit3->setText(fee_year_of_date(text));
        return valid;
    }
    if (w == Edit3) Edit5->setText(fee_note_for_year(Edit3->text()));
    return true;
}

bool Td_clenstvo::closingChecks()
{
    // The year stays as typed: only leaving the date rewrites it.
    const QString refusal = check_membership_fee(db_, input());
    // An empty refusal text means the fee may be accepted.
    if (refusal.isEmpty()) return true;
    show_message_box(refusal, QString(), kInformation);
    // Only the not-a-date refusal moves the focus to the date; other refusals leave it where it
    // was.
    if (refusal == QString::fromUtf8(kNotDateMessage)) refocus(Edit1);
    return false;
}

void Td_clenstvo::editCodeList(int page)
{
    // After the editor closes, only the pick list of the edited page is reloaded, so newly added
    // entries can be chosen at once.
    velmora::guarded(objectName(), QStringLiteral("číselníky"), QString::number(page), [&] {
        edit_code_list(db_, page, this);
        if (page == kTypesPage)
            fill_pick_list(ComboBox4, pick_list_texts(db_, pick_kinds::kMembershipTypes, false));
        else
            fill_pick_list(ComboBox1, pick_list_texts(db_, pick_kinds::kPaymentMethods, false));
    });
}

// Returns 0 when the dialog is not accepted; otherwise it returns whatever add_membership_fee
// returns for the collected input.
qint64 open_membership_fee(const Db &db, qint64 memberNumber, QWidget *parent)
{
    Td_clenstvo dialog(db, parent);
    dialog.presetMember(memberNumber);
    if (run_modal(dialog) != QDialog::Accepted) return 0;
    return add_membership_fee(db, dialog.input());
}

}  // namespace velmora
