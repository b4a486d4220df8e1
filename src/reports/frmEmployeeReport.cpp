/*
 * A dialog that gathers either one company account or one business class, a patient type and a day
 * range, then opens a report file with eight parameter values and shows it in the report viewer.
 * The constructor builds the controls and wires them up. Leaving the account box (0) or the class
 * box (3) runs a look-up that rewrites the box and fills the read-only name box beside it. The
 * check box switches between the two modes and clears the boxes of the mode being left. OK calls a
 * stored procedure for the account's name and address, then passes everything through
 * ReportValues.
 */
#include "reports/frmEmployeeReport.h"

#include "charging/clsBusinessClass.h"
#include "components/AppError.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "components/SuiteComponents.h"
#include "platform/ControlEvents.h"
#include "platform/DatePicker.h"
#include "platform/PictureButton.h"
#include "platform/TypedKeys.h"
#include "platform/Values.h"
#include "shell/HospitalSettings.h"
#include "shell/ReportOpening.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace qx {

namespace {

// The same filter goes to each Search and to ShowList, so the picker offers only accounts that the
// later Search will accept.
const QString kAccountFilter = QStringLiteral("Y");

// Gives the shared company object that checkAccount searches and then reads the code and name
// from. When the global is unset it throws AppError 91 instead of returning a reference.
AccountFirms::Firm& employeeReportCompany() {
    if (!gComponents.gCompany)
        throw AppError(91, QStringLiteral("AccountFirms.Firm"), QStringLiteral("Object variable or With block variable not set"));
    return *gComponents.gCompany;
}

} // namespace

// Box 0 and box 3 take input. Boxes 1 and 2 only show what the look-ups find, and are placed
// beside them in the grid.
frmEmployeeReport::frmEmployeeReport(QWidget* parent) : ReportDialog(parent) {
    setObjectName(QStringLiteral("frmEmployeeReport"));
    setWindowTitle(QStringLiteral("Employee Medicines"));
    auto* layout = new QVBoxLayout(this);
    Frame1 = new QGroupBox(QStringLiteral("REPORT OPTIONS"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(Frame1);
    for (int i = 0; i < 4; ++i) {
        txtAccount[i] = new QLineEdit(Frame1);
        txtAccount[i]->setObjectName(QStringLiteral("txtAccount%1").arg(i));
    }
    // The names are filled by the checks, never typed.
    txtAccount[1]->setReadOnly(true);
    txtAccount[2]->setReadOnly(true);
    // One pixmap serves both look-up buttons.
    const QPixmap binoculars = style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(16, 16);
    cmdFind = new PictureButton(Frame1);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setPicture(binoculars);
    cmdBC = new PictureButton(Frame1);
    cmdBC->setObjectName(QStringLiteral("cmdBC"));
    cmdBC->setPicture(binoculars);
    chkBC = new QCheckBox(QStringLiteral("By Business Class"), Frame1);
    chkBC->setObjectName(QStringLiteral("chkBC"));
    fraPatientType = new QGroupBox(QStringLiteral("Patient Type"), Frame1);
    fraPatientType->setObjectName(QStringLiteral("fraPatientType"));
    auto* types = new QHBoxLayout(fraPatientType);
    optAll = new QRadioButton(QStringLiteral("ALL"), fraPatientType);
    optAll->setObjectName(QStringLiteral("optAll"));
    optInPatient = new QRadioButton(QStringLiteral("In-Patient"), fraPatientType);
    optInPatient->setObjectName(QStringLiteral("optInPatient"));
    optOutPatient = new QRadioButton(QStringLiteral("Out-Patient"), fraPatientType);
    optOutPatient->setObjectName(QStringLiteral("optOutPatient"));
    for (QRadioButton* option : {optAll, optInPatient, optOutPatient})
        types->addWidget(option);
    // In-Patient starts checked, so PatientTypeCode gives "I" unless the user picks another
    // option.
    optInPatient->setChecked(true);
    // The begin date comes from todayPicker. The end date is built directly and set to the current
    // date and time, so the two pickers are set up in different ways.
    dtpBeginningDate = todayPicker(QStringLiteral("dtpBeginningDate"), Latest::Today);
    dtpEndDate = new DatePicker(Frame1);
    dtpEndDate->setObjectName(QStringLiteral("dtpEndDate"));
    dtpEndDate->setValue(QDateTime::currentDateTime());

    grid->addWidget(new QLabel(QStringLiteral("Company"), Frame1), 0, 0);
    grid->addWidget(txtAccount[0], 0, 1);
    grid->addWidget(cmdFind, 0, 2);
    grid->addWidget(txtAccount[1], 0, 3);
    grid->addWidget(chkBC, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Business Class"), Frame1), 2, 0);
    grid->addWidget(txtAccount[3], 2, 1);
    grid->addWidget(cmdBC, 2, 2);
    grid->addWidget(txtAccount[2], 2, 3);
    grid->addWidget(fraPatientType, 3, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Report Date"), Frame1), 4, 0);
    grid->addWidget(dtpBeginningDate, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("TO"), Frame1), 4, 2);
    grid->addWidget(dtpEndDate, 4, 3);
    // Plain text keeps "<ESC>" from being read as a markup tag, so the angle brackets show as
    // typed.
    Label3 = new QLabel(QStringLiteral("Enter Account Number for specific company  or <ESC>/Cancel to exit"), Frame1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setTextFormat(Qt::PlainText);
    grid->addWidget(Label3, 5, 0, 1, 4);
    layout->addWidget(Frame1);

    // Index 0 is OK and index 1 is Cancel. The index is what optOptions_Click branches on.
    optOptions[0] = new QPushButton(QStringLiteral("&OK"), this);
    optOptions[1] = new QPushButton(QStringLiteral("&Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (int i = 0; i < 2; ++i) {
        optOptions[i]->setObjectName(QStringLiteral("optOptions%1").arg(i));
        optOptions[i]->setFlat(true);
        // Enter moves on from every control; it presses no button.
        optOptions[i]->setAutoDefault(false);
        buttons->addWidget(optOptions[i]);
        // The index is captured by value, so each button reports its own index after the loop
        // ends.
        connect(optOptions[i], &QPushButton::clicked, this, [this, i] { optOptions_Click(i); });
    }
    layout->addLayout(buttons);

    // Tab reads the window row by row: each box, its look-up and the name it finds.
    QWidget* const order[] = {txtAccount[0], cmdFind,      txtAccount[1],    chkBC,      txtAccount[3],
                              cmdBC,         txtAccount[2], optAll,          optInPatient, optOutPatient,
                              dtpBeginningDate, dtpEndDate, optOptions[0],   optOptions[1]};
    // The loop chains neighbouring pairs, so the 14 widgets in the list give 13 setTabOrder calls.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    // Company mode to start with.
    txtAccount[3]->setEnabled(false);
    // chkBC_Click does not run at start-up, so these two lines must match its unchecked branch by
    // hand. If they are dropped, both the account and class boxes are live at once.
    cmdBC->setEnabled(false);

    // The controls themselves, not their frames: a key a box leaves goes on to its frame.
    for (QWidget* control : std::initializer_list<QWidget*>{
             txtAccount[0], txtAccount[1], txtAccount[2], txtAccount[3], cmdFind, cmdBC, chkBC, optAll, optInPatient,
             optOutPatient, dtpBeginningDate, dtpEndDate, optOptions[0], optOptions[1]})
        control->installEventFilter(this);
    // Only the two input boxes are validated. The name boxes are read-only and have nothing to
    // check.
    for (int index : {0, 3}) {
        auto* events = new ControlEvents(txtAccount[index]);
        connect(events, &ControlEvents::validate, this, [this, index](bool& cancel) { txtAccount_Validate(index, cancel); });
    }
    connect(chkBC, &QCheckBox::toggled, this, [this] { chkBC_Click(); });
    connect(cmdFind, &QAbstractButton::clicked, this, [this] { cmdFind_Click(); });
    connect(cmdBC, &QAbstractButton::clicked, this, [this] { cmdBC_Click(); });
}

// Every key press on a filtered control goes to PreviewTypedKey first. When it reports the key as
// handled, the event is swallowed. Otherwise the base dialog's filter sees it.
bool frmEmployeeReport::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && PreviewTypedKey(watched, *static_cast<QKeyEvent*>(event)))
        return true;
    return ReportDialog::eventFilter(watched, event);
}

// ReportValues sends both box 0 and box 3. Clearing the side being left means only one of them can
// be non-empty when the report runs.
void frmEmployeeReport::chkBC_Click() {
    const bool byClass = chkBC->isChecked();
    if (byClass) {
        txtAccount[0]->clear();
        txtAccount[1]->clear();
    } else {
        txtAccount[3]->clear();
        txtAccount[2]->clear();
    }
    txtAccount[0]->setEnabled(!byClass);
    cmdFind->setEnabled(!byClass);
    txtAccount[3]->setEnabled(byClass);
    cmdBC->setEnabled(byClass);
}

// Nothing is searched here. Focus is put in the account box and a Tab is sent, so the look-up runs
// through the validate handler wired in the constructor, just as when the user tabs out.
void frmEmployeeReport::cmdFind_Click() {
    txtAccount[0]->setFocus();
    SendKeys(QStringLiteral("{tab}"));
}

void frmEmployeeReport::cmdBC_Click() {
    txtAccount[3]->setFocus();
    SendKeys(QStringLiteral("{tab}"));
}

// An empty box leaves cancel untouched. The class box never sets cancel, so a class that is not
// found is reported but does not hold the focus. Only the account box can be held, through
// checkAccount returning false.
void frmEmployeeReport::txtAccount_Validate(int index, bool& cancel) {
    // An empty box is no trap: the report runs for every account or class.
    if (Trim(txtAccount[index]->text()).isEmpty())
        return;
    guarded([this, index, &cancel] {
        if (index == 3)
            checkBusinessClass();
        else
            cancel = !checkAccount();
    });
}

// The search runs on the current SQL connection. On a hit, the box is rewritten with the stored
// code and the description goes into box 2. On a miss, the message is shown and both boxes stay as
// they were.
void frmEmployeeReport::checkBusinessClass() {
    clsBusinessClass record;
    record.setActiveConnection(SQLConnection());
    if (record.SearchBusinessClass(Trim(txtAccount[3]->text()))) {
        txtAccount[3]->setText(record.Code());
        txtAccount[2]->setText(record.Description());
        return;
    }
    MsgBox(QStringLiteral("Business Class doesn't exists."), vbInformation, QStringLiteral("MESSAGE"));
}

// The typed text is searched first. If it is not found, the picker is opened, seeded with that
// text. Example: "ABC" is not found, and the user closes the picker without choosing, so the
// result is "". Both account boxes are then cleared and the method returns false, which holds the
// focus. When a code is found or picked, it is searched again so the company object is positioned
// on it before its code and name are read.
bool frmEmployeeReport::checkAccount() {
    AccountFirms::Firm& company = employeeReportCompany();
    const QString typed = Trim(txtAccount[0]->text());
    QString code = typed;
    if (!company.Search(typed, kAccountFilter)) {
        if (!gComponents.gCompanyList)
            throw AppError(91, QStringLiteral("AccountFirms.FirmList"), QStringLiteral("Object variable or With block variable not set"));
        code = gComponents.gCompanyList->ShowList(typed, kAccountFilter);
    }
    if (code.isEmpty()) {
        txtAccount[0]->clear();
        txtAccount[1]->clear();
        return false;
    }
    if (company.Search(code, kAccountFilter)) {
        txtAccount[0]->setText(company.CompanyCode());
        txtAccount[1]->setText(company.CompanyName() + QLatin1Char(' '));
        return true;
    }
    MsgBox(QStringLiteral("Account code does not exist."), vbExclamation);
    // The box is enabled in company mode, so this returns false there and the focus stays. In
    // by-class mode the box is disabled, so this returns true and the focus is let go.
    return !txtAccount[0]->isEnabled();
}

// ALL and the case with no option checked both fall through to "A".
QString frmEmployeeReport::PatientTypeCode() const {
    if (optInPatient->isChecked())
        return QStringLiteral("I");
    if (optOutPatient->isChecked())
        return QStringLiteral("O");
    return QStringLiteral("A");
}

// The order of these values is the report's parameter order, and moving one shifts every later
// parameter. One of the first and last values is normally empty, because chkBC_Click clears the
// box of the mode not in use.
QVariantList frmEmployeeReport::ReportValues(const QString& companyName, const QString& companyAddress) const {
    return {Trim(txtAccount[0]->text()),
            gHospitalAddress,
            companyName.toUpper(),
            companyAddress.toUpper(),
            Format(dtpBeginningDate->value(), QStringLiteral("mm/dd/yyyy")),
            Format(dtpEndDate->value(), QStringLiteral("mm/dd/yyyy")),
            PatientTypeCode(),
            Trim(txtAccount[3]->text())};
}

// Any index other than 1 runs the report. The hourglass lasts until runReport returns.
void frmEmployeeReport::optOptions_Click(int index) {
    if (index == 1) {
        close();
        return;
    }
    HourglassScope busy;
    guarded([this] { runReport(); });
}

// The procedure is called with the account box even when it is empty, as in by-class mode. When no
// row comes back, the name and address stay empty strings. The check box picks which of the two
// report files is opened.
void frmEmployeeReport::runReport() {
    const std::optional<Recordset> account = SQLConnection().callProcedure(
        QStringLiteral("sp_Pars_GetAccountName"), {{QStringLiteral("@AccountNum"), Trim(txtAccount[0]->text())}});
    QString companyName, companyAddress;
    if (account && account->recordCount() > 0) {
        companyName = account->valueAt(0, QStringLiteral("Company")).toString();
        companyAddress = account->valueAt(0, QStringLiteral("Address")).toString();
    }
    const QString path = ResolveReportPath(chkBC->isChecked() ? QStringLiteral("EmployeeMedBC_Summary.rpt")
                                                              : QStringLiteral("EmployeeMed_Summary.rpt"));
    // A report that could not be opened has been told; no empty viewer follows.
    if (!OpenCrystalReport(path, ReportValues(companyName, companyAddress)))
        return;
    // The busy cursor is turned off here, before the viewer appears, instead of waiting for the
    // HourglassScope in optOptions_Click, which ends only after this call returns.
    setHourglass(false);
    ShowCrystalReport(true, QStringLiteral("Employee Medicines"), false, true);
}

} // namespace qx
