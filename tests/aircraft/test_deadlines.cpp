/*
 * Tests the deadlines overview. It collects due dates of birthdays, member qualifications,
 * aircraft technical dates and inspections into an interval after a given moment, stores them in
 * terminy, and provides the texts and HTML report the window uses. A local Club fixture writes
 * rows straight into osoba, kvalifikacie, sposobilost and prehliadky. It runs
 * build_deadlines_overview with 30 days and 10 hours ahead by default and reads terminy back
 * through the window's own list query. Expected items are compared as whole ordered lists, and the
 * script's collected messages and errors show what the user would be told.
 */
#include <QFile>
#include <QSqlQuery>

#include "aircraft/deadlines.h"
#include "core/base/encoding.h"
#include "core/base/report.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// A fixed moment for the runs, 14:00 on 10 June 2026, so items dated that day already lie before
// it.
const QDateTime kJune10(QDate(2026, 6, 10), QTime(14, 0));

// A deadline with no jubileum text and no years, the form that qualification, technical date and
// inspection items take.
DeadlineItem item(const QDate &d, const QString &text, const QString &who) { return {d, text, who, QString(), {}}; }

DeadlineItem birthday(const QDate &d, const QString &who, const char *jubileum, int years)
{
    // Birthday items carry kBirthdayText, the jubileum flag and the age reached.
    return {d, QString::fromUtf8(kBirthdayText), who, QString::fromUtf8(jubileum), years};
}

// A small club written straight into the tables the overview reads.
struct Club {
    test::TempClubDb club;
    test::Script script;
    const Db &db() const { return club.db(); }

    void member(qint64 number, const QString &surname, const QDate &born, const QString &jik = QString())
    {
        test::add_member(db(), number, surname, QStringLiteral("0.000"), QStringLiteral("Ján"), jik);
        // add_member writes no birth date, so it is set afterwards; member 4 below gets an invalid
        // date and is expected to produce no birthday.
        db().exec(QStringLiteral("UPDATE osoba SET datum_narodenia = ? WHERE ID = ?"), {date_value(born), number});
    }
    void qualification(qint64 member, int type, const QDate &d)
    {
        // The ID column holds the member number, which ties the qualification to the person.
        db().insert(
            QStringLiteral("kvalifikacie"),
            {{QStringLiteral("ID"), member}, {QStringLiteral("id_typ_kvalifikacie"), type}, {QStringLiteral("datum"), date_value(d)}});
    }
    void aircraft(qint64 number, const QString &registration, const QString &hours)
    {
        test::add_aircraft(db(), number, registration, false, false, hours);
    }
    void technical(qint64 aircraft, const QVariant &dateType, const QDate &d)
    {
        // Every technical date uses the same number type and the text N; only the date type
        // varies, and it selects the text the overview shows.
        db().insert(QStringLiteral("sposobilost"), {{QStringLiteral("id_lietadlo"), aircraft},
                                                    {QStringLiteral("id_typ_cisla"), 1},
                                                    {QStringLiteral("text_"), QStringLiteral("N")},
                                                    {QStringLiteral("id_typ_datumu"), dateType},
                                                    {QStringLiteral("datum"), date_value(d)}});
    }
    // hours 0 or NULL: by date.
    void inspection(qint64 aircraft, int type, const QVariant &hours, const QDate &d = QDate())
    {
        db().insert(QStringLiteral("prehliadky"), {{QStringLiteral("id_lietadlo"), aircraft},
                                                   {QStringLiteral("id_typ_prehliadky"), type},
                                                   {QStringLiteral("hodin"), hours},
                                                   {QStringLiteral("datum"), date_value(d)}});
    }
    DeadlinesOverview run(const QDateTime &now, int days = 30, int hoursAhead = 10)
    {
        // The settings passed are the database path, the moment, the days of the interval and the
        // hours looked ahead.
        return build_deadlines_overview(db(), {club.path(), now, days, hoursAhead});
    }
    // terminy as the window lists it.
    QList<DeadlineItem> stored() const
    {
        // Reads terminy through the list query the window uses, so rows come in the window's
        // order; a NULL fifth column means no years.
        ListQuery q = deadlines_list();
        q.attach(db());
        QSqlQuery r = q.run(db());
        QList<DeadlineItem> out;
        while (r.next())
            out.append({date_of(r.value(0)), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                        r.value(4).isNull() ? std::optional<int>() : int(r.value(4).toLongLong())});
        return out;
    }
};

}  // namespace

class TestDeadlines : public QObject {
    Q_OBJECT
private slots:
    // The interval runs from the moment of the run: an item dated today is
    // already out, one dated on the last day is in (kept as the club knows it).
    void intervalStartsAtTheCurrentTime()
    {
        Club c;
        // With the run at 10 June 14:00 and 30 days, the interval runs to 10 July. Member 1's
        // birthday on 10 June and member 3's on 11 July are out, and member 4 has no date. Only
        // member 2, turning 50 on 11 June, is listed.
        c.member(1, QStringLiteral("Dnes"), QDate(1980, 6, 10));
        c.member(2, QStringLiteral("Zajtra"), QDate(1976, 6, 11), QStringLiteral("J7"));
        c.member(3, QStringLiteral("Neskoro"), QDate(1990, 7, 11));
        c.member(4, QStringLiteral("Bez dátumu"), QDate());
        // Of these qualifications only the ones on 11 June and 10 July fall inside; the 2025 one
        // and those on 10 June and 11 July do not.
        c.qualification(2, 1, QDate(2026, 6, 10));
        c.qualification(2, 2, QDate(2026, 6, 11));
        c.qualification(2, 1, QDate(2026, 7, 10));
        c.qualification(2, 2, QDate(2026, 7, 11));
        c.qualification(2, 2, QDate(2025, 6, 20));
        c.aircraft(1, QStringLiteral("OM-ABC"), QStringLiteral("10:00"));
        // The technical dates on 11 June and 10 July are in, and so is the date inspection on 10
        // July; the ones on 10 June and 11 July are out.
        c.technical(1, 1, QDate(2026, 6, 10));
        c.technical(1, 2, QDate(2026, 6, 11));
        c.technical(1, 3, QDate(2026, 7, 10));
        c.technical(1, 1, QDate(2026, 7, 11));
        c.inspection(1, 1, 0, QDate(2026, 6, 10));
        c.inspection(1, 2, QVariant(), QDate(2026, 7, 10));
        c.inspection(1, 1, 0, QDate(2026, 7, 11));
        const DeadlinesOverview o = c.run(kJune10);
        QVERIFY(o.ok);
        const QString arc = QStringLiteral("OM-ABC");
        // Qualification items show the person with /J7 appended, the birthday shows the name
        // alone, and aircraft items show the registration; the comparison also fixes the order.
        const QList<DeadlineItem> expected{item(QDate(2026, 6, 11), QStringLiteral("SEPL"), QStringLiteral("Zajtra Ján/J7")),
                                           birthday(QDate(2026, 6, 11), QStringLiteral("Zajtra Ján"), "ÁNO", 50),
                                           item(QDate(2026, 6, 11), QStringLiteral("platnosť RDS"), arc),
                                           item(QDate(2026, 7, 10), QStringLiteral("PPL(a)"), QStringLiteral("Zajtra Ján/J7")),
                                           item(QDate(2026, 7, 10), QStringLiteral("OLS do"), arc),
                                           item(QDate(2026, 7, 10), QStringLiteral("100 hodinová"), arc)};
        QCOMPARE(o.items, expected);
        // The same list must be what terminy now holds.
        QCOMPARE(c.stored(), expected);
        QCOMPARE(deadlines_caption(o.interval), QStringLiteral("Prehľad termínov (interval kontroly od 10.6.2026 do 10.7.2026)"));
        QVERIFY(c.script.messages.isEmpty() && c.script.errors.isEmpty());
    }

    void birthdaysOfTheCurrentYearOnly_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDate>("born");
        QTest::addColumn<QDate>("listed");  // null: not listed
        QTest::addColumn<QString>("jubileum");
        QTest::addColumn<int>("years");
        QTest::newRow("29 February in a common year")
            << QDateTime(QDate(2026, 2, 20), QTime(9, 0)) << QDate(2000, 2, 29) << QDate(2026, 2, 28) << "NIE" << 26;
        QTest::newRow("29 February in a leap year")
            << QDateTime(QDate(2028, 2, 20), QTime(9, 0)) << QDate(2000, 2, 29) << QDate(2028, 2, 29) << "NIE" << 28;
        QTest::newRow("born this year") << kJune10 << QDate(2026, 6, 20) << QDate(2026, 6, 20) << "ÁNO" << 0;
        // Only this year's birthday counts: seen from 20 December, 5 January of this year is
        // already past, so nothing is listed.
        QTest::newRow("January seen in December") << QDateTime(QDate(2026, 12, 20), QTime(9, 0)) << QDate(1970, 1, 5) << QDate() << "" << 0;
        QTest::newRow("inactive members count too") << kJune10 << QDate(1987, 6, 30) << QDate(2026, 6, 30) << "NIE" << 39;
    }
    void birthdaysOfTheCurrentYearOnly()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDate, born);
        QFETCH(QDate, listed);
        QFETCH(QString, jubileum);
        QFETCH(int, years);
        Club c;
        c.member(1, QStringLiteral("Novák"), born);
        // Every member is made inactive, yet the data still expect a listed birthday, so activity
        // does not filter birthdays.
        c.db().exec(QStringLiteral("UPDATE osoba SET aktivny_zaznam = ?"), {false});
        // collect_deadlines is called directly, so nothing is stored and no message is involved.
        const QList<DeadlineItem> due = collect_deadlines(c.db(), now, 30, 10);
        if (!listed.isValid()) {
            QVERIFY(due.isEmpty());
            return;
        }
        QCOMPARE(due, (QList<DeadlineItem>{{listed, QStringLiteral("narodeniny"), QStringLiteral("Novák Ján"), jubileum, years}}));
    }

    void dueRuleByEngineHours_data()
    {
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("ahead");
        QTest::addColumn<bool>("due");
        const struct {
            int hours, ahead;
            bool due;
        } cases[] = {{39, 10, false}, {40, 10, true},  {49, 10, true}, {50, 10, true}, {51, 10, false}, {89, 10, false},
                     {90, 10, true},  {100, 10, true}, {0, 0, true},   {49, 0, false}, {50, 0, true},   {101, 0, false}};
        for (const auto &k : cases) QTest::addRow("H %d, M %d", k.hours, k.ahead) << k.hours << k.ahead << k.due;
    }
    void dueRuleByEngineHours()
    {
        QFETCH(int, hours);
        QFETCH(int, ahead);
        QFETCH(bool, due);
        QCOMPARE(inspection_due_by_hours(hours, 50, ahead), due);
    }

    void wholeEngineHours()
    {
        // Only the part before the colon counts, and a bare number is accepted; an empty string, a
        // leading colon or text without leading digits gives no value.
        QCOMPARE(whole_engine_hours(QStringLiteral("123:45")), std::optional<qint64>(123));
        QCOMPARE(whole_engine_hours(QStringLiteral("0:00")), std::optional<qint64>(0));
        QCOMPARE(whole_engine_hours(QStringLiteral("40")), std::optional<qint64>(40));
        for (const char *bad : {"abc", ":30", "", "x:10"}) QVERIFY2(!whole_engine_hours(QString::fromLatin1(bad)), bad);
    }

    // Inspections by hours carry the day of the run; an aircraft whose
    // engine hours hold no number keeps only its date inspections.
    void inspectionsPerAircraft()
    {
        Club c;
        // OM-NEW at 0 hours has both the 50 and 100 hour inspections due, and OM-40 at 40 whole
        // hours only the 50 hour one. OM-51 has neither. OM-BAD, whose hours parse to nothing,
        // keeps only its inspection by date on 20 June, and the row for aircraft 9 is ignored.
        c.aircraft(1, QStringLiteral("OM-NEW"), QStringLiteral("0:00"));
        c.aircraft(2, QStringLiteral("OM-40"), QStringLiteral("40:59"));
        c.aircraft(3, QStringLiteral("OM-BAD"), QStringLiteral("abc"));
        c.aircraft(4, QStringLiteral("OM-51"), QStringLiteral("51"));
        for (qint64 a = 1; a <= 4; ++a) {
            c.inspection(a, 1, 50);
            c.inspection(a, 2, 100);
        }
        c.inspection(3, 2, 0, QDate(2026, 6, 20));
        c.inspection(9, 1, 50);  // of no aircraft
        const DeadlinesOverview o = c.run(kJune10);
        QVERIFY(o.ok);
        const QDate today(2026, 6, 10);
        QCOMPARE(o.items, (QList<DeadlineItem>{item(today, QStringLiteral("50 hodinová"), QStringLiteral("OM-NEW")),
                                               item(today, QStringLiteral("100 hodinová"), QStringLiteral("OM-NEW")),
                                               item(today, QStringLiteral("50 hodinová"), QStringLiteral("OM-40")),
                                               item(QDate(2026, 6, 20), QStringLiteral("100 hodinová"), QStringLiteral("OM-BAD"))}));
        QVERIFY(c.script.errors.isEmpty());
    }

    // terminy always holds one complete result.
    void failureHalfWayLeavesTheLastResult()
    {
        Club c;
        c.aircraft(1, QStringLiteral("OM-ABC"), QStringLiteral("0:00"));
        c.inspection(1, 1, 50);
        // A first good run stores one item, the inspection of OM-ABC.
        QVERIFY(c.run(kJune10).ok);
        const QList<DeadlineItem> before = c.stored();
        QCOMPARE(before.size(), 1);

        c.member(1, QStringLiteral("Novák"), QDate(1980, 6, 15));
        c.member(2, QStringLiteral("Horák"), QDate(1981, 6, 16));
        // The trigger fails the insert of Novák's birthday row, part way through writing the new
        // result.
        test::inject_failure(c.db(), QStringLiteral("BEFORE INSERT ON terminy"), QStringLiteral("NEW.kto_co_ = 'Novák Ján'"));
        const DeadlinesOverview failed = c.run(kJune10);
        // The failed run returns no items, terminy still holds the earlier single item, and
        // exactly one error is reported, under fHlavnyProgram, with no message.
        QVERIFY(!failed.ok && failed.items.isEmpty());
        QCOMPARE(c.stored(), before);
        QCOMPARE(c.script.errors.size(), 1);
        QCOMPARE(c.script.errors[0].window, QStringLiteral("fHlavnyProgram"));
        QCOMPARE(c.script.errors[0].label, QStringLiteral("build_deadlines_overview"));
        QVERIFY(c.script.messages.isEmpty());

        test::remove_injected_failure(c.db(), QStringLiteral("terminy"));
        // With the trigger gone the run stores three items: the inspection and the birthdays on 15
        // and 16 June.
        QCOMPARE(c.run(kJune10).items.size(), 3);
        QCOMPARE(c.stored().size(), 3);
    }

    void nothingDueIsTold()
    {
        Club c;
        c.aircraft(1, QStringLiteral("OM-ABC"), QStringLiteral("0:00"));
        c.inspection(1, 1, 50);
        QVERIFY(c.run(kJune10).ok);
        c.db().exec(QStringLiteral("DELETE FROM prehliadky"));
        // An empty result still replaces terminy, leaving it empty, and the user is told the
        // 30-day interval and its dates.
        const DeadlinesOverview o = c.run(kJune10);
        QVERIFY(o.ok && o.items.isEmpty());
        QVERIFY(c.stored().isEmpty());
        QCOMPARE(
            c.script.texts(),
            QStringList{QStringLiteral("Nenašli sa žiadne termíny v sledovanom intervale 30 dní.\rInterval od 10.6.2026 do 10.7.2026.")});
        QVERIFY(c.script.errors.isEmpty());
    }

    void windowTexts()
    {
        QCOMPARE(deadlines_window_label(true),
                 QStringLiteral("Pre deaktivovanie  automatickej kontroly po štarte použite menu Nastavenia."));
        QCOMPARE(deadlines_window_label(false),
                 QStringLiteral("Pre aktivovanie  automatickej kontroly po štarte použite menu Nastavenia."));
        test::TempClubDb club;
        ListQuery q = deadlines_list();
        q.attach(club.db());
        // The list query carries six fields, the last being id_terminy.
        QCOMPARE(q.fields.size(), 6);
        QCOMPARE(q.fields.last().toLower(), QStringLiteral("id_terminy"));
    }

    // A "0" or empty cell is written as an empty cell, so no value moves
    // under another column's heading.
    void reportKeepsEveryCellInItsColumn()
    {
        test::TempProgramDir dir;
        test::Script script;
        // The row holds an empty cell, a "0", an ampersand and a title with angle brackets, and 45
        // is the day count printed below the table.
        const QString path = print_deadlines_report(
            QStringLiteral("Prehľad <termínov>"),
            {QStringLiteral("dátum"), QStringLiteral("čo"), QStringLiteral("kto"), QStringLiteral("jubileum"), QStringLiteral("rokov")},
            {{QStringLiteral("11.6.2026"), QString(), QStringLiteral("Novák & syn"), QStringLiteral("ÁNO"), QStringLiteral("0")}}, 45,
            false);
        QCOMPARE(path, dir.file(QStringLiteral("exports/html/sprava.html")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray body = f.readAll();
        const QString row = QStringLiteral(
            "<tr>\r\n<td>11.6.2026</td>\r\n<td></td>\r\n<td>Novák &amp; syn</td>\r\n<td>ÁNO</td>\r\n<td></td>\r\n</tr>\r\n"
            "</table>\r\n<strong>Počet dní kontroly 45.</strong>\r\n");
        // The file is written in windows-1250, so the expected text is encoded the same way; both
        // the 0 and the empty cell come out as empty td elements, and markup characters are
        // escaped.
        QVERIFY(body.contains(to_windows1250(row)));
        QVERIFY(body.contains(to_windows1250(QStringLiteral("<h1 class=\"h1nav\">Prehľad &lt;termínov&gt;</h1>"))));
        // The only message names the created file after a \r.
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Súbor vytvorený\r") + path});
    }
};

VELMORA_TEST_MAIN(TestDeadlines)
#include "test_deadlines.moc"
