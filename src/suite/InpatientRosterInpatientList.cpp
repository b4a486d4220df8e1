/*
 * Opens a modal picker of in-patient admissions, searched by patient name, admission number or
 * hospital number, and returns the chosen admission number. The SQL is built once here. The dialog
 * then reruns it through the captured connection whenever the search text changes.
 */
#include "suite/InpatientRosterInpatientList.h"
#include "components/SearchText.h"
#include "components/SuiteComponents.h"
#include "suite/PickListDialog.h"

namespace qx::suite {

InpatientRosterInpatientList::InpatientRosterInpatientList(ConnectionProvider provider)
    : ConnectedComponent(progid::InpatientList, std::move(provider)) {}

QString InpatientRosterInpatientList::ShowList(const QString& text, const std::optional<int>& mode) {
    Connection& c = db("ShowList");
    // Only mode 2 lists every admission, discharged or not. No mode, 0, or any other value lists
    // current admissions alone.
    const bool withPrevious = mode.value_or(0) == 2;
    const QString name = sqlListName(QStringLiteral("m"));
    // A discharge date of 01/01/1900 means "not discharged", as an empty one does.
    const QString current = withPrevious ? QStringLiteral("1 = 1")
                                         : QStringLiteral("(p.DcrDate IS NULL OR p.DcrDate < ?)");
    PickListSpec spec{withPrevious ? QStringLiteral("Patients") : QStringLiteral("Admitted Patients"),
                      {QStringLiteral("Adm. #"), QStringLiteral("Hosp. #"), QStringLiteral("Patient Name"),
                       QStringLiteral("Room")},
                      {90, 90, 300, 80},
                      [&c, withPrevious, name, current](const QString& search) {
                          const QString like = likeStartsWith(search.trimmed());
                          QVariantList binds;
                          // The date bind comes first because the WHERE's %2 precedes the three
                          // LIKE tests. A discharge dated 1900-01-01 at any hour falls before this
                          // midnight, so the row is kept.
                          if (!withPrevious)
                              binds << QDateTime(QDate(1900, 1, 2), QTime(0, 0));
                          binds << like << like << like;
                          // ORDER BY 3 sorts by the built name, with ties taking the newest
                          // admission number first. The LEFT JOIN keeps an admission whose
                          // hospital number has no tbMaster row; its name is then null.
                          return c.query(QStringLiteral("SELECT p.IDNum, p.HospNum, %1 AS PatientName, p.RoomID "
                                                        "FROM patient_data.tbPatient p "
                                                        "LEFT JOIN patient_data.tbMaster m ON m.HospNum = p.HospNum "
                                                        "WHERE %2 AND (%3 OR %4 OR %5) ORDER BY 3, p.IDNum DESC LIMIT 500")
                                             .arg(name, current, likeIgnoringCase(name),
                                                  likeIgnoringCase(QStringLiteral("p.IDNum")),
                                                  likeIgnoringCase(QStringLiteral("p.HospNum"))),
                                         binds);
                      },
                      {}};
    // Column 0 is p.IDNum, so the answer is the admission number trimmed, or "" on cancel.
    return PickListDialog::pickKey(std::move(spec), text);
}

} // namespace qx::suite
