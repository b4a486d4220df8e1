#pragma once
#include "../platform/WidgetInput.h"
#include "cash/frmCashReplace.h"
#include "charging/ChargeGrid.h"
#include "platform/FlexGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace qx::test {

// Enter in a box of the receipt-replacement screen, as the keyboard gives it.
inline void enterInReplacement(QWidget* box) {
    pressKey(box, Qt::Key_Return, QStringLiteral("\r"));
    QApplication::processEvents();
}

// The receipt number typed and entered: the screen lists the receipt's lines.
inline void lookUpReceiptToReplace(frmCashReplace& form, const QString& typed) {
    form.txtORNumber->setText(typed);
    enterInReplacement(form.txtORNumber);
}

// The code and quantity of line `row` typed into the editor; no quantity leaves the line there.
inline void enterReplacementLine(frmCashReplace& form, int row, const QString& code, const QString& quantity) {
    form.flexMSEntry->setRow(row);
    form.flexMSEntry->setCol(frmCashReplace::colCode);
    form.chargeGrid()->openEditor();
    form.txtEntry()->setText(code);
    enterInReplacement(form.txtEntry());
    if (quantity.isEmpty())
        return;
    ASSERT_EQ(form.flexMSEntry->col(), frmCashReplace::colQuantity);
    form.txtEntry()->setText(quantity);
    enterInReplacement(form.txtEntry());
}

} // namespace qx::test
