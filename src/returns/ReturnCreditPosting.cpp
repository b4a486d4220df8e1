/*
 * Posts credit memos for medicine taken back, through the charge-slip posting path. PostCreditMemo
 * picks a number series, either RequestCreditMemoSeries (a requested number first, else the
 * counter) or the plain counter series. It builds a ChargeSlipSave whose beforePosting hook checks
 * the lines and whose postLines hook appends stock cards stamped with the memo number, and commits
 * it in one transaction. NetIssuedQuantities sums, per patient, slip and item, what is still
 * issued, and checkLines refuses any credit beyond it. The slip-item helpers run one statement
 * over many (slip, item) pairs in chunks.
 */
#include "returns/ReturnCreditPosting.h"

#include "charging/ChargePosting.h"
#include "charging/PrintStaging.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "components/RowBatches.h"
#include "hospitaldb/DocumentCounter.h"
#include "platform/Values.h"

#include <QSet>
#include <QStringList>
#include <memory>

namespace qx {

namespace {
// An empty string when the position holds no value.
QString argText(const DrugCatalog::StockCardArgs& args, int position) {
    const std::optional<QVariant>& value = args[position];
    return value ? value->toString() : QString();
}

// The message is the line's name followed by the reason, shown with an exclamation box.
[[noreturn]] void refuse(const CreditLine& line, const QString& why) {
    throw SaveRefused{SaveRefusal{line.name + why, vbExclamation, QString(), nullptr}};
}

// The sql carries one %1 for its value rows. Each chunk's binds are the fixed binds followed by
// the chunk's pairs: with binds {x} and pairs (s1,i1),(s2,i2), they are x, s1, i1, s2, i2, under
// two rows of two placeholders.
template <typename Run>
void forEachSlipItemChunk(const QString& sql, const QVariantList& binds, const QVector<SlipItem>& slipItems, Run&& run) {
    forEachRowChunk(int(slipItems.size()), [&](int first, int count) {
        QVariantList all = binds;
        for (int i = first; i < first + count; ++i)
            all << slipItems.at(i).first << slipItems.at(i).second;
        run(sql.arg(valueRows(count, 2)), all);
    });
}

// The patient id is trimmed here; the slip and item accessors trim their own values.
IssuedItem issueOf(const CreditLine& line) {
    return {Trim(line.patientId().trimmed()), line.chargeSlip(), line.itemCode()};
}

// Every line's item still in the catalogue, and no issue credited beyond what is left of it; each
// read once for all lines, the first line at fault named.
void checkLines(Connection& con, DrugCatalog::Drug& drug, const CreditMemoSave& save) {
    // One catalogue lookup for every code; the first line whose code is missing stops the save.
    if (save.itemsStillFound) {
        QStringList codes;
        for (const CreditLine& line : save.lines)
            codes << line.itemCode();
        const QSet<QString> found = drug.DrugsFound(codes);
        for (const CreditLine& line : save.lines)
            if (!found.contains(line.itemCode()))
                refuse(line, QStringLiteral(" is no longer found at this location.  Please check."));
    }
    if (!save.withinNetIssued || save.lines.empty())
        return;
    QVector<IssuedItem> issues;
    for (const CreditLine& line : save.lines)
        issues << issueOf(line);
    // Every asked issue has an entry, 0 when it has no stock-card rows.
    const QMap<IssuedItem, double> left = NetIssuedQuantities(con, issues);
    // Lines of one issue count together.
    QMap<IssuedItem, double> credited;
    for (const CreditLine& line : save.lines) {
        const IssuedItem issue = issueOf(line);
        // With 5 left and two lines of 3 on one issue, the first totals 3 and passes, and the
        // second reaches 6 and is refused.
        credited[issue] += line.quantity();
        // Quantities are whole or a few decimals: a hair of rounding is not a surplus.
        if (credited[issue] > left.value(issue) + 1e-9)
            refuse(line, QStringLiteral(" is more than what is left to take back of charge slip ") + line.chargeSlip() +
                             QStringLiteral(" (") + Text(left.value(issue)) + QStringLiteral(").  Please check."));
    }
}
} // namespace

// The stock-card argument positions used: 2 patient, 3 item, 5 slip, 6 quantity.
QString CreditLine::patientId() const { return argText(args, 2); }
QString CreditLine::itemCode() const { return Trim(argText(args, 3)); }
QString CreditLine::chargeSlip() const { return Trim(argText(args, 5)); }
// A line with no quantity counts as 0.
double CreditLine::quantity() const { return args[6] ? args[6]->toDouble() : 0; }

// 0 when nothing of the issue is on the stock card.
double NetIssuedQuantity(Connection& con, const QString& patientId, const QString& chargeSlip, const QString& itemCode) {
    const IssuedItem issue{Trim(patientId), Trim(chargeSlip), Trim(itemCode)};
    return NetIssuedQuantities(con, {issue}).value(issue);
}

QMap<IssuedItem, double> NetIssuedQuantities(Connection& con, const QVector<IssuedItem>& issues) {
    QMap<IssuedItem, double> left;
    QStringList patients, slips, items;
    // Keeps each list free of duplicates in first-seen order, so each value is bound once.
    const auto once = [](QStringList& list, const QString& value) {
        if (!list.contains(value))
            list << value;
    };
    for (const auto& [patient, slip, item] : issues) {
        left.insert({Trim(patient), Trim(slip), Trim(item)}, 0);
        once(patients, Trim(patient));
        once(slips, Trim(slip));
        once(items, Trim(item));
    }
    // No issues asked: no query is run.
    if (left.isEmpty())
        return left;
    QVariantList binds;
    // The bind order slips, items, patients follows the IN lists of RefNum, ItemID and IdNum in
    // the statement.
    for (const QStringList* list : {&slips, &items, &patients})
        for (const QString& value : *list)
            binds << value;
    // Every slip x item x patient of the save: a few more lines than its issues, found on the
    // slip's index; the sums are kept for the issues asked.
    const QString of = QStringLiteral("FROM tbInvStockCard WHERE RefNum IN (%1) AND ItemID IN (%2) AND IdNum IN (%3) ")
                           .arg(placeholderList(int(slips.size())), placeholderList(int(items.size())),
                                placeholderList(int(patients.size())));
    // Inside a transaction, except on SQLite, the issue rows are locked in id order before they
    // are summed, so another save on the same issue waits for this one.
    if (con.inTransaction() && !con.isSQLite())
        con.query(QStringLiteral("SELECT id ") + of + QStringLiteral("AND SummaryCode = 'PH' ORDER BY id FOR UPDATE"), binds);
    // Returns carry 'PC'; corrections are told by their kind of line, whatever code they carry.
    const Recordset rs = con.query(
        QStringLiteral("SELECT IdNum, RefNum, ItemID, COALESCE(SUM(CASE WHEN SummaryCode = 'PC' OR PostOrReturn IN (2, 3) "
                       "THEN -Quantity ELSE Quantity END), 0) AS Net ") +
            of + QStringLiteral("AND (SummaryCode IN ('PH', 'PC') OR PostOrReturn IN (2, 3)) GROUP BY IdNum, RefNum, ItemID"),
        binds);
    // Rows for slip, item and patient combinations not among the asked issues find no key and are
    // dropped.
    for (int r = 0; r < rs.recordCount(); ++r) {
        const auto it = left.find({rs.valueAt(r, 0).toString(), rs.valueAt(r, 1).toString(), rs.valueAt(r, 2).toString()});
        if (it != left.end())
            *it += rs.valueAt(r, 3).toDouble();
    }
    return left;
}

// One pair per line, in line order, duplicates kept.
QVector<SlipItem> SlipItemsOf(const std::vector<CreditLine>& lines) {
    QVector<SlipItem> slipItems;
    for (const CreditLine& line : lines)
        slipItems.push_back({line.chargeSlip(), line.itemCode()});
    return slipItems;
}

void ExecuteOverSlipItems(Connection& con, const QString& sql, const QVariantList& binds,
                          const QVector<SlipItem>& slipItems) {
    forEachSlipItemChunk(sql, binds, slipItems, [&](const QString& chunk, const QVariantList& all) { con.execute(chunk, all); });
}

QSet<SlipItem> QuerySlipItems(Connection& con, const QString& sql, const QVariantList& binds,
                              const QVector<SlipItem>& slipItems) {
    QSet<SlipItem> found;
    forEachSlipItemChunk(sql, binds, slipItems, [&](const QString& chunk, const QVariantList& all) {
        const Recordset rs = con.query(chunk, all);
        for (int r = 0; r < rs.recordCount(); ++r)
            found.insert({rs.valueAt(r, 0).toString(), rs.valueAt(r, 1).toString()});
    });
    return found;
}

// The remarks go both on the memo's stock-card rows and on its print rows.
void SetCreditMemoRemarks(Connection& con, const QString& number, const QString& remarks) {
    con.execute(QStringLiteral("UPDATE tbInvStockCard SET Remarks = ? WHERE CreditMemoNum = ?"), {remarks, number});
    con.execute(QStringLiteral("UPDATE tbPharmaCMPrint SET Remarks = ? WHERE RefNum = ?"), {remarks, number});
}

RequestCreditMemoSeries::RequestCreditMemoSeries(Connection& con, DrugCatalog::ChargeslipNumbers& numbers,
                                                 CreditMemoSeries::Kind kind, QString requestNumber)
    : con_(con), numbers_(numbers), fallback_(numbers, kind), kind_(kind), requestNumber_(std::move(requestNumber)) {}

// A blank request falls back to the counter's number.
QString RequestCreditMemoSeries::current() {
    return Trim(requestNumber_).isEmpty() ? fallback_.current() : Trim(requestNumber_);
}

// The requested number is used only when no memo has it yet and its reservation succeeds;
// otherwise the counter series claims one.
QString RequestCreditMemoSeries::claim(const QString& idNum, const QString& claimedBy) {
    const QString request = Trim(requestNumber_);
    const QString kind = kind_ == CreditMemoSeries::Kind::CreditMemo ? QStringLiteral("CM") : QStringLiteral("AS");
    if (!request.isEmpty() && !CreditMemoExists(con_, request) &&
        hospitaldb::reserveDocumentNumber(con_, kind, request, idNum, claimedBy)) {
        // The counter moves on once, as when its own number is used.
        if (kind_ == CreditMemoSeries::Kind::CreditMemo)
            numbers_.UpdateCreditMemo();
        else
            numbers_.UpdateAdjustmentSlip();
        return request;
    }
    return fallback_.claim(idNum, claimedBy);
}

CreditMemoPosted PostCreditMemo(Connection& con, DrugCatalog::Drug& drug, const CreditMemoSave& save) {
    std::unique_ptr<NumberSeries> series;
    if (save.numberPolicy == CreditNumberPolicy::RequestNumberFirst)
        series = std::make_unique<RequestCreditMemoSeries>(con, drug.Chargeslip(), save.kind, save.requestNumber);
    else
        series = std::make_unique<CreditMemoSeries>(drug.Chargeslip(), save.kind);

    ChargeSlipSave slip;
    slip.series = series.get();
    slip.drug = &drug;
    slip.idNum = save.idNum;
    slip.claimedBy = save.claimedBy;
    slip.shownNumber = save.shownNumber;
    // Position 25 of the stock-card arguments, where postLines also writes the memo number.
    slip.slipPosition = 25;
    // The caller's hook runs first, then the line checks, on the posting's own connection.
    slip.beforePosting = [&](Connection& c) {
        if (save.beforePosting)
            save.beforePosting(c);
        checkLines(c, drug, save);
    };
    for (const CreditLine& line : save.lines) {
        PostingLine posting;
        posting.row = line.row;
        posting.args = line.args;
        posting.itemCode = line.itemCode();
        posting.location = argText(line.args, kStockCardLocation);
        slip.lines.push_back(posting);
    }
    // Called with the claimed memo number and the lines to write.
    slip.postLines = [&](Connection& c, const QString& number, const std::vector<PostingLine>& posting) {
        // The memo prints from what this save stages under the workstation, and only that.
        if (!save.stagingKey.isEmpty())
            EraseCreditMemoPrint(c, save.stagingKey, save.idNum, number);
        // Only the lines given: a lost save may have posted the others.
        std::vector<CreditLine> given;
        // Keeps only the save's lines whose row is among those handed to this call.
        for (const CreditLine& line : save.lines)
            if (std::any_of(posting.begin(), posting.end(), [&](const PostingLine& p) { return p.row == line.row; }))
                given.push_back(line);
        QVector<DrugCatalog::StockCardArgs> lines;
        for (const CreditLine& line : given) {
            DrugCatalog::StockCardArgs args = line.args;
            args[25] = QVariant(number);
            lines.push_back(args);
        }
        drug.AppendStockCards(lines);
        if (save.afterLines)
            save.afterLines(c, number, given);
        if (save.afterLine)
            for (const CreditLine& line : given)
                save.afterLine(c, number, line);
    };

    // The commit follows afterPosting, so a throw from posting or from that hook skips it.
    Transaction tx(con);
    const ChargeSlipPosted posted = PostChargeSlip(con, slip);
    CreditMemoPosted result{posted.slipNumber, posted.rows};
    if (save.afterPosting)
        save.afterPosting(con, result.posted() ? result.number : QString());
    tx.commit();
    return result;
}

// The result stays empty unless PostCreditMemo returns normally.
std::optional<CreditMemoPosted> PostCreditMemoOrTell(Connection& con, DrugCatalog::Drug& drug,
                                                     const CreditMemoSave& save) {
    std::optional<CreditMemoPosted> posted;
    RunSaveOrTell([&] { posted = PostCreditMemo(con, drug, save); });
    return posted;
}

} // namespace qx
