#include "SupervisorWindow.h"
#include "frmEmployeeSaveFixture.h"

#include "FailureInjection.h"
#include "SlipPreview.h"
#include "charging/SlipPrinting.h"
#include "charging/frmChargeSlipCopies.h"
#include "charging/frmView.h"
#include "components/SaveKeys.h"
#include "platform/Values.h"
#include "platform/WidgetInput.h"
#include "shell/HospitalSettings.h"
#include "shell/frmDeletePassword.h"
#include "suite/ScreenPosting.h"

namespace qx::test {
namespace {

class frmEmployeeSaveTest : public frmEmployeeSavingTest {
protected:
    // The account as the pharmacist picks it: typed and looked up, a fringe-benefit one by its box.
    void lookUpAccount(const QString& code) {
        picker->choice = Trim(code);
        picker->fringeChoice = Trim(code);
        form->txtAcctNum->setText(code);
        if (code == QLatin1String("FBCO"))
            form->chkFringe->setChecked(true);
        else
            form->cmdAcctNum_Click();
    }
    void applyTypeA(int index) {
        form->chkTypeA->setChecked(true);
        form->cmbA->setCurrentIndex(index);
        form->cmdApplyA->click();
    }
    QStringList rows(const QString& sql, const QVariantList& binds = {}) {
        QStringList out;
        for (Recordset r = db().query(sql, binds); !r.eof(); r.moveNext()) {
            QStringList values;
            for (int i = 0; i < r.fieldCount(); ++i) {
                const QVariant v = r.value(i);
                values << (v.isNull() ? QStringLiteral("<null>")
                           : v.typeId() == QMetaType::Double ? FormatAmount(v.toDouble())
                                                              : v.toString());
            }
            out << values.join(u'|');
        }
        return out;
    }
    QStringList stockCard(const QString& slip) {
        return rows(QStringLiteral("SELECT HospNum, IdNum, ItemID, CAST(Quantity AS INTEGER), Amount, DosageID, "
                                   "AcctNum, LocationID, RoomID, InOut, VerifyID, UserID FROM tbInvStockCard "
                                   "WHERE RefNum = ? ORDER BY ItemID"),
                    {slip});
    }
    QStringList billing() {
        return rows(QStringLiteral("SELECT PatientType, IDNum, HospNum, RefNum, RevenueID, Amount, UserID, RoomID, DrCr "
                                   "FROM billing.tbBillCharges ORDER BY id"));
    }
    // At QVH (employee rate 10 %, VAT 12 %), visit 5001A with 1003 x 2 entered.
    void qvhLineOf1003() {
        gSiteCode = QStringLiteral("QVH");
        gDiscountEmployee = 10;
        gDiscountVAT = 12;
        openOn(QStringLiteral("5001A"));
        type(1, 1, QStringLiteral("1003"));
        type(1, 5, QStringLiteral("TID"));
        type(1, 6, QStringLiteral("2"));
    }
    QStringList messageTexts() {
        QStringList out;
        for (const auto& box : platform.messages->boxes())
            out << box.text;
        return out;
    }
};

TEST_P(frmEmployeeSaveTest, ChecksInTheirOrder) {
    struct Case {
        const char* name;
        const char* site;
        bool creditLimitSetting;
        const char* account;
        double limitAboveCharges;  // the limit less the year's charges and the transaction's net
        bool zeroLine;
        bool discountWithoutCode;
        const char* wantMessage;
        bool noDosage = false;
    };
    // The account had 4660.00 charged this year on another visit.
    const char* const overLimit = "The Total Medicine Charges (incurred for the current year) + Total Amount of Current "
                                  "Transaction already exceeds the Total Credit Limit of the Employee Account.";
    const char* const zero = "Please check the quantity or amount of the entered items. Some entries have zero value!";
    const Case cases[] = {
        {"an empty account", "", true, " ", 0, false, false, "Invalid Account Number."},
        {"equal to the limit at QVH without the setting", "QVH", false, "ACME", 0, false, false, overLimit},
        {"equal to the limit elsewhere with the setting", "", true, "ACME", 0, false, false, overLimit},
        {"equal to the limit elsewhere without the setting", "", false, "ACME", 0, false, false, ""},
        {"a centavo above with the setting", "", true, "ACME", 0.01, false, false, ""},
        {"a centavo above at QVH", "QVH", false, "ACME", 0.01, false, false, ""},
        {"the account in the box is the one checked", "", true, "FBCO", -1000, false, false, ""},
        {"a zero line after the credit", "", false, "ACME", 0, true, false, zero},
        {"a discount without its code", "", false, "ACME", 0, false, true,
         "The discount of 68.00 has no discount code to post to billing under.  Please check the discount applied."},
        // A coded line the save would skip is named, not dropped.
        {"a coded line without its dosage", "", false, "ACME", 0, false, false,
         "Line 2 (1003) has incomplete information.  Please check.", true},
    };
    addOutPatientVisit(db(), {.idNum = QStringLiteral("5009C"), .person = {.hospNum = QStringLiteral("H000909")},
                              .accountNum = QStringLiteral("ACME")});
    postAsTheScreensDo(gComponents.gDrug->Drug(),
                       {.hospNum = QStringLiteral("H000909"), .idNum = QStringLiteral("5009C"),
                        .itemId = QStringLiteral("1003"), .when = db().serverNow(), .slip = QStringLiteral("OLD1"),
                        .quantity = 1, .amount = 4660, .account = QStringLiteral("ACME")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gSiteCode = QString::fromLatin1(c.site);
        gEmpCreditLimit = c.creditLimitSetting;
        twoLines();
        db().execute(QStringLiteral("UPDATE build_file.tbCoCompany SET CreditLimit = ? WHERE AccountNum = 'ACME'"),
                     {4660 + Val(form->lblNet->text()) + c.limitAboveCharges});
        lookUpAccount(QString::fromLatin1(c.account));
        if (c.zeroLine)
            form->flexMSEntry->setTextMatrix(2, frmEmployee::colAmount, QStringLiteral("0.00"));
        if (c.noDosage)
            form->flexMSEntry->setTextMatrix(2, frmEmployee::colDosage, QString());
        if (c.discountWithoutCode) {
            applyTypeA(1);
            form->cmbA->setCurrentIndex(0);
        }
        platform.messages->clear();
        EXPECT_EQ(form->IsValidated(), !*c.wantMessage);
        EXPECT_EQ(lastMessage(), c.wantMessage);
        if (QByteArray(c.wantMessage) == overLimit) {
            EXPECT_EQ(platform.messages->last().title, "MESSAGE");
        }
        EXPECT_EQ(form->lblCredit->isVisibleTo(form.get()), gSiteCode == QLatin1String("QVH"));
        form.reset();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum <> 'OLD1'")), 0);
}

TEST_P(frmEmployeeSaveTest, SavePostsTheLinesTheDiscountLineAndTheLog) {
    twoLines();
    overStockAnswers(QStringLiteral("1"), QStringLiteral("Proceed With Transaction"));
    type(1, 6, QStringLiteral("11"));  // 11 × 80 = 880.00, above the stock of 10
    applyTypeA(1);                     // 20 %: 176.00 + 20.00
    ASSERT_EQ(form->lblDiscount->text().trimmed(), "196.00");
    const QString shown = Trim(form->lblAccount[2]->text());
    form->cmdSave->click();
    EXPECT_EQ(messageTexts(), QStringList{"Saving completed successfully."});
    // The gross is posted; the discount reaches billing as one credit line under its code.
    EXPECT_EQ(stockCard(shown).join(u'\n').toStdString(),
              "H000101|5001A|1001|11|880.00|TID|ACME|20|OPD|O|<null>|1234\n"
              "H000101|5001A|1003|2|100.00|TID|ACME|20|OPD|O|<null>|1234");
    EXPECT_EQ(billing().join(u'\n').toStdString(), ("O|5001A|H000101|" + shown + "|ED|196.00|1234|OPD|C").toStdString());
    EXPECT_EQ(rows(QStringLiteral("SELECT Choice, ItemID, Quantity, OnHand, UserID FROM tbPharmaOverStockLog")),
              QStringList{"Proceed With Transaction|1001|11|10|1234"});
    EXPECT_EQ(userLog().filter(QStringLiteral("Saved Request")).join(u'\n').toStdString(),
              ("Saved Request under Patient : REYES, MARIA LOPEZ |  Reference# : " + shown).toStdString());
    // The screen is ready for the next patient; the next save takes the next number.
    EXPECT_EQ(form->txtIDNum->text(), "");
    EXPECT_EQ(cell(1, frmEmployee::colCode), "");
    EXPECT_FALSE(form->flexMSEntry->isEnabled());
    form.reset();
    twoLines();
    EXPECT_NE(Trim(form->lblAccount[2]->text()), shown);
}

// At QVH under mark-up-group pricing a line is charged its mark-up-group amount and its saving on the
// regular price is its discount: the stock card takes the regular amount and billing the saving once,
// so the account is billed the net the screen shows.
TEST_P(frmEmployeeSaveTest, QVHMarkUpGroupSavingIsTakenOnce) {
    gMarkUpGroup = true;
    qvhLineOf1003();
    // 2 x 134.40 on the mark-up group; 2 x 145.60 at the regular price.
    EXPECT_EQ(cell(1, frmEmployee::colAmount), "268.80");
    EXPECT_EQ(cell(1, frmEmployee::colDiscount), "22.40");
    EXPECT_EQ(Trim(form->lblNet->text()), "268.80");
    form->cmdSave->click();
    EXPECT_EQ(messageTexts().last(), "Saving completed successfully.");
    EXPECT_EQ(rows(QStringLiteral("SELECT Amount FROM tbInvStockCard WHERE ItemID = '1003'")), QStringList{"291.20"});
    const QStringList credits = billing();
    ASSERT_EQ(credits.size(), 1);
    EXPECT_EQ(credits.front().section(u'|', 5, 5), "22.40");
}

// The income lines of the day take in the discount the employee slip posted to billing: the slip
// reads gross, discount and net as its screen, its billing and its printed slip did, each line and
// summed, and it counts among the discounted lines; read in kind and day order too (on a shared
// server each line's share is then looked up for it).
TEST_P(frmEmployeeSaveTest, IncomeLinesTakeInTheDiscountBilledForTheSlip) {
    twoLines();
    applyTypeA(1);  // 20 % of 340.00
    ASSERT_EQ(Trim(form->lblNet->text()), "272.00");
    form->cmdSave->click();
    ASSERT_EQ(messageTexts(), QStringList{"Saving completed successfully."});
    const QDate today = db().serverNow().date();
    struct Case {
        const char* name;
        const char* sumBy;
        const char* discount;
        QStringList want;  // gross discount net
        const char* orderBy = "";
    };
    const Case cases[] = {
        {"by slip", "Slip", "", {"340.00 68.00 272.00"}},
        {"the discounted lines by slip", "Slip", "D", {"340.00 68.00 272.00"}},
        {"by patient kind", "Kind", "", {"340.00 68.00 272.00"}},
        {"each line in kind and day order", "", "", {"240.00 48.00 192.00", "100.00 20.00 80.00"}, "Kind, Day, Slip"},
        {"by kind, day and item", "Kind, Day, Item", "", {"240.00 48.00 192.00", "100.00 20.00 80.00"}, "Kind, Day, Item"},
        {"the discounted lines by kind and day", "Kind, Day", "D", {"340.00 68.00 272.00"}, "Kind, Day"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Recordset rs = db().callProcedure(QStringLiteral("Pharma_IncomeLines"),
                                                {{QStringLiteral("@StartDate"), QDateTime(today, QTime(0, 0))},
                                                 {QStringLiteral("@EndDate"), QDateTime(today, QTime(0, 0))},
                                                 {QStringLiteral("@PatientKind"), QStringLiteral("O")},
                                                 {QStringLiteral("@Discount"), QString::fromLatin1(c.discount)},
                                                 {QStringLiteral("@SumBy"), QString::fromLatin1(c.sumBy)},
                                                 {QStringLiteral("@OrderBy"), QString::fromLatin1(c.orderBy)}})
                                   .value_or(Recordset());
        QStringList got;
        for (int r = 0; r < rs.recordCount(); ++r)
            got << QStringList{Format(rs.valueAt(r, QStringLiteral("Amount")), QStringLiteral("0.00")),
                               Format(rs.valueAt(r, QStringLiteral("Discount")), QStringLiteral("0.00")),
                               Format(rs.valueAt(r, QStringLiteral("Net")), QStringLiteral("0.00"))}
                       .join(u' ');
        EXPECT_EQ(got, c.want);
    }
    // Line by line, the lines add up to the slip.
    const Recordset lines = db().callProcedure(QStringLiteral("Pharma_IncomeLines"),
                                               {{QStringLiteral("@StartDate"), QDateTime(today, QTime(0, 0))},
                                                {QStringLiteral("@EndDate"), QDateTime(today, QTime(0, 0))}})
                                .value_or(Recordset());
    double gross = 0, discount = 0, net = 0;
    for (int r = 0; r < lines.recordCount(); ++r) {
        gross += lines.valueAt(r, QStringLiteral("Amount")).toDouble();
        discount += lines.valueAt(r, QStringLiteral("Discount")).toDouble();
        net += lines.valueAt(r, QStringLiteral("Net")).toDouble();
    }
    EXPECT_EQ(lines.recordCount(), 2);
    EXPECT_EQ(QStringList({Format(gross, QStringLiteral("0.00")), Format(discount, QStringLiteral("0.00")),
                           Format(net, QStringLiteral("0.00"))})
                  .join(u' '),
              "340.00 68.00 272.00");
}

// A billed discount that does not divide evenly over its lines is shared out in whole centavos
// that add up to it, the same on either engine.
TEST_P(frmEmployeeSaveTest, IncomeLinesShareABilledDiscountInWholeCentavos) {
    db().execute(QStringLiteral("UPDATE tbInvent SET SellingPriceIn = 50.05 WHERE ItemID = '1003'"));
    twoLines();
    type(2, 6, QStringLiteral("1"));  // 240.00 and 50.05
    applyTypeA(2);                    // 10 %
    ASSERT_EQ(Trim(form->lblDiscount->text()), "29.01");
    form->cmdSave->click();
    ASSERT_EQ(messageTexts(), QStringList{"Saving completed successfully."});
    const QDate today = db().serverNow().date();
    for (const char* orderBy : {"", "Kind, Day, Slip"}) {
        SCOPED_TRACE(orderBy);
        const Recordset lines = db().callProcedure(QStringLiteral("Pharma_IncomeLines"),
                                                   {{QStringLiteral("@StartDate"), QDateTime(today, QTime(0, 0))},
                                                    {QStringLiteral("@EndDate"), QDateTime(today, QTime(0, 0))},
                                                    {QStringLiteral("@OrderBy"), QString::fromLatin1(orderBy)}})
                                    .value_or(Recordset());
        QStringList got;
        for (int r = 0; r < lines.recordCount(); ++r)
            got << Format(lines.valueAt(r, QStringLiteral("Discount")), QStringLiteral("0.0000"));
        got.sort();
        EXPECT_EQ(got, QStringList({"24.0000", "5.0100"}));
    }
}

// At QVH every discount is the employee rate: it goes to billing under the discount row of that
// rate, whichever type the table gives the row (the demo data keeps it as a type-B row).
TEST_P(frmEmployeeSaveTest, QVHBillsTheEmployeeRateUnderItsRowOfEitherType) {
    db().execute(QStringLiteral("UPDATE build_file.tbCoCompany SET CreditLimit = 100000 WHERE AccountNum = 'ACME'"));
    for (int typeA : {1, 0}) {
        SCOPED_TRACE(typeA ? "type-A row" : "type-B row");
        db().execute(QStringLiteral("UPDATE tbPharmaDiscounts SET TypeA = ?, TypeB = ? WHERE DiscountCode = 'EX'"),
                     {typeA, 1 - typeA});
        qvhLineOf1003();
        platform.messages->clear();
        form->cmdSave->click();
        EXPECT_EQ(messageTexts(), QStringList{"Saving completed successfully."});
        const QStringList credits = billing();
        ASSERT_EQ(credits.size(), 1);
        EXPECT_EQ(credits.front().section(u'|', 4, 5), "EX|7.69");
        OwnerExecute(db(), QStringLiteral("DELETE FROM billing.tbBillCharges"));
        form.reset();
    }
}

// One figure everywhere: at every site and pricing rule the Net the screen shows is what the stock
// card takes less the discount line billing takes, and what the printed slip totals. A type takes
// its rate off every line with a gross; on a senior item priced with the percentage box's rate it
// takes the box rate's place, from the item's listed price.
TEST_P(frmEmployeeSaveTest, TheNetShownIsWhatIsPostedBilledAndPrinted) {
    printToFiles(QStringLiteral("OPDChargeSlip_Emp.rpt"));
    db().execute(QStringLiteral("UPDATE tbInvent SET OnHand = 1000"));
    db().execute(QStringLiteral("UPDATE build_file.tbCoCompany SET CreditLimit = 100000 WHERE AccountNum = 'ACME'"));
    struct Case {
        const char* name;
        const char* site;
        bool markUpGroup;
        std::function<void()> enter;
        const char* want;  // net shown | stock card | discount line | slip
    };
    const auto item = [this](int row, const char* code, const char* quantity) {
        type(row, 1, QString::fromLatin1(code));
        type(row, 5, QStringLiteral("TID"));
        type(row, 6, QString::fromLatin1(quantity));
    };
    const auto box = [this](const char* percent) { form->txtDiscount->setText(QString::fromLatin1(percent)); };
    const Case cases[] = {
        {"another site, no discount", "", false, [&] { item(1, "1003", "2"); }, "100.00|100.00|0.00|100.00"},
        {"another site, type A 20 %", "", false, [&] { item(1, "1001", "3"); item(2, "1003", "2"); applyTypeA(1); },
         "272.00|340.00|68.00|272.00"},
        {"another site, type B 20 % then 10 %", "", false,
         [&] {
             item(1, "1001", "3");
             item(2, "1003", "2");
             form->chkTypeB->setChecked(true);
             form->cmbB1->setCurrentIndex(0);
             form->cmbB2->setCurrentIndex(1);
             form->cmdApplyB->click();
         },
         "244.80|340.00|95.20|244.80"},
        {"another site, senior item with type A", "", false, [&] { item(1, "1002", "2"); applyTypeA(1); },
         "128.00|160.00|32.00|128.00"},
        {"another site, the percentage box alone", "", false,
         [&] {
             box("20");
             item(1, "1002", "2");
             item(2, "1003", "2");
         },
         "228.00|228.00|0.00|228.00"},
        {"another site, the percentage box then type A", "", false,
         [&] {
             box("20");
             item(1, "1002", "2");
             item(2, "1003", "2");
             applyTypeA(1);
         },
         "208.00|260.00|52.00|208.00"},
        {"another site, type A, then the quantity changed", "", false,
         [&] {
             item(1, "1003", "2");
             applyTypeA(1);
             type(1, 6, QStringLiteral("3"));
         },
         "150.00|150.00|0.00|150.00"},
        {"another site, the percentage box and type A, then the senior line's quantity changed", "", false,
         [&] {
             box("20");
             item(1, "1002", "2");
             applyTypeA(1);
             type(1, 6, QStringLiteral("3"));
         },
         "192.00|192.00|0.00|192.00"},
        // A rate the box refuses, still in it when the line is entered, prices nothing: the line
        // showed a negative amount while the save posted the list price.
        {"another site, a rate above 100 left in the percentage box", "", false,
         [&] {
             box("32768");
             item(1, "1002", "2");
         },
         "160.00|160.00|0.00|160.00"},
        {"QVH, the employee rate with VAT", "QVH", false, [&] { item(1, "1003", "2"); }, "103.39|111.08|7.69|103.39"},
        {"QVH, senior item at the employee rate", "QVH", false, [&] { item(1, "1002", "2"); },
         "103.39|111.08|7.69|103.39"},
        {"QVH, mark-up-group pricing", "QVH", true, [&] { item(1, "1003", "2"); }, "268.80|291.20|22.40|268.80"},
    };
    const auto money = [this](const QString& sql, const QString& slip) {
        return Format(db().query(sql, {slip}).value(0).toDouble(), QStringLiteral("0.00"));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gSiteCode = QString::fromLatin1(c.site);
        gMarkUpGroup = c.markUpGroup;
        gDiscountEmployee = 10;
        gDiscountVAT = 12;
        openOn(QStringLiteral("5001A"));
        c.enter();
        const QString shown = Trim(form->lblNet->text());
        platform.messages->clear();
        form->cmdPrintSave->click();
        EXPECT_EQ(messageTexts(), QStringList{"Saving completed successfully."});
        // The slip the save claimed (at QVH the employee's own series, not the number shown).
        const QString slip = column(QStringLiteral("SELECT RefNum FROM tbInvStockCard ORDER BY id DESC LIMIT 1")).value(0);
        const QStringList got = {
            shown,
            money(QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM tbInvStockCard WHERE RefNum = ?"), slip),
            money(QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM billing.tbBillCharges WHERE RefNum = ? AND DrCr = 'C'"),
                  slip),
            money(QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM tbPharmaChargePrint WHERE RefNum = ?"), slip)};
        EXPECT_EQ(got.join(u'|').toStdString(), c.want);
        form.reset();
    }
}

// The percentage box applies to the senior-discounted items: whenever it is given, before or
// after their lines, it prices each of them, the Discount total shows what it took off, and each
// line's stock-card and slip line records its own discount beside the price charged; billing
// takes no second discount of it. (1002 is senior at 80.00, 1003 is not at 50.00.)
TEST_P(frmEmployeeSaveTest, TheBoxDiscountIsShownPricedAndPostedOnItsSeniorLine) {
    printToFiles(QStringLiteral("OPDChargeSlip_Emp.rpt"));
    db().execute(QStringLiteral("UPDATE tbInvent SET OnHand = 1000"));
    const auto item = [this](int row, const char* code) {
        type(row, 1, QString::fromLatin1(code));
        type(row, 5, QStringLiteral("TID"));
        type(row, 6, QStringLiteral("2"));
    };
    // Typed into the box and left for the grid, as the pharmacist does.
    const auto box = [this](const char* percent) {
        form->txtDiscount->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(form->txtDiscount->hasFocus());
        form->txtDiscount->setText(QString::fromLatin1(percent));
        form->flexMSEntry->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    };
    struct Case {
        const char* name;
        std::function<void()> enter;
        const char* shown;  // senior line's unit price, amount | Gross, Discount, Net
        QStringList stockCard;  // item amount discount
        const char* billedAndSlip;  // billed discount | slip amount, discount
    };
    const Case cases[] = {
        {"the box before the lines",
         [&] {
             box("12.5");
             item(1, "1002");
             item(2, "1003");
         },
         "70 140.00|260.00 20.00 240.00", {"1002 140.00 20.00", "1003 100.00 0.00"}, "0.00|240.00 20.00"},
        {"the box after the lines",
         [&] {
             item(1, "1002");
             item(2, "1003");
             box("12.5");
         },
         "70 140.00|260.00 20.00 240.00", {"1002 140.00 20.00", "1003 100.00 0.00"}, "0.00|240.00 20.00"},
        {"the box changed after the lines",
         [&] {
             box("12.5");
             item(1, "1002");
             item(2, "1003");
             box("20");
         },
         "64 128.00|260.00 32.00 228.00", {"1002 128.00 32.00", "1003 100.00 0.00"}, "0.00|228.00 32.00"},
        {"the box taken back to 0",
         [&] {
             box("12.5");
             item(1, "1002");
             box("0");
         },
         "80 160.00|160.00 00.00 160.00", {"1002 160.00 0.00"}, "0.00|160.00 0.00"},
    };
    const auto money = [](const QVariant& v) { return Format(v.toDouble(), QStringLiteral("0.00")); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openOn(QStringLiteral("5001A"));
        c.enter();
        const QStringList shown = {cell(1, 10) + u' ' + cell(1, 8),
                                   Trim(form->lblGross->text()) + u' ' + Trim(form->lblDiscount->text()) + u' ' +
                                       Trim(form->lblNet->text())};
        EXPECT_EQ(shown.join(u'|').toStdString(), c.shown);
        platform.messages->clear();
        form->cmdPrintSave->click();
        EXPECT_EQ(messageTexts(), QStringList{"Saving completed successfully."});
        const QString slip = column(QStringLiteral("SELECT RefNum FROM tbInvStockCard ORDER BY id DESC LIMIT 1")).value(0);
        QStringList stockCard;
        for (Recordset r = db().query(QStringLiteral("SELECT ItemID, Amount, Discount FROM tbInvStockCard "
                                                     "WHERE RefNum = ? ORDER BY ItemID"),
                                      {slip});
             !r.eof(); r.moveNext())
            stockCard << Trim(r.value(0).toString()) + u' ' + money(r.value(1)) + u' ' + money(r.value(2));
        EXPECT_EQ(stockCard, c.stockCard);
        const Recordset printed = db().query(
            QStringLiteral("SELECT COALESCE(SUM(Amount), 0), COALESCE(SUM(Discount), 0) FROM tbPharmaChargePrint WHERE RefNum = ?"),
            {slip});
        const QString billedAndSlip =
            money(db().query(QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM billing.tbBillCharges "
                                            "WHERE RefNum = ? AND DrCr = 'C'"),
                             {slip})
                      .value(0)) +
            u'|' + money(printed.value(0)) + u' ' + money(printed.value(1));
        EXPECT_EQ(billedAndSlip.toStdString(), c.billedAndSlip);
        form.reset();
    }
}

// The account box stays open for the next look-up, but a save charges the account the look-up
// found, never the box's text: typed over with the focus still in it, or left for the grid (which
// puts the box back), the lines, the slip and billing go to ACME; a look-up that found nothing
// leaves no account, and the save is refused with nothing written.
TEST_P(frmEmployeeSaveTest, SaveChargesTheLoadedAccountWhateverTheBoxHolds) {
    printToFiles(QStringLiteral("OPDChargeSlip_Emp.rpt"));
    db().execute(QStringLiteral("UPDATE tbInvent SET OnHand = 1000"));
    const auto typeOver = [this] {
        form->txtAcctNum->setFocus();
        form->txtAcctNum->selectAll();
        typeText(form->txtAcctNum, "NOSUCH");
    };
    struct Case {
        const char* name;
        std::function<void()> edit;
        const char* box;      // the box when the save runs
        const char* message;  // the save's first message
        const char* charged;  // stock card | staged slip | billing, by account
    };
    const Case cases[] = {
        {"typed over, the focus still in the box", typeOver, "NOSUCH", "Saving completed successfully.", "ACME|ACME|1"},
        {"typed over and left for the grid",
         [&] {
             typeOver();
             form->flexMSEntry->setFocus();
         },
         "ACME", "Saving completed successfully.", "ACME|ACME|1"},
        {"looked up and nothing chosen",
         [&] {
             picker->choice = QString();
             form->txtAcctNum->setText(QStringLiteral("NOSUCH"));
             form->cmdAcctNum_Click();
         },
         "", "Invalid Account Number.", "||0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        twoLines();
        applyTypeA(1);
        EXPECT_EQ(form->loadedAccount(), "ACME");
        const QString slip = Trim(form->lblAccount[2]->text());
        c.edit();
        EXPECT_EQ(form->txtAcctNum->text(), c.box);
        platform.messages->clear();
        form->cmdPrintSave->click();
        EXPECT_EQ(messageTexts().value(0), c.message);
        const QStringList charged = {
            column(QStringLiteral("SELECT DISTINCT AcctNum FROM tbInvStockCard WHERE RefNum = ?"), {slip}).join(u','),
            column(QStringLiteral("SELECT DISTINCT Dosage FROM tbPharmaChargePrint WHERE RefNum = ?"), {slip}).join(u','),
            QString::number(count(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillCharges WHERE RefNum = ?"), {slip}))};
        EXPECT_EQ(charged.join(u'|').toStdString(), c.charged);
        form.reset();
    }
}

TEST_P(frmEmployeeSaveTest, SupervisorRefusalWritesNothingAndApprovalStampsTheLines) {
    gHasValidation = true;
    bool approve = false;
    addSupervisor(db(), QStringLiteral("9001"));
    platform.modal->onShow<frmDeletePassword>([&approve](frmDeletePassword& w) {
        typeSupervisorCredentials(w, approve ? QStringLiteral("9001") : QString());
    });
    twoLines();
    const QString shown = Trim(form->lblAccount[2]->text());
    form->cmdSave->click();
    EXPECT_EQ(messageTexts(), (QStringList{"Invalid Password.", "Saving failed. Please try again"}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")), 0);
    EXPECT_EQ(userLog().filter(QStringLiteral("Saved")), QStringList{});
    EXPECT_EQ(cell(1, frmEmployee::colCode), "1001");
    EXPECT_TRUE(form->cmdSave->isEnabled());

    approve = true;
    platform.messages->clear();
    form->cmdSave->click();
    EXPECT_EQ(messageTexts(), QStringList{"Saving completed successfully."});
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemID, VerifyID FROM tbInvStockCard WHERE RefNum = ? ORDER BY ItemID"), {shown}),
              (QStringList{"1001|9001", "1003|9001"}));
    EXPECT_EQ(billing(), QStringList{}) << "no discount, no billing line";
}

TEST_P(frmEmployeeSaveTest, AFailureAtTheBillingLineLeavesNothing) {
    RefuseInserts(db(), QStringLiteral("billing.tbBillCharges"), QString(), true);
    twoLines();
    applyTypeA(2);  // 10 %
    const QString shown = Trim(form->lblAccount[2]->text());
    form->cmdSave->click();
    ASSERT_GE(platform.messages->boxes().size(), 1u);
    EXPECT_TRUE(messageTexts().first().contains(QStringLiteral("line refused")));
    EXPECT_FALSE(messageTexts().contains(QStringLiteral("Saving completed successfully.")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillCharges")), 0);
    EXPECT_EQ(userLog().filter(QStringLiteral("Saved")), QStringList{});
    EXPECT_EQ(cell(2, frmEmployee::colCode), "1003");
    EXPECT_EQ(Trim(form->lblAccount[2]->text()), shown);
    EXPECT_TRUE(form->cmdSave->isEnabled());
}

TEST_P(frmEmployeeSaveTest, ANewPatientsDiscountLineCarriesTheVisitOfItsLines) {
    // A registered employee of the master file: the lines open a real visit, which billing gets.
    recent->choice = QStringLiteral("H000202");
    recent->master = true;
    picker->choice = QStringLiteral("STAFF");
    form = openEmployee();
    platform.messages->answer(vbNo);
    enter(*form, QString());
    ASSERT_EQ(form->txtIDNum->text(), "NEW");
    lookUpAccount(QStringLiteral("STAFF"));
    type(1, 1, QStringLiteral("1003"));
    type(1, 5, QStringLiteral("TID"));
    applyTypeA(1);
    const QString shown = Trim(form->lblAccount[2]->text());
    form->cmdSave->click();
    const QStringList visits = rows(QStringLiteral("SELECT DISTINCT IdNum FROM tbInvStockCard WHERE RefNum = ?"), {shown});
    ASSERT_EQ(visits.size(), 1);
    EXPECT_NE(visits.first(), "NEWOPD");
    EXPECT_EQ(billing().join(u'\n').toStdString(),
              ("O|" + visits.first() + "|H000202|" + shown + "|ED|30.00|1234|OPD|C").toStdString());
}

// A save whose answer was lost, and its look-up with it, keeps the entries on the screen; saved
// again with a line added, the lines it posted are not posted again and billing takes the added
// line's discount only: the lost save billed the others' with them.
TEST_P(frmEmployeeSaveTest, ALostSavesDiscountIsNotBilledAgainWithTheNextSave) {
    twoLines();
    applyTypeA(1);  // 20 %: 48.00 + 20.00
    bool lose = true;
    bool lookUpsFail = true;
    db().setCommitAnswer([&] {
        if (!lose || !SaveKeys::instance().saveInFlight())
            return Connection::CommitAnswer::Given;
        lose = false;
        return Connection::CommitAnswer::LostAfterCommitting;
    });
    db().setStatementFault([&](const QString& sql) { return lookUpsFail && sql.contains(QLatin1String("FROM tbInvSaveKey")); });
    form->cmdSave->click();
    lookUpsFail = false;
    ASSERT_EQ(cell(2, frmEmployee::colCode), "1003");
    const QString lost = column(QStringLiteral("SELECT RefNum FROM tbInvStockCard ORDER BY id DESC LIMIT 1")).value(0);
    type(3, 1, QStringLiteral("1002"));
    type(3, 5, QStringLiteral("TID"));
    applyTypeA(1);  // and 48.00
    ASSERT_EQ(form->lblDiscount->text().trimmed(), "116.00");
    platform.messages->clear();
    form->cmdSave->click();
    const QString now = column(QStringLiteral("SELECT RefNum FROM tbInvStockCard ORDER BY id DESC LIMIT 1")).value(0);
    EXPECT_NE(now, lost);
    EXPECT_EQ(rows(QStringLiteral("SELECT RefNum, ItemID FROM tbInvStockCard ORDER BY id")),
              (QStringList{lost + "|1001", lost + "|1003", now + "|1002"}));
    EXPECT_EQ(billing().join(u'\n').toStdString(), ("O|5001A|H000101|" + lost + "|ED|68.00|1234|OPD|C\n"
                                                    "O|5001A|H000101|" + now + "|ED|48.00|1234|OPD|C")
                                                       .toStdString());
    db().setCommitAnswer({});
    db().setStatementFault({});
}

// Save and Print previews the shipped employee slip (switch 16) from the lines read back under the
// workstation: the items described by generic name, the discount line under its revenue name and
// the account in the dosage field.
TEST_P(frmEmployeeSaveTest, PrintSaveShowsTheShippedSlipAsItsGoldenFiles) {
    printToFiles(QStringLiteral("OPDChargeSlip_Emp.rpt"));
    setPharmaSwitch(QStringLiteral("16"), true);
    gHospitalName = QStringLiteral("ST. JUDE'S HOSPITAL");
    gHospitalAddress = QStringLiteral("1 MAIN ST");
    gEmployeePosition = QStringLiteral("PHARMACIST");
    PreviewedSlip slip;
    capturePreviewedSlip(*platform.modal, slip);
    db().execute(QStringLiteral("UPDATE patient_data.tbMaster SET BirthDate = ? WHERE HospNum = 'H000101'"),
                 {QDateTime(db().serverNow().date().addYears(-56), QTime(0, 0))});
    twoLines();
    applyTypeA(1);
    const QString shown = Trim(form->lblAccount[2]->text());
    form->cmdPrintSave->click();
    EXPECT_EQ(slip.shown, 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemID, Description, Dosage, CAST(Quantity AS INTEGER), Amount FROM "
                                  "tbPharmaChargePrint WHERE UserID = 'HOST1' AND IdNum = '5001A' AND RefNum = ? ORDER BY id"),
                   {shown})
                  .join(u'\n')
                  .toStdString(),
              "1001|PARACETAMOL 500 MG TABLET (PARACETAMOL)|ACME|3|240.00\n"
              "1003|PARACETAMOL 500 MG TABLET (CEFALEXIN)|ACME|2|100.00\n"
              "ED|EMPLOYEE DISCOUNT|ACME|1|-68.00");
    expectSlipGolden(QStringLiteral("OPDChargeSlip_Emp"), slip);
    EXPECT_EQ(printOuts(), 1) << "closed without printing, the preview is followed by the copies";
    EXPECT_EQ(userLog().filter(QStringLiteral("Saved")).join(u'\n').toStdString(),
              ("Saved Request under Patient : REYES, MARIA LOPEZ |  Reference# : " + shown).toStdString());
    EXPECT_EQ(userLog().filter(QStringLiteral("Printed")), QStringList{"Printed Charge slip " + shown});
    EXPECT_EQ(form->txtIDNum->text(), "");
}

// Where the slip prints a unit price, quantity x printed price = printed amount: a price charged
// to the tenth of a centavo prints as charged, a whole-centavo price with two decimals.
TEST_P(frmEmployeeSaveTest, TheSlipPrintsTheUnitPriceAsCharged) {
    printToFiles(QStringLiteral("OPDChargeSlip_Emp.rpt"));
    setPharmaSwitch(QStringLiteral("16"), true);
    PreviewedSlip slip;
    capturePreviewedSlip(*platform.modal, slip);
    db().execute(QStringLiteral("UPDATE tbInvent SET SellingPriceIn = 1.995 WHERE ItemID = '1001'"));
    twoLines();
    type(1, 6, QStringLiteral("2"));
    ASSERT_EQ(cell(1, frmEmployee::colAmount), "3.99");
    form->cmdPrintSave->click();
    ASSERT_EQ(slip.shown, 1);
    QStringList rowsShown;
    for (const QString& line : slip.csv.split(u'\n'))
        if (line.startsWith(QLatin1String("1001,")) || line.startsWith(QLatin1String("1003,")))
            rowsShown << line.section(u',', -3);
    EXPECT_EQ(rowsShown, (QStringList{"2.00,1.995,3.99", "2.00,50.00,100.00"}));
}

// The screen's slip follows the shared print rule with the workstation's copies (no site default)
// and the copies dialog at ZMX.
TEST_P(frmEmployeeSaveTest, SlipCopiesBySwitchesAndSite) {
    printToFiles(QStringLiteral("OPDChargeSlip_Emp.rpt"));
    db().execute(QStringLiteral("UPDATE tbInvent SET OnHand = 1000"));
    struct Case {
        const char* name;
        bool preview, printedFromPreview;
        const char* site;
        int stored, dialogCopies;
        int wantPrints;
    };
    const Case cases[] = {
        {"no preview: the stored copies", false, false, "", 2, 0, 2},
        {"printed from the preview: no copies", true, true, "", 3, 0, 0},
        {"ZMX: the dialog's count", false, false, "ZMX", 1, 3, 3},
        {"ZMX: a count of 0 prints one", false, false, "ZMX", 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gSiteCode = QString::fromLatin1(c.site);
        setPharmaSwitch(QStringLiteral("16"), c.preview);
        SaveChargeSlipCopies(QString::number(c.stored));
        platform.modal->onShow<frmView>([&c](frmView& w) {
            w.clickedPrint = c.printedFromPreview;
            w.close();
        });
        platform.modal->onShow<frmChargeSlipCopies>([&c](frmChargeSlipCopies& w) {
            w.NumCopies = qint16(c.dialogCopies);
            w.close();
        });
        twoLines();
        const int before = printOuts();
        form->cmdPrintSave->click();
        EXPECT_EQ(printOuts() - before, c.wantPrints);
        form.reset();
    }
}

QX_ON_BOTH_ENGINES(frmEmployeeSaveTest);

} // namespace
} // namespace qx::test
