/*
 * Cash receipts of the pharmacy: what each receipt line may still be credited, the claim of
 * receipt numbers from the till's counters, the posting of a cash sale, and its print and reprint.
 * PostCashSale runs in one transaction: it claims a first number, sorts the lines into drug and
 * other groups, lets ReceiptPass open receipts of kLinesPerReceipt lines each and gather
 * stock-card, receipt and print rows, then writes them all at once. Printing reads the rows staged
 * for the workstation in tbPharmaCashPrint through the shared report gCrystalReport. A reprint
 * either opens the replacement slip or stages the posted lines again and prints them as a copy.
 */
#include "charging/CashReceipts.h"

#include "charging/ChargePosting.h"
#include "charging/PriceLookups.h"
#include "charging/PrintStaging.h"
#include "charging/StockCard.h"
#include "components/AppError.h"
#include "components/Connection.h"
#include "components/Locations.h"
#include "components/RowBatches.h"
#include "components/TillNumbers.h"
#include "hospitaldb/DocumentCounter.h"
#include "hospitaldb/StockCardKinds.h"
#include "platform/ErrorHandling.h"
#include "platform/Values.h"
#include "platform/report/Report.h"
#include "platform/report/SharedReport.h"
#include "shell/HospitalSettings.h"
#include "shell/ReportOpening.h"
#include "shell/Session.h"
#include "shell/UserLog.h"

#include <QScopeGuard>

namespace qx {

namespace {
using hospitaldb::kReceiptClaimKind;
// A receipt is used once a cash-sale line carries it.
const hospitaldb::PostedNumbers kReceiptsSold{QStringLiteral("tbPharmaCashStockCard"), QStringLiteral("CISlip")};
// The module name that generalProcedure is given for this file's procedures.
const QString kCashReceiptsModule = QStringLiteral("CashReceipts");
} // namespace

// Pads with zeros on the left only; a longer text stays whole: "123" at width 5 is "00123".
QString PadNumber(const QString& number, int width) {
    return number.size() >= width ? number : QString(width - number.size(), QLatin1Char('0')) + number;
}

// A cash number whose text is 1234 gives PH00001234.
QString CashReceiptNumber(double cashNumber) { return QStringLiteral("PH") + PadNumber(Text(cashNumber), 8); }

namespace {

// Gathers receipt and item pairs, trimmed, with their unique receipts and items for IN lists. As
// the query filters receipts and items apart, it may return pairs nobody asked for; add drops
// those.
struct ReceiptItemsOf {
    QMap<ReceiptItem, double> byItem;  // each at 0
    QStringList receipts, itemIds;
    QVariantList binds;  // the receipts, then the items
    explicit ReceiptItemsOf(const QVector<ReceiptItem>& items) {
        // The receipts as stored (the picker hands them back so): the look-ups stay on their indexes.
        for (const auto& [receipt, item] : items) {
            // A repeated pair keeps one entry at 0.
            byItem.insert({Trim(receipt), Trim(item)}, 0);
            if (!receipts.contains(Trim(receipt)))
                receipts << Trim(receipt);
            if (!itemIds.contains(Trim(item)))
                itemIds << Trim(item);
        }
        for (const QString& receipt : receipts)
            binds << receipt;
        for (const QString& item : itemIds)
            binds << item;
    }
    // "WHERE <receipt column> IN (...) AND ItemID IN (...)"
    QString where(const char* receiptColumn) const {
        return QStringLiteral("WHERE %1 IN (%2) AND ItemID IN (%3)")
            .arg(QLatin1String(receiptColumn), placeholderList(int(receipts.size())), placeholderList(int(itemIds.size())));
    }
    // The sign lets the same rows add paid quantities or subtract taken-back ones; columns 0 to 2
    // must be receipt, item and quantity.
    void add(const Recordset& rs, double sign) {
        for (int r = 0; r < rs.recordCount(); ++r) {
            const auto it = byItem.find({rs.valueAt(r, 0).toString(), rs.valueAt(r, 1).toString()});
            if (it != byItem.end())
                *it += sign * rs.valueAt(r, 2).toDouble();
        }
    }
    // Every take-back of the receipts' items: the credit advises, and what a replacement took back
    // on the stock card itself.
    void addTakenBack(Connection& con, double sign) {
        // Credit advises per receipt and item; a null quantity counts as 0.
        add(con.query(QStringLiteral("SELECT ORNumber, ItemID, COALESCE(SUM(COALESCE(Quantity, 0)), 0) "
                                     "FROM billing.tbCashCreditAdvise ") +
                          where("ORNumber") + QStringLiteral(" GROUP BY ORNumber, ItemID"),
                      binds),
            sign);
        // A replacement's take-backs are negative pharmacy stock-card lines on the receipt's
        // number; negated here, so they count as positive quantities.
        add(con.query(QStringLiteral("SELECT RefNum, ItemID, COALESCE(SUM(-Quantity), 0) FROM tbInvStockCard ") +
                          where("RefNum") +
                          QStringLiteral(" AND SummaryCode = 'PH' AND Quantity < 0 GROUP BY RefNum, ItemID"),
                      binds),
            sign);
    }
};

} // namespace

// Trimmed to match the key the gathering stored, which is always present, so a pair with no lines
// reads 0.
double ReceiptQuantityLeftToCredit(Connection& con, const QString& receiptNumber, const QString& itemId) {
    return ReceiptQuantitiesLeftToCredit(con, {{receiptNumber, itemId}}).value({Trim(receiptNumber), Trim(itemId)});
}

double ReceiptQuantityTakenBack(Connection& con, const QString& receiptNumber, const QString& itemId) {
    ReceiptItemsOf of({{receiptNumber, itemId}});
    // Sign +1, so the result is the quantity taken back as a positive number.
    of.addTakenBack(con, 1);
    return of.byItem.value({Trim(receiptNumber), Trim(itemId)});
}

QMap<ReceiptItem, double> ReceiptQuantitiesLeftToCredit(Connection& con, const QVector<ReceiptItem>& items) {
    ReceiptItemsOf of(items);
    // An empty list runs no query.
    if (of.byItem.isEmpty())
        return of.byItem;
    // Paid lines are pharmacy assessment lines of the receipt whose status is not R.
    const QString paidLines = QStringLiteral("FROM billing.tbCashAssessment ") + of.where("ORNumber") +
                              QStringLiteral(" AND RevenueID = 'PH' AND COALESCE(RecordStatus, '') <> 'R'");
    // Inside a transaction on a server other than SQLite, the paid lines are locked first, in a
    // fixed order, so a concurrent save crediting the same lines waits until this one ends.
    if (con.inTransaction() && !con.isSQLite())
        con.query(QStringLiteral("SELECT id ") + paidLines + QStringLiteral(" ORDER BY ORNumber, ItemID, id FOR UPDATE"),
                  of.binds);
    // Left to credit is paid less taken back: 10 paid, 3 advised and 2 replaced leave 5.
    of.add(con.query(QStringLiteral("SELECT ORNumber, ItemID, COALESCE(SUM(Quantity), 0) ") + paidLines +
                         QStringLiteral(" GROUP BY ORNumber, ItemID"),
                     of.binds),
           1);
    of.addTakenBack(con, -1);
    return of.byItem;
}

CashReceiptSeries::CashReceiptSeries(Connection& con, TillNumbers::CashNumbers& numbers) : con_(con), numbers_(numbers) {}

QString CashReceiptSeries::current() {
    numbers_.GetNumbers();
    return CashReceiptNumber(numbers_.CashNumber());
}

// Starts from the till's current cash number and tries it against numbers already sold or held by
// another save.
QString CashReceiptSeries::claim(const QString& idNum, const QString& claimedBy) {
    numbers_.GetNumbers();
    for (int tries = 0; tries < hospitaldb::kMaxDocumentClaimTries; ++tries) {
        const QString number = CashReceiptNumber(numbers_.CashNumber());
        if (hospitaldb::reserveUnpostedDocumentNumber(con_, kReceiptClaimKind, number, kReceiptsSold, idNum, claimedBy))
            return number;
        // A taken number makes the till move on with the kind set by setAdvanceKind, and the next
        // try reads the new number.
        numbers_.UpdateCashNumbers(advanceKind_);
        numbers_.GetNumbers();
    }
    // Reached only when every try found its number taken.
    throw AppError(kDbErrorNumber, QStringLiteral("CashReceiptSeries.claim"),
                   QStringLiteral("No free receipt number was found after %1 tries.").arg(hospitaldb::kMaxDocumentClaimTries));
}

// Exactly A, B or C after trimming counts as a drug; any other letter, lowercase included, does
// not.
bool IsDrugClass(const QString& classLetter) {
    const QString letter = Trim(classLetter);
    return letter == QLatin1String("A") || letter == QLatin1String("B") || letter == QLatin1String("C");
}

namespace {

// Claims the receipts and gathers each line's stock-card line, receipt record and print row; the
// sale writes them all at once.
struct ReceiptPass {
    Connection& con;
    TillNumbers::CashNumbers& numbers;
    CashReceiptSeries& series;
    const CashSale& sale;
    const QString& transDate;
    QVector<CashSaleReceipt>& receipts;
    std::vector<StockCardValues> stockCardLines;
    QVector<QVariantList> receiptRecords, printRows;

    // Adds the line to the last receipt opened, so postGroup must have opened one first.
    void post(const CashSaleLine& line, bool drug) {
        CashSaleReceipt& receipt = receipts.back();
        const QString patient = Trim(sale.patientName);
        // A sale to CASH files under CASH; any other sale files under the receipt number.
        const QString idNum = patient == QLatin1String("CASH") ? QStringLiteral("CASH") : receipt.number;
        // Every line is issued from the main pharmacy, where the sale looked its stock up, whatever
        // the session's dispensing location.
        StockCardValues v = AppendStockCardValues(
            QStringLiteral("CASH"), idNum, Trim(line.itemId), transDate, receipt.number, line.quantity, 0, line.amount,
            sale.employeeCode, line.remarks, sale.employeeCode, kMainPharmacyLocation, QString(),
            QStringLiteral("PH"), QStringLiteral("PH"), QStringLiteral("*"), QStringLiteral("D"), QString(),
            line.requestNumber, QStringLiteral("O"), 0, 1, Format(sale.discountRate, QStringLiteral("###")),
            line.marked ? 1 : 0, patient, receipt.sequence, sale.reportDate, sale.shift, drug && sale.senior ? 1 : 0,
            line.typeDiscount, QString(), drug ? Trim(sale.doctor) : sale.doctor);
        // A customer id, when given, replaces the id the line was filed under.
        v.cashIdNum = sale.customerId.isEmpty() ? idNum : sale.customerId;
        v.discount = line.discount;
        stockCardLines.push_back(v);
        receiptRecords.push_back({receipt.number});
        printRows.push_back({sale.hostId, receipt.number, Trim(line.itemId), line.description, line.quantity, line.amount});
        ++receipt.lines;
    }

    // Writes in the caller's transaction: the stock-card lines, then one receipt record per line,
    // then the print rows.
    void write() {
        Drug_AddStockCards(con, stockCardLines);
        insertRows(con, QStringLiteral("tbPharmaCashStockCard"), {QStringLiteral("CISlip")}, receiptRecords);
        insertRows(con, QStringLiteral("tbPharmaCashPrint"),
                   {QStringLiteral("UserID"), QStringLiteral("RefNum"), QStringLiteral("ItemID"),
                    QStringLiteral("Description"), QStringLiteral("Quantity"), QStringLiteral("Amount")},
                   printRows);
    }

    // The lines of one group, seven to a receipt; the first receipt's number is given.
    void postGroup(const QVector<const CashSaleLine*>& lines, bool drug, QString firstNumber) {
        // The kind is both the till's advance kind and what the group's sequence is read from.
        const int kind = drug ? 1 : 2;
        series.setAdvanceKind(kind);
        int counter = 0;
        for (const CashSaleLine* line : lines) {
            // A new receipt starts when the last one holds kLinesPerReceipt lines, when none
            // exists yet, or when a first number is handed in; at 7 a receipt, 15 drug lines give
            // receipts of 7, 7 and 1.
            if (counter == kLinesPerReceipt || receipts.isEmpty() || !firstNumber.isEmpty()) {
                QString number = firstNumber;
                // Cleared so the given number opens only the group's first receipt.
                firstNumber.clear();
                if (number.isEmpty()) {
                    numbers.UpdateCashNumbers(kind);
                    number = series.claim(sale.patientName, sale.employeeCode);
                }
                // The receipt's sequence is PH plus the drug count for drugs, SC plus the other
                // count for the rest.
                const double sequence = drug ? numbers.DrugNumber() : numbers.NonDrugNumber();
                receipts.push_back({number, (drug ? QStringLiteral("PH") : QStringLiteral("SC")) + Text(sequence), 0});
                counter = 1;
            } else {
                ++counter;
            }
            post(*line, drug);
        }
    }
};

} // namespace

QVector<CashSaleReceipt> PostCashSale(Connection& con, TillNumbers::CashNumbers& numbers, const CashSale& sale) {
    QVector<CashSaleReceipt> receipts;
    // A sale without lines claims no number and opens no transaction.
    if (sale.lines.empty())
        return receipts;

    Transaction tx(con);
    // A quantity of 0 passes the amount as the unit price instead of dividing by zero.
    SaveLines saveLines;
    for (const CashSaleLine& line : sale.lines)
        saveLines.add(line.row, line.itemId, line.quantity, line.quantity == 0 ? line.amount : line.amount / line.quantity,
                      kMainPharmacyLocation);
    saveLines.declare(con);
    // The moment of the sale, so that the stock card lists it in posting order; the cashier's
    // report date goes beside it.
    const QString transDate = Format(con.serverNow(), QStringLiteral("mm/dd/yyyy hh:mm:ss"));
    CashReceiptSeries series(con, numbers);
    series.setAdvanceKind(1);
    // Claimed before any line is sorted, under the drug kind, and handed to whichever group posts
    // first.
    const QString first = series.claim(sale.patientName, sale.employeeCode);
    // The workstation's earlier print rows go, so the receipts print only this sale's lines.
    DeleteCashPrint(con, sale.hostId);
    // The lines a lost sale to the same customer posted are not sold again.
    QVector<const CashSaleLine*> drugLines;
    QVector<const CashSaleLine*> otherLines;
    // Keeps the sale's order within each group and drops lines postedBefore reports.
    for (qsizetype i = 0; i < sale.lines.size(); ++i)
        if (!saveLines.postedBefore(i))
            (IsDrugClass(sale.lines[i].classLetter) ? drugLines : otherLines).push_back(&sale.lines[i]);

    ReceiptPass pass{con, numbers, series, sale, transDate, receipts, {}, {}, {}};
    if (!drugLines.isEmpty())
        pass.postGroup(drugLines, true, first);
    // Other lines reuse the first number when no drug line took it; after drug lines they claim a
    // number of their own under kind 2.
    if (!otherLines.isEmpty()) {
        QString nonDrugFirst = first;
        if (!drugLines.isEmpty()) {
            numbers.UpdateCashNumbers(4);
            series.setAdvanceKind(2);
            nonDrugFirst = series.claim(sale.patientName, sale.employeeCode);
        }
        pass.postGroup(otherLines, false, nonDrugFirst);
    }
    // One write after both groups, so every receipt's rows go in together before the commit.
    pass.write();
    tx.commit();
    return receipts;
}

void OpenCashReceipts(const QString& hostId, double seniorRate, const QString& position, const QString& copy) {
    generalProcedure(kCashReceiptsModule, QStringLiteral("OpenCashReceipts"), [&] {
        // The report's user, its senior-discount remark built from the rate, and the position.
        const QVariantMap parameters{
            {QStringLiteral("@STRUSERID"), hostId},
            {QStringLiteral("REMARKS"), QStringLiteral("Senior Citizen Discount (") + Str(seniorRate) + QStringLiteral("%)")},
            {QStringLiteral("POSITION"), position}};
        OpenCrystalReportByName(ResolveReportPath(QStringLiteral("ORPrint.rpt")), QStringLiteral("Inventory"), parameters);
        // The copy's mark stands under the receipt's title.
        if (!copy.isEmpty())
            gCrystalReport->setSubtitle(copy);
    });
}

void PrintCashReceipts(const QString& hostId, double seniorRate, const QString& position, const QString& copy) {
    generalProcedure(kCashReceiptsModule, QStringLiteral("PrintCashReceipts"), [&] {
        OpenCashReceipts(hostId, seniorRate, position, copy);
        // A print that cannot be made reaches the caller, which names the receipts saved.
        const auto release = qScopeGuard([] { gCrystalReport.reset(); });
        // Prints with the values set above, without asking the user for parameters.
        gCrystalReport->setEnableParameterPrompting(false);
        gCrystalReport->printOut();
    });
}

std::shared_ptr<report::Report> OpenReplacementReceipt(const QString& receiptNumber, const QString& copy) {
    const std::shared_ptr<report::Report> slip = report::Report::open(ResolveReportPath(QStringLiteral("ReplacementOR.rpt")));
    const std::pair<const char*, QString> values[] = {
        {"HOSPITALNAME", gHospitalName}, {"HOSPITALADDRESS", gHospitalAddress}, {"@REFNUM", receiptNumber}, {"COPY", copy}};
    // A parameter the slip does not declare is passed over.
    for (const auto& [name, value] : values) {
        if (report::ParameterField* field = slip->findParameter(QString::fromLatin1(name))) {
            field->clearCurrentValues();
            field->addCurrentValue(value);
        }
    }
    slip->setEnableParameterPrompting(false);
    LogOnReportTables(*slip, QStringLiteral("Inventory"));
    return slip;
}

// The reprint reads columns by position: 3 the drug name, 4 its code, 6 the quantity and 7 the
// amount; a zero quantity gives a null unit price.
Recordset PostedReceiptLines(Connection& con, const QString& receiptNumber) {
    return con.query(
        QStringLiteral(
            "SELECT s.TransDate AS TransDate, s.RefNum AS RefNum, "
            "COALESCE(c.LastName, '') || ', ' || COALESCE(c.FirstName, '') AS IssuedBy, "
            "COALESCE(b.ItemName, '') || ' ' || COALESCE(b.ItemDesc, '') AS DrugName, s.ItemID AS DrugCode, "
            "'Issued' AS TransactionWord, s.Quantity AS Qty, s.Amount AS Amount, COALESCE(s.Discount, 0) AS Discount, "
            "'' AS Blank, s.UserID AS UserID, 'PH' AS Revenue, '' AS SeniorMark, "
            "CASE WHEN s.Quantity = 0 THEN NULL ELSE s.Amount / s.Quantity END AS UnitPrice, "
            "s.Remarks AS Remarks, s.Quantity AS Quantity "
            "FROM tbInvStockCard s "
            "LEFT JOIN tbInvMaster b ON s.ItemID = b.ItemID "
            "LEFT JOIN password.tbPasswordMaster c ON s.UserID = c.EmployeeID "
            "WHERE s.RefNum = ? ORDER BY s.TransDate, s.id"),
        {Trim(receiptNumber)});
}

// Takes the rate from the first senior pharmacy line of the receipt.
double ReceiptSeniorRate(Connection& con, const QString& receiptNumber) {
    // A cash sale keeps its rate on each line (as the stock card's memo column) and marks its
    // senior lines.
    const Recordset senior = con.query(QStringLiteral("SELECT CreditMemoNum FROM tbInvStockCard WHERE RefNum = ? "
                                                      "AND SummaryCode = 'PH' AND Senior = 1 LIMIT 1"),
                                       {Trim(receiptNumber)});
    if (!senior.eof())
        return Val(Text(senior.value(0)));
    // A receipt with no senior line uses the hospital's rate for type 1.
    return GetHospitalDiscountRate(con, 1);
}

void ReprintPostedReceipt(Connection& con, const QString& receiptNumber, const QString& hostId,
                          const QString& position) {
    const QString number = Trim(receiptNumber);
    // A replacement's lines carry the items taken back as negative quantities.
    const bool replaced =
        !con.query(QStringLiteral("SELECT 1 FROM tbInvStockCard WHERE RefNum = ? AND SummaryCode = 'PH' AND Quantity < 0 "
                                  "LIMIT 1"),
                   {number})
             .isEmpty();
    // A replacement prints its own slip as a copy, straight from the posted lines, with nothing
    // staged.
    if (replaced) {
        OpenReplacementReceipt(number, kReceiptCopyMark)->printOut(false);
        SaveUserLog(con, QStringLiteral("Reprinted replacement of receipt ") + number + QStringLiteral(" (copy)"));
        return;
    }
    const Recordset lines = PostedReceiptLines(con, number);
    QVector<QVariantList> printRows;
    // One print row per posted line, under this workstation's id.
    for (int row = 0; row < lines.recordCount(); ++row)
        printRows.push_back({hostId, number, Trim(Text(lines.valueAt(row, 4))), Trim(Text(lines.valueAt(row, 3))),
                             lines.valueAt(row, 6), lines.valueAt(row, 7)});
    {
        // The receipt's rows replace the workstation's earlier ones whole, or not at all.
        Transaction staging(con);
        DeleteCashPrint(con, hostId);
        insertRows(con, QStringLiteral("tbPharmaCashPrint"),
                   {QStringLiteral("UserID"), QStringLiteral("RefNum"), QStringLiteral("ItemID"),
                    QStringLiteral("Description"), QStringLiteral("Quantity"), QStringLiteral("Amount")},
                   printRows);
        staging.commit();
    }
    // Printed after the staging commit, so the report reads the receipt's rows alone.
    PrintCashReceipts(hostId, ReceiptSeniorRate(con, number), position, kReceiptCopyMark);
    SaveUserLog(con, QStringLiteral("Reprinted receipt ") + number + QStringLiteral(" (copy)"));
}

} // namespace qx
