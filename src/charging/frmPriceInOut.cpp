/*
 * Lets the user replace the unit price of one line. Form_Load shows the description, quantity and
 * reference price, and prefills the new price and total. typedNewPrice reads and checks the typed
 * price. txtNewPrice_Validate either recomputes the total from it or calls refusePrice, which
 * shows a message and restores the reference price. An event filter on both boxes routes Enter and
 * focus changes into these checks. Proceed checks the price once more before storing it with the
 * total, setting proceeded_ and unloading.
 */
#include "charging/frmPriceInOut.h"

#include "charging/PromptFace.h"
#include "components/PlatformServices.h"
#include "components/WaitHold.h"
#include "platform/KeyCodes.h"
#include "platform/PictureButton.h"
#include "platform/Twips.h"
#include "platform/TypedValues.h"
#include "platform/Values.h"

#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace qx {

namespace {

// Places a label in twips. The default size is one line, 1200 wide.
QLabel* placedLabel(QWidget* parent, const QString& text, int left, int top, int width = 1200, int height = 285) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(twipsToPixels(left, top, width, height));
    label->setMouseTracking(true);
    return label;
}

// Both price boxes share one column and size, with centred text.
QLineEdit* priceBox(QWidget* parent, int top) {
    auto* box = new QLineEdit(parent);
    box->setGeometry(twipsToPixels(2760, top, 1725, 375));
    box->setAlignment(Qt::AlignCenter);
    return box;
}

// Sets the label's text colour through the palette's WindowText role.
void setColor(QLabel* label, const QColor& color) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}

} // namespace

frmPriceInOut::frmPriceInOut(QWidget* parent) : PromptDialog(Placement::CentreOnScreen, parent) {
    setObjectName(QStringLiteral("frmPriceInOut"));
    // The item's name takes the window's width over two lines, so that a long name shows whole;
    // what stands below it moves down by the second line.
    constexpr int kSecondLine = 270;
    // The height grows by the second line, for example 2805 + 270 = 3075 twips.
    makeTitlelessPrompt(*this, 4710, 2805 + kSecondLine);

    lblCaption = placedLabel(this, QString(), 750, 60, 3750, 390);
    lblDesc = placedLabel(this, QString(), 120, 480, 4470, 390 + kSecondLine);
    lblDesc->setWordWrap(true);
    QFont bold = lblCaption->font();
    bold.setBold(true);
    bold.setPointSize(11);
    lblCaption->setFont(bold);
    lblDesc->setFont(bold);
    setColor(lblCaption, Qt::blue);
    setColor(lblDesc, QColor(128, 0, 0));

    // Label1 holds the four captions in this order: quantity, actual price, new price, total.
    Label1 << placedLabel(this, QStringLiteral(" Qty."), 990, 930 + kSecondLine, 540)
           << placedLabel(this, QStringLiteral(" Actual Price"), 2250, 930 + kSecondLine)
           << placedLabel(this, QStringLiteral("New Price"), 1110, 1440 + kSecondLine, 1600)
           << placedLabel(this, QStringLiteral("Total Amount"), 1110, 1830 + kSecondLine, 1600);
    lblQuantity = placedLabel(this, QString(), 1530, 930 + kSecondLine, 700);
    lblOldPrice = placedLabel(this, QString(), 3480, 930 + kSecondLine, 1100);

    // lower() keeps the box outline behind the price boxes and captions it surrounds.
    Shape1 = new QFrame(this);
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setGeometry(twipsToPixels(1020, 1350 + kSecondLine, 3585, 1005));
    Shape1->setMouseTracking(true);
    Shape1->lower();

    txtNewPrice = priceBox(this, 1440 + kSecondLine);
    txtTotalAmount = priceBox(this, 1830 + kSecondLine);
    // The total is only ever computed, never typed.
    txtTotalAmount->setReadOnly(true);
    // eventFilter sees both boxes' key and focus events before the boxes do.
    txtNewPrice->installEventFilter(this);
    txtTotalAmount->installEventFilter(this);

    imgProceed = new PictureButton(QStringLiteral("Proceed with transaction."), colors::Blue, this);
    imgProceed->setObjectName(QStringLiteral("imgProceed"));
    imgProceed->setFocusPolicy(Qt::NoFocus);
    imgProceed->setGeometry(twipsToPixels(1665, 2430 + kSecondLine, 3015, 345));
    connect(imgProceed, &QAbstractButton::clicked, this, &frmPriceInOut::imgProceed_Click);
    setPictureButtons({imgProceed});

    setTabOrder(txtNewPrice, txtTotalAmount);
    setFirstFocus(txtNewPrice, Qt::OtherFocusReason);
}

void frmPriceInOut::Form_Load() {
    // Every screen opens this dialog under the same caption.
    lblCaption->setText(QStringLiteral("Change In-Patient Price"));
    lblDesc->setText(itemDesc_);
    // A part quantity (company medicines) shows as it is; a whole one as designed.
    lblQuantity->setText(itemQuantity_ == std::floor(itemQuantity_) ? Format(itemQuantity_, QStringLiteral("######0"))
                                                                    : Text(itemQuantity_));
    lblOldPrice->setText(Format(itemPrice_, QStringLiteral("######00.00")));
    // The new-price box is prefilled from newItemPrice_, not from the reference price.
    txtNewPrice->setText(Format(newItemPrice_, QStringLiteral("#######0.00")));
    txtTotalAmount->setText(Format(totalAmount_, QStringLiteral("######0.00")));
}

std::optional<double> frmPriceInOut::typedNewPrice() const {
    // Read as a whole, thousands separators included ("1,250.00" is 1250); the line's amount must
    // fit the amount column too.
    const std::optional<double> price = TypedNumber(txtNewPrice->text(), 0, kLargestAmount);
    // The price is refused if nothing was read, if it is zero, negative or NaN (the !(> 0) test),
    // or if the price times the quantity's size exceeds kLargestAmount. A quantity smaller than 1
    // in size counts as 1. For example, a quantity of 0.5 checks the price alone against the
    // limit.
    if (!price || !(*price > 0) || *price * std::max(1.0, std::fabs(itemQuantity_)) > kLargestAmount)
        return std::nullopt;
    return price;
}

void frmPriceInOut::refusePrice() {
    MsgBox(QStringLiteral("Please enter valid amount."), vbInformation, QStringLiteral("Message"));
    // The box gets back the reference price as the label shows it, with two decimals, and takes
    // the focus for another try.
    txtNewPrice->setText(lblOldPrice->text());
    txtNewPrice->setFocus(Qt::OtherFocusReason);
}

bool frmPriceInOut::txtNewPrice_Validate() {
    const std::optional<double> price = typedNewPrice();
    if (!price) {
        refusePrice();
        return false;
    }
    // For example, a quantity of 2.5 at 40.00 shows 100.00.
    txtTotalAmount->setText(Format(*price * itemQuantity_, QStringLiteral("########00.00")));
    return true;
}

void frmPriceInOut::txtNewPrice_KeyPress(int keyAscii) {
    if (keyAscii != keys::Return)
        return;
    // One check per Enter: the focus move does not validate a second time.
    movingByEnter_ = true;
    txtTotalAmount->setFocus(Qt::OtherFocusReason);
    movingByEnter_ = false;
    txtNewPrice_Validate();
}

void frmPriceInOut::txtTotalAmount_KeyPress(int keyAscii) {
    if (keyAscii == keys::Return)
        imgProceed_Click();
}

void frmPriceInOut::imgProceed_Click() {
    // Proceed takes no focus, so clicking it leaves the price box without any FocusOut check. The
    // price is therefore checked again here.
    const std::optional<double> newPrice = typedNewPrice();
    if (!newPrice) {
        refusePrice();
        return;
    }
    // The total is rewritten with Text rather than the two-decimal format, and totalAmount_ is
    // read back from that text.
    txtTotalAmount->setText(Text(*newPrice * itemQuantity_));
    itemPrice_ = *newPrice;
    totalAmount_ = Val(txtTotalAmount->text());
    // This is the only place proceeded_ becomes true. Any other close leaves it false.
    proceeded_ = true;
    unload();
}

bool frmPriceInOut::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int ascii = keyAscii(*static_cast<QKeyEvent*>(event));
        // Only Enter is taken here. Other keys reach the box.
        if (ascii == keys::Return) {
            if (watched == txtNewPrice)
                txtNewPrice_KeyPress(ascii);
            else if (watched == txtTotalAmount)
                txtTotalAmount_KeyPress(ascii);
            // Swallowing Enter keeps the box from acting on it itself.
            return true;
        }
    } else if (watched == txtNewPrice && event->type() == QEvent::FocusIn) {
        // Selecting all is queued rather than done now, so that it follows the box's own focus-in
        // handling, such as a mouse press placing the cursor.
        postToWindow(txtNewPrice, [box = txtNewPrice] { box->selectAll(); });
    } else if (watched == txtNewPrice && event->type() == QEvent::FocusOut && !movingByEnter_) {
        // The user leaving the box for the total validates it, as Enter does.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Only a Tab, Backtab or mouse move away validates. Focus lost to another window or moved
        // by code does not. The check is queued so it runs after the move completes, letting
        // refusePrice take the focus back.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason)
            postToWindow(this, [this] { txtNewPrice_Validate(); });
    }
    return PromptDialog::eventFilter(watched, event);
}

void frmPriceInOut::keyPressEvent(QKeyEvent* event) {
    // No key closes the dialog: Esc included.
    event->accept();
}

} // namespace qx
