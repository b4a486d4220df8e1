#include "platform/TwipsControls.h"

#include <QApplication>
#include <gmock/gmock.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The machine's own printers stay out of the tests: a test prints into a folder of its own,
    // and one that forgets to must fail as on a workstation without a printer, not send paper.
    qputenv("CUPS_SERVER", "/nonexistent/quillax-tests/cups.sock");
    QApplication app(argc, argv);
    // The windows are tested in the font the program gives them.
    qx::UseDesignFont();
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
