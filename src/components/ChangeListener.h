#pragma once
#include "components/DatabaseUrl.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <atomic>
#include <memory>
#include <thread>

namespace qx {

// The channel on which the server tells which table of the work lists changed.
inline constexpr const char* kChangeChannel = "qx_list_change";

// Listens on a shared server for the changes other workstations and the wards make, on a session
// of its own that no statement and no wait ever holds: its thread only waits for the server's
// notices. A notice says only "look again at this table". A lost session is opened again by
// itself; once back it tells that everything may have changed meanwhile. The embedded files
// (SQLite) have nobody else to hear: nothing is opened for them.
class ChangeListener : public QObject {
    Q_OBJECT
public:
    explicit ChangeListener(const DatabaseUrl& url, QObject* parent = nullptr);
    ~ChangeListener() override;
    ChangeListener(const ChangeListener&) = delete;
    ChangeListener& operator=(const ChangeListener&) = delete;

    // Whether the session listens now.
    bool listening() const { return listening_; }
    // The name the listening session shows on the server.
    static QString applicationName();

signals:
    // The tables named ("schema.table", lower case) changed; empty: anything may have changed.
    // Told on the window's thread, never inside a command's wait, a burst of notices at once.
    void tablesChanged(const QStringList& tables);

private:
    void listen(const QByteArray& connectionText, int hosts);
    void heard(const QStringList& tables, bool everything);
    void tell();

    std::atomic<bool> stopping_{false};
    std::atomic<bool> listening_{false};
    std::thread worker_;
    QTimer* gather_ = nullptr;
    QSet<QString> heardTables_;
    bool heardEverything_ = false;
};

} // namespace qx
