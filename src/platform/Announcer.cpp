/*
 * Draws and runs character figures that carry out queued requests (show, play an animation, speak
 * in a balloon, hide) one at a time on a single-shot timer. enqueue starts the timer only when it
 * is idle, and playNext carries out one request and restarts the timer with that kind's hold time
 * while more requests wait. Placement goes through takePlace, which uses the home area until the
 * user drags the figure, and keepOnStage, which keeps it inside its parent after moves and stage
 * resizes. AgentControl creates the characters on its stage, finds them by id regardless of case,
 * and splits its home area among them from the right.
 */
#include "platform/Announcer.h"

#include "components/AppError.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace qx {

namespace {

// How long each kind of request holds the figure before the next one plays.
constexpr int kPlayMs = 1200;
// Show and Hide hold the figure for kShowHideMs; Play and Speak use their own longer holds.
constexpr int kSpeakMs = 2800;
constexpr int kShowHideMs = 300;
constexpr int kFigureHeight = 96;
// The balloon font is never shrunk below this size, even when the text still does not fit.
constexpr qreal kSmallestBalloonPoints = 6.5;

// Each character has its own colour, so two figures on screen are told apart at a glance.
QColor robeColour(const QString& id) {
    // The id "merlin", in any letter case, gets one robe colour and every other id gets the other.
    return id.compare(QStringLiteral("merlin"), Qt::CaseInsensitive) == 0 ? QColor(0x4A, 0x2C, 0x8A)
                                                                          : QColor(0xF2, 0xB1, 0x1B);
}

} // namespace

Announcer::Announcer(const QString& characterId, QWidget* stage) : QWidget(stage), id_(characterId) {
    setObjectName(characterId);
    // Showing the figure does not take focus from the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setToolTip(characterId);
    setCursor(Qt::OpenHandCursor);
    resize(kWidestFigure, kFigureHeight);
    // The figure stays hidden until a Show request is played.
    QWidget::hide();
    // The filter lets the figure react to the stage being resized.
    if (stage)
        stage->installEventFilter(this);
    pace_.setSingleShot(true);
    connect(&pace_, &QTimer::timeout, this, &Announcer::playNext);
}

void Announcer::enqueue(Kind kind, const QString& text) {
    queue_.push_back({kind, text});
    // A running hold is not cut short by a new request. A request added after the queue ran dry
    // plays at once, whatever the hold of the last one.
    if (!pace_.isActive())
        pace_.start(0);
}

void Announcer::Show() { enqueue(Kind::Show); }
void Announcer::Play(const QString& animation) { enqueue(Kind::Play, animation); }
void Announcer::Speak(const QString& text) { enqueue(Kind::Speak, text); }
void Announcer::Hide() { enqueue(Kind::Hide); }

void Announcer::Stop() {
    // Only a Hide among the dropped requests hides the figure now. Otherwise the balloon stays and
    // only the animation is cleared.
    bool hide = false;
    for (const Request& request : queue_)
        hide = hide || request.kind == Kind::Hide;
    queue_.clear();
    pace_.stop();
    animation_.clear();
    if (hide) {
        balloon_.clear();
        QWidget::hide();
    }
    update();
}

QStringList Announcer::queuedRequests() const {
    QStringList requests;
    for (const Request& request : queue_) {
        switch (request.kind) {
        case Kind::Show: requests << QStringLiteral("Show"); break;
        case Kind::Play: requests << QStringLiteral("Play ") + request.text; break;
        case Kind::Speak: requests << QStringLiteral("Speak ") + request.text; break;
        case Kind::Hide: requests << QStringLiteral("Hide"); break;
        }
    }
    return requests;
}

void Announcer::playNext() {
    if (queue_.empty())
        return;
    const Request request = queue_.front();
    queue_.pop_front();
    // Show and Hide keep this default hold; Play and Speak replace it with their own.
    int holdMs = kShowHideMs;
    switch (request.kind) {
    case Kind::Show:
        takePlace();
        QWidget::show();
        raise();
        break;
    case Kind::Play:
        animation_ = request.text;
        holdMs = kPlayMs;
        break;
    case Kind::Speak:
        balloon_ = request.text;
        holdMs = kSpeakMs;
        break;
    case Kind::Hide:
        balloon_.clear();
        animation_.clear();
        QWidget::hide();
        break;
    }
    update();
    // With nothing waiting, the timer stays stopped, so the next enqueue starts it again at 0.
    if (!queue_.empty())
        pace_.start(holdMs);
}

void Announcer::setHome(const QRect& area) {
    home_ = area;
    takePlace();
}

void Announcer::takePlace() {
    if (!parentWidget())
        return;
    // Once the user has dragged the figure, or while there is no home, it is only kept inside the
    // stage.
    if (movedByUser_ || home_.isEmpty()) {
        keepOnStage();
        return;
    }
    // Never outside the free area: a smaller area makes the figure smaller rather than push it over
    // its neighbours.
    const int height = std::min(home_.height(), kFigureHeight);
    const int width = std::min(home_.width(), int(kWidestFigure));
    // The figure sits at the home's lower right; for example, a 200 by 80 home gives a 200 by 80
    // figure flush with the home's right and bottom edges.
    setGeometry(home_.right() + 1 - width, home_.bottom() + 1 - height, width, height);
    keepOnStage();
}

// Whatever moved it, the figure stays wholly within its stage.
void Announcer::keepOnStage() {
    const QWidget* stage = parentWidget();
    if (!stage)
        return;
    const QSize room = stage->size();
    resize(std::min(width(), room.width()), std::min(height(), room.height()));
    // Example: on a 300-wide stage, a 260-wide figure at x = 100 is moved to x = 40; a figure
    // wider than the stage is first narrowed to the stage's width.
    move(std::clamp(x(), 0, std::max(0, room.width() - width())), std::clamp(y(), 0, std::max(0, room.height() - height())));
}

void Announcer::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The grip is the pressed point inside the figure, so a drag keeps that point under the
    // cursor.
    grip_ = event->position().toPoint();
    event->accept();
}

void Announcer::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton) || !parentWidget()) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    move(mapToParent(event->position().toPoint() - grip_));
    // From now on takePlace ignores the home, and a later setHome no longer moves the figure.
    movedByUser_ = true;
    keepOnStage();
    event->accept();
}

bool Announcer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        keepOnStage();
    // Returning false leaves the resize to reach the stage as usual.
    return false;
}

void Announcer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor robe = robeColour(id_);
    // The figure at the right: a robe, a head and, while an animation plays, raised arms.
    const qreal h = height() - 4;
    const qreal head = h * 0.16;
    // The body stands at the right edge; with a height of 96, h is 92, the head radius is about
    // 14.7 and the body is about 50.6 wide.
    const QRectF body(width() - h * 0.7, 2, h * 0.55, h);
    QPainterPath robePath;
    robePath.moveTo(body.center().x(), body.top() + 2 * head);
    robePath.lineTo(body.right(), body.bottom());
    robePath.lineTo(body.left(), body.bottom());
    robePath.closeSubpath();
    p.setPen(QPen(robe.darker(150), 2));
    p.setBrush(robe);
    p.drawPath(robePath);
    p.setBrush(QColor(0xF5, 0xD0, 0xA9));
    p.drawEllipse(QPointF(body.center().x(), body.top() + head), head, head);
    if (!animation_.isEmpty()) {
        const qreal shoulder = body.top() + h * 0.5;
        p.drawLine(QPointF(body.center().x() - head, shoulder), QPointF(body.left() - 4, body.top() + head));
        p.drawLine(QPointF(body.center().x() + head, shoulder), QPointF(body.right() + 4, body.top() + head));
    }
    if (balloon_.isEmpty())
        return;
    // The balloon to the left of the figure.
    const QRectF bubble(2, 2, std::max(0.0, body.left() - 10), h);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0xFF, 0xFF, 0xE1));
    p.drawRoundedRect(bubble, 8, 8);
    // A narrow balloon takes a smaller type rather than lose the end of its words.
    const QRectF words = bubble.adjusted(6, 3, -6, -3);
    constexpr int kFlags = Qt::AlignCenter | Qt::TextWordWrap;
    QFont type = font();
    const auto overflows = [&](const QFont& candidate) {
        const QRectF needed = QFontMetricsF(candidate).boundingRect(words, kFlags, balloon_);
        return needed.height() > words.height() || needed.width() > words.width();
    };
    // The font shrinks in 0.5-point steps until the text fits or the size reaches
    // kSmallestBalloonPoints; for example, a 9-point font that does not fit tries 8.5, then 8.0,
    // and so on.
    while (type.pointSizeF() > kSmallestBalloonPoints && overflows(type))
        type.setPointSizeF(type.pointSizeF() - 0.5);
    p.setFont(type);
    p.drawText(words, kFlags, balloon_);
}

void Announcer::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    emit dblClick();
}

AgentControl::~AgentControl() {
    // A QPointer is null when its stage has already deleted the character, and deleting null does
    // nothing.
    for (const QPointer<Announcer>& character : characters_)
        delete character.data();
}

Announcer& AgentControl::Load(const QString& characterId) {
    auto* character = new Announcer(characterId, stage_);
    characters_.push_back(character);
    // With a home set, every present character's share is recomputed to make room for the new one.
    if (!home_.isEmpty())
        shareHome();
    return *character;
}

void AgentControl::setHome(const QRect& area) {
    home_ = area;
    shareHome();
}

void AgentControl::shareHome() {
    std::vector<Announcer*> present;
    for (const QPointer<Announcer>& character : characters_)
        if (character)
            present.push_back(character);
    if (present.empty())
        return;
    // Each share is the home width split evenly and capped at kWidestFigure; for example, 600 wide
    // with 2 characters gives 260 each (300 capped), and with 3 characters gives 200 each.
    const int share = std::min(home_.width() / int(present.size()), int(Announcer::kWidestFigure));
    int right = home_.right() + 1;
    // Characters take their places from the right edge leftwards, in the order they were loaded.
    for (Announcer* character : present) {
        character->setHome(QRect(std::max(home_.left(), right - share), home_.top(), share, home_.height()));
        right -= share;
    }
}

Announcer& AgentControl::Characters(const QString& characterId) const {
    for (const QPointer<Announcer>& character : characters_)
        if (character && character->characterId().compare(characterId, Qt::CaseInsensitive) == 0)
            return *character;
    // Characters already deleted are skipped, so asking for one of them also ends here.
    throw AppError(-2147213311, QStringLiteral("AgentControl"),
                   QStringLiteral("The character \"%1\" is not loaded.").arg(characterId));
}

} // namespace qx
