/*
 * Lays a loaded report definition out over rows of data as a list of placed entries split into
 * pages, and turns those pages into drawing items for a painter, into plain text or into CSV. Rows
 * come either all at once from a Recordset or in batches from a RowCursor. readMore drives
 * layoutRow over the rows read so far, fetches more when it catches up, and calls finishLayout
 * when none are left. The layout state (state_, entries_, pages_, groups_, sums) is filled lazily
 * from const methods, so asking for a page, a count, a sum or the data advances the layout only as
 * far as needed. prepare must run first: it fixes fields, geometry and fonts.
 */
#include "platform/report/ReportDocument.h"
#include "platform/Values.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportLoader.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <map>

namespace qx::report {

namespace {
// A rule line takes a fixed 1.5 mm; the rule is drawn across its middle, and the column headings
// get half this height below their text.
constexpr double kRuleHeight = 1.5 * kUnitsPerMm;
// Rows read from the database at a time, and placed before a long report shows its first page.
constexpr int kRowsReadAtOnce = 512;
// The constructors place this many rows at once, so a report of up to that many rows is laid out
// whole before its first page is asked for.
constexpr int kRowsPlacedAtOnce = 5000;
// pageText maps layout units to character columns at this rate, so a 40 mm column spans 20
// characters.
constexpr double kCharWidth = 2.0 * kUnitsPerMm;  // text rendering: two millimetres a character

// Quotes a field only when it holds a comma, a double quote or a newline, doubling the quotes
// inside: a"b,c becomes "a""b,c"; any other text is returned unchanged.
QString csvField(QString s) {
    if (s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"')) || s.contains(QLatin1Char('\n'))) {
        s.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + s + QLatin1Char('"');
    }
    return s;
}
} // namespace

// Writes the kind as one byte and the integer members as 32-bit values, in the fixed order
// operator>> reads them back.
QDataStream& operator<<(QDataStream& out, const LayoutEntry& e) {
    return out << quint8(e.kind) << e.band << qint32(e.line) << qint32(e.row) << qint32(e.group) << e.y << e.height
               << qint32(e.page);
}

// Reads in the same order as operator<<, through fixed-width temporaries that are then converted
// to the entry's own member types.
QDataStream& operator>>(QDataStream& in, LayoutEntry& e) {
    quint8 kind = 0;
    qint32 line = 0, row = 0, group = 0, page = 0;
    in >> kind >> e.band >> line >> row >> group >> e.y >> e.height >> page;
    e.kind = LayoutEntry::Kind(kind);
    e.line = line;
    e.row = row;
    e.group = group;
    e.page = page;
    return in;
}

// The pixel size is in layout units: points * kUnitsPerInch / 72, rounded and never below 1, so a
// tiny size still gives a usable font.
QFont ReportDocument::unitFont(const QString& family, double points, bool bold, bool italic, bool underline) {
    QFont f(family);
    f.setPixelSize(qMax(1, qRound(points * kUnitsPerInch / 72.0)));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    // Metrics must not depend on the device's hinting: the same layout goes to screen and paper.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Only stores its arguments; the two constructors that take data then fill the rows and run
// prepare before any layout.
ReportDocument::ReportDocument(std::shared_ptr<const ReportDefinition> def, QVariantList parameterValues,
                               QString title, QString subtitle, QDateTime printTime)
    : def_(std::move(def)), params_(std::move(parameterValues)), title_(std::move(title)),
      subtitle_(std::move(subtitle)), printTime_(std::move(printTime)) {}

// A report of ordinary size is placed whole at once; a long one places its first page first and
// the rest when asked.
ReportDocument::ReportDocument(std::shared_ptr<const ReportDefinition> def, Recordset data,
                               QVariantList parameterValues, QString title, QString subtitle, QDateTime printTime)
    : ReportDocument(std::move(def), std::move(parameterValues), std::move(title), std::move(subtitle),
                     std::move(printTime)) {
    // Every row is copied up front and cursor_ stays empty, so fetchRows always returns false and
    // the layout finishes once these rows are placed.
    for (int r = 0; r < data.recordCount(); ++r)
        rows_.append(data.row(r));
    prepare(data.fieldNames());
    // A report that fits in this many rows finishes here; hasPage(0) then makes sure at least the
    // first page has been closed.
    readMore(kRowsPlacedAtOnce);
    hasPage(0);
}

ReportDocument::ReportDocument(std::shared_ptr<const ReportDefinition> def, std::unique_ptr<RowCursor> rows,
                               QVariantList parameterValues, QString title, QString subtitle, QDateTime printTime)
    : ReportDocument(std::move(def), std::move(parameterValues), std::move(title), std::move(subtitle),
                     std::move(printTime)) {
    // With a cursor, rows are pulled in batches of kRowsReadAtOnce only when the layout reaches
    // the end of those already read.
    cursor_ = std::move(rows);
    prepare(cursor_->fieldNames());
    readMore(kRowsPlacedAtOnce);
    hasPage(0);
}

ReportDocument::~ReportDocument() = default;

// fields_ carries only the field names, used to look fields up by name. columnFields_ and
// groupFields_ are filled in definition order, so columnFields_[c] and groupFields_[level] line up
// with the definition's own indexes.
void ReportDocument::prepare(const QStringList& fieldNames) {
    const ReportDefinition& d = *def_;
    const QString file = QFileInfo(d.fileName).fileName();
    fields_ = Recordset(fieldNames, {});
    pageSize_ = d.pageSizeMm() * kUnitsPerMm;
    // The body is the page less its margins, in layout units: an A4 portrait page with 12 mm
    // margins gives a body from 12 to 198 mm across and from 12 to 285 mm down.
    body_ = QRectF(QPointF(0, 0), pageSize_)
                .adjusted(d.marginsMm.left() * kUnitsPerMm, d.marginsMm.top() * kUnitsPerMm,
                          -d.marginsMm.right() * kUnitsPerMm, -d.marginsMm.bottom() * kUnitsPerMm);
    detailFont_ = fontFor(d.font.size, false, false, false);
    headingFont_ = fontFor(d.font.size, true, false, false);
    // Looks a field up by name and, when the data lacks it, reports the file, line, use and name
    // through fail.
    auto field = [&](const QString& name, int line, const char* what) {
        const int i = fields_.fieldIndex(name);
        if (i < 0)
            fail(QStringLiteral("%1, line %2: %3 reads the field \"%4\", which the report's data does not have")
                     .arg(file).arg(line).arg(QLatin1String(what), name));
        return i;
    };
    for (const ColumnDef& c : d.columns)
        columnFields_ << field(c.field, c.line, "the column");
    for (const GroupDef& g : d.groups)
        groupFields_ << field(g.field, g.line, "the group");
    // Only Field parts of the printed texts are checked; font parts are not.
    auto checkFields = [&](const Band& b) {
        for (const BandLine& bl : b.lines)
            for (const TextItem& item : bl.items)
                for (const TemplatePart& p : item.parts)
                    if (p.kind == TemplatePart::Kind::Field)
                        field(p.text, bl.line, "the text");
    };
    checkFields(d.reportHeader);
    checkFields(d.pageHeader);
    checkFields(d.reportFooter);
    checkFields(d.pageFooter);
    for (const GroupDef& g : d.groups) {
        checkFields(g.header);
        checkFields(g.footer);
    }
}

// Fonts are cached by size, style flags and family, and the returned index selects both fonts_ and
// the parallel fontHeights_. An empty family means the report's font. A line's height is the
// font's height plus its leading plus 0.15 * points * 10 units, so 9 points adds 13.5 units.
int ReportDocument::fontFor(double points, bool bold, bool italic, bool underline, const QString& family) const {
    const QString name = family.isEmpty() ? def_->font.family : family;
    const QString key = QStringLiteral("%1|%2%3%4|%5").arg(points).arg(bold).arg(italic).arg(underline).arg(name);
    const auto it = fontIndex_.constFind(key);
    if (it != fontIndex_.constEnd())
        return *it;
    const QFont f = unitFont(name, points, bold, italic, underline);
    const QFontMetricsF fm(f);
    fonts_ << f;
    fontHeights_ << fm.height() + fm.leading() + 0.15 * points * 10.0;
    fontIndex_.insert(key, fonts_.size() - 1);
    return fonts_.size() - 1;
}

// An item size of 0 means the report's font size.
int ReportDocument::fontFor(const TextItem& item) const {
    return fontFor(item.size > 0 ? item.size : def_->font.size, item.bold, item.italic, item.underline, item.family);
}

// Fills the first item's template to get the picture's name. An empty name gives an empty path,
// which draws nothing; a name that cannot be resolved beside the report file fails with the file
// name and the line.
QString ReportDocument::picturePath(const BandLine& bl) const {
    const QString name = fill(bl.items[0].parts, LayoutEntry{}, 0).trimmed();
    if (name.isEmpty())
        return QString();  // no picture given: nothing is drawn
    const QString path = resolveReportFile(name, def_->fileName);
    if (path.isEmpty())
        fail(QStringLiteral("%1, line %2: the picture \"%3\" was not found")
                 .arg(QFileInfo(def_->fileName).fileName()).arg(bl.line).arg(name));
    return path;
}

// Each picture is loaded once per path and kept in pictures_; a file that does not load as an
// image fails.
const QImage& ReportDocument::picture(const QString& path) const {
    auto it = pictures_.find(path);
    if (it == pictures_.end()) {
        QImage image(path);
        if (image.isNull())
            fail(QStringLiteral("The picture %1 cannot be read").arg(path));
        it = pictures_.insert(path, image);
    }
    return *it;
}

QSizeF ReportDocument::pictureSize(const QString& path) const {
    // A picture's own size: its pixels at its resolution (96 dots an inch when it states none).
    const QImage& image = picture(path);
    // 96 dots an inch is 96 / 0.0254 ≈ 3779.5 dots a metre, so a 300-pixel-wide picture with no
    // stated resolution is about 79.4 mm wide.
    const double dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 96 / 0.0254;
    const double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 96 / 0.0254;
    return QSizeF(image.width() / dpmX * 1000 * kUnitsPerMm, image.height() / dpmY * 1000 * kUnitsPerMm);
}

double ReportDocument::lineHeight(int font) const { return fontHeights_[font]; }

// Four fixed ids name the report and page bands; any other id selects a group band, with an even
// id 2*level the header and an odd id 2*level+1 the footer, so id 3 is groups[1].footer.
const Band& ReportDocument::band(qint16 id) const {
    switch (id) {
    case LayoutEntry::ReportHeader: return def_->reportHeader;
    case LayoutEntry::PageHeader: return def_->pageHeader;
    case LayoutEntry::ReportFooter: return def_->reportFooter;
    case LayoutEntry::PageFooter: return def_->pageFooter;
    default: return id % 2 == 0 ? def_->groups[id / 2].header : def_->groups[id / 2].footer;
    }
}

const BandLine& ReportDocument::bandLine(const LayoutEntry& e) const { return band(e.band).lines[e.line]; }

// A rule has a fixed height, a gap its own millimetres, and a totals line one heading-font line; a
// text or barcode line is as tall as its tallest item's font.
double ReportDocument::bandLineHeight(const BandLine& bl) const {
    switch (bl.kind) {
    case BandLine::Kind::Rule: return kRuleHeight;
    case BandLine::Kind::Space: return bl.space * kUnitsPerMm;
    case BandLine::Kind::Totals: return lineHeight(headingFont_);
    case BandLine::Kind::Image: {
        // The picture is read when placed, so that a missing one fails before any page is drawn.
        const QString path = picturePath(bl);
        // A picture placed at its own top, or with no picture given, takes no room in the flow.
        return path.isEmpty() || bl.top >= 0 ? 0.0 : pictureSize(path).height();
    }
    case BandLine::Kind::Barcode:
    case BandLine::Kind::Text: break;
    }
    double h = 0;
    for (const TextItem& item : bl.items)
        h = qMax(h, lineHeight(fontFor(item)));
    return h;
}

// A detail value never prints cut: a `wrap` column breaks at blanks, any other value wider than
// its column breaks at any character, and the row grows to hold it.
bool ReportDocument::overflowsColumn(const QString& text, int column) const {
    // The room is the column width less the cell inset on both sides. A wrap column never counts
    // as overflowing, since it breaks at blanks instead.
    const double room = def_->columns[column].width * kUnitsPerMm - 2 * kCellInset;
    return !def_->columns[column].wrap && QFontMetricsF(fonts_[detailFont_]).horizontalAdvance(text) > room;
}

// Starts from one detail-font line and grows to the tallest wrapped cell. Each wrapping or
// overflowing cell is measured in a very tall rectangle of its column's room, and the gap between
// line height and font height is added back so that spacing matches a one-line row.
double ReportDocument::detailHeight(int row) const {
    const double base = lineHeight(detailFont_);
    double h = base;
    for (int c = 0; c < def_->columns.size(); ++c) {
        const ColumnDef& col = def_->columns[c];
        const QString text = cellText(row, c);
        if (text.isEmpty())
            continue;
        const bool overflows = overflowsColumn(text, c);
        if (!col.wrap && !overflows)
            continue;
        const QFontMetricsF fm(fonts_[detailFont_]);
        const QRectF r = fm.boundingRect(QRectF(0, 0, col.width * kUnitsPerMm - 2 * kCellInset, 1e7),
                                         overflows ? Qt::TextWrapAnywhere : Qt::TextWordWrap, text);
        h = qMax(h, r.height() + (base - fm.height()));
    }
    return h;
}

// Two rows belong to the same group at a level when these keys compare equal, so a format can
// merge distinct raw values.
QVariant ReportDocument::groupKey(int row, int level) const {
    // A group with a format groups by the printed value: date-times by their day, say.
    const QVariant v = valueAt(row, groupFields_[level]);
    const QString& format = def_->groups[level].format;
    return format.isEmpty() ? v : QVariant(formatValue(v, format));
}

// Returns whether any row arrived. A read error is rethrown through rethrowAsUnfinishedReport. The
// cursor is dropped once at its end, so later calls return false at once, and readMore then
// finishes the layout.
bool ReportDocument::fetchRows() const {
    if (!cursor_)
        return false;
    QVector<QVariantList> more;
    try {
        more = cursor_->fetch(kRowsReadAtOnce);
    } catch (...) {
        rethrowAsUnfinishedReport();
    }
    for (const QVariantList& row : more)
        rows_.append(row);
    if (cursor_->atEnd())
        cursor_.reset();
    return !more.isEmpty();
}

// Places up to `rows` more rows starting at nextRow, fetching when it has placed all rows read and
// finishing when no more come. With 1200 rows and rows = 5000, it lays out 1200, the fetch yields
// nothing, and finishLayout runs, so it returns true.
bool ReportDocument::readMore(int rows) const {
    if (finished_)
        return true;
    if (!state_.started)
        startLayout();
    const int until = state_.nextRow + rows;
    while (!finished_ && state_.nextRow < until) {
        if (state_.nextRow < rowCount())
            layoutRow(state_.nextRow++);
        else if (!fetchRows())
            finishLayout();
    }
    return finished_;
}

// A page exists only once endPage has pushed it, so this lays out one row at a time until the page
// is closed or the layout ends.
bool ReportDocument::hasPage(int index) const {
    if (index < 0)
        return false;
    while (!finished_ && pages_.size() <= index)
        readMore(1);
    return index < pages_.size();
}

void ReportDocument::readToEnd() const {
    while (!readMore(kRowsReadAtOnce)) {
    }
}

int ReportDocument::pageCount() const {
    readToEnd();
    return static_cast<int>(pages_.size());
}

// Built once, after every row has been read, and kept in data_ for later calls.
const Recordset& ReportDocument::data() const {
    readToEnd();
    if (!data_) {
        QVector<QVariantList> all;
        all.reserve(rows_.size());
        for (int r = 0; r < rowCount(); ++r)
            all << rows_.at(r);
        data_ = Recordset(fields_.fieldNames(), std::move(all));
    }
    return *data_;
}

// Entries get the y and page index of the flow: the page being filled is always pages_.size(),
// since a page is pushed only when it ends.
void ReportDocument::add(LayoutEntry e) const {
    // A line placed at its own height moves the flow there; a placed picture stays out of it.
    if (e.kind == LayoutEntry::Kind::BandLine) {
        const BandLine& bl = bandLine(e);
        if (bl.top >= 0 && bl.kind != BandLine::Kind::Image)
            state_.y = body_.top() + bl.top * kUnitsPerMm;
    }
    e.y = state_.y;
    e.page = pages_.size();
    state_.y += e.height;
    entries_.append(e);
}

// Adds every line of a band with no page-break check; it is used only for the report header and
// the page bands, which always go on the current page.
void ReportDocument::addBand(qint16 id, int row, int group) const {
    const Band& b = band(id);
    for (int i = 0; i < b.lines.size(); ++i)
        add(LayoutEntry{LayoutEntry::Kind::BandLine, id, i, row, group, 0, bandLineHeight(b.lines[i]), 0});
}

// The rows read so far stand for the data here: a new page starts only on a row already read, or
// after the last one.
void ReportDocument::startPage() const {
    // The report header goes only on the first page, reading row 0, or -1 when there are no rows.
    // The page header reads the current row when it has been read, else the last row read.
    const int rows = rowCount();
    state_.pageBegin = entries_.size();
    state_.y = body_.top();
    if (pages_.isEmpty())
        addBand(LayoutEntry::ReportHeader, rows ? 0 : -1, -1);
    addBand(LayoutEntry::PageHeader, state_.currentRow < rows ? state_.currentRow : rows - 1, -1);
    if (!def_->columns.isEmpty())
        add(LayoutEntry{LayoutEntry::Kind::Headings, LayoutEntry::PageHeader, -1, -1, -1, 0, state_.headingsHeight, 0});
    // pageTop marks where the body flow begins, so that place never breaks a page that holds
    // nothing but its headers.
    state_.pageTop = state_.y;
}

// startLayout set bottom to the body's bottom less the page footer's height, so the footer always
// ends at the foot of the body. Its row is the current row clamped to the last row read.
void ReportDocument::endPage() const {
    state_.y = state_.bottom;
    addBand(LayoutEntry::PageFooter, qMin(state_.currentRow, rowCount() - 1), -1);
    // A page is the half-open range of entries from pageBegin to the current end.
    pages_ << Page{state_.pageBegin, static_cast<int>(entries_.size())};
}

// Places an entry, first breaking the page when it (with what must stay beside it) does not fit.
// An entry taller than a whole page is placed anyway rather than looping.
void ReportDocument::place(LayoutEntry e, double keepWith) const {
    // With y = 100, height 20, keepWith 30 and bottom 140: 150 > 140 and the page has content, so
    // a new page starts first.
    if (state_.y + e.height + keepWith > state_.bottom && state_.y > state_.pageTop) {
        endPage();
        startPage();
    }
    add(e);
}

// Each line is kept with the rest of its band plus the caller's keepWith. A band therefore breaks
// before line i only when the lines from i on, and what must follow them, do not fit.
void ReportDocument::placeBand(qint16 id, int row, int group, double keepWith) const {
    const Band& b = band(id);
    double rest = 0;
    for (const BandLine& bl : b.lines)
        rest += bandLineHeight(bl);
    for (int i = 0; i < b.lines.size(); ++i) {
        const double h = bandLineHeight(b.lines[i]);
        rest -= h;
        place(LayoutEntry{LayoutEntry::Kind::BandLine, id, i, row, group, 0, h, 0}, rest + keepWith);
    }
}

void ReportDocument::startLayout() const {
    const ReportDefinition& d = *def_;
    // The report header and the first page header read the first row.
    if (rows_.isEmpty())
        fetchRows();
    grandSums_.fill(0.0, d.columns.size());
    double footerHeight = 0;
    for (const BandLine& bl : d.pageFooter.lines)
        footerHeight += bandLineHeight(bl);
    state_.bottom = body_.bottom() - footerHeight;
    // The headings take one heading-font line plus half a rule height for the rule beneath them.
    state_.headingsHeight = d.columns.isEmpty() ? 0 : lineHeight(headingFont_) + kRuleHeight / 2;
    // open[level] is the index in groups_ of the group instance now open at that level; -1 means
    // none.
    state_.open.fill(-1, d.groups.size());
    state_.started = true;
    startPage();
}

// changed is the outermost level whose key differs from the previous row's; every level inside it
// changes too. With groups region and city, a row in the same region but a new city gives changed
// = 1, which closes the old city's footer and opens the new city's header.
void ReportDocument::layoutRow(int r) const {
    const ReportDefinition& d = *def_;
    const int levels = d.groups.size();
    const int sumColumns = d.columns.size();
    state_.currentRow = r;
    int changed = levels;
    if (r == 0)
        changed = 0;
    else
        for (int level = 0; level < levels; ++level)
            if (groupKey(r, level) != groupKey(r - 1, level)) {
                changed = level;
                break;
            }
    const double rowHeight = detailHeight(r);
    // Footers close innermost first, each with the previous row and its own instance, before any
    // new header is placed.
    if (r > 0)
        for (int level = levels - 1; level >= changed; --level)
            placeBand(static_cast<qint16>(2 * level + 1), r - 1, state_.open[level], 0);
    for (int level = changed; level < levels; ++level) {
        // A header is kept with the headers of the inner groups that follow it and with the first
        // detail row, so it is never left alone at the foot of a page.
        double below = rowHeight;
        for (int inner = level + 1; inner < levels; ++inner)
            for (const BandLine& bl : d.groups[inner].header.lines)
                below += bandLineHeight(bl);
        groups_ << GroupInstance{level, r, r, 0, QVector<double>(sumColumns, 0.0)};
        state_.open[level] = groups_.size() - 1;
        const int before = entries_.size();
        placeBand(static_cast<qint16>(2 * level), r, state_.open[level], below);
        // A group starts on the page where its first line lands.
        int landed = before;
        while (landed < entries_.size() && entries_.at(landed).band != 2 * level)
            ++landed;
        groups_[state_.open[level]].page = landed < entries_.size() ? entries_.at(landed).page
                                           : state_.y + rowHeight > state_.bottom && state_.y > state_.pageTop
                                               ? pages_.size() + 1
                                               : pages_.size();
    }
    for (int c = 0; c < sumColumns; ++c) {
        if (!d.columns[c].sum)
            continue;
        const double v = valueAt(r, columnFields_[c]).toDouble();
        grandSums_[c] += v;
        for (int level = 0; level < levels; ++level)
            groups_[state_.open[level]].sums[c] += v;
    }
    for (int level = 0; level < levels; ++level)
        groups_[state_.open[level]].lastRow = r;
    // The detail row comes after its headers and may break the page on its own; it has no group,
    // so its group is -1.
    place(LayoutEntry{LayoutEntry::Kind::Detail, 0, -1, r, -1, 0, rowHeight, 0}, 0);
}

// With no rows, no group was opened, so no group footers are placed. The report footer then reads
// row -1, and the last page is ended.
void ReportDocument::finishLayout() const {
    const int rows = rowCount();
    if (rows > 0)
        for (int level = def_->groups.size() - 1; level >= 0; --level)
            placeBand(static_cast<qint16>(2 * level + 1), rows - 1, state_.open[level], 0);
    placeBand(LayoutEntry::ReportFooter, rows - 1, -1, 0);
    endPage();
    finished_ = true;
}

// Reads to the end so every group's page is known. Yields one node per group instance in the order
// they were opened (outer before inner for the same row), labelled by the first row's formatted
// group value.
QVector<GroupTreeNode> ReportDocument::groupTree() const {
    readToEnd();
    QVector<GroupTreeNode> out;
    for (const GroupInstance& g : groups_)
        out << GroupTreeNode{g.level,
                             formatValue(valueAt(g.firstRow, groupFields_[g.level]), def_->groups[g.level].format),
                             g.page};
    return out;
}

// Null or invalid values print empty, and a given format always wins. Otherwise dates print as
// mm/dd/yyyy, and a date-time prints its time only when it is not midnight.
QString ReportDocument::formatValue(const QVariant& v, const QString& format) const {
    if (v.isNull() || !v.isValid())
        return QString();
    if (!format.isEmpty())
        return Format(v, format);
    switch (v.typeId()) {
    case QMetaType::QDate: return Format(v, QStringLiteral("mm/dd/yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().time() == QTime(0, 0) ? Format(v, QStringLiteral("mm/dd/yyyy"))
                                                    : Format(v, QStringLiteral("mm/dd/yyyy hh:nn AM/PM"));
    default: return Text(v);
    }
}

QVariant ReportDocument::cellValue(int row, int column) const { return valueAt(row, columnFields_[column]); }

QString ReportDocument::cellText(int row, int column) const {
    return formatValue(cellValue(row, column), def_->columns[column].format);
}

// A figure over rows not all read yet reads them first.
bool ReportDocument::stillOpen(int group) const {
    // Group -1 means the whole report, open until the layout finishes; an instance is open while
    // it is still the one held at its level.
    return !finished_ && (group < 0 || state_.open.value(groups_[group].level) == group);
}

// A sum over an open group reads every row first, so it covers all rows rather than only those
// placed. value() yields 0 for a column out of range.
double ReportDocument::sum(int group, int column) const {
    if (stillOpen(group))
        readToEnd();
    return group < 0 ? grandSums_.value(column) : groups_[group].sums.value(column);
}

QString ReportDocument::sumText(int group, int column) const {
    return formatValue(sum(group, column), def_->columns[column].format);
}

// Builds the text of a template for one entry on the page with the given index. Parameter and
// field values print their lead only when the value prints non-empty.
QString ReportDocument::fill(const QVector<TemplatePart>& parts, const LayoutEntry& e, int pageIndex) const {
    QString out;
    for (const TemplatePart& p : parts) {
        switch (p.kind) {
        case TemplatePart::Kind::Literal: out += p.text; break;
        case TemplatePart::Kind::Parameter: {
            // An index past the parameters is a look-up's value, which takes only the part's own
            // format.
            const QString format = !p.format.isEmpty() || p.index >= def_->parameters.size()
                                       ? p.format
                                       : def_->parameters[p.index].format;
            const QString value = formatValue(params_.value(p.index), format);
            if (!value.isEmpty())
                out += p.lead + value;
            break;
        }
        case TemplatePart::Kind::Title: out += title_; break;
        case TemplatePart::Kind::Subtitle: out += subtitle_; break;
        case TemplatePart::Kind::Page: out += QString::number(pageIndex + 1); break;
        case TemplatePart::Kind::Pages:
            // Until the layout has finished the count is only a floor, shown as, say, "3+".
            out += finished_ ? QString::number(pages_.size()) : QString::number(pages_.size()) + QLatin1Char('+');
            break;
        case TemplatePart::Kind::PrintTime:
            out += Format(printTime_, p.format.isEmpty() ? QStringLiteral("mm/dd/yyyy hh:nn AM/PM") : p.format);
            break;
        case TemplatePart::Kind::Field:
            // Only an entry with a row can print a field: headings and report bands without rows
            // print nothing for it.
            if (e.row >= 0) {
                const QString value = formatValue(valueAt(e.row, fields_.fieldIndex(p.text)), p.format);
                if (!value.isEmpty())
                    out += p.lead + value;
            }
            break;
        case TemplatePart::Kind::Sum:
            out += formatValue(sum(e.group, p.index), p.format.isEmpty() ? def_->columns[p.index].format : p.format);
            break;
        case TemplatePart::Kind::Count:
            if (stillOpen(e.group))
                readToEnd();
            // A group's count is lastRow - firstRow + 1, so a group spanning rows 10 to 14 counts
            // 5.
            out += QString::number(e.group < 0 ? rowCount()
                                               : groups_[e.group].lastRow - groups_[e.group].firstRow + 1);
            break;
        }
    }
    return out;
}

// A picture line yields no texts; a barcode's filled data is replaced by the text a barcode font
// would print for it.
QStringList ReportDocument::bandLineTexts(const LayoutEntry& e) const {
    const BandLine& bl = bandLine(e);
    QStringList out;
    if (bl.kind == BandLine::Kind::Image)
        return out;
    for (const TextItem& item : bl.items)
        out << fill(item.parts, e, e.page);
    if (bl.kind == BandLine::Kind::Barcode)
        out[0] = barcodeText(out[0], symbologyForFont(bl.items[0].family));
    return out;
}

// Returns n + 1 edges: columns of 20 and 30 mm starting at body left L give L, L+20 mm and L+50
// mm.
QVector<double> ReportDocument::columnLefts() const {
    QVector<double> lefts;
    double x = body_.left();
    for (const ColumnDef& c : def_->columns) {
        lefts << x;
        x += c.width * kUnitsPerMm;
    }
    lefts << x;
    return lefts;
}

// An explicit alignment wins. Otherwise a numeric sample aligns right, and so does a sum column
// whatever its sample. Headings sample row 0, or an invalid variant when there are no rows.
static Qt::Alignment columnAlign(const ColumnDef& c, const QVariant& sample) {
    if (c.alignGiven)
        return c.align;
    switch (sample.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Float: return Qt::AlignRight;
    default: return c.sum ? Qt::AlignRight : Qt::AlignLeft;
    }
}

// Turns one placed entry into drawing items. put drops empty texts; a text that neither wraps nor
// breaks anywhere has its newlines turned into blanks and is elided to the cell's room plus one
// unit.
void ReportDocument::emitEntries(PageContent& out, const LayoutEntry& e, int pageIndex) const {
    const ReportDefinition& d = *def_;
    auto put = [&](const QRectF& r, const QString& text, Qt::Alignment a, int font, bool wrap = false,
                   bool anywhere = false, double inset = 0) {
        if (text.isEmpty())
            return;
        QString shown = text;
        if (!wrap && !anywhere) {
            shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
            shown = QFontMetricsF(fonts_[font]).elidedText(shown, Qt::ElideRight, r.width() - 2 * inset + 1);
        }
        out.texts << PageText{r, shown, a, font, wrap, anywhere, inset};
    };
    switch (e.kind) {
    case LayoutEntry::Kind::Headings: {
        const QVector<double> lefts = columnLefts();
        for (int c = 0; c < d.columns.size(); ++c) {
            const QRectF r(lefts[c], e.y, lefts[c + 1] - lefts[c], lineHeight(headingFont_));
            put(r, d.columns[c].heading, columnAlign(d.columns[c], rows_.isEmpty() ? QVariant() : cellValue(0, c)),
                headingFont_, false, false, kCellInset);
        }
        // The heading rule sits a quarter rule height above the entry's bottom, in the middle of
        // the half-rule room below the headings.
        const double ry = e.y + e.height - kRuleHeight / 4;
        out.rules << QLineF(body_.left(), ry, lefts.last(), ry);
        return;
    }
    case LayoutEntry::Kind::Detail: {
        const QVector<double> lefts = columnLefts();
        for (int c = 0; c < d.columns.size(); ++c) {
            const QRectF r(lefts[c], e.y, lefts[c + 1] - lefts[c], e.height);
            const QVariant v = cellValue(e.row, c);
            const QString text = cellText(e.row, c);
            put(r, text, columnAlign(d.columns[c], v), detailFont_, d.columns[c].wrap, overflowsColumn(text, c),
                kCellInset);
        }
        return;
    }
    case LayoutEntry::Kind::BandLine: break;
    }
    const BandLine& bl = bandLine(e);
    switch (bl.kind) {
    case BandLine::Kind::Space: return;
    case BandLine::Kind::Rule:
        out.rules << QLineF(body_.left(), e.y + e.height / 2, body_.right(), e.y + e.height / 2);
        return;
    case BandLine::Kind::Totals: {
        const QVector<double> lefts = columnLefts();
        // The label spans the columns before the first sum column: with columns name, qty (sum)
        // and price, it fills the name column. When the first column is a sum, no label is drawn.
        int labelEnd = 0;
        while (labelEnd < d.columns.size() && !d.columns[labelEnd].sum)
            ++labelEnd;
        if (labelEnd > 0)
            put(QRectF(lefts[0], e.y, lefts[labelEnd] - lefts[0], e.height), bl.label, Qt::AlignLeft, headingFont_);
        for (int c = 0; c < d.columns.size(); ++c)
            if (d.columns[c].sum)
                put(QRectF(lefts[c], e.y, lefts[c + 1] - lefts[c], e.height), sumText(e.group, c),
                    d.columns[c].alignGiven ? d.columns[c].align : Qt::AlignRight, headingFont_, false, false, kCellInset);
        return;
    }
    case BandLine::Kind::Image: {
        const QString path = picturePath(bl);
        if (path.isEmpty())
            return;
        // A negative x (after the previous item) counts as 0 here; a picture placed at its own top
        // is drawn there, else at the flow's y.
        const double x = body_.left() + qMax(0.0, bl.items[0].x) * kUnitsPerMm;
        const double y = bl.top >= 0 ? body_.top() + bl.top * kUnitsPerMm : e.y;
        out.images << PageImage{QRectF(QPointF(x, y), pictureSize(path)), path};
        return;
    }
    case BandLine::Kind::Barcode: {
        const TextItem& item = bl.items[0];
        const QString data = fill(item.parts, e, pageIndex);
        if (data.isEmpty())
            return;
        const Symbology symbology = symbologyForFont(item.family);
        // The narrowest bar is about as wide as a barcode font's at the same size.
        const double points = item.size > 0 ? item.size : def_->font.size;
        // The module is points / 24 of a point in layout units, so a 12-point barcode has
        // half-point bars. The bars take 85% of the line's height.
        const double module = points / 24.0 * kUnitsPerInch / 72.0;
        const BarPattern bars = encodeBarcode(data, symbology);
        const double x = body_.left() + qMax(0.0, item.x) * kUnitsPerMm;
        out.barcodes << PageBarcode{QRectF(x, e.y, bars.modules * module, e.height * 0.85), data, symbology, module};
        return;
    }
    case BandLine::Kind::Text: break;
    }
    // Plain text items are laid out by textItemSpans, using the body width in millimetres.
    const QVector<ItemSpan> spans = textItemSpans(bl, body_.width() / kUnitsPerMm);
    for (int i = 0; i < bl.items.size(); ++i) {
        const TextItem& item = bl.items[i];
        const QRectF r(body_.left() + spans[i].left * kUnitsPerMm, e.y, spans[i].width * kUnitsPerMm, e.height);
        put(r, fill(item.parts, e, pageIndex), item.align, fontFor(item));
    }
}

// With a 186 mm body and items auto, 40 mm and auto: the first gets (186 - 40) / 2 = 73 mm, the
// second starts at 73, and the third starts at 113 with (186 - 113) / 1 = 73 mm. A negative share
// becomes 0.
QVector<ItemSpan> textItemSpans(const BandLine& line, double bodyWidthMm) {
    QVector<ItemSpan> spans;
    double cursor = 0;
    for (int i = 0; i < line.items.size(); ++i) {
        const TextItem& item = line.items[i];
        const double left = item.x >= 0 ? item.x : cursor;
        double width = item.width;
        if (width < 0) {
            // An item without a width shares what is left with the other such items after it.
            double fixedAfter = 0;
            int autos = 1;
            for (int j = i + 1; j < line.items.size(); ++j) {
                if (line.items[j].width >= 0)
                    fixedAfter += line.items[j].width;
                else
                    ++autos;
            }
            width = qMax(0.0, (bodyWidthMm - left - fixedAfter) / autos);
        }
        spans << ItemSpan{left, width};
        cursor = left + width;
    }
    return spans;
}

PageContent ReportDocument::page(int index) const {
    PageContent out;
    if (!hasPage(index))
        return out;
    // Copies: a text that needs every row places the rest of the report while the page is made.
    const Page placed = pages_[index];
    for (int i = placed.begin; i < placed.end; ++i) {
        const LayoutEntry e = entries_.at(i);
        emitEntries(out, e, index);
    }
    return out;
}

// Rules, pictures and barcodes are drawn before texts, so texts sit on top; the pen is 0.6 points
// wide in layout units, and save/restore leaves the painter's state as it was.
void ReportDocument::paintPage(QPainter& painter, int index) const {
    const PageContent content = page(index);
    painter.save();
    painter.setPen(QPen(Qt::black, 0.6 * kUnitsPerInch / 72.0));
    for (const QLineF& l : content.rules)
        painter.drawLine(l);
    for (const PageImage& image : content.images)
        painter.drawImage(image.rect, picture(image.path));
    for (const PageBarcode& b : content.barcodes)
        paintBarcode(painter, b.rect, b.module, encodeBarcode(b.data, b.symbology));
    for (const PageText& t : content.texts) {
        painter.setFont(fonts_[t.font]);
        painter.drawText(t.drawnRect(), t.drawFlags(), t.text);
    }
    painter.restore();
}

namespace {
// Breaks text into lines of at most `width` characters at blanks (a longer word is cut).
QStringList wrapText(const QString& text, int width) {
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QString w = word;
        if (!line.isEmpty() && line.size() + 1 + w.size() > width) {
            lines << line;
            line.clear();
        }
        while (w.size() > width) {
            lines << w.left(width);
            w = w.mid(width);
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + w;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}
} // namespace

// Renders a page as fixed-width text at kCharWidth a character, placing each text at its column
// from the body's left.
QString ReportDocument::pageText(int index) const {
    const PageContent content = page(index);
    // Texts sharing a top make one line (wrapped texts continue on the lines below it); rules
    // sit on lines of their own. Keys order them down the page.
    using Key = std::pair<qint64, int>;
    // A key is the rounded top and the wrapped-line index, so the map orders lines down the page
    // and the continuation lines of a wrapped text follow its first line.
    std::map<Key, QVector<std::pair<const PageText*, QString>>> lines;
    // Barcodes read as a barcode font prints them, pictures by their file name.
    QVector<PageText> texts = content.texts;
    for (const PageBarcode& b : content.barcodes)
        texts << PageText{b.rect, barcodeText(b.data, b.symbology), Qt::AlignLeft, 0, false};
    for (const PageImage& image : content.images)
        texts << PageText{image.rect, QStringLiteral("[%1]").arg(QFileInfo(image.path).fileName()), Qt::AlignLeft, 0,
                          false};
    for (const PageText& t : texts) {
        const qint64 top = qRound64(t.rect.top());
        QString s = t.text;
        s.replace(QLatin1Char('\n'), QLatin1Char(' '));
        // A 40 mm rectangle spans 20 characters; at least 1.
        const int span = qMax(1, qRound(t.rect.width() / kCharWidth));
        const QStringList parts = t.wrap || t.anywhere ? wrapText(s, span) : QStringList{s};
        for (int i = 0; i < parts.size(); ++i)
            lines[{top, i}] << std::make_pair(&t, parts[i]);
    }
    std::map<Key, QString> out;
    for (auto& [key, texts] : lines) {
        std::sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.first->rect.left() < b.first->rect.left(); });
        QString buf;
        for (const auto& [t, s] : texts) {
            const int c0 = qRound((t->rect.left() - body_.left()) / kCharWidth);
            const int c1 = qRound((t->rect.right() - body_.left()) / kCharWidth);
            int start = c0;
            // A right-aligned text ends at its right column; a centred one is shifted by half the
            // spare room.
            if (t->align & Qt::AlignRight)
                start = c1 - s.size();
            else if (t->align & Qt::AlignHCenter)
                start = c0 + (c1 - c0 - s.size()) / 2;
            // A text that would overlap the one before it on the line starts one blank after it
            // instead.
            if (!buf.isEmpty() && start <= buf.size())
                start = buf.size() + 1;
            start = qMax(start, 0);
            buf += QString(start - buf.size(), QLatin1Char(' ')) + s;
        }
        out[key] = buf;
    }
    for (const QLineF& l : content.rules) {
        const int c0 = qRound((l.x1() - body_.left()) / kCharWidth);
        const int c1 = qRound((l.x2() - body_.left()) / kCharWidth);
        // Rules take index 1000, so at the same top they sort after that top's wrapped lines. A
        // rule is at least one dash long.
        out[{qRound64(l.y1()), 1000}] = QString(qMax(c0, 0), QLatin1Char(' ')) + QString(qMax(c1 - c0, 1), QLatin1Char('-'));
    }
    QString text;
    for (const auto& [key, line] : out) {
        QString l = line;
        // Trailing blanks are dropped from every line.
        while (l.endsWith(QLatin1Char(' ')))
            l.chop(1);
        text += l + QLatin1Char('\n');
    }
    return text;
}

QString ReportDocument::toText() const {
    QString out;
    // pageCount reads the whole report first, so each banner shows the final page total.
    const int pages = pageCount();
    for (int p = 0; p < pages; ++p)
        out += QStringLiteral("==== Page %1 of %2 ====\n").arg(p + 1).arg(pages) + pageText(p);
    return out;
}

// Writes the headings and then every row's cells as printed in the columns; only detail rows
// appear, none of the bands.
QString ReportDocument::toCsv() const {
    QStringList line;
    for (const ColumnDef& c : def_->columns)
        line << csvField(c.heading);
    QString out = line.join(QLatin1Char(',')) + QLatin1Char('\n');
    readToEnd();
    for (int r = 0; r < rowCount(); ++r) {
        line.clear();
        for (int c = 0; c < def_->columns.size(); ++c)
            line << csvField(cellText(r, c));
        out += line.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return out;
}

// Reads the whole report, then keeps every entry except band lines for which isPageBand holds and
// every headings entry after the first, giving the report as one flow without per-page repeats.
QVector<LayoutEntry> ReportDocument::flow() const {
    readToEnd();
    QVector<LayoutEntry> out;
    bool headings = false;
    for (int i = 0; i < entries_.size(); ++i) {
        const LayoutEntry e = entries_.at(i);
        if (e.isPageBand() && e.kind == LayoutEntry::Kind::BandLine)
            continue;
        if (e.kind == LayoutEntry::Kind::Headings) {
            if (headings)
                continue;
            headings = true;
        }
        out << e;
    }
    return out;
}

} // namespace qx::report
