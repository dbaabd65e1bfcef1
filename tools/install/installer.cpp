/*
 * Creates or upgrades the tables of an installation. install takes the SQLite file path when no
 * server string is given and the PostgreSQL path otherwise. Both paths open a connection under one
 * fixed name, run fill inside a transaction and write the registry only after a successful commit,
 * so a failed run writes no registry value. The server path first refuses a database that already
 * holds any of the tables and removes the folders it created on failure; the file path builds
 * under a temporary name and renames the file at the end.
 */
#include "install/installer.h"

#include "data/daycount.h"
#include "data/sqldialect.h"
#include "data/store.h"
#include "install/demodata.h"
#include "install/installeddata.h"
#include "install/schema.h"
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>

namespace Installer {

namespace {

// Both paths use this one connection name and remove it before returning, so a later call can add
// it again.
const QString connection = QStringLiteral("courtoria-install");

// The tables with their rows, on a connection whose transaction is open; throws StoreError.
void fill(QSqlDatabase& db, Engine engine, const Options& options)
{
    Schema::create(db, engine);
    InstalledData::insert(db);
    if (options.demo) {
        // A zero in Options means the current day or moment.
        const int today = options.today ? options.today : DayCount::today();
        const double now = options.now ? options.now : DayCount::now();
        DemoData::insert(db, today, now);
    }
}

// Refuses a database on which any of the tables stands already, under whatever case of its name:
// the hall's rows are never mixed with new ones.
void requireEmpty(QSqlDatabase& db)
{
    // One placeholder per table, with names lowered to match lower(relname), so a table is found
    // whatever the case of its name.
    QStringList marks;
    QVariantList tables;
    for (const QString& table : Schema::tableNames()) {
        marks << QStringLiteral("?");
        tables << table.toLower();
    }
    QSqlQuery query(db);
    // Looks at tables, partitioned tables, views, materialized views and foreign tables in the
    // schemas on the search path.
    if (!query.prepare(
            QStringLiteral("select current_database(), c.relname from pg_class c join pg_namespace n "
                           "on n.oid = c.relnamespace where n.nspname = any (current_schemas(false)) "
                           "and c.relkind in ('r', 'p', 'v', 'm', 'f') and lower(c.relname) in (%1) "
                           "order by c.relname")
                .arg(marks.join(QLatin1Char(',')))))
        throw StoreError(query.lastError().text());
    for (int i = 0; i < tables.size(); ++i)
        query.bindValue(i, tables[i]);
    if (!query.exec())
        throw StoreError(query.lastError().text());
    // Keeps the name from current_database() only so the message can name the database.
    QString database;
    QStringList found;
    while (query.next()) {
        database = query.value(0).toString();
        found << query.value(1).toString();
    }
    if (!found.isEmpty())
        throw StoreError(
            QStringLiteral("The database %1 already holds the tables of Courtoria (%2); an existing "
                           "database is never overwritten.")
                .arg(database, found.join(QStringLiteral(", "))));
}

QString installOnServer(const Options& options, const QString& root)
{
    // The registry is given the string as it stands, and the registry holds no password.
    if (Store::namesKeyword(options.server, QStringLiteral("password")))
        return QStringLiteral("The connection string holds a password; the registry never does. Put it into "
                              "libpq's password file (PGPASSFILE) or service file (PGSERVICEFILE) instead.");
    const QDir dir(root);
    // Recorded up front so that a failure removes only the folders this run created.
    const bool existed = dir.exists();
    const bool hadBackup = dir.exists(QStringLiteral("Backup"));
    QString failure;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QLatin1String(dialect(Engine::PostgreSQL).driver), connection);
        // A server that does not answer ends the run instead of keeping it waiting.
        db.setConnectOptions(Store::withConnectTimeout(options.server));
        if (!db.open()) {
            const QSqlError error = db.lastError();
            // Prefers the server's own message and falls back to the driver's text when it is
            // blank.
            failure = QStringLiteral("Cannot connect to the database server: %1")
                          .arg(error.databaseText().trimmed().isEmpty() ? error.text()
                                                                        : error.databaseText().trimmed());
        } else {
            try {
                if (!db.transaction())
                    throw StoreError(db.lastError().text());
                // Checked inside the transaction, before any table is created.
                requireEmpty(db);
                fill(db, Engine::PostgreSQL, options);
                // Before the commit: a hall whose folder cannot be made gets no tables either.
                if (!dir.mkpath(QStringLiteral("Backup")))
                    throw StoreError(QStringLiteral("Cannot create the directories under %1.").arg(root));
                if (!db.commit())
                    throw StoreError(db.lastError().text());
            } catch (const StoreError& e) {
                // QDir::rmdir removes only empty folders, so folders that already held files are
                // left alone.
                db.rollback();
                failure = e.message();
                if (!hadBackup)
                    dir.rmdir(QStringLiteral("Backup"));
                if (!existed)
                    QDir().rmdir(root);
            }
            // The connection is closed and its handle goes out of scope before removeDatabase,
            // which expects no handle to be left.
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    if (!failure.isEmpty())
        return failure;
    // Datenbank holds "postgresql:" followed by the connection string as given.
    if (!Registry::setValue(QStringLiteral("Installdirectory"), root) ||
        !Registry::setValue(QStringLiteral("Datenbank"), QStringLiteral("postgresql:") + options.server))
        return QStringLiteral("Cannot write the registry file %1.").arg(Registry::filePath());
    return {};
}

QString installFile(const Options& options, const QString& root)
{
    const QDir dir(root);
    const QString file = dir.filePath(QStringLiteral("Tables/Tennistables.sqlite"));
    // Checked before anything is created, so an existing file is left as it is.
    if (QFileInfo::exists(file))
        return QStringLiteral("%1 already exists; an existing database is never overwritten.").arg(file);
    if (!dir.mkpath(QStringLiteral("Tables")) || !dir.mkpath(QStringLiteral("Backup")))
        return QStringLiteral("Cannot create the directories under %1.").arg(root);

    // Built under a temporary name and renamed at the end: a failed run leaves no half database.
    const QString building = file + QStringLiteral(".new");
    // Clears any file left under the temporary name before building.
    QFile::remove(building);
    QString failure;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QLatin1String(dialect(Engine::SQLite).driver), connection);
        db.setDatabaseName(building);
        if (!db.open()) {
            failure = db.lastError().text();
        } else {
            try {
                // The result of transaction() is not checked; a failure surfaces at commit and is
                // recorded there.
                db.transaction();
                fill(db, Engine::SQLite, options);
                if (!db.commit())
                    failure = db.lastError().text();
            } catch (const StoreError& e) {
                db.rollback();
                failure = e.message();
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    // The rename happens only after the connection is closed and removed, and only when no step
    // failed.
    if (failure.isEmpty() && !QFile::rename(building, file))
        failure = QStringLiteral("Cannot create %1.").arg(file);
    if (!failure.isEmpty()) {
        QFile::remove(building);
        return failure;
    }
    // The file path writes only Installdirectory; Datenbank is not set.
    if (!Registry::setValue(QStringLiteral("Installdirectory"), root))
        return QStringLiteral("Cannot write the registry file %1.").arg(Registry::filePath());
    return {};
}

} // namespace

QString install(const Options& options)
{
    if (options.directory.isEmpty())
        return QStringLiteral("No installation directory given.");
    // The absolute path is what goes into the registry.
    const QString root = QFileInfo(options.directory).absoluteFilePath();
    return options.server.isEmpty() ? installFile(options, root) : installOnServer(options, root);
}

QString upgrade(QStringList& added)
{
    try {
        QSqlDatabase db = Store::database();
        if (!db.transaction())
            return db.lastError().text();
        try {
            // The inner catch rolls back and rethrows, so the outer catch also clears added and
            // returns the message.
            added = Schema::upgrade(db, Store::engine());
        } catch (const StoreError&) {
            db.rollback();
            throw;
        }
        if (!db.commit())
            return db.lastError().text();
    } catch (const StoreError& e) {
        added.clear();
        return e.message();
    }
    return {};
}

} // namespace Installer
