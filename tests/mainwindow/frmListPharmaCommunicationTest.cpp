/*
 * Tests the credit-memo communication list against returned lines of admission 1001. CM0001 has
 * two unconfirmed items on the fixture's day, CM0002 one confirmed line that day, and CM0003 one
 * unconfirmed line the next day. onList registers a handler that sets the date, presses Search and
 * then runs the test's action while the list is modal. choose moves the grid's current row to the
 * line with a given credit memo and item. The tests cover filtering, confirming a whole memo and
 * showing it, refusals for confirmed lines, a raced confirmation, a failing update, print
 * parameters and the reset of the filters on each showing.
 */
#include "FailureInjection.h"
#include "WorkQueueFixture.h"
#include "charging/frmView.h"
#include "components/CommandWrites.h"
#include "mainwindow/frmListPharmaCommunication.h"
#include "platform/DatePicker.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qx::test {
namespace {

// Three returned lines of DELA CRUZ (1001): credit memo CM0001 of two items returned on
// 01/09/2026 and not confirmed, CM0002 returned the same day and confirmed, CM0003 returned the
// day after.
class CreditMemoListTest : public WorkQueueTest {
protected:
    // Only CM0002 carries RecordStatus 'C'; the other lines are NULL, which is what the
    // unconfirmed and confirmed options split on.
    void SetUp() override {
        WorkQueueTest::SetUp();
        if (IsSkipped())
            return;
        addReturn("CM0001", "PARA500", "CS0001", day, QVariant());
        addReturn("CM0001", "AMOX500", "CS0002", day.addSecs(60), QVariant());
        addReturn("CM0002", "PARA500", "CS0003", day.addSecs(120), QStringLiteral("C"));
        addReturn("CM0003", "AMOX500", "CS0004", day.addDays(1), QVariant());
    }
    void TearDown() override {
        // The list is a shared Default instance, so it is hidden before the base tears down the
        // database.
        frmListPharmaCommunication::Default().hide();
        WorkQueueTest::TearDown();
    }
    void addReturn(const char* creditMemo, const char* item, const char* slip, const QDateTime& returned,
                   const QVariant& status) {
        // Every line belongs to admission 1001, revenue PC, with 4 issued, 2 returned, amount 25.5
        // and posted set. Only the item, slip, credit memo, status and return time vary.
        db().execute(QStringLiteral("INSERT INTO tbPharmaCommunication (IdNum, HospNum, ItemID, ChargeSlip, CreditMemo, "
                                    "RevenueID, qtyi, qtyr, Amount, UserID, RecordStatus, isPosted, TransDate) "
                                    "VALUES ('1001', 'H000001', ?, ?, ?, 'PC', 4, 2, 25.5, 'N0001', ?, 1, ?)"),
                     {QString::fromLatin1(item), QString::fromLatin1(slip), QString::fromLatin1(creditMemo), status,
                      returned});
    }
    // Runs `act` on the list while it is up, showing the returns of `day`.
    void onList(const std::function<void(frmListPharmaCommunication&)>& act) {
        // The handler sets the day and presses Search before acting, because each showing starts
        // on the server day, as the last test checks.
        platform.modal->onShow<frmListPharmaCommunication>([&](frmListPharmaCommunication& w) {
            w.dtDate->setValue(day);
            w.cmdSearch->click();
            act(w);
        });
        showModal(frmListPharmaCommunication::Default());
    }
    static void choose(frmListPharmaCommunication& w, const QString& creditMemo, const QString& item) {
        // Row 0 is the header, so the scan starts at 1. Column 3 holds the credit memo and column
        // 4 the item code. If several rows match, the last one wins; if none does, the current row
        // stays as it was.
        for (int row = 1; row < w.gdList->rows(); ++row)
            if (w.gdList->textMatrix(row, 3) == creditMemo && w.gdList->textMatrix(row, 4) == item)
                w.gdList->setRow(row);
    }
    Recordset lines() {
        // COALESCE turns a NULL status or processor into an empty string, so an unconfirmed line
        // compares equal to QString(). Ordering by id keeps insertion order: rows 0 and 1 are
        // CM0001 and row 3 is CM0003.
        return db().query(QStringLiteral("SELECT CreditMemo, ItemID, COALESCE(RecordStatus, '') AS RecordStatus, ProcessDate, "
                                         "COALESCE(ProcessBy, '') AS ProcessBy FROM tbPharmaCommunication ORDER BY id"));
    }

    const QDateTime day{QDate(2026, 1, 9), QTime(9, 0)};
};

TEST_P(CreditMemoListTest, OptionDateAndSearchChooseTheLines) {
    onList([&](frmListPharmaCommunication& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("List Credit Memo Communication"));
        EXPECT_TRUE(w.optUnRet->isChecked());
        QStringList headers;
        for (int col = 0; col < w.gdList->cols(); ++col)
            headers << w.gdList->textMatrix(0, col).trimmed();
        EXPECT_EQ(headers.join(u'|'), QStringLiteral("Adm #|Patients|ChargeSlip|CreditMemo|Code|Description|Issued|Returned|"
                                                      "Amount|Status|Returned Date|ReturnedBy|ConfirmedDate|Confirmed By"));
        // These are the first data row of the default unconfirmed view, with the patient's full
        // name and the item's description taken from the item master.
        EXPECT_EQ(w.gdList->textMatrix(1, 1).trimmed(), QStringLiteral("DELA CRUZ, JUAN SANTOS"));
        EXPECT_EQ(w.gdList->textMatrix(1, 5).trimmed(), QStringLiteral("PARACETAMOL 500 MG TABLET"));
        struct Case {
            QRadioButton* option;
            QDate date;
            const char* search;
            QStringList slips;
        };
        // Clicking an option reloads the list with the current date and search. Unconfirmed on the
        // day gives CS0001 and CS0002, confirmed gives CS0003, and all gives the three together.
        // The next day gives only CS0004. The search ignores case and matches slips, names and
        // credit memos; an unknown term or an empty day gives no rows.
        const Case cases[] = {
            {w.optUnRet, day.date(), "", {"CS0001", "CS0002"}},
            {w.optRet, day.date(), "", {"CS0003"}},
            {w.optAll, day.date(), "", {"CS0001", "CS0002", "CS0003"}},
            {w.optAll, day.date().addDays(1), "", {"CS0004"}},
            {w.optAll, day.date(), "cs0002", {"CS0002"}},
            {w.optAll, day.date(), "dela", {"CS0001", "CS0002", "CS0003"}},
            {w.optAll, day.date(), "CM0002", {"CS0003"}},
            {w.optUnRet, day.date(), "nobody", {}},
            {w.optAll, day.date().addDays(5), "", {}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.search);
            // The time 14:00 lies outside the lines' 09:00 to 09:02, yet the day's lines still
            // appear, so the date filter compares dates only.
            w.dtDate->setValue(QDateTime(c.date, QTime(14, 0)));
            w.txtSearch->setText(QString::fromLatin1(c.search));
            c.option->click();
            EXPECT_EQ(column(*w.gdList, 2), c.slips);
            // A day without lines shows only the header row.
            EXPECT_EQ(w.gdList->rows(), 1 + c.slips.size());
        }
        // Changing the date alone does not reload; Enter in the search box does.
        w.dtDate->setValue(day);
        // The date is back on the day, but the grid still shows the empty result of the last case,
        // five days later.
        EXPECT_TRUE(column(*w.gdList, 2).isEmpty());
        w.txtSearch->clear();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // Enter in the search box reloads, and with the search cleared under the all option the
        // day's three lines return.
        QApplication::sendEvent(w.txtSearch, &enter);
        EXPECT_EQ(column(*w.gdList, 2).size(), 3);
    });
}

TEST_P(CreditMemoListTest, ConfirmMarksEveryLineOfTheCreditMemoThenShowsIt) {
    qint16 report = 0;
    QString creditMemo;
    platform.modal->onShow<frmView>([&](frmView& v) {
        report = v.WhatReport();
        creditMemo = v.CreditMemo();
    });
    // Yes answers the confirmation question. The success box that follows only has to be
    // acknowledged.
    platform.messages->answer(vbYes);
    onList([&](frmListPharmaCommunication& w) {
        // Choosing the AMOX500 line confirms both lines of CM0001, as the checks on rows 0 and 1
        // show.
        choose(w, QStringLiteral("CM0001"), QStringLiteral("AMOX500"));
        w.cmdConfirm->click();
        // The list reloads without the confirmed lines.
        EXPECT_TRUE(column(*w.gdList, 2).isEmpty());
    });
    // The question comes first with the title "Message", and the success notice second with the
    // title "MESSAGE".
    ASSERT_GE(platform.messages->boxes().size(), 2u);
    EXPECT_EQ(platform.messages->boxes()[0].text, QStringLiteral("Are you sure you want to confirm this transaction?"));
    EXPECT_EQ(platform.messages->boxes()[0].title, QStringLiteral("Message"));
    EXPECT_EQ(platform.messages->boxes()[1].text, QStringLiteral("Transaction successfully confirmed."));
    EXPECT_EQ(platform.messages->boxes()[1].title, QStringLiteral("MESSAGE"));
    // The view is opened with report 57 for the credit memo just confirmed.
    EXPECT_EQ(report, 57);
    EXPECT_EQ(creditMemo, QStringLiteral("CM0001"));
    const Recordset rs = lines();
    EXPECT_EQ(rs.valueAt(0, "RecordStatus"), QStringLiteral("C"));
    EXPECT_EQ(rs.valueAt(1, "RecordStatus"), QStringLiteral("C"));
    // Both lines get the logged-in user's code 1234 and one shared ProcessDate, so the whole memo
    // is stamped at once.
    EXPECT_EQ(rs.valueAt(0, "ProcessBy"), QStringLiteral("1234"));
    EXPECT_EQ(rs.valueAt(1, "ProcessBy"), QStringLiteral("1234"));
    EXPECT_TRUE(parseDbDateTime(rs.valueAt(0, "ProcessDate")).isValid());
    EXPECT_EQ(parseDbDateTime(rs.valueAt(0, "ProcessDate")), parseDbDateTime(rs.valueAt(1, "ProcessDate")));
    // Other credit memos keep their state.
    EXPECT_EQ(rs.valueAt(3, "RecordStatus"), QString());
}

TEST_P(CreditMemoListTest, AnAlreadyConfirmedLineOrANoChangesNothing) {
    onList([&](frmListPharmaCommunication& w) {
        // The all option is needed here, because the confirmed CM0002 line does not appear in the
        // default unconfirmed view.
        w.optAll->click();
        choose(w, QStringLiteral("CM0002"), QStringLiteral("PARA500"));
        w.cmdConfirm->click();
        // A single box means no confirmation question is asked for a line that is already
        // confirmed.
        ASSERT_EQ(platform.messages->boxes().size(), 1u);
        EXPECT_EQ(platform.messages->last().text,
                  QStringLiteral("(CM0002) PARA500-PARACETAMOL 500 MG TABLET \nis already confirmed."));
        EXPECT_EQ(platform.messages->last().title, QStringLiteral("Message"));
        EXPECT_EQ(platform.messages->last().style, vbInformation);

        // Confirmed by another workstation after the list was loaded: the table is read again.
        w.optUnRet->click();
        // The grid still shows CM0001 as unconfirmed, so the refusal that follows proves the
        // status is read from the table at confirm time.
        db().execute(QStringLiteral("UPDATE tbPharmaCommunication SET RecordStatus = 'C', ProcessBy = '77' WHERE CreditMemo = 'CM0001'"));
        choose(w, QStringLiteral("CM0001"), QStringLiteral("PARA500"));
        w.cmdConfirm->click();
        EXPECT_EQ(platform.messages->last().text,
                  QStringLiteral("(CM0001) PARA500-PARACETAMOL 500 MG TABLET \nis already confirmed."));
        // The other workstation's ProcessBy of 77 is left untouched.
        EXPECT_EQ(lines().valueAt(0, "ProcessBy"), QStringLiteral("77"));

        // No leaves the table as it was.
        db().execute(QStringLiteral("UPDATE tbPharmaCommunication SET RecordStatus = NULL, ProcessBy = NULL"));
        // With every status cleared, Search under the unconfirmed option now lists all three of
        // the day's lines.
        w.cmdSearch->click();
        platform.messages->clear();
        platform.messages->answer(vbNo);
        choose(w, QStringLiteral("CM0001"), QStringLiteral("PARA500"));
        w.cmdConfirm->click();
        // Only the question box appears after No, and the list keeps all three lines.
        EXPECT_EQ(platform.messages->boxes().size(), 1u);
        EXPECT_EQ(column(*w.gdList, 2), (QStringList{"CS0001", "CS0002", "CS0003"}));
    });
    // No line is confirmed in the end, and the view was never opened.
    EXPECT_EQ(db().query(QStringLiteral("SELECT COUNT(*) FROM tbPharmaCommunication WHERE RecordStatus = 'C'")).value(0).toInt(), 0);
    EXPECT_FALSE(platform.modal->shown().contains(QStringLiteral("qx::frmView")));
}

// Two workstations confirm the same memo: the one whose Yes comes second is told it is already
// confirmed, and the first one's confirmation stays as it was recorded.
TEST_P(CreditMemoListTest, AConfirmationRacedByAnotherWorkstationKeepsTheFirst) {
    // The hook runs as each box is shown. The other workstation's update therefore lands after the
    // question appears and before the scripted Yes is returned.
    platform.messages->onShow([&](const ScriptedMessageBoxService::Box& box) {
        const WriteOutsideWork anotherWorkstation;
        if (box.text == QStringLiteral("Are you sure you want to confirm this transaction?"))
            db().execute(QStringLiteral("UPDATE tbPharmaCommunication SET RecordStatus = 'C', ProcessBy = '77' "
                                        "WHERE CreditMemo = 'CM0001'"));
    });
    platform.messages->answer(vbYes);
    onList([&](frmListPharmaCommunication& w) {
        choose(w, QStringLiteral("CM0001"), QStringLiteral("AMOX500"));
        w.cmdConfirm->click();
        EXPECT_TRUE(column(*w.gdList, 2).isEmpty()) << "the list is read again";
    });
    // The exact sequence shows that no success message follows the refusal.
    EXPECT_EQ(platform.messages->texts(),
              (QStringList{QStringLiteral("Are you sure you want to confirm this transaction?"),
                           QStringLiteral("(CM0001) AMOX500-AMOXICILLIN 500 MG CAPSULE \nis already confirmed.")}));
    const Recordset rs = lines();
    // Both CM0001 lines keep the first confirmer's code, 77, and the view is not opened.
    EXPECT_EQ(rs.valueAt(0, "ProcessBy"), QStringLiteral("77"));
    EXPECT_EQ(rs.valueAt(1, "ProcessBy"), QStringLiteral("77"));
    EXPECT_FALSE(platform.modal->shown().contains(QStringLiteral("qx::frmView")));
}

TEST_P(CreditMemoListTest, AFailingUpdateSaysItCannotSaveAndPrintsNothing) {
    // Every update of the communication table is refused, so the confirmation's write fails.
    RefuseUpdates(db(), QStringLiteral("tbPharmaCommunication"), QString(), true);
    platform.messages->answer(vbYes);
    onList([&](frmListPharmaCommunication& w) {
        choose(w, QStringLiteral("CM0001"), QStringLiteral("PARA500"));
        w.cmdConfirm->click();
    });
    // The failure is reported as "Can't save." and no view is opened.
    EXPECT_EQ(platform.messages->last().text, QStringLiteral("Can't save."));
    EXPECT_EQ(platform.messages->last().title, QStringLiteral("Message"));
    EXPECT_FALSE(platform.modal->shown().contains(QStringLiteral("qx::frmView")));
}

TEST_P(CreditMemoListTest, PrintSetsTheTypeAndTitleOfTheOptionAndThePickedDay) {
    // The lists' report is View Report's.
    savePharmacyRights(db(), gEmployeeCode, QStringLiteral("000000001"));
    // Each tuple holds the report number, the report date, and the list's ReportType and
    // ReportTitle, all read while the view is showing.
    QList<std::tuple<qint16, QDateTime, QString, QString>> printed;
    platform.modal->onShow<frmView>([&](frmView& v) {
        printed << std::make_tuple(v.WhatReport(), v.ReportDate(), frmListPharmaCommunication::Default().ReportType(),
                                   frmListPharmaCommunication::Default().ReportTitle());
    });
    onList([&](frmListPharmaCommunication& w) {
        w.txtSearch->setText(QStringLiteral("dela"));
        // Each option is clicked before printing, so each print carries that option's type and
        // title.
        for (QRadioButton* option : {w.optUnRet, w.optRet, w.optAll}) {
            option->click();
            w.cmdPrint->click();
        }
    });
    // The report date is the picked day truncated to midnight: the fixture's 09:00 becomes 00:00.
    const QDateTime midnight(day.date(), QTime(0, 0));
    ASSERT_EQ(printed.size(), 3);
    // Types "1", "2" and "3" follow the option order of unconfirmed, confirmed and all, and all
    // three prints use report 56.
    EXPECT_EQ(printed[0], std::make_tuple(qint16(56), midnight, QStringLiteral("1"),
                                          QStringLiteral("List of Unreturned Credit Memo by Station")));
    EXPECT_EQ(printed[1], std::make_tuple(qint16(56), midnight, QStringLiteral("2"),
                                          QStringLiteral("List of Returned Credit Memo by Station")));
    EXPECT_EQ(printed[2], std::make_tuple(qint16(56), midnight, QStringLiteral("3"),
                                          QStringLiteral("Daily List of Credit Memo by Station")));
}

TEST_P(CreditMemoListTest, EveryShowingStartsUnconfirmedOnTheServerDayWithoutSearch) {
    // The first showing leaves the all option and a search text behind.
    platform.modal->onShow<frmListPharmaCommunication>([&](frmListPharmaCommunication& w) {
        w.optAll->click();
        w.txtSearch->setText(QStringLiteral("x"));
    });
    showModal(frmListPharmaCommunication::Default());
    platform.modal->onShow<frmListPharmaCommunication>([&](frmListPharmaCommunication& w) {
        // The next showing is expected to start again on the unconfirmed option, with an empty
        // search, on the server's current day.
        EXPECT_TRUE(w.optUnRet->isChecked());
        EXPECT_EQ(w.txtSearch->text(), QString());
        EXPECT_EQ(w.dtDate->value().date(), db().serverNow().date());
    });
    showModal(frmListPharmaCommunication::Default());
}

QX_ON_BOTH_ENGINES(CreditMemoListTest);

} // namespace
} // namespace qx::test
