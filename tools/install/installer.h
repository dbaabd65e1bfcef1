#pragma once

#include <QString>
#include <QStringList>

namespace Installer {

struct Options {
    QString directory;
    // A libpq connection string ("service=courtoria", "host=/run/postgresql dbname=hall"): the
    // tables go onto that server's database instead of into DIR/Tables.
    QString server;
    bool demo = false;
    int today = 0;  // day count; 0 takes today
    double now = 0; // moment; 0 takes now
};

// Creates every table with its installed rows (and the demo rows when asked) in one transaction,
// DIR/Backup, and writes Installdirectory into the registry. Without a server the tables go into
// DIR/Tables/Tennistables.sqlite; with one onto its database, which must hold none of the tables
// yet, and the registry's Datenbank names the server. An existing database is never touched.
// Returns an empty text on success, else what went wrong.
QString install(const Options& options);

// Brings the installation the registry names (Installdirectory, Datenbank) up to this program:
// adds the tables, fields and indexes it lacks, all in one transaction, and never drops or
// rewrites a row. What was added goes into `added`. Returns an empty text on success, else what
// went wrong; nothing is changed then.
QString upgrade(QStringList& added);

} // namespace Installer
