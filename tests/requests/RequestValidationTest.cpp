/*
 * Checks the request screens' validation before serving. Each case in one table changes the
 * freshly loaded screen in a single way, through grid cells, line marks, settings or database
 * rows. Validate's verdict is then compared, along with the one message box it shows (text, style
 * and title), and no stock card row may have been written. The same table runs on both screens,
 * with the settings, stock and items put back and the screen reopened before every case. A case
 * marked onlyInpatient expects a pass with no box on the out-patient screen. A further test calls
 * the in-patient stock refresh directly.
 */
#include "RequestServingFixture.h"

#include "components/PlatformServices.h"
#include "requests/serving/RequestServing.h"

namespace qx::test {
namespace {

class RequestValidationTest : public RequestServingTest {
protected:
    // One row of the table: arrange runs on the opened screen before validate, and valid is
    // validate's expected verdict.
    struct Case {
        const char* name;
        std::function<void(const ServedScreen&)> arrange;
        bool valid;
        QString text;  // the last box; empty: no box at all
        // Style and title are compared only when a box is expected.
        int style = 0;
        QString title = QStringLiteral("Quillax");
        // Answers are queued in this order for the questions validate asks, such as the Yes/No
        // over a large amount.
        std::vector<MsgBoxResult> answers = {};
        // Only on one screen (the in-patient refresh): the other screen expects a pass.
        std::optional<bool> onlyInpatient = std::nullopt;
    };

    // Runs the table on one screen: every case on a fresh opening and fresh settings.
    void runCases(bool inpatient) {
        // The dangerous-drug case moves AMOX500 into this classification, so the row must exist
        // before any case runs.
        db().execute(QStringLiteral("INSERT INTO tbInvClassification (ItemClassificationID, ItemClassificationName) "
                                    "VALUES ('DD', 'Dangerous Drugs')"));
        // Each expected text is compared verbatim, double spaces and the CR LF included.
        const QString insufficient = QStringLiteral("Item(s) in the list has insufficient stocks. Unable to process request.");
        const QString noStock = QStringLiteral("PARACETAMOL 500 MG TABLET has no stocks left. The system can't process the "
                                               "specified item. Please Cancel / Delay Item.");
        const QString shortStock = QStringLiteral("PARACETAMOL 500 MG TABLET ==> Stock is not available to fill "
                                                  "Prescription. Please enter quantity not greater than the stock onhand.");
        const QString incomplete = QStringLiteral("Entries has incomplete information.  Please check.");
        const QString inactive = QStringLiteral("Drug in line 2 was set to inactive.\r\nPlease refer to pharmacy warehouse "
                                                "staff or choose another drug.");
        const QString large = QStringLiteral("Please verify entered Medicines. Some entries exceeded (P)30000.00. Proceed "
                                             "with transaction?");
        // Sets PARA500's on-hand in tbInvent; the loop puts it back to 100 before every case.
        const auto stockOf = [this](double onHand) {
            db().execute(QStringLiteral("UPDATE tbInvent SET OnHand = ? WHERE ItemID = 'PARA500'"), {onHand});
        };
        const Case cases[] = {
            {"as loaded", [](const ServedScreen&) {}, true, QString()},
            {"a blank row after the lines", [](const ServedScreen& s) { s.grid()->setRows(s.grid()->rows() + 1); }, false,
             incomplete, vbExclamation},
            {"a generic waiting for its product", [](const ServedScreen& s) { s.set(1, 22, QStringLiteral("*")); }, false,
             incomplete, vbExclamation},
            {"a line never scanned", [&](const ServedScreen& s) {
                 gCheckBarCode = true;
                 s.set(1, s.scanCol(), QStringLiteral("1"));
                 s.set(2, s.scanCol(), QStringLiteral("1"));
             },
             false, incomplete, vbExclamation},
            {"every line scanned", [&](const ServedScreen& s) {
                 gCheckBarCode = true;
                 for (int row : {1, 2, 3})
                     s.set(row, s.scanCol(), QStringLiteral("1"));
             },
             true, QString()},
            {"incomplete before the doctor", [](const ServedScreen& s) {
                 s.set(1, 8, QString());
                 s.doctor()->clear();
             },
             false, incomplete, vbExclamation},
            {"doctor only blanks, stock short too", [&](const ServedScreen& s) {
                 // A doctor of blanks counts as missing, and its box comes before switch 9's stock
                 // check even though the shown stock of 1 is short too.
                 s.doctor()->setText(QStringLiteral("   "));
                 setPharmaSwitch(QStringLiteral("9"), true);
                 // Column 11 holds the line's shown stock, which the refresh test below writes; 1
                 // is below PARACETAMOL's requested 2.
                 s.set(1, 11, QStringLiteral("1"));
             },
             false, QStringLiteral("pls add requesting doctor.."), vbInformation, QStringLiteral("Message")},
            {"switch 9, stock below issued", [&](const ServedScreen& s) {
                 setPharmaSwitch(QStringLiteral("9"), true);
                 // The spaces around the value still give the short-stock refusal.
                 s.set(1, 11, QStringLiteral(" 1 "));
             },
             false, insufficient, vbInformation},
            {"switch 9, the short line cancelled", [&](const ServedScreen& s) {
                 setPharmaSwitch(QStringLiteral("9"), true);
                 // A cancelled line is left out of switch 9's stock check, so the screen passes.
                 s.mark(1, kCancelledLineState);
             },
             true, QString()},
            {"30000.00 asks nothing", [](const ServedScreen& s) { s.set(1, 12, QStringLiteral("30000.00")); }, true,
             QString()},
            {"30000.01 answered No", [](const ServedScreen& s) { s.set(1, 12, QStringLiteral("30000.01")); }, false, large,
             vbYesNo, QStringLiteral("Quillax"), {vbNo}},
            {"30000.01 answered Yes", [](const ServedScreen& s) { s.set(1, 12, QStringLiteral("30000.01")); }, true, large,
             vbYesNo, QStringLiteral("Quillax"), {vbYes}},
            {"zero on hand allowed: no stock", [&](const ServedScreen& s) {
                 // With zero on-hand allowed and no stock at all, the box names the item and asks
                 // to cancel or delay it.
                 gAllowZeroOnHand = true;
                 stockOf(0);
                 s.set(1, 11, QStringLiteral("0"));
             },
             false, noStock, vbInformation},
            {"zero on hand allowed: too little", [&](const ServedScreen& s) {
                 // One on hand against 2 requested gives the stock-not-available box instead.
                 gAllowZeroOnHand = true;
                 stockOf(1);
                 s.set(1, 11, QStringLiteral("1"));
             },
             false, shortStock, vbInformation},
            {"zero on hand allowed: stock equals issued", [&](const ServedScreen& s) {
                 // Stock equal to the requested 2 passes, so only stock below the quantity is
                 // refused.
                 gAllowZeroOnHand = true;
                 stockOf(2);
                 s.set(1, 11, QStringLiteral("2"));
             },
             true, QString()},
            {"zero on hand not allowed: no stock", [&](const ServedScreen& s) {
                 // Without the zero on-hand setting, even no stock passes silently.
                 stockOf(0);
                 s.set(1, 11, QStringLiteral("0"));
             },
             true, QString()},
            // The in-patient screen reads the stock anew; the out-patient one keeps what it shows.
            {"zero on hand allowed: the shown stock is stale", [&](const ServedScreen& s) {
                 // The database says 0 while the line shows 50: the in-patient screen reads 0 and
                 // refuses, while the out-patient screen checks the 50 and passes.
                 gAllowZeroOnHand = true;
                 stockOf(0);
                 s.set(1, 11, QStringLiteral("50"));
             },
             false, noStock, vbInformation, QStringLiteral("Quillax"), {}, true},
            {"an issued quantity of XXX", [](const ServedScreen& s) { s.set(1, 10, QStringLiteral("XXX")); }, false,
             QStringLiteral("Please check the quantity or amount of the entered items. Some entries have zero value!"),
             vbCritical, QStringLiteral("WARNING")},
            // The delay's marks left on a line whose item changed since: nothing of it would post.
            {"a delayed line's marks on a line no longer delayed", [](const ServedScreen& s) {
                 s.mark(1, kDelayedLineState);
                 s.set(1, 8, QStringLiteral("1 TAB TID"));
             },
             false, QStringLiteral("Please check the quantity or amount of the entered items. Some entries have zero value!"),
             vbCritical, QStringLiteral("WARNING")},
            {"the same drug twice", [](const ServedScreen& s) { s.set(2, 1, QStringLiteral("PARA500")); }, false,
             QStringLiteral("There are duplicate items. Please review the list"), vbOKOnly},
            {"the same drug twice, one delayed", [](const ServedScreen& s) {
                 // A second PARA500 line is refused as a duplicate; once that line is delayed, the
                 // duplicate check passes.
                 s.set(2, 1, QStringLiteral("PARA500"));
                 s.mark(2, kDelayedLineState);
             },
             true, QString()},
            {"the supervisor does not approve", [&](const ServedScreen&) {
                 // With validation on, validate asks the supervisor window; an empty answer gives
                 // Invalid Password and a known supervisor id passes.
                 gHasValidation = true;
                 approveAs(QString());
             },
             false, QStringLiteral("Invalid Password."), vbInformation},
            {"the supervisor approves", [&](const ServedScreen&) {
                 gHasValidation = true;
                 approveAs(QStringLiteral("9001"));
             },
             true, QString()},
            {"a dangerous drug without the doctor's S2", [&](const ServedScreen&) {
                 // Switch 93, AMOX500 classed as a dangerous drug and a blank S2 number for doctor
                 // D001 give the S2 box, whose %1 is filled from banner label 3.
                 setPharmaSwitch(QStringLiteral("93"), true);
                 db().execute(QStringLiteral("UPDATE tbInvMaster SET ItemClassificationID = 'DD' WHERE ItemID = 'AMOX500'"));
                 db().execute(QStringLiteral("UPDATE build_file.tbCoDoctor SET s2number = ' ' WHERE doctorid = 'D001'"));
             },
             false, QStringLiteral("Please check S2Number and S2 Expiry of doctor: %1 on build file module. "),
             vbInformation},
            {"an inactive drug", [&](const ServedScreen&) {
                 db().execute(QStringLiteral("UPDATE tbInvMaster SET ItemStatus = 1 WHERE ItemID IN ('AMOX500', 'CEF1G')"));
             },
             false, inactive, vbExclamation},
            {"an inactive drug delayed", [&](const ServedScreen& s) {
                 // Delaying an inactive line does not excuse it; cancelling it does.
                 db().execute(QStringLiteral("UPDATE tbInvMaster SET ItemStatus = 1 WHERE ItemID = 'AMOX500'"));
                 s.mark(2, kDelayedLineState);
             },
             false, inactive, vbExclamation},
            {"an inactive drug cancelled", [&](const ServedScreen& s) {
                 db().execute(QStringLiteral("UPDATE tbInvMaster SET ItemStatus = 1 WHERE ItemID = 'AMOX500'"));
                 s.mark(2, kCancelledLineState);
             },
             true, QString()},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Settings, both pharmacy switches, the stock and the item master are put back before
            // every case, so what one case arranged never reaches the next.
            resetHospitalSettings();
            for (const char* key : {"9", "93"})
                setPharmaSwitch(QString::fromLatin1(key), false);
            stockOf(100);
            db().execute(QStringLiteral("UPDATE tbInvMaster SET ItemStatus = 0, ItemClassificationID = 'C01'"));
            // The screen opens after the reset, so it loads with the reset state.
            ServedScreen s = open(inpatient);
            c.arrange(s);
            // Boxes are cleared after arrange, so only boxes that validate shows are counted.
            platform.messages->clear();
            for (MsgBoxResult answer : c.answers)
                platform.messages->answer(answer);
            // A case without onlyInpatient applies to both screens; one with it applies only to
            // the matching screen, and elsewhere validate must pass with no box.
            const bool applies = !c.onlyInpatient || *c.onlyInpatient == inpatient;
            EXPECT_EQ(s.validate(), applies ? c.valid : true);
            if (!applies || c.text.isEmpty()) {
                EXPECT_TRUE(platform.messages->boxes().empty()) << platform.messages->texts().join('\n').toStdString();
                continue;
            }
            // Exactly one box is expected, so an extra box before or after the refusal fails the
            // case.
            ASSERT_EQ(platform.messages->boxes().size(), 1u);
            // %1 in the expected text is replaced by banner label 3's text before the comparison.
            EXPECT_EQ(platform.messages->last().text, QString(c.text).replace(QStringLiteral("%1"), s.banner(3)->text()));
            EXPECT_EQ(platform.messages->last().style, c.style);
            EXPECT_EQ(platform.messages->last().title, c.title);
            if (c.title == QLatin1String("Message")) {
                // After the doctor box, the focus must be back on the doctor field for the
                // correction.
                EXPECT_EQ(QApplication::focusWidget(), s.doctor());
            }
            // No stock card row may exist after validate, refused or not.
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")), 0);
        }
    }
};

TEST_P(RequestValidationTest, InPatientStepsInOrder) { runCases(true); }
TEST_P(RequestValidationTest, OutPatientStepsInOrder) { runCases(false); }

// The in-patient refresh writes every line's stock as the drug component finds it now: 0 for an
// item no longer found, blank rows left blank.
TEST_P(RequestValidationTest, InPatientStockRefresh) {
    ServedScreen s = open(true);
    db().execute(QStringLiteral("UPDATE tbInvent SET OnHand = 7 WHERE ItemID = 'PARA500'"));
    s.set(3, 1, QStringLiteral("GONE9"));
    EXPECT_TRUE(s.validate());
    EXPECT_EQ(s.cell(1, 11), "7");
    EXPECT_EQ(s.cell(3, 11), "0");
    // The grid grows to five rows, so row 4 comes after the three lines and is blank.
    s.grid()->setRows(5);
    // The refresh is called directly on a screen description built from the in-patient grid and
    // its banner labels.
    RequestServingScreen screen;
    screen.module = QStringLiteral("frmCommEntry");
    screen.grid = s.grid();
    std::copy(s.ip->lblPatInfo.begin(), s.ip->lblPatInfo.end(), screen.banner.begin());
    RecomputeItemStock(screen);
    // The blank row is left empty by the refresh rather than given 0.
    EXPECT_EQ(s.cell(4, 11), "");
}

} // namespace

// Validation writes nothing: one engine is enough.
INSTANTIATE_TEST_SUITE_P(Engines, RequestValidationTest, ::testing::Values(::qx::Engine::SQLite),
                         ::qx::test::engineName);

} // namespace qx::test
