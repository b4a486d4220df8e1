/*
 * A modal dialog that shows one admission's pharmacy discharge notice in read-only boxes and
 * records the pharmacy's clearance of that patient. The caller sets the admission number through
 * setIDNum, then shows the dialog. Each showing runs Form_Load, which resets every box, reads the
 * notice and pauses the main window's announcer and timers. Save checks for a pending credit memo
 * and for write rights, calls the clearing procedure, and handles a refusal by reading the notice
 * again. Every way of closing passes through done, which restarts the timers that Form_Load
 * stopped.
 */
#include "mainwindow/frmClearPatient.h"
#include "shell/WorkRights.h"

#include "components/AppError.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "mainwindow/frmDischargeNotice.h"
#include "mainwindow/frmPharma.h"
#include "platform/ErrorHandling.h"
#include "shell/clsPatient.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace qx {

// Returns the main form as a frmPharma, or null when there is none; it is shared with the
// discharge notice window.
frmPharma* SessionMainWindow();

// One instance is created on first use and never deleted, so the boxes, button states and idNum_
// carry over from one showing to the next.
frmClearPatient& frmClearPatient::Default() {
    static frmClearPatient* instance = new frmClearPatient;
    return *instance;
}

frmClearPatient::frmClearPatient() {
    setObjectName(QStringLiteral("frmClearPatient"));
    setWindowTitle(QStringLiteral("Clear Patient"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Clear Patient for Discharge"), this);
    QFont headingFont = heading->font();
    headingFont.setPointSize(headingFont.pointSize() + 4);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    layout->addWidget(heading);
    // Builds a titled group holding one read-only row per entry and stores each new box through
    // the given pointer, which fills the member fields. The groups stack in the order of the calls
    // below.
    const auto frame = [&](const char* caption, std::initializer_list<std::tuple<QLineEdit**, const char*, const char*>> boxes) {
        auto* group = new QGroupBox(QString::fromLatin1(caption), this);
        auto* form = new QFormLayout(group);
        for (const auto& [box, name, label] : boxes) {
            *box = new QLineEdit(group);
            (*box)->setObjectName(QString::fromLatin1(name));
            (*box)->setReadOnly(true);
            form->addRow(QString::fromLatin1(label), *box);
        }
        layout->addWidget(group);
    };
    frame("Hospital Information", {{&txtHospNo, "txtHospNo", "Hospital #:"},
                                   {&txtAdmNo, "txtAdmNo", "Admission #:"},
                                   {&txtAdmDate, "txtAdmDate", "Admission Date:"},
                                   {&txtRoomNo, "txtRoomNo", "Room #:"},
                                   {&txtDoctor, "txtDoctor", "Attending Doctor:"}});
    frame("Patient's Name", {{&txtSname, "txtSname", "Last Name:"},
                             {&txtFname, "txtFname", "First Name:"},
                             {&txtMname, "txtMname", "Middle Name:"}});
    frame("Notice Information", {{&txtNoticeDate, "txtNoticeDate", "Notice Date/Time:"},
                                 {&txtOrderDate, "txtOrderDate", "Order Date/Time:"},
                                 {&txtDischargeNurse, "txtDischargeNurse", "Discharge Nurse:"},
                                 {&txtRemarks, "txtRemarks", "Remarks:"}});
    frame("Clearing Information", {{&txtClearDate, "txtClearDate", "Cleared Date:"},
                                   {&txtClearedBy, "txtClearedBy", "Cleared By:"},
                                   {&txtClearRemarks, "txtClearRemarks", "Remarks:"}});
    // Of all the boxes made read-only by frame, only the clearance remarks can be typed in.
    txtClearRemarks->setReadOnly(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdIgnore = new QPushButton(QStringLiteral("&Ignore"), this);
    cmdIgnore->setObjectName(QStringLiteral("cmdIgnore"));
    // With auto-default off, Enter typed in the remarks box is not taken as a press of Save.
    for (QPushButton* button : {cmdSave, cmdIgnore}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    // Closing a QDialog rejects it, so Ignore also ends in done and the timers restart.
    connect(cmdIgnore, &QPushButton::clicked, this, [this] { close(); });
    layout->addLayout(buttons);
}

void frmClearPatient::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A failure to read the notice is told; the window stays, empty, and the program goes on.
    tellingErrors([this] { Form_Load(); });
}

// A failed call yields an empty recordset, so callers treat a failed read the same as a missing
// notice. The notice is looked up by idNum_ and the PH department.
Recordset frmClearPatient::loadNotice() const {
    return SQLConnection()
        .callProcedure(QStringLiteral("Pharma_LoadDischargeNoticePatient"),
                       {{QStringLiteral("@IDNum"), idNum_}, {QStringLiteral("@DepartmentID"), QStringLiteral("PH")}})
        .value_or(Recordset());
}

// Everything is reset first because the shared window may still hold the last patient, or the
// read-only, Save-disabled state of a patient who was already cleared. When no notice is found,
// every box stays empty and Save stays enabled.
void frmClearPatient::Form_Load() {
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->clear();
    txtClearRemarks->setReadOnly(false);
    cmdSave->setEnabled(true);
    cmdIgnore->setText(QStringLiteral("&Ignore"));
    const Recordset rs = loadNotice();
    if (!rs.isEmpty()) {
        const auto text = [&rs](const char* field) { return rs.text(QString::fromLatin1(field)); };
        const auto when = [&rs](const char* field) { return GeneralDateText(rs.dateTime(QString::fromLatin1(field))); };
        txtHospNo->setText(text("HospNum"));
        txtAdmNo->setText(text("IDNum"));
        txtAdmDate->setText(when("AdmDate"));
        txtRoomNo->setText(text("RoomID"));
        txtDoctor->setText(text("Doctor"));
        txtSname->setText(text("LastName"));
        txtFname->setText(text("FirstName"));
        txtMname->setText(text("MiddleName"));
        txtNoticeDate->setText(when("NoticeDate"));
        txtOrderDate->setText(when("OrderedDate"));
        txtDischargeNurse->setText(text("DischargeNurse"));
        txtRemarks->setText(text("Remarks"));
        // A non-null ClearDate alone marks the patient as cleared. While it is null, the box reads
        // "For clearing".
        const bool cleared = !rs.isNull(QStringLiteral("ClearDate"));
        txtClearDate->setText(cleared ? when("ClearDate") : QStringLiteral("For clearing"));
        // When no clearing user is recorded, the box shows the working employee as "(code) name":
        // the same code that Save sends as @UserID.
        txtClearedBy->setText(rs.isNull(QStringLiteral("UserID"))
                                  ? QStringLiteral("(") + gEmployeeCode + QStringLiteral(") ") + gEmployeeName
                                  : text("UserID"));
        if (cleared) {
            // A cleared patient is shown as recorded, read only.
            txtClearRemarks->setText(text("ClearRemarks"));
            txtClearRemarks->setReadOnly(true);
            cmdSave->setEnabled(false);
            cmdIgnore->setText(QStringLiteral("&Close"));
        }
    }
    // The announcer and both main timers are paused while the dialog is open, and done starts the
    // timers again. When the main form is not a frmPharma, nothing is paused.
    if (frmPharma* main = SessionMainWindow()) {
        Announcer& merlin = main->Agent1.Characters(QStringLiteral("merlin"));
        merlin.Hide();
        merlin.Stop();
        main->tmrMerlin->stop();
        main->tmrNotice->stop();
    }
}

// The steps run in order: the pending credit memo check, then the write-rights check, then the
// clearing call. Each of the first two can stop the save before anything is written.
void frmClearPatient::cmdSave_Click() {
    const CommandScope command(QStringLiteral("frmClearPatient.cmdSave_Click"));
    bool creditMemoPending = false;
    // When the check throws, the error is told, tellingErrors returns false and nothing is saved.
    if (!tellingErrors([&] {
            creditMemoPending = gPatientInfo().checkPatientCMPendingRequest(SQLConnection(), txtAdmNo->text());
        }))
        return;
    if (creditMemoPending) {
        MsgBox(QStringLiteral("Patient has pending credit memo request."), vbInformation, QStringLiteral("Quillax"));
        return;
    }
    if (!WorkingEmployeeMayWrite(*this))
        return;
    try {
        HourglassScope hourglass;
        // The remarks keep their apostrophes as backquotes, as the clearances have always been stored.
        SQLConnection().callProcedure(QStringLiteral("Pharma_ClearPatientForDischarge"),
                                      {{QStringLiteral("@IDNum"), txtAdmNo->text()},
                                       {QStringLiteral("@DepartmentID"), QStringLiteral("PH")},
                                       {QStringLiteral("@UserID"), gEmployeeCode},
                                       {QStringLiteral("@Remarks"), QString(txtClearRemarks->text()).replace(u'\'', u'`')}});
    } catch (...) {
        // The save's error is kept before the notice is read again, so the message shown is the
        // save's own.
        const AppError failure = currentError();
        // The procedure refuses a notice that is no longer open: another workstation cleared it.
        bool clearedElsewhere = false;
        // If this second read fails, clearedElsewhere stays false and the original save error is
        // the one shown.
        tellingErrors([&] {
            const Recordset notice = loadNotice();
            clearedElsewhere = !notice.isEmpty() && !notice.isNull(QStringLiteral("ClearDate"));
        });
        if (!clearedElsewhere) {
            ShowErrorMessage(failure.description());
            return;
        }
        MsgBox(QStringLiteral("Patient has already been cleared at another workstation."), vbInformation,
               QStringLiteral("Quillax"));
        // The window shows the clearance as it was recorded there.
        tellingErrors([this] { Form_Load(); });
        return;
    }
    // Closing after a successful save ends in done, which restarts the main timers.
    MsgBox(QStringLiteral("Patient has been cleared for discharge."), vbInformation);
    close();
}

// Save, Ignore, the title-bar close and Escape all end here. This is why the timers are restarted
// here and not in each handler.
void frmClearPatient::done(int result) {
    QDialog::done(result);
    if (frmPharma* main = SessionMainWindow()) {
        main->tmrMerlin->start();
        main->tmrNotice->start();
    }
}

} // namespace qx
