#pragma once
// Entries of the member module as its dialogs hand them to the write
// routines. Header only: the test support library itself links no module.
#include "members/cashbook.h"

namespace velmora::test {

// A deposit (or with vydaj a payment) on 3.2.2026, document "D-7", payment
// type 1 "vklad", payment method 2, with a note.
inline CashbookEntryInput cashbook_entry(qint64 member, const QString &amount, bool vydaj)
{
    CashbookEntryInput in;
    in.memberNumber = QString::number(member);
    in.date = QStringLiteral("3.2.2026");
    in.amount = amount;
    in.doklad = QStringLiteral("D-7");
    in.paymentTypeId = QStringLiteral("1");
    in.paymentTypeText = QStringLiteral("vklad");
    in.paymentMethodId = QStringLiteral("2");
    in.poznamka = QStringLiteral("poznámka");
    in.vydaj = vydaj;
    return in;
}

}  // namespace velmora::test
