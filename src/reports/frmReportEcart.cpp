/*
 * A dialog for the E-Cart income report over a day range, with a patient type of ALL, IPD or OPD.
 * The constructor builds the date pickers and the three options, collecting their widgets in the
 * Label1 and optPType lists. Form_Load sets both dates to midnight today. Generate sends the
 * dates, report number 80 and the checked option's caption to the shared report window, then shows
 * report 80.
 */
#include "reports/frmReportEcart.h"

#include "charging/frmView.h"
#include "components/PlatformServices.h"
#include "platform/DatePicker.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qx {

frmReportEcart::frmReportEcart(QWidget* parent) : ReportDialog(parent) {
    setObjectName(QStringLiteral("frmReportEcart"));
    setWindowTitle(QStringLiteral("E-Cart Income Report"));
    auto* layout = new QVBoxLayout(this);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* dates = new QGridLayout(Frame1);
    dpStartDate = todayPicker(QStringLiteral("dpStartDate"), Latest::Open);
    dpEndDate = todayPicker(QStringLiteral("dpEndDate"), Latest::Open);
    const char* const dateCaptions[] = {"Start Date :", "End Date :"};
    // Each caption is paired with its picker, and the picker is moved into Frame1. The labels are
    // collected in Label1 in the same order as the captions.
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(QString::fromLatin1(dateCaptions[i]), Frame1);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label1 << label;
        DatePicker* picker = i == 0 ? dpStartDate : dpEndDate;
        picker->setParent(Frame1);
        label->setBuddy(picker);
        dates->addWidget(label, i, 0);
        dates->addWidget(picker, i, 1);
    }

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* types = new QHBoxLayout(Frame2);
    // Each option's object name uses the list size before it is appended, so the names end in 0, 1
    // and 2, matching optPType indices ALL, IPD and OPD.
    for (const char* caption : {"ALL", "IPD", "OPD"}) {
        auto* option = new QRadioButton(QString::fromLatin1(caption), Frame2);
        option->setObjectName(QStringLiteral("optPType_%1").arg(optPType.size()));
        optPType << option;
        types->addWidget(option);
    }
    optPType[0]->setChecked(true);

    cmdGenerate = dialogButton(QStringLiteral("cmdGenerate"), QStringLiteral("&Generate Report"));
    cmdClose = dialogButton(QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);
    layout->addWidget(cmdGenerate);
    layout->addWidget(cmdClose);

    connect(cmdGenerate, &QPushButton::clicked, this, [this] { cmdGenerate_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

bool frmReportEcart::Form_Load() {
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    dpStartDate->setValue(today);
    dpEndDate->setValue(today);
    return true;
}

void frmReportEcart::cmdGenerate_Click() {
    QString patientType;
    // The patient type sent is the caption of the checked option, tested in list order.
    if (optPType[0]->isChecked())
        patientType = QStringLiteral("ALL");
    else if (optPType[1]->isChecked())
        patientType = QStringLiteral("IPD");
    else if (optPType[2]->isChecked())
        patientType = QStringLiteral("OPD");
    HourglassScope busy;
    guarded([&] {
        frmView& request = ReportWindow();
        // Qt's "MM/dd/yyyy" gives the month first, with two digits each for the month and the day.
        request.setStartDate(dpStartDate->value().toString(QStringLiteral("MM/dd/yyyy")));
        request.setEndDate(dpEndDate->value().toString(QStringLiteral("MM/dd/yyyy")));
        request.setWhatReport(80);
        request.setPatientType(patientType);
        showReport(80);
    });
}

void frmReportEcart::cmdClose_Click() { close(); }

} // namespace qx
