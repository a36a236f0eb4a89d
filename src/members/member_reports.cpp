/*
 * Builds the three member reports as HTML: member_report_data turns one osoba record into plain
 * fields, and each print function opens an HtmlReport, appends markup with addHtml and returns
 * what finish gives back. If begin or start fails, the function returns an empty string and writes
 * nothing further. Values that come from a record pass through td, td_right or html_escape. Fixed
 * headings and legends are added as literal text. The anonymous helpers read record fields by name
 * and render single cells or whole section blocks, so the print functions only order the rows.
 */
#include "members/member_reports.h"

#include "core/base/money.h"
#include "core/base/report.h"
#include "core/base/value_texts.h"
#include "core/db/db.h"
#include "members/member_list.h"

namespace velmora {

namespace {

QString td(const QString &text) { return QStringLiteral("<td>") + html_escape(text) + QStringLiteral("</td>"); }
QString td_right(const QString &text) { return QStringLiteral("<td align=\"right\">") + html_escape(text) + QStringLiteral("</td>"); }
// Two decimals is the format of the list and balance reports; the detail report formats its
// balance itself with three.
QString amount(Money m) { return m.toDisplay(2); }

// A field name the record lacks gives an invalid QVariant, which reads as false here and as an
// empty string in text.
bool flag(const QSqlRecord &r, const char *field) { return r.value(QLatin1String(field)).toBool(); }
QString text(const QSqlRecord &r, const char *field) { return r.value(QLatin1String(field)).toString(); }

// Reads the three flags i_, z_ and p_ followed by the section suffix, in the order instruktor,
// ziak, pilot; for example "balon" reads i_balon, z_balon and p_balon.
SectionRoles roles(const QSqlRecord &r, const char *section)
{
    const QString s = QLatin1String(section);
    return {r.value(QStringLiteral("i_") + s).toBool(), r.value(QStringLiteral("z_") + s).toBool(),
            r.value(QStringLiteral("p_") + s).toBool()};
}

// A non-member section writes nothing. With null roles it writes the heading and one "Člen" row.
// With roles it writes the heading and one row per set flag, so a member holding no role gets the
// heading alone.
void add_section(HtmlReport &report, bool member, const char *heading, const SectionRoles *roles)
{
    if (!member) return;
    // Each section's heading is a row of its own: a heading cell after a
    // closed row would stand outside any row.
    report.addHtml(QStringLiteral("<tr class=\"zahlavie\"><th>") + QString::fromUtf8(heading) + QStringLiteral("</th></tr>"));
    if (!roles) {
        report.addHtml(QStringLiteral("<tr><td>Člen</td></tr>"));
        return;
    }
    if (roles->instruktor) report.addHtml(QStringLiteral("<tr><td>Inštruktor</td></tr>"));
    if (roles->ziak) report.addHtml(QStringLiteral("<tr><td>Žiak</td></tr>"));
    if (roles->pilot) report.addHtml(QStringLiteral("<tr><td>Pilot</td></tr>"));
}

}  // namespace

MemberReportData member_report_data(const QSqlRecord &r)
{
    MemberReportData m;
    m.meno = text(r, "meno");
    m.priezvisko = text(r, "priezvisko");
    m.jik = text(r, "JIK");
    m.datumNarodenia = date_of(r.value(QStringLiteral("datum_narodenia")));
    m.clenOd = date_of(r.value(QStringLiteral("clen_od")));
    m.junior = flag(r, "junior");
    m.pohlavie = int(int_of(r.value(QStringLiteral("pohlavie"))));
    m.adresa = text(r, "adresa");
    m.mesto = text(r, "mesto");
    m.konto = text(r, "konto");
    m.kontaktTelefon = text(r, "kontakt_telefon");
    m.kontaktMobil = text(r, "kontakt_mobil");
    m.kontaktEmail = text(r, "kontakt_email");
    m.kontaktIny = text(r, "kontakt_iny");
    m.moto = flag(r, "prislusnost_moto");
    m.bezmoto = flag(r, "prislusnost_bezmoto");
    m.balon = flag(r, "prislusnost_balon");
    m.para = flag(r, "prislusnost_para");
    m.aeromodel = flag(r, "prislusnost_aeromodel");
    m.zavesne = flag(r, "prislusnost_zavesne_lietanie");
    m.vlekar = flag(r, "vlekar");
    m.rolesMoto = roles(r, "moto");
    // The bezmotorový roles are stored under the column suffix "bmoto", not "bezmoto".
    m.rolesBezmoto = roles(r, "bmoto");
    m.rolesBalon = roles(r, "balon");
    return m;
}

// M and B carry a trailing space and the other letters do not, so moto, balon and para together
// give "M VP".
QString member_section_letters(const MemberReportData &m)
{
    QString letters;
    if (m.moto) letters += QStringLiteral("M ");
    if (m.bezmoto) letters += QStringLiteral("B ");
    if (m.balon) letters += u'V';
    if (m.para) letters += u'P';
    if (m.aeromodel) letters += u'A';
    if (m.zavesne) letters += u'Z';
    return letters;
}

QString member_list_subtitle(bool filtered, const QString &selectionCaption)
{
    if (filtered) return QStringLiteral("Výber podľa filtrácie");
    return selectionCaption.isEmpty() ? QStringLiteral("Všetci") : selectionCaption;
}

QString print_member_list(const QString &subtitle, const QList<ReportColumn> &columns, const QList<MemberListRow> &rows, bool autoOpen)
{
    // An empty list returns "" before any report file is begun.
    if (rows.isEmpty()) return {};
    HtmlReport report(QStringLiteral("zoznam_osob"));
    if (!report.begin()) return {};
    // The title is split across two calls: the fixed caption goes in unescaped, while the subtitle
    // is escaped and closes the h1.
    report.addHtml(QStringLiteral("<h1 class=\"h1nav\">") + QString::fromUtf8(kMembersCaption) + QStringLiteral(" - "));
    report.addHtml(html_escape(subtitle) + QStringLiteral("</h1>"));
    report.addCreditLine();
    report.addHtml(QStringLiteral("<hr />"));
    QStringList captions;
    for (const ReportColumn &c : columns) captions << c.caption;
    // "Odbor" is appended after the visible captions, and each row fills it at the end with its
    // section letters.
    report.beginTable(captions << QStringLiteral("Odbor"));
    for (const MemberListRow &row : rows) {
        report.addHtml(QStringLiteral("<tr>"));
        for (qsizetype i = 0; i < columns.size(); ++i) {
            // The balance column is matched by field name in any letter case. It shows the stored
            // konto parsed as Money with two decimals, not the grid's display text. Every other
            // column takes cells.value(i), which yields an empty string when the row has fewer
            // cells than there are columns.
            if (columns[i].field.compare(QLatin1String("konto"), Qt::CaseInsensitive) == 0)
                report.addHtml(td_right(amount(Money::parse(row.member.konto))));
            else
                report.addHtml(td(row.cells.value(i)));
        }
        report.addHtml(td(member_section_letters(row.member)) + QStringLiteral("</tr>"));
    }
    report.endTable();
    // The legend fragments are written one after another; any spacing between them comes only from
    // the strings themselves.
    for (const char *legend : {"<strong>Odbor</strong>: ", "<strong>M</strong> - motorový,", "<strong>B</strong> - bezmotorový,",
                               "<strong>V</strong> - balónový, ", "<strong>P</strong> - parašutistický, ",
                               "<strong>A</strong> - aeromodelársky, ", "<strong>Z</strong> - závesného lietania"})
        report.addHtml(QString::fromUtf8(legend));
    return report.finish(autoOpen);
}

QString print_member_balances(const QList<MemberReportData> &members, const QString &currencySymbol, bool autoOpen)
{
    if (members.isEmpty()) return {};
    HtmlReport report(QStringLiteral("stav_kont"));
    // Unlike the other two reports, this one opens with start and a title rather than begin.
    if (!report.start(QStringLiteral("Stav kont členov"))) return {};
    report.addHtml(QStringLiteral("<table class=\"style\">"));
    report.addHtml(QStringLiteral("<tr class=\"zahlavie\">"));
    report.addHtml(QStringLiteral("<th>Meno</th><th>Priezvisko</th><th>K dobru</th>"));
    report.addHtml(QStringLiteral("<th>Dlh</th></tr>"));
    // Positive balances add to credit and negative ones to debt, so debt is never above zero and
    // Rozdiel is their sum. For balances 100, -30 and 0, credit is 100, debt is -30 and Rozdiel is
    // 70.
    Money credit;
    Money debt;
    for (const MemberReportData &m : members) {
        const Money k = Money::parse(m.konto);
        report.addHtml(QStringLiteral("<tr>"));
        report.addHtml(td(m.meno));
        report.addHtml(td(m.priezvisko));
        // A zero balance is printed in both columns and added to neither total.
        if (k.isZero()) {
            report.addHtml(td_right(amount(k)) + td_right(amount(k)) + QStringLiteral("</tr>"));
        } else if (k.isPositive()) {
            report.addHtml(td_right(amount(k)) + QStringLiteral("<td></td></tr>"));
            credit += k;
        } else {
            // A debt is printed with its minus sign, in the second amount column.
            report.addHtml(QStringLiteral("<td></td>") + td_right(amount(k)) + QStringLiteral("</tr>"));
            debt += k;
        }
    }
    report.addHtml(QStringLiteral("</table><br /><br />"));
    report.addHtml(QStringLiteral("<table class=\"style\">"));
    report.addHtml(QStringLiteral("<tr><th>Celkom</th><th>") + html_escape(currencySymbol) + QStringLiteral("</th></tr>"));
    report.addHtml(QStringLiteral("<tr><td>K dobru</td><td>") + amount(credit) + QStringLiteral("</td></tr>"));
    report.addHtml(QStringLiteral("<tr><td>Dlh</td><td>") + amount(debt) + QStringLiteral("</td></tr>"));
    report.addHtml(QStringLiteral("<tr><td>Rozdiel</td><td>") + amount(credit + debt) + QStringLiteral("</td></tr>"));
    report.addHtml(QStringLiteral("</table>"));
    return report.finish(autoOpen);
}

QString print_member_detail(const MemberReportData &m, bool autoOpen)
{
    HtmlReport report(QStringLiteral("detail_osoby"));
    // There is no emptiness check here: a default MemberReportData still produces a report.
    if (!report.begin()) return {};
    report.addHtml(QStringLiteral("<h1 class=\"h1nav\">") + html_escape(m.meno + u' ' + m.priezvisko + u' ' + m.jik) +
                   QStringLiteral("</h1>"));

    for (const char *l : {"<table class=\"style\">", "<tr class=\"zahlavie\">", "<th>Dátum narodenia</th>", "<th>Junior</th>",
                          "<th>Pohlavie</th>", "<th>Adresa</th>", "<th>Mesto</th>", "<th>Člen od</th>", "<th>Stav konta</th></tr>"})
        report.addHtml(QString::fromUtf8(l));
    report.addHtml(QStringLiteral("<tr>") + td(format_date(m.datumNarodenia)));
    report.addHtml(m.junior ? QStringLiteral("<td>Áno</td>") : QStringLiteral("<td>Nie</td>"));
    // A value of 0 writes Muž and 1 writes Žena; any other value writes no cell for this column.
    if (m.pohlavie == 0) report.addHtml(QStringLiteral("<td>Muž</td>"));
    if (m.pohlavie == 1) report.addHtml(QStringLiteral("<td>Žena</td>"));
    report.addHtml(td(m.adresa));
    report.addHtml(td(m.mesto));
    report.addHtml(td(format_date(m.clenOd)));
    // A balance that is no number is shown as it is stored.
    const QString konto = m.konto.trimmed();
    // An empty balance counts as zero. A text that tryParse rejects leaves the optional empty, so
    // the trimmed text itself is printed; "abc", for example, stays "abc".
    const std::optional<Money> balance = konto.isEmpty() ? std::optional<Money>(Money()) : Money::tryParse(konto);
    report.addHtml(td(balance ? balance->toDisplay(3) : konto) + QStringLiteral("</tr></table>"));

    for (const char *l : {"</br><strong>Kontakty</strong>", "<table class=\"style\">", "<tr class=\"zahlavie\">", "<th>Telefón</th>",
                          "<th>Mobil</th>", "<th>E-mail</th>", "<th>Iný kontakt</th></tr>"})
        report.addHtml(QString::fromUtf8(l));
    report.addHtml(QStringLiteral("<tr>") + td(m.kontaktTelefon));
    report.addHtml(td(m.kontaktMobil));
    // The mail link's href is the URL encoded to ASCII and then escaped for the attribute, while
    // the visible link text is the address escaped on its own.
    report.addHtml(QStringLiteral("<td><a href=\"") + html_escape(QString::fromLatin1(member_email_url(m.kontaktEmail).toEncoded())) +
                   QStringLiteral("\">") + html_escape(m.kontaktEmail) + QStringLiteral("</a></td>"));
    report.addHtml(td(m.kontaktIny) + QStringLiteral("</tr></table>"));

    report.addHtml(QStringLiteral("</br><strong>Príslušnosť k odbornostiam</strong>"));
    // A member of no section gets the table without rows (a row without a
    // cell is no HTML).
    report.addHtml(QStringLiteral("<table class=\"style\">"));
    // The sections appear in a fixed order, and only the three sections with role columns pass
    // their roles.
    add_section(report, m.moto, "Motorový odbor", &m.rolesMoto);
    add_section(report, m.bezmoto, "Bezmotorový odbor", &m.rolesBezmoto);
    add_section(report, m.balon, "Balónový odbor", &m.rolesBalon);
    add_section(report, m.para, "Parašutistický odbor", nullptr);
    add_section(report, m.aeromodel, "Aeromodelársky odbor", nullptr);
    add_section(report, m.zavesne, "Odbor závesného lietania", nullptr);
    // The towing row pair is written whether or not the member belongs to any section.
    if (m.vlekar) {
        report.addHtml(QStringLiteral("<tr class=\"zahlavie\"><th>Vlekár</th></tr>"));
        report.addHtml(QStringLiteral("<tr><td>Vlekár</td></tr>"));
    }
    report.addHtml(QStringLiteral("</table></br>"));
    report.addHtml(QStringLiteral("<hr />"));
    // In the detail report the credit line comes at the end, after the rule, while the list places
    // it under the title.
    report.addCreditLine();
    return report.finish(autoOpen);
}

}  // namespace velmora
