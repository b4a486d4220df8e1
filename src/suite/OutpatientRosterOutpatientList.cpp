#include "suite/OutpatientRosterOutpatientList.h"
#include "components/SearchText.h"
#include "components/SuiteComponents.h"
#include "suite/PickListDialog.h"

namespace qx::suite {

OutpatientRosterOutpatientList::OutpatientRosterOutpatientList(ConnectionProvider provider)
    : ConnectedComponent(progid::OutpatientList, std::move(provider)) {}

namespace {

// The newest visits that match, at most the list's 500: a visit whose patient's name ("LAST,
// FIRST MIDDLE") or whose visit or hospital number starts with the text. Each kind of match is
// found through an index of its own (the name through the folded last name it must start with),
// so the list costs what it finds, not the years of visits behind it.
Recordset newestVisitsMatching(Connection& c, const QString& search) {
    const QString name = sqlListName(QStringLiteral("m"));
    QString visits = QStringLiteral("patient_data.tbOutPatient o");
    QVariantList binds;
    if (!search.isEmpty()) {
        // The name runs "LAST, FIRST": the text before its first comma starts the last name. The
        // matches come first (CROSS JOIN keeps SQLite from walking every visit in date order
        // instead, looking each one up among them).
        const QString lastName = search.section(QLatin1Char(','), 0, 0);
        visits = QStringLiteral("(SELECT v.IDNum FROM patient_data.tbMaster n "
                                "JOIN patient_data.tbOutPatient v ON v.HospNum = n.HospNum WHERE %1 AND %2 "
                                "UNION SELECT v.IDNum FROM patient_data.tbOutPatient v WHERE %3 "
                                "UNION SELECT v.IDNum FROM patient_data.tbOutPatient v WHERE %4) f "
                                "CROSS JOIN patient_data.tbOutPatient o")
                     .arg(startsWithFolded(QStringLiteral("n.LastNameFolded")),
                          likeIgnoringCase(sqlListName(QStringLiteral("n"))), startsWithFolded(QStringLiteral("v.IDNum")),
                          startsWithFolded(QStringLiteral("v.HospNum")));
        binds << startsWithFoldedBinds(lastName) << likeStartsWith(search) << startsWithFoldedBinds(search)
              << startsWithFoldedBinds(search);
    }
    QString sql = QStringLiteral("SELECT o.IDNum, o.HospNum, %1 AS PatientName, o.AdmDate FROM %2 "
                                 "LEFT JOIN patient_data.tbMaster m ON m.HospNum = o.HospNum ")
                      .arg(name, visits);
    if (!search.isEmpty())
        sql += QStringLiteral("WHERE o.IDNum = f.IDNum ");
    sql += QStringLiteral("ORDER BY o.AdmDate DESC, o.IDNum DESC LIMIT 500");
    return c.query(sql, binds);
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
