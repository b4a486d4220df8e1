#include "WindowLayout.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <algorithm>
#include <functional>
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

// Whether a caption holds "&" meant as a mark (before a letter or digit, or doubled), which a
// label without a buddy draws as it stands; "&" between words is the text's own.
bool marksAccessKey(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text.at(i) == u'&' && (text.at(i + 1).isLetterOrNumber() || text.at(i + 1) == u'&'))
            return true;
    return false;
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
            } else if (marksAccessKey(text)) {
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

// A control a keyboard user works: a box that takes typing, a list, a grid or a button (a
// toolbar's buttons answer to the menus' keys instead).
bool isTabStop(const QWidget* w) {
    if (auto* edit = qobject_cast<const QLineEdit*>(w))
        return !edit->isReadOnly();
    if (auto* text = qobject_cast<const QTextEdit*>(w))
        return !text->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return !plain->isReadOnly();
    if (qobject_cast<const QAbstractButton*>(w))
        return !qobject_cast<const QToolBar*>(w->parentWidget());
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || QByteArray(w->metaObject()->className()) == "qx::FlexGrid";
}

// The enabled controls of the window a user can see and work, the outermost of nested ones (a
// combo box's own edit box counts as the combo box).
QList<QWidget*> workableControls(QWidget& window) {
    QList<QWidget*> controls;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->window() != &window || !w->isVisible() || !w->isEnabled() || !isTabStop(w))
            continue;
        bool nested = false;
        for (QWidget* up = w->parentWidget(); up && up != &window && !nested; up = up->parentWidget())
            nested = isTabStop(up);
        if (!nested)
            controls << w;
    }
    return controls;
}

bool exclusiveTogether(const QAbstractButton* a, const QAbstractButton* b) {
    if (!qobject_cast<const QRadioButton*>(a) || !qobject_cast<const QRadioButton*>(b))
        return false;
    if (a->group() || b->group())
        return a->group() == b->group() && a->group()->exclusive();
    return a->autoExclusive() && b->autoExclusive() && a->parentWidget() == b->parentWidget();
}

// Tab reaches a control when it lands on it, inside it or on the control it hands its focus to;
// an exclusive set of option buttons is one stop, as arrows move within it.
bool reachedByTab(const QWidget* control, const QList<QWidget*>& ring) {
    for (const QWidget* stop : ring) {
        if (stop == control || control->isAncestorOf(stop))
            return true;
        for (const QWidget* proxy = control->focusProxy(); proxy; proxy = proxy->focusProxy())
            if (proxy == stop)
                return true;
        // A grid is worked through the editor it opens over its cell.
        if (stop->parentWidget() == control->parentWidget() && control->geometry().contains(stop->geometry()) &&
            (qobject_cast<const QAbstractItemView*>(control) || QByteArray(control->metaObject()->className()) == "qx::FlexGrid"))
            return true;
        auto* a = qobject_cast<const QAbstractButton*>(control);
        auto* b = qobject_cast<const QAbstractButton*>(stop);
        if (a && b && exclusiveTogether(a, b))
            return true;
    }
    return false;
}

// The two controls as the closest container both lie in sees them: a control inside a frame
// counts as its frame there, so a frame is read as a whole.
std::pair<const QWidget*, const QWidget*> underCommonContainer(const QWidget* a, const QWidget* b) {
    for (const QWidget* upA = a; upA->parentWidget(); upA = upA->parentWidget())
        for (const QWidget* upB = b; upB->parentWidget(); upB = upB->parentWidget())
            if (upA->parentWidget() == upB->parentWidget())
                return {upA, upB};
    return {a, b};
}

// Whether a step of Tab from `from` to `to` clearly goes against reading order: to a control
// wholly above, or wholly to the left within the same row.
bool stepsBack(const QWidget* from, const QWidget* to) {
    const auto [a, b] = underCommonContainer(from, to);
    if (a == b)
        return false;
    const QRect was = a->geometry();
    const QRect next = b->geometry();
    const int shared = std::min(was.bottom(), next.bottom()) - std::max(was.top(), next.top());
    const bool sameRow = shared >= std::min(was.height(), next.height()) / 2;
    constexpr int kSlack = 2;
    if (sameRow)
        return next.right() <= was.left() + kSlack;
    return next.bottom() <= was.top() + kSlack;
}

// A button that runs a command, as against a field's own look-up button ("..." or a picture).
bool isCommandButton(const QWidget* w) {
    auto* button = qobject_cast<const QPushButton*>(w);
    return button && !button->text().isEmpty() && button->text() != QStringLiteral("...");
}

void pressTab(QWidget* target) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
}

} // namespace

QStringList layoutProblems(QWidget& window) { return Inspector(window).run(); }

QStringList tabWalkProblems(QWidget& window, const std::function<qsizetype()>& messagesShown) {
    QStringList problems;
    const QList<QWidget*> controls = workableControls(window);
    if (controls.isEmpty())
        return problems;
    const auto activate = [&window] {
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
    };
    activate();
    QWidget* start = QApplication::focusWidget();
    if (!start || start->window() != &window)
        return {QStringLiteral("no control has the focus when the window opens")};

    const auto allReached = [&](const QList<QWidget*>& ring) {
        for (QWidget* control : controls)
            if (control->isVisible() && control->isEnabled() && !reachedByTab(control, ring))
                return false;
        return true;
    };
    QPointer<QWidget> open(&window);
    QList<QWidget*> ring{start};
    bool heldByValidation = false;
    constexpr int kMostStops = 400;
    while (ring.size() < kMostStops) {
        QWidget* from = ring.back();
        const qsizetype messagesBefore = messagesShown ? messagesShown() : 0;
        pressTab(from);
        if (!open)
            return problems;
        QWidget* to = QApplication::focusWidget();
        // A look-up the box opened on leaving has closed: the window is active again.
        if (!to || to->window() != &window) {
            activate();
            to = QApplication::focusWidget();
        }
        if (!to || to->window() != &window) {
            problems << QStringLiteral("Tab from %1 leaves the window").arg(describe(from));
            break;
        }
        if (to == from) {
            // A box validated when it is left keeps the focus and says why.
            heldByValidation = messagesShown && messagesShown() > messagesBefore;
            if (!heldByValidation && !allReached(ring))
                problems << QStringLiteral("Tab stays in %1").arg(describe(from));
            break;
        }
        if (to == start)
            break;
        if (ring.contains(to)) {
            problems << QStringLiteral("Tab from %1 goes round to %2 and never back to %3")
                            .arg(describe(from), describe(to), describe(start));
            break;
        }
        ring << to;
    }
    // The fields are walked in reading order, and so are the command buttons, which may come
    // after the fields wherever they stand. Round each ring reading order goes back to the top
    // once; where the walk starts is the window's own choice.
    for (const bool commands : {false, true}) {
        QList<QWidget*> stops;
        for (QWidget* stop : ring)
            if (isCommandButton(stop) == commands)
                stops << stop;
        QStringList backSteps;
        for (qsizetype i = 0; i < stops.size() && stops.size() > 1; ++i) {
            const QWidget* next = stops[(i + 1) % stops.size()];
            if (stepsBack(stops[i], next))
                backSteps << QStringLiteral("Tab goes back from %1 to %2").arg(describe(stops[i]), describe(next));
        }
        if (backSteps.size() > 1)
            problems << backSteps;
    }
    if (heldByValidation)
        return problems;
    for (QWidget* control : controls)
        if (control->isVisible() && control->isEnabled() && !reachedByTab(control, ring))
            problems << QStringLiteral("Tab never reaches %1").arg(describe(control));
    return problems;
}

} // namespace qx::test
