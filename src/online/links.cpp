#include "online/links.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUrl>
#include <algorithm>

#include "core/base/encoding.h"

namespace velmora {

LinksFile::LinksFile(const QString &path) : path_(path)
{
    QFile f(path);
    if (!f.exists()) return;
    QByteArray bytes;
    readable_ = f.open(QIODevice::ReadOnly);
    if (readable_) bytes = f.readAll();
    readable_ = readable_ && f.error() == QFileDevice::NoError;
    if (readable_) read(bytes);
}

void LinksFile::read(const QByteArray &bytes)
{
    // Decoding the whole file tells whether it is UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8(bytes);
    if (utf8.hasError()) encoding_ = Encoding::Windows1250;
    const qsizetype firstEnd = bytes.indexOf('\n');
    if (firstEnd >= 0) lineEnd_ = firstEnd > 0 && bytes[firstEnd - 1] == '\r' ? QByteArray("\r\n") : QByteArray("\n");
    // '\n' is one byte in both encodings and never part of another character.
    for (qsizetype start = 0; start < bytes.size();) {
        const qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        const QByteArray line = bytes.mid(start, next - start);
        const QString text = encoding_ == Encoding::Utf8 ? QString::fromUtf8(line) : from_windows1250(line);
        lines_.append({line, text.trimmed()});
        start = next;
    }
}

QString LinksFile::Line::header() const
{
    if (text.startsWith(u'[') && text.endsWith(u']')) return text.mid(1, text.size() - 2).trimmed();
    return QString();
}

QList<LinkItem> LinksFile::section(const QString &name) const
{
    QList<LinkItem> out;
    bool inside = false;
    for (const Line &line : lines_) {
        if (const QString h = line.header(); !h.isNull()) {
            inside = h.compare(name, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inside || line.text.startsWith(u';')) continue;
        const qsizetype eq = line.text.indexOf(u'=');
        if (eq <= 0) continue;  // neither a link nor a name
        out.append({line.text.left(eq).trimmed(), line.text.mid(eq + 1)});
    }
    return out;
}

QByteArray LinksFile::encode(const QString &text) const
{
    return (encoding_ == Encoding::Utf8 ? text.toUtf8() : to_windows1250(text)) + lineEnd_;
}

namespace {
// A name with "=" would split elsewhere on reading, one starting with ";" or
// "[" would read as a comment or a section, a line break would make two
// lines, and blanks at either end are trimmed on reading.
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

bool LinksFile::saveSection(const QString &name, const QList<LinkItem> &items, QString *refusal)
{
    const auto refuse = [refusal](const QString &why) {
        if (refusal) *refusal = why;
        return false;
    };
    if (!readable_) return refuse(QString::fromUtf8(kLinksNotSaved));
    QStringList texts;
    for (const LinkItem &item : items) {
        if (!item_writable(item.name, item.link) || item.name != item.name.trimmed() || item.link != item.link.trimmed())
            return refuse(QString::fromUtf8(kLinksNotSaved));
        texts << item.name << item.link;
    }
    if (const QString why = links_characters_refusal(texts, encoding_); !why.isEmpty()) return refuse(why);

    QList<Line> written;
    bool placed = false;
    for (qsizetype i = 0; i < lines_.size();) {
        const QString h = lines_[i].header();
        if (h.isNull() || h.compare(name, Qt::CaseInsensitive) != 0) {
            written.append(lines_[i++]);
            continue;
        }
        // The section runs to its last line before the next section; blank
        // lines and comments after that belong to what follows.
        qsizetype end = i + 1, last = i;
        for (; end < lines_.size() && lines_[end].header().isNull(); ++end)
            if (!lines_[end].text.isEmpty() && !lines_[end].text.startsWith(u';')) last = end;
        if (!placed && !items.isEmpty()) {
            written.append(lines_[i]);
            for (const LinkItem &item : items) written.append({encode(item.name + u'=' + item.link), QString()});
        }
        placed = true;  // a second header of the same name goes with its lines
        i = last + 1;
    }
    if (!placed && !items.isEmpty()) {
        written.append({encode(u'[' + name + u']'), QString()});
        for (const LinkItem &item : items) written.append({encode(item.name + u'=' + item.link), QString()});
    }
    QByteArray bytes;
    for (const Line &line : written) {
        // The file's last line may lack its end (a header typed by hand):
        // a line written after it must not join it.
        if (!bytes.isEmpty() && !bytes.endsWith('\n')) bytes += lineEnd_;
        bytes += line.bytes;
    }
    // What is written reads back as given, or is not written: the bytes of a
    // windows-1250 file could read as UTF-8 once the section that made them
    // invalid UTF-8 is gone, and then mean other characters.
    LinksFile check;
    check.read(bytes);
    const bool sameReading =
        check.encoding_ == encoding_ || std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
    if (!sameReading || check.section(name) != items) return refuse(QString::fromUtf8(kLinksNotSaved));
    QSaveFile f(path_);
    if (path_.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return refuse(QString::fromUtf8(kLinksNotSaved));
    *this = LinksFile(path_);
    return true;
}

QList<LinkItem> read_links_section(const LinksFile &file, const QString &section) { return file.section(section); }

QList<LinkMenuEntry> links_menu_entries(const LinksFile &file, const QString &section)
{
    QList<LinkMenuEntry> out;
    for (const LinkItem &item : read_links_section(file, section)) out.append({LinkMenuEntry::Kind::Link, item.name, item.link});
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
// "ñ (U+00F1)"; the number alone for a character that shows nothing (a line
// separator, a control, half of a pair).
QString described(const QString &character)
{
    const char32_t code = character.size() == 2 ? QChar::surrogateToUcs4(character[0], character[1]) : character[0].unicode();
    const QString number = QStringLiteral("U+") + QString::number(uint(code), 16).toUpper().rightJustified(4, u'0');
    const bool shows = !(character.size() == 1 && character[0].isSurrogate()) && QChar::isPrint(code) && !QChar::isSpace(code);
    return shows ? character + QStringLiteral(" (") + number + u')' : number;
}
}  // namespace

QString links_characters_refusal(const QStringList &texts, LinksFile::Encoding encoding)
{
    QStringList refused;
    for (const QString &text : texts) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            const QString character = text.mid(i, pair ? 2 : 1);
            if (pair) ++i;
            const bool lone = !pair && character[0].isSurrogate();
            const bool fits = !lone && (encoding == LinksFile::Encoding::Utf8 || from_windows1250(to_windows1250(character)) == character);
            if (!fits && !refused.contains(described(character))) refused << described(character);
        }
    }
    if (refused.isEmpty()) return QString();
    return QString::fromUtf8(refused.size() == 1 ? kLinksCharacterRefused : kLinksCharactersRefused)
        .arg(refused.join(QStringLiteral(", ")));
}

LinksEditorModel::Buttons LinksEditorModel::buttons(int selected, const QString &name, const QString &link) const
{
    const bool sel = selected >= 0 && selected < items_.size();
    return {item_writable(name, link), sel, sel && selected > 0, sel && selected < items_.size() - 1};
}

QString LinksEditorModel::refusal(const QString &name, const QString &link) const
{
    return links_characters_refusal({name.trimmed(), link.trimmed()}, encoding_);
}

int LinksEditorModel::add(const QString &name, const QString &link)
{
    if (!item_writable(name, link) || !refusal(name, link).isEmpty()) return -1;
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

bool save_links_section(LinksFile &file, const QString &section, const QList<LinkItem> &items, QString *refusal)
{
    return file.saveSection(section, items, refusal);
}

}  // namespace velmora
