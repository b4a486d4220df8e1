/*
 * Turns a keys string into KeyStrokes and sends each one as a press and a release to the focused
 * widget. In the string, + ^ % prefix Shift, Ctrl and Alt, parentheses group keys and braces name
 * keys. send appends to pending_ and either drains it at once or schedules deliveries one stroke
 * at a time, with scheduled_ keeping one delivery in flight.
 */
#include "platform/QtKeySender.h"
#include "components/AppError.h"
#include "components/WaitHold.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace qx {

namespace {

// Every malformed keys string throws this one AppError.
[[noreturn]] void invalidKeys() {
    throw AppError(5, QStringLiteral("prjQuillax"), QStringLiteral("Invalid procedure call or argument"));
}

// Looks a name up case-insensitively, then tries F1 to F16, then a single character taken
// literally; anything else throws. Only Tab, Enter, Escape and Backspace carry text.
KeyStroke namedKey(const QString& name) {
    static const QHash<QString, KeyStroke> keys = {
        {QStringLiteral("TAB"), {Qt::Key_Tab, {}, QStringLiteral("\t")}},
        {QStringLiteral("ENTER"), {Qt::Key_Return, {}, QStringLiteral("\r")}},
        {QStringLiteral("HOME"), {Qt::Key_Home, {}, {}}},
        {QStringLiteral("END"), {Qt::Key_End, {}, {}}},
        {QStringLiteral("PGUP"), {Qt::Key_PageUp, {}, {}}},
        {QStringLiteral("PGDN"), {Qt::Key_PageDown, {}, {}}},
        {QStringLiteral("UP"), {Qt::Key_Up, {}, {}}},
        {QStringLiteral("DOWN"), {Qt::Key_Down, {}, {}}},
        {QStringLiteral("LEFT"), {Qt::Key_Left, {}, {}}},
        {QStringLiteral("RIGHT"), {Qt::Key_Right, {}, {}}},
        {QStringLiteral("ESC"), {Qt::Key_Escape, {}, QStringLiteral("\x1b")}},
        {QStringLiteral("ESCAPE"), {Qt::Key_Escape, {}, QStringLiteral("\x1b")}},
        {QStringLiteral("BACKSPACE"), {Qt::Key_Backspace, {}, QStringLiteral("\b")}},
        {QStringLiteral("BS"), {Qt::Key_Backspace, {}, QStringLiteral("\b")}},
        {QStringLiteral("BKSP"), {Qt::Key_Backspace, {}, QStringLiteral("\b")}},
        {QStringLiteral("DELETE"), {Qt::Key_Delete, {}, {}}},
        {QStringLiteral("DEL"), {Qt::Key_Delete, {}, {}}},
        {QStringLiteral("INSERT"), {Qt::Key_Insert, {}, {}}},
        {QStringLiteral("INS"), {Qt::Key_Insert, {}, {}}},
        {QStringLiteral("HELP"), {Qt::Key_Help, {}, {}}},
    };
    const QString upper = name.toUpper();
    if (auto it = keys.find(upper); it != keys.end())
        return *it;
    // Example: "f12" gives n = 12 and key F1 + 11; "F17" or "FX" throws.
    if (upper.size() >= 2 && upper[0] == u'F') {
        bool ok = false;
        const int n = upper.mid(1).toInt(&ok);
        if (ok && n >= 1 && n <= 16)
            return {Qt::Key_F1 + n - 1, {}, {}};
    }
    if (name.size() == 1)
        return {QChar(name[0]).toUpper().unicode(), {}, name};
    invalidKeys();
}

// A plain character is its own key and "~" is Enter; "A" gives key A with Shift and text "A", and
// "a" gives the same key without Shift.
KeyStroke characterKey(QChar c) {
    if (c == u'~')
        return namedKey(QStringLiteral("ENTER"));
    KeyStroke stroke{c.toUpper().unicode(), {}, QString(c)};
    if (c.isLetter() && c.isUpper())
        stroke.modifiers = Qt::ShiftModifier;
    return stroke;
}

// Shift turns Tab into Backtab with no text; Ctrl or Alt strip the text, so "^c" types nothing.
void applyModifiers(KeyStroke& stroke, Qt::KeyboardModifiers modifiers) {
    stroke.modifiers |= modifiers;
    if (stroke.key == Qt::Key_Tab && (modifiers & Qt::ShiftModifier)) {
        stroke.key = Qt::Key_Backtab;
        stroke.text.clear();
    }
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
        stroke.text.clear();
}

} // namespace

// Prefixes build up until the next key or group and then reset: "+^a" is one Ctrl+Shift A, while
// "+ab" shifts only the a.
QList<KeyStroke> QtKeySender::parse(const QString& keys) {
    QList<KeyStroke> strokes;
    Qt::KeyboardModifiers modifiers;
    for (int i = 0; i < keys.size(); ++i) {
        const QChar c = keys[i];
        if (c == u'+') { modifiers |= Qt::ShiftModifier; continue; }
        if (c == u'^') { modifiers |= Qt::ControlModifier; continue; }
        if (c == u'%') { modifiers |= Qt::AltModifier; continue; }
        // Pending modifiers apply to every stroke of the group, so "+(ab)" shifts both; the first
        // ")" closes the group, so nested groups throw.
        if (c == u'(') {
            const qsizetype close = keys.indexOf(u')', i + 1);
            if (close < 0) invalidKeys();
            for (KeyStroke stroke : parse(keys.mid(i + 1, close - i - 1))) {
                applyModifiers(stroke, modifiers);
                strokes << stroke;
            }
            modifiers = {};
            i = int(close);
            continue;
        }
        if (c == u')' || c == u'}') invalidKeys();
        int repeat = 1;
        KeyStroke stroke;
        if (c == u'{') {
            // "{}}" names the closing brace itself.
            qsizetype close = keys.indexOf(u'}', i + 2);
            if (i + 1 < keys.size() && keys[i + 1] == u'}') close = i + 2;
            // Rejects an unclosed brace and a bare "{}", whose pinned close is past the end or is
            // not a brace.
            if (close < 0 || close >= keys.size() || keys[close] != u'}') invalidKeys();
            QString name = keys.mid(i + 1, close - i - 1);
            // A trailing count repeats the key: "{LEFT 3}" gives three strokes and "{LEFT 0}"
            // gives none.
            if (const qsizetype blank = name.lastIndexOf(u' '); blank > 0) {
                bool ok = false;
                repeat = name.mid(blank + 1).toInt(&ok);
                if (!ok || repeat < 0) invalidKeys();
                name = name.left(blank);
            }
            stroke = namedKey(name);
            i = int(close);
        } else {
            stroke = characterKey(c);
        }
        applyModifiers(stroke, modifiers);
        modifiers = {};
        // Modifiers are applied before repeating, so "+{TAB 2}" sends two Backtabs.
        for (int r = 0; r < repeat; ++r)
            strokes << stroke;
    }
    return strokes;
}

// With wait, every pending stroke, including ones queued earlier, goes out now, with events
// processed after each so that its effects settle before the next.
void QtKeySender::send(const QString& keys, bool wait) {
    const QList<KeyStroke> strokes = parse(keys);
    pending_.insert(pending_.end(), strokes.begin(), strokes.end());
    if (!wait) {
        schedule();
        return;
    }
    while (!pending_.empty()) {
        deliverNext();
        QCoreApplication::processEvents();
    }
}

// The posted delivery calls schedule again, so strokes go out one per posted call until pending_
// empties, letting other events run between keys.
void QtKeySender::schedule() {
    if (scheduled_ || pending_.empty())
        return;
    scheduled_ = true;
    // Held while a command waits, so that no key moves the focus before the command's look-up answered.
    postToWindow(this, [this] {
        scheduled_ = false;
        deliverNext();
        schedule();
    });
}

void QtKeySender::deliverNext() {
    if (pending_.empty())
        return;
    const KeyStroke stroke = pending_.front();
    pending_.pop_front();
    deliver(stroke);
}

// Falls back to the active window. The release is skipped when the press destroyed its target, as
// a key that closes a window may.
void QtKeySender::deliver(const KeyStroke& stroke) {
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (!target)
        return; // nothing has the focus: the keystroke is lost, as it would be
    QPointer<QWidget> guard(target);
    QKeyEvent press(QEvent::KeyPress, stroke.key, stroke.modifiers, stroke.text);
    QApplication::sendEvent(target, &press);
    if (!guard)
        return;
    QKeyEvent release(QEvent::KeyRelease, stroke.key, stroke.modifiers, stroke.text);
    QApplication::sendEvent(target, &release);
}

} // namespace qx
