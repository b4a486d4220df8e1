/*
 * Drives the report preview widgets against a SQLite test database filled with user-log rows: the
 * windows that show the shared report, the viewer's paging, zooming, printing and export, and how
 * a typed export name picks its format. Each windowed test registers a callback with the scripted
 * modal service before calling showModal. The checks run inside that callback, and so does the
 * close of the window. A flag set in the callback proves afterwards that it ran. TearDown resets
 * gCrystalReport so that a report opened by one test does not carry over into the next.
 */
#include "ReportFixtures.h"
#include "ReportTestSupport.h"
#include "ScriptedModalService.h"
#include "ScriptedPlatform.h"
#include "TestDatabase.h"
#include "platform/report/ReportPageView.h"
#include "platform/report/ReportPrinter.h"
#include "platform/report/ReportViewer.h"
#include "platform/report/SharedReport.h"
#include "platform/report/frmReportViewer.h"
#include "platform/report/frmReportViewervbModal.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QScrollArea>
#include <QTreeWidget>

using namespace qx;
using namespace qx::report;
using namespace qx::report::test;

namespace {

// Each test starts from a database filled by fillUserLog. platform holds the scripted modal and
// message services that the tests script, and out is a temporary folder for printed and exported
// files.
class ReportViewerTest : public qx::test::SqliteTest {
protected:
    void SetUp() override {
        SqliteTest::SetUp();
        fillUserLog(db());
    }
    void TearDown() override {
        // Released before the base teardown, so no test leaves a report in the global for the next
        // one.
        gCrystalReport.reset();
        SqliteTest::TearDown();
    }
    ScriptedPlatform platform;
    QTemporaryDir out;
};

TEST_F(ReportViewerTest, WindowShowsTheSharedReportAndReleasesItOnClose) {
    // The window takes its report from the global, not from an argument. The weak_ptr lets the
    // test check later that closing dropped every owner of the report.
    gCrystalReport = openAuditTrail(db(), reportsFolder());
    std::weak_ptr<Report> opened = gCrystalReport;
    frmReportViewer w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Form1"));
    w.setShowGroupTree(false);
    w.setDirectPrint(false);
    w.setWindowTitle(QStringLiteral("Audit Trail Logs"));
    bool checked = false;
    platform.modal->onNextShow([&](QWidget& win) {
        EXPECT_TRUE(win.windowState() & Qt::WindowMaximized);
        EXPECT_EQ(w.CRViewer1->pageCount(), 2);
        EXPECT_EQ(w.CRViewer1->currentPage(), 1);
        EXPECT_EQ(w.CRViewer1->zoomLevel(), 1);
        EXPECT_FALSE(w.CRViewer1->isGroupTreeVisible());
        EXPECT_EQ(w.CRViewer1->geometry(), QRect(QPoint(0, 0), win.size()));
        // Two steps forward from page 1 of a 2-page report: the second step has nowhere to go, so
        // the page stays at 2.
        w.CRViewer1->showNextPage();
        w.CRViewer1->showNextPage();
        EXPECT_EQ(w.CRViewer1->currentPage(), 2);
        win.close();
        checked = true;
    });
    showModal(w);
    EXPECT_TRUE(checked);
    // leftOpen counts windows that the callbacks did not close. After the close the global is
    // null, and expired() shows that the window kept no copy of the report.
    EXPECT_EQ(platform.modal->leftOpen(), 0);
    EXPECT_EQ(gCrystalReport, nullptr);
    EXPECT_TRUE(opened.expired());

    // Shown again without a new opening: there is no report to show.
    frmReportViewer again;
    platform.modal->onNextShow([&](QWidget& win) {
        EXPECT_EQ(again.CRViewer1->pageCount(), 0);
        win.close();
    });
    showModal(again);
}

// "Page Width" fills the room the page has from the moment the preview opens, and again when the
// group tree takes some of it or gives it back, not only when the whole window resizes.
TEST_F(ReportViewerTest, PageWidthFitsThePreviewAsItOpensAndAsTheTreeComesAndGoes) {
    gCrystalReport = openAuditTrail(db(), reportsFolder());
    frmReportViewer w;
    w.setShowGroupTree(true);
    w.setDirectPrint(false);
    bool checked = false;
    platform.modal->onNextShow([&](QWidget& win) {
        // Lets pending layout and resize events run, so the page width reflects the shown window
        // rather than its unlaid-out size.
        QApplication::processEvents();
        ReportViewer& v = *w.CRViewer1;
        ASSERT_EQ(v.zoomLevel(), 1);
        auto* scroll = v.findChild<QScrollArea*>();
        auto* page = v.findChild<ReportPageView*>();
        ASSERT_TRUE(scroll && page);
        // The page must match the viewport's width, from one pixel over to two under; for example,
        // a room of 600 allows 598 to 601. Requiring a room over 300 rules out a viewport that is
        // not yet laid out. Events are processed first so that a tree toggle has already resized
        // the viewport.
        const auto fits = [&] {
            QApplication::processEvents();
            const int room = scroll->viewport()->width();
            EXPECT_GT(room, 300);
            EXPECT_LE(page->width(), room + 1);
            EXPECT_GE(page->width(), room - 2);
        };
        fits();
        v.setDisplayGroupTree(false);
        ASSERT_FALSE(v.isGroupTreeVisible());
        fits();
        v.setDisplayGroupTree(true);
        ASSERT_TRUE(v.isGroupTreeVisible());
        fits();
        win.close();
        checked = true;
    });
    showModal(w);
    EXPECT_TRUE(checked);
}

TEST_F(ReportViewerTest, ModalWindowShowsTheGroupTreeThatJumpsToPages) {
    gCrystalReport = openAuditTrail(db(), reportsFolder());
    frmReportViewervbModal w;
    w.setShowGroupTree(true);
    platform.modal->onNextShow([&](QWidget& win) {
        ReportViewer& v = *w.CRViewer1;
        ASSERT_TRUE(v.isGroupTreeVisible());
        QTreeWidget* tree = v.groupTree();
        // Clicking is simulated by emitting itemClicked. The viewer jumps to the page its group
        // starts on: the third group goes to page 2, and the first goes back to page 1.
        ASSERT_EQ(tree->topLevelItemCount(), 3);
        EXPECT_EQ(tree->topLevelItem(2)->text(0), QStringLiteral("12/09/2026"));
        emit tree->itemClicked(tree->topLevelItem(2), 0);
        EXPECT_EQ(v.currentPage(), 2);
        emit tree->itemClicked(tree->topLevelItem(0), 0);
        EXPECT_EQ(v.currentPage(), 1);
        win.close();
    });
    showModal(w);
    // The modal form clears the global on close, just as frmReportViewer does.
    EXPECT_EQ(gCrystalReport, nullptr);
}

TEST_F(ReportViewerTest, ViewerPagesZoomsPrintsAndExports) {
    ReportViewer v;
    v.resize(900, 700);
    v.setReportSource(openAuditTrail(db(), reportsFolder()));
    v.viewReport();
    v.showLastPage();
    EXPECT_EQ(v.currentPage(), 2);
    // Asking for page 9 of 2 leaves the viewer on the last page, and two steps back from page 2
    // stop at page 1.
    v.showNthPage(9);
    EXPECT_EQ(v.currentPage(), 2);
    v.showPreviousPage();
    v.showPreviousPage();
    EXPECT_EQ(v.currentPage(), 1);
    // Each level is read back exactly as it was given.
    for (int level : {1, 2, 75, 400}) {
        v.zoom(level);
        EXPECT_EQ(v.zoomLevel(), level);
    }

    // The viewer's print goes through the printer dialog: cancelled, nothing prints.
    setPrintFolder(out.path());
    // The rejected dialog prints nothing, and the accepted one writes one PDF into the print
    // folder. As a result, only rptAuditTrail-1.pdf exists afterwards.
    platform.modal->onNextShow([](QWidget& dialog) { static_cast<QDialog&>(dialog).reject(); });
    v.printReport();
    platform.modal->onNextShow([](QWidget& dialog) { static_cast<QDialog&>(dialog).accept(); });
    v.printReport();
    // Cleared so that later prints do not go into this temporary folder.
    setPrintFolder(QString());
    EXPECT_EQ(QDir(out.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files),
              QStringList{QStringLiteral("rptAuditTrail-1.pdf")});

    const QString target = out.filePath(QStringLiteral("audit"));
    platform.modal->onNextShow([&](QWidget& dialog) {
        auto& d = static_cast<QFileDialog&>(dialog);
        d.selectNameFilter(QStringLiteral("Rich Text Format (*.rtf)"));
        d.setDirectory(out.path());
        // The name is typed without a suffix, so the chosen RTF filter supplies .rtf.
        if (auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(QStringLiteral("audit"));
        static_cast<QDialog&>(d).accept();
    });
    v.exportReport();
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral(".rtf")));
}

// A name typed without its suffix still asks before an existing file of the chosen format is
// replaced: No keeps the file, Yes replaces it.
TEST_F(ReportViewerTest, ExportAsksBeforeReplacingTheFileTheChosenFormatNames) {
    ReportViewer v;
    v.setReportSource(openAuditTrail(db(), reportsFolder()));
    v.viewReport();
    // The file already has the name the Excel filter will produce, and it holds "kept" so that a
    // replacement shows as changed content.
    const QString existing = out.filePath(QStringLiteral("notes.xlsx"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    const auto exportAs = [&](const char* typed) {
        platform.modal->onNextShow([&, typed](QWidget& dialog) {
            auto& d = static_cast<QFileDialog&>(dialog);
            d.selectNameFilter(QStringLiteral("Excel (*.xlsx)"));
            d.setDirectory(out.path());
            if (auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(QString::fromLatin1(typed));
            static_cast<QDialog&>(d).accept();
        });
        v.exportReport();
    };
    const auto contents = [&] {
        QFile file(existing);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // The bare name and the full name must both lead to the same question about notes.xlsx.
    // Answering No must leave the file's content untouched.
    for (const char* typed : {"notes", "notes.xlsx"}) {
        platform.messages->clear();
        platform.messages->answer(vbNo);
        exportAs(typed);
        EXPECT_EQ(platform.messages->texts(), QStringList{QStringLiteral("notes.xlsx already exists.\nDo you want to replace it?")})
            << typed;
        EXPECT_EQ(contents(), QByteArray("kept")) << typed;
    }
    platform.messages->clear();
    // With Yes, the one question is asked and the file is rewritten.
    platform.messages->answer(vbYes);
    exportAs("notes");
    EXPECT_EQ(platform.messages->texts().size(), 1);
    EXPECT_NE(contents(), QByteArray("kept"));
    // A new name is written without a question.
    platform.messages->clear();
    exportAs("fresh");
    EXPECT_TRUE(platform.messages->texts().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(out.filePath(QStringLiteral("fresh.xlsx"))));
}

// A typed extension decides the export's format; a name without one takes the chosen format.
TEST(ReportExportTargetTest, TheTypedExtensionWins) {
    // Each case gives what was typed, the filter chosen, and the expected format and path. A pdf,
    // rtf or xlsx extension, in either case, overrides the filter and keeps the path. A name
    // without an extension gets the chosen one appended. An unrecognised .txt stays part of the
    // name, so /tmp/report.txt with Pdf chosen becomes /tmp/report.txt.pdf.
    struct Case { const char* typed; ExportFormat chosen; ExportFormat format; const char* path; };
    const Case cases[] = {
        {"/tmp/report.pdf", ExportFormat::Excel, ExportFormat::Pdf, "/tmp/report.pdf"},
        {"/tmp/report.PDF", ExportFormat::Rtf, ExportFormat::Pdf, "/tmp/report.PDF"},
        {"/tmp/report.rtf", ExportFormat::Excel, ExportFormat::Rtf, "/tmp/report.rtf"},
        {"/tmp/report.xlsx", ExportFormat::Pdf, ExportFormat::Excel, "/tmp/report.xlsx"},
        {"/tmp/report", ExportFormat::Excel, ExportFormat::Excel, "/tmp/report.xlsx"},
        {"/tmp/report.txt", ExportFormat::Pdf, ExportFormat::Pdf, "/tmp/report.txt.pdf"},
    };
    for (const Case& c : cases) {
        const ExportTarget target = exportTargetFor(QString::fromLatin1(c.typed), c.chosen);
        EXPECT_EQ(target.format, c.format) << c.typed;
        EXPECT_EQ(target.path.toStdString(), c.path);
    }
}

} // namespace
