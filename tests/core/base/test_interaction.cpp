// An address the desktop does not take is named to the user, who can then
// use it by hand; one it takes, or one whose caller tells its own way, adds
// no message.
#include "core/base/interaction.h"
#include "support/test_support.h"

using namespace velmora;

class TestInteraction : public QObject {
    Q_OBJECT
private slots:
    void anAddressNotOpenedIsNamed_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("message");
        QTest::newRow("one member") << QUrl(QStringLiteral("mailto:novak@klub.sk"))
                                    << QStringLiteral("E-mailového klienta sa nepodarilo spustiť.\rAdresa: novak@klub.sk");
        QTest::newRow("every member") << QUrl::fromEncoded("mailto:a@klub.sk?bcc=b%40klub.sk%3B%20c%40klub.sk&subject=Spr%C3%A1va&body=")
                                      << QStringLiteral(
                                             "E-mailového klienta sa nepodarilo spustiť.\rAdresa: a@klub.sk; b@klub.sk; c@klub.sk");
        QTest::newRow("a link") << QUrl(QStringLiteral("https://klub.sk/počasie?q=1"))
                                << QStringLiteral("Odkaz sa nepodarilo otvoriť.\rAdresa: https://klub.sk/počasie?q=1");
    }
    void anAddressNotOpenedIsNamed()
    {
        QFETCH(QUrl, url);
        QFETCH(QString, message);
        test::Script script;
        QVERIFY(open_url(url));
        QVERIFY(script.messages.isEmpty());

        script.urlResult = false;
        QVERIFY(!open_url(url));
        QCOMPARE(script.texts(), QStringList{message});
        QCOMPARE(script.messages[0].kind, int(kInformation));
        QVERIFY(!try_open_url(url));
        QCOMPARE(script.messages.size(), 1);
        QCOMPARE(script.urls.size(), 3);
    }
};

VELMORA_TEST_MAIN(TestInteraction)
#include "test_interaction.moc"
