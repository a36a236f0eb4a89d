/*
 * Deletes a member and the rows tied to him in two phases. ask_and_delete_member reads the member
 * and his relation counts outside any write, asks twice and shows the overview, then passes the
 * counts it showed to delete_member. delete_member repeats every check inside one write
 * transaction with the member row locked. A non-zero or unreadable balance, flights or cash-book
 * rows, or counts that differ from the confirmed ones abort it by throwing, and the outcome set
 * just before the throw picks the message shown after the rollback. Only when all checks pass are
 * the related rows, the second-person texts and the osoba row removed.
 */
#include "members/member_deletion.h"

#include <QSqlQuery>
#include <optional>

#include "core/base/interaction.h"
#include "core/base/report.h"
#include "core/db/lookups.h"
#include "core/db/related_rows.h"
#include "core/settings/settings.h"
#include "members/member_list.h"

namespace velmora {

namespace {

// Caption of the first question, the overview question and the "changed meanwhile" message.
const QString kCaption = QStringLiteral("Vymazanie záznamu");

struct StoredMember {
    QString spojenePole, jik, konto;
};

// The lock text is appended to the SQL as it is: empty gives a plain read, and delete_member
// passes db.forUpdate() so the row stays locked until the transaction ends. Gives nullopt when no
// osoba row has this number.
std::optional<StoredMember> read_member(const Db &db, qint64 number, const QString &lock = QString())
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT spojene_pole, JIK, konto FROM osoba WHERE ID = ?") + lock, {number});
    if (!q.next()) return std::nullopt;
    return StoredMember{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}

// The count comes back from count_related_rows, which takes the number as text, and is converted
// to qint64 here for MemberRelations.
qint64 related(const Db &db, int selector, qint64 number) { return count_related_rows(db, selector, QString::number(number)).toLongLong(); }

// A flight keeps its second person as a display text. Only texts that name
// this member are emptied: his display text, and his bare name when no
// other member is shown by it; a namesake told apart by JIK keeps his.
void clear_second_person(const Db &db, qint64 number, const StoredMember &m)
{
    const QString empty = QStringLiteral("");
    const QString display = member_display_text(m.spojenePole, m.jik);
    db.exec(QStringLiteral("UPDATE let SET osoba2 = ? WHERE osoba2 = ?"), {empty, display});
    // When the display text is the bare name, the first UPDATE has already emptied those rows, so
    // the namesake check is skipped.
    if (display == m.spojenePole) return;
    // Counts other members with the same bare name and no JIK. Any of them could be the person a
    // bare-name text means, so those flights are left alone. Example: this member has a JIK and
    // another "Novák Ján" has none, so namesakes is 1 and flights showing "Novák Ján" keep it.
    const qint64 namesakes =
        int_of(db.scalar(QStringLiteral("SELECT count(*) FROM osoba WHERE ID <> ? AND spojene_pole = ? AND (JIK IS NULL OR JIK = '')"),
                         {number, m.spojenePole}));
    if (namesakes == 0) db.exec(QStringLiteral("UPDATE let SET osoba2 = ? WHERE osoba2 = ?"), {empty, m.spojenePole});
}

// The overview followed by the refusal sentence, so the user sees which counts block the deletion.
QString refusal_text(const QString &spojenePole, const MemberRelations &r)
{
    return member_relations_overview(spojenePole, r) + QString::fromUtf8(kDeleteMemberRefusal);
}

// The context that both the confirmation read and the deletion write report under: the members
// window, the "Zmazanie osoby" label and the member number.
WriteContext deletion_context(qint64 number)
{
    return {QString::fromLatin1(kMembersWindow), QString::fromUtf8(kDeleteMemberLabel), QString::number(number), false};
}

}  // namespace

// One count query per selector, in the same order as the deletions in delete_member.
// MemberRelations compares all eight fields, which the "changed meanwhile" check relies on.
MemberRelations read_member_relations(const Db &db, qint64 memberNumber)
{
    MemberRelations r;
    r.flights = related(db, kMemberFlights, memberNumber);
    r.fees = related(db, kMemberFees, memberNumber);
    r.balanceRows = related(db, kMemberBalanceRows, memberNumber);
    r.cashBook = related(db, kMemberCashBook, memberNumber);
    r.logbook = related(db, kMemberLogbook, memberNumber);
    r.flightPayments = related(db, kMemberFlightPayments, memberNumber);
    r.fuel = related(db, kMemberFuel, memberNumber);
    r.trackedData = related(db, kMemberTrackedData, memberNumber);
    return r;
}

// Lines are separated by "\r" and the text ends with an empty line, so callers append the question
// or the refusal sentence directly after it.
QString member_relations_overview(const QString &spojenePole, const MemberRelations &r)
{
    const auto n = [](qint64 v) { return QString::number(v); };
    return QStringLiteral("Prehľad vzťahov člena ") + spojenePole + QStringLiteral(" v tabuľkách:\r\r") + QStringLiteral("- lety: ") +
           n(r.flights) + QStringLiteral("\r- clenstvo: ") + n(r.fees) + QStringLiteral("\r- obraty: ") + n(r.balanceRows) +
           QStringLiteral("\r- pokladňa: ") + n(r.cashBook) + QStringLiteral("\r- zápisník: ") + n(r.logbook) +
           QStringLiteral("\r- platba za let: ") + n(r.flightPayments) + QStringLiteral("\r- správa PHM: ") + n(r.fuel) +
           QStringLiteral("\r- kvalifikácia: ") + n(r.trackedData) + QStringLiteral("\r\r");
}

MemberDeletionOutcome delete_member(const Db &db, const MemberDeletionInput &in)
{
    // The right is checked again because delete_member can be called without
    // ask_and_delete_member.
    if (!ensure_members_right()) return MemberDeletionOutcome::Cancelled;
    const qint64 number = in.memberNumber;
    // Stays Failed for any error the lambda does not classify itself. The switch below then shows
    // no message of its own.
    MemberDeletionOutcome outcome = MemberDeletionOutcome::Failed;
    // These three are filled inside the lambda and read after the rollback, which is why they live
    // outside it.
    StoredMember member;
    Money balance;
    MemberRelations now;
    const WriteContext ctx = deletion_context(number);
    const bool committed = run_write(db, ctx, [&] {
        const std::optional<StoredMember> m = read_member(db, number, db.forUpdate());
        if (!m) {
            // The member vanished after the question was answered, so this counts as Changed, not
            // Failed.
            outcome = MemberDeletionOutcome::Changed;
            // The throw only rolls the transaction back; the reason is carried by outcome, not by
            // the exception text.
            throw ReportedFailure("member gone");
        }
        member = *m;
        // The balance decides before anything is deleted: a member who still
        // has money on his account, or owes it, loses nothing.
        const QString konto = member.konto.trimmed();
        // An empty balance counts as zero. A text that is no number throws DbError, leaving
        // outcome at Failed, so nothing is deleted.
        const std::optional<Money> k = konto.isEmpty() ? std::optional<Money>(Money()) : Money::tryParse(konto);
        if (!k) throw DbError(QStringLiteral("osoba"), QStringLiteral("Stav konta nie je číslo: ") + konto);
        if (!k->isZero()) {
            balance = *k;
            outcome = MemberDeletionOutcome::NonZeroBalance;
            throw ReportedFailure("balance");
        }
        // Another PC may have recorded a flight or a payment since the
        // overview was shown.
        now = read_member_relations(db, number);
        // Refused is checked first, so a member who gained a flight or cash-book row gets the
        // refusal rather than "changed". Any other difference in any count gives Changed. Example:
        // 2 fee rows were confirmed and 3 exist now.
        if (now.refused() || now != in.confirmed) {
            outcome = now.refused() ? MemberDeletionOutcome::Refused : MemberDeletionOutcome::Changed;
            throw ReportedFailure("relations changed");
        }
        // The same eight selectors the counts were read with. Each deletes by the member number as
        // text.
        for (int selector : {kMemberFlights, kMemberFees, kMemberBalanceRows, kMemberCashBook, kMemberLogbook, kMemberFlightPayments,
                             kMemberFuel, kMemberTrackedData})
            delete_related_rows(db, selector, QString::number(number));
        // Uses the name and JIK copied at the start, so it does not depend on the osoba row that
        // is deleted next.
        clear_second_person(db, number, member);
        db.exec(QStringLiteral("DELETE FROM osoba WHERE ID = ?"), {number});
    });
    // A commit is reported as Deleted whatever outcome still holds.
    if (committed) return MemberDeletionOutcome::Deleted;
    // Messages come only after run_write has returned, so no box waits while the write lock is
    // held.
    switch (outcome) {
        case MemberDeletionOutcome::NonZeroBalance:
            show_message_box(QStringLiteral("Osoba nemá vynulovaný stav konta. \rStav účtu je ") + balance.toDisplay(2) + u' ' +
                                 settings().symbol_meny + QStringLiteral(". \r") +
                                 QStringLiteral("Vynulujte cez Správu kont konto tohto člena a zopakujte operáciu Zmazať, prosím."),
                             QStringLiteral("Nenulový stav konta"), kInformation);
            break;
        case MemberDeletionOutcome::Refused:
            // Here now holds the counts read inside the transaction, so the refusal shows what
            // blocked it at that moment.
            show_message_box(refusal_text(member.spojenePole, now), QLatin1String(kProgramTitle), kInformation);
            break;
        case MemberDeletionOutcome::Changed:
            show_message_box(QStringLiteral("Záznamy člena sa medzitým zmenili, nič nebolo vymazané.\rZopakujte operáciu Zmazať, prosím."),
                             kCaption, kInformation);
            break;
        default:
            break;
    }
    return outcome;
}

MemberDeletionOutcome ask_and_delete_member(const Db &db, qint64 memberNumber)
{
    if (!ensure_members_right()) return MemberDeletionOutcome::Cancelled;
    std::optional<StoredMember> member;
    MemberRelations relations;
    bool cancelled = false;
    const WriteContext ctx = deletion_context(memberNumber);
    // The lambda returns false to stop. A false result therefore means either a declined question
    // or a read error, and cancelled tells the two apart.
    const bool read = reads_before_write(db, ctx, [&] {
        member = read_member(db, memberNumber);
        // With no member, the short-circuit sets cancelled without showing a box or touching
        // member, so a vanished member ends as Cancelled silently.
        cancelled = !member || show_message_box(QStringLiteral("Chystáte sa vymazať záznam člena \r") + member->spojenePole +
                                                    QStringLiteral("\rz databázy.\r"),
                                                kCaption, kOkCancel) != kOk;
        if (cancelled) return false;
        relations = read_member_relations(db, memberNumber);
        return true;
    });
    if (!read) return cancelled ? MemberDeletionOutcome::Cancelled : MemberDeletionOutcome::Failed;
    // A refusal is shown in place of the second question, so nothing further is offered.
    if (relations.refused()) {
        show_message_box(refusal_text(member->spojenePole, relations), QLatin1String(kProgramTitle), kInformation);
        return MemberDeletionOutcome::Refused;
    }
    // Only "Áno" goes on; any other answer returns Cancelled before the write starts.
    if (show_message_box(
            member_relations_overview(member->spojenePole, relations) + QStringLiteral("Skutočne si prajete vymazať člena aj vzťahy?"),
            kCaption, kQuestion) != kYes)
        return MemberDeletionOutcome::Cancelled;
    // Passes the counts that were shown, so delete_member stops if another PC changed them in the
    // meantime.
    return delete_member(db, {memberNumber, relations});
}

}  // namespace velmora
