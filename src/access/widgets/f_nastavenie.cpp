/*
 * Builds and runs the program settings dialog with three tabs: system options, the club's contact
 * data, and the users list with its add and delete buttons. FormActivate fills every control from
 * settings() through setForm, then reads the users list and the airfields. form() reads the
 * controls back into a SettingsForm that starts as a copy of settings(), so settings without a
 * control keep their values. On closing, closingChecks refuses a form that was never filled and
 * hands the rest to confirm_settings. After an accept, run_settings_dialog notifies the shell,
 * rebuilds the date filter and saves the settings.
 */
#include "access/widgets/f_nastavenie.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSqlError>
#include <QSqlRecord>
#include <QVBoxLayout>

#include "access/users.h"
#include "access/widgets/d_pristup.h"
#include "core/base/interaction.h"
#include "core/db/list_query.h"
#include "core/db/pick_list.h"
#include "core/kit/grid.h"
#include "core/kit/list_window.h"
#include "core/kit/modal.h"
#include "core/kit/pick_list.h"
#include "core/settings/date_filter.h"
#include "core/settings/settings.h"
#include "core/settings/setup_table.h"
#include "core/settings/shell_hooks.h"

namespace velmora {

namespace {

// The same text serves as the dialog's object name and as the key under which the grid layout is
// loaded and saved.
const QString kSection = QString::fromLatin1(kSettingsDialogName);

// A Windows colour value (0x00BBGGRR) and back.
QColor colour_of(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }
// Puts red in the low byte, then green, then blue. Red 0x12, green 0x34 and blue 0x56 give
// 0x563412, and colour_of splits that back into the same three.
int bgr_of(const QColor &c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// Names the widget and hands back the same pointer with its own type, so a widget can be created,
// named and stored in one expression.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A QSpinBox holds its value inside this range; values set outside it are clamped.
QSpinBox *spin(QWidget *parent, const char *name, int low, int high)
{
    auto *s = named(new QSpinBox(parent), name);
    s->setRange(low, high);
    return s;
}

// The text is read as UTF-8 because the captions carry diacritics.
QCheckBox *check(QWidget *parent, const char *name, const char *text)
{
    return named(new QCheckBox(QString::fromUtf8(text), parent), name);
}

QLineEdit *edit(QWidget *parent, const char *name) { return named(new QLineEdit(parent), name); }

QLabel *label(QWidget *parent, const char *text) { return new QLabel(QString::fromUtf8(text), parent); }

// A label, the control, and an optional text after it, on one line.
QHBoxLayout *line(QWidget *parent, const char *before, QWidget *control, const char *after = nullptr)
{
    // A null before or after text adds no label. The trailing stretch keeps the row packed to the
    // left.
    auto *l = new QHBoxLayout;
    if (before) l->addWidget(label(parent, before));
    l->addWidget(control);
    if (after) l->addWidget(label(parent, after));
    l->addStretch();
    return l;
}

}  // namespace

ColourChooser &colour_chooser()
{
    // A single function-local chooser, returned by non-const reference, so whatever is stored in
    // it is what Panel1Click calls. The default one opens the colour dialog at the current colour.
    static ColourChooser chooser = [](int bgr, QWidget *parent) -> std::optional<int> {
        const QColor chosen = QColorDialog::getColor(colour_of(bgr), parent);
        // Cancelling the colour dialog yields an invalid colour, which is reported as no choice.
        if (!chosen.isValid()) return std::nullopt;
        return bgr_of(chosen);
    };
    return chooser;
}

TfNastavenie::TfNastavenie(const Db &programDb, const Db &clubDb, QWidget *parent) : EntryDialog(parent), program_(programDb), club_(clubDb)
{
    setObjectName(kSection);
    setWindowTitle(QStringLiteral("Nastavenia programu"));

    // The three build functions create the member widgets, so they must run before anything below
    // touches those members.
    PageControl1 = named(new QTabWidget(this), "PageControl1");
    PageControl1->addTab(buildSystemTab(), QStringLiteral("Systém"));
    PageControl1->addTab(buildContactTab(), QStringLiteral("Kontakt"));
    PageControl1->addTab(buildAccessTab(), QStringLiteral("Prístup"));

    Button1 = named(new QPushButton(QStringLiteral("Skončiť a zapísať"), this), "Button1");
    Button2 = named(new QPushButton(QStringLiteral("Skončiť bez zápisu"), this), "Button2");
    // Neither closing button is an auto-default button, so Enter in a field does not press one.
    for (QPushButton *b : {Button1, Button2}) b->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TfNastavenie::Button1Click);
    // Button2 rejects at once: nothing is checked or written.
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *top = new QVBoxLayout(this);
    top->addWidget(PageControl1);
    top->addLayout(buttons);

    // Enter moves on from every edit, check box, spin edit, radio item and
    // list; the year and amount fields take their own keys.
    for (QWidget *w : PageControl1->findChildren<QWidget *>()) {
        // Walks every descendant of the tabs. Spin boxes and editable combo boxes contain their
        // own QLineEdit children; the parent check skips those inner edits, so each control is
        // registered once. A spin box is registered through its focus proxy when it has one, with
        // digit keys.
        if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w) || qobject_cast<QComboBox *>(w))
            addField(w);
        else if (auto *s = qobject_cast<QSpinBox *>(w))
            addField(s->focusProxy() ? s->focusProxy() : s, EntryKeys::Digits);
        else if (auto *e = qobject_cast<QLineEdit *>(w);
                 e && !qobject_cast<QSpinBox *>(e->parentWidget()) && !qobject_cast<QComboBox *>(e->parentWidget()))
            addField(e);
    }
    // The users' grid is only looked at and chosen in: Enter moves on.
    addField(DBGrid1);
    // The loop already met LabeledEdit8, Edit1 and Edit2 as plain edits; here they are registered
    // again with their own key kinds.
    addField(LabeledEdit8, EntryKeys::Amount);
    for (QLineEdit *year : {Edit1, Edit2}) {
        // Years take at most four characters.
        year->setMaxLength(4);
        addField(year, EntryKeys::Digits);
    }
}

QWidget *TfNastavenie::buildSystemTab()
{
    auto *tab = named(new QWidget, "TabSheet1");
    // SpinEdit3 holds hours from 1 to 24.
    SpinEdit3 = spin(tab, "SpinEdit3", 1, 24);
    CheckBox3 = check(tab, "CheckBox3", "pre výpočet členstva použiť predošlý rok");
    CheckBox4 = check(tab, "CheckBox4", "automaticky zálohovať databázu (ODPORÚČA SA)");
    LabeledEdit8 = edit(tab, "LabeledEdit8");
    SpinEdit4 = spin(tab, "SpinEdit4", 1, 4);
    // SpinEdit4 is hidden but still loaded by setForm and read back by form(), so its stored value
    // passes through unchanged.
    SpinEdit4->hide();
    CheckBox5 = check(tab, "CheckBox5", "zobrazovať pomocníka pri obrate");
    CheckBox6 = check(tab, "CheckBox6", "zvýrazňovať vybrané dáta v tabuľkách");
    CheckBox7 = check(tab, "CheckBox7", "zobrazovať pomocné tlačidlá pre kalendár");
    Panel1 = named(new QPushButton(QStringLiteral("farba zvýraznenia"), tab), "Panel1");
    Panel1->setAutoDefault(false);
    connect(Panel1, &QPushButton::clicked, this, &TfNastavenie::Panel1Click);
    CheckBox8 = check(tab, "CheckBox8", "zobrazovať detaily letu v knihách");
    CheckBox10 = check(tab, "CheckBox10", "uplatňovať zľavu pri prelete");
    CheckBox12 = check(tab, "CheckBox12", "automaticky opravovať databázu (zhutnenie dát)");
    CheckBox13 = check(tab, "CheckBox13", "zobrazovať uvítacie okno programu");
    // The combo boxes are editable with NoInsert: typed text becomes the current text without
    // being added to the list. form() reads currentText, so a name not among the airfields can
    // still be stored.
    ComboBox1 = named(new QComboBox(tab), "ComboBox1");
    ComboBox2 = named(new QComboBox(tab), "ComboBox2");
    for (QComboBox *c : {ComboBox1, ComboBox2}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMinimumContentsLength(16);
    }
    CheckBox15 = check(tab, "CheckBox15", "platba z konta za let je preddefinovaná");
    // Days in advance for the deadline warnings, from 10 to 180.
    SpinEdit1 = spin(tab, "SpinEdit1", 10, 180);
    symbol_meny = edit(tab, "symbol_meny");
    symbol_meny->setMaximumWidth(60);
    CheckBox16 = check(tab, "CheckBox16", "automaticky upozorňovať termíny");
    CheckBox9 = check(tab, "CheckBox9", "automaticky otvárať HTML súbory po vytvorení");
    Edit1 = edit(tab, "Edit1");
    Edit2 = edit(tab, "Edit2");
    for (QLineEdit *year : {Edit1, Edit2}) year->setMaximumWidth(60);
    CheckBox17 = check(tab, "CheckBox17", "zobraziť testovacie tlačidlá");
    // Hidden like SpinEdit4, yet still carried through setForm and form().
    CheckBox17->hide();
    CheckBox14 = check(tab, "CheckBox14", "zobraziť panel \"Čo si prajete urobit?\"");
    CheckBox18 = check(tab, "CheckBox18", "zobrazovať záverečný dialóg");
    SpinEdit2 = spin(tab, "SpinEdit2", 0, 10);
    CheckBox19 = check(tab, "CheckBox19", "Iba aktívny členovia (lety, zobrazovanie, platby)");
    SpinEdit6 = spin(tab, "SpinEdit6", 1, 100);

    auto *filter = named(new QGroupBox(QStringLiteral(" filtrovať dáta "), tab), "RadioGroup1");
    auto *filterLayout = new QVBoxLayout(filter);
    // The button group belongs to the dialog, while the radios sit in the group box. The group's
    // ids are what setForm and form() exchange through button() and checkedId().
    RadioGroup1 = new QButtonGroup(this);
    const char *items[] = {"výber", "za rok ", "NEFILTROVAŤ"};
    // Each radio's id is its index: 0 for "výber", 1 for "za rok ", 2 for "NEFILTROVAŤ".
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(QString::fromUtf8(items[i]), filter);
        radio->setObjectName(QStringLiteral("RadioGroup1_%1").arg(i));
        RadioGroup1->addButton(radio, i);
        filterLayout->addWidget(radio);
    }
    // Under the filter, and after it in the chain.
    CheckBox20 = check(tab, "CheckBox20", "automaticky zoraďovať tabuľky");
    // The year range row places the Edit1 and Edit2 fields between their "od" and "do" labels.
    auto *years = new QHBoxLayout;
    years->addWidget(label(tab, "VYBRAŤ DÁTA V ROZSAHU ROKOV "));
    years->addWidget(label(tab, "od"));
    years->addWidget(Edit1);
    years->addWidget(label(tab, "do"));
    years->addWidget(Edit2);
    years->addStretch();

    auto *left = new QVBoxLayout;
    left->addWidget(label(tab, "počet hodín pri prelete vetroňa, nad ktoré sa už neúčtuje cena za letovú hodinu"));
    left->addLayout(line(tab, nullptr, SpinEdit3));
    for (QCheckBox *c : {CheckBox3, CheckBox4}) left->addWidget(c);
    left->addLayout(line(tab, "cena za navijákový štart", LabeledEdit8));
    left->addWidget(SpinEdit4);
    for (QCheckBox *c : {CheckBox5, CheckBox6, CheckBox7}) left->addWidget(c);
    left->addWidget(Panel1);
    for (QCheckBox *c : {CheckBox8, CheckBox10, CheckBox12, CheckBox13}) left->addWidget(c);
    left->addWidget(label(tab, "preddefinované letisko vzletu"));
    left->addWidget(ComboBox1);
    left->addWidget(label(tab, "preddefinované letisko pristátia"));
    left->addWidget(ComboBox2);
    left->addStretch();

    auto *right = new QVBoxLayout;
    right->addWidget(CheckBox15);
    right->addLayout(line(tab, "upozorňovať termíny", SpinEdit1, "dní vopred"));
    right->addLayout(line(tab, "symbol meny", symbol_meny));
    for (QCheckBox *c : {CheckBox16, CheckBox9}) right->addWidget(c);
    right->addLayout(years);
    right->addWidget(CheckBox17);
    for (QCheckBox *c : {CheckBox14, CheckBox18}) right->addWidget(c);
    right->addLayout(line(tab, "hodín pred prehliadkou lietadla upozorňovať", SpinEdit2));
    right->addWidget(CheckBox19);
    right->addWidget(label(tab, "Počet rokov nepretržitého členstva na právo hlasovať ..."));
    right->addLayout(line(tab, nullptr, SpinEdit6));
    right->addWidget(filter);
    right->addWidget(CheckBox20);
    right->addStretch();

    // Places the two columns side by side, 16 pixels apart.
    auto *columns = new QHBoxLayout(tab);
    columns->addLayout(left);
    columns->addSpacing(16);
    columns->addLayout(right);
    return tab;
}

QWidget *TfNastavenie::buildContactTab()
{
    auto *tab = named(new QWidget, "TabSheet2");
    auto *form = new QVBoxLayout(tab);
    // A table of member pointers, so that one loop creates, names and places all nine contact
    // edits.
    const struct {
        QLineEdit **field;
        const char *name, *caption;
    } fields[] = {
        {&LabeledEdit1, "LabeledEdit1", "NÁZOV KLUBU"}, {&LabeledEdit2, "LabeledEdit2", "ADRESA a POPISNÉ ČÍSLO"},
        {&LabeledEdit3, "LabeledEdit3", "PSČ, MESTO"},  {&LabeledEdit4, "LabeledEdit4", "TELEFÓN"},
        {&LabeledEdit5, "LabeledEdit5", "FAX"},         {&LabeledEdit6, "LabeledEdit6", "MOBILNÝ TELEFÓN"},
        {&LabeledEdit7, "LabeledEdit7", "E-MAIL"},      {&LabeledEdit13, "LabeledEdit13", "IČO"},
        {&LabeledEdit14, "LabeledEdit14", "DIČ"},
    };
    for (const auto &f : fields) {
        *f.field = edit(tab, f.name);
        form->addWidget(label(tab, f.caption));
        form->addWidget(*f.field);
    }
    form->addStretch();
    return tab;
}

QWidget *TfNastavenie::buildAccessTab()
{
    auto *tab = named(new QWidget, "TabSheet3");
    auto *navigator = new QHBoxLayout;
    // The four record-move buttons are built the same way, each with a text and a tooltip.
    const struct {
        QToolButton **button;
        const char *name, *text, *hint;
    } moves[] = {
        {&navFirst, "navFirst", "|<", "Prvý záznam"},
        {&navPrior, "navPrior", "<", "Predošlý záznam"},
        {&navNext, "navNext", ">", "Nasledujúci záznam"},
        {&navLast, "navLast", ">|", "Posledný záznam"},
    };
    for (const auto &m : moves) {
        *m.button = named(new QToolButton(tab), m.name);
        (*m.button)->setText(QString::fromUtf8(m.text));
        (*m.button)->setToolTip(QString::fromUtf8(m.hint));
        navigator->addWidget(*m.button);
    }
    navigator->addStretch();
    // The grid under its navigator, and after it in the chain.
    DBGrid1 = named(new QTableView(tab), "DBGrid1");
    // Exactly one whole row can be current, and the cells cannot be edited.
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The model marks moze_pridavat as a Bool column; the other columns keep their default kind.
    users_ = new ListModel(this);
    users_->setKinds({{QStringLiteral("moze_pridavat"), ColumnKind::Bool}});
    DBGrid1->setModel(users_);
    // Row changes run usersDataChange inside guarded, under their own name.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { guarded(QStringLiteral("ds_ADOQ_PristupDataChange"), [this] { usersDataChange(); }); });
    // moveTo ignores rows out of range. Prior on the first row does nothing; with no current row,
    // Prior asks for row -2 and does nothing, while Next asks for row 0 and moves to the first.
    connect(navFirst, &QToolButton::clicked, this, [this] { moveTo(0); });
    connect(navPrior, &QToolButton::clicked, this, [this] { moveTo(DBGrid1->currentIndex().row() - 1); });
    connect(navNext, &QToolButton::clicked, this, [this] { moveTo(DBGrid1->currentIndex().row() + 1); });
    // Fetches all pending rows first, because rowCount counts only the rows fetched so far.
    connect(navLast, &QToolButton::clicked, this, [this] {
        while (users_->canFetchMore()) users_->fetchMore();
        moveTo(users_->rowCount() - 1);
    });

    Button3 = named(new QPushButton(QStringLiteral("Pridať"), tab), "Button3");
    Button5 = named(new QPushButton(QStringLiteral("Zmazať"), tab), "Button5");
    for (QPushButton *b : {Button3, Button5}) b->setAutoDefault(false);
    connect(Button3, &QPushButton::clicked, this, &TfNastavenie::Button3Click);
    connect(Button5, &QPushButton::clicked, this, &TfNastavenie::Button5Click);
    CheckBox11 = check(tab, "CheckBox11", "overovať totožnosť pri štarte");
    // Minutes between identity checks, from 10 to 60.
    SpinEdit5 = spin(tab, "SpinEdit5", 10, 60);

    auto *users = new QVBoxLayout;
    users->addWidget(label(tab, "Zoznam oprávnených osôb"));
    users->addLayout(navigator);
    users->addWidget(DBGrid1, 1);
    auto *userButtons = new QHBoxLayout;
    userButtons->addWidget(Button3);
    userButtons->addWidget(Button5);
    userButtons->addStretch();
    users->addLayout(userButtons);
    users->addWidget(CheckBox11);
    users->addLayout(line(tab, "program overuje totožnosť po", SpinEdit5, "minútach"));
    auto *layout = new QHBoxLayout(tab);
    layout->addLayout(users);
    return tab;
}

void TfNastavenie::FormActivate()
{
    const AccessActor actor = current_actor();
    // The "za rok" item is relabelled from today's date each time the form is activated.
    RadioGroup1->button(kFilterCurrentYear)->setText(current_year_filter_item(current_date()));
    // Both buttons stay disabled until usersDataChange decides from the actor and the current row.
    Button3->setEnabled(false);
    Button5->setEnabled(false);
    PageControl1->setCurrentIndex(0);
    // The side panel's state comes from the shell hook when one is set, otherwise from the stored
    // zobrazit_na_ploche.
    const bool sidePanel = shell_hooks().sidePanelVisible ? shell_hooks().sidePanelVisible() : settings().zobrazit_na_ploche;
    // Every control holds its setting (the filter choice too) before anything
    // is read: whatever read fails, the form never holds empty defaults.
    setForm(settings_form(settings(), sidePanel));
    // Set right after the controls are filled, so a later failed read does not make closingChecks
    // refuse the form.
    formFilled_ = true;
    // Whoever may not administer sees the login settings without changing them.
    CheckBox11->setEnabled(actor.canAdminister());
    SpinEdit5->setEnabled(actor.canAdminister());
    // A users list that cannot be read closes the dialog (the kit's rule for
    // a failed first showing).
    showUsers();
    // The airfields only offer choices: without them the two lists keep the
    // stored texts, and the dialog stays open.
    guarded(QStringLiteral("letiská"), [this] {
        const QStringList airfields = pick_list_texts(club_, pick_kinds::kAirfields, false);
        for (QComboBox *c : {ComboBox1, ComboBox2}) fill_pick_list(c, airfields);
        // The stored choices are set again after the lists are filled.
        ComboBox1->setCurrentText(settings().default_vzlet);
        ComboBox2->setCurrentText(settings().default_pristatie);
    });
    // false loads the saved layout; closing() passes true to save it.
    load_or_save_grid_layout(kSection, DBGrid1, false);
    layoutLoaded_ = true;
    // Neither a saved layout nor anything else shows the key.
    DBGrid1->setColumnHidden(0, true);
    // Selects the first user when there is one. An empty list leaves no current row, so Zmazať
    // stays disabled.
    moveTo(0);
}

void TfNastavenie::showUsers()
{
    ListQuery query;
    // Only an administrator's query brings the moze_pridavat column.
    query.baseSql = users_list_sql(current_actor().canAdminister());
    query.order = {{QStringLiteral("id_pristup"), false}};
    query.attach(program_);
    // The model has no columns only before the first load. Columns are fitted to their titles
    // once; later reloads keep the widths already set.
    const bool fresh = users_->columnCount() == 0;
    users_->setQuery(query.run(program_));
    // A failed read becomes a DbError thrown to the caller: from FormActivate or from inside
    // guarded in the button handlers.
    if (users_->lastError().isValid()) throw DbError(query.baseSql, users_->lastError().text());
    // Hidden again after each new query, because the key column is reloaded with it.
    DBGrid1->setColumnHidden(0, true);
    if (fresh) fit_columns_to_titles(DBGrid1);
    // The buttons are recomputed to fit the reloaded list.
    usersDataChange();
}

void TfNastavenie::moveTo(int row)
{
    // Rows outside 0 to rowCount-1 are ignored, including every row of an empty list.
    if (row < 0 || row >= users_->rowCount()) return;
    // Column 1 is used because column 0, the key, is hidden.
    DBGrid1->setCurrentIndex(users_->index(row, 1));
    DBGrid1->selectRow(row);
}

qint64 TfNastavenie::currentUserKey() const
{
    const int row = DBGrid1->currentIndex().row();
    // No current row gives 0, which Button5Click treats as nothing chosen.
    if (row < 0) return 0;
    return int_of(users_->record(row).value(QStringLiteral("id_pristup")));
}

void TfNastavenie::usersDataChange()
{
    // With the login off, canAdminister is true for anyone. Pridať is then enabled even on an
    // empty list, and Zmazať waits for a row that is not the supervisor's.
    const bool administrator = current_actor().canAdminister();
    Button3->setEnabled(administrator);
    const int row = DBGrid1->currentIndex().row();
    const bool supervisor = row >= 0 && users_->record(row).value(QStringLiteral("nick")).toString() == QLatin1String(kSupervisorNick);
    Button5->setEnabled(administrator && row >= 0 && !supervisor);
}

// colour_ is what form() writes. The selector names Panel1, so the style reaches only that button;
// for example, 0x0000FF shows as "#ff0000".
void TfNastavenie::setColour(int bgr)
{
    colour_ = bgr;
    Panel1->setStyleSheet(QStringLiteral("QPushButton#Panel1 { background-color: %1; }").arg(colour_of(bgr).name()));
}

void TfNastavenie::setForm(const SettingsForm &form)
{
    // Each control gets its setting from form.values.
    const ProgramSettings &s = form.values;
    SpinEdit3->setValue(s.pocet_hodin_bmoto);
    CheckBox3->setChecked(s.predosly_rok);
    CheckBox4->setChecked(s.automaticka_zaloha);
    LabeledEdit8->setText(s.cena_za_navijak_);
    SpinEdit4->setValue(s.pocet_desatinnych_miest);
    CheckBox5->setChecked(s.zobrazit_pomoc);
    CheckBox6->setChecked(s.zvyraznovat_grid);
    CheckBox7->setChecked(s.pomocne_tlacidla);
    setColour(s.farba_zvyraznenia);
    CheckBox8->setChecked(s.zobrazit_detaily);
    CheckBox10->setChecked(s.uplatnovat_zlavu_pri_prelete);
    CheckBox12->setChecked(s.automaticky_opravovat);
    CheckBox13->setChecked(s.zobrazit_splashscreen);
    ComboBox1->setCurrentText(s.default_vzlet);
    ComboBox2->setCurrentText(s.default_pristatie);
    CheckBox15->setChecked(s.platba_z_konta);
    SpinEdit1->setValue(s.upozornovat_terminy);
    symbol_meny->setText(s.symbol_meny);
    CheckBox16->setChecked(s.kontrolovat_terminy);
    CheckBox9->setChecked(s.auto_spustanie_tlace);
    Edit1->setText(s.rok_od);
    Edit2->setText(s.rok_do);
    CheckBox17->setChecked(s.test_tlacidla);
    CheckBox14->setChecked(s.zobrazit_na_ploche);
    CheckBox18->setChecked(s.upozornovat_odchod);
    SpinEdit2->setValue(s.hodin_prehliadky);
    CheckBox19->setChecked(s.aktivny_zaznam);
    SpinEdit6->setValue(s.pocet_phomo);
    CheckBox20->setChecked(s.auto_zoradovanie);
    LabeledEdit1->setText(s.klub_nazov);
    LabeledEdit2->setText(s.klub_adresa);
    LabeledEdit3->setText(s.klub_mesto);
    LabeledEdit4->setText(s.klub_telefon);
    LabeledEdit5->setText(s.klub_fax);
    LabeledEdit6->setText(s.klub_mobil);
    LabeledEdit7->setText(s.klub_e_mail);
    LabeledEdit13->setText(s.klub_ICO);
    LabeledEdit14->setText(s.klub_DIC);
    CheckBox11->setChecked(s.overovat_totoznost);
    SpinEdit5->setValue(s.limit_overenia);
    // An id without a radio leaves the radios as they were.
    if (QAbstractButton *item = RadioGroup1->button(form.filterChoice)) item->setChecked(true);
}

SettingsForm TfNastavenie::form() const
{
    // Settings without a control keep what the program holds.
    SettingsForm f{settings(), RadioGroup1->checkedId() < 0 ? int(kFilterNone) : RadioGroup1->checkedId()};
    ProgramSettings &s = f.values;
    s.pocet_hodin_bmoto = SpinEdit3->value();
    s.predosly_rok = CheckBox3->isChecked();
    s.automaticka_zaloha = CheckBox4->isChecked();
    s.cena_za_navijak_ = LabeledEdit8->text();
    s.pocet_desatinnych_miest = SpinEdit4->value();
    s.zobrazit_pomoc = CheckBox5->isChecked();
    s.zvyraznovat_grid = CheckBox6->isChecked();
    s.pomocne_tlacidla = CheckBox7->isChecked();
    s.farba_zvyraznenia = colour_;
    s.zobrazit_detaily = CheckBox8->isChecked();
    s.uplatnovat_zlavu_pri_prelete = CheckBox10->isChecked();
    s.automaticky_opravovat = CheckBox12->isChecked();
    s.zobrazit_splashscreen = CheckBox13->isChecked();
    s.default_vzlet = ComboBox1->currentText();
    s.default_pristatie = ComboBox2->currentText();
    s.platba_z_konta = CheckBox15->isChecked();
    s.upozornovat_terminy = SpinEdit1->value();
    s.symbol_meny = symbol_meny->text();
    s.kontrolovat_terminy = CheckBox16->isChecked();
    s.auto_spustanie_tlace = CheckBox9->isChecked();
    s.rok_od = Edit1->text();
    s.rok_do = Edit2->text();
    s.test_tlacidla = CheckBox17->isChecked();
    s.zobrazit_na_ploche = CheckBox14->isChecked();
    s.upozornovat_odchod = CheckBox18->isChecked();
    s.hodin_prehliadky = SpinEdit2->value();
    s.aktivny_zaznam = CheckBox19->isChecked();
    s.pocet_phomo = SpinEdit6->value();
    s.auto_zoradovanie = CheckBox20->isChecked();
    s.klub_nazov = LabeledEdit1->text();
    s.klub_adresa = LabeledEdit2->text();
    s.klub_mesto = LabeledEdit3->text();
    s.klub_telefon = LabeledEdit4->text();
    s.klub_fax = LabeledEdit5->text();
    s.klub_mobil = LabeledEdit6->text();
    s.klub_e_mail = LabeledEdit7->text();
    s.klub_ICO = LabeledEdit13->text();
    s.klub_DIC = LabeledEdit14->text();
    s.overovat_totoznost = CheckBox11->isChecked();
    s.limit_overenia = SpinEdit5->value();
    return f;
}

// Only the two year fields are checked; every other field passes. The upper year is judged against
// today's date. A problem shows its message and keeps the field from being left.
bool TfNastavenie::checkField(QWidget *field)
{
    QString problem;
    if (field == Edit1) problem = lower_year_problem(Edit1->text());
    if (field == Edit2) problem = upper_year_problem(Edit2->text(), current_date());
    if (problem.isEmpty()) return true;
    message(problem);
    return false;
}

// Confirming only accepts. closingChecks and run_settings_dialog decide what follows.
void TfNastavenie::Button1Click() { accept(); }

// A form never filled from the settings holds only the controls' defaults.
bool TfNastavenie::closingChecks() { return formFilled_ && confirm_settings(program_, form(), current_actor()); }

// The layout is saved only if FormActivate loaded it.
void TfNastavenie::closing(int)
{
    // A layout never loaded would be saved over the one the user set.
    if (layoutLoaded_) load_or_save_grid_layout(kSection, DBGrid1, true);
}

// A cancelled choice leaves colour_ and the button as they were.
void TfNastavenie::Panel1Click()
{
    guarded(QStringLiteral("Panel1Click"), [this] {
        if (const std::optional<int> chosen = colour_chooser()(colour_, this)) setColour(*chosen);
    });
}

// add_user returns 0 when it refuses, and the list is reloaded either way. The loop selects the
// new user's row by its key, and the grid takes the focus whatever happened.
void TfNastavenie::Button3Click()
{
    guarded(QStringLiteral("Button3Click"), [this] {
        Td_pristup d(this);
        if (run_modal(d) == QDialog::Accepted) {
            const qint64 key = add_user(program_, d.input(), current_actor());
            showUsers();
            // A zero key skips the loop, leaving the row moveTo chose in showUsers.
            for (int row = 0; key && row < users_->rowCount(); ++row)
                if (int_of(users_->record(row).value(QStringLiteral("id_pristup"))) == key) moveTo(row);
        }
        DBGrid1->setFocus();
    });
}

// Deletes the current user. The password is asked for only when check_user_deletion says so, and
// cancelling that prompt stops without deleting. delete_user checks the rules again, and the list
// is reloaded only when a row was deleted.
void TfNastavenie::Button5Click()
{
    guarded(QStringLiteral("Button5Click"), [this] {
        const qint64 key = currentUserKey();
        if (key == 0) return;
        const AccessActor actor = current_actor();
        // The password stays empty unless the check asks for one.
        UserDeletion deletion{key, QString()};
        const DeletionCheck check = check_user_deletion(program_, key, actor);
        if (check == DeletionCheck::NeedsPassword) {
            const std::optional<QString> typed =
                ask_password(QStringLiteral("Zadajte heslo osoby, ktorú idete vymazať."), QStringLiteral("Sem vložte heslo"));
            if (!typed) {
                DBGrid1->setFocus();
                return;
            }
            deletion.adminPassword = *typed;
        }
        // A refused check shows its message inside check_user_deletion, and no deletion is tried.
        if (check != DeletionCheck::Refused && delete_user(program_, deletion, actor)) showUsers();
        DBGrid1->setFocus();
    });
}

// Returns false for a cancel or for a form that was never filled, writing nothing. After an
// accept, it runs the shell hook first, then rebuilds the date filter, then saves the settings.
bool run_settings_dialog(const Db &programDb, const Db &clubDb, QWidget *parent)
{
    TfNastavenie dialog(programDb, clubDb, parent);
    if (run_modal(dialog) != QDialog::Accepted || !dialog.formFilled()) return false;
    // The main window follows the settings first, so that the row written
    // holds the panels as they now show.
    if (shell_hooks().settingsConfirmed) shell_hooks().settingsConfirmed();
    rebuild_global_date_filter();
    save_settings(programDb);
    return true;
}

bool run_settings_dialog(QWidget *parent)
{
    // Opens the program and club databases by their connection names.
    return run_settings_dialog(Db(QString::fromLatin1(kProgramConnection)), Db(QString::fromLatin1(kClubConnection)), parent);
}

// The menu entry ignores whether the settings were saved.
void nastavenie1Click(QWidget *parent) { run_settings_dialog(parent); }

}  // namespace velmora
