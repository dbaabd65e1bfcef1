#pragma once

#include <QString>

#include <optional>

// The sessions of the web page, kept in the store by the SHA-256 of their cookie's token (256
// random bits), so that a copy of the table opens no session. A session ends 30 minutes after
// its last request; a log-in always starts a new one. Every session has its own form token,
// which every form carries back.
namespace WebSessions {

inline constexpr int idleMinutes = 30;

enum class Stufe { Visitor = 0, ChoosingPassword = 1, Member = 2 };

struct Session {
    QString token; // the cookie's value
    int mitgliedsnummer = 0;
    Stufe stufe = Stufe::Visitor;
    QString formToken;
};

// Throws StoreError.
Session start(int mitgliedsnummer, Stufe stufe, double now);
// The session of the token, its idle time begun anew; nothing for an unknown or expired one.
std::optional<Session> find(const QString& token, double now);
void end(const QString& token);

} // namespace WebSessions
