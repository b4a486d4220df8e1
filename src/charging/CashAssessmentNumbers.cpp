/*
 * Hands out numbers for cash billing documents from counters in the single row (id 1) of
 * billing.tbAssessmentNum. A claim opens a transaction, reads the counter, picks where to start,
 * then tests a window of candidates in one query against the table where posted numbers stand and
 * against tbInvDocumentClaim. Free candidates are reserved through hospitaldb, and the counter is
 * written past the last number looked at before the commit. Each series is a static description
 * naming its counter column, prefix, digit width, claim kind and posted table. A typed pre-printed
 * number and a sales invoice number skip the window and are reserved directly.
 */
#include "charging/CashAssessmentNumbers.h"

#include "components/AppError.h"
#include "components/Connection.h"
#include "components/RowBatches.h"
#include "hospitaldb/DocumentCounter.h"
#include "hospitaldb/StockCardKinds.h"

#include <QSet>

#include <algorithm>
#include <bit>

namespace qx {

namespace {

const QString kAssessmentNumTable = QStringLiteral("billing.tbAssessmentNum");
const QString kAssessmentClaimKind = QStringLiteral("PA");
using hospitaldb::kSalesInvoiceClaimKind;
const QString kCreditAdviseClaimKind = QStringLiteral("CA");
const QString kCashCreditMemoClaimKind = QStringLiteral("CC");
const QString kSurchargeClaimKind = QStringLiteral("SU");
// A run of this many taken numbers in a row ends the claim with an error instead of searching on
// forever; any free number resets the run.
constexpr int kMaxBillingClaimTries = 1000;

// Points the counter read at the given column of the row whose id is 1.
hospitaldb::CounterRow billingCounterRow(const QString& column) {
    return {kAssessmentNumTable, column, {QStringLiteral("id")}, {1}, 0};
}

// The width is a minimum, never a cut: prefix PH, width 6 and n 42 give PH000042, width 0 gives
// PH42, and 1234567 at width 6 gives PH1234567.
QString billingNumber(const BillingNumberSeries& s, qint64 n) {
    return s.prefix + QStringLiteral("%1").arg(n, s.width, 10, QLatin1Char('0'));
}

// One past the largest reference tail (after its first two characters) made of digits only.
qint64 nextAfterLargestTail(Connection& con, const BillingNumberSeries& s) {
    // Each posted reference is read once; null references are left out.
    const Recordset rs = con.query(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 IS NOT NULL").arg(s.postedColumn, s.postedTable));
    qint64 largest = 0;
    for (int r = 0; r < rs.recordCount(); ++r) {
        // The first two characters are dropped whatever the prefix: PH000123 leaves 000123, which
        // reads as 123.
        const QString tail = rs.valueAt(r, 0).toString().trimmed().mid(2);
        // At most 18 digits so that toLongLong stays within qint64, and ASCII only because isDigit
        // also accepts other scripts' digits.
        bool digits = !tail.isEmpty() && tail.size() <= 18;
        for (QChar ch : tail)
            digits = digits && ch.isDigit() && ch.unicode() < 128;
        if (digits)
            largest = std::max(largest, tail.toLongLong());
    }
    // With no numeric reference at all this gives 1.
    return largest + 1;
}

// Where a claim starts from the counter's value (see BillingNumberSeries::Zero).
qint64 firstBillingCandidate(Connection& con, const BillingNumberSeries& s, qint64 counter) {
    // Worked through: counter 0 with PastLargestTail and PH000123 the largest gives 124; One gives
    // 1; AsIs gives 0; a positive counter is used as it stands, and a negative one under AsIs
    // becomes 0.
    if (counter <= 0 && s.zero == BillingNumberSeries::Zero::PastLargestTail)
        return nextAfterLargestTail(con, s);
    if (counter <= 0 && s.zero == BillingNumberSeries::Zero::One)
        return 1;
    return std::max<qint64>(counter, 0);
}

// The numbers a claim of `wanted` tests at once from n: a few more than wanted, so that a taken
// number or two costs no second look, in a handful of statement shapes.
QStringList billingWindow(const BillingNumberSeries& s, qint64 n, int wanted) {
    // A power of two from 8 to 256, so the IN lists take only a few shapes: wanted 1 gives
    // bit_ceil(2) = 2, raised to 8; wanted 10 gives 16; wanted 300 gives 512, cut to 256.
    const int size = int(std::clamp(std::bit_ceil(unsigned(wanted) + 1), 8u, 256u));
    QStringList window;
    for (int i = 0; i < size; ++i)
        window << billingNumber(s, n + i);
    return window;
}

// Which of the numbers stand where posted ones do or are held by a save, in one statement.
QSet<QString> takenBillingNumbers(Connection& con, const BillingNumberSeries& s, const QStringList& numbers) {
    // The binds follow the placeholders: the numbers for the first IN, the claim kind, then the
    // numbers again for the second IN.
    QVariantList binds;
    for (const QString& number : numbers)
        binds << number;
    binds << s.claimKind;
    for (const QString& number : numbers)
        binds << number;
    const QString in = placeholderList(int(numbers.size()));
    // UNION returns each taken number once, whether it is posted, held by a claim, or both.
    const Recordset rs = con.query(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IN (%3) UNION "
                                                  "SELECT DocumentNumber FROM tbInvDocumentClaim WHERE Kind = ? AND DocumentNumber IN (%3)")
                                       .arg(s.postedColumn, s.postedTable, in),
                                   binds);
    QSet<QString> taken;
    for (int r = 0; r < rs.recordCount(); ++r)
        taken.insert(rs.valueAt(r, 0).toString());
    return taken;
}

void setBillingCounter(Connection& con, const QString& column, qint64 value) {
    con.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE id = 1").arg(kAssessmentNumTable, column), {value});
}

// Never returns, so a caller's code after it is not reached.
[[noreturn]] void noNumber(const QString& why) {
    throw AppError(kDbErrorNumber, QStringLiteral("CashAssessmentNumbers"), why);
}

} // namespace

// Built once on first use; every caller gets the same object.
const BillingNumberSeries& AssessmentNumberSeries() {
    static const BillingNumberSeries s{QStringLiteral("assessmentnum"), QStringLiteral("PH"), 6, kAssessmentClaimKind,
                                       QStringLiteral("billing.tbCashAssessment"), QStringLiteral("RefNum")};
    return s;
}

const BillingNumberSeries& PreNumberedAssessmentSeries() {
    static const BillingNumberSeries s{QStringLiteral("PreNumberAssessment"), QStringLiteral("PH"), 8, kAssessmentClaimKind,
                                       QStringLiteral("billing.tbCashAssessment"), QStringLiteral("RefNum")};
    return s;
}

const BillingNumberSeries& CreditAdviseNumberSeries() {
    static const BillingNumberSeries s{QStringLiteral("CMAdviseNum"), QStringLiteral("PH"), 0, kCreditAdviseClaimKind,
                                       QStringLiteral("billing.tbCashCreditAdvise"), QStringLiteral("AdviseNo"),
                                       BillingNumberSeries::Zero::One};
    return s;
}

const BillingNumberSeries& CashCreditMemoNumberSeries() {
    static const BillingNumberSeries s{QStringLiteral("CMNumber"), QStringLiteral("CM"), 0, kCashCreditMemoClaimKind,
                                       QStringLiteral("tbInvStockCard"), QStringLiteral("CreditMemoNum"),
                                       BillingNumberSeries::Zero::AsIs};
    return s;
}

// Shares the assessmentnum counter with AssessmentNumberSeries, so a claim in either series moves
// the counter both read.
const BillingNumberSeries& SurchargeNumberSeries() {
    static const BillingNumberSeries s{QStringLiteral("assessmentnum"), QStringLiteral("SU"), 0, kSurchargeClaimKind,
                                       QStringLiteral("billing.tbCashAssessment"), QStringLiteral("RefNum"),
                                       BillingNumberSeries::Zero::One};
    return s;
}

std::optional<qint64> BillingCounterValue(Connection& con, const QString& counterColumn) {
    return hospitaldb::readCounter(con, billingCounterRow(counterColumn));
}

QString ClaimBillingNumber(Connection& con, const BillingNumberSeries& s, const QString& idNum, const QString& claimedBy) {
    // With a count of 1 the list holds one number when the call returns; a failure throws instead.
    return ClaimBillingNumbers(con, s, 1, idNum, claimedBy).constFirst();
}

QStringList ClaimBillingNumbers(Connection& con, const BillingNumberSeries& s, int count, const QString& idNum,
                                const QString& claimedBy) {
    QStringList claimed;
    // Zero or a negative count claims nothing, opens no transaction and leaves the counter as it
    // is.
    if (count <= 0)
        return claimed;
    // The reservations and the counter's move commit together or not at all.
    Transaction tx(con);
    const std::optional<qint64> counter = BillingCounterValue(con, s.counterColumn);
    if (!counter)
        noNumber(QStringLiteral("The number counter of the cash assessments is missing."));
    // The counter is read once per call; from here on n only moves forward.
    qint64 n = firstBillingCandidate(con, s, *counter);
    int takenInARow = 0;
    while (claimed.size() < count) {
        // The window is sized for the numbers still wanted, so a later pass after reservations
        // fell short tests fewer.
        const int wanted = count - int(claimed.size());
        const QStringList window = billingWindow(s, n, wanted);
        const QSet<QString> taken = takenBillingNumbers(con, s, window);
        QStringList free;
        for (const QString& number : window) {
            // n moves past every number looked at, so after a break it stands one past the last
            // free one taken. Counter 5, two wanted, 5 taken, 6 and 7 free: the pass gives 6 and 7
            // and leaves n at 8, not at 13.
            ++n;
            if (taken.contains(number)) {
                if (++takenInARow >= kMaxBillingClaimTries)
                    noNumber(QStringLiteral("No free number was found. Please check the number counter."));
                continue;
            }
            takenInARow = 0;
            free << number;
            // Numbers past the last one needed stay untouched and are not skipped by the counter.
            if (free.size() == wanted)
                break;
        }
        // A number another save recorded since the window was read is skipped like a taken one.
        claimed += hospitaldb::reserveDocumentNumbers(con, s.claimKind, free, idNum, claimedBy);
    }
    // n is one past the last number claimed: every number of the last window's run was recorded.
    setBillingCounter(con, s.counterColumn, n);
    tx.commit();
    return claimed;
}

bool ClaimTypedPreNumber(Connection& con, const QString& typed, const QString& idNum, const QString& claimedBy) {
    const BillingNumberSeries& s = PreNumberedAssessmentSeries();
    const QString number = typed.trimmed();
    // The digits after the prefix: PH00001234 gives 00001234, and later a next of 1235.
    const QString digits = number.mid(s.prefix.size());
    bool numeric = number.startsWith(s.prefix) && !digits.isEmpty() && digits.size() <= 18;
    for (QChar ch : digits)
        numeric = numeric && ch.isDigit() && ch.unicode() < 128;
    if (!numeric)
        noNumber(QStringLiteral("Cash slip number is not valid. Pls Check!"));
    Transaction tx(con);
    // Read before the reservation; without the row the number is still reserved, but no counter is
    // moved.
    const std::optional<qint64> counter = BillingCounterValue(con, s.counterColumn);
    if (!hospitaldb::reserveUnpostedDocumentNumber(con, s.claimKind, number, {s.postedTable, s.postedColumn}, idNum, claimedBy))
        return false;
    // Only raises the counter: typing PH00000050 with the counter at 30 moves it to 51, and with
    // the counter at 80 leaves 80.
    const qint64 next = digits.toLongLong() + 1;
    if (counter && next > *counter)
        setBillingCounter(con, s.counterColumn, next);
    tx.commit();
    return true;
}

bool ClaimSalesInvoiceNumber(Connection& con, const QString& number, const QString& idNum, const QString& claimedBy) {
    // Trimmed, so surrounding spaces do not make a different number from the one stored.
    const QString trimmed = number.trimmed();
    Transaction tx(con);
    const bool reserved = hospitaldb::reserveUnpostedDocumentNumber(
        con, kSalesInvoiceClaimKind, trimmed, {QStringLiteral("tbInvStockCard"), QStringLiteral("RefNum")}, idNum, claimedBy);
    // A number found taken wrote nothing: the save around may go on with another.
    tx.commit();
    return reserved;
}

// Only pharmacy lines (RevenueID PH) count; LIMIT 1 because one line settles it.
bool AssessmentSlipExists(Connection& con, const QString& number) {
    return !con.query(QStringLiteral("SELECT 1 FROM billing.tbCashAssessment WHERE RefNum = ? AND RevenueID = 'PH' LIMIT 1"),
                      {number.trimmed()})
                .isEmpty();
}

} // namespace qx
