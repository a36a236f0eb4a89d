#pragma once
// What the glider and the motor logbook dialogs share beyond the entry-dialog
// base: the shared fields, the payer slots, the price list of an aircraft.
// The dialogs only collect and check input; the flight is written by the
// recording routines from the entry value the dialog hands out.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <functional>

#include "core/db/db.h"
#include "core/db/lookups.h"
#include "core/kit/entry_dialog.h"
#include "flights/flight_recording.h"
#include "flights/price_calc.h"

namespace velmora {

// The four payer slots of one leg.
struct PayerSlotsUi {
    std::array<QLineEdit *, 4> number{};
    std::array<QComboBox *, 4> member{};
    std::array<QLineEdit *, 4> percent{};
    std::array<QLineEdit *, 4> amount{};
    std::array<QCheckBox *, 4> zKonta{};

    // The fields as they stand, with what the share steps last worked from.
    PayerShares shares() const;
    void setShares(const PayerShares &s);
    FlightPayers payers() const;
    // The slot whose percentage field w is, or -1.
    int percentSlot(const QObject *w) const;
    // The slot whose amount field w is, or -1.
    int amountSlot(const QObject *w) const;
    // An amount above zero that nobody would pay.
    bool hasAmountWithoutPayer() const;
    void setZKonta(bool on);

private:
    PayerShares steps_;  // what the share steps last worked from
};

class FlightEntryDialog : public EntryDialog {
    Q_OBJECT
public:
    FlightEntryDialog(const Db &db, QWidget *parent);

    // What a field accepts from the keyboard.
    using Keys = EntryKeys;

    // The 500 ms refresh of enabled states, "Potvrdiť" and the totals.
    virtual void Timer1Timer() = 0;
    // Fills the pick lists; again after the code-list editor closed, each
    // list keeping what was chosen.
    virtual void nacitaj_KOMBA() = 0;
    // "Potvrdiť" may be pressed: every required field is filled.
    virtual bool requiredFilled() const = 0;

    // Records the confirmed entry before the dialog closes. A flight that
    // could not reach the database keeps the dialog open with what was typed,
    // to be confirmed again or given up.
    void setRecording(std::function<WriteOutcome()> record) { record_ = std::move(record); }
    // The confirmed entry was recorded.
    bool recorded() const { return recorded_; }

    QTimer *Timer1;

    // The fields both dialogs have, under the same names.
    QLineEdit *Edit1;      // dátum
    QPushButton *Button6;  // the calendar
    QLineEdit *Edit2;      // aircraft
    QComboBox *ComboBox1;
    QLineEdit *Edit6;  // pilot
    QComboBox *ComboBox3;
    QLineEdit *Edit3;  // second person
    QComboBox *ComboBox2;
    QCheckBox *CheckBox1;  // inštruktorský let
    QLineEdit *Edit37;     // typ letu
    QComboBox *ComboBox18;
    QLineEdit *Edit38;  // the pilot's kind of flight
    QComboBox *ComboBox19;
    QLabel *Label22;   // caption of the second pilot's kind of flight
    QLineEdit *Edit4;  // úloha
    QComboBox *ComboBox4;
    QLineEdit *Edit17;  // poznámka
    QLineEdit *edit8;   // take-off time and place
    QComboBox *ComboBox22;
    QLineEdit *edit18;  // landing time and place
    QComboBox *ComboBox23;
    QLineEdit *Edit20;  // price type
    QComboBox *ComboBox9;
    QPushButton *Button2;  // Potvrdiť
    QPushButton *Button3;  // Nepotvrdiť

protected:
    const Db &db() const { return db_; }
    // The timer runs from the first showing until the dialog closes.
    void firstShow() override;
    void closing(int result) override;
    void refreshState() override { Timer1Timer(); }
    // A field's check sends the focus where it belongs itself.
    bool checkField(QWidget *field) override;
    virtual void fieldLeft(QWidget *field) = 0;
    // Every required field is filled and the date is checked again: a
    // mistyped date is never recorded. The dialogs' own checks follow in
    // closingRefusal.
    bool closingChecks() override;
    bool confirmed() override;
    // The legs whose payer 1 follows the pilot.
    virtual QList<PayerSlotsUi *> payerLegs() = 0;
    // A member was chosen as the pilot, however: the pilot becomes payer 1
    // of every leg (makePilotPayerOne).
    virtual void pilotChosen() = 0;

    static bool filled(const QLineEdit *e) { return !e->text().trimmed().isEmpty(); }
    static bool filled(const QLabel *l) { return !l->text().trimmed().isEmpty(); }

    // The shared fields, made in tab order: from the date to the caption of
    // the second pilot's kind of flight, then from the note to the price list.
    // What stands between them (the task list Edit4 among it) each dialog
    // makes itself, in its own order.
    void makeHeadFields(const QString &secondKindCaption);
    void makeTailFields();
    // "Potvrdiť" and "Nepotvrdiť" as Button2 and Button3.
    void makeConfirmButtons();
    // The shared ids and their pick lists; the aircraft by the dialog's kind.
    void pairSharedFields(AircraftKind aircraft);
    // One row of a form: caption, then up to three widgets. A free-text field
    // spans the row; other line edits are narrow id fields.
    void addFormRow(QGridLayout *form, int &row, QWidget *caption, QWidget *a, QWidget *b = nullptr, QWidget *c = nullptr);
    void addFormRow(QGridLayout *form, int &row, const QString &caption, QWidget *a, QWidget *b = nullptr, QWidget *c = nullptr);
    // The pilot's text changed: one naming no member empties the pilot's
    // number and payer 1 of every leg; a member is pilotChosen.
    void pilotTextChanged(const QString &text);
    // The price list follows its aircraft however the aircraft was chosen
    // (its number typed, its list chosen from by keyboard or mouse, the list
    // refilled): the list is refilled at every change of the number.
    void followAircraft(QLineEdit *aircraft, QComboBox *prices, QLineEdit *priceId);
    // The price list's button: the aircraft's prices, then its list anew.
    void showPricesAndRefill(const QLineEdit *aircraft, QComboBox *prices, QLineEdit *priceId);
    // The date field's check; false (with its message, the field keeping the
    // focus) for a text that is not a date or a day after today.
    bool checkDate(QLineEdit *date);
    // Information only: another flight already has the group number.
    void checkGroupId(QLineEdit *group);
    // The price list of an aircraft: one "typ_ceny (cena_)" item per price.
    void refillPriceList(QComboBox *prices, QLineEdit *priceId, const QString &aircraftNumber);
    // A time field's check; false with its message and the focus kept.
    bool checkTime(QLineEdit *time);
    // An instructor flight whose second person is no glider or balloon
    // instructor: asks whether to offer instructors only (the list kind).
    void checkInstructor(QCheckBox *instructorFlight, QLineEdit *secondNumber, QComboBox *second, int instructorsKind);
    // Leaving a share percentage of the leg.
    void leaveShare(PayerSlotsUi &leg, int slot, const QString &price, const QString &minutes, const QString &maxSuffix);
    // Leaving a payer's amount of the leg whose price is given.
    static void leaveAmount(PayerSlotsUi &leg, int slot, const QString &price);
    // Leaving a payer field of the leg: its share or its amount. False when
    // the field is none of the leg's.
    bool leavePayerField(PayerSlotsUi &leg, QWidget *field, const QString &price, const QString &minutes, const QString &maxSuffix);

    // Payer 1 of the leg emptied (number, list, %), when the pilot's text
    // names no member.
    static void clearPayerOne(PayerSlotsUi &leg);
    // The pilot pays the whole leg: payer 1 at 100 % with its amount at once
    // when the price is known, the other shares emptied.
    static void makePilotPayerOne(PayerSlotsUi &leg, const QString &number, const QString &display, const QString &price);
    // The leg's amounts anew from their percentages after its price changed,
    // adding up to it; a price emptied empties them. Amounts typed over stay.
    // A percentage left while there was no price is checked now: refused,
    // its message is shown and its field takes the focus.
    void sharesFollowPrice(PayerSlotsUi &leg, const QString &price, const QString &maxSuffix);
    using MinutesSetter = std::function<void(const QString &)>;
    // After the take-off time changed: the leg's minutes anew when the
    // landing is a time, emptied when it is no longer later.
    static void followTakeoff(const QLineEdit *takeoff, const QLineEdit *landing, const MinutesSetter &setMinutes);
    // Leaving the landing time: checks it and sets the minutes. False when
    // there is nothing to price: a blank or wrong time, or a landing not
    // later than the take-off (then refused with landing and minutes emptied).
    bool leaveLanding(QLineEdit *takeoff, QLineEdit *landing, const MinutesSetter &setMinutes);
    static void copyItems(const QComboBox *from, const QList<QComboBox *> &to);
    // Fills a pick list with the texts of a pick-list kind (members as the
    // setting aktivny_zaznam says).
    void fillKind(QComboBox *list, int kind);
    // A pick list for the dialog: items only, no typing.
    QComboBox *makeCombo(const char *name);
    QLineEdit *makeEdit(const char *name, Keys keys);
    QCheckBox *makeCheck(const char *name, const QString &text);
    QLabel *makeLabel(const char *name, const QString &text = QString());
    // A "..." speed button beside a field: by mouse only, passed over by
    // Enter and Tab.
    QPushButton *makeSmallButton(const char *name);
    PayerSlotsUi makePayerSlots(const std::array<const char *, 4> &numbers, const std::array<const char *, 4> &members,
                                const std::array<const char *, 4> &percents, const std::array<const char *, 4> &amounts,
                                const std::array<const char *, 4> &zKonta);
    QGridLayout *payerSlotsLayout(const PayerSlotsUi &leg);
    // A small button beside a code-table list: opens that page of the
    // code-list editor, then refills the lists.
    QPushButton *codeListButton(const char *name, int page);
    // The calendar; a chosen date goes into the field, which gets the focus.
    void pickDate(QLineEdit *date);
    // The prices of one aircraft (daj_cenu_lietadla).
    void daj_cenu_lietadla(const QString &aircraftNumber);
    void run_code_list_editor(int page);

private:
    Db db_;
    std::function<WriteOutcome()> record_;
    bool recorded_ = false;
};

}  // namespace velmora
