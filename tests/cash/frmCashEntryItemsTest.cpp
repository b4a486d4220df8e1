/*
 * Exercises item entry on the cash-entry grid against a real drug catalogue. The areas are price
 * choice and code colours, refused look-ups, quantity commits and over-stock, discount classes and
 * VAT, price changes, prices that depend on the customer's plan, columns that depend on the site,
 * card allowances, barcodes and generic codes, and substitutes. frmCashEntryItemsTest installs a
 * DrugCatalogComponent over the test database and a ScriptedCashPicker as the drug list. Its
 * enter() helper opens the editor on a cell, sets the text and presses Enter, and that is how
 * every code and quantity reaches the form. frmCashEntryDiscountTest adds discount classes and
 * chooseClass, which applies a class through the option layout or the class layout, depending on
 * gPharmaOptDiscountType.
 */
#include "Builders.h"
#include "CashEntryFixture.h"

#include "charging/ChargeGridNavigation.h"
#include "charging/frmOverStock.h"
#include "charging/frmPriceInOut.h"
#include "components/DrugPicker.h"
#include "suite/DrugCatalogComponent.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace qx::test {
namespace {

// The drug picker: answers the next codes in turn, "" when none is left.
class ScriptedCashPicker : public DrugPicker::DrugList {
public:
    bool InitConnection(const QString&) override { return true; }
    void setDrugsOrCsr(bool) override {}
    QString ShowList(const std::optional<QString>& search, const std::optional<QVariant>&,
                     const std::optional<QString>&, const std::optional<QString>&) override {
        searches << search.value_or(QStringLiteral("<none>"));
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QStringList answers;
    QStringList searches;
};

class frmCashEntryItemsTest : public CashEntryTest {
protected:
    void SetUp() override {
        CashEntryTest::SetUp();
        drugComponent = std::make_shared<suite::DrugCatalogComponent>([this] { return &db(); });
        // Stops SetUp if the catalogue cannot connect, so no test runs without it.
        ASSERT_TRUE(drugComponent->InitConnect(db().connectionString()));
        gComponents.gDrug = drugComponent;
        picker = std::make_shared<ScriptedCashPicker>();
        gComponents.gDrugList = picker;
    }
    // The form goes first, then the drug components it may still hold, then the base teardown.
    void TearDown() override {
        form.reset();
        gComponents.gDrug.reset();
        gComponents.gDrugList.reset();
        CashEntryTest::TearDown();
    }

    // Types the text into the editor on a cell and presses Enter.
    void enter(int row, int col, const QString& text) {
        openEditorAt(*form->chargeGrid(), row, col);
        // setText puts the text in without key events, so the column's typing filter does not
        // apply.
        form->txtEntry()->setText(text);
        pressKey(form->txtEntry(), Qt::Key_Return, QStringLiteral("\r"));
        QApplication::processEvents();
    }
    QString cell(int row, int col) { return grid()->textMatrix(row, col); }
    ColorValue codeColour(int row) {
        // cellBackColor reads the current cell, so this moves the grid cursor, which changes the
        // grid's row and column for later checks.
        grid()->setRow(row);
        grid()->setCol(frmCashEntry::colCode);
        return grid()->cellBackColor();
    }

    std::shared_ptr<suite::DrugCatalogComponent> drugComponent;
    std::shared_ptr<ScriptedCashPicker> picker;
};

TEST_F(frmCashEntryItemsTest, PriceRuleAndColours) {
    struct Case {
        const char* name;
        ItemSpec item;
        std::function<void(frmCashEntry&)> customer;
        const char* unitPrice;
        ColorValue colour;
    };
    const auto walkIn = [](frmCashEntry&) {};
    // A walk-in gets the out-patient price of 4.75, and ticking In-Patient or Dialysis gives the
    // in-patient price of 5.25. A fixed price of 12 wins over both and over the MDRP price of 9. A
    // fixed-price item and an MDRP item each get their own code colour, and the MDRP colour holds
    // even when the fixed price decides.
    const Case cases[] = {
        {"out-patient list price", {.itemId = "1001", .genericId = "G1", .priceIn = 5.25, .priceOut = 4.75}, walkIn,
         "4.75", colors::InfoBackground},
        {"in-patient ticked", {.itemId = "1002", .genericId = "G2", .priceIn = 5.25, .priceOut = 4.75},
         [](frmCashEntry& w) {
             w.chkInPatient->setChecked(true);
             w.txtIdNumber->setText("1001");
         },
         "5.25", colors::InfoBackground},
        {"dialysis ticked", {.itemId = "1003", .genericId = "G3", .priceIn = 5.25, .priceOut = 4.75},
         [](frmCashEntry& w) { w.chkDialysis->setChecked(true); }, "5.25", colors::InfoBackground},
        {"fixed price", {.itemId = "1004", .genericId = "G4", .priceOut = 4.75, .fixedPrice = 12}, walkIn, "12",
         0xC0FFC0u},
        {"fixed price before MDRP, painted pink",
         {.itemId = "1005", .genericId = "G5", .fixedPrice = 12, .isMDRP = true, .mdrpPrice = 9}, walkIn, "12",
         0xFF80FFu},
        {"MDRP", {.itemId = "1006", .genericId = "G6", .isMDRP = true, .mdrpPrice = 9}, walkIn, "9", 0xFF80FFu},
    };
    // All items are added once before the loop, and each window enters only its own case's item.
    for (const Case& c : cases)
        addItem(db(), c.item);
    addAdmittedPatient(db());  // the in-patient's number is looked up when the focus leaves it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openShown();
        c.customer(*form);
        enter(1, 1, c.item.itemId);
        EXPECT_EQ(cell(1, frmCashEntry::colCode), c.item.itemId);
        EXPECT_EQ(cell(1, frmCashEntry::colUnitPrice), c.unitPrice);
        EXPECT_EQ(cell(1, frmCashEntry::colPriceBase), c.unitPrice);
        EXPECT_EQ(cell(1, frmCashEntry::colDescription), "PARACETAMOL 500 MG TABLET");
        EXPECT_EQ(grid()->col(), frmCashEntry::colQuantity) << "the cursor moves on to the quantity";
        EXPECT_EQ(codeColour(1), c.colour);
    }
}

TEST_F(frmCashEntryItemsTest, LookUpRefusals) {
    addItem(db(), {.itemId = "1001", .onHand = 5});
    addItem(db(), {.itemId = "2002", .name = "AMOXICILLIN", .description = "500 MG CAP", .genericId = "G2", .itemStatus = 1});
    addItem(db(), {.itemId = "3003", .name = "CEFALEXIN", .genericId = "G3", .onHand = 0});
    gAllowZeroOnHand = true;
    openShown();
    // Row 2 is then tried with a duplicate, an unknown code, an inactive item (itemStatus 1) and a
    // zero-stock item. Each refusal leaves row 2 empty and row 1 intact.
    enter(1, 1, "1001");
    ASSERT_EQ(cell(1, 1), "1001");

    enter(2, 1, "1001");
    EXPECT_EQ(platform.messages->last().text, "The same item was already requested");
    EXPECT_EQ(platform.messages->last().icon(), vbExclamation);
    EXPECT_EQ(cell(2, 1), "");

    enter(2, 1, "9999");
    EXPECT_EQ(platform.messages->last().text, "Item code not found.");
    EXPECT_EQ(cell(2, 1), "");

    enter(2, 1, "2002");
    EXPECT_EQ(platform.messages->last().text, "AMOXICILLIN 500 MG CAP was set to inactive.");
    EXPECT_EQ(cell(2, 1), "");

    enter(2, 1, "3003");
    EXPECT_EQ(platform.messages->last().text,
              "CEFALEXIN has no stocks left. The system can't process the specified item.");
    EXPECT_TRUE(form->BlankRow(2));
    EXPECT_EQ(cell(1, 1), "1001");

    // Text that is not a code opens the drug picker with that text, and the empty answer leaves
    // the row empty.
    picker->answers = {QString()};
    enter(2, 1, "para");
    EXPECT_EQ(picker->searches.last(), "para");
    EXPECT_EQ(cell(2, 1), "");
}

TEST_F(frmCashEntryItemsTest, QuantityCommit) {
    addItem(db(), {.itemId = "1001", .onHand = 5, .priceIn = 5.25, .priceOut = 4.75});
    openShown();
    enter(1, 1, "1001");
    struct Case { const char* name; QString typed; QString message; QString quantity; };
    // Zero and fractional quantities are refused and leave the cell empty; 5 equals the stock of 5
    // and is accepted.
    const Case cases[] = {
        {"zero", "0", "Quantity is invalid.", ""},
        {"decimal", "1.5", "Invalid quantity because of the decimal.", ""},
        {"equal to the stock", "5", "", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.messages->clear();
        enter(1, 8, c.typed);
        EXPECT_EQ(platform.messages->boxes().empty() ? QString() : platform.messages->last().text, c.message);
        EXPECT_EQ(cell(1, 8), c.quantity);
    }
    // 5 × 4.75 = 23.75 out-patient and 5 × 5.25 = 26.25 in-patient. The walk-in line takes the
    // out-patient figure for gross, amount and total.
    EXPECT_EQ(cell(1, frmCashEntry::colGross), "23.75");
    EXPECT_EQ(cell(1, frmCashEntry::colInPatientAmount), "26.25");
    EXPECT_EQ(cell(1, frmCashEntry::colOutPatientAmount), "23.75");
    EXPECT_EQ(cell(1, frmCashEntry::colAmount), "23.75");
    EXPECT_EQ(form->txtTotal->text(), "23.75");
    // The Amount takes no typing: Enter after the quantity goes on to the next line's code, in view.
    EXPECT_EQ(grid()->row(), 2);
    EXPECT_EQ(grid()->col(), frmCashEntry::colCode);
    EXPECT_LE(grid()->leftCol(), frmCashEntry::colCode);

    // One above the stock: refused with AllowZeroOnHand, else the over-stock choice.
    gAllowZeroOnHand = true;
    enter(1, 8, "6");
    EXPECT_EQ(platform.messages->last().text, "Stock is not available to fill Prescription. Please enter quantity not "
                                              "greater than the stock on hand.");
    EXPECT_EQ(cell(1, 8), "5");
    gAllowZeroOnHand = false;
    // The handler reads the captured choice, so changing the variable changes the answer without
    // registering the handler again. With X the quantity stays at 5; with 1 the form commits 6,
    // and the window opened once for each.
    QString choice = QStringLiteral("X");
    platform.modal->onShow("qx::frmOverStock", [&](QWidget& w) {
        w.close();
        static_cast<frmOverStock&>(w).setChoice(choice);
    });
    enter(1, 8, "6");
    EXPECT_EQ(cell(1, 8), "5");
    choice = QStringLiteral("1");
    enter(1, 8, "6");
    EXPECT_EQ(cell(1, 8), "6");
    EXPECT_EQ(platform.modal->shown().count("qx::frmOverStock"), 2);
}

TEST_F(frmCashEntryItemsTest, SeniorCitizenOptionTakesTheVATOut) {
    // Option layout, VAT exempt items on, a price of 112. The senior item's VAT of 12 comes out,
    // leaving 100 taxable, and a discount of 20.00 leaves 80. The other item also drops its VAT,
    // 112 to 100, with no discount. Total 80 + 100 = 180.
    gPharmaOptDiscountType = true;
    gDefaultDiscount = 0;
    gInvSwitchVATExemptItems = true;
    addItem(db(), {.itemId = "1001", .onHand = 50, .priceOut = 112, .seniorDiscounted = true});
    addItem(db(), {.itemId = "2002", .name = "AMOXICILLIN", .genericId = "G2", .onHand = 50, .priceOut = 112, .seniorDiscounted = false});
    openShown();
    enter(1, 1, "1001");
    enter(1, 8, "1");
    enter(2, 1, "2002");
    enter(2, 8, "1");
    form->optSeniorCitizen->setChecked(true);
    // Columns 11 to 14 are VAT, taxable, discount and amount.
    const auto figures = [&](int row) {
        return QStringList{cell(row, 11), cell(row, 12), cell(row, 13), cell(row, 14)};
    };
    EXPECT_EQ(figures(1), (QStringList{"12.00", "100.00", "20.00", "80.00"}));
    EXPECT_EQ(figures(2), (QStringList{"12.00", "100.00", "0.00", "100.00"}));
    EXPECT_TRUE(form->mVATExemptClass);
    // The VAT column is shown at width 1128 while the exempt class applies, and hidden at width 0
    // once None is chosen.
    EXPECT_EQ(grid()->colWidth(frmCashEntry::colVAT), 1128);
    EXPECT_EQ(form->txtTotal->text(), "180");
    EXPECT_EQ(form->txtDiscount->text(), "20");

    form->optNone->setChecked(true);
    EXPECT_EQ(figures(1), (QStringList{"0.00", "112.00", "0.00", "112.00"}));
    EXPECT_EQ(figures(2), (QStringList{"0.00", "112.00", "0.00", "112.00"}));
    EXPECT_EQ(grid()->colWidth(frmCashEntry::colVAT), 0);
    EXPECT_EQ(form->txtDiscount->text(), "0");
}

TEST_F(frmCashEntryItemsTest, OthersNeedsAClass) {
    gPharmaOptDiscountType = true;
    openShown();
    // In the option layout, Manual with no Others class fails checkDiscountType with a titled
    // message, while None passes.
    form->optManual->setChecked(true);
    EXPECT_FALSE(form->checkDiscountType());
    EXPECT_EQ(platform.messages->last().text, "Please select discount type!");
    EXPECT_EQ(platform.messages->last().title, "Discount Type");
    form->optNone->setChecked(true);
    EXPECT_TRUE(form->checkDiscountType());
}

} // namespace
} // namespace qx::test

namespace qx::test {
namespace {

class frmCashEntryDiscountTest : public frmCashEntryItemsTest {
protected:
    void addClass(const QString& code, const QString& name, double rate, bool atCost) {
        addDiscountClass(db(), code, name, rate, atCost);
    }
    // Chooses the class as the user does and applies it.
    void chooseClass(const QString& text) {
        // The option layout takes the class from cboOthers and applies it with Compute. The class
        // layout ticks Type A and applies it with Apply A, setting the index both before and after
        // the tick.
        QComboBox* box = gPharmaOptDiscountType ? form->cboOthers : form->cboClass;
        box->setCurrentIndex(box->findText(text));
        if (gPharmaOptDiscountType) {
            form->optManual->setChecked(true);
            form->cboOthers_Click();
            form->cmdComputeDisc_Click();
        } else {
            form->chkTypeA->setChecked(true);
            box->setCurrentIndex(box->findText(text));
            form->cboClass_Click();
            form->cmdApplyA_Click();
        }
    }
};

TEST_F(frmCashEntryDiscountTest, ClassesOverOneLineOf112) {
    addClass("CF", "SENIOR CITIZENS DISCOUNT", 20, false);
    addClass("CZ", "CASH DISCOUNT", 10, false);
    addClass("AC", "AT COST", 0, true);
    addItem(db(), {.itemId = "1001", .onHand = 50, .priceOut = 112, .averageCost = 80, .seniorDiscounted = true});
    struct Case {
        const char* name;
        const char* site;
        bool optionLayout;
        bool switch106;
        const char* classText;
        QStringList figures;  // VAT, taxable, discount, amount
        int vatWidth;
    };
    // One line at 112 with an average cost of 80. With exempt items on, CF takes the 12 VAT out
    // and 20% of 100 gives 20 and 80. Without it, 20% of 112 is 22.40, leaving 89.60. CZ takes
    // 10%: 11.20 and 100.80. At cost discounts down to the average cost, 112 - 80 = 32. At RUQ the
    // 10% falls on the taxable 100, giving 10 and 102, with no decimals.
    const Case cases[] = {
        {"CF in the class layout", "ABC", false, true, "CF-SENIOR CITIZENS DISCOUNT", {"12.00", "100.00", "20.00", "80.00"}, 1128},
        {"CF without VAT items kept apart", "ABC", false, false, "CF-SENIOR CITIZENS DISCOUNT", {"0.00", "112.00", "22.40", "89.60"}, 1128},
        {"plain 10 % in the option layout", "ABC", true, true, "CZ-CASH DISCOUNT", {"0.00", "112.00", "11.20", "100.80"}, 0},
        {"at cost", "ABC", true, true, "AC-AT COST", {"0.00", "112.00", "32.00", "80.00"}, 0},
        {"plain 10 % at RUQ", "RUQ", false, true, "CZ-CASH DISCOUNT", {"12", "100", "10", "102"}, 1128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gSiteCode = QString::fromLatin1(c.site);
        gPharmaOptDiscountType = c.optionLayout;
        gDefaultDiscount = 0;
        gInvSwitchVATExemptItems = c.switch106;
        openShown();
        enter(1, 1, "1001");
        enter(1, 8, "1");
        chooseClass(QString::fromLatin1(c.classText));
        EXPECT_EQ((QStringList{cell(1, 11), cell(1, 12), cell(1, 13), cell(1, 14)}), c.figures);
        EXPECT_EQ(grid()->colWidth(frmCashEntry::colVAT), c.vatWidth);
        // The total is compared in Text form, so an amount of 80.00 reads as 80.
        EXPECT_EQ(form->txtTotal->text(), Text(ToDouble(c.figures[3])));
    }
}

TEST_F(frmCashEntryDiscountTest, PriceChangeAddsTheVATAtWOPSA) {
    gAllowPriceChange = true;
    gDiscountVAT = 12;
    addItem(db(), {.itemId = "1001", .onHand = 50, .priceOut = 80});
    // The price becomes 100 on 2 units, so 200, and at WOPSA 12% more, 224, from gDiscountVAT of
    // 12. At both sites the unit price keeps 80 and the out-patient amount becomes 200.
    for (const auto& [site, amount] : {std::pair{"WOPSA", "224.00"}, std::pair{"ABC", "200.00"}}) {
        SCOPED_TRACE(site);
        gSiteCode = QString::fromLatin1(site);
        openShown();
        // Without WOPSA's preset cash discount, which the price change would apply at once.
        form->chkTypeA->setChecked(false);
        enter(1, 1, "1001");
        enter(1, 8, "2");
        platform.modal->onShow("qx::frmPriceInOut", [](QWidget& w) {
            auto& price = static_cast<frmPriceInOut&>(w);
            price.txtNewPrice->setText(QStringLiteral("100"));
            price.imgProceed_Click();
        });
        grid()->setRow(1);
        grid()->setCol(frmCashEntry::colPriceBase);
        // Double-clicking row 1's Price Base cell opens the price window, which the handler fills
        // and confirms.
        form->grdItemList_DblClick();
        EXPECT_EQ(cell(1, frmCashEntry::colPriceBase), "100");
        EXPECT_EQ(cell(1, frmCashEntry::colAmount), amount);
        EXPECT_EQ(cell(1, frmCashEntry::colGross), amount);
        EXPECT_EQ(cell(1, frmCashEntry::colUnitPrice), "80");
        EXPECT_EQ(cell(1, frmCashEntry::colOutPatientAmount), "200");
    }
}

// A price change recomputes the discounts, and so asks about lines without a quantity, only while a
// discount is chosen; with none it asks nothing and the other lines stay as they are.
TEST_F(frmCashEntryDiscountTest, PriceChangeRecomputesOnlyUnderAChosenDiscount) {
    gAllowPriceChange = true;
    addItem(db(), {.itemId = "1001", .onHand = 50, .priceOut = 80});
    addItem(db(), {.itemId = "1002", .name = "AMOXICILLIN", .genericId = "G2", .onHand = 50, .priceOut = 40});
    platform.modal->onShow("qx::frmPriceInOut", [](QWidget& w) {
        auto& price = static_cast<frmPriceInOut&>(w);
        price.txtNewPrice->setText(QStringLiteral("100"));
        price.imgProceed_Click();
    });
    for (const bool ticked : {false, true}) {
        SCOPED_TRACE(ticked ? "discount box ticked" : "no discount chosen");
        openShown();
        form->chkTypeA->setChecked(false);
        enter(1, 1, "1001");
        enter(1, 8, "2");
        enter(2, 1, "1002");  // no quantity yet
        form->chkTypeA->setChecked(ticked);
        platform.messages->clear();
        grid()->setRow(1);
        grid()->setCol(frmCashEntry::colPriceBase);
        form->grdItemList_DblClick();
        EXPECT_EQ(cell(1, frmCashEntry::colAmount), "200.00");
        EXPECT_EQ(platform.messages->texts().filter(QStringLiteral("Enter quantity for")).size(), ticked ? 1 : 0)
            << platform.messages->texts().join(u'|').toStdString();
    }
}

} // namespace
} // namespace qx::test

namespace qx::test {
namespace {

// The customer's plan and the hospital's pricing settings, each case on a fresh item.
TEST_F(frmCashEntryItemsTest, PriceRuleByCustomerPlan) {
    addAdmittedPatient(db());  // room class A
    db().execute(QStringLiteral("INSERT INTO build_file.tbCoRoomClass (RoomClassID, RoomClass, MarkUp) VALUES ('A', 'PRIVATE', 15)"));
    db().execute(QStringLiteral("INSERT INTO build_file.tbCoCompany (AccountNum, Company, Class) VALUES ('HMO1', 'CARE PLUS', 'P')"));
    addAdmittedPatient(db(), {.idNum = QStringLiteral("1002"), .roomId = QStringLiteral("302"),
                              .roomClassId = QStringLiteral("B"), .accountNum = QStringLiteral("HMO1")});
    db().execute(QStringLiteral("INSERT INTO build_file.tbCoVelmiraPatient (PatientID, Velmira) VALUES ('1002', 1)"));
    // Ticks In-Patient, sets the number and validates it directly instead of leaving the box, so
    // the customer is settled before the item is entered.
    const auto patient = [](const char* idNum) {
        return [idNum](frmCashEntry& w) {
            w.chkInPatient->setChecked(true);
            w.txtIdNumber->setText(QString::fromLatin1(idNum));
            bool notFound = false;
            w.ValidateIDNum(notFound, 2);
        };
    };
    const auto nobody = [](frmCashEntry&) {};
    struct Case {
        const char* name;
        std::function<void()> settings;
        std::function<void(frmCashEntry&)> customer;
        const char* unitPrice;
    };
    // Each item is in 6, out 4, average cost 4, and VAT exempt. Socialized pricing with room A's
    // 15% mark-up gives 6 × 1.15 = 6.9, and at ZMX it starts from the average cost: 4 × 1.15 =
    // 4.6. Sponsorship and HMO members take the tbPharmaItemPrice rows, 3.33 and 7.77, and other
    // patients fall back to the out-patient 4.
    const Case cases[] = {
        {"socialized: in-patient price with the room mark-up", [] { gSocializePricing = true; }, patient("1001"), "6.9"},
        {"socialized at ZMX: average cost with the mark-up", [] { gSocializePricing = true; gSiteCode = "ZMX"; },
         patient("1001"), "4.6"},
        {"socialized, room without mark-up: the rest of the rule", [] { gSocializePricing = true; }, patient("1002"),
         "6"},
        {"sponsorship member", [] { gVelmira = true; }, patient("1002"), "3.33"},
        {"sponsorship non-member", [] { gVelmira = true; }, patient("1001"), "4"},
        {"sponsorship box ticked for a walk-in", [] { gVelmira = true; },
         [](frmCashEntry& w) { w.chkVelmira->setChecked(true); }, "3.33"},
        {"sponsorship ignores dialysis", [] { gVelmira = true; gSiteCode = "TZNH"; },
         [](frmCashEntry& w) { w.chkDialysis->setChecked(true); }, "4"},
        {"HMO patient", [] { gHMOMarkup = true; }, patient("1002"), "7.77"},
        {"HMO setting, other patient: the out-patient price", [] { gHMOMarkup = true; }, patient("1001"), "4"},
        {"mark-up group", [] { gMarkUpGroup = true; }, nobody, "12"},
        {"VAT-exempt item with switch 25", [] { gInvSwitchVATExemptItems = true; }, nobody, "6"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetHospitalSettings();
        resetSwitches();
        gSiteCode.clear();
        // A new code per case, 5001 upward, so no two cases share an item.
        const QString code = QString::number(5001 + n++);
        addItem(db(), {.itemId = code, .genericId = QStringLiteral("G") + code, .priceIn = 6, .priceOut = 4,
                       .averageCost = 4, .vatExempt = true});
        db().execute(QStringLiteral("UPDATE tbInvent SET RateA = 10, MarkupOut = 20, MarkupIn = 30 WHERE ItemID = ?"), {code});
        db().execute(QStringLiteral("INSERT INTO tbPharmaItemPrice (ItemID, LocationID, PriceKind, Price) VALUES "
                                    "(?, '20', 'VELMIRA', 3.33), (?, '20', 'HMO', 7.77)"),
                     {code, code});
        c.settings();
        // Switch 25 is set after the reset, and only for the case whose name mentions it.
        if (QString::fromLatin1(c.name).contains(QLatin1String("switch 25")))
            setPharmaSwitch(QStringLiteral("25"), true);
        openShown();
        c.customer(*form);
        enter(1, 1, code);
        EXPECT_EQ(cell(1, frmCashEntry::colUnitPrice), c.unitPrice);
    }
}

// Columns 28 (list cost at TRAVU, else rate A), 36 (ZMX only) and 37 (with switch 106).
TEST_F(frmCashEntryItemsTest, ColumnsBySiteAndSwitch) {
    addItem(db(), {.itemId = "1001", .listCost = 2.5});
    db().execute(QStringLiteral("UPDATE tbInvent SET RateA = 10, MarkupIn = 30"));
    struct Case { const char* site; bool switch106; const char* listCost, *siteMarkUp, *vatExempt; };
    // At TRAVU the list cost of 2.5 fills the column; elsewhere rate A, 10, does. The mark-up of
    // 30 appears only at ZMX, and the exempt flag only with the switch on.
    const Case cases[] = {
        {"TRAVU", false, "2.5", "", ""},
        {"ZMX", true, "10", "30", "0"},
        {"", true, "10", "", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site);
        gSiteCode = QString::fromLatin1(c.site);
        gInvSwitchVATExemptItems = c.switch106;
        openShown();
        enter(1, 1, "1001");
        EXPECT_EQ(cell(1, frmCashEntry::colListCost), c.listCost);
        EXPECT_EQ(cell(1, frmCashEntry::colSiteInPatientMarkUp), c.siteMarkUp);
        EXPECT_EQ(cell(1, frmCashEntry::colVATExemptItem), c.vatExempt);
    }
}

// The card's monthly allowance decides the manufacturer's discount of a line without a card discount.
TEST_F(frmCashEntryItemsTest, CardAllowance) {
    addItem(db(), {.itemId = "1001"});
    addItem(db(), {.itemId = "1002", .genericId = "G2"});
    db().execute(QStringLiteral("UPDATE tbInvent SET MacDiscPercent = 5"));
    db().execute(QStringLiteral("INSERT INTO tbPharmaCardType (CardTypeID, CardTypeName, Status) VALUES (1, 'GOLD', 'A')"));
    db().execute(QStringLiteral("INSERT INTO tbPharmaCardMaster (CardNum, LastName, FirstName, CardTypeID) VALUES ('100200', 'LIM', 'ROSA', 1)"));
    db().execute(QStringLiteral("INSERT INTO tbPharmaCardDiscount (CardTypeID, ItemID, Discount, MonthlyAllowance) "
                                "VALUES ('1', '1001', 3, NULL), ('1', '1002', 0, NULL)"));
    const QString warning = QStringLiteral("Sorry but you have reached the allowed purchases for this item within this "
                                           "month. No manufacturer's discount will be applied.");
    struct Case { const char* name; bool validate; const char* card; const char* item; bool warned; const char* mfr; };
    // Item 1001 has a card discount of 3, so no allowance check runs and the manufacturer's 5%
    // stays. Item 1002 has 0: with validation on and a card number, the warning appears and the
    // line gets 0%. A card box of spaces is checked like a number, while an empty box or
    // validation off skips the check.
    const Case cases[] = {
        {"card discount: no allowance check", true, "100200", "1001", false, "5"},
        {"no card discount, allowance used up", true, "100200", "1002", true, "0"},
        {"validation off", false, "100200", "1002", false, "5"},
        {"blank card text is checked too", true, "  ", "1002", true, "0"},
        {"empty card box", true, "", "1002", false, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gValidateCardNumber = c.validate;
        openShown();
        platform.messages->clear();
        form->txtZarviCard->setText(QString::fromLatin1(c.card));
        // The card type is set directly, without the card look-up.
        form->lblCardTypeID->setText(QStringLiteral("1"));
        enter(1, 1, c.item);
        EXPECT_EQ(platform.messages->texts().contains(warning), c.warned);
        if (c.warned) {
            EXPECT_EQ(platform.messages->last().title, "WARNING");
        }
        EXPECT_EQ(cell(1, frmCashEntry::colMfrDiscountPercent), c.mfr);
    }
}

TEST_F(frmCashEntryItemsTest, BarcodeAndGenericEntry) {
    // A barcode resolves to its item. With gDrugListByGeneric on, a generic code is turned into
    // its item before the duplicate check, so 501 is refused as 1001's and 502 enters 1002.
    addItem(db(), {.itemId = "1001", .genericId = "501", .barcode = "4800123456789"});
    addItem(db(), {.itemId = "1002", .genericId = "502"});
    openShown();
    enter(1, 1, "4800123456789");
    EXPECT_EQ(cell(1, frmCashEntry::colCode), "1001") << "a barcode enters its item";

    gDrugListByGeneric = true;
    enter(2, 1, "501");
    EXPECT_EQ(platform.messages->last().text, "The same item was already requested")
        << "the generic's item is compared after conversion";
    EXPECT_EQ(cell(2, 1), "");
    enter(2, 1, "502");
    EXPECT_EQ(cell(2, frmCashEntry::colCode), "1002");
}

} // namespace
} // namespace qx::test

namespace qx::test {
namespace {

// Over the stock, "Find Substitute Drug": whatever the picker answers, the typed quantity is
// committed, on the substitute when one is taken and on the line's own item otherwise.
TEST_F(frmCashEntryItemsTest, OverStockSubstitute) {
    addItem(db(), {.itemId = "1001", .onHand = 5, .priceOut = 4.75});
    addItem(db(), {.itemId = "2002", .name = "AMOXICILLIN", .description = "500 MG CAP", .genericId = "G2", .onHand = 3,
                   .priceOut = 10});
    addItem(db(), {.itemId = "3003", .name = "CEFALEXIN", .description = "250 MG CAP", .genericId = "G3", .onHand = 9,
                   .priceOut = 7});
    addItem(db(), {.itemId = "4004", .name = "ASPIRIN", .description = "80 MG TAB", .genericId = "G4", .onHand = 9,
                   .priceOut = 2, .itemStatus = 1});
    db().execute(QStringLiteral("UPDATE tbInvent SET MarkupIn = 30 WHERE ItemID = '1001'"));
    // Every over-stock window answers choice 2, which makes the form open the drug picker.
    platform.modal->onShow("qx::frmOverStock", [](QWidget& w) {
        w.close();
        static_cast<frmOverStock&>(w).setChoice(QStringLiteral("2"));
    });
    struct Case {
        const char* name;
        QString answer;  // the picker's
        QString message;
        QString code, description, amount;
        int icon = vbExclamation;
    };
    // Quantity 6 exceeds 1001's stock of 5. A taken substitute, 2002, replaces the line at 6 × 10
    // = 60.00 even above its own stock of 3. Any other answer keeps 1001 at 6 × 4.75 = 28.50.
    const Case cases[] = {
        {"a substitute, taking the quantity above its own stock", "2002", "", "2002", "AMOXICILLIN 500 MG CAP", "60.00"},
        {"the picker cancelled", "", "", "1001", "PARACETAMOL 500 MG TABLET", "28.50"},
        {"a code the catalogue lacks", "9999", "Drug code not found!", "1001", "PARACETAMOL 500 MG TABLET", "28.50"},
        {"an item already on another line", "3003", "The same item was already requested", "1001",
         "PARACETAMOL 500 MG TABLET", "28.50"},
        {"an inactive item", "4004", "ASPIRIN 80 MG TAB was set to inactive.", "1001", "PARACETAMOL 500 MG TABLET",
         "28.50", vbInformation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ZMX makes the look-up write the site mark-up of 30, which the substitute line is
        // expected to lose.
        gSiteCode = QStringLiteral("ZMX");
        openShown();
        enter(1, 1, "1001");
        ASSERT_EQ(cell(1, frmCashEntry::colSiteInPatientMarkUp), "30") << "written by the look-up";
        // Row 2 holds 3003, so a picker answer of 3003 meets the duplicate refusal.
        enter(2, 1, "3003");
        platform.messages->clear();
        picker->answers = {c.answer};
        enter(1, 8, "6");
        EXPECT_EQ(platform.messages->boxes().empty() ? QString() : platform.messages->last().text, c.message);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(platform.messages->last().icon(), c.icon);
        }
        EXPECT_EQ(cell(1, frmCashEntry::colCode), c.code);
        EXPECT_EQ(cell(1, frmCashEntry::colDescription), c.description);
        EXPECT_EQ(cell(1, frmCashEntry::colQuantity), "6");
        EXPECT_EQ(cell(1, frmCashEntry::colAmount), c.amount);
        EXPECT_EQ(cell(2, frmCashEntry::colCode), "3003") << "the other line stays";
        if (c.code == QLatin1String("2002")) {
            EXPECT_EQ(cell(1, frmCashEntry::colStock), "3");
            EXPECT_EQ(cell(1, frmCashEntry::colSiteInPatientMarkUp), "") << "not written for a substitute";
        }
    }
    // Five cases make five picker calls, each without a search text.
    EXPECT_EQ(picker->searches, QStringList(5, QStringLiteral("<none>"))) << "the picker opens without a search text";
}

} // namespace
} // namespace qx::test

namespace qx::test {
namespace {

// The option layout at KTH: "Others" lists the classes of Pharma_LoadDiscount, and with no option
// chosen the class's rate decides the discount where elsewhere the class box's rate does.
TEST_F(frmCashEntryDiscountTest, KTHOthersListAndRateWithoutAnOption) {
    addClass("CZ", "CASH DISCOUNT", 10, false);
    addClass("CF", "SENIOR CITIZENS DISCOUNT", 20, false);
    addItem(db(), {.itemId = "1001", .onHand = 50, .priceOut = 100, .seniorDiscounted = false});
    gPharmaOptDiscountType = true;
    gInvSwitchVATExemptItems = false;
    gDiscountSeniorCitizen = 20;
    // At KTH with no option chosen, the class's 10% decides whatever the class box says. Elsewhere
    // the class box rate decides: 5%, or nothing when it is empty. Manual at KTH also gives 10%.
    // None at KTH removes the discount and hides the GSIS and senior-citizen number fields.
    struct Case { const char* site; const char* option; const char* classBoxRate; const char* discount, *amount; };
    const Case cases[] = {
        {"KTH", "", "", "10.00", "90.00"},
        {"KTH", "", "5", "10.00", "90.00"},
        {"ABC", "", "", "0.00", "100.00"},
        {"ABC", "", "5", "5.00", "95.00"},
        {"KTH", "manual", "", "10.00", "90.00"},
        {"KTH", "none", "5", "0.00", "100.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.site) + " option '" + c.option + "' class box " + c.classBoxRate);
        gSiteCode = QString::fromLatin1(c.site);
        gDefaultDiscount = 1;  // no option chosen at load
        openShown();
        EXPECT_FALSE(form->optNone->isChecked() || form->optSeniorCitizen->isChecked() || form->optManual->isChecked());
        // Three entries, with CZ at index 1.
        EXPECT_EQ(form->cboOthers->count(), 3);
        EXPECT_EQ(form->cboOthers->itemText(1), "CZ-CASH DISCOUNT");
        enter(1, 1, "1001");
        enter(1, 8, "1");
        if (QLatin1String(c.option) == QLatin1String("manual"))
            form->optManual->setChecked(true);
        form->cboOthers->setCurrentIndex(1);
        form->cboOthers_Click();
        EXPECT_EQ(form->txtDscRate->text(), "10");
        form->cmbA->setEditText(QString::fromLatin1(c.classBoxRate));
        if (QLatin1String(c.option) == QLatin1String("none"))
            form->optNone->setChecked(true);
        else
            form->cmdComputeDisc_Click();
        EXPECT_EQ(cell(1, frmCashEntry::colDiscount), c.discount);
        EXPECT_EQ(cell(1, frmCashEntry::colAmount), c.amount);
        if (gSiteCode == QLatin1String("KTH") && QLatin1String(c.option) == QLatin1String("none")) {
            for (QWidget* w : std::initializer_list<QWidget*>{form->lblGSISNumber_5, form->txtGSISNumber, form->Label2_0,
                                                              form->txtSCNumber})
                EXPECT_FALSE(w->isVisible());
        }
    }
}

} // namespace
} // namespace qx::test
