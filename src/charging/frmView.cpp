/*
 * Holds the single report window of the run and the life of one request in it. ReportWindow
 * creates the frmView lazily and registers its release to run when the application is being torn
 * down. Showing the window runs Form_Load: OpenReport finds the report, it gets titled,
 * SetLogOnInfo points its tables at their databases, it may be exported, and it is handed to the
 * viewer. A failed load unloads and leaves the window hidden. While shown, an application-wide
 * event filter closes the window on Enter or Esc, and hiding removes the filter and lets
 * Form_Unload drop the report.
 */
#include "charging/frmView.h"

#include "charging/ReportOpeners.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/PictureButton.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "shell/HospitalSettings.h"
#include "shell/Session.h"

#include <QCoreApplication>
#include <algorithm>
#include <iterator>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QKeyEvent>
#include <QStyle>
#include <QToolBar>

namespace qx {

namespace {

// Module name passed with every error reported from this window.
const QString kFrmViewModule = QStringLiteral("frmView");

// A function-local static holds the window, so it exists only after the first ReportWindow call.
std::unique_ptr<frmView>& theWindow() {
    static std::unique_ptr<frmView> window;
    return window;
}

PictureButton* panelButton(QWidget* parent, QStyle::StandardPixmap icon) {
    auto* button = new PictureButton(parent);
    button->setPicture(parent->style()->standardIcon(icon).pixmap(32, 32));
    button->setFixedSize(40, 40);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

frmView& ReportWindow() {
    auto& window = theWindow();
    if (!window) {
        window = std::make_unique<frmView>();
        // Widgets must go before the application does.
        static const bool releasedAtExit = [] {
            qAddPostRoutine(ReleaseReportWindow);
            return true;
        }();
        Q_UNUSED(releasedAtExit);
    }
    return *window;
}

// The next ReportWindow call builds a fresh window whose request members start at their defaults.
void ReleaseReportWindow() { theWindow().reset(); }

bool frmView::showsDocument() const {
    // A confirmed return's credit memo, a processed package's charge slip, the assessment slip
    // previewed before its save.
    static constexpr qint16 kDocumentCodes[] = {57, 72, 74};
    // 999 is the code LoadReport sets for a handed-over report.
    return whatReport_ == 999 || std::find(std::begin(kDocumentCodes), std::end(kDocumentCodes), whatReport_) !=
                                     std::end(kDocumentCodes);
}

frmView::frmView(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Form1"));
    resize(800, 600);
    setCentralWidget(new QWidget(this));
    CRViewer1 = new report::ReportViewer(centralWidget());
    // The window's own Print (print and close) and the More panel's print replace the viewer's.
    CRViewer1->setEnablePrintButton(false);

    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdMore = new QPushButton(QStringLiteral("&More"), this);
    // The two buttons lead the viewer's own toolbar, so that they hide none of its controls.
    QToolBar* bar = CRViewer1->toolBar();
    // value(0) yields null on a toolbar with no actions, and insertion before a null action
    // appends. Otherwise both buttons and a separator go in front of the first action.
    QAction* first = bar->actions().value(0);
    bar->insertWidget(first, cmdPrint);
    bar->insertWidget(first, cmdMore);
    bar->insertSeparator(first);

    pctMore = new QFrame(centralWidget());
    // pctMore is declared as a QWidget but built as a QFrame, hence the cast to reach its frame
    // shape.
    static_cast<QFrame*>(pctMore)->setFrameShape(QFrame::StyledPanel);
    // The filled background keeps the viewer from showing through the floating panel.
    pctMore->setAutoFillBackground(true);
    auto* grid = new QGridLayout(pctMore);
    imgPrint = panelButton(pctMore, QStyle::SP_DialogApplyButton);
    imgExcel = panelButton(pctMore, QStyle::SP_DialogSaveButton);
    imgRTF = panelButton(pctMore, QStyle::SP_FileIcon);
    lblPrint = new QLabel(QStringLiteral("Print report without closing the report window"), pctMore);
    lblExcel = new QLabel(QStringLiteral("Export Report to Microsoft Excel Document"), pctMore);
    lblRTF = new QLabel(QStringLiteral("Export Report to Rich Text Format"), pctMore);
    grid->addWidget(imgPrint, 0, 0);
    grid->addWidget(lblPrint, 0, 1);
    grid->addWidget(imgExcel, 1, 0);
    grid->addWidget(lblExcel, 1, 1);
    grid->addWidget(imgRTF, 2, 0);
    grid->addWidget(lblRTF, 2, 1);
    // The panel is sized to its grid once and stays hidden until More is used.
    pctMore->adjustSize();
    pctMore->hide();

    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdMore, &QPushButton::clicked, this, [this] { cmdMore_Click(); });
    connect(imgPrint, &QAbstractButton::clicked, this, [this] { imgPrint_Click(); });
    connect(imgExcel, &QAbstractButton::clicked, this, [this] { imgExcel_Click(); });
    connect(imgRTF, &QAbstractButton::clicked, this, [this] { imgRTF_Click(); });
}

frmView::~frmView() {
    // The application object may already be gone when the window is destroyed, so it is checked
    // first.
    if (qApp)
        qApp->removeEventFilter(this);
}

void frmView::LoadReport(std::shared_ptr<report::Report> report) {
    // OpenReport falls back to this report when the code has no opener. Nothing is shown here.
    suppliedReport_ = std::move(report);
    whatReport_ = 999;
}

void frmView::setVisible(bool visible) {
    // Loading happens only on a change from hidden to shown, and only when nothing is loaded. A
    // failed load is unloaded and the window never appears.
    if (visible && !isVisible()) {
        if (!loaded_) {
            loaded_ = Form_Load();
            if (!loaded_) {
                Form_Unload();
                return;
            }
        }
        setWindowState(windowState() | Qt::WindowMaximized);
        // The filter sits on the application so it sees key presses aimed at any widget, including
        // this window's children.
        qApp->installEventFilter(this);
    } else if (!visible && loaded_) {
        qApp->removeEventFilter(this);
        QMainWindow::setVisible(false);
        Form_Unload();
        return;
    }
    // This is reached when showing the window, or when hiding one that was never loaded.
    QMainWindow::setVisible(visible);
}

bool frmView::eventFilter(QObject* watched, QEvent* event) {
    // The widget-type check makes the static_cast below valid.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* target = static_cast<QWidget*>(watched);
        // Windows opened from this one (the printer and file dialogs) keep their own Enter and Esc.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) &&
            (target == this || isAncestorOf(target))) {
            // close() hides the window, which passes through setVisible(false) and so unloads the
            // report.
            close();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmView::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void frmView::Form_Resize() {
    // The viewer is sized by hand to fill the central widget, since no layout manages it.
    CRViewer1->move(0, 0);
    CRViewer1->resize(centralWidget()->size());
    layoutControls();
}

void frmView::layoutControls() {
    // The panel opens under the More button.
    const QPoint below = cmdMore->mapTo(centralWidget(), QPoint(0, cmdMore->height() + 2));
    pctMore->move(below);
    // raise() keeps the panel above the viewer it overlaps.
    pctMore->raise();
}

// The life of one request, up to the window coming on screen.
bool frmView::Form_Load() {
    HourglassScope busy;
    // clickedPrint starts false for every request, so it describes only the current one.
    clickedPrint = false;
    bool exportFlag = false;
    QString reportPath;
    // The title is reset so a caption from an earlier request does not carry over. OpenReport may
    // then set its own.
    setWindowTitle(QStringLiteral("Form1"));
    pctMore->hide();

    if (!OpenReport(exportFlag, reportPath))
        return false;
    report_->setTitle(gHospitalName);
    report_->setSubtitle(gHospitalAddress);
    try {
        // SetLogOnInfo reports failure by throwing. The load is then reported and given up, and
        // setVisible unloads.
        SetLogOnInfo();
    } catch (...) {
        reportApplicationError(kFrmViewModule, QStringLiteral("SetLogOnInfo"), __LINE__);
        return false;
    }
    // The export, when the opener asks for it, happens before the report reaches the viewer.
    if (exportFlag)
        ExportReport(reportPath);
    try {
        CRViewer1->setReportSource(report_);
        CRViewer1->zoom(1);
        CRViewer1->viewReport();
    } catch (...) {
        reportApplicationError(kFrmViewModule, QStringLiteral("Form_Load"), __LINE__);
        return false;
    }
    // Lays out the viewer and panel again now that the report is in place.
    Form_Resize();
    return true;
}

// The dispatcher: the code's opener from the catalogue, else the report handed over. A code
// whose report is not installed here is told, and the window stays down.
bool frmView::OpenReport(bool& exportFlag, QString& reportPath) {
    const ReportOpenerEntry* opener = FindReportOpener(whatReport_);
    // The group tree shows by default. An opener may hide it below.
    CRViewer1->setDisplayGroupTree(true);
    if (!opener) {
        // With no opener, the handed-over report is used. With neither, the user is told and the
        // load fails.
        if (suppliedReport_) {
            report_ = suppliedReport_;
            return true;
        }
        MsgBox(QStringLiteral("Report %1 is not installed.").arg(whatReport_), vbExclamation);
        return false;
    }
    try {
        OpenedReport opened = opener->open(*this);
        // A null report is raised as error 91 so that it takes the same catch as any other
        // failure.
        if (!opened.report)
            throw AppError(91, kFrmViewModule, QStringLiteral("Object variable or With block variable not set"));
        report_ = std::move(opened.report);
        if (!opened.caption.isEmpty())
            setWindowTitle(opened.caption);
        exportFlag = opened.exportFlag;
        reportPath = opened.reportPath;
        CRViewer1->setDisplayGroupTree(!opened.hidesGroupTree);
        return true;
    } catch (...) {
        const AppError error = currentError();
        // A missing report file gets its own message, with the error's description, instead of a
        // general application error.
        if (error.number() == kMissingReportNumber) {
            MsgBox(QStringLiteral("Report %1 is not installed: %2").arg(whatReport_).arg(error.description()),
                   vbExclamation);
            return false;
        }
        // Any other failure is reported under the opener's own procedure name.
        reportApplicationError(kFrmViewModule, opener->procedureName, __LINE__);
        return false;
    }
}

// Every table of the report to the database its code or location asks for, on the login's
// connection.
void frmView::SetLogOnInfo() {
    auto& login = gComponents.gCurrentUser;
    if (!login)
        throw AppError(91, kFrmViewModule, QStringLiteral("Object variable or With block variable not set"));
    for (report::DatabaseTable& table : report_->databaseTables()) {
        // Tables default to Inventory. Code 18 sends every table to Billing. Otherwise, a location
        // containing "tbpatient" or "tbmaster" (case-sensitive match) goes to PATIENT_DATA.
        QString database = QStringLiteral("Inventory");
        if (whatReport_ == 18)
            database = QStringLiteral("Billing");
        else if (table.location().contains(QLatin1String("tbpatient")) || table.location().contains(QLatin1String("tbmaster")))
            database = QStringLiteral("PATIENT_DATA");
        // Everything from the first dot on is kept behind the new database name. For example,
        // "X.dbo.tbpatient" becomes "PATIENT_DATA.dbo.tbpatient". A location without a dot raises
        // error 5.
        const int dot = table.location().indexOf(QLatin1Char('.'));
        if (dot < 0)
            throw AppError(5, kFrmViewModule,
                           QStringLiteral("The table %1 cannot be logged on to %2: its location \"%3\" has no \".\"")
                               .arg(table.name(), database, table.location()));
        table.setLocation(database + table.location().mid(dot));
        table.setLogOnInfo(login->ServerName(), database, login->UserID(), login->ServerPassword());
    }
    // The report uses the login's own SQL connection as well.
    report_->setConnection(&login->SQLConnection());
}

void frmView::Form_Unload() {
    // The viewer lets go of the report before the window's references to it are dropped.
    CRViewer1->setReportSource(nullptr);
    // A report handed over while another one was on view waits for its own showing.
    if (suppliedReport_ == report_)
        suppliedReport_.reset();
    report_.reset();
    pctMore->hide();
    // Clearing loaded_ makes the next show load a new request.
    loaded_ = false;
}

} // namespace qx
