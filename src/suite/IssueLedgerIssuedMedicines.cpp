/*
 * Lists a patient's medicines still out, net of returns, per item and charge slip, and keeps the
 * chosen row's slip and quantity. ShowList narrows the list to one charge slip; ListIssuedbyDrugs
 * lists every slip. Both go through pick, which clears the kept slip and quantity, runs the
 * picker, and refills them from the chosen row. IssuedQuantity and Chargeslip read those values
 * afterwards.
 */
#include "suite/IssueLedgerIssuedMedicines.h"
#include "components/SearchText.h"
#include "components/SuiteComponents.h"
#include "suite/PickListDialog.h"

namespace qx::suite {

IssueLedgerIssuedMedicines::IssueLedgerIssuedMedicines(ConnectionProvider provider)
    : ConnectedComponent(progid::IssuedMedicines, std::move(provider)) {}

QString IssueLedgerIssuedMedicines::ShowList(const QString& patientId, const QString& chargeSlip,
                                             const QString& patientName, const QString& search) {
    // A slip is always passed here, so this list keeps only rows whose RefNum equals the trimmed
    // text, even when that text is empty.
    return pick("ShowList", patientId, chargeSlip.trimmed(), patientName, search);
}

QString IssueLedgerIssuedMedicines::ListIssuedbyDrugs(const QString& patientId, const QString& search) {
    // No slip is passed, so every charge slip of the patient is listed.
    return pick("ListIssuedbyDrugs", patientId, std::nullopt, QString(), search);
}

QString IssueLedgerIssuedMedicines::pick(const char* member, const QString& patientId,
                                         const std::optional<QString>& slip, const QString& patientName,
                                         const QString& search) {
    // Reset first, so that a cancel never leaves the last pick's quantity for the caller.
    issued_ = 0;
    slip_.clear();
    Connection& c = db(member);
    const QString id = patientId.trimmed();
    PickListSpec spec{QStringLiteral("Issued Medicines"),
                      {QStringLiteral("Item Code"), QStringLiteral("Description"), QStringLiteral("Charge Slip #"),
                       QStringLiteral("Quantity")},
                      {90, 300, 120, 80},
                      [&c, id, slip](const QString& search) {
                          // PH rows add and PC and PA rows subtract. For example, PH 10 and PC 3
                          // on one slip net 7, while PH 5 and PA 5 net 0, and the HAVING drops
                          // that row.
                          const QString net = QStringLiteral("SUM(CASE WHEN s.SummaryCode = 'PH' THEN s.Quantity "
                                                             "ELSE -s.Quantity END)");
                          const QString like = likeStartsWith(search.trimmed());
                          // Binds follow the placeholders in order: the patient, then the slip
                          // when filtering by it, then the same prefix twice, for item code and
                          // for item name.
                          QVariantList binds{id};
                          if (slip)
                              binds << *slip;
                          binds << like << like;
                          return c.query(QStringLiteral("SELECT s.ItemID, COALESCE(i.ItemName, '') AS Description, "
                                                        "s.RefNum, %1 AS Issued FROM tbInvStockCard s "
                                                        "LEFT JOIN tbInvMaster i ON i.ItemID = s.ItemID "
                                                        "WHERE s.IdNum = ? AND s.SummaryCode IN ('PH', 'PC', 'PA') %2"
                                                        "AND (UPPER(s.ItemID) LIKE UPPER(?) ESCAPE '\\' "
                                                        "OR UPPER(COALESCE(i.ItemName, '')) LIKE UPPER(?) ESCAPE '\\') "
                                                        "GROUP BY s.ItemID, i.ItemName, s.RefNum HAVING %1 > 0 "
                                                        "ORDER BY 2, s.RefNum LIMIT 500")
                                             .arg(net, slip ? QStringLiteral("AND s.RefNum = ? ") : QString()),
                                         binds);
                      },
                      patientName.trimmed(), true};
    const auto row = PickListDialog::pick(std::move(spec), search);
    if (!row)
        return QString();
    // Fields 2 and 3 are RefNum and the net quantity; field 0, the item code, is the answer.
    slip_ = row->value(2).toString().trimmed();
    issued_ = row->value(3).toDouble();
    return row->value(0).toString().trimmed();
}

} // namespace qx::suite
