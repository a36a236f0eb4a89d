// The login window, the new-user dialog and the settings dialog, filled in
// as a user would.
#include <QInputDialog>
#include <QScreen>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTimer>
#include <QWheelEvent>

#include "access/passwords.h"
#include "access/widgets/d_pristup.h"
#include "access/widgets/d_start.h"
#include "access/widgets/f_nastavenie.h"
#include "access_fixtures.h"
#include "core/kit/grid.h"
#include "core/kit/list_window.h"
#include "core/settings/date_filter.h"
#include "core/settings/ini_file.h"
#include "core/settings/setup_table.h"
#include "core/settings/shell_hooks.h"
#include "support/window_texts.h"

using namespace velmora;

namespace {

// The message expected after a wrong password when deleting a user.
const QString kWrongPassword = QStringLiteral("Nesprávne heslo na vymazanie údajov.");

// The program and club databases on the program's own connections, the
// shipped settings loaded, nobody logged in and the login off.
struct Program {
    // Resets the global ini, state and hooks and loads settings from the fresh program database.
    // The fixed clock, 10 May 2026, makes the current year 2026 in the year tests.
    Program()
    {
        ini() = IniFile();
        program_state() = ProgramState();
        shell_hooks() = ShellHooks();
        load_settings(db());
        script.setNow(QDateTime(QDate(2026, 5, 10), QTime(10, 0)));
    }
    // The hooks are reset on exit too, so a lambda capturing a test's locals does not outlive it.
    ~Program() { shell_hooks() = ShellHooks(); }
    const Db &db() const { return program.db(); }
    qint64 user(const QString &nick, bool mayAdminister)
    {
        // Each test user's password is its nick in lower case, so Eva's is "eva", as the deletion
        // test types it.
        return test::add_user_row(db(), nick, hash_password(nick.toLower()), mayAdminister, test::all_rights());
    }
    void logIn(const QString &nick, bool mayAdminister)
    {
        // Logging in also turns identity checking on, which decides what the access tab allows.
        settings().overovat_totoznost = true;
        program_state().user_nick = nick;
        program_state().may_administer = mayAdminister;
    }
    QString setupValue(const QString &column) const
    {
        // Returns the column as text, so flags and numbers compare as strings like "1".
        return db().scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM setup")).toString();
    }
    QStringList nicks() const
    {
        QStringList n;
        QSqlQuery q = db().exec(QStringLiteral("SELECT nick FROM pristup ORDER BY id_pristup"));
        while (q.next()) n << q.value(0).toString();
        return n;
    }

    // Members are built in this order before the constructor body runs, so the databases and the
    // clock script exist when the body uses them.
    test::TempProgramDb program;
    test::TempClubDb club;
    test::TempProgramDir dir;
    test::Script script;
};

// A control's value as the setup row stores it ("1"/"0" for a check box).
QString control_value(QWidget *w)
{
    // An unknown control type gives "?", which matches no row's value and so shows up in the
    // mismatch list.
    if (auto *c = qobject_cast<QCheckBox *>(w)) return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto *s = qobject_cast<QSpinBox *>(w)) return QString::number(s->value());
    if (auto *e = qobject_cast<QLineEdit *>(w)) return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w)) return c->currentText();
    return QStringLiteral("?");
}

void set_control(QWidget *w, const QString &value)
{
    // Each cast is tried in turn; a widget of none of these types is left unchanged.
    if (auto *c = qobject_cast<QCheckBox *>(w)) c->setChecked(value == u"1");
    if (auto *s = qobject_cast<QSpinBox *>(w)) s->setValue(value.toInt());
    if (auto *e = qobject_cast<QLineEdit *>(w)) e->setText(value);
    if (auto *c = qobject_cast<QComboBox *>(w)) c->setCurrentText(value);
}

// The users grid's visible column titles.
QStringList shown_columns(const TfNastavenie &d)
{
    QStringList shown;
    // Hidden columns are skipped, so only titles the user can see are returned.
    for (int c = 0; c < d.DBGrid1->model()->columnCount(); ++c)
        if (!d.DBGrid1->isColumnHidden(c)) shown << d.DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
    return shown;
}

bool select_user(TfNastavenie &d, const QString &nick)
{
    // The grid's model is cast to ListModel to read rows by field name; the first row whose nick
    // matches becomes current.
    auto *model = static_cast<ListModel *>(d.DBGrid1->model());
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->record(row).value(QStringLiteral("nick")).toString() == nick) {
            d.DBGrid1->setCurrentIndex(model->index(row, 1));
            return true;
        }
    return false;
}

}  // namespace

class TestAccessWindows : public QObject {
    Q_OBJECT
private slots:
    // The login window's texts, the masked password, the focus on "Meno"
    // and Enter moving on to "OK"; what was typed comes back only on "OK".
    void loginWindow()
    {
        // The script catches message boxes, so the last check can show that none appeared.
        test::Script script;
        program_state().version_number = QStringLiteral("1.0");
        program_state().version_date = QStringLiteral("12.12.2026");
        {
            // Shown without a modal loop, so the checks run while the window stays open.
            Td_start d;
            d.show();
            // The window must be active for the focus checks to mean anything.
            QApplication::setActiveWindow(&d);
            QVERIFY(QTest::qWaitForWindowActive(&d));
            QCOMPARE(d.objectName(), QStringLiteral("d_start"));
            QCOMPARE(d.windowTitle(), QStringLiteral("Dobrý deň, overenie prístupových práv k programu."));
            QStringList labels;
            for (QLabel *l : d.findChildren<QLabel *>()) labels << l->text();
            for (const char *text : {"Velmora", "Program eviduje", "- pilotov a lietadlá", "- finančné obraty", "- lety, PHM",
                                     "- členské príspevky", "- zápisníky pilotov", "Meno", "Heslo", "verzia: 1.0 12.12.2026"})
                QVERIFY2(labels.contains(QString::fromUtf8(text)), text);
            QCOMPARE(d.LabeledEdit2->echoMode(), QLineEdit::Password);
            QCOMPARE(QApplication::focusWidget(), d.LabeledEdit1);
            // Enter moves focus step by step: from Meno to Heslo, then from Heslo to OK.
            QTest::keyClicks(d.LabeledEdit1, QStringLiteral("Jan"));
            QTest::keyClick(d.LabeledEdit1, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), d.LabeledEdit2);
            QTest::keyClick(d.LabeledEdit2, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), d.Button1);
            // Enter on the last field only moved focus; the window did not close.
            QVERIFY(d.isVisible());
        }
        {
            // Fills and confirms the login window that show_login_window opens, returning the
            // dialog's result.
            test::ModalScript typed([](QDialog &d) {
                auto &login = static_cast<Td_start &>(d);
                login.LabeledEdit1->setText(QStringLiteral("Jan"));
                login.LabeledEdit2->setText(QStringLiteral("tajné"));
                login.Button1->click();
                return d.result();
            });
            const std::optional<Credentials> c = show_login_window(nullptr);
            QVERIFY(c);
            QCOMPARE(c->nick, QStringLiteral("Jan"));
            QCOMPARE(c->password, QStringLiteral("tajné"));
        }
        // Cancel after typing a nick gives no credentials.
        test::ModalScript cancelled([](QDialog &d) {
            auto &login = static_cast<Td_start &>(d);
            login.LabeledEdit1->setText(QStringLiteral("Jan"));
            login.Button2->click();
            return d.result();
        });
        QVERIFY(!show_login_window(nullptr));
        QVERIFY(script.messages.isEmpty());
    }

    // The login window stands in the middle of the screen, wherever its
    // parent (the main window not yet placed at the start) is.
    void loginWindowIsCentredOnTheScreen()
    {
        test::Script script;
        QWidget mainWindow;
        // The parent sits at the top left, away from the screen's centre, so a window centred on
        // the parent would fail.
        mainWindow.setGeometry(0, 0, 200, 100);
        Td_start d(&mainWindow);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const QPoint centre = d.screen()->availableGeometry().center();
        // Four pixels of Manhattan distance allow for rounding with odd sizes; the failure message
        // shows both centres.
        QVERIFY2((d.frameGeometry().center() - centre).manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2 / %3,%4")
                                                                                              .arg(d.frameGeometry().center().x())
                                                                                              .arg(d.frameGeometry().center().y())
                                                                                              .arg(centre.x())
                                                                                              .arg(centre.y())));
    }

    // "Potvrdiť" is enabled exactly while nick, password and repeat are
    // filled and equal, and goes off again when they stop being so.
    void newUserConfirm_data()
    {
        QTest::addColumn<QString>("nick");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<bool>("enabled");
        // Each row changes one field from the valid start; "heslo" against "Heslo" shows that the
        // comparison heeds letter case.
        QTest::newRow("all filled and equal") << "Jan"
                                              << "heslo"
                                              << "heslo" << true;
        QTest::newRow("no nick") << ""
                                 << "heslo"
                                 << "heslo" << false;
        QTest::newRow("no repeat") << "Jan"
                                   << "heslo"
                                   << "" << false;
        QTest::newRow("different repeat") << "Jan"
                                          << "heslo"
                                          << "Heslo" << false;
    }
    void newUserConfirm()
    {
        QFETCH(QString, nick);
        QFETCH(QString, password);
        QFETCH(QString, repeat);
        QFETCH(bool, enabled);
        Td_pristup d;
        // All fields are empty at first, so the button starts disabled.
        QVERIFY(!d.Button2->isEnabled());
        d.Edit1->setText(QStringLiteral("Jan"));
        d.Edit2->setText(QStringLiteral("heslo"));
        d.Edit3->setText(QStringLiteral("heslo"));
        // Checked as enabled first, so a false row proves the button went off again and did not
        // simply stay off.
        QVERIFY(d.Button2->isEnabled());
        d.Edit1->setText(nick);
        d.Edit2->setText(password);
        d.Edit3->setText(repeat);
        QCOMPARE(d.Button2->isEnabled(), enabled);
    }

    // The six module items in right order, "všetky" and "žiadne"; a password
    // with a character windows-1250 lacks keeps the dialog open.
    void newUserInput()
    {
        test::Script script;
        Td_pristup d;
        QCOMPARE(d.objectName(), QStringLiteral("d_pristup"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Prístup k programu"));
        QStringList items;
        for (int i = 0; i < d.CheckListBox1->count(); ++i) items << d.CheckListBox1->item(i)->text();
        QCOMPARE(items, module_right_names());
        QCOMPARE(d.Edit2->echoMode(), QLineEdit::Password);
        QCOMPARE(d.Edit3->echoMode(), QLineEdit::Password);
        d.bVsetky->click();
        // Unticking the third item after "všetky" gives rights with index 2 false.
        d.CheckListBox1->item(2)->setCheckState(Qt::Unchecked);
        d.CheckBox1->setChecked(true);
        d.Edit1->setText(QStringLiteral("Eva"));
        // Cyrillic letters are not in windows-1250, so the click is refused with the message and
        // the dialog is not accepted.
        d.Edit2->setText(QStringLiteral("пароль"));
        d.Edit3->setText(QStringLiteral("пароль"));
        const NewUser in = d.input();
        QCOMPARE(in.rights, (std::array<bool, 6>{true, true, false, true, true, true}));
        QVERIFY(in.mayAdminister);
        d.Button2->click();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Heslo obsahuje znak, ktorý nemožno použiť.")});
        // "žiadne" clears all six rights.
        d.bZiadne->click();
        QCOMPARE(d.input().rights, (std::array<bool, 6>{}));
        // "č" is in windows-1250, so this password is accepted.
        d.Edit2->setText(QStringLiteral("čaj"));
        d.Edit3->setText(QStringLiteral("čaj"));
        d.Button2->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    // Each control shows its own setting and, after "Skončiť a zapísať",
    // its own setup column holds what it was changed to; the date filter is
    // rebuilt and the main window told.
    void everyControlRoundTrips()
    {
        Program p;
        p.user(QStringLiteral("supervisor"), true);
        // Each row names a control, its setup column, the stored value and the value typed in;
        // every after differs from its before, so a control that is not saved shows up.
        struct Row {
            const char *control, *column, *before, *after;
        };
        const Row rows[] = {
            {"SpinEdit3", "pocet_hodin_bmoto", "6", "7"},
            {"CheckBox3", "predosly_rok", "1", "0"},
            {"CheckBox4", "automaticka_zaloha", "0", "1"},
            {"LabeledEdit8", "cena_za_navijak_", "8,5", "12,5"},
            {"SpinEdit4", "pocet_desatinnych_miest", "4", "3"},
            {"CheckBox5", "zobrazit_pomoc", "0", "1"},
            {"CheckBox6", "zvyraznovat_grid", "1", "0"},
            {"CheckBox7", "pomocne_tlacidla", "0", "1"},
            {"CheckBox8", "zobrazit_detaily", "1", "0"},
            {"CheckBox10", "uplatnovat_zlavu_pri_prelete", "0", "1"},
            {"CheckBox12", "automaticky_opravovat", "1", "0"},
            {"CheckBox13", "zobrazit_splashscreen", "0", "1"},
            {"ComboBox1", "default_vzlet", "LZIB", "LZOC"},
            {"ComboBox2", "default_pristatie", "Nitra", "Senica"},
            {"CheckBox15", "platba_z_konta", "1", "0"},
            {"SpinEdit1", "upozornovat_terminy", "20", "45"},
            {"symbol_meny", "symbol_meny", "Sk", "EUR"},
            {"CheckBox16", "kontrolovat_terminy", "0", "1"},
            {"CheckBox9", "auto_spustanie_tlace", "1", "0"},
            {"Edit1", "rok_od", "2010", "2020"},
            {"Edit2", "rok_do", "2011", "2022"},
            {"CheckBox17", "test_tlacidla", "1", "0"},
            {"CheckBox14", "zobrazit_na_ploche", "0", "1"},
            {"CheckBox18", "upozornovat_odchod", "1", "0"},
            {"SpinEdit2", "hodin_prehliadky", "3", "4"},
            {"CheckBox19", "aktivny_zaznam", "0", "1"},
            {"SpinEdit6", "pocet_phomo", "11", "12"},
            {"CheckBox20", "auto_zoradovanie", "1", "0"},
            {"LabeledEdit1", "klub_nazov", "Aeroklub", "Aeroklub Nitra"},
            {"LabeledEdit2", "klub_adresa", "Letisko 1", "Letisko 2"},
            {"LabeledEdit3", "klub_mesto", "949 01 Nitra", "949 02 Nitra"},
            {"LabeledEdit4", "klub_telefon", "037 1", "037 2"},
            {"LabeledEdit5", "klub_fax", "037 3", "037 4"},
            {"LabeledEdit6", "klub_mobil", "0905 1", "0905 2"},
            {"LabeledEdit7", "klub_e_mail", "a@klub.sk", "b@klub.sk"},
            {"LabeledEdit13", "klub_ICO", "123", "456"},
            {"LabeledEdit14", "klub_DIC", "789", "012"},
            {"CheckBox11", "overovat_totoznost", "0", "1"},
            {"SpinEdit5", "limit_overenia", "15", "25"},
        };
        // Written straight into setup and then loaded, so the dialog must show these values rather
        // than the shipped ones.
        for (const Row &r : rows)
            p.db().exec(QStringLiteral("UPDATE setup SET %1 = ?").arg(QString::fromLatin1(r.column)), {QString::fromUtf8(r.before)});
        // The colour chooser must be shown 65280, the value stored here; filtrovat_rok = 1 is the
        // current-year filter choice checked below.
        p.db().exec(QStringLiteral("UPDATE setup SET farba_zvyraznenia = 65280, filtrovat_rok = 1, filtrovat_vyber = 0"));
        load_settings(p.db());
        int confirmed = 0;
        // Counts how often the main window is told of confirmed settings; exactly once is
        // expected.
        shell_hooks().settingsConfirmed = [&] { ++confirmed; };
        const auto saved = colour_chooser();
        QList<int> presented;
        // Replaces the colour dialog: it records the value it is shown and answers 0x0000FF, saved
        // as 255.
        colour_chooser() = [&](int bgr, QWidget *) -> std::optional<int> {
            presented << bgr;
            return 0x0000FF;
        };
        QStringList shown;
        test::ModalScript fill([&](QDialog &dialog) {
            auto &d = static_cast<TfNastavenie &>(dialog);
            d.show();
            for (const Row &r : rows) {
                QWidget *w = d.findChild<QWidget *>(QString::fromLatin1(r.control));
                // A missing control or a wrong shown value is recorded rather than failing at
                // once, so one run lists every mismatch.
                if (!w || control_value(w) != QString::fromUtf8(r.before))
                    shown << QStringLiteral("%1 shows '%2'").arg(QString::fromLatin1(r.control), w ? control_value(w) : QString());
                if (w) set_control(w, QString::fromUtf8(r.after));
            }
            if (!d.RadioGroup1->button(kFilterCurrentYear)->isChecked()) shown << QStringLiteral("the filter choice");
            // Switching to the range choice should store filtrovat_vyber 1 and filtrovat_rok 0.
            d.RadioGroup1->button(kFilterRange)->setChecked(true);
            // Clicking Panel1 is what calls the colour chooser here.
            d.Panel1->click();
            d.Button1Click();
            return d.result();
        });
        // True because Button1Click accepted the dialog.
        QVERIFY(run_settings_dialog(p.db(), p.club.db(), nullptr));
        // Restored before the checks, so a failing QCOMPARE does not leave the fake chooser in
        // place.
        colour_chooser() = saved;
        QCOMPARE(shown, QStringList());
        QCOMPARE(presented, QList<int>{65280});
        for (const Row &r : rows) QCOMPARE(p.setupValue(QString::fromLatin1(r.column)), QString::fromUtf8(r.after));
        QCOMPARE(p.setupValue(QStringLiteral("farba_zvyraznenia")), QStringLiteral("255"));
        QCOMPARE(p.setupValue(QStringLiteral("filtrovat_vyber")), QStringLiteral("1"));
        QCOMPARE(p.setupValue(QStringLiteral("filtrovat_rok")), QStringLiteral("0"));
        // The range 2020 to 2022 gives bounds one day outside it, 31 Dec 2019 and 1 Jan 2023.
        QCOMPARE(global_date_filter().lower, QDate(2019, 12, 31));
        QCOMPARE(global_date_filter().upper, QDate(2023, 1, 1));
        QCOMPARE(confirmed, 1);
        QVERIFY(p.script.messages.isEmpty());
    }

    // "od" below 2000 and "do" after the current year are refused on
    // leaving the field and again on "Skončiť a zapísať", which then keeps
    // the dialog open with nothing changed.
    void yearLimits()
    {
        Program p;
        TfNastavenie d(p.db(), p.club.db());
        d.show();
        // The fixed clock makes the current year 2026.
        QCOMPARE(d.RadioGroup1->button(kFilterCurrentYear)->text(), QStringLiteral("za rok 2026"));
        d.Edit1->setText(QStringLiteral("1999"));
        // leaveField runs the check made when focus leaves the field.
        d.leaveField(d.Edit1);
        d.Edit2->setText(QStringLiteral("2027"));
        d.leaveField(d.Edit2);
        // One message per refused field: 1999 is below 2000, and 2027 is after 2026.
        QCOMPARE(p.script.texts(),
                 QStringList({QStringLiteral("Spodný limit rokov je 2000"), QStringLiteral("Horný limit rokov je 2026")}));
        d.Edit1->setText(QStringLiteral("2000"));
        d.leaveField(d.Edit1);
        // A change that must not be saved while a year is refused.
        d.CheckBox3->setChecked(!settings().predosly_rok);
        d.Button1Click();
        // Only the upper limit is still wrong, so the save adds exactly one message.
        QCOMPARE(p.script.texts().size(), 3);
        QCOMPARE(p.script.texts().last(), QStringLiteral("Horný limit rokov je 2026"));
        QVERIFY(d.isVisible());
        // The setting still holds the old value: the flipped check box was not written.
        QCOMPARE(settings().predosly_rok, !d.CheckBox3->isChecked());
        // The year fields take at most four digits.
        d.Edit2->clear();
        d.Edit2->setFocus();
        // Letters are dropped and a fifth digit refused, so "2a0x255" gives "2025".
        QTest::keyClicks(d.Edit2, QStringLiteral("2a0x255"));
        QCOMPARE(d.Edit2->text(), QStringLiteral("2025"));
    }

    // Enter moves on from a spin edit and a check box; the winch price takes
    // digits and the comma only.
    void keys()
    {
        Program p;
        TfNastavenie d(p.db(), p.club.db());
        d.show();
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // Enter from SpinEdit3 goes to CheckBox3, then to CheckBox4.
        d.SpinEdit3->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d.CheckBox3);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d.CheckBox4);
        d.LabeledEdit8->clear();
        d.LabeledEdit8->setFocus();
        // "1a2.5" becomes "12,5": the letter is dropped and the point turns into a comma.
        QTest::keyClicks(d.LabeledEdit8, QStringLiteral("1a2.5"));
        QCOMPARE(d.LabeledEdit8->text(), QStringLiteral("12,5"));
        QVERIFY(d.isVisible());
    }

    // Cancelling keeps every setting, the filter choice too, while a user
    // added meanwhile stays; the set-up runs on the first showing only.
    void cancelKeepsSettingsButNotUsers()
    {
        Program p;
        const bool predoslyRok = settings().predosly_rok;
        const QString club = settings().klub_nazov;
        test::ModalScript runner([&](QDialog &dialog) {
            // One script answers both dialogs, told apart by object name: the new-user dialog and
            // the settings dialog itself.
            if (dialog.objectName() == u"d_pristup") {
                auto &d = static_cast<Td_pristup &>(dialog);
                d.Edit1->setText(QStringLiteral("Jan"));
                d.Edit2->setText(QStringLiteral("heslo"));
                d.Edit3->setText(QStringLiteral("heslo"));
                // A new user with no rights ticked, which later reads as "000000".
                d.Button2->click();
                return d.result();
            }
            auto &d = static_cast<TfNastavenie &>(dialog);
            d.show();
            d.CheckBox3->setChecked(!predoslyRok);
            d.LabeledEdit1->setText(QStringLiteral("Iný klub"));
            d.RadioGroup1->button(kFilterCurrentYear)->setChecked(true);
            // Shown again (as after a message box): nothing is reset.
            d.hide();
            d.show();
            // If showing again reset the check box, the dialog is accepted, so the check on
            // run_settings_dialog's result fails.
            if (d.CheckBox3->isChecked() == predoslyRok) return int(QDialog::Accepted);
            // Button3 adds a user through the new-user dialog, then Button2 closes the settings
            // without saving.
            d.Button3Click();
            d.Button2->click();
            return d.result();
        });
        // False because the dialog was cancelled.
        QVERIFY(!run_settings_dialog(p.db(), p.club.db(), nullptr));
        QCOMPARE(settings().predosly_rok, predoslyRok);
        QCOMPARE(settings().klub_nazov, club);
        // Neither filter flag is set, although the current-year choice was clicked, since the
        // dialog was cancelled.
        QVERIFY(!settings().filtrovat_rok && !settings().filtrovat_vyber);
        QCOMPARE(p.setupValue(QStringLiteral("klub_nazov")), club);
        QCOMPARE(p.setupValue(QStringLiteral("filtrovat_rok")), QStringLiteral("0"));
        // The user added during the dialog was written at once and outlasts the cancel.
        QCOMPARE(p.nicks(), QStringList{QStringLiteral("Jan")});
        QCOMPARE(test::stored_rights(p.db(), int_of(p.db().scalar(QStringLiteral("SELECT id_pristup FROM pristup")))),
                 QStringLiteral("000000"));
        // The grid's layout is kept under the dialog's name: its titles and
        // visibility, but no width the user did not set.
        QCOMPARE(ini().readString(QStringLiteral("fNastavenie"), QStringLiteral("grid_visibility_1")), QStringLiteral("1"));
        QVERIFY(!ini().valueExists(QStringLiteral("fNastavenie"), QStringLiteral("grid_1")));
        QVERIFY(p.script.messages.isEmpty());
    }

    // Who may do what on the tab "Prístup": the grid shows the nick to all
    // and the administrator flag to administrators, never the password;
    // "Pridať", "Zmazať" and the login settings follow who sits at the PC.
    void accessTabFollowsTheActor_data()
    {
        QTest::addColumn<bool>("loginOn");
        QTest::addColumn<bool>("mayAdminister");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<bool>("administers");
        const QStringList all{QStringLiteral("nick"), QStringLiteral("moze_pridavat")};
        // With the login off, everyone administers; with it on, only an administrator sees
        // moze_pridavat and may add or delete.
        QTest::newRow("login off") << false << false << all << true;
        QTest::newRow("administrator") << true << true << all << true;
        QTest::newRow("other user") << true << false << QStringList{QStringLiteral("nick")} << false;
    }
    void accessTabFollowsTheActor()
    {
        QFETCH(bool, loginOn);
        QFETCH(bool, mayAdminister);
        QFETCH(QStringList, columns);
        QFETCH(bool, administers);
        Program p;
        p.user(QStringLiteral("supervisor"), true);
        // Two users: supervisor first, then Jan with this row's administrator flag.
        p.user(QStringLiteral("Jan"), mayAdminister);
        if (loginOn) p.logIn(QStringLiteral("Jan"), mayAdminister);
        TfNastavenie d(p.db(), p.club.db());
        d.show();
        QCOMPARE(shown_columns(d), columns);
        QCOMPARE(d.DBGrid1->model()->rowCount(), 2);
        QCOMPARE(d.Button3->isEnabled(), administers);
        QCOMPARE(d.CheckBox11->isEnabled(), administers);
        QCOMPARE(d.SpinEdit5->isEnabled(), administers);
        // The first row is the supervisor's: never deletable here.
        QVERIFY(!d.Button5->isEnabled());
        // The second row, Jan's, may be deleted only by someone who administers.
        d.navNext->click();
        QCOMPARE(d.Button5->isEnabled(), administers);
        d.navFirst->click();
        QVERIFY(!d.Button5->isEnabled());
        d.navLast->click();
        // navLast lands on the highest key, which is Jan's.
        QCOMPARE(d.currentUserKey(), int_of(p.db().scalar(QStringLiteral("SELECT max(id_pristup) FROM pristup"))));
    }

    // The users grid takes the program's wheel rule: a notch back moves to
    // the next user (the dialog follows the row as for a click), two half
    // notches forward back again.
    void usersGridTakesTheWheel()
    {
        Program p;
        p.user(QStringLiteral("supervisor"), true);
        p.user(QStringLiteral("Jan"), false);
        // Installs the program's wheel handling for grids before the dialog is built.
        install_grid_wheel_hook();
        TfNastavenie d(p.db(), p.club.db());
        d.show();
        // Brings the tab holding the grid to the front, so the grid can take focus.
        for (auto *tabs : d.findChildren<QTabWidget *>())
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(d.DBGrid1)) tabs->setCurrentIndex(i);
        QApplication::setActiveWindow(&d);
        d.DBGrid1->setFocus();
        if (!d.DBGrid1->hasFocus()) QSKIP("no focus on this platform");
        d.navFirst->click();
        QVERIFY(!d.Button5->isEnabled());
        auto turn = [&](int delta) {
            // The y of the angle delta is the wheel turn: 120 is one notch, and negative means
            // turned back toward the user.
            QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(d.DBGrid1->viewport(), &e);
        };
        // -120 is one notch back: one row down, to Jan, who may be deleted.
        turn(-120);
        QCOMPARE(d.DBGrid1->currentIndex().row(), 1);
        QVERIFY(d.Button5->isEnabled());
        // +60 is half a notch and moves nothing; a second +60 makes a full notch and moves back to
        // row 0.
        turn(60);
        QCOMPARE(d.DBGrid1->currentIndex().row(), 1);
        turn(60);
        QCOMPARE(d.DBGrid1->currentIndex().row(), 0);
        QVERIFY(!d.Button5->isEnabled());
    }

    // Deleting another administrator asks his password masked: a wrong one
    // deletes nothing, the right one deletes after the question.
    void deletingAnAdministratorAsksHisPassword()
    {
        Program p;
        p.user(QStringLiteral("supervisor"), true);
        p.user(QStringLiteral("Jan"), true);
        p.user(QStringLiteral("Eva"), true);
        p.logIn(QStringLiteral("Jan"), true);
        TfNastavenie d(p.db(), p.club.db());
        d.show();
        QVERIFY(select_user(d, QStringLiteral("Eva")));
        QVERIFY(d.Button5->isEnabled());
        // Each scripted password answers the next prompt; "zle" is not Eva's "eva".
        p.script.password(QStringLiteral("zle"));
        d.Button5Click();
        QCOMPARE(p.script.passwordPrompts.size(), 1);
        QCOMPARE(p.script.passwordPrompts[0],
                 std::make_pair(QStringLiteral("Zadajte heslo osoby, ktorú idete vymazať."), QStringLiteral("Sem vložte heslo")));
        QCOMPARE(p.script.texts(), QStringList{kWrongPassword});
        // Cancelling the password deletes nothing and says nothing.
        d.Button5Click();
        QCOMPARE(p.script.texts().size(), 1);
        QVERIFY(select_user(d, QStringLiteral("Eva")));
        p.script.password(QStringLiteral("eva"));
        // With the right password, the question that follows is answered yes.
        p.script.answer(kYes);
        d.Button5Click();
        // The question puts a carriage return before "pre osobu".
        QCOMPARE(p.script.texts().last(), QStringLiteral("Prajete si zrušiť prístupové práva k programu \rpre osobu: Eva"));
        // Eva is gone from the table and from the grid.
        QCOMPARE(p.nicks(), QStringList({QStringLiteral("supervisor"), QStringLiteral("Jan")}));
        QCOMPARE(d.DBGrid1->model()->rowCount(), 2);
        QVERIFY(p.script.errors.isEmpty());
    }

    // The real masked input: its characters hidden, its buttons in Slovak,
    // what was typed returned on "OK" only.
    void realPasswordInput()
    {
        test::Script script;
        install_widget_interaction();
        const auto answer = [](bool ok) {
            // Queued so it runs inside the input dialog's own event loop, since ask_password
            // blocks until the dialog closes.
            QTimer::singleShot(0, [ok] {
                // activeModalWidget is the open input dialog.
                auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
                QVERIFY(box);
                QCOMPARE(box->textEchoMode(), QLineEdit::Password);
                QCOMPARE(box->okButtonText(), QStringLiteral("OK"));
                QCOMPARE(box->cancelButtonText(), QStringLiteral("Zrušiť"));
                QCOMPARE(box->labelText(), QStringLiteral("Sem vložte heslo"));
                box->setTextValue(QStringLiteral("tajné"));
                // On reject, the text typed in must not come back.
                ok ? box->accept() : box->reject();
            });
        };
        answer(true);
        QCOMPARE(ask_password(QStringLiteral("Zadajte heslo osoby, ktorú idete vymazať."), QStringLiteral("Sem vložte heslo")),
                 std::optional<QString>(QStringLiteral("tajné")));
        answer(false);
        QCOMPARE(ask_password(QStringLiteral("Zadajte heslo osoby, ktorú idete vymazať."), QStringLiteral("Sem vložte heslo")),
                 std::nullopt);
    }

    // Every text of the three windows shows whole, each tab of the settings.
    void textsShowWhole()
    {
        Program p;
        p.user(QStringLiteral("supervisor"), true);
        QStringList clipped;
        // Each widened for its caption as run_modal widens it.
        Td_start login;
        fit_caption(login);
        clipped << test::clipped_when_shown(&login);
        Td_pristup user;
        fit_caption(user);
        clipped << test::clipped_when_shown(&user);
        TfNastavenie d(p.db(), p.club.db());
        fit_caption(d);
        // Every tab page is made current and checked in turn, so the text on each tab is checked.
        for (int tab = 0; tab < d.PageControl1->count(); ++tab) {
            d.PageControl1->setCurrentIndex(tab);
            clipped << test::clipped_when_shown(&d);
        }
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
    }
};

VELMORA_TEST_MAIN(TestAccessWindows)
#include "test_access_windows.moc"
