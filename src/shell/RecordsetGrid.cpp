#include "shell/RecordsetGrid.h"

#include "components/Recordset.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"

#include <QSignalBlocker>
#include <algorithm>

namespace qx {

namespace {

// The number written in `count` digits at `from`; -1 when one is not a digit.
int numberAt(QStringView text, qsizetype from, qsizetype count) {
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        if (!text[i].isDigit())
            return -1;
        value = value * 10 + text[i].digitValue();
    }
    return value;
}

// A cell as a bound grid shows it. SQLite keeps date-times as text in the layer's one stored
// form ("yyyy-MM-dd", "yyyy-MM-dd hh:mm:ss", with ".zzz" when it has milliseconds); those show
// in the general date form, as the same column read from PostgreSQL does. Read digit by digit:
// a long list has one in every row.
QString cellText(const QVariant& value) {
    if (value.typeId() != QMetaType::QString)
        return Text(value);
    const QString text = value.toString();
    const qsizetype n = text.size();
    if ((n != 10 && n != 19 && n != 23) || text[4] != u'-' || text[7] != u'-')
        return text;
    if (n > 10 && (text[10] != u' ' || text[13] != u':' || text[16] != u':'))
        return text;
    if (n == 23 && text[19] != u'.')
        return text;
    const int year = numberAt(text, 0, 4), month = numberAt(text, 5, 2), day = numberAt(text, 8, 2);
    const int hour = n > 10 ? numberAt(text, 11, 2) : 0, minute = n > 10 ? numberAt(text, 14, 2) : 0;
    const int second = n > 10 ? numberAt(text, 17, 2) : 0, msec = n == 23 ? numberAt(text, 20, 3) : 0;
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 || msec < 0)
        return text;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    if (!date.isValid() || !time.isValid())
        return text;
    return Text(QDateTime(date, time));
}

} // namespace

void BindRecordset(FlexGrid& grid, const Recordset& rs) {
    const int headerRows = grid.fixedRows();
    const int firstNewCol = grid.cols();
    grid.setCols(std::max(firstNewCol, rs.fieldCount()));
    grid.setRows(headerRows + rs.recordCount());
    if (headerRows > 0)
        for (int col = firstNewCol; col < rs.fieldCount(); ++col)
            grid.setTextMatrix(headerRows - 1, col, rs.fieldName(col));
    for (int record = 0; record < rs.recordCount(); ++record)
        for (int col = 0; col < grid.cols(); ++col)
            grid.setTextMatrix(headerRows + record, col,
                               col < rs.fieldCount() ? cellText(rs.valueAt(record, col)) : QString());
}

void BindRecordsetAsList(FlexGrid& grid, const Recordset& rs, const QStringList& headers) {
    const bool redraw = grid.redraw();
    grid.setRedraw(false);
    {
        // Reshaping may move the current cell; the caller selects its row once the rows are in.
        const QSignalBlocker quiet(grid);
        const int fields = std::max(1, rs.fieldCount());
        grid.setRows(1);
        grid.setFixedRows(1);
        grid.setCols(fields);
        for (int col = 0; col < rs.fieldCount(); ++col)
            grid.setTextMatrix(0, col, col < headers.size() ? headers.at(col) : rs.fieldName(col));
        grid.setRows(1 + std::max(1, rs.recordCount()));
        for (int record = 0; record < rs.recordCount(); ++record)
            for (int col = 0; col < rs.fieldCount(); ++col)
                grid.setTextMatrix(1 + record, col, cellText(rs.valueAt(record, col)));
        // As a freshly bound grid: the first line current.
        grid.setRow(1);
    }
    grid.setRedraw(redraw);
}

} // namespace qx
