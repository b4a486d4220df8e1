#pragma once
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace qx::test {

// A PostgreSQL server of the test's own on a local socket, with a migrated template database, that
// the test may stop, start and restart without disturbing the tests that share the server of
// scripts/with-pg. While it lives, new TestDatabases of PostgreSQL are made on it.
class PrivateServer {
public:
    // Starts the server; skip the test when !usable() (no PostgreSQL tests here).
    PrivateServer();
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;
    bool usable() const { return usable_; }
    QString error() const { return error_; }

    // pg_ctl stop/start/restart, fast (sessions are ended), waiting until done.
    bool stop();
    bool start();
    bool restart();

private:
    bool pgCtl(const QStringList& args);
    bool run(const QString& program, const QStringList& args);

    std::unique_ptr<QTemporaryDir> dir_;
    QString port_;
    QString savedUrl_, savedTemplate_;
    bool usable_ = false;
    QString error_;
};

} // namespace qx::test
