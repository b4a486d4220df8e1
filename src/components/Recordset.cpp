/*
 * Implements Recordset's field lookup and row access, raising AppError with the data provider's
 * texts for an unknown field, an out-of-range row or column, or no current record. It also holds
 * two date-time readers. parseDbDateTime takes QDateTime or QDate values as they are and otherwise
 * tries fixed text formats in turn. readPlainDateTime reads only the plain database forms, by
 * fixed positions, digit by digit.
 */
#include "components/Recordset.h"
#include "components/AppError.h"

namespace qx {

Recordset::Recordset(QStringList fieldNames, QVector<QVariantList> rows)
    : names_(std::move(fieldNames)), rows_(std::move(rows)) {}

// Linear scan; when two names differ only in case, the first one wins.
int Recordset::fieldIndex(const QString& name) const {
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Recordset::requireField(const QString& name) const {
    int i = fieldIndex(name);
    if (i < 0)
        throw AppError(static_cast<long>(0x800A0CC1), QStringLiteral("Recordset"),
                       QStringLiteral("Item cannot be found in the collection corresponding to the "
                                      "requested name or ordinal. (%1)").arg(name));
    return i;
}

QVariant Recordset::value(const QString& name) const { return value(requireField(name)); }

QVariant Recordset::value(int column) const {
    // Refuses both past the last row and before the first, as after movePrevious from row 0; on an
    // empty set eof() is already true.
    if (eof() || pos_ < 0)
        throw AppError(static_cast<long>(0x800A0BCD), QStringLiteral("Recordset"),
                       QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                      "Requested operation requires a current record."));
    return valueAt(pos_, column);
}

QString Recordset::text(const QString& name) const {
    QVariant v = value(name);
    if (v.isNull())
        return QString();
    // A QDate goes through toDateTime, so it prints with a midnight time.
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return v.toString();
}

double Recordset::number(const QString& name) const {
    QVariant v = value(name);
    // Null reads as 0.0 rather than failing.
    return v.isNull() ? 0.0 : v.toDouble();
}

QDateTime Recordset::dateTime(const QString& name) const { return parseDbDateTime(value(name)); }

QVariant Recordset::valueAt(int row, const QString& name) const { return valueAt(row, requireField(name)); }

QVariant Recordset::valueAt(int row, int column) const {
    // An out-of-range row or column raises the same collection error as an unknown name, but
    // without a name in the text.
    if (row < 0 || row >= recordCount() || column < 0 || column >= fieldCount())
        throw AppError(static_cast<long>(0x800A0CC1), QStringLiteral("Recordset"),
                       QStringLiteral("Item cannot be found in the collection corresponding to the "
                                      "requested name or ordinal."));
    return rows_[row][column];
}

QDateTime parseDbDateTime(const QVariant& v) {
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    QString s = v.toString().trimmed();
    // Each format has to match the whole text, so only one shape fits any given string; the ones
    // with milliseconds are tried before the shorter ones.
    for (const char* fmt : {"yyyy-MM-dd hh:mm:ss.zzz", "yyyy-MM-dd hh:mm:ss", "yyyy-MM-ddThh:mm:ss.zzz",
                            "yyyy-MM-ddThh:mm:ss", "yyyy-MM-dd hh:mm", "yyyy-MM-dd"}) {
        QDateTime d = QDateTime::fromString(s, QString::fromLatin1(fmt));
        if (d.isValid())
            return d;
    }
    // This is the last try; when it fails too, the result is an invalid QDateTime.
    return QDateTime::fromString(s, Qt::ISODateWithMs);
}

namespace {

// The number written in `count` digits at `from`; -1 when one is not a digit.
template <typename View> int numberAt(View text, qsizetype from, qsizetype count) {
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        // unicode() exists on both QChar and QLatin1Char, which lets one template serve both
        // views.
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

template <typename View> std::optional<QDateTime> readPlain(View text) {
    const qsizetype n = text.size();
    const bool withTime = n >= 19;
    // Accepted lengths: 10 (date only), 19 (to seconds), 21 to 26 (a '.' and one to six fraction
    // digits). Length 20 would be a bare '.', and lengths 11 to 18 are refused.
    if ((n != 10 && !withTime) || n == 20 || n > 26 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    if (withTime && (text[10] != u' ' || text[13] != u':' || text[16] != u':' || (n > 19 && text[19] != u'.')))
        return std::nullopt;
    const int year = numberAt(text, 0, 4), month = numberAt(text, 5, 2), day = numberAt(text, 8, 2);
    const int hour = withTime ? numberAt(text, 11, 2) : 0, minute = withTime ? numberAt(text, 14, 2) : 0;
    const int second = withTime ? numberAt(text, 17, 2) : 0, fraction = n > 20 ? numberAt(text, 20, n - 20) : 0;
    // numberAt gives -1 for any non-digit, so a single bad character rejects the whole text.
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 || fraction < 0)
        return std::nullopt;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    QDateTime value(date, time);
    if (n > 20) {
        int micros = fraction;
        // Pads the fraction to microseconds: ".1235" has 4 digits, so 1235 becomes 123500, and
        // (123500+500)/1000 gives 124 ms.
        for (qsizetype digits = n - 20; digits < 6; ++digits)
            micros *= 10;
        value = value.addMSecs((micros + 500) / 1000);  // half a millisecond rounds up, as Qt's parser does
    }
    return value;
}

} // namespace

std::optional<QDateTime> readPlainDateTime(QStringView text) { return readPlain(text); }
std::optional<QDateTime> readPlainDateTime(QLatin1StringView text) { return readPlain(text); }

} // namespace qx
