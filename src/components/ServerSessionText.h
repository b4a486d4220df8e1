#pragma once
#include "components/DatabaseUrl.h"

#include <QByteArray>
#include <QString>

namespace qx {

// The server library's options of every session of `url` (a server that does not answer given up
// in seconds, keepalives) with the address's own after them, ';'-separated as the driver takes them.
QString sessionOptionsText(const DatabaseUrl& url);
// The server library's whole connection text of `url`, as the driver builds it.
QByteArray libpqConnectionText(const DatabaseUrl& url);

} // namespace qx
