#include "DemoProgramFixture.h"
#include "ShownIsBilled.h"

#include "cash/CashWindowOpeners.h"
#include "cash/frmEntryCash.h"
#include "charging/ChargeGridNavigation.h"
#include "charging/RequestScreenWindow.h"
#include "charging/frmListDrugs.h"
#include "components/Connection.h"
#include "components/Locations.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "requests/RequestWindowOpeners.h"
#include "requests/outpatient/frmCommEntryOP.h"
#include "shell/Session.h"
#include "shell/WindowOpeners.h"
#include "shell/frmShift.h"
#include "suite/PickListDialog.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace qx::test {
namespace {

// The walk's oracle against the program on where a request line is posted: the place of the
// line's item, as the screen took it.
class ShownIsBilledLocationTest : public DemoProgramOnEngineTest {
protected:
    // The demo at a site that asks the dispensing location of each item, the program started and
    // its main window up (the shift asked, the workstation's location set).
    void start(TestDatabase& demo) {
        demo.connection().execute(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET Kelvarin = 1"));
        RegisterRequestWindowOpeners();
        startAtMainWindow(demo);
    }
};

// Seed 701 of the walk: the out-patient request screen is kept between showings and loads the
// visit's requests at each, at the location of the moment (the main window sets the workstation's
// own each time it comes back). Shown first at the special pharmacy and closed, then again at the
// regular pharmacy, its line is taken and posted at the regular pharmacy; the oracle, which held
// the line to the first showing's place, called that a moved stock.
TEST_P(ShownIsBilledLocationTest, AScreenShownAgainTakesItsLinesAnewAtTheLocationOfThatShowing) {
    TestDatabase demo(GetParam(), true);
    ASSERT_NO_FATAL_FAILURE(start(demo));
    ShownIsBilledOracle oracle(demo.connection());
    const WindowValues visit{{QStringLiteral("StationName"), QStringLiteral("ER")},
                             {QStringLiteral("RequestedStationID"), QStringLiteral("ER")},
                             {QStringLiteral("PatientID"), QStringLiteral("26504E")}};
    QStringList failures;
    platform.modal->onShow<frmCommEntryOP>([&](frmCommEntryOP& w) {
        ASSERT_EQ(Trim(w.grdItemList->textMatrix(1, frmCommEntryOP::kColCode)), QStringLiteral("D0026"));
        oracle.before(&w);
        failures << oracle.after(&w, {});
    });
    gLocationID = QStringLiteral("109");
    OpenWindow(QStringLiteral("mnuPending.frmCommEntryOP"), visit);

    gLocationID = kMainPharmacyLocation;
    platform.modal->onShow<frmCommEntryOP>([&](frmCommEntryOP& w) {
        ASSERT_EQ(Trim(w.grdItemList->textMatrix(1, frmCommEntryOP::kColCode)), QStringLiteral("D0026"));
        oracle.before(&w);
        w.cmdSave->click();
        failures << oracle.after(&w, platform.messages->texts());
    });
    OpenWindow(QStringLiteral("mnuPending.frmCommEntryOP"), visit);

    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    EXPECT_EQ(oracle.documentsChecked().value(QStringLiteral("out-patient requests")), 1);
    const Recordset posted = demo.connection().query(
        QStringLiteral("SELECT LocationID FROM tbInvStockCard WHERE IdNum = '26504E' AND ItemID = 'D0026'"));
    ASSERT_EQ(posted.recordCount(), 1) << platform.messages->texts().join(u'|').toStdString();
    EXPECT_EQ(Trim(Text(posted.value(0))), kMainPharmacyLocation);
}

// A request line's item entered again on its own row after another dispensing location was
// chosen is looked up there and posted there, on both request screens; the oracle, which held the
// line to where it first appeared, called that a moved stock.
TEST_P(ShownIsBilledLocationTest, AnItemEnteredAgainAfterAnotherLocationIsPostedThere) {
    struct Case {
        const char* name;
        const char* opener;
        WindowValues visit;
        const char* item;
    };
    const Case cases[] = {
        {"in-patient requests", "mnuPending.frmCommEntry",
         {{QStringLiteral("RequestedStationID"), QStringLiteral("2F")}, {QStringLiteral("PatientID"), QStringLiteral("260003")}},
         "D0022"},
        {"out-patient requests", "mnuPending.frmCommEntryOP",
         {{QStringLiteral("StationName"), QStringLiteral("ER")}, {QStringLiteral("RequestedStationID"), QStringLiteral("ER")},
          {QStringLiteral("PatientID"), QStringLiteral("26504E")}},
         "D0026"},
    };
    constexpr int kColCode = 1, kColIssued = 10;  // on both screens
    TestDatabase demo(GetParam(), true);
    ASSERT_NO_FATAL_FAILURE(start(demo));
    platform.modal->onShow<frmListDrugs>([](frmListDrugs& w) {
        w.Option1[0]->setChecked(true);
        w.Command1->click();
    });
    // The code is not a number: the drug list comes up on it, and its line is taken.
    QString item;
    platform.modal->onShow<suite::PickListDialog>([&](suite::PickListDialog& w) {
        for (int row = 0; row < w.rowCount(); ++row)
            if (Trim(w.grdList->item(row, 0)->text()) == item)
                w.selectRow(row);
        w.cmdOK->click();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        item = QString::fromLatin1(c.item);
        const qint64 lastLine =
            demo.connection().query(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM tbInvStockCard")).value(0).toLongLong();
        ShownIsBilledOracle oracle(demo.connection());
        QStringList failures;
        const auto action = [&](RequestScreenWindow& w, const std::function<void()>& run) {
            platform.messages->clear();
            oracle.before(&w);
            run();
            QApplication::processEvents();
            failures << oracle.after(&w, platform.messages->texts());
        };
        const auto enter = [](RequestScreenWindow& w, int col, const QString& text) {
            openEditorAt(*w.chargeGrid(), 1, col);
            w.txtEntry()->setText(text);
            pressKey(w.txtEntry(), Qt::Key_Return, QStringLiteral("\r"));
        };
        // Shown at the special pharmacy, then the line's code entered again with the regular one chosen.
        gLocationID = QStringLiteral("109");
        platform.modal->onShow(QStringLiteral("qx::") + QString::fromLatin1(c.opener).section(u'.', 1), [&](QWidget& window) {
            auto& w = dynamic_cast<RequestScreenWindow&>(window);
            ASSERT_EQ(Trim(w.grdItemList->textMatrix(1, kColCode)), item);
            action(w, [] {});
            action(w, [&] { enter(w, kColCode, item); });
            EXPECT_EQ(gLocationID, kMainPharmacyLocation);
            action(w, [&] { enter(w, kColIssued, QStringLiteral("1")); });
            action(w, [&] { w.cmdSave->click(); });
        });
        OpenWindow(QString::fromLatin1(c.opener), c.visit);
        EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
        EXPECT_EQ(oracle.documentsChecked().value(QString::fromLatin1(c.name)), 1);
        const Recordset posted = demo.connection().query(
            QStringLiteral("SELECT LocationID FROM tbInvStockCard WHERE IdNum = ? AND ItemID = ? AND SummaryCode = 'PH' "
                           "AND id > ?"),
            {c.visit.value(QStringLiteral("PatientID")), item, lastLine});
        ASSERT_EQ(posted.recordCount(), 1) << platform.messages->texts().join(u'|').toStdString();
        EXPECT_EQ(Trim(Text(posted.value(0))), kMainPharmacyLocation);
    }
}

// Seeds 1005 and 1007 of the walk: the cash sale sells its drugs from the main pharmacy whatever
// dispensing location another screen's chooser left in force; the oracle, which held the lines to
// the session's location, called that a moved stock.
TEST_P(ShownIsBilledLocationTest, TheCashSaleSellsItsDrugsFromTheMainPharmacyWhereverTheSessionIs) {
    TestDatabase demo(GetParam(), true);
    ASSERT_NO_FATAL_FAILURE(start(demo));
    RegisterCashWindowOpeners();
    platform.modal->onShow<suite::PickListDialog>([](suite::PickListDialog& w) {
        ASSERT_GT(w.rowCount(), 0);
        w.selectRow(0);
        w.cmdOK->click();
    });
    const qint64 lastLine =
        demo.connection().query(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM tbInvStockCard")).value(0).toLongLong();
    ShownIsBilledOracle oracle(demo.connection());
    QStringList failures;
    platform.modal->onShow<frmEntryCash>([&](frmEntryCash& w) {
        const auto action = [&](const std::function<void()>& run) {
            platform.messages->clear();
            oracle.before(&w);
            run();
            QApplication::processEvents();
            failures << oracle.after(&w, platform.messages->texts());
        };
        // Each transcribed generic takes the first drug the list offers for it.
        for (int row = 1; row < w.flexMSEntry->rows(); ++row)
            if (Trim(w.flexMSEntry->textMatrix(row, frmEntryCash::colWaiting)) == QLatin1String("*"))
                action([&] {
                    openEditorAt(*w.chargeGrid(), row, frmEntryCash::colCode);
                    w.txtEntry()->setText(w.flexMSEntry->textMatrix(row, frmEntryCash::colCode));
                    pressKey(w.txtEntry(), Qt::Key_Return, QStringLiteral("\r"));
                });
        action([&] { w.cmdPrintSave->click(); });
    });
    gLocationID = QStringLiteral("109");
    OpenWindow(QStringLiteral("mnuProcessTranscription"),
               {{QStringLiteral("IDNum"), QStringLiteral("260002")}, {QStringLiteral("RoomID"), QStringLiteral("202")}});

    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    EXPECT_EQ(oracle.documentsChecked().value(QStringLiteral("cash sale")), 1);
    const Recordset posted = demo.connection().query(
        QStringLiteral("SELECT DISTINCT LocationID FROM tbInvStockCard WHERE SummaryCode = 'PH' AND id > ?"), {lastLine});
    ASSERT_EQ(posted.recordCount(), 1) << platform.messages->texts().join(u'|').toStdString();
    EXPECT_EQ(Trim(Text(posted.value(0))), kMainPharmacyLocation);
}

QX_ON_BOTH_ENGINES(ShownIsBilledLocationTest);

} // namespace
} // namespace qx::test
