/*
 * Tests the barcode label settings dialog and the reprint patient search by driving their widgets.
 * The settings tests click the dialog's buttons and then check three things: the values read back
 * through GetLabelSetting, the message boxes that the ScriptedPlatform records, and the print jobs
 * written to a temporary folder, whose first page is rasterised and read back as a barcode. The
 * reprint tests open the search window through the registered window openers and run a search.
 * They then double-click a row while a modal hook records how the request screen looked and closes
 * it again.
 */
#include "frmCommEntryFixture.h"

#include "../platform/WidgetInput.h"
#include "SourceTree.h"
#include "platform/FlexGrid.h"
#include "platform/report/ReportPrinter.h"
#include "requests/RequestWindowOpeners.h"
#include "requests/labels/LabelSettings.h"
#include "requests/labels/frmBarcodeSettings.h"
#include "requests/labels/frmPatlist.h"

#include <QCheckBox>
#include <QProcess>

namespace qx::test {
namespace {

namespace ls = labelsettings;

// Renders the PDF's first page at 300 dpi with pdftoppm and reads any barcode in it with zbarimg
// in quiet mode, returning zbarimg's trimmed standard output. With -singlefile, pdftoppm adds the
// .png suffix to the prefix itself, so zbarimg is given the prefix plus ".png". If nothing
// decodes, or zbarimg has not finished within 30 seconds, the result is whatever it wrote by then,
// possibly empty.
QString decodeFirstPage(const QString& pdf, const QString& folder) {
    const QString png = QDir(folder).filePath(QStringLiteral("page"));
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                                   QStringLiteral("-singlefile"), pdf, png});
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png + QStringLiteral(".png")});
    zbar.waitForFinished(30000);
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

// Installs the shipped BarcodeTest report into the program folder so the test print has a report
// to run, and points print output at a temporary folder owned by this fixture.
class BarcodeSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(installShippedReport(platform.folders->program, QStringLiteral("BarcodeTest.rpt")));
        report::setPrintFolder(out.path());
        report::clearPrintedJobs();
    }
    // The print folder, recorded jobs, installed-printer list and current printer are report-level
    // globals that outlive the fixture, so they are reset here or they would carry into the next
    // test.
    void TearDown() override {
        report::setPrintFolder(QString());
        report::clearPrintedJobs();
        report::setInstalledPrinters({});
        report::resetCurrentPrinter();
    }
    // Falls back to "(none)" so that a key never saved can be told apart from one saved as an
    // empty string.
    QString stored(const QString& key) { return GetLabelSetting(key, QStringLiteral("(none)")); }
    // Barcode font, size, top and left, then the readable text's font and size; the first test
    // shows txtFontR and txtSizeR land under kTextFont and kTextSize.
    QStringList boxes(const frmBarcodeSettings& d) {
        return {d.txtFont->text(), d.txtSize->text(), d.txtTop->text(), d.txtLeft->text(), d.txtFontR->text(),
                d.txtSizeR->text()};
    }

    ScriptedPlatform platform;
    QTemporaryDir out;
};

// The IDA button writes its own font name, but cmd39 then replaces it. That is why the stored font
// is "FREE 3 OF 9", and why top keeps the untouched default 200.
TEST_F(BarcodeSettingsTest, ShowsDefaultsSavesAsTypedAndReopensWithTheSavedValues) {
    frmBarcodeSettings dialog;
    dialog.Form_Load();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Barcode Settings"));
    EXPECT_EQ(boxes(dialog), (QStringList{"Code 128", "25", "200", "100", "Arial Narrow", "8"}));
    EXPECT_FALSE(dialog.chkUseHardCode->isChecked());
    dialog.cmdIDA->click();
    EXPECT_EQ(dialog.txtFont->text(), QStringLiteral("IDAUTOMATIONHC39M"));
    dialog.cmd39->click();
    dialog.txtSize->setText(QStringLiteral("30"));
    dialog.txtLeft->setText(QStringLiteral("450"));
    dialog.txtFontR->setText(QStringLiteral("DejaVu Sans"));
    dialog.txtSizeR->setText(QStringLiteral("9"));
    dialog.cmdOK->click();
    EXPECT_TRUE(platform.messages->boxes().empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    for (const auto& [key, value] : {std::pair{ls::kBarcodeFont, "FREE 3 OF 9"}, {ls::kBarcodeSize, "30"},
                                     {ls::kTop, "200"}, {ls::kLeft, "450"}, {ls::kTextFont, "DejaVu Sans"},
                                     {ls::kTextSize, "9"}})
        EXPECT_EQ(stored(key), QString::fromLatin1(value)) << key.toStdString();
    // The size is written straight to storage with the value the dialog saved; the new dialog must
    // then show all six stored values instead of the defaults.
    SaveLabelSetting(ls::kBarcodeSize, QStringLiteral("30"));
    frmBarcodeSettings again;
    again.Form_Load();
    EXPECT_EQ(boxes(again), (QStringList{"FREE 3 OF 9", "30", "200", "450", "DejaVu Sans", "9"}));
}

TEST_F(BarcodeSettingsTest, SaveRefusesAnEmptyFontAndASizeThatIsNoNumber) {
    frmBarcodeSettings dialog;
    dialog.Form_Load();
    dialog.txtFont->clear();
    dialog.cmdOK->click();
    EXPECT_EQ(platform.messages->last().text, QStringLiteral("Invalid font."));
    EXPECT_EQ(platform.messages->last().title, QStringLiteral("Quillax"));
    // On refusal the emptied font box is put back to the default "Code 128", and nothing reaches
    // storage.
    EXPECT_EQ(dialog.txtFont->text(), QStringLiteral("Code 128"));
    EXPECT_EQ(stored(ls::kBarcodeFont), QStringLiteral("(none)"));
    // Every box the labels read as a number, with what a user may type into it.
    struct Case {
        QLineEdit* box;
        const char* typed;
        const char* message;  // nullptr: saved
    };
    // Numeric-looking text is not enough: "1e9" and "99999999999" are refused, "12.5" passes as a
    // size but not as a top, and "0" passes as a top but not as a size. The two accepted cases
    // come last, because accepting one stores the size key, which every refused case checks is
    // still unset.
    const Case cases[] = {{dialog.txtSize, "abc", "Invalid font size."},  {dialog.txtSize, "", "Invalid font size."},
                          {dialog.txtSize, "-3x", "Invalid font size."},  {dialog.txtSize, "30pt", "Invalid font size."},
                          {dialog.txtSize, "0", "Invalid font size."},    {dialog.txtSize, "1e9", "Invalid font size."},
                          {dialog.txtSizeR, "_", "Invalid font size."},   {dialog.txtSizeR, "-1", "Invalid font size."},
                          {dialog.txtTop, "", "Top is invalid."},          {dialog.txtTop, "12.5", "Top is invalid."},
                          {dialog.txtTop, "99999999999", "Top is invalid."}, {dialog.txtLeft, "%", "Left is invalid."},
                          {dialog.txtLeft, "-1", "Left is invalid."},      {dialog.txtSize, "12.5", nullptr},
                          {dialog.txtTop, "0", nullptr}};
    // The pointers in cases belong to the first dialog, so each case builds a fresh dialog and
    // finds its box there by object name. The fresh dialog is shown active so the focus check can
    // work.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in " + c.box->objectName().toStdString());
        frmBarcodeSettings fresh;
        showActive(&fresh);
        fresh.Form_Load();
        QLineEdit* box = fresh.findChild<QLineEdit*>(c.box->objectName());
        ASSERT_TRUE(box);
        // Cleared per case so texts() holds only this case's message.
        platform.messages->clear();
        box->setText(QString::fromLatin1(c.typed));
        fresh.cmdOK->click();
        if (!c.message) {
            EXPECT_TRUE(platform.messages->boxes().empty());
            EXPECT_EQ(fresh.result(), QDialog::Accepted);
            continue;
        }
        EXPECT_EQ(platform.messages->texts(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(platform.messages->last().title, QStringLiteral("Quillax"));
        // A refusal puts focus on the box at fault.
        EXPECT_EQ(QApplication::focusWidget(), box);
        // A refusal stores nothing, not even the valid boxes, judged here by the size key.
        EXPECT_EQ(stored(ls::kBarcodeSize), QStringLiteral("(none)"));
    }
}

TEST_F(BarcodeSettingsTest, CheckBoxStoresAtOnceAndPrinterFontAndTestPrint) {
    {
        frmBarcodeSettings dialog;
        dialog.Form_Load();
        // The check box is written on the click itself, with no OK.
        dialog.chkUseHardCode->click();
        EXPECT_EQ(stored(ls::kUseHardCode), QStringLiteral("1"));
        // Closed without saving: only the check box was stored.
        dialog.txtTop->setText(QStringLiteral("999"));
        // Rejecting discards the typed top, so only the check box's value survives.
        dialog.reject();
        EXPECT_EQ(stored(ls::kTop), QStringLiteral("(none)"));
    }
    frmBarcodeSettings dialog;
    dialog.Form_Load();
    EXPECT_TRUE(dialog.chkUseHardCode->isChecked());

    // With only "Office" installed no printer is selected, so the title and current printer stay
    // as they were. Once a printer named "Barcode" exists it becomes current and the title reports
    // the choice.
    report::setInstalledPrinters([] { return QStringList{QStringLiteral("Office")}; });
    dialog.cmdSetPrinter->click();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Barcode Settings"));
    EXPECT_EQ(report::currentPrinter(), QString());
    report::setInstalledPrinters([] { return QStringList{QStringLiteral("Office"), QStringLiteral("Barcode")}; });
    dialog.cmdSetPrinter->click();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Printer selected."));
    EXPECT_EQ(report::currentPrinter(), QStringLiteral("Barcode"));

    // The button caption names the symbology of the font in the box: the default gives Code 128,
    // and the IDA font name, even in lower case, gives Code 39.
    dialog.cmdSetFont->click();
    EXPECT_EQ(dialog.cmdSetFont->text(), QStringLiteral("Code 128"));
    dialog.txtFont->setText(QStringLiteral("idautomationhc39m"));
    dialog.cmdSetFont->click();
    EXPECT_EQ(dialog.cmdSetFont->text(), QStringLiteral("Code 39"));

    // The test print uses the boxes as they stand, saved or not.
    dialog.txtSize->setText(QStringLiteral("20"));
    // The job goes to the selected Barcode printer, and its page decodes to the Code 39 data
    // shown, while the font key stays unstored: a test print saves nothing.
    dialog.cmdTestPrint->click();
    ASSERT_EQ(report::printedJobs().size(), 1);
    EXPECT_EQ(report::printedJobs()[0].printer, QStringLiteral("Barcode"));
    EXPECT_EQ(decodeFirstPage(report::printedJobs()[0].file, out.path()), QStringLiteral("CODE-39:1234567890"));
    EXPECT_EQ(stored(ls::kBarcodeFont), QStringLiteral("(none)"));
    // A size that is no number stops the test print: still one job, and one message box.
    dialog.txtSize->setText(QStringLiteral("big"));
    dialog.cmdTestPrint->click();
    EXPECT_EQ(report::printedJobs().size(), 1);
    EXPECT_EQ(platform.messages->boxes().size(), 1u);  // told, the dialog stays
}

// The reprint search over admissions 1001 (DELA CRUZ, 3F) and 1002 (SANTOS, 4F).
class ReprintSearchTest : public frmCommEntryTest {
protected:
    // Adds admission 1002 beside 1001 from the base fixture, then registers the openers so that
    // OpenWindow can resolve mnuReprint. It returns early when the base fixture skipped the test.
    void SetUp() override {
        frmCommEntryTest::SetUp();
        if (IsSkipped())
            return;
        addAdmittedPatient(db(), {.idNum = QStringLiteral("1002"),
                                  .person = {.hospNum = QStringLiteral("H000002"), .lastName = QStringLiteral("SANTOS"),
                                             .firstName = QStringLiteral("ANA"), .middleName = QStringLiteral("REYES")},
                                  .roomId = QStringLiteral("401"), .stationId = QStringLiteral("4F")});
        RegisterRequestWindowOpeners();
    }
    void TearDown() override {
        // frmPatlist is a shared default instance, so it is hidden here or it would stay visible
        // into the next test.
        frmPatlist::Default().hide();
        frmCommEntryTest::TearDown();
    }
    // Opens the search through its menu name with the indicator box preset to "RP", and returns
    // the shared instance that the opener showed.
    frmPatlist& openSearch() {
        OpenWindow(QStringLiteral("mnuReprint"), {{QStringLiteral("txtIndicator"), QStringLiteral("RP")}});
        return frmPatlist::Default();
    }
    // What the request screen looked like while shown.
    struct Seen {
        QString caption, patient, station, barcodeCaption, indicate, initials;
        QStringList hidden;
    };
    // The double-click shows the request screen modally. The hook copies what the screen shows,
    // and which of the five request buttons are hidden, then closes it so that the double-click
    // call returns.
    Seen openPatient(frmPatlist& list, int row) {
        Seen seen;
        platform.modal->onShow<frmCommEntry>([&](frmCommEntry& form) {
            seen.caption = form.windowTitle();
            seen.patient = form.PatientID();
            seen.station = form.RequestedStationID();
            seen.barcodeCaption = form.cmdPrintBarCode->text();
            seen.indicate = form.txtIndicate->text();
            seen.initials = form.Initial->text();
            for (QPushButton* b : {form.cmdCancel, form.cmdDelay, form.cmdDrugProfile, form.cmdPrintSave, form.cmdSave})
                if (b->isHidden())
                    seen.hidden << b->text();
            form.cmdClose->click();
        });
        list.flexMSHList1->setRow(row);
        list.flexMSHList1_dblClick();
        return seen;
    }
};

TEST_P(ReprintSearchTest, SearchesByNameOrNumberAndEnterRunsIt) {
    frmPatlist& list = openSearch();
    EXPECT_TRUE(list.isVisible());
    EXPECT_FALSE(list.isModal());
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Patient List"));
    EXPECT_EQ(list.txtIndicator->text(), QStringLiteral("RP"));
    list.txtSearch->setText(QStringLiteral("cruz"));
    // Enter in the search box runs the search as cmdSearch does. Row 0 is the header, so one match
    // gives two rows.
    pressKey(list.txtSearch, Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_EQ(list.flexMSHList1->rows(), 2);
    EXPECT_TRUE(list.flexMSHList1->isEnabled());
    EXPECT_EQ(list.flexMSHList1->textMatrix(0, 1), QStringLiteral("Admission # "));
    EXPECT_EQ(list.flexMSHList1->textMatrix(1, 1), QStringLiteral("1001"));
    EXPECT_EQ(list.flexMSHList1->textMatrix(1, 5), QStringLiteral("3F"));
    // Column 5 holds the station, but its width is zero, so it is hidden.
    EXPECT_EQ(list.flexMSHList1->colWidth(5), 0);
    EXPECT_EQ(list.flexMSHList1->colWidth(2), 5000);

    list.txtSearch->setText(QStringLiteral("1002"));
    list.cmdSearch->click();
    ASSERT_EQ(list.flexMSHList1->rows(), 2);
    EXPECT_EQ(list.flexMSHList1->textMatrix(1, 5), QStringLiteral("4F"));

    // Wildcards are typed text, not patterns.
    list.txtSearch->setText(QStringLiteral("%"));
    list.cmdSearch->click();
    // A literal % matches nobody: only the header remains and the grid is disabled, so no
    // double-click can open a screen.
    EXPECT_FALSE(list.flexMSHList1->isEnabled());
    EXPECT_EQ(list.flexMSHList1->rows(), 1);
    EXPECT_TRUE(platform.modal->shown().isEmpty());
}

TEST_P(ReprintSearchTest, AtYrdOpensTheRequestScreenInReprintModeElsewhereAsUsual) {
    frmPatlist& list = openSearch();
    list.txtSearch->setText(QStringLiteral("SANTOS, ANA"));
    list.cmdSearch->click();
    // Outside the YRD site, the double-click opens the usual in-patient screen, with every request
    // button visible.
    const Seen usual = openPatient(list, 1);
    EXPECT_EQ(usual.caption, QStringLiteral("Communication File Entry ( IN-PATIENT )"));
    EXPECT_EQ(usual.patient, QStringLiteral("1002"));
    EXPECT_EQ(usual.station, QStringLiteral("4F"));
    EXPECT_TRUE(usual.hidden.isEmpty());
    EXPECT_EQ(usual.barcodeCaption, QStringLiteral("Print &Barcode"));

    // Reprint mode needs both the YRD site code and the RP indicator; clearing the indicator later
    // brings back the usual screen even at YRD.
    gSiteCode = QStringLiteral("YRD");
    const Seen reprint = openPatient(list, 1);
    EXPECT_EQ(reprint.caption, QStringLiteral("Barcode Reprinting"));
    EXPECT_EQ(reprint.hidden, (QStringList{"&Cancel Request", "&Delay Request", "Print Dr&ug Profile", "&Print / Save",
                                           "&Save"}));
    EXPECT_EQ(reprint.barcodeCaption, QStringLiteral("RePrint"));
    EXPECT_EQ(reprint.indicate, QStringLiteral("RP"));
    EXPECT_EQ(reprint.initials, QStringLiteral("ARS"));
    // The search window keeps its result; the next showing of the screen is the usual one again.
    EXPECT_EQ(list.flexMSHList1->textMatrix(1, 1), QStringLiteral("1002"));
    // gSiteCode is still YRD here, so the usual screen that follows comes from the empty indicator
    // alone.
    list.txtIndicator->clear();
    const Seen after = openPatient(list, 1);
    EXPECT_EQ(after.caption, QStringLiteral("Communication File Entry ( IN-PATIENT )"));
    EXPECT_TRUE(after.hidden.isEmpty());
}

// Registers the parameterised reprint tests to run on both database engines.
QX_ON_BOTH_ENGINES(ReprintSearchTest);

} // namespace
} // namespace qx::test
