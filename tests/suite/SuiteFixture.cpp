/*
 * Fills the reference tables the suite's screens read: employees, doctors, dosages, companies,
 * stations, patients and their admissions, generics, items and stock by location. It ends by
 * posting stock-card lines to one admission through postAsTheScreensDo, so those lines are written
 * as the screens write them rather than by hand.
 */
#include "SuiteFixture.h"
#include "ScreenPosting.h"
#include "components/PasswordScramble.h"
#include "suite/DrugCatalogComponent.h"

namespace qx::test {

void addSuiteReferenceRows(Connection& c) {
    // Runs one statement; the SQL is read as UTF-8 and binds default to none.
    auto run = [&c](const char* sql, const QVariantList& binds = {}) { c.execute(QString::fromUtf8(sql), binds); };
    for (const auto& [id, dept, first, last] :
         std::initializer_list<std::tuple<const char*, const char*, const char*, const char*>>{
             {"8", "15", "MARIA", "SANTOS"}, {"1001", "15", "JOSE", "REYES"}, {"9001", "22", "ROSA", "VILLANUEVA"}}) {
        // All three employees get the same scrambled password; 9001 sits in department 22, apart
        // from the other two.
        run("INSERT INTO password.tbPasswordMain (EmployeeID, Password, DepartmentID) VALUES (?, ?, ?)",
            {id, ScrambleText(QStringLiteral("E"), kPasswordKey, QStringLiteral("X")), dept});
        run("INSERT INTO password.tbPasswordMaster (EmployeeID, FirstName, LastName) VALUES (?, ?, ?)",
            {id, first, last});
    }
    // 'D''03' and 'O''HARA' are escaped quotes, giving values that contain an apostrophe.
    run("INSERT INTO build_file.tbCoDoctor (doctorid, LastName, FirstName, MiddleName) VALUES "
        "('D001', 'AGUILAR', 'RAMON', 'BAUTISTA'), ('D002', 'BELTRAN', 'CLARA', NULL), ('D''03', 'O''HARA', 'SEAN', NULL)");
    run("INSERT INTO build_file.tbCoDosage (DosageID, Description, Frequency) VALUES "
        "('OD', 'ONCE A DAY', 1), ('TID', 'THREE TIMES A DAY', 3), ('Q6H', 'EVERY 6 HOURS', 4)");
    // Only FB001 is marked as a fringe benefit.
    run("INSERT INTO build_file.tbCoCompany (AccountNum, Company, Class, FringeBenefit) VALUES "
        "('C0001', 'HARBOR SHIPPING', 'I', 0), ('FB001', 'EMPLOYEES FRINGE BENEFIT', 'S', 1)");
    // OLD is the only station with status 'I' rather than 'A'.
    run("INSERT INTO build_file.tbCoStation (StationID, Station, Status) VALUES "
        "('3F', '3RD FLOOR', 'A'), ('2F', '2ND FLOOR', 'A'), ('OLD', 'CLOSED WING', 'I')");
    run("INSERT INTO patient_data.tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES "
        "('H1', 'DELA CRUZ', 'JUAN', 'SANTOS'), ('H2', 'REYES', 'MARIA', 'LOPEZ'), ('H3', 'TAN', 'LEE', NULL), "
        "('H4', 'UY', 'ANA', NULL)");
    // Admission 1001 is still open, with no discharge date; 0901 has both admission and discharge
    // moments, the three binds filling the placeholders in order.
    run("INSERT INTO patient_data.tbPatient (IDNum, HospNum, RoomID, AdmDate, DcrDate) VALUES "
        "('1001', 'H1', '301', ?, NULL), ('0901', 'H4', '302', ?, ?)",
        {QDateTime(QDate(2026, 1, 5), QTime(8, 0)), QDateTime(QDate(2025, 6, 1), QTime(8, 0)),
         QDateTime(QDate(2025, 6, 9), QTime(8, 0))});
    run("INSERT INTO patient_data.tbOutPatient (IDNum, HospNum, AdmDate) VALUES ('5001A', 'H2', ?)",
        {QDateTime(QDate(2026, 1, 6), QTime(9, 0))});
    run("INSERT INTO tbForGeneric (GenericID, GenericName) VALUES ('G-PARA', 'PARACETAMOL'), ('G-AMOX', 'AMOXICILLIN')");
    // OLD1 alone has ItemStatus 1.
    run("INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, GenericID, ItemStatus) VALUES "
        "('PARA500', 'BIOGESIC', '500 MG TABLET', 'G-PARA', 0), ('AMOX500', 'AMOXIL', '500 MG CAPSULE', 'G-AMOX', 0), "
        "('OLD1', 'ABANDONED', 'TABLET', 'G-PARA', 1)");
    // PARA500 is stocked at two locations, AMOX500 at one.
    run("INSERT INTO tbInvent (ItemID, LocationID, OnHand) VALUES ('PARA500', '20', 100), ('PARA500', '186', 7), "
        "('AMOX500', '20', 50)");
    // Issues to admission 1001 as the screens post them: two slips; part of one line came back.
    suite::DrugCatalogComponent drug([&c] { return &c; });
    // The component takes the same connection through a callback.
    drug.InitConnect(c.connectionString());
    struct Line { const char* ref; const char* item; int postOrReturn; double qty; };
    // Amount is quantity times 5, and lines with postOrReturn 2 are returns carrying a memo
    // number: on CS0001, PARA500 goes out 10 and 4 come back, net 6; on CS0002, AMOX500 goes out 3
    // and all 3 come back.
    for (const Line& l : {Line{"CS0001", "PARA500", 1, 10}, Line{"CS0001", "AMOX500", 1, 6},
                          Line{"CS0001", "PARA500", 2, 4}, Line{"CS0002", "PARA500", 1, 2},
                          Line{"CS0002", "AMOX500", 1, 3}, Line{"CS0002", "AMOX500", 2, 3}})
        postAsTheScreensDo(drug.Drug(), {.hospNum = QStringLiteral("H1"), .idNum = QStringLiteral("1001"),
                                         .itemId = QString::fromLatin1(l.item), .when = QDateTime(QDate(2026, 1, 7), QTime(10, 0)),
                                         .slip = QString::fromLatin1(l.ref), .quantity = l.qty, .amount = l.qty * 5,
                                         .postOrReturn = l.postOrReturn,
                                         .memo = l.postOrReturn == 2 ? QStringLiteral("RC00000001") : QString()});
}

} // namespace qx::test
