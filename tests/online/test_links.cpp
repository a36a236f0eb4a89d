// The link menus and their editor on a temporary "Links.ini".
#include <QFile>
#include <QTemporaryDir>

#include "core/base/encoding.h"
#include "online/links.h"
#include "support/test_support.h"

using namespace velmora;

namespace {
QString write_links(const QTemporaryDir &dir, const QByteArray &content)
{
    const QString path = dir.filePath(QString::fromLatin1(kLinksFileName));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}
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
            QVERIFY(save_links_section(ini, "WWW", {}));
        }
        LinksFile reread(path);
        QVERIFY(!test::file_bytes(path).contains("WWW"));
        QCOMPARE(captions(links_menu_entries(reread, "WWW")), (QStringList{"-", "Editor odkazov"}));
        QCOMPARE(captions(links_menu_entries(LinksFile(dir.filePath("none.ini")), "METEO")), (QStringList{"-", "Editor odkazov"}));
        QCOMPARE(read_links_section(reread, "METEO").size(), 1);

        LinksEditorModel model(read_links_section(reread, "METEO"));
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
            LinksFile file(write_links(dir, old ? to_windows1250(text) : text.toUtf8()));
            QCOMPARE(file.encoding(), old ? LinksFile::Encoding::Windows1250 : LinksFile::Encoding::Utf8);
            QCOMPARE(read_links_section(file, "METEO"), (QList<LinkItem>{{"České počasie", "https://www.chmi.cz/"}}));
            QCOMPARE(read_links_section(file, "www"), (QList<LinkItem>{{"Slovenský národný aeroklub", "https://www.sna.sk/"}}));
        }
        QCOMPARE(LinksFile(test::data_dir() + "/Links.ini").encoding(), LinksFile::Encoding::Utf8);
    }

    // A save writes the edited section in the encoding the file was read in,
    // with its line ends; every other line keeps its bytes.
    void save_changes_only_the_section_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("items");  // "name|link"
        QTest::addColumn<QByteArray>("after");
        const auto cp = [](const char *text) { return to_windows1250(QString::fromUtf8(text)); };
        QTest::newRow("windows-1250")
            << cp("; odkazy klubu\r\n[METEO]\r\nČeské počasie=https://www.chmi.cz/?q=ľ\r\n\r\n[WWW]\r\nSNA=https://sna.sk/\r\n") << "WWW"
            << QStringList{"Slovenský národný aeroklub|https://www.sna.sk/", "Letisko Žilina|https://lzza.sk/"}
            << cp("; odkazy klubu\r\n[METEO]\r\nČeské počasie=https://www.chmi.cz/?q=ľ\r\n\r\n[WWW]\r\n"
                  "Slovenský národný aeroklub=https://www.sna.sk/\r\nLetisko Žilina=https://lzza.sk/\r\n");
        QTest::newRow("UTF-8 with LF")
            << QByteArray("[WWW]\n  Klub = https://klub.sk \n; komentár\n\n[METEO]\nRadar=https://radar.sk\n") << "METEO"
            << QStringList{"Počasie SHMÚ|https://www.shmu.sk/"}
            << QByteArray("[WWW]\n  Klub = https://klub.sk \n; komentár\n\n[METEO]\nPočasie SHMÚ=https://www.shmu.sk/\n");
        QTest::newRow("emptied") << QByteArray("[METEO]\r\nRadar=https://radar.sk\r\n\r\n[WWW]\r\na=https://a\r\n") << "METEO"
                                 << QStringList() << QByteArray("\r\n[WWW]\r\na=https://a\r\n");
        QTest::newRow("missing section") << cp("[METEO]\nPočasie=https://m") << "WWW" << QStringList{"Košice|https://kosice.sk/"}
                                         << cp("[METEO]\nPočasie=https://m\n[WWW]\nKošice=https://kosice.sk/\n");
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
        for (const QString &item : items) links.append({item.section(u'|', 0, 0), item.section(u'|', 1)});
        LinksFile file(path);
        QVERIFY(save_links_section(file, section, links));
        QCOMPARE(test::file_bytes(path), after);
        QCOMPARE(read_links_section(LinksFile(path), section), links);
    }

    void save_failure_is_reported()
    {
        QTemporaryDir dir;
        LinksFile ini(dir.filePath("missing/Links.ini"));
        QVERIFY(!save_links_section(ini, "WWW", {{"a", "https://a"}}));
    }

    void buttons_and_moves()
    {
        LinksEditorModel model({{"a", "https://a"}, {"b", "https://b"}, {"c", "https://c"}});
        auto b = model.buttons(0, "", "");
        QVERIFY(b.remove && !b.up && b.down && !b.add);
        b = model.buttons(2, "n", "l");
        QVERIFY(b.remove && b.up && !b.down && b.add);
        b = model.buttons(-1, "n", "l");
        QVERIFY(!b.remove && !b.up && !b.down);
        QCOMPARE(model.moveUp(0), 0);
        QCOMPARE(model.moveDown(2), 2);
        QCOMPARE(model.moveDown(0), 1);
        QCOMPARE(model.items()[1].name, QString("a"));
        QCOMPARE(model.moveUp(1), 0);
        model.remove(1);
        QCOMPARE(model.items().size(), 2);
        QCOMPARE(model.items()[1].name, QString("c"));
    }

    // Names or links that would not read back as written cannot be added.
    void add_refuses_lines_that_would_not_read_back_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("link");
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
        QVERIFY(!model.buttons(-1, name, link).add);
        QCOMPARE(model.add(name, link), -1);
        QVERIFY(model.items().isEmpty());
    }

    void only_web_and_mail_links_open()
    {
        for (const char *ok : {"http://a.sk", "HTTPS://a.sk/x", "mailto:a@b.sk"}) QVERIFY2(link_scheme_allowed(ok), ok);
        for (const char *bad : {"file:///bin/sh", "/bin/sh", "ftp://a", "javascript:x", "", "sh -c x"})
            QVERIFY2(!link_scheme_allowed(bad), bad);
    }
};

VELMORA_TEST_MAIN(TestLinks)
#include "test_links.moc"
