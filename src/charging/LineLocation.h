#pragma once
#include <QString>

namespace qx {

class FlexGrid;

// Where each charge line's item was taken from. A line takes its location with its item (the
// dispensing location its search ran at, the one the location chooser gave for it) and keeps it
// whatever is chosen for later lines; the save posts the line there and checks its item there.

// Records that the row's item `itemCode` was taken at `location`.
void SetLineLocation(FlexGrid& grid, int row, const QString& itemCode, const QString& location);
// The location the row's item was taken at: empty when the item the row shows now (its code
// column) is not the one a location was recorded for, so that a line never inherits another
// item's place.
QString LineLocation(const FlexGrid& grid, int row, int codeCol);

// The quantity a dosage's frequency wrote on the row (empty once the quantity was typed), so that
// a later dosage replaces only a quantity nobody typed. Kept with the line's location.
void SetDosageFilledQuantity(FlexGrid& grid, int row, const QString& quantity);
QString DosageFilledQuantity(const FlexGrid& grid, int row);

} // namespace qx
