/*
 * Renders report documents to a printer, to numbered PDF files in a print folder, or to a single
 * PDF file, with settings held in function-local statics shared across the process. printDocument
 * picks a destination in priority order (a nonempty print folder, then the selected printer,
 * otherwise the system default). It can show a print dialog, paints through paintPages, notifies
 * the optional observer, and logs the job only for folder output. writePdf uses the same page
 * layout and painting path.
 */
#include "platform/report/ReportPrinter.h"
#include "components/PlatformServices.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace qx::report {

namespace {
QString& folderSetting() {
    static QString folder;
    return folder;
}

std::function<QStringList()>& printerSource() {
    static std::function<QStringList()> source;
    return source;
}

QString& currentPrinterSetting() {
    static QString name;
    return name;
}

QVector<PrintedJob>& jobLog() {
    static QVector<PrintedJob> jobs;
    return jobs;
}

// A 297×210 mm page counts as landscape, so QPageSize gets 210×297 and the orientation flag
// carries the rotation; zero margins match the full-page printing used below.
QPageLayout pageLayoutOf(const ReportDocument& doc) {
    const QSizeF mm = doc.pageSize() / kUnitsPerMm;
    const bool landscape = mm.width() > mm.height();
    const QPageSize size(landscape ? mm.transposed() : mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

// Paints every page, one device page each; `dpi` is the device's resolution.
void paintPages(QPagedPaintDevice& device, const ReportDocument& doc, double dpi, const QString& what) {
    QPainter painter;
    if (!painter.begin(&device))
        failOutput(QStringLiteral("Could not start %1").arg(what));
    // Converts document units to device pixels; when dpi is twice kUnitsPerInch, each unit spans
    // two pixels.
    const double scale = dpi / kUnitsPerInch;
    for (int i = 0; i < doc.pageCount(); ++i) {
        // The device already holds a first page, so newPage runs only between pages, leaving no
        // blank trailing page.
        if (i > 0)
            device.newPage();
        // save/restore keeps the scale from compounding from one page to the next.
        painter.save();
        painter.scale(scale, scale);
        doc.paintPage(painter, i);
        painter.restore();
    }
    painter.end();
}

// Returns the first free name in the sequence base-1.pdf, base-2.pdf, and so on; an empty job name
// uses "report" as the base.
QString nextPrintFile(const QString& folder, const QString& jobName) {
    const QString base = jobName.isEmpty() ? QStringLiteral("report") : jobName;
    for (int n = 1;; ++n) {
        const QString path = QDir(folder).filePath(QStringLiteral("%1-%2.pdf").arg(base).arg(n));
        if (!QFileInfo::exists(path))
            return path;
    }
}
} // namespace

void setPrintFolder(const QString& folder) { folderSetting() = folder; }
QString printFolder() { return folderSetting(); }

void setInstalledPrinters(std::function<QStringList()> source) { printerSource() = std::move(source); }

QStringList installedPrinters() {
    // An injected source replaces Qt's list; an empty std::function falls back to the real
    // printers.
    return printerSource() ? printerSource()() : QPrinterInfo::availablePrinterNames();
}

// Accepts only an exact, case-sensitive match from installedPrinters; an unknown name returns
// false and keeps the previous selection.
bool selectPrinter(const QString& deviceName) {
    for (const QString& name : installedPrinters())
        if (name == deviceName) {
            currentPrinterSetting() = name;
            return true;
        }
    return false;
}

QString currentPrinter() { return currentPrinterSetting(); }
void resetCurrentPrinter() { currentPrinterSetting().clear(); }

// Returns a copy, so callers cannot alter the log.
QVector<PrintedJob> printedJobs() { return jobLog(); }
void clearPrintedJobs() { jobLog().clear(); }

namespace {
std::function<void(const ReportDocument&, const QString&)>& printObserver() {
    static std::function<void(const ReportDocument&, const QString&)> observer;
    return observer;
}
} // namespace

void setPrintObserver(std::function<void(const ReportDocument& doc, const QString& jobName)> observer) {
    printObserver() = std::move(observer);
}

bool printDocument(const ReportDocument& doc, const QString& jobName, bool prompt) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(jobName);
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(doc));
    // A print folder overrides any selected printer, though the selected name is still recorded in
    // the log.
    if (!printFolder().isEmpty()) {
        QDir().mkpath(printFolder());
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(nextPrintFile(printFolder(), jobName));
    } else if (!currentPrinter().isEmpty()) {
        printer.setPrinterName(currentPrinter());
    } else if (installedPrinters().isEmpty() || QPrinterInfo::defaultPrinter().isNull()) {
        failOutput(QStringLiteral("No printer is installed on this workstation: %1 was not printed.").arg(jobName));
    }
    if (prompt) {
        QPrintDialog dialog(&printer);
        showModal(dialog);
        // A cancelled dialog returns false before painting, notifying or logging.
        if (dialog.result() != QDialog::Accepted)
            return false;
    }
    paintPages(printer, doc, printer.resolution(), QStringLiteral("printing ") + jobName);
    if (printObserver())
        printObserver()(doc, jobName);
    // Only folder output is logged; the printer field is empty if none was selected.
    if (!printFolder().isEmpty())
        jobLog() << PrintedJob{jobName, currentPrinter(), printer.outputFileName()};
    return true;
}

void writePdf(const ReportDocument& doc, const QString& path) {
    QPdfWriter writer(path);
    // Setting the resolution to kUnitsPerInch makes the paintPages scale 1, so one document unit
    // equals one PDF device unit.
    writer.setResolution(static_cast<int>(kUnitsPerInch));
    writer.setPageLayout(pageLayoutOf(doc));
    writer.setTitle(doc.definition().title);
    writer.setCreator(QStringLiteral("Quillax"));
    paintPages(writer, doc, kUnitsPerInch, QStringLiteral("the PDF file ") + QDir::toNativeSeparators(path));
}

} // namespace qx::report
