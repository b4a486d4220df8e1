/*
 * Tests the find step of the pharmacy charge-entry window for admitted patients. The helper admit
 * adds an admission with its own patient, then applies one Condition by setting billing or
 * discharge dates, adding a cleared discharge notice, or flagging the patient as cash-basis or as
 * bringing their own medicines. Each test scripts the supervisor dialog and message-box answers
 * before calling find. It then checks, in order, the boxes shown, whether the patient loaded into
 * the labels and grid, and the e-cart and restricted-items flags the form keeps. Further cases
 * cover a schema without the Unrestricted column, flags across later finds, refused finds and the
 * admission picker.
 */
#include "SupervisorWindow.h"
#include "frmEntryFixture.h"

#include "platform/FlexGrid.h"
#include "shell/frmDeletePassword.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qx::test {
namespace {

// A fixed past time serves as the bill, discharge, notice and clearance date wherever a condition
// needs an earlier bill, as opposed to BilledToday's early time on the current date.
const QDateTime kEarlierBill(QDate(2026, 1, 9), QTime(17, 0));

// One account condition put on an admission.
enum class Condition { Plain, BilledToday, NoLateCharges, BillClosed, Cleared, CashBasis, OwnMedicines, CashBasisOwnMedicines };

class frmEntryFindTest : public frmEntryTest {
protected:
    // An admission with its own patient and the condition in place.
    void admit(const QString& id, Condition condition) {
        // Hospital number "H"+id and last name "PATIENT "+id make each admission's patient
        // distinct; the expectations rebuild these strings, for example "PATIENT 2101, ANA".
        AdmissionSpec spec{.idNum = id,
                           .person = {.hospNum = QStringLiteral("H") + id, .lastName = QStringLiteral("PATIENT ") + id,
                                      .firstName = QStringLiteral("ANA"), .middleName = QString()}};
        if (condition == Condition::BilledToday)
            spec.billingDate = QDateTime(QDate::currentDate(), QTime(0, 5));
        // Setting both dates makes no-late-charges; BillClosed below sets only the billing date.
        if (condition == Condition::NoLateCharges) {
            spec.billingDate = kEarlierBill;
            spec.dischargeDate = kEarlierBill;
        }
        if (condition == Condition::BillClosed)
            spec.billingDate = kEarlierBill;
        addAdmittedPatient(db(), spec);
        // A closed bill is also cash-basis and cleared, to show that those checks are skipped.
        if (condition == Condition::BillClosed || condition == Condition::Cleared)
            db().execute(QStringLiteral("INSERT INTO patient_data.tbDischargeNotice (IDNum, DepartmentID, NoticeDate, "
                                        "ClearDate) VALUES (?, 'PH', ?, ?)"),
                         {id, kEarlierBill, kEarlierBill});
        // CashBasisOwnMedicines sets both this flag and the own-medicines flag below.
        if (condition == Condition::BillClosed || condition == Condition::CashBasis ||
            condition == Condition::CashBasisOwnMedicines)
            db().execute(QStringLiteral("UPDATE patient_data.tbPatient SET CashBasisOnly = 1 WHERE IDNum = ?"), {id});
        if (condition == Condition::OwnMedicines || condition == Condition::CashBasisOwnMedicines)
            db().execute(QStringLiteral("UPDATE patient_data.tbPatient2 SET PatientsMed = 1 WHERE IdNum = ?"), {id});
    }
    // The supervisor dialog approves or refuses when shown.
    void supervisorAnswers(bool approve) {
        // Code "9001" approves and an empty code refuses.
        answerSupervisorWindow(*platform.modal, db(), approve ? QStringLiteral("9001") : QString());
    }
    // frmDeletePassword is the supervisor dialog here; tests compare counts before and after a
    // find.
    int supervisorShown() const { return int(platform.modal->shown().count(QStringLiteral("qx::frmDeletePassword"))); }
};

// An expected message box: its text, button or icon style, and title.
struct Box { const char* text; int style; const char* title; };

// The cases show the order of checks. A bill closed today or closed to late charges stops at once,
// with no supervisor. A closed bill asks the supervisor first; after a refusal, switch 1 offers
// Yes/No, and Yes loads with the e-cart location. A cleared patient is refused. For cash basis,
// switch 1 asks Yes/No; without switch 1, the patient loads restricted to non-restricted items.
// The own-medicines notice comes last.
TEST_P(frmEntryFindTest, ChecksDecideInOrder) {
    // Lead-in naming the patient and admission, with a trailing space, substituted for "%2" in
    // expected texts.
    const QString cashLeadIn = QStringLiteral("PATIENT %1, ANA ( with Admission # %1 ) ");
    struct Case {
        const char* name;
        Condition condition;
        bool switch1;
        int supervisor;  // -1 not shown, 0 refuses, 1 approves
        std::vector<MsgBoxResult> answers;
        std::vector<Box> boxes;  // "%1" in a text stands for the admission
        bool loads, eCart, restricted;
    };
    const Case cases[] = {
        {"plain", Condition::Plain, false, -1, {}, {}, true, false, false},
        {"billed today", Condition::BilledToday, true, -1, {},
         {{"Patient's bill has been closed today.  Please verify with Billing section.", vbInformation, "MESSAGE"}},
         false, false, false},
        {"no late charges", Condition::NoLateCharges, true, -1, {},
         {{"The Patient's account is not open for Late Charges. Kindly coordinate with the PARS Section!", vbInformation,
           "MESSAGE"}},
         false, false, false},
        {"closed, supervisor approves", Condition::BillClosed, true, 1, {}, {}, true, false, false},
        {"closed, switch 1, Yes", Condition::BillClosed, true, 0, {vbYes},
         {{"Patient bill is closed. Would you like to proceed?", vbYesNo, "MESSAGE"}}, true, true, false},
        {"closed, switch 1, No", Condition::BillClosed, true, 0, {vbNo},
         {{"Patient bill is closed. Would you like to proceed?", vbYesNo, "MESSAGE"}}, false, false, false},
        {"closed, switch 1 off", Condition::BillClosed, false, 0, {},
         {{"Patient bill is closed.  You are not allowed to enter charges.", vbInformation, "MESSAGE"}}, false, false,
         false},
        {"cleared", Condition::Cleared, false, -1, {},
         {{"The Patient is already cleared.  Please verify with Billing section.", vbInformation, "MESSAGE"}}, false,
         false, false},
        {"cash basis, switch 1, Yes", Condition::CashBasis, true, -1, {vbYes},
         {{"%2is for cash basis only. Would you like to proceed?", vbYesNo, "MESSAGE"}}, true, true, false},
        {"cash basis, switch 1, No", Condition::CashBasis, true, -1, {vbNo},
         {{"%2is for cash basis only. Would you like to proceed?", vbYesNo, "MESSAGE"}}, false, false, false},
        {"cash basis, restricted", Condition::CashBasisOwnMedicines, false, -1, {},
         {{"%2is for cash basis only. Only non-restricted items are available for charging.", vbInformation, "Quillax"},
          {"This patient is tagged under patients med.", vbInformation, "Message"}},
         true, false, true},
        {"own medicines", Condition::OwnMedicines, false, -1, {},
         {{"This patient is tagged under patients med.", vbInformation, "Message"}}, true, false, false},
    };
    // Each case gets a fresh admission number from 2001, so rows from earlier cases are not found.
    int id = 2001;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString admission = QString::number(id++);
        admit(admission, c.condition);
        setPharmaSwitch(QStringLiteral("1"), c.switch1);
        // A supervisor answer is scripted only for cases that expect the dialog.
        if (c.supervisor >= 0)
            supervisorAnswers(c.supervisor == 1);
        const int supervisorBefore = supervisorShown();
        platform.messages->clear();
        // Answers are queued in the order the boxes will ask for them.
        for (MsgBoxResult a : c.answers)
            platform.messages->answer(a);

        auto form = openScreen();
        find(*form, admission);

        EXPECT_EQ(supervisorShown() - supervisorBefore, c.supervisor >= 0 ? 1 : 0);
        const auto& boxes = platform.messages->boxes();
        ASSERT_EQ(boxes.size(), c.boxes.size());
        for (size_t i = 0; i < boxes.size(); ++i) {
            QString expected = QString::fromUtf8(c.boxes[i].text);
            // For admission 2009 this yields "PATIENT 2009, ANA ( with Admission # 2009 ) is for
            // cash basis only...".
            expected.replace(QStringLiteral("%2"), cashLeadIn.arg(admission));
            EXPECT_EQ(boxes[i].text, expected);
            EXPECT_EQ(boxes[i].style, c.boxes[i].style);
            EXPECT_EQ(boxes[i].title, QString::fromUtf8(c.boxes[i].title));
        }
        // The first patient label holds the hospital number, "H" followed by the admission number.
        EXPECT_EQ(form->lblPatInfo[0]->text(), c.loads ? QStringLiteral("H") + admission : QString());
        EXPECT_EQ(form->grdItemList->isEnabled(), c.loads);
        EXPECT_EQ(form->txtFind->text(), c.loads ? admission : QString());
        EXPECT_EQ(form->blnUseECartLocation(), c.eCart);
        EXPECT_EQ(form->blnRestrictedItemsOnly(), c.restricted);
    }
}

// With the Unrestricted column dropped, restricted charging is impossible: the cash-basis patient
// gets a critical WARNING box instead, the find box is emptied and focused, and nothing loads. The
// own-medicines notice still follows.
TEST_P(frmEntryFindTest, CashBasisWithoutTheRestrictionColumnWarnsAndEmptiesTheBox) {
    ChangeSchema(db(), QStringLiteral("ALTER TABLE tbInvMaster DROP COLUMN Unrestricted"));
    admit(QStringLiteral("2101"), Condition::CashBasisOwnMedicines);
    auto form = openScreen();
    EXPECT_FALSE(form->blnHasUnrestrictedColumn());
    find(*form, QStringLiteral("2101"));
    EXPECT_EQ(platform.messages->texts(),
              (QStringList{QStringLiteral("PATIENT 2101, ANA ( with Admission # 2101 ) is for cash basis only. Please "
                                          "verify with the billing section."),
                           QStringLiteral("This patient is tagged under patients med.")}));
    EXPECT_EQ(platform.messages->boxes()[0].style, vbCritical);
    EXPECT_EQ(platform.messages->boxes()[0].title, QStringLiteral("WARNING"));
    EXPECT_EQ(form->txtFind->text(), QString());
    EXPECT_TRUE(form->txtFind->hasFocus());
    EXPECT_EQ(form->lblPatInfo[2]->text(), QString());
    EXPECT_FALSE(form->grdItemList->isEnabled());
}

// The e-cart choice made by answering Yes for 2201 stays set after finding the plain admission
// 2202 on the same form, while a newly opened screen starts without it.
TEST_P(frmEntryFindTest, ECartLocationSurvivesALaterFind) {
    admit(QStringLiteral("2201"), Condition::CashBasis);
    admit(QStringLiteral("2202"), Condition::Plain);
    setPharmaSwitch(QStringLiteral("1"), true);
    platform.messages->answer(vbYes);
    auto form = openScreen();
    find(*form, QStringLiteral("2201"));
    ASSERT_TRUE(form->blnUseECartLocation());
    find(*form, QStringLiteral("2202"));
    EXPECT_EQ(form->txtFind->text(), QStringLiteral("2202"));
    EXPECT_TRUE(form->blnUseECartLocation());
    EXPECT_TRUE(openScreen()->blnUseECartLocation() == false);
}

// A find refused because the bill closed today leaves the earlier patient in place: the find box,
// global patient, name label, restriction flag, enabled grid and typed grid cell all stay as they
// were.
TEST_P(frmEntryFindTest, RefusedFindKeepsThePatientShownBefore) {
    admit(QStringLiteral("2301"), Condition::CashBasis);
    admit(QStringLiteral("2302"), Condition::BilledToday);
    auto form = openScreen();
    find(*form, QStringLiteral("2301"));
    ASSERT_TRUE(form->blnRestrictedItemsOnly());
    // A typed cell is written so the test can show that the refused find does not clear the grid.
    form->grdItemList->setTextMatrix(1, 1, QStringLiteral("PARA500"));

    find(*form, QStringLiteral("2302"));
    EXPECT_EQ(platform.messages->last().text,
              QStringLiteral("Patient's bill has been closed today.  Please verify with Billing section."));
    EXPECT_EQ(form->txtFind->text(), QStringLiteral("2301"));
    EXPECT_EQ(gComponents.gPatient->AdmissionNumber(), QStringLiteral("2301"));
    EXPECT_EQ(form->lblPatInfo[2]->text(), QStringLiteral("PATIENT 2301, ANA"));
    EXPECT_TRUE(form->blnRestrictedItemsOnly());
    EXPECT_TRUE(form->grdItemList->isEnabled());
    EXPECT_EQ(form->grdItemList->textMatrix(1, 1), QStringLiteral("PARA500"));
}

// Empty or non-numeric text opens the admission picker with that text; an empty choice cancels
// silently and nothing loads. A numeric admission that does not exist gives the not-found box
// without asking the picker, so the query count stays at 3.
TEST_P(frmEntryFindTest, NameOpensThePickerAndNotFoundIsTold) {
    admit(QStringLiteral("2401"), Condition::Plain);
    auto form = openScreen();
    admissions->choice = QString();
    find(*form, QString());
    find(*form, QStringLiteral("PATIENT"));
    EXPECT_EQ(admissions->asked, (QStringList{QString(), QStringLiteral("PATIENT")}));
    EXPECT_TRUE(platform.messages->boxes().empty());
    EXPECT_FALSE(form->grdItemList->isEnabled());

    admissions->choice = QStringLiteral("2401");
    // Lower-case text is passed to the picker as typed; the chosen 2401 then loads and disables
    // the find button.
    find(*form, QStringLiteral("patient"));
    EXPECT_EQ(form->txtFind->text(), QStringLiteral("2401"));
    EXPECT_TRUE(form->grdItemList->isEnabled());
    EXPECT_FALSE(form->cmdFind->isEnabled());

    find(*form, QStringLiteral("9999"));
    EXPECT_EQ(platform.messages->last().text, QStringLiteral("Patient number not found!"));
    EXPECT_EQ(platform.messages->last().style, vbInformation);
    EXPECT_EQ(platform.messages->last().title, QStringLiteral("Quillax"));
    EXPECT_EQ(admissions->asked.size(), 3);
}

QX_ON_BOTH_ENGINES(frmEntryFindTest);

} // namespace
} // namespace qx::test
