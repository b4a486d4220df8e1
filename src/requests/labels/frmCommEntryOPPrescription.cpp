// frmCommEntryOP: the doctor's prescription of the visit, one printed prescription per item.
#include "requests/outpatient/frmCommEntryOP.h"

#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "charging/DoctorPrescription.h"
#include "shell/Session.h"

#include <QLabel>
#include <QLineEdit>

namespace qx {

void frmCommEntryOP::cmdPrintPrescription_Click() {
    eventHandler(QStringLiteral("frmCommEntryOP"), QStringLiteral("cmdPrintPrescription_Click"), [&] {
        // The main window reloads its list only when something was printed.
        if (PrintPrescriptionWritingBack(*this, SQLConnection(), *grdItemList, PrescriptionColumns{},
                                         Trim(lblPatInfo[7]->text()), txtDocCode->text(), QStringLiteral("0")) > 0)
            cancelledForm_ = false;
    });
}

} // namespace qx
