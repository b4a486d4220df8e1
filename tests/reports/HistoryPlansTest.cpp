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
#include "ReadingProcedureCalls.h"
#include "components/AppError.h"
#include "charging/frmItemLookup.h"
#include "charging/frmLookup.h"
#include "hospitaldb/DocumentCounter.h"
#include "shell/UserLog.h"
#include "suite/InpatientFilePatient.h"
#include "suite/OutpatientRecentRecentList.h"
#include "suite/OutpatientRosterOutpatientList.h"
#include "suite/PickListDialog.h"
#include "suite/StockCardVolume.h"

#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QRegularExpression>
#include <algorithm>
#include <map>

using namespace qx;
using namespace qx::test;

namespace {

// Reference tables of a few rows each, which a plan may read whole.
const QStringList kReferenceTables{QStringLiteral("tbCoDoctor"),  QStringLiteral("tbCoStation"),
                                   QStringLiteral("tbCoRoom"),    QStringLiteral("tbCoCompany"),
                                   QStringLiteral("tbCoDosage"),  QStringLiteral("tbPharmaSwitch"),
                                   QStringLiteral("tbHospitalInfo"), QStringLiteral("tbPasswordMaster"),
                                   QStringLiteral("pragma_table_info"),
                                   // a list of keys bound as one value
                                   QStringLiteral("json_each")};

// The tables that grow with every day a hospital keeps: the stock card and billing, the cash side's
// documents, patients and their visits, requests and the logs.
const QStringList kHistoryTables{
    QStringLiteral("tbInvStockCard"),        QStringLiteral("tbBillCharges"),          QStringLiteral("tbCashAssessment"),
    QStringLiteral("tbCashCommunication"),   QStringLiteral("tbCashCreditAdvise"),     QStringLiteral("tbCashReportStatus"),
    QStringLiteral("tbInvSalesInvoice"),     QStringLiteral("tbInvUserLog"),           QStringLiteral("tbInvPrescriptionOrders"),
    QStringLiteral("tbInvDocumentClaim"),    QStringLiteral("tbInvSaveKey"),           QStringLiteral("tbInvUnitDoseDiscontinue"),
    QStringLiteral("tbKVRSPackageRequest"),  QStringLiteral("tbKVRSPackageRequestItem"), QStringLiteral("tbPharmaCMPrint"),
    QStringLiteral("tbPharmaCashPrint"),     QStringLiteral("tbPharmaCashStockCard"),  QStringLiteral("tbPharmaChargePrint"),
    QStringLiteral("tbPharmaChargePrintDump"), QStringLiteral("tbPharmaCommunication"), QStringLiteral("tbPharmaOverStockLog"),
    QStringLiteral("tbPharmaRefill"),        QStringLiteral("tbPharmaTranscription"),  QStringLiteral("tbPharmaCompanyMeds"),
    QStringLiteral("tbDischargeNotice"),     QStringLiteral("tbMaster"),               QStringLiteral("tbOutPatient"),
    QStringLiteral("tbPatient"),             QStringLiteral("tbPatient2"),             QStringLiteral("tbNurseCommunicationFile"),
    QStringLiteral("tbNurseHomeMeds"),       QStringLiteral("tbNurseUnitDose"),        QStringLiteral("tbPharmaCardMaster")};

// The history tables as five years of a 300-bed hospital fill them: the stock card and billing by
// the ten million, the patients' visits and admissions by the hundred thousand.
QMap<QString, double> fiveYearsRows() {
    QMap<QString, double> rows;
    for (const QString& table : kHistoryTables)
        rows.insert(table, 1e6);
    rows.insert(QStringLiteral("tbInvStockCard"), 1e7);
    rows.insert(QStringLiteral("tbBillCharges"), 1e7);
    rows.insert(QStringLiteral("tbPatient"), 1e5);
    rows.insert(QStringLiteral("tbMaster"), 2e5);
    rows.insert(QStringLiteral("tbOutPatient"), 3e5);
    return rows;
}

// The history table a plan's line reads whole, through the alias `sql` gives it where the line
// names one (SQLite names the alias); empty when it reads no history table.
QString historyTableRead(const QString& line, const QString& sql) {
    static const QRegularExpression sqliteName(QStringLiteral("^SCAN (\\S+)"));
    static const QRegularExpression postgresName(QStringLiteral(" on (\\S+)(?: (\\S+))?"));
    QStringList names;
    if (const auto m = sqliteName.match(line); m.hasMatch())
        names << m.captured(1);
    else if (const auto pg = postgresName.match(line); pg.hasMatch())
        names << pg.captured(1) << pg.captured(2);
    else
        return line;  // an EXPLAIN that failed
    static const QRegularExpression aliased(QStringLiteral("\\b(?:\\w+\\.)?(tb\\w+)\\s+(?:AS\\s+)?(\\w+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (const QString& name : names) {
        if (name.isEmpty())
            continue;
        if (kHistoryTables.contains(name.section(u'.', -1), Qt::CaseInsensitive))
            return name.section(u'.', -1);
        for (auto it = aliased.globalMatch(sql); it.hasNext();) {
            const auto m = it.next();
            if (m.captured(2).compare(name, Qt::CaseInsensitive) == 0 && kHistoryTables.contains(m.captured(1), Qt::CaseInsensitive))
                return m.captured(1);
        }
    }
    return {};
}

// The lines of an orderedPlan that put the lines of a whole range in order before the first row:
// SQLite's sorts of the statement itself (a subquery it materializes first, and the right part of
// an order an index gives, left out); PostgreSQL's sorts and hashed groupings keyed by a line's
// kind, day, moment or item.
QStringList rangeSorts(Connection& c, const QString& plan) {
    const QStringList lines = plan.split(u'\n');
    QStringList sorts;
    for (const QString& line : lines)
        if (line.startsWith(QStringLiteral("EXPLAIN failed")))
            sorts << line;
    if (c.isSQLite()) {
        for (const QString& line : lines)
            if (line.startsWith(QStringLiteral("0|USE TEMP B-TREE")) && !line.contains(QStringLiteral("RIGHT PART")) &&
                !line.contains(QStringLiteral(" LAST ")))
                sorts << line;
        return sorts;
    }
    static const QRegularExpression node(QStringLiteral("^(?:->\\s+)?(Sort|HashAggregate)\\b"));
    static const QRegularExpression lineKey(QStringLiteral("(Sort|Group) Key: .*(patientkind|transdate|transday|reportday|itemid|itemname)"));
    for (int i = 0; i < lines.size(); ++i) {
        if (!node.match(lines[i].trimmed()).hasMatch())
            continue;
        for (int d = i + 1; d < lines.size() && !lines[d].trimmed().startsWith(QStringLiteral("->")); ++d)
            if (lineKey.match(lines[d]).hasMatch())
                sorts << lines[i].trimmed() + QStringLiteral(": ") + lines[d].trimmed();
    }
    return sorts;
}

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
        return wholeTableReads(work, stoppedByLimit.isEmpty() ? QStringList{} : QStringList{stoppedByLimit});
    }
    QStringList wholeTableReads(const std::function<void()>& work, const QStringList& stoppedByLimit) {
        QStringList reads;
        const QList<SentStatement> sent = statementsOf(db(), work);
        if (sent.isEmpty())
            reads << QStringLiteral("no statement ran: nothing was checked");
        for (const SentStatement& statement : sent) {
            const QString plan = queryPlan(db(), statement);
            for (const QString& scan : fullScans(db(), plan, kReferenceTables))
                if (std::none_of(stoppedByLimit.begin(), stoppedByLimit.end(),
                                 [&](const QString& walk) { return scan.startsWith(walk); }) ||
                    !statement.sql.contains(QStringLiteral(" LIMIT ")))
                    reads << scan + QStringLiteral("  <- ") + statement.sql.simplified().left(160) + u'\n' + plan;
        }
        return reads;
    }

    // The plan lines of what `work` runs that read a history table whole (one of `onlyTables` where
    // given), each after its statement, planned by `planOf` (queryPlan unless given); a read of a
    // partial index in `openRowIndexes` (the rows still open) left out.
    QStringList historyTableReads(const std::function<void()>& work, const QStringList& openRowIndexes = {},
                                  const std::function<QString(const SentStatement&)>& planOf = {},
                                  const QStringList& onlyTables = {}) {
        QStringList reads;
        const QList<SentStatement> sent = statementsOf(db(), work);
        for (const SentStatement& statement : sent) {
            const QString plan = planOf ? planOf(statement) : queryPlan(db(), statement);
            for (const QString& scan : fullScans(db(), plan)) {
                if (std::any_of(openRowIndexes.begin(), openRowIndexes.end(),
                                [&](const QString& index) { return scan.contains(index, Qt::CaseInsensitive); }))
                    continue;
                if (const QString table = historyTableRead(scan, statement.sql);
                    !table.isEmpty() && (onlyTables.isEmpty() || onlyTables.contains(table, Qt::CaseInsensitive)))
                    reads << table + QStringLiteral(": ") + scan + QStringLiteral("  <- ") + statement.sql.simplified().left(200) +
                                 u'\n' + plan;
            }
        }
        return reads;
    }
};

// The partial indexes of the rows still open of a history table that a report reads whole: the
// unit-dose list shows every line still standing at every station.
QStringList openRowIndexesOf(qint16 code) {
    if (code == 3)
        return {QStringLiteral("ix_tbNurseUnitDose_Standing"), QStringLiteral("ix_tbNurseUnitDose_OpenLines")};
    return {};
}

// `check` of every report code of the catalogue, requested over a month.
void forEachReportOfAMonth(const std::function<void(qint16, const ReportOpenerEntry&)>& check) {
    frmView& window = ReportWindow();
    window.setStartDate(QStringLiteral("11/10/2026"));
    window.setEndDate(QStringLiteral("12/09/2026"));
    int checked = 0;
    for (qint16 code = 1; code < 1000; ++code) {
        if (const ReportOpenerEntry* entry = FindReportOpener(code)) {
            SCOPED_TRACE(code);
            ++checked;
            check(code, *entry);
        }
    }
    EXPECT_GT(checked, 90);
}

// Every page of the report `entry` opens from the report window; a report that fails fails the test.
void readWholeReport(const ReportOpenerEntry& entry, Connection& c) {
    try {
        OpenedReport opened = entry.open(ReportWindow());
        if (!opened.report)
            return;
        opened.report->setConnection(&c);
        const auto doc = opened.report->sharedDocument();
        doc->pageText(doc->pageCount() - 1);
    } catch (const AppError& e) {
        ADD_FAILURE() << e.description().toStdString();
    }
}

// A name thousands of patients share is looked for among the newest visits, walked in their
// order from an index and ended by the list's length.
TEST_P(HistoryPlansTest, TheVisitPickerWalksTheNewestVisitsForANameManyPatientsShare) {
    copyRow(db(), QStringLiteral("patient_data.tbOutPatient"), QStringLiteral("IDNum"), QStringLiteral("5001A"), 30000,
            {{QStringLiteral("IDNum"), QStringLiteral("'V' || i"), {}},
             {QStringLiteral("HospNum"), QStringLiteral("'HR' || (i % 2000)"), {}},
             {QStringLiteral("AdmDate"), momentAfterSql(db(), QStringLiteral("0"), QStringLiteral("i")),
              {QDateTime(QDate(2026, 1, 5), QTime(8, 0))}}});
    copyRow(db(), QStringLiteral("patient_data.tbMaster"), QStringLiteral("HospNum"), QStringLiteral("H000101"), 2000,
            {{QStringLiteral("HospNum"), QStringLiteral("'HR' || i"), {}}, {QStringLiteral("LastName"), QStringLiteral("'REYES' || i"), {}}});
    suite::OutpatientRosterOutpatientList visits([this] { return &db(); });
    visits.InitConnection(db().connectionString());
    // The visits from the day and hour of the last of the newest on, through the index of the days.
    const QString newestVisits = db().isSQLite() ? QStringLiteral("SEARCH o USING INDEX ix_tbOutPatient_AdmDate (AdmDate>?)")
                                                 : QStringLiteral("Index Cond: (admdate >= COALESCE(");
    // The list as it opens, the newest 500, the last of the newest walked and the oldest day: by the
    // same index, ended by their limits.
    const QStringList inTheirOrder =
        db().isSQLite() ? QStringList{QStringLiteral("SCAN o USING INDEX ix_tbOutPatient_AdmDate"),
                                      QStringLiteral("SCAN b USING COVERING INDEX ix_tbOutPatient_AdmDate")}
                        : QStringList{QStringLiteral("Index Scan Backward using ix_tboutpatient_admdate on tboutpatient o"),
                                      QStringLiteral("Index Only Scan Backward using ix_tboutpatient_admdate on tboutpatient b"),
                                      QStringLiteral("Index Only Scan using ix_tboutpatient_admdate on tboutpatient b")};
    QStringList walks;
    const auto pickVisit = [&] {
        platform.modal->onNextShow([](QWidget& w) {
            auto& list = dynamic_cast<suite::PickListDialog&>(w);
            list.setSearchText(QStringLiteral("reyes"));
            list.cmdCancel->click();
        });
        visits.ShowList();
    };
    for (const SentStatement& statement : statementsOf(db(), pickVisit))
        if (statement.sql.contains(QStringLiteral("o.AdmDate >= COALESCE(")))
            walks << queryPlan(db(), statement);
    ASSERT_EQ(walks.size(), 1) << "the newest visits walked once";
    EXPECT_TRUE(walks[0].contains(newestVisits)) << walks[0].toStdString();
    EXPECT_EQ(wholeTableReads(pickVisit, inTheirOrder).join(u'\n').toStdString(), "");
}

TEST_P(HistoryPlansTest, WhatThePharmacistWaitsForReadsNoHistoryTableWhole) {
    suite::DrugCatalogComponent catalog([this] { return &db(); });
    catalog.InitConnect(db().connectionString());
    DrugCatalog::Drug& drug = catalog.Drug();
    suite::InpatientFilePatient patient([this] { return &db(); });
    patient.InitConnect(db().connectionString());
    suite::OutpatientRosterOutpatientList visits([this] { return &db(); });
    visits.InitConnection(db().connectionString());
    suite::OutpatientRecentRecentList recent([this] { return &db(); });
    recent.InitConnection(db().connectionString());
    const auto searched = [&](auto& picker, const QString& search) {
        platform.modal->onNextShow([search](QWidget& w) {
            auto& list = dynamic_cast<suite::PickListDialog&>(w);
            list.setSearchText(search);
            list.cmdCancel->click();
        });
        picker.ShowList();
    };
    const auto pickVisit = [&](const QString& search) { searched(visits, search); };
    const auto cashList = [&](const char* procedure, int option, const char* search) {
        QVariantMap values{{QStringLiteral("@Option"), option}};
        if (search)
            values.insert(QStringLiteral("@Search"), QString::fromLatin1(search));
        db().callProcedure(QString::fromLatin1(procedure), values);
    };
    const QString kNewestVisits = db().isSQLite()
                                      ? QStringLiteral("SCAN o USING INDEX ix_tbOutPatient_AdmDate")
                                      : QStringLiteral("Index Scan Backward using ix_tboutpatient_admdate on tboutpatient o");
    // The patients without a visit, listed while a young hospital has few visits.
    const QString kPatientsByName = db().isSQLite()
                                        ? QStringLiteral("SCAN m USING INDEX ix_tbMaster_NamePatients")
                                        : QStringLiteral("Index Scan using ix_tbmaster_namepatients on tbmaster m");
    struct Case {
        const char* work;
        std::function<void()> run;
        QStringList stoppedByLimit = {};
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
        {"the visit picker, newest first", [&] { pickVisit(QString()); }, {kNewestVisits}},
        {"the visit picker, by name", [&] { pickVisit(QStringLiteral("reyes, ma")); }, {kNewestVisits}},
        {"the visit picker, by number", [&] { pickVisit(QStringLiteral("5001")); }, {kNewestVisits}},
        // The recent visits as the visit picker reads them, then the patients without a visit.
        {"the recent-visit picker, by name", [&] { searched(recent, QStringLiteral("reyes, ma")); }, {kNewestVisits, kPatientsByName}},
        {"the recent-visit picker, by number", [&] { searched(recent, QStringLiteral("5001")); }, {kNewestVisits, kPatientsByName}},
        {"the recent-visit picker, a text nobody has", [&] { searched(recent, QStringLiteral("XQZ")); }, {kNewestVisits, kPatientsByName}},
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

// Every procedure declared read-only (a report's, a list's, a look-up's) reads the history tables
// through their indexes, called as a reader calls it.
TEST_P(HistoryPlansTest, EveryReadingProcedureReadsNoHistoryTableWhole) {
    int checked = 0;
    for (const QString& name : ProcedureRegistry::instance().names()) {
        const ProcedureDecl* decl = ProcedureRegistry::instance().find(name);
        if (!decl->readOnly || name.startsWith(QStringLiteral("TEST_")))
            continue;
        SCOPED_TRACE(name.toStdString());
        ++checked;
        const QVariantMap values = procedureCallValues(*decl);
        EXPECT_EQ(historyTableReads([&] { db().callProcedure(name, values); }).join(u'\n').toStdString(), "");
    }
    EXPECT_GT(checked, 20);
}

// Every report code of the catalogue, over a month, reads the history tables only through their
// indexes: its own range, its patient's or its item's lines.
TEST_P(HistoryPlansTest, EveryReportReadsOnlyItsRange) {
    forEachReportOfAMonth([&](qint16 code, const ReportOpenerEntry& entry) {
        const QStringList reads = historyTableReads([&] { readWholeReport(entry, db()); }, openRowIndexesOf(code));
        EXPECT_EQ(reads.join(u'\n').toStdString(), "");
    });
}

// A report with a shift, a location or a patient kind chosen, as a pharmacist chooses them, reads
// only that part of its range: no history table read whole, and on SQLite the index of kinds,
// shifts and days searched on more than the kind (on the kind alone it reads the kind's lines of
// every year).
TEST_P(HistoryPlansTest, EveryReportWithAShiftLocationOrKindChosenReadsOnlyItsRange) {
    struct Choice {
        const char* shift;
        const char* location;
        int inOrOut;  // 1 in-patients, 0 out-patients
        const char* patientType;
    };
    const Choice choices[] = {{"1", "", 0, ""}, {"2", "20", 1, "IPD"}, {"", "186", 0, "OPD"}};
    static const QRegularExpression kindAlone(QStringLiteral(R"(INDEX ix_tbInvStockCard_KindShiftDays \(PatientKind=\?\))"),
                                              QRegularExpression::CaseInsensitiveOption);
    frmView& window = ReportWindow();
    for (const Choice& choice : choices) {
        SCOPED_TRACE(QStringLiteral("shift \"%1\", location \"%2\", kind %3")
                         .arg(QLatin1String(choice.shift), QLatin1String(choice.location), QLatin1String(choice.patientType))
                         .toStdString());
        window.setShift(QString::fromLatin1(choice.shift));
        window.LocationID = QString::fromLatin1(choice.location);
        window.setIN_OR_OUT(qint16(choice.inOrOut));
        window.setPatientType(QString::fromLatin1(choice.patientType));
        forEachReportOfAMonth([&](qint16 code, const ReportOpenerEntry& entry) {
            const auto run = [&] { readWholeReport(entry, db()); };
            QStringList reads = historyTableReads(run, openRowIndexesOf(code));
            for (const SentStatement& statement : statementsOf(db(), run))
                for (const QString& line : queryPlan(db(), statement).split(u'\n'))
                    if (kindAlone.match(line).hasMatch())
                        reads << line + QStringLiteral("  <- ") + statement.sql.simplified();
            EXPECT_EQ(reads.join(u'\n').toStdString(), "");
        });
    }
    window.setShift(QString());
    window.LocationID.clear();
    window.setIN_OR_OUT(0);
    window.setPatientType(QString());
}

// PostgreSQL chooses its plans by what the tables hold, and at a hospital's size it reads a big table
// whole wherever that costs less than looking rows up (a hashed join to every patient for a month's
// lines), which no test's few rows show. Planned as the server plans them when the history tables
// hold a hospital's rows, the reports of a month read no history table whole.
TEST_P(HistoryPlansTest, EveryReportAtAHospitalsSizeReadsOnlyItsRange) {
    if (db().isSQLite())
        GTEST_SKIP() << "SQLite's plans do not follow the tables' sizes";
    QStringList sized;
    AsDatabaseOwner(db(), [&sized](Connection& owner) { sized = AssumeHospitalSize(owner, fiveYearsRows()); });
    EXPECT_TRUE(sized.contains(QStringLiteral("tbInvStockCard")) && sized.contains(QStringLiteral("tbPatient"))) << sized.join(u' ').toStdString();
    forEachReportOfAMonth([&](qint16, const ReportOpenerEntry& entry) {
        const QStringList reads = historyTableReads([&] { readWholeReport(entry, db()); }, {},
                                                    [&](const SentStatement& statement) { return hospitalPlan(db(), statement); }, sized);
        EXPECT_EQ(reads.join(u'\n').toStdString(), "");
    });
}

// The reports of every line (or item) of a range in patient kind and day order (or of one kind in
// day order), and the logbook of every item's lines in the order of the items' descriptions, read
// the range in that order from
// indexes: at most a day's lines, a slip's or an item's are put in order before a row goes out,
// never the whole range before the first page.
TEST_P(HistoryPlansTest, ReportsOfEveryLineReadTheirRangeInTheirOrder) {
    frmView& window = ReportWindow();
    window.setStartDate(QStringLiteral("11/10/2026"));
    window.setEndDate(QStringLiteral("12/09/2026"));
    struct Case {
        qint16 code;
        const char* lines;  // how the statement that lists the lines names the stock card
        const char* index;  // the index that gives the order
        bool sqliteSumsInOrder = true;
    };
    const Case cases[] = {{73, "FROM tbInvStockCard s", "ix_tbInvStockCard_KindDays"},
                          {92, "FROM tbInvStockCard s", "ix_tbInvStockCard_KindDays"},
                          // One kind's lines in day order (the cash sales, slip by slip).
                          {29, "FROM tbInvStockCard s", "ix_tbInvStockCard_KindDays"},
                          // One kind's lines of every shift in shift and day order, line by line
                          // and summed by slip (SQLite sums a shift's slips of the range after
                          // putting them in order).
                          {38, "FROM tbInvStockCard s", "ix_tbInvStockCard_KindShiftDays"},
                          {44, "FROM tbInvStockCard s", "ix_tbInvStockCard_KindShiftDays", false},
                          {22, "CROSS JOIN tbInvStockCard s", "ix_tbInvMaster_Described"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        QList<SentStatement> listing;
        for (const SentStatement& statement : statementsOf(db(), [&] {
                 OpenedReport opened = FindReportOpener(c.code)->open(window);
                 ASSERT_TRUE(opened.report);
                 opened.report->setConnection(&db());
                 const auto doc = opened.report->sharedDocument();
                 doc->pageText(doc->pageCount() - 1);
             }))
            if (statement.sql.contains(QLatin1String(c.lines), Qt::CaseInsensitive))
                listing << statement;
        ASSERT_EQ(listing.size(), 1);
        const QString plan = orderedPlan(db(), listing.front());
        if (!db().isSQLite() || c.sqliteSumsInOrder) {
            EXPECT_EQ(rangeSorts(db(), plan), QStringList()) << plan.toStdString();
        }
        EXPECT_TRUE(plan.contains(QLatin1String(c.index), Qt::CaseInsensitive)) << plan.toStdString();
    }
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

// The probe: a range's lines joined plainly to every admission and person. With table reads priced
// out the server looks each line's patient up; at a hospital's size it reads them all for a hash.
TEST_P(HistoryPlansTest, APlainJoinToEveryPatientIsCaughtAtAHospitalsSize) {
    if (db().isSQLite())
        GTEST_SKIP() << "SQLite's plans do not follow the tables' sizes";
    const auto readsOf = [&](const std::function<QString(const SentStatement&)>& planOf) {
        QStringList reads;
        for (const SentStatement& statement : statementsOf(db(), [&] {
                 db().query(QStringLiteral("SELECT s.RefNum, m.LastName FROM tbInvStockCard s "
                                           "LEFT OUTER JOIN patient_data.tbPatient p ON p.IDNum = s.IdNum "
                                           "LEFT OUTER JOIN patient_data.tbMaster m ON m.HospNum = p.HospNum "
                                           "WHERE s.TransDate >= ? AND s.TransDate < ?"),
                            {QDateTime(QDate(2026, 12, 9), QTime(0, 0)), QDateTime(QDate(2026, 12, 10), QTime(0, 0))});
             }))
            for (const QString& scan : fullScans(db(), planOf(statement)))
                reads << historyTableRead(scan, statement.sql);
        return reads;
    };
    EXPECT_EQ(readsOf([&](const SentStatement& statement) { return queryPlan(db(), statement); }), QStringList());
    AsDatabaseOwner(db(), [](Connection& owner) { AssumeHospitalSize(owner, fiveYearsRows()); });
    const QStringList atSize = readsOf([&](const SentStatement& statement) { return hospitalPlan(db(), statement); });
    EXPECT_TRUE(atSize.contains(QStringLiteral("tbPatient"), Qt::CaseInsensitive) ||
                atSize.contains(QStringLiteral("tbMaster"), Qt::CaseInsensitive))
        << atSize.join(u' ').toStdString();
}

QX_ON_BOTH_ENGINES(HistoryPlansTest);

} // namespace
