// What the report prompts ask of the databases: the billing lines of a reference number, a
// charge account's name and address, and the daily cash income's work rows. Those rows live in a temporary table, so each connection
// (workstation) has its own and the report reads them on the connection that prepared them.
#include "components/CommandWrites.h"
#include "components/Connection.h"
#include "components/Procedures.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/TextOrder.h"

namespace qx::hospitaldb {
namespace {

using namespace procparams;

// The temporary table by its schema, so that no other table of the name is ever meant.
QString incomeCashTable(Connection& c) {
    return c.isSQLite() ? QStringLiteral("temp.Pharma_IncomeCash") : QStringLiteral("pg_temp.Pharma_IncomeCash");
}

const QStringList kIncomeCashColumns{
    QStringLiteral("ReportDate"), QStringLiteral("UserID"),   QStringLiteral("UserName"), QStringLiteral("RefNum"),
    QStringLiteral("CustomerName"), QStringLiteral("ItemID"), QStringLiteral("Description"), QStringLiteral("Quantity"),
    QStringLiteral("Amount"),     QStringLiteral("Discount"), QStringLiteral("Net")};

void ensureIncomeCashTable(Connection& c) {
    c.executeScript(c.isSQLite()
                        ? QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS Pharma_IncomeCash (ReportDate TEXT, UserID TEXT, UserName TEXT, "
                                         "RefNum TEXT, CustomerName TEXT, ItemID TEXT, Description TEXT, Quantity REAL, "
                                         "Amount REAL, Discount REAL, Net REAL)")
                        : QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS Pharma_IncomeCash (ReportDate DATE, "
                                         "UserID TEXT COLLATE %1, UserName TEXT COLLATE %1, RefNum TEXT COLLATE %1, "
                                         "CustomerName TEXT COLLATE %1, ItemID TEXT COLLATE %1, "
                                         "Description TEXT COLLATE %1, "
                                         "Quantity DOUBLE PRECISION, Amount DOUBLE PRECISION, Discount DOUBLE PRECISION, "
                                         "Net DOUBLE PRECISION)")
                              .arg(QLatin1Char('"') + codePointCollation(c) + QLatin1Char('"')));
}

// Adds each cash-sale line of the day, of every encoder or of one.
ProcedureBody loadIncomeCash(bool oneEncoder) {
    return [oneEncoder](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        // The report's own rows of this session: no work of the command that prepares it.
        const WriteOutsideWork reportScratch;
        ensureIncomeCashTable(c);
        QVariantMap lines{{QStringLiteral("StartDate"), a.value(QStringLiteral("REPORTDATE"))},
                          {QStringLiteral("EndDate"), a.value(QStringLiteral("REPORTDATE"))},
                          {QStringLiteral("PatientKind"), QStringLiteral("C")}};
        if (oneEncoder)
            lines.insert(QStringLiteral("DispenserCode"), a.text(QStringLiteral("USERID")));
        const Recordset sold = c.callProcedure(QStringLiteral("Pharma_IncomeLines"), lines).value_or(Recordset());
        const QString insert = QStringLiteral("INSERT INTO %1 (ReportDate, UserID, UserName, RefNum, CustomerName, ItemID, Description, "
                                              "Quantity, Amount, Discount, Net) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                   .arg(incomeCashTable(c));
        for (int row = 0; row < sold.recordCount(); ++row) {
            QVariantList values;
            for (const char* column : {"ReportDay", "Dispenser", "DispenserName", "RefNum", "PatientName", "ItemID", "Description",
                                       "Quantity", "Amount", "Discount", "Net"})
                values << sold.valueAt(row, QString::fromLatin1(column));
            c.execute(insert, values);
        }
        return std::nullopt;
    };
}

// The columns of a billing line as the verification reads them.
const QString kBillingLineColumns = QStringLiteral("RefNum, IDNum, PatientType, ItemID, Description, Quantity, Amount, Entry, "
                                                   "TransDate, UserID");

// The lines billing holds under a reference number. Billing takes in every document the pharmacy
// posts (charge slips, credit memos, adjustment slips, cash assessments) under its number: until
// it has, those postings stand for its lines, so that a reference posted here is always found.
Recordset billingLinesOf(Connection& c, const QString& typed) {
    const QString refNum = typed.trimmed();
    const QVariantList refs{refNum, refNum.toUpper()};
    const QString description = QStringLiteral("(SELECT COALESCE(i.ItemName, '') || ' ' || COALESCE(i.ItemDesc, '') "
                                               "FROM tbInvMaster i WHERE i.ItemID = %1.ItemID)");
    Recordset billed = c.query(QStringLiteral("SELECT b.RefNum, b.IDNum, b.PatientType, b.ItemID, %1 AS Description, "
                                              "b.Quantity, b.Amount, CASE WHEN b.DrCr = 'C' THEN 'Credit' ELSE 'Debit' END "
                                              "AS Entry, b.TransDate, COALESCE(b.UserID, '') AS UserID "
                                              "FROM billing.tbBillCharges b WHERE b.RefNum IN (?, ?) ORDER BY b.id")
                                   .arg(description.arg(QStringLiteral("b"))),
                               refs);
    if (billed.recordCount() > 0)
        return billed;
    // The number's lines are found by the number alone: PostgreSQL may otherwise search the
    // kind of line in an index where it is no leading column, which reads every issue there.
    return c.query(
        QStringLiteral("WITH numbered AS MATERIALIZED (SELECT s.id, s.RefNum, s.IdNum, s.InOut, s.ItemID, s.Quantity, s.Amount, "
                       "s.TransDate, s.UserID, s.SummaryCode FROM tbInvStockCard s WHERE s.RefNum IN (?, ?)) "
                       "SELECT %1 FROM ("
                       "SELECT n.RefNum, n.IdNum AS IDNum, COALESCE(n.InOut, '') AS PatientType, n.ItemID, %4 AS Description, "
                       "n.Quantity, n.Amount, 'Debit' AS Entry, n.TransDate, COALESCE(n.UserID, '') AS UserID, 1 AS Part, n.id "
                       "FROM numbered n WHERE n.SummaryCode = 'PH' "
                       "UNION ALL "
                       "SELECT s.CreditMemoNum, s.IdNum, COALESCE(s.InOut, ''), s.ItemID, %2, ABS(s.Quantity), ABS(s.Amount), "
                       "'Credit', s.TransDate, COALESCE(s.UserID, ''), 2, s.id "
                       "FROM tbInvStockCard s WHERE s.CreditMemoNum IN (?, ?) AND s.SummaryCode IN ('PC', 'PA') "
                       "UNION ALL "
                       "SELECT a.RefNum, a.IDNum, 'C', a.ItemID, %3, a.Quantity, a.Amount, 'Debit', a.TransDate, "
                       "COALESCE(a.UserID, ''), 3, a.id "
                       "FROM billing.tbCashAssessment a WHERE a.RefNum IN (?, ?)) p ORDER BY p.Part, p.id")
            .arg(kBillingLineColumns, description.arg(QStringLiteral("s")), description.arg(QStringLiteral("a")),
                 description.arg(QStringLiteral("n"))),
        refs + refs + refs);
}

const ProcedureRegistration reportPromptProcedures[] = {
    // A row when billing holds lines under the reference number.
    ProcedureRegistration{{QStringLiteral("sp_PARS_SearchRefNum"), {text("@RefNum", 20)},
                           [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
                               const Recordset lines = billingLinesOf(c, a.text(QStringLiteral("REFNUM")));
                               if (lines.recordCount() == 0)
                                   return Recordset({QStringLiteral("RefNum")}, {});
                               return Recordset({QStringLiteral("RefNum")}, {{lines.valueAt(0, QStringLiteral("RefNum"))}});
                           },
                           true}},
    // The verification report's lines: what billing holds under the reference number.
    ProcedureRegistration{{QStringLiteral("Pharma_VerificationLines"), {text("@RefNum", 20)},
                           [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
                               return billingLinesOf(c, a.text(QStringLiteral("REFNUM")));
                           },
                           true}},
    // The charge account's name and address; no row for an unknown account.
    ProcedureRegistration{{QStringLiteral("sp_Pars_GetAccountName"), {text("@AccountNum", 20)},
                           [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
                               return c.query(QStringLiteral("SELECT Company, Address FROM build_file.tbCoCompany "
                                                             "WHERE AccountNum = ? LIMIT 1"),
                                              {a.text(QStringLiteral("ACCOUNTNUM")).trimmed()});
                           },
                           true}},
    ProcedureRegistration{{QStringLiteral("Pharma_IncomeCashClear"), {},
                           [](Connection& c, ProcArgs&) -> std::optional<Recordset> {
                               const WriteOutsideWork reportScratch;
                               ensureIncomeCashTable(c);
                               c.execute(QStringLiteral("DELETE FROM ") + incomeCashTable(c));
                               return std::nullopt;
                           }}},
    ProcedureRegistration{{QStringLiteral("Pharma_CashDailyReportLoad"), {typed("@ReportDate", ParamType::DateTime)},
                           loadIncomeCash(false)}},
    ProcedureRegistration{{QStringLiteral("Pharma_CashDailyReportLoadUserid"),
                           {typed("@ReportDate", ParamType::DateTime), text("@UserID", 20)}, loadIncomeCash(true)}},
    // What the cash-income file reads: this connection's rows, none before a preparation.
    ProcedureRegistration{{QStringLiteral("Pharma_IncomeCashRows"), {},
                           [](Connection& c, ProcArgs&) -> std::optional<Recordset> {
                               if (!temporaryTableExists(c, QStringLiteral("pharma_incomecash")))
                                   return Recordset(kIncomeCashColumns, {});
                               return c.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY RefNum, ItemID")
                                                  .arg(kIncomeCashColumns.join(QStringLiteral(", ")), incomeCashTable(c)));
                           },
                           true}},
};

} // namespace
} // namespace qx::hospitaldb
