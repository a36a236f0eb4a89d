// Enter in the grid of a list window, and of every other window that shows
// a grid beside its buttons, presses none of them: no list is sorted again,
// no report written, nothing stored or closed. The grid keeps what Enter
// does in it (a cell being edited in place ends its editing).
#include <QAbstractItemModel>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>

#include "aircraft/widgets/fuel_windows.h"
#include "core/kit/ciselniky.h"
#include "core/settings/settings.h"
#include "flights/widgets/statistika.h"
#include "support/list_windows.h"
#include "support/modal_script.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

constexpr int kCodeListPage = 3;  // "Typ členstva"

// What Enter in the grid did to the window shown.
struct EnterInGrid {
    QStringList windows;         // the windows shown, the first one the window tried
    QStringList defaultButtons;  // the window's buttons Enter would press from anywhere
    int listsRead = 0;           // the grid's rows read again (a sort, a reopening)
    int rowBefore = -1;          // the grid's row Enter was pressed on
    int row = -1;                // and after
    bool stayedOpen = false;
    bool gridKeptFocus = false;
};

// Files below the program folder: the reports and exports a window writes.
QStringList files_below(const QString &dir)
{
    QStringList out;
    for (QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) out << it.next();
    out.sort();
    return out;
}

bool show_active(QDialog &dialog)
{
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    return QTest::qWaitForWindowActive(&dialog);
}

// The runner of every modal window while a test runs: the first window
// shown gets Enter and the keypad's Enter in its grid, on its second row;
// any window opened from it is only noted.
ModalRunner pressing_enter_in_grid(EnterInGrid &seen)
{
    return [&seen](QDialog &dialog) {
        seen.windows << dialog.objectName();
        if (seen.windows.size() > 1 || !show_active(dialog)) return int(QDialog::Rejected);
        for (const QPushButton *b : dialog.findChildren<QPushButton *>())
            if (b->isDefault()) seen.defaultButtons << b->text();
        auto *grid = dialog.findChild<QTableView *>();
        if (!grid) return int(QDialog::Rejected);
        QAbstractItemModel *model = grid->model();
        grid->setCurrentIndex(model->index(1, std::max(0, grid->currentIndex().column())));
        grid->setFocus(Qt::OtherFocusReason);
        seen.rowBefore = grid->currentIndex().row();
        const QMetaObject::Connection read = QObject::connect(model, &QAbstractItemModel::modelReset, [&seen] { ++seen.listsRead; });
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_Enter, Qt::KeypadModifier);
        QCoreApplication::processEvents();
        QObject::disconnect(read);
        seen.stayedOpen = dialog.isVisible();
        seen.gridKeptFocus = QApplication::focusWidget() == grid;
        seen.row = grid->currentIndex().row();
        if (dialog.isVisible()) dialog.reject();
        return dialog.result();
    };
}

// Opens the window of that name as the program opens it (through run_modal).
void open_window(const QString &name, const Db &db)
{
    const QList<qint64> aircraft{10, 20, 30};
    const QHash<QString, std::function<void()>> service{
        {QStringLiteral("d_ciselniky"), [&] { edit_code_list(db, kCodeListPage, nullptr); }},
        {QStringLiteral("d_spotreba"), [&] { show_fuel_consumption(db, aircraft, nullptr); }},
        {QStringLiteral("d_statistika_1"), [&] { open_member_counts(db, nullptr); }},
        {QStringLiteral("d_statistika_2"), [&] { open_aircraft_counts(db, nullptr); }},
    };
    if (service.contains(name)) {
        service.value(name)();
        return;
    }
    test::OpenedList list = test::open_list_window(name, db);
    run_modal(*list.window);
}

}  // namespace

class TestListKeys : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        settings() = ProgramSettings();
        settings().zobrazit_pomoc = false;
        program_state() = ProgramState();
        std::fill(std::begin(program_state().rights), std::end(program_state().rights), true);
    }

    void enterInAGridPressesNoButton_data()
    {
        QTest::addColumn<QString>("window");
        for (const QString &name : test::list_window_names()) QTest::newRow(qPrintable(name)) << name;
        // The service windows with a grid and buttons.
        for (const char *name : {"d_ciselniky", "d_spotreba", "d_statistika_1", "d_statistika_2"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void enterInAGridPressesNoButton()
    {
        QFETCH(QString, window);
        test::ListClub c;
        const QStringList stored = test::snapshot_all(c.db());
        const QStringList files = files_below(c.dir.path());
        EnterInGrid seen;
        {
            test::ModalScript runner(pressing_enter_in_grid(seen));
            open_window(window, c.db());
        }
        QCOMPARE(seen.windows, QStringList{window});
        QVERIFY(seen.stayedOpen);
        QVERIFY(seen.gridKeptFocus);
        QCOMPARE(seen.rowBefore, 1);
        QCOMPARE(seen.row, 1);
        QCOMPARE(seen.listsRead, 0);
        QCOMPARE(c.script.texts(), QStringList());
        QVERIFY(c.script.errors.isEmpty());
        QVERIFY(c.script.urls.isEmpty());
        QCOMPARE(test::snapshot_all(c.db()), stored);
        // The grid layout reaches velmora.ini only when the program ends.
        QCOMPARE(files_below(c.dir.path()), files);
        QCOMPARE(seen.defaultButtons, QStringList());
    }

    // The code lists are edited in their grid: Enter ends the editing of a
    // cell there, as a grid does, and confirms nothing.
    void enterEndsTheEditingOfACodeListCell()
    {
        test::TempClubDb club;
        test::TempProgramDir dir;
        test::Script script;
        const QStringList stored = test::snapshot_all(club.db());
        QString cell;
        bool stayedOpen = false;
        const test::ModalScript runner([&](QDialog &dialog) {
            auto &editor = static_cast<Td_ciselniky &>(dialog);
            if (!show_active(dialog)) return int(QDialog::Rejected);
            QTableView *grid = editor.grid();
            const QModelIndex label = editor.model()->index(0, kCodeTextColumn);
            grid->setCurrentIndex(label);
            grid->setFocus(Qt::OtherFocusReason);
            grid->edit(label);
            auto *typing = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            if (!typing) return int(QDialog::Rejected);
            typing->setText(QStringLiteral("čestný"));
            QTest::keyClick(typing, Qt::Key_Return);
            QCoreApplication::processEvents();
            QTest::keyClick(grid, Qt::Key_Return);
            QCoreApplication::processEvents();
            cell = label.data().toString();
            stayedOpen = dialog.isVisible() && QApplication::focusWidget() == grid;
            dialog.reject();
            return dialog.result();
        });
        QVERIFY(!edit_code_list(club.db(), kCodeListPage, nullptr));
        QVERIFY(stayedOpen);
        QCOMPARE(cell, QStringLiteral("čestný"));
        QCOMPARE(test::snapshot_all(club.db()), stored);
        QVERIFY(script.errors.isEmpty());
    }
};

VELMORA_TEST_MAIN(TestListKeys)
#include "test_list_keys.moc"
