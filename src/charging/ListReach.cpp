/*
 * Builds the list-cut notice and a hidden label that carries it, with the count taken from
 * hospitaldb::kCashListReachLines and shown with thousands separators.
 */
#include "charging/ListReach.h"

#include "hospitaldb/CashListReach.h"
#include "platform/Values.h"

#include <QLabel>

namespace qx {

QString ListReachWords() {
    return QStringLiteral("showing the newest %1 \u2014 narrow the search")
        .arg(Format(hospitaldb::kCashListReachLines, QStringLiteral("#,##0")));
}

QLabel* NewListReachLabel(QWidget* parent) {
    auto* label = new QLabel(ListReachWords(), parent);
    label->setObjectName(QStringLiteral("lblListReach"));
    label->setContentsMargins(4, 0, 4, 0);
    label->hide();
    return label;
}

} // namespace qx
