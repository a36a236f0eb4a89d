#pragma once
// The settings file "velmora.ini": kept in memory, written to disk only by
// the stop sequence. Section and key names compare without regard to case;
// Booleans are "1"/"0"; UTF-8. Lines that are not "[section]" or
// "key=value" are skipped.
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace velmora {

class IniFile {
public:
    IniFile() = default;
    explicit IniFile(const QString &fileName) { load(fileName); }

    // Reads the file; a missing or unreadable file gives an empty settings file.
    void load(const QString &fileName);
    // Writes atomically; false when the file could not be written.
    bool save() const;
    bool saveAs(const QString &fileName) const;
    const QString &fileName() const { return fileName_; }

    QString readString(const QString &section, const QString &key, const QString &def = QString()) const;
    int readInteger(const QString &section, const QString &key, int def) const;
    bool readBool(const QString &section, const QString &key, bool def) const;
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    QStringList sections() const;
    QStringList keys(const QString &section) const;
    // The section's "key=value" lines in file order, duplicates included.
    QStringList sectionLines(const QString &section) const;
    void eraseSection(const QString &section);
    // Adds "key=value" at the section's end even when the key is there
    // already: link lists keep duplicate names.
    void appendEntry(const QString &section, const QString &key, const QString &value);
    void deleteKey(const QString &section, const QString &key);

private:
    struct Section {
        QString name;
        QList<std::pair<QString, QString>> entries;
    };
    Section *find(const QString &section);
    const Section *find(const QString &section) const;

    QString fileName_;
    QList<Section> sections_;
};

// The program's settings file, read once at start.
IniFile &ini();

}  // namespace velmora
