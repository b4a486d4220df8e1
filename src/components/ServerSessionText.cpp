#include "components/ServerSessionText.h"

#include <QStringList>
#include <utility>

namespace qx {

// An idle connection whose server or network went away is noticed by TCP keepalives rather than
// after the operating system's time-out (Unix sockets ignore the TCP ones).
QString sessionOptionsText(const DatabaseUrl& url) {
    // The address's own options come last: the server library lets a later one win.
    const QString own = url.connectOptionsText();
    return QStringLiteral("connect_timeout=3;keepalives=1;keepalives_idle=10;keepalives_interval=3;"
                          "keepalives_count=3;tcp_user_timeout=15000") +
           (own.isEmpty() ? QString() : QStringLiteral(";") + own);
}

QByteArray libpqConnectionText(const DatabaseUrl& url) {
    const auto quoted = [](QString value) {
        value.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
        return QLatin1Char('\'') + value + QLatin1Char('\'');
    };
    QStringList words{QStringLiteral("port=") + QString::number(url.port)};
    const std::pair<const char*, QString> given[] = {
        {"host", url.host}, {"dbname", url.dbname}, {"user", url.user}, {"password", url.password}};
    for (const auto& [key, value] : given)
        if (!value.isEmpty())
            words << QString::fromLatin1(key) + QLatin1Char('=') + quoted(value);
    words << sessionOptionsText(url).replace(QLatin1Char(';'), QLatin1Char(' '));
    return words.join(QLatin1Char(' ')).toUtf8();
}

} // namespace qx
