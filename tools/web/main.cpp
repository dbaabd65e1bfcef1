// courtoria-web --listen ADDRESS:PORT: serves the members' booking pages of the hall the registry
// names (Installdirectory, Datenbank), one line per request on standard output.

#include "data/store.h"
#include "web/secrets.h"
#include "web/webaccess.h"
#include "web/webserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("courtoria-web"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Serves the members' court booking pages."));
    parser.addHelpOption();
    const QCommandLineOption listenOption(
        QStringLiteral("listen"), QStringLiteral("Address and port to listen on (default 127.0.0.1:8080)."),
        QStringLiteral("ADDRESS:PORT"), QStringLiteral("127.0.0.1:8080"));
    parser.addOption(listenOption);
    parser.process(app);

    const QString listen = parser.value(listenOption);
    // The last colon splits address from port, so a bracketed IPv6 form works: "[::1]:8080" splits
    // at position 5, giving port "8080" and address "::1" once the brackets are removed below.
    const qsizetype colon = listen.lastIndexOf(QLatin1Char(':'));
    bool portOk = false;
    // A colon at position 0 or no colon leaves portOk false, so ":8080" and "8080" are both
    // refused.
    const int port = colon > 0 ? listen.mid(colon + 1).toInt(&portOk) : 0;
    QHostAddress address(colon > 0 ? listen.left(colon).remove(QLatin1Char('[')).remove(QLatin1Char(']'))
                                   : QString());
    // A malformed --listen exits with 2; every later failure exits with 1.
    if (address.isNull() || !portOk || port < 1 || port > 65535) {
        std::fprintf(stderr, "courtoria-web: --listen takes ADDRESS:PORT, such as 127.0.0.1:8080\n");
        return 2;
    }
    // libsodium must start before any page is served.
    if (!Secrets::ready()) {
        std::fprintf(stderr, "courtoria-web: libsodium could not be started\n");
        return 1;
    }
    // Checking for the web tables reads the store, which may throw StoreError; both outcomes stop
    // before the server is created.
    try {
        if (!WebAccess::kept()) {
            std::fprintf(stderr,
                         "courtoria-web: the installation has no web tables yet; run courtoria-install "
                         "--upgrade first\n");
            return 1;
        }
    } catch (const StoreError& e) {
        std::fprintf(stderr, "courtoria-web: %s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    WebServer server;
    // A result of 0 is taken as a failure to bind.
    if (server.listen(address, quint16(port)) == 0) {
        std::fprintf(stderr, "courtoria-web: cannot listen on %s\n", listen.toLocal8Bit().constData());
        return 1;
    }
    std::fprintf(stdout, "courtoria-web: listening on %s\n", listen.toLocal8Bit().constData());
    // Flushing makes the listening line appear at once even when standard output is a pipe.
    std::fflush(stdout);
    return app.exec();
}
