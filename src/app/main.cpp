/*
 * Starts the pharmacy application. It tunes the process, builds the Qt application and installs
 * the platform and input-box services. It registers the default components and each module's
 * window openers. Then it runs the start-up, and any error that escapes is reported instead of
 * ending the process. The event loop runs only when start-up left a main form. Afterwards the main
 * form is released first, then the components.
 */
#include "cash/CashWindowOpeners.h"
#include "components/CommandWrites.h"
#include "components/ComponentFactory.h"
#include "mainwindow/WorkQueueWindowOpeners.h"
#include "mainwindow/frmPharma.h"
#include "platform/ErrorHandling.h"
#include "platform/FocusedButtonEnter.h"
#include "platform/StartupTuning.h"
#include "platform/TwipsControls.h"
#include "platform/QtInputBox.h"
#include "platform/QtPlatformServices.h"
#include "posting/PostingWindowOpeners.h"
#include "prescriptions/PrescriptionWindowOpeners.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportWindows.h"
#include "requests/RequestWindowOpeners.h"
#include "returns/ReturnWindowOpeners.h"
#include "shell/Session.h"
#include "shell/Startup.h"
#include "suite/DefaultComponents.h"

#include <QApplication>

int main(int argc, char** argv) {
    qx::tuneProcessAtStartup();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillax"));
    QApplication::setOrganizationName(QStringLiteral("Quillax"));
    qx::UseDesignFont();
    qx::PressFocusedButtonOnEnter();
    qx::installPlatformServices(qx::qtPlatformServices());
    qx::installInputBoxService(std::make_shared<qx::QtInputBox>());

    qx::ComponentFactory factory;
    qx::suite::registerDefaultComponents(factory);
    qx::RegisterReportOpeners();
    qx::RegisterCashWindowOpeners();
    qx::RegisterPostingWindowOpeners();
    qx::RegisterPrescriptionWindowOpeners();
    qx::RegisterReportWindowOpeners();
    qx::RegisterRequestWindowOpeners();
    qx::RegisterReturnWindowOpeners();
    qx::RegisterWorkQueueWindowOpeners();
    // The start-up is no user's command: it logs in and records the session.
    try {
        // The factory lambda makes the main window only when start-up asks for it, so a failed
        // login never builds one.
        qx::Main(factory, [] { return std::make_unique<qx::frmPharma>(); });
    } catch (...) {
        qx::reportUnhandledError();
    }

    // Start-up that ended without a main window leaves nothing to run.
    int exitCode = 0;
    if (qx::gMainForm) {
        // The guard is scoped to this block, so it is alive for exactly as long as the event loop
        // runs and no longer.
        const qx::WritesOnlyInCommands handlersAreCommands;
        exitCode = app.exec();
    }
    // The main form is destroyed before the components are released, and this order is kept even
    // when start-up failed and the form is already empty.
    qx::gMainForm.reset();
    qx::gComponents.releaseInMainWindowOrder();
    return exitCode;
}
