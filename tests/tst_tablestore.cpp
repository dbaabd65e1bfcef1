/*
 * Exercises the data layer under the windows. RecordSet works as a cursor over a table in index
 * order or over a live query, with browse, edit and insert states, hooks and a model on top. Query
 * and RowReader run statements with named parameters. Store covers transactions, number locks,
 * change notifications and the registry's Datenbank value, which chooses between SQLite and a
 * PostgreSQL server. init() gives every test a demo installation on SQLite. Tests with an Engine
 * column move to a fresh demo installation on the test server through INSTALL_ON, or onto an
 * EngineStore holding only Namen and Mitglieder through OPEN_ENGINE_STORE; server rows are skipped
 * when no test server is configured.
 */
#include "data/changes.h"
#include "data/daycount.h"
#include "data/displayformat.h"
#include "data/query.h"
#include "data/recordset.h"
#include "data/recordsetmodel.h"
#include "data/rowreader.h"
#include "data/session.h"
#include "data/store.h"
#include "platform/messages.h"
#include "platform/registry.h"
#include "racingdesk.h"
#include "testinstallation.h"
#include "testserver.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <future>
#include <limits>
#include <memory>
#include <thread>

// Lets QTest data columns and QFETCH carry the Engine enum.
Q_DECLARE_METATYPE(Engine)

class TestTableStore : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void tableInIndexOrderAndFindKey_data();
    void tableInIndexOrderAndFindKey();
    void namedSecondaryIndexOrder_data();
    void namedSecondaryIndexOrder();
    void fieldNamesWithoutCase_data();
    void fieldNamesWithoutCase();
    void emptyFieldsReadAsZero();
    void fieldByPosition();
    void appendEditDeleteOnTableWithoutKey_data();
    void appendEditDeleteOnTableWithoutKey();
    void refusedInsertIsSilent();
    void newRowDefaults();
    void scrollAndDeleteHooks();
    void liveQueryAppendsRows();
    void cancelDropsTheNewRow();
    void parameterUsedTwice();
    void apostropheMatchesLiterally();
    void storeErrorsCarryTheMessage_data();
    void storeErrorsCarryTheMessage();
    void transactionRollsBackUnlessCommitted();
    void modelEditsPostThroughTheSet();
    void missingDatabaseIsAnErrorNotAnEmptyFile();
    void keyEditThenSecondEditOfTheSameRow_data();
    void keyEditThenSecondEditOfTheSameRow();
    void writeThatReachesNoRowIsAnError_data();
    void writeThatReachesNoRowIsAnError();
    void tableRulesRefusePosting_data();
    void tableRulesRefusePosting();
    void otherProgramsMeetTheSameRules_data();
    void otherProgramsMeetTheSameRules();
    void numberTextsAreStoredAsNumbers();
    void emptiedFieldIsWrittenEmpty();
    void distinctResultOpensReadOnlyForAGrid();
    void liveSelectWithWhereAndOrder_data();
    void liveSelectWithWhereAndOrder();
    void failedPostInTheModelIsShownAndKeepsTheEdit();
    void moneyFormats_data();
    void moneyFormats();
    void momentTextsCarryNoTimeZone();
    void noInstallationDirectoryOpensNoStore_data();
    void noInstallationDirectoryOpensNoStore();
    void writeWaitsForAnotherWriter_data();
    void writeWaitsForAnotherWriter();
    void databaseValueChoosesTheStore_data();
    void databaseValueChoosesTheStore();
    void transactionsOnEitherEngine_data();
    void transactionsOnEitherEngine();
    void storeErrorsReadTheSameOnEitherEngine_data();
    void storeErrorsReadTheSameOnEitherEngine();
    void numbersOfOneKindAreDrawnOneDeskAfterTheOther_data();
    void numbersOfOneKindAreDrawnOneDeskAfterTheOther();
    void serviceFileNamesTheServer();
    void rowReaderReadsTheSameOnEitherEngine_data();
    void rowReaderReadsTheSameOnEitherEngine();
    void serverTextsReadAsSQLiteReadsThem_data();
    void serverTextsReadAsSQLiteReadsThem();
    void queryReadOnWhileOtherStatementsRun_data();
    void queryReadOnWhileOtherStatementsRun();
    void lostServerFailsTheActionAndTheNextReconnects_data();
    void lostServerFailsTheActionAndTheNextReconnects();
    void changesReachTheOtherDesksOnceCommitted();
    void otherDesksChangesAreHeardAndOwnAreNot();

private:
    // Puts the store of the current test on the engine of its row: init()'s demo installation on
    // SQLite, a fresh demo installation on the test server otherwise. False when the test was
    // skipped or failed.
    bool installOn(Engine engine);

    // Owned by the test object: created in init(), replaced by installOn() for server rows and
    // deleted in cleanup(), so each test sees fresh data.
    TestInstallation* installation = nullptr;
};

namespace {
// Declared here because the _data functions below use it before it is defined in the later
// anonymous namespace.
void addEngineRows(const char* name);
}

// Ends the calling test when installOn fails. The caller's own semicolon completes the return, so
// INSTALL_ON(engine); expands to if (!installOn(engine)) return;.
#define INSTALL_ON(engine)                                                                                   \
    if (!installOn(engine))                                                                                  \
    return

bool TestTableStore::installOn(Engine engine)
{
    // SQLite rows keep the demo installation that init() made.
    if (engine == Engine::SQLite)
        return true;
    if (!TestDatabase::serverAvailable()) {
        // qSkip records the skip; returning false lets INSTALL_ON leave the test.
        QTest::qSkip("no test server (COURTORIA_TEST_SERVER)", __FILE__, __LINE__);
        return false;
    }
    // The SQLite installation is deleted before the server one is made, so only one installation
    // is ever current and cleanup() deletes the server one.
    delete installation;
    installation = new TestInstallation(Engine::PostgreSQL, true);
    if (!installation->isValid()) {
        // qFail records the installer's failure text; returning false ends the test the same way
        // as a skip.
        QTest::qFail(qPrintable(installation->failure()), __FILE__, __LINE__);
        return false;
    }
    return true;
}

void TestTableStore::init()
{
    // A demo installation on SQLite. The counts the tests rely on come from it: 8 courts, 12
    // members, 6 names and 24 price profile rows.
    installation = new TestInstallation(true);
    QVERIFY2(installation->isValid(), qPrintable(installation->failure()));
}

void TestTableStore::cleanup()
{
    delete installation;
    installation = nullptr;
}

void TestTableStore::tableInIndexOrderAndFindKey_data()
{
    QTest::addColumn<Engine>("engine");
    addEngineRows("courts");
}

void TestTableStore::tableInIndexOrderAndFindKey()
{
    QFETCH(Engine, engine);
    INSTALL_ON(engine);
    // The demo courts are removed, so only the four numbers inserted next, out of order on
    // purpose, decide the expected order.
    TestInstallation::exec("delete from Tische");
    for (int n : {7, 2, 11, 4})
        TestInstallation::exec("insert into Tische (Tischnummer, TypNr) values (?, 1)", {n});
    RecordSet courts;
    // Opened with Tischnummer as the index, so the rows come back ascending by it whatever the
    // insert order.
    courts.openTable("Tische", "Tischnummer");
    QList<int> order;
    for (courts.first(); !courts.eof(); courts.next())
        order << courts.field("Tischnummer").asInteger();
    QCOMPARE(order, (QList<int>{2, 4, 7, 11}));
    QCOMPARE(courts.count(), 4);

    // findKey looks the value up in the index field and moves the cursor to the hit; field names
    // are matched without regard to case.
    QVERIFY(courts.findKey(7));
    QCOMPARE(courts.field("TischNummer").asInteger(), 7);
    QVERIFY(!courts.findKey(5));
    QCOMPARE(courts.field("Tischnummer").asInteger(), 7); // a miss keeps the position

    // close leaves the set closed, and isOpen reports it.
    courts.close();
    QVERIFY(!courts.isOpen());
    courts.openTable("Tische", "Tischnummer");
    QCOMPARE(courts.field("Tischnummer").asInteger(), 2); // opening again starts at the first row
}

void TestTableStore::namedSecondaryIndexOrder_data()
{
    QTest::addColumn<Engine>("engine");
    addEngineRows("members");
}

void TestTableStore::namedSecondaryIndexOrder()
{
    QFETCH(Engine, engine);
    INSTALL_ON(engine);
    RecordSet members;
    // Zuname names an index, not a field: the rows come back ordered by Nachname, which is the
    // field read.
    members.openTable("Mitglieder", "Zuname");
    QStringList names;
    for (; !members.eof(); members.next())
        names << members.field("Nachname").asString();
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(names, sorted);
    // All 12 demo members, so the sorted check covers the whole table.
    QCOMPARE(names.size(), 12);
    // An index of two fields orders by both, in the index's order of them.
    RecordSet bookings;
    bookings.openTable("Reservierung", "Reservierung_Platz");
    QVERIFY(bookings.count() > 1);
    QList<QPair<int, double>> keys;
    for (; !bookings.eof(); bookings.next())
        keys << qMakePair(bookings.field("Platz").asInteger(), bookings.field("Datum").asFloat());
    QVERIFY(std::is_sorted(keys.begin(), keys.end()));
    // A first court below the last shows the rows span several courts, so ordering by Platz first
    // is really tested and not just Datum within one court.
    QVERIFY(keys.first().first < keys.last().first);
}

void TestTableStore::fieldNamesWithoutCase_data()
{
    QTest::addColumn<Engine>("engine");
    addEngineRows("court bills");
}

void TestTableStore::fieldNamesWithoutCase()
{
    QFETCH(Engine, engine);
    INSTALL_ON(engine);
    // Table and field names in any case, and the parameter declared as :p but set as P; all are
    // matched without regard to case.
    Query q("select abgerechnet from TISCHABRECHNUNG where ABGERECHNET = :p order by einschreibdatum");
    q.setParam("P", true);
    q.open();
    QVERIFY(!q.eof());
    QVERIFY(q.field("Abgerechnet").asBoolean());
    QVERIFY(q.field("abgerechnet").asBoolean());
    // The set's fields and their rules are found by any spelling, as the server reports them folded.
    RecordSet bills;
    bills.openQuery("select * from TischAbrechnung where Abgerechnet = :p", {{"p", true}});
    QVERIFY(!bills.isEmpty());
    QVERIFY(bills.field("ABGERECHNET").asBoolean());
    // fieldNumberKind tells how a field's values are treated when written (logical, whole number
    // or decimal); fieldSize is a text field's maximum length.
    QCOMPARE(bills.fieldNumberKind("Abgerechnet"), RecordSet::NumberKind::Logical);
    QCOMPARE(bills.fieldNumberKind("TISCHNUMMER"), RecordSet::NumberKind::Whole);
    QCOMPARE(bills.fieldNumberKind("Betrag"), RecordSet::NumberKind::Decimal);
    QCOMPARE(bills.fieldSize("reservierer"), 30);
}

void TestTableStore::emptyFieldsReadAsZero()
{
    // On an empty table max() still yields one row, holding null.
    TestInstallation::exec("delete from Reservierung");
    Query max("select max(Reservierungsnummer) maxnummer from Reservierung");
    max.open();
    QVERIFY(!max.eof());
    // A null field is empty and reads as zero, an empty string or false through every accessor, so
    // numbering by max + 1 gives 1 on an empty table.
    QVERIFY(max.field("maxnummer").isEmpty());
    QCOMPARE(max.field("maxnummer").asInteger(), 0);
    QCOMPARE(max.field("maxnummer").asFloat(), 0.0);
    QCOMPARE(max.field("maxnummer").asString(), QString());
    QCOMPARE(max.field("maxnummer").asBoolean(), false);
    QCOMPARE(max.field("maxnummer").asDateTime(), 0.0);

    // A null Anschluss on court 3 reads as empty, while court 1 keeps its value from the demo.
    TestInstallation::exec("update Tische set Anschluss = null where Tischnummer = 3");
    RecordSet courts;
    courts.openTable("Tische", "Tischnummer");
    QVERIFY(courts.findKey(3));
    QVERIFY(courts.field("Anschluss").isEmpty());
    QVERIFY(courts.findKey(1));
    QVERIFY(!courts.field("Anschluss").isEmpty());
}

void TestTableStore::fieldByPosition()
{
    // Billing reads the weekday's percentage at position 2 + day of week (Sunday = 1).
    TestInstallation::exec("update Preisprofil set Sonntag = 50, Samstag = 70 where Stundenindex = 19");
    RecordSet profile;
    profile.openTable("Preisprofil", "Stundenindex");
    QVERIFY(profile.findKey(19));
    // Fields are numbered from 0 in table order: Sonntag sits at 3 = 2 + 1 for Sunday.
    QCOMPARE(profile.fieldNames().mid(0, 4), (QStringList{"Stundenindex", "Stunde", "Stunde_e", "Sonntag"}));
    QCOMPARE(profile.field(2 + 1).asInteger(), 50);
    // Saturday is day 7, so its percentage is at position 9.
    QCOMPARE(profile.field(2 + 7).asInteger(), 70);
    // Monday, day 2, sits at position 4 and keeps the demo's 100.
    QCOMPARE(profile.field(2 + 2).asInteger(), 100);
}

void TestTableStore::appendEditDeleteOnTableWithoutKey_data()
{
    QTest::addColumn<Engine>("engine");
    addEngineRows("activity log");
}

void TestTableStore::appendEditDeleteOnTableWithoutKey()
{
    QFETCH(Engine, engine);
    INSTALL_ON(engine);
    // Aktivitaet has no key: rows are told apart by the store, not by their values.
    for (int i = 0; i < 3; ++i)
        TestInstallation::exec(
            "insert into Aktivitaet (Aufzeichnung, Platz, Reservierer) values (1, 1, 'same')");
    RecordSet log;
    // The log opens with all three equal rows.
    log.openTable("Aktivitaet");
    QCOMPARE(log.count(), 3);
    // moveTo takes a row counted from 0. The edit of row 1 must change exactly one of the three
    // equal rows and leave the other 2.
    log.moveTo(1);
    log.edit();
    log.setField("Reservierer", "changed");
    log.post();
    QCOMPARE(TestInstallation::scalar("select count(*) from Aktivitaet where Reservierer = 'same'").toInt(),
             2);
    log.moveTo(0);
    // remove() returns true once the row is gone, and the set's count follows the table.
    QVERIFY(log.remove());
    QCOMPARE(log.count(), 2);
    QCOMPARE(TestInstallation::scalar("select count(*) from Aktivitaet").toInt(), 2);
    QCOMPARE(
        TestInstallation::scalar("select count(*) from Aktivitaet where Reservierer = 'changed'").toInt(), 1);

    // Moving away from an edited row posts it.
    log.first();
    // setField alone puts the row into Edit; next() then posts it before moving.
    log.setField("Platz", 9);
    log.next();
    QCOMPARE(TestInstallation::scalar("select count(*) from Aktivitaet where Platz = 9").toInt(), 1);

    // A row appended takes its address from the store: editing and deleting it reach that row.
    QVERIFY(log.append());
    log.setField("Aufzeichnung", 2);
    log.setField("Platz", 4);
    log.setField("Reservierer", "new");
    log.post();
    // A second edit of the row just posted finds it by the address the store gave it, not by its
    // values.
    log.setField("Reservierer", "renamed");
    log.post();
    QCOMPARE(TestInstallation::scalar("select Reservierer from Aktivitaet where Platz = 4").toString(),
             QString("renamed"));
    // Deleting reaches the appended row the same way, leaving the two earlier ones.
    QVERIFY(log.remove());
    QCOMPARE(TestInstallation::scalar("select count(*) from Aktivitaet").toInt(), 2);
    // Only the table's own fields are the set's: the store's row address is none of them.
    log.openTable("Aktivitaet");
    QCOMPARE(log.fieldNames().join(',').toLower(),
             QString("aufzeichnung,datum,platz,reservierer,startzeit,laufzeit"));
    // rowid is no field of the set, so a loop over fieldNames never writes it.
    QCOMPARE(log.fieldIndex("rowid"), -1);
}

void TestTableStore::refusedInsertIsSilent()
{
    RecordSet profile;
    // The demo's price profile: 24 rows.
    profile.openTable("Preisprofil", "Stundenindex");
    // A hook that returns false refuses the insert without an exception.
    profile.beforeInsert = [] { return false; };
    profile.moveTo(5);
    // append returns false, the set stays in Browse at row 5 and no row reaches the table.
    QVERIFY(!profile.append());
    QCOMPARE(profile.state(), RecordSet::State::Browse);
    QCOMPARE(profile.count(), 24);
    QCOMPARE(profile.recNo(), 5);
    QCOMPARE(TestInstallation::scalar("select count(*) from Preisprofil").toInt(), 24);
}

void TestTableStore::newRowDefaults()
{
    RecordSet types;
    types.openTable("Tischfarben", "TypNr");
    // onNewRecord runs inside append(), once the new row exists in the set, so setField goes into
    // that row; here it numbers it as the highest TypNr + 1.
    types.onNewRecord = [&types] {
        Query max("select max(TypNr) maxid from Tischfarben");
        max.open();
        types.setField("TypNr", max.field("maxid").asInteger() + 1);
    };
    QVERIFY(types.append());
    // The demo's highest type number is 2, so the new one is 3.
    QCOMPARE(types.field("TypNr").asInteger(), 3);
    types.setField("Tischtyp", "Badminton");
    types.post();
    QCOMPARE(TestInstallation::scalar("select Tischtyp from Tischfarben where TypNr = 3").toString(),
             QString("Badminton"));
    // After the post, the new row is found by its key.
    QVERIFY(types.findKey(3));
}

void TestTableStore::scrollAndDeleteHooks()
{
    RecordSet members;
    members.openTable("Mitglieder", "Mitgliedsnummer");
    QList<int> seen;
    // afterScroll runs after each move that changes the row.
    members.afterScroll = [&] { seen << members.field("Mitgliedsnummer").asInteger(); };
    bool allow = false;
    // beforeDelete decides whether remove may go ahead; allow is read at each call.
    members.beforeDelete = [&] { return allow; };
    // next() moves to member 2 and last() to member 12, so seen gets exactly those two numbers.
    members.next();
    members.last();
    members.next(); // past the end: no move, no call
    QCOMPARE(seen, (QList<int>{2, 12}));
    QVERIFY(members.eof());

    // Refused by the hook: remove returns false and all 12 members stay.
    QVERIFY(!members.remove());
    QCOMPARE(TestInstallation::scalar("select count(*) from Mitglieder").toInt(), 12);
    allow = true;
    // Allowed now: the last member, number 12, is deleted.
    QVERIFY(members.remove());
    QCOMPARE(TestInstallation::scalar("select max(Mitgliedsnummer) from Mitglieder").toInt(), 11);
    QCOMPARE(members.field("Mitgliedsnummer").asInteger(), 11); // the row before the deleted last one
}

void TestTableStore::liveQueryAppendsRows()
{
    RecordSet names;
    // 1= 3 is never true: the query is empty and is used only to append into.
    names.openQuery("select * from Namen where 1= 3");
    QCOMPARE(names.count(), 0);
    QVERIFY(names.eof());
    // Appends into the empty set. The apostrophe in the name is stored as written, and the
    // exact-match read below confirms it.
    names.append();
    names.setField("Name", "O'Neill");
    names.setField("Telefonnummer", "0171 1");
    names.post();
    QCOMPARE(
        TestInstallation::scalar("select Telefonnummer from Namen where Name = ?", {"O'Neill"}).toString(),
        QString("0171 1"));

    // The parameter row, edited through its live query, changes in the table.
    RecordSet parameters;
    // Kennzahlen is read here as one row; editing it through the query writes that row back.
    parameters.openQuery("select * from Kennzahlen");
    parameters.edit();
    // Field names in any case: wartezeit stands for Wartezeit.
    parameters.setField("wartezeit", 40);
    parameters.post();
    QCOMPARE(TestInstallation::scalar("select Wartezeit from Kennzahlen").toInt(), 40);

    // A select of some fields with a condition edits just those fields.
    RecordSet admin;
    // Only two fields and a where clause; the post changes Login of the one row selected and
    // nothing else.
    admin.openQuery("select Passwort,Login from Rechte where Type='Administrator'");
    QCOMPARE(admin.count(), 1);
    // setField without edit() puts the current row into Edit.
    admin.setField("Login", true);
    admin.post();
    // Exactly one row has Login true afterwards, the administrator's.
    QCOMPARE(TestInstallation::scalar("select count(*) from Rechte where Login = TRUE").toInt(), 1);
    QCOMPARE(TestInstallation::scalar("select Benutzer from Rechte where Login = true").toString(),
             QString("admin"));
}

void TestTableStore::cancelDropsTheNewRow()
{
    RecordSet names;
    names.openTable("Namen", "Name");
    const int before = names.count();
    // Appends from row 2; cancel must drop the new row wherever it was placed.
    names.moveTo(2);
    names.append();
    names.setField("Name", "Zed");
    // A cancelled insert: the count is back to before and the state is Browse.
    names.cancel();
    QCOMPARE(names.count(), before);
    QCOMPARE(names.state(), RecordSet::State::Browse);
    names.first();
    // A cancelled edit: the field shows its stored value again and nothing was written.
    names.edit();
    names.setField("Telefonnummer", "changed");
    names.cancel();
    QVERIFY(names.field("Telefonnummer").asString() != "changed");
    QCOMPARE(TestInstallation::scalar("select count(*) from Namen where Telefonnummer = 'changed'").toInt(),
             0);
}

void TestTableStore::parameterUsedTwice()
{
    // Lines closed on one day: first day <= t < last day + 1, the same value in both places.
    const int day = 46000;
    TestInstallation::exec("delete from Tischabrechnung");
    for (double t : {day - 0.0001, day + 0.0, day + 0.75, day + 1.0})
        TestInstallation::exec(
            "insert into Tischabrechnung (Betrag, Abgerechnet, Abrechnungsdatum) values (1, 1, ?)", {t});
    // pbisdatum appears twice, and both places take the same bound value.
    Query q("select count(*) n from Tischabrechnung where Abrechnungsdatum >= :pbisdatum and "
            "Abrechnungsdatum < :pbisdatum + 1");
    q.setParam("pbisdatum", day);
    q.open();
    // For day, 46000.0 and 46000.75 count; 45999.9999 is before the day and 46001.0 is the next
    // day, so the count is 2.
    QCOMPARE(q.field("n").asInteger(), 2);
    q.setParam("pbisdatum", day + 1);
    q.open();
    // For day + 1 only 46001.0 lies in [46001, 46002), so the count is 1.
    QCOMPARE(q.field("n").asInteger(), 1);
    q.setParam("pbisdatum", QDate(2000, 1, 1)); // dates bind as day counts
    q.open();
    // No row lies on that day, so the count is 0.
    QCOMPARE(q.field("n").asInteger(), 0);
}

void TestTableStore::apostropheMatchesLiterally()
{
    TestInstallation::exec("insert into Namen (Name) values (?)", {"D'Arcy"});
    Query q("select count(*) n from Namen where Name = :pname");
    // The apostrophe belongs to the value, not to the statement.
    q.setParam("pname", "D'Arcy");
    q.open();
    QCOMPARE(q.field("n").asInteger(), 1);
    // A value shaped like a condition matches no name: it is compared as text, not run as part of
    // the statement.
    q.setParam("pname", "x' or '1'='1");
    q.open();
    QCOMPARE(q.field("n").asInteger(), 0);
}

void TestTableStore::storeErrorsCarryTheMessage_data()
{
    QTest::addColumn<Engine>("engine");
    addEngineRows("courts");
}

void TestTableStore::storeErrorsCarryTheMessage()
{
    QFETCH(Engine, engine);
    INSTALL_ON(engine);
    // The message of a failed open names the missing table.
    Query missingTable("select * from Nirgends");
    try {
        missingTable.open();
        QFAIL("no error for a missing table");
    } catch (const StoreError& e) {
        QVERIFY2(e.message().contains("Nirgends"), qPrintable(e.message()));
    }
    // A parameter that is never set is an error on open, not an empty result.
    Query unbound("select * from Tische where Tischnummer = :ptisch");
    QVERIFY_THROWS_EXCEPTION(StoreError, unbound.open());

    RecordSet courts;
    courts.openTable("Tische", "Tischnummer");
    // Reading an unknown field throws instead of returning an empty value.
    QVERIFY_THROWS_EXCEPTION(StoreError, courts.field("Nichtda"));
    // A key violation reaches the caller and the row stays in insert state, nothing half-stored.
    courts.append();
    // Court 1 already exists in the demo.
    courts.setField("Tischnummer", 1);
    courts.setField("TypNr", 1);
    try {
        courts.post();
        QFAIL("a second court 1 was stored");
    } catch (const StoreError& e) {
        QCOMPARE(e.message(),
                 QString("Key violation: Tische already holds a row with this Tischnummer. The Tischnummer "
                         "must be unique."));
    }
    QCOMPARE(courts.state(), RecordSet::State::Insert);
    courts.cancel();
    // Still the demo's eight courts, no more.
    QCOMPARE(TestInstallation::scalar("select count(*) from Tische").toInt(), 8);

    RecordSet readOnly;
    readOnly.openTable("Rechte");
    // A set made read-only refuses edit() with a StoreError.
    readOnly.setReadOnly(true);
    QVERIFY_THROWS_EXCEPTION(StoreError, readOnly.edit());
}

void TestTableStore::transactionRollsBackUnlessCommitted()
{
    {
        // No commit: leaving the scope rolls the delete back.
        Store::Transaction t;
        Query("delete from Namen").exec();
    }
    QCOMPARE(TestInstallation::scalar("select count(*) from Namen").toInt(), 6);
    {
        Store::Transaction t;
        // exec returns the number of rows changed: the six demo names.
        QCOMPARE(Query("delete from Namen").exec(), 6);
        t.commit();
    }
    QCOMPARE(TestInstallation::scalar("select count(*) from Namen").toInt(), 0);
}

void TestTableStore::modelEditsPostThroughTheSet()
{
    RecordSet names;
    names.openTable("Namen", "Name");
    // The model shows the set's rows and posts edits through the set.
    RecordSetModel model(&names);
    QCOMPARE(model.rowCount(), 6);
    const int column = names.fieldIndex("Telefonnummer");
    // setData on row 2 moves the set to that row and into Edit; data() then shows the pending
    // value.
    QVERIFY(model.setData(model.index(2, column), "999"));
    QCOMPARE(names.recNo(), 2);
    QCOMPARE(names.state(), RecordSet::State::Edit);
    QCOMPARE(model.data(model.index(2, column)).toString(), QString("999"));
    // submit posts the pending edit.
    QVERIFY(model.submit());
    QCOMPARE(TestInstallation::scalar("select count(*) from Namen where Telefonnummer = '999'").toInt(), 1);
    QVERIFY(model.setData(model.index(3, column), "888"));
    // revert cancels the pending edit on row 3, so nothing is written.
    model.revert();
    QCOMPARE(TestInstallation::scalar("select count(*) from Namen where Telefonnummer = '888'").toInt(), 0);

    // Inserted and removed rows are announced as such, so a view keeps its place.
    QPersistentModelIndex second = model.index(1, 0);
    QList<int> inserted, removed;
    connect(&model, &QAbstractItemModel::rowsInserted, this,
            [&](const QModelIndex&, int first, int) { inserted << first; });
    connect(&model, &QAbstractItemModel::rowsRemoved, this,
            [&](const QModelIndex&, int first, int) { removed << first; });
    // The new row is announced at the end, row 6.
    names.append();
    QCOMPARE(model.rowCount(), 7);
    // Cancelling it is announced as row 6 removed; removing row 0 then as row 0 removed.
    names.cancel();
    names.moveTo(0);
    names.remove();
    QCOMPARE(inserted, QList<int>{6});
    QCOMPARE(removed, (QList<int>{6, 0}));
    // The persistent index of the old row 1 survives and now points at row 0.
    QVERIFY(second.isValid());
    QCOMPARE(second.row(), 0);
}

void TestTableStore::missingDatabaseIsAnErrorNotAnEmptyFile()
{
    // Closed first so the file can be moved away under the store.
    Store::close();
    QFile::rename(installation->databaseFile(), installation->databaseFile() + ".moved");
    // Opening the store now throws because the file is gone.
    QVERIFY_THROWS_EXCEPTION(StoreError, Query("select * from Tische").open());
    // SQLite creates an empty database under a missing name by default; the store must not have
    // done so.
    QVERIFY(!QFile::exists(installation->databaseFile()));
}

void TestTableStore::keyEditThenSecondEditOfTheSameRow_data()
{
    // table and key name the table and its index field; from and to are the old and new key;
    // textField is edited twice after the key change.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("textField");
    QTest::addColumn<Engine>("engine");
    // Schaltplan's key is SQLite's rowid, Mitglieder's is not: both must keep the row's address.
    QTest::newRow("key is the rowid") << "Schaltplan"
                                      << "Anschluss" << 40 << 41 << "Bezeichnung" << Engine::SQLite;
    QTest::newRow("key beside the rowid") << "Mitglieder"
                                          << "Mitgliedsnummer" << 5 << 500 << "Nachname" << Engine::SQLite;
    QTest::newRow("key of the switching plan, PostgreSQL")
        << "Schaltplan"
        << "Anschluss" << 40 << 41 << "Bezeichnung" << Engine::PostgreSQL;
    QTest::newRow("member number, PostgreSQL")
        << "Mitglieder"
        << "Mitgliedsnummer" << 5 << 500 << "Nachname" << Engine::PostgreSQL;
}

void TestTableStore::keyEditThenSecondEditOfTheSameRow()
{
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, textField);
    QFETCH(Engine, engine);
    INSTALL_ON(engine);
    RecordSet records;
    // Opens the table with its key as the index, then moves to the row that from names.
    records.openTable(table, key);
    QVERIFY(records.findKey(from));
    // The key change is the first edit; the two posts after it must reach the same row under its
    // new key.
    records.setField(key, to);
    records.post();
    records.setField(textField, "second edit");
    records.post();
    records.setField(textField, "third edit");
    records.post();
    const QString count = QStringLiteral("select count(*) from %1 where %2 = ?").arg(table, key);
    // No row is left under the old key.
    QCOMPARE(TestInstallation::scalar(count, {from}).toInt(), 0);
    QCOMPARE(TestInstallation::scalar(
                 QStringLiteral("select %1 from %2 where %3 = ?").arg(textField, table, key), {to})
                 .toString(),
             QString("third edit"));
    // remove also reaches the row under its new key, so none is left under either.
    QVERIFY(records.remove());
    QCOMPARE(TestInstallation::scalar(count, {to}).toInt(), 0);
}

void TestTableStore::writeThatReachesNoRowIsAnError_data()
{
    QTest::addColumn<Engine>("engine");
    addEngineRows("names");
}

void TestTableStore::writeThatReachesNoRowIsAnError()
{
    QFETCH(Engine, engine);
    INSTALL_ON(engine);
    RecordSet names;
    names.openTable("Namen", "Name");
    // The set's first row, in name order.
    const QString first = names.field("Name").asString();
    // Deleted behind the set's back by another statement.
    TestInstallation::exec("delete from Namen where Name = ?", {first});
    names.setField("Telefonnummer", "lost?");
    // The update reaches no row and is refused, not taken as done.
    QVERIFY_THROWS_EXCEPTION(StoreError, names.post());
    QCOMPARE(names.state(), RecordSet::State::Edit); // what was typed is still there to copy
    QCOMPARE(names.field("Telefonnummer").asString(), QString("lost?"));
    // The insert-free cancel returns to Browse; deleting the vanished row is then refused the same
    // way.
    names.cancel();
    QVERIFY_THROWS_EXCEPTION(StoreError, names.remove());
}

namespace {

// The store's own checks, made before any engine sees the row: the same refusals on both.
void addRuleRows(Engine engine)
{
    // Server rows get ", PostgreSQL" added to their names so every QTest row name stays unique.
    const QString suffix = engine == Engine::SQLite ? QString() : QStringLiteral(", PostgreSQL");
    // row() starts a QTest row; its columns are table, field, value, message and engine, as
    // tableRulesRefusePosting_data declares them.
    const auto row = [&suffix](const char* name) -> QTestData& {
        return QTest::newRow(qPrintable(QLatin1String(name) + suffix));
    };
    // An invalid QVariant stands for no value at all.
    row("member without a number") << "Mitglieder"
                                   << "Mitgliedsnummer" << QVariant()
                                   << "Field 'Mitgliedsnummer' must have a value." << engine;
    // 31 characters, one more than Name holds.
    row("name of 31 characters") << "Namen"
                                 << "Name" << QVariant(QString(31, 'x'))
                                 << "Field 'Name' holds at most 30 characters; the text has 31." << engine;
    // An empty text counts as no value.
    row("court type without a name") << "Tischfarben"
                                     << "Tischtyp" << QVariant("") << "Field 'Tischtyp' must have a value."
                                     << engine;
    // A lone minus sign is not a number, though numbers may start with one.
    row("discount that is a lone minus")
        << "Mitglieder"
        << "Rabatt" << QVariant("-") << "Field 'Rabatt' holds numbers only; '-' is not a number." << engine;
    // 10000 digits; the message quotes only the first 20 of them, followed by "...".
    row("bill id of a pasted page")
        << "Kennzahlen"
        << "Belegid" << QVariant(QString(10000, '9'))
        << "Field 'Belegid' holds whole numbers only; '99999999999999999999...' is not one." << engine;
    // The letter O in place of a zero is not a digit.
    row("percentage with a letter O")
        << "Preisprofil"
        << "Montag" << QVariant("1O0") << "Field 'Montag' holds whole numbers only; '1O0' is not one."
        << engine;
    // 62.5 is a number, but not a whole one.
    row("percentage with a fraction")
        << "Preisprofil"
        << "Montag" << QVariant(62.5) << "Field 'Montag' holds whole numbers only; 62.5 is not one."
        << engine;
    // One character given as four UTF-8 bytes. The message counts 21 of them as 21 characters,
    // whatever they take in bytes or UTF-16 units.
    const QString ball = QString::fromUtf8("\xF0\x9F\x8E\xBE");
    row("telephone of 21 emoji") << "Namen"
                                 << "Telefonnummer" << QVariant(ball.repeated(21))
                                 << "Field 'Telefonnummer' holds at most 20 characters; the text has 21."
                                 << engine;
    const QString unstorable =
        "Field 'Name' holds a character that cannot be stored (a NUL or half of a character).";
    // fromUtf16 with length 5 keeps the NUL inside the text instead of stopping at it.
    row("name with a NUL") << "Namen"
                           << "Name" << QVariant(QString::fromUtf16(u"Ab\0el", 5)) << unstorable << engine;
    // left(1) keeps one UTF-16 unit of the character, the half of a character that the message
    // speaks of.
    row("name ending in half an emoji") << "Namen"
                                        << "Name" << QVariant("Abel" + ball.left(1)) << unstorable << engine;
}

} // namespace

void TestTableStore::tableRulesRefusePosting_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Engine>("engine");
    // Each rule row once per engine.
    for (Engine engine : {Engine::SQLite, Engine::PostgreSQL})
        addRuleRows(engine);
}

void TestTableStore::tableRulesRefusePosting()
{
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QString, message);
    QFETCH(Engine, engine);
    INSTALL_ON(engine);
    RecordSet records;
    // before counts the table's rows so the end can show nothing was added.
    records.openTable(table);
    const int before = records.count();
    records.append();
    for (const QString& f : records.fieldNames()) // a valid row but for the field under test
        if (records.fieldRequired(f))
            records.setField(f, records.fieldSize(f) > 0 ? QVariant("ok") : QVariant(9999));
    records.setField(field, value);
    try {
        // The post throws the store's own message, which is checked word for word.
        records.post();
        QFAIL("posted against the table's rules");
    } catch (const StoreError& e) {
        QCOMPARE(e.message(), message);
    }
    // The row stays in Insert so the desk can correct it; cancel then leaves the table as it was.
    QCOMPARE(records.state(), RecordSet::State::Insert);
    records.cancel();
    QCOMPARE(TestInstallation::scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt(), before);
}

void TestTableStore::otherProgramsMeetTheSameRules_data()
{
    // Plain SQL on the store's connection with positional values, bypassing RecordSet; the
    // installation's own constraints must refuse each one.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    QTest::newRow("member without a number")
        << "insert into Mitglieder (Nachname) values (?)" << QVariantList{"Roe"};
    // 10000000 has eight digits and is refused by the table.
    QTest::newRow("member number of 8 digits")
        << "insert into Mitglieder (Mitgliedsnummer) values (?)" << QVariantList{10000000};
    QTest::newRow("name of 31 characters")
        << "insert into Namen (Name) values (?)" << QVariantList{QString(31, 'n')};
    QTest::newRow("empty name") << "insert into Namen (Name) values (?)" << QVariantList{""};
    QTest::newRow("reservator of 31 characters")
        << "update Reservierung set Reservierer = ?" << QVariantList{QString(31, 'r')};
    // Währung holds 6 characters (its fieldSize is checked in liveSelectWithWhereAndOrder); "EUR
    // EUR" has 7.
    QTest::newRow("currency of 7 characters")
        << "update \"Länder\" set \"Währung\" = ?" << QVariantList{"EUR EUR"};
    QTest::newRow("bill id that is no number") << "update Kennzahlen set Belegid = ?" << QVariantList{"-"};
    QTest::newRow("discount that is no number") << "update Mitglieder set Rabatt = ?" << QVariantList{"1e"};
    // "yes" is text, not a value a logical field takes.
    QTest::newRow("logical that is no number")
        << "update Reservierung set Bezahlt = ?" << QVariantList{"yes"};
}

void TestTableStore::otherProgramsMeetTheSameRules()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    QSqlQuery query(Store::database());
    QVERIFY(query.prepare(sql));
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    // The statement must fail, and fail on a constraint rather than a syntax error.
    QVERIFY(!query.exec());
    QVERIFY2(query.lastError().text().contains("constraint", Qt::CaseInsensitive),
             qPrintable(query.lastError().text()));
    // Thirty characters fit.
    if (values.value(0).toString().size() == 31) {
        QSqlQuery fits(Store::database());
        QVERIFY(fits.prepare(sql));
        // 30 characters in the first value are accepted, so the limit is exactly 30.
        fits.bindValue(0, QString(30, 'n'));
        QVERIFY2(fits.exec(), qPrintable(fits.lastError().text()));
    }
}

void TestTableStore::numberTextsAreStoredAsNumbers()
{
    // The table is emptied, so the one row read back below is the one posted.
    TestInstallation::exec("delete from Mitglieder");
    RecordSet members;
    members.openTable("Mitglieder", "Mitgliedsnummer");
    QCOMPARE(members.fieldNumberKind("Rabatt"), RecordSet::NumberKind::Decimal);
    QCOMPARE(members.fieldNumberKind("Mitgliedsnummer"), RecordSet::NumberKind::Whole);
    QCOMPARE(members.fieldNumberKind("Nachname"), RecordSet::NumberKind::None);
    members.append();
    // Blanks around the number are dropped, and it is stored as the integer 7.
    members.setField("Mitgliedsnummer", " 7 ");
    members.setField("Rabatt", "12.5");
    // A text of blanks in a date field is stored as null.
    members.setField("Eintritt", "   ");
    members.post();
    QSqlQuery stored(Store::database());
    // typeof is SQLite's own function: this test runs only on the demo's SQLite store and checks
    // the stored kind, not just the value read.
    QVERIFY(stored.exec("select typeof(Mitgliedsnummer), Mitgliedsnummer, typeof(Rabatt), Rabatt, "
                        "Eintritt from Mitglieder"));
    QVERIFY(stored.next());
    QCOMPARE(stored.value(0).toString(), QString("integer"));
    QCOMPARE(stored.value(1).toInt(), 7);
    QCOMPARE(stored.value(2).toString(), QString("real"));
    QCOMPARE(stored.value(3).toDouble(), 12.5);
    QVERIFY(stored.value(4).isNull());

    // A logical field takes the texts data-bound check boxes store; a text fits by its characters.
    RecordSet names;
    names.openQuery("select * from Namen where 1= 3");
    names.append();
    const QString ball = QString::fromUtf8("\xF0\x9F\x8E\xBE");
    // Thirty four-byte characters fit a 30-character field: the limit counts characters, not
    // bytes.
    names.setField("Name", ball.repeated(30));
    names.post();
    QCOMPARE(
        TestInstallation::scalar("select Name from Namen where Name = ?", {ball.repeated(30)}).toString(),
        ball.repeated(30));
    RecordSet paid;
    // The first reservation row; its post writes "True" as the integer 1.
    paid.openQuery("select * from Reservierung");
    paid.setField("Bezahlt", "True");
    paid.post();
    // min(rowid) picks the row the set was on when it posted.
    QCOMPARE(TestInstallation::scalar("select typeof(Bezahlt) || Bezahlt from Reservierung where rowid = "
                                      "(select min(rowid) from Reservierung)")
                 .toString(),
             QString("integer1"));
}

void TestTableStore::emptiedFieldIsWrittenEmpty()
{
    RecordSet names;
    names.openTable("Namen", "Name");
    const QString name = names.field("Name").asString();
    // An emptied text is written as null, not as an empty string.
    names.setField("Telefonnummer", "");
    names.post();
    QVERIFY(TestInstallation::scalar("select Telefonnummer from Namen where Name = ?", {name}).isNull());
    // The set reads it back as empty too.
    QVERIFY(names.field("Telefonnummer").isEmpty());

    // A new row writes its empty fields as empty too.
    names.append();
    names.setField("Name", "Nobody");
    // Telefonnummer was never set, so it is null in the table.
    names.post();
    QCOMPARE(
        TestInstallation::scalar("select count(*) from Namen where Name = 'Nobody' and Telefonnummer is null")
            .toInt(),
        1);
}

void TestTableStore::liveSelectWithWhereAndOrder_data()
{
    QTest::addColumn<Engine>("engine");
    addEngineRows("names and countries");
}

void TestTableStore::liveSelectWithWhereAndOrder()
{
    QFETCH(Engine, engine);
    INSTALL_ON(engine);
    // Four names in a known order replace the demo's.
    TestInstallation::exec("delete from Namen");
    TestInstallation::exec("insert into Namen (Name, Telefonnummer) values ('Cole', '3'), ('Abel', '1'), "
                           "('Eve', '5'), ('Baker', '2')");
    RecordSet names;
    // A where clause, a parameter and an order by, yet still a live set that can be edited. The
    // parameter is set as pNot and declared as :pnot.
    names.openQuery("select * from Namen where Telefonnummer <> :pnot order by Name desc", {{"pNot", "5"}});
    QVERIFY(!names.isReadOnly());
    // The row address stays outside the fields on either engine.
    QCOMPARE(names.fieldIndex("rowid"), -1);
    // Walks the whole set and joins each name to its telephone number.
    const auto seen = [&names] {
        QStringList rows;
        for (names.first(); !names.eof(); names.next())
            rows << names.field("Name").asString() + names.field("Telefonnummer").asString();
        return rows;
    };
    // The row with "5" is filtered out; the rest run in descending name order.
    QCOMPARE(seen(), (QStringList{"Cole3", "Baker2", "Abel1"}));
    names.last();
    // prior() from the last row lands on the second name from the end.
    names.prior();
    QCOMPARE(names.field("Name").asString(), QString("Baker"));
    names.setField("Telefonnummer", "22");
    names.post();
    // Appends into the live set; the row takes its place in the order only after refresh().
    QVERIFY(names.append());
    names.setField("Name", "Dane");
    names.setField("Telefonnummer", "4");
    names.post();
    QCOMPARE(TestInstallation::scalar("select Telefonnummer from Namen where Name = 'Baker'").toString(),
             QString("22"));
    // refresh runs the query again: the new name moves to its place by name, and the edited row
    // shows its new number.
    names.refresh();
    QCOMPARE(seen(), (QStringList{"Dane4", "Cole3", "Baker22", "Abel1"}));
    // Row 0 is the newest name after the refresh; removing it deletes it from the table.
    names.moveTo(0);
    QVERIFY(names.remove());
    QCOMPARE(TestInstallation::scalar("select count(*) from Namen where Name = 'Dane'").toInt(), 0);

    // Names that are no plain word are written quoted, on both engines alike.
    RecordSet countries;
    // Länder and Währung are not plain words; the store writes them quoted, as the quoted read
    // back shows.
    countries.openTable(QString::fromUtf8("Länder"), "Land");
    QVERIFY(countries.append());
    countries.setField("Land", "Xland");
    countries.setField(QString::fromUtf8("Währung"), "XLD");
    countries.post();
    QCOMPARE(
        TestInstallation::scalar(QString::fromUtf8("select Land from \"Länder\" where \"Währung\" = 'XLD'"))
            .toString(),
        QString("Xland"));
    // Währung holds 6 characters; "TOOLONG" has 7, so the post is refused.
    QCOMPARE(countries.fieldSize(QString::fromUtf8("Währung")), 6);
    countries.setField(QString::fromUtf8("Währung"), "TOOLONG");
    QVERIFY_THROWS_EXCEPTION(StoreError, countries.post());
    countries.cancel();

    // A logical field written from a number or a text is stored as the engine's logical value.
    TestInstallation::exec("delete from Kartenleser");
    RecordSet reader;
    reader.openTable("Kartenleser");
    QVERIFY(reader.append());
    // "True", 0 and 1 become true, false and true.
    reader.setField("Aktiv", "True");
    reader.setField("FuerMitglieder", 0);
    reader.setField("FuerAngestellte", 1);
    reader.post();
    QCOMPARE(
        TestInstallation::scalar("select count(*) from Kartenleser where Aktiv = true and FuerMitglieder = "
                                 "false and FuerAngestellte = true")
            .toInt(),
        1);
}

void TestTableStore::distinctResultOpensReadOnlyForAGrid()
{
    // The earliest booked day in the demo, read as a number and cut to a whole day.
    const int day = int(TestInstallation::scalar("select min(Datum) from Reservierung").toDouble());
    RecordSet list;
    // distinct rows are not tied to single table rows, so the set opens read-only.
    list.openQuery("select distinct Reservierer,Datum,Reservierungsnummer,Platz,Bezahlt from Reservierung "
                   "where Datum =:pdatum and Platz between :pvonplatz and :pbisplatz "
                   "order by Datum,Reservierer,Reservierungsnummer,Platz",
                   {{"pdatum", day}, {"pvonplatz", 1}, {"pbisplatz", 12}});
    // The number of distinct rows the list should hold, counted by a separate statement.
    const int expected = TestInstallation::scalar(
                             "select count(*) from (select distinct Reservierer, Reservierungsnummer, Platz "
                             "from Reservierung where Datum = ?)",
                             {day})
                             .toInt();
    QVERIFY(expected > 0);
    QCOMPARE(list.count(), expected);
    QCOMPARE(list.fieldNames().first(), QString("Reservierer"));
    QVERIFY(list.isReadOnly());
    // edit() on the read-only set throws.
    QVERIFY_THROWS_EXCEPTION(StoreError, list.edit());

    RecordSetModel model(&list);
    // QAbstractItemModelTester checks the model's consistency while the test uses it and reports
    // through QtTest.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Three columns chosen by field, each with a caption and optional width and alignment; Bezahlt
    // is shown as a flag, with green for true and yellow for false.
    model.setColumns({{"Reservierer", "Reservator"},
                      {"Platz", "Court", 40, Qt::AlignCenter},
                      {"Bezahlt", "Payed", 50, Qt::AlignLeft, GridColumn::Display::Flag, false,
                       QColor(0, 128, 0), QColor(255, 255, 0)}});
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QString("Payed"));
    // A read-only set makes no cell editable.
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
    for (int row = 0; row < model.rowCount(); ++row) {
        // The set is moved to each row so the expected values can be read through it.
        list.moveTo(row);
        const bool paid = list.field("Bezahlt").asBoolean();
        QCOMPARE(model.data(model.index(row, 0)).toString(), list.field("Reservierer").asString());
        // The flag column shows "True" or "False" and the background colour of its value.
        QCOMPARE(model.data(model.index(row, 2)).toString(), paid ? QString("True") : QString("False"));
        QCOMPARE(model.data(model.index(row, 2), Qt::BackgroundRole).value<QColor>(),
                 paid ? QColor(0, 128, 0) : QColor(255, 255, 0));
        QCOMPARE(model.data(model.index(row, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::Alignment(Qt::AlignCenter));
    }
    // refresh keeps the same rows, and the model's row count follows.
    list.refresh();
    QCOMPARE(model.rowCount(), expected);
}

void TestTableStore::failedPostInTheModelIsShownAndKeepsTheEdit()
{
    QStringList shown;
    // Every message shown is recorded and answered Ok, so no box blocks the test.
    Messages::setHandler([&shown](Messages::Kind, const QString& text) {
        shown << text;
        return Messages::Answer::Ok;
    });
    RecordSet names;
    names.openTable("Namen", "Name");
    RecordSetModel model(&names);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const int column = names.fieldIndex("Name");
    // 31 characters into Name, one more than it holds.
    QVERIFY(model.setData(model.index(0, column), QString(31, 'x')));
    // submit() fails; the store's refusal is shown as a message instead of being thrown to the
    // view.
    QVERIFY(!model.submit());
    QCOMPARE(shown, QStringList{"Field 'Name' holds at most 30 characters; the text has 31."});
    // The edit stays, with the typed text, ready to be corrected.
    QCOMPARE(names.state(), RecordSet::State::Edit);
    QCOMPARE(model.data(model.index(0, column), Qt::EditRole).toString(), QString(31, 'x'));
    QVERIFY(model.setData(model.index(0, column), "Corrected"));
    QVERIFY(model.submit());
    QCOMPARE(TestInstallation::scalar("select count(*) from Namen where Name = 'Corrected'").toInt(), 1);
    // The handler is removed again.
    Messages::setHandler({});
}

void TestTableStore::moneyFormats_data()
{
    // factor is Session::Nachkommafaktor, 1, 10 or 100 for 0, 1 or 2 decimals; screen and receipt
    // are the texts that money and receiptMoney must give.
    QTest::addColumn<int>("factor");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("receipt");
    // 1234567.4 with no decimals gives 1,234,567. In this row the screen form ends with a blank
    // and the receipt form does not.
    QTest::newRow("whole, thousands") << 1 << 1234567.4 << "1,234,567 "
                                      << "1,234,567";
    QTest::newRow("whole, negative") << 1 << -1234.0 << "-1,234"
                                     << "-1,234";
    QTest::newRow("whole, zero") << 1 << 0.0 << "0 "
                                 << "0";
    QTest::newRow("one decimal") << 10 << 1234.56 << "1,234.6"
                                 << "1,234.6";
    QTest::newRow("one decimal, negative") << 10 << -0.5 << "-0.5"
                                           << "-0.5";
    QTest::newRow("two decimals") << 100 << 999.5 << "999.50 "
                                  << "999.50";
    QTest::newRow("two decimals, thousand") << 100 << 1000.0 << "1,000.00 "
                                            << "1,000.00";
    // -0.001 rounds to 0.00, written without a minus.
    QTest::newRow("rounds to zero: no minus") << 100 << -0.001 << "0.00 "
                                              << "0.00";
}

void TestTableStore::moneyFormats()
{
    QFETCH(int, factor);
    QFETCH(double, amount);
    QFETCH(QString, screen);
    QFETCH(QString, receipt);
    // A global setting read by both formatters.
    Session::Nachkommafaktor = factor;
    QCOMPARE(DisplayFormat::money(amount), screen);
    QCOMPARE(DisplayFormat::receiptMoney(amount), receipt);
}

void TestTableStore::momentTextsCarryNoTimeZone()
{
    // A day count held as a double; the fraction of a day is the time.
    const double day = DayCount::fromDate(QDate(2026, 12, 10));
    const QString date = DisplayFormat::date(day);
    // 18.5 / 24 of a day is 18:30.
    const QString evening = DisplayFormat::dateLongTime(day + 18.5 / 24);
    QVERIFY2(evening.startsWith(date + QLatin1Char(' ')), qPrintable(evening));
    // The minutes and seconds, 30:00, appear in the text.
    QVERIFY2(evening.contains(QStringLiteral("30:00")), qPrintable(evening));
    // No time zone name is added.
    QVERIFY2(!evening.contains(QDateTime::currentDateTime().timeZoneAbbreviation()), qPrintable(evening));
    // At midnight the text is the date alone, and day count 0 gives an empty text.
    QCOMPARE(DisplayFormat::dateLongTime(day), date);
    QCOMPARE(DisplayFormat::dateLongTime(0), QString());
}

void TestTableStore::noInstallationDirectoryOpensNoStore_data()
{
    // registry is the whole content written to the registry file.
    QTest::addColumn<QString>("registry");
    QTest::newRow("empty registry file") << "";
    // An Installdirectory that is present but empty.
    QTest::newRow("empty value") << "[Vantrell]\nInstalldirectory=\n";
    // "." would resolve against the current folder, here another installation's.
    QTest::newRow("relative value") << "[Vantrell]\nInstalldirectory=.\n";
}

void TestTableStore::noInstallationDirectoryOpensNoStore()
{
    QFETCH(QString, registry);
    // Started from the folder of another installation, whose tables lie right there.
    QTemporaryDir other;
    QVERIFY(QDir(other.path()).mkdir(QStringLiteral("Tables")));
    // A copy of the demo database where another installation keeps its tables.
    const QString otherDatabase = other.filePath(QStringLiteral("Tables/Tennistables.sqlite"));
    QVERIFY(QFile::copy(installation->databaseFile(), otherDatabase));
    // An open bill there, whatever the time of day left open among the demo's own.
    {
        // Inside a block so the QSqlDatabase handle is gone before removeDatabase, as Qt requires.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(otherDatabase);
        QVERIFY(other.open());
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("insert into Tischabrechnung (Betrag, Abgerechnet) "
                                                     "values (1, false)")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    const QString started = QDir::currentPath();
    // The process now runs in the other installation's folder.
    QVERIFY(QDir::setCurrent(other.path()));
    // Closed so the next statement has to find the store anew from the registry.
    Store::close();
    {
        QFile file(Registry::filePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(registry.toUtf8());
    }
    QString message;
    try {
        // Would settle every bill in whatever database it reached.
        Query("update Tischabrechnung set Abgerechnet = True").exec();
    } catch (const StoreError& e) {
        message = e.message();
    }
    // Back to the starting folder before the checks, so a failing check leaves the process where
    // it began.
    QDir::setCurrent(started);
    // The refusal names the registry file that has to be fixed.
    QVERIFY2(message.contains(Registry::filePath()), qPrintable(message));
    QVERIFY(Store::tablesDirectory().isEmpty());
    QVERIFY(Store::databaseFile().isEmpty());
    // The store's connection was never opened.
    QVERIFY(!QSqlDatabase::database(QString::fromLatin1(Store::connectionName), false).isOpen());
    {
        QSqlDatabase check = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        check.setDatabaseName(otherDatabase);
        QVERIFY(check.open());
        QSqlQuery open(check);
        // The other installation's open bill is still open: the update reached nothing.
        QVERIFY(open.exec(QStringLiteral("select count(*) from Tischabrechnung where Abgerechnet = False")));
        QVERIFY(open.next());
        QVERIFY(open.value(0).toInt() > 0);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
}

void TestTableStore::writeWaitsForAnotherWriter_data()
{
    // holdMs is how long the other program holds its write lock, -1 for until this side's attempt
    // is over; written says whether this side's insert must succeed.
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<bool>("written");
    QTest::newRow("other writer done within the wait") << 1000 << true;
    QTest::newRow("other writer holds on") << -1 << false;
}

void TestTableStore::writeWaitsForAnotherWriter()
{
    QFETCH(int, holdMs);
    QFETCH(bool, written);
    const QByteArray file = QFile::encodeName(installation->databaseFile());
    std::promise<bool> holding;
    std::atomic<bool> attemptDone{false};
    // A second program holds the write lock: for a second, or until the attempt here is over.
    std::thread other([&] {
        // A raw SQLite connection in another thread, apart from the store's connection.
        sqlite3* db = nullptr;
        // begin immediate takes the write lock at once, and the insert gives the open transaction
        // a pending write.
        const bool ok = sqlite3_open(file.constData(), &db) == SQLITE_OK &&
                        sqlite3_exec(db, "begin immediate; insert into Namen (Name) values ('other')",
                                     nullptr, nullptr, nullptr) == SQLITE_OK;
        // Tells the test whether the lock is held before it starts its own attempt.
        holding.set_value(ok);
        if (ok) {
            if (holdMs >= 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            else
                while (!attemptDone)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // commit releases the lock.
            sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        }
        sqlite3_close(db);
    });
    // Blocks until the other thread holds the lock or has failed to take it.
    const bool held = holding.get_future().get();
    QElapsedTimer clock;
    clock.start();
    QString failure;
    try {
        // Reads first, as numbering by the highest key does, then writes.
        Store::Transaction transaction;
        Query count(QStringLiteral("select count(*) from Namen"));
        count.open();
        Query insert(QStringLiteral("insert into Namen (Name) values (:pname)"));
        insert.setParam(QStringLiteral("pname"), QStringLiteral("desk"));
        // The insert needs the write lock that the other program holds.
        insert.exec();
        transaction.commit();
    } catch (const StoreError& e) {
        failure = e.message();
    }
    const qint64 waited = clock.elapsed();
    // Lets the -1 row's thread stop holding, then waits for the thread to end.
    attemptDone = true;
    other.join();
    // Checked after join, so the thread always ends before the test can return.
    QVERIFY(held);
    const int desk =
        TestInstallation::scalar(QStringLiteral("select count(*) from Namen where Name = 'desk'")).toInt();
    if (written) {
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The other writer finished within the wait, so the desk's row was written once.
        QCOMPARE(desk, 1);
    } else {
        // Holding on: the store gives up with SQLite's "database is locked" after waiting at least
        // 1900 ms, and writes nothing.
        QVERIFY2(failure.contains(QLatin1String("database is locked")), qPrintable(failure));
        QVERIFY2(waited >= 1900, qPrintable(QString::number(waited)));
        QCOMPARE(desk, 0);
    }
}

namespace {

// The cases' tables on the server, as the installer words them there: plain names folded to lower
// case by the server, the checks named as on SQLite, the row identity last.
QStringList serverTables()
{
    // Every definition ends with the row identity column that the dialect names.
    const QString identity = QString::fromLatin1(dialect(Engine::PostgreSQL).rowIdentityColumn);
    // Namen carries the same named checks as on SQLite, so a refused check reads alike on both
    // engines, for example "Name must have a value".
    return {
        QStringLiteral("create table Namen (Name VARCHAR(30) not null constraint \"Name holds at most 30 "
                       "characters\" check (length(Name) <= 30) constraint \"Name must have a value\" "
                       "check (Name <> '') primary key, Telefonnummer VARCHAR(20) constraint "
                       "\"Telefonnummer holds at most 20 characters\" check (length(Telefonnummer) <= 20), "
                       "%1)")
            .arg(identity),
        QStringLiteral("create table Mitglieder (Mitgliedsnummer INTEGER not null primary key, Nachname "
                       "VARCHAR(30), %1)")
            .arg(identity)};
}

// The store on the engine of a test row: the installation that init() made, or a fresh database
// on the test server holding the cases' tables, named by the registry's Datenbank. Namen holds
// the same six names on both.
class EngineStore {
public:
    explicit EngineStore(Engine engine)
    {
        // Only the server needs a database of its own; SQLite keeps the installation init() made.
        if (engine == Engine::PostgreSQL) {
            server_ = std::make_unique<TestDatabase>();
            if (!server_->isValid()) {
                // The failure is kept for the caller's QVERIFY2, and the rest is skipped.
                failure_ = server_->failure();
                return;
            }
            // Closed so the next use reads the Datenbank value written just after.
            Store::close();
            if (!Registry::setValue(QStringLiteral("Datenbank"),
                                    QStringLiteral("postgresql:") + connectionString()))
                failure_ = QStringLiteral("registry not written");
            // Each definition in turn; a failure keeps its error text, a later one replacing an
            // earlier.
            for (const QString& sql : serverTables()) {
                QSqlQuery definition(Store::database()); // the server prepares no definitions
                if (!definition.exec(sql))
                    failure_ = definition.lastError().text();
            }
        }
        // Namen holds the same six names on both engines.
        TestInstallation::exec(QStringLiteral("delete from Namen"));
        TestInstallation::exec(QStringLiteral("insert into Namen (Name, Telefonnummer) values ('Abel', '1'), "
                                              "('Baker', '2'), ('Cole', '3'), ('Dane', '4'), ('Eve', '5'), "
                                              "('Fox', '6')"));
    }
    ~EngineStore()
    {
        // The database goes with the server's connection to it.
        Store::close();
    }
    // Not copyable: the destructor closes the store.
    EngineStore(const EngineStore&) = delete;
    EngineStore& operator=(const EngineStore&) = delete;

    const QString& failure() const { return failure_; }
    // Empty on SQLite, which has no server.
    QString connectionString() const { return server_ ? server_->connectionString() : QString(); }

private:
    std::unique_ptr<TestDatabase> server_;
    QString failure_;
};

void addEngineRows(const char* name)
{
    // Two rows for each name, SQLite first.
    QTest::newRow(qPrintable(QStringLiteral("%1, SQLite").arg(QLatin1String(name)))) << Engine::SQLite;
    QTest::newRow(qPrintable(QStringLiteral("%1, PostgreSQL").arg(QLatin1String(name))))
        << Engine::PostgreSQL;
}

} // namespace

// Skips server rows without a test server before anything is made. Otherwise it declares store in
// the test's own scope, so it lives until the test ends, and fails on a setup failure.
#define OPEN_ENGINE_STORE(store, engine)                                                                     \
    if ((engine) == Engine::PostgreSQL && !TestDatabase::serverAvailable())                                  \
        QSKIP("no test server (COURTORIA_TEST_SERVER)");                                                     \
    EngineStore store(engine);                                                                               \
    QVERIFY2(store.failure().isEmpty(), qPrintable(store.failure()))

void TestTableStore::databaseValueChoosesTheStore_data()
{
    // value is written to Datenbank, except that null means the value is absent. connectOptions is
    // what Store::location must report. refusal is part of the message when the value is refused.
    QTest::addColumn<QString>("value");
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("connectOptions");
    QTest::addColumn<QString>("refusal"); // a part of the message when the value is refused
    QTest::newRow("absent") << QString() << Engine::SQLite << QString() << QString();
    QTest::newRow("blank") << "  " << Engine::SQLite << QString() << QString();
    QTest::newRow("service") << "postgresql:service=courtoria" << Engine::PostgreSQL
                             << "service=courtoria connect_timeout=5" << QString();
    QTest::newRow("socket folder and database")
        << "postgresql:host=/run/postgresql dbname=hall" << Engine::PostgreSQL
        << "host=/run/postgresql dbname=hall connect_timeout=5" << QString();
    // A connect_timeout that is given is kept; 5 is added only when none is given.
    QTest::newRow("own timeout kept")
        << "postgresql:host=db sslmode=require connect_timeout=12" << Engine::PostgreSQL
        << "host=db sslmode=require connect_timeout=12" << QString();
    // "postgresql:" alone leaves everything to libpq's defaults, and only the timeout is added.
    QTest::newRow("libpq defaults") << "postgresql:" << Engine::PostgreSQL << "connect_timeout=5"
                                    << QString();
    // Another engine's value is refused, and the message quotes it.
    QTest::newRow("another engine") << "mysql:host=db" << Engine::SQLite << QString() << "\"mysql:host=db\"";
    QTest::newRow("a file name") << "/srv/Tennistables.sqlite" << Engine::SQLite << QString()
                                 << "\"/srv/Tennistables.sqlite\"";
    // A password in the value is refused. The message points to PGPASSFILE and must not repeat the
    // password.
    QTest::newRow("a password") << "postgresql:host=db password=s3cret" << Engine::PostgreSQL << QString()
                                << "PGPASSFILE";
}

void TestTableStore::databaseValueChoosesTheStore()
{
    QFETCH(QString, value);
    QFETCH(Engine, engine);
    QFETCH(QString, connectOptions);
    QFETCH(QString, refusal);
    // Closed so the value written next decides the store.
    Store::close();
    // A null value writes nothing, so the registry lacks Datenbank.
    if (!value.isNull())
        QVERIFY(Registry::setValue(QStringLiteral("Datenbank"), value));
    if (refusal.isEmpty()) {
        const Store::Location where = Store::location();
        QCOMPARE(where.engine, engine);
        QCOMPARE(where.connectOptions, connectOptions);
        QCOMPARE(Store::engine(), engine);
        QCOMPARE(Store::dialect().engine, engine);
        return;
    }
    // Three ways into the store; each must be refused.
    for (const auto& use : std::initializer_list<std::function<void()>>{
             [] { Store::location(); }, [] { Store::database(); }, [] { Query("select 1").open(); }}) {
        try {
            use();
            QFAIL("a value naming no store was taken");
        } catch (const StoreError& e) {
            QVERIFY2(e.message().contains(refusal), qPrintable(e.message()));
            // The message names the registry file and the value, but not the password.
            QVERIFY2(e.message().contains(Registry::filePath()), qPrintable(e.message()));
            QVERIFY2(!e.message().contains(QLatin1String("s3cret")), qPrintable(e.message()));
        }
    }
    // Nothing was opened instead, least of all the installation's SQLite file.
    QVERIFY(!QSqlDatabase::database(QString::fromLatin1(Store::connectionName), false).isOpen());
}

void TestTableStore::transactionsOnEitherEngine_data()
{
    QTest::addColumn<Engine>("engine");
    addEngineRows("commit and rollback");
}

void TestTableStore::transactionsOnEitherEngine()
{
    QFETCH(Engine, engine);
    OPEN_ENGINE_STORE(store, engine);
    QCOMPARE(Store::engine(), engine);
    // The connection uses the driver that the dialect names for that engine.
    QCOMPARE(Store::database().driverName(), QString::fromLatin1(dialect(engine).driver));
    {
        Store::Transaction t;
        // Uncommitted: leaving the block restores the six names.
        QCOMPARE(Query("delete from Namen").exec(), 6);
    }
    QCOMPARE(TestInstallation::scalar("select count(*) from Namen").toInt(), 6);
    try {
        Store::Transaction t;
        Query("delete from Namen where Name = 'Abel'").exec();
        // The name already exists: the insert breaks the key and throws, and the rollback brings
        // back the name deleted just before.
        Query("insert into Namen (Name) values ('Baker')").exec(); // a broken key ends it midway
        t.commit();
        QFAIL("the broken key was stored");
    } catch (const StoreError&) {
    }
    QCOMPARE(TestInstallation::scalar("select count(*) from Namen where Name = 'Abel'").toInt(), 1);
    // A transaction inside another is refused, and the outer one stays all or nothing.
    {
        Store::Transaction outer;
        Query("delete from Namen where Name = 'Abel'").exec();
        try {
            // The second transaction is refused at once with this message.
            Store::Transaction inner;
            inner.commit();
            QFAIL("a transaction began inside another");
        } catch (const StoreError& e) {
            QCOMPARE(e.message(), QString("cannot start a transaction within a transaction"));
        }
    }
    // The outer transaction was never committed, so its delete is undone.
    QCOMPARE(TestInstallation::scalar("select count(*) from Namen where Name = 'Abel'").toInt(), 1);
    {
        Store::Transaction t;
        Query insert("insert into Namen (Name) values (:pname)");
        insert.setParam("pname", "Gale");
        QCOMPARE(insert.exec(), 1);
        t.commit();
    }
    QCOMPARE(TestInstallation::scalar("select count(*) from Namen").toInt(), 7);
    // The connection takes statements again after the refused one: nothing is left open.
    QCOMPARE(Query("update Namen set Telefonnummer = '0' where Name = 'Gale'").exec(), 1);
}

void TestTableStore::storeErrorsReadTheSameOnEitherEngine_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message"); // how the message begins
    // A key violation reads the same whether an insert or an update breaks the key.
    const QString key = "Key violation: Namen already holds a row with this Name. The Name must be unique.";
    for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        const char* suffix = engine == Engine::SQLite ? ", SQLite" : ", PostgreSQL";
        QTest::newRow(qPrintable(QStringLiteral("key violation") + suffix))
            << engine << "insert into Namen (Name, Telefonnummer) values ('Cole', '9')" << key;
        QTest::newRow(qPrintable(QStringLiteral("key violation by an update") + suffix))
            << engine << "update Namen set Name = 'Abel' where Name = 'Baker'" << key;
        // The check's name, the same on both engines.
        QTest::newRow(qPrintable(QStringLiteral("refused check") + suffix))
            << engine << "insert into Namen (Name) values ('')"
            << "CHECK constraint failed: Name must have a value";
        // NOT NULL in SQLite's own wording, which the server's refusal must read as too.
        QTest::newRow(qPrintable(QStringLiteral("required field") + suffix))
            << engine << "insert into Mitglieder (Mitgliedsnummer, Nachname) values (null, 'Roe')"
            << "NOT NULL constraint failed: Mitglieder.Mitgliedsnummer";
    }
}

void TestTableStore::storeErrorsReadTheSameOnEitherEngine()
{
    QFETCH(Engine, engine);
    QFETCH(QString, sql);
    QFETCH(QString, message);
    OPEN_ENGINE_STORE(store, engine);
    // The message through a bare statement, then through a transaction.
    QString through[2];
    try {
        Query(sql).exec();
        QFAIL("the statement was not refused");
    } catch (const StoreError& e) {
        through[0] = e.message();
    }
    // Inside a transaction, as every write runs, the words are the same.
    try {
        Store::Transaction t;
        Query(sql).exec();
        t.commit();
        QFAIL("the statement was not refused");
    } catch (const StoreError& e) {
        through[1] = e.message();
    }
    for (const QString& text : through) {
        QVERIFY2(text.startsWith(message), qPrintable(text));
        // No server prefix and no driver name leak into the text.
        QVERIFY2(!text.contains(QLatin1String("ERROR:")) && !text.contains(QLatin1String("QPSQL")),
                 qPrintable(text));
    }
    // Both refusals left the first name in place.
    QCOMPARE(TestInstallation::scalar("select count(*) from Namen where Name = 'Abel'").toInt(), 1);
}

void TestTableStore::numbersOfOneKindAreDrawnOneDeskAfterTheOther_data()
{
    QTest::addColumn<Engine>("engine");
    addEngineRows("reservation numbers");
}

void TestTableStore::numbersOfOneKindAreDrawnOneDeskAfterTheOther()
{
    QFETCH(Engine, engine);
    OPEN_ENGINE_STORE(store, engine);
    // Outside a transaction the lock would end with the statement: a fault of the caller.
    QVERIFY_THROWS_EXCEPTION(StoreError, Store::lockNumbers("reservation"));
    // The key is the same on every desk and in every build, and one per kind.
    QCOMPARE(Store::numberLockKey("reservation"), Store::numberLockKey("Reservation"));
    // A fixed value, so every desk on every build computes the same key.
    QCOMPARE(Store::numberLockKey("reservation"), Q_INT64_C(-648979303545121921));
    QSet<qint64> keys;
    // Five kinds, five different keys.
    for (const char* kind : {"reservation", "account", "receipt", "court type", "member"})
        keys << Store::numberLockKey(kind);
    QCOMPARE(keys.size(), 5);

    Store::Transaction transaction;
    Store::lockNumbers("reservation");
    Store::lockNumbers("reservation"); // twice in one transaction: no wait for itself
    if (engine == Engine::SQLite) {
        // Its write lock, taken at the beginning, serialises every writer (see the writer test above).
        transaction.commit();
        return;
    }
    // The racing desks take the lock and do nothing more.
    const auto nothing = [](QSqlDatabase&) { return true; };
    // Two more desks: one asks for the same kind of number, one for another kind.
    RacingDesk sameKind(store.connectionString(), QStringLiteral("reservation"), nothing,
                        RacingDesk::Ends::AtOnce);
    RacingDesk otherKind(store.connectionString(), QStringLiteral("account"), nothing,
                         RacingDesk::Ends::AtOnce);
    // The other kind is not held up by this transaction's lock.
    QTRY_VERIFY(otherKind.done);
    QVERIFY(otherKind.worked);
    // Exactly one advisory lock waits on the server: the same-kind desk's.
    QTRY_COMPARE(TestInstallation::scalar("select count(*) from pg_locks where locktype = 'advisory' and "
                                          "not granted")
                     .toInt(),
                 1);
    // The same-kind desk has not got through while this transaction holds the lock.
    QVERIFY(!sameKind.worked);
    // Committing releases the lock and lets the same-kind desk through.
    transaction.commit();
    QTRY_VERIFY(sameKind.done);
    QVERIFY(sameKind.worked);
}

void TestTableStore::serviceFileNamesTheServer()
{
    OPEN_ENGINE_STORE(store, Engine::PostgreSQL);
    // The hall's settings stand in libpq's service file; the registry names only the service.
    QTemporaryDir folder;
    QFile services(folder.filePath("pg_service.conf"));
    QVERIFY(services.open(QIODevice::WriteOnly));
    services.write("[courtoria]\n");
    // Each space-separated setting of the server's connection string goes on a line of its own
    // under [courtoria].
    for (const QString& setting : store.connectionString().split(' ', Qt::SkipEmptyParts))
        services.write(setting.toUtf8() + "\n");
    services.close();
    // PGSERVICEFILE is saved so it can be put back as it was found.
    const bool wasSet = qEnvironmentVariableIsSet("PGSERVICEFILE");
    const QByteArray before = qgetenv("PGSERVICEFILE");
    // libpq reads service definitions from the file that PGSERVICEFILE names.
    qputenv("PGSERVICEFILE", QFile::encodeName(services.fileName()));
    Store::close();
    // The registry names only the service.
    QVERIFY(Registry::setValue(QStringLiteral("Datenbank"), QStringLiteral("postgresql:service=courtoria")));
    QString failure;
    int names = 0;
    try {
        Query count("select count(*) as n from Namen");
        count.open();
        names = count.field("n").asInteger();
    } catch (const StoreError& e) {
        failure = e.message();
    }
    Store::close();
    // An unknown service is libpq's refusal, said as the server's words.
    QVERIFY(Registry::setValue(QStringLiteral("Datenbank"), QStringLiteral("postgresql:service=elsewhere")));
    QString unknown;
    try {
        Store::database();
    } catch (const StoreError& e) {
        unknown = e.message();
        // A refused connection counts as a Connection failure.
        QCOMPARE(e.failure(), StoreError::Failure::Connection);
    }
    // The environment is restored before any check, so a failing check leaves it unchanged.
    if (wasSet)
        qputenv("PGSERVICEFILE", before);
    else
        qunsetenv("PGSERVICEFILE");
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(names, 6);
    QVERIFY2(unknown.contains(QLatin1String("elsewhere")), qPrintable(unknown));
}

void TestTableStore::rowReaderReadsTheSameOnEitherEngine_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("integer");
    QTest::addColumn<qlonglong>("largeInt");
    QTest::addColumn<double>("number");
    // One case: the column that holds the value and what each accessor must read. For example,
    // 9007199254740993 = 2^53 + 1 reads as 9007199254740992.0 as a double and as 1 as an int, its
    // lower 32 bits; -5000000000 reads as -705032704.
    const struct {
        const char* name;
        const char* column;
        QVariant stored;
        int integer;
        qlonglong largeInt;
        double number;
    } cases[] = {
        {"whole number", "Ganz", 42, 42, 42, 42.0},
        {"negative number", "Ganz", -17, -17, -17, -17.0},
        {"fraction", "Bruch", 45123.5, 45123, 45123, 45123.5},
        {"negative fraction cut towards zero", "Bruch", -2.75, -2, -2, -2.75},
        {"small fraction in exponent form", "Bruch", 1e-05, 0, 0, 1e-05},
        {"fraction of all digits", "Bruch", 46000.123456789012, 46000, 46000, 46000.123456789012},
        {"fraction without a short form", "Bruch", 0.1 + 0.2, 0, 0, 0.1 + 0.2},
        {"empty whole number", "Ganz", QVariant(), 0, 0, 0.0},
        {"empty fraction", "Bruch", QVariant(), 0, 0, 0.0},
        {"true", "Logisch", true, 1, 1, 1.0},
        {"false", "Logisch", false, 0, 0, 0.0},
        {"empty logical", "Logisch", QVariant(), 0, 0, 0.0},
        // Past a double's exact range, and past 32 bits, where a whole number keeps the lower ones.
        {"large number", "Gross", qlonglong(9007199254740993), 1, 9007199254740993, 9007199254740992.0},
        {"large negative number", "Gross", qlonglong(-5000000000), -705032704, -5000000000, -5000000000.0},
        {"decimal", "Dezimal", 12.5, 12, 12, 12.5},
    };
    // Every case on both engines.
    for (const Engine engine : {Engine::SQLite, Engine::PostgreSQL})
        for (const auto& c : cases)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(
                QLatin1String(c.name),
                engine == Engine::SQLite ? QLatin1String("SQLite") : QLatin1String("PostgreSQL"))))
                << engine << QString::fromLatin1(c.column) << c.stored << c.integer << c.largeInt << c.number;
}

void TestTableStore::rowReaderReadsTheSameOnEitherEngine()
{
    QFETCH(Engine, engine);
    QFETCH(QString, column);
    QFETCH(QVariant, stored);
    QFETCH(int, integer);
    QFETCH(qlonglong, largeInt);
    QFETCH(double, number);
    OPEN_ENGINE_STORE(store, engine);
    // Column types spelled in the engine's own words, from its dialect.
    const SqlDialect& words = dialect(engine);
    QSqlQuery definition(Store::database());
    // Nummer orders the rows; the value column holds the case's value in both rows.
    QVERIFY2(definition.exec(QStringLiteral("create table Probe (Nummer %1, Ganz %1, Gross BIGINT, Bruch %2, "
                                            "Logisch %3, Dezimal %4)")
                                 .arg(QLatin1String(words.integer), QLatin1String(words.floatingPoint),
                                      QLatin1String(words.logical), QLatin1String(words.number))),
             qPrintable(definition.lastError().text()));
    // The same value twice, in rows 1 and 2.
    TestInstallation::exec(QStringLiteral("insert into Probe (Nummer, %1) values (1, ?), (2, ?)").arg(column),
                           {stored, stored});

    RowReader reader(
        QStringLiteral("select Nummer, %1 from Probe where Nummer >= :pvon order by Nummer").arg(column));
    // Read twice, the second time on the statement prepared by the first.
    for (int von : {1, 2}) {
        // von 1 reads both rows, von 2 only the second.
        reader.setParam(QStringLiteral("pvon"), von);
        reader.open();
        for (int nummer = von; nummer <= 2; ++nummer) {
            QVERIFY(!reader.eof());
            // Column 0 is Nummer, column 1 the value.
            QCOMPARE(reader.integer(0), nummer);
            QCOMPARE(reader.integer(1), integer);
            QCOMPARE(reader.largeInt(1), largeInt);
            // Exact: QCOMPARE would pass a double that is merely close.
            QVERIFY2(reader.number(1) == number, qPrintable(QString::number(reader.number(1), 'g', 17)));
            reader.next();
        }
        QVERIFY(reader.eof());
        // close before the next open, which reuses the prepared statement.
        reader.close();
    }
}

void TestTableStore::serverTextsReadAsSQLiteReadsThem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qlonglong>("largeInt");
    QTest::addColumn<double>("number");
    QTest::newRow("whole") << "1234" << 1234LL << 1234.0;
    QTest::newRow("negative") << "-56" << -56LL << -56.0;
    QTest::newRow("fraction") << "45123.5" << 45123LL << 45123.5;
    QTest::newRow("exponent") << "1e-05" << 0LL << 1e-05;
    QTest::newRow("large exponent") << "2.5e+10" << 25000000000LL << 2.5e10;
    QTest::newRow("fraction without a whole part") << ".75" << 0LL << 0.75;
    // t and f are the server's logical texts.
    QTest::newRow("logical true") << "t" << 1LL << 1.0;
    QTest::newRow("logical false") << "f" << 0LL << 0.0;
    QTest::newRow("empty") << "" << 0LL << 0.0;
    QTest::newRow("not a number") << "Abel" << 0LL << 0.0;
    // Only the leading number counts.
    QTest::newRow("leading number of a text") << "12 courts" << 12LL << 12.0;
    QTest::newRow("blanks and a sign before") << "  +7" << 7LL << 7.0;
    QTest::newRow("largest whole number")
        << "9223372036854775807" << 9223372036854775807LL << 9223372036854775807.0;
    // 1e300 is beyond a 64-bit whole number: parseLargeInt clamps it to the largest, while
    // parseNumber keeps it.
    QTest::newRow("past the whole numbers") << "1e300" << std::numeric_limits<qlonglong>::max() << 1e300;
    QTest::newRow("below the whole numbers") << "-1e300" << std::numeric_limits<qlonglong>::min() << -1e300;
}

void TestTableStore::serverTextsReadAsSQLiteReadsThem()
{
    QFETCH(QString, text);
    QFETCH(qlonglong, largeInt);
    QFETCH(double, number);
    const QByteArray bytes = text.toLatin1();
    // The parsers take raw bytes through a string_view.
    const std::string_view view(bytes.constData(), size_t(bytes.size()));
    QCOMPARE(RowReader::parseLargeInt(view), largeInt);
    QVERIFY2(RowReader::parseNumber(view) == number,
             qPrintable(QString::number(RowReader::parseNumber(view), 'g', 17)));
}

void TestTableStore::queryReadOnWhileOtherStatementsRun_data()
{
    QTest::addColumn<Engine>("engine");
    addEngineRows("names");
}

void TestTableStore::queryReadOnWhileOtherStatementsRun()
{
    QFETCH(Engine, engine);
    OPEN_ENGINE_STORE(store, engine);
    // A walk over rows that writes and reads beside itself, as the windows' loops do.
    Query names("select Name from Namen order by Name");
    names.open();
    QStringList seen;
    for (; !names.eof(); names.next()) {
        seen << names.field("Name").asString();
        // pname appears twice, so each name's Telefonnummer is set to the name itself.
        Query mark("update Namen set Telefonnummer = :pname where Name = :pname");
        mark.setParam("pname", seen.last());
        // Exactly one row changes per name.
        QCOMPARE(mark.exec(), 1);
        Query count("select count(*) as n from Namen");
        count.open();
        // A second read on the same connection while the outer walk is open.
        QCOMPARE(count.field("n").asInteger(), 6);
    }
    // The outer walk saw all six names in order despite the statements run between its steps.
    QCOMPARE(seen, (QStringList{"Abel", "Baker", "Cole", "Dane", "Eve", "Fox"}));
    // Every name was marked.
    QCOMPARE(TestInstallation::scalar("select count(*) from Namen where Telefonnummer = Name").toInt(), 6);
}

void TestTableStore::lostServerFailsTheActionAndTheNextReconnects_data()
{
    QTest::addColumn<bool>("inTransaction");
    QTest::newRow("a statement") << false;
    QTest::newRow("a transaction") << true;
}

void TestTableStore::lostServerFailsTheActionAndTheNextReconnects()
{
    QFETCH(bool, inTransaction);
    OPEN_ENGINE_STORE(store, Engine::PostgreSQL);
    // Prepared on the first connection and used again on the next.
    Query count("select count(*) as n from Namen");
    count.open();
    QCOMPARE(count.field("n").asInteger(), 6);
    count.close();
    // The server process behind the store's connection.
    const int backend = TestInstallation::scalar("select pg_backend_pid()").toInt();
    const QString killer = QStringLiteral("killer");
    {
        // A second connection, "killer", to end the first from outside.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), killer);
        db.setConnectOptions(store.connectionString());
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
    }
    // Runs a statement on the killer connection and returns its first value, or an invalid
    // QVariant.
    auto onOtherConnection = [&](const QString& sql) {
        QSqlQuery query(QSqlDatabase::database(killer));
        return query.exec(sql) && query.next() ? query.value(0) : QVariant();
    };
    std::unique_ptr<Store::Transaction> transaction;
    if (inTransaction) {
        transaction = std::make_unique<Store::Transaction>();
        // In the transaction row the delete is pending when the connection dies.
        Query("delete from Namen").exec();
    }
    // pg_terminate_backend ends the store's server process.
    QVERIFY(onOtherConnection(QStringLiteral("select pg_terminate_backend(%1)").arg(backend)).toBool());
    // Waits until the server no longer lists that process.
    QTRY_COMPARE(
        onOtherConnection(QStringLiteral("select count(*) from pg_stat_activity where pid = %1").arg(backend))
            .toInt(),
        0);
    QString failure;
    try {
        // The commit in one row, a query on the dead connection in the other; both must fail with
        // a Connection failure.
        if (transaction)
            transaction->commit();
        else
            count.open();
    } catch (const StoreError& e) {
        failure = e.message();
        QCOMPARE(e.failure(), StoreError::Failure::Connection);
    }
    // The dead transaction is dropped before the checks.
    transaction.reset();
    QSqlDatabase::removeDatabase(killer);
    QVERIFY2(failure.startsWith(QLatin1String("The connection to the database server was lost: ")),
             qPrintable(failure));
    QVERIFY2(failure.contains(QLatin1String("terminat")) || failure.contains(QLatin1String("closed")),
             qPrintable(failure));
    // The next action connects again, and nothing of the lost transaction stayed.
    QSignalSpy heard(&ChangeListener::instance(), &ChangeListener::heard);
    // The prepared count works again on a new connection, and six names show the delete did not
    // survive.
    count.open();
    QCOMPARE(count.field("n").asInteger(), 6);
    // A new server process.
    QVERIFY(TestInstallation::scalar("select pg_backend_pid()").toInt() != backend);
    QCOMPARE(Query("update Namen set Telefonnummer = '0' where Name = 'Abel'").exec(), 1);
    // What other desks changed while the server was out of reach went unheard: the windows are
    // told that anything may have changed, once the action that reconnected is over.
    QCOMPARE(heard.count(), 0);
    // One signal per channel, each with an empty payload.
    QTRY_COMPARE(heard.count(), Changes::channels().size());
    for (const QList<QVariant>& change : std::as_const(heard))
        QVERIFY(change.at(1).toString().isEmpty());
}

namespace {

// Another desk's connection that listens on every channel, in the test's own thread.
class ListeningDesk {
public:
    explicit ListeningDesk(const QString& conninfo)
    {
        // A separate QPSQL connection under a fixed name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setConnectOptions(conninfo);
        opened = db.open();
        // opened stays true only if the connection opened and every subscription succeeded.
        for (const QString& channel : Changes::channels())
            opened = opened && db.driver()->subscribeToNotification(channel);
        // Records the driver's notification signal: channel, source and payload.
        spy = std::make_unique<QSignalSpy>(
            db.driver(), qOverload<const QString&, QSqlDriver::NotificationSource, const QVariant&>(
                             &QSqlDriver::notification));
    }
    ~ListeningDesk()
    {
        // The spy goes before its driver; then the connection is closed and removed.
        spy.reset();
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    // Channel and payload of each notification heard so far.
    QStringList heard() const
    {
        QStringList all;
        for (const QList<QVariant>& n : std::as_const(*spy))
            all << n.at(0).toString() + QLatin1Char(' ') + n.at(2).toString();
        return all;
    }
    // A notification this desk sends itself, as the last of a series: once it is heard, every
    // earlier one has been delivered too.
    void sendLast(const QString& channel, const QString& payload)
    {
        QSqlQuery tell(QSqlDatabase::database(name, false));
        // pg_notify sends a notification with the payload on the channel.
        tell.prepare(QStringLiteral("select pg_notify(?, ?)"));
        tell.addBindValue(channel);
        tell.addBindValue(payload);
        tell.exec();
    }

    static inline const QString name = QStringLiteral("listeningdesk");
    bool opened = false;
    std::unique_ptr<QSignalSpy> spy;
};

} // namespace

void TestTableStore::changesReachTheOtherDesksOnceCommitted()
{
    // Only the server sends notifications; without it the test is skipped.
    INSTALL_ON(Engine::PostgreSQL);
    ListeningDesk other(installation->connectionString());
    QVERIFY(other.opened);
    const int day = 46000;
    // Books one quarter of hour 10 on court 1 through a live set, numbered 900 + quarter.
    auto book = [](int datum, int quarter) {
        RecordSet rows;
        rows.openQuery("select * from Reservierung where 1=3");
        rows.append();
        rows.setField("Reservierungsnummer", 900 + quarter);
        rows.setField("Datum", datum);
        rows.setField("Platz", 1);
        rows.setField("Stunde", 10);
        rows.setField("Viertelstunde", quarter);
        rows.setField("Bezahlt", false);
        rows.post();
    };
    {
        // Rolled back: nothing of it may reach another desk.
        Store::Transaction undone;
        book(day - 1, 1);
        // Also rolled back, so no "tische" comes of it.
        Query("update Tische set Aktiv = false").exec();
    }
    {
        Store::Transaction transaction;
        // Four quarters of one day tell it once; a statement that changes rows tells its channel.
        for (int quarter = 1; quarter <= 4; ++quarter)
            book(day, quarter);
        QVERIFY(Query("insert into Tische (Tischnummer, TypNr) values (11, 1)").exec() == 1);
        QCOMPARE(Query("update Mitglieder set Rabatt = 0 where Mitgliedsnummer < 0").exec(),
                 0); // no row changed, nothing told
        // Gives any early notification the chance to arrive.
        QCoreApplication::processEvents();
        QVERIFY(other.heard().isEmpty()); // not before the commit
        // The commit sends the notifications collected during the transaction.
        transaction.commit();
    }
    // A record set's post outside any transaction goes out with its own.
    RecordSet parameters;
    parameters.openQuery("select * from Kennzahlen");
    parameters.append();
    parameters.setField("Firmenname", "Hall");
    parameters.post();
    // A write the store refuses tells nothing.
    QVERIFY_THROWS_EXCEPTION(StoreError,
                             Query("insert into Tische (Tischnummer, TypNr) values (11, 1)").exec());
    other.sendLast("licht", "end");
    // Once the last is heard, every earlier one has arrived.
    QTRY_VERIFY_WITH_TIMEOUT(other.heard().contains("licht end"), 5000);
    // Exactly these: the day's booking once with the day as payload, tische and kennzahlen with no
    // payload, then the marker.
    QCOMPARE(other.heard(), QStringList({QStringLiteral("reservierung %1").arg(day), "tische ", "kennzahlen ",
                                         "licht end"}));
}

void TestTableStore::otherDesksChangesAreHeardAndOwnAreNot()
{
    INSTALL_ON(Engine::PostgreSQL);
    // ChangeListener's heard signal carries the channel and payload of changes made by other
    // desks.
    QSignalSpy heard(&ChangeListener::instance(), &ChangeListener::heard);
    // This desk's own change and its own notification.
    Query("update Tische set Aktiv = true").exec();
    Store::notify(Changes::tische, "own");
    ListeningDesk other(installation->connectionString());
    QVERIFY(other.opened);
    // Another desk's notification.
    other.sendLast("reservierung", "46000");
    // Only one is heard: this desk's own two were not passed on.
    QTRY_COMPARE_WITH_TIMEOUT(heard.count(), 1, 5000);
    QCOMPARE(heard.at(0).at(0).toString(), QStringLiteral("reservierung"));
    QCOMPARE(heard.at(0).at(1).toString(), QStringLiteral("46000"));
    // Heard again after the connection was lost and opened anew.
    Store::close();
    // Store::database connects again and starts listening again.
    Store::database();
    other.sendLast("abrechnung", "");
    // The other desk's next notification arrives over the new connection.
    QTRY_COMPARE_WITH_TIMEOUT(heard.count(), 2, 5000);
    QCOMPARE(heard.at(1).at(0).toString(), QStringLiteral("abrechnung"));
}

QTEST_GUILESS_MAIN(TestTableStore)
#include "tst_tablestore.moc"
