/*
 * Tests the report dialogs for stock, card transactions, e-cart income, location and date range,
 * dangerous drugs and corrected items. Most tests open a dialog through its registered opener as a
 * modal and drive it from a show hook. SetUp hooks the report window's modal show and records the
 * request it holds into `asked`, so a test clicks the dialog's button and then compares what was
 * recorded. Look-up and search windows are answered by further hooks that pick a row or close
 * without one. The last two tests build a dialog directly and check that a failing query is
 * reported in a message box while the dialog stays usable.
 */
#include "Builders.h"
#include "CatalogueOpening.h"
#include "charging/frmItemLookup.h"
#include "charging/frmLookup.h"
#include "platform/DatePicker.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "reports/ReportWindows.h"
#include "reports/frmCardTransactions.h"
#include "reports/frmItemSearch.h"
#include "reports/frmLocDateRange.h"
#include "reports/frmPDEA.h"
#include "reports/frmReportEcart.h"
#include "reports/frmReportFilter.h"
#include "shell/Session.h"
#include "shell/WindowOpeners.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace qx;
using namespace qx::test;

namespace {

// Gives the box focus first, as a real key press would find it, then sends only a Return key
// press. The press goes through sendEvent, so the box's handlers have run by the time this
// returns.
void pressEnter(QWidget* box) {
    box->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(box, &press);
}

// The request the report window held when it came up, and whether its report opened.
struct Asked {
    qint16 code = 0;
    QString startDate, endDate, cardNum, cardTypeId, patientType, locationId, classificationId, itemId, itemName;
    // True when the report window already held a report object at the moment it came up.
    bool opened = false;
};

// The values are listed in Asked's field order, because this is aggregate initialisation. Nearly
// every field is a QString, so a reordering on either side still compiles and silently swaps
// values.
Asked askedOf(const frmView& v) {
    return {v.WhatReport(), v.StartDate(), v.EndDate(), v.CardNum(), v.CardTypeID(), v.PatientType(), v.LocationID,
            v.ItemClassificationID, v.ItemID, v.ItemName, v.report() != nullptr};
}

// Zero-padded and month first, the form the report window holds its dates in: the first of
// February becomes "02/01/yyyy".
QString day(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

// The stock, card and item dialogs over a session with the catalogue and the dialogs' openers
// registered; each modal request of the report window is read back as it comes up.
class StockItemDialogsTest : public CatalogueRequestTest {
protected:
    // The base setup may skip the test, and then nothing here may run.
    void SetUp() override {
        CatalogueRequestTest::SetUp();
        if (IsSkipped())
            return;
        // Openers are registered globally, which is why TearDown clears them again.
        RegisterReportWindowOpeners();
        gLocationID = QStringLiteral("20");
        // The hook is keyed by class name, so the widget is cast statically. Each modal show of
        // the report window appends one entry to `asked`.
        platform.modal->onShow(QStringLiteral("qx::frmView"), [this](QWidget& w) { asked.push_back(askedOf(static_cast<frmView&>(w))); });
    }
    // Clears the global openers before the base teardown, so the next test starts with an empty
    // registry.
    void TearDown() override {
        ClearWindowOpeners();
        CatalogueRequestTest::TearDown();
    }
    // Opens a dialog through its opener; `act` works it while it is up.
    template <class Dialog>
    void openDialog(const QString& name, const WindowValues& inputs, const std::function<void(Dialog&)>& act) {
        // `act` is captured by reference, so the hook may fire only while OpenWindow is running,
        // when `act` is still alive.
        platform.modal->onShow<Dialog>([&](Dialog& d) { act(d); });
        OpenWindow(name, inputs);
    }
    // Tests compare this count before and after a click to see how many times a window came up in
    // between.
    int timesShown(const char* className) const {
        return int(platform.modal->shown().count(QString::fromLatin1(className)));
    }
    // Two items are in the dangerous classification C04 and one is in C01. The PDEA search lists
    // only the C04 items, and the apostrophe in one name checks that the typed text is quoted.
    void addDangerousDrugs() {
        db().execute(QStringLiteral("INSERT INTO tbInvClassification (ItemClassificationID, ItemClassificationName, Status, classificationtype) "
                                    "VALUES ('C01', 'ANALGESICS', 'A', 'D'), ('C04', 'DANGEROUS DRUGS', 'A', 'D')"));
        addItem(db(), {.itemId = "1001", .name = "MORPHINE", .description = "10 MG/ML", .classificationId = "C04"});
        addItem(db(), {.itemId = "1003", .name = "D'AMPHETAMINE", .description = "5 MG TAB", .classificationId = "C04"});
        addItem(db(), {.itemId = "2001", .name = "PARACETAMOL", .description = "500 MG", .classificationId = "C01"});
    }

    // Filled by SetUp's hook; tests clear it before each click so the indices start at zero.
    std::vector<Asked> asked;
};

// ---- Card transactions ----

TEST_P(StockItemDialogsTest, CardTransactionsLooksUpTypesAndCardsAndSendsTheBoxesTrimmed) {
    // Type 4 is inactive, so an empty search lists 3 types, while "GOL" matches GOLD and GOLDEN
    // AGE and lists 2.
    db().execute(QStringLiteral("INSERT INTO tbPharmaCardType (CardTypeID, CardTypeName, Status) VALUES "
                                "(1, 'GOLD', 'A'), (2, 'GOLDEN AGE', 'A'), (3, 'SILVER', 'A'), (4, 'OLD', 'I')"));
    // "lim" matches both holders by last name, so the list shows 2 rows and row 2 gives 300400.
    db().execute(QStringLiteral("INSERT INTO tbPharmaCardMaster (CardNum, LastName, FirstName, MiddleName, CardTypeID) VALUES "
                                "('100200', 'LIM', 'ROSA', 'TAN', 1), ('300400', 'LIMA', 'JUAN', 'DE', 2)"));
    const QDate today = QDate::currentDate();
    openDialog<frmCardTransactions>(QStringLiteral("frmCardTransactions"), {}, [&](frmCardTransactions& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Card Transactions"));
        EXPECT_EQ(d.dpStartDate->value().date(), today);
        EXPECT_EQ(d.dpEndDate->value().date(), today);
        for (QLineEdit* box : {d.txtCardTypeID, d.txtCardType, d.txtZarviCard, d.txtCardHolder})
            EXPECT_EQ(box->text(), QString());

        // What the look-up window does when it comes up: pick a row, or close without a pick.
        int pickRow = 0;
        int listed = 0;
        // `listed` counts only the non-fixed rows. A positive `pickRow` selects that row and
        // clicks option 1; otherwise option 0 closes the list. Both variables are captured by
        // reference, so each case sets them before its click.
        platform.modal->onShow<frmLookup>([&](frmLookup& w) {
            listed = w.grdLookup->rows() - w.grdLookup->fixedRows();
            if (pickRow > 0) {
                w.grdLookup->setRow(pickRow);
                w.cmdOptions[1]->click();
            } else {
                w.cmdOptions[0]->click();
            }
        });
        struct Case {
            const char* name;
            QLineEdit* code;
            QLineEdit* described;
            QPushButton* look;
            const char* typed;
            int pickRow;  // 0: cancel
            bool listShown;
            int listed;
            const char* code_after;
            const char* described_after;
        };
        // Trace " 3 ": it is trimmed to "3" and matches an id exactly, so no list is shown and
        // SILVER is filled in. When a list is cancelled, both the typed text and "kept" stay as
        // they were. A holder is shown as "LAST, FIRST MIDDLE".
        const Case cases[] = {
            {"type exact by id", d.txtCardTypeID, d.txtCardType, d.cmdSearchCardType, " 3 ", 0, false, 0, "3", "SILVER"},
            {"type list of every active type, picked", d.txtCardTypeID, d.txtCardType, d.cmdSearchCardType, "", 2, true, 3, "2",
             "GOLDEN AGE"},
            {"type list cancelled", d.txtCardTypeID, d.txtCardType, d.cmdSearchCardType, "GOL", 0, true, 2, "GOL", "kept"},
            {"card exact by number", d.txtZarviCard, d.txtCardHolder, d.cmdSearchCard, "100200", 0, false, 0, "100200",
             "LIM, ROSA TAN"},
            {"card by name, picked", d.txtZarviCard, d.txtCardHolder, d.cmdSearchCard, "lim", 2, true, 2, "300400",
             "LIMA, JUAN DE"},
            {"card list cancelled", d.txtZarviCard, d.txtCardHolder, d.cmdSearchCard, "LI", 0, true, 2, "LI", "kept"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            c.code->setText(QString::fromLatin1(c.typed));
            c.described->setText(QStringLiteral("kept"));
            pickRow = c.pickRow;
            listed = 0;
            // The count before the click lets the check see exactly one list, or none, per click.
            const int before = timesShown("qx::frmLookup");
            c.look->click();
            EXPECT_EQ(timesShown("qx::frmLookup") - before, c.listShown ? 1 : 0);
            EXPECT_EQ(listed, c.listed);
            EXPECT_EQ(c.code->text(), QString::fromLatin1(c.code_after));
            EXPECT_EQ(c.described->text(), QString::fromLatin1(c.described_after));
        }
        // A card of another type leaves the type boxes as they stand; both go to the report.
        d.txtCardTypeID->setText(QStringLiteral("3"));
        // Card 100200 belongs to type 1, yet the type box keeps "3".
        d.txtZarviCard->setText(QStringLiteral("100200"));
        d.cmdSearchCard->click();
        EXPECT_EQ(d.txtCardTypeID->text(), QStringLiteral("3"));

        struct Sent {
            const char* typeBox;
            const char* cardBox;
            const char* typeSent;
            const char* cardSent;
        };
        // Both boxes are sent trimmed, and empty boxes are sent as empty strings.
        const Sent sent[] = {{"3", "100200", "3", "100200"}, {" 1 ", "  555 ", "1", "555"}, {"", "", "", ""}};
        d.dpStartDate->setValue(QDateTime(today, QTime(9, 0)));
        // The end date is deliberately set before the start date; the request carries both
        // unchanged.
        d.dpEndDate->setValue(QDateTime(today.addDays(-5), QTime(9, 0)));
        for (const Sent& s : sent) {
            d.txtCardTypeID->setText(QString::fromLatin1(s.typeBox));
            d.txtZarviCard->setText(QString::fromLatin1(s.cardBox));
            asked.clear();
            // Each click yields exactly one report window request, code 59, and the dialog stays
            // open for more.
            d.cmdGenerate->click();
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].code, 59);
            EXPECT_TRUE(asked[0].opened);
            EXPECT_EQ(asked[0].cardTypeId, QString::fromLatin1(s.typeSent));
            EXPECT_EQ(asked[0].cardNum, QString::fromLatin1(s.cardSent));
            // Reversed dates go as they are.
            EXPECT_EQ(asked[0].startDate, day(today));
            EXPECT_EQ(asked[0].endDate, day(today.addDays(-5)));
        }
        EXPECT_TRUE(d.isVisible());
        // After Close the dialog is reopened below to check that its state was reset.
        d.cmdClose->click();
    });
    // Opened again after Close: today and empty boxes.
    openDialog<frmCardTransactions>(QStringLiteral("frmCardTransactions"), {}, [&](frmCardTransactions& d) {
        EXPECT_EQ(d.dpEndDate->value().date(), today);
        EXPECT_EQ(d.txtCardTypeID->text() + d.txtCardType->text() + d.txtZarviCard->text() + d.txtCardHolder->text(), QString());
    });
}

// ---- E-cart income ----

TEST_P(StockItemDialogsTest, EcartIncomeAlwaysRequestsCode80WithThePatientType) {
    const QDate today = QDate::currentDate();
    // The opener is given ReportType 11, yet every request from this dialog carries code 80.
    openDialog<frmReportEcart>(QStringLiteral("frmReportEcart"), {{QStringLiteral("ReportType"), 11}}, [&](frmReportEcart& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("E-Cart Income Report"));
        EXPECT_EQ(d.ReportType(), 11);
        EXPECT_TRUE(d.optPType[0]->isChecked());
        EXPECT_EQ(d.dpStartDate->value(), QDateTime(today, QTime(0, 0)));
        d.dpEndDate->setValue(QDateTime(today.addDays(-2), QTime(0, 0)));
        // OPD is chosen twice, so a repeated choice is checked to send the same type again.
        const std::pair<int, const char*> options[] = {{0, "ALL"}, {1, "IPD"}, {2, "OPD"}, {2, "OPD"}};
        for (const auto& [option, type] : options) {
            d.optPType[option]->click();
            asked.clear();
            d.cmdGenerate->click();
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].code, 80);
            EXPECT_TRUE(asked[0].opened);
            EXPECT_EQ(asked[0].patientType, QString::fromLatin1(type));
            EXPECT_EQ(asked[0].startDate, day(today));
            EXPECT_EQ(asked[0].endDate, day(today.addDays(-2)));
        }
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.optPType[2]->isChecked());
        d.cmdClose->click();
    });
    // Opened without ReportType: the first patient-type option is checked again and the end date
    // is back to today.
    openDialog<frmReportEcart>(QStringLiteral("frmReportEcart"), {}, [&](frmReportEcart& d) {
        EXPECT_TRUE(d.optPType[0]->isChecked());
        EXPECT_EQ(d.dpEndDate->value().date(), today);
    });
}

// ---- Location, classification and date range ----

TEST_P(StockItemDialogsTest, LocDateRangeFillsItsRowsPerCodeAndSendsIdsWhole) {
    // SATELLITE is inactive, yet the list still holds 3 entries. They are sorted by name, so
    // CENTRAL SUPPLY comes first.
    db().execute(QStringLiteral("INSERT INTO tbInvLocation (LocationID, Location, Status) VALUES "
                                "('20', 'MAIN PHARMACY', 'A'), ('186', 'SATELLITE', 'I'), ('21', 'CENTRAL SUPPLY', 'A')"));
    // Only active classifications of type 'D' count: C01 and C0004-LONG, so 2. The long id checks
    // that an id is sent whole.
    db().execute(QStringLiteral("INSERT INTO tbInvClassification (ItemClassificationID, ItemClassificationName, Status, classificationtype) "
                                "VALUES ('C01', 'ANTIBIOTICS', 'A', 'D'), ('C02', 'SUTURES', 'A', 'S'), ('C03', 'OLD', 'I', 'D'), "
                                "('C0004-LONG', 'VITAMINS', 'A', 'D')"));
    // The start date defaults to the server's date, not the local one.
    const QString serverDay = day(db().serverNow().date());
    const WindowValues noLocation{{QStringLiteral("Label1.Visible"), false}, {QStringLiteral("cbLocation.Visible"), false}};
    // Takes `v` by value and returns a copy with one key added, leaving the shared settings
    // untouched.
    auto with = [](WindowValues v, const QString& key, const QVariant& value) {
        v.insert(key, value);
        return v;
    };
    // For code 91 the location frame is hidden and the classification box and frame are shown.
    const WindowValues consumption{{QStringLiteral("FrameLoc.Visible"), false},
                                   {QStringLiteral("chkClassification.Visible"), true},
                                   {QStringLiteral("frameClassification.Visible"), true}};
    struct Case {
        const char* name;
        qint16 code;
        const char* site;
        WindowValues settings;
        const char* caption;
        bool locationShown, locationEnabled;
        int locations;           // entries of the location list
        int pickLocation;        // -1 none
        int clicks;              // clicks on "Filter by Classification"
        int pickClassification;  // -1 none
        const char* locationSent;
        const char* classificationSent;
    };
    // Trace "consumption, ticked": one click ticks the box, and the classifications are sorted by
    // name, so index 1 is VITAMINS and "C0004-LONG" is sent. Ticked with nothing chosen sends "".
    // Ticked then unticked, or never ticked, sends "%". Choosing no location sends "".
    const Case cases[] = {
        {"fast summary", 83, "DEMO", {}, "", true, true, 3, 1, 0, -1, "20", "%"},
        {"slow summary, nothing chosen", 85, "DEMO", {}, "", true, true, 3, -1, 0, -1, "", "%"},
        {"fast summary at K7ZA", 83, "K7ZA", with(noLocation, "Caption", "Fast Moving Drugs"), "Fast Moving Drugs", false, true, 3, 2,
         0, -1, "20", "%"},
        {"slow summary at ZMX", 89, "ZMX", with(noLocation, "Caption", "Slow Moving Drugs"), "Slow Moving Drugs", false, false, 0, -1,
         0, -1, "", "%"},
        {"fast by classification", 84, "DEMO", noLocation, "", false, false, 0, -1, 0, -1, "", "%"},
        {"slow by classification", 86, "DEMO", {}, "", true, false, 0, -1, 0, -1, "", "%"},
        {"expiring", 90, "DEMO", with(noLocation, "Caption", "Expiring Drugs"), "Expiring Drugs", false, false, 0, -1, 0, -1, "", "%"},
        {"consumption, ticked", 91, "HUZTO", consumption, "", false, false, 0, -1, 1, 1, "", "C0004-LONG"},
        {"consumption, ticked, none chosen", 91, "ZMX", consumption, "", false, false, 0, -1, 1, -1, "", ""},
        {"consumption, ticked and unticked", 91, "ZMX", consumption, "", false, false, 0, -1, 2, 0, "", "%"},
        {"consumption, never ticked", 91, "ZMX", consumption, "", false, false, 0, -1, 0, 0, "", "%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The site code is global and decides which controls come up, so it is set before each
        // open.
        gSiteCode = QString::fromLatin1(c.site);
        WindowValues inputs = c.settings;
        inputs.insert(QStringLiteral("ReportType"), c.code);
        asked.clear();
        openDialog<frmLocDateRange>(QStringLiteral("frmLocDateRange"), inputs, [&](frmLocDateRange& d) {
            EXPECT_EQ(d.windowTitle(), QString::fromLatin1(c.caption));
            // A location counts as shown only when both the combo and its frame are visible.
            EXPECT_EQ(d.cbLocation->isVisible() && d.FrameLoc->isVisible(), c.locationShown);
            EXPECT_EQ(d.cbLocation->isEnabled(), c.locationEnabled);
            EXPECT_EQ(d.cbLocation->count(), c.locations);
            if (c.locations > 0) {
                EXPECT_EQ(d.cbLocation->itemText(0), QStringLiteral("CENTRAL SUPPLY"));
            }
            EXPECT_EQ(d.cbClassification->count(), 2);  // active drug classifications
            EXPECT_EQ(d.frameClassification->isVisible(), c.code == 91);
            EXPECT_EQ(d.dpStartDate->value().toString(QStringLiteral("MM/dd/yyyy")), serverDay);
            // An index of -1 clears the selection.
            d.cbLocation->setCurrentIndex(c.pickLocation);
            for (int i = 0; i < c.clicks; ++i)
                d.chkClassification->click();
            // Until the first click the row keeps its design state, enabled.
            EXPECT_EQ(d.frameClassification->isEnabled(), c.clicks != 2);
            d.cbClassification->setCurrentIndex(c.pickClassification);
            d.dpStartDate->setValue(QDateTime(QDate(2026, 11, 3), QTime(8, 0)));
            d.dpEndDate->setValue(QDateTime(QDate(2027, 2, 1), QTime(8, 0)));
            // Each OK sends one request, so two are expected; only the first is checked.
            d.cmdOK->click();
            d.cmdOK->click();  // stays open for another request
            EXPECT_TRUE(d.isVisible());
            d.cmdCancel->click();
        });
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[0].code, c.code);
        EXPECT_TRUE(asked[0].opened);
        EXPECT_EQ(asked[0].locationId, QString::fromLatin1(c.locationSent));
        EXPECT_EQ(asked[0].classificationId, QString::fromLatin1(c.classificationSent));
        EXPECT_EQ(asked[0].startDate, QStringLiteral("11/03/2026"));
        EXPECT_EQ(asked[0].endDate, QStringLiteral("02/01/2027"));
    }
}

// ---- Dangerous drugs ----

TEST_P(StockItemDialogsTest, PDEAPicksADangerousDrugByCodeOrInTheSearch) {
    addDangerousDrugs();
    // What the item search shows when it comes up, and the row it picks (0: closed without one).
    struct Seen {
        QString searchText;
        QStringList codes;
    };
    std::vector<Seen> searches;
    int pickRow = 0;
    // Records the search text and the codes in column 0 of the non-fixed rows. With `pickRow` at 0
    // no row is selected.
    platform.modal->onShow<frmItemSearch>([&](frmItemSearch& w) {
        Seen seen{w.txtItemCode->text(), {}};
        for (int r = w.fgItems->fixedRows(); r < w.fgItems->rows(); ++r)
            seen.codes << w.fgItems->textMatrix(r, 0);
        EXPECT_EQ(w.fgItems->colWidth(1), 3345);
        searches.push_back(seen);
        if (pickRow > 0) {
            w.fgItems->setRow(pickRow);
            w.cmdSelect->click();
        }
    });
    struct Case {
        const char* name;
        const char* typed;
        int pickRow;
        bool searchShown;
        QStringList listed;
        const char* text;
        const char* tag;
    };
    // An empty result still shows one blank row, so the codes read back as a single empty string.
    const QStringList none{QString()};  // an empty search leaves one blank line
    // The cases run in order and share the tag. " 1001 " is trimmed and is dangerous, so it is
    // taken without a search and shown as name plus description. "2001" is searched, finds nothing
    // and leaves the tag at 1001 from the case before. Empty text lists both dangerous drugs
    // sorted by name, so row 2 is MORPHINE.
    const Case cases[] = {
        {"numeric dangerous drug, taken at once", " 1001 ", 0, false, {}, "MORPHINE 10 MG/ML", "1001"},
        {"numeric other code, searched, closed", "2001", 0, true, none, "2001", "1001"},
        {"name with an apostrophe, picked", "d'amph", 1, true, {"1003"}, "D'AMPHETAMINE 5 MG TAB", "1003"},
        {"empty text lists every dangerous drug", "", 2, true, {"1003", "1001"}, "MORPHINE 10 MG/ML", "1001"},
    };
    openDialog<frmPDEA>(QStringLiteral("frmPDEA"), {}, [&](frmPDEA& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("PDEA REPORT"));
        EXPECT_EQ(d.dtStartDate->value().date(), QDate::currentDate());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            d.txtDRUG->setText(QString::fromLatin1(c.typed));
            pickRow = c.pickRow;
            searches.clear();
            pressEnter(d.txtDRUG);
            ASSERT_EQ(searches.size(), c.searchShown ? 1u : 0u);
            if (c.searchShown) {
                EXPECT_EQ(searches[0].searchText, Trim(QString::fromLatin1(c.typed)));
                EXPECT_EQ(searches[0].codes, c.listed);
            }
            EXPECT_EQ(d.txtDRUG->text(), QString::fromLatin1(c.text));
            EXPECT_EQ(d.txtDRUGTag, QString::fromLatin1(c.tag));
        }
        // Any message box during the look-ups counts as a failure; the list is then cleared for
        // the checks below.
        for (const auto& box : platform.messages->boxes())
            ADD_FAILURE() << box.text.toStdString();
        platform.messages->clear();

        // The checks: an empty text, then a first day after the last; nothing is requested.
        d.txtDRUG->setText(QStringLiteral("  "));
        d.cmdOK->click();
        d.txtDRUG->setText(QStringLiteral("MORPHINE (EDITED)"));
        d.dtStartDate->setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
        d.DTEndDate->setValue(QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0)));
        d.cmdOK->click();
        ASSERT_EQ(platform.messages->boxes().size(), 2u);
        EXPECT_EQ(platform.messages->boxes()[0].text, QStringLiteral("No item selected!"));
        EXPECT_EQ(platform.messages->boxes()[1].text, QStringLiteral("Invalid date!"));
        EXPECT_EQ(platform.messages->boxes()[1].style & vbExclamation, vbExclamation);
        EXPECT_FALSE(ReportWindow().isVisible());

        // Equal days pass; the edited name goes with the code of the last pick.
        d.dtStartDate->setValue(QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0)));
        d.cmdOK->click();
        EXPECT_FALSE(d.isVisible());
    });
    // The report stays up modeless beside the main window, loaded with the request.
    frmView& window = ReportWindow();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isModal());
    EXPECT_EQ(timesShown("qx::frmView"), 0);
    EXPECT_EQ(window.WhatReport(), 87);
    EXPECT_EQ(window.ItemID, QStringLiteral("1001"));
    EXPECT_EQ(window.ItemName, QStringLiteral("MORPHINE (EDITED)"));
    const QString yesterday = day(QDate::currentDate().addDays(-1));
    EXPECT_EQ(window.StartDate(), yesterday);
    EXPECT_EQ(window.EndDate(), yesterday);
    // Finds the @ITEMID parameter by a case-insensitive name and returns "-" when there is none.
    auto reportItem = [&] {
        for (auto& f : window.report()->parameterFields())
            if (f.name().toUpper() == QStringLiteral("@ITEMID"))
                return f.effectiveValue().toString();
        return QStringLiteral("-");
    };
    ASSERT_NE(window.report(), nullptr);
    EXPECT_EQ(reportItem(), QStringLiteral("1001"));

    // A new request while it is up opens afresh from a design state: today, an empty drug.
    openDialog<frmPDEA>(QStringLiteral("frmPDEA"), {}, [&](frmPDEA& d) {
        EXPECT_EQ(d.txtDRUG->text(), QString());
        EXPECT_EQ(d.DTEndDate->value().date(), QDate::currentDate());
        d.txtDRUG->setText(QStringLiteral("1003"));
        d.cmdSearch->click();
        d.cmdOK->click();
    });
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(reportItem(), QStringLiteral("1003"));
    window.close();
}

// ---- Corrected items ----

TEST_P(StockItemDialogsTest, CorrectedItemsTakesTheTypedOrPickedItem) {
    // AMB1 is at location 186, so although "AM" matches both items, only AMX5 is listed.
    addItem(db(), {.itemId = "AMX5", .name = "AMOXICILLIN", .description = "500 MG CAP"});
    addItem(db(), {.itemId = "AMB1", .name = "AMBROXOL", .description = "30 MG", .location = "186"});
    QString lookupLocation;
    int listed = 0;
    bool pick = false;
    // Closes the look-up without a choice unless `pick` is set, in which case it takes row 1.
    platform.modal->onShow<frmItemLookup>([&](frmItemLookup& w) {
        listed = w.grdLookup->rows() - w.grdLookup->fixedRows();
        lookupLocation = w.txtLocation->text();
        if (pick) {
            w.grdLookup->setRow(1);
            w.cmdOptions[1]->click();
        } else {
            w.close();
        }
    });
    openDialog<frmReportFilter>(QStringLiteral("frmReportFilter"), {}, [&](frmReportFilter& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("List of Corrected Items"));
        EXPECT_TRUE(d.txtItemName->isReadOnly());
        EXPECT_EQ(d.dpStartDate->value().date(), QDate::currentDate());

        // Enter looks up among the items of the workstation's location; closed without a choice
        // the boxes stay.
        d.txtItemCode->setText(QStringLiteral("AM"));
        d.txtItemName->setText(QStringLiteral("kept"));
        pressEnter(d.txtItemCode);
        EXPECT_EQ(listed, 1);
        EXPECT_EQ(lookupLocation, QString());
        EXPECT_EQ(d.txtItemCode->text(), QStringLiteral("AM"));
        EXPECT_EQ(d.txtItemName->text(), QStringLiteral("kept"));
        pick = true;
        // With `pick` set, the search button fills both boxes from row 1.
        d.cmdItemSearch->click();
        EXPECT_EQ(d.txtItemCode->text(), QStringLiteral("AMX5"));
        EXPECT_EQ(d.txtItemName->text(), QStringLiteral("AMOXICILLIN"));

        const QDate today = QDate::currentDate();
        d.dpStartDate->setValue(QDateTime(today, QTime(10, 0)));
        d.dpEndDate->setValue(QDateTime(today.addDays(-3), QTime(10, 0)));
        // The item box is sent exactly as typed, spaces included, unlike the card dialog's boxes.
        for (const char* box : {"AMX5", " typed ", ""}) {
            d.txtItemCode->setText(QString::fromLatin1(box));
            asked.clear();
            d.cmdOK->click();
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].code, 95);
            EXPECT_TRUE(asked[0].opened);
            EXPECT_EQ(asked[0].itemId, QString::fromLatin1(box));
            EXPECT_EQ(asked[0].startDate, day(today));
            EXPECT_EQ(asked[0].endDate, day(today.addDays(-3)));
        }
        EXPECT_TRUE(d.isVisible());
        d.cmdCancel->click();
    });
    // Reopened after Cancel, both item boxes are empty.
    openDialog<frmReportFilter>(QStringLiteral("frmReportFilter"), {}, [&](frmReportFilter& d) {
        EXPECT_EQ(d.txtItemCode->text() + d.txtItemName->text(), QString());
    });
}

// A failing query is told; the dialog stays usable.
TEST_P(StockItemDialogsTest, AFailingQueryIsToldAndTheDialogGoesOn) {
    // Dropping the table makes both the PDEA search and the classification load of the range
    // dialog fail.
    db().executeScript(QStringLiteral("DROP TABLE tbInvClassification"));
    // Built directly rather than through an opener, so Form_Load is called by hand.
    frmPDEA pdea;
    pdea.Form_Load();
    pdea.txtDRUG->setText(QStringLiteral("1001"));
    // One message is shown and the tag stays empty.
    pdea.cmdSearch->click();
    ASSERT_EQ(platform.messages->boxes().size(), 1u);
    EXPECT_EQ(pdea.txtDRUGTag, QString());
    platform.messages->clear();
    const int before = timesShown("qx::frmLocDateRange");
    // The failed load is told once and the range dialog never comes up.
    OpenWindow(QStringLiteral("frmLocDateRange"), {{QStringLiteral("ReportType"), 83}});
    EXPECT_EQ(platform.messages->boxes().size(), 1u);
    EXPECT_EQ(timesShown("qx::frmLocDateRange"), before);
}

// What the database refuses as an ordinary condition (a text it cannot store) is told in its own
// words, not as an error for IT; the dialog goes on.
TEST_P(StockItemDialogsTest, AnOrdinaryConditionIsToldPlainly) {
    frmItemSearch search;
    // The embedded NUL is the character the database refuses; a text without it is then searched
    // with no message.
    search.txtItemCode->setText(QStringLiteral("MOR") + QChar(0) + QStringLiteral("PH"));
    search.cmdSearch->click();
    ASSERT_EQ(platform.messages->boxes().size(), 1u);
    EXPECT_EQ(platform.messages->last().text, QStringLiteral("The text holds a character the database cannot store."));
    EXPECT_EQ(platform.messages->last().icon(), vbExclamation);
    platform.messages->clear();
    search.txtItemCode->setText(QStringLiteral("MOR"));
    search.cmdSearch->click();
    EXPECT_TRUE(platform.messages->boxes().empty());
}

// Runs every test of this fixture on both engines.
QX_ON_BOTH_ENGINES(StockItemDialogsTest);

} // namespace
