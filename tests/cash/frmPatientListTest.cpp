/*
 * Drives the patient picker window against a fixture database seeded with two current admissions,
 * one discharged admission and one out-patient visit, then checks its caption, column widths,
 * searching, keyboard moves and what it hands back. Every case goes through show, which builds a
 * fresh picker, sets ListOption and SearchString, and only then shows it, so the list is already
 * loaded when the checks run. firstColumn reads the grid from row 1 because row 0 holds the
 * headers. share turns the grid's pixel width into twips and splits it evenly, giving the base
 * that the expected column widths add to.
 */
#include "Builders.h"
#include "CashEntryFixture.h"

#include "cash/frmPatientList.h"
#include "platform/Twips.h"
#include "suite/StockCardVolume.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

namespace qx::test {
namespace {

class frmPatientListTest : public CashEntryTest {
protected:
    // Seeds the builder's default admission, which the DELA searches expect as 1001, a second
    // current admission 1002, admission 0950 whose discharge date puts it only under previous
    // confinements, and one out-patient visit that options 4 and 0 list as 5001A.
    void SetUp() override {
        CashEntryTest::SetUp();
        addAdmittedPatient(db());
        addAdmittedPatient(db(), {.idNum = QStringLiteral("1002"),
                                  .person = {.hospNum = QStringLiteral("H000002"), .lastName = QStringLiteral("DELA PAZ"),
                                             .firstName = QStringLiteral("ANA")},
                                  .roomId = QStringLiteral("302")});
        addAdmittedPatient(db(), {.idNum = QStringLiteral("0950"),
                                  .person = {.hospNum = QStringLiteral("H000003"), .lastName = QStringLiteral("DELA ROSA"),
                                             .firstName = QStringLiteral("LEA")},
                                  .dischargeDate = QDateTime(QDate(2026, 1, 9), QTime(10, 0))});
        addOutPatientVisit(db());
    }
    frmPatientList& show(int option, const QString& search) {
        // Assigning destroys any earlier picker, so a reference from an earlier show goes stale;
        // later cases therefore reach the window through picker.
        picker = std::make_unique<frmPatientList>();
        picker->ListOption = option;
        picker->SearchString = search;
        showActive(picker.get());
        return *picker;
    }
    QStringList firstColumn() const {
        QStringList ids;
        for (int row = 1; row < picker->flexMSHList->rows(); ++row)
            ids << picker->flexMSHList->textMatrix(row, 0);
        return ids;
    }
    // For example, a grid 600 pixels wide at 15 twips a pixel is 9000 twips, and share(6) is 1500;
    // lround takes a half share to the nearest whole twip.
    int share(int parts) const {
        return int(std::lround(pixelsToTwips(picker->flexMSHList->width()) / double(parts)));
    }
    std::unique_ptr<frmPatientList> picker;
};

TEST_F(frmPatientListTest, ListsByOption) {
    struct Case { int option; const char* search; const char* caption; bool confinements; QStringList ids; };
    // Only option 3 shows the confinement frame; option 0 lists like option 4, and its REYES
    // search still finds visit 5001A.
    const Case cases[] = {
        {3, "DELA", "PatientList (Registered IN-PATIENT)", true, {"1001", "1002"}},
        {4, "", "PatientList (Registered OUT-PATIENT)", false, {"5001A"}},
        {0, "REYES", "PatientList (Registered OUT-PATIENT)", false, {"5001A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        frmPatientList& w = show(c.option, QString::fromLatin1(c.search));
        EXPECT_EQ(w.windowTitle(), c.caption);
        EXPECT_EQ(w.Frame1->isVisible(), c.confinements);
        EXPECT_EQ(w.txtSearch->text(), c.search);
        EXPECT_TRUE(w.chkAuto->isChecked());
        EXPECT_FALSE(w.cmdSearch->isEnabled());
        EXPECT_EQ(firstColumn(), c.ids);
        EXPECT_EQ(w.flexMSHList->textMatrix(0, 0), "Admission No. ");
        EXPECT_EQ(w.flexMSHList->textMatrix(0, 4), "Middle Name");
        const int w6 = share(6);
        // With share(6) = 1500 the seven columns expect 1500, 1500, 1600, 1600, 1600, 1500 and
        // 2500 twips.
        const int expected[] = {w6, w6, w6 + 100, w6 + 100, w6 + 100, w6, w6 + 1000};
        for (int col = 0; col < 7; ++col)
            EXPECT_EQ(w.flexMSHList->colWidth(col), expected[col]) << col;
        // isCancel stays true while nothing has been chosen.
        EXPECT_TRUE(w.isCancel);
    }

    frmPatientList& cash = show(5, QString());
    EXPECT_EQ(cash.windowTitle(), "PatientList (Cash Transaction)");
    EXPECT_FALSE(cash.Frame1->isVisible());
    EXPECT_EQ(cash.flexMSHList->textMatrix(0, 1), "Patient Name ");
    const int w7 = share(7);
    // The cash list has six columns on sevenths: with share(7) = 1300 they expect 1300, 1800,
    // 1400, 1800, 1700 and 1500.
    const int expected[] = {w7, w7 + 500, w7 + 100, w7 + 500, w7 + 400, w7 + 200};
    for (int col = 0; col < 6; ++col)
        EXPECT_EQ(cash.flexMSHList->colWidth(col), expected[col]) << col;
}

TEST_F(frmPatientListTest, AutoSearchAndConfinements) {
    frmPatientList& w = show(3, QString());
    EXPECT_EQ(firstColumn(), (QStringList{"1001", "1002"})) << "no text: the whole current list at once";
    w.optPrevious->setChecked(true);
    EXPECT_EQ(firstColumn(), QStringList{"0950"}) << "auto search reruns for previous confinements";

    // With auto search off, Search becomes the only trigger: switching back to current
    // confinements and typing leave the 0950 list in place until Return runs the search.
    w.chkAuto->setChecked(false);
    EXPECT_TRUE(w.cmdSearch->isEnabled());
    w.optCurrent->setChecked(true);
    EXPECT_EQ(firstColumn(), QStringList{"0950"}) << "without auto search nothing runs";
    w.txtSearch->setFocus();
    typeText(w.txtSearch, QStringLiteral("dela p"));
    // Typed text is upper-cased as it is entered.
    EXPECT_EQ(w.txtSearch->text(), "DELA P");
    EXPECT_EQ(firstColumn(), QStringList{"0950"});
    pressKey(w.txtSearch, Qt::Key_Return, QStringLiteral("\r"));
    // Return searches the current confinements for DELA P, which matches only DELA PAZ.
    EXPECT_EQ(firstColumn(), QStringList{"1002"});
}

TEST_F(frmPatientListTest, UpOnTheFirstRowReturnsToTheSearchBox) {
    frmPatientList& w = show(3, QStringLiteral("DELA"));
    w.flexMSHList->setFocus();
    w.flexMSHList->setRow(1);
    // The click handler is called directly, so it is the handler itself that lets a single Up
    // leave row 1.
    w.flexMSHList_Click();
    pressKey(w.flexMSHList, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), w.txtSearch) << "after a click one Up";

    w.flexMSHList->setFocus();
    w.flexMSHList->setRow(2);
    pressKey(w.flexMSHList, Qt::Key_Up);
    // The key must have moved the row rather than the focus before the next two presses mean
    // anything.
    ASSERT_EQ(w.flexMSHList->row(), 1);
    pressKey(w.flexMSHList, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), w.flexMSHList) << "arriving by keys takes two";
    pressKey(w.flexMSHList, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), w.txtSearch);
}

TEST_F(frmPatientListTest, HandsBackTheChosenRowOrNothing) {
    frmPatientList& w = show(3, QStringLiteral("DELA"));
    w.flexMSHList->setRow(2);
    pressKey(w.flexMSHList, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_FALSE(w.isCancel);
    // HospNumber receives the first-column value of the chosen row, the admission number 1002.
    EXPECT_EQ(w.HospNumber, "1002");
    EXPECT_FALSE(w.isVisible());

    // A search that matches nobody leaves the grid with only its header row.
    show(3, QStringLiteral("NOBODY"));
    picker->cmdOK->click();
    EXPECT_FALSE(picker->isCancel);
    EXPECT_EQ(picker->HospNumber, "") << "OK on an empty list";

    show(3, QStringLiteral("DELA"));
    pressKey(picker.get(), Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_TRUE(picker->isCancel);
    EXPECT_FALSE(picker->isVisible());
}

// The cash list shows the newest sales up to the lists' reach and says when it leaves older ones out.
TEST_F(frmPatientListTest, TheCashListSaysWhenItShowsOnlyTheNewestSales) {
    // The clock is pinned so that the sale gets a fixed date, whatever day the suite runs.
    db().pinClock(QDateTime(QDate(2026, 12, 9), QTime(9, 0)));
    db().callProcedure(QStringLiteral("Pharma_GlobalAssess"),
                       {{QStringLiteral("@RefNum"), QStringLiteral("PH-SALE")}, {QStringLiteral("@Name"), QStringLiteral("DELA CRUZ, JUAN")},
                        {QStringLiteral("@ItemID"), QStringLiteral("PARA500")}, {QStringLiteral("@RevenueID"), QStringLiteral("PH")},
                        {QStringLiteral("@Quantity"), 1}, {QStringLiteral("@Amount"), 10}, {QStringLiteral("@IDNum"), QStringLiteral("CASH")}});
    {
        Transaction tx(db());
        // 5001 copies of the sale are made. i / 5 is integer division, so every five copies share
        // one receipt: i = 7 gives PH-S1 and OR-1. Only copy 0 is named DELA ROSA. Every name
        // starts with DELA, so the DELA search finds more rows than the list's 5,000 reach.
        copyRow(db(), QStringLiteral("billing.tbCashAssessment"), QStringLiteral("RefNum"), QStringLiteral("PH-SALE"), 5001,
                {{QStringLiteral("RefNum"), QStringLiteral("'PH-S' || (i / 5)"), {}},
                 {QStringLiteral("ORNumber"), QStringLiteral("'OR-' || (i / 5)"), {}},
                 {QStringLiteral("Name"), QStringLiteral("CASE WHEN i = 0 THEN 'DELA ROSA, LEA' ELSE 'DELA CRUZ, JUAN' END"), {}}});
        // The copies are committed before the window opens, so its query sees them.
        tx.commit();
    }
    frmPatientList& w = show(5, QStringLiteral("DELA"));
    EXPECT_EQ(w.flexMSHList->rows() - 1, 5000);
    EXPECT_TRUE(w.lblListReach->isVisible());
    EXPECT_EQ(w.lblListReach->text(), QStringLiteral("showing the newest 5,000 \u2014 narrow the search"));
    // Auto search is on by default, so setting the text alone reruns the search. DELA R matches
    // only copy 0, whose receipt OR-0 the cash list shows in its first column.
    w.txtSearch->setText(QStringLiteral("DELA R"));
    EXPECT_EQ(firstColumn(), QStringList{QStringLiteral("OR-0")});
    EXPECT_FALSE(w.lblListReach->isVisible());
}

} // namespace
} // namespace qx::test
