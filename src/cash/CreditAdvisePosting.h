#pragma once
#include "components/DrugCatalog.h"

#include <QString>
#include <vector>

namespace qx {

class Connection;

// One receipt line taken back by a credit advise, as the screen's grid holds it.
struct CreditAdviseLine {
    int row = 0;         // the screen's row; the refusal names it
    QString receipt;     // the official receipt the line was paid under
    QString itemId;
    double unitPrice = 0;
    double quantity = 0;
    double amount = 0;
    QString discountType;
    double discountAmount = 0;
    double vatAmount = 0;
    bool vatExempt = false;
    double discountRate = 0;
    QString location;    // where the receipt line's stock was taken from: it goes back there
};

struct CreditAdvise {
    QString payee;
    QString user;        // who saves it, or the supervisor who approved it
    bool userApproved = false;  // the user is the supervisor whose approval the server checks
    qint16 shift = 0;
    std::vector<CreditAdviseLine> lines;
};

// Saves the advise in one transaction: re-reads what each receipt line has left after earlier
// advises (lines of one receipt item count together), hands an approving supervisor's approval to
// the server (which refuses one it did not check), claims the advise number, and under
// pharmacy switch 23 a credit memo and a stock-card credit per line at the line's own location,
// then the advise rows. A line above what is left, or without a location, raises SaveRefused
// naming it, after everything is rolled back. Gives the advise number.
QString PostCreditAdvise(Connection& con, DrugCatalog::Drug& drug, const CreditAdvise& advise);

} // namespace qx
