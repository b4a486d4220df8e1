/*
 * Checks the Qt-backed platform services against real widgets and the event loop: message boxes,
 * modal showing, key sending, settings files, the single-instance lock, the idle clock, folders,
 * the wait cursor and the database wait notice. Blocking calls such as QtMessageBoxService::show
 * and QtModalService::showModal run their own loop. Each such test therefore queues its reaction
 * with QTimer::singleShot(0) before the call, and the reaction runs inside that loop and closes
 * the window. whenBoxShown and TwoFields are shared fixtures for the box tests and the key tests.
 */
#include "components/AppError.h"
#include "platform/QtIdleClock.h"
#include "platform/QtInstanceGuard.h"
#include "platform/QtKeySender.h"
#include "platform/QtMessageBoxService.h"
#include "platform/QtModalService.h"
#include "platform/QtPlatformServices.h"
#include "platform/QtSettingsStore.h"
#include "platform/QtWaitNotice.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace qx;

namespace {

// Runs `action` on the modal message box once it is up.
void whenBoxShown(std::function<void(QMessageBox&)> action) {
    // A zero-delay single shot is posted, so it runs only once an event loop spins, that is inside
    // the modal loop of the show call that follows. ASSERT_NE there returns from the lambda only,
    // not from the test.
    QTimer::singleShot(0, [action] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        action(*box);
    });
}

// Two boxes in an active window, the first with the focus.
struct TwoFields {
    QWidget window;
    // Children of window, which deletes them with itself.
    QLineEdit* first = new QLineEdit(&window);
    QLineEdit* second = new QLineEdit(&window);
    TwoFields() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        window.show();
        window.activateWindow();
        // Activating the window and processing events puts the focus in first before any key is
        // sent; the key tests depend on which field holds the focus.
        QApplication::setActiveWindow(&window);
        first->setFocus();
        QCoreApplication::processEvents();
    }
};

} // namespace

// show(text, style, title) splits the style into a button set, an icon and a default button
// number, and returns the answer of the button pressed. For example, vbYesNo + vbQuestion +
// vbDefaultButton2 gives Yes and No with a question icon and No as default, so clicking the
// default answers vbNo.
TEST(QtMessageBoxServiceTest, ButtonsIconDefaultAndAnswer) {
    struct Case {
        int style;
        QMessageBox::Icon icon;
        QList<QMessageBox::StandardButton> buttons;
        QMessageBox::StandardButton defaultButton;
        MsgBoxResult answerOfDefault;
    };
    const Case cases[] = {
        {vbOKOnly, QMessageBox::NoIcon, {QMessageBox::Ok}, QMessageBox::Ok, vbOK},
        {vbInformation, QMessageBox::Information, {QMessageBox::Ok}, QMessageBox::Ok, vbOK},
        {vbYesNo + vbQuestion, QMessageBox::Question, {QMessageBox::Yes, QMessageBox::No}, QMessageBox::Yes, vbYes},
        {vbYesNo + vbQuestion + vbDefaultButton2, QMessageBox::Question, {QMessageBox::Yes, QMessageBox::No},
         QMessageBox::No, vbNo},
        {vbYesNoCancel + vbExclamation + vbDefaultButton3, QMessageBox::Warning,
         {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, QMessageBox::Cancel, vbCancel},
        {vbOKCancel + vbCritical, QMessageBox::Critical, {QMessageBox::Ok, QMessageBox::Cancel}, QMessageBox::Ok, vbOK},
        {vbRetryCancel, QMessageBox::NoIcon, {QMessageBox::Retry, QMessageBox::Cancel}, QMessageBox::Retry, vbRetry},
        {vbAbortRetryIgnore + vbDefaultButton2, QMessageBox::NoIcon,
         {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore}, QMessageBox::Retry, vbRetry},
    };
    QtMessageBoxService service;
    for (const Case& c : cases) {
        bool seen = false;
        whenBoxShown([&](QMessageBox& box) {
            seen = true;
            EXPECT_EQ(box.text(), "Save this request?");
            EXPECT_EQ(box.windowTitle(), "MESSAGE");
            EXPECT_EQ(box.icon(), c.icon);
            for (QMessageBox::StandardButton b : c.buttons)
                EXPECT_NE(box.button(b), nullptr) << c.style;
            // Also checks the button count, so an extra button for the style would fail.
            EXPECT_EQ(box.buttons().size(), c.buttons.size()) << c.style;
            EXPECT_EQ(box.defaultButton(), box.button(c.defaultButton)) << c.style;
            box.defaultButton()->click();
        });
        // show blocks in the box's loop. The queued lambda checks the box and clicks its default
        // button, which ends show with that answer.
        EXPECT_EQ(service.show(QStringLiteral("Save this request?"), c.style, QStringLiteral("MESSAGE")),
                  c.answerOfDefault)
            << c.style;
        EXPECT_TRUE(seen);
    }
}

// Escape answers vbCancel when the box has a Cancel button, and vbOK on an OK-only box.
TEST(QtMessageBoxServiceTest, EscapeAnswersCancelOrOk) {
    QtMessageBoxService service;
    struct Case { int style; MsgBoxResult expected; };
    for (const Case& c : {Case{vbOKCancel, vbCancel}, Case{vbOKOnly, vbOK}, Case{vbYesNoCancel, vbCancel}}) {
        whenBoxShown([](QMessageBox& box) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&box, &esc);
        });
        EXPECT_EQ(service.show(QStringLiteral("x"), c.style, QStringLiteral("t")), c.expected) << c.style;
    }
}

// showModal returns only after the window closes. A plain QWidget is made application-modal while
// it is shown and is set back to NonModal afterwards.
TEST(QtModalServiceTest, ReturnsWhenTheWindowCloses) {
    QtModalService modal;
    QDialog dialog;
    bool modalWhileShown = false;
    QTimer::singleShot(0, [&] {
        modalWhileShown = dialog.isVisible() && QApplication::activeModalWidget() == &dialog;
        dialog.accept();
    });
    modal.showModal(dialog);
    EXPECT_TRUE(modalWhileShown);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    QWidget window;
    modalWhileShown = false;
    QTimer::singleShot(0, [&] {
        modalWhileShown = window.isVisible() && window.windowModality() == Qt::ApplicationModal;
        window.close();
    });
    modal.showModal(window);
    EXPECT_TRUE(modalWhileShown);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.windowModality(), Qt::NonModal);
}

// A window asked for again while a dialog of its own is open over it is not taken down and shown
// afresh (it would unload under the dialog): the caller waits until it closes.
TEST(QtModalServiceTest, AWindowShownAgainUnderItsOwnDialogKeepsItsShowing) {
    // Counts hide events, so that a take-down-and-reshow by showModal would show up as an extra
    // hide.
    class CountsHides : public QWidget {
    public:
        int hides = 0;

    protected:
        void hideEvent(QHideEvent* event) override {
            ++hides;
            QWidget::hideEvent(event);
        }
    };
    QtModalService modal;
    CountsHides window;
    window.show();
    // own is a modal child of window, so it becomes the active modal widget while window stays
    // shown under it.
    QDialog own(&window);
    own.setModal(true);
    own.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &own);
    bool keptWhileWaiting = false;
    // Runs inside showModal's wait. It records that window was neither hidden nor reshown, then
    // closes own and window so showModal can return.
    QTimer::singleShot(0, [&] {
        keptWhileWaiting = window.isVisible() && window.hides == 0;
        own.close();
        window.close();
    });
    modal.showModal(window);
    EXPECT_TRUE(keptWhileWaiting);
    EXPECT_FALSE(window.isVisible());
    // The single hide is the final close; showModal added none of its own.
    EXPECT_EQ(window.hides, 1);
}

// parse turns a SendKeys string into KeyStrokes of key, modifiers and text. Brace names are
// case-insensitive, and "{TAB 2}" repeats. + (shift), ^ (control) and % (alt) apply to the next
// key or to a parenthesised group. ~ is Return and {+} is a literal plus. Shift+Tab becomes
// Backtab. Keys with control or alt carry no text.
TEST(QtKeySenderTest, ParsesKeyStrings) {
    const QString tab = QStringLiteral("\t");
    struct Case { const char* keys; QList<KeyStroke> expected; };
    const Case cases[] = {
        {"{TAB}", {{Qt::Key_Tab, {}, tab}}},
        {"{Tab}", {{Qt::Key_Tab, {}, tab}}},
        {"{HOME}", {{Qt::Key_Home, {}, {}}}},
        {"{END}", {{Qt::Key_End, {}, {}}}},
        {"{PgUP}", {{Qt::Key_PageUp, {}, {}}}},
        {"{PgDn}", {{Qt::Key_PageDown, {}, {}}}},
        {"{DOWN}{UP}", {{Qt::Key_Down, {}, {}}, {Qt::Key_Up, {}, {}}}},
        {"a1", {{Qt::Key_A, {}, QStringLiteral("a")}, {Qt::Key_1, {}, QStringLiteral("1")}}},
        {"B", {{Qt::Key_B, Qt::ShiftModifier, QStringLiteral("B")}}},
        {"+{TAB}", {{Qt::Key_Backtab, Qt::ShiftModifier, {}}}},
        {"{TAB 2}", {{Qt::Key_Tab, {}, tab}, {Qt::Key_Tab, {}, tab}}},
        {"~", {{Qt::Key_Return, {}, QStringLiteral("\r")}}},
        {"{+}", {{Qt::Key_Plus, {}, QStringLiteral("+")}}},
        {"^c", {{Qt::Key_C, Qt::ControlModifier, {}}}},
        {"%(fx)", {{Qt::Key_F, Qt::AltModifier, {}}, {Qt::Key_X, Qt::AltModifier, {}}}},
        {"{F5}", {{Qt::Key_F5, {}, {}}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtKeySender::parse(QString::fromUtf8(c.keys)), c.expected) << c.keys;

    // An unknown name, an unclosed brace or unbalanced parentheses each throw AppError number 5.
    for (const char* bad : {"{BOGUS}", "{TAB", "a)", "(ab"}) {
        try {
            QtKeySender::parse(QString::fromUtf8(bad));
            ADD_FAILURE() << bad;
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), 5) << bad;
        }
    }
}

// With wait set, each stroke is delivered at once to the widget focused at that moment. The TAB
// moves the focus, so "cd" lands in the second field.
TEST(QtKeySenderTest, EachKeystrokeGoesToTheFocusOfItsMoment) {
    TwoFields form;
    QtKeySender keys;
    keys.send(QStringLiteral("ab{TAB}cd"), true);
    EXPECT_EQ(form.first->text(), "ab");
    EXPECT_EQ(form.second->text(), "cd");
    EXPECT_TRUE(form.second->hasFocus());
}

// Without wait the strokes are posted. Nothing has arrived right after send, and ten rounds of
// processEvents are allowed for all of them to be delivered.
TEST(QtKeySenderTest, WithoutWaitKeystrokesArriveFromTheEventLoop) {
    TwoFields form;
    QtKeySender keys;
    keys.send(QStringLiteral("12{TAB}3"), false);
    EXPECT_EQ(form.first->text(), "");
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(form.first->text(), "12");
    EXPECT_EQ(form.second->text(), "3");
}

// A store rooted at a folder keeps one file per application. get returns the given default for a
// missing application, section or key. A value saved as empty reads back as empty, not as the
// default. The inner block destroys the first store, so reopened reads what was written to disk.
TEST(QtSettingsStoreTest, GetAndSaveUnderApplicationAndSection) {
    QTemporaryDir dir;
    const QString app = QStringLiteral("Ruzari Zozoze");
    const QString section = QStringLiteral("Settings");
    const QString key = QStringLiteral("ChargeSlipCopies");
    {
        QtSettingsStore store(dir.path());
        EXPECT_EQ(store.get(app, section, key, QStringLiteral("1")), "1");
        store.save(app, section, key, QStringLiteral("3"));
        store.save(QStringLiteral("Quillax"), QStringLiteral("Printer"), QStringLiteral("Font Name"),
                   QStringLiteral("Arial Narrow"));
        store.save(QStringLiteral("Quillax"), QStringLiteral("Printer"), QStringLiteral("Empty"), QString());
    }
    QtSettingsStore reopened(dir.path());
    EXPECT_EQ(reopened.get(app, section, key, QStringLiteral("1")), "3");
    EXPECT_EQ(reopened.get(app, QStringLiteral("Other"), key, QStringLiteral("1")), "1");
    // The application has a file but no such section, so the null default comes back, and it
    // compares equal to an empty string.
    EXPECT_EQ(reopened.get(QStringLiteral("Quillax"), section, key, QString()), "");
    EXPECT_EQ(reopened.get(QStringLiteral("Quillax"), QStringLiteral("Printer"), QStringLiteral("Font Name"), QString()),
              "Arial Narrow");
    EXPECT_EQ(reopened.get(QStringLiteral("Quillax"), QStringLiteral("Printer"), QStringLiteral("Empty"),
                           QStringLiteral("default")),
              "");
    EXPECT_TRUE(QFile::exists(reopened.fileOf(app)));
}

// The holder of the lock does not see itself as a previous instance, even when asked twice. A
// second guard sees it, and once the first is destroyed a third guard gets the lock.
TEST(QtInstanceGuardTest, SecondInstanceSeesTheFirstUntilItEnds) {
    QTemporaryDir dir;
    const QString lock = dir.filePath(QStringLiteral("quillax-test.lock"));
    auto first = std::make_unique<QtInstanceGuard>(lock);
    EXPECT_FALSE(first->previousInstance());
    EXPECT_FALSE(first->previousInstance());
    QtInstanceGuard second(lock);
    EXPECT_TRUE(second.previousInstance());
    first.reset();
    QtInstanceGuard third(lock);
    EXPECT_FALSE(third.previousInstance());
}

// The lock is written in the form the guard reads (process number, program name, host name). Since
// that process is not running, the new guard takes the lock over.
TEST(QtInstanceGuardTest, LockOfADeadProgramIsTakenOver) {
    QTemporaryDir dir;
    const QString lock = dir.filePath(QStringLiteral("quillax-test.lock"));
    QFile file(lock);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A process number no running program has.
    file.write(QStringLiteral("%1\nquillax\n%2\n").arg(4194303).arg(QSysInfo::machineHostName()).toUtf8());
    file.close();
    QtInstanceGuard guard(lock);
    EXPECT_FALSE(guard.previousInstance());
}

// The default lock lies in a folder only this user may write to, named by the numeric user id, so
// another account's file can never block this user's start; without XDG_RUNTIME_DIR it still does.
TEST(QtInstanceGuardTest, DefaultLockIsTheUsersOwnByUserId) {
    // The variable is restored before the assertions, so a failing check cannot leave it changed
    // for later tests.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir runtime;
    // Owner-only permissions on the runtime folder.
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString name = QStringLiteral("quillax-%1.lock").arg(qulonglong(::getuid()));
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    EXPECT_EQ(QtInstanceGuard::defaultLockFile(), QDir(runtime.path()).filePath(name));
    qunsetenv("XDG_RUNTIME_DIR");
    // Without XDG_RUNTIME_DIR the guard must still choose a folder owned by this user, closed to
    // group and others, and not the shared temp folder.
    const QFileInfo elsewhere(QtInstanceGuard::defaultLockFile());
    if (saved.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", saved);
    EXPECT_EQ(elsewhere.fileName(), name);
    const QFileInfo folder(elsewhere.absolutePath());
    EXPECT_EQ(folder.ownerId(), ::getuid());
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    EXPECT_NE(elsewhere.absolutePath(), QDir::tempPath());
}

// The clock counts milliseconds since the last input. A key event sent to any widget resets it
// below the 40 ms already slept.
TEST(QtIdleClockTest, InputRestartsTheIdleTime) {
    QtIdleClock clock;
    QWidget widget;
    QThread::msleep(40);
    EXPECT_GE(clock.idleMilliseconds(), 40);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&widget, &key);
    EXPECT_LT(clock.idleMilliseconds(), 40);
}

// Busy is a flag, not a counted push: two setBusy(true) calls are undone by one setBusy(false),
// which removes the override cursor.
TEST(QtPlatformServicesTest, FoldersAndWaitCursor) {
    const PlatformServices services = qtPlatformServices();
    EXPECT_EQ(services.folders->programFolder(), QCoreApplication::applicationDirPath());
    EXPECT_FALSE(services.folders->documentsFolder().isEmpty());

    services.cursor->setBusy(true);
    services.cursor->setBusy(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    services.cursor->setBusy(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(services.cursor->isBusy());
}

namespace {

// The notice of a command waiting for the database: application-modal, says what it waits for, and
// its Cancel (or Escape) asks to stop waiting once; hidden, it is gone.
TEST(QtWaitNoticeTest, SaysWhatItWaitsForAndCancelsOnce) {
    // Cancel by button and by Escape, each with a fresh notice.
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "Cancel");
        QtWaitNotice notice;
        int cancelled = 0;
        notice.show(QStringLiteral("Waiting for the database server\u2026"), [&] { ++cancelled; });
        // The dialog is looked up by object name, first among qApp's children, then among the
        // visible top-level widgets.
        auto* dialog = qApp->findChild<QDialog*>(QStringLiteral("frmWaitingForDatabase"));
        if (!dialog)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QStringLiteral("frmWaitingForDatabase") && w->isVisible())
                    dialog = qobject_cast<QDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("lblWaiting"))->text(),
                  QStringLiteral("Waiting for the database server\u2026"));
        auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
        if (byEscape) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(dialog, &escape);
        } else {
            cancel->click();
        }
        // A second click does not call back again: after the first request the button is disabled
        // and the callback count stays at one.
        cancel->click();
        EXPECT_EQ(cancelled, 1) << "asked once";
        EXPECT_FALSE(cancel->isEnabled());
        EXPECT_TRUE(dialog->isVisible()) << "shown until the wait has ended";
        // hide deletes the dialog later, so the deferred deletes are flushed before the QPointer
        // is expected to be null.
        const QPointer<QDialog> gone(dialog);
        notice.hide();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(gone.isNull());
    }
}

} // namespace
