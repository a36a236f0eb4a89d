#pragma once
// The id field and the pick list beside it in every entry dialog: typing an
// id shows its text in the pick list, choosing a text puts its id in the id
// field. A value that is not found empties both sides; an emptied side
// leaves the other alone. An id being typed stays while some existing id
// starts with it (in a club whose aircraft are 11 to 14, "1" on the way to
// "12"), and goes when the field is left without a row.
//
//   new IdPickPair(ui.Edit6, ui.ComboBox3, member_lookup(db));
//
// The pair listens to QLineEdit::textChanged and QComboBox::currentTextChanged,
// so an id set by the dialog's own code follows as well. Each change updates
// the other side once; the pair ignores its own updates, while the dialog's
// handlers on either widget still see them (to follow the pair, listen to the
// id field's textChanged).
#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace velmora {

class IdPickPair : public QObject {
    Q_OBJECT
public:
    using Lookup = std::function<std::optional<QString>(const QString &)>;
    using Prefix = std::function<bool(const QString &)>;

    // textById: id -> shown text; idByText: shown text -> id; idStartsWith:
    // whether some existing id starts with the typed text (none: an id
    // without a row goes at once). The pair is a child of the id field.
    IdPickPair(QLineEdit *idEdit, QComboBox *combo, Lookup textById, Lookup idByText, Prefix idStartsWith = {});
    // Any lookups with members textById, idByText and idStartsWith (LookupPair).
    template <class Pair>
    IdPickPair(QLineEdit *idEdit, QComboBox *combo, const Pair &pair)
        : IdPickPair(idEdit, combo, pair.textById, pair.idByText, pair.idStartsWith)
    {}

    QLineEdit *idEdit() const { return edit_; }
    QComboBox *combo() const { return combo_; }

    // Shows text in a combo box: as its edit text when it is editable,
    // otherwise by choosing the item of that text (none when missing).
    static void setComboText(QComboBox *combo, const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void idChanged(const QString &id);
    void textChanged(const QString &text);

    QLineEdit *edit_;
    QComboBox *combo_;
    Lookup textById_, idByText_;
    Prefix idStartsWith_;
    bool updating_ = false;
    bool partial_ = false;  // the id field holds the start of an id, not an id
};

}  // namespace velmora
