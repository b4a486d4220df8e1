/*
 * Tests how lines are filled and checked on the return screens. The areas covered are: picking a
 * slip and a medicine through the fixture's fake pickers, the quantity rules, how amounts and
 * totals are written, refusing a medicine already listed, and the row tests the forms expose. They
 * also cover a per-line location choice, clearing the screen, and the real issued-medicines list
 * opened by a typed code. Tests drive the forms through lookups, commits and key presses, then
 * read cells, labels, buttons and the messages the fake platform recorded. The suite runs on
 * SQLite and PostgreSQL.
 */
#include "ReturnScreenFixture.h"

#include "charging/ChargeGrid.h"
#include "charging/ChargeGridNavigation.h"
#include "charging/frmListDrugs.h"
#include "platform/UpDown.h"
#include "suite/IssueLedgerIssuedMedicines.h"
#include "suite/PickListDialog.h"

#include <QLineEdit>
#include <QTableWidget>

namespace qx::test {
namespace {

using Screen = ReturnScreen;
// The columns line() joins when a test compares a whole line; columns 8, 10 and 12 are left out.
constexpr std::initializer_list<int> kFilled = {0, 1, 2, 3, 4, 5, 6, 7, 9, 11, 13};

class ReturnLinesTest : public ReturnScreenTest {};

TEST_P(ReturnLinesTest, SlipThenMedicineFillsTheInPatientLine) {
    auto form = loaded(true);
    // The slip picker's answer is set before the lookup; the picker is asked with the admission
    // and the patient's name.
    slips->choice = QStringLiteral("CS0001");
    lookUpAt(*form, 1, Screen::colChargeSlip);
    EXPECT_EQ(slips->asked, QStringList{"1001| DELA CRUZ, JUAN SANTOS"});
    EXPECT_EQ(form->flexMSEntry->textMatrix(1, 0), QStringLiteral("CS0001"));
    EXPECT_EQ(form->flexMSEntry->col(), Screen::colCode);
    // A slip alone still leaves the line blank; only a code makes it non-blank, as the row tests
    // below show.
    EXPECT_TRUE(form->BlankRow(1));

    // Each picker answer is a code, a quantity and a slip. With the line's slip known, the picker
    // is asked by slip.
    issues->answers = {{QStringLiteral("PARA500"), 2, QStringLiteral("CS0001")}};
    lookUpAt(*form, 1, Screen::colCode);
    EXPECT_EQ(issues->calls, QStringList{"slip:1001|CS0001| DELA CRUZ, JUAN SANTOS"});
    EXPECT_TRUE(platform.messages->boxes().empty());
    // 2 issued and 2 to return at 62.75 give 125.50, written in both column 7 and column 13.
    EXPECT_EQ(line(*form, 1, kFilled),
              "CS0001|PARA500|PARACETAMOL 500 MG TABLET|BIOGESIC|2|2|100|125.50|5.25|62.75|125.50");
    // The total label carries a leading space that TotalCharges() leaves out.
    EXPECT_EQ(form->lblPatInfo[6]->text(), QStringLiteral(" 125.50"));
    EXPECT_EQ(form->TotalCharges(), QStringLiteral("125.50"));
    EXPECT_TRUE(form->CanSaveRow(1));
    // The editor moved on to the quantity; the buttons follow the savable line.
    EXPECT_EQ(form->flexMSEntry->col(), Screen::colQuantity);
    EXPECT_TRUE(form->txtEntry()->isVisible());
    EXPECT_TRUE(form->cmdSave->isEnabled());
    EXPECT_TRUE(form->cmdPrintSave->isEnabled());
    EXPECT_TRUE(form->cmdClearRow->isEnabled());

    // By drug, without a slip: the picker's slip goes to the line.
    issues->answers = {{QStringLiteral("AMOX500"), 3, QStringLiteral("CS0002")}};
    lookUpAt(*form, 2, Screen::colCode);
    EXPECT_EQ(issues->calls.last(), QStringLiteral("drugs:1001"));
    EXPECT_EQ(line(*form, 2, kFilled), "CS0002|AMOX500|AMOXICILLIN 500 MG CAP||3|3|40|36.00|14.5|12|36.00");
    EXPECT_EQ(form->lblPatInfo[6]->text(), QStringLiteral(" 161.50"));
}

TEST_P(ReturnLinesTest, TheOutPatientLineWaitsForItsQuantity) {
    auto form = loaded(false);
    // The out-patient picker is asked by patient only. The quantity and both amount columns stay
    // empty, so the line is not yet savable and label 4's total reads 0.00.
    issues->answers = {{QStringLiteral("PARA500"), 2, QStringLiteral("CS0001")}};
    lookUpAt(*form, 1, Screen::colCode);
    EXPECT_EQ(issues->calls, QStringList{"drugs:5001A"});
    EXPECT_EQ(line(*form, 1, kFilled), "CS0001|PARA500|PARACETAMOL 500 MG TABLET|BIOGESIC|2||100||5.25|62.75|");
    EXPECT_EQ(form->lblPatInfo[4]->text(), QStringLiteral(" 0.00"));
    EXPECT_FALSE(form->CanSaveRow(1));
    EXPECT_EQ(form->flexMSEntry->col(), Screen::colQuantity);

    pressKey(form->txtEntry(), Qt::Key_2, QStringLiteral("2"));
    pressInEditor(*form->chargeGrid(), Qt::Key_Return);
    EXPECT_EQ(line(*form, 1, {5, 7, 13}), "2|125.50|125.50");
    EXPECT_EQ(form->lblPatInfo[4]->text(), QStringLiteral(" 125.50"));
    EXPECT_TRUE(form->CanSaveRow(1));
    EXPECT_EQ(form->flexMSEntry->row(), 2);
    EXPECT_EQ(form->flexMSEntry->col(), Screen::colCode);
}

TEST_P(ReturnLinesTest, AMedicineOnAnotherLineUnderTheSameSlipIsRefusedByEachForm) {
    // A second issue, of 1 PARA500 at 60 on CS0003, lets the same medicine sit on two in-patient
    // lines under different slips.
    issue(QStringLiteral("1001"), QStringLiteral("PARA500"), QStringLiteral("CS0003"), 1, 60);
    auto in = loaded(true);
    takeBack(*in, 1, QStringLiteral("CS0001"), QStringLiteral("PARA500"), 2);
    takeBack(*in, 2, QStringLiteral("CS0003"), QStringLiteral("PARA500"), 1);
    EXPECT_TRUE(platform.messages->boxes().empty());
    EXPECT_EQ(in->DrugPosition(QStringLiteral("PARA500"), QStringLiteral("CS0003")), 2);
    takeBack(*in, 3, QStringLiteral("CS0001"), QStringLiteral("PARA500"), 2);
    EXPECT_EQ(platform.messages->texts(), QStringList{"Item already on the list"});
    EXPECT_EQ(platform.messages->last().style, vbOKOnly);
    EXPECT_EQ(line(*in, 3, {0, 1, 2, 4, 5}), "||||");
    EXPECT_TRUE(in->txtEntry()->isVisible());
    EXPECT_EQ(in->TotalCharges(), QStringLiteral("185.50"));

    platform.messages->clear();
    auto out = loaded(false);
    issues->answers = {{QStringLiteral("PARA500"), 2, QStringLiteral("CS0001")}};
    lookUpAt(*out, 1, Screen::colCode);
    issues->answers = {{QStringLiteral("PARA500"), 2, QStringLiteral("CS0001")}};
    lookUpAt(*out, 2, Screen::colCode);
    EXPECT_EQ(platform.messages->texts(), QStringList{"Drug code is already in line 1."});
    EXPECT_EQ(line(*out, 2, {0, 1, 2, 4}), "|PARA500||");
    EXPECT_EQ(out->flexMSEntry->row(), 2);
    EXPECT_EQ(out->flexMSEntry->col(), Screen::colCode);
    EXPECT_TRUE(out->txtEntry()->hasFocus());
}

// Committing the code a line holds keeps the line; a code not issued any more goes to the picker
// after the message; a cancelled picker changes nothing.
TEST_P(ReturnLinesTest, CommittingTheCodeAgainKeepsTheLine) {
    auto form = loaded(true);
    takeBack(*form, 1, QStringLiteral("CS0001"), QStringLiteral("PARA500"), 2);
    // Quantity 1 is committed first, so a refill from a fresh lookup, which would bring back 2,
    // would show in the comparison.
    commitAt(*form, 1, Screen::colQuantity, QStringLiteral("1"));
    const QString before = line(*form, 1, kFilled);
    issues->calls.clear();
    // The same code committed again calls no picker and returns to the quantity.
    commitAt(*form, 1, Screen::colCode, QStringLiteral("PARA500"));
    EXPECT_TRUE(issues->calls.isEmpty());
    EXPECT_EQ(line(*form, 1, kFilled), before);
    EXPECT_EQ(form->flexMSEntry->col(), Screen::colQuantity);

    // Once the whole 2 of CS0001 is credited under another memo, the picker is asked by slip. With
    // no answer queued it gives nothing, so the line is left unchanged.
    returnedElsewhere(QStringLiteral("1001"), QStringLiteral("PARA500"), QStringLiteral("CS0001"), 2, 125.5,
                      QStringLiteral("CM0999"));
    issues->answers.clear();
    commitAt(*form, 1, Screen::colCode, QStringLiteral("PARA500"));
    EXPECT_EQ(platform.messages->texts(), QStringList{"That medicine was not posted to the patient."});
    EXPECT_EQ(platform.messages->last().style, vbInformation);
    EXPECT_EQ(issues->calls, QStringList{"slip:1001|CS0001| DELA CRUZ, JUAN SANTOS"});
    EXPECT_EQ(line(*form, 1, kFilled), before);
    EXPECT_TRUE(form->txtEntry()->isVisible());
}

TEST_P(ReturnLinesTest, QuantityIsAWholeNumberUpToTheIssuedOne) {
    auto form = loaded(true);
    takeBack(*form, 1, QStringLiteral("CS0002"), QStringLiteral("AMOX500"), 3);
    struct Case { const char* typed; const char* message; const char* cell; bool moved; };
    const Case cases[] = {
        {"2.5", "Invalid quantity because of the decimal.", "3", false},
        {"0", "Quantity is invalid.", "3", false},
        {"-2", "Quantity is invalid.", "3", false},  // pasted: a minus sign is not typed
        {"", "Quantity is invalid.", "3", false},
        {"a", "Quantity is invalid.", "3", false},
        {"4", "Quantity returned is greater than quantity issued.", "3", false},
        {"2", "", "2", true},
        {"3", "", "3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        platform.messages->clear();
        commitAt(*form, 1, Screen::colQuantity, QString::fromLatin1(c.typed));
        EXPECT_EQ(platform.messages->texts(), *c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList{});
        if (*c.message) {
            EXPECT_EQ(platform.messages->last().style, vbInformation);
        }
        EXPECT_EQ(form->flexMSEntry->textMatrix(1, Screen::colQuantity), QString::fromLatin1(c.cell));
        EXPECT_EQ(form->flexMSEntry->row(), c.moved ? 2 : 1);
        if (!c.moved) {
            EXPECT_TRUE(form->txtEntry()->isVisible());
            EXPECT_EQ(form->txtEntry()->text(), QString::fromLatin1(c.typed));
        }
    }
    // The last accepted quantity, 3 at 12, gives 36.00 in both amount columns.
    EXPECT_EQ(line(*form, 1, {7, 13}), "36.00|36.00");
}

TEST_P(ReturnLinesTest, AmountsAreWrittenWithoutALeadingZeroOrSeparators) {
    auto form = loaded(true);
    takeBack(*form, 1, QStringLiteral("CS0002"), QStringLiteral("AMOX500"), 3);
    struct Case { const char* unit; const char* amount; const char* total; };
    // Each case commits quantity 1, so the amount equals the unit price. 0.5 is written .50,
    // 1234.5 becomes 1234.50 without a separator, 12345.678 rounds to 12345.68, and 0 becomes .00,
    // while the total label keeps its leading zero.
    for (const Case& c : {Case{"0.5", ".50", " 0.50"}, Case{"1234.5", "1234.50", " 1234.50"},
                          Case{"12345.678", "12345.68", " 12345.68"}, Case{"0", ".00", " 0.00"}}) {
        SCOPED_TRACE(c.unit);
        form->flexMSEntry->setTextMatrix(1, Screen::colActualAmount, QString::fromLatin1(c.unit));
        commitAt(*form, 1, Screen::colQuantity, QStringLiteral("1"));
        EXPECT_EQ(line(*form, 1, {7, 13}), QString::fromLatin1(c.amount) + u'|' + QString::fromLatin1(c.amount));
        EXPECT_EQ(form->lblPatInfo[6]->text(), QString::fromLatin1(c.total));
    }
}

TEST_P(ReturnLinesTest, RowTestsAndDrugPosition) {
    auto form = loaded(true);
    FlexGrid& g = *form->flexMSEntry;
    // An empty grid totals 0.00.
    EXPECT_EQ(form->TotalCharges(), QStringLiteral("0.00"));
    g.setTextMatrix(1, 0, QStringLiteral("CS0001"));
    EXPECT_TRUE(form->BlankRow(1));
    EXPECT_FALSE(form->CanSaveRow(1));
    // A padded, mixed-case code makes the line non-blank, but it stays invalid until it has a
    // quantity.
    g.setTextMatrix(1, 1, QStringLiteral(" Para500 "));
    EXPECT_FALSE(form->BlankRow(1));
    EXPECT_TRUE(form->InvalidRow());
    g.setTextMatrix(1, 5, QStringLiteral("1"));
    EXPECT_FALSE(form->InvalidRow());
    EXPECT_TRUE(form->CanSaveRow(1));
    EXPECT_TRUE(form->canSave());
    // DrugPosition gives the line holding the code and slip, or 0 when none does. The slip
    // argument matches after trimming, but the code does not match across case, so PARA500 misses
    // the line holding Para500.
    EXPECT_EQ(form->DrugPosition(QStringLiteral("Para500"), QStringLiteral(" CS0001")), 1);
    EXPECT_EQ(form->DrugPosition(QStringLiteral("PARA500"), QStringLiteral("CS0001")), 0);
    EXPECT_EQ(form->DrugPosition(QStringLiteral("Para500"), QStringLiteral("CS0002")), 0);
    // Without its slip, the only line no longer lets the form save.
    g.setTextMatrix(1, 0, QString());
    EXPECT_FALSE(form->canSave());
}

TEST_P(ReturnLinesTest, KelvarHospitalsChooseTheLocationBeforeEveryNewLine) {
    // The hospital row is replaced with one that has Kelvarin set, and the switches are reloaded
    // so the forms read the new value.
    db().execute(QStringLiteral("DELETE FROM patient_data.tbHospitalInfo"));
    db().execute(QStringLiteral("INSERT INTO patient_data.tbHospitalInfo (Kelvarin) VALUES (1)"));
    gPharmaSwitches.Load(db(), QString());
    int chosen = 0;
    // Every frmListDrugs shown is counted and closed at once.
    platform.modal->onShow<frmListDrugs>([&](frmListDrugs& w) {
        ++chosen;
        w.close();
    });
    auto form = loaded(false);
    issues->answers = {{QStringLiteral("PARA500"), 2, QStringLiteral("CS0001")}};
    lookUpAt(*form, 1, Screen::colCode);
    issues->answers = {{QStringLiteral("AMOX500"), 3, QStringLiteral("CS0002")}};
    lookUpAt(*form, 2, Screen::colCode);
    // Two new lines bring two location dialogs. gLocationID ends as 20, and the line is filled as
    // usual.
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(gLocationID, QStringLiteral("20"));
    EXPECT_EQ(line(*form, 1, {1, 3}), "PARA500|BIOGESIC");
}

TEST_P(ReturnLinesTest, ClearAllEmptiesTheScreenForTheNextPatient) {
    auto form = loaded(true);
    takeBack(*form, 1, QStringLiteral("CS0001"), QStringLiteral("PARA500"), 2);
    form->txtRemarks->setText(QStringLiteral("DAMAGED"));
    // After ClearAll, every patient label, every cell of the 30 lines and the three text boxes are
    // empty. The grid keeps its 31 rows, no patient stays loaded, and the focus returns to Find.
    form->ClearAll();
    for (QLabel* label : form->lblPatInfo)
        EXPECT_EQ(label->text(), QString());
    for (int row = 1; row <= 30; ++row)
        for (int col = 0; col < 14; ++col)
            ASSERT_TRUE(form->flexMSEntry->textMatrix(row, col).isEmpty()) << row << "," << col;
    EXPECT_EQ(form->flexMSEntry->rows(), 31);
    for (QLineEdit* box : {form->txtFind, form->txtDocCode, form->txtRemarks})
        EXPECT_EQ(box->text(), QString());
    EXPECT_TRUE(form->cmdFind->isEnabled());
    EXPECT_FALSE(form->cmdSave->isEnabled());
    EXPECT_FALSE(form->cmdPrintSave->isEnabled());
    EXPECT_FALSE(form->txtEntry()->isVisible());
    EXPECT_TRUE(form->loadedPatientID().isEmpty());
    EXPECT_TRUE(form->txtFind->hasFocus());
}

// A code typed on the code cell shows there, and the issued-medicines list opens searched by it:
// Enter takes the medicine typed, never the list's first row; with nothing typed no row is taken
// for the user. Both forms, for a return and for a correction.
TEST_P(ReturnLinesTest, ATypedCodeOpensTheIssuedListSearchedByIt) {
    // For this test the real issued-medicines list replaces the fixture's fake, connected to the
    // test database.
    auto real = std::make_shared<suite::IssueLedgerIssuedMedicines>(provider());
    ASSERT_TRUE(real->InitConnection(db().connectionString()));
    gComponents.gIssuedMedicines = real;
    struct Case {
        const char* name;
        bool inPatient;
        qint16 mode;
        const char* typed;  // the out-patient code cell takes five characters
    };
    const Case cases[] = {{"in-patient return", true, Screen::kReturn, "PARA500"},
                          {"in-patient correction", true, Screen::kAdjustment, "PARA500"},
                          {"out-patient return", false, Screen::kReturn, "PARA5"},
                          {"out-patient correction", false, Screen::kAdjustment, "PARA5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = loaded(c.inPatient, c.mode);
        QString searched;
        QString current;
        // The handler records the search text and the current row's code, then presses Enter in
        // the search box. A dialog still open and not accepted is cancelled, so the modal call
        // returns.
        platform.modal->onNextShow([&](QWidget& w) {
            auto& list = dynamic_cast<suite::PickListDialog&>(w);
            searched = list.txtSearch->text();
            const int row = list.grdList->currentRow();
            current = row < 0 ? QString() : list.grdList->item(row, 0)->text();
            pressKey(list.txtSearch, Qt::Key_Return, QStringLiteral("\r"));
            if (list.isVisible() && list.result() != QDialog::Accepted)
                list.cmdCancel->click();
        });
        openEditorAt(*form->chargeGrid(), 1, Screen::colCode);
        typeText(form->txtEntry(), QString::fromLatin1(c.typed));
        EXPECT_EQ(form->txtEntry()->text(), QString::fromLatin1(c.typed));
        pressInEditor(*form->chargeGrid(), Qt::Key_Return);
        // The list was searched by exactly the typed text, with PARA500 current, and Enter took it
        // together with its slip CS0001.
        EXPECT_EQ(searched, QString::fromLatin1(c.typed));
        EXPECT_EQ(current, QStringLiteral("PARA500"));
        EXPECT_EQ(line(*form, 1, {0, 1}), QStringLiteral("CS0001|PARA500"));

        // Nothing typed: the list opens whole, and Enter alone takes nothing.
        searched = QStringLiteral("?");
        platform.modal->onNextShow([&](QWidget& w) {
            auto& list = dynamic_cast<suite::PickListDialog&>(w);
            searched = list.txtSearch->text();
            current = list.grdList->currentRow() < 0 ? QString() : QStringLiteral("a row");
            pressKey(list.txtSearch, Qt::Key_Return, QStringLiteral("\r"));
            // With no current row, Enter must not accept, and the handler then cancels the dialog
            // itself.
            EXPECT_NE(list.result(), QDialog::Accepted);
            list.cmdCancel->click();
        });
        openEditorAt(*form->chargeGrid(), 2, Screen::colCode);
        form->chargeGrid()->setEditorText(QString());
        pressInEditor(*form->chargeGrid(), Qt::Key_Return);
        EXPECT_EQ(searched, QString());
        EXPECT_EQ(current, QString());
        EXPECT_EQ(line(*form, 2, {0, 1}), QStringLiteral("|"));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ReturnLinesTest, ::testing::Values(::qx::Engine::SQLite, ::qx::Engine::PostgreSQL),
                         ::qx::test::engineName);

} // namespace
} // namespace qx::test
