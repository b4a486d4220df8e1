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
// is the gross (the stored amount is after the discount), Net what was charged.
QString lineMeasures(bool summed) {
    const auto measure = [summed](const char* value, const char* name) {
        const QString signedValue =
            QStringLiteral("CASE WHEN s.SummaryCode = 'PH' THEN %1 ELSE -(%1) END").arg(QLatin1String(value));
        return (summed ? QStringLiteral("SUM(%1)").arg(signedValue) : signedValue) + QStringLiteral(" AS ") +
               QLatin1String(name);
    };
    return QStringList{measure("s.Quantity", "Quantity"),
                       measure("COALESCE(s.Amount, 0) + COALESCE(s.Discount, 0)", "Amount"),
                       measure("COALESCE(s.Discount, 0)", "Discount"), measure("COALESCE(s.VATAmount, 0)", "VAT"),
                       summed ? QStringLiteral("COUNT(*) AS Lines, MIN(s.TransDate) AS TransDate")
                              : QStringLiteral("1 AS Lines, s.TransDate AS TransDate")}
        .join(QStringLiteral(", "));
}

// Discounts a save posted to billing beside a slip's stock-card lines (the employee slip posts its
// discount total there, its lines keeping their gross): each slip's total shared out over its issue
// lines by their gross, in whole centavos that add up to the total (each line takes the rounded
// share of the gross up to it less that of the gross before it), and taken off their charge. The
// running sums are window sums over the slip's lines, read once through the slip's index (the
// patient's id is compared as text, so that neither engine reads the patient's every line as well:
// on PostgreSQL that doubled a year's reading). One row a line, grouped: the shares are then worked
// out once and each line of the range looks its own up (SQLite indexes them; a flattened join
// would read them all for each line).
QString billedDiscountsSql() {
    const QString lineCents =
        QStringLiteral("CAST(ROUND((COALESCE(x.Amount, 0) + COALESCE(x.Discount, 0)) * 100) AS BIGINT)");
    return QStringLiteral("SELECT w.LineID, MAX((w.Cents * w.UpTo + w.Gross / 2) / w.Gross - "
                          "(w.Cents * (w.UpTo - w.Line) + w.Gross / 2) / w.Gross) AS Cents "
                          "FROM (SELECT x.id AS LineID, bd.Cents, %1 AS Line, "
                          "SUM(%1) OVER (PARTITION BY x.RefNum, x.IdNum ORDER BY x.id) AS UpTo, "
                          "SUM(%1) OVER (PARTITION BY x.RefNum, x.IdNum) AS Gross "
                          "FROM (SELECT b.RefNum, b.IDNum, CAST(ROUND(SUM(b.Amount) * 100) AS BIGINT) AS Cents "
                          "FROM billing.tbBillCharges b WHERE b.DrCr = 'C' AND COALESCE(b.ItemID, '') = '' "
                          "AND b.TransDate >= :FromDay AND b.TransDate < :UntilDay GROUP BY b.RefNum, b.IDNum) bd "
                          "CROSS JOIN tbInvStockCard x WHERE x.RefNum = bd.RefNum AND x.IdNum || '' = bd.IDNum "
                          "AND x.SummaryCode = 'PH') w "
                          "WHERE w.Gross > 0 GROUP BY w.LineID")
        .arg(lineCents);
}

// The lines are read with their document classified once (CashDocument); a cash line's patient
// kind is 'C' whatever its InOut.
const QString kPatientKindSql = QStringLiteral("CASE WHEN s.CashDocument = 'CS' THEN s.InOut ELSE 'C' END");

const QList<IncomeKey>& incomeKeys(bool sqlite) {
    static const QList<IncomeKey> sqliteKeys = [] {
        QList<IncomeKey> keys{
            {"Kind", {kPatientKindSql}, {"PatientKind"}, {"''"}},
            {"Day", {"s.TransDay"}, {"ReportDay"}, {"NULL"}},
            {"Shift", {"COALESCE(s.Shift, 0)"}, {"Shift"}, {"0"}},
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

ProcedureStatement incomeLines(const Connection& c, const ProcArgs& a) {
    const QList<IncomeKey>& keys = incomeKeys(c.isSQLite());
    const QString sumBy = a.text(QStringLiteral("SUMBY")).trimmed();
    QList<int> kept = namedKeys(sumBy, keys);
    const bool eachLine = kept.isEmpty();
    if (eachLine)
        for (int k = 0; k < keys.size(); ++k)
            kept << k;
    const QList<int> ordered = namedKeys(a.text(QStringLiteral("ORDERBY")), keys);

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

    const QDate first = a.value(QStringLiteral("STARTDATE")).toDate();
    const QDate last = a.value(QStringLiteral("ENDDATE")).toDate();
    if (!first.isValid() || !last.isValid())
        throw AppError(kDbErrorNumber, QStringLiteral("Pharma_IncomeLines"),
                       QStringLiteral("The income lines need a first and a last day."));
    QVariantMap binds{{QStringLiteral("FromDay"), QDateTime(first, QTime(0, 0))},
                      {QStringLiteral("UntilDay"), QDateTime(last.addDays(1), QTime(0, 0))}};
    QStringList where{QStringLiteral("s.TransDate >= :FromDay"), QStringLiteral("s.TransDate < :UntilDay"),
                      QStringLiteral("s.SummaryCode IN ") + netIssueCodesSql()};
    QStringList classified{QStringLiteral("1 = 1")};  // conditions on the lines' document
    QString kind = a.text(QStringLiteral("PATIENTKIND")).trimmed().toUpper();
    // A report that knows the patient kind as a number: 1 in-patients, 0 out-patients.
    if (kind.isEmpty() && !a.isNull(QStringLiteral("INOROUT")))
        kind = a.integer(QStringLiteral("INOROUT")) == 1 ? QStringLiteral("I") : QStringLiteral("O");
    if (kind.isEmpty()) {
        where << QStringLiteral("s.InOut IN ('I', 'O')");
    } else if (kind == QLatin1String("C")) {
        classified << QStringLiteral("(s.CashDocument <> 'CS' OR s.InOut = 'C')");
    } else {
        // Any other kind is a charge slip's line of that InOut, so the index range can hold it.
        where << QStringLiteral("s.InOut = :Kind");
        classified << QStringLiteral("s.CashDocument = 'CS'");
        binds.insert(QStringLiteral("Kind"), kind);
    }
    auto narrow = [&](const QString& condition, const char* placeholder, const QVariant& value) {
        where << condition;
        binds.insert(QString::fromLatin1(placeholder), value);
    };
    const QString location = a.text(QStringLiteral("LOCATIONID")).trimmed();
    if (!location.isEmpty())
        narrow(QStringLiteral("s.LocationID = :Location"), "Location", location);
    const QString shift = a.text(QStringLiteral("SHIFT")).trimmed();
    if (!shift.isEmpty()) {
        bool ok = false;
        const int number = shift.toInt(&ok);
        if (!ok)
            throw AppError(kDbErrorNumber, QStringLiteral("Pharma_IncomeLines"),
                           QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.").arg(shift));
        narrow(QStringLiteral("s.Shift = :Shift"), "Shift", number);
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
        classified << QStringLiteral("COALESCE(s.Discount, 0) + COALESCE(bd.Cents, 0) / 100.0 <> 0");  // the billed discount included
    const QString document = a.text(QStringLiteral("DOCUMENT")).trimmed().toUpper();
    if (!document.isEmpty()) {
        classified << QStringLiteral("s.CashDocument = :Document");
        binds.insert(QStringLiteral("Document"), document);
    }

    QStringList order;
    for (int k : ordered)
        for (const QString& column : keys[k].columns)
            order << QStringLiteral("g.") + column;
    for (const char* column : {"PatientKind", "ReportDay", "Shift", "LocationID", "AcctNum", "Dispenser", "Document",
                               "RefNum", "IdNum", "CashName", "ItemID"})
        order << QStringLiteral("g.") + QLatin1String(column);
    order << QStringLiteral("g.TransDate");

    // Names are looked up only for the keys kept: a key summed away names nothing, and a look-up
    // of its blank would read the whole table it names for every group.
    const auto keptKey = [&](const char* name) {
        for (int k : kept)
            if (qstrcmp(keys[k].name, name) == 0)
                return true;
        return false;
    };
    QStringList names, lookUps;
    const auto lookUp = [&](const char* key, const QString& named, const QString& blank, const QString& joins) {
        names << (keptKey(key) ? named : blank);
        if (keptKey(key))
            lookUps << joins;
    };
    lookUp("Company", QStringLiteral("COALESCE(co.Company, '') AS Company"), QStringLiteral("'' AS Company"),
           QStringLiteral("LEFT OUTER JOIN build_file.tbCoCompany co ON co.AccountNum = g.AcctNum"));
    lookUp("Dispenser",
           QStringLiteral("COALESCE(NULLIF(COALESCE(e.LastName, '') || ', ' || COALESCE(e.FirstName, ''), ', '), g.Dispenser) "
                          "AS DispenserName"),
           QStringLiteral("g.Dispenser AS DispenserName"),
           QStringLiteral("LEFT OUTER JOIN password.tbPasswordMaster e ON e.EmployeeID = g.Dispenser"));
    lookUp("Patient",
           QStringLiteral("COALESCE(NULLIF(COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, ''), ', '), "
                          "NULLIF(COALESCE(om.LastName, '') || ', ' || COALESCE(om.FirstName, ''), ', '), "
                          "NULLIF(g.CashName, ''), g.IdNum) AS PatientName"),
           QStringLiteral("g.IdNum AS PatientName"),
           QStringLiteral("LEFT OUTER JOIN patient_data.tbPatient p ON p.IDNum = g.IdNum "
                          "LEFT OUTER JOIN patient_data.tbMaster m ON m.HospNum = p.HospNum "
                          "LEFT OUTER JOIN patient_data.tbOutPatient op ON op.IDNum = g.IdNum "
                          "LEFT OUTER JOIN patient_data.tbMaster om ON om.HospNum = op.HospNum"));
    lookUp("Item", QStringLiteral("TRIM(COALESCE(i.ItemName, '') || ' ' || COALESCE(i.ItemDesc, '')) AS Description"),
           QStringLiteral("'' AS Description"), QStringLiteral("LEFT OUTER JOIN tbInvMaster i ON i.ItemID = g.ItemID"));

    const QString sql = QStringLiteral(R"(
SELECT g.PatientKind,
       CASE g.PatientKind WHEN 'I' THEN 'IN-PATIENTS' WHEN 'O' THEN 'OUT-PATIENTS' WHEN 'C' THEN 'CASH SALES' ELSE '' END AS KindName,
       g.ReportDay, g.Shift, g.LocationID, g.AcctNum, %10,
       g.Dispenser, %11,
       g.RevenueID, g.Document, g.RefNum, g.IdNum,
       %12,
       g.ItemID, %13,
       g.Quantity, g.Amount, g.Discount, g.VAT, g.Amount - g.Discount AS Net, g.Lines, g.TransDate
  FROM (SELECT %1, %5
          FROM (SELECT s.TransDate, s.TransDay, s.Shift, s.LocationID, s.AcctNum, s.UserID, s.RevenueID, s.RefNum, s.IdNum,
                       s.CashName, s.ItemID, s.InOut, s.SummaryCode, s.Quantity,
                       COALESCE(s.Amount, 0) - COALESCE(bd.Cents, 0) / 100.0 AS Amount,
                       COALESCE(s.Discount, 0) + COALESCE(bd.Cents, 0) / 100.0 AS Discount, s.VATAmount, s.CashDocument
                  FROM (SELECT s.id, s.TransDate, %15 AS TransDay, s.Shift, s.LocationID, s.AcctNum, s.UserID, s.RevenueID, s.RefNum,
                               s.IdNum, s.CashName, s.ItemID, s.InOut, s.SummaryCode, s.Quantity, s.Amount, s.Discount,
                               s.VATAmount, %6 AS CashDocument
                          FROM tbInvStockCard s
                         WHERE %2 %7) s
                  LEFT OUTER JOIN (%9) bd ON bd.LineID = s.id
                 WHERE %8) s
         %3) g
  %14
 ORDER BY %4)")
                            .arg(selected.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")),
                                 eachLine ? QString() : QStringLiteral("GROUP BY ") + grouped.join(QStringLiteral(", ")),
                                 order.join(QStringLiteral(", ")), lineMeasures(!eachLine))
                            .arg(cashDocumentSql(QStringLiteral("s")),
                                 // Kept apart, or PostgreSQL pulls the lines up into the sums and
                                 // classifies a line again for every key and condition that names it.
                                 // The conditions on the document come before the billed discounts,
                                 // so that a report of one kind looks up only its own lines'.
                                 c.isSQLite() ? QString() : QStringLiteral("OFFSET 0"),
                                 classified.join(QStringLiteral(" AND ")), billedDiscountsSql())
                            .arg(names[0], names[1], names[2], names[3], lookUps.join(QStringLiteral("\n  ")),
                                 // The day is worked out beside the line's own columns: PostgreSQL then
                                 // estimates a range's days as a few hundred groups, where from the
                                 // moments of the lines it expected hundreds of thousands.
                                 c.isSQLite() ? QStringLiteral("substr(s.TransDate, 1, 10)")
                                              : QStringLiteral("CAST(s.TransDate AS DATE)"));
    return {sql, binds};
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
