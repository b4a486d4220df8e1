/*
 * Builds the save checks the request screens share. Each check is a closure that the save runs
 * later: it returns nothing to let the save go on, or a SaveRefusal carrying text, message style,
 * title and the widget to focus. Grid checks hold a copy of RequestCheckGrid, so they keep only a
 * pointer to the grid, and the grid must outlive them. The stock check also holds the Connection
 * by reference. FirstInactiveDrugRow finds the row that InactiveDrugCheck is given through its
 * `firstInactive` callback.
 */
#include "charging/RequestSaveChecks.h"

#include "charging/LineLocation.h"

#include "charging/RequestLineStates.h"
#include "components/Connection.h"
#include "components/DrugCatalog.h"
#include "components/PlatformServices.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "shell/HospitalSettings.h"
#include "shell/Switches.h"

#include <QLineEdit>

namespace qx {

namespace {

const QString kMarkedCell = QStringLiteral("XXX");

// The cell is trimmed first, so " XXX " also counts as marked.
bool isMarked(const QString& text) { return Trim(text) == kMarkedCell; }

// Wraps a refusal in an optional so a check can return it directly.
std::optional<SaveRefusal> refuse(const QString& text, int style, const QString& title = QString(),
                                  QWidget* focus = nullptr) {
    return SaveRefusal{text, style, title, focus};
}

} // namespace

SaveCheck RequestingDoctorCheck(QLineEdit* doctorCode) {
    // The box's text is read when the save runs, not when the check is built.
    return [doctorCode]() -> std::optional<SaveRefusal> {
        if (!Trim(doctorCode->text()).isEmpty())
            return std::nullopt;
        return refuse(QStringLiteral("pls add requesting doctor.."), vbInformation, QStringLiteral("Message"),
                      doctorCode);
    };
}

SaveCheck WholeListStockCheck(Connection& con, const RequestCheckGrid& s) {
    return [&con, s]() -> std::optional<SaveRefusal> {
        // The switch is read on every run, so changing it takes effect without rebuilding the
        // check.
        if (!GetPharmaSwitch(con, QStringLiteral("9")))
            return std::nullopt;
        // Row 0 is the header, so the lines start at row 1.
        for (int row = 1; row < s.grid->rows(); ++row) {
            const QString stock = Trim(s.grid->textMatrix(row, s.stock));
            // A line whose stock is not numeric is skipped. For example, a stock of "5" with an
            // issued quantity of "8" refuses the save, and so does the first such line found.
            if (IsNumeric(stock) && Val(stock) < Val(Trim(s.grid->textMatrix(row, s.rowColumns.issued))))
                return refuse(QStringLiteral("Item(s) in the list has insufficient stocks. Unable to process request."),
                              vbInformation);
        }
        return std::nullopt;
    };
}

SaveCheck LargeAmountCheck(const RequestCheckGrid& s, double limit, const QString& title) {
    return [s, limit, title]() -> std::optional<SaveRefusal> {
        for (int row = 1; row < s.grid->rows(); ++row) {
            const QString amount = s.grid->textMatrix(row, s.rowColumns.amount);
            // A cancelled or delayed line ("XXX") is skipped. An amount equal to the limit passes,
            // because only an amount strictly above it asks.
            if (isMarked(amount) || !(Val(amount) > limit))
                continue;
            // Only the first line above the limit asks. For example, a limit of 5000 is shown as
            // "5000.00", and Yes lets the whole list through.
            if (MsgBox(QStringLiteral("Please verify entered Medicines. Some entries exceeded (P)") +
                           QString::number(limit, 'f', 2) + QStringLiteral(". Proceed with transaction?"),
                       vbYesNo, title) == vbYes)
                return std::nullopt;
            // No stops the save with an empty refusal: no text, no style and no focus.
            return SaveRefusal{};
        }
        return std::nullopt;
    };
}

SaveCheck StockOnHandRefusalCheck(const RequestCheckGrid& s) {
    return [s]() -> std::optional<SaveRefusal> {
        // With AllowZeroOnHand off, this check passes every list.
        if (!gAllowZeroOnHand)
            return std::nullopt;
        const auto cell = [&s](int row, int col) { return s.grid->textMatrix(row, col); };
        for (int row = 1; row < s.grid->rows(); ++row) {
            // Lines marked "XXX" and lines without a code are not checked.
            if (isMarked(cell(row, s.rowColumns.amount)) || Trim(cell(row, s.rowColumns.code)).isEmpty())
                continue;
            const double stock = Val(cell(row, s.stock));
            const QString description = cell(row, s.description);
            // The zero-stock test comes first. A stock of 0 gets this message even when the issued
            // quantity is also 0, while a stock of 3 against 5 issued gets the next message.
            if (stock <= 0)
                return refuse(description + QStringLiteral(" has no stocks left. The system can't process the specified "
                                                           "item. Please Cancel / Delay Item."),
                              vbInformation);
            if (stock < Val(cell(row, s.rowColumns.issued)))
                return refuse(description + QStringLiteral(" ==> Stock is not available to fill Prescription. Please "
                                                           "enter quantity not greater than the stock onhand."),
                              vbInformation);
        }
        return std::nullopt;
    };
}

SaveCheck RequestZeroEntriesCheck(const RequestCheckGrid& s) {
    // Maps the request columns onto the manual-posting grid's shape so that the shared
    // zero-entries check can be reused, with "XXX" as the marker of skipped lines.
    ManualPostingGrid zero;
    zero.grid = s.grid;
    zero.codeCol = s.rowColumns.code;
    zero.quantityCol = s.rowColumns.issued;
    zero.amountCol = s.rowColumns.amount;
    zero.dosageCol = s.rowColumns.dosage;
    return ZeroEntriesCheck(zero, kMarkedCell);
}

// `drug.Status()` is read right after a successful `search`, so `search` must leave the found drug
// in `drug`.
int FirstInactiveDrugRow(const FlexGrid& grid, const RequestRowColumns& columns, bool checkBarcode,
                         DrugCatalog::Drug& drug,
                         const std::function<bool(const QString& code, const QString& location)>& search) {
    for (int row = 1; row < grid.rows(); ++row) {
        // Lines that would not save, and lines whose dosage cell holds the cancelled state, cannot
        // post, so they are not searched.
        if (!CanSaveRequestRow(grid, row, columns, checkBarcode) ||
            Trim(grid.textMatrix(row, columns.dosage)) == kCancelledLineState)
            continue;
        if (search(Trim(grid.textMatrix(row, columns.code)), LineLocation(grid, row, columns.code)) &&
            drug.Status() == 1)
            return row;
    }
    // Lines start at row 1, so 0 means that no line was found.
    return 0;
}

SaveCheck InactiveDrugCheck(const std::function<int()>& firstInactive, bool leadingBlank, QWidget* focus,
                            const std::function<void()>& refused) {
    // Captures copies of the callbacks and the focus widget, so the check does not depend on the
    // caller's arguments staying alive.
    return [=]() -> std::optional<SaveRefusal> {
        const int row = firstInactive();
        if (row < 1)
            return std::nullopt;
        // The optional callback runs before the refusal is returned, and so before the caller can
        // show the message.
        if (refused)
            refused();
        return refuse(QStringLiteral("Drug in line ") + (leadingBlank ? Str(row) : QString::number(row)) + QStringLiteral(" was set to inactive.") +
                          QStringLiteral("\r\n") +
                          QStringLiteral("Please refer to pharmacy warehouse staff or choose another drug."),
                      vbExclamation, QString(), focus);
    };
}

} // namespace qx
