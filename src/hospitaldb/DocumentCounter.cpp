#include "hospitaldb/DocumentCounter.h"
#include "components/AppError.h"
#include "components/CommandWrites.h"
#include "components/RowBatches.h"

#include <QRegularExpression>
#include <QSet>

namespace qx::hospitaldb {

namespace {

QString whereKeys(const CounterRow& r) {
    QStringList parts;
    for (const QString& k : r.keyColumns)
        parts << k + QStringLiteral(" = ?");
    return parts.join(QStringLiteral(" AND "));
}

QString placeholders(int n) {
    QStringList q;
    for (int i = 0; i < n; ++i)
        q << QStringLiteral("?");
    return q.join(QStringLiteral(", "));
}

// INSERT of a new row at `start`, with an ON CONFLICT tail the caller supplies.
QString insertRow(const CounterRow& r, const QString& onConflict) {
    return QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4, ?) ON CONFLICT (%2) %5")
        .arg(r.table, r.keyColumns.join(QStringLiteral(", ")), r.valueColumn,
             placeholders(int(r.keyColumns.size())), onConflict);
}

} // namespace

std::optional<qint64> readCounter(Connection& c, const CounterRow& r) {
    const QString lock = c.inTransaction() && !c.isSQLite() ? QStringLiteral(" FOR UPDATE") : QString();
    Recordset rs = c.query(QStringLiteral("SELECT COALESCE(%1, %2) FROM %3 WHERE %4%5")
                               .arg(r.valueColumn)
                               .arg(r.initial)
                               .arg(r.table, whereKeys(r), lock),
                           r.keyValues);
    if (rs.isEmpty())
        return std::nullopt;
    return rs.value(0).toLongLong();
}

void ensureCounter(Connection& c, const CounterRow& r) {
    const WriteOutsideWork missingRow;
    QVariantList binds = r.keyValues;
    binds << r.initial;
    c.execute(insertRow(r, QStringLiteral("DO NOTHING")), binds);
}

qint64 lockCounter(Connection& c, const CounterRow& r) {
    if (std::optional<qint64> v = readCounter(c, r))
        return *v;
    ensureCounter(c, r);
    return readCounter(c, r).value_or(r.initial);
}

qint64 advanceCounter(Connection& c, const CounterRow& r) {
    QVariantList binds = r.keyValues;
    binds << r.initial + 1;
    Recordset rs = c.query(insertRow(r, QStringLiteral("DO UPDATE SET %1 = COALESCE(%2.%1, %3) + 1 RETURNING %1")
                                            .arg(r.valueColumn, r.table.section(QLatin1Char('.'), -1))
                                            .arg(r.initial)),
                           binds);
    return rs.value(0).toLongLong();
}

CounterRow newVisitCounterRow() {
    return {QStringLiteral("tbInvDocumentCounter"), QStringLiteral("NextValue"),
            {QStringLiteral("Kind"), QStringLiteral("PatientKey")}, {QStringLiteral("OP"), QStringLiteral("")}, 1};
}

QString newVisitId(qint64 n) { return QString::number(n) + QLatin1Char('B'); }

qint64 claimNewVisitNumber(Connection& c) {
    Transaction tx(c);
    const CounterRow counter = newVisitCounterRow();
    for (;;) {
        const qint64 n = lockCounter(c, counter);
        advanceCounter(c, counter);
        // Visits made by other programs of the suite may hold a number already.
        if (c.query(QStringLiteral("SELECT 1 FROM patient_data.tbOutPatient WHERE IDNum = ?"), {newVisitId(n)}).isEmpty()) {
            tx.commit();
            return n;
        }
    }
}

} // namespace qx::hospitaldb

namespace qx::hospitaldb {

namespace {

constexpr int kEmployeeCodeSize = 20;

// When a claim is made: the server's clock in the statement itself, as reading it first would cost
// a round trip per claim; SQLite's clock is this machine's, and a pinned clock the connection's,
// both bound.
bool claimMomentBound(const Connection& c) { return c.isSQLite() || c.clockPinned(); }
QString claimMoment(const Connection& c) {
    return claimMomentBound(c) ? QStringLiteral("?") : QStringLiteral("date_trunc('second', LOCALTIMESTAMP)");
}

// A null text binds as Null, which would blank every number built from it.
QString textOf(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

// SQL text that writes the integer expression `n` as the series writes its numbers; its binds go
// to `binds` in order.
QString numberText(const Connection& c, const DocumentSeries& s, const QString& n, QVariantList& binds) {
    binds << textOf(s.prefix);
    QString digits;
    if (c.isSQLite()) {
        digits = QStringLiteral("printf(?, %1)").arg(n);
        binds << QStringLiteral("%0") + QString::number(s.width) + QStringLiteral("d");
    } else {
        digits = QStringLiteral("lpad(CAST(%1 AS TEXT), GREATEST(?, LENGTH(CAST(%1 AS TEXT))), '0')").arg(n);
        binds << s.width;
    }
    binds << textOf(s.suffix);
    return QStringLiteral("(? || %1 || ?)").arg(digits);
}

// One statement: the counter moves to one past the smallest free number at or after it that is
// the counter or follows a used number of the counter's width, and gives that number back (-2
// when there is none). The numbers are tried upwards from the
// counter, each with one probe of the stock-card column's index and one of the claims' key, up to
// the first free one: a counter at the numbers' end costs one probe whatever history lies beyond.
Recordset findAndAdvance(Connection& c, const DocumentSeries& s) {
    const CounterRow& r = s.counter;
    const QString self = r.table.section(QLatin1Char('.'), -1);
    const QString counter = QStringLiteral("COALESCE(%1.%2, %3)").arg(self, r.valueColumn).arg(r.initial);
    QVariantList binds;
    // 1 when a stock-card line carries the number `n` or a save holds it, else 0.
    const auto usedFlag = [&](const QString& n) {
        QString sql = QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM tbInvStockCard WHERE %1 = %2) ")
                          .arg(s.stockCardColumn, numberText(c, s, n, binds));
        binds << s.kind;
        sql += QStringLiteral("OR EXISTS (SELECT 1 FROM tbInvDocumentClaim WHERE Kind = ? AND DocumentNumber = %1) "
                              "THEN 1 ELSE 0 END")
                   .arg(numberText(c, s, n, binds));
        return sql;
    };
    const QString first = QStringLiteral("CAST(%1 AS BIGINT)").arg(counter);
    QString walk = QStringLiteral("SELECT %1, %2, ").arg(first, usedFlag(first));
    // The width of the counter's number: the series' own, or more once the counter outgrew it.
    walk += QStringLiteral("CASE WHEN LENGTH(CAST(%1 AS TEXT)) > ? THEN LENGTH(CAST(%1 AS TEXT)) ELSE ? END ").arg(first);
    binds << s.width << s.width;
    walk += QStringLiteral("UNION ALL SELECT walk.n + 1, %1, walk.digits FROM walk "
                           "WHERE walk.used = 1 AND LENGTH(CAST(walk.n AS TEXT)) <= walk.digits")
                .arg(usedFlag(QStringLiteral("walk.n + 1")));
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = COALESCE((WITH RECURSIVE walk(n, used, digits) AS (%3) "
                                       "SELECT MIN(n) FROM walk WHERE used = 0) + 1, -1) WHERE %4 RETURNING %2 - 1")
                            .arg(r.table, r.valueColumn, walk, whereKeys(r));
    binds << r.keyValues;
    return c.query(sql, binds);
}

} // namespace

QString formatDocumentNumber(const DocumentSeries& s, qint64 n) {
    return s.prefix + QStringLiteral("%1").arg(n, s.width, 10, QLatin1Char('0')) + s.suffix;
}

QString claimDocumentNumber(Connection& c, const DocumentSeries& s, const QString& idNum, const QString& claimedBy) {
    // Any failure dooms the caller's save, so a counter moved by a lost try never outlives it.
    Transaction tx(c);
    for (int tries = 0; tries < kMaxDocumentClaimTries; ++tries) {
        Recordset rs = findAndAdvance(c, s);
        if (rs.isEmpty()) {
            ensureCounter(c, s.counter);
            continue;
        }
        const qint64 n = rs.value(0).toLongLong();
        if (n < 0)
            break;
        const QString number = formatDocumentNumber(s, n);
        if (reserveDocumentNumber(c, s.kind, number, idNum, claimedBy)) {
            tx.commit();
            return number;
        }
    }
    throw AppError(kDbErrorNumber, QStringLiteral("DocumentCounter"),
                   QStringLiteral("No free document number was found. Please check the number counter."));
}

QString terminalCounterKey(const QString& employeeCode) {
    QString key = employeeCode.trimmed();
    if (key.size() > kEmployeeCodeSize)
        key = key.left(key.at(kEmployeeCodeSize - 1).isHighSurrogate() ? kEmployeeCodeSize - 1 : kEmployeeCodeSize);
    return key.trimmed();
}

CounterRow chargeSlipTerminalRow(const QString& employeeCode) {
    return {QStringLiteral("tbChargeSlipTerminal"), QStringLiteral("ChargeSlip"), {QStringLiteral("UserID")},
            {terminalCounterKey(employeeCode)}, 1};
}

DocumentSeries terminalChargeSlipSeries(const QString& employeeCode) {
    return {chargeSlipTerminalRow(employeeCode), QStringLiteral("C"), 6, QStringLiteral("M"), QStringLiteral("CS"),
            QStringLiteral("RefNum")};
}

std::optional<qint64> parseTerminalChargeSlip(const QString& typed) {
    static const QRegularExpression form(QStringLiteral("^[Cc]?([0-9]{1,18})[Mm]?$"));
    const QString text = typed.trimmed();
    const QRegularExpressionMatch m = form.match(text);
    // The letters come as a pair or not at all.
    if (!m.hasMatch() || text.startsWith(QLatin1Char('C'), Qt::CaseInsensitive) != text.endsWith(QLatin1Char('M'), Qt::CaseInsensitive))
        return std::nullopt;
    return m.captured(1).toLongLong();
}

bool reserveDocumentNumber(Connection& c, const QString& kind, const QString& number, const QString& idNum,
                           const QString& claimedBy) {
    return !reserveDocumentNumbers(c, kind, {number}, idNum, claimedBy).isEmpty();
}

QStringList reserveDocumentNumbers(Connection& c, const QString& kind, const QStringList& numbers, const QString& idNum,
                                   const QString& claimedBy) {
    const QString row = QStringLiteral("(?, ?, ?, ?, %1)").arg(claimMoment(c));
    const QVariant at = claimMomentBound(c) ? QVariant(c.serverNow()) : QVariant();
    QStringList reserved;
    forEachRowChunk(int(numbers.size()), [&](int first, int count) {
        QVariantList binds;
        for (int i = first; i < first + count; ++i) {
            binds << kind << numbers[i].trimmed() << idNum.trimmed() << claimedBy;
            if (at.isValid())
                binds << at;
        }
        const Recordset rs = c.query(QStringLiteral("INSERT INTO tbInvDocumentClaim (Kind, DocumentNumber, IdNum, ClaimedBy, "
                                                    "ClaimedAt) VALUES %1 ON CONFLICT (Kind, DocumentNumber) DO NOTHING "
                                                    "RETURNING DocumentNumber")
                                         .arg(QStringList(count, row).join(QStringLiteral(", "))),
                                     binds);
        QSet<QString> inserted;
        for (int r = 0; r < rs.recordCount(); ++r)
            inserted.insert(rs.valueAt(r, 0).toString());
        for (int i = first; i < first + count; ++i)
            if (inserted.contains(numbers[i].trimmed()))
                reserved << numbers[i].trimmed();
    });
    return reserved;
}

bool reserveUnpostedDocumentNumber(Connection& c, const QString& kind, const QString& number, const PostedNumbers& posted,
                                   const QString& idNum, const QString& claimedBy) {
    const QString trimmed = number.trimmed();
    QVariantList binds{kind, trimmed, idNum.trimmed(), claimedBy};
    if (claimMomentBound(c))
        binds << c.serverNow();
    binds << trimmed;
    return c.execute(QStringLiteral("INSERT INTO tbInvDocumentClaim (Kind, DocumentNumber, IdNum, ClaimedBy, ClaimedAt) "
                                    "SELECT ?, ?, ?, ?, %1 WHERE NOT EXISTS (SELECT 1 FROM %2 WHERE %3 = ?) "
                                    "ON CONFLICT (Kind, DocumentNumber) DO NOTHING")
                         .arg(claimMoment(c), posted.table, posted.column),
                     binds) == 1;
}

bool documentNumberReserved(Connection& c, const QString& kind, const QString& number) {
    return !c.query(QStringLiteral("SELECT 1 FROM tbInvDocumentClaim WHERE Kind = ? AND DocumentNumber = ?"),
                    {kind, number.trimmed()})
                .isEmpty();
}

} // namespace qx::hospitaldb
