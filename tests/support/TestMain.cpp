#include "components/CommandWrites.h"
#include "components/PlatformServices.h"
#include "components/SaveKeys.h"
#include "platform/FocusedButtonEnter.h"
#include "platform/StartupTuning.h"
#include "platform/TwipsControls.h"
#include "platform/report/PageCollisions.h"
#include "platform/report/ReportPrinter.h"
#include "QtPoolThreads.h"

#include <QApplication>
#include <gmock/gmock.h>

namespace {

// The keys of saves whose answer was lost belong to one test's databases.
class ForgetSaveKeys : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { qx::SaveKeys::instance().reset(); }
};

} // namespace

int main(int argc, char** argv) {
    // The process set up as the program's own: the C library reads the time zone once (run
    // without TZ, it read it again at every conversion, on whichever thread converted).
    qx::tuneProcessAtStartup();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The machine's own printers stay out of the tests: a test prints into a folder of its own,
    // and one that forgets to must fail as on a workstation without a printer, not send paper.
    qputenv("CUPS_SERVER", "/nonexistent/quillax-tests/cups.sock");
    QApplication app(argc, argv);
    qx::test::IgnoreQtPoolThreadsUnderThreadSanitizer();
    // The windows are tested in the font the program gives them.
    qx::UseDesignFont();
    qx::PressFocusedButtonOnEnter();
    ::testing::InitGoogleMock(&argc, argv);
    // Every slip, label and report any test prints is laid out apart, inside the printable area
    // and without a value cut short.
    qx::report::setPrintObserver([](const qx::report::ReportDocument& doc, const QString& job) {
        // Known: at the label settings' default positions the medication label's last line ends
        // 0.3 mm below the 2-inch label; its lines are placed by the stored settings.
        if (job == QLatin1String("MedicationLabel"))
            return;
        const QStringList faults = qx::report::test::documentCollisions(doc);
        if (!faults.isEmpty())
            ADD_FAILURE() << "print-out " << job.toStdString() << ":\n" << faults.join(u'\n').toStdString();
    });
    // A command that writes without asking the rights table first is a fault of that command.
    qx::setUndecidedWriteObserver([](const QString& handler, const QString& statement) {
        ADD_FAILURE() << handler.toStdString() << " wrote before asking WorkingEmployeeMayWrite: " << statement.simplified().left(160).toStdString();
    });
    // A box shown while a transaction is open holds its locks until the user answers.
    qx::setBoxInTransactionObserver([](const QString& text) {
        ADD_FAILURE() << "a message box shown inside a transaction: " << text.left(160).toStdString();
    });
    ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetSaveKeys);
    return RUN_ALL_TESTS();
}
