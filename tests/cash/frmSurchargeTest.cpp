/*
 * Drives the surcharge entry window and its list through their widgets against a database on both
 * engines. The fixture installs the shipped slip report and sends prints to a temporary folder
 * that printed() counts. It also catches each chargeslip window a save opens, records its number
 * in shownNumbers, then closes it. save() clicks New, types the price key by key, picks a
 * percentage and clicks Save, in that order, so the window recalculates on each keystroke as it
 * would for a user. The assessment counter is set as the database owner and read back to see which
 * numbers were drawn.
 */
#include "../platform/WidgetInput.h"
#include "../platform/report/ReportTestSupport.h"
#include "shell/ReportOpeningFixture.h"

#include "cash/CashWindowOpeners.h"
#include "cash/frmSurcharge.h"
#include "cash/frmSurchargeList.h"
#include "charging/CashAssessmentNumbers.h"
#include "charging/frmChargeslip.h"
#include "components/Connection.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPrinter.h"
#include "shell/Session.h"
#include "shell/WindowOpeners.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace qx::test {
namespace {

// Reporting fixture whose print folder, encoder name and chargeslip hook are set up fresh for each
// test.
class frmSurchargeTest : public ReportingTest {
protected:
    void SetUp() override {
        ReportingTest::SetUp();
        // When the base setup skips this engine, nothing below is installed; TearDown still resets
        // the print folder to the default.
        if (IsSkipped())
            return;
        installShippedReport(QStringLiteral("surchargeSlip.rpt"));
        printFolder = std::make_unique<QTemporaryDir>();
        // Every printed slip lands as a file in this folder, so printed() can count prints by
        // before/after differences.
        report::setPrintFolder(printFolder->path());
        // The slip's ENCODER parameter is expected to carry this name.
        gEmployeeName = QStringLiteral("SANTOS, ANA");
        // A save opens the chargeslip window modally; closing it at once lets the save finish, and
        // its number is kept for the assertions.
        platform.modal->onShow<frmChargeslip>([this](frmChargeslip& w) {
            shownNumbers << w.Chargeslip();
            w.close();
        });
    }
    void TearDown() override {
        // Resets the print folder before the temporary folder is destroyed, so later tests do not
        // print into a deleted path.
        report::setPrintFolder(QString());
        ReportingTest::TearDown();
    }
    void setCounter(const QVariant& value) {
        // As the databases' owner: a workstation only moves the counter forward.
        AsDatabaseOwner(db(), [&](Connection& owner) {
            // id 1 is the single counter row; a null QVariant writes SQL NULL.
            owner.execute(QStringLiteral("UPDATE billing.tbAssessmentNum SET assessmentnum = ? WHERE id = 1"), {value});
        });
    }
    // Dereferences the optional result, so the counter row must exist.
    qint64 counter() { return *BillingCounterValue(db(), QStringLiteral("assessmentnum")); }
    // Counts only files, so subfolders do not count as prints.
    int printed() const { return int(QDir(printFolder->path()).entryList(QDir::Files).size()); }
    // Types an items price into the box key by key on an open entry.
    void price(frmSurcharge& w, const QString& typed) {
        // Focus comes first so the typed keys reach the price box and its key filtering applies.
        w.txtAmount->setFocus();
        typeText(w.txtAmount, typed);
    }
    void save(frmSurcharge& w, const QString& typed, const QString& percent) {
        w.cmdNew->click();
        price(w, typed);
        // Here the percentage is picked after typing, unlike the loop in
        // AmountsPercentagesAndKeys, which picks it before.
        w.cbPercent->setCurrentText(percent);
        w.cmdSave->click();
    }

    std::unique_ptr<QTemporaryDir> printFolder;
    QStringList shownNumbers;
};

TEST_P(frmSurchargeTest, AmountsPercentagesAndKeys) {
    frmSurcharge w;
    showActive(&w);
    // Twenty percentage choices: the first is 5 and the default is 100.
    ASSERT_EQ(w.cbPercent->count(), 20);
    EXPECT_EQ(w.cbPercent->itemText(0), "5");
    EXPECT_EQ(w.cbPercent->currentText(), "100");
    EXPECT_FALSE(w.frameSurcharge->isEnabled());

    w.cmdNew->click();
    EXPECT_EQ(w.txtChargeSlip->text(), "NEW");
    EXPECT_FALSE(w.cmdRevoke->isEnabled());
    struct Case {
        const char* typed;
        const char* percent;
        const char* amount;
    };
    // Worked amounts: 200 at 15% is 30.00; 1234.56 at 35% is 432.096, shown as 432.10; 250.50 at
    // 5% is 12.525, shown as 12.52; "1x2a.5" types as 12.5, and 10% of that is 1.25.
    const Case cases[] = {{"200", "15", "30.00"}, {"1234.56", "35", "432.10"}, {"250.50", "5", "12.52"},
                          {"1x2a.5", "10", "1.25"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        w.cmdNew->click();
        platform.messages->clear();
        // The percentage is set before the price is typed, so the keystrokes recalculate with it
        // and the percentage must stay as picked.
        w.cbPercent->setCurrentText(QString::fromLatin1(c.percent));
        price(w, QString::fromLatin1(c.typed));
        EXPECT_EQ(w.txtTotalAmount->text(), c.amount);
        EXPECT_EQ(w.cbPercent->currentText(), c.percent);
    }
    // After the last case the box holds only the digits and point of "1x2a.5".
    EXPECT_EQ(w.txtAmount->text(), "12.5") << "letters are not typed";

    // An emptied price is told and empties the amount; NEW clears without a message.
    platform.messages->clear();
    w.txtAmount->clear();
    EXPECT_EQ(platform.messages->last().text, "Quantity must be greater than zero.");
    EXPECT_TRUE(w.txtTotalAmount->text().isEmpty());
    price(w, QStringLiteral("7"));
    platform.messages->clear();
    // New empties the price and restores 100% without raising a message.
    w.cmdNew->click();
    EXPECT_TRUE(platform.messages->boxes().empty());
    EXPECT_EQ(w.cbPercent->currentText(), "100");
    // Leaving the percentage list works the amount out again.
    w.cbPercent->setFocus();
    platform.messages->clear();
    // Moving focus from the percentage list to the empty price box recalculates once and reports
    // the zero quantity exactly once.
    w.txtAmount->setFocus();
    ASSERT_EQ(platform.messages->boxes().size(), 1u);
    EXPECT_EQ(platform.messages->last().text, "Quantity must be greater than zero.");
    // Cancel closes the entry and restores the default percentage.
    w.cmdCancel->click();
    EXPECT_FALSE(w.frameSurcharge->isEnabled());
    EXPECT_EQ(w.cbPercent->currentText(), "100");
}

TEST_P(frmSurchargeTest, SavesUnderSUNumbersOfTheAssessmentCounter) {
    struct Case {
        const char* name;
        QVariant counter;
        const char* number;
        qint64 after;
    };
    // A null counter and a zero counter both yield SU1 and leave 2; a counter of 57 is used as it
    // stands for SU57 and moves to 58.
    const Case cases[] = {{"Null", QVariant(QMetaType::fromType<qint64>()), "SU1", 2},
                          {"0", qint64(0), "SU1", 2},
                          {"57", qint64(57), "SU57", 58}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the assessments and claims lets the query find exactly one row per case, and
        // lets a number be claimed again.
        OwnerExecute(db(), QStringLiteral("DELETE FROM billing.tbCashAssessment"));
        OwnerExecute(db(), QStringLiteral("DELETE FROM tbInvDocumentClaim"));
        setCounter(c.counter);
        shownNumbers.clear();
        const int before = printed();
        frmSurcharge w;
        showActive(&w);
        save(w, QStringLiteral("1234.56"), QStringLiteral("35"));
        EXPECT_EQ(shownNumbers, QStringList{c.number});
        EXPECT_EQ(printed() - before, 1);
        EXPECT_EQ(counter(), c.after);
        const Recordset rs = db().query(QStringLiteral(
            "SELECT RefNum, Amount, SurchargePrice, SurchargePercent, UserID, COALESCE(ORNumber, '') FROM "
            "billing.tbCashAssessment"));
        ASSERT_EQ(rs.recordCount(), 1);
        // The columns are joined with '|'; the empty last field is a missing receipt number,
        // meaning the surcharge is unpaid.
        EXPECT_EQ(QStringList({Text(rs.valueAt(0, 0)), Format(rs.valueAt(0, 1), QStringLiteral("0.00")),
                               Format(rs.valueAt(0, 2), QStringLiteral("0.00")), Text(rs.valueAt(0, 3).toDouble()),
                               Text(rs.valueAt(0, 4)), Text(rs.valueAt(0, 5))})
                      .join(QLatin1Char('|')),
                  QStringLiteral("%1|432.10|1234.56|35|E001|").arg(QString::fromLatin1(c.number)));
        // A successful save closes the entry and resets the percentage.
        EXPECT_FALSE(w.frameSurcharge->isEnabled());
        EXPECT_EQ(w.cbPercent->currentText(), "100");
    }
    // The next cash assessment takes the value after the surcharge.
    EXPECT_EQ(ClaimBillingNumber(db(), AssessmentNumberSeries(), QStringLiteral("CASH"), QStringLiteral("E001")),
              "PH000058");

    // Refused prices draw no number; a price beyond what the amount column holds is refused too.
    const std::pair<const char*, const char*> refused[] = {{"", "Quantity must be greater than zero."},
                                                           {"0", "Quantity must be greater than zero."},
                                                           {"99999999999", "Items Price is invalid."},
                                                           {"100000000", "Items Price is invalid."}};
    // Each refused price keeps the entry open with focus back on the price box, and no number is
    // drawn.
    for (const auto& [typed, message] : refused) {
        SCOPED_TRACE(typed);
        frmSurcharge w;
        showActive(&w);
        platform.messages->clear();
        save(w, QString::fromLatin1(typed), QStringLiteral("10"));
        EXPECT_EQ(platform.messages->last().text, message);
        EXPECT_EQ(QApplication::focusWidget(), w.txtAmount);
        EXPECT_EQ(counter(), 59);
        EXPECT_TRUE(w.frameSurcharge->isEnabled()) << "the entry stays open";
    }
    // The largest price the column holds is taken.
    frmSurcharge largest;
    showActive(&largest);
    platform.messages->clear();
    // 99999999.99 is accepted and draws one number, moving the counter from 59 to 60.
    save(largest, QStringLiteral("99999999.99"), QStringLiteral("10"));
    EXPECT_EQ(counter(), 60);
}

TEST_P(frmSurchargeTest, SlipParametersAndGolden) {
    // Setting the counter to 41 makes the save draw SU41, the number the slip is then opened with.
    setCounter(qint64(41));
    frmSurcharge w;
    showActive(&w);
    save(w, QStringLiteral("200"), QStringLiteral("15"));
    // The parameters are checked for both the original and the reprint flag; only the reprint is
    // rendered and compared with the golden file.
    for (const char* reprint : {"", "Reprint"}) {
        SCOPED_TRACE(reprint);
        const std::shared_ptr<report::Report> slip = frmSurcharge::OpenSurchargeSlip("SU41", QString::fromLatin1(reprint));
        EXPECT_EQ(slip->findParameter(QStringLiteral("ENCODER"))->effectiveValue().toString(), "SANTOS, ANA");
        EXPECT_EQ(slip->findParameter(QStringLiteral("REFNUM"))->effectiveValue().toString(), "SU41");
        EXPECT_EQ(slip->findParameter(QStringLiteral("REPRINT"))->effectiveValue().toString(), reprint);
        // True only for the non-empty "Reprint" flag.
        if (*reprint) {
            slip->setConnection(&db());
            // A fixed print time keeps the rendered text stable against the golden file.
            slip->setPrintTime(QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
            QString text = slip->document().toText();
            // The surcharge's own date is the server's: not part of the layout under test.
            text.replace(QRegularExpression(QStringLiteral("Date: \\d\\d/\\d\\d/\\d{4}")), QStringLiteral("Date: --"));
            report::test::expectGolden(QStringLiteral("../../../cash/golden/surchargeSlip.txt"), text);
        }
    }
}

TEST_P(frmSurchargeTest, ListByStatusReprintAndRevoke) {
    // Three surcharges are saved straight through the procedure: 10% of 100, amount 10, each by
    // E001.
    for (const char* number : {"SU5", "SU6", "SU7"})
        db().callProcedure(QStringLiteral("sp_Pharma_SaveSurcharge"),
                           {{QStringLiteral("@RefNum"), QString::fromLatin1(number)},
                            {QStringLiteral("@ItemsPrice"), 100.0},
                            {QStringLiteral("@Percent"), 10.0},
                            {QStringLiteral("@Amount"), 10.0},
                            {QStringLiteral("@UserID"), QStringLiteral("E001")}});
    // SU6 becomes paid through its receipt number (set as owner), SU7 becomes revoked, and SU5
    // stays unpaid.
    OwnerExecute(db(), QStringLiteral("UPDATE billing.tbCashAssessment SET ORNumber = 'OR-77' WHERE RefNum = 'SU6'"));
    db().execute(QStringLiteral("UPDATE billing.tbCashAssessment SET RecordStatus = 'R' WHERE RefNum = 'SU7'"));
    frmSurchargeList list;
    showActive(&list);
    // Reads the number column of every row after the header row.
    const auto numbers = [&list] {
        QStringList shown;
        for (int r = 1; r < list.fgSurchargeList->rows(); ++r)
            shown << list.fgSurchargeList->textMatrix(r, 2);
        return shown;
    };
    // The default filter lists only unpaid surcharges.
    list.fillGrid();
    EXPECT_EQ(numbers(), QStringList{"SU5"});
    list.optSurcharge[1]->click();
    EXPECT_EQ(numbers(), QStringList{"SU6"});
    // The paid view hides Revoke.
    EXPECT_FALSE(list.cmdRevoke->isVisible());
    list.optSurcharge[2]->click();
    EXPECT_EQ(numbers(), QStringList{"SU7"});
    list.optSurcharge[1]->click();
    // Typed into the paid view, the lower-case text still finds SU6 by its receipt number OR-77.
    typeText(list.txtSearch, QStringLiteral("or-7"));
    EXPECT_EQ(numbers(), QStringList{"SU6"}) << "by receipt number";
    list.txtSearch->clear();
    typeText(list.txtSearch, QStringLiteral("%"));
    // The search treats '%' as a literal character, so it finds no row.
    EXPECT_EQ(numbers(), QStringList()) << "a wildcard matches only itself";
    list.txtSearch->clear();
    list.optSurcharge[0]->click();
    EXPECT_TRUE(list.cmdRevoke->isVisible());

    // Reprint and revoke ask first; Cancel does nothing.
    const int before = printed();
    // Each confirmation is answered in advance; Cancel must neither print nor revoke.
    platform.messages->answer(vbCancel);
    list.cmdReprint->click();
    EXPECT_EQ(platform.messages->last().text, "Reprint Chargeslip#: SU5");
    EXPECT_EQ(printed(), before);
    platform.messages->answer(vbOK);
    list.cmdReprint->click();
    EXPECT_EQ(printed(), before + 1);
    platform.messages->answer(vbCancel);
    list.cmdRevoke->click();
    EXPECT_EQ(numbers(), QStringList{"SU5"});
    platform.messages->answer(vbOK);
    list.cmdRevoke->click();
    EXPECT_EQ(platform.messages->last().text, "Surcharge revoked.");
    EXPECT_EQ(numbers(), QStringList());
    // Revoking acted only on the selected unpaid SU5, so the paid SU6 keeps an empty status.
    EXPECT_EQ(db().query(QStringLiteral("SELECT RecordStatus FROM billing.tbCashAssessment WHERE RefNum = 'SU6'"))
                  .text(QStringLiteral("RecordStatus")),
              "")
        << "a paid surcharge is not touched";
}

TEST_P(frmSurchargeTest, RevokeOpeningOffersUnpaidOnlyAndTheOpenerIsRegistered) {
    // Registration lets OpenWindow reach the surcharge window by its menu name.
    RegisterCashWindowOpeners();
    bool idle = false;
    // The surcharge window opens modally; inside it, the test records that the entry starts closed
    // and that Revoke opens the list fixed to the unpaid view with the other two views disabled.
    platform.modal->onShow<frmSurcharge>([&](frmSurcharge& w) {
        idle = !w.frameSurcharge->isEnabled();
        bool restricted = false;
        platform.modal->onShow<frmSurchargeList>([&](frmSurchargeList& list) {
            restricted = list.optSurcharge[0]->isChecked() && !list.optSurcharge[1]->isEnabled() &&
                         !list.optSurcharge[2]->isEnabled();
            list.close();
        });
        w.cmdRevoke->click();
        EXPECT_TRUE(restricted);
        w.close();
    });
    OpenWindow(QStringLiteral("mnuSurcharge"));
    EXPECT_TRUE(idle);
    // Removes the registered openers again.
    ClearWindowOpeners();
}

// Instantiates every TEST_P in this fixture once per database engine.
QX_ON_BOTH_ENGINES(frmSurchargeTest);

} // namespace
} // namespace qx::test
