// frmEntryMarkup: the load, the admission look-up with its account checks, the banner, the doctor,
// the previous orders and the posted list.
#include "posting/frmEntryMarkup.h"

#include "charging/ChargeGrid.h"
#include "charging/DoctorLookup.h"
#include "charging/InpatientBanner.h"
#include "charging/PatientLookupBoxes.h"
#include "components/Connection.h"
#include "components/DrugCatalog.h"
#include "components/InpatientFile.h"
#include "components/PlatformServices.h"
#include "platform/ControlEvents.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/TwipsControls.h"
#include "platform/Values.h"
#include "shell/Session.h"
#include "shell/WindowOpeners.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qx {

namespace {
// Module name passed with each handler's name in the eventHandler calls below.
const QString kMarkupModule = QStringLiteral("frmEntryMarkup");
} // namespace

// Widths come from a unit of one sixteenth of the grid width, rounded. With kGridWidth 11280 the
// unit is 705, so the code column is 1105 and the description 3525. Column 8, colMarkUpOut and
// colOverStockChoice get width 0, while colMarkUp, colMarkUp2 and colListCost get fixed widths.
ChargeGridConfig frmEntryMarkup::gridConfig(int gridWidth) {
    ChargeGridConfig c = markupGridConfig(kCols);
    c.formatString = QStringLiteral(
        "<# |<Code |<Product Description |<Dosage Frq. |>Quantity |>Stock |>Amount |<Remarks |< MarkUpIn |< MarkUpOut");
    const int u = static_cast<int>(Round(gridWidth / 16.0));
    c.colWidths = {400, u + 400, 5 * u, 2 * u, 2 * u, 2 * u, 2 * u, 5 * u, 0, 0, 500, 500, 0, 1000};
    return c;
}

// The profile starts without a grid because flexMSHPrevious is created later in this constructor.
// resetEntry runs last, after the grid, the entry object and all connections are in place.
frmEntryMarkup::frmEntryMarkup(QWidget* parent)
    : CompanyMarkupScreen(parent, kMarkupModule, {.last = kCols - 1, .lookedUpPrice = colMarkUpOut, .gross = -1}),
      profile_(nullptr, ItemProfile::Variant::CompanyMedicines) {
    setFixedSize(twipsToPixels(11760), twipsToPixels(8400));
    buildPatientPanel();
    const ChargeGridConfig config = gridConfig(kGridWidth);
    buildGrid(config.formatString, config.colWidths, kCols, {120, 1740, 11520, 3900}, {240, 1980, kGridWidth, 3540},
              7200);
    // The amount column is bound to showTotals, which writes the sum into lblPatInfo[6].
    chargeGrid_->bindTotals({colAmount}, [this] { showTotals(); });

    Frame2 = new QGroupBox(QStringLiteral("Pre&vious Orders"), this);
    setTwipsGeometry(Frame2, 120, 5700, 11520, 1400);
    flexMSHPrevious = new FlexGrid(this);
    setTwipsGeometry(flexMSHPrevious, 240, 5940, kGridWidth, 1080);
    // Replaces the grid-less profile from the initializer now that the previous-orders grid
    // exists.
    profile_ = ItemProfile(flexMSHPrevious, ItemProfile::Variant::CompanyMedicines);

    // The shared mark-up entry settings, tied to this screen's patient box and over-stock column,
    // with the drug-or-CSR picker switched on.
    ManualItemEntryConfig entry = markupItemEntryConfig(txtFind, colOverStockChoice);
    entry.pickDrugsOrCsr = true;
    itemEntry_ = std::make_unique<ManualItemEntry>(entry);
    connect(chargeGrid_, &ChargeGrid::commitRequested, this, &frmEntryMarkup::txtEntry_DblClick);
    connect(chargeGrid_, &ChargeGrid::lookupRequested, this, &frmEntryMarkup::cmdEntry_Click);
    // The grid's click and every cell entry open the editor; the profile follows the line.
    connect(chargeGrid_, &ChargeGrid::editorOpened, this,
            [this](int row, int) { LoadListProfile(flexMSEntry->textMatrix(row, colCode), row); });
    connect(cmdPosted, &QPushButton::clicked, this, &frmEntryMarkup::cmdPosted_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmEntryMarkup::cmdSave_Click);
    connect(cmdPrintSave, &QPushButton::clicked, this, &frmEntryMarkup::cmdPrintSave_Click);
    resetEntry();
}

frmEntryMarkup::~frmEntryMarkup() = default;

void frmEntryMarkup::buildPatientPanel() {
    fraPatInfo = new QGroupBox(QStringLiteral("Patient Information"), this);
    setTwipsGeometry(fraPatInfo, 120, 60, 11520, 1620);
    QWidget* f = fraPatInfo;
    auto* findLabel = twipsLabel(f, QStringLiteral("&Admission No."), {120, 300, 1230, 315});
    txtFind = new QLineEdit(f);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    setTwipsGeometry(txtFind, 1380, 300, 1370, 315);
    findLabel->setBuddy(txtFind);
    cmdFind = twipsPictureButton(f, {2770, 300, 360, 315}, QStringLiteral("Find Patient"));

    // Each entry places a caption and the lblPatInfo label at that index. Index 3 has no caption
    // of its own: it shows the doctor's name beside the code box captioned "Doctor" below. Indices
    // 1 and 4 are never created and stay null.
    struct Field { int index; const char* caption; QRect captionAt; QRect labelAt; };
    const Field fields[] = {
        {0, "Hospital No.", {3300, 300, 1050, 315}, {4380, 300, 1500, 315}},
        {5, "Charge Slip", {6100, 300, 990, 315}, {7110, 300, 1470, 315}},
        {2, "Name", {120, 660, 1200, 315}, {1350, 660, 4500, 315}},
        {7, "C/O", {6100, 660, 950, 315}, {7080, 660, 4200, 315}},
        {3, nullptr, {}, {2760, 1020, 3100, 315}},
        {6, "Total Charges", {6100, 1020, 1170, 315}, {7290, 1020, 1450, 315}},
    };
    for (const Field& field : fields) {
        if (field.caption)
            twipsLabel(f, QString::fromLatin1(field.caption), field.captionAt);
        lblPatInfo[field.index] = twipsBoxLabel(f, field.labelAt);
    }
    twipsLabel(f, QStringLiteral("Doctor"), {120, 1020, 1200, 315});
    txtDocCode = new QLineEdit(f);
    setTwipsGeometry(txtDocCode, 1350, 1020, 1000, 315);
    cmdDocCode = twipsPictureButton(f, {2370, 1020, 360, 315}, QStringLiteral("Find Doctor"));
    buildMarkUpBox(f, {8800, 1020, 1700, 315}, {10500, 1020, 900, 315});

    connect(cmdFind, &QPushButton::clicked, this, &frmEntryMarkup::cmdFind_Click);
    connect(txtFind, &QLineEdit::textChanged, this, &frmEntryMarkup::txtFind_Change);
    connect(new ControlEvents(txtFind), &ControlEvents::keyPress, this, &frmEntryMarkup::txtFind_KeyPress);
    // The box is kept on the shown admission with its trailing space, or emptied when none has
    // been accepted.
    KeepBoxOnLoadedPatient(*txtFind, cmdFind,
                           [this] { return shownAdmission_.isEmpty() ? QString() : shownAdmission_ + QStringLiteral(" "); });
    connect(cmdDocCode, &QPushButton::clicked, this, &frmEntryMarkup::cmdDocCode_Click);
    connect(new ControlEvents(txtDocCode), &ControlEvents::keyPress, this, &frmEntryMarkup::txtDocCode_KeyPress);
    // Focusing any of the patient or doctor controls hides the grid editor.
    for (QWidget* control : std::initializer_list<QWidget*>{txtFind, cmdFind, txtDocCode, cmdDocCode})
        hideEditorOnFocus(control);
}

// Resets the grid and empties every box and label; the null check skips lblPatInfo[1] and [4].
// With shownAdmission_ cleared, a refused first look-up leaves the grid disabled.
void frmEntryMarkup::Form_Load() {
    eventHandler(kMarkupModule, QStringLiteral("Form_Load"), [&] {
        resetEntry();
        txtFind->clear();
        txtDocCode->clear();
        txtMarkUp->clear();
        for (QLabel* label : lblPatInfo)
            if (label)
                label->clear();
        shownAdmission_.clear();
        flexMSHPrevious->clear();
        txtFind->setFocus(Qt::OtherFocusReason);
    });
}

// showPatient disables the find button; any edit of the box enables it again.
void frmEntryMarkup::txtFind_Change() {
    if (!cmdFind->isEnabled())
        cmdFind->setEnabled(true);
}

void frmEntryMarkup::txtFind_KeyPress(int& keyAscii) {
    eventHandler(kMarkupModule, QStringLiteral("txtFind_KeyPress"), [&] {
        // Runs the find, then focuses the grid only if it is enabled, since a refused find with no
        // earlier patient leaves it disabled.
        LookupBoxKeyPress(keyAscii, [&] {
            cmdFind_Click();
            focusIfEnabled(flexMSEntry);
        });
    });
}

// Each refusal puts the screen back on the earlier admission through restoreShownPatient, except a
// cancelled picker, which only restores the box text. An accepted admission is shown and handed to
// patientAccepted with the verify ID. Its account state is recorded last.
void frmEntryMarkup::cmdFind_Click() {
    eventHandler(kMarkupModule, QStringLiteral("cmdFind_Click"), [&] {
        InpatientFile::Patient& patient = *gComponents.gPatient;
        const AdmissionFind found = FindAdmissionInBox(patient, *gComponents.gInpatientList, *txtFind);
        if (found == AdmissionFind::Cancelled) {
            if (!shownAdmission_.isEmpty())
                txtFind->setText(shownAdmission_ + QStringLiteral(" "));
            return;
        }
        if (found == AdmissionFind::NotFound) {
            restoreShownPatient(patient);
            txtFind->setFocus(Qt::OtherFocusReason);
            return;
        }
        // The account checks run on the trimmed box text; a refusal loads nothing and returns
        // focus to the box if it can take it.
        const AdmissionCheckOutcome outcome =
            CheckAdmissionAccount(SQLConnection(), patient, Trim(txtFind->text()), {});
        if (!outcome.loads) {
            restoreShownPatient(patient);
            focusIfEnabled(txtFind);
            return;
        }
        // A false answer from takePatient, given the shown and the newly found admission, is
        // handled like a refused check.
        if (!takePatient(shownAdmission_, patient.AdmissionNumber())) {
            restoreShownPatient(patient);
            return;
        }
        // When the check returned a verify ID, the editor and the banner labels are emptied before
        // the new patient is shown.
        if (!outcome.verifyID.isEmpty()) {
            chargeGrid_->setEditorText(QString());
            for (int index : {0, 2, 3, 5, 7})
                lblPatInfo[index]->clear();
        }
        showPatient(patient);
        patientAccepted(outcome.verifyID);
        // Read after the patient is shown, so the stored state belongs to the admission now in
        // shownAdmission_, which the save reads again.
        accountAtLoad_ = ReadAdmissionAccountState(SQLConnection(), patient.AdmissionNumber());
    });
}

// Sets shownAdmission_, which later refusals fall back on, and fills the box and banner with the
// trailing space the box uses. It opens the grid on row 1 in the code column and disables the find
// button until the box changes.
void frmEntryMarkup::showPatient(InpatientFile::Patient& patient) {
    txtFind->setText(patient.AdmissionNumber() + QStringLiteral(" "));
    shownAdmission_ = patient.AdmissionNumber();
    lblPatInfo[0]->setText(patient.HospitalNumber() + QStringLiteral(" "));
    lblPatInfo[2]->setText(patient.PatientName() + QStringLiteral(" "));
    txtDocCode->setText(patient.DoctorID());
    lblPatInfo[3]->setText(patient.Doctor() + QStringLiteral(" "));
    lblPatInfo[5]->setText(ShownDispensingChargeSlip(SQLConnection(), Trim(patient.AdmissionNumber())));
    lblPatInfo[7]->setText(patient.Company());
    flexMSEntry->setRow(1);
    flexMSEntry->setCol(colCode);
    chargeGrid_->hideEditor();
    cmdFind->setEnabled(false);
    flexMSEntry->setEnabled(true);
    flexMSEntry->setFocus(Qt::OtherFocusReason);
}

// Lines are posted to the admission the banner shows: a refused look-up puts the record component
// and the box back on it, or leaves nobody to charge when there was none.
void frmEntryMarkup::restoreShownPatient(InpatientFile::Patient& patient) {
    // With an earlier admission, the patient component is reloaded on it, so it no longer holds
    // the refused record.
    if (!shownAdmission_.isEmpty()) {
        patient.LoadInfo(Trim(shownAdmission_));
        txtFind->setText(shownAdmission_ + QStringLiteral(" "));
        return;
    }
    // With none, the grid is disabled and the box emptied, so no lines can be entered for the
    // refused patient.
    flexMSEntry->setEnabled(false);
    chargeGrid_->hideEditor();
    txtFind->clear();
}

void frmEntryMarkup::cmdDocCode_Click() {
    eventHandler(kMarkupModule, QStringLiteral("cmdDocCode_Click"), [&] {
        LookUpDoctor(*gComponents.gDoctor, *gComponents.gDoctorList,
                     {.codeBox = txtDocCode, .doctorCaption = lblPatInfo[3], .itemGrid = flexMSEntry,
                      .focusGridOnlyWhenEnabled = true});
    });
}

void frmEntryMarkup::txtDocCode_KeyPress(int& keyAscii) {
    eventHandler(kMarkupModule, QStringLiteral("txtDocCode_KeyPress"), [&] {
        if (keyAscii == 13) {
            keyAscii = 0;
            cmdDocCode_Click();
            return;
        }
        // Every other typed character is upper-cased before it reaches the doctor code box.
        keyAscii = QChar(keyAscii).toUpper().unicode();
    });
}

// Without a drug component nothing is listed; the patient comes from the box text, not from
// shownAdmission_.
void frmEntryMarkup::LoadListProfile(const QString& itemCode, int) {
    if (!gComponents.gDrug)
        return;
    eventHandler(kMarkupModule, QStringLiteral("LoadListProfile"),
                 [&] { profile_.load(gComponents.gDrug->Drug(), PatientOfBox(*txtFind), itemCode); });
}

void frmEntryMarkup::cmdPosted_Click() {
    eventHandler(kMarkupModule, QStringLiteral("cmdPosted_Click"), [&] {
        OpenWindow(QStringLiteral("frmListPosted"), {{QStringLiteral("IDNum"), PatientOfBox(*txtFind)}});
    });
}

// Writes the total, with a leading space, into lblPatInfo[6], the Total Charges label.
void frmEntryMarkup::showTotals() { lblPatInfo[6]->setText(QStringLiteral(" ") + TotalCharges()); }

void frmEntryMarkup::ClearAll() {
    eventHandler(kMarkupModule, QStringLiteral("ClearAll"), [&] {
        // The lines go first: emptying them shows their total, which the banner then empties.
        for (int row = 1; row <= kLines; ++row)
            chargeGrid_->clearLine(row, colCode, cols_.last);
        for (QLabel* label : lblPatInfo)
            if (label)
                label->clear();
        txtMarkUp->clear();
        txtDocCode->clear();
        txtFind->clear();
        chargeGrid_->setEditorText(QString());
        cmdPrintSave->setEnabled(false);
        cmdSave->setEnabled(false);
        chargeGrid_->hideEditor();
        // Cleared last, so the next refused look-up has no admission to fall back on and leaves
        // the grid disabled.
        shownAdmission_.clear();
    });
}

} // namespace qx
