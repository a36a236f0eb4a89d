/*
 * Builds the "Detail obratu" form for one cash-book movement, ties each id field to its pick list,
 * and keeps the confirm button and the receiver row in step with what is typed. Timer1Timer runs
 * at construction, on every text or check change and after the first show. It rebuilds input() and
 * enables Button2 only when cashbook_entry_complete accepts it. Fields are checked twice:
 * checkField runs on leaving Edit1, Edit2 or ComboBox5, and closingChecks repeats the date and
 * amount checks and then asks cashbook_entry_refusals. When zobrazit_pomoc is set, the help window
 * opens with the dialog, and helpShown_ makes closing or destruction close it.
 */
#include "members/widgets/d_konto.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <tuple>

#include "core/base/interaction.h"
#include "core/base/value_texts.h"
#include "core/db/lookups.h"
#include "core/db/pick_list.h"
#include "core/kit/calendar.h"
#include "core/kit/ciselniky.h"
#include "core/kit/help_window.h"
#include "core/kit/id_pick_pair.h"
#include "core/kit/pick_list.h"
#include "core/kit/slot_guard.h"
#include "core/kit/speed_button.h"
#include "core/settings/settings.h"
#include "members/member_records.h"
#include "members/widgets/member_flows.h"

namespace velmora {

Td_konto::Td_konto(const Db &db, QWidget *parent) : EntryDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("d_konto"));
    setWindowTitle(QStringLiteral("Detail obratu"));

    // The date field takes only digits and dots, up to 10 characters. Whether the text is a real
    // date is decided later by is_valid_date_text in checkField.
    Edit1 = entry_field(this, "Edit1", 10, "[0-9.]*");
    Button6 = speed_button<QPushButton>(this, QStringLiteral("..."));
    Button6->setObjectName(QStringLiteral("Button6"));
    // The calendar button appears only when the pomocne_tlacidla setting is on. The date can
    // always be typed.
    Button6->setVisible(settings().pomocne_tlacidla);
    // The amount takes digits and commas only. Whether it is a valid amount is left to
    // cashbook_amount when the field is left.
    Edit2 = entry_field(this, "Edit2", 10, "[0-9,]*");
    set_entry_keys(Edit2, EntryKeys::Amount);
    Edit3 = entry_field(this, "Edit3", 50);
    Edit4 = entry_field(this, "Edit4", 5, "[0-9]*");
    ComboBox1 = entry_pick(this, "ComboBox1");
    Edit6 = entry_field(this, "Edit6", 5, "[0-9]*");
    ComboBox3 = entry_pick(this, "ComboBox3");
    suma_ = new QLabel(this);
    suma_->setObjectName(QStringLiteral("suma_"));
    suma_->setToolTip(QStringLiteral("aktuálna výška konta"));
    Edit5 = entry_field(this, "Edit5", 50);
    CheckBox1 = new QCheckBox(QStringLiteral("výdaj"), this);
    Edit7 = entry_field(this, "Edit7", 5, "[0-9]*");
    ComboBox2 = entry_pick(this, "ComboBox2");
    // Always checked and never enabled, so it only states a fixed fact. input() does not read it.
    CheckBox3 = new QCheckBox(QStringLiteral("operácia s kontom člena"), this);
    CheckBox3->setChecked(true);
    CheckBox3->setEnabled(false);
    CheckBox4 = new QCheckBox(QStringLiteral("platba je prevodom medzi kontami"), this);
    receiverLabel = new QLabel(QStringLiteral("sumu vložiť osobe "), this);
    Edit9 = entry_field(this, "Edit9", 5, "[0-9]*");
    ComboBox5 = entry_pick(this, "ComboBox5");
    SpeedButton2 = code_list_button(this);
    SpeedButton1 = code_list_button(this);
    // Button2 ("Potvrdiť") starts disabled. Timer1Timer at the end of the constructor applies the
    // real rule.
    std::tie(Button2, Button3) = makeConfirmButtons();
    Button2->setEnabled(false);

    auto *grid = new QGridLayout(this);
    int row = 0;
    // Each call takes the next grid row because row is captured by reference and incremented.
    // add_form_line skips the null widgets but still counts their columns.
    const auto line = [&](const QString &label, QWidget *a, QWidget *b = nullptr, QWidget *c = nullptr) {
        add_form_line(grid, row++, label, {a, b, c});
    };
    line(QStringLiteral("dátum "), Edit1, Button6);
    line(QStringLiteral("suma "), Edit2);
    line(QStringLiteral("doklad "), Edit3);
    line(QStringLiteral("typ obratu "), Edit4, ComboBox1, SpeedButton2);
    line(QStringLiteral("osoba "), Edit6, ComboBox3, suma_);
    line(QStringLiteral("poznámka "), Edit5);
    line(QString(), CheckBox1);
    line(QStringLiteral("spôsob platby "), Edit7, ComboBox2, SpeedButton1);
    line(QString(), CheckBox3);
    line(QString(), CheckBox4);
    // This row is laid out by hand rather than through line() because Timer1Timer must hide its
    // label. add_form_line would create a label that this dialog holds no pointer to.
    grid->addWidget(receiverLabel, row, 0, Qt::AlignRight);
    grid->addWidget(Edit9, row, 1);
    grid->addWidget(ComboBox5, row++, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    // The button row spans all four columns, with the stretch pushing the buttons to the right.
    grid->addLayout(buttons, row, 0, 1, 4);

    for (QLineEdit *id : {Edit4, Edit6, Edit7, Edit9}) id->setMaximumWidth(70);
    // Each IdPickPair ties a number field to its pick list through a lookup. The two member pairs
    // share member_lookup, and the payment type and method use their own code tables.
    new IdPickPair(Edit4, ComboBox1, code_table_lookup(db_, CodeTable::PaymentType));
    new IdPickPair(Edit6, ComboBox3, member_lookup(db_));
    new IdPickPair(Edit7, ComboBox2, code_table_lookup(db_, CodeTable::PaymentMethod));
    new IdPickPair(Edit9, ComboBox5, member_lookup(db_));
    // suma_ follows the member in Edit6 and shows that member's balance, or nothing when the
    // number is emptied.
    follow_member_balance(db_, Edit6, ComboBox3, suma_);
    // Edit9 has no balance label, so it gets its own rule: an emptied receiver number also clears
    // the receiver's name.
    connect(Edit9, &QLineEdit::textChanged, this, [this](const QString &id) {
        if (id.isEmpty()) ComboBox5->setCurrentIndex(-1);
    });

    // Any change to a field or to either live check box reruns Timer1Timer, so Button2 and the
    // receiver row never lag behind the input.
    for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit9})
        connect(e, &QLineEdit::textChanged, this, &Td_konto::Timer1Timer);
    for (QCheckBox *b : {CheckBox1, CheckBox4}) connect(b, &QCheckBox::toggled, this, &Td_konto::Timer1Timer);
    connect(Button6, &QPushButton::clicked, this, [this] { pickDate(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { editCodeList(0); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { editCodeList(1); });

    // The validators and keys above say what each field takes.
    for (QObject *o : children())
        if (qobject_cast<QLineEdit *>(o) || qobject_cast<QComboBox *>(o) || qobject_cast<QCheckBox *>(o))
            addField(static_cast<QWidget *>(o));
    // The first run hides the receiver row, because CheckBox4 starts unchecked, and evaluates
    // Button2 on the empty form.
    Timer1Timer();
    check_help();
}

Td_konto::~Td_konto()
{
    // The help window is closed here as well, in case the dialog is destroyed without passing
    // through closing().
    if (helpShown_) closeHelp();
}

QStringList Td_konto::helpLines()
{
    // There are three cases, told apart only by CheckBox1 (výdaj) and CheckBox4 (transfer):
    // deposit is neither, payment is výdaj alone, and transfer is both.
    return {QStringLiteral("VKLAD NA KONTO"),
            QStringLiteral("výdaj - nezaškrtnuté"),
            QStringLiteral("platba je prevodom medzi kontami - nezaškrtnuté"),
            QStringLiteral("ostatné polia podľa významu"),
            QString(),
            QStringLiteral("PLATBA Z KONTA"),
            QStringLiteral("výdaj - zaškrtnuté"),
            QStringLiteral("platba je prevodom medzi kontami - nezaškrtnuté"),
            QStringLiteral("ostatné polia podľa významu"),
            QString(),
            QStringLiteral("PREVOD MEDZI KONTAMI"),
            QStringLiteral("výdaj - zaškrtnuté"),
            QStringLiteral("platba je prevodom medzi kontami - zaškrtnuté"),
            QStringLiteral("ostatné polia podľa významu")};
}

void Td_konto::presetMember(const QString &memberNumber)
{
    // Both "0" and an empty text mean any member and leave the member fields editable. For
    // example, " 12 " becomes "12", and Edit6 and ComboBox3 are locked.
    preset_ = memberNumber.trimmed() == u"0" ? QString() : memberNumber.trimmed();
    Edit6->setEnabled(preset_.isEmpty());
    ComboBox3->setEnabled(preset_.isEmpty());
    // Before the first show the pick lists are still empty, so firstShow writes the preset. After
    // it, the preset is written here at once.
    if (shownOnce() && !preset_.isEmpty()) Edit6->setText(preset_);
}

CashbookEntryInput Td_konto::input() const
{
    CashbookEntryInput in;
    in.memberNumber = Edit6->text();
    in.date = Edit1->text().trimmed();
    in.amount = Edit2->text();
    in.doklad = Edit3->text();
    in.paymentTypeId = Edit4->text();
    // The type's text is passed only when an id is typed, so a name left in the combo after the id
    // was erased is not sent.
    in.paymentTypeText = Edit4->text().isEmpty() ? QString() : ComboBox1->currentText();
    in.paymentMethodId = Edit7->text();
    in.poznamka = Edit5->text();
    in.vydaj = CheckBox1->isChecked();
    in.transfer = CheckBox4->isChecked();
    // A receiver number left in the hidden Edit9 after CheckBox4 is unchecked is dropped here.
    in.receiverNumber = in.transfer ? Edit9->text() : QString();
    return in;
}

void Td_konto::Timer1Timer()
{
    const bool transfer = CheckBox4->isChecked();
    receiverLabel->setVisible(transfer);
    Edit9->setVisible(transfer);
    ComboBox5->setVisible(transfer);
    // Button2 depends only on completeness. Validity is judged by checkField and closingChecks.
    Button2->setEnabled(cashbook_entry_complete(input()));
}

void Td_konto::check_help()
{
    // With zobrazit_pomoc off, nothing opens and helpShown_ stays as it was.
    if (!settings().zobrazit_pomoc) return;
    showHelp(helpLines());
    helpShown_ = true;
}

void Td_konto::refillMembers()
{
    // One query fills both member lists. The aktivny_zaznam setting is passed on to
    // pick_list_texts.
    const QStringList members = pick_list_texts(db_, pick_kinds::kMembers, settings().aktivny_zaznam);
    fill_pick_list(ComboBox3, members);
    fill_pick_list(ComboBox5, members);
}

void Td_konto::firstShow()
{
    // The date defaults to today, formatted by format_date.
    Edit1->setText(format_date(current_date()));
    refillMembers();
    fill_pick_list(ComboBox1, pick_list_texts(db_, pick_kinds::kPaymentTypes, false));
    fill_pick_list(ComboBox2, pick_list_texts(db_, pick_kinds::kPaymentMethods, false));
    // The preset is written only after the member lists are filled, so the pair can show the
    // member's name and follow_member_balance shows the balance.
    if (!preset_.isEmpty()) Edit6->setText(preset_);
    Timer1Timer();
}

bool Td_konto::checkField(QWidget *w)
{
    if (w == Edit1) {
        const QString text = Edit1->text().trimmed();
        if (!is_valid_date_text(text)) {
            show_message_box(QString::fromUtf8(kNotDateMessage), QString(), kInformation);
            return false;
        }
    } else if (w == Edit2) {
        const QString text = Edit2->text().trimmed();
        // An empty amount passes here. It only keeps Button2 disabled through the completeness
        // rule.
        if (!text.isEmpty() && !cashbook_amount(text)) {
            show_message_box(cashbook_amount_refusal(text), QString(), kInformation);
            return false;
        }
    } else if (w == ComboBox5) {
        // Leaving the receiver list with a number typed overwrites any typed note. For example,
        // Edit9 "42" makes Edit5 "prevod na účet 42".
        if (!Edit9->text().isEmpty()) Edit5->setText(QStringLiteral("prevod na účet ") + Edit9->text());
    }
    return true;
}

bool Td_konto::closingChecks()
{
    // The date and amount checks are repeated because the user can confirm without ever leaving
    // those fields. The first failure focuses its field and stops.
    for (QWidget *w : {static_cast<QWidget *>(Edit1), static_cast<QWidget *>(Edit2)}) {
        if (!checkField(w)) {
            w->setFocus();
            return false;
        }
    }
    // cashbook_entry_refusals may return several refusals, but only the first is told.
    const EntryRefusals refusals = cashbook_entry_refusals(db_, input());
    if (refusals.isEmpty()) return true;
    // This maps a refusal's field name to its widget. A name that is not listed gives nullptr, so
    // the message is shown and the focus stays where it is.
    const QHash<QString, QWidget *> fields = {
        {QStringLiteral("date"), Edit1},          {QStringLiteral("amount"), Edit2},          {QStringLiteral("paymentTypeId"), Edit4},
        {QStringLiteral("memberNumber"), Edit6},  {QStringLiteral("paymentMethodId"), Edit7}, {QStringLiteral("vydaj"), CheckBox1},
        {QStringLiteral("receiverNumber"), Edit9}};
    show_message_box(refusals.first().text, QString(), kInformation);
    if (QWidget *w = fields.value(refusals.first().field)) refocus(w);
    return false;
}

void Td_konto::closing(int)
{
    // The help window closes with the dialog whatever the result, and the flag is reset so the
    // destructor does not close it again.
    if (helpShown_) {
        closeHelp();
        helpShown_ = false;
    }
}

void Td_konto::editCodeList(int page)
{
    // Page 0 edits the payment types and any other page edits the payment methods. Only the edited
    // list is refilled, so new entries appear at once.
    velmora::guarded(objectName(), QStringLiteral("číselníky"), QString::number(page), [&] {
        edit_code_list(db_, page, this);
        if (page == 0)
            fill_pick_list(ComboBox1, pick_list_texts(db_, pick_kinds::kPaymentTypes, false));
        else
            fill_pick_list(ComboBox2, pick_list_texts(db_, pick_kinds::kPaymentMethods, false));
        // When zobrazit_pomoc is set, the help is shown again after the code list editor.
        check_help();
    });
}

void Td_konto::pickDate()
{
    const QString date = pick_date(this);
    // An empty result from pick_date leaves the typed date untouched.
    if (!date.isEmpty()) Edit1->setText(date);
}

void Td_konto::showHelp(const QStringList &lines)
{
    Td_help *help = show_help(lines, this);
    // The help window is placed at 1,1, near the screen's top-left corner.
    help->move(1, 1);
}

void Td_konto::closeHelp() { close_help(); }

}  // namespace velmora
