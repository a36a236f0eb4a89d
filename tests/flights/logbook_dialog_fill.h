#pragma once
// The logbook dialogs filled in as a user fills them, in the club of
// seed_flying_club. Header only, for the tests of the flights' windows.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>

#include "core/base/value_texts.h"
#include "core/kit/modal.h"
#include "core/settings/settings.h"
#include "flights/widgets/d_bkniha.h"
#include "flights/widgets/d_mkniha.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

namespace velmora::test {

// The shared club; every aircraft starts from 1:00 engine hours here.
inline void seed(const Db &db)
{
    seed_flying_club(db);
    db.exec(QStringLiteral("UPDATE lietadlo SET motohodiny = ?"), {QStringLiteral("1:00")});
}

inline void reset_settings()
{
    settings() = ProgramSettings();
    settings().cena_za_navijak_ = QStringLiteral("8");
    settings().default_vzlet = QStringLiteral("LZIB");
    settings().default_pristatie = QStringLiteral("LZOC");
    program_state().rights[kRightFlights] = true;
}

inline void set_time(FlightEntryDialog &d, QLineEdit *field, const char *time)
{
    field->setText(QString::fromLatin1(time));
    d.leaveField(field);
}

// A complete glider flight as a user enters it: 10:00 to 10:40 at 30.00 an
// hour (20,00); with aerotow the tow plane flies 12 minutes at 60.00 (12,00).
inline void fill_glider(Td_bkniha &d, bool aerotow)
{
    d.Edit1->setText(QStringLiteral("14.6.2025"));
    d.leaveField(d.Edit1);
    d.Edit2->setText(QStringLiteral("10"));
    d.leaveField(d.ComboBox1);
    d.Edit6->setText(QStringLiteral("1"));
    d.leaveField(d.ComboBox3);
    d.Edit37->setText(QStringLiteral("1"));
    d.Edit38->setText(QStringLiteral("1"));
    d.Edit4->setText(QStringLiteral("1"));
    d.Edit7->setText(QStringLiteral("0"));
    (aerotow ? d.CheckBox11 : d.CheckBox12)->click();
    d.Edit36->setText(aerotow ? QStringLiteral("1") : QStringLiteral("2"));
    if (aerotow) {
        d.Edit21->setText(QStringLiteral("20"));
        d.leaveField(d.ComboBox10);
        d.Edit22->setText(QStringLiteral("3"));
        d.Edit26->setText(QStringLiteral("1"));
        d.leaveField(d.ComboBox12);
    }
    set_time(d, d.edit8, "10:00");
    set_time(d, d.edit18, "10:40");
    if (aerotow) set_time(d, d.edit24, "10:12");
    d.Edit20->setText(QStringLiteral("1"));
    d.leaveField(d.ComboBox9);
    d.Timer1Timer();
}

// A motor flight up to its times: aircraft 30, pilot 4, its price type
// chosen, no price yet.
inline void fill_motor_before_times(Td_mkniha &d)
{
    d.Edit1->setText(QStringLiteral("2.6.2025"));
    d.leaveField(d.Edit1);
    d.Edit2->setText(QStringLiteral("30"));
    d.leaveField(d.ComboBox1);
    d.Edit6->setText(QStringLiteral("4"));
    d.leaveField(d.ComboBox3);
    d.Edit37->setText(QStringLiteral("2"));
    d.Edit38->setText(QStringLiteral("1"));
    d.Edit20->setText(QStringLiteral("1"));
    d.leaveField(d.ComboBox9);
}

inline void fill_motor(Td_mkniha &d)
{
    fill_motor_before_times(d);
    set_time(d, d.edit8, "8:00");
    set_time(d, d.edit18, "9:30");
    d.leaveField(d.payers.percent[0]);
    d.Timer1Timer();
}

// One leg's payer fields as they stand: member number, member, %, amount.
inline QStringList payer_texts(const PayerSlotsUi &leg)
{
    QStringList t;
    for (int i = 0; i < 4; ++i)
        t << leg.number[i]->text() + u'/' + leg.member[i]->currentText() + u'/' + leg.percent[i]->text() + u'/' + leg.amount[i]->text();
    return t;
}

// The sum of a leg's amounts, as the recording reads each: to the cent.
inline Money payer_total(const PayerSlotsUi &leg)
{
    Money total;
    for (const QLineEdit *a : leg.amount) total += parse_decimal_text(a->text()).rounded(2);
    return total;
}

// From payer 1's number, key (Enter or Tab) by key through the leg's payer
// fields in a shown dialog, as far as the focus stays in them; on reaching a
// field that typed gives a text for, its text is replaced by typing that.
// Returns the fields reached, in order.
inline QList<QWidget *> pass_payer_fields(const PayerSlotsUi &leg, Qt::Key key, const QHash<QWidget *, QString> &typed = {})
{
    QList<QWidget *> fields;
    for (int i = 0; i < 4; ++i) fields << leg.number[i] << leg.member[i] << leg.percent[i] << leg.amount[i] << leg.zKonta[i];
    leg.number[0]->setFocus(Qt::TabFocusReason);
    QList<QWidget *> reached;
    for (int step = 0; step < 40; ++step) {
        QCoreApplication::processEvents();
        QWidget *w = QApplication::focusWidget();
        if (!fields.contains(w) || reached.contains(w)) break;
        reached << w;
        if (auto *edit = qobject_cast<QLineEdit *>(w); edit && typed.contains(w)) {
            edit->selectAll();
            QTest::keyClicks(edit, typed.value(w));
        }
        QTest::keyClick(w, key);
    }
    QCoreApplication::processEvents();
    return reached;
}

// What a glider dialog held after a "Potvrdiť" the club database could not take.
struct EntryKeptOpen {
    bool open = false;  // the dialog did not close
    QStringList typed;  // date, pilot, landing time, payer 1's amount
};

// The glider dialog's runner: a winch flight filled in and confirmed while
// the club database is out of reach, for as long as what away() returns
// lives, then confirmed again.
inline ModalRunner confirm_while_away(const std::function<std::shared_ptr<void>()> &away, EntryKeptOpen &kept)
{
    return [away, &kept](QDialog &dialog) {
        auto &d = static_cast<Td_bkniha &>(dialog);
        fill_glider(d, false);
        {
            const std::shared_ptr<void> unreachable = away();
            d.Button2->click();
        }
        kept.open = d.result() != QDialog::Accepted;
        kept.typed = {d.Edit1->text(), d.Edit6->text(), d.edit18->text(), d.glider.amount[0]->text()};
        d.Button2->click();
        return d.result();
    };
}

// After confirm_while_away: the user was told once that nothing was stored,
// the dialog kept the flight as typed, and the second "Potvrdiť" recorded it,
// charged once: 20,00 for the flight and 8,00 for the winch.
inline void verify_kept_then_recorded(const Db &db, const Script &script, const EntryKeptOpen &kept)
{
    QVERIFY(kept.open);
    QCOMPARE(kept.typed, QStringList({QStringLiteral("14.6.2025"), QStringLiteral("1"), QStringLiteral("10:40"), QStringLiteral("28,00")}));
    QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kNotStoredText)});
    QVERIFY(script.errors.isEmpty());
    QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM let")), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT konto FROM osoba WHERE ID = 1")).toString(), QStringLiteral("72.000"));
}

}  // namespace velmora::test
