#include "suite/OutpatientRecentRecentList.h"
#include "components/SearchText.h"
#include "components/SuiteComponents.h"
#include "suite/OutpatientVisitSearch.h"
#include "suite/PickListDialog.h"

namespace qx::suite {

OutpatientRecentRecentList::OutpatientRecentRecentList(ConnectionProvider provider)
    : ConnectedComponent(progid::RecentList, std::move(provider)) {}

namespace {

// The newest visits that match the text, then, while the list has room, the registered patients
// without a visit whose name or hospital number starts with it, by name: Code, PatientName,
// AdmDate, IsMaster. Both are read through their indexes (the visits as the out-patient picker
// reads them, the patients by their folded last name and by their number).
Recordset recentVisitsAndPatients(Connection& c, const QString& search) {
    const Recordset visits = newestOutpatientVisitsMatching(c, search);
    QVector<QVariantList> rows;
    rows.reserve(visits.recordCount());
    for (int row = 0; row < visits.recordCount(); ++row)
        rows.append({visits.valueAt(row, QStringLiteral("IDNum")), visits.valueAt(row, QStringLiteral("PatientName")),
                     visits.valueAt(row, QStringLiteral("AdmDate")), 0});
    const qsizetype room = kListedVisits - rows.size();
    if (room > 0) {
        // A patient by his name, or by his number, the few found put in order; with nothing typed
        // (while the hospital has had fewer visits than the list holds), every patient without a
        // visit, walked in the order of the names' index.
        const QString name = sqlListName(QStringLiteral("m"));
        const QString withoutVisit =
            QStringLiteral("NOT EXISTS (SELECT 1 FROM patient_data.tbOutPatient v WHERE v.HospNum = %1)");
        QString sql;
        QVariantList binds;
        if (search.isEmpty()) {
            sql = QStringLiteral("SELECT m.HospNum AS Code, %1 AS PatientName FROM patient_data.tbMaster m WHERE %2 "
                                 "ORDER BY m.LastNameFolded, m.HospNum LIMIT %3")
                      .arg(name, withoutVisit.arg(QStringLiteral("m.HospNum")))
                      .arg(room);
        } else {
            QString byName = startsWithFolded(QStringLiteral("m.LastNameFolded"));
            binds = startsWithFoldedBinds(search.section(QLatin1Char(','), 0, 0));
            if (search.contains(QLatin1Char(','))) {
                byName += QStringLiteral(" AND ") + likeIgnoringCase(name);
                binds << likeStartsWith(search);
            }
            binds += startsWithFoldedBinds(search);
            const QString patients = QStringLiteral("SELECT m.HospNum AS Code, %1 AS PatientName FROM patient_data.tbMaster m").arg(name);
            sql = QStringLiteral("SELECT f.Code, f.PatientName FROM (%1 WHERE %2 UNION %1 WHERE %3) f WHERE %4 "
                                 "ORDER BY f.PatientName LIMIT %5")
                      .arg(patients, byName, startsWithFolded(QStringLiteral("m.HospNum")), withoutVisit.arg(QStringLiteral("f.Code")))
                      .arg(room);
        }
        const Recordset patients = c.query(sql, binds);
        for (int row = 0; row < patients.recordCount(); ++row)
            rows.append({patients.valueAt(row, 0), patients.valueAt(row, 1), QVariant(), 1});
    }
    return Recordset({QStringLiteral("Code"), QStringLiteral("PatientName"), QStringLiteral("AdmDate"), QStringLiteral("IsMaster")},
                     std::move(rows));
}

} // namespace

QString OutpatientRecentRecentList::ShowList(const QString& text) {
    // Reset first: callers read it after every look-up, and a cancel must not leave an old "True".
    master_ = false;
    Connection& c = db("ShowList");
    PickListSpec spec{QStringLiteral("Recent Out-Patients"),
                      {QStringLiteral("Visit / Hosp. #"), QStringLiteral("Patient Name"), QStringLiteral("Visit Date")},
                      {110, 300, 140},
                      [&c](const QString& search) { return recentVisitsAndPatients(c, search.trimmed()); },
                      {}};
    const auto row = PickListDialog::pick(std::move(spec), text);
    if (!row)
        return QString();
    master_ = row->value(3).toInt() == 1;
    return row->value(0).toString().trimmed();
}

} // namespace qx::suite
