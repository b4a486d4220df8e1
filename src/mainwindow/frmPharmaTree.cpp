// The navigation tree: its nodes by site and settings, the command states a node click sets, and
// the jumps to the pending lists.
#include "mainwindow/frmPharma.h"

#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "components/WardStations.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "shell/HospitalSettings.h"
#include "shell/Switches.h"
#include "suite/WardStationsStation.h"

#include <QAction>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>

namespace qx {

namespace {

const QString kTreeModule = QStringLiteral("frmPharma");
// NodeKey reads the key stored under this role in column 0; the image name sits in the next role.
constexpr int kNodeKeyRole = Qt::UserRole;
constexpr int kNodeImageRole = Qt::UserRole + 1;

enum class NodeWhen { Always, UnitDoseSites, SeparateER, Kelvar, NoDirectReturns };

// One static node, which is added only when its when condition holds on the current site and
// settings.
struct TreeNodeRow {
    const char* key;
    const char* parent;
    const char* text;
    const char* image;
    NodeWhen when;
};

// Order matters because addNode looks up the parent among nodes already added, so each parent
// comes before its children. The same order gives TreeNodeAt its indexes: "_0" is 1, "_1" is 2 and
// "_2" is 3. Index 4 is "_3" at unit-dose sites; otherwise it is "_8" with a separate ER, and "_4"
// when neither applies.
const TreeNodeRow kTreeNodeRows[] = {
    {"_0", "", "Communication File", "CommOn", NodeWhen::Always},
    {"_1", "_0", "In-Patient", "AllPatients", NodeWhen::Always},
    {"_2", "_0", "Out-Patient", "AllPatients", NodeWhen::Always},
    {"_3", "_0", "Unit-Dose", "UnitDose", NodeWhen::UnitDoseSites},
    {"_3.1", "_3", "All", "Patient", NodeWhen::UnitDoseSites},
    {"_3.2", "_3", "By Station", "AllStations", NodeWhen::UnitDoseSites},
    {"_8", "_0", "E.R. Patient", "AllPatients", NodeWhen::SeparateER},
    {"_8.1", "_8", "All", "Patient", NodeWhen::SeparateER},
    {"_4", "_0", "Cash", "AllPatients", NodeWhen::Always},
    {"_1.1", "_1", "All", "Patient", NodeWhen::Always},
    {"_1.2", "_1", "By Station", "AllStations", NodeWhen::Always},
    {"_2.1", "_2", "All", "Patient", NodeWhen::Always},
    {"_4.1", "_4", "Paid Assessments", "Peso", NodeWhen::Always},
    {"_4.2", "_4", "Unpaid Assessments", "PesoCancelled", NodeWhen::Always},
    {"_4.3", "_4", "Revoked Assessments", "TrashEmpty", NodeWhen::Always},
    {"_4.1.1", "_4.1", "Current", "Patient", NodeWhen::Always},
    {"_4.1.2", "_4.1", "Previous", "Patient", NodeWhen::Always},
    {"_4.2.1", "_4.2", "Current", "Patient", NodeWhen::Always},
    {"_4.2.2", "_4.2", "Previous", "Patient", NodeWhen::Always},
    {"_4.3.1", "_4.3", "Current", "Patient", NodeWhen::Always},
    {"_4.3.2", "_4.3", "Previous", "Patient", NodeWhen::Always},
    {"_5", "_0", "Take-Home-Meds", "AllPatients", NodeWhen::Kelvar},
    {"_5.1", "_5", "In-Patient", "Patient", NodeWhen::Kelvar},
    {"_5.1.1", "_5.1", "Current", "Patient", NodeWhen::Kelvar},
    {"_5.2", "_5", "Out-Patient", "Patient", NodeWhen::Kelvar},
    {"_5.2.1", "_5.2", "Current", "Patient", NodeWhen::Kelvar},
    {"_5.2.2", "_5.2", "Previous", "Patient", NodeWhen::Kelvar},
    {"_6", "_0", "Refill", "AllPatients", NodeWhen::Kelvar},
    {"_6.1", "_6", "Current", "Patient", NodeWhen::Kelvar},
    {"_6.2", "_6", "Previous", "Patient", NodeWhen::Kelvar},
    {"_6.3", "_6", "Complete", "Patient", NodeWhen::Kelvar},
    {"_7", "_0", "Post Returns from Stations", "AllPatients", NodeWhen::NoDirectReturns},
    {"_7.1", "_7", "In-Patient", "Patient", NodeWhen::NoDirectReturns},
    {"_7.1.1", "_7.1", "Current", "Patient", NodeWhen::NoDirectReturns},
    {"_7.2", "_7", "Out-Patient", "Patient", NodeWhen::NoDirectReturns},
    {"_7.2.1", "_7.2", "Current", "Patient", NodeWhen::NoDirectReturns},
    {"_7.2.2", "_7.2", "Previous", "Patient", NodeWhen::NoDirectReturns},
};

// Only at this site are the "*" station nodes added under "_3.2".
const QString kUnitDoseStationSite = QStringLiteral("VOJ");
// Sites whose tree carries the "_3" unit-dose rows.
const QStringList kUnitDoseSites = {QStringLiteral("GIVRC"), kUnitDoseStationSite};

// Node-click command states: on, off, or left as it was.
enum class NodeCommand { Off, On, Keep, ByProcessRight, ByUnitDoseRight };

struct NodeClickRow {
    // The row with empty parent keys catches every parent not listed, so it must stay last.
    QStringList parentKeys;  // empty: any other parent
    // One state for each group of commands; Keep leaves a group enabled or disabled as the
    // previous click left it.
    NodeCommand pending, autoDispense, transcription, button14, processAssessment, button17, button18;
};

} // namespace

// A null node gives an empty key, so asking for a top-level node's parent key is harmless.
QString frmPharma::NodeKey(const QTreeWidgetItem* node) {
    return node ? node->data(0, kNodeKeyRole).toString() : QString();
}

// A linear search in insertion order that returns the first match. Because no node has an empty
// key, "_0" gets no parent and becomes a top-level item.
QTreeWidgetItem* frmPharma::TreeNode(const QString& key) const {
    for (QTreeWidgetItem* node : treeNodes_)
        if (NodeKey(node) == key)
            return node;
    return nullptr;
}

// The index is 1-based, so 0 or any index past the last node gives nullptr.
QTreeWidgetItem* frmPharma::TreeNodeAt(int index) const {
    return index >= 1 && index <= int(treeNodes_.size()) ? treeNodes_[size_t(index - 1)] : nullptr;
}

bool frmPharma::LoadTreeView() {
    return generalProcedure(kTreeModule, QStringLiteral("LoadTreeView"), [this] {
        // A station list of its own for each build, released at its end.
        const std::shared_ptr<WardStations::Station> stations =
            StationMaker ? StationMaker() : std::make_shared<suite::WardStationsStation>(gComponents.connectionProvider());
        // Returns before the tree is cleared, so a failed connection leaves the previous tree in
        // place.
        if (!stations || !stations->InitConnection(SQLConnection().connectionString())) {
            MsgBox(QStringLiteral("Important component(LoadTreeView.Station) was unable to connecto to server.;") +
                       QStringLiteral("Please contance EDP personell for assistance."),
                   vbInformation);
            return false;
        }
        // Both are cleared together, because clear deletes the items and treeNodes_ would
        // otherwise hold deleted pointers.
        treCategory->clear();
        treeNodes_.clear();
        const auto addNode = [this](const QString& key, const QString& parentKey, const QString& text,
                                    const QString& image) {
            QTreeWidgetItem* parent = TreeNode(parentKey);
            auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(treCategory);
            node->setText(0, text);
            node->setData(0, kNodeKeyRole, key);
            node->setData(0, kNodeImageRole, image);
            treeNodes_.push_back(node);
            return node;
        };
        // Each condition is read once per build and applies to every row below.
        const bool unitDose = kUnitDoseSites.contains(gSiteCode);
        const bool kelvar = gPharmaSwitches.IsKelvarHospital();
        const bool noDirectReturns = IsNoDirectReturnSupplies();
        for (const TreeNodeRow& row : kTreeNodeRows) {
            const bool present = row.when == NodeWhen::Always || (row.when == NodeWhen::UnitDoseSites && unitDose) ||
                                 (row.when == NodeWhen::SeparateER && gSeparateER) ||
                                 (row.when == NodeWhen::Kelvar && kelvar) ||
                                 (row.when == NodeWhen::NoDirectReturns && noDirectReturns);
            if (!present)
                continue;
            QTreeWidgetItem* node = addNode(QString::fromLatin1(row.key), QString::fromLatin1(row.parent),
                                            QString::fromLatin1(row.text), QString::fromLatin1(row.image));
            if (NodeKey(node) == QStringLiteral("_0"))
                node->setExpanded(true);
            if (NodeKey(node) == QStringLiteral("_1"))
                treCategory->setCurrentItem(node);
        }
        // Station nodes come after all the static rows, so TreeNodeAt indexes of the static rows
        // do not move. A StationID of "12" becomes "@12" under "_1.2", and "*12" under "_3.2" at
        // the station site.
        for (Recordset rs = stations->List(); !rs.eof(); rs.moveNext()) {
            const QString id = rs.text(QStringLiteral("StationID"));
            const QString name = rs.text(QStringLiteral("Station"));
            addNode(QStringLiteral("@") + id, QStringLiteral("_1.2"), name, QStringLiteral("Station"));
            if (gSiteCode == kUnitDoseStationSite)
                addNode(QStringLiteral("*") + id, QStringLiteral("_3.2"), name, QStringLiteral("Station"));
        }
        return true;
    });
}

void frmPharma::treCategory_NodeClick(QTreeWidgetItem* node) {
    eventHandler(kTreeModule, QStringLiteral("treCategory_NodeClick"), [&] {
        // Until the first click, RefreshWorkList never reads the list again.
        nodeClicked_ = true;
        // Only a cash list's load says again that it shows the newest lines alone.
        lblListReach->hide();
        // From now on the node sets the process commands the load kept off.
        keptOffByLoad_.clear();
        // The pending-request indicator goes quiet; the detectors of the strip re-arm with it.
        timerB->stop();
        TimerOutB->stop();
        timerDetect->start();
        TimerOut->start();
        lblPendingBlue->show();
        lblPendingBlueIn->show();
        lblPendingBlueOut->show();
        lblPendingRed->hide();
        lblPendingBlackIn->hide();
        lblPendingBlackOut->hide();
        RestartERAndPackageDetectors();

        QAction* const pending = command(QStringLiteral("mnuPending"));
        QAction* const autoDispense = command(QStringLiteral("mnuAutoDispense"));
        QAction* const transcription = command(QStringLiteral("mnuProcessTranscription"));
        QAction* const processAssessment = command(QStringLiteral("mnuProcessAssessment"));
        // Off first; only the "_4.1" row below turns it on again.
        processAssessment->setEnabled(false);

        using C = NodeCommand;
        // The first row whose parent keys contain the clicked node's parent key applies. For
        // "_4.1.1", whose parent is "_4.1", transcription turns off, button 14 is kept, assessment
        // processing and button 17 turn on, and button 18 turns off.
        static const NodeClickRow rows[] = {
            {{QStringLiteral("_1"), QStringLiteral("_2"), QStringLiteral("_5"), QStringLiteral("_8")},
             C::ByProcessRight, C::Off, C::Off, C::Off, C::Off, C::Off, C::Off},
            {{QStringLiteral("_3")}, C::Off, C::ByUnitDoseRight, C::Off, C::Off, C::Off, C::Off, C::Off},
            {{QStringLiteral("_4")}, C::Off, C::Off, C::On, C::On, C::Off, C::Off, C::Off},
            {{QStringLiteral("_4.1")}, C::Off, C::Off, C::Off, C::Keep, C::On, C::On, C::Off},
            {{QStringLiteral("_4.2")}, C::Off, C::Off, C::Off, C::Keep, C::Off, C::Off, C::On},
            {{QStringLiteral("_4.3")}, C::Off, C::Off, C::Off, C::Keep, C::Off, C::Off, C::Off},
            {{}, C::Off, C::Off, C::Off, C::Keep, C::Off, C::Off, C::Keep},
        };
        const auto apply = [](C state, std::initializer_list<QAction*> targets) {
            if (state == C::Keep)
                return;
            // The two right states turn a group on only while the matching global right is set.
            const bool on = state == C::On || (state == C::ByProcessRight && gCanProcessRequest) ||
                            (state == C::ByUnitDoseRight && gCanUnitDose);
            for (QAction* target : targets)
                target->setEnabled(on);
        };
        const QString key = NodeKey(node);
        const QString parentKey = NodeKey(node ? node->parent() : nullptr);
        // The root turns off all nine commands whatever the rights.
        if (key == QStringLiteral("_0")) {
            for (QAction* target : {pending, tbrPharmaButton(1), autoDispense, tbrPharmaButton(2), transcription,
                                    tbrPharmaButton(14), processAssessment, tbrPharmaButton(17), tbrPharmaButton(18)})
                target->setEnabled(false);
        } else {
            // A station node such as "@12" has the parent "_1.2", which no row lists. The
            // catch-all row therefore turns the pending commands off, and the prefix test below
            // turns them back on by the request right.
            for (const NodeClickRow& row : rows) {
                if (!row.parentKeys.isEmpty() && !row.parentKeys.contains(parentKey))
                    continue;
                apply(row.pending, {pending, tbrPharmaButton(1)});
                apply(row.autoDispense, {autoDispense, tbrPharmaButton(2)});
                apply(row.transcription, {transcription});
                apply(row.button14, {tbrPharmaButton(14)});
                apply(row.processAssessment, {processAssessment});
                apply(row.button17, {tbrPharmaButton(17)});
                apply(row.button18, {tbrPharmaButton(18)});
                break;
            }
            // Station nodes follow their branch: requests by the request right, unit dose by its own.
            if (parentKey.left(2) == QStringLiteral("_1")) {
                apply(C::ByProcessRight, {pending, tbrPharmaButton(1)});
                apply(C::Off, {autoDispense, tbrPharmaButton(2)});
            } else if (parentKey.left(2) == QStringLiteral("_3")) {
                apply(C::Off, {pending, tbrPharmaButton(1)});
                apply(C::ByUnitDoseRight, {autoDispense, tbrPharmaButton(2)});
            }
        }
        ClickTreeView();
    });
}

void frmPharma::treCategory_KeyDown(int keyCode, int) {
    eventHandler(kTreeModule, QStringLiteral("treCategory_KeyDown"), [&] {
        // The counterpart of the grid's left arrow, which moves focus back to the tree.
        if (keyCode == Qt::Key_Right && flexMSHList->isEnabled())
            flexMSHList->setFocus();
    });
}

// The first child becomes current, but NodeClick is given the branch itself, so the command states
// follow the branch's own parent. For "_1", whose parent "_0" matches only the catch-all row, the
// pending and dispense commands turn off.
void frmPharma::jumpToBranch(int index) {
    QTreeWidgetItem* branch = TreeNodeAt(index);
    if (!branch)
        return;
    branch->setExpanded(true);
    if (branch->childCount() > 0)
        treCategory->setCurrentItem(branch->child(0));
    treCategory->setFocus();
    treCategory_NodeClick(branch);
}

void frmPharma::mnuInpatient_Click() {
    eventHandler(kTreeModule, QStringLiteral("mnuInpatient_Click"), [this] { jumpToBranch(2); });
}

void frmPharma::mnuOutPatient_Click() {
    eventHandler(kTreeModule, QStringLiteral("mnuOutPatient_Click"), [this] { jumpToBranch(3); });
}

// Index 4 reaches "_8" only when the unit-dose rows are absent and ER is kept separate.
void frmPharma::mnuERpatient_Click() {
    eventHandler(kTreeModule, QStringLiteral("mnuERpatient_Click"), [this] { jumpToBranch(4); });
}

} // namespace qx
