/*
 * Registers five menu commands, each of which opens one posting screen as a modal dialog. A single
 * template builds every opener: it constructs the form, runs its Form_Load, shows it modally and
 * returns no values. Every opening therefore works on a new form object, and nothing carries over
 * from one opening to the next.
 */
#include "posting/PostingWindowOpeners.h"

#include "components/PlatformServices.h"
#include "posting/frmEmployee.h"
#include "posting/frmEntry.h"
#include "posting/frmEntryOP.h"
#include "posting/frmEntryMarkup.h"
#include "posting/frmEntryOPMarkUp.h"
#include "shell/WindowOpeners.h"

namespace qx {

namespace {
// Each opening loads the screen afresh; nothing is read back.
template <typename Form>
void registerModalScreen(const QString& command, const QString& window) {
    // The opener ignores the values it is given, so callers cannot pass anything into these
    // screens.
    RegisterWindowOpener(command, window, [](const WindowValues&) {
        // The form is a local object and is destroyed once showModal returns.
        Form form;
        form.Form_Load();
        showModal(form);
        return WindowValues{};
    });
}
} // namespace

// Each call pairs a menu command name with a window name and a form type.
void RegisterPostingWindowOpeners() {
    registerModalScreen<frmEntry>(QStringLiteral("mnuManualInPatient"), QStringLiteral("frmEntry"));
    registerModalScreen<frmEntryOP>(QStringLiteral("mnuManualOutPatient"), QStringLiteral("frmEntryOP"));
    registerModalScreen<frmEntryMarkup>(QStringLiteral("mnuCompanyMeds"), QStringLiteral("frmEntryMarkup"));
    registerModalScreen<frmEntryOPMarkUp>(QStringLiteral("mnuCompanyOut"), QStringLiteral("frmEntryOPMarkUp"));
    registerModalScreen<frmEmployee>(QStringLiteral("mnuEmployeesMeds"), QStringLiteral("frmEmployee"));
}

} // namespace qx
