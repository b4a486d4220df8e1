/*
 * Opens a picker of out-patient visits, newest first, refilled by newestOutpatientVisitsMatching
 * on each search change, and returns the chosen visit number.
 */
#include "suite/OutpatientRosterOutpatientList.h"
#include "components/SuiteComponents.h"
#include "suite/OutpatientVisitSearch.h"
#include "suite/PickListDialog.h"

namespace qx::suite {

OutpatientRosterOutpatientList::OutpatientRosterOutpatientList(ConnectionProvider provider)
    : ConnectedComponent(progid::OutpatientList, std::move(provider)) {}

QString OutpatientRosterOutpatientList::ShowList(const QString& text) {
    Connection& c = db("ShowList");
    PickListSpec spec{QStringLiteral("Out-Patients"),
                      {QStringLiteral("Visit #"), QStringLiteral("Hosp. #"), QStringLiteral("Patient Name"),
                       QStringLiteral("Visit Date")},
                      {90, 90, 300, 140},
                      [&c](const QString& search) { return newestOutpatientVisitsMatching(c, search.trimmed()); },
                      {}};
    return PickListDialog::pickKey(std::move(spec), text);
}

} // namespace qx::suite
