// The one source of the income reports: each posted issue, return and correction of the stock
// card over whole days, of in-patients, out-patients and cash customers (StockCardKinds.h), signed
// so that returns and corrections subtract, optionally narrowed (location, patient kind, shift, dispenser, company class, cash
// document, discounted or senior lines) and summed by the keys a report asks for. Sums are taken before names are looked up,
// so a range scan reads only the covering index of the stock card.
#include "components/AppError.h"
#include "components/Connection.h"
#include "components/Procedures.h"
#include "hospitaldb/StockCardKinds.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <algorithm>

namespace qx::hospitaldb {
namespace {

using namespace procparams;

// A key a report may sum or order by: its name in @SumBy / @OrderBy, the stock-card expressions
// it stands for, and the value each output column takes when the key is summed away.
struct IncomeKey {
    const char* name;
    QStringList expressions;  // one per output column
    QStringList columns;
    QStringList blanks;
};

// Returns and corrections subtract; each line on its own, or summed by the kept keys. Amount
// is the gross (the stored amount is after the discount), Net what was charged. By column name.
QMap<QString, QString> lineMeasures(bool summed) {
    const auto measure = [summed](const char* value) {
        const QString signedValue =
            QStringLiteral("CASE WHEN s.SummaryCode = 'PH' THEN %1 ELSE -(%1) END").arg(QLatin1String(value));
        return summed ? QStringLiteral("SUM(%1)").arg(signedValue) : signedValue;
    };
    QMap<QString, QString> measures{
        {QStringLiteral("Quantity"), measure("s.Quantity")},
        {QStringLiteral("Amount"), measure("COALESCE(s.Amount, 0) + COALESCE(s.Discount, 0)")},
        {QStringLiteral("Discount"), measure("COALESCE(s.Discount, 0)")},
        {QStringLiteral("VAT"), measure("COALESCE(s.VATAmount, 0)")},
        {QStringLiteral("Lines"), summed ? QStringLiteral("COUNT(*)") : QStringLiteral("1")},
        {QStringLiteral("TransDate"), summed ? QStringLiteral("MIN(s.TransDate)") : QStringLiteral("s.TransDate")}};
    return measures;
}
const char* const kMeasureColumns[] = {"Quantity", "Amount", "Discount", "VAT", "Lines", "TransDate"};

// Discounts a save posted to billing beside a slip's stock-card lines (the employee slip posts its
// discount total there, its lines keeping their gross): each slip's total shared out over its issue
// lines by their gross, in whole centavos that add up to the total (each line takes the rounded
// share of the gross up to it less that of the gross before it; the sums are cast back to whole
// numbers, as PostgreSQL sums whole numbers as decimals and would then not round), and taken off
// their charge. The running sums are window sums over the slip's lines, read once through the
// slip's index (the patient's id is compared as text, so that neither engine reads the patient's
// every line as well: on PostgreSQL that doubled a year's reading). One row a line, grouped: the
// shares are then worked out once and each line of the range looks its own up (SQLite indexes
// them; a flattened join would read them all for each line). A share comes in pesos, divided once
// for the lines that have one rather than in decimals for every line of the range. A credit with
// no item is said as an item that is null or empty, which PostgreSQL estimates from the column's
// statistics: as an expression it guessed a two-hundredth of the credits, so few shares that it
// tested every line of a range against every share.
QString billedDiscountsSql() {
    const QString lineCents =
        QStringLiteral("CAST(ROUND((COALESCE(x.Amount, 0) + COALESCE(x.Discount, 0)) * 100) AS BIGINT)");
    return QStringLiteral("SELECT w.LineID, CAST(MAX((w.Cents * w.UpTo + w.Gross / 2) / w.Gross - "
                          "(w.Cents * (w.UpTo - w.Line) + w.Gross / 2) / w.Gross) AS DOUBLE PRECISION) / 100 AS Share "
                          "FROM (SELECT x.id AS LineID, bd.Cents, %1 AS Line, "
                          "CAST(SUM(%1) OVER (PARTITION BY x.RefNum, x.IdNum ORDER BY x.id) AS BIGINT) AS UpTo, "
                          "CAST(SUM(%1) OVER (PARTITION BY x.RefNum, x.IdNum) AS BIGINT) AS Gross "
                          "FROM (SELECT b.RefNum, b.IDNum, CAST(ROUND(SUM(b.Amount) * 100) AS BIGINT) AS Cents "
                          "FROM billing.tbBillCharges b WHERE b.DrCr = 'C' AND (b.ItemID IS NULL OR b.ItemID = '') "
                          "AND b.TransDate >= :FromDay AND b.TransDate < :UntilDay GROUP BY b.RefNum, b.IDNum) bd "
                          "CROSS JOIN tbInvStockCard x WHERE x.RefNum = bd.RefNum AND x.IdNum || '' = bd.IDNum "
                          "AND x.SummaryCode = 'PH') w "
                          "WHERE w.Gross > 0 GROUP BY w.LineID")
        .arg(lineCents);
}

// The same share of the line `s` alone, looked up for it: the slip's billed discount through the
// billing's index of patients' slips, and only for a slip that has one, its lines through the
// stock card's index of slips. A report that reads its lines in an index's order keeps that order
// through this join (PostgreSQL joins the grouped shares above by a sort or a hash, or, when it
// expects few lines, tests every line against every share).
QString lineBilledDiscountSql() {
    const auto cents = [](const char* line) {
        return QStringLiteral("CAST(ROUND((COALESCE(%1.Amount, 0) + COALESCE(%1.Discount, 0)) * 100) AS BIGINT)").arg(QLatin1String(line));
    };
    return QStringLiteral("SELECT CAST((t.Cents * w.UpTo + w.Gross / 2) / w.Gross - (t.Cents * (w.UpTo - w.Line) + w.Gross / 2) / w.Gross "
                          "AS DOUBLE PRECISION) / 100 AS Share "
                          "FROM (SELECT CAST(ROUND(SUM(b.Amount) * 100) AS BIGINT) AS Cents FROM billing.tbBillCharges b "
                          "WHERE b.IDNum = s.IdNum AND b.RefNum = s.RefNum AND b.DrCr = 'C' AND (b.ItemID IS NULL OR b.ItemID = '') "
                          "AND b.TransDate >= :FromDay AND b.TransDate < :UntilDay HAVING COUNT(*) > 0) t "
                          "CROSS JOIN (SELECT %1 AS Line, CAST(SUM(CASE WHEN x.id <= s.id THEN %2 END) AS BIGINT) AS UpTo, "
                          "CAST(SUM(%2) AS BIGINT) AS Gross "
                          "FROM tbInvStockCard x WHERE x.RefNum = s.RefNum AND x.IdNum || '' = s.IdNum AND x.SummaryCode = 'PH') w "
                          "WHERE s.SummaryCode = 'PH' AND w.Gross > 0")
        .arg(cents("s"), cents("x"));
}

// The patient kind of a line (StockCardKinds.h): a cash line's is 'C' whatever its InOut. Both
// engines read the kind each line keeps: its index gives the kind-and-day order, the covering index
// of a range holds it, and a report summed by kind is planned from its statistics (a kind worked out
// line by line was estimated at a tenth of the lines' groups, so PostgreSQL sorted a year's lines
// on disk instead of summing them in memory).
const QString kKeptPatientKindSql = QStringLiteral("s.PatientKind");

// A line's shift, as the index of the lines by kind, shift and day holds it, worked out beside the
// line's own columns (as its day is), so that the levels above take their order from that index.
const QString kLineShiftSql = QStringLiteral("COALESCE(s.Shift, 0)");

// A line's day, as the index of the lines by kind and day holds it.
QString lineDaySql(const Connection& c) {
    return c.isSQLite() ? QStringLiteral("substr(s.TransDate, 1, 10)") : QStringLiteral("CAST(s.TransDate AS DATE)");
}
QVariant boundDay(const Connection& c, const QDate& day) {
    return c.isSQLite() ? QVariant(day.toString(Qt::ISODate)) : QVariant(day);
}

// The keys on `sqlite` or on PostgreSQL.
const QList<IncomeKey>& incomeKeys(bool sqlite) {
    static const QList<IncomeKey> sqliteKeys = [] {
        QList<IncomeKey> keys{
            {"Kind", {kKeptPatientKindSql}, {"PatientKind"}, {"''"}},
            {"Day", {"s.TransDay"}, {"ReportDay"}, {"NULL"}},
            {"Shift", {"s.Shift"}, {"Shift"}, {"0"}},
            {"Location", {"COALESCE(s.LocationID, '')"}, {"LocationID"}, {"''"}},
            {"Company", {"COALESCE(s.AcctNum, '')"}, {"AcctNum"}, {"''"}},
            {"Dispenser", {"COALESCE(s.UserID, '')"}, {"Dispenser"}, {"''"}},
            {"Revenue", {"COALESCE(s.RevenueID, '')"}, {"RevenueID"}, {"''"}},
            {"Document", {QStringLiteral("s.CashDocument")}, {"Document"}, {"''"}},
            {"Slip", {"COALESCE(s.RefNum, '')"}, {"RefNum"}, {"''"}},
            {"Patient", {"COALESCE(s.IdNum, '')", "COALESCE(s.CashName, '')"}, {"IdNum", "CashName"}, {"''", "''"}},
            {"Item", {"COALESCE(s.ItemID, '')"}, {"ItemID"}, {"''"}},
        };
        return keys;
    }();
    static const QList<IncomeKey> postgresKeys = [] {
        QList<IncomeKey> keys = sqliteKeys;
        keys[1].blanks = QStringList{QStringLiteral("CAST(NULL AS DATE)")};
        return keys;
    }();
    return sqlite ? sqliteKeys : postgresKeys;
}

// "Kind, Shift" as the keys it names; an unknown name is the caller's error.
QList<int> namedKeys(const QString& list, const QList<IncomeKey>& keys) {
    QList<int> chosen;
    for (const QString& raw : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = raw.trimmed();
        int found = -1;
        for (int k = 0; k < keys.size() && found < 0; ++k)
            if (name.compare(QLatin1String(keys[k].name), Qt::CaseInsensitive) == 0)
                found = k;
        if (found < 0)
            throw AppError(kDbErrorNumber, QStringLiteral("Pharma_IncomeLines"),
                           QStringLiteral("Unknown income key '%1'.").arg(name));
        if (!chosen.contains(found))
            chosen << found;
    }
    return chosen;
}

// Whether `list` ("Kind, Day, Slip") begins with the keys `first` names, in their order.
bool beginsWith(const QString& list, const QStringList& first) {
    const QStringList names = list.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (int i = 0; i < first.size(); ++i)
        if (i >= names.size() || names[i].trimmed().compare(first[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

ProcedureStatement incomeLines(const Connection& c, const ProcArgs& a) {
    const QString orderBy = a.text(QStringLiteral("ORDERBY"));
    // A report in the order of patient kind and day reads its lines in that order from the index
    // of the lines' kept kind and day: on SQLite in one statement; on PostgreSQL, whose index scan
    // gives no order over a list of kinds, kind by kind in parts of a UNION ALL, which it reads one
    // after the other (a cursor runs no parallel plan), each in its day order.
    QString kind = a.text(QStringLiteral("PATIENTKIND")).trimmed().toUpper();
    // A report that knows the patient kind as a number: 1 in-patients, 0 out-patients.
    if (kind.isEmpty() && !a.isNull(QStringLiteral("INOROUT")))
        kind = a.integer(QStringLiteral("INOROUT")) == 1 ? QStringLiteral("I") : QStringLiteral("O");
    const QString shift = a.text(QStringLiteral("SHIFT")).trimmed();
    // A report of one kind in day order is in kind and day order, of one shift in shift and day order too.
    const bool shiftAndDay = beginsWith(orderBy, {QStringLiteral("Shift"), QStringLiteral("Day")});
    const bool byKindAndDay = beginsWith(orderBy, {QStringLiteral("Kind"), QStringLiteral("Day")}) ||
                              (!kind.isEmpty() && (beginsWith(orderBy, {QStringLiteral("Day")}) || (!shift.isEmpty() && shiftAndDay)));
    const QList<IncomeKey>& keys = incomeKeys(c.isSQLite());
    const QString sumBy = a.text(QStringLiteral("SUMBY")).trimmed();
    QList<int> kept = namedKeys(sumBy, keys);
    const bool eachLine = kept.isEmpty();
    // Only a report of many rows a day, or of the cash lines (a tenth of a range), reads its range in
    // order on PostgreSQL: one of the patients' lines summed by day (and shift) has a year's pages in
    // a few hundred rows, and is read whole faster from the range's covering index than line by line
    // with each line's billed discount looked up for it.
    const bool manyRowsADay = eachLine || kind == kCashKind || std::any_of(kept.begin(), kept.end(), [&](int k) {
        return QStringList{QStringLiteral("Slip"), QStringLiteral("Patient"), QStringLiteral("Item")}.contains(
            QLatin1String(keys[k].name));
    });
    // A report of one kind and every shift in shift order reads the range shift by shift, each in
    // day order from the index of the lines' kind, shift and day: in parts of a UNION ALL, the
    // shifts the program writes one by one and the others a part on either side of them, which is
    // read from the index only as far as such shifts go. So does SQLite whatever follows the shift
    // (it would otherwise take that index for the shift order and read the kind's every year);
    // PostgreSQL only in shift and day order, a report of many rows a day.
    const bool shiftParts = !kind.isEmpty() && shift.isEmpty() &&
                            (c.isSQLite() ? beginsWith(orderBy, {QStringLiteral("Shift")}) : manyRowsADay && shiftAndDay);
    const bool kindParts = !c.isSQLite() && manyRowsADay && (byKindAndDay || shiftParts);
    if (eachLine)
        for (int k = 0; k < keys.size(); ++k)
            kept << k;
    const QList<int> ordered = namedKeys(orderBy, keys);

    QStringList selected, grouped;
    for (int k = 0; k < keys.size(); ++k)
        for (int e = 0; e < keys[k].columns.size(); ++e) {
            if (kept.contains(k)) {
                selected << keys[k].expressions[e] + QStringLiteral(" AS ") + keys[k].columns[e];
                grouped << keys[k].expressions[e];
            } else {
                selected << keys[k].blanks[e] + QStringLiteral(" AS ") + keys[k].columns[e];
            }
        }
    // Summed in the order the lines come in, shift before day: a part of shifts the program does not
    // write is then summed without sorting it.
    if (shiftParts && grouped.removeAll(QStringLiteral("s.Shift")) > 0)
        grouped.prepend(QStringLiteral("s.Shift"));

    const QDate first = a.value(QStringLiteral("STARTDATE")).toDate();
    const QDate last = a.value(QStringLiteral("ENDDATE")).toDate();
    if (!first.isValid() || !last.isValid())
        throw AppError(kDbErrorNumber, QStringLiteral("Pharma_IncomeLines"),
                       QStringLiteral("The income lines need a first and a last day."));
    QVariantMap binds{{QStringLiteral("FromDay"), QDateTime(first, QTime(0, 0))},
                      {QStringLiteral("UntilDay"), QDateTime(last.addDays(1), QTime(0, 0))}};
    QStringList where{QStringLiteral("s.SummaryCode IN ") + netIssueCodesSql()};
    QStringList classified{QStringLiteral("1 = 1")};  // conditions on the lines' document
    // PostgreSQL's parts of a report by kind and day say the range only as days, which the index of
    // the lines by kind and day holds (said twice, the range is taken for a fraction of itself).
    // SQLite says it both ways, and every kind, so that that index holds no more than the range.
    // The other reports of PostgreSQL read the lines of the range in no order of their own.
    if (!kindParts)
        where << QStringLiteral("s.TransDate >= :FromDay") << QStringLiteral("s.TransDate < :UntilDay");
    if (c.isSQLite() || kindParts) {
        where << QStringLiteral("%1 >= :FirstDay AND %1 <= :LastDay").arg(lineDaySql(c));
        binds.insert(QStringLiteral("FirstDay"), boundDay(c, first));
        binds.insert(QStringLiteral("LastDay"), boundDay(c, last));
    }
    const QString document = a.text(QStringLiteral("DOCUMENT")).trimmed().toUpper();
    // The kinds of PostgreSQL's parts: a charge slip's line is an in- or out-patient's, any other
    // document's a cash line.
    QStringList partKinds;
    if (!kind.isEmpty())
        partKinds << kind;
    else if (document == QLatin1String("CS"))
        partKinds << QStringLiteral("I") << QStringLiteral("O");
    else if (!document.isEmpty())
        partKinds << kCashKind;
    else
        partKinds << kCashKind << QStringLiteral("I") << QStringLiteral("O");
    if (kind.isEmpty()) {
        where << QStringLiteral("s.InOut IN ('I', 'O')");
        if (c.isSQLite())
            where << QStringLiteral("s.PatientKind IN ('C', 'I', 'O')");
    } else if (kindParts) {
        // Said by the part.
    } else if (c.isSQLite()) {
        // A kind other than cash is kept only by a charge slip's line of that InOut.
        where << QStringLiteral("s.PatientKind = :Kind");
        binds.insert(QStringLiteral("Kind"), kind);
    } else if (kind == kCashKind) {
        // PostgreSQL reads one kind's lines of a range from the range's covering index, tested by
        // their document: on the kept kind alone it would read the kind's lines of every year from
        // the index of kinds and days.
        classified << QStringLiteral("(s.CashDocument <> 'CS' OR s.InOut = 'C')");
    } else {
        // Any other kind is a charge slip's line of that InOut, which is the kind the line keeps;
        // both are in the range's covering index. Asked of the line's document instead, the
        // planner took a year's million lines for a few thousand and sorted them to sum them.
        where << QStringLiteral("s.InOut = :Kind") << QStringLiteral("s.PatientKind = :Kind");
        binds.insert(QStringLiteral("Kind"), kind);
    }
    auto narrow = [&](const QString& condition, const char* placeholder, const QVariant& value) {
        where << condition;
        binds.insert(QString::fromLatin1(placeholder), value);
    };
    const QString location = a.text(QStringLiteral("LOCATIONID")).trimmed();
    if (!location.isEmpty())
        narrow(QStringLiteral("s.LocationID = :Location"), "Location", location);
    if (!shift.isEmpty()) {
        bool ok = false;
        const int number = shift.toInt(&ok);
        if (!ok)
            throw AppError(kDbErrorNumber, QStringLiteral("Pharma_IncomeLines"),
                           QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.").arg(shift));
        // Written as the index of kinds, shifts and days holds it, so that a day's shift reads that
        // day; a line with no shift is shift 0, as the reports show it.
        narrow(kLineShiftSql + QStringLiteral(" = :Shift"), "Shift", number);
    }
    const QString dispenser = a.text(QStringLiteral("DISPENSERCODE")).trimmed();
    if (!dispenser.isEmpty())
        narrow(QStringLiteral("s.UserID = :Dispenser"), "Dispenser", dispenser);
    const QString companyClass = a.text(QStringLiteral("COMPANYCLASS")).trimmed();
    if (!companyClass.isEmpty())
        narrow(QStringLiteral("s.AcctNum IN (SELECT AccountNum FROM build_file.tbCoCompany WHERE Class = :CompanyClass)"),
               "CompanyClass", companyClass);
    const QString discount = a.text(QStringLiteral("DISCOUNT")).trimmed().toUpper();
    if (discount == QLatin1String("SC"))
        where << QStringLiteral("s.Senior = 1");
    else if (!discount.isEmpty())
        classified << QStringLiteral("COALESCE(s.Discount, 0) + COALESCE(bd.Share, 0) <> 0");  // the billed discount included
    // A part of kind in- or out-patient holds only charge slips' lines.
    const bool documentOfKinds = kindParts && document == QLatin1String("CS") && !partKinds.contains(kCashKind);
    if (!document.isEmpty() && !documentOfKinds) {
        classified << QStringLiteral("s.CashDocument = :Document");
        binds.insert(QStringLiteral("Document"), document);
    }

    // What the outer level reads of a column: on PostgreSQL the grouped lines' (g), looked up once
    // a group; on SQLite the keys and measures themselves in one level, the only form whose order
    // SQLite takes from an index (it reads a grouped subquery's rows in no order it knows).
    const bool oneLevel = c.isSQLite();
    const QMap<QString, QString> measures = lineMeasures(!eachLine);
    QHash<QString, QString> valueOf;
    for (int k = 0; k < keys.size(); ++k)
        for (int e = 0; e < keys[k].columns.size(); ++e)
            valueOf.insert(keys[k].columns[e], kept.contains(k) ? keys[k].expressions[e] : keys[k].blanks[e]);
    for (auto it = measures.cbegin(); it != measures.cend(); ++it)
        valueOf.insert(it.key(), it.value());
    const auto col = [&](const QString& column) { return oneLevel ? valueOf.value(column) : QStringLiteral("g.") + column; };
    const auto as = [&](const QString& column) {
        return oneLevel ? col(column) + QStringLiteral(" AS ") + column : col(column);
    };

    // Each group is told apart by its kept keys: ordered by all of them, a group needs no moment to
    // follow, and a key summed away is the same blank in every group.
    QStringList keptColumns;
    for (int k : kept)
        keptColumns << keys[k].columns;
    QStringList orderColumns;
    for (int k : ordered)
        orderColumns << keys[k].columns;
    for (const char* column : {"PatientKind", "ReportDay", "Shift", "LocationID", "AcctNum", "Dispenser", "Document",
                               "RefNum", "IdNum", "CashName", "ItemID"})
        orderColumns << QLatin1String(column);
    if (!eachLine)
        orderColumns.removeIf([&](const QString& column) { return !keptColumns.contains(column); });
    const bool groupsTold = !eachLine && std::all_of(keptColumns.begin(), keptColumns.end(), [&](const QString& column) {
        return orderColumns.contains(column);
    });
    if (!groupsTold)
        orderColumns << QStringLiteral("TransDate");
    // A column named twice orders nothing the second time, and keeps SQLite from taking the order from an index.
    orderColumns.removeDuplicates();
    // A part of PostgreSQL's holds one kind, and the parts come in kind order: its levels above
    // the lines do not know the kind is one value, and would sort the part for it.
    if (kindParts)
        orderColumns.removeAll(QStringLiteral("PatientKind"));
    // Nor is the shift of a report of one shift anything to order by.
    if (!shift.isEmpty())
        orderColumns.removeAll(QStringLiteral("Shift"));
    QStringList order;
    for (const QString& column : orderColumns)
        order << col(column);

    // Names are looked up only for the keys kept: a key summed away names nothing, and a look-up
    // of its blank would read the whole table it names for every group. Each look-up is of one
    // row by its key, once a group.
    const auto keptKey = [&](const char* name) {
        for (int k : kept)
            if (qstrcmp(keys[k].name, name) == 0)
                return true;
        return false;
    };
    const auto lookUp = [&](const char* key, const QString& named, const QString& blank) {
        return keptKey(key) ? named : blank;
    };
    const QString personName = QStringLiteral("NULLIF(COALESCE(%1.LastName, '') || ', ' || COALESCE(%1.FirstName, ''), ', ')");
    const QStringList names{
        lookUp("Company",
               QStringLiteral("COALESCE((SELECT co.Company FROM build_file.tbCoCompany co WHERE co.AccountNum = %1), '') AS Company")
                   .arg(col(QStringLiteral("AcctNum"))),
               QStringLiteral("'' AS Company")),
        lookUp("Dispenser",
               QStringLiteral("COALESCE((SELECT %1 FROM password.tbPasswordMaster e WHERE e.EmployeeID = %2), %2) AS DispenserName")
                   .arg(personName.arg(QStringLiteral("e")), col(QStringLiteral("Dispenser"))),
               col(QStringLiteral("Dispenser")) + QStringLiteral(" AS DispenserName")),
        lookUp("Patient",
               QStringLiteral("COALESCE((SELECT %1 FROM patient_data.tbPatient p JOIN patient_data.tbMaster m ON m.HospNum = p.HospNum "
                              "WHERE p.IDNum = %3), "
                              "(SELECT %2 FROM patient_data.tbOutPatient op JOIN patient_data.tbMaster om ON om.HospNum = op.HospNum "
                              "WHERE op.IDNum = %3), NULLIF(%4, ''), %3) AS PatientName")
                   .arg(personName.arg(QStringLiteral("m")), personName.arg(QStringLiteral("om")), col(QStringLiteral("IdNum")),
                        col(QStringLiteral("CashName"))),
               col(QStringLiteral("IdNum")) + QStringLiteral(" AS PatientName")),
        lookUp("Item",
               QStringLiteral("COALESCE((SELECT TRIM(COALESCE(i.ItemName, '') || ' ' || COALESCE(i.ItemDesc, '')) FROM tbInvMaster i "
                              "WHERE i.ItemID = %1), '') AS Description")
                   .arg(col(QStringLiteral("ItemID"))),
               QStringLiteral("'' AS Description")),
    };

    QStringList shown{as(QStringLiteral("PatientKind")),
                      QStringLiteral("CASE %1 WHEN 'I' THEN 'IN-PATIENTS' WHEN 'O' THEN 'OUT-PATIENTS' WHEN 'C' THEN 'CASH SALES' "
                                     "ELSE '' END AS KindName")
                          .arg(col(QStringLiteral("PatientKind")))};
    for (const char* column : {"ReportDay", "Shift", "LocationID", "AcctNum"})
        shown << as(QLatin1String(column));
    shown << names[0] << as(QStringLiteral("Dispenser")) << names[1];
    for (const char* column : {"RevenueID", "Document", "RefNum", "IdNum"})
        shown << as(QLatin1String(column));
    shown << names[2] << as(QStringLiteral("ItemID")) << names[3];
    for (const char* column : {"Quantity", "Amount", "Discount", "VAT"})
        shown << as(QLatin1String(column));
    shown << QStringLiteral("%1 - %2 AS Net").arg(col(QStringLiteral("Amount")), col(QStringLiteral("Discount")))
          << as(QStringLiteral("Lines")) << as(QStringLiteral("TransDate"));

    QStringList measured;
    for (const char* column : kMeasureColumns)
        measured << measures.value(QLatin1String(column)) + QStringLiteral(" AS ") + QLatin1String(column);
    // The lines of a part of PostgreSQL's are asked for in the order of the index of kind, day and
    // item as far as the report's order follows it, and their billed discounts looked up line by
    // line, which keeps that order.
    QString linesOrder;
    if (kindParts)
        linesOrder = QStringLiteral(" ORDER BY s.PatientKind, %1%2%3")
                         .arg(shiftParts ? kLineShiftSql + QStringLiteral(", ") : QString(), lineDaySql(c),
                              beginsWith(orderBy, {QStringLiteral("Kind"), QStringLiteral("Day"), QStringLiteral("Item")})
                                  ? QStringLiteral(", COALESCE(s.ItemID, '')")
                                  : QString());
    const auto linesOf = [&](const QStringList& conditions, const QStringList& onDocument) {
        return QStringLiteral(R"(
          FROM (SELECT s.TransDate, s.TransDay, s.Shift, s.LocationID, s.AcctNum, s.UserID, s.RevenueID, s.RefNum, s.IdNum,
                       s.CashName, s.ItemID, s.InOut, s.PatientKind, s.SummaryCode, s.Quantity,
                       COALESCE(s.Amount, 0) - COALESCE(bd.Share, 0) AS Amount,
                       COALESCE(s.Discount, 0) + COALESCE(bd.Share, 0) AS Discount, s.VATAmount, s.CashDocument
                  FROM (SELECT s.id, s.TransDate, %1 AS TransDay, %8 AS Shift, s.LocationID, s.AcctNum, s.UserID, s.RevenueID, s.RefNum,
                               s.IdNum, s.CashName, s.ItemID, s.InOut, s.PatientKind, s.SummaryCode, s.Quantity, s.Amount, s.Discount,
                               s.VATAmount, %2 AS CashDocument
                          FROM tbInvStockCard s
                         WHERE %3 %4) s
                  %5
                 WHERE %6) s
         %7)")
            .arg(
                // The day is worked out beside the line's own columns: PostgreSQL then
                // estimates a range's days as a few hundred groups, where from the
                // moments of the lines it expected hundreds of thousands.
                lineDaySql(c), cashDocumentSql(QStringLiteral("s")), conditions.join(QStringLiteral(" AND ")),
                // Kept apart, or PostgreSQL pulls the lines up into the sums and
                // classifies a line again for every key and condition that names it.
                // The conditions on the document come before the billed discounts,
                // so that a report of one kind looks up only its own lines'.
                oneLevel ? QString() : linesOrder + QStringLiteral(" OFFSET 0"),
                kindParts ? QStringLiteral("LEFT OUTER JOIN LATERAL (%1) bd ON TRUE").arg(lineBilledDiscountSql())
                          : QStringLiteral("LEFT OUTER JOIN (%1) bd ON bd.LineID = s.id").arg(billedDiscountsSql()),
                onDocument.join(QStringLiteral(" AND ")),
                eachLine ? QString() : QStringLiteral("GROUP BY ") + grouped.join(QStringLiteral(", ")), kLineShiftSql);
    };
    const auto statementOf = [&](const QStringList& conditions, const QStringList& onDocument, const QStringList& orderedBy) {
        return oneLevel ? QStringLiteral("\nSELECT %1%2\n ORDER BY %3")
                              .arg(shown.join(QStringLiteral(",\n       ")), linesOf(conditions, onDocument),
                                   orderedBy.join(QStringLiteral(", ")))
                        : QStringLiteral("\nSELECT %1\n  FROM (SELECT %2, %3%4) g\n ORDER BY %5")
                              .arg(shown.join(QStringLiteral(",\n       ")), selected.join(QStringLiteral(", ")),
                                   measured.join(QStringLiteral(", ")), linesOf(conditions, onDocument),
                                   orderedBy.join(QStringLiteral(", ")));
    };
    if (!kindParts && !shiftParts)
        return {statementOf(where, classified, order), binds};
    // The shifts of a part: every shift, or those the program writes (the three of the hospital's
    // shift table) one by one, with any other shift a line holds in the part before or after them.
    QStringList partShifts{QString()};
    if (shiftParts)
        partShifts = QStringList{QStringLiteral("< 1"), QStringLiteral("= 1"), QStringLiteral("= 2"), QStringLiteral("= 3"),
                                 QStringLiteral("> 3")};
    if (!kindParts)
        partKinds = QStringList{QString()};  // SQLite's kind is said by the statement
    QStringList parts;
    for (int k = 0; k < partKinds.size(); ++k)
        for (const QString& shiftPart : partShifts) {
            // The kind and the shift said again above the lines kept apart, so that the levels that
            // sum and order them know each is one value and take the rest of their order from the
            // lines' day order.
            QStringList ofPart;
            if (!partKinds[k].isEmpty()) {
                const QString placeholder = QStringLiteral("PartKind%1").arg(k);
                binds.insert(placeholder, partKinds[k]);
                ofPart << QStringLiteral("s.PatientKind = :") + placeholder;
            }
            QStringList onLines = ofPart, onDocument = ofPart, orderedBy = order;
            if (!shiftPart.isEmpty()) {
                onLines << kLineShiftSql + QLatin1Char(' ') + shiftPart;
                onDocument << QStringLiteral("s.Shift ") + shiftPart;
            }
            // Nor do they know a part's one shift for one value.
            if (shiftPart.startsWith(QLatin1Char('=')))
                orderedBy.removeAll(col(QStringLiteral("Shift")));
            const QString statement = statementOf(where + onLines, classified + onDocument, orderedBy);
            // SQLite takes a part's own order only from a subquery.
            parts << (oneLevel ? QStringLiteral("SELECT * FROM (%1)") : QStringLiteral("(%1)")).arg(statement);
        }
    return {parts.join(QStringLiteral("\nUNION ALL\n")), binds, CursorPlan::IndexOrder};
}

// A report reads the lines as its pages need them, in a statement of its own that writes nothing.
const ProcedureRegistration incomeLinesProcedure{statementProcedure(
    QStringLiteral("Pharma_IncomeLines"),
     {typed("@StartDate", ParamType::DateTime), typed("@EndDate", ParamType::DateTime), text("@LocationID", 10),
      text("@PatientKind", 1), text("@Shift", 5), text("@DispenserCode", 20), text("@CompanyClass", 5),
      text("@Document", 2), text("@Discount", 3), integer("@InOrOut"), text("@SumBy", 200), text("@OrderBy", 200)},
     incomeLines)};

} // namespace
} // namespace qx::hospitaldb
