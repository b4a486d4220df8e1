#pragma once
#include "platform/Colors.h"

#include <QPalette>
#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace qx {

// The screens' twips were drawn for an 8-point sans font: the program's font becomes the desktop's
// own family at 8 points, so captions fit the controls they were drawn in. Call once, before the
// first window.
void UseDesignFont();

// Controls placed as the screens are designed: the rectangle is left, top, width and height in
// twips.
QLabel* twipsLabel(QWidget* parent, const QString& text, QRect twips);
// A label framed as a box, as the screens show the values they look up.
QLabel* twipsBoxLabel(QWidget* parent, QRect twips, const QString& text = QString());
// Buttons never become the dialog's default: Enter belongs to the grid and the editors.
QPushButton* twipsButton(QWidget* parent, const QString& caption, QRect twips, const QString& toolTip = QString());
// A look-up button beside a box, showing the style's look-up picture in place of a caption.
QPushButton* twipsPictureButton(QWidget* parent, QRect twips, const QString& toolTip = QString());
// A text box for typing.
QLineEdit* twipsLineEdit(QWidget* parent, QRect twips);

// Moves a control to a rectangle given in twips.
void setTwipsGeometry(QWidget* widget, int left, int top, int width, int height);
void setTwipsGeometry(QWidget* widget, QRect twips);
// A control made elsewhere (a frame, a check box, a grid), moved to its rectangle and handed back.
template <typename Control>
Control* twipsPlaced(Control* control, QRect twips) {
    setTwipsGeometry(control, twips);
    return control;
}
// A label that shows a value, sunken as the screens' value boxes are, one text line high.
QLabel* twipsValueLabel(QWidget* parent, int left, int top, int width, Qt::Alignment alignment = Qt::AlignLeft);

// One palette role of a control painted in a colour (&HBBGGRR or a colour-scheme entry).
void paintRole(QWidget* widget, QPalette::ColorRole role, ColorValue color);

} // namespace qx
