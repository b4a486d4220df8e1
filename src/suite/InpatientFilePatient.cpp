/*
 * Loads one admission's header details and lists patients who have open nursing requests. LoadInfo
 * joins the admission to the patient master, room, station, doctor and company. It then derives
 * the age from the server date, the billed text and the senior flag. It replaces r_ only when the
 * admission is found, so a failed lookup leaves the previous record in place. The two list queries
 * first group the open request lines per patient in a sub-select and then join the names, so each
 * patient appears once.
 */
#include "suite/InpatientFilePatient.h"
#include "components/SearchText.h"

namespace qx::suite {

namespace {
// Builds the name expressions once, for the patient alias m and the doctor alias d.
const QString kPatientName = sqlListName(QStringLiteral("m"));
const QString kDoctorName = sqlListName(QStringLiteral("d"));
constexpr int kSeniorAge = 60;

// Cleans the joined "last, first" text when some parts are empty. For example, "," becomes "", ",
// First" becomes "First" and "Last," becomes "Last".
QString tidyName(QString name) {
    name = name.trimmed();
    if (name == QLatin1String(","))
        return QString();
    if (name.startsWith(QLatin1String(", ")))
        name = name.mid(2);
    if (name.endsWith(QLatin1Char(',')))
        name.chop(1);
    return name.trimmed();
}
} // namespace

// Counts whole years, one fewer when the birthday has not yet come this year. A birth date in the
// future gives 0, and an invalid birth date gives empty text.
QString InpatientFilePatient::ageOn(const QDate& birth, const QDate& today) {
    if (!birth.isValid())
        return QString();
    int years = today.year() - birth.year();
    if (today.month() < birth.month() || (today.month() == birth.month() && today.day() < birth.day()))
        --years;
    return QString::number(std::max(years, 0));
}

bool InpatientFilePatient::LoadInfo(const QString& admissionNumber) {
    Connection& c = db("LoadInfo");
    Recordset rs = c.query(
        QStringLiteral("SELECT p.IDNum, p.HospNum, p.RoomID, p.BillingDate, p.DoctorID, ") + kPatientName +
            QStringLiteral(" AS PatientName, m.Sex, m.BirthDate, m.SeniorCitizenID, r.StationID, "
                           "st.Station, ") +
            kDoctorName +
            QStringLiteral(" AS DoctorName, c.Company FROM patient_data.tbPatient p "
                           "LEFT JOIN patient_data.tbMaster m ON m.HospNum = p.HospNum "
                           "LEFT JOIN build_file.tbCoRoom r ON r.RoomID = p.RoomID "
                           "LEFT JOIN build_file.tbCoStation st ON st.StationID = r.StationID "
                           "LEFT JOIN build_file.tbCoDoctor d ON d.doctorid = p.DoctorID "
                           "LEFT JOIN build_file.tbCoCompany c ON c.AccountNum = p.AccountNum "
                           "WHERE p.IDNum = ?"),
        {admissionNumber.trimmed()});
    if (rs.isEmpty())
        return false;
    Record r;
    r.admission = rs.text(QStringLiteral("IDNum"));
    r.hospital = rs.text(QStringLiteral("HospNum"));
    r.name = tidyName(rs.text(QStringLiteral("PatientName")));
    r.roomNumber = rs.text(QStringLiteral("RoomID"));
    r.room = r.roomNumber;
    r.stationId = rs.text(QStringLiteral("StationID"));
    r.station = rs.text(QStringLiteral("Station"));
    r.doctorId = rs.text(QStringLiteral("DoctorID"));
    r.doctor = tidyName(rs.text(QStringLiteral("DoctorName")));
    r.company = rs.text(QStringLiteral("Company"));
    r.sex = rs.text(QStringLiteral("Sex"));
    const QDate birth = rs.dateTime(QStringLiteral("BirthDate")).date();
    // The age is computed against the server's date, not the client clock.
    r.age = ageOn(birth, c.serverNow().date());
    // Billed and the program's closed-bill test both read BillingDate: open while it is Null.
    const QDateTime billing = rs.dateTime(QStringLiteral("BillingDate"));
    // An unbilled admission gets the fixed text in the else branch rather than empty text, so
    // readers always have a date string to compare.
    r.billed = billing.isValid() ? billing.toString(QStringLiteral("MM/dd/yyyy")) : QStringLiteral("01/01/1900");
    r.senior = isSenior(rs.text(QStringLiteral("SeniorCitizenID")), r.age);
    // r_ is replaced only after every field has been read.
    r_ = r;
    return true;
}

// One row per patient with open pharmacy requests. Fixed positions: 1 patient id, 4 station name,
// 5 station id, 7 "*" for STAT. The open lines are read through their partial index, in patient
// order, so the grouping needs no sort of its own.
bool InpatientFilePatient::isSenior(const QString& seniorCitizenId, const QString& age) {
    // A patient counts as senior with a non-blank id other than "0", or an age of 60 or more. An
    // empty age, from an unknown birth date, never counts.
    const QString id = seniorCitizenId.trimmed();
    return (!id.isEmpty() && id != QLatin1String("0")) || (!age.isEmpty() && age.toInt() >= kSeniorAge);
}

Recordset InpatientFilePatient::LoadCommunication(const QString& stationId, const QString& search, int option,
                                                  int order, const QString& inOut) {
    // The out-patient switch changes the patient table, the Room column (fixed to 'OPD') and the
    // InOut value bound below.
    const bool outPatients = inOut.trimmed().compare(QStringLiteral("O"), Qt::CaseInsensitive) == 0;
    const QString patients = outPatients ? QStringLiteral("patient_data.tbOutPatient") : QStringLiteral("patient_data.tbPatient");
    const QString room = outPatients ? QStringLiteral("'OPD'") : QStringLiteral("p.RoomID");
    // The station filter applies only with option 1 and a given station. The binds go in
    // placeholder order: in/out first, then the station, then the search text.
    const bool oneStation = option == 1 && !stationId.trimmed().isEmpty();
    QVariantList binds{outPatients ? QStringLiteral("O") : QStringLiteral("I")};
    if (oneStation)
        binds << stationId.trimmed();
    // When a patient's open lines span several stations, MIN picks one of them. Any STAT line
    // makes StatCount positive and shows "*".
    QString sql = QStringLiteral("SELECT p.HospNum AS \"Hospital #\", q.IDNum AS \"Admission #\", ") + kPatientName +
                  QStringLiteral(" AS \"Patient Name\", ") + room +
                  QStringLiteral(" AS Room, st.Station, q.StationID, q.FirstRequest AS \"Request Date\", "
                                 "CASE WHEN q.StatCount > 0 THEN '*' ELSE '' END AS Stat, '' AS Spare FROM "
                                 "(SELECT r.IDNum, MIN(r.StationID) AS StationID, MIN(r.RequestDate) AS FirstRequest, "
                                 "SUM(CASE WHEN r.isStat <> 0 THEN 1 ELSE 0 END) AS StatCount "
                                 "FROM station.tbNurseCommunicationFile r WHERE r.DepartmentID = 'PH' AND r.InOut = ? "
                                 "AND COALESCE(r.RecordStatus, '') = ''") +
                  (oneStation ? QStringLiteral(" AND r.StationID = ?") : QString()) +
                  QStringLiteral(" GROUP BY r.IDNum) q JOIN ") + patients +
                  QStringLiteral(" p ON p.IDNum = q.IDNum "
                                 "LEFT JOIN patient_data.tbMaster m ON m.HospNum = p.HospNum "
                                 "LEFT JOIN build_file.tbCoStation st ON st.StationID = q.StationID");
    if (!search.trimmed().isEmpty()) {
        // Matches names that start with the search text, ignoring case, with backslash as the LIKE
        // escape character.
        sql += QStringLiteral(" WHERE UPPER(") + kPatientName + QStringLiteral(") LIKE UPPER(?) ESCAPE '\\'");
        binds << likeStartsWith(search.trimmed());
    }
    // Order 2 sorts by patient name and then hospital number; any other value sorts by first
    // request and then hospital number.
    sql += order == 2 ? QStringLiteral(" ORDER BY 3, 1") : QStringLiteral(" ORDER BY q.FirstRequest, 1");
    return db("LoadCommunication").query(sql, binds);
}

// Admissions with open unit-dose requests; column 3 carries the "(RX)" mark before the name.
Recordset InpatientFilePatient::ListUnitDosePatients(const QString& stationId, int option, int order) {
    // Here the station filter uses option 2, unlike option 1 in LoadCommunication.
    const bool oneStation = option == 2 && !stationId.trimmed().isEmpty();
    QVariantList binds;
    if (oneStation)
        binds << stationId.trimmed();
    // Discontinued ("R") lines are left out, and a null status counts as open. Any line with an Rx
    // mark prefixes the name with "(RX) ". Order 2 sorts by patient name and then admission
    // number.
    return db("ListUnitDosePatients").query(
        QStringLiteral("SELECT p.HospNum AS \"Hospital #\", q.IDNum AS \"Admission #\", ") + kPatientName +
            QStringLiteral(" AS \"Patient Name\", CASE WHEN q.RxMark > 0 THEN '(RX) ' ELSE '' END || ") + kPatientName +
            QStringLiteral(" AS Name, ") + kPatientName +
            QStringLiteral(" AS NameAfterMark, p.RoomID AS Room, st.Station, q.StationID FROM "
                           "(SELECT u.IDNum, MIN(u.StationID) AS StationID, MIN(u.RequestDate) AS FirstRequest, "
                           "MAX(u.RxMark) AS RxMark FROM station.tbNurseUnitDose u "
                           "WHERE COALESCE(u.RecordStatus, '') <> 'R'") +
            (oneStation ? QStringLiteral(" AND u.StationID = ?") : QString()) +
            QStringLiteral(" GROUP BY u.IDNum) q JOIN patient_data.tbPatient p ON p.IDNum = q.IDNum "
                           "LEFT JOIN patient_data.tbMaster m ON m.HospNum = p.HospNum "
                           "LEFT JOIN build_file.tbCoStation st ON st.StationID = q.StationID ORDER BY ") +
            (order == 2 ? QStringLiteral("3, 2") : QStringLiteral("q.FirstRequest, 2")),
        binds);
}

} // namespace qx::suite
