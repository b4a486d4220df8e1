/*
 * Signals a keyboard move by comparing the current node before and after the tree's own key
 * handling.
 */
#include "platform/KeyboardTree.h"

#include <QPointer>

namespace qx {

void KeyboardTree::keyPressEvent(QKeyEvent* event) {
    QTreeWidgetItem* const before = currentItem();
    QPointer<KeyboardTree> alive(this);
    QTreeWidget::keyPressEvent(event);
    if (alive && currentItem() && currentItem() != before)
        emit currentChangedByKey(currentItem());
}

} // namespace qx
