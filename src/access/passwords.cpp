#include "access/passwords.h"

#include <crypt.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>

#include "core/base/encoding.h"
#include "core/base/value_texts.h"

namespace velmora {
namespace {

// The bytes a storable password is hashed over; nothing for the others.
std::optional<QByteArray> password_bytes(const QString &password)
{
    const QByteArray bytes = to_windows1250(password);
    if (bytes.contains('\0') || from_windows1250(bytes) != password) return std::nullopt;
    return bytes;
}

// crypt(3) of phrase under setting (a stored string or a fresh salt);
// nothing when libxcrypt refuses the setting.
std::optional<QByteArray> crypt_with(const QByteArray &phrase, const QByteArray &setting)
{
    // crypt_data is large and holds intermediate secrets: on the heap, zeroed
    // before use as libxcrypt asks and again before it is freed.
    auto data = std::make_unique<crypt_data>();
    explicit_bzero(data.get(), sizeof(crypt_data));
    const char *out = crypt_rn(phrase.constData(), setting.constData(), data.get(), int(sizeof(crypt_data)));
    std::optional<QByteArray> result;
    if (out && out[0] != '*') result = QByteArray(out);
    explicit_bzero(data.get(), sizeof(crypt_data));
    return result;
}

}  // namespace

QString password_refusal(const QString &password)
{
    const std::optional<QByteArray> bytes = password_bytes(password);
    if (!bytes) return QString::fromUtf8(kPasswordCharacterRefusal);
    // Told before hashing: libxcrypt would only fail without saying why.
    if (bytes->size() > kMaxPasswordLength) return QString::fromUtf8(kPasswordLengthRefusal);
    return {};
}

bool password_is_storable(const QString &password) { return password_refusal(password).isEmpty(); }

QString hash_password(const QString &password)
{
    if (const QString refusal = password_refusal(password); !refusal.isEmpty()) throw std::runtime_error(refusal.toStdString());
    const std::optional<QByteArray> bytes = password_bytes(password);
    // A null prefix is the default method; null random bytes let libxcrypt
    // draw the salt from the system's entropy source.
    char *salt = crypt_gensalt_ra(nullptr, 0, nullptr, 0);
    if (!salt) throw std::runtime_error("Knižnica crypt nevytvorila soľ hesla.");
    const QByteArray setting(salt);
    std::free(salt);
    const std::optional<QByteArray> hashed = crypt_with(*bytes, setting);
    if (!hashed) throw std::runtime_error("Knižnica crypt nezašifrovala heslo.");
    return QString::fromLatin1(*hashed);
}

bool is_sha1_digest(const QString &stored)
{
    if (stored.size() != 40) return false;
    for (QChar c : stored)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))) return false;
    return true;
}

bool verify_password(const QString &typed, const QString &stored)
{
    if (stored.isEmpty()) return false;
    if (is_sha1_digest(stored)) return constant_time_equal(sha1_hex(typed).toLatin1(), stored.toLatin1());
    const std::optional<QByteArray> bytes = password_bytes(typed);
    if (!bytes) return false;
    const QByteArray setting = stored.toUtf8();
    const std::optional<QByteArray> hashed = crypt_with(*bytes, setting);
    return hashed && constant_time_equal(*hashed, setting);
}

bool constant_time_equal(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace velmora
