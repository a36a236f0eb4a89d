/*
 * Holds the settings file as an ordered list of sections, each an ordered list of key/value pairs,
 * read and written as UTF-8 text. load replaces the whole content and remembers the file name that
 * save writes back to. save goes through QSaveFile, so the old file stays until the new one is
 * complete. Lookups of sections and keys ignore case and take the first match; writeString updates
 * that match, while appendEntry always adds.
 */
#include "core/settings/ini_file.h"

#include <QFile>
#include <QSaveFile>

namespace velmora {

IniFile &ini()
{
    static IniFile f;
    return f;
}

void IniFile::load(const QString &fileName)
{
    fileName_ = fileName;
    sections_.clear();
    QFile f(fileName);
    // The name is kept even when the file cannot be read, so a later save creates it.
    if (!f.open(QIODevice::ReadOnly)) return;
    const QString text = QString::fromUtf8(f.readAll());
    Section *current = nullptr;
    // Split on LF only; the trim also drops the CR of CRLF lines.
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';')) continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            // A repeated section header joins the earlier section rather than opening a second
            // one.
            current = find(name);
            if (!current) {
                sections_.append(Section{name, {}});
                // Taken again after each append, since appending may move the sections in memory.
                current = &sections_.last();
            }
            continue;
        }
        const int eq = line.indexOf(u'=');
        // eq <= 0 means no '=' or an empty key; lines before the first header are dropped too.
        if (!current || eq <= 0) continue;  // garbage is skipped
        // Duplicate keys are all kept. In "a = b" the key is "a" and the value " b", since only
        // the line's ends were trimmed.
        current->entries.append({line.left(eq).trimmed(), line.mid(eq + 1)});
    }
}

bool IniFile::save() const { return saveAs(fileName_); }

bool IniFile::saveAs(const QString &fileName) const
{
    if (fileName.isEmpty()) return false;
    QString text;
    for (const Section &s : sections_) {
        // CRLF endings and a blank line after each section; comments and skipped lines from load
        // are not written back.
        text += u'[' + s.name + QStringLiteral("]\r\n");
        for (const auto &[k, v] : s.entries) text += k + u'=' + v + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
    }
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(text.toUtf8());
    // commit replaces the target only when everything was written, and answers false otherwise.
    return f.commit();
}

IniFile::Section *IniFile::find(const QString &section)
{
    for (Section &s : sections_)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

const IniFile::Section *IniFile::find(const QString &section) const
{
    for (const Section &s : sections_)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    if (const Section *s = find(section))
        for (const auto &[k, v] : s->entries)
            if (k.compare(key, Qt::CaseInsensitive) == 0) return v;
    return def;
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    bool ok = false;
    // A missing key or a non-number gives def.
    const int v = readString(section, key).trimmed().toInt(&ok);
    return ok ? v : def;
}

bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    const QString v = readString(section, key).trimmed();
    if (v.isEmpty()) return def;
    bool ok = false;
    const int n = v.toInt(&ok);
    // Any non-zero number is true: "2" reads true, while "yes" gives def.
    return ok ? n != 0 : def;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    QString clean = value;
    // Line breaks become spaces, because a newline would split the entry into two lines on the
    // next load.
    clean.replace(u'\r', u' ').replace(u'\n', u' ');
    Section *s = find(section);
    if (!s) {
        sections_.append(Section{section, {}});
        s = &sections_.last();
    }
    // Only the first entry under the key changes; duplicates added by appendEntry stay as they
    // were.
    for (auto &[k, v] : s->entries)
        if (k.compare(key, Qt::CaseInsensitive) == 0) {
            v = clean;
            return;
        }
    // A new key keeps the spelling given here, and the section is created at the end when missing.
    s->entries.append({key, clean});
}

void IniFile::writeInteger(const QString &section, const QString &key, int value) { writeString(section, key, QString::number(value)); }
void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::sectionExists(const QString &section) const { return find(section) != nullptr; }
bool IniFile::valueExists(const QString &section, const QString &key) const
{
    if (const Section *s = find(section))
        for (const auto &e : s->entries)
            if (e.first.compare(key, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const Section &s : sections_) out << s.name;
    return out;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList out;
    if (const Section *s = find(section))
        for (const auto &e : s->entries) out << e.first;
    return out;
}

QStringList IniFile::sectionLines(const QString &section) const
{
    QStringList out;
    if (const Section *s = find(section))
        for (const auto &[k, v] : s->entries) out << k + u'=' + v;
    return out;
}

void IniFile::eraseSection(const QString &section)
{
    // Removes the first matching section; load and the write methods all go through find, so they
    // never make two sections of one name.
    for (qsizetype i = 0; i < sections_.size(); ++i)
        if (sections_[i].name.compare(section, Qt::CaseInsensitive) == 0) {
            sections_.removeAt(i);
            return;
        }
}

void IniFile::appendEntry(const QString &section, const QString &key, const QString &value)
{
    Section *s = find(section);
    if (!s) {
        sections_.append(Section{section, {}});
        s = &sections_.last();
    }
    s->entries.append({key, value});
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    // Removes every entry of the key, duplicates included.
    if (Section *s = find(section)) s->entries.removeIf([&](const auto &e) { return e.first.compare(key, Qt::CaseInsensitive) == 0; });
}

}  // namespace velmora
