/*
 * Registers the report windows and choosers as named window openers. Each opener keeps one
 * QPointer per window type, so a later command finds the same window if it still exists. The stock
 * card is only brought forward once it exists. A chooser is rebuilt for each command, except when
 * the same ReportType is requested modeless while it is already up modeless. A rebuilt chooser
 * gets its ReportType first, then Form_Load, then its caption and control properties from the
 * command's values, and only then is shown. RegisterReportWindowOpeners must run before any of
 * these names can be opened; it also registers the report-command openers.
 */
#include "reports/ReportWindows.h"

#include "components/PlatformServices.h"
#include "reports/ReportCommands.h"
#include "reports/frmCardTransactions.h"
#include "reports/frmCashReport.h"
#include "reports/frmDispReport.h"
#include "reports/frmEmployeeReport.h"
#include "reports/frmLocDateRange.h"
#include "reports/frmPDEA.h"
#include "reports/frmPostedDrugs.h"
#include "reports/frmReportDateRange.h"
#include "reports/frmReportEcart.h"
#include "reports/frmReportFilter.h"
#include "reports/frmReports.h"
#include "reports/frmReportsRange.h"
#include "reports/frmStationDate.h"
#include "reports/frmStockCard.h"
#include "reports/frmVerification.h"
#include "shell/Session.h"
#include "shell/WindowOpeners.h"

#include <QPointer>

namespace qx {

namespace {

// One stock card for the run: a later command brings the open one to the front; Close unloads it.
WindowValues showStockCard(const WindowValues&) {
    // The QPointer goes null by itself when the window is destroyed, so the check below creates a
    // new one after that.
    static QPointer<frmStockCard> window;
    if (!window)
        window = new frmStockCard(dynamic_cast<QWidget*>(gMainForm.get()));
    window->show();
    window->raise();
    window->activateWindow();
    return {};
}

// A chooser loaded afresh for each command: the command's ReportType, then the control states it
// sets ("chkShift.Enabled", "fraDispenser.Visible", ...) and its "Caption" when given, then shown
// modally, or modeless when "Modeless" is given. A list that fails to load is told and the chooser does not open.
template <class Chooser>
WindowValues showChooser(QPointer<Chooser>& window, const WindowValues& inputs) {
    const bool modeless = inputs.value(QStringLiteral("Modeless")).toBool();
    const auto reportType = static_cast<qint16>(inputs.value(QStringLiteral("ReportType")).toInt());
    // The same request modeless while it is up modeless: brought forward as it stands.
    if (modeless && window && window->isVisible() && !window->isModal() && window->ReportType() == reportType) {
        window->raise();
        window->activateWindow();
        return {};
    }
    if (window) {
        window->hide();
        // Deleting through the QPointer's data also sets the QPointer to null, so a failed
        // Form_Load further down leaves no stale pointer.
        delete window.data();
    }
    window = new Chooser(dynamic_cast<QWidget*>(gMainForm.get()));
    // ReportType must be set before Form_Load, because Form_Load fills the lists and states from
    // it.
    window->setReportType(reportType);
    if (!window->Form_Load()) {
        // Form_Load has already reported the failure, so the half-loaded chooser is dropped
        // without being shown.
        delete window.data();
        return {};
    }
    if (inputs.contains(QStringLiteral("Caption")))
        window->setWindowTitle(inputs.value(QStringLiteral("Caption")).toString());
    for (auto it = inputs.cbegin(); it != inputs.cend(); ++it) {
        // Example: the key "chkShift.Enabled" gives control "chkShift" and property "enabled".
        // Keys with no dot, such as "Caption", "Modeless" and "ReportType", give an empty property
        // and are skipped.
        const QString control = it.key().section(QLatin1Char('.'), 0, 0);
        const QString property = it.key().section(QLatin1Char('.'), 1).toLower();
        if (property.isEmpty())
            continue;
        if (auto* widget = window->template findChild<QWidget*>(control))
            widget->setProperty(property.toLatin1().constData(), it.value());
    }
    if (modeless) {
        window->show();
        window->raise();
    } else {
        // showModal runs after the properties are set. Because the dialog deletes itself on close,
        // the QPointer is null again once it closes.
        showModal(*window);
    }
    return {};
}

WindowValues showSingleDateChooser(const WindowValues& inputs) {
    static QPointer<frmReports> window;
    return showChooser(window, inputs);
}

WindowValues showRangeChooser(const WindowValues& inputs) {
    static QPointer<frmReportsRange> window;
    return showChooser(window, inputs);
}

template <class Chooser>
WindowOpener chooserOpener() {
    // The static inside the lambda exists once per Chooser type, so all commands that open the
    // same chooser share one window.
    return [](const WindowValues& inputs) {
        static QPointer<Chooser> window;
        return showChooser(window, inputs);
    };
}

// The prompts' windows by their own names; their commands are rows of the report-command table.
void registerPromptOpeners() {
    RegisterWindowOpener(QStringLiteral("frmReportDateRange"), QStringLiteral("frmReportDateRange"), chooserOpener<frmReportDateRange>());
    RegisterWindowOpener(QStringLiteral("frmDispReport"), QStringLiteral("frmDispReport"), chooserOpener<frmDispReport>());
    RegisterWindowOpener(QStringLiteral("frmPostedDrugs"), QStringLiteral("frmPostedDrugs"), chooserOpener<frmPostedDrugs>());
    RegisterWindowOpener(QStringLiteral("frmVerification"), QStringLiteral("frmVerification"), chooserOpener<frmVerification>());
    RegisterWindowOpener(QStringLiteral("frmStationDate"), QStringLiteral("frmStationDate"), chooserOpener<frmStationDate>());
    RegisterWindowOpener(QStringLiteral("frmCashReport"), QStringLiteral("frmCashReport"), chooserOpener<frmCashReport>());
    RegisterWindowOpener(QStringLiteral("frmEmployeeReport"), QStringLiteral("frmEmployeeReport"), chooserOpener<frmEmployeeReport>());
}

} // namespace

void RegisterReportWindowOpeners() {
    registerPromptOpeners();
    RegisterWindowOpener(QStringLiteral("frmCardTransactions"), QStringLiteral("frmCardTransactions"), chooserOpener<frmCardTransactions>());
    RegisterWindowOpener(QStringLiteral("frmReportEcart"), QStringLiteral("frmReportEcart"), chooserOpener<frmReportEcart>());
    RegisterWindowOpener(QStringLiteral("frmLocDateRange"), QStringLiteral("frmLocDateRange"), chooserOpener<frmLocDateRange>());
    RegisterWindowOpener(QStringLiteral("frmPDEA"), QStringLiteral("frmPDEA"), chooserOpener<frmPDEA>());
    RegisterWindowOpener(QStringLiteral("frmReportFilter"), QStringLiteral("frmReportFilter"), chooserOpener<frmReportFilter>());

    RegisterWindowOpener(QStringLiteral("frmReports"), QStringLiteral("frmReports"), showSingleDateChooser);
    RegisterWindowOpener(QStringLiteral("frmReportsRange"), QStringLiteral("frmReportsRange"), showRangeChooser);
    // Two names lead to the same opener and the same static window, so either command brings
    // forward one stock card.
    RegisterWindowOpener(QStringLiteral("mnuStockCard"), QStringLiteral("frmStockCard"), showStockCard);
    RegisterWindowOpener(QStringLiteral("frmStockCard"), QStringLiteral("frmStockCard"), showStockCard);
    RegisterReportCommandOpeners();
}

} // namespace qx
