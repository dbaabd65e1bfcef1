// The lights that follow the bookings, measured twice: the schedule of twelve courts on the dense
// year against the bare statements it reads (the courts, and the bookings from the day before to
// the day after), on each engine; and a simulated evening of twelve courts on a pseudo-terminal,
// the desk's clock set shortly before each on or off moment of the schedule, giving how long
// after that moment each frame's first byte reached the line.
#include "../tests/relayline.h"
#include "benchsupport.h"
#include "data/recordset.h"
#include "data/session.h"
#include "lights/lightkeeper.h"
#include "lights/lightschedule.h"
#include "lights/relays.h"
#include "lights/scheduledcourts.h"
#include "platform/registry.h"
#include "reservations/reservationstore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <set>

using namespace Bench;

namespace {

long long computeSchedule(int day)
{
    const auto courts = LightSchedule::courtsAround(day);
    const auto outputs = LightSchedule::outputSpans(courts);
    const LightSchedule::Second noon = LightSchedule::secondOf(day + 0.5);
    long long on = 0;
    for (const auto& [anschluss, spans] : outputs)
        on += LightSchedule::stateAt(spans, noon).on;
    return on;
}

void scheduleOnDenseYear(const DenseInstallation& hall, int firstDay)
{
    Query("update Tische set Anschluss = Tischnummer, Lichtautomatik = true").exec();
    const auto courts = hall.statement("select Tischnummer, Anschluss from Tische");
    const auto booked = hall.statement("select Platz, Datum, Stunde, Viertelstunde from Reservierung "
                                       "where Datum between $1 and $2");
    const int day = firstDay + 180;
    report("schedule of twelve courts",
           measure(
               200, [&] { computeSchedule(day); },
               [&] {
                   courts->run({}, 2);
                   booked->run({double(day - 1), double(day + 1)}, 4);
               }),
           hall.bareName());
}

void waitMs(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void book(int day, int court, QTime from, QTime to)
{
    NewReservation booking;
    booking.datum = day;
    booking.reservierer = QStringLiteral("Evening");
    for (QTime t = from; t < to; t = t.addSecs(15 * 60))
        booking.selected.push_back({t.hour() + 1, t.minute() / 15 + 1, court});
    storeReservation(booking);
}

// An evening as a hall books it: six courts on the hour back to back, three on the half hour, three
// at a quarter past with a second booking later, so that boundaries come alone and together.
int eveningOnTheLine()
{
    QTemporaryDir dir;
    qputenv("COURTORIA_REGISTRY", (dir.path() + "/registry.ini").toLocal8Bit());
    qputenv("COURTORIA_USER_SETTINGS", (dir.path() + "/windows.ini").toLocal8Bit());
    Store::close();
    Installer::Options options;
    options.directory = dir.path() + "/hall";
    if (const QString failure = Installer::install(options); !failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 1;
    }
    RelayLine line;
    if (!line.isValid())
        return 1;
    Registry::setValue(QStringLiteral("COM1"), line.device());
    Query("update Kennzahlen set Lichtschaltung = true, ComPort = 0, Wartezeit = 10").exec();
    Query insert("insert into Tische (Tischnummer, TypNr, Anschluss, Lichtautomatik, Vorlauf, Nachlauf) "
                 "values (:pnummer, 1, :pnummer, true, 5, 5)");
    for (int court = 1; court <= 12; ++court) {
        insert.setParam(QStringLiteral("pnummer"), court);
        insert.exec();
    }
    const QDate date(2027, 1, 12);
    const int day = DayCount::fromDate(date);
    for (int court = 1; court <= 6; ++court) {
        book(day, court, QTime(18, 0), QTime(19, 0));
        book(day, court, QTime(19, 0), QTime(20, 0));
    }
    for (int court = 7; court <= 9; ++court)
        book(day, court, QTime(18, 30), QTime(19, 30));
    for (int court = 10; court <= 12; ++court) {
        book(day, court, QTime(19, 15), QTime(20, 15));
        book(day, court, QTime(21, 0), QTime(22, 0));
    }

    std::set<LightSchedule::Second> moments;
    for (const auto& [anschluss, spans] : LightSchedule::outputSpans(LightSchedule::courtsAround(day)))
        for (const LightSchedule::Span& span : spans) {
            moments.insert(span.on);
            moments.insert(span.off);
        }

    LightKeeper keeper;
    DayCount::setCurrentMoment(QDateTime(date, QTime(12, 0)));
    RecordSet parameters;
    parameters.openQuery(QStringLiteral("select * from Kennzahlen"));
    parameters.first();
    Relays::restart(parameters, [] { return true; });
    line.waitFor(25);
    waitMs(200);

    std::vector<double> late;
    std::size_t read = line.bytes().size();
    for (const LightSchedule::Second moment : moments) {
        const QDateTime at = LightSchedule::momentOf(moment);
        DayCount::setCurrentMoment(at.addMSecs(-1000));
        const auto steadyAt = RelayLine::Clock::now() + std::chrono::milliseconds(1000);
        waitMs(2500);
        const auto bytes = line.bytes();
        int frames = 0;
        for (; read + 4 < bytes.size(); read += 5, ++frames)
            late.push_back(std::chrono::duration<double, std::milli>(bytes[read].at - steadyAt).count());
        std::printf("  %s  %d frame(s)\n", qPrintable(at.time().toString(QStringLiteral("HH:mm:ss"))),
                    frames);
    }
    Relays::leaveLine();
    Store::close();
    if (late.empty())
        return 1;
    std::printf("%-34s %zu frames at %zu moments: median %.1f ms, earliest %.1f ms, worst %.1f ms after "
                "the moment\n",
                "evening of twelve courts", late.size(), moments.size(), median(late),
                *std::min_element(late.begin(), late.end()), *std::max_element(late.begin(), late.end()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const int failed = onEachEngine(scheduleOnDenseYear))
        return failed;
    return eveningOnTheLine();
}
