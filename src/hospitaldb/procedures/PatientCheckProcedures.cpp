// Procedures that answer the patient and account checks: master record, clearance, packages,
// visit date, company account and its charges, HMO and sponsorship marks, the station of a slip,
// the workstation's dispensing location and the cancellation of a nursing request line.
#include "components/Connection.h"
#include "components/Procedures.h"

namespace qx::hospitaldb {
namespace {

// Dates handed back by these checks are text in this form: two-digit month, two-digit day, then
// the four-digit year, separated by slashes.
const QString kPatientCheckDate = QStringLiteral("MM/dd/yyyy");

using namespace procparams;

// Wraps a single row of values under the given column names; the values are taken in the same
// order as the names.
Recordset oneRow(const QStringList& names, const QVariantList& values) { return Recordset(names, {values}); }

// Admission numbers are digits only; anything else is an out-patient visit.
bool isAdmission(const QString& id) {
    // Surrounding spaces are ignored, so " 12345 " still counts as an admission, while "12345B" or
    // a blank id falls through to the out-patient side.
    const QString t = id.trimmed();
    if (t.isEmpty())
        return false;
    for (QChar ch : t)
        if (!ch.isDigit())
            return false;
    return true;
}

// The table name is spliced into the SQL text because a table cannot be a bound parameter; only
// these two literals can ever reach the query.
QString stayTable(const QString& id) {
    return isAdmission(id) ? QStringLiteral("patient_data.tbPatient") : QStringLiteral("patient_data.tbOutPatient");
}

// An unreadable or empty database value becomes an empty string instead of a bad date.
QString dateText(const QVariant& v) {
    const QDateTime d = parseDbDateTime(v);
    return d.isValid() ? d.toString(kPatientCheckDate) : QString();
}

// Counts the year boundaries crossed, then takes one off when this year's birthday is still ahead.
int ageInYears(const QDate& birth, const QDate& today) {
    int years = today.year() - birth.year();
    // The birthday is built as the first of the birth month plus the day offset, so a 29 February
    // birth lands on 1 March in a non-leap year instead of making an invalid date. For a birth on
    // the 20th of a month, on the 10th of that month in a later year the birthday is still ahead,
    // so the count drops by one.
    if (QDate(today.year(), birth.month(), 1).addDays(birth.day() - 1) > today)
        --years;
    return years;
}

// The company account a stay is charged to, with the company's name and class.
Recordset stayAccount(Connection& c, const QString& id) {
    // The left join keeps a stay whose account names no company, giving an empty Company and a
    // null Class. An unknown id gives no row. HospNum comes back so a caller can spot a
    // self-paying stay.
    return c.query(QStringLiteral("SELECT COALESCE(s.AccountNum, '') AS AccountNum, COALESCE(k.Company, '') AS Company, "
                                  "k.Class, COALESCE(s.HospNum, '') AS HospNum FROM %1 s LEFT JOIN build_file.tbCoCompany k ON k.AccountNum = s.AccountNum "
                                  "WHERE s.IDNum = ?")
                       .arg(stayTable(id)),
                   {id.trimmed()});
}

const ProcedureRegistration masterPatientInfo{{
    QStringLiteral("Pharma_MasterPatientInfo"),
    {text("@HospNum")},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        // The company join uses the master account code, so an unmatched code still returns the
        // patient with an empty MasterAccountName.
        Recordset m = c.query(QStringLiteral("SELECT m.HospNum, m.LastName, m.FirstName, m.MiddleName, m.Sex, m.BirthDate, "
                                             "COALESCE(m.MasterAccountCode, '') AS MasterAccountCode, "
                                             "COALESCE(k.Company, '') AS MasterAccountName FROM patient_data.tbMaster m "
                                             "LEFT JOIN build_file.tbCoCompany k ON k.AccountNum = m.MasterAccountCode "
                                             "WHERE m.HospNum = ?"),
                              {a.text(QStringLiteral("HOSPNUM")).trimmed()});
        // The column names are fixed before the lookup so that an unknown hospital number still
        // yields a recordset with the expected columns and no rows.
        const QStringList names{QStringLiteral("PatientName"), QStringLiteral("HospNum"),
                                QStringLiteral("Sex"),         QStringLiteral("Age"),
                                QStringLiteral("MasterAccountCode"), QStringLiteral("MasterAccountName")};
        if (m.isEmpty())
            return Recordset(names, {});
        // Trimming drops the trailing space left when there is no middle name.
        const QString given = (m.text(QStringLiteral("FirstName")) + QLatin1Char(' ') + m.text(QStringLiteral("MiddleName")))
                                  .trimmed();
        // With no given names the result is just the last name, with no dangling comma; otherwise
        // it reads "LAST, FIRST MIDDLE".
        const QString name = given.isEmpty() ? m.text(QStringLiteral("LastName"))
                                             : m.text(QStringLiteral("LastName")) + QStringLiteral(", ") + given;
        const QDateTime birth = m.dateTime(QStringLiteral("BirthDate"));
        // Age is measured against the server's date, not the workstation's, and is an empty string
        // when the birth date cannot be read.
        const QVariant age = birth.isValid() ? QVariant(QString::number(ageInYears(birth.date(), c.serverNow().date())))
                                             : QVariant(QString());
        return oneRow(names, {name, m.text(QStringLiteral("HospNum")), m.text(QStringLiteral("Sex")), age,
                              m.text(QStringLiteral("MasterAccountCode")), m.text(QStringLiteral("MasterAccountName"))});
    },
    true}};

const ProcedureRegistration checkClearance{{
    QStringLiteral("Pharma_CheckClearance"),
    {text("@IDNum")},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        // A row comes back only once the pharmacy's own notice (department PH) has a clearance
        // date. Notices of other departments, or uncleared ones, give nothing.
        return c.query(QStringLiteral("SELECT IDNum, ClearDate FROM patient_data.tbDischargeNotice WHERE IDNum = ? "
                                      "AND DepartmentID = 'PH' AND ClearDate IS NOT NULL"),
                       {a.text(QStringLiteral("IDNUM")).trimmed()});
    },
    true}};

const ProcedureRegistration executivePackage{{
    QStringLiteral("sp_Build_GetExecutivePackage"),
    {text("@IDNum")},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        return c.query(QStringLiteral("SELECT Package FROM build_file.tbCoExecutivePackage WHERE IDNum = ?"),
                       {a.text(QStringLiteral("IDNUM")).trimmed()});
    },
    true}};

const ProcedureRegistration opdAdmissionDate{{
    QStringLiteral("Pharma_GetOpdAdmissionDate"),
    {text("@IDNum")},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        // Only out-patient visits are looked up, so an admission number gives no row.
        Recordset v = c.query(QStringLiteral("SELECT AdmDate FROM patient_data.tbOutPatient WHERE IDNum = ?"),
                              {a.text(QStringLiteral("IDNUM")).trimmed()});
        const QStringList names{QStringLiteral("AdmDate"), QStringLiteral("DateToday")};
        if (v.isEmpty())
            return Recordset(names, {});
        // Both dates go back as text in the same format, with today taken from the server clock,
        // so the caller compares like with like.
        return oneRow(names, {dateText(v.value(0)), c.serverNow().toString(kPatientCheckDate)});
    },
    true}};

// Charges less returns and corrections posted this year to the stays charged to the account.
const ProcedureRegistration chargesAccount{{
    QStringLiteral("Pharma_GetChargesAccount"),
    {text("@AccountNum")},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        // The year starts at midnight on 1 January of the server's current year.
        const QDateTime yearStart(QDate(c.serverNow().date().year(), 1, 1), QTime(0, 0));
        const QString account = a.text(QStringLiteral("ACCOUNTNUM")).trimmed();
        // PH lines add and PC and PA lines subtract, while other summary codes are left out. For
        // example, 500 charged and 120 returned gives 380. With no lines, COALESCE makes the sum 0
        // rather than null. The account is bound twice, once for admissions and once for
        // out-patient visits.
        return c.query(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN sc.SummaryCode = 'PH' THEN sc.Amount ELSE -sc.Amount END), 0) "
                                      "AS Amount FROM tbInvStockCard sc WHERE sc.SummaryCode IN ('PH', 'PC', 'PA') "
                                      "AND sc.TransDate >= ? AND sc.IdNum IN (SELECT IDNum FROM patient_data.tbPatient "
                                      "WHERE AccountNum = ? UNION SELECT IDNum FROM patient_data.tbOutPatient "
                                      "WHERE AccountNum = ?)"),
                       {yearStart, account, account});
    },
    true}};

const ProcedureRegistration searchAccount{{
    QStringLiteral("Pharma_SearchAccount"),
    {text("@IDNum")},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        // The id is resolved against the admission or out-patient table by its shape.
        Recordset s = stayAccount(c, a.text(QStringLiteral("IDNUM")));
        const QStringList names{QStringLiteral("AccountNum"), QStringLiteral("Company")};
        // A self-paying patient is charged to his own hospital number, which names no company.
        const QString account = s.isEmpty() ? QString() : s.text(QStringLiteral("AccountNum")).trimmed();
        // An unknown stay, a blank account or an account equal to the patient's hospital number
        // all yield zero rows, so callers see "no company" the same way in each case.
        if (account.isEmpty() || account == s.text(QStringLiteral("HospNum")).trimmed())
            return Recordset(names, {});
        return oneRow(names, {s.text(QStringLiteral("AccountNum")), s.text(QStringLiteral("Company"))});
    },
    true}};

const ProcedureRegistration getCompany{{
    QStringLiteral("Pharma_GetCompany"),
    {text("@IDNum")},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        Recordset s = stayAccount(c, a.text(QStringLiteral("IDNUM")));
        const QStringList names{QStringLiteral("Company")};
        // A known stay whose account names no company still yields one row, with an empty Company.
        if (s.isEmpty())
            return Recordset(names, {});
        return oneRow(names, {s.text(QStringLiteral("Company"))});
    },
    true}};

// The class of the company the stay is charged to; "P" marks an HMO.
const ProcedureRegistration checkIfHMO{{
    QStringLiteral("Radiology_CheckIfHMO"),
    {text("@IDNum")},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        Recordset s = stayAccount(c, a.text(QStringLiteral("IDNUM")));
        const QStringList names{QStringLiteral("Class")};
        // A null class gives no row, so callers cannot tell an unclassified company from a stay
        // without an account.
        if (s.isEmpty() || s.isNull(QStringLiteral("Class")))
            return Recordset(names, {});
        return oneRow(names, {s.value(QStringLiteral("Class"))});
    },
    true}};

const ProcedureRegistration velmiraPatient{{
    QStringLiteral("sp_Bui_GetVelmiraPatient"),
    {text("@PatientID")},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        return c.query(QStringLiteral("SELECT Velmira FROM build_file.tbCoVelmiraPatient WHERE PatientID = ?"),
                       {a.text(QStringLiteral("PATIENTID")).trimmed()});
    },
    true}};

// The station the slip's lines were charged under; without a slip (or when its lines name no
// station) the station of an admission's room.
const ProcedureRegistration getStation{{
    QStringLiteral("Pharma_GetStation"),
    {text("@IDNum"), text("@RefNum")},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        const QString id = a.text(QStringLiteral("IDNUM")).trimmed();
        const QString ref = a.text(QStringLiteral("REFNUM")).trimmed();
        // A blank slip number skips straight to the room lookup.
        if (!ref.isEmpty()) {
            // The first line of the slip, in insertion order, that names a non-blank target
            // location supplies the station.
            Recordset rs = c.query(QStringLiteral("SELECT TargetLocationID AS StationID FROM tbInvStockCard WHERE IdNum = ? "
                                                  "AND RefNum = ? AND COALESCE(TRIM(TargetLocationID), '') <> '' "
                                                  "ORDER BY id LIMIT 1"),
                                   {id, ref});
            if (!rs.isEmpty())
                return rs;
        }
        // This fallback only knows admissions with a room on file; an out-patient visit or an
        // unmatched room gives no row.
        return c.query(QStringLiteral("SELECT r.StationID FROM patient_data.tbPatient p INNER JOIN build_file.tbCoRoom r "
                                      "ON r.RoomID = p.RoomID WHERE p.IDNum = ?"),
                       {id});
    },
    true}};

// Dispensing location of the calling workstation (the connection's host id).
const ProcedureRegistration dispensingLocation{{
    QStringLiteral("Pharma_GetDispensingLocation"),
    {},
    [](Connection& c, ProcArgs&) -> std::optional<Recordset> {
        // No row comes back until the workstation has saved its location once.
        return c.query(QStringLiteral("SELECT isSatelite FROM tbPharmaComputerLocation WHERE HostID = ?"), {c.hostId()});
    },
    true}};

const ProcedureRegistration saveComputerLocation{{
    QStringLiteral("Pharma_SaveComputerLocation"),
    {{QStringLiteral("@isSatelite"), ParamType::Flag}},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        // There is one row per host: a second save overwrites the flag, which is stored as 1 or 0.
        c.execute(QStringLiteral("INSERT INTO tbPharmaComputerLocation (HostID, isSatelite) VALUES (?, ?) "
                                 "ON CONFLICT (HostID) DO UPDATE SET isSatelite = excluded.isSatelite"),
                  {c.hostId(), a.flag(QStringLiteral("ISSATELITE")) ? 1 : 0});
        return std::nullopt;
    }}};

// Cancels the patient's pending lines of the item: take-home prescription lines in mode 1, else
// the nursing stations' request lines of the department, only those of the request number when
// one is given. Its one row tells how many lines it cancelled (0: none was pending any more).
const ProcedureRegistration cancelNursingRequest{{
    QStringLiteral("Pharma_CancelNursingRequest"),
    {text("@IDNum"), text("@RevenueID"), text("@ItemID"), text("@UserID"), {QStringLiteral("@Mode"), ParamType::Integer},
     text("@RequestNumber")},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        const QString id = a.text(QStringLiteral("IDNUM")).trimmed();
        const QString item = a.text(QStringLiteral("ITEMID")).trimmed();
        // Mode 1 uses only the patient and item, and the department, user and request number are
        // ignored.
        if (a.integer(QStringLiteral("MODE")) == 1) {
            // Only lines with a blank status are pending; cancelled or served lines are skipped,
            // so repeating the call reports 0.
            const int cancelled = c.execute(QStringLiteral("UPDATE station.tbNurseHomeMeds SET RecordStatus = 'C' WHERE "
                                                           "IdNum = ? AND ItemID = ? AND COALESCE(TRIM(RecordStatus), '') = ''"),
                                            {id, item});
            return Recordset({QStringLiteral("Cancelled")}, {{cancelled}});
        }
        const QString request = a.text(QStringLiteral("REQUESTNUMBER")).trimmed();
        // A line with no department is treated as a pharmacy (PH) line. The canceller and the
        // server time are stamped on each cancelled line.
        QString sql = QStringLiteral("UPDATE station.tbNurseCommunicationFile SET RecordStatus = 'C', ProcessBy = ?, "
                                     "ProcessDate = ? WHERE IDNum = ? AND ItemID = ? AND COALESCE(DepartmentID, 'PH') = ? "
                                     "AND COALESCE(TRIM(RecordStatus), '') = ''");
        QVariantList binds{a.text(QStringLiteral("USERID")), c.serverNow(), id, item,
                           a.text(QStringLiteral("REVENUEID")).trimmed()};
        // Without a request number every pending line of the item for that department is
        // cancelled; with one, only that request's lines are.
        if (!request.isEmpty()) {
            sql += QStringLiteral(" AND TRIM(RequestNumber) = ?");
            binds << request;
        }
        const int cancelled = c.execute(sql, binds);
        // The count is what execute reports as changed rows, and it is returned as the single
        // row's Cancelled column.
        return Recordset({QStringLiteral("Cancelled")}, {{cancelled}});
    }}};

} // namespace
} // namespace qx::hospitaldb
