/*
 * Keeps one card type (id and name) from tbPharmaCardType. LoadCardType reads it by id,
 * SearchCardType finds it through the lookup, and Update writes the held description and status
 * back. An id of 0 means no type is loaded.
 */
#include "charging/clsCardType.h"

#include "charging/frmLookup.h"
#include "components/Connection.h"
#include "platform/ErrorHandling.h"
#include "platform/Values.h"
#include "shell/Session.h"

namespace qx {

void clsCardType::reset() {
    code_ = 0;
    description_.clear();
    status_.clear();
}

bool clsCardType::LoadCardType(qint16 cardTypeId) {
    // An id equal to the loaded one returns true without a query, so reloading the current type
    // costs nothing.
    if (cardTypeId == code_)
        return true;
    if (cardTypeId == 0) {
        reset();
        return true;
    }
    try {
        const Recordset rs = SQLConnection().query(
            QStringLiteral("SELECT CardTypeID, CardTypeName FROM tbPharmaCardType WHERE CardTypeID = ?"), {cardTypeId});
        if (rs.isEmpty()) {
            reset();
            return false;
        }
        // Replaces the id and name together. The status is not read here and keeps its earlier
        // value.
        code_ = CInt(rs.value(QStringLiteral("CardTypeID")));
        description_ = Text(rs.value(QStringLiteral("CardTypeName")));
        return true;
    } catch (const std::exception&) {
        passOnUnreachableDatabase();
        return false;
    }
}

bool clsCardType::SearchCardType(const QString& searchText) {
    const QString code = frmLookup::Search(frmLookup::CardTypes, searchText);
    if (code.isEmpty())
        return false;
    // The lookup returns the id as text. Val then CInt turn "7" into 7; text that reads as 0
    // clears the fields.
    return LoadCardType(CInt(Val(code)));
}

bool clsCardType::Update() {
    // Without an active connection, nothing is written and false is returned.
    if (!activeConnection_)
        return false;
    try {
        Connection& con = *activeConnection_;
        // The id is claimed and written in one transaction, so that two workstations adding a
        // type at once do not both take the same id.
        Transaction tx(con);
        const Recordset existing =
            con.query(QStringLiteral("SELECT CardTypeID FROM tbPharmaCardType WHERE CardTypeID = ?"), {code_});
        // An id with no row, such as 0 after a reset, is inserted under a new id instead of being
        // updated.
        if (existing.isEmpty()) {
            const Recordset next = con.query(QStringLiteral("SELECT MAX(CardTypeID) + 1 AS NewCode FROM tbPharmaCardType"));
            const QVariant newCode = next.value(QStringLiteral("NewCode"));
            // An empty table makes MAX Null, so the first type gets 1. With ids 1 to 4, the next
            // one gets 5.
            const qint64 id = IsNull(newCode) ? 1 : newCode.toLongLong();
            con.execute(QStringLiteral("INSERT INTO tbPharmaCardType (CardTypeID, CardTypeName, Status) VALUES (?, ?, ?)"),
                        {id, description_, status_});
        } else {
            con.execute(QStringLiteral("UPDATE tbPharmaCardType SET CardTypeName = ?, Status = ? WHERE CardTypeID = ?"),
                        {description_, status_, code_});
        }
        tx.commit();
        return true;
    } catch (const std::exception&) {
        passOnUnreachableDatabase();
        return false;
    }
}

} // namespace qx
