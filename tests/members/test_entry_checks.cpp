// The closing checks of the member and cash-book dialogs, without a window:
// each row changes a valid entry and names the refusals in the order shown.
#include "members/cashbook.h"
#include "members/member_records.h"
#include "support/member_entries.h"
#include "support/test_support.h"

using namespace velmora;
using namespace velmora::test;

namespace {

using MemberChange = Change<MemberInput>;
using CashbookChange = Change<CashbookEntryInput>;

// Pairs a field name with the message expected for it, so a row can state both where a refusal
// points and what it says. Field names are the member names of the input structs.
EntryRefusal refusal(const char *field, const QString &text) { return {QString::fromLatin1(field), text}; }

// These are the exact message texts the checks must return. The "\r" inside a message is part of
// the compared text. kNotAmount is the member dialog's amount message and kBadAmount the cash-book
// one, so the same kind of mistake gets different texts in the two dialogs.
const QString kNotDate = QStringLiteral("Zadaná hodnota nie je dátumom.\rZadajte dátum v tvare d.m.rrrr, prosím.");
const QString kBornLater = QStringLiteral("Člen nemôže získať členstvo v klube skôr, ako sa narodil.");
const QString kNotAmount = QStringLiteral("Zadaná suma nie je číslom.\rZadajte sumu v tvare 150,50 alebo -150,50, prosím.");
const QString kNames = QStringLiteral("Zadajte meno a priezvisko osoby, prosím.");
const QString kBadAmount = QStringLiteral("Zadaná hodnota je nesprávna.\rZadajte číslo väčšie ako 0.");

// The "as typed" row expects no refusals, so every other row changes exactly one thing from this
// entry. The amount "-150,5" shows that a negative amount with a decimal comma and one decimal
// place passes.
MemberInput valid_member()
{
    MemberInput in;
    in.meno = QStringLiteral("Ján");
    in.priezvisko = QStringLiteral("Kráľ");
    in.datumNarodenia = QStringLiteral("5.6.1990");
    in.clenOd = QStringLiteral("1.1.2020");
    in.amount = QStringLiteral("-150,5");
    in.aktivny = true;
    return in;
}

// Sets vydaj together with transfer, because a transfer without vydaj is itself refused (see
// "transfer without vydaj").
void transfer_to(CashbookEntryInput &in, const QString &receiver)
{
    in.vydaj = in.transfer = true;
    in.receiverNumber = receiver;
}

}  // namespace

class TestEntryChecks : public QObject {
    Q_OBJECT
private slots:
    // Each row is a change applied to valid_member(), whether the amount counts as typed, and the
    // full list of refusals. The comparison covers both their count and their order.
    void memberEntry_data()
    {
        QTest::addColumn<MemberChange>("change");
        QTest::addColumn<bool>("amountTyped");
        QTest::addColumn<EntryRefusals>("refusals");
        QTest::newRow("as typed") << MemberChange([](MemberInput &) {}) << true << EntryRefusals();
        // Both dates may be left empty without a refusal.
        QTest::newRow("no dates") << MemberChange([](MemberInput &in) { in.datumNarodenia = in.clenOd = QString(); }) << true
                                  << EntryRefusals();
        // A day that does not exist, such as 31 February, is refused as not a date.
        QTest::newRow("impossible birth date") << MemberChange([](MemberInput &in) { in.datumNarodenia = QStringLiteral("31.2.2000"); })
                                               << true << EntryRefusals{refusal("datumNarodenia", kNotDate)};
        QTest::newRow("member since month 13") << MemberChange([](MemberInput &in) { in.clenOd = QStringLiteral("1.13.2020"); }) << true
                                               << EntryRefusals{refusal("clenOd", kNotDate)};
        // Joining on the birth day itself passes. Only a membership date strictly before birth is
        // refused, as the next row shows with the day before.
        QTest::newRow("member since the birth day")
            << MemberChange([](MemberInput &in) { in.clenOd = in.datumNarodenia; }) << true << EntryRefusals();
        QTest::newRow("member before birth") << MemberChange([](MemberInput &in) { in.clenOd = QStringLiteral("4.6.1990"); }) << true
                                             << EntryRefusals{refusal("clenOd", kBornLater)};
        QTest::newRow("typed amount no number") << MemberChange([](MemberInput &in) { in.amount = QStringLiteral("1,2,3"); }) << true
                                                << EntryRefusals{refusal("amount", kNotAmount)};
        // With amountTyped false the amount is not checked at all, so even "12x" passes.
        QTest::newRow("shown balance is not checked")
            << MemberChange([](MemberInput &in) { in.amount = QStringLiteral("12x"); }) << false << EntryRefusals();
        QTest::newRow("no first name") << MemberChange([](MemberInput &in) { in.meno.clear(); }) << true
                                       << EntryRefusals{refusal("meno", kNames)};
        // A surname made only of spaces is refused like an empty one.
        QTest::newRow("blank surname") << MemberChange([](MemberInput &in) { in.priezvisko = QStringLiteral("  "); }) << true
                                       << EntryRefusals{refusal("priezvisko", kNames)};
        // Starting from a default MemberInput leaves both names empty, yet only one names refusal
        // appears, on meno. Day 0 and "x" are both refused as not a date. Because clenOd is not a
        // date, kBornLater is not reported alongside it.
        QTest::newRow("everything wrong, in the order of the fields")
            << MemberChange([](MemberInput &in) {
                   in = MemberInput();
                   in.datumNarodenia = QStringLiteral("0.1.2000");
                   in.clenOd = QStringLiteral("x");
                   in.amount = QStringLiteral("-");
               })
            << true
            << EntryRefusals{refusal("datumNarodenia", kNotDate), refusal("clenOd", kNotDate), refusal("amount", kNotAmount),
                             refusal("meno", kNames)};
    }
    // The change runs on a fresh copy of valid_member(), so rows cannot affect one another.
    void memberEntry()
    {
        QFETCH(MemberChange, change);
        QFETCH(bool, amountTyped);
        QFETCH(EntryRefusals, refusals);
        MemberInput in = valid_member();
        change(in);
        QCOMPARE(member_entry_refusals(in, amountTyped), refusals);
    }

    // Each row changes the entry built in cashbookEntry(): member 3, amount "12,50", with the
    // third argument false. The expected refusals are compared in order.
    void cashbookEntry_data()
    {
        QTest::addColumn<CashbookChange>("change");
        QTest::addColumn<EntryRefusals>("refusals");
        QTest::newRow("deposit") << CashbookChange([](CashbookEntryInput &) {}) << EntryRefusals();
        QTest::newRow("transfer") << CashbookChange([](CashbookEntryInput &in) { transfer_to(in, QStringLiteral("7")); })
                                  << EntryRefusals();
        // Unlike the member dates, the cash-book date is required.
        QTest::newRow("no date") << CashbookChange([](CashbookEntryInput &in) { in.date.clear(); })
                                 << EntryRefusals{refusal("date", kNotDate)};
        QTest::newRow("impossible date") << CashbookChange([](CashbookEntryInput &in) { in.date = QStringLiteral("31.2.2026"); })
                                         << EntryRefusals{refusal("date", kNotDate)};
        // An amount under one cent gets the same message as any other bad amount.
        QTest::newRow("below a cent") << CashbookChange([](CashbookEntryInput &in) { in.amount = QStringLiteral("0,004"); })
                                      << EntryRefusals{refusal("amount", kBadAmount)};
        // A currency sign after the number makes the amount invalid.
        QTest::newRow("amount with a currency") << CashbookChange([](CashbookEntryInput &in) { in.amount = QStringLiteral("12,50 €"); })
                                                << EntryRefusals{refusal("amount", kBadAmount)};
        QTest::newRow("no payment type") << CashbookChange([](CashbookEntryInput &in) { in.paymentTypeId.clear(); })
                                         << EntryRefusals{refusal("paymentTypeId", QStringLiteral("Zvoľte typ obratu, prosím."))};
        // A member number that is not a number counts as no member chosen.
        QTest::newRow("no member") << CashbookChange([](CashbookEntryInput &in) { in.memberNumber = QStringLiteral("abc"); })
                                   << EntryRefusals{refusal("memberNumber", QStringLiteral("Zvoľte osobu, prosím."))};
        QTest::newRow("no payment method") << CashbookChange([](CashbookEntryInput &in) { in.paymentMethodId.clear(); })
                                           << EntryRefusals{refusal("paymentMethodId", QStringLiteral("Zvoľte spôsob platby, prosím."))};
        // The message quotes the entered value. A non-number and an unknown number ("9" in the
        // next row) both get the same wording.
        QTest::newRow("payment method no number")
            << CashbookChange([](CashbookEntryInput &in) { in.paymentMethodId = QStringLiteral("x"); })
            << EntryRefusals{refusal("paymentMethodId", QStringLiteral("Spôsob platby \"x\" sa v číselníku nenachádza."))};
        QTest::newRow("payment method not listed")
            << CashbookChange([](CashbookEntryInput &in) { in.paymentMethodId = QStringLiteral("9"); })
            << EntryRefusals{refusal("paymentMethodId", QStringLiteral("Spôsob platby \"9\" sa v číselníku nenachádza."))};
        QTest::newRow("transfer without vydaj") << CashbookChange([](CashbookEntryInput &in) {
            transfer_to(in, QStringLiteral("7"));
            in.vydaj = false;
        }) << EntryRefusals{refusal("vydaj", QStringLiteral("Prevod medzi kontami je výdajom z konta osoby.\rZaškrtnite, prosím, výdaj."))};
        QTest::newRow("transfer without receiver")
            << CashbookChange([](CashbookEntryInput &in) { transfer_to(in, QString()); })
            << EntryRefusals{refusal("receiverNumber", QStringLiteral("Zvoľte osobu, ktorej sa suma vloží, prosím."))};
        // " 3" with a leading space still matches member 3 from cashbookEntry(), so the transfer
        // is refused as going to the same person.
        QTest::newRow("transfer to oneself") << CashbookChange([](CashbookEntryInput &in) {
            transfer_to(in, QStringLiteral(" 3"));
        }) << EntryRefusals{refusal("receiverNumber", QStringLiteral("Sumu nie je možné previesť na konto tej istej osoby."))};
        // A default input yields five refusals in field order. No vydaj or receiver refusal
        // appears among them.
        QTest::newRow("nothing filled, in the order of the fields")
            << CashbookChange([](CashbookEntryInput &in) { in = CashbookEntryInput(); })
            << EntryRefusals{refusal("date", kNotDate), refusal("amount", kBadAmount),
                             refusal("paymentTypeId", QStringLiteral("Zvoľte typ obratu, prosím.")),
                             refusal("memberNumber", QStringLiteral("Zvoľte osobu, prosím.")),
                             refusal("paymentMethodId", QStringLiteral("Zvoľte spôsob platby, prosím."))};
    }
    // A TempClubDb is needed because cashbook_entry_refusals reads the database, for example when
    // checking whether a payment method is listed.
    void cashbookEntry()
    {
        QFETCH(CashbookChange, change);
        QFETCH(EntryRefusals, refusals);
        TempClubDb club;
        CashbookEntryInput in = cashbook_entry(3, QStringLiteral("12,50"), false);
        change(in);
        QCOMPARE(cashbook_entry_refusals(club.db(), in), refusals);
    }
};

VELMORA_TEST_MAIN(TestEntryChecks)
#include "test_entry_checks.moc"
