/*
 * Tests the refill window for outpatient visits against a seeded database. The fixture stores two
 * items, a visit and two refill lines, and places the visit, the drug catalog and a scripted drug
 * picker in the shared component slots. Each test shows the window modally and checks it from
 * inside the show handler. Message-box answers are queued before the click that raises the prompt,
 * and the queued answer decides the outcome. The tests cover the header and grid contents, locked
 * cells, button states, the exit and remove prompts, the item look-up, opening the window by name,
 * and loading while the database is locked.
 */
#include "Builders.h"
#include "ForeignLock.h"
#include "MainWindowFixture.h"
#include "mainwindow/WorkQueueWindowOpeners.h"
#include "mainwindow/frmRefill.h"
#include "shell/WindowOpeners.h"
#include "suite/DrugCatalogComponent.h"
#include "suite/GridEntry.h"
#include "suite/OutpatientFileOPDPatient.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qx::test {
namespace {

// The drug picker: answers the next codes in turn ("" when none is left) and records how it was
// called, "-" for an argument left out.
class RefillPicker : public DrugPicker::DrugList {
public:
    bool InitConnection(const QString&) override { return true; }
    void setDrugsOrCsr(bool) override {}
    // Records every call, so a test can compare the whole call list. For the second argument only
    // its presence is recorded, never its value.
    QString ShowList(const std::optional<QString>& search, const std::optional<QVariant>& second,
                     const std::optional<QString>& location, const std::optional<QString>& code) override {
        calls << QStringList{search.value_or(QStringLiteral("-")), second ? QStringLiteral("?") : QStringLiteral("-"),
                             location.value_or(QStringLiteral("-")), code.value_or(QStringLiteral("-"))}
                     .join(u',');
        // The last look-up case relies on this empty string to stand for a pick that returned
        // nothing.
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QStringList answers;
    QStringList calls;
};

// Visit 5001A of REYES with two refill lines, PARACETAMOL then AMOXICILLIN.
class RefillTest : public MainWindowTestOn<DbTest> {
protected:
    void SetUp() override {
        MainWindowTestOn<DbTest>::SetUp();
        // When the base fixture skips, nothing is seeded and no component is installed.
        if (IsSkipped())
            return;
        addItem(db());
        addItem(db(), {.itemId = QStringLiteral("AMOX500"), .name = QStringLiteral("AMOXICILLIN"),
                       .description = QStringLiteral("500 MG CAPSULE"), .onHand = 40, .priceOut = 12.35});
        addOutPatientVisit(db());
        // Both lines have Quantity 30 and QtyDispensed 20. The ReFill values 10 and 3 are what the
        // grid multiplies by the sell price.
        for (const auto& [item, refill] : {std::pair{"PARA500", 10.0}, std::pair{"AMOX500", 3.0}})
            db().execute(QStringLiteral("INSERT INTO tbPharmaRefill (IdNum, ItemID, Dosage, Quantity, QtyDispensed, ReFill, Remarks) "
                                        "VALUES ('5001A', ?, '1 TAB TID', 30, 20, ?, 'MAINTENANCE')"),
                         {QString::fromLatin1(item), refill});
        // Both components get the fixture's database through this provider, and each must also
        // pass its connection setup. The ASSERTs stop SetUp if either setup fails.
        const ConnectionProvider provider = [this] { return &db(); };
        auto visit = std::make_shared<suite::OutpatientFileOPDPatient>(provider);
        auto drug = std::make_shared<suite::DrugCatalogComponent>(provider);
        ASSERT_TRUE(visit->InitConnection(db().connectionString()));
        ASSERT_TRUE(drug->InitConnect(db().connectionString()));
        // The window reaches its collaborators through these global slots. The picker is the
        // fixture's own object, so tests can queue answers on it and read its calls.
        gComponents.gOPDPatient = visit;
        gComponents.gDrug = drug;
        gComponents.gDrugList = picker;
        // The look-up test expects this location as the picker's third argument.
        gLocationID = QStringLiteral("20");
    }
    // Hides the singleton window and empties the global slots, so the next test does not inherit
    // this fixture's components.
    void TearDown() override {
        frmRefill::Default().hide();
        gComponents.gOPDPatient.reset();
        gComponents.gDrug.reset();
        gComponents.gDrugList.reset();
        MainWindowTestOn<DbTest>::TearDown();
    }
    // act runs while the window is shown modally, so every check inside it sees the loaded window.
    // The patient id is set before showModal.
    void onRefill(const QString& patientId, const std::function<void(frmRefill&)>& act) {
        platform.modal->onShow<frmRefill>([&](frmRefill& w) { act(w); });
        frmRefill::Default().setPatientID(patientId);
        showModal(frmRefill::Default());
    }
    // Joins each cell of a row with '|'. A row of 12 blank cells reads as 11 bars, and row 0 is
    // the header.
    static QString line(const frmRefill& w, int row) {
        QStringList cells;
        for (int col = 0; col < w.grdRefill->Cols(); ++col)
            cells << w.grdRefill->TextMatrix(row, col);
        return cells.join(u'|');
    }
    // Sends a single Return key press straight to the widget, without giving it focus and without
    // a release event.
    static void pressEnter(QWidget* widget) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(widget, &enter);
    }
    std::shared_ptr<RefillPicker> picker = std::make_shared<RefillPicker>();
};

TEST_P(RefillTest, HeaderLinesAndOnlyTheRefillColumnOpen) {
    onRefill(QStringLiteral("5001A"), [&](frmRefill& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Refill"));
        EXPECT_EQ(w.lblPatInfo[7]->text(), QStringLiteral("5001A"));
        EXPECT_EQ(w.lblPatInfo[2]->text(), QStringLiteral("REYES, MARIA LOPEZ"));
        EXPECT_EQ(w.lblPatInfo[1]->text(), QStringLiteral("DOCTOR D001, TEST"));
        EXPECT_EQ(w.lblPatInfo[0]->text(), gComponents.gDrug->Drug().Chargeslip().CurrentDispensingChargeSlip());
        EXPECT_EQ(line(w, 0), QStringLiteral("#|Code|Item Description|Dosage Freq|Qty|QtyIssued|Status|Stock|Refill|SellPrice|"
                                             "Total Amount|Remarks"));
        ASSERT_EQ(w.grdRefill->Rows(), 3);
        // Total Amount is Refill times SellPrice: 10 × 4.75 = 47.5 here and 3 × 12.35 = 37.05 on
        // the next line. Qty and QtyIssued do not enter into it.
        EXPECT_EQ(line(w, 1), QStringLiteral("|PARA500|PARACETAMOL 500 MG TABLET|1 TAB TID|30|20||100|10|4.75|47.5|MAINTENANCE"));
        EXPECT_EQ(line(w, 2), QStringLiteral("|AMOX500|AMOXICILLIN 500 MG CAPSULE|1 TAB TID|30|20||40|3|12.35|37.05|MAINTENANCE"));
        EXPECT_EQ(w.grdRefill->ColWidth(2), 2490);  // 2500 twips to whole pixels
        // Column 0 is not checked. Of columns 1 to 11, only 8 (Refill) is editable, on both lines.
        for (int row = 1; row <= 2; ++row)
            for (int col = 1; col < 12; ++col)
                EXPECT_EQ(w.grdRefill->isCellLocked(row, col), col != 8) << row << ',' << col;
        // The current column starts on Refill.
        EXPECT_EQ(w.grdRefill->Col(), 8);
        // Enter moves down one line, and stays on the last.
        w.grdRefill->setRow(1);
        pressEnter(w.grdRefill);
        EXPECT_EQ(w.grdRefill->Row(), 2);
        pressEnter(w.grdRefill);
        EXPECT_EQ(w.grdRefill->Row(), 2);
    });
}

// The buttons that do nothing here are not offered; the ones that act are.
TEST_P(RefillTest, ButtonsWithoutAnActionAreDisabled) {
    // Patient 1001 has no refill visit, yet the button states are the same.
    onRefill(QStringLiteral("1001"), [&](frmRefill& w) {
        struct Case { QPushButton* button; bool enabled; };
        const Case cases[] = {{w.cmdAdd, false}, {w.cmdSave, false}, {w.cmdPrintSave, false},
                              {w.cmdDelete, true}, {w.cmdExit, true}};
        for (const Case& c : cases)
            EXPECT_EQ(c.button->isEnabled(), c.enabled) << c.button->objectName().toStdString();
        // Exit asks for confirmation, and this queued Yes lets the window close.
        platform.messages->answer(vbYes);
        w.cmdExit->click();
    });
}

TEST_P(RefillTest, AVisitNotFoundKeepsBlankLabelsAndOneEmptyLine) {
    // Tries both an id with no visit and an empty id.
    for (const QString& id : {QStringLiteral("1001"), QString()}) {
        platform.messages->clear();
        // The first Exit gets No and is refused; the second gets Yes and closes the window.
        // Exactly two boxes are expected, so no separate not-found message may appear.
        platform.messages->answer(vbNo);
        platform.messages->answer(vbYes);
        onRefill(id, [&](frmRefill& w) {
            for (const int label : {0, 1, 2, 7})
                EXPECT_EQ(w.lblPatInfo[label]->text(), QString());
            EXPECT_EQ(w.grdRefill->Rows(), 2);
            // One line remains, with all 12 cells blank.
            EXPECT_EQ(line(w, 1), QString(11, u'|'));
            w.cmdExit->click();
            EXPECT_TRUE(w.isVisible());
            w.cmdExit->click();
            EXPECT_FALSE(w.isVisible());
        });
        ASSERT_EQ(platform.messages->boxes().size(), 2u);
        EXPECT_EQ(platform.messages->last().text, QStringLiteral("Are you sure you want to exit"));
        EXPECT_EQ(platform.messages->last().style, vbYesNo + vbQuestion + vbDefaultButton2);
    }
}

TEST_P(RefillTest, RemoveItemMarksTheLineAndLocksItsRefill) {
    // This No answers the first remove prompt, which leaves the status blank and the Refill cell
    // open.
    platform.messages->answer(vbNo);
    onRefill(QStringLiteral("5001A"), [&](frmRefill& w) {
        w.grdRefill->setRow(2);
        w.cmdDelete->click();
        EXPECT_EQ(w.grdRefill->TextMatrix(2, 6), QString());
        EXPECT_FALSE(w.grdRefill->isCellLocked(2, 8));
        EXPECT_EQ(platform.messages->last().text, QStringLiteral("Are you sure you want to Remove this Request?"));
        w.cmdDelete->click();  // answered Yes by default
        EXPECT_EQ(w.grdRefill->TextMatrix(2, 6), QStringLiteral("R"));
        EXPECT_TRUE(w.grdRefill->isCellLocked(2, 8));
        EXPECT_FALSE(w.grdRefill->isCellLocked(1, 8));
        // Lines on the screen: leaving asks about the unsaved work.
        platform.messages->answer(vbNo);
        w.cmdExit->click();
        EXPECT_EQ(platform.messages->last().text, QStringLiteral("Are you sure you want to exit without saving?"));
        EXPECT_TRUE(w.isVisible());
    });
    // Nothing was stored.
    EXPECT_EQ(db().query(QStringLiteral("SELECT COUNT(*) FROM tbPharmaRefill WHERE COALESCE(RecordStatus, '') = ''")).value(0).toInt(), 2);
}

TEST_P(RefillTest, TheLookUpCallsThePickerByWhatWasTyped) {
    onRefill(QStringLiteral("5001A"), [&](frmRefill& w) {
        // The box upper-cases text as it is typed and keeps the cursor in place: inserting x at
        // position 2 of amox gives AMXOX with the cursor at 3.
        w.txtItemID->setText(QStringLiteral("amox"));
        w.txtItemID->setCursorPosition(2);
        w.txtItemID->insert(QStringLiteral("x"));
        EXPECT_EQ(w.txtItemID->text(), QStringLiteral("AMXOX"));
        EXPECT_EQ(w.txtItemID->cursorPosition(), 3);
        struct Case { bool byGeneric; const char* typed; const char* answer; const char* call; const char* name; };
        // Letters go, upper-cased, as the search argument together with location 20. Digits go as
        // the fourth (code) argument. With gDrugListByGeneric set, no argument is passed at all.
        // An empty answer blanks both the code and the name.
        const Case cases[] = {
            {false, "para", "PARA500", "PARA,-,20,-", "PARACETAMOL - 500 MG TABLET"},
            {false, "500", "AMOX500", "-,-,20,500", "AMOXICILLIN - 500 MG CAPSULE"},
            {true, "para", "PARA500", "-,-,-,-", "PARACETAMOL - 500 MG TABLET"},
            {false, "para", "", "PARA,-,20,-", ""},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.call);
            gDrugListByGeneric = c.byGeneric;
            picker->calls.clear();
            // The last case queues nothing, so the picker returns an empty string.
            if (*c.answer)
                picker->answers << QString::fromLatin1(c.answer);
            w.txtItemID->setText(QString::fromLatin1(c.typed));
            pressEnter(w.txtItemID);
            EXPECT_EQ(picker->calls, QStringList{QString::fromLatin1(c.call)});
            EXPECT_EQ(w.txtItemID->text(), QString::fromLatin1(c.answer));
            // The name box shows the item name and description joined by " - ".
            EXPECT_EQ(w.txtItemName->text(), QString::fromLatin1(c.name));
        }
        // The item goes nowhere else.
        EXPECT_EQ(w.grdRefill->Rows(), 3);
    });
}

TEST_P(RefillTest, TheRefillListsDoubleClickOpensTheVisit) {
    // The opener the main window's refill row reaches.
    RegisterWorkQueueWindowOpeners();
    QString shownFor;
    platform.modal->onShow<frmRefill>([&](frmRefill& w) { shownFor = w.lblPatInfo[7]->text(); });
    // Opening by name with a PatientID parameter shows the refill window for that patient.
    OpenWindow(QStringLiteral("frmRefill"), {{QStringLiteral("PatientID"), QStringLiteral("5001A")}});
    // Removes the registration, so later tests cannot open windows through it.
    ClearWindowOpeners();
    EXPECT_EQ(shownFor, QStringLiteral("5001A"));
    // With option 1 and IsHomeMed 0, the procedure must return the seeded visit as its only row:
    // the id first and the name second, the name compared after trimming.
    const Recordset list = *db().callProcedure(QStringLiteral("Pharma_PrescriptionList"),
                                               {{QStringLiteral("@intOption"), 1}, {QStringLiteral("@IsHomeMed"), 0}});
    ASSERT_EQ(list.recordCount(), 1);
    EXPECT_EQ(list.value(0), QStringLiteral("5001A"));
    EXPECT_EQ(list.value(1).toString().trimmed(), QStringLiteral("REYES, MARIA LOPEZ"));
}

// Opened while another program holds the embedded files (seed 94 of the random walk with the
// database away): the failed load is told plainly, nothing escapes the show, the program goes on.
TEST_P(RefillTest, OpenedWithTheDatabaseAwayTellsItPlainly) {
    // Only the SQLite engine keeps its schemas in files that another lock can hold, so other
    // engines skip this test.
    if (!db().isSQLite())
        GTEST_SKIP() << "a file lock is the embedded databases'";
    // A 20 ms lock wait makes the blocked load give up quickly rather than hold up the test.
    db().setLockWaitMs(20);
    const QDir files(db().url().sqliteDir);
    QStringList others;
    // The lock takes inventory.db exclusively and is also given the file of every hospital schema.
    for (const QString& schema : hospitalDatabases())
        others << files.filePath(schema + QStringLiteral(".db"));
    ForeignLock held(files.filePath(QStringLiteral("inventory.db")), ForeignLock::Exclusive, others);
    ASSERT_TRUE(held.held());
    bool shown = false;
    // The show must not throw and must not end the program, and the handler must still run.
    EXPECT_NO_THROW(onRefill(QStringLiteral("5001A"), [&](frmRefill&) { shown = true; }));
    EXPECT_TRUE(shown);
    EXPECT_EQ(platform.programEnd->ended(), 0);
    ASSERT_FALSE(platform.messages->boxes().empty());
    EXPECT_EQ(platform.messages->last().text,
              QStringLiteral("The database is in use by another program and did not become free in time. The entries "
                             "are kept: try again when the database is back."));
}

// Instantiates the parameterised suite. The lock test skips itself on engines other than SQLite.
QX_ON_BOTH_ENGINES(RefillTest);

} // namespace
} // namespace qx::test
