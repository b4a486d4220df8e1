#include "suite/OutpatientRosterOutpatientList.h"
#include "components/NewestMatches.h"
#include "components/SearchText.h"
#include "components/SuiteComponents.h"
#include "suite/PickListDialog.h"

namespace qx::suite {

OutpatientRosterOutpatientList::OutpatientRosterOutpatientList(ConnectionProvider provider)
    : ConnectedComponent(progid::OutpatientList, std::move(provider)) {}

namespace {

// The list's length, and the newest visits a search looks through first: about a month of a
// 300-bed hospital's out-patients. A text common enough there is looked for further back the same
// way (newestRowsToWalk), up to kWalkedVisits.
constexpr int kListedVisits = 500, kRecentVisits = 5000, kWalkedVisits = 50000;

// The conditions that a visit `v` matches the text: its patient's name ("LAST, FIRST MIDDLE") in
// tbMaster `n` starts with it, or its visit or hospital number does.
struct VisitMatch {
    QString name, visitNumber, hospitalNumber;
    QVariantList nameBinds, visitNumberBinds, hospitalNumberBinds;
};

VisitMatch visitMatch(const QString& search, const QString& v, const QString& n) {
    // The name runs "LAST, FIRST": the text before its first comma starts the last name, whose
    // folded column is searched as a range.
    VisitMatch m;
    m.name = startsWithFolded(n + QStringLiteral(".LastNameFolded")) + QStringLiteral(" AND ") + likeIgnoringCase(sqlListName(n));
    m.nameBinds << startsWithFoldedBinds(search.section(QLatin1Char(','), 0, 0)) << likeStartsWith(search);
    m.visitNumber = startsWithFolded(v + QStringLiteral(".IDNum"));
    m.visitNumberBinds = startsWithFoldedBinds(search);
    m.hospitalNumber = startsWithFolded(v + QStringLiteral(".HospNum"));
    m.hospitalNumberBinds = startsWithFoldedBinds(search);
    return m;
}

// The visits `newest` finds (IDNum, HospNum, AdmDate, newest first), each with its patient's name.
Recordset namedVisits(Connection& c, const QString& newest, const QVariantList& binds) {
    return c.query(QStringLiteral("SELECT f.IDNum, f.HospNum, %1 AS PatientName, f.AdmDate FROM (%2) f "
                                  "LEFT JOIN patient_data.tbMaster m ON m.HospNum = f.HospNum "
                                  "ORDER BY f.AdmDate DESC, f.IDNum DESC")
                       .arg(sqlListName(QStringLiteral("m")), newest),
                   binds);
}

// The newest visits that match, at most the list's 500, read in one of two ways so that the list
// costs about the same whatever the years of visits behind it. A text many patients start with
// (one or two letters) fills the list from the newest visits alone, each tested through its
// patient's key; a rarer one finds its few matches through their own indexes and keeps the newest.
Recordset newestVisitsMatching(Connection& c, const QString& search) {
    const QString newestFirst = QStringLiteral(" ORDER BY o.AdmDate DESC, o.IDNum DESC LIMIT %1").arg(kListedVisits);
    if (search.isEmpty())
        return namedVisits(c, QStringLiteral("SELECT o.IDNum, o.HospNum, o.AdmDate FROM patient_data.tbOutPatient o") + newestFirst,
                           {});

    // The patient is looked up by key whatever the text: the name is tested inside the CASE,
    // where no engine takes it for a way into the names' index.
    const VisitMatch recent = visitMatch(search, QStringLiteral("o"), QStringLiteral("n"));
    const auto newestOf = [&](int visits) {
        return namedVisits(
            c,
            QStringLiteral("SELECT o.IDNum, o.HospNum, o.AdmDate FROM (SELECT o.IDNum, o.HospNum, o.AdmDate "
                           "FROM patient_data.tbOutPatient o ORDER BY o.AdmDate DESC, o.IDNum DESC LIMIT %1) o "
                           "WHERE (SELECT CASE WHEN %2 THEN 1 END FROM patient_data.tbMaster n WHERE n.HospNum = o.HospNum) = 1 "
                           "OR %3 OR %4")
                    .arg(visits)
                    .arg(recent.name, recent.visitNumber, recent.hospitalNumber) +
                newestFirst,
            recent.nameBinds + recent.visitNumberBinds + recent.hospitalNumberBinds);
    };
    Recordset listed;
    if (newestRowsToWalk({kListedVisits, kRecentVisits, kWalkedVisits}, [&](int newest) {
            listed = newestOf(newest);
            return qint64(listed.recordCount());
        }) > 0)
        return listed;

    // The matches first (CROSS JOIN keeps SQLite from walking every visit instead, looking each
    // one's patient up), then the newest of them.
    const VisitMatch all = visitMatch(search, QStringLiteral("v"), QStringLiteral("n"));
    return namedVisits(c,
                       QStringLiteral("SELECT o.IDNum, o.HospNum, o.AdmDate FROM ("
                                      "SELECT v.IDNum, v.HospNum, v.AdmDate FROM patient_data.tbMaster n "
                                      "CROSS JOIN patient_data.tbOutPatient v WHERE v.HospNum = n.HospNum AND %1 "
                                      "UNION SELECT v.IDNum, v.HospNum, v.AdmDate FROM patient_data.tbOutPatient v WHERE %2 "
                                      "UNION SELECT v.IDNum, v.HospNum, v.AdmDate FROM patient_data.tbOutPatient v WHERE %3) o")
                               .arg(all.name, all.visitNumber, all.hospitalNumber) +
                           newestFirst,
                       all.nameBinds + all.visitNumberBinds + all.hospitalNumberBinds);
}

} // namespace

QString OutpatientRosterOutpatientList::ShowList(const QString& text) {
    Connection& c = db("ShowList");
    PickListSpec spec{QStringLiteral("Out-Patients"),
                      {QStringLiteral("Visit #"), QStringLiteral("Hosp. #"), QStringLiteral("Patient Name"),
                       QStringLiteral("Visit Date")},
                      {90, 90, 300, 140},
                      [&c](const QString& search) { return newestVisitsMatching(c, search.trimmed()); },
                      {}};
    return PickListDialog::pickKey(std::move(spec), text);
}

} // namespace qx::suite
