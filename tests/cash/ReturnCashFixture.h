#pragma once
#include "CreditAdviseFixture.h"

#include "cash/frmPostedOR.h"
#include "cash/frmReturnCash.h"
#include "charging/ChargeGrid.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "platform/Values.h"
#include "platform/report/SharedReport.h"
#include "platform/report/ReportDocument.h"
#include "shell/Session.h"
#include "shell/frmShift.h"
#include "suite/DrugCatalogComponent.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace qx::test {

// A paid receipt OR-9 of JUAN DELA CRUZ: 5 AMOX at 25.00 (discount 5.00, 2 already advised), 10
// PARA at 2.25 and 4 CETI at 10.00, with the drug component on the test database.
class frmReturnCashTest : public CreditAdviseTest {
protected:
    void SetUp() override {
        CreditAdviseTest::SetUp();
        if (IsSkipped())
            return;
        addPaidLine(QStringLiteral("OR-9"), {"AMOX", 5, 125});
        addPaidLine(QStringLiteral("OR-9"), {"PARA", 10, 22.5, 1});
        addPaidLine(QStringLiteral("OR-9"), {"CETI", 4, 40});
        // Particulars the cash desk gave, which no workstation changes.
        OwnerExecute(db(), QStringLiteral("UPDATE billing.tbCashAssessment SET Name = 'JUAN DELA CRUZ', Discount = 5 "
                                          "WHERE ItemID = 'AMOX'"));
        addAdvise({"OR-9", "PH3", "AMOX", 2, 50, "P", "1001"});
        gLocationID = QStringLiteral("20");
        frmShift::Default().setShift(1);
        drug = std::make_shared<suite::DrugCatalogComponent>([this] { return &db(); });
        ASSERT_TRUE(drug->InitConnect(db().connectionString()));
        gComponents.gDrug = drug;
    }
    void TearDown() override {
        form.reset();
        gComponents.gDrug.reset();
        CreditAdviseTest::TearDown();
    }

    void openShown() {
        form = std::make_unique<frmReturnCash>();
        showActive(form.get());
    }
    FlexGrid* grid() const { return form->flexMSEntry; }
    QLineEdit* editor() const { return form->txtEntry(); }
    void enter(QWidget* w) {
        pressKey(w, Qt::Key_Return, QStringLiteral("\r"));
        QApplication::processEvents();
    }
    void lookUp(const QString& typed) {
        form->txtORNumber->setFocus();
        typeText(form->txtORNumber, typed);
        enter(form->txtORNumber);
    }
    // Enter on the code cell, the picker choosing its line `pickerRow`.
    void choose(int pickerRow) {
        platform.modal->onShow<frmPostedOR>([pickerRow](frmPostedOR& p) {
            p.flexORDetails->setRow(pickerRow);
            p.cmdSelect_Click();
        });
        enter(editor());
    }
    // The quantity typed in the editor and committed.
    void quantity(const QString& typed) {
        editor()->clear();
        typeText(editor(), typed);
        enter(editor());
    }
    void line(int pickerRow, const QString& typed) {
        choose(pickerRow);
        ASSERT_EQ(grid()->col(), frmReturnCash::colQuantity);
        quantity(typed);
    }
    qint64 count(const QString& sql) { return db().query(sql).value(0).toLongLong(); }
    void setCounter(const char* column, qint64 value) { setBillingCounter(db(), QLatin1String(column), value); }
    void setSwitch23(bool on) {
        db().execute(QStringLiteral("DELETE FROM tbPharmaSwitch WHERE IDKey = '23'"));
        db().execute(QStringLiteral("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('23', ?)"), {on ? 1 : 0});
    }
    // The advise rows: advise, receipt, item, quantity, amount, user, payee.
    QStringList adviseRows() {
        const Recordset rs = db().query(QStringLiteral(
            "SELECT AdviseNo, ORNumber, ItemID, Quantity, Amount, UserID, COALESCE(Payee, ''), LineNumber "
            "FROM billing.tbCashCreditAdvise WHERE AdviseNo <> 'PH3' ORDER BY id"));
        QStringList rows;
        for (int r = 0; r < rs.recordCount(); ++r)
            rows << QStringList{Text(rs.valueAt(r, 0)), Text(rs.valueAt(r, 1)), Text(rs.valueAt(r, 2)),
                                Text(rs.valueAt(r, 3).toDouble()), Format(rs.valueAt(r, 4), QStringLiteral("0.00")),
                                Text(rs.valueAt(r, 5)), Text(rs.valueAt(r, 6)), Text(rs.valueAt(r, 7).toLongLong())}
                        .join(QLatin1Char('|'));
        return rows;
    }
    // The stock-card credits: code, receipt, item, quantity, credit memo, user.
    QStringList credits() {
        const Recordset rs = db().query(QStringLiteral(
            "SELECT SummaryCode, RefNum, ItemID, Quantity, COALESCE(CreditMemoNum, ''), UserID, LocationID "
            "FROM tbInvStockCard ORDER BY id"));
        QStringList rows;
        for (int r = 0; r < rs.recordCount(); ++r)
            rows << QStringList{Text(rs.valueAt(r, 0)), Text(rs.valueAt(r, 1)), Text(rs.valueAt(r, 2)),
                                Text(rs.valueAt(r, 3).toDouble()), Text(rs.valueAt(r, 4)), Text(rs.valueAt(r, 5)),
                                Text(rs.valueAt(r, 6))}
                        .join(QLatin1Char('|'));
        return rows;
    }

    // An advise of 2 AMOX of OR-9 saved by Print and Save, whose preview has its Print pressed,
    // then is closed.
    void printAnAdviseFromThePreview() {
        inputBox->answers = {QStringLiteral("DAMAGED BOX")};
        openShown();
        lookUp(QStringLiteral("OR-9"));
        line(1, QStringLiteral("2"));
        platform.messages->clear();
        platform.modal->onShow(QStringLiteral("qx::frmReportViewer"), [](QWidget& viewer) {
            for (QAction* action : viewer.findChildren<QAction*>())
                if (action->text() == QStringLiteral("Print"))
                    action->trigger();
            viewer.close();
        });
        form->cmdPrintSave->click();
    }
    // The text of the slip the viewer shows while `press` runs; empty when none was shown.
    QString shownSlip(const std::function<void()>& press) {
        QString text;
        platform.modal->onShow(QStringLiteral("qx::frmReportViewer"), [&](QWidget& viewer) {
            text = gCrystalReport->document().toText();
            viewer.close();
        });
        press();
        return text;
    }

    std::shared_ptr<suite::DrugCatalogComponent> drug;
    std::unique_ptr<frmReturnCash> form;
};

} // namespace qx::test
