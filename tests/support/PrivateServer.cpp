/*
 * Runs a throwaway PostgreSQL cluster for one test. The constructor makes a folder under /tmp,
 * runs initdb there with trust login for the current user (postgres when root), and starts the
 * server on a random port that listens only on a Unix socket in that folder. It can put a
 * StallingProxy socket in front, then creates and migrates qx_template and points QUILLAX_TEST_PG
 * and QUILLAX_TEST_PG_TEMPLATE at the result. Every server tool goes through run, and pgCtl adds
 * the data folder and -w to each pg_ctl step. The standby shares the socket folder on the next
 * port; the destructor undoes it all.
 */
#include "PrivateServer.h"
#include "SourceTree.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QRandomGenerator>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace qx::test {

namespace {
// The constructor checks that pg_ctl exists here; every program under this folder is run as
// postgres when the test runs as root.
const QString kPgBin = QStringLiteral("/usr/lib/postgresql/15/bin/");
} // namespace

PrivateServer::PrivateServer(Route route) {
    savedUrl_ = qEnvironmentVariable("QUILLAX_TEST_PG");
    savedTemplate_ = qEnvironmentVariable("QUILLAX_TEST_PG_TEMPLATE");
    // On either failure dir_ stays null, so usable_ stays false and the destructor does nothing.
    if (savedUrl_.isEmpty() || !QFile::exists(kPgBin + QStringLiteral("pg_ctl"))) {
        error_ = QStringLiteral("PostgreSQL not available: set QUILLAX_TEST_PG (scripts/test does)");
        return;
    }
    dir_ = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/qx-outage-XXXXXX"));
    // A port from 40000 to 59999; with listen_addresses empty it only names the socket file
    // .s.PGSQL.<port> inside dir_, and the standby takes the port after it.
    port_ = QString::number(40000 + QRandomGenerator::global()->bounded(20000));
    // As root the folder is handed to postgres, because run starts initdb and the server as that
    // user and they must write into it.
    if (geteuid() == 0 && !run(QStringLiteral("chown"), {QStringLiteral("postgres"), dir_->path()}))
        return;
    // This name is both initdb's superuser and the user of every address built later, including
    // the standby's.
    const QString user = geteuid() == 0 ? QStringLiteral("postgres") : qEnvironmentVariable("USER");
    user_ = user;
    if (!run(kPgBin + QStringLiteral("initdb"), {QStringLiteral("-D"), dir_->filePath(QStringLiteral("data")),
                                                 QStringLiteral("-U"), user, QStringLiteral("-A"), QStringLiteral("trust"),
                                                 QStringLiteral("-E"), QStringLiteral("UTF8"),
                                                 QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-sync")}) ||
        !start())
        return;
    // A host that is a folder makes libpq use the socket in it: port 41234 reaches
    // <dir>/.s.PGSQL.41234.
    const QString direct = QStringLiteral("postgresql://%1@/postgres?host=%2&port=%3").arg(user, dir_->path(), port_);
    // The same address with database qx_template; it is always the direct one, so the template is
    // made and migrated without passing the proxy.
    const QString templateUrl = QString(direct).replace(QStringLiteral("@/postgres?"), QStringLiteral("@/qx_template?"));
    QString url = direct;
    if (route == Route::ThroughProxy) {
        proxyDir_ = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/qx-proxy-XXXXXX"));
        // The proxy listens under the server's own socket file name in a folder of its own and
        // relays to the server's socket, so only host differs in url.
        const QString socketName = QStringLiteral(".s.PGSQL.") + port_;
        proxy_ = std::make_unique<StallingProxy>(proxyDir_->filePath(socketName), dir_->filePath(socketName));
        if (!proxy_->listening()) {
            error_ = QStringLiteral("the relay in front of the server could not listen");
            return;
        }
        url = QStringLiteral("postgresql://%1@/postgres?host=%2&port=%3").arg(user, proxyDir_->path(), port_);
    }
    if (!run(kPgBin + QStringLiteral("createdb"),
             {QStringLiteral("-h"), dir_->path(), QStringLiteral("-p"), port_, QStringLiteral("-U"), user,
              QStringLiteral("qx_template")}) ||
        !run(databaseToolPath(), {QStringLiteral("migrate"), QStringLiteral("--pg"), templateUrl}))
        return;
    // Set only once every step has worked; on any failure the environment is left as it was and
    // error_ holds the failing step's output.
    qputenv("QUILLAX_TEST_PG", url.toUtf8());
    qputenv("QUILLAX_TEST_PG_TEMPLATE", "qx_template");
    usable_ = true;
}

PrivateServer::~PrivateServer() {
    if (!dir_)
        return;
    // A server stopped by SIGSTOP could not shut down, so it is let go on first; without a
    // postmaster.pid this merely returns false.
    resume();
    proxy_.reset();
    qputenv("QUILLAX_TEST_PG", savedUrl_.toUtf8());
    qputenv("QUILLAX_TEST_PG_TEMPLATE", savedTemplate_.toUtf8());
    // Immediate: no checkpoint is written, since the whole folder goes with dir_.
    pgCtl({QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("immediate")});
    if (!standbyPort_.isEmpty())
        pgCtl({QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("immediate")}, dir_->filePath(QStringLiteral("standby")));
}

bool PrivateServer::stop() { return pgCtl({QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("fast")}); }

bool PrivateServer::start() { return startIn(dir_->filePath(QStringLiteral("data")), port_); }

bool PrivateServer::startIn(const QString& dataDir, const QString& port) {
    return pgCtl({QStringLiteral("start"), QStringLiteral("-l"), dataDir + QStringLiteral(".log"), QStringLiteral("-o"),
                  QStringLiteral("-k %1 -p %2 -c listen_addresses='' -c fsync=off -c synchronous_commit=off "
                                 "-c full_page_writes=off -c timezone=UTC")
                      .arg(dir_->path(), port)},
                 dataDir);
}

bool PrivateServer::startStandby() {
    const QString standby = dir_->filePath(QStringLiteral("standby"));
    // The standby lives under dir_ and uses port_ + 1 on the same socket folder, for example 41235
    // beside 41234.
    standbyPort_ = QString::number(port_.toInt() + 1);
    // -R leaves the standby's signal file and how it reaches this server; the copy starts at once
    // rather than after a checkpoint spread over seconds.
    return run(kPgBin + QStringLiteral("pg_basebackup"),
               {QStringLiteral("-D"), standby, QStringLiteral("-h"), dir_->path(), QStringLiteral("-p"), port_,
                QStringLiteral("-U"), user_, QStringLiteral("-R"), QStringLiteral("-X"), QStringLiteral("stream"),
                QStringLiteral("-c"), QStringLiteral("fast"), QStringLiteral("--no-sync")}) &&
           startIn(standby, standbyPort_);
}

QString PrivateServer::superuserUrl(const QString& database, bool standby) const {
    return QStringLiteral("postgresql://%1@/%2?host=%3&port=%4").arg(user_, database, dir_->path(), standby ? standbyPort_ : port_);
}

QString PrivateServer::standbyDataDir() const { return dir_->filePath(QStringLiteral("standby")); }

bool PrivateServer::baseBackup(const QStringList& args) {
    // Sets the standby port here too, so that startStandbyServer, superuserUrl and bothServersUrl
    // name it after a backup run this way.
    standbyPort_ = QString::number(port_.toInt() + 1);
    return run(kPgBin + QStringLiteral("pg_basebackup"),
               args + QStringList{QStringLiteral("-p"), port_, QStringLiteral("-D"), standbyDataDir()});
}

bool PrivateServer::startStandbyServer() { return startIn(standbyDataDir(), standbyPort_); }

bool PrivateServer::stopHard() { return pgCtl({QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("immediate")}); }

bool PrivateServer::promoteStandby() { return pgCtl({QStringLiteral("promote")}, dir_->filePath(QStringLiteral("standby"))); }

QString PrivateServer::bothServersUrl(const QString& database) const {
    // The host is repeated once per port; libpq pairs hosts and ports in order and tries this
    // server before the standby.
    return QStringLiteral("postgresql://%1@/%2?host=%3,%3&port=%4,%5").arg(user_, database, dir_->path(), port_, standbyPort_);
}

bool PrivateServer::restart() { return pgCtl({QStringLiteral("restart"), QStringLiteral("-m"), QStringLiteral("fast")}); }

bool PrivateServer::pause() { return signalServer(SIGSTOP); }

bool PrivateServer::resume() { return signalServer(SIGCONT); }

// The postmaster and every process it started.
bool PrivateServer::signalServer(int signal) {
    // The file's first line is the postmaster's process id; it exists only while the server runs.
    QFile pidFile(dir_->filePath(QStringLiteral("data/postmaster.pid")));
    if (!pidFile.open(QIODevice::ReadOnly))
        return false;
    const pid_t postmaster = pid_t(QString::fromLatin1(pidFile.readLine()).trimmed().toInt());
    if (postmaster <= 0)
        return false;
    QList<pid_t> processes{postmaster};
    // Collects the postmaster's direct children by reading each process's parent id from /proc.
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLatin1(stat.readAll());
        // "pid (name) state ppid ...": the name may hold blanks, so read after its closing bracket.
        const QStringList after = text.mid(text.lastIndexOf(u')') + 2).split(u' ');
        // after[0] is the state and after[1] the parent's id.
        if (after.size() > 1 && after[1].toInt() == postmaster)
            processes << pid_t(entry.toInt());
    }
    bool all = true;
    for (pid_t pid : processes)
        all = ::kill(pid, signal) == 0 && all;
    return all;
}

bool PrivateServer::pgCtl(const QStringList& args, const QString& dataDir) {
    // -w makes pg_ctl wait until the start, stop or promotion is done; an empty dataDir means this
    // server's own folder.
    return run(kPgBin + QStringLiteral("pg_ctl"),
               QStringList{QStringLiteral("-D"), dataDir.isEmpty() ? dir_->filePath(QStringLiteral("data")) : dataDir,
                           QStringLiteral("-w")} +
                   args);
}

// Started with fork and exec, which ThreadSanitizer follows: QProcess starts its child in the
// parent's memory (vfork-like), after which ThreadSanitizer has lost the locks the parent's threads
// held and reports races that are none.
bool PrivateServer::run(const QString& program, const QStringList& args) {
    // The server refuses to run as root: it runs as postgres, as scripts/with-pg has it.
    const bool asPostgres = geteuid() == 0 && program.startsWith(kPgBin);
    // runuser switches to postgres only for the server's own programs; other tools, such as the
    // migration tool, keep the current user.
    const QStringList words = asPostgres ? QStringList{QStringLiteral("runuser"), QStringLiteral("-u"), QStringLiteral("postgres"),
                                                       QStringLiteral("--"), program} + args
                                         : QStringList{program} + args;
    // An absolute path is kept if executable, a bare name such as runuser is searched for on PATH;
    // empty means it cannot run.
    const QString path = QStandardPaths::findExecutable(words.front());
    QTemporaryFile output;
    if (path.isEmpty() || !output.open()) {
        error_ = program + QStringLiteral(": cannot be started");
        return false;
    }
    // Made before the fork: the child only redirects its output and runs the program.
    std::vector<QByteArray> encoded;
    for (const QString& word : words)
        encoded.push_back(QFile::encodeName(word));
    const QByteArray executable = QFile::encodeName(path);
    std::vector<char*> argv;
    for (QByteArray& word : encoded)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // The temporary file's descriptor is inherited by the child, which makes it both stdout and
    // stderr; exit code 127 marks a failed execv.
    const int out = output.handle();
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        ::execv(executable.constData(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    pid_t ended = -1;
    if (child > 0) {
        // Its exit, not the end of its output (a server it starts keeps the output open), for a
        // minute at most.
        const int exited = int(::syscall(SYS_pidfd_open, child, 0));
        pollfd wait{exited, POLLIN, 0};
        // poll returns 0 when the minute passes without an exit, and the child is killed; if
        // pidfd_open failed, waitpid below waits without limit.
        if (exited >= 0 && ::poll(&wait, 1, 60000) == 0)
            ::kill(child, SIGKILL);
        if (exited >= 0)
            ::close(exited);
        ended = ::waitpid(child, &status, 0);
    }
    // A killed child, a failed waitpid or a non-zero exit all count as failure, and the captured
    // output, read from its start, becomes error_.
    if (ended != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        output.seek(0);
        error_ = program + QStringLiteral(": ") + QString::fromLocal8Bit(output.readAll());
        return false;
    }
    return true;
}

} // namespace qx::test
