/*
 * Tests the aircraft dialog Td_lietadlo, the price dialog Td_cena and the routines that open them,
 * write their rows and delete with questions, each against its own temporary club database.
 * test::Script records every message shown and hands out answers queued with answer().
 * test::ModalScript is given each dialog the code opens, and its return value becomes that
 * dialog's result. Dialog handlers such as Timer1Timer, RadioGroup1Exit and Button2Click are
 * called directly, in the order a user's actions would fire them, so validation runs without a
 * timer or real focus changes.
 */
#include <QSqlQuery>

#include "aircraft/aircraft_records.h"
#include "aircraft/calculator.h"
#include "aircraft/prices.h"
#include "aircraft/widgets/aircraft_routines.h"
#include "aircraft/widgets/d_cena.h"
#include "aircraft/widgets/d_lietadlo.h"
#include "core/kit/ciselniky.h"
#include "core/kit/modal.h"
#include "core/settings/settings.h"
#include "support/club_fixtures.h"
#include "support/keyboard_walk.h"
#include "support/modal_script.h"
#include "support/test_support.h"

using namespace velmora;
using velmora::test::count;

namespace {

// Fills the dialog as a user would and presses "Potvrdiť".
void fill_glider(Td_lietadlo &d, const QString &registration)
{
    // Edit2 and Edit15 take ids 1 and 2, which the club database resolves to the type "Zlín Z-43"
    // and the ownership "súkromné", as newAircraftProposesTheNextNumber checks.
    d.Edit1->setText(registration);
    d.Edit2->setText(QStringLiteral("1"));
    d.Edit15->setText(QStringLiteral("2"));
    // Kind 7 is one of the two kinds, 7 and 10, after which leaving the group ticks the glider
    // box, so input().unpowered comes out true.
    d.kinds->button(7)->setChecked(true);
    d.RadioGroup1Exit();
    // With CheckBox5 ticked the aircraft is active, so confirming skips the inactive-aircraft
    // question that inactiveAircraftIsConfirmedFirst triggers by clearing it.
    d.CheckBox5->setChecked(true);
}

}  // namespace

class TestAircraftDialogs : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init before every test slot, so each test starts with every right granted and
    // no button is disabled for lack of permission.
    void init() { std::fill(std::begin(program_state().rights), std::end(program_state().rights), true); }

    void newAircraftProposesTheNextNumber()
    {
        test::TempClubDb club;
        test::Script script;
        Td_lietadlo d(club.db());
        // On an empty table presetNew(0) proposes number 1 and hours "0:00", and it leaves Button2
        // disabled until the fields are valid.
        d.presetNew(0);
        QCOMPARE(d.objectName(), QStringLiteral("d_lietadlo"));
        QCOMPARE(d.Edit14->text(), QStringLiteral("1"));
        QCOMPARE(d.Edit3->text(), QStringLiteral("0:00"));
        QVERIFY(d.isNew());
        QVERIFY(!d.Button2->isEnabled());
        fill_glider(d, QStringLiteral("om-1"));
        // Button2 is only re-enabled when Timer1Timer re-checks the fields. Without this call the
        // button would keep the disabled state it had before filling.
        d.Timer1Timer();
        QVERIFY(d.Button2->isEnabled());
        QCOMPARE(d.ComboBox1->currentText(), QStringLiteral("Zlín Z-43"));
        QCOMPARE(d.ComboBox2->currentText(), QStringLiteral("súkromné"));
        const AircraftInput in = d.input();
        QVERIFY(in.numberProposed);
        // The registration was typed as "om-1" and is read back upper-cased.
        QCOMPARE(in.registration, QStringLiteral("OM-1"));
        QCOMPARE(in.typeText, QStringLiteral("Zlín Z-43"));
        QVERIFY(in.unpowered);

        // A typed number is the user's own.
        d.Edit14->setText(QStringLiteral("7"));
        // numberProposed goes false as soon as Edit14 holds a value other than the proposed one.
        QVERIFY(!d.input().numberProposed);
    }

    // Each row corrupts or blanks exactly one field of an otherwise valid glider. The field is
    // named by the line edit's object name.
    void confirmRequiresEveryFieldAndValidHours_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("unknown type id") << QStringLiteral("Edit2") << QStringLiteral("99");
        QTest::newRow("unknown ownership id") << QStringLiteral("Edit15") << QStringLiteral("99");
        QTest::newRow("no registration") << QStringLiteral("Edit1") << QString();
        QTest::newRow("no number") << QStringLiteral("Edit14") << QString();
        // "12:" has hours but nothing after the colon, so the hours text does not parse.
        QTest::newRow("hours without minutes") << QStringLiteral("Edit3") << QStringLiteral("12:");
        QTest::newRow("hours empty") << QStringLiteral("Edit3") << QString();
    }
    void confirmRequiresEveryFieldAndValidHours()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        test::TempClubDb club;
        test::Script script;
        Td_lietadlo d(club.db());
        d.presetNew(0);
        fill_glider(d, QStringLiteral("OM-1"));
        // The edit is looked up by object name. QVERIFY fails the row if no widget has that name,
        // instead of letting it crash.
        QLineEdit *edit = d.findChild<QLineEdit *>(field);
        QVERIFY(edit);
        edit->setText(value);
        d.Timer1Timer();
        QVERIFY(!d.Button2->isEnabled());
        // Only the type id row also checks that the combo box is cleared.
        if (field == u"Edit2") {
            // An id that names no type empties the id and the type list.
            QVERIFY(d.Edit2->text().isEmpty());
            QVERIFY(d.ComboBox1->currentText().isEmpty());
        }
        // Clicking the disabled Button2's handler directly must still not accept, so validation is
        // enforced in the handler itself and not only through the button state.
        d.Button2Click();
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }

    void enterMovesToTheNextField()
    {
        test::TempClubDb club;
        Td_lietadlo d(club.db());
        d.presetNew(0);
        // Real key events need a shown, active window. Until qWaitForWindowActive succeeds, the
        // Return would go nowhere.
        d.show();
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.Edit14->setFocus();
        // Return on Edit14 moves the focus to Edit1 instead of pressing the default button.
        QTest::keyClick(d.Edit14, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d.Edit1);
        QCOMPARE(d.result(), int(QDialog::Rejected));  // Enter does not close the dialog
        QVERIFY(d.isVisible());
    }

    // The focus leaving the kind group ticks the glider box as the kind says;
    // moving within the group leaves nothing. Destroyed with the focus in the
    // group, nothing of the dialog runs on its remains.
    void leavingTheKindGroupByFocus()
    {
        test::TempClubDb club;
        // The dialog is on the heap so it can be deleted at the end while the focus is still
        // inside the kind group.
        auto *d = new Td_lietadlo(club.db());
        d->presetNew(0);
        d->kinds->button(7)->setChecked(true);
        d->show();
        QApplication::setActiveWindow(d);
        QVERIFY(QTest::qWaitForWindowActive(d));
        d->kinds->button(7)->setFocus();
        QCOMPARE(QApplication::focusWidget(), d->kinds->button(7));
        // Focus moves from button 7 to button 8 without checking 8. Staying inside the group must
        // not tick the glider box yet.
        d->kinds->button(8)->setFocus(Qt::TabFocusReason);
        QVERIFY(!d->CheckBox2->isChecked());
        // The focus leaves the group for Edit3, and the still-checked kind 7 ticks the glider box.
        d->Edit3->setFocus(Qt::TabFocusReason);
        QVERIFY(d->CheckBox2->isChecked());

        d->kinds->button(7)->setFocus(Qt::TabFocusReason);
        d->CheckBox2->setChecked(false);
        int ticked = 0;
        // Any toggle of the box during or after destruction would show up in this counter, for
        // example an exit handler running on the dying dialog.
        QObject::connect(d->CheckBox2, &QCheckBox::toggled, [&ticked] { ++ticked; });
        delete d;
        QCOMPARE(ticked, 0);
    }

    void codeListButtonsEditTheirListAndRefill()
    {
        test::TempClubDb club;
        test::TempProgramDir dir;
        test::Script script;
        const Db &db = club.db();
        Td_lietadlo d(db);
        d.presetNew(0);
        d.Edit2->setText(QStringLiteral("1"));
        QList<int> pages;
        // The script answers both code-list editors. It inserts a row 9 "Nový" into the table that
        // matches the editor's page (6 for types, 9 for ownership) and accepts, so the dialog must
        // reload both combo boxes afterwards.
        test::ModalScript r([&](QDialog &dialog) {
            auto *editor = qobject_cast<Td_ciselniky *>(&dialog);
            // Any other dialog is rejected, so an unexpected dialog cannot change the table.
            if (!editor) return int(QDialog::Rejected);
            pages << editor->page();
            const QString table = editor->page() == 6 ? QStringLiteral("typ_lietadla") : QStringLiteral("typ_vlastnictva");
            db.exec(QStringLiteral("INSERT INTO %1 (id, text_) VALUES (9, 'Nový')").arg(table));
            return int(QDialog::Accepted);
        });
        d.SpeedButton1->click();
        d.SpeedButton2->click();
        // SpeedButton1 opens page 6 and SpeedButton2 opens page 9, in click order.
        QCOMPARE(pages, (QList<int>{6, 9}));
        QVERIFY(d.ComboBox1->findText(QStringLiteral("Nový")) >= 0);
        QVERIFY(d.ComboBox2->findText(QStringLiteral("Nový")) >= 0);
        // The choice made before stays.
        QCOMPARE(d.ComboBox1->currentText(), QStringLiteral("Zlín Z-43"));
        QCOMPARE(d.Edit2->text(), QStringLiteral("1"));
    }

    void leavingTheKindSetsTheGliderBox()
    {
        test::TempClubDb club;
        Td_lietadlo d(club.db());
        d.presetNew(0);
        for (int k = 0; k <= 10; ++k) {
            // The box starts as the opposite of what is_unpowered_kind(k) gives, so a
            // RadioGroup1Exit that changed nothing would leave a wrong value. The box must end
            // ticked only for kinds 7 and 10.
            d.CheckBox2->setChecked(!is_unpowered_kind(k));
            d.kinds->button(k)->setChecked(true);
            d.RadioGroup1Exit();
            QCOMPARE(d.CheckBox2->isChecked(), k == 7 || k == 10);
        }
    }

    void duplicateChecksLeaveOutTheOwnRow()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        db.insert(QStringLiteral("lietadlo"), {{QStringLiteral("ID"), 1}, {QStringLiteral("imatrikulacia"), QStringLiteral("OM-AAA")}});
        db.insert(QStringLiteral("lietadlo"), {{QStringLiteral("ID"), 2}, {QStringLiteral("imatrikulacia"), QStringLiteral("OM-BBB")}});

        // When changing row 1, the number field is locked, novy_zaznam shows 1, and the row's own
        // number and registration pass both exit checks without a message.
        Td_lietadlo change(db);
        change.presetChange(*read_aircraft(db, 1));
        QVERIFY(!change.Edit14->isEnabled());
        QCOMPARE(change.novy_zaznam->text(), QStringLiteral("1"));
        QVERIFY(change.Edit14Exit());
        QVERIFY(change.Edit1Exit());
        QVERIFY(script.messages.isEmpty());
        // "OM-BBB" belongs to row 2, so the exit check fails and shows the duplicate-registration
        // text.
        change.Edit1->setText(QStringLiteral("OM-BBB"));
        QVERIFY(!change.Edit1Exit());
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kDuplicateRegistration)});

        script.messages.clear();
        Td_lietadlo add(db);
        // A new aircraft's number 2 and registration "OM-AAA" each collide with a stored row. The
        // two messages come in the order the fields were left.
        add.presetNew(2);
        add.Edit14->setText(QStringLiteral("2"));
        QVERIFY(!add.Edit14Exit());
        add.Edit1->setText(QStringLiteral("OM-AAA"));
        QVERIFY(!add.Edit1Exit());
        QCOMPARE(script.texts(), (QStringList{QString::fromUtf8(kDuplicateAircraftNumber), QString::fromUtf8(kDuplicateRegistration)}));
    }

    void inactiveAircraftIsConfirmedFirst()
    {
        test::TempClubDb club;
        test::Script script;
        Td_lietadlo d(club.db());
        d.presetNew(0);
        fill_glider(d, QStringLiteral("OM-1"));
        d.CheckBox5->setChecked(false);
        // No answer is queued, so the inactive-aircraft question is not confirmed and the dialog
        // stays open.
        d.Button2Click();  // "Nie"
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(script.messages.size(), 1);
        QCOMPARE(script.messages[0].caption, QStringLiteral("Neaktívne lietadlo"));
        // The queued kYes confirms the question, so the second confirm accepts.
        script.answer(kYes);
        d.Button2Click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    void dialogRoutinesWriteWhatWasConfirmed()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        {
            test::ModalScript r([](QDialog &dialog) {
                auto &d = static_cast<Td_lietadlo &>(dialog);
                fill_glider(d, QStringLiteral("OM-NEW"));
                d.Edit3->setText(QStringLiteral("01:30"));
                d.Button2Click();
                return d.result();
            });
            // On an empty table the confirmed new aircraft gets number 1, and add_aircraft_dialog
            // returns it.
            QCOMPARE(add_aircraft_dialog(db, 0, nullptr), std::optional<qint64>(1));
        }
        {
            test::ModalScript r([](QDialog &dialog) {
                auto &d = static_cast<Td_lietadlo &>(dialog);
                // The stored aircraft is shown, its number fixed.
                if (d.Edit1->text() != u"OM-NEW" || d.ComboBox1->currentText() != u"Zlín Z-43" || d.Edit3->text() != u"01:30")
                    return int(QDialog::Rejected);
                // The hours are stored as the typed text: the query below reads back "2:00".
                d.Edit3->setText(QStringLiteral("2:00"));
                d.Button2Click();
                return d.result();
            });
            QVERIFY(update_aircraft_dialog(db, 1, nullptr));
            QCOMPARE(db.scalar(QStringLiteral("SELECT motohodiny FROM lietadlo WHERE ID = 1")).toString(), QStringLiteral("2:00"));
            // Gone meanwhile: told, no dialog.
            QVERIFY(!update_aircraft_dialog(db, 5, nullptr));
            QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kAircraftGone)});
        }
        {
            test::ModalScript r([](QDialog &) { return int(QDialog::Rejected); });
            // When the dialog is rejected, nothing is added and the result is nullopt. The final
            // count of 1 is the aircraft added first.
            QCOMPARE(add_aircraft_dialog(db, 1, nullptr), std::nullopt);
        }
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM lietadlo")), 1);
    }

    void deletionAsksThenDeletes()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        db.insert(QStringLiteral("lietadlo"), {{QStringLiteral("ID"), 1}, {QStringLiteral("imatrikulacia"), QStringLiteral("OM-1")}});
        db.insert(QStringLiteral("cena"), {{QStringLiteral("id_lietadlo"), 1}});

        // Cancel at the first question.
        QVERIFY(!delete_aircraft_with_questions(db, 1));
        QCOMPARE(script.messages[0].text, QStringLiteral("Chystáte sa vymazať záznam lietadla z databázy.\rOM-1\r"));
        QCOMPARE(script.messages[0].kind, int(kOkCancel));
        QCOMPARE(script.messages.size(), 1);

        // OK, then "Nie" at the relation list.
        script.messages.clear();
        script.answer(kOk);
        // After OK, the second question lists the related rows, here one cena row. Unanswered,
        // that question cancels.
        QVERIFY(!delete_aircraft_with_questions(db, 1));
        QCOMPARE(script.messages.size(), 2);
        QVERIFY(script.messages[1].text.contains(QStringLiteral("- ceny: 1\r")));
        QCOMPARE(script.messages[1].kind, int(kQuestion));

        script.answer(kOk).answer(kYes);
        // OK, then kYes, removes the aircraft together with its cena row, so both tables end
        // empty.
        QVERIFY(delete_aircraft_with_questions(db, 1));
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM lietadlo")) + count(db, QStringLiteral("SELECT count(*) FROM cena")), 0);

        // With a logbook row the list is only shown.
        db.insert(QStringLiteral("lietadlo"), {{QStringLiteral("ID"), 2}, {QStringLiteral("imatrikulacia"), QStringLiteral("OM-2")}});
        db.insert(QStringLiteral("zapisnik"), {{QStringLiteral("id_lietadlo"), 2}});
        script.messages.clear();
        script.answer(kOk);
        // A zapisnik row turns the relation list into an information message ending in the
        // instruction to remove the flights first. The aircraft row stays.
        QVERIFY(!delete_aircraft_with_questions(db, 2));
        QCOMPARE(script.messages.size(), 2);
        QCOMPARE(script.messages[1].kind, int(kInformation));
        QVERIFY(script.messages[1].text.endsWith(QStringLiteral("Odstráňte najskôr lety lietadla, až potom vymažte záznam.")));
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM lietadlo")), 1);
    }

    void priceDialogNeedsAReadableAmount()
    {
        test::TempClubDb club;
        test::Script script;
        Td_cena d(club.db());
        QCOMPARE(d.objectName(), QStringLiteral("d_cena"));
        // Choosing "komerčná" in ComboBox4 writes its id 2 into Edit8.
        d.ComboBox4->setCurrentText(QStringLiteral("komerčná"));
        QCOMPARE(d.Edit8->text(), QStringLiteral("2"));
        // An empty amount, a lone comma and two commas are all unreadable as amounts, so Button2
        // stays disabled for each.
        for (const QString &bad : {QString(), QStringLiteral(","), QStringLiteral("1,2,3")}) {
            d.Edit2->setText(bad);
            d.Timer1Timer();
            QVERIFY2(!d.Button2->isEnabled(), qPrintable(bad));
        }
        // A decimal comma is accepted, so "120,5" enables confirming.
        d.Edit2->setText(QStringLiteral("120,5"));
        d.Timer1Timer();
        QVERIFY(d.Button2->isEnabled());
        // Edit8 is set to id 9, which names no price type, so the form becomes invalid even though
        // the amount is good.
        d.Edit8->setText(QStringLiteral("9"));  // no such type
        d.Timer1Timer();
        QVERIFY(!d.Button2->isEnabled());
    }

    // A price entered with the keyboard alone: Enter from "typ ceny" and
    // from "suma" moves on past the code-list button and the calculator
    // button, and Enter on "Potvrdiť" confirms; neither side window opens.
    void priceDialogByKeyboard()
    {
        test::TempClubDb club;
        test::Script script;
        // With pomocne_tlacidla on, the dialog shows the calculator and code-list helper buttons
        // that the walk must skip.
        settings().pomocne_tlacidla = true;
        const CalculatorLauncher saved = calculator_launcher();
        int calculators = 0;
        // The launcher's find is replaced by a counter. A value of 0 afterwards shows that no
        // calculator was looked for.
        calculator_launcher().find = [&](const QString &) {
            ++calculators;
            return QString();
        };
        Td_cena d(club.db());
        QVERIFY(test::show_for_keyboard(d, d.Edit8));
        QVERIFY(d.calculatorButton->isVisible() && d.codeListButton->isVisible());
        const test::KeyboardWalk walk =
            test::walk_to_confirm(d, d.Button2, {{d.Edit8, QStringLiteral("2")}, {d.Edit2, QStringLiteral("25,5")}});
        // The launcher is restored before the checks, because a failing QCOMPARE returns at once
        // and would leave the counting lambda installed.
        calculator_launcher() = saved;
        VERIFY_WALKED_TO_CONFIRM(walk, d);
        QCOMPARE(calculators, 0);
        // Enter from Edit8 lands on ComboBox4 and from Edit2 on Button2, so the two helper buttons
        // are never focused.
        QCOMPARE(walk.visited, (QList<QWidget *>{d.Edit8, d.ComboBox4, d.Edit2, d.Button2}));
        const PriceInput in = d.input(4);
        QCOMPARE(in.priceTypeText + u'|' + in.amountText, QStringLiteral("komerčná|25,5"));
    }

    void priceRoutines()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        test::add_aircraft(db, 4, QStringLiteral("OM-0004"), false, false);
        settings().symbol_meny = QStringLiteral("€");
        {
            test::ModalScript r([](QDialog &dialog) {
                auto &d = static_cast<Td_cena &>(dialog);
                // Price type 1 with "120,5" is added for aircraft 4.
                d.Edit8->setText(QStringLiteral("1"));
                d.Edit2->setText(QStringLiteral("120,5"));
                d.Timer1Timer();
                d.Button2->click();
                return d.result();
            });
            QVERIFY(add_price_dialog(db, 4, nullptr));
        }
        // key is the row's id_cena, used for the update and both deletions below.
        const qint64 key = int_of(db.scalar(QStringLiteral("SELECT id_cena FROM cena")));
        {
            test::ModalScript r([](QDialog &dialog) {
                auto &d = static_cast<Td_cena &>(dialog);
                // Preset from the row: its label chooses the type.
                if (d.Edit8->text() != u"1" || d.Edit2->text() != u"120,50") return int(QDialog::Rejected);
                d.ComboBox4->setCurrentText(QStringLiteral("komerčná"));
                d.Timer1Timer();
                d.Button2->click();
                return d.result();
            });
            QVERIFY(update_price_dialog(db, key, nullptr));
        }
        // After the update, ID holds the price type id 2 and typ_ceny its label. cena_ is stored
        // with a point and two decimals ("120.50"), and id_lietadlo stays 4.
        QSqlQuery q = db.exec(QStringLiteral("SELECT ID, typ_ceny, cena_, id_lietadlo FROM cena"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2);
        QCOMPARE(q.value(1).toString(), QStringLiteral("komerčná"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("120.50"));
        QCOMPARE(q.value(3).toInt(), 4);

        // The question quotes the type, the comma amount and the currency symbol set above. With
        // no answer queued nothing is deleted.
        QVERIFY(!delete_price_with_question(db, key));
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Skutočne si prajete vymazať cenu\rkomerčná - 120,50 €?")});
        script.answer(kYes);
        QVERIFY(delete_price_with_question(db, key));
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM cena")), 0);

        // The list still showed it: told at once, nothing asked.
        script.messages.clear();
        script.answer(kYes);
        // The row is already gone, so kPriceGone is shown without a question. The queued kYes is
        // left unused, as the final size of 1 shows.
        QVERIFY(!delete_price_with_question(db, key));
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kPriceGone)});
        QCOMPARE(script.answers.size(), size_t(1));
    }
};

VELMORA_TEST_MAIN(TestAircraftDialogs)
#include "test_aircraft_dialogs.moc"
