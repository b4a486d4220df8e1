/*
 * Shows a dialog that searches company-account employees and either returns the chosen account or
 * registers a visit for the chosen employee. Every change of the search box runs the stored
 * procedure Pharma_CompanySearchEmp and binds its rows to the grid, and Form_Load starts this from
 * the caller's Search text. OK keeps the current row's account column in CompanyID. Register
 * checks that account, the user's work rights and the caller's mayRegister before it saves through
 * gEmployeeReg(). Grid clicks and keys go to SearchListKeys, whose callback is Register.
 */
#include "posting/frmEmployeeList.h"

#include "charging/SearchListKeys.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "posting/clsEmployeeReg.h"
#include "shell/RecordsetGrid.h"
#include "shell/Session.h"
#include "shell/WorkRights.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qx {

namespace {
// Five columns, matching setCols(5). The hospital number is column 0 and the account is column 4,
// as the constants below assume.
const QString kEmployeeListFormat =
    QStringLiteral("<HospNum    |<LastName                |<FirstName                 |MiddleName|<Account # ");
constexpr int kEmployeeHospNumCol = 0;
constexpr int kEmployeeAccountCol = 4;
} // namespace

frmEmployeeList::frmEmployeeList(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmEmployeeList"));
    setWindowTitle(QStringLiteral("Employee List"));
    resize(twipsToPixels(9000), twipsToPixels(6000));

    Label1 = new QLabel(QStringLiteral("&Search"), this);
    txtSearch = new QLineEdit(this);
    Label1->setBuddy(txtSearch);
    flexMSHList = new FlexGrid(this);
    flexMSHList->setCols(5);
    flexMSHList->setRows(2);
    flexMSHList->setFixedRows(1);
    flexMSHList->setFixedCols(0);
    flexMSHList->setFormatString(kEmployeeListFormat);
    cmdRegister = new QPushButton(QStringLiteral("&Register"), this);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("E&xit"), this);
    // With auto-default off, a focused button does not become the dialog's default, so Enter does
    // not click it.
    for (QPushButton* b : {cmdRegister, cmdOK, cmdCancel})
        b->setAutoDefault(false);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(Label1);
    searchRow->addWidget(txtSearch, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdRegister);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(flexMSHList, 1);
    layout->addLayout(buttons);

    connect(cmdRegister, &QPushButton::clicked, this, &frmEmployeeList::cmdRegister_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmEmployeeList::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmEmployeeList::cmdCancel_Click);
    connect(txtSearch, &QLineEdit::textChanged, this, [this](const QString& text) { LoadEmployee(text); });

    listKeys_ = new SearchListKeys(*txtSearch, *flexMSHList, [this] { cmdRegister_Click(); });
}

// Clears CompanyID first, so a showing closed without OK returns it empty. Setting a different
// search text loads the list through textChanged. The same text would emit no change, so that case
// and an empty Search load directly.
void frmEmployeeList::Form_Load() {
    companyId_.clear();
    if (search_.isEmpty()) {
        LoadEmployee(txtSearch->text());
    } else if (txtSearch->text() != search_) {
        txtSearch->setText(search_);  // the change loads the list
    } else {
        LoadEmployee(search_);
    }
    txtSearch->setFocus(Qt::OtherFocusReason);
}

// A failed or empty search returns before the rows are touched, so the previous rows stay.
// Otherwise the grid is cut to its header row and filled, and row 1, column 0 is made current.
void frmEmployeeList::LoadEmployee(const QString& search) {
    flexMSHList->setFormatString(kEmployeeListFormat);
    const std::optional<Recordset> rs =
        SQLConnection().callProcedure(QStringLiteral("Pharma_CompanySearchEmp"), {{QStringLiteral("@Search"), search}});
    if (!rs || rs->isEmpty())
        return;
    flexMSHList->setRedraw(false);
    flexMSHList->setRows(1);
    BindRecordset(*flexMSHList, *rs);
    flexMSHList->setRow(1);
    flexMSHList->setCol(0);
    flexMSHList->setRedraw(true);
}

// Returns an empty string when the current row or the column lies outside the grid.
QString frmEmployeeList::currentCell(int col) const {
    const int row = flexMSHList->row();
    return row >= 0 && row < flexMSHList->rows() && col < flexMSHList->cols() ? flexMSHList->textMatrix(row, col)
                                                                              : QString();
}

// An invalid account closes the dialog as accepted without setting CompanyID. Missing work rights
// leave the dialog open, and a false mayRegister rejects it. Only a successful SaveData accepts
// it, after which the caller reads the new visit from gEmployeeReg().
void frmEmployeeList::cmdRegister_Click() {
    unhandledErrorGuard([&] {
        const QString hospNum = currentCell(kEmployeeHospNumCol);
        const QString account = currentCell(kEmployeeAccountCol);
        Connection& con = SQLConnection();
        if (!clsEmployeeReg::isValidAccount(con, account, QStringLiteral("S"))) {
            MsgBox(QStringLiteral("Account Not Valid, Employee doesnt have Advances Account"), vbInformation,
                   QStringLiteral("MESSAGE"));
            accept();
            return;
        }
        if (!WorkingEmployeeMayWrite(*this))
            return;
        if (mayRegister && !mayRegister()) {
            QDialog::reject();
            return;
        }
        if (gEmployeeReg().SaveData(con, hospNum, account, QStringLiteral("C")))
            accept();
    });
}

void frmEmployeeList::cmdOK_Click() {
    companyId_ = currentCell(kEmployeeAccountCol);
    accept();
}

void frmEmployeeList::cmdCancel_Click() { QDialog::reject(); }

// Escape and every other reject go through cmdCancel_Click.
void frmEmployeeList::reject() { cmdCancel_Click(); }

void frmEmployeeList::flexMSHList_Click() { listKeys_->listClick(); }

void frmEmployeeList::flexMSHList_KeyDown(int& keyCode) { listKeys_->listKeyDown(keyCode); }

int frmEmployeeList::topRowUpCount() const { return listKeys_->topRowUpCount(); }

} // namespace qx
