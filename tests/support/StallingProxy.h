#pragma once
#include <QString>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace qx::test {

// A relay between the workstation and its PostgreSQL server on local sockets that can stop passing
// bytes, as a paused virtual machine, a storage stall or a cut network look to the client: its
// connections stay open and nothing comes back, and new ones are taken but never answered.
class StallingProxy {
public:
    // Listens at `listenPath` and relays each connection to the server's socket at `serverPath`.
    StallingProxy(const QString& listenPath, const QString& serverPath);
    ~StallingProxy();
    StallingProxy(const StallingProxy&) = delete;
    StallingProxy& operator=(const StallingProxy&) = delete;
    bool listening() const { return listenFd_ >= 0; }

    // Stops passing bytes either way, until resume().
    void stall();
    void resume();

private:
    void relay();
    void wake();

    QString serverPath_;
    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    std::atomic<bool> stalled_{false};
    std::atomic<bool> stopping_{false};
    std::vector<std::pair<int, int>> pairs_;  // client, server
    std::thread thread_;
};

} // namespace qx::test
