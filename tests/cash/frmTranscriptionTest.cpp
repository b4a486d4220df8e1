/*
 * Tests the transcription patient picker, the cash entry's transcription mode that loads a picked
 * patient's waiting lines, and the two stored procedures behind them. The picker lists patients
 * with waiting lines and can switch between name order and request order. It hands the chosen
 * admission back through public fields and prints a transcription note. The cash entry reads the
 * pick from frmTranscription::Default(), so TearDown empties those fields to keep a pick from
 * carrying into the next test. A line waits while its RecordStatus is empty and counts as revoked
 * at 'R'.
 */
#include "Builders.h"
#include "SourceTree.h"
#include "CashEntryFixture.h"

#include "cash/frmTranscription.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPrinter.h"
#include "platform/report/ReportTestSupport.h"
#include "shell/ReportOpening.h"
#include "suite/DrugCatalogComponent.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace qx::test {
namespace {

// Patients with transcription lines waiting: two lines for 1001, one for 1002 (requested first).
class TranscriptionTest : public CashEntryTest {
protected:
    void SetUp() override {
        CashEntryTest::SetUp();
        addAdmittedPatient(db());
        // The second patient, ABAD, sorts before the default patient by name.
        addAdmittedPatient(db(), {.idNum = QStringLiteral("1002"),
                                  .person = {.hospNum = QStringLiteral("H000002"), .lastName = QStringLiteral("ABAD"),
                                             .firstName = QStringLiteral("ROSA"), .middleName = QStringLiteral("CRUZ")},
                                  .roomId = QStringLiteral("302")});
        addItem(db(), {.itemId = "2001", .name = "AMOXICILLIN", .genericId = "501", .onHand = 50, .priceOut = 4.5});
        addItem(db(), {.itemId = "2002", .name = "PARACETAMOL", .genericId = "502", .onHand = 50, .priceOut = 2});
        // 1002's only line has the earliest request time, 7:00, while 1001's two lines follow at
        // 8:00 and 8:05.
        addLine("TR000003", "1002", "302", "501", "AMOXICILLIN", 3, QDateTime(QDate(2026, 1, 5), QTime(7, 0)));
        addLine("TR000001", "1001", "301", "501", "AMOXICILLIN", 2, QDateTime(QDate(2026, 1, 5), QTime(8, 0)));
        addLine("TR000002", "1001", "301", "502", "PARACETAMOL", 4, QDateTime(QDate(2026, 1, 5), QTime(8, 5)));
        // Only 1001 has a prescription order, which the picker shows as remarks.
        db().execute(QStringLiteral("INSERT INTO tbInvPrescriptionOrders (IdNum, Orders) VALUES ('1001', 'AMOXICILLIN 500 MG TID')"));
        // The note is found where the program keeps its reports.
        const QString reports = QDir(platform.folders->program).filePath(QStringLiteral("Reports"));
        QDir().mkpath(reports);
        QFile::copy(sourcePath(QStringLiteral("Reports/TranscriptionNote.rpt")),
                    QDir(reports).filePath(QStringLiteral("TranscriptionNote.rpt")));
    }
    void TearDown() override {
        // Default() holds the pick between windows, so it is emptied after every test.
        frmTranscription::Default().IDNum.clear();
        frmTranscription::Default().RoomID.clear();
        CashEntryTest::TearDown();
    }
    void addLine(const char* request, const char* idNum, const char* room, const char* generic, const char* name,
                 double quantity, const QDateTime& when) {
        // The reference number is "TN-" plus the admission, which the cash entry later shows as
        // its reference.
        db().execute(QStringLiteral("INSERT INTO tbPharmaTranscription (RequestNum, RefNumber, IdNum, RoomID, RevenueID, "
                                    "GenericID, GenericName, Quantity, Dosage, Remarks, RequestDate, RequestedBy, RecordStatus) "
                                    "VALUES (?, ?, ?, ?, 'PH', ?, ?, ?, '1 CAP TID', 'AFTER MEALS', ?, 'DR. SANTOS', '')"),
                     {QString::fromLatin1(request), QStringLiteral("TN-") + QString::fromLatin1(idNum),
                      QString::fromLatin1(idNum), QString::fromLatin1(room), QString::fromLatin1(generic),
                      QString::fromLatin1(name), quantity, when});
    }
    // Reads the admission column of every row after the header row.
    QStringList admissions(const frmTranscription& w) const {
        QStringList ids;
        for (int row = 1; row < w.flexMSHList->rows(); ++row)
            ids << w.flexMSHList->textMatrix(row, 1);
        return ids;
    }
};

TEST_F(TranscriptionTest, ListsPatientsInEitherOrderAndHandsBackTheChosenOne) {
    frmTranscription w;
    showActive(&w);
    EXPECT_TRUE(w.chkSorted->isChecked());
    // Sorting by name is checked by default and puts ABAD (1002) first.
    EXPECT_EQ(admissions(w), (QStringList{"1002", "1001"})) << "sorted by name";
    EXPECT_EQ(w.flexMSHList->textMatrix(0, 7), "Requested By");
    // Column 5 has zero width, so it is hidden.
    EXPECT_EQ(w.flexMSHList->colWidth(5), 0);
    EXPECT_EQ(w.lblRemarks->text(), "") << "a patient without orders clears the label";
    // Selecting 1001's row shows its prescription order in the remarks label.
    w.flexMSHList->setRow(2);
    EXPECT_EQ(w.lblRemarks->text(), "AMOXICILLIN 500 MG TID");

    w.chkSorted->setChecked(false);
    // Without sorting, 1002's earlier line puts it first.
    EXPECT_EQ(admissions(w), (QStringList{"1002", "1001"})) << "by first request";
    // Renumbering 1002's lines above 1001's while keeping their dates puts 1001 first afterwards,
    // so the unsorted order follows the row id.
    db().execute(QStringLiteral("UPDATE tbPharmaTranscription SET RequestDate = RequestDate, id = id + 100 WHERE IdNum = '1002'"));
    // Checking and then unchecking reloads the list in request order.
    w.chkSorted->setChecked(true);
    w.chkSorted->setChecked(false);
    EXPECT_EQ(admissions(w), (QStringList{"1001", "1002"}));

    w.flexMSHList->setRow(1);
    // Process copies the selected admission, room, requester and station into public fields.
    w.cmdProcess->click();
    EXPECT_EQ(w.IDNum, "1001");
    EXPECT_EQ(w.RoomID, "301");
    EXPECT_EQ(w.Room, "301");
    EXPECT_EQ(w.RequestBy, "DR. SANTOS");
    EXPECT_EQ(w.Station, "STATION 3F");

    showActive(&w);
    EXPECT_EQ(w.IDNum, "") << "cleared on every load";
    w.cmdClose->click();
    EXPECT_EQ(w.IDNum, "");
    EXPECT_EQ(w.RoomID, "");

    showActive(&w);
    // Escape hides the window and leaves the pick empty, as Close does.
    pressKey(&w, Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.IDNum, "");
}

TEST_F(TranscriptionTest, NoPatientsDisablesProcessAndPrint) {
    db().execute(QStringLiteral("UPDATE tbPharmaTranscription SET RecordStatus = 'R'"));
    frmTranscription w;
    showActive(&w);
    // With every line revoked, the grid keeps one blank row under its header, and Process and
    // Print are disabled.
    EXPECT_EQ(w.flexMSHList->rows(), 2);
    EXPECT_FALSE(w.cmdProcess->isEnabled());
    EXPECT_FALSE(w.cmdPrint->isEnabled());
}

TEST_F(TranscriptionTest, PrintsTheNoteThroughThePrinterDialog) {
    QTemporaryDir out;
    report::setPrintFolder(out.path());
    frmTranscription w;
    showActive(&w);
    w.flexMSHList->setRow(2);
    // Accepts the printer dialog as soon as it shows, so printing goes to the print folder.
    platform.modal->onNextShow([](QWidget& dialog) { static_cast<QDialog&>(dialog).accept(); });
    w.cmdPrint->click();
    // The print folder is reset right after the click, before any assertion can end the test
    // early.
    report::setPrintFolder(QString());
    EXPECT_EQ(platform.modal->shown(), QStringList{QStringLiteral("QPrintDialog")});
    EXPECT_EQ(QDir(out.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files),
              QStringList{QStringLiteral("TranscriptionNote-1.pdf")});
    EXPECT_TRUE(platform.messages->boxes().empty());
}

TEST_F(TranscriptionTest, NoteRendersAsItsGoldenFile) {
    std::shared_ptr<report::Report> note = report::Report::open(ResolveReportPath(QStringLiteral("TranscriptionNote.rpt")));
    // The note's tables are logged on to the Inventory database before it is rendered.
    LogOnReportTables(*note, QStringLiteral("Inventory"));
    // The parameter values are given in order: the admission, then a name.
    note->setParameterValues({QStringLiteral("1001"), QStringLiteral("MARIA SANTOS")});
    note->setPrintTime(QDateTime(QDate(2026, 1, 5), QTime(9, 30)));
    report::test::expectGolden(QStringLiteral("../../../cash/golden/TranscriptionNote.txt"), note->document().toText());
}

// The transcription mode loads the picked patient's waiting lines; Clear Row revokes one.
class TranscriptionModeTest : public TranscriptionTest {
protected:
    void SetUp() override {
        TranscriptionTest::SetUp();
        // The drug catalog component reaches the test database through the callback, and it is
        // installed as the global drug component.
        drugComponent = std::make_shared<suite::DrugCatalogComponent>([this] { return &db(); });
        ASSERT_TRUE(drugComponent->InitConnect(db().connectionString()));
        gComponents.gDrug = drugComponent;
        gDrugListByGeneric = true;
    }
    void TearDown() override {
        // The cash entry form is released before the global drug component is dropped.
        form.reset();
        gComponents.gDrug.reset();
        TranscriptionTest::TearDown();
    }
    std::shared_ptr<suite::DrugCatalogComponent> drugComponent;
};

TEST_F(TranscriptionModeTest, LoadsTheRequestAndClearRowRevokesALine) {
    // The pick is placed in Default() before the cash entry opens, because the transcription mode
    // reads it from there.
    frmTranscription::Default().IDNum = QStringLiteral("1001");
    frmTranscription::Default().RoomID = QStringLiteral("301");
    open();
    // Transcription mode is switched on before the form is shown, so the load picks up the patient
    // and the lines.
    form->setIsTransNote(true);
    showActive(form.get());
    EXPECT_TRUE(form->chkInPatient->isChecked());
    EXPECT_EQ(form->txtPatName->text(), "DELA CRUZ, JUAN SANTOS");
    EXPECT_EQ(form->ReferenceNumber(), "TN-1001");
    EXPECT_EQ(grid()->textMatrix(1, frmCashEntry::colCode), "2001");
    EXPECT_EQ(grid()->textMatrix(1, frmCashEntry::colQuantity), "2");
    // Each grid row keeps its transcription request number, which Clear Row uses to revoke that
    // line.
    EXPECT_EQ(grid()->textMatrix(1, frmCashEntry::colTranscriptionRequest), "TR000001");
    EXPECT_EQ(grid()->textMatrix(2, frmCashEntry::colCode), "2002");
    EXPECT_EQ(grid()->textMatrix(2, frmCashEntry::colQuantity), "4");
    // Two rows are loaded, one per waiting line, and the third row is empty.
    EXPECT_EQ(grid()->textMatrix(2, frmCashEntry::colAmount), "21.00") << "4 at the in-patient price";
    EXPECT_EQ(grid()->textMatrix(3, frmCashEntry::colCode), "");

    grid()->setRow(1);
    // The confirmation is answered Yes in advance.
    platform.messages->answer(vbYes);
    // Clear Row marks only the selected row's request as revoked, leaving 1001's other line
    // waiting.
    form->cmdClearRow_Click();
    EXPECT_EQ(db().query(QStringLiteral("SELECT RecordStatus FROM tbPharmaTranscription WHERE RequestNum = 'TR000001'"))
                  .text(QStringLiteral("RecordStatus")),
              "R");
    EXPECT_EQ(db().query(QStringLiteral("SELECT RecordStatus FROM tbPharmaTranscription WHERE RequestNum = 'TR000002'"))
                  .text(QStringLiteral("RecordStatus")),
              "");
    EXPECT_EQ(grid()->textMatrix(1, frmCashEntry::colCode), "2002") << "the line below moves up";
}

TEST_F(TranscriptionModeTest, AnUnknownPatientLoadsNothing) {
    // No waiting line matches this admission, so the grid stays empty.
    frmTranscription::Default().IDNum = QStringLiteral("4040");
    open();
    form->setIsTransNote(true);
    showActive(form.get());
    EXPECT_EQ(grid()->textMatrix(1, frmCashEntry::colCode), "");
    EXPECT_TRUE(platform.modal->shown().isEmpty()) << "mode 2 opens no picker";
}

} // namespace
} // namespace qx::test

namespace qx::test {
namespace {

// The two procedures on both engines: waiting patients in either order, and one line revoked.
class TranscriptionProceduresTest : public DbTest {};

TEST_P(TranscriptionProceduresTest, ListsWaitingPatientsAndRevokesOneLine) {
    addAdmittedPatient(db());
    addAdmittedPatient(db(), {.idNum = QStringLiteral("1002"),
                              .person = {.hospNum = QStringLiteral("H000002"), .lastName = QStringLiteral("ABAD")}});
    // The three lines get the numbers TR1 (1001), TR2 (1002) and TR3 (1001).
    int n = 0;
    for (const char* idNum : {"1001", "1002", "1001"})
        db().execute(QStringLiteral("INSERT INTO tbPharmaTranscription (RequestNum, RefNumber, IdNum, RoomID, RevenueID, "
                                    "GenericID, GenericName, Quantity, RecordStatus) VALUES (?, 'TN', ?, '301', 'PH', "
                                    "'501', 'AMOXICILLIN', 1, '')"),
                     {QStringLiteral("TR%1").arg(++n), QString::fromLatin1(idNum)});
    const auto patients = [&](int order) {
        QStringList ids;
        const auto rs = db().callProcedure(QStringLiteral("Pharma_PatientTranscription"),
                                           {{QStringLiteral("@RevenueID"), QStringLiteral("PH")}, {QStringLiteral("@Order"), order}});
        // A missing result set yields an empty list.
        for (int i = 0; rs && i < rs->recordCount(); ++i)
            ids << rs->valueAt(i, QStringLiteral("IDNum")).toString();
        return ids;
    };
    // Order 1 sorts by name (ABAD first), order 2 by first line (TR1 before TR2), and 1001 appears
    // once despite having two lines.
    EXPECT_EQ(patients(1), (QStringList{"1002", "1001"}));
    EXPECT_EQ(patients(2), (QStringList{"1001", "1002"}));

    // The padded " TR2 " still revokes TR2, leaving 1002 without a waiting line.
    db().callProcedure(QStringLiteral("Drug_RevokTranscription"),
                       {{QStringLiteral("@RequestNum"), QStringLiteral(" TR2 ")}, {QStringLiteral("@EmployeeCode"), QStringLiteral("E001")}});
    EXPECT_EQ(patients(1), QStringList{"1001"}) << "no waiting line left for 1002";
}

// Instantiates the procedure test once per database engine.
QX_ON_BOTH_ENGINES(TranscriptionProceduresTest);

} // namespace
} // namespace qx::test
