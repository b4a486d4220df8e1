/*
 * Builds and runs a modal dialog that lists the drugs posted to one patient, with a banner,
 * totals, a senior-citizen discount toggle that reprices the list, a patient's-own-medicines mark,
 * and print and reprint buttons. A PostedListLayout supplies captions, the empty column format and
 * widths, which optional boxes and totals appear, which reports print and which error wrapper runs
 * the slots, so one class serves differing screens. A find, started by Enter, the find button or
 * Form_Load with a preset id, runs search; listPatient fills the banner, binds the posted lines,
 * computes totals and loads the stored senior flag, which may reprice the amounts. The patient
 * found is kept in listed_, and every write and print addresses that id rather than the box's
 * text.
 */
#include "returns/PostedList.h"

#include "charging/PatientLookupBoxes.h"
#include "charging/PriceLookups.h"
#include "charging/frmView.h"
#include "components/CommandWrites.h"
#include "components/Connection.h"
#include "components/DrugCatalog.h"
#include "components/InputBox.h"
#include "components/OutpatientFile.h"
#include "components/OutpatientRoster.h"
#include "components/PlatformServices.h"
#include "platform/ControlEvents.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/TypedValues.h"
#include "platform/Values.h"
#include "shell/GridHelpers.h"
#include "shell/HospitalSettings.h"
#include "shell/RecordsetGrid.h"
#include "shell/Session.h"
#include "shell/UserLog.h"
#include "shell/WorkRights.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

namespace qx {

namespace {

// Amounts carry thousands separators, which is why cellAmount strips commas before reading them
// back.
const QString kAmountFormat = QStringLiteral("###,###,##0.00");

// The columns every posted list reads by position.
enum PostedColumn { colDate = 0, colRefNum = 1, colItemID = 4, colTransaction = 5, colAmount = 7, colGross = 13 };

QLabel* totalLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(110);
    return label;
}

} // namespace

// Sets only the captions and the empty-list format and widths; every other layout field keeps its
// default.
PostedListLayout AdmissionPostedListLayout() {
    PostedListLayout l;
    l.patientFrame = QStringLiteral("Patient Information");
    l.findLabel = QStringLiteral("&Admission No.");
    l.bannerCaptions = {QStringLiteral("Hospital No."), QStringLiteral("Name"), QStringLiteral("Doctor"),
                        QStringLiteral("Station"), QStringLiteral("Room No."), QStringLiteral("Age"),
                        QStringLiteral("Sex")};
    l.emptyFormat = QStringLiteral(
        "<Trans. Date |<Ref. # |<Issued by |<Drug Name |<Drug Code |<Transaction |<Quantity |<Encoder");
    l.emptyColumns = 14;
    // Widths are multiples of u, which ClearGridList derives from the grid width. For example, u =
    // 1000 gives 1200 for the date and 3900 for the drug name, and the last two columns get 0 so
    // they stay hidden.
    l.emptyWidths = [](int u) {
        return QVector<int>{u + 200, u + 100, 3 * u - 100, 3 * u + 900, u, u + 100, u,
                            u,       u,       3 * u - 100, 3 * u - 100, u, 0, 0};
    };
    return l;
}

PostedList::PostedList(PostedListLayout layout, QWidget* parent) : QDialog(parent), layout_(std::move(layout)) {
    setObjectName(layout_.name);
    setWindowTitle(layout_.caption);
    setModal(true);
    buildControls();
}

// Creates every control up front, hides the optional ones as the layout says, and wires the
// signals. lblPatInfo gets one value label per banner caption, in caption order, which bannerText
// and listPatient index.
void PostedList::buildControls() {
    fraPatInfo = new QGroupBox(layout_.patientFrame, this);
    lblFind = new QLabel(layout_.findLabel, fraPatInfo);
    txtFind = new QLineEdit(fraPatInfo);
    lblFind->setBuddy(txtFind);
    cmdFind = new QPushButton(fraPatInfo);
    cmdFind->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdFind->setToolTip(QStringLiteral("Find Patient"));
    cmdFind->setAutoDefault(false);
    auto* patient = new QGridLayout(fraPatInfo);
    patient->addWidget(lblFind, 0, 0);
    auto* find = new QHBoxLayout;
    find->addWidget(txtFind);
    find->addWidget(cmdFind);
    patient->addLayout(find, 0, 1);
    for (int slot = 0; slot < layout_.bannerCaptions.size(); ++slot) {
        patient->addWidget(new QLabel(layout_.bannerCaptions.at(slot), fraPatInfo), slot + 1, 0);
        auto* value = new QLabel(QStringLiteral(" "), fraPatInfo);
        value->setFrameShape(QFrame::Panel);
        value->setFrameShadow(QFrame::Sunken);
        value->setMinimumWidth(320);
        lblPatInfo.push_back(value);
        patient->addWidget(value, slot + 1, 1);
    }

    // The boxes beside the patient frame come before the list, as Tab reads the window.
    chkSenior = new QCheckBox(QStringLiteral("&Senior Citizen"), this);
    chkSenior->setVisible(layout_.seniorBox);
    chkPatientsMed = new QCheckBox(QStringLiteral("Patients &Med"), this);
    chkPatientsMed->setVisible(layout_.patientsMed);
    fraSC = new QGroupBox(this);
    txtSCID = new QLineEdit(fraSC);
    txtBookletNumber = new QLineEdit(fraSC);
    txtSCID->setObjectName(QStringLiteral("txtSCID"));
    txtBookletNumber->setObjectName(QStringLiteral("txtBookletNumber"));
    txtSCID->setMaxLength(20);
    txtBookletNumber->setMaxLength(20);
    cmdUpdateSC = new QPushButton(QStringLiteral("Update "), fraSC);
    cmdUpdateSC->setAutoDefault(false);
    auto* sc = new QGridLayout(fraSC);
    sc->addWidget(new QLabel(QStringLiteral("S.C. ID#:"), fraSC), 0, 0);
    sc->addWidget(txtSCID, 0, 1);
    sc->addWidget(new QLabel(QStringLiteral("Booklet #:"), fraSC), 1, 0);
    sc->addWidget(txtBookletNumber, 1, 1);
    sc->addWidget(cmdUpdateSC, 2, 1);
    // The senior-citizen frame starts hidden and is shown only when the senior flag is on.
    fraSC->setVisible(false);

    fraList = new QGroupBox(QStringLiteral("&List of Posted Medicines"), this);
    flexMSHList = new FlexGrid(fraList);
    flexMSHList->setMinimumSize(900, 300);
    auto* list = new QVBoxLayout(fraList);
    list->addWidget(flexMSHList);

    lblTotalPosted = totalLabel(this);
    lblTotalReturn = totalLabel(this);
    lblAdjusted = totalLabel(this);
    lblDiscount = totalLabel(this);
    lblTotal = totalLabel(this);
    auto* totals = new QGridLayout;
    int line = 0;
    // A hidden total takes no row, so the shown totals stay contiguous. Its label is still
    // created, so code that writes it needs no check.
    const auto addTotal = [&](const QString& caption, QLabel* label, bool shown) {
        auto* title = new QLabel(caption, this);
        title->setVisible(shown);
        label->setVisible(shown);
        if (!shown)
            return;
        totals->addWidget(title, line, 0);
        totals->addWidget(label, line, 1);
        ++line;
    };
    addTotal(QStringLiteral("Total Posted:"), lblTotalPosted, true);
    addTotal(QStringLiteral("Total Returned:"), lblTotalReturn, true);
    addTotal(QStringLiteral("Total Adjusted:"), lblAdjusted, layout_.adjustedTotal);
    addTotal(QStringLiteral("Total Discount:"), lblDiscount, true);
    addTotal(QStringLiteral("Total:"), lblTotal, true);

    const auto button = [this](const QString& caption, const QString& tip) {
        auto* b = new QPushButton(caption, this);
        b->setToolTip(tip);
        b->setAutoDefault(false);
        return b;
    };
    cmdPrint = button(QStringLiteral("&Reprint"), layout_.reprintTip);
    cdmPrintPosted = button(QStringLiteral("&Print List"), QStringLiteral("Print Posted Drugs"));
    cmdDrugProfile = button(QStringLiteral("Print &Drug Profile"), QStringLiteral("Print Posted Drugs"));
    cmdDrugProfile->setVisible(layout_.drugProfile);
    cmdPrintSeniorList = button(QStringLiteral("Print List Senior Citizen Discount"), QString());
    // Stays hidden until the senior flag is on and the layout allows the senior list.
    cmdPrintSeniorList->setVisible(false);
    cmdClose = button(QStringLiteral("E&xit"), QStringLiteral("Close this Window"));

    auto* side = new QVBoxLayout;
    side->addWidget(chkSenior);
    side->addWidget(chkPatientsMed);
    side->addWidget(fraSC);
    side->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(fraPatInfo, 1);
    top->addLayout(side);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdPrint, cdmPrintPosted, cmdDrugProfile, cmdPrintSeniorList, cmdClose})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addLayout(totals);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(fraList, 1);
    layout->addLayout(buttons);

    connect(cmdFind, &QPushButton::clicked, this, &PostedList::cmdFind_Click);
    // Any edit re-enables the find button, which listPatient disables after a successful find.
    connect(txtFind, &QLineEdit::textChanged, this, [this] {
        handler("txtFind_Change", [this] { cmdFind->setEnabled(true); });
    });
    // Flags, prints and reprints address the patient listed; an edited box left returns to it.
    KeepBoxOnLoadedPatient(*txtFind, cmdFind, [this] { return listed_; });
    connect(new ControlEvents(txtFind), &ControlEvents::keyPress, this, [this](int& keyAscii) {
        handler("txtFind_KeyPress", [&] {
            // Enter runs a find and is swallowed; any other key is uppercased, so typing "a" puts
            // "A" in the box.
            if (keyAscii == 13) {
                keyAscii = 0;
                cmdFind_Click();
                return;
            }
            keyAscii = QChar(keyAscii).toUpper().unicode();
        });
    });
    // The box's action runs on every change of its state, a find's included.
    connect(chkSenior, &QCheckBox::toggled, this, &PostedList::chkSenior_Click);
    // toggled also fires for changes made from code; mayChangeStored blocks the signals when it
    // puts a box back.
    connect(chkPatientsMed, &QCheckBox::toggled, this, &PostedList::chkPatientsMed_Click);
    connect(cmdUpdateSC, &QPushButton::clicked, this, &PostedList::cmdUpdateSC_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &PostedList::cmdPrint_Click);
    connect(cdmPrintPosted, &QPushButton::clicked, this, &PostedList::cdmPrintPosted_Click);
    connect(cmdPrintSeniorList, &QPushButton::clicked, this, &PostedList::cmdPrintSeniorList_Click);
    connect(cmdDrugProfile, &QPushButton::clicked, this, [this] {
        handler("cmdDrugProfile_Click", [this] {
            requestDrugProfile();
            showModal(ReportWindow());
        });
    });
    connect(cmdClose, &QPushButton::clicked, this, &PostedList::cmdClose_Click);
    // Entering a cell or focusing the grid turns the highlight on; leaving a cell turns it off.
    const auto highlight = [this](bool on, const char* procedure) {
        handler(procedure, [&] { SetGridHighlight(*flexMSHList, on); });
    };
    connect(flexMSHList, &FlexGrid::enterCell, this, [highlight] { highlight(true, "flexMSHList_EnterCell"); });
    connect(flexMSHList, &FlexGrid::gotFocus, this, [highlight] { highlight(true, "flexMSHList_GotFocus"); });
    connect(flexMSHList, &FlexGrid::leaveCell, this, [highlight] { highlight(false, "flexMSHList_LeaveCell"); });
    // Shows the gross amount of the data row under the mouse. Outside the data rows, or without a
    // gross column, the last tooltip stays.
    connect(flexMSHList, &FlexGrid::mouseMove, this, [this](int, int, int, int) {
        const int row = flexMSHList->mouseRow();
        if (row >= 1 && row < flexMSHList->rows() && colGross < flexMSHList->cols())
            flexMSHList->setToolTip(flexMSHList->textMatrix(row, colGross));
    });
}

// Runs a slot body under one of two error wrappers chosen by the layout, named by the layout name,
// a dot and the procedure.
void PostedList::handler(const char* procedure, const std::function<void()>& body) {
    if (layout_.platformErrorReport)
        unhandledErrorGuard(layout_.name + u'.' + QString::fromLatin1(procedure), body);
    else
        eventHandler(layout_.name, QString::fromLatin1(procedure), body);
}

// A slot past the banner's labels reads as empty instead of indexing out of range.
QString PostedList::bannerText(int slot) const {
    return slot < lblPatInfo.size() ? Trim(lblPatInfo.at(slot)->text()) : QString();
}

QString PostedList::findText() const { return Trim(txtFind->text()); }

// Commas are removed before Val, so "1,234.50" reads as 1234.5.
double PostedList::cellAmount(const QString& text) {
    QString plain = text;
    return Val(plain.remove(u','));
}

// Resets the grid and builds the senior caption from the layout text and the current rate; for
// example, a rate of 20 with rateSignSlot gives the caption, then " 20 %)". Without a preset id
// the dialog waits for a find. With one, the box is filled and locked and a find runs.
void PostedList::Form_Load() {
    handler("Form_Load", [this] {
        ClearGridList();
        QString rate = QString::number(gSeniorCitizenDiscount);
        if (layout_.rateSignSlot && gSeniorCitizenDiscount >= 0)
            rate.prepend(u' ');
        const QString seniorCaption = layout_.seniorCaption + rate + QStringLiteral(" %)");
        if (layout_.seniorCaptionAlways)
            chkSenior->setText(seniorCaption);
        if (idNum_.isEmpty())
            return;
        txtFind->setText(Trim(idNum_));
        txtFind->setEnabled(false);
        chkSenior->setText(seniorCaption);
        cmdFind_Click();
    });
}

// The hourglass is cleared once the dialog is actually shown.
void PostedList::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    setHourglass(false);
}

void PostedList::ClearGridList() {
    generalProcedure(layout_.name, QStringLiteral("ClearGridList"), [this] {
        FlexGrid& grid = *flexMSHList;
        grid.clear();
        grid.setCols(layout_.emptyColumns);
        grid.setRows(2);
        grid.setFixedRows(1);
        grid.setFixedCols(0);
        grid.setFormatString(layout_.emptyFormat);
        // u is the grid width times 15/11, rounded. For example, a 1100-pixel grid gives u = 1500.
        const int u = int(std::lround(grid.width() * 15 / 11.0));
        const QVector<int> widths = layout_.emptyWidths ? layout_.emptyWidths(u) : QVector<int>();
        // Only as many widths as both the list and the grid's columns allow are applied, and
        // negative widths become 0.
        for (int col = 0; col < widths.size() && col < grid.cols(); ++col)
            grid.setColWidth(col, std::max(0, widths.at(col)));
    });
}

void PostedList::ClearAll() {
    generalProcedure(layout_.name, QStringLiteral("ClearAll"), [this] {
        txtFind->clear();
        for (QLabel* slot : lblPatInfo)
            slot->clear();
        ClearGridList();
    });
}

void PostedList::putBackListed() {
    // A refused find leaves the patient on screen the one the box names.
    if (!listed_.isEmpty())
        txtFind->setText(listed_);
}

void PostedList::cmdFind_Click() {
    handler("cmdFind_Click", [this] { search(); });
}

// On a failed find the box goes back to the listed patient and nothing else changes. On success
// the old banner and grid are cleared before anything of the new patient is shown.
void PostedList::listPatient() {
    if (!findPatient()) {
        putBackListed();
        if (txtFind->isEnabled())
            txtFind->setFocus();
        return;
    }
    ClearAll();
    flexMSHList->setRedraw(false);
    const QString patientId = currentPatientId();
    txtFind->setText(patientId);
    const QStringList banner = bannerValues();
    for (int slot = 0; slot < lblPatInfo.size(); ++slot)
        lblPatInfo[slot]->setText(banner.value(slot));
    cmdFind->setEnabled(false);
    // Set before the totals and senior flag are loaded, since those read and write for listed_.
    listed_ = Trim(patientId);

    list_ = postedLines(listed_);
    // An empty result resets the grid to the layout's empty columns instead of binding zero rows.
    if (list_.recordCount() == 0)
        ClearGridList();
    else
        BindRecordsetAsList(*flexMSHList, list_, listTitles());
    // Every find shows this patient's own totals, also without lines.
    ComputeTotals();
    // This may reprice colAmount through SCDiscounter, which overwrites lblTotal and sets
    // lblDiscount after ComputeTotals.
    loadSeniorFlag(listed_);
    patientListed(listed_);

    flexMSHList->setRedraw(true);
    flexMSHList->setRow(1);
    flexMSHList->setCol(0);
    // Focus moves to the list only when the dialog was opened without a preset id.
    if (idNum_.isEmpty())
        flexMSHList->setFocus();
    SetGridHighlight(*flexMSHList, true);
}

// Searches the typed text first and falls back to the outpatient list. An empty pick returns false
// silently; a pick that still cannot be found is reported. The second search uses the trimmed
// text.
bool PostedList::findVisit() {
    OutpatientFile::OPDPatient& visit = SlotComponent(gComponents.gOPDPatient);
    if (!visit.Search(txtFind->text()))
        txtFind->setText(SlotComponent(gComponents.gOPDList).ShowList(txtFind->text()));
    if (txtFind->text().isEmpty())
        return false;
    if (!visit.Search(findText())) {
        ShowInfo(QStringLiteral("Patient not found."));
        return false;
    }
    return true;
}

Recordset PostedList::postedLines(const QString& patientId) {
    return SlotComponent(gComponents.gDrug).Drug().ListPostedDrugs(patientId, 2);
}

// nullopt means no row for the id; a stored null reads as false through COALESCE.
std::optional<bool> PostedList::storedSeniorFlag(const QString& patientId) {
    const Recordset rs = SQLConnection().query(
        QStringLiteral("SELECT COALESCE(PharmaSeniorDiscounted, 0) AS PharmaSeniorDiscounted FROM %1 WHERE IDNum = ?")
            .arg(seniorFlagTable()),
        {patientId});
    if (rs.eof())
        return std::nullopt;
    return CBool(rs.value(QStringLiteral("PharmaSeniorDiscounted")));
}

// A flag already stored as written is not written again: no save, no line in the user log.
void PostedList::writePatientRecord(const QString& what, const QString& sql, const QVariantList& binds) {
    Connection& con = SQLConnection();
    Transaction tx(con);
    // The UPDATE's own WHERE skips an unchanged value, so 0 affected rows means nothing changed
    // and nothing is logged. The transaction is committed either way.
    if (con.execute(sql, binds) > 0)
        con.noteSavedDocuments(what, listed_);
    tx.commit();
}

void PostedList::writeSeniorFlag(bool on) {
    // The flag is bound twice: once as the new value and once to skip a row already holding it.
    writePatientRecord(on ? QStringLiteral("senior citizen discount") : QStringLiteral("removal of the senior citizen discount"),
                       QStringLiteral("UPDATE %1 SET PharmaSeniorDiscounted = ? WHERE IDNum = ? "
                                      "AND COALESCE(PharmaSeniorDiscounted, 0) <> ?")
                           .arg(seniorFlagTable()),
                       {on ? 1 : 0, listed_, on ? 1 : 0});
}

// seniorActions_ counts chkSenior_Click runs. If setChecked changed the box, chkSenior_Click has
// already repriced; otherwise SCDiscounter runs here. For example, an unchecked box with the flag
// stored on fires toggled, the count rises, and no second repricing follows.
void PostedList::loadSeniorFlag(const QString& patientId) {
    const bool stored = storedSeniorFlag(patientId).value_or(false);
    const int actionsBefore = seniorActions_;
    chkSenior->setChecked(stored);
    fraSC->setVisible(stored);
    cmdPrintSeniorList->setVisible(stored && layout_.seniorList);
    // A box already in the stored state ran nothing: the amounts still need this patient's discount.
    if (seniorActions_ == actionsBefore)
        SCDiscounter(stored);
    // Filled after the box state is final, because loadSCBoxes fills the ID boxes only when the
    // box is checked.
    loadSCBoxes();
}

// Looked up by the hospital number in banner slot 0, not by listed_; a null id or booklet shows as
// "0".
void PostedList::loadSCBoxes() {
    txtSCID->clear();
    txtBookletNumber->clear();
    if (!chkSenior->isChecked())
        return;
    const Recordset rs = SQLConnection().query(
        QStringLiteral("SELECT COALESCE(SeniorCitizenID, '0') AS SeniorCitizenID, "
                       "COALESCE(SCBookletNumber, '0') AS SCBookletNumber FROM patient_data.tbMaster WHERE HospNum = ?"),
        {bannerText(0)});
    if (rs.eof())
        return;
    txtSCID->setText(rs.text(QStringLiteral("SeniorCitizenID")));
    txtBookletNumber->setText(rs.text(QStringLiteral("SCBookletNumber")));
}

// Any transaction other than ISSUED or ADJUSTED counts as returned. When the adjusted total is
// shown, it stands apart; otherwise it is taken off the posted figure. For example, issued 500,
// adjusted 50 and returned 100 show posted 500 and total 350 in the first case, and posted 450 and
// total 350 in the second.
void PostedList::ComputeTotals() {
    generalProcedure(layout_.name, QStringLiteral("ComputeTotals"), [this] {
        double issued = 0, returned = 0, adjusted = 0;
        for (int row = 1; row < flexMSHList->rows(); ++row) {
            const QString transaction = UCase(Trim(flexMSHList->textMatrix(row, colTransaction)));
            const double amount = cellAmount(flexMSHList->textMatrix(row, colAmount));
            if (transaction == QStringLiteral("ISSUED"))
                issued += amount;
            else if (transaction == QStringLiteral("ADJUSTED"))
                adjusted += amount;
            else
                returned += amount;
        }
        if (layout_.adjustedTotal) {
            lblTotalPosted->setText(Format(issued, kAmountFormat));
            lblAdjusted->setText(Format(adjusted, kAmountFormat));
            lblTotal->setText(Format(issued - adjusted - returned, kAmountFormat));
        } else {
            // Corrections lower what was posted.
            lblTotalPosted->setText(Format(issued - adjusted, kAmountFormat));
            lblTotal->setText(Format(issued - adjusted - returned, kAmountFormat));
        }
        lblTotalReturn->setText(Format(returned, kAmountFormat));
    });
}

// Rewrites every row's amount from its gross, less the senior rate when IsDiscount is on and the
// item is senior-discounted. For example, gross 100 at a rate of 20 gives 80.00 and a discount of
// 20. ISSUED rows add to the net and discount, and every other transaction subtracts.
// lblTotalPosted and lblTotalReturn keep ComputeTotals' figures.
void PostedList::SCDiscounter(bool IsDiscount) {
    generalProcedure(layout_.name, QStringLiteral("SCDiscounter"), [&] {
        // The items are read at once: a long stay lists thousands of lines.
        QStringList codes;
        for (int row = 1; row < flexMSHList->rows(); ++row)
            codes << flexMSHList->textMatrix(row, colItemID);
        const QHash<QString, AssessedItem> items = AssessedItems(SQLConnection(), codes);
        // The caller's redraw state is restored afterwards, so a call from listPatient, with
        // redraw off, leaves it off.
        const bool redraw = flexMSHList->redraw();
        flexMSHList->setRedraw(false);
        double net = 0, discountTotal = 0;
        for (int row = 1; row < flexMSHList->rows(); ++row) {
            const bool discounted = items.value(flexMSHList->textMatrix(row, colItemID)).seniorDiscounted;
            // Without a gross column every amount becomes 0.00.
            const double gross =
                colGross < flexMSHList->cols() ? cellAmount(flexMSHList->textMatrix(row, colGross)) : 0;
            const double discount = IsDiscount && discounted ? gross * gSeniorCitizenDiscount / 100.0 : 0;
            const double amount = gross - discount;
            flexMSHList->setTextMatrix(row, colAmount, Format(amount, kAmountFormat));
            if (UCase(Trim(flexMSHList->textMatrix(row, colTransaction))) == QStringLiteral("ISSUED")) {
                net += amount;
                discountTotal += discount;
            } else {
                net -= amount;
                discountTotal -= discount;
            }
        }
        flexMSHList->setRedraw(redraw);
        lblDiscount->setText(Format(discountTotal, kAmountFormat));
        lblTotal->setText(Format(net, kAmountFormat));
    });
}

// Returns true when the write may go on. A box that matches the stored value needs no right and
// only notes the decision. A change needs write rights; when they are refused, the box is put back
// with its signals blocked so that its slot does not run again.
bool PostedList::mayChangeStored(QCheckBox* box, bool stored) {
    // A box that shows what is stored writes back what it means already: no right is needed.
    if (box->isChecked() == stored) {
        noteWriteDecided();
        return true;
    }
    if (WorkingEmployeeMayWrite(*this))
        return true;
    const QSignalBlocker quiet(box);
    box->setChecked(stored);
    return false;
}

void PostedList::chkSenior_Click() {
    handler("chkSenior_Click", [this] {
        // Counted before any early return, so loadSeniorFlag sees every run, refused ones
        // included.
        ++seniorActions_;
        // The stored flag is read again at click time for listed_; a missing row counts as off.
        if (!mayChangeStored(chkSenior, storedSeniorFlag(listed_).value_or(false)))
            return;
        const bool on = chkSenior->isChecked();
        // The list is repriced before the flag is written.
        SCDiscounter(on);
        writeSeniorFlag(on);
        fraSC->setVisible(on);
        cmdPrintSeniorList->setVisible(on && layout_.seniorList);
    });
}

void PostedList::chkPatientsMed_Click() {
    // The stored mark is read by listed_ at click time, with a missing row or a null counting as
    // off.
    handler("chkPatientsMed_Click", [this] {
        const Recordset stored = SQLConnection().query(
            QStringLiteral("SELECT COALESCE(PatientsMed, 0) AS PatientsMed FROM patient_data.tbPatient2 WHERE IdNum = ?"),
            {listed_});
        if (!mayChangeStored(chkPatientsMed, !stored.eof() && CBool(stored.value(QStringLiteral("PatientsMed")))))
            return;
        const int on = chkPatientsMed->isChecked() ? 1 : 0;
        writePatientRecord(on ? QStringLiteral("patient's own medicines mark") : QStringLiteral("removal of the patient's own medicines mark"),
                           QStringLiteral("UPDATE patient_data.tbPatient2 SET PatientsMed = ? WHERE IdNum = ? "
                                          "AND COALESCE(PatientsMed, 0) <> ?"),
                           {on, listed_, on});
    });
}

namespace {

// A card number as printed on an ID: at most 20 plain printable characters, a letter or a digit
// among them.
bool IsCardNumberText(const QString& text) {
    // The lookahead demands at least one letter or digit; otherwise any printable ASCII from space
    // to tilde is allowed, 1 to 20 characters. "AB-12" passes and "---" fails.
    static const QRegularExpression card(QStringLiteral("^(?=.*[A-Za-z0-9])[\\x20-\\x7E]{1,20}$"));
    return card.match(text).hasMatch();
}

} // namespace

void PostedList::cmdUpdateSC_Click() {
    handler("cmdUpdateSC_Click", [this] {
        if (!WorkingEmployeeMayWrite(*this))
            return;
        // An empty id clears a wrong one; a bare "0" (what a missing id shows) or stray characters
        // never replace an id.
        const QString id = Trim(txtSCID->text());
        if (!id.isEmpty() && (!IsCardNumberText(id) || id == QLatin1String("0"))) {
            RefuseTyped(txtSCID, QStringLiteral("S.C. ID# is invalid."));
            return;
        }
        const QString booklet = Trim(txtBookletNumber->text());
        if (!booklet.isEmpty() && !IsCardNumberText(booklet)) {
            RefuseTyped(txtBookletNumber, QStringLiteral("Booklet # is invalid."));
            return;
        }
        // Without a hospital number in banner slot 0, nothing is written and no message appears.
        if (Trim(bannerText(0)).isEmpty())
            return;
        // Both fields are written together, and an emptied box stores an empty string.
        writePatientRecord(QStringLiteral("senior citizen ID"),
                           QStringLiteral("UPDATE patient_data.tbMaster SET SeniorCitizenID = ?, SCBookletNumber = ? WHERE HospNum = ?"),
                           {id, booklet, bannerText(0)});
        MsgBox(QStringLiteral("SC Updated. Click ok to continue."), vbOKOnly, QStringLiteral("Quillax"));
    });
}

// The report gets the totals as shown, read back from the labels, and the report number and
// patient from the layout and listed_.
void PostedList::requestListPrint() {
    frmView& view = ReportWindow();
    view.setTotalPosted(cellAmount(lblTotalPosted->text()));
    view.setTotalReturned(cellAmount(lblTotalReturn->text()));
    view.setTotalDiscount(cellAmount(lblDiscount->text()));
    view.setTotalAdjusted(cellAmount(lblAdjusted->text()));
    view.setWhatReport(layout_.listReport);
    view.setAdmNum(listed_);
}

void PostedList::cdmPrintPosted_Click() {
    handler("cdmPrintPosted_Click", [this] {
        requestListPrint();
        showModal(ReportWindow());
        // A log line is written only when the layout names one, with the patient name from banner
        // slot 1 appended.
        if (!layout_.listPrintLog.isEmpty())
            SaveUserLog(SQLConnection(), layout_.listPrintLog + bannerText(1));
    });
}

void PostedList::cmdPrintSeniorList_Click() {
    handler("cmdPrintSeniorList_Click", [this] {
        requestListPrint();
        // A seniorListReport of 0 keeps the report that requestListPrint chose.
        if (layout_.seniorListReport != 0)
            ReportWindow().setWhatReport(layout_.seniorListReport);
        showModal(ReportWindow());
    });
}

void PostedList::cmdPrint_Click() {
    handler("cmdPrint_Click", [this] {
        // Disabled for the whole reprint; the scope guard re-enables it on every exit, the early
        // returns included.
        cmdPrint->setEnabled(false);
        const auto enableAgain = qScopeGuard([this] { cmdPrint->setEnabled(true); });
        // A reference to stored text, so once remarks are typed they are not asked for again on
        // later reprints.
        QString& remarks = reprintRemarks();
        if (gSiteCode == QStringLiteral("OXBEN")) {
            // Asked until text is typed; Cancel ends the reprint.
            while (Trim(remarks).isEmpty()) {
                const std::optional<QString> answer = InputBox(QStringLiteral("Enter Remarks: "), QStringLiteral("Remarks"));
                if (!answer)
                    return;
                remarks = *answer;
            }
        }
        // The reprint stages the slip's lines for its report.
        if (!WorkingEmployeeMayWrite(*this, QStringLiteral("Reprint")))
            return;
        const int row = flexMSHList->row();
        // With no current data row, the transaction and reference reach reprintRow empty.
        const QString transaction = row >= 1 ? Trim(flexMSHList->textMatrix(row, colTransaction)) : QString();
        const QString refNum = row >= 1 ? Trim(flexMSHList->textMatrix(row, colRefNum)) : QString();
        // A failed reprint is told and logged as no reprint; the list stays usable.
        if (tellingErrors([&] { reprintRow(transaction, listed_, refNum); }) && !layout_.reprintLog.isEmpty())
            SaveUserLog(SQLConnection(), layout_.reprintLog + bannerText(1));
    });
}

void PostedList::cmdClose_Click() {
    handler("cmdClose_Click", [this] {
        // The listed recordset is released before the dialog closes.
        list_ = Recordset();
        close();
    });
}

// Escape goes through cmdClose_Click instead of QDialog's own handling, so the recordset is
// released as it is for the Exit button.
void PostedList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        cmdClose_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace qx
