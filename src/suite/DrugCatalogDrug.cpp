/*
 * Drug look-ups and stock card posting for a catalog component, with each call going through c_
 * under its member name. SearchDrug fills item_ from the item master joined to generic name,
 * supplier and the location's inventory row. DrugsFound reports which of many typed codes name an
 * item, querying in row chunks. AppendStockCard and AppendStockCards turn arguments into
 * StockCardLine values and post them through DrugCatalogStockCard.
 */
#include "suite/DrugCatalogDrug.h"

#include "components/RowBatches.h"

namespace qx::suite {

namespace {
// Returns a Null or missing value as 0, so an item with no inventory row at the location reads as
// zero stock and zero prices.
double num(const Recordset& rs, const char* field) { return rs.value(QString::fromLatin1(field)).toDouble(); }
// How a typed code finds its item: blanks and case aside, matched by the server itself.
const QString kSameItemCode = QStringLiteral("UPPER(TRIM(m.ItemID)) = UPPER(TRIM(%1))");
} // namespace

// Prices and stock are the location's. Given a patient key (the callers' stock-per-location
// search), an item the location does not stock is not found. A miss clears the current item so
// that no caller reads the previous one's values.
bool DrugCatalogDrug::SearchDrug(const QString& code, const std::optional<QString>& location,
                                 const std::optional<QString>& patientKey) {
    item_ = Item{};
    // A missing or blank location falls back to defaultLocation(). Any other location is trimmed
    // first, so " A " becomes "A".
    const QString loc = location && !location->trimmed().isEmpty() ? location->trimmed() : defaultLocation();
    // The first placeholder binds the location for the inventory join and the second binds the
    // code. Only whether patientKey is present matters here, not its value.
    Recordset rs = c_("SearchDrug").query(
        QStringLiteral(
            "SELECT m.ItemID, m.ItemName, m.ItemDesc, m.ItemStatus, m.Unrestricted, m.OralOrInjectible, "
            "m.isSeniorDiscounted, m.ListCost, m.AverageCost, m.Barcode, g.GenericName, s.SupplierName, "
            "i.OnHand, i.SellingPriceIn, i.SellingPriceOut, i.RateA, i.RateB, i.MarkupIn, i.MarkupOut, "
            "i.MacDiscPercent, i.MacDiscAmount, i.MacExpiry "
            "FROM tbInvMaster m LEFT JOIN tbForGeneric g ON g.GenericID = m.GenericID "
            "LEFT JOIN tbInvSupplier s ON s.SupplierID = m.SupplierID "
            "LEFT JOIN tbInvent i ON i.ItemID = m.ItemID AND i.LocationID = ? "
            "WHERE ") + kSameItemCode.arg(QStringLiteral("?")) +
            (patientKey ? QStringLiteral(" AND i.ItemID IS NOT NULL") : QString()),
        {loc, code});
    if (rs.isEmpty())
        return false;
    item_.code = rs.text(QStringLiteral("ItemID"));
    item_.name = rs.text(QStringLiteral("ItemName"));
    item_.description = rs.text(QStringLiteral("ItemDesc"));
    item_.genericName = rs.text(QStringLiteral("GenericName"));
    // Only an ItemStatus of exactly 1 gives 1. Any other value, Null included, gives 0.
    item_.status = num(rs, "ItemStatus") == 1 ? 1 : 0;
    // A Null flag means the item was never restricted.
    item_.unrestricted = rs.isNull(QStringLiteral("Unrestricted")) || num(rs, "Unrestricted") != 0;
    // Kept as the raw column value, Null included.
    item_.oralOrInjectible = rs.value(QStringLiteral("OralOrInjectible"));
    item_.seniorDiscounted = num(rs, "isSeniorDiscounted") != 0;
    item_.listCost = num(rs, "ListCost");
    item_.supplier.SupplierName = rs.text(QStringLiteral("SupplierName"));
    DrugCatalog::InventRecord& inv = item_.invent;
    inv.StockOnHand = num(rs, "OnHand");
    inv.AverageCost = num(rs, "AverageCost");
    inv.SellingPriceIn = num(rs, "SellingPriceIn");
    inv.SellingPriceOut = num(rs, "SellingPriceOut");
    inv.RateA = num(rs, "RateA");
    inv.RateB = num(rs, "RateB");
    inv.MarkupIn = num(rs, "MarkupIn");
    inv.MarkupOut = num(rs, "MarkupOut");
    inv.MacDiscPercent = num(rs, "MacDiscPercent");
    inv.MacDiscAmount = num(rs, "MacDiscAmount");
    inv.Barcode = rs.text(QStringLiteral("Barcode"));
    // A Null expiry leaves the date as the Item{} reset made it, never the previous item's date.
    if (!rs.isNull(QStringLiteral("MacExpiry")))
        inv.MacExpiry = rs.dateTime(QStringLiteral("MacExpiry")).date();
    return true;
}

QSet<QString> DrugCatalogDrug::DrugsFound(const QStringList& codes) {
    // Duplicates are dropped, keeping first-seen order, so each code is sent once.
    QStringList distinct;
    for (const QString& code : codes)
        if (!distinct.contains(code))
            distinct << code;
    QSet<QString> found;
    // Each chunk binds its count codes into a VALUES list. The set holds codes as they were typed,
    // so {"a", "A"} matching item "A" gives both "a" and "A".
    forEachRowChunk(int(distinct.size()), [&](int first, int count) {
        const Recordset rs = c_("DrugsFound").query(
            QStringLiteral("WITH typed(code) AS (VALUES %1) SELECT code FROM typed "
                           "WHERE EXISTS (SELECT 1 FROM tbInvMaster m WHERE %2)")
                .arg(valueRows(count, 1), kSameItemCode.arg(QStringLiteral("typed.code"))),
            QVariantList(distinct.begin() + first, distinct.begin() + first + count));
        for (int r = 0; r < rs.recordCount(); ++r)
            found.insert(rs.valueAt(r, 0).toString());
    });
    return found;
}

void DrugCatalogDrug::AppendStockCard(const DrugCatalog::StockCardArgs& args) {
    // Posts a single line. The batch form posts all of its converted lines in one postAll call.
    DrugCatalogStockCard(c_("AppendStockCard")).post(StockCardLine::fromArgs(args));
}

void DrugCatalogDrug::AppendStockCards(const QVector<DrugCatalog::StockCardArgs>& lines) {
    QVector<StockCardLine> read;
    read.reserve(lines.size());
    for (const DrugCatalog::StockCardArgs& args : lines)
        read.push_back(StockCardLine::fromArgs(args));
    DrugCatalogStockCard(c_("AppendStockCards")).postAll(std::move(read));
}

} // namespace qx::suite
