// Totals, row checks and clearing of the assessment window.
#include "cash/frmCashEntry.h"

#include "charging/ChargeGrid.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "shell/HospitalSettings.h"
#include "shell/Session.h"
#include "charging/ChargePosting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qx {

namespace {
const QString kCashTotalsModule = QStringLiteral("frmCashEntry");

double sumOfLines(const FlexGrid& grid, int col, const std::vector<int>& rows) {
    double total = 0;
    for (int row : rows)
        total += ToDouble(grid.textMatrix(row, col));
    return total;
}

// Starts at row 1, so row 0 is never summed, and a grid with one row or none yields an empty list
// and a total of 0.
std::vector<int> everyRow(const FlexGrid& grid) {
    std::vector<int> rows;
    for (int row = 1; row < grid.rows(); ++row)
        rows.push_back(row);
    return rows;
}
} // namespace

// Runs through generalProcedure under kCashTotalsModule and the method's name, as every wrapped
// method in this window does.
double frmCashEntry::GetTotalCharges() const {
    return generalProcedure(kCashTotalsModule, QStringLiteral("GetTotalCharges"),
                            [&] { return TotalChargesOf(everyRow(*grdItemList)); });
}

double frmCashEntry::GetTotalDiscount() const {
    return generalProcedure(kCashTotalsModule, QStringLiteral("GetTotalDiscount"),
                            [&] { return TotalDiscountOf(everyRow(*grdItemList)); });
}

double frmCashEntry::TotalChargesOf(const std::vector<int>& rows) const {
    // Rounds the sum to two places only once, after adding all lines, rather than rounding each
    // line.
    return Round(sumOfLines(*grdItemList, colAmount, rows), 2);
}

double frmCashEntry::TotalDiscountOf(const std::vector<int>& rows) const {
    // With the global discount-type option on and the None choice checked, the discount is 0
    // whatever the discount column holds.
    if (gPharmaOptDiscountType && optNone->isChecked())
        return 0.0;
    return Round(sumOfLines(*grdItemList, colDiscount, rows), 2);
}

// Both boxes are refilled from the whole grid, so they stay in step only if this runs after the
// grid changes.
void frmCashEntry::showTotals() {
    txtTotal->setText(Text(GetTotalCharges()));
    txtDiscount->setText(Text(GetTotalDiscount()));
}

void frmCashEntry::clearTotals() {
    txtTotal->clear();
    txtDiscount->clear();
}

// Whether a row is blank is left to chargeGrid_, judged on the code column.
bool frmCashEntry::BlankRow(int row) const { return chargeGrid_->isBlankRow(row, colCode); }

int frmCashEntry::BlankRows() const {
    int blank = 0;
    for (int row = 1; row < grdItemList->rows(); ++row)
        if (BlankRow(row))
            ++blank;
    return blank;
}

// A non-blank row is savable only with a quantity above zero and a code that is not empty after
// trimming, so a negative quantity or a code of spaces fails.
bool frmCashEntry::CanSaveRow(int row) const {
    if (BlankRow(row))
        return false;
    return ToDouble(grdItemList->textMatrix(row, colQuantity)) > 0 &&
           !Trim(grdItemList->textMatrix(row, colCode)).isEmpty();
}

// Stops at the first savable row; a grid with no rows past row 0 gives false.
bool frmCashEntry::canSave() const {
    for (int row = 1; row < grdItemList->rows(); ++row)
        if (CanSaveRow(row))
            return true;
    return false;
}

// Lists the grid numbers of rows that hold something but cannot be saved, joined by commas, e.g.
// "2, 5".
QString frmCashEntry::NoSaveRows() const {
    QStringList rows;
    for (int row = 1; row < grdItemList->rows(); ++row)
        if (!BlankRow(row) && !CanSaveRow(row))
            rows << QString::number(row);
    return rows.join(QStringLiteral(", "));
}

// Returns true when the row is refused, after showing the message; only a quantity of exactly zero
// is refused here.
bool frmCashEntry::refusedForNoQuantity(int row) {
    if (ToDouble(grdItemList->textMatrix(row, colQuantity)) != 0)
        return false;
    MsgBox(QStringLiteral("Enter quantity for ") + grdItemList->textMatrix(row, colDescription) + QStringLiteral("."),
           vbInformation);
    return true;
}

// Rows whose code is empty are skipped, and the loop stops at the first refused row, so the user
// sees one message at a time.
bool frmCashEntry::ValidateQuantity() {
    return generalProcedure(kCashTotalsModule, QStringLiteral("ValidateQuantity"), [&] {
        for (int row = 1; row < grdItemList->rows(); ++row) {
            if (grdItemList->textMatrix(row, colCode).isEmpty())
                continue;
            if (refusedForNoQuantity(row))
                return false;
        }
        return true;
    });
}

// Checks run in order: quantities, supervisor check, empty list, incomplete rows, zero values; the
// first failure ends validation.
bool frmCashEntry::Validated(QString& postingUser) {
    return generalProcedure(kCashTotalsModule, QStringLiteral("Validated"), [&] {
        if (!ValidateQuantity())
            return false;
        // postingUser takes the logged-in employee's code before the supervisor check, and keeps
        // it even when a later check fails.
        postingUser = gEmployeeCode;
        if (!RunSaveChecks({SupervisorCheck(postingUser, kProductTitle)}))
            return false;
        // True when every row past row 0 is blank, e.g. 4 rows with 3 blank.
        if (grdItemList->rows() == BlankRows() + 1) {
            ShowInfo(QStringLiteral("Item list empty."));
            grdItemList->setFocus(Qt::OtherFocusReason);
            return false;
        }
        if (!canSave()) {
            ShowInfo(QStringLiteral("Incomplete entry in line # ") + NoSaveRows());
            grdItemList->setFocus(Qt::OtherFocusReason);
            return false;
        }
        // Catches rows with a code but a zero amount, which the earlier checks let through.
        for (int row = 1; row < grdItemList->rows(); ++row) {
            if (grdItemList->textMatrix(row, colCode).isEmpty())
                continue;
            if (ToDouble(grdItemList->textMatrix(row, colQuantity)) == 0 ||
                ToDouble(grdItemList->textMatrix(row, colAmount)) == 0) {
                MsgBox(QStringLiteral("Please check the quantity or amount of the assessed items. Some entries have "
                                      "zero value!"),
                       vbCritical, QStringLiteral("WARNING"));
                return false;
            }
        }
        return true;
    });
}

// Every column but the code column is emptied, so the row keeps its item code.
void frmCashEntry::ClearRow(int row) {
    generalProcedure(kCashTotalsModule, QStringLiteral("ClearRow"), [&] {
        for (int col = 0; col < grdItemList->cols(); ++col)
            if (col != colCode)
                grdItemList->setTextMatrix(row, col, QString());
    });
}

// The parameter hides the clearTotals method, hence the this-> call below.
void frmCashEntry::ClearAll(bool clearTotals) {
    generalProcedure(kCashTotalsModule, QStringLiteral("ClearAll"), [&] {
        setGrid();
        chargeGrid_->hideEditor();
        if (clearTotals)
            this->clearTotals();
        grdItemList->setRow(1);
        grdItemList->setCol(colCode);
        txtIdNumber->setText(QStringLiteral("ASSESS"));
        txtHospNum->setText(QStringLiteral("CASH"));
        txtPatName->setText(QStringLiteral("CASH"));
        // Both patient boxes are unchecked before ClearInfo runs, so it takes its walk-in branch.
        chkInPatient->setChecked(false);
        chkOutPatient->setChecked(false);
        txtSCNumber->clear();
        txtZarviCard->clear();
        lblCardTypeID->clear();
        lblCardType->clear();
        txtCardHolder->clear();
        lblMarkUp->clear();
        lblMarkUp->hide();
        // Only at site KTH are the GSIS fields reset and hidden, along with the SC number box.
        if (gSiteCode == QLatin1String("KTH")) {
            txtGSISNumber->clear();
            mGSISCardSC = false;
            mGSISCardGSIS = false;
            for (QWidget* w : std::initializer_list<QWidget*>{lblGSISNumber_5, txtGSISNumber, Label2_0, txtSCNumber})
                w->hide();
        }
        ClearInfo();
        // The SC number box is made editable again only when the discount-type option is off.
        if (!gPharmaOptDiscountType)
            txtSCNumber->setReadOnly(false);
        if (cboOthers->count() > 0)
            cboOthers->setCurrentIndex(0);
        txtDscRate->setText(QStringLiteral("0"));
        mChargeAtCost = false;
        optNone->setChecked(true);
        // The next customer starts from the class choice the window loads with, not the last one's.
        chkTypeA->setChecked(false);
        if (cboClass->count() > 0)
            cboClass->setCurrentIndex(0);
        cboClass->setEditText(QString());
        if (cmbA->count() > 0)
            cmbA->setCurrentIndex(0);
        // Runs after the class combos are reset, so the preset discount follows their first
        // entries.
        presetClassDiscount();
        mVATExemptClass = false;
    });
}

// Takes one of two paths: with a patient box checked it readies the form for looking up a patient;
// otherwise it fills in the walk-in defaults.
void frmCashEntry::ClearInfo() {
    generalProcedure(kCashTotalsModule, QStringLiteral("ClearInfo"), [&] {
        cmdPrintSave->setEnabled(true);
        txtIdNumber->clear();
        txtHospNum->clear();
        if (chkInPatient->isChecked() || chkOutPatient->isChecked()) {
            txtPatName->clear();
            fraMasterInfo->setEnabled(true);
            txtPatName->setEnabled(false);
            // Focus is not moved while the window is loading.
            if (!mLoading)
                txtIdNumber->setFocus(Qt::OtherFocusReason);
            return;
        }
        lblCaption->setText(QStringLiteral("WALK-IN"));
        txtIdNumber->setText(QStringLiteral("ASSESS"));
        txtHospNum->setText(QStringLiteral("CASH"));
        txtPatName->setText(QStringLiteral("CASH"));
        txtDoctorID->clear();
        txtDoctor->clear();
        fraMasterInfo->setEnabled(false);
        txtPatName->setEnabled(true);
        if (gVelmira) {
            lblHospitalPlan->hide();
            chkVelmira->setChecked(false);
            chkVelmira->show();
            // Focus goes to the name box only if it can take it, being both visible and enabled.
            if (!mLoading && txtPatName->isVisible() && txtPatName->isEnabled())
                txtPatName->setFocus(Qt::OtherFocusReason);
        }
    });
}

} // namespace qx
