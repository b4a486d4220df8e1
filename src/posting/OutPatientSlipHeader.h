#pragma once
#include "charging/SlipPrinting.h"

#include <QString>
#include <array>

class QLabel;
class QLineEdit;

namespace qx {

// The header of an out-patient company charge slip, as both out-patient posting screens print it:
// their patient labels (0 name, 1 hospital number, 2 sex, 3 age), the doctor label in the room
// field, the account as "(number)name", TRANSTYPE "MP", the employee as encoder and position, and
// the rows this workstation staged.
ChargeSlipHeader OutPatientSlipHeader(const std::array<QLabel*, 4>& patInfo, const QLabel& doctor,
                                      const QLineEdit& accountNum, const QLabel& accountName, const QString& visit,
                                      const QString& slipNumber);

} // namespace qx
