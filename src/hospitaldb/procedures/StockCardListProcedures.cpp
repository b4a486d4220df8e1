// The stock-card inquiry's lists: one item's lines at one location over whole days, oldest or
// newest first, with the 17 columns the inquiry and the printed stock cards show.
#include "components/AppError.h"
#include "components/Connection.h"
#include "components/Procedures.h"

#include <QDate>

namespace qx::hospitaldb {
namespace {

using namespace procparams;

// A day as the inquiry sends it ("mm/dd/yyyy") or as a report hands a date value.
QDate stockCardDay(const ProcArgs& a, const char* name, const QString& procedure) {
    const QVariant raw = a.value(QString::fromLatin1(name));
    if (raw.typeId() == QMetaType::QDate || raw.typeId() == QMetaType::QDateTime)
        return raw.toDate();
    const QString value = raw.toString().trimmed();
    for (const char* format : {"MM/dd/yyyy", "M/d/yyyy", "yyyy-MM-dd"}) {
        const QDate day = QDate::fromString(value.left(10), QString::fromLatin1(format));
        if (day.isValid())
            return day;
    }
    const QDateTime when = parseDbDateTime(value);
    if (when.isValid())
        return when.date();
    throw AppError(kDbErrorNumber, procedure,
                   QStringLiteral("Conversion failed when converting date from character string '%1'.").arg(value));
}

// Issues ('PH') go out, everything else comes in; the balance is the one the line carries, so the
// lines are listed in posting order. Only receivings and credits have a document for "RR #" (an
// issue's CreditMemoNum may hold other values, a cash sale's discount rate).
const char* const kStockCardListSql = R"(
SELECT s.TransDate,
       COALESCE(s.AcctNum, s.HospNum, '') AS Account,
       COALESCE(s.RequestByID, '') AS EmployeeNo,
       COALESCE(s.IdNum, '') AS IDNum,
       COALESCE(NULLIF(COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, ''), ', '),
                NULLIF(COALESCE(om.LastName, '') || ', ' || COALESCE(om.FirstName, ''), ', '),
                s.CashName, s.Remarks, '') AS PatientName,
       COALESCE(s.RefNum, '') AS RefNum,
       CASE s.SummaryCode WHEN 'PH' THEN 'ISSUANCE' WHEN 'PC' THEN 'RETURN' WHEN 'PA' THEN 'CORRECTION'
                          WHEN 'RR' THEN 'RECEIVING' ELSE COALESCE(s.SummaryCode, '') END AS TransDescription,
       s.Quantity,
       COALESCE(s.UserID, '') AS Clerk,
       CASE WHEN s.SummaryCode = 'PH' THEN 0 ELSE s.Quantity END AS QtyIn,
       CASE WHEN s.SummaryCode = 'PH' THEN s.Quantity ELSE 0 END AS QtyOut,
       s.Balance,
       COALESCE(s.Amount, 0) AS Amount,
       COALESCE(s.SummaryCode, '') AS SummaryCode,
       COALESCE(s.VerifyID, '') AS CurrentUser,
       CASE WHEN s.SummaryCode = 'RR' THEN COALESCE(s.RefNum, '')
            WHEN s.SummaryCode IN ('PC', 'PA') THEN COALESCE(s.CreditMemoNum, '') ELSE '' END AS RRNum,
       COALESCE(s.ReportDate, s.TransDate) AS PostingDate
  FROM tbInvStockCard s
  LEFT OUTER JOIN patient_data.tbPatient p ON p.IDNum = s.IdNum
  LEFT OUTER JOIN patient_data.tbMaster m ON m.HospNum = p.HospNum
  LEFT OUTER JOIN patient_data.tbOutPatient op ON op.IDNum = s.IdNum
  LEFT OUTER JOIN patient_data.tbMaster om ON om.HospNum = op.HospNum
 WHERE s.ItemID = :ItemID
   AND s.LocationID = :LocationID
   AND s.TransDate >= :FromDay
   AND s.TransDate < :UntilDay
 ORDER BY s.TransDate %1, s.id %1
)";

ProcedureStatement stockCardLines(const ProcArgs& a, const QString& procedure, bool newestFirst) {
    const QDateTime from(stockCardDay(a, "STARTDATE", procedure), QTime(0, 0));
    const QDateTime until(stockCardDay(a, "ENDDATE", procedure).addDays(1), QTime(0, 0));
    return {QString::fromLatin1(kStockCardListSql).arg(newestFirst ? QLatin1String("DESC") : QLatin1String("ASC")),
            {{QStringLiteral("ItemID"), a.text(QStringLiteral("ITEMID"))},
             {QStringLiteral("LocationID"), a.text(QStringLiteral("LOCATIONID")).trimmed()},
             {QStringLiteral("FromDay"), from},
             {QStringLiteral("UntilDay"), until}}};
}

const QVector<ProcParam> kStockCardListParams{text("@LocationID", 10), text("@ItemID", 20), text("@StartDate", 30),
                                              text("@EndDate", 30)};

ProcedureDecl stockCardList(const QString& procedure, bool newestFirst) {
    return statementProcedure(procedure, kStockCardListParams, [procedure, newestFirst](const Connection&, const ProcArgs& a) {
        return stockCardLines(a, procedure, newestFirst);
    });
}

const ProcedureRegistration newestFirst{stockCardList(QStringLiteral("sp_Inv_StockCardList"), true)};
const ProcedureRegistration oldestFirst{stockCardList(QStringLiteral("sp_Inv_StockCardList_ASC"), false)};
// The printed stock cards: the same lines in the order the inquiry shows them.
const ProcedureRegistration printedCard{statementProcedure(
    QStringLiteral("Pharma_StockCardReportLines"), kStockCardListParams + QVector<ProcParam>{flag("@Descending")},
    [](const Connection&, const ProcArgs& a) {
        return stockCardLines(a, QStringLiteral("Pharma_StockCardReportLines"), a.flag(QStringLiteral("DESCENDING")));
    })};

} // namespace
} // namespace qx::hospitaldb
