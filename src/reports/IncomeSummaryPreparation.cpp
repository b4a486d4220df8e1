/*
 * Chooses, by exact site code, the stored procedures that fill the income summary's work table and
 * the report code that follows, then runs those procedures in plan order within one WorkTables
 * transaction. Only the load steps receive the start and end dates.
 */
#include "reports/IncomeSummaryPreparation.h"

#include "components/CommandWrites.h"
#include "components/Connection.h"

namespace qx {

IncomeSummaryPlan IncomeSummaryPlanFor(const QString& siteCode) {
    auto clear = [](const char* name) { return IncomeSummaryStep{QString::fromLatin1(name), false}; };
    auto load = [](const char* name) { return IncomeSummaryStep{QString::fromLatin1(name), true}; };
    // Sites FLQC and JAWKC use report code 61, and KTH and every other site use 6. In each plan
    // the clearing steps come before the loads.
    if (siteCode == QLatin1String("FLQC"))
        return {{clear("PharmaIncomeSummary_Delete_Ver1"), load("PharmaIncomeSummary_Load_Ver1"),
                 load("PharmaIncomeSummary_Load_Two_Ver1")},
                61};
    if (siteCode == QLatin1String("JAWKC"))
        return {{clear("PharmaIncomeSummary_Clear"), load("PharmaIncomeSummary_Load_InAndOut"), load("PharmaIncomeSummary_Load_Cash")},
                61};
    if (siteCode == QLatin1String("KTH"))
        return {{clear("PharmaIncomeSummary_Delete"), load("PharmaIncomeSummary_Load"), load("PharmaIncomeSummary_Load_Two")}, 6};
    return {{clear("Pharma_IncomeSummaryDeleteCash"), clear("PharmaIncomeSummary_Delete"), load("PharmaIncomeSummary_Load")}, 6};
}

void PrepareIncomeSummary(Connection& connection, const IncomeSummaryPlan& plan, const QString& startDate,
                          const QString& endDate) {
    // The summary's working table is the report's own: filling it changes no document, locks none of
    // the hospital's files and is never a save.
    const WriteOutsideWork reportWorkingTable;
    Transaction tx(connection, Transaction::WorkTables);
    for (const IncomeSummaryStep& step : plan.steps) {
        // A clearing step gets an empty parameter map.
        QVariantMap range;
        if (step.takesRange)
            range = {{QStringLiteral("@StartDate"), startDate}, {QStringLiteral("@EndDate"), endDate}};
        connection.callProcedure(step.procedure, range);
    }
    // The commit is reached only if every procedure returned.
    tx.commit();
}

} // namespace qx
