/*
 * Checks the card registration window opened from the cash window: Enter on a card number looks up
 * its registration and fills the type name from its id. The tests also check the entries, the save
 * to tbPharmaCardMaster and the handing of the saved card to the cash window. FakeCashEntry keeps
 * the four card fields it is given and counts every write, so a refused save can be shown to leave
 * them untouched. The seed data holds four cards and card types 1, 12 and 14. openWindow cancels
 * the card-type list that construction shows while several types are active.
 */
#include "LookupDialogFixture.h"
#include "charging/CashEntryCardFields.h"
#include "charging/frmCardMaster.h"
#include "charging/frmLookup.h"
#include "platform/DatePicker.h"

using namespace qx;
using namespace qx::test;

namespace {

// The card fields of the cash window as the registration leaves them.
class FakeCashEntry : public CashEntryCardFields {
public:
    void setTxtZarviCard(const QString& v) override { txtZarviCard = v; ++writes; }
    void setTxtCardHolder(const QString& v) override { txtCardHolder = v; ++writes; }
    void setLblCardTypeID(const QString& v) override { lblCardTypeID = v; ++writes; }
    void setLblCardType(const QString& v) override { lblCardType = v; ++writes; }
    QString txtZarviCard, txtCardHolder, lblCardTypeID, lblCardType;
    // Counts calls to all four setters, so zero means the cash window was never told of a card.
    int writes = 0;
};

class frmCardMasterTest : public CardDataTest {
protected:
    // A registration window as the cash window opens it; the card-type list that its creation
    // shows (several types are active) is cancelled.
    std::unique_ptr<frmCardMaster> openWindow() {
        // The handler is registered before construction because the constructor itself shows the
        // lookup; it closes the list without a choice.
        platform.modal->onNextShow([](QWidget& w) { static_cast<frmLookup&>(w).close(); });
        auto window = std::make_unique<frmCardMaster>();
        // The cash entry is set before showing, so a later save has a cash window to hand the card
        // to.
        window->setCashEntry(&cash);
        showActive(window.get());
        return window;
    }
    // Returns the stored row as text with the expiry as an ISO date, or an empty list when the
    // number is not registered.
    QStringList card(const QString& cardNum) {
        const Recordset rs = db().query(QStringLiteral("SELECT CardNum, LastName, FirstName, MiddleName, CardTypeID, ExpiryDate "
                                                       "FROM tbPharmaCardMaster WHERE CardNum = ?"),
                                        {cardNum});
        if (rs.isEmpty())
            return {};
        return {rs.text(QStringLiteral("CardNum")), rs.text(QStringLiteral("LastName")), rs.text(QStringLiteral("FirstName")),
                rs.text(QStringLiteral("MiddleName")), rs.text(QStringLiteral("CardTypeID")),
                rs.dateTime(QStringLiteral("ExpiryDate")).date().toString(Qt::ISODate)};
    }
    int cardCount() { return db().query(QStringLiteral("SELECT CardNum FROM tbPharmaCardMaster")).recordCount(); }

    FakeCashEntry cash;
};

TEST_P(frmCardMasterTest, RegistrationSavesTheCardAndHandsItToTheCashWindow) {
    auto w = openWindow();
    EXPECT_EQ(platform.modal->shown(), QStringList{"qx::frmLookup"});
    EXPECT_EQ(w->txtCardType->text(), QString());
    EXPECT_EQ(w->dteExpiryDate->value().date(), QDate::currentDate());

    // The number is stored as NEW-1 without its blanks, the last name is stored in upper case, and
    // Enter in the type id box fills the name of type 12.
    w->txtCardNum->setText(QStringLiteral("  NEW-1 "));
    typeText(w->txtLastName, QStringLiteral("o'brien"));
    typeText(w->txtFirstName, QStringLiteral("pat "));
    w->txtCardTypeID->setText(QStringLiteral("12"));
    pressKey(w->txtCardTypeID, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(w->txtCardType->text(), QStringLiteral("DISCOUNT CARD"));
    w->dteExpiryDate->setValue(QDateTime(QDate(2027, 12, 31), QTime(0, 0)));
    pressKey(w->txtLastName, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(w->isVisible());  // Enter in the boxes never saves or closes
    EXPECT_TRUE(platform.messages->boxes().empty());

    w->cmdSave->setFocus();
    pressKey(w->cmdSave, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(platform.messages->texts(), QStringList{"Data successfully saved."});
    EXPECT_EQ(platform.messages->last().icon(), vbInformation);
    EXPECT_EQ(platform.messages->last().title, QStringLiteral("Message"));
    EXPECT_FALSE(w->isVisible());
    // The last name as typed, the other names trimmed; the holder's name ends with the blank
    // before an empty middle name.
    EXPECT_EQ(card(QStringLiteral("NEW-1")), (QStringList{"NEW-1", "O'BRIEN", "PAT", "", "12", "2027-12-31"}));
    EXPECT_EQ(cash.txtZarviCard, QStringLiteral("NEW-1"));
    EXPECT_EQ(cash.txtCardHolder, QStringLiteral("O'BRIEN, PAT  "));
    EXPECT_EQ(cash.lblCardTypeID, QStringLiteral("12"));
    EXPECT_EQ(cash.lblCardType, QStringLiteral("DISCOUNT CARD"));
}

TEST_P(frmCardMasterTest, TabTakesTheHolderBeforeTheCardType) {
    auto w = openWindow();
    w->txtCardNum->setFocus();
    const QStringList names = {"txtCardNum", "txtLastName", "txtFirstName", "txtMiddleName", "txtCardTypeID",
                               "dteExpiryDate", "cmdSearchCardType", "txtCardType", "cmdSave", "cmdClose", "cmdClear"};
    // The control a focus belongs to, where the focus sits in one of its parts (the date picker).
    const auto stop = [&names] {
        // Climbs the parents to a named control, so focus inside the date picker's own editor
        // still counts as dteExpiryDate.
        for (QWidget* at = QApplication::focusWidget(); at; at = at->parentWidget())
            if (names.contains(at->objectName()))
                return at->objectName();
        return QStringLiteral("elsewhere");
    };
    QStringList walked;
    // The loop takes one step more than there are controls, so the last Tab must wrap back to the
    // card number.
    for (qsizetype i = 0; i <= names.size(); ++i) {
        walked << stop();
        pressKey(QApplication::focusWidget(), Qt::Key_Tab, QStringLiteral("\t"));
    }
    EXPECT_EQ(walked, names + QStringList{"txtCardNum"});
}

TEST_P(frmCardMasterTest, SingleActiveTypeIsTakenOnOpening) {
    // With 14 the only active type, construction shows no list and takes that type itself.
    db().execute(QStringLiteral("UPDATE tbPharmaCardType SET Status = 'I' WHERE CardTypeID <> 14"));
    frmCardMaster w;
    EXPECT_TRUE(platform.modal->shown().isEmpty());
    EXPECT_EQ(w.txtCardTypeID->text(), QStringLiteral("14"));
    EXPECT_EQ(w.txtCardType->text(), QStringLiteral("DISABILITY CARD"));
}

TEST_P(frmCardMasterTest, CardTypeIdPresetByTheCashWindowIsShownWithItsOwnName) {
    // Created with the one active type taken, then given the number and type "1" to register.
    db().execute(QStringLiteral("UPDATE tbPharmaCardType SET Status = 'I' WHERE CardTypeID <> 14"));
    frmCardMaster w;
    w.setCashEntry(&cash);
    w.txtCardNum->setText(QStringLiteral("NEW-7"));
    // Set before showing, id 1 replaces the 14 construction took, and showing looks up the name of
    // type 1.
    w.txtCardTypeID->setText(QStringLiteral("1"));
    showActive(&w);
    EXPECT_EQ(w.txtCardType->text(), QStringLiteral("LOYALTY CARD"));
    w.txtLastName->setText(QStringLiteral("TAN"));
    w.txtFirstName->setText(QStringLiteral("LEE"));
    w.cmdSave->click();
    EXPECT_EQ(card(QStringLiteral("NEW-7")).mid(0, 5), (QStringList{"NEW-7", "TAN", "LEE", "", "1"}));
    EXPECT_EQ(cash.lblCardTypeID, QStringLiteral("1"));
    EXPECT_EQ(cash.lblCardType, QStringLiteral("LOYALTY CARD"));

    // An id of no card type leaves no name: the save asks for a type.
    frmCardMaster unknown;
    // Type 99 matches no card type, so showing leaves the name box empty.
    unknown.txtCardTypeID->setText(QStringLiteral("99"));
    showActive(&unknown);
    EXPECT_EQ(unknown.txtCardType->text(), QString());
}

TEST_P(frmCardMasterTest, IncompleteEntriesAreRefusedAndTheWindowStays) {
    struct Case { QString cardNum, last, first, typeName, message; };
    const Case cases[] = {
        {QStringLiteral("   "), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("T"), QStringLiteral("Please enter Card Number.")},
        {QStringLiteral("N1"), QString(), QStringLiteral("B"), QStringLiteral("T"),
         QStringLiteral("Please check Cardholder's Name. Supply all needed information.")},
        {QStringLiteral("N1"), QStringLiteral("A"), QString(), QStringLiteral("T"),
         QStringLiteral("Please check Cardholder's Name. Supply all needed information.")},
        {QStringLiteral("N1"), QStringLiteral("A"), QStringLiteral("B"), QString(), QStringLiteral("Please select card type.")},
    };
    // The checks come in this order: a number of blanks counts as empty, then the last name, the
    // first name and the type name. Each refusal is a critical box titled IMPORTANT, and the
    // window stays open with its text.
    auto w = openWindow();
    for (const Case& c : cases) {
        platform.messages->clear();
        w->txtCardNum->setText(c.cardNum);
        w->txtLastName->setText(c.last);
        w->txtFirstName->setText(c.first);
        w->txtCardType->setText(c.typeName);
        w->cmdSave->click();
        EXPECT_EQ(platform.messages->texts(), QStringList{c.message});
        EXPECT_EQ(platform.messages->last().icon(), vbCritical);
        EXPECT_EQ(platform.messages->last().title, QStringLiteral("IMPORTANT"));
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->txtCardNum->text(), c.cardNum);
    }
    // Still the four seeded cards, and nothing written to the cash window.
    EXPECT_EQ(cardCount(), 4);
    EXPECT_EQ(cash.writes, 0);
}

// The type name alone passes the check, so the card is stored with an empty type id; a last name
// of one blank is not refused and is stored as that blank.
TEST_P(frmCardMasterTest, HandTypedTypeNamePassesAndABlankLastNameIsSentAsTyped) {
    auto w = openWindow();
    w->txtCardNum->setText(QStringLiteral("N2"));
    w->txtLastName->setText(QStringLiteral(" "));
    w->txtFirstName->setText(QStringLiteral("ANA"));
    w->txtCardType->setText(QStringLiteral("WALK-IN CARD"));
    w->cmdSave->click();
    EXPECT_EQ(card(QStringLiteral("N2")).mid(0, 5), (QStringList{"N2", " ", "ANA", "", ""}));
    EXPECT_EQ(cash.lblCardTypeID, QString());
    EXPECT_EQ(cash.lblCardType, QStringLiteral("WALK-IN CARD"));
}

TEST_P(frmCardMasterTest, EnterOnTheCardNumberLooksTheRegistrationUp) {
    auto w = openWindow();
    // Registered: every field from the registration, the number as stored; no expiry date
    // stored shows today's.
    db().execute(QStringLiteral("UPDATE tbPharmaCardMaster SET ExpiryDate = ? WHERE CardNum = '1A001'"),
                 {QDateTime(QDate(2028, 2, 29), QTime(0, 0))});
    // The picker is moved to another date first so the lookup's reset to today can be seen.
    w->dteExpiryDate->setValue(QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
    w->txtCardNum->setText(QStringLiteral(" 12ab "));
    pressKey(w->txtCardNum, Qt::Key_Return, QStringLiteral("\r"));
    // The number is trimmed and upper cased to 12AB, matching the seeded card.
    EXPECT_EQ(w->txtCardNum->text(), QStringLiteral("12AB"));
    EXPECT_EQ(w->txtLastName->text(), QStringLiteral("SANTOS"));
    EXPECT_EQ(w->txtFirstName->text(), QStringLiteral("MARIA"));
    EXPECT_EQ(w->txtMiddleName->text(), QStringLiteral("C"));
    EXPECT_EQ(w->txtCardTypeID->text(), QStringLiteral("12"));
    EXPECT_EQ(w->txtCardType->text(), QStringLiteral("DISCOUNT CARD"));
    EXPECT_EQ(w->dteExpiryDate->value().date(), QDate::currentDate());

    // 1A001 has the expiry set above and no middle name, so both come back as stored.
    w->txtCardNum->setText(QStringLiteral("1A001"));
    pressKey(w->txtCardNum, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(w->txtMiddleName->text(), QString());
    EXPECT_EQ(w->dteExpiryDate->value().date(), QDate(2028, 2, 29));

    // Saving again rewrites the registration.
    w->txtFirstName->setText(QStringLiteral("JOSEPH"));
    w->cmdSave->click();
    // The row keeps the seeded surname SANTIAGO and type 1 with the new first name, and the count
    // stays four, so the save rewrote the row instead of adding one.
    EXPECT_EQ(card(QStringLiteral("1A001")), (QStringList{"1A001", "SANTIAGO", "JOSEPH", "", "1", "2028-02-29"}));
    EXPECT_EQ(cardCount(), 4);

    // Not registered: the number stays, the rest is emptied, the expiry date is today's.
    auto again = openWindow();
    again->txtCardNum->setText(QStringLiteral("UNKNOWN-9"));
    again->txtLastName->setText(QStringLiteral("X"));
    again->txtCardTypeID->setText(QStringLiteral("1"));
    again->txtCardType->setText(QStringLiteral("LOYALTY CARD"));
    again->dteExpiryDate->setValue(QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
    // An unknown number keeps the typed number but clears the other boxes, including the type id
    // and name typed beforehand.
    pressKey(again->txtCardNum, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(again->txtCardNum->text(), QStringLiteral("UNKNOWN-9"));
    for (QLineEdit* box : {again->txtLastName, again->txtFirstName, again->txtMiddleName, again->txtCardTypeID, again->txtCardType})
        EXPECT_EQ(box->text(), QString()) << box->objectName().toStdString();
    EXPECT_EQ(again->dteExpiryDate->value().date(), QDate::currentDate());
}

TEST_P(frmCardMasterTest, RefusedSaveShowsWhyAndKeepsTheEntries) {
    auto w = openWindow();
    w->txtCardNum->setText(QStringLiteral("N3"));
    w->txtLastName->setText(QStringLiteral("LIM"));
    w->txtFirstName->setText(QStringLiteral("ROSE"));
    // The save fails on the non-numeric type id X1; the failure's text is shown under the title
    // Message, and the entries, table and cash window stay as they were.
    w->txtCardTypeID->setText(QStringLiteral("X1"));
    w->txtCardType->setText(QStringLiteral("LOYALTY CARD"));
    w->cmdSave->click();
    ASSERT_EQ(platform.messages->boxes().size(), 1u);
    EXPECT_TRUE(platform.messages->last().text.contains(QStringLiteral("'X1' is not a number")))
        << platform.messages->last().text.toStdString();
    EXPECT_EQ(platform.messages->last().title, QStringLiteral("Message"));
    EXPECT_FALSE(w->saved());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtLastName->text(), QStringLiteral("LIM"));
    EXPECT_EQ(card(QStringLiteral("N3")), QStringList());
    EXPECT_EQ(cash.writes, 0);
}

TEST_P(frmCardMasterTest, ClearEmptiesTheFieldsAndCloseSavesNothing) {
    auto w = openWindow();
    for (QLineEdit* box : {w->txtCardNum, w->txtLastName, w->txtFirstName, w->txtMiddleName, w->txtCardTypeID, w->txtCardType})
        box->setText(QStringLiteral("Z"));
    w->dteExpiryDate->setValue(QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
    // Clear empties all six boxes and puts the expiry back to today.
    w->cmdClear->click();
    for (QLineEdit* box : {w->txtCardNum, w->txtLastName, w->txtFirstName, w->txtMiddleName, w->txtCardTypeID, w->txtCardType})
        EXPECT_EQ(box->text(), QString()) << box->objectName().toStdString();
    EXPECT_EQ(w->dteExpiryDate->value().date(), QDate::currentDate());

    w->txtCardNum->setText(QStringLiteral("N4"));
    // Closing with a number typed saves nothing and shows no message.
    w->cmdClose->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(cardCount(), 4);
    EXPECT_TRUE(platform.messages->boxes().empty());
}

QX_ON_BOTH_ENGINES(frmCardMasterTest);

} // namespace
