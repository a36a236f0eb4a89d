// Prices, minutes and payer shares of the logbook dialogs.
#include "flights/price_calc.h"
#include "support/test_support.h"

using namespace velmora;

namespace {
Money m(const char *t) { return Money::parse(QString::fromLatin1(t)); }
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

    // Each share is rounded on its own; nothing reconciles the cent.
    void sharesRoundEachSlot()
    {
        PayerShares s;
        s.percent = {QStringLiteral("33"), QStringLiteral("33"), QStringLiteral("34"), QString()};
        recompute_share_amounts(s, QStringLiteral("10,00"));
        QCOMPARE(s.amount[0], QStringLiteral("3,30"));
        QCOMPARE(s.amount[1], QStringLiteral("3,30"));
        QCOMPARE(s.amount[2], QStringLiteral("3,40"));
        QVERIFY(s.amount[3].isEmpty());
        s.percent = {QStringLiteral("50"), QStringLiteral("50"), QString(), QString()};
        recompute_share_amounts(s, QStringLiteral("10,01"));
        QCOMPARE(s.amount[0], QStringLiteral("5,01"));  // 5.005, half away from zero
    }
};

VELMORA_TEST_MAIN(TestPriceCalc)
#include "test_price_calc.moc"
