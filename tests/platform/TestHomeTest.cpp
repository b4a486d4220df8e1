// The tests' own home: whatever a test writes through the user's folders (settings, the file
// dialogs' history, caches) stays in the test run's folder, never in the home of whoever runs them.
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace qx::test {
namespace {

TEST(TestHomeTest, EveryFolderOfTheUserIsTheTestRunsOwn) {
    const QString home = qEnvironmentVariable("QUILLAX_TEST_HOME");
    if (home.isEmpty())
        GTEST_SKIP() << "runs under CTest, which gives the tests their own home";
    const QString folders[] = {
        QDir::homePath(),
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation),
        QSettings(QStringLiteral("QtProject")).fileName(),
        QSettings(QStringLiteral("Quillax"), QStringLiteral("Quillax")).fileName(),
    };
    for (const QString& folder : folders)
        EXPECT_TRUE(folder.startsWith(home + QLatin1Char('/')) || folder == home) << folder.toStdString();
}

} // namespace
} // namespace qx::test
