// Serving a request screen: its lines settled under one charge slip in one transaction.
#include "requests/serving/RequestServing.h"

#include "charging/ChargePosting.h"
#include "charging/ChargeSlipRestage.h"
#include "charging/LineLocation.h"
#include "charging/Numbering.h"
#include "charging/RequestLineStates.h"
#include "charging/StockCard.h"
#include "components/AppError.h"
#include "components/Connection.h"
#include "components/DrugCatalog.h"
#include "components/PlatformServices.h"
#include "components/RowBatches.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "shell/HospitalSettings.h"
#include "shell/Session.h"
#include "shell/frmShift.h"

#include <QLabel>
#include <QLineEdit>
#include <QSet>

namespace qx {

namespace {

const QString kIssue = QStringLiteral("PH");

// Holds the nursing requests of this save: one that another workstation served or revoked in the
// meantime makes the save fail instead of serving it twice.
void holdPendingRequests(Connection& con, const QStringList& requestNumbers) {
    // With no request numbers, nothing is held and the check passes.
    if (requestNumbers.isEmpty())
        return;
    // A request counts as pending while its trimmed RecordStatus is empty or null.
    const QString pending = QStringLiteral("RequestNumber IN (%1) AND COALESCE(TRIM(RecordStatus), '') = ''")
                                .arg(placeholderList(int(requestNumbers.size())));
    QVariantList binds;
    for (const QString& request : requestNumbers)
        binds << request;
    // This self-assignment changes no value, but as an UPDATE it takes write locks on the pending
    // rows until the transaction ends, so a concurrent save of the same requests has to wait.
    con.execute(QStringLiteral("UPDATE station.tbNurseCommunicationFile SET RecordStatus = RecordStatus WHERE ") +
                    pending,
                binds);
    QSet<QString> held;
    // The rows are read again under those locks; any number that does not come back is no longer
    // pending.
    for (Recordset rs = con.query(QStringLiteral("SELECT DISTINCT RequestNumber FROM station.tbNurseCommunicationFile "
                                                 "WHERE ") + pending,
                                  binds);
         !rs.eof(); rs.moveNext())
        held.insert(rs.text(QStringLiteral("RequestNumber")));
    // A single missing request throws, failing the whole save, so no line of this slip is posted.
    for (const QString& request : requestNumbers)
        if (!held.contains(request))
            throw AppError(vbObjectError + 100, QStringLiteral("SaveRow"),
                           QStringLiteral("Request ") + request +
                               QStringLiteral(" is no longer pending: it was served or cancelled at another workstation."));
}

} // namespace

RequestSaveResult SaveServedRequests(const RequestServingScreen& screen, const QString& verifyId, bool stage,
                                     const std::function<QString(const QString& slipNumber)>& logText) {
    return generalProcedure(screen.module, QStringLiteral("Save"), [&] {
        Connection& con = SQLConnection();
        DrugCatalog::Drug& drug = gComponents.gDrug->Drug();
        const FlexGrid& grid = *screen.grid;
        const auto cell = [&grid](int row, int col) { return grid.textMatrix(row, col); };

        // The cancelled lines' requests, each with the item asked for: only that line is revoked.
        std::vector<std::pair<QString, QString>> revoked;
        ChargeSlipSave save;
        // Rows start at 1; row 0 is not a line.
        for (int row = 1; row < grid.rows(); ++row) {
            if (!CanSaveRequestRow(grid, row, screen.rowColumns, gCheckBarCode))
                continue;
            // A line's state is kept in its dosage column.
            const QString state = Trim(cell(row, screen.rowColumns.dosage));
            if (state == kCancelledLineState) {
                const QString request = Trim(cell(row, screen.requestNumber));
                const QString requested = screen.requestedCode < 0 ? QString() : Trim(cell(row, screen.requestedCode));
                if (!request.isEmpty())
                    revoked.emplace_back(request, requested.isEmpty() ? Trim(cell(row, screen.rowColumns.code)) : requested);
                continue;
            }
            // A line already marked posted is skipped, so saving again never posts it twice.
            if (state == kDelayedLineState || cell(row, screen.rowColumns.code).isEmpty() ||
                !cell(row, screen.posted).isEmpty())
                continue;
            PostingLine line;
            line.row = row;
            line.itemCode = cell(row, screen.rowColumns.code);
            line.quantity = cell(row, screen.rowColumns.issued);
            line.stockOnHand = cell(row, screen.stock);
            line.overStockChoice = cell(row, screen.overStockChoice);
            line.location = LineLocation(grid, row, screen.rowColumns.code);
            save.lines.push_back(line);
        }

        // The number series is owned here and must outlive the post; save only borrows its
        // pointer.
        const std::unique_ptr<NumberSeries> series = ChargeSlipSeriesFor(con, drug.Chargeslip(), screen.idNum);
        save.series = series.get();
        save.drug = &drug;
        save.idNum = screen.idNum;
        save.stillChargeable = screen.stillChargeable;
        save.claimedBy = gEmployeeCode;
        save.shownNumber = Trim(screen.banner[5]->text());
        // The revoked list is copied into the callback, so each revocation runs inside the save's
        // transaction before any line posts.
        save.beforePosting = [&drug, revoked, patient = screen.idNum](Connection& c) {
            for (const auto& [request, item] : revoked) {
                drug.RevokePendingRequest(request, gEmployeeCode, item);
                c.noteSavedDocuments(QStringLiteral("cancellation of request ") + request, patient);
            }
        };
        const QString doctor = Trim(screen.doctorCode->text());
        // The shift is read once, and every stock-card line carries that same shift.
        const qint16 shift = frmShift::Default().Shift();
        // The requests are deduplicated first, because several lines can share one request; they
        // are then held before any stock card is written.
        save.postLines = [&](Connection& c, const QString& slip, const std::vector<PostingLine>& lines) {
            QStringList requests;
            for (const PostingLine& line : lines) {
                const QString request = Trim(cell(line.row, screen.requestNumber));
                if (!request.isEmpty() && !requests.contains(request))
                    requests << request;
            }
            holdPendingRequests(c, requests);
            // The lines carry the server's moment of the save.
            const QString now = Format(QVariant(c.serverNow()), QStringLiteral("mm/dd/yyyy hh:mm:ss"));
            std::vector<StockCardValues> values;
            values.reserve(lines.size());
            for (const PostingLine& line : lines) {
                const int row = line.row;
                const QString creditMemo =
                    screen.requestedCode < 0 ? QStringLiteral("0") : cell(row, screen.requestedCode);
                values.push_back(Drug_StockCardValues(
                    screen.hospNum, screen.idNum, Trim(line.itemCode), now, slip, Val(line.quantity), 0,
                    Val(cell(row, screen.rowColumns.amount)), gEmployeeCode, Trim(cell(row, screen.rowColumns.dosage)),
                    doctor, line.location, screen.targetLocation, screen.room, shift, kIssue, kIssue, QString(),
                    QStringLiteral("D"), Trim(cell(row, screen.remarks)), Trim(cell(row, screen.requestNumber)),
                    screen.inOut, 1, 1, creditMemo, 0, QString(), gHostID, QString(), 0, QString(), QString(),
                    QString()));
            }
            // Every stock card of the slip is added in a single call.
            Drug_AddStockCards(c, values);
        };
        // The over-stock choices and the approving supervisor are recorded against the slip only
        // after its lines are posted.
        save.afterPosting = [&](Connection& c, const QString& slip, const std::vector<PostingLine>& lines) {
            LogOverStockChoices(c, lines, gEmployeeCode);
            StampApprovingSupervisor(c, slip, lines, verifyId);
            if (stage)
                RestagePostedChargeSlip(
                    c, drug, {.idNum = screen.idNum, .slipNumber = slip, .key = gHostID, .keepUnfoundLines = true});
        };
        save.userLog = logText;

        RequestSaveResult result;
        const std::optional<ChargeSlipPosted> posted = PostChargeSlipOrTell(con, save);
        // When the post was refused, the result keeps saved false and the grid is left untouched.
        if (!posted)
            return result;
        result.saved = true;
        result.slipNumber = posted->slipNumber;
        result.postedLines = int(posted->rows.size());
        // The "P" marks are what the row filter above later skips on.
        for (int row : posted->rows)
            screen.grid->setTextMatrix(row, screen.posted, QStringLiteral("P"));
        // If no line was posted, the banner keeps the number it already showed.
        if (result.postedLines > 0)
            screen.banner[5]->setText(posted->slipNumber);
        return result;
    });
}

} // namespace qx
