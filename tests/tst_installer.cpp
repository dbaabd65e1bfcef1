/*
 * Runs the installer as a separate process through install(), each run with its own registry file,
 * and in-process through Installer::install, then inspects the result with connections of its own.
 * initTestCase installs a demo hall on SQLite, and on the PostgreSQL test server when one is
 * configured, and opens a "check" connection to each that most cases read and must leave as
 * installed. The functions in the anonymous namespace read each engine's catalogue and rows as
 * sorted text, so that tables, fields, indexes, checks and data can be compared across engines.
 * Cases meant for the server skip through REQUIRE_ENGINE when this run has no test server.
 */
#include "data/daycount.h"
#include "data/rights.h"
#include "data/sqldialect.h"
#include "data/store.h"
#include "install/installer.h"
#include "silentport.h"
#include "testinstallation.h"
#include "testserver.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Lets Engine be a column of the data tables and be read with QFETCH.
Q_DECLARE_METATYPE(Engine)

namespace {

// exitCode is -1 when the installer did not end normally, as when it was killed at the timeout.
struct Run {
    int exitCode;
    QString stderrText;
};

// Runs the installer binary with the registry variable naming the given file, so the child reads
// and writes no other registry; a run still busy after sixty seconds is killed, and the second
// wait collects it.
Run install(const QString& registry, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("COURTORIA_REGISTRY", registry);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(COURTORIA_INSTALL), arguments);
    if (!process.waitForFinished(60000))
        process.kill();
    process.waitForFinished();
    // Standard error is decoded with the local 8-bit codec, as the process writes it to the
    // console.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// SHA-256 of the whole file, used to prove that a refused run left the file byte for byte as it
// was.
QByteArray digest(const QString& file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

const char* engineName(Engine engine)
{
    // Also the part of every connection name, hall directory, registry file and data row that
    // tells the engines apart.
    return engine == Engine::SQLite ? "sqlite" : "postgresql";
}

QString connectionName(Engine engine, const QString& purpose)
{
    // For example "sqlite_check" or "postgresql_desk1"; each purpose gets its own named
    // connection.
    return QStringLiteral("%1_%2").arg(QLatin1String(engineName(engine)), purpose);
}

// An own connection to a database: the SQLite file, or a libpq connection string.
QSqlDatabase open(Engine engine, const QString& name, const QString& where)
{
    // The driver comes from the program's own dialect table, so these connections use the same Qt
    // driver the program does.
    QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(dialect(engine).driver), name);
    // SQLite takes the file path as its database name; the server takes the whole libpq string
    // through the connect options.
    if (engine == Engine::SQLite)
        db.setDatabaseName(where);
    else
        db.setConnectOptions(where);
    // A failed open only warns; the handle is returned all the same, and callers check isOpen
    // where it matters.
    if (!db.open())
        qWarning("%s: %s", qPrintable(where), qPrintable(db.lastError().text()));
    return db;
}

void close(const QString& name)
{
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Prepares, binds values by position and executes; a failure only warns, and the query is returned
// so that callers find no rows.
QSqlQuery select(QSqlDatabase& db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (!query.exec())
        qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    return query;
}

// Binds by position and executes a prepared query; false on refusal, with the engine's words left
// in lastError for the caller.
bool write(QSqlQuery& query, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    return query.exec();
}

// The first field of the first row as an integer, or -1 when there is no row, which is also what a
// failed query gives.
int count(QSqlDatabase& db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery query = select(db, sql, values);
    return query.next() ? query.value(0).toInt() : -1;
}

// A name as the server keeps it: folded to lower case unless it had to be quoted.
QString serverName(const QString& name)
{
    // Names of letters, digits and underscores are folded: "Mitgliedsnummer" becomes
    // "mitgliedsnummer", while "Summe Laufzeit" and "Länder" stay as written since they must be
    // quoted.
    static const QRegularExpression ascii(QStringLiteral("^[A-Za-z0-9_]+$"));
    return ascii.match(name).hasMatch() ? name.toLower() : name;
}

QString nameOn(Engine engine, const QString& name)
{
    // SQLite keeps every name as it was written.
    return engine == Engine::SQLite ? name : serverName(name);
}

// The tables as this program's statements name them; the server looks "Länder" up by its quotes.
QString tableReference(const QString& table)
{
    // Every other table is passed unquoted and found under its folded name.
    return table == QStringLiteral("Länder") ? QStringLiteral("\"Länder\"") : table;
}

// "Name TYPE [not null] [key]" of every field in its position, as the engine reports it.
QStringList columns(Engine engine, QSqlDatabase& db, const QString& table)
{
    QStringList result;
    QSqlQuery query =
        engine == Engine::SQLite
            ? select(db, "select name, type, \"notnull\", pk > 0 from pragma_table_info(?) order by cid",
                     {table})
            : select(
                  db,
                  "select a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, exists (select 1 "
                  "from pg_index i where i.indrelid = a.attrelid and i.indisprimary and a.attnum = any "
                  "(i.indkey)) from pg_attribute a where a.attrelid = cast(? as regclass) and a.attnum > 0 "
                  "and not a.attisdropped order by a.attnum",
                  {tableReference(table)});
    while (query.next())
        result << query.value(0).toString() + ' ' + query.value(1).toString() +
                      (query.value(2).toBool() ? " not null" : "") + (query.value(3).toBool() ? " key" : "");
    return result;
}

// "name [unique]: field,field" of every index made for the table beside its primary key.
QStringList indexes(Engine engine, QSqlDatabase& db, const QString& table)
{
    // Leaves out the primary key's index (origin 'pk' on SQLite, indisprimary on the server), and
    // keeps each index's fields in their key order through seqno or the ordinality of indkey.
    QSqlQuery query =
        engine == Engine::SQLite
            ? select(db,
                     "select l.name, l.\"unique\", (select group_concat(name, ',') from (select name from "
                     "pragma_index_info(l.name) order by seqno)) from pragma_index_list(?) l where l.origin "
                     "<> 'pk'",
                     {table})
            : select(db,
                     "select c.relname, i.indisunique, (select string_agg(a.attname, ',' order by k.n) from "
                     "unnest(i.indkey) with ordinality k(attnum, n) join pg_attribute a on a.attrelid = "
                     "i.indrelid and a.attnum = k.attnum) from pg_index i join pg_class c on c.oid = "
                     "i.indexrelid where i.indrelid = cast(? as regclass) and not i.indisprimary",
                     {tableReference(table)});
    QStringList result;
    while (query.next())
        result << query.value(0).toString() + (query.value(1).toBool() ? " unique" : "") + ": " +
                      query.value(2).toString();
    // Sorted, so the order in which the installer made the indexes does not matter.
    result.sort();
    return result;
}

// The named checks of a table, as the engine keeps them.
QStringList checks(Engine engine, QSqlDatabase& db, const QString& table)
{
    QStringList result;
    // SQLite has no catalogue of named checks, so the names are taken from the table's own create
    // statement wherever the text reads constraint "name" check.
    if (engine == Engine::SQLite) {
        QSqlQuery query =
            select(db, "select sql from sqlite_master where type = 'table' and name = ?", {table});
        query.next();
        static const QRegularExpression named(QStringLiteral("constraint \"([^\"]+)\" check"));
        for (auto it = named.globalMatch(query.value(0).toString()); it.hasNext();)
            result << it.next().captured(1);
    } else {
        // The server keeps checks in pg_constraint with contype 'c'.
        QSqlQuery query = select(
            db, "select conname from pg_constraint where conrelid = cast(? as regclass) and contype = 'c'",
            {tableReference(table)});
        while (query.next())
            result << query.value(0).toString();
    }
    // Sorted so that the lists of both engines compare regardless of creation order.
    result.sort();
    return result;
}

// Every row of a table as text, sorted, with logical values as 0 and 1 and numbers by their value:
// what both engines must hold alike.
QStringList rows(QSqlDatabase& db, const QString& reference)
{
    // reference is quoted by the caller where the engine needs it.
    QSqlQuery query = select(db, "select * from " + reference);
    QStringList result;
    while (query.next()) {
        const QSqlRecord record = query.record();
        QStringList fields;
        for (int i = 0; i < record.count(); ++i) {
            // The server's added row identity has no counterpart in SQLite and is left out.
            if (record.fieldName(i) == QStringLiteral("rowid"))
                continue;
            const QVariant v = query.value(i);
            if (v.isNull())
                fields << "NULL";
            else if (v.typeId() == QMetaType::Bool)
                fields << QString::number(v.toBool() ? 1 : 0);
            else if (v.typeId() == QMetaType::QString)
                fields << "'" + v.toString() + "'";
            else
                fields << QString::number(v.toDouble(), 'g', 17);
        }
        result << fields.join(QLatin1Char('|'));
    }
    // Sorted, since neither engine promises an order for select *.
    result.sort();
    return result;
}

// What a database holds: every relation on it and every row of the tables.
QStringList fingerprint(Engine engine, QSqlDatabase& db)
{
    QStringList result;
    // SQLite gives "table", "index" and the like before each name; the server gives the relkind
    // letter, such as "r" for tables and "i" for indexes, of every relation in the current schema.
    QSqlQuery relations =
        engine == Engine::SQLite
            ? select(db, "select type || ' ' || name from sqlite_master order by name")
            : select(db, "select cast(c.relkind as text) || ' ' || c.relname from pg_class c join "
                         "pg_namespace n on n.oid = "
                         "c.relnamespace where n.nspname = current_schema() order by c.relname");
    while (relations.next())
        result << relations.value(0).toString();
    // The loop runs over a copy because it appends the rows to result.
    const QStringList listed = result;
    for (const QString& relation : listed)
        if (relation.startsWith(engine == Engine::SQLite ? "table " : "r "))
            result << rows(db, '"' + relation.section(QLatin1Char(' '), 1) + '"');
    return result;
}

} // namespace

// The installer, its demo rows and its refusals, checked on SQLite always and on PostgreSQL when a
// test server is configured.
class TestInstaller : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void tablesAndFields_data();
    void tablesAndFields();
    void sameChecksOnBothEngines();
    void installedRows_data();
    void installedRows();
    void demoRowsAroundToday_data();
    void demoRowsAroundToday();
    void sameRowsOnBothEngines();
    void quarterBookedOnce_data();
    void quarterBookedOnce();
    void checksRefuseBadValues_data();
    void checksRefuseBadValues();
    void registryNamesTheDirectory_data();
    void registryNamesTheDirectory();
    void refusesToOverwrite();
    void refusedServerDatabaseStaysAsItWas_data();
    void refusedServerDatabaseStaysAsItWas();
    void unreachableServerSaysSo_data();
    void unreachableServerSaysSo();
    void silentServerEndsAtTimeout_data();
    void silentServerEndsAtTimeout();
    void passwordNeverReachesRegistry();
    void testInstallationOnEither_data();
    void testInstallationOnEither();
    void refusesIncompleteCommand_data();
    void refusesIncompleteCommand();
    void upgradeAddsWhatIsMissing_data();
    void upgradeAddsWhatIsMissing();

private:
    // Adds the engine column with one row per engine, for every case that runs on either.
    void engines();
    // Skips a server row of a data table when this run has no test server.
    bool haveEngine(Engine engine);
    // The connection that initTestCase opened on this engine's installed hall.
    QSqlDatabase database(Engine engine) { return QSqlDatabase::database(connectionName(engine, "check")); }
    // The hall of the installation made in initTestCase, such as the directory hall_sqlite under
    // dir.
    QString hallOf(Engine engine) const { return dir.filePath(QStringLiteral("hall_") + engineName(engine)); }
    // The registry file that initTestCase gave this engine's installer run.
    QString registryOf(Engine engine) const
    {
        return dir.filePath(QStringLiteral("registry_") + engineName(engine) + QStringLiteral(".ini"));
    }

    // Holds every hall, registry and database file of the run; it is removed with the test object.
    QTemporaryDir dir;
    std::unique_ptr<TestDatabase> server; // the demo installation's database on the test server
};

void TestInstaller::engines()
{
    QTest::addColumn<Engine>("engine");
    QTest::newRow("sqlite") << Engine::SQLite;
    QTest::newRow("postgresql") << Engine::PostgreSQL;
}

bool TestInstaller::haveEngine(Engine engine)
{
    // SQLite is always there; the server only when initTestCase made a valid test database on it.
    return engine == Engine::SQLite || (server && server->isValid());
}

// Used after QFETCH, so each row of a data table decides for itself whether it skips.
#define REQUIRE_ENGINE(engine)                                                                               \
    if (!haveEngine(engine))                                                                                 \
    QSKIP("No test server (COURTORIA_TEST_SERVER)")

void TestInstaller::initTestCase()
{
    // Installs in this process write here, never into the user's registry.
    qputenv("COURTORIA_REGISTRY", dir.filePath("inprocess.ini").toLocal8Bit());
    // The SQLite run starts from a registry file that exists but is empty.
    const QString registry = registryOf(Engine::SQLite);
    QFile(registry).open(QIODevice::WriteOnly); // an empty registry file
    const Run run = install(registry, {"--dir", hallOf(Engine::SQLite), "--demo"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.stderrText));
    // The check connection stays open for the whole run and is closed in cleanupTestCase.
    QVERIFY(open(Engine::SQLite, connectionName(Engine::SQLite, "check"),
                 hallOf(Engine::SQLite) + "/Tables/Tennistables.sqlite")
                .isOpen());

    // Without a configured server only SQLite is installed, and every server row skips.
    if (!TestDatabase::serverAvailable())
        return;
    server = std::make_unique<TestDatabase>();
    QVERIFY2(server->isValid(), qPrintable(server->failure()));
    // The same demo installation on the server, writing its own registry file beside the SQLite
    // one.
    const Run onServer =
        install(registryOf(Engine::PostgreSQL),
                {"--dir", hallOf(Engine::PostgreSQL), "--server", server->connectionString(), "--demo"});
    QVERIFY2(onServer.exitCode == 0, qPrintable(onServer.stderrText));
    QVERIFY(open(Engine::PostgreSQL, connectionName(Engine::PostgreSQL, "check"), server->connectionString())
                .isOpen());
}

void TestInstaller::cleanupTestCase()
{
    // Both check connections are closed before the server's test database is released.
    close(connectionName(Engine::SQLite, "check"));
    close(connectionName(Engine::PostgreSQL, "check"));
    server.reset();
}

void TestInstaller::tablesAndFields_data()
{
    engines();
}

void TestInstaller::tablesAndFields()
{
    QFETCH(Engine, engine);
    REQUIRE_ENGINE(engine);
    QSqlDatabase db = database(engine);
    // Declared as SQLite words them; the server's types follow from them.
    const QMap<QString, QStringList> expected{
        {"Tische",
         {"Tischnummer SMALLINT not null key", "Aktiv BOOLEAN", "Startzeit REAL", "Stopzeit REAL",
          "Summe Laufzeit INTEGER", "XPosition INTEGER", "YPosition INTEGER", "TypNr INTEGER",
          "Abrechnungsart INTEGER", "Anschluss SMALLINT", "Lichtautomatik BOOLEAN", "Vorlauf SMALLINT",
          "Nachlauf SMALLINT", "Webbuchbar BOOLEAN"}},
        {"Tischfarben",
         {"TypNr SMALLINT not null key", "Tischtyp VARCHAR(15) not null", "Stundenpreis DOUBLE",
          "Tischfarbe INTEGER", "Tischbild INTEGER"}},
        {"Reservierung",
         {"Reservierungsnummer INTEGER", "Datum REAL", "Stunde INTEGER", "Viertelstunde INTEGER",
          "Platz SMALLINT", "Reservierer VARCHAR(30)", "Mitgliedsnummer INTEGER", "Prozente SMALLINT",
          "Bezahlt BOOLEAN", "Seriennummer INTEGER"}},
        {"Tischabrechnung",
         {"Tischnummer SMALLINT", "Einschreibdatum REAL", "Betrag DOUBLE", "DrinksundSnacks DOUBLE",
          "Abgerechnet BOOLEAN", "Abrechnungsfolge INTEGER", "Abrechnungsdatum REAL", "Startzeit REAL",
          "Quaters SMALLINT", "Reservierer VARCHAR(30)"}},
        {"Kennzahlen",
         {"Nachkommastellen INTEGER", "Beleg BOOLEAN", "Firmenname VARCHAR(60)", "Strasse VARCHAR(60)",
          "PLZOrt VARCHAR(60)", "Telefon VARCHAR(40)", "Belegid INTEGER", "Beleganzahl INTEGER",
          "Belegdruck INTEGER", "Lichtschaltung BOOLEAN", "ComPort INTEGER", "Wartezeit INTEGER"}},
        {"Preisprofil",
         {"Stundenindex INTEGER not null key", "Stunde VARCHAR(20)", "Stunde_e VARCHAR(30)",
          "Sonntag INTEGER", "Montag INTEGER", "Dienstag INTEGER", "Mittwoch INTEGER", "Donnerstag INTEGER",
          "Freitag INTEGER", "Samstag INTEGER"}},
        // INT, not INTEGER: SQLite would number a member given no number instead of refusing it.
        {"Mitglieder",
         {"Mitgliedsnummer INT not null key", "Nachname VARCHAR(30)", "Vorname VARCHAR(30)",
          "Ort VARCHAR(30)", "PLZ VARCHAR(15)", "Strasse VARCHAR(30)", "Hausnummer VARCHAR(15)",
          "Telefon VARCHAR(20)", "Eintritt REAL", "Austritt REAL", "Geburtsdatum REAL", "Rabatt DOUBLE",
          "Sonstiges VARCHAR(100)"}},
        {"Monatsrabatt", {"Mitglied INTEGER", "Monat INTEGER", "Rabatt DOUBLE"}},
        {"Namen", {"Name VARCHAR(30) not null key", "Telefonnummer VARCHAR(20)"}},
        {"Rechte",
         [] {
             // The rights follow the four fixed fields, one BOOLEAN per entry of rightFields, in
             // rightFields' order.
             QStringList fields{"Benutzer VARCHAR(30)", "Passwort VARCHAR(30)", "Type VARCHAR(20)",
                                "Login BOOLEAN"};
             for (const QString& right : rightFields)
                 fields << right + " BOOLEAN";
             return fields;
         }()},
        {"Aktivitaet",
         {"Aufzeichnung REAL", "Datum REAL", "Platz INTEGER", "Reservierer VARCHAR(30)",
          "Startzeit VARCHAR(10)", "Laufzeit INTEGER"}},
        {"Kartenleser", {"Aktiv BOOLEAN", "FuerMitglieder BOOLEAN", "FuerAngestellte BOOLEAN"}},
        {"Schaltplan", {"Anschluss INTEGER not null key", "Bezeichnung VARCHAR(30)", "Gruppen INTEGER"}},
        {"Länder", {"Land VARCHAR(40)", "Währung VARCHAR(6)"}},
        {"Inventar",
         {"Inventar_id INTEGER", "Name VARCHAR(40)", "Kategorie VARCHAR(30)", "Datum REAL",
          "Lagerbestand NUMERIC", "Wert NUMERIC", "Beschreibung TEXT"}},
        {"Lichtprotokoll",
         {"Zeitpunkt REAL", "Anschluss SMALLINT", "Platz SMALLINT", "Ein BOOLEAN", "Ursache VARCHAR(20)"}},
        {"Lichtauftrag", {"Zeitpunkt REAL", "Art SMALLINT", "Nummer SMALLINT", "Ein BOOLEAN"}},
        {"Lichtzustand", {"Modul SMALLINT not null key", "Wert SMALLINT"}},
        {"Serie",
         {"Seriennummer INT not null key", "Reservierer VARCHAR(30)", "Mitgliedsnummer INTEGER",
          "Prozente SMALLINT", "Vondatum REAL", "Bisdatum REAL", "Wochentag SMALLINT", "Angelegt REAL"}},
        {"WebZugang",
         {"Mitgliedsnummer INT not null key", "Codehash VARCHAR(128)", "Codeablauf REAL",
          "Passworthash VARCHAR(128)"}},
        {"WebSitzung",
         {"Token VARCHAR(64) not null key", "Mitgliedsnummer INTEGER", "Stufe SMALLINT",
          "Formtoken VARCHAR(64)", "Zugriff REAL"}},
        {"WebRegeln",
         {"Tage SMALLINT", "Viertelstunden SMALLINT", "Stornostunden SMALLINT", "Erste SMALLINT",
          "Letzte SMALLINT", "Adresse VARCHAR(100)"}},
    };
    const QMap<QString, QStringList> expectedIndexes{
        {"Reservierung",
         {"Reservierung_Belegung: Datum,Platz,Stunde,Viertelstunde,Reservierungsnummer,Bezahlt",
          "Reservierung_Nummer: Reservierungsnummer,Datum,Stunde,Viertelstunde",
          "Reservierung_Platz: Platz,Datum", "Reservierung_Serie: Seriennummer,Datum",
          "Reservierung_Viertelstunde unique: Datum,Platz,Stunde,Viertelstunde"}},
        {"Tischabrechnung",
         {"Tischabrechnung_Datum: Abrechnungsdatum", "Tischabrechnung_Folge: Abrechnungsfolge",
          "Tischabrechnung_Offen: Abgerechnet"}},
        {"Mitglieder", {"Zuname: Nachname"}},
        {"Monatsrabatt", {"Monatsrabatt_Mitglied: Mitglied"}},
        {"Aktivitaet", {"Aktivitaet_Aufzeichnung: Aufzeichnung"}},
        {"Inventar", {"si_kategorie: Kategorie", "si_name: Name", "si_nummer: Inventar_id"}},
        {"Lichtprotokoll", {"Lichtprotokoll_Zeitpunkt: Zeitpunkt"}},
    };
    // The server type each SQLite word becomes; VARCHAR(n) is handled apart, as character
    // varying(n).
    const QMap<QString, QString> serverTypes{
        {"SMALLINT", "smallint"},     {"INTEGER", "integer"},
        {"INT", "integer"},           {"DOUBLE", "double precision"},
        {"REAL", "double precision"}, {"BOOLEAN", "boolean"},
        {"NUMERIC", "numeric"},       {"TEXT", "text"},
    };
    // Splits a field line into name, type word, optional length and flags: "Summe Laufzeit
    // INTEGER" gives name "Summe Laufzeit" and type INTEGER, "Reservierer VARCHAR(30)" gives
    // length 30, and "Tischnummer SMALLINT not null key" keeps " not null key" as flags.
    static const QRegularExpression field(
        QStringLiteral("^(.+?) ([A-Z]+)(?:\\((\\d+)\\))?((?: not null)?(?: key)?)$"));

    QStringList tables = db.tables();
    tables.sort();
    QStringList names;
    for (const QString& table : expected.keys())
        names << nameOn(engine, table);
    names.sort();
    // Equal sorted lists mean no table is missing and none is there beyond the expected ones.
    QCOMPARE(tables, names);
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        QStringList wanted;
        QStringList wantedNames;
        for (const QString& f : it.value()) {
            const auto m = field.match(f);
            QVERIFY2(m.hasMatch(), qPrintable(f));
            wantedNames << nameOn(engine, m.captured(1));
            if (engine == Engine::SQLite) {
                wanted << f;
                continue;
            }
            // For example "Tischnummer SMALLINT not null key" becomes "tischnummer smallint not
            // null key" and "Reservierer VARCHAR(30)" becomes "reservierer character varying(30)".
            const QString type = m.captured(2) == "VARCHAR" ? "character varying(" + m.captured(3) + ")"
                                                            : serverTypes.value(m.captured(2));
            wanted << serverName(m.captured(1)) + ' ' + type + m.captured(4);
        }
        // On the server every table ends with the row identity that record sets update by.
        if (engine == Engine::PostgreSQL) {
            wanted << "rowid bigint not null";
            wantedNames << "rowid";
        }
        QCOMPARE(columns(engine, db, it.key()), wanted); // also the positions that billing reads by

        // The record Qt gives for the table must name the fields in the same order as the
        // catalogue does.
        const QSqlRecord record =
            db.record(engine == Engine::SQLite ? it.key() : '"' + serverName(it.key()) + '"');
        QStringList recorded;
        for (int i = 0; i < record.count(); ++i)
            recorded << record.fieldName(i);
        QCOMPARE(recorded, wantedNames);

        QStringList wantedIndexes;
        for (const QString& index : expectedIndexes.value(it.key())) {
            if (engine == Engine::SQLite) {
                wantedIndexes << index;
                continue;
            }
            const QString columnsOf = index.section(": ", 1);
            QStringList serverColumns;
            for (const QString& c : columnsOf.split(','))
                serverColumns << serverName(c);
            // An index line is folded in its name and each field: "Reservierung_Platz:
            // Platz,Datum" becomes "reservierung_platz: platz,datum", keeping " unique" where it
            // stood.
            wantedIndexes << serverName(index.section(": ", 0, 0).section(' ', 0, 0)) +
                                 (index.contains(" unique:") ? " unique" : "") + ": " +
                                 serverColumns.join(',');
        }
        // Each server table also carries a unique index on rowid, named after the table.
        if (engine == Engine::PostgreSQL)
            wantedIndexes << serverName(it.key()) + "_rowid_key unique: rowid";
        wantedIndexes.sort();
        QCOMPARE(indexes(engine, db, it.key()), wantedIndexes);
    }
}

void TestInstaller::sameChecksOnBothEngines()
{
    REQUIRE_ENGINE(Engine::PostgreSQL);
    QSqlDatabase file = database(Engine::SQLite);
    QSqlDatabase onServer = database(Engine::PostgreSQL);
    // Counts the checks both engines must hold, summed over all tables.
    int named = 0;
    // SQLite's table names are passed to the server as they stand; checks quotes "Länder" and the
    // server folds the rest.
    for (const QString& table : file.tables()) {
        // The server's types refuse what is no number by themselves; every other check is on both.
        QStringList wanted;
        for (const QString& check : checks(Engine::SQLite, file, table))
            if (!check.endsWith(" holds numbers only"))
                wanted << check;
        named += wanted.size();
        QCOMPARE(checks(Engine::PostgreSQL, onServer, table), wanted);
    }
    // A total over every table, so a check added or lost anywhere changes it.
    QCOMPARE(named, 40);
}

void TestInstaller::installedRows_data()
{
    engines();
}

void TestInstaller::installedRows()
{
    QFETCH(Engine, engine);
    REQUIRE_ENGINE(engine);
    QSqlDatabase db = database(engine);
    // The one Kennzahlen row with the demo's settings, read field by field.
    QSqlQuery q = select(db, "select Nachkommastellen, Belegid, Beleganzahl, Belegdruck, Lichtschaltung, "
                             "ComPort, Wartezeit, Firmenname from Kennzahlen");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 2);
    QCOMPARE(q.value(1).toInt(), 0);
    QCOMPARE(q.value(2).toInt(), 1);
    QCOMPARE(q.value(3).toInt(), 1);
    QCOMPARE(q.value(4).toInt(), 1); // the demo switches its lights through relaysim
    QCOMPARE(q.value(5).toInt(), 0);
    QCOMPARE(q.value(6).toInt(), 10);
    QVERIFY(!q.value(7).toString().isEmpty());
    QVERIFY(!q.next());

    QCOMPARE(count(db, "select count(*) from Kennzahlen"), 1);
    // The demo reads member and employee cards through scardsim, which the run command provides.
    QCOMPARE(count(db, "select count(*) from Kartenleser where Aktiv and FuerMitglieder and FuerAngestellte"),
             1);
    QCOMPARE(count(db, "select count(*) from Kartenleser"), 1);
    // Twenty-four hour rows, each at 100 on every weekday and with its Stunde_e text set.
    QCOMPARE(count(db, "select count(distinct Stundenindex) from Preisprofil where Stundenindex "
                       "between 1 and 24 and "
                       "Sonntag = 100 and Montag = 100 and Dienstag = 100 and Mittwoch = 100 and "
                       "Donnerstag = 100 and "
                       "Freitag = 100 and Samstag = 100 and Stunde_e <> ''"),
             24);
    // Forty connections, none in a group.
    QCOMPARE(count(db, "select count(*) from Schaltplan where Anschluss between 1 and 40 and Gruppen = 0"),
             40);
    // One administrator with every right, who does not need to log in.
    QCOMPARE(count(db, "select count(*) from Rechte where Type = 'Administrator' and Login = false"), 1);
    QStringList allRights;
    // One "field = true" term per entry of rightFields, joined with "and" below.
    for (const QString& r : rightFields)
        allRights << r + " = true";
    QCOMPARE(
        count(db, "select count(*) from Rechte where Type = 'Administrator' and " + allRights.join(" and ")),
        1);
    // The demo also has at least two users who are not administrators.
    QVERIFY(count(db, "select count(*) from Rechte where Type <> 'Administrator'") >= 2);
    QVERIFY(count(db, "select count(*) from \"Länder\" where length(\"Währung\") between 1 and 6") >= 20);
    QCOMPARE(count(db, "select count(*) from Tischfarben where (TypNr = 1 and Tischtyp = 'Tennis' and "
                       "Tischbild = 1) or "
                       "(TypNr = 2 and Tischtyp = 'Squash' and Tischbild = 2)"),
             2);
    // Pure red and pure yellow belong to the court plan's markers.
    QCOMPARE(count(db, "select count(*) from Tischfarben where Tischfarbe in (255, 65535) or "
                       "Stundenpreis <= 0"),
             0);
    QVERIFY(QDir(hallOf(engine) + "/Backup").exists());
}

void TestInstaller::demoRowsAroundToday_data()
{
    engines();
}

void TestInstaller::demoRowsAroundToday()
{
    QFETCH(Engine, engine);
    REQUIRE_ENGINE(engine);
    QSqlDatabase db = database(engine);
    // The demo places its bookings around the day of the run, so today must hold some.
    const int today = DayCount::today();
    QCOMPARE(count(db, "select count(*) from Tische"), 8);
    QCOMPARE(count(db, "select count(*) from Mitglieder"), 12);
    QVERIFY(count(db, "select count(*) from Reservierung where Datum = ?", {today}) > 0);
    QVERIFY(count(db, "select count(*) from Reservierung where Bezahlt") > 0);
    QVERIFY(count(db, "select count(*) from Reservierung where not Bezahlt") > 0);
    // At least one booking number spans more than one court.
    QVERIFY(count(db, "select count(*) from (select Reservierungsnummer from Reservierung group by "
                      "Reservierungsnummer "
                      "having count(distinct Platz) > 1) numbers") >= 1);
    QVERIFY(count(db, "select count(*) from Tischabrechnung where Abgerechnet") > 0);
    // Every bill line belongs to a paid court reservation, at most one per court and booking.
    QCOMPARE(count(db, "select count(*) from Reservierung r where Platz not in (select Tischnummer "
                       "from Tische)"),
             0);
    // No slot is booked twice.
    QCOMPARE(count(db, "select count(*) from (select 1 from Reservierung group by Datum, Platz, "
                       "Stunde, Viertelstunde "
                       "having count(*) > 1) twice"),
             0);
}

// The same installation made at the same moment holds the same rows on both engines.
void TestInstaller::sameRowsOnBothEngines()
{
    // Needs both engines at once.
    REQUIRE_ENGINE(Engine::PostgreSQL);
    const int today = 46000;                // a Wednesday
    // The fraction 18.5 / 24 is about 0.771 of a day after the start of today.
    const double now = today + 18.5 / 24.0; // half past six in the evening
    // A server database of its own, apart from the demo one, so the in-process install starts from
    // an empty database.
    TestDatabase onServerDatabase;
    QVERIFY2(onServerDatabase.isValid(), qPrintable(onServerDatabase.failure()));
    QStringList failures;
    for (const Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        Installer::Options options;
        options.directory = dir.filePath(QStringLiteral("same_") + engineName(engine));
        options.server = engine == Engine::PostgreSQL ? onServerDatabase.connectionString() : QString();
        options.demo = true;
        options.today = today;
        options.now = now;
        // Installer::install answers with its failure text; an empty string is success.
        failures << Installer::install(options);
    }
    // Both installs must succeed.
    QCOMPARE(failures, QStringList({QString(), QString()}));
    {
        QSqlDatabase file =
            open(Engine::SQLite, "same_sqlite", dir.filePath("same_sqlite/Tables/Tennistables.sqlite"));
        QSqlDatabase onServer =
            open(Engine::PostgreSQL, "same_postgresql", onServerDatabase.connectionString());
        int total = 0;
        for (const QString& table : file.tables()) {
            // Every SQLite table, read on the server through the same reference so that "Länder"
            // is found by its quotes.
            const QStringList held = rows(file, tableReference(table));
            total += held.size();
            QCOMPARE(rows(onServer, tableReference(table)), held);
        }
        // Over two hundred rows, so the comparison cannot pass on nearly empty tables.
        QVERIFY(total > 200);
        // Logical fields are stored as each engine's own: 0 and 1 in SQLite, booleans on the server.
        QCOMPARE(count(file, "select count(*) from Reservierung where typeof(Bezahlt) <> 'integer'"), 0);
        QVERIFY(count(file, "select count(*) from Reservierung where Bezahlt = 1") > 0);
        // The same number of paid bookings as booleans on the server as 1s in SQLite.
        QCOMPARE(count(onServer, "select count(*) from Reservierung where Bezahlt is true"),
                 count(file, "select count(*) from Reservierung where Bezahlt = 1"));
    }
    // The handles above are gone by now, so the connections can be removed.
    close("same_sqlite");
    close("same_postgresql");
}

void TestInstaller::quarterBookedOnce_data()
{
    engines();
}

// Two desks that both read a quarter as free and save it: the second is refused by the table
// itself, and neither of its rows stands.
void TestInstaller::quarterBookedOnce()
{
    QFETCH(Engine, engine);
    REQUIRE_ENGINE(engine);
    // The installed SQLite file or the demo database on the server, which both desks open.
    const QString where = engine == Engine::SQLite ? hallOf(engine) + "/Tables/Tennistables.sqlite"
                                                   : server->connectionString();
    // A thousand days ahead of today; restore deletes every booking from that day on.
    const int day = DayCount::today() + 1000;
    const QString insert =
        "insert into Reservierung (Reservierungsnummer, Datum, Stunde, Viertelstunde, Platz, "
        "Reservierer, Mitgliedsnummer, Prozente, Bezahlt) values (?, ?, ?, ?, ?, ?, -17, 0, ?)";
    {
        QSqlDatabase first = open(engine, connectionName(engine, "desk1"), where);
        QSqlDatabase second = open(engine, connectionName(engine, "desk2"), where);
        // Whatever fails below, the hall that the other cases read stays as installed.
        const auto restore = qScopeGuard([&] {
            // The second desk's transaction is rolled back first, then the rows of this case are
            // deleted through the first desk's connection.
            second.rollback();
            select(first, "delete from Reservierung where Datum >= ?", {day});
        });
        const QString quarter =
            "select count(*) from Reservierung where Datum = ? and Platz = 3 and Stunde = 19 "
            "and Viertelstunde = 2";
        // Both desks read the quarter as free before either saves.
        QCOMPARE(count(first, quarter, {day}), 0);
        QCOMPARE(count(second, quarter, {day}), 0);

        // The first desk saves outside any transaction, so its row stands at once.
        QSqlQuery booked(first);
        QVERIFY(booked.prepare(insert));
        QVERIFY2(write(booked, {901, day, 19, 2, 3, "First desk", false}),
                 qPrintable(booked.lastError().text()));

        // The second desk's booking: a free quarter first, then the one just taken.
        QVERIFY(second.transaction());
        QSqlQuery again(second);
        QVERIFY(again.prepare(insert));
        QVERIFY2(write(again, {902, day, 19, 1, 3, "Second desk", false}),
                 qPrintable(again.lastError().text()));
        // Quarter 2 of hour 19 on court 3 is the one the first desk took; the unique index
        // Reservierung_Viertelstunde on Datum, Platz, Stunde and Viertelstunde refuses it.
        QVERIFY(!write(again, {902, day, 19, 2, 3, "Second desk", false}));
        // SQLite names the constraint in general words; the server names the index by its folded
        // name.
        QVERIFY2(again.lastError().text().contains(engine == Engine::SQLite ? "UNIQUE constraint failed"
                                                                            : "reservierung_viertelstunde"),
                 qPrintable(again.lastError().text()));
        // The rollback also removes the second desk's quarter 1, so neither of its rows stands; on
        // the server a failed statement leaves the transaction unusable until it is rolled back
        // anyway.
        QVERIFY(second.rollback());

        // Only the first desk's row stands, and the second desk sees none of its own.
        QCOMPARE(count(first, "select count(*) from Reservierung where Datum = ?", {day}), 1);
        QCOMPARE(count(second, "select count(*) from Reservierung where Reservierer = 'Second desk'"), 0);
        // The same quarter of another court and of another day are free to book.
        QSqlQuery other(second);
        QVERIFY(other.prepare(insert));
        QVERIFY2(write(other, {903, day, 19, 2, 4, "Second desk", false}),
                 qPrintable(other.lastError().text()));
        QVERIFY2(write(other, {904, day + 1, 19, 2, 3, "Second desk", false}),
                 qPrintable(other.lastError().text()));
        // The first desk's row and the two new ones.
        QCOMPARE(count(first, "select count(*) from Reservierung where Datum >= ?", {day}), 3);
    }
    close(connectionName(engine, "desk1"));
    close(connectionName(engine, "desk2"));
}

void TestInstaller::checksRefuseBadValues_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("sqliteSays");
    QTest::addColumn<QString>("serverSays");
    // Each case names the table it writes to, the insert, its values and a piece of each engine's
    // error text.
    struct Case {
        const char* name;
        const char* table;
        const char* insert;
        QVariantList values;
        const char* sqliteSays;
        const char* serverSays;
    };
    const Case cases[] = {
        {"text too long",
         "Namen",
         "insert into Namen (Name, Telefonnummer) values (?, ?)",
         {QString(31, 'x'), "1"},
         "Name holds at most 30 characters",
         "too long"},
        {"quoted text too long",
         "Länder",
         "insert into \"Länder\" (Land, \"Währung\") values (?, ?)",
         {"Ruritania", "RURITA$"},
         "Währung holds at most 6 characters",
         "too long"},
        {"required text empty",
         "Namen",
         "insert into Namen (Name, Telefonnummer) values (?, ?)",
         {"", "1"},
         "Name must have a value",
         "Name must have a value"},
        {"required text missing",
         "Tischfarben",
         "insert into Tischfarben (TypNr, Stundenpreis) values (?, ?)",
         {9, 12.0},
         "NOT NULL constraint failed: Tischfarben.Tischtyp",
         "\"tischtyp\""},
        {"member without number",
         "Mitglieder",
         "insert into Mitglieder (Nachname) values (?)",
         {"Nobody"},
         "NOT NULL constraint failed: Mitglieder.Mitgliedsnummer",
         "\"mitgliedsnummer\""},
        {"member number of eight digits",
         "Mitglieder",
         "insert into Mitglieder (Mitgliedsnummer) values (?)",
         {10000000},
         "Mitgliedsnummer has at most 7 digits",
         "Mitgliedsnummer has at most 7 digits"},
        {"number holds a dash",
         "Mitglieder",
         "insert into Mitglieder (Mitgliedsnummer, Rabatt) values (?, ?)",
         {4711, "-"},
         "Rabatt holds numbers only",
         "double precision"},
        {"quoted number holds a word",
         "Tische",
         "insert into Tische (Tischnummer, \"Summe Laufzeit\") values (?, ?)",
         {11, "long"},
         "Summe Laufzeit holds numbers only",
         "integer"},
        {"logical holds a word",
         "Reservierung",
         "insert into Reservierung (Reservierungsnummer, Bezahlt) values (?, ?)",
         {905, "maybe"},
         "Bezahlt holds numbers only",
         "boolean"},
        {"key taken",
         "Schaltplan",
         "insert into Schaltplan (Anschluss, Bezeichnung, Gruppen) values (?, ?, ?)",
         {1, "Again", 0},
         "UNIQUE constraint failed: Schaltplan.Anschluss",
         "schaltplan_pkey"},
    };
    // Every case runs on each engine, in rows such as "sqlite: text too long".
    for (const Engine engine : {Engine::SQLite, Engine::PostgreSQL})
        for (const Case& c : cases)
            QTest::addRow("%s: %s", engineName(engine), c.name)
                << engine << QString::fromUtf8(c.table) << QString::fromUtf8(c.insert) << c.values
                << QString::fromUtf8(c.sqliteSays) << QString::fromUtf8(c.serverSays);
}

void TestInstaller::checksRefuseBadValues()
{
    QFETCH(Engine, engine);
    QFETCH(QString, table);
    QFETCH(QString, insert);
    QFETCH(QVariantList, values);
    QFETCH(QString, sqliteSays);
    QFETCH(QString, serverSays);
    REQUIRE_ENGINE(engine);
    QSqlDatabase db = database(engine);
    // The table's rows before the insert, to prove below that the refusal left nothing behind.
    const QStringList before = rows(db, tableReference(table));
    QSqlQuery query(db);
    QVERIFY(query.prepare(insert));
    QVERIFY(!write(query, values));
    const QString said = query.lastError().text();
    // Only the words of the engine in use must appear in the error text.
    QVERIFY2(said.contains(engine == Engine::SQLite ? sqliteSays : serverSays), qPrintable(said));
    QCOMPARE(rows(db, tableReference(table)), before);
}

void TestInstaller::registryNamesTheDirectory_data()
{
    engines();
}

void TestInstaller::registryNamesTheDirectory()
{
    QFETCH(Engine, engine);
    REQUIRE_ENGINE(engine);
    const QString hall = hallOf(engine);
    QSettings settings(registryOf(engine), QSettings::IniFormat);
    // The installer writes a single group to the registry, holding the absolute path of the hall.
    QCOMPARE(settings.childGroups(), QStringList{"Vantrell"});
    QCOMPARE(settings.value("Vantrell/Installdirectory").toString(), QFileInfo(hall).absoluteFilePath());
    QVERIFY(QDir(hall + "/Backup").exists());
    if (engine == Engine::SQLite) {
        // A single desk's registry stays as it always was: its tables are found under the directory.
        QVERIFY(!settings.contains("Vantrell/Datenbank"));
        // Read as raw text too, so the file itself shows the group header and the directory line.
        QFile raw(registryOf(engine));
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray text = raw.readAll();
        QVERIFY2(text.contains("[Vantrell]") && text.contains("Installdirectory=" + hall.toUtf8()),
                 text.constData());
    } else {
        // A server hall records its connection as "postgresql:" followed by the connection string,
        // and has no Tables directory.
        QCOMPARE(settings.value("Vantrell/Datenbank").toString(), "postgresql:" + server->connectionString());
        QVERIFY(!QFileInfo::exists(hall + "/Tables"));
    }
}

void TestInstaller::refusesToOverwrite()
{
    const QString hall = hallOf(Engine::SQLite);
    const QString file = hall + "/Tables/Tennistables.sqlite";
    // Content hash and modification time of the installed file, both compared after the refused
    // run.
    const QByteArray before = digest(file);
    const QDateTime modified = QFileInfo(file).lastModified();
    const QString otherRegistry = dir.filePath("other.ini");
    // A second install into the same hall, with a registry file of its own.
    const Run again = install(otherRegistry, {"--dir", hall, "--demo"});
    QVERIFY(again.exitCode != 0);
    QVERIFY2(again.stderrText.contains("already exists"), qPrintable(again.stderrText));
    QCOMPARE(digest(file), before);
    QCOMPARE(QFileInfo(file).lastModified(), modified);
    QVERIFY(!QFile::exists(otherRegistry)); // nothing was written anywhere
}

void TestInstaller::refusedServerDatabaseStaysAsItWas_data()
{
    // Made on a fresh database of its own; an empty value installs over the demo database on the
    // server instead.
    QTest::addColumn<QString>("made"); // what another hand made on a new database; empty: the installation
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("names"); // what the message names
    QTest::newRow("an installation") << QString() << "already holds the tables of Courtoria"
                                     << "reservierung";
    // A quoted upper-case "NAMEN" is another table than the folded namen, yet the installer
    // refuses it all the same.
    QTest::newRow("one table under another case") << "create table \"NAMEN\" (wer text)"
                                                  << "already holds the tables of Courtoria"
                                                  << "NAMEN";
    // Refused by the server only when the tables before the members' index stand already.
    QTest::newRow("the name of an index") << "create table zuname (wer text)"
                                          << "already exists"
                                          << "zuname";
}

// A server database that holds the tables already, only one of them under another case of its name,
// or anything else that makes the installation fail midway, is left exactly as it was: no table,
// index or row stays, and no directory and no registry is written.
void TestInstaller::refusedServerDatabaseStaysAsItWas()
{
    QFETCH(QString, made);
    QFETCH(QString, said);
    QFETCH(QString, names);
    REQUIRE_ENGINE(Engine::PostgreSQL);
    TestDatabase other;
    QString conninfo = server->connectionString();
    // The made statement is run on a fresh database, and one row goes into its table.
    if (!made.isEmpty()) {
        QVERIFY2(other.isValid(), qPrintable(other.failure()));
        conninfo = other.connectionString();
        {
            QSqlDatabase db = open(Engine::PostgreSQL, "other_hand", conninfo);
            QVERIFY(QSqlQuery(db).exec(made));
            // The table's name is the third word of the statement: "create table zuname (wer
            // text)" gives zuname, and the quoted one gives "NAMEN" with its quotes.
            QVERIFY(QSqlQuery(db).exec("insert into " + made.section(' ', 2, 2) + " values ('somebody')"));
        }
        close("other_hand");
    }
    QStringList before;
    {
        QSqlDatabase db = open(Engine::PostgreSQL, "before", conninfo);
        // Everything the database holds before the run: relations and rows.
        before = fingerprint(Engine::PostgreSQL, db);
    }
    close("before");
    // At least the made table and its row, or the whole demo installation.
    QVERIFY(before.size() >= 2);

    const QString hall = dir.filePath("second_hall");
    const QString registry = dir.filePath("second.ini");
    const Run again = install(registry, {"--dir", hall, "--server", conninfo, "--demo"});
    // A refusal of this kind ends with exit code 1, unlike an incomplete command, which ends with
    // 2.
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.stderrText.contains(said) && again.stderrText.contains(names),
             qPrintable(again.stderrText));
    {
        QSqlDatabase db = open(Engine::PostgreSQL, "after", conninfo);
        // Whatever the installer did before it failed is gone: the database reads exactly as
        // before.
        QCOMPARE(fingerprint(Engine::PostgreSQL, db), before);
    }
    close("after");
    QVERIFY(!QFile::exists(registry));
    QVERIFY(!QFileInfo::exists(hall));
}

void TestInstaller::unreachableServerSaysSo_data()
{
    // Whether the row needs the configured test server.
    QTest::addColumn<bool>("onServer");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("words");
    // A socket folder where no server listens; libpq's own words name the socket it tried.
    QTest::newRow("no server") << false << "hall"
                               << "No such file or directory";
    // A real server that has no database of that name.
    QTest::newRow("no such database") << true << "no_such_hall"
                                      << "database \"no_such_hall\" does not exist";
}

void TestInstaller::unreachableServerSaysSo()
{
    QFETCH(bool, onServer);
    QFETCH(QString, database);
    QFETCH(QString, words);
    // Only the row that reaches the test server may skip; the other runs on every machine.
    if (onServer)
        REQUIRE_ENGINE(Engine::PostgreSQL);
    const QString nowhere = dir.filePath("nowhere");
    // The folder exists but no server listens in it.
    QVERIFY(QDir().mkpath(nowhere));
    const QString registry = dir.filePath("unreachable.ini");
    const QString hall = dir.filePath("unreachable_hall");
    // The socket folder with a fixed user, or the test server's own host and user, each followed
    // by the database to open.
    const QString conninfo =
        (onServer ? TestDatabase::server() : "host=" + nowhere + " user=courtoria") + " dbname=" + database;
    const Run run = install(registry, {"--dir", hall, "--server", conninfo});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.stderrText.contains("Cannot connect to the database server") &&
                 run.stderrText.contains(
                     onServer ? TestDatabase::server().section("host=", 1).section(' ', 0, 0) : nowhere) &&
                 run.stderrText.contains(words),
             qPrintable(run.stderrText));
    QVERIFY(!QFile::exists(registry));
    QVERIFY(!QFileInfo::exists(hall));
}

void TestInstaller::silentServerEndsAtTimeout_data()
{
    QTest::addColumn<QString>("timeout");
    QTest::addColumn<int>("atLeast");
    QTest::addColumn<int>("atMost");
    // With no timeout in the string the run ends after about five seconds, so between 4.5 and 15
    // seconds.
    QTest::newRow("five seconds unless told") << QString() << 4500 << 15000;
    // connect_timeout=2 in the string itself ends the run before 4.5 seconds.
    QTest::newRow("the string's own") << QStringLiteral(" connect_timeout=2") << 0 << 4500;
}

// A server that takes the connection and never answers ends the run after the timeout instead of
// keeping it waiting for ever; a string that names its own timeout keeps it.
void TestInstaller::silentServerEndsAtTimeout()
{
    QFETCH(QString, timeout);
    QFETCH(int, atLeast);
    QFETCH(int, atMost);
    QTemporaryDir folder;
    // Takes connections on a local port and never answers them.
    SilentPort silent;
    QVERIFY(silent.port() > 0);
    const QString registry = folder.filePath("registry.ini");
    QElapsedTimer clock;
    // The clock spans the whole child process, start-up included, hence the wide upper bound.
    clock.start();
    const Run run = install(
        registry,
        {"--dir", folder.filePath("hall"), "--server",
         QStringLiteral("host=127.0.0.1 port=%1 user=courtoria dbname=hall").arg(silent.port()) + timeout});
    const qint64 took = clock.elapsed();
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.stderrText.contains("Cannot connect to the database server") &&
                 run.stderrText.contains("timeout"),
             qPrintable(run.stderrText));
    // The elapsed milliseconds are printed when outside the window.
    QVERIFY2(took >= atLeast && took <= atMost, qPrintable(QString::number(took)));
    QVERIFY(!QFile::exists(registry));
}

void TestInstaller::passwordNeverReachesRegistry()
{
    const QString registry = dir.filePath("password.ini");
    const QString hall = dir.filePath("password_hall");
    // A connection string carrying a password is refused with a message that points to the
    // password file, before any directory or registry is written.
    const Run run =
        install(registry, {"--dir", hall, "--server", "host=/nowhere user=courtoria password=secret"});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.stderrText.contains("password file"), qPrintable(run.stderrText));
    QVERIFY(!QFile::exists(registry));
    QVERIFY(!QFileInfo::exists(hall));
}

void TestInstaller::testInstallationOnEither_data()
{
    engines();
}

// The installation the other tests stand on: the store reaches its tables on the engine asked for,
// and a database on the server is gone with it.
void TestInstaller::testInstallationOnEither()
{
    QFETCH(Engine, engine);
    REQUIRE_ENGINE(engine);
    QString name;
    {
        // Scoped so that the installation is destroyed before the server is asked whether its
        // database still exists.
        TestInstallation installation(engine, true, 46000, 46000.75);
        QVERIFY2(installation.isValid(), qPrintable(installation.failure()));
        QCOMPARE(installation.engine(), engine);
        QCOMPARE(Store::database().driverName(), QLatin1String(dialect(engine).driver));
        QCOMPARE(TestInstallation::scalar("select count(*) from Preisprofil").toInt(), 24);
        QCOMPARE(TestInstallation::scalar("select count(*) from Tische").toInt(), 8);
        // Only a SQLite installation has a database file.
        QCOMPARE(QFileInfo::exists(installation.databaseFile()), engine == Engine::SQLite);
        // The database name after dbname= in the connection string, empty on SQLite.
        name = installation.connectionString().section("dbname=", 1).section(' ', 0, 0);
        QCOMPARE(name.isEmpty(), engine == Engine::SQLite);
    }
    if (engine == Engine::PostgreSQL) {
        {
            // The maintenance database postgres, since the installation's own is gone.
            QSqlDatabase db = open(engine, "maintenance", TestDatabase::server() + " dbname=postgres");
            QCOMPARE(count(db, "select count(*) from pg_database where datname = ?", {name}), 0);
        }
        close("maintenance");
    }
}

void TestInstaller::refusesIncompleteCommand_data()
{
    // Each row is a command the installer must refuse for its use of arguments, with the option
    // its message names.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said");
    QTest::newRow("no directory") << QStringList{"--demo"} << "--dir";
    // A connection string of one blank counts as none.
    QTest::newRow("an empty connection string")
        << QStringList{"--dir", dir.filePath("empty_server_hall"), "--server", " "} << "--server";
    QTest::newRow("an upgrade of a named directory")
        << QStringList{"--upgrade", "--dir", dir.filePath("empty_server_hall")} << "--upgrade";
}

void TestInstaller::refusesIncompleteCommand()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    const QString registry = dir.filePath("none.ini");
    const Run run = install(registry, arguments);
    // An incomplete command ends with exit code 2, before anything is written.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.stderrText.contains(said), qPrintable(run.stderrText));
    QVERIFY(!QFile::exists(registry));
    // No hall directory is made for a refused command.
    QVERIFY(!QFileInfo::exists(dir.filePath("empty_server_hall")));
}

void TestInstaller::upgradeAddsWhatIsMissing_data()
{
    engines();
}

void TestInstaller::upgradeAddsWhatIsMissing()
{
    QFETCH(Engine, engine);
    REQUIRE_ENGINE(engine);
    // The installation the upgrade is run against, on the engine of this row.
    TestInstallation installation(engine, true, 46000, 46000.75);
    QVERIFY2(installation.isValid(), qPrintable(installation.failure()));
    const auto definition = [](const QString& sql) {
        QSqlQuery query(Store::database());
        QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
    };
    // An installation as it was before season bookings and the light log.
    definition("drop table Serie");
    definition("drop table Lichtprotokoll");
    // The index goes before the field it covers, as SQLite does not drop an indexed field.
    definition("drop index Reservierung_Serie");
    definition("alter table Reservierung drop column Seriennummer");
    definition("alter table Tische drop column Lichtautomatik");
    // Bookings and courts before the upgrade, to prove it changes none of them.
    const int bookings = TestInstallation::scalar("select count(*) from Reservierung").toInt();
    const QStringList courts =
        TestInstallation::column("select Tischnummer || ' ' || Anschluss || ' ' || Vorlauf from "
                                 "Tische order by Tischnummer");
    QVERIFY(bookings > 0);
    // This process's connection is closed before the installer process alters the database.
    Store::close();

    // The registry this process's installations use, from the variable set in initTestCase, so the
    // upgrade finds the same hall.
    const QString registry = qEnvironmentVariable("COURTORIA_REGISTRY");
    QProcess upgrade;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("COURTORIA_REGISTRY", registry);
    upgrade.setProcessEnvironment(env);
    upgrade.start(QStringLiteral(COURTORIA_INSTALL), {"--upgrade"});
    QVERIFY(upgrade.waitForFinished(60000));
    QCOMPARE(upgrade.exitCode(), 0);
    // The upgrade reports each addition on its own line, fields before the index over them and
    // each table before its index, in this order.
    QCOMPARE(QString::fromLocal8Bit(upgrade.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
             (QStringList{"added field Tische.Lichtautomatik", "added field Reservierung.Seriennummer",
                          "added index Reservierung_Serie", "added table Lichtprotokoll",
                          "added index Lichtprotokoll_Zeitpunkt", "added table Serie"}));
    QVERIFY(Store::hasTable("Serie"));
    QVERIFY(Store::hasField("Reservierung", "Seriennummer"));
    QVERIFY(Store::hasField("Tische", "Lichtautomatik"));
    // Nothing of what stood is touched; the added fields are empty.
    QCOMPARE(TestInstallation::scalar("select count(*) from Reservierung").toInt(), bookings);
    // Every standing booking has no series after the upgrade.
    QCOMPARE(TestInstallation::scalar("select count(*) from Reservierung where Seriennummer is null").toInt(),
             bookings);
    QCOMPARE(TestInstallation::column(
                 "select Tischnummer || ' ' || Anschluss || ' ' || Vorlauf from Tische order by "
                 "Tischnummer"),
             courts);
    // The added fields keep the rules of the installer's: a text in a number field is refused.
    QSqlQuery refused(Store::database());
    QVERIFY(refused.prepare("update Reservierung set Seriennummer = ?"));
    refused.addBindValue(QStringLiteral("seven"));
    // A word in the added number field is refused.
    QVERIFY(!refused.exec());
    Store::close();

    // Run again with the same environment: the second upgrade finds nothing to add.
    upgrade.start(QStringLiteral(COURTORIA_INSTALL), {"--upgrade"});
    QVERIFY(upgrade.waitForFinished(60000));
    QCOMPARE(upgrade.exitCode(), 0);
    QCOMPARE(QString::fromLocal8Bit(upgrade.readAllStandardOutput()),
             QStringLiteral("The installation has everything already.\n"));
}

// No application with widgets is needed, as no case shows a window.
QTEST_GUILESS_MAIN(TestInstaller)
#include "tst_installer.moc"
