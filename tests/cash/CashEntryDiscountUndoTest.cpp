/*
 * Drives the cash assessment window through its real editor and dialogs on both database engines,
 * then checks what each grid line shows and what the save writes to billing.tbCashAssessment.
 * SetUp connects a drug catalog component, seeds an admitted patient, two items and two discount
 * classes, and answers the charge slip with an empty handler. Each test opens the window with
 * openShown before using the helpers. line enters a code, then a quantity, through enter, which
 * commits each cell with Return and flushes events; applyClass, changePrice and inPatient repeat
 * the user's own clicks. shown and saved turn the screen and the table into pipe-joined strings
 * that the cases compare.
 */
#include "Builders.h"
#include "CashEntryFixture.h"
#include "ConcurrentSaves.h"

#include "charging/ChargeGridNavigation.h"
#include "charging/frmChargeslip.h"
#include "charging/frmPriceInOut.h"
#include "suite/DrugCatalogComponent.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qx::test {
namespace {

// The assessment window with real item entry: a discount taken off gives every line back the amount
// its price rule gives, and the save writes what the window shows.
class CashEntryDiscountUndoTest : public CashEntryBothEnginesTest {
protected:
    void SetUp() override {
        CashEntryBothEnginesTest::SetUp();
        if (IsSkipped())
            return;
        // The component reaches the fixture's database through the lambda. It must connect, or the
        // test stops here. It is installed as gComponents.gDrug before any window opens.
        drugComponent = std::make_shared<suite::DrugCatalogComponent>([this] { return &db(); });
        ASSERT_TRUE(drugComponent->InitConnect(db().connectionString()));
        gComponents.gDrug = drugComponent;
        gEmployeeCode = QStringLiteral("E001");
        // Starts the assessment counter at 1, so each save draws its number from a known point.
        setBillingCounter(db(), QStringLiteral("assessmentnum"), 1);
        // Should a save show the charge slip, this empty handler answers it, so cmdSave->click
        // returns and the case goes on.
        platform.modal->onShow<frmChargeslip>([](frmChargeslip&) {});
        addAdmittedPatient(db());
        // Item 1001 has different in and out prices. The in-patient case expects 2 × 120 = 240 and
        // a walk-in line expects 100, so the amount shows which price the window chose.
        addItem(db(), {.itemId = "1001", .onHand = 50, .priceIn = 120, .priceOut = 100, .seniorDiscounted = false});
        addItem(db(), {.itemId = "2002", .name = "AMOXICILLIN", .genericId = "G2", .onHand = 50, .priceIn = 112,
                       .priceOut = 112, .averageCost = 80, .seniorDiscounted = true});
        // These rates give the worked numbers below: 10% of 240 is the 24.00 discount that leaves
        // 216.00.
        addDiscountClass(db(), "CZ", "CASH DISCOUNT", 10, false);
        addDiscountClass(db(), "CF", "SENIOR CITIZENS DISCOUNT", 20, false);
    }
    void TearDown() override {
        // The window is destroyed before the drug component it used is released; the base
        // tear-down runs last.
        form.reset();
        gComponents.gDrug.reset();
        CashEntryBothEnginesTest::TearDown();
    }
    // Opens the grid editor on the cell, types the text and commits it with Return. processEvents
    // lets the handlers queued by the key run before the next entry.
    void enter(int row, int col, const QString& text) {
        openEditorAt(*form->chargeGrid(), row, col);
        form->txtEntry()->setText(text);
        pressKey(form->txtEntry(), Qt::Key_Return, QStringLiteral("\r"));
        QApplication::processEvents();
    }
    void line(int row, const QString& code, const QString& quantity) {
        enter(row, frmCashEntry::colCode, code);
        enter(row, frmCashEntry::colQuantity, quantity);
    }
    void inPatient() {
        form->chkInPatient->setChecked(true);
        form->txtIdNumber->setText(QStringLiteral("1001"));
        bool notFound = false;
        // ValidateIDNum writes notFound, which the cases ignore. The patient is judged instead by
        // the price the line then takes.
        form->ValidateIDNum(notFound, 2);
    }
    // The class layout's choice as the user makes it: tick, class, its rate, Apply.
    void applyClass(const QString& text) {
        form->chkTypeA->setChecked(true);
        form->cboClass->setCurrentIndex(form->cboClass->findText(text));
        // Called directly after setCurrentIndex, as the user's click would run it, and before
        // Apply takes the chosen class.
        form->cboClass_Click();
        form->cmdApplyA_Click();
    }
    // A new unit price typed in the price dialog over the line's working price.
    void changePrice(int row, const QString& price) {
        // Price changes are allowed first. The scripted handler types the new price into
        // frmPriceInOut and proceeds as soon as the dialog shows, so the double-click returns with
        // the price in place.
        gAllowPriceChange = true;
        platform.modal->onShow("qx::frmPriceInOut", [price](QWidget& w) {
            auto& dialog = static_cast<frmPriceInOut&>(w);
            dialog.txtNewPrice->setText(price);
            dialog.imgProceed_Click();
        });
        // Row and column are set on the grid so the double-click handler acts on the line's base
        // price cell.
        grid()->setRow(row);
        grid()->setCol(frmCashEntry::colPriceBase);
        form->grdItemList_DblClick();
    }
    // "amount|discount" of a line as shown.
    QString shown(int row) {
        // In the class layout an undone discount leaves this column empty, so those removed values
        // end in a bare bar, e.g. 240.00|. The option layout shows 0.00.
        return grid()->textMatrix(row, frmCashEntry::colAmount) + u'|' + grid()->textMatrix(row, frmCashEntry::colDiscount);
    }
    // "item|amount|unit price|discount" of each saved line.
    QStringList saved() {
        QStringList out;
        // Rows come back in id order, and each money column is formatted to two places, so 240
        // compares as 240.00.
        for (Recordset rs = db().query(QStringLiteral(
                 "SELECT ItemID, Amount, UnitPrice, Discount FROM billing.tbCashAssessment ORDER BY id"));
             !rs.eof(); rs.moveNext())
            out << QStringList{rs.text(QStringLiteral("ItemID")), Format(rs.value(QStringLiteral("Amount")), QStringLiteral("0.00")),
                               Format(rs.value(QStringLiteral("UnitPrice")), QStringLiteral("0.00")),
                               Format(rs.value(QStringLiteral("Discount")), QStringLiteral("0.00"))}
                       .join(u'|');
        return out;
    }

    std::shared_ptr<suite::DrugCatalogComponent> drugComponent;
};

TEST_P(CashEntryDiscountUndoTest, ApplyRemoveSaveGivesBackEachLinesOwnAmount) {
    struct Case {
        const char* name;
        // Sets gPharmaOptDiscountType. When true, the case uses the option buttons and removes the
        // discount by ticking None instead of unticking chkTypeA.
        bool optionLayout;
        // Copied into gInvSwitchVATExemptItems for the case; it is on only in the two senior
        // cases.
        bool switch106;
        bool inPatient;
        const char* code;
        const char* quantity;
        std::function<void()> apply;
        const char* applied;  // amount|discount
        std::function<void()> remove;
        const char* removed;
        const char* saved;  // item|amount|unit price|discount
    };
    const auto untick = [this] { form->chkTypeA->setChecked(false); };
    // Worked amounts: 2 × 120 less 10% is 216 with 24 off. 112 less 10% is 100.80 with 11.20 off.
    // 240 / 1.12 is 214.29. A price changed to 90 gives 2 × 90 = 180, and less 10% that is 162
    // with 18 off. Each removed amount is price times quantity with nothing taken off.
    const Case cases[] = {
        {"in-patient 2 x 120, cash discount unticked", false, false, true, "1001", "2",
         [this] { applyClass(QStringLiteral("CZ-CASH DISCOUNT")); }, "216.00|24.00", untick, "240.00|",
         "1001|240.00|120.00|0.00"},
        {"walk-in senior class unticked puts the VAT back", false, true, false, "2002", "1",
         [this] { applyClass(QStringLiteral("CF-SENIOR CITIZENS DISCOUNT")); }, "80.00|20.00", untick,
         "112.00|", "2002|112.00|112.00|0.00"},
        {"in-patient senior option then None", true, true, true, "1001", "2",
         [this] { form->optSeniorCitizen->setChecked(true); }, "214.29|0.00",
         [this] { form->optNone->setChecked(true); }, "240.00|0.00", "1001|240.00|120.00|0.00"},
        {"others class then None", true, false, false, "2002", "1",
         [this] {
             form->optManual->setChecked(true);
             form->cboOthers->setCurrentIndex(form->cboOthers->findText(QStringLiteral("CZ-CASH DISCOUNT")));
             form->cboOthers_Click();
             form->cmdComputeDisc_Click();
         },
         "100.80|11.20", [this] { form->optNone->setChecked(true); }, "112.00|0.00", "2002|112.00|112.00|0.00"},
        // The changed price stays beside the amount it gives once the discount is off.
        {"a changed price, cash discount unticked", false, false, false, "1001", "2",
         [this] {
             changePrice(1, QStringLiteral("90"));
             applyClass(QStringLiteral("CZ-CASH DISCOUNT"));
         },
         "162.00|18.00", untick, "180.00|", "1001|180.00|90.00|0.00"},
    };
    // Globals are set before the window is reopened, so each case starts with the layout and
    // switch it names.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's rows are deleted, so saved sees only this case's single line.
        OwnerExecute(db(), QStringLiteral("DELETE FROM billing.tbCashAssessment"));
        gPharmaOptDiscountType = c.optionLayout;
        gDefaultDiscount = 0;
        gInvSwitchVATExemptItems = c.switch106;
        openShown();
        if (c.inPatient)
            inPatient();
        line(1, QString::fromLatin1(c.code), QString::fromLatin1(c.quantity));
        c.apply();
        EXPECT_EQ(shown(1), c.applied);
        c.remove();
        EXPECT_EQ(shown(1), c.removed);
        // The total must equal the restored amount, the part of removed before the bar, so the
        // footer also drops the discount.
        EXPECT_EQ(form->txtTotal->text(), Text(ToDouble(QString::fromLatin1(c.removed).section(u'|', 0, 0))));
        EXPECT_EQ(form->DiscountNameShown(), "None");
        form->cmdSave->click();
        // A single saved row with a 0.00 discount and the removed amount shows that the save
        // writes what the window shows.
        EXPECT_EQ(saved(), QStringList{QString::fromLatin1(c.saved)});
    }
}

// A class whose box is unticked takes nothing off a line entered after it, and the save writes the
// line's own amount; the next customer starts with no discount at all.
TEST_P(CashEntryDiscountUndoTest, DiscountsLiveOnlyWhileTickedAndForOneCustomer) {
    openShown();
    line(1, QStringLiteral("2002"), QStringLiteral("1"));
    applyClass(QStringLiteral("CZ-CASH DISCOUNT"));
    EXPECT_EQ(shown(1), "100.80|11.20");
    EXPECT_EQ(form->DiscountNameShown(), "CZ-CASH DISCOUNT");
    form->chkTypeA->setChecked(false);
    line(2, QStringLiteral("1001"), QStringLiteral("1"));
    EXPECT_EQ(shown(1), "112.00|0.00");
    EXPECT_EQ(shown(2), "100.00|0.00");
    // Applying again discounts both lines: 112 less 10% is 100.80, and 100 less 10% is 90.00.
    applyClass(QStringLiteral("CZ-CASH DISCOUNT"));
    form->cmdSave->click();
    EXPECT_EQ(saved(), (QStringList{"2002|100.80|112.00|11.20", "1001|90.00|100.00|10.00"}));

    // The next walk-in: no box ticked, no class, no discount on a new line, the slip naming none.
    EXPECT_FALSE(form->chkTypeA->isChecked());
    // After the save the same form serves the next customer, with the tick and class cleared
    // rather than carried over.
    EXPECT_EQ(form->cboClass->currentText(), "");
    line(1, QStringLiteral("1001"), QStringLiteral("1"));
    EXPECT_EQ(shown(1), "100.00|0.00");
    EXPECT_EQ(form->DiscountNameShown(), "None");
}

// A rate no discount can mean is refused, naming its box, on Apply and on save; nothing changes.
TEST_P(CashEntryDiscountUndoTest, RatesAbove100AreRefused) {
    struct Case {
        const char* name;
        bool optionLayout;
        const char* message;
    };
    const Case cases[] = {
        {"class layout", false, "Percent must be a number from 0 to 100."},
        {"option layout", true, "Discount rate must be a number from 0 to 100."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnerExecute(db(), QStringLiteral("DELETE FROM billing.tbCashAssessment"));
        gPharmaOptDiscountType = c.optionLayout;
        gDefaultDiscount = 0;
        openShown();
        line(1, QStringLiteral("1001"), QStringLiteral("1"));
        // The option layout takes its rate through txtDscRate and cmdComputeDisc; the class layout
        // takes it through cmbA's edit text and cmdApplyA. Both are given 150.
        if (c.optionLayout) {
            form->optManual->setChecked(true);
            form->cboOthers->setCurrentIndex(form->cboOthers->findText(QStringLiteral("CZ-CASH DISCOUNT")));
            form->cboOthers_Click();
            form->txtDscRate->setText(QStringLiteral("150"));
            form->cmdComputeDisc_Click();
        } else {
            form->chkTypeA->setChecked(true);
            form->cboClass->setCurrentIndex(form->cboClass->findText(QStringLiteral("CZ-CASH DISCOUNT")));
            form->cmbA->setEditText(QStringLiteral("150"));
            form->cmdApplyA_Click();
        }
        EXPECT_EQ(platform.messages->last().text, c.message);
        EXPECT_EQ(shown(1), "100.00|0.00");
        line(2, QStringLiteral("2002"), QStringLiteral("1"));
        EXPECT_EQ(shown(2), "112.00|0.00") << "item entry takes no refused rate";
        // Counting boxes before the save shows that the save raises exactly one new refusal, not
        // just the message left over from Apply.
        const int boxes = int(platform.messages->boxes().size());
        form->cmdSave->click();
        EXPECT_EQ(int(platform.messages->boxes().size()), boxes + 1);
        EXPECT_EQ(platform.messages->last().text, c.message);
        // The refused rate blocks the save, so nothing reaches the table.
        EXPECT_TRUE(saved().isEmpty());
    }
}

QX_ON_BOTH_ENGINES(CashEntryDiscountUndoTest);

} // namespace
} // namespace qx::test
