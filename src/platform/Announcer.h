#pragma once
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <vector>

namespace qx {

// An announcing character: a small figure that shows, plays an animation, speaks in a balloon
// and hides. Requests are queued and played one after another while the program goes on; nobody
// waits for them. A double-click on the figure is its dblClick signal.
// On a stage (a widget of the window that loads it) the figure is a part of that window: it stays
// inside it, never above another window, stands in the free area the window gives it and can be
// dragged elsewhere within the stage.
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(const QString& characterId, QWidget* stage = nullptr);

    QString characterId() const { return id_; }
    void Show();
    void Play(const QString& animation);
    void Speak(const QString& text);
    void Hide();
    // Drops the requests not played yet; a queued Hide is carried out at once.
    void Stop();

    // The requests waiting, oldest first: "Show", "Play announce", "Speak <text>", "Hide".
    QStringList queuedRequests() const;
    // What the figure shows now.
    QString balloonText() const { return balloon_; }
    QString animation() const { return animation_; }
    // Plays the oldest waiting request now (the figure's own timer does this as time goes by).
    void playNext();

    // The free area of the stage where the figure stands until the user moves it (stage
    // coordinates): at its lower right, as wide as the area allows up to kWidestFigure.
    void setHome(const QRect& area);
    // The figure with its balloon beside it, at most; a narrower home makes it narrower.
    static constexpr int kWidestFigure = 260;
    bool movedByUser() const { return movedByUser_; }

signals:
    void dblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Kind { Show, Play, Speak, Hide };
    struct Request {
        Kind kind;
        QString text;
    };
    void enqueue(Kind kind, const QString& text = QString());
    void takePlace();
    void keepOnStage();

    QString id_;
    std::deque<Request> queue_;
    QTimer pace_;
    QString balloon_;
    QString animation_;
    QRect home_;
    bool movedByUser_ = false;
    QPoint grip_;
};

// The character control of a window: loads characters by id and finds them again by id, letter
// case ignored. A character not loaded is an error. Characters load onto the control's stage.
class AgentControl {
public:
    AgentControl() = default;
    AgentControl(const AgentControl&) = delete;
    AgentControl& operator=(const AgentControl&) = delete;
    // Characters go with their control, or earlier with their stage.
    ~AgentControl();

    void setStage(QWidget* stage) { stage_ = stage; }
    Announcer& Load(const QString& characterId);
    Announcer& Characters(const QString& characterId) const;
    // The control's characters, loaded or still to load, share this free area of the stage side by
    // side, the first loaded at its right (see Announcer::setHome).
    void setHome(const QRect& area);

private:
    void shareHome();

    QWidget* stage_ = nullptr;
    QRect home_;
    std::vector<QPointer<Announcer>> characters_;
};

} // namespace qx
