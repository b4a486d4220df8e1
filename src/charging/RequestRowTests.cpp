/*
 * Tests whether request-grid rows are empty and whether they are complete enough to save. Rows are
 * read from row 1 on, and column 0 is ignored because it holds only the line number or state
 * picture.
 */
#include "charging/RequestRowTests.h"

#include "platform/FlexGrid.h"
#include "platform/Values.h"

namespace qx {

bool IsBlankRequestRow(const FlexGrid& grid, int row) {
    // Column 0 is skipped, so a row that holds only a number or a picture still counts as blank.
    for (int col = 1; col < grid.cols(); ++col)
        if (!Trim(grid.textMatrix(row, col)).isEmpty())
            return false;
    return true;
}

bool HasRequestLines(const FlexGrid& grid) {
    for (int row = 1; row < grid.rows(); ++row)
        if (!IsBlankRequestRow(grid, row))
            return true;
    return false;
}

bool CanSaveRequestRow(const FlexGrid& grid, int row, const RequestRowColumns& c, bool checkBarcode) {
    if (IsBlankRequestRow(grid, row))
        return false;
    const auto cell = [&](int col) { return grid.textMatrix(row, col); };
    // A line marked "XXX" as cancelled or delayed is saveable whatever its other columns hold.
    if (Trim(cell(c.issued)) == QLatin1String("XXX"))
        return true;
    // A generic request still marked "*" has no product yet and cannot be saved.
    if (Trim(cell(c.dosage)).isEmpty() || Trim(cell(c.code)).isEmpty() || cell(c.genericMark) == QLatin1String("*"))
        return false;
    if (Val(cell(c.issued)) <= 0 || Val(cell(c.amount)) <= 0)
        return false;
    if (!checkBarcode)
        return true;
    // In the numeric form "1.0" also passes; in the text form only exactly "1" does.
    return c.scanFlagNumeric ? Val(cell(c.scanFlag)) == 1 : cell(c.scanFlag) == QLatin1String("1");
}

bool CanSaveRequestGrid(const FlexGrid& grid, const RequestRowColumns& columns, bool checkBarcode) {
    // A grid with no lines at all passes. Otherwise every row from 1 must pass, and a blank row
    // among lines fails the whole grid.
    if (!HasRequestLines(grid))
        return true;
    for (int row = 1; row < grid.rows(); ++row)
        if (!CanSaveRequestRow(grid, row, columns, checkBarcode))
            return false;
    return true;
}

} // namespace qx
