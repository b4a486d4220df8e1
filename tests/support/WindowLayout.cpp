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
#include <QPainter>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <algorithm>
#include <cmath>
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
    return cls == "QWidget" || cls == "QFrame" || cls == "QStackedWidget" || cls == "QTabWidget" || cls == "QToolBar";
}

bool layoutHolds(QLayout* layout, const QWidget* w) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w || (item->layout() && layoutHolds(item->layout(), w)))
            return true;
    }
    return false;
}

// Whether a layout sizes the control (from the font as the desktop draws it), as against a
// control placed at fixed twips.
bool placedByLayout(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    return parent && parent->layout() && layoutHolds(parent->layout(), w);
}

// The columns a line's glyphs cover when drawn at x = 0 in a font, as the painter draws them
// (antialiasing included): from the first inked column to one past the last.
std::pair<int, int> inkColumns(const QFont& font, const QString& line) {
    const QFontMetricsF metrics(font);
    const int pad = int(metrics.height()) + 4;
    QImage image(int(std::ceil(metrics.horizontalAdvance(line))) + 2 * pad, int(std::ceil(metrics.height())) + 2 * pad,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(pad, pad + metrics.ascent()), line);
    painter.end();
    int first = image.width();
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] != qRgb(255, 255, 255)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    }
    if (last < 0)
        return {0, 0};
    return {first - pad, last + 1 - pad};
}

// How far a caption's widest line reaches when drawn from x = 0: its pen's advance, and the
// columns its glyphs ink (a "T" may reach left of 0), in the font the control resolves once
// polished (a style sheet's font included). A desktop that hints the font fully rounds each
// glyph's advance to whole pixels, which makes a line a few pixels wider: a control at fixed
// twips must hold the wider of the two (one a layout places is sized from the desktop's own
// metrics).
struct TextReach {
    int advance = 0;
    int shownAdvance = 0;  // without the trailing blanks, which draw nothing
    int firstInk = 0;
    int endInk = 0;
    int width() const { return std::max(endInk, shownAdvance) - std::min(0, firstInk); }
};

TextReach captionReach(QWidget* w, const QString& caption) {
    w->ensurePolished();
    QList<QFont> fonts{w->font()};
    if (!placedByLayout(w)) {
        fonts << w->font();
        fonts.back().setHintingPreference(QFont::PreferFullHinting);
    }
    TextReach reach;
    for (const QFont& font : fonts) {
        const QFontMetricsF metrics(font, w);
        for (const QString& line : caption.split(u'\n')) {
            if (line.isEmpty())
                continue;
            const auto [first, end] = inkColumns(font, line);
            reach.advance = std::max(reach.advance, int(std::ceil(metrics.horizontalAdvance(line) - 0.01)));
            QString shown = line;
            while (shown.endsWith(u' '))
                shown.chop(1);
            reach.shownAdvance =
                std::max(reach.shownAdvance, int(std::ceil(metrics.horizontalAdvance(shown) - 0.01)));
            reach.firstInk = std::min(reach.firstInk, first);
            reach.endInk = std::max(reach.endInk, end);
        }
    }
    return reach;
}

int captionWidth(QWidget* w, const QString& caption) { return captionReach(w, caption).width(); }

// Where a label draws its text: inside its frame and margin, less the indent on the side it is
// aligned to (a framed label without an indent of its own keeps half an "x" off its frame).
QRect labelTextRoom(const QLabel* label) {
    const int margin = label->margin();
    QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0)
        indent = label->fontMetrics().horizontalAdvance(u'x') / 2 - margin;
    const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    if (indent > 0) {
        if (align & Qt::AlignLeft)
            room.setLeft(room.left() + indent);
        if (align & Qt::AlignRight)
            room.setRight(room.right() - indent);
    }
    return room;
}

// Whether a one-line label cuts its text: the text's advance must fit where the label draws
// text, and its ink must stay inside the frame (a margin or indent may hold a glyph that reaches
// beyond the pen), but for the antialiased pixel a "T" sets left of its pen.
bool labelCutsLine(QLabel* label, const QString& text) {
    const TextReach reach = captionReach(label, text);
    const QRect room = labelTextRoom(label);
    if (reach.shownAdvance > room.width())
        return true;
    const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    int start = room.left();
    if (align & Qt::AlignRight)
        start = room.right() + 1 - reach.advance;
    else if (align & Qt::AlignHCenter)
        start = room.left() + (room.width() - reach.advance) / 2;
    const int frame = label->frameWidth();
    constexpr int kFringe = 1;
    return start + reach.firstInk < frame - kFringe || start + reach.endInk > label->width() - frame;
}

// Where a line edit draws its text: inside its frame, its text margins and the edit's own two
// pixels each side.
QRect lineEditTextRoom(const QLineEdit* edit) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    room = room.marginsRemoved(edit->textMargins());
    constexpr int kEditOwnMargin = 2;
    return room.adjusted(kEditOwnMargin, 0, -kEditOwnMargin, 0);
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
    // A hidden control given a place of its own (not a layout's, not the default of a control
    // never placed) shows its caption there once the window shows it (a frame of discounts, a
    // legend): its caption is measured too.
    static bool placedAtTwips(const QWidget* w) {
        return w->width() > 0 && w->height() > 0 && w->testAttribute(Qt::WA_Resized) && !placedByLayout(w);
    }

    void checkHiddenCaptions(QWidget* container) {
        for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isWindow() || !placedAtTwips(child))
                continue;
            checkCaption(child, false);
            if (isContainer(child))
                checkHiddenCaptions(child);
        }
    }

    void checkContainer(QWidget* container) {
        QList<QWidget*> shown;
        for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isWindow() || child->width() <= 0 || child->height() <= 0)
                continue;
            if (!child->isVisible()) {
                if (placedAtTwips(child)) {
                    checkCaption(child, false);
                    if (isContainer(child))
                        checkHiddenCaptions(child);
                }
                continue;
            }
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
            checkCaption(child, true);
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

    void cut(QWidget* w) {
        problems_ << QStringLiteral("%1 cuts its caption%2").arg(describe(w), w->isVisible() ? QString() : QStringLiteral(" (when shown)"));
    }

    void addKey(QWidget* w, const QString& caption) {
        const QChar key = accessKey(caption);
        if (!key.isNull())
            keys_[QString(key)] << describe(w);
    }

    // Access keys count only for the controls shown.
    void checkCaption(QWidget* w, bool visible) {
        const QStyle* style = w->style();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString text = label->text();
            if (text.isEmpty() || label->textFormat() == Qt::RichText ||
                (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
                return;
            QString shown = text;
            if (label->buddy()) {
                shown = shownCaption(text);
                if (visible)
                    addKey(w, text);
            } else if (marksAccessKey(text)) {
                problems_ << QStringLiteral("%1 draws \"&\"").arg(describe(w));
            }
            if (label->wordWrap()) {
                if (label->heightForWidth(label->width()) > label->height())
                    cut(w);
            } else if (labelCutsLine(label, shown)) {
                cut(w);
            }
            return;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            const QString text = button->text();
            if (text.isEmpty())
                return;
            if (visible)
                addKey(w, text);
            int needed = captionWidth(button, shownCaption(text));
            if (!button->icon().isNull())
                needed += button->iconSize().width() + 4;
            // The room the style leaves the caption: beside the check mark, or inside the
            // button's frame.
            QStyleOptionButton option;
            option.initFrom(button);
            option.rect = button->rect();
            option.text = text;
            QStyle::SubElement room = QStyle::SE_PushButtonContents;
            if (qobject_cast<QCheckBox*>(button)) {
                room = QStyle::SE_CheckBoxContents;
            } else if (qobject_cast<QRadioButton*>(button)) {
                room = QStyle::SE_RadioButtonContents;
            } else if (auto* push = qobject_cast<QPushButton*>(button)) {
                if (push->isFlat())
                    option.features |= QStyleOptionButton::Flat;
                if (push->isDefault() || push->autoDefault())
                    option.features |= QStyleOptionButton::AutoDefaultButton;
            }
            if (needed > style->subElementRect(room, &option, button).width())
                cut(w);
            return;
        }
        // A box that shows a value it looked up (read-only) must show it whole; a box for typing
        // scrolls as the user types.
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (edit->isReadOnly() && !edit->text().isEmpty() && edit->echoMode() == QLineEdit::Normal &&
                captionWidth(edit, edit->text()) > lineEditTextRoom(edit).width())
                problems_ << QStringLiteral("%1 cuts its value \"%2\"").arg(describe(w), edit->text());
            return;
        }
        if (auto* group = qobject_cast<QGroupBox*>(w)) {
            if (group->title().isEmpty())
                return;
            if (visible)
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
            // Nothing typed yet: a box that holds the focus then is a trap.
            auto* edit = qobject_cast<QLineEdit*>(from);
            if (heldByValidation && edit && edit->text().trimmed().isEmpty())
                problems << QStringLiteral("Tab from the empty %1 is held (%2 boxes or lists)")
                                .arg(describe(from))
                                .arg(messagesShown() - messagesBefore);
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
