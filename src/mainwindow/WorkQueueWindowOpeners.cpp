/*
 * Registers three window openers, each keyed by its window's name, and each opener shows that
 * window's single shared dialog modally and returns an empty set of values. Only the refill opener
 * uses its inputs: it hands the PatientID value to the window before showing it.
 */
#include "mainwindow/WorkQueueWindowOpeners.h"

#include "components/PlatformServices.h"
#include "mainwindow/frmListPharmaCommunication.h"
#include "mainwindow/frmRefill.h"
#include "mainwindow/frmRequestKVRS.h"
#include "shell/WindowOpeners.h"

namespace qx {

void RegisterWorkQueueWindowOpeners() {
    // Each window fills its lists as it shows and hands nothing back.
    RegisterWindowOpener(QStringLiteral("frmListPharmaCommunication"), QStringLiteral("frmListPharmaCommunication"), [](const WindowValues&) {
        showModal(frmListPharmaCommunication::Default());
        return WindowValues{};
    });
    RegisterWindowOpener(QStringLiteral("frmRequestKVRS"), QStringLiteral("frmRequestKVRS"), [](const WindowValues&) {
        showModal(frmRequestKVRS::Default());
        return WindowValues{};
    });
    // The patient is set on the shared window before it is shown, so the window's own loading sees
    // this call's patient and not the previous one.
    RegisterWindowOpener(QStringLiteral("frmRefill"), QStringLiteral("frmRefill"), [](const WindowValues& inputs) {
        frmRefill& window = frmRefill::Default();
        window.setPatientID(inputs.value(QStringLiteral("PatientID")).toString());
        showModal(window);
        return WindowValues{};
    });
}

} // namespace qx
