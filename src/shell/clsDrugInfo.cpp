/*
 * Looks up one drug at one location through the Drug_MiniInfo procedure and copies its row into
 * the fields of a single clsDrugInfo that gDrugInfo creates on first call and keeps for the run.
 * Search returns false and keeps the fields as they were when the procedure gives no row or an
 * empty set.
 */
#include "shell/clsDrugInfo.h"

#include "components/AppError.h"
#include "components/Connection.h"
#include "shell/Session.h"

namespace qx {

namespace {
const QString kDrugInfoSource = QStringLiteral("clsDrugInfo.Search");

// A null column raises error 94 instead of becoming 0 or an empty text, so the caller learns the
// row was incomplete.
QVariant requiredValue(const Recordset& rs, const QString& field) {
    const QVariant v = rs.value(field);
    if (v.isNull())
        throw AppError(94, kDrugInfoSource, QStringLiteral("Invalid use of Null"));
    return v;
}
} // namespace

bool clsDrugInfo::Search(const QString& strItemID, const QString& strLocationID) {
    try {
        std::optional<Recordset> rs = SQLConnection().callProcedure(
            QStringLiteral("Drug_MiniInfo"),
            {{QStringLiteral("@strItemID"), strItemID}, {QStringLiteral("@strLocationID"), strLocationID}});
        if (!rs || rs->isEmpty())
            return false;
        const auto number = [&](const char* field) { return requiredValue(*rs, QString::fromLatin1(field)).toDouble(); };
        const auto text = [&](const char* field) { return requiredValue(*rs, QString::fromLatin1(field)).toString(); };
        setDrugName(text("Drug Name"));
        setDescription(text("Description"));
        setStockOnHand(number("Stock"));
        setSellingPriceIn(number("IP Price"));
        setSellingPriceOut(number("OP Price"));
        setClassification(text("ClassID"));
        setDiscounted(number("Discounted") != 0);
        setUnitCost(number("UnitCost"));
        setMarkUpAmount(number("MarkUpAmount"));
        const QVariant status = rs->value(QStringLiteral("Status"));
        // A null or zero Status means active; any other number, e.g. 1, marks the drug inactive.
        setActive(status.isNull() || status.toDouble() == 0);
        return true;
    } catch (const AppError& e) {
        // Any AppError from the lookup is raised again with the same number and description, now
        // naming this search as its source.
        throw AppError(e.number(), kDrugInfoSource, e.description()).keepConditionOf(e);
    }
}

clsDrugInfo& gDrugInfo() {
    static clsDrugInfo info;
    return info;
}

} // namespace qx
