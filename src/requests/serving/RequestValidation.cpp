// Serving a request screen: the checks before its lines are saved.
#include "requests/serving/RequestServing.h"

#include "charging/ChargePosting.h"
#include "charging/LineLocation.h"
#include "charging/ItemEntry.h"
#include "charging/RequestSaveChecks.h"
#include "charging/RequestLineStates.h"
#include "components/Connection.h"
#include "components/DrugCatalog.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/Values.h"
#include "shell/GridHelpers.h"
#include "shell/HospitalSettings.h"
#include "shell/ItemLookups.h"
#include "shell/Session.h"
#include "shell/Switches.h"
#include "shell/frmDeletePassword.h"
#include "shell/frmShift.h"

#include <QLabel>
#include <QLineEdit>

namespace qx {

namespace {

// The amount threshold handed to LargeAmountCheck.
constexpr double kLargeAmount = 30000;

QString cell(const RequestServingScreen& s, int row, int col) { return s.grid->textMatrix(row, col); }
// The admission number in banner slot 7 is the patient key for patient-scoped drug searches.
QString patientKey(const RequestServingScreen& s) { return Trim(s.banner[7]->text()); }

// The drug of a code as the serving checks search it: at the line's location with the patient
// under inventory switch 89, else as `plain` says.
bool searchLineDrug(Connection& con, DrugCatalog::Drug& drug, const RequestServingScreen& s, const QString& code,
                    const QString& lineLocation, const std::optional<QString>& plainLocation) {
    // With inventory switch 89 on, the search is scoped to the line's location and the patient,
    // and `plainLocation` is ignored.
    if (GetInvSwitch(con, QStringLiteral("89")))
        return drug.SearchDrug(code, lineLocation, patientKey(s));
    return drug.SearchDrug(code, plainLocation);
}

// Builds the refusal a check returns. The title defaults to empty and the focus widget to none.
std::optional<SaveRefusal> refuse(const QString& text, int style, const QString& title = QString(),
                                  QWidget* focus = nullptr) {
    return SaveRefusal{text, style, title, focus};
}

// The order of the list is the order of the checks. The whole-list stock check sees the stock as
// loaded, the refresh step then rewrites it, and only then does the stock-on-hand refusal look at
// it. The lambdas hold `s`, `con` and `verifyId` by reference, so the list must run while those
// live.
std::vector<SaveCheck> servingChecks(Connection& con, const RequestServingScreen& s, QString& verifyId) {
    // One description of the grid's columns is shared by every stock and amount check below.
    const RequestCheckGrid lines{.grid = s.grid, .rowColumns = s.rowColumns, .description = s.description,
                                 .stock = s.stock};
    std::vector<SaveCheck> checks;
    checks.push_back([&s]() -> std::optional<SaveRefusal> {
        if (CanSaveRequestGrid(*s.grid, s.rowColumns, gCheckBarCode))
            return std::nullopt;
        return refuse(QStringLiteral("Entries has incomplete information.  Please check."), vbExclamation);
    });
    checks.push_back(RequestingDoctorCheck(s.doctorCode));
    // The stock as loaded and edited, before any refresh: cancelled and blank lines hold no number.
    checks.push_back(WholeListStockCheck(con, lines));
    checks.push_back(LargeAmountCheck(lines, kLargeAmount, QStringLiteral("Quillax")));
    // Never refuses. It only refreshes the Stock column on screens that ask for it (frmCommEntry
    // sets refreshStock).
    checks.push_back([&s]() -> std::optional<SaveRefusal> {
        if (s.refreshStock)
            RecomputeItemStock(s);
        return std::nullopt;
    });
    checks.push_back(StockOnHandRefusalCheck(lines));
    checks.push_back(RequestZeroEntriesCheck(lines));
    // Two rows count as duplicates when the grid helper matches them on the code and amount
    // columns.
    checks.push_back([&s]() -> std::optional<SaveRefusal> {
        if (!GridHasDuplicateRows(*s.grid, s.rowColumns.code, s.rowColumns.amount))
            return std::nullopt;
        return refuse(QStringLiteral("There are duplicate items. Please review the list"), vbOKOnly);
    });
    // Asked at every attempt while the hospital validates saves, whatever the lines hold.
    checks.push_back(SupervisorCheck(verifyId, QStringLiteral("Quillax")));
    // Skipped entirely unless pharmacy switch 93 is on. The license check then runs on the doctor
    // code in the text box, and the message names the doctor from banner slot 3.
    checks.push_back([&con, &s]() -> std::optional<SaveRefusal> {
        if (!GetPharmaSwitch(con, QStringLiteral("93")) ||
            CheckDangerousDrugLicense(con, Trim(s.doctorCode->text()), *s.grid, s.rowColumns.code))
            return std::nullopt;
        return refuse(QStringLiteral("Please check S2Number and S2 Expiry of doctor: ") + s.banner[3]->text() +
                          QStringLiteral(" on build file module. "),
                      vbInformation);
    });
    // The callback defers the search for an inactive drug until this check's turn comes.
    checks.push_back(InactiveDrugCheck([&s] { return InactiveRequestDrugs(s); }, false));
    return checks;
}

} // namespace

// verifyId is cleared first and set only when every check passes, so after a refusal the caller
// holds an empty id. The supervisor id collects in `approved` while the checks run.
bool ValidateRequestServing(const RequestServingScreen& screen, QString& verifyId) {
    return generalProcedure(screen.module, QStringLiteral("Validate"), [&] {
        verifyId.clear();
        QString approved;
        const bool valid = RunSaveChecks(servingChecks(SQLConnection(), screen, approved));
        if (valid)
            verifyId = approved;
        return valid;
    });
}

// Searches each line with no plain location, so with switch 89 off the code alone is searched.
int InactiveRequestDrugs(const RequestServingScreen& screen) {
    return generalProcedure(screen.module, QStringLiteral("InactiveDrugs"), [&] {
        Connection& con = SQLConnection();
        DrugCatalog::Drug& drug = gComponents.gDrug->Drug();
        return FirstInactiveDrugRow(*screen.grid, screen.rowColumns, gCheckBarCode, drug,
                                    [&](const QString& code, const QString& location) {
                                        return searchLineDrug(con, drug, screen, code, location, std::nullopt);
                                    });
    });
}

// Row 0 is the header, so the scan starts at row 1. Lines with a blank code keep their Stock cell.
// Any other line gets the found drug's StockOnHand, or 0 when the search finds nothing.
void RecomputeItemStock(const RequestServingScreen& screen) {
    generalProcedure(screen.module, QStringLiteral("RecomputeItemStock"), [&] {
        Connection& con = SQLConnection();
        DrugCatalog::Drug& drug = gComponents.gDrug->Drug();
        for (int row = 1; row < screen.grid->rows(); ++row) {
            const QString code = Trim(cell(screen, row, screen.rowColumns.code));
            if (code.isEmpty())
                continue;
            const QString location = LineLocation(*screen.grid, row, screen.rowColumns.code);
            // Passes the line's location as both arguments, so the search stays at that location
            // whether switch 89 is on or off.
            const bool found = searchLineDrug(con, drug, screen, code, location, location);
            screen.grid->setTextMatrix(row, screen.stock, Text(found ? drug.Invent().StockOnHand : 0.0));
        }
    });
}

} // namespace qx
