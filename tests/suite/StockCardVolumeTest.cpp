/*
 * Checks, on each engine, that the volume fixtures of StockCardVolume.h make stock-card lines
 * shaped as a save writes them. SetUp adds an item with 500 on hand and connects a
 * DrugCatalogComponent to the test database; each test posts through postAsTheScreensDo or
 * postCopies and then reads tbInvStockCard back. `shape` turns one saved line into comparable
 * text, so a copy and a real line can be matched column by column.
 */
#include "Builders.h"
#include "TestDatabase.h"
#include "suite/DrugCatalogComponent.h"
#include "suite/StockCardVolume.h"

using namespace qx;
using namespace qx::test;

namespace {

class StockCardVolumeTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        // InitConnect must succeed, or no posting below can reach the tables.
        addItem(db(), {.onHand = 500});
        ASSERT_TRUE(drug.InitConnect(db().connectionString()));
    }
    // The line's columns as text, but its id and balance, one a line.
    std::string shape(const QString& slip, int nth) {
        // The slip's rows in id order, so nth 0 is the first written. id and Balance are left out
        // because the engine numbers ids and a copy keeps the template's balance; nulls print as
        // <null> so they differ from empty text.
        const Recordset rs = db().query(QStringLiteral("SELECT * FROM tbInvStockCard WHERE RefNum = ? ORDER BY id"), {slip});
        QStringList cells;
        for (int col = 0; col < rs.fieldCount(); ++col) {
            const QString name = rs.fieldName(col);
            if (name.compare(QLatin1String("id"), Qt::CaseInsensitive) != 0 &&
                name.compare(QLatin1String("Balance"), Qt::CaseInsensitive) != 0)
                cells << name.toLower() + u'=' +
                             (rs.valueAt(nth, col).isNull() ? QStringLiteral("<null>") : rs.valueAt(nth, col).toString());
        }
        return cells.join(u'\n').toStdString();
    }
    // The component reaches the fixture's connection through a callback, so it uses db() as it
    // stands when called.
    suite::DrugCatalogComponent drug{[this] { return &db(); }};
};

// A copy given a saved line's varying values is that line, column for column, for each kind of
// line the volume fixtures copy.
TEST_P(StockCardVolumeTest, ACopyIsTheLineTheSaveWrites) {
    const QDateTime when(QDate(2026, 3, 2), QTime(14, 5, 9));
    // Kind 1 is a post, kind 2 a return carrying a credit memo.
    for (const int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        const QString slip = QStringLiteral("CS%1").arg(kind);
        const QString memo = kind == 2 ? QStringLiteral("CM%1").arg(kind) : QString();
        // Writes the real line that the copy must reproduce.
        postAsTheScreensDo(drug.Drug(), {.hospNum = QStringLiteral("H000001"), .idNum = QStringLiteral("1001"),
                                         .itemId = QStringLiteral("PARA500"), .when = when, .slip = slip,
                                         .quantity = 3, .amount = 37.5, .postOrReturn = kind, .memo = memo});
        // A template with other values is posted and copied once (i = 0 only); each varying column
        // takes the real line's value, as a bind or a literal, and the template itself is deleted.
        postCopies(db(), drug.Drug(),
                   {.hospNum = QStringLiteral("H000009"), .idNum = QStringLiteral("9009"),
                    .itemId = QStringLiteral("PARA500"), .when = when.addDays(-9), .slip = QStringLiteral("TEMPLATE"),
                    .quantity = 1, .amount = 1, .postOrReturn = kind,
                    .memo = kind == 2 ? QStringLiteral("CM0") : QString()},
                   1,
                   {{QStringLiteral("RefNum"), QStringLiteral("?"), {slip}},
                    {QStringLiteral("IdNum"), QStringLiteral("?"), {QStringLiteral("1001")}},
                    {QStringLiteral("HospNum"), QStringLiteral("?"), {QStringLiteral("H000001")}},
                    {QStringLiteral("TransDate"), QStringLiteral("?"), {when}},
                    {QStringLiteral("Quantity"), QStringLiteral("3"), {}},
                    {QStringLiteral("QuantityRec"), QStringLiteral("3"), {}},
                    {QStringLiteral("Amount"), QStringLiteral("37.5"), {}},
                    {QStringLiteral("CreditMemoNum"), QStringLiteral("?"), {memo.isEmpty() ? QVariant() : memo}}});
        // The slip now holds the real line and its copy.
        ASSERT_EQ(db().query(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = ?"), {slip}).value(0).toInt(), 2);
        EXPECT_EQ(shape(slip, 1), shape(slip, 0));
    }
    // The template line must be gone after copying.
    EXPECT_EQ(db().query(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = 'TEMPLATE'")).value(0).toInt(), 0);
}

// Copies are made by the million in one statement, each with its own values; their moments read
// back and compare as the program's own.
TEST_P(StockCardVolumeTest, CopiesTakeTheirValuesFromTheirNumber) {
    const QDateTime start(QDate(2026, 3, 2), QTime(8, 0));
    // Copies i = 0 to 3 except 2: RefNum pads i*7 to three digits (0, 7, 21 give CS000, CS007,
    // CS021), and TransDate adds i days and i*90 minutes, so i = 1 falls at 09:30 a day later and
    // i = 3 at 12:30 three days later.
    postCopies(db(), drug.Drug(),
               {.hospNum = QStringLiteral("H000001"), .idNum = QStringLiteral("1001"), .itemId = QStringLiteral("PARA500"),
                .when = start, .slip = QStringLiteral("T"), .quantity = 1, .amount = 12.5},
               4,
               {{QStringLiteral("RefNum"), QStringLiteral("'CS' || ") + zeroPaddedSql(db(), QStringLiteral("i * 7"), 3), {}},
                {QStringLiteral("TransDate"), momentAfterSql(db(), QStringLiteral("i"), QStringLiteral("i * 90")), {start}}},
               QStringLiteral("i <> 2"));
    QStringList lines;
    for (Recordset rs = db().query(QStringLiteral("SELECT RefNum, TransDate, PostOrReturn, Amount FROM tbInvStockCard "
                                                  "ORDER BY RefNum"));
         !rs.eof(); rs.moveNext())
        lines << rs.text(QStringLiteral("RefNum")) + u'|' +
                     rs.value(QStringLiteral("TransDate")).toDateTime().toString(QStringLiteral("MM/dd hh:mm")) + u'|' +
                     rs.text(QStringLiteral("PostOrReturn")) + u'|' + rs.text(QStringLiteral("Amount"));
    EXPECT_EQ(lines, (QStringList{"CS000|03/02 08:00|1|12.5", "CS007|03/03 09:30|1|12.5", "CS021|03/05 12:30|1|12.5"}));
    // The range runs from i = 1's moment to a minute before i = 3's, so exactly one line falls in
    // it, which holds only if the moments compare as timestamps.
    EXPECT_EQ(db().query(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE TransDate BETWEEN ? AND ?"),
                         {QDateTime(QDate(2026, 3, 3), QTime(9, 30)), QDateTime(QDate(2026, 3, 5), QTime(12, 29))})
                  .value(0)
                  .toInt(),
              1);
}

QX_ON_BOTH_ENGINES(StockCardVolumeTest);

} // namespace
