/*
 * Helpers that make labels, buttons and line edits placed by rectangles in twips, converted to
 * pixels through twipsToPixels, and that set the application font and a widget's palette colour.
 */
#include "platform/TwipsControls.h"

#include <QApplication>
#include <QFont>

#include "platform/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace qx {

// Keeps the application font's family and changes only its size, to 8 points.
void UseDesignFont() {
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);
}


QLabel* twipsLabel(QWidget* parent, const QString& text, QRect twips) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(twipsToPixels(twips.x(), twips.y(), twips.width(), twips.height()));
    return l;
}

QLabel* twipsBoxLabel(QWidget* parent, QRect twips, const QString& text) {
    QLabel* l = twipsLabel(parent, text, twips);
    l->setFrameShape(QFrame::Box);
    return l;
}

// Auto-default is off, so the button never becomes a dialog's default when it takes the focus.
QPushButton* twipsButton(QWidget* parent, const QString& caption, QRect twips, const QString& toolTip) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    if (!toolTip.isEmpty())
        b->setToolTip(toolTip);
    b->setGeometry(twipsToPixels(twips.x(), twips.y(), twips.width(), twips.height()));
    return b;
}

// A captionless button showing the style's standard file-dialog contents-view icon; parent must
// not be null, because its style is read.
QPushButton* twipsPictureButton(QWidget* parent, QRect twips, const QString& toolTip) {
    QPushButton* b = twipsButton(parent, QString(), twips, toolTip);
    b->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    return b;
}

QLineEdit* twipsLineEdit(QWidget* parent, QRect twips) {
    auto* box = new QLineEdit(parent);
    setTwipsGeometry(box, twips);
    return box;
}

void setTwipsGeometry(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(twipsToPixels(left, top, width, height));
}

void setTwipsGeometry(QWidget* widget, QRect twips) {
    setTwipsGeometry(widget, twips.x(), twips.y(), twips.width(), twips.height());
}

// A sunken panel one value high (315 twips), always vertically centred whatever alignment is
// passed.
QLabel* twipsValueLabel(QWidget* parent, int left, int top, int width, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(alignment | Qt::AlignVCenter);
    setTwipsGeometry(label, left, top, width, 315);
    return label;
}

// Starts from the widget's current palette so that only the given role changes.
void paintRole(QWidget* widget, QPalette::ColorRole role, ColorValue color) {
    QPalette palette = widget->palette();
    palette.setColor(role, toQColor(color));
    widget->setPalette(palette);
}

} // namespace qx
