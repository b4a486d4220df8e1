#include "charging/PendingGridMove.h"

#include "charging/ChargeGridConfig.h"
#include "platform/KeyCodes.h"

namespace qx {

bool PendingGridMove::take(Mark mark) {
    const bool wasSet = isSet(mark);
    marks_ &= ~static_cast<unsigned>(mark);
    return wasSet;
}

bool PendingGridMove::setForEditorKey(int keyCode) {
    switch (keyCode) {
    case keys::Home: set(MoveLeft); return true;
    case keys::End: set(MoveRight); return true;
    case keys::Up: set(RowUp); set(UpReposition); return true;
    case keys::Down: set(RowDown); set(DownReposition); return true;
    case keys::PageUp: set(PageUp); return true;
    case keys::PageDown: set(PageDown); return true;
    default: return false;
    }
}

PendingGridMove::Cell PendingGridMove::rightOf(Cell from, int lastRow, const ChargeGridConfig& config) {
    // Cells that take no typing at the end of a line (a computed amount) are not stops of the
    // keyboard's way along it: past the last typed cell the next line's first cell comes.
    int lastTyped = config.rightWrapColumn;
    while (lastTyped > from.col && (config.isExempt(lastTyped) || config.isLocked(lastTyped)))
        --lastTyped;
    if (from.col < lastTyped) {
        for (int c = from.col + 1; c <= lastTyped; ++c)
            if (!config.isExempt(c))
                return {from.row, c};
        return from;
    }
    // Never back to the same line's first cell, where a key typed next would go into its code.
    if (from.row >= lastRow)
        return from;
    return {from.row + 1, config.firstEditableColumn};
}

PendingGridMove::Cell PendingGridMove::leftOf(Cell from, const ChargeGridConfig& config) {
    if (from.col <= config.leftMinColumn)
        return from;
    for (int c = from.col - 1; c >= config.firstEditableColumn; --c)
        if (!config.isExempt(c))
            return {from.row, c};
    return from;
}

} // namespace qx
