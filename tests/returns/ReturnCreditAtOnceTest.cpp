// Taking back many lines at once: what is left of every issue read in one go, the first line at
// fault named, and a station's long request credited and marked whole.
#include "Builders.h"
#include "PostReturnFixture.h"
#include "QueryText.h"
#include "TestDatabase.h"
#include "charging/ChargePosting.h"
#include "returns/ReturnCreditPosting.h"
#include "suite/DrugCatalogComponent.h"
#include "suite/ScreenPosting.h"

namespace qx::test {
namespace {

// Admissions 1001 and 1002 issued PARA500 and AMOX500 under CS01 and CS02 through the charge
// screens' posting; credits are taken back through the save itself.
class CreditsAtOnceTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skipped engine stops here, before any row is written.
        if (IsSkipped())
            return;
        // Both items must be catalogued and the component connected before any issue is posted,
        // since issue() posts through drug.Drug().
        addItem(db());
        addItem(db(), {.itemId = QStringLiteral("AMOX500"), .name = QStringLiteral("AMOXICILLIN"),
                       .genericId = QStringLiteral("G-AMOX")});
        ASSERT_TRUE(drug.InitConnect(db().connectionString()));
        // These five issues leave remainders of 5, 3, 2, 4 and 1, in the order written. The tests
        // below trace their numbers from these.
        issue(QStringLiteral("1001"), QStringLiteral("CS01"), QStringLiteral("PARA500"), 5);
        issue(QStringLiteral("1001"), QStringLiteral("CS01"), QStringLiteral("AMOX500"), 3);
        issue(QStringLiteral("1001"), QStringLiteral("CS02"), QStringLiteral("PARA500"), 2);
        issue(QStringLiteral("1002"), QStringLiteral("CS02"), QStringLiteral("AMOX500"), 4);
        issue(QStringLiteral("1002"), QStringLiteral("CS01"), QStringLiteral("PARA500"), 1);
    }
    // Each issue is charged at 5 a unit, under the hospital number H followed by the admission.
    // For example, 3 of AMOX500 for admission 1001 gives H1001 and an amount of 15.
    void issue(const QString& patient, const QString& slip, const QString& item, double quantity) {
        postAsTheScreensDo(drug.Drug(), {.hospNum = QStringLiteral("H") + patient, .idNum = patient, .itemId = item,
                                         .when = QDateTime(QDate(2026, 1, 5), QTime(10, 0)), .slip = slip,
                                         .quantity = quantity, .amount = 5 * quantity});
    }
    static CreditLine credit(int row, const QString& patient, const QString& slip, const QString& item, double quantity,
                             int kind = 2) {
        CreditLine l;
        l.row = row;
        l.name = QStringLiteral("Line %1 (%2)").arg(row).arg(item);
        DrugCatalog::StockCardArgs& a = l.args;
        a.count = 28;
        a[1] = QStringLiteral("H") + patient;
        a[2] = patient;
        a[3] = item;
        a[5] = slip;
        a[6] = quantity;
        a[8] = quantity * 5;
        a[9] = QStringLiteral("E001");
        a[12] = QStringLiteral("20");
        a[15] = 1;
        // Only kind 2 fills slots 16, 17 and 19; a line of kind 3 leaves them empty.
        if (kind == 2) {
            a[16] = QStringLiteral("PC");
            a[17] = QStringLiteral("PC");
            a[19] = QStringLiteral("C");
        }
        a[24] = kind;
        a[28] = QStringLiteral("HOST1");
        return l;
    }
    // Saves the lines as one credit memo, or as an adjustment slip when correction is set. The
    // admission is read from the first line, so lines must not be empty.
    CreditMemoPosted post(std::vector<CreditLine> lines, bool correction = false) {
        CreditMemoSave s;
        s.kind = correction ? CreditMemoSeries::Kind::AdjustmentSlip : CreditMemoSeries::Kind::CreditMemo;
        s.idNum = lines.front().patientId();
        s.claimedBy = QStringLiteral("E001");
        s.stagingKey = QStringLiteral("HOST1");
        s.itemsStillFound = true;
        s.lines = std::move(lines);
        return PostCreditMemo(db(), drug.Drug(), s);
    }
    // Counts stock-card rows of kinds 2 and 3, the two kinds credit() is given here. A posted save
    // is expected to add one such row per line.
    qint64 credits() {
        return db().query(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE PostOrReturn IN (2, 3)")).value(0).toLongLong();
    }

    // The component is handed the fixture's database through a lambda that calls db() when
    // invoked.
    suite::DrugCatalogComponent drug{[this] { return &db(); }};
};

TEST_P(CreditsAtOnceTest, WhatIsLeftOfEveryIssueReadAtOnceIsWhatIsLeftOfEachAlone) {
    // A credit of 1, a correction of 2 and a credit of 1 leave 5 - 1 = 4 on 1001/CS01/PARA500, 2 -
    // 2 = 0 on 1001/CS02/PARA500 and 4 - 1 = 3 on 1002/CS02/AMOX500. So a correction lowers the
    // remainder just as a credit does.
    post({credit(1, QStringLiteral("1001"), QStringLiteral("CS01"), QStringLiteral("PARA500"), 1)});
    post({credit(1, QStringLiteral("1001"), QStringLiteral("CS02"), QStringLiteral("PARA500"), 2, 3)}, true);
    post({credit(1, QStringLiteral("1002"), QStringLiteral("CS02"), QStringLiteral("AMOX500"), 1)});
    // Every patient x slip x item of the asked issues exists somewhere but 1001/CS02/AMOX500.
    const QVector<IssuedItem> asked{
        {QStringLiteral(" 1001 "), QStringLiteral("CS01 "), QStringLiteral("PARA500")},
        {QStringLiteral("1001"), QStringLiteral("CS01"), QStringLiteral("AMOX500")},
        {QStringLiteral("1001"), QStringLiteral("CS02"), QStringLiteral("PARA500")},
        {QStringLiteral("1001"), QStringLiteral("CS02"), QStringLiteral("AMOX500")},
        {QStringLiteral("1002"), QStringLiteral("CS02"), QStringLiteral("AMOX500")},
        {QStringLiteral("1002"), QStringLiteral("CS01"), QStringLiteral("PARA500")},
    };
    Transaction tx(db());
    // The batch read is given the first issue padded with spaces, and its key must come back
    // trimmed. 1001/CS02/AMOX500 was never issued but must still get an entry, or size() would
    // fall short of 6.
    const QMap<IssuedItem, double> left = NetIssuedQuantities(db(), asked);
    QStringList shown;
    for (const auto& [patient, slip, item] : asked) {
        // The single read gets the same padded values, so both reads must treat padding alike for
        // their results to match.
        const double alone = NetIssuedQuantity(db(), patient, slip, item);
        // The default of -1 marks a key the batch read left out; it differs from every remainder
        // expected here.
        const double atOnce = left.value({Trim(patient), Trim(slip), Trim(item)}, -1);
        EXPECT_EQ(atOnce, alone) << patient.toStdString() << slip.toStdString() << item.toStdString();
        shown << Text(atOnce);
    }
    // The six remainders in asked order: 4 after the credit, 3 untouched, 0 after the correction,
    // 0 never issued, 3 after the credit, and 1 untouched.
    EXPECT_EQ(shown.join(u' ').toStdString(), "4 3 0 0 3 1");
    EXPECT_EQ(left.size(), 6);
}

TEST_P(CreditsAtOnceTest, ASaveOfManyIssuesNamesItsFirstLineAtFault) {
    const QString p = QStringLiteral("PARA500"), a = QStringLiteral("AMOX500");
    struct Case {
        const char* name;
        std::vector<CreditLine> lines;
        const char* refusal;  // empty: posted
    };
    // The cases share one database and run in order. Each refused save must write nothing, so the
    // last case, where every line is valid, still finds every remainder whole.
    const Case cases[] = {
        {"second issue beyond its remainder, third too",
         {credit(1, "1001", "CS01", p, 5), credit(2, "1001", "CS01", a, 4), credit(3, "1002", "CS02", a, 5)},
         "Line 2 (AMOX500) is more than what is left to take back of charge slip CS01 (3).  Please check."},
        {"two lines of one issue beyond it together",
         {credit(1, "1002", "CS02", a, 3), credit(2, "1001", "CS02", p, 2), credit(3, "1002", "CS02", a, 2)},
         "Line 3 (AMOX500) is more than what is left to take back of charge slip CS02 (4).  Please check."},
        {"an item gone from the catalogue is told before any remainder",
         {credit(1, "1001", "CS01", a, 9), credit(2, "1001", "CS01", "NOSUCH", 1)},
         "Line 2 (NOSUCH) is no longer found at this location.  Please check."},
        {"every issue within what is left",
         {credit(1, "1001", "CS01", p, 5), credit(2, "1001", "CS01", a, 3), credit(3, "1002", "CS02", a, 4),
          credit(4, "1002", "CS01", p, 1)},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 before = credits();
        QString refusal;
        // A save that throws SaveRefused leaves its text in refusal; a save that returns leaves
        // refusal empty, which is what the posted case expects.
        try {
            post(c.lines);
        } catch (const SaveRefused& r) {
            refusal = r.refusal.text;
        }
        EXPECT_EQ(refusal.toStdString(), c.refusal);
        // A posted save adds one credit row per line, and a refused one adds none.
        EXPECT_EQ(credits(), before + (refusal.isEmpty() ? qint64(c.lines.size()) : 0));
    }
}

QX_ON_BOTH_ENGINES(CreditsAtOnceTest);

// A station's request SR0070 of admission 1001 over seventy items, each issued 1 under CS0070;
// two of them already credited on that slip before the request is posted.
class LongStationRequestTest : public PostReturnTest {
protected:
    // Seventy lines, with item numbers padded to three digits by item(): item(3) is LR003 and
    // item(66) is LR066.
    static constexpr int kItems = 70;
    static QString item(int i) { return QStringLiteral("LR%1").arg(i, 3, 10, QChar(u'0')); }
};

TEST_P(LongStationRequestTest, IsCreditedAndMarkedWholeTheCreditedLinesLeftOut) {
    gHostID = QStringLiteral("HOST1");
    DrugCatalog::Drug& drug = gComponents.gDrug->Drug();
    // Each item is catalogued, issued 1 under CS0070, and given a request row under SR0070 that
    // asks to return that 1.
    for (int i = 0; i < kItems; ++i) {
        addItem(db(), {.itemId = item(i), .name = QStringLiteral("ITEM ") + item(i), .genericId = QStringLiteral("G") + item(i)});
        postAsTheScreensDo(drug, {.hospNum = QStringLiteral("H000001"), .idNum = QStringLiteral("1001"), .itemId = item(i),
                                  .when = QDateTime(QDate(2026, 1, 5), QTime(10, 0)), .slip = QStringLiteral("CS0070"),
                                  .quantity = 1, .amount = 5});
        add({.item = item(i), .slip = QStringLiteral("CS0070"), .issued = 1, .returned = 1, .amount = 5,
             .creditMemo = QStringLiteral("SR0070")});
    }
    // Items 3 and 66 get credits of 1 on the same slip, so nothing of them is left to take back.
    postAsTheScreensDo(drug, {.hospNum = QStringLiteral("H000001"), .idNum = QStringLiteral("1001"), .itemId = item(3),
                              .when = QDateTime(QDate(2026, 1, 6), QTime(9, 0)), .slip = QStringLiteral("CS0070"),
                              .quantity = 1, .amount = 5, .postOrReturn = 2, .memo = QStringLiteral("CM0000001")});
    postAsTheScreensDo(drug, {.hospNum = QStringLiteral("H000001"), .idNum = QStringLiteral("1001"), .itemId = item(66),
                              .when = QDateTime(QDate(2026, 1, 6), QTime(9, 0)), .slip = QStringLiteral("CS0070"),
                              .quantity = 1, .amount = 5, .postOrReturn = 2, .memo = QStringLiteral("CM0000002")});

    auto form = openRequest(QStringLiteral("1001"), QStringLiteral("H000001"), QStringLiteral("SR0070"));
    // The header row is not a line, so rows() - 1 counts the loaded lines. All 70 are loaded,
    // including the two already credited.
    ASSERT_EQ(form->flexMSEntry->rows() - 1, kItems);
    form->txtRemarks->setText(QStringLiteral("DISCONTINUED"));
    platform.messages->clear();
    form->cmdSave_Click();

    // The save asks first, then warns that some items were already returned, and still posts the
    // rest.
    EXPECT_EQ(platform.messages->texts(), (QStringList{QStringLiteral("Save Entries?"),
                                                       QStringLiteral("Some items are already returned.")}));
    const QString memo = Trim(form->txtCMSlip->text());
    // The request's own number, SR0070, becomes the credit memo's number.
    EXPECT_EQ(memo, QStringLiteral("SR0070"));
    const QString credited = QueryRows(db(), QStringLiteral("SELECT COUNT(*), SUM(Quantity) FROM tbInvStockCard "
                                                            "WHERE CreditMemoNum = ? AND ItemID LIKE 'LR%'"),
                                       {memo})
                                 .join(u'\n');
    // 68 rows of 1 each: the 70 lines less the two already credited.
    EXPECT_EQ(credited.toStdString(), "68|68");
    // Every credited line's request row is marked; the already credited lines' rows are gone.
    EXPECT_EQ(QueryRows(db(), QStringLiteral("SELECT COUNT(*), MIN(isPosted), MIN(RecordStatus), MIN(CreditMemo) "
                                             "FROM tbPharmaCommunication WHERE ChargeSlip = 'CS0070'"))
                  .join(u'\n')
                  .toStdString(),
              "68|1|C|SR0070");
    EXPECT_EQ(QueryRows(db(), QStringLiteral("SELECT ItemID FROM tbPharmaCommunication WHERE ChargeSlip = 'CS0070' "
                                             "AND ItemID IN (?, ?)"),
                        {item(3), item(66)}),
              QStringList{});
}

QX_ON_BOTH_ENGINES(LongStationRequestTest);

} // namespace
} // namespace qx::test
