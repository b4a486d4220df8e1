#include "posting/OutPatientSlipHeader.h"

#include "platform/Values.h"
#include "shell/Session.h"

#include <QLabel>
#include <QLineEdit>

namespace qx {

ChargeSlipHeader OutPatientSlipHeader(const std::array<QLabel*, 4>& patInfo, const QLabel& doctor,
                                      const QLineEdit& accountNum, const QLabel& accountName, const QString& visit,
                                      const QString& slipNumber) {
    ChargeSlipHeader header;
    header.name = Trim(patInfo[0]->text());
    header.patientId = visit;
    header.hospNum = Trim(patInfo[1]->text());
    // The out-patient slips have carried the doctor in ROOM; DOCTOR holds it too, which the slip
    // prints, so that the served requests' slips (whose ROOM is the room) show the prescriber.
    header.room = Trim(doctor.text());
    header.doctor = header.room;
    header.encoder = gEmployeeName;
    header.transType = QStringLiteral("MP");
    header.account = QStringLiteral("(") + Trim(accountNum.text()) + QStringLiteral(")") + Trim(accountName.text());
    // The slip's lines were staged under the workstation and this slip.
    header.printKey = gHostID;
    header.slipNumber = slipNumber;
    header.age = Trim(patInfo[3]->text());
    header.sex = Trim(patInfo[2]->text());
    header.position = gEmployeePosition;
    return header;
}

} // namespace qx
