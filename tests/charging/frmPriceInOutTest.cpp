/*
 * Drives the price-change dialog for one charge line, which SetUp sets the same for every test: 3
 * units at 5.50, with 6.25 offered as the new price and 18.75 as its total. use() arms the
 * scripted modal runner to activate the shown dialog, let events settle and run the callback.
 * retype replaces the price box's text with the keys a user would press. Results are read
 * afterwards from ItemPrice and TotalAmount.
 */
#include "ScriptedPlatform.h"
#include "charging/frmPriceInOut.h"
#include "components/PlatformServices.h"
#include "platform/PictureButton.h"
#include "platform/WidgetInput.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace qx;
using namespace qx::test;

namespace {

class frmPriceInOutTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialog.setItemDesc(QStringLiteral("AMOXICILLIN 500 MG CAPSULE"));
        dialog.setItemQuantity(3);
        dialog.setItemPrice(5.5);
        dialog.setNewItemPrice(6.25);
        dialog.setTotalAmount(18.75);
    }
    void use(const std::function<void(frmPriceInOut&)>& act) {
        platform.modal->onNextShow([&](QWidget& w) {
            w.activateWindow();
            QApplication::setActiveWindow(&w);
            // Events are processed twice so that activation and the focus it brings are in place
            // before callbacks check focusWidget.
            QApplication::processEvents();
            QApplication::processEvents();
            act(static_cast<frmPriceInOut&>(w));
        });
        showModal(dialog);
    }
    static void enter(QWidget* w) { pressKey(w, Qt::Key_Return, QStringLiteral("\r")); }
    static void retype(QLineEdit* box, const QString& text) {
        // Selecting first makes the deletion clear the box, so the typed text replaces the old
        // text rather than joining it.
        box->selectAll();
        pressKey(box, Qt::Key_Delete);
        typeText(box, text);
    }
    ScriptedPlatform platform;
    frmPriceInOut dialog;
};

TEST_F(frmPriceInOutTest, ShowsTheLineUnderTheInPatientCaption) {
    use([](frmPriceInOut& d) {
        EXPECT_EQ(d.lblCaption->text(), QStringLiteral("Change In-Patient Price"));
        EXPECT_EQ(d.lblDesc->text(), QStringLiteral("AMOXICILLIN 500 MG CAPSULE"));
        EXPECT_EQ(d.lblQuantity->text(), QStringLiteral("3"));
        // Amounts under 10 show with two digits before the point, as 05.50 here and 00.30 below;
        // the new price box keeps 6.25 as set.
        EXPECT_EQ(d.lblOldPrice->text(), QStringLiteral("05.50"));
        EXPECT_EQ(d.txtNewPrice->text(), QStringLiteral("6.25"));
        EXPECT_EQ(d.txtTotalAmount->text(), QStringLiteral("18.75"));
        EXPECT_EQ(QApplication::focusWidget(), d.txtNewPrice);
        EXPECT_EQ(d.txtNewPrice->selectedText(), QStringLiteral("6.25"));
        enter(d.txtNewPrice);
        enter(d.txtTotalAmount);
    });
}

TEST_F(frmPriceInOutTest, EnterTwiceConfirmsTheCurrentPrice) {
    use([](frmPriceInOut& d) {
        // Enter in the price box recomputes the total and moves focus to the total box; Enter
        // there accepts.
        enter(d.txtNewPrice);
        EXPECT_EQ(QApplication::focusWidget(), d.txtTotalAmount);
        EXPECT_EQ(d.txtTotalAmount->text(), QStringLiteral("18.75"));
        enter(d.txtTotalAmount);
    });
    EXPECT_EQ(QString::number(dialog.ItemPrice(), 'f', 2), QStringLiteral("6.25"));
    EXPECT_EQ(QString::number(dialog.TotalAmount(), 'f', 2), QStringLiteral("18.75"));
    EXPECT_TRUE(platform.messages->boxes().empty());
    EXPECT_EQ(platform.modal->leftOpen(), 0);
}

TEST_F(frmPriceInOutTest, NewPriceGivesTheNewTotal) {
    struct Case { QString typed, totalShown, itemPrice, totalAmount; } cases[] = {
        {"12.5", "37.50", "12.5", "37.5"},
        {"1,250.00", "3750.00", "1250", "3750"},  // read whole, thousands separator and all
        {"0.1", "00.30", "0.1", "0.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        use([&](frmPriceInOut& d) {
            retype(d.txtNewPrice, c.typed);
            enter(d.txtNewPrice);
            EXPECT_EQ(d.txtTotalAmount->text(), c.totalShown);
            click(d.imgProceed, d.imgProceed->rect().center());
        });
        EXPECT_EQ(QString::number(dialog.ItemPrice()), c.itemPrice);
        EXPECT_EQ(QString::number(dialog.TotalAmount()), c.totalAmount);
        EXPECT_FALSE(dialog.isVisible());
        // The dialog is reused, so its price goes back to 5.50 for the next case.
        dialog.setItemPrice(5.5);
    }
    EXPECT_TRUE(platform.messages->boxes().empty());
}

// A part quantity (company medicines sell 2.5 bottles) is priced as it stands, not as a whole number.
TEST_F(frmPriceInOutTest, PartQuantityIsPricedAsItStands) {
    dialog.setItemQuantity(2.5);
    use([&](frmPriceInOut& d) {
        EXPECT_EQ(d.lblQuantity->text(), QStringLiteral("2.5"));
        retype(d.txtNewPrice, QStringLiteral("12"));
        enter(d.txtNewPrice);
        // 2.5 × 12 = 30.00: the quantity is used as it stands.
        EXPECT_EQ(d.txtTotalAmount->text(), QStringLiteral("30.00"));
        enter(d.txtTotalAmount);
    });
    EXPECT_EQ(QString::number(dialog.ItemPrice()), QStringLiteral("12"));
    EXPECT_EQ(QString::number(dialog.TotalAmount()), QStringLiteral("30"));
    EXPECT_EQ(dialog.ItemQuantity(), 2.5);
}

TEST_F(frmPriceInOutTest, RefusesPricesThatAreNotPositiveNumbers) {
    // A price whose line amount the amount column cannot hold is no valid amount either (the
    // quantity here is 3).
    for (const QString& typed : {QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("-3"), QStringLiteral(""),
                                 QStringLiteral("99999999999"), QStringLiteral("1e9"), QStringLiteral("33333334"),
                                 QStringLiteral("%"), QStringLiteral("12.5.1")}) {
        // Each entry is either not a positive number or gives a line amount past the column, as
        // 1e9 and 33333334 do (3 × 33333334 = 100000002).
        SCOPED_TRACE(typed.toStdString());
        platform.messages->clear();
        use([&](frmPriceInOut& d) {
            retype(d.txtNewPrice, typed);
            enter(d.txtNewPrice);
            ASSERT_EQ(platform.messages->boxes().size(), 1u);
            EXPECT_EQ(platform.messages->last().text, QStringLiteral("Please enter valid amount."));
            EXPECT_EQ(platform.messages->last().title, QStringLiteral("Message"));
            EXPECT_EQ(platform.messages->last().icon(), vbInformation);
            // A refused price is replaced by the old 05.50, and focus stays in the box.
            EXPECT_EQ(d.txtNewPrice->text(), QStringLiteral("05.50"));
            EXPECT_EQ(QApplication::focusWidget(), d.txtNewPrice);

            // Proceed refuses it too and stays open.
            retype(d.txtNewPrice, typed);
            click(d.imgProceed, d.imgProceed->rect().center());
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(platform.messages->boxes().size(), 2u);
            EXPECT_EQ(d.txtNewPrice->text(), QStringLiteral("05.50"));

            pressKey(&d, Qt::Key_Escape, QStringLiteral("\x1b"));
            EXPECT_TRUE(d.isVisible());  // no way out but a valid price
            // Accepting the restored price ends the showing with ItemPrice 5.5 and TotalAmount
            // 16.5, that is 3 × 5.5.
            enter(d.txtNewPrice);
            enter(d.txtTotalAmount);
        });
        EXPECT_EQ(QString::number(dialog.ItemPrice()), QStringLiteral("5.5"));
        EXPECT_EQ(QString::number(dialog.TotalAmount()), QStringLiteral("16.5"));
        EXPECT_EQ(platform.modal->leftOpen(), 0);
        dialog.setItemPrice(5.5);
    }
}

} // namespace
