#include "HandOverFixture.h"
#include "SourceTree.h"
#include "charging/ReportOpeners.h"
#include "charging/frmView.h"
#include "platform/QtModalService.h"
#include "reports/ReportCatalogue.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWindow>

namespace qx::test {
namespace {

// The program's real modal loops (the dialogs' own and the modal service's), with the test's
// action run from inside each loop once the window is up, as a user acts on it there.
class LoopingModalService : public ModalService {
public:
    using Action = std::function<void(QWidget&)>;
    void onShow(const QString& className, Action action) { actions_[className] = std::move(action); }
    void showModal(QWidget& window) override {
        const auto found = actions_.find(QString::fromLatin1(window.metaObject()->className()));
        if (found != actions_.end())
            actWhenShown(QPointer<QWidget>(&window), found->second);
        real_.showModal(window);
    }

private:
    // Acts once the window is on screen: a wait on the database while it loads runs the event loop
    // before the window shows, and an action tried then would leave its modal loop waiting. It
    // keeps trying however long that takes on a loaded machine, so that no window is left up with
    // nobody to close it.
    static void actWhenShown(QPointer<QWidget> guard, Action action, bool firstTry = true) {
        QTimer::singleShot(firstTry ? 0 : 10, guard.data(), [guard, action] {
            QCoreApplication::processEvents();
            if (!guard)
                return;
            if (!guard->isVisible()) {
                actWhenShown(guard, action, false);
                return;
            }
            action(*guard);
            // A window its action left open would keep the loop, and the test, waiting.
            if (guard && guard->isVisible()) {
                ADD_FAILURE() << guard->metaObject()->className() << " left open";
                guard->hide();
            }
        });
    }

    std::map<QString, Action> actions_;
    QtModalService real_;
};

const QString kPreviewed = QStringLiteral("PatientsWithDischargeNotice.rpt");

// With the report catalogue and the previewed report's file.
class frmPharmaLockTest : public HandOverTestOn<DbTest> {
protected:
    void SetUp() override {
        HandOverTestOn<DbTest>::SetUp();
        RegisterReportOpeners();
        const QDir reports(QDir(platform.folders->program).filePath(QStringLiteral("Reports")));
        reports.mkpath(QStringLiteral("."));
        QFile::copy(sourcePath(QStringLiteral("Reports/") + kPreviewed), reports.filePath(kPreviewed));
    }
    void TearDown() override {
        ReleaseReportWindow();
        ClearReportOpeners();
        HandOverTestOn<DbTest>::TearDown();
    }
};

// Hand-overs at the Log-Off command and at the idle lock, over report previews and dialogs, in
// the real modal loops: each time the lock is the one modal window, centred over the main
// window, in front, painted and with the focus in the employee number, and the program never
// asks to close.
TEST_P(frmPharmaLockTest, FiftyHandOversKeepTheLockCentredInFrontAndFocused) {
    auto window = openWindow();
    auto looping = std::make_shared<LoopingModalService>();
    PlatformServices services = platformServices();
    services.modal = looping;
    ScopedPlatformServices scope(services);
    window->Show();
    QCoreApplication::processEvents();

    frmLogOff& lock = frmLogOff::Default();
    QString employee;
    QString password;
    int locks = 0;
    looping->onShow(QStringLiteral("qx::frmLogOff"), [&](QWidget&) {
        ++locks;
        EXPECT_TRUE(lock.Locked());
        EXPECT_EQ(QApplication::activeModalWidget(), &lock) << "hand-over " << locks;
        EXPECT_EQ(QApplication::activeWindow(), &lock) << "hand-over " << locks;
        EXPECT_EQ(QApplication::focusWidget(), lock.txtEmplNo) << "hand-over " << locks;
        EXPECT_TRUE(lock.windowHandle() && lock.windowHandle()->isExposed()) << "hand-over " << locks;
        const QPoint offset = lock.frameGeometry().center() - window->frameGeometry().center();
        EXPECT_LE(offset.manhattanLength(), 2) << "hand-over " << locks << " off centre by " << offset.x() << ','
                                               << offset.y();
        // The idle tick goes on under the lock and opens no second one.
        idleLock(*window);
        EXPECT_EQ(QApplication::activeWindow(), &lock);
        unlockByKeys(lock, employee, password);
    });
    const auto chooseTheShiftAgain = [](QWidget& w) {
        auto& shift = static_cast<frmShift&>(w);
        shift.optFirst->setChecked(true);
        shift.cmdOK->click();
    };
    const auto preview = [] {
        frmView& report = ReportWindow();
        report.setWhatReport(17);
        showModal(report);
    };

    for (int i = 0; i < 50; ++i) {
        const QString working = gEmployeeCode;
        employee = i % 2 ? QStringLiteral("8") : QStringLiteral("1002");
        password = i % 2 ? QStringLiteral("ADMIN") : QStringLiteral("PHARMA2");
        looping->onShow(QStringLiteral("qx::frmView"), [](QWidget& w) { w.close(); });
        looping->onShow(QStringLiteral("qx::frmShift"), chooseTheShiftAgain);
        switch (i % 5) {
        case 0:
            window->mnuLogOff->trigger();
            break;
        case 1:
            idleLock(*window);
            break;
        case 2: {  // the idle lock over a report preview: it comes up and stays only for whoever may view reports
            bool previewed = false;
            looping->onShow(QStringLiteral("qx::frmView"), [&](QWidget& w) {
                previewed = true;
                idleLock(*window);
                EXPECT_EQ(w.isVisible(), employee == QStringLiteral("8")) << "hand-over " << i + 1;
                w.close();
            });
            preview();
            EXPECT_EQ(previewed, working == QStringLiteral("8")) << "hand-over " << i + 1;
            if (!previewed)
                idleLock(*window);
            break;
        }
        case 3:  // the idle lock over a dialog
            looping->onShow(QStringLiteral("qx::frmShift"), [&](QWidget& w) {
                idleLock(*window);
                chooseTheShiftAgain(w);
            });
            window->mnuChangeShift->trigger();
            break;
        case 4:  // a preview and a dialog come and go before the Log-Off
            preview();
            window->mnuChangeShift->trigger();
            window->mnuLogOff->trigger();
            break;
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(locks, i + 1) << "no lock at hand-over " << i + 1 << ": "
                                << platform.messages->texts().join(u'|').toStdString();
        EXPECT_FALSE(lock.isVisible());
        EXPECT_FALSE(lock.Locked());
        EXPECT_TRUE(window->isVisible()) << "hand-over " << i + 1;
        EXPECT_EQ(gEmployeeCode, employee);
    }
    EXPECT_FALSE(platform.messages->texts().contains(QStringLiteral("Are you sure to close this program?")));
    EXPECT_EQ(platform.programEnd->ended(), 0);
}

QX_ON_BOTH_ENGINES(frmPharmaLockTest);

} // namespace
} // namespace qx::test
