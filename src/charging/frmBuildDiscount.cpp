#include "charging/frmBuildDiscount.h"
#include "shell/WorkRights.h"

#include "charging/ChargePosting.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/KeyCodes.h"
#include "platform/Values.h"
#include "shell/HospitalSettings.h"
#include "shell/DiscountPercentage.h"
#include "shell/Session.h"
#include "shell/GuardedSettings.h"
#include "shell/frmDeletePassword.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qx {

namespace {

// A box's number: the one its text starts with ("12.5%" is 12.5).
double percentage(const QLineEdit* box) { return Val(box->text()); }

} // namespace

frmBuildDiscount::frmBuildDiscount(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmBuildDiscount"));
    setWindowTitle(QStringLiteral("BUILD FILE"));

    auto percentRow = [this](QGridLayout* grid, int row, const QString& caption, const QString& name) {
        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("%"), this), row, 2);
        return box;
    };
    auto* discountFrame = new QGroupBox(QStringLiteral("Discount"), this);
    auto* discountGrid = new QGridLayout(discountFrame);
    txtCash = percentRow(discountGrid, 0, QStringLiteral("Cash"), QStringLiteral("txtCash"));
    txtEmployee = percentRow(discountGrid, 1, QStringLiteral("Employee"), QStringLiteral("txtEmployee"));
    txtSC = percentRow(discountGrid, 2, QStringLiteral("Senior Citizen"), QStringLiteral("txtSC"));
    auto* vatFrame = new QGroupBox(QStringLiteral("VAT"), this);
    auto* vatGrid = new QGridLayout(vatFrame);
    txtVAT = percentRow(vatGrid, 0, QStringLiteral("VAT"), QStringLiteral("txtVAT"));
    cmdSave = new QPushButton(QStringLiteral("SAVE"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    // The window has no default button: Enter in a percentage box must not save the others unseen.
    cmdSave->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(discountFrame);
    layout->addWidget(vatFrame);
    layout->addWidget(cmdSave, 0, Qt::AlignRight);

    setTabOrder(txtCash, txtEmployee);
    setTabOrder(txtEmployee, txtSC);
    setTabOrder(txtSC, txtVAT);
    setTabOrder(txtVAT, cmdSave);
    connect(cmdSave, &QPushButton::clicked, this, [this] { unhandledErrorGuard(QStringLiteral("frmBuildDiscount.cmdSave_Click"), [this] { cmdSave_Click(); }); });
}

void frmBuildDiscount::Form_Load() {
    const Recordset rs = SQLConnection().query(
        QStringLiteral("SELECT Cash, Employee, SeniorCitizen, VAT FROM tbPharmaDiscountType ORDER BY id LIMIT 1"));
    auto show = [&rs](QLineEdit* box, const QString& column) {
        // A missing row or a Null reads as 0, as the start-up reader takes it.
        box->setText(rs.isEmpty() || rs.isNull(column) ? QStringLiteral("0") : Text(rs.value(column)));
    };
    show(txtCash, QStringLiteral("Cash"));
    show(txtEmployee, QStringLiteral("Employee"));
    show(txtSC, QStringLiteral("SeniorCitizen"));
    show(txtVAT, QStringLiteral("VAT"));
    txtCash->setFocus(Qt::OtherFocusReason);
}

void frmBuildDiscount::cmdSave_Click() {
    SaveDiscount();
    // A refused save keeps the window open with the typed values.
    if (!saved_)
        return;
    MsgBox(QStringLiteral("Data successfully saved."), vbInformation, QStringLiteral("Message"));
    close();
}

bool frmBuildDiscount::percentagesValid() {
    const std::pair<QLineEdit*, QString> boxes[] = {
        {txtCash, QStringLiteral("Cash discount")},
        {txtEmployee, QStringLiteral("Employee discount")},
        {txtSC, QStringLiteral("Senior Citizen discount")},
        {txtVAT, QStringLiteral("VAT")},
    };
    for (const auto& [box, name] : boxes) {
        if (!AcceptDiscountPercentage(box->text(), name, box, false))
            return false;
    }
    return true;
}

void frmBuildDiscount::SaveDiscount() {
    // A percentage nobody can mean (150, letters, nothing) is refused before anything is written.
    saved_ = false;
    if (!percentagesValid())
        return;
    // The rates are the hospital's for every later charge: a supervisor saves them or approves.
    QString approvedBy, approvalKey;
    if (!frmDeletePassword::IsSupervisor(SQLConnection(), gEmployeeCode)) {
        if (!RunSaveChecks({SupervisorApproval(approvedBy, QStringLiteral("Message"))}))
            return;
        // The server takes the approval itself, once.
        approvalKey = frmDeletePassword::Default().ApprovalKey();
    }
    if (!WorkingEmployeeMayWrite(*this))
        return;
    saved_ = true;
    try {
        Connection& con = SQLConnection();
        Transaction tx(con);
        SaveDiscountRates(con, {percentage(txtCash), percentage(txtEmployee), percentage(txtSC), percentage(txtVAT)},
                          approvalKey, approvedBy);
        tx.commit();
        LoadDiscountTypes(con);
    } catch (...) {
        saved_ = false;
        MsgBox(currentError().description(), vbOKOnly, QStringLiteral("Message"));
    }
}

void frmBuildDiscount::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        // An error reading the table ends the program with the platform's report.
        unhandledErrorGuard([this] { Form_Load(); });
    }
}

void frmBuildDiscount::done(int result) {
    loaded_ = false;
    QDialog::done(result);
}

} // namespace qx
