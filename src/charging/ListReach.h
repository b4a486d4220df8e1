#pragma once
#include <QString>

class QLabel;
class QWidget;

namespace qx {

// "showing the newest 5,000 — narrow the search": what a window says while its list holds only
// the newest of what matches (a list procedure's output @ShowsNewestOnly).
QString ListReachWords();

// A label named lblListReach with those words, hidden until a list is cut.
QLabel* NewListReachLabel(QWidget* parent);

} // namespace qx
