#include "CashEntryFixture.h"
#include "CashSaleFixture.h"
#include "SourceTree.h"

#include "cash/frmSISequence.h"
#include "charging/CashReceipts.h"
#include "charging/frmChargeslip.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"
#include "suite/DrugCatalogComponent.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <QPushButton>

namespace qx::test {
namespace {

QString reconciledMoney(const QVariant& v) { return Format(Round(v.toDouble(), 2), QStringLiteral("0.00")); }

// A day posted through the program's own saves: charge slips of an in-patient on two shifts and of
// an out-patient at the first moment of the day, a return and a correction, a senior's cash sale
// and a walk-in's stand-alone sales invoice with a discount; and charges just before and after
// the day. Every income figure must equal the sums of the postings it covers.
class IncomeReconciliationTest : public CashSaleBothEnginesTest {
protected:
    void SetUp() override {
        CashSaleBothEnginesTest::SetUp();
        if (IsSkipped())
            return;
        addSaleItem(db(), {.itemId = QStringLiteral("PARA500")});
        addSaleItem(db(), {.itemId = QStringLiteral("AMOX500"), .name = QStringLiteral("AMOXICILLIN"),
                           .genericId = QStringLiteral("G-AMOX"), .genericName = QStringLiteral("AMOXICILLIN")});
        addAdmittedPatient(db());
        addOutPatientVisit(db());
        drug = std::make_shared<suite::DrugCatalogComponent>([this] { return &db(); });
        ASSERT_TRUE(drug->InitConnect(db().connectionString()));
        gComponents.gDrug = drug;
        db().execute(QStringLiteral("DELETE FROM billing.tbCashNumbers"));
        db().execute(QStringLiteral("INSERT INTO billing.tbCashNumbers (id, CashNumber, DrugNumber, NonDrugNumber) VALUES (1, 7, 1, 1)"));
        today = db().serverNow().date();
        frmSISequence::setSISequenceNumber(QString());
    }
    void TearDown() override {
        entry.reset();
        gComponents.gDrug.reset();
        frmSISequence::setSISequenceNumber(QString());
        CashSaleBothEnginesTest::TearDown();
    }

    // A charge (1), return (2) or correction (3) as the charging and return screens post it.
    void post(const char* idNum, const char* item, const QDateTime& when, const char* slip, double quantity, double amount,
              int shift, int postOrReturn = 1, const char* memo = "") {
        DrugCatalog::StockCardArgs a;
        a.count = 25;
        const bool admitted = QByteArray(idNum) == "1001";
        a[1] = admitted ? QStringLiteral("H000001") : QStringLiteral("H000101");
        a[2] = QString::fromLatin1(idNum);
        a[3] = QString::fromLatin1(item);
        a[4] = Format(when, QStringLiteral("mm/dd/yyyy hh:mm:ss"));
        a[5] = QString::fromLatin1(slip);
        a[6] = quantity;
        a[7] = quantity;
        a[8] = amount;
        a[9] = QStringLiteral("E0001");
        a[12] = QStringLiteral("20");
        a[15] = qint16(shift);
        a[16] = postOrReturn == 1 ? QStringLiteral("PH") : QStringLiteral("PC");
        a[17] = a[16];
        a[22] = admitted ? QStringLiteral("I") : QStringLiteral("O");
        a[24] = qint16(postOrReturn);
        a[25] = QString::fromLatin1(memo);
        drug->Drug().AppendStockCard(a);
    }

    // The charges go in the order of their moments, the first at midnight and all before the cash
    // saves' own moment (now), so that each balance follows the one before it.
    void postDay() {
        const QDateTime midnight(today, QTime(0, 0));
        const qint64 step = std::max<qint64>(1, midnight.secsTo(db().serverNow()) / 8);
        const auto at = [&](int k) { return midnight.addSecs(k * step); };
        post("1001", "PARA500", QDateTime(today.addDays(-1), QTime(23, 59, 59)), "00000004", 1, 5.25, 3);
        post("5001A", "PARA500", at(0), "00000003", 4, 19.00, 1);
        post("1001", "PARA500", at(1), "00000001", 10, 52.50, 1);
        post("1001", "AMOX500", at(2), "00000002", 2, 50.00, 2);
        post("1001", "PARA500", at(3), "00000001", 2, 10.50, 2, 2, "RC000001");
        post("1001", "AMOX500", at(4), "00000002", 1, 25.00, 2, 3, "AS000001");

        // The senior's cash sale: 10.50 less 20%.
        CashSale sale;
        sale.patientName = QStringLiteral("JUAN DELA CRUZ");
        sale.customerId = QStringLiteral("1001");
        sale.senior = true;
        sale.discountRate = 20;
        sale.employeeCode = QStringLiteral("E0001");
        sale.locationId = QStringLiteral("20");
        sale.hostId = QStringLiteral("HOST1");
        sale.reportDate = Format(today, QStringLiteral("mm/dd/yyyy"));
        sale.shift = 2;
        sale.lines.push_back({.itemId = QStringLiteral("PARA500"), .description = QStringLiteral("PARACETAMOL"),
                              .quantity = 2, .amount = 8.40, .marked = true, .classLetter = QStringLiteral("A"),
                              .discount = 2.10});
        receipt = PostCashSale(db(), *numbers, sale).value(0).number;

        // The walk-in's stand-alone invoice: 50.00 less 10.00, on the first shift.
        db().execute(QStringLiteral("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('24', 1)"));
        gPharmaSwitches.Load(db(), QString());
        frmShift::Default().setShift(1);
        frmSISequence::setSISequenceNumber(QStringLiteral("41"));
        platform.modal->onShow<frmChargeslip>([](frmChargeslip&) {});
        addDiscountClass(db(), QStringLiteral("CW"), QStringLiteral("WALK-IN DISCOUNT"), 20, false);
        entry = std::make_unique<frmCashEntry>();
        showActive(entry.get());
        fillCashLine(entry->grdItemList, 1, QStringLiteral("AMOX500"), QStringLiteral("1"), QStringLiteral("50.00"));
        entry->grdItemList->setTextMatrix(1, frmCashEntry::colPriceBase, QStringLiteral("50.00"));
        // The discount as the cashier gives it: ticked, its class, Apply.
        entry->chkTypeA->setChecked(true);
        entry->cboClass->setCurrentIndex(entry->cboClass->findText(QStringLiteral("CW-WALK-IN DISCOUNT")));
        entry->cboClass_Click();
        entry->cmdApplyA_Click();
        entry->txtPatName->setText(QStringLiteral("WALK IN"));
        entry->cmdSave->click();
        ASSERT_EQ(db().query(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = 'SI000041'")).value(0).toInt(), 1)
            << platform.messages->texts().join(u'\n').toStdString();
        post("1001", "PARA500", QDateTime(today.addDays(1), QTime(0, 0)), "00000005", 1, 5.25, 1);
    }

    // "kind/shift: gross discount net" of the day's income lines summed by the keys.
    QStringList income(const QString& sumBy, const QVariantMap& narrowing = {}) {
        QVariantMap values{{QStringLiteral("@StartDate"), QDateTime(today, QTime(0, 0))},
                           {QStringLiteral("@EndDate"), QDateTime(today, QTime(0, 0))},
                           {QStringLiteral("@SumBy"), sumBy}};
        values.insert(narrowing);
        const Recordset rs = db().callProcedure(QStringLiteral("Pharma_IncomeLines"), values).value_or(Recordset());
        QStringList rows;
        for (int r = 0; r < rs.recordCount(); ++r)
            rows << QStringLiteral("%1/%2: %3 %4 %5")
                        .arg(rs.valueAt(r, QStringLiteral("PatientKind")).toString(), rs.valueAt(r, QStringLiteral("Shift")).toString(),
                             reconciledMoney(rs.valueAt(r, QStringLiteral("Amount"))), reconciledMoney(rs.valueAt(r, QStringLiteral("Discount"))),
                             reconciledMoney(rs.valueAt(r, QStringLiteral("Net"))));
        return rows;
    }

    // The stock-card inquiry's list of the item at the main pharmacy over the day, oldest first.
    Recordset inquiry(const QString& item) {
        const QString day = Format(today, QStringLiteral("mm/dd/yyyy"));
        return db().callProcedure(QStringLiteral("sp_Inv_StockCardList_ASC"),
                                  {{QStringLiteral("@LocationID"), QStringLiteral("20")}, {QStringLiteral("@ItemID"), item},
                                   {QStringLiteral("@StartDate"), day}, {QStringLiteral("@EndDate"), day}})
            .value_or(Recordset());
    }

    // The lines of a shipped report file's CSV over the posted rows, its parameters given by name.
    QStringList reportRows(const QString& file, const QList<QPair<QString, QString>>& values) {
        auto r = report::Report::open(sourcePath(QStringLiteral("Reports/") + file));
        r->setConnection(&db());
        for (const auto& [name, value] : values)
            if (report::ParameterField* field = r->findParameter(name)) {
                field->clearCurrentValues();
                field->addCurrentValue(value);
            }
        return r->document().toCsv().split(u'\n');
    }

    std::shared_ptr<suite::DrugCatalogComponent> drug;
    std::unique_ptr<frmCashEntry> entry;
    QDate today;
    QString receipt;
};

TEST_P(IncomeReconciliationTest, IncomeOfEachKindAndShiftEqualsWhatWasPostedAndAddsUpToTheSummary) {
    postDay();
    // In-patients: 52.50 + 50.00 less the return (10.50) and the correction (25.00); cash: the
    // senior's 10.50 less 2.10 and the walk-in's 50.00 less 10.00.
    EXPECT_EQ(income(QStringLiteral("Kind")),
              (QStringList{"C/0: 60.50 12.10 48.40", "I/0: 67.00 0.00 67.00", "O/0: 19.00 0.00 19.00"}));
    EXPECT_EQ(income(QStringLiteral("Kind, Shift")),
              (QStringList{"C/1: 50.00 10.00 40.00", "C/2: 10.50 2.10 8.40", "I/1: 52.50 0.00 52.50",
                           "I/2: 14.50 0.00 14.50", "O/1: 19.00 0.00 19.00"}));
    // The cash-discount and senior reports select the discounted cash lines.
    EXPECT_EQ(income(QStringLiteral("Kind"), {{QStringLiteral("@PatientKind"), QStringLiteral("C")},
                                              {QStringLiteral("@Discount"), QStringLiteral("Y")}}),
              QStringList{"C/0: 60.50 12.10 48.40"});
    EXPECT_EQ(income(QStringLiteral("Kind"), {{QStringLiteral("@Discount"), QStringLiteral("SC")}}),
              QStringList{"C/0: 10.50 2.10 8.40"});
    // The credit-sales reports read the charges only.
    EXPECT_EQ(income(QStringLiteral("Kind"), {{QStringLiteral("@Document"), QStringLiteral("CS")}}),
              (QStringList{"I/0: 67.00 0.00 67.00", "O/0: 19.00 0.00 19.00"}));

    // The income summary holds the same three kinds, and nothing else.
    const QVariantMap range{{QStringLiteral("@StartDate"), QDateTime(today, QTime(0, 0))},
                            {QStringLiteral("@EndDate"), QDateTime(today, QTime(0, 0))}};
    db().callProcedure(QStringLiteral("PharmaIncomeSummary_Clear"), {});
    db().callProcedure(QStringLiteral("PharmaIncomeSummary_Load_InAndOut"), range);
    db().callProcedure(QStringLiteral("PharmaIncomeSummary_Load_Cash"), range);
    const Recordset summary = db().callProcedure(QStringLiteral("Pharma_IncomeSummaryRows"), {}).value_or(Recordset());
    QStringList kinds;
    double net = 0;
    for (int r = 0; r < summary.recordCount(); ++r) {
        kinds << summary.valueAt(r, QStringLiteral("PatientKind")).toString() + QLatin1Char(' ') +
                     reconciledMoney(summary.valueAt(r, QStringLiteral("Net")));
        net += summary.valueAt(r, QStringLiteral("Net")).toDouble();
    }
    EXPECT_EQ(kinds, (QStringList{"I 67.00", "O 19.00", "C 48.40"}));
    EXPECT_EQ(reconciledMoney(net), QStringLiteral("134.40"));
}

TEST_P(IncomeReconciliationTest, CashLinesCarryTheCustomerAndTheInquiryBalanceRunsInPostingOrder) {
    postDay();
    const Recordset cash = db().query(QStringLiteral(
        "SELECT RefNum, InOut, CashIDnum, CashName, Amount, Discount FROM tbInvStockCard WHERE RefNum IN (?, 'SI000041') "
        "ORDER BY RefNum"),
        {receipt});
    ASSERT_EQ(cash.recordCount(), 2);
    QStringList rows;
    for (int r = 0; r < cash.recordCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 4; ++c)
            cells << cash.valueAt(r, c).toString();
        rows << cells.join(u'|') + QLatin1Char('|') + reconciledMoney(cash.valueAt(r, 4)) + QLatin1Char('|') + reconciledMoney(cash.valueAt(r, 5));
    }
    EXPECT_EQ(rows, (QStringList{receipt + QStringLiteral("|O|1001|JUAN DELA CRUZ|8.40|2.10"),
                                 QStringLiteral("SI000041|O|ASSESS|WALK IN|40.00|10.00")}));

    // The inquiry lists the day in posting order; each balance is the one before it moved by the line.
    const Recordset list = inquiry(QStringLiteral("PARA500"));
    QStringList kinds;
    double balance = 100 - 1;  // the charge of the evening before
    for (int r = 0; r < list.recordCount(); ++r) {
        balance += list.valueAt(r, QStringLiteral("QtyIn")).toDouble() - list.valueAt(r, QStringLiteral("QtyOut")).toDouble();
        EXPECT_EQ(reconciledMoney(list.valueAt(r, QStringLiteral("Balance"))), reconciledMoney(balance)) << r;
        kinds << list.valueAt(r, QStringLiteral("TransDescription")).toString() + QLatin1Char(' ') +
                     list.valueAt(r, QStringLiteral("RRNum")).toString();
    }
    EXPECT_EQ(kinds, (QStringList{"ISSUANCE ", "ISSUANCE ", "RETURN RC000001", "ISSUANCE "})) << "the cash sale shows no rate as a document";
    const Recordset amox = inquiry(QStringLiteral("AMOX500"));
    ASSERT_EQ(amox.recordCount(), 3);
    EXPECT_EQ(amox.valueAt(1, QStringLiteral("TransDescription")).toString(), QStringLiteral("CORRECTION"));
    EXPECT_EQ(amox.valueAt(1, QStringLiteral("RRNum")).toString(), QStringLiteral("AS000001"));
    EXPECT_EQ(reconciledMoney(amox.valueAt(2, QStringLiteral("Balance"))), QStringLiteral("98.00"));
}

TEST_P(IncomeReconciliationTest, ListingReportsShowEachPostedLineNetOfReturnsAndCorrections) {
    postDay();
    const QString day = Format(today, QStringLiteral("mm/dd/yyyy"));
    const QString before = Format(today.addDays(-1), QStringLiteral("mm/dd/yyyy"));
    const QString after = Format(today.addDays(1), QStringLiteral("mm/dd/yyyy"));
    const QString para = QStringLiteral("PARACETAMOL 500 MG TABLET"), amox = QStringLiteral("AMOXICILLIN 500 MG TABLET");
    struct Case {
        QString file;
        QList<QPair<QString, QString>> values;
        QStringList rows;  // the detail rows under the heading
    };
    const Case cases[] = {
        // The in-patient's posted medicines: the return and the correction subtract.
        {QStringLiteral("PostedByIndividual.rpt"),
         {{QStringLiteral("@STRIDNUM"), QStringLiteral("1001")}},
         {before + QStringLiteral(",00000004,") + para + QStringLiteral(",Posted,1.00,5.25,0.00,E0001"),
          day + QStringLiteral(",00000001,") + para + QStringLiteral(",Posted,10.00,52.50,0.00,E0001"),
          day + QStringLiteral(",00000002,") + amox + QStringLiteral(",Posted,2.00,50.00,0.00,E0001"),
          day + QStringLiteral(",00000001,") + para + QStringLiteral(",Returned,-2.00,-10.50,0.00,E0001"),
          day + QStringLiteral(",00000002,") + amox + QStringLiteral(",Adjusted,-1.00,-25.00,0.00,E0001"),
          after + QStringLiteral(",00000005,") + para + QStringLiteral(",Posted,1.00,5.25,0.00,E0001")}},
        // The same patient as a cash customer, as the posted cash-sales list asks for him.
        {QStringLiteral("PostedByIndividual_CASH.rpt"),
         {{QStringLiteral("@IDNUM"), QStringLiteral(" 1001")}},
         {day + u',' + receipt + u',' + para + QStringLiteral(",Posted,2.00,8.40,2.10,E0001")}},
        {QStringLiteral("PharmacyMedicationProfile.rpt"),
         {{QStringLiteral("@IDNUM"), QStringLiteral("1001")}},
         {para + u',' + u',' + before + u',' + after + QStringLiteral(",10.00"),
          amox + u',' + u',' + day + u',' + day + QStringLiteral(",1.00")}},
        // Every kind of issue at the main pharmacy over the day, credits of both kinds subtracted.
        {QStringLiteral("ConsumptionReport.rpt"),
         {{QStringLiteral("@LOCATIONID"), QStringLiteral("20")}, {QStringLiteral("@STARTDATE"), day},
          {QStringLiteral("@ENDDATE"), day}, {QStringLiteral("@ITEMCLASSIFICATIONID"), QString()}},
         {QStringLiteral("AMOX500,") + amox + QStringLiteral(",3.00,1.00,2.00,65.00"),
          QStringLiteral("PARA500,") + para + QStringLiteral(",16.00,2.00,14.00,69.40")}},
        // The catalogue names the credit revenue; the list still finds the corrections.
        {QStringLiteral("ListOfCorrectedItems.rpt"),
         {{QStringLiteral("@REVENUEID"), QStringLiteral("PC")}, {QStringLiteral("@ITEMID"), QString()},
          {QStringLiteral("@STARTDATE"), day}, {QStringLiteral("@ENDDATE"), day}},
         {day + QStringLiteral(",AS000001,00000002,\"DELA CRUZ, JUAN\",") + amox + QStringLiteral(",1.00,25.00")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        QStringList rows = reportRows(c.file, c.values);
        rows.removeAll(QString());
        ASSERT_FALSE(rows.isEmpty());
        rows.removeFirst();
        EXPECT_EQ(rows, c.rows);
    }
}

QX_ON_BOTH_ENGINES(IncomeReconciliationTest);

} // namespace
} // namespace qx::test
