#include "WindowLayout.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextDocument>
#include <algorithm>
#include <map>
#include <utility>

namespace qx::test {

namespace {

// A caption as drawn where "&" marks an access key: the marks go, "&&" draws one "&".
QString shownCaption(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&' && i + 1 < text.size())
            ++i;
        shown += text.at(i);
    }
    return shown;
}

// The access key a caption marks, or a null character.
QChar accessKey(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != u'&')
            continue;
        if (text.at(i + 1) != u'&')
            return text.at(i + 1).toUpper();
        ++i;
    }
    return {};
}

QString describe(const QWidget* w) {
    QString caption;
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        caption = b->text();
    else if (auto* l = qobject_cast<const QLabel*>(w))
        caption = l->text();
    else if (auto* g = qobject_cast<const QGroupBox*>(w))
        caption = g->title();
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (!caption.isEmpty())
        name += QStringLiteral(" \"") + caption.left(40) + u'"';
    const QRect g = w->geometry();
    // Twips, as the screens are designed.
    return name + QStringLiteral(" [%1,%2 %3x%4]").arg(g.x() * 15).arg(g.y() * 15).arg(g.width() * 15).arg(g.height() * 15);
}

bool isContainer(const QWidget* w) {
    if (qobject_cast<const QGroupBox*>(w))
        return true;
    const QByteArray cls = w->metaObject()->className();
    return cls == "QWidget" || cls == "QFrame" || cls == "QStackedWidget" || cls == "QTabWidget";
}

// The widest line of a caption in the control's font.
int captionWidth(const QWidget* w, const QString& caption) {
    int widest = 0;
    for (const QString& line : caption.split(u'\n'))
        widest = std::max(widest, w->fontMetrics().horizontalAdvance(line));
    return widest;
}

class Inspector {
public:
    explicit Inspector(QWidget& window) : window_(window) {}

    QStringList run() {
        checkContainer(&window_);
        for (const auto& [key, owners] : keys_)
            if (owners.size() > 1)
                problems_ << QStringLiteral("access key Alt+%1 used by %2").arg(key, owners.join(QStringLiteral(", ")));
        return problems_;
    }

private:
    void checkContainer(QWidget* container) {
        QList<QWidget*> shown;
        for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isWindow() || !child->isVisible() || child->width() <= 0 || child->height() <= 0)
                continue;
            // A plain panel may be larger than the window; what counts is where its controls land.
            const bool panel = isContainer(child) && !qobject_cast<QGroupBox*>(child);
            if (!panel) {
                shown << child;
                const QRect inWindow(child->mapTo(&window_, QPoint(0, 0)), child->size());
                if (!window_.rect().contains(inWindow))
                    problems_ << QStringLiteral("%1 lies outside the window").arg(describe(child));
                else if (qobject_cast<QGroupBox*>(container) && !container->rect().contains(child->geometry()))
                    problems_ << QStringLiteral("%1 lies outside %2").arg(describe(child), describe(container));
            }
            checkCaption(child);
            if (isContainer(child))
                checkContainer(child);
        }
        for (qsizetype i = 0; i < shown.size(); ++i)
            for (qsizetype j = i + 1; j < shown.size(); ++j)
                if (overlapHides(shown[i], shown[j]))
                    problems_ << QStringLiteral("%1 overlaps %2").arg(describe(shown[i]), describe(shown[j]));
    }

    // Two sibling controls that share pixels, except where the screens mean it: a frame drawn
    // around controls that lie wholly inside it, a grid's in-place editor wholly over the grid, a
    // control touching a frame's border line.
    static bool overlapHides(const QWidget* a, const QWidget* b) {
        const QRect shared = a->geometry().intersected(b->geometry());
        if (shared.isEmpty())
            return false;
        for (const auto& [outer, inner] : {std::pair{a, b}, std::pair{b, a}}) {
            const bool frame = qobject_cast<const QGroupBox*>(outer) != nullptr;
            const bool grid = QByteArray(outer->metaObject()->className()) == "qx::FlexGrid";
            if ((frame || grid) && outer->geometry().contains(inner->geometry()))
                return false;
            if (frame && (shared.height() <= 2 || shared.width() <= 2))
                return false;
        }
        return true;
    }

    void cut(QWidget* w) { problems_ << QStringLiteral("%1 cuts its caption").arg(describe(w)); }

    void addKey(QWidget* w, const QString& caption) {
        const QChar key = accessKey(caption);
        if (!key.isNull())
            keys_[QString(key)] << describe(w);
    }

    void checkCaption(QWidget* w) {
        const QStyle* style = w->style();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString text = label->text();
            if (text.isEmpty() || label->textFormat() == Qt::RichText ||
                (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
                return;
            QString shown = text;
            if (label->buddy()) {
                shown = shownCaption(text);
                addKey(w, text);
            } else if (text.contains(u'&')) {
                problems_ << QStringLiteral("%1 draws \"&\"").arg(describe(w));
            }
            const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                              -label->margin());
            if (label->wordWrap()) {
                if (label->heightForWidth(label->width()) > label->height())
                    cut(w);
            } else {
                const int indent = label->indent() >= 0 ? label->indent()
                                   : label->frameWidth() > 0 ? label->fontMetrics().horizontalAdvance(u'x') / 2
                                                             : 0;
                if (captionWidth(label, shown) + indent > room.width())
                    cut(w);
            }
            return;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            const QString text = button->text();
            if (text.isEmpty())
                return;
            addKey(w, text);
            int needed = captionWidth(button, shownCaption(text));
            if (!button->icon().isNull())
                needed += button->iconSize().width() + 4;
            if (qobject_cast<QCheckBox*>(button))
                needed += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
                          style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
            else if (qobject_cast<QRadioButton*>(button))
                needed += style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button) +
                          style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
            else
                needed += 6;  // the button's own frame
            if (needed > button->width())
                cut(w);
            return;
        }
        if (auto* group = qobject_cast<QGroupBox*>(w)) {
            if (group->title().isEmpty())
                return;
            addKey(w, group->title());
            if (captionWidth(group, shownCaption(group->title())) + 16 > group->width())
                cut(w);
        }
    }

    QWidget& window_;
    QStringList problems_;
    std::map<QString, QStringList> keys_;
};

} // namespace

QStringList layoutProblems(QWidget& window) { return Inspector(window).run(); }

} // namespace qx::test
