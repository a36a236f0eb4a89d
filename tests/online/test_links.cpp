// The link menus and their editor on a temporary "Links.ini".
#include <QFile>
#include <QTemporaryDir>

#include "core/base/encoding.h"
#include "online/links.h"
#include "support/test_support.h"

using namespace velmora;

namespace {
// Writes the bytes as given, with no encoding step, under the links file name inside the temporary
// directory and returns that path.
QString write_links(const QTemporaryDir &dir, const QByteArray &content)
{
    const QString path = dir.filePath(QString::fromLatin1(kLinksFileName));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}
// Menu captions in order, including the separator and the editor entry.
QStringList captions(const QList<LinkMenuEntry> &entries)
{
    QStringList out;
    for (const auto &e : entries) out << e.caption;
    return out;
}
}  // namespace

class TestLinks : public QObject {
    Q_OBJECT
private slots:
    void menu_lists_lines_in_order_split_at_first_equals()
    {
        QTemporaryDir dir;
        LinksFile ini(
            write_links(dir, "[WWW]\r\na=b=https://x\r\nKlub=https://klub.sk\r\nKlub=https://dup.sk\r\n[METEO]\r\nx=https://m\r\n"));
        const auto items = read_links_section(ini, QString::fromLatin1(kLinksSectionWeb));
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0], (LinkItem{"a", "b=https://x"}));
        QCOMPARE(items[2], (LinkItem{"Klub", "https://dup.sk"}));
        const auto menu = links_menu_entries(ini, QString::fromLatin1(kLinksSectionWeb));
        // After the section's lines come a separator "-" and the editor entry; the editor entry's
        // hint is the section name.
        QCOMPARE(captions(menu), (QStringList{"a", "Klub", "Klub", "-", "Editor odkazov"}));
        QCOMPARE(menu[0].hint, QString("b=https://x"));
        QCOMPARE(menu.last().hint, QString("WWW"));
        QCOMPARE(menu[3].kind, LinkMenuEntry::Kind::Separator);
    }

    // Saving an empty list and a missing section give the same menu; a saved
    // list reads back from disk as written, duplicates kept.
    void save_writes_file_and_reads_back()
    {
        QTemporaryDir dir;
        const QString path = write_links(dir, "[METEO]\r\nx=https://m\r\n[WWW]\r\nold=https://o\r\n");
        {
            LinksFile ini(path);
            // An empty list removes the WWW section, its header included.
            QVERIFY(save_links_section(ini, "WWW", {}));
        }
        LinksFile reread(path);
        QVERIFY(!test::file_bytes(path).contains("WWW"));
        QCOMPARE(captions(links_menu_entries(reread, "WWW")), (QStringList{"-", "Editor odkazov"}));
        // A file that does not exist gives the same bare menu as a removed section.
        QCOMPARE(captions(links_menu_entries(LinksFile(dir.filePath("none.ini")), "METEO")), (QStringList{"-", "Editor odkazov"}));
        QCOMPARE(read_links_section(reread, "METEO").size(), 1);

        LinksEditorModel model(read_links_section(reread, "METEO"));
        // add trims blanks around name and link and returns the new item's index. The same item is
        // added again at index 2, because duplicates are allowed.
        QCOMPARE(model.add("  Počasie SHMÚ ", " https://a=b "), 1);
        QCOMPARE(model.add("Počasie SHMÚ", "https://a=b"), 2);
        QVERIFY(save_links_section(reread, "METEO", model.items()));
        QCOMPARE(read_links_section(LinksFile(path), "METEO"), model.items());
        QCOMPARE(model.items()[1], (LinkItem{"Počasie SHMÚ", "https://a=b"}));
    }

    // A file the old program wrote in windows-1250 reads right; a UTF-8
    // file, the shipped one among them, reads as UTF-8.
    void reads_either_encoding()
    {
        QTemporaryDir dir;
        const QString text = "[METEO]\r\nČeské počasie=https://www.chmi.cz/\r\n[WWW]\r\nSlovenský národný aeroklub=https://www.sna.sk/\r\n";
        for (const bool old : {true, false}) {
            // The same text is written once as windows-1250 bytes and once as UTF-8. LinksFile
            // detects which encoding it got and decodes by it.
            LinksFile file(write_links(dir, old ? to_windows1250(text) : text.toUtf8()));
            QCOMPARE(file.encoding(), old ? LinksFile::Encoding::Windows1250 : LinksFile::Encoding::Utf8);
            QCOMPARE(read_links_section(file, "METEO"), (QList<LinkItem>{{"České počasie", "https://www.chmi.cz/"}}));
            // Section names match regardless of case: "www" finds [WWW].
            QCOMPARE(read_links_section(file, "www"), (QList<LinkItem>{{"Slovenský národný aeroklub", "https://www.sna.sk/"}}));
        }
        QCOMPARE(LinksFile(test::data_dir() + "/Links.ini").encoding(), LinksFile::Encoding::Utf8);
    }

    // A save writes the edited section in the encoding the file was read in,
    // with its line ends; every other line keeps its bytes.
    void save_changes_only_the_section_data()
    {
        // Each row gives the file's bytes before, the section saved, the items as name|link and
        // the exact bytes expected after the save.
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("items");  // "name|link"
        QTest::addColumn<QByteArray>("after");
        const auto cp = [](const char *text) { return to_windows1250(QString::fromUtf8(text)); };
        // In a windows-1250 file with CRLF, the comment, METEO and its blank line keep their
        // bytes; only WWW's lines are replaced, in windows-1250.
        QTest::newRow("windows-1250")
            << cp("; odkazy klubu\r\n[METEO]\r\nČeské počasie=https://www.chmi.cz/?q=ľ\r\n\r\n[WWW]\r\nSNA=https://sna.sk/\r\n") << "WWW"
            << QStringList{"Slovenský národný aeroklub|https://www.sna.sk/", "Letisko Žilina|https://lzza.sk/"}
            << cp("; odkazy klubu\r\n[METEO]\r\nČeské počasie=https://www.chmi.cz/?q=ľ\r\n\r\n[WWW]\r\n"
                  "Slovenský národný aeroklub=https://www.sna.sk/\r\nLetisko Žilina=https://lzza.sk/\r\n");
        // In an LF file, the WWW line with blanks around "=" and the comment keep their bytes; the
        // new METEO line ends in LF.
        QTest::newRow("UTF-8 with LF")
            << QByteArray("[WWW]\n  Klub = https://klub.sk \n; komentár\n\n[METEO]\nRadar=https://radar.sk\n") << "METEO"
            << QStringList{"Počasie SHMÚ|https://www.shmu.sk/"}
            << QByteArray("[WWW]\n  Klub = https://klub.sk \n; komentár\n\n[METEO]\nPočasie SHMÚ=https://www.shmu.sk/\n");
        // Emptying a section removes its header and lines. The blank line that stood before WWW
        // stays.
        QTest::newRow("emptied") << QByteArray("[METEO]\r\nRadar=https://radar.sk\r\n\r\n[WWW]\r\na=https://a\r\n") << "METEO"
                                 << QStringList() << QByteArray("\r\n[WWW]\r\na=https://a\r\n");
        // A missing section is appended. The last line first gets its missing line end, in the
        // file's LF style.
        QTest::newRow("missing section") << cp("[METEO]\nPočasie=https://m") << "WWW" << QStringList{"Košice|https://kosice.sk/"}
                                         << cp("[METEO]\nPočasie=https://m\n[WWW]\nKošice=https://kosice.sk/\n");
        // A header without a line end first gets the file's CRLF, and then the new line follows.
        QTest::newRow("last header without its end")
            << QByteArray("[METEO]\r\nRadar=https://radar.sk\r\n[WWW]") << "WWW" << QStringList{"Klub|https://klub.sk"}
            << QByteArray("[METEO]\r\nRadar=https://radar.sk\r\n[WWW]\r\nKlub=https://klub.sk\r\n");
        QTest::newRow("only a header, windows-1250") << cp("; Počasie\n[www]") << "WWW" << QStringList{"Žilina|https://lzza.sk/"}
                                                     << cp("; Počasie\n[www]\nŽilina=https://lzza.sk/\n");
        // When a section appears twice, the new items replace the first occurrence and the second
        // one is removed with its line.
        QTest::newRow("section twice") << QByteArray("[WWW]\r\na=https://a\r\n[METEO]\r\nm=https://m\r\n[www]\r\nb=https://b\r\n") << "WWW"
                                       << QStringList{"b|https://b", "a|https://a"}
                                       << QByteArray("[WWW]\r\nb=https://b\r\na=https://a\r\n[METEO]\r\nm=https://m\r\n");
    }
    void save_changes_only_the_section()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QStringList, items);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = write_links(dir, before);
        QList<LinkItem> links;
        // Splits at the first "|"; everything after it is the link.
        for (const QString &item : items) links.append({item.section(u'|', 0, 0), item.section(u'|', 1)});
        LinksFile file(path);
        QVERIFY(save_links_section(file, section, links));
        QCOMPARE(test::file_bytes(path), after);
        QCOMPARE(read_links_section(LinksFile(path), section), links);
        // A second save of the same items from a freshly read file writes the same bytes again.
        LinksFile again(path);
        QVERIFY(save_links_section(again, section, links));
        QCOMPARE(test::file_bytes(path), after);
    }

    // A link the editor accepts is written in the file's encoding and reads
    // back exactly; one holding characters that encoding cannot carry is
    // refused by the editor's "Pridať" and by the save alike, naming them,
    // and the file keeps its bytes.
    void every_accepted_link_reads_back_data()
    {
        QTest::addColumn<bool>("windows1250");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QByteArray>("line");  // as written, when accepted
        QTest::addColumn<QString>("refusal");
        // A high surrogate with no low one after it is not a whole character in either encoding.
        const QString lone = QString("a") + QChar(0xD800) + u'b';
        // Characters windows-1250 can hold are accepted and written in that encoding, followed by
        // CRLF.
        QTest::newRow("Slovak, windows-1250") << true << QString("Žilina – ľ§ô") << QString("https://lzza.sk/?q=ä")
                                              << QByteArray("\x8Eilina \x96 \xBE\xA7\xF4=https://lzza.sk/?q=\xE4\r\n") << QString();
        QTest::newRow("Slovak, UTF-8") << false << QString("Žilina – ľ") << QString("https://lzza.sk/?q=ä")
                                       << QByteArray("\xC5\xBDilina \xE2\x80\x93 \xC4\xBE=https://lzza.sk/?q=\xC3\xA4\r\n") << QString();
        // UTF-8 holds anything, including an emoji and U+2028 inside the link.
        QTest::newRow("beyond windows-1250, UTF-8")
            << false << QString("Año → Ω Юг 🛩") << QString("https://a/\u2028b")
            << QString(QString("Año → Ω Юг 🛩=https://a/\u2028b\r\n")).toUtf8() << QString();
        // A refusal names each character the encoding cannot hold, with its code point.
        QTest::newRow("ñ") << true << QString("Año") << "https://a/" << QByteArray()
                           << QString("Znak ñ (U+00F1) nemožno uložiť do súboru \"Links.ini\".");
        // "→" occurs twice in the name but is named once, in order of first appearance.
        QTest::newRow("several, each once")
            << true << QString("→ Ω Юг →") << QString("https://a/Ω") << QByteArray()
            << QString("Znaky → (U+2192), Ω (U+03A9), Ю (U+042E), г (U+0433) nemožno uložiť do súboru \"Links.ini\".");
        QTest::newRow("emoji") << true << QString("Klub 🛩") << "https://a/" << QByteArray()
                               << QString("Znak 🛩 (U+1F6E9) nemožno uložiť do súboru \"Links.ini\".");
        // U+2028 and a lone surrogate are named by code point alone.
        QTest::newRow("line separator") << true << "a" << QString("https://a/\u2028b") << QByteArray()
                                        << QString("Znak U+2028 nemožno uložiť do súboru \"Links.ini\".");
        QTest::newRow("lone surrogate, windows-1250")
            << true << lone << "https://a/" << QByteArray() << QString("Znak U+D800 nemožno uložiť do súboru \"Links.ini\".");
        // A lone surrogate is refused even in a UTF-8 file.
        QTest::newRow("lone surrogate, UTF-8") << false << "a"
                                               << "https://a/" + lone << QByteArray()
                                               << QString("Znak U+D800 nemožno uložiť do súboru \"Links.ini\".");
    }
    void every_accepted_link_reads_back()
    {
        QFETCH(bool, windows1250);
        QFETCH(QString, name);
        QFETCH(QString, link);
        QFETCH(QByteArray, line);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString head = QString("; Počasie a odkazy\r\n[WWW]\r\n");
        const QByteArray before = windows1250 ? to_windows1250(head) : head.toUtf8();
        const QString path = write_links(dir, before);
        LinksFile file(path);
        QCOMPARE(file.encoding(), windows1250 ? LinksFile::Encoding::Windows1250 : LinksFile::Encoding::Utf8);
        // The model is given the file's encoding, so its refusals are checked against what that
        // file can hold.
        LinksEditorModel model({}, file.encoding());
        QCOMPARE(model.refusal(name, link), refusal);
        // add returns the new index 0 when it accepts the link and -1 when it refuses.
        QCOMPARE(model.add(name, link), refusal.isEmpty() ? 0 : -1);
        QString why;
        // The save gives the same refusal through why and returns false. When it accepts, its line
        // is appended right after the existing [WWW] header.
        QCOMPARE(save_links_section(file, "WWW", {{name, link}}, &why), refusal.isEmpty());
        QCOMPARE(why, refusal);
        QCOMPARE(test::file_bytes(path), before + line);
        if (refusal.isEmpty()) QCOMPARE(read_links_section(LinksFile(path), "WWW"), (QList<LinkItem>{{name, link}}));
    }

    // Bytes that would read as other characters are not written: once the
    // section that made a windows-1250 file invalid UTF-8 is replaced, "Ă"
    // and a soft hyphen in windows-1250 are the UTF-8 bytes of "í".
    void a_save_that_would_read_back_otherwise_is_refused()
    {
        QTemporaryDir dir;
        const QByteArray before = to_windows1250(QString("[WWW]\r\nČSA=https://c\r\n"));
        const QString path = write_links(dir, before);
        LinksFile file(path);
        QCOMPARE(file.encoding(), LinksFile::Encoding::Windows1250);
        const QList<LinkItem> items{{QString("Ă") + QChar(0xAD), "https://x"}};
        // The percent-encoding shows the two windows-1250 bytes that also form "í" in UTF-8.
        QCOMPARE(to_windows1250(items[0].name + '=').toPercentEncoding(), QByteArray("%C3%AD%3D"));
        QString why;
        // With WWW's "ČSA" line replaced, the file would be valid UTF-8 and would read back as
        // "í", so the save refuses with kLinksNotSaved.
        QVERIFY(!save_links_section(file, "WWW", items, &why));
        QCOMPARE(why, QString::fromUtf8(kLinksNotSaved));
        // Blanks around a name are trimmed on reading.
        QVERIFY(!save_links_section(file, "WWW", {{" a", "https://a"}}));
        // Neither refused save changed a byte of the file.
        QCOMPARE(test::file_bytes(path), before);
    }

    void save_failure_is_reported()
    {
        QTemporaryDir dir;
        // The directory "missing" does not exist, so the file cannot be written and the save
        // returns false.
        LinksFile ini(dir.filePath("missing/Links.ini"));
        QVERIFY(!save_links_section(ini, "WWW", {{"a", "https://a"}}));
    }

    void buttons_and_moves()
    {
        LinksEditorModel model({{"a", "https://a"}, {"b", "https://b"}, {"c", "https://c"}});
        // Row 0 cannot move up, and an empty name and link leave add disabled.
        auto b = model.buttons(0, "", "");
        QVERIFY(b.remove && !b.up && b.down && !b.add);
        b = model.buttons(2, "n", "l");
        QVERIFY(b.remove && b.up && !b.down && b.add);
        // Row -1 means no row is selected: nothing to remove or move.
        b = model.buttons(-1, "n", "l");
        QVERIFY(!b.remove && !b.up && !b.down);
        // moveUp of the first row and moveDown of the last return the same index, as nothing
        // moves; otherwise the row's new index.
        QCOMPARE(model.moveUp(0), 0);
        QCOMPARE(model.moveDown(2), 2);
        QCOMPARE(model.moveDown(0), 1);
        QCOMPARE(model.items()[1].name, QString("a"));
        QCOMPARE(model.moveUp(1), 0);
        // The two moves restore a, b, c, so removing row 1 drops b and leaves c at index 1.
        model.remove(1);
        QCOMPARE(model.items().size(), 2);
        QCOMPARE(model.items()[1].name, QString("c"));
    }

    // Names or links that would not read back as written cannot be added.
    void add_refuses_lines_that_would_not_read_back_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("link");
        // Each row would read back otherwise. Blank parts trim to nothing, "=" in the name moves
        // the split, a leading ";" or "[" reads as a comment or header, and a line break splits
        // the line.
        QTest::newRow("empty name") << "  "
                                    << "https://a";
        QTest::newRow("empty link") << "a"
                                    << " ";
        QTest::newRow("equals in name") << "a=b"
                                        << "https://a";
        QTest::newRow("comment") << ";a"
                                 << "https://a";
        QTest::newRow("section") << "[a"
                                 << "https://a";
        QTest::newRow("break in name") << "a\nb"
                                       << "https://a";
        QTest::newRow("break in link") << "a"
                                       << "https://a\r\n[x]";
    }
    void add_refuses_lines_that_would_not_read_back()
    {
        QFETCH(QString, name);
        QFETCH(QString, link);
        LinksEditorModel model;
        // Row -1 with such input leaves add disabled as well.
        QVERIFY(!model.buttons(-1, name, link).add);
        QCOMPARE(model.add(name, link), -1);
        QVERIFY(model.items().isEmpty());
        // The save is the last gate: what the editor would not add, it does
        // not write either.
        QTemporaryDir dir;
        const QString path = write_links(dir, "[WWW]\r\na=https://a\r\n");
        LinksFile file(path);
        QString why;
        // The save refuses with kLinksNotSaved and leaves the file's bytes as they were.
        QVERIFY(!save_links_section(file, "WWW", {{name, link}}, &why));
        QCOMPARE(why, QString::fromUtf8(kLinksNotSaved));
        QCOMPARE(test::file_bytes(path), QByteArray("[WWW]\r\na=https://a\r\n"));
    }

    void only_web_and_mail_links_open()
    {
        // The scheme is matched regardless of case; http, https and mailto are the ones these rows
        // accept.
        for (const char *ok : {"http://a.sk", "HTTPS://a.sk/x", "mailto:a@b.sk"}) QVERIFY2(link_scheme_allowed(ok), ok);
        // Paths without a scheme, other schemes, an empty string and a shell command are all
        // refused.
        for (const char *bad : {"file:///bin/sh", "/bin/sh", "ftp://a", "javascript:x", "", "sh -c x"})
            QVERIFY2(!link_scheme_allowed(bad), bad);
    }
};

VELMORA_TEST_MAIN(TestLinks)
#include "test_links.moc"
