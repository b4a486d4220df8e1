/*
 * Lists surcharges for the checked status option (Unpaid, Paid or Revoked) and the search text,
 * reloading the grid from the search procedure on every edit of the search box. REPRINT and REVOKE
 * act on the current row's surcharge number, taken from the grid's second field column, and both
 * are visible only while Unpaid is chosen. The surcharge window opens this list either fixed to
 * unpaid rows or free to browse.
 */
#include "cash/frmSurchargeList.h"

#include "cash/frmSurcharge.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/TwipsControls.h"
#include "platform/Values.h"
#include "shell/Session.h"
#include "shell/WorkRights.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qx {

namespace {

// The status each option sends.
const char* const kSurchargeStatusCodes[3] = {"", "1", "R"};

} // namespace

frmSurchargeList::frmSurchargeList(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Surcharge"));
    resize(twipsToPixels(9000), twipsToPixels(5600));
    const char* const captions[3] = {"Unpaid", "Paid", "Revoked"};
    for (int i = 0; i < 3; ++i) {
        optSurcharge[i] = new QRadioButton(QString::fromLatin1(captions[i]), this);
        setTwipsGeometry(optSurcharge[i], 240 + i * 1500, 120, 1400, 300);
        // Each button passes its own index, which fillGrid's status choice and the button
        // visibility rule use.
        connect(optSurcharge[i], &QRadioButton::clicked, this, [this, i] { optSurcharge_Click(i); });
    }
    // Unpaid is the starting option, so a list loaded without touching the options shows unpaid
    // surcharges.
    optSurcharge[0]->setChecked(true);
    auto* searchLabel = new QLabel(QStringLiteral("Search by Chargeslip or ORNumber:"), this);
    setTwipsGeometry(searchLabel, 240, 540, 3240, 285);
    txtSearch = new QLineEdit(this);
    setTwipsGeometry(txtSearch, 3540, 520, 3000, 315);
    fgSurchargeList = new FlexGrid(this);
    setTwipsGeometry(fgSurchargeList, 240, 960, 8500, 3900);
    // Starts as just the fixed header cell until fillGrid loads data.
    fgSurchargeList->setRows(1);
    fgSurchargeList->setCols(1);
    fgSurchargeList->setFixedRows(1);
    fgSurchargeList->setFixedCols(1);
    fgSurchargeList->setColWidth(0, 300);
    cmdReprint = new QPushButton(QStringLiteral("REPRINT"), this);
    setTwipsGeometry(cmdReprint, 5800, 5000, 1400, 400);
    cmdRevoke = new QPushButton(QStringLiteral("REVOKE"), this);
    setTwipsGeometry(cmdRevoke, 7350, 5000, 1400, 400);
    // Reloads on each keystroke and again on Enter.
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { unhandledErrorGuard([&] { fillGrid(); }); });
    connect(txtSearch, &QLineEdit::returnPressed, this, [this] { unhandledErrorGuard([&] { fillGrid(); }); });
    connect(cmdReprint, &QPushButton::clicked, this, &frmSurchargeList::cmdReprint_Click);
    connect(cmdRevoke, &QPushButton::clicked, this, &frmSurchargeList::cmdRevoke_Click);
}

// Sends the status code of the first checked option and the trimmed search text to the search
// procedure.
void frmSurchargeList::fillGrid() {
    QString status;
    for (int i = 0; i < 3; ++i)
        if (optSurcharge[i]->isChecked()) {
            status = QString::fromLatin1(kSurchargeStatusCodes[i]);
            break;
        }
    const std::optional<Recordset> rs = SQLConnection().callProcedure(
        QStringLiteral("sp_Pharma_SearchSurcharge"),
        {{QStringLiteral("@Status"), status}, {QStringLiteral("@Search"), Trim(txtSearch->text())}});
    FlexGrid& grid = *fgSurchargeList;
    // With no result set or no rows, the grid shrinks to one blank cell, so currentNumber finds no
    // row and both buttons ask for a selection.
    if (!rs || rs->isEmpty()) {
        grid.setRows(1);
        grid.setCols(1);
        grid.setTextMatrix(0, 0, QString());
        return;
    }
    // Column 0 is the narrow fixed column and row 0 holds the field names, so each field and
    // record is shifted by one; for example, 4 fields and 10 records make 5 columns and 11 rows.
    grid.setCols(rs->fieldCount() + 1);
    grid.setRows(rs->recordCount() + 1);
    grid.setColWidth(0, 300);
    for (int c = 0; c < rs->fieldCount(); ++c)
        grid.setTextMatrix(0, c + 1, rs->fieldName(c));
    for (int r = 0; r < rs->recordCount(); ++r)
        for (int c = 0; c < rs->fieldCount(); ++c)
            grid.setTextMatrix(r + 1, c + 1, Text(rs->valueAt(r, c)));
    // Points at the first data row, so a button can act without a click.
    grid.setRow(1);
}

// Returns empty when the current row is the header or out of range, or when fewer than two fields
// came back.
QString frmSurchargeList::currentNumber() const {
    const int row = fgSurchargeList->row();
    if (row < 1 || row >= fgSurchargeList->rows() || fgSurchargeList->cols() < 3)
        return QString();
    return Trim(fgSurchargeList->textMatrix(row, 2));
}

void frmSurchargeList::optSurcharge_Click(int index) {
    unhandledErrorGuard([&] {
        // REVOKE and REPRINT are offered only for unpaid surcharges.
        cmdRevoke->setVisible(index == 0);
        cmdReprint->setVisible(index == 0);
        fillGrid();
    });
}

void frmSurchargeList::cmdReprint_Click() {
    unhandledErrorGuard([&] {
        const QString number = currentNumber();
        if (number.isEmpty()) {
            MsgBox(QStringLiteral("Please select a surcharge."), vbInformation);
            return;
        }
        if (MsgBox(QStringLiteral("Reprint Chargeslip#: ") + number, vbQuestion | vbOKCancel) != vbOK)
            return;
        // The original slip is printed again with the REPRINT parameter set; a print failure is
        // reported by tellingErrors and leaves the list open.
        tellingErrors([&] { frmSurcharge::PrintSurChargeslip(number, QStringLiteral("Reprint")); });
    });
}

void frmSurchargeList::cmdRevoke_Click() {
    unhandledErrorGuard([&] {
        const QString number = currentNumber();
        if (number.isEmpty()) {
            MsgBox(QStringLiteral("Please select a surcharge."), vbInformation);
            return;
        }
        // A revocation is the surcharge window's work.
        if (!WorkingEmployeeMayWrite(QStringLiteral("frmSurcharge")) ||
            MsgBox(QStringLiteral("Revoke Chargeslip #: ") + number, vbQuestion | vbOKCancel) != vbOK)
            return;
        // Only this surcharge's unpaid rows; a paid or revoked one is left as it is.
        const qint64 revoked = SQLConnection().execute(
            QStringLiteral("UPDATE billing.tbCashAssessment SET RecordStatus = 'R' WHERE RefNum = ? AND ItemID = "
                           "'SURCHARGE' AND COALESCE(RecordStatus, '') <> 'R' AND COALESCE(TRIM(ORNumber), '') = ''"),
            {number});
        MsgBox(revoked > 0 ? QStringLiteral("Surcharge revoked.") : QStringLiteral("Surcharge is no longer unpaid."),
               vbInformation);
        // Reloaded in both outcomes, so a revoked surcharge leaves the unpaid list.
        fillGrid();
    });
}

} // namespace qx
