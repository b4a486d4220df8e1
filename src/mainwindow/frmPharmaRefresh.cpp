// The work list kept current: read again at the site's refresh rate, after this workstation saves
// and, on a shared server, as soon as another workstation or a ward changes what it lists; in
// place, so that the pharmacist never works from a list another workstation has served.
#include "mainwindow/frmPharma.h"

#include "components/ChangeListener.h"
#include "components/Connection.h"
#include "components/SaveKeys.h"
#include "components/WaitHold.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "shell/Session.h"

#include <QScopeGuard>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

namespace qx {

namespace {

// How soon a read the user's command held off is tried again.
constexpr int kStaleRetryMs = 1000;
constexpr int kMsPerMinute = 60000;

QStringList rowCells(const FlexGrid& grid, int row) {
    QStringList cells;
    if (row < grid.fixedRows() || row >= grid.rows())
        return cells;
    for (int col = 0; col < grid.cols(); ++col)
        cells << grid.textMatrix(row, col);
    return cells;
}

// The tables each branch of the tree lists from, by the first part of its node keys ("_4" of
// "_4.1.1"); a branch not named here reads its list again at any change.
const std::pair<QString, QStringList> kBranchTables[] = {
    {QStringLiteral("_1"), {QStringLiteral("station.tbnursecommunicationfile"), QStringLiteral("patient_data.tbpatient")}},
    {QStringLiteral("_2"), {QStringLiteral("station.tbnursecommunicationfile"), QStringLiteral("patient_data.tboutpatient")}},
    {QStringLiteral("_8"), {QStringLiteral("station.tbnursecommunicationfile"), QStringLiteral("patient_data.tboutpatient")}},
    {QStringLiteral("_3"), {QStringLiteral("station.tbnurseunitdose"), QStringLiteral("patient_data.tbpatient")}},
    {QStringLiteral("_4"), {QStringLiteral("billing.tbcashassessment")}},
    {QStringLiteral("_5"),
     {QStringLiteral("billing.tbcashassessment"), QStringLiteral("station.tbnursehomemeds"),
      QStringLiteral("station.tbnursecommunicationfile")}},
    {QStringLiteral("_6"), {QStringLiteral("inventory.tbpharmarefill"), QStringLiteral("inventory.tbinvprescriptionorders")}},
    {QStringLiteral("_7"), {QStringLiteral("inventory.tbpharmacommunication")}},
};

bool readsAny(const QStringList& read, const QStringList& changed) {
    return changed.isEmpty() || std::any_of(read.begin(), read.end(), [&](const QString& t) { return changed.contains(t); });
}

} // namespace

void frmPharma::FollowHospitalChange(const QStringList& tables) {
    const QTreeWidgetItem* node = treCategory->currentItem();
    const QString branch = NodeKey(node).section(QLatin1Char('.'), 0, 0);
    const auto listed = std::find_if(std::begin(kBranchTables), std::end(kBranchTables),
                                     [&](const auto& row) { return row.first == branch; });
    if (listed == std::end(kBranchTables) || readsAny(listed->second, tables))
        RefreshWorkList();
    // The badges that count what changed look again, as their timers would.
    const QStringList requests{QStringLiteral("station.tbnursecommunicationfile")};
    const struct {
        QTimer* timer;
        void (frmPharma::*tick)();
        QStringList tables;
    } badges[] = {
        {timerDetect, &frmPharma::timerDetect_Timer, requests},
        {TimerOut, &frmPharma::TimerOut_Timer, requests},
        {TimerER, &frmPharma::TimerER_Timer, requests},
        {tmrDetectKVRS, &frmPharma::tmrDetectKVRS_Timer, {QStringLiteral("inventory.tbkvrspackagerequest")}},
        {tmrCash, &frmPharma::tmrCash_Timer, {QStringLiteral("billing.tbcashassessment")}},
        {tmrNotice, &frmPharma::tmrNotice_Timer, {QStringLiteral("patient_data.tbdischargenotice")}},
    };
    for (const auto& badge : badges)
        if (badge.timer && badge.timer->isActive() && readsAny(badge.tables, tables))
            (this->*badge.tick)();
}

void frmPharma::ApplyWorkListRefreshRate() {
    if (!tmrWorkListRetry_) {
        tmrWorkListRetry_ = new QTimer(this);
        tmrWorkListRetry_->setSingleShot(true);
        tmrWorkListRetry_->setInterval(kStaleRetryMs);
        connect(tmrWorkListRetry_, &QTimer::timeout, this, [this] {
            if (workListStale_)
                RefreshWorkList();
        });
        SaveKeys::instance().whenSaved(this, [this] { RefreshWorkList(); });
        if (!SQLConnection().isSQLite()) {
            changeListener_ = new ChangeListener(SQLConnection().url(), this);
            connect(changeListener_, &ChangeListener::tablesChanged, this, &frmPharma::FollowHospitalChange);
        }
    }
    if (gCommunicationTimer <= 0) {
        tmrWorkList->stop();
        return;
    }
    tmrWorkList->start(int(gCommunicationTimer) * kMsPerMinute);
}

void frmPharma::tmrWorkList_Timer() { RefreshWorkList(); }

void frmPharma::refreshWhenFree() {
    workListStale_ = true;
    if (tmrWorkListRetry_ && !tmrWorkListRetry_->isActive())
        tmrWorkListRetry_->start();
}

bool frmPharma::RefreshWorkList() {
    // Only a list a node loaded is read again; a load or a command under way keeps the rows it read.
    if (unloaded_ || !nodeClicked_)
        return false;
    if (commandInProgress() || WaitHold::holding() || SQLConnection().commandWaiting()) {
        refreshWhenFree();
        return false;
    }
    workListStale_ = false;
    ignoringErrors([this] {
        readListInPlace();
        // The badges count what the list now shows.
        CheckPendingRequestCount(QStringLiteral("PH"));
        CheckPendingRequestCountOut(QStringLiteral("PH"));
    });
    return true;
}

void frmPharma::readListInPlace() {
    FlexGrid& grid = *flexMSHList;
    const int oldRow = grid.row();
    const int oldTop = grid.topRow();
    const int oldLeft = grid.leftCol();
    keptRow_ = rowCells(grid, oldRow);
    const auto done = qScopeGuard([this] { keptRow_.reset(); });
    loadSelectedList();
    // The selected row stays where it stood on screen.
    const int lastRow = grid.rows() - 1;
    if (lastRow < grid.fixedRows())
        return;
    const int top = std::clamp(oldTop + grid.row() - oldRow, grid.fixedRows(), lastRow);
    grid.setTopRow(top);
    if (oldLeft < grid.cols())
        grid.setLeftCol(oldLeft);
}

int frmPharma::keptListRow() const {
    const FlexGrid& grid = *flexMSHList;
    if (!keptRow_ || keptRow_->isEmpty())
        return intListRow;
    // The same row whole, else the same patient (columns 1 and 2 name him on every list).
    for (int row = grid.fixedRows(); row < grid.rows(); ++row)
        if (rowCells(grid, row) == *keptRow_)
            return row;
    if (keptRow_->size() > 2 && !keptRow_->at(1).trimmed().isEmpty())
        for (int row = grid.fixedRows(); row < grid.rows(); ++row)
            if (grid.cols() > 2 && grid.textMatrix(row, 1) == keptRow_->at(1) && grid.textMatrix(row, 2) == keptRow_->at(2))
                return row;
    return intListRow;
}

} // namespace qx
