/*
 * Tests ItemProfile, which fills a FlexGrid with a patient's charges of one item or of every
 * product of a generic, laid out as each screen variant asks. The fixture adds two products of
 * generic "7", posts one charge of each for admission 1001 the way the screens post, and sizes a
 * shared grid to 6000 by 1200 twips. The tests load profiles into that grid, or into fresh grids
 * of the same size, and check the layout string, row count, cell text, column widths in sixths of
 * the grid, the enabled state and a closing discontinued row.
 */
#include "charging/ItemProfile.h"

#include "Builders.h"
#include "TestDatabase.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "suite/DrugCatalogComponent.h"
#include "suite/ScreenPosting.h"

#include <cmath>

namespace qx::test {
namespace {

// The request screens' profile over the drug component's lists of a patient's transactions.
class ItemProfileTest : public SqliteTest {
protected:
    void SetUp() override {
        SqliteTest::SetUp();
        addItem(db(), {.itemId = QStringLiteral("AMOX500"), .name = QStringLiteral("AMOXICILLIN"),
                       .description = QStringLiteral("500 MG CAPSULE"), .genericId = QStringLiteral("7"),
                       .genericName = QStringLiteral("AMOXICILLIN")});
        addItem(db(), {.itemId = QStringLiteral("AMOX250"), .name = QStringLiteral("AMOXIL"),
                       .description = QStringLiteral("250 MG CAPSULE"), .genericId = QStringLiteral("7"),
                       .genericName = QStringLiteral("AMOXICILLIN")});
        // Asserted before the charges are issued, because issue() posts through drug.Drug() and
        // needs the component connected.
        ASSERT_TRUE(drug.InitConnect(db().connectionString()));
        // AMOX500 is issued a day before AMOX250, and the generic test expects AMOX250 in the
        // first data row.
        issue(QStringLiteral("AMOX500"), QDateTime(QDate(2026, 1, 6), QTime(9, 0)));
        issue(QStringLiteral("AMOX250"), QDateTime(QDate(2026, 1, 7), QTime(9, 0)));
        grid.resize(twipsToPixels(6000), twipsToPixels(1200));
    }
    // A charge as the screens post it, with its dosage.
    void issue(const QString& item, const QDateTime& when) {
        postAsTheScreensDo(drug.Drug(), {.idNum = QStringLiteral("1001"), .itemId = item, .when = when, .slip = QStringLiteral("CS1"),
                                         .quantity = 2, .amount = 10, .dosage = QStringLiteral("1 CAP TID")});
    }
    // The lambda hands the component the fixture's database each time it is called.
    suite::DrugCatalogComponent drug{[this] { return &db(); }};
    FlexGrid grid;
};

TEST_F(ItemProfileTest, GenericRequestShowsEveryProductOfTheGeneric) {
    ItemProfile profile(&grid, ItemProfile::Variant::Request);
    grid.setEnabled(false);
    profile.load(drug.Drug(), QStringLiteral("1001"), QStringLiteral("7"), {.genericRequest = true});
    EXPECT_EQ(grid.formatString(), ItemProfile::kGenericLayout);
    ASSERT_EQ(grid.rows(), 3);
    EXPECT_EQ(grid.textMatrix(1, 1), QStringLiteral("AMOXIL 250 MG CAPSULE"));
    EXPECT_EQ(grid.textMatrix(2, 1), QStringLiteral("AMOXICILLIN 500 MG CAPSULE"));
    // One sixth of the grid's width in twips, rounded; since the width was set from 6000 twips,
    // this comes to about 1000.
    const int w = int(std::lround(pixelsToTwips(grid.width()) / 6.0));
    EXPECT_EQ(grid.colWidth(1), 2 * w);
    EXPECT_EQ(grid.colWidth(5), 2 * w);
    EXPECT_FALSE(grid.isEnabled());  // the request screens leave it as it was

    // The same profile reloaded for one item replaces the generic layout; two rows are the heading
    // and the single AMOX500 charge.
    profile.load(drug.Drug(), QStringLiteral("1001"), QStringLiteral("AMOX500"));
    EXPECT_EQ(grid.formatString(), ItemProfile::kItemLayout);
    EXPECT_EQ(grid.rows(), 2);
    EXPECT_EQ(grid.colWidth(3), w);
}

TEST_F(ItemProfileTest, EachScreenLaysOutAndEnablesItsOwnGrid) {
    // Widths in sixths of the grid; -1: as the layout's heading gives it.
    struct Case { const char* screen; ItemProfile::Variant variant; int sixths[5]; bool enabledWhenEmpty; };
    const Case cases[] = {
        {"manual posting", ItemProfile::Variant::ManualPosting, {1, 1, 1, -1, -1}, false},
        {"requests", ItemProfile::Variant::Request, {1, 1, -1, 1, -1}, true},
        {"unit dose", ItemProfile::Variant::UnitDose, {1, 1, 1, 1, 2}, true},
        {"company medicines", ItemProfile::Variant::CompanyMedicines, {1, 1, 1, 1, 2}, false},
    };
    // Columns marked -1 are compared with the widths kItemLayout's heading alone gives a
    // five-column grid.
    const int w = int(std::lround(pixelsToTwips(grid.width()) / 6.0));
    FlexGrid headed;
    headed.setCols(5);
    headed.setFormatString(ItemProfile::kItemLayout);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        FlexGrid fresh;
        fresh.resize(grid.size());
        fresh.setEnabled(true);
        ItemProfile profile(&fresh, c.variant);
        // "NONE" has no charges, so the enabled state left afterwards depends only on the variant.
        profile.load(drug.Drug(), QStringLiteral("1001"), QStringLiteral("NONE"));
        for (int col = 0; col < 5; ++col)
            EXPECT_EQ(fresh.colWidth(col), c.sixths[col] < 0 ? headed.colWidth(col) : c.sixths[col] * w) << "column " << col;
        EXPECT_EQ(fresh.isEnabled(), c.enabledWhenEmpty);
        // Once an item with a charge is loaded, every variant ends with the grid enabled.
        profile.load(drug.Drug(), QStringLiteral("1001"), QStringLiteral("AMOX500"));
        EXPECT_TRUE(fresh.isEnabled());
    }
}

TEST_F(ItemProfileTest, OnlyAnIssuedAndCrossedLineEndsWithDiscontinued) {
    struct Case { const char* remarks; const char* dosage; bool discontinued; };
    // Only the first case adds the row: remarks match after trimming, while the dosage must be
    // exactly "XXX", so " XXX", another dosage or fewer dashes add nothing.
    for (const Case& c : {Case{" --Issued--- ", "XXX", true}, Case{"--Issued--", "XXX", false},
                          Case{"--Issued---", "1 CAP TID", false}, Case{"--Issued---", " XXX", false}}) {
        SCOPED_TRACE(c.remarks);
        ItemProfile profile(&grid, ItemProfile::Variant::Request);
        profile.load(drug.Drug(), QStringLiteral("1001"), QStringLiteral("AMOX500"),
                     {.remarks = QString::fromLatin1(c.remarks), .dosage = QString::fromLatin1(c.dosage)});
        // The discontinued row comes after the heading and the single charge, so its cell in
        // column 0 is the last row's.
        EXPECT_EQ(grid.rows(), c.discontinued ? 3 : 2);
        EXPECT_EQ(grid.textMatrix(grid.rows() - 1, 0) == ItemProfile::kDiscontinued, c.discontinued);
    }
    // An empty profile never gets the row.
    ItemProfile profile(&grid, ItemProfile::Variant::Request);
    profile.load(drug.Drug(), QStringLiteral("1001"), QStringLiteral("NONE"), {.remarks = QStringLiteral("--Issued---"),
                                                                               .dosage = QStringLiteral("XXX")});
    EXPECT_EQ(grid.rows(), 2);
    // With no charges the grid still keeps one data row, and its first cell stays empty.
    EXPECT_EQ(grid.textMatrix(1, 0), QString());
}

} // namespace
} // namespace qx::test
