/*
 * Asks the user to confirm a charge line whose quantity or amount is large. needsConfirmation
 * decides whether the prompt is needed at all. Form_Load copies drugName_, quantity_ and
 * unitPrice_ into the value labels. Yes and No, whether clicked or keyed as Y, N or Esc, both go
 * through answer, which stores 1 or 2 in choice_ and unloads the prompt.
 */
#include "charging/frmOverQty.h"

#include "charging/PromptFace.h"
#include "platform/KeyCodes.h"
#include "platform/PictureButton.h"
#include "platform/Twips.h"
#include "platform/Values.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace qx {

namespace {

// Thresholds for needsConfirmation. A value equal to a threshold passes without the prompt.
constexpr double kLargeQuantity = 100;
constexpr double kLargeAmount = 5000;

// Position and size in twips of one static label, with its fixed text.
struct LabelPlace { int left, top, width, height; const char* text; };
// Form_Load fills these by index, so the order matters: entry 0 is the drug name, and entries 4 to
// 6 are the values beside captions 1 to 3.
constexpr LabelPlace kLabels[] = {
    {1320, 1740, 3900, 825, ""},
    {1320, 2640, 1500, 285, "Quantity       :"},
    {1320, 2940, 1500, 285, "Unit Price    :"},
    {1320, 3240, 1500, 285, "Total values:"},
    {2820, 2640, 2400, 285, ""},
    {2820, 2940, 2400, 285, ""},
    {2820, 3240, 2400, 285, ""},
};

// Builds one red answer button on the bottom row at the given left edge. It takes no focus, so
// every key stays with the dialog's key preview.
PictureButton* answerButton(QWidget* parent, const QString& caption, int left) {
    auto* button = new PictureButton(caption, colors::Red, parent);
    QFont font = button->font();
    font.setBold(true);
    font.setPointSize(12);
    button->setFont(font);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(twipsToPixels(left, 4140, 750, 450));
    return button;
}

} // namespace

// Example: 50 units at 120.00 make 6000, which is over 5000, so the prompt is needed even though
// 50 is not over 100. 100 units at 50.00 make exactly 5000 and need no prompt.
bool frmOverQty::needsConfirmation(double quantity, double unitPrice) {
    return quantity > kLargeQuantity || quantity * unitPrice > kLargeAmount;
}

frmOverQty::frmOverQty(QWidget* parent) : PromptDialog(Placement::CentreOnScreen, parent) {
    setObjectName(QStringLiteral("frmOverQty"));
    makeTitlelessPrompt(*this, 5970, 4815);
    setFocusPolicy(Qt::StrongFocus);
    setFirstFocus(this, Qt::OtherFocusReason);

    // Each label joins lblLabel in table order, so lblLabel[i] matches kLabels[i].
    for (const LabelPlace& place : kLabels) {
        auto* label = new QLabel(QString::fromLatin1(place.text), this);
        label->setGeometry(twipsToPixels(place.left, place.top, place.width, place.height));
        label->setMouseTracking(true);
        lblLabel << label;
    }
    // The name label is about three times as high as the others and wraps, so a long drug name
    // shows over several lines.
    lblLabel[0]->setWordWrap(true);
    lblLabel[0]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont bold = lblLabel[0]->font();
    bold.setBold(true);
    lblLabel[0]->setFont(bold);

    imgYes = answerButton(this, QStringLiteral("YES"), 2040);
    imgNo = answerButton(this, QStringLiteral("NO"), 3480);
    imgYes->setObjectName(QStringLiteral("imgYes"));
    imgNo->setObjectName(QStringLiteral("imgNo"));
    connect(imgYes, &QAbstractButton::clicked, this, &frmOverQty::imgYes_Click);
    connect(imgNo, &QAbstractButton::clicked, this, &frmOverQty::imgNo_Click);
    setPictureButtons({imgYes, imgNo});
}

void frmOverQty::Form_Load() {
    lblLabel[0]->setText(drugName_);
    lblLabel[4]->setText(Text(quantity_));
    // Both amounts use two decimals. The total is computed here from the same two fields and is
    // not stored.
    lblLabel[5]->setText(Format(unitPrice_, QStringLiteral("#######.00")));
    lblLabel[6]->setText(Format(unitPrice_ * quantity_, QStringLiteral("#######.00")));
}

void frmOverQty::Form_KeyDown(int keyCode) {
    // The answers' own letters answer too, so the prompt needs no mouse; Esc stays No.
    constexpr int letterY = 'Y', letterN = 'N';
    if (keyCode == letterY)
        imgYes_Click();
    else if (keyCode == keys::Escape || keyCode == letterN)
        imgNo_Click();
}

// 1 is Yes and 2 is No. choice_ keeps the answer after unload so the caller can read it.
void frmOverQty::imgYes_Click() { answer(1); }
void frmOverQty::imgNo_Click() { answer(2); }

void frmOverQty::answer(qint16 choice) {
    choice_ = choice;
    unload();
}

bool frmOverQty::event(QEvent* event) {
    // Key preview: Y, N and Esc answer; Enter and Tab do nothing.
    if (event->type() == QEvent::KeyPress) {
        // Every key press is consumed here, so no child widget and no default button ever sees
        // one.
        Form_KeyDown(keyCode(*static_cast<QKeyEvent*>(event)));
        return true;
    }
    return PromptDialog::event(event);
}

void frmOverQty::paintEvent(QPaintEvent* event) {
    PromptDialog::paintEvent(event);
    QPainter painter(this);
    // The hand and the three text lines are painted onto the face on each repaint rather than held
    // as widgets.
    drawWarningHand(painter, twipsToPixels(120, 120, 1080, 1440), HandPose::PointingUp);
    drawFaceText(painter, twipsToPixels(1320, 240, 4500, 480), QStringLiteral("Transaction Suspended"), QColor(0, 0, 200), 14);
    drawFaceText(painter, twipsToPixels(1320, 900, 4500, 420), QStringLiteral("Pls. verify the following quantities"), Qt::black, 10);
    drawFaceText(painter, twipsToPixels(1320, 3660, 4500, 420), QStringLiteral("Are the enries correct?"), Qt::black, 10);
}

} // namespace qx
