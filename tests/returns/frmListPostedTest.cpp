/*
 * Drives the posted-medicines list window against a seeded test database, checking what a
 * pharmacist sees and what each action writes, prints or logs. The fixture seeds two admitted
 * patients and three posted lines for admission 1001, then opens forms by calling setIDNum,
 * Form_Load and show in that order, and reads labels and the grid by fixed column. Later checks
 * depend on state that earlier steps inside the same test leave behind, such as the last patient
 * found or the stored discount flag. The reprint tests run on SQLite only and steer site code,
 * host id, printers and dialogs through globals and platform fakes, then inspect print jobs,
 * staging tables and the user log.
 */
#include "TestDatabase.h"
#include "PostedListFixture.h"
#include "platform/report/ReportPrinter.h"
#include "returns/ReturnWindowOpeners.h"
#include "returns/frmListPosted.h"
#include "charging/SlipPrinting.h"
#include "charging/frmChargeSlipCopies.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include "platform/WidgetInput.h"

namespace qx::test {
namespace {

// Admission 1001 (H000001, DELA CRUZ, JUAN SANTOS) with an issued senior-discounted line of
// 1,000.00 and an issued gauze line of 250.00 under CS0001 (listed first, by its code), and a return of 100.00 under CM0001.
class frmListPostedTest : public PostedListTest {
protected:
    // The base set-up runs first. When it marks the test skipped, nothing is seeded, so the test
    // body never touches an engine that is not there.
    void SetUp() override {
        PostedListTest::SetUp();
        if (IsSkipped())
            return;
        addAdmittedPatient(db(), {.idNum = QStringLiteral("1001")});
        // Admission 1002 gets no posted lines, so listing it shows the empty layout with zero
        // totals. Its name contains an apostrophe, which the log-line checks later compare.
        addAdmittedPatient(db(), {.idNum = QStringLiteral("1002"),
                                  .person = {.hospNum = QStringLiteral("H000002"), .lastName = QStringLiteral("O'NEIL"),
                                             .firstName = QStringLiteral("ANA"), .sex = QStringLiteral("F")},
                                  .roomId = QStringLiteral("302")});
        // The two issues share one slip. Only SENIOR1 lines take the senior rate, so a tick turns
        // 1000 into 800 and leaves the 250 gauze line alone.
        post({.itemId = QStringLiteral("SENIOR1"), .quantity = 10, .amount = 1000});
        post({.itemId = QStringLiteral("OTHER1"), .quantity = 5, .amount = 250, .dosage = QString()});
        // Summary code PC with memo CM0001 makes this a return of the discountable item. It lists
        // as the third row, reads "Returned" and carries reference CM0001.
        post({.itemId = QStringLiteral("SENIOR1"), .summaryCode = QStringLiteral("PC"), .memo = QStringLiteral("CM0001"),
              .quantity = 1, .amount = 100, .when = QDateTime(QDate(2026, 1, 6), QTime(9, 0))});
        // The reprint remarks live in a static shared by every form. Clearing them keeps one
        // test's "RUSH COPY" out of the next test's reprints.
        ReprintRemarks() = QString();
    }
    static QString& ReprintRemarks() { return frmListPosted::ReprintRemarks(); }

    // The ID must be set before Form_Load reads it. The window is shown so that the isVisible
    // checks on the SC box and the senior-list button can ever be true.
    std::unique_ptr<frmListPosted> open(const QString& idNum) {
        auto form = std::make_unique<frmListPosted>();
        form->setIDNum(idNum);
        form->Form_Load();
        form->show();
        return form;
    }
    // Label order is posted, returned, adjusted, discount, then the net total.
    QStringList totals(frmListPosted& f) {
        return {f.lblTotalPosted->text(), f.lblTotalReturn->text(), f.lblAdjusted->text(), f.lblDiscount->text(),
                f.lblTotal->text()};
    }
    QStringList amounts(frmListPosted& f) {
        QStringList values;
        // Row 0 is the header, so data starts at row 1.
        for (int row = 1; row < f.flexMSHList->rows(); ++row)
            values << f.flexMSHList->textMatrix(row, 7);
        return values;
    }
    QString banner(frmListPosted& f) {
        QStringList values;
        for (QLabel* slot : f.lblPatInfo)
            values << slot->text();
        return values.join(u'|');
    }
    // The table name is spliced into the text and only the admission number is bound, so callers
    // pass one of the known table names.
    int storedFlag(const QString& table, const QString& id) {
        return db().query(QStringLiteral("SELECT PharmaSeniorDiscounted FROM patient_data.%1 WHERE IDNum = ?").arg(table), {id})
            .value(0)
            .toInt();
    }
    // Selects the row of the list whose reference and transaction match.
    void select(frmListPosted& f, const QString& transaction) {
        // Only column 5, the transaction word, is compared. The first matching row wins, so of the
        // two Issued lines the upper one is selected.
        for (int row = 1; row < f.flexMSHList->rows(); ++row)
            if (f.flexMSHList->textMatrix(row, 5) == transaction) {
                f.flexMSHList->setRow(row);
                return;
            }
        // FAIL ends only this helper. The calling test goes on with whatever row was selected
        // before.
        FAIL() << "no row " << transaction.toStdString();
    }
};

TEST_P(frmListPostedTest, OnePatientUseListsTheAdmissionWithItsTotalsAndTheSeniorDiscount) {
    // The padded number is trimmed into the find box. Because an admission was handed in, both the
    // box and the Find button are locked.
    auto form = open(QStringLiteral(" 1001 "));
    EXPECT_EQ(form->windowTitle(), "List of Posted Medicines ( IN-PATIENT )");
    EXPECT_EQ(form->txtFind->text(), "1001");
    EXPECT_FALSE(form->txtFind->isEnabled());
    EXPECT_FALSE(form->cmdFind->isEnabled());
    EXPECT_EQ(form->chkSenior->text(), "&Senior Citizen (20 %)");
    EXPECT_EQ(form->lblPatInfo[0]->text(), "H000001");
    EXPECT_EQ(form->lblPatInfo[1]->text(), "DELA CRUZ, JUAN SANTOS");
    EXPECT_TRUE(form->lblPatInfo[3]->text().startsWith(QStringLiteral("3F - "))) << banner(*form).toStdString();
    EXPECT_TRUE(form->lblPatInfo[4]->text().startsWith(QStringLiteral("301 - "))) << banner(*form).toStdString();
    EXPECT_EQ(form->lblPatInfo[6]->text(), "M");
    // A header plus three lines gives 4 rows.
    EXPECT_EQ(form->flexMSHList->rows(), 4);
    EXPECT_EQ(form->flexMSHList->textMatrix(3, 5), "Returned");
    EXPECT_EQ(form->flexMSHList->textMatrix(3, 1), "CM0001");
    // 1000 + 250 = 1,250.00 posted, and 1,250 − 100 returned = 1,150.00 net.
    EXPECT_EQ(totals(*form), (QStringList{"1,250.00", "100.00", "0.00", "0.00", "1,150.00"}));
    EXPECT_FALSE(form->fraSC->isVisible());
    EXPECT_FALSE(form->cmdPrintSeniorList->isVisible());

    // Ticking applies 20% to the SENIOR1 lines: 1000 → 800 and the 100 return → 80. The discount
    // is 200 − 20 = 180, the net is 1,250 − 100 − 180 = 970, and the flag is written at once.
    form->chkSenior->click();
    EXPECT_EQ(amounts(*form), (QStringList{"250.00", "800.00", "80.00"}));
    EXPECT_EQ(totals(*form), (QStringList{"1,250.00", "100.00", "0.00", "180.00", "970.00"}));
    EXPECT_EQ(storedFlag(QStringLiteral("tbPatient"), QStringLiteral("1001")), 1);
    EXPECT_TRUE(form->fraSC->isVisible());
    EXPECT_TRUE(form->cmdPrintSeniorList->isVisible());

    // Unticking restores the listed amounts and writes the flag back to 0.
    form->chkSenior->click();
    EXPECT_EQ(amounts(*form), (QStringList{"250.00", "1,000.00", "100.00"}));
    EXPECT_EQ(totals(*form), (QStringList{"1,250.00", "100.00", "0.00", "0.00", "1,150.00"}));
    EXPECT_EQ(storedFlag(QStringLiteral("tbPatient"), QStringLiteral("1001")), 0);
    EXPECT_FALSE(form->fraSC->isVisible());
    EXPECT_FALSE(form->cmdPrintSeniorList->isVisible());
}

// A long stay lists thousands of lines: the senior discount reads their items at once, so ticking
// it runs as many statements for forty more lines as for three.
TEST_P(frmListPostedTest, TheSeniorDiscountReadsTheItemsOfEveryLineAtOnce) {
    // Each measurement opens a fresh form and unticks after counting. That leaves the stored flag
    // at 0, so the second measurement starts from the same state.
    const auto statementsOfTicking = [&] {
        auto form = open(QStringLiteral("1001"));
        const qint64 before = db().statementCount();
        form->chkSenior->click();
        const qint64 ran = db().statementCount() - before;
        form->chkSenior->click();
        return ran;
    };
    const qint64 forThree = statementsOfTicking();
    // Odd lines are SENIOR1, giving 20 discountable lines of 100 each.
    for (int line = 0; line < 40; ++line)
        post({.itemId = line % 2 ? QStringLiteral("SENIOR1") : QStringLiteral("OTHER1"), .quantity = 1, .amount = 100});
    // An equal statement count shows the item lookups do not grow with the number of lines.
    EXPECT_EQ(statementsOfTicking(), forThree);
    auto form = open(QStringLiteral("1001"));
    form->chkSenior->click();
    // The discount is 200 − 20 from the seeded lines plus 20 × 100 × 20% = 400, which makes
    // 580.00.
    EXPECT_EQ(form->lblDiscount->text(), "580.00");
}

TEST_P(frmListPostedTest, TotalsCountEachTransactionWordAndTheRateApplies) {
    // The form opens with no admission, and the grid is then filled by hand so that ComputeTotals
    // sees only these rows.
    auto form = open(QString());
    FlexGrid& grid = *form->flexMSHList;
    struct Line {
        const char* transaction;
        const char* amount;
        const char* item;
    };
    const Line lines[] = {{" issued ", "1,234.50", "SENIOR1"}, {"ADJUSTED", "34.50", "OTHER1"},
                          {"Returned", "200.00", "SENIOR1"},   {"other", "", "OTHER1"},
                          {"Issued", "abc", "OTHER1"}};
    grid.setRows(1 + int(std::size(lines)));
    for (int i = 0; i < int(std::size(lines)); ++i) {
        grid.setTextMatrix(i + 1, 5, QString::fromLatin1(lines[i].transaction));
        grid.setTextMatrix(i + 1, 7, QString::fromLatin1(lines[i].amount));
        grid.setTextMatrix(i + 1, 13, QString::fromLatin1(lines[i].amount));
        grid.setTextMatrix(i + 1, 4, QString::fromLatin1(lines[i].item));
    }
    // Net = 1,234.50 − 200 − 34.50 = 1,000.00. ComputeTotals alone leaves the discount label
    // blank.
    form->ComputeTotals();
    EXPECT_EQ(totals(*form), (QStringList{"1,234.50", "200.00", "34.50", "", "1,000.00"}));
    struct Rate {
        qint16 percent;
        const char* discount;
        const char* total;
    };
    // At 20%, the SENIOR1 rows give 246.90 − 40 = 206.90, so the net is 1,000 − 206.90 = 793.10.
    // At 0%, the discount is 0.00 and the net stays 1,000.00.
    for (const Rate& r : {Rate{20, "206.90", "793.10"}, Rate{0, "0.00", "1,000.00"}}) {
        SCOPED_TRACE(r.percent);
        // SCDiscounter reads the rate global when it is called, so each pass sets it first.
        gSeniorCitizenDiscount = r.percent;
        form->SCDiscounter(true);
        EXPECT_EQ(form->lblDiscount->text(), r.discount);
        EXPECT_EQ(form->lblTotal->text(), r.total);
    }
}

TEST_P(frmListPostedTest, FindsByNumberOrPickerAndARefusedFindKeepsTheListedPatient) {
    // With no admission handed in, the find box is editable, the senior label carries no rate, and
    // the grid shows its 14-column empty layout.
    auto form = open(QString());
    EXPECT_TRUE(form->txtFind->isEnabled());
    EXPECT_EQ(form->chkSenior->text(), "&Senior Citizen");
    EXPECT_EQ(form->flexMSHList->cols(), 14);
    EXPECT_EQ(form->flexMSHList->textMatrix(0, 7), "Encoder");
    struct Case {
        const char* name;
        const char* typed;
        const char* pickerChoice;
        const char* listed;  // the box afterwards
        const char* pickerAsked;
        const char* message;
    };
    // The cases run in order and share one form, so each starts from the patient the previous case
    // left listed.
    const Case cases[] = {
        {"number", "1001", "", "1001", "", ""},
        {"picker", "dela", "1002", "1002", "dela#2", ""},
        {"picker cancelled", "xyz", "", "1002", "xyz#2", ""},
        {"not found", "9999", "", "1002", "", "Patient not found."},
        {"back to the first", "1001", "", "1001", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        admissions->asked.clear();
        admissions->choice = QString::fromLatin1(c.pickerChoice);
        platform.messages->clear();
        form->txtFind->setText(QString::fromLatin1(c.typed));
        // Return in the find box runs the find just as the Find button does.
        pressKey(form->txtFind, Qt::Key_Return, QStringLiteral("\r"));
        // A cancelled picker or an unknown number leaves the previously listed admission in the
        // box and on the banner.
        EXPECT_EQ(form->txtFind->text(), c.listed);
        EXPECT_EQ(admissions->asked.join(u','), c.pickerAsked);
        EXPECT_EQ(platform.messages->boxes().empty() ? QString() : platform.messages->boxes().back().text, c.message);
        EXPECT_EQ(form->lblPatInfo[0]->text(), QString::fromLatin1(c.listed) == "1001" ? "H000001" : "H000002");
    }
    // The admission without lines shows the empty layout and its own zero totals.
    form->txtFind->setText(QStringLiteral("1002"));
    form->cmdFind->click();
    // The admission with no lines still gets one blank data row under the header.
    EXPECT_EQ(form->flexMSHList->rows(), 2);
    EXPECT_EQ(form->flexMSHList->cols(), 14);
    EXPECT_EQ(totals(*form), (QStringList{"0.00", "0.00", "0.00", "0.00", "0.00"}));
    // Typed letters are upper-cased.
    form->txtFind->clear();
    typeText(form->txtFind, QStringLiteral("ab"));
    EXPECT_EQ(form->txtFind->text(), "AB");
}

TEST_P(frmListPostedTest, AnAdmissionHandedInThatIsNotFoundOpensEmpty) {
    // An unknown admission handed in at open is reported, and the form stays open with an empty
    // banner and the empty grid.
    auto form = open(QStringLiteral("9999"));
    ASSERT_FALSE(platform.messages->boxes().empty());
    EXPECT_EQ(platform.messages->boxes().back().text, "Patient not found.");
    EXPECT_EQ(form->lblPatInfo[1]->text().trimmed(), "");
    EXPECT_EQ(form->flexMSHList->rows(), 2);
}

TEST_P(frmListPostedTest, TheStoredFlagDrivesTheSeniorBoxAndTheSCBoxesOnEveryFind) {
    // Flag 1 with an SC ID and a NULL booklet lets a single find show all three effects.
    db().execute(QStringLiteral("UPDATE patient_data.tbPatient SET PharmaSeniorDiscounted = 1 WHERE IDNum = '1001'"));
    db().execute(QStringLiteral("UPDATE patient_data.tbMaster SET SeniorCitizenID = 'SC-77', SCBookletNumber = NULL "
                                "WHERE HospNum = 'H000001'"));
    auto form = open(QString());
    form->txtFind->setText(QStringLiteral("1001"));
    form->cmdFind->click();
    EXPECT_TRUE(form->chkSenior->isChecked());
    EXPECT_EQ(amounts(*form), (QStringList{"250.00", "800.00", "80.00"}));
    EXPECT_EQ(totals(*form), (QStringList{"1,250.00", "100.00", "0.00", "180.00", "970.00"}));
    EXPECT_TRUE(form->fraSC->isVisible());
    EXPECT_TRUE(form->cmdPrintSeniorList->isVisible());
    EXPECT_EQ(form->txtSCID->text(), "SC-77");
    // The NULL booklet is shown as "0".
    EXPECT_EQ(form->txtBookletNumber->text(), "0");

    // Finding it again keeps the box ticked, the amounts still discounted.
    form->txtFind->setText(QStringLiteral("1001"));
    form->cmdFind->click();
    // A second find of the same patient does not discount again: 800 stays 800 rather than
    // becoming 640.
    EXPECT_EQ(amounts(*form), (QStringList{"250.00", "800.00", "80.00"}));
    EXPECT_EQ(totals(*form), (QStringList{"1,250.00", "100.00", "0.00", "180.00", "970.00"}));

    // Another patient: unticked, its flag written, the first patient's flag kept, SC boxes emptied.
    form->txtFind->setText(QStringLiteral("1002"));
    // Switching patients unticks the box and writes 0 for 1002 only. The SC boxes are emptied so
    // that 1001's ID is not saved onto 1002.
    form->cmdFind->click();
    EXPECT_FALSE(form->chkSenior->isChecked());
    EXPECT_FALSE(form->fraSC->isVisible());
    EXPECT_EQ(form->txtSCID->text(), "");
    EXPECT_EQ(totals(*form), (QStringList{"0.00", "0.00", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(storedFlag(QStringLiteral("tbPatient"), QStringLiteral("1001")), 1);
    EXPECT_EQ(storedFlag(QStringLiteral("tbPatient"), QStringLiteral("1002")), 0);
}

TEST_P(frmListPostedTest, OwnMedicineAndSCUpdateWriteAtOnce) {
    // Clearing the mark first makes the box start unticked, so the first click sets it.
    db().execute(QStringLiteral("UPDATE patient_data.tbPatient2 SET PatientsMed = 0 WHERE IdNum = '1002'"));
    auto form = open(QStringLiteral("1002"));
    const auto patientsMed = [&] {
        return db().query(QStringLiteral("SELECT PatientsMed FROM patient_data.tbPatient2 WHERE IdNum = '1002'")).value(0).toInt();
    };
    EXPECT_FALSE(form->chkPatientsMed->isChecked());
    form->chkPatientsMed->click();
    EXPECT_EQ(patientsMed(), 1);
    form->chkPatientsMed->click();
    EXPECT_EQ(patientsMed(), 0);

    form->chkSenior->click();
    // The surrounding spaces are trimmed before saving, while the apostrophe is stored as typed.
    // The empty booklet reads back empty.
    form->txtSCID->setText(QStringLiteral(" O'BRIEN-1 "));
    form->txtBookletNumber->setText(QString());
    form->cmdUpdateSC->click();
    EXPECT_EQ(column(QStringLiteral("SELECT SeniorCitizenID, SCBookletNumber FROM patient_data.tbMaster WHERE HospNum = 'H000002'")),
              QStringList{"O'BRIEN-1|"});
    ASSERT_FALSE(platform.messages->boxes().empty());
    EXPECT_EQ(platform.messages->boxes().back().text, "SC Updated. Click ok to continue.");
    // Each write is a save of its own, its line in the pharmacist's words.
    const QString screen = QStringLiteral(" (List of Posted Medicines ( IN-PATIENT ))");
    const QString of = QStringLiteral(" of O'NEIL, ANA SANTOS") + screen;
    // Each of the four writes logs one line naming the patient and the screen title.
    EXPECT_EQ(userLog(), (QStringList{"Saved patient's own medicines mark" + of,
                                      "Saved removal of the patient's own medicines mark" + of,
                                      "Saved senior citizen discount" + of, "Saved senior citizen ID" + of}));
}

// The SC boxes as typed: a bare 0 or stray characters never replace the patient's id; the
// booklet may stay empty, and an empty id clears a wrong one.
TEST_P(frmListPostedTest, SCUpdateRefusesAGarbledIdAndAnEmptyOneClears) {
    auto form = open(QStringLiteral("1002"));
    // Ticking senior first makes 1002 a senior patient for the SC updates below.
    form->chkSenior->click();
    const auto stored = [&] {
        return column(QStringLiteral("SELECT COALESCE(SeniorCitizenID, '(null)') AS ScId, COALESCE(SCBookletNumber, '(null)') AS Booklet "
                                     "FROM patient_data.tbMaster WHERE HospNum = 'H000002'"));
    };
    form->txtSCID->setText(QStringLiteral("SC-100"));
    form->txtBookletNumber->setText(QStringLiteral("B7"));
    form->cmdUpdateSC->click();
    // A valid pair is stored first, so every refused case can be checked against this baseline.
    ASSERT_EQ(stored(), QStringList{"SC-100|B7"});
    struct Case {
        const char* id;
        const char* booklet;
        const char* message;
    };
    // The ID refusals cover a bare 0, SQL wildcard and quote characters, and non-ASCII text. A
    // valid ID with a backslash or non-ASCII booklet is refused on the booklet instead.
    const Case cases[] = {{"0", "", "S.C. ID# is invalid."},        {"%", "", "S.C. ID# is invalid."},
                          {"_", "", "S.C. ID# is invalid."},        {"'", "", "S.C. ID# is invalid."},
                          {"\xF0\x9F\x98\x80", "", "S.C. ID# is invalid."}, {"\xE6\xBC\xA2\xE5\xAD\x97", "", "S.C. ID# is invalid."},
                          {"SC-101", "\\", "Booklet # is invalid."}, {"SC-101", "\xC3\xB1", "Booklet # is invalid."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The form is made active so that focus can move to the offending box.
        showActive(form.get());
        form->txtSCID->setText(QString::fromUtf8(c.id));
        form->txtBookletNumber->setText(QString::fromUtf8(c.booklet));
        platform.messages->clear();
        form->cmdUpdateSC->click();
        EXPECT_EQ(platform.messages->texts(), QStringList{QString::fromLatin1(c.message)});
        // A refusal puts focus back on the box named in its message.
        EXPECT_EQ(QApplication::focusWidget(), std::string(c.message).starts_with("S.C.")
                                                   ? static_cast<QWidget*>(form->txtSCID)
                                                   : static_cast<QWidget*>(form->txtBookletNumber));
        EXPECT_EQ(stored(), QStringList{"SC-100|B7"});
    }
    for (const char* empty : {"", "   "}) {
        SCOPED_TRACE(empty);
        form->txtSCID->setText(QString::fromLatin1(empty));
        form->txtBookletNumber->setText(QStringLiteral("B8"));
        platform.messages->clear();
        form->cmdUpdateSC->click();
        EXPECT_EQ(platform.messages->texts(), QStringList{"SC Updated. Click ok to continue."});
        // An empty or blank ID is accepted. The COALESCE shows it is stored as an empty string
        // rather than NULL, and the booklet B8 is written with it.
        EXPECT_EQ(stored(), QStringList{"|B8"});
    }
}

TEST_P(frmListPostedTest, ListPrintsHandTheTotalsAndTheProfileTheCategory) {
    auto form = open(QStringLiteral("1001"));
    form->chkSenior->click();
    QStringList shown;
    // Every report window opened during the test is recorded as one line of its arguments, then
    // closed so the click returns.
    platform.modal->onShow<frmView>([&](frmView& view) {
        shown << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                     .arg(view.WhatReport())
                     .arg(view.AdmNum())
                     .arg(view.TotalPosted())
                     .arg(view.TotalReturned())
                     .arg(view.TotalDiscount())
                     .arg(view.TotalAdjusted())
                     .arg(view.PatientName(), view.Age(), view.Sex());
        view.close();
    });
    form->cdmPrintPosted->click();
    form->cmdPrintSeniorList->click();
    form->cmdDrugProfile->click();
    ASSERT_EQ(shown.size(), 3);
    // The posted list and the senior list hand the same values: report 9, plain unformatted
    // totals, and the discount of 180 from the tick. Neither passes name, age or sex.
    EXPECT_EQ(shown[0], "9|1001|1250|100|180|0|||");
    EXPECT_EQ(shown[1], "9|1001|1250|100|180|0|||");
    EXPECT_EQ(shown[2].section(u'|', 0, 1), "16|1001");
    // The drug profile hands the patient's name, age and sex instead of totals.
    EXPECT_EQ(shown[2].section(u'|', 6), "DELA CRUZ, JUAN SANTOS|" + form->Age() + "|M");
    EXPECT_FALSE(form->Age().isEmpty());
    // The three print clicks add only one printed line to the log, after the save from the tick.
    EXPECT_EQ(userLog(), (QStringList{"Saved senior citizen discount of DELA CRUZ, JUAN SANTOS (List of Posted Medicines ( IN-PATIENT ))",
                                      "Printed List Posted Medicines under Patient : DELA CRUZ, JUAN SANTOS"}));
}

// Every test in the main suite runs once per engine.
INSTANTIATE_TEST_SUITE_P(Engines, frmListPostedTest,
                         ::testing::Values(::qx::Engine::SQLite, ::qx::Engine::PostgreSQL), ::qx::test::engineName);

// The reprints, on SQLite: the staging and numbering they touch run on both engines elsewhere.
class frmListPostedReprintTest : public frmListPostedTest {};

TEST_P(frmListPostedReprintTest, ReprintsTheSlipOfTheSelectedRowUnderThisWorkstation) {
    // This adds an adjustment under AS0001. The dropped item sits under CS0001 so the staging
    // check can show that it is left out.
    post({.itemId = QStringLiteral("OTHER1"), .summaryCode = QStringLiteral("PA"), .memo = QStringLiteral("AS0001"),
          .quantity = 2, .amount = 50, .dispenser = 1234});
    postThenDropItem(
        {.itemId = QStringLiteral("GONE1"), .refNum = QStringLiteral("CS0001"), .quantity = 1, .amount = 5});
    auto form = open(QStringLiteral("1001"));
    struct Case {
        const char* name;
        const char* transaction;  // the row selected
        const char* shownAs;      // the word the row is made to show; "" as listed
        int jobs;
        const char* report;
    };
    // The three listed words each give one job of their own slip. A row re-labelled with another
    // case or a blank prints nothing but is still logged as a reprint.
    const Case cases[] = {
        {"issue", "Issued", "", 1, "CHARGE SLIP"},
        {"return", "Returned", "", 1, "CREDIT MEMO"},
        {"correction", "Adjusted", "", 1, "ADJUSTMENT SLIP"},
        {"another letter case", "Issued", "issued", 0, ""},
        {"blank", "Returned", " ", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearPrintOuts();
        select(*form, QString::fromLatin1(c.transaction));
        const int row = form->flexMSHList->row();
        if (*c.shownAs)
            form->flexMSHList->setTextMatrix(row, 5, QString::fromLatin1(c.shownAs));
        form->cmdPrint->click();
        // The word is put back so that the next case's select can find the row again.
        form->flexMSHList->setTextMatrix(row, 5, QString::fromLatin1(c.transaction));
        EXPECT_TRUE(form->cmdPrint->isEnabled());
        const QStringList texts = printed();
        ASSERT_EQ(texts.size(), c.jobs);
        if (c.jobs) {
            EXPECT_TRUE(texts[0].contains(QString::fromLatin1(c.report))) << texts[0].toStdString();
        }
        EXPECT_EQ(userLog().value(userLog().size() - 1),
                  "Re-Printed List Posted Medicines under Patient : DELA CRUZ, JUAN SANTOS");
    }
    // One log line per click, five in all.
    EXPECT_EQ(userLog().size(), 5);
    // The charge staging holds only the two CS0001 lines whose items still exist, each under this
    // host's ID. Returns and adjustments go to the credit-memo staging, both tied to charge slip
    // CS0001.
    EXPECT_EQ(column(QStringLiteral("SELECT UserID, IdNum, RefNum, ItemID, Description, Dosage, Quantity, Amount "
                                    "FROM tbPharmaChargePrint ORDER BY id")),
              (QStringList{"HOST1|1001|CS0001|SENIOR1|BIOGESIC (500 MG TABLET) PARACETAMOL|1 TAB TID|10|1000",
                           "HOST1|1001|CS0001|OTHER1|GAUZE 4 X 4||5|250"}));
    EXPECT_EQ(column(QStringLiteral("SELECT UserID, IdNum, RefNum, ChargeSlip, Description, Quantity, Amount "
                                    "FROM tbPharmaCMPrint ORDER BY id")),
              (QStringList{"HOST1|1001|CM0001|CS0001|PARACETAMOL 500 MG TABLET (BIOGESIC)|1|100",
                           "HOST1|1001|AS0001|CS0001|GAUZE 4 X 4|2|50"}));
}

// Without a printer a reprint says so plainly, without procedure names or a call for IT, and the
// list stays usable.
TEST_P(frmListPostedReprintTest, WithoutAPrinterTheReprintSaysSoPlainly) {
    post({.itemId = QStringLiteral("OTHER1"), .summaryCode = QStringLiteral("PA"), .memo = QStringLiteral("AS0001"),
          .quantity = 2, .amount = 50, .dispenser = 1234});
    auto form = open(QStringLiteral("1001"));
    // An empty print folder and an empty printer list leave no way to print.
    report::setPrintFolder(QString());
    report::setInstalledPrinters([] { return QStringList(); });
    struct Case {
        const char* transaction;
        const char* report;
    };
    for (const Case& c : {Case{"Issued", "ChargeSlip1"}, Case{"Returned", "CMSlip_2"}, Case{"Adjusted", "AdjustSlip_2"}}) {
        SCOPED_TRACE(c.transaction);
        platform.messages->clear();
        select(*form, QString::fromLatin1(c.transaction));
        form->cmdPrint->click();
        // The message names the report that failed. The program keeps running and the button stays
        // usable.
        EXPECT_EQ(platform.messages->texts(),
                  QStringList{QStringLiteral("No printer is installed on this workstation: %1 was not printed.")
                                  .arg(QString::fromLatin1(c.report))});
        EXPECT_EQ(platform.messages->last().icon(), vbExclamation);
        EXPECT_EQ(platform.programEnd->ended(), 0);
        EXPECT_TRUE(form->cmdPrint->isEnabled());
    }
    EXPECT_TRUE(userLog().isEmpty()) << "no reprint was made";
    // The printer-list override is replaced at the end, before the next test starts.
    report::setInstalledPrinters({});
}

TEST_P(frmListPostedReprintTest, CopiesFollowTheSiteAndRemarksAreAskedOncePerRun) {
    auto form = open(QStringLiteral("1001"));
    struct Case {
        const char* site;
        const char* stored;  // the copies setting; "" none
        int dialogCopies;    // what the copies dialog is given at ZMX
        int jobs;
    };
    // At JAWKC the stored setting decides: none or "0" gives one copy, "3" gives three. At ZMX the
    // copies dialog decides, so 0 gives no job and 2 gives two.
    const Case cases[] = {{"JAWKC", "", 0, 1}, {"JAWKC", "0", 0, 1}, {"JAWKC", "3", 0, 3}, {"ZMX", "3", 0, 0},
                          {"ZMX", "3", 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.site) + "/" + c.stored + "/" + std::to_string(c.dialogCopies));
        clearPrintOuts();
        gSiteCode = QString::fromLatin1(c.site);
        // Saved settings persist into later cases, so the order of the cases matters.
        if (*c.stored)
            SaveChargeSlipCopies(QString::fromLatin1(c.stored));
        const int copies = c.dialogCopies;
        platform.modal->onShow<frmChargeSlipCopies>([copies](frmChargeSlipCopies& dialog) {
            dialog.NumCopies = qint16(copies);
            dialog.close();
        });
        select(*form, QStringLiteral("Returned"));
        form->cmdPrint->click();
        EXPECT_EQ(printOuts(), c.jobs);
    }
    // OXBEN: Cancel ends the reprint; blanks are asked again; the remarks then serve every reprint.
    gSiteCode = QStringLiteral("OXBEN");
    SaveChargeSlipCopies(QStringLiteral("1"));
    clearPrintOuts();
    // The empty answer acts as Cancel, and the reprint ends with nothing printed.
    inputBox->answers = {std::nullopt};
    select(*form, QStringLiteral("Issued"));
    form->cmdPrint->click();
    EXPECT_EQ(printOuts(), 0);
    // The blank answer is refused and asked again, so two answers are used by one click. The third
    // click asks nothing and reuses "RUSH COPY".
    inputBox->answers = {QStringLiteral("  "), QStringLiteral("RUSH COPY")};
    form->cmdPrint->click();
    form->cmdPrint->click();
    // Three prompts: the cancelled one, the blank one and the accepted one.
    EXPECT_EQ(inputBox->asked.size(), 3);
    EXPECT_EQ(inputBox->asked.value(0), "Enter Remarks: |Remarks|");
    const QStringList texts = printed();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[1].contains(QStringLiteral("Remarks: RUSH COPY")));
    EXPECT_EQ(ReprintRemarks(), "RUSH COPY");
}

TEST_P(frmListPostedReprintTest, TheChargeSlipPrintsTheHeaderOfThePostedSlip) {
    // The owner connection adds employee 1234, whose name the slip shows as encoder.
    AsDatabaseOwner(db(), [&](Connection& owner) {
        owner.execute(QStringLiteral("INSERT INTO password.tbPasswordMaster (EmployeeID, FirstName, LastName) "
                                     "VALUES ('1234', 'JOSE', 'REYES')"));
    });
    // The slip served a nursing request made before it was posted: "Requested" is the request's time.
    addPendingRequest(db(), {.idNum = QStringLiteral("1001"), .itemId = QStringLiteral("SENIOR1"),
                             .requestNumber = QStringLiteral("RQ77"),
                             .requestDate = QDateTime(QDate(2026, 1, 5), QTime(9, 15))});
    // The slip's issues as the serving save posts them: to the station NIC, for the request.
    OwnerExecute(db(), QStringLiteral("DELETE FROM tbInvStockCard WHERE RefNum = 'CS0001' AND SummaryCode = 'PH'"));
    // The slip's stock-card issues are reposted as the serving save writes them, at 2:30 PM, for
    // request RQ77 from station NIC.
    for (const auto& [item, quantity, amount] : {std::tuple{"SENIOR1", 10, 1000}, std::tuple{"OTHER1", 5, 250}})
        postAsTheScreensDo(gComponents.gDrug->Drug(),
                           {.hospNum = QStringLiteral("H000001"), .idNum = QStringLiteral("1001"),
                            .itemId = QString::fromLatin1(item), .when = QDateTime(QDate(2026, 1, 5), QTime(14, 30)),
                            .slip = QStringLiteral("CS0001"), .quantity = double(quantity), .amount = double(amount),
                            .userId = QStringLiteral("1234"), .station = QStringLiteral("NIC"),
                            .requestNumber = QStringLiteral("RQ77")});
    auto form = open(QStringLiteral("1001"));
    select(*form, QStringLiteral("Issued"));
    form->cmdPrint->click();
    const QStringList texts = printed();
    ASSERT_EQ(texts.size(), 1);
    // "Requested" must show the request's 9:15 AM, not the 2:30 PM posting time.
    EXPECT_FALSE(texts[0].contains(QStringLiteral("Requested: 01/05/2026 02:30 PM"))) << "the posting time";
    for (const char* field : {"Slip No.: CS0001", "DELA CRUZ, JUAN SANTOS", "Reprint", "Hosp. No.: H000001",
                              "Requested: 01/05/2026 09:15 AM", "Encoded by: JOSE REYES",
                              "BIOGESIC (500 MG TABLET) PARACETAMOL", "1,250.00", "Room: NIC 301",
                              "Station: Neunatal ICU"})
        EXPECT_TRUE(texts[0].contains(QString::fromLatin1(field))) << field << "\n" << texts[0].toStdString();
    // No save names a dispenser on an issue.
    const QRegularExpression noIssuer(QStringLiteral("Issued by:[ \\t]*(\n|$)"));
    // No save records a dispenser on an issue, so the "Issued by:" line stays empty.
    EXPECT_TRUE(texts[0].contains(noIssuer)) << texts[0].toStdString();
}

// A manual posting served no request: its reprint shows the date the list shows for the slip.
TEST_P(frmListPostedReprintTest, AManualPostingsReprintShowsTheListsDate) {
    auto form = open(QStringLiteral("1001"));
    select(*form, QStringLiteral("Issued"));
    // Column 0 of the selected row is the date the slip must show as requested.
    const QString listed = Trim(form->flexMSHList->textMatrix(form->flexMSHList->row(), 0));
    ASSERT_FALSE(listed.isEmpty());
    form->cmdPrint->click();
    const QStringList texts = printed();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Requested: ") + listed)) << listed.toStdString() << "\n"
                                                                           << texts[0].toStdString();
}

TEST_P(frmListPostedReprintTest, TwoWorkstationsKeepTheirOwnStagedRows) {
    auto form = open(QStringLiteral("1001"));
    select(*form, QStringLiteral("Issued"));
    // A print under HOST2, then two under HOST1.
    gHostID = QStringLiteral("HOST2");
    form->cmdPrint->click();
    gHostID = QStringLiteral("HOST1");
    form->cmdPrint->click();
    form->cmdPrint->click();
    // Each reprint replaces the printing host's staged rows rather than adding to them, so two
    // clicks still leave two rows. The other host's rows are kept.
    EXPECT_EQ(column(QStringLiteral("SELECT UserID, COUNT(*) FROM tbPharmaChargePrint GROUP BY UserID ORDER BY UserID")),
              (QStringList{"HOST1|2", "HOST2|2"}));
}

TEST_P(frmListPostedReprintTest, AMissingSlipFileIsToldAndNothingPrints) {
    // Removing the credit-memo layout file makes that reprint fail before printing.
    QFile::remove(QDir(platform.folders->program).filePath(QStringLiteral("Reports/CMSlip_2.rpt")));
    auto form = open(QStringLiteral("1001"));
    select(*form, QStringLiteral("Returned"));
    form->cmdPrint->click();
    EXPECT_EQ(printOuts(), 0);
    ASSERT_FALSE(platform.messages->boxes().empty());
    // The message quotes the missing file's name, the program is not ended and the button stays
    // enabled.
    EXPECT_TRUE(platform.messages->boxes().back().text.contains(QStringLiteral("CMSlip_2.rpt does not exists.")));
    EXPECT_EQ(platform.programEnd->ended(), 0);
    EXPECT_TRUE(form->cmdPrint->isEnabled());
}

// The reprint suite runs on SQLite only.
INSTANTIATE_TEST_SUITE_P(Engines, frmListPostedReprintTest, ::testing::Values(::qx::Engine::SQLite),
                         ::qx::test::engineName);

// Reachable through the window openers; Esc closes it.
TEST_P(frmListPostedReprintTest, OpensFromTheMenuAndThePostedListButtonsAndEscCloses) {
    // This registers the openers that OpenWindow looks up by name.
    RegisterReturnWindowOpeners();
    QStringList seen;
    // Each opened window records its find box and hospital number, is sent Esc, and then records
    // whether it is still visible.
    platform.modal->onShow<frmListPosted>([&](frmListPosted& w) {
        seen << w.txtFind->text() + u'|' + w.lblPatInfo[0]->text().trimmed();
        pressKey(w.txtFind, Qt::Key_Escape, QStringLiteral("\x1b"));
        seen << (w.isVisible() ? QStringLiteral("open") : QStringLiteral("closed"));
    });
    OpenWindow(QStringLiteral("mnuListInPatient"), {{QStringLiteral("IDNum"), QString()}});
    OpenWindow(QStringLiteral("frmListPosted"), {{QStringLiteral("IDNum"), QStringLiteral("1001")}});
    // The menu entry opens an empty find window. The posted-list opener with 1001 lists that
    // patient, and Esc closes both.
    EXPECT_EQ(seen, (QStringList{"|", "closed", "1001|H000001", "closed"}));
}

} // namespace
} // namespace qx::test
