#include "components/DatabaseUrl.h"
#include "components/AppError.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

namespace qx {

namespace {

// The server library's connection options an address may carry besides host, port, user,
// password and database (which it names itself).
const char* const kPassedOptions[] = {
    "sslmode", "sslrootcert", "sslcert", "sslkey", "sslpassword", "sslcrl", "sslcrldir", "sslsni",
    "ssl_min_protocol_version", "ssl_max_protocol_version", "sslcompression", "requirepeer", "gssencmode",
    "krbsrvname", "gsslib", "channel_binding", "target_session_attrs", "passfile", "hostaddr", "connect_timeout",
    "keepalives", "keepalives_idle", "keepalives_interval", "keepalives_count", "tcp_user_timeout", "service"};

bool passedOption(const QString& key) {
    return std::any_of(std::begin(kPassedOptions), std::end(kPassedOptions),
                       [&](const char* known) { return key == QLatin1String(known); });
}

[[noreturn]] void refuseAddress(const QString& why, const QString& text) {
    throw AppError(kDbErrorNumber, QStringLiteral("DatabaseUrl"),
                   why.arg(maskDatabasePasswords(text)));
}

// A port of the address, or a list of them ("5432,5433"), each a port number; false otherwise.
bool readPorts(const QString& value, int* first, QString* list) {
    const QStringList parts = value.split(QLatin1Char(','));
    for (const QString& part : parts) {
        bool number = false;
        const int port = part.trimmed().toInt(&number);
        if (!number || port <= 0 || port > 65535)
            return false;
    }
    *first = parts.first().trimmed().toInt();
    *list = parts.size() > 1 ? value : QString();
    return true;
}

// The hosts of an authority that names several ("a:5432,b:5433", "[::1]:5432,b"): the server
// library's host and port lists. A host without a port of its own gets the default.
void readHostList(const QString& hostsText, const QString& text, DatabaseUrl& u) {
    QStringList hosts, ports;
    bool anyPort = false;
    for (const QString& spec : hostsText.split(QLatin1Char(','))) {
        QString name = spec, port;
        const qsizetype bracketEnd = spec.startsWith(QLatin1Char('[')) ? spec.indexOf(QLatin1Char(']')) : -1;
        const qsizetype colon = spec.lastIndexOf(QLatin1Char(':'));
        if (bracketEnd > 0) {
            name = spec.mid(1, bracketEnd - 1);
            if (spec.size() > bracketEnd + 1) {
                if (spec.at(bracketEnd + 1) != QLatin1Char(':'))
                    refuseAddress(QStringLiteral("Invalid database address \"%1\"."), text);
                port = spec.mid(bracketEnd + 2);
            }
        } else if (colon >= 0) {
            name = spec.left(colon);
            port = spec.mid(colon + 1);
        }
        name = QUrl::fromPercentEncoding(name.toUtf8());
        if (name.isEmpty())
            refuseAddress(QStringLiteral("The database address \"%1\" names an empty host in its list of hosts."), text);
        int number = 0;
        QString unused;
        if (!port.isEmpty() && (!readPorts(port, &number, &unused) || !unused.isEmpty()))
            refuseAddress(QStringLiteral("The port in the database address \"%1\" is not a port number."), text);
        anyPort = anyPort || !port.isEmpty();
        hosts << name;
        ports << (port.isEmpty() ? QStringLiteral("5432") : port);
    }
    u.host = hosts.join(QLatin1Char(','));
    u.port = ports.first().toInt();
    u.ports = anyPort ? ports.join(QLatin1Char(',')) : QString();
}

} // namespace

DatabaseUrl DatabaseUrl::parse(const QString& text) {
    DatabaseUrl u;
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1String("sqlite:"))) {
        u.engine = Engine::SQLite;
        u.sqliteDir = t.mid(7);
        if (u.sqliteDir.startsWith(QLatin1String("//")))
            u.sqliteDir = u.sqliteDir.mid(2);
        if (u.sqliteDir.isEmpty())
            throw AppError(kDbErrorNumber, QStringLiteral("DatabaseUrl"),
                           QStringLiteral("No folder given in the database address \"%1\".").arg(maskDatabasePasswords(text)));
        return u;
    }
    if (t.startsWith(QLatin1String("postgresql://")) || t.startsWith(QLatin1String("postgres://"))) {
        // A second "@" before the path is a password's own, unencoded: read as an address it
        // would make part of the password the server's name. So is a "#" there: read as the start
        // of a fragment it would cut the password, and a later "@" would name a server.
        const qsizetype authority = t.indexOf(QLatin1String("//")) + 2;
        const qsizetype authorityEnd = [&] {
            qsizetype end = t.size();
            for (QChar stop : {QLatin1Char('/'), QLatin1Char('?')}) {
                const qsizetype at = t.indexOf(stop, authority);
                if (at >= 0 && at < end)
                    end = at;
            }
            return end;
        }();
        if (t.mid(authority, authorityEnd - authority).count(QLatin1Char('@')) > 1 ||
            t.mid(authority, authorityEnd - authority).contains(QLatin1Char('#')))
            throw AppError(kDbErrorNumber, QStringLiteral("DatabaseUrl"),
                           QStringLiteral("The password in the database address holds a character that must be written "
                                          "encoded (@ as %40, / as %2F, # as %23, % as %25, : as %3A)."));
        // Several hosts are no URL's authority: read apart, the rest as one without a host.
        const qsizetype userEnd = t.lastIndexOf(QLatin1Char('@'), authorityEnd - 1);
        const qsizetype hostsStart = userEnd >= authority ? userEnd + 1 : authority;
        const QString hostsText = t.mid(hostsStart, authorityEnd - hostsStart);
        const bool hostList = hostsText.contains(QLatin1Char(','));
        QUrl url(hostList ? t.left(hostsStart) + t.mid(authorityEnd) : t);
        if (!url.isValid())
            throw AppError(kDbErrorNumber, QStringLiteral("DatabaseUrl"),
                           QStringLiteral("Invalid database address \"%1\".").arg(maskDatabasePasswords(text)));
        u.engine = Engine::PostgreSQL;
        u.user = url.userName(QUrl::FullyDecoded);
        u.password = url.password(QUrl::FullyDecoded);
        u.host = url.host(QUrl::FullyDecoded);
        u.port = url.port(5432);
        if (hostList)
            readHostList(hostsText, text, u);
        u.dbname = url.path(QUrl::FullyDecoded).mid(1);
        QUrlQuery q(url);
        for (const auto& [rawKey, rawValue] : q.queryItems(QUrl::FullyDecoded)) {
            const QString key = rawKey.trimmed().toLower();
            if (key == QLatin1String("host")) {
                u.host = rawValue;
            } else if (key == QLatin1String("port")) {
                if (!readPorts(rawValue, &u.port, &u.ports))
                    refuseAddress(QStringLiteral("The port in the database address \"%1\" is not a port number."), text);
            } else if (key == QLatin1String("user")) {
                u.user = rawValue;
            } else if (key == QLatin1String("password")) {
                u.password = rawValue;
            } else if (key == QLatin1String("dbname")) {
                u.dbname = rawValue;
            } else if (passedOption(key)) {
                // The driver splits its options at ";".
                if (rawValue.contains(QLatin1Char(';')))
                    throw AppError(kDbErrorNumber, QStringLiteral("DatabaseUrl"),
                                   QStringLiteral("The connection option \"%1\" of the database address holds a \";\", "
                                                  "which the workstation cannot pass on.")
                                       .arg(key));
                u.options.append({key, rawValue});
            } else {
                throw AppError(kDbErrorNumber, QStringLiteral("DatabaseUrl"),
                               QStringLiteral("The database address names the connection option \"%1\", which this "
                                              "workstation does not know.")
                                   .arg(key.left(40)));
            }
        }
        if (u.dbname.isEmpty())
            u.dbname = QStringLiteral("quillax");
        return u;
    }
    throw AppError(kDbErrorNumber, QStringLiteral("DatabaseUrl"),
                   QStringLiteral("Unknown database address \"%1\": use sqlite:DIR or postgresql://...")
                       .arg(maskDatabasePasswords(text)));
}

DatabaseUrl DatabaseUrl::withDatabase(const QString& name) const {
    DatabaseUrl u = *this;
    u.dbname = name;
    return u;
}

QString DatabaseUrl::toString() const {
    if (engine == Engine::SQLite)
        return QStringLiteral("sqlite:") + sqliteDir;
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    url.setUserName(user);
    url.setPassword(password);
    url.setPath(QLatin1Char('/') + dbname);
    QUrlQuery q;
    if (host.startsWith(QLatin1Char('/')) || severalHosts()) {
        q.addQueryItem(QStringLiteral("host"), host);
        q.addQueryItem(QStringLiteral("port"), ports.isEmpty() ? QString::number(port) : ports);
        url.setHost(QString());
    } else {
        url.setHost(host);
        url.setPort(port);
    }
    for (const auto& [key, value] : options)
        q.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    url.setQuery(q);
    return url.toString();
}

QString DatabaseUrl::displayText() const {
    DatabaseUrl shown = *this;
    if (!password.isEmpty())
        shown.password = QStringLiteral("***");
    for (auto& [key, value] : shown.options)
        if (key == QLatin1String("sslpassword"))
            value = QStringLiteral("***");
    return shown.toString();
}

QString DatabaseUrl::connectOptionsText() const {
    QStringList words;
    for (const auto& [key, value] : options) {
        QString quoted = value;
        quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
        words << QStringLiteral("%1='%2'").arg(key, quoted);
    }
    if (!ports.isEmpty())
        words.prepend(QStringLiteral("port='%1'").arg(ports));
    // Of a primary and its standby, the session goes to the one that takes the saves.
    const bool targetGiven = std::any_of(options.begin(), options.end(), [](const auto& option) {
        return option.first == QLatin1String("target_session_attrs");
    });
    if (severalHosts() && !targetGiven)
        words << QStringLiteral("target_session_attrs='read-write'");
    return words.join(QLatin1Char(' '));
}

QString maskDatabasePasswords(const QString& text) {
    // user:secret@ after a scheme (the password ends at the last "@" before the host's path), and
    // key=value connection options.
    static const QRegularExpression inAddress(QStringLiteral(R"((\w[\w+.-]*://[^:/@\s]*:)[^\s]*@)"));
    static const QRegularExpression asOption(QStringLiteral(R"((\bpassword\s*=\s*)('[^']*'|[^\s;&]*))"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString masked = text;
    masked.replace(inAddress, QStringLiteral("\\1***@"));
    masked.replace(asOption, QStringLiteral("\\1***"));
    return masked;
}

QString defaultSqliteDir() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Quillax/db");
}

namespace {

// The text after "Url=" of the file's Database/Url line ([Database] Url=..., or Database/Url=...
// outside any section), as written; null when no such line.
QString rawSettingsLine(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QString section, found;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = QUrl::fromPercentEncoding(line.mid(1, line.size() - 2).toUtf8());
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0 || line.startsWith(QLatin1Char(';')))
            continue;
        QString key = line.left(equals).trimmed().replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!section.isEmpty() && section != QLatin1String("General"))
            key = section + QLatin1Char('/') + key;
        if (key == QLatin1String("Database/Url"))
            found = line.mid(equals + 1).trimmed();  // the last line holds, as for the settings
    }
    return found;
}

} // namespace

std::optional<QString> databaseUrlInFile(const QString& file) {
    const QSettings s(file, QSettings::IniFormat);
    const QString raw = rawSettingsLine(file);
    if (!s.contains(QStringLiteral("Database/Url")) && raw.isNull())
        return std::nullopt;
    const QVariant value = s.value(QStringLiteral("Database/Url"));
    // The settings read an unquoted comma as a list and a ";" as a comment: an address written
    // without quotes is taken as it stands on its line; a quoted one as the settings read it.
    QString url;
    if (!raw.isEmpty() && !raw.startsWith(QLatin1Char('"')))
        url = raw;
    else if (value.typeId() == QMetaType::QString)
        url = value.toString();
    url = url.trimmed();
    if (url.isEmpty())
        throw AppError(kDbErrorNumber, QStringLiteral("DatabaseUrl"),
                       QStringLiteral("The database address (Database/Url) in %1 cannot be read: write it on one line "
                                      "after \"Url=\", or remove the line to use the databases in this user's data "
                                      "folder.")
                           .arg(QDir::toNativeSeparators(file)));
    return url;
}

QString configuredDatabaseUrl() {
    const QByteArray env = qgetenv("QUILLAX_DB");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    if (const std::optional<QString> stored = databaseUrlInFile(databaseSettingsFile()))
        return *stored;
    return QStringLiteral("sqlite:") + defaultSqliteDir();
}

QString databaseSettingsFile() {
    return QSettings(QStringLiteral("Quillax"), QStringLiteral("Quillax")).fileName();
}

} // namespace qx
