#pragma once
#include <QString>
#include <optional>

class QWidget;

// Values typed into boxes and cells, checked where they are read: a text that is no number, or a
// number the column or the 16-bit quantity cannot hold, never reaches a conversion that fails.
namespace qx {

// A quantity is a 16-bit whole number on every screen and in every save.
constexpr double kLargestQuantity = 32767;
// Money columns hold ten digits, two of them after the point.
constexpr double kLargestAmount = 99999999.99;

// Whether a number read from typed text fits the 16-bit quantity (negative ones included).
bool FitsQuantity(double quantity);
// The number a typed text reads as a whole, between low and high; nothing otherwise (empty text,
// letters, an exponent beyond the range, a number out of the range).
std::optional<double> TypedNumber(const QString& text, double low, double high);
// A shift typed into a shift box: empty (every shift), "1", "2" or "3", blanks around ignored.
std::optional<QString> TypedShift(const QString& text);
// Tells `message` in an information box and puts the focus back in `box`; false always, so that a
// check can end with `return RefuseTyped(box, "... is invalid.")`.
bool RefuseTyped(QWidget* box, const QString& message);

} // namespace qx
