/*
 * Shows a searchable list of in-patients, out-patients or cash transactions and hands the chosen
 * row's values back through public members. Each programmatic show runs Form_Load, which resets
 * the controls, titles the window by ListOption and starts the first search. RunPatientSearch
 * sends option 5 to PatientListCashReturn and every other option to PatientList. Both rebuild the
 * grid from a gAssessInfo recordset and size its columns with layOutList. loading_ keeps the
 * control changes made inside Form_Load from starting searches of their own. OK copies the current
 * row into HospNumber or the cash members, and every cancel path goes through cmdCancel_Click.
 */
#include "cash/frmPatientList.h"

#include "charging/ListReach.h"
#include "charging/SearchListKeys.h"
#include "components/AppError.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/Values.h"
#include "shell/GridHelpers.h"
#include "shell/RecordsetGrid.h"
#include "shell/Session.h"
#include "shell/clsAssessInfo.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <cmath>

namespace qx {

namespace {
const QString kPatientListModule = QStringLiteral("frmPatientList");
constexpr int kInPatientList = 3;
constexpr int kCashTransactionList = 5;
const QString kPatientListFormat =
    QStringLiteral("<Admission No. |<Hospital No. |<Last Name|<First Name |<Middle Name");
// Twips added to the even share of each column, by list.
constexpr int kPatientListExtra[7] = {0, 0, 100, 100, 100, 0, 1000};
constexpr int kCashListExtra[7] = {0, 500, 100, 500, 400, 200, 0};
} // namespace

frmPatientList::frmPatientList(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPatientList"));
    setWindowTitle(QStringLiteral("Patient List ( IN-PATIENT )"));
    resize(twipsToPixels(10500), twipsToPixels(6600));

    fraSearch = new QGroupBox(QStringLiteral("&1. Type first few letters of first name."), this);
    txtSearch = new QLineEdit(fraSearch);
    cmdSearch = new QPushButton(QStringLiteral("Search"), fraSearch);
    chkAuto = new QCheckBox(QStringLiteral("&Auto search"), fraSearch);
    auto* searchRow = new QHBoxLayout(fraSearch);
    searchRow->addWidget(txtSearch, 1);
    searchRow->addWidget(cmdSearch);
    searchRow->addWidget(chkAuto);

    Frame1 = new QGroupBox(this);
    optCurrent = new QRadioButton(QStringLiteral("Current Confinements"), Frame1);
    optPrevious = new QRadioButton(QStringLiteral("Previous Confinements"), Frame1);
    auto* options = new QHBoxLayout(Frame1);
    options->addWidget(optCurrent);
    options->addWidget(optPrevious);

    fraList = new QGroupBox(QStringLiteral("&2. Select patient then click OK button."), this);
    flexMSHList = new FlexGrid(fraList);
    flexMSHList->setMinimumSize(twipsToPixels(9900), twipsToPixels(3900));
    auto* listBox = new QVBoxLayout(fraList);
    listBox->addWidget(flexMSHList);
    lblListReach = NewListReachLabel(fraList);
    listBox->addWidget(lblListReach);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setToolTip(QStringLiteral("Ok"));
    cmdCancel = new QPushButton(QStringLiteral("E&xit"), this);
    cmdCancel->setToolTip(QStringLiteral("Close Window"));
    // Neither button becomes the default when it takes focus, so Enter in the search box does not
    // close the window; SearchListKeys is given the OK and Search actions instead.
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraSearch);
    layout->addWidget(Frame1);
    layout->addWidget(fraList, 1);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmPatientList::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPatientList::cmdCancel_Click);
    connect(cmdSearch, &QPushButton::clicked, this, &frmPatientList::cmdSearch_Click);
    connect(chkAuto, &QCheckBox::toggled, this, &frmPatientList::chkAuto_Click);
    connect(txtSearch, &QLineEdit::textChanged, this, &frmPatientList::txtSearch_Change);
    for (QRadioButton* option : {optCurrent, optPrevious})
        connect(option, &QRadioButton::toggled, this, [this](bool selected) {
            // Only the newly selected button reacts, because the one being cleared also emits
            // toggled with false; this way a switch between the two options searches once, not
            // twice.
            if (selected && !loading_ && chkAuto->isChecked())
                RunPatientSearch();
        });

    // The grid click and key-down handlers and topRowUpCount all forward to this object.
    listKeys_ = new SearchListKeys(*txtSearch, *flexMSHList, [this] { cmdOK_Click(); }, [this] { cmdSearch_Click(); });
}

void frmPatientList::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example a restore after minimizing,
    // so only a show made by the program reloads the form.
    if (!event->spontaneous())
        Form_Load();
}

void frmPatientList::Form_Load() {
    loading_ = true;
    isCancel = true;
    // Design state: the controls of the last showing are not kept.
    optCurrent->setChecked(true);
    // Signals are blocked so that clearing the box does not emit textChanged. The cleared box also
    // makes the setText further down a real change, which guarantees that it fires.
    txtSearch->blockSignals(true);
    txtSearch->clear();
    txtSearch->blockSignals(false);
    // Checking a box that is already checked emits no toggled signal, so chkAuto_Click is called
    // directly to make sure the Search button is disabled.
    chkAuto->setChecked(true);
    chkAuto_Click();
    drugId_.clear();
    Frame1->hide();
    if (ListOption == kInPatientList) {
        setWindowTitle(QStringLiteral("PatientList (Registered IN-PATIENT)"));
        Frame1->show();
    } else if (ListOption == kCashTransactionList) {
        setWindowTitle(QStringLiteral("PatientList (Cash Transaction)"));
    } else {
        setWindowTitle(QStringLiteral("PatientList (Registered OUT-PATIENT)"));
    }
    loading_ = false;
    // With no preset text, the search runs at once on the empty box. Otherwise setText emits
    // textChanged, and txtSearch_Change searches because loading_ is now false and auto search is
    // on.
    if (SearchString.isEmpty())
        RunPatientSearch();
    else
        txtSearch->setText(SearchString);  // auto search runs the search
    txtSearch->setFocus(Qt::OtherFocusReason);
}

void frmPatientList::RunPatientSearch() {
    // A failing search is told and the list stays as it was; the window stays open.
    try {
        if (ListOption == kCashTransactionList)
            PatientListCashReturn(txtSearch->text());
        else
            PatientList(txtSearch->text(), ListOption);
    } catch (const AppError& e) {
        showQueryFailure(e.description());
    } catch (const std::exception& e) {
        showQueryFailure(QString::fromStdString(e.what()));
    }
}

void frmPatientList::showQueryFailure(const QString& description) {
    MsgBox(description, vbExclamation, windowTitle());
}

void frmPatientList::layOutList(const QString& format, int parts, const int (&extra)[7], int columns) {
    flexMSHList->setFormatString(format);
    // Each column gets an even share of the grid's width in twips plus its list's extra. For
    // example, a 9900-twip grid split 6 ways gives 1650 each, so column 2 of the patient list gets
    // 1750. Split 7 ways for the cash list it gives 1414 after rounding, so column 1 gets 1914.
    const int share = static_cast<int>(std::lround(pixelsToTwips(flexMSHList->width()) / double(parts)));
    // The loop is bounded by the grid's own column count, so extras for columns the recordset did
    // not fill are never used.
    for (int col = 0; col < columns && col < flexMSHList->cols(); ++col)
        flexMSHList->setColWidth(col, share + extra[col]);
}

void frmPatientList::PatientList(const QString& search, int listOption) {
    generalProcedure(kPatientListModule, QStringLiteral("PatientList"), [&] {
        HourglassScope hourglass;
        lblListReach->hide();
        flexMSHList->setRedraw(false);
        // Previous Confinements is passed as "2" and Current Confinements as "1". The Frame1
        // buttons are shown only for the in-patient list, but their value is sent for every
        // patient list.
        const QString current = optPrevious->isChecked() ? QStringLiteral("2") : QStringLiteral("1");
        const Recordset rs = gAssessInfo().PatientList(qint16(listOption), 1, search, current);
        flexMSHList->clear();
        // Cutting the grid back to one column drops the previous search's columns, so that the
        // format string alone sets the headed ones.
        flexMSHList->setCols(1);
        flexMSHList->setFormatString(kPatientListFormat);
        // The column count after the format string marks where the headings end. BindRecordset may
        // add more columns beyond it.
        const int headed = flexMSHList->cols();
        BindRecordset(*flexMSHList, rs);
        // The record's further columns have no header of their own.
        for (int col = headed; col < flexMSHList->cols(); ++col)
            flexMSHList->setTextMatrix(0, col, QString());
        layOutList(kPatientListFormat, 6, kPatientListExtra, 7);
        SetGridHighlight(*flexMSHList, true);
        flexMSHList->setRedraw(true);
    });
}

void frmPatientList::PatientListCashReturn(const QString& search) {
    generalProcedure(kPatientListModule, QStringLiteral("PatientListCashReturn"), [&] {
        HourglassScope hourglass;
        flexMSHList->setRedraw(false);
        const QString format =
            QStringLiteral("<OR #. |<Patient Name |<ItemId |Description  |Trans Date    |TransType");
        const std::optional<Recordset> rs = gAssessInfo().PatientListCashReturn(search);
        lblListReach->setVisible(gAssessInfo().ShowsNewestOnly());
        flexMSHList->clear();
        flexMSHList->setCols(1);
        flexMSHList->setFormatString(format);
        // A search that yields no recordset binds an empty one, which leaves only the heading row.
        BindRecordset(*flexMSHList, rs.value_or(Recordset()));
        layOutList(format, 7, kCashListExtra, 6);
        SetGridHighlight(*flexMSHList, true);
        flexMSHList->setRedraw(true);
    });
}

void frmPatientList::chkAuto_Click() { cmdSearch->setEnabled(!chkAuto->isChecked()); }

void frmPatientList::txtSearch_Change() {
    if (!loading_ && chkAuto->isChecked())
        RunPatientSearch();
}

void frmPatientList::cmdSearch_Click() { RunPatientSearch(); }

void frmPatientList::flexMSHList_Click() { listKeys_->listClick(); }

void frmPatientList::flexMSHList_KeyDown(int& keyCode) { listKeys_->listKeyDown(keyCode); }

int frmPatientList::topRowUpCount() const { return listKeys_->topRowUpCount(); }

void frmPatientList::cmdOK_Click() {
    isCancel = false;
    const int row = flexMSHList->row();
    // The lambda returns an empty string for the heading row, for a row out of range and for a
    // column the grid does not have. In those cases OK hands back blanks instead of reading
    // outside the grid.
    const auto cell = [&](int col) {
        return row > 0 && row < flexMSHList->rows() && col < flexMSHList->cols() ? flexMSHList->textMatrix(row, col)
                                                                                 : QString();
    };
    if (ListOption == kCashTransactionList) {
        // When no row is chosen in the cash list, the server's current time is used and ORNumber
        // is cleared, while PatientsName keeps whatever it held before.
        if (cell(0).isEmpty()) {
            TransDate = SQLConnection().serverNow();
            ORNumber.clear();
        } else {
            // Only the first 10 characters of column 4 are parsed, as MM/dd/yyyy, with a midnight
            // time. Text that does not match gives an invalid QDateTime.
            TransDate = QDateTime(QDate::fromString(cell(4).left(10), QStringLiteral("MM/dd/yyyy")), QTime());
            ORNumber = cell(0);
            PatientsName = cell(1);
        }
    } else {
        // isCancel is already false at this point, even when no row was chosen, so a caller can
        // see OK with an empty HospNumber.
        HospNumber = cell(0);
    }
    accept();
}

void frmPatientList::cmdCancel_Click() {
    drugId_.clear();
    isCancel = true;
    // The base reject is called directly because this class's reject override calls back into this
    // method, and calling it would recurse.
    QDialog::reject();
}

// Esc and the close box reach this override, so they also set isCancel and clear the drug id.
void frmPatientList::reject() { cmdCancel_Click(); }

} // namespace qx
