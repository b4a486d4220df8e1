#include "Builders.h"
#include "LoggedInFixture.h"
#include "ScriptedPlatform.h"
#include "TestDatabase.h"
#include "shell/WorkingEmployee.h"

#include <QDialog>

namespace qx::test {
namespace {

class WorkingEmployeeTest : public LoggedInTestOn<DbTest> {
protected:
    ScriptedPlatform platform;
};

// A screen remembers who opened it; after a hand-over its saves ask the right of whoever works
// now, read from his rights row at that moment.
TEST_P(WorkingEmployeeTest, ASaveAfterAHandOverAsksTheRightOfTheEmployeeWorking) {
    savePharmacyRights(db(), QStringLiteral("1001"), QStringLiteral("100000000"));
    NoteWindowOpeners();
    gEmployeeCode = QStringLiteral("8");
    QDialog screen;
    screen.show();
    ASSERT_EQ(WindowOpenedBy(screen), QStringLiteral("8"));

    struct Case { const char* working; PharmaRight right; bool allowed; };
    const Case cases[] = {
        {"8", &PharmaUserRights::canManualPosting, true},     // he opened it: no rights row needed
        {" 8 ", &PharmaUserRights::canCorrection, true},      // blanks aside
        {"1002", &PharmaUserRights::canManualPosting, false},  // no rights row
        {"1001", &PharmaUserRights::canManualPosting, true},
        {"1001", &PharmaUserRights::canCorrection, false},
    };
    for (const Case& c : cases) {
        gEmployeeCode = QString::fromLatin1(c.working);
        platform.messages->clear();
        EXPECT_EQ(WorkingEmployeeMay(c.right, screen), c.allowed) << c.working;
        EXPECT_EQ(platform.messages->texts(),
                  c.allowed ? QStringList() : QStringList{QStringLiteral("Unauthorized Access...")})
            << c.working;
    }
    // Rights given meanwhile count at once.
    gEmployeeCode = QStringLiteral("1002");
    savePharmacyRights(db(), QStringLiteral("1002"), QStringLiteral("100000000"));
    EXPECT_TRUE(WorkingEmployeeMay(&PharmaUserRights::canManualPosting, screen));

    // Shown again by another employee, the screen is his.
    screen.hide();
    gEmployeeCode = QStringLiteral("1003");
    screen.show();
    EXPECT_EQ(WindowOpenedBy(screen), QStringLiteral("1003"));
    EXPECT_TRUE(WorkingEmployeeMay(&PharmaUserRights::canManualPosting, screen));
}

QX_ON_BOTH_ENGINES(WorkingEmployeeTest);

} // namespace
} // namespace qx::test
