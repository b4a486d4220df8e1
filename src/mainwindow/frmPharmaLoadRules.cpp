// The per-site and per-switch rules that the main window's load applies to its menus and
// toolbar buttons, by object name and in the load's order.
#include "mainwindow/frmPharma.h"

#include "shell/HospitalSettings.h"
#include "shell/Switches.h"

#include <QAction>

namespace qx {

namespace {

// Selects which QAction property a rule writes. Only Enabled has a side effect: in ApplyLoadRules,
// disabling also records the action's name in keptOffByLoad_.
enum class RuleProperty { Visible, Enabled, Checked, Caption };

// Each value is tested by loadRuleConditionMet against globals at the moment ApplyLoadRules runs.
// The result is never cached, so a switch changed between two calls gives different results.
enum class RuleCondition {
    Always,
    AtSites,           // gSiteCode is one of `sites`
    CashStandAlone,    // pharmacy switch 24
    MonthlyPerItem,    // pharmacy switch 32, read afresh
    KelvarHospital,
    CompanyMarkup,
    AntibioticColours,
};

// Follows: the property takes the condition's value (a rule "visible only at ...").
// WhenMet: the property takes `value` only while the condition holds (a rule "hidden at ...").
enum class RuleMode { Follows, WhenMet };

// A table row. `step` decides which ApplyLoadRules call includes the row, and rows sharing a step
// run in table order. A control may appear in several rows, for example mnuDCSRep at steps 12 and
// 34; when more than one applies, the last one written wins.
struct LoadRule {
    int step;
    const char* control;
    RuleProperty property;
    RuleMode mode;
    RuleCondition condition;
    const char* sites;    // space-separated site codes for AtSites
    bool value;           // for WhenMet
    const char* caption;  // for Caption
};

// Short aliases that keep each table row on one line. The less common conditions are spelled out
// in full.
constexpr auto kRuleVisible = RuleProperty::Visible;
constexpr auto kRuleEnabled = RuleProperty::Enabled;
constexpr auto kRuleChecked = RuleProperty::Checked;
constexpr auto kRuleCaption = RuleProperty::Caption;
constexpr auto kRuleFollows = RuleMode::Follows;
constexpr auto kRuleWhenMet = RuleMode::WhenMet;
constexpr auto kRuleAlways = RuleCondition::Always;
constexpr auto kRuleAtSites = RuleCondition::AtSites;

// Rows are applied in array order, not sorted by step, so a new row must be placed where its step
// falls. Example, step 12 (WhenMet, value false, sites "GIVRC"): at that site mnuCensus is hidden,
// and at every other site it is left as the menu table built it. Example, step 2 (Follows, sites
// "TZNH"): the item is shown at that site and hidden everywhere else.
const LoadRule kLoadRules[] = {
    {1, "mnuSI", kRuleVisible, kRuleFollows, RuleCondition::CashStandAlone, "", false, ""},
    {2, "mnuListOfCorrectedItems", kRuleVisible, kRuleFollows, kRuleAtSites, "TZNH", false, ""},
    {3, "mnuMonthlyperItem", kRuleVisible, kRuleFollows, RuleCondition::MonthlyPerItem, "", false, ""},
    {5, "mnuBarcodeSettings", kRuleVisible, kRuleWhenMet, kRuleAlways, "", true, ""},
    {6, "mnuSurcharge", kRuleVisible, kRuleFollows, kRuleAtSites, "ZMX", false, ""},
    {9, "mnuChargeSlip", kRuleVisible, kRuleFollows, kRuleAtSites, "HUZTO ZMX", false, ""},
    {11, "mnuStockCard", kRuleVisible, kRuleFollows, kRuleAtSites, "GIVRC HUZTO ZMX NUBX", false, ""},
    {12, "mnuCensus", kRuleVisible, kRuleWhenMet, kRuleAtSites, "GIVRC", false, ""},
    {12, "mnuPHICList", kRuleVisible, kRuleWhenMet, kRuleAtSites, "GIVRC", false, ""},
    {12, "mnuEmployeeMedicines", kRuleVisible, kRuleWhenMet, kRuleAtSites, "GIVRC", false, ""},
    {12, "mnuCardTransactions", kRuleVisible, kRuleWhenMet, kRuleAtSites, "GIVRC", false, ""},
    {12, "mnuSeniorCash", kRuleVisible, kRuleWhenMet, kRuleAtSites, "GIVRC", false, ""},
    {12, "mnuDCSRep", kRuleVisible, kRuleWhenMet, kRuleAtSites, "GIVRC", false, ""},
    // Step 19 applies the rights; what follows wins over them.
    {21, "mnuIncomeTransdate", kRuleVisible, kRuleFollows, kRuleAtSites, "QVH", false, ""},
    {22, "mnuSOAL", kRuleVisible, kRuleFollows, kRuleAtSites, "FLQC", false, ""},
    {23, "mnuPending", kRuleEnabled, kRuleWhenMet, kRuleAlways, "", false, ""},
    {24, "tbrPharma.Buttons(1)", kRuleEnabled, kRuleWhenMet, kRuleAlways, "", false, ""},
    {25, "tbrPharma.Buttons(16)", kRuleVisible, kRuleWhenMet, RuleCondition::KelvarHospital, "", false, ""},
    {26, "mnuAutoDispense", kRuleVisible, kRuleFollows, kRuleAtSites, "GIVRC", false, ""},
    {27, "tbrPharma.Buttons(2)", kRuleVisible, kRuleWhenMet, kRuleAlways, "", false, ""},
    {28, "mnuFIFO", kRuleChecked, kRuleWhenMet, kRuleAlways, "", false, ""},
    {29, "mnuProcessTranscription", kRuleEnabled, kRuleWhenMet, kRuleAlways, "", false, ""},
    {30, "tbrPharma.Buttons(14)", kRuleEnabled, kRuleWhenMet, kRuleAlways, "", false, ""},
    {31, "mnuCompany", kRuleVisible, kRuleFollows, RuleCondition::CompanyMarkup, "", false, ""},
    {32, "mnuAntibiotic", kRuleVisible, kRuleFollows, RuleCondition::AntibioticColours, "", false, ""},
    {34, "mnuDIRIP", kRuleVisible, kRuleWhenMet, kRuleAtSites, "JAWKC", true, ""},
    {34, "mnuInSummary", kRuleVisible, kRuleWhenMet, kRuleAtSites, "JAWKC", true, ""},
    {34, "mnuDIROut", kRuleVisible, kRuleWhenMet, kRuleAtSites, "JAWKC", true, ""},
    {34, "mnuDCSRep", kRuleVisible, kRuleWhenMet, kRuleAtSites, "JAWKC", true, ""},
    {35, "mnuIPDOPD", kRuleVisible, kRuleWhenMet, kRuleAtSites, "NORVAX", true, ""},
    {35, "mnuConsumption1", kRuleVisible, kRuleWhenMet, kRuleAtSites, "NORVAX", true, ""},
    {35, "mnuTotalDailyOutPut", kRuleVisible, kRuleWhenMet, kRuleAtSites, "NORVAX", true, ""},
    {35, "mnuSummReturns", kRuleVisible, kRuleWhenMet, kRuleAtSites, "NORVAX", true, ""},
    {35, "mnuFirstDoseReport", kRuleVisible, kRuleWhenMet, kRuleAtSites, "NORVAX", true, ""},
    {35, "mnuPackageRequest", kRuleVisible, kRuleWhenMet, kRuleAtSites, "NORVAX", true, ""},
    {35, "sep103", kRuleVisible, kRuleWhenMet, kRuleAtSites, "NORVAX", true, ""},
    {35, "mnuAdmissionListDateRange", kRuleVisible, kRuleWhenMet, kRuleAtSites, "NORVAX", true, ""},
    {35, "mnuAdmissionList", kRuleVisible, kRuleWhenMet, kRuleAtSites, "NORVAX", false, ""},
    {35, "mnuDischarge", kRuleCaption, kRuleWhenMet, kRuleAtSites, "NORVAX", false, "Discharge List Report"},
    {37, "mnuEmployeesMeds", kRuleCaption, kRuleWhenMet, kRuleAtSites, "KTH", false, "Sister's Medicines"},
    {38, "mnuMonCash", kRuleVisible, kRuleWhenMet, kRuleAtSites, "KTH BELQ", true, ""},
    {39, "mnuTabulatedIncomeReport", kRuleVisible, kRuleFollows, kRuleAtSites, "ZMX", false, ""},
    {39, "mnuFastClassification", kRuleVisible, kRuleWhenMet, kRuleAtSites, "HUZTO ZMX", false, ""},
    {39, "mnuNotFastMovingClassification", kRuleVisible, kRuleWhenMet, kRuleAtSites, "HUZTO ZMX", false, ""},
    {40, "mnuDIRCashSalesSIRange", kRuleVisible, kRuleFollows, RuleCondition::CashStandAlone, "", false, ""},
    {40, "mnuPopUp2", kRuleVisible, kRuleWhenMet, kRuleAlways, "", true, ""},
};

// Turns a rule's condition into a bool. For AtSites, `sites` is split on single spaces and
// gSiteCode must equal one piece exactly. For example, "HUZTO ZMX" gives {"HUZTO", "ZMX"}, so a
// gSiteCode of "ZM" does not match.
bool loadRuleConditionMet(const LoadRule& rule) {
    switch (rule.condition) {
    case RuleCondition::Always: return true;
    case RuleCondition::AtSites:
        // Site codes are whole, case-sensitive texts.
        return QString::fromLatin1(rule.sites).split(QLatin1Char(' ')).contains(gSiteCode);
    case RuleCondition::CashStandAlone: return gPharmaSwitches.PharmacyCashStandAlone();
    case RuleCondition::MonthlyPerItem: return GetPharmaSwitch(QStringLiteral("32"));
    case RuleCondition::KelvarHospital: return gPharmaSwitches.IsKelvarHospital();
    case RuleCondition::CompanyMarkup: return gCompanyMarkup;
    case RuleCondition::AntibioticColours: return gShowColorAntibioticClass;
    }
    // Reached only for a value outside the enum; such a rule counts as not met.
    return false;
}

} // namespace

// Returns each control named by the table once, in order of first appearance. mnuDCSRep appears
// twice in the table but is listed once.
QStringList frmPharma::LoadRuleControls() {
    QStringList names;
    for (const LoadRule& rule : kLoadRules)
        if (!names.contains(QString::fromLatin1(rule.control)))
            names << QString::fromLatin1(rule.control);
    return names;
}

// Applies, in table order, every rule whose step lies in [firstStep, lastStep], both ends
// included. This lets the load run the rules in ranges around its other steps, such as the rights
// at step 19. Follows writes the condition's result. WhenMet writes rule.value only when the
// condition holds and otherwise leaves the control untouched. Example: step 1 with switch 24 off
// calls setVisible(false) on mnuSI.
void frmPharma::ApplyLoadRules(int firstStep, int lastStep) {
    for (const LoadRule& rule : kLoadRules) {
        if (rule.step < firstStep || rule.step > lastStep)
            continue;
        // The lookup is by object name, so toolbar buttons are reached through the
        // "tbrPharma.Buttons(n)" names that createToolbar gives them. A name that matches no
        // action skips the rule silently.
        QAction* action = command(QString::fromLatin1(rule.control));
        if (!action)
            continue;
        const bool met = loadRuleConditionMet(rule);
        if (rule.mode == RuleMode::WhenMet && !met)
            continue;
        const bool value = rule.mode == RuleMode::Follows ? met : rule.value;
        switch (rule.property) {
        case RuleProperty::Visible: action->setVisible(value); break;
        // Example: step 23 always runs setEnabled(false) on mnuPending and adds "mnuPending" to
        // keptOffByLoad_.
        case RuleProperty::Enabled:
            action->setEnabled(value);
            // The set only grows here. A later rule that re-enables the same action does not
            // remove its name.
            if (!value)
                keptOffByLoad_.insert(action->objectName());
            break;
        case RuleProperty::Checked: action->setChecked(value); break;
        // A caption rule ignores `value` and uses only `caption`. All caption rows are WhenMet, so
        // the text changes only at the listed sites.
        case RuleProperty::Caption: action->setText(QString::fromUtf8(rule.caption)); break;
        }
    }
}

} // namespace qx
