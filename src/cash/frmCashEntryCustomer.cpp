// Customer identification of the assessment window: the patient look-up and its picker, the
// patient-type boxes, doctor, checker, discount card and refund.
#include "cash/frmCashEntry.h"
#include "cash/frmPatientList.h"

#include "charging/CashMoney.h"
#include "charging/ChargeGrid.h"
#include "charging/DoctorLookup.h"
#include "charging/PriceLookups.h"
#include "charging/clsCardNumber.h"
#include "charging/frmCardMaster.h"
#include "components/Clinicians.h"
#include "components/DispenserRoll.h"
#include "components/InpatientFile.h"
#include "components/PlatformServices.h"
#include "platform/ControlEvents.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/KeyCodes.h"
#include "platform/Values.h"
#include "shell/HospitalSettings.h"
#include "shell/PatientChecks.h"
#include "shell/Session.h"
#include "shell/Switches.h"
#include "shell/clsAssessInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qx {

namespace {
// Module name passed with each handler's name to eventHandler and generalProcedure for every
// handler in this file.
const QString kCashCustomerModule = QStringLiteral("frmCashEntry");
// Look-up options for the patient search and its picker; ValidateIDNum takes in-patient first,
// then out-patient, and falls back to walk-in when neither box is ticked.
constexpr int kInPatientOption = 3;
constexpr int kOutPatientOption = 4;
constexpr int kWalkInOption = 0;
constexpr int kOneCustomer = 2;

// Rewrites the key code in place so a lower-case letter arrives upper case; digits, punctuation,
// capitals and a swallowed key of zero pass unchanged.
void upperCaseKey(int& keyAscii) {
    const QChar typed(keyAscii);
    if (typed.isLower())
        keyAscii = typed.toUpper().unicode();
}
} // namespace

// Wires the customer controls to their handlers; each run adds one more connection and one more
// set of ControlEvents helpers, so it belongs in one-time setup.
void frmCashEntry::connectCustomerHandlers() {
    connect(chkInPatient, &QCheckBox::toggled, this, &frmCashEntry::chkInPatient_Click);
    connect(chkOutPatient, &QCheckBox::toggled, this, &frmCashEntry::chkOutPatient_Click);
    connect(chkDialysis, &QCheckBox::toggled, this, &frmCashEntry::chkDialysis_Click);
    connect(chkVelmira, &QCheckBox::toggled, this, &frmCashEntry::chkVelmira_Click);
    connect(cmdDocCode, &QPushButton::clicked, this, &frmCashEntry::cmdDocCode_Click);
    connect(cmdSearch, &QPushButton::clicked, this, &frmCashEntry::cmdSearch_Click);
    connect(cmdSearchCard, &QPushButton::clicked, this, &frmCashEntry::cmdSearchCard_Click);
    connect(cmdCard, &QPushButton::clicked, this, &frmCashEntry::cmdCard_Click);
    // Only the clerk's edits empty the name; the look-up's own writes do not.
    connect(txtIdNumber, &QLineEdit::textEdited, this, &frmCashEntry::txtIdNumber_Change);

    // Key, validation and focus events come through ControlEvents helpers, not Qt signals; the
    // refund helper is kept in refundEvents_ so refundChecked can run its validation on demand.
    auto* idEvents = new ControlEvents(txtIdNumber);
    connect(idEvents, &ControlEvents::keyPress, this, &frmCashEntry::txtIdNumber_KeyPress);
    connect(idEvents, &ControlEvents::validate, this, &frmCashEntry::txtIdNumber_Validate);
    auto* nameEvents = new ControlEvents(txtPatName);
    connect(nameEvents, &ControlEvents::gotFocus, txtPatName, &QLineEdit::selectAll);
    connect(nameEvents, &ControlEvents::keyPress, this, &frmCashEntry::txtPatName_KeyPress);
    connect(nameEvents, &ControlEvents::lostFocus, this, &frmCashEntry::txtPatName_LostFocus);
    auto* cardEvents = new ControlEvents(txtZarviCard);
    connect(cardEvents, &ControlEvents::keyPress, this, &frmCashEntry::txtZarviCard_KeyPress);
    refundEvents_ = new ControlEvents(txtRefund);
    connect(refundEvents_, &ControlEvents::keyPress, this, &frmCashEntry::txtRefund_KeyPress);
    connect(refundEvents_, &ControlEvents::validate, this, &frmCashEntry::txtRefund_Validate);
}

// When the refund box holds focus, its validation runs now through refundEvents_ and decides the
// result; with focus elsewhere this returns true without checking.
bool frmCashEntry::refundChecked() {
    return QApplication::focusWidget() != txtRefund || refundEvents_->runValidation();
}

// Finds the customer for the text in the ID box. Mode 1 comes from the box's validation and may
// open the picker; mode 2 is the re-check after a pick and only sets cancel on a miss, so a second
// miss never reopens the picker.
void frmCashEntry::ValidateIDNum(bool& cancel, int mode) {
    generalProcedure(kCashCustomerModule, QStringLiteral("ValidateIDNum"), [&] {
        // In-patient wins when both boxes are ticked, which the KTH site allows.
        const int option = chkInPatient->isChecked()    ? kInPatientOption
                           : chkOutPatient->isChecked() ? kOutPatientOption
                                                        : kWalkInOption;
        const QString search = txtIdNumber->text();
        // Cleared before the look-up so a miss leaves no room from the previous customer.
        mRoomID.clear();
        if (!search.isEmpty() && gComponents.gPatient)
            gComponents.gPatient->LoadInfo(search);

        clsAssessInfo& customer = gAssessInfo();
        if (customer.PatientInformationFound(qint16(option), kOneCustomer, search)) {
            // The name reads last name, comma, first name, a space, then middle name, e.g. "LAST,
            // FIRST MIDDLE".
            txtPatName->setText(customer.LastName() + QStringLiteral(", ") + customer.FirstName() + QLatin1Char(' ') +
                                customer.MiddleName());
            txtHospNum->setText(customer.HospNumber());
            txtIdNumber->setText(customer.IDnumber());
            mRoomID = customer.RoomID();
            focusFirstCode();
            // Taken after the box has been rewritten with the stored ID, so the plan checks below
            // use the stored ID, not the typed search.
            const QString admission = customer.IDnumber();
            // Only one plan branch runs, in this order: socialized mark-up, then VELMIRA
            // membership, then HMO class. A VELMIRA member cannot use the type A discount box.
            if (gSocializePricing) {
                lblMarkUp->setText(Text(customer.MarkUp()));
                lblMarkUp->show();
            } else if (gVelmira) {
                const bool member = GetHospitalPlan(admission) == QLatin1String("VELMIRA");
                lblHospitalPlan->setText(QStringLiteral("VELMIRA Patient"));
                lblHospitalPlan->setVisible(member);
                chkTypeA->setEnabled(!member);
            } else if (gHMOMarkup || gInvSwitchHMOMarkupPrice) {
                const bool hmo = GetHMOClass(SQLConnection(), admission) == QLatin1String("HMO");
                lblHospitalPlan->setText(QStringLiteral("HMO Patient"));
                lblHospitalPlan->setVisible(hmo);
            }
            // Shown as room ID, " - ", room class; room "301" of class "WARD" reads "301 - WARD".
            txtRoom->setText(mRoomID + QStringLiteral(" - ") + customer.RoomClass());
            lblAge->setText(customer.Age());
            return;
        }
        // The re-check after a pick stops here, so the picker opens at most once per validation.
        if (mode == 2) {
            cancel = true;
            return;
        }
        // The picker starts from the same option and typed text. The hospital number it returns
        // goes into the ID box before the cancel check.
        frmPatientList picker(this);
        picker.ListOption = option;
        picker.SearchString = search;
        showModal(picker);
        txtIdNumber->setText(picker.HospNumber);
        // A cancelled pick empties the three boxes and leaves cancel false, so focus may leave the
        // box with no customer.
        if (picker.isCancel) {
            txtHospNum->clear();
            txtIdNumber->clear();
            txtPatName->clear();
            return;
        }
        // The picked number goes through the look-up again in mode 2.
        ValidateIDNum(cancel, 2);
    });
}

// Focus goes to the code cell of row 1, the first row every grid loop here visits, so typing lands
// on the first item.
void frmCashEntry::focusFirstCode() {
    grdItemList->setRow(1);
    grdItemList->setCol(colCode);
    grdItemList->setFocus(Qt::OtherFocusReason);
}

void frmCashEntry::txtIdNumber_KeyPress(int& keyAscii) {
    eventHandler(kCashCustomerModule, QStringLiteral("txtIdNumber_KeyPress"), [&] {
        // Enter is swallowed and a Tab is sent in its place, so Enter moves on exactly as Tab
        // does.
        if (keyAscii == keys::Return) {
            keyAscii = 0;
            SendKeysViaShell(QStringLiteral("{TAB}"), false);
            return;
        }
        upperCaseKey(keyAscii);
    });
}

// Any clerk edit to the ID drops the name and hospital number found before, so they never stand
// beside a different ID.
void frmCashEntry::txtIdNumber_Change() {
    eventHandler(kCashCustomerModule, QStringLiteral("txtIdNumber_Change"), [&] {
        txtPatName->clear();
        txtHospNum->clear();
    });
}

void frmCashEntry::txtIdNumber_Validate(bool& cancel) {
    eventHandler(kCashCustomerModule, QStringLiteral("txtIdNumber_Validate"), [&] { ValidateIDNum(cancel, 1); });
}

void frmCashEntry::txtPatName_KeyPress(int& keyAscii) {
    eventHandler(kCashCustomerModule, QStringLiteral("txtPatName_KeyPress"), [&] {
        // Enter in the name box skips the remaining customer fields and goes straight to the first
        // item code.
        if (keyAscii == keys::Return) {
            keyAscii = 0;
            focusFirstCode();
            return;
        }
        upperCaseKey(keyAscii);
    });
}

// A name left empty becomes "CASH" once the box loses focus, so a walk-in sale still carries a
// customer name.
void frmCashEntry::txtPatName_LostFocus() {
    eventHandler(kCashCustomerModule, QStringLiteral("txtPatName_LostFocus"), [&] {
        if (txtPatName->text().isEmpty())
            txtPatName->setText(QStringLiteral("CASH"));
    });
}

// Shared reset after a patient-type change: customer info first, then grid layout, the None
// discount option, and last the totals.
void frmCashEntry::resetForCustomerType() {
    ClearInfo();
    setGrid();
    optNone->setChecked(true);
    clearTotals();
}

// Runs on untick as well as tick because it is connected to toggled. Unticking a ticked
// out-patient or dialysis box here fires that box's own handler first, so one click can reset more
// than once. At KTH, ticking leaves the other boxes and the caption alone.
void frmCashEntry::chkInPatient_Click() {
    eventHandler(kCashCustomerModule, QStringLiteral("chkInPatient_Click"), [&] {
        if (gSiteCode != QLatin1String("KTH") && chkInPatient->isChecked()) {
            chkOutPatient->setChecked(false);
            lblCaption->setText(QStringLiteral("IN-PATIENT"));
            chkDialysis->setChecked(false);
        }
        // In the option layout a type change always drops back to no discount.
        if (gPharmaOptDiscountType)
            optNone->setChecked(true);
        if (gVelmira)
            chkVelmira->hide();
        resetForCustomerType();
    });
}

void frmCashEntry::chkOutPatient_Click() {
    eventHandler(kCashCustomerModule, QStringLiteral("chkOutPatient_Click"), [&] {
        // Same rule as in-patient, but applied at every site: ticking out-patient unticks the
        // other two boxes, whose handlers run in turn.
        if (chkOutPatient->isChecked()) {
            chkInPatient->setChecked(false);
            lblCaption->setText(QStringLiteral("OUT-PATIENT"));
            chkDialysis->setChecked(false);
        }
        if (gVelmira)
            chkVelmira->hide();
        resetForCustomerType();
    });
}

// Unlike the other type boxes, this keeps the customer and reprices the lines already entered. At
// TZNH the caption reads in-patient rather than walk-in.
void frmCashEntry::chkDialysis_Click() {
    eventHandler(kCashCustomerModule, QStringLiteral("chkDialysis_Click"), [&] {
        if (chkDialysis->isChecked()) {
            chkOutPatient->setChecked(false);
            lblCaption->setText(gSiteCode == QLatin1String("TZNH") ? QStringLiteral("IN-PATIENT")
                                                                   : QStringLiteral("WALK-IN"));
            chkInPatient->setChecked(false);
        }
        ComputeDialysisPatient();
        setGrid();
        optNone->setChecked(true);
        clearTotals();
    });
}

void frmCashEntry::chkVelmira_Click() {
    eventHandler(kCashCustomerModule, QStringLiteral("chkVelmira_Click"), [&] {
        // The label text is set only on tick; on untick the label is hidden and type A is enabled
        // again, matching what the look-up does for a VELMIRA member.
        const bool member = chkVelmira->isChecked();
        if (member)
            lblHospitalPlan->setText(QStringLiteral("VELMIRA PATIENT"));
        lblHospitalPlan->setVisible(member);
        chkTypeA->setEnabled(!member);
    });
}

// Reprices every coded line from its in-patient or out-patient price column, then recomputes
// discounts. Nothing changes if the quantities fail validation. Dialysis uses the in-patient
// price, and so does a ticked in-patient box at TZNH.
void frmCashEntry::ComputeDialysisPatient() {
    generalProcedure(kCashCustomerModule, QStringLiteral("ComputeDialysisPatient"), [&] {
        if (!ValidateQuantity())
            return;
        const bool inPatientPrice =
            chkDialysis->isChecked() || (gSiteCode == QLatin1String("TZNH") && chkInPatient->isChecked());
        for (int row = 1; row < grdItemList->rows(); ++row) {
            if (grdItemList->textMatrix(row, colCode).isEmpty())
                continue;
            const double price =
                ToDouble(grdItemList->textMatrix(row, inPatientPrice ? colInPatientPrice : colOutPatientPrice));
            grdItemList->setTextMatrix(row, colPriceBase, Text(price));
            grdItemList->setTextMatrix(row, colUnitPrice, Text(price));
            // Quantity 3 at price 12.50 gives 37.50. That amount goes to amount, gross, and the
            // in- or out-patient amount column, chosen by the dialysis box alone.
            const QString amount = FormatNumber2(ToDouble(grdItemList->textMatrix(row, colQuantity)) * price);
            grdItemList->setTextMatrix(row, colAmount, amount);
            grdItemList->setTextMatrix(row, colGross, amount);
            grdItemList->setTextMatrix(row, chkDialysis->isChecked() ? colInPatientAmount : colOutPatientAmount,
                                       amount);
        }
        // The choice still in force is taken from the repriced gross, whichever layout holds it.
        ComputeAllDiscounts();
    });
}

void frmCashEntry::cmdDocCode_Click() {
    eventHandler(kCashCustomerModule, QStringLiteral("cmdDocCode_Click"), [&] {
        // Hands the doctor components, the code and name boxes and the item grid to LookUpDoctor
        // as named options.
        LookUpDoctor(*gComponents.gDoctor, *gComponents.gDoctorList,
                     {.codeBox = txtDoctorID, .doctorNameBox = txtDoctor, .itemGrid = grdItemList,
                      .focusGridOnlyWhenEnabled = false});
    });
}

void frmCashEntry::cmdSearch_Click() {
    eventHandler(kCashCustomerModule, QStringLiteral("cmdSearch_Click"), [&] {
        DispenserRoll::Dispensers& dispensers = *gComponents.gDispensers;
        // A typed code that matches fills only the name. Otherwise the list opens seeded with the
        // text, and a non-empty pick is searched again to fill code and name; a blank or unmatched
        // pick leaves both boxes as they were.
        const QString typed = Trim(txtCheckerID->text());
        if (dispensers.Search(typed)) {
            txtCheckerName->setText(dispensers.DispenserName());
            return;
        }
        const QString picked = gComponents.gDispenserList->ShowList(typed);
        if (!picked.isEmpty() && dispensers.Search(Trim(picked))) {
            txtCheckerID->setText(dispensers.Code());
            txtCheckerName->setText(dispensers.DispenserName());
        }
    });
}

void frmCashEntry::cmdSearchCard_Click() {
    eventHandler(kCashCustomerModule, QStringLiteral("cmdSearchCard_Click"), [&] {
        // Answering Yes and leaving the registration without saving asks again.
        for (;;) {
            const QString cardText = Trim(txtZarviCard->text());
            clsCardNumber card;
            // A found card fills code, type ID, type name and holder. Each coded line then gets
            // its card discount from the card, item code and type ID, and discounts are recomputed
            // if the quantities pass.
            if (card.SearchCardType(cardText)) {
                txtZarviCard->setText(card.Code());
                lblCardTypeID->setText(card.CardTypeID());
                lblCardType->setText(card.CardTypeName());
                txtCardHolder->setText(card.Description());
                Connection& con = SQLConnection();
                for (int row = 1; row < grdItemList->rows(); ++row) {
                    const QString code = Trim(grdItemList->textMatrix(row, colCode));
                    if (code.isEmpty())
                        continue;
                    grdItemList->setTextMatrix(row, colCardDiscount,
                                               Text(GetDiscountInfo(con, Trim(txtZarviCard->text()), code,
                                                                    Trim(lblCardTypeID->text()))));
                }
                if (ValidateQuantity())
                    ComputeAllDiscounts();
                return;
            }
            // An empty box with no match ends quietly, without offering registration.
            if (cardText.isEmpty())
                return;
            if (MsgBox(QStringLiteral("Card Number doesn't exist. Do you want to register it?"), vbYesNo,
                       QStringLiteral("IMPORTANT")) != vbYes)
                return;
            // Registration opens with the typed number and type ID "1". Once it closes, the loop
            // searches whatever the box then holds.
            frmCardMaster registration(this);
            registration.setCashEntry(this);
            registration.txtCardNum->setText(cardText);
            registration.txtCardTypeID->setText(QStringLiteral("1"));
            showModal(registration);
        }
    });
}

// Opens a blank registration, then runs the card search after it closes. That search runs outside
// this handler's wrapper, under its own.
void frmCashEntry::cmdCard_Click() {
    eventHandler(kCashCustomerModule, QStringLiteral("cmdCard_Click"), [&] {
        frmCardMaster registration(this);
        registration.setCashEntry(this);
        showModal(registration);
    });
    cmdSearchCard_Click();
}

void frmCashEntry::txtZarviCard_KeyPress(int& keyAscii) {
    // Enter runs the card search and is swallowed; every other key reaches the box unchanged. Only
    // the search has an error wrapper.
    if (keyAscii != keys::Return)
        return;
    keyAscii = 0;
    cmdSearchCard_Click();
}

void frmCashEntry::txtRefund_KeyPress(int& keyAscii) {
    eventHandler(kCashCustomerModule, QStringLiteral("txtRefund_KeyPress"), [&] {
        // Enter becomes a Tab, as in the ID box; other keys pass unchanged.
        if (keyAscii != keys::Return)
            return;
        keyAscii = 0;
        SendKeysViaShell(QStringLiteral("{TAB}"), false);
    });
}

void frmCashEntry::txtRefund_Validate(bool& cancel) {
    eventHandler(kCashCustomerModule, QStringLiteral("txtRefund_Validate"), [&] {
        QString refund = Trim(txtRefund->text());
        // An emptied box reads as no refund, so the clerk can leave it.
        if (refund.isEmpty())
            refund = QStringLiteral("0");
        // A refund is money: not below nothing, and to the centavo.
        if (!IsNumeric(refund) || ToDouble(refund) < 0 || Round(ToDouble(refund), 2) != ToDouble(refund)) {
            // "12.345" fails because it rounds to 12.35, "-5" fails the sign rule, and an empty
            // box passes as 0.
            MsgBox(QStringLiteral("<") + txtRefund->text() + QStringLiteral("> is not a valid number."), vbInformation);
            cancel = true;
            return;
        }
        // The refund may equal the net total but not exceed it: with a total of 450, 450 passes
        // and 500 is refused.
        if (ToDouble(txtTotal->text()) < ToDouble(refund)) {
            MsgBox(QStringLiteral("Refund must be less than or equal to the current net amount (") + txtTotal->text() +
                       QStringLiteral(")."),
                   vbInformation);
            cancel = true;
            return;
        }
        // The accepted value is written back through Val and Text, so an emptied box shows 0, and
        // the net is then recomputed from it.
        txtRefund->setText(Text(Val(refund)));
        RecomputeAmountNetRefund();
    });
}

} // namespace qx
