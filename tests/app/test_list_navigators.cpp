// The navigators of the list windows: each window that draws one shows it
// with exactly its own buttons and their hints; the buttons move the grid's
// current row and are enabled as that row allows. The windows without one
// show none. The earlier memberships delete through theirs, with the
// window's own question.
#include <QTableView>
#include <QToolButton>

#include "core/settings/settings.h"
#include "support/list_windows.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

QToolButton *button(Navigator *nav, const QString &hint) { return nav->button(hint); }

// The hints of the buttons shown, left to right, as the user reads them.
QStringList shown_hints(Navigator *nav)
{
    QStringList out;
    for (QToolButton *b : nav->findChildren<QToolButton *>())
        if (b->isVisibleTo(nav) && b->x() + b->width() <= nav->width()) out << b->toolTip();
    return out;
}

// Which of first, prior, next and last can be clicked.
QString enabled_moves(Navigator *nav)
{
    QString out;
    for (const char *hint : {"Prvý záznam", "Predošlý záznam", "Nasledujúci záznam", "Posledný záznam"})
        out += button(nav, QString::fromUtf8(hint))->isEnabled() ? u'1' : u'0';
    return out;
}

const QStringList kMoves{QStringLiteral("Prvý záznam"), QStringLiteral("Predošlý záznam"), QStringLiteral("Nasledujúci záznam"),
                         QStringLiteral("Posledný záznam")};

}  // namespace

class TestListNavigators : public QObject {
    Q_OBJECT
private slots:
    void init() { std::fill(std::begin(program_state().rights), std::end(program_state().rights), true); }

    void eachListShowsItsNavigator_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("hints");  // none: the window draws no navigator
        QTest::newRow("z_predosle_clenstva") << "z_predosle_clenstva" << kMoves + QStringList{QStringLiteral("Zmazať záznam")};
        for (const char *w : {"z_clen", "d_historia_konta", "z_kvalifikacia", "z_cena", "z_lietadlo", "z_Sposobilost", "z_prehliadky",
                              "z_sprava", "z_PHM", "z_platby"})
            QTest::newRow(w) << QString::fromLatin1(w) << kMoves;
        for (const char *w : {"z_pokladna", "z_clenstvo", "z_LET", "z_tankovania", "z_cena_PHM", "z_zapisnik"})
            QTest::newRow(w) << QString::fromLatin1(w) << QStringList();
    }
    void eachListShowsItsNavigator()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, hints);
        test::ListClub c;
        test::OpenedList o = test::open_list_window(window, c.db());
        QCOMPARE(o.window->objectName(), window);
        o.window->show();
        auto *nav = o.window->findChild<Navigator *>();
        if (hints.isEmpty()) {
            QVERIFY(!nav);
            return;
        }
        QVERIFY(nav && nav->isVisible());
        QCOMPARE(shown_hints(nav), hints);
        QTableView *grid = o.grid;
        QCOMPARE(grid->model()->rowCount(), 3);
        // The list opens on its first row: only forward.
        QCOMPARE(grid->currentIndex().row(), 0);
        QCOMPARE(enabled_moves(nav), QStringLiteral("0011"));
        button(nav, QStringLiteral("Nasledujúci záznam"))->click();
        QCOMPARE(grid->currentIndex().row(), 1);
        QCOMPARE(enabled_moves(nav), QStringLiteral("1111"));
        button(nav, QStringLiteral("Posledný záznam"))->click();
        QCOMPARE(grid->currentIndex().row(), 2);
        QCOMPARE(enabled_moves(nav), QStringLiteral("1100"));
        button(nav, QStringLiteral("Predošlý záznam"))->click();
        QCOMPARE(grid->currentIndex().row(), 1);
        button(nav, QStringLiteral("Prvý záznam"))->click();
        QCOMPARE(grid->currentIndex().row(), 0);
        QCOMPARE(enabled_moves(nav), QStringLiteral("0011"));
        // The whole row follows, as a click in the grid selects it.
        QVERIFY(grid->currentIndex().isValid() && !grid->isColumnHidden(grid->currentIndex().column()));
        QVERIFY(c.script.errors.isEmpty());
    }

    // The earlier memberships delete the selected row through the navigator,
    // after the window's own question; the cash book and the account stay.
    void pastMembershipDeletesThroughItsNavigator()
    {
        test::ListClub c;
        test::Script &script = c.script;
        const Db &db = c.db();
        const QString balance = test::balance_of(db, 1);
        const qint64 cashRows = test::count_rows(db, QStringLiteral("pokladna"));
        Tz_predosle_clenstva w(db, 1);
        QVERIFY(w.reopen());
        w.show();
        // Only the navigator deletes: the window has no "Zmazať" button.
        QVERIFY(!w.deleteButton()->isVisible());
        QToolButton *remove = w.navigator()->button(QStringLiteral("Zmazať záznam"));
        QVERIFY(remove && remove->isEnabled());
        w.navigator()->button(QStringLiteral("Nasledujúci záznam"))->click();
        QCOMPARE(int_of(w.currentValue(QStringLiteral("za_rok"))), 2022);  // newest first

        remove->click();  // "Nie"
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Vymazať záznam?")});
        QCOMPARE(test::count_rows(db, QStringLiteral("clenstvo")), 3);
        QCOMPARE(w.recordCount(), 3);
        QCOMPARE(int_of(w.currentValue(QStringLiteral("za_rok"))), 2022);

        script.answer(kOk);  // "Áno"
        remove->click();
        QCOMPARE(script.messages.size(), 2);
        QCOMPARE(test::count_rows(db, QStringLiteral("clenstvo")), 2);
        QCOMPARE(test::count_rows(db, QStringLiteral("clenstvo"), QStringLiteral("za_rok = 2022")), 0);
        QCOMPARE(w.recordCount(), 2);
        QCOMPARE(w.model()->rowCount(), 2);
        QCOMPARE(test::balance_of(db, 1), balance);
        QCOMPARE(test::count_rows(db, QStringLiteral("pokladna")), cashRows);
        QVERIFY(script.errors.isEmpty());

        // With no row left there is nothing to delete or move to.
        for (int i = 0; i < 2; ++i) {
            script.answer(kOk);
            remove->click();
        }
        QCOMPARE(w.recordCount(), 0);
        QVERIFY(!remove->isEnabled());
        QCOMPARE(enabled_moves(w.navigator()), QStringLiteral("0000"));
    }
};

VELMORA_TEST_MAIN(TestListNavigators)
#include "test_list_navigators.moc"
