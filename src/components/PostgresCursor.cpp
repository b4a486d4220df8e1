/*
 * Reads a statement's rows from a PostgreSQL server through a named server-side cursor, a batch at
 * a time. open numbers the placeholders with serverPlaceholders and turns each bound QVariant into
 * text and a server type through serverValue. It may begin a read-only transaction of its own,
 * then declares the cursor and fetches the first batch. next walks the held batch and calls
 * fetchBatch when it runs out, and close rolls back the cursor's own transaction or closes the
 * cursor. Every request goes through run, which keeps the result in batch_ and turns a failure
 * into a QSqlError.
 */
#include "components/PostgresCursor.h"
#include "components/PostgresRows.h"

#include <QHash>
#include <QLocale>
#include <atomic>
#include <cmath>
#include <libpq-fe.h>
#include <limits>

namespace qx {

namespace {

// The part of the result the server plans a cursor's statement for: a report shows its first
// page long before its last row.
constexpr const char* kFirstRowsFraction = "0.01";
// The first batch holds a page's rows and a little more; the rows read ahead come in larger ones.
constexpr int kFirstBatchRows = 256;

// The server's numbers of the types a bound value is given.
enum : unsigned { kBindInt4 = 23, kBindInt8 = 20, kBindNumeric = 1700, kBindFloat8 = 701, kBindBytea = 17 };

// Shared by every cursor in the process and atomic, so cursors built on different threads still
// get distinct names (qx_rows_1, qx_rows_2, ...).
std::atomic<quint64> cursorsDeclared{0};

// A value as the driver writes it into its statement: its text and the type that text has there.
struct ServerValue {
    QByteArray text;
    unsigned type = 0;  // none: the server takes it as its context says
    // A null value carries no text; open turns it into a null QByteArray and run sends a null
    // pointer for it.
    bool null = false;
    // Set only for byte arrays, which then go in the server's binary format (format 1) instead of
    // as escaped text.
    bool binary = false;
};

// A value that fits in 32 bits is int4, any other is int8: 70000 gives int4, 5000000000 gives
// int8.
unsigned wholeNumberType(qint64 v) {
    return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max() ? kBindInt4 : kBindInt8;
}

// The first switch picks the type from the QVariant's type alone, and the second fills the text
// only for non-null values. A null Int therefore still tells the server int4. Strings, dates and
// other types keep type 0.
ServerValue serverValue(const QVariant& v) {
    ServerValue out;
    const int type = v.isValid() ? v.typeId() : QMetaType::UnknownType;
    switch (type) {
    case QMetaType::Int: case QMetaType::Short: case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
    case QMetaType::UShort:
        out.type = kBindInt4;
        break;
    case QMetaType::UInt: case QMetaType::Long: case QMetaType::LongLong:
        // A null of these types has no value to measure, so it is typed int8.
        out.type = v.isNull() ? kBindInt8 : wholeNumberType(v.toLongLong());
        break;
    case QMetaType::ULong: case QMetaType::ULongLong:
        // An unsigned value above qint64's maximum cannot be int8, so it goes as numeric; the
        // largest quint64 is one such value.
        out.type = v.isNull() || v.toULongLong() > quint64(std::numeric_limits<qint64>::max()) ? kBindNumeric
                                                                                                : wholeNumberType(v.toLongLong());
        break;
    case QMetaType::Double: case QMetaType::Float:
        // Finite doubles go as numeric. NaN and the infinities are typed float8, whose input reads
        // the spelled-out words written below.
        out.type = std::isfinite(v.toDouble()) ? kBindNumeric : kBindFloat8;
        break;
    case QMetaType::QByteArray:
        out.type = kBindBytea;
        out.binary = true;
        break;
    default:
        break;
    }
    // The type is decided before this point, so a null still carries it while its text stays null.
    if (v.isNull() || !v.isValid()) {
        out.null = true;
        return out;
    }
    switch (type) {
    case QMetaType::Double: case QMetaType::Float: {
        const double d = v.toDouble();
        // The shortest text that reads back to the same double, so 0.1 becomes "0.1" rather than
        // seventeen digits.
        out.text = std::isnan(d) ? QByteArray("NaN")
                   : std::isinf(d) ? QByteArray(d > 0 ? "Infinity" : "-Infinity")
                                   : QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
        break;
    }
    case QMetaType::QByteArray:
        out.text = v.toByteArray();
        break;
    default:
        // Every other type, bools and dates included, goes as its QVariant string form in UTF-8.
        out.text = v.toString().toUtf8();
        break;
    }
    return out;
}

} // namespace

// One pass tracks the quote character it is inside. A quote stays open until the same character
// comes again, so a ? inside 'a?b' is copied as is. Example: "a = :x or b = :x and c = ?" becomes
// "a = $1 or b = $1 and c = $2", with order [x, ?].
QString serverPlaceholders(const QString& sql, QStringList* order) {
    QString out;
    QHash<QString, int> named;
    int next = 0;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar ch = sql[i];
        if (!quote.isNull()) {
            out += ch;
            if (ch == quote)
                quote = QChar();
            continue;
        }
        if (ch == u'\'' || ch == u'"') {
            quote = ch;
            out += ch;
        } else if (ch == u'?') {
            out += QStringLiteral("$%1").arg(++next);
            if (order)
                *order << QStringLiteral("?");
        } else if (ch == u':' && i + 1 < sql.size() && (sql[i + 1].isLetter() || sql[i + 1] == u'_') &&
                   (i == 0 || sql[i - 1] != u':')) {
            qsizetype end = i + 1;
            while (end < sql.size() && (sql[end].isLetterOrNumber() || sql[end] == u'_'))
                ++end;
            const QString name = sql.mid(i + 1, end - i - 1);
            if (!named.contains(name)) {
                named.insert(name, ++next);
                if (order)
                    *order << name;
            }
            out += QStringLiteral("$%1").arg(named.value(name));
            // Leaves i on the name's last character; the loop's ++i then moves past it.
            i = end - 1;
        } else {
            out += ch;
        }
    }
    return out;
}

// Each cursor takes the next number from the shared counter for its name, and its batch size
// starts at the first-batch size.
PostgresCursor::PostgresCursor(pg_conn* session, bool ownTransaction)
    : session_(session), ownTransaction_(ownTransaction), batch_(nullptr, &PQclear), batchSize_(kFirstBatchRows) {
    name_ = "qx_rows_" + QByteArray::number(++cursorsDeclared);
}

PostgresCursor::~PostgresCursor() { close(); }

// The pointer and length arrays borrow from `values`, which the caller keeps alive through the
// call. A null QByteArray becomes a null pointer, which the server reads as SQL NULL. When values
// are given, even zero of them, the call goes through PQexecParams; otherwise it uses PQexec.
QSqlError PostgresCursor::run(const QByteArray& sql, int expected, const QVector<QByteArray>* values,
                              const QVector<unsigned>* types, const QVector<int>* formats) {
    ++requests_;
    const int count = values ? int(values->size()) : 0;
    QVector<const char*> texts(count);
    QVector<int> lengths(count);
    for (int i = 0; i < count; ++i) {
        texts[i] = (*values)[i].isNull() ? nullptr : (*values)[i].constData();
        lengths[i] = int((*values)[i].size());
    }
    // Without values the text may hold several statements (a transaction's beginning and its settings).
    batch_.reset(values ? PQexecParams(session_, sql.constData(), count,
                                       count ? reinterpret_cast<const Oid*>(types->constData()) : nullptr,
                                       count ? texts.constData() : nullptr, count ? lengths.constData() : nullptr,
                                       count ? formats->constData() : nullptr, 0)
                        : PQexec(session_, sql.constData()));
    // A missing result, as libpq returns when it cannot make one, is treated as a fatal error.
    const ExecStatusType status = batch_ ? PQresultStatus(batch_.get()) : PGRES_FATAL_ERROR;
    if (status == expected)
        return QSqlError();
    // Both texts live in the result: copied before it is freed.
    const char* state = batch_ ? PQresultErrorField(batch_.get(), PG_DIAG_SQLSTATE) : nullptr;
    const QString code = QString::fromLatin1(state ? state : "");
    const QString message = QString::fromUtf8(batch_ ? PQresultErrorMessage(batch_.get()) : PQerrorMessage(session_)).trimmed();
    // The failed result is freed here, so batch_ is empty after any failure; next relies on this
    // when it tests batch_.
    batch_.reset();
    return QSqlError(QString(), message.isEmpty() ? QString::fromUtf8(PQerrorMessage(session_)).trimmed() : message,
                     QSqlError::StatementError, code);
}

QSqlError PostgresCursor::open(const QString& sql, const QVariantMap& binds, CursorPlan plan) {
    QStringList order;
    QString statement = serverPlaceholders(sql, &order).trimmed();
    // The statement is placed after DECLARE ... FOR, where a trailing ';' would end the DECLARE
    // early.
    while (statement.endsWith(u';'))
        statement.chop(1);
    QVariantMap byName;
    for (auto it = binds.constBegin(); it != binds.constEnd(); ++it)
        byName.insert(it.key().startsWith(u':') ? it.key().mid(1) : it.key(), it.value());
    QVector<QByteArray> values;
    QVector<unsigned> types;
    QVector<int> formats;
    for (const QString& name : order) {
        // A "?" has no name to look up in the map, so any positional placeholder fails open before
        // a request is sent.
        if (name == u'?')
            return QSqlError(QString(), QStringLiteral("Parameter count mismatch"), QSqlError::StatementError);
        // A name not given is bound as Null, as the driver binds it.
        const ServerValue v = serverValue(byName.value(name));
        // A non-null value whose text is null becomes empty bytes, so the server receives ""
        // rather than NULL.
        values << (v.null ? QByteArray() : v.text.isNull() ? QByteArray("") : v.text);
        types << v.type;
        formats << (v.binary ? 1 : 0);
    }
    // Set before the first request, so that close, called on each failure below, rolls back or
    // closes what was started.
    open_ = true;
    if (ownTransaction_) {
        // BEGIN and SET LOCAL go in one PQexec text. SET LOCAL lasts until the transaction ends,
        // so every cursor declared in it is planned with that fraction.
        if (QSqlError e = run(QByteArray("BEGIN READ ONLY; SET LOCAL cursor_tuple_fraction = ") + kFirstRowsFraction,
                              PGRES_COMMAND_OK);
            e.isValid()) {
            close();
            return e;
        }
    }
    // The setting holds for the plan of this statement only: it is made when the cursor is declared.
    const bool indexOrder = plan == CursorPlan::IndexOrder;
    // Sorting is disabled before the DECLARE, so the planner prefers a plan whose order comes from
    // an index.
    if (QSqlError e = indexOrder ? run("SET LOCAL enable_sort = off", PGRES_COMMAND_OK) : QSqlError(); e.isValid()) {
        close();
        return e;
    }
    const QByteArray declare = "DECLARE " + name_ + " NO SCROLL CURSOR FOR " + statement.toUtf8();
    if (QSqlError e = run(declare, PGRES_COMMAND_OK, &values, &types, &formats); e.isValid()) {
        close();
        return e;
    }
    // Reset right after the DECLARE, so later statements in the same transaction may sort again.
    if (QSqlError e = indexOrder ? run("RESET enable_sort", PGRES_COMMAND_OK) : QSqlError(); e.isValid()) {
        close();
        return e;
    }
    // On failure fetchBatch has already closed the cursor and left the reason in error_.
    if (!fetchBatch())
        return error_;
    // Column names and types come from the first batch's result, which describes the columns even
    // when it holds no rows; next converts values using types_.
    for (int i = 0; i < PQnfields(batch_.get()); ++i) {
        names_ << QString::fromUtf8(PQfname(batch_.get(), i));
        types_ << unsigned(PQftype(batch_.get(), i));
    }
    return QSqlError();
}

bool PostgresCursor::sessionLost() const { return !session_ || PQstatus(session_) != CONNECTION_OK; }

// The size only grows: after wantBatch(100) it stays at 256, while wantBatch(1000) makes later
// FETCHes ask for 1000 rows.
void PostgresCursor::wantBatch(int rows) { batchSize_ = qMax(batchSize_, rows); }

bool PostgresCursor::fetchBatch() {
    // Reset first, so next always starts at the top of the batch just fetched.
    row_ = 0;
    if (!open_) {
        batch_.reset();
        return false;
    }
    const QByteArray fetch = "FETCH FORWARD " + QByteArray::number(batchSize_) + " FROM " + name_;
    error_ = run(fetch, PGRES_TUPLES_OK);
    if (error_.isValid()) {
        close();
        return false;
    }
    // Fewer rows than asked for means none are left: asking for 256 and getting 40 makes this the
    // last batch. A batch of exactly 256 rows leads to one more FETCH, which returns none.
    lastBatch_ = PQntuples(batch_.get()) < batchSize_;
    // The statement's rows are all read: the cursor and its transaction end at once, so that the
    // session is free for the next statement whenever it comes.
    if (lastBatch_) {
        // close() frees batch_, so the last batch is taken out first and put back afterwards,
        // keeping its rows for next.
        std::unique_ptr<pg_result, void (*)(pg_result*)> held(batch_.release(), &PQclear);
        close();
        batch_ = std::move(held);
    }
    return true;
}

bool PostgresCursor::next(QVariantList& row) {
    // This is a loop because a fetched batch can hold no rows. It stops at the last batch, after
    // an earlier error, or when a fetch fails.
    while (!batch_ || row_ >= PQntuples(batch_.get())) {
        if (lastBatch_ || error_.isValid() || !fetchBatch()) {
            batch_.reset();
            return false;
        }
    }
    const int fields = int(types_.size());
    row.clear();
    row.reserve(fields);
    for (int i = 0; i < fields; ++i)
        row << (PQgetisnull(batch_.get(), row_, i)
                    ? postgresNull(types_[i])
                    : postgresValue(types_[i], PQgetvalue(batch_.get(), row_, i), PQgetlength(batch_.get(), row_, i)));
    ++row_;
    return true;
}

void PostgresCursor::close() {
    // The exchange makes the work run once: a later call, such as the destructor's after a
    // failure, returns at once.
    if (!std::exchange(open_, false))
        return;
    // A session lost took the cursor and its transaction with it.
    if (!session_ || PQstatus(session_) != CONNECTION_OK)
        return;
    // A transaction in error rejects every command except its ending, so a cursor in the caller's
    // failed transaction is not closed here; it goes when that transaction ends.
    const bool failed = PQtransactionStatus(session_) == PQTRANS_INERROR;
    if (ownTransaction_)
        run("ROLLBACK", PGRES_COMMAND_OK);
    else if (!failed)
        run("CLOSE " + name_, PGRES_COMMAND_OK);
    batch_.reset();
}

} // namespace qx
