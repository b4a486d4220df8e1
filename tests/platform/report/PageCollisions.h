#pragma once
#include "platform/report/ReportDocument.h"

#include <QFontMetricsF>
#include <QStringList>

namespace qx::report::test {

// Where a laid-out page prints badly, one line per fault: two texts (or a text and a barcode)
// whose ink meets, a text or barcode outside the printable area (the paper less its margins), or
// a value cut short. Empty when the page is clean.
inline QStringList pageCollisions(const ReportDocument& doc, int pageIndex) {
    const ReportDefinition& d = doc.definition();
    const QRectF printable = QRectF(QPointF(0, 0), doc.pageSize())
                                 .adjusted(d.marginsMm.left() * kUnitsPerMm, d.marginsMm.top() * kUnitsPerMm,
                                           -d.marginsMm.right() * kUnitsPerMm, -d.marginsMm.bottom() * kUnitsPerMm);
    const PageContent content = doc.page(pageIndex);
    struct Ink {
        QRectF rect;
        QString text;
    };
    QVector<Ink> inks;
    QStringList faults;
    const QString where = QStringLiteral("page %1: ").arg(pageIndex + 1);
    for (const PageText& t : content.texts) {
        const QFontMetricsF fm(doc.fonts()[t.font]);
        inks << Ink{fm.boundingRect(t.drawnRect(), t.drawFlags(), t.text), t.text};
        if (t.text.contains(QChar(0x2026)))
            faults << where + QStringLiteral("\"%1\" is cut short").arg(t.text);
    }
    for (const PageBarcode& b : content.barcodes)
        inks << Ink{b.rect, QStringLiteral("barcode ") + b.data};
    // A hundredth of a millimetre is rounding, not a collision; texts side by side keep at least
    // the width of a blank between them, or they read as one ("4512/08/2026").
    constexpr double kTolerance = 0.01 * kUnitsPerMm;
    constexpr double kHalfGap = 0.35 * kUnitsPerMm;
    const QRectF area = printable.adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance);
    const auto spaced = [&](const QRectF& r) { return r.adjusted(-kHalfGap, kTolerance, kHalfGap, -kTolerance); };
    for (int i = 0; i < inks.size(); ++i) {
        if (!area.contains(inks[i].rect))
            faults << where + QStringLiteral("\"%1\" leaves the printable area (%2 to %3 mm across, %4 to %5 mm down)")
                                  .arg(inks[i].text)
                                  .arg(inks[i].rect.left() / kUnitsPerMm, 0, 'f', 1)
                                  .arg(inks[i].rect.right() / kUnitsPerMm, 0, 'f', 1)
                                  .arg(inks[i].rect.top() / kUnitsPerMm, 0, 'f', 1)
                                  .arg(inks[i].rect.bottom() / kUnitsPerMm, 0, 'f', 1);
        for (int j = i + 1; j < inks.size(); ++j)
            if (spaced(inks[i].rect).intersects(spaced(inks[j].rect)))
                faults << where + QStringLiteral("\"%1\" runs into \"%2\"").arg(inks[i].text, inks[j].text);
    }
    return faults;
}

// Every page's faults.
inline QStringList documentCollisions(const ReportDocument& doc) {
    QStringList faults;
    for (int page = 0; page < doc.pageCount(); ++page)
        faults << pageCollisions(doc, page);
    return faults;
}

} // namespace qx::report::test
