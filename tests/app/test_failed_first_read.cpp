// A window that could not read what it shows writes nothing. Each dialog
// that reads on its first showing is opened while the database it reads
// cannot be reached (the club's for the member dialogs, the program
// database "access_" for the settings), the database comes back, the user
// fills in an entry and confirms: the failure is told once, the dialog is
// cancelled, and nothing stored changes, neither in the databases nor in
// the settings the program holds. Each list window whose first read fails
// is not opened empty as if it had no rows: its opener stops with the
// message.
#include <memory>

#include "access/widgets/f_nastavenie.h"
#include "aircraft/widgets/fuel_windows.h"
#include "aircraft/widgets/z_cena.h"
#include "aircraft/widgets/z_lietadlo.h"
#include "aircraft/widgets/z_prehliadky.h"
#include "aircraft/widgets/z_sposobilost.h"
#include "app/write_routines.h"
#include "core/settings/setup_table.h"
#include "flights/widgets/z_zapisnik.h"
#include "members/widgets/d_clenstvo.h"
#include "members/widgets/d_konto.h"
#include "members/widgets/member_dialogs.h"
#include "members/widgets/member_flows.h"
#include "members/widgets/z_clen.h"
#include "members/widgets/z_kvalifikacia.h"
#include "support/modal_script.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// The database a window reads.
enum class Reads { Club, Program };

// The club of the write tests, its settings stored away from their defaults
// (the login on, payment from the account, "€", 5 hours) and loaded.
struct SettledClub : Club {
    SettledClub()
    {
        programDb().exec(QStringLiteral("UPDATE setup SET overovat_totoznost = 1, platba_z_konta = 1, symbol_meny = ?, "
                                        "pocet_hodin_bmoto = 5, automaticka_zaloha = 1, farba_zvyraznenia = 65280"),
                         {QStringLiteral("€")});
        load_settings(programDb());
        program_state().user_nick = QString::fromLatin1(kSupervisorNick);
        program_state().may_administer = true;
    }

    std::unique_ptr<UnreachableDatabase> away(Reads reads) const
    {
        return reads == Reads::Club ? std::make_unique<UnreachableDatabase>(club) : std::make_unique<UnreachableDatabase>(program);
    }

    // Every stored row a window could write, and the settings the program
    // holds as the setup row would store them.
    QStringList stored() const
    {
        const TempProgramDb held(QStringLiteral("held"));
        save_settings(held.db(), settings(), true);
        return everything() + snapshot(programDb(), {QStringLiteral("setup")}) + snapshot(held.db(), {QStringLiteral("setup")});
    }
};

struct DialogCase {
    const char *name;
    Reads reads;
    std::function<void(SettledClub &)> open;  // as its window opens it
    std::function<void(QDialog &)> confirm;   // a valid entry typed, confirmed
    QStringList toldAfter = {};               // what follows the failure's message
};

const QList<DialogCase> &dialog_cases()
{
    static const QList<DialogCase> cases = {
        {"settings", Reads::Program, [](SettledClub &c) { run_settings_dialog(c.programDb(), c.db(), nullptr); },
         [](QDialog &dialog) { static_cast<TfNastavenie &>(dialog).Button1Click(); }},
        {"membership fee", Reads::Club, [](SettledClub &c) { open_membership_fee(c.db(), 4, nullptr); },
         [](QDialog &dialog) {
             auto &d = static_cast<Td_clenstvo &>(dialog);
             d.Edit6->setText(QStringLiteral("4"));
             d.Edit2->setText(QStringLiteral("30"));
             d.Edit8->setText(QStringLiteral("1"));
             d.Edit3->setText(QStringLiteral("2026"));
             d.Edit4->setText(QStringLiteral("1"));
             d.Button2->click();
         }},
        {"cash-book entry", Reads::Club, [](SettledClub &c) { open_cashbook_entry(c.db(), QStringLiteral("3"), nullptr); },
         [](QDialog &dialog) {
             auto &d = static_cast<Td_konto &>(dialog);
             d.Edit6->setText(QStringLiteral("3"));
             d.Edit2->setText(QStringLiteral("100"));
             d.Edit4->setText(QStringLiteral("1"));
             d.Edit7->setText(QStringLiteral("2"));
             d.Button2->click();
         }},
        {"tracked data", Reads::Club,
         [](SettledClub &c) {
             Tz_kvalifikacia list(c.db(), 1);
             QVERIFY(list.reopen());
             list.Pridat();
         },
         [](QDialog &dialog) {
             auto &d = static_cast<Td_kvalifikacia &>(dialog);
             d.Edit1->setText(QStringLiteral("1"));
             d.Edit2->setText(QStringLiteral("2"));
             d.Edit3->setText(QStringLiteral("1.3.2027"));
             d.Button2->click();
         }},
        // No type chosen asks whether to choose again; "Nie" selects nobody.
        {"membership type for voting",
         Reads::Club,
         [](SettledClub &c) {
             Tz_clen list(c.db());
             QVERIFY(list.reopen());
             list.votingButton->click();
         },
         [](QDialog &dialog) {
             auto &d = static_cast<Td_typ_clenstva &>(dialog);
             d.Edit8->setText(QStringLiteral("1"));
             d.Button2->click();
         },
         {QString::fromUtf8(kRepeatTypeQuestion)}},
    };
    return cases;
}

// How a list's first read fails: the database out of reach, or only the
// list's own table (the window's other reads, before it, succeed).
struct ListCase {
    const char *name;
    std::function<void(const Club &)> open;
    QString table = {};  // "": the club database cannot be reached
};

const QList<ListCase> &list_cases()
{
    static const QList<ListCase> cases = {
        {"refuellings", [](const Club &) { open_refuelling_list(nullptr); }},
        {"main-tank deliveries", [](const Club &) { open_deliveries_list(nullptr); }},
        {"technical records", [](const Club &c) { open_technical_records(c.db(), 30, nullptr); }},
        {"inspections", [](const Club &c) { open_inspections(c.db(), 30, nullptr); }},
        {"aircraft", [](const Club &) { open_aircraft_list(nullptr); }},
        {"logbooks", [](const Club &c) { show_logbook_window(c.db(), 0, 2, nullptr); }},
        {"fuel prices", [](const Club &c) { open_fuel_price_list(c.db(), nullptr); }, QStringLiteral("cena_PHM")},
        {"prices per hour", [](const Club &c) { open_price_list(c.db(), 30, nullptr); }, QStringLiteral("cena")},
    };
    return cases;
}

// The club's table under another name for the life of the object.
class TableAway {
public:
    TableAway(const Db &db, const QString &table) : db_(db), table_(table)
    {
        db_.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %1_mimo").arg(table_));
    }
    ~TableAway() { db_.exec(QStringLiteral("ALTER TABLE %1_mimo RENAME TO %1").arg(table_)); }
    TableAway(const TableAway &) = delete;
    TableAway &operator=(const TableAway &) = delete;

private:
    Db db_;
    QString table_;
};

}  // namespace

class TestFailedFirstRead : public QObject {
    Q_OBJECT
private slots:
    void dialogStoresNothing_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < dialog_cases().size(); ++i) QTest::newRow(dialog_cases()[i].name) << i;
    }
    void dialogStoresNothing()
    {
        QFETCH(int, index);
        const DialogCase &row = dialog_cases()[index];
        SettledClub c;
        const QStringList before = c.stored();
        int runs = 0;
        bool cancelled = false;
        {
            ModalScript modal([&](QDialog &dialog) {
                ++runs;
                {
                    const auto away = c.away(row.reads);
                    dialog.show();
                }
                row.confirm(dialog);
                cancelled = !dialog.isVisible() && dialog.result() == QDialog::Rejected;
                return dialog.result();
            });
            row.open(c);
        }
        QCOMPARE(runs, 1);
        QVERIFY(cancelled);
        QCOMPARE(c.script.texts(), QStringList{QString::fromUtf8(kConnectionLostText)} + row.toldAfter);
        QVERIFY(c.script.errors.isEmpty());
        QCOMPARE(c.stored(), before);
        QVERIFY(settings().overovat_totoznost);
        QVERIFY(settings().platba_z_konta);
        QCOMPARE(settings().symbol_meny, QStringLiteral("€"));
        QCOMPARE(settings().pocet_hodin_bmoto, 5);
    }

    // Run by the real modal loop, the settings dialog that could not read
    // "access_" closes by itself once its message is told.
    void settingsDialogClosesByItself()
    {
        SettledClub c;
        const QStringList before = c.stored();
        bool stuck = false;
        // Ends a loop that would otherwise wait for a human.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, this, [&] {
            stuck = true;
            if (QWidget *w = QApplication::activeModalWidget()) w->hide();
        });
        watchdog.start(5000);
        {
            const auto away = c.away(Reads::Program);
            QVERIFY(!run_settings_dialog(c.programDb(), c.db(), nullptr));
        }
        QVERIFY(!stuck);
        QCOMPARE(c.script.texts(), QStringList{QString::fromUtf8(kConnectionLostText)});
        QCOMPARE(c.stored(), before);
    }

    void listIsNotOpenedEmpty_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < list_cases().size(); ++i) QTest::newRow(list_cases()[i].name) << i;
    }
    void listIsNotOpenedEmpty()
    {
        QFETCH(int, index);
        const ListCase &row = list_cases()[index];
        Club c;
        QStringList shown;
        ModalScript modal([&](QDialog &window) {
            shown << window.objectName();
            return int(QDialog::Rejected);
        });
        {
            std::unique_ptr<UnreachableDatabase> away;
            std::unique_ptr<TableAway> tableAway;
            if (row.table.isEmpty())
                away = std::make_unique<UnreachableDatabase>(c.club);
            else
                tableAway = std::make_unique<TableAway>(c.db(), row.table);
            row.open(c);
        }
        QCOMPARE(shown, QStringList());
        if (row.table.isEmpty()) {
            QCOMPARE(c.script.texts(), QStringList{QString::fromUtf8(kConnectionLostText)});
            QVERIFY(c.script.errors.isEmpty());
        } else {
            QVERIFY(c.script.messages.isEmpty());
            QCOMPARE(c.script.errors.size(), 1);
        }
        // Once the database is back, the list opens.
        row.open(c);
        QCOMPARE(shown.size(), 1);
    }
};

VELMORA_TEST_MAIN(TestFailedFirstRead)
#include "test_failed_first_read.moc"
