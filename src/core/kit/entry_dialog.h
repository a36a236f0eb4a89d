#pragma once
// The base of every entry dialog (a member, a cash-book movement, an
// aircraft, a price, a flight...). It gives each the same behaviour:
// - the one-time set-up on the first showing only (Qt shows a dialog again
//   after every message box, and redoing the set-up there would undo what the
//   user chose meanwhile); a dialog whose set-up failed (a read that found
//   the database out of reach) has told why and closes as cancelled, never
//   confirmed: it would offer its empty defaults to be stored over what it
//   could not read;
// - Enter moves the focus to the next control, each field taking only its
//   keys; on a focused button Enter presses it;
// - the check made when a field is left, which may send the focus back (seen
//   on the field's own focus-out, never through an application-wide signal,
//   whose handler would still run while the dialog is being destroyed);
// - "Potvrdiť" and "Nepotvrdiť";
// - the closing check, run in one place when the dialog is confirmed, and
//   what the confirmed dialog does before it closes.
// The rules themselves (conversions, what a value may be) live in the logic;
// a dialog only wires them to its fields. Every handler runs through the
// slot guard.
#include <QDialog>
#include <QSet>
#include <functional>
#include <optional>
#include <utility>

#include "core/kit/entry_keys.h"
#include "core/kit/slot_guard.h"

class QLayout;
class QPushButton;

namespace velmora {

class EntryDialog : public QDialog {
    Q_OBJECT
public:
    explicit EntryDialog(QWidget *parent = nullptr);

    // Runs the check of a field as when the focus leaves it; the focus
    // leaving a field calls it, and tests call it directly.
    void leaveField(QWidget *field);
    // Whether the set-up of the first showing failed: the dialog closes as
    // cancelled, and confirming it cancels it (run_modal answers Rejected).
    bool firstShowFailed() const { return firstShowFailed_; }

public slots:
    // Confirming runs the closing check first: a refusal keeps the dialog
    // open. Cancelling closes at once.
    void done(int result) override;

protected:
    // --- what a dialog builds with ---------------------------------------
    // A field of the form: Enter moves on from it, it takes the given keys
    // (without them, the keys it was given before, or any), and leaving it
    // runs checkField.
    void addField(QWidget *field, std::optional<EntryKeys> keys = std::nullopt);
    // "Potvrdiť" (accept through the closing check; objectName "Button2") and
    // "Nepotvrdiť" (reject, as Esc does; "Button3"), made where they stand in
    // the tab order. Neither is a default: Enter in a field moves on, Enter
    // on the focused button presses it.
    std::pair<QPushButton *, QPushButton *> makeConfirmButtons();
    // The dialog's body: the fields above, the two buttons at the bottom right.
    void layOutWithButtons(QLayout *fields);
    // Whether the first showing (and its set-up) is over.
    bool shownOnce() const { return shownOnce_; }
    // The kit's slot guard under this dialog's name; true when body ran to
    // its end.
    bool guarded(const QString &label, const std::function<void()> &body) { return velmora::guarded(this, label, body); }
    // Puts the focus into the field once the current event is done.
    void refocus(QWidget *field);
    void message(const QString &text);
    bool question(const QString &text, const QString &caption);

    // --- what a dialog fills in -------------------------------------------
    // The one-time set-up, on the first showing. A failure (an exception)
    // closes the dialog as cancelled once its message has been shown.
    virtual void firstShow() {}
    // The check made when a field is left: false sends the focus back to it.
    // A check that wants the focus elsewhere calls refocus itself.
    virtual bool checkField(QWidget *) { return true; }
    // The operation named in the error report when a field's check fails.
    virtual QString leaveLabel(const QWidget *field) const;
    // The closing checks that speak for themselves (a field's check with its
    // message, a question): false keeps the dialog open.
    virtual bool closingChecks() { return true; }
    // Then the closing check proper: the refusal the dialog shows, or "".
    virtual QString closingRefusal() const { return {}; }
    // Last, the checked entry is taken while the dialog is still open (a
    // dialog that records it itself); false keeps it open with what was typed.
    virtual bool confirmed() { return true; }
    // The dialog closes (confirmed and checked, or cancelled).
    virtual void closing(int) {}
    // Brings what a dialog's timer keeps up to date ("Potvrdiť" enabled,
    // fields enabled by others) up to date now. Enter runs it before moving
    // on, so Enter pressed right after the last keystroke finds "Potvrdiť"
    // enabled, never passing over it to "Nepotvrdiť".
    virtual void refreshState() {}

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSet<const QObject *> fields_;
    QPushButton *confirm_ = nullptr;
    QPushButton *cancel_ = nullptr;
    bool shownOnce_ = false;
    bool firstShowFailed_ = false;
    bool inLeave_ = false;
};

}  // namespace velmora
