/*
 * Builds the filter panel's widgets on one grid and turns what the user picks into FilterCondition
 * lists. setColumn loads a column's distinct values; addCriterion stores each chosen value in a
 * list item, with its field and value kept in item data. Optional parts (date edits, flag check
 * boxes, choice groups) are added later by the owning window, and each addition moves the tab
 * order so that the three panel buttons come last. The three *Conditions methods read the
 * criteria, the dates and the ticked flags separately, and clear empties all three.
 */
#include "core/kit/column_filter_panel.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/base/interaction.h"
#include "core/base/value_texts.h"
#include "core/kit/entry_keys.h"
#include "core/kit/speed_button.h"

namespace velmora {

namespace {

// Shown by checkDate when a date edit holds text that is not a valid date.
const QString kInvalidDate = QStringLiteral("Zadaná hodnota nie je dátumom.\rZadajte dátum v tvare d.m.rrrr, prosím.");

}  // namespace

// Grid columns: 0 holds the value column, 1 the criteria list, 2 the dates, 3 the flags, 4 the
// beside groups and 5 the buttons; grid row 4 holds the groups placed below.
ColumnFilterPanel::ColumnFilterPanel(RemoveWhen removeWhen, QWidget *parent) : QWidget(parent), removeWhen_(removeWhen)
{
    setObjectName(QStringLiteral("Panel3"));
    layout_ = new QGridLayout(this);
    valueCaption_ = new QLabel(this);
    valueCaption_->setObjectName(QStringLiteral("valueCaption"));
    valueCaption_->hide();
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("Label15"));
    values_ = new QComboBox(this);
    values_->setObjectName(QStringLiteral("ComboBox6"));
    values_->setMinimumWidth(140);
    addCriterion_ = new QPushButton(QStringLiteral("Zaradiť"), this);
    criteria_ = new QListWidget(this);
    criteria_->setObjectName(QStringLiteral("ListBox1"));
    criteria_->setMaximumHeight(90);
    removeCriterion_ = new QPushButton(QStringLiteral("Zmazať"), this);
    // Enter moves on; the lists are chosen from, never typed into.
    set_entry_keys(values_, EntryKeys::ChooseOnly);
    set_entry_keys(criteria_, EntryKeys::ChooseOnly);
    // Between the ticks of the window's timer too: a criterion just
    // deselected is no longer offered for removal.
    connect(criteria_, &QListWidget::itemSelectionChanged, this, &ColumnFilterPanel::updateButtons);
    auto *column = new QVBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(valueCaption_), static_cast<QWidget *>(caption_), static_cast<QWidget *>(values_),
                       static_cast<QWidget *>(addCriterion_)})
        column->addWidget(w);
    column->addStretch();
    layout_->addLayout(column, 0, 0, 4, 1);
    layout_->addWidget(criteria_, 0, 1, 3, 1);
    layout_->addWidget(removeCriterion_, 3, 1);

    beside_ = new QVBoxLayout;
    below_ = new QVBoxLayout;
    layout_->addLayout(beside_, 0, 4, 4, 1);
    layout_->addLayout(below_, 4, 0, 1, 7);

    activate_ = new QPushButton(QStringLiteral("Aktivovať"), this);
    deactivate_ = new QPushButton(QStringLiteral("Deaktivovať"), this);
    close_ = new QPushButton(QStringLiteral("X"), this);
    layout_->addWidget(close_, 0, 5);
    layout_->addWidget(activate_, 2, 5);
    layout_->addWidget(deactivate_, 3, 5);
}

void ColumnFilterPanel::setColumn(const QString &field, const QString &caption, ColumnKind kind,
                                  const QList<std::pair<QString, QVariant>> &values)
{
    field_ = field;
    kind_ = kind;
    caption_->setText(caption);
    values_->clear();
    for (const auto &[text, value] : values) values_->addItem(text, value);
    // No value is chosen after loading, so updateButtons keeps "Zaradiť" disabled until the user
    // picks one.
    values_->setCurrentIndex(-1);
}

void ColumnFilterPanel::addCriterion()
{
    // An empty choice adds nothing, not even an empty criterion.
    if (values_->currentText().isEmpty()) return;
    QString quoted = values_->currentText();
    // Only the shown text is quoted, for example O'Neil becomes 'O''Neil'; the condition itself
    // uses the raw value stored below.
    quoted.replace(u'\'', QStringLiteral("''"));
    auto *item = new QListWidgetItem(field_ + QStringLiteral(" = '") + quoted + u'\'', criteria_);
    item->setData(Qt::UserRole, field_);
    QVariant stored = values_->currentData();
    // An entry without stored data falls back to its display text as the value.
    if (!stored.isValid()) stored = values_->currentText();
    // A date comes back from the database as ISO text; compare it as a date.
    if (kind_ == ColumnKind::Date) stored = date_of(stored);
    item->setData(Qt::UserRole + 1, stored);
    // The criterion just added is the selected one, so "Zmazať" takes it
    // back.
    criteria_->setCurrentItem(item);
    values_->setCurrentIndex(-1);
    values_->setEditText(QString());
}

void ColumnFilterPanel::removeCriterion()
{
    // The current item is removed only while it is also selected; after a Ctrl+click deselects it,
    // it stays current but is kept.
    if (QListWidgetItem *item = criteria_->currentItem(); item && item->isSelected()) delete item;
}

void ColumnFilterPanel::setValueCaption(const QString &text)
{
    valueCaption_->setText(text);
    // Shown only while the text is non-empty and the column filter is visible, so a dates-only
    // panel never shows it.
    valueCaption_->setVisible(!text.isEmpty() && values_->isVisibleTo(this));
}

void ColumnFilterPanel::setColumnFilterShown(bool shown)
{
    for (QWidget *w : {static_cast<QWidget *>(caption_), static_cast<QWidget *>(values_), static_cast<QWidget *>(addCriterion_),
                       static_cast<QWidget *>(criteria_), static_cast<QWidget *>(removeCriterion_)})
        w->setVisible(shown);
    valueCaption_->setVisible(shown && !valueCaption_->text().isEmpty());
}

void ColumnFilterPanel::setDatesCaption(const QString &text)
{
    // Does nothing until addDates has created the caption.
    if (!datesCaption_) return;
    datesCaption_->setText(text);
    datesCaption_->setVisible(!text.isEmpty());
}

void ColumnFilterPanel::setDateLabels(const QString &from, const QString &to)
{
    if (!fromLabel_) return;
    fromLabel_->setText(from);
    toLabel_->setText(to);
}

void ColumnFilterPanel::addDates(const QString &field)
{
    dateField_ = field;
    auto *dates = new QWidget(this);
    auto *datesLayout = new QGridLayout(dates);
    datesCaption_ = new QLabel(dates);
    datesCaption_->hide();
    datesLayout->addWidget(datesCaption_, 0, 0, 1, 3);
    // Creates one date row: a label, a 90-pixel edit and a "..." button, and checks the edit's
    // date when editing finishes.
    const auto dateEdit = [&](QLabel *&label, const QString &text, const char *name, int row) {
        auto *e = new QLineEdit(dates);
        e->setObjectName(QString::fromLatin1(name));
        set_entry_keys(e, EntryKeys::Date);
        e->setFixedWidth(90);
        auto *pick = speed_button<QPushButton>(dates, QStringLiteral("..."));
        pick->setFixedWidth(28);
        datePicks_.append(pick);
        label = new QLabel(text, dates);
        datesLayout->addWidget(label, row, 0);
        datesLayout->addWidget(e, row, 1);
        datesLayout->addWidget(pick, row, 2);
        connect(e, &QLineEdit::editingFinished, this, [this, e] { checkDate(e); });
        return e;
    };
    dateFrom_ = dateEdit(fromLabel_, QStringLiteral("od"), "Edit1", 1);
    dateTo_ = dateEdit(toLabel_, QStringLiteral("do"), "Edit2", 2);
    // The dates take column 2, grid rows 0 and 1.
    layout_->addWidget(dates, 0, 2, 2, 1);
    buttonsAfter(datePicks_.last());
}

QCheckBox *ColumnFilterPanel::addFlag(const QString &text, const FilterCondition &condition)
{
    // The flags box is created on the first flag, in grid column 3.
    if (!flagsLayout_) {
        auto *flagsBox = new QWidget(this);
        flagsLayout_ = new QGridLayout(flagsBox);
        layout_->addWidget(flagsBox, 0, 3, 4, 1);
    }
    const int n = int(flags_.size());
    auto *box = new QCheckBox(text, flagsLayout_->parentWidget());
    flags_.append({condition, box});
    // Two flags per row: n = 0 goes to (0,0), 1 to (0,1), 2 to (1,0).
    flagsLayout_->addWidget(box, n / 2, n % 2);
    buttonsAfter(box);
    return box;
}

QCheckBox *ColumnFilterPanel::flag(const QString &field) const
{
    // Matches the field case-insensitively and returns the first match.
    for (const auto &[condition, box] : flags_)
        if (condition.field.compare(field, Qt::CaseInsensitive) == 0) return box;
    return nullptr;
}

QButtonGroup *ColumnFilterPanel::addChoices(const QString &objectName, const QString &title, const QStringList &texts, int columns,
                                            Place place)
{
    auto *box = new QGroupBox(title, this);
    box->setObjectName(objectName);
    auto *boxLayout = new QGridLayout(box);
    auto *group = new QButtonGroup(this);
    for (int id = 0; id < texts.size(); ++id) {
        auto *b = new QRadioButton(texts[id], box);
        group->addButton(b, id);
        // Rows of the given width: with columns = 2, id 3 lands at row 1, column 1.
        boxLayout->addWidget(b, id / columns, id % columns);
    }
    (place == Place::Beside ? beside_ : below_)->addWidget(box);
    // An empty group leaves the tab order unchanged.
    if (!texts.isEmpty()) buttonsAfter(group->button(int(texts.size()) - 1));
    return group;
}

void ColumnFilterPanel::buttonsAfter(QWidget *part)
{
    // Enter and Tab reach the panel's buttons after every part added later,
    // as the buttons stand after them.
    QWidget *previous = part;
    for (QWidget *b : {static_cast<QWidget *>(activate_), static_cast<QWidget *>(deactivate_), static_cast<QWidget *>(close_)}) {
        // Chains part to "Aktivovať", then "Deaktivovať", then "X".
        setTabOrder(previous, b);
        previous = b;
    }
}

QList<FilterCondition> ColumnFilterPanel::criteriaConditions() const
{
    QList<FilterCondition> f;
    for (int i = 0; i < criteria_->count(); ++i) {
        const QListWidgetItem *item = criteria_->item(i);
        // Each criterion becomes field = stored value, read from the item data that addCriterion
        // wrote.
        f.append({item->data(Qt::UserRole).toString(), FilterCondition::Equal, item->data(Qt::UserRole + 1)});
    }
    return f;
}

QList<FilterCondition> ColumnFilterPanel::dateConditions() const
{
    QList<FilterCondition> f;
    // A panel without dates yields no date conditions.
    if (!dateFrom_) return f;
    // An emptied edit is no date.
    const QString from = dateFrom_->text().trimmed(), to = dateTo_->text().trimmed();
    // Each bound is added only when its edit holds text, so a from-date alone gives an open-ended
    // range.
    if (!from.isEmpty()) f.append({dateField_, FilterCondition::GreaterOrEqual, parse_date_text(from)});
    if (!to.isEmpty()) f.append({dateField_, FilterCondition::LessOrEqual, parse_date_text(to)});
    return f;
}

QList<FilterCondition> ColumnFilterPanel::flagConditions() const
{
    QList<FilterCondition> f;
    for (const auto &[condition, box] : flags_)
        if (box->isChecked()) f.append(condition);
    return f;
}

bool ColumnFilterPanel::checkDate(QLineEdit *edit)
{
    if (is_valid_date_text(edit->text().trimmed())) return true;
    show_message_box(kInvalidDate, QStringLiteral("Velmora"), kInformation);
    edit->setFocus();
    return false;
}

// Without dates it passes; the && stops at the first bad edit, so only one message is shown.
bool ColumnFilterPanel::checkDates() { return !dateFrom_ || (checkDate(dateFrom_) && checkDate(dateTo_)); }

void ColumnFilterPanel::clear()
{
    // The value box and the choice groups are left as they are.
    for (const auto &[condition, box] : flags_) box->setChecked(false);
    if (dateFrom_) {
        dateFrom_->clear();
        dateTo_->clear();
    }
    criteria_->clear();
}

void ColumnFilterPanel::updateButtons()
{
    addCriterion_->setEnabled(!values_->currentText().isEmpty());
    // Selected requires a selection, Listed only a non-empty list.
    removeCriterion_->setEnabled(removeWhen_ == RemoveWhen::Selected ? !criteria_->selectedItems().isEmpty() : criteria_->count() > 0);
}

}  // namespace velmora
