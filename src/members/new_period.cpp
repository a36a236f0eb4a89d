/*
 * Empties the period's tables and writes one opening cash-book row per member, all inside a single
 * run_write. The failure label moves from the deletion phase to the initialisation phase as the
 * body advances.
 */
#include "members/new_period.h"

#include "core/base/interaction.h"
#include "core/settings/settings.h"
#include "members/member_records.h"

namespace velmora {

bool start_new_period(const Db &db, const NewPeriodInput &in, const QString &window)
{
    // Any other nick returns false, with nothing written and no message.
    if (in.nick != QLatin1String(kSupervisorNick)) return false;
    // The report names the step that failed: the body moves the label on.
    const QString deleting = QStringLiteral("Databáza na obdobie - mazanie dát");
    WriteContext ctx{window, deleting, QString(), false};
    return run_write(db, ctx, [&] {
        ctx.label = deleting;
        for (const char *table : {"pokladna", "let", "zapisnik", "platba_za_let"})
            db.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
        if (in.clearTurnovers) db.exec(QStringLiteral("DELETE FROM obraty"));

        ctx.label = QStringLiteral("Databáza na obdobie - inicializácia pokladne");
        QSqlQuery q = db.exec(QStringLiteral("SELECT ID, konto FROM osoba ORDER BY priezvisko"));
        while (q.next()) {
            const qint64 member = int_of(q.value(0));
            // An empty balance counts as zero.
            const Money balance = money_of(q.value(1));
            // The balance's sign goes into vydaj and its magnitude into suma: −12.50 gives vydaj
            // true and suma 12.50, while 0 gives vydaj false and suma 0.
            db.insert(QStringLiteral("pokladna"), {{QStringLiteral("datum"), date_value(in.today)},
                                                   {QStringLiteral("ID"), member},
                                                   {QStringLiteral("vydaj"), balance.isNegative()},
                                                   {QStringLiteral("suma"), money_value(balance.isNegative() ? -balance : balance)},
                                                   {QStringLiteral("z_konta"), true},
                                                   {QStringLiteral("poznamka"), QString::fromUtf8(kOpeningBalanceNote)}});
            // The turnover row keeps the signed balance, and it is written only when the old
            // turnovers were deleted above.
            if (in.clearTurnovers)
                db.insert(QStringLiteral("obraty"), {{QStringLiteral("ID"), member},
                                                     {QStringLiteral("datum"), date_value(in.today)},
                                                     {QStringLiteral("suma"), money_value(balance)}});
        }
        // Releases the result set before the body returns and the transaction commits.
        q.finish();
    });
}

}  // namespace velmora
