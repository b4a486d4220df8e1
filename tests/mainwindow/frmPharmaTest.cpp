/*
 * Tests the pharmacy main window from start to finish. One test starts the whole program over a
 * demo SQLite database with a scripted login. It then checks the globals that start-up leaves, the
 * status bar after the first activation, and that closing releases the current user. The other
 * test checks that closing asks for confirmation and keeps the window open on No.
 */
#include "DemoProgramFixture.h"
#include "ScriptedPlatform.h"
#include "TestDatabase.h"
#include "mainwindow/frmPharma.h"
#include "shell/HospitalSettings.h"
#include "shell/Startup.h"
#include "shell/Switches.h"
#include "suite/DefaultComponents.h"
#include "suite/frmLogin.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace qx;
using namespace qx::test;

namespace {

class frmPharmaTest : public DemoProgramTest {};

// The program as the workstation starts it: our components, the demo databases, the login window
// answered by a demo pharmacist, and the main window at the end.
TEST_F(frmPharmaTest, StartUpOverTheDemoDataReachesTheMainWindow) {
    TestDatabase demo(Engine::SQLite, true);
    startProgram(demo, QStringLiteral("1001"), QStringLiteral("PHARMA1"));

    // An empty message log means start-up raised no box; if it fails, the joined texts show which
    // boxes appeared.
    EXPECT_TRUE(platform.messages->texts().isEmpty()) << platform.messages->texts().join(u'|').toStdString();
    auto* main = dynamic_cast<frmPharma*>(gMainForm.get());
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(gHostID, QStringLiteral("PHARMA-WS1"));
    EXPECT_EQ(gSiteCode, QStringLiteral("DEMO"));
    EXPECT_EQ(gHospitalName, QStringLiteral("DEMO GENERAL HOSPITAL"));
    EXPECT_EQ(gEmployeeCode, QStringLiteral("1001"));
    // The first Form_Activate clears gFirstActivation and writes the employee name, followed by
    // one space, into the first status panel.
    main->Form_Activate();
    EXPECT_FALSE(gFirstActivation);
    EXPECT_EQ(main->StatusBarPanel1->text(), gEmployeeName + QLatin1Char(' '));
    ASSERT_TRUE(gComponents.gDrugList);

    // With gExitRequested set, close succeeds and, as the next check shows, raises no confirmation
    // box.
    gExitRequested = true;
    EXPECT_TRUE(main->close());
    EXPECT_TRUE(platform.messages->texts().isEmpty());
    EXPECT_FALSE(gComponents.gCurrentUser);  // released with the window
}

TEST_F(frmPharmaTest, ClosingAsksFirst) {
    frmPharma window;
    window.show();
    // The answer is queued before close, so the confirmation box takes No and close returns false.
    platform.messages->answer(vbNo);
    EXPECT_FALSE(window.close());
    EXPECT_EQ(platform.messages->last().text, QStringLiteral("Are you sure to close this program?"));
    EXPECT_EQ(platform.messages->last().buttons(), vbYesNo);
    EXPECT_EQ(platform.messages->last().defaultButton(), 2) << "No: an Enter out of habit keeps the program";
    EXPECT_TRUE(window.isVisible());
    platform.messages->answer(vbYes);
    EXPECT_TRUE(window.close());
}

} // namespace
