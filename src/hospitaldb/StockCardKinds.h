#pragma once
#include "components/Connection.h"

#include <QString>

// The kinds of stock-card line the saves write, and how every reader tells them apart.
//
//   SummaryCode  PostOrReturn  written by                                       readers count it as
//   'PH'         1             charge slips of in-patients (InOut 'I') and      an issue
//                              out-patients ('O'); direct cash sales ('O',
//                              receipt recorded in tbPharmaCashStockCard);
//                              stand-alone sales invoices ('O', invoice in
//                              tbInvSalesInvoice); an invoice's cancellation
//                              (the same lines with minus quantity and amount)
//   'PC'         2             returns (credit memos); credit advises of cash   a credit: subtracts
//                              receipts (IdNum 'CASH', under the receipt)
//   'PA'         3             corrections of posted lines                      a credit: subtracts
//
// A cash line keeps InOut 'O': it is told by its document (a receipt or invoice of the cash tables)
// or by the cash customer's id 'CASH' (cashDocumentSql; EcartIncomeReport's query of its own spells
// the same condition; the other readers take the kind the line keeps, PatientKind). A cash save also writes the customer's id (CashIDnum: the
// patient's id when the customer is one) and name (CashName).
//
// Amount is what the line charges, after any discount; Discount is the discount taken off it,
// kept beside it: gross = Amount + Discount, net = Amount. Saves that take no discount leave it 0.
namespace qx::hospitaldb {

inline const QString kIssueCode = QStringLiteral("PH");
inline const QString kCreditCode = QStringLiteral("PC");
inline const QString kCorrectionCode = QStringLiteral("PA");
inline const QString kCashCustomerId = QStringLiteral("CASH");
inline const QString kInPatientKind = QStringLiteral("I");
inline const QString kCashKind = QStringLiteral("C");

// SQL: the codes a net-issue reader sums, issues positive and both credits negative.
inline QString netIssueCodesSql() { return QStringLiteral("('PH', 'PC', 'PA')"); }

// SQL condition true for a line of a stand-alone sales invoice of the stock card aliased `s`.
inline QString salesInvoiceLineSql(const QString& s) {
    return QStringLiteral("EXISTS (SELECT 1 FROM tbInvSalesInvoice v WHERE v.SINumber = %1.RefNum)").arg(s);
}

// SQL: the document of a line of the stock card aliased `s`, 'SI' a stand-alone sales invoice,
// 'OR' a cash receipt (or the cash customer's id), 'CS' a charge slip; a line is a cash line unless
// 'CS'. One expression so that a reader classifies each line once. An in-patient's line is a
// charge slip's (every cash save writes InOut 'O'), so most lines need no look-up; the others
// take correlated EXISTS, each one probe of the document's index (an IN list over a whole
// document table is hashed by PostgreSQL only while it fits the server's work_mem, and past that
// searched linearly for every line).
inline QString cashDocumentSql(const QString& s) {
    return QStringLiteral("CASE WHEN %1.InOut = 'I' THEN 'CS' WHEN %2 THEN 'SI' "
                          "WHEN %1.IdNum = 'CASH' OR EXISTS (SELECT 1 FROM tbPharmaCashStockCard k WHERE k.CISlip = %1.RefNum) "
                          "THEN 'OR' ELSE 'CS' END")
        .arg(s, salesInvoiceLineSql(s));
}

// SQL condition true for a cash line of the stock card aliased `s` (never NULL).
inline QString cashLineSql(const QString& s) { return QStringLiteral("(%1 <> 'CS')").arg(cashDocumentSql(s)); }

// The kinds of document claim a cash save makes before it posts its lines: a receipt, a stand-alone
// sales invoice.
inline const QString kReceiptClaimKind = QStringLiteral("OR");
inline const QString kSalesInvoiceClaimKind = QStringLiteral("SI");

// Each line keeps the patient kind it was posted for (PatientKind): 'C' a cash line, else its InOut
// ('I' an in-patient's, 'O' an out-patient's), so that the income reports read a range in kind
// order from an index instead of classifying every line first. The stock ledger writes it with the
// line, from the line and its document; this is the same rule over the stored documents, for the
// lines written before the column.
inline QString patientKindSql(const QString& s) {
    return QStringLiteral("CASE WHEN %1 = 'CS' THEN %2.InOut ELSE 'C' END").arg(cashDocumentSql(s), s);
}

// Sets every line's patient kind from its document (once, for the lines written before the kind was kept).
inline void setStockCardPatientKinds(Connection& c) {
    c.execute(QStringLiteral("UPDATE tbInvStockCard SET PatientKind = %1").arg(patientKindSql(QStringLiteral("tbInvStockCard"))));
}

} // namespace qx::hospitaldb
