/*
 * Relays Unix-socket connections on a thread of its own. The constructor binds and listens.
 * relay() polls a self-pipe, the listening socket and, unless stalled, every client/server pair,
 * copying bytes within each pair. stall() and resume() only set an atomic flag and write a byte to
 * the pipe, so the blocked poll wakes and rebuilds its watch list. While stalled, pairs are not
 * watched and their bytes wait in kernel buffers, but new connections are still accepted and
 * connected onward. pairs_ is used only by the relay thread until the destructor has joined it.
 */
#include "StallingProxy.h"

#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace qx::test {

namespace {

// Fails when the path plus its terminating zero does not fit sun_path; the memset supplies that
// zero.
bool socketAddress(const QString& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const QByteArray bytes = path.toLocal8Bit();
    if (size_t(bytes.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    return true;
}

// Everything read from `from` written to `to`; false at the end of either.
bool pass(int from, int to) {
    // One read per call, so a large burst passes over several poll rounds. A short write is
    // retried until all n bytes are out. A read of 0 (peer closed) or an error ends the pair.
    char buffer[65536];
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    for (ssize_t written = 0; written < n;) {
        const ssize_t w = ::write(to, buffer + written, size_t(n - written));
        if (w <= 0)
            return false;
        written += w;
    }
    return true;
}

} // namespace

StallingProxy::StallingProxy(const QString& listenPath, const QString& serverPath) : serverPath_(serverPath) {
    sockaddr_un address;
    // Any failure leaves listenFd_ at -1, so listening() is false and no thread starts. The
    // destructor then only closes the pipe ends that were made.
    if (!socketAddress(listenPath, address) || ::pipe(wakeFds_) != 0)
        return;
    ::unlink(address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0) {
        ::close(fd);
        return;
    }
    listenFd_ = fd;
    thread_ = std::thread([this] { relay(); });
}

StallingProxy::~StallingProxy() {
    // stopping_ is set before the wake, so the woken loop sees it on its next check. The join
    // comes before closing pairs_, which the thread owns.
    stopping_ = true;
    wake();
    if (thread_.joinable())
        thread_.join();
    for (const auto& [client, server] : pairs_) {
        ::close(client);
        ::close(server);
    }
    for (int fd : {listenFd_, wakeFds_[0], wakeFds_[1]})
        if (fd >= 0)
            ::close(fd);
}

void StallingProxy::stall() {
    stalled_ = true;
    wake();
}

void StallingProxy::resume() {
    stalled_ = false;
    wake();
}

void StallingProxy::wake() {
    if (wakeFds_[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakeFds_[1], &byte, 1);
    }
}

void StallingProxy::relay() {
    while (!stopping_) {
        std::vector<pollfd> watched{{wakeFds_[0], POLLIN, 0}, {listenFd_, POLLIN, 0}};
        // Read once per round: a stall() arriving mid-round takes effect after the wake byte ends
        // the next poll.
        const bool stalled = stalled_;
        if (!stalled)
            for (const auto& [client, server] : pairs_) {
                watched.push_back({client, POLLIN, 0});
                watched.push_back({server, POLLIN, 0});
            }
        // No timeout: only a wake byte, a new connection or pair traffic ends the wait; on error
        // the round starts over.
        if (::poll(watched.data(), watched.size(), -1) < 0)
            continue;
        // Pairs watched this round: zero while stalled. A pair accepted below falls beyond this
        // count.
        const size_t watchedPairs = (watched.size() - 2) / 2;
        if (watched[0].revents) {
            char drained[64];
            // Takes up to 64 wake bytes; any left over just wake the next poll once more.
            [[maybe_unused]] const ssize_t n = ::read(wakeFds_[0], drained, sizeof drained);
        }
        if (watched[1].revents & POLLIN) {
            const int client = ::accept(listenFd_, nullptr, nullptr);
            sockaddr_un address;
            // Each client gets its own server connection. If either fails, both are closed and the
            // client sees its connection end.
            const int server = client >= 0 ? ::socket(AF_UNIX, SOCK_STREAM, 0) : -1;
            if (server >= 0 && socketAddress(serverPath_, address) &&
                ::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                pairs_.emplace_back(client, server);
            } else {
                if (client >= 0)
                    ::close(client);
                if (server >= 0)
                    ::close(server);
            }
        }
        if (stalled)
            continue;
        std::vector<std::pair<int, int>> kept;
        for (size_t i = 0; i < watchedPairs; ++i) {
            const auto [client, server] = pairs_[i];
            const short fromClient = watched[2 + 2 * i].revents;
            const short fromServer = watched[3 + 2 * i].revents;
            bool open = true;
            // A hang-up or error also goes through pass(), whose read then returns 0 or fails,
            // closing the pair.
            if (fromClient & (POLLIN | POLLHUP | POLLERR))
                open = pass(client, server);
            if (open && (fromServer & (POLLIN | POLLHUP | POLLERR)))
                open = pass(server, client);
            if (open) {
                kept.emplace_back(client, server);
            } else {
                ::close(client);
                ::close(server);
            }
        }
        // Connections taken while this round ran are kept as they are.
        for (size_t i = watchedPairs; i < pairs_.size(); ++i)
            kept.push_back(pairs_[i]);
        pairs_ = std::move(kept);
    }
}

} // namespace qx::test
