/*
 * A dialog for asking for the card-transactions report (code 59). It takes a start date, an end
 * date, a card type and a card number. The two lookup buttons search the card-type and card-number
 * components with the typed text and fill the code and description boxes when something is found.
 * Generate writes the dates, the trimmed card number and the type id into the report window, then
 * shows it modally. Form_Load only resets the boxes, so it always succeeds.
 */
#include "reports/frmCardTransactions.h"

#include "charging/clsCardNumber.h"
#include "charging/clsCardType.h"
#include "charging/frmView.h"
#include "components/PlatformServices.h"
#include "platform/DatePicker.h"
#include "platform/Values.h"
#include "shell/Session.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qx {

namespace {

QLineEdit* cardBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

// The buttons come from dialogButton, not generateCloseRow, so this dialog has no default button.
frmCardTransactions::frmCardTransactions(QWidget* parent) : ReportDialog(parent) {
    setObjectName(QStringLiteral("frmCardTransactions"));
    setWindowTitle(QStringLiteral("Card Transactions"));
    auto* layout = new QGridLayout(this);
    Label1 = new QLabel(QStringLiteral("&Starting Date"), this);
    // Both pickers use Latest::Open, so later days can be chosen, unlike the cash and dispenser
    // dialogs.
    dpStartDate = todayPicker(QStringLiteral("dpStartDate"), Latest::Open);
    Label1->setBuddy(dpStartDate);
    Label2 = new QLabel(QStringLiteral("&Ending Date"), this);
    dpEndDate = todayPicker(QStringLiteral("dpEndDate"), Latest::Open);
    Label2->setBuddy(dpEndDate);
    // Generate and Close are created before the card boxes. The explicit tab order below stops Tab
    // from reaching them ahead of the card fields.
    cmdGenerate = dialogButton(QStringLiteral("cmdGenerate"), QStringLiteral("&Generate Report"));
    cmdClose = dialogButton(QStringLiteral("cmdClose"), QStringLiteral("&Close"));

    Label3 = new QLabel(QStringLiteral("Card Type:"), this);
    txtCardTypeID = cardBox(this, "txtCardTypeID");
    cmdSearchCardType = dialogButton(QStringLiteral("cmdSearchCardType"), QStringLiteral("..."));
    txtCardType = cardBox(this, "txtCardType");
    Label4 = new QLabel(QStringLiteral("Card # : "), this);
    txtZarviCard = cardBox(this, "txtZarviCard");
    cmdSearchCard = dialogButton(QStringLiteral("cmdSearchCard"), QStringLiteral("..."));
    txtCardHolder = cardBox(this, "txtCardHolder");
    for (QPushButton* look : {cmdSearchCardType, cmdSearchCard})
        look->setFixedWidth(28);

    layout->addWidget(Label1, 0, 0);
    layout->addWidget(dpStartDate, 0, 1);
    layout->addWidget(cmdGenerate, 0, 3);
    layout->addWidget(Label2, 1, 0);
    layout->addWidget(dpEndDate, 1, 1);
    layout->addWidget(cmdClose, 1, 3);
    layout->addWidget(Label3, 2, 0);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(txtCardTypeID);
    typeRow->addWidget(cmdSearchCardType);
    layout->addLayout(typeRow, 2, 1);
    // The description box spans columns 2 and 3, under the two buttons that sit in column 3.
    layout->addWidget(txtCardType, 2, 2, 1, 2);
    layout->addWidget(Label4, 3, 0);
    auto* cardRow = new QHBoxLayout;
    cardRow->addWidget(txtZarviCard);
    cardRow->addWidget(cmdSearchCard);
    layout->addLayout(cardRow, 3, 1);
    layout->addWidget(txtCardHolder, 3, 2, 1, 2);
    setTabOrder(dpStartDate, dpEndDate);
    setTabOrder(dpEndDate, txtCardTypeID);
    setTabOrder(txtCardTypeID, cmdSearchCardType);
    setTabOrder(cmdSearchCardType, txtCardType);
    setTabOrder(txtCardType, txtZarviCard);
    setTabOrder(txtZarviCard, cmdSearchCard);
    setTabOrder(cmdSearchCard, txtCardHolder);
    setTabOrder(txtCardHolder, cmdGenerate);
    setTabOrder(cmdGenerate, cmdClose);

    connect(cmdSearchCardType, &QPushButton::clicked, this, [this] { cmdSearchCardType_Click(); });
    connect(cmdSearchCard, &QPushButton::clicked, this, [this] { cmdSearchCard_Click(); });
    connect(cmdGenerate, &QPushButton::clicked, this, [this] { cmdGenerate_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

bool frmCardTransactions::Form_Load() {
    const QDateTime now = QDateTime::currentDateTime();
    // Both pickers are set back to now each time the dialog loads, whatever they held before.
    dpStartDate->setValue(now);
    dpEndDate->setValue(now);
    for (QLineEdit* box : {txtCardTypeID, txtCardType, txtZarviCard, txtCardHolder})
        box->clear();
    return true;
}

void frmCardTransactions::cmdSearchCardType_Click() {
    guarded([this] {
        clsCardType cardType;
        cardType.setActiveConnection(SQLConnection());
        // When the search finds nothing, both boxes keep what was typed. Errors from the component
        // are reported by guarded.
        if (!cardType.SearchCardType(Trim(txtCardTypeID->text())))
            return;
        // The typed text is replaced with the found type's code, so the two boxes always describe
        // the same type.
        txtCardTypeID->setText(QString::number(cardType.Code()));
        txtCardType->setText(cardType.Description());
    });
}

void frmCardTransactions::cmdSearchCard_Click() {
    guarded([this] {
        clsCardNumber card;
        card.setActiveConnection(SQLConnection());
        // Takes the trimmed card number; on a match the number box gets the found code and the
        // holder box its description.
        if (!card.SearchCardType(Trim(txtZarviCard->text())))
            return;
        txtZarviCard->setText(card.Code());
        txtCardHolder->setText(card.Description());
    });
}

void frmCardTransactions::cmdGenerate_Click() {
    // Held for the whole handler, so the busy pointer also covers any error message that guarded
    // shows.
    HourglassScope busy;
    guarded([this] {
        frmView& request = ReportWindow();
        request.setWhatReport(59);
        // Only the date part is sent, month first with two digits, so the time of day on the
        // picker is dropped.
        request.setStartDate(dpStartDate->value().toString(QStringLiteral("MM/dd/yyyy")));
        request.setEndDate(dpEndDate->value().toString(QStringLiteral("MM/dd/yyyy")));
        // Trimmed text is passed as it stands; an empty card number or type id is sent as empty.
        request.setCardNum(Trim(txtZarviCard->text()));
        request.setCardTypeID(Trim(txtCardTypeID->text()));
        showReport(59);
    });
}

void frmCardTransactions::cmdClose_Click() { close(); }

} // namespace qx
