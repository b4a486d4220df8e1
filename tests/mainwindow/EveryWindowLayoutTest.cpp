#include "DemoProgramFixture.h"
#include "WindowLayout.h"
#include "cash/CashWindowOpeners.h"
#include "charging/frmCardMaster.h"
#include "components/PlatformServices.h"
#include "mainwindow/WorkQueueWindowOpeners.h"
#include "posting/PostingWindowOpeners.h"
#include "prescriptions/PrescriptionWindowOpeners.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportWindows.h"
#include "requests/RequestWindowOpeners.h"
#include "returns/ReturnWindowOpeners.h"
#include "shell/Session.h"
#include "shell/WindowOpeners.h"

#include <QApplication>
#include <map>

namespace qx::test {
namespace {

// Every window the program can open, each at its own size over the demo data as the chief
// pharmacist sees it: nothing outside, nothing on top of another control, no caption cut, no
// "&" drawn, no access key twice; Tab walks it in reading order and reaches every control.
class EveryWindowLayoutTest : public DemoProgramTest {
protected:
    void TearDown() override {
        ClearWindowOpeners();
        gMainForm.reset();
        gComponents.releaseInMainWindowOrder();
        DemoProgramTest::TearDown();
    }
};

TEST_F(EveryWindowLayoutTest, EveryWindowShowsItsControlsWholeAndApart) {
    TestDatabase demo(Engine::SQLite, true);
    startProgram(demo, QStringLiteral("8"), QStringLiteral("ADMIN"));
    ASSERT_TRUE(gMainForm);

    RegisterReportOpeners();
    RegisterCashWindowOpeners();
    RegisterPostingWindowOpeners();
    RegisterPrescriptionWindowOpeners();
    RegisterReportWindowOpeners();
    RegisterRequestWindowOpeners();
    RegisterReturnWindowOpeners();
    RegisterWorkQueueWindowOpeners();

    // Windows whose Tab order is their own, not reading order (each window's test walks it); Tab
    // must still reach every control and come round.
    const std::map<QString, const char*> ownTabOrder = {
        {QStringLiteral("qx::frmCardMaster"),
         "the holder's names come straight after the card number, the card type after them"},
    };
    std::map<QString, QStringList> problemsByWindow;
    const auto inspect = [&](QWidget& window) {
        const QString name = QString::fromLatin1(window.metaObject()->className());
        if (problemsByWindow.count(name))
            return;
        problemsByWindow[name] = layoutProblems(window);
        // A box validated when it is left answers with a message or a look-up list.
        QStringList tabProblems = tabWalkProblems(
            window, [this] { return platform.messages->texts().size() + platform.modal->shown().size(); });
        if (ownTabOrder.count(name))
            tabProblems.removeIf([](const QString& p) { return p.startsWith(QStringLiteral("Tab goes back")); });
        problemsByWindow[name] += tabProblems;
    };
    platform.modal->onAnyShow(inspect);
    // Windows shown modeless (the stock card) stay open beside the main window.
    const auto inspectModeless = [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window != dynamic_cast<QWidget*>(gMainForm.get())) {
                inspect(*window);
                window->close();
            }
    };
    const QStringList names = WindowOpenerNames();
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        OpenWindow(name);
        inspectModeless();
    }
    // The main window is walked with Tab too (its location caption and shadow overlap by design).
    problemsByWindow[QStringLiteral("qx::frmPharma")] = tabWalkProblems(*dynamic_cast<QWidget*>(gMainForm.get()));
    // The card registration, which only the cash assessment's card boxes open.
    frmCardMaster registration;
    showModal(registration);

    QStringList report;
    for (const auto& [window, problems] : problemsByWindow)
        for (const QString& problem : problems)
            report << window + QStringLiteral(": ") + problem;
    EXPECT_TRUE(report.isEmpty()) << report.size() << " faults in " << problemsByWindow.size() << " windows\n"
                                  << report.join(u'\n').toStdString();
    EXPECT_GT(problemsByWindow.size(), 20u) << QStringList(platform.modal->shown()).join(u' ').toStdString();
    // The program goes before its database does.
    gMainForm.reset();
    gComponents.releaseInMainWindowOrder();
}

} // namespace
} // namespace qx::test
