#pragma once
// Years of a 300-bed hospital's history added to a database: a year holds 25,000 admissions,
// 60,000 out-patient visits, 1.56 million stock-card lines over 2,000 items (about 400,000 charge
// slips, 20,000 returns, cash receipts), 1.4 million bill charges, 300,000 served nursing
// requests, 50,000 unit-dose lines and 50,000 cash assessments. Each kind of row is first written
// once by the program's own save (or the fixture builder a test uses for it) and then copied in
// one statement per kind over a series of numbers, so that readers meet the rows the program
// writes. Year 0 ends today at midnight, year 1 the year before, and so on; numbers and ids of
// different years never meet. The spread of patients, items and names follows the seed.
#include "Builders.h"
#include "TestDatabase.h"
#include "suite/DrugCatalogComponent.h"
#include "suite/StockCardVolume.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <cstdio>

namespace qx::bench {

// A year's rows; `scale` below 1 makes a smaller hospital for a quick look.
struct HospitalYear {
    int admissions = 25000, visits = 60000, people = 40000;
    int lines = 1560000, linesPerSlip = 4, requests = 300000, unitDoses = 50000, assessments = 50000;
    int linesPerAssessment = 5, items = 2000;
    static HospitalYear scaled(double scale) {
        HospitalYear y;
        for (int* n : {&y.admissions, &y.visits, &y.people, &y.lines, &y.requests, &y.unitDoses, &y.assessments})
            *n = std::max(100, int(*n * scale));
        return y;
    }
};

// The oldest year a history may reach back to: numbers of year k start after those of the years
// before it in time.
// The database a history bench reads: a history kept earlier (`keptUrl`, as QX_HISTORY_KEEP left
// it), or a new one to generate the history in.
class HistoryDatabase {
public:
    HistoryDatabase(Engine engine, const QString& keptUrl) {
        if (keptUrl.isEmpty())
            generated_ = std::make_unique<test::TestDatabase>(engine, true);
        else
            kept_ = Connection::open(keptUrl);
    }
    Connection& connection() { return generated_ ? generated_->connection() : *kept_; }
    bool isKept() const { return !generated_; }
    test::TestDatabase& generated() { return *generated_; }

private:
    std::unique_ptr<test::TestDatabase> generated_;
    std::unique_ptr<Connection> kept_;
};

constexpr int kMaxHistoryYears = 5;

class HospitalHistory {
public:
    HospitalHistory(Connection& c, const QDate& today, quint32 seed, HospitalYear year = {})
        : c_(c), today_(today), seed_(seed % 997), y_(year) {}

    // Item k of the catalogue ("Y0000" .. ); item 0 is the busiest.
    static QString item(int k) { return QStringLiteral("Y%1").arg(k, 4, 10, QLatin1Char('0')); }
    // The slip numbers of the history's charge slips: eight digits, older years lower.
    qint64 firstSlipNumber(int k) const { return 1 + qint64(kMaxHistoryYears - 1 - k) * slips(); }
    qint64 slips() const { return y_.lines / y_.linesPerSlip; }

    // The pharmacy's locations that stock the history's items and post its lines: the main pharmacy
    // most, then the satellite and the special pharmacy.
    static QStringList locations() { return {QStringLiteral("20"), QStringLiteral("186"), QStringLiteral("109")}; }
    // SQL: the location of line i, four in five at the main pharmacy.
    static QString lineLocation(const QString& i) {
        return QStringLiteral("CASE WHEN (%1) % 20 < 16 THEN '20' WHEN (%1) % 20 < 19 THEN '186' ELSE '109' END").arg(i);
    }

    // The catalogue of the history's items, once: each item stocked at every location, in eight
    // classifications, as the item builder writes an item.
    void addItems() {
        Transaction tx(c_);
        for (const QString& location : locations())
            test::addItem(c_, {.itemId = QStringLiteral("YTEMPLATE"), .location = location, .onHand = 500});
        for (const char* table : {"tbInvMaster", "tbInvent"})
            test::copyRow(c_, QString::fromLatin1(table), QStringLiteral("ItemID"), QStringLiteral("YTEMPLATE"), y_.items,
                    {{QStringLiteral("ItemID"), QStringLiteral("'Y' || ") + padded(QStringLiteral("i"), 4), {}},
                     {QStringLiteral("ItemName"), QStringLiteral("'DRUG ' || i"), {}},
                     {QStringLiteral("Barcode"), QStringLiteral("'Y' || ") + padded(QStringLiteral("i"), 4), {}},
                     {QStringLiteral("ItemClassificationID"), QStringLiteral("'C0' || (i % 8)"), {}}});
        tx.commit();
    }

    // Adds year k (0 the latest) and prints how long each kind took.
    void addYear(int k) {
        QElapsedTimer all;
        all.start();
        yearEnd_ = QDateTime(today_.addDays(-365 * k), QTime(0, 0));
        yearStart_ = yearEnd_.addDays(-365);
        k_ = k;
        timed("patients", [&] { addPatients(); });
        timed("stock card", [&] { addStockCard(); });
        timed("bill charges", [&] { addBillCharges(); });
        timed("requests", [&] { addRequests(); });
        timed("assessments", [&] { addAssessments(); });
        std::printf("  year %d added in %.0f s\n", k, double(all.elapsed()) / 1000);
        std::fflush(stdout);
    }

    // What a server's autovacuum would have done by then: statistics, and the visibility that
    // lets an index be read alone.
    void analyze() {
        if (!c_.isSQLite())
            c_.executeScript(QStringLiteral("VACUUM ANALYZE"));
    }

private:
    void timed(const char* what, const std::function<void()>& work) {
        QElapsedTimer t;
        t.start();
        Transaction tx(c_);
        work();
        tx.commit();
        std::printf("  year %d %-13s %7.1f s\n", k_, what, double(t.elapsed()) / 1000);
        std::fflush(stdout);
    }

    // The id of a template row of this year (the builders leave rows of their own under it).
    QString tpl(const char* suffix) const { return QStringLiteral("YTEMPLATE%1%2").arg(k_).arg(QLatin1String(suffix)); }
    QString padded(const QString& expression, int width) const { return test::zeroPaddedSql(c_, expression, width); }
    QString year() const { return QString::number(k_); }
    // A spread of i over [0, n) that follows the seed.
    QString spread(const QString& i, int n) const {
        return QStringLiteral("((%1) * 7919 + %2) % %3").arg(i).arg(seed_).arg(n);
    }
    QString person(const QString& i) const { return QStringLiteral("'Y%1' || %2").arg(year(), padded(i, 6)); }
    QString admission(const QString& j) const { return QStringLiteral("'' || (%1 + (%2))").arg(10000000 + 100000 * k_).arg(j); }
    QString visit(const QString& j) const { return QStringLiteral("'' || (%1 + (%2)) || 'V'").arg(100000 * k_).arg(j); }
    // The moment `days` and `minutes` (SQL of i) after the year's start; one bind.
    test::VaryingColumn moment(const char* column, const QString& days, const QString& minutes) const {
        return {QString::fromLatin1(column), test::momentAfterSql(c_, days, minutes), {yearStart_}};
    }

    void addPatients() {
        test::addAdmittedPatient(c_, {.idNum = tpl(""),
                                      .person = {.hospNum = tpl("A")},
                                      .admDate = yearStart_, .dischargeDate = yearStart_.addDays(3)});
        test::addOutPatientVisit(c_, {.idNum = tpl("V"),
                                      .person = {.hospNum = tpl("B")},
                                      .admDate = yearStart_, .dischargeDate = yearStart_.addSecs(7200)});
        // Surnames from a pool of 3,000, so that a typed start finds a few dozen patients.
        test::copyRow(c_, QStringLiteral("patient_data.tbMaster"), QStringLiteral("HospNum"), tpl("A"),
                y_.people,
                {{QStringLiteral("HospNum"), person(QStringLiteral("i")), {}},
                 {QStringLiteral("LastName"), QStringLiteral("'SN' || ") + padded(spread(QStringLiteral("i"), 3000), 4), {}},
                 {QStringLiteral("FirstName"), QStringLiteral("'FN' || (i % 500)"), {}}});
        c_.execute(QStringLiteral("DELETE FROM patient_data.tbMaster WHERE HospNum = ?"), {tpl("B")});
        const QString admDays = QStringLiteral("i * 365 / %1").arg(y_.admissions);
        test::copyRow(c_, QStringLiteral("patient_data.tbPatient"), QStringLiteral("IDNum"), tpl(""),
                y_.admissions,
                {{QStringLiteral("IDNum"), admission(QStringLiteral("i")), {}},
                 {QStringLiteral("HospNum"), person(QStringLiteral("i % %1").arg(y_.people)), {}},
                 moment("AdmDate", admDays, QStringLiteral("(i % 24) * 60")),
                 moment("BillingDate", admDays + QStringLiteral(" + 2 + i % 6"), QStringLiteral("0")),
                 moment("DcrDate", admDays + QStringLiteral(" + 2 + i % 6"), QStringLiteral("0"))});
        const QString visitDays = QStringLiteral("i * 365 / %1").arg(y_.visits);
        test::copyRow(c_, QStringLiteral("patient_data.tbOutPatient"), QStringLiteral("IDNum"), tpl("V"),
                y_.visits,
                {{QStringLiteral("IDNum"), visit(QStringLiteral("i")), {}},
                 {QStringLiteral("HospNum"), person(spread(QStringLiteral("i"), y_.people)), {}},
                 moment("AdmDate", visitDays, QStringLiteral("480 + (i % 600)")),
                 moment("DcrDate", visitDays, QStringLiteral("600 + (i % 600)"))});
    }

    // Slip s = i / linesPerSlip, dated in order over the year; 75 in 100 slips are in-patients'
    // (the admission of that day), 20 out-patients', 5 cash receipts; one line in 78 a return.
    void addStockCard() {
        suite::DrugCatalogComponent drug([this] { return &c_; });
        drug.InitConnect(c_.connectionString());
        const QString slip = QStringLiteral("(i / %1)").arg(y_.linesPerSlip);
        const QString days = QStringLiteral("i * 365 / %1").arg(y_.lines);
        const QString kind = slip + QStringLiteral(" % 100");
        // Item 0 takes one line in 50; the others spread by the seed.
        const QString item = QStringLiteral("'Y' || ") +
                             padded(QStringLiteral("CASE WHEN i % 50 = 0 THEN 0 ELSE 1 + ") +
                                        spread(QStringLiteral("i"), y_.items - 1) + QStringLiteral(" END"),
                                    4);
        const QList<test::VaryingColumn> common{
            {QStringLiteral("ItemID"), item, {}},
            moment("TransDate", days, QStringLiteral("(i % 1440)")),
            {QStringLiteral("Quantity"), QStringLiteral("1 + i % 9"), {}},
            {QStringLiteral("QuantityRec"), QStringLiteral("1 + i % 9"), {}},
            {QStringLiteral("Amount"), QStringLiteral("(1 + i % 9) * 12.75"), {}},
            {QStringLiteral("UserID"), QStringLiteral("'' || (1001 + i % 6)"), {}},
            {QStringLiteral("LocationID"), lineLocation(QStringLiteral("i")), {}},
            {QStringLiteral("Shift"), QStringLiteral("1 + (i % 1440) / 480"), {}}};
        const QString slipNumber = padded(QStringLiteral("%1 + %2").arg(firstSlipNumber(k_)).arg(slip), 8);
        const QString inAdmission = admission(QStringLiteral("%1 * %2 / %3").arg(slip).arg(y_.admissions).arg(slips()));
        const QString ofVisit = visit(QStringLiteral("%1 * %2 / %3").arg(slip).arg(y_.visits).arg(slips()));
        struct Pass {
            test::ScreenPosting line;
            QList<test::VaryingColumn> varying;
            QString only;
        };
        const QDateTime when = yearStart_;
        const Pass passes[] = {
            {{.hospNum = QStringLiteral("H"), .idNum = QStringLiteral("1"), .itemId = item0(), .when = when,
              .slip = QStringLiteral("00000000"), .quantity = 1, .amount = 12.75},
             {{QStringLiteral("RefNum"), slipNumber, {}}, {QStringLiteral("IdNum"), inAdmission, {}}},
             kind + QStringLiteral(" < 75 AND i % 78 <> 0")},
            {{.hospNum = QStringLiteral("H"), .idNum = QStringLiteral("1"), .itemId = item0(), .when = when,
              .slip = QStringLiteral("00000000"), .quantity = 1, .amount = 12.75, .postOrReturn = 2,
              .memo = QStringLiteral("RC0")},
             {{QStringLiteral("RefNum"), slipNumber, {}}, {QStringLiteral("IdNum"), inAdmission, {}},
              {QStringLiteral("CreditMemoNum"), QStringLiteral("'YRC%1' || i").arg(year()), {}}},
             kind + QStringLiteral(" < 75 AND i % 78 = 0")},
            {{.hospNum = QStringLiteral("H"), .idNum = QStringLiteral("1V"), .itemId = item0(), .when = when,
              .slip = QStringLiteral("00000000"), .quantity = 1, .amount = 12.75},
             {{QStringLiteral("RefNum"), slipNumber, {}}, {QStringLiteral("IdNum"), ofVisit, {}},
              {QStringLiteral("InOut"), QStringLiteral("'O'"), {}}},
             kind + QStringLiteral(" BETWEEN 75 AND 94")},
            {{.hospNum = QStringLiteral("H"), .idNum = QStringLiteral("CASH"), .itemId = item0(), .when = when,
              .slip = QStringLiteral("YOR"), .quantity = 1, .amount = 12.75},
             {{QStringLiteral("RefNum"), receipt(slip), {}},
              {QStringLiteral("InOut"), QStringLiteral("'O'"), {}},
              {QStringLiteral("CashIDnum"), receipt(slip), {}},
              {QStringLiteral("CashName"), QStringLiteral("'SN' || ") + padded(spread(slip, 3000), 4), {}}},
             kind + QStringLiteral(" >= 95")},
        };
        for (const Pass& p : passes)
            test::postCopies(c_, drug.Drug(), p.line, y_.lines, common + p.varying, p.only);
        test::insertNumbered(c_, int(slips()),
                             QStringLiteral("INSERT INTO tbPharmaCashStockCard (CISlip) SELECT %1 FROM n WHERE %2")
                                 .arg(receipt(QStringLiteral("i")), QStringLiteral("i % 100 >= 95")));
    }
    static QString item0() { return item(0); }
    QString receipt(const QString& slip) const { return QStringLiteral("'YOR%1' || %2").arg(year(), padded(slip, 7)); }

    // Each in-patient line charged to the bill, and one slip in 50 with a discount credited.
    void addBillCharges() {
        const auto save = [&](const char* drCr, const char* item, double amount) {
            c_.callProcedure(QStringLiteral("sp_PARS_SaveCharges_Discount"),
                             {{QStringLiteral("@PATIENTTYPE"), QStringLiteral("I")}, {QStringLiteral("@IDNUM"), QStringLiteral("YTEMPLATE")},
                              {QStringLiteral("@HOSPNUM"), QStringLiteral("H")}, {QStringLiteral("@REFNUM"), QStringLiteral("YBILL")},
                              {QStringLiteral("@REVENUEID"), QStringLiteral("PH")}, {QStringLiteral("@ITEMID"), QString::fromLatin1(item)},
                              {QStringLiteral("@QUANTITY"), 1}, {QStringLiteral("@AMOUNT"), amount},
                              {QStringLiteral("@USERID"), QStringLiteral("1001")}, {QStringLiteral("@ROOMID"), QString()},
                              {QStringLiteral("@DRCR"), QString::fromLatin1(drCr)}, {QStringLiteral("@ARCODE"), QString()},
                              {QStringLiteral("@REQUESTDOCID"), QString()}});
        };
        const QString fromYear = QStringLiteral("s.TransDate >= ? AND s.TransDate < ? AND s.InOut = 'I' AND s.SummaryCode = 'PH'");
        const auto copyFromLines = [&](const char* drCr, const char* item, const QString& amount, const QString& only) {
            save(drCr, item, 1);
            const QStringList columns{"PatientType", "IDNum", "HospNum", "RefNum", "RevenueID", "ItemID", "Quantity",
                                      "Amount", "UserID", "RoomID", "DrCr", "ARCode", "RequestDocID", "TransDate"};
            QStringList values;
            for (const QString& column : columns)
                values << QStringLiteral("t.") + column;
            values[1] = QStringLiteral("s.IdNum");
            values[3] = QStringLiteral("s.RefNum");
            values[5] = QString::fromLatin1(*item ? "s.ItemID" : "t.ItemID");
            values[6] = QStringLiteral("s.Quantity");
            values[7] = amount;
            values[13] = QStringLiteral("s.TransDate");
            c_.execute(QStringLiteral("INSERT INTO billing.tbBillCharges (%1) SELECT %2 FROM tbInvStockCard s, "
                                      "billing.tbBillCharges t WHERE t.RefNum = 'YBILL' AND %3%4")
                           .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), fromYear, only),
                       {yearStart_, yearEnd_});
            c_.execute(QStringLiteral("DELETE FROM billing.tbBillCharges WHERE RefNum = 'YBILL'"));
        };
        copyFromLines("D", "Y", QStringLiteral("s.Amount"), QString());
        copyFromLines("C", "", QStringLiteral("-1.25"),
                      QStringLiteral(" AND s.SequenceNumber = 1 AND s.id % 50 = 0"));
    }

    // Nursing requests, all served but the day's; unit-dose lines of the admissions.
    void addRequests() {
        test::addPendingRequest(c_, {.idNum = QStringLiteral("YTEMPLATE"), .requestNumber = QStringLiteral("YTEMPLATE")});
        const QString days = QStringLiteral("i * 365 / %1").arg(y_.requests);
        test::copyRow(c_, QStringLiteral("station.tbNurseCommunicationFile"), QStringLiteral("RequestNumber"), QStringLiteral("YTEMPLATE"),
                y_.requests,
                {{QStringLiteral("IDNum"), admission(QStringLiteral("i * %1 / %2").arg(y_.admissions).arg(y_.requests)), {}},
                 {QStringLiteral("ItemID"), QStringLiteral("'Y' || ") + padded(spread(QStringLiteral("i"), y_.items), 4), {}},
                 {QStringLiteral("RequestNumber"), QStringLiteral("'YRQ%1' || i").arg(year()), {}},
                 {QStringLiteral("RecordStatus"), QStringLiteral("'P'"), {}},
                 {QStringLiteral("StationID"), QStringLiteral("'S' || (i % 12)"), {}},
                 moment("RequestDate", days, QStringLiteral("(i % 1440)"))});
        c_.execute(QStringLiteral("INSERT INTO station.tbNurseUnitDose (IDNum, ItemID, DosageID, Quantity, Amount, Remark, "
                                  "RecordStatus, StationID, RequestDate) VALUES ('YTEMPLATE', 'Y0000', 'Q6H', 4, 21, 'YTEMPLATE', "
                                  "'R', '3F', ?)"),
                   {yearStart_});
        test::copyRow(c_, QStringLiteral("station.tbNurseUnitDose"), QStringLiteral("Remark"), QStringLiteral("YTEMPLATE"), y_.unitDoses,
                {{QStringLiteral("Remark"), QStringLiteral("''"), {}},
                 {QStringLiteral("IDNum"), admission(QStringLiteral("i * %1 / %2").arg(y_.admissions).arg(y_.unitDoses)), {}},
                 {QStringLiteral("ItemID"), QStringLiteral("'Y' || ") + padded(spread(QStringLiteral("i"), y_.items), 4), {}},
                 moment("RequestDate", QStringLiteral("i * 365 / %1").arg(y_.unitDoses), QStringLiteral("0"))},
                QString(), QStringLiteral("UnitDoseID"));
    }

    // Cash assessments of the pharmacy, paid but one in 30 (unpaid) and one in 50 (revoked).
    void addAssessments() {
        c_.execute(QStringLiteral("INSERT INTO billing.tbCashAssessment (RefNum, RevenueID, ItemID, Name, Quantity, UnitPrice, "
                                  "Amount, ORNumber, IDNum, HospNum, DoctorID, TransDate, UserID) VALUES ('YTEMPLATE', 'PH', "
                                  "'Y0001', 'SN0001, FN1', 2, 5, 10, 'YO', 'CASH', 'H77', 'D5', ?, '1001')"),
                   {yearStart_});
        const int lines = y_.assessments * y_.linesPerAssessment;
        const QString assessment = QStringLiteral("(i / %1)").arg(y_.linesPerAssessment);
        test::copyRow(c_, QStringLiteral("billing.tbCashAssessment"), QStringLiteral("RefNum"), QStringLiteral("YTEMPLATE"), lines,
                {{QStringLiteral("RefNum"), QStringLiteral("'YA%1' || ").arg(year()) + padded(assessment, 6), {}},
                 {QStringLiteral("ItemID"), QStringLiteral("'Y' || ") + padded(spread(QStringLiteral("i"), y_.items), 4), {}},
                 {QStringLiteral("Name"),
                  QStringLiteral("'SN' || ") + padded(spread(assessment, 3000), 4) + QStringLiteral(" || ', FN' || (%1 % 500)").arg(assessment),
                  {}},
                 {QStringLiteral("ORNumber"),
                  QStringLiteral("CASE WHEN %1 % 30 = 0 THEN '' ELSE 'YO%2' || %3 END").arg(assessment, year(), padded(assessment, 6)),
                  {}},
                 {QStringLiteral("RecordStatus"), QStringLiteral("CASE WHEN %1 % 50 = 1 THEN 'R' ELSE '' END").arg(assessment), {}},
                 moment("TransDate", QStringLiteral("%1 * 365 / %2").arg(assessment).arg(y_.assessments),
                        QStringLiteral("480 + %1 % 600").arg(assessment))});
    }

    Connection& c_;
    QDate today_;
    int seed_;
    HospitalYear y_;
    int k_ = 0;
    QDateTime yearStart_, yearEnd_;
};

} // namespace qx::bench
