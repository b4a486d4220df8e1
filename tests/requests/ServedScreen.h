#pragma once
#include "platform/FlexGrid.h"
#include "requests/inpatient/frmCommEntry.h"
#include "requests/outpatient/frmCommEntryOP.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace qx::test {

// One of the two request screens, loaded and shown, as the serving tests drive it.
struct ServedScreen {
    bool inpatient = true;
    std::unique_ptr<frmCommEntry> ip;
    std::unique_ptr<frmCommEntryOP> op;

    const char* name() const { return inpatient ? "in-patient" : "out-patient"; }
    QDialog* window() const { return inpatient ? static_cast<QDialog*>(ip.get()) : op.get(); }
    FlexGrid* grid() const { return inpatient ? ip->grdItemList : op->grdItemList; }
    QLineEdit* doctor() const { return inpatient ? ip->txtDocCode : op->txtDocCode; }
    QLabel* banner(int index) const {
        return inpatient ? ip->lblPatInfo[size_t(index)] : op->lblPatInfo[size_t(index)];
    }
    QPushButton* save() const { return inpatient ? ip->cmdSave : op->cmdSave; }
    QPushButton* printSave() const { return inpatient ? ip->cmdPrintSave : op->cmdPrintSave; }
    // The button as the user presses it once the grid has enabled it.
    static void press(QPushButton* button) {
        button->setEnabled(true);
        button->click();
        QApplication::processEvents();
    }
    bool validate() const { return inpatient ? ip->Validate() : op->Validate(); }
    bool cancelledForm() const { return inpatient ? ip->CancelledForm() : op->CancelledForm(); }
    int postedCol() const { return inpatient ? int(frmCommEntry::kColPosted) : int(frmCommEntryOP::kColPosted); }
    int overStockCol() const { return inpatient ? int(frmCommEntry::kColLogChoice) : int(frmCommEntryOP::kColLogChoice); }
    int scanCol() const { return inpatient ? int(frmCommEntry::kColScanned) : int(frmCommEntryOP::kColScanned); }
    QString patientId() const { return inpatient ? QStringLiteral("1001") : QStringLiteral("5001A"); }
    QString cell(int row, int col) const { return grid()->textMatrix(row, col); }
    void set(int row, int col, const QString& text) const { grid()->setTextMatrix(row, col, text); }
    // The marks the cancel and delay buttons leave on a line.
    void mark(int row, const QString& state) const {
        set(row, 8, state);
        for (int col = 9; col <= 12; ++col)
            set(row, col, QStringLiteral("XXX"));
        set(row, 13, state);
    }
};

// The screen as the station's list opens it for admission 1001 at 3F or visit 5001A at the ER,
// loaded and shown.
inline ServedScreen openServedScreen(bool inpatient) {
    ServedScreen s;
    s.inpatient = inpatient;
    if (inpatient) {
        s.ip = std::make_unique<frmCommEntry>();
        s.ip->setRequestedStationID(QStringLiteral("3F"));
        s.ip->setPatientID(QStringLiteral("1001"));
        s.ip->Form_Load();
    } else {
        s.op = std::make_unique<frmCommEntryOP>();
        s.op->setStationName(QStringLiteral("EMERGENCY ROOM"));
        s.op->setRequestedStationID(QStringLiteral("ER"));
        s.op->setPatientID(QStringLiteral("5001A"));
        s.op->Form_Load();
    }
    s.window()->show();
    QApplication::processEvents();
    return s;
}

} // namespace qx::test
