// The settings file "velmora.ini": read once, changed in memory, written
// only when told.
#include <QFile>
#include <QTemporaryDir>

#include "core/settings/ini_file.h"
#include "support/test_support.h"

using namespace velmora;

namespace {
// Reads the whole file as raw bytes; if the file cannot be opened, the failure is ignored and an
// empty array is returned.
QByteArray bytes(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
// Writes the bytes exactly as given, so each test controls the CRLF line ends and the malformed
// lines.
void write(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}
}  // namespace

class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    // Lines that are neither a section nor "key=value" are skipped, values
    // that are not numbers give the defaults, and names match in any case.
    void damagedFileGivesDefaults()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("velmora.ini"));
        // Holds a key before any section, a comment, two malformed lines, a non-number, a
        // non-number Boolean, duplicate keys, and the first section again in upper case.
        write(path,
              "orphan=1\r\n"
              "; a comment\r\n"
              "[fHlavnyProgram]\r\n"
              "Top=30\r\n"
              "garbage without equals\r\n"
              "=no key\r\n"
              "width=abc\r\n"
              "maxi=yes\r\n"
              "[METEO]\r\n"
              "Počasie=https://example.sk/?a=1&b=2\r\n"
              "Počasie=https://example.sk/druhe\r\n"
              "[FHLAVNYPROGRAM]\r\n"
              "left = 40\r\n");
        const IniFile ini(path);
        // Each section is listed once, in its first spelling, so "[FHLAVNYPROGRAM]" adds no
        // section of its own.
        QCOMPARE(ini.sections(), (QStringList{QStringLiteral("fHlavnyProgram"), QStringLiteral("METEO")}));
        QCOMPARE(ini.readInteger(QStringLiteral("fhlavnyprogram"), QStringLiteral("TOP"), 84), 30);
        // "left = 40" comes from the upper-case repeat of the section, and the spaces around "="
        // do not stop it from reading as 40.
        QCOMPARE(ini.readInteger(QStringLiteral("fHlavnyProgram"), QStringLiteral("left"), 190), 40);
        QCOMPARE(ini.readInteger(QStringLiteral("fHlavnyProgram"), QStringLiteral("width"), 900), 900);
        QCOMPARE(ini.readInteger(QStringLiteral("fHlavnyProgram"), QStringLiteral("height"), 600), 600);
        // "yes" does not read as true; only "1"/"0" are the written form of a Boolean.
        QCOMPARE(ini.readBool(QStringLiteral("fHlavnyProgram"), QStringLiteral("maxi"), false), false);
        QVERIFY(!ini.valueExists(QString(), QStringLiteral("orphan")));
        // Keys keep their order of first appearance and their stored spelling; "width" counts as a
        // key even though its value is not a number.
        QCOMPARE(ini.keys(QStringLiteral("fHlavnyProgram")),
                 (QStringList{QStringLiteral("Top"), QStringLiteral("width"), QStringLiteral("maxi"), QStringLiteral("left")}));
        // Links.ini reads a section's raw lines, duplicates and "=" in values kept.
        QCOMPARE(ini.sectionLines(QStringLiteral("meteo")),
                 (QStringList{QStringLiteral("Počasie=https://example.sk/?a=1&b=2"), QStringLiteral("Počasie=https://example.sk/druhe")}));

        // A file that does not exist gives no sections, and every read returns its default.
        const IniFile missing(dir.filePath(QStringLiteral("none.ini")));
        QVERIFY(missing.sections().isEmpty());
        QCOMPARE(missing.readBool(QStringLiteral("fHlavnyProgram"), QStringLiteral("maxi"), true), true);
    }

    // Changes stay in memory until save; Booleans are "1"/"0"; a value can
    // never add a line of its own.
    void writtenOnlyWhenSaved()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("velmora.ini"));
        write(path, "[fHlavnyProgram]\r\ntop=30\r\n");
        IniFile ini(path);
        ini.writeBool(QStringLiteral("fHlavnyProgram"), QStringLiteral("MAXI"), true);
        ini.writeInteger(QStringLiteral("FHLAVNYPROGRAM"), QStringLiteral("Top"), 12);
        // The value holds CR, LF and a section header; each line break comes back as a space:
        // "\r\n" becomes two spaces and "\n" one.
        ini.writeString(QStringLiteral("z_clen"), QStringLiteral("grid_text_0"), QStringLiteral("Meno\r\n[podvrh]\nx=1"));
        // Nothing has reached the disk before `save`.
        QCOMPARE(bytes(path), QByteArray("[fHlavnyProgram]\r\ntop=30\r\n"));

        QVERIFY(ini.save());
        const QByteArray saved = bytes(path);
        // The existing key keeps its stored spelling "top" and is changed in place; the new key is
        // added after it, spelled "MAXI" as first written, with true stored as "1".
        QVERIFY(saved.startsWith("[fHlavnyProgram]\r\ntop=12\r\nMAXI=1\r\n"));
        const IniFile back(path);
        QCOMPARE(back.sections(), (QStringList{QStringLiteral("fHlavnyProgram"), QStringLiteral("z_clen")}));
        QCOMPARE(back.readBool(QStringLiteral("fHlavnyProgram"), QStringLiteral("maxi"), false), true);
        QCOMPARE(back.readString(QStringLiteral("z_clen"), QStringLiteral("grid_text_0")), QStringLiteral("Meno  [podvrh] x=1"));

        // The key "maxi" matches the stored "MAXI", so the entry is replaced and keeps its
        // spelling.
        ini.writeBool(QStringLiteral("fHlavnyProgram"), QStringLiteral("maxi"), false);
        QVERIFY(ini.save());
        QVERIFY(bytes(path).contains("MAXI=0\r\n"));
    }
};

VELMORA_TEST_MAIN(TestIniFile)
#include "test_ini_file.moc"
