#include "components/ChangeListener.h"
#include "components/ServerSessionText.h"
#include "components/WaitHold.h"

#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <libpq-fe.h>
#include <poll.h>

namespace qx {

namespace {

// How often the listening thread looks whether it must stop.
constexpr int kLookMs = 200;
// A session quiet this long is asked whether its server still answers, so that a server or
// network that went away silently is noticed and the session opened again.
constexpr qint64 kQuietMs = 30000;
constexpr qint64 kAnswerMs = 10000;
// Pauses between tries to open a lost session, growing up to the last.
constexpr int kFirstRetryMs = 500;
constexpr int kLastRetryMs = 10000;
// A burst of notices (a save that touches several tables) is told once.
constexpr int kGatherMs = 100;

using Session = std::unique_ptr<PGconn, void (*)(PGconn*)>;

void ignoreNotice(void*, const char*) {}

} // namespace

QString ChangeListener::applicationName() { return QStringLiteral("quillax list changes"); }

ChangeListener::ChangeListener(const DatabaseUrl& url, QObject* parent) : QObject(parent) {
    if (url.engine != Engine::PostgreSQL)
        return;
    gather_ = new QTimer(this);
    gather_->setSingleShot(true);
    gather_->setInterval(kGatherMs);
    connect(gather_, &QTimer::timeout, this, &ChangeListener::tell);
    // The address's own application name, if it gives one, wins over ours.
    QByteArray text = "fallback_application_name='" + applicationName().toUtf8() + "' " + libpqConnectionText(url);
    const int hosts = int(url.host.count(QLatin1Char(','))) + 1;
    worker_ = std::thread([this, text = std::move(text), hosts] { listen(text, hosts); });
}

ChangeListener::~ChangeListener() {
    stopping_ = true;
    if (worker_.joinable())
        worker_.join();
}

namespace {

// The thread's steps with the server, each ended early once `stopping` is set.
class ListeningSession {
public:
    explicit ListeningSession(const std::atomic<bool>& stopping) : stopping_(stopping) {}

    // Opens a session step by step; past the library's own limit per host, it opens the way that
    // keeps that limit and moves on to the next host.
    Session open(const QByteArray& text, int hosts) const {
        Session session(PQconnectStart(text.constData()), PQfinish);
        if (!session || PQstatus(session.get()) == CONNECTION_BAD)
            return Session(nullptr, PQfinish);
        QElapsedTimer waited;
        waited.start();
        PostgresPollingStatusType step = PGRES_POLLING_WRITING;
        while (!stopping_) {
            if (step == PGRES_POLLING_OK) {
                PQsetNoticeProcessor(session.get(), ignoreNotice, nullptr);
                return session;
            }
            if (step == PGRES_POLLING_FAILED)
                break;
            if (waited.elapsed() >= qint64(3000) * hosts) {
                Session blocking(PQconnectdb(text.constData()), PQfinish);
                if (PQstatus(blocking.get()) != CONNECTION_OK)
                    break;
                PQsetNoticeProcessor(blocking.get(), ignoreNotice, nullptr);
                return blocking;
            }
            pollfd ready{PQsocket(session.get()), short(step == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
            if (ready.fd < 0 || ::poll(&ready, 1, kLookMs) > 0)
                step = PQconnectPoll(session.get());
        }
        return Session(nullptr, PQfinish);
    }

    // Runs one statement and waits for its end within `limitMs`; false when it failed, the session
    // was lost or the server did not answer in time.
    bool run(PGconn* session, const char* sql, qint64 limitMs) const {
        if (!PQsendQuery(session, sql))
            return false;
        QElapsedTimer waited;
        waited.start();
        bool ok = true;
        for (;;) {
            while (PQisBusy(session)) {
                if (stopping_ || waited.elapsed() >= limitMs)
                    return false;
                if (!readable(session))
                    continue;
                if (!PQconsumeInput(session))
                    return false;
            }
            PGresult* result = PQgetResult(session);
            if (!result)
                return ok;
            const ExecStatusType status = PQresultStatus(result);
            ok = ok && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK);
            PQclear(result);
        }
    }

    // Whether the session has something to read within a look.
    static bool readable(PGconn* session) {
        pollfd ready{PQsocket(session), POLLIN, 0};
        const int r = ::poll(&ready, 1, kLookMs);
        return r > 0 || (r < 0 && errno != EINTR);
    }

    const std::atomic<bool>& stopping_;
};

QStringList takeNotices(PGconn* session) {
    QStringList tables;
    while (PGnotify* notice = PQnotifies(session)) {
        tables << QString::fromUtf8(notice->extra);
        PQfreemem(notice);
    }
    return tables;
}

} // namespace

void ChangeListener::listen(const QByteArray& connectionText, int hosts) {
    const ListeningSession steps(stopping_);
    const QByteArray subscribe = "LISTEN " + QByteArray(kChangeChannel);
    bool lostBefore = false;
    int retryMs = kFirstRetryMs;
    while (!stopping_) {
        Session session = steps.open(connectionText, hosts);
        if (session && steps.run(session.get(), subscribe.constData(), kAnswerMs)) {
            listening_ = true;
            retryMs = kFirstRetryMs;
            // What changed while nobody listened is not known: everything is looked at again.
            if (lostBefore)
                heard({}, true);
            QElapsedTimer quiet;
            quiet.start();
            while (!stopping_ && PQstatus(session.get()) == CONNECTION_OK) {
                if (ListeningSession::readable(session.get())) {
                    if (!PQconsumeInput(session.get()))
                        break;
                    quiet.restart();
                } else if (quiet.elapsed() >= kQuietMs) {
                    if (!steps.run(session.get(), "SELECT 1", kAnswerMs))
                        break;
                    quiet.restart();
                }
                if (const QStringList tables = takeNotices(session.get()); !tables.isEmpty())
                    heard(tables, false);
            }
            listening_ = false;
        }
        session.reset();
        lostBefore = true;
        for (int slept = 0; slept < retryMs && !stopping_; slept += kLookMs)
            ::poll(nullptr, 0, kLookMs);
        retryMs = std::min(retryMs * 2, kLastRetryMs);
    }
}

void ChangeListener::heard(const QStringList& tables, bool everything) {
    // Posted from the listening thread: it runs on the window's thread (postToWindow looks there
    // whether a command waits, and holds it until the wait ends).
    postToWindow(this, [this, tables, everything] {
        heardEverything_ = heardEverything_ || everything;
        for (const QString& table : tables)
            heardTables_.insert(table.toLower());
        if (!gather_->isActive())
            gather_->start();
    });
}

void ChangeListener::tell() {
    if (!heardEverything_ && heardTables_.isEmpty())
        return;
    QStringList tables;
    if (!heardEverything_)
        tables = QStringList(heardTables_.begin(), heardTables_.end());
    heardTables_.clear();
    heardEverything_ = false;
    emit tablesChanged(tables);
}

} // namespace qx
