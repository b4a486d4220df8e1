/*
 * Builds one database holding an admitted patient and an out-patient visit, each with three
 * pending drug requests, and installs the patient components and session globals that both request
 * screens read when they open. SetUp stops early when the base fixture is not ready, and TearDown
 * puts printing back before the base fixture tears down. The helpers read the database back for
 * checks: a single count, rows flattened to text, the requests' states and the user log, each in a
 * fixed order. printToFiles routes printed reports into a temporary folder, where printJobs,
 * jobText and jobGoldenText then find them by file name.
 */
#pragma once
#include "SupervisorWindow.h"
#include "Builders.h"
#include "PrintOuts.h"
#include "ChargeScreenFixture.h"
#include "ScriptedPlatform.h"
#include "ServedScreen.h"
#include "SourceTree.h"
#include "TestDatabase.h"
#include "charging/RequestLineStates.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "platform/report/ReportPrinter.h"
#include "requests/inpatient/frmCommEntry.h"
#include "requests/outpatient/frmCommEntryOP.h"
#include "shell/HospitalSettings.h"
#include "shell/Session.h"
#include "shell/frmDeletePassword.h"
#include "suite/InpatientFilePatient.h"
#include "suite/OutpatientFileOPDPatient.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

namespace qx::test {

// Both request screens over one database: admission 1001 (station 3F) and visit 5001A (ER),
// each with PARACETAMOL 2 x 5.25, AMOXICILLIN 1 x 12.00 and CEFTRIAXONE 1 x 250.00 pending
// (requests RQ1-RQ3 and RQ4-RQ6), served at workstation HOST1 by employee 1234.
class RequestServingTest : public ChargeScreenTest {
protected:
    void SetUp() override {
        ChargeScreenTest::SetUp();
        // Everything below needs the base fixture's database, so the fixture stops here when the
        // base fixture is not ready.
        if (!ready())
            return;
        gLocationID = QStringLiteral("20");
        gHostID = QStringLiteral("HOST1");
        gEmployeeName = QStringLiteral("JOSE C. REYES");
        gEmployeePosition = QStringLiteral("PHARMACIST");
        auto patient = std::make_shared<suite::InpatientFilePatient>(provider());
        // An ASSERT in SetUp ends the setup at the first connection that fails, so no test then
        // runs on a half-built patient component.
        ASSERT_TRUE(patient->InitConnect(db().connectionString()));
        gComponents.gPatient = patient;
        auto visit = std::make_shared<suite::OutpatientFileOPDPatient>(provider());
        ASSERT_TRUE(visit->InitConnection(db().connectionString()));
        gComponents.gOPDPatient = visit;
        addAdmittedPatient(db());
        addOutPatientVisit(db());
        // addItem with no fields adds the default item, PARA500, which the requests below use
        // alongside the two items added next.
        addItem(db());
        addItem(db(), {.itemId = QStringLiteral("AMOX500"), .name = QStringLiteral("AMOXICILLIN"),
                       .description = QStringLiteral("500 MG CAP"), .genericId = QStringLiteral("G-AMOX"),
                       .genericName = QStringLiteral("AMOXICILLIN"), .priceIn = 12, .priceOut = 12});
        addItem(db(), {.itemId = QStringLiteral("CEF1G"), .name = QStringLiteral("CEFTRIAXONE"),
                       .description = QStringLiteral("1 G VIAL"), .genericId = QStringLiteral("G-CEF"),
                       .genericName = QStringLiteral("CEFTRIAXONE"), .priceIn = 250, .priceOut = 250});
        // number runs across both patients, so admission 1001 gets RQ1-RQ3 and visit 5001A gets
        // RQ4-RQ6.
        int number = 0;
        for (const auto& [id, hosp, station] : {std::tuple{"1001", "H000001", "3F"}, std::tuple{"5001A", "H000101", "ER"}}) {
            // minute starts again for each patient, so each one's three requests are dated 10:00,
            // 10:01 and 10:02 in item order.
            int minute = 0;
            for (const auto& [item, quantity] : {std::pair{"PARA500", 2.0}, std::pair{"AMOX500", 1.0}, std::pair{"CEF1G", 1.0}})
                addPendingRequest(db(), {.idNum = QString::fromLatin1(id), .hospNum = QString::fromLatin1(hosp),
                                         .itemId = QString::fromLatin1(item), .quantity = quantity,
                                         .stationId = QString::fromLatin1(station),
                                         .requestNumber = QStringLiteral("RQ%1").arg(++number),
                                         .requestDate = QDateTime(QDate(2026, 1, 5), QTime(10, minute++))});
        }
    }
    void TearDown() override {
        // Clears the folder printToFiles set, so printing after this test no longer goes into this
        // fixture's temporary folder.
        report::setPrintFolder(QString());
        ChargeScreenTest::TearDown();
    }

    ServedScreen open(bool inpatient) { return openServedScreen(inpatient); }
    void approveAs(const QString& supervisor) { answerSupervisorWindow(*platform.modal, db(), supervisor); }
    // Reads the first column of the first row, meant for a single-value query such as COUNT(*).
    qint64 count(const QString& sql, const QVariantList& binds = {}) { return db().query(sql, binds).value(0).toLongLong(); }
    // Each record becomes one string of the named fields in the given order, joined by '|', for
    // example "RQ1|S|P".
    QStringList rows(const QString& sql, const QStringList& fields, const QVariantList& binds = {}) {
        QStringList out;
        for (Recordset rs = db().query(sql, binds); !rs.eof(); rs.moveNext()) {
            QStringList values;
            for (const QString& field : fields)
                values << rs.text(field);
            out << values.join(u'|');
        }
        return out;
    }
    QStringList requestStates() {
        // COALESCE turns a null status or processor into '', so a request nobody has served reads
        // as "RQ1||".
        return rows(QStringLiteral("SELECT RequestNumber, COALESCE(RecordStatus, '') AS S, COALESCE(ProcessBy, '') AS P "
                                   "FROM station.tbNurseCommunicationFile ORDER BY RequestNumber"),
                    {QStringLiteral("RequestNumber"), QStringLiteral("S"), QStringLiteral("P")});
    }
    QStringList userLog() {
        return rows(QStringLiteral("SELECT Activity FROM tbInvUserLog ORDER BY Activity"), {QStringLiteral("Activity")});
    }
    void printToFiles() {
        // Both shipped charge slip reports are installed into the program folder before printing
        // is redirected; the ASSERT stops at the first one that fails to install.
        for (const char* file : {"ChargeSlip.rpt", "OPDChargeSlip.rpt"})
            ASSERT_TRUE(installShippedReport(platform.folders->program, QString::fromLatin1(file)));
        report::setPrintFolder(printFolder.path());
    }
    // Sorted by name, so a test can compare a list of jobs in a fixed order.
    QStringList printJobs() { return QDir(printFolder.path()).entryList(QDir::Files, QDir::Name); }
    void clearPrintJobs() {
        for (const QString& job : printJobs())
            QFile::remove(QDir(printFolder.path()).filePath(job));
    }
    QString jobText(const QString& job) { return printedText(QDir(printFolder.path()).filePath(job)); }
    QString jobGoldenText(const QString& job) { return printedGoldenText(QDir(printFolder.path()).filePath(job)); }

    // Each fixture instance owns its own temporary folder, so print jobs from one test never
    // appear in another.
    QTemporaryDir printFolder;
};

} // namespace qx::test
