// Demo data: what is waiting for the pharmacy when the program opens — nursing requests of
// the stations (take-home prescriptions among them), a station return and a couple of cash
// assessments.
#include "hospitaldb/Schema.h"

#include <cmath>

namespace qx::hospitaldb {
namespace {

// One nursing request. An idNum ending in a digit is looked up as an admission; any other is
// looked up as an out-patient visit.
struct Request {
    const char* idNum;
    const char* item;
    double quantity;
    const char* station;
    // Written as isStat 1 or 0.
    bool stat;
    const char* dosage;
    // Age of the request at load time, subtracted from the server's current minute.
    int minutesAgo;
};

// Rows whose patient or item is missing from the database are skipped at load time.
const Request kRequests[] = {
    {"260001", "D0002", 21, "2F", false, "1 CAP Q8H", 95},
    {"260001", "D0001", 10, "2F", false, "1 TAB Q4H PRN FEVER", 95},
    {"260003", "D0022", 2, "2F", true, "1 G IV Q12H", 40},
    {"260004", "D0030", 3, "2F", false, "1 L IV Q8H", 30},
    {"260006", "D0008", 7, "3F", false, "1 TAB OD", 75},
    {"260007", "D0033", 2, "3F", false, "2 MG IV Q4H PRN PAIN", 20},
    {"260009", "D0013", 9, "3F", false, "1 TAB TID", 10},
    {"26501A", "D0012", 7, "OPD", false, "1 TAB OD", 25},
    {"26504E", "D0026", 1, "ER", true, "4 MG IV NOW", 5},
};

void fillRequests(Connection& c) {
    // The server clock is cut to whole minutes, dropping seconds and milliseconds, so every
    // request time is a round minute.
    QDateTime now = c.serverNow();
    now.setTime(QTime(now.time().hour(), now.time().minute()));
    int n = 0;
    for (const Request& r : kRequests) {
        const QString idNum = QString::fromLatin1(r.idNum);
        // Admission ids here are all digits, while visit ids end in a letter, e.g. 26504E.
        const bool admitted = idNum.back().isDigit();
        Recordset patient = c.query(admitted ? QStringLiteral("SELECT HospNum, DoctorID FROM patient_data.tbPatient WHERE IDNum = ?")
                                             : QStringLiteral("SELECT HospNum, DoctorID FROM patient_data.tbOutPatient WHERE IDNum = ?"),
                                    {idNum});
        Recordset price = c.query(QStringLiteral("SELECT AverageCost FROM tbInvMaster WHERE ItemID = ?"),
                                  {QString::fromLatin1(r.item)});
        // n counts only the rows actually written, so request numbers RQ000001, RQ000002… stay
        // gap-free even when a row is skipped.
        if (patient.isEmpty() || price.isEmpty())
            continue;
        ++n;
        // Amount is quantity × average cost × 1.3, rounded to centavos: 21 units at 2.00 give
        // 54.60. UserID cycles N101, N102, N100 as n runs 1, 2, 3.
        c.execute(QStringLiteral("INSERT INTO station.tbNurseCommunicationFile (IDNum, HospNum, ItemID, Quantity, RecordStatus, "
                                 "DepartmentID, InOut, StationID, RequestNumber, isStat, RequestDate, DoctorID, Dosage, "
                                 "Remarks, UserID, Amount) VALUES (?, ?, ?, ?, '', 'PH', ?, ?, ?, ?, ?, ?, ?, '', ?, ?)"),
                  {idNum, patient.value(QStringLiteral("HospNum")), QString::fromLatin1(r.item), r.quantity,
                   admitted ? QStringLiteral("I") : QStringLiteral("O"), QString::fromLatin1(r.station),
                   QStringLiteral("RQ%1").arg(n, 6, 10, QLatin1Char('0')), r.stat ? 1 : 0,
                   now.addSecs(-60 * r.minutesAgo), patient.value(QStringLiteral("DoctorID")), QString::fromLatin1(r.dosage),
                   QStringLiteral("N%1").arg(100 + n % 3), std::round(r.quantity * price.value(0).toDouble() * 130.0) / 100.0});
    }

    // A station asks to return part of the last issue that was not credited yet.
    Recordset issue = c.query(QStringLiteral("SELECT RefNum, ItemID, IdNum, HospNum, Quantity, Amount FROM tbInvStockCard "
                                             "WHERE SummaryCode = 'PH' AND Quantity >= 2 ORDER BY TransDate DESC, id DESC LIMIT 1"));
    // Uses the newest issue of two or more units; when there is none, no station return is
    // written. qtyi is the issued quantity and qtyr is 1, so part of the issue stays with the
    // patient.
    if (!issue.isEmpty()) {
        const double issued = issue.value(QStringLiteral("Quantity")).toDouble();
        // Amount is the issue's amount per unit, rounded to centavos: 3 units for 37.50 give
        // 12.50.
        const double unitAmount = issue.value(QStringLiteral("Amount")).toDouble() / issued;
        c.execute(QStringLiteral("INSERT INTO tbPharmaCommunication (IdNum, HospNum, ItemID, ChargeSlip, CreditMemo, RevenueID, "
                                 "qtyi, qtyr, Amount, UserID, Remarks, RecordStatus, isPosted) "
                                 "VALUES (?, ?, ?, ?, ?, 'PC', ?, 1, ?, 'N101', ?, NULL, NULL)"),
                  {issue.value(QStringLiteral("IdNum")), issue.value(QStringLiteral("HospNum")),
                   issue.value(QStringLiteral("ItemID")), issue.value(QStringLiteral("RefNum")), QStringLiteral("SR000001"),
                   issued, std::round(unitAmount * 100.0) / 100.0, QStringLiteral("DISCONTINUED BY DOCTOR")});
    }

    // Take-home prescriptions, as the stations send them: the requests of the in-patient whose
    // discharge is noticed and of an out-patient are medicines to take home.
    for (const char* idNum : {"260006", "26501A"})
        c.execute(QStringLiteral("INSERT INTO station.tbNurseHomeMeds (IdNum, ItemID, ReferenceNum, RecordStatus) "
                                 "SELECT IDNum, ItemID, NULL, '' FROM station.tbNurseCommunicationFile "
                                 "WHERE IDNum = ? AND DepartmentID = 'PH' ORDER BY id"),
                  {QString::fromLatin1(idNum)});

    // A free-text prescription order for admission 260002.
    c.execute(QStringLiteral("INSERT INTO tbInvPrescriptionOrders (IdNum, Orders) VALUES (?, ?)"),
              {QStringLiteral("260002"), QStringLiteral("CONTINUE METFORMIN 500 MG 1 TAB BID; START AMLODIPINE 5 MG OD")});

    // Two walk-in cash assessments: one paid at the cashier, one still waiting; and one paid today
    // by an admitted patient whose prescription was transcribed, whose row opens the cash sale of
    // the transcribed lines. Their numbers lie below the assessment counter.
    struct Assessment { const char* refNum; const char* item; double quantity; const char* name; const char* orNumber;
                        const char* idNum; const char* hospNum; };
    // The assessments are dated the demo day from 09:00, ten minutes apart in list order.
    const QDateTime today(demoToday(), QTime(9, 0));
    int line = 0;
    for (const Assessment& a : {Assessment{"PH000999", "D0001", 20, "WALK-IN: ROBERTO SY", "OR-700112", "", "CASH"},
                                Assessment{"PH001000", "D0012", 10, "WALK-IN: LINDA GO", "", "", "CASH"},
                                Assessment{"PH000997", "D0002", 10, "SANTOS, MARIA", "OR-700113", "260002", "000102"}}) {
        Recordset item = c.query(QStringLiteral("SELECT AverageCost FROM tbInvMaster WHERE ItemID = ?"),
                                 {QString::fromLatin1(a.item)});
        // Same pricing as the paid-receipt data: average cost plus 20 percent, rounded to
        // centavos.
        const double unitPrice = std::round(item.value(0).toDouble() * 120.0) / 100.0;
        // A missing OR number is written as NULL, which leaves that assessment unpaid. Walk-ins
        // carry an empty IDNum and the HospNum CASH.
        c.execute(QStringLiteral("INSERT INTO billing.tbCashAssessment (RefNum, RevenueID, ItemID, IDNum, Name, Quantity, "
                                 "Amount, Discount, DiscountType, DiscountName, DiscountRate, VATExempt, UserID, TransDate, "
                                 "Remarks, RecordStatus, ORNumber, HospNum, UnitPrice, Shift, LocationID, DepartmentID) "
                                 "VALUES (?, 'PH', ?, ?, ?, ?, ?, 0, '', '', 0, 0, 'DEMO', ?, '', '', ?, ?, ?, '1', '', '')"),
                  {QString::fromLatin1(a.refNum), QString::fromLatin1(a.item), QString::fromLatin1(a.idNum),
                   QString::fromLatin1(a.name), a.quantity, std::round(a.quantity * unitPrice * 100.0) / 100.0,
                   demoMoment(today.addSecs(600 * line++)),
                   *a.orNumber ? QVariant(QString::fromLatin1(a.orNumber)) : QVariant(QMetaType::fromType<QString>()),
                   QString::fromLatin1(a.hospNum), unitPrice});
    }
}

// Registers fillRequests with the number 130 and a label.
const DemoRegistration requestsDemo{{130, QStringLiteral("pending requests and assessments"), fillRequests}};

} // namespace
} // namespace qx::hospitaldb
