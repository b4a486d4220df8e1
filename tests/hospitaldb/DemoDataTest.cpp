/*
 * Checks the demo data that hospitaldb::fillDemo writes, on both engines through the DbTest
 * fixture: settings rows, counters, item stock and stock cards, patients and open requests, and
 * the take-home prescription procedures. DemoMomentTest pins the database clock before filling,
 * scans date-time columns for values past that moment, then posts an issue through the ledger and
 * checks that it comes last on the card. The determinism tests fill fresh SQLite databases at
 * pinned moments and compare their rows or their order. The command-line tests run the database
 * tool as a child process and check its exit codes, its output and the rows it leaves.
 */
#include "SourceTree.h"
#include "TestDatabase.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/StockLedger.h"

#include <QProcess>

namespace qx::test {
namespace {

// Fixture whose database carries the demo data; count runs a query and reads the first column of
// its current row as an int, which suits COUNT(*) queries.
class DemoDataTest : public DbTest {
protected:
    // Overridden to true so every test in this fixture starts from a database holding the demo.
    bool withDemo() const override { return true; }
    // QVariant::toInt gives 0 for a null or non-numeric value, so an empty result reads as a count
    // of 0.
    int count(const QString& sql, const QVariantList& binds = {}) { return db().query(sql, binds).value(0).toInt(); }
};

// Checks the settings, switches and shift rows the demo writes.
TEST_P(DemoDataTest, SettingsSwitchesAndShiftsAreInPlace) {
    // Each of these tables must hold exactly one row; the table name is streamed into the failure
    // message so a miss names its table.
    for (const char* table : {"tbHospitalInfo", "billing.tbHospitalInfo", "patient_data.tbHospitalInfo",
                              "tbPharmaDiscountType", "tbShiftDesc"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table)), 1) << table;
    // The site name read here is the one the --screens command later switches between the demo
    // site and the other site.
    EXPECT_EQ(db().query("SELECT ClientName FROM patient_data.tbHospitalInfo").value(0).toString(), "DEMO");

    // Every pharmacy switch key, as exact text; every inventory switch the program reads.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbPharmaSwitch"), 109);
    // Each key is bound as a string, so only an exact text match on IDKey counts.
    for (const char* key : {"1", "7", "22", "101", "200", "207"})
        EXPECT_EQ(count("SELECT COUNT(*) FROM tbPharmaSwitch WHERE IDKey = ?", {QString::fromLatin1(key)}), 1) << key;
    // A missing switch would bring this count below six.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbInvSwitch WHERE IDKey IN ('89', '93', '103', '104', '106', '110')"), 6);

    // tbShiftDesc holds one row, checked above, so value() reads that row; SecondHr 14 matches the
    // 2:00 PM end of the first shift.
    Recordset shift = db().query("SELECT FirstShift, SecondShift, ThirdShift, FirstHr, SecondHr, ThirdHr FROM tbShiftDesc");
    EXPECT_EQ(shift.value("FirstShift").toString(), "6:00 AM - 2:00 PM");
    EXPECT_EQ(shift.value("SecondHr").toInt(), 14);
    EXPECT_EQ(shift.value("ThirdHr").toInt(), 22);
}

// Checks that the numbering counters are positive and lie past every assessment number already on
// file.
TEST_P(DemoDataTest, CountersAreAheadOfTheNumbersAlreadyUsed) {
    Recordset n = db().query("SELECT PreNumberAssessment, assessmentnum, CMAdviseNum, CMNumber FROM billing.tbAssessmentNum");
    // The counter table must hold exactly one row, or value() would read an arbitrary one.
    ASSERT_EQ(n.recordCount(), 1);
    // Indices 0 to 3 follow the column order of the SELECT.
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(n.value(i).toInt(), 0) << i;
    // The highest assessment number on file is below the next one the counter gives.
    Recordset refs = db().query("SELECT RefNum FROM billing.tbCashAssessment WHERE RefNum LIKE 'PH%'");
    // Each 'PH' reference loses its two-letter prefix, so 'PH123' gives 123, which must be below
    // assessmentnum; a non-numeric tail gives 0 and passes.
    for (int row = 0; row < refs.recordCount(); ++row)
        EXPECT_LT(refs.valueAt(row, "RefNum").toString().mid(2).toInt(), n.value("assessmentnum").toInt());
}

// Checks item coverage, lookups, low stock, a dangerous-drug class and that the stock cards agree
// with stock.
TEST_P(DemoDataTest, ItemsHaveStockAtBothPharmaciesAndACardThatEndsAtTheStock) {
    // At least 40 items are required, and the next query finds no item missing a stock row at
    // location '20' or at '186'.
    EXPECT_GE(count("SELECT COUNT(*) FROM tbInvMaster"), 40);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbInvMaster m WHERE NOT EXISTS "
                    "(SELECT 1 FROM tbInvent i WHERE i.ItemID = m.ItemID AND i.LocationID = '20') "
                    "OR NOT EXISTS (SELECT 1 FROM tbInvent i WHERE i.ItemID = m.ItemID AND i.LocationID = '186')"),
              0);
    // Items without a generic, unit or class would show holes in the pickers.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbInvMaster m LEFT JOIN tbForGeneric g ON g.GenericID = m.GenericID "
                    "LEFT JOIN tbInvUnitOfMeasure u ON u.UnitOfMeasureID = m.UnitOfMeasureID "
                    "LEFT JOIN tbInvClassification k ON k.ItemClassificationID = m.ItemClassificationID "
                    "WHERE g.GenericID IS NULL OR u.UnitOfMeasureID IS NULL OR k.ItemClassificationID IS NULL"),
              0);
    // At least one item at location '20' with ItemStatus 0 is at or below its minimum level, so a
    // low-stock list has rows.
    EXPECT_GT(count("SELECT COUNT(*) FROM tbInvent WHERE LocationID = '20' AND OnHand <= MinStockLevel AND ItemStatus = 0"), 0);
    // upper() on both sides makes the LIKE match in any letter case on both engines.
    EXPECT_GT(count("SELECT COUNT(*) FROM tbInvMaster b JOIN tbInvClassification c "
                    "ON c.ItemClassificationID = b.ItemClassificationID "
                    "WHERE upper(c.ItemClassificationName) LIKE upper('%Dangerous Drug%')"),
              0);

    // Each item's newest stock-card line at the main pharmacy carries today's stock as its balance.
    Recordset stock = db().query("SELECT ItemID, OnHand FROM tbInvent WHERE LocationID = '20' ORDER BY ItemID");
    // Walks every stock row at location '20', ordered by item so failures come out in a stable
    // order.
    for (int row = 0; row < stock.recordCount(); ++row) {
        const QString item = stock.valueAt(row, "ItemID").toString();
        // Ordering by TransDate and then id picks the newest line; id breaks ties between lines
        // stamped at the same moment.
        Recordset last = db().query("SELECT Balance FROM tbInvStockCard WHERE ItemID = ? AND LocationID = '20' "
                                    "ORDER BY TransDate DESC, id DESC LIMIT 1",
                                    {item});
        // ASSERT ends the test at the first item with no card line, since last.value(0) would have
        // nothing to read.
        ASSERT_FALSE(last.isEmpty()) << item.toStdString();
        // Both sides are formatted to two decimals, so 11.999999 and 12.0 both read '12.00' and
        // floating-point noise cannot fail the check.
        EXPECT_EQ(QString::number(last.value(0).toDouble(), 'f', 2), QString::number(stock.valueAt(row, "OnHand").toDouble(), 'f', 2))
            << item.toStdString();
    }
    // Every credit line points at an issue of the same item and patient.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbInvStockCard c WHERE c.SummaryCode = 'PC' AND NOT EXISTS "
                    "(SELECT 1 FROM tbInvStockCard i WHERE i.SummaryCode = 'PH' AND i.RefNum = c.RefNum "
                    "AND i.ItemID = c.ItemID AND i.IdNum = c.IdNum)"),
              0);
}

// Checks patient counts, the references patients make, and the pharmacy's open and unposted
// requests.
TEST_P(DemoDataTest, PatientsVisitsAndWaitingRequestsAreConsistent) {
    // At least ten patient rows must have a null DcrDate.
    EXPECT_GE(count("SELECT COUNT(*) FROM patient_data.tbPatient WHERE DcrDate IS NULL"), 10);
    EXPECT_GE(count("SELECT COUNT(*) FROM patient_data.tbOutPatient"), 5);
    // The left joins leave a null key wherever a HospNum, RoomID or DoctorID has no match, so a
    // count of zero means every reference resolves.
    EXPECT_EQ(count("SELECT COUNT(*) FROM patient_data.tbPatient p LEFT JOIN patient_data.tbMaster m ON m.HospNum = p.HospNum "
                    "LEFT JOIN build_file.tbCoRoom r ON r.RoomID = p.RoomID "
                    "LEFT JOIN build_file.tbCoDoctor d ON d.doctorid = p.DoctorID "
                    "WHERE m.HospNum IS NULL OR r.RoomID IS NULL OR d.doctorid IS NULL"),
              0);
    // The stored surname keeps its apostrophe, so the quote survived the insert intact.
    EXPECT_EQ(db().query("SELECT LastName FROM patient_data.tbMaster WHERE HospNum = '000107'").value(0).toString(),
              "D'ANGELO");

    // Open requests are those for department 'PH' whose RecordStatus is null, empty or blank;
    // COALESCE and TRIM fold all three cases to ''.
    const QString open = "SELECT COUNT(*) FROM station.tbNurseCommunicationFile WHERE DepartmentID = 'PH' "
                         "AND COALESCE(TRIM(RecordStatus), '') = '' AND InOut = ?";
    // Both directions, 'I' and 'O', need at least one open request.
    EXPECT_GT(count(open, {"I"}), 0);
    EXPECT_GT(count(open, {"O"}), 0);
    // Requests name patients, items and stations that exist.
    EXPECT_EQ(count("SELECT COUNT(*) FROM station.tbNurseCommunicationFile n "
                    "LEFT JOIN tbInvMaster m ON m.ItemID = n.ItemID "
                    "LEFT JOIN build_file.tbCoStation s ON s.StationID = n.StationID "
                    "WHERE m.ItemID IS NULL OR s.StationID IS NULL OR (n.IDNum NOT IN "
                    "(SELECT IDNum FROM patient_data.tbPatient) AND n.IDNum NOT IN "
                    "(SELECT IDNum FROM patient_data.tbOutPatient))"),
              0);
    // Exactly one row with RevenueID 'PC' is unposted and open; COALESCE counts a null isPosted as
    // 0.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbPharmaCommunication WHERE RevenueID = 'PC' "
                    "AND COALESCE(isPosted, 0) = 0 AND COALESCE(TRIM(RecordStatus), '') = ''"),
              1);
}

// The take-home lists show an admitted patient and an out-patient, each with lines to serve.
TEST_P(DemoDataTest, TakeHomePrescriptionsWaitForAnAdmittedPatientAndAnOutPatient) {
    // Each case pairs an @intOption value with the one IDNum that the list must return for it.
    struct Case { int option; const char* idNum; };
    for (const Case& c : {Case{1, "260006"}, Case{3, "26501A"}}) {
        SCOPED_TRACE(c.idNum);
        const Recordset patients = *db().callProcedure(QStringLiteral("Pharma_PrescriptionList"),
                                                       {{QStringLiteral("@intOption"), c.option},
                                                        {QStringLiteral("@IsHomeMed"), 1}});
        // Exactly one patient must be listed for each option.
        ASSERT_EQ(patients.recordCount(), 1);
        EXPECT_EQ(patients.text(QStringLiteral("IDNum")), QString::fromLatin1(c.idNum));
        // The pending-lines procedure is asked about that same patient with the take-home flag
        // set, and must give one line.
        const Recordset lines = *db().callProcedure(QStringLiteral("Drug_ListPendingPrescription"),
                                                    {{QStringLiteral("@IDNum"), QString::fromLatin1(c.idNum)},
                                                     {QStringLiteral("@isHomeMed"), 1}});
        EXPECT_EQ(lines.recordCount(), 1);
    }
}

// A take-home patient whose request was served on another screen (the out-patient requests) is
// listed no more: the list shows a patient only with lines his take-home screen opens with.
TEST_P(DemoDataTest, AServedTakeHomeRequestTakesItsPatientOffTheTakeHomeList) {
    // listed runs the list for option 3 with the take-home flag and collects each row's IDNum in
    // the order returned.
    const auto listed = [this] {
        const Recordset patients = *db().callProcedure(QStringLiteral("Pharma_PrescriptionList"),
                                                       {{QStringLiteral("@intOption"), 3}, {QStringLiteral("@IsHomeMed"), 1}});
        QStringList ids;
        for (int row = 0; row < patients.recordCount(); ++row)
            ids << patients.valueAt(row, QStringLiteral("IDNum")).toString();
        return ids;
    };
    // Before anything is served, the list holds only '26501A'.
    ASSERT_EQ(listed(), QStringList{QStringLiteral("26501A")});
    // The request number of that patient's request for item 'D0012' names what is to be marked
    // served.
    const Recordset request = db().query(QStringLiteral("SELECT RequestNumber FROM station.tbNurseCommunicationFile "
                                                        "WHERE IDNum = '26501A' AND ItemID = 'D0012'"));
    ASSERT_FALSE(request.isEmpty());
    // Only the communication flag, request number, user and date are set; markRequestsServed
    // receives the posting in a one-element list.
    hospitaldb::StockCardPosting served;
    served.entry.communication = 1;
    served.entry.requestNumber = request.text(QStringLiteral("RequestNumber"));
    served.entry.userId = QStringLiteral("8");
    served.entry.transDate = QDateTime(QDate(2026, 12, 12), QTime(9, 0));
    hospitaldb::markRequestsServed(db(), {served});
    // Once the request is served, the patient has no lines left, so the list is empty.
    EXPECT_EQ(listed(), QStringList());
}

// Filling a database that already holds the demo must leave the item count unchanged.
TEST_P(DemoDataTest, FillingAgainAddsNothing) {
    const int items = count("SELECT COUNT(*) FROM tbInvMaster");
    hospitaldb::fillDemo(db());
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbInvMaster"), items);
}

// Runs every DemoDataTest case once on each engine.
QX_ON_BOTH_ENGINES(DemoDataTest);

// The demo is created at a moment of the day the clock gives; its history lies before that moment,
// so that a posting made after it comes last on every list and card.
class DemoMomentTest : public DbTest {
protected:
    // Every date-time value the demo wrote after `created`, as "table.column value", except the
    // days still to come that a record keeps by nature (expiry and validity dates).
    QStringList valuesAfter(const QDateTime& created) {
        // Collects one entry per offending value, so the caller's failure message lists every
        // offender.
        QStringList later;
        QList<std::array<QString, 2>> columns;  // qualified table, column
        // SQLite columns carry no date-time type, so every column of every table in each attached
        // schema is scanned, and the GLOB filter below keeps only ISO date text.
        if (db().isSQLite()) {
            for (const char* schema : {"main", "billing", "patient_data", "station", "build_file", "password", "radiology"}) {
                const QString name = QString::fromLatin1(schema);
                const Recordset tables = db().query(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table'").arg(name));
                for (int t = 0; t < tables.recordCount(); ++t) {
                    const QString table = tables.valueAt(t, 0).toString();
                    const Recordset info = db().query(QStringLiteral("PRAGMA %1.table_info(%2)").arg(name, table));
                    for (int c = 0; c < info.recordCount(); ++c)
                        columns.append({name + QLatin1Char('.') + table, info.valueAt(c, QStringLiteral("name")).toString()});
                }
            }
        } else {
            // On PostgreSQL, information_schema lists only timestamp-typed columns, so no text
            // filter is needed; the system schemas are left out.
            const Recordset info = db().query(QStringLiteral(
                "SELECT table_schema, table_name, column_name FROM information_schema.columns "
                "WHERE data_type LIKE 'timestamp%' AND table_schema NOT IN ('pg_catalog', 'information_schema')"));
            for (int c = 0; c < info.recordCount(); ++c)
                columns.append({info.valueAt(c, 0).toString() + QLatin1Char('.') + info.valueAt(c, 1).toString(),
                                info.valueAt(c, 2).toString()});
        }
        // Upper-cased names of columns whose future dates are expected; comparing against
        // column.toUpper() matches any spelling of them.
        static const QStringList lasting{QStringLiteral("EXPIRYDATE"), QStringLiteral("MACEXPIRY"), QStringLiteral("VALIDITY"),
                                          QStringLiteral("VALIDUNTIL"), QStringLiteral("DATEEXPIRY"), QStringLiteral("S2EXPIRY")};
        for (const auto& [table, column] : columns) {
            // The schema's own record of its migrations is stamped when they ran, not by the demo.
            if (lasting.contains(column.toUpper()) || table.endsWith(QLatin1String("qxschemamigrations"), Qt::CaseInsensitive))
                continue;
            // SQLite keeps date-times as ISO text: only such values are compared.
            const QString where = db().isSQLite() ? QStringLiteral(" WHERE %1 GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*' AND %1 > ?")
                                                  : QStringLiteral(" WHERE %1 > ?");
            // Table and column names are spliced into the SQL text while the moment is bound, and
            // each hit adds a 'table.column value' line.
            const Recordset rows = db().query(QStringLiteral("SELECT %1 FROM %2").arg(column, table) + where.arg(column), {created});
            for (int r = 0; r < rows.recordCount(); ++r)
                later << table + QLatin1Char('.') + column + QLatin1Char(' ') + rows.valueAt(r, 0).toString();
        }
        return later;
    }
};

// Fills the demo at two pinned moments, checks that nothing lies after each one, then posts an
// issue and checks where it lands on the card.
TEST_P(DemoMomentTest, NoRowLiesAfterTheCreationMomentAndANewIssueComesLastOnTheCard) {
    // Two moments near the ends of a day: 0:20 leaves little room before it for the day's history,
    // and 23:50 leaves little room after it.
    for (const QTime& time : {QTime(0, 20), QTime(23, 50)}) {
        SCOPED_TRACE(time.toString().toStdString());
        // The first pass uses the database the fixture set up; each later pass tears it down and
        // sets up a new one.
        if (time != QTime(0, 20)) {
            // A fresh database for the second moment.
            TearDown();
            SetUp();
        }
        const QDateTime created(QDate(2026, 3, 10), time);
        // Pinning the clock before fillDemo makes the demo's current moment equal created, which
        // valuesAfter compares against.
        db().pinClock(created);
        hospitaldb::fillDemo(db());
        // Joining the hits into one string means the expected value is empty and a failure prints
        // every late value.
        EXPECT_EQ(valuesAfter(created).join(QLatin1Char('\n')).toStdString(), "");

        // An issue a minute later, through the ledger every save posts through, comes last on
        // today's card, its balance the card's last balance less what it issued.
        const QString item = QStringLiteral("D0001");
        // card lists the item's stock card at location '20', from the fixed start date through
        // created's date in MM/dd/yyyy form, in ascending order.
        auto card = [&] {
            return *db().callProcedure(QStringLiteral("sp_Inv_StockCardList_ASC"),
                                       {{QStringLiteral("@LocationID"), QStringLiteral("20")},
                                        {QStringLiteral("@ItemID"), item},
                                        {QStringLiteral("@StartDate"), QStringLiteral("01/01/2026")},
                                        {QStringLiteral("@EndDate"), created.date().toString(QStringLiteral("MM/dd/yyyy"))}});
        };
        const Recordset before = card();
        ASSERT_GT(before.recordCount(), 0);
        // The last row of the ascending list is the newest line, and its balance is the stock
        // before the issue.
        const double lastBalance = before.valueAt(before.recordCount() - 1, QStringLiteral("Balance")).toDouble();
        // Moving the clock one minute on stamps the issue after every row the demo wrote.
        db().pinClock(created.addSecs(60));
        hospitaldb::StockCardEntry issue;
        issue.refNum = QStringLiteral("00999999");
        issue.itemId = item;
        // summaryCode and revenueId are both 'PH'; stockDeltaOf turns that code and quantity 2
        // into the stock change the ledger applies.
        issue.summaryCode = issue.revenueId = QStringLiteral("PH");
        issue.locationId = QStringLiteral("20");
        issue.quantity = issue.quantityRec = 2;
        issue.userId = QStringLiteral("1001");
        issue.shift = 1;
        hospitaldb::postStockCardEntry(db(), issue, hospitaldb::stockDeltaOf(issue.summaryCode, issue.quantity));
        const Recordset after = card();
        // Exactly one line is added and it must be the last one, so no demo row sorts after it.
        ASSERT_EQ(after.recordCount(), before.recordCount() + 1);
        const int last = after.recordCount() - 1;
        EXPECT_EQ(after.valueAt(last, QStringLiteral("RefNum")).toString(), issue.refNum);
        // For example, a last balance of 50 must become 48.00 after issuing 2.
        EXPECT_EQ(QString::number(after.valueAt(last, QStringLiteral("Balance")).toDouble(), 'f', 2),
                  QString::number(lastBalance - 2, 'f', 2));
    }
}

// Runs DemoMomentTest once on each engine.
QX_ON_BOTH_ENGINES(DemoMomentTest);

// The demo is generated, not copied: two fills at one moment give the same rows.
TEST(DemoDataDeterminism, TwoFillsGiveTheSameItemsStockAndCards) {
    // Two separate SQLite databases, each pinned at the same moment before filling, must end up
    // with identical rows.
    TestDatabase first(Engine::SQLite);
    TestDatabase second(Engine::SQLite);
    const QDateTime created(QDate(2026, 3, 10), QTime(14, 5));
    for (TestDatabase* d : {&first, &second}) {
        d->connection().pinClock(created);
        hospitaldb::fillDemo(d->connection());
    }
    // Each query orders its rows by a key, so the row-by-row comparison does not depend on storage
    // order.
    for (const char* sql : {"SELECT ItemID, ItemName, ItemDesc, Barcode, GenericID, ListCost FROM tbInvMaster ORDER BY ItemID",
                            "SELECT ItemID, LocationID, OnHand, MinStockLevel FROM tbInvent ORDER BY ItemID, LocationID",
                            "SELECT RefNum, ItemID, IdNum, SummaryCode, Quantity, Balance, TransDate FROM tbInvStockCard "
                            "ORDER BY id",
                            "SELECT IDNum, HospNum, RoomID, DoctorID, AdmDate FROM patient_data.tbPatient ORDER BY IDNum"}) {
        Recordset a = first.connection().query(QString::fromLatin1(sql));
        Recordset b = second.connection().query(QString::fromLatin1(sql));
        ASSERT_EQ(a.recordCount(), b.recordCount()) << sql;
        // A non-empty result is required, so an empty table cannot pass trivially.
        ASSERT_GT(a.recordCount(), 0) << sql;
        // Cells are compared as QVariants, and each difference names its query, row and column.
        for (int row = 0; row < a.recordCount(); ++row)
            for (int col = 0; col < a.fieldCount(); ++col)
                EXPECT_EQ(a.valueAt(row, col), b.valueAt(row, col)) << sql << " row " << row << " col " << col;
    }
}

// A demo made just after midnight presses its whole day into a minute; its day keeps the order
// it has when made in the afternoon, and the station return still asks about the day's last issue.
TEST(DemoDataDeterminism, ADemoMadeJustAfterMidnightKeepsItsDayInOrder) {
    const QDate day(2026, 3, 10);
    // dayInOrder fills a new SQLite database at the given time and returns the ids of that day's
    // card lines, followed by the slip and item of the first tbPharmaCommunication row.
    auto dayInOrder = [&](const QTime& made) {
        TestDatabase d(Engine::SQLite);
        d.connection().pinClock(QDateTime(day, made));
        hospitaldb::fillDemo(d.connection());
        QStringList order;
        const Recordset lines = d.connection().query(
            QStringLiteral("SELECT id FROM tbInvStockCard WHERE TransDate >= ? ORDER BY TransDate, id"), {QDateTime(day, QTime(0, 0))});
        for (int r = 0; r < lines.recordCount(); ++r)
            order << lines.valueAt(r, 0).toString();
        const Recordset asked = d.connection().query(QStringLiteral("SELECT ChargeSlip, ItemID FROM tbPharmaCommunication"));
        // The result has the shape 'id,id,... / ChargeSlip ItemID', so one string compare covers
        // both the order and the issue that is asked about.
        return order.join(u',') + QStringLiteral(" / ") + asked.valueAt(0, 0).toString() + u' ' + asked.valueAt(0, 1).toString();
    };
    const QString afternoon = dayInOrder(QTime(14, 5));
    // More than 20 characters means the afternoon result holds real lines and not just the
    // separators.
    ASSERT_GT(afternoon.size(), 20);
    // At 0:01 only one minute precedes the moment, yet the ids and the issue asked about must
    // match the afternoon fill.
    EXPECT_EQ(dayInOrder(QTime(0, 1)).toStdString(), afternoon.toStdString());
}

// The database tool creates (SQLite) or fills (PostgreSQL) the databases from its command line.
class DbToolTest : public ::testing::TestWithParam<Engine> {};

TEST_P(DbToolTest, InitWithDemoFillsTheDatabases) {
    // The PostgreSQL run is skipped unless a server is available to the tests.
    if (GetParam() == Engine::PostgreSQL && !TestDatabase::postgresAvailable())
        GTEST_SKIP() << "PostgreSQL not available: set QUILLAX_TEST_PG (scripts/test does)";
    // The temporary directory receives the SQLite databases and is removed together with dir.
    QTemporaryDir dir;
    std::unique_ptr<TestDatabase> pg;
    QStringList args{"init"};
    if (GetParam() == Engine::SQLite) {
        args << "--sqlite" << dir.path();
    } else {
        // TestDatabase supplies a PostgreSQL database and its URL; pg keeps it alive until the
        // checks below are done.
        pg = std::make_unique<TestDatabase>(Engine::PostgreSQL);
        args << "--pg" << pg->url();
    }
    args << "--demo";

    QProcess tool;
    tool.start(databaseToolPath(), args);
    // Waits up to 120 seconds; a timeout ends the test at once.
    ASSERT_TRUE(tool.waitForFinished(120000));
    const QString out = QString::fromLocal8Bit(tool.readAllStandardOutput());
    // Standard error is printed when the exit code is not 0.
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains("demo data filled")) << out.toStdString();

    // Opens what the tool made, either 'sqlite:' followed by the directory or the PostgreSQL URL.
    auto c = Connection::open(GetParam() == Engine::SQLite ? QStringLiteral("sqlite:") + dir.path() : pg->url());
    // The schema version must equal the number of the last listed migration, so the tool applied
    // all of them.
    EXPECT_EQ(hospitaldb::schemaVersion(*c), hospitaldb::migrations().last().number);
    EXPECT_TRUE(hospitaldb::hasDemoData(*c));
    EXPECT_GE(c->query("SELECT COUNT(*) FROM tbInvMaster").value(0).toInt(), 40);

    // A second run finds everything in place.
    tool.start(databaseToolPath(), args);
    // A second run with the same arguments must succeed and report the demo as present instead of
    // filling it again.
    ASSERT_TRUE(tool.waitForFinished(120000));
    EXPECT_EQ(tool.exitCode(), 0);
    EXPECT_TRUE(QString::fromLocal8Bit(tool.readAllStandardOutput()).contains("demo data already present"));
}

QX_ON_BOTH_ENGINES(DbToolTest);

// Asking for help succeeds with the usage on standard output; a wrong command line fails with it.
TEST(DbToolCommandLineTest, HelpSucceedsAndAWrongCommandLineFails) {
    // Each case gives the arguments, the expected exit code and the stream that must carry the
    // usage text.
    struct Case { QStringList args; int exitCode; bool onStdout; };
    // Help forms exit 0 with usage on standard output; no arguments or an unknown option exit 2
    // with usage on standard error.
    const Case cases[] = {
        {{"--help"}, 0, true},
        {{"-h"}, 0, true},
        {{"migrate", "--help"}, 0, true},
        {{}, 2, false},
        {{"migrate", "--bogus"}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        QProcess tool;
        tool.start(databaseToolPath(), c.args);
        ASSERT_TRUE(tool.waitForFinished(60000));
        EXPECT_EQ(tool.exitCode(), c.exitCode);
        // Reads the stream the case names, and the usage text must open it.
        const QString out = QString::fromLocal8Bit(c.onStdout ? tool.readAllStandardOutput() : tool.readAllStandardError());
        EXPECT_TRUE(out.startsWith(QStringLiteral("usage: quillax-db"))) << out.toStdString();
    }
}


// One command shows the screens the demo site hides, and another puts the demo back.
TEST(DbToolCommandLineTest, ScreensAllShowsWhatTheDemoSiteHidesAndDemoPutsItBack) {
    QTemporaryDir dir;
    // run calls migrate on the directory with the extra arguments, expects exit 0, and prints
    // standard error otherwise.
    const auto run = [&](const QStringList& args) {
        QProcess tool;
        tool.start(databaseToolPath(), QStringList{"migrate", "--sqlite", dir.path()} + args);
        EXPECT_TRUE(tool.waitForFinished(120000));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    };
    // The demo is filled first, so both --screens passes act on a demo site.
    run({"--demo"});
    struct Case { const char* screens; const char* site; int on; };
    // 'all' must set the other site name and the three flags to 1; 'demo' must restore the demo
    // name and set them to 0.
    for (const Case& c : {Case{"all", "GIVRC", 1}, Case{"demo", "DEMO", 0}}) {
        SCOPED_TRACE(c.screens);
        run({"--screens", c.screens});
        // A new connection on each pass reads the state the tool just wrote.
        auto con = Connection::open(QStringLiteral("sqlite:") + dir.path());
        const Recordset info = con->query(QStringLiteral(
            "SELECT ClientName, Kelvarin, CompanyMarkup FROM patient_data.tbHospitalInfo ORDER BY id LIMIT 1"));
        EXPECT_EQ(info.text(QStringLiteral("ClientName")), QString::fromLatin1(c.site));
        EXPECT_EQ(info.value(QStringLiteral("Kelvarin")).toInt(), c.on);
        EXPECT_EQ(info.value(QStringLiteral("CompanyMarkup")).toInt(), c.on);
        // The nurse setup value is compared as text, '1' or '0'.
        EXPECT_EQ(con->query(QStringLiteral("SELECT Value FROM station.tbNurseSetup WHERE FIELD = 'NoDirectReturnSupplies'"))
                      .text(QStringLiteral("Value")),
                  QString::number(c.on));
    }
}

} // namespace
} // namespace qx::test
