#pragma once
#include "cash/CashEntryFixture.h"
#include "cash/frmSISequence.h"
#include "charging/CashMoney.h"
#include "charging/frmChargeslip.h"
#include "shell/frmShift.h"
#include "shell/clsPharmaSwitches.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace qx::test {

// One line of a walk-in's invoice: its gross amount before the invoice's discount.
struct WalkInLine {
    QString itemId;
    double quantity = 1;
    double gross = 0;
};

// A walk-in's stand-alone sales invoice as the cashier enters it in the assessment window.
struct WalkInInvoice {
    QString sequence;       // the SI sequence number set ("501" gives SI000501)
    QString customer;       // the name typed for the walk-in
    QString userId = QStringLiteral("E0001");
    int shift = 1;
    QString discountClass;  // as the class list shows it ("CW-WALK-IN DISCOUNT"), or none
    QVector<WalkInLine> lines;
    // Off: the numbered assessment the billing cashier is paid on, which moves no stock.
    bool standAlone = true;
};

// Saves the invoice through the assessment window with pharmacy switch 24 on (off for an
// assessment): lines entered, the
// discount class ticked, chosen and applied, the name typed, Save; the slip it shows is closed.
// The moment is the connection's clock (pin it for a dated invoice). The switches, employee,
// shift and sequence the session had are put back. The class must be among the cashier's lists.
inline void invoiceAsTheAssessmentWindowDoes(Connection& db, ScriptedPlatform& platform, const WalkInInvoice& invoice) {
    const QString employee = gEmployeeCode;
    const int shift = frmShift::Default().Shift();
    const Recordset switchBefore = db.query(QStringLiteral("SELECT KeyValue FROM tbPharmaSwitch WHERE IDKey = '24'"));
    const auto setStandAlone = [&db](const QVariant& value) {
        db.execute(QStringLiteral("DELETE FROM tbPharmaSwitch WHERE IDKey = '24'"));
        if (value.isValid())
            db.execute(QStringLiteral("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('24', ?)"), {value});
        gPharmaSwitches.Load(db, QString());
    };
    setStandAlone(invoice.standAlone ? 1 : 0);
    gEmployeeCode = invoice.userId;
    frmShift::Default().setShift(invoice.shift);
    frmSISequence::setSISequenceNumber(invoice.sequence);
    QString shown;
    platform.modal->onShow<frmChargeslip>([&shown](frmChargeslip& slip) { shown = slip.Chargeslip(); });
    {
        frmCashEntry entry;
        showActive(&entry);
        int row = 1;
        for (const WalkInLine& line : invoice.lines) {
            if (row >= entry.grdItemList->rows())
                entry.grdItemList->setRows(row + 1);
            fillCashLine(entry.grdItemList, row, line.itemId, Text(line.quantity), FormatNumber2(line.gross));
            entry.grdItemList->setTextMatrix(row, frmCashEntry::colPriceBase, Format(line.gross / line.quantity, QStringLiteral("0.00")));
            ++row;
        }
        if (!invoice.discountClass.isEmpty()) {
            entry.chkTypeA->setChecked(true);
            entry.cboClass->setCurrentIndex(entry.cboClass->findText(invoice.discountClass));
            entry.cboClass_Click();
            entry.cmdApplyA_Click();
        }
        entry.txtPatName->setText(invoice.customer);
        entry.cmdSave->click();
    }
    if (invoice.standAlone) {
        const QString number = QStringLiteral("SI") + invoice.sequence.rightJustified(6, QLatin1Char('0'));
        EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = ?"), {number}).value(0).toInt(),
                  invoice.lines.size())
            << number.toStdString() << ": " << platform.messages->texts().join(u'\n').toStdString();
    } else {
        EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashAssessment WHERE RefNum = ?"), {shown}).value(0).toInt(),
                  invoice.lines.size())
            << "assessment " << shown.toStdString() << ": " << platform.messages->texts().join(u'\n').toStdString();
        EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = ?"), {shown}).value(0).toInt(), 0)
            << "an assessment moves no stock";
    }
    frmSISequence::setSISequenceNumber(QString());
    frmShift::Default().setShift(shift);
    gEmployeeCode = employee;
    setStandAlone(switchBefore.isEmpty() ? QVariant() : switchBefore.value(0));
}

} // namespace qx::test
