/*
 * Lays out and fills a screen's "Previous Orders" grid. load sets the item or generic column set,
 * asks the drug component for the patient's transactions, binds them, and lets the screen append
 * rows; close drops the recordset and resets the grid. The variant given at construction picks a
 * row of kVariantRules that decides the column widths and whether the grid's enabled state follows
 * the row count.
 */
#include "charging/ItemProfile.h"

#include "components/DrugCatalog.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/Values.h"
#include "shell/GridHelpers.h"
#include "shell/RecordsetGrid.h"

#include <cmath>

namespace qx {

const QString ItemProfile::kItemLayout = QStringLiteral("<Trans. Date |<Frequency |<Quantity |<Dosage |<Remark");
const QString ItemProfile::kGenericLayout =
    QStringLiteral("<Trans. Date |<Product Name |<Frequency |<Quantity |<Dosage |<Remark");
const QString ItemProfile::kDiscontinued = QStringLiteral("Discontinued");

namespace {

// What each screen sets up in its profile: the widths of the item layout's columns in sixths of
// the grid (0 leaves a column as the grid lays it out) and whether the grid is enabled only when
// there are rows to show.
struct VariantRules {
    ItemProfile::Variant variant;
    int sixths[5];
    bool enabledByRows;
};

// ManualPosting leaves the dosage and remark columns to the grid, and Request leaves quantity and
// remark.
constexpr VariantRules kVariantRules[] = {
    {ItemProfile::Variant::ManualPosting, {1, 1, 1, 0, 0}, true},
    {ItemProfile::Variant::Request, {1, 1, 0, 1, 0}, false},
    {ItemProfile::Variant::UnitDose, {1, 1, 1, 1, 2}, false},
    {ItemProfile::Variant::CompanyMedicines, {1, 1, 1, 1, 2}, true},
};

const VariantRules& rulesOf(ItemProfile::Variant variant) {
    for (const VariantRules& rules : kVariantRules)
        if (rules.variant == variant)
            return rules;
    // A variant missing from the table gets the first row's rules.
    return kVariantRules[0];
}

} // namespace

void ItemProfile::layOut(bool generic) {
    grid_->clear();
    grid_->setFixedRows(1);
    grid_->setRows(2);
    grid_->setCols(generic ? 6 : 5);
    grid_->setFormatString(generic ? kGenericLayout : kItemLayout);
    // w is a sixth of the grid's width in twips, rounded; a 9000-twip grid gives w = 1500, so a
    // UnitDose remark column gets 3000.
    const int w = static_cast<int>(std::lround(pixelsToTwips(grid_->width()) / 6.0));
    // The generic layout's widths do not depend on the variant; columns 2 and 4 are left to the
    // grid.
    if (generic) {
        grid_->setColWidth(0, w);
        grid_->setColWidth(1, 2 * w);
        grid_->setColWidth(3, w);
        grid_->setColWidth(5, 2 * w);
        return;
    }
    const VariantRules& rules = rulesOf(variant_);
    for (int col = 0; col < 5; ++col)
        if (rules.sixths[col] > 0)
            grid_->setColWidth(col, rules.sixths[col] * w);
}

void ItemProfile::load(DrugCatalog::Drug& drug, const QString& patientKey, const QString& itemCode) {
    load(drug, patientKey, itemCode, RequestLine{});
}

void ItemProfile::load(DrugCatalog::Drug& drug, const QString& patientKey, const QString& itemCode,
                       const RequestLine& line) {
    // Only the Request variant honours a generic line; other variants ignore the line entirely.
    const bool generic = variant_ == Variant::Request && line.genericRequest;
    grid_->setRedraw(false);
    layOut(generic);
    // The generic listing takes the numeric value of the code, the generic's id.
    rs_ = generic ? drug.ListProfileGeneric(patientKey, Val(itemCode)) : drug.ListProfile(patientKey, itemCode);
    // With no records nothing is bound, so the two rows layOut set show the header and one empty
    // row.
    if (rs_.recordCount() > 0) {
        BindRecordset(*grid_, rs_);
        // Remarks are trimmed but the dosage must be exactly "XXX"; the Discontinued row goes
        // after the bound rows and before any rows the screen appends.
        if (variant_ == Variant::Request && Trim(line.remarks) == QLatin1String("--Issued---") &&
            line.dosage == QLatin1String("XXX")) {
            grid_->setRows(grid_->rows() + 1);
            grid_->setTextMatrix(grid_->rows() - 1, 0, kDiscontinued);
        }
        if (addTrailingRows)
            addTrailingRows(*grid_);
    }
    // The Request and UnitDose variants leave the enabled state as it was.
    if (rulesOf(variant_).enabledByRows)
        grid_->setEnabled(rs_.recordCount() > 0);
    grid_->update();
    SetGridHighlight(*grid_, true);
    grid_->setRedraw(true);
}

void ItemProfile::close() {
    rs_ = Recordset();
    // The recordset is dropped even when there is no grid to reset.
    if (grid_)
        grid_->resetToNew();
}

} // namespace qx
