// A save whose COMMIT answer was lost, on every screen that claims a document number: the server
// committed, the answer never came and the look-up right after failed too. The screen keeps its
// entries and says the save is looked up; its next Save of the same entries finds the save by its
// key, tells it posted under its number and posts nothing again.
#include "PostReturnFixture.h"
#include "ReturnScreenFixture.h"
#include "Builders.h"
#include "ConcurrentSaves.h"
#include "cash/CashEntryFixture.h"
#include "cash/CashSaleFixture.h"
#include "posting/CompanyMarkupFixture.h"
#include "posting/PostingSaveFixture.h"
#include "posting/frmEmployeeSaveFixture.h"
#include "posting/frmEntryItemsFixture.h"
#include "requests/RequestServingFixture.h"
#include "requests/frmUDEntryFixture.h"
#include "shell/ReportOpeningFixture.h"

#include "cash/frmSurcharge.h"
#include "charging/frmChargeslip.h"
#include "components/SaveKeys.h"
#include "platform/report/ReportPrinter.h"

#include <QComboBox>
#include <QLineEdit>
#include <functional>

namespace qx::test {
namespace {

struct LostAnswerOutcome {
    QStringList first;   // what the save whose answer was lost told
    QStringList second;  // what the next Save told
    qint64 postedFirst = 0;
    qint64 postedSecond = 0;
    int programEnds = 0;
};

// A screen's own fixture, set up and torn down inside the table's test, with no printer.
template <class Fixture>
class AnswerLost : public Fixture {
public:
    void TestBody() override {}
    LostAnswerOutcome run() {
        LostAnswerOutcome outcome;
        this->SetUp();
        if (!this->IsSkipped() && !this->HasFatalFailure()) {
            report::setPrintFolder(QString());
            report::setInstalledPrinters([] { return QStringList(); });
            enter();
            Connection& c = this->db();
            bool lose = true;
            bool lookUpsFail = true;
            c.setCommitAnswer([&] {
                if (!lose || !SaveKeys::instance().saveInFlight())
                    return Connection::CommitAnswer::Given;
                lose = false;
                return Connection::CommitAnswer::LostAfterCommitting;
            });
            c.setStatementFault([&](const QString& sql) { return lookUpsFail && sql.contains(QLatin1String("FROM tbInvSaveKey")); });
            const qint64 before = posted();
            this->platform.messages->clear();
            press();
            outcome.first = this->platform.messages->texts();
            outcome.postedFirst = posted() - before;
            lookUpsFail = false;
            this->platform.messages->clear();
            press();
            outcome.second = this->platform.messages->texts();
            outcome.postedSecond = posted() - before - outcome.postedFirst;
            outcome.programEnds = this->platform.programEnd->ended();
            c.setCommitAnswer({});
            c.setStatementFault({});
            report::setInstalledPrinters({});
        }
        this->TearDown();
        return outcome;
    }

protected:
    virtual void enter() = 0;
    virtual void press() = 0;
    // The rows the screen's save writes.
    virtual qint64 posted() { return rowsOf(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")); }
    qint64 rowsOf(const QString& sql) { return this->db().query(sql).value(0).toLongLong(); }
};

class InpatientManual : public AnswerLost<PostingSaveTest<frmEntryItemsTest>> {
    void enter() override {
        openOn();
        enter(1, frmEntry::colCode, "1001");
        enter(1, frmEntry::colDosage, "TID");
    }
    using frmEntryItemsTest::enter;
    void press() override { form->cmdSave->click(); }
};

class OutpatientManual : public AnswerLost<PostingSaveTest<frmEntryOPItemsTest>> {
    void enter() override {
        openOn();
        enter(1, frmEntryOP::colCode, "1001");
        enter(1, frmEntryOP::colDosage, "TID");
    }
    using frmEntryOPItemsTest::enter;
    void press() override { form->cmdSave->click(); }
};

class Employee : public AnswerLost<frmEmployeeSavingTest> {
    void enter() override { twoLines(); }
    void press() override { form->cmdSave->click(); }
};

class Company : public AnswerLost<CompanyMarkupTest> {
    void enter() override {
        supervisorAnswers(true);
        openIP();
        ip->txtMarkUp->setText(QStringLiteral("0"));
        line(*ip, 1, QStringLiteral("8080"), QStringLiteral("1"));
    }
    void press() override { ip->cmdSave->click(); }
};

class UnitDose : public AnswerLost<frmUDEntryTest> {
    void enter() override {
        gHostID = QStringLiteral("HOST1");
        unitDose({.itemId = QStringLiteral("PARA500"), .amount = 21.0});
        open();
    }
    void press() override { form->cmdSave_Click(); }
};

class RequestServing : public AnswerLost<RequestServingTest> {
    void enter() override { screen = open(true); }
    void press() override { ServedScreen::press(screen.save()); }
    ServedScreen screen;
};

class PostReturn : public AnswerLost<PostReturnTest> {
    void enter() override {
        gHostID = QStringLiteral("HOST1");
        form = openRequest();
    }
    void press() override {
        platform.messages->answer(vbOK);  // "Save Entries?"
        form->cmdSave->click();
    }
    std::unique_ptr<frmPostReturn> form;
};

class InpatientReturn : public AnswerLost<ReturnScreenTest> {
    void enter() override {
        gHostID = QStringLiteral("HOST1");
        form = loaded(true);
        takeBack(*form, 1, QStringLiteral("CS0002"), QStringLiteral("AMOX500"), 3);
        commitAt(*form, 1, ReturnScreen::colQuantity, QStringLiteral("1"));
        form->txtRemarks->setText(QStringLiteral("EXPIRED"));
    }
    void press() override { form->cmdSave_Click(); }
    std::unique_ptr<ReturnScreen> form;
};

class Assessment : public AnswerLost<CashEntryBothEnginesTest> {
    void enter() override {
        addItem(db(), {.itemId = QStringLiteral("PARA500"), .onHand = 50});
        gEmployeeCode = QStringLiteral("E001");
        setBillingCounter(db(), QStringLiteral("assessmentnum"), 123);
        platform.modal->onShow<frmChargeslip>([](frmChargeslip& w) { w.close(); });
        openShown();
        fillLine(1, QStringLiteral("PARA500"), QStringLiteral("2"), QStringLiteral("10.00"));
        grid()->setTextMatrix(1, frmCashEntry::colPriceBase, QStringLiteral("10.00"));
        form->txtPatName->setText(QStringLiteral("ANA REYES"));
    }
    void press() override { form->cmdSave->click(); }
    qint64 posted() override { return rowsOf(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashAssessment")); }
};

class Surcharge : public AnswerLost<ReportingTest> {
    void enter() override {
        platform.modal->onShow<frmChargeslip>([](frmChargeslip& w) { w.close(); });
        w = std::make_unique<frmSurcharge>();
        showActive(w.get());
        w->cmdNew->click();
        w->txtAmount->setText(QStringLiteral("1234.56"));
        w->cbPercent->setCurrentText(QStringLiteral("35"));
    }
    void press() override { w->cmdSave->click(); }
    qint64 posted() override { return rowsOf(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashAssessment")); }
    std::unique_ptr<frmSurcharge> w;
};

class CashSale : public AnswerLost<CashSaleBothEnginesTest> {
    void enter() override {
        addAdmittedPatient(db(), {.idNum = QStringLiteral("1001")});
        addTranscribed(db(), {.genericId = "501", .quantity = 2, .requestNum = "TR1"});
        addSaleItem(db(), {.itemId = "1001", .genericId = "501", .priceIn = 18, .priceOut = 15.5});
        open();
        choose(1, QStringLiteral("1001"));
    }
    void press() override { form->cmdPrintSave_Click(); }
};

class SaveAnswerLostTest : public ::testing::TestWithParam<Engine> {};

TEST_P(SaveAnswerLostTest, TheNextSaveOfTheSameEntriesFindsTheSaveAndPostsNothingAgain) {
    struct Case {
        const char* screen;
        std::function<LostAnswerOutcome()> run;
        const char* told;  // what the second Save tells first
    };
    const Case cases[] = {
        {"manual posting, in-patient", [] { return InpatientManual().run(); }, "These entries were posted as charge slip "},
        {"manual posting, out-patient", [] { return OutpatientManual().run(); }, "These entries were posted as charge slip "},
        {"employee medicines", [] { return Employee().run(); }, "These entries were posted as charge slip "},
        {"company medicines", [] { return Company().run(); }, "These entries were posted as charge slip "},
        {"unit dose", [] { return UnitDose().run(); }, "These entries were posted as charge slip "},
        {"request serving", [] { return RequestServing().run(); }, "These entries were posted as charge slip "},
        // The returns, taken by the lost save, are read again first.
        {"post returned medicines", [] { return PostReturn().run(); }, "Some items are already returned."},
        {"in-patient return", [] { return InpatientReturn().run(); }, "These entries were posted as credit memo "},
        {"cash assessment", [] { return Assessment().run(); }, "These entries were posted as assessment "},
        {"surcharge", [] { return Surcharge().run(); }, "These entries were posted as surcharge slip "},
        // A cash sale claims more than one number; the message names the first its save holds.
        {"cash sale", [] { return CashSale().run(); }, "These entries were posted as "},
    };
    const QString unconfirmed = QStringLiteral(
        "The connection to the database server was lost while the save was being committed, so whether it was saved "
        "could not be confirmed. The save is looked up once the database answers again, and you are told whether it "
        "was posted; saving the same entries again never posts them twice.");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        LostAnswerOutcome told = c.run();
        if (IsSkipped())
            return;
        // The screen's own question before its save is not the save's word.
        for (QStringList* texts : {&told.first, &told.second})
            texts->removeIf([](const QString& text) { return text.endsWith(u'?'); });
        EXPECT_GT(told.postedFirst, 0) << "the server committed the first save";
        // A screen's own word after its save's outcome may follow (the employee screen's).
        ASSERT_FALSE(told.first.isEmpty());
        EXPECT_EQ(told.first.front(), unconfirmed) << told.first.join(u'|').toStdString();
        EXPECT_EQ(told.postedSecond, 0) << "posted twice; told " << told.second.join(u'|').toStdString();
        ASSERT_FALSE(told.second.isEmpty());
        EXPECT_TRUE(told.second.front().startsWith(QString::fromLatin1(c.told))) << told.second.front().toStdString();
        EXPECT_EQ(told.programEnds, 0);
    }
}

QX_ON_BOTH_ENGINES(SaveAnswerLostTest);

} // namespace
} // namespace qx::test
