/*
 * Exercises the user-rights window frmUserSetting against a session database seeded with
 * employees, with an administrator logged in. The fixture's helpers read the rights boxes in one
 * fixed order, select a grid row as a click does, write rights through a second window, find a
 * grid cell's pixel centre and read back the stored settings row. Tests move through the grid by
 * keys, mouse, search and direct handler calls. They then compare what the boxes show with
 * tbPharmaUserSettings, the message boxes and tbInvUserLog. Every test runs once per database
 * engine.
 */
#include "Builders.h"
#include "frmSessionFixture.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/WidgetInput.h"
#include "shell/Session.h"
#include "shell/frmUserSetting.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace qx::test {
namespace {

class frmUserSettingTest : public SessionWindowTest {
protected:
    void SetUp() override {
        SessionWindowTest::SetUp();
        if (IsSkipped())
            return;
        addEmployee(QStringLiteral("1001"), QStringLiteral("X"), QStringLiteral("15"), QString(), QString(), QStringLiteral("ABAD"));
        addEmployee(QStringLiteral("1002"), QStringLiteral("X"), QStringLiteral("15"), QString(), QString(), QStringLiteral("BAUTISTA"));
        // The quote in this code is carried through later saves and look-ups, so every query keyed
        // by employee id must take it as data.
        addEmployee(QStringLiteral("O'K"), QStringLiteral("X"), QStringLiteral("15"), QString(), QString(), QStringLiteral("CRUZ"));
        // Differs from the rows above only in the third argument and is never listed: the grid
        // holds the header plus 1001, 1002 and O'K.
        addEmployee(QStringLiteral("9001"), QStringLiteral("X"), QStringLiteral("22"), QString(), QString(), QStringLiteral("AQUINO"));
        // The employees working, who may edit the rights; outside the pharmacy's list.
        for (const char* editor : {"1234", "8"})
            addEmployee(QString::fromLatin1(editor), QStringLiteral("ADMIN"), QStringLiteral("00"), QStringLiteral("A"));
        // Logs in as whatever gEmployeeCode holds; the log test reassigns it and logs in again so
        // its log lines carry that id.
        logInAs(db(), gEmployeeCode, QStringLiteral("ADMIN"));
    }
    // Box states in fixed order: the common rights as commonRights() returns them, then the
    // income-report box, then the corrected-reports box, so indexes 9 and 10 are the site rights
    // and nine common rights give 11 entries.
    QList<bool> checked(frmUserSetting& w) {
        QList<bool> states;
        for (QCheckBox* box : w.commonRights())
            states << box->isChecked();
        return states << w.chkIncomeReport->isChecked() << w.chkCanViewCorrected->isChecked();
    }
    // Calls the click handler directly after moving the row, loading that row's rights without any
    // mouse or key event.
    void clickRow(frmUserSetting& w, int row) {
        w.grdList->setRow(row);
        w.grdList_Click();
    }
    // A separate window writes the rights before the window under test opens; values left out of
    // the braces are zero.
    void saveRights(const QString& employee, const std::array<int, frmUserSetting::kCommonRights>& rights) {
        frmUserSetting writer;
        writer.SaveUserRights(employee, rights);
    }
    // Grid geometry is in twips: the cell centre is taken in twips, converted to pixels, then
    // shifted by the viewport's offset within the grid to give viewport coordinates for a click.
    static QPoint cellCentre(frmUserSetting& w, int row, int col) {
        const QPoint origin = w.grdList->viewport()->geometry().topLeft();
        return QPoint(twipsToPixels(w.grdList->colPos(col) + w.grdList->colWidth(col) / 2),
                      twipsToPixels(w.grdList->rowPos(row) + w.grdList->rowHeight(row) / 2)) - origin;
    }
    Recordset stored(const QString& employee) {
        return db().query(QStringLiteral("SELECT * FROM tbPharmaUserSettings WHERE EmployeeID = ?"), {employee});
    }
};

TEST_P(frmUserSettingTest, ListsThePharmacyEmployeesAndSearchesAsTyped) {
    frmUserSetting w;
    w.show();
    ASSERT_EQ(w.grdList->rows(), 4);
    EXPECT_EQ(w.grdList->textMatrix(0, 1), "Employee Code");
    EXPECT_EQ(w.grdList->textMatrix(1, 1), "1001");
    EXPECT_EQ(w.grdList->textMatrix(3, 1), "O'K");

    // The search is trimmed and ignores case, leaving the header plus the one matching row.
    w.txtSearch->setText(QStringLiteral(" bau "));
    ASSERT_EQ(w.grdList->rows(), 2);
    EXPECT_EQ(w.grdList->textMatrix(1, 1), "1002");

    w.txtSearch->setText(QStringLiteral("zzz"));
    EXPECT_EQ(w.grdList->rows(), 2);  // rows stay, cells are cleared
    EXPECT_EQ(w.grdList->textMatrix(1, 1), "");
    EXPECT_EQ(w.grdList->textMatrix(0, 2), "Name");
}

TEST_P(frmUserSettingTest, SavedRightsReadBackAndSaveWithoutAClickTakesTheFirstEmployee) {
    frmUserSetting w;
    w.show();
    EXPECT_TRUE(w.chkIncomeReport->isHidden());
    EXPECT_TRUE(w.chkCanViewCorrected->isHidden());
    const auto boxes = w.commonRights();
    // Boxes 0 and 8 map to canManualPosting and canViewReport; with no row clicked, Save writes
    // them for 1001, the first employee listed.
    boxes[0]->setChecked(true);
    boxes[8]->setChecked(true);
    w.cmdSave_Click();
    EXPECT_EQ(platform.messages->last().text, "Data successfully saved!");
    EXPECT_EQ(platform.messages->last().title, "MESSAGE");
    EXPECT_EQ(platform.messages->last().style, vbOKOnly);
    Recordset row = stored(QStringLiteral("1001"));
    ASSERT_FALSE(row.eof());
    EXPECT_EQ(row.number(QStringLiteral("canManualPosting")), 1);
    EXPECT_EQ(row.number(QStringLiteral("canProcessRequest")), 0);
    EXPECT_EQ(row.number(QStringLiteral("canViewReport")), 1);
    EXPECT_TRUE(row.isNull(QStringLiteral("canViewIncomeReport")));  // no site update elsewhere

    clickRow(w, 3);  // no row stored: everything unchecked
    EXPECT_EQ(checked(w), QList<bool>(11, false));
    // Box 4 maps to canCorrection, saved here under the quoted id.
    boxes[4]->setChecked(true);
    w.cmdSave_Click();
    EXPECT_EQ(stored(QStringLiteral("O'K")).number(QStringLiteral("canCorrection")), 1);

    clickRow(w, 1);
    EXPECT_EQ(checked(w), (QList<bool>{true, false, false, false, false, false, false, false, true, false, false}));
    boxes[0]->setChecked(false);
    w.cmdSave_Click();
    EXPECT_EQ(stored(QStringLiteral("1001")).number(QStringLiteral("canManualPosting")), 0);
}

// The boxes follow the current row however it moves, and Save writes them for the employee
// whose rights they show, never over the previous one's.
TEST_P(frmUserSettingTest, ArrowKeysMouseAndSearchLoadTheRowsRightsAndSaveGoesToTheEmployeeShown) {
    // Nine values fill the common rights; 1002 gets no stored row, so its boxes load unchecked.
    saveRights(QStringLiteral("1001"), {1, 0, 0, 0, 0, 0, 0, 0, 1});
    saveRights(QStringLiteral("O'K"), {0, 1, 1, 0, 0, 0, 0, 0, 0});
    const QList<bool> rights1001{true, false, false, false, false, false, false, false, true, false, false};
    const QList<bool> rightsOK{false, true, true, false, false, false, false, false, false, false, false};
    const QList<bool> none(11, false);
    frmUserSetting w;
    showActive(&w);
    EXPECT_EQ(w.ShownEmployee(), "1001");  // the first employee's rights, shown at opening
    EXPECT_EQ(checked(w), rights1001);
    // Employee whose name cell, column 2, is drawn highlighted, scanning from row 1 past the
    // header; empty if none is.
    const auto highlightedEmployee = [&w] {
        for (int row = 1; row < w.grdList->rows(); ++row)
            if (w.grdList->isHighlighted(row, 2))
                return w.grdList->textMatrix(row, 1);
        return QString();
    };
    EXPECT_EQ(highlightedEmployee(), "1001");

    w.grdList->setFocus();
    // Down moves to row 2 and must reload the boxes for 1002 along with the highlight.
    pressKey(w.grdList, Qt::Key_Down);
    EXPECT_EQ(w.grdList->row(), 2);
    EXPECT_EQ(w.ShownEmployee(), "1002");
    EXPECT_EQ(highlightedEmployee(), "1002");
    EXPECT_EQ(checked(w), none);
    w.chkReturned->setChecked(true);
    click(w.cmdSave, w.cmdSave->rect().center());
    EXPECT_EQ(platform.messages->last().text, "Data successfully saved!");
    EXPECT_EQ(stored(QStringLiteral("1002")).number(QStringLiteral("canReturned")), 1);
    // The save for 1002 left 1001's stored row as it was.
    EXPECT_EQ(stored(QStringLiteral("1001")).number(QStringLiteral("canReturned")), 0);
    EXPECT_EQ(stored(QStringLiteral("1001")).number(QStringLiteral("canViewReport")), 1);

    pressKey(w.grdList, Qt::Key_Down);
    EXPECT_EQ(checked(w), rightsOK);
    // Two Ups from row 3 return to row 1 and must bring back 1001's rights, not keep O'K's.
    pressKey(w.grdList, Qt::Key_Up);
    pressKey(w.grdList, Qt::Key_Up);
    EXPECT_EQ(checked(w), rights1001);

    click(w.grdList->viewport(), cellCentre(w, 3, 2));
    EXPECT_EQ(w.ShownEmployee(), "O'K");
    EXPECT_EQ(checked(w), rightsOK);

    // A search that puts another employee under the current row shows his rights.
    w.txtSearch->setFocus();
    // Typing narrows the list so row 1 now holds 1002 while the current row stays 1; the boxes
    // must follow the employee now under it.
    typeText(w.txtSearch, QStringLiteral("bau"));
    ASSERT_EQ(w.grdList->textMatrix(1, 1), "1002");
    EXPECT_EQ(w.ShownEmployee(), "1002");
    w.chkViewReport->setChecked(true);
    pressKey(w.txtSearch, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(w.chkViewReport->isChecked());  // listing the same employee again keeps the edits
    w.cmdSave_Click();
    EXPECT_EQ(stored(QStringLiteral("1002")).number(QStringLiteral("canViewReport")), 1);
    EXPECT_EQ(stored(QStringLiteral("O'K")).number(QStringLiteral("canViewReport")), 0);

    // Nobody listed: nobody to save for.
    typeText(w.txtSearch, QStringLiteral("zzz"));
    EXPECT_EQ(w.ShownEmployee(), "");
    // Emptied first so the check below proves Save showed no box at all, not even a success
    // message.
    platform.messages->clear();
    w.cmdSave_Click();
    EXPECT_TRUE(platform.messages->boxes().empty());
}

TEST_P(frmUserSettingTest, SiteRightsAreShownLoadedAndSavedOnlyAtTheirSite) {
    // Each case pairs a site code with the column its box writes and a pointer to the window
    // member holding that box, so one loop body serves both sites.
    struct Case { const char* site; const char* column; QCheckBox* frmUserSetting::*box; };
    const Case cases[] = {{"GIVRC", "canViewIncomeReport", &frmUserSetting::chkIncomeReport},
                          {"TZNH", "canViewListofCorectedReports", &frmUserSetting::chkCanViewCorrected}};
    for (const Case& c : cases) {
        gSiteCode = QString::fromLatin1(c.site);
        // Each case starts with no stored rights, independent of the case before it.
        OwnerExecute(db(), QStringLiteral("DELETE FROM tbPharmaUserSettings"));
        frmUserSetting w;
        w.show();
        QCheckBox* box = w.*(c.box);
        EXPECT_FALSE(box->isHidden()) << c.site;
        clickRow(w, 2);
        box->setChecked(true);
        w.cmdSave_Click();
        EXPECT_EQ(stored(QStringLiteral("1002")).number(QString::fromLatin1(c.column)), 1) << c.site;
        // Unchecking without saving and then clicking row 2 again shows the box reloads the stored
        // value rather than keeping the screen state.
        box->setChecked(false);
        clickRow(w, 2);
        EXPECT_TRUE(box->isChecked()) << c.site;
    }
}

TEST_P(frmUserSettingTest, SelectAllLeavesTheIncomeReportRightAlone) {
    gSiteCode = QStringLiteral("GIVRC");
    frmUserSetting w;
    w.show();
    // Select All sets every box except index 9, the income-report box; clearing it clears the rest
    // and leaves index 9 as set by hand.
    w.chkSelectAll->setChecked(true);
    w.chkSelectAll_Click();
    EXPECT_EQ(checked(w), (QList<bool>{true, true, true, true, true, true, true, true, true, false, true}));
    w.chkIncomeReport->setChecked(true);
    w.chkSelectAll->setChecked(false);
    w.chkSelectAll_Click();
    EXPECT_EQ(checked(w), (QList<bool>{false, false, false, false, false, false, false, false, false, true, false}));
}

// Each save that changes someone's rights leaves one user-log line naming whose rights changed
// and how; a save that changes nothing leaves none.
TEST_P(frmUserSettingTest, ARightsChangeIsLoggedNamingWhoseRightsAndHow) {
    gSiteCode = QStringLiteral("TZNH");
    // Each log line as employee id and activity joined by a bar, in insertion order.
    const auto userLog = [this] {
        QStringList lines;
        for (Recordset rs = db().query(QStringLiteral("SELECT EmployeeID, Activity FROM tbInvUserLog ORDER BY LogID"));
             !rs.eof(); rs.moveNext())
            lines << rs.text(QStringLiteral("EmployeeID")) + u'|' + rs.text(QStringLiteral("Activity"));
        return lines;
    };
    gEmployeeCode = QStringLiteral("8");
    logInAs(db(), gEmployeeCode, QStringLiteral("ADMIN"));
    frmUserSetting w;
    w.show();
    clickRow(w, 2);
    w.chkSelectAll->setChecked(true);
    w.chkSelectAll_Click();
    // The first save grants all ten rights shown at this site, the second revokes box 3, logged as
    // Post Return, and the third changes nothing and so adds no line.
    w.cmdSave_Click();
    w.commonRights()[3]->setChecked(false);
    w.cmdSave_Click();
    w.cmdSave_Click();
    EXPECT_EQ(userLog(),
              (QStringList{QStringLiteral("8|Changed User Rights of Employee# : 1002 | Granted : Manual Posting, Process "
                                          "Request, Unit Dose (Automatic Dispensing), Post Return, Post Correction, Can "
                                          "View Posted Meds, Drug Inquiry, Verification, View Report, View List of "
                                          "Corrected Report"),
                           QStringLiteral("8|Changed User Rights of Employee# : 1002 | Revoked : Post Return")}));
}

TEST_P(frmUserSettingTest, AFailedSaveShowsTheErrorAndSavesNothing) {
    gSiteCode = QStringLiteral("GIVRC");
    frmUserSetting w;
    w.show();
    w.commonRights()[0]->setChecked(true);
    // The income-report column is written at this site, so dropping it makes the save fail.
    ChangeSchema(db(), QStringLiteral("ALTER TABLE tbPharmaUserSettings DROP COLUMN canViewIncomeReport"));
    w.cmdSave_Click();
    EXPECT_EQ(platform.messages->last().title, "Warning!");
    EXPECT_EQ(platform.messages->last().icon(), vbCritical);
    EXPECT_TRUE(stored(QStringLiteral("1001")).eof());  // the rights written first were rolled back
    // The window stays open after a failed save.
    EXPECT_TRUE(w.isVisible());
}

QX_ON_BOTH_ENGINES(frmUserSettingTest);

} // namespace
} // namespace qx::test
