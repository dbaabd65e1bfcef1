// Booking a season series of 30 weeks of four quarters on the dense year, against 30 bare inserts
// of four rows in one transaction on the same engine: the series as stored, and with the look at
// the dates already taken that the dialog runs before it. Every round's rows are deleted again,
// untimed, so that each round books the same free quarters.
#include "benchsupport.h"
#include "reservations/series.h"

#include <QCoreApplication>

using namespace Bench;

namespace {

// Thirty weekly dates of four quarters each make the 120 rows per round that the bare run writes
// as well.
constexpr int weeks = 30;
// The six parameters are number, date, hour, quarter, court and Bezahlt; the rest are fixed. The
// same text is prepared on both engines, and SQLite binds $1 to $6 by index in order of
// appearance.
constexpr const char* insertSql =
    "insert into Reservierung (Reservierungsnummer, Datum, Stunde, Viertelstunde, Platz, Reservierer, "
    "Mitgliedsnummer, Prozente, Bezahlt, Seriennummer) values ($1, $2, $3, $4, $5, 'Bare', -17, 0, $6, 1)";

// The same rows written without the store: one transaction, one prepared insert, 120 rows.
class BareInserts {
public:
    // On the server a separate connection prepares the named statement once. On SQLite the
    // database file is opened directly, and the 2000 ms busy timeout makes it wait for a lock held
    // by the store's own connection instead of failing at once.
    explicit BareInserts(const DenseInstallation& hall)
    {
        if (hall.onServer()) {
            server_ = PQconnectdb(hall.connectionString().toUtf8().constData());
            PQclear(PQprepare(server_, "bare_insert", insertSql, 0, nullptr));
        } else {
            sqlite3_open(Store::databaseFile().toUtf8().constData(), &sqlite_);
            sqlite3_busy_timeout(sqlite_, 2000);
            sqlite3_prepare_v2(sqlite_, insertSql, -1, &insert_, nullptr);
        }
    }
    // On the server path the SQLite handles stay null, and finalizing or closing a null handle
    // does nothing in SQLite.
    ~BareInserts()
    {
        sqlite3_finalize(insert_);
        sqlite3_close(sqlite_);
        if (server_)
            PQfinish(server_);
    }
    // The class owns raw connection handles, so a copy would release them twice.
    BareInserts(const BareInserts&) = delete;
    BareInserts& operator=(const BareInserts&) = delete;

    // Each date gets its own number from 900001 upward, and four rows at hour 20, quarters 1 to 4,
    // court 2, the same quarters that booking.selected books. For 30 dates that gives numbers
    // 900001 to 900030 and 120 rows under a single commit.
    void run(const std::vector<int>& dates)
    {
        exec("begin");
        int number = 900000;
        for (const int datum : dates) {
            ++number;
            for (int quarter = 1; quarter <= 4; ++quarter)
                insert({number, datum, 20, quarter, 2});
        }
        exec("commit");
    }

private:
    void exec(const char* sql)
    {
        if (server_)
            PQclear(PQexec(server_, sql));
        else
            sqlite3_exec(sqlite_, sql, nullptr, nullptr, nullptr);
    }
    // The five values arrive in the order number, date, hour, quarter, court. A failed row is
    // printed and the run goes on, so a timing can include failed inserts.
    void insert(std::initializer_list<int> values)
    {
        if (server_) {
            // Sixteen characters hold any int in decimal, sign included.
            char texts[6][16];
            const char* params[6];
            int i = 0;
            for (const int v : values) {
                std::snprintf(texts[i], sizeof texts[i], "%d", v);
                params[i] = texts[i];
                ++i;
            }
            // Bezahlt is sent as the text form of false, matching the 0 bound on SQLite.
            params[5] = "f";
            PGresult* result = PQexecPrepared(server_, "bare_insert", 6, params, nullptr, nullptr, 0);
            if (PQresultStatus(result) != PGRES_COMMAND_OK)
                std::fprintf(stderr, "insert: %s\n", PQerrorMessage(server_));
            PQclear(result);
            return;
        }
        // The reset makes the statement stepped in the previous call ready to run again before new
        // values are bound.
        sqlite3_reset(insert_);
        int i = 1;
        for (const int v : values)
            sqlite3_bind_int(insert_, i++, v);
        sqlite3_bind_int(insert_, 6, 0);
        if (sqlite3_step(insert_) != SQLITE_DONE)
            std::fprintf(stderr, "insert: %s\n", sqlite3_errmsg(sqlite_));
    }

    // Whichever handle is non-null selects the engine, and exec and insert test server_ for that.
    sqlite3* sqlite_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    PGconn* server_ = nullptr;
};

// Runs 23 rounds and drops the first three as warm-up, leaving 20 samples per figure. Each round
// times the stored series, the series behind its check and the bare inserts, clearing in between.
void seriesOnDenseYear(const DenseInstallation& hall, int firstDay)
{
    // A Tuesday after the dense year, whose quarters are free.
    int first = firstDay + 400;
    // Moves forward at most six days to the next Tuesday.
    while (DayCount::toDate(first).dayOfWeek() != Qt::Tuesday)
        ++first;
    const std::vector<int> dates = Series::weeklyDates(first, first + (weeks - 1) * 7);
    NewReservation booking;
    booking.datum = first;
    booking.reservierer = QStringLiteral("Season");
    booking.selected = {{20, 1, 2}, {20, 2, 2}, {20, 3, 2}, {20, 4, 2}};
    BareInserts bare(hall);
    // Deletes every reservation from the first date onward and every series. The bare rows fall on
    // the same dates, so this one delete also frees them for the next timing.
    const auto clear = [&] {
        Query remove("delete from Reservierung where Datum >= :pdatum");
        remove.setParam(QStringLiteral("pdatum"), first);
        remove.exec();
        Query("delete from Serie").exec();
    };
    Pair stored;
    Pair checked;
    for (int round = 0; round < 23; ++round) {
        const bool warming = round < 3;
        const double ours = timed([&] { Series::storeSeries(booking, dates); });
        clear();
        // After clear() nothing is taken, so this stores the same series as ours, plus the cost of
        // the look.
        const double both = timed([&] {
            if (Series::takenDates(dates, booking.selected).empty())
                Series::storeSeries(booking, dates);
        });
        clear();
        const double bareTime = timed([&] { bare.run(dates); });
        clear();
        if (warming)
            continue;
        stored.ours.push_back(ours);
        stored.bare.push_back(bareTime);
        checked.ours.push_back(both);
        // The bare run has no check to add, so one bare time serves as the reference in both
        // pairs.
        checked.bare.push_back(bareTime);
    }
    report("30-week series of four quarters", stored, hall.bareName());
    report("  with the look at taken dates", checked, hall.bareName());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return onEachEngine(seriesOnDenseYear);
}
