// The employee screen by keyboard: the percentage box's refusal, one user-log line per save, and
// a screen ready for the next employee after either save.
#include "TestDatabase.h"
#include "frmEmployeeSaveFixture.h"

#include "platform/Values.h"
#include "platform/WidgetInput.h"
#include "shell/Session.h"

namespace qx::test {
namespace {

class frmEmployeeKeyboardTest : public frmEmployeeSavingTest {
protected:
    // Keys as the keyboard sends them: to whatever holds the focus.
    static void typeAtFocus(const QString& text) {
        for (const QChar ch : text)
            pressKey(QApplication::focusWidget(), ch.isLetterOrNumber() ? Qt::Key(ch.toUpper().unicode()) : Qt::Key_unknown,
                     QString(ch));
        QApplication::processEvents();
    }
    static void keyAtFocus(const KeyStroke& key) {
        pressKey(QApplication::focusWidget(), key.key, key.text);
        QApplication::processEvents();
    }
};

// Leaving the percentage box by Tab or Enter with a rate above 100 is told, naming the box, and
// keeps the focus there; a rate within 0 and 100 is taken and the focus goes on. The box prices
// lines looked up later: the totals stay what the lines charge.
TEST_P(frmEmployeeKeyboardTest, LeavingThePercentageBoxByKeyboard) {
    struct Case {
        const char* name;
        const char* typed;
        const char* message;
        bool keepsFocus;
    };
    const Case cases[] = {
        {"above 100", "150", "Discount must be a number from 0 to 100.", true},
        {"100", "100", "", false},
        {"within", "10", "", false},
        {"empty", "", "", false},
    };
    for (const KeyStroke& key : {kTab, kEnter}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 by %2").arg(QString::fromLatin1(c.name), key.key == Qt::Key_Tab ? "Tab" : "Enter")
                             .toStdString());
            openOn();
            type(1, 1, QStringLiteral("1003"));
            type(1, 5, QStringLiteral("TID"));
            type(1, 6, QStringLiteral("2"));
            ASSERT_EQ(Trim(form->lblNet->text()), "100.00");
            form->txtDiscount->setFocus();
            form->txtDiscount->clear();
            typeAtFocus(QString::fromLatin1(c.typed));
            platform.messages->clear();
            keyAtFocus(key);
            EXPECT_EQ(lastMessage(), c.message);
            EXPECT_EQ(QApplication::focusWidget() == form->txtDiscount, c.keepsFocus);
            EXPECT_EQ(Trim(form->lblNet->text()), "100.00");
            form.reset();
        }
    }
}

// Either save writes one user-log line, the one of its command, with the posting; after it the
// visit box is open and holds the focus, so the next employee's visit is typed and Enter loads it.
TEST_P(frmEmployeeKeyboardTest, OneLogLinePerSaveAndTheNextVisitByKeyboard) {
    printToFiles(QStringLiteral("OPDChargeSlip_Emp.rpt"));
    struct Case {
        const char* name;
        QPushButton* frmEmployee::*command;
        const char* logged;  // the line before the slip number
    };
    const Case cases[] = {
        {"Save", &frmEmployee::cmdSave, "Saved Request under Patient : REYES, MARIA LOPEZ |  Reference# : "},
        {"Save and Print", &frmEmployee::cmdPrintSave,
         "Saved Request under Patient : REYES, MARIA LOPEZ |  Reference# : "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AsDatabaseOwner(db(), [&](Connection& owner) { owner.execute(QStringLiteral("DELETE FROM tbInvUserLog")); });
        twoLines();
        const QString slip = Trim(form->lblAccount[2]->text());
        logged.clear();
        (form.get()->*c.command)->click();
        EXPECT_EQ(userLog().filter(QStringLiteral("Saved")), QStringList{QString::fromLatin1(c.logged) + slip});
        EXPECT_EQ(logged.filter(QStringLiteral("Saved")), QStringList{}) << "nothing logged beside the save";
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = ?"), {slip}), 2);

        EXPECT_FALSE(form->flexMSEntry->isEnabled());
        EXPECT_TRUE(form->txtIDNum->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), form->txtIDNum);
        picker->choice = QStringLiteral("ACME");
        platform.messages->answer(vbNo);
        typeAtFocus(QStringLiteral("5001a"));
        keyAtFocus(kEnter);
        EXPECT_EQ(form->txtIDNum->text(), "5001A");
        EXPECT_EQ(Trim(form->lblPatInfo[0]->text()), "REYES, MARIA LOPEZ");
        EXPECT_EQ(form->loadedAccount(), "ACME");
        EXPECT_TRUE(form->flexMSEntry->isEnabled());
        EXPECT_NE(Trim(form->lblAccount[2]->text()), slip);
        form.reset();
    }
}

QX_ON_BOTH_ENGINES(frmEmployeeKeyboardTest);

} // namespace
} // namespace qx::test
