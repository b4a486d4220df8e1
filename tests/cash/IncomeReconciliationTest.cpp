#include "CashEntryFixture.h"
#include "CashReplaceScreen.h"
#include "CashSaleFixture.h"
#include "CashScreenPosting.h"
#include "SourceTree.h"
#include "prescriptions/TakeHomeLine.h"
#include "prescriptions/frmCommEntryPres.h"
#include "requests/ServedScreen.h"
#include "requests/UnitDoseRequest.h"
#include "requests/unitdose/frmUDEntry.h"
#include "suite/ScreenPosting.h"

#include "cash/CreditAdvisePosting.h"
#include "cash/SalesInvoiceCancel.h"
#include "cash/frmSISequence.h"
#include "charging/CashReceipts.h"
#include "charging/ReportOpeners.h"
#include "charging/frmChargeslip.h"
#include "charging/frmView.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/StockCardKinds.h"
#include "platform/DatePicker.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"
#include "reports/IncomeSummaryPreparation.h"
#include "reports/ReportCatalogue.h"
#include "reports/frmCashReport.h"
#include "suite/CliniciansDoctor.h"
#include "suite/DrugCatalogComponent.h"
#include "suite/OutpatientFileOPDPatient.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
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
        // The walk through the saves is the work of a pharmacist who holds every right.
        savePharmacyRights(db(), gEmployeeCode, QStringLiteral("111111111"));
        addSaleItem(db(), {.itemId = QStringLiteral("PARA500")});
        addSaleItem(db(), {.itemId = QStringLiteral("AMOX500"), .name = QStringLiteral("AMOXICILLIN"),
                           .genericId = QStringLiteral("G-AMOX"), .genericName = QStringLiteral("AMOXICILLIN")});
        addAdmittedPatient(db());
        addOutPatientVisit(db());
        drug = std::make_shared<suite::DrugCatalogComponent>([this] { return &db(); });
        ASSERT_TRUE(drug->InitConnect(db().connectionString()));
        gComponents.gDrug = drug;
        OwnerExecute(db(), QStringLiteral("DELETE FROM billing.tbCashNumbers"));
        db().execute(QStringLiteral("INSERT INTO billing.tbCashNumbers (id, CashNumber, DrugNumber, NonDrugNumber) VALUES (1, 7, 1, 1)"));
        today = db().serverNow().date();
        frmSISequence::setSISequenceNumber(QString());
    }
    void TearDown() override {
        entry.reset();
        ReleaseReportWindow();
        ClearReportOpeners();
        gComponents.gDrug.reset();
        frmSISequence::setSISequenceNumber(QString());
        CashSaleBothEnginesTest::TearDown();
    }

    // A charge (1), return (2) or correction (3) as the charging and return screens post it.
    void post(const char* idNum, const char* item, const QDateTime& when, const char* slip, double quantity, double amount,
              int shift, int postOrReturn = 1, const char* memo = "") {
        const bool admitted = QByteArray(idNum) == "1001";
        postAsTheScreensDo(drug->Drug(), {.hospNum = admitted ? QStringLiteral("H000001") : QStringLiteral("H000101"),
                                          .idNum = QString::fromLatin1(idNum), .itemId = QString::fromLatin1(item),
                                          .when = when, .slip = QString::fromLatin1(slip), .quantity = quantity,
                                          .amount = amount, .shift = shift, .postOrReturn = postOrReturn,
                                          .memo = QString::fromLatin1(memo)});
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
        sale.hostId = QStringLiteral("HOST1");
        sale.reportDate = Format(today, QStringLiteral("mm/dd/yyyy"));
        sale.shift = 2;
        sale.lines.push_back({.itemId = QStringLiteral("PARA500"), .description = QStringLiteral("PARACETAMOL"),
                              .quantity = 2, .amount = 8.40, .marked = true, .classLetter = QStringLiteral("A"),
                              .discount = 2.10});
        receipt = PostCashSale(db(), *numbers, sale).value(0).number;

        // The walk-in's stand-alone invoice: 50.00 less 10.00, on the first shift.
        useCashFileSwitches({QStringLiteral("24")});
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

    // The shipped report files in the program's Reports folder and the catalogue registered, as
    // the workstation has them.
    void installCatalogue() {
        const QString folder = QDir(platform.folders->program).filePath(QStringLiteral("Reports"));
        QDir().mkpath(folder);
        for (const QString& file : QDir(sourcePath(QStringLiteral("Reports"))).entryList({QStringLiteral("*.rpt")}))
            QFile::copy(sourcePath(QStringLiteral("Reports/") + file), QDir(folder).filePath(file));
        RegisterReportOpeners();
    }

    // Turns the pharmacy switches that pick a cash file variant on or off, as the case asks.
    void useCashFileSwitches(const QStringList& on) {
        db().execute(QStringLiteral("DELETE FROM tbPharmaSwitch WHERE IDKey IN ('24', '202')"));
        for (const QString& key : on)
            db().execute(QStringLiteral("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES (?, 1)"), {key});
        gPharmaSwitches.Load(db(), QString());
    }

    // "file: gross discount net" of what the report window shows for the request over the day,
    // summed over the lines it reads; a money column the file lacks is "-".
    QString shownTotals(const std::function<void(frmView&)>& fill = {}) {
        frmView& window = ReportWindow();
        window.setReportDate(QDateTime(today, QTime(0, 0)));
        window.setStartDate(Format(today, QStringLiteral("mm/dd/yyyy")));
        window.setEndDate(Format(today, QStringLiteral("mm/dd/yyyy")));
        if (fill)
            fill(window);
        return shownWindowTotals([] { showModal(ReportWindow()); });
    }
    // The same, of the report window that `open` brings up.
    QString shownWindowTotals(const std::function<void()>& open) {
        platform.messages->clear();
        platform.messages->answer(vbNo);  // no export
        QString totals = QStringLiteral("(not shown)");
        platform.modal->onNextShow([&](QWidget& w) {
            auto& window = static_cast<frmView&>(w);
            if (!window.report())
                return;
            const Recordset& lines = window.report()->document().data();
            QStringList sums{QFileInfo(window.report()->fileName()).fileName() + u':'};
            for (const char* column : {"Amount", "Discount", "Net"}) {
                const QString name = QString::fromLatin1(column);
                if (!lines.fieldNames().contains(name, Qt::CaseInsensitive)) {
                    sums << QStringLiteral("-");
                    continue;
                }
                double sum = 0;
                for (int r = 0; r < lines.recordCount(); ++r)
                    sum += lines.valueAt(r, name).toDouble();
                sums << reconciledMoney(sum);
            }
            totals = sums.join(u' ');
        });
        open();
        for (const auto& box : platform.messages->boxes())
            if (!box.text.contains(QStringLiteral("xport")))
                ADD_FAILURE() << box.text.toStdString();
        return totals;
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

// Every income, sales and discount report of the catalogue, opened as its dialog opens it, adds
// up to the postings it covers: per kind, per shift and for the day, every cash file variant, and
// the income summary of every site's preparation equals in-patients + out-patients + cash.
TEST_P(IncomeReconciliationTest, EveryIncomeReportOfTheCatalogueAddsUpToThePostingsItCovers) {
    postDay();
    installCatalogue();
    gECartLocationID = QStringLiteral("20");
    // What was posted (gross discount net): in-patients 52.50 on shift 1, 14.50 on shift 2 (50.00
    // less the return and the correction); the out-patient's 19.00 on shift 1; cash: the walk-in's
    // invoice on shift 1, the senior's receipt on shift 2.
    const QString inPatients = QStringLiteral("67.00 0.00 67.00"), inShift1 = QStringLiteral("52.50 0.00 52.50"),
                  inShift2 = QStringLiteral("14.50 0.00 14.50"), outPatients = QStringLiteral("19.00 0.00 19.00"),
                  invoice = QStringLiteral("50.00 10.00 40.00"), senior = QStringLiteral("10.50 2.10 8.40"),
                  cash = QStringLiteral("60.50 12.10 48.40"), credit = QStringLiteral("86.00 0.00 86.00"),
                  creditShift1 = QStringLiteral("71.50 0.00 71.50"), everything = QStringLiteral("146.50 12.10 134.40"),
                  nothing = QStringLiteral("0.00 0.00 0.00");
    const auto shift = [](const char* s) { return [s](frmView& w) { w.setShift(QString::fromLatin1(s)); }; };
    const auto dispenser = [](const char* d) { return [d](frmView& w) { w.setDispenserCode(QString::fromLatin1(d)); }; };
    const auto shiftAndDispenser = [](const char* s, const char* d) {
        return [s, d](frmView& w) {
            w.setShift(QString::fromLatin1(s));
            w.setDispenserCode(QString::fromLatin1(d));
        };
    };
    struct Case {
        qint16 code;
        std::function<void(frmView&)> fill;
        QString totals;               // "file: gross discount net"
        QStringList switches = {};    // the pharmacy switches on
    };
    const Case cases[] = {
        // The day's in-patient and out-patient income, by report or by transaction date.
        {4, {}, QStringLiteral("IncomeReport.rpt: ") + inPatients},
        {5, {}, QStringLiteral("IncomeReportOPD.rpt: ") + outPatients},
        {12, {}, QStringLiteral("IncomeReportOPDKTH.rpt: ") + outPatients},
        {13, {}, QStringLiteral("IncomeReportOPDSis.rpt: ") + nothing},  // no sister's account charged
        {23, {}, QStringLiteral("IncomeReport_PerCompany.rpt: ") + inPatients},
        {24, {}, QStringLiteral("IncomeReportOPD_PerCompany.rpt: ") + outPatients},
        {27, {}, QStringLiteral("IncomeReportSumm.rpt: ") + inPatients},
        {28, {}, QStringLiteral("IncomeReportOPDSumm.rpt: ") + outPatients},
        // Per shift.
        {34, shift("1"), QStringLiteral("IncomeReportShift.rpt: ") + inShift1},
        {34, shift("2"), QStringLiteral("IncomeReportShift.rpt: ") + inShift2},
        {35, shift("2"), QStringLiteral("IncomeReportSummShift.rpt: ") + inShift2},
        {36, shift("1"), QStringLiteral("IncomeReportOPDShift.rpt: ") + outPatients},
        {36, shift("2"), QStringLiteral("IncomeReportOPDShift.rpt: ") + nothing},
        {37, shift("1"), QStringLiteral("IncomeReportOPDSummShift.rpt: ") + outPatients},
        {64, shift("1"), QStringLiteral("IncomeReportShiftOut.rpt: ") + outPatients},
        // Cash sales: by receipt and invoice, or by invoice where the pharmacy sells on its own.
        {8, {}, QStringLiteral("CashDailyIncome.rpt: ") + cash},
        {29, {}, QStringLiteral("CashDailySales.rpt: ") + cash},
        {29, dispenser("E0001"), QStringLiteral("CashDailySales.rpt: ") + cash},
        {29, dispenser("1002"), QStringLiteral("CashDailySales.rpt: ") + nothing},
        {29, {}, QStringLiteral("CashDailySalesSI.rpt: ") + invoice, {QStringLiteral("202")}},
        {29, dispenser("E0001"), QStringLiteral("CashDailySalesDispenserSI.rpt: ") + invoice, {QStringLiteral("202")}},
        {38, shift("1"), QStringLiteral("CashDailySalesShift.rpt: ") + invoice},
        {38, shift("2"), QStringLiteral("CashDailySalesShift.rpt: ") + senior},
        {38, shift("1"), QStringLiteral("CashDailySalesShiftSI.rpt: ") + invoice, {QStringLiteral("24")}},
        {38, shiftAndDispenser("2", "E0001"), QStringLiteral("CashDailySalesShiftDispenserSI.rpt: ") + nothing, {QStringLiteral("24")}},
        {48, {}, QStringLiteral("CashDailySalesSummary.rpt: ") + cash},
        {48, shift("2"), QStringLiteral("CashDailySalesSummary.rpt: ") + senior},
        {48, {}, QStringLiteral("CashDailySalesSummarySI.rpt: ") + invoice, {QStringLiteral("24")}},
        {48, shift("1"), QStringLiteral("CashDailySalesSummaryShiftSI.rpt: ") + invoice, {QStringLiteral("24")}},
        {48, dispenser("E0001"), QStringLiteral("CashDailySalesSummaryDispenserSI.rpt: ") + invoice, {QStringLiteral("24")}},
        {50, {}, QStringLiteral("CashdailySales_Normal.rpt: ") + cash},
        {51, {}, QStringLiteral("CashDailySalesSummary_Normal.rpt: ") + cash},
        {31, {}, QStringLiteral("MonthlyCashReport.rpt: ") + cash},
        // The invoice range prints what each invoice charged.
        {98, [](frmView& w) { w.RangeStart = w.RangeEnd = QStringLiteral("SI000041"); },
         QStringLiteral("CashDailySalesRangeSI.rpt: 40.00 - -")},
        {99, [](frmView& w) {
             w.RangeStart = QStringLiteral("SI000001");
             w.RangeEnd = QStringLiteral("SI999999");
         },
         QStringLiteral("CashDailySalesRangeSummarySI.rpt: 40.00 - -")},
        // Discounts: every discounted cash line, the seniors' alone.
        {33, {}, QStringLiteral("ReportCashPharmacyWithDiscount.rpt: ") + cash},
        {62, {}, QStringLiteral("Pharma_SCReport.rpt: ") + senior},
        // Credit sales: the charges of both kinds, cash left out.
        {73, {}, QStringLiteral("DailyCreditSalesReport.rpt: ") + credit},
        {73, shift("1"), QStringLiteral("DailyCreditSalesReport.rpt: ") + creditShift1},
        {73, shift("2"), QStringLiteral("DailyCreditSalesReport.rpt: ") + inShift2},
        {60, {}, QStringLiteral("StatementAccountListing.rpt: ") + credit},
        {80, [](frmView& w) { w.setPatientType(QStringLiteral("ALL")); }, QStringLiteral("EcartIncomeReport.rpt: 86.00 - -")},
        {80, [](frmView& w) { w.setPatientType(QStringLiteral("IPD")); }, QStringLiteral("EcartIncomeReport.rpt: 67.00 - -")},
        // Ranges: monthly, per item, by kind.
        {39, {}, QStringLiteral("ReportOutPatientMonthlyDetailed.rpt: ") + outPatients},
        {40, shift("1"), QStringLiteral("ReportOutPatientMonthlyDetailedShift.rpt: ") + outPatients},
        {41, {}, QStringLiteral("ReportOutPatientMonthlySummary.rpt: ") + outPatients},
        {42, shift("2"), QStringLiteral("ReportOutPatientMonthlySummaryShift.rpt: ") + nothing},
        {43, {}, QStringLiteral("MonthlyInPatientIncomeReportDetailed.rpt: ") + inPatients},
        {44, shift("2"), QStringLiteral("MonthlyInPatientIncomeReportDetailedShift.rpt: ") + inShift2},
        {45, {}, QStringLiteral("MonthlyInPatientIncomeReportSummary.rpt: ") + inPatients},
        {46, shift("1"), QStringLiteral("MonthlyInPatientIncomeReportSummaryShift.rpt: ") + inShift1},
        {52, {}, QStringLiteral("ReportOutPatientMonthlySummary_Normal.rpt: ") + outPatients},
        {53, {}, QStringLiteral("ReportOutPatientMonthlyDetailed_Normal.rpt: ") + outPatients},
        {54, {}, QStringLiteral("MonthlyInPatientIncomeReportDetailed_Normal.rpt: ") + inPatients},
        {55, {}, QStringLiteral("MonthlyInPatientIncomeReportSummary_Normal.rpt: ") + inPatients},
        {96, {}, QStringLiteral("MonthlyIncomeReportPerItem.rpt: ") + inPatients},
        {97, {}, QStringLiteral("MonthlyIncomeReportPerItemOPD.rpt: ") + outPatients},
        {68, [](frmView& w) { w.setIN_OR_OUT(1); }, QStringLiteral("PharmaIncomeReport_NORVAX.rpt: ") + inPatients},
        {68, [](frmView& w) { w.setIN_OR_OUT(0); }, QStringLiteral("PharmaIncomeReport_NORVAX.rpt: ") + outPatients},
        {65, {}, QStringLiteral("SummarySalesLog.rpt: ") + everything},
        {92, {}, QStringLiteral("TabulatedIncomeReportDetailed.rpt: ") + everything},
        {93, {}, QStringLiteral("TabulatedIncomeReportSummarized.rpt: ") + everything},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("code %1, %2").arg(c.code).arg(c.totals).toStdString());
        useCashFileSwitches(c.switches);
        ReleaseReportWindow();
        EXPECT_EQ(shownTotals([&](frmView& w) {
                      w.setWhatReport(c.code);
                      if (c.fill)
                          c.fill(w);
                  }).toStdString(),
                  c.totals.toStdString());
    }
    useCashFileSwitches({});

    // The cash income of one encoder, prepared by its dialog.
    login->changedTo = QStringLiteral("E0001");
    frmCashReport dialog;
    dialog.setReportType(1);
    dialog.Form_Load();
    dialog.dpReportDate->setValue(QDateTime(today, QTime(0, 0)));
    dialog.optCurrent->setChecked(true);
    ReleaseReportWindow();
    EXPECT_EQ(shownWindowTotals([&] { dialog.cmdGenerate->click(); }).toStdString(),
              (QStringLiteral("Cashdailyincomeuserid.rpt: ") + cash).toStdString());

    // The income summary as each site prepares it: the three kinds, adding up to the day.
    const QString day = Format(today, QStringLiteral("mm/dd/yyyy"));
    for (const QString& site : {QString(), QStringLiteral("KTH"), QStringLiteral("FLQC"), QStringLiteral("JAWKC")}) {
        SCOPED_TRACE(site.toStdString());
        const IncomeSummaryPlan plan = IncomeSummaryPlanFor(site);
        PrepareIncomeSummary(db(), plan, day, day);
        gSiteCode = site;
        ReleaseReportWindow();
        const QString file = plan.reportCode == 61 || site == QLatin1String("KTH") ? QStringLiteral("IncomeStmt.rpt")
                                                                                 : QStringLiteral("IncomeSummary.rpt");
        EXPECT_EQ(shownTotals([&](frmView& w) { w.setWhatReport(plan.reportCode); }).toStdString(),
                  (file + QStringLiteral(": ") + everything).toStdString());
        const Recordset kinds = db().callProcedure(QStringLiteral("Pharma_IncomeSummaryRows"), {}).value_or(Recordset());
        QStringList rows;
        for (int r = 0; r < kinds.recordCount(); ++r)
            rows << kinds.valueAt(r, QStringLiteral("PatientKind")).toString() + u' ' +
                        reconciledMoney(kinds.valueAt(r, QStringLiteral("Net")));
        EXPECT_EQ(rows.join(u',').toStdString(), "I 67.00,O 19.00,C 48.40");
    }
    gSiteCode.clear();
    ReleaseReportWindow();
    EXPECT_EQ(shownTotals([](frmView& w) {
                  w.setWhatReport(6);
                  w.setReportType(1);
              }).toStdString(),
              (QStringLiteral("IncomeSummaryNew.rpt: ") + everything).toStdString());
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
        // The out-patient's posted medicines.
        {QStringLiteral("PostedByIndividualOP.rpt"),
         {{QStringLiteral("@STRIDNUM"), QStringLiteral("5001A")}},
         {day + QStringLiteral(",00000003,") + para + QStringLiteral(",Posted,4.00,19.00,0.00,E0001")}},
        // A dispenser's postings of the day, shift by shift, cash sales under the customer's name.
        {QStringLiteral("PostedByDispenser.rpt"),
         {{QStringLiteral("@STRDISPENSERCODE"), QStringLiteral("E0001")}, {QStringLiteral("@STRTRANSDATE"), day},
          {QStringLiteral("@SHIFT"), QString()}},
         {day + QStringLiteral(",00000003,\"REYES, MARIA\",") + para + QStringLiteral(",4.00,19.00"),
          day + QStringLiteral(",00000001,\"DELA CRUZ, JUAN\",") + para + QStringLiteral(",10.00,52.50"),
          day + QStringLiteral(",SI000041,WALK IN,") + amox + QStringLiteral(",1.00,40.00"),
          day + QStringLiteral(",00000002,\"DELA CRUZ, JUAN\",") + amox + QStringLiteral(",2.00,50.00"),
          day + u',' + receipt + QStringLiteral(",JUAN DELA CRUZ,") + para + QStringLiteral(",2.00,8.40")}},
        // The same of one shift.
        {QStringLiteral("DrugDistributionReport_User.rpt"),
         {{QStringLiteral("@USERID"), QStringLiteral("E0001")}, {QStringLiteral("@SHIFT"), QStringLiteral("2")},
          {QStringLiteral("@STRSTARTDATE"), day}, {QStringLiteral("@STRENDDATE"), day}},
         {day + QStringLiteral(",00000002,\"DELA CRUZ, JUAN\",") + amox + QStringLiteral(",2.00,50.00"),
          day + u',' + receipt + QStringLiteral(",JUAN DELA CRUZ,") + para + QStringLiteral(",2.00,8.40")}},
        // Returned items: the credit memo, not the correction.
        {QStringLiteral("ListOfMonthlyReturnedItems.rpt"),
         {{QStringLiteral("@STARTDATE"), day}, {QStringLiteral("@ENDDATE"), day}, {QStringLiteral("@LOCATIONID"), QStringLiteral("20")}},
         {QStringLiteral("PARA500,") + para + QStringLiteral(",1,2.00,10.50")}},
        // The logbook: each issue and credit of each item with its running balance and doctor.
        {QStringLiteral("DistributionReportLogbook.rpt"),
         {{QStringLiteral("@STRSTARTDATE"), day}, {QStringLiteral("@STRENDDATE"), day}, {QStringLiteral("@STRITEMID"), QString()},
          {QStringLiteral("@LOCATIONID"), QStringLiteral("20")}},
         {day + QStringLiteral(",00000002,\"DELA CRUZ, JUAN\",DR. TEST DOCTOR D001,2.00,0.00,98.00,E0001"),
          day + QStringLiteral(",00000002,\"DELA CRUZ, JUAN\",DR. TEST DOCTOR D001,0.00,1.00,99.00,E0001"),
          day + QStringLiteral(",SI000041,WALK IN,,1.00,0.00,98.00,E0001"),
          day + QStringLiteral(",00000003,\"REYES, MARIA\",DR. TEST DOCTOR D001,4.00,0.00,95.00,E0001"),
          day + QStringLiteral(",00000001,\"DELA CRUZ, JUAN\",DR. TEST DOCTOR D001,10.00,0.00,85.00,E0001"),
          day + QStringLiteral(",00000001,\"DELA CRUZ, JUAN\",DR. TEST DOCTOR D001,0.00,2.00,87.00,E0001"),
          day + u',' + receipt + QStringLiteral(",JUAN DELA CRUZ,,2.00,0.00,85.00,E0001")}},
        // The distribution of one item.
        {QStringLiteral("DistributionReport.rpt"),
         {{QStringLiteral("@STRSTARTDATE"), day}, {QStringLiteral("@STRENDDATE"), day}, {QStringLiteral("@STRITEMID"), QStringLiteral("AMOX500")},
          {QStringLiteral("@LOCATIONID"), QStringLiteral("20")}},
         {day + QStringLiteral(",00000002,\"DELA CRUZ, JUAN\",2.00,0.00,98.00,E0001"),
          day + QStringLiteral(",00000002,\"DELA CRUZ, JUAN\",0.00,1.00,99.00,E0001"),
          day + QStringLiteral(",SI000041,WALK IN,1.00,0.00,98.00,E0001")}},
        // What each dispenser issued, item by item.
        {QStringLiteral("DistributionReportAll.rpt"),
         {{QStringLiteral("@STRSTARTDATE"), day}, {QStringLiteral("@STRENDDATE"), day}, {QStringLiteral("@LOCATIONID"), QStringLiteral("20")}},
         {QStringLiteral("AMOX500,") + amox + QStringLiteral(",3.00,90.00"), QStringLiteral("PARA500,") + para + QStringLiteral(",16.00,79.90")}},
        // Consumption by classification and of the items chosen: issues less both credits.
        {QStringLiteral("ConsumptionofMeds.rpt"),
         {{QStringLiteral("@CLASSIFICATIONID"), QString()}, {QStringLiteral("@STARTDATE"), day}, {QStringLiteral("@ENDDATE"), day}},
         {QStringLiteral("AMOX500,") + amox + QStringLiteral(",3.00,1.00,2.00,65.00"),
          QStringLiteral("PARA500,") + para + QStringLiteral(",16.00,2.00,14.00,69.40")}},
        {QStringLiteral("DrugConsumptionReportWBX.rpt"),
         {{QStringLiteral("@ITEMID"), QString()}, {QStringLiteral("@STARTDATE"), day}, {QStringLiteral("@ENDDATE"), day}},
         {QStringLiteral("AMOX500,") + amox + QStringLiteral(",3.00,1.00,2.00,65.00"),
          QStringLiteral("PARA500,") + para + QStringLiteral(",16.00,2.00,14.00,69.40")}},
        // Net issues by kind: in-patients, out-patients, cash.
        {QStringLiteral("ReportConsumptionIssuance_Pharma.rpt"),
         {{QStringLiteral("@STARTDATE"), day}, {QStringLiteral("@ENDDATE"), day}},
         {amox + QStringLiteral(",1.00,0.00,1.00,2.00,65.00"), para + QStringLiteral(",8.00,4.00,2.00,14.00,69.40")}},
        // The day's output per shift: slips, lines, quantity, amount.
        {QStringLiteral("ReportPharmacyTotalDailyOutput_Pharma.rpt"),
         {{QStringLiteral("@STARTDATE"), day}, {QStringLiteral("@ENDDATE"), day}},
         {QStringLiteral("1,3,3,15.00,111.50"), QStringLiteral("2,2,2,4.00,58.40")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        QStringList rows = reportRows(c.file, c.values);
        rows.removeAll(QString());
        ASSERT_FALSE(rows.isEmpty());
        rows.removeFirst();
        EXPECT_EQ(rows.join(u'\n').toStdString(), c.rows.join(u'\n').toStdString());
    }
}

QX_ON_BOTH_ENGINES(IncomeReconciliationTest);

// The demo databases, and then a walk through each save over them (the day above): every income
// report counts each stock-card line once, as a charge or as a cash sale, per shift as for the
// whole history, the income summary holds the same total, and the stock-card inquiry's balance
// runs line by line for every item.
class DemoReconciliationTest : public IncomeReconciliationTest {
protected:
    bool withDemo() const override { return true; }
    void TearDown() override {
        gComponents.gOPDPatient.reset();
        gComponents.gDoctor.reset();
        IncomeReconciliationTest::TearDown();
    }

    // The requests the ward (3F) and the emergency room file for admission 1001 and visit 5001A,
    // served at the request screens as filed: Save posts every line.
    void serveTheRequests(const QDateTime& filed) {
        const ConnectionProvider provider = [this] { return &db(); };
        auto visit = std::make_shared<suite::OutpatientFileOPDPatient>(provider);
        auto doctor = std::make_shared<suite::CliniciansDoctor>(provider);
        ASSERT_TRUE(visit->InitConnection(db().connectionString()));
        ASSERT_TRUE(doctor->InitConnection(db().connectionString()));
        gComponents.gOPDPatient = visit;
        gComponents.gDoctor = doctor;
        int number = 0;
        for (const bool inpatient : {true, false}) {
            const QString idNum = inpatient ? QStringLiteral("1001") : QStringLiteral("5001A");
            QStringList requests;
            for (const auto& [item, quantity] : {std::pair{"PARA500", 2.0}, std::pair{"AMOX500", 1.0}}) {
                requests << QStringLiteral("RQ9%1").arg(++number, 5, 10, QLatin1Char('0'));
                addPendingRequest(db(), {.idNum = idNum, .hospNum = inpatient ? QStringLiteral("H000001") : QStringLiteral("H000101"),
                                         .itemId = QString::fromLatin1(item), .quantity = quantity,
                                         .stationId = inpatient ? QStringLiteral("3F") : QStringLiteral("ER"),
                                         .requestNumber = requests.last(), .requestDate = filed});
            }
            ServedScreen screen = openServedScreen(inpatient);
            platform.messages->clear();
            screen.press(screen.save());
            EXPECT_EQ(db().query(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RequestNumber IN (?, ?)"),
                                 {requests.first(), requests.last()}).value(0).toInt(), 2)
                << screen.name() << ": " << platform.messages->texts().join(u'\n').toStdString();
        }
    }

    // The net the report window shows for a code over the range, summed over the lines it reads.
    QString shownNet(qint16 code, const QString& start, const QString& end, const QString& shift = QString()) {
        ReleaseReportWindow();
        const QString totals = shownTotals([&](frmView& w) {
            w.setWhatReport(code);
            w.setStartDate(start);
            w.setEndDate(end);
            w.setShift(shift);
        });
        return totals.section(u' ', -1);
    }

    // Admission 1001's take-home medicine, filed by the ward as the morning's requests are and
    // issued at the take-home screen, which only a Kelvar hospital has; the hospital is put back.
    void issueTheTakeHomeMedicine(const QDateTime& filed) {
        const auto kelvar = [this](int on) {
            db().execute(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET Kelvarin = ?"), {on});
            gPharmaSwitches.Load(db(), gSiteCode);
        };
        kelvar(1);
        addTakeHomeLine(db(), {.itemId = QStringLiteral("PARA500"), .quantity = 3, .requestNumber = QStringLiteral("RQ900005"),
                               .at = filed.time()},
                        QStringLiteral("1001"), filed.date());
        {
            frmCommEntryPres screen;
            screen.setRequestedStationID(QStringLiteral("3F"));
            screen.setPatientID(QStringLiteral("1001"));
            screen.Form_Load();
            showActive(&screen);
            platform.messages->clear();
            screen.cmdSave->setEnabled(true);
            screen.cmdSave->click();
            QApplication::processEvents();
        }
        EXPECT_EQ(db().query(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RequestNumber = 'RQ900005'")).value(0).toInt(), 1)
            << "take-home: " << platform.messages->texts().join(u'\n').toStdString();
        kelvar(0);
    }

    // Admission 1001's oral unit dose, filed by the ward and served at the unit-dose screen.
    void serveTheUnitDose() {
        setItemRoute(db(), QStringLiteral("AMOX500"), QStringLiteral("O"));
        addUnitDoseRequest(db(), {.itemId = QStringLiteral("AMOX500"), .dosage = QStringLiteral("QID"), .quantity = 2,
                                  .amount = 50.0});
        const QString unitDoseLines = QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE ClinicID = 'UD'");
        const int before = db().query(unitDoseLines).value(0).toInt();
        {
            frmUDEntry screen;
            screen.setPatientID(QStringLiteral("1001"));
            screen.Form_Load();
            showActive(&screen);
            platform.messages->clear();
            screen.cmdSave->click();
            QApplication::processEvents();
        }
        EXPECT_EQ(db().query(unitDoseLines).value(0).toInt(), before + 1)
            << "unit dose: " << platform.messages->texts().join(u'\n').toStdString();
    }

    // A receipt of the billing cashier (OR-78: 2 PARACETAMOL, 10.50) replaced at the replacement
    // screen by one AMOXICILLIN at its out-patient price.
    void replaceAReceipt() {
        db().execute(QStringLiteral("INSERT INTO billing.tbCashAssessment (RefNum, RevenueID, ItemID, IDNum, Name, Quantity, UnitPrice, "
                                    "Amount, UserID, TransDate, RecordStatus, ORNumber, HospNum) VALUES ('PH000091', 'PH', 'PARA500', "
                                    "'CASH', 'ANA REYES', 2, 5.25, 10.50, 'E0001', ?, 'P', 'OR-78', 'CASH')"),
                     {QDateTime(today, QTime(0, 0))});
        const QString replaced = QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = 'OR-78'");
        {
            frmCashReplace screen;
            showActive(&screen);
            platform.messages->clear();
            lookUpReceiptToReplace(screen, QStringLiteral("OR-78"));
            // The name typed; the item chosen from the list it opens.
            picker->answers = {QStringLiteral("AMOX500")};
            enterReplacementLine(screen, 1, QStringLiteral("AMOXICILLIN"), QStringLiteral("1"));
            screen.cmdSave->click();
            QApplication::processEvents();
        }
        EXPECT_EQ(db().query(replaced).value(0).toInt(), 2)
            << "receipt replacement: " << platform.messages->texts().join(u'\n').toStdString();
    }

    // The saves the day leaves out, the next morning: charges with a dosage on a company account,
    // requests served at the request screens, take-home medicine, a unit dose, a billing receipt
    // replaced, an out-patient's return and correction, an invoice without a discount, a numbered
    // assessment, a credit advise taking back one unit of an assessment the billing cashier was
    // paid for under OR-77 (with credit memos, pharmacy switch 23), and the cancellation of the
    // walk-in's invoice.
    void postTheOtherSaves() {
        // After the day's last line, the next day's charge, so that posting order is date order.
        const QDateTime morning(today.addDays(1), QTime(0, 5));
        db().pinClock(morning);
        for (const char* idNum : {"1001", "5001A"})
            postAsTheScreensDo(drug->Drug(), {.idNum = QString::fromLatin1(idNum), .itemId = QStringLiteral("AMOX500"), .when = morning,
                                              .slip = QStringLiteral("00000006"), .quantity = 2, .amount = 50,
                                              .dosage = QStringLiteral("1 CAP TID"), .account = QStringLiteral("C0001")});
        serveTheRequests(morning);
        issueTheTakeHomeMedicine(morning);
        serveTheUnitDose();
        replaceAReceipt();
        post("5001A", "PARA500", morning, "00000003", 1, 4.75, 1, 2, "RC000002");
        post("5001A", "PARA500", morning, "00000003", 1, 4.75, 1, 3, "AS000002");
        invoiceAsTheAssessmentWindowDoes(db(), platform, {.sequence = QStringLiteral("42"), .customer = QStringLiteral("WALK IN"),
                                                          .lines = {{QStringLiteral("PARA500"), 2, 10.5}}});
        invoiceAsTheAssessmentWindowDoes(db(), platform, {.customer = QStringLiteral("PEDRO SANTOS"),
                                                          .lines = {{QStringLiteral("AMOX500"), 1, 25}}, .standAlone = false});
        db().execute(QStringLiteral("INSERT INTO billing.tbCashAssessment (RefNum, RevenueID, ItemID, IDNum, Name, Quantity, Amount, "
                                    "UserID, TransDate, RecordStatus, ORNumber, HospNum) VALUES ('PH000090', 'PH', 'PARA500', "
                                    "'CASH', 'JUAN DELA CRUZ', 3, 15.75, 'E0001', ?, 'P', 'OR-77', 'CASH')"),
                     {QDateTime(today, QTime(0, 0))});
        db().execute(QStringLiteral("DELETE FROM tbPharmaSwitch WHERE IDKey = '23'"));
        db().execute(QStringLiteral("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('23', 1)"));
        CreditAdvise advise;
        advise.payee = QStringLiteral("JUAN DELA CRUZ");
        advise.user = QStringLiteral("E0001");
        advise.shift = 2;
        advise.lines.push_back({.row = 1, .receipt = QStringLiteral("OR-77"), .itemId = QStringLiteral("PARA500"),
                                .unitPrice = 5.25, .quantity = 1, .amount = 5.25, .location = QStringLiteral("20")});
        PostCreditAdvise(db(), drug->Drug(), advise);
        CancelSalesInvoice(db(), drug->Drug(), QStringLiteral("SI000041"),
                           {{.itemId = QStringLiteral("AMOX500"), .quantity = 1, .amount = 40, .locationId = QStringLiteral("20"),
                             .discount = 10}},
                           {QStringLiteral("E0001"), QStringLiteral("20"), 1});
        db().pinClock(QDateTime());
    }

    // What the stock-card lines of one kind fill: the columns some line fills, those every line
    // fills, and one line's document to look at.
    struct LineShape {
        QSet<QString> everFilled, alwaysFilled;
        QString example;
    };
    // The issues, credits and corrections matching `where` (one bound value), by kind: summary
    // code, PostOrReturn, InOut, the cash document that tells the line (receipt, invoice, the
    // cash customer's id) and whether Amount is the net written beside it.
    QMap<QString, LineShape> lineShapes(const QString& where, const QVariant& bound) {
        // Set by the database itself (a shared server's stamp of who wrote the line, when, and when
        // it was posted), or by no save of this program: the first-dose mark.
        static const QStringList unshaped{QStringLiteral("id"),          QStringLiteral("TransDate"),
                                          QStringLiteral("Balance"),     QStringLiteral("SequenceNumber"),
                                          QStringLiteral("FirstDose"),   QStringLiteral("qxWrittenBy"),
                                          QStringLiteral("qxWrittenAt"), QStringLiteral("qxInsertedXact")};
        const Recordset rs = db().query(
            QStringLiteral("SELECT s.*, CASE WHEN EXISTS (SELECT 1 FROM tbPharmaCashStockCard k WHERE k.CISlip = s.RefNum) "
                           "THEN 'receipt' WHEN %1 THEN 'invoice' WHEN s.IdNum = 'CASH' THEN 'cash id' ELSE '' END AS CashDocument "
                           "FROM tbInvStockCard s WHERE s.SummaryCode IN %2 AND %3")
                .arg(hospitaldb::salesInvoiceLineSql(QStringLiteral("s")), hospitaldb::netIssueCodesSql(), where),
            {bound});
        const auto filled = [](const QVariant& v) {
            const QString text = v.isNull() ? QString() : v.toString().trimmed();
            bool number = false;
            const double value = text.toDouble(&number);
            return !text.isEmpty() && !(number && value == 0);
        };
        QMap<QString, LineShape> shapes;
        for (int r = 0; r < rs.recordCount(); ++r) {
            const auto at = [&](const char* name) { return rs.valueAt(r, QString::fromLatin1(name)); };
            const bool netWritten = filled(at("NetAmount"));
            const QString kind = QStringList{at("SummaryCode").toString(), at("PostOrReturn").toString(), at("InOut").toString(),
                                             at("CashDocument").toString(),
                                             !netWritten ? QStringLiteral("no net")
                                             : qFuzzyCompare(at("NetAmount").toDouble(), at("Amount").toDouble())
                                                 ? QStringLiteral("Amount is the net")
                                                 : QStringLiteral("Amount is not the net")}
                                     .join(u'/');
            QSet<QString> columns;
            for (int c = 0; c < rs.fieldCount(); ++c) {
                const QString name = rs.fieldName(c);
                if (name.compare(QStringLiteral("CashDocument"), Qt::CaseInsensitive) != 0 &&
                    !unshaped.contains(name, Qt::CaseInsensitive) && filled(rs.valueAt(r, c)))
                    columns << name.toLower();
            }
            const bool first = !shapes.contains(kind);
            LineShape& shape = shapes[kind];
            shape.everFilled |= columns;
            shape.alwaysFilled = first ? columns : shape.alwaysFilled & columns;
            if (first)
                shape.example = at("RefNum").toString();
        }
        return shapes;
    }

    void expectReportsAgreeWithTheStockCard() {
        const Recordset span = db().query(QStringLiteral("SELECT MIN(TransDate), MAX(TransDate) FROM tbInvStockCard"));
        const QDate first = parseDbDateTime(span.valueAt(0, 0)).date(), last = parseDbDateTime(span.valueAt(0, 1)).date();
        const QString start = Format(first, QStringLiteral("mm/dd/yyyy")), end = Format(last, QStringLiteral("mm/dd/yyyy"));
        // The stock card's own sums: what the issues charged less both credits; the cash sales
        // are the lines their documents tell.
        const QString signedSum = QStringLiteral(
            "SELECT COALESCE(SUM(CASE WHEN s.SummaryCode = 'PH' THEN s.Amount ELSE -s.Amount END), 0) FROM tbInvStockCard s "
            "WHERE s.SummaryCode IN %1 AND s.InOut IN ('I', 'O')").arg(hospitaldb::netIssueCodesSql());
        const QString cashLine = hospitaldb::cashLineSql(QStringLiteral("s"));
        const auto sum = [&](const QString& condition) { return reconciledMoney(db().query(signedSum + condition).value(0)); };
        const QString posted = sum(QString()), cash = sum(QStringLiteral(" AND ") + cashLine),
                      charged = sum(QStringLiteral(" AND NOT ") + cashLine);
        ASSERT_NE(cash, QStringLiteral("0.00")) << "cash sales";
        ASSERT_NE(charged, QStringLiteral("0.00")) << "charges";

        EXPECT_EQ(shownNet(65, start, end).toStdString(), posted.toStdString()) << "the summary of in-patients, out-patients and sales";
        EXPECT_EQ(shownNet(93, start, end).toStdString(), posted.toStdString()) << "the tabulated income";
        EXPECT_EQ(shownNet(50, start, end).toStdString(), cash.toStdString()) << "the cash sales";
        EXPECT_EQ(shownNet(31, start, end).toStdString(), cash.toStdString()) << "the monthly cash report";
        EXPECT_EQ(shownNet(73, start, end).toStdString(), charged.toStdString()) << "the credit sales";
        double byShift = 0;
        for (const char* shift : {"1", "2", "3"})
            byShift += shownNet(73, start, end, QString::fromLatin1(shift)).toDouble();
        EXPECT_EQ(reconciledMoney(byShift).toStdString(), charged.toStdString()) << "the credit sales of the three shifts";
        PrepareIncomeSummary(db(), IncomeSummaryPlanFor(QString()), start, end);
        ReleaseReportWindow();
        EXPECT_EQ(shownTotals([&](frmView& w) {
                      w.setWhatReport(6);
                      w.setStartDate(start);
                      w.setEndDate(end);
                  }).section(u' ', -1).toStdString(),
                  posted.toStdString())
            << "the income summary";

        const Recordset items = db().query(QStringLiteral("SELECT DISTINCT ItemID FROM tbInvStockCard WHERE LocationID = '20' ORDER BY ItemID"));
        int followed = 0;
        for (int i = 0; i < items.recordCount(); ++i) {
            const QString item = items.valueAt(i, 0).toString();
            const Recordset list = db().callProcedure(QStringLiteral("sp_Inv_StockCardList_ASC"),
                                                      {{QStringLiteral("@LocationID"), QStringLiteral("20")},
                                                       {QStringLiteral("@ItemID"), item},
                                                       {QStringLiteral("@StartDate"), start},
                                                       {QStringLiteral("@EndDate"), end}})
                                       .value_or(Recordset());
            for (int r = 1; r < list.recordCount(); ++r, ++followed) {
                const double moved =
                    list.valueAt(r, QStringLiteral("QtyIn")).toDouble() - list.valueAt(r, QStringLiteral("QtyOut")).toDouble();
                EXPECT_EQ(reconciledMoney(list.valueAt(r, QStringLiteral("Balance"))).toStdString(),
                          reconciledMoney(list.valueAt(r - 1, QStringLiteral("Balance")).toDouble() + moved).toStdString())
                    << item.toStdString() << " line " << r << " " << list.valueAt(r, QStringLiteral("RefNum")).toString().toStdString();
            }
        }
        EXPECT_GT(followed, 100) << "the stock card moves";
    }
};

TEST_P(DemoReconciliationTest, TheDemosReportsAgreeWithItsStockCardBeforeAndAfterAWalkThroughEachSave) {
    installCatalogue();
    {
        SCOPED_TRACE("the demo as created");
        expectReportsAgreeWithTheStockCard();
    }
    postDay();
    postTheOtherSaves();
    SCOPED_TRACE("after charges, served requests, take-home medicine, a unit dose, a receipt replacement, returns, corrections, a cash sale, sales invoices, an assessment, a credit advise and a cancellation");
    expectReportsAgreeWithTheStockCard();
}

// Every issue, credit and correction of the demo as created is shaped as one of the walk's saves
// writes its kind of line: the same summary code, PostOrReturn, InOut and cash document, no column
// filled that the saves of the kind leave empty, none left empty that they all fill, and Amount
// the net wherever a net is written.
TEST_P(DemoReconciliationTest, EveryDemoStockCardLineIsShapedAsASaveWritesIt) {
    const qint64 demoLines = db().query(QStringLiteral("SELECT MAX(id) FROM tbInvStockCard")).value(0).toLongLong();
    postDay();
    postTheOtherSaves();
    const QMap<QString, LineShape> demo = lineShapes(QStringLiteral("s.id <= ?"), demoLines),
                                   saved = lineShapes(QStringLiteral("s.id > ?"), demoLines);
    ASSERT_GE(saved.size(), 6) << "the walk's kinds of line";
    QStringList unlike;
    for (auto it = demo.cbegin(); it != demo.cend(); ++it) {
        const auto save = saved.constFind(it.key());
        if (save == saved.cend()) {
            unlike << it.key() + QStringLiteral(": written by no save, e.g. ") + it->example;
            continue;
        }
        const QSet<QString> extra = it->everFilled - save->everFilled, missing = save->alwaysFilled - it->alwaysFilled;
        if (!extra.isEmpty() || !missing.isEmpty())
            unlike << it.key() + QStringLiteral(": fills ") + QStringList(extra.begin(), extra.end()).join(u' ') +
                          QStringLiteral(" / leaves empty ") + QStringList(missing.begin(), missing.end()).join(u' ') +
                          QStringLiteral(", e.g. ") + it->example;
    }
    unlike.sort();
    EXPECT_EQ(unlike.join(u'\n').toStdString(), "");
}

// Every save keeps on each line it posts the patient kind the income reports order by: the kind
// its documents give it, whatever save posted it (the walk covers every posting path); lines
// written before the kind was kept get theirs from the migration.
TEST_P(DemoReconciliationTest, EveryPostedLineKeepsThePatientKindItWasPostedFor) {
    const qint64 demoLines = db().query(QStringLiteral("SELECT MAX(id) FROM tbInvStockCard")).value(0).toLongLong();
    postDay();
    postTheOtherSaves();
    struct Case {
        const char* path;
        QString where;  // over the stock card aliased s
        const char* kind;
    };
    const Case cases[] = {
        {"in-patient charge", QStringLiteral("s.RefNum = '00000001' AND s.SummaryCode = 'PH'"), "I"},
        {"in-patient return", QStringLiteral("s.CreditMemoNum = 'RC000001'"), "I"},
        {"in-patient correction", QStringLiteral("s.CreditMemoNum = 'AS000001'"), "I"},
        {"out-patient charge", QStringLiteral("s.RefNum = '00000003' AND s.SummaryCode = 'PH'"), "O"},
        {"out-patient return", QStringLiteral("s.CreditMemoNum = 'RC000002'"), "O"},
        {"cash sale", QStringLiteral("s.RefNum = '%1'").arg(receipt), "C"},
        {"sales invoice and its cancellation", QStringLiteral("s.RefNum = 'SI000041'"), "C"},
        {"receipt replacement", QStringLiteral("s.RefNum = 'OR-78'"), "C"},
        {"credit advise", QStringLiteral("s.RefNum = 'OR-77'"), "C"},
    };
    const auto expectKinds = [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path);
            const Recordset rs = db().query(
                QStringLiteral("SELECT DISTINCT s.PatientKind FROM tbInvStockCard s WHERE s.id > ? AND %1").arg(c.where), {demoLines});
            ASSERT_EQ(rs.recordCount(), 1);
            EXPECT_EQ(rs.value(0).toString().toStdString(), c.kind);
        }
        // No line holds a kind other than its documents give.
        const Recordset unlike = db().query(QStringLiteral("SELECT s.RefNum, s.PatientKind, %1 AS Documents FROM tbInvStockCard s "
                                                           "WHERE COALESCE(s.PatientKind, '-') <> COALESCE(%1, '-')")
                                                .arg(hospitaldb::patientKindSql(QStringLiteral("s"))));
        for (int r = 0; r < unlike.recordCount(); ++r)
            ADD_FAILURE() << unlike.valueAt(r, 0).toString().toStdString() << " kept "
                          << unlike.valueAt(r, 1).toString().toStdString() << ", its documents say "
                          << unlike.valueAt(r, 2).toString().toStdString();
    };
    {
        SCOPED_TRACE("as the saves wrote them");
        expectKinds();
    }
    EXPECT_GT(db().query(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE id > ?"), {demoLines}).value(0).toInt(), 20);

    OwnerExecute(db(), QStringLiteral("UPDATE tbInvStockCard SET PatientKind = NULL"));
    const auto& all = hospitaldb::migrations();
    const auto kinds = std::find_if(all.begin(), all.end(), [](const hospitaldb::Migration& m) { return m.number == 6546; });
    ASSERT_NE(kinds, all.end());
    AsDatabaseOwner(db(), kinds->apply);
    SCOPED_TRACE("as the migration gave them");
    expectKinds();
}

QX_ON_BOTH_ENGINES(DemoReconciliationTest);

} // namespace
} // namespace qx::test
