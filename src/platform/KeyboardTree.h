#pragma once
#include <QTreeWidget>

namespace qx {

// A tree whose current node the user can move from the keyboard (arrows, Home/End, Page keys,
// type-ahead) as well as by clicking. Each such move is told once, so that a keyboard move does
// what a click on the node does; a node the program makes current itself is not told.
class KeyboardTree : public QTreeWidget {
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;

signals:
    void currentChangedByKey(QTreeWidgetItem* node);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace qx
