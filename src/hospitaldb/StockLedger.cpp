/*
 * Posts stock-card lines and keeps the stock on hand in tbInvent in step with them.
 * postStockCardEntry handles one line: it moves the stock row first, and the lock that move takes
 * orders the sequence-number subquery that follows. postStockCardEntries handles many lines: it
 * locks every stock row it touches in key order, works out balances and sequence numbers in
 * memory, and writes the lines and the final stock in batched statements. Both trim the code
 * columns, choose each line's patient kind with one lookup, and mark served, in the same
 * transaction, the transcriptions their request numbers serve. markRequestsServed separately
 * stamps nursing requests as processed, grouped by user and moment.
 */
#include "hospitaldb/StockLedger.h"
#include "hospitaldb/StockCardKinds.h"
#include "hospitaldb/TranscriptionLines.h"
#include "components/AppError.h"
#include "components/RowBatches.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>

namespace qx::hospitaldb {

namespace {

// An invalid date goes to the database as Null rather than as an invalid timestamp; only
// reportDate goes through this, since transDate falls back to the server clock instead.
QVariant dateOrNull(const QDateTime& d) { return d.isValid() ? QVariant(d) : QVariant(); }

// The columns of a stock-card line in the order rowValues gives them.
const QStringList& stockCardColumns() {
    // Built once on first call. The order must match rowValues field for field, because both the
    // batch insert and the one-line statement bind values by position; of its 45 names,
    // SequenceNumber sits at index 12.
    static const QStringList columns = QStringLiteral(
        "RefNum ItemID IdNum HospNum SummaryCode RevenueID LocationID TransDate Quantity QuantityRec Amount Balance "
        "SequenceNumber CreditMemoNum AuxValue UserID DosageID RequestByID TargetLocationID RoomID Shift ClinicID "
        "ItemType Remarks RequestNumber InOut Communication PostOrReturn DispenserCode Sequence AcctNum CashName "
        "CashAddress CashDoctor ReportDate Senior DisCompute PackageID DiscountRevenueID Discount VATAmount NetAmount "
        "VATExempt CashIDnum PatientKind")
        .split(QLatin1Char(' '));
    return columns;
}
// Position of SequenceNumber in stockCardColumns, counted from 0; postStockCardEntry swaps that
// slot for a subquery, so moving the column means changing this too.
constexpr int kSequenceColumn = 12;

// Gives one value per stockCardColumns entry, in the same order. The time, balance, sequence
// number and patient kind depend on the posting rather than the entry, so the caller passes them;
// booleans go out as 1 or 0.
QVariantList rowValues(const StockCardEntry& e, const QDateTime& when, double balance, const QVariant& sequenceNumber,
                       const QString& patientKind) {
    return {e.refNum, e.itemId, e.idNum, e.hospNum, e.summaryCode, e.revenueId, e.locationId, when, e.quantity,
            e.quantityRec, e.amount, balance, sequenceNumber, e.creditMemoNum, e.auxValue, e.userId, e.dosageId,
            e.requestById, e.targetLocationId, e.roomId, e.shift, e.clinicId, e.itemType, e.remark, e.requestNumber,
            e.inOut, e.communication, e.postOrReturn, e.dispenserCode, e.sequence, e.acctNum, e.cashName,
            e.cashAddress, e.cashDoctor, dateOrNull(e.reportDate), e.senior ? 1 : 0, e.disCompute ? 1 : 0,
            e.packageId, e.discountRevenueId, e.discount, e.vatAmount, e.netAmount, e.vatExempt ? 1 : 0,
            e.cashIdNum, patientKind};
}

// The patient kind each line is posted for, by the rule of patientKindSql: an in-patient's line
// 'I'; the cash customer's, or one of a cash document (recorded, or claimed by this save before
// it posts its lines), 'C'; any other its InOut. One look-up of the lines' documents.
QStringList patientKinds(Connection& c, const QVector<const StockCardEntry*>& lines) {
    // Lines of an in-patient or of the cash customer get their kind with no lookup; only the other
    // lines can turn out to be cash through their document.
    const auto mayBeCash = [](const StockCardEntry& e) { return e.inOut != kInPatientKind && e.idNum != kCashCustomerId; };
    QStringList documents;
    for (const StockCardEntry* e : lines)
        if (mayBeCash(*e) && !e->refNum.isNull() && !documents.contains(e->refNum))
            documents << e->refNum;
    // Holds the document numbers found as a sales invoice, a pharmacy cash slip, or a receipt or
    // sales-invoice claim; a Null refNum was never collected, so its line never counts as cash.
    QSet<QString> cashDocuments;
    forEachRowChunk(int(documents.size()), [&](int first, int count) {
        const QVariantList numbers(documents.begin() + first, documents.begin() + first + count);
        // The placeholder list appears three times, so the binds repeat the chunk's numbers three
        // times, with the two claim kinds bound between the second and third copies for the Kind
        // IN (?, ?) test.
        Recordset rs = c.query(QStringLiteral("SELECT SINumber FROM tbInvSalesInvoice WHERE SINumber IN (%1) "
                                              "UNION SELECT CISlip FROM tbPharmaCashStockCard WHERE CISlip IN (%1) "
                                              "UNION SELECT DocumentNumber FROM tbInvDocumentClaim "
                                              "WHERE Kind IN (?, ?) AND DocumentNumber IN (%1)")
                                   .arg(placeholderList(count)),
                               numbers + numbers + QVariantList{kReceiptClaimKind, kSalesInvoiceClaimKind} + numbers);
        for (int r = 0; r < rs.recordCount(); ++r)
            cashDocuments.insert(rs.valueAt(r, 0).toString());
    });
    // Gives one kind per line in the order given, so callers can index the result by line
    // position: a line whose refNum was found above gets the cash kind, and one not found keeps
    // its own InOut.
    QStringList kinds;
    for (const StockCardEntry* e : lines)
        kinds << (!mayBeCash(*e)                      ? (e->inOut == kInPatientKind ? kInPatientKind : kCashKind)
                  : cashDocuments.contains(e->refNum) ? kCashKind
                                                      : e->inOut);
    return kinds;
}

// Lines are stored with trimmed codes, so that readers find a patient's or an item's lines
// through the plain index on the column (a trimmed lookup could use none).
QString storedCode(const QString& s) { return s.isNull() ? s : s.trimmed(); }
// Takes the entry by value and returns the trimmed copy, so the caller's entry is left as it was.
// A Null code stays Null rather than becoming empty, which keeps the Null tests on key parts
// meaningful.
StockCardEntry storedForm(StockCardEntry e) {
    for (QString* code : {&e.refNum, &e.itemId, &e.idNum, &e.hospNum, &e.summaryCode, &e.locationId})
        *code = storedCode(*code);
    return e;
}

// Text keys compare as the database compares them: a Null part never equals anything.
bool hasNullPart(std::initializer_list<const QString*> parts) {
    for (const QString* p : parts)
        if (p->isNull())
            return true;
    return false;
}
// Ends each part with the 0x1F separator so parts cannot run together: ('ab','c') and ('a','bc')
// give different keys. A Null part joins like an empty one, which is why sequence keys are tested
// with hasNullPart first.
QString joinedKey(std::initializer_list<QString> parts) {
    QString key;
    for (const QString& p : parts)
        key += p + QChar(0x1F);
    return key;
}

// The transcribed lines the posted lines serve (by their request numbers) are marked served in
// the same save, so a line stops waiting exactly when a stock-card line carries its request.
void markTranscriptionsServed(Connection& c, const QStringList& requestNumbers) {
    // Empty and Null request numbers are skipped, and so are repeats, so each request is bound
    // once. Only rows still at Served = 0 are updated, so a request that was already served keeps
    // its row unchanged.
    QStringList requests;
    for (const QString& request : requestNumbers)
        if (!request.isEmpty() && !requests.contains(request))
            requests << request;
    forEachRowChunk(int(requests.size()), [&](int first, int count) {
        c.execute(QStringLiteral("UPDATE tbPharmaTranscription SET Served = 1 WHERE RequestNum IN (%1) AND Served = 0")
                      .arg(placeholderList(count)),
                  QVariantList(requests.begin() + first, requests.begin() + first + count));
    });
}

// The stock of one item at one location during a batch save: onHand starts as the locked row's
// value and then carries the running balance as each line's delta is added.
struct StockRow {
    QString itemId, locationId;
    double onHand = 0;
};

// Creates missing stock rows and locks all of them (in key order, so that two saves never wait on
// each other crosswise); gives each row's stock on hand.
void lockStockRows(Connection& c, std::map<QString, StockRow>& rows) {
    // The rows are taken in std::map order, sorted by the joined item-location key; that fixed
    // order is what keeps concurrent saves from locking the same rows crosswise.
    QVector<StockRow*> ordered;
    for (auto& [key, row] : rows)
        ordered << &row;
    QHash<QString, StockRow*> byKey;
    for (StockRow* r : ordered)
        byKey.insert(joinedKey({r->itemId, r->locationId}), r);
    forEachRowChunk(int(ordered.size()), [&](int first, int count) {
        QVariantList binds;
        for (int i = first; i < first + count; ++i)
            binds << ordered[i]->itemId << ordered[i]->locationId << 0.0;
        // The no-op DO UPDATE is what makes an existing row come back through RETURNING and stay
        // locked for the rest of the transaction; DO NOTHING would return only the new rows. New
        // rows start at 0.
        Recordset rs = c.query(QStringLiteral("INSERT INTO tbInvent (ItemID, LocationID, OnHand) VALUES %1 "
                                              "ON CONFLICT (ItemID, LocationID) DO UPDATE SET OnHand = tbInvent.OnHand "
                                              "RETURNING ItemID, LocationID, OnHand")
                                   .arg(valueRows(count, 3)),
                               binds);
        // Rows come back by key, not in bind order, so each one is matched to its StockRow through
        // byKey.
        for (int r = 0; r < rs.recordCount(); ++r)
            if (StockRow* row = byKey.value(joinedKey({rs.valueAt(r, 0).toString(), rs.valueAt(r, 1).toString()})))
                row->onHand = rs.valueAt(r, 2).toDouble();  // Null reads as 0, as COALESCE does
    });
}

// Writes each touched row's final onHand once all lines are counted, one upsert per chunk. Because
// lockStockRows locked these rows in the same transaction, no other save can change them between
// that read and this write.
void writeStockRows(Connection& c, const std::map<QString, StockRow>& rows) {
    QVector<const StockRow*> ordered;
    for (const auto& [key, row] : rows)
        ordered << &row;
    forEachRowChunk(int(ordered.size()), [&](int first, int count) {
        QVariantList binds;
        for (int i = first; i < first + count; ++i)
            binds << ordered[i]->itemId << ordered[i]->locationId << ordered[i]->onHand;
        c.execute(QStringLiteral("INSERT INTO tbInvent (ItemID, LocationID, OnHand) VALUES %1 "
                                 "ON CONFLICT (ItemID, LocationID) DO UPDATE SET OnHand = excluded.OnHand")
                      .arg(valueRows(count, 3)),
                  binds);
    });
}

// The last sequence number of each line key (slip, item, patient, code, location) on the card.
QHash<QString, qint64> lastSequences(Connection& c, const QVector<StockCardPosting>& lines) {
    // Narrows the query to the save's slips and items. A Null refNum can never match a key, so it
    // adds no slip, and a save made only of such lines runs no query.
    QStringList refNums, itemIds;
    for (const StockCardPosting& l : lines) {
        if (!l.entry.refNum.isNull() && !refNums.contains(l.entry.refNum))
            refNums << l.entry.refNum;
        if (!itemIds.contains(l.entry.itemId))
            itemIds << l.entry.itemId;
    }
    QHash<QString, qint64> last;
    if (refNums.isEmpty())
        return last;
    QVariantList binds;
    for (const QString& r : refNums)
        binds << r;
    for (const QString& i : itemIds)
        binds << i;
    // Grouping by all five key parts gives the highest sequence number per key, the same key the
    // WHERE of the one-line subquery in postStockCardEntry uses.
    Recordset rs = c.query(QStringLiteral("SELECT RefNum, ItemID, IdNum, SummaryCode, LocationID, MAX(SequenceNumber) "
                                          "FROM tbInvStockCard WHERE RefNum IN (%1) AND ItemID IN (%2) "
                                          "GROUP BY RefNum, ItemID, IdNum, SummaryCode, LocationID")
                               .arg(placeholderList(int(refNums.size())), placeholderList(int(itemIds.size()))),
                           binds);
    for (int r = 0; r < rs.recordCount(); ++r) {
        bool anyNull = false;
        QStringList parts;
        for (int col = 0; col < 5; ++col) {
            anyNull = anyNull || rs.valueAt(r, col).isNull();
            parts << rs.valueAt(r, col).toString();
        }
        // A group with any Null part is dropped: the one-line subquery compares with =, which
        // never matches a Null, so such lines always start again at 1.
        if (!anyNull)
            last.insert(joinedKey({parts[0], parts[1], parts[2], parts[3], parts[4]}), rs.valueAt(r, 5).toLongLong());
    }
    return last;
}

} // namespace

// Example: with OnHand 10 and delta -3 the update yields 7; with no row yet, a row holding -3 is
// inserted. COALESCE lets a Null OnHand count as 0. The delta is bound twice, once for the insert
// and once for the update.
double moveStockOnHand(Connection& c, const QString& itemId, const QString& locationId, double delta) {
    Recordset stock = c.query(
        QStringLiteral("INSERT INTO tbInvent (ItemID, LocationID, OnHand) VALUES (?, ?, ?) "
                       "ON CONFLICT (ItemID, LocationID) DO UPDATE SET OnHand = COALESCE(tbInvent.OnHand, 0) + ? "
                       "RETURNING OnHand"),
        {itemId, locationId, delta, delta});
    return stock.value(0).toDouble();
}

// Example: an issue of 5 gives -5, a credit or correction of 5 gives +5, and any other code gives
// 0 whatever the quantity.
double stockDeltaOf(const QString& summaryCode, double quantity) {
    if (summaryCode == kIssueCode)
        return -quantity;
    if (summaryCode == kCreditCode || summaryCode == kCorrectionCode)
        return quantity;
    return 0;
}

// Trims the codes first so the stored line and its sequence key use the same values
// postStockCardEntries would; an invalid transDate takes the server time at posting.
double postStockCardEntry(Connection& c, const StockCardEntry& entry, double stockDelta) {
    const StockCardEntry e = storedForm(entry);
    Transaction tx(c);
    const QDateTime when = e.transDate.isValid() ? e.transDate : c.serverNow();
    const double balance = moveStockOnHand(c, e.itemId, e.locationId, stockDelta);
    // The stock row locked above keeps two postings of the item at the location from taking
    // one sequence number.
    static const QString insert = [] {
        // Every column gets a ? except SequenceNumber, whose slot holds a subquery that takes five
        // binds of its own.
        QStringList marks(stockCardColumns().size(), QStringLiteral("?"));
        marks[kSequenceColumn] = QStringLiteral(
            "(SELECT COALESCE(MAX(SequenceNumber), 0) + 1 FROM tbInvStockCard WHERE RefNum = ? AND ItemID = ? "
            "AND IdNum = ? AND SummaryCode = ? AND LocationID = ?)");
        return QStringLiteral("INSERT INTO tbInvStockCard (%1) VALUES (%2)")
            .arg(stockCardColumns().join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }();
    // The sequence value given here only holds the slot and is removed just below.
    QVariantList values = rowValues(e, when, balance, QVariant(), patientKinds(c, {&e}).front());
    // The sequence slot is replaced by the five key values in subquery order, so the 45 values
    // become 49 binds: 44 plain marks plus the subquery's five.
    values.removeAt(kSequenceColumn);
    const QVariantList key{e.refNum, e.itemId, e.idNum, e.summaryCode, e.locationId};
    for (int i = 0; i < key.size(); ++i)
        values.insert(kSequenceColumn + i, key[i]);
    c.execute(insert, values);
    markTranscriptionsServed(c, {e.requestNumber});
    tx.commit();
    return balance;
}

// Works on a copy so the caller's lines are not trimmed in place.
QVector<double> postStockCardEntries(Connection& c, const QVector<StockCardPosting>& given) {
    QVector<StockCardPosting> lines = given;
    for (StockCardPosting& l : lines)
        l.entry = storedForm(l.entry);
    QVector<double> balances;
    if (lines.isEmpty())
        return balances;
    // Every line is checked before anything is written, so one bad line fails the whole save with
    // nothing posted.
    for (const StockCardPosting& l : lines)
        if (l.entry.itemId.isEmpty() || l.entry.locationId.isEmpty())
            throw AppError(kDbErrorNumber, QStringLiteral("StockLedger"),
                           QStringLiteral("A stock-card line needs an item code and a location."));
    if (lines.size() == 1)  // the one-line statements are fewer
        return {postStockCardEntry(c, lines.front().entry, lines.front().stockDelta)};
    Transaction tx(c);
    std::map<QString, StockRow> stock;
    for (const StockCardPosting& l : lines)
        stock.try_emplace(joinedKey({l.entry.itemId, l.entry.locationId}), StockRow{l.entry.itemId, l.entry.locationId});
    lockStockRows(c, stock);
    // Read after the locks: any save posting the same key must lock the same stock row first, so
    // the last numbers read here cannot move before this save commits.
    QHash<QString, qint64> sequences = lastSequences(c, lines);

    QVector<const StockCardEntry*> entries;
    for (const StockCardPosting& l : lines)
        entries << &l.entry;
    const QStringList kinds = patientKinds(c, entries);

    // The server time is fetched at most once, and only when some line has no date, so every
    // undated line of the save shares one timestamp.
    QDateTime now;
    QVector<QVariantList> rows;
    rows.reserve(lines.size());
    for (const StockCardPosting& l : lines) {
        const StockCardEntry& e = l.entry;
        StockRow& row = stock.at(joinedKey({e.itemId, e.locationId}));
        // Each line's balance is the running stock after its own delta. Example: OnHand 10 and two
        // lines of the item at the location with deltas -3 and -2 get balances 7 and 5, and
        // writeStockRows stores 5.
        row.onHand += l.stockDelta;
        qint64 sequence = 1;
        // A key with a Null part always gets 1, as the one-line subquery would give. Otherwise the
        // counter starts at the card's last number, 0 when there is none, and rises by one per
        // line: after a last number of 4, two lines of one key get 5 and 6.
        if (!hasNullPart({&e.refNum, &e.itemId, &e.idNum, &e.summaryCode, &e.locationId})) {
            qint64& last = sequences[joinedKey({e.refNum, e.itemId, e.idNum, e.summaryCode, e.locationId})];
            sequence = ++last;
        }
        if (!e.transDate.isValid() && !now.isValid())
            now = c.serverNow();
        // rows.size() is the index of the current line, which matches the order patientKinds
        // returned.
        rows << rowValues(e, e.transDate.isValid() ? e.transDate : now, row.onHand, sequence, kinds[int(rows.size())]);
        balances << row.onHand;
    }
    // The lines and the stock rows are written in this one transaction, so a failure in either
    // leaves nothing behind.
    insertRows(c, QStringLiteral("tbInvStockCard"), stockCardColumns(), rows);
    writeStockRows(c, stock);
    QStringList requests;
    for (const StockCardPosting& l : lines)
        requests << l.entry.requestNumber;
    markTranscriptionsServed(c, requests);
    tx.commit();
    return balances;
}

// Only lines with communication 1 and a request number count, and a request already seen is
// skipped. The rest are grouped by user and transDate in first-seen order, so each group becomes
// one UPDATE stamping its requests as processed by that user at that time. The WHERE leaves out
// any request whose RecordStatus is already set, treating Null or blanks as unset.
void markRequestsServed(Connection& c, const QVector<StockCardPosting>& lines) {
    QSet<QString> seen;
    QVector<QPair<QPair<QString, QDateTime>, QVariantList>> groups;
    for (const StockCardPosting& posting : lines) {
        const StockCardEntry& line = posting.entry;
        if (line.communication != 1 || line.requestNumber.isEmpty() || seen.contains(line.requestNumber))
            continue;
        seen.insert(line.requestNumber);
        const QPair<QString, QDateTime> by{line.userId, line.transDate};
        auto group = std::find_if(groups.begin(), groups.end(), [&by](const auto& g) { return g.first == by; });
        if (group == groups.end())
            groups.push_back({by, {line.requestNumber}});
        else
            group->second << line.requestNumber;
    }
    for (const auto& [by, requests] : groups)
        c.execute(QStringLiteral("UPDATE station.tbNurseCommunicationFile SET RecordStatus = 'P', ProcessBy = ?, "
                                 "ProcessDate = ? WHERE RequestNumber IN (%1) AND COALESCE(TRIM(RecordStatus), '') = ''")
                      .arg(placeholderList(int(requests.size()))),
                  QVariantList{by.first, by.second} + requests);
}

} // namespace qx::hospitaldb
