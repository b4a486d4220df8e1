// The work lists: which list the selected tree node loads and with which arguments, the loaders,
// the empty layouts, the painting of STAT rows and the list order of the View menu.
#include "mainwindow/frmPharma.h"

#include "components/Connection.h"
#include "components/InpatientFile.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/Values.h"
#include "shell/GridHelpers.h"
#include "shell/HospitalSettings.h"
#include "shell/RecordsetGrid.h"
#include "shell/clsCashInfo.h"

#include <QAction>
#include <QLabel>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <algorithm>

namespace qx {

namespace {

// The module name that every procedure here passes, with its own name, to generalProcedure or
// eventHandler.
const QString kWorkListModule = QStringLiteral("frmPharma");

// The program's own headers of each list, column by column; a column beyond them shows its field's
// name. The columns are those the list's source gives.
const QStringList kRequestListHeaders = {
    QStringLiteral("Hospital #"), QStringLiteral("Admission #"), QStringLiteral("Patient Name"), QStringLiteral("Room"),
    QStringLiteral("Station"),    QStringLiteral("Station ID"),  QStringLiteral("Request Date"), QStringLiteral("STAT"),
    QString()};
const QStringList kUnitDoseListHeaders = {
    QStringLiteral("Hospital #"), QStringLiteral("Admission #"), QStringLiteral("Patient Name"), QStringLiteral("Patient"),
    QStringLiteral("Name"),       QStringLiteral("Room"),        QStringLiteral("Station"),      QStringLiteral("Station ID")};
// Column 0 ("Issued") holds the "*" read by applyPaidListRule and the transcription command.
// Column 6 ("Bill Closed") is the mark the transcription command refuses on.
const QStringList kPaidListHeaders = {
    QStringLiteral("Issued"),     QStringLiteral("Patient ID"), QStringLiteral("Patient Name"),
    QStringLiteral("Room"),       QStringLiteral("Hospital #"), QStringLiteral("O.R. #"),
    QStringLiteral("Bill Closed"), QStringLiteral("Date"),      QStringLiteral("Assessment #")};
const QStringList kAssessmentListHeaders = {
    QStringLiteral("Assessment #"), QStringLiteral("Patient ID"), QStringLiteral("Patient Name"),
    QStringLiteral("Room"),         QStringLiteral("Hospital #"), QStringLiteral("Date"),
    QStringLiteral("Bill Closed"),  QStringLiteral("Amount"),     QStringLiteral("User")};
// Used only for the take-home list, which LoadListAssessment loads when intWhat is 5.
const QStringList kTakeHomeListHeaders = {
    QStringLiteral("Hospital #"),  QStringLiteral("Patient ID"), QStringLiteral("Patient Name"), QStringLiteral("Room"),
    QStringLiteral("Reference #"), QStringLiteral("Station ID"), QStringLiteral("Bill Closed")};
// showWorkList tests this object's address, not its contents, to pick the refill layout, so
// callers must pass this constant itself.
const QStringList kRefillListHeaders = {QStringLiteral("Admission #"), QStringLiteral("Patient Name"),
                                        QStringLiteral("Doctor Name ")};
// Headers for the posted-returns list bound by LoadPostReturns.
const QStringList kReturnsListHeaders = {
    QStringLiteral("Hospital #"),   QStringLiteral("Patient ID"),   QStringLiteral("Credit Memo #"),
    QStringLiteral("Patient Name"), QStringLiteral("Requested By"), QStringLiteral("Items"),
    QStringLiteral("Reason"),       QStringLiteral("Charge Slip"),  QStringLiteral("Revenue")};

// The empty layouts.
const QString kClearGridFormat = QStringLiteral("<Hospital # |<Admission # |<Patient Name |<Room");
// Nine widths in twips. layOutEmptyList sets only as many as the grid has columns.
const int kClearGridWidths[] = {1600, 1600, 7000, 2000, 0, 0, 2300, 2300, 0};
const QString kRefillGridFormat = QStringLiteral("<Admission # |<Patient Name |<Doctor Name ");
// One width per column of kRefillGridFormat.
const int kRefillGridWidths[] = {1600, 7000, 7000};

// The STAT mark of a request row, its colours and the columns painted.
const QString kStatMark = QStringLiteral("*");
// Index of the "STAT" header in kRequestListHeaders. Mark_Stat does nothing on a grid with seven
// or fewer columns.
constexpr int kStatColumn = 7;
// Fore colour for the marked request rows.
constexpr ColorValue kStatForeColor = 0xFF;
// Back colour for the marked request rows.
constexpr ColorValue kStatBackColor = 0xC0E0FF;

// The cash list that may not be processed shows this in column 0.
const QString kNotProcessable = QStringLiteral("*");

// Tree keys whose list is replaced by the posted returns when IsNoDirectReturnSupplies holds,
// whatever dispatchList loaded for them.
const QStringList kReturnNodes = {QStringLiteral("_7.1.1"), QStringLiteral("_7.2.1"), QStringLiteral("_7.2.2")};

// Lays out an empty list: contents cleared, the header row and one blank row, the widths given to
// the columns the grid has.
template <size_t N>
void layOutEmptyList(FlexGrid& grid, const QString& format, const int (&widths)[N]) {
    // No selection or row signals reach the window while the grid is rebuilt. They resume when the
    // blocker goes out of scope.
    const QSignalBlocker quiet(grid);
    // Cut to the layout's rows first, so that a long list is not emptied cell by cell.
    grid.setRows(std::min(grid.rows(), 2));
    // Clears what is left of the cells before the new format is set.
    grid.clear();
    grid.setFormatString(format);
    grid.setFixedRows(1);
    // With one fixed row, the result is the header row plus one blank row. For example, a 50-row
    // list ends with 2 rows.
    grid.setRows(2);
    // Stops at whichever is smaller, the widths given or the grid's columns.
    for (int col = 0; col < int(N) && col < grid.cols(); ++col)
        grid.setColWidth(col, widths[col]);
}

} // namespace

// FIFO gives 1 and Sorted gives 2. If both are checked, Sorted wins because it is tested last. If
// neither is checked, the result is an empty QVariant, which toInt turns into 0.
QVariant frmPharma::Sorted() const {
    return generalProcedure(kWorkListModule, QStringLiteral("Sorted"), [this] {
        QVariant order;
        if (command(QStringLiteral("mnuFIFO"))->isChecked())
            order = 1;
        if (command(QStringLiteral("mnuSorted"))->isChecked())
            order = 2;
        return order;
    });
}

// Emptying listSearch_ first makes loadSelectedList load the node's own list rather than repeat
// the last search.
void frmPharma::ClickTreeView() {
    eventHandler(kWorkListModule, QStringLiteral("ClickTreeView"), [this] {
        HourglassScope hourglass;
        listSearch_.clear();
        loadSelectedList();
    });
}

// Order: the root key clears the grid, then a pending search wins over the node, then the node's
// own list, then the returns override. With no list at all, the patient-work commands are turned
// off.
void frmPharma::loadSelectedList() {
    const QTreeWidgetItem* node = treCategory->currentItem();
    if (!node)
        return;
    const QString key = NodeKey(node);
    // The root node shows the empty layout and leaves the commands as they are.
    if (key == QStringLiteral("_0")) {
        ClearGrid();
        return;
    }
    // A search kept in listSearch_ is shown again under any non-root node.
    if (!listSearch_.isEmpty()) {
        LoadPatientSearch(listSearch_);
        return;
    }
    const QTreeWidgetItem* parent = node->parent();
    bool hasList = false;
    // Nodes whose parent is the root are category headings, so dispatchList is not asked for them.
    if (NodeKey(parent) != QStringLiteral("_0"))
        hasList = dispatchList(key, node->text(0), NodeKey(parent), parent ? parent->text(0) : QString());
    if (kReturnNodes.contains(key) && IsNoDirectReturnSupplies()) {
        LoadPostReturns(key);
        hasList = true;
    }
    // A node without a list of its own shows an empty one: no earlier list's row stays to be
    // acted on under it, and the commands that open a patient's work have no patient to open.
    if (!hasList) {
        ClearGrid();
        for (QAction* patientWork : {command(QStringLiteral("mnuPending")), tbrPharmaButton(1),
                                     command(QStringLiteral("mnuAutoDispense")), tbrPharmaButton(2)})
            patientWork->setEnabled(false);
    }
}

// Matches the node's key and caption against each list. Every matching branch loads its list and
// lays out the empty grid when the load gives false. Returns false only when nothing matched.
bool frmPharma::dispatchList(const QString& key, const QString& text, const QString& parentKey,
                             const QString& parentText) {
    const int order = Sorted().toInt();
    // Drops the first character of the trimmed key. For example, " _W3 " becomes "W3".
    const QString stationId = key.trimmed().mid(1);
    const bool all = text == QStringLiteral("All");
    const bool current = text == QStringLiteral("Current");
    const bool previous = text == QStringLiteral("Previous");
    const bool byStation = parentText == QStringLiteral("By Station");
    QAction* const processAssessment = command(QStringLiteral("mnuProcessAssessment"));
    QAction* const button14 = tbrPharmaButton(14);
    // Lays out the empty grid only when the loader reports false.
    const auto clearWhenEmpty = [this](bool loaded) {
        if (!loaded)
            ClearGrid();
    };

    // Request lists use option 2 for "All" and 1 for one station. The unit-dose branches below use
    // the opposite numbers.
    if (key == QStringLiteral("_1.1") && all) {
        clearWhenEmpty(LoadList(QString(), QString(), 2, order, QStringLiteral("I")));
    } else if (parentKey == QStringLiteral("_1.2") && byStation) {
        clearWhenEmpty(LoadList(stationId, QString(), 1, order, QStringLiteral("I")));
    } else if (key == QStringLiteral("_2.1") && all) {
        clearWhenEmpty(LoadList(QString(), QString(), 2, order, QStringLiteral("O")));
    } else if (key == QStringLiteral("_8.1") && all) {
        // Served by LoadListER, which reads its own stored procedure and paints no STAT rows.
        clearWhenEmpty(LoadListER(QString(), QString(), 2, order, QStringLiteral("O")));
    } else if (key == QStringLiteral("_3.1") && all) {
        clearWhenEmpty(LoadUnitDoseList(QString(), 1, order));
    } else if (parentKey == QStringLiteral("_3.2") && byStation) {
        clearWhenEmpty(LoadUnitDoseList(stationId, 2, order));
    } else if ((key == QStringLiteral("_4.1.1") && current) || (key == QStringLiteral("_4.1.2") && previous)) {
        // Paid lists: processing follows the re-selected row, refused where it is marked "*".
        const bool loaded = LoadListAssessment(1, current ? 1 : 2, QString());
        if (!loaded)
            ClearGrid();
        // Turns processing on only when the list loaded and its current row is not marked "*".
        applyPaidListRule(loaded);
    } else if ((key == QStringLiteral("_4.2.1") && current) || (key == QStringLiteral("_4.2.2") && previous)) {
        clearWhenEmpty(LoadListAssessment(2, current ? 1 : 2, QString()));
        // Unpaid assessments are never processed from here, loaded or not.
        processAssessment->setEnabled(false);
        button14->setEnabled(false);
    } else if (key == QStringLiteral("_4.3.1") && current) {
        // Button 14 is turned off only when the list is empty. Otherwise it keeps its earlier
        // state.
        if (!LoadListAssessment(2, 3, QString())) {
            ClearGrid();
            button14->setEnabled(false);
        }
    } else if (key == QStringLiteral("_4.3.2") && previous) {
        clearWhenEmpty(LoadListAssessment(2, 4, QString()));
        button14->setEnabled(false);
    } else if ((key == QStringLiteral("_5.1.1") && current) || (key == QStringLiteral("_5.2.1") && current) ||
               (key == QStringLiteral("_5.2.2") && previous)) {
        // For example, _5.1.1 gives type 1, _5.2.1 gives 3 and _5.2.2 gives 4.
        const int type = key == QStringLiteral("_5.1.1") ? 1 : key == QStringLiteral("_5.2.1") ? 3 : 4;
        if (!LoadListAssessment(5, type, QString())) {
            ClearGrid();
            button14->setEnabled(false);
        }
    } else if ((key == QStringLiteral("_6.1") && current) || (key == QStringLiteral("_6.2") && previous)) {
        // "Previous" lists the refills of earlier days, beside the current ones.
        if (!keptRow_)
            RefillGrid();
        // Option 1 for "Current" and 2 for "Previous". The result is not checked, since
        // showWorkList has already handled an empty list.
        LoadRefillList(current ? 1 : 2);
    } else {
        // Lets loadSelectedList clear the grid and turn off the patient-work commands.
        return false;
    }
    return true;
}

// The test reads the grid's current row, so it must run after showWorkList has restored the row.
void frmPharma::applyPaidListRule(bool loaded) {
    const bool processable = loaded && flexMSHList->textMatrix(flexMSHList->row(), 0) != kNotProcessable;
    command(QStringLiteral("mnuProcessAssessment"))->setEnabled(processable);
    tbrPharmaButton(14)->setEnabled(processable);
}

// Both recordsets are reset, so only the list about to load is held.
void frmPharma::releaseWorkList() {
    // A list read again in place stays shown until its new rows are in, or when the read fails.
    if (!keptRow_)
        ClearGrid();
    rsPatientList_ = Recordset();
    rsUnitDoseList_ = Recordset();
}

// Binds the rows or handles the empty case, and enables the given commands only when there are
// rows and the right is held. Restores the row clamped to the grid, highlights it and returns
// whether rows came.
bool frmPharma::showWorkList(const Recordset& rs, const QStringList& headers,
                             std::initializer_list<QAction*> processCommands, bool processRight) {
    const bool hasRows = rs.recordCount() > 0;
    {
        const QSignalBlocker quiet(*flexMSHList);
        flexMSHList->setRedraw(false);
        if (!hasRows) {
            if (keptRow_) {
                // An address comparison. Only the refill loader passes kRefillListHeaders.
                if (&headers == &kRefillListHeaders)
                    RefillGrid();
                else
                    ClearGrid();
            }
            // An empty list takes no clicks, so its blank row cannot be acted on.
            flexMSHList->setEnabled(false);
        } else {
            BindRecordsetAsList(*flexMSHList, rs, headers);
            flexMSHList->setEnabled(true);
            // The row kept before a reload is taken back when new rows arrive.
            if (keptRow_)
                intListRow = keptListRow();
        }
        // Null entries are skipped. An empty initializer list leaves every command as it was.
        for (QAction* process : processCommands)
            if (process)
                process->setEnabled(hasRows && processRight);
        // Clamps to the last row. For example, intListRow 12 on a 6-row grid becomes 5, and on the
        // 2-row empty layout it becomes 1.
        if (flexMSHList->rows() - 1 < intListRow)
            intListRow = flexMSHList->rows() - 1;
        flexMSHList->setRow(intListRow);
        flexMSHList->setRedraw(true);
    }
    SetGridHighlight(*flexMSHList, true);
    return hasRows;
}

// The lambda returns true whether or not rows came, so an empty result is laid out by
// showWorkList, not by clearWhenEmpty.
bool frmPharma::LoadList(const QString& strStation, const QString& strSearch, int intOption, int intSorted,
                         const QString& strInOut) {
    return generalProcedure(kWorkListModule, QStringLiteral("LoadList"), [&] {
        if (!gComponents.gPatient)
            throw AppError(91, QStringLiteral("prjQuillax"), QStringLiteral("Object variable or With block variable not set"));
        releaseWorkList();
        // Kept in rsPatientList_, so the recordset outlives this call.
        rsPatientList_ = gComponents.gPatient->LoadCommunication(strStation, strSearch, intOption, intSorted, strInOut);
        if (showWorkList(rsPatientList_, kRequestListHeaders,
                         {command(QStringLiteral("mnuPending")), tbrPharmaButton(1)}, gCanProcessRequest))
            Mark_Stat();
        return true;
    });
}

bool frmPharma::LoadListER(const QString& strStation, const QString& strSearch, int intOption, int intSorted,
                           const QString& strInOut) {
    return generalProcedure(kWorkListModule, QStringLiteral("LoadListER"), [&] {
        releaseWorkList();
        // value_or gives an empty recordset when the procedure returns none, and that takes the
        // empty path in showWorkList.
        const Recordset rs =
            SQLConnection()
                .callProcedure(QStringLiteral("Pharma_PatientListPending_ER"),
                               {{QStringLiteral("@StationID"), strStation},
                                {QStringLiteral("@Search"), strSearch},
                                {QStringLiteral("@Option"), intOption},
                                {QStringLiteral("@Sorted"), intSorted},
                                {QStringLiteral("@InOut"), strInOut}})
                .value_or(Recordset());
        showWorkList(rs, kRequestListHeaders, {command(QStringLiteral("mnuPending")), tbrPharmaButton(1)},
                     gCanProcessRequest);
        return true;
    });
}

// The third argument is ignored, as the order is read again below.
bool frmPharma::LoadUnitDoseList(const QString& strStationID, int intOption, int) {
    return generalProcedure(kWorkListModule, QStringLiteral("LoadUnitDoseList"), [&] {
        if (!gComponents.gPatient)
            throw AppError(91, QStringLiteral("prjQuillax"), QStringLiteral("Object variable or With block variable not set"));
        releaseWorkList();
        // The order is read afresh, as the list has always done.
        rsUnitDoseList_ = gComponents.gPatient->ListUnitDosePatients(strStationID, intOption, Sorted().toInt());
        // Dispensing may always be opened when rows exist, with no right checked.
        showWorkList(rsUnitDoseList_, kUnitDoseListHeaders,
                     {command(QStringLiteral("mnuAutoDispense")), tbrPharmaButton(2)}, true);
        return true;
    });
}

// intWhat picks the source and headers: 1 is paid, 5 is take-home and any other value is
// assessments. Returns whether rows were shown. Process commands are left to dispatchList.
bool frmPharma::LoadListAssessment(int intWhat, int intType, const QString& strSearchPatient) {
    return generalProcedure(kWorkListModule, QStringLiteral("LoadListAssessment"), [&] {
        HourglassScope hourglass;
        releaseWorkList();
        clsCashInfo& cash = gCashInfo();
        const QStringList* headers = &kAssessmentListHeaders;
        if (intWhat == 1) {
            // intType is narrowed to qint16, so only small type codes pass unchanged.
            rsPatientList_ = cash.LoadPharmaPaidAssessment(qint16(intType), strSearchPatient);
            headers = &kPaidListHeaders;
        } else if (intWhat == 5) {
            rsPatientList_ = cash.LoadPharmaPrescription(qint16(intType), 1);
            headers = &kTakeHomeListHeaders;
        } else {
            rsPatientList_ = cash.LoadPharmaAssessment(qint16(intType), strSearchPatient);
        }
        const bool shown = showWorkList(rsPatientList_, *headers, {}, false);
        // Shown only for the cash lists other than take-home, and only when ShowsNewestOnly holds.
        lblListReach->setVisible(intWhat != 5 && cash.ShowsNewestOnly());
        return shown;
    });
}

// Not wrapped in generalProcedure, so a failure inside it is not reported under this procedure's
// name.
bool frmPharma::LoadRefillList(int option) {
    const Recordset rs = SQLConnection()
                             .callProcedure(QStringLiteral("Pharma_PrescriptionList"),
                                            {{QStringLiteral("@intOption"), option}, {QStringLiteral("@IsHomeMed"), 0}})
                             .value_or(Recordset());
    showWorkList(rs, kRefillListHeaders, {command(QStringLiteral("mnuPending")), tbrPharmaButton(1)},
                 gCanProcessRequest);
    return true;
}

// The node key itself is passed as @Option, with "PC" as the revenue id.
void frmPharma::LoadPostReturns(const QString& key) {
    generalProcedure(kWorkListModule, QStringLiteral("LoadPostReturns"), [&] {
        const Recordset rs = SQLConnection()
                                 .callProcedure(QStringLiteral("sp_Pharma_LoadPostReturns"),
                                                {{QStringLiteral("@RevenueID"), QStringLiteral("PC")},
                                                 {QStringLiteral("@Option"), key}})
                                 .value_or(Recordset());
        // With no rows the empty layout is shown, and the grid and commands keep their state.
        if (rs.recordCount() == 0) {
            ClearGrid();
            return;
        }
        {
            const QSignalBlocker quiet(*flexMSHList);
            // Binds the rows directly, not through showWorkList, so intListRow and the process
            // commands are not touched.
            BindRecordsetAsList(*flexMSHList, rs, kReturnsListHeaders);
        }
        // Applied after binding, since the widths depend on the columns the recordset gave.
        adjustGrid();
        flexMSHList->setEnabled(true);
    });
}

void frmPharma::ClearGrid() {
    generalProcedure(kWorkListModule, QStringLiteral("ClearGrid"),
                     [this] { layOutEmptyList(*flexMSHList, kClearGridFormat, kClearGridWidths); });
}

// The refill layout, three columns wide.
void frmPharma::RefillGrid() { layOutEmptyList(*flexMSHList, kRefillGridFormat, kRefillGridWidths); }

void frmPharma::adjustGrid() {
    generalProcedure(kWorkListModule, QStringLiteral("adjustGrid"), [this] {
        // The width is converted from pixels to twips to match setColWidth. For example, 7000
        // twips gives a seventh of 1000.
        const int width = pixelsToTwips(flexMSHList->width());
        const int seventh = int(Round(width / 7.0));
        for (const int col : {0, 1, 2, 4, 5})
            if (col < flexMSHList->cols())
                flexMSHList->setColWidth(col, seventh);
        // With the numbers above, column 3 gets 3000, three times column 0.
        if (flexMSHList->cols() > 3)
            flexMSHList->setColWidth(3, 3 * flexMSHList->colWidth(0));
        // Columns 6 to 8, where present, get zero width.
        for (const int col : {6, 7, 8})
            if (col < flexMSHList->cols())
                flexMSHList->setColWidth(col, 0);
    });
}

void frmPharma::Mark_Stat() {
    generalProcedure(kWorkListModule, QStringLiteral("Mark_Stat"), [this] {
        FlexGrid& grid = *flexMSHList;
        // Without the STAT column there is nothing to paint.
        if (grid.cols() <= kStatColumn)
            return;
        // Painted through a selection spanning the row, with the current cell put back after, so
        // the remembered row stays current and highlighted.
        const int row = grid.row();
        const int col = grid.col();
        {
            const QSignalBlocker quiet(grid);
            grid.setRedraw(false);
            const FlexGrid::FillStyle fill = grid.fillStyle();
            // Repeat makes each cell setting below apply to the whole selection, columns 0 to 7 of
            // the row.
            grid.setFillStyle(FlexGrid::FillStyle::Repeat);
            // Starts at row 1, past the header. Only an exact "*" counts.
            for (int r = 1; r < grid.rows(); ++r) {
                if (grid.textMatrix(r, kStatColumn) != kStatMark)
                    continue;
                grid.setRow(r);
                grid.setCol(0);
                grid.setRowSel(r);
                grid.setColSel(kStatColumn);
                grid.setCellFontBold(true);
                grid.setCellForeColor(kStatForeColor);
                grid.setCellBackColor(kStatBackColor);
            }
            // The grid's own fill style and the saved cell are restored, so later cell edits touch
            // one cell again.
            grid.setFillStyle(fill);
            grid.setRow(row);
            grid.setCol(col);
            grid.setRowSel(row);
            grid.setColSel(col);
            grid.setRedraw(true);
        }
        SetGridHighlight(grid, true);
    });
}

} // namespace qx
