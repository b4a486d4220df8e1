// frmEntryOPMarkUp: the load, the visit (or master record) and its account, the doctor, the
// out-patient price label and the posted list.
#include "posting/frmEntryOPMarkUp.h"

#include "charging/ChargeGrid.h"
#include "charging/DoctorLookup.h"
#include "charging/InpatientBanner.h"
#include "charging/OutPatientPricing.h"
#include "charging/PatientLookupBoxes.h"
#include "charging/PatientSelection.h"
#include "charging/TypeABDiscounts.h"
#include "components/AccountFirms.h"
#include "components/Connection.h"
#include "components/OutpatientFile.h"
#include "components/OutpatientRecent.h"
#include "components/PlatformServices.h"
#include "platform/ControlEvents.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/TwipsControls.h"
#include "platform/Values.h"
#include "shell/Session.h"
#include "shell/WindowOpeners.h"
#include "shell/clsPatient.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

namespace qx {

namespace {
const QString kOPMarkUpModule = QStringLiteral("frmEntryOPMarkUp");
} // namespace

// Column widths are in multiples of a unit, a sixteenth of the grid width, rounded. For kGridWidth
// 11280 the unit is 705, which gives Code 1105, Description and Remarks 3525 each, and Dosage
// through Amount 1410 each. The unheaded columns get 1000 each and the last one 0, which makes 17
// widths, one for each of kCols.
ChargeGridConfig frmEntryOPMarkUp::gridConfig(int gridWidth) {
    ChargeGridConfig c = markupGridConfig(kCols);
    c.formatString = QStringLiteral(
        "<# |<Code |<Product Description |<Dosage Frq. |>Quantity |>Stock |>Amount |<Remarks");
    const int u = static_cast<int>(Round(gridWidth / 16.0));
    c.colWidths = {400, u + 400, 5 * u, 2 * u, 2 * u, 2 * u, 2 * u, 5 * u, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 0};
    // Its own unit price column takes the editor, whose commit stores nothing there.
    c.exemptCols.erase(colUnitPrice);
    return c;
}

// The shared column map names column 16 (kCols - 1) as the last, colNonGSISPrice as the column the
// look-up price is kept in, and colGross as the gross.
frmEntryOPMarkUp::frmEntryOPMarkUp(QWidget* parent)
    : CompanyMarkupScreen(parent, kOPMarkUpModule, {.last = kCols - 1, .lookedUpPrice = colNonGSISPrice, .gross = colGross}) {
    setFixedSize(twipsToPixels(11760), twipsToPixels(8700));
    // The patient panel is built first because the item-entry config below takes txtHospNum from
    // it.
    buildPatientPanel();
    const ChargeGridConfig config = gridConfig(kGridWidth);
    buildGrid(config.formatString, config.colWidths, kCols, {120, 2580, 11520, 4500}, {240, 2820, kGridWidth, 4140},
              7860);
    // The totals come after buildGrid because the discounts bind to flexMSEntry and to
    // chargeGrid_'s totals.
    buildTotals();

    // The item entry reads its patient from txtHospNum and keeps the over-stock substitute choice
    // in colOverStockChoice.
    ManualItemEntryConfig entry = markupItemEntryConfig(txtHospNum, colOverStockChoice);
    itemEntry_ = std::make_unique<ManualItemEntry>(entry);
    // The grid editor's commit and look-up requests run the same handlers as the entry box.
    connect(chargeGrid_, &ChargeGrid::commitRequested, this, &frmEntryOPMarkUp::txtEntry_DblClick);
    connect(chargeGrid_, &ChargeGrid::lookupRequested, this, &frmEntryOPMarkUp::cmdEntry_Click);
    connect(cmdPosted, &QPushButton::clicked, this, &frmEntryOPMarkUp::cmdPosted_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmEntryOPMarkUp::cmdSave_Click);
    connect(cmdPrintSave, &QPushButton::clicked, this, &frmEntryOPMarkUp::cmdPrintSave_Click);
    // Key code 27 (Escape) on the entry button moves the focus to Close and does nothing else.
    connect(new ControlEvents(cmdEntry()), &ControlEvents::keyDown, this, [this](int& keyCode, int) {
        if (keyCode == 27)
            cmdClose->setFocus(Qt::OtherFocusReason);
    });

    // The price label blinks at one-second ticks; setOutPriceBlink starts or stops it through
    // SetOutPriceBlink.
    TimerPrice = new QTimer(this);
    TimerPrice->setInterval(1000);
    connect(TimerPrice, &QTimer::timeout, this, &frmEntryOPMarkUp::TimerPrice_Timer);
    // The entry is reset here and again in Form_Load, so a fresh window and a reloaded one start
    // alike.
    resetEntry();
}

frmEntryOPMarkUp::~frmEntryOPMarkUp() = default;

void frmEntryOPMarkUp::buildPatientPanel() {
    fraPatInfo = new QGroupBox(QStringLiteral("Pa&tient Information"), this);
    setTwipsGeometry(fraPatInfo, 120, 60, 11520, 1800);
    QWidget* f = fraPatInfo;
    // The ampersand captions work as shortcuts that move the focus to their buddy boxes.
    twipsLabel(f, QStringLiteral("&OPD No."), {120, 300, 1150, 315})
        ->setBuddy(txtHospNum = twipsLineEdit(f, {1300, 300, 1400, 315}));
    cmdHospNum = twipsPictureButton(f, {2720, 300, 360, 315});
    twipsLabel(f, QStringLiteral("Name"), {3200, 300, 550, 315});
    // The four info labels hold the name, hospital number, sex and age, in the order
    // cmdHospNum_Click's banner writes them.
    lblPatInfo[0] = twipsBoxLabel(f, {3780, 300, 4100, 315});
    twipsLabel(f, QStringLiteral("Hosp. #"), {8000, 300, 700, 315});
    lblPatInfo[1] = twipsBoxLabel(f, {8730, 300, 1300, 315});
    twipsLabel(f, QStringLiteral("Sex"), {10100, 300, 400, 315});
    lblPatInfo[2] = twipsBoxLabel(f, {10520, 300, 400, 315});
    twipsLabel(f, QStringLiteral("Age"), {120, 1380, 400, 315});
    lblPatInfo[3] = twipsBoxLabel(f, {560, 1380, 900, 315});
    twipsLabel(f, QStringLiteral("Acco&unt No."), {120, 660, 1200, 315})
        ->setBuddy(txtAcctNum = twipsLineEdit(f, {1340, 660, 1360, 315}));
    cmdAcctNum = twipsPictureButton(f, {2720, 660, 360, 315});
    lblAccount = twipsBoxLabel(f, {3200, 660, 4680, 315});
    twipsLabel(f, QStringLiteral("&Doctor's Code"), {120, 1020, 1200, 315})
        ->setBuddy(txtDocCode = twipsLineEdit(f, {1340, 1020, 1360, 315}));
    cmdDocCode = twipsPictureButton(f, {2720, 1020, 360, 315});
    lblDoctor = twipsBoxLabel(f, {3200, 1020, 4680, 315});
    twipsLabel(f, QStringLiteral("Charge Slip"), {8000, 660, 990, 315});
    lblChargeSlip = twipsBoxLabel(f, {9010, 660, 1370, 315});
    buildMarkUpBox(f, {8000, 1020, 1700, 315}, {9700, 1020, 900, 315});
    txtHospNum->setObjectName(QStringLiteral("txtHospNum"));

    // The red OUT PATIENT PRICE label stays hidden until an account priced out-patient is shown,
    // and the timer then blinks it.
    lblPrice = twipsLabel(this, QStringLiteral("OUT PATIENT PRICE"), {120, 1900, 2600, 315});
    paintRole(lblPrice, QPalette::WindowText, colors::Red);
    lblPrice->hide();
    chkGSIS = new QCheckBox(QStringLiteral("&GSIS Member"), this);
    setTwipsGeometry(chkGSIS, {2800, 1900, 1600, 300});

    connect(cmdHospNum, &QPushButton::clicked, this, &frmEntryOPMarkUp::cmdHospNum_Click);
    connect(cmdAcctNum, &QPushButton::clicked, this, &frmEntryOPMarkUp::cmdAcctNum_Click);
    connect(cmdDocCode, &QPushButton::clicked, this, &frmEntryOPMarkUp::cmdDocCode_Click);
    connect(new ControlEvents(txtHospNum), &ControlEvents::keyPress, this, &frmEntryOPMarkUp::txtHospNum_KeyPress);
    // The lambdas read shownVisit_ and shownAccount_ when they are called, so the boxes follow
    // whatever visit and account were accepted last.
    KeepBoxOnLoadedPatient(*txtHospNum, cmdHospNum, [this] { return shownVisit_; });
    KeepBoxOnLoadedPatient(*txtAcctNum, cmdAcctNum, [this] { return shownAccount_; });
    connect(new ControlEvents(txtAcctNum), &ControlEvents::keyPress, this, &frmEntryOPMarkUp::txtAcctNum_KeyPress);
    connect(new ControlEvents(txtDocCode), &ControlEvents::keyPress, this, &frmEntryOPMarkUp::txtDocCode_KeyPress);
    connect(chkGSIS, &QCheckBox::toggled, this, &frmEntryOPMarkUp::chkGSIS_Click);
    // Moving the focus onto any look-up control hides the grid editor, so a half-typed cell is not
    // left open behind the patient panel.
    for (QWidget* control : std::initializer_list<QWidget*>{txtHospNum, cmdHospNum, txtAcctNum, cmdAcctNum, txtDocCode,
                                                             cmdDocCode})
        hideEditorOnFocus(control);
}

void frmEntryOPMarkUp::buildTotals() {
    // The discounts act on flexMSEntry through this column map and keep their mark in
    // colDiscountMark, apart from the GSIS price in colGSIS.
    discounts_ = new TypeABDiscounts(this, flexMSEntry,
                                     {.amount = colAmount, .mark = colDiscountMark, .discount = colDiscount, .gross = colGross});
    discounts_->totalCharges = [this] { return TotalCharges(); };
    setTwipsGeometry(discounts_->chkTypeA, {4500, 1900, 1800, 300});
    setTwipsGeometry(discounts_->TypeA, {4500, 2180, 2400, 380});
    setTwipsGeometry(discounts_->cmbA, {60, 40, 1300, 300});
    setTwipsGeometry(discounts_->cmdApplyA, {1420, 30, 900, 320});
    setTwipsGeometry(discounts_->chkTypeB, {7000, 1900, 1800, 300});
    setTwipsGeometry(discounts_->TypeB, {7000, 2180, 4600, 380});
    setTwipsGeometry(discounts_->cmbB1, {300, 40, 1300, 300});
    setTwipsGeometry(discounts_->cmbB2, {2000, 40, 1300, 300});
    setTwipsGeometry(discounts_->lbl1, {60, 40, 230, 300});
    setTwipsGeometry(discounts_->lbl2, {1700, 40, 230, 300});
    setTwipsGeometry(discounts_->cmdApplyB, {3500, 30, 900, 320});

    twipsLabel(this, QStringLiteral("Discou&nt"), {120, 7400, 800, 315})->setBuddy(discounts_->txtDiscount);
    setTwipsGeometry(discounts_->txtDiscount, {950, 7400, 600, 315});
    twipsLabel(this, QStringLiteral("%"), {1580, 7400, 200, 315});
    twipsLabel(this, QStringLiteral("Gross "), {2000, 7400, 700, 315});
    lblGross = twipsBoxLabel(this, {2700, 7400, 1300, 315});
    twipsLabel(this, QStringLiteral("Discount"), {4200, 7400, 800, 315});
    lblDiscount = twipsBoxLabel(this, {5000, 7400, 1300, 315});
    twipsLabel(this, QStringLiteral("Net Amt."), {6500, 7400, 800, 315});
    lblNet = twipsBoxLabel(this, {7300, 7400, 1300, 315});
    // The discounts get these labels so that they can write the gross, discount and net
    // themselves.
    discounts_->lblGross = lblGross;
    discounts_->lblDiscount = lblDiscount;
    discounts_->lblNet = lblNet;
    // When the percentage box is left, the summary is shown with these patterns.
    discounts_->percentageLeft = [this] {
        refreshSummary(QStringLiteral("##000.00"), QStringLiteral("##000.00"), QStringLiteral("###000.00"));
    };
    // Changes to the amount or discount column refresh the three totals through showTotals.
    chargeGrid_->bindTotals({colAmount, colDiscount}, [this] { showTotals(); });
    connect(discounts_, &TypeABDiscounts::percentageFocused, this, [this] { chargeGrid_->hideEditor(); });
    connect(discounts_, &TypeABDiscounts::returnToGrid, this, [this] { focusIfEnabled(flexMSEntry); });
}

void frmEntryOPMarkUp::Form_Load() {
    eventHandler(kOPMarkUpModule, QStringLiteral("Form_Load"), [&] {
        resetEntry();
        // The screen is emptied before the rates are loaded and the focus goes to the OPD box.
        for (QLineEdit* box : {txtHospNum, txtAcctNum, txtDocCode, txtMarkUp, discounts_->txtDiscount})
            box->clear();
        for (QLabel* label : lblPatInfo)
            label->clear();
        for (QLabel* label : {lblAccount, lblDoctor, lblChargeSlip, lblGross, lblDiscount, lblNet})
            label->clear();
        {
            // The blocker keeps the uncheck from firing chkGSIS_Click, which would otherwise
            // reprice lines through DiscountGSISItems.
            const QSignalBlocker quiet(chkGSIS);
            chkGSIS->setChecked(false);
        }
        TimerPrice->stop();
        lblPrice->hide();
        // With no visit shown, a later refused look-up in restoreShownVisit disables the grid
        // instead of putting an earlier visit back.
        shownVisit_.clear();
        shownHospNum_.clear();
        shownAccount_.clear();
        // The type A and B rates are read again on each load.
        discounts_->LoadRates(SQLConnection());
        txtHospNum->setFocus(Qt::OtherFocusReason);
    });
}

void frmEntryOPMarkUp::txtHospNum_KeyPress(int& keyAscii) {
    eventHandler(kOPMarkUpModule, QStringLiteral("txtHospNum_KeyPress"), [&] {
        // keyAscii is passed on by reference so that LookupBoxKeyPress can change or swallow the
        // key; its callback runs the OPD look-up.
        LookupBoxKeyPress(keyAscii, [&] { cmdHospNum_Click(); });
    });
}

void frmEntryOPMarkUp::txtAcctNum_KeyPress(int& keyAscii) {
    eventHandler(kOPMarkUpModule, QStringLiteral("txtAcctNum_KeyPress"), [&] {
        LookupBoxKeyPress(keyAscii, [&] { cmdAcctNum_Click(); });
    });
}

void frmEntryOPMarkUp::txtDocCode_KeyPress(int& keyAscii) {
    eventHandler(kOPMarkUpModule, QStringLiteral("txtDocCode_KeyPress"), [&] {
        LookupBoxKeyPress(keyAscii, [&] { cmdDocCode_Click(); });
    });
}

void frmEntryOPMarkUp::cmdHospNum_Click() {
    eventHandler(kOPMarkUpModule, QStringLiteral("cmdHospNum_Click"), [&] {
        Connection& con = SQLConnection();
        OutpatientFile::OPDPatient& visit = *gComponents.gOPDPatient;
        // The visit is looked up in the OPD file or in the recent list; only today's own open
        // accounts or a supervisor's are accepted, and the employee master account is refused.
        const VisitLookupResult found =
            LookUpVisit(con, visit, *gComponents.gOPDRecentList, txtHospNum->text(),
                        {.openAccountRule = OpenAccountRule::TodayOwnOrSupervisor, .refuseEmployeeMasterAccount = true});
        const VisitBanner banner{.visitBox = txtHospNum, .name = lblPatInfo[0], .hospitalNumber = lblPatInfo[1],
                                 .sex = lblPatInfo[2], .age = lblPatInfo[3], .doctorCode = txtDocCode,
                                 .doctor = lblDoctor, .accountNumber = txtAcctNum, .accountName = lblAccount,
                                 .suffix = QStringLiteral(" ")};
        if (found.kind == VisitLookupResult::Registered || found.kind == VisitLookupResult::Master) {
            // The key of what is shown now is NewVisitKey of its hospital number for a master
            // record and the OPD number for a visit. takePatient compares it with the found key
            // and may ask to discard the lines already on the grid.
            const QString shown = fromMasterRecord_ ? NewVisitKey(shownHospNum_) : shownVisit_;
            if (!takePatient(shown, ChargedVisitKey(found, visit))) {
                // Declining the change puts the screen back on the visit shown before.
                restoreShownVisit();
                return;
            }
        }
        switch (found.kind) {
        case VisitLookupResult::Cancelled:
            // A cancel with no id leaves the screen untouched. A cancel with an id puts the
            // components and the box back on the shown visit.
            if (found.id.isEmpty())
                return;
            restoreShownVisit();  // a master record the file does not know
            return;
        case VisitLookupResult::NotFound:
        case VisitLookupResult::Refused:
        case VisitLookupResult::EmployeeAccount:
            restoreShownVisit();
            focusIfEnabled(txtHospNum);
            return;
        case VisitLookupResult::Registered:
            // A registered visit shows its own account, so shownAccount_ takes it directly and the
            // account look-up is not run.
            fromMasterRecord_ = false;
            banner.showVisit(visit);
            shownVisit_ = visit.OPDNumber();
            shownHospNum_ = visit.HospitalNumber();
            shownAccount_ = visit.AccountNumber();
            showChargeSlip();
            // The label follows the account the box shows.
            setOutPriceBlink(isForOutPrice(con, txtAcctNum->text()));
            flexMSEntry->setEnabled(true);
            focusIfEnabled(txtAcctNum);
            // patientAccepted is called only after the banner and the shown values are set, with
            // the look-up's verify id.
            patientAccepted(found.verifyID);
            return;
        case VisitLookupResult::Master:
            break;
        }
        const clsPatient& patient = gPatientInfo();
        // A master-record patient is charged as a new visit; "NEW" stands in shownVisit_ in place
        // of an OPD number.
        fromMasterRecord_ = true;
        banner.showNewVisit(patient);
        shownVisit_ = QStringLiteral("NEW");
        shownHospNum_ = patient.HospitalNumber();
        showChargeSlip();
        txtAcctNum->setText(patient.MasterAccountCode() + QStringLiteral(" "));
        // Clearing shownAccount_ first makes cmdAcctNum_Click skip its discard question. If that
        // look-up fails, it writes the empty shownAccount_ back into the box.
        shownAccount_.clear();
        cmdAcctNum_Click();
        flexMSEntry->setEnabled(true);
        patientAccepted(found.verifyID);
        focusIfEnabled(flexMSEntry);
    });
}

// The lines are posted to the visit the banner shows: a refused look-up puts the record
// components and the box back on it, or leaves nobody to charge when there was none.
void frmEntryOPMarkUp::restoreShownVisit() {
    // When no visit was ever accepted there is nobody to charge, so the grid is disabled and the
    // box is emptied.
    if (shownVisit_.isEmpty()) {
        flexMSEntry->setEnabled(false);
        chargeGrid_->hideEditor();
        txtHospNum->clear();
        return;
    }
    // Otherwise the box and the OPD record are put back on the shown visit, passing the new-visit
    // flag and hospital number for a master record.
    KeepShownVisit(SQLConnection(), *txtHospNum, *gComponents.gOPDPatient,
                   {.visit = shownVisit_, .newVisit = fromMasterRecord_, .hospitalNumber = shownHospNum_});
}

void frmEntryOPMarkUp::cmdAcctNum_Click() {
    eventHandler(kOPMarkUpModule, QStringLiteral("cmdAcctNum_Click"), [&] {
        Connection& con = SQLConnection();
        AccountFirms::Firm& company = *gComponents.gCompany;
        // The look-up loads the firm into gCompany, whose code and name are then shown.
        switch (LookUpCompanyAccount(con, company, *gComponents.gCompanyList, txtAcctNum->text())) {
        case AccountLookup::Cancelled:
        case AccountLookup::NotFound:
            // A refused account is never left in the box to be posted to.
            txtAcctNum->setText(shownAccount_);
            focusIfEnabled(txtAcctNum);
            return;
        case AccountLookup::EmployeeClass:
            // An employee-class account also puts the shown account back, but sends the focus to
            // the OPD box.
            txtAcctNum->setText(shownAccount_);
            focusIfEnabled(txtHospNum);
            return;
        case AccountLookup::Found:
            break;
        }
        // The account sets the lines' price basis: another one takes them only as nothing, after
        // the discard question a change of patient asks.
        // (None shown: the visit's own account being taken with the visit.)
        if (!Trim(shownAccount_).isEmpty() && !takePatient(shownAccount_, company.CompanyCode())) {
            // After a refusal, searching the shown account again puts gCompany back on it instead
            // of on the account just looked up; when none is shown the record is left as the
            // look-up left it.
            txtAcctNum->setText(shownAccount_);
            if (!Trim(shownAccount_).isEmpty())
                company.Search(Trim(shownAccount_));
            focusIfEnabled(txtAcctNum);
            return;
        }
        txtAcctNum->setText(company.CompanyCode());
        lblAccount->setText(company.CompanyName() + QStringLiteral(" "));
        shownAccount_ = company.CompanyCode();
        // The price label follows the account now in the box.
        setOutPriceBlink(isForOutPrice(con, txtAcctNum->text()));
        focusIfEnabled(flexMSEntry);
    });
}

void frmEntryOPMarkUp::cmdDocCode_Click() {
    eventHandler(kOPMarkUpModule, QStringLiteral("cmdDocCode_Click"), [&] {
        // The doctor look-up writes the code box and the caption, and moves the focus to the grid
        // only if the grid is enabled.
        LookUpDoctor(*gComponents.gDoctor, *gComponents.gDoctorList,
                     {.codeBox = txtDocCode, .doctorCaption = lblDoctor, .itemGrid = flexMSEntry,
                      .focusGridOnlyWhenEnabled = true, .captionPrefix = QString(),
                      .captionSuffix = QStringLiteral(" ")});
    });
}

void frmEntryOPMarkUp::showChargeSlip() {
    // The slip is read for the trimmed OPD box text, so this is called after the banner has filled
    // the box.
    lblChargeSlip->setText(ShownDispensingChargeSlip(SQLConnection(), Trim(txtHospNum->text())));
}

void frmEntryOPMarkUp::setOutPriceBlink(bool on) { SetOutPriceBlink(*TimerPrice, *lblPrice, on); }

void frmEntryOPMarkUp::TimerPrice_Timer() { BlinkOutPriceLabel(*lblPrice); }

void frmEntryOPMarkUp::cmdPosted_Click() {
    eventHandler(kOPMarkUpModule, QStringLiteral("cmdPosted_Click"), [&] {
        // The posted list opens for the patient named by the OPD box.
        OpenWindow(QStringLiteral("frmListPostedOP"), {{QStringLiteral("IDNum"), PatientOfBox(*txtHospNum)}});
    });
}

void frmEntryOPMarkUp::ClearAll() {
    eventHandler(kOPMarkUpModule, QStringLiteral("ClearAll"), [&] {
        // The lines go first: emptying them shows their totals, which the labels then empty.
        for (int row = 1; row <= kLines; ++row)
            chargeGrid_->clearLine(row, colCode, cols_.last);
        for (QLabel* label : lblPatInfo)
            label->clear();
        for (QLineEdit* box : {txtHospNum, txtAcctNum, txtDocCode, discounts_->txtDiscount, txtMarkUp})
            box->clear();
        chargeGrid_->setEditorText(QString());
        for (QLabel* label : {lblAccount, lblDoctor, lblGross, lblDiscount, lblNet, lblChargeSlip})
            label->clear();
        // With the lines gone there is nothing to post, so both save buttons are disabled.
        cmdPrintSave->setEnabled(false);
        cmdSave->setEnabled(false);
        chargeGrid_->hideEditor();
        // The label follows the account in the box, which is now empty.
        setOutPriceBlink(false);
        // The shown state is cleared last, so a later refused look-up leaves the screen empty.
        shownVisit_.clear();
        shownHospNum_.clear();
        shownAccount_.clear();
    });
}

} // namespace qx
