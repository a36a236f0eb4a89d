/*
 * Tests adding, changing and deleting a member's tracked items, the rows of the kvalifikacie
 * table, through add_tracked_item, change_tracked_item and delete_tracked_item on a temporary club
 * database that already holds members 1 and 2. Each test builds a fresh Club and opens a
 * test::Script that collects what the routines report as messages and errors. It then checks the
 * return value, the member's listed rows or a snapshot of the table. Refused input, rows deleted
 * meanwhile, injected database failures and a missing right must all leave the snapshot unchanged.
 */
#include <QSqlQuery>
#include <QSqlRecord>

#include "core/settings/settings.h"
#include "members/member_list.h"
#include "members/tracked_data.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// Member, type and date are passed as strings, so the routines' own parsing and checks are what
// the tests exercise.
TrackedItemInput item(const QString &member, const QString &type, const QString &date) { return {member, type, date}; }

// The member's list as the window shows it: type label and date.
QStringList listed(const Db &db, qint64 member, bool descending = false)
{
    ListQuery q = tracked_data_list(member);
    // Sorting by datum descending replaces the list's default order, which the tests expect to be
    // ascending by date.
    if (descending) q.order = {{QStringLiteral("datum"), true}};
    q.attach(db);
    QSqlQuery r = q.run(db);
    QStringList out;
    // Each row gives its type label from column text_ and its date formatted by display_text with
    // the kind the query reports for datum, e.g. "PPL(a) 3.3.2026".
    while (r.next())
        out << r.value(QStringLiteral("text_")).toString() + u' ' +
                   display_text(r.value(QStringLiteral("datum")), q.kindOf(QStringLiteral("datum")));
    return out;
}

// Two members let the tests check that items added, changed or deleted for one never show up in
// the other's list.
struct Club {
    test::TempClubDb club;
    const Db &db() const { return club.db(); }
    Club()
    {
        test::add_member(db(), 1, QStringLiteral("Novák"));
        test::add_member(db(), 2, QStringLiteral("Horák"));
    }
};

}  // namespace

class TestTrackedData : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test and grants the members right the write routines need, so a test that
    // clears it does not affect the tests after it.
    void init() { program_state().rights[kRightMembers] = true; }

    void addChangeDeleteForTheRightMember()
    {
        Club c;
        test::Script script;
        // Member 1's item is added first and so gets the lowest key; it must stay untouched while
        // member 2's items change.
        const qint64 other = add_tracked_item(c.db(), item(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1.1.2030")));
        QVERIFY(other > 0);
        const qint64 first = add_tracked_item(c.db(), item(QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("15.6.2027")));
        // " 2 " with blanks still names member 2, as the listing below shows it among member 2's
        // rows.
        const qint64 second = add_tracked_item(c.db(), item(QStringLiteral(" 2 "), QStringLiteral("1"), QStringLiteral("3.3.2026")));
        QVERIFY(first > other && second > first);
        // Ascending by date, the 2026 item lists before the 2027 one although it was added later;
        // type 1 shows as PPL(a) and type 2 as SEPL.
        QCOMPARE(listed(c.db(), 2), (QStringList{QStringLiteral("PPL(a) 3.3.2026"), QStringLiteral("SEPL 15.6.2027")}));
        QCOMPARE(listed(c.db(), 2, true), (QStringList{QStringLiteral("SEPL 15.6.2027"), QStringLiteral("PPL(a) 3.3.2026")}));

        // Giving the first item type 1 and an earlier date moves it to the top of the list.
        QVERIFY(change_tracked_item(c.db(), first, item(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1.2.2025"))));
        QCOMPARE(listed(c.db(), 2), (QStringList{QStringLiteral("PPL(a) 1.2.2025"), QStringLiteral("PPL(a) 3.3.2026")}));

        QVERIFY(delete_tracked_item(c.db(), second));
        QCOMPARE(listed(c.db(), 2), QStringList{QStringLiteral("PPL(a) 1.2.2025")});
        // Deleting member 2's item leaves member 1's item as it was.
        QCOMPARE(listed(c.db(), 1), QStringList{QStringLiteral("PPL(a) 1.1.2030")});
        // A successful add, change or delete reports nothing.
        QVERIFY(script.messages.isEmpty() && script.errors.isEmpty());
    }

    // Another PC deleted the item while this one still listed it: neither
    // the change nor the deletion passes for done.
    void itemDeletedMeanwhileIsTold()
    {
        Club c;
        test::Script script;
        const qint64 key = add_tracked_item(c.db(), item(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1.1.2030")));
        add_tracked_item(c.db(), item(QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("1.1.2030")));
        {
            // A second connection named other_pc deletes the row in plain SQL. The block ends its
            // Db handle before Db::close removes that connection.
            const Db other = c.club.openOther(QStringLiteral("other_pc"));
            other.exec(QStringLiteral("DELETE FROM kvalifikacie WHERE id_kvalifikacia = ?"), {key});
        }
        Db::close(QStringLiteral("other_pc"));
        const QString gone = QString::fromUtf8(kTrackedItemGone);
        // Both the change and the delete of the vanished key must be refused with the
        // kTrackedItemGone text.
        test::verify_refused(
            c.db(), script,
            [&] { return change_tracked_item(c.db(), key, item(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2.2.2031"))); },
            gone);
        test::verify_refused(
            c.db(), script, [&] { return delete_tracked_item(c.db(), key); }, gone);
    }

    void inputIsCheckedBeforeWriting_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");
        // Any empty field, including a type of a single blank, gives this same message.
        const QString required = QStringLiteral("Zadajte člena, typ detailu a dátum platnosti, prosím.");
        // The date message holds two lines split by \r. It covers a day that does not exist
        // (31.2.2025), a year as early as 1799 and plain text.
        const QString notDate = QStringLiteral("Zadaná hodnota nie je dátumom.\rZadajte dátum v tvare d.m.rrrr, prosím.");
        QTest::newRow("no member") << ""
                                   << "1"
                                   << "1.1.2026" << required;
        QTest::newRow("no type") << "1"
                                 << " "
                                 << "1.1.2026" << required;
        QTest::newRow("no date") << "1"
                                 << "1"
                                 << "" << required;
        QTest::newRow("31.2.2025") << "1"
                                   << "1"
                                   << "31.2.2025" << notDate;
        QTest::newRow("1.1.1799") << "1"
                                  << "1"
                                  << "1.1.1799" << notDate;
        QTest::newRow("not a date") << "1"
                                    << "1"
                                    << "zajtra" << notDate;
        QTest::newRow("unknown member") << "99"
                                        << "1"
                                        << "1.1.2026" << QStringLiteral("Člen číslo 99 neexistuje.");
        // A member number that does not parse, such as 1x, is reported as a member that does not
        // exist, quoted as typed.
        QTest::newRow("member not a number") << "1x"
                                             << "1"
                                             << "1.1.2026" << QStringLiteral("Člen číslo 1x neexistuje.");
        QTest::newRow("unknown type") << "1"
                                      << "77"
                                      << "1.1.2026" << QStringLiteral("Typ detailu číslo 77 neexistuje.");
    }
    void inputIsCheckedBeforeWriting()
    {
        QFETCH(QString, member);
        QFETCH(QString, type);
        QFETCH(QString, date);
        QFETCH(QString, message);
        Club c;
        // An existing item gives change_tracked_item a real key, so its refusal comes from the
        // input check and not from a missing row.
        const qint64 kept = add_tracked_item(c.db(), item(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1.1.2030")));
        const QStringList before = test::snapshot(c.db(), {QStringLiteral("kvalifikacie")});
        test::Script script;
        QCOMPARE(add_tracked_item(c.db(), item(member, type, date)), 0);
        QVERIFY(!change_tracked_item(c.db(), kept, item(member, type, date)));
        QCOMPARE(test::snapshot(c.db(), {QStringLiteral("kvalifikacie")}), before);
        // Add (returning 0) and change (returning false) each show the message once, hence the
        // pair.
        QCOMPARE(script.texts(), (QStringList{message, message}));
        QCOMPARE(script.messages[0].caption, QStringLiteral("Detail kvalifikácie, licencie alebo termínu k pilotovi"));
        // Input refusals come as messages, never as errors.
        QVERIFY(script.errors.isEmpty());
    }

    void failuresRollBackUnderTheirLabels_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<int>("routine");
        QTest::addColumn<QString>("label");
        // routine picks the call a row runs (0 add, 1 change, 2 delete); event names the trigger
        // point on kvalifikacie where the write is made to fail.
        QTest::newRow("add") << "BEFORE INSERT ON kvalifikacie" << 0 << "nova kvalifikacia";
        QTest::newRow("change") << "BEFORE UPDATE ON kvalifikacie" << 1 << "editacia kvalifikacie";
        QTest::newRow("delete") << "BEFORE DELETE ON kvalifikacie" << 2 << "zmazanie kvalifikacie";
    }
    void failuresRollBackUnderTheirLabels()
    {
        QFETCH(QString, event);
        QFETCH(int, routine);
        QFETCH(QString, label);
        Club c;
        const qint64 key = add_tracked_item(c.db(), item(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1.1.2030")));
        // The failure sits inside the database, so the routine meets it only after its own input
        // checks have passed.
        test::inject_failure(c.db(), event);
        const QStringList before = test::snapshot(c.db(), {QStringLiteral("kvalifikacie")});
        test::Script script;
        const TrackedItemInput in = item(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2.2.2031"));
        const bool written = routine == 0   ? add_tracked_item(c.db(), in) != 0
                             : routine == 1 ? change_tracked_item(c.db(), key, in)
                                            : delete_tracked_item(c.db(), key);
        QVERIFY(!written);
        // The failed write is rolled back and reported once, under window z_kvalifikacia and the
        // row's label.
        QCOMPARE(test::snapshot(c.db(), {QStringLiteral("kvalifikacie")}), before);
        QCOMPARE(script.errors.size(), 1);
        QCOMPARE(script.errors[0].window, QStringLiteral("z_kvalifikacia"));
        QCOMPARE(script.errors[0].label, label);
    }

    void withoutTheRightNothingIsWritten()
    {
        Club c;
        // The item is added while the right is still granted, so the change and the delete below
        // have a real key to refuse.
        const qint64 key = add_tracked_item(c.db(), item(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1.1.2030")));
        const QStringList before = test::snapshot(c.db(), {QStringLiteral("kvalifikacie")});
        test::Script script;
        program_state().rights[kRightMembers] = false;
        const TrackedItemInput in = item(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2.2.2031"));
        QCOMPARE(add_tracked_item(c.db(), in), 0);
        QVERIFY(!change_tracked_item(c.db(), key, in));
        QVERIFY(!delete_tracked_item(c.db(), key));
        QCOMPARE(test::snapshot(c.db(), {QStringLiteral("kvalifikacie")}), before);
        // Each of the three calls is refused with kNoMembersRight, three texts in all, and none of
        // them reaches the table.
        QCOMPARE(script.texts(), QStringList(3, QString::fromUtf8(kNoMembersRight)));
    }
};

VELMORA_TEST_MAIN(TestTrackedData)
#include "test_tracked_data.moc"
