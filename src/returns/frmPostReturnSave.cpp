// Posting a station's return request and printing its credit memo.
#include "returns/frmPostReturn.h"

#include "charging/ChargeGrid.h"
#include "charging/ChargePosting.h"
#include "charging/SlipPrinting.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "returns/ReturnCreditPosting.h"
#include "shell/HospitalSettings.h"
#include "shell/Session.h"
#include "shell/WorkRights.h"
#include "shell/frmShift.h"

#include <QLabel>
#include <QLineEdit>

namespace qx {

namespace {

// Marks a grid line whose slip and item already have a 'PC' stock-card row for this patient.
// Saving skips marked lines, and a line keeps its mark after a cancelled save.
const QString kReturnedMark = QStringLiteral("RETURNED");

// The request's rows are this patient's under the request's number: another patient's request
// may carry the same number.
const QString kRequestRows = QStringLiteral("TRIM(CreditMemo) = ? AND IdNum = ? AND HospNum = ? AND RevenueID = 'PC' ");
// Unposted rows: isPosted NULL or 0.
const QString kUnposted = QStringLiteral("AND COALESCE(isPosted, 0) = 0 ");
// The rows of the lines' issues, filled in per chunk of lines.
const QString kOfSlipItems = QStringLiteral("AND (TRIM(ChargeSlip), ItemID) IN (VALUES %1)");

} // namespace

// Closes the form only after a save that went through; a refused or cancelled save keeps it open
// with the grid as it was.
void frmPostReturn::cmdSave_Click() {
    eventHandler(kModule, QStringLiteral("cmdSave_Click"), [&] {
        if (SaveSuccessfull())
            accept();
    });
}

void frmPostReturn::cmdPrintSave_Click() {
    eventHandler(kModule, QStringLiteral("cmdPrintSave_Click"), [&] {
        // Stays false unless the save reports a posted memo. A save in which every line was
        // already returned closes the form without printing.
        bool credited = false;
        if (!SaveSuccessfull(&credited))
            return;
        // Only a memo this save posted is printed; a print that fails leaves it posted.
        if (credited)
            PrintPostedOrTell(QStringLiteral("Credit memo ") + Trim(txtCMSlip->text()), kPostedMedicines,
                              [this] { printCreditMemo(); });
        // Runs after a successful save whether or not a memo was printed.
        accept();
    });
}

bool frmPostReturn::checkLateCharge() {
    return generalProcedure(kModule, QStringLiteral("checkLateCharge"), [&] {
        // A numeric id in txtIDNum means an admission in tbPatient; any other id means an
        // out-patient visit in tbOutPatient.
        const QString table = IsNumeric(Trim(txtIDNum->text())) ? QStringLiteral("patient_data.tbPatient")
                                                                : QStringLiteral("patient_data.tbOutPatient");
        const Recordset rs = SQLConnection().query(
            QStringLiteral("SELECT LateCharges, DcrDate FROM %1 WHERE IDNum = ? LIMIT 1").arg(table), {IDNum});
        // No row, or a blank discharge date, means charges may still go on: True.
        if (rs.isEmpty() || Trim(Text(rs.value(QStringLiteral("DcrDate")))).isEmpty())
            return true;
        const QVariant lateCharges = rs.value(QStringLiteral("LateCharges"));
        // A discharged stay may be charged only when LateCharges is set and not Null, so
        // LateCharges 0 or Null gives False.
        return !IsNull(lateCharges) && CBool(lateCharges);
    });
}

QSet<SlipItem> frmPostReturn::returnedIssues(const QVector<SlipItem>& slipItems) {
    return generalProcedure(kModule, QStringLiteral("returnedIssues"), [&] {
        // The %1 of the VALUES list is left for QuerySlipItems, which receives the pairs.
        // SaveSuccessfull matches the answer back to the grid's rows.
        return QuerySlipItems(SQLConnection(),
                              QStringLiteral("SELECT DISTINCT RefNum, ItemID FROM tbInvStockCard WHERE IdNum = ? "
                                             "AND SummaryCode = 'PC' AND (RefNum, ItemID) IN (VALUES %1)"),
                              {Trim(txtIDNum->text())}, slipItems);
    });
}

bool frmPostReturn::CanSaveRow(int row) const {
    const FlexGrid& g = *flexMSEntry;
    // A row is credited only with a slip, an item code, and a returned quantity and amount above
    // zero. Other rows are left out of the memo, and their request rows are deleted with the rest
    // of the unposted request.
    return !Trim(g.textMatrix(row, colChargeSlip)).isEmpty() && !Trim(g.textMatrix(row, colCode)).isEmpty() &&
           Val(g.textMatrix(row, colReturned)) > 0 && Val(g.textMatrix(row, colAmount)) > 0;
}

bool frmPostReturn::SaveSuccessfull(bool* credited) {
    return generalProcedure(kModule, QStringLiteral("SaveSuccessfull"), [&] {
        // Checks come in this order: write right, late charges, remarks, quantities. Each refusal
        // returns false before anything is written.
        if (!WorkingEmployeeMayWrite(*this))
            return false;
        FlexGrid& g = *flexMSEntry;
        if (!checkLateCharge()) {
            MsgBox(QStringLiteral("Account is not available for late charges. Contact PARS section!"), vbInformation);
            return false;
        }
        if (Trim(txtRemarks->text()).isEmpty()) {
            MsgBox(QStringLiteral("Input remarks!"), vbInformation);
            txtRemarks->setFocus(Qt::OtherFocusReason);
            return false;
        }
        // Row 0 is the header. A row whose returned quantity reads as zero stops the save, and
        // that row is selected through the grid's click handler so the user sees it.
        for (int row = 1; row < g.rows(); ++row) {
            if (Val(g.textMatrix(row, colReturned)) == 0) {
                MsgBox(QStringLiteral("Invalid quantity!"), vbInformation);
                g.setRow(row);
                flexMSEntry_Click();
                return false;
            }
        }
        const auto issueOfRow = [&g](int row) -> SlipItem {
            return {Trim(g.textMatrix(row, colChargeSlip)), Trim(g.textMatrix(row, colCode))};
        };
        // Only rows with a code are looked up, in one query, and the answer is matched back row by
        // row below.
        QVector<SlipItem> listed;
        for (int row = 1; row < g.rows(); ++row)
            if (!g.textMatrix(row, colCode).isEmpty())
                listed.push_back(issueOfRow(row));
        const QSet<SlipItem> returned = returnedIssues(listed);
        bool alreadyReturned = false;
        for (int row = 1; row < g.rows(); ++row) {
            if (!g.textMatrix(row, colCode).isEmpty() && returned.contains(issueOfRow(row))) {
                g.setTextMatrix(row, colStatus, kReturnedMark);
                alreadyReturned = true;
            }
        }
        // Rows were marked before this question, so the marks stay even if the user cancels.
        if (MsgBox(QStringLiteral("Save Entries?"), vbQuestion + vbOKCancel) != vbOK)
            return false;

        const QString requestNumber = Trim(txtCMSlip->text());
        const QString patientId = Trim(txtIDNum->text());
        const QDateTime transDate = Get_TransactionDate();
        // The text form of the date goes into the stock-card arguments; the QDateTime itself goes
        // to the request rows' ProcessDate.
        const QString transDateText = Format(QVariant(transDate), QStringLiteral("mm/dd/yyyy hh:mm:ss"));

        CreditMemoSave save;
        save.kind = CreditMemoSeries::Kind::CreditMemo;
        save.idNum = patientId;
        save.claimedBy = gEmployeeCode;
        save.stagingKey = gHostID;
        save.numberPolicy = CreditNumberPolicy::RequestNumberFirst;
        save.requestNumber = requestNumber;
        save.shownNumber = requestNumber;
        // Lines already credited on their slip are not credited again; their request rows go with
        // the rest of the request's unposted rows.
        for (int row = 1; row < g.rows(); ++row) {
            // Marked rows are skipped because their issue already has a return on the stock card.
            if (!CanSaveRow(row) || g.textMatrix(row, colStatus) == kReturnedMark)
                continue;
            CreditLine line;
            line.row = row;
            line.name = QStringLiteral("Line ") + QString::number(row) + QStringLiteral(" (") +
                        Trim(g.textMatrix(row, colCode)) + QStringLiteral(")");
            DrugCatalog::StockCardArgs& a = line.args;
            // The slots are numbered 1 to 28; the ones not set below keep the values of a fresh
            // StockCardArgs.
            a.count = 28;
            a[1] = Trim(txtHospNum->text());
            a[2] = patientId;
            a[3] = g.textMatrix(row, colCode);
            a[4] = transDateText;
            a[5] = Trim(g.textMatrix(row, colChargeSlip));
            a[6] = Val(g.textMatrix(row, colReturned));
            a[7] = Val(g.textMatrix(row, colIssued));
            a[8] = Val(g.textMatrix(row, colAmount));
            a[9] = gEmployeeCode;
            a[10] = QString();
            a[11] = doctorCode_;
            a[12] = QStringLiteral("20");
            a[13] = QString();
            // The same label is printed as ROOM on the memo.
            a[14] = Trim(lblPatInfo[4]->text());
            a[15] = int(frmShift::Default().Shift());
            a[16] = QStringLiteral("PC");
            a[17] = QStringLiteral("PC");
            a[19] = QStringLiteral("C");
            a[24] = 2;
            a[26] = 0;
            a[28] = gHostID;
            save.lines.push_back(line);
        }

        // Fills the three ? of kRequestRows in order: request number, IDNum, HospNum. It takes the
        // form's IDNum and HospNum members, not the text boxes.
        const QVariantList request{requestNumber, IDNum, HospNum};
        const QString remarks = txtRemarks->text();
        const QString employee = gEmployeeCode;
        // The lambda captures locals by reference, so it is only valid while PostCreditMemoOrTell
        // runs inside this call. Bound values follow the SQL's order: the SET values, then the
        // request, then the slip items of the lines that were credited.
        save.afterLines = [&](Connection& c, const QString& number, const std::vector<CreditLine>& lines) {
            // The station's quantity and amount stay on the row; the edited ones went to the stock card.
            ExecuteOverSlipItems(c,
                                 QStringLiteral("UPDATE tbPharmaCommunication SET CreditMemo = ?, isPosted = 1, "
                                                "RecordStatus = 'C', ProcessDate = ?, ProcessBy = ? WHERE ") +
                                     kRequestRows + kUnposted + kOfSlipItems,
                                 QVariantList{number, transDate, employee} + request, SlipItemsOf(lines));
        };
        // The delete leaves the rows that afterLines set isPosted = 1 alone, because kUnposted
        // matches only rows still unposted. Remarks are written only when a memo number came back.
        save.afterPosting = [&](Connection& c, const QString& number) {
            if (!number.isEmpty())
                SetCreditMemoRemarks(c, number, remarks);
            // Lines already credited, lines taken off the grid, lines without an amount and the rest
            // of the request.
            c.execute(QStringLiteral("DELETE FROM tbPharmaCommunication WHERE ") + kRequestRows + kUnposted, request);
        };

        const std::optional<CreditMemoPosted> posted =
            PostCreditMemoOrTell(SQLConnection(), SlotComponent(gComponents.gDrug).Drug(), save);
        // An empty answer means nothing was posted, so the form stays open.
        if (!posted)
            return false;
        // The box shows the memo's number, not the request number it held, with a leading space
        // before it.
        txtCMSlip->setText(QStringLiteral(" ") + posted->number);
        if (alreadyReturned)
            MsgBox(QStringLiteral("Some items are already returned."), vbInformation);
        // True only when a memo was actually posted; the caller prints only in that case.
        if (credited)
            *credited = posted->posted();
        return true;
    });
}

// The memo just posted, straight to the printer once; it reads the rows the save staged under
// this workstation.
void frmPostReturn::printCreditMemo() {
    // These fill the report's named fields; the receiver and the encoder are both the employee
    // logged in.
    const QVariantMap values{
        {QStringLiteral("NAME"), Trim(txtPatientName->text())},
        {QStringLiteral("ADMNUM"), Trim(txtIDNum->text())},
        {QStringLiteral("ROOM"), Trim(lblPatInfo[4]->text())},
        {QStringLiteral("HOSPNUM"), Trim(txtHospNum->text())},
        {QStringLiteral("RECEIVED"), Trim(gEmployeeName)},
        {QStringLiteral("ENCODER"), Trim(gEmployeeName)},
        {QStringLiteral("INPUTUSERID"), Trim(gHostID)},
        {QStringLiteral("REFNUM"), Trim(txtCMSlip->text())},
        {QStringLiteral("HOSPITALNAME"), gHospitalName},
        {QStringLiteral("HOSPITALADDRESS"), gHospitalAddress},
        {QStringLiteral("POSITION"), gEmployeePosition},
    };
    // The report is chosen by isInPatient, and one copy is printed.
    PrintSlipCopies(OpenSlipReport(isInPatient() ? QStringLiteral("CMSlip.rpt") : QStringLiteral("OPDCMSlip.rpt"), values),
                    1);
}

} // namespace qx
