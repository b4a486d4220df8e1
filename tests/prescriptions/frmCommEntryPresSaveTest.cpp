/*
 * Exercises the save, print/save, print-prescription and posted-list buttons of the
 * communication-file entry screen against one admission with three pending take-home lines. SetUp
 * seeds the items and the lines. Helper methods read tables back as ordered, pipe-joined rows, so
 * a whole posting compares as a string list. Each test opens the screen, edits grid cells to shape
 * the lines, presses a button, and then checks the stock card, the take-home records, the request
 * states, the slip counters and the printed jobs. Looping tests clear the postings and statuses at
 * the end of each pass, so every case starts from the same pending lines.
 */
#include "SupervisorWindow.h"
#include "frmCommEntryPresFixture.h"
#include "PrintOuts.h"

#include "FailureInjection.h"
#include "SourceTree.h"
#include "charging/Numbering.h"
#include "charging/RequestLineStates.h"
#include "charging/SlipPrinting.h"
#include "platform/Values.h"
#include "platform/report/ReportPrinter.h"
#include "shell/frmDeletePassword.h"
#include "suite/ScreenPosting.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace qx::test {
namespace {

// Admission 1001 (H000001, room 301, doctor D001) with three take-home lines: PARACETAMOL 2 x 5.25
// (RQ1), AMOXICILLIN 3 x 12.00 (RQ2) and CEFTRIAXONE 1 x 250.00 (RQ3), 100 of each in stock.
class frmCommEntryPresSaveTest : public frmCommEntryPresTest {
protected:
    void SetUp() override {
        frmCommEntryPresTest::SetUp();
        // Returns early so that nothing is seeded after the base fixture skipped or failed.
        if (IsSkipped() || HasFatalFailure())
            return;
        gHostID = QStringLiteral("HOST1");
        gEmployeeName = QStringLiteral("JOSE C. REYES");
        gEmployeePosition = QStringLiteral("PHARMACIST");
        // A receipt limit of 20 keeps all three lines in one pass unless a test lowers it.
        gMaximumReceiptEntry = 20;
        addItem(db());
        addItem(db(), {.itemId = QStringLiteral("AMOX500"), .name = QStringLiteral("AMOXICILLIN"),
                       .description = QStringLiteral("500 MG CAP"), .genericId = QStringLiteral("G-AMOX"),
                       .genericName = QStringLiteral("AMOXICILLIN"), .priceIn = 12, .priceOut = 12});
        addItem(db(), {.itemId = QStringLiteral("CEF1G"), .name = QStringLiteral("CEFTRIAXONE"),
                       .description = QStringLiteral("1 G VIAL"), .genericId = QStringLiteral("G-CEF"),
                       .genericName = QStringLiteral("CEFTRIAXONE"), .priceIn = 250, .priceOut = 250});
        takeHome({.itemId = QStringLiteral("PARA500"), .quantity = 2, .requestNumber = QStringLiteral("RQ1")});
        takeHome({.itemId = QStringLiteral("AMOX500"), .quantity = 3, .requestNumber = QStringLiteral("RQ2"),
                  .at = QTime(10, 30)});
        takeHome({.itemId = QStringLiteral("CEF1G"), .quantity = 1, .requestNumber = QStringLiteral("RQ3"),
                  .at = QTime(10, 45)});
    }
    void TearDown() override {
        // Print output goes to a temporary folder that is deleted after the test, so the folder
        // setting and the recorded jobs are reset before the next test.
        report::setPrintFolder(QString());
        report::clearPrintedJobs();
        frmCommEntryPresTest::TearDown();
    }

    // Each record becomes its listed fields joined by '|', for example 'RQ1|P'; the order is the
    // SQL's ORDER BY.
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
    // Reads the first column of the first row as an integer. It serves both COUNT(*) and single
    // numeric values such as OnHand or Balance.
    qint64 count(const QString& sql, const QVariantList& binds = {}) {
        return db().query(sql, binds).value(0).toLongLong();
    }
    // Gives one entry per slip number with its line count, for example '<slip>|3' for three lines
    // under one slip.
    QStringList slips() {
        return rows(QStringLiteral("SELECT RefNum, COUNT(*) AS N FROM tbInvStockCard GROUP BY RefNum ORDER BY RefNum"),
                    {"RefNum", "N"});
    }
    // COALESCE turns a null reference or status into an empty field, so an unserved record reads
    // 'AMOX500|<slip>|'.
    QStringList homeMeds() {
        return rows(QStringLiteral("SELECT ItemID, COALESCE(ReferenceNum, '') AS R, COALESCE(RecordStatus, '') AS S "
                                   "FROM station.tbNurseHomeMeds ORDER BY ItemID"),
                    {"ItemID", "R", "S"});
    }
    QStringList requestStates() {
        return rows(QStringLiteral("SELECT RequestNumber, COALESCE(RecordStatus, '') AS S "
                                   "FROM station.tbNurseCommunicationFile ORDER BY RequestNumber"),
                    {"RequestNumber", "S"});
    }
    // Quantities are formatted to two decimals, so a request for 3 reads '3.00'.
    QStringList requestQuantities() {
        QStringList out;
        for (Recordset rs = db().query(QStringLiteral("SELECT Quantity FROM station.tbNurseCommunicationFile "
                                                      "ORDER BY RequestNumber"));
             !rs.eof(); rs.moveNext())
            out << Format(rs.value(QStringLiteral("Quantity")), QStringLiteral("0.00"));
        return out;
    }
    // Reads the current dispensing slip number; tests compare it before and after a save to see
    // whether a number was claimed.
    QString counter() { return gComponents.gDrug->Drug().Chargeslip().CurrentDispensingChargeSlip(); }
    // Save and print/save start disabled after loading, so the button is enabled before the click.
    // processEvents lets the work the click queues run before the checks.
    static void press(QPushButton* button) {
        button->setEnabled(true);
        button->click();
        QApplication::processEvents();
    }
    void setIssued(int row, const QString& quantity, const QString& amount) {
        form->flexMSEntry->setTextMatrix(row, P::kColIssued, quantity);
        form->flexMSEntry->setTextMatrix(row, P::kColAmount, amount);
    }
    // A cancelled line is marked by kCancelledLineState in the dosage column and by 'XXX' in its
    // quantity, stock and amount cells.
    void cancelLine(int row) {
        form->flexMSEntry->setTextMatrix(row, P::kColDosage, kCancelledLineState);
        for (int col : {P::kColRequested, P::kColIssued, P::kColStock, P::kColAmount})
            form->flexMSEntry->setTextMatrix(row, col, QStringLiteral("XXX"));
    }
    // Answers the supervisor window that a validating save opens, using the given supervisor; an
    // empty one is refused with 'Invalid Password.'.
    void approveAs(const QString& supervisor) { answerSupervisorWindow(*platform.modal, db(), supervisor); }
    void refuseAmoxicillin(bool on) {
        // While this is on, every insert of an AMOX500 line into tbInvStockCard fails, which stops
        // the save at the second line.
        RefuseInserts(db(), QStringLiteral("tbInvStockCard"), QStringLiteral("NEW.ItemID = 'AMOX500'"), on);
    }
};

// One pass: every line under one claimed slip with the values of the take-home save; the fully
// issued lines' records served, the partly issued one's only numbered; the station requests
// served; the screen closed.
TEST_P(frmCommEntryPresSaveTest, SavePostsThreeLinesUnderOneSlip) {
    P& f = open();
    ASSERT_EQ(f.flexMSEntry->rows(), 4);
    const QString before = counter();
    // Row 2 (AMOX500, 3 requested) is issued only 1 at 12.00, so its take-home record gets the
    // slip but no 'P', while its request is still marked served.
    setIssued(2, QStringLiteral("1"), QStringLiteral("12.00"));
    // The over-stock choice on row 1 is logged with PARACETAMOL's quantity and its 100 on hand.
    f.flexMSEntry->setTextMatrix(1, P::kColLogChoice, QStringLiteral("Proceed with Transaction"));
    f.flexMSEntry->setTextMatrix(1, P::kColRemarks, QStringLiteral("after meals"));
    press(f.cmdSave);

    EXPECT_TRUE(lastMessage().isEmpty()) << lastMessage().toStdString();
    // The slip is the number the counter showed before the save; the check near the end confirms
    // the counter has moved past it.
    const QString slip = before;
    EXPECT_EQ(slips(), QStringList{slip + "|3"});
    const QString shift = QString::number(frmShift::Default().Shift());
    // PARACETAMOL's amount is 2 x 5.25 = 10.5, and only row 1 carries a remark.
    EXPECT_EQ(rows(QStringLiteral("SELECT HospNum, IdNum, ItemID, Quantity, Amount, UserID, DosageID, RequestByID, "
                                  "LocationID, RoomID, Shift, SummaryCode, COALESCE(Remarks, '') AS R, RequestNumber, "
                                  "InOut, Communication, AuxValue, Sequence FROM tbInvStockCard ORDER BY ItemID"),
                   {"HospNum", "IdNum", "ItemID", "Quantity", "Amount", "UserID", "DosageID", "RequestByID",
                    "LocationID", "RoomID", "Shift", "SummaryCode", "R", "RequestNumber", "InOut", "Communication",
                    "AuxValue", "Sequence"}),
              (QStringList{"H000001|1001|AMOX500|1|12|1234|1 TAB Q4H|D001|20|301|" + shift + "|PH||RQ2|I|1|AMOX500|HOST1",
                           "H000001|1001|CEF1G|1|250|1234|1 TAB Q4H|D001|20|301|" + shift + "|PH||RQ3|I|1|CEF1G|HOST1",
                           "H000001|1001|PARA500|2|10.5|1234|1 TAB Q4H|D001|20|301|" + shift +
                               "|PH|after meals|RQ1|I|1|PARA500|HOST1"}));
    EXPECT_EQ(homeMeds(), (QStringList{"AMOX500|" + slip + "|", "CEF1G|" + slip + "|P", "PARA500|" + slip + "|P"}));
    EXPECT_EQ(requestStates(), (QStringList{"RQ1|P", "RQ2|P", "RQ3|P"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Choice, ItemID, Quantity, OnHand, UserID FROM tbPharmaOverStockLog"),
                   {"Choice", "ItemID", "Quantity", "OnHand", "UserID"}),
              QStringList{"Proceed with Transaction|PARA500|2|100|1234"});
    // Only the one issued AMOX500 leaves stock: 100 - 1 = 99.
    EXPECT_EQ(count(QStringLiteral("SELECT OnHand FROM tbInvent WHERE ItemID = 'AMOX500' AND LocationID = '20'")), 99);
    EXPECT_NE(counter(), before);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.CancelledForm());
    // A plain save prints nothing.
    EXPECT_TRUE(report::printedJobs().isEmpty());
}

// A failure at the second line leaves nothing: no line, no counter move, no record changed, no
// revocation; the screen stays with its lines and the mended save posts them once.
TEST_P(frmCommEntryPresSaveTest, AFailureLeavesNothingAndTheRetryPostsOnce) {
    refuseAmoxicillin(true);
    P& f = open();
    // Row 3 is cancelled, so the retry shows both the posted lines and the revoked RQ3.
    cancelLine(3);
    const QString before = counter();
    const QStringList meds = homeMeds();
    press(f.cmdSave);
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("The entries were not posted; nothing was saved.")))
        << lastMessage().toStdString();
    // No stock line, print row or document claim survives the failed pass.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPharmaChargePrint")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvDocumentClaim")), 0);
    EXPECT_EQ(counter(), before);
    EXPECT_EQ(homeMeds(), meds);
    EXPECT_EQ(requestStates(), (QStringList{"RQ1|", "RQ2|", "RQ3|"}));
    EXPECT_EQ(cell(1, P::kColPosted), QString());
    EXPECT_TRUE(f.isVisible());
    // The failure does not end the program.
    EXPECT_EQ(platform.programEnd->ended(), 0);

    refuseAmoxicillin(false);
    press(f.cmdSave);
    // The retry posts the two remaining lines under the same number the failed pass would have
    // claimed.
    EXPECT_EQ(slips(), QStringList{before + "|2"});
    EXPECT_EQ(requestStates(), (QStringList{"RQ1|P", "RQ2|P", "RQ3|R"}));
    EXPECT_FALSE(f.isVisible());
}


// Passes of MaximumReceiptEntry lines, each under its own number; below 1 it counts as 20.
TEST_P(frmCommEntryPresSaveTest, LinesArePostedInPassesOfTheReceiptLimit) {
    struct Case {
        int limit;
        QStringList lines;  // lines per slip, in claim order
    };
    // With three lines, a limit of 1 gives three slips of one line each, and a limit of 2 gives
    // slips of two lines and one line. A limit of 0 counts as 20 and puts all three lines under
    // one slip.
    const Case cases[] = {{1, {"1", "1", "1"}}, {2, {"2", "1"}}, {0, {"3"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        gMaximumReceiptEntry = qint16(c.limit);
        P& f = open();
        const QString first = counter();
        press(f.cmdSave);
        EXPECT_TRUE(lastMessage().isEmpty()) << lastMessage().toStdString();
        QStringList perSlip;
        // section(u'|', 1) keeps the count part of each 'slip|count' entry.
        for (const QString& slip : slips())
            perSlip << slip.section(u'|', 1);
        EXPECT_EQ(perSlip, c.lines);
        // The first slip in number order is the counter's number from before the save.
        EXPECT_EQ(slips().first().section(u'|', 0, 0), first);
        // Each line's take-home record carries the slip it was posted under.
        EXPECT_EQ(rows(QStringLiteral("SELECT h.ItemID FROM station.tbNurseHomeMeds h INNER JOIN tbInvStockCard s "
                                      "ON s.ItemID = h.ItemID AND s.RefNum = h.ReferenceNum ORDER BY h.ItemID"),
                       {"ItemID"}),
                  (QStringList{"AMOX500", "CEF1G", "PARA500"}));
        // The postings and statuses are cleared, so the next limit starts again from three pending
        // lines.
        OwnerExecute(db(), QStringLiteral("DELETE FROM tbInvStockCard"));
        db().execute(QStringLiteral("UPDATE station.tbNurseHomeMeds SET RecordStatus = NULL, ReferenceNum = NULL"));
        db().execute(QStringLiteral("UPDATE station.tbNurseCommunicationFile SET RecordStatus = NULL"));
    }
}

// The take-home records' reference number is the slip when it is free; a used one gives way to
// the counter's number. The counters: the employee's at QVH, the admission's under switch 22, the
// single one elsewhere.
TEST_P(frmCommEntryPresSaveTest, TheSlipNumberComesFromAFreeReferenceOrTheCounter) {
    enum Counter { Single, PerAdmission, Terminal };
    struct Case {
        const char* name;
        Counter kind;
        QString reference;  // on the take-home records
        bool referenceUsed;
        bool postedUnderReference;
    };
    const Case cases[] = {
        {"free reference", Single, "TH0001", false, true},
        {"used reference", Single, "TH0001", true, false},
        {"single counter", Single, "", false, false},
        {"per admission", PerAdmission, "", false, false},
        {"terminal at QVH", Terminal, "", false, false},
    };
    DrugCatalog::ChargeslipNumbers& numbers = gComponents.gDrug->Drug().Chargeslip();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gSiteCode = c.kind == Terminal ? QStringLiteral("QVH") : QString();
        // Switch 22 is rewritten on every pass: 1 selects the per-admission counter, and 0 leaves
        // the other counters.
        db().execute(QStringLiteral("DELETE FROM tbPharmaSwitch WHERE IDKey = '22'"));
        db().execute(QStringLiteral("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('22', ?)"),
                     {c.kind == PerAdmission ? 1 : 0});
        // Every take-home record gets the case's reference; an empty reference leaves the choice
        // to the counters.
        db().execute(QStringLiteral("UPDATE station.tbNurseHomeMeds SET ReferenceNum = ?"), {c.reference});
        // A stock line under another admission already carries the reference, which makes the
        // reference used.
        if (c.referenceUsed)
            db().execute(QStringLiteral("INSERT INTO tbInvStockCard (RefNum, ItemID, IdNum, LocationID, SummaryCode, "
                                        "TransDate) VALUES (?, 'CEF1G', '9999', '20', 'PH', ?)"),
                         {c.reference, db().serverNow()});
        // Reads whichever counter the case draws from: the employee's terminal counter, admission
        // 1001's counter, or the single one.
        const auto current = [&] {
            return c.kind == Terminal       ? GetTerminalChargeSlipNo(db(), gEmployeeCode)
                   : c.kind == PerAdmission ? numbers.CurrentDispensingChargeSlip(QStringLiteral("1001"))
                                            : numbers.CurrentDispensingChargeSlip();
        };
        if (c.kind == Terminal)
            AdvanceTerminalChargeSlipNo(db(), gEmployeeCode);  // the employee's counter exists
        // The single counter is read first, so the other cases can show it was not touched.
        const QString single = numbers.CurrentDispensingChargeSlip();
        const QString before = current();
        P& f = open();
        press(f.cmdSave);
        EXPECT_TRUE(lastMessage().isEmpty()) << lastMessage().toStdString();
        // A free reference is posted under as it stands; every other case posts under the number
        // its counter showed before the save.
        const QString slip = c.postedUnderReference ? c.reference : before;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = ?"), {slip}), 3);
        EXPECT_EQ(current() == before, c.postedUnderReference) << "the counter moves only for its own number";
        if (c.kind != Single) {
            EXPECT_EQ(numbers.CurrentDispensingChargeSlip(), single) << "the single counter is left alone";
        }
        if (c.kind == Terminal) {
            // The terminal number begins with C and ends with M.
            EXPECT_TRUE(slip.startsWith(u'C') && slip.endsWith(u'M')) << slip.toStdString();
        }
        EXPECT_EQ(homeMeds(), (QStringList{"AMOX500|" + slip + "|P", "CEF1G|" + slip + "|P", "PARA500|" + slip + "|P"}));
        // The postings and statuses are cleared so the next case starts from the pending lines.
        OwnerExecute(db(), QStringLiteral("DELETE FROM tbInvStockCard"));
        db().execute(QStringLiteral("UPDATE station.tbNurseHomeMeds SET RecordStatus = NULL, ReferenceNum = NULL"));
        db().execute(QStringLiteral("UPDATE station.tbNurseCommunicationFile SET RecordStatus = NULL"));
    }
}

// A cancelled line's request is revoked, the others served; the supervisor of a validating
// hospital is written on the slip's lines.
TEST_P(frmCommEntryPresSaveTest, CancelledLinesAreRevokedAndTheVerifierRecorded) {
    // With gHasValidation the save asks for a supervisor, which is answered here with 9001.
    gHasValidation = true;
    approveAs(QStringLiteral("9001"));
    P& f = open();
    // Row 2 is AMOX500, so RQ2 is revoked ('R') and only CEF1G and PARA500 are posted, each with
    // VerifyID 9001.
    cancelLine(2);
    press(f.cmdSave);
    EXPECT_TRUE(lastMessage().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(requestStates(), (QStringList{"RQ1|P", "RQ2|R", "RQ3|P"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemID, COALESCE(VerifyID, '') AS V FROM tbInvStockCard ORDER BY ItemID"),
                   {"ItemID", "V"}),
              (QStringList{"CEF1G|9001", "PARA500|9001"}));
    EXPECT_FALSE(f.isVisible());
}

// The checks in their order; each refusal leaves the database and the screen as they were.
TEST_P(frmCommEntryPresSaveTest, ChecksRefuseTheSave) {
    struct Case {
        const char* name;
        std::function<void(P&)> setup;
        QString message;  // empty: the save goes through
        // The reply given to any confirmation box; only the 5000.01 case answers No.
        int answer = vbYes;
    };
    const QString zero = QStringLiteral("Please check the quantity or amount of the entered items. Some entries have "
                                        "zero value!");
    const Case cases[] = {
        {"no doctor", [](P& f) { f.txtDocCode->clear(); }, "pls add requesting doctor.."},
        {"switch 9",
         [this](P& f) {
             db().execute(QStringLiteral("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('9', 1)"));
             f.flexMSEntry->setTextMatrix(1, P::kColStock, QStringLiteral("1"));
         },
         "Item(s) in the list has insufficient stocks. Unable to process request."},
        {"5000.00 asks nothing",
         [this](P&) {
             // An amount of exactly 5000.00 raises no question, so the save goes on to the
             // zero-value check, which row 2's 0 issued trips.
             setIssued(3, QStringLiteral("1"), QStringLiteral("5000.00"));
             setIssued(2, QStringLiteral("0"), QStringLiteral("0.00"));
         },
         zero},
        {"5000.01 asks, No stops",
         [this](P&) {
             // Any line above 5000.00 asks for confirmation, and the No answer stops the save with
             // a box titled 'MESSAGE'.
             setIssued(3, QStringLiteral("1"), QStringLiteral("5000.01"));
             setIssued(2, QStringLiteral("1"), QStringLiteral("5000.01"));
         },
         "Please verify entered Medicines. Some entries exceeded (P)5000.00. Proceed with transaction?", vbNo},
        {"no stocks left",
         [](P& f) {
             // With gAllowZeroOnHand set, a stock of 0 on row 2 refuses AMOXICILLIN by name, while
             // a stock of 2 below the 3 issued asks for a smaller quantity.
             gAllowZeroOnHand = true;
             f.flexMSEntry->setTextMatrix(2, P::kColStock, QStringLiteral("0"));
         },
         "AMOXICILLIN 500 MG CAP has no stocks left. The system can't process the specified item. Please Cancel / "
         "Delay Item."},
        {"stock below the issued",
         [](P& f) {
             gAllowZeroOnHand = true;
             f.flexMSEntry->setTextMatrix(2, P::kColStock, QStringLiteral("2"));
         },
         "AMOXICILLIN 500 MG CAP ==> Stock is not available to fill Prescription. Please enter quantity not greater "
         "than the stock onhand."},
        {"zero value", [this](P&) { setIssued(1, QStringLiteral("0"), QStringLiteral("10.50")); }, zero},
        {"supervisor refuses",
         [this](P&) {
             // An empty supervisor answer makes the validation refuse the save.
             gHasValidation = true;
             approveAs(QString());
         },
         "Invalid Password."},
        {"incomplete line", [](P& f) { f.flexMSEntry->setTextMatrix(2, P::kColDosage, QString()); },
         "Entries has incomplete information.  Please check."},
        {"inactive drug",
         [this](P&) {
             // Both the master row and the location row are set inactive, and the message names
             // the line by its position, 3.
             db().execute(QStringLiteral("UPDATE tbInvMaster SET ItemStatus = 1 WHERE ItemID = 'CEF1G'"));
             db().execute(QStringLiteral("UPDATE tbInvent SET ItemStatus = 1 WHERE ItemID = 'CEF1G'"));
         },
         "Drug in line  3 was set to inactive.\r\nPlease refer to pharmacy warehouse staff or choose another drug."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P& f = open();
        c.setup(f);
        // Cleared after the setup so that lastMessage is the one the save raised.
        platform.messages->clear();
        platform.messages->answer(static_cast<MsgBoxResult>(c.answer));
        press(f.cmdSave);
        EXPECT_EQ(lastMessage(), c.message);
        if (c.answer == vbNo) {
            EXPECT_EQ(platform.messages->last().title, QStringLiteral("MESSAGE"));
        }
        // Whichever check stops the save, no stock line is written, all requests stay pending and
        // the screen stays open.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")), 0);
        EXPECT_EQ(requestStates(), (QStringList{"RQ1|", "RQ2|", "RQ3|"}));
        EXPECT_TRUE(f.isVisible());
        // The form is dropped so the next case opens a fresh one over the same seeded lines.
        form.reset();
        // The globals and rows that any case may have changed are restored, whichever case changed
        // them.
        gAllowZeroOnHand = false;
        gHasValidation = false;
        db().execute(QStringLiteral("DELETE FROM tbPharmaSwitch WHERE IDKey = '9'"));
        db().execute(QStringLiteral("UPDATE tbInvMaster SET ItemStatus = 0"));
        db().execute(QStringLiteral("UPDATE tbInvent SET ItemStatus = 0"));
    }
}


// Print/Save: the slip of each pass printed in its copies with its header, the prescription of
// the Kelvar hospital with the issued quantities, CancelledForm False, the screen closed.
// A save stopped at the completeness check still repairs the balances of the grid's items on the
// slip shown, except at site TZNH.
TEST_P(frmCommEntryPresSaveTest, BalancesAreRecomputedExceptAtTZNH) {
    for (const char* site : {"", "TZNH"}) {
        SCOPED_TRACE(site);
        gSiteCode = QString::fromLatin1(site);
        OwnerExecute(db(), QStringLiteral("DELETE FROM tbInvStockCard"));
        // Stock of 5 before the older return is posted.
        db().execute(QStringLiteral("UPDATE tbInvent SET OnHand = 5 WHERE ItemID = 'PARA500' AND LocationID = '20'"));
        // An older line of the item the repair works from (a return leaving 10), then the slip's
        // line, whose balance (and the stock with it) a posting of another workstation has left wrong.
        DrugCatalog::Drug& drug = gComponents.gDrug->Drug();
        postAsTheScreensDo(drug, {.hospNum = QStringLiteral("H000009"), .idNum = QStringLiteral("9999"),
                                  .itemId = QStringLiteral("PARA500"), .when = db().serverNow().addSecs(-60),
                                  .slip = QStringLiteral("PREV"), .quantity = 5, .postOrReturn = 2,
                                  .memo = QStringLiteral("CM9")});
        // The slip's own posting of 2 should leave 10 - 2 = 8; its balance and the stock are then
        // both overwritten with 50.
        postAsTheScreensDo(drug, {.hospNum = QStringLiteral("H000001"), .idNum = QStringLiteral("1001"),
                                  .itemId = QStringLiteral("PARA500"), .when = db().serverNow(),
                                  .slip = QStringLiteral("OLD1"), .quantity = 2});
        db().execute(QStringLiteral("UPDATE tbInvStockCard SET Balance = 50 WHERE RefNum = 'OLD1'"));
        db().execute(QStringLiteral("UPDATE tbInvent SET OnHand = 50 WHERE ItemID = 'PARA500' AND LocationID = '20'"));
        P& f = open();
        // Showing OLD1 as the slip points the repair at that slip's lines.
        f.lblPatInfo[5]->setText(QStringLiteral("OLD1"));
        // A blank dosage on row 2 stops the save at the completeness check.
        f.flexMSEntry->setTextMatrix(2, P::kColDosage, QString());
        press(f.cmdSave);
        EXPECT_EQ(lastMessage(), QStringLiteral("Entries has incomplete information.  Please check."));
        // Outside TZNH the balance is rebuilt to 8; at TZNH the wrong 50 stays.
        EXPECT_EQ(count(QStringLiteral("SELECT Balance FROM tbInvStockCard WHERE RefNum = 'OLD1'")),
                  gSiteCode.isEmpty() ? 8 : 50);
    }
}

TEST_P(frmCommEntryPresSaveTest, PrintSavePrintsEachPassAndThePrescription) {
    for (const char* file : {"ChargeSlip.rpt", "DocPrescription.rpt"})
        ASSERT_TRUE(installShippedReport(platform.folders->program, QString::fromLatin1(file)));
    QTemporaryDir out;
    report::setPrintFolder(out.path());
    const auto text = [](const QString& pdf) { return printedText(pdf); };
    struct Case {
        const char* copies;
        int limit;
        int slips;
        int printsPerSlip;
    };
    // Copies '0' with a limit of 20 prints one slip once. Copies '3' with a limit of 2 splits the
    // three lines into two slips, each printed three times. Either way three prescriptions follow,
    // one per line.
    for (const Case& c : {Case{"0", 20, 1, 1}, Case{"3", 2, 2, 3}}) {
        SCOPED_TRACE(c.copies);
        report::clearPrintedJobs();
        SaveChargeSlipCopies(QString::fromLatin1(c.copies));
        gMaximumReceiptEntry = qint16(c.limit);
        P& f = open();
        // Set first, so the check after printing shows that print/save cleared it.
        f.setCancelledForm(true);
        // Row 2's issued 1 becomes RQ2's quantity, which is checked below.
        setIssued(2, QStringLiteral("1"), QStringLiteral("12.00"));
        const QString name = Trim(f.lblPatInfo[2]->text());
        press(f.cmdPinrtPresSave);
        EXPECT_TRUE(lastMessage().isEmpty()) << lastMessage().toStdString();
        QStringList numbers;
        for (const QString& slip : slips())
            numbers << slip.section(u'|', 0, 0);
        ASSERT_EQ(numbers.size(), c.slips);
        const auto jobs = report::printedJobs();
        ASSERT_EQ(int(jobs.size()), c.slips * c.printsPerSlip + 3) << "slips, then one prescription per line";
        for (int i = 0; i < c.slips; ++i) {
            // Job i x printsPerSlip is the first copy of slip i; each copy must carry the slip
            // number, 'CF', the employee name, the patient name and the admission.
            const QString printed = text(jobs[i * c.printsPerSlip].file);
            for (const QString& expected : {numbers[i], QStringLiteral("CF"), QStringLiteral("JOSE C. REYES"), name,
                                            QStringLiteral("1001")})
                EXPECT_TRUE(printed.contains(expected)) << expected.toStdString() << "\n" << printed.toStdString();
        }
        // The last job is the prescription of the last line, CEFTRIAXONE.
        EXPECT_TRUE(text(jobs.back().file).contains(QStringLiteral("CEFTRIAXONE")));
        EXPECT_EQ(count(QStringLiteral("SELECT Quantity FROM station.tbNurseCommunicationFile WHERE RequestNumber = 'RQ2'")),
                  1);
        EXPECT_FALSE(f.CancelledForm());
        EXPECT_FALSE(f.isVisible());
        // Resets the postings, the statuses and RQ2's quantity back to 3 for the next case.
        OwnerExecute(db(), QStringLiteral("DELETE FROM tbInvStockCard"));
        db().execute(QStringLiteral("UPDATE station.tbNurseHomeMeds SET RecordStatus = NULL, ReferenceNum = NULL"));
        db().execute(QStringLiteral("UPDATE station.tbNurseCommunicationFile SET RecordStatus = NULL, Quantity = 3 "
                                    "WHERE RequestNumber = 'RQ2'"));
        db().execute(QStringLiteral("UPDATE station.tbNurseCommunicationFile SET RecordStatus = NULL"));
    }
}

// Print/Save whose save is stopped by a check posts nothing, prints the doctor's prescription at a
// Kelvar hospital (nothing elsewhere) and closes the screen; CancelledForm is cleared only when a
// prescription printed.
TEST_P(frmCommEntryPresSaveTest, PrintSaveStoppedByACheckStillPrintsThePrescriptionAndCloses) {
    ASSERT_TRUE(installShippedReport(platform.folders->program, QStringLiteral("DocPrescription.rpt")));
    QTemporaryDir out;
    report::setPrintFolder(out.path());
    struct Case {
        const char* name;
        bool kelvar;
        int prescriptions;
    };
    for (const Case& c : {Case{"Kelvar hospital", true, 3}, Case{"other hospital", false, 0}}) {
        SCOPED_TRACE(c.name);
        // Kelvarin is written to the hospital info and the switches are reloaded, so the screen
        // sees the change.
        db().execute(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET Kelvarin = ?"), {c.kelvar ? 1 : 0});
        gPharmaSwitches.Load(db(), gSiteCode);
        report::clearPrintedJobs();
        P& f = open();
        f.setCancelledForm(true);
        const QStringList requested = requestQuantities();
        setIssued(1, QStringLiteral("1"), QStringLiteral("5.25"));
        f.flexMSEntry->setTextMatrix(2, P::kColDosage, QString());
        // The highest log id before the press, so only rows written by this press are counted.
        const QVariant loggedBefore = db().query(QStringLiteral("SELECT COALESCE(MAX(LogID), 0) FROM tbInvUserLog")).value(0);
        press(f.cmdPinrtPresSave);
        EXPECT_EQ(lastMessage(), QStringLiteral("Entries has incomplete information.  Please check."));
        // The balances it still recomputed are recorded as the refusal, never as a save.
        const Recordset log = db().query(QStringLiteral("SELECT Activity FROM tbInvUserLog WHERE LogID > ?"), {loggedBefore});
        // Exactly one row is written: the refusal.
        ASSERT_EQ(log.recordCount(), 1);
        EXPECT_EQ(log.valueAt(0, 0).toString(),
                  QStringLiteral("Refused save (Communication File Entry): Entries has incomplete information.  Please check."));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")), 0);
        EXPECT_EQ(requestStates(), (QStringList{"RQ1|", "RQ2|", "RQ3|"}));
        // Nothing was issued: the ward's requests still ask for what they asked.
        EXPECT_EQ(requestQuantities(), requested);
        // A Kelvar hospital prints three prescriptions, one per line; any other hospital prints
        // none.
        EXPECT_EQ(int(report::printedJobs().size()), c.prescriptions);
        EXPECT_FALSE(f.saveValidated());
        EXPECT_FALSE(f.isVisible());
        // CancelledForm stays set only where no prescription printed.
        EXPECT_EQ(f.CancelledForm(), !c.kelvar);
        form.reset();
    }
}

// A prescription query that returns no line prints nothing and leaves CancelledForm as it was.
TEST_P(frmCommEntryPresSaveTest, PrescriptionWithNoLineKeepsCancelledForm) {
    report::clearPrintedJobs();
    P& f = open();
    // With doctor D999 the prescription query finds no line.
    f.txtDocCode->setText(QStringLiteral("D999"));
    f.setCancelledForm(true);
    press(f.cmdPrintPrescription);
    EXPECT_TRUE(report::printedJobs().isEmpty());
    EXPECT_TRUE(f.CancelledForm());
    EXPECT_TRUE(f.isVisible());
}

// Print Prescription: the issued quantities written back to the open requests (cancelled lines
// left alone), one prescription per line, with the doctor's signature or without one.
TEST_P(frmCommEntryPresSaveTest, PrintPrescriptionWritesBackAndPrintsPerLine) {
    gSiteCode = QStringLiteral("SIKE");
    ASSERT_TRUE(installShippedReport(platform.folders->program, QStringLiteral("DocPrescription.rpt")));
    QTemporaryDir out;
    report::setPrintFolder(out.path());
    report::clearPrintedJobs();
    // The logo file is stored as doctor D001's signature image in tbDbImage.
    QFile logo(sourcePath(QStringLiteral("Reports/yrd3.bmp")));
    ASSERT_TRUE(logo.open(QIODevice::ReadOnly));
    db().execute(QStringLiteral("INSERT INTO build_file.tbDbImage (IDKey, FieldName, DbImage) VALUES ('D001', "
                                "'Doctor Sign', ?)"),
                 {logo.readAll()});
    P& f = open();
    // RQ1 takes the issued 1, cancelled row 2 leaves RQ2 at 3, and RQ3 keeps its 1.
    setIssued(1, QStringLiteral("1"), QStringLiteral("5.25"));
    cancelLine(2);
    f.setCancelledForm(true);
    press(f.cmdPrintPrescription);
    QStringList quantities;
    for (Recordset rs = db().query(QStringLiteral("SELECT Quantity FROM station.tbNurseCommunicationFile "
                                                  "ORDER BY RequestNumber"));
         !rs.eof(); rs.moveNext())
        quantities << Format(rs.value(QStringLiteral("Quantity")), QStringLiteral("0"));
    EXPECT_EQ(quantities, (QStringList{"1", "3", "1"}));
    EXPECT_FALSE(f.CancelledForm());
    EXPECT_TRUE(f.isVisible());
    // Counts the lines that pdfimages -list prints for a file, heading lines included, so only the
    // difference between two prints means anything.
    const auto images = [](const QString& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        // Waits up to 30 seconds for the tool to finish.
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(QLatin1Char('\n')).size();
    };
    ASSERT_EQ(report::printedJobs().size(), 3);
    const int signed_ = images(report::printedJobs()[0].file);
    // With the signature row removed, the first job of the second print must list one image fewer.
    db().execute(QStringLiteral("DELETE FROM build_file.tbDbImage"));
    press(f.cmdPrintPrescription);
    // The second press adds three more jobs, the first of them at index 3.
    ASSERT_EQ(report::printedJobs().size(), 6);
    EXPECT_EQ(images(report::printedJobs()[3].file), signed_ - 1) << "no signature without one on file";
}

// A substituted line carries another item than its request: the print leaves that request asking
// what it asked, while the other lines' requests take their issued quantities.
TEST_P(frmCommEntryPresSaveTest, PrintPrescriptionLeavesASubstitutedLinesRequestAsItWas) {
    ASSERT_TRUE(installShippedReport(platform.folders->program, QStringLiteral("DocPrescription.rpt")));
    QTemporaryDir out;
    report::setPrintFolder(out.path());
    P& f = open();
    // Starts from the stored quantities; only RQ2's entry is expected to change.
    QStringList expected = requestQuantities();
    setIssued(1, QStringLiteral("7"), QStringLiteral("36.75"));
    // Row 1 now carries SUBST9 instead of its request's PARA500, so RQ1 keeps its quantity despite
    // the 7 issued.
    f.flexMSEntry->setTextMatrix(1, P::kColCode, QStringLiteral("SUBST9"));
    setIssued(2, QStringLiteral("2"), QStringLiteral("10.50"));
    // Index 1 is RQ2, since the list is ordered by request number.
    expected[1] = QStringLiteral("2.00");
    press(f.cmdPrintPrescription);
    EXPECT_EQ(requestQuantities(), expected);
}

// The posted-medicine list opens for the admission shown.
TEST_P(frmCommEntryPresSaveTest, PostedListOpensForTheAdmission) {
    QString opened;
    // The opener for frmListPosted is replaced, so the test captures the IDNum it is given instead
    // of showing the list.
    RegisterWindowOpener(QStringLiteral("frmListPosted"), [&](const WindowValues& values) {
        opened = values.value(QStringLiteral("IDNum")).toString();
        return WindowValues{};
    });
    P& f = open();
    press(f.cmdPosted);
    EXPECT_EQ(opened, QStringLiteral("1001"));
}

} // namespace

// TEST_P cases run only once their suite is instantiated; QX_ON_BOTH_ENGINES instantiates this
// one.
QX_ON_BOTH_ENGINES(frmCommEntryPresSaveTest);

} // namespace qx::test
