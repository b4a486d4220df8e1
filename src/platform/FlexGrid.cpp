/*
 * Implements a grid control on a scroll area whose cells hold text and optional per-cell colours,
 * bold and a picture; sizes are kept in twips and converted to pixels for layout and painting.
 * Each Row keeps cols_ texts, and its formats vector is made only when one of its cells is first
 * formatted. The first fixedRows_ rows and fixedCols_ columns stay in place while the rest scroll
 * from topRow_ and leftCol_, which the scroll bars mirror as offsets from the first scrolled
 * entry. Setters check indices and throw AppError, then call refresh(), which repaints only while
 * redraw is on.
 */
#include "platform/FlexGrid.h"

#include "components/AppError.h"
#include "platform/KeyCodes.h"
#include "platform/Twips.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <optional>

namespace qx {

namespace {

constexpr long kSubscriptOutOfRange = 381;
constexpr long kInvalidPropertyValue = 380;
constexpr long kInvalidRow = 30009;
constexpr long kInvalidCol = 30010;
constexpr int kDefaultColWidthTwips = 960;
constexpr int kTextPaddingPx = 3;

// Every number not matched here, 381 included, gets the subscript text.
QString errorText(long number) {
    switch (number) {
    case kInvalidRow: return QStringLiteral("Invalid Row value");
    case kInvalidCol: return QStringLiteral("Invalid Col value");
    case kInvalidPropertyValue: return QStringLiteral("Invalid property value");
    default: return QStringLiteral("Subscript out of range");
    }
}

[[noreturn]] void raiseError(long number) {
    throw AppError(number, QStringLiteral("FlexGrid"), errorText(number));
}

// Trimmed text that parses as a double, such as " 12.50", counts as numeric and is right-aligned
// when its column has no alignment set.
bool looksNumeric(const QString& text) {
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

// One axis of the grid (rows down or columns across): fixed entries first, then the scrolled
// ones from `first`; size(i) is an entry's length in pixels.
template <typename Size>
int offsetOf(int index, int fixedCount, int first, Size size) {
    // Example with one fixed entry, first = 3 and every size 20: index 5 gives 20 + 20 + 20 = 60,
    // index 2 (scrolled out) gives 20 - 20 = 0, and index 1 gives -20. Entries scrolled out
    // therefore lie at or before the fixed edge.
    int offset = 0;
    if (index < fixedCount) {
        for (int i = 0; i < index; ++i)
            offset += size(i);
        return offset;
    }
    for (int i = 0; i < fixedCount; ++i)
        offset += size(i);
    for (int i = first; i < index; ++i)
        offset += size(i);
    for (int i = index; i < first; ++i)
        offset -= size(i);
    return offset;
}

template <typename Size>
int indexAt(int pos, int fixedCount, int first, int count, Size size) {
    // Returns -1 for a negative position, for one past the last entry and for entries scrolled out
    // before first; an entry of size 0 is never returned.
    if (pos < 0)
        return -1;
    int edge = 0;
    for (int i = 0; i < fixedCount; ++i) {
        edge += size(i);
        if (pos < edge)
            return i;
    }
    for (int i = first; i < count && edge <= pos; ++i) {
        edge += size(i);
        if (pos < edge)
            return i;
    }
    return -1;
}

// The first scrolled entry from which `last` and the entries before it fill at most `room`.
template <typename Size>
int firstFitting(int last, int room, int fixedCount, Size size) {
    // The last entry is always included, even when it alone is larger than room. Example: sizes
    // 20, room 50, last 9, one fixed entry: entries 9 and 8 use 40, and adding 7 would make 60, so
    // 8 is returned.
    int first = last;
    int used = size(last);
    while (first - 1 >= fixedCount && used + size(first - 1) <= room)
        used += size(--first);
    return first;
}

} // namespace

// An unset colour means the grid's normal or fixed colour, and a null picture draws nothing.
struct FlexGrid::CellFormat {
    std::optional<ColorValue> back;
    std::optional<ColorValue> fore;
    bool bold = false;
    QPixmap picture;
};

struct FlexGrid::Row {
    std::vector<QString> texts;
    std::unique_ptr<std::vector<CellFormat>> formats;  // made on the first formatted cell
    int heightTwips = -1;                              // -1: the grid's default
    bool merge = false;
    QVariant data;
};

FlexGrid::FlexGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Tracking lets mouseMove and mouseRow/mouseCol follow the pointer while no button is held.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    resetToNew();
}

FlexGrid::~FlexGrid() = default;

// ---- structure ------------------------------------------------------------------------------

int FlexGrid::rows() const { return static_cast<int>(rows_.size()); }

void FlexGrid::setRows(int rows) {
    if (rows < 0)
        raiseError(kInvalidRow);
    const auto oldCount = rows_.size();
    // Added rows get cols_ empty texts and no formats.
    rows_.resize(static_cast<size_t>(rows));
    for (size_t r = oldCount; r < rows_.size(); ++r)
        rows_[r].texts.resize(static_cast<size_t>(cols_));
    // The fixed count is cut down so it never exceeds the row count, and the current cell is then
    // clamped into the new range.
    fixedRows_ = std::min(fixedRows_, rows);
    clampCurrent();
    updateScrollBars();
    refresh();
    // Only a shrink removes texts, so only a shrink reports textChanged(-1).
    if (static_cast<size_t>(rows) < oldCount)
        emit textChanged(-1);
}

int FlexGrid::cols() const { return cols_; }

void FlexGrid::setCols(int cols) {
    if (cols < 0)
        raiseError(kInvalidCol);
    cols_ = cols;
    for (auto& row : rows_) {
        row.texts.resize(static_cast<size_t>(cols));
        // Formats are resized only in rows that already have them, which keeps one format entry
        // per column wherever a vector exists.
        if (row.formats)
            row.formats->resize(static_cast<size_t>(cols));
    }
    // New columns start at 960 twips with no alignment, so alignmentFor chooses left or right from
    // their text.
    colWidths_.resize(static_cast<size_t>(cols), kDefaultColWidthTwips);
    colAlign_.resize(static_cast<size_t>(cols), Qt::Alignment());
    fixedCols_ = std::min(fixedCols_, cols);
    clampCurrent();
    updateScrollBars();
    refresh();
}

int FlexGrid::fixedRows() const { return fixedRows_; }

void FlexGrid::setFixedRows(int fixedRows) {
    // A fixed count may equal the row count, which leaves nothing to scroll, but may not exceed
    // it.
    if (fixedRows < 0 || fixedRows > rows())
        raiseError(kInvalidPropertyValue);
    fixedRows_ = fixedRows;
    updateScrollBars();
    refresh();
}

int FlexGrid::fixedCols() const { return fixedCols_; }

void FlexGrid::setFixedCols(int fixedCols) {
    if (fixedCols < 0 || fixedCols > cols_)
        raiseError(kInvalidPropertyValue);
    fixedCols_ = fixedCols;
    updateScrollBars();
    refresh();
}

// The caller picks the error number, so one range check reports a subscript, row or column error
// to suit the property it serves.
void FlexGrid::checkRow(int row, long number) const {
    if (row < 0 || row >= rows())
        raiseError(number);
}

void FlexGrid::checkCol(int col, long number) const {
    if (col < 0 || col >= cols_)
        raiseError(number);
}

// ---- text -----------------------------------------------------------------------------------

QString FlexGrid::textMatrix(int row, int col) const {
    checkRow(row, kSubscriptOutOfRange);
    checkCol(col, kSubscriptOutOfRange);
    return rows_[static_cast<size_t>(row)].texts[static_cast<size_t>(col)];
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    checkRow(row, kSubscriptOutOfRange);
    checkCol(col, kSubscriptOutOfRange);
    QString& cell = rows_[static_cast<size_t>(row)].texts[static_cast<size_t>(col)];
    // Setting the same text does nothing: no repaint and no textChanged.
    if (cell == text)
        return;
    cell = text;
    refresh();
    emit textChanged(col);
}

QString FlexGrid::text() const {
    // With no current cell (row_ -1, as when the grid has no rows), this raises the Invalid Row
    // error before any cell is read.
    checkRow(row_, kInvalidRow);
    return textMatrix(row_, col_);
}

void FlexGrid::setText(const QString& text) {
    // Writes every cell forEachTargetCell selects and reports textChanged(-1) even when no text
    // changed.
    forEachTargetCell([&](int r, int c) { rows_[static_cast<size_t>(r)].texts[static_cast<size_t>(c)] = text; });
    refresh();
    emit textChanged(-1);
}

// ---- current cell and selection -------------------------------------------------------------

int FlexGrid::row() const { return row_; }

void FlexGrid::setRow(int row) {
    checkRow(row, kInvalidRow);
    // Moves made by code never scroll; only the user's moves bring the cell into view.
    moveCurrent(row, col_, false);
}

int FlexGrid::col() const { return col_; }

void FlexGrid::setCol(int col) {
    checkCol(col, kInvalidCol);
    moveCurrent(row_, col, false);
}

int FlexGrid::rowSel() const { return rowSel_; }

void FlexGrid::setRowSel(int row) {
    checkRow(row, kInvalidRow);
    // The end row is stored without comparing it to the current row, and selChange fires even when
    // the value is unchanged.
    rowSel_ = row;
    emit selChange();
    refresh();
}

int FlexGrid::colSel() const {
    // In ByRow mode the selection always reaches the last column, whatever colSel_ holds.
    return selectionMode_ == SelectionMode::ByRow ? cols_ - 1 : colSel_;
}

void FlexGrid::setColSel(int col) {
    checkCol(col, kInvalidCol);
    colSel_ = col;
    emit selChange();
    refresh();
}

void FlexGrid::moveCurrent(int row, int col, bool byUser) {
    // The user's move brings the new cell into view first, so that enterCell() finds it laid out
    // where it will be seen (a cell editor placed there stays over it).
    if (byUser)
        scrollToCell(row, col);
    // Moving onto the current cell only collapses an extended selection. A real move fires
    // leaveCell while row_ and col_ still name the old cell (skipped when there was none), then
    // enterCell, rowColChange and selChange once the new cell is set.
    if (row == row_ && col == col_) {
        if (rowSel_ != row_ || colSel_ != col_) {
            resetSelection();
            emit selChange();
        }
    } else {
        if (row_ >= 0 && col_ >= 0)
            emit leaveCell();
        row_ = row;
        col_ = col;
        resetSelection();
        emit enterCell();
        emit rowColChange();
        emit selChange();
    }
    refresh();
}

void FlexGrid::clampCurrent() {
    // A count of 0 gives -1 (no current cell). A value of -1 takes the first non-fixed entry, or
    // the last entry when the fixed ones cover all of them. Example: rows grow from 0 to 3 with
    // one fixed row, and row_ goes from -1 to 1.
    const auto clamp = [](int value, int fixed, int count) {
        if (count == 0)
            return -1;
        if (value < 0)
            return std::min(fixed, count - 1);
        return std::min(value, count - 1);
    };
    const int row = clamp(row_, fixedRows_, rows());
    const int col = clamp(col_, fixedCols_, cols_);
    // The selection ends are only lowered; with no rows or columns they become -1.
    rowSel_ = std::min(rowSel_, rows() - 1);
    colSel_ = std::min(colSel_, cols_ - 1);
    if (row == row_ && col == col_)
        return;
    row_ = row;
    col_ = col;
    resetSelection();
    // The new cell is announced only when one exists, and no leaveCell fires here.
    if (row_ >= 0 && col_ >= 0) {
        emit enterCell();
        emit rowColChange();
        emit selChange();
    }
}

void FlexGrid::resetSelection() {
    rowSel_ = row_;
    colSel_ = col_;
}

template <typename Apply>
void FlexGrid::forEachTargetCell(Apply apply) {
    checkRow(row_, kInvalidRow);
    checkCol(col_, kInvalidCol);
    // Single fill style affects only the current cell. Otherwise the rectangle between the current
    // cell and the selection end is filled, in either direction. Example: row_ 4, rowSel_ 2, col_
    // 1, colSel_ 3 covers rows 2 to 4 and columns 1 to 3. ByRow covers every non-fixed column.
    if (fillStyle_ == FillStyle::Single) {
        apply(row_, col_);
        return;
    }
    const int firstCol = selectionMode_ == SelectionMode::ByRow ? fixedCols_ : std::min(col_, colSel_);
    const int lastCol = selectionMode_ == SelectionMode::ByRow ? cols_ - 1 : std::max(col_, colSel_);
    for (int r = std::min(row_, rowSel_); r <= std::max(row_, rowSel_); ++r)
        for (int c = firstCol; c <= lastCol; ++c)
            apply(r, c);
}

// ---- formatting -----------------------------------------------------------------------------

const FlexGrid::CellFormat* FlexGrid::formatAt(int row, int col) const {
    // Has no range check, so callers check the row and column first. A null result means the row
    // has no formats yet and the defaults apply.
    const auto& formats = rows_[static_cast<size_t>(row)].formats;
    return formats ? &(*formats)[static_cast<size_t>(col)] : nullptr;
}

FlexGrid::CellFormat& FlexGrid::formatFor(int row, int col) {
    auto& formats = rows_[static_cast<size_t>(row)].formats;
    // Made with one default CellFormat per column the first time any cell of the row is formatted.
    if (!formats)
        formats = std::make_unique<std::vector<CellFormat>>(static_cast<size_t>(cols_));
    return (*formats)[static_cast<size_t>(col)];
}

ColorValue FlexGrid::cellBackColor() const {
    checkRow(row_, kInvalidRow);
    const CellFormat* format = formatAt(row_, col_);
    if (format && format->back)
        return *format->back;
    // Without its own colour, a cell in a fixed row or column takes the fixed colour and any other
    // cell the normal one.
    return row_ < fixedRows_ || col_ < fixedCols_ ? backColorFixed_ : backColor_;
}

void FlexGrid::setCellBackColor(ColorValue color) {
    forEachTargetCell([&](int r, int c) { formatFor(r, c).back = color; });
    refresh();
}

ColorValue FlexGrid::cellForeColor() const {
    checkRow(row_, kInvalidRow);
    const CellFormat* format = formatAt(row_, col_);
    if (format && format->fore)
        return *format->fore;
    return row_ < fixedRows_ || col_ < fixedCols_ ? foreColorFixed_ : foreColor_;
}

void FlexGrid::setCellForeColor(ColorValue color) {
    forEachTargetCell([&](int r, int c) { formatFor(r, c).fore = color; });
    refresh();
}

bool FlexGrid::cellFontBold() const {
    checkRow(row_, kInvalidRow);
    const CellFormat* format = formatAt(row_, col_);
    // A row without formats reads as not bold.
    return format && format->bold;
}

void FlexGrid::setCellFontBold(bool bold) {
    forEachTargetCell([&](int r, int c) { formatFor(r, c).bold = bold; });
    refresh();
}

ColorValue FlexGrid::cellBackColorAt(int row, int col) const {
    checkRow(row, kInvalidRow);
    checkCol(col, kInvalidCol);
    const CellFormat* format = formatAt(row, col);
    if (format && format->back)
        return *format->back;
    return row < fixedRows_ || col < fixedCols_ ? backColorFixed_ : backColor_;
}

void FlexGrid::setCellBackColorAt(int row, int col, ColorValue color) {
    checkRow(row, kInvalidRow);
    checkCol(col, kInvalidCol);
    formatFor(row, col).back = color;
    refresh();
}

ColorValue FlexGrid::cellForeColorAt(int row, int col) const {
    checkRow(row, kInvalidRow);
    checkCol(col, kInvalidCol);
    const CellFormat* format = formatAt(row, col);
    if (format && format->fore)
        return *format->fore;
    return row < fixedRows_ || col < fixedCols_ ? foreColorFixed_ : foreColor_;
}

void FlexGrid::setCellForeColorAt(int row, int col, ColorValue color) {
    checkRow(row, kInvalidRow);
    checkCol(col, kInvalidCol);
    formatFor(row, col).fore = color;
    refresh();
}

bool FlexGrid::cellFontBoldAt(int row, int col) const {
    checkRow(row, kInvalidRow);
    checkCol(col, kInvalidCol);
    const CellFormat* format = formatAt(row, col);
    return format && format->bold;
}

void FlexGrid::setCellFontBoldAt(int row, int col, bool bold) {
    checkRow(row, kInvalidRow);
    checkCol(col, kInvalidCol);
    formatFor(row, col).bold = bold;
    refresh();
}

QPixmap FlexGrid::cellPicture(int row, int col) const {
    checkRow(row, kInvalidRow);
    checkCol(col, kInvalidCol);
    const CellFormat* format = formatAt(row, col);
    return format ? format->picture : QPixmap();
}

void FlexGrid::setCellPicture(int row, int col, const QPixmap& picture) {
    checkRow(row, kInvalidRow);
    checkCol(col, kInvalidCol);
    formatFor(row, col).picture = picture;
    refresh();
}

ColorValue FlexGrid::backColor() const { return backColor_; }
void FlexGrid::setBackColor(ColorValue color) { backColor_ = color; refresh(); }
ColorValue FlexGrid::foreColor() const { return foreColor_; }
void FlexGrid::setForeColor(ColorValue color) { foreColor_ = color; refresh(); }
ColorValue FlexGrid::backColorFixed() const { return backColorFixed_; }
void FlexGrid::setBackColorFixed(ColorValue color) { backColorFixed_ = color; refresh(); }
ColorValue FlexGrid::backColorSel() const { return backColorSel_; }
void FlexGrid::setBackColorSel(ColorValue color) { backColorSel_ = color; refresh(); }
ColorValue FlexGrid::foreColorSel() const { return foreColorSel_; }
void FlexGrid::setForeColorSel(ColorValue color) { foreColorSel_ = color; refresh(); }
ColorValue FlexGrid::backColorBkg() const { return backColorBkg_; }
void FlexGrid::setBackColorBkg(ColorValue color) { backColorBkg_ = color; refresh(); }

FlexGrid::FillStyle FlexGrid::fillStyle() const { return fillStyle_; }
// No repaint: the fill style is read only when a cell setter applies it.
void FlexGrid::setFillStyle(FillStyle style) { fillStyle_ = style; }
FlexGrid::SelectionMode FlexGrid::selectionMode() const { return selectionMode_; }
void FlexGrid::setSelectionMode(SelectionMode mode) { selectionMode_ = mode; refresh(); }
FlexGrid::HighLight FlexGrid::highLight() const { return highLight_; }
void FlexGrid::setHighLight(HighLight mode) { highLight_ = mode; refresh(); }

Qt::Alignment FlexGrid::colAlignment(int col) const {
    checkCol(col, kSubscriptOutOfRange);
    return colAlign_[static_cast<size_t>(col)];
}

void FlexGrid::setColAlignment(int col, Qt::Alignment alignment) {
    checkCol(col, kSubscriptOutOfRange);
    // Only the horizontal part is kept; alignmentFor always adds vertical centring.
    colAlign_[static_cast<size_t>(col)] = alignment & Qt::AlignHorizontal_Mask;
    refresh();
}

QString FlexGrid::formatString() const { return formatString_; }

void FlexGrid::setFormatString(const QString& format) {
    formatString_ = format;
    // A leading '<', '>' or '^' sets left, right or centred alignment and is removed. The rest
    // becomes the row-0 text and, when not empty, sets the column width to its text width plus
    // padding on both sides and 1 pixel. Example: "<Code|>Amount|" makes Code left-aligned and
    // Amount right-aligned, and the third column keeps its width.
    const QStringList fields = format.split(QLatin1Char('|'));
    // The grid grows to hold every field but never shrinks, and gets a row 0 when it has none;
    // columns beyond the fields are left alone.
    if (fields.size() > cols_)
        setCols(static_cast<int>(fields.size()));
    if (rows() == 0)
        setRows(1);
    const QFontMetrics metrics(font());
    for (int c = 0; c < fields.size(); ++c) {
        QString field = fields[c];
        if (!field.isEmpty()) {
            switch (field.at(0).unicode()) {
            case '<': colAlign_[static_cast<size_t>(c)] = Qt::AlignLeft; field.remove(0, 1); break;
            case '>': colAlign_[static_cast<size_t>(c)] = Qt::AlignRight; field.remove(0, 1); break;
            case '^': colAlign_[static_cast<size_t>(c)] = Qt::AlignHCenter; field.remove(0, 1); break;
            default: break;
            }
        }
        // Written straight into row 0, so no textChanged fires for the captions.
        rows_[0].texts[static_cast<size_t>(c)] = field;
        if (!field.isEmpty())
            colWidths_[static_cast<size_t>(c)] =
                pixelsToTwips(metrics.horizontalAdvance(field) + 2 * kTextPaddingPx + 1);
    }
    updateScrollBars();
    refresh();
}

// ---- rows added and removed, clearing, redraw -----------------------------------------------

void FlexGrid::clear() {
    for (auto& row : rows_) {
        // Texts and formats go; rows, sizes, row data, merge flags and the current cell stay.
        std::fill(row.texts.begin(), row.texts.end(), QString());
        row.formats.reset();
    }
    refresh();
    emit textChanged(-1);
}

void FlexGrid::resetToNew() {
    rows_.clear();
    colWidths_.clear();
    colAlign_.clear();
    formatString_.clear();
    mergeCells_ = MergeCells::Never;
    // cols_ is zeroed first so setCols(2) rebuilds the widths and alignments at their defaults.
    // The fixed counts, scroll position and current cell are then set directly to 1, overriding
    // whatever setRows clamped them to.
    cols_ = fixedRows_ = fixedCols_ = 0;
    setCols(2);
    setRows(2);
    fixedRows_ = fixedCols_ = 1;
    topRow_ = leftCol_ = 1;
    row_ = col_ = rowSel_ = colSel_ = 1;
    updateScrollBars();
    refresh();
    emit textChanged(-1);
}

FlexGrid::MergeCells FlexGrid::mergeCells() const { return mergeCells_; }

void FlexGrid::setMergeCells(MergeCells mode) {
    mergeCells_ = mode;
    refresh();
}

QVariant FlexGrid::rowData(int row) const {
    checkRow(row, kInvalidRow);
    return rows_[static_cast<size_t>(row)].data;
}

void FlexGrid::setRowData(int row, const QVariant& data) {
    checkRow(row, kInvalidRow);
    // No repaint, because row data is never drawn.
    rows_[static_cast<size_t>(row)].data = data;
}

bool FlexGrid::mergeRow(int row) const {
    checkRow(row, kInvalidRow);
    return rows_[static_cast<size_t>(row)].merge;
}

void FlexGrid::setMergeRow(int row, bool merge) {
    checkRow(row, kInvalidRow);
    rows_[static_cast<size_t>(row)].merge = merge;
    refresh();
}

void FlexGrid::addItem(const QString& item, int index) {
    if (index < -1 || index > rows())
        raiseError(kInvalidRow);
    Row row;
    row.texts.resize(static_cast<size_t>(cols_));
    const QStringList cells = item.split(QLatin1Char('\t'));
    // Tab-separated fields fill the columns from 0; extra fields are dropped and missing ones stay
    // empty. Example: "A\tB" in a three-column grid gives A, B and an empty cell.
    for (int c = 0; c < cols_ && c < cells.size(); ++c)
        row.texts[static_cast<size_t>(c)] = cells[c];
    rows_.insert(index < 0 ? rows_.end() : rows_.begin() + index, std::move(row));
    clampCurrent();
    updateScrollBars();
    refresh();
    emit textChanged(-1);
}

void FlexGrid::removeItem(int index) {
    checkRow(index, kInvalidRow);
    rows_.erase(rows_.begin() + index);
    // Removing a fixed row lowers the fixed count, so the first scrolled row does not become
    // fixed.
    if (index < fixedRows_)
        --fixedRows_;
    clampCurrent();
    updateScrollBars();
    refresh();
    emit textChanged(-1);
}

bool FlexGrid::redraw() const { return redraw_; }

void FlexGrid::setRedraw(bool on) {
    redraw_ = on;
    refresh();
}

void FlexGrid::refresh() {
    // Only the grid's own repaint requests are held while redraw is off; setRedraw(true) repaints
    // once.
    if (redraw_)
        viewport()->update();
}

// ---- geometry -------------------------------------------------------------------------------

int FlexGrid::defaultRowHeightTwips() const {
    // Font height plus 4 pixels, and at least 16 pixels, given in twips; rows without a height of
    // their own follow font changes.
    return pixelsToTwips(std::max(16, fontMetrics().height() + 4));
}

int FlexGrid::colWidth(int col) const {
    checkCol(col, kSubscriptOutOfRange);
    return colWidths_[static_cast<size_t>(col)];
}

void FlexGrid::setColWidth(int col, int twips) {
    checkCol(col, kSubscriptOutOfRange);
    // A negative width resets the column to 960 twips; a width of 0 hides it, and painting and key
    // navigation skip it.
    colWidths_[static_cast<size_t>(col)] = twips < 0 ? kDefaultColWidthTwips : twips;
    updateScrollBars();
    refresh();
}

void FlexGrid::widenColToText(int col) {
    checkCol(col, kSubscriptOutOfRange);
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics plainMetrics(font()), boldMetrics(bold);
    int widest = 0;
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        const QString& text = rows_[static_cast<size_t>(r)].texts[static_cast<size_t>(col)];
        if (text.isEmpty())
            continue;
        const CellFormat* format = formatAt(r, col);
        // Bold cells are measured in the bold font. The column only ever widens, and a column with
        // no text is left as it is.
        widest = std::max(widest, (format && format->bold ? boldMetrics : plainMetrics).horizontalAdvance(text));
    }
    // The text box of a cell keeps the padding at both sides and the grid line.
    const int needed = pixelsToTwips(widest + 2 * kTextPaddingPx + 2);
    if (widest > 0 && needed > colWidth(col))
        setColWidth(col, needed);
}

int FlexGrid::rowHeight(int row) const {
    checkRow(row, kSubscriptOutOfRange);
    const int height = rows_[static_cast<size_t>(row)].heightTwips;
    return height < 0 ? defaultRowHeightTwips() : height;
}

void FlexGrid::setRowHeight(int row, int twips) {
    checkRow(row, kSubscriptOutOfRange);
    // A negative height returns the row to the default height, which follows the font.
    rows_[static_cast<size_t>(row)].heightTwips = twips < 0 ? -1 : twips;
    updateScrollBars();
    refresh();
}

int FlexGrid::rowHeightPx(int row) const { return twipsToPixels(rowHeight(row)); }
int FlexGrid::colWidthPx(int col) const { return twipsToPixels(colWidths_[static_cast<size_t>(col)]); }

int FlexGrid::fixedHeightPx() const {
    int height = 0;
    for (int r = 0; r < fixedRows_; ++r)
        height += rowHeightPx(r);
    return height;
}

int FlexGrid::fixedWidthPx() const {
    int width = 0;
    for (int c = 0; c < fixedCols_; ++c)
        width += colWidthPx(c);
    return width;
}

int FlexGrid::rowY(int row) const {
    // Pixels from the viewport's top; rows scrolled out come out at or above the bottom of the
    // fixed area.
    return offsetOf(row, fixedRows_, topRow_, [this](int r) { return rowHeightPx(r); });
}

int FlexGrid::colX(int col) const {
    return offsetOf(col, fixedCols_, leftCol_, [this](int c) { return colWidthPx(c); });
}

int FlexGrid::rowPos(int row) const {
    checkRow(row, kSubscriptOutOfRange);
    // Twips from the grid widget's top-left: the viewport's offset inside the scroll area is
    // added, and CellEditor adds the grid's own position on top.
    return pixelsToTwips(viewport()->geometry().top() + rowY(row));
}

int FlexGrid::colPos(int col) const {
    checkCol(col, kSubscriptOutOfRange);
    return pixelsToTwips(viewport()->geometry().left() + colX(col));
}

int FlexGrid::cellLeft() const { return colPos(col_); }
int FlexGrid::cellTop() const { return rowPos(row_); }
int FlexGrid::cellWidth() const { return colWidth(col_); }
int FlexGrid::cellHeight() const { return rowHeight(row_); }

bool FlexGrid::rowIsVisible(int row) const {
    checkRow(row, kSubscriptOutOfRange);
    // Fixed rows count as visible even at height 0. A scrolled row must lie wholly inside the
    // viewport, so a partly shown last row is not visible.
    if (row < fixedRows_)
        return true;
    const int height = rowHeightPx(row);
    return row >= topRow_ && height > 0 && rowY(row) + height <= viewport()->height();
}

bool FlexGrid::colIsVisible(int col) const {
    checkCol(col, kSubscriptOutOfRange);
    if (col < fixedCols_)
        return true;
    const int width = colWidthPx(col);
    return col >= leftCol_ && width > 0 && colX(col) + width <= viewport()->width();
}

int FlexGrid::rowAtY(int y) const {
    // Viewport pixels to a row index, or -1 outside any row.
    return indexAt(y, fixedRows_, topRow_, rows(), [this](int r) { return rowHeightPx(r); });
}

int FlexGrid::colAtX(int x) const {
    return indexAt(x, fixedCols_, leftCol_, cols_, [this](int c) { return colWidthPx(c); });
}

// ---- scrolling ------------------------------------------------------------------------------

int FlexGrid::maxTopRow() const {
    // The largest top row is the one that brings the last row to the bottom of the room under the
    // fixed rows; when nothing can scroll, it is fixedRows_.
    if (rows() <= fixedRows_)
        return fixedRows_;
    const int room = viewport()->height() - fixedHeightPx();
    const int first = firstFitting(rows() - 1, room, fixedRows_, [this](int r) { return rowHeightPx(r); });
    return std::max(fixedRows_, first);
}

int FlexGrid::maxLeftCol() const {
    if (cols_ <= fixedCols_)
        return fixedCols_;
    const int room = viewport()->width() - fixedWidthPx();
    const int first = firstFitting(cols_ - 1, room, fixedCols_, [this](int c) { return colWidthPx(c); });
    return std::max(fixedCols_, first);
}

int FlexGrid::topRow() const { return topRow_; }

void FlexGrid::setTopRow(int row) {
    checkRow(row, kInvalidRow);
    setTopLeft(row, leftCol_);
}

int FlexGrid::leftCol() const { return leftCol_; }

void FlexGrid::setLeftCol(int col) {
    checkCol(col, kInvalidCol);
    setTopLeft(topRow_, col);
}

void FlexGrid::setTopLeft(int topRow, int leftCol) {
    // Both values are clamped into the scrollable range, and scroll fires only when something
    // moved.
    topRow = std::clamp(topRow, fixedRows_, maxTopRow());
    leftCol = std::clamp(leftCol, fixedCols_, maxLeftCol());
    if (topRow == topRow_ && leftCol == leftCol_)
        return;
    topRow_ = topRow;
    leftCol_ = leftCol;
    syncScrollBars();
    emit scroll();
    refresh();
}

void FlexGrid::scrollToCell(int row, int col) {
    const auto height = [this](int r) { return rowHeightPx(r); };
    const auto width = [this](int c) { return colWidthPx(c); };
    int top = topRow_;
    // Fixed or out-of-range indices leave that axis alone. A row above the top becomes the top,
    // and a row below the view scrolls just far enough to end at the bottom; a zero-height row
    // does not scroll.
    if (row >= fixedRows_ && row < rows()) {
        if (row < topRow_)
            top = row;
        else if (!rowIsVisible(row) && height(row) > 0)
            top = firstFitting(row, viewport()->height() - fixedHeightPx(), fixedRows_, height);
    }
    int left = leftCol_;
    if (col >= fixedCols_ && col < cols_) {
        if (col < leftCol_)
            left = col;
        else if (!colIsVisible(col) && width(col) > 0)
            left = firstFitting(col, viewport()->width() - fixedWidthPx(), fixedCols_, width);
    }
    setTopLeft(top, left);
}

void FlexGrid::updateScrollBars() {
    // The bars take the new ranges first, and setTopLeft then pulls topRow_ and leftCol_ back
    // inside them, for instance after rows were removed or the viewport grew.
    syncScrollBars();
    setTopLeft(topRow_, leftCol_);
}

void FlexGrid::syncScrollBars() {
    // The flag makes scrollContentsBy ignore the value changes that setRange and setValue cause
    // here, so a range set before its value cannot move topRow_ or leftCol_.
    syncingScrollBars_ = true;
    // The vertical page is the number of default-height rows that fit below the fixed rows, at
    // least 1; the horizontal page is one column.
    const int visibleRows = std::max(1, (viewport()->height() - fixedHeightPx()) / std::max(1, twipsToPixels(defaultRowHeightTwips())));
    verticalScrollBar()->setRange(0, maxTopRow() - fixedRows_);
    verticalScrollBar()->setPageStep(visibleRows);
    // Bar values count from the first scrollable entry: topRow_ 5 with one fixed row is value 4.
    verticalScrollBar()->setValue(topRow_ - fixedRows_);
    horizontalScrollBar()->setRange(0, maxLeftCol() - fixedCols_);
    horizontalScrollBar()->setPageStep(1);
    horizontalScrollBar()->setValue(leftCol_ - fixedCols_);
    syncingScrollBars_ = false;
}

void FlexGrid::scrollContentsBy(int, int) {
    if (syncingScrollBars_)
        return;
    // The pixel deltas are ignored; the bar values alone set the first scrolled row and column.
    const int top = fixedRows_ + verticalScrollBar()->value();
    const int left = fixedCols_ + horizontalScrollBar()->value();
    if (top == topRow_ && left == leftCol_)
        return;
    topRow_ = top;
    leftCol_ = left;
    emit scroll();
    refresh();
}

void FlexGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A new viewport size changes how much fits, so the scroll ranges, the page step and the
    // position clamp are worked out again.
    updateScrollBars();
}

void FlexGrid::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // A new font changes the default row height and so the scroll ranges; enabling or disabling
    // the grid changes its text colour.
    if (event->type() == QEvent::FontChange)
        updateScrollBars();
    if (event->type() == QEvent::EnabledChange)
        refresh();
}

// ---- painting -------------------------------------------------------------------------------

bool FlexGrid::isHighlighted(int row, int col) const {
    // The current cell is never highlighted, since it gets the focus rectangle, and fixed cells
    // never are; WithFocus highlights only while the grid has the focus.
    if (highLight_ == HighLight::Never || (highLight_ == HighLight::WithFocus && !hasFocus()))
        return false;
    if (row < fixedRows_ || col < fixedCols_ || (row == row_ && col == col_))
        return false;
    const bool byRow = selectionMode_ == SelectionMode::ByRow;
    const bool inRows = row >= std::min(row_, rowSel_) && row <= std::max(row_, rowSel_);
    const bool inCols = byRow || (col >= std::min(col_, colSel_) && col <= std::max(col_, colSel_));
    return inRows && inCols;
}

Qt::Alignment FlexGrid::alignmentFor(int, int col, const QString& text) const {
    Qt::Alignment horizontal = colAlign_[static_cast<size_t>(col)];
    // Columns without an alignment right-align numeric text and left-align the rest: "12.50" goes
    // right, "Card" left.
    if (!horizontal)
        horizontal = looksNumeric(text) ? Qt::AlignRight : Qt::AlignLeft;
    return horizontal | Qt::AlignVCenter;
}

void FlexGrid::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QPalette& pal = palette();
    const QRect area = viewport()->rect();
    painter.fillRect(area, toQColor(backColorBkg_, pal));

    std::vector<std::pair<int, int>> rowSpans;  // row, y
    // Drawn rows are the fixed ones, then those from topRow_ on, until the viewport height is
    // filled; zero-height rows are left out. Columns are gathered the same way.
    for (int r = 0, y = 0; r < rows() && y < area.height(); ++r) {
        if (r == fixedRows_)
            r = std::max(r, topRow_);
        if (r >= rows())
            break;
        if (rowHeightPx(r) > 0)
            rowSpans.emplace_back(r, y);
        y += rowHeightPx(r);
    }
    std::vector<std::pair<int, int>> colSpans;  // col, x
    for (int c = 0, x = 0; c < cols_ && x < area.width(); ++c) {
        if (c == fixedCols_)
            c = std::max(c, leftCol_);
        if (c >= cols_)
            break;
        if (colWidthPx(c) > 0)
            colSpans.emplace_back(c, x);
        x += colWidthPx(c);
    }

    const QColor gridLine = toQColor(rgbValue(0xC0, 0xC0, 0xC0), pal);
    const QColor fixedLine = toQColor(colors::ButtonShadow, pal);
    const QFont plainFont = font();
    QFont boldFont = plainFont;
    boldFont.setBold(true);
    const bool disabled = !isEnabled();

    for (const auto& [r, y] : rowSpans) {
        const std::vector<QString>& texts = rows_[static_cast<size_t>(r)].texts;
        const bool merging = mergeCells_ == MergeCells::Free && rows_[static_cast<size_t>(r)].merge;
        int runStartX = -1;  // left edge of the merged run the current cell belongs to
        for (size_t i = 0; i < colSpans.size(); ++i) {
            const auto& [c, x] = colSpans[i];
            const QRect own(x, y, colWidthPx(c), rowHeightPx(r));
            const QString& ownText = texts[static_cast<size_t>(c)];
            // A merged run of equal texts: only its last cell draws, over the whole run.
            const bool continues = merging && !ownText.isEmpty() && i + 1 < colSpans.size() &&
                                   texts[static_cast<size_t>(colSpans[i + 1].first)] == ownText;
            if (runStartX < 0)
                runStartX = x;
            const QRect cell = merging ? QRect(QPoint(runStartX, y), own.bottomRight()) : own;
            if (continues)
                continue;
            runStartX = -1;
            const bool fixed = r < fixedRows_ || c < fixedCols_;
            const CellFormat* format = formatAt(r, c);
            ColorValue back = fixed ? backColorFixed_ : backColor_;
            ColorValue fore = fixed ? foreColorFixed_ : foreColor_;
            if (format && format->back)
                back = *format->back;
            if (format && format->fore)
                fore = *format->fore;
            // The highlight colours override the cell's own colours.
            if (isHighlighted(r, c)) {
                back = backColorSel_;
                fore = foreColorSel_;
            }
            painter.fillRect(cell, toQColor(back, pal));
            painter.setPen(fixed ? fixedLine : gridLine);
            // Each cell draws only its right and bottom lines, leaving the left and top to its
            // neighbours; fixed cells use the button shadow colour.
            painter.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
            painter.drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());

            if (format && !format->picture.isNull()) {
                const QPixmap& picture = format->picture;
                // The picture sits at the left padding, centred vertically and clipped to the
                // cell; any text is drawn over it.
                const QPoint at(cell.left() + kTextPaddingPx, cell.top() + std::max(0, (cell.height() - picture.height()) / 2));
                painter.save();
                painter.setClipRect(cell);
                painter.drawPixmap(at, picture);
                painter.restore();
            }
            const QString& text = rows_[static_cast<size_t>(r)].texts[static_cast<size_t>(c)];
            if (!text.isEmpty()) {
                painter.setFont(format && format->bold ? boldFont : plainFont);
                // A disabled grid draws all text in the palette's disabled text colour.
                painter.setPen(disabled ? pal.color(QPalette::Disabled, QPalette::Text) : toQColor(fore, pal));
                const QRect textRect = cell.adjusted(kTextPaddingPx, 0, -kTextPaddingPx - 1, -1);
                painter.drawText(textRect, static_cast<int>(alignmentFor(r, c, text)) | Qt::TextSingleLine, text);
            }
            // The dotted focus rectangle marks the current cell only while the grid has the focus
            // and the cell is not fixed.
            if (r == row_ && c == col_ && hasFocus() && !fixed) {
                painter.setPen(QPen(toQColor(fore, pal), 1, Qt::DotLine));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(cell.adjusted(1, 1, -3, -3));
            }
        }
    }
}

// ---- keyboard, mouse and focus --------------------------------------------------------------

void FlexGrid::keyPressEvent(QKeyEvent* event) {
    int code = keyCode(*event);
    emit keyDown(code, shiftState(event->modifiers()));
    // A handler that sets a non-zero code to 0 swallows the key: no navigation and no keyPress
    // follow.
    if (code == 0 && keyCode(*event) != 0) {
        event->accept();
        return;
    }

    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Each searches from a start index in one direction for a non-fixed row or column of non-zero
    // size, and returns -1 when there is none.
    const auto visibleRow = [&](int from, int step) {
        for (int r = from; r >= fixedRows_ && r < rows(); r += step)
            if (rowHeightPx(r) > 0)
                return r;
        return -1;
    };
    const auto visibleCol = [&](int from, int step) {
        for (int c = from; c >= fixedCols_ && c < cols_; c += step)
            if (colWidthPx(c) > 0)
                return c;
        return -1;
    };
    const int pageRows = std::max(1, verticalScrollBar()->pageStep());
    // When the current cell is in the fixed area, movement starts from the first non-fixed row or
    // column.
    int row = std::max(row_, fixedRows_);
    int col = std::max(col_, fixedCols_);
    bool navigation = true;
    switch (event->key()) {
    case Qt::Key_Up: row = visibleRow(row_ - 1, -1); break;
    case Qt::Key_Down: row = visibleRow(row_ + 1, 1); break;
    case Qt::Key_Left: col = visibleCol(col_ - 1, -1); break;
    case Qt::Key_Right: col = visibleCol(col_ + 1, 1); break;
    case Qt::Key_Home:
        if (ctrl) row = visibleRow(fixedRows_, 1); else col = visibleCol(fixedCols_, 1);
        break;
    case Qt::Key_End:
        if (ctrl) row = visibleRow(rows() - 1, -1); else col = visibleCol(cols_ - 1, -1);
        break;
    // Example with pageRows 10, one fixed row and row_ 3: PageUp aims at max(1, -7) = 1 and
    // searches downwards for a shown row. PageDown aims at row 13, or at the last row if that is
    // lower, and searches upwards.
    case Qt::Key_PageUp: row = visibleRow(std::max(fixedRows_, row_ - pageRows), 1); break;
    case Qt::Key_PageDown: row = visibleRow(std::min(rows() - 1, row_ + pageRows), -1); break;
    default: navigation = false; break;
    }
    if (navigation) {
        // A target of -1 (nothing shown in that direction) leaves the cell where it is, but the
        // key is still consumed, and navigation keys never reach keyPress.
        if (row >= fixedRows_ && col >= fixedCols_ && row < rows() && col < cols_)
            moveCurrent(row, col, true);
        event->accept();
        return;
    }

    int ascii = keyAscii(*event);
    if (ascii != 0)
        emit keyPress(ascii);
    // The grid keeps the keys it reports, Enter and Escape included, so that a dialog's default
    // or cancel button does not act on them as well; a window that previews keys sees them first.
    event->accept();
}

QPoint FlexGrid::toTwips(QPoint viewportPos) const {
    // Viewport pixels become twips from the grid widget's top-left, the frame the mouse signals
    // report in.
    return pixelsToTwips(viewportPos + viewport()->geometry().topLeft());
}

void FlexGrid::trackMouse(QPoint viewportPos) {
    mouseRow_ = rowAtY(viewportPos.y());
    mouseCol_ = colAtX(viewportPos.x());
    // A point outside either axis clears both, so mouseRow and mouseCol are -1 together.
    if (mouseRow_ < 0 || mouseCol_ < 0)
        mouseRow_ = mouseCol_ = -1;
}

int FlexGrid::mouseRow() const { return mouseRow_; }
int FlexGrid::mouseCol() const { return mouseCol_; }

void FlexGrid::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    trackMouse(pos);
    const QPoint twips = toTwips(pos);
    emit mouseDown(mouseButtons(event->button()), shiftState(event->modifiers()), twips.x(), twips.y());
    // mouseDown fires for every button, but only the left button moves the current cell, and a
    // press on a fixed row or column moves nothing.
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = true;
    if (mouseRow_ >= fixedRows_ && mouseCol_ >= fixedCols_)
        moveCurrent(mouseRow_, mouseCol_, true);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint twips = toTwips(event->position().toPoint());
    emit mouseUp(mouseButtons(event->button()), shiftState(event->modifiers()), twips.x(), twips.y());
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    // Qt delivers a double click as press, release, double-click, release. The first release emits
    // click and the second is suppressed here, so a double click gives one click and one dblClick.
    if (secondPress_)
        secondPress_ = false;
    else
        emit click();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    trackMouse(event->position().toPoint());
    // The second press of a double click arrives here instead of in mousePressEvent, so it fires
    // no mouseDown and moves no cell.
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = true;
    secondPress_ = true;
    emit dblClick();
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    trackMouse(pos);
    const QPoint twips = toTwips(pos);
    // Reports every button held, while press and release report only the button that changed.
    emit mouseMove(mouseButtons(event->buttons()), shiftState(event->modifiers()), twips.x(), twips.y());
}

void FlexGrid::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    emit gotFocus();
    // Repainted because the focus rectangle and WithFocus highlighting depend on the focus.
    refresh();
}

void FlexGrid::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    emit lostFocus();
    refresh();
}

} // namespace qx
