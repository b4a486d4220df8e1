/*
 * A modal list of credit-memo communication lines for one date, filtered by the checked option and
 * the search text. Search calls a stored procedure and binds the result to the grid, rewriting the
 * two date-time columns. Confirm marks the current row's credit memo lines confirmed, prints the
 * memo and reloads. Print List puts its title and type in the shared credit-memo list report
 * record before showing the report. Showing the window resets the filters and loads the list, and
 * the window loads again whenever it regains activation after losing it.
 */
#include "mainwindow/frmListPharmaCommunication.h"
#include "shell/WorkRights.h"

#include "charging/frmView.h"
#include "components/AppError.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "charging/ChargePosting.h"
#include "components/StaffLogin.h"
#include "platform/DatePicker.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/Values.h"
#include "shell/CreditMemoListReport.h"
#include "shell/QueryHelpers.h"
#include "shell/RecordsetGrid.h"
#include "shell/Session.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qx {

namespace {

// The module name passed to eventHandler by every handler below.
const QString kCommunicationModule = QStringLiteral("frmListPharmaCommunication");

// Fourteen column captions separated by bars. Column 3 is CreditMemo, 4 is Code, 5 is Description,
// and 10 and 12 are the two date-time columns.
const QString kCommunicationListFormat = QStringLiteral(
    "<Adm #     |<Patients               |<ChargeSlip |<CreditMemo|<Code  |<Description               |<Issued|<Returned|"
    "<Amount  |<Status|<Returned Date|<ReturnedBy|<ConfirmedDate|<Confirmed By");

// The list's date-time columns, shown as the workstation shows a date and time.
const int kCommunicationDateColumns[] = {10, 12};

// These indexes must match the caption order in kCommunicationListFormat.
constexpr int kCreditMemoColumn = 3;
constexpr int kItemCodeColumn = 4;
constexpr int kDescriptionColumn = 5;

// Returns an empty code when nobody is logged in. The value is written as ProcessBy when a memo is
// confirmed.
QString loginEmployeeCode() {
    const auto& login = gComponents.gCurrentUser;
    return login ? login->EmployeeCode() : QString();
}

} // namespace

frmListPharmaCommunication& frmListPharmaCommunication::Default() {
    static frmListPharmaCommunication* instance = new frmListPharmaCommunication;
    return *instance;
}

frmListPharmaCommunication::frmListPharmaCommunication() {
    setObjectName(QStringLiteral("frmListPharmaCommunication"));
    setWindowTitle(QStringLiteral("List Credit Memo Communication"));
    setModal(true);
    resize(twipsToPixels(14500), twipsToPixels(7500));
    auto* layout = new QVBoxLayout(this);

    auto* criteria = new QHBoxLayout;
    auto* options = new QGroupBox(this);
    auto* optionRow = new QHBoxLayout(options);
    const std::pair<QRadioButton**, const char*> optionButtons[] = {
        {&optUnRet, "UnConfirmed"}, {&optRet, "Confirmed"}, {&optAll, "ALL"}};
    for (const auto& [button, caption] : optionButtons) {
        *button = new QRadioButton(QString::fromLatin1(caption), options);
        optionRow->addWidget(*button);
        // Clicking any of the options reruns the search at once.
        connect(*button, &QRadioButton::clicked, this, [this] { cmdSearch_Click(); });
    }
    optUnRet->setObjectName(QStringLiteral("optUnRet"));
    optRet->setObjectName(QStringLiteral("optRet"));
    optAll->setObjectName(QStringLiteral("optAll"));
    criteria->addWidget(options);
    dtDate = new DatePicker(this);
    dtDate->setObjectName(QStringLiteral("dtDate"));
    criteria->addWidget(dtDate);
    criteria->addWidget(new QLabel(QStringLiteral("Search"), this));
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    connect(txtSearch, &QLineEdit::returnPressed, this, [this] { cmdSearch_Click(); });
    criteria->addWidget(txtSearch, 1);
    cmdSearch = new QPushButton(QStringLiteral("..."), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    criteria->addWidget(cmdSearch);
    layout->addLayout(criteria);

    gdList = new FlexGrid(this);
    gdList->setObjectName(QStringLiteral("gdList"));
    // The grid has no fixed column; the search makes its single header row fixed.
    gdList->setFixedCols(0);
    gdList->setSelectionMode(FlexGrid::SelectionMode::ByRow);
    // Double-clicking a row confirms it, just as the Confirm button does.
    connect(gdList, &FlexGrid::dblClick, this, [this] { cmdConfirm_Click(); });
    layout->addWidget(gdList, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const std::tuple<QPushButton**, const char*, const char*, void (frmListPharmaCommunication::*)()> commands[] = {
        {&cmdConfirm, "cmdConfirm", "&Confirm", &frmListPharmaCommunication::cmdConfirm_Click},
        {&cmdPrint, "cmdPrint", "&Print List", &frmListPharmaCommunication::cmdPrint_Click},
        {&cmdExit, "cmdExit", "Exit", &frmListPharmaCommunication::cmdExit_Click},
    };
    for (const auto& [button, name, caption, click] : commands) {
        *button = new QPushButton(QString::fromLatin1(caption), this);
        (*button)->setObjectName(QString::fromLatin1(name));
        (*button)->setAutoDefault(false);
        connect(*button, &QPushButton::clicked, this, click);
        buttons->addWidget(*button);
    }
    // With auto-default off, Enter in the search box is left to returnPressed, and no button takes
    // it as the default.
    cmdSearch->setAutoDefault(false);
    layout->addLayout(buttons);
}

// The report type and title live in the shared last credit-memo list report record, which is where
// the report window reads them, and not in this window.
QString frmListPharmaCommunication::ReportType() const { return LastCreditMemoListReport().ReportType; }
void frmListPharmaCommunication::setReportType(const QString& value) { LastCreditMemoListReport().ReportType = value; }
QString frmListPharmaCommunication::ReportTitle() const { return LastCreditMemoListReport().ReportTitle; }
void frmListPharmaCommunication::setReportTitle(const QString& value) { LastCreditMemoListReport().ReportTitle = value; }

void frmListPharmaCommunication::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Every showing starts with the unconfirmed lines of the server's day and no search text.
    optUnRet->setChecked(true);
    txtSearch->clear();
    // Cleared so that the activation which follows the showing does not load the list a second
    // time.
    reloadOnActivation_ = false;
    Form_Load();
    Form_Activate();
}

void frmListPharmaCommunication::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Activation changes are ignored while the window is hidden, so only a loss that happens after
    // it is shown arms the reload.
    if (event->type() != QEvent::ActivationChange || !isVisible())
        return;
    if (!isActiveWindow())
        reloadOnActivation_ = true;
    else if (reloadOnActivation_) {
        reloadOnActivation_ = false;
        Form_Activate();
    }
}

void frmListPharmaCommunication::Form_Load() {
    // The day shown is taken from the server's date, not from the workstation's clock.
    eventHandler(kCommunicationModule, QStringLiteral("Form_Load"),
                 [this] { dtDate->setValue(CDate(GetServerDate(SQLConnection()))); });
}

void frmListPharmaCommunication::Form_Activate() {
    eventHandler(kCommunicationModule, QStringLiteral("Form_Activate"), [this] { cmdSearch_Click(); });
}

// Maps the options to procedure types: unconfirmed gives 1, confirmed gives 2, and anything else
// gives 3, including no option checked.
int frmListPharmaCommunication::selectedOption() const {
    if (optUnRet->isChecked())
        return 1;
    return optRet->isChecked() ? 2 : 3;
}

// The same date is passed as both start and end, so the list covers one day. A failed call and an
// empty result both give nothing.
std::optional<Recordset> frmListPharmaCommunication::ShowDetails(int option, const QString& date, const QString& search) {
    std::optional<Recordset> rs = SQLConnection().callProcedure(QStringLiteral("Pharma_CreditMemoCommunication"),
                                                                {{QStringLiteral("@Type"), option},
                                                                 {QStringLiteral("@Search"), search},
                                                                 {QStringLiteral("@StartDate"), date},
                                                                 {QStringLiteral("@EndDate"), date}});
    if (!rs || rs->isEmpty())
        return std::nullopt;
    return rs;
}

void frmListPharmaCommunication::cmdSearch_Click() {
    eventHandler(kCommunicationModule, QStringLiteral("cmdSearch_Click"), [this] {
        const int option = selectedOption();
        // The procedure receives the date as month/day/four-digit-year text.
        const QString date = dtDate->value().date().toString(QStringLiteral("MM/dd/yyyy"));
        // The grid is reset to a lone fixed header row, so an empty result shows only the headers.
        gdList->clear();
        gdList->setRows(1);
        gdList->setFixedRows(1);
        if (const std::optional<Recordset> rs = ShowDetails(option, date, txtSearch->text())) {
            BindRecordset(*gdList, *rs);
            // Recordset row r appears in grid row r + 1, below the header. A value that does not
            // parse as a date-time is shown as its raw text.
            for (const int col : kCommunicationDateColumns)
                for (int row = 1; row < gdList->rows(); ++row) {
                    const QDateTime when = parseDbDateTime(rs->valueAt(row - 1, col));
                    gdList->setTextMatrix(row, col, when.isValid() ? Text(when) : Text(rs->valueAt(row - 1, col)));
                }
        }
        // The format is applied after every search, empty ones included, so the captions are
        // always present.
        gdList->setFormatString(kCommunicationListFormat);
    });
}

// True when at least one line with this credit memo and item has an empty or null RecordStatus,
// that is, a line still unconfirmed.
bool frmListPharmaCommunication::isValid(const QString& creditMemo, const QString& itemCode) {
    const Recordset rs = SQLConnection().query(
        QStringLiteral("SELECT id FROM tbPharmaCommunication WHERE CreditMemo = ? AND ItemID = ? "
                       "AND COALESCE(RecordStatus, '') = '' LIMIT 1"),
        {creditMemo, itemCode});
    return !rs.isEmpty();
}

// Marks all open lines of the memo with 'C', the server time and the login code, notes the save,
// and commits in one transaction. For example, with three lines of which one is already confirmed,
// two rows change and the result is true. An AppError gives nothing.
std::optional<bool> frmListPharmaCommunication::Confirm_ReturnMeds(const QString& creditMemo, const QString& /*itemCode*/) {
    try {
        Connection& con = SQLConnection();
        Transaction transaction(con);
        // Only lines nobody has confirmed yet: a second workstation confirming the same memo
        // meanwhile must not overwrite who confirmed it and when.
        const int confirmed = con.execute(
            QStringLiteral("UPDATE tbPharmaCommunication SET RecordStatus = 'C', ProcessDate = ?, ProcessBy = ? "
                           "WHERE CreditMemo = ? AND COALESCE(RecordStatus, '') = ''"),
            {con.serverNow(), loginEmployeeCode(), creditMemo});
        con.noteSavedDocuments(QStringLiteral("confirmation of returned medicines of credit memo ") + creditMemo.trimmed());
        transaction.commit();
        return confirmed > 0;
    } catch (const AppError&) {
        return std::nullopt;
    }
}

void frmListPharmaCommunication::cmdConfirm_Click() {
    eventHandler(kCommunicationModule, QStringLiteral("cmdConfirm_Click"), [this] {
        // A list without lines has nothing to confirm.
        if (gdList->rows() <= gdList->fixedRows() || gdList->row() < gdList->fixedRows())
            return;
        const int row = gdList->row();
        const QString creditMemo = gdList->textMatrix(row, kCreditMemoColumn);
        const QString itemCode = gdList->textMatrix(row, kItemCodeColumn);
        const QString description = gdList->textMatrix(row, kDescriptionColumn);
        const auto tellAlreadyConfirmed = [&] {
            MsgBox(QStringLiteral("(") + creditMemo + QStringLiteral(") ") + itemCode + QStringLiteral("-") + description +
                       QStringLiteral(" \nis already confirmed."),
                   vbInformation, QStringLiteral("Message"));
        };
        // This is only a first check. The update's row count repeats it, in case another
        // workstation confirms the memo after the question is asked.
        if (!isValid(creditMemo, itemCode)) {
            tellAlreadyConfirmed();
            return;
        }
        if (MsgBox(QStringLiteral("Are you sure you want to confirm this transaction?"), vbYesNo + vbQuestion,
                   QStringLiteral("Message")) == vbNo)
            return;
        // Rights are checked only after the user has agreed to confirm.
        if (!WorkingEmployeeMayWrite(*this))
            return;
        const std::optional<bool> confirmed = Confirm_ReturnMeds(creditMemo, itemCode);
        if (!confirmed) {
            MsgBox(QStringLiteral("Can't save."), vbInformation, QStringLiteral("Message"));
            return;
        }
        // No rows changed, so someone else confirmed the memo first. The list is reloaded to show
        // that.
        if (!*confirmed) {
            tellAlreadyConfirmed();
            cmdSearch_Click();
            return;
        }
        MsgBox(QStringLiteral("Transaction successfully confirmed."), vbInformation, QStringLiteral("MESSAGE"));
        frmView& report = ReportWindow();
        report.setWhatReport(57);
        report.setCreditMemo(creditMemo);
        // If printing fails, the message makes clear that the confirmation still stands.
        PrintOrTellWhatStands(QStringLiteral("Credit memo ") + creditMemo + QStringLiteral(" was confirmed but could not be printed."),
                              [&] { showModal(report); });
        // Reloading removes the confirmed lines from the unconfirmed view.
        cmdSearch_Click();
    });
}

void frmListPharmaCommunication::cmdPrint_Click() {
    eventHandler(kCommunicationModule, QStringLiteral("cmdPrint_Click"), [this] {
        struct ListPrint { QRadioButton* option; const char* title; const char* type; };
        // The type strings match the numbers selectedOption gives for the same options. With no
        // option checked, the previous title and type stay.
        const ListPrint prints[] = {
            {optUnRet, "List of Unreturned Credit Memo by Station", "1"},
            {optRet, "List of Returned Credit Memo by Station", "2"},
            {optAll, "Daily List of Credit Memo by Station", "3"},
        };
        for (const ListPrint& p : prints)
            if (p.option->isChecked()) {
                setReportTitle(QString::fromLatin1(p.title));
                setReportType(QString::fromLatin1(p.type));
            }
        frmView& report = ReportWindow();
        report.setWhatReport(56);
        // The report date is the picked day at midnight.
        report.setReportDate(QDateTime(dtDate->value().date(), QTime(0, 0)));
        showModal(report);
    });
}

// Closing this window goes through QDialog's own reject.
void frmListPharmaCommunication::cmdExit_Click() { close(); }

} // namespace qx
