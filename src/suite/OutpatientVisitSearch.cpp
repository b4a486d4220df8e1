#include "suite/OutpatientVisitSearch.h"
#include "components/NewestMatches.h"
#include "components/SearchText.h"
#include "suite/ConnectedComponent.h"

namespace qx::suite {

namespace {

// The newest visits a search looks through first: about a month of a
// 300-bed hospital's out-patients. A text common enough there is looked for further back the same
// way (newestRowsToWalk), up to kWalkedVisits.
constexpr int kRecentVisits = 5000, kWalkedVisits = 50000;

// The conditions that a visit `v` matches the text: its patient's name ("LAST, FIRST MIDDLE") in
// tbMaster `n` starts with it, or its visit or hospital number does. `nameRange` alone is what
// the names' index reads for it.
struct VisitMatch {
    QString nameRange, name, visitNumber, hospitalNumber;
    QVariantList nameRangeBinds, nameBinds, visitNumberBinds, hospitalNumberBinds;
};

VisitMatch visitMatch(const QString& search, const QString& v, const QString& n) {
    // The name runs "LAST, FIRST": the text before its first comma starts the last name, whose
    // folded column is searched as a range.
    VisitMatch m;
    m.nameRange = startsWithFolded(n + QStringLiteral(".LastNameFolded"));
    m.nameRangeBinds = startsWithFoldedBinds(search.section(QLatin1Char(','), 0, 0));
    // Without a comma the range is the whole test, and the indexes alone answer it.
    m.name = m.nameRange;
    m.nameBinds = m.nameRangeBinds;
    if (search.contains(QLatin1Char(','))) {
        m.name += QStringLiteral(" AND ") + likeIgnoringCase(sqlListName(n));
        m.nameBinds << likeStartsWith(search);
    }
    m.visitNumber = startsWithFolded(v + QStringLiteral(".IDNum"));
    m.visitNumberBinds = startsWithFoldedBinds(search);
    m.hospitalNumber = startsWithFolded(v + QStringLiteral(".HospNum"));
    m.hospitalNumberBinds = startsWithFoldedBinds(search);
    return m;
}

// The visits `newest` finds (IDNum, HospNum, AdmDate, newest first), each with its patient's name,
// looked up by key for each of them (joined, PostgreSQL reads every patient to name 500 visits).
Recordset namedVisits(Connection& c, const QString& newest, const QVariantList& binds) {
    return c.query(QStringLiteral("SELECT f.IDNum, f.HospNum, (SELECT %1 FROM patient_data.tbMaster m WHERE m.HospNum = f.HospNum) "
                                  "AS PatientName, f.AdmDate FROM (%2) f ORDER BY f.AdmDate DESC, f.IDNum DESC")
                       .arg(sqlListName(QStringLiteral("m")), newest),
                   binds);
}

} // namespace

// Read in one of two ways so that the list costs about the same whatever the years of visits
// behind it. A text many patients start with (one or two letters) fills the list from the newest
// visits alone, each tested through its patient's key; a rarer one finds its few matches through
// their own indexes and keeps the newest.
Recordset newestOutpatientVisitsMatching(Connection& c, const QString& search) {
    const QString newestFirst = QStringLiteral(" ORDER BY o.AdmDate DESC, o.IDNum DESC LIMIT %1").arg(kListedVisits);
    if (search.isEmpty())
        return namedVisits(c, QStringLiteral("SELECT o.IDNum, o.HospNum, o.AdmDate FROM patient_data.tbOutPatient o") + newestFirst,
                           {});

    // The newest `visits` are those from the day and hour of the last of them on (all of them while
    // there are fewer), walked newest first so that the walk ends as soon as the list is full. The
    // patient is looked up by key whatever the text: the name is tested inside the CASE, where no
    // engine takes it for a way into the names' index.
    const VisitMatch recent = visitMatch(search, QStringLiteral("o"), QStringLiteral("n"));
    const auto newestOf = [&](int visits) {
        return namedVisits(
            c,
            QStringLiteral("SELECT o.IDNum, o.HospNum, o.AdmDate FROM patient_data.tbOutPatient o "
                           "WHERE o.AdmDate >= COALESCE((SELECT b.AdmDate FROM patient_data.tbOutPatient b "
                           "ORDER BY b.AdmDate DESC, b.IDNum DESC LIMIT 1 OFFSET %1), "
                           "(SELECT MIN(b.AdmDate) FROM patient_data.tbOutPatient b)) "
                           "AND (%2 OR %3 OR (SELECT CASE WHEN %4 THEN 1 END FROM patient_data.tbMaster n WHERE n.HospNum = o.HospNum) = 1)")
                    .arg(visits - 1)
                    .arg(recent.visitNumber, recent.hospitalNumber, recent.name) +
                newestFirst,
            recent.visitNumberBinds + recent.hospitalNumberBinds + recent.nameBinds);
    };
    // What the indexes find for the text (patients by name, visits by number), counted only as
    // far as `cap`.
    const VisitMatch indexed = visitMatch(search, QStringLiteral("v"), QStringLiteral("n"));
    const auto throughIndexes = [&](int cap) {
        const auto counted = [cap](const QString& table, const QString& range) {
            return QStringLiteral("(SELECT COUNT(*) FROM (SELECT 1 FROM %1 WHERE %2 LIMIT %3) r)").arg(table, range).arg(cap);
        };
        return c.query(QStringLiteral("SELECT %1 + %2 + %3")
                           .arg(counted(QStringLiteral("patient_data.tbMaster n"), indexed.nameRange),
                                counted(QStringLiteral("patient_data.tbOutPatient v"), indexed.visitNumber),
                                counted(QStringLiteral("patient_data.tbOutPatient v"), indexed.hospitalNumber)),
                       indexed.nameRangeBinds + indexed.visitNumberBinds + indexed.hospitalNumberBinds)
            .valueAt(0, 0)
            .toLongLong();
    };
    Recordset listed;
    const auto amongNewest = [&](int newest) {
        listed = newestOf(newest);
        return qint64(listed.recordCount());
    };
    if (newestRowsToWalk({kListedVisits, kRecentVisits, kWalkedVisits}, amongNewest, throughIndexes) > 0)
        return listed;

    // The matches first, then the newest of them: each patient's visits looked up by the patient
    // (CROSS JOIN keeps SQLite from walking every visit instead; PostgreSQL, joining, would read
    // every visit to match a few hundred patients).
    const QString visitsOfPatients =
        c.isSQLite() ? QStringLiteral("SELECT v.IDNum, v.HospNum, v.AdmDate FROM patient_data.tbMaster n "
                                      "CROSS JOIN patient_data.tbOutPatient v WHERE v.HospNum = n.HospNum AND %1")
                     : QStringLiteral("SELECT v.IDNum, v.HospNum, v.AdmDate FROM patient_data.tbOutPatient v "
                                      "WHERE v.HospNum = ANY(ARRAY(SELECT n.HospNum FROM patient_data.tbMaster n WHERE %1))");
    return namedVisits(c,
                       QStringLiteral("SELECT o.IDNum, o.HospNum, o.AdmDate FROM (%1 "
                                      "UNION SELECT v.IDNum, v.HospNum, v.AdmDate FROM patient_data.tbOutPatient v WHERE %2 "
                                      "UNION SELECT v.IDNum, v.HospNum, v.AdmDate FROM patient_data.tbOutPatient v WHERE %3) o")
                               .arg(visitsOfPatients.arg(indexed.name), indexed.visitNumber, indexed.hospitalNumber) +
                           newestFirst,
                       indexed.nameBinds + indexed.visitNumberBinds + indexed.hospitalNumberBinds);
}


} // namespace qx::suite
