/*
 * Exercises the charge-slip copies dialog in its two modes. In slip mode OK leaves the typed count
 * in NumCopies and writes no setting. With fromMain set, OK saves the typed count as the stored
 * setting, leaves NumCopies at 0 and clears fromMain. Each test builds a ScriptedPlatform first so
 * settings and message boxes go to it.
 */
#include "charging/SlipPrinting.h"
#include "charging/frmChargeSlipCopies.h"
#include "components/PlatformServices.h"
#include "platform/UpDown.h"
#include "support/ScriptedPlatform.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace qx;

namespace {

// Reads the stored count back; the "(none)" default tells a setting that was never written apart
// from any saved value.
QString storedCopies() {
    return GetSetting(QStringLiteral("Ruzari Zozoze"), QStringLiteral("Settings"), QStringLiteral("ChargeSlipCopies"),
                      QStringLiteral("(none)"));
}

TEST(frmChargeSlipCopiesTest, SlipModeAnswersTheTypedCountRoundedHalfToEven) {
    ScriptedPlatform platform;
    frmChargeSlipCopies form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("ChargeslipCopies"));
    // Typed text and the expected NumCopies: 2.5 gives 2 and 3.5 gives 4 (half to even), while
    // "x", a negative and an empty box all give 0 and still close the form.
    const std::pair<const char*, qint16> typed[] = {{"3", 3}, {"2.5", 2}, {"3.5", 4}, {"x", 0}, {"-2", 0}, {"", 0}};
    for (const auto& [text, copies] : typed) {
        SCOPED_TRACE(text);
        // The same form is shown again on each pass, so these checks prove that every showing
        // resets the box to 1 and NumCopies to 0.
        form.show();
        EXPECT_EQ(form.txtCopies->text(), QStringLiteral("1"));
        EXPECT_EQ(form.NumCopies, 0);
        form.txtCopies->setText(QString::fromLatin1(text));
        form.cmdOK->click();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.NumCopies, copies);
    }
    EXPECT_EQ(storedCopies(), QStringLiteral("(none)"));
}

TEST(frmChargeSlipCopiesTest, MoreCopiesThanTheSpinnerOffersAreRefusedInBothModes) {
    ScriptedPlatform platform;
    for (const bool settings : {false, true}) {
        // Unlike "x", which answers 0, these are read as numbers and refused; the eleven-digit one
        // is past the qint16 range.
        for (const char* text : {"100", "1e9", "9999", "99999999999"}) {
            SCOPED_TRACE(std::string(text) + (settings ? " settings" : " slip"));
            frmChargeSlipCopies form;
            form.fromMain = settings;
            form.show();
            platform.messages->clear();
            form.txtCopies->setText(QString::fromLatin1(text));
            form.cmdOK->click();
            EXPECT_EQ(platform.messages->texts(), QStringList{QStringLiteral("# of Copies is invalid.")});
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(form.NumCopies, 0);
            EXPECT_EQ(storedCopies(), QStringLiteral("(none)"));
        }
    }
}

TEST(frmChargeSlipCopiesTest, CloseBoxLeavesNoCopies) {
    ScriptedPlatform platform;
    frmChargeSlipCopies form;
    form.show();
    form.txtCopies->setText(QStringLiteral("5"));
    form.close();
    EXPECT_EQ(form.NumCopies, 0);
}

TEST(frmChargeSlipCopiesTest, SpinnerWritesItsValueIntoTheBox) {
    ScriptedPlatform platform;
    frmChargeSlipCopies form;
    form.show();
    form.UpDown1->upButton()->click();
    EXPECT_EQ(form.txtCopies->text(), QStringLiteral("2"));
    form.cmdOK->click();
    EXPECT_EQ(form.NumCopies, 2);
}

TEST(frmChargeSlipCopiesTest, SettingsModeEditsTheStoredCopiesForOneShowing) {
    ScriptedPlatform platform;
    SaveChargeSlipCopies(QStringLiteral("3"));
    frmChargeSlipCopies form;
    form.fromMain = true;
    form.show();
    EXPECT_EQ(form.txtCopies->text(), QStringLiteral("3"));
    // Only the leading 4 of "4 copies" is stored, and the trailing text does not make the entry
    // invalid.
    form.txtCopies->setText(QStringLiteral("4 copies"));
    form.cmdOK->click();
    EXPECT_EQ(storedCopies(), QStringLiteral("4"));
    EXPECT_EQ(form.NumCopies, 0);
    EXPECT_FALSE(form.fromMain);

    form.show();  // a charging screen's turn: slip mode again
    // Slip mode starts at 1 rather than the stored 4, and its OK leaves the setting alone.
    EXPECT_EQ(form.txtCopies->text(), QStringLiteral("1"));
    form.cmdOK->click();
    EXPECT_EQ(storedCopies(), QStringLiteral("4"));
    EXPECT_EQ(form.NumCopies, 1);
}

} // namespace
