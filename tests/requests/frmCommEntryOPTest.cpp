/*
 * Tests for the out-patient communication file entry window: each test seeds requests or settings
 * in the test database and loads the window for a visit. It then checks the header labels, grid
 * columns, prices, colours and window size the load produces, or drives edits, cancels, delays and
 * prescription printing and checks what reaches the database and the printed jobs. Site codes and
 * pharmacy or inventory switches are global, so the table-driven tests reset or set them again on
 * each pass. Dialogs the window opens are answered through the scripted platform's modal and
 * message hooks, registered before the action that shows them.
 */
#include "Builders.h"
#include "PrintOuts.h"
#include "ChargeScreenFixture.h"
#include "charging/ColorLegend.h"
#include "charging/DoctorPrescription.h"
#include "frmCommEntryOPFixture.h"
#include "ScriptedPickers.h"
#include "ScriptedPlatform.h"
#include "SourceTree.h"
#include "TestDatabase.h"
#include "charging/ChargeGrid.h"
#include "charging/ChargeGridNavigation.h"
#include "charging/InpatientPriceRule.h"
#include "charging/RequestLineMarks.h"
#include "charging/frmOverStock.h"
#include "charging/frmPriceInOut.h"
#include "components/DrugCatalog.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/Values.h"
#include "platform/WidgetInput.h"
#include "platform/report/ReportPrinter.h"
#include "requests/RequestWindowOpeners.h"
#include "requests/outpatient/frmCommEntryOP.h"
#include "shell/HospitalSettings.h"
#include "shell/ScriptedSuite.h"
#include "shell/Session.h"
#include "shell/Switches.h"
#include "shell/WindowOpeners.h"
#include "shell/frmShift.h"
#include "suite/CliniciansDoctor.h"
#include "suite/DrugCatalogComponent.h"
#include "suite/OutpatientFileOPDPatient.h"

#include <QApplication>
#include <QGroupBox>
#include <QProcess>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace qx::test {
namespace {

TEST_P(frmCommEntryOPTest, LoadsTheVisitsHeader) {
    // Each setup names one header variant. Only the three site-dependent ones (QVH,
    // QVHWithoutCounter, SIKE) change the site code; the others change the visit, a switch or the
    // account behind it.
    enum Setup { Plain, OutPrice, UnknownAccount, QVH, QVHWithoutCounter, PerVisitSlip, Senior, NotFound, Empty, SIKE };
    struct Case { const char* name; Setup setup; const char* visit; };
    const Case cases[] = {
        {"plain", Plain, "5001A"},           {"out-price account", OutPrice, "5005O"},
        {"unknown account", UnknownAccount, "5009N"}, {"QVH", QVH, "5001A"},
        {"QVH without a counter", QVHWithoutCounter, "5001A"}, {"switch 22", PerVisitSlip, "5001A"},
        {"senior", Senior, "5008S"},         {"visit not found", NotFound, "9999Z"},
        {"no visit", Empty, ""},             {"SIKE", SIKE, "5001A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings are global and survive between passes, so each case starts from a reset. The
        // senior discount is set again afterwards because the senior case expects "20" in the
        // discount box.
        resetHospitalSettings();
        gSeniorCitizenDiscount = 20;
        gSiteCode = c.setup == QVH || c.setup == QVHWithoutCounter ? QStringLiteral("QVH")
                    : c.setup == SIKE                            ? QStringLiteral("SIKE")
                                                                 : QString();
        // The terminal table is emptied on every pass, so only the QVH case finds a charge slip
        // counter; QVHWithoutCounter shares the site code but sees no row.
        db().execute(QStringLiteral("DELETE FROM tbChargeSlipTerminal"));
        if (c.setup == QVH)
            db().execute(QStringLiteral("INSERT INTO tbChargeSlipTerminal (UserID, ChargeSlip) VALUES ('1234', 42)"));
        setPharmaSwitch(QStringLiteral("22"), c.setup == PerVisitSlip);
        const QString visit = QString::fromLatin1(c.visit);
        auto form = load(visit);
        // Both a visit number with no match and an empty one leave the patient labels blank apart
        // from the title.
        const bool found = c.setup != NotFound && c.setup != Empty;
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Communication File Entry ( OUT-PATIENT )"));
        EXPECT_EQ(form->lblPatInfo[7]->text(), found ? visit : QString());
        if (found) {
            EXPECT_EQ(form->lblPatInfo[0]->text(), QStringLiteral("H") + visit);
            EXPECT_EQ(form->lblPatInfo[1]->text(), QStringLiteral("EMERGENCY ROOM"));
            EXPECT_EQ(form->lblPatInfo[4]->text(), QStringLiteral("ER (OP)"));
            EXPECT_EQ(form->txtDocCode->text(), QStringLiteral("D001"));
        }
        // The expected slip is 42 formatted as "C000042M" when the terminal has a counter, "0" at
        // QVH without one. Elsewhere it is whatever the drug component reports as the current
        // dispensing slip, keyed by the visit only when switch 22 is on.
        QString slip;
        if (c.setup == QVH)
            slip = QStringLiteral("C000042M");
        else if (c.setup == QVHWithoutCounter)
            slip = QStringLiteral("0");
        else if (found)
            slip = gComponents.gDrug->Drug().Chargeslip().CurrentDispensingChargeSlip(
                c.setup == PerVisitSlip ? std::optional<QString>(visit) : std::nullopt);
        EXPECT_EQ(form->lblPatInfo[5]->text(), slip);
        // "OUT PATIENT PRICE" blinks from the first tick, only for an out-price account.
        EXPECT_EQ(form->TimerPrice->isActive(), c.setup == OutPrice);
        // The interval is one second in every case, even when the timer is not running.
        EXPECT_EQ(form->TimerPrice->interval(), 1000);
        EXPECT_FALSE(form->lblPrice->isVisibleTo(form.get()));
        if (c.setup == OutPrice) {
            // Each tick toggles the label, so two ticks bring it back to hidden.
            form->TimerPrice_Timer();
            EXPECT_TRUE(form->lblPrice->isVisibleTo(form.get()));
            form->TimerPrice_Timer();
            EXPECT_FALSE(form->lblPrice->isVisibleTo(form.get()));
        }
        const bool senior = c.setup == Senior;
        // A senior visit disables the item grid and the cancel button and starts with the 20 %
        // discount ticked.
        EXPECT_EQ(form->grdItemList->isEnabled(), !senior);
        EXPECT_EQ(form->cmdCancel->isEnabled(), !senior);
        EXPECT_EQ(form->txtDiscount->text(), senior ? QStringLiteral("20") : QStringLiteral("0"));
        EXPECT_EQ(form->chkSenior->isChecked(), senior);
        // The stock column is hidden (width 0) only for a found, non-senior visit; otherwise it
        // keeps 696. The senior-discount column keeps 1284 in every case.
        EXPECT_EQ(form->grdItemList->colWidth(OP::kColStock), found && !senior ? 0 : 696);
        EXPECT_EQ(form->grdItemList->colWidth(OP::kColSCDiscount), 1284);
        EXPECT_EQ(form->cmdPrintPrescription->isVisibleTo(form.get()), c.setup == SIKE);
    }
}

TEST_P(frmCommEntryOPTest, LinesOfTheFirstDoctorPricedByTheOutPatientRule) {
    // The fourth request belongs to another doctor (D002), so the grid shows only the first
    // doctor's three lines under the header row.
    requests(QStringLiteral("5001A"), {{"PARA500", 2, "D001", false},
                                       {"77", 3, "D001", true},
                                       {"FIX100", 2, "D001", false},
                                       {"AMOX500", 1, "D002", false}});
    auto form = load();
    ASSERT_EQ(form->grdItemList->rows(), 4);
    // Column 0 numbers the lines; the line for code "77" marked true in the request gets no
    // number, no amount and "n/a" for price and stock.
    EXPECT_EQ(column(*form, 0), (QStringList{"1", "", "3"}));
    EXPECT_EQ(column(*form, OP::kColCode), (QStringList{"PARA500", "77", "FIX100"}));
    EXPECT_EQ(column(*form, OP::kColDescription),
              (QStringList{"PARACETAMOL 500 MG TABLET", "G: AMOXICILLIN", "IV SET "}));
    EXPECT_EQ(column(*form, OP::kColUnitPrice), (QStringList{"4.75", "n/a", "4.75"}));
    // Amounts are quantity times the out-patient price, 2 × 4.75 = 9.50, except for FIX100: its
    // fixed charge of 25 replaces the price, giving 2 × 25 = 50.00.
    EXPECT_EQ(column(*form, OP::kColAmount), (QStringList{"9.50", "", "50.00"}));
    EXPECT_EQ(column(*form, OP::kColPriceOut), (QStringList{"4.75", "", "4.75"}));
    EXPECT_EQ(column(*form, OP::kColPriceIn), (QStringList{"5.25", "", "5.25"}));
    EXPECT_EQ(column(*form, OP::kColFixedCharge), (QStringList{"0", "0", "25"}));
    EXPECT_EQ(column(*form, OP::kColGenericMark), (QStringList{"", "*", ""}));
    EXPECT_EQ(column(*form, OP::kColGenericMark + 1), (QStringList{"", "*", ""}));
    EXPECT_EQ(column(*form, OP::kColStock), (QStringList{"100", "n/a", "100"}));
    // The total label sums the shown amounts: 9.50 + 50.00 = 59.50.
    EXPECT_EQ(form->lblPatInfo[6]->text(), QStringLiteral("59.50"));
    // Row 3 is the fixed-charge line; its colour runs from the code column through the last marked
    // column.
    EXPECT_EQ(form->grdItemList->cellForeColorAt(3, OP::kColCode), kFixedPriceColor);
    EXPECT_EQ(form->grdItemList->cellForeColorAt(3, OP::kLastMarkedCol), kFixedPriceColor);
    EXPECT_EQ(form->grdItemList->cellPicture(2, OP::kColSCDiscount).toImage(), form->pictures().emptyBox.toImage());
    EXPECT_EQ(form->grdItemList->colWidth(OP::kColGenericName), 2400);
    // The save button mirrors canSave() whatever that returns for this load.
    EXPECT_TRUE(form->cmdSave->isEnabled() == form->canSave());

    // The colour legend brings the window down to show it.
    gShowColorAntibioticClass = true;
    // Each load builds a new window, so the legend flag set above takes effect only on this second
    // load.
    auto withLegend = load();
    EXPECT_EQ(withLegend->height(), twipsToPixels(OP::kHeightWithLegend));

    // An out-price account is priced out-patient all the same here; the mark-up group takes the
    // out-patient mark-up for it.
    gMarkUpGroup = true;
    // With the mark-up group on, the price is rate A plus the out-patient mark-up: 4 × 1.10 =
    // 4.40. The in-patient mark-up of 25 is set too but is not the one used.
    db().execute(QStringLiteral("UPDATE tbInvent SET RateA = 4, MarkupOut = 10, MarkupIn = 25"));
    db().execute(QStringLiteral("UPDATE station.tbNurseCommunicationFile SET IDNum = '5005O'"));
    auto outPrice = load(QStringLiteral("5005O"));
    EXPECT_EQ(column(*outPrice, OP::kColUnitPrice).first(), QStringLiteral("4.40"));
}

// After the dispensing location moves to one that keeps no row of the items, switch 89 off
// still lists every request (the item is found by its code alone) with its fixed charge.
TEST_P(frmCommEntryOPTest, LinesAfterALocationChangeWithSwitch89Off) {
    requests(QStringLiteral("5001A"), {{"PARA500", 2, "D001", false}, {"FIX100", 2, "D001", false}});
    // Switch 89 off together with location "109" is the case the comment above describes; both are
    // set before load, which reads them.
    setInvSwitch(QStringLiteral("89"), false);
    gLocationID = QStringLiteral("109");
    auto form = load();
    EXPECT_EQ(column(*form, OP::kColCode), (QStringList{"PARA500", "FIX100"}));
    EXPECT_EQ(column(*form, OP::kColFixedCharge), (QStringList{"0", "25"}));
    EXPECT_EQ(column(*form, OP::kColAmount), (QStringList{"9.50", "50.00"}));
}

TEST_P(frmCommEntryOPTest, OptionalColumnsWidenTheWindowBySiteAndSwitch) {
    // Supplier and PNF columns open either by site code or by switches 203 and 204; the widths are
    // in twips, with 0 meaning hidden.
    struct Case { const char* site; bool supplier203, pnf204; int supplierWidth, pnfWidth; };
    const Case cases[] = {
        {"", false, false, 0, 0},
        {"BOSNEV", false, false, 2400, 0},
        {"TRAVU", false, false, 0, 1000},
        {"", true, true, 2400, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site);
        gSiteCode = QString::fromLatin1(c.site);
        setPharmaSwitch(QStringLiteral("203"), c.supplier203);
        setPharmaSwitch(QStringLiteral("204"), c.pnf204);
        // The switches are reloaded for the new site code so the form sees this pass's values.
        gPharmaSwitches.Load(db(), gSiteCode);
        auto form = load();
        EXPECT_EQ(form->grdItemList->colWidth(OP::kColSupplier), c.supplierWidth);
        EXPECT_EQ(form->grdItemList->colWidth(OP::kColPNF), c.pnfWidth);
        EXPECT_EQ(form->grdItemList->colWidth(OP::kColGenericName), 2400);
        // The window grows from its design width by the generic-name column (2400) plus each
        // optional column shown: 2400 for supplier, 1000 for PNF.
        int expected = twipsToPixels(OP::kDesignWidth) + twipsToPixels(2400);
        if (c.supplierWidth)
            expected += twipsToPixels(2400);
        if (c.pnfWidth)
            expected += twipsToPixels(1000);
        EXPECT_EQ(form->width(), expected);
        // Frame1 grows by the same amount, starting from 12060 twips.
        EXPECT_EQ(form->Frame1->width(), twipsToPixels(12060) + expected - twipsToPixels(OP::kDesignWidth));
    }
}

TEST_P(frmCommEntryOPTest, PrescriptionButtonAtSikeAndAtKelvarHospitals) {
    struct Case { const char* site; bool kelvar; bool shown; };
    // The button shows at SIKE or at any hospital whose info row marks it Kelvar, including QVH.
    for (const Case& c : {Case{"", false, false}, Case{"SIKE", false, true}, Case{"", true, true},
                          Case{"QVH", true, true}}) {
        SCOPED_TRACE(std::string(c.site) + (c.kelvar ? " Kelvar" : ""));
        gSiteCode = QString::fromLatin1(c.site);
        // The hospital info table is replaced with a single row, so the Kelvar flag read on reload
        // is this pass's value.
        db().execute(QStringLiteral("DELETE FROM patient_data.tbHospitalInfo"));
        db().execute(QStringLiteral("INSERT INTO patient_data.tbHospitalInfo (Kelvarin) VALUES (?)"), {int(c.kelvar)});
        gPharmaSwitches.Load(db(), gSiteCode);
        // This guards the setup: if the switch reload does not pick up the flag, the visibility
        // check below would test nothing.
        ASSERT_EQ(gPharmaSwitches.IsKelvarHospital(), c.kelvar);
        auto form = load();
        EXPECT_EQ(form->cmdPrintPrescription->isVisibleTo(form.get()), c.shown);
        // Alt+I: Alt+P is "Print / Save"'s.
        EXPECT_EQ(form->cmdPrintPrescription->text(), QStringLiteral("Pr&int Prescription"));
    }
}

TEST_P(frmCommEntryOPTest, AntibioticClassesColourTheFirstColumnsWithTheLegend) {
    // Only PENICILLINS is given to a requested item (AMOX500); FIX100 gets class 5, and the first
    // line's item keeps its own class.
    db().execute(QStringLiteral("DELETE FROM tbInvAntibioticClass"));
    db().execute(QStringLiteral("INSERT INTO tbInvAntibioticClass (AntibioticClassID, AntibioticClass) VALUES "
                                "('1', 'RESERVED'), ('2', 'PENICILLINS'), ('5', 'OTHERS')"));
    db().execute(QStringLiteral("UPDATE tbInvMaster SET AntibioticClassID = '2' WHERE ItemID = 'AMOX500'"));
    db().execute(QStringLiteral("UPDATE tbInvMaster SET AntibioticClassID = '5' WHERE ItemID = 'FIX100'"));
    requests(QStringLiteral("5001A"), {{"PARA500", 1, "D001", false},
                                       {"FIX100", 2, "D001", false},
                                       {"AMOX500", 1, "D001", false}});
    for (bool legend : {false, true}) {
        SCOPED_TRACE(legend);
        gShowColorAntibioticClass = legend;
        auto form = load();
        const FlexGrid& g = *form->grdItemList;
        ASSERT_EQ(g.rows(), 4);
        // Row 1 (PARA500) keeps the grid's default colour in the code column.
        EXPECT_EQ(g.cellForeColorAt(1, OP::kColCode), g.foreColor());
        // The fixed-charge line is red over columns 1 to 22 only; a class colour replaces the red
        // of columns 1 to 3, and only with the legend on.
        for (int col : {4, 13, OP::kLastMarkedCol})
            EXPECT_EQ(g.cellForeColorAt(2, col), kFixedPriceColor) << col;
        EXPECT_EQ(g.cellForeColorAt(2, OP::kLastMarkedCol + 1), g.foreColor());
        // With the legend on, the fixed-charge line's column 1 takes its class colour instead of
        // the fixed-price colour.
        EXPECT_EQ(g.cellForeColorAt(2, 1), legend ? ColorValue(12583104) : kFixedPriceColor);
        // Row 3 (AMOX500) is coloured and bold in the first columns only with the legend on;
        // column 4 stays plain either way.
        EXPECT_EQ(g.cellForeColorAt(3, 3), legend ? ColorValue(16711680) : g.foreColor());
        EXPECT_EQ(g.cellForeColorAt(3, 4), g.foreColor());
        EXPECT_EQ(g.cellFontBoldAt(3, 2), legend);
        EXPECT_FALSE(g.cellFontBoldAt(3, 4));
        // The legend names only a class that appears on a listed line, and the window height
        // changes to make room for it.
        EXPECT_EQ(form->Frame4->lblBlue->text(), legend ? QStringLiteral("- PENICILLINS") : QString());
        EXPECT_EQ(form->height(), twipsToPixels(legend ? OP::kHeightWithLegend : OP::kDesignHeight));
        // Loading leaves the cursor on row 1 at the code column in both passes.
        EXPECT_EQ(g.row(), 1);
        EXPECT_EQ(g.col(), OP::kColCode);
    }
}

TEST_P(frmCommEntryOPTest, BarcodeCheckingWaitsOnTheFirstLine) {
    gCheckBarCode = true;
    // FIX100 has no barcode, so its line shows an empty barcode cell.
    db().execute(QStringLiteral("UPDATE tbInvMaster SET Barcode = NULL WHERE ItemID = 'FIX100'"));
    requests(QStringLiteral("5001A"), {{"PARA500", 2, "D001", false}, {"FIX100", 1, "D001", false}});
    auto form = load();
    showActive(form.get());
    // No line starts scanned; row 2 shows the unchecked picture in column 0.
    EXPECT_EQ(column(*form, OP::kColBarCode), (QStringList{"4800001", ""}));
    EXPECT_EQ(column(*form, OP::kColScanned), (QStringList{"0", "0"}));
    EXPECT_EQ(form->grdItemList->cellPicture(2, 0).toImage(), form->pictures().uncheck.toImage());
    EXPECT_EQ(form->grdItemList->row(), 1);
    EXPECT_EQ(form->grdItemList->col(), OP::kColCode);
    // With barcode checking on, the editor is already open on the first line's code, waiting for a
    // scan.
    EXPECT_TRUE(form->chargeGrid()->isEditorVisible());
    EXPECT_FALSE(form->cmdSave->isEnabled()) << "no line is scanned yet";
}

TEST_P(frmCommEntryOPTest, PostedListButtonOpensTheOutPatientListForTheVisit) {
    QStringList opened;
    // Openers are registered for both list windows; the expected list proves the button opens only
    // the out-patient one and passes the visit as IDNum.
    for (const char* window : {"frmListPosted", "frmListPostedOP"})
        RegisterWindowOpener(QString::fromLatin1(window), [&opened, window](const WindowValues& in) {
            opened << QString::fromLatin1(window) + QLatin1Char(' ') + in.value(QStringLiteral("IDNum")).toString();
            return WindowValues{};
        });
    auto form = load();
    form->cmdPosted->click();
    EXPECT_EQ(opened, QStringList{QStringLiteral("frmListPostedOP 5001A")});
}

TEST_P(frmCommEntryOPTest, CancelDelayAndExit) {
    // Totals: 2 × 4.75 + 1 × 25 = 34.50, so cancelling row 1 leaves 25.00 and delaying row 2
    // leaves 0.00.
    requests(QStringLiteral("5001A"), {{"PARA500", 2, "D001", false}, {"FIX100", 1, "D001", false}});
    RegisterRequestWindowOpeners();
    int shown = 0;
    // The callback runs while the window is shown modally. It answers each confirmation before the
    // click that asks it, then leaves with Escape so the modal call returns.
    platform.modal->onShow<OP>([&](OP& form) {
        ++shown;
        form.grdItemList->setRow(1);
        platform.messages->answer(vbYes);
        form.cmdCancel->click();
        EXPECT_EQ(form.grdItemList->textMatrix(1, OP::kColDosage), QStringLiteral("CANCELLED"));
        EXPECT_EQ(form.lblPatInfo[6]->text(), QStringLiteral("25.00"));
        form.grdItemList->setRow(2);
        platform.messages->answer(vbYes);
        form.cmdDelay->click();
        EXPECT_EQ(form.grdItemList->textMatrix(2, OP::kColRemarks), QStringLiteral("DELAYED"));
        EXPECT_EQ(form.lblPatInfo[6]->text(), QStringLiteral("0.00"));
        // Escape is pressed on the grid, and events are processed so the close it triggers happens
        // before the callback returns.
        pressKey(form.grdItemList, Qt::Key_Escape, QStringLiteral("\x1b"));
        QApplication::processEvents();
    });
    const WindowValues inputs{{QStringLiteral("StationName"), QStringLiteral("EMERGENCY ROOM")},
                              {QStringLiteral("RequestedStationID"), QStringLiteral("ER")},
                              {QStringLiteral("PatientID"), QStringLiteral("5001A")}};
    // The window is opened by its registered name, as the pending menu would open it; its result
    // reports the form as cancelled.
    EXPECT_TRUE(OpenWindow(QStringLiteral("mnuPending.frmCommEntryOP"), inputs).value(QStringLiteral("CancelledForm")).toBool());
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(OP::Default().isLoaded());
    // In the database, the cancelled request gets status "C", while the delayed one keeps no
    // status; each of the two actions adds one user log row.
    const Recordset rs = db().query(QStringLiteral("SELECT COALESCE(RecordStatus, '') AS S FROM station.tbNurseCommunicationFile "
                                                   "ORDER BY RequestNumber"));
    EXPECT_EQ(rs.valueAt(0, 0).toString(), QStringLiteral("C"));
    EXPECT_EQ(rs.valueAt(1, 0).toString(), QString());
    EXPECT_EQ(db().query(QStringLiteral("SELECT COUNT(*) AS N FROM tbInvUserLog")).value(QStringLiteral("N")).toInt(), 2);
    // The default instance is shared, so its cancelled flag is cleared for the tests that follow.
    OP::Default().setCancelledForm(false);
}

TEST_P(frmCommEntryOPEditTest, IssuedQuantityCommitAndTheAmountRule) {
    // Fields with defaults describe the plain case (stock 100, PARA500 at 4.75, log choice
    // "earlier"); each case sets only what differs. The designated initializers must follow the
    // declaration order.
    struct Case {
        const char* name;
        int row;
        QString typed;
        QString stock = QStringLiteral("100");
        QString overStock;  // the over-stock answer, "" when it must not show
        QStringList picked;
        QString message, code = QStringLiteral("PARA500"), issued, amount, unitPrice = QStringLiteral("4.75"),
                        logChoice = QStringLiteral("earlier");
        bool written = true;
    };
    // The expected amounts follow from the typed quantity: 3 × 4.75 = 14.25, 3 × 25 = 75.00 for
    // the fixed charge, and 3 × 12 = 36.00 after substituting AMOX500. Refused commits keep the
    // earlier 2 × 4.75 = 9.50.
    const Case cases[] = {
        {.name = "base amount from the out-patient price", .row = 1, .typed = "3", .issued = "3", .amount = "14.25",
         .logChoice = ""},
        {.name = "fixed charge", .row = 2, .typed = "3", .code = "FIX100", .issued = "3", .amount = "75.00",
         .logChoice = ""},
        {.name = "invalid", .row = 1, .typed = "0", .message = "Quantity is invalid.", .issued = "2",
         .amount = "9.50", .written = false},
        {.name = "over the stock, proceed", .row = 1, .typed = "3", .stock = "2", .overStock = "1", .issued = "3",
         .amount = "14.25", .logChoice = "Proceed with Transaction"},
        {.name = "over the stock, cancel", .row = 1, .typed = "3", .stock = "2", .overStock = "X", .issued = "2",
         .amount = "9.50", .written = false},
        {.name = "substitute", .row = 1, .typed = "3", .stock = "2", .overStock = "2", .picked = {"AMOX500"},
         .code = "AMOX500", .issued = "3", .amount = "36.00", .unitPrice = "12",
         .logChoice = "Find Substitute Drug"},
        {.name = "substitute not found", .row = 1, .typed = "3", .stock = "2", .overStock = "2",
         .picked = {"NOSUCH"}, .message = "Drug code not found!", .issued = "2", .amount = "9.50",
         .logChoice = "Find Substitute Drug", .written = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        form->grdItemList->setTextMatrix(c.row, OP::kColStock, c.stock);
        // "earlier" is seeded so each case shows whether the commit cleared the log choice,
        // replaced it or left it.
        form->grdItemList->setTextMatrix(c.row, OP::kColLogChoice, QStringLiteral("earlier"));
        platform.messages->clear();
        picker->answers = c.picked;
        int overStockAsked = 0;
        // The over-stock dialog is answered with "1" to proceed, "X" to cancel or "2" to look for
        // a substitute; the picker then supplies the substitute code.
        platform.modal->onShow<frmOverStock>([&](frmOverStock& w) {
            ++overStockAsked;
            w.setChoice(c.overStock);
            w.setLogChoice(c.overStock == QLatin1String("X") ? QStringLiteral("Cancel")
                           : c.overStock == QLatin1String("1") ? QStringLiteral("Proceed with Transaction")
                                                                : QStringLiteral("Find Substitute Drug"));
            w.close();
        });
        enter(c.row, OP::kColIssued, c.typed);
        // The dialog shows only when the typed quantity exceeds the stock cell, and only once.
        EXPECT_EQ(overStockAsked, c.overStock.isEmpty() ? 0 : 1);
        EXPECT_EQ(platform.messages->boxes().empty() ? QString() : platform.messages->last().text, c.message);
        EXPECT_EQ(cell(c.row, OP::kColCode), c.code);
        EXPECT_EQ(cell(c.row, OP::kColIssued), c.issued);
        EXPECT_EQ(cell(c.row, OP::kColAmount), c.amount);
        EXPECT_EQ(cell(c.row, OP::kColUnitPrice), c.unitPrice);
        // A failed substitute search still records "Find Substitute Drug", while a cancel leaves
        // "earlier" untouched.
        EXPECT_EQ(cell(c.row, OP::kColLogChoice), c.logChoice);
        // A refused commit keeps the editor open with what was typed.
        if (c.written) {
            // A written line updates the total label to match TotalCharges().
            EXPECT_EQ(form->lblPatInfo[6]->text(), form->TotalCharges());
        } else {
            EXPECT_TRUE(form->chargeGrid()->isEditorVisible());
            EXPECT_EQ(form->txtEntry()->text(), c.typed);
        }
        form->close();
    }
}

TEST_P(frmCommEntryOPEditTest, SeniorDiscountPriceChangeAndTheRemarksTip) {
    gSeniorCitizenDiscount = 20;
    gAllowPriceChange = true;
    open();
    FlexGrid& g = *form->grdItemList;
    form->txtDiscount->setText(QStringLiteral("20"));
    g.setRow(1);
    g.setCol(OP::kColCode);
    form->grdItemList_DblClick(OP::kColSCDiscount);
    // Double-clicking the senior-discount column takes 20 % off the amount: 9.50 × 0.8 = 7.6.
    // Column 19 gets a "*" and the box picture is ticked; a second double-click restores 9.50 and
    // the empty box.
    EXPECT_EQ(cell(1, OP::kColAmount), QStringLiteral("7.6"));
    EXPECT_EQ(cell(1, 19), QStringLiteral("*"));
    EXPECT_EQ(g.cellPicture(1, OP::kColSCDiscount).toImage(), form->pictures().tickedBox.toImage());
    form->grdItemList_DblClick(OP::kColSCDiscount);
    EXPECT_EQ(cell(1, OP::kColAmount), QStringLiteral("9.50"));
    EXPECT_EQ(g.cellPicture(1, OP::kColSCDiscount).toImage(), form->pictures().emptyBox.toImage());

    g.setCol(OP::kColAmount);
    // Registered before the double-click, so it answers the price dialog that the click opens.
    platform.modal->onNextShow([](QWidget& w) {
        auto& dialog = static_cast<frmPriceInOut&>(w);
        EXPECT_EQ(dialog.ItemQuantity(), 2);
        dialog.txtNewPrice->setText(QStringLiteral("5"));
        dialog.imgProceed_Click();
    });
    form->grdItemList_DblClick(OP::kColAmount);
    // The new price of 5 times the line's quantity of 2 gives 10.00, and the price-in column takes
    // 5.00.
    EXPECT_EQ(cell(1, OP::kColAmount), QStringLiteral("10.00"));
    EXPECT_EQ(cell(1, OP::kColPriceIn), QStringLiteral("5.00"));
    // The tooltip over row 1, column 1 carries that line's remarks.
    EXPECT_EQ(form->chargeGrid()->toolTipFor(1, 1), QStringLiteral("REMARKS: ") + cell(1, OP::kColRemarks));
}

QX_ON_BOTH_ENGINES(frmCommEntryOPEditTest);
// A substituted line carries another item than its request: the print leaves that request asking
// what it asked.
TEST_P(frmCommEntryOPTest, PrintPrescriptionLeavesASubstitutedLinesRequestAsItWas) {
    // The report file must be installed in the program folder before printing, or the test stops
    // here.
    ASSERT_TRUE(installShippedReport(platform.folders->program, QStringLiteral("DocPrescription.rpt")));
    QTemporaryDir out;
    report::setPrintFolder(out.path());
    requests(QStringLiteral("5001A"), {{"PARA500", 2, "D001", false}, {"AMOX500", 1, "D001", false}});
    auto form = load();
    // PARA500's line is turned into FIX100 with 5 issued, and AMOX500 gets 3 issued. Only the
    // unsubstituted line's quantity reaches the database; the substituted request keeps its item
    // and its 2.
    for (int row = 1; row < form->grdItemList->rows(); ++row) {
        if (form->grdItemList->textMatrix(row, OP::kColCode) == QLatin1String("PARA500")) {
            form->grdItemList->setTextMatrix(row, OP::kColCode, QStringLiteral("FIX100"));
            form->grdItemList->setTextMatrix(row, OP::kColIssued, QStringLiteral("5"));
        } else if (form->grdItemList->textMatrix(row, OP::kColCode) == QLatin1String("AMOX500")) {
            form->grdItemList->setTextMatrix(row, OP::kColIssued, QStringLiteral("3"));
        }
    }
    form->cmdPrintPrescription->click();
    QStringList quantities;
    for (Recordset rs = db().query(QStringLiteral("SELECT ItemID, Quantity FROM station.tbNurseCommunicationFile "
                                                  "ORDER BY RequestNumber"));
         !rs.eof(); rs.moveNext())
        quantities << rs.text(QStringLiteral("ItemID")) + u'|' + Format(rs.value(QStringLiteral("Quantity")), QStringLiteral("0"));
    EXPECT_EQ(quantities, (QStringList{"PARA500|2", "AMOX500|3"}));
}

// The prescription: issued quantities written back to the station's open requests by request
// number (cancelled, unreadable and closed ones left alone), then one print per prescribed item
// with the doctor's numbers and signature.
TEST_P(frmCommEntryOPTest, PrintPrescriptionWritesBackAndPrintsOnePerItem) {
    gSiteCode = QStringLiteral("SIKE");
    // The site is set to SIKE, where the button shows, and the doctor's numbers and a signature
    // image are stored for D001 before the load.
    ASSERT_TRUE(installShippedReport(platform.folders->program, QStringLiteral("DocPrescription.rpt")));
    QTemporaryDir out;
    report::setPrintFolder(out.path());
    report::clearPrintedJobs();
    requests(QStringLiteral("5001A"), {{"PARA500", 2, "D001", false}, {"AMOX500", 1, "D001", false},
                                       {"FIX100", 1, "D001", false}});
    db().execute(QStringLiteral("UPDATE build_file.tbCoDoctor SET PRCNumber = 'PRC-77', PTRNumber = 'PTR-5', "
                                "TINNumber = 'TIN-9' WHERE doctorid = 'D001'"));
    QFile logo(sourcePath(QStringLiteral("Reports/yrd3.bmp")));
    ASSERT_TRUE(logo.open(QIODevice::ReadOnly));
    db().execute(QStringLiteral("INSERT INTO build_file.tbDbImage (IDKey, FieldName, DbImage) VALUES ('D001', 'Doctor Sign', ?)"),
                 {logo.readAll()});
    auto form = load();
    EXPECT_FALSE(form->cmdPrintPrescription->isHidden());
    auto rowOf = [&](const char* code) {
        for (int row = 1; row < form->grdItemList->rows(); ++row)
            if (form->grdItemList->textMatrix(row, OP::kColCode) == QLatin1String(code))
                return row;
        return -1;
    };
    // PARA500 is issued 3. AMOX500 is cancelled with an unreadable quantity, and FIX100's request
    // is closed with status "W", so only the first request's 1-to-3 change is written.
    form->grdItemList->setTextMatrix(rowOf("PARA500"), OP::kColIssued, QStringLiteral("3"));
    form->grdItemList->setTextMatrix(rowOf("AMOX500"), OP::kColDosage, QStringLiteral("CANCELLED"));
    form->grdItemList->setTextMatrix(rowOf("AMOX500"), OP::kColIssued, QStringLiteral("XXX"));
    form->grdItemList->setTextMatrix(rowOf("FIX100"), OP::kColIssued, QStringLiteral("5"));
    db().execute(QStringLiteral("UPDATE station.tbNurseCommunicationFile SET RecordStatus = 'W' WHERE ItemID = 'FIX100'"));
    // The flag is set so the check after printing shows that printing clears it.
    form->setCancelledForm(true);
    form->cmdPrintPrescription->click();
    QStringList quantities;
    for (Recordset rs = db().query(QStringLiteral("SELECT Quantity FROM station.tbNurseCommunicationFile ORDER BY RequestNumber"));
         !rs.eof(); rs.moveNext())
        quantities << Format(rs.value(QStringLiteral("Quantity")), QStringLiteral("0"));
    EXPECT_EQ(quantities, (QStringList{"3", "1", "1"}));
    EXPECT_FALSE(form->CancelledForm());
    // Two jobs, one per prescribed item: PARACETAMOL and AMOXICILLIN.
    ASSERT_EQ(report::printedJobs().size(), 2);
    auto text = [](const QString& pdf) { return printedText(pdf).simplified(); };
    const QString first = text(report::printedJobs()[0].file);
    for (const char* expected : {"PARACETAMOL", "Quantity: 3", "Sig.: 1 TAB Q4H", "PRC No.: PRC-77", "TIN: TIN-9"})
        EXPECT_TRUE(first.contains(QString::fromLatin1(expected))) << expected << "\n" << first.toStdString();
    EXPECT_TRUE(text(report::printedJobs()[1].file).contains(QStringLiteral("AMOXICILLIN")));
    // The signature is written only for the printing, readable by this user alone, and removed.
    EXPECT_FALSE(QFileInfo::exists(QDir(platform.folders->program).filePath(QStringLiteral("Reports/SIKE/DocSign.bmp"))));
    QString signaturePath;
    {
        // A signature written on its own shows what printing does: the file and its folder deny
        // group and others all access, and both are removed when the object leaves scope.
        const PrintedSignature signature(db(), QStringLiteral("D001"));
        signaturePath = signature.path();
        ASSERT_FALSE(signaturePath.isEmpty());
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                                QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        EXPECT_EQ(QFileInfo(signaturePath).permissions() & others, QFileDevice::Permissions());
        EXPECT_EQ(QFileInfo(QFileInfo(signaturePath).path()).permissions() & others, QFileDevice::Permissions());
    }
    EXPECT_FALSE(QFileInfo::exists(signaturePath));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(signaturePath).path()));
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), report::printedJobs()[0].file});
    images.waitForFinished(30000);
    // The pdfimages listing has two header lines; three lines means the first print holds one
    // image.
    EXPECT_EQ(QString::fromUtf8(images.readAllStandardOutput()).trimmed().split(QLatin1Char('\n')).size(), 3);

    // Again: printed again; without a signature on file the prescription prints without one.
    db().execute(QStringLiteral("DELETE FROM build_file.tbDbImage"));
    // A second print adds two more jobs. With the signature rows deleted, the last job lists only
    // the header lines, so it has no image.
    form->cmdPrintPrescription->click();
    ASSERT_EQ(report::printedJobs().size(), 4);
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), report::printedJobs()[3].file});
    images.waitForFinished(30000);
    EXPECT_EQ(QString::fromUtf8(images.readAllStandardOutput()).trimmed().split(QLatin1Char('\n')).size(), 2);
    // The print folder and job list are global, so they are reset for later tests.
    report::setPrintFolder(QString());
    report::clearPrintedJobs();
}

QX_ON_BOTH_ENGINES(frmCommEntryOPTest);

} // namespace
} // namespace qx::test
