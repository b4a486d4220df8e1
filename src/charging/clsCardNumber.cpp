/*
 * Holds one card (number, holder, card type id and name), read through the Pharma_LoadCardInfo
 * procedure, either directly or through the card lookup. The loaded number works as a cache, and
 * an empty number clears every field.
 */
#include "charging/clsCardNumber.h"

#include "charging/frmLookup.h"
#include "components/Connection.h"
#include "platform/ErrorHandling.h"
#include "platform/Values.h"
#include "shell/Session.h"

namespace qx {

void clsCardNumber::reset() {
    code_.clear();
    description_.clear();
    status_.clear();
    cardTypeId_.clear();
    cardTypeName_.clear();
}

bool clsCardNumber::LoadCardNum(const QString& cardNum, const QString& cardTypeId) {
    // The cache compares only the card number, so the same number asked for under another card
    // type returns true with the loaded type.
    if (cardNum == code_)
        return true;
    if (cardNum.isEmpty()) {
        reset();
        return true;
    }
    try {
        const std::optional<Recordset> rs = SQLConnection().callProcedure(
            QStringLiteral("Pharma_LoadCardInfo"),
            {{QStringLiteral("CardNum"), Trim(cardNum)}, {QStringLiteral("CardTypeID"), Trim(cardTypeId)}});
        // A call that returns no recordset is treated like an empty one: the fields are cleared
        // and false is returned.
        if (!rs || rs->isEmpty()) {
            reset();
            return false;
        }
        code_ = Text(rs->value(QStringLiteral("CardNum")));
        description_ = Text(rs->value(QStringLiteral("CardHolder")));
        cardTypeId_ = Text(rs->value(QStringLiteral("CardTypeID")));
        cardTypeName_ = Text(rs->value(QStringLiteral("CardTypeName")));
        return true;
    } catch (const std::exception&) {
        passOnUnreachableDatabase();
        return false;
    }
}

bool clsCardNumber::SearchCardType(const QString& searchText) {
    QString cardTypeId;
    // The lookup also hands back the chosen card's type id, so the load below looks up that exact
    // card.
    const QString code = frmLookup::Search(frmLookup::CardNumbers, searchText, &cardTypeId);
    if (code.isEmpty())
        return false;
    return LoadCardNum(code, cardTypeId);
}

} // namespace qx
