// Every question whose Yes throws entries away is asked one way, with No as its default.
#include "ScriptedPlatform.h"
#include "SourceTree.h"
#include "components/PlatformServices.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace qx {
namespace {

TEST(DiscardQuestionTest, EnterKeepsTheEntriesAndOnlyYesThrowsThemAway) {
    ScriptedPlatform platform;
    EXPECT_FALSE(MayDiscardEntries(QStringLiteral("You have unsaved entry.  Do you wish to exit?"), vbInformation));
    const auto& asked = platform.messages->last();
    EXPECT_EQ(asked.buttons(), vbYesNo);
    EXPECT_EQ(asked.icon(), vbInformation);
    EXPECT_EQ(asked.defaultButton(), 2);
    EXPECT_EQ(asked.answer, vbNo);
    platform.messages->answer(vbYes);
    EXPECT_TRUE(MayDiscardEntries(QStringLiteral("Data will not be saved, do you wish to exit?"), vbQuestion));
    EXPECT_EQ(platform.messages->last().icon(), vbQuestion);
}

// A screen that asks its own message box about entries it would lose could forget the default:
// every such question in the program goes through the one function instead.
TEST(DiscardQuestionTest, NoScreenAsksItsOwnDiscardQuestion) {
    const QRegularExpression ownBox(QString::fromLatin1(R"re(MsgBox\(\s*QStringLiteral\("([^"]*)")re"));
    const QRegularExpression losing(QStringLiteral("unsaved|not be saved|without saving|discard"),
                                    QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    QDirIterator files(test::sourcePath(QStringLiteral("src")), {QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    int read = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        ++read;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = ownBox.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch box = match.next();
            if (losing.match(box.captured(1)).hasMatch())
                found << file.fileName() + QStringLiteral(": ") + box.captured(1);
        }
    }
    EXPECT_GT(read, 100);
    EXPECT_EQ(found, QStringList());
}

} // namespace
} // namespace qx
