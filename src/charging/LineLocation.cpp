#include "charging/LineLocation.h"

#include "platform/FlexGrid.h"
#include "platform/Values.h"

#include <QStringList>

namespace qx {

void SetLineLocation(FlexGrid& grid, int row, const QString& itemCode, const QString& location) {
    grid.setRowData(row, QStringList{Trim(itemCode), Trim(location)});
}

QString LineLocation(const FlexGrid& grid, int row, int codeCol) {
    if (row < 0 || row >= grid.rows())
        return QString();
    const QStringList taken = grid.rowData(row).toStringList();
    if (taken.size() != 2 || taken.front().isEmpty() ||
        taken.front().compare(Trim(grid.textMatrix(row, codeCol)), Qt::CaseInsensitive) != 0)
        return QString();
    return taken.back();
}

} // namespace qx
