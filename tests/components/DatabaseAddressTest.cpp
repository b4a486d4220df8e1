// What the program shows of a database address, the embedded files it makes, and how a server
// session names its workstation.
#include "TestDatabase.h"
#include "components/AppError.h"
#include "components/Connection.h"
#include "components/DatabaseUrl.h"

#include <QDir>
#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace qx::test {
namespace {

constexpr QFile::Permissions kOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                       QFile::WriteOther | QFile::ExeOther;

QString errorOf(const std::function<void()>& attempt) {
    try {
        attempt();
    } catch (const AppError& e) {
        return e.description();
    }
    return QString();
}

// No password leaves in any text the program shows or logs of an address, valid or mistyped.
TEST(DatabaseAddressTest, PasswordsNeverShow) {
    struct Case {
        const char* what;
        std::function<QString()> shown;
    };
    const Case cases[] = {
        {"display text", [] { return DatabaseUrl::parse("postgresql://quillax:TopSecret42@dbhost/hospital").displayText(); }},
        {"encoded in the address",
         [] { return DatabaseUrl::parse("postgresql://quillax:Top%40Secret42@dbhost:5432/hospital").displayText(); }},
        {"mistyped scheme", [] { return errorOf([] { DatabaseUrl::parse("postgresq://quillax:TopSecret42@dbhost/hospital"); }); }},
        {"server unreachable",
         [] { return errorOf([] { Connection::open("postgresql://quillax:TopSecret42@127.0.0.1:1/hospital"); }); }},
        {"option form", [] { return maskDatabasePasswords("host=dbhost password=TopSecret42 dbname=hospital"); }},
        {"quoted option", [] { return maskDatabasePasswords("password='TopSecret42' user=quillax"); }},
        {"an @ in the password", [] { return maskDatabasePasswords("postgres://quillax:Top@Secret42@dbhost/h"); }},
        {"an unencoded @ in the address",
         [] { return errorOf([] { DatabaseUrl::parse("postgresql://quillax:Top@Secret42@dbhost/hospital"); }); }},
        {"a TLS key's password", [] {
             return DatabaseUrl::parse("postgresql://quillax@dbhost/hospital?sslkey=/k.pem&sslpassword=TopSecret42").displayText();
         }},
    };
    for (const Case& c : cases) {
        const QString shown = c.shown();
        EXPECT_FALSE(shown.isEmpty()) << c.what;
        EXPECT_FALSE(shown.contains(QStringLiteral("TopSecret42")) || shown.contains(QStringLiteral("Secret42")))
            << c.what << ": " << shown.toStdString();
    }
    // What is not a password stays readable.
    EXPECT_EQ(DatabaseUrl::parse("postgresql://quillax:TopSecret42@dbhost:5433/hospital").displayText(),
              QStringLiteral("postgresql://quillax:***@dbhost:5433/hospital"));
    EXPECT_EQ(maskDatabasePasswords("postgresql://quillax@dbhost/hospital"), QStringLiteral("postgresql://quillax@dbhost/hospital"));
    // The address the components connect with keeps it.
    EXPECT_TRUE(DatabaseUrl::parse("postgresql://quillax:TopSecret42@dbhost/hospital").toString().contains("TopSecret42"));
}

// The server library's own options in an address reach it as given, quoted; an option it does not
// know, or a value the driver would split, is refused plainly.
TEST(DatabaseAddressTest, ConnectionOptionsPassThroughOrAreRefused) {
    const DatabaseUrl tls = DatabaseUrl::parse(
        "postgresql://quillax_ws@dbhost/hospital?sslmode=verify-full&sslrootcert=/etc/my%20ca/root.crt&connect_timeout=5");
    EXPECT_EQ(tls.host, QStringLiteral("dbhost"));
    EXPECT_EQ(tls.connectOptionsText(),
              QStringLiteral("sslmode='verify-full' sslrootcert='/etc/my ca/root.crt' connect_timeout='5'"));
    EXPECT_EQ(DatabaseUrl::parse(tls.toString()).connectOptionsText(), tls.connectOptionsText());
    EXPECT_EQ(DatabaseUrl::parse("postgresql://u@/db?host=/run/pg&port=5433&sslmode=disable").port, 5433);
    EXPECT_EQ(DatabaseUrl::parse("postgresql://u@h/db?sslrootcert=/it's\\here").connectOptionsText(),
              QStringLiteral("sslrootcert='/it\\'s\\\\here'"));

    struct Refusal {
        const char* address;
        const char* told;
    };
    const Refusal refusals[] = {
        {"postgresql://u@h/db?sslmod=require",
         "The database address names the connection option \"sslmod\", which this workstation does not know."},
        {"postgresql://u@h/db?options=-c%20x", "The database address names the connection option \"options\""},
        {"postgresql://u@h/db?sslrootcert=/a;b", "holds a \";\""},
        {"postgresql://u@h/db?port=54x", "is not a port number"},
        {"postgresql://u:p@ss@h/db", "must be written encoded (@ as %40"},
        {"postgresql://u:pw@x#9@h/db", "must be written encoded (@ as %40"},
        {"postgresql://u:pw#x@h/db", "must be written encoded (@ as %40"},
        {"postgresql://u:pw#x@h:5432/db?sslmode=require", "must be written encoded (@ as %40"},
    };
    for (const Refusal& r : refusals) {
        const QString told = errorOf([&] { DatabaseUrl::parse(QString::fromLatin1(r.address)); });
        EXPECT_TRUE(told.contains(QString::fromLatin1(r.told))) << r.address;
        EXPECT_FALSE(told.contains(QStringLiteral("pw"))) << r.address << ": " << told.toStdString();
    }
}

// A primary and its standby in one address, in the authority or in host and port lists: passed to
// the server library as it takes them, asking for the server that takes changes unless the address
// says otherwise; the address written back reads the same.
TEST(DatabaseAddressTest, SeveralHostsPassAsTheServerLibraryTakesThem) {
    struct Case {
        const char* address;
        const char* host;
        int port;
        const char* options;
    };
    const Case cases[] = {
        {"postgresql://ws@db1:5432,db2:5433/hospital", "db1,db2", 5432,
         "port='5432,5433' target_session_attrs='read-write'"},
        {"postgresql://ws@db1,db2/hospital", "db1,db2", 5432, "target_session_attrs='read-write'"},
        {"postgresql://ws@[fd00::1]:6432,db2/hospital", "fd00::1,db2", 6432,
         "port='6432,5432' target_session_attrs='read-write'"},
        {"postgresql://ws@/hospital?host=db1,db2&port=5432,5433&sslmode=verify-full", "db1,db2", 5432,
         "port='5432,5433' sslmode='verify-full' target_session_attrs='read-write'"},
        {"postgresql://ws@/hospital?host=db1,db2&port=5433", "db1,db2", 5433, "target_session_attrs='read-write'"},
        {"postgresql://ws@db1,db2/hospital?target_session_attrs=any", "db1,db2", 5432, "target_session_attrs='any'"},
        {"postgresql://ws@db1:5433/hospital", "db1", 5433, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const DatabaseUrl u = DatabaseUrl::parse(QString::fromLatin1(c.address));
        EXPECT_EQ(u.host, QString::fromLatin1(c.host));
        EXPECT_EQ(u.port, c.port);
        EXPECT_EQ(u.user, QStringLiteral("ws"));
        EXPECT_EQ(u.dbname, QStringLiteral("hospital"));
        EXPECT_EQ(u.connectOptionsText(), QString::fromLatin1(c.options));
        const DatabaseUrl again = DatabaseUrl::parse(u.toString());
        EXPECT_EQ(again.host, u.host) << u.toString().toStdString();
        EXPECT_EQ(again.connectOptionsText(), u.connectOptionsText());
    }
    const char* const refused[] = {"postgresql://ws@db1:54x,db2/hospital", "postgresql://ws@db1,,db2/hospital",
                                   "postgresql://ws@/hospital?host=db1,db2&port=5432,x"};
    for (const char* address : refused)
        EXPECT_TRUE(errorOf([&] { DatabaseUrl::parse(QString::fromLatin1(address)); })
                        .startsWith(QStringLiteral("The ")))
            << address;
}

// The first host of the list does not answer: the session opens on the second.
TEST(ServerSessionTest, ASessionOpensOnTheHostThatAnswers) {
    if (!TestDatabase::postgresAvailable())
        GTEST_SKIP() << "PostgreSQL not available: set QUILLAX_TEST_PG (scripts/test does)";
    TestDatabase server(Engine::PostgreSQL);
    DatabaseUrl both = DatabaseUrl::parse(server.url());
    QTemporaryDir nobody;
    both.host = nobody.path() + u',' + both.host;
    auto c = Connection::open(both.toString());
    EXPECT_EQ(c->query(QStringLiteral("SELECT 1 AS one")).value(0).toInt(), 1);
    EXPECT_TRUE(c->acceptsChanges());
}

// A server that answers TLS requests with "no": told as refused when the address requires TLS, never
// connected in clear text. Without the option the client goes on in clear text, as the server
// library does by default.
TEST(DatabaseAddressTest, AnAddressThatRequiresTlsRefusesAServerWithout) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    std::atomic<int> clearTextStarts{0};
    std::thread server([&] {
        for (int client = 0; client < 2; ++client) {
            const int peer = ::accept(listener, nullptr, nullptr);
            if (peer < 0)
                return;
            char request[8];
            if (::recv(peer, request, sizeof request, MSG_WAITALL) == 8) {
                ::send(peer, "N", 1, MSG_NOSIGNAL);
                char startup[4];
                if (::recv(peer, startup, sizeof startup, MSG_WAITALL) == 4)
                    ++clearTextStarts;
            }
            ::close(peer);
        }
    });
    const QString at = QStringLiteral("postgresql://quillax_ws@127.0.0.1:%1/hospital").arg(ntohs(address.sin_port));
    const QString required = errorOf([&] { Connection::open(at + QStringLiteral("?sslmode=require&connect_timeout=5")); });
    const QString preferred = errorOf([&] { Connection::open(at + QStringLiteral("?connect_timeout=5")); });
    ::shutdown(listener, SHUT_RDWR);
    ::close(listener);
    server.join();
    EXPECT_TRUE(required.contains(QStringLiteral("SSL"))) << required.toStdString();
    EXPECT_FALSE(preferred.isEmpty());
    EXPECT_EQ(clearTextStarts.load(), 1);
}

// The embedded databases hold patients and stored passwords: a folder the program creates is the
// user's alone, and so is every file in it.
TEST(DatabaseAddressTest, EmbeddedFolderAndFilesAreTheOwnersAlone) {
    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("db"));
    {
        auto c = Connection::open(QStringLiteral("sqlite:") + folder);
        c->execute(QStringLiteral("CREATE TABLE t (x INTEGER)"));
    }
    EXPECT_EQ(QFileInfo(folder).permissions() & kOthers, QFile::Permissions());
    const QStringList files = QDir(folder).entryList(QDir::Files);
    EXPECT_EQ(files.size(), 7) << files.join(u' ').toStdString();
    for (const QString& file : files)
        EXPECT_EQ(QFileInfo(QDir(folder).filePath(file)).permissions() & kOthers, QFile::Permissions())
            << file.toStdString();
}

// The workstation opens only databases that are there: an address with none says how to make
// them and leaves nothing behind.
TEST(DatabaseAddressTest, WorkstationCreatesNoEmptyDatabases) {
    QTemporaryDir parent;
    for (const QString& folder : {parent.filePath(QStringLiteral("none")), parent.path()}) {
        const QString error = errorOf([&] { Connection::openExisting(QStringLiteral("sqlite:") + folder); });
        EXPECT_TRUE(error.startsWith(QStringLiteral("No databases at ") + QDir::toNativeSeparators(folder) +
                                     QStringLiteral(": create them with quillax-db init, or set Database/Url in ")))
            << error.toStdString();
        EXPECT_TRUE(error.endsWith(QStringLiteral("Quillax.conf."))) << error.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(parent.filePath(QStringLiteral("none"))));
    EXPECT_TRUE(QDir(parent.path()).entryList(QDir::Files).isEmpty());
    // Once made, the same address opens.
    Connection::open(QStringLiteral("sqlite:") + parent.path());
    EXPECT_NO_THROW(Connection::openExisting(QStringLiteral("sqlite:") + parent.path()));
}

// The per-user settings read from a folder of the test's own while it lives.
class SettingsFolder {
public:
    SettingsFolder() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path()); }
    ~SettingsFolder() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    void write(const QString& text) const {
        QDir(dir_.path()).mkpath(QStringLiteral("Quillax"));
        QFile file(databaseSettingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }

private:
    QTemporaryDir dir_;
};

// Quillax.conf's address is read whole, however it is written: several hosts, quoted or not.
TEST(DatabaseAddressTest, SettingsFileAddressIsReadWhole) {
    const QString twoHosts = QStringLiteral(
        "postgresql://quillax_ws@dbhost:5432,dbhost2:5432/hospital?sslmode=verify-full&sslrootcert=/etc/quillax/root.crt");
    struct Case {
        const char* what;
        QString text;
        QString address;
    };
    const Case cases[] = {
        {"two hosts, unquoted", "[Database]\nUrl=" + twoHosts + "\n", twoHosts},
        {"two hosts, quoted", "[Database]\nUrl=\"" + twoHosts + "\"\n", twoHosts},
        {"blanks around", "[General]\nx=1\n\n[Database]\n  Url = " + twoHosts + "  \n[Other]\nUrl=sqlite:/x\n", twoHosts},
        {"outside a section", "Database/Url=" + twoHosts + "\n", twoHosts},
        {"a ; in the password", "[Database]\nUrl=postgresql://u:a;b,c@dbhost/hospital\n",
         "postgresql://u:a;b,c@dbhost/hospital"},
        {"one host", "[Database]\nUrl=postgresql://quillax_ws@dbhost/hospital\n", "postgresql://quillax_ws@dbhost/hospital"},
        {"embedded folder", "[Database]\nUrl=sqlite:/srv/quillax\n", "sqlite:/srv/quillax"},
    };
    for (const Case& c : cases) {
        const SettingsFolder settings;
        settings.write(c.text);
        EXPECT_EQ(configuredDatabaseUrl(), c.address) << c.what;
    }
    const SettingsFolder settings;
    settings.write("[Database]\nUrl=" + twoHosts + "\n");
    const DatabaseUrl read = DatabaseUrl::parse(configuredDatabaseUrl());
    EXPECT_EQ(read.host, QStringLiteral("dbhost,dbhost2"));
    EXPECT_EQ(read.ports, QStringLiteral("5432,5432"));
    // No address set: the embedded folder.
    settings.write("[Other]\nUrl=postgresql://quillax_ws@dbhost/hospital\n");
    EXPECT_EQ(configuredDatabaseUrl(), QStringLiteral("sqlite:") + defaultSqliteDir());
}

// An address that is set but cannot be read, or names a server that cannot be reached, is told
// and never replaced by the embedded folder.
TEST(DatabaseAddressTest, ConfiguredAddressIsNeverReplacedByTheEmbeddedFolder) {
    const SettingsFolder settings;
    for (const char* text : {"[Database]\nUrl=\n", "[Database]\nUrl=\"\"\n", "[Database]\nUrl=\"a\", \"b\"\n"}) {
        settings.write(QString::fromLatin1(text));
        const QString error = errorOf([] { configuredDatabaseUrl(); });
        EXPECT_TRUE(error.startsWith(QStringLiteral("The database address (Database/Url) in ") +
                                     QDir::toNativeSeparators(databaseSettingsFile()) + QStringLiteral(" cannot be read")))
            << text << ": " << error.toStdString();
    }
    settings.write("[Database]\nUrl=postgresql://quillax_ws@127.0.0.1:1,127.0.0.1:2/hospital?connect_timeout=5\n");
    const QString error = errorOf([] { Connection::openExisting(configuredDatabaseUrl()); });
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(error.contains(QStringLiteral("No databases at"))) << error.toStdString();
    EXPECT_FALSE(error.contains(defaultSqliteDir())) << error.toStdString();
}

// The README's two-host address in Quillax.conf, quoted or not, opens the server it names.
TEST(DatabaseAddressTest, SettingsFileWithTwoHostsOpensTheServer) {
    if (!TestDatabase::postgresAvailable())
        GTEST_SKIP() << "PostgreSQL not available: set QUILLAX_TEST_PG (scripts/test does)";
    TestDatabase server(Engine::PostgreSQL);
    const DatabaseUrl test = DatabaseUrl::parse(server.url());
    // Both hosts are the test server's socket folder.
    const QString host = QString::fromLatin1(QUrl::toPercentEncoding(test.host)) + u':' + QString::number(test.port);
    const QString address = QStringLiteral("postgresql://%1@%2,%2/%3?sslmode=verify-full&sslrootcert=/etc/quillax/root.crt")
                                .arg(test.user, host, test.dbname);
    for (const QString& written : {address, u'"' + address + u'"'}) {
        const SettingsFolder settings;
        settings.write("[Database]\nUrl=" + written + "\n");
        auto c = Connection::openExisting(configuredDatabaseUrl());
        EXPECT_EQ(c->url().engine, Engine::PostgreSQL) << written.toStdString();
        EXPECT_EQ(c->query(QStringLiteral("SELECT current_database() AS d")).text(QStringLiteral("d")), test.dbname);
    }
}

// The server's administrator sees which workstation holds each session.
TEST(ServerSessionTest, SessionIsNamedAfterItsWorkstation) {
    if (!TestDatabase::postgresAvailable())
        GTEST_SKIP() << "PostgreSQL not available: set QUILLAX_TEST_PG (scripts/test does)";
    TestDatabase server(Engine::PostgreSQL);
    auto c = server.openAnother();
    const Recordset rs = c->query(QStringLiteral("SELECT application_name FROM pg_stat_activity WHERE pid = pg_backend_pid()"));
    EXPECT_EQ(rs.text(QStringLiteral("application_name")), QStringLiteral("Quillax OTHERHOST"));
}

// The cost of a statement is the workstation's choice, not the server's default: no session
// compiles its statements, a session reopened after a loss included.
TEST(ServerSessionTest, NoSessionCompilesItsStatements) {
    if (!TestDatabase::postgresAvailable())
        GTEST_SKIP() << "PostgreSQL not available: set QUILLAX_TEST_PG (scripts/test does)";
    TestDatabase server(Engine::PostgreSQL);
    auto c = server.openAnother();
    const auto compiling = [&c] { return c->query(QStringLiteral("SELECT current_setting('jit') AS jit")).text(QStringLiteral("jit")); };
    EXPECT_EQ(compiling(), QStringLiteral("off"));
    c->reconnect();
    EXPECT_EQ(compiling(), QStringLiteral("off"));
}

} // namespace
} // namespace qx::test
