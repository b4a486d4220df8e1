#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace qx {

// The one check every window's showing passes (showModal, and the report window shown modeless),
// by the window's class name ("frmView"): false, and the window is not shown (the check tells
// why). The shell sets it so that a window its rights table governs opens only for an employee
// holding its right, whatever opens it. Answers the check set before.
using ModalShowingCheck = std::function<bool(const QString& window)>;
ModalShowingCheck setModalShowingCheck(ModalShowingCheck check);

// Whether `window` may come on screen now: it is up already, it shows a document (its property
// "showsDocument" is true), a document is being printed, no check is set, or the check allows it
// (and otherwise has told why).
bool MayShowWindow(const QWidget& window);

// While it lives, the windows shown print a document (a slip, receipt or credit memo, printed by
// its save or again, previewed or not) and come up whatever the check says: a document is part of
// the work the screen's own right allowed, not a report asked for.
class PrintsADocument {
public:
    PrintsADocument();
    ~PrintsADocument();
    PrintsADocument(const PrintsADocument&) = delete;
    PrintsADocument& operator=(const PrintsADocument&) = delete;
};

} // namespace qx
