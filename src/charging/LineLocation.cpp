/*
 * Keeps per-row facts of a charge grid in the row's data as a QVariantMap: the item code and its
 * location, which are always written together, and the dosage-filled quantity. Every setter merges
 * into the map already there, so setting a location keeps the dosage fact and the other way round.
 */
#include "charging/LineLocation.h"

#include "platform/FlexGrid.h"
#include "platform/Values.h"

#include <QVariantMap>

namespace qx {

namespace {
const QString kItem = QStringLiteral("item");
const QString kLocation = QStringLiteral("location");
const QString kDosageQuantity = QStringLiteral("dosageQuantity");

// Other keys in the row's map are kept.
void setLineFact(FlexGrid& grid, int row, const QString& key, const QString& value) {
    QVariantMap facts = grid.rowData(row).toMap();
    facts.insert(key, value);
    grid.setRowData(row, facts);
}
} // namespace

void SetLineLocation(FlexGrid& grid, int row, const QString& itemCode, const QString& location) {
    QVariantMap facts = grid.rowData(row).toMap();
    // Both values are stored trimmed; LineLocation compares the code column trimmed and
    // case-insensitively, so a recorded "abc" matches a cell showing "ABC ".
    facts.insert(kItem, Trim(itemCode));
    facts.insert(kLocation, Trim(location));
    grid.setRowData(row, facts);
}

QString LineLocation(const FlexGrid& grid, int row, int codeCol) {
    if (row < 0 || row >= grid.rows())
        return QString();
    const QVariantMap facts = grid.rowData(row).toMap();
    const QString item = facts.value(kItem).toString();
    // If "A100" was recorded and the row now shows "B200", the answer is empty.
    if (item.isEmpty() || item.compare(Trim(grid.textMatrix(row, codeCol)), Qt::CaseInsensitive) != 0)
        return QString();
    return facts.value(kLocation).toString();
}

void SetDosageFilledQuantity(FlexGrid& grid, int row, const QString& quantity) {
    // Rows outside the grid are ignored.
    if (row >= 0 && row < grid.rows())
        setLineFact(grid, row, kDosageQuantity, quantity);
}

QString DosageFilledQuantity(const FlexGrid& grid, int row) {
    if (row < 0 || row >= grid.rows())
        return QString();
    // Empty when the row is out of range or no quantity was recorded.
    return grid.rowData(row).toMap().value(kDosageQuantity).toString();
}

} // namespace qx
