#pragma once
#include "ScriptedPlatform.h"
#include "SourceTree.h"
#include "TestDatabase.h"
#include "components/CommandWrites.h"
#include "mainwindow/frmPharma.h"
#include "shell/HospitalSettings.h"
#include "shell/Session.h"
#include "shell/Startup.h"
#include "shell/Switches.h"
#include "shell/frmShift.h"
#include "suite/DefaultComponents.h"
#include "suite/frmLogin.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <optional>

namespace qx::test {

// Runs `quillax-db migrate` with `options` on a demo database, as the README has a user switch the
// demo to another site (`--screens all`, `--site ZMX`).
inline void migrateDemo(const TestDatabase& demo, const QStringList& options) {
    QProcess tool;
    tool.start(databaseToolPath(), QStringList{QStringLiteral("migrate"), QStringLiteral("--sqlite"),
                                               demo.url().mid(int(qstrlen("sqlite:")))} + options);
    EXPECT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
}

// The program as the workstation starts it: our components, a demo database named by
// QUILLAX_DB, the login window answered by a demo employee, and the main window at the end.
class DemoProgramTest : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override {
        handlersAreCommands_.reset();
        resetAll();
        qunsetenv("QUILLAX_DB");
        qunsetenv("QUILLAX_HOST_ID");
    }
    static void resetAll() {
        resetSession();
        resetHospitalSettings();
        resetSwitches();
    }
    void startProgram(const TestDatabase& demo, const QString& employee, const QString& password) {
        handlersAreCommands_.reset();
        qputenv("QUILLAX_DB", demo.url().toUtf8());
        qputenv("QUILLAX_HOST_ID", "PHARMA-WS1");
        platform.modal->onShow<suite::frmLogin>([employee, password](suite::frmLogin& w) {
            w.txtEmplNo->setText(employee);
            w.txtPassword->setText(password);
            w.cmdOK->click();
        });
        ComponentFactory factory;
        suite::registerDefaultComponents(factory);
        Main(factory, [] { return std::make_unique<frmPharma>(); });
        // As the program's event loop: every handler is a command from here on.
        handlersAreCommands_.emplace();
    }
    ScriptedPlatform platform;
    // Held from the program's start until the test ends or stops the program.
    std::optional<WritesOnlyInCommands> handlersAreCommands_;
};

// The program over a demo database of the engine the test is given: a PostgreSQL case skips
// where no server is given, as every DbTest case does.
class DemoProgramOnEngineTest : public DemoProgramTest, public ::testing::WithParamInterface<Engine> {
protected:
    void SetUp() override {
        if (GetParam() == Engine::PostgreSQL && !TestDatabase::postgresAvailable())
            GTEST_SKIP() << "PostgreSQL not available: set QUILLAX_TEST_PG (scripts/test does)";
        DemoProgramTest::SetUp();
    }
    // The program started on the demo as the supervisor, the first shift chosen, and its main
    // window up (the workstation's location set).
    void startAtMainWindow(const TestDatabase& demo) {
        platform.modal->onShow<frmShift>([](frmShift& w) {
            w.optFirst->setChecked(true);
            w.cmdOK->click();
        });
        startProgram(demo, QStringLiteral("8"), QStringLiteral("ADMIN"));
        auto* main = dynamic_cast<frmPharma*>(gMainForm.get());
        ASSERT_NE(main, nullptr);
        main->Form_Activate();
    }
};

} // namespace qx::test
