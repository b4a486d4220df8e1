/*
 * Edits the settings the medication labels print with: the barcode font and size, the top and left
 * position in twips, and the text font and size. The constructor only lays out the boxes and wires
 * the buttons. Form_Load must run to fill the boxes from the stored settings, each with its own
 * default when nothing is stored. Save checks the font and all four numbers, then writes the six
 * boxes and accepts the dialog. The hard-code check box is written on its own at each click, and
 * Test Print and the printer button use the current boxes without storing anything.
 */
#include "requests/labels/frmBarcodeSettings.h"

#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/Twips.h"
#include "platform/TypedValues.h"
#include "platform/Values.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBarcode.h"
#include "platform/report/ReportPrinter.h"
#include "requests/labels/LabelSettings.h"
#include "shell/ReportOpening.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace qx {

namespace ls = labelsettings;

namespace {
// The default barcode font, also put back into the font box when Save finds the box empty.
const QString kCode128 = QStringLiteral("Code 128");
} // namespace

frmBarcodeSettings::frmBarcodeSettings(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmBarcodeSettings"));
    setWindowTitle(QStringLiteral("Barcode Settings"));
    resize(twipsToPixels(6600), twipsToPixels(4200));
    auto* grid = new QGridLayout(this);
    // Adds one caption and one box on grid row r, in columns 0 and 1, names the box and makes it
    // the caption's buddy; only the first two rows ask for their caption back.
    auto row = [&](int r, const QString& caption, QLineEdit*& box, const char* name, QLabel** label = nullptr) {
        auto* l = new QLabel(caption, this);
        box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        l->setBuddy(box);
        grid->addWidget(l, r, 0);
        grid->addWidget(box, r, 1);
        if (label)
            *label = l;
    };
    row(0, QStringLiteral("Barcode Font"), txtFont, "txtFont", &lblFont);
    row(1, QStringLiteral("B. Font Size"), txtSize, "txtSize", &lblFontSize);
    row(2, QStringLiteral("Top"), txtTop, "txtTop");
    row(3, QStringLiteral("Left"), txtLeft, "txtLeft");
    row(4, QStringLiteral("Font"), txtFontR, "txtFontR");
    row(5, QStringLiteral("Font Size"), txtSizeR, "txtSizeR");
    chkUseHardCode = new QCheckBox(QStringLiteral("Use Hard Code ( Barcode Printer Settings)"), this);
    grid->addWidget(chkUseHardCode, 6, 1);
    cmd39 = new QPushButton(QStringLiteral("FREE 3 OF 9"), this);
    cmdIDA = new QPushButton(QStringLiteral("IDAUTOMATIONHC39M"), this);
    cmdSetPrinter = new QPushButton(QStringLiteral("set printer to \"Barcode\""), this);
    cmdSetFont = new QPushButton(QStringLiteral("set font"), this);
    cmdTestPrint = new QPushButton(QStringLiteral("Test Print"), this);
    cmdOK = new QPushButton(QStringLiteral("Save"), this);
    grid->addWidget(cmd39, 0, 2);
    grid->addWidget(cmdIDA, 1, 2);
    grid->addWidget(cmdSetPrinter, 3, 2);
    grid->addWidget(cmdSetFont, 4, 2);
    grid->addWidget(cmdTestPrint, 5, 2);
    grid->addWidget(cmdOK, 7, 2);
    // Push buttons in a QDialog default to auto-default, so Enter typed in a box would press one;
    // turning it off on all six keeps Enter from firing a button.
    for (QPushButton* b : {cmd39, cmdIDA, cmdSetPrinter, cmdSetFont, cmdTestPrint, cmdOK})
        b->setAutoDefault(false);

    connect(chkUseHardCode, &QCheckBox::clicked, this, &frmBarcodeSettings::chkUseHardCode_Click);
    connect(cmd39, &QPushButton::clicked, this, &frmBarcodeSettings::cmd39_Click);
    connect(cmdIDA, &QPushButton::clicked, this, &frmBarcodeSettings::cmdIDA_Click);
    connect(cmdSetPrinter, &QPushButton::clicked, this, &frmBarcodeSettings::cmdSetPrinter_Click);
    connect(cmdSetFont, &QPushButton::clicked, this, &frmBarcodeSettings::cmdSetFont_Click);
    connect(cmdTestPrint, &QPushButton::clicked, this, &frmBarcodeSettings::cmdTestPrint_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmBarcodeSettings::cmdOK_Click);
}

void frmBarcodeSettings::Form_Load() {
    tellingErrors([&] {
        // With nothing stored the default "0" leaves the box unchecked; any stored number other
        // than zero checks it.
        chkUseHardCode->setChecked(Val(GetLabelSetting(ls::kUseHardCode, QStringLiteral("0"))) != 0);
        txtFont->setText(GetLabelSetting(ls::kBarcodeFont, kCode128));
        // The size is shown as the number it reads as; a stored text that is none is shown as it is.
        const QString size = GetLabelSetting(ls::kBarcodeSize, QStringLiteral("25"));
        txtSize->setText(IsNumeric(size) ? Text(CDbl(size)) : size);
        txtTop->setText(GetLabelSetting(ls::kTop, QStringLiteral("200")));
        txtLeft->setText(GetLabelSetting(ls::kLeft, QStringLiteral("100")));
        txtFontR->setText(GetLabelSetting(ls::kTextFont, QStringLiteral("Arial Narrow")));
        txtSizeR->setText(GetLabelSetting(ls::kTextSize, QStringLiteral("8")));
    });
}

void frmBarcodeSettings::chkUseHardCode_Click() {
    // Stored at once on each click, so this setting changes even when the dialog is closed without
    // Save.
    tellingErrors([&] { SaveLabelSetting(ls::kUseHardCode, chkUseHardCode->isChecked() ? QStringLiteral("1") : QStringLiteral("0")); });
}

void frmBarcodeSettings::cmd39_Click() { txtFont->setText(QStringLiteral("FREE 3 OF 9")); }

// The font name is taken from the button's own caption, so the caption and the name written always
// match.
void frmBarcodeSettings::cmdIDA_Click() { txtFont->setText(cmdIDA->text()); }

// The caption changes only after report::selectPrinter succeeds, so an unchanged caption means no
// printer of that name was selected.
bool frmBarcodeSettings::SelectPrinter(const QString& deviceName) {
    if (!report::selectPrinter(deviceName))
        return false;
    setWindowTitle(QStringLiteral("Printer selected."));
    return true;
}

void frmBarcodeSettings::cmdSetPrinter_Click() {
    tellingErrors([&] { SelectPrinter(QStringLiteral("Barcode")); });
}

void frmBarcodeSettings::cmdSetFont_Click() {
    // Barcodes are drawn as bars: the caption tells which symbology the font name gives.
    cmdSetFont->setText(report::symbologyName(report::symbologyForFont(txtFont->text())));
}

bool frmBarcodeSettings::SizeValid(QLineEdit* box) {
    constexpr double kLargestFontSize = 200;
    // TypedNumber must give a value from 1 to kLargestFontSize; otherwise RefuseTyped tells the
    // box, and its result becomes the answer.
    return TypedNumber(box->text(), 1, kLargestFontSize) || RefuseTyped(box, QStringLiteral("Invalid font size."));
}

bool frmBarcodeSettings::BoxesValid() {
    const auto position = [](QLineEdit* box, const QString& message) {
        const std::optional<double> twips = TypedNumber(box->text(), 0, kLargestQuantity);
        // A position must also be whole: "200" passes, while "200.5" differs from its floor and is
        // refused.
        return (twips && *twips == std::floor(*twips)) || RefuseTyped(box, message);
    };
    // The checks short-circuit in box order (barcode size, top, left, text size), so only the
    // first bad box is told.
    return SizeValid(txtSize) && position(txtTop, QStringLiteral("Top is invalid.")) &&
           position(txtLeft, QStringLiteral("Left is invalid.")) && SizeValid(txtSizeR);
}

void frmBarcodeSettings::cmdTestPrint_Click() {
    // Only the barcode size is checked before a test print, since the report is given just the
    // font, the size and fixed data.
    if (!SizeValid(txtSize))
        return;
    tellingErrors([&] {
        auto test = report::Report::open(ResolveReportPath(QStringLiteral("BarcodeTest.rpt")));
        test->findParameter(QStringLiteral("BARFONT"))->addCurrentValue(txtFont->text());
        test->findParameter(QStringLiteral("BARSIZE"))->addCurrentValue(txtSize->text());
        // Fixed sample data, so every test prints the same barcode in whatever font and size are
        // typed.
        test->findParameter(QStringLiteral("DATA"))->addCurrentValue(QStringLiteral("1234567890"));
        test->printOut(false);
    });
}

void frmBarcodeSettings::cmdOK_Click() {
    tellingErrors([&] {
        // An empty font box gets the default back and is refused, and nothing is stored: the user
        // sees the default and must press Save again.
        if (txtFont->text().isEmpty()) {
            txtFont->setText(kCode128);
            RefuseTyped(txtFont, QStringLiteral("Invalid font."));
            return;
        }
        // Every label reads these as numbers: a size of "30pt" would fail each label's print.
        if (!BoxesValid())
            return;
        // The boxes are stored only after every check has passed, and accept() closes the dialog
        // only once all six are written.
        SaveLabelSetting(ls::kBarcodeFont, txtFont->text());
        SaveLabelSetting(ls::kBarcodeSize, txtSize->text());
        SaveLabelSetting(ls::kTop, txtTop->text());
        SaveLabelSetting(ls::kLeft, txtLeft->text());
        SaveLabelSetting(ls::kTextFont, txtFontR->text());
        SaveLabelSetting(ls::kTextSize, txtSizeR->text());
        accept();
    });
}

} // namespace qx
