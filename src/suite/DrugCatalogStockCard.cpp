/*
 * Turns the positional AppendStockCard values into stock-card lines and posts a batch of them as
 * one unit. fromArgs reads each position, falling back to a default where a position is omitted.
 * postAll fills in missing locations and dates, then opens a transaction. Inside it, postAll
 * checks that every item is in the catalogue and resolves "NEWOPD" ids to one visit per slip and
 * hospital number. It then posts the ledger entries, marks linked requests served and stages print
 * rows before committing. Any AppError thrown along the way leaves the transaction uncommitted.
 */
#include "suite/DrugCatalogStockCard.h"
#include "components/AppError.h"
#include "components/RowBatches.h"
#include "components/TextCut.h"
#include "suite/DrugCatalogChargeslip.h"

namespace qx::suite {

namespace {
// Every AppError raised in this file carries this code.
constexpr long kComponentError = static_cast<long>(0x80040064);

// A position past count, an omitted position and a null value all read as empty text; given() is
// the check to use where those cases must be told apart.
QString textAt(const DrugCatalog::StockCardArgs& a, int pos) {
    if (pos > a.count || !a[pos] || a[pos]->isNull())
        return QString();
    return a[pos]->toString();
}
// A missing or blank value yields dflt, but text that is not numeric throws instead of reading as
// zero. For example, "12.5" gives 12.5, while "abc" in position 6 throws "Type mismatch in
// argument 6".
double numberAt(const DrugCatalog::StockCardArgs& a, int pos, double dflt = 0) {
    if (pos > a.count || !a[pos] || a[pos]->isNull() || a[pos]->toString().trimmed().isEmpty())
        return dflt;
    bool ok = false;
    const double v = a[pos]->toDouble(&ok);
    if (!ok)
        throw AppError(kComponentError, QStringLiteral("DrugCatalog.Drug.AppendStockCard"),
                       QStringLiteral("Type mismatch in argument %1: \"%2\"").arg(pos).arg(a[pos]->toString()));
    return v;
}
// True when the caller supplied the position, even if its value is null or blank; this is how an
// omitted argument is told apart from an explicit empty one.
bool given(const DrugCatalog::StockCardArgs& a, int pos) {
    return pos <= a.count && a[pos].has_value();
}

// An absent, null or blank date yields an invalid QDateTime, which postAll later replaces with the
// server time. A QDateTime value is taken as it is. Text is tried first with zero-padded month,
// day and hour, then with unpadded ones, and throws if neither format matches.
QDateTime parseTransDate(const DrugCatalog::StockCardArgs& a) {
    if (!given(a, 4) || a[4]->isNull())
        return {};
    if (a[4]->typeId() == QMetaType::QDateTime)
        return a[4]->toDateTime();
    const QString s = a[4]->toString().trimmed();
    if (s.isEmpty())
        return {};
    QDateTime dt = QDateTime::fromString(s, QStringLiteral("MM/dd/yyyy hh:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(s, QStringLiteral("M/d/yyyy h:mm:ss"));
    if (!dt.isValid())
        throw AppError(kComponentError, QStringLiteral("DrugCatalog.Drug.AppendStockCard"),
                       QStringLiteral("Invalid transaction date \"%1\"").arg(s));
    return dt;
}

// The id is trimmed and compared without case, so " newopd" also counts as a new visit.
bool isNewVisit(const QString& id) { return id.trimmed().compare(QStringLiteral("NEWOPD"), Qt::CaseInsensitive) == 0; }
} // namespace

StockCardLine StockCardLine::fromArgs(const DrugCatalog::StockCardArgs& a) {
    StockCardLine l;
    l.hospNum = textAt(a, 1);
    l.idNum = textAt(a, 2);
    // The item, reference and location are trimmed here because postAll rejects an empty item or
    // reference and defaults an empty location.
    l.itemId = textAt(a, 3).trimmed();
    l.transDate = parseTransDate(a);
    l.refNum = textAt(a, 5).trimmed();
    l.quantity = numberAt(a, 6);
    l.quantityRec = numberAt(a, 7);
    l.amount = numberAt(a, 8);
    l.userId = textAt(a, 9);
    l.dosageId = textAt(a, 10);
    l.requestById = textAt(a, 11);
    l.locationId = textAt(a, 12).trimmed();
    l.targetLocationId = textAt(a, 13);
    l.roomId = textAt(a, 14);
    l.shift = static_cast<int>(numberAt(a, 15));
    // An omitted position 24 means a post (1); a blank one also gives 1 through numberAt's
    // default.
    l.postOrReturn = given(a, 24) ? static_cast<int>(numberAt(a, 24, 1)) : 1;
    // A correction is stored apart from a return so that return tests never take it for one.
    if (l.postOrReturn == 3) {
        l.summaryCode = l.revenueId = DrugCatalogStockCard::correctionSummaryCode();
    } else {
        // Position 16 overrides the summary code and position 17 the revenue id, which copies the
        // summary code when 17 is omitted. For example, postOrReturn 2 with both omitted gives
        // "PC" for both.
        const QString fallback = l.postOrReturn == 2 ? QStringLiteral("PC") : QStringLiteral("PH");
        l.summaryCode = given(a, 16) ? textAt(a, 16).trimmed() : fallback;
        l.revenueId = given(a, 17) ? textAt(a, 17).trimmed() : l.summaryCode;
        if (l.summaryCode.isEmpty())
            l.summaryCode = fallback;
    }
    l.clinicId = textAt(a, 18);
    l.itemType = given(a, 19) ? textAt(a, 19) : QStringLiteral("D");
    l.remark = textAt(a, 20);
    l.requestNumber = textAt(a, 21).trimmed();
    const QString id = l.idNum.trimmed();
    // An id that ends in a digit counts as an admission. For example, "12345" gives "I" and
    // "NEWOPD" gives "O", unless position 22 holds a non-blank value.
    const bool admitted = !id.isEmpty() && id.back().isDigit();
    l.inOut = given(a, 22) && !textAt(a, 22).trimmed().isEmpty() ? textAt(a, 22).trimmed()
                                                                  : (admitted ? QStringLiteral("I") : QStringLiteral("O"));
    l.communication = static_cast<int>(numberAt(a, 23));
    // Position 25 is the credit memo for returns and corrections, and is kept raw as auxValue for
    // every other line.
    if (l.isCredit())
        l.creditMemoNum = textAt(a, 25).trimmed();
    else
        l.auxValue = textAt(a, 25);
    l.dispenserCode = numberAt(a, 26);
    l.sequence = textAt(a, 28).trimmed();
    l.acctNum = textAt(a, 31).trimmed();
    return l;
}

// Lines are taken by value so that the defaults filled in below do not touch the caller's copies.
void DrugCatalogStockCard::postAll(QVector<StockCardLine> lines) {
    if (lines.isEmpty())
        return;
    // The server time is fetched at most once and only when needed, so all undated lines of one
    // batch share the same timestamp.
    QDateTime now;
    for (StockCardLine& line : lines) {
        if (line.itemId.isEmpty() || line.refNum.isEmpty())
            throw AppError(kComponentError, QStringLiteral("DrugCatalog.Drug.AppendStockCard"),
                           QStringLiteral("A stock-card line needs an item code and a reference number."));
        if (line.locationId.isEmpty())
            line.locationId = QStringLiteral("20");
        if (!line.transDate.isValid()) {
            if (!now.isValid())
                now = c_.serverNow();
            line.transDate = now;
        }
    }

    // The required-field checks above throw before any transaction is opened.
    Transaction tx(c_);
    // Only catalogue items move.
    const QHash<QString, QString> descriptions = chargeDescriptions(lines);
    for (const StockCardLine& line : lines)
        if (!descriptions.contains(line.itemId))
            throw AppError(kComponentError, QStringLiteral("DrugCatalog.Drug.AppendStockCard"),
                           QStringLiteral("Item %1 is not in the catalogue.").arg(line.itemId));
    // All lines of the save under "NEWOPD" land on one visit.
    QHash<QString, QString> newVisits;
    for (StockCardLine& line : lines) {
        if (!isNewVisit(line.idNum))
            continue;
        // The 0x1F separator keeps keys distinct where plain concatenation would collide, such as
        // reference "A1" with hospital number "2" against "A" with "12".
        const QString key = line.refNum + QChar(0x1F) + line.hospNum;
        if (!newVisits.contains(key))
            newVisits.insert(key, resolveNewVisit(line));
        line.idNum = newVisits.value(key);
    }

    QVector<hospitaldb::StockCardPosting> postings;
    postings.reserve(lines.size());
    // Raising kinds add the quantity and every other line subtracts it. For example, quantity 5
    // gives -5 under "PH" and +5 under "PC", and an issue of -2 gives +2.
    for (const StockCardLine& line : lines) {
        // Issues lower the stock, credits and corrections raise it; a negative issue reverses one.
        const bool raises = line.summaryCode == QLatin1String("PC") || line.summaryCode == correctionSummaryCode();
        postings.push_back({line, raises ? line.quantity : -line.quantity});
    }
    // Entries are posted before requests are marked served and rows are staged. The commit comes
    // last, so a failure in any step leaves all of them uncommitted.
    hospitaldb::postStockCardEntries(c_, postings);
    hospitaldb::markRequestsServed(c_, postings);
    stage(lines, descriptions);
    tx.commit();
}

// What a slip prints for each item of the lines, by item; an item missing here is not in the catalogue.
QHash<QString, QString> DrugCatalogStockCard::chargeDescriptions(const QVector<StockCardLine>& lines) {
    // Items are deduplicated so that the IN list has exactly one placeholder per distinct item.
    QVariantList items;
    for (const StockCardLine& line : lines)
        if (!items.contains(line.itemId))
            items << line.itemId;
    Recordset rs = c_.query(QStringLiteral("SELECT m.ItemID, m.ItemName, m.ItemDesc, g.GenericName FROM tbInvMaster m "
                                           "LEFT JOIN tbForGeneric g ON g.GenericID = m.GenericID WHERE m.ItemID IN (%1)")
                                .arg(placeholderList(int(items.size()))),
                            items);
    QHash<QString, QString> descriptions;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString name = rs.text(QStringLiteral("ItemName")).trimmed();
        const QString desc = rs.text(QStringLiteral("ItemDesc")).trimmed();
        const QString generic = rs.text(QStringLiteral("GenericName")).trimmed();
        // With a generic name the description reads "generic desc (name)", such as "Gen 500mg
        // (Brand)"; without one it reads "name desc".
        descriptions.insert(rs.text(QStringLiteral("ItemID")),
                            generic.isEmpty() ? name + QLatin1Char(' ') + desc
                                              : generic + QLatin1Char(' ') + desc + QStringLiteral(" (") + name +
                                                    QLatin1Char(')'));
    }
    return descriptions;
}

// All lines of one save under "NEWOPD" land on one visit: the first registers it, the later ones
// find it on the slip's lines of the same hospital number.
QString DrugCatalogStockCard::resolveNewVisit(const StockCardLine& line) {
    // The earliest line of the same slip and hospital number that already has a real id supplies
    // the visit, so a later save of the same slip joins it. Within one batch the caller's cache
    // does this job, since those lines are not posted yet.
    Recordset rs = c_.query(QStringLiteral("SELECT IdNum FROM tbInvStockCard WHERE RefNum = ? AND HospNum = ? "
                                           "AND UPPER(IdNum) <> 'NEWOPD' ORDER BY TransDate LIMIT 1"),
                            {line.refNum, line.hospNum});
    if (!rs.isEmpty())
        return rs.text(QStringLiteral("IdNum"));
    // Registers a new out-patient visit, using the hospital number as the account number when the
    // line gives none.
    const QString visit = hospitaldb::newVisitId(hospitaldb::claimNewVisitNumber(c_));
    const QString hosp = line.hospNum.trimmed();
    c_.execute(QStringLiteral("INSERT INTO patient_data.tbOutPatient (IDNum, HospNum, AccountNum, AdmDate) "
                              "VALUES (?, ?, ?, ?)"),
               {visit, hosp, line.acctNum.isEmpty() ? hosp : line.acctNum, line.transDate});
    return visit;
}

// Slips and credit memos print from staged rows that no screen writes: stage one per patient line
// under the caller's key. Cash lines print from their own receipt staging.
void DrugCatalogStockCard::stage(const QVector<StockCardLine>& lines, const QHash<QString, QString>& descriptions) {
    // Lines without a sequence key and CASH lines are skipped. Credits go to memo rows, and only
    // positive posts (postOrReturn 1 with quantity > 0) go to charge rows. The quantity test also
    // keeps the unit-price division away from zero; for example, amount 150 with quantity 3 gives
    // 50.
    QVector<QVariantList> memoRows, chargeRows;
    for (const StockCardLine& line : lines) {
        if (line.sequence.isEmpty() || line.idNum.trimmed().compare(QStringLiteral("CASH"), Qt::CaseInsensitive) == 0)
            continue;
        const QString key = leftWholeChars(line.sequence, 10);
        const QString description = descriptions.value(line.itemId);
        if (line.isCredit())
            memoRows.push_back({key, leftWholeChars(line.creditMemoNum.toString(), 10), leftWholeChars(description, 90), line.quantity,
                                line.amount, leftWholeChars(line.refNum, 30), static_cast<qint64>(line.quantityRec),
                                leftWholeChars(line.idNum, 10)});
        else if (line.postOrReturn == 1 && line.quantity > 0)
            chargeRows.push_back({key, line.refNum, line.idNum, line.itemId, leftWholeChars(description, 200), line.quantity,
                                  line.amount, line.amount / line.quantity, 0, line.dosageId});
    }
    // Column names are listed in the same order as the values pushed into memoRows above; change
    // both together.
    insertRows(c_, QStringLiteral("tbPharmaCMPrint"),
               {QStringLiteral("UserID"), QStringLiteral("RefNum"), QStringLiteral("Description"),
                QStringLiteral("Quantity"), QStringLiteral("Amount"), QStringLiteral("ChargeSlip"),
                QStringLiteral("QtyIssued"), QStringLiteral("IdNum")},
               memoRows);
    // Column order matches the values in chargeRows; the Discount column is always 0.
    insertRows(c_, QStringLiteral("tbPharmaChargePrint"),
               {QStringLiteral("UserID"), QStringLiteral("RefNum"), QStringLiteral("IdNum"), QStringLiteral("ItemID"),
                QStringLiteral("Description"), QStringLiteral("Quantity"), QStringLiteral("Amount"),
                QStringLiteral("UnitPrice"), QStringLiteral("Discount"), QStringLiteral("Dosage")},
               chargeRows);
}

} // namespace qx::suite
