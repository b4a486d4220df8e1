/*
 * Tests for the in-patient manual posting screen, frmEntry, written as parameterised TEST_P cases.
 * The fixture builds on frmEntryTest: it adds company ACME and an admitted patient 1001, then
 * swaps the global doctor component for a CountedDoctor wrapper so tests can check which codes
 * were searched. Each test opens a fresh screen with openScreen, usually finds a patient, and then
 * drives widgets. It checks labels, grid cells, focus, the message boxes recorded by
 * platform.messages and the windows shown modally. Global switches such as gSiteCode,
 * gSocializePricing, gVelmira and gShowColorAntibioticClass are set before the screen they affect
 * is opened.
 */
#include "frmEntryFixture.h"

#include "charging/ColorLegend.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "mainwindow/frmPharma.h"
#include "posting/PostingWindowOpeners.h"
#include "suite/ScreenPosting.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace qx::test {
namespace {

// A doctor file that counts the searches made on it.
class CountedDoctor : public Clinicians::Doctor {
public:
    // Wraps another Doctor held by shared_ptr, and each override forwards to it, so lookups still
    // hit the real doctor data.
    explicit CountedDoctor(std::shared_ptr<Clinicians::Doctor> real) : real_(std::move(real)) {}
    bool InitConnection(const QString& s) override { return real_->InitConnection(s); }
    bool Search(const QString& code) override {
        // The code is recorded before forwarding, exactly as passed, so order, repeats and
        // untrimmed spaces show: a direct hit on "d002 " records it twice.
        searched << code;
        return real_->Search(code);
    }
    QString DoctorCode() const override { return real_->DoctorCode(); }
    QString DoctorName() const override { return real_->DoctorName(); }
    // Public so that tests can clear it before the action under test and compare it afterwards.
    QStringList searched;

private:
    std::shared_ptr<Clinicians::Doctor> real_;
};

class frmEntryScreenTest : public frmEntryTest {
protected:
    // Returns early when the base fixture marks the run skipped, so no database work is done then.
    void SetUp() override {
        frmEntryTest::SetUp();
        if (IsSkipped())
            return;
        // Gives account ACME a company name, which the banner shows at lblPatInfo[7] for the
        // patient added next.
        db().execute(QStringLiteral("INSERT INTO build_file.tbCoCompany (AccountNum, Company) VALUES ('ACME', 'ACME CORP')"));
        addAdmittedPatient(db(), {.accountNum = QStringLiteral("ACME")});
        // Wraps whatever doctor component is installed now; the wrapper keeps it alive through its
        // shared_ptr, and from here on the screen searches through the wrapper.
        counted = std::make_shared<CountedDoctor>(gComponents.gDoctor);
        gComponents.gDoctor = counted;
    }
    // An issue to the patient, posted as this screen posts it.
    void addIssue(const QString& item, double quantity, const QString& dosage, const QDateTime& when,
                  const QString& idNum = QStringLiteral("1001")) {
        // Slip CS1 and the remarks are fixed; idNum defaults to 1001, the fixture's patient, so
        // issues are for that patient unless another one is passed.
        postAsTheScreensDo(gComponents.gDrug->Drug(),
                           {.idNum = idNum, .itemId = item, .when = when, .slip = QStringLiteral("CS1"),
                            .quantity = quantity, .dosage = dosage, .remarks = QStringLiteral("AFTER MEALS")});
    }
    // The same object that SetUp installs in gComponents.gDoctor, kept typed so tests can read its
    // searched list.
    std::shared_ptr<CountedDoctor> counted;
};

TEST_P(frmEntryScreenTest, BannerShowsTheFoundPatient) {
    db().execute(QStringLiteral("INSERT INTO build_file.tbCoExecutivePackage (IDNum, Package) VALUES ('1001', 'GOLD PACKAGE')"));
    auto form = openScreen();
    // The leading space is dropped on find: txtFind ends up holding "1001".
    find(*form, QStringLiteral(" 1001"));
    // Slots 5 and 6 are empty only to keep the array indices in line with lblPatInfo; the loop
    // below never compares them.
    const QString expected[] = {QStringLiteral("H000001"), QStringLiteral("3F - STATION 3F"),
                                QStringLiteral("DELA CRUZ, JUAN SANTOS"), QStringLiteral("DOCTOR D001, TEST"),
                                QStringLiteral("301 (3F)"), QString(), QString(), QStringLiteral("ACME CORP"),
                                suite::InpatientFilePatient::ageOn(QDate(1970, 5, 17), QDate::currentDate()),
                                QStringLiteral("M")};
    for (int i : {0, 1, 2, 3, 4, 7, 8, 9})
        EXPECT_EQ(form->lblPatInfo[i]->text(), expected[i]) << i;
    EXPECT_EQ(form->txtFind->text(), QStringLiteral("1001"));
    EXPECT_EQ(form->txtDocCode->text(), QStringLiteral("D001"));
    EXPECT_TRUE(form->lblExecPackage->isVisible());
    EXPECT_EQ(form->lblExecPackage->text(), QStringLiteral("GOLD PACKAGE"));
    EXPECT_FALSE(form->lblMarkUp->isVisible());
    EXPECT_FALSE(form->lblVelmira->isVisible());
    // The first find opens the editor on Code of line 1.
    EXPECT_EQ(form->grdItemList->row(), 1);
    EXPECT_EQ(form->grdItemList->col(), 1);
    EXPECT_TRUE(form->txtEntry()->isVisible());
    // Find stays disabled while the box still holds the number just found, and any edit enables it
    // again.
    EXPECT_FALSE(form->cmdFind->isEnabled());
    form->txtFind->setText(QStringLiteral("100"));
    EXPECT_TRUE(form->cmdFind->isEnabled());
}

TEST_P(frmEntryScreenTest, ChargeSlipNumberBySiteAndSwitch22) {
    // Terminal user 1234 has charge slip counter 57, which appears as "000057" inside the QVH slip
    // number.
    db().execute(QStringLiteral("INSERT INTO tbChargeSlipTerminal (UserID, ChargeSlip) VALUES ('1234', 57)"));
    struct Case { const char* site; bool switch22; const char* slip; };
    for (const Case& c : {Case{"QVH", true, "C000057M"}, Case{"DEMO", true, "1001-0001"}, Case{"DEMO", false, "00000001"}}) {
        SCOPED_TRACE(c.site);
        gSiteCode = QString::fromLatin1(c.site);
        setPharmaSwitch(QStringLiteral("22"), c.switch22);
        // A new screen on each pass, opened after the site code and switch 22 are set for that
        // case.
        auto form = openScreen();
        find(*form, QStringLiteral("1001"));
        EXPECT_EQ(form->lblPatInfo[5]->text(), QString::fromLatin1(c.slip));
    }
}

TEST_P(frmEntryScreenTest, RoomClassAndMarkUpOnlyWithSocializedPricingAndARow) {
    db().execute(QStringLiteral("INSERT INTO build_file.tbCoRoomClass (RoomClassID, RoomClass, MarkUp) VALUES ('A', 'PRIVATE', 10)"));
    // Patient 1002 has no room, so no room class row applies to him.
    addAdmittedPatient(db(), {.idNum = QStringLiteral("1002"), .roomId = QString()});
    // Pricing is not socialized here, so the mark-up label stays hidden and empty even though a
    // room class row exists.
    auto plain = openScreen();
    find(*plain, QStringLiteral("1001"));
    EXPECT_FALSE(plain->lblMarkUp->isVisible());
    EXPECT_EQ(plain->lblMarkUp->text(), QString());

    gSocializePricing = true;
    auto form = openScreen();
    find(*form, QStringLiteral("1001"));
    EXPECT_TRUE(form->lblMarkUp->isVisible());
    EXPECT_TRUE(form->lblRoomClass->isVisible());
    EXPECT_EQ(form->lblMarkUp->text(), QStringLiteral("10"));
    EXPECT_EQ(form->lblRoomClass->text(), QStringLiteral("PRIVATE"));
    // A line entered for him stays his: finding the next patient, who has no room row, leaves
    // neither his mark-up nor his line (let go at the discard question) for that patient.
    form->grdItemList->setTextMatrix(1, 1, QStringLiteral("PARA500"));
    // Queues Yes for that question so the find goes on to patient 1002.
    platform.messages->answer(vbYes);
    find(*form, QStringLiteral("1002"));
    EXPECT_EQ(platform.messages->last().text, QStringLiteral("You have unsaved entry.  Do you wish to discard it?"));
    EXPECT_EQ(form->txtFind->text(), QStringLiteral("1002"));
    EXPECT_EQ(form->lblMarkUp->text(), QString());
    EXPECT_FALSE(form->lblMarkUp->isVisible());
    EXPECT_FALSE(form->lblRoomClass->isVisible());
    EXPECT_EQ(form->grdItemList->textMatrix(1, 1), QString());
}

TEST_P(frmEntryScreenTest, SponsorshipLabelFollowsThePatient) {
    // Only 1001 has a sponsorship row, so the label must show for him and hide again on the next
    // find.
    gVelmira = true;
    addAdmittedPatient(db(), {.idNum = QStringLiteral("1002")});
    db().execute(QStringLiteral("INSERT INTO build_file.tbCoVelmiraPatient (PatientID, Velmira) VALUES ('1001', 1)"));
    auto form = openScreen();
    find(*form, QStringLiteral("1001"));
    EXPECT_TRUE(form->lblVelmira->isVisible());
    find(*form, QStringLiteral("1002"));
    EXPECT_FALSE(form->lblVelmira->isVisible());
}

TEST_P(frmEntryScreenTest, ColourCodingMakesTheWindowTallerWithTheLegend) {
    // Antibiotic classes 1 to 4 fill the red, blue, green and orange legend labels in that order,
    // each prefixed with "- ".
    for (const char* row : {"('1', 'RESERVED')", "('2', 'RESTRICTED')", "('3', 'FIRST LINE')", "('4', 'SECOND LINE')"})
        db().execute(QStringLiteral("INSERT INTO tbInvAntibioticClass (AntibioticClassID, AntibioticClass) VALUES ") +
                     QString::fromLatin1(row));
    auto plain = openScreen();
    // Without colour coding the window keeps its normal height and the legend labels stay empty.
    EXPECT_EQ(plain->height(), twipsToPixels(frmEntry::kNormalHeight));
    EXPECT_EQ(plain->ColorLegendFrame->lblRed->text(), QString());

    gShowColorAntibioticClass = true;
    auto form = openScreen();
    // With colour coding the window is 9090 twips tall, converted to pixels for the comparison.
    EXPECT_EQ(form->height(), twipsToPixels(9090));
    const ColorLegend& legend = *form->ColorLegendFrame;
    EXPECT_EQ(legend.title(), QStringLiteral("LEGEND: Grid Font Color"));
    EXPECT_EQ(legend.lblRed->text(), QStringLiteral("- RESERVED"));
    EXPECT_EQ(legend.lblBlue->text(), QStringLiteral("- RESTRICTED"));
    EXPECT_EQ(legend.lblGreen->text(), QStringLiteral("- FIRST LINE"));
    EXPECT_EQ(legend.lblOrange->text(), QStringLiteral("- SECOND LINE"));
    EXPECT_TRUE(form->fraPrevious->isVisible());
}

TEST_P(frmEntryScreenTest, DoctorLookUp) {
    addAdmittedPatient(db(), {.idNum = QStringLiteral("1002"), .doctorId = QStringLiteral("D002")});
    struct Case {
        const char* name;
        bool gridEnabled;
        const char* typed;
        // Empty string: the picker opens and returns nothing, as a cancel does.
        const char* picked;  // nullptr: the picker must not open
        // Codes expected to reach Doctor::Search, in order.
        QStringList searched;
        const char* code;
        const char* caption;
        const char* message;
        // True when focus should move to the grid or its editor, false when it should stay on the
        // doctor code box.
        bool gridFocused;
    };
    // Traces: "DOC" misses, so the picker is asked with "DOC"; it returns D002, which is searched
    // and found. A cancelled picker leaves code and caption as they were. A picked but unknown
    // code X9 empties the box and warns.
    const Case cases[] = {
        {"found at once", true, "d002 ", nullptr, {"d002 ", "d002 "}, "D002", " DR. TEST DOCTOR D002", nullptr, true},
        {"found, grid disabled", false, "D002", nullptr, {"D002", "D002"}, "D002", " DR. TEST DOCTOR D002", nullptr, false},
        {"chosen in the picker", true, "DOC", "D002", {"DOC", "D002"}, "D002", " DR. TEST DOCTOR D002", nullptr, true},
        {"picker cancelled", true, "DOC", "", {"DOC"}, "DOC", "CAPTION", nullptr, false},
        {"picked but unknown", true, "", "X9", {"", "X9"}, "", "CAPTION", "Doctor's code is not found.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = openScreen();
        form->grdItemList->setEnabled(c.gridEnabled);
        // A sentinel caption, so cases that find no doctor can be seen to leave the doctor caption
        // untouched.
        form->lblPatInfo[3]->setText(QStringLiteral("CAPTION"));
        form->txtDocCode->setText(QString::fromLatin1(c.typed));
        form->txtDocCode->setFocus();
        // Lets focus settle before the counters are cleared, so only what the Return key does is
        // measured.
        QApplication::processEvents();
        counted->searched.clear();
        doctors->asked.clear();
        doctors->choice = QString::fromLatin1(c.picked ? c.picked : "");
        platform.messages->clear();

        pressKey(form->txtDocCode, Qt::Key_Return, QStringLiteral("\r"));
        QApplication::processEvents();

        EXPECT_EQ(counted->searched, c.searched);
        EXPECT_EQ(doctors->asked, c.picked ? QStringList{QString::fromLatin1(c.typed)} : QStringList{});
        EXPECT_EQ(form->txtDocCode->text(), QString::fromLatin1(c.code));
        EXPECT_EQ(form->lblPatInfo[3]->text(), QString::fromLatin1(c.caption));
        EXPECT_EQ(platform.messages->texts(), c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList{});
        if (c.message) {
            EXPECT_EQ(platform.messages->last().style, vbExclamation);
        }
        EXPECT_EQ(form->grdItemList->hasFocus() || form->txtEntry()->hasFocus(), c.gridFocused);
        if (!c.gridFocused) {
            EXPECT_TRUE(form->txtDocCode->hasFocus());
        }
    }
}

TEST_P(frmEntryScreenTest, ProfileFollowsTheCurrentLine) {
    addItem(db());
    // Two issues for 1001, on January 6 and January 7, plus one on January 7 for 1002 that must
    // not appear in his profile.
    addIssue(QStringLiteral("PARA500"), 2, QStringLiteral("1 TAB Q4H"), QDateTime(QDate(2026, 1, 6), QTime(9, 0)));
    addIssue(QStringLiteral("PARA500"), 4, QStringLiteral("1 TAB Q6H"), QDateTime(QDate(2026, 1, 7), QTime(9, 0)));
    addIssue(QStringLiteral("PARA500"), 9, QStringLiteral("OTHER"), QDateTime(QDate(2026, 1, 7), QTime(9, 0)),
             QStringLiteral("1002"));
    auto form = openScreen();
    find(*form, QStringLiteral("1001"));
    FlexGrid& profile = *form->flexMSHPrevious;
    EXPECT_EQ(profile.rows(), 2);  // line 1 is empty
    EXPECT_FALSE(profile.isEnabled());
    EXPECT_EQ(profile.formatString(), ItemProfile::kItemLayout);

    form->grdItemList->setTextMatrix(1, 1, QStringLiteral("PARA500"));
    form->grdItemList->setRow(2);
    form->grdItemList->setRow(1);
    QApplication::processEvents();
    // Header plus 1001's two issues, newest first: the January 7 issue of 4 comes before the
    // January 6 one.
    ASSERT_EQ(profile.rows(), 3);
    EXPECT_TRUE(profile.isEnabled());
    EXPECT_EQ(profile.textMatrix(0, 0), QStringLiteral("Trans. Date "));
    EXPECT_EQ(profile.textMatrix(1, 3), QStringLiteral("1 TAB Q6H"));
    EXPECT_EQ(profile.textMatrix(1, 2), QStringLiteral("4"));
    EXPECT_EQ(profile.textMatrix(2, 3), QStringLiteral("1 TAB Q4H"));
    // Column 0 takes a sixth of the grid's width in twips, rounded; for example, 600 twips wide
    // gives a width of 100.
    EXPECT_EQ(profile.colWidth(0), int(std::lround(pixelsToTwips(profile.width()) / 6.0)));

    // A click on an empty line empties the profile again and disables it.
    form->grdItemList->setRow(2);
    QApplication::processEvents();
    EXPECT_EQ(profile.rows(), 2);
    EXPECT_EQ(profile.textMatrix(1, 0), QString());
    EXPECT_FALSE(profile.isEnabled());
}

TEST_P(frmEntryScreenTest, PostedListReceivesTheTrimmedAdmission) {
    QStringList received;
    // Replaces the posted-list window with a stub that records the IDNum it is given.
    RegisterWindowOpener(QStringLiteral("frmListPosted"), [&](const WindowValues& in) {
        received << in.value(QStringLiteral("IDNum")).toString();
        return WindowValues{};
    });
    auto form = openScreen();
    form->cmdPosted->click();
    form->txtFind->setText(QStringLiteral(" 1001 "));
    form->cmdPosted->click();
    // With the find box empty an empty id is passed; the padded " 1001 " arrives trimmed.
    EXPECT_EQ(received, (QStringList{QString(), QStringLiteral("1001")}));
}

// Closing asks while a line is entered, complete or not; an empty grid closes at once.
TEST_P(frmEntryScreenTest, ClosingAsksWhileALineIsEntered) {
    auto form = openScreen();
    find(*form, QStringLiteral("1001"));
    for (int col : {1, 5, 6, 8})
        form->grdItemList->setTextMatrix(1, col, col == 1 ? QStringLiteral("PARA500") : QStringLiteral("2"));
    // No keeps the screen open with the line intact.
    platform.messages->answer(vbNo);
    form->cmdClose->click();
    EXPECT_EQ(platform.messages->last().text, QStringLiteral("You have unsaved entry.  Do you wish to exit?"));
    EXPECT_EQ(platform.messages->last().style, vbInformation + vbYesNo + vbDefaultButton2);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->grdItemList->textMatrix(1, 1), QStringLiteral("PARA500"));

    // With column 8 cleared the line is incomplete, yet Escape in the find box still asks before
    // exiting.
    form->grdItemList->setTextMatrix(1, 8, QString());
    platform.messages->clear();
    pressKey(form->txtFind, Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_EQ(platform.messages->last().text, QStringLiteral("You have unsaved entry.  Do you wish to exit?"));
    EXPECT_TRUE(form->isVisible());

    // With every filled cell now empty the grid holds nothing, so Escape closes at once without a
    // box.
    for (int col : {1, 5, 6})
        form->grdItemList->setTextMatrix(1, col, QString());
    platform.messages->clear();
    pressKey(form->txtFind, Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_TRUE(platform.messages->boxes().empty());
    EXPECT_FALSE(form->isVisible());
}

TEST_P(frmEntryScreenTest, MenuCommandAndToolbarButtonOpenTheScreenModally) {
    // Registers the openers that let the main window's menu command and toolbar button reach
    // frmEntry.
    RegisterPostingWindowOpeners();
    frmPharma mainWindow;
    int opened = 0;
    // Runs while each modal frmEntry is shown: the grid is disabled until a patient is found, and
    // closing the form ends the modal show.
    platform.modal->onShow<frmEntry>([&](frmEntry& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Manual Posting ( IN-PATIENT )"));
        EXPECT_FALSE(form.grdItemList->isEnabled());
        find(form, QStringLiteral("1001"));
        EXPECT_EQ(form.lblPatInfo[2]->text(), QStringLiteral("DELA CRUZ, JUAN SANTOS"));
        ++opened;
        form.close();
    });
    mainWindow.command(QStringLiteral("mnuManualInPatient"))->trigger();
    // Toolbar button 4 opens the same screen as the menu command.
    mainWindow.tbrPharma_ButtonClick(4);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(platform.modal->shown(), (QStringList{QStringLiteral("qx::frmEntry"), QStringLiteral("qx::frmEntry")}));
}

// Instantiates the TEST_P cases above; parameterised tests run only once their suite is
// instantiated.
QX_ON_BOTH_ENGINES(frmEntryScreenTest);

} // namespace
} // namespace qx::test
