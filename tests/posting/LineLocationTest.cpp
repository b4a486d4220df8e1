// Every charge-entry screen that asks the dispensing location for each item, in one table: each
// line is posted at the location it was taken from, whatever was chosen for the lines after it;
// its stock card and on-hand move there, and a line that names no location posts nothing.
#include "CompanyMarkupFixture.h"

#include "charging/ChargePosting.h"
#include "charging/LineLocation.h"
#include "charging/frmListDrugs.h"
#include "platform/Values.h"
#include "posting/frmEmployee.h"
#include "posting/frmEntry.h"
#include "shell/HospitalSettings.h"
#include "shell/Switches.h"

#include <QLineEdit>
#include <QPushButton>

namespace qx::test {
namespace {

// The company fixture at a hospital whose pharmacy asks, for each item, the stock it comes from:
// item 1003 is stocked at the special pharmacy (109) too, 3 of it; 8080 only at the regular one.
class LineLocationTest : public CompanyMarkupTest {
protected:
    void SetUp() override {
        CompanyMarkupTest::SetUp();
        if (IsSkipped())
            return;
        db().execute(QStringLiteral("UPDATE tbInvent SET OnHand = 10, SellingPriceIn = 8, SellingPriceOut = 5"));
        addItem(db(), {.itemId = "1003", .name = "CEFALEXIN", .genericId = "G3", .location = "109", .onHand = 3,
                       .priceIn = 8, .priceOut = 5});
        db().execute(QStringLiteral("DELETE FROM patient_data.tbHospitalInfo"));
        db().execute(QStringLiteral("INSERT INTO patient_data.tbHospitalInfo (Kelvarin) VALUES (1)"));
        gPharmaSwitches.Load(db(), gSiteCode);
        platform.modal->onShow<frmListDrugs>([this](frmListDrugs& w) {
            w.setLocationID(chosen.isEmpty() ? QStringLiteral("20") : chosen.takeFirst());
            w.close();
        });
    }
    // item@location quantity, per stock-card line, and what is on hand at each place.
    QString posted() {
        QStringList lines;
        for (Recordset rs = db().query(QStringLiteral("SELECT ItemID, LocationID, Quantity FROM tbInvStockCard "
                                                      "ORDER BY ItemID"));
             !rs.eof(); rs.moveNext())
            lines << rs.text(QStringLiteral("ItemID")).trimmed() + u'@' + rs.text(QStringLiteral("LocationID")).trimmed() +
                         u' ' + Text(rs.value(QStringLiteral("Quantity")));
        QStringList onHand;
        for (Recordset rs = db().query(QStringLiteral("SELECT ItemID, LocationID, OnHand FROM tbInvent "
                                                      "WHERE ItemID IN ('1003', '8080') ORDER BY ItemID, LocationID"));
             !rs.eof(); rs.moveNext())
            onHand << rs.text(QStringLiteral("ItemID")).trimmed() + u'@' + rs.text(QStringLiteral("LocationID")).trimmed() +
                          u'=' + Text(rs.value(QStringLiteral("OnHand")));
        return lines.join(u',') + u'|' + onHand.join(u',');
    }

    QStringList chosen;  // the chooser's answers, in turn
};

TEST_P(LineLocationTest, EachLineIsPostedAtTheLocationItWasTakenFrom) {
    struct Case {
        const char* name;
        // Opens the screen and types line 1 (1003) and line 2 (8080); answers its save button.
        std::function<QAbstractButton*()> enterLines;
    };
    const Case cases[] = {
        {"manual posting, in-patient",
         [&] {
             openEntry();
             for (int row : {1, 2})
                 typeLine(*entry->chargeGrid(), entry->txtEntry(), row, row == 1 ? "1003" : "8080", frmEntry::colCode,
                          frmEntry::colDosage, frmEntry::colQuantity);
             return entry->cmdSave;
         }},
        {"manual posting, out-patient",
         [&] {
             openOn(QStringLiteral("5001A"));
             for (int row : {1, 2})
                 typeLine(*form->chargeGrid(), form->txtEntry(), row, row == 1 ? "1003" : "8080", frmEntryOP::colCode,
                          frmEntryOP::colDosage, frmEntryOP::colQuantity);
             return form->cmdSave;
         }},
        {"company medicines, in-patient",
         [&] {
             openIP(QStringLiteral("1001"));
             ip->txtMarkUp->setText(QStringLiteral("0"));
             line(*ip, 1, QStringLiteral("1003"), QStringLiteral("2"));
             line(*ip, 2, QStringLiteral("8080"), QStringLiteral("2"));
             return ip->cmdSave;
         }},
        {"company medicines, out-patient",
         [&] {
             openOP(QStringLiteral("5001A"));
             op->txtMarkUp->setText(QStringLiteral("0"));
             line(*op, 1, QStringLiteral("1003"), QStringLiteral("2"));
             line(*op, 2, QStringLiteral("8080"), QStringLiteral("2"));
             return op->cmdSave;
         }},
        {"employee medicines",
         [&] {
             openEmployee();
             for (int row : {1, 2})
                 typeLine(*employee->chargeGrid(), employee->txtEntry(), row, row == 1 ? "1003" : "8080",
                          frmEmployee::colCode, frmEmployee::colDosage, frmEmployee::colQuantity);
             return employee->cmdSave;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnerExecute(db(), QStringLiteral("DELETE FROM tbInvStockCard"));
        db().execute(QStringLiteral("UPDATE tbInvent SET OnHand = 10 WHERE LocationID = '20'"));
        db().execute(QStringLiteral("UPDATE tbInvent SET OnHand = 3 WHERE LocationID = '109'"));
        // Line 1 from the special pharmacy, line 2 from the regular one: the last choice is 20.
        chosen = {QStringLiteral("109"), QStringLiteral("20")};
        QAbstractButton* save = c.enterLines();
        EXPECT_EQ(gLocationID, QStringLiteral("20"));
        EXPECT_TRUE(save->isEnabled());
        save->click();
        EXPECT_EQ(posted(), QStringLiteral("1003@109 2,8080@20 2|1003@109=1,1003@20=10,8080@20=8"));
        entry.reset();
        employee.reset();
        form.reset();
        ip.reset();
        op.reset();
    }
}

// The save refuses a line that names no location rather than posting it at a default place.
TEST_P(LineLocationTest, ALineWithoutALocationPostsNothing) {
    openOn(QStringLiteral("5001A"));
    typeLine(*form->chargeGrid(), form->txtEntry(), 1, QStringLiteral("8080"), frmEntryOP::colCode,
             frmEntryOP::colDosage, frmEntryOP::colQuantity);
    EXPECT_EQ(LineLocation(*form->grdItemList, 1, frmEntryOP::colCode), QStringLiteral("20"));
    // Another item written over the code by anything but an item look-up has no place of its own.
    form->grdItemList->setTextMatrix(1, frmEntryOP::colCode, QStringLiteral("1003"));
    EXPECT_EQ(LineLocation(*form->grdItemList, 1, frmEntryOP::colCode), QString());
    platform.messages->clear();
    form->cmdSave->click();
    EXPECT_EQ(db().query(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")).value(0).toInt(), 0);
}

QX_ON_BOTH_ENGINES(LineLocationTest);

} // namespace
} // namespace qx::test
