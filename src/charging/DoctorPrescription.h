#pragma once
#include <QString>
#include <memory>

class QTemporaryDir;
class QWidget;

namespace qx {

class Connection;
class FlexGrid;

// Columns of a request grid the prescription reads; the out-patient request grid's by default.
struct PrescriptionColumns {
    int code = 1;
    int dosage = 8;
    int issued = 10;
    int requestNumber = 15;
};

// Print Prescription of a request screen: writes the issued quantity of each served line back
// into the station's open request of the same request number and item, in one transaction, once
// the employee working may write for `screen` (else tells him and answers false, writing nothing).
// Cancelled, delayed and blank lines and quantities that are not numbers are passed over; a
// request no longer open, or of another item than the line's (a substitute), is left as it is.
bool UpdateNurseRequestQuantity(const QWidget& screen, Connection& con, const FlexGrid& grid,
                                const PrescriptionColumns& columns, const QString& visit);
// The same write-back inside a save that has asked the right already.
void WriteIssuedQuantitiesBack(Connection& con, const FlexGrid& grid, const PrescriptionColumns& columns,
                               const QString& visit);

// The doctor's stored signature written for one printing: a file only this user may read, in a
// folder of its own, both removed when this ends (a signature never stays on the disk). path() is
// empty when none is stored or it cannot be written.
class PrintedSignature {
public:
    PrintedSignature(Connection& con, const QString& doctorCode);
    ~PrintedSignature();
    PrintedSignature(const PrintedSignature&) = delete;
    PrintedSignature& operator=(const PrintedSignature&) = delete;
    const QString& path() const { return path_; }

private:
    std::unique_ptr<QTemporaryDir> folder_;
    QString path_;
};

// Prints DocPrescription.rpt once for each line of the visit's prescription by the doctor, on
// the current printer without preview; the signature (a PrintedSignature) where the doctor has
// one, none otherwise. `option` is the prescription's kind: "0" the open requests of a visit,
// "1" an admission's take-home lines. Returns the prescriptions printed.
int PrintDoctorPrescription(Connection& con, const QString& visit, const QString& doctorCode, const QString& option);
// "Print Prescription" of a request screen: UpdateNurseRequestQuantity, then
// PrintDoctorPrescription. A print that fails after the write-back says that the quantities were
// written back and that the button prints the prescription again. Returns the prescriptions printed.
int PrintPrescriptionWritingBack(const QWidget& screen, Connection& con, const FlexGrid& grid,
                                 const PrescriptionColumns& columns, const QString& visit, const QString& doctorCode,
                                 const QString& option);

} // namespace qx
