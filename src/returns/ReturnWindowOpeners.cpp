/*
 * Registers, under each menu command or window name, an opener that builds the returns window it
 * names. Every opener constructs a fresh window on the stack and copies the caller's named inputs
 * into it. It then runs Form_Load, shows the window modally and hands back an empty WindowValues.
 * Inputs must be set before Form_Load, because loading reads them.
 */
#include "returns/ReturnWindowOpeners.h"

#include "components/PlatformServices.h"
#include "returns/ReturnScreen.h"
#include "returns/frmPostReturn.h"
#include "returns/frmListPosted.h"
#include "returns/frmListPostedOP.h"
#include "returns/frmListPostedCash.h"
#include "shell/WindowOpeners.h"

namespace qx {

namespace {

// Each showing starts afresh on the patient handed in (IDNum; empty: the pharmacist finds one).
template <typename Window>
WindowOpener postedListOpener() {
    // The window lives only for this call, so nothing from an earlier showing carries over. The
    // patient id is set before Form_Load so that loading lists that patient at once.
    return [](const WindowValues& inputs) {
        Window window;
        window.setIDNum(inputs.value(QStringLiteral("IDNum")).toString());
        window.Form_Load();
        showModal(window);
        return WindowValues{};
    };
}

// The return screen in the mode the command hands in (ReturnOrAdjustment; the command's own when
// none is given); it always opens without a patient.
template <typename Window>
WindowOpener returnScreenOpener(qint16 mode) {
    // The mode is captured by value and serves as the default when the inputs lack
    // "ReturnOrAdjustment". For example, mnuAdjustmentInPatient called with no inputs opens
    // frmReturn in ReturnScreen::kAdjustment; the value is narrowed to qint16.
    return [mode](const WindowValues& inputs) {
        Window window;
        window.setReturnOrAdjustment(qint16(inputs.value(QStringLiteral("ReturnOrAdjustment"), mode).toInt()));
        window.Form_Load();
        showModal(window);
        return WindowValues{};
    };
}

// A station's return request from the main window's list (HospNum, IDNum, CMSlip, PatientName).
WindowValues postReturnOpener(const WindowValues& inputs) {
    // All four fields are written straight onto the window before Form_Load, which reads them
    // while loading the request.
    frmPostReturn window;
    window.HospNum = inputs.value(QStringLiteral("HospNum")).toString();
    window.IDNum = inputs.value(QStringLiteral("IDNum")).toString();
    window.CMSlip = inputs.value(QStringLiteral("CMSlip")).toString();
    window.PatientName = inputs.value(QStringLiteral("PatientName")).toString();
    window.Form_Load();
    showModal(window);
    return WindowValues{};
}

} // namespace

void RegisterReturnWindowOpeners() {
    // The Post and Adjustment commands open the same window name and differ only in the mode
    // captured for the opener.
    RegisterWindowOpener(QStringLiteral("mnuPostInPatient"), QStringLiteral("frmReturn"), returnScreenOpener<frmReturn>(ReturnScreen::kReturn));
    RegisterWindowOpener(QStringLiteral("mnuAdjustmentInPatient"), QStringLiteral("frmReturn"), returnScreenOpener<frmReturn>(ReturnScreen::kAdjustment));
    RegisterWindowOpener(QStringLiteral("mnuPostOutPatient"), QStringLiteral("frmReturnOP"), returnScreenOpener<frmReturnOP>(ReturnScreen::kReturn));
    RegisterWindowOpener(QStringLiteral("mnuAdjustmentOutPatient"), QStringLiteral("frmReturnOP"),
                         returnScreenOpener<frmReturnOP>(ReturnScreen::kAdjustment));
    // Each list window is registered twice: under its menu command and under its own name, so
    // another window can open it by name with an IDNum.
    RegisterWindowOpener(QStringLiteral("mnuListInPatient"), QStringLiteral("frmListPosted"), postedListOpener<frmListPosted>());
    RegisterWindowOpener(QStringLiteral("frmListPosted"), QStringLiteral("frmListPosted"), postedListOpener<frmListPosted>());
    RegisterWindowOpener(QStringLiteral("mnuListOutPatient"), QStringLiteral("frmListPostedOP"), postedListOpener<frmListPostedOP>());
    RegisterWindowOpener(QStringLiteral("frmListPostedOP"), QStringLiteral("frmListPostedOP"), postedListOpener<frmListPostedOP>());
    RegisterWindowOpener(QStringLiteral("mnuListPostedCash"), QStringLiteral("frmListPostedCash"), postedListOpener<frmListPostedCash>());
    // Unlike the others, this is a plain function rather than a template-built lambda, because it
    // opens one fixed window type.
    RegisterWindowOpener(QStringLiteral("frmPostReturn"), QStringLiteral("frmPostReturn"), postReturnOpener);
}

} // namespace qx
