#pragma once
#include <QStringList>

class QWidget;

namespace qx::test {

// What a user would see wrong in a window shown at its own size, one line per fault: a visible
// control outside its container, two visible controls of one container overlapping, a caption
// cut by its control (the control's font metrics), an "&" drawn as text, an access key used twice.
QStringList layoutProblems(QWidget& window);

} // namespace qx::test
