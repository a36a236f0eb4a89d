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
    // A missing file reads as empty (UTF-8), and so does one that exists but
    // could not be read, which then says so (readable()).
    explicit LinksFile(const QString &path);
    Encoding encoding() const { return encoding_; }
    // False when the file is there but its lines could not be read: what it
    // shows is not what it holds.
    bool readable() const { return readable_; }

    // The section's "name=link" lines in file order, split at the first "=".
    QList<LinkItem> section(const QString &name) const;
    // The section's lines become the items' ("name=link"), in the file's
    // encoding and line ends; with no items the section goes. Every other
    // line keeps its bytes. Writes the whole file at once, and only when
    // every item reads back from it exactly as given; otherwise, or when the
    // file could not be read or written, false with the user's message in
    // *refusal: a file written from lines that were never read would lose
    // every other section.
    bool saveSection(const QString &name, const QList<LinkItem> &items, QString *refusal = nullptr);

private:
    LinksFile() = default;
    void read(const QByteArray &bytes);
    struct Line {
        QByteArray bytes;        // as in the file, line end included
        QString text;            // decoded and trimmed, without the line end
        QString header() const;  // the section a "[…]" line opens, else null
    };
    QByteArray encode(const QString &text) const;

    QString path_;
    Encoding encoding_ = Encoding::Utf8;
    bool readable_ = true;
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

inline constexpr const char *kLinksNotSaved = "Odkazy nemožno uložiť do súboru \"Links.ini\".";
// The editor does not open on a file it could not read: saving what it would
// show (nothing) would replace the section's links.
inline constexpr const char *kLinksNotRead = "Odkazy nemožno prečítať zo súboru \"Links.ini\".";
// %1 the characters, each shown with its number ("ñ (U+00F1)"), or the number
// alone for one that shows nothing.
inline constexpr const char *kLinksCharacterRefused = "Znak %1 nemožno uložiť do súboru \"Links.ini\".";
inline constexpr const char *kLinksCharactersRefused = "Znaky %1 nemožno uložiť do súboru \"Links.ini\".";

// The message naming the characters of the texts that a file of the encoding
// cannot hold so that they read back as written: half of a surrogate pair in
// either encoding, and in windows-1250 every character the code page lacks.
// Empty when there are none.
QString links_characters_refusal(const QStringList &texts, LinksFile::Encoding encoding);

// The editor's list: "Pridať" appends without a duplicate check, "Hore" and
// "Dole" swap neighbours. The encoding is the file's, which the added items
// must fit.
class LinksEditorModel {
public:
    explicit LinksEditorModel(QList<LinkItem> items = {}, LinksFile::Encoding encoding = LinksFile::Encoding::Utf8)
        : items_(std::move(items)), encoding_(encoding)
    {}
    const QList<LinkItem> &items() const { return items_; }

    // Which buttons are enabled for a selected row (-1: none) and the edits.
    struct Buttons {
        bool add = false, remove = false, up = false, down = false;
    };
    Buttons buttons(int selected, const QString &name, const QString &link) const;

    // Why edits that "Pridať" accepts still cannot be added: characters the
    // file cannot hold (links_characters_refusal); empty when they can.
    QString refusal(const QString &name, const QString &link) const;
    // The added item's row, or -1 when the edits cannot make a line that
    // reads back as written.
    int add(const QString &name, const QString &link);
    void remove(int row);
    // The row the item moved to; the same row when it cannot move.
    int moveUp(int row);
    int moveDown(int row);

private:
    QList<LinkItem> items_;
    LinksFile::Encoding encoding_;
};

// Replaces the section by the items and writes the whole file to disk at once
// (LinksFile::saveSection); false, with the user's message in *refusal, when
// an item would not read back as given or the file could not be written.
bool save_links_section(LinksFile &file, const QString &section, const QList<LinkItem> &items, QString *refusal = nullptr);

}  // namespace velmora
