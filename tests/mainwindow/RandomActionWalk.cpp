#include "RandomActionWalk.h"

#include "EveryWindowOpeners.h"
#include "ForeignLock.h"
#include "ShownIsBilled.h"
#include "ScriptedPlatform.h"
#include "SourceTree.h"
#include "cash/frmPostedOR.h"
#include "charging/ChargeGrid.h"
#include "components/CommandWrites.h"
#include "components/ComponentFactory.h"
#include "components/InputBox.h"
#include "components/PlatformServices.h"
#include "mainwindow/frmPharma.h"
#include "platform/CellEditor.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/Values.h"
#include "platform/report/ReportPrinter.h"
#include "shell/HospitalSettings.h"
#include "shell/frmLogOff.h"
#include "shell/Session.h"
#include "shell/Startup.h"
#include "shell/Switches.h"
#include "shell/WindowOpeners.h"
#include "suite/DefaultComponents.h"
#include "suite/PickListDialog.h"
#include "suite/frmLogin.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QSet>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>

namespace qx::test {

QStringList RandomWalkCorpus() {
    return {QString(),
            QStringLiteral("0"),
            QStringLiteral("-1"),
            QStringLiteral("12.5"),
            QStringLiteral("1e9"),
            QStringLiteral("99999999999"),
            QStringLiteral("32768"),
            QStringLiteral("1"),
            QStringLiteral("2"),
            QStringLiteral("3"),
            QStringLiteral("5"),
            QStringLiteral("'"),
            QStringLiteral("O'Brien"),
            QStringLiteral("\""),
            QStringLiteral("%"),
            QStringLiteral("_"),
            QStringLiteral("\\"),
            QString::fromUtf8("Ni\xC3\xB1o \xC3\xA9\xC3\xA0"),
            QString::fromUtf8("\xE6\xBC\xA2\xE5\xAD\x97"),
            QString::fromUtf8("\xF0\x9F\x98\x80"),
            QString(300, u'9'),
            // a page pasted in: longer than any column, and than the server's index entries take
            QString(4000, u'9'),
            QStringLiteral("D0001"),
            QStringLiteral("D0003"),
            QStringLiteral("PARA"),
            QStringLiteral("DELA"),
            // a NUL pasted in, which no database stores
            QStringLiteral("D0") + QChar(0) + QStringLiteral("01"),
            QStringLiteral("DELA") + QChar(0)};
}

// Named rather than anonymous: unity batches join the file-local names of a folder's files.
namespace randomwalk {

using Clock = std::chrono::steady_clock;

// Windows the walk leaves alone: the platform's own dialogs and the lock screen, which only a
// password closes.
bool leftAlone(const QString& className) {
    return !className.startsWith(QLatin1String("qx::")) || className == QLatin1String("qx::frmLogOff") ||
           className == QLatin1String("qx::suite::frmLogin");
}

// Main-window commands the walk does not choose: the lock and the printer dialog.
bool commandLeftAlone(const QAction* a) {
    static const QSet<QString> names = {QStringLiteral("mnuLogOff"), QStringLiteral("mnuPrinterSetup")};
    return names.contains(a->objectName()) || a->toolTip() == QLatin1String("Log off");
}

// Aborts the process, naming the action, when one action runs longer than the limit.
class Watchdog {
public:
    explicit Watchdog(int seconds) : limit_(seconds), thread_([this] { watch(); }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void started(const std::string& what) {
        std::lock_guard lock(mutex_);
        what_ = what;
        since_ = Clock::now();
    }

private:
    void watch() {
        std::unique_lock lock(mutex_);
        while (!done_) {
            wake_.wait_for(lock, std::chrono::milliseconds(250));
            if (!done_ && Clock::now() - since_ > std::chrono::seconds(limit_)) {
                std::fprintf(stderr, "\nHANG: no progress for %d s in %s\n", limit_, what_.c_str());
                std::fflush(stderr);
                std::abort();
            }
        }
    }

    int limit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::string what_ = "start";
    Clock::time_point since_ = Clock::now();
    std::thread thread_;
};

// Input boxes answered at random: a value of the corpus, or Cancel.
class RandomInputBox : public InputBoxService {
public:
    explicit RandomInputBox(std::function<std::optional<QString>()> answer) : answer_(std::move(answer)) {}
    std::optional<QString> ask(const QString&, const QString&, const QString&) override { return answer_(); }

private:
    std::function<std::optional<QString>()> answer_;
};

class Walker {
public:
    Walker(ScriptedPlatform& platform, const RandomWalkOptions& options, RandomWalkResult& result)
        : platform_(platform), options_(options), result_(result), rng_(options.seed), corpus_(RandomWalkCorpus()),
          watchdog_(options.watchdogSeconds) {}

    int pick(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(int percent) { return pick(100) < percent; }
    QString corpusValue() { return corpus_[pick(int(corpus_.size()))]; }

    // A message box's answer: one of its own buttons, Yes/OK most of the time while closing.
    MsgBoxResult answer(const ScriptedMessageBoxService::Box& box) {
        ++result_.messageBoxes;
        if (options_.databaseAway &&
            (box.text.contains(QLatin1String("Statement failed")) || box.text.contains(QLatin1String("in prjQuillax."))))
            fail(QStringLiteral("a database away told as a fault: ") + box.text.left(300));
        if (options_.traceActions && options_.progress)
            options_.progress(QStringLiteral("  %1box: %2").arg(QString(depth_ * 2 + 2, u' '), box.text.left(100)));
        if (++boxesThisAction_ > 30)  // a box asked again and again: leave by its last button
            return lastButton(box.buttons());
        if (closing_ || chance(20))
            return msgBoxDefaultResult(box.style);
        switch (box.buttons()) {
        case vbOKCancel: return chance(70) ? vbOK : vbCancel;
        case vbAbortRetryIgnore: return std::array{vbAbort, vbRetry, vbIgnore}[size_t(pick(3))];
        case vbYesNoCancel: return std::array{vbYes, vbNo, vbCancel}[size_t(pick(3))];
        case vbYesNo: return chance(60) ? vbYes : vbNo;
        case vbRetryCancel: return chance(30) ? vbRetry : vbCancel;
        default: return vbOK;
        }
    }
    static MsgBoxResult lastButton(int buttons) {
        switch (buttons) {
        case vbOKCancel:
        case vbYesNoCancel:
        case vbRetryCancel: return vbCancel;
        case vbAbortRetryIgnore: return vbAbort;
        case vbYesNo: return vbNo;
        default: return vbOK;
        }
    }
    std::optional<QString> inputAnswer() {
        if (chance(25))
            return std::nullopt;
        return corpusValue();
    }

    // A patient of the demo data; half the time one of a work list (requests open at a station, a
    // transcription to sell, a station's return, unit doses), so that the screens have lines to
    // serve and save.
    QString somePatient() {
        if (!waiting.empty() && chance(50)) {
            const QStringList pending = waiting[size_t(pick(int(waiting.size())))].keys();
            if (!pending.isEmpty())
                return pending[pick(int(pending.size()))];
        }
        return patients[pick(int(patients.size()))];
    }

    // A window shown through the modal service.
    void onModal(QWidget& w) {
        const QString name = QString::fromLatin1(w.metaObject()->className());
        if (options_.traceActions && options_.progress)
            options_.progress(QStringLiteral("  %1shown: %2").arg(QString(depth_ * 2 + 2, u' '), name));
        if (leftAlone(name)) {
            if (auto* lock = dynamic_cast<frmLogOff*>(&w)) {
                ++result_.lockScreens;
                // The lock ended the server's key: the pharmacist signs in again, so that the saves
                // after it are tried on a server too. With the files held nobody can sign in.
                if (!options_.databaseAway) {
                    lock->txtEmplNo->setText(QStringLiteral("8"));
                    lock->txtPassword->setText(QStringLiteral("ADMIN"));
                    lock->Image1_Click();
                }
            }
            w.hide();
            return;
        }
        if (depth_ >= options_.maxDepth)
            return;  // the service closes it
        ++depth_;
        walking_.insert(&w);
        QPointer<QWidget> guard(&w);
        activate(w);
        walk(w, depth_ == 1 ? options_.stepsPerWindow : options_.nestedSteps);
        if (guard)
            closeWindow(*guard);
        walking_.remove(guard.data());
        --depth_;
    }

    // Opens one window by its opener name, now and then for a patient of the demo data as the
    // main window's row actions do, and walks it and whatever it leaves open.
    void openAndWalk(const QString& name) {
        window_ = name;
        trail_.clear();
        ++result_.windows;
        if (options_.progress)
            options_.progress(QStringLiteral("seed %1 window %2").arg(options_.seed).arg(name));
        WindowValues inputs;
        QString patient;
        if (!patients.isEmpty() && chance(60)) {
            // Half the time one with requests still open, and their station, so that a request
            // screen has lines to serve and save.
            patient = somePatient();
            for (const char* key : {"PatientID", "IDNum", "txtIDNum"})
                inputs.insert(QString::fromLatin1(key), patient);
            // What the main window's list rows hand with the patient: the requesting station, the
            // transcription's room, the return request's slip.
            for (const QMap<QString, WindowValues>& list : waiting)
                for (auto [key, value] : list.value(patient).asKeyValueRange())
                    inputs.insert(key, value);
        }
        guarded(QStringLiteral("open %1%2").arg(name, patient.isEmpty() ? QString() : QStringLiteral(" for ") + patient),
                // As the program opens a window: from a command, under its guard.
                [&] { eventHandler(QStringLiteral("walk"), QStringLiteral("open"), [&] { OpenWindow(name, inputs); }); });
        walkModeless();
    }

    // The main window: its commands, tree, lists and buttons.
    void walkMainWindow(QWidget& main) {
        window_ = QStringLiteral("main window");
        trail_.clear();
        if (options_.progress)
            options_.progress(QStringLiteral("seed %1 main window").arg(options_.seed));
        QList<QAction*> commands;
        for (QAction* a : main.findChildren<QAction*>())
            if (!a->isSeparator() && !a->menu() && !a->objectName().isEmpty() && !commandLeftAlone(a))
                commands << a;
        for (int i = 0; i < options_.mainWindowSteps && main.isVisible(); ++i) {
            if (!commands.isEmpty() && chance(35)) {
                QAction* a = commands[pick(int(commands.size()))];
                if (a->isEnabled() && a->isVisible())
                    guarded(QStringLiteral("command ") + a->objectName(), [a] { a->trigger(); });
            } else {
                step(main, true);
            }
            walkModeless();
        }
    }

    void checkEnded() {
        if (platform_.programEnd->ended() == endsSeen_)
            return;
        endsSeen_ = platform_.programEnd->ended();
        const auto& boxes = platform_.messages->boxes();
        fail(QStringLiteral("the program ended: ") + (boxes.empty() ? QString() : boxes.back().text));
    }

    void fail(const QString& what) {
        result_.failures << QStringLiteral("seed %1, %2: %3\n    after: %4")
                                .arg(options_.seed)
                                .arg(window_, what, trail_.join(QStringLiteral("\n           ")));
    }

    // Closes the modal exec() loops no service ran (a platform dialog), and stray popups.
    void closeForeignLoops() {
        if (QThread::currentThread()->loopLevel() == 0)
            return;
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (QWidget* modal = QApplication::activeModalWidget(); modal && !walking_.contains(modal))
            modal->close();
    }

private:
    QPointer<QWidget> saveSoon_;  // a screen to save at its next step
    void note(const QString& action) {
        trail_ << action;
        if (trail_.size() > 12)
            trail_.removeFirst();
        ++result_.actions;
        if (options_.traceActions && options_.progress)
            options_.progress(QStringLiteral("  %1%2").arg(QString(depth_ * 2, u' '), action));
        watchdog_.started(QStringLiteral("seed %1, %2: %3").arg(options_.seed).arg(window_, action).toStdString());
    }

    void guarded(const QString& action, const std::function<void()>& run) {
        note(action);
        boxesThisAction_ = 0;
        const QPointer<QWidget> on = stepping_;
        const size_t boxesBefore = platform_.messages->boxes().size();
        if (oracle)
            oracle->before(on);
        try {
            run();
        } catch (const std::exception& e) {
            fail(QStringLiteral("an exception reached the event loop: ") + QString::fromLocal8Bit(e.what()));
        } catch (...) {
            fail(QStringLiteral("an exception reached the event loop"));
        }
        QCoreApplication::processEvents();
        checkEnded();
        if (oracle) {
            QStringList told;
            const auto& boxes = platform_.messages->boxes();
            for (size_t i = boxesBefore; i < boxes.size(); ++i)
                told << boxes[i].text;
            try {
                for (const QString& broken : oracle->after(on, told))
                    fail(broken);
            } catch (...) {
                fail(QStringLiteral("the shown = billed oracle could not read the screen"));
            }
        }
    }

    // Types a line cell by cell on the grid's first row without a code, each value ended by Enter.
    void enterALine(ChargeGrid& entry, const std::vector<std::pair<int, QString>>& line) {
        QPointer<FlexGrid> grid = entry.grid();
        int row = 1;
        while (row < grid->rows() - 1 && !Trim(grid->textMatrix(row, line.front().first)).isEmpty())
            ++row;
        for (const auto& [col, text] : line) {
            if (!grid || !grid->isVisible() || !grid->isEnabled() || row >= grid->rows() || col >= grid->cols())
                return;
            guarded(QStringLiteral("type %1 into cell %2,%3 of %4, Enter").arg(shown(text)).arg(row).arg(col).arg(describe(grid)),
                    [&] {
                        QPointer<QLineEdit> box = openCellEditor(entry, row, col);
                        if (!box)
                            return;
                        box->selectAll();
                        typeValue(box, text);
                        if (box)
                            sendKey(box, Qt::Key_Return, QStringLiteral("\r"));
                    });
        }
    }

    // The cell editor opened on a cell as a click there opens it, with the focus; none when it
    // did not show.
    QLineEdit* openCellEditor(ChargeGrid& entry, int row, int col) {
        FlexGrid* grid = entry.grid();
        grid->setFocus(Qt::MouseFocusReason);
        grid->setRow(row);
        grid->setCol(col);
        entry.openEditor();
        QCoreApplication::processEvents();
        QPointer<QLineEdit> box = entry.editor()->textBox();
        if (!box || !box->isVisible())
            return nullptr;
        box->setFocus(Qt::MouseFocusReason);
        return box;
    }

    // A row of a pick list taken by a double-click, or a click and Enter.
    void chooseFromList(suite::PickListDialog& list) {
        const int row = pick(list.rowCount());
        const bool twice = chance(50);
        QPointer<QTableWidget> grid = list.grdList;
        guarded(QStringLiteral("%1 row %2 of the pick list%3").arg(twice ? "double-click" : "click").arg(row)
                    .arg(twice ? QString() : QStringLiteral(", Enter")),
                [&] {
                    if (!grid || !grid->isVisible())
                        return;
                    grid->scrollToItem(grid->item(row, 0));
                    const QRect rect = grid->visualItemRect(grid->item(row, 0));
                    if (rect.isEmpty())
                        return;
                    clickAt(grid->viewport(), rect.center(), twice);
                    if (!twice && grid)
                        sendKey(grid, Qt::Key_Return, QStringLiteral("\r"));
                });
    }

    // A line of a picker's grid taken by a double-click, or a click and Enter.
    void chooseFromGrid(FlexGrid& grid) {
        int col = grid.fixedCols();
        while (col < grid.cols() - 1 && grid.colWidth(col) == 0)
            ++col;
        const int row = grid.fixedRows() + pick(grid.rows() - grid.fixedRows());
        const bool twice = chance(50);
        clickCell(grid, row, col, twice);
        QPointer<FlexGrid> guard(&grid);
        if (!twice && guard && guard->isVisible())
            guarded(QStringLiteral("key Return on the picker's line %1").arg(row),
                    [&] { sendKey(guard, Qt::Key_Return, QStringLiteral("\r")); });
    }

    // Enter on a cell as it stands: the editor opens with the cell's text and takes it back.
    void enterOn(ChargeGrid& entry, int row, int col) {
        QPointer<FlexGrid> grid = entry.grid();
        guarded(QStringLiteral("Enter on cell %1,%2 of %3").arg(row).arg(col).arg(describe(grid)), [&] {
            if (!grid || !grid->isVisible() || !grid->isEnabled() || row >= grid->rows() || col >= grid->cols())
                return;
            if (QPointer<QLineEdit> box = openCellEditor(entry, row, col))
                sendKey(box, Qt::Key_Return, QStringLiteral("\r"));
        });
    }

    // After a print that failed once its save committed: the screen's save buttons pressed again
    // post nothing more.
    void pressSavesAgain(QWidget& w) {
        oracle->clearPrintFailed();
        const qint64 before = oracle->postedRows(&w);
        for (QAbstractButton* save : oracle->savesOf(&w)) {
            QPointer<QAbstractButton> guard(save);
            guarded(QStringLiteral("click %1 again after the failed print").arg(describe(save)), [&] {
                if (guard && guard->isEnabled() && guard->isVisible())
                    guard->click();
            });
        }
        const qint64 again = oracle->postedRows(&w) - before;
        if (again != 0)
            fail(QStringLiteral("after the failed print, a second save posted %1 more rows").arg(again));
    }

    // The window takes the keyboard, as a window just shown does.
    static void activate(QWidget& w) {
        w.activateWindow();
        QApplication::setActiveWindow(&w);
    }

    void walk(QWidget& w, int steps) {
        QPointer<QWidget> guard(&w);
        const QPointer<QWidget> outer = stepping_;
        stepping_ = &w;
        for (int i = 0; i < steps && guard && guard->isVisible(); ++i) {
            // A dialog closed over the window gives it the keyboard back, as the desktop does: its
            // boxes' focus checks run as the user meets them.
            if (!guard->isActiveWindow())
                activate(*guard);
            step(*guard, false);
            if (oracle && guard && oracle->printFailedOn() == guard.data())
                pressSavesAgain(*guard);
        }
        stepping_ = outer;
    }

    // Closes a window the walk is done with, saying yes to its questions; one that will not close
    // is hidden (the user would have been kept there).
    void closeWindow(QWidget& w) {
        QPointer<QWidget> guard(&w);
        closing_ = true;
        for (int attempt = 0; attempt < 2 && guard && guard->isVisible(); ++attempt)
            guarded(QStringLiteral("close"), [&] { guard->close(); });
        closing_ = false;
        if (guard && guard->isVisible())
            guard->hide();
    }

    // Windows left open beside the main window (modeless ones): walked a little, then closed.
    void walkModeless() {
        for (int round = 0; round < 3; ++round) {
            QWidget* open = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top != mainWindow && !walking_.contains(top) && !qobject_cast<QMenu*>(top)) {
                    open = top;
                    break;
                }
            if (!open)
                return;
            const QString name = QString::fromLatin1(open->metaObject()->className());
            if (!leftAlone(name) && depth_ < options_.maxDepth) {
                ++depth_;
                walking_.insert(open);
                QPointer<QWidget> guard(open);
                activate(*open);
                walk(*open, options_.nestedSteps);
                walking_.remove(open);
                --depth_;
                if (!guard)
                    continue;
            }
            closeWindow(*open);
        }
    }

    // The controls a user can reach in the window: shown, enabled, of this window.
    QList<QWidget*> reachable(QWidget& w) {
        QList<QWidget*> found;
        for (QWidget* c : w.findChildren<QWidget*>()) {
            if (c->window() != &w || !c->isVisible() || !c->isEnabled())
                continue;
            if (qobject_cast<QScrollBar*>(c) || qobject_cast<QMenuBar*>(c))
                continue;
            found << c;
        }
        return found;
    }

    template <class T>
    QList<T*> only(const QList<QWidget*>& widgets) {
        QList<T*> found;
        for (QWidget* c : widgets)
            if (auto* t = qobject_cast<T*>(c))
                found << t;
        return found;
    }

    static QString describe(const QWidget* w) {
        QString name = w->objectName();
        if (name.isEmpty())
            if (auto* b = qobject_cast<const QAbstractButton*>(w))
                name = QLatin1Char('"') + b->text() + QLatin1Char('"');
        return QString::fromLatin1(w->metaObject()->className()).remove(QStringLiteral("qx::")) +
               (name.isEmpty() ? QString() : QLatin1Char(' ') + name);
    }

    static QString shown(const QString& value) {
        return value.size() > 20 ? QStringLiteral("%1 characters").arg(value.size()) : QLatin1Char('"') + value + QLatin1Char('"');
    }

    void sendKey(QWidget* target, int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QPointer<QWidget> guard(target);
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(target, &press);
        if (!guard)
            return;
        QKeyEvent release(QEvent::KeyRelease, key, mods, text);
        QApplication::sendEvent(target, &release);
    }

    // Types a value as the keyboard does: short plain text key by key, the rest as one input.
    void typeValue(QWidget* target, const QString& value) {
        QPointer<QWidget> guard(target);
        const bool plain = value.size() <= 12 && std::all_of(value.begin(), value.end(), [](QChar c) { return c.unicode() < 128; });
        if (!plain) {
            sendKey(target, Qt::Key_unknown, value);
            return;
        }
        for (const QChar ch : value) {
            if (!guard || !guard->isVisible())
                return;
            const QChar upper = ch.toUpper();
            const int key = upper.isLetterOrNumber() ? int(upper.unicode()) : int(Qt::Key_unknown);
            sendKey(guard, key, QString(ch), ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
        }
    }

    void mouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)),
                          type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonPress ||
                                  type == QEvent::MouseButtonDblClick
                              ? Qt::LeftButton
                              : Qt::NoButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    void clickAt(QWidget* target, QPoint pos, bool twice) {
        QPointer<QWidget> guard(target);
        target->setFocus(Qt::MouseFocusReason);
        if (!guard)
            return;
        mouse(guard, QEvent::MouseButtonPress, pos, Qt::LeftButton);
        if (guard)
            mouse(guard, QEvent::MouseButtonRelease, pos, Qt::NoButton);
        if (!twice || !guard)
            return;
        mouse(guard, QEvent::MouseButtonDblClick, pos, Qt::LeftButton);
        if (guard)
            mouse(guard, QEvent::MouseButtonRelease, pos, Qt::NoButton);
    }

    void clickCell(FlexGrid& grid, int row, int col, bool twice) {
        QPointer<FlexGrid> guard(&grid);
        guarded(QStringLiteral("%1 cell %2,%3 of %4").arg(twice ? "double-click" : "click").arg(row).arg(col).arg(describe(&grid)),
                [&] {
                    if (!guard)
                        return;
                    guard->scrollToCell(row, col);
                    if (guard->colWidth(col) == 0 || guard->rowHeight(row) == 0)
                        return;
                    // The grid gives its cell positions in twips, as the screens use them.
                    const QPoint at = guard->viewport()->mapFrom(
                        guard, QPoint(twipsToPixels(guard->colPos(col)) + 3, twipsToPixels(guard->rowPos(row)) + 3));
                    clickAt(guard->viewport(), at, twice);
                });
    }

    // A key a user presses: Enter, Tab, Esc, F-keys, arrows, page keys, Delete, or an access key.
    void pressSomeKey(QWidget* target) {
        static const std::pair<int, const char*> keys[] = {
            {Qt::Key_Return, "\r"}, {Qt::Key_Return, "\r"}, {Qt::Key_Tab, "\t"}, {Qt::Key_Tab, "\t"},
            {Qt::Key_Backtab, ""},  {Qt::Key_Escape, "\x1b"}, {Qt::Key_Down, ""}, {Qt::Key_Up, ""},
            {Qt::Key_Left, ""},     {Qt::Key_Right, ""},  {Qt::Key_Home, ""},  {Qt::Key_End, ""},
            {Qt::Key_PageDown, ""}, {Qt::Key_PageUp, ""}, {Qt::Key_Delete, ""}, {Qt::Key_Space, " "},
            {Qt::Key_Backspace, "\b"}};
        const int which = pick(int(std::size(keys)) + 14);
        if (which < int(std::size(keys))) {
            const auto& [key, text] = keys[which];
            guarded(QStringLiteral("key %1 on %2").arg(QKeySequence(key).toString(), describe(target)),
                    [&] { sendKey(target, key, QString::fromLatin1(text)); });
        } else if (which < int(std::size(keys)) + 12) {
            const int f = which - int(std::size(keys));
            guarded(QStringLiteral("key F%1 on %2").arg(f + 1).arg(describe(target)),
                    [&] { sendKey(target, Qt::Key_F1 + f, QString()); });
        } else {
            const QChar letter = QChar(u'A' + pick(26));
            guarded(QStringLiteral("key Alt+%1 on %2").arg(letter).arg(describe(target)), [&] {
                // Access keys are shortcuts: the window's shortcut map takes them from the focus.
                QPointer<QWidget> guard(target);
                QKeyEvent shortcut(QEvent::ShortcutOverride, letter.unicode(), Qt::AltModifier, letter.toLower());
                QApplication::sendEvent(target, &shortcut);
                if (guard)
                    sendKey(guard, letter.unicode(), QString(letter.toLower()), Qt::AltModifier);
            });
        }
    }

    // One random action on the window; on a charging screen a save now and then, so that what it
    // posts is compared with what it showed.
    void step(QWidget& w, bool isMain) {
        // A pick list: now and then a row of it taken, by a double-click or a click and Enter.
        if (auto* list = qobject_cast<suite::PickListDialog*>(&w); list && list->rowCount() > 0 && chance(35)) {
            chooseFromList(*list);
            return;
        }
        if (auto* receipt = qobject_cast<frmPostedOR*>(&w); receipt && receipt->flexORDetails->rows() > 1 && chance(35)) {
            chooseFromGrid(*receipt->flexORDetails);
            return;
        }
        if (oracle && (saveSoon_ == &w || chance(25))) {
            // A screen with no line to save gets one typed in as the user types it.
            const std::optional<ShownScreen> shown = oracle->shownOn(&w);
            // Right after another patient was looked up over entered lines: a save, so that
            // whatever the screen kept is posted and compared.
            if (std::exchange(saveSoon_, nullptr) == &w && shown)
                for (QAbstractButton* button : shown->saves)
                    if (QPointer<QAbstractButton> save = button; save && save->isEnabled() && save->isVisible()) {
                        guarded(QStringLiteral("click ") + describe(save), [&] {
                            if (save)
                                save->click();
                        });
                        return;
                    }
            QPointer<QLineEdit> patientBox = shown ? shown->patientBox : nullptr;
            // Now and then another patient while lines are entered: they stay the shown one's.
            if (patientBox && patientBox->isVisible() && patientBox->isEnabled() && !patients.isEmpty() &&
                chance(shown->lines.empty() ? 40 : 12)) {
                const QString patient = shown->looksUpReceipt ? (receipts.isEmpty() ? QString() : receipts[pick(int(receipts.size()))])
                                                              : somePatient();
                QPointer<QAbstractButton> find = shown->findPatient;
                if (!shown->lines.empty())
                    saveSoon_ = &w;
                guarded(QStringLiteral("look up %1 %2").arg(shown->looksUpReceipt ? "receipt" : "patient", patient), [&] {
                    patientBox->setFocus(Qt::TabFocusReason);
                    patientBox->selectAll();
                    typeValue(patientBox, patient);
                    if (find && find->isVisible() && find->isEnabled())
                        find->click();
                    else if (patientBox)
                        sendKey(patientBox, Qt::Key_Return, QStringLiteral("\r"));
                });
                return;
            }
            // A box the screen asks to be filled (the mark-up, the doctor, the remarks) gets what a
            // user types there.
            for (const auto& [asked, value] : oracle->askedBoxesOf(&w)) {
                QPointer<QLineEdit> box = asked;
                if (!box || !box->isVisible() || !box->isEnabled() || box->isReadOnly() || !Trim(box->text()).isEmpty() ||
                    !chance(60))
                    continue;
                guarded(QStringLiteral("type %1 into %2, Enter").arg(Walker::shown(value), describe(box)), [&] {
                    box->setFocus(Qt::TabFocusReason);
                    typeValue(box, value);
                    if (box)
                        sendKey(box, Qt::Key_Return, QStringLiteral("\r"));
                });
                return;
            }
            if (shown && shown->entry && !shown->waitingRows.empty() && chance(60)) {
                const int row = shown->waitingRows[size_t(pick(int(shown->waitingRows.size())))];
                enterOn(*shown->entry, row, shown->waitingCol);
                return;
            }
            if (shown && shown->lines.empty() && shown->entry && !shown->aLine.empty() && chance(60)) {
                enterALine(*shown->entry, shown->aLine);
                return;
            }
            // A line's price changed where the screen offers it: a double-click on its cell.
            if (shown && !shown->lines.empty() && shown->grid && shown->priceCol >= 0 && chance(40)) {
                const int row = shown->lines[size_t(pick(int(shown->lines.size())))].row;
                clickCell(*shown->grid, row, shown->priceCol, true);
                return;
            }
            const std::vector<QAbstractButton*> saves = oracle->savesOf(&w);
            if (!saves.empty()) {
                QPointer<QAbstractButton> save = saves[size_t(pick(int(saves.size())))];
                if (save && save->isEnabled() && save->isVisible()) {
                    guarded(QStringLiteral("click ") + describe(save), [&] {
                        if (save)
                            save->click();
                    });
                    return;
                }
            }
        }
        const QList<QWidget*> controls = reachable(w);
        if (controls.isEmpty()) {
            pressSomeKey(&w);
            return;
        }
        const int kind = pick(100);
        if (kind < 24) {
            QList<QAbstractButton*> buttons = only<QAbstractButton>(controls);
            if (isMain)  // the main window's toolbar opens windows through its commands
                buttons.removeIf([](QAbstractButton* b) {
                    auto* tool = qobject_cast<QToolButton*>(b);
                    return tool && tool->defaultAction() && commandLeftAlone(tool->defaultAction());
                });
            if (!buttons.isEmpty()) {
                QAbstractButton* b = buttons[pick(int(buttons.size()))];
                guarded(QStringLiteral("click ") + describe(b), [&] {
                    QPointer<QAbstractButton> guard(b);
                    b->setFocus(Qt::MouseFocusReason);
                    if (guard && guard->isEnabled() && guard->isVisible())
                        guard->click();
                });
                return;
            }
        }
        if (kind < 50) {
            QList<QWidget*> boxes;
            for (QWidget* c : controls)
                if ((qobject_cast<QLineEdit*>(c) && !static_cast<QLineEdit*>(c)->isReadOnly()) ||
                    qobject_cast<QPlainTextEdit*>(c) || qobject_cast<QTextEdit*>(c) || qobject_cast<FlexGrid*>(c))
                    boxes << c;
            if (!boxes.isEmpty()) {
                QWidget* box = boxes[pick(int(boxes.size()))];
                const QString value = corpusValue();
                const int then = pick(3);
                guarded(QStringLiteral("type %1 into %2%3")
                            .arg(shown(value), describe(box), then == 0 ? QStringLiteral(", Enter")
                                                              : then == 1 ? QStringLiteral(", Tab")
                                                                          : QString()),
                        [&] {
                            QPointer<QWidget> guard(box);
                            box->setFocus(Qt::TabFocusReason);
                            if (auto* line = qobject_cast<QLineEdit*>(box); line && chance(70))
                                line->selectAll();
                            // A grid takes typing into its cell editor, which shows on the first key.
                            QWidget* target = guard ? guard.data() : nullptr;
                            if (target)
                                typeValue(target, value);
                            QWidget* focus = QApplication::focusWidget();
                            if (focus && focus->window() == &w && then < 2)
                                sendKey(focus, then == 0 ? Qt::Key_Return : Qt::Key_Tab,
                                        then == 0 ? QStringLiteral("\r") : QStringLiteral("\t"));
                        });
                return;
            }
        }
        if (kind < 62) {
            const QList<QComboBox*> lists = only<QComboBox>(controls);
            if (!lists.isEmpty()) {
                QComboBox* list = lists[pick(int(lists.size()))];
                if (list->count() > 0 && (!list->isEditable() || chance(70))) {
                    const int index = pick(list->count());
                    guarded(QStringLiteral("choose %1 in %2").arg(index).arg(describe(list)), [&] {
                        QPointer<QComboBox> guard(list);
                        list->setFocus(Qt::MouseFocusReason);
                        if (!guard)
                            return;
                        guard->setCurrentIndex(index);
                        if (guard)
                            emit guard->activated(index);
                    });
                } else if (list->isEditable()) {
                    const QString value = corpusValue();
                    guarded(QStringLiteral("type %1 into %2").arg(shown(value), describe(list)), [&] {
                        list->setFocus(Qt::TabFocusReason);
                        if (QLineEdit* line = list->lineEdit()) {
                            line->selectAll();
                            typeValue(line, value);
                        }
                    });
                }
                return;
            }
        }
        if (kind < 80) {
            const QList<FlexGrid*> grids = only<FlexGrid>(controls);
            if (!grids.isEmpty()) {
                FlexGrid* grid = grids[pick(int(grids.size()))];
                if (grid->rows() > grid->fixedRows() && grid->cols() > grid->fixedCols()) {
                    const int row = grid->fixedRows() + pick(grid->rows() - grid->fixedRows());
                    const int col = grid->fixedCols() + pick(grid->cols() - grid->fixedCols());
                    clickCell(*grid, row, col, chance(40));
                    return;
                }
            }
            const QList<QAbstractItemView*> views = only<QAbstractItemView>(controls);
            if (!views.isEmpty()) {
                QAbstractItemView* view = views[pick(int(views.size()))];
                QAbstractItemModel* model = view->model();
                if (model && model->rowCount() > 0) {
                    QModelIndex index = model->index(pick(model->rowCount()), 0);
                    // Trees: now and then one level down.
                    if (model->rowCount(index) > 0 && chance(60))
                        index = model->index(pick(model->rowCount(index)), 0, index);
                    const bool twice = chance(40);
                    guarded(QStringLiteral("%1 row %2 of %3").arg(twice ? "double-click" : "click").arg(index.row()).arg(describe(view)),
                            [&] {
                                view->scrollTo(index);
                                const QRect rect = view->visualRect(index);
                                if (rect.isEmpty())
                                    return;
                                clickAt(view->viewport(), rect.center(), twice);
                            });
                    return;
                }
            }
        }
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != &w || chance(30)) {
            QList<QWidget*> focusable;
            for (QWidget* c : controls)
                if (c->focusPolicy() != Qt::NoFocus && !c->focusProxy())
                    focusable << c;
            target = focusable.isEmpty() ? &w : focusable[pick(int(focusable.size()))];
            target->setFocus(Qt::TabFocusReason);
        }
        pressSomeKey(target);
    }

public:
    QWidget* mainWindow = nullptr;
    QStringList patients;  // in- and out-patient ids of the demo data
    // The main window's work lists: each list's patients and what a row of theirs opens a window with.
    std::vector<QMap<QString, WindowValues>> waiting;
    QStringList receipts;  // the paid receipts of the demo data
    std::unique_ptr<ShownIsBilledOracle> oracle;

private:
    ScriptedPlatform& platform_;
    const RandomWalkOptions& options_;
    RandomWalkResult& result_;
    std::mt19937_64 rng_;
    QStringList corpus_;
    Watchdog watchdog_;
    QString window_;
    QStringList trail_;
    QSet<QWidget*> walking_;
    int depth_ = 0;
    int endsSeen_ = 0;
    int boxesThisAction_ = 0;
    bool closing_ = false;
    QPointer<QWidget> stepping_;  // the window the actions are made on
};

// ---- Invariants ----

struct Snapshot {
    qint64 lastCardLine = 0;
    qint64 lastLogLine = 0;
    std::map<std::pair<QString, QString>, double> onHand;
    std::map<QString, qint64> lastIds;  // table -> its largest id
};

const char* const kMoneyTables[] = {"tbInvStockCard", "billing.tbCashAssessment", "billing.tbBillCharges"};

qint64 largestId(Connection& c, const QString& table) {
    const Recordset rs = c.query(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM ") + table);
    return rs.valueAt(0, 0).toLongLong();
}

Snapshot takeSnapshot(Connection& c) {
    Snapshot s;
    s.lastCardLine = largestId(c, QStringLiteral("tbInvStockCard"));
    s.lastLogLine = c.query(QStringLiteral("SELECT COALESCE(MAX(LogID), 0) FROM tbInvUserLog")).valueAt(0, 0).toLongLong();
    const Recordset rs = c.query(QStringLiteral("SELECT ItemID, LocationID, COALESCE(OnHand, 0) FROM tbInvent"));
    for (int i = 0; i < rs.recordCount(); ++i)
        s.onHand[{rs.valueAt(i, 0).toString(), rs.valueAt(i, 1).toString()}] = rs.valueAt(i, 2).toDouble();
    for (const char* table : kMoneyTables)
        s.lastIds[QString::fromLatin1(table)] = largestId(c, QString::fromLatin1(table));
    return s;
}

bool near(double a, double b) { return std::fabs(a - b) < 1e-6; }

QStringList brokenInvariants(Connection& c, const Snapshot& before) {
    QStringList broken;
    // The stock card: each new line's balance is the stock after its own movement, chained from
    // the stock before the walk, and the stock on hand ends at the last balance.
    std::map<std::pair<QString, QString>, double> running = before.onHand;
    std::set<std::pair<QString, QString>> moved;
    const Recordset lines = c.query(QStringLiteral("SELECT id, ItemID, LocationID, SummaryCode, COALESCE(Quantity, 0), "
                                                   "COALESCE(Balance, 0), COALESCE(RefNum, '') FROM tbInvStockCard "
                                                   "WHERE id > ? ORDER BY id"),
                                    {before.lastCardLine});
    for (int i = 0; i < lines.recordCount(); ++i) {
        const std::pair<QString, QString> key{lines.valueAt(i, 1).toString(), lines.valueAt(i, 2).toString()};
        const QString code = lines.valueAt(i, 3).toString();
        const double quantity = lines.valueAt(i, 4).toDouble();
        const double delta = code == QLatin1String("PH") ? -quantity
                             : (code == QLatin1String("PC") || code == QLatin1String("PA")) ? quantity
                                                                                             : 0;
        running[key] += delta;
        moved.insert(key);
        if (!near(running[key], lines.valueAt(i, 5).toDouble()))
            broken << QStringLiteral("stock-card line %1 (%2 %3 at %4, slip %5): balance %6, the chain gives %7")
                          .arg(lines.valueAt(i, 0).toString(), code, key.first, key.second, lines.valueAt(i, 6).toString())
                          .arg(lines.valueAt(i, 5).toDouble())
                          .arg(running[key]);
        if (key.first.trimmed().isEmpty() || lines.valueAt(i, 6).toString().trimmed().isEmpty())
            broken << QStringLiteral("stock-card line %1 has no item or no slip").arg(lines.valueAt(i, 0).toString());
    }
    const Recordset stock = c.query(QStringLiteral("SELECT ItemID, LocationID, COALESCE(OnHand, 0) FROM tbInvent"));
    for (int i = 0; i < stock.recordCount(); ++i) {
        const std::pair<QString, QString> key{stock.valueAt(i, 0).toString(), stock.valueAt(i, 1).toString()};
        const auto it = running.find(key);
        const double expected = it == running.end() ? 0 : it->second;
        if (!near(expected, stock.valueAt(i, 2).toDouble()))
            broken << QStringLiteral("stock on hand of %1 at %2 is %3, the stock card gives %4")
                          .arg(key.first, key.second)
                          .arg(stock.valueAt(i, 2).toDouble())
                          .arg(expected);
    }
    // One number, one patient: a charge slip or credit memo written during the walk names one.
    for (const auto& [column, codes] : {std::pair{"RefNum", "'PH'"}, std::pair{"CreditMemoNum", "'PC', 'PA'"}}) {
        const Recordset twice = c.query(
            QStringLiteral("SELECT %1, COUNT(DISTINCT COALESCE(IdNum, '')) FROM tbInvStockCard WHERE SummaryCode IN (%2) "
                           "AND COALESCE(%1, '') <> '' GROUP BY %1 HAVING COUNT(DISTINCT COALESCE(IdNum, '')) > 1 "
                           "AND MAX(id) > ?")
                .arg(QString::fromLatin1(column), QString::fromLatin1(codes)),
            {before.lastCardLine});
        for (int i = 0; i < twice.recordCount(); ++i)
            broken << QStringLiteral("%1 %2 is used for %3 patients")
                          .arg(QString::fromLatin1(column), twice.valueAt(i, 0).toString(), twice.valueAt(i, 1).toString());
    }
    // A save the user log records posted its slip: no slip told saved with nothing on it.
    static const QRegularExpression slipSaved(QStringLiteral("ChargeSlip# : *(\\S+)"));
    const Recordset log = c.query(QStringLiteral("SELECT LogID, Activity FROM tbInvUserLog WHERE LogID > ? ORDER BY LogID"),
                                  {before.lastLogLine});
    for (int i = 0; i < log.recordCount(); ++i) {
        const QString activity = log.valueAt(i, 1).toString();
        const QRegularExpressionMatch m = slipSaved.match(activity);
        if (!m.hasMatch() || !activity.startsWith(QLatin1String("Saved")))
            continue;
        const Recordset lines = c.query(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = ? AND id > ?"),
                                        {m.captured(1), before.lastCardLine});
        if (lines.valueAt(0, 0).toInt() == 0)
            broken << QStringLiteral("the user log says \"%1\", but slip %2 has no line").arg(activity, m.captured(1));
    }
    // Every save is in the user log: each charge slip and credit memo posted during the walk is
    // named by a line written since, whichever screen saved it.
    QString logged;
    for (int i = 0; i < log.recordCount(); ++i)
        logged += log.valueAt(i, 1).toString() + u'\n';
    const Recordset documents = c.query(
        QStringLiteral("SELECT DISTINCT CASE WHEN SummaryCode = 'PH' THEN RefNum ELSE CreditMemoNum END FROM tbInvStockCard "
                       "WHERE id > ? AND SummaryCode IN ('PH', 'PC', 'PA')"),
        {before.lastCardLine});
    for (int i = 0; i < documents.recordCount(); ++i) {
        const QString document = documents.valueAt(i, 0).toString().trimmed();
        if (!document.isEmpty() && !logged.contains(document, Qt::CaseInsensitive))
            broken << QStringLiteral("%1 was posted, but no line of the user log names it").arg(document);
    }
    // Money is kept to the centavo.
    for (const char* table : kMoneyTables) {
        const QString name = QString::fromLatin1(table);
        const Recordset amounts =
            c.query(QStringLiteral("SELECT id, COALESCE(Amount, 0) FROM %1 WHERE id > ?").arg(name), {before.lastIds.at(name)});
        for (int i = 0; i < amounts.recordCount(); ++i) {
            const double amount = amounts.valueAt(i, 1).toDouble();
            if (std::fabs(amount * 100 - std::round(amount * 100)) > 1e-4)
                broken << QStringLiteral("%1 row %2 holds the amount %3").arg(name, amounts.valueAt(i, 0).toString())
                              .arg(amount, 0, 'g', 15);
        }
    }
    return broken;
}

} // namespace randomwalk

RandomWalkResult RunRandomWalk(Engine engine, const RandomWalkOptions& options) {
    using namespace randomwalk;
    RandomWalkResult result;
    resetSession();
    resetHospitalSettings();
    resetSwitches();
    // A window an earlier test of the same program left open is that test's: the walk would take
    // it for one of its own modeless windows, and a seed would walk otherwise after other tests.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        top->hide();
        if (QWidget* focus = top->focusWidget())
            focus->clearFocus();
    }
    {
        ScriptedPlatform platform;
        // The shipped reports beside the program, as the workstation has them.
        QFile::link(sourcePath(QStringLiteral("Reports")), platform.folders->program + QStringLiteral("/Reports"));
        TestDatabase demo(engine, true);
        // Lines' prices may be changed by hand, so that the walk changes them too.
        demo.connection().execute(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET AllowPriceChange = 1"));
        // The site whose pharmacists choose the dispensing location of each item (the demo stocks
        // two), with the company screens it shows.
        if (options.locationChooser)
            demo.connection().execute(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET Kelvarin = 1, CompanyMarkup = 1"));
        if (options.idleLockSeconds >= 0)
            demo.connection().execute(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET PHCSRIdleTime = ?"),
                                      {options.idleLockSeconds});
        QTemporaryDir printed;
        if (options.printer) {
            report::setPrintFolder(printed.path());
        } else {
            report::setPrintFolder(QString());
            report::setInstalledPrinters([] { return QStringList(); });
        }
        Walker walker(platform, options, result);
        auto inputBox = std::make_shared<RandomInputBox>([&walker] { return walker.inputAnswer(); });
        const std::shared_ptr<InputBoxService> previousInputBox = installInputBoxService(inputBox);
        platform.messages->onShow([&](const ScriptedMessageBoxService::Box& box) { platform.messages->answer(walker.answer(box)); });
        qputenv("QUILLAX_DB", demo.url().toUtf8());
        qputenv("QUILLAX_HOST_ID", "PHARMA-WS1");
        platform.modal->onShow<suite::frmLogin>([](suite::frmLogin& w) {
            w.txtEmplNo->setText(QStringLiteral("8"));
            w.txtPassword->setText(QStringLiteral("ADMIN"));
            w.cmdOK->click();
        });
        ComponentFactory factory;
        suite::registerDefaultComponents(factory);
        Main(factory, [] { return std::make_unique<frmPharma>(); });
        auto* main = gMainForm ? dynamic_cast<QWidget*>(gMainForm.get()) : nullptr;
        if (!main) {
            result.failures << QStringLiteral("seed %1: the program did not start").arg(options.seed);
        } else {
            walker.mainWindow = main;
            if (options.idleLockSeconds >= 0) {
                // Idle past the limit at every tick, and the ticks close together: the lock comes due
                // inside whatever the walk does.
                platform.idle->idleMs = (qint64(options.idleLockSeconds) + 1) * 1000;
                if (auto* pharma = dynamic_cast<frmPharma*>(main))
                    pharma->TimerAutoLock->setInterval(20);
            }
            for (const char* sql : {"SELECT IDNum FROM patient_data.tbPatient ORDER BY IDNum LIMIT 20",
                                    "SELECT IDNum FROM patient_data.tbOutPatient ORDER BY IDNum LIMIT 20"}) {
                const Recordset rs = demo.connection().query(QString::fromLatin1(sql));
                for (int i = 0; i < rs.recordCount(); ++i)
                    walker.patients << rs.valueAt(i, 0).toString().trimmed();
            }
            // Each list: its patient first, then the inputs its row hands, named.
            const std::pair<const char*, QStringList> lists[] = {
                {"SELECT DISTINCT IDNum, StationID FROM station.tbNurseCommunicationFile "
                 "WHERE TRIM(COALESCE(RecordStatus, '')) = '' ORDER BY IDNum",
                 {QStringLiteral("RequestedStationID")}},
                {"SELECT DISTINCT IdNum, RoomID FROM tbPharmaTranscription WHERE TRIM(COALESCE(RecordStatus, '')) = '' "
                 "ORDER BY IdNum",
                 {QStringLiteral("RoomID")}},
                {"SELECT DISTINCT IdNum, HospNum, CreditMemo FROM tbPharmaCommunication WHERE RevenueID = 'PC' "
                 "AND TRIM(COALESCE(RecordStatus, '')) = '' AND COALESCE(isPosted, 0) = 0 ORDER BY IdNum",
                 {QStringLiteral("HospNum"), QStringLiteral("CMSlip")}},
                {"SELECT DISTINCT IDNum FROM station.tbNurseUnitDose WHERE COALESCE(RecordStatus, '') <> 'R' ORDER BY IDNum", {}},
            };
            for (const auto& [sql, names] : lists) {
                QMap<QString, WindowValues> list;
                const Recordset rs = demo.connection().query(QString::fromLatin1(sql));
                for (int i = 0; i < rs.recordCount(); ++i) {
                    WindowValues& row = list[rs.valueAt(i, 0).toString().trimmed()];
                    for (int k = 0; k < names.size(); ++k)
                        row.insert(names[k], rs.valueAt(i, k + 1).toString().trimmed());
                }
                walker.waiting.push_back(list);
            }
            const Recordset paid = demo.connection().query(QStringLiteral(
                "SELECT DISTINCT ORNumber FROM billing.tbCashAssessment WHERE COALESCE(ORNumber, '') <> '' ORDER BY ORNumber"));
            for (int i = 0; i < paid.recordCount(); ++i)
                walker.receipts << paid.valueAt(i, 0).toString().trimmed();
            RegisterEveryWindowOpener();
            const Snapshot before = takeSnapshot(demo.connection());
            std::unique_ptr<ForeignLock> held;
            if (options.databaseAway && engine == Engine::SQLite) {
                const QDir files(demo.connection().url().sqliteDir);
                QStringList others;
                for (const QString& schema : hospitalDatabases())
                    others << files.filePath(schema + QStringLiteral(".db"));
                SQLConnection().setLockWaitMs(20);
                held = std::make_unique<ForeignLock>(files.filePath(QStringLiteral("inventory.db")),
                                                     ForeignLock::Exclusive, others);
                if (!held->held())
                    result.failures << QStringLiteral("seed %1: the files could not be held").arg(options.seed);
            } else {
                // The oracle reads what the saves posted: with the database away there is nothing to read.
                walker.oracle = std::make_unique<ShownIsBilledOracle>(demo.connection());
            }
            platform.modal->onAnyShow([&walker](QWidget& w) { walker.onModal(w); });
            // A command that writes without asking the rights table is a finding of the walk.
            // As in the program's event loop, every handler the walk sets off is a command.
            const WritesOnlyInCommands handlersAreCommands;
            const UndecidedWriteObserver testsObserver = setUndecidedWriteObserver([&walker](const QString& handler, const QString& statement) {
                walker.fail(handler + QStringLiteral(" wrote before asking WorkingEmployeeMayWrite: ") +
                            statement.simplified().left(160));
            });
            QTimer foreignLoops;
            QObject::connect(&foreignLoops, &QTimer::timeout, [&walker] { walker.closeForeignLoops(); });
            foreignLoops.start(50);
            const QStringList names = options.windows.isEmpty() ? WindowOpenerNames() : options.windows;
            for (const QString& name : names)
                walker.openAndWalk(name);
            if (options.windows.isEmpty())
                walker.walkMainWindow(*main);
            foreignLoops.stop();
            setUndecidedWriteObserver(testsObserver);
            platform.modal->onAnyShow({});
            held.reset();
            for (const QString& broken : brokenInvariants(demo.connection(), before))
                result.failures << QStringLiteral("seed %1: %2").arg(options.seed).arg(broken);
        }
        if (walker.oracle) {
            result.chargingActions = walker.oracle->actionsChecked();
            result.chargingDocuments = walker.oracle->documentsChecked();
        }
        if (options.progress) {
            QStringList checked;
            for (auto it = result.chargingActions.constBegin(); it != result.chargingActions.constEnd(); ++it)
                checked << QStringLiteral("%1 %2 actions, %3 saves").arg(it.key()).arg(it.value()).arg(result.chargingDocuments.value(it.key()));
            options.progress(QStringLiteral("seed %1 shown = billed: %2").arg(options.seed).arg(checked.join(QStringLiteral("; "))));
            options.progress(QStringLiteral("seed %1 done: %2 windows, %3 actions, %4 message boxes, %5 failures")
                                 .arg(options.seed)
                                 .arg(result.windows)
                                 .arg(result.actions)
                                 .arg(result.messageBoxes)
                                 .arg(result.failures.size()));
        }
        walker.oracle.reset();
        report::setPrintFolder(QString());
        report::setInstalledPrinters({});
        ClearWindowOpeners();
        gMainForm.reset();
        gComponents.releaseInMainWindowOrder();
        installInputBoxService(previousInputBox);
        for (QWidget* top : QApplication::topLevelWidgets())
            top->hide();
    }
    qunsetenv("QUILLAX_DB");
    qunsetenv("QUILLAX_HOST_ID");
    resetSession();
    resetHospitalSettings();
    resetSwitches();
    return result;
}

} // namespace qx::test
