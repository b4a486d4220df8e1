/*
 * Writes a laid-out report document as a Rich Text file, and any text as a UTF-8 file. writeRtf
 * builds the whole RTF in one string: a header with the font table and the page size and margins
 * in twips, then one pass over the document's flow. Headings, detail rows, totals and lines of
 * several texts become table rows through row(), and rules, spaces and single texts become plain
 * paragraphs. Each cell carries its right edge in twips, worked out once from the running column
 * widths. All text passes through escaped(), so the string stays ASCII and its Latin-1 encoding at
 * the end loses nothing.
 */
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"

#include <QDir>
#include <QSaveFile>

namespace qx::report {

namespace {

// Twips are 1/1440 inch; the document's page size is in its own units, kUnitsPerInch to the inch.
constexpr double kTwipsPerUnit = 1440.0 / kUnitsPerInch;
// About 56.69 twips to the millimetre, so a 20 mm margin becomes 1134 twips.
constexpr double kTwipsPerMm = 1440.0 / 25.4;

QString escaped(const QString& s) {
    QString out;
    for (const QChar ch : s) {
        const ushort u = ch.unicode();
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('{') || ch == QLatin1Char('}'))
            out += QLatin1Char('\\') + ch;
        else if (ch == QLatin1Char('\n'))
            out += QLatin1String("\\line ");
        else if (u == '\t')
            out += QLatin1String("\\tab ");
        else if (u < 0x20)
            continue;
        else if (u < 0x80)
            out += ch;
        else
            out += QStringLiteral("\\u%1?").arg(static_cast<short>(u));
    }
    return out;
}

// Right wins when both right and centre bits are set; every other alignment, justify included,
// comes out as left.
const char* alignWord(Qt::Alignment a) {
    if (a & Qt::AlignRight)
        return "\\qr";
    if (a & Qt::AlignHCenter)
        return "\\qc";
    return "\\ql";
}

// rightTwips is the cell's right edge measured from the row's left edge, not its width.
struct Cell {
    QString text;
    Qt::Alignment align;
    bool bold;
    int rightTwips;
};

// RTF wants every cell boundary (\cellx) before any cell content, hence the two loops. Bold is
// switched on and off inside each cell so it never carries into the next one.
void row(QString& out, const QVector<Cell>& cells) {
    out += QLatin1String("\\trowd\\trgaph60\\trleft0");
    for (const Cell& c : cells)
        out += QStringLiteral("\\cellx%1").arg(c.rightTwips);
    out += QLatin1Char('\n');
    for (const Cell& c : cells)
        out += QStringLiteral("\\pard\\intbl%1%2 %3%4\\cell\n")
                   .arg(QLatin1String(alignWord(c.align)), c.bold ? QStringLiteral("\\b") : QString(), escaped(c.text),
                        c.bold ? QStringLiteral("\\b0") : QString());
    out += QLatin1String("\\row\n");
}

} // namespace

void writeRtf(const ReportDocument& doc, const QString& path) {
    const ReportDefinition& d = doc.definition();
    const QSizeF page = doc.pageSize() * kTwipsPerUnit;
    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss %1;}}\n").arg(escaped(d.font.family));
    // \fs counts half-points, so a 10-point font is written as \fs20; \landscape is added only for
    // landscape definitions.
    out += QStringLiteral("\\paperw%1\\paperh%2\\margl%3\\margr%4\\margt%5\\margb%6%7\\f0\\fs%8\n")
               .arg(qRound(page.width()))
               .arg(qRound(page.height()))
               .arg(qRound(d.marginsMm.left() * kTwipsPerMm))
               .arg(qRound(d.marginsMm.right() * kTwipsPerMm))
               .arg(qRound(d.marginsMm.top() * kTwipsPerMm))
               .arg(qRound(d.marginsMm.bottom() * kTwipsPerMm))
               .arg(d.landscape ? QStringLiteral("\\landscape") : QString())
               .arg(qRound(d.font.size * 2));
    // The running total is rounded, not each width, so rounding errors do not add up: columns of
    // 30 mm and 20 mm give edges at 1701 and 2835 twips.
    QVector<int> rights;
    double x = 0;
    for (const ColumnDef& c : d.columns) {
        x += c.width * kTwipsPerMm;
        rights << qRound(x);
    }
    // The printable width in twips, page minus both margins; textItemSpans gets it back in
    // millimetres.
    const double bodyWidth = page.width() - (d.marginsMm.left() + d.marginsMm.right()) * kTwipsPerMm;
    // Used for headings only: an explicit column alignment, otherwise left.
    auto columnAlign = [&](int c) { return d.columns[c].alignGiven ? d.columns[c].align : Qt::AlignLeft; };

    for (const LayoutEntry& e : doc.flow()) {
        QVector<Cell> cells;
        switch (e.kind) {
        case LayoutEntry::Kind::Headings:
            for (int c = 0; c < d.columns.size(); ++c)
                cells << Cell{d.columns[c].heading, columnAlign(c), true, rights[c]};
            row(out, cells);
            // continue skips the band-line handling below the switch.
            continue;
        case LayoutEntry::Kind::Detail:
            for (int c = 0; c < d.columns.size(); ++c) {
                // Detail cells without an explicit alignment go right for double, int and long
                // long values and left for everything else.
                const int type = doc.cellValue(e.row, c).typeId();
                const bool numeric = type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong;
                cells << Cell{doc.cellText(e.row, c), d.columns[c].alignGiven ? d.columns[c].align
                                                      : numeric               ? Qt::AlignRight
                                                                              : Qt::AlignLeft,
                              false, rights[c]};
            }
            row(out, cells);
            continue;
        case LayoutEntry::Kind::BandLine: break;
        }
        const BandLine& bl = doc.bandLine(e);
        switch (bl.kind) {
        case BandLine::Kind::Rule: out += QLatin1String("\\pard\\brdrb\\brdrs\\brdrw10\\brsp20\\par\n"); break;
        case BandLine::Kind::Image: break;  // pictures stay on the printed pages
        case BandLine::Kind::Space:
            // A negative \sl sets an exact line height; qMax keeps at least one twip. A 5 mm space
            // gives \sl-283.
            out += QStringLiteral("\\pard\\sl-%1\\slmult0\\par\n").arg(qMax(1, qRound(bl.space * kTwipsPerMm)));
            break;
        case BandLine::Kind::Totals: {
            // The label takes the cells before the first summed column, ending at that column's
            // left edge. With columns Name, Qty (summed), Amount (summed), labelEnd is 1 and the
            // label cell ends at rights[0]. When the first column is summed, labelEnd is 0 and the
            // label is not written. When no column is summed, the label spans every column.
            int labelEnd = 0;
            while (labelEnd < d.columns.size() && !d.columns[labelEnd].sum)
                ++labelEnd;
            if (labelEnd > 0)
                cells << Cell{bl.label, Qt::AlignLeft, true, rights[labelEnd - 1]};
            for (int c = labelEnd; c < d.columns.size(); ++c)
                cells << Cell{d.columns[c].sum ? doc.sumText(e.group, c) : QString(),
                              d.columns[c].alignGiven ? d.columns[c].align : Qt::AlignRight, true, rights[c]};
            row(out, cells);
            break;
        }
        case BandLine::Kind::Barcode:
        case BandLine::Kind::Text: {
            const QStringList texts = doc.bandLineTexts(e);
            // A single text is a paragraph of its own; \b0 and the base \fs after it return the
            // following paragraphs to the document font.
            if (bl.items.size() == 1) {
                const TextItem& item = bl.items[0];
                out += QStringLiteral("\\pard%1%2%3 %4\\b0\\fs%5\\par\n")
                           .arg(QLatin1String(alignWord(item.align)), item.bold ? QStringLiteral("\\b") : QString(),
                                item.size > 0 ? QStringLiteral("\\fs%1").arg(qRound(item.size * 2)) : QString(),
                                escaped(texts[0]))
                           .arg(qRound(d.font.size * 2));
                break;
            }
            // Several texts side by side: one borderless row, each cell as wide as its text's place.
            const QVector<ItemSpan> spans = textItemSpans(bl, bodyWidth / kTwipsPerMm);
            for (int i = 0; i < bl.items.size(); ++i)
                cells << Cell{texts[i], bl.items[i].align, bl.items[i].bold,
                              qRound((spans[i].left + qMax(spans[i].width, 0.1)) * kTwipsPerMm)};
            row(out, cells);
            break;
        }
        }
    }
    // Closes the group that the header opened.
    out += QLatin1String("}\n");
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(out.toLatin1()) < 0 || !f.commit())
        failOutput(QStringLiteral("Could not write the file %1").arg(QDir::toNativeSeparators(path)));
}

// Same save-and-commit path as writeRtf, but the text is encoded as UTF-8 unchanged.
void writeTextFile(const QString& path, const QString& text) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit())
        failOutput(QStringLiteral("Could not write the file %1").arg(QDir::toNativeSeparators(path)));
}

} // namespace qx::report
