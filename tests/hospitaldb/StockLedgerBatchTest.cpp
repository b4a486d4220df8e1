/*
 * Checks that posting a save's stock card lines as one batch with postStockCardEntries matches
 * posting them one by one with postStockCardEntry. The batch must write the same card rows, the
 * same balances and the same stock rows. A refused line must undo the whole batch, even inside the
 * caller's transaction. The number of statements must stay nearly flat as lines are added. The
 * issue and with helpers build postings, and snapshot reads tables back without their row id. Each
 * test runs on both engines.
 */
#include "Builders.h"
#include "FailureInjection.h"
#include "TestDatabase.h"
#include "components/AppError.h"
#include "hospitaldb/StockLedger.h"

using namespace qx;
using namespace qx::test;
using qx::hospitaldb::StockCardEntry;
using qx::hospitaldb::StockCardPosting;

namespace {

// Builds an issue with fixed patient, location, date and user fields: amount is quantity times
// 5.25, so a quantity of 10 gives 52.5, and the stock delta comes from stockDeltaOf for the "PH"
// summary code.
StockCardPosting issue(const QString& item, double qty, const QString& slip = QStringLiteral("00000100")) {
    StockCardEntry e;
    e.refNum = slip;
    e.itemId = item;
    e.idNum = QStringLiteral("1001");
    e.hospNum = QStringLiteral("H000001");
    e.summaryCode = e.revenueId = QStringLiteral("PH");
    e.locationId = QStringLiteral("20");
    e.transDate = QDateTime(QDate(2026, 1, 5), QTime(10, 30));
    e.quantity = qty;
    e.amount = qty * 5.25;
    e.userId = QStringLiteral("E0001");
    e.sequence = QStringLiteral("HOST1");
    return {e, hospitaldb::stockDeltaOf(e.summaryCode, qty)};
}

// Works on a copy and recomputes the delta after the change, so a changed summary code or quantity
// does not keep the delta of the original "PH" issue.
template <typename F>
StockCardPosting with(StockCardPosting p, F&& change) {
    change(p.entry);
    p.stockDelta = hospitaldb::stockDeltaOf(p.entry.summaryCode, p.entry.quantity);
    return p;
}

// Every column of every row, in the order written; the row id differs after a rollback on
// PostgreSQL (its sequences never go back), so only its order counts.
using Snapshot = QVector<QVariantList>;
// When the result has no "id" field, fieldIndex gives -1 and each row is kept whole.
Snapshot snapshot(Connection& c, const QString& sql) {
    Recordset rs = c.query(sql);
    const int id = rs.fieldIndex(QStringLiteral("id"));
    Snapshot rows;
    for (int r = 0; r < rs.recordCount(); ++r) {
        QVariantList row = rs.row(r);
        if (id >= 0)
            row.removeAt(id);
        rows << row;
    }
    return rows;
}
Snapshot cardRows(Connection& c) { return snapshot(c, QStringLiteral("SELECT * FROM tbInvStockCard ORDER BY id")); }
Snapshot stockRows(Connection& c) {
    return snapshot(c, QStringLiteral("SELECT * FROM tbInvent ORDER BY ItemID, LocationID"));
}

class StockLedgerBatchTest : public DbTest {
protected:
    // A skipped engine returns before any rows are added. The default item gets 100 on hand and
    // AMOX500 gets 3. One earlier entry is posted on the default slip with a delta of -1.
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        addItem(db(), {.onHand = 100});
        addItem(db(), {.itemId = QStringLiteral("AMOX500"), .name = QStringLiteral("AMOXICILLIN"),
                       .genericId = QStringLiteral("G-AMOX"), .genericName = QStringLiteral("AMOXICILLIN"), .onHand = 3});
        // An earlier save on the slip: sequence numbers go on from it.
        hospitaldb::postStockCardEntry(db(), issue(QStringLiteral("PARA500"), 1).entry, -1);
    }
};

// The lines of one save, posted one by one and then all at once from the same start, write the
// same rows, balances and stock.
TEST_P(StockLedgerBatchTest, BatchWritesWhatOneByOneWrites) {
    // Covers overdrawing, the same item twice, other summary codes, a second location, two lines
    // with an empty idNum, a second slip and a negative quantity.
    const QVector<StockCardPosting> lines{
        issue(QStringLiteral("PARA500"), 10),
        issue(QStringLiteral("AMOX500"), 5),  // more than the 3 in stock
        issue(QStringLiteral("PARA500"), 2.5),  // the item again, same slip
        with(issue(QStringLiteral("PARA500"), 1), [](StockCardEntry& e) {
            e.summaryCode = e.revenueId = QStringLiteral("PC");
            e.creditMemoNum = QStringLiteral("RC00000001");
            e.postOrReturn = 2;
        }),
        with(issue(QStringLiteral("AMOX500"), 1), [](StockCardEntry& e) { e.locationId = QStringLiteral("186"); }),
        with(issue(QStringLiteral("PARA500"), 4), [](StockCardEntry& e) {
            e.summaryCode = e.revenueId = QStringLiteral("PA");
            e.reportDate = QDateTime(QDate(2026, 1, 6), QTime(0, 0));
            e.senior = e.disCompute = true;
            e.discount = 1.05;
            e.remark = QStringLiteral("O'Neil's");
        }),
        with(issue(QStringLiteral("PARA500"), 1), [](StockCardEntry& e) { e.idNum = QString(); }),
        with(issue(QStringLiteral("PARA500"), 1), [](StockCardEntry& e) { e.idNum = QString(); }),
        issue(QStringLiteral("PARA500"), 0.1, QStringLiteral("00000101")),
        issue(QStringLiteral("PARA500"), 0.2, QStringLiteral("00000101")),
        issue(QStringLiteral("AMOX500"), -2),  // a reversed issue
    };
    QVector<double> oneByOneBalances;
    Snapshot oneByOneCard, oneByOneStock;
    {
        // The batch below is compared against snapshots taken inside this scope as if both started
        // from the same state, so leaving the scope must not keep the one-by-one writes.
        Transaction tx(db());
        for (const StockCardPosting& l : lines)
            oneByOneBalances << hospitaldb::postStockCardEntry(db(), l.entry, l.stockDelta);
        oneByOneCard = cardRows(db());
        oneByOneStock = stockRows(db());
    }
    const QVector<double> batchBalances = hospitaldb::postStockCardEntries(db(), lines);
    EXPECT_EQ(batchBalances, oneByOneBalances);
    EXPECT_EQ(batchBalances[1], -2.0);
    EXPECT_EQ(batchBalances[4], -1.0);
    const Snapshot card = cardRows(db());
    ASSERT_EQ(card.size(), oneByOneCard.size());
    for (int r = 0; r < card.size(); ++r)
        EXPECT_EQ(card[r], oneByOneCard[r]) << "line " << r;
    EXPECT_EQ(stockRows(db()), oneByOneStock);
}

// A line refused anywhere in the save (first, inside or across a chunk of rows, last) leaves no
// line and no stock movement, also when the save is the caller's transaction.
TEST_P(StockLedgerBatchTest, FailureAtAnyLineLeavesNothing) {
    RefuseInserts(db(), QStringLiteral("tbInvStockCard"), QStringLiteral("NEW.Remarks = 'REFUSE'"), true);
    const Snapshot card = cardRows(db());
    const Snapshot stock = stockRows(db());
    // The refused line is at one of these indexes out of 70 lines: the first, a middle one, the
    // neighbours 63 and 64, and the last.
    for (int failing : {0, 40, 63, 64, 69}) {
        QVector<StockCardPosting> lines;
        for (int i = 0; i < 70; ++i)
            lines << with(issue(i % 3 ? QStringLiteral("PARA500") : QStringLiteral("AMOX500"), 1),
                          [&](StockCardEntry& e) {
                              e.locationId = i % 5 ? QStringLiteral("20") : QStringLiteral("NEWLOC");
                              if (i == failing)
                                  e.remark = QStringLiteral("REFUSE");
                          });
        EXPECT_THROW(hospitaldb::postStockCardEntries(db(), lines), AppError) << failing;
        // A failed batch must not leave a transaction open on the connection.
        EXPECT_FALSE(db().inTransaction());
        EXPECT_EQ(cardRows(db()), card) << failing;
        EXPECT_EQ(stockRows(db()), stock) << failing;
    }
    {
        // The first batch succeeds inside the caller's transaction. The checks after the scope
        // expect its line to be gone too, together with the refused second batch.
        Transaction save(db());
        hospitaldb::postStockCardEntries(db(), {issue(QStringLiteral("PARA500"), 1)});
        EXPECT_THROW(hospitaldb::postStockCardEntries(
                         db(), {issue(QStringLiteral("PARA500"), 1),
                                with(issue(QStringLiteral("AMOX500"), 1),
                                     [](StockCardEntry& e) { e.remark = QStringLiteral("REFUSE"); })}),
                     AppError);
    }
    EXPECT_EQ(cardRows(db()), card);
    EXPECT_EQ(stockRows(db()), stock);
    // A line with an empty location is refused with AppError.
    EXPECT_THROW(hospitaldb::postStockCardEntries(db(), {with(issue(QStringLiteral("PARA500"), 1), [](StockCardEntry& e) {
                                                             e.locationId.clear();
                                                         })}),
                 AppError);
}

// A save costs a few statements whatever its number of lines.
TEST_P(StockLedgerBatchTest, StatementsDoNotGrowWithTheLines) {
    // Each call uses its own slip and counts only the statements issued by that one batch.
    auto statementsFor = [this](int count, const QString& slip) {
        QVector<StockCardPosting> lines;
        for (int i = 0; i < count; ++i)
            lines << issue(i % 2 ? QStringLiteral("PARA500") : QStringLiteral("AMOX500"), 1, slip);
        const qint64 before = db().statementCount();
        hospitaldb::postStockCardEntries(db(), lines);
        return db().statementCount() - before;
    };
    const qint64 ten = statementsFor(10, QStringLiteral("00000201"));
    const qint64 hundred = statementsFor(100, QStringLiteral("00000202"));
    // Ten lines may cost up to 8 statements, and a hundred lines may cost at most 2 more than ten
    // did.
    EXPECT_LE(ten, 8);
    EXPECT_LE(hundred, ten + 2);
}

QX_ON_BOTH_ENGINES(StockLedgerBatchTest);

} // namespace
