/*
 * Asks for a reference number, checks that billing holds it, and shows the verification report for
 * it. The constructor builds the layout and makes the dialog the event filter of the box and both
 * buttons. It also routes the box's validate signal to txtRefNum_Validate. Enter in the box runs
 * that same validation and then acts as OK. OK hands the trimmed number to the report window,
 * shows the report and puts the focus back in the box for the next number; Cancel closes.
 */
#include "reports/frmVerification.h"

#include "charging/frmView.h"
#include "components/AppError.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "platform/ControlEvents.h"
#include "platform/ErrorHandling.h"
#include "platform/TypedKeys.h"
#include "platform/Values.h"
#include "shell/Session.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qx {

bool BillingKnowsReference(const QString& refNum) {
    const std::optional<Recordset> found =
        SQLConnection().callProcedure(QStringLiteral("sp_PARS_SearchRefNum"), {{QStringLiteral("@RefNum"), refNum}});
    // Only a recordset with at least one row counts as known; an empty optional reads the same as
    // no match.
    return found && found->recordCount() > 0;
}

frmVerification::frmVerification(QWidget* parent) : ReportDialog(parent) {
    setObjectName(QStringLiteral("frmVerification"));
    setWindowTitle(QStringLiteral("Verification"));
    auto* layout = new QGridLayout(this);
    Label2 = new QLabel(QStringLiteral("Verification"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont heading = Label2->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 4);
    Label2->setFont(heading);
    Label3[0] = new QLabel(QStringLiteral("Reference #: "), this);
    Label3[1] = new QLabel(QStringLiteral("Enter Reference Number  or <ESC>/Cancel to exit"), this);
    Label3[1]->setTextFormat(Qt::PlainText);
    txtRefNum = new QLineEdit(this);
    txtRefNum->setObjectName(QStringLiteral("txtRefNum"));
    txtRefNum->setMaxLength(10);
    optOptions[0] = new QPushButton(QStringLiteral("&OK       "), this);
    optOptions[1] = new QPushButton(QStringLiteral("&Cancel  "), this);
    for (int i = 0; i < 2; ++i) {
        optOptions[i]->setObjectName(QStringLiteral("optOptions%1").arg(i));
        optOptions[i]->setFlat(true);
        // Enter moves on from a button as from the box; it presses none.
        optOptions[i]->setAutoDefault(false);
        // The index is captured by value, so each button reports its own slot: 0 for OK, 1 for
        // Cancel.
        connect(optOptions[i], &QPushButton::clicked, this, [this, i] { optOptions_Click(i); });
    }
    layout->addWidget(Label2, 0, 0, 1, 2);
    layout->addWidget(Label3[0], 1, 0);
    layout->addWidget(txtRefNum, 1, 1);
    layout->addWidget(Label3[1], 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(optOptions[0]);
    buttons->addWidget(optOptions[1]);
    layout->addLayout(buttons, 3, 0, 1, 2);

    // The filter sits on all three controls so that Enter and typed-key handling behave the same
    // wherever the focus is.
    for (QWidget* control : {static_cast<QWidget*>(txtRefNum), static_cast<QWidget*>(optOptions[0]),
                             static_cast<QWidget*>(optOptions[1])})
        control->installEventFilter(this);
    // The box's validate signal carries a cancel flag; runValidation lets Enter trigger the same
    // check that leaving the box does.
    refNumEvents_ = new ControlEvents(txtRefNum);
    connect(refNumEvents_, &ControlEvents::validate, this, &frmVerification::txtRefNum_Validate);
}

bool frmVerification::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return and Enter are always consumed, so the dialog's default handling never sees them;
        // OK follows only when runValidation returns true.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == txtRefNum) {
                if (refNumEvents_->runValidation())
                    optOptions_Click(0);
            } else if (auto* button = qobject_cast<QPushButton*>(watched)) {
                button->click();
            }
            return true;
        }
        // Any other key goes to PreviewTypedKey, and when it reports the key as handled, the key
        // stops here.
        if (PreviewTypedKey(watched, *key))
            return true;
    }
    return ReportDialog::eventFilter(watched, event);
}

void frmVerification::txtRefNum_Validate(bool& cancel) {
    if (Trim(txtRefNum->text()).isEmpty() || QApplication::focusWidget() == optOptions[1])
        return;
    // The busy cursor lasts for the billing look-up only.
    HourglassScope busy;
    try {
        if (!BillingKnowsReference(Trim(txtRefNum->text()))) {
            MsgBox(QStringLiteral("Document doesn't exist!"), vbInformation, QStringLiteral("Notification"));
            cancel = true;
        }
    } catch (const AppError& e) {
        // The hourglass is dropped first so that the message box does not appear under a busy
        // cursor.
        setHourglass(false);
        // The unreachable-database notice takes precedence; otherwise the error text is shown. In
        // both cases cancel stays false, so the focus may leave the box.
        if (!tellIfDatabaseUnreachable())
            MsgBox(e.description(), vbCritical, QStringLiteral("Error"));
    }
}

void frmVerification::optOptions_Click(int index) {
    if (index == 1) {
        close();
        return;
    }
    // An empty box gets the same notice as an unknown number, because validation lets empty input
    // through.
    if (Trim(txtRefNum->text()).isEmpty()) {
        MsgBox(QStringLiteral("Document doesn't exist!"), vbInformation, QStringLiteral("Notification"));
        txtRefNum->setFocus(Qt::OtherFocusReason);
        return;
    }
    {
        HourglassScope busy;
        guarded([this] {
            // The number must reach the report window before showReport runs, since the report
            // reads it from there.
            ReportWindow().setVlRefnum(Trim(txtRefNum->text()));
            showReport(ReportType());
        });
    }
    // Back in the box for the next number.
    if (isVisible()) {
        txtRefNum->setFocus(Qt::OtherFocusReason);
        // Selecting the text lets the next number typed replace the previous one.
        txtRefNum->selectAll();
    }
}

} // namespace qx
