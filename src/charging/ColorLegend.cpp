/*
 * Builds a group box of four coloured words, each with a label for its meaning, and fills those
 * labels from Pharma_GetColorCoding. The constructor makes the labels, places them at designed
 * twip positions and hides the box. fill shows the box, writes the meanings and calls arrange.
 * arrange keeps the designed places when everything fits; otherwise it packs the pairs side by
 * side by measured text width. words_ and the four public meaning labels are paired by index in
 * the order red, blue, green, orange, and placeAsDesigned and arrange both rely on that order.
 */
#include "charging/ColorLegend.h"

#include "components/Connection.h"
#include "platform/Colors.h"
#include "platform/Twips.h"
#include "platform/Values.h"

#include <QFontMetricsF>
#include <QLabel>
#include <algorithm>
#include <cmath>

namespace qx {

namespace {
// Where the first word and its meaning are designed, in twips; each next pair lies a step right.
constexpr QRect kWord{120, 240, 760, 255};
constexpr QRect kMeaning{900, 240, 1990, 255};
constexpr int kStep = 2850;

// The room a label's text takes, also where the desktop hints the font fully (which rounds each
// glyph's advance up to whole pixels), with a pixel for glyphs that reach past their advance.
int textWidth(const QLabel* label) {
    // An empty meaning takes no room, so the compact layout gives that pair only its word and gap.
    // A meaning is empty before fill, or after a fill whose procedure gave no row.
    if (label->text().isEmpty())
        return 0;
    QFont hinted = label->font();
    hinted.setHintingPreference(QFont::PreferFullHinting);
    // Measuring both ways and taking the larger keeps a label wide enough whichever hinting the
    // desktop applies. For example, advances of 41.3 and 42.0 px give ceil(42.0) + 1 = 43 px.
    const qreal advance = std::max(QFontMetricsF(label->font(), label).horizontalAdvance(label->text()),
                                   QFontMetricsF(hinted, label).horizontalAdvance(label->text()));
    return int(std::ceil(advance)) + 1;
}
} // namespace

ColorLegend::ColorLegend(QWidget* parent) : QGroupBox(QStringLiteral("LEGEND: Grid Font Color"), parent) {
    struct Word { const char* text; ColorValue color; QLabel** meaning; };
    // Each entry names the word, its colour and the member that receives its meaning label. This
    // keeps words_[i] paired with the i-th meaning in the order that placeAsDesigned and arrange
    // list them.
    const Word words[] = {{"PINK", 0xFF00FF, &lblRed}, {"BLUE", 0xFF0000, &lblBlue},
                          {"GREEN", 0xC000, &lblGreen}, {"ORANGE", 0x80FF, &lblOrange}};
    for (std::size_t i = 0; i < words_.size(); ++i) {
        auto* word = new QLabel(QString::fromLatin1(words[i].text), this);
        QPalette palette = word->palette();
        palette.setColor(QPalette::WindowText, toQColor(words[i].color));
        word->setPalette(palette);
        words_[i] = word;
        *words[i].meaning = new QLabel(this);
    }
    // The labels are laid out before any text is set, and then the box is hidden; only fill shows
    // it.
    placeAsDesigned();
    hide();
}

void ColorLegend::placeAsDesigned() {
    const std::array<QLabel*, 4> meanings{lblRed, lblBlue, lblGreen, lblOrange};
    for (std::size_t i = 0; i < words_.size(); ++i) {
        const int left = int(i) * kStep;
        words_[i]->setGeometry(twipsToPixels(kWord.x() + left, kWord.y(), kWord.width(), kWord.height()));
        meanings[i]->setGeometry(twipsToPixels(kMeaning.x() + left, kMeaning.y(), kMeaning.width(), kMeaning.height()));
    }
}

void ColorLegend::arrange() {
    const std::array<QLabel*, 4> meanings{lblRed, lblBlue, lblGreen, lblOrange};
    const QRect word = twipsToPixels(kWord.x(), kWord.y(), kWord.width(), kWord.height());
    const QRect meaning = twipsToPixels(kMeaning.x(), kMeaning.y(), kMeaning.width(), kMeaning.height());
    const int right = width() - word.x();
    // The designed layout stands only if two things hold. The fourth meaning, three steps right,
    // must end left of the width less the left margin. Each word and meaning text must also fit
    // its designed box.
    bool designed = word.x() + 3 * twipsToPixels(kStep) + (meaning.right() - word.x()) < right;
    for (std::size_t i = 0; i < words_.size(); ++i)
        designed = designed && textWidth(words_[i]) <= word.width() && textWidth(meanings[i]) <= meaning.width();
    if (designed) {
        placeAsDesigned();
        return;
    }
    constexpr int kBeforeMeaning = 2;  // the meaning starts with "- "
    int texts = 0;
    for (std::size_t i = 0; i < words_.size(); ++i)
        texts += textWidth(words_[i]) + kBeforeMeaning + textWidth(meanings[i]);
    const int room = right - word.x();
    // One line needs at least 4 px for each of the three gaps. For example, room 400 and texts 340
    // give a gap of min(24, 60 / 3) = 20. Texts of 390 fail 390 + 12 <= 400 and go to two lines
    // with 24 px gaps.
    const bool oneLine = texts + 3 * 4 <= room;
    const int gap = oneLine ? std::min(24, (room - texts) / 3) : 24;
    const int height = oneLine ? word.height() : fontMetrics().height();
    int x = word.x();
    // Two lines start right under the title when the frame is too low for them at the designed top.
    int y = oneLine ? word.y() : std::min(word.y(), this->height() - 2 * height);
    for (std::size_t i = 0; i < words_.size(); ++i) {
        // On two lines, the third pair starts the second line back at the left margin.
        if (!oneLine && i == 2) {
            x = word.x();
            y += height;
        }
        words_[i]->setGeometry(x, y, textWidth(words_[i]), height);
        x += textWidth(words_[i]) + kBeforeMeaning;
        meanings[i]->setGeometry(x, y, textWidth(meanings[i]), height);
        x += textWidth(meanings[i]) + gap;
    }
}

void ColorLegend::fill(Connection& con) {
    show();
    const std::optional<Recordset> found = con.callProcedure(QStringLiteral("Pharma_GetColorCoding"));
    // With no result or no row, the meanings keep whatever text they held, and the pairs are still
    // arranged for the box now shown.
    if (!found || found->isEmpty()) {
        arrange();
        return;
    }
    const Recordset& rs = *found;
    lblRed->setText(QStringLiteral("- ") + Text(rs.value(QStringLiteral("RED"))));
    lblBlue->setText(QStringLiteral("- ") + Text(rs.value(QStringLiteral("BLUE"))));
    lblGreen->setText(QStringLiteral("- ") + Text(rs.value(QStringLiteral("GREEN"))));
    lblOrange->setText(QStringLiteral("- ") + Text(rs.value(QStringLiteral("ORANGE"))));
    arrange();
}

} // namespace qx
