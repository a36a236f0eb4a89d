/*
 * Exercises the members list window Tz_clen, the tracked-data window Tz_kvalifikacia and its entry
 * dialog Td_kvalifikacia against a temporary club database. Each test seeds members through the
 * test helpers, opens a window with reopen() and then show(), drives its buttons, filter panel and
 * quick search, and checks the model rows, the database and what test::Script captured (messages,
 * opened URLs, errors). Nested dialogs are answered by handlers in test::Runner, keyed by the
 * dialog's object name, while queued Script answers reply to message boxes in order. init() resets
 * the shared settings and rights before every test, because tests change them.
 */
#include <QHeaderView>
#include <QSqlQuery>
#include <QUrlQuery>

#include "core/base/encoding.h"
#include "core/kit/grid.h"
#include "core/kit/modal.h"
#include "core/kit/window_registry.h"
#include "core/settings/settings.h"
#include "members/member_deletion.h"
#include "members/member_records.h"
#include "members/member_selections.h"
#include "members/tracked_data.h"
#include "members/widgets/member_dialogs.h"
#include "members/widgets/z_clen.h"
#include "members/widgets/z_kvalifikacia.h"
#include "support/club_fixtures.h"
#include "support/modal_script.h"
#include "support/test_support.h"
#include "window_runner.h"

using namespace velmora;

namespace {

// Fills the tracked-item dialog with a type and a date and confirms it.
std::function<int(QDialog &)> tracked_item(const QString &type, const QString &date)
{
    // Captures the type and date by value so the handler stays valid after tracked_item returns;
    // after accept() the returned d.result() is QDialog::Accepted, the result the opener receives.
    return [type, date](QDialog &dlg) {
        auto &d = static_cast<Td_kvalifikacia &>(dlg);
        d.Edit2->setText(type);
        d.Edit3->setText(date);
        d.accept();
        return d.result();
    };
}

// The list as shown: type label and date of each row.
QStringList shown_rows(const ListWindow &w)
{
    // Reads columns 1 and 2 by position, so the output follows the grid's column layout; a row of
    // type SEPL dated 15.6.2027 becomes "SEPL 15.6.2027".
    QStringList out;
    for (int r = 0; r < w.model()->rowCount(); ++r)
        out << w.model()->data(w.model()->index(r, 1)).toString() + u' ' + w.model()->data(w.model()->index(r, 2)).toString();
    return out;
}

// The surnames the list shows, in its order.
QStringList surnames(const ListWindow &w)
{
    QStringList out;
    // Reads the priezvisko field from the model record rather than a shown column, so hidden or
    // moved columns do not matter.
    for (int r = 0; r < w.model()->rowCount(); ++r) out << w.model()->record(r).value(QStringLiteral("priezvisko")).toString();
    // The names are sorted before returning, so callers compare which surnames are listed, not
    // their order; the order tests read ID values through their own lambdas instead.
    out.sort();
    return out;
}

// Four members of the glider section and one of none: 1 Novák (instructor,
// junior), 2 Nováková (instructor), 3 Ivanov (student, junior), 4 Horák
// (no section); three with an e-mail address.
void panel_club(const Db &db)
{
    // Member 4 is never updated below, and the tests treat him as having no section and no e-mail
    // address.
    test::add_member(db, 1, QStringLiteral("Novák"));
    test::add_member(db, 2, QStringLiteral("Nováková"), QStringLiteral("0.000"), QStringLiteral("Eva"));
    test::add_member(db, 3, QStringLiteral("Ivanov"));
    test::add_member(db, 4, QStringLiteral("Horák"));
    // One parameterised statement is reused for three rows; the values bind to the placeholders in
    // order: section flag, i_bmoto, z_bmoto, junior, e-mail, then the member ID.
    const QString set =
        QStringLiteral("UPDATE osoba SET prislusnost_bezmoto = ?, i_bmoto = ?, z_bmoto = ?, junior = ?, kontakt_email = ? WHERE ID = ?");
    db.exec(set, {true, true, false, true, QStringLiteral("jan@klub.sk"), 1});
    // The '?' in this address and the '&' in the next one let the mail tests check that these
    // characters stay inside the address instead of becoming mailto query separators.
    db.exec(set, {true, true, false, false, QStringLiteral("eva?cc=x@klub.sk"), 2});
    db.exec(set, {true, false, true, true, QStringLiteral("ivan&x@klub.sk"), 3});
}

// A club on 1 June 2025 whose members 5 Zeman, 2 Bartoš, 9 Adam and
// 1 Bartoš were entered in that order, with the type dialog of the voting
// right answered with type 1 and one year of fees asked for.
struct SelectionClub {
    SelectionClub()
    {
        // A fixed date in 2025 with predosly_rok off makes 2025 the fee year, the year that
        // payAll() fills and the unpaid caption names.
        script.setNow(QDateTime(QDate(2025, 6, 1), QTime(10, 0)));
        settings().predosly_rok = false;
        settings().pocet_phomo = 1;
        // The entry order 5, 2, 9, 1 differs from the number order and from the surname order
        // (Adam 9, Bartoš 1, Bartoš 2, Zeman 5), so the selection tests can tell the three orders
        // apart.
        for (const auto &[number, surname] : {std::pair{5, "Zeman"}, {2, "Bartoš"}, {9, "Adam"}, {1, "Bartoš"}})
            test::add_member(club.db(), number, QString::fromUtf8(surname));
        // Every d_typ_clenstva dialog is answered with type 1, so voting selections in these tests
        // never reach the no-type refusal that votingRightAsksForTheTypeFirst exercises.
        runner.handlers[QStringLiteral("d_typ_clenstva")] = [](QDialog &dlg) {
            auto &d = static_cast<Td_typ_clenstva &>(dlg);
            d.Edit8->setText(QStringLiteral("1"));
            d.accept();
            return d.result();
        };
    }
    // Every member pays type 1 for 2025.
    void payAll() const
    {
        // Stores the text of type 1, not its number, in clenstvo.typ_clenstva, just as the voting
        // test stores "riadny" directly.
        const QString type = test::text(club.db(), QStringLiteral("SELECT text_ FROM typ_clenstva WHERE id = 1"));
        for (qint64 member : {5, 2, 9, 1})
            club.db().insert(QStringLiteral("clenstvo"),
                             {{QStringLiteral("ID"), member}, {QStringLiteral("za_rok"), 2025}, {QStringLiteral("typ_clenstva"), type}});
    }

    // Members are built in declaration order, so the database exists before script and runner and
    // is destroyed after them.
    test::TempClubDb club;
    test::Script script;
    test::Runner runner;
};

}  // namespace

// Each private slot is a Qt Test case; the framework calls init() before each one.
class TestMembersListWindows : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // settings() and program_state() are shared by all tests, so values changed by one test
        // (pomocne_tlacidla, or the colour settings) are reset here before the next.
        settings().zobrazit_pomoc = false;
        settings().pomocne_tlacidla = true;
        program_state().rights[kRightMembers] = program_state().rights[kRightAccounts] = true;
    }

    // The member is preset and locked, typing type 2 selects SEPL in the combo, and confirming
    // stays off until a real date is entered.
    void trackedItemDialogNeedsMemberTypeAndRealDate()
    {
        test::TempClubDb club;
        test::Script script;
        test::add_member(club.db(), 4, QStringLiteral("Novák"));
        Td_kvalifikacia d(club.db());
        d.presetMember(4);
        d.show();
        QCOMPARE(d.Edit1->text(), QStringLiteral("4"));
        QCOMPARE(d.ComboBox1->currentText(), QStringLiteral("Novák Ján"));
        QVERIFY(!d.Edit1->isEnabled() && !d.ComboBox1->isEnabled());
        d.Edit2->setText(QStringLiteral("2"));
        QCOMPARE(d.ComboBox2->currentText(), QStringLiteral("SEPL"));
        QVERIFY(!d.Button2->isEnabled());  // no date yet
        // Two rejected dates: 31 February, which does not exist, and a date in 1799; each gives
        // exactly the not-a-date message on leaving the field.
        for (const QString &bad : {QStringLiteral("31.2.2025"), QStringLiteral("1.1.1799")}) {
            d.Edit3->setText(bad);
            // Cleared on each pass, so the comparison sees only the message from this leaveField
            // call.
            script.messages.clear();
            d.leaveField(d.Edit3);
            QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kNotDateMessage)});
            // Confirming is refused as well: nothing leaves the dialog.
            d.Button2->click();
            QVERIFY(d.isVisible());
        }
        d.Edit3->setText(QStringLiteral("1.3.2027"));
        QVERIFY(d.Button2->isEnabled());
        const TrackedItemInput in = d.input();
        // input() returns strings; joining them with '|' checks member, type and date in one
        // comparison: "4|2|1.3.2027".
        QCOMPARE(in.memberNumber + u'|' + in.typeId + u'|' + in.date, QStringLiteral("4|2|1.3.2027"));
        QVERIFY(!d.Button1->isHidden());
        // The setting is changed before a second dialog is built, and that dialog has Button1
        // hidden; init() turns the setting back on for the next test.
        settings().pomocne_tlacidla = false;
        Td_kvalifikacia without(club.db());
        QVERIFY(without.Button1->isHidden());
    }

    void trackedDataAddChangeDeleteForTheMember()
    {
        test::TempClubDb club;
        test::TempProgramDir dir;
        test::Script script;
        const Db &db = club.db();
        test::add_member(db, 1, QStringLiteral("Horák"));
        test::add_member(db, 2, QStringLiteral("Novák"));
        // An item for member 1 that member 2's window must not list; it is why the table counts
        // three rows at the delete check and why ID = 1 still has one row afterwards.
        add_tracked_item(db, {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1.1.2030")});
        test::Runner runner;
        // The window is bound to member 2, and reopen() must succeed before the window is shown.
        Tz_kvalifikacia w(db, 2);
        QVERIFY(w.reopen());
        w.show();
        QCOMPARE(w.objectName(), QStringLiteral("z_kvalifikacia"));
        // No rows: every row action off.
        QTRY_VERIFY(!w.editButton()->isEnabled());
        QVERIFY(!w.deleteButton()->isEnabled() && !w.reportButton()->isEnabled() && !w.xmlButton()->isEnabled());
        QVERIFY(w.addButton()->isEnabled());

        runner.handlers[QStringLiteral("d_kvalifikacia")] = tracked_item(QStringLiteral("2"), QStringLiteral("15.6.2027"));
        w.addButton()->click();
        runner.handlers[QStringLiteral("d_kvalifikacia")] = tracked_item(QStringLiteral("1"), QStringLiteral("3.3.2026"));
        w.addButton()->click();
        // The 2026 item was added second but is listed first, because the list is ordered by date
        // ascending; type ids 1 and 2 show as PPL(a) and SEPL.
        QCOMPARE(shown_rows(w), (QStringList{QStringLiteral("PPL(a) 3.3.2026"), QStringLiteral("SEPL 15.6.2027")}));
        // The list stands on the row just added.
        QCOMPARE(w.currentValue(QStringLiteral("datum")).toDate(), QDate(2026, 3, 3));
        QCOMPARE(test::count_rows(db, QStringLiteral("kvalifikacie"), QStringLiteral("ID = 2")), 2);
        QTRY_VERIFY(w.editButton()->isEnabled());
        QVERIFY(w.reportButton()->isEnabled() && w.xmlButton()->isEnabled());

        // A change: the dialog shows the row, the list then stands on it.
        grid_select(w, 1);
        QString shownType, shownDate;
        // Records what the dialog shows on opening and moves the date to 1.1.2025, which puts the
        // edited row first in date order.
        runner.handlers[QStringLiteral("d_kvalifikacia")] = [&](QDialog &dlg) {
            auto &d = static_cast<Td_kvalifikacia &>(dlg);
            shownType = d.ComboBox2->currentText();
            shownDate = d.Edit3->text();
            d.Edit3->setText(QStringLiteral("1.1.2025"));
            d.accept();
            return d.result();
        };
        w.editButton()->click();
        QCOMPARE(shownType + u' ' + shownDate, QStringLiteral("SEPL 15.6.2027"));
        QCOMPARE(shown_rows(w), (QStringList{QStringLiteral("SEPL 1.1.2025"), QStringLiteral("PPL(a) 3.3.2026")}));
        QCOMPARE(w.currentValue(QStringLiteral("text_")).toString(), QStringLiteral("SEPL"));

        // Descending by date, then the predefined order again.
        w.descendingBox()->setChecked(true);
        w.setOrder({{QStringLiteral("datum"), true}});
        w.requery();
        QCOMPARE(shown_rows(w).first(), QStringLiteral("PPL(a) 3.3.2026"));
        w.predefinedButton()->click();
        QCOMPARE(shown_rows(w).first(), QStringLiteral("SEPL 1.1.2025"));

        // "Nie" keeps the row, "Áno" deletes it; the list on its first row.
        grid_select(w, 1);
        w.deleteButton()->click();
        QCOMPARE(script.messages.last().caption, QString::fromUtf8(kTrackedDataDeleteCaption));
        QCOMPARE(test::count_rows(db, QStringLiteral("kvalifikacie")), 3);
        // Queues kYes for the next message box, so the second click confirms and removes the row.
        script.answer(kYes);
        w.deleteButton()->click();
        QCOMPARE(shown_rows(w), QStringList{QStringLiteral("SEPL 1.1.2025")});
        QCOMPARE(test::count_rows(db, QStringLiteral("kvalifikacie"), QStringLiteral("ID = 1")), 1);
        QVERIFY(script.errors.isEmpty());

        // The report carries the list as shown under the member's name.
        w.reportButton()->click();
        // Either an opened URL or a message is accepted; the check that matters is the HTML file,
        // whose name ends in the member number 2.
        QVERIFY(!script.urls.isEmpty() || !script.messages.isEmpty());
        QVERIFY(QFile::exists(dir.path() + QStringLiteral("/exports/html/kvalikacia2.html")));
    }

    // "Zoradiť preddefinovane" is shown with its hint and brings a list
    // sorted by a title back to the order by date.
    void trackedDataShowsItsPredefinedOrder()
    {
        test::TempClubDb club;
        test::TempProgramDir dir;
        test::Script script;
        const Db &db = club.db();
        test::add_member(db, 1, QStringLiteral("Horák"));
        // Three items are added out of date order for member 1; add_tracked_item returns a
        // positive value when the row is stored.
        for (const auto &[type, date] : {std::pair{"2", "3.3.2026"}, {"1", "1.1.2025"}, {"2", "5.5.2024"}})
            QVERIFY(add_tracked_item(db, {QStringLiteral("1"), QString::fromLatin1(type), QString::fromLatin1(date)}) > 0);
        Tz_kvalifikacia w(db, 1);
        QVERIFY(w.reopen());
        w.show();
        QVERIFY(w.predefinedButton()->isVisible());
        QCOMPARE(w.predefinedButton()->text(), QStringLiteral("Zoradiť preddefinovane"));
        QCOMPARE(w.predefinedButton()->toolTip(), QStringLiteral("Zoradí zoznam podľa dátumu."));
        const QStringList byDate{QStringLiteral("SEPL 5.5.2024"), QStringLiteral("PPL(a) 1.1.2025"), QStringLiteral("SEPL 3.3.2026")};
        QCOMPARE(shown_rows(w), byDate);
        w.descendingBox()->setChecked(true);
        // Emitting sectionClicked simulates a click on the title of column 1 (the type); with
        // descending ticked, SEPL sorts before PPL(a), so the PPL(a) row ends up last.
        emit w.grid()->horizontalHeader()->sectionClicked(1);
        QCOMPARE(shown_rows(w).last(), QStringLiteral("PPL(a) 1.1.2025"));
        w.predefinedButton()->click();
        QCOMPARE(shown_rows(w), byDate);
        QVERIFY(script.messages.isEmpty() && script.errors.isEmpty());
    }

    void membersListWithoutRowsDisablesEveryRowAction()
    {
        test::TempClubDb club;
        test::Script script;
        // Static so that the captureless lambda given to register_window can increment it; the
        // counter shows that the settings button goes through the registered opener.
        static int settingsOpened = 0;
        register_window(QString::fromLatin1(window_ids::kSettings), [](QWidget *) { ++settingsOpened; });
        Tz_clen w(club.db());
        QVERIFY(w.reopen());
        w.show();
        QTRY_VERIFY(w.isOpen() && !w.editButton()->isEnabled());
        // QVERIFY2 prints the objectName of the first button still enabled, so a failure names the
        // button.
        for (QWidget *b :
             QList<QWidget *>{w.deleteButton(), w.kontoButton(), w.historyButton, w.feesAllButton, w.feesMemberButton, w.mailMemberButton,
                              w.mailAllButton, w.flightsAllButton, w.flightsGliderButton, w.flightsMotorButton, w.filterButton,
                              w.reportButton, w.balancesReportButton, w.memberReportButton, w.detailsButton, w.xmlButton(), w.csvButton()})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        // These buttons do not need a current row and stay usable on an empty list.
        for (QWidget *b : QList<QWidget *>{w.addButton(), w.settingsButton, w.codeListButton, w.activateButton, w.deactivateButton})
            QVERIFY(b->isEnabled());
        w.settingsButton->click();
        QCOMPARE(settingsOpened, 1);
        // The popup has the 27 items in order, each following its button.
        QCOMPARE(w.popup->actions().size(), 27);
        QCOMPARE(w.popup->actions().at(13)->text(), QStringLiteral("Lety - Všetky"));
        QCOMPARE(w.popup->actions().at(26)->text(), QStringLiteral("Zavrieť"));
    }

    void membersListButtonsFollowTheRowAndTheOpeners()
    {
        test::TempClubDb club;
        test::Script script;
        panel_club(club.db());
        test::Runner runner;
        Tz_clen w(club.db());
        QVERIFY(w.reopen());
        w.show();
        // Horák has no e-mail and no openers are set yet, so the mail, history, fees and flights
        // buttons stay off even with a row current.
        w.locate(QStringLiteral("ID"), 4);
        QTRY_VERIFY(w.editButton()->isEnabled());
        // No e-mail for Horák; no opener filled: those buttons stay off.
        QVERIFY(!w.mailMemberButton->isEnabled());
        QVERIFY(!w.historyButton->isEnabled() && !w.feesAllButton->isEnabled() && !w.flightsAllButton->isEnabled());
        QList<std::pair<qint64, int>> opened;
        // The logbook opener records the member and kind of each call; once it is set and member 3
        // is current, the flight buttons enable.
        members_openers().logbook = [&](const Db &, qint64 member, int kind, QWidget *) { opened.append({member, kind}); };
        w.locate(QStringLiteral("ID"), 3);
        QTRY_VERIFY(w.flightsGliderButton->isEnabled());
        QVERIFY(w.mailMemberButton->isEnabled());
        w.flightsGliderButton->click();
        w.flightsMotorButton->click();
        w.flightsAllButton->click();
        // The opener is cleared after the three clicks; the mail button stays on because it
        // depends on the member's address, not on an opener.
        members_openers().logbook = nullptr;
        QTRY_VERIFY(w.mailMemberButton->isEnabled());
        w.mailMemberButton->click();
        QCOMPARE(script.urls.size(), 1);
        QCOMPARE(script.urls.first().scheme(), QStringLiteral("mailto"));
        QVERIFY(!script.urls.first().hasQuery());  // the "&" stays in the address
        // The three flight buttons pass kinds 0, 1 and 2 (glider, motor, all) for the same member,
        // and the current row stays on member 3 throughout.
        QCOMPARE(opened, (QList<std::pair<qint64, int>>{{3, 0}, {3, 1}, {3, 2}}));
        QCOMPARE(w.currentValue(QStringLiteral("ID")).toLongLong(), 3);

        // "Detaily": the member's tracked data under his name.
        QString caption;
        // The Detaily button opens the z_kvalifikacia window, the same object name checked in the
        // tracked-data test; the handler reads its caption and rejects so the window closes.
        runner.handlers[QStringLiteral("z_kvalifikacia")] = [&](QDialog &d) {
            caption = d.windowTitle();
            return int(QDialog::Rejected);
        };
        w.detailsButton->click();
        QCOMPARE(caption, QStringLiteral("Prehľad kvalifikácií člena - Ivanov Ján"));
        QVERIFY(script.errors.isEmpty());
    }

    void filterPanelQuickSearchAndMail()
    {
        test::TempClubDb club;
        test::Script script;
        panel_club(club.db());
        Tz_clen w(club.db());
        QVERIFY(w.reopen());
        w.show();
        // Section, role index 0 and junior leave only Novák: Nováková is not a junior and Ivanov
        // is not an instructor.
        w.bezmoto->setChecked(true);
        w.rolaBezmoto->setCurrentIndex(0);  // inštruktor
        w.junior->setChecked(true);
        w.activateButton->click();
        QCOMPARE(surnames(w), QStringList{QStringLiteral("Novák")});
        // Unticking the section clears its role.
        w.bezmoto->setChecked(false);
        QCOMPARE(w.rolaBezmoto->currentIndex(), -1);
        // With only bezPrislusnosti ticked, Horák, the one member without the section flag, is
        // listed.
        w.bezPrislusnosti->setChecked(true);
        w.junior->setChecked(false);
        w.activateButton->click();
        QCOMPARE(surnames(w), QStringList{QStringLiteral("Horák")});
        // Nothing chosen: every member, the panel reset.
        w.bezPrislusnosti->setChecked(false);
        // With only gender index 2 and descending set, activating lists all four members, empties
        // the filter and unticks descending.
        w.gender->setCurrentIndex(2);
        w.descendingBox()->setChecked(true);
        w.activateButton->click();
        QCOMPARE(surnames(w).size(), 4);
        QVERIFY(w.filter().isEmpty() && !w.descendingBox()->isChecked());
        QVERIFY(w.activateButton->isEnabled());

        // Lower-case "nov" finds "Novák" and "Nováková", so the quick search ignores case;
        // clearing the field brings back all four.
        QTest::keyClicks(w.search, QStringLiteral("nov"));
        QCOMPARE(surnames(w), (QStringList{QStringLiteral("Novák"), QStringLiteral("Nováková")}));
        w.search->selectAll();
        QTest::keyClick(w.search, Qt::Key_Backspace);
        QCOMPARE(surnames(w).size(), 4);

        w.mailAllButton->click();
        QCOMPARE(script.urls.size(), 1);
        // FullyEncoded shows how the URL is actually sent: the '?' and '&' inside addresses must
        // appear percent-encoded, never as a literal "?cc=" or "&x@".
        const QString url = script.urls.first().toString(QUrl::FullyEncoded);
        QVERIFY2(url.startsWith(QStringLiteral("mailto:")), qPrintable(url));
        QVERIFY2(url.contains(QStringLiteral("bcc=")), qPrintable(url));
        // The "?" and "&" of the addresses are encoded, never headers.
        QVERIFY2(!url.contains(QStringLiteral("?cc=")) && !url.contains(QStringLiteral("&x@")), qPrintable(url));
        QCOMPARE(QUrlQuery(script.urls.first()).queryItemValue(QStringLiteral("bcc"), QUrl::FullyDecoded).count(u'@'), 2);
    }

    void votingRightAsksForTheTypeFirst()
    {
        test::TempClubDb club;
        test::Script script;
        script.setNow(QDateTime(QDate(2025, 6, 1), QTime(10, 0)));
        settings().predosly_rok = false;
        settings().pocet_phomo = 3;
        const Db &db = club.db();
        test::add_member(db, 1, QStringLiteral("Riadny"));
        test::add_member(db, 2, QStringLiteral("Chýba"));
        // Only member 1 has fee rows, one for each of 2025, 2024 and 2023, matching pocet_phomo 3;
        // member 2 has pravo_hlasovat set but no fees, and is not listed at the end.
        for (int y : {2025, 2024, 2023})
            db.insert(
                QStringLiteral("clenstvo"),
                {{QStringLiteral("ID"), 1}, {QStringLiteral("za_rok"), y}, {QStringLiteral("typ_clenstva"), QStringLiteral("riadny")}});
        db.exec(QStringLiteral("UPDATE osoba SET pravo_hlasovat = ? WHERE ID = 2"), {true});
        test::Runner runner;
        int asked = 0;
        QString dialogCaption, label;
        bool confirmWithoutType = true;
        // The first call rejects; the later call checks that confirming is off before a type is
        // typed, and that type 1 shows the label "riadny".
        runner.handlers[QStringLiteral("d_typ_clenstva")] = [&](QDialog &dlg) {
            auto &d = static_cast<Td_typ_clenstva &>(dlg);
            dialogCaption = d.windowTitle();
            if (asked++ == 0) return int(QDialog::Rejected);
            confirmWithoutType = d.Button2->isEnabled();
            d.Edit8->setText(QStringLiteral("1"));
            label = d.typeLabel();
            d.accept();
            return d.result();
        };
        Tz_clen w(db);
        QVERIFY(w.reopen());
        w.show();
        // kYes answers the no-type message raised by the rejection, after which the type dialog
        // opens again, so asked reaches 2.
        script.answer(kYes);
        w.votingButton->click();
        QCOMPARE(asked, 2);
        QVERIFY(!confirmWithoutType);
        QCOMPARE(label, QStringLiteral("riadny"));
        QCOMPARE(dialogCaption, QString::fromUtf8(kVotingTypeDialogCaption));
        QCOMPARE(script.messages.first().caption, QString::fromUtf8(kNoVotingTypeCaption));
        QCOMPARE(surnames(w), QStringList{QStringLiteral("Riadny")});
        QCOMPARE(w.selectionCaption(), QString::fromUtf8(kVotingSelectionCaption));

        // Unpaid for the fee year: only the one without a fee.
        w.unpaidButton->click();
        QCOMPARE(surnames(w), QStringList{QStringLiteral("Chýba")});
        QCOMPARE(w.selectionCaption(), QStringLiteral("Nezaplatené členské za rok 2025"));
        QCOMPARE(w.unpaidButton->text(), QStringLiteral("Nezaplatené členské za rok 2025"));

        // A type chosen in the panel selects who paid it for the fee year.
        w.typeId->setText(QStringLiteral("1"));
        w.activateButton->click();
        QCOMPARE(surnames(w), QStringList{QStringLiteral("Riadny")});
        QCOMPARE(w.selectionCaption(), QStringLiteral("riadny"));
        QVERIFY(script.errors.isEmpty());
    }

    // Each selection reopens the list in its own order, whatever order it
    // had: the fee selections (also "Aktivovať" with a type) by
    // surname and number, the voting right in the order of entry.
    void selectionsReopenInTheirOwnOrder()
    {
        settings().auto_zoradovanie = false;
        SelectionClub c;
        const Db &db = c.club.db();
        test::Script &script = c.script;
        Tz_clen w(db);
        QVERIFY(w.reopen());
        w.show();
        // int_of converts the ID value to a number, so the comparison uses member numbers.
        const auto numbers = [&w] {
            QList<qint64> out;
            for (int r = 0; r < w.model()->rowCount(); ++r) out << int_of(w.model()->record(r).value(QStringLiteral("ID")));
            return out;
        };
        // Deaktivovať drops the current selection, and an ID-descending order (9, 5, 2, 1) is set
        // first, so each selection must impose its own order to pass.
        const auto sortByNumberDescending = [&] {
            w.Deaktivovat();
            w.setOrder({{QStringLiteral("ID"), true}});
            w.requery();
            QCOMPARE(numbers(), (QList<qint64>{9, 5, 2, 1}));
        };
        // The two Bartoš rows tie on surname and are ordered by number, 1 before 2.
        const QList<qint64> bySurname{9, 1, 2, 5};

        sortByNumberDescending();
        // Nobody has paid yet, so all four members are unpaid and listed.
        w.unpaidButton->click();
        QCOMPARE(numbers(), bySurname);

        c.payAll();
        sortByNumberDescending();
        w.typeId->setText(QStringLiteral("1"));
        // The paid button turns on only after a type is entered, and QTRY_VERIFY waits for that
        // update.
        QTRY_VERIFY(w.paidButton->isEnabled());
        w.paidButton->click();
        QCOMPARE(numbers(), bySurname);

        sortByNumberDescending();
        w.typeId->setText(QStringLiteral("1"));
        w.activateButton->click();
        QCOMPARE(numbers(), bySurname);

        sortByNumberDescending();
        w.votingButton->click();
        // Voting keeps the order of entry 5, 2, 9, 1; with pocet_phomo 1 every member paid 2025
        // after payAll.
        QCOMPARE(numbers(), (QList<qint64>{5, 2, 9, 1}));
        QVERIFY(script.errors.isEmpty());
    }

    // A selection or the panel's reset replaces the quick search's filter:
    // the search field is emptied with it, never showing a search the list
    // no longer applies.
    void selectionsEmptyTheQuickSearch()
    {
        SelectionClub c;
        c.payAll();
        Tz_clen w(c.club.db());
        QVERIFY(w.reopen());
        w.show();
        const QList<std::pair<const char *, QPushButton *>> buttons{
            {"Právo hlasovať", w.votingButton}, {"Nezaplatené", w.unpaidButton}, {"Deaktivovať", w.deactivateButton}};
        // Expected counts for each button: voting lists all four, unpaid lists none because
        // everyone paid, and Deaktivovať lists all four again.
        const QList<qint64> listed{4, 0, 4};
        for (int i = 0; i < buttons.size(); ++i) {
            w.search->setFocus();
            // "bart" matches the two Bartoš members, and each button must then empty the field as
            // well as replace the search filter.
            QTest::keyClicks(w.search, QStringLiteral("bart"));
            QCOMPARE(w.recordCount(), 2);
            buttons[i].second->click();
            QVERIFY2(w.search->text().isEmpty(), buttons[i].first);
            QCOMPARE(w.recordCount(), listed[i]);
        }
        // Typing again searches again.
        QTest::keyClicks(w.search, QStringLiteral("z"));
        QCOMPARE(surnames(w), QStringList{QStringLiteral("Zeman")});
        QVERIFY(c.script.errors.isEmpty());
    }

    // The voting list has no order of its own: the key that keeps it in the
    // order of entry is no sort the user made, so the first title click
    // sorts by that column and a later one adds its column after it.
    void votingListSortsByTheFirstTitleClick()
    {
        settings().auto_zoradovanie = true;
        SelectionClub c;
        c.payAll();
        test::Script &script = c.script;
        Tz_clen w(c.club.db());
        QVERIFY(w.reopen());
        w.show();
        const auto listed = [&w](const QString &field) {
            QStringList out;
            for (int r = 0; r < w.model()->rowCount(); ++r) out << w.model()->record(r).value(field).toString();
            return out;
        };
        // Finds each column whose field name matches regardless of case and emits a title click
        // for it.
        const auto clickTitle = [&w](const QString &field) {
            for (int c = 0; c < w.model()->columnCount(); ++c)
                if (grid_field_name(w.grid(), c).compare(field, Qt::CaseInsensitive) == 0)
                    emit w.grid()->horizontalHeader()->sectionClicked(c);
        };
        w.votingButton->click();
        QCOMPARE(listed(QStringLiteral("ID")), (QStringList{"5", "2", "9", "1"}));

        // The first title click sorts by surname at once and shows no message.
        clickTitle(QStringLiteral("priezvisko"));
        QVERIFY(script.messages.isEmpty());
        QCOMPARE(listed(QStringLiteral("priezvisko")), (QStringList{"Adam", "Bartoš", "Bartoš", "Zeman"}));
        // A click on ID adds it after surname, so the tied Bartoš rows come out as 1 then 2: 9, 1,
        // 2, 5.
        clickTitle(QStringLiteral("ID"));
        QCOMPARE(listed(QStringLiteral("ID")), (QStringList{"9", "1", "2", "5"}));
        // Clicking an already sorted column again is refused with the message, and the order does
        // not change.
        clickTitle(QStringLiteral("priezvisko"));
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Toto pole ste už zoraďovali.\rAk si prajete zoradit toto pole opäť, "
                                                            "vypnite zoznam a spustite ho znovu.")});
        QCOMPARE(listed(QStringLiteral("ID")), (QStringList{"9", "1", "2", "5"}));

        // A fee selection has an order of its own (surname, number): a click
        // on the surname is the one the message refuses.
        script.messages.clear();
        // The fee selection already orders by surname, so even the first click on that title
        // raises exactly one message.
        w.typeId->setText(QStringLiteral("1"));
        QTRY_VERIFY(w.paidButton->isEnabled());
        w.paidButton->click();
        clickTitle(QStringLiteral("priezvisko"));
        QCOMPARE(script.messages.size(), 1);
        QVERIFY(script.errors.isEmpty());
    }

    // After a quick search that leaves rows the first one is current: the
    // row actions work at once, without a click in the grid.
    void quickSearchStandsOnTheFirstRow()
    {
        test::TempClubDb club;
        test::Script script;
        settings().auto_zoradovanie = true;
        panel_club(club.db());
        Tz_clen w(club.db());
        QVERIFY(w.reopen());
        w.show();
        QTest::keyClicks(w.search, QStringLiteral("nov"));
        QCOMPARE(w.recordCount(), 2);
        QCOMPARE(w.currentValue(QStringLiteral("priezvisko")).toString(), QStringLiteral("Novák"));
        // Row 0 is both current and selected, so row buttons such as Členovi act on Novák without
        // a click in the grid.
        QVERIFY(w.grid()->selectionModel()->isRowSelected(0, {}));
        QVERIFY(w.mailMemberButton->isEnabled());
        w.mailMemberButton->click();
        // Compared with an exact URL, which also shows that a plain address adds no query.
        QCOMPARE(script.urls, QList<QUrl>{QUrl(QStringLiteral("mailto:jan@klub.sk"))});
        // Horák has no address: on him "Členovi" is off.
        QTest::keyClick(w.search, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.search, QStringLiteral("hor"));
        QCOMPARE(w.currentValue(QStringLiteral("ID")).toLongLong(), 4);
        QVERIFY(!w.mailMemberButton->isEnabled());
        QVERIFY(script.errors.isEmpty());
    }

    void deletionFromTheListKeepsItsFilter()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        panel_club(db);
        // Gives the database a flight row, and member 3 is then the one whose deletion is refused.
        test::add_flight(db, test::leg(1, 3, 0, 30));
        Tz_clen w(db);
        QVERIFY(w.reopen());
        w.show();
        // "i" matches only Ivanov among the four surnames.
        QTest::keyClicks(w.search, QStringLiteral("i"));
        QCOMPARE(surnames(w), QStringList{QStringLiteral("Ivanov")});
        QTRY_VERIFY(w.deleteButton()->isEnabled());
        w.locate(QStringLiteral("ID"), 3);
        // A member with a flight: the overview and the refusal, nothing changed.
        const QStringList before = test::snapshot(db, {QStringLiteral("osoba"), QStringLiteral("let")});
        // kOk answers the overview message; the refusal text is the last message shown.
        script.answer(kOk);
        w.deleteButton()->click();
        QVERIFY(!script.texts().isEmpty());
        QVERIFY(script.texts().last().endsWith(QString::fromUtf8(kDeleteMemberRefusal)));
        QCOMPARE(test::snapshot(db, {QStringLiteral("osoba"), QStringLiteral("let")}), before);

        w.quickSearch(QStringLiteral("nov"));
        w.locate(QStringLiteral("ID"), 2);
        // Answers are consumed in order: kOk for the overview, then kYes for the deletion
        // confirmation.
        script.answer(kOk).answer(kYes);
        w.deleteButton()->click();
        QCOMPARE(test::count_rows(db, QStringLiteral("osoba"), QStringLiteral("ID = 2")), 0);
        // The list still shows the search's members only.
        QCOMPARE(surnames(w), QStringList{QStringLiteral("Novák")});
        QVERIFY(script.errors.isEmpty());
    }

    void listReportNamesTheFilterOrTheSelection()
    {
        test::TempClubDb club;
        test::TempProgramDir dir;
        test::Script script;
        settings().auto_spustanie_tlace = false;
        panel_club(club.db());
        Tz_clen w(club.db());
        QVERIFY(w.reopen());
        w.show();
        const auto report = [&](const char *name) {
            QFile f(dir.path() + QStringLiteral("/exports/html/") + QString::fromLatin1(name) + QStringLiteral(".html"));
            // The export is decoded from Windows-1250; a missing file gives an empty string, so
            // the contains checks fail instead of erroring.
            return f.open(QIODevice::ReadOnly) ? from_windows1250(f.readAll()) : QString();
        };
        QTRY_VERIFY(w.reportButton->isEnabled() && w.memberReportButton->isEnabled());
        w.reportButton->click();
        // The heading text is split by "\r\n", and the check requires it exactly as written.
        QVERIFY(report("zoznam_osob").contains(QStringLiteral("Správa členov - \r\nVšetci</h1>")));
        w.junior->setChecked(true);
        w.activateButton->click();
        w.reportButton->click();
        const QString filtered = report("zoznam_osob");
        QVERIFY(filtered.contains(QStringLiteral("Správa členov - \r\nVýber podľa filtrácie</h1>")));
        // Checks that Nováková is absent rather than that Novák is present, because "Novák" also
        // occurs inside "Nováková"; Ivanov and Novák are the juniors.
        QVERIFY(filtered.contains(QStringLiteral("Ivanov")) && !filtered.contains(QStringLiteral("Nováková")));
        QVERIFY(w.reportButton->isEnabled());
        w.balancesReportButton->click();
        QVERIFY(report("stav_kont").contains(QStringLiteral("Stav kont členov")));
        w.locate(QStringLiteral("ID"), 3);
        w.memberReportButton->click();
        QVERIFY(report("detail_osoby").contains(QStringLiteral("Ivanov")));
        QVERIFY(script.errors.isEmpty());
    }

    void membersInDebtDrawnInTheHighlightColour()
    {
        test::TempClubDb club;
        test::Script script;
        settings().zvyraznovat_grid = true;
        // The comparison below shows how the stored value is read: 0x00ccffee becomes red 0xee,
        // green 0xff, blue 0xcc.
        settings().farba_zvyraznenia = 0x00ccffee;  // BGR
        test::add_member(club.db(), 1, QStringLiteral("Dlžník"), QStringLiteral("-5.000"));
        test::add_member(club.db(), 2, QStringLiteral("Platič"));
        club.db().exec(QStringLiteral("UPDATE osoba SET v_minuse = ? WHERE ID = 1"), {true});
        Tz_clen w(club.db());
        // Ascending by ID puts member 1, the one with v_minuse set, on row 0.
        w.setOrder({{QStringLiteral("ID")}});
        QVERIFY(w.reopen());
        // A fixed, wide size gives column 3 a real visual rectangle to sample.
        w.resize(1000, 600);
        w.show();
        // Without a selection or a current cell, the selection colour cannot tint the sampled
        // pixels.
        w.grid()->clearSelection();
        w.grid()->setCurrentIndex({});
        const QImage image = w.grid()->viewport()->grab().toImage();
        const auto colourOfRow = [&](int row) {
            const QRect cell = w.grid()->visualRect(w.model()->index(row, 3));
            // Samples 2 pixels inside the cell's right edge at its vertical centre.
            return image.pixelColor(cell.right() - 2, cell.center().y());
        };
        QCOMPARE(colourOfRow(0), QColor(0xee, 0xff, 0xcc));
        QVERIFY(colourOfRow(1) != QColor(0xee, 0xff, 0xcc));
        QVERIFY(w.highlightCaption->isVisibleTo(&w));
    }

private:
    static void grid_select(ListWindow &w, int row)
    {
        // Setting the current index and selecting the whole row together lets both currentValue
        // and the row buttons see the chosen row.
        w.grid()->setCurrentIndex(w.model()->index(row, 1));
        w.grid()->selectRow(row);
    }
};

VELMORA_TEST_MAIN(TestMembersListWindows)
#include "test_members_list_windows.moc"
