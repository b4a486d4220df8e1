/*
 * Writes drug stock-card lines to tbInvStockCard, stamps the lines just posted, and keeps line
 * balances and on-hand counts in step. The positional append functions all pass through
 * appendThroughWrapper, which builds a StockCardValues, turns the senior flag and report-date text
 * into typed values, and hands the result to a callback. That callback either posts the line
 * through Drug_AddStockCard or returns it so a caller can send many lines at once through
 * Drug_AddStockCards. After posting, MarkCashLines and MarkLineDiscounts match the newest lines
 * under a reference number back to the caller's list. RecomputeStockCardBalance rebuilds one
 * line's balance from the line before it, inside a transaction. Most errors are raised again under
 * module "mdlMain" with the procedure's name and a step number.
 */
#include "charging/StockCard.h"
#include "components/AppError.h"
#include "components/Connection.h"
#include "components/RowBatches.h"
#include "hospitaldb/StockLedger.h"
#include "platform/ErrorHandling.h"
#include "platform/Values.h"

#include <algorithm>
#include <functional>

namespace qx {

namespace {

// Module name under which every raiseAgain and AppError in this file reports.
const QString kStockCardModule = QStringLiteral("mdlMain");

// Maps each field to the stored procedure's parameter name. An invalid report date goes as a null.
// vatExempt and cashIdNum are not in this map; Drug_AddStockCards carries them beside it.
QVariantMap namedValues(const StockCardValues& v) {
    return {
        {QStringLiteral("@STRSUMMARYCODE"), v.summaryCode},
        {QStringLiteral("@STRHOSPNUM"), v.hospNum},
        {QStringLiteral("@STRIDNUM"), v.idNum},
        {QStringLiteral("@STRITEMID"), v.itemId},
        {QStringLiteral("@TRANSDATE"), v.transDate},
        {QStringLiteral("@STRREVENUEID"), v.revenueId},
        {QStringLiteral("@STRREFNUM"), v.refNum},
        {QStringLiteral("@FLTQUANTITY"), v.quantity},
        {QStringLiteral("@FLTQUANTITYREC"), v.quantityRec},
        {QStringLiteral("@FLTAMOUNT"), v.amount},
        {QStringLiteral("@STRUSERID"), v.userId},
        {QStringLiteral("@STRDOSAGEID"), v.dosageId},
        {QStringLiteral("@STRCLINICID"), v.clinicId},
        {QStringLiteral("@STRITEMTYPE"), v.itemType},
        {QStringLiteral("@STRREQUESTBYID"), v.requestById},
        {QStringLiteral("@STRLOCATIONID"), v.locationId},
        {QStringLiteral("@STRTARGETLOCATIONID"), v.targetLocationId},
        {QStringLiteral("@STRROOMID"), v.roomId},
        {QStringLiteral("@STRREMARK"), v.remark},
        {QStringLiteral("@STRREQUESTNUMBER"), v.requestNumber},
        {QStringLiteral("@STRINOUT"), v.inOut},
        {QStringLiteral("@INTCOMMUNICATION"), v.communication},
        {QStringLiteral("@INTPOSTORRETURN"), v.postOrReturn},
        {QStringLiteral("@STRCREDITMEMONUM"), v.creditMemoNum},
        {QStringLiteral("@INTDISPENSERCODE"), v.dispenserCode},
        {QStringLiteral("@STRCASHNAME"), v.cashName},
        {QStringLiteral("@STRSEQUENCE"), v.sequence},
        {QStringLiteral("@DATREPORTDATE"), v.reportDate.isValid() ? QVariant(v.reportDate) : QVariant()},
        {QStringLiteral("@INTSHIFT"), v.shift},
        {QStringLiteral("@BITSENIOR"), v.senior},
        {QStringLiteral("@STRACCTNUM"), v.acctNum},
        {QStringLiteral("@STRCASHADDRESS"), v.cashAddress},
        {QStringLiteral("@STRCASHDOCTOR"), v.cashDoctor},
        {QStringLiteral("@DISCOMPUTE"), v.disCompute},
        {QStringLiteral("@PACKAGEID"), v.packageId},
        {QStringLiteral("@STRDISCOUNTREVENUEID"), v.discountRevenueId},
        {QStringLiteral("@FLTDISCOUNT"), v.discount},
        {QStringLiteral("@FLTVATAMOUNT"), v.vatAmount},
        {QStringLiteral("@FLTNETAMOUNT"), v.netAmount},
    };
}

// The zero date of the platform: 12/30/1899 00:00.
QDateTime zeroDate() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

// The one builder behind both wrappers, its arguments in the nursing-request order; `wrapper`
// names the caller in a raised error and `post` takes the values. Steps carry the line numbers
// that an error reports.
void appendThroughWrapper(const std::function<void(const StockCardValues&)>& post, const QString& wrapper,
                          const QString& hospNum, const QString& idNum, const QString& itemId,
                          const QString& transDate, const QString& refNum, double quantity, double quantityRec,
                          double amount, const QString& userId, const QString& dosageId,
                          const QString& requestById, const QString& locationId, const QString& targetLocationId,
                          const QString& roomId, qint16 shift, const QString& revenueId, const QString& summaryCode,
                          const QString& clinicId, const QString& itemType, const QString& remark,
                          const QString& requestNumber, const QString& inOut, qint16 communication,
                          qint16 postOrReturn, const QString& creditMemoNum, qint16 dispenserCode,
                          const QString& cashName, const QString& sequence, const QString& reportDate,
                          qint16 senior, const QString& acctNum, const QString& cashAddress,
                          const QString& cashDoctor) {
    // reportDate starts empty and is set in the try block below; packageId and discountRevenueId
    // are left empty for every caller. Fields not named here take StockCardValues' own defaults.
    StockCardValues v{.summaryCode = summaryCode,
                      .hospNum = hospNum,
                      .idNum = idNum,
                      .itemId = itemId,
                      .transDate = transDate,
                      .revenueId = revenueId,
                      .refNum = refNum,
                      .quantity = quantity,
                      .quantityRec = quantityRec,
                      .amount = amount,
                      .userId = userId,
                      .dosageId = dosageId,
                      .clinicId = clinicId,
                      .itemType = itemType,
                      .requestById = requestById,
                      .locationId = locationId,
                      .targetLocationId = targetLocationId,
                      .roomId = roomId,
                      .remark = remark,
                      .requestNumber = requestNumber,
                      .inOut = inOut,
                      .communication = communication,
                      .postOrReturn = postOrReturn,
                      .creditMemoNum = creditMemoNum,
                      .dispenserCode = dispenserCode,
                      .cashName = cashName,
                      .sequence = sequence,
                      .reportDate = {},  // set below from the report date text
                      .shift = shift,
                      .acctNum = acctNum,
                      .cashAddress = cashAddress,
                      .cashDoctor = cashDoctor,
                      .packageId = {},
                      .discountRevenueId = {}};
    // Records the step reached, so raiseAgain can report where the failure happened; 0 means the
    // failure came before step 100.
    int line = 0;
    try {
        line = 100;
        // Only exactly 1 counts as senior; 0, 2 or -1 all give false.
        v.senior = senior == 1;
        line = 102;
        // Text that is not a date becomes the platform's zero date rather than a null. That date
        // is valid, so namedValues passes it as 12/30/1899 instead of a null.
        if (IsDate(reportDate)) {
            line = 104;
            v.reportDate = CDate(reportDate);
        } else {
            line = 106;
            v.reportDate = zeroDate();
        }
        line = 108;
        // An error from `post` is raised again here under the wrapper's name at step 108. When
        // `post` is Drug_AddStockCard, that error has already been raised once under
        // "Drug_AddStockCard".
        post(v);
    } catch (...) {
        raiseAgain(kStockCardModule, wrapper, line);
    }
}

} // namespace

// A line that is VAT exempt or has a valid cashIdNum goes through the batch path as a batch of
// one. The procedure call below takes only namedValues, which has neither field.
void Drug_AddStockCard(Connection& con, const StockCardValues& values) {
    if (values.vatExempt || values.cashIdNum.isValid()) {
        Drug_AddStockCards(con, {values});
        return;
    }
    try {
        con.callProcedure(QStringLiteral("Drug_AddStockCard"), namedValues(values));
    } catch (...) {
        // Step 0: this path has no numbered steps.
        raiseAgain(kStockCardModule, QStringLiteral("Drug_AddStockCard"), 0);
    }
}

// The roomId argument is ignored and "OP" is always posted as the room. The argument order here
// differs from Drug_AppendStockCard: shift comes after reportDate, not after roomId.
void AppendStockCard(Connection& con, const QString& hospNum, const QString& idNum, const QString& itemId,
                     const QString& transDate, const QString& refNum, double quantity, double quantityRec,
                     double amount, const QString& userId, const QString& dosageId, const QString& requestById,
                     const QString& locationId, const QString& targetLocationId, const QString& /*roomId*/,
                     const QString& revenueId, const QString& summaryCode, const QString& clinicId,
                     const QString& itemType, const QString& remark, const QString& requestNumber,
                     const QString& inOut, qint16 communication, qint16 postOrReturn, const QString& creditMemoNum,
                     qint16 dispenserCode, const QString& cashName, const QString& sequence,
                     const QString& reportDate, qint16 shift, qint16 senior, const QString& acctNum,
                     const QString& cashAddress, const QString& cashDoctor) {
    appendThroughWrapper([&con](const StockCardValues& v) { Drug_AddStockCard(con, v); },
                         QStringLiteral("AppendStockCard"), hospNum, idNum, itemId, transDate, refNum, quantity,
                         quantityRec, amount, userId, dosageId, requestById, locationId, targetLocationId,
                         QStringLiteral("OP"), shift, revenueId, summaryCode, clinicId, itemType, remark,
                         requestNumber, inOut, communication, postOrReturn, creditMemoNum, dispenserCode, cashName,
                         sequence, reportDate, senior, acctNum, cashAddress, cashDoctor);
}

// Builds the same values as AppendStockCard, with room "OP" and errors named "AppendStockCard",
// but posts nothing. The caller can collect these lines and send them through Drug_AddStockCards.
StockCardValues AppendStockCardValues(const QString& hospNum, const QString& idNum, const QString& itemId,
                                      const QString& transDate, const QString& refNum, double quantity,
                                      double quantityRec, double amount, const QString& userId,
                                      const QString& dosageId, const QString& requestById,
                                      const QString& locationId, const QString& targetLocationId,
                                      const QString& revenueId, const QString& summaryCode, const QString& clinicId,
                                      const QString& itemType, const QString& remark, const QString& requestNumber,
                                      const QString& inOut, qint16 communication, qint16 postOrReturn,
                                      const QString& creditMemoNum, qint16 dispenserCode, const QString& cashName,
                                      const QString& sequence, const QString& reportDate, qint16 shift, qint16 senior,
                                      const QString& acctNum, const QString& cashAddress, const QString& cashDoctor) {
    StockCardValues values;
    appendThroughWrapper([&values](const StockCardValues& v) { values = v; }, QStringLiteral("AppendStockCard"), hospNum,
                         idNum, itemId, transDate, refNum, quantity, quantityRec, amount, userId, dosageId, requestById,
                         locationId, targetLocationId, QStringLiteral("OP"), shift, revenueId, summaryCode, clinicId,
                         itemType, remark, requestNumber, inOut, communication, postOrReturn, creditMemoNum,
                         dispenserCode, cashName, sequence, reportDate, senior, acctNum, cashAddress, cashDoctor);
    return values;
}

// Unlike AppendStockCard, the caller's roomId is posted as given, and errors are reported under
// "Drug_AppendStockCard".
void Drug_AppendStockCard(Connection& con, const QString& hospNum, const QString& idNum, const QString& itemId,
                          const QString& transDate, const QString& refNum, double quantity, double quantityRec,
                          double amount, const QString& userId, const QString& dosageId, const QString& requestById,
                          const QString& locationId, const QString& targetLocationId, const QString& roomId,
                          qint16 shift, const QString& revenueId, const QString& summaryCode,
                          const QString& clinicId, const QString& itemType, const QString& remark,
                          const QString& requestNumber, const QString& inOut, qint16 communication,
                          qint16 postOrReturn, const QString& creditMemoNum, qint16 dispenserCode,
                          const QString& cashName, const QString& sequence, const QString& reportDate,
                          qint16 senior, const QString& acctNum, const QString& cashAddress,
                          const QString& cashDoctor) {
    appendThroughWrapper([&con](const StockCardValues& v) { Drug_AddStockCard(con, v); },
                         QStringLiteral("Drug_AppendStockCard"), hospNum, idNum, itemId, transDate, refNum, quantity,
                         quantityRec, amount, userId, dosageId, requestById, locationId, targetLocationId, roomId,
                         shift, revenueId, summaryCode, clinicId, itemType, remark, requestNumber, inOut,
                         communication, postOrReturn, creditMemoNum, dispenserCode, cashName, sequence, reportDate,
                         senior, acctNum, cashAddress, cashDoctor);
}

namespace {

// Sets `setColumns` (bound first, from `columnBinds`) and each line's discount on the lines just
// posted under the document, which are its newest, so that each mark finds its own line even
// where an item comes twice.
void markPostedLines(Connection& con, const QString& refNum, const QString& procedure, const QString& setColumns,
                     const QVariantList& columnBinds, const QVector<PostedLineMark>& lines) {
    // With no lines, nothing is queried or updated.
    if (lines.isEmpty())
        return;
    // Takes as many rows as there are lines, newest first. Lines are posted in list order, so row
    // k is line N-1-k. For lines A, B, C the rows come back as C, B, A, and k=0 fills ids[2].
    const Recordset posted = con.query(
        QStringLiteral("SELECT id, ItemID FROM tbInvStockCard WHERE RefNum = ? ORDER BY id DESC LIMIT ?"), {refNum, int(lines.size())});
    QVector<qint64> ids(lines.size());
    for (int k = 0; k < lines.size(); ++k) {
        const int line = int(lines.size()) - 1 - k;
        // If fewer rows come back, or a row's item (compared trimmed) differs from its line's, the
        // whole call fails before any UPDATE runs. This ensures that no line is marked on a wrong
        // row.
        if (k >= posted.recordCount() || Trim(posted.valueAt(k, 1).toString()) != Trim(lines[line].itemId))
            throw AppError(kDbErrorNumber, kStockCardModule + u'.' + procedure,
                           QStringLiteral("The lines posted under %1 are not the lines to mark.").arg(refNum));
        ids[line] = posted.valueAt(k, 0).toLongLong();
    }
    // Each chunk becomes one UPDATE. Binds go in order: the SET columns first, then each id with
    // its discount if it has one, then the ids again for the IN list. Example: two cash lines, the
    // second with discount 5, bind cash id, name, id0, id1, 5, id0, id1.
    forEachRowChunk(int(lines.size()), [&](int first, int count) {
        QVariantList binds = columnBinds;
        QString discounts;
        for (int i = first; i < first + count; ++i) {
            // A line without a discount gets "THEN Discount", so it keeps its stored value; only
            // the SET columns change on it.
            binds << ids[i];
            // Typed, so that PostgreSQL reads a discount as a number.
            discounts += lines[i].discount ? QStringLiteral(" WHEN ? THEN CAST(? AS DOUBLE PRECISION)")
                                           : QStringLiteral(" WHEN ? THEN Discount");
            if (lines[i].discount)
                binds << *lines[i].discount;
        }
        // The same ids again fill the IN list, which limits the UPDATE to this chunk's rows.
        for (int i = first; i < first + count; ++i)
            binds << ids[i];
        // setColumns ends with ", " so it can sit directly before Discount. When it is empty, only
        // Discount is set.
        con.execute(QStringLiteral("UPDATE tbInvStockCard SET %1Discount = CASE id%2 END WHERE id IN (%3)")
                        .arg(setColumns, discounts, placeholderList(count)),
                    binds);
    });
}

} // namespace

void MarkCashLines(Connection& con, const QString& refNum, const QString& cashIdNum, const QString& cashName,
                   const QVector<PostedLineMark>& lines) {
    // Runs even when no line has a discount, because the cash id and name must be written on every
    // line.
    markPostedLines(con, refNum, QStringLiteral("MarkCashLines"), QStringLiteral("CashIDnum = ?, CashName = ?, "),
                    {cashIdNum, cashName}, lines);
}

void MarkLineDiscounts(Connection& con, const QString& refNum, const QVector<PostedLineMark>& lines) {
    // If no line has a discount, every CASE branch would keep Discount as stored, so the query and
    // update are skipped.
    if (std::any_of(lines.begin(), lines.end(), [](const PostedLineMark& line) { return line.discount.has_value(); }))
        markPostedLines(con, refNum, QStringLiteral("MarkLineDiscounts"), QString(), {}, lines);
}

// Gives the values Drug_AppendStockCard would post, with the caller's roomId and its error name,
// without posting them.
StockCardValues Drug_StockCardValues(const QString& hospNum, const QString& idNum, const QString& itemId,
                                     const QString& transDate, const QString& refNum, double quantity,
                                     double quantityRec, double amount, const QString& userId,
                                     const QString& dosageId, const QString& requestById,
                                     const QString& locationId, const QString& targetLocationId,
                                     const QString& roomId, qint16 shift, const QString& revenueId,
                                     const QString& summaryCode, const QString& clinicId, const QString& itemType,
                                     const QString& remark, const QString& requestNumber, const QString& inOut,
                                     qint16 communication, qint16 postOrReturn, const QString& creditMemoNum,
                                     qint16 dispenserCode, const QString& cashName, const QString& sequence,
                                     const QString& reportDate, qint16 senior, const QString& acctNum,
                                     const QString& cashAddress, const QString& cashDoctor) {
    StockCardValues values;
    appendThroughWrapper([&values](const StockCardValues& v) { values = v; }, QStringLiteral("Drug_AppendStockCard"),
                         hospNum, idNum, itemId, transDate, refNum, quantity, quantityRec, amount, userId, dosageId,
                         requestById, locationId, targetLocationId, roomId, shift, revenueId, summaryCode, clinicId,
                         itemType, remark, requestNumber, inOut, communication, postOrReturn, creditMemoNum,
                         dispenserCode, cashName, sequence, reportDate, senior, acctNum, cashAddress, cashDoctor);
    return values;
}

// An empty list returns before the try block, so hospitaldb::addStockCards is never called with
// nothing.
void Drug_AddStockCards(Connection& con, const std::vector<StockCardValues>& lines) {
    if (lines.empty())
        return;
    try {
        QVector<hospitaldb::NamedStockCardLine> named;
        named.reserve(qsizetype(lines.size()));
        for (const StockCardValues& v : lines)
            named.push_back({namedValues(v), v.vatExempt, v.cashIdNum});
        hospitaldb::addStockCards(con, named);
    } catch (...) {
        // Errors are reported under "Drug_AddStockCard", the same name the single-line path uses.
        raiseAgain(kStockCardModule, QStringLiteral("Drug_AddStockCard"), 0);
    }
}

void RecomputeStockCardBalance(Connection& con, const QString& itemId, const QString& locationId,
                               const QString& refNum, const QString& hospNum, const QString& idNum) {
    // Everything below, the row hold included, is committed together at the end.
    Transaction tx(con);
    // Holds the item's stock row first, so that no posting lands between the read and the writes.
    con.execute(QStringLiteral("UPDATE tbInvent SET OnHand = OnHand WHERE ItemID = ? AND LocationID = ?"),
                {itemId, locationId});
    // Reads the item's lines at this location from the last 30 days of server time, newest first;
    // id breaks ties between equal dates.
    const QDateTime now = con.serverNow();
    Recordset rs = con.query(QStringLiteral("SELECT SummaryCode, RefNum, HospNum, IdNum, Quantity, Balance, SequenceNumber "
                                            "FROM tbInvStockCard WHERE ItemID = ? AND LocationID = ? "
                                            "AND TransDate BETWEEN ? AND ? ORDER BY TransDate DESC, id DESC"),
                             {itemId, locationId, now.addDays(-30), now});
    // A null field never matches, and the comparison is exact: it is not trimmed and letter case
    // counts.
    auto equals = [&rs](const char* field, const QString& wanted) {
        const QVariant v = rs.value(QString::fromLatin1(field));
        return !v.isNull() && v.toString() == wanted;
    };
    // Stops at the newest line of this document, patient and admission. The row after it in this
    // order is the line just before it at this item and location, whatever document that line
    // belongs to.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (!equals("RefNum", refNum) || !equals("HospNum", hospNum) || !equals("IdNum", idNum))
            continue;
        // A null code reads as "0", which is neither PH nor PC, so the line's balance is left as
        // it is.
        const QString code = Text(NullToDefault(rs.value(QStringLiteral("SummaryCode")), 0));
        const qint16 quantity = CInt(NullToDefault(rs.value(QStringLiteral("Quantity")), 0));
        const double ownBalance = CDbl(NullToDefault(rs.value(QStringLiteral("Balance")), 0));
        const qint32 sequence = CLng(NullToDefault(rs.value(QStringLiteral("SequenceNumber")), 0));
        rs.moveNext();
        // Without an older line in the window there is nothing to work from: left as it is.
        if (rs.eof())
            break;
        const double previous = CDbl(rs.value(QStringLiteral("Balance")));
        double balance = ownBalance;
        if (code == QLatin1String("PH"))
            balance = previous - quantity;
        else if (code == QLatin1String("PC"))
            balance = previous + quantity;
        // Example: a PH line stored at 45 against 47 is rewritten to 47, and on-hand moves by +2.
        // An unchanged balance writes nothing.
        if (balance != ownBalance) {
            UpdateStockCardBalance(con, balance, itemId, locationId, refNum, hospNum, idNum, code, sequence);
            hospitaldb::moveStockOnHand(con, itemId, locationId, balance - ownBalance);
        }
        // Only the newest matching line is corrected, even if older matching lines exist in the
        // window.
        break;
    }
    tx.commit();
}

// Rewrites every row that matches all eight keys; the sequence number singles out a line among
// lines that share the other keys.
void UpdateStockCardBalance(Connection& con, double balance, const QString& itemId, const QString& locationId,
                            const QString& refNum, const QString& hospNum, const QString& idNum,
                            const QString& summaryCode, qint32 sequenceNumber) {
    con.execute(QStringLiteral("UPDATE tbInvStockCard SET Balance = ? WHERE ItemID = ? AND RefNum = ? AND HospNum = ? "
                               "AND IdNum = ? AND SummaryCode = ? AND LocationID = ? AND SequenceNumber = ?"),
                {balance, itemId, refNum, hospNum, idNum, summaryCode, locationId, sequenceNumber});
}

// Sets an absolute on-hand count. RecomputeStockCardBalance instead moves on-hand by a difference
// through hospitaldb::moveStockOnHand.
void UpdateOnHand(Connection& con, double onHand, const QString& itemId, const QString& locationId) {
    con.execute(QStringLiteral("UPDATE tbInvent SET OnHand = ? WHERE ItemID = ? AND LocationID = ?"),
                {onHand, itemId, locationId});
}

// Takes the IdNum of the earliest-stored line (lowest id) under the reference number. Returns an
// empty string when there is none, so that case looks the same as an empty IdNum.
QString GetStockCardIDNum(Connection& con, const QString& refNum) {
    Recordset rs = con.query(QStringLiteral("SELECT IdNum FROM tbInvStockCard WHERE RefNum = ? ORDER BY id LIMIT 1"),
                             {refNum});
    return rs.isEmpty() ? QString() : CStr(rs.value(QStringLiteral("IDNum")));
}

// Same lookup, but answers a null QVariant when no line exists, so a caller can tell "no line"
// from an empty IdNum.
QVariant GetStockCardIDNumOnConnection(Connection& con, const QString& refNum) {
    Recordset rs = con.query(QStringLiteral("SELECT IDNum FROM tbInvStockCard WHERE RefNum = ? ORDER BY id LIMIT 1"),
                             {refNum});
    return rs.isEmpty() ? QVariant() : QVariant(Text(rs.value(QStringLiteral("IDNum"))));
}

// Looks for any row in billing.tbCashCreditAdvise matching both the OR number and the advise
// number; only whether such a row exists is returned. Errors are raised again with the step
// reached: 104 for the query and 108 for the check.
bool isSaveInStockcard(Connection& con, const QString& receiptNumber, const QString& adviseNumber) {
    int line = 100;
    try {
        line = 104;
        Recordset rs = con.query(QStringLiteral("SELECT Amount FROM billing.tbCashCreditAdvise WHERE ORNumber = ? "
                                                "AND AdviseNo = ? LIMIT 1"),
                                 {receiptNumber, adviseNumber});
        line = 108;
        return !rs.isEmpty();
    } catch (...) {
        raiseAgain(kStockCardModule, QStringLiteral("isSaveInStockcard"), line);
    }
}

} // namespace qx
