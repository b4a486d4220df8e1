#include "cash/CreditAdvisePosting.h"

#include "charging/CashAssessmentNumbers.h"
#include "charging/CashReceipts.h"
#include "charging/ChargePosting.h"
#include "components/Connection.h"
#include "components/PasswordCheck.h"
#include "components/PlatformServices.h"
#include "hospitaldb/ProcedureBatches.h"
#include "platform/Values.h"
#include "shell/Switches.h"

#include <QMap>
#include <utility>

namespace qx {

namespace {

// The 'PC' credit of one returned line, as the drug component takes it.
DrugCatalog::StockCardArgs adviseCreditLine(const QString& transDate, const CreditAdvise& advise,
                                            const CreditAdviseLine& line, const QString& creditMemo) {
    DrugCatalog::StockCardArgs a;
    a.count = 25;
    a[1] = QString();
    a[2] = QStringLiteral("CASH");
    a[3] = line.itemId;
    a[4] = transDate;
    a[5] = line.receipt;
    a[6] = line.quantity;
    a[7] = qint16(0);
    a[8] = line.amount;
    a[9] = advise.user;
    a[10] = QString();
    a[11] = QString();
    a[12] = line.location;
    a[13] = QString();
    a[14] = QStringLiteral("OPD");
    a[15] = advise.shift;
    a[16] = QStringLiteral("PC");
    a[17] = QStringLiteral("PC");
    a[18] = QString();
    a[19] = QStringLiteral("D");
    a[20] = QString();
    a[21] = QString();
    a[22] = QStringLiteral("O");
    a[23] = qint16(0);
    a[24] = qint16(2);
    a[25] = creditMemo;
    return a;
}

// No receipt item is taken back beyond what earlier advises left of it. Items are read in one
// order, so that two saves on PostgreSQL lock a receipt's lines without waiting on each other.
void checkLeftToCredit(Connection& con, const CreditAdvise& advise) {
    QMap<ReceiptItem, std::vector<const CreditAdviseLine*>> byItem;
    for (const CreditAdviseLine& line : advise.lines)
        byItem[{Trim(line.receipt), Trim(line.itemId)}].push_back(&line);
    const QMap<ReceiptItem, double> leftOf = ReceiptQuantitiesLeftToCredit(con, byItem.keys().toVector());
    for (auto it = byItem.cbegin(); it != byItem.cend(); ++it) {
        const double left = leftOf.value(it.key());
        double taken = 0;
        for (const CreditAdviseLine* line : it.value()) {
            taken += line->quantity;
            // Quantities are whole: a hair of rounding is not a surplus.
            if (taken > left + 1e-9)
                throw SaveRefused{SaveRefusal{
                    QStringLiteral("Line ") + QString::number(line->row) + QStringLiteral(" (") + it.key().second +
                        QStringLiteral(") is more than what is left to take back of OR Number ") + it.key().first +
                        QStringLiteral(" (") + Text(std::max(left, 0.0)) + QStringLiteral(").  Please check."),
                    vbExclamation, QString(), nullptr}};
        }
    }
}

// The receipt whose items the advise takes back (an advise holds one receipt's lines).
QString receiptTakenBack(const CreditAdvise& advise) {
    QStringList receipts;
    for (const CreditAdviseLine& line : advise.lines)
        if (!receipts.contains(Trim(line.receipt)))
            receipts << Trim(line.receipt);
    receipts.sort();
    return receipts.join(QStringLiteral(", "));
}

} // namespace

QString PostCreditAdvise(Connection& con, DrugCatalog::Drug& drug, const CreditAdvise& advise) {
    for (const CreditAdviseLine& line : advise.lines)
        RefuseLineWithoutLocation(line.row, line.itemId, line.location);
    Transaction tx(con);
    SaveLines saveLines;
    for (const CreditAdviseLine& line : advise.lines)
        saveLines.add(line.row, line.itemId, line.quantity, line.unitPrice, line.location);
    saveLines.declare(con);
    if (advise.userApproved)
        UseSupervisorApproval(con, advise.user);
    // The save is the receipt's: two customers taking back the same item, quantity and price are
    // two saves, the same entries of one receipt the same save.
    const QString receipt = receiptTakenBack(advise);
    const QString number = ClaimBillingNumber(con, CreditAdviseNumberSeries(), receipt, advise.user);
    // The lines a lost advise posted are not credited again; what is left to credit is checked
    // for the others, once the lost advise's fate is known.
    CreditAdvise rest = advise;
    rest.lines.clear();
    for (qsizetype i = 0; i < qsizetype(advise.lines.size()); ++i)
        if (!saveLines.postedBefore(i))
            rest.lines.push_back(advise.lines[size_t(i)]);
    checkLeftToCredit(con, rest);
    const std::vector<CreditAdviseLine>& lines = rest.lines;
    const bool withCreditMemos = GetPharmaSwitch(con, QStringLiteral("23"));
    // The credits carry the server's moment of the save.
    const QString now = withCreditMemos ? Format(con.serverNow(), QStringLiteral("mm/dd/yyyy hh:mm:ss")) : QString();
    // One credit memo a line, in line order.
    const QStringList creditMemos =
        withCreditMemos ? ClaimBillingNumbers(con, CashCreditMemoNumberSeries(), int(lines.size()), receipt, advise.user)
                        : QStringList();
    QVector<DrugCatalog::StockCardArgs> credits;
    QVector<QVariantMap> adviseLines;
    for (const CreditAdviseLine& line : lines) {
        if (withCreditMemos)
            credits << adviseCreditLine(now, advise, line, creditMemos.at(credits.size()));
        adviseLines.push_back({{QStringLiteral("@Code"), QStringLiteral("PH")},
                                {QStringLiteral("@AdviseNo"), number},
                                {QStringLiteral("@ORNumber"), line.receipt},
                                {QStringLiteral("@Payee"), advise.payee},
                                {QStringLiteral("@ItemID"), line.itemId},
                                {QStringLiteral("@UnitPrice"), line.unitPrice},
                                {QStringLiteral("@Quantity"), line.quantity},
                                {QStringLiteral("@Amount"), line.amount},
                                {QStringLiteral("@UserID"), advise.user},
                                {QStringLiteral("@DiscountType"), line.discountType},
                                {QStringLiteral("@DiscountAmount"), line.discountAmount},
                                {QStringLiteral("@VATAmount"), line.vatAmount},
                                {QStringLiteral("@VATExempt"), line.vatExempt},
                                {QStringLiteral("@DiscountRate"), line.discountRate},
                                {QStringLiteral("@LineNumber"), qint64(line.row)}});
    }
    drug.AppendStockCards(credits);
    hospitaldb::addCreditAdvises(con, adviseLines);
    tx.commit();
    return number;
}

} // namespace qx
