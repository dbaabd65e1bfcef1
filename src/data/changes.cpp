/*
 * Maps each written table or writing statement to the channel other desks hear it on, and turns
 * the server connection's notifications into the listener's heard signal. channelOfStatement takes
 * the table name from the head of a statement and hands it to channelOf; payloadOf adds a
 * booking's day. listenOn subscribes the connection's driver to every channel that channels()
 * lists and forwards only notices that came from another connection. After a lost connection it
 * also queues one heard per channel with no payload, so that windows reload what they may have
 * missed.
 */
#include "data/changes.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

namespace Changes {

QStringList channels()
{
    return {QString::fromLatin1(reservierung), QString::fromLatin1(abrechnung), QString::fromLatin1(tische),
            QString::fromLatin1(kennzahlen),   QString::fromLatin1(mitglieder), QString::fromLatin1(licht)};
}

QString channelOf(const QString& table)
{
    // Keys stay lower case because channelOf lowers its input before the lookup. Several tables
    // share a channel, for example tischfarben goes out on tische. A table not listed here gives
    // the empty string, which means no other desk is told.
    static const QHash<QString, QString> channelByTable{
        {QStringLiteral("reservierung"), QString::fromLatin1(reservierung)},
        {QStringLiteral("tischabrechnung"), QString::fromLatin1(abrechnung)},
        {QStringLiteral("tische"), QString::fromLatin1(tische)},
        {QStringLiteral("tischfarben"), QString::fromLatin1(tische)},
        {QStringLiteral("kennzahlen"), QString::fromLatin1(kennzahlen)},
        {QStringLiteral("mitglieder"), QString::fromLatin1(mitglieder)},
        {QStringLiteral("monatsrabatt"), QString::fromLatin1(mitglieder)},
        {QStringLiteral("lichtauftrag"), QString::fromLatin1(licht)},
        {QStringLiteral("lichtzustand"), QString::fromLatin1(licht)},
    };
    return channelByTable.value(table.toLower());
}

QString channelOfStatement(const QString& sql)
{
    // Only the statement's first words decide: "update Tische set ..." captures Tische, and an
    // opening double quote is skipped because \w+ stops before the closing one. A select, or any
    // statement that starts otherwise, does not match and gets no channel.
    static const QRegularExpression written(
        QStringLiteral("^\\s*(?:delete\\s+from|update|insert\\s+into)\\s+\"?(\\w+)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = written.match(sql);
    return match.hasMatch() ? channelOf(match.captured(1)) : QString();
}

QString payloadOf(const QString& table, int datum)
{
    // The comparison ignores case, so "reservierung" and "Reservierung" both give the day as text,
    // for example day 46000 gives "46000". Every other table gets an empty payload.
    return table.compare(QLatin1String("Reservierung"), Qt::CaseInsensitive) == 0 ? QString::number(datum)
                                                                                  : QString();
}

} // namespace Changes

ChangeListener& ChangeListener::instance()
{
    static ChangeListener listener;
    return listener;
}

void ChangeListener::listenOn(const QSqlDatabase& db, bool afterLoss)
{
    QSqlDriver* driver = db.driver();
    // A channel that cannot be subscribed is only warned about; the remaining channels are still
    // subscribed.
    for (const QString& channel : Changes::channels())
        if (!driver->subscribeToNotification(channel))
            qWarning("Changes of other desks on %s are not heard: %s", qPrintable(channel),
                     qPrintable(driver->lastError().text()));
    connect(driver, &QSqlDriver::notification, this,
            [this](const QString& channel, QSqlDriver::NotificationSource source, const QVariant& payload) {
                // Notices this connection sent itself are dropped, because this desk's windows
                // refresh on their own after their writes.
                if (source == QSqlDriver::OtherSource)
                    emit heard(channel, payload.toString());
            });
    // Queued so the heard signals arrive only after the action in hand has returned to the event
    // loop, and not in the middle of it.
    if (afterLoss)
        for (const QString& channel : Changes::channels())
            QMetaObject::invokeMethod(
                this, [this, channel] { emit heard(channel, {}); }, Qt::QueuedConnection);
}
