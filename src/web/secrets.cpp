/*
 * Wraps libsodium. ready starts it once, and hash and matches store and check secrets as Argon2id
 * strings at the interactive costs. accessCode and token draw random codes, digest gives a token's
 * SHA-256, and sameText compares in constant time.
 */
#include "web/secrets.h"

#include <sodium.h>

#include <cstring>

namespace Secrets {

bool ready()
{
    // The function-local static runs sodium_init only once; a negative result marks the library as
    // unusable.
    static const bool started = sodium_init() >= 0;
    return started;
}

QString hash(const QString& secret)
{
    if (!ready())
        return {};
    const QByteArray bytes = secret.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), quint64(bytes.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool matches(const QString& hash, const QString& secret)
{
    if (!ready() || hash.isEmpty())
        return false;
    const QByteArray stored = hash.toLatin1();
    // A hash string must fit crypto_pwhash_STRBYTES together with its terminating zero, so a
    // longer one is refused before libsodium reads it.
    if (stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray bytes = secret.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), bytes.constData(), quint64(bytes.size())) == 0;
}

QString accessCode()
{
    ready();
    const std::size_t letters = std::strlen(codeAlphabet);
    QString code;
    for (int i = 0; i < codeLength; ++i)
        code += QLatin1Char(codeAlphabet[randombytes_uniform(quint32(letters))]);
    return code;
}

QString token(int bytes)
{
    ready();
    QByteArray raw(bytes, '\0');
    randombytes_buf(raw.data(), std::size_t(raw.size()));
    // Hex doubles the length: 32 bytes give 64 characters.
    return QString::fromLatin1(raw.toHex());
}

QString digest(const QString& token)
{
    ready();
    const QByteArray bytes = token.toUtf8();
    unsigned char out[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(out, reinterpret_cast<const unsigned char*>(bytes.constData()), quint64(bytes.size()));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(out), sizeof out).toHex());
}

bool sameText(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    return sodium_memcmp(a.constData(), b.constData(), std::size_t(a.size())) == 0;
}

} // namespace Secrets
