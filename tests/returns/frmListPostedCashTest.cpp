/*
 * Drives the posted-cash list window against a seeded database on both engines: sales go straight
 * into billing.tbCashAssessment through sell, the window is built by open and searched by find,
 * and the tests read back its grid, totals labels, patient banner and stored flags, plus the
 * message boxes, modal windows and print jobs caught by the scripted platform. SetUp seeds one
 * admission, one visit, the assessing employee and the slip report. It also wires the visit file
 * and picker into the global components and clears the remembered reprint remarks, so each test
 * starts unasked. The reprint fixture adds one three-line sale and lists its patient before each
 * test.
 */
#include "TestDatabase.h"
#include "PostedListFixture.h"
#include "ScriptedPickers.h"
#include "charging/SlipPrinting.h"
#include "platform/WidgetInput.h"
#include "reports/CatalogueOpening.h"
#include "returns/ReturnWindowOpeners.h"
#include "returns/frmListPostedCash.h"
#include "suite/OutpatientFileOPDPatient.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

namespace qx::test {
namespace {

// One line of a cash assessment.
struct SaleLine {
    QString refNum = QStringLiteral("PH000001");
    QString idNum = QStringLiteral("1001");
    QString name = QStringLiteral("DELA CRUZ, JUAN SANTOS");
    QString itemId = QStringLiteral("SENIOR1");
    // A quantity of 0 makes sell store a unit price of 0 instead of dividing by it.
    double quantity = 1;
    double amount = 0;
    double discount = 0;
    QString discountName;
    QString revenue = QStringLiteral("PH");
    // A null QVariant stores no receipt number; the listing test uses it for a sale that must be
    // left out.
    QVariant orNumber = QStringLiteral("OR-0001");
    QString userId = QStringLiteral("E042");
    // Later sales in the tests take later days, so their listed order follows their reference
    // numbers.
    QDateTime when = QDateTime(QDate(2026, 1, 6), QTime(10, 0));
};

// Admission 1001 (H000001, DELA CRUZ, JUAN SANTOS) and visit 5001A (H000101, REYES, MARIA LOPEZ),
// assessed by SANTOS, ANA (E042); the assessment slip beside the program; the reprinting
// employee is REYES, JOSE.
class frmListPostedCashTest : public PostedListTest {
protected:
    void SetUp() override {
        PostedListTest::SetUp();
        // Stops early when the base SetUp skipped this engine, since every step below needs the
        // database.
        if (IsSkipped())
            return;
        addAdmittedPatient(db(), {.idNum = QStringLiteral("1001")});
        addOutPatientVisit(db(), {.idNum = QStringLiteral("5001A")});
        // The listing shows E042's sales under this employee's name, SANTOS, ANA, in column 2.
        AsDatabaseOwner(db(), [&](Connection& owner) {
            owner.execute(
                QStringLiteral("INSERT INTO password.tbPasswordMaster (EmployeeID, LastName, FirstName) VALUES "
                               "('E042', 'SANTOS', 'ANA')"));
        });
        auto visit = std::make_shared<suite::OutpatientFileOPDPatient>([this] { return &db(); });
        ASSERT_TRUE(visit->InitConnection(db().connectionString()));
        // Visit searches go through these globals: a typed visit number is looked up through the
        // visit file, and a name is handed to the scripted picker.
        gComponents.gOPDPatient = visit;
        gComponents.gOPDList = visits;
        // Reprints read AssessSlip.rpt from the program folder; one test deletes it to reach the
        // missing-file message.
        ASSERT_TRUE(installShippedReport(platform.folders->program, QStringLiteral("AssessSlip.rpt")));
        // The reprinted slip's "Encoded by" line carries this name, not the sale's own encoder.
        gEmployeeName = QStringLiteral("REYES, JOSE");
        gEmployeePosition = QStringLiteral("PHARMACIST");
        // The remarks are held by the class, not by one window, so clearing them here makes the
        // first reprint of each test ask again.
        frmListPostedCash::ReprintRemarks() = QString();
    }

    // Writes one paid line with DiscountType '0' and doctor D001. The unit price is rebuilt as
    // (amount + discount) / quantity: 100 after 20 off on 2 stores 60, and 30 after 5 off on 3
    // stores 35/3.
    void sell(const SaleLine& l) {
        db().execute(QStringLiteral("INSERT INTO billing.tbCashAssessment (RefNum, RevenueID, ItemID, IDNum, Name, "
                                    "Quantity, UnitPrice, Amount, Discount, DiscountType, DiscountName, UserID, DoctorID, "
                                    "ORNumber, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '0', ?, ?, 'D001', ?, ?)"),
                     {l.refNum, l.revenue, l.itemId, l.idNum, l.name, l.quantity,
                      l.quantity == 0 ? 0.0 : (l.amount + l.discount) / l.quantity, l.amount, l.discount,
                      l.discountName, l.userId, l.orNumber, l.when});
    }
    // The Part's example: 100.00 less 20.00, 50.00, and 30.00 less 5.00, one sale each.
    void sellExample() {
        // The posted total adds amount and discount: 120 + 50 + 35 = 205. Discounts are 20 + 5 =
        // 25, and the net is 180, the figures the totals checks expect.
        sell({.refNum = QStringLiteral("PH000001"), .quantity = 2, .amount = 100, .discount = 20,
              .discountName = QStringLiteral("CF-SENIOR")});
        sell({.refNum = QStringLiteral("PH000002"), .itemId = QStringLiteral("OTHER1"), .quantity = 5, .amount = 50,
              .when = QDateTime(QDate(2026, 1, 7), QTime(9, 0))});
        sell({.refNum = QStringLiteral("PH000003"), .quantity = 3, .amount = 30, .discount = 5,
              .when = QDateTime(QDate(2026, 1, 8), QTime(9, 0))});
    }

    std::unique_ptr<frmListPostedCash> open() {
        auto form = std::make_unique<frmListPostedCash>();
        // Form_Load runs before show, so the first visibility checks see the state the load left.
        form->Form_Load();
        form->show();
        return form;
    }
    // Ticks the search kind (1 admission, 2 visit in these tests), types the text and presses
    // Return in the box, the path a user takes.
    void find(frmListPostedCash& f, int kind, const QString& typed) {
        f.optType(kind)->setChecked(true);
        f.txtFind->setText(typed);
        pressKey(f.txtFind, Qt::Key_Return, QStringLiteral("\r"));
    }
    static QStringList totals(frmListPostedCash& f) {
        // The order is posted, returned, adjusted, discount and net, the order every expected list
        // below uses.
        return {f.lblTotalPosted->text(), f.lblTotalReturn->text(), f.lblAdjusted->text(), f.lblDiscount->text(),
                f.lblTotal->text()};
    }
    static QStringList columnOf(frmListPostedCash& f, int col) {
        QStringList values;
        // Row 0 is the header, so values start at row 1.
        for (int row = 1; row < f.flexMSHList->rows(); ++row)
            values << f.flexMSHList->textMatrix(row, col);
        return values;
    }
    int flag(const QString& table, const QString& id) {
        // The table name is spliced into the query; only tbPatient and tbOutPatient are passed.
        return db().query(QStringLiteral("SELECT PharmaSeniorDiscounted FROM patient_data.%1 WHERE IDNum = ?").arg(table), {id})
            .value(0)
            .toInt();
    }
    QStringList staged() {
        // Ordering by id gives the staged rows in the order they were written.
        return column(QStringLiteral("SELECT UserID, IdNum, RefNum, ItemID, Quantity, Amount, Discount FROM tbPharmaChargePrint "
                                     "ORDER BY id"));
    }
    // Gives an empty string when no box was shown, so a case expecting no message can compare
    // against "".
    QString lastMessage() { return platform.messages->boxes().empty() ? QString() : platform.messages->boxes().back().text; }

    // One picker shared with the visit component; each case sets its answer and clears what it was
    // shown.
    std::shared_ptr<PickedRosterVisit> visits = std::make_shared<PickedRosterVisit>();
};

TEST_P(frmListPostedCashTest, ListsThePaidPharmacyLinesOfThePatientWithTheStoredDiscounts) {
    sellExample();
    // Left out: no receipt yet, another revenue, another form of the name, another patient.
    sell({.refNum = QStringLiteral("PH000009"), .amount = 999, .orNumber = QVariant()});
    sell({.refNum = QStringLiteral("LB000001"), .amount = 999, .revenue = QStringLiteral("LB")});
    sell({.refNum = QStringLiteral("PH000010"), .name = QStringLiteral("DELA CRUZ, JUAN"), .amount = 999});
    sell({.refNum = QStringLiteral("PH000011"), .idNum = QStringLiteral("1002"), .amount = 999});
    // Listed without a unit price: a line of quantity 0.
    sell({.refNum = QStringLiteral("PH000004"), .itemId = QStringLiteral("OTHER1"), .quantity = 0, .amount = 0,
          .when = QDateTime(QDate(2026, 1, 9), QTime(9, 0))});
    auto form = open();
    EXPECT_EQ(form->windowTitle(), "List Posted Cash");
    // The admission kind is ticked on load, before any search.
    EXPECT_TRUE(form->optType(1)->isChecked());
    EXPECT_FALSE(form->chkSenior->isVisible());
    EXPECT_FALSE(form->chkPatientsMed->isVisible());
    // Before any search the grid shows its starting header, with "Encoder" in column 7.
    EXPECT_EQ(form->flexMSHList->textMatrix(0, 7), "Encoder");

    find(*form, 1, QStringLiteral("1001"));
    // A successful admission find rewrites the box and banner with a leading blank.
    EXPECT_EQ(form->txtFind->text(), " 1001");
    EXPECT_EQ(form->lblPatInfo[0]->text(), " H000001");
    EXPECT_EQ(form->lblPatInfo[1]->text(), " DELA CRUZ, JUAN SANTOS");
    EXPECT_TRUE(form->lblPatInfo[4]->text().startsWith(QStringLiteral(" 301 - ")));
    EXPECT_FALSE(form->cmdFind->isEnabled());
    // A listing with lines lays out 16 columns; the empty layout for a patient without paid sales
    // has 14.
    EXPECT_EQ(form->flexMSHList->cols(), 16);
    EXPECT_EQ(form->flexMSHList->textMatrix(0, 1), "Reference #");
    EXPECT_EQ(form->flexMSHList->textMatrix(0, 9), "");
    EXPECT_EQ(columnOf(*form, 1), (QStringList{"PH000001", "PH000002", "PH000003", "PH000004"}));
    EXPECT_EQ(columnOf(*form, 2).value(0), "SANTOS, ANA");
    EXPECT_EQ(columnOf(*form, 3).value(0), "BIOGESIC 500 MG TABLET");
    EXPECT_EQ(columnOf(*form, 5), (QStringList{"Issued", "Issued", "Issued", "Issued"}));
    // Only the first line, the one stored with a discount name, is marked.
    EXPECT_EQ(columnOf(*form, 12), (QStringList{"*", "", "", ""}));
    EXPECT_EQ(columnOf(*form, 13), (QStringList{"50", "10", "10", ""}));
    // The zero-quantity line adds nothing, so the totals match the three-sale example alone.
    EXPECT_EQ(totals(*form), (QStringList{"205.00", "0.00", "0.00", "25.00", "180.00"}));
    EXPECT_FALSE(form->fraSC->isVisible());

    // A patient without paid sales: the empty layout and zero totals.
    find(*form, 2, QStringLiteral("5001A"));
    // Two rows: the header and one blank row.
    EXPECT_EQ(form->flexMSHList->rows(), 2);
    EXPECT_EQ(form->flexMSHList->cols(), 14);
    EXPECT_EQ(totals(*form), (QStringList{"0.00", "0.00", "0.00", "0.00", "0.00"}));
}

// A paid line is the patient's when its stored name is the name the patient's record gives, as
// stored; another case or a blank before it makes it another customer's line.
TEST_P(frmListPostedCashTest, ListsOnlyLinesStoredUnderTheRecordsOwnName) {
    struct Case {
        const char* stored;
        bool listed;
    };
    const Case cases[] = {
        {"DELA CRUZ, JUAN SANTOS", true},
        {"dela cruz, juan santos", false},
        {"Dela Cruz, Juan Santos", false},
        {" DELA CRUZ, JUAN SANTOS", false},
        {"DELACRUZ, JUAN SANTOS", false},
    };
    // References run PH000001 to PH000005, the number zero-padded to six digits by arg.
    int number = 0;
    for (const Case& c : cases)
        sell({.refNum = QStringLiteral("PH%1").arg(++number, 6, 10, QLatin1Char('0')), .name = QString::fromLatin1(c.stored),
              .amount = 10});
    auto form = open();
    find(*form, 1, QStringLiteral("1001"));
    QStringList expected;
    number = 0;
    for (const Case& c : cases) {
        ++number;
        if (c.listed)
            expected << QStringLiteral("PH%1").arg(number, 6, 10, QLatin1Char('0'));
    }
    // Only the exact stored form is listed, so matching is case- and blank-sensitive and a missing
    // blank inside the name also excludes the line.
    EXPECT_EQ(columnOf(*form, 1), expected);
}

TEST_P(frmListPostedCashTest, FindsEachKindByNumberOrPickerAndARefusalKeepsTheListedPatient) {
    struct Case {
        const char* name;
        int kind;
        const char* typed;
        const char* choice;  // the picker's answer
        const char* box;     // the find box afterwards
        const char* asked;   // what the picker was shown
        const char* message;
        const char* hospNum;  // banner slot 0
    };
    // A refused or cancelled search leaves the box at "1001" without the leading blank, and the
    // banner keeps the last listed admission. A typed "5001a" comes back as "5001A".
    const Case cases[] = {
        {"admission by number", 1, "1001", "", " 1001", "", "", " H000001"},
        {"admission by name", 1, "dela", "1001", " 1001", "dela#2", "", " H000001"},
        {"admission picker cancelled", 1, "xyz", "", "1001", "xyz#2", "", " H000001"},
        {"unknown admission", 1, "9999", "", "1001", "", "Patient number not found!", " H000001"},
        {"visit by number", 2, "5001a", "", "5001A", "", "", "H000101"},
        {"visit by name", 2, "REYES", "5001A", "5001A", "REYES", "", "H000101"},
        {"unknown visit", 2, "ZZZ", "X9", "5001A", "ZZZ", "Patient not found.", "H000101"},
    };
    auto form = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both pickers and the message log are reset per case, so each expectation sees only its
        // own search.
        admissions->asked.clear();
        visits->asked.clear();
        admissions->choice = visits->choice = QString::fromLatin1(c.choice);
        platform.messages->clear();
        find(*form, c.kind, QString::fromLatin1(c.typed));
        EXPECT_EQ(form->txtFind->text(), c.box);
        // Only the picker of the searched kind is checked; its prompts are joined with commas.
        EXPECT_EQ((c.kind == 1 ? admissions->asked : visits->asked).join(u','), c.asked);
        EXPECT_EQ(lastMessage(), c.message);
        EXPECT_EQ(form->lblPatInfo[0]->text(), c.hospNum);
    }
    // After the loop the last listed patient is the visit, so the banner holds its name, "OPD" and
    // sex, and slot 3 is empty.
    EXPECT_EQ(form->lblPatInfo[1]->text(), "REYES, MARIA LOPEZ");
    EXPECT_EQ(form->lblPatInfo[3]->text(), "");
    EXPECT_EQ(form->lblPatInfo[4]->text(), "OPD");
    EXPECT_EQ(form->lblPatInfo[6]->text(), "F");
}

TEST_P(frmListPostedCashTest, AFailedAdmissionSearchAsksToRetryAndNoClosesTheList) {
    sellExample();
    auto form = open();
    // Renaming the table makes the admission lookup fail and raises the retry question.
    ChangeSchema(db(), QStringLiteral("ALTER TABLE patient_data.tbPatient2 RENAME TO tbPatient2Moved"));
    // Yes: the table is back by then, and the search lists the patient.
    platform.messages->answer(vbYes);
    // The callback runs while the box is up, before the answer returns, so the table is back when
    // Yes retries.
    platform.messages->onShow([this](const ScriptedMessageBoxService::Box&) {
        ChangeSchema(db(), QStringLiteral("ALTER TABLE patient_data.tbPatient2Moved RENAME TO tbPatient2"));
    });
    find(*form, 1, QStringLiteral("1001"));
    ASSERT_EQ(platform.messages->boxes().size(), 1u);
    const auto& box = platform.messages->boxes().front();
    EXPECT_EQ(box.title, "Message : Error");
    EXPECT_TRUE(box.text.endsWith(QStringLiteral(": Click Yes to Retry, NO to Exit"))) << box.text.toStdString();
    EXPECT_EQ(box.buttons(), vbYesNo);
    // These totals prove the retried search went on to list the patient.
    EXPECT_EQ(totals(*form), (QStringList{"205.00", "0.00", "0.00", "25.00", "180.00"}));
    EXPECT_TRUE(form->isVisible());

    // No: the list closes, the program goes on.
    platform.messages->clear();
    platform.messages->onShow({});
    // With the table dropped the retry cannot succeed, so answering No must close the list.
    ChangeSchema(db(), QStringLiteral("DROP TABLE patient_data.tbPatient2"));
    platform.messages->answer(vbNo);
    find(*form, 1, QStringLiteral("1001"));
    EXPECT_EQ(platform.messages->boxes().size(), 1u);
    EXPECT_FALSE(form->isVisible());
    // Closing the list does not end the program.
    EXPECT_EQ(platform.programEnd->ended(), 0);
}

TEST_P(frmListPostedCashTest, FlagsAreReadAndWrittenByKindOnlyWhenTheBoxChanges) {
    sellExample();
    // A stored 2 reads as flagged; a write would turn it into 1.
    db().execute(QStringLiteral("UPDATE patient_data.tbPatient SET PharmaSeniorDiscounted = 2 WHERE IDNum = '1001'"));
    db().execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET PharmaSeniorDiscounted = 2 WHERE IDNum = '5001A'"));
    // The own-medicine flag of the admission, read into chkPatientsMed.
    db().execute(QStringLiteral("UPDATE patient_data.tbPatient2 SET PatientsMed = 1 WHERE IdNum = '1001'"));
    // A ticked senior box shows these stored values in the SC frame.
    db().execute(QStringLiteral("UPDATE patient_data.tbMaster SET SeniorCitizenID = 'SC-77', SCBookletNumber = 'B-9' "
                                "WHERE HospNum = 'H000001'"));
    auto form = open();
    find(*form, 1, QStringLiteral("1001"));
    EXPECT_TRUE(form->chkSenior->isChecked());
    EXPECT_TRUE(form->chkPatientsMed->isChecked());
    EXPECT_TRUE(form->fraSC->isVisible());
    EXPECT_TRUE(form->cmdPrintSeniorList->isVisible());
    EXPECT_EQ(form->txtSCID->text(), "SC-77");
    EXPECT_EQ(form->txtBookletNumber->text(), "B-9");
    EXPECT_EQ(totals(*form), (QStringList{"205.00", "0.00", "0.00", "25.00", "180.00"}));
    // The box went from unticked to ticked, so the flag was written, turning the stored 2 into 1.
    EXPECT_EQ(flag(QStringLiteral("tbPatient"), QStringLiteral("1001")), 1);

    // Still ticked for the flagged visit: nothing written, the own-medicine box left alone.
    find(*form, 2, QStringLiteral("5001A"));
    EXPECT_TRUE(form->chkSenior->isChecked());
    EXPECT_TRUE(form->chkPatientsMed->isChecked());
    // The box stayed ticked, so nothing was written and the visit keeps its stored 2.
    EXPECT_EQ(flag(QStringLiteral("tbOutPatient"), QStringLiteral("5001A")), 2);

    // Unflag the visit behind the list's back: the next find unticks and writes the visit's table.
    db().execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET PharmaSeniorDiscounted = 0 WHERE IDNum = '5001A'"));
    // The admission is reset to 2 to show that the visit's write does not reach tbPatient.
    db().execute(QStringLiteral("UPDATE patient_data.tbPatient SET PharmaSeniorDiscounted = 2 WHERE IDNum = '1001'"));
    find(*form, 2, QStringLiteral("5001A"));
    EXPECT_FALSE(form->chkSenior->isChecked());
    EXPECT_FALSE(form->fraSC->isVisible());
    EXPECT_FALSE(form->cmdPrintSeniorList->isVisible());
    EXPECT_EQ(flag(QStringLiteral("tbOutPatient"), QStringLiteral("5001A")), 0);
    EXPECT_EQ(flag(QStringLiteral("tbPatient"), QStringLiteral("1001")), 2);

    // The SC update of the admission, an empty booklet stored as empty.
    find(*form, 1, QStringLiteral("1001"));
    // The blanks around the ID and the apostrophe test trimming and quoting on the way to
    // tbMaster.
    form->txtSCID->setText(QStringLiteral(" O'BRIEN-1 "));
    form->txtBookletNumber->clear();
    form->cmdUpdateSC->click();
    // The column helper joins the fields with '|': the trimmed ID, then the empty booklet.
    EXPECT_EQ(column(QStringLiteral("SELECT SeniorCitizenID, SCBookletNumber FROM patient_data.tbMaster WHERE HospNum = 'H000001'")),
              QStringList{"O'BRIEN-1|"});
    EXPECT_EQ(lastMessage(), "SC Updated. Click ok to continue.");
}

TEST_P(frmListPostedCashTest, ListPrintsHandTheCashAndSeniorReportsTheTotals) {
    sellExample();
    db().execute(QStringLiteral("UPDATE patient_data.tbPatient SET PharmaSeniorDiscounted = 1 WHERE IDNum = '1001'"));
    QStringList shown;
    // Records each report window as its report number, admission and totals, then closes it so the
    // click returns.
    platform.modal->onShow<frmView>([&](frmView& view) {
        shown << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(view.WhatReport())
                     .arg(view.AdmNum())
                     .arg(view.TotalPosted())
                     .arg(view.TotalReturned())
                     .arg(view.TotalDiscount())
                     .arg(view.TotalAdjusted());
        view.close();
    });
    auto form = open();
    // Printing before any search hands report 94 with no admission and zero totals.
    form->cdmPrintPosted->click();
    find(*form, 1, QStringLiteral("1001"));
    form->cdmPrintPosted->click();
    // The senior list hands report 9 with the same totals as the posted list.
    form->cmdPrintSeniorList->click();
    EXPECT_EQ(shown, (QStringList{"94||0|0|0|0", "94|1001|205|0|25|0", "9|1001|205|0|25|0"}));
    // No print here writes to the user log.
    EXPECT_TRUE(userLog().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, frmListPostedCashTest,
                         ::testing::Values(::qx::Engine::SQLite, ::qx::Engine::PostgreSQL), ::qx::test::engineName);

// The assessment-slip reprints of the listed sales.
class frmListPostedCashReprintTest : public frmListPostedCashTest {
protected:
    void SetUp() override {
        frmListPostedCashTest::SetUp();
        if (IsSkipped())
            return;
        // PH000001: three lines, the last one keyed by another user.
        sell({.refNum = QStringLiteral("PH000001"), .quantity = 2, .amount = 80, .discount = 20,
              .discountName = QStringLiteral("CF-SENIOR")});
        sell({.refNum = QStringLiteral("PH000001"), .itemId = QStringLiteral("OTHER1"), .quantity = 5, .amount = 50});
        // Keyed by E077, yet staged below under E042 with the other two lines.
        sell({.refNum = QStringLiteral("PH000001"), .quantity = 3, .amount = 25, .discount = 5,
              .userId = QStringLiteral("E077")});
        form = open();
        find(*form, 1, QStringLiteral("1001"));
        // Clears the messages of the listing search, so tests see only their own boxes.
        platform.messages->clear();
    }
    std::unique_ptr<frmListPostedCash> form;
};

TEST_P(frmListPostedCashReprintTest, StagesTheSaleUnderCashAndPrintsOneSlipAtEverySite) {
    // All three lines of the sale are staged with UserID E042 and IdNum CASH, whatever encoder
    // keyed them.
    const QStringList oneSet{"E042|CASH|PH000001|SENIOR1|2|80|20", "E042|CASH|PH000001|OTHER1|5|50|0",
                             "E042|CASH|PH000001|SENIOR1|3|25|5"};
    for (const char* site : {"JAWKC", "ZMX"}) {
        SCOPED_TRACE(site);
        gSiteCode = QString::fromLatin1(site);
        // Three copies are stored, yet the cash reprint still gives one printout at either site.
        SaveChargeSlipCopies(QStringLiteral("3"));
        clearPrintOuts();
        // Row 2 is the sale's second line; any row of PH000001 stages the whole sale.
        form->flexMSHList->setRow(2);
        form->cmdPrint->click();
        EXPECT_EQ(printOuts(), 1);
        // The second site still finds exactly one set, so earlier staged rows of the same user are
        // replaced, not added to.
        EXPECT_EQ(staged(), oneSet);
        EXPECT_TRUE(platform.messages->boxes().empty()) << lastMessage().toStdString();
        EXPECT_TRUE(platform.modal->shown().isEmpty()) << platform.modal->shown().join(u',').toStdString();
        EXPECT_TRUE(form->cmdPrint->isEnabled());
    }
    // printed() holds only the last site's job, since each pass cleared the earlier ones.
    const QStringList texts = printed();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Encoded by: REYES, JOSE"))) << texts[0].toStdString();
}

TEST_P(frmListPostedCashReprintTest, ASaleWithoutLinesOrAMissingSlipIsToldAndTheListGoesOn) {
    // Another encoder's rows of the sale are left alone.
    db().execute(QStringLiteral("INSERT INTO tbPharmaChargePrint (UserID, RefNum, IdNum, ItemID) VALUES ('E077', 'PH000001', 'CASH', 'X')"));
    // Points the first row at a reference with no paid lines.
    form->flexMSHList->setTextMatrix(1, 1, QStringLiteral("PH999999"));
    form->cmdPrint->click();
    EXPECT_EQ(lastMessage(), "No line of this sale was found. Nothing was printed.");
    EXPECT_EQ(printOuts(), 0);
    // E077's staged row is untouched by E042's failed reprint.
    EXPECT_EQ(staged(), QStringList{"E077|CASH|PH000001|X|0|0|0"});

    form->flexMSHList->setTextMatrix(1, 1, QStringLiteral("PH000001"));
    ASSERT_TRUE(QFile::remove(QDir(platform.folders->program).filePath(QStringLiteral("Reports/AssessSlip.rpt"))));
    platform.messages->clear();
    form->cmdPrint->click();
    ASSERT_EQ(platform.messages->boxes().size(), 1u);
    const auto& box = platform.messages->boxes().front();
    // The message names the file directly in the program folder, not the Reports path that was
    // deleted.
    EXPECT_EQ(box.text, "File " + QDir(platform.folders->program).filePath(QStringLiteral("AssessSlip.rpt")) +
                            " does not exists.5");
    EXPECT_EQ(box.title, "Quillax");
    EXPECT_EQ(printOuts(), 0);
    // Four rows: the sale's three lines were staged before the missing slip was found, beside
    // E077's row.
    EXPECT_EQ(staged().size(), 4);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->cmdPrint->isEnabled());
    EXPECT_EQ(platform.programEnd->ended(), 0);

    // The blank row of the empty layout reprints nothing.
    form->ClearGridList();
    platform.messages->clear();
    form->cmdPrint->click();
    EXPECT_TRUE(platform.messages->boxes().empty());
    EXPECT_TRUE(form->cmdPrint->isEnabled());
}

TEST_P(frmListPostedCashReprintTest, TheSlipCarriesTheSaleAndTheRemarksAskedOncePerRun) {
    gSiteCode = QStringLiteral("OXBEN");
    gHospitalName = QStringLiteral("ST. JUDE'S HOSPITAL");
    // A pinned clock keeps the slip's printed time fixed for the golden comparison.
    db().pinClock(afternoonPrintMoment());
    // Cancelling the remarks prompt prints nothing.
    inputBox->answers = {std::nullopt};
    form->cmdPrint->click();
    EXPECT_EQ(printOuts(), 0);
    // The blank answer is asked again, and RUSH COPY is then kept.
    inputBox->answers = {QStringLiteral("  "), QStringLiteral("RUSH COPY")};
    form->cmdPrint->click();
    clearPrintOuts();
    // The third reprint uses the remembered remarks, so prompts total 1 + 2 + 0 = 3.
    form->cmdPrint->click();
    EXPECT_EQ(inputBox->asked.size(), 3);
    EXPECT_EQ(inputBox->asked.value(0), "Enter Remarks: |Remarks|");
    // Only the third job is left after clearPrintOuts, and it is compared with the reference text.
    const QStringList texts = printedForGolden();
    ASSERT_EQ(texts.size(), 1);
    expectReportGolden(QStringLiteral("AssessSlip_ListReprint.txt"), texts[0]);
}

INSTANTIATE_TEST_SUITE_P(Engines, frmListPostedCashReprintTest,
                         ::testing::Values(::qx::Engine::SQLite, ::qx::Engine::PostgreSQL), ::qx::test::engineName);

TEST_P(frmListPostedCashTest, TheCashMenuCommandOpensTheListAndEscClosesIt) {
    // Stores the rights string the menu needs before the list may open.
    savePharmacyRights(db(), gEmployeeCode, QStringLiteral("111111111"));
    // Clears any registered openers, so only the returns openers answer the menu name.
    ClearWindowOpeners();
    RegisterReturnWindowOpeners();
    QString caption;
    bool closedByEsc = false;
    platform.modal->onShow<frmListPostedCash>([&](frmListPostedCash& list) {
        caption = list.windowTitle();
        list.show();
        pressKey(list.txtFind, Qt::Key_Escape, QStringLiteral("\x1b"));
        // Esc in the find box must hide the window.
        closedByEsc = !list.isVisible();
    });
    OpenWindow(QStringLiteral("mnuListPostedCash"));
    EXPECT_EQ(caption, "List Posted Cash");
    EXPECT_TRUE(closedByEsc);
    // Leaves no openers registered for later tests.
    ClearWindowOpeners();
}

} // namespace
} // namespace qx::test
