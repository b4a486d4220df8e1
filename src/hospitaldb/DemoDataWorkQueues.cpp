// Demo rows for the small work-queue windows: today's station returns under two credit memos
// (one of two items) and an older one already confirmed, and the refill lines of two
// out-patient visits.
#include "components/Connection.h"
#include "hospitaldb/Schema.h"

#include <QDateTime>

namespace qx::hospitaldb {
namespace {

// Builds station returns from real stock-card issues and refill lines from the first master items,
// so the rows point at data that the earlier demo history wrote.
void fillWorkQueues(Connection& c) {
    // Every date here is derived from the server's clock, so the returns fall on the server's
    // today and yesterday.
    const QDateTime now = c.serverNow();
    // The return the requests step wrote came back this morning.
    c.execute(QStringLiteral("UPDATE tbPharmaCommunication SET TransDate = ? WHERE RevenueID = 'PC' AND TransDate IS NULL"),
              {demoMoment(now.date(), QTime(8, 30))});
    // Up to three of the earliest pharmacy ('PH') issues are taken. Quantity >= 2 keeps the
    // unit-amount division below away from zero and leaves more issued than the single unit
    // returned.
    const Recordset issues = c.query(QStringLiteral("SELECT RefNum, ItemID, IdNum, HospNum, Quantity, Amount FROM tbInvStockCard "
                                                    "WHERE SummaryCode = 'PH' AND Quantity >= 2 ORDER BY TransDate, id LIMIT 3"));
    struct Return { const char* creditMemo; int daysAgo; bool confirmed; };
    // The returns are matched to issues by index: the first two share credit memo SR000002 today
    // and are unconfirmed, and the third is SR000003 from one day ago and confirmed.
    const Return returns[] = {{"SR000002", 0, false}, {"SR000002", 0, false}, {"SR000003", 1, true}};
    // The i < 3 bound keeps the index inside `returns`. With fewer issues, fewer returns are
    // written.
    for (int i = 0; i < issues.recordCount() && i < 3; ++i) {
        const Return& r = returns[i];
        const double issued = issues.valueAt(i, QStringLiteral("Quantity")).toDouble();
        // The return's Amount is the price of one unit: an issue of 3 for 150.00 gives 50.00 for
        // the one unit returned (qtyr = 1).
        const double unitAmount = issues.valueAt(i, QStringLiteral("Amount")).toDouble() / issued;
        // Minute 15 + i gives each return its own time, 10:15, 10:16 and 10:17.
        const QDateTime returnedAt(now.date().addDays(-r.daysAgo), QTime(10, 15 + i));
        const QDateTime returned = demoMoment(returnedAt);
        // Only a confirmed return gets RecordStatus 'C', a ProcessDate 30 minutes (1800 s) after
        // the return, and ProcessBy '8', the supervisor's employee ID. Unconfirmed returns leave
        // all three null.
        c.execute(QStringLiteral("INSERT INTO tbPharmaCommunication (IdNum, HospNum, ItemID, ChargeSlip, CreditMemo, RevenueID, "
                                 "qtyi, qtyr, Amount, UserID, Remarks, RecordStatus, isPosted, TransDate, ProcessDate, ProcessBy) "
                                 "VALUES (?, ?, ?, ?, ?, 'PC', ?, 1, ?, 'N102', 'NOT USED', ?, 1, ?, ?, ?)"),
                  {issues.valueAt(i, QStringLiteral("IdNum")), issues.valueAt(i, QStringLiteral("HospNum")),
                   issues.valueAt(i, QStringLiteral("ItemID")), issues.valueAt(i, QStringLiteral("RefNum")),
                   QString::fromLatin1(r.creditMemo), issued, roundToCentavos(unitAmount),
                   r.confirmed ? QVariant(QStringLiteral("C")) : QVariant(), returned,
                   r.confirmed ? QVariant(demoMoment(returnedAt.addSecs(1800))) : QVariant(),
                   r.confirmed ? QVariant(QStringLiteral("8")) : QVariant()});
    }

    // item is a row index into the first four master ItemIDs in ItemID order, not an ItemID.
    struct Refill { const char* visit; int item; const char* dosage; double quantity; double dispensed; double refill; };
    const Refill refills[] = {{"26501A", 0, "1 TAB TID", 30, 10, 10, },
                              {"26501A", 3, "1 CAP BID", 20, 10, 10},
                              {"26502A", 1, "1 TAB OD", 30, 15, 15}};
    const Recordset items = c.query(QStringLiteral("SELECT ItemID FROM tbInvMaster ORDER BY ItemID LIMIT 4"));
    for (const Refill& f : refills) {
        // A refill whose index is past the items actually found is skipped rather than written
        // with a missing item.
        if (f.item >= items.recordCount())
            continue;
        c.execute(QStringLiteral("INSERT INTO tbPharmaRefill (IdNum, ItemID, Dosage, Quantity, QtyDispensed, ReFill, Remarks) "
                                 "VALUES (?, ?, ?, ?, ?, ?, 'MAINTENANCE')"),
                  {QString::fromLatin1(f.visit), items.valueAt(f.item, 0), QString::fromLatin1(f.dosage), f.quantity,
                   f.dispensed, f.refill});
    }
}

const DemoRegistration workQueuesDemo{{3800, QStringLiteral("station returns to confirm and refill lines"), fillWorkQueues}};

} // namespace
} // namespace qx::hospitaldb
