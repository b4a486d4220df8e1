/*
 * Reads the prices, flags and rates of charge lines from the item master, the per-location
 * inventory, the hospital-info table and stored procedures. Small helpers turn the first row's
 * column into a value: money rounds to four decimals, number and flag give 0 and false when there
 * is no row, and twoDecimalPrice formats to two places. The HMO, VA, sponsorship-programme and
 * GSIS prices go through specialLinePrice. It reports a Null price, or an AppError that is not an
 * unreachable database, in a message box and prices the line at 0; an unreachable database is
 * rethrown. LoadGSISRates fills the two global rates declared here.
 */
#include "charging/PriceLookups.h"

#include "components/AppError.h"
#include "components/Connection.h"
#include "components/Locations.h"
#include "components/PlatformServices.h"
#include "components/RowBatches.h"
#include "platform/Values.h"
#include "shell/Switches.h"

#include <functional>
#include <optional>

namespace qx {

// Both rates stay 0 until LoadGSISRates runs, and they are set back to 0 when the hospital-info
// table has no row.
double gGSISDependentRate = 0;
double gGSISMemberRate = 0;

namespace {

// The first row's column; nothing when there is no row.
std::optional<QVariant> firstValue(const Recordset& rs, const QString& column) {
    // An empty recordset gives nullopt, which each converter below turns into 0 or false; a row
    // whose column is Null gives a Null QVariant instead.
    if (rs.isEmpty())
        return std::nullopt;
    return rs.value(column);
}

std::optional<QVariant> queryFirst(Connection& con, const QString& sql, const QVariantList& binds, const QString& column) {
    return firstValue(con.query(sql, binds), column);
}

std::optional<QVariant> procedureFirst(Connection& con, const QString& name, const QVariantMap& values,
                                       const QString& column) {
    // A procedure call that yields no recordset is treated as an empty one.
    return firstValue(con.callProcedure(name, values).value_or(Recordset()), column);
}

// Money keeps four decimals.
double money(const std::optional<QVariant>& v) { return v ? Round(CDbl(*v), 4) : 0.0; }
// No row gives 0, and the value is not rounded, unlike money.
double number(const std::optional<QVariant>& v) { return v ? CDbl(*v) : 0.0; }
bool flag(const std::optional<QVariant>& v) { return v && CBool(*v); }

// A price to two decimals, halves away from zero, as the pattern "#####00.00" writes it. A Null
// price is an error, never a price of 0.
double twoDecimalPrice(const std::optional<QVariant>& v) {
    // No row prices at 0. Otherwise the value is formatted and read back, so 2.125 becomes "2.13"
    // and then 2.13.
    if (!v)
        return 0;
    return CDbl(Format(*v, QStringLiteral("#####00.00")));
}

QString itemMasterSql(const char* column) {
    // The column name is spliced into the SQL and the item code is bound; COALESCE turns a Null
    // column into 0, so a found item never yields Null.
    return QStringLiteral("SELECT COALESCE(%1, 0) AS %1 FROM tbInvMaster WHERE ItemID = ?").arg(QString::fromLatin1(column));
}

} // namespace

double GetMDRPDrugPrice(Connection& con, const QString& itemCode) {
    return number(queryFirst(con, itemMasterSql("MDRPDrugPrice"), {itemCode}, QStringLiteral("MDRPDrugPrice")));
}

qint16 GetMDRPFlag(Connection& con, const QString& itemCode) {
    // The flag is narrowed to 1 or 0; no row gives 0.
    return flag(queryFirst(con, itemMasterSql("isMDRP"), {itemCode}, QStringLiteral("isMDRP"))) ? 1 : 0;
}

bool IsItemSeniorDiscounted(Connection& con, const QString& itemCode) {
    return flag(queryFirst(con, itemMasterSql("isSeniorDiscounted"), {itemCode}, QStringLiteral("isSeniorDiscounted")));
}

bool IsItemVATExempt(Connection& con, const QString& itemCode) {
    return flag(queryFirst(con, itemMasterSql("isVATExempt"), {itemCode}, QStringLiteral("isVATExempt")));
}

QHash<QString, AssessedItem> AssessedItems(Connection& con, const QStringList& itemCodes) {
    QStringList codes;
    // Duplicate codes are dropped while the first-seen order is kept, so each code is bound once.
    for (const QString& code : itemCodes)
        if (!codes.contains(code))
            codes << code;
    QHash<QString, AssessedItem> items;
    // forEachRowChunk hands out batches by index; each query binds exactly count placeholders,
    // taken from codes[first] to codes[first + count - 1].
    forEachRowChunk(int(codes.size()), [&](int first, int count) {
        const Recordset rs = con.query(
            QStringLiteral("SELECT m.ItemID, COALESCE(m.isVATExempt, 0) AS isVATExempt, COALESCE(g.GenericName, '') AS Generic, "
                           "COALESCE(m.isSeniorDiscounted, 0) AS isSeniorDiscounted "
                           "FROM tbInvMaster m LEFT JOIN tbForGeneric g ON g.GenericID = m.GenericID "
                           "WHERE m.ItemID IN (%1)")
                .arg(placeholderList(count)),
            QVariantList(codes.begin() + first, codes.begin() + first + count));
        // Within a batch, the first row returned for a code wins. Codes the query does not return
        // are absent from the hash, so callers must handle a missing key.
        for (int r = 0; r < rs.recordCount(); ++r)
            if (const QString code = rs.valueAt(r, 0).toString(); !items.contains(code))
                items.insert(code, {CBool(rs.valueAt(r, 1)), CStr(rs.valueAt(r, 2)), CBool(rs.valueAt(r, 3))});
    });
    return items;
}

double GetFixedEmployeePrice(Connection& con, const QString& itemCode) {
    return money(queryFirst(con, itemMasterSql("FixedEmp"), {itemCode}, QStringLiteral("FixedEmp")));
}

double GetFixedPrice(Connection& con, const QString& itemCode, const QString& locationId) {
    // Only the given location's row counts here, unlike GetFixedCharge; no row prices at 0.
    return money(queryFirst(con,
                            QStringLiteral("SELECT COALESCE(FixedPrice, 0) AS FixedPrice FROM tbInvent "
                                           "WHERE ItemID = ? AND LocationID = ?"),
                            {itemCode, locationId}, QStringLiteral("FixedPrice")));
}

double GetFixedCharge(Connection& con, const QString& itemCode, const QString& locationId) {
    // Any location's row may hold it; the dispensing location's, then the main pharmacy's come
    // first, so that every run answers the same.
    return money(queryFirst(con,
                            QStringLiteral("SELECT COALESCE(FixedCharge, 0) AS FixedCharge FROM tbInvent WHERE ItemID = ? "
                                           "ORDER BY CASE WHEN COALESCE(FixedCharge, 0) <> 0 THEN 0 ELSE 1 END, "
                                           "CASE WHEN LocationID = ? THEN 0 WHEN LocationID = ? THEN 1 ELSE 2 END, LocationID "
                                           "LIMIT 1"),
                            {itemCode, locationId, kMainPharmacyLocation}, QStringLiteral("FixedCharge")));
}

namespace {

// The price lists' prices of one line (HMO, VA, sponsorship programme, GSIS): a price the server
// cannot give (no value set, or an error of the look-up itself) is told and counts 0, and the
// screen goes on. A database that cannot be reached is the command's to tell.
double specialLinePrice(const QString& which, const std::function<std::optional<QVariant>()>& lookUp,
                        double (*asPrice)(const std::optional<QVariant>&) = twoDecimalPrice, bool tellMissing = true) {
    try {
        // No row (nullopt) skips the message and goes to the converter, which gives 0 without a
        // word. A row whose column is Null or invalid is told, unless tellMissing is false, and
        // priced at 0.
        const std::optional<QVariant> price = lookUp();
        if (price && (price->isNull() || !price->isValid())) {
            if (tellMissing)
                MsgBox(QStringLiteral("The item has no %1 price: it is priced at 0.").arg(which), vbOKOnly);
            return 0;
        }
        return asPrice(price);
    } catch (const AppError& e) {
        // An unreachable database propagates to the caller; any other AppError shows its
        // description and prices the line at 0.
        if (e.databaseUnreachable())
            throw;
        MsgBox(e.description(), vbOKOnly);
        return 0;
    }
}

} // namespace

double GetHMOPrice(Connection& con, const QString& itemCode, const QString& patientId, const QString& locationId) {
    return specialLinePrice(QStringLiteral("HMO"), [&] {
        // With the markup switch on, the price comes from the inventory row: a numeric patientId
        // such as "12345" reads HMOMarkupInPrice, and "A12" reads HMOMarkupOutPrice. Because of
        // COALESCE, this branch never reports a Null price.
        if (gInvSwitchHMOMarkupPrice) {
            const QString column =
                IsNumeric(patientId) ? QStringLiteral("HMOMarkupInPrice") : QStringLiteral("HMOMarkupOutPrice");
            return queryFirst(con,
                              QStringLiteral("SELECT COALESCE(%1, 0) AS HMOPrice FROM tbInvent WHERE ItemID = ? AND "
                                             "LocationID = ?")
                                  .arg(column),
                              {itemCode, locationId}, QStringLiteral("HMOPrice"));
        }
        // With the switch off, the stored procedure supplies the price, and its HMOPrice column
        // may be Null, which is reported.
        return procedureFirst(con, QStringLiteral("PharmaCSR_GetHMOPrice"),
                              {{QStringLiteral("@ItemID"), itemCode}, {QStringLiteral("@LocationID"), locationId}},
                              QStringLiteral("HMOPrice"));
    });
}

double GetVAPrice(Connection& con, const QString& patientId, const QString& itemCode, const QString& locationId) {
    return specialLinePrice(QStringLiteral("VA"), [&] {
        return procedureFirst(con, QStringLiteral("sp_Inv_GetVAPrice"),
                              {{QStringLiteral("@IDNum"), patientId},
                               {QStringLiteral("@ItemID"), itemCode},
                               {QStringLiteral("@LocationID"), locationId}},
                              QStringLiteral("VASellingPrice"));
    });
}

double GetVelmiraPrice(Connection& con, const QString& itemCode, const QString& locationId) {
    return specialLinePrice(QStringLiteral("Velmira"), [&] {
        return procedureFirst(con, QStringLiteral("PharmaCSR_GetVelmiraPrice"),
                              {{QStringLiteral("@ItemID"), itemCode}, {QStringLiteral("@LocationID"), locationId}},
                              QStringLiteral("VelmiraPrice"));
    });
}

// This amount is rounded by money to four decimals rather than two, and a missing value is told
// only when the use is PricesTheLine.
double GetGSISAmount(Connection& con, const QString& itemCode, const QString& locationId, GsisAmountUse use) {
    return specialLinePrice(
        QStringLiteral("GSIS"),
        [&] {
            return procedureFirst(con, QStringLiteral("Pharma_GetGSISAmount"),
                                  {{QStringLiteral("@ItemID"), itemCode},
                                   {QStringLiteral("@LocationID"), locationId},
                                   {QStringLiteral("@PerUnit"), 1}},
                                  QStringLiteral("GSISAmount"));
        },
        money, use == GsisAmountUse::PricesTheLine);
}

double GetDiscountInfo(Connection& con, const QString& cardNumber, const QString& itemCode, const QString& cardTypeId) {
    // No row gives a discount of 0.
    return number(procedureFirst(con, QStringLiteral("Pharma_GetDiscountInfo"),
                                 {{QStringLiteral("@CardNum"), cardNumber},
                                  {QStringLiteral("@ItemID"), itemCode},
                                  {QStringLiteral("@CardTypeID"), cardTypeId}},
                                 QStringLiteral("Discount")));
}

double CountPurchasedItem(Connection& con, const QString& cardNumber, const QString& itemCode,
                          const QString& cardTypeId) {
    return number(procedureFirst(con, QStringLiteral("sp_Pharma_CountPurchasedItem"),
                                 {{QStringLiteral("@CardNum"), cardNumber},
                                  {QStringLiteral("@ItemID"), itemCode},
                                  {QStringLiteral("@CardTypeID"), cardTypeId}},
                                 QStringLiteral("Quantity")));
}

QString GetActualAmount(Connection& con, const QString& slipNumber, const QString& itemCode) {
    const auto amount = procedureFirst(con, QStringLiteral("Pharma_GetActualAmount"),
                                       {{QStringLiteral("@RefNum"), slipNumber}, {QStringLiteral("@ItemID"), itemCode}},
                                       QStringLiteral("Amount"));
    // No row gives the string "0", never an empty string.
    return amount ? Text(*amount) : QStringLiteral("0");
}

double GetHospitalDiscountRate(Connection& con, int kind) {
    static const char* const columns[] = {"SeniorDiscount", "CashEmployeeDiscount", "CashEmployeeDiscount2"};
    // kind picks the column at index kind - 1, so kind 2 reads CashEmployeeDiscount; any other
    // kind throws before a query runs.
    if (kind < 1 || kind > 3)
        throw AppError(kDbErrorNumber, QStringLiteral("GetHospitalDiscountRate"),
                       QStringLiteral("Command text was not set for the command object."));
    // The row with the lowest id in the hospital-info table is read; no row gives 0.
    return number(queryFirst(con,
                             QStringLiteral("SELECT COALESCE(%1, 0) AS Discount FROM patient_data.tbHospitalInfo "
                                            "ORDER BY id LIMIT 1")
                                 .arg(QString::fromLatin1(columns[kind - 1])),
                             {}, QStringLiteral("Discount")));
}

void LoadGSISRates(Connection& con) {
    // LIMIT 1 without ORDER BY takes whichever row the server returns first.
    Recordset rs = con.query(QStringLiteral("SELECT COALESCE(GSISDependent, 0) AS Dependent, COALESCE(GSISMember, 0) AS Member "
                                            "FROM tbHospitalInfo LIMIT 1"));
    gGSISDependentRate = rs.isEmpty() ? 0 : CDbl(rs.value(QStringLiteral("Dependent")));
    gGSISMemberRate = rs.isEmpty() ? 0 : CDbl(rs.value(QStringLiteral("Member")));
}

} // namespace qx
