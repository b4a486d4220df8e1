// On a shared server the workstation role writes a patient's bill only as the employee's-medicines
// save does: the credit of the discounts taken off the lines it posts, in the same transaction, up
// to those lines' amounts. Run as that role (QUILLAX_TEST_PG_WORKSTATION, as CI's *_as_workstation
// entries do).
#include "frmEmployeeSaveFixture.h"

#include "components/AppError.h"
#include "components/PasswordCheck.h"
#include "platform/Values.h"

namespace qx::test {
namespace {

class BillCreditCheckTest : public frmEmployeeSavingTest {
protected:
    void SetUp() override {
        frmEmployeeSavingTest::SetUp();
        if (IsSkipped())
            return;
        if (db().query(QStringLiteral("SELECT CASE WHEN pg_has_role(session_user, (SELECT relowner FROM pg_class "
                                      "WHERE oid = CAST('billing.tbbillcharges' AS regclass)), 'MEMBER') THEN 1 ELSE 0 END"))
                .value(0)
                .toInt())
            GTEST_SKIP() << "runs as the workstation role: set QUILLAX_TEST_PG_WORKSTATION";
        // The encoder of the saves signs in on the session, as the login window does.
        addEmployee(db(), {.id = gEmployeeCode, .password = QStringLiteral("ENCODER")});
        ASSERT_FALSE(CheckEmployeePassword(db(), gEmployeeCode, QStringLiteral("ENCODER"), PasswordPurpose::Login).isEmpty());
        db().execute(QStringLiteral("UPDATE tbInvent SET OnHand = 1000"));
    }
    void applyTypeA(int index) {
        form->chkTypeA->setChecked(true);
        form->cmbA->setCurrentIndex(index);
        form->cmdApplyA->click();
    }
    // twoLines() (240.00 and 100.00) at 20 %, to bill 68.00.
    void twoLinesAt20() {
        form.reset();
        twoLines();
        applyTypeA(1);
    }
    // The save of the lines entered, as Save makes it (its message aside, which no transaction
    // may wait on). Returns the slip.
    QString save() {
        EXPECT_TRUE(form->IsSaved(0));
        return Trim(form->lblAccount[2]->text());
    }
    QStringList billLines(const QString& slip) {
        QStringList lines;
        for (Recordset r = db().query(QStringLiteral("SELECT IDNum, RefNum, RevenueID, Amount, UserID, DrCr, qxWrittenBy "
                                                     "FROM billing.tbBillCharges WHERE RefNum = ? ORDER BY id"),
                                      {slip});
             !r.eof(); r.moveNext())
            lines << QStringList{r.text(QStringLiteral("IDNum")), r.text(QStringLiteral("RefNum")),
                                 r.text(QStringLiteral("RevenueID")), FormatAmount(r.number(QStringLiteral("Amount"))),
                                 r.text(QStringLiteral("UserID")), r.text(QStringLiteral("DrCr")),
                                 r.text(QStringLiteral("qxWrittenBy"))}
                         .join(u'|');
        return lines;
    }
};

// A senior line priced by the box and a line without, both under the employee's 20 %: the stock
// card takes the gross, billing the discounts as one credit under the slip, stamped by the server
// with the employee signed in.
TEST_P(BillCreditCheckTest, TheSaveStillPostsItsCreditLineStampedWithTheEmployee) {
    openOn(QStringLiteral("5001A"));
    form->txtDiscount->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    form->txtDiscount->setText(QStringLiteral("12.5"));
    form->flexMSEntry->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    type(1, 1, QStringLiteral("1002"));
    type(1, 5, QStringLiteral("TID"));
    type(1, 6, QStringLiteral("2"));
    type(2, 1, QStringLiteral("1003"));
    type(2, 5, QStringLiteral("TID"));
    type(2, 6, QStringLiteral("2"));
    applyTypeA(1);
    form->cmdSave->click();
    ASSERT_EQ(lastMessage(), "Saving completed successfully.");
    const QString slip = column(QStringLiteral("SELECT RefNum FROM tbInvStockCard ORDER BY id DESC LIMIT 1")).value(0);
    QStringList lines;
    for (Recordset r = db().query(QStringLiteral("SELECT ItemID, Amount, Discount, qxWrittenBy FROM tbInvStockCard "
                                                 "WHERE RefNum = ? ORDER BY ItemID"),
                                  {slip});
         !r.eof(); r.moveNext())
        lines << QStringList{r.text(QStringLiteral("ItemID")), FormatAmount(r.number(QStringLiteral("Amount"))),
                             FormatAmount(r.number(QStringLiteral("Discount"))), r.text(QStringLiteral("qxWrittenBy"))}
                     .join(u'|');
    EXPECT_EQ(lines.join(u'\n').toStdString(), "1002|160.00|0.00|1234\n1003|100.00|0.00|1234");
    EXPECT_EQ(billLines(slip).join(u'\n').toStdString(), ("5001A|" + slip + "|ED|52.00|1234|C|1234").toStdString());
}

// Each write in a transaction of its own, after the program's save posted slip 2 (68.00 billed of
// 340.00) in it where the case says so; slip 1 was posted and billed by an earlier save.
TEST_P(BillCreditCheckTest, ACreditWithoutItsPostingIsRefused) {
    twoLinesAt20();
    const QString earlier = save();
    enum class Slip { NotPosted, ThisSave, Earlier };
    struct Case {
        const char* what;
        bool saveFirst;
        const char* idNum;
        Slip slip;
        const char* drCr;
        double amount;
        bool touchEarlierLines;
        bool taken;
    };
    const Case cases[] = {
        {"a credit with no posting in the transaction", false, "5001A", Slip::NotPosted, "C", 10, false, false},
        {"a credit naming another patient's slip", true, "5009C", Slip::ThisSave, "C", 10, false, false},
        {"a credit exceeding the slip's lines with its discount line", true, "5001A", Slip::ThisSave, "C", 272.01, false,
         false},
        {"a credit up to the slip's lines with its discount line", true, "5001A", Slip::ThisSave, "C", 272, false, true},
        {"a debit", true, "5001A", Slip::ThisSave, "D", 10, false, false},
        {"a negative credit", true, "5001A", Slip::ThisSave, "C", -10, false, false},
        {"a credit naming a slip posted in an earlier transaction", true, "5001A", Slip::Earlier, "C", 10, false, false},
        {"the same with the earlier slip's lines rewritten in this one", true, "5001A", Slip::Earlier, "C", 10, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString refusal;
        twoLinesAt20();
        {
            Transaction tx(db());
            const QString posted = c.saveFirst ? save() : QString();
            const QString slip = c.slip == Slip::ThisSave ? posted
                                 : c.slip == Slip::Earlier ? earlier
                                                           : QStringLiteral("NOTPOSTED");
            try {
                if (c.touchEarlierLines)
                    db().execute(QStringLiteral("UPDATE tbInvStockCard SET Discount = Discount WHERE RefNum = ?"), {earlier});
                db().execute(QStringLiteral("INSERT INTO billing.tbBillCharges (PatientType, IDNum, HospNum, RefNum, "
                                            "RevenueID, Quantity, Amount, UserID, RoomID, DrCr) "
                                            "VALUES ('O', ?, 'H000101', ?, 'ED', 1, ?, '1234', 'OPD', ?)"),
                             {QString::fromLatin1(c.idNum), slip, c.amount, QString::fromLatin1(c.drCr)});
            } catch (const AppError& e) {
                refusal = e.description();
            }
        }
        EXPECT_EQ(refusal.isEmpty(), c.taken) << refusal.toStdString();
        if (!c.taken) {
            EXPECT_TRUE(refusal.contains(QStringLiteral("Unauthorized Access..."))) << refusal.toStdString();
        }
    }
    // Nothing of the cases stayed: the earlier save's credit alone.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillCharges")), 1);
    EXPECT_EQ(billLines(earlier).join(u'\n').toStdString(), ("5001A|" + earlier + "|ED|68.00|1234|C|1234").toStdString());
}

INSTANTIATE_TEST_SUITE_P(Engines, BillCreditCheckTest, ::testing::Values(Engine::PostgreSQL), engineName);

} // namespace
} // namespace qx::test
