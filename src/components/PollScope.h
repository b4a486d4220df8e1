#pragma once

namespace qx {

// How long a poll waits for another program's lock (SQLite) or for the server to answer
// (PostgreSQL statement timeout), in milliseconds.
constexpr int kPollWaitMs = 500;

// While one exists on this thread, the database statements run are polls: outside a transaction
// they give up after kPollWaitMs, so that no timer freezes the window. Saves and look-ups wait
// the full time.
class PollScope {
public:
    PollScope() { ++depth(); }
    ~PollScope() { --depth(); }
    PollScope(const PollScope&) = delete;
    PollScope& operator=(const PollScope&) = delete;
    static bool active() { return depth() > 0; }

    // While one exists, the statements run are commands again inside a poll's handler: a window a
    // timer opens (the lock screen) waits as the user's commands do.
    class Command {
    public:
        Command() : saved_(depth()) { depth() = 0; }
        ~Command() { depth() = saved_; }
        Command(const Command&) = delete;
        Command& operator=(const Command&) = delete;

    private:
        int saved_;
    };

private:
    static int& depth() {
        static thread_local int d = 0;
        return d;
    }
};

} // namespace qx
