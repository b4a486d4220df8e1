/*
 * Tests the save and print-and-save paths of the in-patient and out-patient request-serving
 * screens against a test database. Each test opens a screen through the serving fixture, marks or
 * edits grid lines, and presses a button. It then checks stock card rows, request states in the
 * nurse communication file, the over-stock log, stock on hand, the user log, message boxes and
 * print jobs. Tests that loop over cases clear the user log and restore stock and request states
 * at the end of each pass, so the next pass starts from the same pending requests.
 */
#include "TestDatabase.h"
#include "RequestServingFixture.h"

#include "FailureInjection.h"
#include "charging/SlipPrinting.h"
#include "charging/frmView.h"
#include "platform/report/Report.h"
#include "reports/frmVerification.h"
#include "shell/WorkingEmployee.h"
#include "shell/frmShift.h"

namespace qx::test {
namespace {

class RequestSaveTest : public RequestServingTest {
protected:
    // Returns one slip's stock card rows sorted by item, each joined with '|' in the listed column
    // order. Nullable columns are coalesced to empty so the expected strings show them as empty
    // fields.
    QStringList stockCard(const QString& slip) {
        return rows(QStringLiteral("SELECT HospNum, IdNum, ItemID, Quantity, Amount, UserID, DosageID, RequestByID, "
                                   "LocationID, COALESCE(TargetLocationID, '') AS T, RoomID, Shift, RevenueID, SummaryCode, "
                                   "COALESCE(ClinicID, '') AS C, ItemType, COALESCE(Remarks, '') AS R, RequestNumber, InOut, "
                                   "Communication, PostOrReturn, CreditMemoNum, Sequence, COALESCE(VerifyID, '') AS V "
                                   "FROM tbInvStockCard WHERE RefNum = ? ORDER BY ItemID"),
                    {"HospNum", "IdNum", "ItemID", "Quantity", "Amount", "UserID", "DosageID", "RequestByID", "LocationID",
                     "T", "RoomID", "Shift", "RevenueID", "SummaryCode", "C", "ItemType", "R", "RequestNumber", "InOut",
                     "Communication", "PostOrReturn", "CreditMemoNum", "Sequence", "V"},
                    {slip});
    }
};

// Line 1 served with an over-stock choice and a supervisor, line 2 cancelled, line 3 delayed;
// the number shown is already on the stock card, so the claim moves on.
TEST_P(RequestSaveTest, SavePostsServedLinesRevokesCancelledKeepsDelayed) {
    // The stock card records the current shift number, so the expected lines are built from it.
    const QString shift = QString::number(frmShift::Default().Shift());
    struct Case {
        bool inpatient;
        QStringList line;
        QStringList requests;
    };
    // In-patient admission 1001 posts with target 186, room 301 and InOut I. It serves RQ1 (P by
    // 1234), revokes RQ2 (R) and leaves RQ3 pending. Out-patient 5001A has no target, room OPD and
    // InOut O, and does the same to RQ4 to RQ6 while RQ1 to RQ3 stay untouched.
    const Case cases[] = {
        {true,
         {"H000001|1001|PARA500|2|10.5|1234|1 TAB Q4H|D001|20|186|301|" + shift +
          "|PH|PH||D||RQ1|I|1|1|PARA500|HOST1|9001"},
         {"RQ1|P|1234", "RQ2|R|1234", "RQ3||", "RQ4||", "RQ5||", "RQ6||"}},
        {false,
         {"H000101|5001A|PARA500|2|10.5|1234|1 TAB Q4H|D001|20||OPD|" + shift +
          "|PH|PH||D||RQ4|O|1|1|0|HOST1|9001"},
         {"RQ1||", "RQ2||", "RQ3||", "RQ4|P|1234", "RQ5|R|1234", "RQ6||"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inpatient ? "in-patient" : "out-patient");
        // With validation on, the approving supervisor 9001 is written as the VerifyID, the last
        // column of the expected line.
        gHasValidation = true;
        approveAs(QStringLiteral("9001"));
        ServedScreen s = open(c.inpatient);
        const QString shown = s.banner(5)->text().trimmed();
        const QString name = s.banner(2)->text().trimmed();
        // A stock card row under the number the banner shows makes that number taken, so the save
        // must claim a later one, which the check slip != shown confirms.
        db().execute(QStringLiteral("INSERT INTO tbInvStockCard (RefNum, ItemID, IdNum, LocationID, SummaryCode, TransDate) "
                                    "VALUES (?, 'CEF1G', '9999', '20', 'PH', ?)"),
                     {shown, db().serverNow()});
        // The in-patient screen's target location label becomes the stock card's TargetLocationID,
        // 186 in the expected line.
        if (c.inpatient)
            s.ip->lblTargetLocationID->setText(QStringLiteral("186"));
        s.set(1, 12, QStringLiteral("10.50"));
        // The over-stock choice is logged with the quantity and the on-hand count before posting:
        // 2 served of 100 on hand.
        s.set(1, s.overStockCol(), QStringLiteral("Proceed with Transaction"));
        s.mark(2, kCancelledLineState);
        s.mark(3, kDelayedLineState);
        platform.messages->clear();
        s.press(s.save());

        // The screen has closed and unloaded: the number is read from its message.
        ASSERT_EQ(platform.messages->boxes().size(), 1u);
        // The slip number is taken as everything after "ChargeSlip# : " in the single success
        // message.
        const QString slip = platform.messages->last().text.section(QStringLiteral("ChargeSlip# : "), 1);
        EXPECT_NE(slip, shown);
        EXPECT_EQ(stockCard(slip), c.line);
        EXPECT_EQ(requestStates(), c.requests);
        EXPECT_EQ(rows(QStringLiteral("SELECT Choice, ItemID, Quantity, OnHand, UserID FROM tbPharmaOverStockLog"),
                       {"Choice", "ItemID", "Quantity", "OnHand", "UserID"}),
                  QStringList{"Proceed with Transaction|PARA500|2|100|1234"});
        // Serving 2 of the 100 on hand leaves 98.
        EXPECT_EQ(count(QStringLiteral("SELECT OnHand FROM tbInvent WHERE ItemID = 'PARA500' AND LocationID = '20'")), 98);
        const QString text = QStringLiteral("Saved Request Under Patient : ") + name +
                             QStringLiteral(" |  ChargeSlip# : ") + slip;
        ASSERT_EQ(platform.messages->boxes().size(), 1u);
        EXPECT_EQ(platform.messages->last().text, text);
        EXPECT_EQ(platform.messages->last().style, vbInformation);
        EXPECT_EQ(userLog(), QStringList{text});
        EXPECT_FALSE(s.window()->isVisible());
        EXPECT_FALSE(s.cancelledForm());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPharmaChargePrint")), 0) << "Save stages nothing";
        EXPECT_TRUE(printJobs().isEmpty());
        // The next opening lists only the delayed request.
        ServedScreen again = open(c.inpatient);
        EXPECT_EQ(again.grid()->rows(), 2);
        EXPECT_EQ(again.cell(1, 1), "CEF1G");
        again.window()->close();
        // Resets state for the next case: the user log is cleared through the owner connection,
        // and the over-stock log, stock on hand and request states go back to their starting
        // values.
        AsDatabaseOwner(db(), [&](Connection& owner) { owner.execute(QStringLiteral("DELETE FROM tbInvUserLog")); });
        db().execute(QStringLiteral("DELETE FROM tbPharmaOverStockLog"));
        db().execute(QStringLiteral("UPDATE tbInvent SET OnHand = 100"));
        db().execute(QStringLiteral("UPDATE station.tbNurseCommunicationFile SET RecordStatus = NULL, ProcessBy = NULL"));
    }
}

// A save with no line left to post (every line cancelled) revokes the requests, says that nothing
// was posted, names no slip, logs the cancellations and leaves the next number free.
TEST_P(RequestSaveTest, NothingLeftToPostNamesNoSlipAndUsesNoNumber) {
    struct Case {
        const char* button;
        bool print;
    };
    // Both buttons must behave the same when nothing is left to post, including printing nothing.
    for (const Case& c : {Case{"Save", false}, Case{"Print / Save", true}}) {
        SCOPED_TRACE(c.button);
        printToFiles();
        // Opening and closing an out-patient screen first reads the number the next slip would
        // get, so that after the save it can be checked as still unused.
        ServedScreen other = open(false);
        const QString next = other.banner(5)->text().trimmed();
        other.window()->close();
        ServedScreen s = open(true);
        const QString name = s.banner(2)->text().trimmed();
        for (int row = 1; row <= 3; ++row)
            s.mark(row, kCancelledLineState);
        platform.messages->clear();
        s.press(c.print ? s.printSave() : s.save());
        EXPECT_EQ(platform.messages->texts(),
                  QStringList{"No medicine was left to post for patient : " + name + "; no charge slip was used."});
        // Only the three in-patient requests are revoked, by 1234; the out-patient requests RQ4 to
        // RQ6 stay pending.
        EXPECT_EQ(requestStates(), (QStringList{"RQ1|R|1234", "RQ2|R|1234", "RQ3|R|1234", "RQ4||", "RQ5||", "RQ6||"}));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")), 0);
        // One user-log entry lists every cancellation, followed by the patient's name and the
        // screen's title.
        EXPECT_EQ(userLog(), QStringList{"Saved cancellation of request RQ1, cancellation of request RQ2, cancellation of "
                                         "request RQ3 of " + name + " (" + s.window()->windowTitle() + ")"});
        OwnerExecute(db(), QStringLiteral("DELETE FROM tbInvUserLog"));
        EXPECT_TRUE(printJobs().isEmpty());
        EXPECT_FALSE(s.window()->isVisible());
        ServedScreen after = open(false);
        EXPECT_EQ(after.banner(5)->text().trimmed(), next) << "the number shown is still the next one";
        after.window()->close();
        // Puts the revoked requests back to pending for the second button's pass.
        db().execute(QStringLiteral("UPDATE station.tbNurseCommunicationFile SET RecordStatus = NULL, ProcessBy = NULL"));
    }
}

// One request number over several items: a cancelled line revokes its own item only; the other
// items of the request are served by the same save, not refused as served elsewhere.
TEST_P(RequestSaveTest, ACancelledLineRevokesOnlyItsItemOfTheRequest) {
    // Renumbering RQ2 and RQ3 as RQ1 puts three items under one request number; the grid then
    // shows three lines under its header, hence 4 rows.
    db().execute(QStringLiteral("UPDATE station.tbNurseCommunicationFile SET RequestNumber = 'RQ1' "
                                "WHERE RequestNumber IN ('RQ2', 'RQ3')"));
    ServedScreen s = open(true);
    ASSERT_EQ(s.grid()->rows(), 4);
    s.mark(2, kCancelledLineState);
    platform.messages->clear();
    s.press(s.save());
    EXPECT_EQ(rows(QStringLiteral("SELECT RequestNumber, ItemID, COALESCE(RecordStatus, '') AS S "
                                  "FROM station.tbNurseCommunicationFile WHERE IDNum = '1001' ORDER BY ItemID"),
                   {QStringLiteral("RequestNumber"), QStringLiteral("ItemID"), QStringLiteral("S")}),
              (QStringList{"RQ1|AMOX500|R", "RQ1|CEF1G|P", "RQ1|PARA500|P"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemID FROM tbInvStockCard ORDER BY ItemID"), {QStringLiteral("ItemID")}),
              (QStringList{"CEF1G", "PARA500"}));
}

// Both request screens opened by one employee and saved by another after a hand-over: refused
// without the right to serve requests, whatever his other rights; served under his code with it.
TEST_P(RequestSaveTest, AfterAHandOverTheSaveAsksTheRightToServeRequests) {
    for (bool inpatient : {true, false}) {
        SCOPED_TRACE(inpatient ? "in-patient" : "out-patient");
        struct Case { const char* rights; bool serves; };
        // Two rights strings saved for employee 1002: with the first the save is refused, with the
        // second it serves.
        for (const Case& c : {Case{"101111111", false}, Case{"010000000", true}}) {
            savePharmacyRights(db(), QStringLiteral("1002"), QString::fromLatin1(c.rights));
            // The screen loads as 1234, and the code is switched to 1002 before saving, as after a
            // hand-over; a served line must carry UserID 1002.
            gEmployeeCode = QStringLiteral("1234");
            ServedScreen s = open(inpatient);
            gEmployeeCode = QStringLiteral("1002");
            platform.messages->clear();
            s.press(s.save());
            const qint64 served = count(
                QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE UserID = '1002' AND IdNum = ?"), {s.patientId()});
            EXPECT_EQ(served > 0, c.serves) << c.rights;
            // A refused save leaves the screen open, so it is closed here before the next case
            // opens another.
            if (!c.serves) {
                EXPECT_EQ(platform.messages->texts(), QStringList{QStringLiteral("Unauthorized Access...")});
                EXPECT_TRUE(s.window()->isVisible());
                s.window()->close();
            }
        }
    }
}

// A failure after the second line's posting leaves nothing: no line, no revocation, no log, the
// counter where it was; the screen keeps its lines, and the mended save posts each line once.
TEST_P(RequestSaveTest, AFailureLeavesNoTraceAndTheRetryPostsOnce) {
    // Through the failure-injection helper, makes any stock card insert of AMOX500 fail while on,
    // which breaks the save after an earlier line was already written.
    const auto refuseAmoxicillin = [this](bool on) {
        RefuseInserts(db(), QStringLiteral("tbInvStockCard"), QStringLiteral("NEW.ItemID = 'AMOX500'"), on);
    };
    for (const bool inpatient : {true, false}) {
        SCOPED_TRACE(inpatient ? "in-patient" : "out-patient");
        refuseAmoxicillin(true);
        ServedScreen s = open(inpatient);
        const QString shown = s.banner(5)->text();
        // A cancelled line means the save would also revoke a request, so the unchanged request
        // states show the revocation was undone too.
        s.mark(3, kCancelledLineState);
        const QStringList before = requestStates();
        platform.messages->clear();
        s.press(s.printSave());
        ASSERT_EQ(platform.messages->boxes().size(), 1u);
        EXPECT_TRUE(platform.messages->last().text.startsWith(
            QStringLiteral("The entries were not posted; nothing was saved.")));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPharmaChargePrint")), 0);
        // The total on hand stays at the starting 300, so no deduction survived the failure.
        EXPECT_EQ(count(QStringLiteral("SELECT SUM(OnHand) FROM tbInvent")), 300);
        EXPECT_EQ(requestStates(), before);
        EXPECT_TRUE(userLog().isEmpty());
        EXPECT_EQ(s.cell(1, s.postedCol()), "");
        EXPECT_EQ(s.banner(5)->text(), shown);
        EXPECT_TRUE(s.window()->isVisible());
        // The failure is reported in a message; the program does not end.
        EXPECT_EQ(platform.programEnd->ended(), 0);

        // Mended, the same screen saves once, under the number that was free.
        refuseAmoxicillin(false);
        s.press(s.save());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = ?"), {shown.trimmed()}), 2);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")), 2);
        EXPECT_FALSE(s.window()->isVisible());
        // The stock card rows are removed as owner, and stock is reset, so the out-patient pass
        // starts empty.
        AsDatabaseOwner(db(), [&](Connection& owner) { owner.execute(QStringLiteral("DELETE FROM tbInvUserLog")); });
        OwnerExecute(db(), QStringLiteral("DELETE FROM tbInvStockCard"));
        db().execute(QStringLiteral("UPDATE tbInvent SET OnHand = 100"));
    }
}

// A request another workstation served meanwhile is not served twice.
TEST_P(RequestSaveTest, ARequestServedElsewhereMeanwhileFailsTheSave) {
    ServedScreen s = open(true);
    // Marking RQ2 posted after the screen loaded stands for another workstation serving it; the
    // save names that request, posts nothing and keeps the screen open.
    db().execute(QStringLiteral("UPDATE station.tbNurseCommunicationFile SET RecordStatus = 'P' WHERE RequestNumber = 'RQ2'"));
    s.press(s.save());
    EXPECT_TRUE(platform.messages->last().text.contains(QStringLiteral("Request RQ2 is no longer pending")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")), 0);
    EXPECT_TRUE(s.window()->isVisible());
}

// Print / Save: the slip of each screen with its header, in the copies or through the preview.
TEST_P(RequestSaveTest, PrintSaveStagesAndPrintsTheSlip) {
    printToFiles();
    // With two copies set, each print/save gives two print jobs.
    SaveChargeSlipCopies(QStringLiteral("2"));
    for (const bool inpatient : {true, false}) {
        SCOPED_TRACE(inpatient ? "in-patient" : "out-patient");
        clearPrintJobs();
        ServedScreen s = open(inpatient);
        const QString name = s.banner(2)->text().trimmed();
        platform.messages->clear();
        s.press(s.printSave());
        ASSERT_EQ(platform.messages->boxes().size(), 1u);
        const QString slip = platform.messages->last().text.section(QStringLiteral("ChargeSlip# : "), 1);
        const QString text = QStringLiteral("Saved and Print Request Under Patient : ") + name +
                             QStringLiteral(" |  ChargeSlip# : ") + slip;
        ASSERT_EQ(platform.messages->boxes().size(), 1u);
        EXPECT_EQ(platform.messages->last().text, text);
        // The print/save success box uses vbOKOnly, whereas the plain save's box uses
        // vbInformation.
        EXPECT_EQ(platform.messages->last().style, vbOKOnly);
        // The posting's line and, after it, the print's.
        EXPECT_EQ(userLog(), (QStringList{QStringLiteral("Printed Charge slip ") + slip,
                                          QStringLiteral("Saved Request Under Patient : ") + name +
                                              QStringLiteral(" |  ChargeSlip# : ") + slip}));
        // Staging writes three charge-print rows for the slip under the workstation name HOST1, as
        // many as the screen's three lines.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPharmaChargePrint WHERE UserID = 'HOST1' AND RefNum = ? "
                                       "AND IdNum = ?"),
                        {slip, s.patientId()}),
                  3);
        const QStringList jobs = printJobs();
        ASSERT_EQ(jobs.size(), 2) << "the copies setting";
        const QString printed = jobText(jobs.first());
        // The first job's text must hold the slip number, the patient's id, a served item's name
        // and the other fixed values listed.
        for (const QString& expected : {slip, QStringLiteral("CF"), QStringLiteral("JOSE C. REYES"), s.patientId(),
                                        QStringLiteral("AMOXICILLIN")})
            EXPECT_TRUE(printed.contains(expected)) << expected.toStdString() << "\n" << printed.toStdString();
        EXPECT_FALSE(s.window()->isVisible());
        AsDatabaseOwner(db(), [&](Connection& owner) { owner.execute(QStringLiteral("DELETE FROM tbInvUserLog")); });
    }
}

// The served slip prints what the screen posted: the in-patient slip its date and station, and
// both slips the prescriber as the doctor (the out-patient banner's room is no doctor).
TEST_P(RequestSaveTest, TheServedSlipPrintsDateStationAndPrescriber) {
    printToFiles();
    for (const bool inpatient : {true, false}) {
        SCOPED_TRACE(inpatient ? "in-patient" : "out-patient");
        clearPrintJobs();
        ServedScreen s = open(inpatient);
        // Banner 1 holds the station, 3 the doctor and 4 the room; on the out-patient screen the
        // room must not be printed as the doctor.
        const QString station = s.banner(1)->text().trimmed();
        const QString doctor = s.banner(3)->text().trimmed();
        const QString room = s.banner(4)->text().trimmed();
        ASSERT_FALSE(doctor.isEmpty());
        s.press(s.printSave());
        const QStringList jobs = printJobs();
        ASSERT_FALSE(jobs.isEmpty());
        const QString printed = jobText(jobs.first()).simplified();
        EXPECT_TRUE(printed.contains(QStringLiteral("Doctor: ") + doctor)) << printed.toStdString();
        EXPECT_FALSE(printed.contains(QStringLiteral("Doctor: ") + room)) << printed.toStdString();
        if (inpatient) {
            // The in-patient slip prints today's date in MM/dd/yyyy format.
            EXPECT_TRUE(printed.contains(QStringLiteral("Date: ") + QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"))))
                << printed.toStdString();
            EXPECT_TRUE(printed.contains(QStringLiteral("Station: ") + station)) << printed.toStdString();
        }
        AsDatabaseOwner(db(), [&](Connection& owner) { owner.execute(QStringLiteral("DELETE FROM tbInvUserLog")); });
    }
}

// Verification finds a slip the moment it is posted, as billing would once it has taken it in,
// and its report lists the slip's lines as posted.
TEST_P(RequestSaveTest, VerificationFindsTheServedSlipWithItsLines) {
    for (const bool inpatient : {true, false}) {
        SCOPED_TRACE(inpatient ? "in-patient" : "out-patient");
        ServedScreen s = open(inpatient);
        platform.messages->clear();
        s.press(s.save());
        const QString slip = platform.messages->last().text.section(QStringLiteral("ChargeSlip# : "), 1);
        ASSERT_FALSE(slip.isEmpty());
        // The lookup also finds the slip when it is given in lower case with spaces around it.
        EXPECT_TRUE(BillingKnowsReference(slip));
        EXPECT_TRUE(BillingKnowsReference(QStringLiteral(" ") + slip.toLower() + QStringLiteral(" ")));

        // Runs the Verification report for the slip and reads it as CSV. The header line is
        // dropped, and the first five fields of each line are kept and sorted so the comparison
        // does not depend on row order.
        const auto verification = report::Report::open(sourcePath(QStringLiteral("Reports/Verification.rpt")));
        verification->findParameter(QStringLiteral("@REFNUM"))->addCurrentValue(slip);
        verification->setConnection(&db());
        QStringList lines = verification->document().toCsv().split(u'\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        lines.removeFirst();
        for (QString& line : lines)
            line = line.section(u',', 0, 4);
        std::sort(lines.begin(), lines.end());
        const QString id = s.patientId();
        // The in-patient screen's paracetamol amount is 10.50 and the out-patient one's is 9.50.
        const QString paracetamol = inpatient ? QStringLiteral("10.50") : QStringLiteral("9.50");
        EXPECT_EQ(lines.join(u'|'), QStringList({id + ",AMOXICILLIN 500 MG CAP,Debit,1.00,12.00",
                                                 id + ",CEFTRIAXONE 1 G VIAL,Debit,1.00,250.00",
                                                 id + ",PARACETAMOL 500 MG TABLET,Debit,2.00," + paracetamol})
                                        .join(u'|'));
    }
}

// Another workstation closes the bill while his request screen is open: the save reads the account
// again inside its transaction and refuses in the words the load would have used; nothing is
// posted and the requests stay pending.
TEST_P(RequestSaveTest, AnAccountClosedSinceTheLoadRefusesTheSaveInTheLoadsWords) {
    const QDateTime now = db().serverNow();
    struct Case {
        const char* change;
        std::function<void()> apply;
        const char* told;
    };
    // A bill closed on an earlier day and one closed today are refused in different words.
    const Case cases[] = {
        {"bill closed yesterday",
         [&] { db().execute(QStringLiteral("UPDATE patient_data.tbPatient SET BillingDate = ? WHERE IDNum = '1001'"),
                            {now.addDays(-1)}); },
         "Patient bill is closed.  You are not allowed to enter charges."},
        {"bill closed today",
         [&] { db().execute(QStringLiteral("UPDATE patient_data.tbPatient SET BillingDate = ? WHERE IDNum = '1001'"),
                            {now}); },
         "Patient's bill has been closed today.  Please verify with Billing section."},
    };
    // Taken before any case, so each case must leave the requests exactly as pending as at the
    // start.
    const QStringList pending = requestStates();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        ServedScreen s = open(true);
        c.apply();
        platform.messages->clear();
        s.press(s.save());
        EXPECT_EQ(platform.messages->texts(), QStringList{QString::fromLatin1(c.told)});
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")), 0);
        EXPECT_EQ(requestStates(), pending);
        EXPECT_TRUE(userLog().isEmpty());
        EXPECT_TRUE(s.window()->isVisible()) << "the lines stay for another try";
        s.window()->close();
        // Reopens the account, and removes any discharge notice, so the next case and the final
        // save start from an open account.
        db().execute(QStringLiteral("UPDATE patient_data.tbPatient SET BillingDate = NULL, DcrDate = NULL WHERE IDNum = '1001'"));
        db().execute(QStringLiteral("DELETE FROM patient_data.tbDischargeNotice"));
    }
    // With the account open again the same screen serves.
    ServedScreen s = open(true);
    s.press(s.save());
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")), 0);
}

// The save decides as the load decides: a patient cleared, or discharged with late charges closed,
// while the screen is open is one the load would serve, so the save serves him too.
TEST_P(RequestSaveTest, WhatTheLoadServesTheSaveServes) {
    const QDateTime now = db().serverNow();
    ServedScreen s = open(true);
    // A discharge notice for PH cleared now, a DcrDate of now and LateCharges of 0 are all set
    // after the screen has loaded.
    db().execute(QStringLiteral("INSERT INTO patient_data.tbDischargeNotice (IDNum, DepartmentID, NoticeDate, ClearDate) "
                                "VALUES ('1001', 'PH', ?, ?)"),
                 {now, now});
    db().execute(QStringLiteral("UPDATE patient_data.tbPatient SET DcrDate = ?, LateCharges = 0 WHERE IDNum = '1001'"), {now});
    platform.messages->clear();
    s.press(s.save());
    // Neither the cleared refusal nor the late-charges refusal may appear, and lines must be
    // posted.
    for (const char* refusal : {"The Patient is already cleared.  Please verify with Billing section.",
                                "The Patient's account is not open for Late Charges. Kindly coordinate with the PARS Section!"})
        EXPECT_FALSE(platform.messages->texts().contains(QString::fromLatin1(refusal))) << refusal;
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")), 0);
}

// A print that cannot start is told once, plainly: no procedure chain, no success box after it.
TEST_P(RequestSaveTest, AFailedPrintIsTheOneMessageAndTheLinesStayPosted) {
    printToFiles();
    // A folder below a plain file can never be created, so the job cannot start.
    QFile blocker(QDir(printFolder.path()).filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder under a plain file cannot be created, so the print job fails while posting has
    // already happened.
    report::setPrintFolder(blocker.fileName() + QStringLiteral("/jobs"));
    ServedScreen s = open(true);
    const QString name = s.banner(2)->text().trimmed();
    platform.messages->clear();
    s.press(s.printSave());
    ASSERT_EQ(platform.messages->boxes().size(), 1u) << platform.messages->texts().join(u'|').toStdString();
    const QString text = platform.messages->last().text;
    // The only message box is the failure, so the slip number is read from the user log's save
    // entry.
    const QString slip = userLog().filter(QStringLiteral("ChargeSlip# : ")).value(0).section(QStringLiteral("ChargeSlip# : "), 1);
    ASSERT_FALSE(slip.isEmpty());
    // The log says what happened: the lines were saved, the slip was not printed.
    EXPECT_EQ(userLog(), (QStringList{QStringLiteral("Charge slip ") + slip + QStringLiteral(" was posted but not printed"),
                                      QStringLiteral("Saved Request Under Patient : ") + name +
                                          QStringLiteral(" |  ChargeSlip# : ") + slip}));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Charge slip ") + slip +
                                QStringLiteral(" was posted but could not be printed; reprint it from the posted medicines.")))
        << text.toStdString();
    // The message must not carry the procedure-chain text that is checked here.
    EXPECT_FALSE(text.contains(QStringLiteral("prjQuillax"))) << text.toStdString();
    EXPECT_EQ(platform.messages->last().style, vbExclamation);
    // The lines stay posted despite the failed print.
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = ?"), {slip}), 0);
}

// Switches 16 and 28 and the preview's own print decide the print-outs.
TEST_P(RequestSaveTest, PreviewAndCopiesBySwitches) {
    printToFiles();
    struct Case {
        const char* name;
        bool preview, printFirst, printFromPreview;
        int jobs;
    };
    // The expected job counts per case: 1 without preview, 1 when the preview is closed, 0 when
    // printed from the preview, and 2 when printed first and the preview then closed.
    const Case cases[] = {
        {"no preview", false, false, false, 1},
        {"preview closed", true, false, false, 1},
        {"printed from the preview", true, false, true, 0},
        {"printed first, preview closed", true, true, false, 2},
    };
    // Each case adds a new pending request, RQ7 then RQ8 and so on, and marks RQ1 to RQ3 posted,
    // so every in-patient screen has something to serve even after earlier cases posted.
    int request = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearPrintJobs();
        setPharmaSwitch(QStringLiteral("16"), c.preview);
        setPharmaSwitch(QStringLiteral("28"), c.printFirst);
        int previews = 0;
        // The hook counts each preview, sets whether the preview's own print was clicked, then
        // closes it so the save can continue.
        platform.modal->onShow<frmView>([&](frmView& w) {
            ++previews;
            w.clickedPrint = c.printFromPreview;
            w.close();
        });
        addPendingRequest(db(), {.requestNumber = QStringLiteral("RQ%1").arg(request++)});
        db().execute(QStringLiteral("UPDATE station.tbNurseCommunicationFile SET RecordStatus = 'P' "
                                    "WHERE RequestNumber IN ('RQ1', 'RQ2', 'RQ3')"));
        ServedScreen s = open(true);
        s.press(s.printSave());
        EXPECT_EQ(previews, c.preview ? 1 : 0);
        EXPECT_EQ(int(printJobs().size()), c.jobs);
    }
}

TEST_P(RequestSaveTest, DrugProfileOpensTheProfileReport) {
    ServedScreen s = open(true);
    int shown = 0;
    platform.modal->onShow<frmView>([&](frmView& w) {
        ++shown;
        // The profile viewer is asked for report 16 with the admission, name and hospital number
        // of the screen's patient.
        EXPECT_EQ(w.WhatReport(), 16);
        EXPECT_EQ(w.AdmNum(), "1001");
        EXPECT_EQ(w.PatientName(), s.banner(2)->text().trimmed());
        EXPECT_EQ(w.HospNum(), "H000001");
        w.close();
    });
    // Opening the profile saves nothing and leaves the screen open.
    s.press(s.ip->cmdDrugProfile);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(s.window()->isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")), 0);
}

} // namespace

// Registers the parameterised save tests to run on both database engines.
QX_ON_BOTH_ENGINES(RequestSaveTest);

} // namespace qx::test
