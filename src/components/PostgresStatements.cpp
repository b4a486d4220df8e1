/*
 * Runs statements as named prepared statements on a PostgreSQL session and caches them, most
 * recently used first, up to capacity_. run looks up the SQL text and prepares it when missing,
 * evicting the oldest entries with DEALLOCATE. It then puts the bound values in placeholder order,
 * asks the server for parameter types only when a value's encoding depends on them, and executes.
 * Outcome counts the requests sent, and rowsOf converts its result into a Recordset. clear empties
 * the cache.
 */
#include "components/PostgresStatements.h"
#include "components/PostgresCursor.h"
#include "components/PostgresRows.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QUuid>
#include <cmath>
#include <libpq-fe.h>

namespace qx {

namespace {

// The server's numbers of the types a value is sent differently for.
enum : unsigned { kParamInt2 = 21, kParamInt4 = 23, kParamInt8 = 20, kParamBytea = 17 };

// Null as the driver binds it: an invalid or null value, a null text or bytes.
bool isNullToSend(const QVariant& v) {
    // Besides invalid and null QVariants, invalid dates and date-times and null texts or bytes
    // also go as NULL.
    if (!v.isValid() || v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString: return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDateTime: return !v.toDateTime().isValid();
    case QMetaType::QDate: return !v.toDate().isValid();
    default: return false;
    }
}

// A double counts as a fraction when it is non-finite, is not whole, or is at or past the
// magnitude limit; a whole 3.0 below the limit is sent as "3" and needs no parameter type.
bool isFractionToSend(const QVariant& v) {
    if (v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float)
        return false;
    const double d = v.toDouble();
    return !std::isfinite(d) || d != std::trunc(d) || std::fabs(d) >= 9007199254740992.0;
}

// Whether sending `v` needs the server's type of its parameter.
bool needsParameterType(const QVariant& v) {
    // Only bytes and such fractions need the types: bytes to choose binary format for a bytea
    // parameter, fractions to be rounded for an integer parameter.
    return !isNullToSend(v) && (v.typeId() == QMetaType::QByteArray || isFractionToSend(v));
}

QByteArray numberToSend(double d, unsigned type) {
    if (std::isnan(d))
        return "NaN";
    if (std::isinf(d))
        return d > 0 ? "Infinity" : "-Infinity";
    // A fraction where a whole number is wanted is rounded as the server's cast of a number rounds.
    if (type == kParamInt2 || type == kParamInt4 || type == kParamInt8)
        return QByteArray::number(qint64(std::round(d)));
    // A whole double is written without an exponent: 1e6 becomes "1000000" rather than "1e+06".
    if (d == std::trunc(d) && std::fabs(d) < 9007199254740992.0)
        return QByteArray::number(qint64(d));
    return QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
}

struct SentValues {
    QVector<QByteArray> texts;
    QVector<int> formats;
};

// `types` may be empty when the statement was never described; every type is then 0, so bytes go
// as text and fractions are not rounded.
SentValues valuesToSend(const QVariantList& values, const QVector<unsigned>& types) {
    SentValues out;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QVariant& v = values[i];
        const unsigned type = i < types.size() ? types[i] : 0;
        int format = 0;
        QByteArray text;
        if (isNullToSend(v)) {
            text = QByteArray();
        } else if (v.typeId() == QMetaType::QByteArray) {
            text = v.toByteArray();
            // Bytes go in binary form only to a bytea parameter; to any other type they go as
            // text.
            format = type == kParamBytea ? 1 : 0;
        } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
            text = numberToSend(v.toDouble(), type);
        } else if (v.typeId() == QMetaType::Bool) {
            // Bools go as "1" or "0", which the server's boolean input accepts.
            text = v.toBool() ? "1" : "0";
        } else {
            text = v.toString().toUtf8();
            if (text.isNull())
                text = QByteArray("");
        }
        // A value that is there is never sent as Null, an empty text included.
        if (!isNullToSend(v) && text.isNull())
            text = QByteArray("");
        out.texts << text;
        out.formats << format;
    }
    return out;
}

// The result's own message is used first; the session's message is used when there is no result or
// its message is empty.
QSqlError serverStatementError(pg_conn* session, const PGresult* result) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    QString message = QString::fromUtf8(result ? PQresultErrorMessage(result) : "").trimmed();
    if (message.isEmpty())
        message = QString::fromUtf8(PQerrorMessage(session)).trimmed();
    return QSqlError(QString(), message, QSqlError::StatementError, QString::fromLatin1(state ? state : ""));
}

// A missing result counts as a failure.
bool serverStatementRan(const PGresult* result) {
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

QSqlError parameterCountMismatch() {
    return QSqlError(QString(), QStringLiteral("Parameter count mismatch"), QSqlError::StatementError);
}

} // namespace

// Moving the entry to the front marks it most recently used. std::list::splice keeps the iterators
// stored in index_ valid.
PostgresStatements::Prepared* PostgresStatements::find(const QString& sql) {
    const auto found = index_.constFind(sql);
    if (found == index_.constEnd())
        return nullptr;
    entries_.splice(entries_.begin(), entries_, found.value());
    return &entries_.front().second;
}

PostgresStatements::Outcome PostgresStatements::run(pg_conn* session, const QString& sql, const QVariantList* binds,
                                                     const QVariantMap* named) {
    Outcome out;
    Prepared* statement = find(sql);
    if (!statement) {
        Prepared fresh;
        // The cache key is the caller's exact text, while the server receives it with $n
        // placeholders and without trailing semicolons.
        QString text = serverPlaceholders(sql, &fresh.order).trimmed();
        while (text.endsWith(u';'))
            text.chop(1);
        // Unique for the process: a name is never given twice, whatever was freed before.
        fresh.name = "qx_s" + QUuid::createUuid().toByteArray(QUuid::Id128).left(8) + "_" + QByteArray::number(++named_);
        ++out.requests;
        const std::unique_ptr<PGresult, void (*)(PGresult*)> prepared(
            PQprepare(session, fresh.name.constData(), text.toUtf8().constData(), 0, nullptr), &PQclear);
        // A failed prepare is neither cached nor evicts anything; prepareFailed tells the caller
        // where it failed.
        if (!serverStatementRan(prepared.get())) {
            out.error = serverStatementError(session, prepared.get());
            out.prepareFailed = true;
            return out;
        }
        // Eviction runs only after a successful prepare, from the back until there is room: with
        // capacity 3 and 3 entries, the oldest is deallocated first. On a lost session the entry
        // is dropped without a request.
        while (!entries_.empty() && size() >= capacity_) {
            if (PQstatus(session) == CONNECTION_OK) {
                ++out.requests;
                PQclear(PQexec(session, ("DEALLOCATE " + entries_.back().second.name).constData()));
            }
            index_.remove(entries_.back().first);
            entries_.pop_back();
        }
        entries_.emplace_front(sql, std::move(fresh));
        index_.insert(sql, entries_.begin());
        statement = &entries_.front().second;
    }
    // The values in the order of the parameters.
    QVariantList values;
    // A positional list must match the placeholder count exactly, and a "?" in the text rules out
    // named binds.
    if (binds) {
        if (binds->size() != statement->order.size()) {
            out.error = parameterCountMismatch();
            return out;
        }
        values = *binds;
    } else {
        QVariantMap byName;
        if (named)
            for (auto it = named->constBegin(); it != named->constEnd(); ++it)
                byName.insert(it.key().startsWith(u':') ? it.key().mid(1) : it.key(), it.value());
        for (const QString& name : statement->order) {
            if (name == u'?') {
                out.error = parameterCountMismatch();
                return out;
            }
            // A name not given is bound as Null, as the driver binds it.
            values << byName.value(name);
        }
    }
    // The types are described once per statement and then kept. If no value needs them, nothing is
    // described, and a later run that needs them asks then.
    if (statement->types.isEmpty() && std::any_of(values.cbegin(), values.cend(), needsParameterType)) {
        ++out.requests;
        const std::unique_ptr<PGresult, void (*)(PGresult*)> described(
            PQdescribePrepared(session, statement->name.constData()), &PQclear);
        if (!serverStatementRan(described.get())) {
            out.error = serverStatementError(session, described.get());
            return out;
        }
        for (int i = 0; i < PQnparams(described.get()); ++i)
            statement->types << unsigned(PQparamtype(described.get(), i));
    }
    const SentValues sent = valuesToSend(values, statement->types);
    const int count = int(sent.texts.size());
    QVector<const char*> texts(count);
    QVector<int> lengths(count);
    for (int i = 0; i < count; ++i) {
        // A null text becomes a null pointer, which the server reads as NULL.
        texts[i] = sent.texts[i].isNull() ? nullptr : sent.texts[i].constData();
        lengths[i] = int(sent.texts[i].size());
    }
    ++out.requests;
    // The last argument asks for text results, which postgresValue expects.
    out.rows.reset(PQexecPrepared(session, statement->name.constData(), count, count ? texts.constData() : nullptr,
                                  count ? lengths.constData() : nullptr, count ? sent.formats.constData() : nullptr, 0),
                   &PQclear);
    if (!serverStatementRan(out.rows.get())) {
        out.error = serverStatementError(session, out.rows.get());
        out.rows.reset();
        return out;
    }
    // Statements without a row count give empty text, which toInt turns into 0.
    out.affected = QByteArray(PQcmdTuples(out.rows.get())).toInt();
    return out;
}

// A missing result, or one that is not a row set such as a command's, gives an empty Recordset
// with no column names.
Recordset PostgresStatements::rowsOf(const Outcome& outcome) {
    QStringList names;
    QVector<QVariantList> rows;
    const PGresult* result = outcome.rows.get();
    if (!result || PQresultStatus(result) != PGRES_TUPLES_OK)
        return Recordset(std::move(names), std::move(rows));
    const int fields = PQnfields(result);
    QVector<unsigned> types;
    for (int i = 0; i < fields; ++i) {
        names << QString::fromUtf8(PQfname(result, i));
        types << unsigned(PQftype(result, i));
    }
    const int count = PQntuples(result);
    rows.reserve(count);
    for (int r = 0; r < count; ++r) {
        QVariantList row;
        row.reserve(fields);
        for (int i = 0; i < fields; ++i)
            row.append(PQgetisnull(result, r, i) ? postgresNull(types[i])
                                                  : postgresValue(types[i], PQgetvalue(result, r, i), PQgetlength(result, r, i)));
        rows.append(std::move(row));
    }
    return Recordset(std::move(names), std::move(rows));
}

// DEALLOCATE ALL drops every prepared statement on the session in one request. The cache is
// emptied even when the session is gone, and the count returned is the number of entries it held.
int PostgresStatements::clear(pg_conn* session) {
    const int n = size();
    if (n > 0 && session && PQstatus(session) == CONNECTION_OK)
        PQclear(PQexec(session, "DEALLOCATE ALL"));
    index_.clear();
    entries_.clear();
    return n;
}

} // namespace qx
