/*
 * Cash-sales variant of the posted list. Radio buttons choose whether the box searches an
 * admission, an out-patient visit or a receipt number. findPatient records that choice in
 * listedKind_ only on success, and the id, banner, lines, senior-flag table, own-medicine box and
 * reprint all branch on it afterwards. Receipt searches keep their lines and names in members, so
 * listing them runs no further query. Totals are summed from fixed grid columns after the list is
 * filled.
 */
#include "returns/frmListPostedCash.h"

#include "charging/CashReceipts.h"
#include "charging/PatientSelection.h"
#include "components/Connection.h"
#include "components/InpatientFile.h"
#include "components/InpatientRoster.h"
#include "components/OutpatientFile.h"
#include "components/OutpatientRoster.h"
#include "components/PlatformServices.h"
#include "components/SuiteComponents.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qx {

namespace {

const QString kCashListModule = QStringLiteral("frmListPostedCash");
const QString kCashTotalFormat = QStringLiteral("###,###,##0.00");

// Grid column indexes that must match listTitles: 5 is "Transaction", 7 "Amount" and 8 "Discount".
enum CashListColumn { cashColTransaction = 5, cashColAmount = 7, cashColDiscount = 8 };

// seniorListReport and listReport are separate because the cash list and the senior list use
// different reports.
PostedListLayout cashLayout() {
    PostedListLayout l = AdmissionPostedListLayout();
    l.name = kCashListModule;
    l.caption = QStringLiteral("List Posted Cash");
    l.reprintTip = QStringLiteral("Print Charge Slip/Credit Memo");
    l.adjustedTotal = true;
    l.seniorList = true;
    l.listReport = 94;
    l.seniorListReport = 9;
    // The flags are kept in the boxes but never shown.
    l.seniorBox = false;
    l.patientsMed = false;
    l.platformErrorReport = true;
    return l;
}

} // namespace

// The columns the window only reads carry no title.
QStringList frmListPostedCash::listTitles() const {
    // Sixteen titles, one per column LoadCashAssessments selects, in the same order. Positions 9
    // through 13 are left untitled.
    return {
        QStringLiteral("Trans. Date"), QStringLiteral("Reference #"), QStringLiteral("Issued by"),
        QStringLiteral("Drug Name"),   QStringLiteral("Drug Code"),   QStringLiteral("Transaction"),
        QStringLiteral("Qty."),        QStringLiteral("Amount"),      QStringLiteral("Discount"),
        QString(),                     QString(),                     QString(),
        QString(),                     QString(),                     QStringLiteral("Remarks"),
        QStringLiteral("Quantity")};
}

// The type frame goes to the top only when the base layout is a QVBoxLayout; otherwise it stays a
// child that no layout places. The tab order runs through the three options into the find box.
frmListPostedCash::frmListPostedCash(QWidget* parent) : PostedList(cashLayout(), parent) {
    auto* fraType = new QGroupBox(QStringLiteral("Patient Type:"), this);
    optIn_ = new QRadioButton(QStringLiteral("IN-Patient"), fraType);
    optOut_ = new QRadioButton(QStringLiteral("OUT-Patient"), fraType);
    optReceipt_ = new QRadioButton(QStringLiteral("Receipt #"), fraType);
    optIn_->setChecked(true);
    auto* types = new QHBoxLayout(fraType);
    types->addWidget(optIn_);
    types->addWidget(optOut_);
    types->addWidget(optReceipt_);
    types->addStretch(1);
    if (auto* column = qobject_cast<QVBoxLayout*>(layout()))
        column->insertWidget(0, fraType);
    setTabOrder(optIn_, optOut_);
    setTabOrder(optOut_, optReceipt_);
    setTabOrder(optReceipt_, txtFind);
}

// The index is 1-based; any index other than 1, 2 or 3 gives nullptr.
QRadioButton* frmListPostedCash::optType(int index) const {
    return index == 1 ? optIn_ : index == 2 ? optOut_ : index == 3 ? optReceipt_ : nullptr;
}

// A separate static from frmListPosted's, so remarks set for one window do not reach the other.
QString& frmListPostedCash::ReprintRemarks() {
    static QString remarks;
    return remarks;
}

// Out-patient and receipt searches let errors propagate to the caller. Only the in-patient search
// catches them and asks whether to retry.
void frmListPostedCash::search() {
    if (optOut_->isChecked() || optReceipt_->isChecked()) {
        listPatient();
        return;
    }
    if (!optIn_->isChecked())
        return;
    // The choice is made inside the handler, but the retry runs after it. Each Yes recurses once
    // more; No closes the window.
    bool retry = false;
    try {
        listPatient();
        return;
    } catch (...) {
        const AppError error = currentError();
        retry = MsgBox(error.description() + QStringLiteral(": Click Yes to Retry, NO to Exit"), vbYesNo | vbQuestion,
                       QStringLiteral("Message : Error")) == vbYes;
    }
    if (retry)
        search();
    else
        cmdClose_Click();
}

bool frmListPostedCash::findPatient() {
    // listedKind_ changes only when a search succeeds, so a failed search leaves the previous kind
    // in force.
    if (optReceipt_->isChecked()) {
        if (!findReceipt())
            return false;
        listedKind_ = Kind::Receipt;
        return true;
    }
    if (optIn_->isChecked() ? !findInPatient() : !findVisit())
        return false;
    listedKind_ = optIn_->isChecked() ? Kind::InPatient : Kind::OutPatient;
    return true;
}

// A blank number fails silently. A number with no posted lines fails with a message and leaves the
// earlier receipt's members unchanged.
bool frmListPostedCash::findReceipt() {
    const QString number = Trim(txtFind->text());
    if (number.isEmpty())
        return false;
    Recordset lines = PostedReceiptLines(SQLConnection(), number);
    if (lines.isEmpty()) {
        MsgBox(QStringLiteral("No receipt ") + number + QStringLiteral(" was posted."), vbInformation,
               QStringLiteral("Message"));
        return false;
    }
    receiptLines_ = lines;
    // The receipt's customer and doctor come from its first stock-card row by id.
    const Recordset to = SQLConnection().query(
        QStringLiteral("SELECT CashName, CashDoctor FROM tbInvStockCard WHERE RefNum = ? ORDER BY id LIMIT 1"), {number});
    receiptCustomer_ = Trim(to.text(QStringLiteral("CashName")));
    receiptDoctor_ = Trim(to.text(QStringLiteral("CashDoctor")));
    return true;
}

// FindAdmission takes the box text by reference and may replace it, for example with a number
// picked from a list, so the text is written back.
bool frmListPostedCash::findInPatient() {
    QString box = txtFind->text();
    const AdmissionFind found =
        FindAdmission(SlotComponent(gComponents.gPatient), SlotComponent(gComponents.gInpatientList), box, 2);
    txtFind->setText(box);
    return found == AdmissionFind::Found;
}

// A receipt's id is column 1 of its first line. An admission number gets a leading space, which
// LoadCashAssessments trims before querying.
QString frmListPostedCash::currentPatientId() {
    if (listedKind_ == Kind::Receipt)
        return Trim(receiptLines_.valueAt(0, 1).toString());
    if (listedKind_ == Kind::OutPatient)
        return SlotComponent(gComponents.gOPDPatient).OPDNumber();
    return u' ' + SlotComponent(gComponents.gPatient).AdmissionNumber();
}

// A receipt fills only hospital number, name and doctor. A visit leaves the station empty and
// shows "OPD" as its room. For an admission, each value is prefixed with a space.
QStringList frmListPostedCash::bannerValues() {
    if (listedKind_ == Kind::Receipt)
        return {QString(), receiptCustomer_, receiptDoctor_};
    if (listedKind_ == Kind::OutPatient) {
        const OutpatientFile::OPDPatient& visit = SlotComponent(gComponents.gOPDPatient);
        return {visit.HospitalNumber(), visit.PatientName(),  visit.Doctor(),       QString(),
                QStringLiteral("OPD"),  visit.Age(),          visit.Sex().left(1)};
    }
    const InpatientFile::Patient& patient = SlotComponent(gComponents.gPatient);
    const QStringList values{patient.HospitalNumber(),
                             patient.PatientName(),
                             patient.Doctor(),
                             patient.StationID() + QStringLiteral(" - ") + patient.Station(),
                             patient.RoomNumber() + QStringLiteral(" - ") + patient.Room(),
                             patient.Age(),
                             patient.Sex().left(1)};
    QStringList banner;
    for (const QString& value : values)
        banner << u' ' + value;
    return banner;
}

// A receipt returns the lines stored by findReceipt without querying again.
Recordset frmListPostedCash::postedLines(const QString& patientId) {
    if (listedKind_ == Kind::Receipt)
        return receiptLines_;
    const QString name = listedKind_ == Kind::OutPatient ? SlotComponent(gComponents.gOPDPatient).PatientName()
                                                         : SlotComponent(gComponents.gPatient).PatientName();
    return LoadCashAssessments(patientId, name);
}

// Only pharmacy lines that have an OR number and match both id and name are listed. SeniorMark is
// "*" when the discount name starts with "CF", and UnitPrice is Amount/Quantity, so 4 units at
// 100.00 show 25.00.
Recordset frmListPostedCash::LoadCashAssessments(const QString& patientId, const QString& patientName) {
    // A line of quantity 0 shows no unit price rather than failing the whole list. The name is
    // the stored one as the patient's record gives it, not a folded form of it.
    Recordset lines = SQLConnection().query(
        QStringLiteral(
            "SELECT a.TransDate AS TransDate, a.RefNum AS RefNum, "
            "COALESCE(c.LastName, '') || ', ' || COALESCE(c.FirstName, '') AS IssuedBy, "
            "COALESCE(b.ItemName, '') || ' ' || COALESCE(b.ItemDesc, '') AS DrugName, a.ItemID AS DrugCode, "
            "'Issued' AS TransactionWord, a.Quantity AS Qty, a.Amount AS Amount, a.Discount AS Discount, "
            "'' AS Blank, a.UserID AS UserID, 'PH' AS Revenue, "
            "CASE WHEN SUBSTR(a.DiscountName, 1, 2) = 'CF' THEN '*' ELSE '' END AS SeniorMark, "
            "CASE WHEN a.Quantity = 0 THEN NULL ELSE a.Amount / a.Quantity END AS UnitPrice, "
            "a.Remarks AS Remarks, a.Quantity AS Quantity "
            "FROM billing.tbCashAssessment a "
            "LEFT JOIN tbInvMaster b ON a.ItemID = b.ItemID "
            "LEFT JOIN password.tbPasswordMaster c ON a.UserID = c.EmployeeID "
            "WHERE a.ORNumber IS NOT NULL AND a.IDNum = ? AND a.Name = ? "
            "AND a.RevenueID = 'PH' "
            "ORDER BY a.TransDate, a.id"),
        {Trim(patientId), patientName});
    return lines;
}

// Row 0 is the header. Any word other than ISSUED or ADJUSTED, a blank one included, counts as
// returned. SCDiscounter runs first so lblDiscount holds the discount sum, and its net total is
// then overwritten. For example, issued 500, discounts 50, returned 100 and adjusted 20 give Total
// Posted 550.00 and Total 380.00.
void frmListPostedCash::ComputeTotals() {
    generalProcedure(kCashListModule, QStringLiteral("ComputeTotals"), [this] {
        double issued = 0, returned = 0, adjusted = 0;
        for (int row = 1; row < flexMSHList->rows(); ++row) {
            const QString transaction = UCase(Trim(flexMSHList->textMatrix(row, cashColTransaction)));
            const double amount = cellAmount(flexMSHList->textMatrix(row, cashColAmount));
            if (transaction == QStringLiteral("ISSUED"))
                issued += amount;
            else if (transaction == QStringLiteral("ADJUSTED"))
                adjusted += amount;
            else
                returned += amount;
        }
        SCDiscounter(false);
        // What was sold before its discounts.
        lblTotalPosted->setText(Format(cellAmount(lblDiscount->text()) + issued, kCashTotalFormat));
        lblTotalReturn->setText(Format(returned, kCashTotalFormat));
        lblAdjusted->setText(Format(adjusted, kCashTotalFormat));
        lblTotal->setText(Format(issued - returned - adjusted, kCashTotalFormat));
    });
}

// Grid redraw is switched off during the loop and restored to its former state afterwards. ISSUED
// rows add to the net and every other row subtracts from it.
void frmListPostedCash::SCDiscounter(bool IsDiscount) {
    Q_UNUSED(IsDiscount);
    generalProcedure(kCashListModule, QStringLiteral("SCDiscounter"), [this] {
        const bool redraw = flexMSHList->redraw();
        flexMSHList->setRedraw(false);
        double discount = 0, net = 0;
        for (int row = 1; row < flexMSHList->rows(); ++row) {
            discount += cellAmount(flexMSHList->textMatrix(row, cashColDiscount));
            const double amount = cellAmount(flexMSHList->textMatrix(row, cashColAmount));
            if (UCase(Trim(flexMSHList->textMatrix(row, cashColTransaction))) == QStringLiteral("ISSUED"))
                net += amount;
            else
                net -= amount;
        }
        flexMSHList->setRedraw(redraw);
        lblDiscount->setText(Format(discount, kCashTotalFormat));
        lblTotal->setText(Format(net, kCashTotalFormat));
    });
}

std::optional<bool> frmListPostedCash::storedSeniorFlag(const QString& patientId) {
    // A receipt has no patient's flag.
    if (listedKind_ == Kind::Receipt)
        return std::nullopt;
    return PostedList::storedSeniorFlag(patientId);
}

// Only out-patients read the out-patient table; admissions and receipts use tbPatient.
QString frmListPostedCash::seniorFlagTable() const {
    return listedKind_ == Kind::OutPatient ? QStringLiteral("patient_data.tbOutPatient")
                                           : QStringLiteral("patient_data.tbPatient");
}

void frmListPostedCash::patientListed(const QString& patientId) {
    // The own-medicine flag belongs to admissions; a visit or a receipt leaves the box as it was.
    if (listedKind_ != Kind::InPatient)
        return;
    const Recordset rs = SQLConnection().query(
        QStringLiteral("SELECT COALESCE(PatientsMed, 0) AS PatientsMed FROM patient_data.tbPatient2 WHERE IDNum = ?"),
        {patientId});
    // A missing row or a NULL flag leaves the box unchecked.
    chkPatientsMed->setChecked(!rs.eof() && CBool(rs.value(QStringLiteral("PatientsMed"))));
}

// A receipt reprints the whole receipt whatever the row's transaction. For patients, only Issued
// rows reprint; other words print nothing.
void frmListPostedCash::reprintRow(const QString& transaction, const QString& patientId, const QString& refNum) {
    if (listedKind_ == Kind::Receipt) {
        ReprintPostedReceipt(SQLConnection(), patientId, gHostID, gEmployeePosition);
        return;
    }
    if (transaction == QStringLiteral("Issued"))
        GetChargeRecords1(patientId, refNum);
}

} // namespace qx
