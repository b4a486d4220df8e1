/*
 * Writes and clears the staging rows that charge slips, previews, credit memos and cash receipts
 * are printed from, each through a stored procedure keyed by the staging key, the patient and the
 * slip. A charge-slip line is written by Pharma_AppendCharge and, when it carries an MDRP,
 * senior/PWD or S2 mark, is then updated by a plain UPDATE that has to find the row by the key
 * values the procedure stored; storedByAppendCharge repeats the procedure's cutting and trimming
 * so the two agree. AppendChargePrints stages a whole save in one batch, giving each row the marks
 * it would hold after the one-by-one calls. ClearChargePrint reports its errors and
 * DeleteCashPrint rethrows them under its own source name; the other calls let them reach the
 * caller.
 */
#include "charging/PrintStaging.h"
#include "components/AppError.h"
#include "components/Connection.h"
#include "components/Procedures.h"
#include "components/TextCut.h"
#include "hospitaldb/ProcedureBatches.h"
#include "platform/ErrorHandling.h"
#include "platform/Values.h"

#include <QHash>

namespace qx {

namespace {

// The module name ClearChargePrint reports its errors under.
const QString kPrintStagingModule = QStringLiteral("mdlMain");

// The discount type goes as text to a server that declares it as text, else as its number.
QVariant discountTypeValue(const QString& discountType) {
    const ProcedureDecl* decl = ProcedureRegistry::instance().find(QStringLiteral("Pharma_AppendCharge"));
    if (decl)
        for (const ProcParam& p : decl->params)
            if (p.name == QLatin1String("DISCOUNTTYPE") && p.type != ParamType::Text)
                return ToDouble(discountType);
    return discountType;
}

// A text as Pharma_AppendCharge stores it: cut to the declared size (never inside a surrogate
// pair) and trimmed, so that the marks find the row it wrote.
QString storedByAppendCharge(const char* param, const QString& value) {
    QString v = value;
    // Parameter names are matched without the "@"; a size of 0 or no declaration leaves the value
    // only trimmed, e.g. "AB  CD" with size 4 is cut to "AB  " and stored as "AB".
    if (const ProcedureDecl* decl = ProcedureRegistry::instance().find(QStringLiteral("Pharma_AppendCharge")))
        for (const ProcParam& p : decl->params)
            if (p.name == QLatin1String(param) && p.size > 0)
                v = leftWholeChars(v, p.size);
    return v.trimmed();
}

// Shared by the single and the batched append so both write the same row; description, nurse and
// senior-citizen number are cut to 200, 100 and 20 whole characters, and the quantity text is
// turned into a number here.
QVariantMap appendChargeValues(const ChargePrintLine& l) {
    return {{QStringLiteral("@STRUSERID"), l.key},
            {QStringLiteral("@STRREFNUM"), l.refNum},
            {QStringLiteral("@STRDESCRIPTION"), leftWholeChars(l.description, 200)},
            {QStringLiteral("@INTQUANTITY"), ToDouble(l.quantity)},
            {QStringLiteral("@MONAMOUNT"), l.amount},
            {QStringLiteral("@STRIDNUM"), l.idNum},
            {QStringLiteral("@STRITEMID"), l.itemId},
            {QStringLiteral("@MONUNITPRICE"), l.unitPrice},
            {QStringLiteral("@MONDISCOUNT"), l.discount},
            {QStringLiteral("@DISCOUNTTYPE"), discountTypeValue(l.discountType)},
            {QStringLiteral("@DOSAGE"), l.dosage},
            {QStringLiteral("@NURSE"), leftWholeChars(l.nurse, 100)},
            {QStringLiteral("@SCNUMBER"), leftWholeChars(l.scNumber, 20)},
            {QStringLiteral("@DISCOUNTPERCENTAGE"), l.discountPercentage},
            {QStringLiteral("@ISVATEXEMPT"), l.vatExempt},
            {QStringLiteral("@TAXABLEAMOUNT"), l.taxableAmount},
            {QStringLiteral("@VATAMOUNT"), l.vatAmount},
            {QStringLiteral("@ORIGUNITPRICE"), l.origUnitPrice},
            {QStringLiteral("@NETAMOUNT"), l.netAmount}};
}

} // namespace

void ClearChargePrint(Connection& con, const QString& key, const QString& idNum, const QString& refNum, bool useDump) {
    // Every error is caught, reported with number 0 and not rethrown, so a caller never sees this
    // call fail.
    try {
        con.callProcedure(useDump ? QStringLiteral("Pharma_EraseCharge_Dump") : QStringLiteral("Pharma_EraseCharge"),
                          {{QStringLiteral("@strUserID"), key},
                           {QStringLiteral("@strIdNum"), idNum},
                           {QStringLiteral("@strRefNum"), refNum}});
    } catch (...) {
        reportApplicationError(kPrintStagingModule, QStringLiteral("ClearChargePrint"), 0);
    }
}

void AppendChargePrint(Connection& con, const ChargePrintLine& l) {
    con.callProcedure(QStringLiteral("Pharma_AppendCharge"), appendChargeValues(l));
    // Only the value 1 marks the line; 0 and any other value leave isMDRP untouched.
    const bool mdrp = l.mdrp == 1;
    // A line with no mark needs no second statement.
    if (!mdrp && l.scpwdId.isEmpty() && l.s2Id.isEmpty())
        return;
    QStringList sets;
    QVariantList binds;
    if (mdrp)
        sets << QStringLiteral("isMDRP = 1");
    if (!l.scpwdId.isEmpty()) {
        sets << QStringLiteral("SCPWDID = ?");
        binds << l.scpwdId;
    }
    if (!l.s2Id.isEmpty()) {
        sets << QStringLiteral("S2ID = ?");
        binds << l.s2Id;
    }
    // The staging key and patient too: rows of other workstations and patients are not this line.
    // Every key as the row holds it; the item code stays as stored.
    const QString sql = QStringLiteral("UPDATE tbPharmaChargePrint SET %1 WHERE RefNum = ? AND ItemID = ? AND UserID = ? AND IdNum = ?")
                            .arg(sets.join(QStringLiteral(", ")));
    // The SET values were bound first, so the four keys follow in the order of their WHERE
    // placeholders; each is cut and trimmed as the procedure stored it, since a longer or padded
    // value would match no row.
    binds << storedByAppendCharge("STRREFNUM", l.refNum) << storedByAppendCharge("STRITEMID", l.itemId)
          << storedByAppendCharge("STRUSERID", l.key) << storedByAppendCharge("STRIDNUM", l.idNum);
    con.execute(sql, binds);
}

void AppendChargePrints(Connection& con, const std::vector<ChargePrintLine>& lines) {
    // A line's marks went to every row of its item on the slip staged so far: a row carries the
    // marks of the last line of its item at or after it.
    QVector<hospitaldb::ChargePrintRow> rows(qsizetype(lines.size()));
    QHash<QString, hospitaldb::ChargePrintRow> laterMarks;
    // Walking back, laterMarks holds the marks of this line and every later line of the same key.
    // Example: lines A (no mark), B (MDRP), C (senior id "S1") of one item give C only S1, and B
    // and A both MDRP and S1, as B's and C's updates would leave them.
    for (qsizetype i = qsizetype(lines.size()) - 1; i >= 0; --i) {
        const ChargePrintLine& l = lines[size_t(i)];
        // The unit separator keeps keys apart that plain joining would merge, such as slip "A"
        // with item "BC" and slip "AB" with item "C".
        const QString item = storedByAppendCharge("STRREFNUM", l.refNum) + QChar(0x1F) +
                             storedByAppendCharge("STRITEMID", l.itemId) + QChar(0x1F) +
                             storedByAppendCharge("STRUSERID", l.key) + QChar(0x1F) +
                             storedByAppendCharge("STRIDNUM", l.idNum);
        hospitaldb::ChargePrintRow& marks = laterMarks[item];
        marks.mdrp = marks.mdrp || l.mdrp == 1;
        // A default QString is null, so the first non-empty id met, the latest line's, wins; empty
        // ids never replace one.
        if (marks.scpwdId.isNull() && !l.scpwdId.isEmpty())
            marks.scpwdId = l.scpwdId;
        if (marks.s2Id.isNull() && !l.s2Id.isEmpty())
            marks.s2Id = l.s2Id;
        // rows keeps the lines' own order; only the marks come from later lines.
        rows[i] = {appendChargeValues(l), marks.mdrp, marks.scpwdId, marks.s2Id};
    }
    hospitaldb::appendChargePrints(con, rows);
}

void AppendChargePrintDump(Connection& con, const QString& key, const QString& refNum, const QString& description,
                           double quantity, double amount, const QString& idNum, const QString& itemId,
                           double unitPrice, double discount, double discountPercentage,
                           const QString& discountType, const QString& nurse, const QString& scNumber) {
    // The discount type always goes as text here and the quantity is already a number; the same
    // cuts as the charge-slip append apply.
    con.callProcedure(QStringLiteral("Pharma_AppendCharge_dump"),
                      {{QStringLiteral("@strUserID"), key},
                       {QStringLiteral("@strRefNum"), refNum},
                       {QStringLiteral("@strDescription"), leftWholeChars(description, 200)},
                       {QStringLiteral("@intQuantity"), quantity},
                       {QStringLiteral("@monAmount"), amount},
                       {QStringLiteral("@strIdNum"), idNum},
                       {QStringLiteral("@strItemID"), itemId},
                       {QStringLiteral("@monUnitPrice"), unitPrice},
                       {QStringLiteral("@monDiscount"), discount},
                       {QStringLiteral("@DiscountPercentage"), discountPercentage},
                       {QStringLiteral("@DiscountType"), discountType},
                       {QStringLiteral("@Nurse"), leftWholeChars(nurse, 100)},
                       {QStringLiteral("@SCNumber"), leftWholeChars(scNumber, 20)}});
}

void EraseCreditMemoPrint(Connection& con, const QString& key, const QString& idNum, const QString& refNum) {
    con.callProcedure(QStringLiteral("Pharma_EraseCM"), {{QStringLiteral("@strID"), key},
                                                          {QStringLiteral("@strIdNum"), idNum},
                                                          {QStringLiteral("@strRefNum"), refNum}});
}

void AppendCreditMemoPrint(Connection& con, const QString& key, const QString& refNum, const QString& description,
                           double quantity, double amount, const QString& chargeSlip, qint16 quantityIssued,
                           const QString& idNum) {
    // The description is cut to 90 whole characters; errors reach the caller.
    con.callProcedure(QStringLiteral("Pharma_AppendCM"), {{QStringLiteral("@strUserID"), key},
                                                           {QStringLiteral("@strRefNum"), refNum},
                                                           {QStringLiteral("@strDescription"), leftWholeChars(description, 90)},
                                                           {QStringLiteral("@intQuantity"), quantity},
                                                           {QStringLiteral("@monQuantity"), amount},
                                                           {QStringLiteral("@strChargeSlip"), chargeSlip},
                                                           {QStringLiteral("@intQtyIssued"), quantityIssued},
                                                           {QStringLiteral("@strIdNum"), idNum}});
}

void DeleteCashPrint(Connection& con, const QString& key) {
    try {
        con.callProcedure(QStringLiteral("Pharma_DeleteCashPrint"), {{QStringLiteral("@strUserID"), key}});
    } catch (...) {
        // The error is rethrown with its number and description kept, under
        // "mdlMain.DeleteCashPrint" as its source.
        const AppError e = currentError();
        throw AppError(e.number(), QStringLiteral("mdlMain.DeleteCashPrint"), e.description()).keepConditionOf(e);
    }
}

} // namespace qx
