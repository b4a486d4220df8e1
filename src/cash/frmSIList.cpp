/*
 * A modal picker listing sales invoices. Each non-spontaneous show loads the current employee's
 * list through sp_Inv_SI_List; the search box or find button replaces the list with results from
 * sp_Inv_SI_Search. Any close, through Select, a double-click or otherwise, copies the current row
 * into refnum, Payee, TotalAmount, TotalDiscount and TransDate for the caller to read. Missing or
 * blank rows leave those fields empty or zero.
 */
#include "cash/frmSIList.h"

#include "charging/ListReach.h"
#include "charging/PatientLookupBoxes.h"
#include "components/Connection.h"
#include "platform/ControlEvents.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/PictureButton.h"
#include "platform/Values.h"
#include "shell/RecordsetGrid.h"
#include "shell/Session.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace qx {

namespace {

const QString kSIListModule = QStringLiteral("frmSIList");

// The column order the procedures' recordsets are bound in; kSIListColumns counts the five
// columns.
enum SIListColumn { siListNumber, siListPayee, siListTotal, siListDiscount, siListDate, kSIListColumns };
const int kSIListWidths[kSIListColumns] = {1500, 2500, 1500, 1500, 1500};

// A list procedure's rows, or nothing when it returns none.
std::optional<Recordset> rowsOrNothing(std::optional<Recordset> rs) {
    // Gives callers a single empty case, whether there is no recordset or the recordset has no
    // records.
    if (!rs || rs->recordCount() < 1)
        return std::nullopt;
    return rs;
}

} // namespace

frmSIList::frmSIList(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSIList"));
    setWindowTitle(QStringLiteral("Sales Invoice"));
    setModal(true);

    lblSearch = new QLabel(QStringLiteral("Search"), this);
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    cmdFind = new PictureButton(this);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setPicture(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(16, 16));
    frmList = new QGroupBox(QStringLiteral("Sales Invoice List"), this);
    grdSIList = new FlexGrid(frmList);
    grdSIList->setObjectName(QStringLiteral("grdSIList"));
    grdSIList->setFixedCols(0);
    grdSIList->setSelectionMode(FlexGrid::SelectionMode::ByRow);
    grdSIList->setMinimumSize(560, 260);
    lblListReach = NewListReachLabel(frmList);
    auto* frame = new QVBoxLayout(frmList);
    frame->addWidget(grdSIList);
    frame->addWidget(lblListReach);
    cmdSelect = new QPushButton(QStringLiteral("Select Sales Invoice"), this);
    cmdSelect->setAutoDefault(false);

    auto* search = new QHBoxLayout;
    search->addWidget(lblSearch);
    search->addWidget(txtSearch, 1);
    search->addWidget(cmdFind);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSelect);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(frmList, 1);
    layout->addLayout(buttons);

    connect(cmdFind, &QAbstractButton::clicked, this, &frmSIList::cmdFind_Click);
    connect(cmdSelect, &QPushButton::clicked, this, &frmSIList::cmdSelect_Click);
    connect(grdSIList, &FlexGrid::dblClick, this, &frmSIList::cmdSelect_Click);
    auto* searchEvents = new ControlEvents(txtSearch);
    // Keys in the search box go through LookupBoxKeyPress, which is given the find click as its
    // callback.
    connect(searchEvents, &ControlEvents::keyPress, this,
            [this](int& keyAscii) { LookupBoxKeyPress(keyAscii, [this] { cmdFind_Click(); }); });
}

void frmSIList::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Form_Load();
}

void frmSIList::Form_Load() {
    eventHandler(kSIListModule, QStringLiteral("Form_Load"), [this] { FillSIGrid(LoadSIList()); });
}

std::optional<Recordset> frmSIList::LoadSIList() {
    return generalProcedure(kSIListModule, QStringLiteral("LoadSIList"), [this] {
        QVariantMap outputs;
        std::optional<Recordset> rows = rowsOrNothing(SQLConnection().callProcedure(
            QStringLiteral("sp_Inv_SI_List"), {{QStringLiteral("@EmployeeCode"), gEmployeeCode}}, &outputs));
        // The reach label shows when the procedure's SHOWSNEWESTONLY output is nonzero; a search
        // always hides it.
        lblListReach->setVisible(outputs.value(QStringLiteral("SHOWSNEWESTONLY")).toInt() != 0);
        return rows;
    });
}

std::optional<Recordset> frmSIList::SearchSI(const QString& text) {
    return generalProcedure(kSIListModule, QStringLiteral("SearchSI"), [&] {
        lblListReach->hide();
        return rowsOrNothing(
            SQLConnection().callProcedure(QStringLiteral("sp_Inv_SI_Search"), {{QStringLiteral("@Search"), Trim(text)}}));
    });
}

void frmSIList::FillSIGrid(const std::optional<Recordset>& result) {
    generalProcedure(kSIListModule, QStringLiteral("FillSIGrid"), [&] {
        grdSIList->clear();
        // With no result, an empty recordset is bound, so the grid still gets its columns and
        // widths.
        BindRecordsetAsList(*grdSIList, result.value_or(Recordset()));
        if (grdSIList->cols() < kSIListColumns)
            grdSIList->setCols(kSIListColumns);
        for (int col = 0; col < kSIListColumns; ++col)
            grdSIList->setColWidth(col, kSIListWidths[col]);
    });
}

void frmSIList::cmdFind_Click() {
    eventHandler(kSIListModule, QStringLiteral("cmdFind_Click"), [this] { FillSIGrid(SearchSI(txtSearch->text())); });
}

void frmSIList::cmdSelect_Click() {
    eventHandler(kSIListModule, QStringLiteral("cmdSelect_Click"), [this] {
        takeCurrentRow();
        // The flag marks this close as a selection, so done() does not take the row a second time.
        selecting_ = true;
        accept();
        selecting_ = false;
    });
}

// Closing in any other way selects as well, so the picker always hands the current row back.
void frmSIList::done(int result) {
    // Any close that is not a selection still takes the current row, under the name Form_Unload.
    if (!selecting_)
        eventHandler(kSIListModule, QStringLiteral("Form_Unload"), [this] { takeCurrentRow(); });
    QDialog::done(result);
}

void frmSIList::takeCurrentRow() {
    const int row = grdSIList->row();
    // The header row, a row out of range, or a row with a blank number all count as no invoice.
    // Every field then comes back empty, and the totals come back as 0.
    const bool onInvoice = row >= 1 && row < grdSIList->rows() && !Trim(grdSIList->textMatrix(row, siListNumber)).isEmpty();
    const auto cell = [&](int col) { return onInvoice ? Trim(grdSIList->textMatrix(row, col)) : QString(); };
    refnum = cell(siListNumber);
    TotalAmount = Val(cell(siListTotal));
    TotalDiscount = Val(cell(siListDiscount));
    TransDate = cell(siListDate);
    Payee = cell(siListPayee);
}

} // namespace qx
