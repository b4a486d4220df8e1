/*
 * Sets up receipt-replacement screen tests on the engine DbTest selects, after an employee login.
 * SetUp fixes the employee, host and shift, and connects a drug catalog component. It installs
 * that component and a scripted drug picker as the global components, seeds four items, and writes
 * the three assessment lines of receipt OR-50. Tests then call openShown and drive the screen with
 * lookUp, line and enter, which pass through to the CashReplaceScreen helpers; stockCard reads
 * tbInvStockCard back for comparison. TearDown destroys the form before it releases the global
 * components.
 */
#pragma once
#include "Builders.h"
#include "CashReplaceScreen.h"
#include "ScriptedPickers.h"
#include "ScriptedPlatform.h"
#include "TestDatabase.h"
#include "shell/LoggedInFixture.h"

#include "cash/frmCashReplace.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "shell/Session.h"
#include "shell/frmShift.h"
#include "suite/DrugCatalogComponent.h"

#include <QDate>
#include <QDateTime>
#include <tuple>

namespace qx::test {

// Receipt OR-50 of three lines paid by ANA REYES; items at the main pharmacy with their
// out-patient prices; the drug component and a scripted picker.
class frmCashReplaceTest : public LoggedInTestOn<DbTest> {
protected:
    void SetUp() override {
        LoggedInTestOn<DbTest>::SetUp();
        if (IsSkipped())
            return;
        gEmployeeCode = QStringLiteral("E001");
        gHostID = QStringLiteral("HOST7");
        // Shift 1 is set on the shared default frmShift, so the screen finds a known shift.
        frmShift::Default().setShift(1);
        drug = std::make_shared<suite::DrugCatalogComponent>([this] { return &db(); });
        ASSERT_TRUE(drug->InitConnect(db().connectionString()));
        gComponents.gDrug = drug;
        // The picker is the fixture's own object, so whatever a test scripts on picker is what
        // gComponents.gDrugList gives.
        gComponents.gDrugList = picker;
        addItem(db(), {.itemId = QStringLiteral("1001"), .name = QStringLiteral("PARACETAMOL"), .onHand = 50, .priceOut = 3.35});
        addItem(db(), {.itemId = QStringLiteral("1002"), .name = QStringLiteral("AMOXICILLIN"), .genericId = QStringLiteral("G2"),
                       .onHand = 50, .priceOut = 5});
        addItem(db(), {.itemId = QStringLiteral("1003"), .name = QStringLiteral("OLD DRUG"), .genericId = QStringLiteral("G3"),
                       .onHand = 50, .priceOut = 1, .itemStatus = 1});
        addItem(db(), {.itemId = QStringLiteral("1004"), .name = QStringLiteral("CETIRIZINE"), .genericId = QStringLiteral("G4"),
                       .onHand = 1, .priceOut = 2});
        // UnitPrice is derived as amount / quantity: 6.70 / 2 = 3.35 and 8.00 / 4 = 2.00, matching
        // the items' out prices. Item 1004 is sold 4 with only 1 on hand, and 1003 is on no line.
        for (const auto& [item, quantity, amount] :
             {std::tuple{"1001", 2.0, 6.70}, std::tuple{"1002", 1.0, 5.00}, std::tuple{"1004", 4.0, 8.00}})
            db().execute(QStringLiteral("INSERT INTO billing.tbCashAssessment (RefNum, RevenueID, ItemID, Name, Quantity, "
                                        "UnitPrice, Amount, ORNumber, IDNum, HospNum, DoctorID, TransDate) "
                                        "VALUES ('PH000900', 'PH', ?, 'ANA REYES', ?, ?, ?, 'OR-50', 'CASH', 'H77', 'D5', ?)"),
                         {QString::fromLatin1(item), quantity, amount / quantity, amount,
                          QDateTime(QDate(2026, 12, 1), QTime(9, 0))});
    }
    void TearDown() override {
        // The form goes first, so it is gone before the components it used are reset.
        form.reset();
        gComponents.gDrug.reset();
        gComponents.gDrugList.reset();
        LoggedInTestOn<DbTest>::TearDown();
    }
    void openShown() {
        form = std::make_unique<frmCashReplace>();
        showActive(form.get());
    }
    FlexGrid* grid() const { return form->flexMSEntry; }
    void enter(QWidget* w) { enterInReplacement(w); }
    void lookUp(const QString& typed) { lookUpReceiptToReplace(*form, typed); }
    void line(int row, const QString& code, const QString& quantity) { enterReplacementLine(*form, row, code, quantity); }
    QStringList stockCard() {
        const Recordset rs = db().query(QStringLiteral(
            "SELECT SummaryCode, RefNum, ItemID, Quantity, Amount, IdNum, UserID FROM tbInvStockCard ORDER BY id"));
        QStringList rows;
        for (int r = 0; r < rs.recordCount(); ++r)
            rows << QStringList{Text(rs.valueAt(r, 0)), Text(rs.valueAt(r, 1)), Text(rs.valueAt(r, 2)),
                                Text(rs.valueAt(r, 3).toDouble()), Format(rs.valueAt(r, 4), QStringLiteral("0.00")),
                                Text(rs.valueAt(r, 5)), Text(rs.valueAt(r, 6))}
                        .join(QLatin1Char('|'));
        return rows;
    }

    std::shared_ptr<suite::DrugCatalogComponent> drug;
    // Created with the fixture, before SetUp installs it, so each test gets a fresh scripted
    // picker.
    std::shared_ptr<ScriptedDrugPicker> picker = std::make_shared<ScriptedDrugPicker>();
    ScriptedPlatform platform;
    std::unique_ptr<frmCashReplace> form;
};

} // namespace qx::test
