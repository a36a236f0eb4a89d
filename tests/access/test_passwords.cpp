#include <crypt.h>

#include "access/passwords.h"
#include "support/test_support.h"

using namespace velmora;

class TestPasswords : public QObject {
    Q_OBJECT
private slots:
    // A written password is a crypt(3) string of the default method with its
    // own salt, and only the same password verifies against it.
    void storedWithTheDefaultMethod()
    {
        const QString a = hash_password(QStringLiteral("Lietadlo-č1"));
        const QString b = hash_password(QStringLiteral("Lietadlo-č1"));
        QVERIFY(a.startsWith(QString::fromLatin1(crypt_preferred_method())));
        QVERIFY(a != b);
        QVERIFY(!is_sha1_digest(a));
        QVERIFY(verify_password(QStringLiteral("Lietadlo-č1"), a));
        QVERIFY(verify_password(QStringLiteral("Lietadlo-č1"), b));
        QVERIFY(!verify_password(QStringLiteral("lietadlo-č1"), a));
        QVERIFY(!verify_password(QStringLiteral("Lietadlo-c1"), a));
        QVERIFY(!verify_password(QString(), a));
    }

    // The original program's digests keep working; values that are neither
    // form never verify, whatever is typed.
    void storedForms_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("verifies");
        const QString abc = QStringLiteral("A9993E364706816ABA3E25717850C26C9CD0D89D");
        QTest::newRow("SHA-1 digest") << QStringLiteral("abc") << abc << true;
        QTest::newRow("SHA-1, wrong password") << QStringLiteral("abd") << abc << false;
        QTest::newRow("SHA-1 of windows-1250 bytes") << QStringLiteral("čaj") << sha1_hex(QStringLiteral("čaj")) << true;
        QTest::newRow("lower-case digest") << QStringLiteral("abc") << abc.toLower() << false;
        QTest::newRow("empty stored") << QString() << QString() << false;
        QTest::newRow("locked account") << QStringLiteral("abc") << QStringLiteral("!") << false;
        QTest::newRow("not a method") << QStringLiteral("abc") << QStringLiteral("$zz$abc") << false;
        // "✈" has no windows-1250 byte: it must not pass for the "?" that stands in for it.
        QTest::newRow("unmappable typed") << QStringLiteral("a✈b") << hash_password(QStringLiteral("a?b")) << false;
    }
    void storedForms()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, verifies);
        QCOMPARE(verify_password(typed, stored), verifies);
    }

    // Only passwords whose windows-1250 bytes are exact can be stored; the
    // others would share bytes with another password.
    void storable_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("storable");
        QTest::newRow("ascii") << QStringLiteral("heslo123") << true;
        QTest::newRow("slovak") << QStringLiteral("Žltý kôň ďaleko") << true;
        QTest::newRow("euro") << QStringLiteral("5€") << true;
        QTest::newRow("cyrillic") << QStringLiteral("пароль") << false;
        QTest::newRow("question mark stand-in") << QStringLiteral("a✈b") << false;
        QTest::newRow("NUL") << QString(QStringLiteral("a%1b")).arg(QChar(0)) << false;
        // crypt(3) takes at most 511 bytes, one per character here.
        QTest::newRow("511 characters") << QString(kMaxPasswordLength, u'ž') << true;
        QTest::newRow("512 characters") << QString(kMaxPasswordLength + 1, u'a') << false;
        QTest::newRow("4096 characters") << QString(4096, u'a') << false;
    }
    void storable()
    {
        QFETCH(QString, password);
        QFETCH(bool, storable);
        QCOMPARE(password_is_storable(password), storable);
        if (storable) {
            QVERIFY(verify_password(password, hash_password(password)));
        } else {
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, hash_password(password));
            QVERIFY(!password_refusal(password).isEmpty());
        }
    }

    // A password too long for crypt(3) is refused for its length before any
    // hashing, not for a failure of the library.
    void tooLongIsToldWhy()
    {
        const QString tooLong(kMaxPasswordLength + 1, u'a');
        QCOMPARE(password_refusal(tooLong), QString::fromUtf8(kPasswordLengthRefusal));
        try {
            hash_password(tooLong);
            QFAIL("hashed");
        } catch (const std::runtime_error &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QString::fromUtf8(kPasswordLengthRefusal));
        }
        QCOMPARE(password_refusal(QString(kMaxPasswordLength + 1, QChar(0x043F))), QString::fromUtf8(kPasswordCharacterRefusal));
    }

    void constantTimeComparison()
    {
        QVERIFY(constant_time_equal("abc", "abc"));
        QVERIFY(!constant_time_equal("abc", "abd"));
        QVERIFY(!constant_time_equal("abc", "abcd"));
        QVERIFY(constant_time_equal(QByteArray(), QByteArray()));
    }
};

VELMORA_TEST_MAIN(TestPasswords)
#include "test_passwords.moc"
