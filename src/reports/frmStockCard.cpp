/*
 * Shows a stock card: the figures held for one item at one location and its movements over a
 * period, listed by one of two stored procedures according to the chosen order. cboLocationTag
 * keeps the ID of the location that passed ValidateLocation. The item code is resolved by barcode,
 * loaded from the location's stock, or picked through the item lookup. runInquiry puts the first
 * batch of lines in the grid; the open cursor stays in lines_, and the scroll bar draws further
 * batches. An event filter turns focus changes into the location and item checks.
 */
#include "reports/frmStockCard.h"
#include "components/WaitHold.h"

#include "charging/PromptFace.h"
#include "charging/frmItemLookup.h"
#include "charging/modLookup.h"
#include "components/AppError.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "components/ProcedureArgs.h"
#include "components/RowCursor.h"
#include "platform/DatePicker.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/TypedKeys.h"
#include "platform/Values.h"
#include "platform/report/SharedReport.h"
#include "shell/HospitalSettings.h"
#include "shell/ItemLookups.h"
#include "shell/QueryHelpers.h"
#include "shell/ReportOpening.h"
#include "shell/Session.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qx {

namespace {

// Day format for the dates sent to the stock card procedures and to the printed card.
const QString kStockCardDay = QStringLiteral("mm/dd/yyyy");
// Lines put into the grid at a time: the first screenfuls at once, the next as the grid nears its end.
constexpr int kStockCardLinesAtOnce = 200;

// Captions (blank-padded as the grid shows them) and widths in twips, 0 for the grid's default.
struct StockCardColumn {
    // Null where the procedure's own field name is used as the heading.
    const char* caption;
    // Spaces appended after the caption in the heading text.
    int blanks;
    int width;
};
// Indexed by the result's column position: entries 9 to 13 have no caption, and a result wider
// than these 17 columns takes field names from column 17 on.
const StockCardColumn kStockCardColumns[] = {
    {"Date", 10, 0},          {"Account", 7, 800},   {"Emp.#", 9, 700},
    {"ID #", 10, 800},        {"Patient Name", 3, 2800}, {"Ref. #", 8, 2300},
    {"Transaction Description", 5, 600}, {"Quantity", 4, 600}, {"Clerk", 7, 600},
    {nullptr, 0, 0},          {nullptr, 0, 0},       {nullptr, 0, 0},
    {nullptr, 0, 0},          {nullptr, 0, 0},       {"clsCurrentUser", 23, 2000},
    {"RR #", 8, 1300},        {"Posting Date", 11, 1300},
};
// Positions of Date and Posting Date in the table above.
constexpr int kStockCardDateColumns[] = {0, 16};

// For example, Date with 10 blanks becomes a heading of 14 characters.
QString padded(const char* caption, int blanks) { return QString::fromLatin1(caption) + QString(blanks, u' '); }

// A date of the list as a bound grid shows it: the regional date-and-time form.
QString stockCardCell(const QVariant& value, int column) {
    // A value that does not parse as a date and time falls back to its plain text.
    for (int dateColumn : kStockCardDateColumns)
        if (column == dateColumn) {
            const QDateTime when = parseDbDateTime(value);
            return when.isValid() ? Text(when) : Text(value);
        }
    return Text(value);
}

// A figure the inquiry shows: Tab passes it by (nothing is typed there), a click still selects it.
QLineEdit* readOnlyBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

} // namespace

// The four figures stand in columns 4 and 5 of the top grid, one per row 0 to 3, and OK and Close
// take column 6 across those rows.
frmStockCard::frmStockCard(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Stock Card"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    cboLocation = new QComboBox(this);
    cboLocation->setEditable(true);
    cboLocation->setInsertPolicy(QComboBox::NoInsert);
    txtProdCode = new QLineEdit(this);
    txtProdCode->setMaxLength(20);
    txtProdName = readOnlyBox(this);
    txtOnHand = readOnlyBox(this);
    txtAveCons = readOnlyBox(this);
    txtAveCost = readOnlyBox(this);
    txtListCost = readOnlyBox(this);
    txtLastInvCount = readOnlyBox(this);
    txtStartDate = new DatePicker(this);
    txtEndDate = new DatePicker(this);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    top->addWidget(new QLabel(QStringLiteral("Location"), this), 0, 0);
    top->addWidget(cboLocation, 0, 1, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("Product Code"), this), 1, 0);
    top->addWidget(txtProdCode, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("Last  Inventory Count"), this), 1, 2);
    top->addWidget(txtLastInvCount, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("Name & Desc."), this), 2, 0);
    top->addWidget(txtProdName, 2, 1, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("Report Period:   From"), this), 3, 0);
    top->addWidget(txtStartDate, 3, 1);
    top->addWidget(new QLabel(QStringLiteral("To"), this), 3, 2);
    top->addWidget(txtEndDate, 3, 3);
    const std::pair<const char*, QLineEdit*> figures[] = {
        {"On Hand", txtOnHand}, {"Packing", txtAveCons}, {"Average Cost", txtAveCost}, {"List Cost", txtListCost}};
    for (int row = 0; row < 4; ++row) {
        top->addWidget(new QLabel(QString::fromLatin1(figures[row].first), this), row, 4);
        top->addWidget(figures[row].second, row, 5);
    }
    auto* commands = new QVBoxLayout;
    commands->addWidget(cmdOK);
    commands->addWidget(cmdClose);
    commands->addStretch(1);
    top->addLayout(commands, 0, 6, 4, 1);
    layout->addLayout(top);

    grdStock = new FlexGrid(this);
    grdStock->setMouseTracking(true);
    layout->addWidget(grdStock, 1);

    auto* bottom = new QHBoxLayout;
    auto* fraPrint = new QGroupBox(this);
    auto* printLayout = new QVBoxLayout(fraPrint);
    chkTabular = new QCheckBox(QStringLiteral("&Tabular Form"), fraPrint);
    chkTabular->setChecked(true);
    cmdPrint = new QPushButton(QStringLiteral("&Print Stock Card"), fraPrint);
    printLayout->addWidget(chkTabular);
    printLayout->addWidget(cmdPrint);
    fraOrder = new QGroupBox(QStringLiteral("Order by Transaction Date"), this);
    auto* orderLayout = new QHBoxLayout(fraOrder);
    optASC = new QRadioButton(QStringLiteral("Ascending"), fraOrder);
    optDESC = new QRadioButton(QStringLiteral("Descending"), fraOrder);
    optDESC->setChecked(true);
    orderLayout->addWidget(optASC);
    orderLayout->addWidget(optDESC);
    bottom->addWidget(fraPrint);
    bottom->addStretch(1);
    bottom->addWidget(fraOrder);
    layout->addLayout(bottom);
    // The starting size is given in twips and converted for the screen.
    resize(twipsToPixels(11000), twipsToPixels(7800));

    // Enter moves to the next control everywhere, so no button is pressed by it.
    for (QPushButton* button : {cmdOK, cmdClose, cmdPrint}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // The combo box and its own line edit are both watched because focus can leave from either;
    // every listed control has its key presses previewed, except the buttons, which eventFilter
    // passes by.
    for (QWidget* control : std::initializer_list<QWidget*>{
             cboLocation, cboLocation->lineEdit(), txtProdCode, txtProdName, txtOnHand, txtAveCons, txtAveCost, txtListCost,
             txtLastInvCount, txtStartDate, txtEndDate, optASC, optDESC, chkTabular, cmdPrint, cmdOK, cmdClose, grdStock})
        control->installEventFilter(this);

    connect(txtProdCode, &QLineEdit::textChanged, this, [this] { txtProdCode_Change(); });
    // A changed date enables OK even without an item, but runInquiry still stops on a blank code.
    connect(txtStartDate, &QDateTimeEdit::dateTimeChanged, this, [this] { cmdOK->setEnabled(true); });
    connect(txtEndDate, &QDateTimeEdit::dateTimeChanged, this, [this] { cmdOK->setEnabled(true); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(optASC, &QRadioButton::clicked, this, [this] { optASC_Click(); });
    connect(optDESC, &QRadioButton::clicked, this, [this] { optDESC_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    // With 200 lines a batch, a fill is asked for once the top comes within 50 of the maximum, for
    // example at 350 when the maximum is 400, and only while a cursor is open.
    connect(grdStock->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int top) {
        if (lines_ && top >= grdStock->verticalScrollBar()->maximum() - kStockCardLinesAtOnce / 4)
            told([this] { fillMoreLines(); });
    });
    connect(grdStock, &FlexGrid::mouseMove, this, [this](int, int, int, int) {
        const int row = grdStock->mouseRow();
        // The tooltip gives the first column, the date, of the row under the mouse, and is blank
        // off the rows.
        grdStock->setToolTip(row >= 0 && row < grdStock->rows() ? grdStock->textMatrix(row, 0) : QString());
    });
    // The grid starts with an 8-column heading and one empty line until an inquiry replaces them.
    designGrid();
}

frmStockCard::~frmStockCard() = default;

void frmStockCard::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Form_Load runs on the first showing only; done clears loaded_, so a later showing loads
    // again.
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
}

void frmStockCard::done(int result) {
    loaded_ = false;
    QDialog::done(result);
}

bool frmStockCard::event(QEvent* event) {
    // Each activation after loading revalidates the typed item, run through runOutsideWait.
    if (event->type() == QEvent::WindowActivate)
        runOutsideWait(this, [this] {
            if (loaded_)
                Form_Activate();
        });
    return QDialog::event(event);
}

void frmStockCard::Form_Load() {
    // The location list is loaded before the dates; a failure in LoadLocation is shown there, and
    // the dates are still set.
    centreOnOwner(*this);
    LoadLocation(cboLocation);
    told([this] {
        // Both dates start at midnight of the server's day, and the end date cannot go past it.
        const QDate today = CDate(GetServerDate(SQLConnection())).date();
        for (DatePicker* picker : {txtStartDate, txtEndDate})
            picker->setValue(QDateTime(today, QTime(0, 0)));
        txtEndDate->setMaxDate(today);
    });
    // OK waits for an item or an accepted location, and Print waits for an inquiry that returns
    // lines.
    cmdOK->setEnabled(false);
    cmdPrint->setEnabled(false);
}

void frmStockCard::designGrid() {
    // Only the heading row is filled, and the second row stays blank.
    grdStock->clear();
    grdStock->setCols(8);
    grdStock->setRows(2);
    grdStock->setFixedRows(1);
    grdStock->setFixedCols(0);
    const StockCardColumn design[] = {{"Date", 10, 0}, {"Account", 7, 0}, {"Hosp. #", 7, 0}, {"Adm #", 9, 0},
                                      {"Ref. #", 8, 0}, {"Transaction Description", 5, 0}, {"Quantity", 4, 0},
                                      {"User ID", 5, 0}};
    for (int col = 0; col < 8; ++col)
        grdStock->setTextMatrix(0, col, padded(design[col].caption, design[col].blanks));
}

void frmStockCard::LoadLocation(QComboBox* objLocation) {
    // Cleared first, so a failed load or a missing preset leaves no ID behind.
    cboLocationTag.clear();
    try {
        Connection& con = SQLConnection();
        Recordset list = con.query(QStringLiteral(
            "SELECT Location, LocationID FROM tbInvLocation WHERE (isWarehouse = 0 OR isDispensingArea = 0) "
            "AND (NOT Status = 'I' OR Status IS NULL) ORDER BY Location"));
        objLocation->clear();
        for (list.moveFirst(); !list.eof(); list.moveNext())
            objLocation->addItem(list.text(QStringLiteral("Location")), list.text(QStringLiteral("LocationID")));
        // The preset sets the typed text and the tag, not the combo's current index; an ID that
        // matches no location leaves the text as it was and the tag empty.
        Recordset preset = con.query(
            QStringLiteral("SELECT Location, LocationID FROM tbInvLocation WHERE LocationID = ? ORDER BY Location"),
            {gDefaultStockLocationID});
        if (!preset.isEmpty()) {
            objLocation->setEditText(preset.text(QStringLiteral("Location")));
            cboLocationTag = preset.text(QStringLiteral("LocationID"));
        }
    } catch (...) {
        MsgBox(QStringLiteral("Called from: Sub LoadLocation -") + currentError().description(), vbOKOnly);
    }
}

// Matches the name trimmed and without regard to case, using the first matching row. A match sets
// lstrLocationID and lblnWarehouse (true when either flag is 0), and succeeds at once without
// blnCheckRight. Rights of A pass any location. Other non-empty rights pass a location whose
// inventory type is empty or contains the rights text, case-sensitively: rights P pass type PM and
// fail type M. A miss or a refusal clears the ID, and a miss leaves lblnWarehouse unchanged.
bool frmStockCard::ValidateLocation(const QString& lstrLocation, QString& lstrLocationID, bool& lblnWarehouse,
                                    bool blnCheckRight) {
    try {
        Recordset rs = SQLConnection().query(
            QStringLiteral("SELECT LocationID, inventorytype, isWarehouse, isDispensingArea FROM tbInvLocation "
                           "WHERE UPPER(TRIM(Location)) = UPPER(TRIM(?))"),
            {lstrLocation});
        if (rs.isEmpty()) {
            lstrLocationID.clear();
            return false;
        }
        lstrLocationID = rs.text(QStringLiteral("LocationID"));
        const QString inventoryType = rs.text(QStringLiteral("inventorytype"));
        lblnWarehouse = rs.value(QStringLiteral("isWarehouse")).toInt() == 0 || rs.value(QStringLiteral("isDispensingArea")).toInt() == 0;
        if (!blnCheckRight)
            return true;
        const bool allowed = gUserLocationRights == QLatin1String("A") ||
                             (!gUserLocationRights.isEmpty() &&
                              (inventoryType.isEmpty() || inventoryType.contains(gUserLocationRights, Qt::CaseSensitive)));
        if (!allowed) {
            MsgBox(QStringLiteral("Unauthorized Access..."), vbOKOnly);
            lstrLocationID.clear();
            return false;
        }
        return true;
    } catch (...) {
        MsgBox(currentError().description(), vbOKOnly);
        return false;
    }
}

void frmStockCard::cboLocation_LostFocus() {
    // The message box and the setFocus call below can take focus from the combo again, which would
    // re-enter this handler.
    if (validatingLocation_)
        return;
    validatingLocation_ = true;
    QString id;
    bool warehouse = false;
    const bool accepted = ValidateLocation(cboLocation->currentText(), id, warehouse, true);
    // The tag is replaced on every check, so a rejected name leaves it empty.
    cboLocationTag = id;
    // OK follows only the location here, even with no item typed.
    cmdOK->setEnabled(accepted);
    if (!accepted)
        cboLocation->setFocus();
    validatingLocation_ = false;
}

void frmStockCard::txtProdCode_Change() { cmdOK->setEnabled(!txtProdCode->text().isEmpty()); }

void frmStockCard::txtProdCode_LostFocus() {
    // A blank code clears the name and disables OK, but leaves the other figures as they were.
    if (Trim(txtProdCode->text()).isEmpty()) {
        txtProdName->clear();
        cmdOK->setEnabled(false);
        return;
    }
    told([this] { validateItem(); });
}

// The item box's code read as a barcode or a code; an item without a stock row at the location
// is looked up among the location's items.
void frmStockCard::validateItem() {
    Connection& con = SQLConnection();
    // The typed code is replaced by what GetItemIDByBarcode returns for it, which fires
    // txtProdCode_Change.
    txtProdCode->setText(GetItemIDByBarcode(con, Trim(txtProdCode->text())));
    if (loadItem())
        return;
    frmItemLookup lookup(this);
    lookup.setLocationName(cboLocation->currentText());
    lookup.setLocationCode(cboLocationTag);
    lookup.setSearchString(txtProdCode->text());
    showModal(lookup);
    // Whatever the lookup left, blank included, becomes the code; loadItem fills the figures
    // later, not here.
    txtProdCode->setText(gLookupResult);
}

bool frmStockCard::loadItem() {
    // Packing falls back from the location's row to the item master, then to 1. The name joins
    // name and description, so an item missing from the master shows a single blank.
    Recordset rs = SQLConnection().query(
        QStringLiteral("SELECT a.ItemID, COALESCE(b.ItemName, '') || ' ' || COALESCE(b.ItemDesc, '') AS ProdName, "
                       "COALESCE(a.OnHand, 0) AS OnHand, COALESCE(b.AverageCost, 0) AS AverageCost, "
                       "COALESCE(a.Packing, b.Packing, 1) AS Packing, COALESCE(a.LastInventoryCount, 0) AS LastInventoryCount, "
                       "COALESCE(b.ListCost, 0) AS ListCost "
                       "FROM tbInvent a LEFT OUTER JOIN tbInvMaster b ON a.ItemID = b.ItemID "
                       "WHERE a.LocationID = ? AND a.ItemID = ?"),
        {cboLocationTag, txtProdCode->text()});
    if (rs.isEmpty())
        return false;
    // Blocks textChanged while the code is rewritten to its stored ID, so txtProdCode_Change does
    // not run, and OK is enabled directly instead.
    const QSignalBlocker quiet(txtProdCode);
    txtProdCode->setText(rs.text(QStringLiteral("ItemID")));
    txtProdName->setText(rs.text(QStringLiteral("ProdName")));
    txtOnHand->setText(Text(rs.value(QStringLiteral("OnHand"))));
    txtAveCons->setText(Text(rs.value(QStringLiteral("Packing"))));
    txtAveCost->setText(Text(rs.value(QStringLiteral("AverageCost"))));
    txtListCost->setText(Text(rs.value(QStringLiteral("ListCost"))));
    txtLastInvCount->setText(Text(rs.value(QStringLiteral("LastInventoryCount"))));
    cmdOK->setEnabled(true);
    return true;
}

void frmStockCard::Form_Activate() {
    // Skipped while a modal window such as the item lookup is open, so the lookup is not opened
    // over itself.
    if (!Trim(txtProdCode->text()).isEmpty() && !QApplication::activeModalWidget())
        told([this] { validateItem(); });
}

// OK and both order buttons run the same inquiry, so changing the order lists the lines again at
// once.
void frmStockCard::cmdOK_Click() { runInquiry(); }
void frmStockCard::optASC_Click() { runInquiry(); }
void frmStockCard::optDESC_Click() { runInquiry(); }

void frmStockCard::runInquiry() {
    if (Trim(txtProdCode->text()).isEmpty())
        return;
    // Only the days are compared, so equal dates give a one-day period and an end before the start
    // stops with a message.
    if (txtEndDate->value().date() < txtStartDate->value().date()) {
        MsgBox(QStringLiteral("Invalid report period..."), vbOKOnly);
        return;
    }
    setHourglass(true);
    told([this] {
        // Refreshes the figures first; its result is ignored, and the inquiry runs even when the
        // item has no stock row.
        loadItem();
        const QString procedure = optASC->isChecked() ? QStringLiteral("sp_Inv_StockCardList_ASC")
                                                      : QStringLiteral("sp_Inv_StockCardList");
        // The previous cursor is dropped before the new one opens, so scrolling cannot append
        // lines from the old inquiry.
        lines_.reset();
        std::unique_ptr<RowCursor> lines =
            openProcedureRows(SQLConnection(), procedure,
                              {{QStringLiteral("@LocationID"), Trim(cboLocationTag)},
                               {QStringLiteral("@ItemID"), txtProdCode->text()},
                               {QStringLiteral("@StartDate"), Format(txtStartDate->value(), kStockCardDay)},
                               {QStringLiteral("@EndDate"), Format(txtEndDate->value(), kStockCardDay)}});
        // Only the first 200 lines are read here; an empty first batch leaves a bare 1 by 1 grid
        // with Print disabled.
        const QVector<QVariantList> first = lines->fetch(kStockCardLinesAtOnce);
        grdStock->clear();
        if (first.isEmpty()) {
            cmdPrint->setEnabled(false);
            grdStock->setCols(1);
            grdStock->setRows(1);
            grdStock->setFixedRows(0);
            return;
        }
        // The heading row takes the known caption for each position, or else the field name, plus
        // the known width where one is given.
        const QStringList fields = lines->fieldNames();
        const int columns = int(fields.size());
        grdStock->setCols(columns);
        grdStock->setRows(1);
        grdStock->setFixedRows(0);
        for (int col = 0; col < columns; ++col) {
            const StockCardColumn* known = col < int(std::size(kStockCardColumns)) ? &kStockCardColumns[col] : nullptr;
            grdStock->setTextMatrix(0, col, known && known->caption ? padded(known->caption, known->blanks) : fields[col]);
            if (known && known->width)
                grdStock->setColWidth(col, known->width);
        }
        // The cursor is kept only while lines remain, which is what lets the scroll bar ask for
        // more.
        if (!lines->atEnd())
            lines_ = std::move(lines);
        appendLines(first);
        // The heading row becomes fixed only after the first lines are in.
        grdStock->setFixedRows(1);
        // The widths above are the narrowest; a date or a kind of line is never cut.
        for (int col = 0; col < columns; ++col)
            grdStock->widenColToText(col);
        cmdPrint->setEnabled(true);
    });
    // Reached whether or not the steps above failed, since told catches the failure.
    setHourglass(false);
}

void frmStockCard::appendLines(const QVector<QVariantList>& lines) {
    // New lines go after the rows already there, and values beyond the grid's column count are
    // dropped.
    const int first = grdStock->rows();
    grdStock->setRows(first + int(lines.size()));
    for (int i = 0; i < lines.size(); ++i)
        for (int col = 0; col < lines[i].size() && col < grdStock->cols(); ++col)
            grdStock->setTextMatrix(first + i, col, stockCardCell(lines[i][col], col));
}

void frmStockCard::fillMoreLines() {
    // The grid growing moves its scroll bar, which asks again: one fill at a time.
    if (!lines_ || filling_)
        return;
    const QScopedValueRollback<bool> busy(filling_, true);
    const QVector<QVariantList> more = lines_->fetch(kStockCardLinesAtOnce);
    // The cursor is released as soon as it reports its end, before the lines are added, so the
    // scrolling they cause asks for nothing more.
    if (lines_->atEnd())
        lines_.reset();
    appendLines(more);
}

void frmStockCard::cmdPrint_Click() {
    setHourglass(true);
    const bool tabular = chkTabular->isChecked();
    const QString location = Trim(cboLocationTag);
    const QString item = Trim(txtProdCode->text());
    // Both dates are taken at midnight of their days.
    const QDateTime from(txtStartDate->value().date(), QTime(0, 0));
    const QDateTime to(txtEndDate->value().date(), QTime(0, 0));
    QString path;
    bool opened = false;
    told([&] {
        // The Tabular Form box chooses between two report files.
        path = ResolveReportPath(tabular ? QStringLiteral("StockCardReport.rpt") : QStringLiteral("rptStockCard.rpt"));
        // Last, the order the inquiry lists the lines in, so that the card prints as it shows.
        const bool descending = optDESC->isChecked();
        // The tabular report takes location, item, both days as text and the order. The other
        // takes location, both dates as date-times, item and the order.
        opened = OpenCrystalReport(path, tabular ? QVariantList{location, item, Format(from, kStockCardDay), Format(to, kStockCardDay), descending}
                                                 : QVariantList{location, from, to, item, descending});
    });
    setHourglass(false);
    // If the report did not open, nothing more is shown; a failure while opening was already
    // reported by told.
    if (!opened)
        return;
    // The card's own heading names it; the report's title and subtitle name the hospital, as on
    // every report the report window shows.
    gCrystalReport->setTitle(gHospitalName);
    gCrystalReport->setSubtitle(gHospitalAddress);
    ShowCrystalReport(false, QStringLiteral("Stock Card"), false, false);
}

void frmStockCard::cmdClose_Click() { close(); }

void frmStockCard::told(const std::function<void()>& step) {
    // Any exception ends the step where it was thrown; the hourglass is turned off, the current
    // error is shown, and the caller carries on.
    try {
        step();
    } catch (...) {
        setHourglass(false);
        MsgBox(currentError().description(), vbOKOnly);
    }
}

bool frmStockCard::eventFilter(QObject* watched, QEvent* event) {
    // A focus loss from the combo or its line edit counts only when focus leaves the combo
    // altogether and not for its drop-down list, so opening the list or moving between the combo
    // and its editor does not validate.
    if (event->type() == QEvent::FocusOut && (watched == cboLocation || watched == cboLocation->lineEdit())) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && !cboLocation->isAncestorOf(QApplication::focusWidget()) &&
            QApplication::focusWidget() != cboLocation)
            cboLocation_LostFocus();
        // The focus event is passed on, never consumed.
        return QDialog::eventFilter(watched, event);
    }
    // Entering the code box recomputes whether OK is enabled, from its text.
    if (watched == txtProdCode && event->type() == QEvent::FocusIn)
        txtProdCode_Change();
    if (watched == txtProdCode && event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        txtProdCode_LostFocus();
    // Key presses on buttons pass through untouched; other keys go to PreviewTypedKey and are
    // consumed when it reports them handled.
    if (event->type() != QEvent::KeyPress || qobject_cast<QPushButton*>(watched))
        return QDialog::eventFilter(watched, event);
    if (PreviewTypedKey(watched, *static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace qx
