// Every charge-entry screen whose patient can change while lines are entered, in one table: the
// lines entered are the shown patient's; finding another asks the one discard question, and the
// lines go with neither answer to the other patient. (Employee's Medicines, whose visit box locks
// once loaded, changes only a new visit's patient: its own test.)
#include "CompanyMarkupFixture.h"

#include "platform/Values.h"
#include "posting/frmEmployee.h"
#include "posting/frmEntry.h"

#include <QLineEdit>
#include <QPushButton>

namespace qx::test {
namespace {

const QString kDiscardQuestion = QStringLiteral("You have unsaved entry.  Do you wish to discard it?");

// The company fixture with a second admission (1002) and a second visit (5002B) on the same account.
class PatientChangeTest : public CompanyMarkupTest {
protected:
    void SetUp() override {
        CompanyMarkupTest::SetUp();
        if (IsSkipped())
            return;
        addAdmittedPatient(db(), {.idNum = QStringLiteral("1002"),
                                  .person = {.hospNum = QStringLiteral("H000002"), .lastName = QStringLiteral("SANTOS"),
                                             .firstName = QStringLiteral("ANA")}});
        addOutPatientVisit(db(), {.idNum = QStringLiteral("5002B"),
                                  .person = {.hospNum = QStringLiteral("H000102"), .lastName = QStringLiteral("CRUZ"),
                                             .firstName = QStringLiteral("JUAN"), .sex = QStringLiteral("M"),
                                             .birthDate = QDate(1970, 6, 1)},
                                  .accountNum = QStringLiteral("ACME")});
        platform.messages->onShow([this](const ScriptedMessageBoxService::Box& box) {
            if (box.text == kDiscardQuestion) {
                ++discardQuestions;
                platform.messages->answer(discardAnswer);
            }
        });
    }
    // item for patient x quantity, per stock-card line.
    QString posted() {
        QStringList lines;
        for (Recordset rs = db().query(QStringLiteral("SELECT ItemID, IdNum, Quantity FROM tbInvStockCard ORDER BY id"));
             !rs.eof(); rs.moveNext())
            lines << QStringLiteral("%1 for %2 x %3")
                         .arg(rs.text(QStringLiteral("ItemID")).trimmed(), rs.text(QStringLiteral("IdNum")).trimmed(),
                              Text(rs.value(QStringLiteral("Quantity"))));
        return lines.join(QStringLiteral(", "));
    }

    struct Screen {
        const char* name;
        const char* first;
        const char* second;
        const char* unknown;                                 // an id no look-up finds
        std::function<void()> open;                          // opens the screen on `first`
        std::function<void(const QString&)> find;           // finds a patient as the user does
        std::function<void(int row, const QString& code)> typeLine;
        std::function<QString()> shown;                      // the patient the box shows
        std::function<QString(int row)> code;                // a line's code
        std::function<QString()> total;                      // the total the lines make, as shown
        std::function<QAbstractButton*()> save;
    };
    // Every charge-entry screen whose patient can change while lines are entered.
    std::vector<Screen> screens() {
        return {
            {"manual posting, in-patient", "1001", "1002", "9999",
             [&] { openEntry(); },
             [&](const QString& id) {
                 entry->txtFind->setFocus();
                 entry->txtFind->setText(id);
                 pressKey(entry->txtFind, Qt::Key_Return, QStringLiteral("\r"));
                 QApplication::processEvents();
             },
             [&](int row, const QString& code) {
                 typeLine(*entry->chargeGrid(), entry->txtEntry(), row, code, frmEntry::colCode, frmEntry::colDosage,
                          frmEntry::colQuantity);
             },
             [&] { return entry->txtFind->text(); }, [&](int row) { return entry->grdItemList->textMatrix(row, frmEntry::colCode); },
             [&] { return entry->lblPatInfo[6]->text(); }, [&] { return entry->cmdSave; }},
            {"manual posting, out-patient", "5001A", "5002B", "9999Z", [&] { openOn(QStringLiteral("5001A")); },
             [&](const QString& id) { chooseVisit(*form, id); },
             [&](int row, const QString& code) {
                 typeLine(*form->chargeGrid(), form->txtEntry(), row, code, frmEntryOP::colCode, frmEntryOP::colDosage,
                          frmEntryOP::colQuantity);
             },
             [&] { return form->txtIDNum->text(); }, [&](int row) { return form->grdItemList->textMatrix(row, frmEntryOP::colCode); },
             [&] { return form->lblNet->text(); }, [&] { return form->cmdSave; }},
            {"company medicines, in-patient", "1001", "1002", "9999",
             [&] {
                 openIP(QStringLiteral("1001"));
                 ip->txtMarkUp->setText(QStringLiteral("0"));
             },
             [&](const QString& id) { findIP(id); }, [&](int row, const QString& code) { line(*ip, row, code, QStringLiteral("2")); },
             [&] { return ip->txtFind->text(); }, [&](int row) { return at(*ip, row, CompanyMarkupScreen::colCode); },
             [&] { return ip->lblPatInfo[6]->text(); }, [&] { return ip->cmdSave; }},
            {"company medicines, out-patient", "5001A", "5002B", "9999Z",
             [&] {
                 openOP(QStringLiteral("5001A"));
                 op->txtMarkUp->setText(QStringLiteral("0"));
             },
             [&](const QString& id) { findOP(id); }, [&](int row, const QString& code) { line(*op, row, code, QStringLiteral("2")); },
             [&] { return op->txtHospNum->text(); }, [&](int row) { return at(*op, row, CompanyMarkupScreen::colCode); },
             [&] { return op->lblNet->text(); }, [&] { return op->cmdSave; }},
        };
    }
    // Employee's Medicines, whose visit box locks once loaded: only its refusals and closing apply.
    Screen employeeScreen() {
        return {"employee medicines", "5001A", "", "9999Z", [&] { openEmployee(); },
               [&](const QString& id) {
                   platform.messages->answer(vbNo);  // not a fringe benefit, where asked
                   employee->txtIDNum->setText(id);
                   employee->cmdHospNum->click();
                   QApplication::processEvents();
               },
               [&](int row, const QString& code) {
                   typeLine(*employee->chargeGrid(), employee->txtEntry(), row, code, frmEmployee::colCode,
                            frmEmployee::colDosage, frmEmployee::colQuantity);
               },
               [&] { return employee->txtIDNum->text(); },
               [&](int row) { return employee->flexMSEntry->textMatrix(row, frmEmployee::colCode); },
               [&] { return employee->lblNet->text(); }, [&] { return employee->cmdSave; }};
    }
    void closeScreens() {
        entry.reset();
        employee.reset();
        form.reset();
        ip.reset();
        op.reset();
    }

    MsgBoxResult discardAnswer = vbNo;
    int discardQuestions = 0;
};

TEST_P(PatientChangeTest, LinesStayWithThePatientTheyWereEnteredFor) {
    for (const Screen& s : screens()) {
        SCOPED_TRACE(s.name);
        OwnerExecute(db(), QStringLiteral("DELETE FROM tbInvStockCard"));
        s.open();
        s.typeLine(1, QStringLiteral("1003"));
        ASSERT_EQ(s.code(1), QStringLiteral("1003"));
        const QString totalOfTheLine = Trim(s.total());
        EXPECT_NE(Val(totalOfTheLine), 0.0);

        // Kept: the screen stays on the patient the line was entered for.
        discardQuestions = 0;
        discardAnswer = vbNo;
        s.find(QString::fromLatin1(s.second));
        EXPECT_EQ(discardQuestions, 1);
        EXPECT_EQ(Trim(s.shown()), QString::fromLatin1(s.first));
        EXPECT_EQ(s.code(1), QStringLiteral("1003"));
        EXPECT_EQ(Trim(s.total()), totalOfTheLine);

        // Let go: the other patient comes with no line of the first.
        discardAnswer = vbYes;
        s.find(QString::fromLatin1(s.second));
        EXPECT_EQ(discardQuestions, 2);
        EXPECT_EQ(Trim(s.shown()), QString::fromLatin1(s.second));
        EXPECT_EQ(s.code(1), QString());
        EXPECT_EQ(Val(Trim(s.total())), 0.0) << "the total shown is " << s.total().toStdString();

        s.typeLine(1, QStringLiteral("8080"));
        s.save()->click();
        EXPECT_EQ(posted(), QStringLiteral("8080 for %1 x 2").arg(QLatin1String(s.second)));
        entry.reset();
        form.reset();
        ip.reset();
        op.reset();
    }
}

// A look-up that finds nobody leaves every screen as it was: the patient shown, his lines, their
// total and Save; finding him again asks nothing, and the save posts his lines to him.
TEST_P(PatientChangeTest, AFailedLookUpLeavesTheScreenAsItWas) {
    std::vector<Screen> all = screens();
    all.push_back(employeeScreen());
    for (const Screen& s : all) {
        SCOPED_TRACE(s.name);
        OwnerExecute(db(), QStringLiteral("DELETE FROM tbInvStockCard"));
        pickVisit(QString(), false);
        s.open();
        s.typeLine(1, QStringLiteral("1003"));
        ASSERT_EQ(s.code(1), QStringLiteral("1003"));
        const QString total = s.total();
        EXPECT_NE(Val(Trim(total)), 0.0);

        discardQuestions = 0;
        pickVisit(QString::fromLatin1(s.unknown), false);
        s.find(QString::fromLatin1(s.unknown));
        pickVisit(QString(), false);
        EXPECT_EQ(discardQuestions, 0);
        EXPECT_EQ(Trim(s.shown()), QString::fromLatin1(s.first));
        EXPECT_EQ(s.code(1), QStringLiteral("1003"));
        EXPECT_EQ(s.total(), total);
        EXPECT_TRUE(s.save()->isEnabled());

        // The same patient found again: nothing to discard.
        s.find(QString::fromLatin1(s.first));
        EXPECT_EQ(discardQuestions, 0);
        EXPECT_EQ(s.code(1), QStringLiteral("1003"));
        s.save()->click();
        EXPECT_EQ(posted(), QStringLiteral("1003 for %1 x 2").arg(QLatin1String(s.first)));
        closeScreens();
    }
}

// The company account sets the lines' price basis: another account asks the discard question
// as another patient does, and no slip posts lines priced for two accounts.
TEST_P(PatientChangeTest, AnotherAccountTakesTheLinesOnlyAsNothing) {
    addAccount(QStringLiteral("OUTCO"), QStringLiteral("OUT CORP"), QString(), true);
    openOP(QStringLiteral("5001A"));
    op->txtMarkUp->setText(QStringLiteral("0"));
    line(*op, 1, QStringLiteral("8080"), QStringLiteral("2"));
    const QString total = op->lblNet->text();
    ASSERT_EQ(Trim(op->txtAcctNum->text()), QStringLiteral("ACME"));
    const auto chooseAccount = [&](const QString& account) {
        op->txtAcctNum->setText(account);
        op->cmdAcctNum->click();
        QApplication::processEvents();
    };

    discardQuestions = 0;
    discardAnswer = vbNo;
    chooseAccount(QStringLiteral("OUTCO"));
    EXPECT_EQ(discardQuestions, 1);
    EXPECT_EQ(Trim(op->txtAcctNum->text()), QStringLiteral("ACME"));
    EXPECT_EQ(at(*op, 1, CompanyMarkupScreen::colCode), QStringLiteral("8080"));
    EXPECT_EQ(op->lblNet->text(), total);

    discardAnswer = vbYes;
    chooseAccount(QStringLiteral("OUTCO"));
    EXPECT_EQ(discardQuestions, 2);
    EXPECT_EQ(Trim(op->txtAcctNum->text()), QStringLiteral("OUTCO"));
    EXPECT_EQ(at(*op, 1, CompanyMarkupScreen::colCode), QString());

    OwnerExecute(db(), QStringLiteral("DELETE FROM tbInvStockCard"));
    line(*op, 1, QStringLiteral("1003"), QStringLiteral("2"));
    op->cmdSave->click();
    EXPECT_EQ(posted(), QStringLiteral("1003 for 5001A x 2"));
}

// The mark-up prices the lines as the account does: on both company screens another mark-up,
// typed after lines were priced and left with Enter or by moving on, asks the discard question;
// kept, the box shows the lines' mark-up again; let go, the lines go and the next ones are priced
// at the new mark-up.
TEST_P(PatientChangeTest, AnotherMarkUpTakesTheLinesOnlyAsNothing) {
    for (const bool outPatient : {false, true}) {
        SCOPED_TRACE(outPatient ? "out-patient" : "in-patient");
        OwnerExecute(db(), QStringLiteral("DELETE FROM tbInvStockCard"));
        CompanyMarkupScreen& screen = openScreen(outPatient);
        screen.txtMarkUp->setText(QStringLiteral("0"));
        line(screen, 1, QStringLiteral("8080"), QStringLiteral("2"));
        ASSERT_EQ(at(screen, 1, CompanyMarkupScreen::colAmount), QStringLiteral("160.00"));
        const auto typeMarkUp = [&](const QString& percent, bool byEnter) {
            screen.txtMarkUp->setFocus();
            QApplication::processEvents();
            screen.txtMarkUp->setText(percent);
            if (byEnter)
                pressKey(screen.txtMarkUp, Qt::Key_Return, QStringLiteral("\r"));
            else
                screen.txtDocCode->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
        };

        for (const bool byEnter : {true, false}) {
            discardQuestions = 0;
            discardAnswer = vbNo;
            typeMarkUp(QStringLiteral("10"), byEnter);
            EXPECT_EQ(discardQuestions, 1);
            EXPECT_EQ(screen.txtMarkUp->text(), QStringLiteral("0"));
            EXPECT_EQ(at(screen, 1, CompanyMarkupScreen::colCode), QStringLiteral("8080"));
            EXPECT_EQ(at(screen, 1, CompanyMarkupScreen::colAmount), QStringLiteral("160.00"));
        }
        // The same mark-up again asks nothing.
        discardQuestions = 0;
        typeMarkUp(QStringLiteral("0"), true);
        EXPECT_EQ(discardQuestions, 0);

        discardAnswer = vbYes;
        typeMarkUp(QStringLiteral("10"), true);
        EXPECT_EQ(discardQuestions, 1);
        EXPECT_EQ(screen.txtMarkUp->text(), QStringLiteral("10"));
        EXPECT_EQ(at(screen, 1, CompanyMarkupScreen::colCode), QString());

        line(screen, 1, QStringLiteral("8080"), QStringLiteral("2"));
        EXPECT_EQ(at(screen, 1, CompanyMarkupScreen::colAmount), QStringLiteral("176.00"));
        closeScreens();
    }
}

// A screen with entries asks its exit question whatever closes it (Exit, Escape, the close box),
// a line not yet complete included; No keeps the screen.
TEST_P(PatientChangeTest, EveryWayOfClosingAsksWhileLinesAreEntered) {
    const QString exitQuestion = QStringLiteral("You have unsaved entry.  Do you wish to exit?");
    int exitQuestions = 0;
    platform.messages->onShow([&](const ScriptedMessageBoxService::Box& box) {
        if (box.text == exitQuestion) {
            ++exitQuestions;
            platform.messages->answer(vbNo);
        }
    });
    const auto windowOf = [&](const Screen& s) { return s.save()->window(); };
    struct Way {
        const char* name;
        std::function<void(QWidget& window)> close;
    };
    const Way ways[] = {
        {"Exit", [](QWidget& w) {
             for (QPushButton* b : w.findChildren<QPushButton*>())
                 if (b->text() == QLatin1String("E&xit") || b->text() == QLatin1String("&Exit") ||
                     b->text() == QLatin1String("E&XIT") || b->text() == QLatin1String("Exit")) {
                     b->click();
                     return;
                 }
             ADD_FAILURE() << "no Exit";
         }},
        // The first Escape in the grid's editor gives up that edit; the next one closes.
        {"Escape", [&](QWidget& w) {
             for (int press = 0; press < 3 && exitQuestions == 0 && w.isVisible(); ++press) {
                 QWidget* focus = QApplication::focusWidget();
                 pressKey(focus && focus->window() == &w ? focus : &w, Qt::Key_Escape, QStringLiteral("\x1b"));
                 QApplication::processEvents();
             }
         }},
        {"the close box", [](QWidget& w) { w.close(); }},
    };
    std::vector<Screen> all = screens();
    all.push_back(employeeScreen());
    for (const Screen& s : all) {
        for (const bool complete : {true, false}) {
            for (const Way& way : ways) {
                SCOPED_TRACE(std::string(s.name) + (complete ? ", a complete line, " : ", a code alone, ") + way.name);
                s.open();
                s.typeLine(1, QStringLiteral("1003"));
                if (!complete) {
                    const std::string name = s.name;
                    FlexGrid* grid = name == "manual posting, in-patient"      ? entry->grdItemList
                                     : name == "manual posting, out-patient"   ? form->grdItemList
                                     : name == "company medicines, in-patient" ? ip->flexMSEntry
                                     : name == "employee medicines"            ? employee->flexMSEntry
                                                                               : op->flexMSEntry;
                    const int quantity = name == "manual posting, in-patient"    ? int(frmEntry::colQuantity)
                                         : name == "manual posting, out-patient" ? int(frmEntryOP::colQuantity)
                                         : name == "employee medicines"          ? int(frmEmployee::colQuantity)
                                                                                 : int(CompanyMarkupScreen::colQuantity);
                    grid->setTextMatrix(1, quantity, QString());
                }
                QWidget& window = *windowOf(s);
                exitQuestions = 0;
                way.close(window);
                QApplication::processEvents();
                EXPECT_EQ(exitQuestions, 1);
                EXPECT_TRUE(window.isVisible());
                closeScreens();
            }
        }
    }
}

QX_ON_BOTH_ENGINES(PatientChangeTest);

} // namespace
} // namespace qx::test
