#pragma once
#include <QString>

class QWidget;

namespace qx {

// The one rule for a discount percentage typed on any screen: a plain number from 0 to 100, blanks
// and one trailing percent sign allowed. An empty box means no discount where `emptyIsNone`.
bool IsDiscountPercentage(const QString& text, bool emptyIsNone = false);

// A rate the discount computations take: one from 0 to 100.
bool IsDiscountRate(double rate);

// True when `text` is such a percentage; else tells "<name> must be a number from 0 to 100." and
// gives `box` the focus with its text selected.
bool AcceptDiscountPercentage(const QString& text, const QString& name, QWidget* box, bool emptyIsNone = true);

} // namespace qx
