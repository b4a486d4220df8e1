// The work list kept current: read again at the site's refresh rate and after this workstation
// saves, in place, so that the pharmacist never works from a list another workstation has served.
#include "mainwindow/frmPharma.h"

#include "components/Connection.h"
#include "components/SaveKeys.h"
#include "components/WaitHold.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "shell/Session.h"

#include <QScopeGuard>
#include <QTimer>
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

} // namespace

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
