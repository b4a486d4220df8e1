// frmCommEntry: the item profile of a line, the fixed-charge and antibiotic marks and the
// optional columns, as the request screens share them.
#include "requests/inpatient/frmCommEntry.h"

#include "charging/RequestScreenGrid.h"

namespace qx {

RequestScreenGrid frmCommEntry::requestGrid() {
    return screenGrid({.fixedCharge = kColFixedCharge, .lastMarked = kLastMarkedCol});
}

RequestLineActions frmCommEntry::lineActions() { return requestGrid().lineActions(); }

void frmCommEntry::LoadListProfile(const QString& admission, const QString& itemCode, int row) {
    requestGrid().loadListProfile(admission, itemCode, row);
}

void frmCommEntry::Mark_FixedPrice() { requestGrid().markFixedPrices(); }
void frmCommEntry::MarkAntiBiotic() { requestGrid().markAntibiotics(); }
void frmCommEntry::SetSupplierColWidth() { requestGrid().setSupplierColWidth(); }
void frmCommEntry::SetPNFColWidth() { requestGrid().setPNFColWidth(); }
void frmCommEntry::SetGenericNameColWidth() { requestGrid().setGenericNameColWidth(); }

} // namespace qx
