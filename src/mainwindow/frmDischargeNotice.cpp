/*
 * Lists every pharmacy discharge notice, marking each row with an icon for cleared or open. Select
 * checks the chosen admission for pending requests and closes with idNum_ set and valid_ true only
 * when there are none. Close clears both. Form_Load pauses the main window's announcer and timers,
 * and done restarts only the notice timer. The file also defines SessionMainWindow and
 * GeneralDateText, which other windows use.
 */
#include "mainwindow/frmDischargeNotice.h"

#include "charging/frmView.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "mainwindow/frmPharma.h"
#include "platform/ErrorHandling.h"
#include "platform/Twips.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace qx {

namespace {

// The images of the list and of its legend: an open notice and a cleared one.
QIcon noticeIcon(bool cleared) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The two states differ only by the brush colour of a filled circle inside a transparent
    // 16-pixel square.
    p.setBrush(cleared ? QColor(0x2E, 0x7D, 0x32) : QColor(0xC6, 0x28, 0x28));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(2, 2, 12, 12));
    return QIcon(pixmap);
}

// One report window is created on first print and reused for every later print.
frmView& noticeReportWindow() {
    static frmView* window = new frmView();
    return *window;
}

} // namespace

// The dynamic_cast yields null when there is no main form or when it is some other kind of window,
// so callers must check the result.
frmPharma* SessionMainWindow() { return dynamic_cast<frmPharma*>(gMainForm.get()); }

// An invalid value gives empty text. A time of exactly midnight is dropped, so a value at 00:00
// shows only its date in the locale's short form, while one at 14:30 shows the date followed by
// the long time.
QString GeneralDateText(const QDateTime& value) {
    if (!value.isValid())
        return QString();
    const QLocale locale;
    QString text = locale.toString(value.date(), QLocale::ShortFormat);
    if (value.time() != QTime(0, 0))
        text += QLatin1Char(' ') + locale.toString(value.time(), QLocale::LongFormat);
    return text;
}

frmDischargeNotice& frmDischargeNotice::Default() {
    static frmDischargeNotice* instance = new frmDischargeNotice;
    return *instance;
}

frmDischargeNotice::frmDischargeNotice() {
    setObjectName(QStringLiteral("frmDischargeNotice"));
    setWindowTitle(QStringLiteral("Discharge Notice"));
    setModal(true);
    resize(twipsToPixels(11000), twipsToPixels(6500));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Discharge Notice"), this);
    QFont headingFont = heading->font();
    headingFont.setPointSize(headingFont.pointSize() + 4);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    layout->addWidget(heading);
    lvwRequest = new QTreeWidget(this);
    lvwRequest->setObjectName(QStringLiteral("lvwRequest"));
    lvwRequest->setRootIsDecorated(false);
    lvwRequest->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double-click on a row does the same as pressing Select.
    connect(lvwRequest, &QTreeWidget::itemDoubleClicked, this, [this] { cmdSelect_Click(); });
    layout->addWidget(lvwRequest);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Legend:"), this));
    const std::pair<bool, const char*> legend[] = {{true, "Cleared"}, {false, "Not Cleared"}};
    for (const auto& [cleared, caption] : legend) {
        auto* image = new QLabel(this);
        image->setObjectName(cleared ? QStringLiteral("imgClear") : QStringLiteral("imgOpen"));
        image->setPixmap(noticeIcon(cleared).pixmap(16, 16));
        bottom->addWidget(image);
        bottom->addWidget(new QLabel(QString::fromLatin1(caption), this));
    }
    bottom->addStretch();
    const std::tuple<QPushButton**, const char*, const char*, void (frmDischargeNotice::*)()> buttons[] = {
        {&cmdSelect, "cmdSelect", "&Select", &frmDischargeNotice::cmdSelect_Click},
        {&cmdPrint, "cmdPrint", "&Print", &frmDischargeNotice::cmdPrint_Click},
        {&cmdClose, "cmdClose", "&Close", &frmDischargeNotice::cmdClose_Click},
    };
    for (const auto& [button, name, caption, click] : buttons) {
        *button = new QPushButton(QString::fromLatin1(caption), this);
        (*button)->setObjectName(QString::fromLatin1(name));
        (*button)->setAutoDefault(false);
        // Each button is wired straight to the member function listed beside it in the table
        // above.
        connect(*button, &QPushButton::clicked, this, click);
        bottom->addWidget(*button);
    }
    layout->addLayout(bottom);
}

void frmDischargeNotice::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A failure to read the list is told; the window stays and the program goes on.
    tellingErrors([this] { Form_Load(); });
}

void frmDischargeNotice::Form_Load() {
    // The wizard keeps quiet while the pharmacist reads the list.
    if (frmPharma* main = SessionMainWindow()) {
        Announcer& merlin = main->Agent1.Characters(QStringLiteral("merlin"));
        merlin.Stop();
        merlin.Hide();
        merlin.Stop();
        main->tmrMerlin->stop();
        main->tmrNotice->stop();
    }
    // The previous selection is cleared before loading, so a failed load leaves nothing selected.
    idNum_.clear();
    valid_ = false;
    HourglassScope hourglass;
    // A failed call yields an empty recordset, which leaves the list empty.
    const Recordset rs = SQLConnection()
                             .callProcedure(QStringLiteral("Pharma_LoadDischargeNotice"),
                                            {{QStringLiteral("@DepartmentID"), QStringLiteral("PH")}})
                             .value_or(Recordset());
    // The columns and headers are set again on every load, after the old rows are removed.
    lvwRequest->clear();
    lvwRequest->setColumnCount(5);
    lvwRequest->setHeaderLabels({QStringLiteral("Patient"), QStringLiteral("Room"), QStringLiteral("Adm. #"),
                                 QStringLiteral("Billing Date"), QStringLiteral("Notice Time")});
    lvwRequest->setColumnWidth(0, twipsToPixels(3000));
    lvwRequest->setColumnWidth(4, twipsToPixels(2100));
    for (int r = 0; r < rs.recordCount(); ++r) {
        auto* row = new QTreeWidgetItem(lvwRequest);
        row->setText(0, rs.valueAt(r, QStringLiteral("PatientName")).toString());
        row->setText(1, rs.valueAt(r, QStringLiteral("RoomID")).toString());
        row->setText(2, rs.valueAt(r, QStringLiteral("IDNum")).toString());
        row->setText(3, rs.valueAt(r, QStringLiteral("DischargeNurse")).toString());
        row->setText(4, GeneralDateText(rs.valueAt(r, QStringLiteral("NoticeDate")).toDateTime()));
        const bool cleared = !rs.valueAt(r, QStringLiteral("ClearDate")).isNull();
        row->setIcon(0, noticeIcon(cleared));
        // Each row also carries "clear" or "open" under UserRole, matching its icon.
        row->setData(0, Qt::UserRole, cleared ? QStringLiteral("clear") : QStringLiteral("open"));
    }
}

// Returns true only when the call returned a non-empty recordset whose first "total" is above
// zero. For example, a total of 2 gives true, while no recordset or a total of 0 gives false.
// Surrounding blanks in the admission number are trimmed before the call.
bool frmDischargeNotice::CheckPending(const QString& IDNum) {
    const std::optional<Recordset> rs = SQLConnection().callProcedure(
        QStringLiteral("Pharma_CheckWithPending"),
        {{QStringLiteral("@IDNum"), IDNum.trimmed()}, {QStringLiteral("@DepartmentID"), QStringLiteral("PH")}});
    return rs && !rs->isEmpty() && rs->value(QStringLiteral("total")).toLongLong() > 0;
}

// Does nothing unless the current row is also selected. The admission number comes from column 2.
void frmDischargeNotice::cmdSelect_Click() {
    const QTreeWidgetItem* row = lvwRequest->currentItem();
    if (!row || !row->isSelected())
        return;
    // idNum_ keeps the row's number even when the check below fails, so valid_ is what tells a
    // usable selection.
    idNum_ = row->text(2);
    bool pending = false;
    if (!tellingErrors([&] { pending = CheckPending(idNum_); })) {
        valid_ = false;
        return;
    }
    if (pending) {
        MsgBox(QStringLiteral("Sorry, but you cannot clear patient with pending requests.\nPlease process the request/s first."),
               vbInformation, QStringLiteral("With Pending"));
        valid_ = false;
        return;
    }
    valid_ = true;
    close();
}

// Errors from preparing or showing the report are told, and the list stays open.
void frmDischargeNotice::cmdPrint_Click() {
    tellingErrors([] {
        frmView& report = noticeReportWindow();
        report.setWhatReport(17);
        showModal(report);
    });
}

// Leaving by Close reports no selection.
void frmDischargeNotice::cmdClose_Click() {
    idNum_.clear();
    valid_ = false;
    close();
}

// Only the notice timer is restarted here, although Form_Load stopped both timers.
void frmDischargeNotice::done(int result) {
    QDialog::done(result);
    if (frmPharma* main = SessionMainWindow())
        main->tmrNotice->start();
}

} // namespace qx
