// Prices, minutes and payer shares of the logbook dialogs.
#include <functional>

#include "core/base/value_texts.h"
#include "flights/price_calc.h"
#include "support/test_support.h"

using namespace velmora;

namespace {
Money m(const char *t) { return Money::parse(QString::fromLatin1(t)); }

const QString kMinutes = QStringLiteral("60");
const QString kSuffix = QStringLiteral(" %");

// Percentages and amounts as one text: "60|40|| 12,00|8,00||".
QString shown(const PayerShares &s)
{
    return QStringList(s.percent.begin(), s.percent.end()).join(u'|') + u' ' + QStringList(s.amount.begin(), s.amount.end()).join(u'|');
}

// A split entered as a user enters it: each percentage typed where the
// step before did not already put it, each field left in turn, slot 4 too.
void enter_split(PayerShares &s, const QString &price, const QStringList &percents)
{
    for (int i = 0; i < 4; ++i) {
        if (i < percents.size()) s.percent[i] = percents[i];
        QCOMPARE(leave_share_percent(s, i, price, kMinutes, kSuffix), QString());
    }
}

// The amounts add up to the price; each slot with a percentage has one, its
// own rounded share but for the last, which takes up to the two cents the
// others' rounding left; no other slot has one.
void verify_adds_up(const PayerShares &s, const QString &price)
{
    int last = -1;
    for (int i = 0; i < 4; ++i)
        if (s.percent[i].toInt() > 0) last = i;
    Money total;
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(s.amount[i].isEmpty(), s.percent[i].isEmpty());
        const Money amount = Money::parse(s.amount[i]);
        const Money own = Money::parse(compute_percent_share_text(s.percent[i], price));
        QVERIFY2(!amount.isNegative(), qPrintable(s.amount[i]));
        // Only a last share that would fall below zero takes a cent back.
        if (i != last && !s.percent[i].isEmpty() && !Money::parse(s.amount[last]).isZero())
            QCOMPARE(s.amount[i], compute_percent_share_text(s.percent[i], price));
        QVERIFY2(amount - own <= m("0.02") && own - amount <= m("0.02"), qPrintable(s.amount[i] + u'/' + own.toDisplay(2)));
        total += amount;
    }
    QCOMPARE(total.toDisplay(2), Money::parse(price).toDisplay(2));
}
}  // namespace

class TestPriceCalc : public QObject {
    Q_OBJECT
private slots:
    void hourlyPriceOfItem_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("hourly");  // "" = none
        QTest::newRow("plain") << "aeroklubová (30.00)"
                               << "30.00";
        QTest::newRow("comma") << "komerčná (12,5)"
                               << "12.50";
        QTest::newRow("label with parenthesis") << "klub (junior) (40.00)"
                                                << "40.00";
        QTest::newRow("no price") << "aeroklubová"
                                  << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("not a number") << "x (abc)"
                                      << "";
    }
    void hourlyPriceOfItem()
    {
        QFETCH(QString, item);
        QFETCH(QString, hourly);
        const auto h = hourly_price_of_item(item);
        QCOMPARE(h.has_value(), !hourly.isEmpty());
        if (h) QCOMPARE(h->toText(), hourly);
    }

    void gliderPrice_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("hourly");
        QTest::addColumn<bool>("crossCountry");
        QTest::addColumn<bool>("discount");
        QTest::addColumn<bool>("winch");
        QTest::addColumn<QString>("winchPrice");
        QTest::addColumn<int>("starts");
        QTest::addColumn<QString>("price");
        // 350 min against a cap of 5 h.
        QTest::newRow("cross-country capped") << 350 << "30" << true << true << false << "0" << 1 << "150.00";
        QTest::newRow("no cross-country") << 350 << "30" << false << true << false << "0" << 1 << "175.00";
        QTest::newRow("discount off") << 350 << "30" << true << false << false << "0" << 1 << "175.00";
        QTest::newRow("at the cap") << 300 << "30" << true << true << false << "0" << 1 << "150.00";
        QTest::newRow("under the cap") << 120 << "30" << true << true << false << "0" << 1 << "60.00";
        // 12.40 of flight time plus 3 winch starts at 8.
        QTest::newRow("winch") << 31 << "24" << false << false << true << "8" << 3 << "36.40";
        QTest::newRow("winch price with cents") << 31 << "24" << false << false << true << "8,50" << 2 << "29.40";
        QTest::newRow("winch price unused without winch") << 31 << "24" << false << false << false << "8" << 3 << "12.40";
        QTest::newRow("59 min at 100") << 59 << "100.00" << false << false << false << "0" << 1 << "98.33";
        QTest::newRow("half cent rounds away from zero") << 1 << "0.30" << false << false << false << "0" << 1 << "0.01";
    }
    void gliderPrice()
    {
        QFETCH(int, minutes);
        QFETCH(QString, hourly);
        QFETCH(bool, crossCountry);
        QFETCH(bool, discount);
        QFETCH(bool, winch);
        QFETCH(QString, winchPrice);
        QFETCH(int, starts);
        QFETCH(QString, price);
        GliderPriceInput in;
        in.minutes = minutes;
        in.hourly = Money::parse(hourly);
        in.crossCountry = crossCountry;
        in.crossCountryDiscount = discount;
        in.capHours = 5;
        in.winch = winch;
        in.winchPrice = Money::parse(winchPrice);
        in.starts = starts;
        QCOMPARE(glider_leg_price(in).toText(), price);
    }

    void towAndMotorPriceHaveNoCap() { QCOMPARE(time_price(350, m("30")).toText(), QStringLiteral("175.00")); }

    void minutes_data()
    {
        QTest::addColumn<QString>("takeoff");
        QTest::addColumn<QString>("landing");
        QTest::addColumn<int>("minutes");  // -1 refused
        QTest::newRow("9:05 to 10:20") << "9:05"
                                       << "10:20" << 75;
        QTest::newRow("masked blanks") << " 9:05"
                                       << "10:20" << 75;
        QTest::newRow("equal times") << "10:00"
                                     << "10:00" << -1;
        QTest::newRow("landing before take-off") << "11:00"
                                                 << "10:59" << -1;
        QTest::newRow("not a time") << "25:00"
                                    << "26:00" << -1;
        QTest::newRow("minutes out of range") << "10:60"
                                              << "11:00" << -1;
        QTest::newRow("empty mask") << "  :  "
                                    << "10:00" << -1;
    }
    void minutes()
    {
        QFETCH(QString, takeoff);
        QFETCH(QString, landing);
        QFETCH(int, minutes);
        const auto r = flight_minutes(takeoff, landing);
        QCOMPARE(r.value_or(-1), minutes);
    }

    // A time is typed as in a field whose colon stands fixed before the last
    // two digits: digits alone read as h:mm or hh:mm; a typed colon works as
    // ever. What is still no time of day is refused ("").
    void clockTimes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("time");
        const auto row = [](const char *typed, const char *time) {
            QTest::newRow(typed) << QString::fromLatin1(typed) << QString::fromLatin1(time);
        };
        row("1000", "10:00");
        row("930", "9:30");
        row("0930", "9:30");
        row("0000", "0:00");
        row("2359", "23:59");
        row("10:00", "10:00");
        row("09:30", "9:30");
        row(" 9:05", "9:05");
        row("2400", "");
        row("960", "");
        row("10", "");
        row("10000", "");
        row("1:000", "");
        row("10:5a", "");
        row("", "");
    }
    void clockTimes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, time);
        QCOMPARE(clock_time_text(typed).value_or(QString()), time);
        QCOMPARE(clock_time_minutes(typed).has_value(), !time.isEmpty());
    }

    void blankTimes()
    {
        QVERIFY(is_blank_time(QStringLiteral("  :  ")));
        QVERIFY(is_blank_time(QStringLiteral(":")));
        QVERIFY(is_blank_time(QString()));
        QVERIFY(!is_blank_time(QStringLiteral(" 9:05")));
    }

    // The share steps of one leg, each starting from the state the previous
    // row left, as a user tabs through the % fields.
    void shareSteps()
    {
        PayerShares s;
        const QString price = QStringLiteral("10,00"), minutes = QStringLiteral("30");
        s.percent[0] = QStringLiteral("60");
        QCOMPARE(leave_share_percent(s, 0, price, minutes, QStringLiteral(" %.")), QString());
        // The remainder arrives with its amount at once.
        QCOMPARE(s.percent[1], QStringLiteral("40"));
        QCOMPARE(s.amount[0], QStringLiteral("6,00"));
        QCOMPARE(s.amount[1], QStringLiteral("4,00"));

        s.percent[1] = QStringLiteral("50");
        QCOMPARE(leave_share_percent(s, 1, price, minutes, QStringLiteral(" %.")),
                 QStringLiteral("Omylom ste zadali nesprávny údaj. \rMôžete zadať maximálne 40 %."));
        QCOMPARE(s.amount[0], QStringLiteral("6,00"));
        QVERIFY(s.amount[1].isEmpty());

        s.percent[1] = QStringLiteral("40");
        s.percent[2] = QStringLiteral("7");
        QCOMPARE(leave_share_percent(s, 1, price, minutes, QStringLiteral(" %.")), QString());
        QVERIFY(s.percent[2].isEmpty() && s.percent[3].isEmpty());
        QCOMPARE(s.amount[1], QStringLiteral("4,00"));

        s.percent[1] = QStringLiteral("30");
        leave_share_percent(s, 1, price, minutes, QStringLiteral(" %"));
        QCOMPARE(s.percent[2], QStringLiteral("10"));
        QCOMPARE(s.amount[2], QStringLiteral("1,00"));

        s.percent[2] = QStringLiteral("11");
        QCOMPARE(leave_share_percent(s, 2, price, minutes, QStringLiteral(" %")),
                 QStringLiteral("Omylom ste zadali nesprávny údaj. \rMôžete zadať maximálne 10 %"));
        s.percent[2] = QStringLiteral("4");
        leave_share_percent(s, 2, price, minutes, QStringLiteral(" %"));
        QCOMPARE(s.percent[3], QStringLiteral("6"));
        QCOMPARE(s.amount[2], QStringLiteral("0,40"));
        QCOMPARE(s.amount[3], QStringLiteral("0,60"));

        s.percent[0] = QStringLiteral("100");
        leave_share_percent(s, 0, price, minutes, QStringLiteral(" %"));
        for (int i = 1; i < 4; ++i) QVERIFY(s.percent[i].isEmpty() && s.amount[i].isEmpty());
        QCOMPARE(s.amount[0], QStringLiteral("10,00"));

        s.percent[0] = QStringLiteral("101");
        QCOMPARE(leave_share_percent(s, 0, price, minutes, QStringLiteral(" %")),
                 QStringLiteral("Omylom ste zadali nesprávny údaj. \rSkúste zadať údaj znovu."));
        for (const QString &a : s.amount) QVERIFY(a.isEmpty());
    }

    void sharesNeedPriceAndMinutes()
    {
        PayerShares s;
        s.percent[0] = QStringLiteral("100");
        leave_share_percent(s, 0, QString(), QStringLiteral("30"), QStringLiteral(" %"));
        QVERIFY(s.amount[0].isEmpty());
        leave_share_percent(s, 0, QStringLiteral("10,00"), QString(), QStringLiteral(" %"));
        QVERIFY(s.amount[0].isEmpty());
    }

    // Prices × splits, each split entered as a user enters it and then
    // passed again: the shares add up to the price, each within a cent of
    // its own rounded share; passing changes nothing; at a new price they
    // add up to that one.
    void sharesAddUpToThePrice_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("split");
        QTest::addColumn<QString>("newPrice");
        const char *prices[] = {"0,01", "0,02", "0,05", "0,10", "1,50", "10,00", "10,01", "33,33", "116,67", "1234,57"};
        const char *splits[] = {"100",      "50/50",       "60/40",      "99/1",     "33/33/34",    "34/33/33",
                                "50/25/25", "25/25/25/25", "33/33/33/1", "1/1/1/97", "10/20/30/40", "40/30/20/10"};
        for (const char *price : prices)
            for (const char *split : splits)
                QTest::addRow("%s at %s", split, price) << QString::fromLatin1(price) << QString::fromLatin1(split)
                                                        << amount_text(Money::parse(QString::fromLatin1(price)) + m("0.07"));
    }
    void sharesAddUpToThePrice()
    {
        QFETCH(QString, price);
        QFETCH(QString, split);
        QFETCH(QString, newPrice);
        const QStringList percents = split.split(u'/');
        PayerShares s;
        enter_split(s, price, percents);
        for (int i = 0; i < 4; ++i) QCOMPARE(s.percent[i], percents.value(i));
        verify_adds_up(s, price);

        const PayerShares entered = s;
        for (int i = 0; i < 4; ++i) QCOMPARE(leave_share_percent(s, i, price, kMinutes, kSuffix), QString());
        QCOMPARE(shown(s), shown(entered));

        recompute_share_amounts(s, newPrice);
        for (int i = 0; i < 4; ++i) QCOMPARE(s.percent[i], percents.value(i));
        verify_adds_up(s, newPrice);
        const PayerShares repriced = s;
        for (int i = 0; i < 4; ++i) leave_share_percent(s, i, newPrice, kMinutes, kSuffix);
        QCOMPARE(shown(s), shown(repriced));
    }

    // The cases the club met: each share rounded on its own charged a cent
    // more or less than the flight cost.
    void sharesOfTheQuotedFlights_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("split");
        QTest::addColumn<QString>("amounts");
        QTest::newRow("70 min at 100/h, 50/50") << amount_text(time_price(70, m("100"))) << "50/50"
                                                << "58,34|58,33||";
        QTest::newRow("10,01 at 25×4") << "10,01"
                                       << "25/25/25/25"
                                       << "2,50|2,50|2,50|2,51";
        QTest::newRow("0,10 at 25×4") << "0,10"
                                      << "25/25/25/25"
                                      << "0,03|0,03|0,03|0,01";
        // Every share rounded up leaves less than nothing for the last one:
        // it pays nothing and the cent comes off the share before it.
        QTest::newRow("0,05 at 33/33/33/1") << "0,05"
                                            << "33/33/33/1"
                                            << "0,02|0,02|0,01|0,00";
    }
    void sharesOfTheQuotedFlights()
    {
        QFETCH(QString, price);
        QFETCH(QString, split);
        QFETCH(QString, amounts);
        QCOMPARE(time_price(70, m("100")), m("116.67"));
        PayerShares s;
        enter_split(s, price, split.split(u'/'));
        QCOMPARE(QStringList(s.amount.begin(), s.amount.end()).join(u'|'), amounts);
    }

    // A step runs when its percentage changed since it last ran, not on
    // every leaving: 50/25/25 passed again stayed 50/50 with payer 3 named
    // and nothing to pay, and the sum still matched the price.
    void onlyAChangedPercentageRunsItsStep()
    {
        const QString price = QStringLiteral("12,00");
        PayerShares s;
        enter_split(s, price, {QStringLiteral("50"), QStringLiteral("25"), QStringLiteral("25")});
        QCOMPARE(shown(s), QStringLiteral("50|25|25| 6,00|3,00|3,00|"));
        leave_share_percent(s, 0, price, kMinutes, kSuffix);
        leave_share_percent(s, 1, price, kMinutes, kSuffix);
        QCOMPARE(shown(s), QStringLiteral("50|25|25| 6,00|3,00|3,00|"));

        // A changed percentage runs its step as before.
        s.percent[1] = QStringLiteral("30");
        leave_share_percent(s, 1, price, kMinutes, kSuffix);
        QCOMPARE(shown(s), QStringLiteral("50|30|20| 6,00|3,60|2,40|"));

        // A refused percentage typed back as it was runs the step again,
        // so its amount comes back.
        s.percent[1] = QStringLiteral("60");
        QVERIFY(!leave_share_percent(s, 1, price, kMinutes, kSuffix).isEmpty());
        QCOMPARE(shown(s), QStringLiteral("50|60|20| 6,00|||"));
        s.percent[1] = QStringLiteral("30");
        leave_share_percent(s, 1, price, kMinutes, kSuffix);
        QCOMPARE(shown(s), QStringLiteral("50|30|20| 6,00|3,60|2,40|"));

        // A split typed before its price was known keeps its shares when
        // the price comes and it is passed again.
        PayerShares early;
        early.percent = {QStringLiteral("50"), QStringLiteral("25"), QStringLiteral("25"), QString()};
        for (int i = 0; i < 4; ++i) leave_share_percent(early, i, QString(), kMinutes, kSuffix);
        recompute_share_amounts(early, price);
        for (int i = 0; i < 4; ++i) leave_share_percent(early, i, price, kMinutes, kSuffix);
        QCOMPARE(shown(early), QStringLiteral("50|25|25| 6,00|3,00|3,00|"));

        // A percentage emptied keeps nothing of its step: typed again after
        // the price changed, it runs and charges its share.
        PayerShares emptied;
        enter_split(emptied, QStringLiteral("100,00"), {QStringLiteral("50")});
        emptied.percent[1].clear();
        leave_share_percent(emptied, 1, QStringLiteral("100,00"), kMinutes, kSuffix);
        recompute_share_amounts(emptied, QStringLiteral("120,00"));
        QCOMPARE(shown(emptied), QStringLiteral("50||| 60,00|||"));
        emptied.percent[1] = QStringLiteral("50");
        leave_share_percent(emptied, 1, QStringLiteral("120,00"), kMinutes, kSuffix);
        QCOMPARE(shown(emptied), QStringLiteral("50|50|| 60,00|60,00||"));
    }

    // Percentages left before the leg had a price: their steps run when the
    // price comes, in slot order, so the split is completed and adds up;
    // one the steps refuse is told, with nothing charged from it on.
    void stepsLeftWithoutAPriceRunWhenItComes_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("refusedSlot");
        const QString none;
        QTest::newRow("payer 1 only") << QStringList{"60"} << QStringLiteral("60|40|| 72,00|48,00||") << none << -1;
        QTest::newRow("two of three") << QStringList{"60", "30"} << QStringLiteral("60|30|10| 72,00|36,00|12,00|") << none << -1;
        QTest::newRow("whole split") << QStringList{"50", "25", "25"} << QStringLiteral("50|25|25| 60,00|30,00|30,00|") << none << -1;
        QTest::newRow("payer 2 too much") << QStringList{"60", "50"} << QStringLiteral("60|50|| 72,00|||")
                                          << QStringLiteral("Omylom ste zadali nesprávny údaj. \rMôžete zadať maximálne 40 %") << 1;
        QTest::newRow("payer 1 too much") << QStringList{"120"} << QStringLiteral("120||| |||")
                                          << QStringLiteral("Omylom ste zadali nesprávny údaj. \rSkúste zadať údaj znovu.") << 0;
    }
    void stepsLeftWithoutAPriceRunWhenItComes()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, after);
        QFETCH(QString, refusal);
        QFETCH(int, refusedSlot);
        PayerShares s;
        for (int i = 0; i < typed.size(); ++i) {
            s.percent[i] = typed[i];
            QCOMPARE(leave_share_percent(s, i, QString(), QString(), kSuffix), QString());
        }
        int refused = -1;
        QCOMPARE(recompute_share_amounts(s, QStringLiteral("120,00"), kSuffix, &refused), refusal);
        QCOMPARE(refused, refusedSlot);
        QCOMPARE(shown(s), after);
        if (refusal.isEmpty()) verify_adds_up(s, QStringLiteral("120,00"));
    }

    // An amount typed over stays as typed, at a new price and through later
    // steps; the slot completing 100 % takes the price less the others, and
    // never less than nothing.
    void typedAmountsStay()
    {
        PayerShares s;
        enter_split(s, QStringLiteral("20,00"), {QStringLiteral("60"), QStringLiteral("40")});
        s.amount[0] = QStringLiteral("10,00");
        for (int i = 0; i < 4; ++i) leave_share_percent(s, i, QStringLiteral("20,00"), kMinutes, kSuffix);
        QCOMPARE(shown(s), QStringLiteral("60|40|| 10,00|8,00||"));
        recompute_share_amounts(s, QStringLiteral("30,00"));
        QCOMPARE(shown(s), QStringLiteral("60|40|| 10,00|20,00||"));

        // The completing slot typed over stays too; a sum that is then not the
        // price is told when the flight is confirmed.
        PayerShares last;
        enter_split(last, QStringLiteral("20,00"), {QStringLiteral("60"), QStringLiteral("40")});
        last.amount[1] = QStringLiteral("5,00");
        recompute_share_amounts(last, QStringLiteral("30,00"));
        QCOMPARE(shown(last), QStringLiteral("60|40|| 18,00|5,00||"));

        // A later step keeps the typed amount before it.
        PayerShares later;
        enter_split(later, QStringLiteral("20,00"), {QStringLiteral("50"), QStringLiteral("50")});
        later.amount[0] = QStringLiteral("12,00");
        later.percent[1] = QStringLiteral("30");
        leave_share_percent(later, 1, QStringLiteral("20,00"), kMinutes, kSuffix);
        QCOMPARE(shown(later), QStringLiteral("50|30|20| 12,00|6,00|2,00|"));
        // A typed amount above the price leaves the completing slot nothing.
        later.amount[0] = QStringLiteral("25,00");
        recompute_share_amounts(later, QStringLiteral("21,00"));
        QCOMPARE(shown(later), QStringLiteral("50|30|20| 25,00|6,30|0,00|"));
        // Payer 1's percentage changed: its step empties every amount and
        // shares the price anew.
        later.percent[0] = QStringLiteral("70");
        leave_share_percent(later, 0, QStringLiteral("20,00"), kMinutes, kSuffix);
        QCOMPARE(shown(later), QStringLiteral("70|30|| 14,00|6,00||"));
    }

    // Amounts typed over and their fields left: each shows as the program
    // writes amounts, and the slot completing 100 % takes the price less all
    // the others at once, so nothing passed afterwards (a new reckoning of
    // the same price, the percentages or the amounts again) changes what is
    // charged. What still does not add up to the price is told, naming the
    // leg; a leg nobody pays for is not.
    void typedAmountsLeft_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("split");
        QTest::addColumn<QString>("typed");  // "slot=amount" in the order typed, ";" between
        QTest::addColumn<QString>("amounts");
        QTest::addColumn<bool>("told");
        QTest::newRow("winch 28,00 at 50/50, payer 1 at 10") << "28,00"
                                                             << "50/50"
                                                             << "1=10"
                                                             << "10,00|18,00||" << false;
        QTest::newRow("motor 180,00 at 50/50, payer 1 at 10") << "180,00"
                                                              << "50/50"
                                                              << "1=10"
                                                              << "10,00|170,00||" << false;
        QTest::newRow("a middle payer") << "100,00"
                                        << "50/25/25"
                                        << "2=10"
                                        << "50,00|10,00|40,00|" << false;
        QTest::newRow("two payers typed") << "10,01"
                                          << "25/25/25/25"
                                          << "3=1;1=2"
                                          << "2,00|2,50|1,00|4,51" << false;
        QTest::newRow("typed with a point and three decimals") << "100,00"
                                                               << "50/50"
                                                               << "1=12.345"
                                                               << "12,35|87,65||" << false;
        QTest::newRow("typed as computed") << "100,00"
                                           << "50/50"
                                           << "2=50"
                                           << "50,00|50,00||" << false;
        QTest::newRow("payer 1 pays all") << "100,00"
                                          << "50/50"
                                          << "1=100"
                                          << "100,00|0,00||" << false;
        QTest::newRow("payer 1 at nothing") << "100,00"
                                            << "50/50"
                                            << "1=0"
                                            << "0,00|100,00||" << false;
        QTest::newRow("nobody pays") << "100,00"
                                     << "100"
                                     << "1=0"
                                     << "0,00|||" << false;
        QTest::newRow("the only payer typed over") << "28,00"
                                                   << "100"
                                                   << "1=70"
                                                   << "70,00|||" << true;
        QTest::newRow("the completing payer typed over") << "100,00"
                                                         << "50/50"
                                                         << "2=40"
                                                         << "50,00|40,00||" << true;
        QTest::newRow("less than nothing left") << "100,00"
                                                << "25/25/25/25"
                                                << "1=70"
                                                << "70,00|25,00|25,00|0,00" << true;
        QTest::newRow("two typed above the price") << "180,00"
                                                   << "33/33/34"
                                                   << "1=100;2=100"
                                                   << "100,00|100,00|0,00|" << true;
        QTest::newRow("a payer without a share") << "100,00"
                                                 << "60/40"
                                                 << "3=5"
                                                 << "60,00|35,00|5,00|" << false;
    }
    void typedAmountsLeft()
    {
        QFETCH(QString, price);
        QFETCH(QString, split);
        QFETCH(QString, typed);
        QFETCH(QString, amounts);
        QFETCH(bool, told);
        PayerShares s;
        enter_split(s, price, split.split(u'/'));
        for (const QString &t : typed.split(u';')) {
            const int slot = t.section(u'=', 0, 0).toInt() - 1;
            s.amount[slot] = t.section(u'=', 1);
            leave_share_amount(s, slot, price);
        }
        const auto joined = [](const PayerShares &p) { return QStringList(p.amount.begin(), p.amount.end()).join(u'|'); };
        QCOMPARE(joined(s), amounts);
        std::array<Money, 4> values;
        Money total;
        for (int i = 0; i < 4; ++i) total += (values[i] = Money::parse(s.amount[i]));
        QCOMPARE(payer_total_refusal(PaidLeg::Motor, Money::parse(price), values).isEmpty(), !told);
        if (!told && total.isPositive()) QCOMPARE(amount_text(total), price);

        // Whatever is passed afterwards, the amounts stay.
        const std::function<void(PayerShares &)> afterwards[] = {[&](PayerShares &p) { recompute_share_amounts(p, price); },
                                                                 [&](PayerShares &p) {
                                                                     for (int i = 0; i < 4; ++i)
                                                                         leave_share_percent(p, i, price, kMinutes, kSuffix);
                                                                 },
                                                                 [&](PayerShares &p) {
                                                                     for (int i = 0; i < 4; ++i) leave_share_amount(p, i, price);
                                                                 }};
        for (const auto &pass : afterwards) {
            PayerShares passed = s;
            pass(passed);
            QCOMPARE(joined(passed), amounts);
        }
    }

    // The refusal names the leg and says what its payers pay against its price.
    void payerTotalRefusalNamesTheLeg()
    {
        const std::array<Money, 4> amounts = {m("10"), m("14"), Money(), Money()};
        const QString advice = QStringLiteral("\rOpravte, prosím, sumy platiteľov tak, aby spolu dali cenu.");
        QCOMPARE(payer_total_refusal(PaidLeg::Glider, m("28"), amounts),
                 QStringLiteral("Sumy platiteľov vetroňa spolu (24,00) sa nerovnajú cene za vetroň (28,00).") + advice);
        QCOMPARE(payer_total_refusal(PaidLeg::Tow, m("28"), amounts),
                 QStringLiteral("Sumy platiteľov vlečného lietadla spolu (24,00) sa nerovnajú cene za vlečnú (28,00).") + advice);
        QCOMPARE(payer_total_refusal(PaidLeg::Motor, m("28"), amounts),
                 QStringLiteral("Sumy platiteľov spolu (24,00) sa nerovnajú cene letu (28,00).") + advice);
        // Each amount counts as recorded, to the cent.
        QCOMPARE(payer_total_refusal(PaidLeg::Motor, m("24.004"), {m("10.004"), m("14.004"), Money(), Money()}), QString());
        QCOMPARE(payer_total_refusal(PaidLeg::Motor, m("0"), {}), QString());
    }
};

VELMORA_TEST_MAIN(TestPriceCalc)
#include "test_price_calc.moc"
