#pragma once
// Every window opener the program registers at start, as main() registers them, for the tests and
// the walk that open every window through the registry.
#include "cash/CashWindowOpeners.h"
#include "mainwindow/WorkQueueWindowOpeners.h"
#include "posting/PostingWindowOpeners.h"
#include "prescriptions/PrescriptionWindowOpeners.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportWindows.h"
#include "requests/RequestWindowOpeners.h"
#include "returns/ReturnWindowOpeners.h"

namespace qx::test {

inline void RegisterEveryWindowOpener() {
    RegisterReportOpeners();
    RegisterCashWindowOpeners();
    RegisterPostingWindowOpeners();
    RegisterPrescriptionWindowOpeners();
    RegisterReportWindowOpeners();
    RegisterRequestWindowOpeners();
    RegisterReturnWindowOpeners();
    RegisterWorkQueueWindowOpeners();
}

} // namespace qx::test
