/*
 * Shows a modal refill window for the current outpatient: a header with the patient's ID number,
 * name, doctor and current dispensing charge slip, a grid of that patient's refill lines, and a
 * code box that looks items up through the drug picker. Each showing runs Form_Load, which fills
 * the header labels first and then rebuilds and loads the grid, because the load reads the ID
 * number back from its label. Loaded lines are locked except for the "#" and Refill columns.
 * Remove Item marks the current line with an "R" status instead of deleting it.
 */
#include "mainwindow/frmRefill.h"

#include "components/Connection.h"
#include "components/DrugCatalog.h"
#include "components/DrugPicker.h"
#include "components/OutpatientFile.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/KeyCodes.h"
#include "platform/Twips.h"
#include "platform/Values.h"
#include "shell/HospitalSettings.h"
#include "shell/ItemLookups.h"
#include "shell/Session.h"
#include "shell/frmShift.h"
#include "suite/GridEntry.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qx {

namespace {

const QString kRefillModule = QStringLiteral("frmRefill");

// Column indexes count from 0: column 6 is Status and column 8 is Refill, the only data column
// left unlocked.
constexpr int kRefillCols = 12;
constexpr int kRefillStatusColumn = 6;
constexpr int kRefillQuantityColumn = 8;

// The grid's columns: header, width in twips and the field each line shows (none for "#" and
// Status).
struct RefillColumn {
    const char* header;
    int width;
    const char* field;
};
// Indexed by grid column, so its order must match the column constants above and the locked list
// below.
const RefillColumn kRefillColumns[kRefillCols] = {
    {"#", 300, nullptr},
    {"Code", 600, "ItemID"},
    {"Item Description", 2500, "Item"},
    {"Dosage Freq", 1200, "Dosage"},
    {"Qty", 700, "Quantity"},
    {"QtyIssued", 900, "QtyDispensed"},
    {"Status", 600, nullptr},
    {"Stock", 696, "OnHand"},
    {"Refill", 696, "ReFill"},
    {"SellPrice", 1200, "Price"},
    {"Total Amount", 1200, "Amount"},
    {"Remarks", 2500, "Remarks"},
};

// Every column of a line but "#" and Refill is locked.
const int kRefillLockedColumns[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11};

} // namespace

// One window for the whole program, built on the first call and reused; every showing reloads it
// through showEvent.
frmRefill& frmRefill::Default() {
    static frmRefill* instance = new frmRefill;
    return *instance;
}

frmRefill::frmRefill() {
    setObjectName(QStringLiteral("frmRefill"));
    setWindowTitle(QStringLiteral("Refill"));
    setModal(true);
    resize(twipsToPixels(14000), twipsToPixels(7500));
    auto* layout = new QVBoxLayout(this);

    auto* header = new QGridLayout;
    // Each entry is the lblPatInfo slot, its caption, and the grid row and column of the caption;
    // the value label goes one column to its right. For example, slot 7 puts "IDNumber:" at (0,0)
    // and its value at (0,1).
    const std::tuple<int, const char*, int, int> captions[] = {
        {7, "IDNumber:", 0, 0}, {2, "Patient Name:", 1, 0}, {1, "Doctor:", 1, 2}, {0, "Charge Slip:", 0, 2}};
    for (const auto& [index, caption, row, col] : captions) {
        header->addWidget(new QLabel(QString::fromLatin1(caption), this), row, col);
        lblPatInfo[index] = new QLabel(this);
        lblPatInfo[index]->setObjectName(QStringLiteral("lblPatInfo_%1").arg(index));
        header->addWidget(lblPatInfo[index], row, col + 1);
    }
    // Only the value columns 1 and 3 take extra width, so the captions stay narrow.
    header->setColumnStretch(1, 1);
    header->setColumnStretch(3, 1);
    layout->addLayout(header);

    grdRefill = new TallyGrid::GridEntry(this);
    grdRefill->setObjectName(QStringLiteral("grdRefill"));
    connect(grdRefill, &TallyGrid::GridEntry::KeyDown, this, [this](int keyCode) { grdRefill_KeyDown(keyCode); });
    layout->addWidget(grdRefill, 1);

    auto* lookup = new QGroupBox(QStringLiteral("Item Details"), this);
    auto* lookupRow = new QHBoxLayout(lookup);
    lookupRow->addWidget(new QLabel(QStringLiteral("Code:"), lookup));
    txtItemID = new QLineEdit(lookup);
    txtItemID->setObjectName(QStringLiteral("txtItemID"));
    connect(txtItemID, &QLineEdit::textChanged, this, [this] { txtItemID_Change(); });
    connect(txtItemID, &QLineEdit::returnPressed, this, [this] { cmdSearch_Click(); });
    lookupRow->addWidget(txtItemID);
    cmdSearch = new QPushButton(QStringLiteral("..."), lookup);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    lookupRow->addWidget(cmdSearch);
    txtItemName = new QLineEdit(lookup);
    txtItemName->setObjectName(QStringLiteral("txtItemName"));
    txtItemName->setReadOnly(true);
    lookupRow->addWidget(txtItemName, 1);
    layout->addWidget(lookup);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const std::tuple<QPushButton**, const char*, const char*> commands[] = {
        {&cmdAdd, "cmdAdd", "Add"},           {&cmdDelete, "cmdDelete", "Remove Item"},
        {&cmdSave, "cmdSave", "Save"},        {&cmdPrintSave, "cmdPrintSave", "Save/Print"},
        {&cmdExit, "cmdExit", "Exit"},
    };
    // Auto-default is turned off so that Return in a field of this dialog does not also press a
    // button; Return in the code box runs the search instead.
    for (const auto& [button, name, caption] : commands) {
        *button = new QPushButton(QString::fromLatin1(caption), this);
        (*button)->setObjectName(QString::fromLatin1(name));
        (*button)->setAutoDefault(false);
        buttons->addWidget(*button);
    }
    cmdSearch->setAutoDefault(false);
    // Save, Save/Print and Add have no action (refills are not stored here): they are shown
    // disabled rather than answer a click with nothing.
    for (QPushButton* idle : {cmdAdd, cmdSave, cmdPrintSave})
        idle->setEnabled(false);
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    layout->addLayout(buttons);
}

void frmRefill::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A load that fails (the database away) is told, not thrown into the event loop.
    eventHandler(kRefillModule, QStringLiteral("Form_Load"), [this] { Form_Load(); });
}

// The labels are cleared before the search, so a patient who is not found, or an empty patientID_,
// leaves a blank header and the grid is loaded with an empty ID number.
void frmRefill::Form_Load() {
    for (QLabel* label : lblPatInfo)
        if (label)
            label->clear();
    txtItemID->clear();
    txtItemName->clear();
    OutpatientFile::OPDPatient* visit = gComponents.gOPDPatient.get();
    if (!patientID_.isEmpty() && visit && visit->Search(patientID_)) {
        lblPatInfo[7]->setText(visit->OPDNumber());
        lblPatInfo[2]->setText(visit->PatientName());
        lblPatInfo[1]->setText(visit->Doctor());
        if (gComponents.gDrug)
            lblPatInfo[0]->setText(gComponents.gDrug->Drug().Chargeslip().CurrentDispensingChargeSlip());
    }
    // The order is required: LoadRefillItems reads the ID number from lblPatInfo[7], which is only
    // filled above.
    SetupRefillGrid();
    LoadRefillItems();
}

void frmRefill::SetupRefillGrid() {
    // A fresh grid: no cell keeps a lock or a text of an earlier showing.
    grdRefill->setRows(0);
    // Setting the widths to 0 and then back drops every lock and text left by an earlier showing.
    // Two rows are the header and one empty line.
    grdRefill->setCols(0);
    grdRefill->setRows(2);
    grdRefill->setCols(kRefillCols);
    for (int col = 0; col < kRefillCols; ++col) {
        grdRefill->setTextMatrix(0, col, QString::fromLatin1(kRefillColumns[col].header));
        grdRefill->setColWidth(col, kRefillColumns[col].width);
    }
}

void frmRefill::LoadRefillItems() {
    // The patient is chosen by the ID number shown in the header, not by patientID_.
    const std::optional<Recordset> rs = SQLConnection().callProcedure(
        QStringLiteral("sp_Pharma_ListRefill"),
        {{QStringLiteral("@IDNum"), lblPatInfo[7]->text()}, {QStringLiteral("@Option"), QString()}});
    if (!rs || rs->isEmpty()) {
        grdRefill->setDataSource(nullptr);
        grdRefill->setRow(2);
        return;
    }
    // There is one grid row per record below the header; for example, 3 records give rows 0 to 3,
    // with records 0 to 2 in rows 1 to 3.
    grdRefill->setRows(rs->recordCount() + 1);
    grdRefill->setCols(kRefillCols);
    grdRefill->setCol(kRefillQuantityColumn);
    for (int record = 0; record < rs->recordCount(); ++record) {
        const int row = record + 1;
        // Locks apply to the current row, so the row is selected before its columns are locked.
        grdRefill->setRow(row);
        for (const int col : kRefillLockedColumns)
            grdRefill->lock(col, true);
        // Column 0 ("#") is never written, and columns without a field (Status) get empty text.
        for (int col = 1; col < kRefillCols; ++col) {
            const char* field = kRefillColumns[col].field;
            grdRefill->setTextMatrix(row, col, field ? Text(rs->valueAt(record, QString::fromLatin1(field))) : QString());
        }
    }
}

// Changing the text to upper case raises textChanged again; the second pass finds the text
// unchanged and returns, so the loop stops. For example, typing "ab" becomes "AB".
void frmRefill::txtItemID_Change() {
    const QString upper = txtItemID->text().toUpper();
    if (upper == txtItemID->text())
        return;
    // setText moves the caret to the end, so it is put back where the user was typing.
    const int caret = txtItemID->cursorPosition();
    txtItemID->setText(upper);
    txtItemID->setCursorPosition(caret);
}

void frmRefill::cmdSearch_Click() {
    eventHandler(kRefillModule, QStringLiteral("cmdSearch_Click"), [this] {
        DrugPicker::DrugList* picker = gComponents.gDrugList.get();
        if (!picker)
            return;
        // The typed text picks the search. In generic mode it is ignored. Text that is not numeric
        // goes in as the first argument, together with the location. Numeric text goes in as the
        // fourth argument. Whatever code the picker returns replaces the typed text.
        const QString typed = txtItemID->text();
        if (gDrugListByGeneric)
            txtItemID->setText(picker->ShowList());
        else if (!IsNumeric(typed))
            txtItemID->setText(picker->ShowList(typed, std::nullopt, gLocationID));
        else
            txtItemID->setText(picker->ShowList(std::nullopt, std::nullopt, gLocationID, typed));
        // The name is looked up from the code now in the box, so a code returned empty gives
        // whatever GetItemNameDesc gives for it.
        txtItemName->setText(GetItemNameDesc(SQLConnection(), txtItemID->text()));
    });
}

void frmRefill::cmdDelete_Click() {
    eventHandler(kRefillModule, QStringLiteral("cmdDelete_Click"), [this] {
        if (MsgBox(QStringLiteral("Are you sure you want to Remove this Request?"), vbYesNo + vbQuestion) == vbNo)
            return;
        const int row = grdRefill->Row();
        // The header row is no line to remove.
        if (row < 1)
            return;
        // The line stays in the grid with status "R", and its Refill column is then locked so it
        // cannot be edited.
        grdRefill->setTextMatrix(row, kRefillStatusColumn, QStringLiteral("R"));
        if (grdRefill->TextMatrix(row, kRefillStatusColumn) == QLatin1String("R"))
            grdRefill->lock(kRefillQuantityColumn, true);
    });
}

void frmRefill::cmdExit_Click() {
    // The question depends on whether the first line has a code (row 1, column 1), which tells an
    // empty grid from a loaded one. The window closes only when MayDiscardEntries agrees.
    const QString question = grdRefill->TextMatrix(1, 1).isEmpty()
                                 ? QStringLiteral("Are you sure you want to exit")
                                 : QStringLiteral("Are you sure you want to exit without saving?");
    if (MayDiscardEntries(question, vbQuestion))
        close();
}

void frmRefill::grdRefill_KeyDown(int keyCode) {
    // Return moves down one line and stops at the last row, Rows() - 1.
    if (keyCode == keys::Return && grdRefill->Row() < grdRefill->Rows() - 1)
        grdRefill->setRow(grdRefill->Row() + 1);
}

} // namespace qx
