// courtoria-install --dir DIR [--server CONNINFO] [--demo]: creates a Courtoria installation in DIR,
// its tables in DIR/Tables or on the PostgreSQL database that CONNINFO reaches.
// courtoria-install --upgrade: adds what the installation the registry names lacks.

#include "install/installer.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

// Exits with 0 on success, 1 when install or upgrade reports a failure, and 2 on wrong arguments,
// writing every message to stderr.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("courtoria-install"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Creates the tables of a Courtoria installation."));
    parser.addHelpOption();
    const QCommandLineOption dirOption(QStringLiteral("dir"), QStringLiteral("Installation directory."),
                                       QStringLiteral("DIR"));
    const QCommandLineOption demoOption(QStringLiteral("demo"),
                                        QStringLiteral("Add courts, members and bookings around today."));
    const QCommandLineOption serverOption(
        QStringLiteral("server"),
        QStringLiteral("Create the tables on the empty PostgreSQL database that the libpq connection string "
                       "CONNINFO reaches, for several desks."),
        QStringLiteral("CONNINFO"));
    parser.addOption(dirOption);
    parser.addOption(serverOption);
    const QCommandLineOption upgradeOption(
        QStringLiteral("upgrade"),
        QStringLiteral(
            "Add the tables and fields this program has and the installation named by the registry "
            "lacks (season bookings, the light log); nothing is dropped or rewritten."));
    parser.addOption(demoOption);
    parser.addOption(upgradeOption);
    // process() prints help or an error for unknown options and ends the program itself.
    parser.process(app);
    if (parser.isSet(upgradeOption)) {
        // --upgrade works only on the installation the registry names, so combining it with any
        // install option is refused.
        if (parser.isSet(dirOption) || parser.isSet(serverOption) || parser.isSet(demoOption)) {
            std::fprintf(stderr, "courtoria-install: --upgrade takes the installation the registry names\n");
            return 2;
        }
        QStringList added;
        const QString failure = Installer::upgrade(added);
        if (!failure.isEmpty()) {
            std::fprintf(stderr, "courtoria-install: %s\n", failure.toLocal8Bit().constData());
            return 1;
        }
        // Each added table, field or index is printed on its own line on stdout.
        for (const QString& what : added)
            std::printf("added %s\n", what.toLocal8Bit().constData());
        if (added.isEmpty())
            std::printf("The installation has everything already.\n");
        return 0;
    }
    if (!parser.isSet(dirOption)) {
        std::fprintf(stderr, "courtoria-install: --dir DIR is required\n");
        return 2;
    }
    // A blank --server is refused here, because an empty server string would quietly select the
    // file install.
    if (parser.isSet(serverOption) && parser.value(serverOption).trimmed().isEmpty()) {
        std::fprintf(stderr, "courtoria-install: --server needs a connection string\n");
        return 2;
    }
    Installer::Options options;
    options.directory = parser.value(dirOption);
    // Trimmed the same way as the check above, so a surrounding space never reaches the
    // connection.
    options.server = parser.value(serverOption).trimmed();
    // today and now stay 0, so demo rows are placed around the current day.
    options.demo = parser.isSet(demoOption);
    const QString failure = Installer::install(options);
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "courtoria-install: %s\n", failure.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
