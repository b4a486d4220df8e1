#pragma once
#include <QString>
#include <stdexcept>

namespace qx {

// The error every layer raises: a number, where it came from, and a description that
// grows as general procedures pass it up ("... in prjQuillax.x.y at line n").
class AppError : public std::runtime_error {
public:
    AppError(long number, QString source, QString description)
        : std::runtime_error(description.toStdString()),
          number_(number), source_(std::move(source)), description_(std::move(description)) {}

    long number() const { return number_; }
    const QString& source() const { return source_; }
    const QString& description() const { return description_; }

    // A condition the user can mend, not a fault (no printer installed, a printer that fails):
    // told in a plain message and the program goes on. Kept when the error is raised again.
    bool ordinary() const { return ordinary_; }
    AppError& markOrdinary() {
        ordinary_ = true;
        return *this;
    }
    // The database could not be reached or used (connection lost, server down, locked by another
    // program, disk full): ordinary, and it ends the whole command it happened in.
    bool databaseUnreachable() const { return unreachable_; }
    AppError& markDatabaseUnreachable() {
        ordinary_ = unreachable_ = true;
        return *this;
    }
    // The answer to a COMMIT was lost with the connection: whether the save stands is not known.
    bool commitUnconfirmed() const { return unconfirmed_; }
    AppError& markCommitUnconfirmed() {
        markDatabaseUnreachable();
        unconfirmed_ = true;
        return *this;
    }
    // The server committed the save but its synchronous standby did not confirm it: the save stands
    // on this server and is lost should the server fail before the standby has it.
    bool standbyUnconfirmed() const { return standbyUnconfirmed_; }
    AppError& markStandbyUnconfirmed() {
        markCommitUnconfirmed();
        standbyUnconfirmed_ = true;
        return *this;
    }
    // The entries of the save were posted already, by an earlier save whose answer was lost: told
    // plainly, nothing posted again.
    bool savedBefore() const { return savedBefore_; }
    AppError& markSavedBefore() {
        ordinary_ = savedBefore_ = true;
        return *this;
    }
    // Takes over what `inner` says of the condition, when raised again under another name.
    AppError& keepConditionOf(const AppError& inner) {
        ordinary_ = inner.ordinary_;
        unreachable_ = inner.unreachable_;
        unconfirmed_ = inner.unconfirmed_;
        standbyUnconfirmed_ = inner.standbyUnconfirmed_;
        savedBefore_ = inner.savedBefore_;
        return *this;
    }

private:
    long number_;
    QString source_;
    QString description_;
    bool ordinary_ = false;
    bool unreachable_ = false;
    bool unconfirmed_ = false;
    bool standbyUnconfirmed_ = false;
    bool savedBefore_ = false;
};

// Errors of the database layer carry the number a data provider gave for a failed command.
constexpr long kDbErrorNumber = static_cast<long>(0x80004005);

} // namespace qx
