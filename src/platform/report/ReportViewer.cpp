/*
 * A widget that shows a report's pages, with a toolbar, a group tree and a scroll area holding a
 * ReportPageView. setReportSource only keeps the report and clears the display; viewReport takes
 * the report's shared document and shows page 1. While that document is incomplete, a
 * zero-interval timer reads more rows on each event-loop turn and, once reading ends, fills the
 * group tree. updateState recomputes the page label, the enabled and visible actions and the tree
 * from page_, doc_ and the flags after every change. Zoom levels 1 and 2 are fitting modes that
 * applyZoom recomputes whenever the viewport is resized.
 */
#include "platform/report/ReportViewer.h"
#include "platform/report/PrintFailure.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/report/ReportPageView.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qx::report {

namespace {
// level is the value handed to zoom(): 1 and 2 are fitting modes, the rest are percentages.
struct ZoomChoice {
    const char* label;
    int level;
};
// zoom() selects the entry whose level matches, so each level may appear only once.
constexpr ZoomChoice kZooms[] = {{"Page Width", 1}, {"Whole Page", 2}, {"50%", 50},   {"75%", 75},
                                 {"100%", 100},     {"150%", 150},     {"200%", 200}, {"400%", 400}};

// The toolbar's print and export are the user's own actions: a failure (no printer, a file that
// cannot be written) is told, and the viewer stays, instead of escaping into the event loop.
template <typename F>
void tellIfFails(const QString& what, F&& action) {
    // Any exception is caught and the user sees `what` followed by the current error's
    // description.
    try {
        std::forward<F>(action)();
    } catch (...) {
        MsgBox(what + QStringLiteral("\n") + plainDescription(currentError().description()), vbExclamation);
    }
}
} // namespace

ReportViewer::ReportViewer(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    toolbar_ = new QToolBar(this);
    treeToggle_ = toolbar_->addAction(tr("Group Tree"));
    treeToggle_->setCheckable(true);
    toolbar_->addSeparator();
    first_ = toolbar_->addAction(tr("|<"));
    first_->setToolTip(tr("First Page"));
    previous_ = toolbar_->addAction(tr("<"));
    previous_->setToolTip(tr("Previous Page"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setMinimumWidth(90);
    pageLabel_->setAlignment(Qt::AlignCenter);
    toolbar_->addWidget(pageLabel_);
    next_ = toolbar_->addAction(tr(">"));
    next_->setToolTip(tr("Next Page"));
    last_ = toolbar_->addAction(tr(">|"));
    last_->setToolTip(tr("Last Page"));
    toolbar_->addSeparator();
    zoomBox_ = new QComboBox(this);
    for (const ZoomChoice& z : kZooms)
        zoomBox_->addItem(tr(z.label), z.level);
    toolbar_->addWidget(zoomBox_);
    toolbar_->addSeparator();
    print_ = toolbar_->addAction(tr("Print"));
    export_ = toolbar_->addAction(tr("Export"));
    layout->addWidget(toolbar_);

    splitter_ = new QSplitter(this);
    tree_ = new QTreeWidget(splitter_);
    tree_->setHeaderHidden(true);
    scroll_ = new QScrollArea(splitter_);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    // The view is created without a parent; setWidget gives the scroll area ownership of it.
    view_ = new ReportPageView;
    scroll_->setWidget(view_);
    // The viewport's resize events drive the fitting zooms through eventFilter.
    scroll_->viewport()->installEventFilter(this);
    splitter_->addWidget(tree_);
    splitter_->addWidget(scroll_);
    // Extra width goes to the page area, not the tree.
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({200, 800});
    layout->addWidget(splitter_, 1);

    // A long report shows its first page at once and places the rest while the user reads it.
    reader_ = new QTimer(this);
    // A zero interval fires as soon as pending events are handled, so input is processed between
    // reading turns.
    reader_->setInterval(0);
    connect(reader_, &QTimer::timeout, this, [this] { readInBackground(); });
    connect(first_, &QAction::triggered, this, [this] { showFirstPage(); });
    connect(previous_, &QAction::triggered, this, [this] { showPreviousPage(); });
    connect(next_, &QAction::triggered, this, [this] { showNextPage(); });
    connect(last_, &QAction::triggered, this, [this] { showLastPage(); });
    // A print failure goes through tellPrintFailure and an export failure through tellIfFails;
    // neither leaves the slot.
    connect(print_, &QAction::triggered, this, [this] {
        try {
            printReport();
        } catch (...) {
            tellPrintFailure();
        }
    });
    connect(export_, &QAction::triggered, this, [this] {
        tellIfFails(QStringLiteral("The report could not be exported."), [this] { exportReport(); });
    });
    connect(treeToggle_, &QAction::toggled, this, [this](bool on) { setDisplayGroupTree(on); });
    // activated fires only on a user choice, and the item's data holds the zoom level.
    connect(zoomBox_, &QComboBox::activated, this, [this](int i) { zoom(zoomBox_->itemData(i).toInt()); });
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // Tree nodes store 0-based pages, while showNthPage counts from 1.
        showNthPage(item->data(0, Qt::UserRole).toInt() + 1);
    });
    // With no report yet, print and export start disabled and the page label empty.
    updateState();
}

ReportViewer::~ReportViewer() = default;

// The timer is stopped and the view cleared before the document is dropped, so neither a reading
// turn nor the view uses a document the viewer no longer keeps. Nothing is laid out until
// viewReport.
void ReportViewer::setReportSource(std::shared_ptr<Report> report) {
    report_ = std::move(report);
    reader_->stop();
    view_->setDocument(nullptr);
    doc_.reset();
    page_ = 0;
    tree_->clear();
    updateState();
}

void ReportViewer::viewReport() {
    if (!report_)
        return;
    reader_->stop();
    // A complete document fills the tree now; otherwise the timer reads on and fills it when done.
    // The zoom is applied before showing page 1 so the first page appears at the right scale.
    doc_ = report_->sharedDocument();
    view_->setDocument(doc_.get());
    tree_->clear();
    if (doc_->isComplete())
        fillGroupTree();
    else
        reader_->start();
    applyZoom();
    showNthPage(1);
}

void ReportViewer::readInBackground() {
    constexpr int kRowsPerTurn = 20000;  // a few tens of milliseconds, so the window stays responsive
    if (!doc_)
        return;
    try {
        // readMore answers true once the report is fully read; until then the timer keeps running
        // and the next turn reads on.
        if (!doc_->readMore(kRowsPerTurn))
            return;
    } catch (...) {
        // Rows that could not be read are told, never taken for the end of the report.
        reader_->stop();
        tellCurrentError();
        return;
    }
    reader_->stop();
    fillGroupTree();
    view_->update();  // the page count printed on the page is known now
    updateState();
}

// 0 when no document is shown.
int ReportViewer::pageCount() const { return doc_ ? doc_->pageCount() : 0; }

// Pages below 1 become 1, and a page that is not ready (past the end, or not yet placed) becomes
// the last ready page, at least 1. With 3 pages ready, asking for page 7 shows page 3.
void ReportViewer::showNthPage(int page) {
    if (!doc_)
        return;
    page = qMax(page, 1);
    if (!doc_->hasPage(page - 1))
        page = qMax(doc_->pagesReady(), 1);
    page_ = page;
    view_->setPage(page_ - 1);
    // Each newly shown page starts at its top.
    scroll_->verticalScrollBar()->setValue(0);
    updateState();
}

// Levels below 1 become 100. A level that is not in the list leaves the box's selection as it was.
void ReportViewer::zoom(int level) {
    zoom_ = level < 1 ? 100 : level;
    for (int i = 0; i < zoomBox_->count(); ++i)
        if (zoomBox_->itemData(i).toInt() == zoom_)
            zoomBox_->setCurrentIndex(i);
    applyZoom();
}

// room is the viewport less the view's border on each side. Percentages scale the view's natural
// scale, while the fitting modes ignore it. Fit width is room width / page width; whole page takes
// the smaller of the width and height ratios. With a page of 850 by 1100 and room of 425 by 440,
// fit width gives 0.5 and whole page gives min(0.5, 0.4) = 0.4. qMax keeps the scale positive
// while the viewport has no size yet.
void ReportViewer::applyZoom() {
    if (!doc_)
        return;
    const QSizeF page = doc_->pageSize();
    const QSize room = scroll_->viewport()->size() - QSize(2 * ReportPageView::kBorder, 2 * ReportPageView::kBorder);
    double scale = view_->naturalScale() * zoom_ / 100.0;
    if (zoom_ == 1)
        scale = qMax(1.0, double(room.width())) / page.width();
    else if (zoom_ == 2)
        scale = qMin(qMax(1.0, double(room.width())) / page.width(), qMax(1.0, double(room.height())) / page.height());
    view_->setScale(scale);
}

bool ReportViewer::eventFilter(QObject* watched, QEvent* event) {
    // Fitting zooms follow the room the page has: the window opening or resized, the group tree
    // shown or hidden, the splitter moved.
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize && (zoom_ == 1 || zoom_ == 2))
        applyZoom();
    return QWidget::eventFilter(watched, event);
}

void ReportViewer::setEnableGroupTree(bool on) {
    groupTreeEnabled_ = on;
    updateState();
}

void ReportViewer::setDisplayGroupTree(bool on) {
    groupTreeShown_ = on;
    updateState();
}

// Reports the tree's own hidden flag, so it can be true while the viewer itself is not on screen.
bool ReportViewer::isGroupTreeVisible() const { return !tree_->isHidden(); }

// Nodes come in tree order with a depth. parents[k] holds the latest item at depth k, and the
// resize drops deeper ones. Depths 0, 1, 1, 0 put the second and third nodes under the first and
// make the fourth a new top-level item.
void ReportViewer::fillGroupTree() {
    tree_->clear();
    if (!doc_)
        return;
    QVector<QTreeWidgetItem*> parents;
    for (const GroupTreeNode& node : doc_->groupTree()) {
        parents.resize(node.level);
        auto* item = node.level == 0 ? new QTreeWidgetItem(tree_) : new QTreeWidgetItem(parents.value(node.level - 1));
        item->setText(0, node.label);
        item->setData(0, Qt::UserRole, node.page);
        parents << item;
    }
}

void ReportViewer::updateState() {
    const int pages = doc_ ? doc_->pagesReady() : 0;
    const bool more = doc_ && !doc_->isComplete();
    // Reads "3 of 10", or "3 of 10+" while rows are still being read; the label is empty until a
    // page is ready.
    pageLabel_->setText(pages ? tr("%1 of %2").arg(page_).arg(more ? QString::number(pages) + QLatin1Char('+')
                                                                    : QString::number(pages))
                              : QString());
    first_->setEnabled(page_ > 1);
    previous_->setEnabled(page_ > 1);
    // While reading goes on, next and last stay enabled even on the last ready page.
    next_->setEnabled(page_ < pages || more);
    last_->setEnabled(page_ < pages || more);
    print_->setEnabled(report_ != nullptr);
    // Visibility follows setEnablePrintButton; the action is enabled only when there is a report.
    print_->setVisible(printButtonEnabled_);
    export_->setEnabled(report_ != nullptr);
    // The tree is usable only when enabled, and shown only when also asked for.
    treeToggle_->setVisible(groupTreeEnabled_);
    treeToggle_->setChecked(groupTreeEnabled_ && groupTreeShown_);
    tree_->setHidden(!(groupTreeEnabled_ && groupTreeShown_));
}

void ReportViewer::setEnablePrintButton(bool on) {
    printButtonEnabled_ = on;
    updateState();
}

// Print and export keep the report they were asked for: the window may be shown again, and its
// report changed or cleared, while their dialog is open.
bool ReportViewer::printReport() {
    // printOut(true) shows the printer dialog first; the local copy keeps the report alive while
    // that dialog is open.
    if (const std::shared_ptr<Report> report = report_)
        return report->printOut(true);
    return false;
}

void ReportViewer::exportReport() {
    const std::shared_ptr<Report> report = report_;
    if (!report)
        return;
    const QString excel = tr("Excel (*.xlsx)"), rtf = tr("Rich Text Format (*.rtf)"), pdf = tr("PDF (*.pdf)");
    QFileDialog dialog(this, tr("Export Report"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog would ask about the name as typed; the file written is the name with the chosen
    // format's suffix, so that is the one asked about below.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters({excel, rtf, pdf});
    // The suggested name is the report file's name without its last suffix, so "sales.rpt" gives
    // "sales".
    dialog.selectFile(QFileInfo(report->fileName()).completeBaseName());
    showModal(dialog);
    if (dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString filter = dialog.selectedNameFilter();
    // The chosen filter is compared with the same translated strings; any other filter counts as
    // Excel.
    const ExportFormat chosen = filter == rtf ? ExportFormat::Rtf : filter == pdf ? ExportFormat::Pdf : ExportFormat::Excel;
    const ExportTarget target = exportTargetFor(dialog.selectedFiles().constFirst(), chosen);
    // Returns without writing when the user declines to replace the file.
    if (!mayWriteExportFile(target.path))
        return;
    report->exportTo(target.format, target.path);
}

bool mayWriteExportFile(const QString& path) {
    // Asks only when the file exists, and writes only on Yes.
    return !QFileInfo::exists(path) ||
           MsgBox(QFileInfo(path).fileName() + QObject::tr(" already exists.\nDo you want to replace it?"),
                  vbYesNo | vbExclamation, QObject::tr("Export Report")) == vbYes;
}

// A recognised typed suffix wins over the chosen filter. "q1.PDF" with Excel chosen stays "q1.PDF"
// as PDF, "q1" with Rich Text chosen becomes "q1.rtf", and "q1.txt" with Excel chosen becomes
// "q1.txt.xlsx".
ExportTarget exportTargetFor(const QString& typedPath, ExportFormat chosen) {
    const std::pair<ExportFormat, QString> suffixes[] = {
        {ExportFormat::Excel, QStringLiteral(".xlsx")}, {ExportFormat::Rtf, QStringLiteral(".rtf")},
        {ExportFormat::Pdf, QStringLiteral(".pdf")}};
    for (const auto& [format, suffix] : suffixes)
        if (typedPath.endsWith(suffix, Qt::CaseInsensitive))
            return {format, typedPath};
    for (const auto& [format, suffix] : suffixes)
        if (format == chosen)
            return {format, typedPath + suffix};
    return {chosen, typedPath};
}

} // namespace qx::report
