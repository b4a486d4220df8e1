/*
 * Checks typed text before it is converted: a number must read whole through IsNumeric and fall
 * within the range, a shift must be blank or 1 to 3, and a refusal shows its message and puts the
 * focus back.
 */
#include "platform/TypedValues.h"

#include "components/PlatformServices.h"
#include "platform/Values.h"

#include <QWidget>
#include <cmath>

namespace qx {

bool FitsQuantity(double quantity) { return std::isfinite(quantity) && std::fabs(quantity) <= kLargestQuantity; }

std::optional<double> TypedNumber(const QString& text, double low, double high) {
    if (!IsNumeric(text))
        return std::nullopt;
    const double value = ToDouble(text);
    // isfinite also turns away NaN, which would pass both range comparisons because every
    // comparison with NaN is false.
    if (!std::isfinite(value) || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<QString> TypedShift(const QString& text) {
    const QString shift = text.trimmed();
    if (shift.isEmpty() || shift == QLatin1String("1") || shift == QLatin1String("2") || shift == QLatin1String("3"))
        return shift;
    return std::nullopt;
}

bool RefuseTyped(QWidget* box, const QString& message) {
    ShowInfo(message);
    if (box && box->isEnabled() && box->isVisible())
        box->setFocus(Qt::OtherFocusReason);
    return false;
}

} // namespace qx
