/*
 * Builds the item texts of one pick list. kKinds maps the kind number to a source and an optional
 * filter; the matching SELECT is assembled with its values bound, run through db.exec, and the
 * rows are turned into display texts. Texts that equal an earlier one after case folding are
 * dropped, so the first spelling in key order stays.
 */
#include "core/db/pick_list.h"

#include <QSet>
#include <QSqlQuery>

#include "core/db/lookups.h"

namespace velmora {

namespace {

// Chooses which SELECT and which text-building step a kind uses.
enum class Source { Aircraft, Person, CodeTable };

struct KindDef {
    int kind;
    Source source;
    const char *table;      // code tables only
    const char *condition;  // Boolean columns that must be true ("" for none)
};

// Conditions are fixed text naming only Boolean columns; their value is bound.
constexpr KindDef kKinds[] = {
    {1, Source::Aircraft, "lietadlo", "bezmoto = ? AND aktivny_zaznam = ?"},
    {2, Source::CodeTable, "typ_druhu_letu", ""},
    {3, Source::CodeTable, "typ_letu", ""},
    {4, Source::Aircraft, "lietadlo", "vlecna = ? AND aktivny_zaznam = ?"},
    {5, Source::Person, "osoba", "vlekar = ?"},
    {6, Source::CodeTable, "typ_startu", ""},
    {7, Source::Person, "osoba", ""},
    {8, Source::CodeTable, "typ_ulohy", ""},
    {9, Source::Aircraft, "lietadlo", ""},
    {10, Source::CodeTable, "typ_clenstva", ""},
    {11, Source::Aircraft, "lietadlo", "bezmoto = ? AND aktivny_zaznam = ?"},
    {12, Source::CodeTable, "sposob_platby", ""},
    {13, Source::CodeTable, "typ_ceny", ""},
    {14, Source::CodeTable, "typ_platby", ""},
    {15, Source::Person, "osoba", "(i_bmoto = ? OR i_balon = ?)"},
    {16, Source::CodeTable, "typ_vlastnictva", ""},
    {17, Source::CodeTable, "typ_lietadla", ""},
    {18, Source::CodeTable, "typ_PHM", ""},
    {19, Source::CodeTable, "letisko", ""},
    {20, Source::Person, "osoba", "i_moto = ?"},
    {21, Source::CodeTable, "typ_kvalifikacie", ""},
    {22, Source::CodeTable, "typ_cisla", ""},
    {23, Source::CodeTable, "typ_datumu", ""},
    {24, Source::CodeTable, "typ_prehliadky", ""},
};

// Every "?" of the kinds above binds true, except the glider flag of the
// motor-aircraft list.
QVariantList condition_values(int kind, const QString &condition)
{
    // One value per "?" in condition, all true by default. Kind 1 gives (true, true); kind 11
    // gives (false, true), so bezmoto must be false.
    QVariantList values;
    for (qsizetype n = condition.count(u'?'); n > 0; --n) values << QVariant(true);
    // Kind 11's condition has two "?", so values[0] exists.
    if (kind == pick_kinds::kMotorAircraft) values[0] = QVariant(false);
    return values;
}

}  // namespace

QStringList pick_list_texts(const Db &db, int kind, bool activeMembersOnly)
{
    const KindDef *def = nullptr;
    for (const KindDef &d : kKinds)
        if (d.kind == kind) def = &d;
    // A kind number absent from kKinds yields an empty list.
    if (!def) return {};

    QStringList conditions;
    if (*def->condition) conditions << QString::fromLatin1(def->condition);
    // value(0) is an empty QString when there is no condition, giving no values. The person filter
    // is added after, so its "?" and its value both come last. For example, kind 5 with
    // activeMembersOnly gives "vlekar = ? AND aktivny_zaznam = ?" and (true, true).
    QVariantList params = condition_values(kind, conditions.value(0));
    if (def->source == Source::Person && activeMembersOnly) {
        conditions << QStringLiteral("aktivny_zaznam = ?");
        params << QVariant(true);
    }
    const QString where = conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));

    QString sql;
    switch (def->source) {
        case Source::Aircraft:
            sql = QStringLiteral("SELECT imatrikulacia FROM lietadlo%1 ORDER BY id_lietadlo");
            break;
        case Source::Person:
            sql = QStringLiteral("SELECT spojene_pole, JIK FROM osoba%1 ORDER BY id_osoba");
            break;
        case Source::CodeTable:
            sql = QStringLiteral("SELECT text_ FROM %2%1 ORDER BY kluc");
            break;
    }
    // arg fills the lowest-numbered placeholder, so the WHERE clause goes into %1 first and the
    // table then fills the remaining %2. The fixed condition texts hold no "%", so this second arg
    // sees only %2.
    sql = sql.arg(where);
    if (def->source == Source::CodeTable) sql = sql.arg(QLatin1String(def->table));

    QStringList texts;
    QSet<QString> seen;  // case-folded, so "NOVÁK" and "novák" are one item
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        const QString text =
            def->source == Source::Person ? member_display_text(q.value(0).toString(), q.value(1).toString()) : q.value(0).toString();
        const QString folded = text.toCaseFolded();
        if (seen.contains(folded)) continue;
        seen.insert(folded);
        texts << text;
    }
    return texts;
}

}  // namespace velmora
