#pragma once
#include <QStringList>
#include <functional>

class QWidget;

namespace qx::test {

// What a user would see wrong in a window shown at its own size, one line per fault: a visible
// control outside its container, two visible controls of one container overlapping, a caption
// cut by its control (the control's font metrics), an "&" drawn as text, an access key used twice.
QStringList layoutProblems(QWidget& window);

// What a keyboard user meets walking a shown window with Tab from the control that has the focus
// when it opens, one line per fault: a Tab that stays put or leaves the window, a ring that never
// comes back to where it began (a trap), a step against reading order (up, or left within a row,
// frames taken as a whole), an enabled input or button that Tab never reaches. A box whose
// validation keeps the focus with a message (messagesShown counts them) ends the walk there; one
// that does so while still empty is a trap.
QStringList tabWalkProblems(QWidget& window, const std::function<qsizetype()>& messagesShown = {});

} // namespace qx::test
