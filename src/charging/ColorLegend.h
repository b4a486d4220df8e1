#pragma once
#include <QGroupBox>
#include <array>

class QLabel;

namespace qx {

class Connection;

// "LEGEND: Grid Font Color": what each font colour of a charging grid means. The coloured words
// "PINK", "BLUE", "GREEN" and "ORANGE" each have a label beside them for the meaning.
class ColorLegend : public QGroupBox {
    Q_OBJECT
public:
    explicit ColorLegend(QWidget* parent = nullptr);

    // Hidden until filled: it sits below a window's designed height.
    // Shows the legend and writes "- " and the meaning of each colour from Pharma_GetColorCoding;
    // no meanings when the procedure gives no row.
    void fill(Connection& con);

    QLabel* lblRed = nullptr;
    QLabel* lblBlue = nullptr;
    QLabel* lblGreen = nullptr;
    QLabel* lblOrange = nullptr;

private:
    // Each word and its meaning at its designed place while the texts fit there; else side by side
    // as wide as their texts, on two lines when one is too narrow for them.
    void arrange();
    void placeAsDesigned();

    std::array<QLabel*, 4> words_{};
};

} // namespace qx
