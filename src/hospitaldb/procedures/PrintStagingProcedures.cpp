// Procedures of the print staging: charge-slip lines, their preview ("dump") rows, credit-memo
// lines and the cash-sale receipt rows, each keyed by an employee code or a workstation id, the
// patient and the slip; and the read-back of a slip's or memo's posted lines for a reprint.
#include "components/Connection.h"
#include "components/ProcedureArgs.h"
#include "components/RowBatches.h"
#include "hospitaldb/ProcedureBatches.h"

namespace qx::hospitaldb {
namespace {

using namespace procparams;

// Reads a parameter as text by its name upper-cased and without the "@" (e.g. "@strUserID" is read
// as "STRUSERID"); callers trim only key fields such as user, slip, patient and item, and pass
// descriptions, dosage and names unchanged.
QString t(const ProcArgs& a, const char* name) { return a.text(QString::fromLatin1(name)); }
// Reads a parameter as a number, the form every quantity, amount, discount and VAT value takes in
// the staging rows.
double n(const ProcArgs& a, const char* name) { return a.number(QString::fromLatin1(name)); }

// The three values every erase takes: key, patient, slip.
const QVector<ProcParam> kKeyPatientSlip{text("@strUserID", 20), text("@strIdNum", 15), text("@strRefNum", 20)};

// Builds the delete once from the table name and captures it in the returned body, so the erase
// procedures differ only by table; the delete removes every staged row that matches all three
// trimmed values (key, patient, slip) and returns no recordset.
ProcedureBody eraseFrom(const char* table) {
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE UserID = ? AND IdNum = ? AND RefNum = ?").arg(QLatin1String(table));
    return [sql](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        c.execute(sql, {t(a, "STRUSERID").trimmed(), t(a, "STRIDNUM").trimmed(), t(a, "STRREFNUM").trimmed()});
        return std::nullopt;
    };
}

// The same three values as the dump erase below; only the staging table differs.
const ProcedureRegistration eraseCharge{{QStringLiteral("Pharma_EraseCharge"), kKeyPatientSlip,
                                         eraseFrom("tbPharmaChargePrint")}};

const ProcedureRegistration eraseChargeDump{{QStringLiteral("Pharma_EraseCharge_Dump"), kKeyPatientSlip,
                                             eraseFrom("tbPharmaChargePrintDump")}};

// The columns of a staged charge-slip line, in the order chargePrintRow gives them.
const QStringList kChargePrintColumns = QStringLiteral(
    "UserID RefNum Description Quantity Amount IdNum ItemID UnitPrice Discount DiscountType Dosage Nurse SCNumber "
    "DiscountPercentage IsVATExempt TaxableAmount VATAmount OrigUnitPrice NetAmount").split(QLatin1Char(' '));

// Gives 19 values matching kChargePrintColumns one to one, so a column added there needs a value
// at the same position here; the VAT-exempt flag is stored as 1 or 0.
QVariantList chargePrintRow(const ProcArgs& a) {
    return {t(a, "STRUSERID").trimmed(), t(a, "STRREFNUM").trimmed(), t(a, "STRDESCRIPTION"), n(a, "INTQUANTITY"),
            n(a, "MONAMOUNT"), t(a, "STRIDNUM").trimmed(), t(a, "STRITEMID").trimmed(), n(a, "MONUNITPRICE"),
            n(a, "MONDISCOUNT"), t(a, "DISCOUNTTYPE"), t(a, "DOSAGE"), t(a, "NURSE"), t(a, "SCNUMBER"),
            n(a, "DISCOUNTPERCENTAGE"), a.flag(QStringLiteral("ISVATEXEMPT")) ? 1 : 0, n(a, "TAXABLEAMOUNT"),
            n(a, "VATAMOUNT"), n(a, "ORIGUNITPRICE"), n(a, "NETAMOUNT")};
}

// appendChargePrints also looks up this declaration by name and decodes each batch row through it,
// so its parameter names must stay in step with what chargePrintRow reads.
const ProcedureRegistration appendCharge{{
    QStringLiteral("Pharma_AppendCharge"),
    {text("@strUserID", 20), text("@strRefNum", 20), text("@strDescription", 200),
     typed("@intQuantity", ParamType::Double), typed("@monAmount", ParamType::Double), text("@strIdNum", 15),
     text("@strItemID", 15), typed("@monUnitPrice", ParamType::Double), typed("@monDiscount", ParamType::Double),
     text("@DiscountType", 50), text("@Dosage", 50), text("@Nurse", 100), text("@SCNumber", 30),
     typed("@DiscountPercentage", ParamType::Double), typed("@isVATExempt", ParamType::Flag),
     typed("@TaxableAmount", ParamType::Double), typed("@VATAmount", ParamType::Double),
     typed("@OrigUnitPrice", ParamType::Double), typed("@NetAmount", ParamType::Double)},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        // The column list and the placeholder count both come from kChargePrintColumns, keeping
        // this single insert in the same column order as the batch insert in appendChargePrints.
        c.execute(QStringLiteral("INSERT INTO tbPharmaChargePrint (%1) VALUES (%2)")
                      .arg(kChargePrintColumns.join(QStringLiteral(", ")), placeholderList(int(kChargePrintColumns.size()))),
                  chargePrintRow(a));
        return std::nullopt;
    }}};

// The dump row carries no dosage, VAT, taxable, original-price or net figure, and takes
// DiscountPercentage before DiscountType; its order is written out in the insert below rather than
// shared with the staged line.
const ProcedureRegistration appendChargeDump{{
    QStringLiteral("Pharma_AppendCharge_dump"),
    {text("@strUserID", 20), text("@strRefNum", 20), text("@strDescription", 200),
     typed("@intQuantity", ParamType::Double), typed("@monAmount", ParamType::Double), text("@strIdNum", 15),
     text("@strItemID", 15), typed("@monUnitPrice", ParamType::Double), typed("@monDiscount", ParamType::Double),
     typed("@DiscountPercentage", ParamType::Double), text("@DiscountType", 50), text("@Nurse", 100),
     text("@SCNumber", 30)},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        c.execute(QStringLiteral("INSERT INTO tbPharmaChargePrintDump (UserID, RefNum, Description, Quantity, Amount, IdNum, "
                                 "ItemID, UnitPrice, Discount, DiscountPercentage, DiscountType, Nurse, SCNumber) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {t(a, "STRUSERID").trimmed(), t(a, "STRREFNUM").trimmed(), t(a, "STRDESCRIPTION"),
                   n(a, "INTQUANTITY"), n(a, "MONAMOUNT"), t(a, "STRIDNUM").trimmed(), t(a, "STRITEMID").trimmed(),
                   n(a, "MONUNITPRICE"), n(a, "MONDISCOUNT"), n(a, "DISCOUNTPERCENTAGE"), t(a, "DISCOUNTTYPE"),
                   t(a, "NURSE"), t(a, "SCNUMBER")});
        return std::nullopt;
    }}};

// The posting employee's name as the slips print it.
const QString kEncoder = QStringLiteral("COALESCE((SELECT TRIM(COALESCE(p.FirstName, '') || ' ' || COALESCE(p.LastName, '')) "
                                        "FROM password.tbPasswordMaster p WHERE p.EmployeeID = s.UserID), '')");

// The dispenser who issued the line, by name.
const QString kDispenser = QStringLiteral("COALESCE((SELECT TRIM(COALESCE(p.FirstName, '') || ' ' || COALESCE(p.LastName, '')) "
                                          "FROM password.tbPasswordMaster p "
                                          "WHERE p.EmployeeID = CAST(CAST(s.DispenserCode AS INTEGER) AS TEXT)), '')");

// A reprint restages from what was posted, not from earlier staging rows. RequestDate is the
// nursing request the line served (Null for a line posted without one).
const ProcedureRegistration getChargePrint{{
    QStringLiteral("Pharma_GetChargePrint"),
    {text("@strIdNum", 15), text("@strRefNum", 20)},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        // %1 is kEncoder and %2 kDispenser, so swapping the arg order swaps the two names. The
        // dispenser code is cast to integer and back, so a code like '00123' matches employee
        // '123'. UnitPrice is Amount / Quantity, e.g. 150 over 3 gives 50, and 0 when the quantity
        // is 0. RequestDate is the earliest date among nursing rows with the line's request
        // number. Only 'PH' stock-card lines are read, ordered by date and then id.
        return c.query(QStringLiteral("SELECT s.UserID AS UserID, %2 AS DispenserName, %1 AS Encoder, s.TransDate AS DateTrans, "
                                      "s.RefNum AS refnum, s.ItemID AS ItemID, s.IdNum AS IDNum, s.Quantity AS Quantity, "
                                      "s.Amount AS Amount, s.DosageID AS DosageID, "
                                      "CASE WHEN s.Quantity <> 0 THEN s.Amount / s.Quantity ELSE 0 END AS UnitPrice, "
                                      "COALESCE(s.Discount, 0) AS Discount, COALESCE(s.DiscountRevenueID, '') AS DiscountType, "
                                      "(SELECT MIN(n.RequestDate) FROM station.tbNurseCommunicationFile n "
                                      "WHERE n.RequestNumber = s.RequestNumber) AS RequestDate "
                                      "FROM tbInvStockCard s WHERE s.IdNum = ? AND s.RefNum = ? AND s.SummaryCode = 'PH' "
                                      "ORDER BY s.TransDate, s.id")
                           .arg(kEncoder, kDispenser),
                       {t(a, "STRIDNUM").trimmed(), t(a, "STRREFNUM").trimmed()});
    },
    true}};

const ProcedureRegistration getCMPrint{{
    QStringLiteral("Pharma_GetCMPrint"),
    {text("@strIdNum", 15), text("@strRefNum", 20)},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        // Selects stock-card lines by credit-memo number rather than by slip and applies no
        // summary-code filter; the memo number comes back as refnum and the line's stored slip
        // number as ChargeSlip.
        return c.query(QStringLiteral("SELECT s.UserID AS UserID, %2 AS DispenserName, %1 AS Encoder, s.ItemID AS ItemID, "
                                      "s.IdNum AS IDNum, s.Quantity AS Quantity, s.Amount AS Amount, "
                                      "s.CreditMemoNum AS refnum, s.RefNum AS ChargeSlip "
                                      "FROM tbInvStockCard s WHERE s.IdNum = ? AND s.CreditMemoNum = ? "
                                      "ORDER BY s.TransDate, s.id")
                           .arg(kEncoder, kDispenser),
                       {t(a, "STRIDNUM").trimmed(), t(a, "STRREFNUM").trimmed()});
    },
    true}};

// Has its own delete rather than eraseFrom because its key parameter is @strID, read as STRID,
// with shorter lengths than kKeyPatientSlip.
const ProcedureRegistration eraseCM{{
    QStringLiteral("Pharma_EraseCM"),
    {text("@strID", 10), text("@strIdNum", 10), text("@strRefNum", 10)},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        c.execute(QStringLiteral("DELETE FROM tbPharmaCMPrint WHERE UserID = ? AND IdNum = ? AND RefNum = ?"),
                  {t(a, "STRID").trimmed(), t(a, "STRIDNUM").trimmed(), t(a, "STRREFNUM").trimmed()});
        return std::nullopt;
    }}};

// The amount arrives as @monQuantity (Money) and is stored in Amount; QtyIssued is read as an
// integer, while Quantity is read as a number.
const ProcedureRegistration appendCM{{
    QStringLiteral("Pharma_AppendCM"),
    {text("@strUserID", 10), text("@strRefNum", 10), text("@strDescription", 90),
     typed("@intQuantity", ParamType::Double), typed("@monQuantity", ParamType::Money), text("@strChargeSlip", 30),
     typed("@intQtyIssued", ParamType::Integer), text("@strIdNum", 10)},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        c.execute(QStringLiteral("INSERT INTO tbPharmaCMPrint (UserID, RefNum, Description, Quantity, Amount, ChargeSlip, "
                                 "QtyIssued, IdNum) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {t(a, "STRUSERID").trimmed(), t(a, "STRREFNUM").trimmed(), t(a, "STRDESCRIPTION"),
                   n(a, "INTQUANTITY"), n(a, "MONQUANTITY"), t(a, "STRCHARGESLIP").trimmed(),
                   a.integer(QStringLiteral("INTQTYISSUED")), t(a, "STRIDNUM").trimmed()});
        return std::nullopt;
    }}};

// Clears every cash-receipt staging row of the key, whatever the patient or slip.
const ProcedureRegistration deleteCashPrint{{
    QStringLiteral("Pharma_DeleteCashPrint"),
    {text("@strUserID", 10)},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        c.execute(QStringLiteral("DELETE FROM tbPharmaCashPrint WHERE UserID = ?"), {t(a, "STRUSERID").trimmed()});
        return std::nullopt;
    }}};

} // namespace

// Writes a batch of staged charge lines in one insert; an empty batch writes nothing. Each row's
// value map is decoded through Pharma_AppendCharge's declaration, so the map uses that procedure's
// parameter names. The optional columns isMDRP, SCPWDID and S2ID are added only when some row uses
// them, and each row then gets a value for each added column, so all rows have the same width.
void appendChargePrints(Connection& c, const QVector<ChargePrintRow>& rows) {
    if (rows.isEmpty())
        return;
    // Reuses the single-line append's declaration, so batch rows are read exactly as that
    // procedure reads its parameters.
    const ProcedureDecl* procedure = ProcedureRegistry::instance().find(QStringLiteral("Pharma_AppendCharge"));
    // First pass: one flag per optional column, set when any row is MDRP or has a non-null SC/PWD
    // or S2 id; e.g. MDRP values false, true, false give anyMdrp true.
    bool anyMdrp = false, anyScpwd = false, anyS2 = false;
    for (const ChargePrintRow& row : rows) {
        anyMdrp = anyMdrp || row.mdrp;
        anyScpwd = anyScpwd || !row.scpwdId.isNull();
        anyS2 = anyS2 || !row.s2Id.isNull();
    }
    // Optional columns follow the 19 fixed ones in the order isMDRP, SCPWDID, S2ID; the per-row
    // appends below use the same order, and the insert depends on the two matching.
    QStringList columns = kChargePrintColumns;
    if (anyMdrp)
        columns << QStringLiteral("isMDRP");
    if (anyScpwd)
        columns << QStringLiteral("SCPWDID");
    if (anyS2)
        columns << QStringLiteral("S2ID");
    QVector<QVariantList> values;
    values.reserve(rows.size());
    for (const ChargePrintRow& row : rows) {
        // E.g. with three rows where only the second has an S2 id, the column list gains only
        // S2ID; the first and third rows append their null id and the second appends its id, so
        // every row still has 20 values.
        QVariantList v = chargePrintRow(readProcedureArgs(*procedure, row.values));
        if (anyMdrp)
            v << (row.mdrp ? 1 : 0);
        if (anyScpwd)
            v << row.scpwdId;
        if (anyS2)
            v << row.s2Id;
        values << v;
    }
    // All rows go to tbPharmaChargePrint under one shared column list.
    insertRows(c, QStringLiteral("tbPharmaChargePrint"), columns, values);
}

} // namespace qx::hospitaldb
