#include "online/links.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUrl>

#include "core/base/encoding.h"

namespace velmora {

LinksFile::LinksFile(const QString &path) : path_(path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = f.readAll();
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

bool LinksFile::saveSection(const QString &name, const QList<LinkItem> &items)
{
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
        if (!written.isEmpty() && !written.last().bytes.endsWith('\n')) written.last().bytes += lineEnd_;
        written.append({encode(u'[' + name + u']'), QString()});
        for (const LinkItem &item : items) written.append({encode(item.name + u'=' + item.link), QString()});
    }
    QByteArray bytes;
    for (const Line &line : written) bytes += line.bytes;
    QSaveFile f(path_);
    if (path_.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) return false;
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

bool save_links_section(LinksFile &file, const QString &section, const QList<LinkItem> &items) { return file.saveSection(section, items); }

}  // namespace velmora
