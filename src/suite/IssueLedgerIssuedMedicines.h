/*
 * Declares the issued-medicines picker over IssueLedger::IssuedMedicines, which keeps the slip and
 * net quantity of its last pick for the caller.
 */
#pragma once
#include "components/IssueLedger.h"
#include "suite/ConnectedComponent.h"

namespace qx::suite {

// A patient's issues from the stock card, per item and charge slip, net of returns and
// corrections.
class IssueLedgerIssuedMedicines : public IssueLedger::IssuedMedicines, private ConnectedComponent {
public:
    explicit IssueLedgerIssuedMedicines(ConnectionProvider provider);
    bool InitConnection(const QString& connectionString) override { return bindConnection(connectionString); }
    QString ShowList(const QString& patientId, const QString& chargeSlip, const QString& patientName,
                     const QString& search) override;
    QString ListIssuedbyDrugs(const QString& patientId, const QString& search) override;
    double IssuedQuantity() const override { return issued_; }
    QString Chargeslip() const override { return slip_; }

private:
    // Shared body of both listings; a `slip` of nullopt means every charge slip.
    QString pick(const char* member, const QString& patientId, const std::optional<QString>& slip,
                 const QString& patientName, const QString& search);
    // Net quantity of the last chosen row; 0 after a cancel.
    double issued_ = 0;
    // Charge slip of the last chosen row, trimmed; empty after a cancel.
    QString slip_;
};

} // namespace qx::suite
