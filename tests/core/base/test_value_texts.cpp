/*
 * Checks how user-typed text converts to and from values: dates, fixed-point decimals and Money,
 * hour:minute times, short string helpers, SHA-1 digests, windows-1250 encoding, surrogate repair
 * and scripted message boxes. Each slot pair named X_data and X uses QtTest's data-driven
 * mechanism. The _data slot declares columns and adds named rows, then QtTest runs X once per row,
 * and QFETCH reads that row's values. The other slots are single checks. A test::Script queues
 * answers for message boxes and records what they showed, so no dialog appears.
 */
#include <QCryptographicHash>
#include <limits>

#include "core/base/encoding.h"
#include "core/base/money.h"
#include "core/base/value_texts.h"
#include "support/test_support.h"

using namespace velmora;

class TestValueTexts : public QObject {
    Q_OBJECT
private slots:
    void parseDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QDate>("expected");
        const QString dmy = QStringLiteral("d.M.yyyy");
        // Blanks around the parts are tolerated. The next row shows that slashes split the parts
        // too, although the format names dots.
        QTest::newRow("blanks") << "1. 2. 2000" << dmy << QDate(2000, 2, 1);
        QTest::newRow("slashes") << "01/02/2000" << dmy << QDate(2000, 2, 1);
        // Malformed text gives fallback_date() rather than an exception. Only a well-formed but
        // impossible date throws, as impossibleDateThrows shows.
        QTest::newRow("empty month part") << "1..2.2000" << dmy << fallback_date();
        QTest::newRow("day 32") << "32.1.2000" << dmy << fallback_date();
        QTest::newRow("year 1799") << "1.1.1799" << dmy << fallback_date();
        QTest::newRow("two-digit year") << "1.2.24" << dmy << fallback_date();
        // Text after the third part is ignored, so "1.2.2000.77" still yields 1 February 2000,
        // whereas the five-digit year in the next row is rejected.
        QTest::newRow("fourth part ignored") << "1.2.2000.77" << dmy << QDate(2000, 2, 1);
        QTest::newRow("five-digit year") << "1.1.99999" << dmy << fallback_date();
        QTest::newRow("last four-digit year") << "31.12.9999" << dmy << QDate(9999, 12, 31);
        // The format decides the order of the parts: with M/d/yyyy the same "1.2.2000" reads as 2
        // January, and the dots still split it.
        QTest::newRow("month first") << "1.2.2000"
                                     << "M/d/yyyy" << QDate(2000, 1, 2);
        QTest::newRow("empty") << "" << dmy << fallback_date();
    }
    void parseDate()
    {
        QFETCH(QString, text);
        QFETCH(QString, format);
        QFETCH(QDate, expected);
        QCOMPARE(parse_date_text(text, format), expected);
    }
    // The one-argument call uses the default format. 31.2.2000 is well-formed but has no such day,
    // so it throws ConversionError instead of returning the fallback date.
    void impossibleDateThrows() { QVERIFY_THROWS_EXCEPTION(ConversionError, parse_date_text(QStringLiteral("31.2.2000"))); }

    void validDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // Empty text passes the validity check because it means no date, even though
        // parse_date_text turns it into the fallback date.
        QTest::newRow("empty means no date") << "" << true;
        QTest::newRow("ordinary") << "5.3.2026" << true;
        QTest::newRow("leap day") << "29.2.2024" << true;
        QTest::newRow("31 Feb") << "31.2.2000" << false;
        QTest::newRow("day 32") << "32.1.2000" << false;
        QTest::newRow("year 1799") << "1.1.1799" << false;
        QTest::newRow("empty part") << "1..2.2000" << false;
        QTest::newRow("two-digit year") << "1.2.24" << false;
        QTest::newRow("letters") << "abc" << false;
        // A year has four digits; what follows the year is a fourth part.
        QTest::newRow("five-digit year") << "1.1.99999" << false;
        QTest::newRow("year beyond int") << "1.1.99999999999" << false;
        QTest::newRow("year 9999") << "31.12.9999" << true;
        // Here the digits after the year form a fourth part, which is ignored, so the text is
        // valid.
        QTest::newRow("fourth part after the year") << "1.1.2024.99999" << true;
    }
    void validDate()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(is_valid_date_text(text), valid);
    }

    void decimals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("raw");
        // raw() counts ten-thousandths: "1 234,5" becomes 12345000 and "12.5" becomes 125000. A
        // space or a no-break space groups digits, and either a comma or a point marks decimals.
        QTest::newRow("grouped comma") << "1 234,5" << qint64(12345000);
        QTest::newRow("no-break space") << QString::fromUtf8("1\u00a0234.5") << qint64(12345000);
        QTest::newRow("point") << "12.5" << qint64(125000);
        QTest::newRow("garbage") << "abc" << qint64(0);
        // Anything short of a complete number yields zero, not a partial value: "12,5x" gives 0,
        // not 125000.
        QTest::newRow("trailing garbage") << "12,5x" << qint64(0);
        // Mixing a point and a comma is not read as a grouped number, so the whole text gives 0.
        QTest::newRow("two separators") << "1.234,5" << qint64(0);
        QTest::newRow("negative") << "-7,5" << qint64(-75000);
        // The fifth decimal rounds into the fourth: 0,00005 becomes raw 1, one ten-thousandth.
        QTest::newRow("fifth decimal rounds") << "0,00005" << qint64(1);
        QTest::newRow("leading separator") << ",5" << qint64(5000);
        QTest::newRow("empty") << "" << qint64(0);
    }
    void decimals()
    {
        QFETCH(QString, text);
        QFETCH(qint64, raw);
        QCOMPARE(parse_decimal_text(text).raw(), raw);
    }

    void moneyFormat_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // toText writes a point and toDisplay a comma, neither with grouping. Halves round away
        // from zero, so 0.125 and -0.125 at two places become 0.13 and -0.13.
        QTest::newRow("half up") << "0.125" << 2 << "0.13"
                                 << "0,13";
        QTest::newRow("half away negative") << "-0.125" << 2 << "-0.13"
                                            << "-0,13";
        QTest::newRow("no group separator") << "1234.5" << 2 << "1234.50"
                                            << "1234,50";
        QTest::newRow("balance") << "-7.5" << 3 << "-7.500"
                                 << "-7,500";
        // A negative amount that rounds to zero prints without a minus sign.
        QTest::newRow("tiny negative rounds to zero") << "-0.001" << 2 << "0.00"
                                                      << "0,00";
        QTest::newRow("zero") << "0" << 2 << "0.00"
                              << "0,00";
    }
    void moneyFormat()
    {
        QFETCH(QString, input);
        QFETCH(int, decimals);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        const Money m = Money::parse(input);
        QCOMPARE(m.toText(decimals), stored);
        QCOMPARE(m.toDisplay(decimals), shown);
    }
    void moneyArithmeticIsExact()
    {
        Money sum;
        // Adding 0.10 a thousand times lands exactly on 100.00, because Money holds scaled
        // integers rather than binary fractions.
        for (int i = 0; i < 1000; ++i) sum += Money::parse(QStringLiteral("0.10"));
        QCOMPARE(sum.toText(2), QStringLiteral("100.00"));
        // 120 per hour for 35 minutes
        QCOMPARE(Money::parse(QStringLiteral("120")).mulDiv(35, 60).toText(2), QStringLiteral("70.00"));
        // 100 times 1/3 shows as 33.3333 at four places.
        QCOMPARE(Money::parse(QStringLiteral("100")).mulDiv(1, 3).toText(4), QStringLiteral("33.3333"));
    }

    // Beyond the 64-bit range arithmetic throws instead of wrapping.
    void moneyArithmeticIsChecked()
    {
        const Money top = Money::fromRaw(std::numeric_limits<qint64>::max());
        const Money bottom = Money::fromRaw(std::numeric_limits<qint64>::min());
        const Money tick = Money::fromRaw(1);
        QVERIFY_THROWS_EXCEPTION(AmountOutOfRange, top + tick);
        QVERIFY_THROWS_EXCEPTION(AmountOutOfRange, bottom - tick);
        QVERIFY_THROWS_EXCEPTION(AmountOutOfRange, -bottom);
        Money sum = top;
        QVERIFY_THROWS_EXCEPTION(AmountOutOfRange, sum += tick);
        QCOMPARE(sum, top);  // a refused sum leaves the value as it was
        // max/1000 whole units exceed the 64-bit range once scaled to ten-thousandths.
        QVERIFY_THROWS_EXCEPTION(AmountOutOfRange, Money::fromUnits(std::numeric_limits<qint64>::max() / 1000));
        QVERIFY_THROWS_EXCEPTION(AmountOutOfRange, top.mulDiv(2, 1));
        QVERIFY_THROWS_EXCEPTION(AmountOutOfRange, top.times(Money::fromUnits(2)));
        // Rounding top to whole units would carry .5807 up to ...478, one unit past the range, so
        // rounded(0) throws. Yet toDisplay(0) below prints 922337203685478, because formatting
        // does not have to hold the rounded value as Money.
        QVERIFY_THROWS_EXCEPTION(AmountOutOfRange, top.rounded(0));
        // Subtracting first keeps each step inside the range, so the round trip returns top
        // exactly.
        QCOMPARE(top - tick + tick, top);
        // Every value Money holds formats, rounding next to the ends included.
        QCOMPARE(top.toText(4), QStringLiteral("922337203685477.5807"));
        // The smallest raw value ends in ...477.5808. At two places the dropped 08 rounds down,
        // giving -...477.58.
        QCOMPARE(bottom.toText(2), QStringLiteral("-922337203685477.58"));
        QCOMPARE(top.toDisplay(0), QStringLiteral("922337203685478"));
    }

    // What an entry may hold: up to 999 999 999,99 either way.
    void amountBound_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("parses");
        QTest::addColumn<bool>("beyond");
        // The parses column says whether tryParse reads a number at all; beyond says whether the
        // text lies past the entry bound. A value can parse and still be beyond, as the next rows
        // show.
        QTest::newRow("largest") << "999999999,99" << true << false;
        QTest::newRow("smallest") << "-999 999 999,99" << true << false;
        QTest::newRow("a cent more") << "999999999,991" << true << true;
        QTest::newRow("a billion") << "1000000000" << true << true;
        QTest::newRow("the deposit that overflowed") << "922337203685477" << true << true;
        // One ten-thousandth past the largest raw value no longer fits in 64 bits, so tryParse
        // gives no value, yet isBeyondBound still judges the text beyond.
        QTest::newRow("just past 64 bits") << "922337203685477,5808" << false << true;
        QTest::newRow("forty digits") << "-1234567890123456789012345678901234567890" << false << true;
        QTest::newRow("no number") << "12,5x" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }
    void amountBound()
    {
        QFETCH(QString, text);
        QFETCH(bool, parses);
        QFETCH(bool, beyond);
        const std::optional<Money> m = Money::tryParse(text);
        QCOMPARE(m.has_value(), parses);
        QCOMPARE(Money::isBeyondBound(text), beyond);
        // Wherever a Money was read, inBound on it must agree with isBeyondBound on the text.
        if (m) QCOMPARE(m->inBound(), !beyond);
        // No number read past the 64-bit range is taken as some other one.
        if (!parses) QCOMPARE(parse_decimal_text(text), Money());
    }

    void percentShare()
    {
        // The first argument is a percent and the second an amount. 50 percent of 25,00 is 12,50;
        // 33,33 percent of 10 is 3,333, shown as 3,33. Unreadable input gives 0,00.
        QCOMPARE(compute_percent_share_text(QStringLiteral("50"), QStringLiteral("25,00")), QStringLiteral("12,50"));
        QCOMPARE(compute_percent_share_text(QStringLiteral("33,33"), QStringLiteral("10")), QStringLiteral("3,33"));
        QCOMPARE(compute_percent_share_text(QStringLiteral("x"), QStringLiteral("10")), QStringLiteral("0,00"));
    }

    void times_data()
    {
        QTest::addColumn<bool>("add");
        QTest::addColumn<QString>("hhmm");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("expected");
        // The add column picks the direction of the shift. 10:50 plus 15 minutes carries into the
        // hour, giving 11:05.
        QTest::newRow("carry") << true << "10:50"
                               << "15"
                               << "11:05";
        // Text without a colon comes back unchanged rather than shifted.
        QTest::newRow("no colon") << true << "5"
                                  << "15"
                                  << "5";
        QTest::newRow("subtract") << false << "01:05"
                                  << "10"
                                  << "00:55";
        // Hours are not capped at two digits: 99:59 plus one minute is 100:00.
        QTest::newRow("hundred hours") << true << "99:59"
                                       << "1"
                                       << "100:00";
        // Below zero the sign stands once in front and the time reads back.
        QTest::newRow("below zero") << false << "00:00"
                                    << "5"
                                    << "-00:05";
        // 03:07 is 187 minutes, and adding -300 gives -113, written -01:53. The next row adds 120
        // to -113 and gets 7, written 00:07.
        QTest::newRow("hours below zero") << true << "03:07"
                                          << "-300"
                                          << "-01:53";
        QTest::newRow("from below zero") << true << "-01:53"
                                         << "120"
                                         << "00:07";
    }
    void times()
    {
        QFETCH(bool, add);
        QFETCH(QString, hhmm);
        QFETCH(QString, minutes);
        QFETCH(QString, expected);
        QCOMPARE(shift_hhmm_by_minutes(add, hhmm, minutes), expected);
    }
    void minuteTexts()
    {
        // Minutes over 59 carry into hours, and both fields are padded to two digits. Empty text
        // stays empty instead of becoming 00:00.
        QCOMPARE(minutes_to_hhmm(QStringLiteral("59")), QStringLiteral("00:59"));
        QCOMPARE(minutes_to_hhmm(QStringLiteral("125")), QStringLiteral("02:05"));
        QCOMPARE(minutes_to_hhmm(QStringLiteral("6000")), QStringLiteral("100:00"));
        QCOMPARE(minutes_to_hhmm(QString()), QString());
        QCOMPARE(hhmm_to_minutes(QStringLiteral("1:30")), 90);
        // A minus on the minutes, on the hours, or on both makes the whole time negative: -01:53
        // and -1:-53 both give -113.
        QCOMPARE(hhmm_to_minutes(QStringLiteral("00:-5")), -5);
        QCOMPARE(hhmm_to_minutes(QStringLiteral("-01:53")), -113);
        QCOMPARE(hhmm_to_minutes(QStringLiteral("-1:-53")), -113);
        // Hours whose minutes do not fit an int are no time, not a wrapped one.
        QVERIFY_THROWS_EXCEPTION(ConversionError, hhmm_to_minutes(QStringLiteral("99999999:00")));
        // 2147483648 is one past the largest 32-bit int, so the minute count itself is refused.
        QVERIFY_THROWS_EXCEPTION(ConversionError, shift_hhmm_by_minutes(true, QStringLiteral("10:00"), QStringLiteral("2147483648")));
        QVERIFY_THROWS_EXCEPTION(ConversionError, hhmm_to_minutes(QStringLiteral("a:10")));
        QVERIFY_THROWS_EXCEPTION(ConversionError, minutes_to_hhmm(QStringLiteral("x")));
    }
    void smallTexts()
    {
        // Empty text pads to a single 0, not 00. Text of two or more digits is left as it is.
        QCOMPARE(pad_two_digits(QString()), QStringLiteral("0"));
        QCOMPARE(pad_two_digits(QStringLiteral("5")), QStringLiteral("05"));
        QCOMPARE(pad_two_digits(QStringLiteral("123")), QStringLiteral("123"));
        const QString twenty = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
        // Shortening to 10 keeps the first 5 and the last 6 characters around " ... ". At the
        // text's own length of 20 nothing changes.
        QCOMPARE(shorten_with_ellipsis(twenty, 10), QStringLiteral("ABCDE ... OPQRST"));
        QCOMPARE(shorten_with_ellipsis(twenty, 20), twenty);
        // Only a slash at the very end is dropped; a slash inside the text stays.
        QCOMPARE(strip_trailing_slash(QStringLiteral("Novák Ján/")), QStringLiteral("Novák Ján"));
        QCOMPARE(strip_trailing_slash(QStringLiteral("Novák Ján/Ďuro")), QStringLiteral("Novák Ján/Ďuro"));
        QCOMPARE(strip_trailing_slash(QStringLiteral("Novák")), QStringLiteral("Novák"));
        QString r = QStringLiteral("untouched");
        // capitalize_first writes into its second argument. For empty input it leaves that
        // argument as it was; with "čaj" it upper-cases the accented first letter.
        capitalize_first(QString(), r);
        QCOMPARE(r, QStringLiteral("untouched"));
        capitalize_first(QStringLiteral("čaj"), r);
        QCOMPARE(r, QStringLiteral("Čaj"));
    }
    void sha1()
    {
        // The digest is upper-case hex, and the empty string is hashed as zero bytes rather than
        // refused.
        QCOMPARE(sha1_hex(QStringLiteral("abc")), QStringLiteral("A9993E364706816ABA3E25717850C26C9CD0D89D"));
        QCOMPARE(sha1_hex(QString()), QStringLiteral("DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"));
        // Diacritics are hashed over their windows-1250 bytes, as stored digests were made.
        QCOMPARE(to_windows1250(QStringLiteral("č")), QByteArray("\xE8"));
        // The expected digest is computed here from the single windows-1250 byte, so the
        // comparison shows that sha1_hex hashes that encoding, not UTF-8.
        QCOMPARE(sha1_hex(QStringLiteral("č")),
                 QString::fromLatin1(QCryptographicHash::hash(QByteArray("\xE8"), QCryptographicHash::Sha1).toHex().toUpper()));
    }
    void windows1250()
    {
        QCOMPARE(to_windows1250(QStringLiteral("Žltý kôň €")), QByteArray("\x8Elt\xFD k\xF4\xF2 \x80"));
        // A character that windows-1250 lacks becomes a single ?, although the emoji is two UTF-16
        // units. With XmlCharRef it becomes one character reference for the whole code point.
        QCOMPARE(to_windows1250(QStringLiteral("a😀b")), QByteArray("a?b"));
        QCOMPARE(to_windows1250(QStringLiteral("a😀b"), Unmappable::XmlCharRef), QByteArray("a&#128512;b"));
        QCOMPARE(from_windows1250(QByteArray("\x8El\x9D")), QStringLiteral("Žlť"));
    }
    // A half of a surrogate pair alone becomes U+FFFD; its neighbours stay.
    void loneSurrogates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("valid");
        const QChar high(0xD83D), low(0xDE00), fffd(QChar::ReplacementCharacter);
        QTest::newRow("high alone") << QString(u'a') + high + u'b' << QString(u'a') + fffd + u'b';
        QTest::newRow("low alone") << QString(u'a') + low + u'b' << QString(u'a') + fffd + u'b';
        QTest::newRow("high at the end") << QString(u'a') + high << QString(u'a') + fffd;
        // A low surrogate followed by a high one is not a pair, so each becomes U+FFFD.
        QTest::newRow("reversed pair") << QString(low) + high << QString(fffd) + fffd;
        QTest::newRow("pair kept") << QStringLiteral("a😀b") << QStringLiteral("a😀b");
        // A lone high surrogate right before a valid pair is replaced, and the pair after it stays
        // intact.
        QTest::newRow("high before a pair") << QString(high) + QStringLiteral("😀") << QString(fffd) + QStringLiteral("😀");
    }
    void loneSurrogates()
    {
        QFETCH(QString, text);
        QFETCH(QString, valid);
        QCOMPARE(valid_utf16(text), valid);
        // The encoder must treat lone surrogates the way valid_utf16 repairs them, so both texts
        // encode to the same number of bytes.
        QCOMPARE(to_windows1250(text).size(), to_windows1250(valid).size());
    }
    void messageBoxKinds()
    {
        test::Script s;
        // One answer is queued. The first question takes it, and the second, finding the queue
        // empty, gets kNo.
        s.answer(kYes);
        QCOMPARE(show_message_box(QStringLiteral("q"), QStringLiteral("c"), kQuestion), int(kYes));
        QCOMPARE(show_message_box(QStringLiteral("q"), QStringLiteral("c"), kQuestion), int(kNo));  // nothing queued
        QCOMPARE(show_message_box(QStringLiteral("i"), QStringLiteral("c"), kInformation), 0);
        QCOMPARE(show_message_box(QStringLiteral("e"), QStringLiteral("c"), kError), 0);
        // An unknown kind also returns 0 but shows nothing, so five calls record four messages.
        QCOMPARE(show_message_box(QStringLiteral("x"), QStringLiteral("c"), 9), 0);
        QCOMPARE(s.messages.size(), 4);  // kind 9 shows nothing
        QCOMPARE(message_text(QStringLiteral("a\rb")), QStringLiteral("a\nb"));
    }
};

VELMORA_TEST_MAIN(TestValueTexts)
#include "test_value_texts.moc"
