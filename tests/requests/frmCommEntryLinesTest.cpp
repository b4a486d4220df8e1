/*
 * Checks how the in-patient request screen builds its grid from pending station requests: which
 * lines load, what each column shows, the line total, and the colours and pictures painted on
 * lines. The fixture adds five catalogue items priced in different ways: plain, linked to generic
 * 77, fixed charge, MDRP, and stocked only at location 186. Each test queues requests with the
 * requests() helper, then load() reads them. The column() helper reads one grid column; the
 * expectations show it returning only the filled rows under the header.
 */
#include "frmCommEntryFixture.h"

#include "charging/InpatientPriceRule.h"
#include "charging/RequestLineMarks.h"
#include "components/DrugCatalog.h"

namespace qx::test {
namespace {

using C = frmCommEntry;

class frmCommEntryLinesTest : public frmCommEntryTest {
protected:
    void SetUp() override {
        frmCommEntryTest::SetUp();
        if (IsSkipped())
            return;
        // The default item is PARA500, PARACETAMOL, selling at 5.25 as the tests' amounts show.
        addItem(db());
        addItem(db(), {.itemId = QStringLiteral("AMOX500"), .name = QStringLiteral("AMOXICILLIN"),
                       .description = QStringLiteral("500 MG CAP"), .genericId = QStringLiteral("77"),
                       .genericName = QStringLiteral("AMOXICILLIN"), .priceIn = 12});
        // FIX100's fixed charge of 25 sets its amount in place of the sell price.
        addItem(db(), {.itemId = QStringLiteral("FIX100"), .name = QStringLiteral("IV SET"), .description = QString(),
                       .fixedCharge = 25});
        // MDRP1's amount comes from its MDRP price of 0.5.
        addItem(db(), {.itemId = QStringLiteral("MDRP1"), .name = QStringLiteral("LOSARTAN"),
                       .description = QStringLiteral("50 MG"), .isMDRP = true, .mdrpPrice = 0.5});
        // SAT1 is stocked only at location 186, which the location test relies on.
        addItem(db(), {.itemId = QStringLiteral("SAT1"), .name = QStringLiteral("SATELLITE ONLY"), .location = QStringLiteral("186")});
    }
    // Requests in list order: one a minute from 9:00.
    void requests(const std::vector<StationRequest>& lines) {
        // Numbers follow list order: the first request is RQ1 at 9:00, the second RQ2 at 9:01.
        // Each r is a copy, so the caller's list is never changed.
        int minute = 0;
        for (StationRequest r : lines) {
            r.spec.requestNumber = QStringLiteral("RQ%1").arg(minute + 1);
            r.spec.requestDate = QDateTime(QDate(2026, 1, 5), QTime(9, minute++));
            request(r);
        }
    }
    static StationRequest item(const char* code, double quantity, const char* doctor = "D001") {
        return {.spec = {.itemId = QString::fromLatin1(code), .quantity = quantity, .doctorId = QString::fromLatin1(doctor)}};
    }
    // A generic line always requests 3, using the generic ID as its code.
    static StationRequest generic(const char* genericId, const char* doctor = "D001") {
        return {.spec = {.itemId = QString::fromLatin1(genericId), .quantity = 3, .doctorId = QString::fromLatin1(doctor)},
                .generic = true};
    }
};

TEST_P(frmCommEntryLinesTest, ItemAndGenericLinesOfTheFirstDoctor) {
    // Only the first doctor's lines load, so D002's AMOX500 is left out and the grid has a header
    // and two rows.
    requests({item("PARA500", 2), generic("77"), item("AMOX500", 1, "D002")});
    auto form = load();
    const FlexGrid& g = *form->grdItemList;
    ASSERT_EQ(g.rows(), 3);
    // Column 0 numbers the lines and marks the generic one with "+".
    EXPECT_EQ(column(*form, 0), (QStringList{"1", "2+"}));
    EXPECT_EQ(column(*form, C::kColCode), (QStringList{"PARA500", "77"}));
    EXPECT_EQ(column(*form, C::kColDescription), (QStringList{"PARACETAMOL 500 MG TABLET", "G: AMOXICILLIN"}));
    EXPECT_EQ(column(*form, C::kColGenericName), (QStringList{"PARACETAMOL", ""}));
    EXPECT_EQ(column(*form, C::kColRequested), (QStringList{"2", "3"}));
    EXPECT_EQ(column(*form, C::kColIssued), (QStringList{"2", "3"}));
    EXPECT_EQ(column(*form, C::kColStock), (QStringList{"100", "n/a"}));
    // Item amount is 2 x 5.25 = 10.50. The generic line has no amount or price out, and shows
    // "n/a" for stock and sell price.
    EXPECT_EQ(column(*form, C::kColAmount), (QStringList{"10.50", ""}));
    EXPECT_EQ(column(*form, C::kColSellPriceIn), (QStringList{"5.25", "n/a"}));
    EXPECT_EQ(column(*form, C::kColPriceOut), (QStringList{"4.75", ""}));
    EXPECT_EQ(column(*form, C::kColPriceTaken), (QStringList{"5.25", ""}));
    EXPECT_EQ(column(*form, C::kColRequestNumber), (QStringList{"RQ1", "RQ2"}));
    EXPECT_EQ(column(*form, C::kColGenericMark), (QStringList{"", "*"}));
    // The in-patient load leaves column 23 empty; only the out-patient screen marks it too.
    EXPECT_EQ(column(*form, C::kColGenericMark + 1), (QStringList{"", ""}));
    EXPECT_EQ(column(*form, C::kColRequestedCode), (QStringList{"PARA500", "77"}));
    EXPECT_EQ(column(*form, C::kColOldAmount), (QStringList{"0", ""}));
    EXPECT_EQ(column(*form, C::kColFixedCharge), (QStringList{"0", "0"}));
    EXPECT_EQ(column(*form, C::kColBarCode), (QStringList{"", ""}));
    // The item line has no picture in the discount column; the generic line shows the empty box.
    EXPECT_TRUE(g.cellPicture(1, C::kColSCDiscount).isNull());
    EXPECT_EQ(g.cellPicture(2, C::kColSCDiscount).toImage(), form->pictures().emptyBox.toImage());
    EXPECT_EQ(form->txtDocCode->text(), QStringLiteral("D001"));
    // The generic line adds nothing to the total.
    EXPECT_EQ(form->lblPatInfo[6]->text(), QStringLiteral("10.50"));
    // Load leaves the current cell at row 1, column 1 and the profile grid at 5 columns.
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(g.col(), 1);
    EXPECT_EQ(form->flexMSHPrevious->cols(), 5);
}

TEST_P(frmCommEntryLinesTest, AFirstLineWithoutDoctorListsEveryDoctor) {
    // The first line has no doctor, so D002's line loads along with the other two.
    requests({item("PARA500", 2, ""), item("AMOX500", 1, "D002"), item("FIX100", 1)});
    auto form = load();
    EXPECT_EQ(column(*form, C::kColCode), (QStringList{"PARA500", "AMOX500", "FIX100"}));
    EXPECT_EQ(form->txtDocCode->text(), QStringLiteral("D001"));  // the patient's own doctor stays
}

TEST_P(frmCommEntryLinesTest, AnItemMissingAtTheLocationIsLeftOut) {
    // NOSUCH is in no catalogue, so it is left out whatever the switch.
    requests({item("SAT1", 1), item("PARA500", 2), item("NOSUCH", 1)});
    // With stock kept per location (switch 89) an item the main pharmacy does not stock is not
    // found there; an unknown code never is.
    for (bool switch89 : {false, true}) {
        SCOPED_TRACE(switch89);
        // The switch is set before each load, and the same three requests are read both times.
        setInvSwitch(QStringLiteral("89"), switch89);
        auto form = load();
        const QStringList shown = switch89 ? QStringList{"PARA500"} : QStringList{"SAT1", "PARA500"};
        EXPECT_EQ(column(*form, C::kColCode), shown);
        // Column 0 has exactly as many entries as loaded lines, so a left-out request leaves no
        // numbered row.
        EXPECT_EQ(column(*form, 0).size(), shown.size());
    }
}

TEST_P(frmCommEntryLinesTest, NoPendingRequestLeavesOneEmptyLine) {
    gSiteCode = QStringLiteral("QVH");
    auto form = load();
    // A header and one empty row; the total and the target location stay blank even at QVH.
    EXPECT_EQ(form->grdItemList->rows(), 2);
    EXPECT_EQ(form->lblPatInfo[6]->text(), QString());
    EXPECT_EQ(form->lblTargetLocationID->text(), QString());
}

TEST_P(frmCommEntryLinesTest, TargetLocationShowsAtQVH) {
    StationRequest r = item("PARA500", 1);
    r.targetLocation = QStringLiteral("186");
    requests({r});
    for (const char* site : {"QVH", "ZMX"}) {
        gSiteCode = QString::fromLatin1(site);
        auto form = load();
        // The target location 186 shows only when the site code is QVH.
        EXPECT_EQ(form->lblTargetLocationID->text(), gSiteCode == QLatin1String("QVH") ? QStringLiteral("186") : QString());
    }
}

TEST_P(frmCommEntryLinesTest, BarcodeModeMarksEveryLineWithTheLastLinesKind) {
    gCheckBarCode = true;
    struct Case { std::vector<StationRequest> lines; bool genericLast; int profileCols; };
    const Case cases[] = {
        {{generic("77"), item("PARA500", 2)}, false, 6},
        {{item("PARA500", 2), generic("77")}, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.genericLast);
        // The request table is emptied so each case loads only its own two lines.
        db().execute(QStringLiteral("DELETE FROM station.tbNurseCommunicationFile"));
        requests(c.lines);
        auto form = load();
        const FlexGrid& g = *form->grdItemList;
        ASSERT_EQ(g.rows(), 3);
        // Both rows get the picture of the last line's kind: the ticked box when the generic line
        // is last, the unchecked picture otherwise.
        const QPixmap& state = c.genericLast ? form->pictures().tickedBox : form->pictures().uncheck;
        for (int row : {1, 2})
            EXPECT_EQ(g.cellPicture(row, 0).toImage(), state.toImage()) << row;
        EXPECT_EQ(column(*form, C::kColScanned), (QStringList{"0", "0"}));
        // kColBarCode holds PARA500 on whichever row is the item line; neither line starts
        // scanned.
        EXPECT_EQ(g.textMatrix(c.genericLast ? 1 : 2, C::kColBarCode), QStringLiteral("PARA500"));
        // The editor then waits on line 1's code for a scan; entering that cell shows line 1's profile.
        EXPECT_EQ(form->flexMSHPrevious->cols(), c.profileCols);
        EXPECT_EQ(g.row(), 1);
        EXPECT_EQ(g.col(), C::kColCode);
        EXPECT_TRUE(form->txtEntry()->isVisibleTo(form.get()));
    }
}

TEST_P(frmCommEntryLinesTest, FixedChargeMdrpAndAntibioticMarks) {
    // Antibiotic classes are reset to three. AMOX500 is put in class 2 and FIX100 in class 5.
    db().execute(QStringLiteral("DELETE FROM tbInvAntibioticClass"));
    db().execute(QStringLiteral("INSERT INTO tbInvAntibioticClass (AntibioticClassID, AntibioticClass) VALUES "
                                "('1', 'RESERVED'), ('2', 'PENICILLINS'), ('5', 'OTHERS')"));
    db().execute(QStringLiteral("UPDATE tbInvMaster SET AntibioticClassID = '2' WHERE ItemID = 'AMOX500'"));
    db().execute(QStringLiteral("UPDATE tbInvMaster SET AntibioticClassID = '5' WHERE ItemID = 'FIX100'"));
    requests({item("PARA500", 1), item("FIX100", 2), item("AMOX500", 1), item("MDRP1", 1)});
    for (bool legend : {false, true}) {
        SCOPED_TRACE(legend);
        gShowColorAntibioticClass = legend;
        auto form = load();
        const FlexGrid& g = *form->grdItemList;
        // Amounts: 1 x 5.25, FIX100 2 x 25 = 50.00, 12.00, and the MDRP price 0.50. The total is
        // 5.25 + 50 + 12 + 0.5 = 67.75. FIX100 still shows a sell price of 5.25.
        EXPECT_EQ(column(*form, C::kColAmount), (QStringList{"5.25", "50.00", "12.00", "0.50"}));
        EXPECT_EQ(column(*form, C::kColSellPriceIn), (QStringList{"5.25", "5.25", "12", "0.5"}));
        EXPECT_EQ(form->lblPatInfo[6]->text(), QStringLiteral("67.75"));
        EXPECT_EQ(g.cellForeColorAt(1, 1), g.foreColor());
        // The fixed-charge row is painted in columns 4, 13 and 23 only; column 24 keeps the grid
        // colour.
        for (int col : {4, 13, 23})
            EXPECT_EQ(g.cellForeColorAt(2, col), kFixedPriceColor) << col;
        EXPECT_EQ(g.cellForeColorAt(2, 24), g.foreColor());
        // The MDRP line marks its code cell; AMOX500 on row 3 does not.
        EXPECT_EQ(g.cellBackColorAt(4, C::kColCode), kMDRPCellColor);
        EXPECT_EQ(g.cellBackColorAt(3, C::kColCode), g.backColor());
        // Class colours replace the red in columns 1 to 3 and only with the legend on.
        EXPECT_EQ(g.cellForeColorAt(2, 1), legend ? ColorValue(12583104) : kFixedPriceColor);
        EXPECT_EQ(g.cellForeColorAt(3, 3), legend ? ColorValue(16711680) : g.foreColor());
        // Class lines are bolded in column 2 with the legend on; column 4 is never bolded.
        EXPECT_EQ(g.cellFontBoldAt(3, 2), legend);
        EXPECT_FALSE(g.cellFontBoldAt(3, 4));
        // The legend frame shows only with the flag on, naming class 2 beside its colour.
        EXPECT_EQ(form->Frame4->isVisibleTo(form.get()), legend);
        EXPECT_EQ(form->Frame4->lblBlue->text(), legend ? QStringLiteral("- PENICILLINS") : QString());
        // Painting never moved the current cell.
        EXPECT_EQ(g.row(), 1);
        EXPECT_EQ(g.col(), 1);
    }
}

QX_ON_BOTH_ENGINES(frmCommEntryLinesTest);

} // namespace
} // namespace qx::test
