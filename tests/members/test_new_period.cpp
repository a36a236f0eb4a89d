/*
 * Checks start_new_period against a temporary club database. The run goes ahead only for the
 * "supervisor" user. It empties let, zapisnik and platba_za_let, keeps osoba and lietadlo, and
 * writes one opening cash-book row per member, dated the day passed in; the obraty table is either
 * left alone or replaced. fill seeds one row in each table the period affects. snapshot records
 * every row first, so a refused run and a run with an injected failure can both be shown to leave
 * every table exactly as it was.
 */
#include <QSqlRecord>

#include "members/member_records.h"
#include "members/new_period.h"
#include "support/test_support.h"

using namespace velmora;

namespace {
// The table name is put straight into the SQL, so this helper is only called with the fixed table
// names in this file.
qint64 rows_in(const Db &db, const QString &table) { return int_of(db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table))); }
// Every row of the tables the period touches, as text, to show nothing changed.
QStringList snapshot(const Db &db)
{
    QStringList out;
    for (const char *table : {"osoba", "pokladna", "obraty", "let", "zapisnik", "platba_za_let"}) {
        // ORDER BY 1 makes the row order the same on every call, so two snapshots taken before and
        // after a run can be compared line by line.
        QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QString::fromLatin1(table)));
        while (q.next()) {
            QStringList row{QString::fromLatin1(table)};
            for (int i = 0; i < q.record().count(); ++i) row << q.value(i).toString();
            out << row.join(u'|');
        }
    }
    return out;
}
// This is the date passed to start_new_period; each opening row and each new turnover row has to
// carry it.
const QDate kToday(2026, 3, 5);
}  // namespace

class TestNewPeriod : public QObject {
    Q_OBJECT
private:
    // Members 1..3 with balances, and a row in every table the period empties.
    void fill(const Db &db)
    {
        // The three balances give a debt (-150.5), a NULL and a credit (20). The surnames are
        // chosen so that surname order (Adam, Bartoš, Cyril) differs from ID order.
        db.exec(QStringLiteral(
            "INSERT INTO osoba (ID, priezvisko, konto) VALUES (1, 'Cyril', '-150.5'), (2, 'Adam', NULL), (3, 'Bartoš', '20')"));
        db.exec(QStringLiteral("INSERT INTO pokladna (ID, suma) VALUES (1, '5.00')"));
        db.exec(QStringLiteral("INSERT INTO obraty (ID, suma) VALUES (1, '1.00')"));
        db.exec(QStringLiteral("INSERT INTO let DEFAULT VALUES"));
        db.exec(QStringLiteral("INSERT INTO zapisnik DEFAULT VALUES"));
        db.exec(QStringLiteral("INSERT INTO platba_za_let DEFAULT VALUES"));
        db.exec(QStringLiteral("INSERT INTO lietadlo (ID) VALUES (7)"));
    }

private slots:
    void openingRows_data()
    {
        QTest::addColumn<bool>("clearTurnovers");
        QTest::newRow("turnovers kept") << false;
        QTest::newRow("turnovers cleared") << true;
    }
    void openingRows()
    {
        QFETCH(bool, clearTurnovers);
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        fill(db);
        // The arguments are the user, whether to clear turnovers, and the period date, followed by
        // a form name.
        QVERIFY(start_new_period(db, {QStringLiteral("supervisor"), clearTurnovers, kToday}, QStringLiteral("fHlavnyProgram")));
        QVERIFY(script.errors.isEmpty());
        for (const char *t : {"let", "zapisnik", "platba_za_let"}) QCOMPARE(rows_in(db, QString::fromLatin1(t)), 0);
        QCOMPARE(rows_in(db, QStringLiteral("osoba")), 3);
        QCOMPARE(rows_in(db, QStringLiteral("lietadlo")), 1);

        // One opening row per member, in surname order.
        QSqlQuery q = db.exec(QStringLiteral("SELECT ID, vydaj, suma, z_konta, poznamka, datum FROM pokladna ORDER BY id_pokladna"));
        // Rows come out in surname order: member 2, then 3, then 1. The NULL balance becomes an
        // income row of 0.00. The -150.5 debt becomes vydaj 1 with the positive amount 150.50.
        // Every row has z_konta 1.
        const QList<QStringList> expected = {{"2", "0", "0.00"}, {"3", "0", "20.00"}, {"1", "1", "150.50"}};
        for (const QStringList &e : expected) {
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), e[0]);
            QCOMPARE(int_of(q.value(1)), e[1].toInt());
            QCOMPARE(q.value(2).toString(), e[2]);
            QCOMPARE(int_of(q.value(3)), 1);
            QCOMPARE(q.value(4).toString(), QString::fromUtf8(kOpeningBalanceNote));
            QCOMPARE(date_of(q.value(5)), kToday);
        }
        QVERIFY(!q.next());

        // When turnovers are cleared, the old 1.00 row is gone and each member gets one row with
        // the signed balance, e.g. -150.50 for member 1. Otherwise the old row is the only one
        // left.
        if (clearTurnovers) {
            QSqlQuery o = db.exec(QStringLiteral("SELECT ID, suma, datum FROM obraty ORDER BY id_obraty"));
            const QList<QStringList> turnovers = {{"2", "0.00"}, {"3", "20.00"}, {"1", "-150.50"}};
            for (const QStringList &e : turnovers) {
                QVERIFY(o.next());
                QCOMPARE(o.value(0).toString(), e[0]);
                QCOMPARE(o.value(1).toString(), e[1]);
                QCOMPARE(date_of(o.value(2)), kToday);
            }
            QVERIFY(!o.next());
        } else {
            QCOMPARE(db.scalar(QStringLiteral("SELECT suma FROM obraty")).toString(), QStringLiteral("1.00"));
            QCOMPARE(rows_in(db, QStringLiteral("obraty")), 1);
        }
    }

    // A failure in the opening rows, or a user who is not the supervisor,
    // leaves every row as it was.
    void nothingChangesOnRefusalOrFailure()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        fill(db);
        const QStringList before = snapshot(db);
        // A user who is not the supervisor is refused without any error being recorded.
        QVERIFY(!start_new_period(db, {QStringLiteral("pilot"), true, kToday}, QStringLiteral("fHlavnyProgram")));
        QCOMPARE(snapshot(db), before);
        QVERIFY(script.errors.isEmpty());

        // The trigger fails only for member 1, who comes last in surname order. By then the rows
        // for members 2 and 3 have already been inserted, so the unchanged snapshot shows that the
        // whole run was rolled back.
        test::inject_failure(db, QStringLiteral("BEFORE INSERT ON pokladna"), QStringLiteral("NEW.ID = 1"));
        QVERIFY(!start_new_period(db, {QStringLiteral("supervisor"), true, kToday}, QStringLiteral("fHlavnyProgram")));
        QCOMPARE(snapshot(db), before);
        QCOMPARE(script.errors.size(), 1);
        QCOMPARE(script.errors[0].label, QStringLiteral("Databáza na obdobie - inicializácia pokladne"));
    }
};

QTEST_GUILESS_MAIN(TestNewPeriod)
#include "test_new_period.moc"
