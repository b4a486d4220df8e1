/*
 * An employee rights dialog. The left side lists employees matching the search text in a grid. The
 * right side has one check box per right column of PharmaRightColumns: the common rights always
 * show, and two site rights show only at their own site. Choosing a row by click, arrow keys or
 * relisting loads that employee's rights from tbPharmaUserSettings and records the employee in
 * shownEmployee_. Save writes the shown boxes for shownEmployee_ inside a transaction, but only
 * after the working employee is allowed to edit rights. listing_ keeps row changes during a refill
 * from loading rights for half-written rows.
 */
#include "shell/frmUserSetting.h"

#include "components/AppError.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/KeyCodes.h"
#include "platform/Values.h"
#include "shell/HospitalSettings.h"
#include "shell/Session.h"
#include "shell/GuardedSettings.h"
#include "shell/WorkingEmployee.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <vector>

namespace qx {

namespace {

// Site codes for the two site rights. Each box is shown, loaded and saved only when gSiteCode
// equals its code.
const QString kIncomeReportSite = QStringLiteral("GIVRC");
const QString kCorrectedReportSite = QStringLiteral("TZNH");

// The boxes in the order of PharmaRightColumns: the nine every site has, then the site rights.
QCheckBox* frmUserSetting::* const kRightBoxes[] = {
    &frmUserSetting::chkManualPosting, &frmUserSetting::chkProcessRequest, &frmUserSetting::chkUnitDose,
    &frmUserSetting::chkReturned,      &frmUserSetting::chkCorrection,     &frmUserSetting::chkViewPostedMeds,
    &frmUserSetting::chkDrugInquiry,   &frmUserSetting::chkVerification,   &frmUserSetting::chkViewReport,
    &frmUserSetting::chkIncomeReport,  &frmUserSetting::chkCanViewCorrected,
};

// The site that has each site right, in the same order after the nine.
const QString* const kRightSites[] = {&kIncomeReportSite, &kCorrectedReportSite};

// Indexes into PharmaRightColumns, so kRightBoxes must stay in that table's order.
QString rightColumn(int index) { return QString::fromLatin1(PharmaRightColumns().at(index).column); }

// Whether the right at `index` is one this site shows.
bool shownHere(int index) {
    // A common right is always shown. For example, index kCommonRights + 1 maps to kRightSites[1]
    // and is shown only when gSiteCode equals kCorrectedReportSite.
    return index < frmUserSetting::kCommonRights || gSiteCode == *kRightSites[index - frmUserSetting::kCommonRights];
}

} // namespace

frmUserSetting::frmUserSetting(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmUserSetting"));
    setWindowTitle(QStringLiteral("User Setting"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* frames = new QHBoxLayout;
    layout->addLayout(frames);

    fraEmployees = new QGroupBox(QStringLiteral("Employee List"), this);
    auto* employees = new QVBoxLayout(fraEmployees);
    txtSearch = new QLineEdit(fraEmployees);
    grdList = new FlexGrid(fraEmployees);
    // Three columns and one fixed header row. Two rows leave one empty data row before the first
    // listing.
    grdList->setCols(3);
    grdList->setRows(2);
    grdList->setFixedRows(1);
    grdList->setFixedCols(0);
    // The whole row is highlighted: the employee whose rights the boxes show is always in sight.
    grdList->setSelectionMode(FlexGrid::SelectionMode::ByRow);
    grdList->setColWidth(0, 300);
    grdList->setColWidth(1, 1500);
    grdList->setColWidth(2, 3600);
    grdList->setMinimumSize(400, 300);
    employees->addWidget(txtSearch);
    employees->addWidget(grdList, 1);
    frames->addWidget(fraEmployees, 1);

    fraRights = new QGroupBox(QStringLiteral("Employee Rights"), this);
    auto* rights = new QVBoxLayout(fraRights);
    // Each box is captioned from the right table and named after its column, then stored in its
    // member through the pointer-to-member table.
    for (int i = 0; i < int(std::size(kRightBoxes)); ++i) {
        auto* box = new QCheckBox(QString::fromLatin1(PharmaRightColumns().at(i).caption), fraRights);
        box->setObjectName(rightColumn(i));
        this->*(kRightBoxes[i]) = box;
        rights->addWidget(box);
    }
    chkSelectAll = new QCheckBox(QStringLiteral("Select All"), fraRights);
    rights->addSpacing(8);
    rights->addWidget(chkSelectAll);
    rights->addStretch(1);
    frames->addWidget(fraRights);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    for (QPushButton* b : {cmdSave, cmdClose}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    // The header is written here and again after every refill, because a refill with no result
    // blanks every cell, the header included.
    writeHeader();

    // Listing, loading and selecting have no error handler of their own; the save reports its own.
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { unhandledErrorGuard([this] { txtSearch_Change(); }); });
    connect(txtSearch, &QLineEdit::returnPressed, this,
            [this] { unhandledErrorGuard([this] { txtSearch_KeyPress(keys::Return); }); });
    connect(grdList, &FlexGrid::click, this, [this] { unhandledErrorGuard([this] { grdList_Click(); }); });
    connect(grdList, &FlexGrid::rowColChange, this, [this] { unhandledErrorGuard([this] { grdList_RowColChange(); }); });
    // Select All and Close run without the error guard that the other handlers use.
    connect(chkSelectAll, &QCheckBox::clicked, this, [this] { chkSelectAll_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { unhandledErrorGuard(QStringLiteral("frmUserSetting.cmdSave_Click"), [this] { cmdSave_Click(); }); });
    connect(cmdClose, &QPushButton::clicked, this, &frmUserSetting::cmdClose_Click);
}

// The first kCommonRights boxes, which every site shows.
QVector<QCheckBox*> frmUserSetting::commonRights() const {
    QVector<QCheckBox*> boxes;
    for (int i = 0; i < kCommonRights; ++i)
        boxes << this->*(kRightBoxes[i]);
    return boxes;
}

void frmUserSetting::writeHeader() {
    grdList->setTextMatrix(0, 0, QStringLiteral("#"));
    grdList->setTextMatrix(0, 1, QStringLiteral("Employee Code"));
    grdList->setTextMatrix(0, 2, QStringLiteral("Name"));
}

void frmUserSetting::Form_Load() {
    // An empty search text lists every employee the procedure returns. The site boxes are then
    // hidden when this is not their site.
    LoadEmployee(QString());
    chkIncomeReport->setVisible(gSiteCode == kIncomeReportSite);
    chkCanViewCorrected->setVisible(gSiteCode == kCorrectedReportSite);
}

void frmUserSetting::LoadEmployee(const QString& searchText) {
    std::optional<Recordset> rs = SQLConnection().callProcedure(QStringLiteral("Pharma_SearchEmployee"),
                                                                {{QStringLiteral("@SearchText"), searchText}});
    {
        // Row moves while the list is refilled land on half-written rows; the rights follow the
        // list once it is complete.
        listing_ = true;
        // The guard clears listing_ even if filling the grid throws.
        const auto listed = qScopeGuard([this] { listing_ = false; });
        // With no result, the grid keeps its row count and every cell is blanked. Otherwise it is
        // resized to the record count plus the header, so 3 employees give 4 rows.
        if (!rs || rs->isEmpty()) {
            for (int row = 0; row < grdList->rows(); ++row)
                for (int col = 0; col < grdList->cols(); ++col)
                    grdList->setTextMatrix(row, col, QString());
        } else {
            grdList->setRows(rs->recordCount() + 1);
            for (int i = 0; i < rs->recordCount(); ++i) {
                grdList->setTextMatrix(i + 1, 0, QString());
                grdList->setTextMatrix(i + 1, 1, Text(rs->valueAt(i, QStringLiteral("Employee Code"))));
                grdList->setTextMatrix(i + 1, 2, Text(rs->valueAt(i, QStringLiteral("Name"))));
            }
        }
        writeHeader();
    }
    // Once the list is complete, the rights follow whichever row is now current.
    showSelectedEmployee();
}

// Matching ignores case and surrounding blanks through the folded column. With no row, or a Null
// column, a shown box is unchecked. Boxes for rights not shown here keep their state.
void frmUserSetting::LoadUserRights(const QString& employeeID) {
    shownEmployee_ = Trim(employeeID);
    const Recordset rs = SQLConnection().query(
        QStringLiteral("SELECT * FROM tbPharmaUserSettings WHERE EmployeeIDFolded = UPPER(TRIM(?))"), {employeeID});
    for (int i = 0; i < int(std::size(kRightBoxes)); ++i)
        if (shownHere(i))
            (this->*(kRightBoxes[i]))->setChecked(!rs.eof() && CBool(NullToDefault(rs.value(rightColumn(i)), 0)));
}

// Writes only the common rights, treating any nonzero entry as granted. It returns true once the
// write returns.
bool frmUserSetting::SaveUserRights(const QString& employeeID, const std::array<int, kCommonRights>& rights) {
    QList<RightSetting> settings;
    for (int i = 0; i < kCommonRights; ++i)
        settings.append({rightColumn(i), rights[size_t(i)] != 0});
    SaveEmployeeRights(SQLConnection(), employeeID, settings);
    return true;
}

// The trimmed code of the current row, or empty when the current row is the header or beyond the
// grid.
QString frmUserSetting::selectedEmployee() const {
    const int row = grdList->row();
    return row >= grdList->fixedRows() && row < grdList->rows() ? Trim(grdList->textMatrix(row, 1)) : QString();
}

void frmUserSetting::txtSearch_Change() { LoadEmployee(Trim(txtSearch->text())); }

// Enter relists with the same trimmed search text as typing does.
void frmUserSetting::txtSearch_KeyPress(int) { LoadEmployee(Trim(txtSearch->text())); }

// A click always reloads, even for the employee already shown, so unsaved checks for that employee
// are replaced by the stored rights.
void frmUserSetting::grdList_Click() {
    const QString employee = selectedEmployee();
    if (!employee.isEmpty())
        LoadUserRights(employee);
}

void frmUserSetting::grdList_RowColChange() {
    // The arrow keys choose an employee as a click does: the boxes always show the rights of the
    // employee whom Save would write.
    if (!listing_)
        showSelectedEmployee();
}

void frmUserSetting::showSelectedEmployee() {
    const QString employee = selectedEmployee();
    // With no employee selected, shownEmployee_ is cleared so Save writes nothing, while the boxes
    // keep their last state.
    if (employee.isEmpty())
        shownEmployee_.clear();
    else if (employee != shownEmployee_)
        LoadUserRights(employee);
}

void frmUserSetting::chkSelectAll_Click() {
    // "View Income Report" is left as it is.
    const bool on = chkSelectAll->isChecked();
    for (QCheckBox* box : commonRights())
        box->setChecked(on);
    // This box is set even where it is hidden, but Save only collects the boxes shown here, so a
    // hidden one is never written.
    chkCanViewCorrected->setChecked(on);
}

void frmUserSetting::cmdSave_Click() {
    // The permission check comes before anything is collected, so a refusal writes nothing.
    if (!WorkingEmployeeMayEditRightsNow())
        return;
    // The boxes are saved for the employee whose rights they show; with nobody listed there is
    // nobody to save them for.
    const QString employee = shownEmployee_;
    if (employee.isEmpty())
        return;
    QList<RightSetting> rights;
    for (int i = 0; i < int(std::size(kRightBoxes)); ++i)
        if (shownHere(i))
            rights.append({rightColumn(i), (this->*(kRightBoxes[i]))->isChecked()});
    try {
        Connection& con = SQLConnection();
        Transaction save(con);
        SaveEmployeeRights(con, employee, rights);
        save.commit();
    } catch (...) {
        // A failure while saving is reported either as the database being unreachable or with the
        // error's own description. The success message is not shown.
        if (!tellIfDatabaseUnreachable())
            MsgBox(currentError().description(), vbCritical, QStringLiteral("Warning!"));
        return;
    }
    MsgBox(QStringLiteral("Data successfully saved!"), vbOKOnly, QStringLiteral("MESSAGE"));
}

void frmUserSetting::cmdClose_Click() { done(QDialog::Accepted); }

// Only a show requested by the program relists employees and sets which site boxes are visible.
void frmUserSetting::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        unhandledErrorGuard([this] { Form_Load(); });
    QDialog::showEvent(event);
}

} // namespace qx
