/*
 * Applies grid steps shared by the request screens to one screen's ChargeGrid, configured by that
 * screen's column map and controls. The struct holds plain pointers into the window and owns none
 * of them, so it is valid only until the window unloads its controls. Most steps run inside
 * generalProcedure under the screen's module name, so a failure is reported against that screen. A
 * screen calls start and then openEditorForScan when it loads, and the other steps react to loads
 * and clicks.
 */
#include "charging/RequestScreenGrid.h"

#include "charging/ChargeGrid.h"
#include "charging/ChargeGridConfig.h"
#include "charging/ItemProfile.h"
#include "charging/RequestLineEntry.h"
#include "charging/RequestLineMarks.h"
#include "platform/CellEditor.h"
#include "charging/RequestRowTests.h"
#include "charging/SeniorDiscountToggle.h"
#include "components/DrugCatalog.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "shell/GridHelpers.h"
#include "shell/HospitalSettings.h"
#include "shell/Session.h"
#include "shell/Switches.h"

#include <QLineEdit>
#include <QLabel>

namespace qx {

namespace {
constexpr int kSupplierWidth = 2400, kPNFWidth = 1000, kGenericNameWidth = 2400;
} // namespace

// Two rows: the header and one empty line, which loading replaces with the requests.
ChargeGridConfig requestGridConfig(int cols) {
    ChargeGridConfig c;
    c.cols = cols;
    c.rows = 2;
    return c;
}

void RequestScreenGrid::start() const {
    // Layout runs before the current cell is set, so row 1 and the code column land on the
    // laid-out grid.
    FlexGrid& grid = *chargeGrid->grid();
    chargeGrid->layout();
    grid.setEnabled(true);
    grid.setRow(1);
    grid.setCol(columns.code);
    // Pending moves queued by an earlier showing are dropped, so only the first-focus move runs
    // next.
    chargeGrid->pending().clearAll();
    chargeGrid->pending().set(PendingGridMove::FirstFocus);
}

void RequestScreenGrid::openEditorForScan() const {
    // With the barcode check off, the first code cell is not opened for editing.
    if (!gCheckBarCode)
        return;
    FlexGrid& grid = *chargeGrid->grid();
    grid.setRow(1);
    grid.setCol(columns.code);
    const ChargeGridConfig& config = chargeGrid->config();
    // The editor kind and maximum length come from the code column's own configuration, so a scan
    // is held to the same limits as typed input.
    chargeGrid->putTextBox(1, columns.code, config.editorKind(columns.code), config.maxLength(columns.code));
    // A scanned code takes the place of what the cell held.
    chargeGrid->editor()->textBox()->selectAll();
}

RequestLineActions RequestScreenGrid::lineActions() const {
    RequestLineActions actions;
    actions.chargeGrid = chargeGrid;
    actions.greyedBox = greyedBox;
    // The struct is often a temporary. The lambdas therefore capture the label pointers, not
    // `this`, and stay valid after it is gone.
    QLabel* id = patientId;
    QLabel* name = patientName;
    // The patient id and name are read and trimmed on each call, so a reload of the header is
    // picked up.
    actions.patientId = [id] { return Trim(id->text()); };
    actions.patientName = [name] { return Trim(name->text()); };
    return actions;
}

void RequestScreenGrid::loadListProfile(const QString& patientKey, const QString& itemCode, int row) const {
    generalProcedure(module, QStringLiteral("LoadListProfile"), [&] {
        const FlexGrid& grid = *chargeGrid->grid();
        // A "*" in the generic-mark column tells the profile that the line was requested as a
        // generic.
        const ItemProfile::RequestLine line{
            .genericRequest = grid.textMatrix(row, columns.genericMark) == QLatin1String("*"),
            .remarks = grid.textMatrix(row, columns.remarks),
            .dosage = grid.textMatrix(row, columns.dosage)};
        profile->load(gComponents.gDrug->Drug(), patientKey, itemCode, line);
    });
}

void RequestScreenGrid::doubleClick(QWidget* parent, int mouseCol, double discountPercent, int pictureCol,
                                    const QPixmap& tickedBox, const QPixmap& emptyBox) const {
    FlexGrid& grid = *chargeGrid->grid();
    const int row = grid.row();
    // The discount line reads its state from the dosage column and draws its box on the same row.
    const SeniorDiscountLine line{.row = row, .amountCol = columns.amount, .markCol = columns.seniorMark,
                                  .oldAmountCol = columns.oldAmount, .stateCol = columns.dosage,
                                  .pictureRow = row, .pictureCol = pictureCol};
    // The two tests are independent: the toggle follows the pointer's column, the price change
    // follows the grid's current column. Totals are redrawn only when the toggle reports a change.
    if (mouseCol == columns.seniorCheck && ToggleSeniorDiscount(grid, line, discountPercent, tickedBox, emptyBox))
        chargeGrid->showTotals();
    // The dialog opens only when the amount column is current, the line is not blank and price
    // changes are allowed. Totals are redrawn only when the dialog reports a change.
    if (grid.col() == columns.amount && !IsBlankRequestRow(grid, row) && gAllowPriceChange &&
        ChangeLinePrice(parent, grid, row,
                        {.description = columns.description, .issued = columns.issued, .unitPrice = columns.unitPrice,
                         .priceTaken = columns.proposedPrice, .amount = columns.amount,
                         .fixedCharge = columns.fixedCharge})) {
        // The new price's amount is undiscounted: switching the discount off must not bring back
        // the amount of the old price.
        ClearSeniorDiscountMark(grid, line, tickedBox, emptyBox);
        chargeGrid->showTotals();
    }
}

void RequestScreenGrid::markFixedPrices() const {
    generalProcedure(module, QStringLiteral("Mark_FixedPrice"), [&] {
        // Runs over the whole grid; markFixedPriceLine below does the same for one row, without
        // the error-log wrapper.
        MarkFixedPrice(*chargeGrid->grid(), columns.fixedCharge, columns.code, columns.lastMarked);
    });
}

void RequestScreenGrid::markFixedPriceLine(int row) const {
    MarkFixedPriceLine(*chargeGrid->grid(), row, columns.fixedCharge, columns.code, columns.lastMarked);
}

void RequestScreenGrid::markAntibiotics() const {
    generalProcedure(module, QStringLiteral("MarkAntiBiotic"), [&] {
        MarkAntiBiotic(SQLConnection(), *chargeGrid->grid(), columns.code, columns.code, columns.description);
    });
}

void RequestScreenGrid::setSupplierColWidth() const {
    generalProcedure(module, QStringLiteral("SetSupplierColWidth"), [&] {
        // When the site's switch is off, the supplier column keeps its width.
        if (gPharmaSwitches.DisplaySupplierInCommunicationEntry(gSiteCode))
            OpenOptionalColumn(*chargeGrid->grid(), columns.supplier, kSupplierWidth, *window, *gridFrame);
    });
}

void RequestScreenGrid::setPNFColWidth() const {
    generalProcedure(module, QStringLiteral("SetPNFColWidth"), [&] {
        if (gPharmaSwitches.DisplayPNFInCommunicationEntry(gSiteCode))
            OpenOptionalColumn(*chargeGrid->grid(), columns.pnf, kPNFWidth, *window, *gridFrame);
    });
}

void RequestScreenGrid::setGenericNameColWidth() const {
    generalProcedure(module, QStringLiteral("SetGenericNameColWidth"), [&] {
        // Unlike supplier and PNF, the generic-name column opens on every site.
        OpenOptionalColumn(*chargeGrid->grid(), columns.genericName, kGenericNameWidth, *window, *gridFrame);
    });
}

} // namespace qx
