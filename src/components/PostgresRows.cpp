/*
 * Converts PostgreSQL values received as text into QVariants, and reads the rest of a
 * single-row-mode query straight from libpq. postgresValue and postgresNull map a column's type
 * number to a QVariant type, and isConvertedHere lists the types they handle. The PostgresRows
 * constructor checks that the driver's query streams one row per result and that every column is
 * of such a type. readRest then drains PQgetResult on the same connection.
 */
#include "components/PostgresRows.h"
#include "components/Recordset.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>
#include <libpq-fe.h>
#include <limits>

namespace qx {

namespace {

// Type numbers of the server's catalogue.
enum : unsigned {
    kBool = 16,
    kBytea = 17,
    kName = 19,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kText = 25,
    kFloat4 = 700,
    kFloat8 = 701,
    kBpchar = 1042,
    kVarchar = 1043,
    kDate = 1082,
    kTime = 1083,
    kTimestamp = 1114,
    kNumeric = 1700,
};

// Qt drivers expose their native handles as QVariants. Comparing the type name returns nullptr for
// another driver's handle instead of casting it blindly.
template <typename T> T handleOf(const QVariant& handle, const char* typeName) {
    if (handle.isValid() && qstrcmp(handle.typeName(), typeName) == 0)
        return *static_cast<T const*>(handle.constData());
    return nullptr;
}

// The server spells special float values as words, and these are matched first; all other text,
// numeric included, is parsed as a double, so numerics with more digits than a double holds lose
// the extra ones.
double doubleOf(QByteArrayView text) {
    if (text == "NaN")
        return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity")
        return std::numeric_limits<double>::infinity();
    if (text == "-Infinity")
        return -std::numeric_limits<double>::infinity();
    return text.toDouble();
}

// The server's usual text is read digit by digit; anything else as the driver reads it.
QDateTime timestampOf(const char* text, int length) {
    // The fast reader is tried first, and any text it gives nothing for falls back to Qt's ISO
    // parsing.
    if (auto plain = readPlainDateTime(QLatin1StringView(text, length)))
        return *plain;
    return QDateTime::fromString(QString::fromLatin1(text, length), Qt::ISODate);
}

} // namespace

// Types outside this list are left to the driver, and PostgresRows refuses a query with any column
// of such a type.
bool isConvertedHere(unsigned oid) {
    switch (oid) {
    case kBool: case kName: case kInt8: case kInt2: case kInt4: case kText: case kFloat4: case kFloat8:
    case kBpchar: case kVarchar: case kTimestamp: case kNumeric: case kBytea: case kDate: case kTime:
        return true;
    default:
        return false;
    }
}

// A null keeps its column's type: a null int8 becomes a null qlonglong, and an unlisted type
// becomes a null QString.
QVariant postgresNull(unsigned oid) {
    switch (oid) {
    case kBool: return QVariant(QMetaType::fromType<bool>());
    case kInt8: return QVariant(QMetaType::fromType<qlonglong>());
    case kInt2: case kInt4: return QVariant(QMetaType::fromType<int>());
    case kFloat4: case kFloat8: case kNumeric: return QVariant(QMetaType::fromType<double>());
    case kTimestamp: return QVariant(QMetaType::fromType<QDateTime>());
    case kDate: return QVariant(QMetaType::fromType<QDate>());
    case kTime: return QVariant(QMetaType::fromType<QTime>());
    case kBytea: return QVariant(QMetaType::fromType<QByteArray>());
    default: return QVariant(QMetaType::fromType<QString>());
    }
}

QVariant postgresValue(unsigned oid, const char* text, int length) {
    const QByteArrayView bytes(text, length);
    switch (oid) {
    // The server's boolean text is "t" or "f"; any text not starting with 't' is read as false.
    case kBool: return length > 0 && text[0] == 't';
    case kInt8:
        // Whole numbers of 8 bytes come as unsigned unless negative, as the driver gives them.
        if (length > 0 && text[0] == '-')
            return bytes.toLongLong();
        return bytes.toULongLong();
    case kInt2: case kInt4: return bytes.toInt();
    case kFloat4: case kFloat8: case kNumeric: return doubleOf(bytes);
    case kTimestamp: return timestampOf(text, length);
    case kDate: return QDate::fromString(QString::fromLatin1(text, length), Qt::ISODate);
    case kTime: return QTime::fromString(QString::fromLatin1(text, length), Qt::ISODate);
    case kBytea: {
        size_t size = 0;
        // Bytea arrives escaped in text format. PQunescapeBytea returns a new buffer, which is
        // copied into the QByteArray and then freed with PQfreemem.
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        const QByteArray unescaped(reinterpret_cast<const char*>(raw), qsizetype(size));
        PQfreemem(raw);
        return unescaped;
    }
    // Name, text, bpchar, varchar and any unlisted type are read as UTF-8 text.
    default: return QString::fromUtf8(text, length);
    }
}

// The object stays unusable unless each check passes: both native handles are present, the first
// result is a single row, and every column has a listed type in text format (format 0).
PostgresRows::PostgresRows(const QSqlQuery& q) {
    const QSqlResult* result = q.result();
    if (!result || !q.driver())
        return;
    auto* connection = handleOf<PGconn*>(q.driver()->handle(), "pg_conn*");
    auto* first = handleOf<PGresult*>(result->handle(), "pg_result*");
    if (!connection || !first || PQresultStatus(first) != PGRES_SINGLE_TUPLE)
        return;
    for (int i = 0; i < PQnfields(first); ++i) {
        if (!isConvertedHere(PQftype(first, i)) || PQfformat(first, i) != 0)
            return;
        types_ << unsigned(PQftype(first, i));
    }
    connection_ = connection;
    usable_ = true;
}

QString PostgresRows::readRest(QVector<QVariantList>& rows) {
    auto* connection = static_cast<PGconn*>(connection_);
    QString error;
    const int fields = int(types_.size());
    // PQgetResult gives each remaining row as its own result, then a final status result, then
    // null. Running until null leaves the connection ready for its next query.
    while (PGresult* result = PQgetResult(connection)) {
        const ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_SINGLE_TUPLE) {
            QVariantList row;
            row.reserve(fields);
            for (int i = 0; i < fields; ++i)
                row.append(PQgetisnull(result, 0, i)
                               ? postgresNull(types_[i])
                               : postgresValue(types_[i], PQgetvalue(result, 0, i), PQgetlength(result, 0, i)));
            rows.append(std::move(row));
        } else if (status != PGRES_TUPLES_OK && error.isEmpty()) {
            error = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
        }
        // Every result is freed, the final status result included.
        PQclear(result);
    }
    return error;
}

} // namespace qx
