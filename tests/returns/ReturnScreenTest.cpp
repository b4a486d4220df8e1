/*
 * Tests the in-patient and out-patient return screens in both return and adjustment modes, each
 * one over the fixture's fresh database with scripted pickers. Each test opens a form through the
 * fixture's open and find helpers. It then checks the caption and grid layout, the Kelvarin
 * widening, the patient look-ups that refuse closed accounts, the banner slots, the doctor pick,
 * the posted-list opener and the menu commands. The look-up tests run every case twice: on an
 * empty form, and after a patient is loaded. This shows that a refusal leaves the loaded patient
 * in place.
 */
#include "SupervisorWindow.h"
#include "ReturnScreenFixture.h"

#include "charging/ChargeGrid.h"
#include "platform/Twips.h"
#include "returns/ReturnWindowOpeners.h"
#include "shell/WindowOpeners.h"
#include "shell/frmDeletePassword.h"

#include <QGroupBox>

namespace qx::test {
namespace {

using Screen = ReturnScreen;

// Each case gets its own newly opened form, so the captions and layouts of the two forms and two
// modes never share state.
TEST_P(ReturnScreenTest, OpensEmptyWithTheCaptionOfItsFormAndMode) {
    struct Case { bool inPatient; qint16 mode; const char* caption; };
    const Case cases[] = {
        {true, Screen::kReturn, "Post Returned Medicines ( IN-PATIENT )"},
        {true, Screen::kAdjustment, "Adjust Posted Medicines ( IN-PATIENT )"},
        {false, Screen::kReturn, "Post Returned Medicines ( OUT-PATIENT )"},
        {false, Screen::kAdjustment, "Adjust Posted Medicines ( OUT-PATIENT )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        std::unique_ptr<Screen> form;
        if (c.inPatient)
            form = open<frmReturn>(c.mode);
        else
            form = open<frmReturnOP>(c.mode);
        EXPECT_EQ(form->windowTitle(), QString::fromLatin1(c.caption));
        FlexGrid& grid = *form->flexMSEntry;
        // Row 0 holds the headers read below, so 31 rows leave 30 entry rows; only the last header
        // differs in spelling between the two forms.
        EXPECT_EQ(grid.rows(), 31);
        EXPECT_EQ(grid.cols(), 14);
        QStringList headers;
        for (int col = 0; col < grid.cols(); ++col)
            headers << grid.textMatrix(0, col).trimmed();
        EXPECT_EQ(headers, (QStringList{"Charge Slip", "Code", "Product Description", "Brand Name", "Qty. Issued",
                                        "Quantity", "Stock", "Amount", "Remarks",
                                        c.inPatient ? "Orig. Amount" : "Orig Amount", "", "", "", "Orig Amount"}));
        // Brand Name and columns 8 to 12 are expected at width zero on both forms; the in-patient
        // widths are the wider set.
        const std::vector<int> widths = c.inPatient
                                            ? std::vector<int>{1728, 1056, 4320, 0, 1728, 1728, 1728, 1728, 0, 0, 0, 0, 0, 1452}
                                            : std::vector<int>{1272, 1032, 3180, 0, 1272, 1272, 1272, 1272, 0, 0, 0, 0, 0, 1428};
        for (int col = 0; col < 14; ++col)
            EXPECT_EQ(grid.colWidth(col), widths[static_cast<size_t>(col)]) << col;
        EXPECT_EQ(grid.fixedCols(), 0);
        EXPECT_EQ(form->width(), twipsToPixels(c.inPatient ? 10680 : 10500));
        // Every column is exempt except 1 (Code) and 5 (Quantity); for example column 0, Charge
        // Slip, gives true and column 5 gives false.
        for (int col = 0; col < 14; ++col)
            EXPECT_EQ(form->ExcemptCol(col), col != 1 && col != 5) << col;
        // With no patient found yet, the grid and the save and clear buttons stay disabled, Frame2
        // is hidden and the find box holds focus.
        EXPECT_FALSE(grid.isEnabled());
        EXPECT_FALSE(form->cmdSave->isEnabled());
        EXPECT_FALSE(form->cmdPrintSave->isEnabled());
        EXPECT_FALSE(form->cmdClearRow->isEnabled());
        EXPECT_FALSE(form->Frame2->isVisibleTo(form.get()));
        EXPECT_TRUE(form->txtFind->hasFocus());
        // A click on the disabled grid opens nothing; closing asks nothing.
        form->chargeGrid()->openEditor();
        EXPECT_FALSE(form->chargeGrid()->isEditorVisible());
        // Closing a form with no entries must raise no message box and must hide the form.
        form->cmdClose->click();
        EXPECT_TRUE(platform.messages->boxes().empty());
        EXPECT_FALSE(form->isVisible());
    }
}

// The Kelvarin flag is written to tbHospitalInfo and the switches are reloaded, so the forms
// opened afterwards read it.
TEST_P(ReturnScreenTest, KelvarHospitalsWidenTheWindowByTheBrandNameColumn) {
    db().execute(QStringLiteral("DELETE FROM patient_data.tbHospitalInfo"));
    db().execute(QStringLiteral("INSERT INTO patient_data.tbHospitalInfo (Kelvarin) VALUES (1)"));
    gPharmaSwitches.Load(db(), QString());
    auto in = open<frmReturn>();
    EXPECT_EQ(in->BrandNameColWidth(), 3000);
    EXPECT_EQ(in->flexMSEntry->colWidth(Screen::colBrandName), 3000);
    // The in-patient form grows by its 3000-wide Brand Name column: 10680 plus 3000, each
    // converted separately; Frame1 keeps its 240 inset.
    EXPECT_EQ(in->width(), twipsToPixels(10680) + twipsToPixels(3000));
    EXPECT_EQ(in->Frame1->width(), twipsToPixels(10680 - 240) + twipsToPixels(3000));
    // A second load widens nothing further.
    in->Form_Load();
    EXPECT_EQ(in->width(), twipsToPixels(10680) + twipsToPixels(3000));
    auto out = open<frmReturnOP>();
    // The out-patient form gets a narrower 2000 Brand Name column and grows by that width.
    EXPECT_EQ(out->flexMSEntry->colWidth(Screen::colBrandName), 2000);
    EXPECT_EQ(out->width(), twipsToPixels(10500) + twipsToPixels(2000));
}

// In-patient look-ups over admissions in every state the checks refuse, with admission 1001
// loaded first or not: a refusal keeps the loaded patient in the box, the banner and the grid.
TEST_P(ReturnScreenTest, InPatientLookUpRefusesClosedAccounts) {
    // Today serves both as 1004's billing date (bill closed today) and as the clear date of the
    // discharge notices below.
    const QDateTime today = QDateTime::currentDateTime();
    // 1002 and 1003 are both discharged on the same date, and only 1003 has late charges open.
    addAdmittedPatient(db(), {.idNum = QStringLiteral("1002"), .dischargeDate = QDateTime(QDate(2026, 1, 9), QTime(8, 0))});
    addAdmittedPatient(db(), {.idNum = QStringLiteral("1003"), .dischargeDate = QDateTime(QDate(2026, 1, 9), QTime(8, 0)),
                              .lateCharges = true});
    addAdmittedPatient(db(), {.idNum = QStringLiteral("1004"), .billingDate = today});
    addAdmittedPatient(db(), {.idNum = QStringLiteral("1005"), .billingDate = QDateTime(QDate(2026, 1, 8), QTime(9, 0))});
    addAdmittedPatient(db(), {.idNum = QStringLiteral("1006")});
    // Still admitted: the discharge date holds the system's "not discharged" date.
    addAdmittedPatient(db(), {.idNum = QStringLiteral("1007"), .dischargeDate = QDateTime(QDate(1900, 1, 1), QTime(0, 0))});
    // Both 1005 and 1006 get a PH discharge notice; 1005 also has a billing date on an earlier
    // day. Its case therefore asks the supervisor, and it loads once approved even though it is
    // cleared.
    for (const char* id : {"1005", "1006"})
        db().execute(QStringLiteral("INSERT INTO patient_data.tbDischargeNotice (IDNum, DepartmentID, ClearDate) "
                                    "VALUES (?, 'PH', ?)"),
                     {QString::fromLatin1(id), today});
    const QString lateCharges =
        QStringLiteral("The Patient's account is not open for Late Charges. Kindly coordinate with the PARS Section!");
    struct Case {
        const char* name;
        const char* typed;
        const char* picked;  // nullptr: no picker
        int supervisor;      // -1 not asked, 0 refuses, 1 approves
        const char* message;
        const char* loads;  // the admission loaded afterwards, "" none
    };
    const Case cases[] = {
        {"number", " 1001 ", nullptr, -1, "", "1001"},
        {"name through the picker", "DELA", "1001", -1, "", "1001"},
        {"picker cancelled", "DELA", "", -1, "", ""},
        {"unknown number", "9999", nullptr, -1, "Patient number not found!", ""},
        {"discharged without late charges", "1002", nullptr, -1, "LATE", ""},
        {"discharged with late charges open", "1003", nullptr, -1, "", "1003"},
        {"bill closed today", "1004", nullptr, -1, "Patient's bill has been closed today.  Please verify with Billing section.", ""},
        {"closed bill refused", "1005", nullptr, 0, "Patient bill is closed.  You are not allowed to enter charges.", ""},
        {"closed bill approved, cleared too", "1005", nullptr, 1, "", "1005"},
        {"cleared", "1006", nullptr, -1, "The Patient is already cleared.  Please verify with Billing section.", ""},
        {"not discharged, no late charges", "1007", nullptr, -1, "", "1007"},
    };
    // The KEEP marker on row 3 shows whether a look-up cleared the grid of the admission that was
    // loaded first.
    for (bool loadedFirst : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (loadedFirst ? " after 1001" : ""));
            auto form = open<frmReturn>();
            if (loadedFirst) {
                find(*form, QStringLiteral("1001"));
                form->flexMSEntry->setTextMatrix(3, Screen::colCode, QStringLiteral("KEEP"));
            }
            int asked = 0;
            addSupervisor(db(), QStringLiteral("SUP1"));
            // The supervisor window gets SUP1's credentials only in the approving case and empty
            // ones otherwise; asked counts how many times it opened.
            platform.modal->onShow<frmDeletePassword>([&](frmDeletePassword& w) {
                ++asked;
                typeSupervisorCredentials(w, c.supervisor == 1 ? QStringLiteral("SUP1") : QString());
            });
            admissions->asked.clear();
            admissions->choice = QString::fromLatin1(c.picked ? c.picked : "");
            platform.messages->clear();
            find(*form, QString::fromLatin1(c.typed));

            // The picker is used only for typed names, and it receives the typed text, e.g.
            // "DELA", not the trimmed number.
            EXPECT_EQ(admissions->asked, c.picked ? QStringList{QString::fromLatin1(c.typed)} : QStringList{});
            EXPECT_EQ(asked, c.supervisor >= 0 ? 1 : 0);
            // "LATE" in a case stands for the long late-charges message, which keeps the table
            // readable.
            const QString message = QString::fromLatin1(c.message) == QLatin1String("LATE") ? lateCharges
                                                                                            : QString::fromLatin1(c.message);
            EXPECT_EQ(platform.messages->texts(), message.isEmpty() ? QStringList{} : QStringList{message});
            // The expected admission is the case's own; failing that, 1001 if it was loaded first;
            // otherwise none. For example, "unknown number" after 1001 still expects 1001 and an
            // enabled grid.
            const QString loads = *c.loads ? QString::fromLatin1(c.loads) : loadedFirst ? QStringLiteral("1001") : QString();
            EXPECT_EQ(form->loadedPatientID(), loads);
            EXPECT_EQ(form->flexMSEntry->isEnabled(), !loads.isEmpty());
            EXPECT_EQ(form->supervisorVerifyID(), c.supervisor == 1 ? QStringLiteral("SUP1") : QString());
            // A successful load shows the id with a leading space, clears the KEEP marker and
            // disables Find.
            if (*c.loads) {
                EXPECT_EQ(form->txtFind->text(), QStringLiteral(" ") + loads);
                EXPECT_TRUE(form->flexMSEntry->textMatrix(3, Screen::colCode).isEmpty());
                EXPECT_FALSE(form->cmdFind->isEnabled());
            } else if (loadedFirst && !(c.picked && !*c.picked)) {
                EXPECT_EQ(form->txtFind->text(), QStringLiteral(" 1001"));
                EXPECT_EQ(form->lblPatInfo[2]->text(), QStringLiteral(" DELA CRUZ, JUAN SANTOS"));
                EXPECT_EQ(form->flexMSEntry->textMatrix(3, Screen::colCode), QStringLiteral("KEEP"));
                EXPECT_EQ(gComponents.gPatient->AdmissionNumber(), QStringLiteral("1001"));
            }
        }
    }
}

// 5002A and 5003A share a discharge date; only 5003A gets LateCharges set, so only it may load.
TEST_P(ReturnScreenTest, OutPatientLookUpRefusesDischargedVisitsWithoutLateCharges) {
    addOutPatientVisit(db(), {.idNum = QStringLiteral("5002A"), .dischargeDate = QDateTime(QDate(2026, 1, 6), QTime(8, 0))});
    addOutPatientVisit(db(), {.idNum = QStringLiteral("5003A"), .dischargeDate = QDateTime(QDate(2026, 1, 6), QTime(8, 0))});
    db().execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET LateCharges = 1 WHERE IDNum = '5003A'"));
    struct Case {
        const char* name;
        const char* typed;
        const char* picked;  // nullptr: no picker
        const char* message;
        const char* loads;
    };
    const Case cases[] = {
        {"visit number", "5001A", nullptr, "", "5001A"},
        {"name through the picker", "REYES", "5001A", "", "5001A"},
        {"picker cancelled", "REYES", "", "", ""},
        {"picked visit unknown", "REYES", "9999Z", "Hospital Number not found.", ""},
        {"discharged without late charges",
         "5002A", nullptr, "The Patient's account is not open for Late Charges. Kindly coordinate with the PARS Section!", ""},
        {"discharged with late charges open", "5003A", nullptr, "", "5003A"},
    };
    // As with admissions, each case runs on an empty form and again after 5001A is loaded.
    for (bool loadedFirst : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (loadedFirst ? " after 5001A" : ""));
            auto form = open<frmReturnOP>();
            if (loadedFirst)
                find(*form, QStringLiteral("5001A"));
            visits->asked.clear();
            visits->choice = QString::fromLatin1(c.picked ? c.picked : "");
            platform.messages->clear();
            find(*form, QString::fromLatin1(c.typed));

            EXPECT_EQ(visits->asked, c.picked ? QStringList{QString::fromLatin1(c.typed)} : QStringList{});
            EXPECT_EQ(platform.messages->texts(), *c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList{});
            const QString loads = *c.loads ? QString::fromLatin1(c.loads) : loadedFirst ? QStringLiteral("5001A") : QString();
            EXPECT_EQ(form->loadedPatientID(), loads);
            EXPECT_EQ(form->flexMSEntry->isEnabled(), !loads.isEmpty());
            // The out-patient form never disables its Find button.
            EXPECT_TRUE(form->cmdFind->isEnabled());
            // A cancelled pick leaves the typed name in the find box untouched.
            if (c.picked && !*c.picked) {
                EXPECT_EQ(form->txtFind->text(), QStringLiteral("REYES"));
            } else if (!loads.isEmpty()) {
                EXPECT_EQ(form->txtFind->text(), QStringLiteral(" ") + loads);
                EXPECT_EQ(gComponents.gOPDPatient->OPDNumber(), loads);
            }
        }
    }
}

// Advancing the adjustment slip twice makes it differ from the credit memo, so banner slot 5 shows
// which number each mode takes.
TEST_P(ReturnScreenTest, BannerSlotsAndTheNextNumberByMode) {
    numbers().UpdateAdjustmentSlip();
    numbers().UpdateAdjustmentSlip();
    const QString memo = numbers().CurrentCreditMemo();
    const QString adjustment = numbers().CurrentAdjustmentSlip();
    ASSERT_NE(memo, adjustment);
    InpatientFile::Patient& patient = *gComponents.gPatient;
    for (qint16 mode : {Screen::kReturn, Screen::kAdjustment}) {
        SCOPED_TRACE(mode);
        auto in = open<frmReturn>(mode);
        find(*in, QStringLiteral("1001"));
        QStringList banner;
        for (QLabel* label : in->lblPatInfo)
            banner << label->text();
        // The in-patient banner has nine slots. Slot 5 holds the next document number: the credit
        // memo in return mode, the adjustment slip in adjustment mode. Slot 6 starts at " 0.00".
        EXPECT_EQ(banner, (QStringList{" H000001", " 3F - " + patient.Station(), " DELA CRUZ, JUAN SANTOS",
                                       " " + patient.Doctor(), " 301 - " + patient.Room(),
                                       " " + (mode == Screen::kReturn ? memo : adjustment), " 0.00",
                                       " " + patient.Age(), " M"}));
        // The in-patient doctor code has a leading space; the out-patient one below has none.
        EXPECT_EQ(in->txtDocCode->text(), QStringLiteral(" D001"));
        EXPECT_EQ(in->flexMSEntry->row(), 1);
        EXPECT_EQ(in->flexMSEntry->col(), 1);

        auto out = open<frmReturnOP>(mode);
        find(*out, QStringLiteral("5001A"));
        OutpatientFile::OPDPatient& visit = *gComponents.gOPDPatient;
        banner.clear();
        // Only the out-patient form's first seven slots are compared.
        for (int i = 0; i < 7; ++i)
            banner << out->lblPatInfo[static_cast<size_t>(i)]->text();
        EXPECT_EQ(banner, (QStringList{" H000101", " REYES, MARIA LOPEZ", " " + visit.Doctor(),
                                       " " + (mode == Screen::kReturn ? memo : adjustment), " 0.00", " " + visit.Age(),
                                       " F"}));
        EXPECT_EQ(out->txtDocCode->text(), QStringLiteral("D001"));
    }
}

// The doctor's name goes to banner slot 3 on the in-patient form and slot 2 on the out-patient
// form.
TEST_P(ReturnScreenTest, DoctorPickWritesTheCodeAndTheNameSlotOfEachForm) {
    auto in = open<frmReturn>();
    find(*in, QStringLiteral("1001"));
    auto out = open<frmReturnOP>();
    find(*out, QStringLiteral("5001A"));
    struct Case { Screen* form; int slot; };
    for (const Case& c : {Case{in.get(), 3}, Case{out.get(), 2}}) {
        SCOPED_TRACE(c.slot);
        c.form->txtDocCode->setText(QStringLiteral("DOC"));
        // An empty choice is a cancelled pick and must leave the typed "DOC" in place. Enter in
        // the code box then picks D001 and writes " DR. " plus the name into the slot.
        doctors->choice = QString();
        c.form->cmdDocCode->click();
        EXPECT_EQ(c.form->txtDocCode->text(), QStringLiteral("DOC"));
        doctors->choice = QStringLiteral("D001");
        pressKey(c.form->txtDocCode, Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(c.form->txtDocCode->text(), QStringLiteral("D001"));
        EXPECT_EQ(c.form->lblPatInfo[static_cast<size_t>(c.slot)]->text(),
                  QStringLiteral(" DR. ") + gComponents.gDoctor->DoctorName());
    }
}

// Each opener records its window name and the IDNum it receives. A click before any find therefore
// opens frmListPosted with an empty IDNum.
TEST_P(ReturnScreenTest, PostedListButtonOpensEachFormsListForTheFindBox) {
    QStringList opened;
    for (const char* window : {"frmListPosted", "frmListPostedOP"})
        RegisterWindowOpener(QString::fromLatin1(window), [&opened, window](const WindowValues& in) {
            opened << QString::fromLatin1(window) + u'=' + in.value(QStringLiteral("IDNum")).toString();
            return WindowValues{};
        });
    auto in = open<frmReturn>();
    in->cmdPosted->click();
    find(*in, QStringLiteral("1001"));
    in->cmdPosted->click();
    auto out = open<frmReturnOP>();
    find(*out, QStringLiteral("5001A"));
    out->cmdPosted->click();
    EXPECT_EQ(opened, (QStringList{"frmListPosted=", "frmListPosted=1001", "frmListPostedOP=5001A"}));
}

// The menu commands pass ReturnOrAdjustment as 2 for the adjustment entries and 1 for the others;
// the modal hook records each title.
TEST_P(ReturnScreenTest, MenuCommandsOpenTheFormInTheirMode) {
    RegisterReturnWindowOpeners();
    QStringList seen;
    platform.modal->onShow<frmReturn>([&](frmReturn& w) { seen << w.windowTitle(); });
    platform.modal->onShow<frmReturnOP>([&](frmReturnOP& w) { seen << w.windowTitle(); });
    for (const char* command : {"mnuPostInPatient", "mnuAdjustmentInPatient", "mnuPostOutPatient", "mnuAdjustmentOutPatient"}) {
        const bool adjust = QByteArray(command).contains("Adjustment");
        OpenWindow(QString::fromLatin1(command), {{QStringLiteral("ReturnOrAdjustment"), adjust ? 2 : 1}});
    }
    EXPECT_EQ(seen, (QStringList{"Post Returned Medicines ( IN-PATIENT )", "Adjust Posted Medicines ( IN-PATIENT )",
                                 "Post Returned Medicines ( OUT-PATIENT )", "Adjust Posted Medicines ( OUT-PATIENT )"}));
}

// Every test in the suite runs once on SQLite and once on PostgreSQL, named by engineName.
INSTANTIATE_TEST_SUITE_P(Engines, ReturnScreenTest, ::testing::Values(::qx::Engine::SQLite, ::qx::Engine::PostgreSQL),
                         ::qx::test::engineName);

} // namespace
} // namespace qx::test
