/*
 * Drives the communication-file entry screen through load() for fresh admissions and seeded
 * take-home lines, then reads back its labels, flags, grid cells, column widths and colours. Each
 * test seeds the database and the global switches first, because load() reads both when it builds
 * the screen. Several tests loop over a case table and reassign the globals on each pass. The
 * rule-table test calls the take-home pricing functions directly against the drug component's
 * current item. The last test checks that a room mark-up reaches the loaded lines and the total.
 */
#include "frmCommEntryPresFixture.h"

#include "charging/TakeHomePriceRule.h"
#include "components/DrugCatalog.h"
#include "platform/Twips.h"
#include "platform/Values.h"

#include <QCheckBox>

namespace qx::test {
namespace {

// Empty subclass so these TEST_P cases form their own suite over the shared fixture; the
// QX_ON_BOTH_ENGINES line at the end instantiates it.
class frmCommEntryPresLoadTest : public frmCommEntryPresTest {};

TEST_P(frmCommEntryPresLoadTest, ShowsThePatientsFlagsAndBanner) {
    // Each case changes one thing about the admission or the globals before loading; EmptyPatient
    // and Unknown load no admission at all.
    enum Setup { Plain, OwnMedicines, Package, SponsoredOn, SponsoredOff, VIP, SiteQVH, Senior, EmptyPatient, Unknown };
    struct Case {
        const char* name;
        Setup setup;
        const char* notice;  // the one message of the load
    };
    const Case cases[] = {
        {"plain", Plain, ""},
        {"own medicines", OwnMedicines, "This patient is tagged under patients med."},
        {"package", Package, ""},
        {"sponsorship on", SponsoredOn, ""},
        {"sponsorship off", SponsoredOff, ""},
        {"vip", VIP, ""},
        {"site QVH", SiteQVH, ""},
        {"senior", Senior, ""},
        {"empty patient", EmptyPatient, ""},
        {"unknown patient", Unknown, ""},
    };
    // Each case admits a fresh patient. Ids count up from 2001, so the plain case is admission
    // 2001 with hospital number H2001 and the package case is 2003 with H2003. The id 9999 is
    // never admitted.
    int id = 2001;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString admission = QString::number(id++);
        AdmissionSpec spec{.idNum = admission, .person = {.hospNum = QStringLiteral("H") + admission}};
        // Only the senior case gets a senior-citizen id; the other setups differ by rows or flags
        // written after admission.
        if (c.setup == Senior)
            spec.person.seniorCitizenId = QStringLiteral("SC-1");
        addAdmittedPatient(db(), spec);
        if (c.setup == OwnMedicines)
            db().execute(QStringLiteral("UPDATE patient_data.tbPatient2 SET PatientsMed = 1 WHERE IdNum = ?"), {admission});
        if (c.setup == VIP)
            db().execute(QStringLiteral("UPDATE patient_data.tbPatient2 SET VIP = 1 WHERE IdNum = ?"), {admission});
        if (c.setup == Package)
            db().execute(QStringLiteral("INSERT INTO build_file.tbCoExecutivePackage (IDNum, Package) VALUES (?, 'GOLD')"),
                         {admission});
        // Both sponsorship cases insert the same sponsorship row and differ only in the global
        // flag below, so the label must follow gVelmira and not the row alone.
        if (c.setup == SponsoredOn || c.setup == SponsoredOff)
            db().execute(QStringLiteral("INSERT INTO build_file.tbCoVelmiraPatient (PatientID, Velmira) VALUES (?, 1)"),
                         {admission});
        // All three globals are assigned on every pass, so a flag set for one case never carries
        // into the next.
        gVelmira = c.setup == SponsoredOn;
        gSiteCode = c.setup == SiteQVH ? QStringLiteral("QVH") : QString();
        gSeniorCitizenDiscount = 20;
        // Cleared so the count below sees only the boxes raised by this load.
        platform.messages->clear();

        // The empty id and the never-admitted 9999 both leave the patient fields blank.
        const QString patientId = c.setup == EmptyPatient ? QString()
                                  : c.setup == Unknown    ? QStringLiteral("9999")
                                                          : admission;
        P& f = load(patientId);

        const QString notice = QString::fromUtf8(c.notice);
        // ASSERT stops the case when the count is wrong, before last() is read from a list that
        // may be empty.
        ASSERT_EQ(platform.messages->boxes().size(), notice.isEmpty() ? 0u : 1u);
        if (!notice.isEmpty()) {
            EXPECT_EQ(lastMessage(), notice);
            EXPECT_EQ(platform.messages->last().title, QStringLiteral("Message"));
            EXPECT_EQ(platform.messages->last().style, vbInformation);
        }
        const bool loaded = c.setup != EmptyPatient && c.setup != Unknown;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Communication File Entry"));
        // The admission label is the one patient field checked in every case, and it is blank when
        // nothing loaded.
        EXPECT_EQ(f.lblPatInfo[7]->text(), loaded ? admission : QString());
        // The spec sets only the admission and hospital number, so the station, room, doctor and
        // 'M' expected here come from addAdmittedPatient's remaining fields.
        if (loaded) {
            EXPECT_EQ(f.lblPatInfo[0]->text(), QStringLiteral("H") + admission);
            EXPECT_EQ(f.lblPatInfo[1]->text(), QStringLiteral("3F - STATION 3F"));
            EXPECT_EQ(f.lblPatInfo[4]->text(), QStringLiteral("3F (301)"));
            EXPECT_EQ(f.txtDocCode->text(), QStringLiteral("D001"));
            EXPECT_EQ(f.lblPatInfo[10]->text(), QStringLiteral("M"));
        }
        EXPECT_EQ(f.lblPatInfo[5]->text(), QString());
        // isVisibleTo(&f) asks whether the label would show once its window is shown, so the check
        // works while f itself is hidden.
        EXPECT_EQ(f.lblExecPackage->isVisibleTo(&f), c.setup == Package);
        if (c.setup == Package) {
            EXPECT_EQ(f.lblExecPackage->text(), QStringLiteral("GOLD"));
        }
        EXPECT_EQ(f.lblVelmira->isVisibleTo(&f), c.setup == SponsoredOn);
        EXPECT_EQ(f.lblVIP->isVisibleTo(&f), c.setup == VIP);
        // QVH is the only case that shows the target-location caption and label.
        EXPECT_EQ(f.Label1[13]->isVisibleTo(&f), c.setup == SiteQVH);
        EXPECT_EQ(f.lblTargetLocationID->isVisibleTo(&f), c.setup == SiteQVH);

        const bool senior = c.setup == Senior;
        // The discount column width is derived from the grid width. With a grid width of 16000, v
        // is 16000/16 + 300 = 1300 and the expected width is 1600. The column collapses to 0 only
        // for a loaded patient who is not senior; a senior, or a screen with no patient, keeps it
        // open.
        const int v = static_cast<int>(std::lround(P::kGridWidth / 16.0 + 300));
        EXPECT_EQ(f.flexMSEntry->colWidth(P::kColSCDiscount), loaded && !senior ? 0 : v + 300);
        EXPECT_EQ(f.chkSenior->isChecked(), senior);
        // Only the senior case shows gSeniorCitizenDiscount (20) in the box and enables it, yet
        // the box stays hidden in every case.
        EXPECT_EQ(f.txtDiscount->text(), senior ? QStringLiteral("20") : QString());
        EXPECT_EQ(f.txtDiscount->isEnabled(), senior);
        EXPECT_FALSE(f.txtDiscount->isVisibleTo(&f));
        // Cancel is disabled only for the senior patient; save and print/save start disabled in
        // every case.
        EXPECT_EQ(f.cmdCancel->isEnabled(), !senior);
        EXPECT_FALSE(f.cmdSave->isEnabled());
        EXPECT_FALSE(f.cmdPrintSave->isEnabled());
        // Two rows: the header and one empty entry row, since this test seeds no take-home line.
        EXPECT_EQ(f.flexMSEntry->rows(), 2);
        EXPECT_EQ(f.lblPatInfo[6]->text(), QString());
    }
}

TEST_P(frmCommEntryPresLoadTest, ListsTheFoundLinesNumberedAndTotalled) {
    gMarkUpGroup = true;
    addItem(db(), {.fixedCharge = 12.5});
    addItem(db(), {.itemId = QStringLiteral("AMOX500"), .name = QStringLiteral("AMOXICILLIN"),
                   .description = QStringLiteral("500 MG CAP")});
    setPrices(QStringLiteral("PARA500"), 5.25, 3.5, 10, 15, 0);
    setPrices(QStringLiteral("AMOX500"), 12, 8, 10, 15, 0);
    takeHome({.quantity = 4, .requestNumber = QStringLiteral("RQ1"), .amount = 21, .remarks = QStringLiteral("AFTER MEALS")});
    takeHome({.itemId = QStringLiteral("GONE"), .quantity = 1, .requestNumber = QStringLiteral("RQ2"), .at = QTime(10, 30)});
    takeHome({.itemId = QStringLiteral("AMOX500"), .quantity = 3, .requestNumber = QStringLiteral("RQ3"),
              .at = QTime(11, 0)});
    // A served and a cancelled take-home record are no longer pending.
    addItem(db(), {.itemId = QStringLiteral("CEFU"), .name = QStringLiteral("CEFUROXIME")});
    takeHome({.itemId = QStringLiteral("CEFU"), .requestNumber = QStringLiteral("RQ4"), .at = QTime(11, 30)});
    db().execute(QStringLiteral("UPDATE station.tbNurseHomeMeds SET RecordStatus = 'P' WHERE ItemID = 'CEFU'"));

    P& f = load();
    // The header plus the two listed lines.
    ASSERT_EQ(f.flexMSEntry->rows(), 3);
    EXPECT_EQ(column(0), (QStringList{"1", "2"}));
    EXPECT_EQ(column(P::kColCode), (QStringList{"PARA500", "AMOX500"}));
    EXPECT_EQ(column(P::kColDescription), (QStringList{"PARACETAMOL 500 MG TABLET", "AMOXICILLIN 500 MG CAP"}));
    EXPECT_EQ(column(P::kColDosage), (QStringList{"1 TAB Q4H", "1 TAB Q4H"}));
    EXPECT_EQ(column(P::kColRequested), (QStringList{"4", "3"}));
    EXPECT_EQ(column(P::kColIssued), (QStringList{"4", "3"}));
    EXPECT_EQ(column(P::kColStock), (QStringList{"100", "100"}));
    EXPECT_EQ(column(P::kColRemarks), (QStringList{"AFTER MEALS", ""}));
    EXPECT_EQ(column(P::kColRequestNumber), (QStringList{"RQ1", "RQ3"}));
    EXPECT_EQ(column(P::kColNurse), (QStringList{"N0001", "N0001"}));
    // The old amount is the amount stored on the take-home record: 21 for PARA500, and 0 where
    // takeHome was given none.
    EXPECT_EQ(column(P::kColOldAmount), (QStringList{"21", "0"}));
    EXPECT_EQ(column(P::kColRequestedCode), (QStringList{"PARA500", "AMOX500"}));
    EXPECT_EQ(column(P::kColPriceOut), (QStringList{"4.75", "4.75"}));
    EXPECT_EQ(column(P::kColFixedCharge), (QStringList{"12.5", "0"}));
    // The fixed charge gives the amount; column 9 keeps the rule's price.
    EXPECT_EQ(column(P::kColSellPriceIn), (QStringList{"11.50", "11.50"}));
    EXPECT_EQ(column(P::kColPriceTaken), (QStringList{"11.50", "11.50"}));
    EXPECT_EQ(column(P::kColAmount), (QStringList{"50.00", "34.50"}));
    EXPECT_EQ(f.lblPatInfo[6]->text(), QStringLiteral("84.50"));
    EXPECT_EQ(column(P::kColBarCode), (QStringList{"", ""}));
    EXPECT_EQ(column(P::kColScanned), (QStringList{"", ""}));
    // Fixed-price lines are red from column 1 to 23; the others keep the grid's colour.
    for (int col : {1, 7, 23})
        EXPECT_EQ(f.flexMSEntry->cellForeColorAt(1, col), ColorValue(255)) << col;
    // Column 24 lies just past the red range, and row 2, which has no fixed charge, keeps the
    // default colour.
    EXPECT_NE(f.flexMSEntry->cellForeColorAt(1, 24), ColorValue(255));
    EXPECT_NE(f.flexMSEntry->cellForeColorAt(2, 1), ColorValue(255));
    // Every listed line shows the empty-box picture in the discount column.
    for (int row : {1, 2})
        EXPECT_EQ(f.flexMSEntry->cellPicture(row, P::kColSCDiscount).toImage(), f.pictures().emptyBox.toImage());
    // The cursor rests on the first line after loading.
    EXPECT_EQ(f.flexMSEntry->row(), 1);
    EXPECT_EQ(f.flexMSHPrevious->cols(), 5);
}

// The header captions change only at NORVAX. The target location comes from the take-home line at
// QVH, and it is blank at QVH without lines and at every other site.
TEST_P(frmCommEntryPresLoadTest, SiteLayoutsAndTheTargetLocation) {
    struct Case { const char* site; bool withLine; const char* requested; const char* issued; const char* location; };
    const Case cases[] = {
        {"", true, "Requested", "Issued ", ""},
        {"NORVAX", true, "Qty Requested", "Qty Issued ", ""},
        {"QVH", true, "Requested", "Issued ", "186"},
        {"QVH", false, "Requested", "Issued ", ""},
    };
    addItem(db());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.site) + (c.withLine ? " with a line" : " without lines"));
        gSiteCode = QString::fromLatin1(c.site);
        // Both tables are emptied on each pass, so the withLine flag alone decides whether a line
        // exists.
        db().execute(QStringLiteral("DELETE FROM station.tbNurseHomeMeds"));
        db().execute(QStringLiteral("DELETE FROM station.tbNurseCommunicationFile"));
        if (c.withLine)
            takeHome({.targetLocation = QStringLiteral("186")});
        P& f = load();
        EXPECT_EQ(f.flexMSEntry->cols(), P::kCols);
        // The trailing space in 'Issued ' is part of the expected caption.
        EXPECT_EQ(f.flexMSEntry->textMatrix(0, P::kColRequested), QString::fromLatin1(c.requested));
        EXPECT_EQ(f.flexMSEntry->textMatrix(0, P::kColIssued), QString::fromLatin1(c.issued));
        EXPECT_EQ(f.flexMSEntry->textMatrix(0, P::kColBarCode), QStringLiteral("BarCode"));
        EXPECT_EQ(f.flexMSEntry->textMatrix(0, P::kColScanned), QString());
        EXPECT_EQ(f.lblTargetLocationID->text(), QString::fromLatin1(c.location));
        // Widths are counted in nineteenths of the grid. With a grid width of 19000, u is 1000,
        // the description column is 5000 wide and the stock column 1500. The posted column stays
        // at 500 and the scanned column is hidden at 0, at every site.
        const int u = static_cast<int>(std::lround(P::kGridWidth / 19.0));
        EXPECT_EQ(f.flexMSEntry->colWidth(P::kColDescription), 5 * u);
        EXPECT_EQ(f.flexMSEntry->colWidth(P::kColStock), 2 * u - 500);
        EXPECT_EQ(f.flexMSEntry->colWidth(P::kColPosted), 500);
        EXPECT_EQ(f.flexMSEntry->colWidth(P::kColScanned), 0);
    }
}

// With gCheckBarCode each line starts unticked with a scan count of 0. The barcode column holds
// the item's barcode, or the item code when the item has none (AMOX500). The cursor waits on the
// first line's code column, with the entry box and button shown.
TEST_P(frmCommEntryPresLoadTest, BarcodeCheckingPicturesEveryLineAndWaitsOnTheFirstCode) {
    gCheckBarCode = true;
    addItem(db(), {.barcode = QStringLiteral("4800001")});
    addItem(db(), {.itemId = QStringLiteral("AMOX500"), .name = QStringLiteral("AMOXICILLIN")});
    takeHome({.requestNumber = QStringLiteral("RQ1")});
    takeHome({.itemId = QStringLiteral("AMOX500"), .requestNumber = QStringLiteral("RQ2"), .at = QTime(11, 0)});
    P& f = load();
    ASSERT_EQ(f.flexMSEntry->rows(), 3);
    for (int row : {1, 2})
        EXPECT_EQ(f.flexMSEntry->cellPicture(row, 0).toImage(), f.pictures().uncheck.toImage()) << row;
    EXPECT_EQ(column(P::kColBarCode), (QStringList{"4800001", "AMOX500"}));
    EXPECT_EQ(column(P::kColScanned), (QStringList{"0", "0"}));
    EXPECT_EQ(f.flexMSEntry->row(), 1);
    EXPECT_EQ(f.flexMSEntry->col(), P::kColCode);
    EXPECT_TRUE(f.txtEntry()->isVisibleTo(&f));
    EXPECT_TRUE(f.cmdEntry()->isVisibleTo(&f));
}

// The take-home rule over the drug component's current item, with the three amount forms.
TEST_P(frmCommEntryPresLoadTest, TakeHomeRuleTable) {
    // Admission 1002's company has a blank name and 1003's has a real one. Admission 1001 is not
    // added in this test, and 9999 has no admission row, which gives the FLQC company cases.
    addItem(db());
    addAdmittedPatient(db(), {.idNum = QStringLiteral("1002"), .person = {.hospNum = QStringLiteral("H2")},
                              .accountNum = QStringLiteral("BLANK")});
    addAdmittedPatient(db(), {.idNum = QStringLiteral("1003"), .person = {.hospNum = QStringLiteral("H3")},
                              .accountNum = QStringLiteral("ACME")});
    db().execute(QStringLiteral("INSERT INTO build_file.tbCoCompany (AccountNum, Company, Class, CreditLimit) "
                                "VALUES ('BLANK', '   ', 'C', 0), ('ACME', 'ACME CORP', 'C', 0)"));
    struct Case {
        const char* name;
        bool socialize, markUpGroup;
        const char* site;
        const char* admission;
        double markUp, sellingIn, averageCost, rateA, markupIn, rateB, quantity;
        const char* unitPrice;
        const char* loadAmount;
        const char* lineAmount;
    };
    // Worked values: a room mark-up of 10 on a selling price of 12.34 gives 12.34 x 1.10 = 13.574,
    // and x 3 = 40.722, shown as 40.72. At ZMX the mark-up applies to the average cost: 9 x 1.10 =
    // 9.9. Without a room mark-up the group prices rate A raised by the mark-up: 10 x 1.125 =
    // 11.25 or 10 x 1.15 = 11.50. At FLQC rate B (7.25) is used, except that a blank company name
    // falls back to the selling price of 12.34.
    const Case cases[] = {
        {"room mark-up", true, false, "", "1001", 10, 12.34, 9, 0, 0, 0, 3, "13.574", "40.72", "40.72"},
        {"room mark-up beats the group", true, true, "", "1001", 10, 12.34, 9, 10, 12.5, 0, 3, "13.574", "40.72", "40.72"},
        {"room mark-up on average cost at ZMX", true, false, "ZMX", "1001", 10, 12.34, 9, 0, 0, 0, 1, "9.9", "9.90",
         "9.90"},
        {"no mark-up: the group decides", true, true, "", "1001", 0, 12.34, 9, 10, 12.5, 0, 1, "11.25", "11.25", "11.25"},
        {"mark-up group", false, true, "", "1001", 0, 12.34, 9, 10, 15, 0, 3, "11.50", "34.50", "34.50"},
        {"group at FLQC, no rate B", false, true, "FLQC", "1003", 0, 12.34, 9, 10, 15, 7, 3, "11.50", "34.50", "34.50"},
        {"FLQC with a company", false, false, "FLQC", "1003", 0, 12.34, 9, 0, 0, 7.25, 2, "7.25", "14.50", "14.50"},
        {"FLQC, blank company", false, false, "FLQC", "1002", 0, 12.34, 9, 0, 0, 7.25, 2, "12.34", "24.68", "24.68"},
        {"FLQC, no company row", false, false, "FLQC", "9999", 0, 12.34, 9, 0, 0, 7.25, 2, "7.25", "14.50", "14.50"},
        {"selling price", false, false, "", "1001", 0, 0.25, 9, 0, 0, 0, 2, "0.25", "0.50", ".50"},
    };
    // SearchDrug below makes PARA500 the current item of this drug, and that current item is what
    // TakeHomeUnitPrice prices.
    DrugCatalog::Drug& drug = gComponents.gDrug->Drug();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gSocializePricing = c.socialize;
        gMarkUpGroup = c.markUpGroup;
        gSiteCode = QString::fromLatin1(c.site);
        // The prices are rewritten on every pass, so each case sees only its own numbers.
        setPrices(QStringLiteral("PARA500"), c.sellingIn, c.averageCost, c.rateA, c.markupIn, c.rateB);
        ASSERT_TRUE(drug.SearchDrug(QStringLiteral("PARA500"), gLocationID));
        const InpatientBasePrice price =
            TakeHomeUnitPrice(db(), drug, QString::fromLatin1(c.admission), c.markUp);
        EXPECT_EQ(price.unitPrice, QString::fromLatin1(c.unitPrice));
        // The load amount and the line amount agree except in format: for 0.25 x 2 the line amount
        // is '.50', without the leading zero.
        EXPECT_EQ(TakeHomeLoadAmount(price, 0, c.quantity), QString::fromLatin1(c.loadAmount));
        EXPECT_EQ(TakeHomeLineAmount(db(), QStringLiteral("PARA500"), c.quantity, Val(price.unitPrice), 0),
                  QString::fromLatin1(c.lineAmount));
    }
    // A fixed charge gives both amounts from itself.
    gSiteCode.clear();
    db().execute(QStringLiteral("UPDATE tbInvent SET FixedCharge = 12.5 WHERE ItemID = 'PARA500'"));
    // With a fixed charge the price is ignored: 12.5 x 4 = 50.00, even though the line call passes
    // a unit price of 5.25.
    EXPECT_EQ(TakeHomeLoadAmount({}, 12.5, 4), QStringLiteral("50.00"));
    EXPECT_EQ(TakeHomeLineAmount(db(), QStringLiteral("PARA500"), 4, 5.25, 12.5), QStringLiteral("50.00"));
}

// With socialized pricing and a room mark-up of 10, the loaded line's unit price is 12.34 x 1.10 =
// 13.574. Its amount is 13.574 x 3 = 40.722, shown as 40.72 on the line and in the total.
TEST_P(frmCommEntryPresLoadTest, RoomMarkUpPricesTheLoadedLines) {
    gSocializePricing = true;
    setRoomMarkUp(10);
    addItem(db());
    setPrices(QStringLiteral("PARA500"), 12.34, 3.5, 0, 0, 0);
    takeHome({.quantity = 3});
    P& f = load();
    EXPECT_EQ(f.lblMarkUp->text(), QStringLiteral("10"));
    EXPECT_EQ(cell(1, P::kColSellPriceIn), QStringLiteral("13.574"));
    EXPECT_EQ(cell(1, P::kColAmount), QStringLiteral("40.72"));
    EXPECT_EQ(f.lblPatInfo[6]->text(), QStringLiteral("40.72"));
}

// TEST_P cases run only once their suite is instantiated; QX_ON_BOTH_ENGINES instantiates this
// one.
QX_ON_BOTH_ENGINES(frmCommEntryPresLoadTest);

} // namespace
} // namespace qx::test
