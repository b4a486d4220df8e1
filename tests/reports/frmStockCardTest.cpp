/*
 * Tests the stock card window: choosing a location against the user's rights, entering an item by
 * code or barcode, listing its card lines, and printing them in two layouts. SetUp seeds four
 * locations, one of them inactive, and two items stocked at location 20. It writes one receiving
 * line directly and posts D0001's issue, return and next-day issue through the drug component, so
 * the stock rows and running balances are those the screens produce. Then it shows a frmStockCard.
 * The helpers move the focus out of the location and item boxes to run their checks, set the
 * period as days before today, and read a grid column below the header. Dates are relative to
 * today, except in the golden test, which moves its lines to fixed dates.
 */
#include "charging/frmItemLookup.h"
#include "PrintOuts.h"
#include "charging/modLookup.h"
#include "platform/DatePicker.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/WidgetInput.h"
#include "platform/report/ReportTestSupport.h"
#include "platform/report/SharedReport.h"
#include "reports/ReportWindows.h"
#include "reports/frmStockCard.h"
#include "shell/HospitalSettings.h"
#include "shell/ReportOpening.h"
#include "shell/ReportOpeningFixture.h"
#include "shell/Session.h"
#include "shell/WindowOpeners.h"
#include "suite/DrugCatalogComponent.h"
#include "suite/ScreenPosting.h"
#include "suite/StockCardVolume.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>

using namespace qx;
using namespace qx::test;

namespace {

// Three locations of three inventory types, two items stocked at the main pharmacy and a card
// of four lines over the last three days.
class frmStockCardTest : public ReportingTest {
protected:
    void SetUp() override {
        ReportingTest::SetUp();
        // Rights "A" pass every location in the rights test. Location 21 is the one the window
        // opens on.
        gUserLocationRights = QStringLiteral("A");
        gDefaultStockLocationID = QStringLiteral("21");
        gHospitalName = QStringLiteral("ST. JUDE'S HOSPITAL");
        // Location 99's status 'I' keeps it out of the list, while 186 with a NULL status is still
        // offered. Location 21 has no inventory type, so any rights accept it.
        db().execute(QStringLiteral("INSERT INTO tbInvLocation (LocationID, Location, isWarehouse, isDispensingArea, Status, "
                                    "inventorytype) VALUES ('20', 'MAIN PHARMACY', 0, 1, 'A', 'PH-MED'), "
                                    "('186', 'SATELLITE PHARMACY', 0, 1, NULL, 'PH-SAT'), ('21', 'CENTRAL SUPPLY', 1, 0, 'A', NULL), "
                                    "('99', 'CLOSED STORE', 0, 0, 'I', NULL)"));
        // D0001's master packing of 100 is what the window shows as txtAveCons, because its
        // tbInvent row has a NULL packing.
        db().execute(QStringLiteral("INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, Barcode, AverageCost, ListCost, Packing, "
                                    "ItemStatus) VALUES ('D0001', 'PARACETAMOL', '500 MG TABLET', '4800001', 0.85, 0.9, 100, 0), "
                                    "('D0002', 'AMOXICILLIN', '500 MG CAPSULE', '4800002', 3.2, 3.5, 1, 0)"));
        db().execute(QStringLiteral("INSERT INTO tbInvent (ItemID, LocationID, OnHand, LastInventoryCount, Packing, ItemStatus) VALUES "
                                    "('D0001', '20', 1200, 1200, NULL, 0), ('D0002', '20', 80, 80, 10, 0)"));
        db().execute(QStringLiteral("INSERT INTO patient_data.tbMaster (HospNum, LastName, FirstName) VALUES ('000101', 'DELA CRUZ', 'JUAN')"));
        db().execute(QStringLiteral("INSERT INTO patient_data.tbPatient (IDNum, HospNum) VALUES ('260001', '000101')"));
        const QDate today = QDate::currentDate();
        // Item D0001 and location 20 are fixed in the statement; the eleven placeholders take the
        // rest in column order.
        const QString insert = QStringLiteral(
            "INSERT INTO tbInvStockCard (RefNum, ItemID, IdNum, HospNum, SummaryCode, LocationID, TransDate, Quantity, Balance, "
            "Amount, UserID, Remarks, CreditMemoNum) VALUES (?, 'D0001', ?, ?, ?, '20', ?, ?, ?, ?, ?, ?, ?)");
        // The receiving line of 1200 units two days ago starts the balance at 1200.
        db().execute(insert, {"RR000001", "", "", "RR", QDateTime(today.addDays(-2), QTime(9, 0)), 1200, 1200, 1020, "8",
                              "DELIVERY FROM CENTRAL SUPPLY", ""});
        // Issued and returned as the charging and return screens post them, each balance by the ledger.
        suite::DrugCatalogComponent drug([this] { return &db(); });
        ASSERT_TRUE(drug.InitConnect(db().connectionString()));
        const auto line = [](const char* slip, int postOrReturn, const QDateTime& when, double quantity, double amount,
                             const char* user, const char* memo) {
            return ScreenPosting{.hospNum = QStringLiteral("000101"), .idNum = QStringLiteral("260001"),
                                 .itemId = QStringLiteral("D0001"), .when = when, .slip = QString::fromLatin1(slip),
                                 .quantity = quantity, .amount = amount, .userId = QString::fromLatin1(user),
                                 .postOrReturn = postOrReturn, .memo = QString::fromLatin1(memo)};
        };
        // Worked balances: 1200 − 20 issued = 1180, + 6 returned = 1186, which the inquiry's
        // balance column shows. The 1 unit issued tomorrow falls outside every period used, but
        // on-hand still drops to 1185.
        for (const ScreenPosting& p : {line("00000101", 1, QDateTime(today.addDays(-1), QTime(10, 30)), 20, 22.2, "1001", ""),
                                       line("00000101", 2, QDateTime(today.addDays(-1), QTime(15, 0)), 6, 6.66, "1002", "RC00000001"),
                                       line("00000102", 1, QDateTime(today.addDays(1), QTime(8, 0)), 1, 1.11, "1001", "")})
            postAsTheScreensDo(drug.Drug(), p);
        // A QPointer tracks the window, so TearDown's delete does nothing if the window has
        // already deleted itself.
        form = new frmStockCard;
        showActive(form);
    }
    void TearDown() override {
        delete form.data();
        ReportingTest::TearDown();
    }

    // Setting the edit text and then moving the focus to the start date runs the location check
    // that accepts or refuses the typed name.
    void chooseLocation(const QString& name) {
        form->cboLocation->setFocus();
        form->cboLocation->setEditText(name);
        form->txtStartDate->setFocus();
    }
    // Leaving the item box runs its check, which looks up the code or barcode at the chosen
    // location.
    void enterItem(const QString& typed) {
        form->txtProdCode->setFocus();
        form->txtProdCode->clear();
        typeText(form->txtProdCode, typed);
        form->cboLocation->setFocus();
    }
    void setPeriod(int fromDaysAgo, int toDaysAgo) {
        const QDate today = QDate::currentDate();
        form->txtStartDate->setValue(QDateTime(today.addDays(-fromDaysAgo), QTime(0, 0)));
        form->txtEndDate->setValue(QDateTime(today.addDays(-toDaysAgo), QTime(0, 0)));
    }
    // Row 0 is the header, so reading starts at row 1; an empty grid gives an empty list.
    QStringList column(int col) {
        QStringList texts;
        for (int r = 1; r < form->grdStock->rows(); ++r)
            texts << form->grdStock->textMatrix(r, col);
        return texts;
    }

    QPointer<frmStockCard> form;
};

TEST_P(frmStockCardTest, OpensOnTheDefaultLocationAndTodayWithNothingToRunOrPrint) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Stock Card"));
    // cboLocationTag keeps the chosen location's ID, which the inquiry and print use.
    EXPECT_EQ(form->cboLocation->currentText(), QStringLiteral("CENTRAL SUPPLY"));
    EXPECT_EQ(form->cboLocationTag, QStringLiteral("21"));
    // The closed store is not offered.
    QStringList offered;
    for (int i = 0; i < form->cboLocation->count(); ++i)
        offered << form->cboLocation->itemText(i);
    EXPECT_EQ(offered, (QStringList{"CENTRAL SUPPLY", "MAIN PHARMACY", "SATELLITE PHARMACY"}));
    const QDate today = QDate::currentDate();
    EXPECT_EQ(form->txtStartDate->value().date(), today);
    EXPECT_EQ(form->txtEndDate->value().date(), today);
    // The end date cannot go past today. OK and Print stay disabled until an item is entered and
    // listed.
    EXPECT_EQ(form->txtEndDate->maxDate(), today);
    EXPECT_FALSE(form->cmdOK->isEnabled());
    EXPECT_FALSE(form->cmdPrint->isEnabled());
    EXPECT_TRUE(form->optDESC->isChecked());
    EXPECT_TRUE(form->chkTabular->isChecked());
    // Before any inquiry the grid has its 8-column layout with one blank row under the header.
    EXPECT_EQ(form->grdStock->rows(), 2);
    EXPECT_EQ(form->grdStock->cols(), 8);
    EXPECT_EQ(form->grdStock->textMatrix(0, 7), QStringLiteral("User ID     "));
}

TEST_P(frmStockCardTest, LocationIsCheckedAgainstTheUsersRightsWhenTheFocusLeavesIt) {
    struct Case {
        const char* rights;
        const char* location;
        bool accepted;
        const char* id;
        QStringList boxes;
    };
    const Case cases[] = {
        {"A", "satellite pharmacy", true, "186", {}},
        {"", "MAIN PHARMACY", false, "", {"Unauthorized Access..."}},
        {"PH", "MAIN PHARMACY", true, "20", {}},
        {"SAT", "MAIN PHARMACY", false, "", {"Unauthorized Access..."}},
        {"ph", "MAIN PHARMACY", false, "", {"Unauthorized Access..."}},
        {"SAT", "CENTRAL SUPPLY", true, "21", {}},  // no inventory type: any rights pass
        {"A", "NO SUCH PLACE", false, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.rights), QLatin1String(c.location)).toStdString());
        gUserLocationRights = QString::fromLatin1(c.rights);
        // Messages are cleared for each case, so a case is compared only with its own boxes.
        platform.messages->clear();
        chooseLocation(QString::fromLatin1(c.location));
        EXPECT_EQ(form->cboLocationTag, QString::fromLatin1(c.id));
        EXPECT_EQ(form->cmdOK->isEnabled(), c.accepted);
        EXPECT_EQ(platform.messages->texts(), c.boxes);
        // A refused location keeps the focus in the list.
        EXPECT_EQ(form->cboLocation->hasFocus(), !c.accepted);
    }
}

TEST_P(frmStockCardTest, TypedCodeGoesUpperCaseAndABarcodeBecomesTheItemWithItsFigures) {
    chooseLocation(QStringLiteral("MAIN PHARMACY"));
    form->txtProdCode->setFocus();
    // The quote is dropped and the letter raised, and a code alone enables OK.
    typeText(form->txtProdCode, QStringLiteral("d'0002"));
    EXPECT_EQ(form->txtProdCode->text(), QStringLiteral("D0002"));
    EXPECT_TRUE(form->cmdOK->isEnabled());
    // Return sends a Tab through the platform's key sender.
    pressKey(form->txtProdCode, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(platform.keys->keys(), QStringList{QStringLiteral("{Tab}")});

    // A barcode is replaced by its item code and fills the name and the figures from the item
    // master and the location's stock row.
    enterItem(QStringLiteral("4800001"));
    EXPECT_EQ(form->txtProdCode->text(), QStringLiteral("D0001"));
    EXPECT_EQ(form->txtProdName->text(), QStringLiteral("PARACETAMOL 500 MG TABLET"));
    // 1200 seeded, − 20 + 6 − 1 posted by the screens, gives 1185.
    EXPECT_EQ(form->txtOnHand->text(), QStringLiteral("1185"));
    EXPECT_EQ(form->txtAveCons->text(), QStringLiteral("100"));  // the master's packing where the stock row has none
    EXPECT_EQ(form->txtAveCost->text(), QStringLiteral("0.85"));
    EXPECT_EQ(form->txtListCost->text(), QStringLiteral("0.9"));
    EXPECT_EQ(form->txtLastInvCount->text(), QStringLiteral("1200"));
    EXPECT_TRUE(form->cmdOK->isEnabled());

    // A blank entry clears the item's texts and disables OK again.
    enterItem(QStringLiteral("   "));
    EXPECT_TRUE(form->txtProdName->text().isEmpty());
    EXPECT_FALSE(form->cmdOK->isEnabled());
}

TEST_P(frmStockCardTest, ItemNotStockedThereOpensTheLookUpOfTheLocationAndAnEmptyChoiceEmptiesTheBox) {
    // The satellite pharmacy has no stock row for D0001, so entering it opens the item look-up for
    // that location.
    chooseLocation(QStringLiteral("SATELLITE PHARMACY"));
    QString location, search;
    platform.modal->onNextShow([&](QWidget& w) {
        auto& lookup = static_cast<frmItemLookup&>(w);
        location = lookup.txtLocation->text();
        search = lookup.SearchString();
        // Closing the look-up without a choice leaves the item box empty.
        w.close();
    });
    enterItem(QStringLiteral("D0001"));
    EXPECT_EQ(platform.modal->shown(), QStringList{QStringLiteral("qx::frmItemLookup")});
    EXPECT_EQ(location, QStringLiteral("SATELLITE PHARMACY"));
    EXPECT_EQ(search, QStringLiteral("D0001"));
    EXPECT_TRUE(form->txtProdCode->text().isEmpty());
    EXPECT_FALSE(form->cmdOK->isEnabled());
    // An order option with an empty item box does nothing.
    form->optASC->click();
    EXPECT_EQ(form->grdStock->cols(), 8);
}

TEST_P(frmStockCardTest, InquiryListsTheLinesInEitherOrderAndRefusesABackwardPeriod) {
    chooseLocation(QStringLiteral("MAIN PHARMACY"));
    enterItem(QStringLiteral("D0001"));
    setPeriod(2, 0);
    form->cmdOK->click();
    // The inquiry changes the grid to its 17-column layout.
    ASSERT_EQ(form->grdStock->cols(), 17);
    EXPECT_EQ(form->grdStock->textMatrix(0, 0), QStringLiteral("Date          "));
    EXPECT_EQ(form->grdStock->textMatrix(0, 14), QStringLiteral("clsCurrentUser                       "));
    // The columns' widths are the narrowest; a date or a kind of line shows whole.
    EXPECT_GE(form->grdStock->colWidth(4), 2800);
    EXPECT_GE(form->grdStock->colWidth(16), 1300);
    // Each date, name, kind and user text, plus a 6-pixel margin, must fit in its column once the
    // width is converted from twips.
    const QFontMetrics metrics(form->grdStock->font());
    for (int col : {0, 4, 6, 16})
        for (int row = 1; row < form->grdStock->rows(); ++row)
            EXPECT_LE(metrics.horizontalAdvance(form->grdStock->textMatrix(row, col)) + 6,
                      twipsToPixels(form->grdStock->colWidth(col)))
                << form->grdStock->textMatrix(row, col).toStdString();
    // Newest first; the line dated tomorrow is outside the period.
    EXPECT_EQ(column(5), (QStringList{"00000101", "00000101", "RR000001"}));
    EXPECT_EQ(column(6), (QStringList{"RETURN", "ISSUANCE", "RECEIVING"}));
    EXPECT_EQ(column(4), (QStringList{"DELA CRUZ, JUAN", "DELA CRUZ, JUAN", "DELIVERY FROM CENTRAL SUPPLY"}));
    // Newest first, the balances read 1186 after the return, 1180 after the issue and 1200 after
    // the receiving.
    EXPECT_EQ(column(11), (QStringList{"1186", "1180", "1200"}));
    EXPECT_TRUE(form->cmdPrint->isEnabled());

    // Ascending order lists the same three lines the other way round without another OK.
    form->optASC->click();
    EXPECT_EQ(column(6), (QStringList{"RECEIVING", "ISSUANCE", "RETURN"}));
    EXPECT_EQ(column(15), (QStringList{"RR000001", "", "RC00000001"}));

    // An end date before the start date is refused with a message, and the earlier list stays.
    form->txtStartDate->setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    form->txtEndDate->setValue(QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0)));
    form->cmdOK->click();
    EXPECT_EQ(platform.messages->texts(), QStringList{QStringLiteral("Invalid report period...")});
    EXPECT_EQ(column(6), (QStringList{"RECEIVING", "ISSUANCE", "RETURN"}));

    // A period without lines clears the list and disables Print; the item's figures stay.
    setPeriod(0, 0);
    form->cmdOK->click();
    EXPECT_EQ(form->grdStock->rows(), 1);
    EXPECT_TRUE(column(0).isEmpty());
    EXPECT_FALSE(form->cmdPrint->isEnabled());
    EXPECT_EQ(form->txtOnHand->text(), QStringLiteral("1185"));
}

// A long card fills the grid as the pharmacist scrolls to its end, never a year at once; scrolled to
// the end it holds every line in order.
TEST_P(frmStockCardTest, ALongCardFillsTheGridAsItIsScrolled) {
    suite::DrugCatalogComponent drug([this] { return &db(); });
    ASSERT_TRUE(drug.InitConnect(db().connectionString()));
    // The copies are posted yesterday at 11:00, after slip 101's 10:30 issue and before its 15:00
    // return.
    const QDateTime when(QDate::currentDate().addDays(-1), QTime(11, 0));
    // 500 copies of one issue, each with its RefNum from the expression 'V' || i, so the newest
    // shown is V499.
    postCopies(db(), drug.Drug(),
               ScreenPosting{.hospNum = QStringLiteral("000101"), .idNum = QStringLiteral("260001"),
                             .itemId = QStringLiteral("D0001"), .when = when, .slip = QStringLiteral("00000200"),
                             .quantity = 1, .amount = 1.11, .userId = QStringLiteral("1001")},
               500, {{QStringLiteral("RefNum"), QStringLiteral("'V' || i"), {}}});
    chooseLocation(QStringLiteral("MAIN PHARMACY"));
    enterItem(QStringLiteral("D0001"));
    setPeriod(2, 0);
    form->cmdOK->click();
    // 500 copies plus the receiving, issue and return in the period; tomorrow's issue is outside
    // it.
    const int lines = 503;
    // Fewer than half the lines are loaded at first, so the grid is filled in parts.
    EXPECT_LT(form->grdStock->rows(), lines / 2);
    EXPECT_EQ(form->grdStock->textMatrix(1, 5), QStringLiteral("00000101"));
    QScrollBar* bar = form->grdStock->verticalScrollBar();
    // Each scroll to the bottom may load another part. Ten turns bound the loop in case loading
    // stops, and the check after it catches that.
    for (int turn = 0; turn < 10 && form->grdStock->rows() < lines + 1; ++turn)
        bar->setValue(bar->maximum());
    ASSERT_EQ(form->grdStock->rows(), lines + 1);
    EXPECT_EQ(form->grdStock->textMatrix(lines, 5), QStringLiteral("RR000001"));
    EXPECT_EQ(form->grdStock->textMatrix(2, 5), QStringLiteral("V499"));
    EXPECT_TRUE(platform.messages->texts().isEmpty());
    // Changing the order reloads from the other end, again as a first part only.
    form->optASC->click();
    EXPECT_EQ(form->grdStock->textMatrix(1, 5), QStringLiteral("RR000001"));
    EXPECT_LT(form->grdStock->rows(), lines / 2);
}

TEST_P(frmStockCardTest, AFailingQueryIsToldAndTheWindowStays) {
    chooseLocation(QStringLiteral("MAIN PHARMACY"));
    enterItem(QStringLiteral("D0001"));
    // With the stock card table emptied and dropped, the inquiry's query fails.
    OwnerExecute(db(), QStringLiteral("DELETE FROM tbInvStockCard"));
    db().executeScript(QStringLiteral("DROP TABLE tbInvStockCard"));
    form->cmdOK->click();
    ASSERT_EQ(platform.messages->boxes().size(), 1u);
    EXPECT_TRUE(form->isVisible());
    // The busy cursor is released even though the query failed.
    EXPECT_FALSE(platform.cursor->isBusy());
}

// The tabular layout takes location, item, both dates as MM/dd/yyyy and the descending flag. The
// other layout takes location, both dates in ISO form, item and the flag, so each position must
// match its layout.
TEST_P(frmStockCardTest, PrintHandsTheValuesByPositionToEitherLayout) {
    for (const char* file : {"StockCardReport.rpt", "rptStockCard.rpt"})
        installShippedReport(QString::fromLatin1(file));
    chooseLocation(QStringLiteral("MAIN PHARMACY"));
    enterItem(QStringLiteral("D0001"));
    setPeriod(2, 0);
    form->cmdOK->click();
    struct Case {
        bool tabular;
        const char* name;
        QStringList values;
    };
    const QDate today = QDate::currentDate(), first = today.addDays(-2);
    const Case cases[] = {
        {true, "StockCardReport", {"20", "D0001", first.toString("MM/dd/yyyy"), today.toString("MM/dd/yyyy"), "true"}},
        {false, "rptStockCard", {"20", first.toString(Qt::ISODate), today.toString(Qt::ISODate), "D0001", "true"}},
        {true, "StockCardReport", {"20", "D0001", first.toString("MM/dd/yyyy"), today.toString("MM/dd/yyyy"), "false"}},
        {false, "rptStockCard", {"20", first.toString(Qt::ISODate), today.toString(Qt::ISODate), "D0001", "false"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last value of each case is the descending flag, which sets the order option before
        // printing.
        const bool descending = c.values.last() == QLatin1String("true");
        (descending ? form->optDESC : form->optASC)->setChecked(true);
        form->chkTabular->setChecked(c.tabular);
        // Each case gets its own temporary folder, removed when the loop iteration ends.
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("card.pdf"));
        QString caption;
        QStringList values;
        QString text;
        // The viewer records its caption and parameter values and exports the loaded report to PDF
        // before it is closed, so the printed text can be read back.
        platform.modal->onNextShow([&](QWidget& w) {
            caption = w.windowTitle();
            for (auto& f : gCrystalReport->parameterFields())
                values << f.effectiveValue().toString();
            gCrystalReport->exportTo(report::ExportFormat::Pdf, pdf);
            w.close();
        });
        form->cmdPrint->click();
        EXPECT_EQ(caption, QStringLiteral("Stock Card"));
        EXPECT_EQ(values, c.values);
        EXPECT_FALSE(platform.cursor->isBusy());
        const QString printed = printedText(pdf);
        // The card's title once, under the hospital's name; the location by its name; the lines in
        // the order the inquiry lists them.
        EXPECT_EQ(printed.count(QStringLiteral("STOCK CARD"), Qt::CaseInsensitive), 1) << printed.toStdString();
        EXPECT_TRUE(printed.contains(gHospitalName)) << printed.toStdString();
        EXPECT_TRUE(printed.contains(QStringLiteral("MAIN PHARMACY")));
        EXPECT_TRUE(printed.contains(QStringLiteral("DELA CRUZ, JUAN")));
        EXPECT_TRUE(printed.contains(QStringLiteral("1,186.00")));
        // 1,200.00 is the receiving balance and 1,186.00 the return's, so in descending order the
        // return must come first.
        const qsizetype received = printed.indexOf(QStringLiteral("1,200.00")), returned = printed.indexOf(QStringLiteral("1,186.00"));
        EXPECT_EQ(descending, returned < received);
    }
}

TEST_P(frmStockCardTest, BothLayoutsRenderTheCardOfAFixedPeriod) {
    for (const char* file : {"StockCardReport.rpt", "rptStockCard.rpt"})
        installShippedReport(QString::fromLatin1(file));
    // Fixed dates, so that the renderings stay the same from day to day.
    db().execute(QStringLiteral("UPDATE tbInvStockCard SET TransDate = ? WHERE RefNum = 'RR000001'"),
                 {QDateTime(QDate(2026, 12, 7), QTime(9, 0))});
    db().execute(QStringLiteral("UPDATE tbInvStockCard SET TransDate = ? WHERE SummaryCode = 'PH' AND RefNum = '00000101'"),
                 {QDateTime(QDate(2026, 12, 8), QTime(10, 30))});
    db().execute(QStringLiteral("UPDATE tbInvStockCard SET TransDate = ? WHERE SummaryCode = 'PC'"),
                 {QDateTime(QDate(2026, 12, 8), QTime(15, 0))});
    struct Case {
        const char* file;
        QVariantList values;
        const char* golden;
    };
    const QDateTime from(QDate(2026, 12, 7), QTime(0, 0)), to(QDate(2026, 12, 9), QTime(0, 0));
    const Case cases[] = {
        {"StockCardReport.rpt", {"20", "D0001", "12/07/2026", "12/09/2026"}, "StockCardReport"},
        {"rptStockCard.rpt", {"20", from, to, "D0001"}, "rptStockCard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Each report is opened directly with its own parameter order and types, without the
        // window, then given the hospital name as its title and a fixed print time.
        ASSERT_TRUE(OpenCrystalReport(ResolveReportPath(QString::fromLatin1(c.file)), c.values));
        gCrystalReport->setTitle(gHospitalName);
        gCrystalReport->setPrintTime(QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
        const QString name = QStringLiteral("../../../reports/golden/") + QString::fromLatin1(c.golden);
        report::test::expectGolden(name + QStringLiteral(".txt"), gCrystalReport->document().toText());
        report::test::expectGolden(name + QStringLiteral(".csv"), gCrystalReport->document().toCsv());
    }
}

TEST_P(frmStockCardTest, TheCommandShowsOneStockCardAndRaisesItAgain) {
    // Openers registered by other tests are cleared before and after, so only the report windows'
    // openers take part.
    ClearWindowOpeners();
    RegisterReportWindowOpeners();
    OpenWindow(QStringLiteral("mnuStockCard"));
    QPointer<frmStockCard> first;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* card = qobject_cast<frmStockCard*>(w); card && card != form && card->isVisible())
            first = card;
    ASSERT_TRUE(first);
    // A second command by the form's name raises the visible card instead of opening another.
    OpenWindow(QStringLiteral("frmStockCard"));
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* card = qobject_cast<frmStockCard*>(w); card && card != form && card->isVisible())
            ++shown;
    EXPECT_EQ(shown, 1);
    // Close unloads it: the next command opens a fresh one.
    first->cmdClose->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    ClearWindowOpeners();
}

TEST_P(frmStockCardTest, OpensCentredOnTheWindowThatOpenedIt) {
    QWidget owner;
    // The owner is placed away from the screen's corner, so centring on it differs from centring
    // on the screen.
    owner.setGeometry(200, 150, 1400, 900);
    showActive(&owner);
    auto* card = new frmStockCard(&owner);
    // The test deletes the card itself before the owner goes out of scope.
    card->setAttribute(Qt::WA_DeleteOnClose, false);
    showActive(card);
    const QPoint offset = card->frameGeometry().center() - owner.frameGeometry().center();
    // Centres may differ by up to 2 pixels in total.
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << ',' << offset.y();
    delete card;
}

// Instantiates every TEST_P of the fixture for both engines.
QX_ON_BOTH_ENGINES(frmStockCardTest);

} // namespace
