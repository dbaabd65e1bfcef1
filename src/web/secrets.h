#pragma once

#include <QByteArray>
#include <QString>

// What the web page keeps secret: passwords and access codes stored only as Argon2id hashes
// (libsodium's crypto_pwhash_str), tokens drawn from the system's random source, and the
// alphabet of the access codes, which leaves out the characters read alike (0 and O, 1, I and L).
namespace Secrets {

// Whether libsodium could be started; nothing here works without it.
bool ready();

// An Argon2id hash with its salt and costs, as crypto_pwhash_str writes it; empty when the
// machine lacked the memory for it.
QString hash(const QString& secret);
// Whether the secret matches the hash; false for an empty or damaged hash.
bool matches(const QString& hash, const QString& secret);

inline constexpr const char* codeAlphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
inline constexpr int codeLength = 10;
// A one-time access code: ten characters of the alphabet, each drawn uniformly.
QString accessCode();
// Bytes from the system's random source, as lower-case hex: 32 bytes are 256 bits.
QString token(int bytes = 32);
// The SHA-256 of a token as lower-case hex: what the store keeps of a session's cookie.
QString digest(const QString& token);
// Whether two texts are equal, taking as long whatever they hold.
bool sameText(const QByteArray& a, const QByteArray& b);

} // namespace Secrets
