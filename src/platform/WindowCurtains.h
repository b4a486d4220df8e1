#pragma once
#include <QPointer>
#include <QWidget>
#include <vector>

namespace qx {

// Plain panels over every window that is open, for as long as this object lives: a locked
// workstation shows nothing of the patients and medicines its windows hold to whoever passes.
class WindowCurtains {
public:
    // Covers every visible top-level window except `uncovered`.
    explicit WindowCurtains(const QWidget* uncovered);
    ~WindowCurtains();
    WindowCurtains(const WindowCurtains&) = delete;
    WindowCurtains& operator=(const WindowCurtains&) = delete;

    // The object name of each panel.
    static const char* const kCurtainName;

private:
    std::vector<QPointer<QWidget>> curtains_;
};

} // namespace qx
