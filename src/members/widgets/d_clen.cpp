/*
 * Builds the member entry dialog: a form grid with the personal fields and the account balance on
 * the left, and on the right the section boxes with their role choices, the active flag, the
 * past-memberships button and the confirm buttons. setNewMember or setMember picks the mode by
 * writing the hidden mode label, which isNew reads, and input() gathers the controls back into a
 * MemberInput. Typing in the number or name fields, or clicking a section box, restarts a 500 ms
 * single-shot timer whose timeout runs updateEnabling. checkField runs as a field is left,
 * closingChecks runs before the dialog accepts, and done turns an emptied balance into 0.
 */
#include "members/widgets/d_clen.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <tuple>

#include "core/base/interaction.h"
#include "core/base/value_texts.h"
#include "core/settings/settings.h"

namespace velmora {

namespace {

// Creates a named line edit owned by parent; a maxLength of 0 or less leaves Qt's default limit in
// place.
QLineEdit *text_field(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
}

// The validator is parented to the edit, so it is deleted with it. The pattern limits only which
// characters may be typed: "[0-9.]*" lets "1.2.2000" through but also "1..", so the date's shape
// is tested later in checkField.
void only(QLineEdit *e, const char *pattern)
{
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(pattern)), e));
}

}  // namespace

// The item order fixes the index that setMember and input() pass through MemberInput's role
// fields: 0 is "inštruktor", 1 "žiak", 2 "pilot".
QComboBox *role_box(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems({QStringLiteral("inštruktor"), QStringLiteral("žiak"), QStringLiteral("pilot")});
    // Index -1 shows no role until the user picks one or setMember sets one.
    c->setCurrentIndex(-1);
    return c;
}

Td_clen::Td_clen(QWidget *parent) : EntryDialog(parent)
{
    setObjectName(QStringLiteral("d_clen"));
    setWindowTitle(QStringLiteral("Člen"));

    // The number is only ever set by setNewMember or setMember, so the field stays disabled and
    // accepts digits only.
    numberEdit = text_field(this, "numberEdit", 10);
    only(numberEdit, "[0-9]*");
    numberEdit->setEnabled(false);
    menoEdit = text_field(this, "menoEdit", 35);
    priezviskoEdit = text_field(this, "priezviskoEdit", 35);
    jikEdit = text_field(this, "jikEdit", 35);
    birthEdit = text_field(this, "birthEdit", 10);
    only(birthEdit, "[0-9.]*");
    juniorBox = new QCheckBox(QStringLiteral("junior"), this);
    pohlavieBox = new QComboBox(this);
    pohlavieBox->addItems({QStringLiteral("muž"), QStringLiteral("žena")});
    adresaEdit = text_field(this, "adresaEdit", 35);
    mestoEdit = text_field(this, "mestoEdit", 35);
    sinceEdit = text_field(this, "sinceEdit", 10);
    only(sinceEdit, "[0-9.]*");
    telefonEdit = text_field(this, "telefonEdit", 35);
    mobilEdit = text_field(this, "mobilEdit", 35);
    emailEdit = text_field(this, "emailEdit", 35);
    inyEdit = text_field(this, "inyEdit", 35);
    // Digits, comma and minus are accepted, so a negative opening balance can be typed; the field
    // starts at "0".
    amountEdit = text_field(this, "amountEdit", 10);
    only(amountEdit, "[0-9,-]*");
    set_entry_keys(amountEdit, EntryKeys::SignedAmount);
    amountEdit->setText(QStringLiteral("0"));
    amountLabel = new QLabel(QStringLiteral("počiat. stav konta "), this);
    // The symbol is read here and read again in firstShow, so a change in the settings between the
    // two is picked up.
    currencyLabel = new QLabel(settings().symbol_meny, this);
    amountNote = new QLabel(QStringLiteral("zadanie sumy nastaví úvodný stav konta"), this);
    helpLabel = new QLabel(QStringLiteral("?"), this);
    helpLabel->setToolTip(message_text(QStringLiteral(
        "Použite v prípade, ak máte osobu s rovnakým menom a priezviskom ako rozdielový parameter \r(napr. \"starší\", \"lojzko\" -> "
        "prezývka apod., podľa čoho dokážete osobu rozlíšiť).")));
    // Holds "-1" for a new member and the member's number when editing; isNew compares its text
    // with "-1".
    modeLabel = new QLabel(QStringLiteral("-1"), this);
    modeLabel->hide();

    motoBox = new QCheckBox(QStringLiteral("motorový"), this);
    bezmotoBox = new QCheckBox(QStringLiteral("bezmotor."), this);
    balonBox = new QCheckBox(QStringLiteral("balónový"), this);
    motoRole = role_box(this, "motoRole");
    bezmotoRole = role_box(this, "bezmotoRole");
    balonRole = role_box(this, "balonRole");
    paraBox = new QCheckBox(QStringLiteral("parašutistický"), this);
    aeromodelBox = new QCheckBox(QStringLiteral("aeromodelárstva"), this);
    zavesneBox = new QCheckBox(QStringLiteral("závesného lietania"), this);
    vlekarBox = new QCheckBox(QStringLiteral("vlekár"), this);
    aktivnyBox = new QCheckBox(QStringLiteral("aktívny člen"), this);
    pastButton = new QPushButton(QStringLiteral("Predošlé členstvá"), this);
    pastButton->setToolTip(QStringLiteral("Spustí zoznam predošlých členstiev osoby."));
    pastButton->setAutoDefault(false);
    // The confirm button starts disabled until updateEnabling finds a number, a first name and a
    // surname.
    std::tie(okButton, cancelButton) = makeConfirmButtons();
    okButton->setEnabled(false);

    auto *grid = new QGridLayout;
    int row = 0;
    // Puts a right-aligned caption in column 0, the field in column 1 and the optional extra
    // widget in column 2. Because row is captured by reference, the hand-made rows below continue
    // from where these calls stop.
    const auto line = [&](const QString &label, QWidget *field, QWidget *extra = nullptr) {
        grid->addWidget(new QLabel(label, this), row, 0, Qt::AlignRight);
        grid->addWidget(field, row, 1);
        if (extra) grid->addWidget(extra, row, 2);
        ++row;
    };
    line(QStringLiteral("index osoby "), numberEdit);
    line(QStringLiteral("meno "), menoEdit);
    line(QStringLiteral("priezvisko "), priezviskoEdit);
    line(QStringLiteral("ŠPECIFIK. osoby "), jikEdit, helpLabel);
    line(QStringLiteral("dátum narodenia "), birthEdit, juniorBox);
    line(QStringLiteral(" pohlavie "), pohlavieBox);
    line(QStringLiteral("adresa a číslo "), adresaEdit);
    line(QStringLiteral("mesto "), mestoEdit);
    line(QStringLiteral("členom AK od "), sinceEdit);
    line(QStringLiteral("kontakt - telefón "), telefonEdit);
    line(QStringLiteral("kontakt - mobil "), mobilEdit);
    line(QStringLiteral("kontakt - email "), emailEdit);
    line(QStringLiteral("kontakt - iný "), inyEdit);
    // The balance row is laid out by hand because its caption is the amountLabel member, whose
    // text setNewMember and setMember switch.
    grid->addWidget(amountLabel, row, 0, Qt::AlignRight);
    grid->addWidget(amountEdit, row, 1);
    grid->addWidget(currencyLabel, row, 2);
    ++row;
    // The note spans columns 1 and 2, under the amount and the currency symbol.
    grid->addWidget(amountNote, row++, 1, 1, 2);

    auto *sections = new QGroupBox(QStringLiteral("úsek/odbor "), this);
    auto *sl = new QGridLayout(sections);
    sl->addWidget(motoBox, 0, 0);
    sl->addWidget(bezmotoBox, 0, 1);
    sl->addWidget(balonBox, 0, 2);
    sl->addWidget(motoRole, 1, 0);
    sl->addWidget(bezmotoRole, 1, 1);
    sl->addWidget(balonRole, 1, 2);
    sl->addWidget(paraBox, 2, 0);
    sl->addWidget(aeromodelBox, 2, 1);
    sl->addWidget(zavesneBox, 2, 2);
    auto *right = new QVBoxLayout;
    right->addWidget(sections);
    right->addWidget(vlekarBox);
    right->addWidget(aktivnyBox);
    right->addWidget(new QLabel(QStringLiteral("= člen bude zaraďovaný\ndo ponuky letu a tlače"), this));
    right->addWidget(pastButton);
    right->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    right->addLayout(buttons);
    auto *top = new QHBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(right);

    // Single-shot and restarted by every change, so updateEnabling runs once, 500 ms after the
    // last keystroke or click, rather than once per change.
    enableTimer = new QTimer(this);
    enableTimer->setInterval(500);
    enableTimer->setSingleShot(true);
    connect(enableTimer, &QTimer::timeout, this, &Td_clen::updateEnabling);
    for (QLineEdit *e : {numberEdit, menoEdit, priezviskoEdit, jikEdit})
        connect(e, &QLineEdit::textChanged, enableTimer, qOverload<>(&QTimer::start));
    // clicked is emitted only by the user and not by setChecked, so filling the boxes in setMember
    // does not start the timer; setMember calls updateEnabling itself instead.
    for (QCheckBox *b : {motoBox, bezmotoBox, balonBox}) connect(b, &QCheckBox::clicked, enableTimer, qOverload<>(&QTimer::start));
    connect(pastButton, &QPushButton::clicked, this, [this] {
        // Does nothing unless the callback has been set and a stored member is being edited; the
        // number is parsed from the number field.
        if (openPastMemberships && !isNew()) openPastMemberships(this, numberEdit->text().toLongLong());
    });

    // Every text field, list and box moves on with Enter; the validators
    // above say what each takes.
    for (QObject *o : children() + sections->children())
        if (qobject_cast<QLineEdit *>(o) || qobject_cast<QComboBox *>(o) || qobject_cast<QCheckBox *>(o))
            addField(static_cast<QWidget *>(o));
}

// Switches to new-member mode. Only the number, the past button and the balance captions change;
// the other fields keep whatever they already hold.
void Td_clen::setNewMember(qint64 proposedNumber)
{
    modeLabel->setText(QStringLiteral("-1"));
    numberEdit->setText(QString::number(proposedNumber));
    numberEdit->setEnabled(false);
    pastButton->setEnabled(false);
    amountEdit->setEnabled(true);
    amountLabel->setText(QStringLiteral("počiat. stav konta "));
    amountNote->setText(QStringLiteral("zadanie sumy nastaví úvodný stav konta"));
}

// Writing the number into the mode label makes isNew false. The role indexes are set before
// updateEnabling runs at the end, which then clears the role of every section that is not checked.
void Td_clen::setMember(qint64 number, const MemberInput &in)
{
    modeLabel->setText(QString::number(number));
    numberEdit->setText(QString::number(number));
    numberEdit->setEnabled(false);
    pastButton->setEnabled(true);
    menoEdit->setText(in.meno);
    priezviskoEdit->setText(in.priezvisko);
    jikEdit->setText(in.jik);
    birthEdit->setText(in.datumNarodenia);
    juniorBox->setChecked(in.junior);
    // Any stored value other than 1 shows as "muž"; for example, 2 gives index 0.
    pohlavieBox->setCurrentIndex(in.pohlavie == 1 ? 1 : 0);
    adresaEdit->setText(in.adresa);
    mestoEdit->setText(in.mesto);
    sinceEdit->setText(in.clenOd);
    telefonEdit->setText(in.kontaktTelefon);
    mobilEdit->setText(in.kontaktMobil);
    emailEdit->setText(in.kontaktEmail);
    inyEdit->setText(in.kontaktIny);
    aktivnyBox->setChecked(in.aktivny);
    motoBox->setChecked(in.moto);
    bezmotoBox->setChecked(in.bezmoto);
    balonBox->setChecked(in.balon);
    paraBox->setChecked(in.para);
    aeromodelBox->setChecked(in.aeromodel);
    zavesneBox->setChecked(in.zavesne);
    vlekarBox->setChecked(in.vlekar);
    motoRole->setCurrentIndex(in.rolaMoto);
    bezmotoRole->setCurrentIndex(in.rolaBezmoto);
    balonRole->setCurrentIndex(in.rolaBalon);
    // The current balance is shown but locked; checkField and closingChecks test the amount only
    // while the field is enabled.
    amountEdit->setText(in.amount);
    amountEdit->setEnabled(false);
    amountLabel->setText(QStringLiteral("terajš. stav konta "));
    amountNote->setText(QStringLiteral("zadanie sumy upraví úvodný stav konta"));
    updateEnabling();
}

// The two dates are trimmed and the other texts are passed as typed. A role is -1 whenever its
// section is unchecked, whatever the combo shows: bezmoto unchecked with the combo at 1 still
// gives rolaBezmoto -1.
MemberInput Td_clen::input() const
{
    MemberInput in;
    in.meno = menoEdit->text();
    in.priezvisko = priezviskoEdit->text();
    in.jik = jikEdit->text();
    in.datumNarodenia = birthEdit->text().trimmed();
    in.junior = juniorBox->isChecked();
    in.pohlavie = pohlavieBox->currentIndex() == 1 ? 1 : 0;
    in.adresa = adresaEdit->text();
    in.mesto = mestoEdit->text();
    in.clenOd = sinceEdit->text().trimmed();
    in.kontaktTelefon = telefonEdit->text();
    in.kontaktMobil = mobilEdit->text();
    in.kontaktEmail = emailEdit->text();
    in.kontaktIny = inyEdit->text();
    in.aktivny = aktivnyBox->isChecked();
    in.moto = motoBox->isChecked();
    in.bezmoto = bezmotoBox->isChecked();
    in.balon = balonBox->isChecked();
    in.para = paraBox->isChecked();
    in.aeromodel = aeromodelBox->isChecked();
    in.zavesne = zavesneBox->isChecked();
    in.vlekar = vlekarBox->isChecked();
    in.rolaMoto = motoBox->isChecked() ? motoRole->currentIndex() : -1;
    in.rolaBezmoto = bezmotoBox->isChecked() ? bezmotoRole->currentIndex() : -1;
    in.rolaBalon = balonBox->isChecked() ? balonRole->currentIndex() : -1;
    in.amount = amountEdit->text();
    return in;
}

// The names must hold more than blanks, so a first name of "  " keeps "Potvrdiť" disabled. The
// number only has to be non-empty.
void Td_clen::updateEnabling()
{
    okButton->setEnabled(!numberEdit->text().isEmpty() && !menoEdit->text().trimmed().isEmpty() &&
                         !priezviskoEdit->text().trimmed().isEmpty());
    const struct {
        QCheckBox *box;
        QComboBox *role;
    } pairs[] = {{motoBox, motoRole}, {bezmotoBox, bezmotoRole}, {balonBox, balonRole}};
    for (const auto &p : pairs) {
        p.role->setEnabled(p.box->isChecked());
        // Clearing the choice of an unchecked section means that checking it again starts with no
        // role picked.
        if (!p.box->isChecked()) p.role->setCurrentIndex(-1);
    }
}

// For a new member, an empty "since" date becomes today and an empty balance becomes "0"; values
// already present stay as they are.
void Td_clen::firstShow()
{
    currencyLabel->setText(settings().symbol_meny);
    if (isNew()) {
        if (sinceEdit->text().isEmpty()) sinceEdit->setText(format_date(current_date()));
        if (amountEdit->text().isEmpty()) amountEdit->setText(QStringLiteral("0"));
    }
    updateEnabling();
}

// Only line edits are checked; any other widget passes. Date fields must satisfy member_date_ok,
// and leaving the "since" field also compares it with the birth date.
bool Td_clen::checkField(QWidget *w)
{
    auto *field = qobject_cast<QLineEdit *>(w);
    if (!field) return true;
    const QString text = field->text().trimmed();
    if (field == birthEdit || field == sinceEdit) {
        if (!member_date_ok(text)) {
            show_message_box(QString::fromUtf8(kNotDateMessage), QString(), kInformation);
            return false;
        }
        if (field == sinceEdit && member_since_before_birth(birthEdit->text(), text)) {
            show_message_box(QString::fromUtf8(kBornLaterMessage), QString(), kInformation);
            return false;
        }
    } else if (field == amountEdit) {
        // Only the opening balance of a new member is typed here.
        if (amountEdit->isEnabled() && !member_amount_ok(text)) {
            show_message_box(member_amount_refusal(text), QString(), kInformation);
            return false;
        }
    } else if (field == menoEdit || field == priezviskoEdit || field == adresaEdit || field == mestoEdit) {
        // capitalize_first writes its result into result. The text is set only when it differs, so
        // leaving an already capitalized name causes no edit.
        QString result = field->text();
        capitalize_first(field->text(), result);
        if (result != field->text()) field->setText(result);
    }
    return true;
}

void Td_clen::done(int result)
{
    // Applies to every result, so after a cancel as well the balance field reads "0" and not
    // empty.
    if (amountEdit->text().trimmed().isEmpty()) amountEdit->setText(QStringLiteral("0"));
    EntryDialog::done(result);
}

// Runs before acceptance. The first refusal is shown and its field takes the focus, then an
// inactive member needs a confirmation. Answering no to the question puts the focus on the active
// box and keeps the dialog open.
bool Td_clen::closingChecks()
{
    // For these four fields checkField only capitalizes and always returns true, so its result is
    // not needed; it runs here so that input() below reads the capitalized texts.
    for (QLineEdit *field : {menoEdit, priezviskoEdit, adresaEdit, mestoEdit}) checkField(field);
    // Only the opening balance of a new member is typed here.
    const EntryRefusals refusals = member_entry_refusals(input(), amountEdit->isEnabled());
    if (!refusals.isEmpty()) {
        const QHash<QString, QLineEdit *> fields = {{QStringLiteral("datumNarodenia"), birthEdit},
                                                    {QStringLiteral("clenOd"), sinceEdit},
                                                    {QStringLiteral("amount"), amountEdit},
                                                    {QStringLiteral("meno"), menoEdit},
                                                    {QStringLiteral("priezvisko"), priezviskoEdit}};
        show_message_box(refusals.first().text, QString(), kInformation);
        // The refusal's field name picks the edit: for example "clenOd" gives sinceEdit. A name
        // not in the table falls back to menoEdit.
        refocus(fields.value(refusals.first().field, menoEdit));
        return false;
    }
    if (!aktivnyBox->isChecked() &&
        !question(QStringLiteral("Osoba je zadaná ako neaktívny člen.\rNapriek tomu zapísať záznam?"), QStringLiteral("Neaktívny člen"))) {
        aktivnyBox->setFocus();
        return false;
    }
    return true;
}

}  // namespace velmora
