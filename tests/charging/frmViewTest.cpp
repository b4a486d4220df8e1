/*
 * Tests the report window that requesters fill with members such as WhatReport and then show.
 * Showing looks up the opener registered for the code and lets it open a report file and set
 * parameters. It then puts the hospital's texts in place of the title and subtitle, logs tables on
 * by code and location, and may ask to export before the window appears. The fixture's request()
 * shows the one ReportWindow() modally, runs the optional callback on it and returns false when
 * nothing could be shown. Other tests cover printing, the More panel's exports, reports handed
 * over by LoadReport, and which failures end the program.
 */
#include "ReportWindowFixture.h"
#include "platform/ErrorHandling.h"
#include "platform/PictureButton.h"
#include "platform/Values.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "shell/HospitalSettings.h"
#include "shell/ReportOpening.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolBar>
#include "platform/WidgetInput.h"

using namespace qx;
using namespace qx::test;

namespace {

// One line of text with the hospital's texts and a parameter, read on the program's connection.
const QString kProbeReport = QStringLiteral(
    "title \"Probe\"\n"
    "parameter REFNUM text default=\"saved\"\n"
    "parameter \" hospitalname \" text\n"
    "table tbInvMaster location=\"INVENTORY.dbo.tbInvMaster\"\n"
    "query\nSELECT 'PARACETAMOL 500MG' AS ItemName, 1234.5 AS Amount\nend\n"
    "column ItemName field=ItemName heading=\"Item\" width=60\n"
    "column Amount field=Amount heading=\"Amount\" width=30 format=\"#,##0.00\" sum\n"
    "reportheader\n  text \"{TITLE} / {SUBTITLE} / {REFNUM}\"\nend\n");

// The report file opened as an opener opens it, nothing else handed back.
OpenedReport openedFile(const QString& fileName) {
    // Only the report is set; caption, export flag and report path keep OpenedReport's defaults.
    OpenedReport opened;
    opened.report = report::Report::open(ResolveReportPath(fileName));
    return opened;
}

class frmViewTest : public ReportWindowTest {
protected:
    void SetUp() override {
        ReportWindowTest::SetUp();
        // Probe.rpt is written under the program's Reports folder for each test. Its path is kept
        // for openers that hand it back and for reports opened directly.
        probePath = writeProgramFile(QStringLiteral("Reports/Probe.rpt"), kProbeReport);
    }

    // An opener for `code` that opens Probe.rpt, gives REFNUM the request's vlRefnum and
    // records which code reached it.
    void registerProbe(qint16 code, const QString& caption = QStringLiteral("Probe Caption"), bool flag = false,
                       bool path = false) {
        // Caption, flag and path are captured by value, so each code keeps its own. opened records
        // every code that reaches an opener, to show which one ran.
        RegisterReportOpener(code, QStringLiteral("OpenProbe%1").arg(code), [=, this](const frmView& request) {
            opened << request.WhatReport();
            OpenedReport r;
            r.report = report::Report::open(ResolveReportPath(QStringLiteral("Probe.rpt")));
            // Parameter 0 is REFNUM, the first parameter Probe.rpt declares, so its "saved"
            // default gives way to the request's vlRefnum.
            r.report->parameter(0).addCurrentValue(request.vlRefnum());
            r.caption = caption;
            r.exportFlag = flag;
            // reportPath is handed back only when asked; the export name is built from it, and
            // without it the name starts at the point.
            if (path)
                r.reportPath = probePath;
            return r;
        });
    }

    QString probePath;
    QList<qint16> opened;
};

TEST_P(frmViewTest, RequestMembersKeepTheirValuesBetweenRequests) {
    QStringList seen;
    RegisterReportOpener(57, QStringLiteral("OpenCreditMemo"), [&](const frmView& r) {
        // Joins every member the opener sees into one line so both requests can be compared whole;
        // the expected line shows 1293.305 formatted as 1,293.31 and the flag as True.
        seen << QStringList{r.CreditMemo(), r.PatientName(), r.StartDate(), r.RangeStart,
                            Format(r.TotalPosted(), QStringLiteral("#,##0.00")), Text(r.Checked()),
                            Text(r.IN_OR_OUT()), Format(r.ReportDate(), QStringLiteral("mm/dd/yyyy"))}
                    .join(u'|');
        OpenedReport opened;
        opened.report = report::Report::open(ResolveReportPath(QStringLiteral("Probe.rpt")));
        return opened;
    });
    frmView& view = ReportWindow();
    view.setPatientName(QStringLiteral("O'NEIL, MARY"));
    view.setStartDate(QStringLiteral("12/01/2026"));
    view.RangeStart = QStringLiteral("SI000100");
    view.setTotalPosted(1293.305);
    view.setChecked(true);
    view.setIN_OR_OUT(1);
    view.setReportDate(QDateTime(QDate(2026, 12, 9), QTime(0, 0)));
    view.setCreditMemo(QStringLiteral("CM0001"));
    view.setWhatReport(57);
    // The first request sets every member the opener reads.
    ASSERT_TRUE(request());

    // A later requester sets only the code and the credit memo.
    ReportWindow().setWhatReport(57);
    ReportWindow().setCreditMemo(QStringLiteral("CM0002"));
    ASSERT_TRUE(request());
    // The second line differs only in the memo: members the later requester left alone still hold
    // the first request's values.
    EXPECT_EQ(seen, (QStringList{"CM0001|O'NEIL, MARY|12/01/2026|SI000100|1,293.31|True|1|12/09/2026",
                                 "CM0002|O'NEIL, MARY|12/01/2026|SI000100|1,293.31|True|1|12/09/2026"}));
    // ReportWindow() hands back the same window each time, which is how the values carry over.
    EXPECT_EQ(&ReportWindow(), &view);
}

TEST_P(frmViewTest, EachCodeReachesItsOwnOpenerAndTheWindowShowsItsReport) {
    registerProbe(4, QStringLiteral("Daily Income"));
    registerProbe(75, QStringLiteral("Chargeslip Slip"));
    // An empty caption leaves the window's own title, Form1.
    registerProbe(88, QString());
    struct Case {
        qint16 code;
        const char* caption;
    };
    for (const Case& c : {Case{75, "Chargeslip Slip"}, Case{4, "Daily Income"}, Case{88, "Form1"}}) {
        SCOPED_TRACE(c.code);
        opened.clear();
        // Each code gets its own REFNUM, so the header shows which request's value reached the
        // report.
        ReportWindow().setWhatReport(c.code);
        ReportWindow().setVlRefnum(QStringLiteral("REF%1").arg(c.code));
        QString caption, header;
        ASSERT_TRUE(request([&](frmView& w) {
            caption = w.windowTitle();
            // The probe report fills one page of the maximised window, and the More panel starts
            // hidden.
            EXPECT_TRUE(w.isMaximized());
            EXPECT_EQ(w.CRViewer1->pageCount(), 1);
            // The header is the first text line holding " / ", the separator the probe's report
            // header uses.
            for (const QString& line : w.report()->document().toText().split(u'\n'))
                if (line.contains(QStringLiteral(" / ")) && header.isEmpty())
                    header = line.trimmed();
            EXPECT_FALSE(w.pctMore->isVisible());
        }));
        EXPECT_EQ(opened, QList<qint16>{c.code});
        EXPECT_EQ(caption, QString::fromLatin1(c.caption));
        // The hospital's texts replace the report's own title and second text.
        EXPECT_EQ(header, QStringLiteral("ST. JUDE'S HOSPITAL / 1 MAIN ST / REF%1").arg(c.code));
        EXPECT_EQ(ReportWindow().report(), nullptr) << "the report is released when the window closes";
    }
    // After all three requests the busy cursor is off again and the program was never ended.
    EXPECT_FALSE(platform.cursor->isBusy());
    EXPECT_EQ(platform.programEnd->ended(), 0);
}

TEST_P(frmViewTest, ARequestReachingAWindowStillUpOpensNoSecondReport) {
    registerProbe(1);
    registerProbe(58);
    frmView& view = ReportWindow();
    view.setWhatReport(1);
    view.show();  // shown without waiting, as the admission list is
    ASSERT_TRUE(view.isVisible());
    const auto first = view.report();
    view.setWhatReport(58);
    view.show();
    // A show while the window is up neither calls the opener for 58 nor replaces the report.
    EXPECT_EQ(opened, QList<qint16>{1});
    EXPECT_EQ(view.report(), first);
    view.close();
    // Closing releases the report, so the next show calls the opener again, now for 58.
    EXPECT_EQ(view.report(), nullptr);
    view.show();
    EXPECT_EQ(opened, (QList<qint16>{1, 58}));
    view.close();
}

TEST_P(frmViewTest, AReportHandedOverWhileTheWindowIsUpIsShownAtTheNextShowing) {
    registerProbe(1);
    frmView& view = ReportWindow();
    view.setWhatReport(1);
    view.show();  // the admission list, left up
    const auto first = view.report();
    auto supplied = report::Report::open(probePath);
    // A report handed over while the window is up is not put on screen at once.
    view.LoadReport(supplied);
    EXPECT_EQ(view.report(), first);
    // Closed, the window shows the report handed over at its next showing.
    view.close();
    // The next request shows the handed-over report rather than calling the opener for code 1.
    ASSERT_TRUE(request([&](frmView& w) { EXPECT_EQ(w.report(), supplied); }));
    EXPECT_TRUE(platform.messages->boxes().empty());
}

TEST_P(frmViewTest, TablesAreLoggedOnByCodeAndLocation) {
    writeProgramFile(QStringLiteral("Reports/Tables.rpt"),
                     QStringLiteral("table a location=\"INVENTORY.dbo.tbInvMaster\"\n"
                                    "table b location=\"PATIENT_DATA.dbo.tbPatient\"\n"
                                    "table c location=\"INVENTORY.dbo.tbmaster\"\n"
                                    "table d location=\"Station.dbo.tbpatient2\"\n"
                                    "table e location=\"BILLING.dbo.tbCashAssessment\"\n"));
    // Codes 1 and 18 share one opener, so any difference in the logged locations comes from the
    // code alone.
    for (qint16 code : {1, 18})
        RegisterReportOpener(code, QStringLiteral("OpenTables"), [](const frmView&) {
            return openedFile(QStringLiteral("Tables.rpt"));
        });
    struct Case {
        qint16 code;
        QStringList locations;
    };
    // For code 1 the database follows the table name rather than the file's: tbmaster and
    // tbpatient2 go to PATIENT_DATA, the others to Inventory. Code 18 puts every table in Billing.
    const Case cases[] = {
        {1, {"Inventory.dbo.tbInvMaster", "Inventory.dbo.tbPatient", "PATIENT_DATA.dbo.tbmaster",
             "PATIENT_DATA.dbo.tbpatient2", "Inventory.dbo.tbCashAssessment"}},
        {18, {"Billing.dbo.tbInvMaster", "Billing.dbo.tbPatient", "Billing.dbo.tbmaster", "Billing.dbo.tbpatient2",
              "Billing.dbo.tbCashAssessment"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ReportWindow().setWhatReport(c.code);
        QStringList locations, databases;
        ASSERT_TRUE(request([&](frmView& w) {
            for (const auto& t : w.report()->databaseTables()) {
                locations << t.location();
                databases << t.logOnDatabase();
            }
        }));
        EXPECT_EQ(locations, c.locations);
        // In each case the logon database is the location's first dotted part.
        QStringList expectedDatabases;
        for (const QString& l : c.locations)
            expectedDatabases << l.section(u'.', 0, 0);
        EXPECT_EQ(databases, expectedDatabases);
    }
}

TEST_P(frmViewTest, TableLocationWithoutPointIsAnErrorOfTheLogon) {
    writeProgramFile(QStringLiteral("Reports/NoPoint.rpt"), QStringLiteral("table a location=\"tbInvMaster\"\n"));
    RegisterReportOpener(2, QStringLiteral("OpenDailyDischarge"), [](const frmView&) {
        return openedFile(QStringLiteral("NoPoint.rpt"));
    });
    ReportWindow().setWhatReport(2);
    // The failure follows the error convention: an Application Error box naming SetLogOnInfo, then
    // the program ends.
    EXPECT_FALSE(request());
    EXPECT_EQ(platform.messages->last().title, QStringLiteral("Application Error"));
    EXPECT_TRUE(platform.messages->last().text.contains(QStringLiteral("\"tbInvMaster\" has no \".\"")));
    EXPECT_TRUE(platform.messages->last().text.contains(QStringLiteral("in prjQuillax.frmView.SetLogOnInfo at line")));
    EXPECT_EQ(platform.programEnd->ended(), 1);
}

TEST_P(frmViewTest, SuppliedReportIsShownAsHandedOverUnderTheHospitalsTexts) {
    setKelvarHospital(true);
    registerProbe(4);
    auto supplied = report::Report::open(probePath);
    supplied->parameter(0).addCurrentValue(QStringLiteral("CALLER'S"));
    supplied->setTitle(QStringLiteral("caller's title"));
    supplied->databaseTables()[0].setLocation(QStringLiteral("PATIENT_DATA.dbo.tbmaster"));
    ReportWindow().setWhatReport(4);
    ReportWindow().LoadReport(supplied);
    // LoadReport marks the window with code 999 in place of the code set just before.
    EXPECT_EQ(ReportWindow().WhatReport(), 999);
    EXPECT_EQ(platform.modal->shown(), QStringList{}) << "handing a report over does not show the window";

    QString caption;
    // The request shows the handed-over report, and the opener for code 4 is never called.
    ASSERT_TRUE(request([&](frmView& w) {
        caption = w.windowTitle();
        EXPECT_EQ(w.report(), supplied);
    }));
    // The handed-over report brings no caption, so the window keeps Form1.
    EXPECT_EQ(caption, QStringLiteral("Form1"));
    EXPECT_TRUE(opened.isEmpty());
    // Title and subtitle become the hospital's texts, while the caller's parameter value and table
    // location stay as handed over.
    EXPECT_EQ(supplied->title(), QStringLiteral("ST. JUDE'S HOSPITAL"));
    EXPECT_EQ(supplied->subtitle(), QStringLiteral("1 MAIN ST"));
    EXPECT_EQ(supplied->parameter(0).effectiveValue().toString(), QStringLiteral("CALLER'S"));
    EXPECT_EQ(supplied->databaseTables()[0].location(), QStringLiteral("PATIENT_DATA.dbo.tbmaster"));
    EXPECT_TRUE(platform.messages->boxes().empty()) << "a supplied report never offers the export";

    // The supplied report ends with the showing: the same code again has nothing to show.
    EXPECT_FALSE(request());
    EXPECT_EQ(platform.messages->last().text, QStringLiteral("Report 999 is not installed."));
}

TEST_P(frmViewTest, ReportNotInstalledIsToldAndTheProgramGoesOn) {
    registerProbe(6);
    // Code 12 has no opener and code 7's file is never written. Each is told as not installed with
    // an exclamation box, and the program goes on.
    RegisterReportOpener(7, QStringLiteral("OpenDistributionReport"), [](const frmView&) {
        return openedFile(QStringLiteral("Distribution.rpt"));
    });
    ReportWindow().setWhatReport(12);
    EXPECT_FALSE(request());
    EXPECT_EQ(platform.messages->last().text, QStringLiteral("Report 12 is not installed."));
    EXPECT_EQ(platform.messages->last().icon(), vbExclamation);

    ReportWindow().setWhatReport(7);
    EXPECT_FALSE(request());
    EXPECT_EQ(platform.messages->last().text,
              QStringLiteral("Report 7 is not installed: File ") +
                  QDir(platform.folders->program).filePath(QStringLiteral("Distribution.rpt")) +
                  QStringLiteral(" does not exists."));
    EXPECT_EQ(platform.programEnd->ended(), 0);
    EXPECT_FALSE(platform.cursor->isBusy());

    // The next request works as ever.
    ReportWindow().setWhatReport(6);
    EXPECT_TRUE(request());
}

TEST_P(frmViewTest, OtherOpenerErrorsFollowTheErrorConventionUnderTheOpenersName) {
    writeProgramFile(QStringLiteral("Reports/Typed.rpt"), QStringLiteral("parameter Amount number\n"));
    // A number parameter given text fails inside the opener for a reason other than a missing
    // file, so the box names the opener and the program ends.
    RegisterReportOpener(9, QStringLiteral("OpenPostedByIndividual"), [](const frmView& r) {
        OpenedReport opened = openedFile(QStringLiteral("Typed.rpt"));
        opened.report->parameter(0).addCurrentValue(r.PatientName());
        return opened;
    });
    ReportWindow().setPatientName(QStringLiteral("not a number"));
    ReportWindow().setWhatReport(9);
    EXPECT_FALSE(request());
    EXPECT_EQ(platform.messages->last().title, QStringLiteral("Application Error"));
    EXPECT_TRUE(platform.messages->last().text.contains(QStringLiteral("in prjQuillax.frmView.OpenPostedByIndividual at line")));
    EXPECT_EQ(platform.programEnd->ended(), 1);
}

TEST_P(frmViewTest, PrintSetsClickedPrintAndClosesOtherWaysDoNot) {
    QTemporaryDir printed;
    report::setPrintFolder(printed.path());
    registerProbe(75);
    ReportWindow().setWhatReport(75);
    // Arms the scripted modal runner to accept the next dialog shown, the printer dialog, so
    // printing goes ahead.
    auto acceptPrinter = [this] {
        platform.modal->onNextShow([](QWidget& dialog) { static_cast<QDialog&>(dialog).accept(); });
    };

    // The panel's print prints and leaves the window up and clickedPrint false.
    bool stillUp = false;
    ASSERT_TRUE(request([&](frmView& w) {
        EXPECT_FALSE(w.pctMore->isVisible());
        w.cmdMore->click();
        EXPECT_TRUE(w.pctMore->isVisible());
        acceptPrinter();
        // The panel's print goes through and leaves the window up.
        w.imgPrint->click();
        stillUp = w.isVisible();
        w.cmdMore->click();
        EXPECT_FALSE(w.pctMore->isVisible());
        // Enter closes without printing.
        pressKey(w.cmdPrint, Qt::Key_Return);
        EXPECT_FALSE(w.isVisible());
    }));
    EXPECT_TRUE(stillUp);
    // Only the Print button sets clickedPrint; the panel's print and Enter left it false.
    EXPECT_FALSE(ReportWindow().clickedPrint);
    EXPECT_EQ(platform.modal->leftOpen(), 0);

    // A cancelled printer dialog is no print: the window stays and the requester is not told so.
    ASSERT_TRUE(request([&](frmView& w) {
        // Rejecting the printer dialog cancels the print.
        platform.modal->onNextShow([](QWidget& dialog) { static_cast<QDialog&>(dialog).reject(); });
        w.cmdPrint->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.clickedPrint);
        w.close();
    }));
    EXPECT_FALSE(ReportWindow().clickedPrint);
    // Only the panel's print reached the folder; the cancelled one wrote nothing.
    EXPECT_EQ(QDir(printed.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files),
              QStringList{QStringLiteral("Probe-1.pdf")});

    // Print prints, tells the requester and closes.
    ASSERT_TRUE(request([&](frmView& w) {
        acceptPrinter();
        w.cmdPrint->click();
    }));
    // The Print button printed, closed the window and set clickedPrint, and a second PDF was
    // written.
    EXPECT_TRUE(ReportWindow().clickedPrint);
    EXPECT_EQ(platform.modal->leftOpen(), 0);
    EXPECT_EQ(QDir(printed.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 2);

    // It keeps telling so until the next loading.
    EXPECT_TRUE(ReportWindow().clickedPrint);
    // Loading the next report clears clickedPrint.
    ASSERT_TRUE(request([&](frmView& w) { EXPECT_FALSE(w.clickedPrint); }));
    EXPECT_FALSE(ReportWindow().clickedPrint);
}

// Esc closes the preview as Enter does, without printing; its one Print button is the window's.
TEST_P(frmViewTest, EscapeClosesAndOnlyOnePrintButtonShows) {
    QTemporaryDir printed;
    report::setPrintFolder(printed.path());
    registerProbe(75);
    ReportWindow().setWhatReport(75);
    ASSERT_TRUE(request([&](frmView& w) {
        QStringList prints;
        // Lists each visible button captioned Print, ignoring & and spaces, by class name, so a
        // second one is named in the failure message.
        for (QWidget* shown : w.findChildren<QWidget*>())
            if (shown->isVisible())
                if (auto* button = qobject_cast<QAbstractButton*>(shown);
                    button && button->text().remove(u'&').trimmed() == QStringLiteral("Print"))
                    prints << QString::fromLatin1(button->metaObject()->className());
        EXPECT_EQ(prints.size(), 1) << prints.join(u',').toStdString();
        pressKey(w.CRViewer1, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    }));
    EXPECT_FALSE(ReportWindow().clickedPrint);
    // Escape wrote nothing to the print folder.
    EXPECT_TRUE(QDir(printed.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(platform.modal->leftOpen(), 0);
}

TEST_P(frmViewTest, PrintFailureIsToldAndTheWindowStaysUp) {
    // The print folder lies under a path where the file written next stands in place of a folder,
    // so writing the PDF fails.
    report::setPrintFolder(QDir(platform.folders->documents).filePath(QStringLiteral("blocked/x")));
    writeProgramFile(QStringLiteral("../documents/blocked"), QStringLiteral("a file where a folder should be"));
    registerProbe(75);
    auto panelsPrint = [](frmView& w) {
        w.cmdMore->click();
        w.imgPrint->click();
    };
    struct Case {
        const char* command;
        std::function<void(frmView&)> press;
    };
    const Case cases[] = {{"Print button", [](frmView& w) { w.cmdPrint->click(); }},
                          {"the More panel's print", panelsPrint}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        platform.messages->clear();
        ReportWindow().setWhatReport(75);
        bool stillUp = false;
        ASSERT_TRUE(request([&](frmView& w) {
            platform.modal->onNextShow([](QWidget& dialog) { static_cast<QDialog&>(dialog).accept(); });
            // Each print route must tell the failure in one exclamation box rather than throw,
            // keep the window up, leave clickedPrint false and not end the program.
            EXPECT_NO_THROW(c.press(w));
            stillUp = w.isVisible();
        }));
        EXPECT_TRUE(stillUp);
        EXPECT_FALSE(ReportWindow().clickedPrint);
        ASSERT_EQ(platform.messages->boxes().size(), 1u);
        EXPECT_TRUE(platform.messages->last().text.startsWith(QStringLiteral("The report was not printed.\n")));
        EXPECT_EQ(platform.messages->last().icon(), vbExclamation);
        EXPECT_EQ(platform.programEnd->ended(), 0);
    }
}

TEST_P(frmViewTest, ExportOnOpeningWritesAWorkbookNamedAfterTheReportAndTheServerClock) {
    setKelvarHospital(true);
    // The arguments are caption, export flag and whether Probe.rpt's path is handed back. Code 4
    // asks and names the file, code 1 asks with no path, and code 80 has a path but no flag.
    registerProbe(4, QStringLiteral("Daily Income"), true, true);
    registerProbe(1, QStringLiteral("Admissions"), true, false);
    registerProbe(80, QStringLiteral("E-Cart"), false, true);
    const QDir documents(platform.folders->documents);
    auto exported = [&] { return documents.entryList({QStringLiteral("*.xlsx")}, QDir::Files); };

    // No: nothing written, the report still shown.
    platform.messages->answer(vbNo);
    ReportWindow().setWhatReport(4);
    // Answered No, the request still shows the report, and the single box is the question.
    EXPECT_TRUE(request());
    ASSERT_EQ(platform.messages->boxes().size(), 1u);
    EXPECT_EQ(platform.messages->last().text, QStringLiteral("Do you want to export the file?"));
    EXPECT_EQ(platform.messages->last().style, vbYesNo + vbInformation);
    EXPECT_EQ(platform.messages->last().title, kProductTitle);
    EXPECT_TRUE(exported().isEmpty());

    // Yes: the question comes before the window, then the workbook and its message.
    platform.messages->clear();
    platform.messages->answer(vbYes);
    // One second of slack on each side lets the stamp be checked against the server clock read
    // before and after.
    const QDateTime before = db().serverNow().addSecs(-1);
    bool windowUpAtQuestion = true;
    // Records whether the window was up when the question came; it must not be.
    platform.messages->onShow([&](const auto&) { windowUpAtQuestion = ReportWindow().isVisible(); });
    EXPECT_TRUE(request());
    platform.messages->onShow({});
    EXPECT_FALSE(windowUpAtQuestion);
    ASSERT_EQ(exported().size(), 1);
    const QString name = exported().constFirst();
    // The name is the report file's base name, then the server time as yyyy.MM.dd.HH.mm.ss, then
    // .xlsx.
    const QRegularExpression pattern(QStringLiteral("^Probe\\.(\\d{4}\\.\\d{2}\\.\\d{2}\\.\\d{2}\\.\\d{2}\\.\\d{2})\\.xlsx$"));
    const auto match = pattern.match(name);
    ASSERT_TRUE(match.hasMatch()) << name.toStdString();
    const QDateTime stamp = QDateTime::fromString(match.captured(1), QStringLiteral("yyyy.MM.dd.HH.mm.ss"));
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, db().serverNow().addSecs(1));
    ASSERT_EQ(platform.messages->boxes().size(), 2u);
    EXPECT_EQ(platform.messages->last().text, QStringLiteral("Report was successfully exported to ") + documents.filePath(name));
    EXPECT_EQ(platform.messages->last().title, QStringLiteral("Information"));
    // The workbook holds the query's text as a shared string and the amount as the raw 1234.5.
    const QString sheet = unzipMember(documents.filePath(name), QStringLiteral("xl/worksheets/sheet1.xml"));
    const QString strings = unzipMember(documents.filePath(name), QStringLiteral("xl/sharedStrings.xml"));
    EXPECT_TRUE(strings.contains(QStringLiteral("PARACETAMOL 500MG"))) << strings.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>1234.5</v>"))) << sheet.toStdString();
    // Removed so the listings below start empty.
    QFile::remove(documents.filePath(name));

    // An opener that hands back no path: the name begins with the point.
    platform.messages->answer(vbYes);
    ReportWindow().setWhatReport(1);
    EXPECT_TRUE(request());
    ASSERT_EQ(exported().size(), 0) << "a name starting with the point is hidden from the listing";
    // With no path nothing comes before the point, so the file is the stamp alone after a leading
    // point.
    const QStringList hidden = documents.entryList({QStringLiteral(".*.xlsx")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(hidden.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\.\\d{4}\\.\\d{2}\\.\\d{2}\\.\\d{2}\\.\\d{2}\\.\\d{2}\\.xlsx$"))
                    .match(hidden.constFirst())
                    .hasMatch());

    // An opener that takes no flag never asks, Kelvar hospital or not.
    platform.messages->clear();
    ReportWindow().setWhatReport(80);
    EXPECT_TRUE(request());
    EXPECT_TRUE(platform.messages->boxes().empty());
}

TEST_P(frmViewTest, NoExportQuestionAwayFromKelvarHospitals) {
    setKelvarHospital(false);
    RegisterReportOpener(4, QStringLiteral("OpenIncomeReport"), [](const frmView&) {
        OpenedReport r = openedFile(QStringLiteral("Probe.rpt"));
        // The flag comes from the hospital switch, which is off here, so no question is asked.
        r.exportFlag = gPharmaSwitches.IsKelvarHospital();
        return r;
    });
    ReportWindow().setWhatReport(4);
    EXPECT_TRUE(request());
    EXPECT_TRUE(platform.messages->boxes().empty());
}

TEST_P(frmViewTest, FailedExportOnOpeningIsToldAndTheReportStillShows) {
    setKelvarHospital(true);
    registerProbe(4, QStringLiteral("Daily Income"), true, true);
    // A file stands where the documents folder should be.
    QDir(platform.folders->documents).removeRecursively();
    // With a file standing where the documents folder should be, the export fails. The box names
    // the intended path under documents, and the report still shows.
    writeProgramFile(QStringLiteral("../documents"), QStringLiteral("not a folder"));
    platform.messages->answer(vbYes);
    ReportWindow().setWhatReport(4);
    EXPECT_TRUE(request());
    EXPECT_TRUE(platform.messages->last().text.startsWith(QStringLiteral("The report could not be exported to ") +
                                                           platform.folders->documents + QStringLiteral("/Probe.")));
    EXPECT_EQ(platform.messages->last().icon(), vbExclamation);
    EXPECT_EQ(platform.programEnd->ended(), 0);
}

TEST_P(frmViewTest, PanelExportsWriteTheFileTheUserChooses) {
    registerProbe(75);
    ReportWindow().setWhatReport(75);
    const QDir out(platform.folders->documents);
    // Arms the next file dialog: it checks the single name filter, points the dialog at documents,
    // types the name into its file-name box and accepts.
    auto chooseFile = [&](const QString& name, const QString& expectedFilter) {
        platform.modal->onNextShow([=](QWidget& dialog) {
            auto& d = static_cast<QFileDialog&>(dialog);
            EXPECT_EQ(d.nameFilters(), QStringList{expectedFilter});
            d.setDirectory(out.path());
            if (auto* edit = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->setText(name);
            static_cast<QDialog&>(d).accept();
        });
    };
    ASSERT_TRUE(request([&](frmView& w) {
        w.cmdMore->click();
        // Typed without an extension, income is written as income.xlsx.
        chooseFile(QStringLiteral("income"), QStringLiteral("Microsoft Excel (*.xlsx)"));
        w.imgExcel->click();
        chooseFile(QStringLiteral("income.rtf"), QStringLiteral("Rich Text Format (*.rtf)"));
        w.imgRTF->click();
        // Cancelling writes nothing.
        platform.modal->onNextShow([](QWidget& dialog) { static_cast<QDialog&>(dialog).reject(); });
        w.imgRTF->click();
        EXPECT_TRUE(w.isVisible());
    }));
    EXPECT_FALSE(ReportWindow().clickedPrint);
    // Exactly the two accepted exports exist; the cancelled one wrote nothing.
    EXPECT_EQ(out.entryList(QDir::Files), (QStringList{"income.rtf", "income.xlsx"}));
    EXPECT_TRUE(unzipMember(out.filePath(QStringLiteral("income.xlsx")), QStringLiteral("xl/sharedStrings.xml"))
                    .contains(QStringLiteral("PARACETAMOL 500MG")));
    const QString rtf = readFile(out.filePath(QStringLiteral("income.rtf")));
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("PARACETAMOL 500MG")));
    // The RTF holds the amount as the column's #,##0.00 format shows it.
    EXPECT_TRUE(rtf.contains(QStringLiteral("1,234.50")));
}

// The panel's export asks before it replaces the file its format names, as the viewer's does:
// "notes.v2" with Excel chosen writes notes.v2.xlsx, and that is the file asked about.
TEST_P(frmViewTest, PanelExportAsksBeforeReplacingTheFileItsFormatNames) {
    registerProbe(75);
    ReportWindow().setWhatReport(75);
    const QDir out(platform.folders->documents);
    const QString existing = out.filePath(QStringLiteral("notes.v2.xlsx"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    const auto contents = [&] {
        QFile file(existing);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    ASSERT_TRUE(request([&](frmView& w) {
        w.cmdMore->click();
        // No comes first and keeps the file, then Yes replaces it; each round expects exactly one
        // question, naming notes.v2.xlsx.
        for (const MsgBoxResult answer : {vbNo, vbYes}) {
            platform.messages->clear();
            platform.messages->answer(answer);
            platform.modal->onNextShow([&](QWidget& dialog) {
                auto& d = static_cast<QFileDialog&>(dialog);
                d.setDirectory(out.path());
                if (auto* edit = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    edit->setText(QStringLiteral("notes.v2"));
                static_cast<QDialog&>(d).accept();
            });
            w.imgExcel->click();
            EXPECT_EQ(platform.messages->texts(),
                      QStringList{QStringLiteral("notes.v2.xlsx already exists.\nDo you want to replace it?")});
            EXPECT_EQ(contents() == QByteArray("kept"), answer == vbNo) << int(answer);
        }
    }));
}

TEST_P(frmViewTest, FailedPanelExportIsToldAndTheWindowStaysUp) {
    registerProbe(75);
    ReportWindow().setWhatReport(75);
    const QString blocked = QDir(platform.folders->documents).filePath(QStringLiteral("blocked"));
    writeProgramFile(QStringLiteral("../documents/blocked"), QStringLiteral("a file where a folder should be"));
    bool stillUp = false;
    ASSERT_TRUE(request([&](frmView& w) {
        platform.modal->onNextShow([&](QWidget& dialog) {
            auto& d = static_cast<QFileDialog&>(dialog);
            d.setDirectory(platform.folders->documents);
            if (auto* edit = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->setText(QStringLiteral("blocked/income.xlsx"));
            static_cast<QDialog&>(d).accept();
        });
        w.imgExcel->click();
        stillUp = w.isVisible();
    }));
    EXPECT_TRUE(stillUp);
    // The failure message names the path under documents, the window stays up and the program goes
    // on.
    EXPECT_TRUE(platform.messages->last().text.startsWith(QStringLiteral("The report could not be exported to ") + blocked));
    EXPECT_EQ(platform.programEnd->ended(), 0);
}

// The one report window asked for again while its own export dialog is open: that showing keeps
// the window and its report, and the export writes the report it was asked for even when the
// second showing is closed before the dialog is answered.
TEST_P(frmViewTest, ShownAgainUnderItsOwnExportDialogTheWindowKeepsItsReport) {
    registerProbe(75);
    const QDir out(platform.folders->documents);
    struct Case {
        const char* name;
        std::function<void(frmView&)> exportNow;
        bool closedAgain;  // the second showing is closed before the file dialog is answered
        const char* file;
    };
    const auto panel = [](frmView& w) {
        w.cmdMore->click();
        w.imgExcel->click();
    };
    // The viewer's own export, the other route into the same file dialog.
    const auto viewer = [](frmView& w) { w.CRViewer1->exportReport(); };
    const Case cases[] = {
        {"the More panel's export", panel, false, "panel.xlsx"},
        {"the More panel's export, the second showing closed", panel, true, "panel-closed.xlsx"},
        {"the viewer's export", viewer, false, "viewer.xlsx"},
        {"the viewer's export, the second showing closed", viewer, true, "viewer-closed.xlsx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportWindow().setWhatReport(75);
        bool keptOnSecondShowing = false;
        bool keptAfterwards = false;
        ASSERT_TRUE(request([&](frmView& w) {
            const std::shared_ptr<report::Report> shown = w.report();
            // Nested arming: when the file dialog shows, its callback first shows the report
            // window again modally, and that showing's own callback checks it and may close it.
            // Only then is the file dialog filled and accepted.
            platform.modal->onNextShow([&](QWidget& dialog) {
                platform.modal->onNextShow([&](QWidget& again) {
                    keptOnSecondShowing = again.isVisible() && static_cast<frmView&>(again).report() == shown;
                    if (c.closedAgain)
                        again.close();
                });
                showModal(ReportWindow());
                auto& d = static_cast<QFileDialog&>(dialog);
                d.setDirectory(out.path());
                if (auto* edit = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    edit->setText(QString::fromLatin1(c.file));
                static_cast<QDialog&>(d).accept();
            });
            c.exportNow(w);
            // With the second showing closed, the window itself is not checked; the written file
            // shows that the export kept its report.
            keptAfterwards = c.closedAgain || (w.isVisible() && w.report() == shown);
        }));
        EXPECT_TRUE(keptOnSecondShowing);
        EXPECT_TRUE(keptAfterwards);
        // In every case the file was written and the program goes on.
        EXPECT_TRUE(out.exists(QString::fromLatin1(c.file)));
        EXPECT_EQ(platform.programEnd->ended(), 0);
    }
}

// Instantiates these parameterised tests on the SQLite engine alone.
QX_ON_SQLITE_ONLY(frmViewTest);

} // namespace
