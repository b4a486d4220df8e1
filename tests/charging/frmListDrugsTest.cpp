/*
 * Checks how the location chooser is answered by keys and clicks, reusing one frmListDrugs across
 * showings. use() arms the scripted modal runner to make the shown chooser active and run the
 * callback, then shows it modally; LocationID is read after showModal returns. Regular gives 20
 * and special gives 109.
 */
#include "ScriptedPlatform.h"
#include "charging/frmListDrugs.h"
#include "platform/WidgetInput.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace qx;
using namespace qx::test;

namespace {

// A plain letter: the cases expect it, typed on the focused special option, to choose that option.
const KeyStroke kLetterQ{Qt::Key_Q, QStringLiteral("q")};

class frmListDrugsTest : public ::testing::Test {
protected:
    void use(const std::function<void(frmListDrugs&)>& act) {
        platform.modal->onNextShow([&](QWidget& w) {
            showActive(&w);
            act(static_cast<frmListDrugs&>(w));
        });
        showModal(chooser);
    }
    static void press(const std::vector<KeyStroke>& keys) {
        // Each key goes to whatever has focus at that moment, so earlier keys steer where later
        // ones land.
        for (const KeyStroke& k : keys)
            pressKey(QApplication::focusWidget(), k.key, k.text);
    }
    ScriptedPlatform platform;
    frmListDrugs chooser;
};

TEST_F(frmListDrugsTest, KeysChooseTheLocation) {
    struct Case { const char* name; std::vector<KeyStroke> keys; QString location; } cases[] = {
        {"enter at once on OK", {kEnter}, "20"},
        {"tab to regular, enter", {kTab, kEnter}, "20"},
        {"tab, down to special, enter", {kTab, kDown, kEnter}, "109"},
        {"special by a letter", {kTab, kDown, kLetterQ}, "109"},
        {"escape on an option closes, choosing nothing", {kTab, kDown, kEsc}, ""},
        {"space on regular", {kTab, kDown, kUp, kSpace}, "20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before each case, so an empty result shows that nothing was chosen rather than a
        // value left over from the last case.
        chooser.setLocationID(QString());
        use([&](frmListDrugs& d) {
            // Every showing starts with regular checked and focus on OK, whatever was chosen
            // before.
            EXPECT_TRUE(d.Option1[0]->isChecked());
            EXPECT_EQ(QApplication::focusWidget(), d.Command1);
            press(c.keys);
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(chooser.LocationID(), c.location);
        EXPECT_FALSE(chooser.isVisible());
    }
    EXPECT_EQ(platform.modal->leftOpen(), 0);
}

// Escape closes the chooser as every picker closes: the location stays what it was.
TEST_F(frmListDrugsTest, EscapeClosesKeepingTheLocationAndEachUseStartsOnRegular) {
    chooser.setLocationID(QStringLiteral("109"));
    use([](frmListDrugs& d) {
        pressKey(d.Command1, kEsc.key, kEsc.text);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(chooser.LocationID(), QStringLiteral("109"));
    chooser.setLocationID(QStringLiteral("20"));
    use([](frmListDrugs& d) {
        click(d.Option1[1], QPoint(8, d.Option1[1]->height() / 2));
        EXPECT_TRUE(d.Option1[1]->isChecked());
        EXPECT_TRUE(d.isVisible());  // a click selects without choosing
        click(d.Command1, d.Command1->rect().center());
    });
    EXPECT_EQ(chooser.LocationID(), QStringLiteral("109"));
    // Though 109 was chosen last, this showing starts on regular again, so OK gives 20.
    use([](frmListDrugs& d) {
        EXPECT_TRUE(d.Option1[0]->isChecked());
        click(d.Command1, d.Command1->rect().center());
    });
    EXPECT_EQ(chooser.LocationID(), QStringLiteral("20"));
}

} // namespace
