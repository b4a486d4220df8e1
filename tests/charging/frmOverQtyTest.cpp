/*
 * Covers the over-quantity prompt: the static check deciding whether to ask, how the line is
 * shown, and which inputs answer it. use() arms the scripted modal runner with the callback and
 * shows the one prompt modally, so each callback must answer it. Choice keeps the last answer
 * across showings: 1 for yes and 2 for no.
 */
#include "ScriptedPlatform.h"
#include "charging/frmOverQty.h"
#include "platform/PictureButton.h"
#include "platform/WidgetInput.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace qx;
using namespace qx::test;

namespace {

class frmOverQtyTest : public ::testing::Test {
protected:
    void use(const std::function<void(frmOverQty&)>& act) {
        platform.modal->onNextShow([&](QWidget& w) { act(static_cast<frmOverQty&>(w)); });
        showModal(prompt);
    }
    ScriptedPlatform platform;
    frmOverQty prompt;
};

TEST_F(frmOverQtyTest, AsksOnlyAboveTheLimits) {
    // The cases fit asking when the quantity passes 100 or quantity times price passes 5000. So
    // 101 × 1 and 10 × 500.01 = 5000.1 ask, while 100 × 50.00 = 5000 and 1 × 5000.0 do not.
    struct Case { double quantity, unitPrice; bool asks; } cases[] = {
        {101, 1.00, true}, {100, 50.00, false}, {10, 500.01, true}, {100, 1.00, false}, {1, 5000.0, false}, {1, 5000.01, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frmOverQty::needsConfirmation(c.quantity, c.unitPrice), c.asks) << c.quantity << " x " << c.unitPrice;
}

TEST_F(frmOverQtyTest, ShowsTheEntryAsTyped) {
    struct Case { double quantity, unitPrice; QString quantityText, priceText, totalText; } cases[] = {
        {150, 12.5, "150", "12.50", "1875.00"},
        {2.5, 0.5, "2.5", ".50", "1.25"},
        {1, 0.25, "1", ".25", ".25"},
        {120, 1234567.891, "120", "1234567.89", "148148146.92"},
    };
    for (const Case& c : cases) {
        prompt.setDrugName(QStringLiteral("PARACETAMOL 500 MG TABLET"));
        prompt.setQuantity(c.quantity);
        prompt.setUnitPrice(c.unitPrice);
        use([&](frmOverQty& p) {
            EXPECT_EQ(p.lblLabel[0]->text(), QStringLiteral("PARACETAMOL 500 MG TABLET"));
            EXPECT_EQ(p.lblLabel[4]->text(), c.quantityText);
            EXPECT_EQ(p.lblLabel[5]->text(), c.priceText);
            EXPECT_EQ(p.lblLabel[6]->text(), c.totalText);
            click(p.imgYes, p.imgYes->rect().center());
        });
    }
}

TEST_F(frmOverQtyTest, AnswersByClickAndEscapeOnly) {
    use([](frmOverQty& p) { click(p.imgNo, p.imgNo->rect().center()); });
    EXPECT_EQ(prompt.Choice(), 2);
    use([](frmOverQty& p) { click(p.imgYes, p.imgYes->rect().center()); });
    EXPECT_EQ(prompt.Choice(), 1);

    use([](frmOverQty& p) {
        pressKey(&p, Qt::Key_Return, QStringLiteral("\r"));
        pressKey(&p, Qt::Key_Tab, QStringLiteral("\t"));
        EXPECT_TRUE(p.isVisible());  // Enter answers nothing
        EXPECT_EQ(p.Choice(), 1);    // the last answer until this one is given
        // Escape answers no, changing Choice from 1 to 2.
        pressKey(&p, Qt::Key_Escape, QStringLiteral("\x1b"));
    });
    EXPECT_EQ(prompt.Choice(), 2);
    EXPECT_EQ(platform.modal->leftOpen(), 0);
}

// The keyboard alone answers: Y for YES, N for NO, whatever the letter case.
TEST_F(frmOverQtyTest, AnswersTheLettersOfItsButtons) {
    struct Case { Qt::Key key; const char* text; qint16 choice; } cases[] = {
        {Qt::Key_Y, "y", 1}, {Qt::Key_N, "n", 2}, {Qt::Key_Y, "Y", 1}, {Qt::Key_N, "N", 2},
    };
    for (const Case& c : cases) {
        // The single key press closes the prompt with no click, in either letter case.
        use([&](frmOverQty& p) { pressKey(&p, c.key, QString::fromLatin1(c.text)); });
        EXPECT_EQ(prompt.Choice(), c.choice) << c.text;
        EXPECT_EQ(platform.modal->leftOpen(), 0) << c.text;
    }
}

TEST_F(frmOverQtyTest, MouseHighlightsTheButtonUnderIt) {
    use([](frmOverQty& p) {
        // Moving over No highlights it alone; moving to a point of the form outside both buttons
        // clears it.
        mouseEvent(p.imgNo, QEvent::MouseMove, p.imgNo->rect().center(), Qt::NoButton, Qt::NoButton);
        EXPECT_TRUE(p.imgNo->isHighlighted());
        EXPECT_FALSE(p.imgYes->isHighlighted());
        mouseEvent(&p, QEvent::MouseMove, QPoint(3, 3), Qt::NoButton, Qt::NoButton);
        EXPECT_FALSE(p.imgNo->isHighlighted());
        click(p.imgYes, p.imgYes->rect().center());
    });
}

} // namespace
