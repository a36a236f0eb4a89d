/*
 * Tests the settings dialog's model. settings_form builds a SettingsForm from a ProgramSettings,
 * and the test edits its values and filterChoice. confirm_settings then checks them and copies
 * them into the settings; save_settings writes the setup row and load_settings reads it back. Each
 * check gets a fixed date and an actor, so those inputs decide the upper year limit, the
 * current-year filter label and who may switch the login. test::Script records every message
 * shown, so a test can assert both the outcome and exactly what the user was told.
 */
#include <QSqlQuery>
#include <QSqlRecord>

#include "access/login.h"
#include "access/passwords.h"
#include "access/settings_form.h"
#include "access_fixtures.h"
#include "core/settings/setup_table.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// Fixed so results do not depend on the clock: the upper year limit and the current-year filter
// item both come out as 2026 from this date.
const QDate kToday(2026, 5, 10);
// An actor with the login off, nobody logged in and no administer right. confirm_settings still
// accepts changes from it, including switching the login on once some stored user may administer.
const AccessActor kLoginOff{false, false, QString()};
// The refusal expected when the login is switched on while no stored user may administer.
const QString kCannotSwitchOn =
    QStringLiteral("Overovanie totožnosti nemožno zapnúť, kým žiadna oprávnená osoba nemôže spravovať oprávnené osoby.");

// Reads the settings as a program start would, so calling it again after save_settings stands for
// a restart.
ProgramSettings shipped(const Db &db)
{
    ProgramSettings s;
    load_settings(db, s);
    return s;
}

// The stored row, every value as text ("1"/"0" for Booleans).
QVariantMap setup_row(const Db &db)
{
    // The first row read is taken as the stored settings.
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM setup"));
    q.next();
    QVariantMap row;
    // Column names are lower-cased, so klub_ICO and klub_DIC are found as klub_ico and klub_dic in
    // the expected map.
    for (int i = 0; i < q.record().count(); ++i) row.insert(q.record().fieldName(i).toLower(), q.value(i).toString());
    return row;
}

}  // namespace

class TestSettingsForm : public QObject {
    Q_OBJECT
private slots:
    // Every control reaches its own setup column through "Skončiť a zapísať"
    // and the save; what has no control keeps its stored value.
    void everyControlReachesItsColumn()
    {
        test::Script script;
        test::TempProgramDb program;
        const Db &db = program.db();
        // An administering user is needed because the form below switches the login on, which
        // confirm_settings refuses while nobody may administer.
        test::add_user_row(db, QStringLiteral("supervisor"), hash_password(QStringLiteral("s")), true, test::all_rights());
        ProgramSettings s = shipped(db);
        // Snapshot before any change: every column not listed below must still hold this value
        // afterwards.
        const QVariantMap before = setup_row(db);
        SettingsForm form = settings_form(s, true);
        ProgramSettings &c = form.values;
        c.pocet_hodin_bmoto = 7;
        c.predosly_rok = true;
        c.automaticka_zaloha = false;
        c.cena_za_navijak_ = QStringLiteral("12,5");
        c.pocet_desatinnych_miest = 3;
        c.zobrazit_pomoc = false;
        c.zvyraznovat_grid = false;
        c.pomocne_tlacidla = false;
        c.farba_zvyraznenia = 0x00FF80;
        c.zobrazit_detaily = true;
        c.uplatnovat_zlavu_pri_prelete = true;
        c.automaticky_opravovat = true;
        c.zobrazit_splashscreen = false;
        c.default_vzlet = QStringLiteral("Nitra");
        c.default_pristatie = QStringLiteral("Prievidza");
        c.platba_z_konta = false;
        c.upozornovat_terminy = 45;
        c.symbol_meny = QStringLiteral("Sk");
        c.kontrolovat_terminy = true;
        c.auto_spustanie_tlace = false;
        c.rok_od = QStringLiteral("2020");
        c.rok_do = QStringLiteral("2026");
        c.test_tlacidla = true;
        c.zobrazit_na_ploche = false;
        c.upozornovat_odchod = false;
        c.hodin_prehliadky = 4;
        c.aktivny_zaznam = true;
        c.pocet_phomo = 12;
        c.auto_zoradovanie = false;
        c.klub_nazov = QStringLiteral("Aeroklub Čierna hora");
        c.klub_adresa = QStringLiteral("Letisko 1");
        c.klub_mesto = QStringLiteral("949 01 Nitra");
        c.klub_telefon = QStringLiteral("037/111");
        c.klub_fax = QStringLiteral("037/112");
        c.klub_mobil = QStringLiteral("0905 111");
        c.klub_e_mail = QStringLiteral("klub@example.sk");
        c.klub_ICO = QStringLiteral("12345678");
        c.klub_DIC = QStringLiteral("2020");
        c.overovat_totoznost = true;
        c.limit_overenia = 25;
        // The range choice is stored as filtrovat_vyber, which is why that column appears among
        // the changed ones as "1".
        form.filterChoice = kFilterRange;
        // Carried by the form but without a control.
        c.data = QStringLiteral("/iny.vlm");
        c.predosly_zaznam = true;
        c.nahodne_pozadie = true;
        c.statusbar = false;
        c.co_urobit = false;
        c.servisny_ucet_heslo.clear();
        c.adresa_hlasenia_chyb = QStringLiteral("x@y.sk");

        // Confirmation copies the form into s; only save_settings writes it to the database, so
        // the row is read after both.
        QVERIFY(confirm_settings(db, form, kLoginOff, s, kToday));
        QVERIFY(save_settings(db, s));
        // No message at all: nothing in the form was out of range or refused.
        QVERIFY(script.messages.isEmpty());

        // Starting from the snapshot means every column not in the list, including any the fields
        // without a control map to, must equal its stored value.
        QVariantMap expected = before;
        // Booleans appear as "1"/"0" and numbers in decimal, so 0x00FF80 is expected as 65408.
        const QList<std::pair<const char *, QString>> changed = {
            {"pocet_hodin_bmoto", "7"},
            {"predosly_rok", "1"},
            {"automaticka_zaloha", "0"},
            {"cena_za_navijak_", "12,5"},
            {"pocet_desatinnych_miest", "3"},
            {"zobrazit_pomoc", "0"},
            {"zvyraznovat_grid", "0"},
            {"pomocne_tlacidla", "0"},
            {"farba_zvyraznenia", "65408"},
            {"zobrazit_detaily", "1"},
            {"uplatnovat_zlavu_pri_prelete", "1"},
            {"automaticky_opravovat", "1"},
            {"zobrazit_splashscreen", "0"},
            {"default_vzlet", "Nitra"},
            {"default_pristatie", "Prievidza"},
            {"platba_z_konta", "0"},
            {"upozornovat_terminy", "45"},
            {"symbol_meny", "Sk"},
            {"kontrolovat_terminy", "1"},
            {"auto_spustanie_tlace", "0"},
            {"rok_od", "2020"},
            {"rok_do", "2026"},
            {"test_tlacidla", "1"},
            {"zobrazit_na_ploche", "0"},
            {"upozornovat_odchod", "0"},
            {"hodin_prehliadky", "4"},
            {"aktivny_zaznam", "1"},
            {"pocet_phomo", "12"},
            {"auto_zoradovanie", "0"},
            {"klub_nazov", "Aeroklub Čierna hora"},
            {"klub_adresa", "Letisko 1"},
            {"klub_mesto", "949 01 Nitra"},
            {"klub_telefon", "037/111"},
            {"klub_fax", "037/112"},
            {"klub_mobil", "0905 111"},
            {"klub_e_mail", "klub@example.sk"},
            {"klub_ico", "12345678"},
            {"klub_dic", "2020"},
            {"overovat_totoznost", "1"},
            {"limit_overenia", "25"},
            {"filtrovat_vyber", "1"},
        };
        for (const auto &[column, value] : changed) {
            // Each new value must differ from the stored one, otherwise a control that never
            // reaches its column would still pass.
            QVERIFY2(before.value(QString::fromLatin1(column)) != value, column);
            expected.insert(QString::fromLatin1(column), value);
        }
        const QVariantMap after = setup_row(db);
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) QCOMPARE(after.value(it.key()), it.value());

        // Opened again, the dialog shows what was stored.
        const SettingsForm again = settings_form(shipped(db), false);
        // Reading back through load_settings and settings_form turns the stored filter flag into
        // the range choice again.
        QCOMPARE(again.filterChoice, int(kFilterRange));
        QCOMPARE(again.values.klub_nazov, c.klub_nazov);
        QCOMPARE(again.values.zobrazit_na_ploche, false);
    }

    // The radio items and the two filter flags, both ways.
    void filterChoice_data()
    {
        // vyberBefore and rokBefore are the stored flags, shown the radio item the form opens
        // with, chosen the item picked, and vyber and rok the flags expected after confirmation.
        QTest::addColumn<bool>("vyberBefore");
        QTest::addColumn<bool>("rokBefore");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<bool>("vyber");
        QTest::addColumn<bool>("rok");
        QTest::newRow("range") << false << false << int(kFilterNone) << int(kFilterRange) << true << false;
        QTest::newRow("current year clears the range") << true << false << int(kFilterRange) << int(kFilterCurrentYear) << false << true;
        QTest::newRow("no filter") << false << true << int(kFilterCurrentYear) << int(kFilterNone) << false << false;
        // With both flags stored the form opens on the current year, and confirming that choice
        // clears filtrovat_vyber, so at most one flag stays set.
        QTest::newRow("both set: the current year wins")
            << true << true << int(kFilterCurrentYear) << int(kFilterCurrentYear) << false << true;
    }
    void filterChoice()
    {
        QFETCH(bool, vyberBefore);
        QFETCH(bool, rokBefore);
        QFETCH(int, shown);
        QFETCH(int, chosen);
        QFETCH(bool, vyber);
        QFETCH(bool, rok);
        test::TempProgramDb program;
        ProgramSettings s;
        s.filtrovat_vyber = vyberBefore;
        s.filtrovat_rok = rokBefore;
        SettingsForm form = settings_form(s, true);
        QCOMPARE(form.filterChoice, shown);
        form.filterChoice = chosen;
        // An empty database is enough: the actor has the login off and the form does not switch it
        // on.
        QVERIFY(confirm_settings(program.db(), form, kLoginOff, s, kToday));
        QCOMPARE(s.filtrovat_vyber, vyber);
        QCOMPARE(s.filtrovat_rok, rok);
        // The current-year item's label takes its year from the given date, here 2026.
        QCOMPARE(current_year_filter_item(kToday), QStringLiteral("za rok 2026"));
    }

    // Checked when a year field is left and again on confirmation, where a
    // bad year keeps the dialog open and changes nothing.
    void yearLimits_data()
    {
        // An empty message means both years pass; otherwise it is the one text shown.
        QTest::addColumn<QString>("od");
        QTest::addColumn<QString>("do_");
        QTest::addColumn<QString>("message");
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "";
        QTest::newRow("first allowed") << "2000"
                                       << "2026"
                                       << "";
        QTest::newRow("1999") << "1999"
                              << ""
                              << "Spodný limit rokov je 2000";
        QTest::newRow("next year") << ""
                                   << "2027"
                                   << "Horný limit rokov je 2026";
        // Only the lower limit's message is expected, so checking stops at the first bad year.
        QTest::newRow("both wrong: the first is told") << "1999"
                                                       << "2027"
                                                       << "Spodný limit rokov je 2000";
        // A value that is not a number fails the same check as a year below 2000.
        QTest::newRow("not a number") << "20a0"
                                      << ""
                                      << "Spodný limit rokov je 2000";
        // 20260 is above the upper limit, which is the year of kToday.
        QTest::newRow("five digits") << ""
                                     << "20260"
                                     << "Horný limit rokov je 2026";
    }
    void yearLimits()
    {
        QFETCH(QString, od);
        QFETCH(QString, do_);
        QFETCH(QString, message);
        test::Script script;
        test::TempProgramDb program;
        const QString lower = lower_year_problem(od);
        const QString upper = upper_year_problem(do_, kToday);
        // Same order as the dialog: the lower field's problem is reported before the upper one.
        QCOMPARE(lower.isEmpty() ? upper : lower, message);

        ProgramSettings s;
        SettingsForm form = settings_form(s, true);
        form.values.rok_od = od;
        form.values.rok_do = do_;
        form.values.klub_nazov = QStringLiteral("zmenený");
        form.filterChoice = kFilterRange;
        // A bad year makes confirmation return false and shows its message once.
        QCOMPARE(confirm_settings(program.db(), form, kLoginOff, s, kToday), message.isEmpty());
        QCOMPARE(script.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // The changed club name is copied only when confirmation succeeds; otherwise s keeps its
        // default empty name and the range filter stays off.
        QCOMPARE(s.klub_nazov, message.isEmpty() ? QStringLiteral("zmenený") : QString());
        QCOMPARE(s.filtrovat_vyber, message.isEmpty());
    }

    // Nobody is locked out: the login goes on only while someone may
    // administer, and only an administrator changes it or its minutes.
    void loginSwitchRules()
    {
        test::Script script;
        test::TempProgramDb program;
        const Db &db = program.db();
        ProgramSettings s;
        SettingsForm form = settings_form(s, true);
        form.values.overovat_totoznost = true;
        // This user may not administer, so switching the login on is refused and s keeps it off.
        test::add_user_row(db, QStringLiteral("X"), hash_password(QStringLiteral("x")), false, test::all_rights());
        QVERIFY(!confirm_settings(db, form, kLoginOff, s, kToday));
        QCOMPARE(script.texts(), QStringList{kCannotSwitchOn});
        QVERIFY(!s.overovat_totoznost);

        // Once an administering user exists, the same form is accepted.
        test::add_user_row(db, QStringLiteral("supervisor"), hash_password(QStringLiteral("s")), true, test::all_rights());
        QVERIFY(confirm_settings(db, form, kLoginOff, s, kToday));
        QVERIFY(s.overovat_totoznost);

        // Logged in without the right: both login controls keep their values,
        // the rest is written.
        form = settings_form(s, true);
        // The form was rebuilt from s, so the login starts on and limit_overenia holds the value s
        // already has, 10 as checked below.
        form.values.overovat_totoznost = false;
        form.values.limit_overenia = 30;
        form.values.symbol_meny = QStringLiteral("Kč");
        // Logged in as X, who lacks the administer right: both login values are dropped, while
        // symbol_meny is still written.
        QVERIFY(confirm_settings(db, form, {true, false, QStringLiteral("X")}, s, kToday));
        QVERIFY(s.overovat_totoznost);
        QCOMPARE(s.limit_overenia, 10);
        QCOMPARE(s.symbol_meny, QStringLiteral("Kč"));

        // The same form confirmed by an administering actor writes both login values.
        QVERIFY(confirm_settings(db, form, {true, true, QStringLiteral("supervisor")}, s, kToday));
        QVERIFY(!s.overovat_totoznost);
        QCOMPARE(s.limit_overenia, 30);
        // The one message is the refusal at the start; none of the later confirmations showed
        // anything.
        QCOMPARE(script.messages.size(), 1);
    }

    // As a new club would: the first user, who may administer, is added with
    // the login off; the login is switched on and stored; after a restart that
    // user logs in.
    void firstAdministratorThenTheLogin()
    {
        test::Script script;
        test::TempProgramDb program;
        const Db &db = program.db();
        ProgramSettings s = shipped(db);
        // Added through add_user with the login off, as the first user of an empty database; a
        // positive result is the new row's key.
        QVERIFY(add_user(db,
                         {QStringLiteral("supervisor"),
                          QStringLiteral("štart"),
                          QStringLiteral("štart"),
                          true,
                          {true, true, true, true, true, true}},
                         kLoginOff) > 0);
        SettingsForm form = settings_form(s, true);
        form.values.overovat_totoznost = true;
        QVERIFY(confirm_settings(db, form, kLoginOff, s, kToday));
        QVERIFY(save_settings(db, s));

        // Loading again after save_settings stands for a restart, so the login setting must have
        // reached the database.
        const ProgramSettings restarted = shipped(db);
        QVERIFY(restarted.overovat_totoznost);
        ProgramState state;
        // The credentials are the nick and password given to add_user; the service password comes
        // from the reloaded settings.
        QVERIFY(check_login(db, Credentials{QStringLiteral("supervisor"), QStringLiteral("štart")}, restarted.servisny_ucet_heslo, state)
                    .granted);
        QCOMPARE(state.user_nick, QStringLiteral("supervisor"));
        QVERIFY(state.may_administer);
        QVERIFY(script.messages.isEmpty());
    }

    // Numbers stay within their controls' ranges.
    void numbersKeepTheirRanges()
    {
        test::TempProgramDb program;
        ProgramSettings s;
        SettingsForm form = settings_form(s, true);
        // Each value lies outside its control's range, below or above.
        form.values.pocet_hodin_bmoto = 0;
        form.values.pocet_phomo = 101;
        form.values.pocet_desatinnych_miest = 9;
        form.values.upozornovat_terminy = 5;
        form.values.hodin_prehliadky = -1;
        form.values.limit_overenia = 61;
        // Out-of-range numbers are clamped, not refused: confirmation succeeds and each value
        // lands on the nearest bound, e.g. 101 becomes 100 and -1 becomes 0.
        QVERIFY(confirm_settings(program.db(), form, kLoginOff, s, kToday));
        QCOMPARE(s.pocet_hodin_bmoto, 1);
        QCOMPARE(s.pocet_phomo, 100);
        QCOMPARE(s.pocet_desatinnych_miest, 4);
        QCOMPARE(s.upozornovat_terminy, 10);
        QCOMPARE(s.hodin_prehliadky, 0);
        QCOMPARE(s.limit_overenia, 60);
    }
};

VELMORA_TEST_MAIN(TestSettingsForm)
#include "test_settings_form.moc"
