#include "platform/TwipsControls.h"

#include <QApplication>
#include <gmock/gmock.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The windows are tested in the font the program gives them.
    qx::UseDesignFont();
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
