/*
 * Maps every setup column to a ProgramSettings member through one table, kColumns, whose order
 * fixes both the SELECT list and the position each value is read from. load_settings reads the
 * single row into a copy and assigns it to the target only once every column has converted.
 * save_settings walks the same table to build one UPDATE with a placeholder per column and runs it
 * in a transaction. write_database_file_column updates a column outside the table on its own.
 */
#include "core/settings/setup_table.h"

#include <QSqlRecord>
#include <variant>

#include "core/base/interaction.h"
#include "core/settings/database_path.h"

namespace velmora {
namespace {

using Member = std::variant<QString ProgramSettings::*, bool ProgramSettings::*, int ProgramSettings::*>;

// One column: its name in table setup and a member pointer whose variant alternative picks how the
// value is converted on read and bound on write.
struct SetupColumn {
    const char *name;
    Member member;
};

using S = ProgramSettings;
// Read order of the setup row; the write uses the same list.
const SetupColumn kColumns[] = {
    {"data", &S::data},
    {"test_tlacidla", &S::test_tlacidla},
    {"statusbar", &S::statusbar},
    {"image", &S::image},
    {"subor_databazy", &S::subor_databazy},
    {"pocet_hodin_bmoto", &S::pocet_hodin_bmoto},
    {"pocet_phomo", &S::pocet_phomo},
    {"pocet_desatinnych_miest", &S::pocet_desatinnych_miest},
    {"cena_za_navijak_", &S::cena_za_navijak_},
    {"farba_zvyraznenia", &S::farba_zvyraznenia},
    {"predosly_rok", &S::predosly_rok},
    {"zobrazit_pomoc", &S::zobrazit_pomoc},
    {"upozornovat_odchod", &S::upozornovat_odchod},
    {"zobrazit_detaily", &S::zobrazit_detaily},
    {"automaticka_zaloha", &S::automaticka_zaloha},
    {"pomocne_tlacidla", &S::pomocne_tlacidla},
    {"zvyraznovat_grid", &S::zvyraznovat_grid},
    {"filtrovat_rok", &S::filtrovat_rok},
    {"filtrovat_vyber", &S::filtrovat_vyber},
    {"uplatnovat_zlavu_pri_prelete", &S::uplatnovat_zlavu_pri_prelete},
    {"overovat_totoznost", &S::overovat_totoznost},
    {"rok_od", &S::rok_od},
    {"rok_do", &S::rok_do},
    {"limit_overenia", &S::limit_overenia},
    {"automaticky_opravovat", &S::automaticky_opravovat},
    {"aktivny_zaznam", &S::aktivny_zaznam},
    {"default_vzlet", &S::default_vzlet},
    {"default_pristatie", &S::default_pristatie},
    {"klub_nazov", &S::klub_nazov},
    {"klub_adresa", &S::klub_adresa},
    {"klub_mesto", &S::klub_mesto},
    {"klub_telefon", &S::klub_telefon},
    {"klub_fax", &S::klub_fax},
    {"klub_mobil", &S::klub_mobil},
    {"klub_e_mail", &S::klub_e_mail},
    {"klub_ICO", &S::klub_ICO},
    {"klub_DIC", &S::klub_DIC},
    {"zobrazit_na_ploche", &S::zobrazit_na_ploche},
    {"predosly_zaznam", &S::predosly_zaznam},
    {"platba_z_konta", &S::platba_z_konta},
    {"symbol_meny", &S::symbol_meny},
    {"upozornovat_terminy", &S::upozornovat_terminy},
    {"kontrolovat_terminy", &S::kontrolovat_terminy},
    {"auto_spustanie_tlace", &S::auto_spustanie_tlace},
    {"zobrazit_splashscreen", &S::zobrazit_splashscreen},
    {"nahodne_pozadie", &S::nahodne_pozadie},
    {"hodin_prehliadky", &S::hodin_prehliadky},
    {"co_urobit", &S::co_urobit},
    {"prevziat_novinky", &S::prevziat_novinky},
    {"auto_zoradovanie", &S::auto_zoradovanie},
    {"servisny_ucet_heslo", &S::servisny_ucet_heslo},
    {"adresa_hlasenia_chyb", &S::adresa_hlasenia_chyb},
    {"adresa_webu", &S::adresa_webu},
    {"adresa_testu_online", &S::adresa_testu_online},
    {"ftp_server", &S::ftp_server},
    {"ftp_pouzivatel", &S::ftp_pouzivatel},
    {"ftp_adresar", &S::ftp_adresar},
    {"ftp_bez_tls", &S::ftp_bez_tls},
};

// Built from setup_column_names, so the SELECT lists the columns in kColumns order and q.value(i)
// in load_settings lines up with the i-th entry.
QString column_list() { return setup_column_names().join(QStringLiteral(", ")); }

// Booleans arrive as 0/1 from SQLite and as true/false from PostgreSQL.
bool to_bool(const QVariant &v, bool &ok)
{
    // A column's value is accepted unless neither branch below matches; for example " TRUE " trims
    // and compares case-insensitively to true, while "yes" sets ok false and load_settings refuses
    // the column.
    ok = true;
    if (v.metaType().id() == QMetaType::Bool) return v.toBool();
    const QString s = v.toString().trimmed();
    if (s == u"1" || s.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 || s == u"t") return true;
    if (s == u"0" || s.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0 || s == u"f") return false;
    ok = false;
    return false;
}

}  // namespace

// Iterates kColumns, so the names come out in read order, one per member.
QStringList setup_column_names()
{
    QStringList names;
    for (const SetupColumn &c : kColumns) names << QString::fromLatin1(c.name);
    return names;
}

void load_settings(const Db &programDb, ProgramSettings &target)
{
    // Filled in a copy: any throw below leaves target exactly as it was, since the assignment at
    // the end is never reached.
    ProgramSettings loaded = target;
    try {
        // Only the first row is read; a second row in setup would be ignored.
        QSqlQuery q = programDb.exec(QStringLiteral("SELECT ") + column_list() + QStringLiteral(" FROM setup"));
        if (!q.next()) throw SettingsError(QStringLiteral("Tabuľka setup neobsahuje riadok nastavení."));
        int i = 0;
        for (const SetupColumn &c : kColumns) {
            const QVariant v = q.value(i++);
            const QString name = QString::fromLatin1(c.name);
            // A NULL is refused rather than read as an empty string, false or 0, so a missing
            // value never silently replaces a default.
            if (v.isNull()) throw SettingsError(QStringLiteral("V tabuľke setup chýba hodnota stĺpca ") + name + u'.');
            bool ok = true;
            if (auto *s = std::get_if<QString S::*>(&c.member)) {
                loaded.*(*s) = v.toString();
            } else if (auto *b = std::get_if<bool S::*>(&c.member)) {
                loaded.*(*b) = to_bool(v, ok);
            } else {
                // Integers are trimmed first, so " 13 " reads as 13; "13.5" or an empty text fails
                // toInt and the column is refused.
                loaded.*(std::get<int S::*>(c.member)) = v.toString().trimmed().toInt(&ok);
            }
            if (!ok) throw SettingsError(QStringLiteral("Stĺpec ") + name + QStringLiteral(" tabuľky setup má neplatnú hodnotu."));
        }
    } catch (const DbError &e) {
        // Database faults are rethrown as SettingsError so that callers handle one exception type;
        // the table's own text comes first, then the driver's message.
        throw SettingsError(QStringLiteral("Tabuľku setup nemožno prečítať: ") + e.message());
    }
    // Reached only when every column converted; this single assignment is what makes the load
    // all-or-nothing.
    target = loaded;
}

bool save_settings(const Db &programDb, const ProgramSettings &source, bool quiet)
{
    try {
        QStringList sets;
        QVariantList values;
        for (const SetupColumn &c : kColumns) {
            sets << QString::fromLatin1(c.name) + QStringLiteral(" = ?");
            // The path column alone is bound in its stored form, not as held in memory; every
            // other value is bound from its member as it is.
            if (qstrcmp(c.name, "data") == 0)
                values << stored_database_path(source.data);
            else if (auto *s = std::get_if<QString S::*>(&c.member))
                values << source.*(*s);
            else if (auto *b = std::get_if<bool S::*>(&c.member))
                values << source.*(*b);
            else
                values << source.*(std::get<int S::*>(c.member));
        }
        // The values are all gathered before the transaction opens, so nothing is read from
        // settings while it is held.
        Transaction tx(programDb);
        // The table holds one row; an UPDATE that touches none means the row is gone.
        if (programDb.execAffected(QStringLiteral("UPDATE setup SET ") + sets.join(QStringLiteral(", ")), values) < 1)
            throw DbError(QStringLiteral("UPDATE setup"), QStringLiteral("Tabuľka setup neobsahuje riadok nastavení."));
        tx.commit();
        return true;
    } catch (const std::exception &) {
        // Any std::exception lands here, the missing row included; with quiet set the caller gets
        // only the false result.
        if (!quiet) show_message_box(QStringLiteral("Nepodarilo sa zapísať nastavenia. "), QStringLiteral("Velmora"), kError);
        return false;
    }
}

// Writes one column that is not in kColumns, so save_settings never touches it and load_settings
// never reads it.
void write_database_file_column(const Db &programDb, const QString &path)
{
    Transaction tx(programDb);
    // The same one-row rule as save_settings: no row touched means the setup row is gone, raised
    // as DbError before the commit.
    if (programDb.execAffected(QStringLiteral("UPDATE setup SET databazovy_subor = ?"), {stored_database_path(path)}) < 1)
        throw DbError(QStringLiteral("UPDATE setup"), QStringLiteral("Tabuľka setup neobsahuje riadok nastavení."));
    tx.commit();
}

}  // namespace velmora
