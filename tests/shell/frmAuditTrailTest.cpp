/*
 * Drives the audit-trail window against a seeded user log. The setup stores three log lines dated
 * two days and one day before the server's current day: two for one employee and one for another.
 * It then shows the window. Tests set the user box and a period of whole days back from today,
 * press Show, and read the grid, whose row 0 is the header and whose column 2 holds each line's
 * text. Printing is checked by catching the report viewer as it opens modally, exporting the
 * report to PDF from inside it, and reading back the printed text.
 */
#include "ReportOpeningFixture.h"
#include "PrintOuts.h"
#include "platform/DatePicker.h"
#include "platform/FlexGrid.h"
#include "platform/report/Report.h"
#include "shell/HospitalSettings.h"
#include "shell/frmAuditTrail.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

using namespace qx;
using namespace qx::test;

namespace {

class frmAuditTrailTest : public ReportingTest {
protected:
    void SetUp() override {
        ReportingTest::SetUp();
        // The seeded lines take their day from the database server's clock, while the period boxes
        // count from the local date.
        const QDateTime now = db().serverNow();
        const QDate today = now.date();
        addLine(QStringLiteral("E001"), QDateTime(today.addDays(-2), QTime(8, 0)), QStringLiteral("Login User : JUAN"));
        // This text holds a quote and a comma, so listing and printing must carry it through
        // unchanged.
        addLine(QStringLiteral("E001"), QDateTime(today.addDays(-1), QTime(9, 15)),
                QStringLiteral("Cancelled Request ItemID# : AMOX500 | Under Patient : O'NEIL, MARY"));
        addLine(QStringLiteral("E002"), QDateTime(today.addDays(-1), QTime(10, 0)), QStringLiteral("other user"));
        form.show();
    }
    void addLine(const QString& user, const QDateTime& when, const QString& text) {
        db().execute(QStringLiteral("INSERT INTO tbInvUserLog (EmployeeID, Module, Activity, LogDate) VALUES (?, ?, ?, ?)"),
                     {user, QStringLiteral("Pharmacy"), text, when});
    }
    // Both ends fall at midnight of their day, and the arguments count days back. For example,
    // setPeriod(2, 0) runs from two days ago to today, while setPeriod(0, 2) ends before it
    // starts.
    void setPeriod(int fromDaysAgo, int toDaysAgo) {
        const QDate today = QDate::currentDate();
        form.txtStartDate->setValue(QDateTime(today.addDays(-fromDaysAgo), QTime(0, 0)));
        form.txtEndDate->setValue(QDateTime(today.addDays(-toDaysAgo), QTime(0, 0)));
    }
    QStringList remarks() {
        QStringList texts;
        // Starting at 1 skips the header row, so a grid with no results gives an empty list.
        for (int r = 1; r < form.grdList->rows(); ++r)
            texts << form.grdList->textMatrix(r, 2);
        return texts;
    }

    frmAuditTrail form;
};

TEST_P(frmAuditTrailTest, OpensOnTodayWithNoLaterDayAllowed) {
    const QDate today = QDate::currentDate();
    for (DatePicker* picker : {form.txtStartDate, form.txtEndDate}) {
        EXPECT_EQ(picker->value().date(), today);
        EXPECT_EQ(picker->maxDate(), today);
    }
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Form1"));
    EXPECT_TRUE(form.cmdPrint->isEnabled());
    EXPECT_EQ(form.grdList->textMatrix(0, 1), QStringLiteral("Date"));
    EXPECT_EQ(form.grdList->textMatrix(0, 2), QStringLiteral("Remarks"));
}

TEST_P(frmAuditTrailTest, SearchRefusesMissingUserOrBackwardPeriod) {
    struct Case {
        const char* user;
        int from, to;
        QStringList boxes;
    };
    // A blank user gives one message box, a user of only spaces gives none, and an end before the
    // start is refused. In every case the grid keeps just its header row.
    const Case cases[] = {
        {"", 2, 0, {"Insert User ID"}},
        {"   ", 2, 0, {}},
        {"E001", 0, 2, {"Invalid report period..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        platform.messages->clear();
        form.txtUserID->setText(QString::fromLatin1(c.user));
        setPeriod(c.from, c.to);
        form.cmdShow_Click();
        EXPECT_EQ(platform.messages->texts(), c.boxes);
        EXPECT_EQ(form.grdList->rows(), 1);
    }
}

TEST_P(frmAuditTrailTest, SearchListsTheUsersLinesAndEnablesPrintOnlyWithRows) {
    form.txtUserID->setText(QStringLiteral("E001"));
    setPeriod(2, 0);
    form.cmdShow_Click();
    EXPECT_EQ(remarks(), (QStringList{QStringLiteral("Login User : JUAN"),
                                      QStringLiteral("Cancelled Request ItemID# : AMOX500 | Under Patient : O'NEIL, MARY")}));
    // Row 1 is the line seeded at 8:00, the earlier of the two, so lines come oldest first and the
    // time shows in 12-hour form with seconds.
    EXPECT_TRUE(form.grdList->textMatrix(1, 1).endsWith(QStringLiteral("8:00:00 AM")));
    EXPECT_EQ(form.grdList->colWidth(1), 5000);
    EXPECT_EQ(form.grdList->colWidth(2), 7000);
    EXPECT_TRUE(form.cmdPrint->isEnabled());

    // Today alone holds no seeded line, so the grid empties and Print turns off, with no message
    // for the empty result.
    setPeriod(0, 0);
    form.cmdShow_Click();
    EXPECT_EQ(remarks(), QStringList());
    EXPECT_FALSE(form.cmdPrint->isEnabled());
    EXPECT_TRUE(platform.messages->boxes().empty());
}

TEST_P(frmAuditTrailTest, PrintShowsTheReportOfTheValuesOnTheWindow) {
    installShippedReport(QStringLiteral("rptAuditTrail.rpt"));
    gHospitalName = QStringLiteral(" ST. RAPHAEL GENERAL HOSPITAL ");
    form.txtUserID->setText(QStringLiteral("E002"));
    // This search for the other employee fills the grid. The boxes are then changed without
    // searching again, so the printout must follow the boxes rather than the grid.
    setPeriod(1, 1);
    form.cmdShow_Click();
    form.txtUserID->setText(QStringLiteral(" E001 "));
    setPeriod(2, 0);

    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("audit.pdf"));
    QString caption;
    // The viewer runs modally, so the export and the close must happen in this hook, before
    // cmdPrint_Click returns.
    platform.modal->onNextShow([&](QWidget& w) {
        caption = w.windowTitle();
        gCrystalReport->exportTo(report::ExportFormat::Pdf, pdf);
        w.close();
    });
    form.cmdPrint_Click();
    EXPECT_EQ(platform.modal->shown(), QStringList{QStringLiteral("qx::frmReportViewer")});
    EXPECT_EQ(caption, QStringLiteral("Audit Trail Logs"));
    EXPECT_FALSE(platform.cursor->isBusy());

    const QString printed = printedText(pdf);
    // The user ID is printed trimmed of its blanks, and only the chosen employee's two lines are
    // printed and counted.
    EXPECT_TRUE(printed.contains(QStringLiteral("ST. RAPHAEL GENERAL HOSPITAL")));
    EXPECT_TRUE(printed.contains(QStringLiteral("User ID: E001")));
    EXPECT_TRUE(printed.contains(QStringLiteral("O'NEIL, MARY")));
    EXPECT_FALSE(printed.contains(QStringLiteral("other user")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Total log lines: 2")));
}

TEST_P(frmAuditTrailTest, PrintWithoutTheReportFileTellsTheUserAndGoesOn) {
    // No report file is installed here, so Print must stop at one message, leave no busy cursor
    // and keep the window open.
    form.txtUserID->setText(QStringLiteral("E001"));
    form.cmdPrint_Click();
    ASSERT_EQ(platform.messages->boxes().size(), 1u);
    EXPECT_TRUE(platform.messages->last().text.endsWith(QStringLiteral("rptAuditTrail.rpt does not exists.")));
    EXPECT_TRUE(platform.modal->shown().isEmpty());
    EXPECT_FALSE(platform.cursor->isBusy());
    EXPECT_TRUE(form.isVisible());
}

TEST_P(frmAuditTrailTest, CloseThenShowStartsAfresh) {
    form.txtUserID->setText(QStringLiteral("E001"));
    setPeriod(2, 0);
    form.cmdShow_Click();
    // Exit hides the window, and showing it again must reset the user box, the dates and the grid.
    form.cmdExit_Click();
    EXPECT_FALSE(form.isVisible());
    form.show();
    EXPECT_EQ(form.txtUserID->text(), QString());
    EXPECT_EQ(form.txtStartDate->value().date(), QDate::currentDate());
    EXPECT_EQ(form.grdList->rows(), 1);
}

QX_ON_SQLITE_ONLY(frmAuditTrailTest);

} // namespace
