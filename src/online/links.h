#pragma once
// The web-link menus "Počasie" (section "METEO") and "Linky" (section "WWW")
// and their editor's data. Both read and write the one file "Links.ini";
// Linux file names are case-sensitive, so no other spelling is tried.
#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

class IniFile;

inline constexpr const char *kLinksFileName = "Links.ini";
inline constexpr const char *kLinksSectionWeather = "METEO";
inline constexpr const char *kLinksSectionWeb = "WWW";

struct LinkItem {
    QString name;
    QString link;
    bool operator==(const LinkItem &) const = default;
};

// The section's "name=link" lines in file order, split at the first "=".
QList<LinkItem> read_links_section(const IniFile &ini, const QString &section);

// One menu entry: a link, or the separator (empty name and link) and the
// editor entry that closes every links menu.
struct LinkMenuEntry {
    enum class Kind { Link, Separator, Editor };
    Kind kind;
    QString caption;
    QString hint;  // the link, or the section for the editor entry
};
QList<LinkMenuEntry> links_menu_entries(const IniFile &ini, const QString &section);

// A link from the file is opened only with one of these schemes: a file: path
// or a program name would otherwise be started by the desktop.
bool link_scheme_allowed(const QString &link);
inline constexpr const char *kLinkRefused = "Odkaz nemožno otvoriť: povolené sú len adresy http, https a mailto.";

// The editor's list: "Pridať" appends without a duplicate check, "Hore" and
// "Dole" swap neighbours.
class LinksEditorModel {
public:
    explicit LinksEditorModel(QList<LinkItem> items = {}) : items_(std::move(items)) {}
    const QList<LinkItem> &items() const { return items_; }

    // Which buttons are enabled for a selected row (-1: none) and the edits.
    struct Buttons {
        bool add = false, remove = false, up = false, down = false;
    };
    Buttons buttons(int selected, const QString &name, const QString &link) const;

    // The added item's row, or -1 when the edits cannot make a line that
    // reads back as written.
    int add(const QString &name, const QString &link);
    void remove(int row);
    // The row the item moved to; the same row when it cannot move.
    int moveUp(int row);
    int moveDown(int row);

private:
    QList<LinkItem> items_;
};

// Replaces the section by the items and writes the whole file to disk at once;
// false when it could not be written.
bool save_links_section(IniFile &ini, const QString &section, const QList<LinkItem> &items);

}  // namespace velmora
