// Rows read as they come give the values and bind the values a QSqlQuery
// does, on either database.
#include <QSqlRecord>

#include "core/db/row_stream.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// Reads s to its end with next(), collecting columnCount() values per row; afterwards s is
// finished.
QList<QVariantList> all_rows(RowStream &s)
{
    QList<QVariantList> rows;
    while (s.next()) {
        QVariantList r;
        for (int i = 0; i < s.columnCount(); ++i) r.append(s.value(i));
        rows.append(r);
    }
    return rows;
}

// The driver's rows in the same shape, for comparison with a stream's.
QList<QVariantList> all_rows(QSqlQuery q)
{
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList r;
        for (int i = 0; i < q.record().count(); ++i) r.append(q.value(i));
        rows.append(r);
    }
    return rows;
}

// Checks type and nullness before equality: QVariant's == can call values of different types
// equal, or a null and an empty text.
void compare(const QList<QVariantList> &got, const QList<QVariantList> &expected)
{
    QCOMPARE(got.size(), expected.size());
    for (qsizetype r = 0; r < got.size(); ++r) {
        for (qsizetype c = 0; c < got[r].size(); ++c) {
            QCOMPARE(got[r][c].metaType(), expected[r][c].metaType());
            QCOMPARE(got[r][c].isNull(), expected[r][c].isNull());
            QCOMPARE(got[r][c], expected[r][c]);
        }
    }
}

}  // namespace

class TestRowStream : public QObject {
    Q_OBJECT
private slots:
    void sameValuesAsTheDriver()
    {
        test::TempClubDb club;
        const Db &db = club.db();
        // Adds one cash row with a fixed sum; note may be a text, an empty text or null.
        const auto add = [&](int id, const QDate &date, bool vydaj, const QVariant &note) {
            db.insert(QStringLiteral("pokladna"), {{QStringLiteral("ID"), id},
                                                   {QStringLiteral("datum"), date_value(date)},
                                                   {QStringLiteral("suma"), QStringLiteral("12.50")},
                                                   {QStringLiteral("vydaj"), vydaj},
                                                   {QStringLiteral("poznamka"), note}});
        };
        // Non-ASCII text must come back unchanged.
        add(1, QDate(2026, 3, 5), true, QStringLiteral("Čečoľ šíp → €"));
        add(2, QDate(2026, 3, 6), false, QString(QLatin1String("")));
        add(3, QDate(), true, text_or_null(QString()));
        add(4, QDate(2026, 3, 7), true, QStringLiteral("x"));

        const QString sql = QStringLiteral("SELECT id_pokladna, ID, datum, suma, vydaj, poznamka FROM pokladna ORDER BY id_pokladna");
        RowStream all(db, sql);
        QCOMPARE(all.columnCount(), 6);
        // indexOf matches column names regardless of case and gives -1 for a missing one.
        QCOMPARE(all.indexOf(QStringLiteral("VYDAJ")), 4);
        QCOMPARE(all.indexOf(QStringLiteral("konto")), -1);
        // Read to its end before anything else runs on the connection.
        const QList<QVariantList> streamed = all_rows(all);
        compare(streamed, all_rows(db.exec(sql)));
        QVERIFY(!all.next());  // a finished stream is not run again

        // Dates, flags, empty and null texts and numbers bound as the driver
        // binds them.
        const QString bound = QStringLiteral(
            "SELECT ID FROM pokladna WHERE (datum >= ? OR datum IS NULL) AND vydaj = ? AND (poznamka = ? OR poznamka IS NULL) AND ID < ? "
            "ORDER BY ID");
        // Only rows 3 and 4 should match: row 1's date is before 6 March, row 2's vydaj is false.
        // Row 3 passes through its null note and row 4 through its "x".
        const QVariantList params{date_value(QDate(2026, 3, 6)), true, QStringLiteral("x"), qlonglong(9)};
        RowStream some(db, bound, params);
        const QList<QVariantList> picked = all_rows(some);
        QCOMPARE(picked.size(), 2);
        compare(picked, all_rows(db.exec(bound, params)));
        // An empty text binds as empty, not null, so it finds row 2 alone, whose ID comes back as
        // qlonglong.
        RowStream empty(db, QStringLiteral("SELECT ID FROM pokladna WHERE poznamka = ?"), {QString(QLatin1String(""))});
        QCOMPARE(all_rows(empty), (QList<QVariantList>{{qlonglong(2)}}));
        // text_or_null of an empty text binds null, and "= NULL" matches no row.
        RowStream none(db, QStringLiteral("SELECT ID FROM pokladna WHERE poznamka = ?"), {text_or_null(QString())});
        QVERIFY(all_rows(none).isEmpty());

        // An invalid statement throws as soon as the stream is made.
        QVERIFY_THROWS_EXCEPTION(DbError, RowStream(db, QStringLiteral("SELECT nothing FROM nowhere")));
    }

    void sqliteKindsOfValues()
    {
        VELMORA_SQLITE_ONLY("the engine's own value types");
        test::TempClubDb club;
        // Real, blob, NULL, text and integer literals plus a bound double and byte array, each
        // compared with the driver's value and type.
        const QString sql = QStringLiteral("SELECT 2.5, x'00ff', NULL, 'ľ', -7, ?, ?");
        const QVariantList params{1.25, QByteArray("ab")};
        RowStream s(club.db(), sql, params);
        const QList<QVariantList> streamed = all_rows(s);
        compare(streamed, all_rows(club.db().exec(sql, params)));
    }
};

VELMORA_TEST_MAIN(TestRowStream)
#include "test_row_stream.moc"
