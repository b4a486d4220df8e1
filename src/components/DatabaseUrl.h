#pragma once
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace qx {

enum class Engine { SQLite, PostgreSQL };

// Where the hospital databases are: "sqlite:DIR" (a folder of one file per database) or
// "postgresql://user[:password]@[host][:port][,host2[:port2]...]/dbname[?host=/socket/dir&port=N&
// sslmode=...]"; the address's other connection options (TLS, keepalives, ...) are the server
// library's own and pass through as given; an option it does not know is refused. Several hosts
// (a primary and its standby) are tried in turn by the server library.
struct DatabaseUrl {
    Engine engine = Engine::SQLite;
    QString sqliteDir;
    // `host` holds several hosts as the server library takes them ("a,b"); `port` is the first
    // port, `ports` every port ("5432,5433") when the hosts have ports of their own.
    QString user, password, host, dbname;
    int port = 5432;
    QString ports;
    // The server library's connection options given in the address, in order (keyword, value).
    QList<std::pair<QString, QString>> options;

    // Throws AppError on a text that is neither form.
    static DatabaseUrl parse(const QString& text);
    // The same address with another PostgreSQL database name.
    DatabaseUrl withDatabase(const QString& name) const;
    QString toString() const;
    // The address as it may be shown or logged: the password replaced by "***".
    QString displayText() const;
    // The options as the server library reads them after its own: "key='value' ..."; with several
    // hosts, their ports and the wish for a server that takes changes (unless the address says).
    QString connectOptionsText() const;
    bool severalHosts() const { return host.contains(QLatin1Char(',')); }
};

// Any text that may hold a database address (as typed, valid or not) with each password in it
// replaced by "***": "scheme://user:secret@host" and "password=secret" forms.
QString maskDatabasePasswords(const QString& text);

// The address the program uses: QUILLAX_DB, else the per-user setting, else the embedded
// folder in the user's data folder (only when the setting is absent: one that cannot be read
// raises AppError).
QString configuredDatabaseUrl();
// The address a settings file gives as Database/Url, read whole (commas, several hosts, quoted or
// not); nullopt when the file sets none; AppError when it sets one that cannot be read.
std::optional<QString> databaseUrlInFile(const QString& file);
// The file that holds the per-user setting Database/Url.
QString databaseSettingsFile();
QString defaultSqliteDir();

} // namespace qx
