/*
 * The shift entry dialog is kept as a single window for the whole run and holds shift_, the shift
 * in effect. It also sets the location and checker globals when it closes. Its first show in each
 * opening runs Form_Load. That resets the controls, notes the shift at opening, captions the three
 * shifts from tbShiftDesc, and then either reselects a shift already changed or uses clsShift's
 * hours to hide unused shifts and mark the running one. It also shows or hides the charge slip and
 * presets the location. Select runs cmdOK_Click. done() fills a still-empty shift_ and runs
 * Form_Unload, which derives gLocationID and stores the computer's location. loaded_ pairs each
 * load with exactly one unload.
 */
#include "shell/frmShift.h"

#include "components/CommandWrites.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "hospitaldb/DocumentCounter.h"
#include "platform/ErrorHandling.h"
#include "platform/SoleWindow.h"
#include "platform/Values.h"
#include "shell/HospitalSettings.h"
#include "shell/PatientChecks.h"
#include "shell/Session.h"
#include "shell/clsShift.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qx {

// Set by Form_Unload from the location chosen when the dialog closes.
QString gLocationID;
// Set together with gCheckerName by cmdOK_Click. The ID is trimmed and the name is kept as shown.
QString gCheckerID;
QString gCheckerName;

namespace {

// At this site code only, the charge slip frame is shown with the terminal's counter and a checker
// ID is required.
const QString kSiteWithTerminalSlips = QStringLiteral("QVH");
// A satellite at this site code gets its own location ID in Form_Unload.
const QString kSiteWithOwnSatellite = QStringLiteral("NORVAX");

// Puts a stored description in the same "( ... )" form that Label1's fixed fourth-shift caption
// uses.
QString shiftCaption(const QString& description) { return QStringLiteral("( ") + description + QStringLiteral(" )"); }

} // namespace

frmShift::frmShift(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmShift"));
    setWindowTitle(QStringLiteral("Shift Entry"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    Frame1 = new QGroupBox(QStringLiteral("SHIFT"), this);
    auto* shifts = new QGridLayout(Frame1);
    optFirst = new QRadioButton(QStringLiteral("&1st Shift"), Frame1);
    optSecond = new QRadioButton(QStringLiteral("&2nd Shift"), Frame1);
    optThird = new QRadioButton(QStringLiteral("&3rd Shift"), Frame1);
    optFourth = new QRadioButton(QStringLiteral("&4th Shift"), Frame1);
    lblFirst = new QLabel(Frame1);
    lblSecond = new QLabel(Frame1);
    lblThird = new QLabel(Frame1);
    Label1 = new QLabel(QStringLiteral("( 9am to 5:59pm )"), Frame1);
    // These pair each shift button with its caption in grid rows 0 to 3. Label1 serves as the
    // fourth shift's caption.
    QRadioButton* const options[] = {optFirst, optSecond, optThird, optFourth};
    QLabel* const labels[] = {lblFirst, lblSecond, lblThird, Label1};
    for (int i = 0; i < 4; ++i) {
        shifts->addWidget(options[i], i, 0);
        shifts->addWidget(labels[i], i, 1);
    }
    layout->addWidget(Frame1);

    // The location is preset from the stored flag and read back on closing; it is never chosen here.
    Frame2 = new QGroupBox(this);
    auto* locations = new QHBoxLayout(Frame2);
    // Index 0 is Main and index 1 is Satelite. The two share a parent, so checking one unchecks
    // the other.
    optMain << new QRadioButton(QStringLiteral("Main"), Frame2) << new QRadioButton(QStringLiteral("Satelite"), Frame2);
    for (QRadioButton* o : optMain)
        locations->addWidget(o);
    Frame2->hide();
    layout->addWidget(Frame2);

    Frame3 = new QGroupBox(QStringLiteral("CHARGESLIP #"), this);
    auto* slip = new QHBoxLayout(Frame3);
    txtChargeSlip = new QLineEdit(Frame3);
    slip->addWidget(txtChargeSlip);
    layout->addWidget(Frame3);

    Frame4 = new QGroupBox(QStringLiteral("CHECKER"), this);
    auto* checker = new QGridLayout(Frame4);
    txtCheckerID = new QLineEdit(Frame4);
    cmdSearch = new QPushButton(QStringLiteral("..."), Frame4);
    // The search button never takes Enter for itself, so Enter in a box goes to that box's handler
    // or to Select.
    cmdSearch->setAutoDefault(false);
    txtCheckerName = new QLineEdit(Frame4);
    checker->addWidget(txtCheckerID, 0, 0);
    checker->addWidget(cmdSearch, 0, 1);
    checker->addWidget(txtCheckerName, 1, 0, 1, 2);
    layout->addWidget(Frame4);

    cmdOK = new QPushButton(QStringLiteral("Select"), this);
    cmdOK->setAutoDefault(false);
    cmdOK->setDefault(true);
    layout->addWidget(cmdOK);

    connect(cmdOK, &QPushButton::clicked, this,
            [this] { unhandledErrorGuard(QStringLiteral("frmShift.cmdOK_Click"), [this] { cmdOK_Click(); }); });
    connect(cmdSearch, &QPushButton::clicked, this, [this] { unhandledErrorGuard([this] { cmdSearch_Click(); }); });
    connect(txtCheckerID, &QLineEdit::returnPressed, this,
            [this] { unhandledErrorGuard([this] { cmdSearch_Click(); }); });
    // Enter in the charge slip box moves on to the checker ID instead of submitting.
    connect(txtChargeSlip, &QLineEdit::returnPressed, this, [this] { txtCheckerID->setFocus(); });
}

frmShift& frmShift::Default() {
    // Created on first use and kept for the whole run: every posting screen reads its Shift.
    return soleWindow<frmShift>();
}

// Maps shifts 1 to 3 to their buttons. Any other number, the fourth shift included, gives null, so
// the loops here stay within 1 to 3.
QRadioButton* frmShift::option(int shift) const {
    switch (shift) {
    case 1: return optFirst;
    case 2: return optSecond;
    case 3: return optThird;
    default: return nullptr;
    }
}

QLabel* frmShift::optionLabel(int shift) const {
    switch (shift) {
    case 1: return lblFirst;
    case 2: return lblSecond;
    case 3: return lblThird;
    default: return nullptr;
    }
}

// The window is reused for the whole run, so every load starts from this state. Without it, shifts
// hidden or disabled by a previous load, or an earlier checker, would carry over.
void frmShift::resetControls() {
    for (int shift = 1; shift <= 3; ++shift) {
        option(shift)->setVisible(true);
        option(shift)->setEnabled(true);
        optionLabel(shift)->setVisible(true);
        optionLabel(shift)->clear();
    }
    optFourth->hide();
    Label1->hide();
    optMain[0]->setChecked(true);
    Frame3->setEnabled(true);
    Frame3->show();
    txtChargeSlip->clear();
    txtCheckerID->clear();
    txtCheckerName->clear();
}

void frmShift::selectShift(int shift) {
    if (QRadioButton* o = option(shift))
        o->setChecked(true);
}

void frmShift::markShift(int shift, bool autoDetect) {
    // In automatic mode only the running shift can be taken, so it is also the one selected.
    if (autoDetect) {
        // Without automatic detection, every offered shift stays enabled and only the preselection
        // changes.
        for (int other = 1; other <= 3; ++other)
            option(other)->setEnabled(other == shift);
    }
    selectShift(shift);
}

void frmShift::Form_Load() {
    resetControls();
    // Captured before any selection changes, so that cmdOK_Click can tell whether the user picked
    // a different shift.
    shiftAtOpening_ = shift_;
    // A shift is always checked even when the later steps select nothing, for example when no
    // shift is running.
    selectShift(1);
    Connection& con = SQLConnection();

    Recordset desc = con.query(QStringLiteral("SELECT COALESCE(FirstShift, '') AS FirstShift, COALESCE(SecondShift, '') "
                                              "AS SecondShift, COALESCE(ThirdShift, '') AS ThirdShift FROM tbShiftDesc "
                                              "ORDER BY id LIMIT 1"));
    // With no description row, the captions stay as resetControls left them, which is empty.
    if (!desc.eof()) {
        lblFirst->setText(shiftCaption(desc.text(QStringLiteral("FirstShift"))));
        lblSecond->setText(shiftCaption(desc.text(QStringLiteral("SecondShift"))));
        lblThird->setText(shiftCaption(desc.text(QStringLiteral("ThirdShift"))));
    }

    // After a confirmed change, the user's shift is reselected and the clock is not consulted, so
    // automatic detection cannot undo the choice.
    if (gShiftChanged) {
        selectShift(shift_);
    } else {
        clsShift& times = gShiftInfo();
        if (times.GetShiftTime(con)) {
            for (int shift = 1; shift <= 3; ++shift) {
                // A shift with no positive start hour is hidden along with its caption. For
                // example, StartHour(3) equal to 0 hides the 3rd Shift row.
                const bool offered = times.StartHour(shift) > 0;
                option(shift)->setVisible(offered);
                optionLabel(shift)->setVisible(offered);
            }
            // A result of 0 means no shift is running, so shift 1 stays selected from the earlier
            // step.
            if (const int running = times.RunningShift())
                markShift(running, gAutoDetectShift);
        } else {
            selectShift(1);
        }
    }

    if (gSiteCode == kSiteWithTerminalSlips) {
        // The counter is the row for this terminal's employee code. If it is missing, 1 is shown,
        // formatted with the six-digit pattern.
        const auto counter = hospitaldb::readCounter(con, hospitaldb::chargeSlipTerminalRow(gEmployeeCode));
        txtChargeSlip->setText(Format(counter.value_or(1), QStringLiteral("000000")));
    } else {
        // Elsewhere the slip frame is both disabled and hidden, so nothing in it takes focus.
        Frame3->setEnabled(false);
        Frame3->hide();
    }

    // When this is not a satellite, Main stays checked from resetControls.
    if (IsSatelliteLocation(con))
        optMain[1]->setChecked(true);
    // Shrinks the dialog to fit once rows and frames have been hidden.
    adjustSize();
}

// Checks the fourth shift first, then 3 down to 1. It returns 0 only when no button is checked.
int frmShift::chosenShift() const {
    if (optFourth->isChecked())
        return 4;
    for (int shift = 3; shift >= 1; --shift)
        if (option(shift)->isChecked())
            return shift;
    return 0;
}

void frmShift::cmdOK_Click() {
    const qint16 chosen = qint16(chosenShift());
    // On the first activation the choice is taken without asking. Later, a different shift needs a
    // Yes. A No keeps the old shift but still goes on to close.
    if (gFirstActivation) {
        shift_ = chosen;
    } else if (chosen != shiftAtOpening_) {
        if (MsgBox(QStringLiteral("Are you sure to change the shift?"), vbQuestion + vbYesNo) == vbYes) {
            gShiftChanged = true;
            shift_ = chosen;
        }
    }
    // The checker ID is required only at the terminal-slip site. Returning here keeps the dialog
    // open, although shift_ may already have been updated above.
    if (Trim(txtCheckerID->text()).isEmpty() && gSiteCode == kSiteWithTerminalSlips) {
        MsgBox(QStringLiteral("Please enter the Checker's UserID."), vbInformation, QStringLiteral("MESSAGE"));
        txtCheckerID->setFocus();
        return;
    }
    gCheckerID = Trim(txtCheckerID->text());
    gCheckerName = txtCheckerName->text();
    done(QDialog::Accepted);
}

// A typed code is looked up directly first. On a miss, the list is shown filtered by that text,
// and the code picked from it is looked up again and written back with a leading blank. Either
// way, focus moves to Select.
void frmShift::cmdSearch_Click() {
    auto& dispensers = gComponents.gDispensers;
    if (dispensers->Search(Trim(txtCheckerID->text()))) {
        txtCheckerName->setText(dispensers->DispenserName());
    } else {
        const QString code = gComponents.gDispenserList->ShowList(Trim(txtCheckerID->text()));
        if (!code.isEmpty() && dispensers->Search(Trim(code))) {
            txtCheckerID->setText(QLatin1Char(' ') + dispensers->Code());
            txtCheckerName->setText(QLatin1Char(' ') + dispensers->DispenserName());
        }
    }
    cmdOK->setFocus();
}

bool frmShift::SaveChargeSlip() {
    // A printed slip or a stray letter would otherwise store 0 and leave every later claim walking
    // the used numbers.
    if (!hospitaldb::parseTerminalChargeSlip(txtChargeSlip->text())) {
        MsgBox(QStringLiteral("Please enter a valid charge slip number."), vbInformation, QStringLiteral("MESSAGE"));
        txtChargeSlip->setFocus();
        return false;
    }
    // The trimmed slip number is stored against the logged-in employee code. Nothing is written
    // when the number is rejected.
    SQLConnection().callProcedure(QStringLiteral("sp_SaveChargeSlipNumber"),
                                  {{QStringLiteral("@ChargeSlip"), Trim(txtChargeSlip->text())},
                                   {QStringLiteral("@UserID"), gEmployeeCode}});
    return true;
}

void frmShift::Form_Unload() {
    // Main gives "20". A satellite gives "256" at kSiteWithOwnSatellite and "186" elsewhere.
    const bool satellite = !optMain[0]->isChecked();
    if (!satellite)
        gLocationID = QStringLiteral("20");
    else
        gLocationID = gSiteCode == kSiteWithOwnSatellite ? QStringLiteral("256") : QStringLiteral("186");
    const WriteOutsideWork workstationsPlace;
    SQLConnection().callProcedure(QStringLiteral("Pharma_SaveComputerLocation"),
                                  {{QStringLiteral("@isSatelite"), optMain[1]->isChecked() ? 1 : 0}});
}

void frmShift::showEvent(QShowEvent* event) {
    // Form_Load runs once per opening. done() clears the flag, so the next opening loads again.
    if (!loaded_) {
        loaded_ = true;
        unhandledErrorGuard([this] { Form_Load(); });
    }
    QDialog::showEvent(event);
}

void frmShift::done(int result) {
    // Closed before any shift was chosen (Esc, the close box): the shift preselected is taken, or
    // every posting of the run would record shift 0, which no shift report counts.
    if (loaded_ && shift_ == 0)
        shift_ = qint16(chosenShift());
    // Form_Unload runs only after a load, and only once per opening, before QDialog::done closes
    // the window.
    if (loaded_) {
        loaded_ = false;
        unhandledErrorGuard([this] { Form_Unload(); });
    }
    QDialog::done(result);
}

} // namespace qx
