/*
 * Writes the issued quantities of a request grid back to the station's open nurse requests, and
 * prints the doctor's prescription report once per line read from Pharma_GetPrescription.
 * PrintPrescriptionWritingBack runs the two in order. The right check and write-back come first,
 * and printing happens only when they succeed. The printing is wrapped so that a failed print
 * reports the write-back as already standing. Printing reads the doctor's stored signature once
 * into a PrintedSignature, whose temporary folder lives through the whole print loop and is
 * removed when it ends.
 */
#include "charging/DoctorPrescription.h"

#include "charging/ChargePosting.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "platform/report/Report.h"
#include "platform/report/SharedReport.h"
#include "shell/HospitalSettings.h"
#include "shell/ReportOpening.h"
#include "shell/WorkRights.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace qx {

bool UpdateNurseRequestQuantity(const QWidget& screen, Connection& con, const FlexGrid& grid,
                                const PrescriptionColumns& columns, const QString& visit) {
    // Without the right nothing is written and the caller gets false, which stops
    // PrintPrescriptionWritingBack before it prints.
    if (!WorkingEmployeeMayWrite(screen, QStringLiteral("PrintPrescription")))
        return false;
    WriteIssuedQuantitiesBack(con, grid, columns, visit);
    return true;
}

void WriteIssuedQuantitiesBack(Connection& con, const FlexGrid& grid, const PrescriptionColumns& columns,
                               const QString& visit) {
    // Every row is updated under one transaction, which is committed only after the loop.
    Transaction tx(con);
    // Row 0 is passed over; rows are read from 1 up to the grid's row count.
    for (int row = 1; row < grid.rows(); ++row) {
        const QString state = grid.textMatrix(row, columns.dosage);
        const QString issued = Trim(grid.textMatrix(row, columns.issued));
        const QString requestNumber = Trim(grid.textMatrix(row, columns.requestNumber));
        const QString code = Trim(grid.textMatrix(row, columns.code));
        // Rows whose dosage column reads CANCELLED or DELAYED are skipped rather than treated as
        // errors. So are rows without a code or request number, and rows whose issued text is not
        // a number.
        if (state == QLatin1String("CANCELLED") || state == QLatin1String("DELAYED") || code.isEmpty() ||
            requestNumber.isEmpty() || !IsNumeric(issued))
            continue;
        // A substituted line carries another item than its request, which it leaves as it was.
        con.execute(QStringLiteral("UPDATE station.tbNurseCommunicationFile SET Quantity = ? WHERE IDNum = ? "
                                   "AND RequestNumber = ? AND UPPER(TRIM(ItemID)) = UPPER(?) "
                                   "AND TRIM(COALESCE(RecordStatus, '')) = ''"),
                    {CDbl(issued), visit, requestNumber, code});
    }
    // The saved-document note is written inside the transaction, so it commits together with the
    // updates.
    con.noteSavedDocuments(QStringLiteral("issued quantities of the prescription of ") + Trim(visit));
    tx.commit();
}

PrintedSignature::PrintedSignature(Connection& con, const QString& doctorCode) {
    const Recordset rs = con.query(QStringLiteral("SELECT DbImage FROM build_file.tbDbImage WHERE IDKey = ? "
                                                  "AND FieldName = 'Doctor Sign'"),
                                   {Trim(doctorCode)});
    // No row, or a null image, leaves folder_ and path_ empty, so the report gets an empty
    // SIGNATURE.
    if (rs.recordCount() == 0 || IsNull(rs.valueAt(0, QStringLiteral("DbImage"))))
        return;
    const QByteArray image = rs.valueAt(0, QStringLiteral("DbImage")).toByteArray();
    // The folder is the user's alone (mode 0700); the file is made unreadable to others before its
    // bytes are written. One that cannot be written is left off; the prescription prints without it.
    folder_ = std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(QStringLiteral("quillax-signature-XXXXXX")));
    if (!folder_->isValid())
        return;
    QFile file(folder_->filePath(QStringLiteral("DocSign.bmp")));
    // The file is set to owner read and write before any byte goes in. Any failed step returns
    // with path_ still empty, and the file goes away with the folder.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(image) != image.size() || !file.flush())
        return;
    // path_ is set only once the whole image has been written and flushed.
    path_ = file.fileName();
}

// The destructor is defined here, where QTemporaryDir is a complete type, because the unique_ptr
// member needs the full type to delete it. Deleting the QTemporaryDir removes the folder and the
// signature file.
PrintedSignature::~PrintedSignature() = default;

int PrintDoctorPrescription(Connection& con, const QString& visit, const QString& doctorCode, const QString& option) {
    const auto rs = con.callProcedure(QStringLiteral("Pharma_GetPrescription"), {{QStringLiteral("@IDNum"), visit},
                                                                                 {QStringLiteral("@DoctorID"), doctorCode},
                                                                                 {QStringLiteral("@Option"), option}});
    // With no prescription lines, the function returns 0 before any signature is read.
    if (!rs || rs->recordCount() == 0)
        return 0;
    // The signature is read once and stays alive until every copy has printed, since each report
    // is given its path.
    const PrintedSignature signature(con, doctorCode);
    const QString path = ResolveReportPath(QStringLiteral("DocPrescription.rpt"));
    for (int row = 0; row < rs->recordCount(); ++row) {
        auto column = [&](const char* name) { return Trim(Text(rs->valueAt(row, QString::fromLatin1(name)))); };
        // SIGNATURE gets the file path only where the row's trimmed isDocSign reads exactly "1".
        // Any other value, or no stored signature, gives an empty text.
        const QVariantMap values{
            {QStringLiteral("ITEMNAME"), column("ItemName")}, {QStringLiteral("ITEMDESC"), column("ItemDesc")},
            {QStringLiteral("DOSAGE"), column("Dosage")},     {QStringLiteral("QUANTITY"), column("Quantity")},
            {QStringLiteral("PATIENTNAME"), column("PatientName")}, {QStringLiteral("DOCTOR"), column("Doctor")},
            {QStringLiteral("ISDOCTOR"), column("isDocSign")}, {QStringLiteral("PTR"), column("PTR")},
            {QStringLiteral("PRC"), column("PRC")},           {QStringLiteral("TIN"), column("TIN")},
            {QStringLiteral("S2"), column("STwo")},           {QStringLiteral("REMARKS"), column("Remarks")},
            {QStringLiteral("SIGNATURE"), column("isDocSign") == QLatin1String("1") ? signature.path() : QString()},
        };
        // Each line opens its own report, prints it and then drops gCrystalReport, so no report
        // stays open between lines.
        OpenCrystalReportByName(path, QStringLiteral("Inventory"), values);
        gCrystalReport->printOut(false);
        gCrystalReport.reset();
    }
    return rs->recordCount();
}

int PrintPrescriptionWritingBack(const QWidget& screen, Connection& con, const FlexGrid& grid,
                                 const PrescriptionColumns& columns, const QString& visit, const QString& doctorCode,
                                 const QString& option) {
    // A refused right returns 0, with nothing written and nothing printed.
    if (!UpdateNurseRequestQuantity(screen, con, grid, columns, visit))
        return 0;
    int printed = 0;
    // printed stays 0 unless PrintDoctorPrescription returns its count.
    PrintOrTellWhatStands(QStringLiteral("The issued quantities were written back to the requests, but the prescription "
                                         "could not be printed; print it again with \"Print Prescription\"."),
                          [&] { printed = PrintDoctorPrescription(con, visit, doctorCode, option); });
    return printed;
}

} // namespace qx
