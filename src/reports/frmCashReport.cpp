/*
 * A dialog for asking for the cash daily income report. Its form has All or Current Encoder and a
 * report date that cannot be later than today. Generate works only when ReportType is 1. It
 * refills the workstation's cash work table inside one transaction, either for every encoder or
 * for the current user. It then sends the report date and shows report 29 for all or report 30 for
 * the current encoder.
 */
#include "reports/frmCashReport.h"

#include "charging/frmView.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "components/SuiteComponents.h"
#include "platform/DatePicker.h"
#include "platform/Values.h"
#include "shell/Session.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace qx {

frmCashReport::frmCashReport(QWidget* parent) : ReportDialog(parent) {
    setObjectName(QStringLiteral("frmCashReport"));
    setWindowTitle(QStringLiteral("Cash Daily Income Report"));
    auto* layout = new QGridLayout(this);
    optAll = new QRadioButton(QStringLiteral("All"), this);
    optAll->setObjectName(QStringLiteral("optAll"));
    // All is checked by default, so without a change the report covers every encoder.
    optAll->setChecked(true);
    optCurrent = new QRadioButton(QStringLiteral("Current Encoder"), this);
    optCurrent->setObjectName(QStringLiteral("optCurrent"));
    Label1 = new QLabel(QStringLiteral("&Report Date"), this);
    dpReportDate = todayPicker(QStringLiteral("dpReportDate"), Latest::Today);
    Label1->setBuddy(dpReportDate);
    layout->addWidget(optAll, 0, 0);
    layout->addWidget(optCurrent, 0, 1);
    layout->addWidget(Label1, 1, 0);
    layout->addWidget(dpReportDate, 1, 1);
    auto* foot = generateCloseRow(cmdGenerate, cmdClose, [this] { cmdGenerate_Click(); }, [this] { cmdClose_Click(); });
    layout->addLayout(foot, 2, 0, 1, 2);
}

bool frmCashReport::Form_Load() {
    if (ReportType() == 1)
        setWindowTitle(QStringLiteral("Daily Income Report"));
    return true;
}

void frmCashReport::cmdGenerate_Click() {
    if (ReportType() != 1)
        return;
    HourglassScope busy;
    guarded([this] {
        Connection& con = SQLConnection();
        const QString day = Format(dpReportDate->value(), QStringLiteral("mm/dd/yyyy"));
        const bool currentEncoder = optCurrent->isChecked();
        {
            // The rows are this workstation's own work table: emptied and refilled as one step that
            // locks none of the hospital's files and is never a save.
            Transaction refill(con, Transaction::WorkTables);
            // The clear runs first so that the load that follows starts from an empty table and no
            // rows from an earlier run remain.
            con.callProcedure(QStringLiteral("Pharma_IncomeCashClear"));
            if (currentEncoder) {
                const auto& login = gComponents.gCurrentUser;
                con.callProcedure(QStringLiteral("Pharma_CashDailyReportLoadUserid"),
                                  {{QStringLiteral("@ReportDate"), day},
                                   {QStringLiteral("@UserID"), login ? login->EmployeeCode() : gEmployeeCode}});
            } else {
                con.callProcedure(QStringLiteral("Pharma_CashDailyReportLoad"), {{QStringLiteral("@ReportDate"), day}});
            }
            // Only after commit does the report window get its date, so a failed refill never
            // reaches showReport.
            refill.commit();
        }
        ReportWindow().setReportDate(dpReportDate->value());
        showReport(currentEncoder ? 30 : 29);
    });
}

void frmCashReport::cmdClose_Click() { close(); }

} // namespace qx
