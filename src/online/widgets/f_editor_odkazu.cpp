/*
 * Builds the link editor dialog and keeps its tree, edits and buttons in step with a
 * LinksEditorModel that holds one section's items. The section is read from the links file on the
 * first showing only. Each button handler changes the model through guarded(); showItems then
 * rebuilds the whole tree from the model and selects a row. update_links_buttons asks the model
 * which buttons may be used for the selected row and the two edit texts. Save writes the model's
 * items back through save_links_section, and edit_links_section runs the dialog modally.
 */
#include "online/widgets/f_editor_odkazu.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "core/base/interaction.h"
#include "core/kit/modal.h"
#include "core/kit/slot_guard.h"

namespace velmora {

namespace {
// None of the buttons becomes the dialog's default, so Enter in a line edit presses none of them.
QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}
}  // namespace

TfEditorOdkazu::TfEditorOdkazu(const QString &linksFile, const QString &section, QWidget *parent)
    : QDialog(parent), file_(linksFile), section_(section)
{
    setObjectName(QStringLiteral("fEditorOdkazu"));
    setWindowTitle(QStringLiteral("Editor odkazov"));
    lvPolozky = new QTreeWidget(this);
    lvPolozky->setObjectName(QStringLiteral("lvPolozky"));
    lvPolozky->setHeaderLabels({QStringLiteral("Názov"), QStringLiteral("Odkaz")});
    lvPolozky->setRootIsDecorated(false);
    lvPolozky->setSelectionMode(QAbstractItemView::SingleSelection);
    lvPolozky->header()->setStretchLastSection(true);
    eNazov = new QLineEdit(this);
    eNazov->setObjectName(QStringLiteral("eNazov"));
    eOdkaz = new QLineEdit(this);
    eOdkaz->setObjectName(QStringLiteral("eOdkaz"));
    bPridat = button(QStringLiteral("bPridat"), QStringLiteral("Pridať"), this);
    bZmazat = button(QStringLiteral("bZmazat"), QStringLiteral("Zmazať"), this);
    bHore = button(QStringLiteral("bHore"), QStringLiteral("Hore"), this);
    bDole = button(QStringLiteral("bDole"), QStringLiteral("Dole"), this);
    bUlozit = button(QStringLiteral("bUlozit"), QStringLiteral("Uložiť zmeny"), this);
    bZavriet = button(QStringLiteral("bZavriet"), QStringLiteral("Zavrieť"), this);

    auto *edits = new QGridLayout;
    edits->addWidget(new QLabel(QStringLiteral("Názov:"), this), 0, 0);
    edits->addWidget(eNazov, 0, 1);
    edits->addWidget(new QLabel(QStringLiteral("Odkaz:"), this), 1, 0);
    edits->addWidget(eOdkaz, 1, 1);
    auto *side = new QVBoxLayout;
    for (QPushButton *b : {bPridat, bZmazat, bHore, bDole}) side->addWidget(b);
    side->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(lvPolozky, 1);
    top->addLayout(side);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(bUlozit);
    bottom->addWidget(bZavriet);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(edits);
    layout->addLayout(bottom);
    resize(520, 360);

    // Both a selection change and typing in either edit recompute the buttons' enabled state from
    // the model.
    connect(lvPolozky, &QTreeWidget::itemSelectionChanged, this, &TfEditorOdkazu::update_links_buttons);
    // Only a click copies the row's name and link into the edits; moving the selection by keyboard
    // leaves the edits as they are, since only itemClicked is connected.
    connect(lvPolozky, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        eNazov->setText(item->text(0));
        eOdkaz->setText(item->text(1));
    });
    connect(eNazov, &QLineEdit::textChanged, this, &TfEditorOdkazu::update_links_buttons);
    connect(eOdkaz, &QLineEdit::textChanged, this, &TfEditorOdkazu::update_links_buttons);
    // Each action runs through guarded() under the button's caption as its label; Close bypasses
    // this and only rejects.
    const auto on = [this](QPushButton *b, const QString &label, const std::function<void()> &body) {
        connect(b, &QPushButton::clicked, this, [this, label, body] { guarded(this, label, body); });
    };
    on(bPridat, bPridat->text(), [this] { add(); });
    on(bZmazat, bZmazat->text(), [this] { remove(); });
    on(bHore, bHore->text(), [this] { move(true); });
    on(bDole, bDole->text(), [this] { move(false); });
    on(bUlozit, bUlozit->text(), [this] { save(); });
    connect(bZavriet, &QPushButton::clicked, this, &QDialog::reject);
    // Run once on the still empty model, so the buttons start in the model's state before anything
    // is read.
    update_links_buttons();
}

void TfEditorOdkazu::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Read once: a message box reactivates the window, and reading again
    // would drop what was edited.
    if (loaded_) return;
    // Set before reading, so a failed read is not tried again on a later showing either.
    loaded_ = true;
    const LinksFile links(file_);
    if (!links.readable()) {
        show_message_box(QString::fromUtf8(kLinksNotRead), QString(), kError);
        // Closed once the showing is over, when a modal run's loop has begun.
        QTimer::singleShot(0, this, [this] {
            if (isVisible()) reject();
        });
        // The flag keeps save() from writing the empty model over a file that could not be read.
        readFailed_ = true;
        bUlozit->setEnabled(false);
        return;
    }
    // The model keeps the file's encoding next to the items read from the section.
    model_ = LinksEditorModel(read_links_section(links, section_), links.encoding());
    // -1 shows the items with no row selected.
    showItems(-1);
}

int TfEditorOdkazu::selectedRow() const
{
    const QList<QTreeWidgetItem *> selected = lvPolozky->selectedItems();
    // Returns -1 when nothing is selected, and that -1 is passed on to the model's methods as it
    // is.
    return selected.isEmpty() ? -1 : lvPolozky->indexOfTopLevelItem(selected.first());
}

void TfEditorOdkazu::showItems(int select)
{
    // Signals are blocked while the tree is cleared and refilled, so update_links_buttons is not
    // called per item; it runs once at the end.
    const QSignalBlocker block(lvPolozky);
    lvPolozky->clear();
    for (const LinkItem &item : model_.items()) new QTreeWidgetItem(lvPolozky, {item.name, item.link});
    // topLevelItem gives null for -1 or a row past the end, so such a request selects nothing.
    if (QTreeWidgetItem *item = lvPolozky->topLevelItem(select)) {
        lvPolozky->setCurrentItem(item);
        item->setSelected(true);
    }
    update_links_buttons();
}

void TfEditorOdkazu::update_links_buttons()
{
    const LinksEditorModel::Buttons b = model_.buttons(selectedRow(), eNazov->text(), eOdkaz->text());
    bPridat->setEnabled(b.add);
    bZmazat->setEnabled(b.remove);
    bHore->setEnabled(b.up);
    bDole->setEnabled(b.down);
}

void TfEditorOdkazu::add()
{
    // A non-empty refusal from the model is shown as an error, and nothing is added.
    if (const QString why = model_.refusal(eNazov->text(), eOdkaz->text()); !why.isEmpty()) {
        show_message_box(why, QString(), kError);
        return;
    }
    // A negative result means the model added nothing, so the tree is left as it is.
    if (model_.add(eNazov->text(), eOdkaz->text()) < 0) return;
    // The row selected before the add stays selected, not the new item.
    showItems(selectedRow());
}

void TfEditorOdkazu::remove()
{
    lvPolozky->setFocus();
    model_.remove(selectedRow());
    showItems(-1);
}

void TfEditorOdkazu::move(bool up)
{
    const int row = selectedRow();
    // Whatever row moveUp or moveDown returns is the one selected after the rebuild.
    showItems(up ? model_.moveUp(row) : model_.moveDown(row));
}

void TfEditorOdkazu::save()
{
    // The save button is disabled after a failed read; this check also stops a direct call.
    if (readFailed_) return;
    LinksFile links(file_);
    QString why;
    // The file is opened anew for writing; on failure save_links_section fills why, which is shown
    // as an error, and the dialog stays open.
    if (!save_links_section(links, section_, model_.items(), &why)) show_message_box(why, QString(), kError);
}

void edit_links_section(const QString &linksFile, const QString &section, QWidget *parent)
{
    // The dialog lives on the stack and is gone when run_modal returns, so anything not saved is
    // lost.
    TfEditorOdkazu editor(linksFile, section, parent);
    run_modal(editor);
}

}  // namespace velmora
