#include "suite/OutpatientRosterOutpatientList.h"
#include "components/SearchText.h"
#include "components/SuiteComponents.h"
#include "suite/PickListDialog.h"

namespace qx::suite {

OutpatientRosterOutpatientList::OutpatientRosterOutpatientList(ConnectionProvider provider)
    : ConnectedComponent(progid::OutpatientList, std::move(provider)) {}

QString OutpatientRosterOutpatientList::ShowList(const QString& text) {
    Connection& c = db("ShowList");
    const QString name = sqlListName(QStringLiteral("m"));
    PickListSpec spec{QStringLiteral("Out-Patients"),
                      {QStringLiteral("Visit #"), QStringLiteral("Hosp. #"), QStringLiteral("Patient Name"),
                       QStringLiteral("Visit Date")},
                      {90, 90, 300, 140},
                      [&c, name](const QString& search) {
                          const QString like = likeStartsWith(search.trimmed());
                          return c.query(QStringLiteral("SELECT o.IDNum, o.HospNum, %1 AS PatientName, o.AdmDate "
                                                        "FROM patient_data.tbOutPatient o "
                                                        "LEFT JOIN patient_data.tbMaster m ON m.HospNum = o.HospNum "
                                                        "WHERE %2 OR %3 OR %4 ORDER BY o.AdmDate DESC, o.IDNum DESC LIMIT 500")
                                             .arg(name, likeIgnoringCase(name), likeIgnoringCase(QStringLiteral("o.IDNum")),
                                                  likeIgnoringCase(QStringLiteral("o.HospNum"))),
                                         {like, like, like});
                      },
                      {}};
    return PickListDialog::pickKey(std::move(spec), text);
}

} // namespace qx::suite
