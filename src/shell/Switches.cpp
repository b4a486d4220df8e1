/*
 * Reads on/off switches from tbPharmaSwitch and tbInvSwitch. Three inventory switches and the
 * pharmacy switch set are cached in globals, loaded by LoadSwitches and returned to off by
 * resetSwitches. Each getter also has an overload that uses the session connection.
 */
#include "shell/Switches.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/Values.h"
#include "shell/HospitalSettings.h"
#include "shell/Session.h"

namespace qx {

clsPharmaSwitches gPharmaSwitches;
bool gInvSwitchVATExemptItems = false;
bool gInvSwitchVAPrice = false;
bool gInvSwitchHMOMarkupPrice = false;

// A missing key reads as off, and a Null is coalesced to 0, which is also off. Errors reach the
// caller here, unlike in GetInvSwitch.
bool GetPharmaSwitch(Connection& con, const QString& key) {
    const Recordset rs = con.query(
        QStringLiteral("SELECT COALESCE(KeyValue, 0) AS KeyValue FROM tbPharmaSwitch WHERE IDKey = ?"), {key});
    return !rs.eof() && CBool(rs.value(QStringLiteral("KeyValue")));
}

bool GetPharmaSwitch(const QString& key) { return GetPharmaSwitch(SQLConnection(), key); }

bool GetInvSwitch(Connection& con, const QString& key) {
    try {
        const Recordset rs = con.query(
            QStringLiteral("SELECT COALESCE(KeyValue, 0) AS KeyValue FROM tbInvSwitch WHERE IDKey = ?"), {key});
        if (rs.eof())
            return false;
        const QVariant value = rs.value(QStringLiteral("KeyValue"));
        // A boolean value is taken as it is. Any other value is on only when it equals 1 as a
        // number, so 2 or -1 read as off.
        return value.typeId() == QMetaType::Bool ? value.toBool() : CDbl(value) == 1;
    } catch (...) {
        // Any error goes first to passOnUnreachableDatabase. If that returns, the message is shown
        // and the switch reads as off.
        passOnUnreachableDatabase();
        ShowErrorMessage(currentError().description());
        return false;
    }
}

bool GetInvSwitch(const QString& key) { return GetInvSwitch(SQLConnection(), key); }

void LoadSwitches(Connection& con, const QString& siteCode) {
    try {
        gInvSwitchVATExemptItems = GetInvSwitch(con, QStringLiteral("106"));
        gInvSwitchVAPrice = GetInvSwitch(con, QStringLiteral("103"));
        gInvSwitchHMOMarkupPrice = GetInvSwitch(con, QStringLiteral("104"));
        gPharmaSwitches.Load(con, siteCode);
    } catch (...) {
        ShowErrorMessage(currentError().description());
    }
}

void LoadSwitches() { LoadSwitches(SQLConnection(), gSiteCode); }

// Uses a default-constructed clsPharmaSwitches and sets all three inventory switches to off.
void resetSwitches() {
    gPharmaSwitches = clsPharmaSwitches();
    gInvSwitchVATExemptItems = gInvSwitchVAPrice = gInvSwitchHMOMarkupPrice = false;
}

} // namespace qx
