/*
 * Exercises three assessment commands of the main window: reprinting a cash assessment slip,
 * revoking an unpaid assessment, and setting Rx marks on unit-dose rows. The fixture seeds two
 * items, an admitted patient and three cash assessments, copies two slip report files beside the
 * program, sends prints to a temporary folder, and builds an frmPharma with its tree loaded. A
 * test picks a list either by planting one grid row (onList) or by loading it as the window does
 * (onLoadedList). It then runs a menu or toolbar command and checks the staging table, the
 * print-out texts, the message boxes and the user log.
 */
#include "Builders.h"
#include "FailureInjection.h"
#include "MainWindowFixture.h"
#include "PrintOuts.h"
#include "ScriptedInputBox.h"
#include "SourceTree.h"
#include "charging/frmView.h"
#include "platform/FlexGrid.h"
#include "platform/report/ReportPrinter.h"
#include "suite/InpatientFilePatient.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace qx::test {
namespace {

// Two unpaid assessments and a paid one, the shipped slips beside the program, prints going to
// files, and the main window with its tree at a unit-dose site.
class AssessmentCommandsTest : public MainWindowTestOn<DbTest> {
protected:
    void SetUp() override {
        MainWindowTestOn<DbTest>::SetUp();
        if (IsSkipped())
            return;
        // The scripted input box replaces the current service, and the previous one is kept so
        // TearDown can restore it.
        previousInputBox_ = installInputBoxService(inputBox);
        gSiteCode = QStringLiteral("VOJ");
        gEmployeePosition = QStringLiteral("PHARMACIST");
        gHospitalName = QStringLiteral("DEMO GENERAL HOSPITAL");
        // The switches are loaded for the site code just set. The preview test later rewrites
        // switch 16 with setSwitch and expects the next reprint to follow it.
        gPharmaSwitches.Load(db(), gSiteCode);
        addItem(db());
        // AMOX500 is flagged MDRP, which shows as isMDRP 1 in its staged row.
        addItem(db(), {.itemId = QStringLiteral("AMOX500"), .name = QStringLiteral("AMOXICILLIN"), .isMDRP = true});
        addAdmittedPatient(db());
        // PH000100: an admitted patient's, two lines; PH000200: a walk-in's, one line of an item
        // the master file does not know, with a Null rate; PH000300: paid.
        assess("PH000100", "1001", "PARA500", 2, 5.25, 0, QVariant(), 0, QVariant(), "D001");
        // Amount is quantity times price minus discount: 3 × 12.00 − 7.20 = 28.80. Together with
        // PARA500's 2 × 5.25 = 10.50, the slip total comes to 39.30.
        assess("PH000100", "1001", "AMOX500", 3, 12.00, 7.20, QStringLiteral("SC"), 1, 20.0, "D001");
        assess("PH000200", QVariant(), "XYZ", 1, 99.50, 0, QVariant(), 0, QVariant(), "D777");
        // Only this assessment gets an OR number, which puts it on the paid list.
        assess("PH000300", QVariant(), "PARA500", 4, 5.25, 0, QVariant(), 0, QVariant(), "D001", "OR-1");
        // Copies each slip report from the source tree into Reports under the program folder,
        // creating that folder first. A file that fails to open stops SetUp through ASSERT.
        for (const char* file : {"AssessSlip.rpt", "AssessSlipInPatient.rpt"}) {
            QFile source(sourcePath(QStringLiteral("Reports/") + QString::fromLatin1(file)));
            ASSERT_TRUE(source.open(QIODevice::ReadOnly));
            const QString path = QDir(platform.folders->program).filePath(QStringLiteral("Reports/") + file);
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile target(path);
            ASSERT_TRUE(target.open(QIODevice::WriteOnly | QIODevice::Truncate));
            target.write(source.readAll());
        }
        // Prints land as files in printFolder, where printed() reads them back; TearDown resets
        // the folder.
        report::setPrintFolder(printFolder.path());
        // The lambda hands the patient component the fixture's database, so it sees the rows
        // seeded here.
        gComponents.gPatient = std::make_shared<suite::InpatientFilePatient>([this] { return &db(); });
        gComponents.gPatient->InitConnect(db().connectionString());
        window = std::make_unique<frmPharma>();
        // The tree must be loaded for TreeNode to resolve the list keys used by the tests.
        ASSERT_TRUE(window->LoadTreeView());
    }
    void TearDown() override {
        // The window is destroyed first, then the print folder and the input box are restored, and
        // only then does the base tear down.
        window.reset();
        report::setPrintFolder(QString());
        if (previousInputBox_)
            installInputBoxService(previousInputBox_);
        MainWindowTestOn<DbTest>::TearDown();
    }
    void assess(const char* ref, const QVariant& idNum, const char* item, double qty, double price, double discount,
                const QVariant& discountType, int vatExempt, const QVariant& rate, const char* doctor,
                const QString& orNumber = QString()) {
        // Every row gets revenue PH, user E042 and the same transaction time. Amount is derived
        // from quantity, price and discount, and Name comes from customerOf.
        db().execute(QStringLiteral("INSERT INTO billing.tbCashAssessment (RefNum, RevenueID, ItemID, IDNum, Name, Quantity, "
                                    "UnitPrice, Amount, Discount, DiscountType, DiscountRate, VATExempt, UserID, DoctorID, "
                                    "ORNumber, TransDate) VALUES (?, 'PH', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'E042', ?, ?, ?)"),
                     {QString::fromLatin1(ref), QString::fromLatin1(item), idNum, customerOf(ref), qty, price, qty * price - discount,
                      discount, discountType, rate, vatExempt, QString::fromLatin1(doctor), orNumber,
                      QDateTime(QDate(2026, 1, 9), QTime(10, 0))});
    }
    // Maps the two unpaid reference numbers to their customer names, and gives any other number
    // the paid assessment's name.
    static QString customerOf(const char* ref) {
        const QByteArray r(ref);
        return r == "PH000100" ? QStringLiteral("DELA CRUZ, JUAN") : r == "PH000200" ? QStringLiteral("WALK IN")
                                                                                      : QStringLiteral("REYES, MARIA");
    }
    // Selects a list without loading it and puts one row of values into the grid.
    void onList(const QString& key, const QStringList& cells) {
        // Clears the messages after planting the row, so a test sees only the boxes its command
        // raises.
        putListRow(*window, key, cells);
        platform.messages->clear();
    }
    // Selects a list, loads it as the window does (paid 1 or unpaid 2, current 1 or previous 2)
    // and selects the row of the assessment.
    void onLoadedList(const QString& key, int what, int type, const QString& refNum) {
        window->treCategory->setCurrentItem(window->TreeNode(key));
        ASSERT_TRUE(window->LoadListAssessment(what, type, QString()));
        FlexGrid& grid = *window->flexMSHList;
        // The paid list (what 1) keeps the reference number in column 8, and the unpaid list in
        // column 0. The ASSERT fails if no row matches, since the current row would then not hold
        // refNum.
        const int numberColumn = what == 1 ? 8 : 0;
        for (int row = 1; row < grid.rows(); ++row)
            if (grid.textMatrix(row, numberColumn) == refNum)
                grid.setRow(row);
        ASSERT_EQ(grid.textMatrix(grid.row(), numberColumn), refNum);
        platform.messages->clear();
    }
    QStringList staged() {
        QStringList rows;
        // Turns each staged row into its fields in SELECT order, joined by '|', and lists the rows
        // in insertion order by id.
        for (Recordset rs = db().query(QStringLiteral(
                 "SELECT UserID, IdNum, RefNum, ItemID, Description, Quantity, Amount, UnitPrice, Discount, DiscountType, "
                 "DiscountPercentage, IsVATExempt, isMDRP, TaxableAmount, VATAmount, OrigUnitPrice, NetAmount "
                 "FROM tbPharmaChargePrint ORDER BY id"));
             !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i)
                cells << rs.text(rs.fieldName(i));
            rows << cells.join(u'|');
        }
        return rows;
    }
    // The texts of every print-out made so far, in order.
    QStringList printed() { return printedTexts(printFolder.path()); }
    void setSwitch(const QString& key, bool on) {
        // Deleting before inserting keeps exactly one row per key; on is stored as 1 and off as 0.
        db().execute(QStringLiteral("DELETE FROM tbPharmaSwitch WHERE IDKey = ?"), {key});
        db().execute(QStringLiteral("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES (?, ?)"), {key, on ? 1 : 0});
    }
    // Returns the first column of the first row, for COUNT and MAX queries.
    qint64 count(const QString& sql) { return db().query(sql).value(0).toLongLong(); }

    std::unique_ptr<frmPharma> window;
    std::shared_ptr<ScriptedInputBox> inputBox = std::make_shared<ScriptedInputBox>();
    QTemporaryDir printFolder;

private:
    std::shared_ptr<InputBoxService> previousInputBox_;
};

TEST_P(AssessmentCommandsTest, ReprintRestagesTheLinesAndPrintsTheSlipOfThePatientType) {
    // A stale row of an earlier reprint is cleared; another encoder's row is left.
    db().execute(QStringLiteral("INSERT INTO tbPharmaChargePrint (UserID, RefNum, IdNum, ItemID, Description) VALUES "
                                "('E042', 'PH000100', 'CASH', 'OLD', 'STALE'), ('E099', 'PH000100', 'CASH', 'KEEP', 'OTHER')"));
    // "_4.2.2" is an unpaid list (what 2), loaded with type 2 and positioned on PH000100.
    onLoadedList(QStringLiteral("_4.2.2"), 2, 2, QStringLiteral("PH000100"));
    window->mnuReprintAssess_Click();
    EXPECT_TRUE(platform.messages->texts().isEmpty()) << platform.messages->texts().join(u'\n').toStdString();
    // E042's stale row is removed before restaging, while E099's row stays first, so the clearing
    // is done per user. The AMOX500 row carries discount 7.2 of type SC, percentage 20, VAT exempt
    // and MDRP.
    EXPECT_EQ(staged(), (QStringList{
                            "E099|CASH|PH000100|KEEP|OTHER|0|0|0|0||0|0|0|0|0|0|0",
                            "E042|CASH|PH000100|PARA500|PARACETAMOL|2|10.5|5.25|0||0|0|0|10.5|0|5.25|0",
                            "E042|CASH|PH000100|AMOX500|AMOXICILLIN|3|28.8|12|7.2|SC|20|1|1|28.8|0|12|0",
                        }));
    EXPECT_EQ(window->mAssessDoctor, QStringLiteral("DOCTOR D001, TEST"));
    const QStringList prints = printed();
    ASSERT_EQ(prints.size(), 1);
    // 39.30 is the sum 10.50 + 28.80 of the two lines. "IN-PATIENT" shows because PH000100 has an
    // admission number.
    for (const char* text : {"ASSESSMENT SLIP (IN-PATIENT)", "DELA CRUZ, JUAN", "PH000100", "DOCTOR D001, TEST",
                             "AMOXICILLIN", "39.30", "JUAN D. DELA CRUZ"})
        EXPECT_TRUE(prints[0].contains(QString::fromLatin1(text))) << text << "\n" << prints[0].toStdString();
    EXPECT_FALSE(prints[0].contains(QStringLiteral("STALE")));
    // One log entry names the customer and reference under the logged-in user's code, 1234.
    EXPECT_EQ(userLog(), QStringList{QStringLiteral("1234|Reprint Assessment under Patient : DELA CRUZ, JUAN | "
                                                    "Reference# : PH000100")});
}

TEST_P(AssessmentCommandsTest, ReprintNamesTheCustomerOfEachListKindAndDefaultsWhatALineLacks) {
    struct Case { const char* list; int what; const char* ref; const char* name; };
    // Each list as its procedure fills it: the paid list keeps the number in column 8, the
    // unpaid one in column 0; both give the name in column 2.
    const Case cases[] = {
        {"_4.1.2", 1, "PH000300", "REYES, MARIA"},
        {"_4.2.2", 2, "PH000200", "WALK IN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // Print-outs accumulate in the folder, so each case compares against the count before it.
        const qsizetype before = printed().size();
        onLoadedList(QString::fromLatin1(c.list), c.what, 2, QString::fromLatin1(c.ref));
        window->mnuReprintAssess_Click();
        EXPECT_TRUE(platform.messages->texts().isEmpty());
        const QStringList prints = printed();
        ASSERT_EQ(prints.size(), before + 1);
        EXPECT_TRUE(prints.last().contains(QStringLiteral("ASSESSMENT SLIP")));
        // Neither assessment has an admission number, so each gets the plain slip rather than the
        // in-patient one.
        EXPECT_FALSE(prints.last().contains(QStringLiteral("IN-PATIENT")));
        EXPECT_TRUE(prints.last().contains(QString::fromLatin1(c.name))) << prints.last().toStdString();
        EXPECT_EQ(userLog().last(), QStringLiteral("1234|Reprint Assessment under Patient : %1 | Reference# : %2")
                                        .arg(QLatin1String(c.name), QLatin1String(c.ref)));
    }
    // XYZ is unknown to the item master, so its description is empty. Its price and amount come
    // from the assessment line: 1 × 99.50.
    EXPECT_EQ(staged().last().toStdString(), "E042|CASH|PH000200|XYZ||1|99.5|99.5|0||0|0|0|99.5|0|99.5|0")
        << "an item the master file does not know";

    // No line: nothing staged, the walk-in's slip still printed.
    db().execute(QStringLiteral("DELETE FROM tbPharmaChargePrint"));
    const qsizetype before = printed().size();
    // PH999999 matches no assessment, so nothing is staged, but the slip still prints with the
    // name planted in column 2.
    onList(QStringLiteral("_4.2.2"), {"PH999999", "", "NOBODY"});
    window->mnuReprintAssess_Click();
    EXPECT_TRUE(platform.messages->texts().isEmpty());
    EXPECT_TRUE(staged().isEmpty());
    const QStringList prints = printed();
    ASSERT_EQ(prints.size(), before + 1);
    EXPECT_TRUE(prints.last().contains(QStringLiteral("NOBODY")));
}

TEST_P(AssessmentCommandsTest, ReprintPreviewsUnderSwitch16AndAsksRemarksAtOXBEN) {
    // Switch 16 is on, so the reprint shows a preview first, and the print still follows it.
    setSwitch(QStringLiteral("16"), true);
    int previews = 0;
    platform.modal->onShow<frmView>([&](frmView& w) {
        ++previews;
        w.clickedPrint = true;  // printing from the preview does not spare the print that follows
    });
    onLoadedList(QStringLiteral("_4.2.2"), 2, 2, QStringLiteral("PH000200"));
    window->mnuReprintAssess_Click();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(printed().size(), 1);

    setSwitch(QStringLiteral("16"), false);
    gSiteCode = QStringLiteral("OXBEN");
    // Cancel ends the reprint: nothing printed, nothing logged.
    window->mnuReprintAssess_Click();
    // The prompt is asked once. With no answer queued, it ends the reprint: nothing more is
    // printed and the log keeps its single entry.
    EXPECT_EQ(inputBox->asked, QStringList{QStringLiteral("Enter Remarks: |Remarks|")});
    EXPECT_EQ(printed().size(), 1);
    EXPECT_EQ(userLog().size(), 1);
    // An empty answer is asked again; the remarks print on the slip.
    inputBox->asked.clear();
    // The empty first answer makes the prompt repeat, and the second answer is the one printed.
    inputBox->answers = {QString(), QStringLiteral("FOR PICK-UP")};
    window->mnuReprintAssess_Click();
    EXPECT_EQ(inputBox->asked.size(), 2);
    const QStringList prints = printed();
    ASSERT_EQ(prints.size(), 2);
    EXPECT_TRUE(prints.last().contains(QStringLiteral("FOR PICK-UP")));
    // Switch 16 is off again, so the second reprint shows no preview.
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(platform.programEnd->ended(), 0);
}

TEST_P(AssessmentCommandsTest, ReprintThatFailsWhileStagingKeepsTheEarlierRowsAndPrintsNothing) {
    db().execute(QStringLiteral("INSERT INTO tbPharmaChargePrint (UserID, RefNum, IdNum, ItemID, Description) "
                                "VALUES ('E042', 'PH000100', 'CASH', 'OLD', 'STALE')"));
    // Only the AMOX500 insert is refused, after PARA500's row has gone in. The old row surviving
    // alone therefore shows that both the clearing and the first insert are undone.
    RefuseInserts(db(), QStringLiteral("tbPharmaChargePrint"), QStringLiteral("NEW.ItemID = 'AMOX500'"), true);
    onLoadedList(QStringLiteral("_4.2.2"), 2, 2, QStringLiteral("PH000100"));
    window->mnuReprintAssess_Click();
    ASSERT_EQ(platform.messages->boxes().size(), 1u);
    EXPECT_TRUE(platform.messages->last().text.contains(QStringLiteral("line refused")));
    EXPECT_EQ(staged(), QStringList{QStringLiteral("E042|CASH|PH000100|OLD|STALE|0|0|0|0||0|0|0|0|0|0|0")});
    EXPECT_TRUE(printed().isEmpty());
    EXPECT_TRUE(userLog().isEmpty());
    EXPECT_EQ(platform.programEnd->ended(), 0);
}

TEST_P(AssessmentCommandsTest, RevocationAsksOnUnpaidListsLogsOnlyWhatItRevokedAndReloads) {
    const QString question = QStringLiteral("Are you sure to revoke this request?");
    const QString revokedSql = QStringLiteral("SELECT COUNT(*) FROM billing.tbCashAssessment WHERE RecordStatus = 'R'");
    struct Case {
        const char* list;
        const char* ref;
        MsgBoxResult answer;
        QStringList messages;
        qint64 revokedAfter;
        bool logged;
        bool reloaded;
    };
    // Cases: a blank number does nothing, a paid list revokes nothing, No only reloads, and the
    // paid PH000300 is told nothing was revoked. The padded PH000100 is trimmed, and both of its
    // lines are revoked.
    const Case cases[] = {
        {"_4.2.1", "   ", vbYes, {}, 0, false, false},
        {"_4.1.1", "PH000100", vbYes, {}, 0, false, false},  // a paid list revokes nothing
        {"_4.2.1", "PH000100", vbNo, {question}, 0, false, true},
        {"_4.2.1", "PH000300", vbYes, {question, "No unpaid assessment carries this number. Nothing was revoked."}, 0,
         false, true},
        {"_4.2.1", " PH000100 ", vbYes, {question, "Request has been revoked."}, 2, true, true},
    };
    for (const Case& c : cases) {
        // NAME is planted in column 1, so a reload that replaces it shows up in the check below.
        onList(QString::fromLatin1(c.list), {QString::fromLatin1(c.ref), "NAME"});
        platform.messages->answer(c.answer);
        window->tbrPharma_ButtonClick(18);
        EXPECT_EQ(platform.messages->texts(), c.messages) << c.ref;
        EXPECT_EQ(count(revokedSql), c.revokedAfter) << c.ref;
        EXPECT_EQ(userLog().size(), c.logged ? 1 : 0) << c.ref;
        // Column 1 differing from NAME means the list was read again after the command.
        EXPECT_EQ(window->flexMSHList->textMatrix(1, 1) != QStringLiteral("NAME"), c.reloaded) << c.ref;
    }
    EXPECT_EQ(userLog(), QStringList{QStringLiteral("1234|Revoked Assessment. AssessSlip# : PH000100")});
    // The menu item takes the same way.
    onList(QStringLiteral("_4.2.1"), {"PH000200", "NAME"});
    platform.messages->answer(vbYes);
    // The menu item revokes PH000200's single line, which brings the revoked count from 2 to 3.
    window->command(QStringLiteral("mnuRevokeAssess"))->trigger();
    EXPECT_EQ(count(revokedSql), 3);
    EXPECT_EQ(platform.programEnd->ended(), 0);
}

TEST_P(AssessmentCommandsTest, RxMarksAreStoredAndShownOnUnitDoseRowsOnly) {
    db().execute(QStringLiteral("INSERT INTO station.tbNurseUnitDose (IDNum, ItemID, StationID, RequestDate) VALUES "
                                "('1001', 'PARA500', '3F', ?)"),
                 {QDateTime(QDate(2026, 1, 9), QTime(8, 0))});
    // MAX gives 1 while any row of 1001 is marked and 0 once all are cleared.
    const QString mark = QStringLiteral("SELECT MAX(RxMark) FROM station.tbNurseUnitDose WHERE IDNum = '1001'");
    struct Case { const char* list; const char* command; const char* shown; qint64 stored; };
    // On twice leaves one mark and one prefix. Off on another list changes neither the cell nor
    // the table. Off on "_3.1" clears both, and On sets them again.
    const Case cases[] = {
        {"_3.1", "mnuRxOn", "(RX)-DELA CRUZ, JUAN", 1},
        {"_3.1", "mnuRxOn", "(RX)-DELA CRUZ, JUAN", 1},
        {"_1.1", "mnuRxOFF", "OLD TEXT", 1},  // another list: nothing
        {"_3.1", "mnuRxOFF", "DELA CRUZ, JUAN", 0},
        {"_3.1", "mnuRxOn", "(RX)-DELA CRUZ, JUAN", 1},
    };
    for (const Case& c : cases) {
        // Each case plants the row afresh, with column 3 set to OLD TEXT, so every rewrite of the
        // shown text is visible.
        onList(QString::fromLatin1(c.list), {"H000001", " 1001 ", "DELA CRUZ, JUAN", "OLD TEXT", " DELA CRUZ, JUAN "});
        window->command(QString::fromLatin1(c.command))->trigger();
        EXPECT_EQ(window->flexMSHList->textMatrix(1, 3).toStdString(), c.shown) << c.command;
        EXPECT_EQ(count(mark), c.stored) << c.command;
    }
    // The list read again shows the stored mark.
    window->ClickTreeView();
    EXPECT_TRUE(window->flexMSHList->textMatrix(1, 3).startsWith(QStringLiteral("(RX)")));
    EXPECT_EQ(platform.programEnd->ended(), 0);
}

QX_ON_BOTH_ENGINES(AssessmentCommandsTest);

} // namespace
} // namespace qx::test
