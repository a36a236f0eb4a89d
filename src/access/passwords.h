#pragma once
// How passwords are stored and checked. A stored `heslo` is either the
// original program's digest (40 upper-case hexadecimal digits of SHA-1 over
// the password's windows-1250 bytes) or a crypt(3) string of libxcrypt.
// Every password written gets crypt(3)'s default method; old digests still
// verify until their user's next login rewrites them.
//
// The password is hashed over its windows-1250 bytes in both forms, the bytes
// the old digests were made from. A password holding a character that
// windows-1250 lacks cannot be stored, so no two passwords share the bytes.
// Nothing here logs or returns a password.
#include <QByteArray>
#include <QString>

namespace velmora {

// The longest password that can be stored, in characters (one windows-1250
// byte each): crypt(3) refuses a phrase of 512 bytes and more.
inline constexpr int kMaxPasswordLength = 511;
inline constexpr const char *kPasswordCharacterRefusal = "Heslo obsahuje znak, ktorý nemožno použiť.";
inline constexpr const char *kPasswordLengthRefusal = "Heslo je príliš dlhé.\rZadajte heslo s najviac 511 znakmi, prosím.";

// "" for a password that can be stored: every character in windows-1250, no
// NUL (crypt(3) reads up to the first NUL) and at most kMaxPasswordLength
// characters; otherwise the message that refuses it.
QString password_refusal(const QString &password);
bool password_is_storable(const QString &password);

// A crypt(3) string of the default method with a fresh salt. Throws
// std::runtime_error (with password_refusal's message) when the password
// cannot be stored, or when libxcrypt fails.
QString hash_password(const QString &password);

// True when stored holds the original program's SHA-1 form.
bool is_sha1_digest(const QString &stored);

// The typed password against either stored form, compared in constant time.
// An empty or unreadable stored value never verifies.
bool verify_password(const QString &typed, const QString &stored);

// Equal length and bytes, taking the same time whatever the first
// difference.
bool constant_time_equal(const QByteArray &a, const QByteArray &b);

}  // namespace velmora
