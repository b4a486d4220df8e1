// Every screen's editable identity box (patient, admission, visit, account, customer), in one
// table: typed over after the look-up with the focus still in it (the command reached by its
// access key), what the command writes goes to the identity the screen loaded, or it is refused.
#include "CompanyMarkupFixture.h"

#include "cash/CashEntryFixture.h"
#include "charging/frmView.h"
#include "posting/frmEmployee.h"
#include "posting/frmEntry.h"
#include "returns/ReturnScreen.h"
#include "returns/ReturnScreenFixture.h"
#include "returns/frmListPosted.h"
#include "returns/frmListPostedCash.h"
#include "returns/frmListPostedOP.h"
#include "suite/ScreenPosting.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qx::test {
namespace {

// Admissions 1001 and 1002, visits 5001A and 5002B (both on account ACME), the out-patient items,
// and the pickers of the return screens.
class IdentityBoxesTest : public CompanyMarkupTest {
protected:
    // This adds the second admission 1002, the second visit 5002B on ACME and the account OTHER,
    // and stocks and prices every item. It installs the scripted return pickers and makes sure
    // that room class 'A' exists.
    void SetUp() override {
        CompanyMarkupTest::SetUp();
        if (IsSkipped())
            return;
        addAdmittedPatient(db(), {.idNum = QStringLiteral("1002"), .person = {.hospNum = QStringLiteral("H000002")}});
        addOutPatientVisit(db(), {.idNum = QStringLiteral("5002B"), .person = {.hospNum = QStringLiteral("H000202")},
                                  .accountNum = QStringLiteral("ACME")});
        addAccount(QStringLiteral("OTHER"), QStringLiteral("OTHER CORP"));
        // Every tbInvent row gets 1000 on hand and both prices, so no case is stopped by stock or
        // by a zero price.
        db().execute(QStringLiteral("UPDATE tbInvent SET OnHand = 1000, SellingPriceIn = 8, SellingPriceOut = 5"));
        // The same picker objects are kept in the fixture, so returnOn can set their answers
        // before each look-up.
        gComponents.gIssuedMedicines = issues;
        gComponents.gChargeSlipList = slips;
        // Room class 'A' is inserted only when it is missing, so SetUp works whether or not the
        // base fixture already has it.
        const bool roomClass =
            db().query(QStringLiteral("SELECT COUNT(*) FROM build_file.tbCoRoomClass WHERE RoomClassID = 'A'")).value(0).toInt() > 0;
        if (!roomClass)
            db().execute(QStringLiteral("INSERT INTO build_file.tbCoRoomClass (RoomClassID, RoomClass, MarkUp) "
                                        "VALUES ('A', 'PRIVATE', 0)"));
    }
    void TearDown() override {
        // The screens are destroyed before the report window is released and before the base
        // fixture tears down its database.
        closeAll();
        ReleaseReportWindow();
        CompanyMarkupTest::TearDown();
    }
    // Every screen holder is reset, and the table test calls this between cases, so each case
    // opens its own screen.
    void closeAll() {
        entry.reset();
        employee.reset();
        list.reset();
        assessment.reset();
        returns.reset();
        form.reset();
        ip.reset();
        op.reset();
    }
    // A posted list in free use with the patient found by the box and Enter.
    QAbstractButton* listOn(std::unique_ptr<PostedList> opened, const QString& patient) {
        list = std::move(opened);
        list->Form_Load();
        showActive(list.get());
        list->txtFind->setFocus();
        typeText(list->txtFind, patient);
        pressKey(list->txtFind, Qt::Key_Return, QStringLiteral("\r"));
        return list->chkSenior;
    }
    // The patients whose pharmacy senior flag is on, admissions then visits.
    QString flagged() {
        QStringList ids;
        for (const char* table : {"tbPatient", "tbOutPatient"})
            for (Recordset rs = db().query(QStringLiteral("SELECT IDNum FROM patient_data.%1 WHERE PharmaSeniorDiscounted = 1 "
                                                          "ORDER BY IDNum")
                                               .arg(QString::fromLatin1(table)));
                 !rs.eof(); rs.moveNext())
                ids << rs.value(0).toString().trimmed();
        return QStringLiteral("flagged ") + ids.join(u',');
    }

    std::unique_ptr<PostedList> list;
    // A return screen on the patient, issued 1003 2 under CS0001, with one unit of it taken back.
    QAbstractButton* returnOn(std::unique_ptr<ReturnScreen> opened, const QString& patient, const QString& hospNum) {
        postAsTheScreensDo(gComponents.gDrug->Drug(),
                           {.hospNum = hospNum, .idNum = patient, .itemId = QStringLiteral("1003"),
                            .when = QDateTime(QDate(2026, 1, 5), QTime(10, 0)), .slip = QStringLiteral("CS0001"),
                            .quantity = 2, .amount = 100, .userId = QStringLiteral("1234")});
        returns = std::move(opened);
        returns->Form_Load();
        showActive(returns.get());
        returns->txtFind->setFocus();
        returns->txtFind->setText(patient);
        pressKey(returns->txtFind, Qt::Key_Return, QStringLiteral("\r"));
        // This opens the grid editor at row 1 on the given column, presses the entry command to
        // show the picker, and lets its events run.
        const auto lookUp = [&](int col) {
            openEditorAt(*returns->chargeGrid(), 1, col);
            returns->cmdEntry()->click();
            QApplication::processEvents();
        };
        // The slip picker's answer is set before any look-up that may show it.
        slips->choice = QStringLiteral("CS0001");
        // Only an in-patient profile looks up the charge slip column; the out-patient screen goes
        // straight to the code.
        if (returns->profile().inPatient)
            lookUp(ReturnScreen::colChargeSlip);
        // The issue picker answers with item 1003, quantity 2 and slip CS0001, which are the
        // values posted above.
        issues->answers = {{QStringLiteral("1003"), 2, QStringLiteral("CS0001")}};
        lookUp(ReturnScreen::colCode);
        openEditorAt(*returns->chargeGrid(), 1, ReturnScreen::colQuantity);
        returns->txtEntry()->setText(QStringLiteral("1"));
        pressKey(returns->txtEntry(), Qt::Key_Return, QStringLiteral("\r"));
        returns->txtRemarks->setText(QStringLiteral("DAMAGED BOX"));
        returns->flexMSEntry->setFocus();
        QApplication::processEvents();
        return returns->cmdSave;
    }
    // The patients the returns were credited to.
    QString returnedBy() {
        // Only stock-card lines with SummaryCode 'PC' count, and each patient is listed once, as
        // in "returned by 1001".
        QStringList ids;
        for (Recordset rs = db().query(QStringLiteral("SELECT DISTINCT IdNum FROM tbInvStockCard WHERE SummaryCode = 'PC'"));
             !rs.eof(); rs.moveNext())
            ids << rs.value(0).toString().trimmed();
        return QStringLiteral("returned by ") + ids.join(u',');
    }

    std::unique_ptr<frmCashEntry> assessment;
    std::unique_ptr<ReturnScreen> returns;
    std::shared_ptr<ReturnIssuePicker> issues = std::make_shared<ReturnIssuePicker>();
    std::shared_ptr<ReturnSlipPicker> slips = std::make_shared<ReturnSlipPicker>();
};

// In each case the screen is loaded on one identity, another identity is typed over its box, and
// the command is pressed. The check is that what is written goes to the loaded identity, or, for
// the assessment, that the save is refused.
TEST_P(IdentityBoxesTest, WritesForTheLoadedIdentityWhateverTheBoxHolds) {
    struct Loaded {
        QLineEdit* box;
        QAbstractButton* command;  // what writes for the identity
    };
    struct Case {
        const char* name;
        std::function<Loaded()> load;  // opens the screen on the loaded identity, ready to write
        const char* typed;             // another identity typed over it
        const char* wrote;             // the stock card's visit or admission | account; or what else the command wrote
        std::function<QString()> written = {};  // what the command wrote, when not stock-card lines
    };
    // The senior box was clicked; the list print follows, the box still typed over.
    const auto listWrote = [&] {
        list->cdmPrintPosted->click();
        return flagged() + QStringLiteral(", printed ") + ReportWindow().AdmNum();
    };
    // Option 1 is used with admission 1001 and option 2 with visit 5001A.
    const auto cashList = [](int kind) {
        auto opened = std::make_unique<frmListPostedCash>();
        opened->optType(kind)->setChecked(true);
        return std::unique_ptr<PostedList>(std::move(opened));
    };
    const Case cases[] = {
        {"in-patient posting, admission",
         [&] {
             openEntry();
             typeLine(*entry->chargeGrid(), entry->txtEntry(), 1, QStringLiteral("1003"), frmEntry::colCode,
                      frmEntry::colDosage, frmEntry::colQuantity);
             return Loaded{entry->txtFind, entry->cmdSave};
         },
         "1002", "1001|"},
        {"out-patient posting, visit",
         [&] {
             openOn(QStringLiteral("5001A"));
             typeLine(*form->chargeGrid(), form->txtEntry(), 1, QStringLiteral("1003"), frmEntryOP::colCode,
                      frmEntryOP::colDosage, frmEntryOP::colQuantity);
             return Loaded{form->txtIDNum, form->cmdSave};
         },
         "5002B", "5001A|"},
        {"company medicines of an admission, admission",
         [&] {
             openIP(QStringLiteral("1001"));
             // Mark-up 0 keeps the pricing the same in both company-medicine cases.
             ip->txtMarkUp->setText(QStringLiteral("0"));
             line(*ip, 1, QStringLiteral("8080"), QStringLiteral("2"));
             return Loaded{ip->txtFind, ip->cmdSave};
         },
         "1002", "1001|"},
        {"company medicines of a visit, visit",
         [&] {
             openOP(QStringLiteral("5001A"));
             op->txtMarkUp->setText(QStringLiteral("0"));
             line(*op, 1, QStringLiteral("8080"), QStringLiteral("2"));
             return Loaded{op->txtHospNum, op->cmdSave};
         },
         "5002B", "5001A|ACME"},
        {"company medicines of a visit, account",
         [&] {
             openOP(QStringLiteral("5001A"));
             op->txtMarkUp->setText(QStringLiteral("0"));
             line(*op, 1, QStringLiteral("8080"), QStringLiteral("2"));
             // OTHER is typed over the account box, yet the stock card still carries ACME.
             return Loaded{op->txtAcctNum, op->cmdSave};
         },
         "OTHER", "5001A|ACME"},
        {"employee medicines, account",
         [&] {
             openEmployee();
             typeLine(*employee->chargeGrid(), employee->txtEntry(), 1, QStringLiteral("1003"), frmEmployee::colCode,
                      frmEmployee::colDosage, frmEmployee::colQuantity);
             // The employee screen's lines are expected on 5001A and ACME, whatever account is
             // typed.
             return Loaded{employee->txtAcctNum, employee->cmdSave};
         },
         "OTHER", "5001A|ACME"},
        {"returns of an admission, admission",
         [&] {
             QAbstractButton* save =
                 returnOn(std::make_unique<frmReturn>(), QStringLiteral("1001"), QStringLiteral("H000001"));
             return Loaded{returns->txtFind, save};
         },
         "1002", "returned by 1001", [&] { return returnedBy(); }},
        {"returns of a visit, visit",
         [&] {
             QAbstractButton* save =
                 returnOn(std::make_unique<frmReturnOP>(), QStringLiteral("5001A"), QStringLiteral("H000101"));
             return Loaded{returns->txtFind, save};
         },
         "5002B", "returned by 5001A", [&] { return returnedBy(); }},
        {"posted medicines, admission",
         [&] {
             QAbstractButton* senior = listOn(std::make_unique<frmListPosted>(), QStringLiteral("1001"));
             return Loaded{list->txtFind, senior};
         },
         "1002", "flagged 1001, printed 1001", listWrote},
        {"posted medicines, visit",
         [&] {
             QAbstractButton* senior = listOn(std::make_unique<frmListPostedOP>(), QStringLiteral("5001A"));
             return Loaded{list->txtFind, senior};
         },
         "5002B", "flagged 5001A, printed 5001A", listWrote},
        {"posted cash sales, admission",
         [&] {
             QAbstractButton* senior = listOn(cashList(1), QStringLiteral("1001"));
             return Loaded{list->txtFind, senior};
         },
         "1002", "flagged 1001, printed 1001", listWrote},
        {"posted cash sales, visit",
         [&] {
             QAbstractButton* senior = listOn(cashList(2), QStringLiteral("5001A"));
             return Loaded{list->txtFind, senior};
         },
         "5002B", "flagged 5001A, printed 5001A", listWrote},
        // An edited admission empties the customer's name: the save is refused.
        {"assessment, admission",
         [&] {
             // The admission is found by typing and Tab. Typing 1002 over it afterwards must end
             // in the "Incomplete Data" message with no cash assessment row.
             assessment = std::make_unique<frmCashEntry>();
             showActive(assessment.get());
             assessment->chkInPatient->setChecked(true);
             assessment->txtIdNumber->setFocus();
             typeText(assessment->txtIdNumber, QStringLiteral("1001"));
             pressKey(assessment->txtIdNumber, Qt::Key_Tab);
             fillCashLine(assessment->grdItemList, 1, QStringLiteral("1003"), QStringLiteral("2"), QStringLiteral("10.00"));
             return Loaded{assessment->txtIdNumber, assessment->cmdSave};
         },
         "1002", "Incomplete Data. Please search registered patient.|0",
         [&] {
             // No box gives an empty text, so the result still ends with the assessment count.
             return (platform.messages->boxes().empty() ? QString() : platform.messages->last().text) + u'|' +
                    db().query(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashAssessment")).value(0).toString();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stock card is emptied for each case, so the DISTINCT query sees only this case's
        // lines.
        OwnerExecute(db(), QStringLiteral("DELETE FROM tbInvStockCard"));
        // The senior flags are cleared, so flagged() reports only what this case's click set.
        for (const char* table : {"tbPatient", "tbOutPatient"})
            db().execute(
                QStringLiteral("UPDATE patient_data.%1 SET PharmaSeniorDiscounted = 0").arg(QString::fromLatin1(table)));
        const Loaded loaded = c.load();
        // The command must already be usable on the loaded identity before the box is typed over.
        EXPECT_TRUE(loaded.command->isEnabled());
        loaded.box->setFocus();
        // The box's text is selected first, so the typed identity replaces the loaded one instead
        // of being appended to it.
        loaded.box->selectAll();
        typeText(loaded.box, QString::fromLatin1(c.typed));
        // Messages shown while loading are cleared, so the assessment case reads only the message
        // its save produced.
        platform.messages->clear();
        loaded.command->click();
        QStringList posted;
        // COALESCE turns a NULL account into an empty field, which gives "1001|" for admissions.
        for (Recordset rs = db().query(QStringLiteral("SELECT DISTINCT IdNum, COALESCE(AcctNum, '') FROM tbInvStockCard"));
             !rs.eof(); rs.moveNext())
            posted << rs.value(0).toString().trimmed() + u'|' + rs.value(1).toString().trimmed();
        // Cases with a written() function are checked by it; the others are checked by the
        // stock-card pairs joined with commas.
        EXPECT_EQ((c.written ? c.written() : posted.join(u',')).toStdString(), c.wrote);
        // The screens are closed before the next case opens its own.
        closeAll();
    }
}

// This instantiates the parameterized table test for the fixture.
QX_ON_BOTH_ENGINES(IdentityBoxesTest);

} // namespace
} // namespace qx::test
