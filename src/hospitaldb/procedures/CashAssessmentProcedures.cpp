// Procedures of the cash assessment's pricing and discount lists.
#include "components/Connection.h"
#include "components/ProcedureArgs.h"
#include "components/RowBatches.h"
#include "hospitaldb/ProcedureBatches.h"

#include <algorithm>

namespace qx::hospitaldb {
namespace {

using namespace procparams;

// The mark-ups of an item's customer groups; no row for an item outside the groups.
const ProcedureRegistration cashGetMarkUpProcedure{{
    QStringLiteral("Pharma_GetMarkUp"),
    {text("@ItemID", 20)},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        return c.query(QStringLiteral("SELECT CASH, Employee, SeniorCitizenIn, SeniorCitizenOut, VAT "
                                      "FROM tbPharmaMarkUpGroup WHERE UPPER(TRIM(ItemID)) = UPPER(TRIM(?))"),
                       {a.text(QStringLiteral("ITEMID"))});
    },
    true}};

// The discount classes the pharmacy offers under "Others", written as the combo shows them.
const ProcedureRegistration cashLoadDiscountProcedure{{
    QStringLiteral("Pharma_LoadDiscount"),
    {},
    [](Connection& c, ProcArgs&) -> std::optional<Recordset> {
        return c.query(QStringLiteral(
            "SELECT RevenueID || '-' || COALESCE(ItemName, '') AS Revenue FROM build_file.tbCoRevenueCode "
            "WHERE LGRP = 'D' AND PHActive = 'Y' AND RecordStatus = 'A' ORDER BY ItemName"));
    },
    true}};


// The columns of an assessment line, in the order assessmentRow gives them.
const QStringList kAssessmentColumns = QStringLiteral(
    "RefNum Name ItemID RevenueID Quantity Amount DepartmentID UserID IDNum HospNum DoctorID UnitPrice Discount "
    "DiscountType DiscountName CheckerID SCNumber CardNum Shift CardTypeID CardDiscount CashPrice MDRP Velmira "
    "GSISNumber LocationID DiscountRate TransDate").split(QLatin1Char(' '));

// One assessment line from the procedure's values, posted at `when`.
QVariantList assessmentRow(const ProcArgs& a, const QDateTime& when) {
    const auto t = [&a](const char* name) { return a.text(QString::fromLatin1(name)); };
    const auto n = [&a](const char* name) { return a.number(QString::fromLatin1(name)); };
    return {t("REFNUM").trimmed(), t("NAME"), t("ITEMID").trimmed(), t("REVENUEID"), n("QUANTITY"), n("AMOUNT"),
            t("DEPARTMENTID"), t("USERID"), t("IDNUM"), t("HOSPNUM"), t("DOCTORID"), n("UNITPRICE"), n("DISCOUNT"),
            t("DISCOUNTTYPE"), t("DISCOUNTNAME"), t("CHECKERID"), t("SCNUMBER"), t("CARDNUM"), t("SHIFT"),
            t("CARDTYPEID"), n("CARDDISCOUNT"), n("CASHPRICE"), n("MDRP"), a.flag(QStringLiteral("VELMIRA")) ? 1 : 0,
            t("GSISNUMBER"), t("LOCATIONID"), a.integer(QStringLiteral("DISCOUNTRATE")), when};
}

// One assessment line for the cashier; answers the new row's id (column AssessmentID), so that
// the screen's later marks write that row only.
const ProcedureRegistration globalAssess{{
    QStringLiteral("Pharma_GlobalAssess"),
    {text("@RefNum", 20), text("@Name", 100), text("@ItemID", 20), text("@RevenueID", 10), number("@Quantity"),
     number("@Amount"), text("@DepartmentID", 10), text("@UserID", 20), text("@IDNum", 20), text("@HospNum", 20),
     text("@DoctorID", 20), number("@UnitPrice"), number("@Discount"), text("@DiscountType", 50),
     text("@DiscountName", 100), text("@CheckerID", 20), text("@SCNumber", 30), text("@CardNum", 30), text("@Shift", 5),
     text("@CardTypeID", 20), number("@CardDiscount"), number("@CashPrice"), number("@MDRP"), flag("@Velmira"),
     text("@GSISNumber", 30), text("@LocationID", 10), integer("@DiscountRate")},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        return c.query(QStringLiteral("INSERT INTO billing.tbCashAssessment (%1) VALUES (%2) RETURNING id AS AssessmentID")
                           .arg(kAssessmentColumns.join(QStringLiteral(", ")),
                                placeholderList(int(kAssessmentColumns.size()))),
                       assessmentRow(a, c.serverNow()));
    }}};

} // namespace

void addCashAssessments(Connection& c, const QVector<CashAssessmentLine>& lines) {
    if (lines.isEmpty())
        return;
    const ProcedureDecl* procedure = ProcedureRegistry::instance().find(QStringLiteral("Pharma_GlobalAssess"));
    const QDateTime now = c.serverNow();
    const QStringList columns = kAssessmentColumns + QStringList{QStringLiteral("VATExempt")};
    // The rows as the procedure writes them, then the screen's marks on them, as the screen marks
    // the row the procedure answers.
    QVector<qint64> ids;
    ids.reserve(lines.size());
    forEachRowChunk(int(lines.size()), [&](int first, int count) {
        QVariantList binds;
        for (int i = first; i < first + count; ++i)
            binds << assessmentRow(readProcedureArgs(*procedure, lines[i].values), now)
                  << (lines[i].vatExempt ? 1 : 0);
        const Recordset rs = c.query(QStringLiteral("INSERT INTO billing.tbCashAssessment (%1) VALUES %2 RETURNING id")
                                         .arg(columns.join(QStringLiteral(", ")), valueRows(count, int(columns.size()))),
                                     binds);
        // One statement numbers its rows in the order of its values.
        QVector<qint64> chunk;
        for (int r = 0; r < rs.recordCount(); ++r)
            chunk << rs.valueAt(r, 0).toLongLong();
        std::sort(chunk.begin(), chunk.end());
        ids << chunk;
    });
    QVector<QPair<QVariantList, QVariantList>> marks;  // (type, rate) and the ids that take them
    for (int i = 0; i < lines.size(); ++i) {
        const CashAssessmentLine& line = lines[i];
        if (!line.discountType.isValid() && !line.discountRate.isValid())
            continue;
        const QVariantList mark{line.discountType, line.discountRate};
        auto it = std::find_if(marks.begin(), marks.end(), [&mark](const auto& m) { return m.first == mark; });
        if (it == marks.end())
            it = marks.insert(marks.end(), {mark, {}});
        it->second << ids.value(i);
    }
    for (const auto& [mark, rowIds] : marks)
        c.execute(QStringLiteral("UPDATE billing.tbCashAssessment SET DiscountType = ?, DiscountRate = ? WHERE id IN (%1)")
                      .arg(placeholderList(int(rowIds.size()))),
                  mark + rowIds);
}

} // namespace qx::hospitaldb
