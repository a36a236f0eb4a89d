#pragma once
// The three HTML reports of the members list: the list as shown
// ("zoznam_osob"), the balances of the listed members ("stav_kont") and the
// detail of one member ("detail_osoby"). They take plain row data, so the
// window only hands over what its grid shows. Every value is escaped.
#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

namespace velmora {

struct SectionRoles {
    bool instruktor = false, ziak = false, pilot = false;
};

// One osoba row as the reports read it.
struct MemberReportData {
    QString meno, priezvisko, jik;
    QDate datumNarodenia, clenOd;
    bool junior = false;
    int pohlavie = 0;
    QString adresa, mesto;
    QString konto;  // as stored; empty counts as 0
    QString kontaktTelefon, kontaktMobil, kontaktEmail, kontaktIny;
    bool moto = false, bezmoto = false, balon = false;
    bool para = false, aeromodel = false, zavesne = false;
    bool vlekar = false;
    SectionRoles rolesMoto, rolesBezmoto, rolesBalon;
};
MemberReportData member_report_data(const QSqlRecord &osoba);

// "M ", "B ", "V", "P", "A", "Z" for the sections the member belongs to.
QString member_section_letters(const MemberReportData &member);

// The second title line of the list: "Výber podľa filtrácie" while the list
// is filtered, else the selection caption, else "Všetci".
QString member_list_subtitle(bool filtered, const QString &selectionCaption);

// A visible grid column: the field it shows and its title caption.
struct ReportColumn {
    QString field;
    QString caption;
};
// A listed member: his row and the grid's display texts of the visible
// columns, in column order.
struct MemberListRow {
    MemberReportData member;
    QStringList cells;
};

// Each writes exports/html/<name>.html and opens it (autoOpen, the setting
// auto_spustanie_tlace) or announces it; the path, or "" when nothing was
// written. An empty list writes nothing.
QString print_member_list(const QString &subtitle, const QList<ReportColumn> &columns, const QList<MemberListRow> &rows, bool autoOpen);
QString print_member_balances(const QList<MemberReportData> &members, const QString &currencySymbol, bool autoOpen);
QString print_member_detail(const MemberReportData &member, bool autoOpen);

}  // namespace velmora
