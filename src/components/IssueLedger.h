#pragma once
#include <QString>

namespace qx::IssueLedger {

// Medicines issued to a patient, net of what came back.
class IssuedMedicines {
public:
    virtual ~IssuedMedicines() = default;
    virtual bool InitConnection(const QString& connectionString) = 0;
    // The chosen item code among the issues under one charge slip, "" when cancelled. The list
    // opens searched by `search` (a code the user typed), nothing chosen for him otherwise.
    virtual QString ShowList(const QString& patientId, const QString& chargeSlip, const QString& patientName,
                             const QString& search) = 0;
    // The chosen item code among every issue to the patient, "" when cancelled; `search` as above.
    virtual QString ListIssuedbyDrugs(const QString& patientId, const QString& search) = 0;
    // Of the chosen issue; 0 and "" after a cancel.
    virtual double IssuedQuantity() const = 0;
    virtual QString Chargeslip() const = 0;
};

} // namespace qx::IssueLedger
