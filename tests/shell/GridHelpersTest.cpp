/*
 * Tests the grid helpers on small FlexGrids. Duplicate detection skips rows marked "XXX" and empty
 * keys, value search skips the current row, column sums take only numeric cells, and highlighting
 * colours the current cell. BindRecordsetAsList shows only well-formed stored date-times in the
 * general date form.
 */
#include "platform/FlexGrid.h"
#include "components/Recordset.h"
#include "shell/GridHelpers.h"
#include "shell/RecordsetGrid.h"

#include <gtest/gtest.h>

using namespace qx;

namespace {

// A grid with a header row and one data row per entry; each entry's cells from column 0 on.
std::unique_ptr<FlexGrid> gridOf(const std::vector<QStringList>& lines, int cols = 3) {
    auto grid = std::make_unique<FlexGrid>();
    grid->setCols(cols);
    // One row more than the entries for the fixed header row; any cells an entry leaves out stay
    // empty.
    grid->setRows(int(lines.size()) + 1);
    grid->setFixedRows(1);
    for (int r = 0; r < int(lines.size()); ++r)
        for (int c = 0; c < lines[r].size(); ++c)
            grid->setTextMatrix(r + 1, c, lines[r][c]);
    return grid;
}

TEST(GridHelpersTest, DuplicateRows) {
    struct Case {
        const char* name;
        std::vector<QStringList> lines;  // column 1 key, column 2 flag
        bool duplicate;
    } cases[] = {
        {"one line", {{"", "PARA500", ""}}, false},
        {"same item twice", {{"", "PARA500", ""}, {"", "AMOX500", ""}, {"", "PARA500", ""}}, true},
        {"first marked XXX", {{"", "PARA500", "XXX"}, {"", "PARA500", ""}}, false},
        {"second marked XXX", {{"", "PARA500", ""}, {"", "PARA500", "XXX"}}, false},
        {"empty keys never pair", {{"", "", ""}, {"", "", ""}}, false},
        {"keys compared as stored", {{"", "PARA500", ""}, {"", "PARA500 ", ""}}, false},
    };
    for (const Case& c : cases) {
        auto grid = gridOf(c.lines);
        EXPECT_EQ(GridHasDuplicateRows(*grid, 1, 2), c.duplicate) << c.name;
    }
    auto grid = gridOf({{"", "A", ""}, {"", "A", ""}});
    // Column 9 is outside the three columns, and the result is false rather than a failure.
    EXPECT_FALSE(GridHasDuplicateRows(*grid, 1, 9));  // a bad column answers False
}

TEST(GridHelpersTest, HasValueSkipsTheCurrentRowAndTrims) {
    // The first cell has spaces on both sides, yet it matches "PARA500", so cells are trimmed
    // before comparing.
    auto grid = gridOf({{"", " PARA500 "}, {"", "AMOX500"}});
    grid->setRow(2);
    EXPECT_TRUE(GridHasValue(*grid, 1, QStringLiteral("PARA500"), 1));
    EXPECT_FALSE(GridHasValue(*grid, 1, QStringLiteral("AMOX500 "), 1));  // only in the current row
    // Searching from row 2 leaves only the current row, which is skipped.
    EXPECT_FALSE(GridHasValue(*grid, 1, QStringLiteral("PARA500"), 2));
}

TEST(GridHelpersTest, SumCountsNumericCellsOnly) {
    auto grid = gridOf({{"12.50"}, {"word"}, {""}, {"3"}, {"1,000.25"}});
    // The sum is 12.50 + 3 + 1 = 16.5; "word" and the empty cell are skipped.
    EXPECT_DOUBLE_EQ(SumGridColumn(*grid, 0, 1), 16.5);  // 1,000.25 is numeric, its leading number is 1
    // From row 4 on, the sum is 3 + 1 = 4.
    EXPECT_DOUBLE_EQ(SumGridColumn(*grid, 0, 4), 4);
    EXPECT_DOUBLE_EQ(SumGridColumn(*gridOf({{"x"}}), 0, 1), 0);
}

TEST(GridHelpersTest, HighlightColoursTheCurrentCell) {
    auto grid = gridOf({{"A", "B"}});
    grid->setRow(1);
    grid->setCol(1);
    SetGridHighlight(*grid, true);
    EXPECT_EQ(grid->cellBackColor(), colors::InfoBackground);
    EXPECT_EQ(grid->cellForeColor(), colors::WindowText);
    SetGridHighlight(*grid, false);
    EXPECT_EQ(grid->cellBackColor(), colors::WindowBackground);

    FlexGrid empty;
    empty.setRows(0);
    // A grid with no rows is left as it is, without failing.
    SetGridHighlight(empty, true);
    EXPECT_EQ(empty.rows(), 0);
}

// Only text in the stored date form shows as a date: anything near it stays as it is.
TEST(RecordsetGridTest, StoredDateTimesShowInTheGeneralForm) {
    const std::pair<QVariant, const char*> cases[] = {
        {QStringLiteral("2026-01-05 11:00:00"), "1/5/2026 11:00:00 AM"},
        {QStringLiteral("2026-01-05 23:04:05.250"), "1/5/2026 11:04:05 PM"},
        {QStringLiteral("2026-01-05 00:00:00"), "1/5/2026"},
        {QStringLiteral("2026-12-31"), "12/31/2026"},
        {QDateTime(QDate(2026, 1, 5), QTime(11, 0)), "1/5/2026 11:00:00 AM"},
        {QStringLiteral("2026-13-01"), "2026-13-01"},
        {QStringLiteral("2026-02-30 10:00:00"), "2026-02-30 10:00:00"},
        {QStringLiteral("-026-01-05"), "-026-01-05"},
        {QStringLiteral("2026-01-05T11:00:00"), "2026-01-05T11:00:00"},
        {QStringLiteral("RQ-01-0005"), "RQ-01-0005"},
        {QStringLiteral("2026-01-05 11:00"), "2026-01-05 11:00"},
        {QVariant(QMetaType::fromType<QString>()), ""},
    };
    QVector<QVariantList> rows;
    for (const auto& c : cases)
        rows << QVariantList{c.first};
    FlexGrid grid;
    // One column, "When", and one data row per case, so case i is read from row i + 1.
    BindRecordsetAsList(grid, Recordset(QStringList{QStringLiteral("When")}, rows));
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(grid.textMatrix(i + 1, 0), QString::fromUtf8(cases[i].second)) << i;
}

} // namespace
