/*
 * Tests how the posting screen fills, checks and prices an item line as values are entered cell by
 * cell, with the database, global switches and dialogs set up by the shared fixture. Each test
 * opens the form on an admitted patient with openOn, types into a cell through enter, then reads
 * the grid, the total label and the last message box. Scripted pickers and modal handlers stand in
 * for the drug, dosage, over-stock, large-quantity and price dialogs, and they record what they
 * were shown. Global switches that a test changes are the form's only route to site-specific
 * behaviour. The fixture is parametrized and is run on both engines at the end of the file.
 */
#include "frmEntryItemsFixture.h"

#include "charging/LineLocation.h"

#include <QLineEdit>

namespace qx::test {
namespace {

TEST_P(frmEntryItemsTest, CodeColumn) {
    openOn();
    struct Case {
        const char* name;
        int row;
        QString typed;
        QStringList pickerAnswers;
        QString code;     // the code cell afterwards
        QString message;  // the last box, "" when none
    };
    // Each case gives the text typed into Code on a line, the picker's scripted answers, the code
    // the cell should hold afterwards and the last message shown, with an empty string when no box
    // appeared.
    const Case cases[] = {
        {"barcode", 1, "4800001", {}, "1001", ""},
        {"numeric code that is no barcode", 2, "1002", {}, "1002", ""},
        {"name to the picker", 3, "CEF", {"1003"}, "1003", ""},
        {"picker cancelled", 4, "ASP", {""}, "", ""},
        {"duplicate", 4, "1001", {}, "", "The same medicine was already requested"},
        {"empty code", 4, "", {}, "", ""},
        {"not found", 4, "9999", {}, "", ""},
        {"inactive", 4, "2002", {}, "", "Drug is inactive. Change Item Status in Inventory Master file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.messages->clear();
        picker->answers = c.pickerAnswers;
        enter(c.row, frmEntry::colCode, c.typed);
        EXPECT_EQ(cell(c.row, frmEntry::colCode), c.code);
        EXPECT_EQ(lastMessage(), c.message);
        // An accepted code moves the cursor on to Dosage; a refused or empty one keeps the editor
        // open on the same line.
        if (!c.code.isEmpty()) {
            EXPECT_EQ(form->grdItemList->col(), frmEntry::colDosage) << "the cursor moves on to the dosage";
        } else {
            EXPECT_TRUE(form->txtEntry()->isVisible());
            EXPECT_EQ(form->grdItemList->row(), c.row);
        }
    }
    // An empty code is no number either: the picker opens on it.
    EXPECT_EQ(picker->calls, (QStringList{"CEF@20", "ASP@20", "@20"}));
    EXPECT_TRUE(picker->drugsOrCsr);
    EXPECT_EQ(cell(1, frmEntry::colDescription), "PARACETAMOL 500 MG TABLET");
    EXPECT_EQ(cell(1, frmEntry::colUnitPrice), "5.25");
    // A line that has just been coded has no quantity yet, so its amount and the screen total are
    // both 0.00.
    EXPECT_EQ(cell(1, frmEntry::colAmount), "0.00");
    EXPECT_EQ(form->lblPatInfo[6]->text(), "0.00");
}

TEST_P(frmEntryItemsTest, RefusalsOfTheEntryFill) {
    // With this switch on, an item without stock is refused at code entry, so item 3003 leaves the
    // line empty.
    gAllowZeroOnHand = true;
    openOn();
    enter(1, frmEntry::colCode, "3003");
    EXPECT_EQ(lastMessage(), "INSULIN has no stocks left. The system can't process the specified item.");
    EXPECT_EQ(cell(1, frmEntry::colCode), "");
    EXPECT_EQ(cell(1, frmEntry::colDescription), "");

    // Empty patient box: nothing is looked up.
    form->txtFind->clear();
    // With the patient box cleared, the code is refused before any item is looked up.
    enter(2, frmEntry::colCode, "1001");
    EXPECT_EQ(lastMessage(), "Please enter Patient's ID Number.");
    EXPECT_EQ(cell(2, frmEntry::colCode), "");
}

TEST_P(frmEntryItemsTest, CashBasisPatientIsRefusedRestrictedItems) {
    db().execute(QStringLiteral("UPDATE patient_data.tbPatient SET CashBasisOnly = 1 WHERE IDNum = '1001'"));
    // Every item except 1002 is marked unrestricted, so only 1002 is refused for this cash-basis
    // patient, while 1001 goes through.
    db().execute(QStringLiteral("UPDATE tbInvMaster SET Unrestricted = CASE WHEN ItemID = '1002' THEN 0 ELSE 1 END"));
    openOn();
    ASSERT_TRUE(form->blnRestrictedItemsOnly());
    platform.messages->clear();
    enter(1, frmEntry::colCode, "1002");
    EXPECT_EQ(lastMessage(), "Charging AMOXICILLIN (1002) is restricted for cash-basis patients.");
    EXPECT_EQ(platform.messages->last().icon(), vbExclamation);
    EXPECT_EQ(cell(1, frmEntry::colCode), "");
    platform.messages->clear();
    enter(1, frmEntry::colCode, "1001");
    EXPECT_EQ(lastMessage(), "");
    EXPECT_EQ(cell(1, frmEntry::colCode), "1001");
}

// A restricted substitute refused keeps the line's own item at its own place: the save posts it.
TEST_P(frmEntryItemsTest, ARefusedSubstituteLeavesTheLineItsLocation) {
    db().execute(QStringLiteral("UPDATE patient_data.tbPatient SET CashBasisOnly = 1 WHERE IDNum = '1001'"));
    db().execute(QStringLiteral("UPDATE tbInvMaster SET Unrestricted = CASE WHEN ItemID = '1002' THEN 0 ELSE 1 END"));
    openOn();
    ASSERT_TRUE(form->blnRestrictedItemsOnly());
    enter(1, frmEntry::colCode, "1001");
    picker->answers = {"1002"};
    // A quantity of 12 is over item 1001's stock, and the scripted over-stock answer chooses a
    // substitute, which the picker then offers as 1002.
    overStockAnswers("2", "Find Substitute Drug");
    platform.messages->clear();
    enter(1, frmEntry::colQuantity, "12");
    EXPECT_EQ(lastMessage(), "Charging AMOXICILLIN (1002) is restricted for cash-basis patients.");
    EXPECT_EQ(cell(1, frmEntry::colCode), "1001");
    // The refused substitute leaves both the code and the line's stored location as they were for
    // item 1001.
    EXPECT_EQ(LineLocation(*form->grdItemList, 1, frmEntry::colCode), QStringLiteral("20"));
}

TEST_P(frmEntryItemsTest, GenericSiteTakesTheFirstItemOfTheGeneric) {
    gDrugListByGeneric = true;
    openOn();
    // With listing by generic, typing a generic's code puts that generic's first item on the line,
    // which here is 1002.
    enter(1, frmEntry::colCode, "77");
    EXPECT_EQ(cell(1, frmEntry::colCode), "1002");
    picker->answers = {"77"};
    enter(2, frmEntry::colCode, "AMOX");
    EXPECT_EQ(lastMessage(), "The same medicine was already requested") << "the generic's item is on line 1";
    EXPECT_EQ(picker->calls, (QStringList{"<none>@<none>"}));
}

TEST_P(frmEntryItemsTest, KelvarLocationAndECartLocationHoldForTheRun) {
    // A second stock row puts item 1001 at location 109 with 3 on hand, so the stock column shows
    // which location was used.
    addItem(db(), {.itemId = "1001", .location = "109", .onHand = 3, .priceIn = 5.25});
    db().execute(QStringLiteral("DELETE FROM patient_data.tbHospitalInfo"));
    db().execute(QStringLiteral("INSERT INTO patient_data.tbHospitalInfo (Kelvarin) VALUES (1)"));
    gPharmaSwitches.Load(db(), gSiteCode);
    ASSERT_TRUE(gPharmaSwitches.IsKelvarHospital());
    // The location dialog is answered with 109; the line's stock of 3 proves the global location
    // changed and the lookup followed it.
    platform.modal->onShow<frmListDrugs>([](frmListDrugs& w) {
        w.setLocationID(QStringLiteral("109"));
        w.close();
    });
    openOn();
    enter(1, frmEntry::colCode, "1001");
    EXPECT_EQ(gLocationID, "109");
    EXPECT_EQ(cell(1, frmEntry::colStock), "3");

    // E-cart mode: the e-cart location, wherever the user was.
    resetSwitches();
    gECartLocationID = QStringLiteral("30");
    addItem(db(), {.itemId = "1002", .location = "30", .onHand = 4});
    setPharmaSwitch(QStringLiteral("1"), true);
    db().execute(QStringLiteral("UPDATE patient_data.tbPatient SET CashBasisOnly = 1 WHERE IDNum = '1001'"));
    // The patient is cash-basis, and opening the screen in e-cart mode asks a question that the
    // scripted Yes answers.
    platform.messages->answer(vbYes);
    openOn();
    ASSERT_TRUE(form->blnUseECartLocation());
    enter(1, frmEntry::colCode, "1002");
    // The e-cart location 30 is used whatever location was chosen before, so item 1002 shows its
    // e-cart stock of 4.
    EXPECT_EQ(gLocationID, "30");
    EXPECT_EQ(cell(1, frmEntry::colStock), "4");
}

// An HMO admission's new quantity is priced by his admission number (switch 104 reads the
// in-patient HMO price), never by his hospital number, which reads the out-patient one.
TEST_P(frmEntryItemsTest, HMOQuantityIsPricedByTheAdmissionNumber) {
    gInvSwitchHMOMarkupPrice = true;
    db().execute(QStringLiteral("INSERT INTO build_file.tbCoCompany (AccountNum, Company, Class) VALUES ('HMOCO', 'HEALTH PLAN', 'P')"));
    addAdmittedPatient(db(), {.idNum = QStringLiteral("1002"), .person = {.hospNum = QStringLiteral("H000202")},
                              .accountNum = QStringLiteral("HMOCO")});
    db().execute(QStringLiteral("UPDATE tbInvent SET HMOMarkupInPrice = 7, HMOMarkupOutPrice = 9 WHERE ItemID = '1001'"));
    openOn(QStringLiteral("1002"));
    enter(1, frmEntry::colCode, "1001");
    enter(1, frmEntry::colQuantity, "2");
    // The in-patient HMO price of 7 times 2 gives 14.00; the out-patient price of 9 would give
    // 18.00.
    EXPECT_EQ(cell(1, frmEntry::colAmount), "14.00");
    EXPECT_EQ(form->lblPatInfo[6]->text(), "14.00");
}

TEST_P(frmEntryItemsTest, DosageTakesItsFrequencyThroughTheQuantityCommit) {
    gShowColorAntibioticClass = true;
    db().execute(QStringLiteral("UPDATE tbInvMaster SET AntibioticClassID = '2' WHERE ItemID = '1001'"));
    openOn();
    enter(1, frmEntry::colCode, "1001");
    enter(1, frmEntry::colDosage, "tid");
    // A known frequency is upper-cased, and it fills the quantity with its daily count: TID gives
    // 3, and 3 times 5.25 gives 15.75.
    EXPECT_EQ(cell(1, frmEntry::colDosage), "TID");
    EXPECT_EQ(cell(1, frmEntry::colQuantity), "3");
    EXPECT_EQ(cell(1, frmEntry::colAmount), "15.75");
    EXPECT_EQ(form->lblPatInfo[6]->text(), "15.75");
    form->grdItemList->setRow(1);
    form->grdItemList->setCol(frmEntry::colCode);
    // Item 1001 is given antibiotic class 2 while the colour switch is on, so its code cell is
    // drawn bold in the colour checked here.
    EXPECT_TRUE(form->grdItemList->cellFontBold());
    EXPECT_EQ(form->grdItemList->cellForeColor(), 0xFF0000u);

    // Unknown text: the picker; its answer decides.
    dosages->answer = QStringLiteral("QID");
    enter(2, frmEntry::colCode, "1002");
    enter(2, frmEntry::colDosage, "XYZ");
    // XYZ is no known frequency, so the dosage dialog opens once, and its answer QID sets the
    // quantity to 4.
    EXPECT_EQ(dosages->shown, 1);
    EXPECT_EQ(cell(2, frmEntry::colDosage), "QID");
    EXPECT_EQ(cell(2, frmEntry::colQuantity), "4");

    // A frequency above the stock where that is refused: the dosage stays, the quantity is typed.
    gAllowZeroOnHand = true;
    db().execute(QStringLiteral("UPDATE tbInvent SET OnHand = 2 WHERE ItemID = '1003'"));
    enter(3, frmEntry::colCode, "1003");
    enter(3, frmEntry::colDosage, "QID");
    EXPECT_EQ(cell(3, frmEntry::colDosage), "QID");
    // QID needs 4 while only 2 are on hand and zero on-hand is refused, so the dosage stays and
    // the quantity is left for the user to type.
    EXPECT_EQ(cell(3, frmEntry::colQuantity), "");

    dosages->answer.clear();
    enter(4, frmEntry::colCode, "3003");
    enter(4, frmEntry::colDosage, "NONE");
    // The dosage dialog's answer is empty, so the cell stays blank and the editor stays open on
    // the line.
    EXPECT_EQ(cell(4, frmEntry::colDosage), "");
    EXPECT_TRUE(form->txtEntry()->isVisible());
}

TEST_P(frmEntryItemsTest, QuantityChecks) {
    openOn();
    enter(1, frmEntry::colCode, "1001");  // stock 10 at 5.25
    struct Case {
        const char* name;
        QString typed;
        QString message;
        QString quantity;
    };
    const Case cases[] = {
        {"zero", "0", "Quantity is invalid.", ""},
        {"negative", "-1", "Quantity is invalid.", ""},
        {"text", "ABC", "Quantity is invalid.", ""},
        {"fraction", "2.5", "Invalid quantity because of the decimal.", ""},
        {"equal to the stock", "10", "", "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.messages->clear();
        enter(1, frmEntry::colQuantity, c.typed);
        EXPECT_EQ(lastMessage(), c.message);
        EXPECT_EQ(cell(1, frmEntry::colQuantity), c.quantity);
    }
    // None of the cases above opened a modal dialog, not even the over-stock one.
    EXPECT_EQ(platform.modal->shown().size(), 0u);
    EXPECT_EQ(cell(1, frmEntry::colAmount), "52.50");
    EXPECT_EQ(form->lblPatInfo[6]->text(), "52.50");

    gAllowZeroOnHand = true;
    // With zero on-hand refused, 11 over the stock of 10 is turned down outright: the earlier 10
    // and its amount stay.
    enter(1, frmEntry::colQuantity, "11");
    EXPECT_EQ(lastMessage(), "Stock is not available to fill Prescription. Please enter quantity not greater than "
                             "the stock onhand.");
    EXPECT_EQ(platform.messages->last().title, "MESSAGE");
    EXPECT_EQ(cell(1, frmEntry::colQuantity), "10");
    EXPECT_EQ(cell(1, frmEntry::colAmount), "52.50");
}

TEST_P(frmEntryItemsTest, OverStockPrompt) {
    openOn();
    enter(1, frmEntry::colCode, "1001");
    struct Case {
        const char* name;
        QString choice, logChoice;
        QStringList pickerAnswers;
        QString code, quantity, amount, column14;
        QString message;
    };
    // Each case gives the over-stock choice and how it is logged, the picker's answers, the
    // expected code, quantity, amount and column-14 text, and the last message.
    const Case cases[] = {
        {"cancel", "X", "Cancel", {}, "1001", "", "0.00", "Cancel", ""},
        {"proceed", "1", "Proceed With Transaction", {}, "1001", "12", "63.00", "Proceed With Transaction", ""},
        {"substitute not chosen", "2", "Find Substitute Drug", {""}, "1001", "12", "63.00", "Find Substitute Drug", ""},
        {"substitute not found", "2", "Find Substitute Drug", {"9999"}, "1001", "12", "63.00", "Find Substitute Drug",
         "Drug code not found!"},
        {"substitute found", "2", "Find Substitute Drug", {"1002"}, "1002", "13", "13.00", "Find Substitute Drug", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.messages->clear();
        picker->answers = c.pickerAnswers;
        overStockAnswers(c.choice, c.logChoice);
        enter(1, frmEntry::colQuantity, c.name == QLatin1String("substitute found") ? "13" : "12");
        EXPECT_EQ(cell(1, frmEntry::colCode), c.code);
        EXPECT_EQ(cell(1, frmEntry::colQuantity), c.quantity);
        EXPECT_EQ(cell(1, frmEntry::colAmount), c.amount);
        EXPECT_EQ(cell(1, frmEntry::colOverStockChoice), c.column14);
        EXPECT_EQ(lastMessage(), c.message);
    }
    EXPECT_EQ(cell(1, frmEntry::colDescription), "AMOXICILLIN 500 MG CAP");
    // A remark clears the choice of the last quantity commit.
    enter(1, frmEntry::colRemarks, "AFTER MEALS");
    EXPECT_EQ(cell(1, frmEntry::colRemarks), "AFTER MEALS");
    EXPECT_EQ(cell(1, frmEntry::colOverStockChoice), "");
}

TEST_P(frmEntryItemsTest, LargeQuantityQuestion) {
    addItem(db(), {.itemId = "1004", .name = "SALINE", .genericId = "G6", .onHand = 500, .priceIn = 50.01});
    openOn();
    enter(1, frmEntry::colCode, "1002");  // 1.00
    enter(2, frmEntry::colCode, "1003");  // 50.00
    enter(3, frmEntry::colCode, "1004");  // 50.01
    QStringList asked;
    qint16 answer = 2;
    platform.modal->onShow<frmOverQty>([&](frmOverQty& w) {
        asked << w.DrugName() + u'|' + Text(w.Quantity()) + u'|' + Text(w.UnitPrice());
        w.setChoice(answer);
        w.close();
    });
    overStockAnswers("X", "Cancel");
    // Item 1002 has only 10 on hand here, so 101 goes to the over-stock prompt, is cancelled
    // there, and the large-quantity question is never reached.
    enter(1, frmEntry::colQuantity, "101");  // over the stock of 10: cancelled, no question
    EXPECT_TRUE(asked.isEmpty());
    db().execute(QStringLiteral("UPDATE tbInvent SET OnHand = 500 WHERE ItemID = '1002'"));
    enter(1, frmEntry::colCode, "1002");
    enter(1, frmEntry::colQuantity, "101");
    // After the stock is raised, 101 at 1.00 makes the question show the drug name, the quantity
    // and the unit price.
    EXPECT_EQ(asked, (QStringList{"AMOXICILLIN 500 MG CAP|101|1"}));
    // Choice 2 refuses the quantity, so the cell stays empty and the editor stays open.
    EXPECT_EQ(cell(1, frmEntry::colQuantity), "") << "No keeps the editor open";
    answer = 1;
    enter(1, frmEntry::colQuantity, "101");
    EXPECT_EQ(cell(1, frmEntry::colQuantity), "101");
    enter(2, frmEntry::colQuantity, "100");
    // 100 times 50.00 is exactly 5000.00, which is not above the limit, so no question is asked;
    // 100 times 50.01 gives 5001.00 and is asked.
    EXPECT_EQ(asked.size(), 2) << "5000.00 is not above 5000";
    EXPECT_EQ(cell(2, frmEntry::colAmount), "5000.00");
    enter(3, frmEntry::colQuantity, "100");
    EXPECT_EQ(asked.size(), 3);
    EXPECT_EQ(cell(3, frmEntry::colAmount), "5001.00");
}

TEST_P(frmEntryItemsTest, RecodedLineKeepsItsQuantity) {
    openOn();
    enter(1, frmEntry::colCode, "1001");
    enter(1, frmEntry::colQuantity, "4");
    EXPECT_EQ(cell(1, frmEntry::colAmount), "21.00");
    // Re-coding the line to 1002 keeps the typed quantity of 4 and prices it anew, so 4 times 1.00
    // gives 4.00, which also becomes the total.
    enter(1, frmEntry::colCode, "1002");
    EXPECT_EQ(cell(1, frmEntry::colQuantity), "4");
    EXPECT_EQ(cell(1, frmEntry::colAmount), "4.00");
    EXPECT_EQ(form->lblPatInfo[6]->text(), "4.00");
}

TEST_P(frmEntryItemsTest, PriceChange) {
    openOn();
    enter(1, frmEntry::colCode, "1001");
    enter(1, frmEntry::colQuantity, "4");
    enter(2, frmEntry::colCode, "1002");
    QStringList opened;
    platform.modal->onShow<frmPriceInOut>([&](frmPriceInOut& w) {
        opened << w.ItemDesc() + u'|' + Text(w.ItemQuantity()) + u'|' + Text(w.ItemPrice()) + u'|' +
                      Text(w.NewItemPrice()) + u'|' + Text(w.TotalAmount());
        w.txtNewPrice->setText(QStringLiteral("6"));
        w.imgProceed_Click();
    });
    const auto doubleClickAmount = [&](int row) {
        form->grdItemList->setRow(row);
        form->grdItemList->setCol(frmEntry::colAmount);
        form->grdItemList_DblClick();
    };
    // Double-clicking Amount opens the price dialog only when price change is allowed and the line
    // has a quantity.
    doubleClickAmount(1);
    EXPECT_TRUE(opened.isEmpty()) << "AllowPriceChange off";
    gAllowPriceChange = true;
    doubleClickAmount(2);
    EXPECT_TRUE(opened.isEmpty()) << "no quantity yet";
    doubleClickAmount(1);
    // The dialog opens showing the description, quantity 4, old and new price both 5.25 and the
    // amount of 21; a new price of 6 then makes the amount 24.00.
    EXPECT_EQ(opened, (QStringList{"PARACETAMOL 500 MG TABLET|4|5.25|5.25|21"}));
    EXPECT_EQ(cell(1, frmEntry::colUnitPrice), "6.00");
    EXPECT_EQ(cell(1, frmEntry::colAmount), "24.00");

    // At JAWKC only item 14004, whatever the setting is; the setting itself stays the hospital's
    // for every other screen.
    gSiteCode = QStringLiteral("JAWKC");
    // Both settings are tried so as to show that the site code alone decides, and that the global
    // setting is left untouched afterwards.
    for (const bool setting : {true, false}) {
        gAllowPriceChange = setting;
        form->grdItemList->setTextMatrix(1, frmEntry::colCode, QStringLiteral("1001"));
        const qsizetype before = opened.size();
        doubleClickAmount(1);
        EXPECT_EQ(opened.size(), before);
        EXPECT_EQ(gAllowPriceChange, setting);
        form->grdItemList->setTextMatrix(1, frmEntry::colCode, QStringLiteral("14004"));
        doubleClickAmount(1);
        EXPECT_EQ(opened.size(), before + 1);
        EXPECT_EQ(gAllowPriceChange, setting);
    }
}

// Without this instantiation, gtest would register the parametrized tests above but never run
// them.
QX_ON_BOTH_ENGINES(frmEntryItemsTest);

} // namespace
} // namespace qx::test
