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
#include "cash/ReturnCashFixture.h"
#include "posting/CompanyMarkupFixture.h"
#include "posting/PostingSaveFixture.h"
#include "posting/frmEmployeeSaveFixture.h"
#include "posting/frmEntryItemsFixture.h"
#include "requests/RequestServingFixture.h"
#include "requests/frmUDEntryFixture.h"
#include "shell/ReportOpeningFixture.h"

#include "cash/frmSISequence.h"
#include "cash/frmSurcharge.h"
#include "charging/frmChargeslip.h"
#include "components/SaveKeys.h"
#include "platform/report/ReportPrinter.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <functional>
#include <stdexcept>

namespace qx::test {
namespace {

struct LostAnswerOutcome {
    QStringList first;   // what the save whose answer was lost told
    QStringList second;  // what the next Save told
    qint64 postedFirst = 0;
    qint64 postedSecond = 0;
    int programEnds = 0;
    QStringList items;  // the stock card's new lines, by item, sorted
    QStringList documents;  // the documents' own rows the saves wrote (documentsQuery), in order
};

// What the pharmacist does between the Save whose answer was lost and the next one.
enum class Then {
    SameEntries,  // presses Save again
    LineAdded,    // adds a line
    Reopened,     // closes the window and enters the same entries in a new one
    OtherCustomer,  // closes the window and enters another customer's identical entries in a new one
    NameCorrected,  // corrects the walk-in customer's typed name in the same window
    // the status poll finds the lost save, then the window is closed and another customer's identical
    // entries are entered in a new one
    PolledThenOtherCustomer,
};

// A screen's own fixture, set up and torn down inside the table's test, with no printer.
template <class Fixture>
class AnswerLost : public Fixture {
public:
    void TestBody() override {}
    LostAnswerOutcome run(Then then = Then::SameEntries) {
        return onEnteredScreen([&](Connection& c, LostAnswerOutcome& outcome) {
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
            if (then == Then::LineAdded)
                addLine();
            if (then == Then::Reopened)
                reopen();
            if (then == Then::PolledThenOtherCustomer)
                SaveKeys::instance().lookUpPending(c);
            if (then == Then::OtherCustomer || then == Then::PolledThenOtherCustomer)
                otherCustomer();
            if (then == Then::NameCorrected)
                correctName();
            this->platform.messages->clear();
            press();
            outcome.second = this->platform.messages->texts();
            outcome.postedSecond = posted() - before - outcome.postedFirst;
            c.setCommitAnswer({});
            c.setStatementFault({});
        });
    }

    // The save's COMMIT commits while something else fails beside it: an event of the program's
    // that raises inside the COMMIT's wait (PostgreSQL, the COMMIT slowed by a deferred trigger),
    // or the embedded files answering an I/O error once the COMMIT is done.
    LostAnswerOutcome runFailingBesideCommit() {
        return onEnteredScreen([&](Connection& c, LostAnswerOutcome& outcome) {
            const bool server = !c.isSQLite();
            if (server) {
                ChangeSchema(c, QStringLiteral("CREATE FUNCTION inventory.qx_slow_commit() RETURNS trigger LANGUAGE plpgsql "
                                               "AS $$ BEGIN PERFORM pg_sleep(0.4); RETURN NULL; END $$"));
                ChangeSchema(c, QStringLiteral("CREATE CONSTRAINT TRIGGER qx_slow_commit AFTER INSERT ON inventory.tbInvSaveKey "
                                               "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION "
                                               "inventory.qx_slow_commit()"));
            }
            FailingEvent receiver;
            bool once = true;
            c.setCommitAnswer([&] {
                if (!once || !SaveKeys::instance().saveInFlight())
                    return Connection::CommitAnswer::Given;
                once = false;
                if (!server)
                    return Connection::CommitAnswer::FilesFailedAfterCommitting;
                // Raised on the window's thread while it waits for this COMMIT.
                QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
                return Connection::CommitAnswer::Given;
            });
            this->platform.messages->clear();
            try {
                press();
            } catch (const std::runtime_error&) {
                ++outcome.programEnds;  // the failure escaped the save
            }
            outcome.first = this->platform.messages->texts();
            // The failure beside the COMMIT is raised after it, as it would have been without the wait.
            for (int i = 0; i < 5; ++i)
                try {
                    QCoreApplication::processEvents();
                } catch (const std::runtime_error&) {
                    receiver.raisedAfter = true;
                }
            EXPECT_EQ(receiver.raisedAfter, server);
            c.setCommitAnswer({});
            this->platform.messages->clear();
            press();
            outcome.second = this->platform.messages->texts();
        });
    }

protected:
    // Raises from inside the event loop, as a slot or an event handler that fails would.
    struct FailingEvent : QObject {
        bool event(QEvent* e) override {
            if (e->type() == QEvent::User)
                throw std::runtime_error("failed beside the COMMIT");
            return QObject::event(e);
        }
        bool raisedAfter = false;
    };
    // Sets the fixture up with no printer, enters the screen's entries, runs `saves` and tells what
    // the stock card gained and whether the program ended; then tears the fixture down.
    LostAnswerOutcome onEnteredScreen(const std::function<void(Connection&, LostAnswerOutcome&)>& saves) {
        LostAnswerOutcome outcome;
        // Each case is a workstation of its own, on databases of its own.
        SaveKeys::instance().reset();
        this->SetUp();
        if (!this->IsSkipped() && !this->HasFatalFailure()) {
            report::setPrintFolder(QString());
            report::setInstalledPrinters([] { return QStringList(); });
            enter();
            const QStringList itemsBefore = items();
            saves(this->db(), outcome);
            outcome.programEnds += this->platform.programEnd->ended();
            outcome.items = items();
            for (const QString& item : itemsBefore)
                outcome.items.removeOne(item);
            if (!documentsQuery().isEmpty())
                for (Recordset rs = this->db().query(documentsQuery()); !rs.eof(); rs.moveNext()) {
                    QStringList fields;
                    for (int f = 0; f < rs.fieldCount(); ++f)
                        fields << (rs.value(f).typeId() == QMetaType::QString ? rs.value(f).toString().trimmed()
                                                                              : Format(rs.value(f), QStringLiteral("0.00")));
                    outcome.documents << fields.join(u'|');
                }
            this->db().setCommitAnswer({});
            report::setInstalledPrinters({});
        }
        this->TearDown();
        return outcome;
    }
    virtual void enter() = 0;
    virtual void press() = 0;
    // The rows the screen's save writes.
    virtual qint64 posted() { return rowsOf(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")); }
    // A line the first save did not hold (items 1001 and 1002 given).
    virtual void addLine() { ADD_FAILURE() << "no line to add on this screen"; }
    // The window closed, a new one opened and the same entries entered in it.
    virtual void reopen() { ADD_FAILURE() << "no new window on this screen"; }
    // The window closed, a new one opened and another customer's entries, identical, entered in it.
    virtual void otherCustomer() { ADD_FAILURE() << "no other customer on this screen"; }
    // The customer's name, as typed, corrected in the same window.
    virtual void correctName() { ADD_FAILURE() << "no typed name on this screen"; }
    // The items of the rows the screen's save writes.
    virtual QString itemsQuery() { return QStringLiteral("SELECT ItemID FROM tbInvStockCard ORDER BY ItemID"); }
    // The rows of the documents the saves head (their totals), or none.
    virtual QString documentsQuery() { return QString(); }
    QStringList items() {
        QStringList found;
        for (Recordset rs = this->db().query(itemsQuery()); !rs.eof(); rs.moveNext())
            found << rs.value(0).toString().trimmed();
        return found;
    }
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
    void addLine() override {
        enter(2, frmEntry::colCode, "1002");
        enter(2, frmEntry::colDosage, "TID");
    }
    void reopen() override {
        form->close();
        form.reset();
        enter();
    }
};

class OutpatientManual : public AnswerLost<PostingSaveTest<frmEntryOPItemsTest>> {
    void enter() override {
        openOn();
        enter(1, frmEntryOP::colCode, "1001");
        enter(1, frmEntryOP::colDosage, "TID");
    }
    using frmEntryOPItemsTest::enter;
    void press() override { form->cmdSave->click(); }
    void addLine() override {
        enter(2, frmEntryOP::colCode, "1002");
        enter(2, frmEntryOP::colDosage, "TID");
    }
    void reopen() override {
        form->close();
        form.reset();
        enter();
    }
};

class Employee : public AnswerLost<frmEmployeeSavingTest> {
    void enter() override { twoLines(); }
    void press() override { form->cmdSave->click(); }
    void addLine() override {
        type(3, 1, QStringLiteral("1002"));
        type(3, 5, QStringLiteral("TID"));
    }
    void reopen() override {
        form->close();
        form.reset();
        twoLines();
    }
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
protected:
    void enter() override {
        addItem(db(), {.itemId = QStringLiteral("PARA500"), .onHand = 50});
        addItem(db(), {.itemId = QStringLiteral("AMOX500"), .onHand = 50});
        gEmployeeCode = QStringLiteral("E001");
        setBillingCounter(db(), QStringLiteral("assessmentnum"), 123);
        platform.modal->onShow<frmChargeslip>([](frmChargeslip& w) { w.close(); });
        entered();
    }
    void entered(const QString& walkIn = QStringLiteral("ANA REYES")) {
        openShown();
        line(1, QStringLiteral("PARA500"), QStringLiteral("2"), QStringLiteral("10.00"));
        form->txtPatName->setText(walkIn);
    }
    void line(int row, const QString& item, const QString& quantity, const QString& price) {
        fillLine(row, item, quantity, price);
        grid()->setTextMatrix(row, frmCashEntry::colPriceBase, price);
    }
    void press() override { form->cmdSave->click(); }
    void addLine() override {
        if (grid()->rows() < 3)
            grid()->setRows(3);
        line(2, QStringLiteral("AMOX500"), QStringLiteral("1"), QStringLiteral("5.00"));
    }
    void reopen() override {
        form->close();
        form.reset();
        entered();
    }
    // Another walk-in customer, no id number either, buys the same.
    void otherCustomer() override {
        form->close();
        form.reset();
        entered(QStringLiteral("BEN CRUZ"));
    }
    void correctName() override { form->txtPatName->setText(QStringLiteral("ANA REYES-CRUZ")); }
    qint64 posted() override { return rowsOf(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashAssessment")); }
    QString itemsQuery() override { return QStringLiteral("SELECT ItemID FROM billing.tbCashAssessment ORDER BY ItemID"); }
    QString documentsQuery() override {
        return QStringLiteral("SELECT RefNum, Name, ItemID, Amount FROM billing.tbCashAssessment ORDER BY RefNum, ItemID");
    }
};

// The assessment in stand-alone mode: the lines go to the stock card under the cashier's sales
// invoice, which carries their total, discount and refund.
class StandAloneSale : public Assessment {
    void enter() override {
        setPharmaSwitch(QStringLiteral("24"), true);
        frmSISequence::setSISequenceNumber(QStringLiteral("123"));
        Assessment::enter();
        form->txtRefund->setText(QStringLiteral("3.00"));
    }
    void otherCustomer() override {
        Assessment::otherCustomer();
        form->txtRefund->setText(QStringLiteral("3.00"));
    }
    qint64 posted() override { return rowsOf(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum LIKE 'SI%'")); }
    QString itemsQuery() override {
        return QStringLiteral("SELECT ItemID FROM tbInvStockCard WHERE RefNum LIKE 'SI%' ORDER BY ItemID");
    }
    QString documentsQuery() override {
        return QStringLiteral("SELECT SINumber, Payee, Total, Discount, Refund FROM tbInvSalesInvoice ORDER BY SINumber");
    }
};

class Surcharge : public AnswerLost<ReportingTest> {
    void enter() override {
        platform.modal->onShow<frmChargeslip>([](frmChargeslip& w) { w.close(); });
        entered();
    }
    void entered() {
        w = std::make_unique<frmSurcharge>();
        showActive(w.get());
        w->cmdNew->click();
        w->txtAmount->setText(QStringLiteral("1234.56"));
        w->cbPercent->setCurrentText(QStringLiteral("35"));
    }
    void press() override { w->cmdSave->click(); }
    void reopen() override {
        w->close();
        w.reset();
        entered();
    }
    // The rate corrected before the next Save.
    void addLine() override { w->cbPercent->setCurrentText(QStringLiteral("40")); }
    qint64 posted() override { return rowsOf(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashAssessment")); }
    QString itemsQuery() override { return QStringLiteral("SELECT ItemID FROM billing.tbCashAssessment ORDER BY ItemID"); }
    QString documentsQuery() override {
        return QStringLiteral("SELECT RefNum, SurchargePrice, SurchargePercent, Amount FROM billing.tbCashAssessment "
                              "ORDER BY RefNum");
    }
    std::unique_ptr<frmSurcharge> w;
};

// The cash sale's lines are the patient's transcribed lines that no sale served yet: a line comes
// with a transcription, and a sale opened again shows only what is still waiting.
class CashSale : public AnswerLost<CashSaleBothEnginesTest> {
    void enter() override {
        addAdmittedPatient(db(), {.idNum = QStringLiteral("1001")});
        addTranscribed(db(), {.genericId = "501", .quantity = 2, .requestNum = "TR1"});
        addSaleItem(db(), {.itemId = "1001", .genericId = "501", .priceIn = 18, .priceOut = 15.5});
        openAndChoose();
    }
    void openAndChoose() {
        open();
        for (int row = 1; row < grid()->rows(); ++row)
            choose(row, cell(row, frmEntryCash::colCode) == QLatin1String("501") ? QStringLiteral("1001") : QStringLiteral("1002"));
    }
    void press() override { form->cmdPrintSave_Click(); }
    // A line transcribed since, and the sale opened again with it.
    void addLine() override {
        addTranscribed(db(), {.genericId = "502", .genericName = "AMOXICILLIN", .quantity = 1, .requestNum = "TR2"});
        addSaleItem(db(), {.itemId = "1002", .genericId = "502", .priceIn = 18, .priceOut = 9.75});
        reopen();
    }
    void reopen() override {
        form->close();
        form.reset();
        openAndChoose();
    }
};

// The credit advise of a cash return: 2 AMOX of receipt OR-9, then 4 PARA.
class CashReturn : public AnswerLost<frmReturnCashTest> {
    void enter() override {
        openShown();
        lookUp(QStringLiteral("OR-9"));
        line(1, QStringLiteral("2"));
    }
    void press() override {
        form->cmdSave->setEnabled(true);
        form->cmdSave->click();
    }
    void addLine() override { line(2, QStringLiteral("4")); }
    // Receipt OR-10 of another customer holds AMOX at the same price: 2 of it taken back.
    void otherCustomer() override {
        addPaidLine(QStringLiteral("OR-10"), {"AMOX", 5, 125});
        form->close();
        form.reset();
        openShown();
        lookUp(QStringLiteral("OR-10"));
        line(1, QStringLiteral("2"));
    }
    qint64 posted() override {
        return rowsOf(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashCreditAdvise WHERE AdviseNo <> 'PH3'"));
    }
    QString itemsQuery() override {
        return QStringLiteral("SELECT ItemID FROM billing.tbCashCreditAdvise WHERE AdviseNo <> 'PH3' ORDER BY ItemID");
    }
    QString documentsQuery() override {
        return QStringLiteral("SELECT ORNumber, ItemID, Quantity FROM billing.tbCashCreditAdvise WHERE AdviseNo <> 'PH3' "
                              "ORDER BY ORNumber");
    }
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
        {"cash assessment, stand-alone", [] { return StandAloneSale().run(); }, "These entries were posted as sales invoice "},
        {"surcharge", [] { return Surcharge().run(); }, "These entries were posted as surcharge slip "},
        // A cash sale claims more than one number; the message names the first its save holds.
        {"cash sale", [] { return CashSale().run(); }, "These entries were posted as cash receipt"},
        {"cash return", [] { return CashReturn().run(); }, "These entries were posted as credit advise "},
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

// The pharmacist goes on after the lost answer: a line added is a new save, posted once the lost
// save is known posted, with only the lines it had posted taken off; the same entries entered in a
// new window are the same save. Every line reaches the stock card exactly once, and the screen says
// what each save did.
TEST_P(SaveAnswerLostTest, WhateverFollowsTheLostAnswerEachLineIsPostedOnce) {
    struct Case {
        const char* screen;
        Then then;
        std::function<LostAnswerOutcome(Then)> run;
        QStringList items;  // the stock card's new lines after both saves
        const char* told;   // what the second Save tells first (none: it tells nothing, it posted)
        QStringList documents = {};  // the documents' rows, where the screen's documents carry totals
    };
    const auto inpatient = [](Then then) { return InpatientManual().run(then); };
    const auto outpatient = [](Then then) { return OutpatientManual().run(then); };
    const auto employee = [](Then then) { return Employee().run(then); };
    const auto assessment = [](Then then) { return Assessment().run(then); };
    const auto standAlone = [](Then then) { return StandAloneSale().run(then); };
    const auto cashReturn = [](Then then) { return CashReturn().run(then); };
    const auto cashSale = [](Then then) { return CashSale().run(then); };
    const auto surcharge = [](Then then) { return Surcharge().run(then); };
    const Case cases[] = {
        {"manual posting, in-patient, a line added", Then::LineAdded, inpatient, {"1001", "1002"},
         "The save whose confirmation was lost was posted as charge slip %1, with line 1 (1001) of these entries; it "
         "was not posted again, and the other entries were posted now."},
        {"manual posting, out-patient, a line added", Then::LineAdded, outpatient, {"1001", "1002"},
         "The save whose confirmation was lost was posted as charge slip %1, with line 1 (1001) of these entries; it "
         "was not posted again, and the other entries were posted now."},
        {"employee medicines, a line added", Then::LineAdded, employee, {"1001", "1002", "1003"},
         "The save whose confirmation was lost was posted as charge slip %1, with line 1 (1001), line 2 (1003) of "
         "these entries; they were not posted again, and the other entries were posted now."},
        {"manual posting, in-patient, a new window", Then::Reopened, inpatient, {"1001"},
         "These entries were posted as charge slip %1 by the save whose confirmation was lost; they were not posted "
         "again."},
        {"manual posting, out-patient, a new window", Then::Reopened, outpatient, {"1001"},
         "These entries were posted as charge slip %1 by the save whose confirmation was lost; they were not posted "
         "again."},
        {"employee medicines, a new window", Then::Reopened, employee, {"1001", "1003"},
         "These entries were posted as charge slip %1 by the save whose confirmation was lost; they were not posted "
         "again."},
        {"cash assessment, a line added", Then::LineAdded, assessment, {"AMOX500", "PARA500"},
         "The save whose confirmation was lost was posted as assessment %1, with line 1 (PARA500) of these entries; it "
         "was not posted again, and the other entries were posted now.",
         {"PH000123|ANA REYES|PARA500|10.00", "PH000124|ANA REYES|AMOX500|5.00"}},
        {"cash assessment, a new window", Then::Reopened, assessment, {"PARA500"},
         "These entries were posted as assessment %1 by the save whose confirmation was lost; they were not posted "
         "again.",
         {"PH000123|ANA REYES|PARA500|10.00"}},
        // The invoice of each save carries what that save posted, its refund counted once.
        {"cash assessment, stand-alone, a line added", Then::LineAdded, standAlone, {"AMOX500", "PARA500"},
         "The save whose confirmation was lost was posted as sales invoice %1, with line 1 (PARA500) of these entries; "
         "it was not posted again, and the other entries were posted now.",
         {"SI000123|ANA REYES|10.00|0.00|3.00", "SI000124|ANA REYES|5.00|0.00|0.00"}},
        {"cash assessment, stand-alone, a new window", Then::Reopened, standAlone, {"PARA500"},
         "These entries were posted as sales invoice %1 by the save whose confirmation was lost; they were not posted "
         "again.",
         {"SI000123|ANA REYES|10.00|0.00|3.00"}},
        // A walk-in customer is told apart by the name typed: another's identical entries are a sale
        // of their own, and a name corrected in the window of the lost save is still that save.
        // (Two walk-ins typed under one name with identical lines remain one save.)
        {"cash assessment, another walk-in's identical entries", Then::OtherCustomer, assessment,
         {"PARA500", "PARA500"}, nullptr, {"PH000123|ANA REYES|PARA500|10.00", "PH000124|BEN CRUZ|PARA500|10.00"}},
        {"cash assessment, the walk-in's name corrected", Then::NameCorrected, assessment, {"PARA500"},
         "These entries were posted as assessment %1 by the save whose confirmation was lost; they were not posted "
         "again.",
         {"PH000123|ANA REYES|PARA500|10.00"}},
        {"cash assessment, stand-alone, another walk-in's identical entries", Then::OtherCustomer, standAlone,
         {"PARA500", "PARA500"}, nullptr,
         {"SI000123|ANA REYES|10.00|0.00|3.00", "SI000124|BEN CRUZ|10.00|0.00|3.00"}},
        {"cash assessment, stand-alone, the walk-in's name corrected", Then::NameCorrected, standAlone, {"PARA500"},
         "These entries were posted as sales invoice %1 by the save whose confirmation was lost; they were not posted "
         "again.",
         {"SI000123|ANA REYES|10.00|0.00|3.00"}},
        // The lost sale's invoice number, once found posted, is never offered again.
        {"cash assessment, stand-alone, another walk-in's after the lost sale was found", Then::PolledThenOtherCustomer,
         standAlone, {"PARA500", "PARA500"}, nullptr,
         {"SI000123|ANA REYES|10.00|0.00|3.00", "SI000124|BEN CRUZ|10.00|0.00|3.00"}},
        // A surcharge takes only an items price and a rate: an identical one entered after a lost
        // answer is that save, whatever window; another rate is a surcharge of its own.
        {"surcharge, a new window", Then::Reopened, surcharge, {"SURCHARGE"},
         "These entries were posted as surcharge slip %1 by the save whose confirmation was lost; they were not posted "
         "again.",
         {"SU1|1234.56|35.00|432.10"}},
        {"surcharge, another rate in the same window", Then::LineAdded, surcharge, {"SURCHARGE", "SURCHARGE"},
         "The save whose confirmation was lost was posted as surcharge slip %1.",
         {"SU1|1234.56|35.00|432.10", "SU2|1234.56|40.00|493.82"}},
        // What is left to take back is read after the lost advise is found posted.
        {"cash return, a line added", Then::LineAdded, cashReturn, {"AMOX", "PARA"},
         "The save whose confirmation was lost was posted as credit advise %1, with line 1 (AMOX) of these entries; it "
         "was not posted again, and the other entries were posted now.",
         {"OR-9|AMOX|2.00", "OR-9|PARA|4.00"}},
        // The lost sale served its transcribed line: a sale opened again shows only what still waits.
        {"cash sale, a line transcribed since", Then::LineAdded, cashSale, {"1001", "1002"},
         "The save whose confirmation was lost was posted as cash receipt %1."},
        {"cash sale, a new window", Then::Reopened, cashSale, {"1001"}, "You have no entries yet."},
        // A return is the receipt's: another customer's identical return is a save of its own.
        {"cash return, another customer's identical return", Then::OtherCustomer, cashReturn, {"AMOX", "AMOX"}, nullptr,
         {"OR-10|AMOX|2.00", "OR-9|AMOX|2.00"}},
    };
    static const QRegularExpression slip(
        QStringLiteral("(?:charge slip|assessment|sales invoice|surcharge slip|receipt|credit advise) (\\S+?)[,;. ]"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        LostAnswerOutcome told = c.run(c.then);
        if (IsSkipped())
            return;
        for (QStringList* texts : {&told.first, &told.second})
            texts->removeIf([](const QString& text) { return text.endsWith(u'?'); });
        const auto shown = [](const QStringList& texts) { return texts.join(u'\n').toStdString(); };
        EXPECT_EQ(shown(told.items), shown(c.items)) << "told " << told.second.join(u'|').toStdString();
        EXPECT_EQ(shown(told.documents), shown(c.documents));
        EXPECT_EQ(told.programEnds, 0);
        if (!c.told) {
            EXPECT_EQ(shown(told.second), "");
            continue;
        }
        ASSERT_FALSE(told.second.isEmpty());
        const QString number = slip.match(told.second.front()).captured(1);
        const QString expected = QString::fromLatin1(c.told);
        EXPECT_EQ(told.second.front(), expected.contains(QLatin1String("%1")) ? expected.arg(number) : expected)
            << told.second.front().toStdString();
        EXPECT_EQ(told.programEnds, 0);
    }
}

// A COMMIT's outcome is the server's: a failure of the program's own inside its wait, or the
// embedded files' I/O error answered after the COMMIT was done, never makes a posted save "not
// saved" nor lets the next Save post it again.
TEST_P(SaveAnswerLostTest, AFailureBesideTheCommitNeverMakesAPostedSaveUnsaved) {
    struct Case {
        const char* screen;
        std::function<LostAnswerOutcome()> run;
        QStringList items;
    };
    const Case cases[] = {
        {"manual posting, in-patient", [] { return InpatientManual().runFailingBesideCommit(); }, {"1001"}},
        {"manual posting, out-patient", [] { return OutpatientManual().runFailingBesideCommit(); }, {"1001"}},
        {"employee medicines", [] { return Employee().runFailingBesideCommit(); }, {"1001", "1003"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const LostAnswerOutcome told = c.run();
        if (IsSkipped())
            return;
        EXPECT_EQ(told.items, c.items);
        EXPECT_EQ(told.programEnds, 0);
        for (const QString& text : told.first + told.second)
            EXPECT_FALSE(text.contains(QStringLiteral("not posted")) || text.contains(QStringLiteral("nothing was saved")))
                << text.toStdString();
        if (GetParam() == Engine::SQLite) {
            ASSERT_FALSE(told.first.isEmpty());
            EXPECT_TRUE(told.first.front().startsWith(
                QStringLiteral("The database files could not be read or written while the save was being committed. "
                               "Once they could, ")))
                << told.first.front().toStdString();
            EXPECT_TRUE(told.first.front().endsWith(QStringLiteral(" was found on the stock card: the entries were posted.")))
                << told.first.front().toStdString();
        }
    }
}

QX_ON_BOTH_ENGINES(SaveAnswerLostTest);

} // namespace
} // namespace qx::test
