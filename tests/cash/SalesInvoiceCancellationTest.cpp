/*
 * Tests sales-invoice cancellation at two levels: the stored procedures that save, list, search,
 * detail and cancel invoices, and the cancellation window with its invoice picker. The fixture
 * logs cashier E001 in at location 186 on shift 2, wires the drug component to the test database,
 * and stocks three items at 50 each. It also adds a 20% senior discount class and turns on pharma
 * switch 24. Each test first posts sales through `sell`, which goes the way the assessment window
 * does. It then cancels by procedure, through the window, or through `CancelSalesInvoice` on other
 * connections. Results are read back from `tbInvSalesInvoice`, the stock card and `tbInvent`.
 */
#include "Builders.h"
#include "CashEntryFixture.h"
#include "CashScreenPosting.h"
#include "ScriptedPlatform.h"
#include "TestDatabase.h"
#include "cash/CashWindowOpeners.h"
#include "cash/SalesInvoiceCancel.h"
#include "cash/frmSICancellation.h"
#include "cash/frmSIList.h"
#include "cash/frmSISequence.h"
#include "charging/frmChargeslip.h"
#include "components/AppError.h"
#include "components/RowBatches.h"
#include "platform/FlexGrid.h"
#include "platform/PictureButton.h"
#include "platform/Values.h"
#include "platform/WidgetInput.h"
#include "shell/LoggedInFixture.h"
#include "shell/Session.h"
#include "shell/WindowOpeners.h"
#include "shell/frmShift.h"
#include "suite/DrugCatalogComponent.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <atomic>
#include <thread>

namespace qx::test {
namespace {

// One sold line as `sell` takes it; `gross` is the whole line's value, not a unit price, so 2 of
// AMOX500 at 125 is charged 100 after 20% off.
struct SoldLine {
    const char* itemId;
    double quantity;
    double gross;  // before the sale's discount
};

// The cashier E001 logged in at the satellite, the drug component on the test database, and
// three catalogue items with stock.
class SalesInvoiceCancellationTest : public LoggedInTestOn<DbTest> {
protected:
    // A skipped test (engine unavailable) returns before touching the database, so nothing below
    // may assume the base set up a connection.
    void SetUp() override {
        LoggedInTestOn<DbTest>::SetUp();
        if (IsSkipped())
            return;
        gEmployeeCode = QStringLiteral("E001");
        gLocationID = QStringLiteral("186");
        frmShift::Default().setShift(2);
        // The component gets a callback rather than a connection, so it always reaches the
        // fixture's current `db()`.
        drug = std::make_shared<suite::DrugCatalogComponent>([this] { return &db(); });
        ASSERT_TRUE(drug->InitConnect(db().connectionString()));
        gComponents.gDrug = drug;
        for (const char* id : {"AMOX500", "PARA500", "VITC100"}) {
            addItem(db(), {.itemId = QString::fromLatin1(id), .name = QString::fromLatin1(id), .onHand = 50});
            // Every item is put in drug class A.
            db().execute(QStringLiteral("UPDATE tbInvMaster SET DrugClass = 'A' WHERE ItemID = ?"), {QString::fromLatin1(id)});
        }
        addDiscountClass(db(), QStringLiteral("SC"), QStringLiteral("SENIOR CITIZEN"), 20, false);
        // The pharmacy sells on its own invoices.
        db().execute(QStringLiteral("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('24', 1)"));
        gPharmaSwitches.Load(db(), QString());
        RegisterCashWindowOpeners();
    }
    // The sequence number and window openers are process-wide, so they are cleared here or the
    // next test would start with them.
    void TearDown() override {
        frmSISequence::setSISequenceNumber(QString());
        ClearWindowOpeners();
        gComponents.gDrug.reset();
        LoggedInTestOn<DbTest>::TearDown();
    }

    // A stand-alone sale as the cashier makes it: the lines entered in the assessment window, the
    // sale's discount class applied to every line, saved under the invoice number.
    void sell(const QString& number, const QString& payee, const QString& cashier, std::initializer_list<SoldLine> lines,
              const QString& discountClass = QString()) {
        // The stored sequence drops the two-letter prefix: "SI000100" becomes "000100".
        WalkInInvoice invoice{.sequence = number.mid(2), .customer = payee, .userId = cashier, .shift = frmShift::Default().Shift(),
                              .discountClass = discountClass};
        for (const SoldLine& l : lines)
            invoice.lines.push_back({QString::fromLatin1(l.itemId), l.quantity, l.gross});
        invoiceAsTheAssessmentWindowDoes(db(), platform, invoice);
    }
    // Three lines less the senior discount (20%): 100.00 + 45.60 + 12.00 charged, 39.40 off.
    void sellThree() {
        // Worked: 125, 57 and 15 less 20% give 100 + 45.60 + 12 = 157.60; 25 + 11.40 + 3 = 39.40
        // off.
        sell(QStringLiteral("SI000100"), QStringLiteral("JUAN DELA CRUZ"), QStringLiteral("E001"),
             {{"AMOX500", 2, 125}, {"PARA500", 1, 57}, {"VITC100", 5, 15}}, QStringLiteral("SC-SENIOR CITIZEN"));
    }
    // Reads one column of every row as text, in the recordset's order.
    QStringList column(const Recordset& rs, int col) {
        QStringList values;
        for (int r = 0; r < rs.recordCount(); ++r)
            values << Text(rs.valueAt(r, col));
        return values;
    }
    // Calls a one-parameter procedure and keeps only its first column, the invoice numbers.
    QStringList invoicesOf(const char* procedure, const char* param, const QString& value) {
        return column(*db().callProcedure(QString::fromLatin1(procedure), {{QString::fromLatin1(param), value}}), 0);
    }
    // The reversal lines: item, quantity, amount, location, patient id, room, revenue, reference.
    QStringList reversals() {
        // Negative quantities are the reversals only; ordering by id keeps them in posting order.
        const Recordset rs = db().query(QStringLiteral(
            "SELECT ItemID, Quantity, Amount, LocationID, IdNum, RoomID, RevenueID, RefNum, UserID, CashName FROM tbInvStockCard "
            "WHERE Quantity < 0 ORDER BY id"));
        QStringList lines;
        for (int r = 0; r < rs.recordCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < rs.fieldCount(); ++c)
                cells << (c == 2 ? Format(rs.valueAt(r, c), QStringLiteral("0.00")) : Text(rs.valueAt(r, c)));
            lines << cells.join(QLatin1Char('|'));
        }
        return lines;
    }
    // Reads 0 when the invoice is still open and 1 once it is cancelled.
    qint64 cancelledFlag(const QString& number) {
        return db().query(QStringLiteral("SELECT Cancelled FROM tbInvSalesInvoice WHERE SINumber = ?"), {number})
            .value(QStringLiteral("Cancelled")).toLongLong();
    }
    // Location 20 is where the sale was booked, not the cashier's location 186; on-hand drops
    // there on a sale and comes back there on cancel.
    double onHand(const QString& item, const QString& location = QStringLiteral("20")) {
        return db().query(QStringLiteral("SELECT OnHand FROM tbInvent WHERE ItemID = ? AND LocationID = ?"),
                          {item, location}).value(QStringLiteral("OnHand")).toDouble();
    }
    // Looks the invoice in row `pickRow` of the picker up.
    void lookUp(frmSICancellation& w, int pickRow = 1) {
        // The picker is modal, so its script must be registered before Find opens it; it picks the
        // row and confirms with Select.
        platform.modal->onShow<frmSIList>([pickRow](frmSIList& list) {
            list.grdSIList->setRow(pickRow);
            list.cmdSelect->click();
        });
        w.cmdFind->click();
    }

    ScriptedPlatform platform;
    std::shared_ptr<suite::DrugCatalogComponent> drug;
};

TEST_P(SalesInvoiceCancellationTest, InvoiceProcedures) {
    // E001 gets SI000100 and SI000102 and E002 gets SI000101; the apostrophe and percent sign in
    // payees feed the search cases.
    sellThree();
    sell(QStringLiteral("SI000101"), QStringLiteral("Ana O'Neil"), QStringLiteral("E002"), {{"PARA500", 1, 10}});
    sell(QStringLiteral("SI000102"), QStringLiteral("PEDRO 100%"), QStringLiteral("E001"), {{"PARA500", 1, 10}});

    const Recordset saved = db().query(QStringLiteral(
        "SELECT SINumber, Payee, Total, Discount, Refund, DiscountType, EmployeeCode, Cancelled, TransDate "
        "FROM tbInvSalesInvoice WHERE SINumber = 'SI000100'"));
    EXPECT_EQ(saved.text(QStringLiteral("Payee")), "JUAN DELA CRUZ");
    EXPECT_EQ(Format(saved.value(QStringLiteral("Total")), QStringLiteral("0.00")), "157.60");
    EXPECT_EQ(Format(saved.value(QStringLiteral("Discount")), QStringLiteral("0.00")), "39.40");
    EXPECT_EQ(saved.text(QStringLiteral("DiscountType")), "SC");
    EXPECT_EQ(saved.text(QStringLiteral("EmployeeCode")), "E001");
    EXPECT_EQ(saved.value(QStringLiteral("Cancelled")).toInt(), 0);
    EXPECT_FALSE(saved.value(QStringLiteral("TransDate")).isNull());
    // A padded copy of a saved number must still collide, so the procedure compares trimmed
    // numbers.
    EXPECT_THROW(db().callProcedure(QStringLiteral("sp_Inv_SI_Save"), {{QStringLiteral("@SINumber"), QStringLiteral(" SI000100 ")},
                                                                       {QStringLiteral("@EmployeeCode"), QStringLiteral("E001")}}),
                 AppError)
        << "an invoice number is saved once (the number is trimmed)";

    // The list holds only the given cashier's open invoices, newest first; a cashier with none
    // gets an empty list, not an error.
    EXPECT_EQ(invoicesOf("sp_Inv_SI_List", "@EmployeeCode", QStringLiteral("E001")), QStringList({"SI000102", "SI000100"}));
    EXPECT_EQ(invoicesOf("sp_Inv_SI_List", "@EmployeeCode", QStringLiteral("E003")), QStringList());
    struct Case { const char* search; QStringList found; };
    const Case cases[] = {
        {"SI00010", {"SI000102", "SI000101", "SI000100"}},  // every cashier's
        {"o'nei", {"SI000101"}},                            // the payee, any case, apostrophe bound
        {"cruz", {"SI000100"}},                             // a later word of the payee
        {"Dela  Cruz", {"SI000100"}},                       // words typed apart by more than one blank
        {"juan cruz", {}},                                  // the words as they stand in the payee
        {"100%", {"SI000102"}},                             // a wildcard matches only itself
        {"ZZZ", {}},
        {"ela cr", {"SI000100"}},                           // inside the payee's words
        {"00010", {"SI000102", "SI000101", "SI000100"}},    // inside the number
        {"ne", {"SI000101"}},                               // two letters, as found without trigrams
        {"\"", {}},                                         // a quote is itself
    };
    for (const Case& c : cases)
        EXPECT_EQ(invoicesOf("sp_Inv_SI_Search", "@Search", QString::fromLatin1(c.search)), c.found) << c.search;

    // The columns checked below are item, quantity, net amount, discount and discount percent; 125
    // less 25 is the 100 shown.
    const Recordset details = *db().callProcedure(QStringLiteral("sp_Inv_SI_Get_Details"),
                                                  {{QStringLiteral("@SINumber"), QStringLiteral("SI000100")}});
    EXPECT_EQ(column(details, 0), QStringList({"AMOX500", "PARA500", "VITC100"}));
    EXPECT_EQ(column(details, 2), QStringList({"2", "1", "5"}));
    EXPECT_EQ(column(details, 3), QStringList({"100", "45.6", "12"}));
    EXPECT_EQ(column(details, 4), QStringList({"25", "11.4", "3"}));
    EXPECT_EQ(column(details, 5), QStringList({"20", "20", "20"}));

    const auto cancel = [&](const char* number) {
        db().callProcedure(QStringLiteral("sp_Inv_SI_Cancel"), {{QStringLiteral("@SINumber"), QString::fromLatin1(number)},
                                                                {QStringLiteral("@CancelledBy"), QStringLiteral("E001")}});
    };
    // Cancelling takes the invoice out of the list, the search and the details.
    cancel("SI000102");
    EXPECT_EQ(cancelledFlag(QStringLiteral("SI000102")), 1);
    // A second cancel and an unknown number both raise AppError instead of passing silently.
    EXPECT_THROW(cancel("SI000102"), AppError) << "a second cancel";
    EXPECT_THROW(cancel("SI999999"), AppError) << "an unknown invoice";
    EXPECT_EQ(invoicesOf("sp_Inv_SI_List", "@EmployeeCode", QStringLiteral("E001")), QStringList({"SI000100"}));
    EXPECT_EQ(invoicesOf("sp_Inv_SI_Search", "@Search", QStringLiteral("PEDRO")), QStringList());
    EXPECT_EQ(db().callProcedure(QStringLiteral("sp_Inv_SI_Get_Details"), {{QStringLiteral("@SINumber"), QStringLiteral("SI000102")}})
                  ->recordCount(),
              0);
}

TEST_P(SalesInvoiceCancellationTest, CancellingReversesEveryLineUnderTheInvoice) {
    sellThree();
    // The script runs while the window is shown modally by `OpenWindow` below, so every check on
    // the window sits inside it.
    platform.modal->onShow<frmSICancellation>([&](frmSICancellation& w) {
        EXPECT_FALSE(w.cmdCancelSI->isEnabled()) << "nothing loaded yet";
        lookUp(w);
        EXPECT_EQ(w.txtSINumber->text(), "SI000100");
        EXPECT_TRUE(w.txtSINumber->isReadOnly());
        EXPECT_EQ(w.lblPayeeName->text(), "JUAN DELA CRUZ");
        // Four rows are the header plus the three sold lines.
        EXPECT_EQ(w.grdItemList->rows(), 4);
        EXPECT_EQ(w.lblTotalAmount->text(), "157.60");
        EXPECT_EQ(w.lblTotalDiscount->text(), "39.40");
        w.cmdCancelSI->click();
        EXPECT_EQ(platform.messages->texts(), QStringList({"Sales invoice cancelled."}));
        // After a successful cancel the window clears and disables Cancel, so the same invoice
        // cannot be sent twice from it.
        EXPECT_EQ(w.txtSINumber->text(), "");
        EXPECT_EQ(w.lblPayeeName->text(), "");
        EXPECT_EQ(w.lblTotalAmount->text(), "");
        EXPECT_EQ(w.grdItemList->rows(), 1) << "no item rows";
        EXPECT_FALSE(w.cmdCancelSI->isEnabled());
    });
    OpenWindow(QStringLiteral("mnuSICancellation"));
    // Fails if the menu entry is not registered, since then the script above never ran.
    ASSERT_TRUE(platform.modal->shown().contains(QStringLiteral("qx::frmSICancellation")));
    // At the sale's own location, not the satellite the cashier works at.
    EXPECT_EQ(reversals().join(u'\n').toStdString(), "AMOX500|-2|-100.00|20|CASH|OPD|PH|SI000100|E001|JUAN DELA CRUZ\n"
                                                      "PARA500|-1|-45.60|20|CASH|OPD|PH|SI000100|E001|JUAN DELA CRUZ\n"
                                                      "VITC100|-5|-12.00|20|CASH|OPD|PH|SI000100|E001|JUAN DELA CRUZ");
    EXPECT_EQ(cancelledFlag(QStringLiteral("SI000100")), 1);
    // The discount goes back with its line, so the invoice leaves nothing in the cash reports.
    const Recordset left = db().query(QStringLiteral(
        "SELECT SUM(Amount), SUM(Discount) FROM tbInvStockCard WHERE RefNum = 'SI000100'"));
    EXPECT_EQ(Format(left.valueAt(0, 0), QStringLiteral("0.00")) + u'|' + Format(left.valueAt(0, 1), QStringLiteral("0.00")),
              QStringLiteral("0.00|0.00"));
    // 48 after the sale of 2, back to 50 after the reversal.
    EXPECT_EQ(onHand(QStringLiteral("AMOX500")), 50);
    EXPECT_EQ(onHand(QStringLiteral("VITC100")), 50);
    EXPECT_EQ(db().query(QStringLiteral("SELECT CancelledBy FROM tbInvSalesInvoice WHERE SINumber = 'SI000100'"))
                  .text(QStringLiteral("CancelledBy")),
              "E001");
}

// Nothing is lost by the first failure here: the failed cancel left the invoice open, so the
// second half starts from the same sale.
TEST_P(SalesInvoiceCancellationTest, AFailingLineOrAnInvoiceCancelledElsewhereLeavesNothing) {
    sellThree();
    frmSICancellation w;
    showActive(&w);
    lookUp(w);
    const QString sold = w.grdItemList->textMatrix(2, frmSICancellation::colItemCode);
    // An unknown item on the second grid row makes the cancel fail after the first line would
    // already have been reversed, which tests that all lines go in one transaction.
    w.grdItemList->setTextMatrix(2, frmSICancellation::colItemCode, QStringLiteral("NOSUCH"));  // the second line fails
    w.cmdCancelSI->click();
    EXPECT_EQ(platform.messages->last().icon(), vbCritical);
    EXPECT_TRUE(platform.messages->last().text.startsWith(
        QStringLiteral("An error has occured. Please contact IT Personnel for assistance.\n")));
    // Nothing is posted or flagged, and stock stays at 48.
    EXPECT_EQ(reversals(), QStringList()) << "not even the first line";
    EXPECT_EQ(cancelledFlag(QStringLiteral("SI000100")), 0);
    EXPECT_EQ(w.txtSINumber->text(), "SI000100") << "the window keeps its contents";
    EXPECT_EQ(onHand(QStringLiteral("AMOX500")), 48);

    // Another workstation cancels the invoice while this one still shows it.
    w.grdItemList->setTextMatrix(2, frmSICancellation::colItemCode, sold);
    // A separate connection and component stand in for the other workstation, so its cancel
    // commits outside this window's session.
    std::unique_ptr<Connection> other = testDatabase().openAnother();
    suite::DrugCatalogComponent otherDrug([&other] { return other.get(); });
    ASSERT_TRUE(otherDrug.InitConnect(other->connectionString()));
    CancelSalesInvoice(*other, otherDrug.Drug(), QStringLiteral("SI000100"),
                       {{QStringLiteral("AMOX500"), 2, 100, QStringLiteral("20")},
                        {QStringLiteral("PARA500"), 1, 45.6, QStringLiteral("20")},
                        {QStringLiteral("VITC100"), 5, 12, QStringLiteral("20")}},
                       {QStringLiteral("E002"), QStringLiteral("20"), 1});
    platform.messages->clear();
    // The window still holds the invoice, but the cancel re-checks the flag in the database and
    // refuses.
    w.cmdCancelSI->click();
    EXPECT_TRUE(platform.messages->last().text.contains(QStringLiteral("Sales invoice SI000100 is already cancelled.")));
    EXPECT_EQ(reversals().size(), 3) << "one reversal only";
    EXPECT_EQ(onHand(QStringLiteral("AMOX500")), 50);
}

TEST_P(SalesInvoiceCancellationTest, TwoWorkstationsCancellingAtOncePostOneReversal) {
    sellThree();
    const QVector<SalesInvoiceLine> lines = {{QStringLiteral("AMOX500"), 2, 100, QStringLiteral("20")},
                                             {QStringLiteral("PARA500"), 1, 45.6, QStringLiteral("20")},
                                             {QStringLiteral("VITC100"), 5, 12, QStringLiteral("20")}};
    // Each thread opens its own connection and component, as no connection is shared between
    // threads.
    constexpr int kWorkstations = 3;
    std::vector<std::unique_ptr<Connection>> connections;
    // The vector is filled before any thread starts, so no later push can move a connection a
    // thread is using.
    for (int i = 0; i < kWorkstations; ++i)
        connections.push_back(testDatabase().openAnother());
    std::atomic<int> done{0}, refused{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kWorkstations; ++i)
        threads.emplace_back([&, i] {
            Connection& c = *connections[i];
            suite::DrugCatalogComponent own([&c] { return &c; });
            own.InitConnect(c.connectionString());
            try {
                CancelSalesInvoice(c, own.Drug(), QStringLiteral("SI000100"), lines,
                                   {QStringLiteral("E00%1").arg(i), QStringLiteral("20"), 1});
                ++done;
            } catch (const AppError&) {
                ++refused;
            }
        });
    for (std::thread& t : threads)
        t.join();
    // Exactly one cancel wins; the rest see the invoice already cancelled, and only one set of
    // three reversals is posted.
    EXPECT_EQ(done.load(), 1);
    EXPECT_EQ(refused.load(), kWorkstations - 1);
    EXPECT_EQ(reversals().size(), 3);
    EXPECT_EQ(onHand(QStringLiteral("PARA500")), 50);
}

// Each reversal takes its own line's discount back, also where one item comes on two lines.
TEST_P(SalesInvoiceCancellationTest, AnItemSoldOnTwoLinesTakesEachLinesOwnDiscountBack) {
    // PARA500 appears twice with gross 57 and 20, so its discounts are 11.40 and 4.00.
    sell(QStringLiteral("SI000100"), QStringLiteral("JUAN DELA CRUZ"), QStringLiteral("E001"),
         {{"PARA500", 1, 57}, {"AMOX500", 2, 125}, {"PARA500", 2, 20}}, QStringLiteral("SC-SENIOR CITIZEN"));
    frmSICancellation w;
    showActive(&w);
    lookUp(w);
    w.cmdCancelSI->click();
    const Recordset rs = db().query(QStringLiteral(
        "SELECT ItemID, Quantity, Discount, CashIDnum FROM tbInvStockCard WHERE RefNum = 'SI000100' ORDER BY id"));
    QStringList lines;
    for (int r = 0; r < rs.recordCount(); ++r)
        lines << Text(rs.valueAt(r, 0)) + u'|' + Text(rs.valueAt(r, 1)) + u'|' +
                     Format(rs.valueAt(r, 2), QStringLiteral("0.00")) + u'|' + Text(rs.valueAt(r, 3));
    // Every row, sale or reversal, carries the same customer id; it is read from the first row
    // because its value is not fixed by the test.
    const QString customer = Text(rs.valueAt(0, 3));
    // Reversals keep the sale's lines and order rather than merging by item.
    EXPECT_EQ(lines, QStringList({"PARA500|1|11.40|" + customer, "AMOX500|2|25.00|" + customer, "PARA500|2|4.00|" + customer,
                                  "PARA500|-1|-11.40|" + customer, "AMOX500|-2|-25.00|" + customer,
                                  "PARA500|-2|-4.00|" + customer}));
}

TEST_P(SalesInvoiceCancellationTest, PickerListSearchAndClose) {
    sellThree();
    sell(QStringLiteral("SI000101"), QStringLiteral("MARIA CLARA"), QStringLiteral("E001"), {{"PARA500", 1, 10}});
    // SI000200 belongs to E002, so it is missing from E001's list but reachable by search.
    sell(QStringLiteral("SI000200"), QStringLiteral("OTHER CASHIER"), QStringLiteral("E002"), {{"PARA500", 1, 10}});

    struct Case { const char* name; std::function<void(frmSIList&)> act; const char* refnum; const char* payee; };
    const Case cases[] = {
        {"the close box after moving to the second row", [](frmSIList& l) {
             // Row 1 is SI000101, the newer of E001's two; three rows are header plus two.
             EXPECT_EQ(l.grdSIList->textMatrix(1, 0), "SI000101") << "the cashier's own, newest first";
             EXPECT_EQ(l.grdSIList->rows(), 3);
             l.grdSIList->setRow(2);
             // Closing the picker still hands back the row it was on, here SI000100 with its
             // payee.
             l.close();
         }, "SI000100", "JUAN DELA CRUZ"},
        {"a search typed in lower case, Enter", [](frmSIList& l) {
             l.txtSearch->setFocus();
             typeText(l.txtSearch, QStringLiteral("other"));
             // The search box upper-cases what is typed, and Enter runs the search.
             EXPECT_EQ(l.txtSearch->text(), "OTHER");
             pressKey(l.txtSearch, Qt::Key_Return, QStringLiteral("\r"));
             l.cmdSelect->click();
         }, "SI000200", "OTHER CASHIER"},
        {"a search without a match", [](frmSIList& l) {
             l.txtSearch->setText(QStringLiteral("NOBODY"));
             l.cmdFind->click();
             // Select with no match hands back empty strings for both number and payee.
             l.cmdSelect->click();
         }, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmSIList list;
        platform.modal->onShow<frmSIList>(c.act);
        showModal(list);
        EXPECT_EQ(list.refnum, c.refnum);
        EXPECT_EQ(list.Payee, c.payee);
    }

    // A cashier without invoices: the picker hands back nothing and the window stays empty.
    gEmployeeCode = QStringLiteral("E009");
    frmSICancellation w;
    showActive(&w);
    platform.modal->onShow<frmSIList>([](frmSIList& l) {
        EXPECT_EQ(Trim(l.grdSIList->textMatrix(1, 0)), "");
        l.cmdSelect->click();
    });
    w.cmdFind->click();
    EXPECT_EQ(w.txtSINumber->text(), "");
    EXPECT_EQ(w.grdItemList->rows(), 1);
    // An empty lookup totals "0.00", whereas a cancel clears the label to "".
    EXPECT_EQ(w.lblTotalAmount->text(), "0.00");
    EXPECT_FALSE(w.cmdCancelSI->isEnabled());
}

// A cashier's list holds his newest open invoices within the cash lists' reach and says so when
// there are older ones; the search still finds those.
TEST_P(SalesInvoiceCancellationTest, ACashiersListCutAtItsReachSaysSoAndTheSearchReachesBeyond) {
    sellThree();
    QVector<QVariantList> invoices;
    // All 5000 share one sale time and are inserted in one committed transaction, which must close
    // before the picker queries.
    const QDateTime sold = db().serverNow();
    // SI100000 to SI104999 plus SI000100 make 5001 open invoices for E001.
    for (int n = 0; n < 5000; ++n)
        invoices.push_back({QStringLiteral("SI%1").arg(100000 + n), QStringLiteral("WALK-IN %1").arg(n), 10.0, 0.0,
                            QStringLiteral("E001"), 0, sold});
    {
        Transaction tx(db());
        insertRows(db(), QStringLiteral("tbInvSalesInvoice"),
                   {QStringLiteral("SINumber"), QStringLiteral("Payee"), QStringLiteral("Total"), QStringLiteral("Discount"),
                    QStringLiteral("EmployeeCode"), QStringLiteral("Cancelled"), QStringLiteral("TransDate")},
                   invoices);
        tx.commit();
    }
    platform.modal->onShow<frmSIList>([](frmSIList& l) {
        EXPECT_FALSE(l.lblListReach->isHidden());
        EXPECT_EQ(l.lblListReach->text(), QStringLiteral("showing the newest 5,000 \u2014 narrow the search"));
        // 5001 rows are the header plus the 5000 shown; SI000100, sold earlier, is the one cut.
        EXPECT_EQ(l.grdSIList->rows(), 5001);
        EXPECT_EQ(l.grdSIList->textMatrix(1, 0), "SI104999");
        EXPECT_EQ(l.grdSIList->textMatrix(5000, 0), "SI100000");
        l.txtSearch->setText(QStringLiteral("SI000100"));
        l.cmdFind->click();
        // A search result within the reach hides the notice.
        EXPECT_TRUE(l.lblListReach->isHidden());
        EXPECT_EQ(l.grdSIList->textMatrix(1, 0), "SI000100");
        l.cmdSelect->click();
    });
    frmSIList list;
    showModal(list);
    EXPECT_EQ(list.refnum, "SI000100");

    // One invoice fewer: the whole list, and nothing said.
    db().callProcedure(QStringLiteral("sp_Inv_SI_Cancel"),
                       {{QStringLiteral("@SINumber"), QStringLiteral("SI104999")}, {QStringLiteral("@CancelledBy"), QStringLiteral("E001")}});
    platform.modal->onShow<frmSIList>([](frmSIList& l) {
        EXPECT_TRUE(l.lblListReach->isHidden());
        EXPECT_EQ(l.grdSIList->textMatrix(5000, 0), "SI000100");
        l.cmdSelect->click();
    });
    frmSIList whole;
    showModal(whole);
}

TEST_P(SalesInvoiceCancellationTest, TotalsOfTheItemGrid) {
    frmSICancellation w;
    // `ClearSI` is called first to set up the grid before any rows are sized.
    w.ClearSI();
    struct Case { QStringList cells; const char* total; };
    // Amounts are read by their leading number: "12abc" counts 12, "x" and "" count 0; the total
    // carries a thousands separator.
    const Case cases[] = {{{"1000.00", "234.50"}, "1,234.50"}, {{"", ""}, "0.00"}, {{"12abc", "x"}, "12.00"}};
    for (const Case& c : cases) {
        // Row 0 is the header, so the cells go in from row 1.
        w.grdItemList->setRows(1 + int(c.cells.size()));
        for (int r = 0; r < c.cells.size(); ++r)
            w.grdItemList->setTextMatrix(r + 1, frmSICancellation::colAmount, c.cells[r]);
        EXPECT_EQ(w.computeTotal(QStringLiteral("3")), c.total);
    }
}

// Instantiates this fixture's parameterized tests; without it none of the TEST_P bodies run.
QX_ON_BOTH_ENGINES(SalesInvoiceCancellationTest);

} // namespace
} // namespace qx::test
