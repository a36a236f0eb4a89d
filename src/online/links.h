#pragma once
// The web-link menus "Počasie" (section "METEO") and "Linky" (section "WWW")
// and their editor's data. Both read and write the one file "Links.ini";
// Linux file names are case-sensitive, so no other spelling is tried.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

inline constexpr const char *kLinksFileName = "Links.ini";
inline constexpr const char *kLinksSectionWeather = "METEO";
inline constexpr const char *kLinksSectionWeb = "WWW";

struct LinkItem {
    QString name;
    QString link;
    bool operator==(const LinkItem &) const = default;
};

// "Links.ini" as its lines, each with its own bytes. The old program wrote it
// in windows-1250: a file that is not valid UTF-8 is read as windows-1250,
// and a saved section is written back in the encoding the file was read in.
// Lines are read as an ini file's: "[section]" (names compare without regard
// to case), "name=link", and blank lines, comments (";") and other lines,
// which are skipped but kept.
class LinksFile {
public:
    enum class Encoding { Utf8, Windows1250 };
    // A missing or unreadable file reads as empty (UTF-8).
    explicit LinksFile(const QString &path);
    Encoding encoding() const { return encoding_; }

    // The section's "name=link" lines in file order, split at the first "=".
    QList<LinkItem> section(const QString &name) const;
    // The section's lines become the items' ("name=link"), in the file's
    // encoding and line ends; with no items the section goes. Every other
    // line keeps its bytes. Writes the whole file at once; false when it
    // could not be written.
    bool saveSection(const QString &name, const QList<LinkItem> &items);

private:
    struct Line {
        QByteArray bytes;        // as in the file, line end included
        QString text;            // decoded and trimmed, without the line end
        QString header() const;  // the section a "[…]" line opens, else null
    };
    QByteArray encode(const QString &text) const;

    QString path_;
    Encoding encoding_ = Encoding::Utf8;
    QByteArray lineEnd_ = "\r\n";
    QList<Line> lines_;
};

QList<LinkItem> read_links_section(const LinksFile &file, const QString &section);

// One menu entry: a link, or the separator (empty name and link) and the
// editor entry that closes every links menu.
struct LinkMenuEntry {
    enum class Kind { Link, Separator, Editor };
    Kind kind;
    QString caption;
    QString hint;  // the link, or the section for the editor entry
};
QList<LinkMenuEntry> links_menu_entries(const LinksFile &file, const QString &section);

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
bool save_links_section(LinksFile &file, const QString &section, const QList<LinkItem> &items);

}  // namespace velmora
