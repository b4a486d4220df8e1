/*
 * Offers three ways on when stock cannot fill the line: proceed, find a substitute, or cancel. A
 * highlighted selection (0 before Form_Load, then 1 to 3) moves with Tab, Down and Up and wraps
 * round at both ends. Enter takes the highlighted choice, Esc cancels, and a click takes its own
 * button. Every path ends in choose, which stores the answer code ("1", "2" or "X") with the text
 * to log, then unloads.
 */
#include "charging/frmOverStock.h"

#include "charging/PromptFace.h"
#include "platform/KeyCodes.h"
#include "platform/PictureButton.h"
#include "platform/Twips.h"

#include <QKeyEvent>
#include <QPainter>

namespace qx {

namespace {

// Builds one of the stacked buttons at the given top. All three share the same left edge, width
// and height.
PictureButton* promptButton(QWidget* parent, const QString& caption, ColorValue color, int top) {
    auto* button = new PictureButton(caption, color, parent);
    QFont font = button->font();
    font.setBold(true);
    font.setPointSize(11);
    button->setFont(font);
    // The prompt previews every key itself; its pictures never hold the focus.
    button->setFocusPolicy(Qt::NoFocus);
    // Wide enough for "Proceed with transaction." in bold, with its glow when highlighted.
    button->setGeometry(twipsToPixels(1140, top, 3480, 420));
    return button;
}

} // namespace

frmOverStock::frmOverStock(QWidget* parent) : PromptDialog(Placement::CentreOnScreen, parent) {
    setObjectName(QStringLiteral("frmOverStock"));
    makeTitlelessPrompt(*this, 4740, 2445);
    setFocusPolicy(Qt::StrongFocus);
    setFirstFocus(this, Qt::OtherFocusReason);

    imgProceed = promptButton(this, QStringLiteral("Proceed with transaction."), colors::Blue, 960);
    imgFind = promptButton(this, QStringLiteral("Find substitute drug."), colors::Blue, 1380);
    imgCancel = promptButton(this, QStringLiteral("Cancel"), colors::Red, 1860);
    imgProceed->setObjectName(QStringLiteral("imgProceed"));
    imgFind->setObjectName(QStringLiteral("imgFind"));
    imgCancel->setObjectName(QStringLiteral("imgCancel"));

    connect(imgProceed, &QAbstractButton::clicked, this, &frmOverStock::imgProceed_Click);
    connect(imgFind, &QAbstractButton::clicked, this, &frmOverStock::imgFind_Click);
    connect(imgCancel, &QAbstractButton::clicked, this, &frmOverStock::imgCancel_Click);
    setPictureButtons({imgProceed, imgFind, imgCancel});
}

void frmOverStock::Form_Load() {
    // Starts at 0 so that the following downward step lands on 1, which opens with Proceed
    // highlighted.
    selection_ = 0;
    UpDown(false);
}

void frmOverStock::UpDown(bool up) {
    // Up from 1 (or from 0) wraps to 3, and down from 3 wraps to 1. For example, 2 goes up to 1
    // and down to 3.
    if (up)
        selection_ = selection_ <= 1 ? 3 : selection_ - 1;
    else
        selection_ = selection_ >= 3 ? 1 : selection_ + 1;
    // After each move exactly one button is highlighted, the one matching selection_.
    imgProceed->setHighlighted(selection_ == 1);
    imgFind->setHighlighted(selection_ == 2);
    imgCancel->setHighlighted(selection_ == 3);
}

void frmOverStock::Form_KeyDown(int keyCode) {
    switch (keyCode) {
    // Tab steps like Down, since the window takes Tab before focus navigation can use it.
    case keys::Tab:
    case keys::Down: UpDown(false); break;
    case keys::Up: UpDown(true); break;
    case keys::Escape: imgCancel_Click(); break;
    default: break;
    }
}

void frmOverStock::Form_KeyPress(int keyAscii) {
    // Only Enter acts. Any other character is ignored.
    if (keyAscii != keys::Return)
        return;
    switch (selection_) {
    case 1: choose(QStringLiteral("1"), QStringLiteral("Proceed with Transaction")); break;
    case 2: choose(QStringLiteral("2"), QStringLiteral("Find Substitute Drug")); break;
    case 3: choose(QStringLiteral("X"), QStringLiteral("Cancel")); break;
    // After Form_Load, UpDown always leaves selection_ between 1 and 3, so this branch is reached
    // only before loading.
    default: break;
    }
}

// The click's text differs from the Enter key's in the capital W; both are logged as they stand.
void frmOverStock::imgProceed_Click() { choose(QStringLiteral("1"), QStringLiteral("Proceed With Transaction")); }
void frmOverStock::imgFind_Click() { choose(QStringLiteral("2"), QStringLiteral("Find Substitute Drug")); }
void frmOverStock::imgCancel_Click() { choose(QStringLiteral("X"), QStringLiteral("Cancel")); }

// choice_ and logChoice_ keep their values after unload for the caller to read.
void frmOverStock::choose(const QString& choice, const QString& logChoice) {
    choice_ = choice;
    logChoice_ = logChoice;
    unload();
}

bool frmOverStock::event(QEvent* event) {
    // Key preview: the window takes every key before the focus chain sees Tab.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The character is read before Form_KeyDown runs, since Esc there may already unload the
        // prompt.
        const int ascii = keyAscii(*key);
        Form_KeyDown(keyCode(*key));
        // Form_KeyPress runs only for keys that carry a character, and only while the prompt is
        // still up after Form_KeyDown.
        if (ascii != 0 && isVisible())
            Form_KeyPress(ascii);
        // Every key press ends here, so none reaches a child widget.
        return true;
    }
    return PromptDialog::event(event);
}

void frmOverStock::paintEvent(QPaintEvent* event) {
    PromptDialog::paintEvent(event);
    QPainter painter(this);
    // The palm-up hand and the message are painted onto the face rather than held as widgets.
    drawWarningHand(painter, twipsToPixels(120, 240, 1080, 1440), HandPose::Palm);
    drawFaceText(painter, twipsToPixels(1320, 120, 3300, 720), QStringLiteral("Stock is not available to fill subscription."),
                 Qt::black, 10);
}

} // namespace qx
