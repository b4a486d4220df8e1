#pragma once
// Another program holding an embedded database file: a child process that opens the file, takes
// a lock on it (exclusive: nobody reads; immediate: a save of its own in progress, others still
// read) and keeps it until released (or destroyed).
#include <QString>
#include <QStringList>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qx::test {

class ForeignLock {
public:
    enum Kind { Exclusive, Writing };
    // `alsoFiles` are held with `file` (attached to it, locked by the same transaction).
    explicit ForeignLock(const QString& file, Kind kind = Exclusive, const QStringList& alsoFiles = {}) {
        const char* begin = kind == Exclusive ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE";
        QByteArray attach;
        for (int i = 0; i < alsoFiles.size(); ++i)
            attach += "ATTACH DATABASE '" + QString(alsoFiles[i]).replace(u'\'', QStringLiteral("''")).toUtf8() +
                      "' AS held" + QByteArray::number(i) + ";";
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0)
            return;
        const QByteArray path = file.toUtf8();
        pid_ = fork();
        if (pid_ == 0) {
            close(toChild[1]);
            close(fromChild[0]);
            sqlite3* db = nullptr;
            char held = sqlite3_open(path.constData(), &db) == SQLITE_OK &&
                                sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr) == SQLITE_OK &&
                                sqlite3_exec(db, begin, nullptr, nullptr, nullptr) == SQLITE_OK
                            ? 'y'
                            : 'n';
            (void)!write(fromChild[1], &held, 1);
            char go;
            (void)!read(toChild[0], &go, 1);
            _exit(0);
        }
        close(toChild[0]);
        close(fromChild[1]);
        release_ = toChild[1];
        char held = 'n';
        held_ = pid_ > 0 && read(fromChild[0], &held, 1) == 1 && held == 'y';
        close(fromChild[0]);
    }
    ~ForeignLock() { release(); }
    ForeignLock(const ForeignLock&) = delete;
    ForeignLock& operator=(const ForeignLock&) = delete;
    bool held() const { return held_; }
    // The other program ends, and its lock with it.
    void release() {
        if (pid_ <= 0)
            return;
        const char go = 'x';
        (void)!write(release_, &go, 1);
        close(release_);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        held_ = false;
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool held_ = false;
};

} // namespace qx::test
