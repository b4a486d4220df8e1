/*
 * Drives the in-patient request screen's cancel, delay and exit paths against two pending requests
 * for patient 1001. Each test loads the form, puts the grid's editor on a line, clicks a button
 * and answers the confirmation through the platform's scripted message boxes. Results are read
 * from the request rows' status and server pair, from the user log, and from the grid's cells and
 * total label. Cancel writes both the request and the log, delay writes only the log and the line,
 * and leaving by exit or Escape writes neither.
 */
#include "TestDatabase.h"
#include "frmCommEntryFixture.h"

#include "charging/ChargeGrid.h"
#include "charging/ChargeGridNavigation.h"
#include "platform/Values.h"
#include "requests/RequestWindowOpeners.h"

#include <QApplication>

namespace qx::test {
namespace {

using C = frmCommEntry;

// Patient 1001 with two lines: PARACETAMOL 2 x 5.25 (RQ1) and AMOXICILLIN 1 x 12.00 (RQ2).
class frmCommEntryCancelTest : public frmCommEntryTest {
protected:
    void SetUp() override {
        frmCommEntryTest::SetUp();
        if (IsSkipped())
            return;
        // RQ1 takes the default item and date; RQ2 names AMOX500 and a fixed time, and its number
        // sorts it second in statuses().
        addItem(db());
        addItem(db(), {.itemId = QStringLiteral("AMOX500"), .name = QStringLiteral("AMOXICILLIN"), .priceIn = 12});
        request({.spec = {.quantity = 2, .requestNumber = QStringLiteral("RQ1")}});
        request({.spec = {.itemId = QStringLiteral("AMOX500"), .quantity = 1, .requestNumber = QStringLiteral("RQ2"),
                          .requestDate = QDateTime(QDate(2026, 1, 5), QTime(11, 0))}});
    }
    QString cell(const frmCommEntry& form, int row, int col) const { return form.grdItemList->textMatrix(row, col); }
    // Every request pending again, the user log empty, at a hospital with the mode value or not.
    void startOver(bool kelvar) {
        // Nulling both columns makes every request read "/" in statuses() again, so each pass of a
        // two-mode loop starts from the same pending requests.
        db().execute(QStringLiteral("UPDATE station.tbNurseCommunicationFile SET RecordStatus = NULL, ProcessBy = NULL"));
        // The log is emptied through the owner connection, so userLog() shows only what the coming
        // pass writes.
        AsDatabaseOwner(db(), [&](Connection& owner) { owner.execute(QStringLiteral("DELETE FROM tbInvUserLog")); });
        // The row is replaced rather than updated, so exactly one hospital row carries the
        // Kelvarin value this pass needs: 1 when kelvar, 0 otherwise.
        db().execute(QStringLiteral("DELETE FROM patient_data.tbHospitalInfo"));
        db().execute(QStringLiteral("INSERT INTO patient_data.tbHospitalInfo (Kelvarin) VALUES (?)"), {kelvar ? 1 : 0});
        // Reloads gPharmaSwitches from the changed hospital row before the pass loads its form.
        gPharmaSwitches.Load(db(), gSiteCode);
    }
    QStringList statuses() {
        QStringList list;
        // COALESCE turns NULL into empty text, so a pending request reads "/" and one cancelled by
        // employee E reads "C/E"; RQ1 comes first.
        for (Recordset rs = db().query(QStringLiteral("SELECT COALESCE(RecordStatus, '') AS S, COALESCE(ProcessBy, '') AS P "
                                                      "FROM station.tbNurseCommunicationFile ORDER BY RequestNumber"));
             !rs.eof(); rs.moveNext())
            list << rs.text(QStringLiteral("S")) + u'/' + rs.text(QStringLiteral("P"));
        return list;
    }
    QStringList userLog() {
        QStringList lines;
        // Sorted by text, so the expected list does not depend on the order of writing.
        for (Recordset rs = db().query(QStringLiteral("SELECT Activity FROM tbInvUserLog ORDER BY Activity")); !rs.eof();
             rs.moveNext())
            lines << rs.text(QStringLiteral("Activity"));
        return lines;
    }
    static QStringList line(const frmCommEntry& form, int row) {
        QStringList cells;
        // The expected lists hold six cells: the two ends carry the state and the four between
        // read XXX.
        for (int col = C::kColDosage; col <= C::kColRemarks; ++col)
            cells << form.grdItemList->textMatrix(row, col);
        return cells;
    }
};

TEST_P(frmCommEntryCancelTest, CancelRevokesTheRequestAtOnceAndMarksTheLine) {
    // Both hospital modes must give the same question, revocation and marks.
    for (const bool kelvar : {false, true}) {
        SCOPED_TRACE(kelvar ? "Kelvar mode, with the mode value" : "four values");
        startOver(kelvar);
        auto form = load();
        showActive(form.get());
        openEditorAt(*form->chargeGrid(), 1, C::kColIssued);
        // The trimmed name from banner label 2 is what the log line ends with.
        const QString name = Trim(form->lblPatInfo[2]->text());

        // Answering No first shows the question comes before any write: both requests stay pending
        // and the dosage cell keeps its text.
        platform.messages->answer(vbNo);
        form->cmdCancel->click();
        EXPECT_EQ(platform.messages->last().text, QStringLiteral("Are you sure to cancel the request?"));
        EXPECT_EQ(platform.messages->last().style, vbYesNo | vbQuestion);
        EXPECT_EQ(statuses(), (QStringList{"/", "/"}));
        EXPECT_EQ(cell(*form, 1, C::kColDosage), QStringLiteral("1 TAB Q4H"));

        platform.messages->answer(vbYes);
        form->cmdCancel->click();
        // Yes writes C and the logged-in employee's code to RQ1 only.
        EXPECT_EQ(statuses(), (QStringList{"C/" + login->EmployeeCode(), "/"}));
        EXPECT_EQ(line(*form, 1), (QStringList{"CANCELLED", "XXX", "XXX", "XXX", "XXX", "CANCELLED"}));
        EXPECT_EQ(form->grdItemList->cellPicture(1, C::kColSCDiscount).toImage(), form->pictures().greyedBox.toImage());
        // The total drops by the cancelled 2 x 5.25 = 10.50 line, from 22.50 to AMOXICILLIN's
        // 12.00.
        EXPECT_EQ(form->lblPatInfo[6]->text(), QStringLiteral("12.00"));
        EXPECT_EQ(userLog(), QStringList{"Cancelled Request ItemID# : PARA500 | Under Patient : " + name});
        // The cancel closes the editor but leaves the grid on the issued column.
        EXPECT_FALSE(form->chargeGrid()->isEditorVisible());
        EXPECT_EQ(form->grdItemList->col(), C::kColIssued);
        // Entered again, the cancelled line takes no editor and no second cancel button.
        openEditorAt(*form->chargeGrid(), 2, C::kColIssued);
        EXPECT_TRUE(form->cmdCancel->isEnabled());
        openEditorAt(*form->chargeGrid(), 1, C::kColIssued);
        EXPECT_FALSE(form->chargeGrid()->isEditorVisible());
        EXPECT_FALSE(form->cmdCancel->isEnabled());
    }
}

// The cancel revokes the request the line shows and no other: a second request of the same item
// (another round, another station) stays pending and is served by its own line.
TEST_P(frmCommEntryCancelTest, CancelRevokesOnlyTheLinesOwnRequest) {
    // RQ3 repeats PARACETAMOL at a later time, so only the request number tells its line from
    // RQ1's.
    request({.spec = {.quantity = 3, .requestNumber = QStringLiteral("RQ3"),
                      .requestDate = QDateTime(QDate(2026, 1, 5), QTime(12, 0))}});
    auto form = load();
    showActive(form.get());
    int row = 1;
    // Finds RQ3's line by its request-number cell instead of assuming a row; the assert stops the
    // test if no line shows it.
    while (row < form->grdItemList->rows() && cell(*form, row, C::kColRequestNumber) != QLatin1String("RQ3"))
        ++row;
    ASSERT_LT(row, form->grdItemList->rows());
    openEditorAt(*form->chargeGrid(), row, C::kColIssued);
    platform.messages->answer(vbYes);
    form->cmdCancel->click();
    // In RequestNumber order only the third, RQ3, is cancelled; RQ1 of the same item stays
    // pending.
    EXPECT_EQ(statuses(), (QStringList{"/", "/", "C/" + login->EmployeeCode()}));
}

// A request another workstation served (or cancelled) after the screen loaded is told so: the
// line is neither marked cancelled nor logged, and the request stays as the other left it.
TEST_P(frmCommEntryCancelTest, ACancelThatFindsNothingPendingSaysSoAndMarksNothing) {
    for (const bool kelvar : {false, true}) {
        SCOPED_TRACE(kelvar ? "Kelvar mode, with the mode value" : "four values");
        startOver(kelvar);
        auto form = load();
        showActive(form.get());
        // The change lands after load(), so the grid still shows RQ1 as pending when the cancel is
        // pressed.
        db().execute(QStringLiteral("UPDATE station.tbNurseCommunicationFile SET RecordStatus = 'S', ProcessBy = 'OTHER' "
                                    "WHERE RequestNumber = 'RQ1'"));
        openEditorAt(*form->chargeGrid(), 1, C::kColIssued);
        platform.messages->answer(vbYes);
        form->cmdCancel->click();
        EXPECT_EQ(platform.messages->last().text,
                  QStringLiteral("Request RQ1 is no longer pending: it was served or cancelled at another workstation."));
        // The other workstation's S/OTHER stays; this employee's C is not written over it.
        EXPECT_EQ(statuses(), (QStringList{"S/OTHER", "/"}));
        EXPECT_EQ(cell(*form, 1, C::kColDosage), QStringLiteral("1 TAB Q4H"));
        EXPECT_EQ(userLog(), QStringList{});
    }
}

TEST_P(frmCommEntryCancelTest, DelayMarksTheScreenOnly) {
    auto form = load();
    showActive(form.get());
    openEditorAt(*form->chargeGrid(), 2, C::kColIssued);
    const QString name = Trim(form->lblPatInfo[2]->text());
    platform.messages->answer(vbYes);
    form->cmdDelay->click();
    EXPECT_EQ(platform.messages->last().text, QStringLiteral("Are you sure to delay this item?"));
    EXPECT_EQ(line(*form, 2), (QStringList{"DELAYED", "XXX", "XXX", "XXX", "XXX", "DELAYED"}));
    // Delaying the 1 x 12.00 AMOXICILLIN line leaves PARACETAMOL's 2 x 5.25 = 10.50 as the total.
    EXPECT_EQ(form->lblPatInfo[6]->text(), QStringLiteral("10.50"));
    // Unlike cancel, no request row changes.
    EXPECT_EQ(statuses(), (QStringList{"/", "/"}));
    EXPECT_EQ(userLog(), QStringList{"Delayed Request ItemID# : AMOX500 | Under Patient : " + name});
    // A delayed line is still edited.
    openEditorAt(*form->chargeGrid(), 2, C::kColIssued);
    EXPECT_TRUE(form->chargeGrid()->isEditorVisible());
}

TEST_P(frmCommEntryCancelTest, NothingToCancelOnABlankLineOrWithoutARequest) {
    auto form = load();
    showActive(form.get());
    form->grdItemList->setTextMatrix(2, C::kColRequestNumber, QString());
    form->grdItemList->setRow(2);
    form->cmdCancel->click();
    form->cmdDelay->click();
    form->grdItemList->setRows(4);
    form->grdItemList->setRow(3);
    form->cmdCancel->click();
    // A line whose drug code is gone is no item either.
    form->grdItemList->setTextMatrix(1, C::kColCode, QString());
    form->grdItemList->setRow(1);
    form->cmdCancel->click();
    form->cmdDelay->click();
    // No question and no error box came from any of these clicks.
    EXPECT_TRUE(platform.messages->boxes().empty());
    EXPECT_EQ(statuses(), (QStringList{"/", "/"}));
    EXPECT_TRUE(cell(*form, 3, C::kColDosage).isEmpty());
    EXPECT_TRUE(userLog().isEmpty());
}

TEST_P(frmCommEntryCancelTest, ExitAndEscapeLeaveWithoutServingThroughTheOpener) {
    // Registering the openers lets OpenWindow reach the form by its menu key.
    RegisterRequestWindowOpeners();
    int shown = 0;
    // Runs at each modal showing: the first leaves by the close button, the second by Escape.
    platform.modal->onShow<frmCommEntry>([&](frmCommEntry& form) {
        ++shown;
        if (shown == 1) {
            form.cmdClose->click();
            return;
        }
        openEditorAt(*form.chargeGrid(), 1, C::kColIssued);
        pressKey(form.txtEntry(), Qt::Key_Escape, QStringLiteral("\x1b"));  // gives up the edit
        QApplication::processEvents();
        // Only this second Escape, pressed on the grid with no editor open, leaves the form.
        pressKey(form.grdItemList.data(), Qt::Key_Escape, QStringLiteral("\x1b"));
        QApplication::processEvents();
    });
    const WindowValues inputs{{QStringLiteral("RequestedStationID"), QStringLiteral("3F")},
                              {QStringLiteral("PatientID"), QStringLiteral("1001")}};
    for (int use = 1; use <= 2; ++use) {
        SCOPED_TRACE(use);
        // Cleared before each opening, so a true result can come only from this use.
        frmCommEntry::Default().setCancelledForm(false);
        // Both ways of leaving hand CancelledForm true back to the opener and unload the default
        // form.
        EXPECT_TRUE(OpenWindow(QStringLiteral("mnuPending.frmCommEntry"), inputs).value(QStringLiteral("CancelledForm")).toBool());
        EXPECT_FALSE(frmCommEntry::Default().isLoaded());
    }
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(statuses(), (QStringList{"/", "/"}));
    EXPECT_TRUE(userLog().isEmpty());
    // Clears the flag the last use left on the default form.
    frmCommEntry::Default().setCancelledForm(false);
}

// Runs each test above once per engine.
QX_ON_BOTH_ENGINES(frmCommEntryCancelTest);

} // namespace
} // namespace qx::test
