// Every kind of HTML report the program writes is valid HTML: tidy, run on
// each with the shipped templates around it, finds no error in it. The data
// holds markup characters, so escaping is checked along.
#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>

#include "aircraft/deadlines.h"
#include "aircraft/fuel.h"
#include "aircraft/fuel_lists.h"
#include "aircraft/widgets/fuel_windows.h"
#include "aircraft/widgets/z_lietadlo.h"
#include "core/base/encoding.h"
#include "core/settings/settings.h"
#include "flights/flight_statistics.h"
#include "flights/widgets/z_let.h"
#include "flights/widgets/z_platby.h"
#include "flights/widgets/z_zapisnik.h"
#include "members/cashbook_reports.h"
#include "members/member_reports.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// What tidy finds in an HTML file of ours: one line per message, or the
// reason it could not look. The file is windows-1250, which tidy does not
// read, so it gets the same text in UTF-8.
QStringList tidy_messages(const QString &path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return {QStringLiteral("cannot read ") + path};
    const QString utf8Path = path + QStringLiteral(".utf8");
    QFile out(utf8Path);
    if (!out.open(QIODevice::WriteOnly) || out.write(from_windows1250(in.readAll()).toUtf8()) < 0) return {QStringLiteral("cannot write")};
    out.close();
    QProcess tidy;
    tidy.start(QStringLiteral("tidy"), {QStringLiteral("-errors"), QStringLiteral("-quiet"), QStringLiteral("-utf8"), utf8Path});
    if (!tidy.waitForFinished(30000)) return {QStringLiteral("tidy did not run: ") + tidy.errorString()};
    QStringList lines = QString::fromUtf8(tidy.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    QFile::remove(utf8Path);
    // The amounts are right-aligned with the align attribute the reports
    // are laid out with; HTML5 names it obsolete, every browser keeps it.
    lines.removeIf([](const QString &l) { return l.contains(QStringLiteral("attribute \"align\" not allowed for HTML5")); });
    if (tidy.exitCode() > 1 && lines.isEmpty()) lines << QStringLiteral("tidy exit code %1").arg(tidy.exitCode());
    return lines;
}

// A member whose names carry markup characters.
const QString kOdd = QStringLiteral("<b>Kráľ & syn</b>");

}  // namespace

class TestHtmlReports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("tidy")).isEmpty()) QFAIL("tidy is not installed (scripts/setup.sh installs it)");
    }

    void everyReportIsValidHtml()
    {
        test::TempClubDb club;
        test::TempProgramDir dir;
        test::Script script;
        const Db &db = club.db();
        settings() = ProgramSettings();
        settings().auto_spustanie_tlace = false;
        program_state() = ProgramState();
        std::fill(std::begin(program_state().rights), std::end(program_state().rights), true);

        test::seed_flying_club(db);
        db.exec(QStringLiteral("UPDATE osoba SET meno = ?, priezvisko = ?, adresa = ?, kontakt_email = ? WHERE ID = 1"),
                {kOdd, kOdd, kOdd, QStringLiteral("a&b@example.sk")});
        // A glider flight in aerotow with an instructor, and a motor flight.
        test::Leg glider = test::leg(0, 1, 10, 40, 0, 3, true);
        glider.secondPerson = QStringLiteral("Kováč Ján");
        const qint64 flight = test::add_flight(db, glider);
        const qint64 logbook = test::add_logbook_row(db, flight, 1, glider);
        db.exec(QStringLiteral("UPDATE zapisnik SET instruktorsky_let = ?, prelet = ?, noc = ?, poznamka = ? WHERE id_zapisnik = ?"),
                {true, true, true, kOdd, logbook});
        test::add_logbook_row(db, test::add_flight(db, test::leg(1, 3, 20, 20)), 3, test::leg(1, 3, 20, 20));
        test::add_payment(db, 3, 1, QStringLiteral("12.50"), true);
        db.insert(QStringLiteral("hlavna_nadrz"),
                  {{QStringLiteral("id_typ_PHM"), 1}, {QStringLiteral("litrov"), QStringLiteral("100.00")}});
        add_fuel_price(db, 1, QStringLiteral("1,459"));
        add_refuelling(db, {QStringLiteral("1.5.2026"), QStringLiteral("1"), QStringLiteral("30"), QStringLiteral("1"), QStringLiteral("1"),
                            QStringLiteral("20"), QString(), false});
        deliver_fuel(db, 1, QStringLiteral("50"));

        // Each report is looked at as soon as it is written (some share a name).
        QStringList found;
        int looked = 0;
        const auto keep = [&](const QString &path) {
            QVERIFY2(QFile::exists(path), qPrintable(QStringLiteral("not written: ") + path));
            ++looked;
            for (const QString &m : tidy_messages(path)) found << QFileInfo(path).fileName() + QStringLiteral(": ") + m;
        };

        // Aircraft and fuel.
        {
            Tz_lietadlo w(db);
            w.reopen();
            keep(w.printReport());
        }
        keep(print_deadlines_report(QStringLiteral("Prehľad termínov"), {QStringLiteral("Termín"), QStringLiteral("Popis")},
                                    {{QStringLiteral("1.6.2026"), kOdd}}, 30, false));
        {
            Tz_PHM w(db);
            w.reopen();
            w.TlacitHtml();
            keep(dir.file(QStringLiteral("exports/html/sprava_PHM.html")));
        }
        keep(print_main_tank_report(db, false));
        keep(print_consumption_report(fuel_consumption_rows(db, {20, 30}), false));
        {
            Tz_tankovania w(db);
            w.reopen();
            w.TlacitHtml();
            keep(dir.file(QStringLiteral("exports/html/prehlad_tankovani_hlavnej_nadrze.html")));
        }

        // Flights: the pilot activity of one member and of all, the
        // statistics by pilot, by aircraft and of minutes, the flights list
        // and a flight's payments.
        for (qint64 member : {qint64(1), qint64(0)}) {
            Tz_zapisnik w(db, member, 2);
            w.reopen();
            w.TlacitHtml();
        }
        const QStringList logbooks = QDir(dir.file(QStringLiteral("exports/html"))).entryList({QStringLiteral("zapisnik_*.html")});
        QCOMPARE(logbooks.size(), 2);
        for (const QString &f : logbooks) keep(dir.file(QStringLiteral("exports/html/") + f));
        run_statistics(db, {0, 2, 4}, {}, false);
        for (const char *f : {"statistika_0", "statistika_2", "statistika_4"})
            keep(dir.file(QStringLiteral("exports/html/") + QLatin1String(f) + QStringLiteral(".html")));
        {
            Tz_LET w(db);
            w.reopen();
            keep(w.TlacitHtml());
        }
        {
            Tz_platby w(db, 3);
            w.reopen();
            keep(w.writeReport());
        }

        // Members and accounts.
        const QList<ReportColumn> columns{{QStringLiteral("priezvisko"), QStringLiteral("Priezvisko")},
                                          {QStringLiteral("suma"), QStringLiteral("Suma")}};
        keep(print_cashbook_report(QStringLiteral("Správa kont"), 0, columns,
                                   {{{kOdd, QStringLiteral("12,50")}, Money::parse(QStringLiteral("12.5")), true}}, QStringLiteral("€"),
                                   false));
        keep(print_fee_overview(QStringLiteral("Členské"), 0, columns, {{kOdd, QStringLiteral("20,00")}}, false));
        keep(print_account_history(QStringLiteral("História konta"), columns, {{kOdd, QStringLiteral("100.000")}}, false));
        // Member 1 belongs to several sections, member 4 to none.
        db.exec(QStringLiteral("UPDATE osoba SET prislusnost_moto = ?, i_moto = ?, p_moto = ?, prislusnost_bezmoto = ?, z_bmoto = ?, "
                               "prislusnost_para = ?, vlekar = ? WHERE ID = 1"),
                {true, true, true, true, true, true, true});
        QList<MemberReportData> members;
        for (int number : {1, 4}) {
            QSqlQuery osoba = db.exec(QStringLiteral("SELECT * FROM osoba WHERE ID = ?"), {number});
            QVERIFY(osoba.next());
            members << member_report_data(osoba.record());
        }
        keep(print_member_list(QStringLiteral("všetci"), {{QStringLiteral("priezvisko"), QStringLiteral("Priezvisko")}},
                               {{members[0], {kOdd}}}, false));
        keep(print_member_balances(members, QStringLiteral("€"), false));
        for (const MemberReportData &m : members) keep(print_member_detail(m, false));

        QCOMPARE(looked, 20);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
};

VELMORA_TEST_MAIN(TestHtmlReports)
#include "test_html_reports.moc"
