/*
 * Registers a card number with its holder's name, card type and expiry date, and can hand the
 * saved card to a cash-entry screen. The constructor builds the form, sets the expiry to today and
 * looks up a card type from the type-id box. Each time the form is shown, the type name is made to
 * match any id the opener put in the box. Enter in the card-number box loads an existing
 * registration, and Enter in the type-id box searches for a type. Saving checks the entries and
 * the user's write rights, calls the save procedure in a transaction, and on success fills the
 * cash-entry fields and closes. cardTypeIdOfName_ records which id the shown type name belongs to,
 * so lookups are not repeated.
 */
#include "charging/frmCardMaster.h"
#include "shell/WorkRights.h"

#include "charging/CashEntryCardFields.h"
#include "charging/clsCardType.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "platform/DatePicker.h"
#include "platform/ErrorHandling.h"
#include "platform/KeyCodes.h"
#include "platform/Values.h"
#include "shell/Session.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include <limits>

namespace qx {

namespace {

// Title of the messages that refuse a save.
const QString kImportant = QStringLiteral("IMPORTANT");

// Turns what is typed into capitals as it is typed.
class UpperCaseInput : public QValidator {
public:
    using QValidator::QValidator;
    // Changes the text in place and never returns Intermediate or Invalid, so no keystroke is
    // refused; it is only put in capitals.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

QPushButton* button(const QString& caption, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Enter belongs to the boxes (card look-up, card-type search), never to a default button.
    b->setAutoDefault(false);
    return b;
}

} // namespace

frmCardMaster::frmCardMaster(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCardMaster"));
    setWindowTitle(QStringLiteral("CARD NUMBER REGISTRATION"));

    auto box = [this](const QString& name) {
        auto* b = new QLineEdit(this);
        b->setObjectName(name);
        return b;
    };
    txtCardNum = box(QStringLiteral("txtCardNum"));
    txtCardTypeID = box(QStringLiteral("txtCardTypeID"));
    txtCardTypeID->setMaximumWidth(60);
    cmdSearchCardType = button(QStringLiteral("..."), QStringLiteral("cmdSearchCardType"), this);
    cmdSearchCardType->setMaximumWidth(30);
    txtCardType = box(QStringLiteral("txtCardType"));
    txtLastName = box(QStringLiteral("txtLastName"));
    txtFirstName = box(QStringLiteral("txtFirstName"));
    txtMiddleName = box(QStringLiteral("txtMiddleName"));
    // One validator serves all three name boxes. It is parented to the dialog, so it lives as long
    // as the boxes that use it.
    auto* upper = new UpperCaseInput(this);
    for (QLineEdit* name : {txtLastName, txtFirstName, txtMiddleName})
        name->setValidator(upper);
    dteExpiryDate = new DatePicker(this);
    dteExpiryDate->setObjectName(QStringLiteral("dteExpiryDate"));
    cmdClear = button(QStringLiteral("CLEAR"), QStringLiteral("cmdClear"), this);
    cmdSave = button(QStringLiteral("SAVE"), QStringLiteral("cmdSave"), this);
    cmdClose = button(QStringLiteral("CLOSE"), QStringLiteral("cmdClose"), this);

    auto* grid = new QGridLayout;
    // Puts the caption label in column 0 and the field in column 1 of the given grid row.
    auto row = [&](int r, const QString& caption, QWidget* field) {
        grid->addWidget(new QLabel(caption, this), r, 0);
        grid->addWidget(field, r, 1);
    };
    row(0, QStringLiteral("CARD NUMBER"), txtCardNum);
    // Puts the type id, the search button and the type name on one grid row. The name takes the
    // spare width through its stretch factor of 1.
    auto* typeRow = new QWidget(this);
    auto* typeLayout = new QHBoxLayout(typeRow);
    typeLayout->setContentsMargins(0, 0, 0, 0);
    typeLayout->addWidget(txtCardTypeID);
    typeLayout->addWidget(cmdSearchCardType);
    typeLayout->addWidget(txtCardType, 1);
    row(1, QStringLiteral("Card Type"), typeRow);
    row(2, QStringLiteral("Last Name"), txtLastName);
    row(3, QStringLiteral("First Name"), txtFirstName);
    row(4, QStringLiteral("Middle Name"), txtMiddleName);
    row(5, QStringLiteral("Expiry Date"), dteExpiryDate);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClear);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // The holder's names follow the card number, as they are read off the card; the type
    // (usually taken when the window opens) and the look-up come after.
    QWidget* const tabOrder[] = {txtCardNum,    txtLastName,       txtFirstName, txtMiddleName, txtCardTypeID, dteExpiryDate,
                                 cmdSearchCardType, txtCardType, cmdSave,      cmdClose,      cmdClear};
    // Links each entry to the next. Stopping at i + 1 keeps the last entry from reading past the
    // array, so the 11 widgets make 10 links.
    for (std::size_t i = 0; i + 1 < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i], tabOrder[i + 1]);

    // The filter sees Enter on the two look-up boxes and on the four buttons before they handle
    // it. The name boxes and the date picker are not filtered.
    for (QWidget* w : std::initializer_list<QWidget*>{txtCardNum, txtCardTypeID, cmdSearchCardType, cmdSave, cmdClose, cmdClear})
        w->installEventFilter(this);
    // Search and save run inside the error guard. Clear and close are connected directly.
    connect(cmdSearchCardType, &QPushButton::clicked, this, [this] { unhandledErrorGuard(QStringLiteral("frmCardMaster.cmdSearchCardType_Click"), [this] { cmdSearchCardType_Click(); }); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { unhandledErrorGuard(QStringLiteral("frmCardMaster.cmdSave_Click"), [this] { cmdSave_Click(); }); });
    connect(cmdClear, &QPushButton::clicked, this, &frmCardMaster::cmdClear_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmCardMaster::cmdClose_Click);

    // The expiry is set before Form_Load, so a new form shows today's date even if no card type is
    // found.
    setExpiryToToday();
    unhandledErrorGuard([this] { Form_Load(); });
}

void frmCardMaster::Form_Load() { searchCardType(); }

// Looks up the trimmed id. On success it writes back the code as a plain number and the type's
// description, and records that id as the owner of the name. On failure both boxes are left as
// they were.
void frmCardMaster::searchCardType() {
    clsCardType cardType;
    if (cardType.SearchCardType(Trim(txtCardTypeID->text()))) {
        txtCardTypeID->setText(QString::number(cardType.Code()));
        txtCardType->setText(cardType.Description());
        cardTypeIdOfName_ = txtCardTypeID->text();
    }
}

void frmCardMaster::matchPresetCardType() {
    const QString id = Trim(txtCardTypeID->text());
    // Nothing to do when the box is empty or when the shown name already belongs to this id. For
    // example, the constructor finds type 1, the opener then sets "3", and on show "3" differs
    // from "1", so type 3 is loaded.
    if (id.isEmpty() || id == cardTypeIdOfName_)
        return;
    // The opener's id replaces the type chosen when the window was created: the name shown must be
    // that of the id saved. An id of no card type leaves no name, so the save asks for a type.
    bool isNumber = false;
    const int code = id.toInt(&isNumber);
    clsCardType cardType;
    // The range check comes before the narrowing cast, so a code can't wrap. Input such as "abc",
    // "0" or "40000" counts as unknown, and because the && stops early, LoadCardType is never
    // called for it.
    const bool known = isNumber && code > 0 && code <= std::numeric_limits<qint16>::max() &&
                       cardType.LoadCardType(static_cast<qint16>(code));
    txtCardType->setText(known ? cardType.Description() : QString());
    // The id is recorded even when it is unknown, so showing the form again does not repeat the
    // look-up.
    cardTypeIdOfName_ = id;
}

// Runs after the base handler on every show, by which time the opener has filled the id box.
void frmCardMaster::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    unhandledErrorGuard([this] { matchPresetCardType(); });
}

void frmCardMaster::cmdSearchCardType_Click() { searchCardType(); }

void frmCardMaster::txtCardTypeID_KeyPress(int keyAscii) {
    if (keyAscii == keys::Return)
        searchCardType();
}

void frmCardMaster::txtCardNum_KeyPress(int keyAscii) {
    if (keyAscii == keys::Return)
        loadCard();
}

// Today at midnight, the same time of day the save stores.
void frmCardMaster::setExpiryToToday() { dteExpiryDate->setValue(QDateTime(QDate::currentDate(), QTime(0, 0))); }

// Calls the load procedure with the trimmed card number. When no recordset or no row comes back,
// the holder and type boxes are cleared and the expiry is reset. The typed card number is kept, so
// a new card can be registered under it.
void frmCardMaster::loadCard() {
    const std::optional<Recordset> rs = SQLConnection().callProcedure(QStringLiteral("sp_Pharma_LoadCardMaster"),
                                                                      {{QStringLiteral("@CardNum"), Trim(txtCardNum->text())}});
    if (!rs || rs->isEmpty()) {
        for (QLineEdit* b : {txtLastName, txtFirstName, txtMiddleName, txtCardTypeID, txtCardType})
            b->clear();
        setExpiryToToday();
        return;
    }
    txtCardNum->setText(rs->text(QStringLiteral("CardNum")));
    txtLastName->setText(rs->text(QStringLiteral("LastName")));
    txtFirstName->setText(rs->text(QStringLiteral("FirstName")));
    txtMiddleName->setText(rs->text(QStringLiteral("MiddleName")));
    txtCardTypeID->setText(rs->text(QStringLiteral("CardTypeID")));
    txtCardType->setText(rs->text(QStringLiteral("CardType")));
    // The type name just loaded belongs to this id, so the next show will not replace it.
    cardTypeIdOfName_ = txtCardTypeID->text();
    // A registration without an expiry date shows today's, as an unregistered number does.
    const QDateTime expiry = rs->dateTime(QStringLiteral("ExpiryDate"));
    if (expiry.isValid())
        dteExpiryDate->setValue(expiry);
    else
        setExpiryToToday();
}

// Checks are made in order and the first one that fails shows its message. The type check reads
// the name, not the id: matchPresetCardType clears the name for an unknown id, so such an id is
// refused here.
void frmCardMaster::cmdSave_Click() {
    if (Trim(txtCardNum->text()).isEmpty()) {
        MsgBox(QStringLiteral("Please enter Card Number."), vbCritical, kImportant);
        return;
    }
    if (txtLastName->text().isEmpty() || txtFirstName->text().isEmpty()) {
        MsgBox(QStringLiteral("Please check Cardholder's Name. Supply all needed information."), vbCritical, kImportant);
        return;
    }
    if (txtCardType->text().isEmpty()) {
        MsgBox(QStringLiteral("Please select card type."), vbCritical, kImportant);
        return;
    }
    // The values are read before saving, so the cash-entry screen gets exactly what was saved. The
    // holder takes the form "LAST, FIRST MIDDLE", which is "LAST, FIRST " when there is no middle
    // name.
    const QString cardNumber = Trim(txtCardNum->text());
    const QString holder = txtLastName->text() + QStringLiteral(", ") + txtFirstName->text() + QLatin1Char(' ') +
                           txtMiddleName->text();
    const QString typeId = txtCardTypeID->text();
    const QString typeName = txtCardType->text();
    // When write rights are refused, the function returns without saving or showing a message of
    // its own.
    if (!WorkingEmployeeMayWrite(*this))
        return;
    SaveCardDetails();
    // A refused save keeps the window open with its entries, so that they can be corrected.
    if (!saved_)
        return;
    MsgBox(QStringLiteral("Data successfully saved."), vbInformation, QStringLiteral("Message"));
    // Passed on only when a cash-entry screen was attached.
    if (cashEntry_) {
        cashEntry_->setTxtZarviCard(cardNumber);
        cashEntry_->setTxtCardHolder(holder);
        cashEntry_->setLblCardTypeID(typeId);
        cashEntry_->setLblCardType(typeName);
    }
    close();
}

// saved_ is set true first and cleared only in the catch. Any exception from the connection, the
// transaction, the procedure or the commit therefore counts as a failed save. The commit is
// reached only when the procedure returned without throwing. The expiry is stored as the picked
// date at midnight, so the picker's time of day is dropped.
void frmCardMaster::SaveCardDetails() {
    saved_ = true;
    try {
        Connection& con = SQLConnection();
        Transaction tx(con);
        con.callProcedure(QStringLiteral("sp_Pharma_SaveCardMaster"),
                          {{QStringLiteral("@CardNum"), Trim(txtCardNum->text())},
                           {QStringLiteral("@LastName"), txtLastName->text()},
                           {QStringLiteral("@FirstName"), Trim(txtFirstName->text())},
                           {QStringLiteral("@MiddleName"), Trim(txtMiddleName->text())},
                           {QStringLiteral("@CardTypeID"), txtCardTypeID->text()},
                           {QStringLiteral("@ExpiryDate"), QDateTime(dteExpiryDate->value().date(), QTime(0, 0))}});
        tx.commit();
    } catch (...) {
        saved_ = false;
        // The error is shown and not rethrown, so cmdSave_Click goes on to read saved_.
        MsgBox(currentError().description(), vbOKOnly, QStringLiteral("Message"));
    }
}

// Unlike a failed look-up, this also empties the card number and returns the form to a blank
// state.
void frmCardMaster::cmdClear_Click() {
    for (QLineEdit* b : {txtCardNum, txtLastName, txtFirstName, txtMiddleName, txtCardTypeID, txtCardType})
        b->clear();
    setExpiryToToday();
}

void frmCardMaster::cmdClose_Click() { close(); }

// Key events other than Enter are left to the normal handling.
bool frmCardMaster::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || keyAscii(*static_cast<QKeyEvent*>(event)) != keys::Return)
        return QDialog::eventFilter(watched, event);
    // Enter presses the button that has the focus.
    if (auto* pressed = qobject_cast<QPushButton*>(watched)) {
        pressed->click();
        return true;
    }
    // The event is consumed, so Enter in a look-up box only runs the look-up.
    if (watched == txtCardNum) {
        unhandledErrorGuard([this] { txtCardNum_KeyPress(keys::Return); });
        return true;
    }
    if (watched == txtCardTypeID) {
        unhandledErrorGuard([this] { txtCardTypeID_KeyPress(keys::Return); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qx
