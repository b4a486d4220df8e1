/*
 * Checks how the in-patient charge entry screen loads a patient. The main table gives each case
 * its own admission and global settings, loads the screen, and compares the message boxes, header
 * labels, badges, grid column widths and button states with the case's expectations. Further tests
 * check that closing the screen clears its control pointers and that the room mark-up label
 * follows the socialized pricing flag. Others check that the supplier and PNF columns widen the
 * window by site code and switch, and that the request window registry opens the screen and
 * returns its cancelled flag.
 */
#include "frmCommEntryFixture.h"

#include "requests/RequestWindowOpeners.h"

namespace qx::test {
namespace {

// An empty subclass that gives this parameterized suite its own name over the shared fixture.
class frmCommEntryLoadTest : public frmCommEntryTest {};

// One expected message box, as its text and title; the style is checked as vbInformation for every
// box.
struct Box { const char* text; const char* title; };

TEST_P(frmCommEntryLoadTest, LoadsThePatientThroughTheChecks) {
    // Each value names one change made to the patient or to the globals before the load; Open is
    // the plain admitted patient with nothing added.
    enum Setup { Open, BilledToday, BilledEarlier, OwnMedicines, Package, SponsoredOn, SponsoredOff, VIP, SiteQVH,
                 PerPatientSlip, Senior, EmptyPatient, UnknownPatient };
    struct Case {
        const char* name;
        Setup setup;
        // The boxes in the order they are shown; an empty list means the load shows no box at all.
        std::vector<Box> boxes;
        bool headerFilled;   // the admission number shown and the widths opened
        const char* slip;    // the charge slip shown
    };
    // Both closed-bill cases and both not-found cases expect no header and an empty slip. Site QVH
    // expects a slip carrying the 42 that its terminal row stores, and switch 22 expects the
    // per-patient slip number.
    const Case cases[] = {
        {"open", Open, {}, true, "00000001"},
        {"billed today", BilledToday,
         {{"Patient's bill has been closed today.  Please verify with Billing section.", "MESSAGE"}}, false, ""},
        {"billed earlier", BilledEarlier, {{"Patient bill is closed.  You are not allowed to enter charges.", "MESSAGE"}},
         false, ""},
        {"own medicines", OwnMedicines, {{"This patient is tagged under patients med.", "Message"}}, true, "00000001"},
        {"package", Package, {}, true, "00000001"},
        {"sponsorship on", SponsoredOn, {}, true, "00000001"},
        {"sponsorship off", SponsoredOff, {}, true, "00000001"},
        {"vip", VIP, {}, true, "00000001"},
        {"site QVH", SiteQVH, {}, true, "C000042M"},
        {"switch 22", PerPatientSlip, {}, true, "2010-0001"},
        {"senior", Senior, {}, true, "00000001"},
        {"empty patient", EmptyPatient, {}, false, ""},
        {"unknown patient", UnknownPatient, {}, false, ""},
    };
    // Each case takes a fresh admission number, so rows inserted by earlier cases never match it;
    // for example, case one is 2001 with hospital number H2001.
    int id = 2001;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString admission = QString::number(id++);
        AdmissionSpec spec{.idNum = admission, .person = {.hospNum = QStringLiteral("H") + admission}};
        // Five past midnight of the current date, so the bill reads as closed today.
        if (c.setup == BilledToday)
            spec.billingDate = QDateTime(QDate::currentDate(), QTime(0, 5));
        // A fixed day before today, which gives the "not allowed to enter charges" box instead of
        // the "closed today" one.
        if (c.setup == BilledEarlier)
            spec.billingDate = QDateTime(QDate(2026, 1, 9), QTime(17, 0));
        if (c.setup == Senior)
            spec.person.seniorCitizenId = QStringLiteral("SC-1");
        addAdmittedPatient(db(), spec);
        // These updates need the patient row that addAdmittedPatient has just created.
        if (c.setup == OwnMedicines)
            db().execute(QStringLiteral("UPDATE patient_data.tbPatient2 SET PatientsMed = 1 WHERE IdNum = ?"), {admission});
        if (c.setup == VIP)
            db().execute(QStringLiteral("UPDATE patient_data.tbPatient2 SET VIP = 1 WHERE IdNum = ?"), {admission});
        if (c.setup == Package)
            db().execute(QStringLiteral("INSERT INTO build_file.tbCoExecutivePackage (IDNum, Package) VALUES (?, 'GOLD')"),
                         {admission});
        // Both sponsorship cases store the patient row and differ only in gVelmira, so the badge
        // is expected only when the row and the flag are both on.
        if (c.setup == SponsoredOn || c.setup == SponsoredOff)
            db().execute(QStringLiteral("INSERT INTO build_file.tbCoVelmiraPatient (PatientID, Velmira) VALUES (?, 1)"),
                         {admission});
        // Each global is set in every case, so no value carries over from the case before.
        gVelmira = c.setup == SponsoredOn;
        gSiteCode = c.setup == SiteQVH ? QStringLiteral("QVH") : QString();
        if (c.setup == SiteQVH)
            db().execute(QStringLiteral("INSERT INTO tbChargeSlipTerminal (UserID, ChargeSlip) VALUES ('1234', 42)"));
        // Switch 22 is written in every case, turned on only for the per-patient slip case.
        setPharmaSwitch(QStringLiteral("22"), c.setup == PerPatientSlip);
        // Cleared so that only the boxes shown by this case's load are counted.
        platform.messages->clear();

        // An empty id and 9999, which no case inserts, drive the two not-found paths.
        const QString patientId = c.setup == EmptyPatient    ? QString()
                                  : c.setup == UnknownPatient ? QStringLiteral("9999")
                                                              : admission;
        auto form = load(patientId);

        const auto& boxes = platform.messages->boxes();
        // An assertion rather than an expectation, so the loop below never indexes past the
        // expected list.
        ASSERT_EQ(boxes.size(), c.boxes.size());
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_EQ(boxes[i].text, QString::fromUtf8(c.boxes[i].text));
            EXPECT_EQ(boxes[i].title, QString::fromUtf8(c.boxes[i].title));
            EXPECT_EQ(boxes[i].style, vbInformation);
        }
        const bool loaded = c.headerFilled;
        EXPECT_EQ(form->lblPatInfo[7]->text(), loaded ? admission : QString());
        EXPECT_EQ(form->lblPatInfo[5]->text(), QString::fromLatin1(c.slip));
        if (loaded) {
            EXPECT_EQ(form->lblPatInfo[0]->text(), QStringLiteral("H") + admission);
            // These come from the defaults of the admission helper, since no case sets a station,
            // room, doctor or sex.
            EXPECT_EQ(form->lblPatInfo[1]->text(), QStringLiteral("3F - STATION 3F"));
            EXPECT_EQ(form->lblPatInfo[4]->text(), QStringLiteral("3F (301)"));
            EXPECT_EQ(form->txtDocCode->text(), QStringLiteral("D001"));
            EXPECT_EQ(form->lblPatInfo[10]->text(), QStringLiteral("M"));
        }
        // isVisibleTo the form tests the label's own visibility, which works even though the form
        // is never shown on screen.
        EXPECT_EQ(form->lblExecPackage->isVisibleTo(form.get()), c.setup == Package);
        if (c.setup == Package) {
            EXPECT_EQ(form->lblExecPackage->text(), QStringLiteral("GOLD"));
        }
        EXPECT_EQ(form->lblVelmira->isVisibleTo(form.get()), c.setup == SponsoredOn);
        EXPECT_EQ(form->lblVIP->isVisibleTo(form.get()), c.setup == VIP);
        EXPECT_EQ(form->Label1[13]->isVisibleTo(form.get()), c.setup == SiteQVH);
        EXPECT_EQ(form->lblTargetLocationID->isVisibleTo(form.get()), c.setup == SiteQVH);

        const bool closedBill = c.setup == BilledToday || c.setup == BilledEarlier;
        const bool senior = c.setup == Senior;
        // A closed bill stops the load before the widths; a patient not found keeps the Stock
        // column, since only a found patient's senior state decides it.
        EXPECT_EQ(form->grdItemList->colWidth(frmCommEntry::kColGenericName), closedBill ? 0 : 2400);
        // For example, Open hides Stock (0), Senior keeps it at 696, and an unknown patient keeps
        // 696 because the header never filled.
        EXPECT_EQ(form->grdItemList->colWidth(frmCommEntry::kColStock), loaded && !senior ? 0 : 696);
        EXPECT_EQ(form->txtDiscount->text(), senior ? QStringLiteral("0") : QString());
        EXPECT_EQ(form->cmdCancel->isEnabled(), !senior);
        // Save is expected to be enabled only in the two closed-bill cases.
        EXPECT_EQ(form->cmdSave->isEnabled(), closedBill);
        // Every case, loaded or not, expects the grid to hold two rows.
        EXPECT_EQ(form->grdItemList->rows(), 2);
    }
}

// Closing unloads the controls; no pointer to one outlives it, so a late handler finds none
// rather than a deleted control.
TEST_P(frmCommEntryLoadTest, NoControlPointerOutlivesTheClosedScreen) {
    auto form = load();
    ASSERT_TRUE(form->grdItemList);
    form->close();
    // Runs the deletions queued by deleteLater, so the controls are really destroyed before the
    // pointers are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form->isLoaded());
    // A sample of controls of different kinds, including an indexed label, each named so a failure
    // reports which one.
    const std::vector<std::pair<const char*, QObject*>> controls = {
        {"grdItemList", form->grdItemList},     {"lblPatInfo(2)", form->lblPatInfo[2]},
        {"txtDocCode", form->txtDocCode},       {"cmdSave", form->cmdSave},
        {"lblMarkUp", form->lblMarkUp},         {"txtDiscount", form->txtDiscount},
        {"cmdPrintBarCode", form->cmdPrintBarCode}, {"Initial", form->Initial},
    };
    for (const auto& [name, control] : controls)
        EXPECT_EQ(control, nullptr) << name;
}

TEST_P(frmCommEntryLoadTest, RoomMarkUpShowsOnlyWithMarkUpPricing) {
    // Deleting first makes class A's mark-up exactly 10, whatever row the fixture seeded.
    db().execute(QStringLiteral("DELETE FROM build_file.tbCoRoomClass WHERE RoomClassID = 'A'"));
    db().execute(QStringLiteral("INSERT INTO build_file.tbCoRoomClass (RoomClassID, RoomClass, MarkUp) VALUES ('A', 'SUITE', 10)"));
    // A new form is loaded for each flag value, so each one reads the setting afresh.
    for (bool socialize : {false, true}) {
        SCOPED_TRACE(socialize);
        gSocializePricing = socialize;
        auto form = load();
        EXPECT_EQ(form->lblMarkUp->isVisibleTo(form.get()), socialize);
        EXPECT_EQ(form->lblMarkUp->text(), socialize ? QStringLiteral("10") : QString());
        // The form's own mark-up rule follows the same flag as the label.
        EXPECT_EQ(form->roomMarkUpApplies(), socialize);
    }
}

TEST_P(frmCommEntryLoadTest, OptionalColumnsWidenTheWindowBySiteAndSwitch) {
    struct Case { const char* site; bool supplier203, pnf204; int supplierWidth, pnfWidth; };
    // BOSNEV alone opens the supplier column (2400), TRAVU alone opens PNF (1000), and both
    // switches on with no site open both columns.
    const Case cases[] = {
        {"", false, false, 0, 0},
        {"BOSNEV", false, false, 2400, 0},
        {"TRAVU", false, false, 0, 1000},
        {"", true, true, 2400, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site);
        gSiteCode = QString::fromLatin1(c.site);
        // Deleting before inserting leaves exactly one row per key in every case.
        db().execute(QStringLiteral("DELETE FROM tbPharmaSwitch WHERE IDKey IN ('203', '204')"));
        db().execute(QStringLiteral("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('203', ?), ('204', ?)"),
                     {int(c.supplier203), int(c.pnf204)});
        // The switches are reloaded after the table changes, so the form reads this case's values.
        gPharmaSwitches.Load(db(), gSiteCode);
        auto form = load();
        EXPECT_EQ(form->grdItemList->colWidth(frmCommEntry::kColSupplier), c.supplierWidth);
        EXPECT_EQ(form->grdItemList->colWidth(frmCommEntry::kColPNF), c.pnfWidth);
        EXPECT_EQ(form->grdItemList->colWidth(frmCommEntry::kColGenericName), 2400);
        // The width is the design width plus the generic name column's 2400, plus each optional
        // column that opened, each converted from twips on its own; the last case expects design +
        // 2400 + 2400 + 1000.
        int expected = twipsToPixels(frmCommEntry::kDesignWidth) + twipsToPixels(2400);
        if (c.supplierWidth)
            expected += twipsToPixels(2400);
        if (c.pnfWidth)
            expected += twipsToPixels(1000);
        EXPECT_EQ(form->width(), expected);
    }
}

TEST_P(frmCommEntryLoadTest, RegistryOpensTheScreenWithAWorkListRow) {
    // Registers the openers so that OpenWindow can resolve "mnuPending.frmCommEntry".
    RegisterRequestWindowOpeners();
    request({.spec = {.requestNumber = QStringLiteral("RQ1")}});
    addItem(db());
    int shown = 0;
    // Runs each time the screen is shown modally; the first showing closes through the Close
    // button and the second through close(), and both are expected to report CancelledForm.
    platform.modal->onShow<frmCommEntry>([&](frmCommEntry& form) {
        ++shown;
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Communication File Entry ( IN-PATIENT )"));
        EXPECT_EQ(form.lblPatInfo[7]->text(), QStringLiteral("1001"));
        EXPECT_EQ(form.grdItemList->textMatrix(1, frmCommEntry::kColCode), QStringLiteral("PARA500"));
        if (shown == 1)
            form.cmdClose->click();
        else
            form.close();
    });
    const WindowValues inputs{{QStringLiteral("RequestedStationID"), QStringLiteral("3F")},
                              {QStringLiteral("PatientID"), QStringLiteral("1001")}};
    EXPECT_TRUE(OpenWindow(QStringLiteral("mnuPending.frmCommEntry"), inputs).value(QStringLiteral("CancelledForm")).toBool());
    // After OpenWindow returns, the default instance is expected to be unloaded.
    EXPECT_FALSE(frmCommEntry::Default().isLoaded());
    // The flag keeps its value into the next use until something sets it again.
    EXPECT_TRUE(OpenWindow(QStringLiteral("mnuPending.frmCommEntry"), inputs).value(QStringLiteral("CancelledForm")).toBool());
    EXPECT_EQ(shown, 2);
    // Resets the flag so it does not carry into later tests.
    frmCommEntry::Default().setCancelledForm(false);
}

// Instantiates this suite once for each engine.
QX_ON_BOTH_ENGINES(frmCommEntryLoadTest);

} // namespace
} // namespace qx::test
