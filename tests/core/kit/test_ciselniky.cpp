/*
 * Tests the code-list editor by swapping the modal loop for a scripted step that drives it as a
 * user would and then closes it. A Runner puts its own lambda into modal_runner(), so
 * edit_code_list or the registry path runs the step instead of waiting for input. The step uses
 * act() for navigator actions, type() for cells of the current row and click_page() for the page
 * radios. Each test builds a temporary club database and a test::Script, which supplies the queued
 * answers and records the messages and errors. After the call, the test checks the database, the
 * settings file or the windows left behind.
 */
#include <QAction>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>

#include "core/kit/ciselniky.h"
#include "core/kit/help_window.h"
#include "core/kit/modal.h"
#include "core/kit/window_registry.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings.h"
#include "support/grid_view.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// Counts rows of the table whose text_ equals text. The table name is pasted into the SQL by
// arg(), while the text is bound as a parameter.
qint64 rows_with_text(const Db &db, const QString &table, const QString &text)
{
    return int_of(db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE text_ = ?").arg(table), {text}));
}

// Replaces the modal loop for the life of the object: the step acts on the
// editor as the user would and ends with accept() or reject().
class Runner {
public:
    // saved_ keeps the runner that was in place, so the destructor can put it back. With two
    // Runners in one scope, C++ destroys the later one first, so the first runner's saved value is
    // restored last.
    explicit Runner(std::function<void(Td_ciselniky &)> step) : saved_(modal_runner())
    {
        modal_runner() = [step](QDialog &d) {
            auto *editor = qobject_cast<Td_ciselniky *>(&d);
            // Any other dialog reaching this runner stops the test run, so a step never acts on an
            // object of the wrong type.
            if (!editor) qFatal("not the code-list editor");
            // Presetting Rejected means a step that closes nothing reports the dialog as rejected.
            // The step's accept(), reject() or setResult() overwrites the preset, and the lambda
            // returns whatever result the step left.
            d.setResult(QDialog::Rejected);
            step(*editor);
            return d.result();
        };
    }
    ~Runner() { modal_runner() = saved_; }

private:
    ModalRunner saved_;
};

void act(Td_ciselniky &e, const char *hint)
{
    // The hint must match an action's hint exactly; when no action matches, the run stops here.
    QAction *a = e.navigatorAction(QString::fromUtf8(hint));
    if (!a) qFatal("no navigator action %s", hint);
    a->trigger();
}

void type(Td_ciselniky &e, int column, const QString &value)
{
    // Writes into the grid's current row through the model in EditRole. After "Vložiť záznam" the
    // new row must be the current one, or the value lands in another row.
    e.model()->setData(e.model()->index(e.grid()->currentIndex().row(), column), value, Qt::EditRole);
}

// A new row entered through the navigator and the grid, then posted.
void add_row(Td_ciselniky &e, const QString &id, const QString &text)
{
    act(e, "Vložiť záznam");
    type(e, kCodeIdColumn, id);
    type(e, kCodeTextColumn, text);
    act(e, "Zapísať záznam");
}

void click_page(Td_ciselniky &e, int page)
{
    // Clicks each radio whose text equals the item of code_list_pages()[page], so page must be a
    // valid index into that list.
    const QList<QRadioButton *> radios = e.findChildren<QRadioButton *>();
    for (QRadioButton *r : radios)
        if (r->text() == code_list_pages()[page].item) r->click();
}

}  // namespace

class TestCiselniky : public QObject {
    Q_OBJECT
private slots:
    // Settings are shared across tests, so the help window is switched off before each one; only
    // helpWindowBesideTheEditor turns it on.
    void init() { settings().zobrazit_pomoc = false; }

    void windowShowsThePageAsDesigned()
    {
        test::TempClubDb club;
        test::Script script;
        Runner runner([&](Td_ciselniky &e) {
            QCOMPARE(e.objectName(), QStringLiteral("d_ciselniky"));
            QCOMPARE(e.windowTitle(), QStringLiteral("Číselníky"));
            QCOMPARE(e.page(), 13);
            QCOMPARE(e.findChildren<QRadioButton *>().size(), 16);
            QVERIFY(e.grid()->isColumnHidden(kCodeKeyColumn));
            QCOMPARE(e.grid()->columnWidth(kCodeIdColumn), 30);
            QCOMPARE(e.model()->headerData(kCodeIdColumn, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Por. číslo"));
            QCOMPARE(e.model()->headerData(kCodeTextColumn, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Popis"));
            QCOMPARE(e.recordCountText(), QStringLiteral("3"));
            // A click on a column title sorts in memory.
            emit e.grid()->horizontalHeader()->sectionClicked(kCodeTextColumn);
            QCOMPARE(e.model()->index(0, kCodeTextColumn).data().toString(), QStringLiteral("číslo ARC"));
            QCOMPARE(e.model()->index(2, kCodeTextColumn).data().toString(), QStringLiteral("číslo poistky"));
            e.reject();
        });
        // A rejected editor makes edit_code_list return false, and once it returns d_ciselniky()
        // no longer finds the window.
        QVERIFY(!edit_code_list(13));
        QVERIFY(!d_ciselniky());
    }

    void gridLayoutComesFromTheSettingsFile()
    {
        test::TempClubDb club;
        test::Script script;
        const QString section = QStringLiteral("d_ciselniky");
        // The section is erased first, so only the three keys written here shape the layout. Keys
        // carry the column number: grid_N for width, grid_text_N for title, grid_visibility_N for
        // visibility. The visibility of column 0 is set to true, yet the key column stays hidden.
        ini().eraseSection(section);
        ini().writeInteger(section, QStringLiteral("grid_1"), 55);
        ini().writeString(section, QStringLiteral("grid_text_2"), QStringLiteral("Názov"));
        ini().writeBool(section, QStringLiteral("grid_visibility_0"), true);
        Runner runner([&](Td_ciselniky &e) {
            QCOMPARE(e.grid()->columnWidth(kCodeIdColumn), 55);
            QCOMPARE(e.model()->headerData(kCodeTextColumn, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Názov"));
            QVERIFY(e.grid()->isColumnHidden(kCodeKeyColumn));  // the key never shows
            e.show();
            QVERIFY(QTest::qWaitForWindowExposed(&e));
            // The drag happens on a shown window, so the new width is real when the editor closes.
            test::drag_column_width(e.grid(), kCodeTextColumn, 140);
            e.reject();
        });
        edit_code_list(0);
        // Even a rejected editor writes the layout back: grid_2 holds the dragged 140, grid_1
        // keeps 55, and grid_text_1 gets the current title.
        QCOMPARE(ini().readInteger(section, QStringLiteral("grid_2"), 0), 140);
        QCOMPARE(ini().readInteger(section, QStringLiteral("grid_1"), 0), 55);
        QCOMPARE(ini().readString(section, QStringLiteral("grid_text_1")), QStringLiteral("Por. číslo"));
        // Erased again so the settings file holds nothing from this test.
        ini().eraseSection(section);
    }

    void editingInItsTransaction_data()
    {
        QTest::addColumn<int>("outcome");  // the dialog's result, or -1: an error ends the editing
        QTest::newRow("Potvrdiť") << int(QDialog::Accepted);
        QTest::newRow("Nepotvrdiť") << int(QDialog::Rejected);
        QTest::newRow("error half-way") << -1;
    }
    void editingInItsTransaction()
    {
        QFETCH(int, outcome);
        test::TempClubDb club;
        const Db &db = club.db();
        test::Script script;
        // One kOk is queued for the confirmation that the delete action asks for.
        script.answer(kOk);  // the delete confirmation
        Runner runner([&](Td_ciselniky &e) {
            add_row(e, QStringLiteral("3"), QStringLiteral("čestný"));  // page 3, typ_clenstva
            click_page(e, 11);
            QCOMPARE(e.page(), 11);
            e.grid()->setCurrentIndex(e.model()->index(0, kCodeIdColumn));
            act(e, "Zmazať záznam");  // LZIB
            add_row(e, QStringLiteral("3"), QStringLiteral("LZTT"));
            // The DbError leaves the step and the dialog's run, as a failure in the middle of
            // editing would. edit_code_list must catch it, roll back and report it once.
            if (outcome < 0) throw DbError(QStringLiteral("typ_ceny"), QStringLiteral("disk I/O error"));
            outcome == QDialog::Accepted ? e.accept() : e.reject();
        });
        // Only Accepted commits. Then "čestný" and "LZTT" exist and LZIB is gone. Rejected and the
        // error both leave the three tables as they were, with no transaction open.
        const bool committed = edit_code_list(3);
        const bool kept = outcome == QDialog::Accepted;
        QCOMPARE(committed, kept);
        QCOMPARE(rows_with_text(db, QStringLiteral("typ_clenstva"), QStringLiteral("čestný")), kept ? 1 : 0);
        QCOMPARE(rows_with_text(db, QStringLiteral("letisko"), QStringLiteral("LZTT")), kept ? 1 : 0);
        QCOMPARE(rows_with_text(db, QStringLiteral("letisko"), QStringLiteral("LZIB")), kept ? 0 : 1);
        QVERIFY(!db.inTransaction());
        QVERIFY(!d_ciselniky());
        // Only the error that ended the editing opens the error report.
        QCOMPARE(script.errors.size(), outcome < 0 ? 1 : 0);
        if (outcome < 0) {
            QCOMPARE(script.errors[0].window, QStringLiteral("d_ciselniky"));
            QCOMPARE(script.errors[0].message, QStringLiteral("disk I/O error"));
        }
        // The write lock is free again: another routine can write.
        Transaction tx(db);
        db.insert(QStringLiteral("obraty"), {{QStringLiteral("ID"), 1}});
        tx.commit();
    }

    void menuPathStoresEachPostAtOnce()
    {
        test::TempClubDb club;
        // The rows are counted through a second connection during the step. This shows that each
        // posted row is stored at once, not at the dialog's close.
        Db other = club.openOther(QStringLiteral("other_pc"));
        test::Script script;
        register_core_windows();
        QVERIFY(window_registered(QString::fromLatin1(window_ids::kCodeLists)));
        Runner runner([&](Td_ciselniky &e) {
            QCOMPARE(e.page(), 0);
            add_row(e, QStringLiteral("3"), QStringLiteral("prémia"));
            QCOMPARE(rows_with_text(other, QStringLiteral("typ_platby"), QStringLiteral("prémia")), 1);
            click_page(e, 4);
            add_row(e, QStringLiteral("3"), QStringLiteral("akrobatický"));
            QCOMPARE(rows_with_text(other, QStringLiteral("typ_letu"), QStringLiteral("akrobatický")), 1);
            e.reject();
        });
        // The registry path opens the editor on page 0, so the first row goes to typ_platby. Rows
        // posted before reject() stay after it.
        QVERIFY(open_registered_window(QString::fromLatin1(window_ids::kCodeLists), nullptr));
        QCOMPARE(rows_with_text(other, QStringLiteral("typ_platby"), QStringLiteral("prémia")), 1);
        QCOMPARE(rows_with_text(other, QStringLiteral("typ_letu"), QStringLiteral("akrobatický")), 1);
        QVERIFY(script.errors.isEmpty());
        // The second connection is closed by name before the temporary database is torn down at
        // the end of the scope.
        Db::close(QStringLiteral("other_pc"));
    }

    void duplicateNumberIsShownAndTheEditingGoesOn()
    {
        test::TempClubDb club;
        const Db &db = club.db();
        test::Script script;
        // One kYes is queued for the close question about the still-pending row, so the corrected
        // row is saved.
        script.answer(kYes);  // "Neuložené dáta" at the close
        Runner runner([&](Td_ciselniky &e) {
            act(e, "Vložiť záznam");
            type(e, kCodeIdColumn, QStringLiteral("1"));  // LZIB has 1
            type(e, kCodeTextColumn, QStringLiteral("LZKZ"));
            const int newRow = e.table().pendingRow();
            // Leaving the row posts it; the database refuses.
            act(e, "Prvý záznam");
            // When the new row is row 0, "Prvý záznam" would not leave it, so the step moves to
            // the last row instead to force the post.
            if (newRow == 0) act(e, "Posledný záznam");
            QCOMPARE(script.messages.size(), 1);
            QCOMPARE(script.messages[0].kind, int(kError));
            QVERIFY(script.messages[0].text.contains(QStringLiteral("UNIQUE"), Qt::CaseInsensitive));
            QCOMPARE(e.table().state(), CodeListTable::Insert);
            // The grid's return to the pending row may be queued, so processEvents runs it before
            // the comparison.
            QCoreApplication::processEvents();
            QCOMPARE(e.grid()->currentIndex().row(), e.table().pendingRow());
            // A word where the number belongs is refused and shown too.
            type(e, kCodeIdColumn, QStringLiteral("deväť"));
            QCOMPARE(script.messages.size(), 2);
            // Corrected and left pending; the close asks and saves it.
            type(e, kCodeIdColumn, QStringLiteral("9"));
            e.accept();
        });
        QVERIFY(edit_code_list(11));
        // Three messages in all: the UNIQUE error, the refused word, and the close question. Yes
        // saves the corrected id 9.
        QCOMPARE(script.messages.size(), 3);
        QCOMPARE(script.messages[2].caption, QStringLiteral("Neuložené dáta"));
        QCOMPARE(int_of(db.scalar(QStringLiteral("SELECT id FROM letisko WHERE text_ = ?"), {QStringLiteral("LZKZ")})), 9);
        QVERIFY(script.errors.isEmpty());
    }

    // A new club's first aircraft type, entered without "Por. číslo": the
    // editor says which field is missing and keeps the row for correction.
    void missingNumberIsNamedAndTheRowStays()
    {
        test::TempClubDb club;
        const Db &db = club.db();
        test::Script script;
        Runner runner([&](Td_ciselniky &e) {
            act(e, "Vložiť záznam");
            type(e, kCodeTextColumn, QStringLiteral("L-13 Blaník"));
            const int row = e.table().pendingRow();
            act(e, "Zapísať záznam");
            // The message names the missing field by its column title. The row keeps the text
            // already typed, so only the number has to be added.
            QCOMPARE(script.texts(), QStringList{QStringLiteral("Pole „Por. číslo“ musí mať hodnotu.")});
            QCOMPARE(script.messages[0].kind, int(kError));
            QCOMPARE(e.table().state(), CodeListTable::Insert);
            QCOMPARE(e.grid()->currentIndex().row(), row);
            QCOMPARE(e.model()->index(row, kCodeTextColumn).data().toString(), QStringLiteral("L-13 Blaník"));
            type(e, kCodeIdColumn, QStringLiteral("2"));
            act(e, "Zapísať záznam");
            QCOMPARE(e.table().state(), CodeListTable::Browse);
            e.accept();
        });
        QVERIFY(edit_code_list(6));
        QCOMPARE(script.messages.size(), 1);
        QVERIFY(script.errors.isEmpty());
        QCOMPARE(int_of(db.scalar(QStringLiteral("SELECT id FROM typ_lietadla WHERE text_ = ?"), {QStringLiteral("L-13 Blaník")})), 2);
    }

    void closingAsksAboutAPendingRow()
    {
        test::TempClubDb club;
        const Db &db = club.db();
        test::Script script;
        // Answers are used in order: No at the first close, then Yes at each of the second
        // editor's two accepts.
        script.answer(kNo).answer(kYes).answer(kYes);
        Runner runner([&](Td_ciselniky &e) {
            act(e, "Vložiť záznam");
            type(e, kCodeIdColumn, QStringLiteral("1"));  // LZIB has 1
            type(e, kCodeTextColumn, QStringLiteral("LZKZ"));
            // No drops the row and the window closes.
            e.accept();
            QCOMPARE(e.result(), int(QDialog::Accepted));
        });
        QVERIFY(edit_code_list(11));
        QCOMPARE(rows_with_text(db, QStringLiteral("letisko"), QStringLiteral("LZKZ")), 0);
        QCOMPARE(script.messages.last().caption, QStringLiteral("Neuložené dáta"));

        // Yes with a row the database refuses: reported, and the window stays
        // open with the row as entered until the user corrects it.
        Runner second([&](Td_ciselniky &e) {
            act(e, "Vložiť záznam");
            type(e, kCodeIdColumn, QStringLiteral("2"));  // LZOC has 2
            type(e, kCodeTextColumn, QStringLiteral("LZKZ"));
            // The -1 result lets the step tell that the refused save left the result untouched,
            // which means accept() did not close the window.
            e.setResult(-1);
            e.accept();
            QCOMPARE(e.result(), -1);
            QCOMPARE(script.errors.size(), 1);
            QCOMPARE(e.table().state(), CodeListTable::Insert);
            type(e, kCodeIdColumn, QStringLiteral("12"));
            e.accept();
            QCOMPARE(e.result(), int(QDialog::Accepted));
        });
        // The second Runner has replaced the first one's step, so this run uses the step above.
        QVERIFY(edit_code_list(11));
        QCOMPARE(int_of(db.scalar(QStringLiteral("SELECT id FROM letisko WHERE text_ = ?"), {QStringLiteral("LZKZ")})), 12);
    }

    void helpWindowBesideTheEditor()
    {
        test::TempClubDb club;
        test::Script script;
        bool shown = false;
        Runner runner([&](Td_ciselniky &e) {
            shown = help_window() && help_window()->isVisible();
            if (shown) {
                QCOMPARE(help_window()->memo()->toPlainText().split(u'\n'), code_list_help_lines());
                QCOMPARE(help_window()->pos(), QPoint(1, 1));
            }
            e.reject();
        });
        // With help off, shown stays false. The second call turns zobrazit_pomoc on and sees the
        // help window visible.
        edit_code_list(0);
        QVERIFY(!shown);
        settings().zobrazit_pomoc = true;
        edit_code_list(0);
        QVERIFY(shown);
        // The help window goes away through deferred deletion, so DeferredDelete events must be
        // delivered before checking that it is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!help_window());  // released with the editor
    }
};

VELMORA_TEST_MAIN(TestCiselniky)
#include "test_ciselniky.moc"
