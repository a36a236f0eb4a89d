#include "online/links.h"

#include <QUrl>

#include "core/settings/ini_file.h"

namespace velmora {

QList<LinkItem> read_links_section(const IniFile &ini, const QString &section)
{
    QList<LinkItem> out;
    for (const QString &line : ini.sectionLines(section)) {
        const qsizetype eq = line.indexOf(u'=');
        out.append({line.left(eq), line.mid(eq + 1)});
    }
    return out;
}

QList<LinkMenuEntry> links_menu_entries(const IniFile &ini, const QString &section)
{
    QList<LinkMenuEntry> out;
    for (const LinkItem &item : read_links_section(ini, section)) out.append({LinkMenuEntry::Kind::Link, item.name, item.link});
    out.append({LinkMenuEntry::Kind::Separator, QStringLiteral("-"), QString()});
    out.append({LinkMenuEntry::Kind::Editor, QStringLiteral("Editor odkazov"), section});
    return out;
}

bool link_scheme_allowed(const QString &link)
{
    const QString scheme = QUrl(link.trimmed()).scheme().toLower();
    return scheme == u"http" || scheme == u"https" || scheme == u"mailto";
}

namespace {
// A name with "=" would split elsewhere on reading, one starting with ";" or
// "[" would read as a comment or a section, and a line break would make two
// lines.
bool item_writable(const QString &name, const QString &link)
{
    const QString n = name.trimmed(), l = link.trimmed();
    if (n.isEmpty() || l.isEmpty()) return false;
    if (n.contains(u'=') || n.startsWith(u';') || n.startsWith(u'[')) return false;
    for (const QString &t : {n, l})
        if (t.contains(u'\n') || t.contains(u'\r')) return false;
    return true;
}
}  // namespace

LinksEditorModel::Buttons LinksEditorModel::buttons(int selected, const QString &name, const QString &link) const
{
    const bool sel = selected >= 0 && selected < items_.size();
    return {item_writable(name, link), sel, sel && selected > 0, sel && selected < items_.size() - 1};
}

int LinksEditorModel::add(const QString &name, const QString &link)
{
    if (!item_writable(name, link)) return -1;
    items_.append({name.trimmed(), link.trimmed()});
    return int(items_.size() - 1);
}

void LinksEditorModel::remove(int row)
{
    if (row >= 0 && row < items_.size()) items_.removeAt(row);
}

int LinksEditorModel::moveUp(int row)
{
    if (row <= 0 || row >= items_.size()) return row;
    items_.swapItemsAt(row, row - 1);
    return row - 1;
}

int LinksEditorModel::moveDown(int row)
{
    if (row < 0 || row >= items_.size() - 1) return row;
    items_.swapItemsAt(row, row + 1);
    return row + 1;
}

bool save_links_section(IniFile &ini, const QString &section, const QList<LinkItem> &items)
{
    ini.eraseSection(section);
    for (const LinkItem &item : items) ini.appendEntry(section, item.name, item.link);
    return ini.save();
}

}  // namespace velmora
