/*
 * Sets up the tests of the two company-medicine screens, along with manual in-patient posting and
 * Employee's Medicines, over the database of the out-patient item fixture. SetUp runs the base
 * setup, then installs the globals the screens are opened against: a file patient on the test
 * database, the picked-admission stub, a host ID and an employee name. It also adds the admitted
 * patient and item 8080. The open helpers each replace the screen held before, run Form_Load, show
 * the screen and find its patient. The typing helpers commit each cell with Enter and drain
 * events, and modal answers must be registered before the action that raises the window.
 */
#pragma once
#include "SupervisorWindow.h"
#include "frmEntryFixture.h"
#include "frmEntryOPItemsFixture.h"

#include "charging/frmOverQty.h"
#include "posting/frmEmployee.h"
#include "posting/frmEntry.h"
#include "posting/frmEntryMarkup.h"
#include "posting/frmEntryOPMarkUp.h"
#include "shell/frmDeletePassword.h"
#include "suite/InpatientFilePatient.h"

#include <QCheckBox>
#include <QLabel>

namespace qx::test {

// Both company-medicine screens over a fresh database: admission 1001 and visit 5001A (account
// ACME), the items of the out-patient item fixture, and item 8080 with a list cost of 80.
class CompanyMarkupTest : public frmEntryOPItemsTest {
protected:
    // The base setup runs first; when it skips, nothing after it may touch the database.
    void SetUp() override {
        frmEntryOPItemsTest::SetUp();
        if (IsSkipped())
            return;
        // The provider hands back the fixture's own database on each call. A patient that cannot
        // connect fails the setup at once, before any screen opens.
        const ConnectionProvider provider = [this] { return &db(); };
        auto patient = std::make_shared<suite::InpatientFilePatient>(provider);
        ASSERT_TRUE(patient->InitConnect(db().connectionString()));
        // Set here, before any test opens a screen, so every screen created later finds this
        // patient and admission list.
        gComponents.gPatient = patient;
        gComponents.gInpatientList = admissions;
        gHostID = QStringLiteral("HOST1");
        gEmployeeName = QStringLiteral("JOSE C. REYES");
        addAdmittedPatient(db());
        // Item 8080's stock of 10 and list cost of 80 are the numbers the item tests price
        // against, for example 3 at mark-up 0 is 240.00.
        addItem(db(), {.itemId = "8080", .name = "IBUPROFEN", .description = "400 MG", .genericId = "G8",
                       .onHand = 10, .priceOut = 50, .listCost = 80});
    }
    // The screens are destroyed first, while the base fixture's database and globals still stand;
    // only then does the base teardown run.
    void TearDown() override {
        entry.reset();
        employee.reset();
        ip.reset();
        op.reset();
        frmEntryOPItemsTest::TearDown();
    }

    // Manual in-patient posting, opened and its admission found as the user finds it.
    void openEntry(const QString& admission = QStringLiteral("1001")) {
        // Replaces any manual-posting screen held before. Form_Load runs before the screen is
        // shown, and the find goes through the button as a user's click would.
        entry = std::make_unique<frmEntry>();
        entry->Form_Load();
        showActive(entry.get());
        entry->txtFind->setText(admission);
        entry->cmdFind->click();
    }
    // Employee's Medicines, opened and the visit found (account ACME, not a fringe benefit).
    void openEmployee(const QString& visit = QStringLiteral("5001A")) {
        employee = std::make_unique<frmEmployee>();
        employee->Form_Load();
        showActive(employee.get());
        // Both answers are queued before the click that asks for them: the account pick returns
        // ACME and the yes/no question is answered No.
        accounts->choice = QStringLiteral("ACME");
        platform.messages->answer(vbNo);
        employee->txtIDNum->setText(visit);
        employee->cmdHospNum->click();
    }
    // A complete line typed into a screen's grid editor, each cell with Enter: the code, TID and 2.
    static void typeLine(ChargeGrid& grid, QLineEdit* editor, int row, const QString& code, int codeCol, int dosageCol,
                         int quantityCol) {
        // The cells go in this order, code then dosage then quantity. Each one opens the editor on
        // its cell, sets the text, presses Enter and drains events, so the commit's queued work
        // finishes before the next cell opens.
        for (const auto& [col, text] : {std::pair{codeCol, code}, std::pair{dosageCol, QStringLiteral("TID")},
                                        std::pair{quantityCol, QStringLiteral("2")}}) {
            openEditorAt(grid, row, col);
            editor->setText(text);
            pressKey(editor, Qt::Key_Return, QStringLiteral("\r"));
            QApplication::processEvents();
        }
    }

    void openIP(const QString& admission = QStringLiteral("1001")) {
        ip = std::make_unique<frmEntryMarkup>();
        ip->Form_Load();
        showActive(ip.get());
        // An empty admission leaves the screen open without a patient, so a test can change
        // settings first and call findIP itself.
        if (!admission.isEmpty())
            findIP(admission);
    }
    void findIP(const QString& admission) {
        ip->txtFind->setText(admission);
        // Events are drained so whatever the find queues has run before the caller reads the
        // screen.
        ip->cmdFind->click();
        QApplication::processEvents();
    }
    void openOP(const QString& visit = QStringLiteral("5001A")) {
        op = std::make_unique<frmEntryOPMarkUp>();
        op->Form_Load();
        showActive(op.get());
        // As with openIP, an empty visit leaves the out-patient screen without a patient until
        // findOP is called.
        if (!visit.isEmpty())
            findOP(visit);
    }
    // Either screen, opened on its default patient.
    CompanyMarkupScreen& openScreen(bool outPatient) {
        // The screen is returned as its shared base type, so one test body runs unchanged on
        // either screen.
        if (outPatient) {
            openOP();
            return *op;
        }
        openIP();
        return *ip;
    }
    void findOP(const QString& visit) {
        // The out-patient find has no button here: the box is given focus and Enter is pressed in
        // it, as a user's typing would do.
        op->txtHospNum->setFocus();
        op->txtHospNum->setText(visit);
        pressKey(op->txtHospNum, Qt::Key_Return, QStringLiteral("\r"));
        QApplication::processEvents();
    }
    // Types into the editor over the cell of the screen and presses Enter.
    void type(CompanyMarkupScreen& screen, int row, int col, const QString& text) {
        // Writes through the screen's own editor box, not the grid cell, so the commit takes the
        // same path as typed text.
        openEditorAt(*screen.chargeGrid(), row, col);
        screen.txtEntry()->setText(text);
        pressKey(screen.txtEntry(), Qt::Key_Return, QStringLiteral("\r"));
        QApplication::processEvents();
    }
    // A complete line: code, dosage, quantity.
    void line(CompanyMarkupScreen& screen, int row, const QString& code, const QString& quantity,
              const QString& dosage = QStringLiteral("TID")) {
        // The code goes first because its look-up fills the line; dosage and quantity follow on
        // the same line.
        type(screen, row, CompanyMarkupScreen::colCode, code);
        type(screen, row, CompanyMarkupScreen::colDosage, dosage);
        type(screen, row, CompanyMarkupScreen::colQuantity, quantity);
    }
    static QString at(const CompanyMarkupScreen& screen, int row, int col) {
        // Reads the raw cell text, so formatting is compared exactly, for example "80" against
        // "240.00".
        return screen.flexMSEntry->textMatrix(row, col);
    }
    void supervisorAnswers(bool approve, const QString& id = QStringLiteral("9001")) {
        // An empty ID stands for a refusal; the answer is registered on the modal stub, ahead of
        // the action that shows the supervisor window.
        answerSupervisorWindow(*platform.modal, db(), approve ? id : QString());
    }
    void largeQuantityAnswers(int choice) {
        // Each large-quantity window shown from now on gets this choice and is closed. In
        // QuantityCommit, 1 keeps the typed quantity and 2 leaves the cell empty.
        platform.modal->onShow<frmOverQty>([choice](frmOverQty& w) {
            w.setChoice(choice);
            w.close();
        });
    }
    // A snapshot of every message shown since the last clear.
    QStringList messages() { return platform.messages->texts(); }

    // The same stub object is put into gComponents in SetUp.
    std::shared_ptr<PickedAdmission> admissions = std::make_shared<PickedAdmission>();
    std::unique_ptr<frmEntry> entry;
    std::unique_ptr<frmEmployee> employee;
    std::unique_ptr<frmEntryMarkup> ip;
    std::unique_ptr<frmEntryOPMarkUp> op;
};

} // namespace qx::test
