#pragma once

#include <QString>

// How a member gets onto the web page: the desk creates a one-time access code for him, valid
// for 14 days; with it he chooses his own password of at least 10 characters, which replaces the
// code; afterwards he logs in with the password. Both are stored only as Argon2id hashes.
namespace WebAccess {

inline constexpr int codeDays = 14;
inline constexpr int shortestPassword = 10;

// Whether the installation has the web tables (an installation made before lacks them).
bool kept();

// A new access code for the member, replacing any earlier one; his password stays until the
// code is used. Throws StoreError, also for a member number the register does not hold.
QString createCode(int mitgliedsnummer, double now);

enum class Login { Refused, WithCode, WithPassword };
Login check(int mitgliedsnummer, const QString& secret, double now);

// The member's own password, which ends the access code. Returns why it was refused (too short,
// the two differ), else an empty text. Throws StoreError.
QString setPassword(int mitgliedsnummer, const QString& password, const QString& repeated);

} // namespace WebAccess
