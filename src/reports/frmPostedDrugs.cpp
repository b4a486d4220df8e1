/*
 * A dialog for a drug consumption report, for one drug or for all drugs, over a cut-off range. A
 * look-up in the find box positions the shared drug catalogue, either directly or through the drug
 * picker. cmdFind_Click then copies the catalogue's current drug into the labels and into
 * strDrugName. Generate stays disabled until a look-up succeeds or "Print All Drugs" is checked.
 * Generate then fills the shared report window and shows the report.
 */
#include "reports/frmPostedDrugs.h"

#include "charging/frmView.h"
#include "components/AppError.h"
#include "components/PlatformServices.h"
#include "components/SuiteComponents.h"
#include "components/WaitHold.h"
#include "platform/ControlEvents.h"
#include "platform/DatePicker.h"
#include "platform/KeyCodes.h"
#include "platform/PictureButton.h"
#include "platform/Values.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace qx {

namespace {

// The catalogue's Drug object is shared state: findDrugCode positions it, and cmdFind_Click reads
// the found drug's fields from it. When the global is unset it throws AppError 91.
DrugCatalog::Drug& postedDrugsCatalogue() {
    if (!gComponents.gDrug)
        throw AppError(91, QStringLiteral("DrugCatalog.Drug"), QStringLiteral("Object variable or With block variable not set"));
    return gComponents.gDrug->Drug();
}

} // namespace

frmPostedDrugs::frmPostedDrugs(QWidget* parent) : ReportDialog(parent) {
    setObjectName(QStringLiteral("frmPostedDrugs"));
    setWindowTitle(QStringLiteral("Drugs Consumption Report"));
    auto* layout = new QVBoxLayout(this);

    Frame1 = new QGroupBox(QStringLiteral("Enter Drug Name or Drug Code"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* drug = new QGridLayout(Frame1);
    txtFind = new QLineEdit(Frame1);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    cmdFind = new PictureButton(Frame1);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setPicture(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(16, 16));
    drug->addWidget(txtFind, 0, 0, 1, 2);
    drug->addWidget(cmdFind, 0, 2);
    // The four value labels sit beside their captions. Index 3 holds the on-hand count and starts
    // at "0".
    const char* const captions[] = {"Drug Name:", "Description:", "Generic:", "On Hand:"};
    for (int i = 0; i < 4; ++i) {
        drug->addWidget(new QLabel(QString::fromLatin1(captions[i]), Frame1), i + 1, 0);
        lblDrugName[i] = new QLabel(Frame1);
        lblDrugName[i]->setObjectName(QStringLiteral("lblDrugName%1").arg(i));
        drug->addWidget(lblDrugName[i], i + 1, 1, 1, 2);
    }
    lblDrugName[3]->setText(QStringLiteral("0"));
    layout->addWidget(Frame1);

    chkAll = new QCheckBox(QStringLiteral("Print All Drugs"), this);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    chkLog = new QCheckBox(QStringLiteral("Print Logbook (With Doctor)"), this);
    chkLog->setObjectName(QStringLiteral("chkLog"));
    chkVeqPhar = new QCheckBox(QStringLiteral("VEQ Pharmacy Report"), this);
    chkVeqPhar->setObjectName(QStringLiteral("chkVeqPhar"));
    for (QCheckBox* box : {chkAll, chkLog, chkVeqPhar})
        layout->addWidget(box);

    Frame2 = new QGroupBox(QStringLiteral("Cut-off dates"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* dates = new QGridLayout(Frame2);
    dpStart = todayPicker(QStringLiteral("dpStart"), Latest::Today);
    dpEnd = todayPicker(QStringLiteral("dpEnd"), Latest::Today);
    auto* startLabel = new QLabel(QStringLiteral("&Start"), Frame2);
    auto* endLabel = new QLabel(QStringLiteral("&End"), Frame2);
    startLabel->setBuddy(dpStart);
    endLabel->setBuddy(dpEnd);
    dates->addWidget(startLabel, 0, 0);
    dates->addWidget(dpStart, 0, 1);
    dates->addWidget(endLabel, 1, 0);
    dates->addWidget(dpEnd, 1, 1);
    layout->addWidget(Frame2);

    auto* foot = generateCloseRow(cmdGenerate, cmdClose, [this] { cmdGenerate_Click(); }, [this] { cmdClose_Click(); });
    layout->addLayout(foot);

    auto* findEvents = new ControlEvents(txtFind);
    // Return is zeroed so the key goes no further, and then the look-up runs. Other positive codes
    // are upper-cased, for example 'a' (97) becomes 'A' (65).
    connect(findEvents, &ControlEvents::keyPress, this, [this](int& keyAscii) {
        if (keyAscii == keys::Return) {
            keyAscii = 0;
            cmdFind_Click();
        } else if (keyAscii > 0) {
            keyAscii = QChar(keyAscii).toUpper().unicode();
        }
    });
    // The whole code is selected on entering the box, so that typing replaces it.
    connect(findEvents, &ControlEvents::gotFocus, this, [this] { postToWindow(txtFind, [box = txtFind] { box->selectAll(); }); });
    connect(cmdFind, &QAbstractButton::clicked, this, [this] { cmdFind_Click(); });
    connect(chkAll, &QCheckBox::toggled, this, [this] { chkAll_Click(); });
}

// Generate is enabled only by a successful look-up or by checking All.
bool frmPostedDrugs::Form_Load() {
    cmdGenerate->setEnabled(false);
    return true;
}

// The typed text is returned when it is found as it stands. A number that is not found returns
// empty with no picker. A name opens the picker; an empty choice puts the focus back in the box
// and returns empty. Otherwise the chosen code is searched, so the catalogue is positioned on it
// before the caller reads the drug's fields.
QString frmPostedDrugs::findDrugCode(const QString& typed) {
    DrugCatalog::Drug& catalogue = postedDrugsCatalogue();
    if (catalogue.SearchDrug(typed))
        return typed;
    // A number is a code: the picker is offered for names only.
    if (IsNumeric(typed))
        return QString();
    if (!gComponents.gDrugList)
        throw AppError(91, QStringLiteral("DrugPicker.DrugList"), QStringLiteral("Object variable or With block variable not set"));
    const QString chosen = gComponents.gDrugList->ShowList(typed);
    if (chosen.isEmpty()) {
        txtFind->setFocus();
        return QString();
    }
    catalogue.SearchDrug(chosen);
    return chosen;
}

void frmPostedDrugs::cmdFind_Click() {
    guarded([this] {
        // The returned code only signals success. The fields below come from the catalogue's
        // current drug, and the box is overwritten with that drug's stored code.
        if (findDrugCode(Trim(txtFind->text())).isEmpty()) {
            MsgBox(QStringLiteral("Drug code not found!"), vbExclamation, QStringLiteral("MESSAGE"));
            txtFind->setFocus();
            return;
        }
        const DrugCatalog::Drug& found = postedDrugsCatalogue();
        txtFind->setText(found.DrugCode());
        lblDrugName[0]->setText(found.DrugName());
        lblDrugName[1]->setText(found.Description());
        lblDrugName[2]->setText(found.GenericName());
        lblDrugName[3]->setText(CStr(found.Invent().StockOnHand));
        // Example: name "X", description "Y" and supplier "Z" give "X Y (Z)". With no supplier
        // name this gives "X Y".
        strDrugName = found.DrugName() + QLatin1Char(' ') + found.Description();
        if (!found.Supplier().SupplierName.isEmpty())
            strDrugName += QStringLiteral(" (") + found.Supplier().SupplierName + QLatin1Char(')');
        cmdGenerate->setEnabled(true);
        cmdGenerate->setFocus();
    });
}

// Unchecking All disables Generate again, even after an earlier successful look-up, so a new
// look-up is needed before a single-drug report.
void frmPostedDrugs::chkAll_Click() {
    const bool all = chkAll->isChecked();
    txtFind->setEnabled(!all);
    cmdFind->setEnabled(!all);
    cmdGenerate->setEnabled(all);
}

void frmPostedDrugs::cmdGenerate_Click() {
    HourglassScope busy;
    guarded([this] {
        // All drugs: no drug of an earlier look-up narrows the report.
        const bool all = chkAll->isChecked();
        frmView& request = ReportWindow();
        // With the logbook box checked the report number is 22, otherwise 7. The VEQ flag is
        // passed separately through setChecked.
        request.setWhatReport(chkLog->isChecked() ? 22 : 7);
        request.setDrugCode(all ? QString() : Trim(txtFind->text()));
        request.setStartDate(Format(dpStart->value(), QStringLiteral("mm/dd/yyyy")));
        request.setEndDate(Format(dpEnd->value(), QStringLiteral("mm/dd/yyyy")));
        request.setDrugName(all ? QString() : strDrugName);
        request.setOnHand(all ? QString() : Trim(lblDrugName[3]->text()));
        request.setChecked(chkVeqPhar->isChecked());
        showReport(request.WhatReport());
    });
}

void frmPostedDrugs::cmdClose_Click() { close(); }

} // namespace qx
