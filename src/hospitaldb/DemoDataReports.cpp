// Demo data for the reports, dated from the day the database is made (today, this month and the
// two before), so that the report dialogs' default dates show rows: issues, returns and
// corrections per in-patient, out-patient and cash customer by several dispensers and shifts,
// senior discounts, first doses, the billing lines of the posted slips, discharges and notices,
// ages, PHIC-listed and antibiotic items; issues at the VEQ outlet "17" and of dangerous drugs,
// and expiry dates in the coming months. Stock-card balances are then made to run to each
// item's stock on hand.
#include "hospitaldb/Schema.h"

#include <cmath>

namespace qx::hospitaldb {
namespace {

// Rounds to two decimals, e.g. 3.14159 becomes 3.14. It is used for every amount and discount
// written in this file.
double reportCentavos(double v) { return std::round(v * 100.0) / 100.0; }

// One customer whose report lines addReportLines writes. The in- and out-patient ids match the
// admissions and visits of the patients demo data.
struct ReportCustomer {
    char kind;  // 'I' in-patient, 'O' out-patient, 'C' cash
    const char* idNum;
    const char* hospNum;
    // Only matters for cash customers: a senior cash customer gets a 20 percent discount and is
    // posted as a receipt line. Patient rows ignore this flag.
    bool senior;
    // Used only when kind is 'C'; patients leave it empty.
    const char* cashId;
    const char* cashName;
};

// The order matters. A customer's index ci feeds the turn that picks the shift, dispenser and
// items, and decides whether a return or adjustment follows.
const ReportCustomer kReportCustomers[] = {
    {'I', "260001", "000101", false, "", ""},
    {'I', "260002", "000102", true, "", ""},
    {'I', "260003", "000103", false, "", ""},
    {'I', "260005", "000105", true, "", ""},
    {'O', "26501A", "000111", false, "", ""},
    {'O', "26502A", "000112", true, "", ""},
    {'O', "26503A", "000113", false, "", ""},
    {'C', "CASH", "", true, "CS000101", "PEREZ, LINDA"},
    {'C', "CASH", "", false, "CS000102", "OCAMPO, RAFAEL"},
};

// Chosen as turn modulo 4 for each customer-day.
const char* const kReportDispensers[] = {"8", "1001", "1002", "1003"};

// Today, yesterday where it is still this month, the first of this month, and a day in each of
// the two months before.
QList<QDate> reportDays(const QDate& today) {
    // On day 1 or 2 of the month, yesterday and the first are skipped, since one would repeat
    // today or the other. The list then holds three days, and five otherwise; days 10 and 20 exist
    // in every month.
    QList<QDate> days{today};
    if (today.day() > 2)
        days << today.addDays(-1) << QDate(today.year(), today.month(), 1);
    const QDate lastMonth = today.addMonths(-1);
    const QDate twoBefore = today.addMonths(-2);
    days << QDate(lastMonth.year(), lastMonth.month(), 10) << QDate(twoBefore.year(), twoBefore.month(), 20);
    return days;
}

// admittedAgo and dischargedAgo count days back. A dischargedAgo of -1 leaves DcrDate NULL, so the
// stay is still current; 0 discharges today, and 33 discharges the last stay 33 days ago.
void addReportPatients(Connection& c, const QDate& today) {
    struct Stay { const char* idNum; const char* hospNum; const char* last; const char* first; const char* sex;
                  int age; const char* room; const char* doctor; int admittedAgo; int dischargedAgo; };
    const Stay stays[] = {
        {"260011", "000116", "PASCUAL", "IRENE", "F", 58, "206", "D003", 0, -1},
        {"260012", "000117", "DOMINGO", "RICARDO", "M", 66, "306", "D001", 4, 0},
        {"260013", "000118", "SALAZAR", "TERESA", "F", 41, "205", "D002", 40, 33},
    };
    for (const Stay& s : stays) {
        // Same birth-date rule as the patient registry: the stated age holds until a birthday 40
        // days after the demo day.
        c.execute(QStringLiteral("INSERT INTO patient_data.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate) "
                                 "VALUES (?, ?, ?, '', ?, ?)"),
                  {QString::fromLatin1(s.hospNum), QString::fromLatin1(s.last), QString::fromLatin1(s.first),
                   QString::fromLatin1(s.sex), QDateTime(today.addYears(-s.age - 1).addDays(40), QTime(0, 0))});
        // These stays carry their Age directly, so the query below only fills stays written
        // elsewhere without one.
        c.execute(QStringLiteral("INSERT INTO patient_data.tbPatient (IDNum, HospNum, AdmDate, DoctorID, DcrDate, AccountNum, "
                                 "RoomID, Age) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {QString::fromLatin1(s.idNum), QString::fromLatin1(s.hospNum),
                   demoMoment(today.addDays(-s.admittedAgo), QTime(6, 40)), QString::fromLatin1(s.doctor),
                   s.dischargedAgo < 0 ? QVariant(QMetaType::fromType<QDateTime>())
                                       : QVariant(demoMoment(today.addDays(-s.dischargedAgo), QTime(10, 0))),
                   QString::fromLatin1(s.hospNum), QString::fromLatin1(s.room), s.age});
    }
    // Ages at admission of the stays that have none.
    Recordset born = c.query(QStringLiteral("SELECT p.IDNum, p.AdmDate, m.BirthDate FROM patient_data.tbPatient p "
                                            "JOIN patient_data.tbMaster m ON m.HospNum = p.HospNum WHERE p.Age IS NULL"));
    // Age at admission is the difference in years, less one when that year's birthday comes after
    // the admission date.
    for (born.moveFirst(); !born.eof(); born.moveNext()) {
        const QDate birth = born.value(QStringLiteral("BirthDate")).toDateTime().date();
        const QDate admitted = born.value(QStringLiteral("AdmDate")).toDateTime().date();
        int age = admitted.year() - birth.year();
        // The birthday is built as the first of the birth month plus day-1 days, so a leap-day
        // birthday in a non-leap year lands on the first of March instead of an invalid date.
        // Example: a birthday on day 20 of the admission month, with admission on day 10, gives
        // one year less than the year difference.
        if (QDate(admitted.year(), birth.month(), 1).addDays(birth.day() - 1) > admitted)
            --age;
        c.execute(QStringLiteral("UPDATE patient_data.tbPatient SET Age = ? WHERE IDNum = ?"),
                  {age, born.value(QStringLiteral("IDNum"))});
    }
    // Notices of discharge from the wards, cleared by none yet.
    for (const char* idNum : {"260003", "260006"})
        for (const char* department : {"PH", "NS"})
            c.execute(QStringLiteral("INSERT INTO patient_data.tbDischargeNotice (IDNum, DepartmentID, NoticeDate, UserID) "
                                     "VALUES (?, ?, ?, '9001')"),
                      {QString::fromLatin1(idNum), QString::fromLatin1(department), demoMoment(today, QTime(7, 45))});
}

// Items are walked in ItemID order and counted from 0, so the 1st, 3rd, 5th… get isPHIC = 1. C01
// items get RESTRICTED when the count is a multiple of 3 and MONITORED otherwise. COALESCE keeps
// any class already set.
void markReportItems(Connection& c) {
    // Every other item is on the PHIC list; antibiotics carry their monitoring class.
    Recordset items = c.query(QStringLiteral("SELECT ItemID, ItemClassificationID FROM tbInvMaster ORDER BY ItemID"));
    int n = 0;
    for (items.moveFirst(); !items.eof(); items.moveNext(), ++n) {
        const QString id = items.text(QStringLiteral("ItemID"));
        if (n % 2 == 0)
            c.execute(QStringLiteral("UPDATE tbInvMaster SET isPHIC = 1 WHERE ItemID = ?"), {id});
        if (items.text(QStringLiteral("ItemClassificationID")) == QLatin1String("C01"))
            c.execute(QStringLiteral("UPDATE tbInvMaster SET AntibioticClassID = COALESCE(AntibioticClassID, ?) WHERE ItemID = ?"),
                      {n % 3 == 0 ? QStringLiteral("RESTRICTED") : QStringLiteral("MONITORED"), id});
    }
}

// Each customer gets two issues on each report day, and patients may also get a return and an
// adjustment. Nothing is written when location 20 has no stock rows.
void addReportLines(Connection& c, const QDate& today) {
    Recordset items = c.query(QStringLiteral("SELECT ItemID, SellingPriceIn, SellingPriceOut FROM tbInvent "
                                             "WHERE LocationID = '20' ORDER BY ItemID"));
    if (items.isEmpty())
        return;
    // Item indices below are taken modulo this count, so they always fall inside the recordset.
    const int itemCount = items.recordCount();
    const QList<QDate> days = reportDays(today);
    // The columns each kind of line fills, as its save writes them: a charge, return or
    // correction as the charging and return screens post it (no discount: billing keeps those),
    // a cash receipt's line as the cash sale posts it (senior discount beside the amount, the rate
    // as text, no net), a sales invoice's line as the stand-alone assessment save posts it (the net
    // beside the amount).
    const QString insert = QStringLiteral(
        "INSERT INTO tbInvStockCard (RefNum, ItemID, IdNum, HospNum, SummaryCode, RevenueID, LocationID, TransDate, "
        "Quantity, QuantityRec, Balance, Amount, UserID, Shift, Discount, NetAmount, Senior, InOut, CashIDnum, "
        "CashName, PostOrReturn, CreditMemoNum, DosageID, VerifyID, ItemType, ClinicID, DispenserCode, ReportDate, "
        "RequestByID, RoomID, Sequence) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?)");
    // The counters are pre-incremented, so the first slip is 00500001, the first return memo
    // RC00900001 and the first adjustment AS00000001. The customer-day loop runs at most 9 × 5 =
    // 45 times, ending by slip 00500045.
    int slip = 500000, memo = 900000, adjustment = 0;
    const int customerCount = int(std::size(kReportCustomers));
    for (int ci = 0; ci < customerCount; ++ci) {
        const ReportCustomer& cu = kReportCustomers[ci];
        for (int di = 0; di < days.size(); ++di) {
            // Sum of the customer and day indices. It rotates the shift, dispenser and quantities,
            // and decides which optional lines follow.
            const int turn = ci + di;
            const int shift = 1 + turn % 3;
            // Shift 1 posts at 09, shift 2 at 15 and shift 3 at 22 hours, with minute 7 × turn mod
            // 60. For example, turn 4 gives shift 2 at 15:28.
            const QDateTime posted(days[di], QTime(shift == 1 ? 9 : shift == 2 ? 15 : 22, (7 * turn) % 60));
            const QString dispenser = QString::fromLatin1(kReportDispensers[turn % 4]);
            // Out-patient lines on odd-indexed days post at location 186, so both locations show
            // out-patient rows. Everything else posts at 20.
            const QString location = cu.kind == 'O' && di % 2 == 1 ? QStringLiteral("186") : QStringLiteral("20");
            // Both issue lines of a customer-day share this slip number; only returns and
            // adjustments get their own memo numbers.
            const QString refNum = QStringLiteral("%1").arg(++slip, 8, 10, QLatin1Char('0'));
            // postOrReturn is 1 for an issue (PH), 2 for a return (PC) and 3 for an adjustment
            // (PA). The memo number is empty for issues.
            auto line = [&](int row, const char* code, double quantity, const QDateTime& when, int postOrReturn,
                            const QString& memoNumber) {
                // In-patients pay SellingPriceIn; out-patients and cash customers pay
                // SellingPriceOut.
                const double price = items.valueAt(row, cu.kind == 'I' ? QStringLiteral("SellingPriceIn")
                                                                        : QStringLiteral("SellingPriceOut")).toDouble();
                const double amount = reportCentavos(quantity * price);
                // receipt marks a senior cash customer. Those lines get QuantityRec 0,
                // CreditMemoNum "20", NetAmount 0 and a sequence of PH plus the slip's offset from
                // 500000.
                const bool cash = cu.kind == 'C', receipt = cash && cu.senior, issue = postOrReturn == 1;
                // Example: 3 units at 12.50 give 37.50. A senior cash customer gets 7.50 off and
                // is charged 30.00; others are charged 37.50 with no discount.
                const double discount = cash && cu.senior ? reportCentavos(amount * 0.20) : 0.0;
                // The amount charged, after the discount that goes beside it.
                const double charged = reportCentavos(amount - discount);
                // A NULL typed as a string, which text() writes wherever a column is not given.
                const QVariant none(QMetaType::fromType<QString>());
                const auto text = [&none](bool given, const QString& value) { return given ? QVariant(value) : none; };
                // The non-senior cash line repeats the charged amount as NetAmount, while patient
                // lines leave NetAmount 0. Only patient issues carry DosageID TID. ReportDate is
                // the posting day at midnight for cash lines and NULL for patients.
                c.execute(insert, {refNum, items.valueAt(row, QStringLiteral("ItemID")), QString::fromLatin1(cu.idNum),
                                   cash ? QStringLiteral("CASH") : QString::fromLatin1(cu.hospNum), QString::fromLatin1(code),
                                   QString::fromLatin1(code), location, when, quantity, receipt ? 0.0 : quantity, charged,
                                   dispenser, shift, discount, cash && !receipt ? charged : 0.0, receipt ? 1 : 0,
                                   QString(QLatin1Char(cash ? 'O' : cu.kind)),
                                   text(cash, QString::fromLatin1(cu.cashId)), QString::fromLatin1(cu.cashName), postOrReturn,
                                   receipt ? QStringLiteral("20") : memoNumber,
                                   text(!cash && issue, QStringLiteral("TID")),
                                   text(!(cash && !receipt), postOrReturn == 2 ? QStringLiteral("C") : QStringLiteral("D")),
                                   text(receipt, QStringLiteral("*")), receipt ? 1 : 0,
                                   cash ? QVariant(QDateTime(when.date(), QTime(0, 0))) : QVariant(QMetaType::fromType<QDateTime>()),
                                   text(receipt, dispenser), text(receipt, QStringLiteral("OP")),
                                   text(receipt, QStringLiteral("PH%1").arg(slip - 500000))});
                // Patient lines are also billed. The bill row refers to the memo number for
                // returns and adjustments and to the slip for issues, and DrCr is D only for
                // issues.
                if (cu.kind != 'C')
                    c.execute(QStringLiteral("INSERT INTO billing.tbBillCharges (PatientType, IDNum, HospNum, RefNum, RevenueID, "
                                             "ItemID, Quantity, Amount, UserID, DrCr, TransDate) VALUES (?, ?, ?, ?, 'PH', ?, ?, ?, ?, ?, ?)"),
                              {QString(QLatin1Char(cu.kind)), QString::fromLatin1(cu.idNum), QString::fromLatin1(cu.hospNum),
                               memoNumber.isEmpty() ? refNum : memoNumber, items.valueAt(row, QStringLiteral("ItemID")),
                               quantity, amount, dispenser, QLatin1String(code) == QLatin1String("PH") ? QStringLiteral("D") : QStringLiteral("C"),
                               when});
            };
            // Example: customer 2 on day 1 with 20 items gives first 11 and second 18. Wrapping
            // keeps both indices in range.
            const int first = (ci * 3 + di * 5) % itemCount;
            const int second = (first + 7) % itemCount;
            // The two issues take 1 to 4 and 2 to 4 units respectively, the second posted a minute
            // after the first.
            line(first, "PH", 1 + turn % 4, demoMoment(posted), 1, QString());
            line(second, "PH", 2 + turn % 3, demoMoment(posted.addSecs(60)), 1, QString());
            // Cash sales come back by credit advise against billing's receipts, not here.
            if (cu.kind == 'C')
                continue;
            // Every third turn, starting at 0, one unit of the first item comes back two hours
            // later under a new RC memo.
            if (turn % 3 == 0)
                line(first, "PC", 1, demoMoment(posted.addSecs(2 * 3600)), 2, QStringLiteral("RC%1").arg(++memo, 8, 10, QLatin1Char('0')));
            // Turns 1, 5, 9… add a one-unit adjustment of the second item three hours later under
            // a new AS number.
            if (turn % 4 == 1)
                line(second, "PA", 1, demoMoment(posted.addSecs(3 * 3600)), 3, QStringLiteral("AS%1").arg(++adjustment, 8, 10, QLatin1Char('0')));
        }
    }
}

// The VEQ outlet "17" stocks a few items and serves in- and out-patients; dangerous drugs go to
// in-patients at the main pharmacy; some stock expires in the coming months (one lot today).
void addOutletAndDangerousLines(Connection& c, const QDate& today) {
    // The outlet's location row is inserted only when it is missing.
    if (c.query(QStringLiteral("SELECT 1 FROM tbInvLocation WHERE LocationID = '17'")).isEmpty())
        c.execute(QStringLiteral("INSERT INTO tbInvLocation (LocationID, Location, isWarehouse, isDispensingArea, Status, "
                                 "inventorytype) VALUES ('17', 'VEQ OUTLET', 0, 1, 'A', 'P')"));
    Recordset items = c.query(QStringLiteral("SELECT v.ItemID, v.SellingPriceIn, m.ItemClassificationID FROM tbInvent v "
                                             "JOIN tbInvMaster m ON m.ItemID = v.ItemID WHERE v.LocationID = '20' "
                                             "ORDER BY v.ItemID"));
    // Balance is written as 0 here and set later by runBalancesToStock. QuantityRec repeats the
    // quantity.
    const QString insert = QStringLiteral(
        "INSERT INTO tbInvStockCard (RefNum, ItemID, IdNum, HospNum, SummaryCode, RevenueID, LocationID, TransDate, "
        "Quantity, Balance, Amount, UserID, Shift, InOut, PostOrReturn, CreditMemoNum, DosageID, VerifyID, ItemType, QuantityRec) "
        "VALUES (?, ?, ?, ?, 'PH', 'PH', ?, ?, ?, 0, ?, ?, ?, ?, 1, '', 'OD', '', 'D', ?)");
    // Starts above 00500045, the last slip addReportLines can use, so the slip numbers do not
    // collide.
    int slip = 600000;
    // Each qualifying item is issued on the demo day and again 20 and 45 days earlier.
    const QList<QDate> days{today, today.addDays(-20), today.addDays(-45)};
    for (int row = 0; row < items.recordCount(); ++row) {
        const QString id = items.valueAt(row, QStringLiteral("ItemID")).toString();
        const double price = items.valueAt(row, QStringLiteral("SellingPriceIn")).toDouble();
        const bool dangerous = items.valueAt(row, QStringLiteral("ItemClassificationID")).toString() == QLatin1String("C04");
        // The first six items by ItemID are stocked at outlet 17 with 60 on hand. Each is issued
        // there on the three days, alternating between an in-patient and an out-patient, with
        // quantity 1 + (row+d) mod 3, so row 0 issues 1, 2 and 3.
        if (row < 6) {
            c.execute(QStringLiteral("INSERT INTO tbInvent (ItemID, LocationID, OnHand, MinStockLevel, ItemStatus, Packing, "
                                     "LastInventoryCount, SellingPriceIn, SellingPriceOut) VALUES (?, '17', 60, 10, 0, 1, 60, ?, ?)"),
                      {id, price, price});
            for (int d = 0; d < days.size(); ++d) {
                const bool inPatient = (row + d) % 2 == 0;
                const double quantity = 1 + (row + d) % 3;
                c.execute(insert, {QStringLiteral("%1").arg(++slip, 8, 10, QLatin1Char('0')), id,
                                   inPatient ? QStringLiteral("260003") : QStringLiteral("26503A"),
                                   inPatient ? QStringLiteral("000103") : QStringLiteral("000113"), QStringLiteral("17"),
                                   demoMoment(days[d], QTime(11, 5 * row)), quantity, reportCentavos(quantity * price),
                                   QStringLiteral("1002"), 1 + d % 3, inPatient ? QStringLiteral("I") : QStringLiteral("O"), quantity});
            }
        }
        // C04 items are issued one unit a day to in-patient 260005 at location 20 on the third
        // shift, at 20:10, 20:11 and 20:12.
        if (dangerous)
            for (int d = 0; d < days.size(); ++d)
                c.execute(insert, {QStringLiteral("%1").arg(++slip, 8, 10, QLatin1Char('0')), id, QStringLiteral("260005"),
                                   QStringLiteral("000105"), QStringLiteral("20"), demoMoment(days[d], QTime(20, 10 + d)), 1.0,
                                   reportCentavos(price), QStringLiteral("8"), 3, QStringLiteral("I"), 1.0});
        // Every fourth item gets an expiry at locations 20 and 186: row 0 today, row 4 in 26 days,
        // row 8 in 42.
        if (row % 4 == 0)
            c.execute(QStringLiteral("UPDATE tbInvent SET MacExpiry = ? WHERE ItemID = ? AND LocationID IN ('20', '186')"),
                      {QDateTime(today.addDays(row == 0 ? 0 : 10 + 4 * row), QTime(0, 0)), id});
    }
}

// Each item's balance, line after line, ends at its stock on hand.
void runBalancesToStock(Connection& c) {
    // Walks every stock row, outlet 17's included, and recomputes all the stock-card lines found
    // for that item and location.
    Recordset stock = c.query(QStringLiteral("SELECT ItemID, LocationID, OnHand FROM tbInvent ORDER BY ItemID, LocationID"));
    for (stock.moveFirst(); !stock.eof(); stock.moveNext()) {
        // Lines are taken in date order, with id breaking ties between lines posted at the same
        // moment.
        Recordset lines = c.query(QStringLiteral("SELECT id, SummaryCode, Quantity FROM tbInvStockCard WHERE ItemID = ? "
                                                 "AND LocationID = ? ORDER BY TransDate, id"),
                                  {stock.value(QStringLiteral("ItemID")), stock.value(QStringLiteral("LocationID"))});
        // An issue (PH) lowers stock, while returns, adjustments and any other code raise it.
        auto effect = [&]() {
            const QString code = lines.text(QStringLiteral("SummaryCode"));
            const double q = lines.value(QStringLiteral("Quantity")).toDouble();
            return code == QLatin1String("PH") ? -q : q;
        };
        // The first pass works back from OnHand to the opening balance. The second walks forward
        // writing each running balance, so the last line ends at OnHand. Example: OnHand 50, an
        // issue of 3, then a return of 1 gives an opening of 52, then 49 and 50.
        double balance = stock.value(QStringLiteral("OnHand")).toDouble();
        for (lines.moveFirst(); !lines.eof(); lines.moveNext())
            balance -= effect();
        for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
            balance += effect();
            c.execute(QStringLiteral("UPDATE tbInvStockCard SET Balance = ? WHERE id = ?"),
                      {balance, lines.value(QStringLiteral("id"))});
        }
    }
}

// runBalancesToStock comes last because it must see the lines and the outlet stock written by the
// steps before it.
void fillReportData(Connection& c) {
    const QDate today = demoToday();
    addReportPatients(c, today);
    markReportItems(c);
    addReportLines(c, today);
    addOutletAndDangerousLines(c, today);
    runBalancesToStock(c);
}

// Registers fillReportData with the number 2100 and a label.
const DemoRegistration reportHistoryDemo{{2100, QStringLiteral("report history"), fillReportData}};

} // namespace
} // namespace qx::hospitaldb
