// Demo data of the login and reference components: pharmacy employees with scrambled
// passwords, dosages and a fringe-benefit account.
#include "components/PasswordScramble.h"
#include "hospitaldb/Schema.h"

namespace qx::hospitaldb {
namespace {

// Demo login record. right1 and right2 are stored as Right_Code1 and Right_Code2, and department
// as DepartmentID.
struct Employee {
    const char* id;
    const char* password;
    const char* department;
    const char* right1;
    const char* right2;
    const char* last;
    const char* first;
    const char* middle;
    const char* initials;
    const char* position;
};

// "8" is the pharmacy's supervisor; "9001" works in another department.
const Employee kEmployees[] = {
    {"8", "ADMIN", "15", "A", "S", "SANTOS", "MARIA", "LOPEZ", "MLS", "CHIEF PHARMACIST"},
    {"1001", "PHARMA1", "15", "A", "", "REYES", "JOSE", "CRUZ", "JCR", "PHARMACIST"},
    {"1002", "PHARMA2", "15", "", "", "GARCIA", "ANA", "DIAZ", "AGD", "PHARMACY ASSISTANT"},
    {"1003", "PHARMA3", "15", "", "", "MENDOZA", "PEDRO", "", "PM", "PHARMACY CLERK"},
    {"9001", "NURSE1", "22", "A", "", "VILLANUEVA", "ROSA", "TAN", "RTV", "STAFF NURSE"},
};

// Each employee gets two rows under the same EmployeeID: the login row with the scrambled password
// and rights, and the master row with the name and position.
void fillEmployees(Connection& c) {
    for (const Employee& e : kEmployees) {
        const QString id = QString::fromLatin1(e.id);
        // The password is stored only after ScrambleText with mode "E" and kPasswordKey, so logins
        // compare against scrambled text.
        c.execute(QStringLiteral("INSERT INTO password.tbPasswordMain (EmployeeID, Password, DepartmentID, Right_Code1, "
                                 "Right_Code2) VALUES (?, ?, ?, ?, ?)"),
                  {id, ScrambleText(QStringLiteral("E"), kPasswordKey, QString::fromLatin1(e.password)),
                   QString::fromLatin1(e.department), QString::fromLatin1(e.right1), QString::fromLatin1(e.right2)});
        c.execute(QStringLiteral("INSERT INTO password.tbPasswordMaster (EmployeeID, LastName, FirstName, MiddleName, "
                                 "Initials, Position) VALUES (?, ?, ?, ?, ?, ?)"),
                  {id, QString::fromLatin1(e.last), QString::fromLatin1(e.first), QString::fromLatin1(e.middle),
                   QString::fromLatin1(e.initials), QString::fromLatin1(e.position)});
    }
}

// Frequency is doses per day. Q6H gives 24 / 6 = 4 and Q8H gives 24 / 8 = 3, while PRN and STAT
// are counted as one dose.
void fillReferences(Connection& c) {
    struct Dosage { const char* id; const char* description; double frequency; };
    for (const Dosage& d : {Dosage{"OD", "ONCE A DAY", 1}, Dosage{"BID", "TWICE A DAY", 2},
                            Dosage{"TID", "THREE TIMES A DAY", 3}, Dosage{"QID", "FOUR TIMES A DAY", 4},
                            Dosage{"Q6H", "EVERY 6 HOURS", 4}, Dosage{"Q8H", "EVERY 8 HOURS", 3},
                            Dosage{"HS", "AT BEDTIME", 1}, Dosage{"PRN", "AS NEEDED", 1}, Dosage{"STAT", "AT ONCE", 1}})
        c.execute(QStringLiteral("INSERT INTO build_file.tbCoDosage (DosageID, Description, Frequency) VALUES (?, ?, ?)"),
                  {QString::fromLatin1(d.id), QString::fromLatin1(d.description), d.frequency});
    // A separate staff-class ('S') company with FringeBenefit 1 and a 3000 limit. Its account
    // FB001 differs from the three companies the reference-file step inserts.
    c.execute(QStringLiteral("INSERT INTO build_file.tbCoCompany (AccountNum, Company, Class, CreditLimit, OutPrice, "
                             "FringeBenefit) VALUES (?, ?, ?, ?, ?, 1)"),
              {QStringLiteral("FB001"), QStringLiteral("EMPLOYEES FRINGE BENEFIT"), QStringLiteral("S"), 3000.0, 0});
}

const DemoRegistration employeesDemo{{400, QStringLiteral("pharmacy employees with passwords"), fillEmployees}};
const DemoRegistration suiteReferencesDemo{{401, QStringLiteral("dosages, fringe-benefit account"), fillReferences}};

} // namespace
} // namespace qx::hospitaldb
