/*
 * Lookup dialog for card types, card numbers or business classes, built on LookupDialog. The
 * chosen type decides the query, the headers and the title. Search sets up and loads a dialog.
 * When the load reports an exact match, it takes the search string without showing the dialog;
 * otherwise it shows the dialog modally. The result is returned through gLookupResult, and for
 * card numbers the card type id also comes back through the optional out-pointer.
 */
#include "charging/frmLookup.h"
#include "components/SearchText.h"

#include "charging/modLookup.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "platform/FlexGrid.h"
#include "platform/PictureButton.h"
#include "platform/Twips.h"
#include "platform/Values.h"
#include "shell/Session.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <optional>

namespace qx {

namespace {

// A whole number typed as a card type id; ids are integers, so anything else finds nothing.
std::optional<qint64> wholeNumber(const QString& text) {
    // For example, "7" gives 7, while "12.5" and anything beyond the 32-bit range give nullopt,
    // and the search then returns no rows.
    const double value = CDbl(text);
    if (value != std::floor(value) || std::fabs(value) > 2147483647.0)
        return std::nullopt;
    return static_cast<qint64>(value);
}

// COALESCE turns a missing part into an empty string, so a holder without a middle name reads
// "LAST, FIRST ". This is the same form the card registration builds.
const QString kHolderName = QStringLiteral(
    "COALESCE(LastName, '') || ', ' || COALESCE(FirstName, '') || ' ' || COALESCE(MiddleName, '')");

} // namespace

frmLookup::frmLookup(QWidget* parent) : LookupDialog(parent) {
    setObjectName(QStringLiteral("frmLookup"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(twipsToPixels(7200), twipsToPixels(5400));

    lblSearch = new QLabel(QStringLiteral("Search"), this);
    cmdOptions[1]->setText(QStringLiteral("&Select"));
    cmdOptions[0]->setText(QStringLiteral("&Cancel"));
    cmdSearch->setFixedSize(twipsToPixels(330), twipsToPixels(330));

    auto* layout = new QGridLayout(this);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(lblSearch);
    searchRow->addWidget(txtSearch, 1);
    searchRow->addWidget(cmdSearch);
    layout->addLayout(searchRow, 0, 0);
    layout->addWidget(grdLookup, 1, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOptions[1]);
    buttons->addWidget(cmdOptions[0]);
    layout->addLayout(buttons, 2, 0);
    setTabOrder(txtSearch, cmdSearch);
    setTabOrder(cmdSearch, grdLookup);
    setTabOrder(grdLookup, cmdOptions[1]);
    setTabOrder(cmdOptions[1], cmdOptions[0]);
}

QString frmLookup::Search(Type type, const QString& searchText, QString* cardTypeId) {
    frmLookup dialog;
    dialog.setSearchString(searchText);
    dialog.setLookupType(type);
    dialog.Load();
    // On an exact match the dialog is never shown. The search string becomes the result and the
    // dialog is unloaded at once.
    if (dialog.blnExactMatch) {
        gLookupResult = dialog.SearchString();
        dialog.Unload();
    } else {
        showModal(dialog);
    }
    // The card type id is copied out in both cases, and a null pointer skips the copy.
    if (cardTypeId)
        *cardTypeId = dialog.CardTypeID();
    return gLookupResult;
}

Recordset frmLookup::searchRows(const QString& text) {
    const QString t = UCase(Trim(text));
    const QString startsWith = likeStartsWith(t);
    // Only the first two characters decide whether card numbers and business classes are searched
    // by code. For example, "12AB" is a code search. Card types test the whole text instead.
    const bool codeTyped = IsNumeric(Left(text, 2));
    Connection& con = SQLConnection();
    switch (lookupType_) {
    case CardTypes: {
        const QString base = QStringLiteral("SELECT DISTINCT CardTypeName AS CardTypeName, CardTypeID AS Code FROM tbPharmaCardType ");
        const QString order = QStringLiteral(" ORDER BY CardTypeName");
        if (IsNumeric(text)) {
            const std::optional<qint64> id = wholeNumber(t);
            // Numeric text that is not a whole number returns an empty set without querying.
            if (!id)
                return {};
            return con.query(base + QStringLiteral("WHERE CardTypeID = ? AND Status = 'A'") + order, {*id});
        }
        // The SQL sees ESCAPE '\', so backslashes that likeStartsWith puts in the pattern make
        // wildcards match as plain characters. Only card types with status 'A' are listed.
        return con.query(base + QStringLiteral("WHERE UPPER(CardTypeName) LIKE ? ESCAPE '\\' AND Status = 'A'") + order, {startsWith});
    }
    case CardNumbers: {
        const QString base = QStringLiteral("SELECT DISTINCT ") + kHolderName +
                             QStringLiteral(" AS CardHolderName, CardNum AS Code, "
                                            "COALESCE(CAST(CardTypeID AS TEXT), '') AS CardTypeID FROM tbPharmaCardMaster ");
        const QString order = QStringLiteral(" ORDER BY CardHolderName");
        if (codeTyped)
            return con.query(base + QStringLiteral("WHERE CardNumFolded = UPPER(?)") + order, {t});
        return con.query(base + QStringLiteral("WHERE ") + startsWithFolded(QStringLiteral("LastNameFolded")) + order,
                         startsWithFoldedBinds(t));
    }
    case BusinessClasses: {
        const QString base = QStringLiteral("SELECT Description, Code FROM build_file.tbCoBusinessClass ");
        const QString order = QStringLiteral(" ORDER BY Description");
        if (codeTyped)
            return con.query(base + QStringLiteral("WHERE UPPER(TRIM(Code)) = ?") + order, {t});
        // The name search lists only medicine classes, while the code search above does not filter
        // on isMedicine.
        return con.query(base + QStringLiteral("WHERE isMedicine = 1 AND UPPER(Description) LIKE ? ESCAPE '\\'") + order, {startsWith});
    }
    default:
        return {};
    }
}

QStringList frmLookup::headers() const {
    switch (lookupType_) {
    case CardTypes: return {QStringLiteral("CardTypeName"), QStringLiteral("Code")};
    case CardNumbers: return {QStringLiteral("CardHolder Name"), QStringLiteral("Code"), QStringLiteral("CardTypeID")};
    case BusinessClasses: return {QStringLiteral("Description"), QStringLiteral("Code")};
    default: return {};
    }
}

// Only the first column, the name, is widened.
void frmLookup::setColumnWidths() { grdLookup->setColWidth(0, 4200); }

// A card-number match also brings its card type id, which Search passes back to the caller.
void frmLookup::takeExactMatch(const Recordset& rows) {
    if (lookupType_ == CardNumbers)
        cardTypeId_ = rows.text(QStringLiteral("CardTypeID"));
}

void frmLookup::takeSelection(int row) {
    // Column 1 holds the code in all three column layouts.
    gLookupResult = grdLookup->textMatrix(row, 1);
    if (lookupType_ == CardNumbers)
        cardTypeId_ = grdLookup->textMatrix(row, 2);
}

void frmLookup::loadControls() {
    switch (lookupType_) {
    case CardTypes: setWindowTitle(QStringLiteral("Card Type")); break;
    case CardNumbers: setWindowTitle(QStringLiteral("Card Number")); break;
    case BusinessClasses: setWindowTitle(QStringLiteral("Business Class")); break;
    default: setWindowTitle(QString()); break;
    }
}

// The search box gets the focus on show, ready for a new search.
void frmLookup::focusOnShow() { txtSearch->setFocus(Qt::OtherFocusReason); }

} // namespace qx
