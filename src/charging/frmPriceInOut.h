#pragma once
#include "charging/PromptDialog.h"

#include <QVector>
#include <optional>

class QLabel;
class QLineEdit;
class QFrame;

namespace qx {

class PictureButton;

// Overrides one line's unit price: shows the line and its reference price, takes a positive new
// price and returns it with the new amount. Proceed closes it only on a valid price; closed any
// other way it answers that nothing was proceeded with.
class frmPriceInOut : public PromptDialog {
    Q_OBJECT
public:
    explicit frmPriceInOut(QWidget* parent = nullptr);

    double NewItemPrice() const { return newItemPrice_; }
    void setNewItemPrice(double value) { newItemPrice_ = value; }
    double ItemPrice() const { return itemPrice_; }
    void setItemPrice(double value) { itemPrice_ = value; }
    // The line's quantity, a part one included.
    double ItemQuantity() const { return itemQuantity_; }
    void setItemQuantity(double value) { itemQuantity_ = value; }
    QString ItemDesc() const { return itemDesc_; }
    void setItemDesc(const QString& value) { itemDesc_ = value; }
    double TotalAmount() const { return totalAmount_; }
    void setTotalAmount(double value) { totalAmount_ = value; }
    // Whether the dialog was closed through Proceed with a valid price.
    bool Proceeded() const { return proceeded_; }

    QLabel* lblCaption = nullptr;
    QLabel* lblDesc = nullptr;
    QVector<QLabel*> Label1;
    QLabel* lblQuantity = nullptr;
    QLabel* lblOldPrice = nullptr;
    QFrame* Shape1 = nullptr;
    QLineEdit* txtNewPrice = nullptr;
    QLineEdit* txtTotalAmount = nullptr;
    PictureButton* imgProceed = nullptr;

    void Form_Load() override;
    // The price check of the new-price box; false after refusing the price.
    bool txtNewPrice_Validate();
    void txtNewPrice_KeyPress(int keyAscii);
    void txtTotalAmount_KeyPress(int keyAscii);
    void imgProceed_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The new price typed, when it is a valid one.
    std::optional<double> typedNewPrice() const;
    void refusePrice();

    double newItemPrice_ = 0;
    double itemPrice_ = 0;
    double itemQuantity_ = 0;
    QString itemDesc_;
    double totalAmount_ = 0;
    bool proceeded_ = false;
    bool movingByEnter_ = false;
};

} // namespace qx
