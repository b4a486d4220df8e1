#pragma once
#include "TestDatabase.h"
#include "cash/CashScreenPosting.h"
#include "charging/CashReceipts.h"
#include "components/Connection.h"
#include "suite/DrugCatalogComponent.h"
#include "suite/ScreenPosting.h"
#include "suite/TillNumbersCashNumbers.h"

#include <QDateTime>

namespace qx::test {

// 12/09/2026 at location "20": JUAN DELA CRUZ (company C0001) on shifts 1 and 3, MARIA SANTOS on
// shift 2 with a return on shift 3; an out-patient, a line at "186" and one of the next day that
// the in-patient files leave out. Cash: sales invoices of dispensers 1001 and 1002 over two days,
// one with a discount, and one receipt staged for printing under WS01. Everything goes in through
// the program's own saves.
inline void addIncomeDay(Connection& db, ScriptedPlatform& platform) {
    db.execute(QStringLiteral("INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc) VALUES ('D0001', 'PARACETAMOL', '500 MG TABLET'), "
                              "('D0002', 'AMOXICILLIN', '500 MG CAPSULE'), ('D0033', 'MORPHINE SULFATE', '10 MG/ML AMPULE')"));
    db.execute(QStringLiteral("INSERT INTO patient_data.tbMaster (HospNum, LastName, FirstName) VALUES ('000101', 'DELA CRUZ', 'JUAN'), "
                              "('000102', 'SANTOS', 'MARIA'), ('000111', 'LIM', 'ROSA')"));
    db.execute(QStringLiteral("INSERT INTO patient_data.tbPatient (IDNum, HospNum) VALUES ('260001', '000101'), ('260002', '000102')"));
    db.execute(QStringLiteral("INSERT INTO patient_data.tbOutPatient (IDNum, HospNum) VALUES ('26501A', '000111')"));
    AsDatabaseOwner(db, [&](Connection& owner) {
        owner.execute(QStringLiteral("INSERT INTO password.tbPasswordMaster (EmployeeID, LastName, FirstName) VALUES "
                                     "('1001', 'BAUTISTA', 'ANA'), ('1002', 'RAMOS', 'LEO')"));
    });
    // The charges and the return as the charging and return screens post them.
    suite::DrugCatalogComponent drug([&db] { return &db; });
    drug.InitConnect(db.connectionString());
    const QDate day(2026, 12, 9);
    const auto charge = [](const char* slip, const char* item, const char* idNum, const char* location, const QDateTime& when,
                           double quantity, double amount, const char* user, int shift, const char* account,
                           int postOrReturn = 1, const char* memo = "") {
        return ScreenPosting{.idNum = QString::fromLatin1(idNum), .itemId = QString::fromLatin1(item), .when = when,
                             .slip = QString::fromLatin1(slip), .quantity = quantity, .amount = amount,
                             .userId = QString::fromLatin1(user), .shift = shift, .postOrReturn = postOrReturn,
                             .memo = QString::fromLatin1(memo), .location = QString::fromLatin1(location),
                             .account = QString::fromLatin1(account)};
    };
    for (const ScreenPosting& p :
         {charge("00000301", "D0001", "260001", "20", QDateTime(day, QTime(8, 5)), 10, 22.5, "1001", 1, "C0001"),
          charge("00000301", "D0002", "260001", "20", QDateTime(day, QTime(8, 5)), 2, 83, "1001", 1, "C0001"),
          charge("00000302", "D0002", "260002", "20", QDateTime(day, QTime(14, 40)), 4, 132.8, "1002", 2, ""),
          charge("00000302", "D0002", "260002", "20", QDateTime(day, QTime(22, 10)), 1, 33.2, "1002", 3, "", 2, "RC000001"),
          charge("00000303", "D0033", "260001", "20", QDateTime(day, QTime(23, 30)), 1, 123.5, "1001", 3, "C0001"),
          charge("00000304", "D0001", "260001", "186", QDateTime(day, QTime(9, 0)), 4, 10, "1001", 1, ""),
          charge("00000305", "D0001", "260002", "20", QDateTime(day.addDays(1), QTime(0, 5)), 40, 99, "1001", 3, ""),
          charge("00000306", "D0002", "26501A", "20", QDateTime(day, QTime(15, 0)), 1, 50, "1002", 2, "")})
        postAsTheScreensDo(drug.Drug(), p);

    // The cash sales through the cash saves, each at its moment: the walk-ins' stand-alone
    // invoices through the assessment window, and a receipt through the cash sale.
    addDiscountClass(db, QStringLiteral("CW"), QStringLiteral("WALK-IN DISCOUNT"), 20, false);
    const auto invoice = [&](const char* sequence, const QDateTime& when, const char* customer, const char* user, int shift,
                             const char* item, double quantity, double gross, bool discounted) {
        db.pinClock(when);
        invoiceAsTheAssessmentWindowDoes(
            db, platform,
            {.sequence = QString::fromLatin1(sequence), .customer = QString::fromLatin1(customer), .userId = QString::fromLatin1(user),
             .shift = shift, .discountClass = discounted ? QStringLiteral("CW-WALK-IN DISCOUNT") : QString(),
             .lines = {{QString::fromLatin1(item), quantity, gross}}});
    };
    invoice("501", QDateTime(day.addDays(-1), QTime(9, 15)), "PEREZ, LINDA", "1001", 1, "D0001", 20, 45, true);
    invoice("502", QDateTime(day, QTime(14, 0)), "OCAMPO, RAFAEL", "1001", 2, "D0002", 1, 41.5, false);
    invoice("503", QDateTime(day, QTime(15, 20)), "TAN, SUSAN", "1002", 2, "D0001", 5, 11.25, false);

    OwnerExecute(db, QStringLiteral("DELETE FROM billing.tbCashNumbers"));
    db.execute(QStringLiteral("INSERT INTO billing.tbCashNumbers (id, CashNumber, DrugNumber, NonDrugNumber) VALUES (1, 101, 1, 1)"));
    suite::TillNumbersCashNumbers numbers([&db] { return &db; });
    numbers.InitConnection(db.connectionString());
    db.pinClock(QDateTime(day, QTime(16, 0)));
    PostCashSale(db, numbers,
                 {.patientName = QStringLiteral("LUNA, PEDRO"), .employeeCode = QStringLiteral("1001"),
                  .hostId = QStringLiteral("WS01"), .reportDate = Format(day, QStringLiteral("mm/dd/yyyy")), .shift = 2,
                  .lines = {{.itemId = QStringLiteral("D0002"), .description = QStringLiteral("AMOXICILLIN 500 MG CAPSULE"),
                             .quantity = 2, .amount = 83, .classLetter = QStringLiteral("A")}}});
    db.pinClock(QDateTime());
    // Another workstation's receipt waiting to print.
    db.execute(QStringLiteral("INSERT INTO tbPharmaCashPrint (UserID, RefNum, ItemID, Description, Quantity, Amount) VALUES "
                              "('WS02', 'PH00000103', 'D0001', 'PARACETAMOL 500 MG TABLET', 9, 20.25)"));
}

} // namespace qx::test
