// A typed search text finds the rows that start with (or contain) exactly that text on both
// engines: `%` and `_` are no wildcards, a backslash is no escape, a quote is a quote.
#include "Builders.h"
#include "ScriptedPlatform.h"
#include "SuiteFixture.h"
#include "components/PasswordScramble.h"
#include "components/SearchText.h"
#include "suite/AccountFirmsFirmList.h"
#include "suite/CliniciansDoctorList.h"
#include "suite/DispenserRollDispenserList.h"
#include "suite/DoseFormsDosageList.h"
#include "suite/DrugPickerList.h"
#include "suite/InpatientFilePatient.h"
#include "suite/InpatientRosterInpatientList.h"
#include "suite/OutpatientRecentRecentList.h"
#include "suite/OutpatientRosterOutpatientList.h"
#include "suite/PickListDialog.h"

#include <QPushButton>
#include <QTableWidget>

using namespace qx;
using namespace qx::test;
using namespace qx::suite;

namespace {

// Names that start alike but for one character; only the unescaped wildcards would join them.
struct Probe {
    // The probe's key, prefixed per table by `keyed`.
    const char* key;
    // The name stored under that key in each searched table.
    const char* name;
};
// All five names are A or O, one character, then B: a backslash, a percent sign, an underscore, a
// quote and a plain X. Unescaped, "a%" or "a_" would match several of them.
const Probe kProbes[] = {{"1", "A\\B"}, {"2", "A%B"}, {"3", "A_B"}, {"4", "O'B"}, {"5", "AXB"}};

// Each typed text (in lower case: every search is case-blind) and the one probe it must find.
struct Typed {
    // Lower case, as typed; C escapes make "a\\" the two characters a and backslash.
    const char* text;
    // The probe key this text must find, and no other.
    const char* key;
};
// "a\\" must find only the backslash probe, so a backslash may not escape the following character.
const Typed kTyped[] = {{"a\\", "1"}, {"a\\b", "1"}, {"a%", "2"}, {"a_", "3"}, {"o'", "4"}, {"ax", "5"}};

class SearchTextEscapingTest : public DbTest {
protected:
    // The keys (first column, trimmed) a picker lists for `search`; the list is then cancelled.
    QStringList listed(const std::function<QString()>& show, const QString& search) {
        // The sorted result lets a picker list in any order and still be compared to one expected
        // key.
        QStringList keys;
        platform.modal->onNextShow([&](QWidget& w) {
            auto& d = dynamic_cast<PickListDialog&>(w);
            d.setSearchText(search);
            for (int r = 0; r < d.grdList->rowCount(); ++r)
                keys << d.grdList->item(r, 0)->text().trimmed();
            d.cmdCancel->click();
        });
        show();
        keys.sort();
        return keys;
    }
    // Turns a procedure's rows into sorted, trimmed keys from one field, in the same shape
    // `listed` answers.
    static QStringList keysOf(Recordset rs, const QString& field) {
        QStringList keys;
        for (int r = 0; r < rs.recordCount(); ++r)
            keys << rs.valueAt(r, field).toString().trimmed();
        keys.sort();
        return keys;
    }
    // The probes in every searched table: patients, visits, requests, items, employees, doctors,
    // dosages, accounts and assessments, keyed "1" to "5" under each table's prefix.
    void addProbes() {
        // Assessments are dated on the database server's day at 09:00, not the test machine's.
        const QDateTime today(db().serverNow().date(), QTime(9, 0));
        for (const Probe& p : kProbes) {
            const QString name = QString::fromUtf8(p.name);
            const QString hosp = keyed("H", p.key);
            // Admission keys are "10" followed by the probe key, e.g. 101 for probe 1, under
            // hospital numbers H1 to H5.
            addAdmittedPatient(db(), {.idNum = keyed("10", p.key),
                                      .person = {.hospNum = hosp, .lastName = name, .firstName = QStringLiteral("ZED")}});
            // Visits use hospital numbers K1 to K5, distinct from the admissions' H numbers, so a
            // hospital-number search finds one kind of row.
            addOutPatientVisit(db(), {.idNum = keyed("50", p.key) + QLatin1Char('A'),
                                      .person = {.hospNum = keyed("K", p.key), .lastName = name,
                                                 .firstName = QStringLiteral("ZED")},
                                      .erNum = 1});
            // An emergency request for each visit and an ordinary request for each admission.
            addPendingRequest(db(), {.idNum = keyed("50", p.key) + QLatin1Char('A'), .hospNum = keyed("K", p.key),
                                     .requestNumber = keyed("RE", p.key), .inOut = QStringLiteral("E")});
            addPendingRequest(db(), {.idNum = keyed("10", p.key), .hospNum = hosp,
                                     .requestNumber = keyed("RQ", p.key)});
            addItem(db(), {.itemId = keyed("I", p.key), .name = name, .genericId = keyed("G", p.key), .genericName = name});
            db().execute(QStringLiteral("INSERT INTO password.tbPasswordMain (EmployeeID, Password, DepartmentID) VALUES (?, ?, '15')"),
                         {keyed("E", p.key), ScrambleText(QStringLiteral("E"), kPasswordKey, QStringLiteral("X"))});
            db().execute(QStringLiteral("INSERT INTO password.tbPasswordMaster (EmployeeID, FirstName, LastName) VALUES (?, 'ZED', ?)"),
                         {keyed("E", p.key), name});
            db().execute(QStringLiteral("INSERT INTO build_file.tbCoDoctor (doctorid, LastName, FirstName) VALUES (?, ?, 'ZED')"),
                         {keyed("D", p.key), name});
            db().execute(QStringLiteral("INSERT INTO build_file.tbCoDosage (DosageID, Description) VALUES (?, ?)"),
                         {keyed("Q", p.key), name});
            db().execute(QStringLiteral("INSERT INTO build_file.tbCoCompany (AccountNum, Company, Class, FringeBenefit) "
                                        "VALUES (?, ?, 'I', 0)"),
                         {keyed("C", p.key), name});
            // One unpaid and one paid assessment under the name.
            for (const char* paid : {"", "OR"})
                db().execute(QStringLiteral("INSERT INTO billing.tbCashAssessment (RefNum, RevenueID, ItemID, IDNum, Name, "
                                            "Amount, TransDate, ORNumber) VALUES (?, 'PH', ?, 'CASH', ?, 10, ?, ?)"),
                             {keyed(*paid ? "P" : "U", p.key), keyed("I", p.key), name, today,
                              *paid ? keyed(paid, p.key) : QString()});
        }
    }

    void connectPickers() {
        brands = connected<DrugPickerList>(db(), DrugPickerList::By::Brand);
        generics = connected<DrugPickerList>(db(), DrugPickerList::By::Generic);
        dispensers = connected<DispenserRollDispenserList>(db());
        doctors = connected<CliniciansDoctorList>(db());
        dosages = connected<DoseFormsDosageList>(db());
        firms = connected<AccountFirmsFirmList>(db());
        inpatients = connected<InpatientRosterInpatientList>(db());
        outpatients = connected<OutpatientRosterOutpatientList>(db());
        recent = connected<OutpatientRecentRecentList>(db());
        // Built with a getter for the fixture's database, then connected; a failed connection
        // stops the helper.
        requests = std::make_unique<InpatientFilePatient>([this] { return &db(); });
        ASSERT_TRUE(requests->InitConnect(db().connectionString()));
    }
    // The keys a procedure's rows carry in `field`.
    QStringList procedure(const char* name, const QVariantMap& values, const char* field) {
        // Calls the named stored procedure with its named parameters and collects one field's
        // keys.
        return keysOf(*db().callProcedure(QString::fromLatin1(name), values), QString::fromLatin1(field));
    }

    // Each probe key prefixed, as the rows of one search store it.
    static QString keyed(const char* prefix, const char* key) { return QLatin1String(prefix) + QLatin1String(key); }

    ScriptedPlatform platform;
    std::unique_ptr<DrugPickerList> brands, generics;
    std::unique_ptr<DispenserRollDispenserList> dispensers;
    std::unique_ptr<CliniciansDoctorList> doctors;
    std::unique_ptr<DoseFormsDosageList> dosages;
    std::unique_ptr<AccountFirmsFirmList> firms;
    std::unique_ptr<InpatientRosterInpatientList> inpatients;
    std::unique_ptr<OutpatientRosterOutpatientList> outpatients;
    std::unique_ptr<OutpatientRecentRecentList> recent;
    std::unique_ptr<InpatientFilePatient> requests;
};

// Backslash is the escape: `%`, `_` and the backslash itself are escaped, a quote is left as it
// is, and an empty starts-with pattern is "%" alone, matching everything.
TEST(SearchText, EscapesTheEscapeCharacterAndBothWildcards) {
    EXPECT_EQ(escapeLike(QStringLiteral("50% a_b c\\d O'Neil")), QStringLiteral("50\\% a\\_b c\\\\d O'Neil"));
    EXPECT_EQ(likeStartsWith(QStringLiteral("a%")), QStringLiteral("a\\%%"));
    EXPECT_EQ(likeContaining(QStringLiteral("_")), QStringLiteral("%\\_%"));
    EXPECT_EQ(likeStartsWith(QString()), QStringLiteral("%"));
}

// Each search is tried with each typed text and must answer exactly the one probe key, e.g. "a_"
// through the doctors gives D3.
TEST_P(SearchTextEscapingTest, EverySearchFindsOnlyTheTypedCharacters) {
    addProbes();
    connectPickers();
    struct Search {
        const char* name;
        const char* keyPrefix;  // how the found key is stored for probe "1", "2", ...
        std::function<QStringList(const QString&)> find;
    };
    const Search searches[] = {
        {"drug picker by brand", "I", [&](const QString& t) { return listed([&] { return brands->ShowList(); }, t); }},
        {"drug picker by generic", "G", [&](const QString& t) { return listed([&] { return generics->ShowList(); }, t); }},
        {"dispensers", "E", [&](const QString& t) { return listed([&] { return dispensers->ShowList(); }, t); }},
        {"doctors", "D", [&](const QString& t) { return listed([&] { return doctors->ShowList(); }, t); }},
        {"dosages", "Q", [&](const QString& t) { return listed([&] { return dosages->ShowList(); }, t); }},
        {"accounts", "C", [&](const QString& t) { return listed([&] { return firms->ShowList(QString(), QStringLiteral("Y")); }, t); }},
        {"admissions", "10", [&](const QString& t) { return listed([&] { return inpatients->ShowList(); }, t); }},
        {"visits", "50", [&](const QString& t) {
             // Visit numbers end in A (501A), so the A is dropped to compare with "50" plus the
             // probe key.
             QStringList ids = listed([&] { return outpatients->ShowList(); }, t);
             for (QString& id : ids)
                 id.chop(1);
             return ids;
         }},
        {"recent visits", "50", [&](const QString& t) {
             QStringList ids = listed([&] { return recent->ShowList(); }, t);
             // Keys not ending in A are dropped before the A is chopped, so only visit numbers are
             // compared.
             ids.removeIf([](const QString& id) { return !id.endsWith(QLatin1Char('A')); });
             for (QString& id : ids)
                 id.chop(1);
             return ids;
         }},
        {"pending requests", "10", [&](const QString& t) {
             // The request loader answers a recordset; keys come from its "Admission #" column.
             return keysOf(requests->LoadCommunication(QString(), t, 2, 1, QStringLiteral("I")), QStringLiteral("Admission #"));
         }},
        {"pending emergency requests", "50", [&](const QString& t) {
             // Emergency requests are keyed by visit number, so the trailing A is chopped as for
             // visits.
             QStringList ids = procedure("Pharma_PatientListPending_ER", {{"@StationID", ""}, {"@Search", t}, {"@Option", 2},
                                                                          {"@Sorted", 1}, {"@InOut", "E"}},
                                         "Admission #");
             for (QString& id : ids)
                 id.chop(1);
             return ids;
         }},
        {"employee search", "E", [&](const QString& t) {
             return procedure("Pharma_SearchEmployee", {{"@SearchText", t}}, "Employee Code");
         }},
        {"cash customers", "10", [&](const QString& t) {
             return procedure("Pharma_CashAssessmentInfo", {{"@Option", 3}, {"@Option2", 1}, {"@Search", t}, {"@IsCurrent", ""}},
                              "IDNum");
         }},
        {"paid assessments by name", "OR", [&](const QString& t) {
             return procedure("Pharma_SearchCashTransbyName", {{"@Search", t}, {"@RevenueID", "PH"}}, "ORNumber");
         }},
        {"unpaid assessment list", "U", [&](const QString& t) {
             return procedure("Pharma_AssessmentList_WithSearch", {{"@Option", 1}, {"@Search", t}}, "AssessmentNum");
         }},
        {"paid assessment list", "P", [&](const QString& t) {
             return procedure("Pharma_PaidAssessmentList", {{"@Option", 1}, {"@Search", t}}, "AssessmentNum");
         }},
    };
    // A failure names the search and the typed text.
    for (const Search& s : searches)
        for (const Typed& t : kTyped)
            EXPECT_EQ(s.find(QString::fromUtf8(t.text)), QStringList{keyed(s.keyPrefix, t.key)})
                << s.name << " for \"" << t.text << "\"";
    EXPECT_EQ(platform.modal->leftOpen(), 0);
}


// Codes, ids and hospital numbers fold case and blanks as names do, on either engine: each search
// finds probe 1 by its code typed in lower case between blanks, and nothing for the code's first
// letter followed by a wildcard-looking character.
TEST_P(SearchTextEscapingTest, EveryCodeSearchFoldsCaseAndBlanks) {
    // Each search must find probe 1 by its code typed in lower case between blanks and find
    // nothing for the code's first letter followed by `_`.
    addProbes();
    connectPickers();
    struct CodeSearch {
        const char* name;
        std::function<QStringList(const QString&)> find;
        const char* typed;     // the code of probe 1 as typed
        const char* expected;  // the key found
        const char* wildcard;  // finds nothing
    };
    // The picker is a member unique_ptr, so the reference the returned lambda keeps stays valid
    // for the test.
    const auto listedBy = [&](auto& picker) {
        return [&](const QString& t) { return listed([&] { return picker->ShowList(); }, t); };
    };
    // Admissions and cash customers found by hospital number h1 answer admission 101; visits by k1
    // answer 501A; paid assessments found by receipt or1 answer assessment P1.
    const CodeSearch searches[] = {
        {"drug picker by item code", listedBy(brands), "  i1 ", "I1", "i_"},
        {"drug picker by generic code", listedBy(generics), "  g1 ", "G1", "g_"},
        {"dispensers by employee id", listedBy(dispensers), "  e1 ", "E1", "e_"},
        {"doctors by code", listedBy(doctors), "  d1 ", "D1", "d_"},
        {"dosages by code", listedBy(dosages), "  q1 ", "Q1", "q_"},
        {"accounts by number",
         [&](const QString& t) { return listed([&] { return firms->ShowList(QString(), QStringLiteral("Y")); }, t); },
         "  c1 ", "C1", "c_"},
        {"admissions by hospital number", listedBy(inpatients), "  h1 ", "101", "h_"},
        {"visits by visit id", listedBy(outpatients), "  501a ", "501A", "501_"},
        {"visits by hospital number", listedBy(outpatients), "  k1 ", "501A", "k_"},
        {"recent visits by visit id", listedBy(recent), "  501a ", "501A", "501_"},
        {"recent visits by hospital number", listedBy(recent), "  k1 ", "501A", "k_"},
        {"employee search by id",
         [&](const QString& t) { return procedure("Pharma_SearchEmployee", {{"@SearchText", t}}, "Employee Code"); },
         "  e1 ", "E1", "e_"},
        {"cash customers by hospital number",
         [&](const QString& t) {
             return procedure("Pharma_CashAssessmentInfo", {{"@Option", 3}, {"@Option2", 1}, {"@Search", t}, {"@IsCurrent", ""}},
                              "IDNum");
         },
         "  h1 ", "101", "h_"},
        {"unpaid assessments by number",
         [&](const QString& t) {
             return procedure("Pharma_AssessmentList_WithSearch", {{"@Option", 1}, {"@Search", t}}, "AssessmentNum");
         },
         "  u1 ", "U1", "u_"},
        {"paid assessments by receipt",
         [&](const QString& t) { return procedure("Pharma_PaidAssessmentList", {{"@Option", 1}, {"@Search", t}}, "AssessmentNum"); },
         "  or1 ", "P1", "or_"},
    };
    for (const CodeSearch& s : searches) {
        EXPECT_EQ(s.find(QString::fromLatin1(s.typed)), QStringList{QString::fromLatin1(s.expected)}) << s.name;
        // No stored code has a literal underscore after its first letter, so any match here would
        // mean `_` acted as a wildcard.
        EXPECT_EQ(s.find(QString::fromLatin1(s.wildcard)), QStringList{}) << s.name << " for " << s.wildcard;
    }
    EXPECT_EQ(platform.modal->leftOpen(), 0);
}

// Runs the escaping tests once per engine.
QX_ON_BOTH_ENGINES(SearchTextEscapingTest);

} // namespace
