/*
 * A single shared modal dialog showing one admission's pharmacy discharge notice, with boxes that
 * are all read-only apart from the clearance remarks. The admission is chosen by setIDNum before
 * the dialog is shown. Form_Load fills the boxes each time it appears, and done restarts the main
 * window's timers when it closes.
 */
#pragma once
#include "components/Recordset.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace qx {

// One admission's discharge notice, and the pharmacy's clearance of the patient.
class frmClearPatient : public QDialog {
    Q_OBJECT
public:
    // One instance for the whole program, so the fields keep their values between showings.
    static frmClearPatient& Default();

    QString IDNum() const { return idNum_; }
    // Must be set before showing: each showing reads the notice by this admission number.
    void setIDNum(const QString& v) { idNum_ = v; }

    // The boxes are created in the constructor and refilled by Form_Load on every showing.
    QLineEdit* txtHospNo = nullptr;
    QLineEdit* txtAdmNo = nullptr;
    QLineEdit* txtAdmDate = nullptr;
    QLineEdit* txtRoomNo = nullptr;
    QLineEdit* txtDoctor = nullptr;
    QLineEdit* txtSname = nullptr;
    QLineEdit* txtFname = nullptr;
    QLineEdit* txtMname = nullptr;
    QLineEdit* txtNoticeDate = nullptr;
    QLineEdit* txtOrderDate = nullptr;
    QLineEdit* txtDischargeNurse = nullptr;
    QLineEdit* txtRemarks = nullptr;
    QLineEdit* txtClearDate = nullptr;
    QLineEdit* txtClearedBy = nullptr;
    QLineEdit* txtClearRemarks = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdIgnore = nullptr;

    void Form_Load();
    void cmdSave_Click();

protected:
    void showEvent(QShowEvent* event) override;
    // Restarts the main window's timers that Form_Load paused.
    void done(int result) override;

private:
    frmClearPatient();
    // The admission's pharmacy notice as the database holds it now.
    Recordset loadNotice() const;
    // The admission number passed to the notice procedure; it is kept between showings until it is
    // set again.
    QString idNum_;
};

} // namespace qx
