/*
 * Tests the suite's pick-list pickers on both engines by scripting the modal PickListDialog each
 * picker shows: the scripted platform's hook acts on the next list shown, optionally types a
 * search, records how many rows it listed, then takes the first row or cancels. The fixture adds
 * the suite's reference rows before each test, and `listed` gathers the row counts of the lists
 * shown, in order, so a test reads the n-th list's count by position. A hook must be armed with
 * `nextPick` or `visitsListed` before the ShowList it drives. Tests that script lists end by
 * checking that no dialog was left open.
 */
#include "Builders.h"
#include "ScriptedPlatform.h"
#include "StockCardVolume.h"
#include "SuiteFixture.h"
#include "suite/AccountFirmsFirmList.h"
#include "suite/CliniciansDoctorList.h"
#include "suite/DispenserRollDispenserList.h"
#include "suite/DoseFormsDosageList.h"
#include "suite/DrugPickerList.h"
#include "suite/InpatientRosterInpatientList.h"
#include "suite/IssueLedgerIssuedMedicines.h"
#include "suite/OutpatientRecentRecentList.h"
#include "suite/OutpatientRosterOutpatientList.h"
#include "suite/PickListDialog.h"
#include "suite/SlipBookChargeSlipList.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace qx;
using namespace qx::test;
using namespace qx::suite;

namespace {

// Shared by the picker tests: the scripted platform that answers dialogs, plus the row counts the
// scripted lists reported.
class PickListPickersTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // Reference rows are written only when the base SetUp did not skip the test.
        if (!IsSkipped())
            addSuiteReferenceRows(db());
    }
    // The next list shown: narrowed by `search` (when given), then its first row taken, or cancelled.
    void nextPick(std::optional<QString> search, bool take = true) {
        // The script runs later, when the dialog is shown, after nextPick has returned, so search
        // and take are captured by value rather than by reference.
        platform.modal->onNextShow([this, search, take](QWidget& w) {
            auto& d = dynamic_cast<PickListDialog&>(w);
            if (search)
                d.setSearchText(*search);
            // Counted after any search was typed, so the count is the narrowed list; appending
            // keeps one entry per showing until a test clears it.
            listed << d.rowCount();
            // Cancelling leaves nothing chosen; the cases expect the picker to answer an empty
            // string then.
            if (!take) {
                d.cmdCancel->click();
                return;
            }
            // Taking needs a selected row: row 0 is selected before OK so the picker answers that
            // row's code.
            d.selectRow(0);
            d.cmdOK->click();
        });
    }
    // The visit numbers the visit picker lists for `search`, in its order.
    QStringList visitsListed(OutpatientRosterOutpatientList& visits, const QString& search) {
        QStringList ids;
        // The hook runs while ShowList is open, so `ids` is filled by reference before ShowList
        // returns.
        platform.modal->onNextShow([&](QWidget& w) {
            auto& d = dynamic_cast<PickListDialog&>(w);
            d.setSearchText(search);
            // Column 0 holds the visit number.
            for (int row = 0; row < d.rowCount(); ++row)
                ids << d.grdList->item(row, 0)->text();
            // Cancelled, so ShowList's own answer is ignored and only the listed order matters.
            d.cmdCancel->click();
        });
        visits.ShowList();
        return ids;
    }
    ScriptedPlatform platform;
    // Cleared per case in the first test; other tests read it by showing index, since it keeps
    // growing across calls.
    QVector<int> listed;  // rows the list showed when the script acted
};

TEST_P(PickListPickersTest, EachPickerAnswersTheChosenCodeOrNothing) {
    auto dosages = connected<DoseFormsDosageList>(db());
    auto doctors = connected<CliniciansDoctorList>(db());
    auto firms = connected<AccountFirmsFirmList>(db());
    auto dispensers = connected<DispenserRollDispenserList>(db());
    auto inpatients = connected<InpatientRosterInpatientList>(db());
    auto outpatients = connected<OutpatientRosterOutpatientList>(db());
    auto slips = connected<SlipBookChargeSlipList>(db());
    auto brands = connected<DrugPickerList>(db(), DrugPickerList::By::Brand);
    auto generics = connected<DrugPickerList>(db(), DrugPickerList::By::Generic);
    // One picker call: how it opens its list, what is typed once it is open, the code expected
    // when the first row is taken, and the rows listed at that moment.
    struct Case {
        const char* name;
        std::function<QString()> show;
        std::optional<QString> search;  // typed into the list's search box
        QString expected;
        int rows;                       // rows listed when the script acted
    };
    // Some cases pass their text to ShowList as a starting text (for example BEL for doctors) and
    // type nothing; others open unfiltered and type the search, and the fringe-accounts case types
    // an empty search over a starting text.
    const Case cases[] = {
        {"dosage", [&] { return dosages->ShowList(); }, QStringLiteral("three"), "TID", 1},
        {"doctor by start text", [&] { return doctors->ShowList(QStringLiteral("BEL")); }, std::nullopt, "D002", 1},
        {"doctor by first name", [&] { return doctors->ShowList(); }, QStringLiteral("sean"), "D'03", 1},
        {"ordinary accounts", [&] { return firms->ShowList(QString(), QStringLiteral("Y")); }, std::nullopt, "C0001", 1},
        {"fringe accounts", [&] { return firms->ShowList(QStringLiteral("C000"), QStringLiteral("FB")); },
         QStringLiteral(""), "FB001", 1},
        {"dispensers of the pharmacy", [&] { return dispensers->ShowList(); }, std::nullopt, "1001", 2},
        {"admitted only", [&] { return inpatients->ShowList(QStringLiteral("")); }, std::nullopt, "1001", 1},
        {"earlier confinements too", [&] { return inpatients->ShowList(QStringLiteral("uy"), 2); }, std::nullopt, "0901", 1},
        {"visits", [&] { return outpatients->ShowList(QStringLiteral("REYES")); }, std::nullopt, "5001A", 1},
        {"charge slips of the patient", [&] { return slips->ShowList(QStringLiteral("1001"), QStringLiteral("JUAN")); },
         QStringLiteral("CS0001"), "CS0001", 1},
        {"brand names with a quote", [&] { return brands->ShowList(QStringLiteral("amo'")); }, QStringLiteral("amox"),
         "AMOX500", 1},
        {"brands of one generic", [&] {
             // Only the last two arguments are given, narrowing the brand list to the brands of
             // one generic.
             return brands->ShowList(std::nullopt, std::nullopt, QStringLiteral("186"), QStringLiteral("G-PARA"));
         }, std::nullopt, "PARA500", 1},
        {"generic names", [&] { return generics->ShowList(QStringLiteral("para")); }, std::nullopt, "G-PARA", 1},
    };
    // Each case is shown twice: once taking the first row, once cancelled. `listed.value(0)`
    // yields 0 when no dialog was shown at all, so a picker that answers without listing fails the
    // rows check.
    for (const Case& c : cases) {
        listed.clear();
        nextPick(c.search);
        EXPECT_EQ(c.show(), c.expected) << c.name;
        EXPECT_EQ(listed.value(0), c.rows) << c.name;
        nextPick(c.search, false);
        EXPECT_EQ(c.show(), QString()) << c.name << " cancelled";
    }
    // Every dialog the scripts opened has to have been closed by its OK or Cancel.
    EXPECT_EQ(platform.modal->leftOpen(), 0);
}

// A page pasted as the search, or handed over from a box, is cut to what the search box takes:
// every picker lists, nothing longer reaches the database, and nothing ends, on either engine.
TEST_P(PickListPickersTest, AnOverlongSearchIsCutToTheSearchBox) {
    auto doctors = connected<CliniciansDoctorList>(db());
    auto outpatients = connected<OutpatientRosterOutpatientList>(db());
    auto brands = connected<DrugPickerList>(db(), DrugPickerList::By::Brand);
    auto inpatients = connected<InpatientRosterInpatientList>(db());
    // 4000 digits, far longer than the search box accepts.
    const QString page(4000, u'9');
    // Each picker gets the page as its starting text, the way a box would hand its contents over.
    const std::function<QString()> pickers[] = {[&] { return doctors->ShowList(page); },
                                                [&] { return outpatients->ShowList(page); },
                                                [&] { return brands->ShowList(page); },
                                                [&] { return inpatients->ShowList(page); }};
    for (const auto& show : pickers) {
        int held = -1;
        platform.modal->onNextShow([&](QWidget& w) {
            auto& d = dynamic_cast<PickListDialog&>(w);
            // The length the dialog's search box holds right after opening; it must not exceed
            // kPickSearchSize.
            held = int(d.txtSearch->text().size());
            // Typing twice the page once the list is open must still list rows without ending the
            // test.
            d.setSearchText(page + page);
            listed << d.rowCount();
            d.cmdCancel->click();
        });
        EXPECT_EQ(show(), QString());
        EXPECT_LE(held, kPickSearchSize);
    }
    EXPECT_EQ(platform.modal->leftOpen(), 0);
}

// The visit picker finds a visit by the start of its patient's name, its number or its hospital
// number, whatever the case typed, newest first; a wildcard typed matches only itself.
TEST_P(PickListPickersTest, VisitPickerFindsByNameOrNumbersNewestFirst) {
    // With the reference visit 5001A these make three visits whose last names start with REYES;
    // dated 2026-02-01 and 2025-12-01, they set the expected newest-first order 5002A, 5001A,
    // 6001B.
    addOutPatientVisit(db(), {.idNum = QStringLiteral("5002A"),
                              .person = {.hospNum = QStringLiteral("H000201"), .lastName = QStringLiteral("REYES"),
                                         .firstName = QStringLiteral("JOSE")},
                              .admDate = QDateTime(QDate(2026, 2, 1), QTime(8, 0))});
    addOutPatientVisit(db(), {.idNum = QStringLiteral("6001B"),
                              .person = {.hospNum = QStringLiteral("H000301"), .lastName = QStringLiteral("REYESA"),
                                         .firstName = QStringLiteral("MARIA")},
                              .admDate = QDateTime(QDate(2025, 12, 1), QTime(8, 0))});
    auto visits = connected<OutpatientRosterOutpatientList>(db());
    const auto listed = [&](const QString& search) { return visitsListed(*visits, search).join(u','); };
    // "Reyes, M" is last name then first name start, so only MARIA's visit 5001A matches; "reyesa,
    // maria" excludes the REYES patients; "re_es" finds nothing because `_` is literal; "REYES,
    // JOSE X" finds nothing because no first name starts with "JOSE X".
    const std::pair<const char*, const char*> cases[] = {
        {"", "5002A,5001A,6001B"},       {"reyes", "5002A,5001A,6001B"}, {"Reyes, M", "5001A"},
        {"reyesa, maria", "6001B"},      {"5001", "5001A"},              {"6001b", "6001B"},
        {"h0003", "6001B"},              {"h2", "5001A"},                {"re_es", ""},
        {"REYES, JOSE X", ""},
    };
    for (const auto& [search, ids] : cases)
        EXPECT_EQ(listed(QString::fromLatin1(search)), QString::fromLatin1(ids)) << search;
}

// A text that more visits match than the list holds lists the newest 500 of them, newest first,
// whether it names the patient or a visit's number; a rarer one among them still finds its own.
TEST_P(PickListPickersTest, VisitPickerListsTheNewestOfManyMatches) {
    // 620 copies of visit 5001A for the same patient, numbered V0000 to V0619, their admission
    // moments growing with i so that V0619 is the newest.
    copyRow(db(), QStringLiteral("patient_data.tbOutPatient"), QStringLiteral("IDNum"), QStringLiteral("5001A"), 620,
            {{QStringLiteral("IDNum"), QStringLiteral("'V' || ") + zeroPaddedSql(db(), QStringLiteral("i"), 4), {}},
             {QStringLiteral("AdmDate"), momentAfterSql(db(), QStringLiteral("i / 100"), QStringLiteral("i % 100")),
              {QDateTime(QDate(2026, 1, 5), QTime(8, 0))}}});
    auto visits = connected<OutpatientRosterOutpatientList>(db());
    // The patient's name, name with first name, and the visit-number prefix "v0" each match all
    // 620 copies, more than the list holds.
    for (const char* search : {"reyes", "REYES, MARIA", "v0"}) {
        SCOPED_TRACE(search);
        const QStringList ids = visitsListed(*visits, QString::fromLatin1(search));
        ASSERT_EQ(ids.size(), 500);
        // The cap keeps 500 newest: V0619 down to 619 - 499 = 120, so V0120 is the last listed.
        EXPECT_EQ(ids.first(), QStringLiteral("V0619"));
        EXPECT_EQ(ids.last(), QStringLiteral("V0120"));
    }
    // "v000" matches only V0000 to V0009, ten rows under the cap, still newest first.
    EXPECT_EQ(visitsListed(*visits, QStringLiteral("v000")).join(u','),
              QStringLiteral("V0009,V0008,V0007,V0006,V0005,V0004,V0003,V0002,V0001,V0000"));
}

// A text that thousands of patients share, a twentieth of the newest visits among them: the
// picker looks further back the same way, newest first, rather than through every match of the
// years. A text only a few patients match goes through the indexes at once, however many visits
// each of them has had.
TEST_P(PickListPickersTest, VisitPickerLooksFurtherBackOnlyForATextManyPatientsShare) {
    // 6000 patients HRA0 to HRA5999, each named RAMOS followed by its number, so "ra" matches
    // thousands of patients.
    copyRow(db(), QStringLiteral("patient_data.tbMaster"), QStringLiteral("HospNum"), QStringLiteral("H1"), 6000,
            {{QStringLiteral("HospNum"), QStringLiteral("'HRA' || i"), {}},
             {QStringLiteral("LastName"), QStringLiteral("'RAMOS' || i"), {}}});
    // 12000 visits V00000 to V11999: every twentieth (i % 20 = 0) belongs to RAMOS patient i/20,
    // those with i % 20 = 10 keep the copied visit's patient, and the rest go to H-OTHER.
    copyRow(db(), QStringLiteral("patient_data.tbOutPatient"), QStringLiteral("IDNum"), QStringLiteral("5001A"), 12000,
            {{QStringLiteral("IDNum"), QStringLiteral("'V' || ") + zeroPaddedSql(db(), QStringLiteral("i"), 5), {}},
             {QStringLiteral("HospNum"),
              QStringLiteral("CASE WHEN i % 20 = 0 THEN 'HRA' || (i / 20) WHEN i % 20 = 10 THEN t.HospNum ELSE 'H-OTHER' END"), {}},
             {QStringLiteral("AdmDate"), momentAfterSql(db(), QStringLiteral("i / 100"), QStringLiteral("i % 100")),
              {QDateTime(QDate(2025, 1, 5), QTime(8, 0))}}});
    auto visits = connected<OutpatientRosterOutpatientList>(db());
    // The statement count covers the list opening plus the reads the typed search causes, as the
    // case comments lay out.
    const struct {
        const char* search;
        int statements;  // the list as it opens, then what the search reads
        const char *newest, *oldestListed;
    } cases[] = {
        // Counted through the names' index, the newest visits, counted again, further back.
        {"ra", 5, "V11980", "V02000"},
        // REYES (and REYESA): counted, then through the indexes.
        {"re", 3, "V11990", "V02010"},
    };
    // For "ra" the matching visits are i = 0, 20, ..., 11980; the 500th newest is 11980 - 499 × 20
    // = 2000, hence V02000. For "re" they are 10, 30, ..., 11990, giving V02010.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        // Measured around the whole picker call, so any extra read would change the count.
        const qint64 before = db().statementCount();
        const QStringList ids = visitsListed(*visits, QString::fromLatin1(c.search));
        EXPECT_EQ(db().statementCount() - before, c.statements);
        ASSERT_EQ(ids.size(), 500);
        EXPECT_EQ(ids.first(), QString::fromLatin1(c.newest));
        EXPECT_EQ(ids.last(), QString::fromLatin1(c.oldestListed));
    }
}

// The slip is handed over with blanks around it, yet Chargeslip answers it trimmed.
TEST_P(PickListPickersTest, IssuedMedicinesReportTheNetQuantityAndSlip) {
    auto issued = connected<IssueLedgerIssuedMedicines>(db());
    nextPick(QStringLiteral("bio"));
    EXPECT_EQ(issued->ShowList(QStringLiteral("1001"), QStringLiteral(" CS0001 "), QStringLiteral("JUAN"), QString()),
              QStringLiteral("PARA500"));
    EXPECT_EQ(issued->IssuedQuantity(), 6.0);  // 10 issued, 4 returned
    EXPECT_EQ(issued->Chargeslip(), QStringLiteral("CS0001"));

    // By drug, across slips; a line returned in full is not offered.
    nextPick(QStringLiteral("amox"));
    // `listed` is not cleared in this test, so index 1 is the by-drug list narrowed by "amox".
    EXPECT_EQ(issued->ListIssuedbyDrugs(QStringLiteral("1001"), QString()), QStringLiteral("AMOX500"));
    EXPECT_EQ(listed.value(1), 1);
    EXPECT_EQ(issued->Chargeslip(), QStringLiteral("CS0001"));
    EXPECT_EQ(issued->IssuedQuantity(), 6.0);

    // Cancelling the unnarrowed by-drug list, which shows three rows, clears the quantity and slip
    // left by the earlier pick.
    nextPick(std::nullopt, false);
    EXPECT_EQ(issued->ListIssuedbyDrugs(QStringLiteral("1001"), QString()), QString());
    EXPECT_EQ(listed.value(2), 3);
    EXPECT_EQ(issued->IssuedQuantity(), 0.0);
    EXPECT_EQ(issued->Chargeslip(), QString());
}

// Taking the row found by "TAN" answers a hospital number (H3) and sets MasterOrRegistered;
// cancelling, or taking a row with a visit (5001A), leaves it false.
TEST_P(PickListPickersTest, RecentListTellsAPatientWithoutAVisit) {
    auto recent = connected<OutpatientRecentRecentList>(db());
    EXPECT_FALSE(recent->MasterOrRegistered());
    nextPick(QStringLiteral("TAN"));
    EXPECT_EQ(recent->ShowList(), QStringLiteral("H3"));
    EXPECT_TRUE(recent->MasterOrRegistered());
    nextPick(std::nullopt, false);
    EXPECT_EQ(recent->ShowList(), QString());
    EXPECT_FALSE(recent->MasterOrRegistered());  // reset by every showing
    nextPick(QStringLiteral("REYES"));
    EXPECT_EQ(recent->ShowList(), QStringLiteral("5001A"));
    EXPECT_FALSE(recent->MasterOrRegistered());
}

// Runs each test of the fixture once per engine.
QX_ON_BOTH_ENGINES(PickListPickersTest);

// Exercises the dialog alone against an in-memory spec, so one engine suffices.
class PickListDialogTest : public SqliteTest {};

TEST_F(PickListDialogTest, TypingNarrowsAndEnterTakesTheCurrentRow) {
    QStringList seen;
    // The loader is called with the search text and answers the names starting with it,
    // case-blind, each row carrying a third, hidden value 42; `seen` records the texts it was
    // asked for.
    PickListSpec spec{QStringLiteral("Test"), {QStringLiteral("Code"), QStringLiteral("Name")}, {}, [&](const QString& s) {
                          seen << s;
                          QVector<QVariantList> rows;
                          for (const char* name : {"ALPHA", "ALBA", "BETA"})
                              if (QString::fromLatin1(name).startsWith(s, Qt::CaseInsensitive))
                                  rows.push_back({QString::fromLatin1(name).left(2), QString::fromLatin1(name), 42});
                          return Recordset({QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Hidden")}, rows);
                      }};
    PickListDialog d(spec);
    d.setSearchText(QString());
    EXPECT_EQ(d.rowCount(), 3);
    // Setting the box's text directly also reloads: "al" leaves ALPHA and ALBA.
    d.txtSearch->setText(QStringLiteral("al"));
    EXPECT_EQ(d.rowCount(), 2);
    // Down moves from the first listed row to the second, ALBA, which Return then takes.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(d.txtSearch, &down);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(d.txtSearch, &enter);
    ASSERT_TRUE(d.chosen().has_value());
    EXPECT_EQ(d.chosen()->value(1).toString(), QStringLiteral("ALBA"));
    EXPECT_EQ(d.chosen()->value(2).toInt(), 42);  // hidden fields travel with the row
    EXPECT_EQ(d.result(), QDialog::Accepted);

    // "zzz" matches nothing, so OK has no row to take.
    PickListDialog empty(spec);
    empty.setSearchText(QStringLiteral("zzz"));
    empty.cmdOK->click();  // nothing to take: stays open, takes nothing
    EXPECT_FALSE(empty.chosen().has_value());
}

} // namespace
