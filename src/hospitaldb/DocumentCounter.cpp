#include "hospitaldb/DocumentCounter.h"
#include "components/AppError.h"
#include "components/CommandWrites.h"
#include "components/RowBatches.h"
#include "components/SaveKeys.h"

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

// SQL text that writes the integer expression `n` as the series writes its numbers, with the named
// values :Prefix, :Suffix and :Digits (seriesBinds).
QString numberText(const Connection& c, const QString& n) {
    const QString digits = c.isSQLite()
                               ? QStringLiteral("printf(:Digits, %1)").arg(n)
                               : QStringLiteral("lpad(CAST(%1 AS TEXT), GREATEST(:Digits, LENGTH(CAST(%1 AS TEXT))), '0')").arg(n);
    return QStringLiteral("(:Prefix || %1 || :Suffix)").arg(digits);
}

QVariantMap seriesBinds(const Connection& c, const DocumentSeries& s) {
    QVariantMap binds{{QStringLiteral("Prefix"), textOf(s.prefix)},
                      {QStringLiteral("Suffix"), textOf(s.suffix)},
                      {QStringLiteral("Kind"), s.kind},
                      {QStringLiteral("Width"), s.width},
                      {QStringLiteral("PrefixLength"), int(s.prefix.size())},
                      {QStringLiteral("LettersLength"), int(s.prefix.size() + s.suffix.size())},
                      {QStringLiteral("SuffixStart"), int(s.suffix.size()) - 1},
                      {QStringLiteral("Nines"), QStringLiteral("999999999999999999")}};
    binds.insert(QStringLiteral("Digits"),
                 c.isSQLite() ? QVariant(QStringLiteral("%0") + QString::number(s.width) + QStringLiteral("d")) : QVariant(s.width));
    return binds;
}

// How many numbers the claim tries one by one from the counter before it jumps past the highest
// used number: enough for the numbers other workstations took meanwhile, few enough that a counter
// left far behind (an old counter row restored, an import) costs no more than a near one.
constexpr int kNumbersWalked = 64;

// The highest number of the counter's width that `column` of `table` holds at or after the
// counter's number `lower`, through the column's index read downwards and stopped at the first
// number of the series' form; no row when none. `claims` narrows to the series' kind.
QString highestUsedSql(const Connection& c, const QString& table, const QString& column, const QString& lower,
                       bool claims) {
    const QString value = QStringLiteral("u.") + column;
    const QString digits = QStringLiteral("substr(%1, :PrefixLength + 1, LENGTH(%1) - :LettersLength)").arg(value);
    return QStringLiteral("SELECT CAST(%1 AS BIGINT) AS v FROM (SELECT %2 FROM %3 u WHERE %4"
                          "%2 >= %5 AND %2 <= (:Prefix || substr(:Nines, 1, LENGTH(%5) - :LettersLength) || :Suffix) "
                          "AND LENGTH(%2) = LENGTH(%5) AND substr(%2, 1, :PrefixLength) = :Prefix "
                          "AND substr(%2, LENGTH(%2) - :SuffixStart) = :Suffix AND %6 ORDER BY %2 DESC LIMIT 1) u")
        .arg(digits, value, table, claims ? QStringLiteral("u.Kind = :Kind AND ") : QString(), lower,
             c.isSQLite() ? QStringLiteral("%1 NOT GLOB '*[^0-9]*'").arg(digits) : QStringLiteral("%1 ~ '^[0-9]+$'").arg(digits));
}

// One statement: the counter moves to one past the smallest free number at or after it that is
// the counter or follows a used number of the counter's width, and gives that number back (-2
// when there is none). The numbers are tried upwards from the counter, each with one probe of the
// stock-card column's index and one of the claims' key, up to the first free one; past
// kNumbersWalked used ones the claim takes the number after the highest used one (a probe from
// the top of each index), so a counter far behind costs no more than a near one. A shared server
// never lets a workstation write a counter below zero (the counters' migration): no row comes back.
Recordset findAndAdvance(Connection& c, const DocumentSeries& s) {
    const CounterRow& r = s.counter;
    // The counter as the save holds it: read under the row's lock, so that a claim that waited
    // for another save's walks on from where that one left it (the statement's own row, re-read
    // after such a wait, would still feed the walk the value from before it).
    const QString counter = QStringLiteral("(SELECT held.v FROM held)");
    // 1 when a stock-card line carries the number `n` or a save holds it, else 0.
    const auto usedFlag = [&](const QString& n) {
        return QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM tbInvStockCard WHERE %1 = %2) "
                              "OR EXISTS (SELECT 1 FROM tbInvDocumentClaim WHERE Kind = :Kind AND DocumentNumber = %2) "
                              "THEN 1 ELSE 0 END")
            .arg(s.stockCardColumn, numberText(c, n));
    };
    const QString first = QStringLiteral("CAST(%1 AS BIGINT)").arg(counter);
    // The width of the counter's number: the series' own, or more once the counter outgrew it.
    const QString walk =
        QStringLiteral("SELECT %1, %2, CASE WHEN LENGTH(CAST(%1 AS TEXT)) > :Width THEN LENGTH(CAST(%1 AS TEXT)) "
                       "ELSE :Width END, 1 "
                       "UNION ALL SELECT walk.n + 1, %3, walk.digits, walk.steps + 1 FROM walk "
                       "WHERE walk.used = 1 AND LENGTH(CAST(walk.n AS TEXT)) <= walk.digits AND walk.steps < %4")
            .arg(first, usedFlag(first), usedFlag(QStringLiteral("walk.n + 1")))
            .arg(kNumbersWalked);
    // Past the walk: the number after the highest used one, when that one is free.
    const QString highest = QStringLiteral("SELECT MAX(v) AS m FROM (%1 UNION ALL %2) tops")
                                .arg(highestUsedSql(c, QStringLiteral("tbInvStockCard"), s.stockCardColumn,
                                                    numberText(c, first), false),
                                     highestUsedSql(c, QStringLiteral("tbInvDocumentClaim"), QStringLiteral("DocumentNumber"),
                                                    numberText(c, first), true));
    const QString jump = QStringLiteral("(SELECT h.m + 1 FROM (%1) h WHERE h.m IS NOT NULL AND %2 = 0)")
                             .arg(highest, usedFlag(QStringLiteral("h.m + 1")));
    QVariantMap binds = seriesBinds(c, s);
    QStringList keys;
    for (int k = 0; k < r.keyColumns.size(); ++k) {
        const QString name = QStringLiteral("CounterKey%1").arg(k);
        keys << r.keyColumns[k] + QStringLiteral(" = :") + name;
        binds.insert(name, r.keyValues.value(k));
    }
    const QString where = keys.join(QStringLiteral(" AND "));
    const QString sql = QStringLiteral("WITH held AS (SELECT COALESCE(%2, %6) AS v FROM %1 WHERE %5%7) "
                                       "UPDATE %1 SET %2 = COALESCE(COALESCE((WITH RECURSIVE walk(n, used, digits, steps) AS (%3) "
                                       "SELECT MIN(n) FROM walk WHERE used = 0), %4) + 1, -1) WHERE %5 RETURNING %2 - 1")
                            .arg(r.table, r.valueColumn, walk, jump, where, QString::number(r.initial),
                                 c.isSQLite() ? QString() : QStringLiteral(" FOR UPDATE"));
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
        // No row: none yet, or on a shared server one that another save's update let go by (or
        // that would have gone below zero, see findAndAdvance); the next try reads afresh.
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
    SaveKeys::instance().noteClaimed(c, kind, reserved, idNum);
    return reserved;
}

bool reserveUnpostedDocumentNumber(Connection& c, const QString& kind, const QString& number, const PostedNumbers& posted,
                                   const QString& idNum, const QString& claimedBy) {
    const QString trimmed = number.trimmed();
    QVariantList binds{kind, trimmed, idNum.trimmed(), claimedBy};
    if (claimMomentBound(c))
        binds << c.serverNow();
    binds << trimmed;
    const bool reserved =
        c.execute(QStringLiteral("INSERT INTO tbInvDocumentClaim (Kind, DocumentNumber, IdNum, ClaimedBy, ClaimedAt) "
                                 "SELECT ?, ?, ?, ?, %1 WHERE NOT EXISTS (SELECT 1 FROM %2 WHERE %3 = ?) "
                                 "ON CONFLICT (Kind, DocumentNumber) DO NOTHING")
                      .arg(claimMoment(c), posted.table, posted.column),
                  binds) == 1;
    if (reserved)
        SaveKeys::instance().noteClaimed(c, kind, {trimmed}, idNum);
    return reserved;
}

bool documentNumberReserved(Connection& c, const QString& kind, const QString& number) {
    return !c.query(QStringLiteral("SELECT 1 FROM tbInvDocumentClaim WHERE Kind = ? AND DocumentNumber = ?"),
                    {kind, number.trimmed()})
                .isEmpty();
}

} // namespace qx::hospitaldb
