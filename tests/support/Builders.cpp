/*
 * Puts consistent sets of fixture rows for items, admissions, out-patient visits, nursing
 * requests, employees and pharmacy rights into a test database. Each public builder hands a
 * private row writer to AsDatabaseOwner, which runs it on the owner connection passed to the
 * lambda. The row writers check with exists before inserting shared rows (persons, doctors,
 * stations, rooms, generics, item masters), so repeated calls reuse them, while stock, admission,
 * visit and request rows are inserted on every call. savePharmacyRights upserts one rights row per
 * employee, and logInAs turns a refused password into a test failure.
 */
#include "TestDatabase.h"
#include "Builders.h"
#include "components/CommandWrites.h"
#include "components/PasswordCheck.h"


namespace qx::test {

namespace {

// An empty optional becomes a null QVariant typed as double, so the statement binds a typed NULL
// instead of a value.
QVariant optionalValue(const std::optional<double>& v) {
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<double>());
}
QVariant optionalValue(const std::optional<QDateTime>& v) {
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<QDateTime>());
}

// Table and key column are spliced into the text and only the key is bound; true when at least one
// row matches.
bool exists(Connection& c, const QString& table, const QString& keyColumn, const QString& key) {
    return !c.query(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(table, keyColumn), {key}).isEmpty();
}

// A person already registered under the hospital number is kept as is, so an admission and a visit
// of one person share a row; a differing spec does not update it.
void addPerson(Connection& c, const PersonSpec& p) {
    if (exists(c, QStringLiteral("patient_data.tbMaster"), QStringLiteral("HospNum"), p.hospNum))
        return;
    // Birth date is stored at midnight, and an empty senior citizen id goes in as a null string.
    c.execute(QStringLiteral("INSERT INTO patient_data.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, "
                             "BirthDate, SeniorCitizenID) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {p.hospNum, p.lastName, p.firstName, p.middleName, p.sex, QDateTime(p.birthDate, QTime(0, 0)),
               p.seniorCitizenId.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(p.seniorCitizenId)});
}

void addDoctor(Connection& c, const QString& doctorId) {
    // An empty doctor id writes no doctor row at all.
    if (doctorId.isEmpty() || exists(c, QStringLiteral("build_file.tbCoDoctor"), QStringLiteral("doctorid"), doctorId))
        return;
    // Fields are derived from the id, e.g. "D001" gives LastName "DOCTOR D001" and s2number
    // "S2-D001", with an expiry at the end of 2099.
    c.execute(QStringLiteral("INSERT INTO build_file.tbCoDoctor (doctorid, LastName, FirstName, s2number, s2expiry) "
                             "VALUES (?, ?, ?, ?, ?)"),
              {doctorId, QStringLiteral("DOCTOR ") + doctorId, QStringLiteral("TEST"), QStringLiteral("S2-") + doctorId,
               QDateTime(QDate(2099, 12, 31), QTime(0, 0))});
}

void addStation(Connection& c, const QString& stationId) {
    if (stationId.isEmpty() || exists(c, QStringLiteral("build_file.tbCoStation"), QStringLiteral("StationID"), stationId))
        return;
    c.execute(QStringLiteral("INSERT INTO build_file.tbCoStation (StationID, Station, Status) VALUES (?, ?, 'A')"),
              {stationId, QStringLiteral("STATION ") + stationId});
}

// Only the room id is checked; the room refers to whatever station id it is given.
void addRoom(Connection& c, const QString& roomId, const QString& roomClassId, const QString& stationId) {
    if (roomId.isEmpty() || exists(c, QStringLiteral("build_file.tbCoRoom"), QStringLiteral("RoomID"), roomId))
        return;
    c.execute(QStringLiteral("INSERT INTO build_file.tbCoRoom (RoomID, RoomClassID, StationID) VALUES (?, ?, ?)"),
              {roomId, roomClassId, stationId});
}

void addItemRows(Connection& c, const ItemSpec& item) {
    // A generic row is written only for a non-empty generic id not yet present.
    if (!item.genericId.isEmpty() && !exists(c, QStringLiteral("tbForGeneric"), QStringLiteral("GenericID"), item.genericId))
        c.execute(QStringLiteral("INSERT INTO tbForGeneric (GenericID, GenericName) VALUES (?, ?)"),
                  {item.genericId, item.genericName});
    if (!exists(c, QStringLiteral("tbInvMaster"), QStringLiteral("ItemID"), item.itemId)) {
        // The master row is written once per item id; an empty barcode falls back to the item id,
        // e.g. "PARA500".
        c.execute(QStringLiteral("INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, Barcode, GenericID, "
                                 "UnitOfMeasureID, ItemClassificationID, isMDRP, MDRPDrugPrice, isSeniorDiscounted, "
                                 "isVATExempt, ItemStatus, Packing, AverageCost, ListCost) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?)"),
                  {item.itemId, item.name, item.description, item.barcode.isEmpty() ? item.itemId : item.barcode,
                   item.genericId, item.unitOfMeasureId, item.classificationId, int(item.isMDRP), item.mdrpPrice,
                   int(item.seniorDiscounted), int(item.vatExempt), item.itemStatus, item.averageCost, item.listCost});
    }
    // The stock row is inserted on every call without an existence check, one per location.
    c.execute(QStringLiteral("INSERT INTO tbInvent (ItemID, LocationID, OnHand, MinStockLevel, ItemStatus, FixedPrice, "
                             "FixedCharge, Packing) VALUES (?, ?, ?, ?, ?, ?, ?, 1)"),
              {item.itemId, item.location, item.onHand, item.minStockLevel, item.itemStatus,
               optionalValue(item.fixedPrice), optionalValue(item.fixedCharge)});
    // The per-location selling prices belong to the drug catalogue's columns; set them when present.
    for (const auto& [column, value] : {std::pair{QStringLiteral("SellingPriceIn"), item.priceIn},
                                        std::pair{QStringLiteral("SellingPriceOut"), item.priceOut},
                                        std::pair{QStringLiteral("AverageCost"), item.averageCost}}) {
        // Each price column is set only when tbInvent has it, so the builder runs on schemas with
        // or without the per-location prices.
        if (c.columnExists(QString(), QStringLiteral("tbInvent"), column))
            c.execute(QStringLiteral("UPDATE tbInvent SET %1 = ? WHERE ItemID = ? AND LocationID = ?").arg(column),
                      {value, item.itemId, item.location});
    }
}

void addAdmittedPatientRows(Connection& c, const AdmissionSpec& a) {
    // Person, station, room and doctor go in before the admission row that refers to them.
    addPerson(c, a.person);
    addStation(c, a.stationId);
    addRoom(c, a.roomId, a.roomClassId, a.stationId);
    addDoctor(c, a.doctorId);
    c.execute(QStringLiteral("INSERT INTO patient_data.tbPatient (IDNum, HospNum, AdmDate, DoctorID, BillingDate, "
                             "DcrDate, LateCharges, AccountNum, RoomID, PharmaSeniorDiscounted) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {a.idNum, a.person.hospNum, a.admDate, a.doctorId, optionalValue(a.billingDate),
               optionalValue(a.dischargeDate), int(a.lateCharges), a.accountNum, a.roomId, int(a.seniorDiscounted)});
    // Every admission also gets its companion row with both flags at 0.
    c.execute(QStringLiteral("INSERT INTO patient_data.tbPatient2 (IdNum, PatientsMed, VIP) VALUES (?, 0, 0)"),
              {a.idNum});
}

void addOutPatientVisitRows(Connection& c, const VisitSpec& v) {
    addPerson(c, v.person);
    addDoctor(c, v.doctorId);
    // LateCharges is always 0 here; an empty account number falls back to the hospital number.
    c.execute(QStringLiteral("INSERT INTO patient_data.tbOutPatient (IDNum, HospNum, AdmDate, DoctorID, AccountNum, "
                             "LateCharges, ERNum, DcrDate, PharmaSeniorDiscounted) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?)"),
              {v.idNum, v.person.hospNum, v.admDate, v.doctorId,
               v.accountNum.isEmpty() ? v.person.hospNum : v.accountNum, v.erNum, optionalValue(v.dischargeDate),
               int(v.seniorDiscounted)});
}

void addPendingRequestRows(Connection& c, const RequestSpec& r) {
    // A last character that is a digit means admitted: "1001" gives "I", "5001A" gives "O", and an
    // empty id gives "O".
    const bool admitted = !r.idNum.isEmpty() && r.idNum.back().isDigit();
    const QString inOut = r.inOut.isEmpty() ? (admitted ? QStringLiteral("I") : QStringLiteral("O")) : r.inOut;
    // Each request is written with an empty RecordStatus and department 'PH'.
    c.execute(QStringLiteral("INSERT INTO station.tbNurseCommunicationFile (IDNum, HospNum, ItemID, Quantity, "
                             "RecordStatus, DepartmentID, InOut, StationID, RequestNumber, isStat, RequestDate, "
                             "DoctorID, Dosage, Remarks, UserID) VALUES (?, ?, ?, ?, '', 'PH', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {r.idNum, r.hospNum, r.itemId, r.quantity, inOut, r.stationId, r.requestNumber, int(r.stat),
               r.requestDate, r.doctorId, r.dosage, r.remarks, r.userId});
}

} // namespace

// Master data and the other hospital departments' rows no save of the program writes: laid as the
// databases' owner when the test works as the workstation role.
void addItem(Connection& c, const ItemSpec& item) {
    AsDatabaseOwner(c, [&](Connection& owner) { addItemRows(owner, item); });
}

void addAdmittedPatient(Connection& c, const AdmissionSpec& a) {
    AsDatabaseOwner(c, [&](Connection& owner) { addAdmittedPatientRows(owner, a); });
}

void addOutPatientVisit(Connection& c, const VisitSpec& v) {
    AsDatabaseOwner(c, [&](Connection& owner) { addOutPatientVisitRows(owner, v); });
}

void addPendingRequest(Connection& c, const RequestSpec& r) {
    AsDatabaseOwner(c, [&](Connection& owner) { addPendingRequestRows(owner, r); });
}

void addPharmacyEmployee(Connection& c, const QString& id, const QString& password, const QString& first,
                         const QString& last, const QString& right1, const QString& right2) {
    // Maps the positional arguments onto the named fields of addEmployee's spec.
    addEmployee(c, {.id = id, .password = password, .right1 = right1, .right2 = right2, .lastName = last, .firstName = first});
}

void savePharmacyRights(Connection& c, const QString& employee, const QString& nineDigits) {
    // Stands in for the rights editor's save, which asks its own right, wherever a test calls it;
    // on a shared server only the server's function may make it.
    const WriteOutsideWork rightsEditor;
    // Digit i of nineDigits sets columns[i]: "100000001" turns on canManualPosting and
    // canViewReport only.
    const char* const columns[] = {"canManualPosting", "canProcessRequest", "canUnitDose",
                                   "canReturned", "canCorrection", "canViewPostedMeds",
                                   "canDrugInquiry", "canVerification", "canViewReport"};
    QStringList names, updates;
    QVariantList values{employee};
    for (int i = 0; i < 9; ++i) {
        const QString name = QString::fromLatin1(columns[i]);
        names << name;
        // The "excluded." clauses make a second save for the same employee overwrite every right
        // instead of failing on the key.
        updates << name + QStringLiteral(" = excluded.") + name;
        // Any character other than '1' counts as off.
        values << (nineDigits.at(i) == QLatin1Char('1') ? 1 : 0);
    }
    AsDatabaseOwner(c, [&](Connection& owner) {
        // "?" for the employee plus ", ?" once per column gives ten placeholders, matching the
        // employee followed by the nine flags in values.
        owner.execute(QStringLiteral("INSERT INTO tbPharmaUserSettings (EmployeeID, %1) VALUES (?%2) "
                                     "ON CONFLICT (EmployeeID) DO UPDATE SET %3")
                          .arg(names.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(names.size()),
                               updates.join(QStringLiteral(", "))),
                      values);
    });
}

void logInAs(Connection& c, const QString& employee, const QString& password) {
    // A non-empty answer means the password was accepted; EXPECT lets the test go on and reports
    // the employee on failure.
    EXPECT_FALSE(CheckEmployeePassword(c, employee, password, PasswordPurpose::Login).isEmpty()) << employee.toStdString();
}

} // namespace qx::test
