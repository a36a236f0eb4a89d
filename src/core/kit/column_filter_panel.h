#pragma once
// The filter panel of a list window (Panel3, hidden at first): the column
// filter (the last clicked column's title, its values, "Zaradiť", the
// criteria list and its "Zmazať"), optionally the date edits "od" and "do"
// with their calendar buttons, check boxes that each add a condition, the
// window's own choice groups, and "Aktivovať", "Deaktivovať" and "X".
//
// The panel only collects: it turns what is chosen into filter conditions.
// ListWindow::addFilterPanel places it and wires its buttons, the title
// clicks and the timer to the list.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QWidget>
#include <utility>

#include "core/db/list_query.h"

class QButtonGroup;
class QGridLayout;
class QVBoxLayout;

namespace velmora {

class ColumnFilterPanel : public QWidget {
    Q_OBJECT
public:
    // When the criteria's "Zmazať" can be pressed: each window's panel has
    // its own rule.
    enum class RemoveWhen {
        Selected,  // while a criterion is selected (a Ctrl+click that deselects it disables the button)
        Listed,    // while the list holds a criterion
    };
    explicit ColumnFilterPanel(RemoveWhen removeWhen, QWidget *parent = nullptr);

    // --- the column filter ---------------------------------------------------
    QLabel *captionLabel() const { return caption_; }                        // Label15
    QComboBox *valueBox() const { return values_; }                          // ComboBox6, no typing
    QPushButton *addCriterionButton() const { return addCriterion_; }        // "Zaradiť"
    QListWidget *criteriaList() const { return criteria_; }                  // ListBox1, no typing
    QPushButton *removeCriterionButton() const { return removeCriterion_; }  // "Zmazať"
    // The field of the last clicked column (Label16; "Label16" before any).
    const QString &field() const { return field_; }
    // After a title click: the column, its title and its distinct values
    // (display text and stored value); no value is chosen.
    void setColumn(const QString &field, const QString &caption, ColumnKind kind, const QList<std::pair<QString, QVariant>> &values);
    // "Zaradiť": the chosen value becomes the criterion field = 'value'
    // (inner quotes doubled), the selected one of the list, and the value
    // box is emptied. Nothing without a value.
    void addCriterion();
    // The panel's "Zmazať": the selected criterion goes; its neighbour is
    // the selected one then.
    void removeCriterion();
    // The caption over the value box, as the window's own panel reads
    // ("filtrované pole"); none at first.
    void setValueCaption(const QString &text);
    QLabel *valueCaption() const { return valueCaption_; }
    // A panel filtering by dates alone shows no column filter.
    void setColumnFilterShown(bool shown);

    // --- optional parts ------------------------------------------------------
    // The date edits "od" (Edit1) and "do" (Edit2) on a date column, each
    // with a "..." calendar button; they take digits and "." and edit as
    // any text field.
    void addDates(const QString &field);
    QLineEdit *dateFrom() const { return dateFrom_; }  // null without dates
    QLineEdit *dateTo() const { return dateTo_; }
    // The captions of the dates as the window's panel reads them: one over
    // both ("Vybrať podľa dátumu"; none at first) and each edit's own
    // ("od" and "do" at first).
    void setDatesCaption(const QString &text);
    void setDateLabels(const QString &from, const QString &to);
    QList<QPushButton *> datePickButtons() const { return datePicks_; }
    // A check box whose condition holds while it is ticked.
    QCheckBox *addFlag(const QString &text, const FilterCondition &condition);
    QCheckBox *flag(const QString &field) const;  // the first on that field
    // A titled group of radio buttons with ids 0, 1, ... in rows of columns;
    // the window reads its choice. Beside: next to the flags; Below: under
    // the whole panel.
    enum class Place { Beside, Below };
    QButtonGroup *addChoices(const QString &objectName, const QString &title, const QStringList &texts, int columns, Place place);

    QPushButton *activateButton() const { return activate_; }      // "Aktivovať"
    QPushButton *deactivateButton() const { return deactivate_; }  // "Deaktivovať"
    QPushButton *closeButton() const { return close_; }            // "X"

    // --- reading it --------------------------------------------------------
    QList<FilterCondition> criteriaConditions() const;  // field = value, in list order
    QList<FilterCondition> dateConditions() const;      // from and to, inclusive
    QList<FilterCondition> flagConditions() const;      // of the ticked boxes
    // Both date edits hold a date or nothing; otherwise the first wrong one
    // is told and takes the focus.
    bool checkDates();
    // Empties the dates, unticks the flags and clears the criteria.
    void clear();
    // "Zaradiť" while a value is chosen, "Zmazať" by the panel's rule.
    void updateButtons();

private:
    bool checkDate(QLineEdit *edit);
    void buttonsAfter(QWidget *part);

    QGridLayout *layout_;
    QVBoxLayout *beside_, *below_;
    QGridLayout *flagsLayout_ = nullptr;
    QLabel *valueCaption_;
    QLabel *caption_;
    QComboBox *values_;
    QListWidget *criteria_;
    QPushButton *addCriterion_, *removeCriterion_, *activate_, *deactivate_, *close_;
    QLineEdit *dateFrom_ = nullptr, *dateTo_ = nullptr;
    QLabel *datesCaption_ = nullptr, *fromLabel_ = nullptr, *toLabel_ = nullptr;
    QList<QPushButton *> datePicks_;
    QString dateField_;
    QList<std::pair<FilterCondition, QCheckBox *>> flags_;
    RemoveWhen removeWhen_;
    QString field_ = QStringLiteral("Label16");
    ColumnKind kind_ = ColumnKind::Text;
};

}  // namespace velmora
