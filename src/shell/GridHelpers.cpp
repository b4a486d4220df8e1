/*
 * Scans a FlexGrid's cells to find duplicate keys, find a value, or total a column, and sets the
 * grid's cell colors. Row 0 is the header, so scans start at row 1 or at the row the caller gives.
 */
#include "shell/GridHelpers.h"

#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"

namespace qx {

bool GridHasDuplicateRows(const FlexGrid& grid, int keyCol, int flagCol) {
    try {
        const int rows = grid.rows();
        // Two rows are the header and a single line, which cannot duplicate anything.
        if (rows == 2)
            return false;
        for (int i = 1; i < rows; ++i) {
            const QString key = grid.textMatrix(i, keyCol);
            // A row with an empty key or marked not served is skipped on either side of a pair:
            // keys A, A (not served), A still give true, through rows 1 and 3.
            if (key.isEmpty() || grid.textMatrix(i, flagCol) == kNotServedMarker)
                continue;
            for (int j = i + 1; j < rows; ++j)
                if (grid.textMatrix(j, keyCol) == key && grid.textMatrix(j, flagCol) != kNotServedMarker)
                    return true;
        }
    } catch (...) {
        // Any exception goes to passOnUnreachableDatabase; if that returns, the answer is false.
        passOnUnreachableDatabase();
    }
    return false;
}

bool GridHasValue(const FlexGrid& grid, int col, const QString& value, int firstRow) {
    const QString wanted = Trim(value);
    for (int r = firstRow; r < grid.rows(); ++r)
        if (r != grid.row() && Trim(grid.textMatrix(r, col)) == wanted)
            return true;
    return false;
}

double SumGridColumn(const FlexGrid& grid, int col, int firstRow) {
    double total = 0;
    for (int r = firstRow; r < grid.rows(); ++r) {
        const QString cell = grid.textMatrix(r, col);
        // Cells that are not numeric, such as blanks, add nothing to the total.
        if (IsNumeric(cell))
            total += Val(cell);
    }
    return total;
}

void SetGridHighlight(FlexGrid& grid, bool highlight) {
    if (grid.rows() <= 0)
        return;
    grid.setCellBackColor(highlight ? colors::InfoBackground : colors::WindowBackground);
    grid.setCellForeColor(colors::WindowText);
}

} // namespace qx
