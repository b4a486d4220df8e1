/*
 * Carries out the program's error convention: general procedures raise errors again with their
 * location appended, guards report them, and a per-thread command state decides how a database
 * that cannot be reached is told. CommandScope objects nest on the stack: handlers at the same
 * modal level share one State, while a scope opened at another modal level keeps the outer State
 * and restores it when it ends. The telling functions read the active exception with a bare
 * rethrow, so they must run inside a catch block.
 */
#include "platform/ErrorHandling.h"
#include "components/CommandWrites.h"
#include "components/PlatformServices.h"
#include "components/SaveKeys.h"

#include <QApplication>

#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <exception>

namespace qx {

namespace {

QString atLine(const QString& module, const QString& procedure, int line) {
    return QStringLiteral("in %1 at line %2").arg(fullProcedureName(module, procedure)).arg(line);
}

// One per thread; depth 0 means no command is being handled.
thread_local CommandScope::State command;

// Shows a box, ending the program even when the box itself cannot be shown.
void showThenEnd(const QString& text, int style, const QString& title) {
    try {
        MsgBox(text, style, title);
    } catch (...) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    EndProgram(1);
}

} // namespace

CommandScope::CommandScope() : CommandScope(QString()) {}

CommandScope::CommandScope(const QString& handler) {
    enterUserCommand(handler, command.depth > 0 && command.modalDepth != modalDepth());
    // A scope opened at the same modal depth joins the running command and only counts up; opened
    // at another depth, it starts a command of its own, and the running command's State waits in
    // outer_.
    if (command.depth > 0 && command.modalDepth == modalDepth()) {
        ++command.depth;
        return;
    }
    if (command.depth > 0)
        outer_ = command;
    // site is the text before the first dot of the handler name, so "frmSurcharge.cmdSave_Click"
    // gives "frmSurcharge".
    command = State{1, false, false, modalDepth(), handler.section(u'.', 0, 0)};
    setCommandMetUnreachableDatabase(false);
    SaveKeys::instance().setSite(command.site);
}

CommandScope::~CommandScope() {
    leaveUserCommand();
    // Only the scope that brings depth back to 0 restores the outer State (or an empty one), that
    // command's unreachable flag and its save site; joined scopes just count down.
    if (--command.depth > 0)
        return;
    command = outer_.value_or(State{});
    setCommandMetUnreachableDatabase(command.depth > 0 && command.toldUnreachable);
    SaveKeys::instance().setSite(command.site);
}

bool commandInProgress() { return command.depth > 0; }

void markCommandSaveRefused(const QString& why) {
    if (command.depth > 0)
        command.refusal = why.isEmpty() ? QStringLiteral("refused") : why;
}

QString commandSaveRefusal() { return command.depth > 0 ? command.refusal : QString(); }

void markCommandAsSave() {
    command.save = true;
    QWidget* window = QApplication::activeWindow();
    // With no active window, the focus widget's window is used; with neither, a null window is
    // passed on.
    if (!window && QApplication::focusWidget())
        window = QApplication::focusWidget()->window();
    SaveKeys::instance().setWindow(window);
}

void passOnUnreachableDatabase() {
    if (currentError().databaseUnreachable())
        throw;
}

bool tellIfDatabaseUnreachable() {
    const AppError error = currentError();
    return (error.databaseUnreachable() || error.savedBefore()) && tellIfOrdinary();
}

QString unreachableDatabaseText(const AppError& error, bool inSave) {
    const QString reason = plainDescription(error.description());
    if (error.commitUnconfirmed())
        return reason + QStringLiteral(" The save is looked up once the database answers again, and you are told "
                                       "whether it was posted; saving the same entries again never posts them twice.");
    if (inSave)
        return QStringLiteral("The entries were not posted; nothing was saved.\n\n") + reason +
               QStringLiteral(" The entries are kept: save again when the database is back.");
    return reason + QStringLiteral(" The entries are kept: try again when the database is back.");
}

QString handlerNameAt(const std::source_location& where) {
    // "void qx::frmSurcharge::cmdSave_Click()", "qx::frmCardMaster::frmCardMaster(QWidget*)::<lambda()>"
    QString name = QString::fromLatin1(where.function_name());
    // Example: "void qx::frmSurcharge::cmdSave_Click()" is cut at the first '(' and after its last
    // space, giving "qx::frmSurcharge::cmdSave_Click". Its parts without qx are joined as
    // "frmSurcharge.cmdSave_Click". A lambda is cut at its enclosing function's '(', so it names
    // that function.
    name.truncate(name.indexOf(u'('));
    name = name.section(u' ', -1);
    QStringList parts = name.split(QStringLiteral("::"), Qt::SkipEmptyParts);
    parts.removeAll(QStringLiteral("qx"));
    parts.removeAll(QStringLiteral("{anonymous}"));
    return parts.mid(std::max<qsizetype>(0, parts.size() - 2)).join(u'.');
}

QString fullProcedureName(const QString& module, const QString& procedure) {
    return QStringLiteral("prjQuillax.") + module + u'.' + procedure;
}

AppError currentError() {
    try {
        // Rethrowing inside try sorts the active exception by type; outside a catch block there is
        // none, and the bare throw calls std::terminate.
        throw;
    } catch (const AppError& e) {
        return e;
    } catch (const std::exception& e) {
        return AppError(kRaisedAgainNumber, QStringLiteral("prjQuillax"), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return AppError(kRaisedAgainNumber, QStringLiteral("prjQuillax"), QStringLiteral("Unknown error"));
    }
}

void raiseAgain(const QString& module, const QString& procedure, std::source_location where) {
    raiseAgain(module, procedure, int(where.line()));
}

void raiseAgain(const QString& module, const QString& procedure, int line) {
    const AppError inner = currentError();
    AppError raised(kRaisedAgainNumber, fullProcedureName(module, procedure),
                    inner.description() + u'\n' + atLine(module, procedure, line));
    raised.keepConditionOf(inner);
    throw raised;
}

QString plainDescription(const QString& description) {
    QStringList kept;
    for (const QString& line : description.split(u'\n'))
        if (!(line.startsWith(QLatin1String("in prjQuillax.")) && line.contains(QLatin1String(" at line "))))
            kept << line;
    return kept.join(u'\n').trimmed();
}

bool tellIfOrdinary() {
    const AppError error = currentError();
    if (!error.ordinary())
        return false;
    if (!error.databaseUnreachable()) {
        MsgBox(plainDescription(error.description()), vbExclamation);
        return true;
    }
    // Once a command: a step that went on after being told meets the same database again.
    if (command.depth > 0 && command.toldUnreachable)
        return true;
    if (command.depth > 0) {
        command.toldUnreachable = true;
        setCommandMetUnreachableDatabase(true);
    }
    MsgBox(unreachableDatabaseText(error, command.save), vbExclamation);
    return true;
}

QString applicationErrorText(const QString& description, const QString& module, const QString& procedure,
                             int line) {
    return description + u'\n' + atLine(module, procedure, line);
}

void reportApplicationError(const QString& module, const QString& procedure, int line) {
    if (tellIfOrdinary())
        return;
    const AppError error = currentError();
    showThenEnd(applicationErrorText(error.description(), module, procedure, line), vbExclamation,
                QStringLiteral("Application Error"));
}

void reportUnhandledError() {
    if (tellIfOrdinary())
        return;
    const AppError error = currentError();
    // Numbers outside 16 bits are shown with their hexadecimal form too.
    const qint32 number = static_cast<qint32>(error.number());
    // Example: 13 shows as "13"; kRaisedAgainNumber, 0x80040064, is negative as qint32 and shows
    // as "-2147221404 (80040064)".
    const QString shown = (number >= 0 && number <= 0xFFFF)
                              ? QString::number(number)
                              : QStringLiteral("%1 (%2)").arg(number).arg(
                                    QString::number(quint32(number), 16).toUpper().rightJustified(8, u'0'));
    showThenEnd(QStringLiteral("Run-time error '%1':\n\n%2").arg(shown, error.description()), vbCritical,
                kProductTitle);
}

void tellCurrentError() {
    if (!tellIfOrdinary())
        ShowErrorMessage(currentError().description());
}

} // namespace qx
