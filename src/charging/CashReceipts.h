#pragma once
#include "charging/Numbering.h"

#include "components/Recordset.h"

#include <QMap>
#include <QString>
#include <QVector>

#include <memory>
#include <utility>

namespace qx {

class Connection;
namespace report {
class Report;
}
namespace TillNumbers {
class CashNumbers;
}

// Number preceded by as many "0" as make it `width` characters; itself when it is that long already.
QString PadNumber(const QString& number, int width);
// The cash-sale receipt number of a cash number: "PH" and at least eight digits (123 gives PH00000123).
QString CashReceiptNumber(double cashNumber);

// What is left to credit of the pharmacy item paid under the receipt: the paid quantity less
// every credit advise made against it and what a replacement of the receipt took back. The one
// rule of every take-back of a receipt. On PostgreSQL inside a transaction the receipt's paid
// lines of the item stay locked until it ends, so that two advises cannot both take the same
// remainder.
double ReceiptQuantityLeftToCredit(Connection& con, const QString& receiptNumber, const QString& itemId);
// What every take-back of the item paid under the receipt took (its credit advises and a
// replacement), by the same rule.
double ReceiptQuantityTakenBack(Connection& con, const QString& receiptNumber, const QString& itemId);
// A pharmacy item paid under a receipt, both as stored (trimmed).
using ReceiptItem = std::pair<QString, QString>;
// What is left to credit of each item, as ReceiptQuantityLeftToCredit gives it, in a few statements
// whatever their number; the paid lines stay locked the same way.
QMap<ReceiptItem, double> ReceiptQuantitiesLeftToCredit(Connection& con, const QVector<ReceiptItem>& items);

// The receipt numbers of the cash-numbers component as a save claims them. A number is used when
// a cash-sale line carries it or a save recorded it as its claim (kind "OR"); a claim skips used
// numbers by moving the component on with the advance kind (1 drug group, 2 non-drug group).
class CashReceiptSeries : public NumberSeries {
public:
    CashReceiptSeries(Connection& con, TillNumbers::CashNumbers& numbers);
    void setAdvanceKind(int kind) { advanceKind_ = kind; }
    // The receipt number the component holds now (the screen's label).
    QString current() override;
    // The first free receipt number from the component's current one, recorded as this save's.
    // Inside the save's transaction the component's row stays locked until the save ends.
    QString claim(const QString& idNum, const QString& claimedBy) override;

private:
    Connection& con_;
    TillNumbers::CashNumbers& numbers_;
    int advanceKind_ = 1;
};

// One grid line of a cash sale as the save posts it.
struct CashSaleLine {
    QString itemId;
    QString description;
    double quantity = 0;
    double amount = 0;          // after the discounts
    bool marked = false;        // carries a line discount mark
    QString classLetter;        // "A", "B", "C" drug; anything else (empty too) a non-drug line
    QString remarks;            // the prescription line's remarks
    QString requestNumber;      // the transcription request served
    QString typeDiscount;       // the type A or B discount as the grid shows it
    double discount = 0;        // taken off the line's amount by all its discounts
    int row = 0;                // on the screen, to name the line
};

// What the save knows of the sale beyond its lines.
struct CashSale {
    QString patientName;   // as the banner shows it
    QString customerId;    // the patient's id when the customer is one
    QString doctor;
    bool senior = false;   // Senior Citizen ticked
    double discountRate = 0;  // the senior rate, the typed other rate or 0
    QString employeeCode;
    QString hostId;        // key of the workstation's receipt print rows
    QString reportDate;    // the cashier's report date, "mm/dd/yyyy"
    qint16 shift = 0;
    QVector<CashSaleLine> lines;
};

// One receipt of a saved sale.
struct CashSaleReceipt {
    QString number;     // "PH" + eight digits
    QString sequence;   // "PH" + drug number or "SC" + non-drug number
    int lines = 0;
};

// At most this many lines go under one receipt number.
constexpr int kLinesPerReceipt = 7;

bool IsDrugClass(const QString& classLetter);

// Posts the sale in one transaction: the drug lines first, seven to a receipt, then the other lines
// under receipts of their own; each line's stock-card entry, its receipt record and its print row
// (the workstation's earlier print rows cleared first). A failure posts nothing and leaves the
// numbers as they were. Gives the receipts in order.
QVector<CashSaleReceipt> PostCashSale(Connection& con, TillNumbers::CashNumbers& numbers, const CashSale& sale);

// Opens "ORPrint.rpt" into the shared report on the workstation's receipt rows, with the senior
// remark ("Senior Citizen Discount ( 20%)") and the employee's position; `copy` marks a reprint
// (the report's subtitle).
void OpenCashReceipts(const QString& hostId, double seniorRate, const QString& position,
                      const QString& copy = QString());
// Opens the receipts and prints them to the default printer, no dialog; a print that cannot be
// made is raised.
void PrintCashReceipts(const QString& hostId, double seniorRate, const QString& position,
                       const QString& copy = QString());
// Opens "ReplacementOR.rpt" on the lines posted under a replaced receipt; `copy` marks a reprint.
std::shared_ptr<report::Report> OpenReplacementReceipt(const QString& receiptNumber, const QString& copy = QString());

// What the mark of a receipt printed again says.
inline const QString kReceiptCopyMark = QStringLiteral("COPY");
// Where a posted receipt is printed again (the words of the message of a receipt not printed).
inline const QString kPostedReceipts =
    QStringLiteral("\"List of Medicines Posted\" \u2192 \"Cash\", by its receipt number");
// The lines posted under a receipt number (a cash sale's, a replacement's), oldest first, in the
// columns of the posted cash list.
Recordset PostedReceiptLines(Connection& con, const QString& receiptNumber);
// Prints a posted receipt again, marked as a copy, and logs it: a replaced receipt as its
// replacement, else the cash sale's receipt, its lines staged again under `hostId`. A print that
// cannot be made is raised; nothing is logged then. The copy's senior rate is the receipt's own
// (ReceiptSeniorRate), never the session's.
void ReprintPostedReceipt(Connection& con, const QString& receiptNumber, const QString& hostId,
                          const QString& position);
// The senior-citizen rate a posted receipt printed: the rate its senior lines were posted with;
// without any, the hospital's senior rate, which the sale's receipt shows whether or not it gave one.
double ReceiptSeniorRate(Connection& con, const QString& receiptNumber);

} // namespace qx
