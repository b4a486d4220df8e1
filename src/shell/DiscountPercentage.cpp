/*
 * Checks typed discount percentages in two stages: a pattern decides whether the text has the
 * shape of a plain number, and IsDiscountRate then bounds its value. AcceptDiscountPercentage
 * turns a refusal into a message and puts the user back in the box.
 */
#include "shell/DiscountPercentage.h"

#include "components/PlatformServices.h"
#include "platform/Values.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>

namespace qx {

bool IsDiscountPercentage(const QString& text, bool emptyIsNone) {
    if (emptyIsNone && Trim(text).isEmpty())
        return true;
    // Takes "12", "12.5", ".5" or "7." with blanks around it and at most one trailing percent
    // sign, but no sign or exponent: " 12.5 % " passes, while "-3" fails the pattern before the
    // range is checked.
    static const QRegularExpression number(QStringLiteral(R"(^\s*(\d+(\.\d*)?|\.\d+)\s*%?\s*$)"));
    return number.match(text).hasMatch() && IsDiscountRate(Val(text));
}

bool IsDiscountRate(double rate) { return rate >= 0 && rate <= 100; }

bool AcceptDiscountPercentage(const QString& text, const QString& name, QWidget* box, bool emptyIsNone) {
    if (IsDiscountPercentage(text, emptyIsNone))
        return true;
    MsgBox(name + QStringLiteral(" must be a number from 0 to 100."), vbExclamation, QStringLiteral("Message"));
    if (box) {
        box->setFocus(Qt::OtherFocusReason);
        // The text is selected so the user can type over it; an editable combo box has its line
        // edit selected the same way.
        if (auto* line = qobject_cast<QLineEdit*>(box))
            line->selectAll();
        else if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
            combo->lineEdit()->selectAll();
    }
    return false;
}

} // namespace qx
