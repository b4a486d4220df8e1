// What a pharmacist waits for, and the reports of a day, read the history tables through their
// indexes: a statement that reads one of them whole costs more with every year a hospital keeps,
// which no test over a few rows would time. SQLite's plans are stable over any size; PostgreSQL
// chooses by size, so there each statement's plan for any values is read with table reads priced
// out: what it still reads whole, no index can serve (bench_history times the plans it chooses
// over a generated history).
#include "Builders.h"
#include "CatalogueOpening.h"
#include "EngineProbes.h"
#include "IncomeFixture.h"
#include "charging/frmItemLookup.h"
#include "charging/frmLookup.h"
#include "hospitaldb/DocumentCounter.h"
#include "shell/UserLog.h"
#include "suite/InpatientFilePatient.h"
#include "suite/OutpatientRosterOutpatientList.h"
#include "suite/PickListDialog.h"

#include <QPushButton>

using namespace qx;
using namespace qx::test;

namespace {

// Reference tables of a few rows each, which a plan may read whole.
const QStringList kReferenceTables{QStringLiteral("tbCoDoctor"),  QStringLiteral("tbCoStation"),
                                   QStringLiteral("tbCoRoom"),    QStringLiteral("tbCoCompany"),
                                   QStringLiteral("tbCoDosage"),  QStringLiteral("tbPharmaSwitch"),
                                   QStringLiteral("tbHospitalInfo"), QStringLiteral("tbPasswordMaster"),
                                   QStringLiteral("pragma_table_info")};

class HistoryPlansTest : public CatalogueRequestTest {
protected:
    void SetUp() override {
        CatalogueRequestTest::SetUp();
        if (IsSkipped())
            return;
        addIncomeDay(db(), platform);
        addAdmittedPatient(db(), {.idNum = QStringLiteral("1001")});
        addPendingRequest(db());
        addOutPatientVisit(db());
        frmView& v = ReportWindow();
        v.setReportDate(QDateTime(QDate(2026, 12, 9), QTime(15, 30)));
        v.setStartDate(QStringLiteral("12/09/2026"));
        v.setEndDate(QStringLiteral("12/09/2026"));
        v.setShift(QString());
        gLocationID = QStringLiteral("20");
    }

    // The lines of the plans of what `work` runs that read a table other than a reference table
    // whole, each after its statement; `stoppedByLimit` is a walk in an index's order that the
    // statement's LIMIT ends.
    QStringList wholeTableReads(const std::function<void()>& work, const QString& stoppedByLimit = {}) {
        QStringList reads;
        const QList<SentStatement> sent = statementsOf(db(), work);
        if (sent.isEmpty())
            reads << QStringLiteral("no statement ran: nothing was checked");
        for (const SentStatement& statement : sent) {
            const QString plan = queryPlan(db(), statement);
            for (const QString& scan : fullScans(db(), plan, kReferenceTables))
                if (stoppedByLimit.isEmpty() || !scan.startsWith(stoppedByLimit) ||
                    !statement.sql.contains(QStringLiteral(" LIMIT ")))
                    reads << scan + QStringLiteral("  <- ") + statement.sql.simplified().left(160) + u'\n' + plan;
        }
        return reads;
    }
};

TEST_P(HistoryPlansTest, WhatThePharmacistWaitsForReadsNoHistoryTableWhole) {
    suite::DrugCatalogComponent catalog([this] { return &db(); });
    catalog.InitConnect(db().connectionString());
    DrugCatalog::Drug& drug = catalog.Drug();
    suite::InpatientFilePatient patient([this] { return &db(); });
    patient.InitConnect(db().connectionString());
    suite::OutpatientRosterOutpatientList visits([this] { return &db(); });
    visits.InitConnection(db().connectionString());
    const auto pickVisit = [&](const QString& search) {
        platform.modal->onNextShow([search](QWidget& w) {
            auto& list = dynamic_cast<suite::PickListDialog&>(w);
            list.setSearchText(search);
            list.cmdCancel->click();
        });
        visits.ShowList();
    };
    const auto cashList = [&](const char* procedure, int option, const char* search) {
        QVariantMap values{{QStringLiteral("@Option"), option}};
        if (search)
            values.insert(QStringLiteral("@Search"), QString::fromLatin1(search));
        db().callProcedure(QString::fromLatin1(procedure), values);
    };
    const QString kNewestVisits = db().isSQLite()
                                      ? QStringLiteral("SCAN o USING INDEX ix_tbOutPatient_AdmDate")
                                      : QStringLiteral("Index Scan Backward using ix_tboutpatient_admdate on tboutpatient o");
    struct Case {
        const char* work;
        std::function<void()> run;
        QString stoppedByLimit = {};
    };
    const Case cases[] = {
        {"the admission the request screen shows", [&] { patient.LoadInfo(QStringLiteral(" 1001")); }},
        {"the patient's pending requests", [&] { drug.ListPendingRequests(QStringLiteral("1001"), QStringLiteral("3F")); }},
        {"the patient's unit-dose requests", [&] { drug.ListUnitDose(QStringLiteral("1001")); }},
        {"the item's profile", [&] { drug.ListProfile(QStringLiteral("260001"), QStringLiteral("D0001")); }},
        {"the generic's profile", [&] { drug.ListProfileGeneric(QStringLiteral("260001"), 12); }},
        {"the quantity issued", [&] { drug.QuantityIssued(QStringLiteral("260001"), QStringLiteral("D0001")); }},
        {"a request revoked", [&] { drug.RevokePendingRequest(QStringLiteral("RQ000001"), QStringLiteral("E1")); }},
        // The picker opens on the newest visits, then narrows them.
        {"the visit picker, newest first", [&] { pickVisit(QString()); }, kNewestVisits},
        {"the visit picker, by name", [&] { pickVisit(QStringLiteral("reyes, ma")); }, kNewestVisits},
        {"the visit picker, by number", [&] { pickVisit(QStringLiteral("5001")); }, kNewestVisits},
        {"paid before today", [&] { cashList("Pharma_PaidAssessmentList", 2, ""); }},
        {"paid before today, searched", [&] { cashList("Pharma_PaidAssessmentList", 2, "SANTOS"); }},
        {"unpaid before today", [&] { cashList("Pharma_AssessmentList", 2, nullptr); }},
        {"revoked before today, searched", [&] { cashList("Pharma_AssessmentList_WithSearch", 4, "SANTOS"); }},
        {"unpaid before today, searched by number", [&] { cashList("Pharma_AssessmentList_WithSearch", 2, "PH000123"); }},
        {"a receipt by the payer's name", [&] {
             db().callProcedure(QStringLiteral("Pharma_SearchCashTransbyName"),
                                {{QStringLiteral("@Search"), QStringLiteral("santos")}, {QStringLiteral("@RevenueID"), QStringLiteral("PH")}});
         }},
        {"an item by the start of its name", [&] { frmItemLookup().LoadItemList(QStringLiteral("amox")); }},
        {"a card holder by the start of his name", [&] {
             frmLookup cards;
             cards.setLookupType(frmLookup::CardNumbers);
             cards.LoadLookupList(QStringLiteral("santos"));
         }},
        {"a company's employee by the start of his name",
         [&] { db().callProcedure(QStringLiteral("Pharma_CompanySearchEmp"), {{QStringLiteral("@Search"), QStringLiteral("santos")}}); }},
        {"the Patient List's patients still in", [&] {
             db().callProcedure(QStringLiteral("Pharma_CashAssessmentInfo"),
                                {{QStringLiteral("@Option"), 0}, {QStringLiteral("@Option2"), 1},
                                 {QStringLiteral("@Search"), QStringLiteral("SANTOS")}, {QStringLiteral("@IsCurrent"), QStringLiteral("1")}});
         }},
        {"an item's stock card, newest first", [&] {
             db().callProcedure(QStringLiteral("sp_Inv_StockCardList"),
                                {{QStringLiteral("@LocationID"), QStringLiteral("20")}, {QStringLiteral("@ItemID"), QStringLiteral("D0001")},
                                 {QStringLiteral("@StartDate"), QStringLiteral("01/01/2026")},
                                 {QStringLiteral("@EndDate"), QStringLiteral("12/09/2026")}});
         }},
        {"an item's stock card, oldest first", [&] {
             db().callProcedure(QStringLiteral("sp_Inv_StockCardList_ASC"),
                                {{QStringLiteral("@LocationID"), QStringLiteral("20")}, {QStringLiteral("@ItemID"), QStringLiteral("D0001")},
                                 {QStringLiteral("@StartDate"), QStringLiteral("01/01/2026")},
                                 {QStringLiteral("@EndDate"), QStringLiteral("12/09/2026")}});
         }},
        {"a charge slip's number", [&] {
             hospitaldb::claimDocumentNumber(db(), hospitaldb::terminalChargeSlipSeries(QStringLiteral("1001")),
                                             QStringLiteral("1001"), QStringLiteral("1001"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.work);
        EXPECT_EQ(wholeTableReads(c.run, c.stoppedByLimit).join(u'\n').toStdString(), "");
    }
}

// A day's report reads that day's lines: the income lines with their cash documents and billed
// discounts, the first doses with the earlier issues of each patient's item, and an employee's
// audit trail.
TEST_P(HistoryPlansTest, ADaysReportsReadOnlyTheirDay) {
    for (const qint16 code : {4, 34, 70}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(wholeTableReads([&] { show(code); }).join(u'\n').toStdString(), "");
    }
    const QString day = QStringLiteral("12/09/2026");
    EXPECT_EQ(wholeTableReads([&] {
                  db().callProcedure(QStringLiteral("sp_Inv_AuditTrailLogs"),
                                     {{QStringLiteral("@UserID"), QStringLiteral("e1")}, {QStringLiteral("@StartDate"), day},
                                      {QStringLiteral("@EndDate"), day}, {QStringLiteral("@Module"), kUserLogModule}});
              }).join(u'\n').toStdString(),
              "");
}

// The probe: the request screen's look-ups as they were, trimming the indexed column, are caught,
// on PostgreSQL also where the engine would read a whole index in place of the table.
TEST_P(HistoryPlansTest, ALookUpThatTrimsTheIndexedColumnIsCaught) {
    const auto readsOf = [&](const char* sql) {
        return wholeTableReads([&] { db().query(QString::fromLatin1(sql), {QStringLiteral("1001")}); });
    };
    const auto readsTheCard = [](const QStringList& reads) {
        return reads.size() == 1 &&
               (reads[0].startsWith(QStringLiteral("SCAN s")) || reads[0].contains(QStringLiteral(" on tbinvstockcard s  <- ")));
    };
    const QStringList table = readsOf("SELECT COUNT(*) FROM tbInvStockCard s WHERE TRIM(s.IdNum) = TRIM(?)");
    EXPECT_TRUE(readsTheCard(table)) << table.join(u'\n').toStdString();
    // A later column of an index is no way into it: the index is read through.
    const QStringList index = readsOf("SELECT COUNT(*) FROM tbInvStockCard s WHERE TRIM(s.IdNum) = TRIM(?) AND s.SummaryCode = 'PH'");
    EXPECT_TRUE(readsTheCard(index)) << index.join(u'\n').toStdString();
    EXPECT_EQ(readsOf("SELECT COUNT(*) FROM tbInvStockCard s WHERE s.IdNum = TRIM(?)"), QStringList());
}

QX_ON_BOTH_ENGINES(HistoryPlansTest);

} // namespace
