/*
 * Drives the pharmacy main window's discharge-notice flow against a database. The fixture seeds
 * two admissions: 1001 has an open pharmacy notice and 1002 has a notice already cleared. It also
 * installs a fresh main window with both agents loaded. Each test registers handlers with the
 * scripted modal service before calling Load_Discharge_Notice, so the handlers run while
 * frmDischargeNotice, and then frmClearPatient, are shown modally. The tests check the list's
 * columns, the pending-request and credit-memo guards, a single recorded clearance and its
 * read-only view, a clearance raced from elsewhere, and the notice and wizard timers once the list
 * closes.
 */
#include "Builders.h"
#include "FailureInjection.h"
#include "MainWindowFixture.h"
#include "mainwindow/frmClearPatient.h"
#include "mainwindow/frmDischargeNotice.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace qx::test {
namespace {

// Two admissions with a pharmacy notice: DELA CRUZ (1001) open, ABAD (1002) cleared; the
// session's main window with its characters, as start-up leaves it.
class DischargeNoticeTest : public MainWindowTestOn<DbTest> {
protected:
    // The base may mark the engine skipped, and then nothing is seeded. The item and both
    // admissions go in before the notice rows that name their admission numbers, and the window is
    // built last so it starts with the data in place.
    void SetUp() override {
        MainWindowTestOn<DbTest>::SetUp();
        if (IsSkipped())
            return;
        addItem(db());
        addAdmittedPatient(db());
        // The second admission overrides only the admission number, hospital number and last name
        // of the builder's defaults, which gives the list its second row.
        addAdmittedPatient(db(), {.idNum = QStringLiteral("1002"),
                                  .person = {.hospNum = QStringLiteral("H000002"), .lastName = QStringLiteral("ABAD")}});
        const QDateTime notice(QDate(2026, 1, 9), QTime(7, 45));
        // The open notice has a notice date, an ordered date, a discharge nurse and remarks, but
        // no clear date. The list marks it "open" and shows its notice time.
        db().execute(QStringLiteral("INSERT INTO patient_data.tbDischargeNotice (IDNum, DepartmentID, NoticeDate, OrderedDate, "
                                    "DischargeNurse, Remarks) VALUES ('1001', 'PH', ?, ?, 'N. SANTOS', 'MAY GO HOME')"),
                     {notice, notice});
        // The cleared notice has a NULL notice date, a clear date, user '8' and clear remarks. The
        // list marks it "clear" with an empty time column, and the second test reopens it to check
        // the read-only view.
        db().execute(QStringLiteral("INSERT INTO patient_data.tbDischargeNotice (IDNum, DepartmentID, NoticeDate, ClearDate, "
                                    "UserID, ClearRemarks) VALUES ('1002', 'PH', NULL, ?, '8', 'NO MEDS LEFT')"),
                     {notice});
        // gMainForm takes the window through reset. mainWindow keeps a plain pointer to it for the
        // timer and agent checks.
        auto* main = new frmPharma;
        main->Agent1.Load(QStringLiteral("merlin"));
        main->agtPeedy.Load(QStringLiteral("peedy"));
        gMainForm.reset(main);
        mainWindow = main;
    }
    // Finds a row by comparing column 2 (Adm. #) with idNum, and returns nullptr when no row
    // matches. choose relies on the number being listed.
    QTreeWidgetItem* rowOf(frmDischargeNotice& w, const QString& idNum) {
        for (int i = 0; i < w.lvwRequest->topLevelItemCount(); ++i)
            if (w.lvwRequest->topLevelItem(i)->text(2) == idNum)
                return w.lvwRequest->topLevelItem(i);
        return nullptr;
    }
    // The row is made current and selected before Select is clicked, because the first test shows
    // that Select does nothing without a selection.
    void choose(frmDischargeNotice& w, const QString& idNum) {
        QTreeWidgetItem* row = rowOf(w, idNum);
        w.lvwRequest->setCurrentItem(row);
        row->setSelected(true);
        w.cmdSelect->click();
    }
    frmPharma* mainWindow = nullptr;
};

// The handler runs while the list is modal. After cmdClose, control returns from
// Load_Discharge_Notice, and the checks that follow look at what it leaves behind.
TEST_P(DischargeNoticeTest, ListShowsTheNoticesAndSelectRefusesPendingRequests) {
    frmDischargeNotice& list = frmDischargeNotice::Default();
    platform.modal->onShow<frmDischargeNotice>([&](frmDischargeNotice& w) {
        QStringList headers;
        for (int c = 0; c < w.lvwRequest->columnCount(); ++c)
            headers << w.lvwRequest->headerItem()->text(c);
        // Column 3 is headed Billing Date, yet it holds the notice's discharge nurse, as the row
        // checks below show.
        EXPECT_EQ(headers.join(u'|'), QStringLiteral("Patient|Room|Adm. #|Billing Date|Notice Time"));
        ASSERT_EQ(w.lvwRequest->topLevelItemCount(), 2);
        EXPECT_EQ(rowOf(w, "1001")->text(0), QStringLiteral("DELA CRUZ, JUAN SANTOS"));
        EXPECT_EQ(rowOf(w, "1001")->text(3), QStringLiteral("N. SANTOS"));
        EXPECT_EQ(rowOf(w, "1001")->text(4), GeneralDateText(QDateTime(QDate(2026, 1, 9), QTime(7, 45))));
        // The UserRole data of column 0 separates open notices from cleared ones, independently of
        // the visible text.
        EXPECT_EQ(rowOf(w, "1001")->data(0, Qt::UserRole), QStringLiteral("open"));
        EXPECT_EQ(rowOf(w, "1002")->data(0, Qt::UserRole), QStringLiteral("clear"));
        EXPECT_EQ(rowOf(w, "1002")->text(4), QString());
        // The wizard is quiet while the list is open.
        EXPECT_FALSE(mainWindow->tmrNotice->isActive());
        w.lvwRequest->clearSelection();
        // With the selection cleared, Select leaves the list open and shows no message.
        w.cmdSelect->click();  // nothing selected: nothing happens
        EXPECT_TRUE(w.isVisible());
        // The pending request is added only after the list loaded, yet it still blocks Select. The
        // check therefore reads the database when a row is chosen, not when the list is filled.
        addPendingRequest(db());
        choose(w, QStringLiteral("1001"));
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.Valid());
        EXPECT_EQ(platform.messages->last().text,
                  QStringLiteral("Sorry, but you cannot clear patient with pending requests.\nPlease process the request/s first."));
        EXPECT_EQ(platform.messages->last().title, QStringLiteral("With Pending"));
        w.cmdClose->click();
    });
    // The modal handler above runs inside this call, and the list is already closed when the call
    // returns.
    mainWindow->Load_Discharge_Notice();
    // Closing without a valid choice leaves Valid false and IDNum empty, and the clearance form is
    // never shown.
    EXPECT_FALSE(list.Valid());
    EXPECT_EQ(list.IDNum(), QString());
    EXPECT_FALSE(platform.modal->shown().contains(QStringLiteral("qx::frmClearPatient")));
    // The final check runs and the monitor watches again.
    EXPECT_TRUE(mainWindow->tmrNotice->isActive());
    EXPECT_TRUE(mainWindow->tmrMerlin->isActive());
    // A padded " 1001 " still finds the pending request added inside the handler.
    EXPECT_TRUE(frmDischargeNotice::CheckPending(QStringLiteral(" 1001 ")));
}

TEST_P(DischargeNoticeTest, ClearanceIsRecordedOnceAndShownReadOnlyAfter) {
    // This credit-memo line has a NULL RecordStatus, so it counts as an unposted return, and the
    // first save below is refused.
    db().execute(QStringLiteral("INSERT INTO tbPharmaCommunication (IdNum, CreditMemo, RevenueID) VALUES ('1001', 'SR1', 'PC')"));
    platform.modal->onShow<frmDischargeNotice>([&](frmDischargeNotice& w) { choose(w, QStringLiteral("1001")); });
    platform.modal->onShow<frmClearPatient>([&](frmClearPatient& w) {
        EXPECT_EQ(w.txtAdmNo->text(), QStringLiteral("1001"));
        EXPECT_EQ(w.txtSname->text(), QStringLiteral("DELA CRUZ"));
        EXPECT_EQ(w.txtRemarks->text(), QStringLiteral("MAY GO HOME"));
        // "For clearing" fills the clear-date box while no clearance is recorded. Cleared By shows
        // the logged-in user's code in parentheses before the name.
        EXPECT_EQ(w.txtClearDate->text(), QStringLiteral("For clearing"));
        EXPECT_EQ(w.txtClearedBy->text(), QStringLiteral("(1234) JUAN D. DELA CRUZ"));
        EXPECT_EQ(w.cmdIgnore->text(), QStringLiteral("&Ignore"));
        // The remarks contain an apostrophe, and the stored value is checked after the flow.
        w.txtClearRemarks->setText(QStringLiteral("PATIENT'S OWN MEDS RETURNED"));
        // An unposted return request blocks the clearance.
        w.cmdSave->click();
        EXPECT_EQ(platform.messages->last().text, QStringLiteral("Patient has pending credit memo request."));
        EXPECT_TRUE(w.isVisible());
        // Marking every communication line 'C' lifts the credit-memo block, so the second save
        // goes through.
        db().execute(QStringLiteral("UPDATE tbPharmaCommunication SET RecordStatus = 'C'"));
        w.cmdSave->click();
        EXPECT_EQ(platform.messages->last().text, QStringLiteral("Patient has been cleared for discharge."));
    });
    mainWindow->Load_Discharge_Notice();
    Recordset notice = db().query(QStringLiteral("SELECT UserID, ClearRemarks, ClearDate FROM patient_data.tbDischargeNotice "
                                                 "WHERE IDNum = '1001'"));
    EXPECT_EQ(notice.text(QStringLiteral("UserID")), QStringLiteral("1234"));
    // The apostrophe typed into the remarks is stored as a backquote.
    EXPECT_EQ(notice.text(QStringLiteral("ClearRemarks")), QStringLiteral("PATIENT`S OWN MEDS RETURNED"));
    EXPECT_FALSE(notice.isNull(QStringLiteral("ClearDate")));
    // Every notice cleared: the wizard hides.
    EXPECT_FALSE(mainWindow->tmrMerlin->isActive());

    // Opened again it shows what was recorded, read only.
    frmClearPatient& clearance = frmClearPatient::Default();
    // setIDNum before showModal selects admission 1002, which is already cleared. The form then
    // shows the stored user '8' and remarks, read only, with Ignore relabelled Close.
    clearance.setIDNum(QStringLiteral("1002"));
    platform.modal->onShow<frmClearPatient>([&](frmClearPatient& w) {
        EXPECT_EQ(w.txtClearedBy->text(), QStringLiteral("8"));
        EXPECT_EQ(w.txtClearRemarks->text(), QStringLiteral("NO MEDS LEFT"));
        EXPECT_TRUE(w.txtClearRemarks->isReadOnly());
        EXPECT_FALSE(w.cmdSave->isEnabled());
        EXPECT_EQ(w.cmdIgnore->text(), QStringLiteral("&Close"));
        w.cmdIgnore->click();
    });
    showModal(clearance);
    // A notice already cleared cannot be cleared a second time.
    EXPECT_THROW(db().callProcedure(QStringLiteral("Pharma_ClearPatientForDischarge"),
                                    {{QStringLiteral("@IDNum"), QStringLiteral("1002")},
                                     {QStringLiteral("@DepartmentID"), QStringLiteral("PH")},
                                     {QStringLiteral("@UserID"), QStringLiteral("1234")},
                                     {QStringLiteral("@Remarks"), QString()}}),
                 AppError);
}

// Two pharmacists clear one patient: the second is told, sees the clearance recorded, and the
// program goes on; any other failure of the save is told too.
TEST_P(DischargeNoticeTest, ClearanceRacedByAnotherWorkstationIsToldNotFatal) {
    // Clears 1001 by calling the stored procedure directly, as a second workstation would, with
    // user 1001 and remarks of its own.
    const auto clearElsewhere = [this] {
        db().callProcedure(QStringLiteral("Pharma_ClearPatientForDischarge"),
                           {{QStringLiteral("@IDNum"), QStringLiteral("1001")},
                            {QStringLiteral("@DepartmentID"), QStringLiteral("PH")},
                            {QStringLiteral("@UserID"), QStringLiteral("1001")},
                            {QStringLiteral("@Remarks"), QStringLiteral("BY WARD B")}});
    };
    platform.modal->onShow<frmDischargeNotice>([&](frmDischargeNotice& w) { choose(w, QStringLiteral("1001")); });
    platform.modal->onShow<frmClearPatient>([&](frmClearPatient& w) {
        w.txtClearRemarks->setText(QStringLiteral("MINE"));
        // A failure that is no race: told, nothing cleared, the window stays open for another try.
        RefuseUpdates(db(), QStringLiteral("patient_data.tbDischargeNotice"), QString(), true);
        w.cmdSave->click();
        RefuseUpdates(db(), QStringLiteral("patient_data.tbDischargeNotice"), QString(), false);
        EXPECT_TRUE(platform.messages->last().text.contains(QStringLiteral("line refused")))
            << platform.messages->last().text.toStdString();
        EXPECT_TRUE(w.isVisible());
        // After a failure that is not a race, Save stays enabled, so the user can try again.
        EXPECT_TRUE(w.cmdSave->isEnabled());

        clearElsewhere();
        // The notice is now cleared elsewhere, so this save gets the "already cleared" message
        // instead of an error.
        w.cmdSave->click();
        EXPECT_EQ(platform.messages->last().text, QStringLiteral("Patient has already been cleared at another workstation."));
        EXPECT_EQ(platform.messages->last().title, QStringLiteral("Quillax"));
        EXPECT_TRUE(w.isVisible());
        // After the race, the form shows what the other workstation recorded and turns read only,
        // just like the view of a cleared notice.
        EXPECT_EQ(w.txtClearedBy->text(), QStringLiteral("1001"));
        EXPECT_EQ(w.txtClearRemarks->text(), QStringLiteral("BY WARD B"));
        EXPECT_FALSE(w.cmdSave->isEnabled());
        EXPECT_EQ(w.cmdIgnore->text(), QStringLiteral("&Close"));
        w.cmdIgnore->click();
    });
    mainWindow->Load_Discharge_Notice();
    // ended() counts program terminations. Zero means both the refused save and the race were
    // reported without ending the program.
    EXPECT_EQ(platform.programEnd->ended(), 0);
    const Recordset notice =
        db().query(QStringLiteral("SELECT UserID, ClearRemarks FROM patient_data.tbDischargeNotice WHERE IDNum = '1001'"));
    // The other workstation's user and remarks remain, and the local "MINE" was never written.
    EXPECT_EQ(notice.text(QStringLiteral("UserID")) + u'|' + notice.text(QStringLiteral("ClearRemarks")),
              QStringLiteral("1001|BY WARD B"));
    EXPECT_TRUE(mainWindow->tmrNotice->isActive());
}

// Instantiates the fixture's TEST_P cases with the macro's parameters; without an instantiation
// none of them would run.
QX_ON_BOTH_ENGINES(DischargeNoticeTest);

} // namespace
} // namespace qx::test
