#pragma once

namespace qx {

// The one instance of a window that keeps its state between showings: made on first use and
// kept for the whole run, as the program's other windows read it at any time.
template <class Window>
Window& soleWindow() {
    static Window* instance = new Window();
    return *instance;
}

} // namespace qx
