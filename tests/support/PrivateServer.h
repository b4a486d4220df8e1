#pragma once
#include "StallingProxy.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace qx::test {

// A PostgreSQL server of the test's own on a local socket, with a migrated template database, that
// the test may stop, start and restart without disturbing the tests that share the server of
// scripts/with-pg. While it lives, new TestDatabases of PostgreSQL are made on it.
class PrivateServer {
public:
    // How the workstations reach it: straight to its socket, or through a StallingProxy.
    enum class Route { Direct, ThroughProxy };
    // Starts the server; skip the test when !usable() (no PostgreSQL tests here).
    explicit PrivateServer(Route route = Route::Direct);
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;
    bool usable() const { return usable_; }
    QString error() const { return error_; }

    // pg_ctl stop/start/restart, fast (sessions are ended), waiting until done.
    bool stop();
    bool start();
    bool restart();
    // Every process of the server stopped (SIGSTOP) and let go on (SIGCONT): a server that neither
    // answers nor refuses.
    bool pause();
    bool resume();
    // The relay in front of it (Route::ThroughProxy), else null.
    StallingProxy* proxy() { return proxy_.get(); }

    // A streaming standby of this server (pg_basebackup), on a port of its own beside it, started;
    // then this server stopped as by a power cut, and the standby promoted to take its place.
    bool startStandby();
    bool stopHard();
    bool promoteStandby();
    // The address of `database` through the socket folder with both servers' ports, this one first.
    QString bothServersUrl(const QString& database) const;

    // For steps given as an administrator types them: the server's own address of `database` as
    // its superuser (this server, or the standby); pg_basebackup with `args` into the standby's
    // folder, its -h naming this server; the standby's folder started as a server.
    QString superuserUrl(const QString& database, bool standby = false) const;
    bool baseBackup(const QStringList& args);
    QString standbyDataDir() const;
    QString socketDir() const { return dir_->path(); }
    bool startStandbyServer();

private:
    bool pgCtl(const QStringList& args, const QString& dataDir = QString());
    bool startIn(const QString& dataDir, const QString& port);
    bool run(const QString& program, const QStringList& args);
    bool signalServer(int signal);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QTemporaryDir> proxyDir_;
    std::unique_ptr<StallingProxy> proxy_;
    QString port_;
    QString standbyPort_;
    QString user_;
    QString savedUrl_, savedTemplate_;
    bool usable_ = false;
    QString error_;
};

} // namespace qx::test
