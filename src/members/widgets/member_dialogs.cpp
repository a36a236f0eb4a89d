/*
 * Builds two small dialogs on EntryDialog: Td_typ_clenstva chooses a membership type, and
 * Td_kvalifikacia enters one tracked item (member, type and validity date). Each id field is tied
 * to its pick list by IdPickPair. The lists are filled only in firstShow, and Button2 is enabled
 * from what is typed. Presets set before the first show are written again after the lists are
 * filled, so the ids then show their texts. Td_kvalifikacia checks the date when Edit3 is left
 * and, on closing, asks check_tracked_item for a refusal.
 */
#include "members/widgets/member_dialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <tuple>

#include "core/base/interaction.h"
#include "core/base/value_texts.h"
#include "core/db/lookups.h"
#include "core/db/pick_list.h"
#include "core/kit/calendar.h"
#include "core/kit/ciselniky.h"
#include "core/kit/id_pick_pair.h"
#include "core/kit/pick_list.h"
#include "core/kit/speed_button.h"
#include "core/settings/settings.h"
#include "members/member_records.h"
#include "members/widgets/member_flows.h"

namespace velmora {

namespace {

// The edit_code_list page that SpeedButton1 opens. After it, the qualification types list is
// refilled.
constexpr int kQualificationTypePage = 12;

// An id field takes up to five digits and is 70 pixels wide. The validator is the edit's child, so
// it is deleted with it.
QLineEdit *id_field(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(5);
    e->setMaximumWidth(70);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

// A choice is made from the list, never typed.
QComboBox *pick(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(false);
    c->setMinimumWidth(240);
    return c;
}

// The grid gets one row per entry, in the order given, with the label in column 0.
QGridLayout *form(const QList<std::pair<QString, QList<QWidget *>>> &lines)
{
    auto *grid = new QGridLayout;
    int row = 0;
    for (const auto &[label, widgets] : lines) add_form_line(grid, row++, label, widgets);
    return grid;
}

}  // namespace

Td_typ_clenstva::Td_typ_clenstva(const Db &db, QWidget *parent) : EntryDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("d_typ_clenstva"));
    setWindowTitle(QStringLiteral("Typ členstva"));
    Edit8 = id_field(this, "Edit8");
    ComboBox4 = pick(this, "ComboBox4");
    std::tie(Button2, Button3) = makeConfirmButtons();
    new IdPickPair(Edit8, ComboBox4, code_table_lookup(db_, CodeTable::MembershipType));
    addField(Edit8, EntryKeys::Digits);
    addField(ComboBox4, EntryKeys::None);
    layOutWithButtons(form({{QStringLiteral("typ členstva "), {Edit8, ComboBox4}}}));
    Button2->setEnabled(false);
    // Button2 follows only whether an id is typed. It does not check whether the id names a type.
    connect(Edit8, &QLineEdit::textChanged, this, [this](const QString &id) { Button2->setEnabled(!id.isEmpty()); });
}

// An empty id gives "" even if the combo still shows an earlier label.
QString Td_typ_clenstva::typeLabel() const { return Edit8->text().isEmpty() ? QString() : ComboBox4->currentText(); }

void Td_typ_clenstva::firstShow() { fill_pick_list(ComboBox4, pick_list_texts(db_, pick_kinds::kMembershipTypes, false)); }

Td_kvalifikacia::Td_kvalifikacia(const Db &db, QWidget *parent) : EntryDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("d_kvalifikacia"));
    setWindowTitle(QString::fromUtf8(kTrackedDataDialogCaption));
    Edit1 = id_field(this, "Edit1");
    ComboBox1 = pick(this, "ComboBox1");
    Edit2 = id_field(this, "Edit2");
    ComboBox2 = pick(this, "ComboBox2");
    SpeedButton1 = code_list_button(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setMaxLength(10);
    Edit3->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), Edit3));
    Button1 = speed_button<QPushButton>(this, QStringLiteral("..."), QStringLiteral("Zobrazí kalendár."));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setVisible(settings().pomocne_tlacidla);
    std::tie(Button2, Button3) = makeConfirmButtons();

    new IdPickPair(Edit1, ComboBox1, member_lookup(db_));
    new IdPickPair(Edit2, ComboBox2, code_table_lookup(db_, CodeTable::QualificationType));
    addField(Edit1, EntryKeys::Digits);
    addField(ComboBox1, EntryKeys::None);
    addField(Edit2, EntryKeys::Digits);
    addField(ComboBox2, EntryKeys::None);
    addField(Edit3, EntryKeys::Date);
    layOutWithButtons(form({{QStringLiteral("člen "), {Edit1, ComboBox1}},
                            {QStringLiteral("typ detailu "), {Edit2, ComboBox2, SpeedButton1}},
                            {QStringLiteral("platnosť do "), {Edit3, Button1}}}));

    // Every change to any of the three fields reruns the Button2 rule.
    for (QLineEdit *e : {Edit1, Edit2, Edit3}) connect(e, &QLineEdit::textChanged, this, [this] { followInput(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] {
        guarded(QStringLiteral("číselníky"), [&] {
            // The current Edit2 id is kept across the editor, so it can be shown again in the
            // refilled list.
            edit_code_list(db_, kQualificationTypePage, this);
            fill_pick_list(ComboBox2, pick_list_texts(db_, pick_kinds::kQualificationTypes, false));
            // The refilled list shows the chosen type again.
            IdPickPair::setComboText(ComboBox2, get_code_text_by_id(db_, CodeTable::QualificationType, Edit2->text()).value_or(QString()));
        });
    });
    connect(Button1, &QPushButton::clicked, this, [this] {
        const QString date = pick_date(this);
        if (!date.isEmpty()) Edit3->setText(date);
    });
    // The first run disables Button2 on the empty form.
    followInput();
}

void Td_kvalifikacia::presetMember(qint64 memberNumber)
{
    // Both member fields are locked. Before the first show only member_ is stored, and firstShow
    // writes it once the list is filled.
    member_ = QString::number(memberNumber);
    Edit1->setEnabled(false);
    ComboBox1->setEnabled(false);
    if (shownOnce()) Edit1->setText(member_);
}

void Td_kvalifikacia::presetItem(const QString &typeId, const QString &date)
{
    // These texts are written at once, but the type's name shows only after firstShow has filled
    // ComboBox2 and written the id again.
    Edit2->setText(typeId);
    Edit3->setText(date);
}

TrackedItemInput Td_kvalifikacia::input() const { return {Edit1->text(), Edit2->text(), Edit3->text()}; }

void Td_kvalifikacia::followInput()
{
    const TrackedItemInput in = input();
    // The date only has to be non-blank here. Whether it is a real date is left to checkField and
    // closingRefusal.
    Button2->setEnabled(!in.memberNumber.isEmpty() && !in.typeId.isEmpty() && !in.date.trimmed().isEmpty());
}

void Td_kvalifikacia::firstShow()
{
    fill_pick_list(ComboBox1, pick_list_texts(db_, pick_kinds::kMembers, settings().aktivny_zaznam));
    fill_pick_list(ComboBox2, pick_list_texts(db_, pick_kinds::kQualificationTypes, false));
    // The lists are filled only now: the preset ids show their texts again.
    if (!member_.isEmpty()) {
        // Clearing first makes setText a real change, so textChanged fires and the pair finds the
        // id in the list that is now filled.
        Edit1->clear();
        Edit1->setText(member_);
    }
    // The type id is rewritten the same way. An empty Edit2 stays empty.
    const QString type = Edit2->text();
    Edit2->clear();
    Edit2->setText(type);
}

bool Td_kvalifikacia::checkField(QWidget *field)
{
    // Only Edit3 has a leave check. Every other field passes.
    if (field != Edit3 || is_valid_date_text(Edit3->text().trimmed())) return true;
    show_message_box(QString::fromUtf8(kNotDateMessage), QString(), kInformation);
    return false;
}

// A non-empty text from check_tracked_item stops the closing.
QString Td_kvalifikacia::closingRefusal() const { return check_tracked_item(db_, input()); }

}  // namespace velmora
