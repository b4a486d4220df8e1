/*
 * Computes type A and B line discounts on a charge grid and runs the tick boxes, rate lists and
 * percentage box that drive them. LoadRates fills the lists and resets the ticks. Ticking one type
 * enables its frame and unticks the other. Either Apply button runs ComputeAllDiscounts, which
 * writes the net, discount and "*" mark into each priced row and then refreshes the totals.
 * Unticking runs RemoveDiscounts. A screen's Policy can replace the rate or the base amount, skip
 * rows, or reprice rows around the discount, and its hooks can take over writing the totals.
 */
#include "charging/TypeABDiscounts.h"

#include "shell/DiscountPercentage.h"
#include "components/Connection.h"
#include "platform/ControlEvents.h"
#include "platform/FlexGrid.h"
#include "platform/KeyCodes.h"
#include "platform/Values.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace qx {

// Every '%' is removed before the text is read, so the list entry "20.00%" gives 20.
double ListedRate(const QComboBox* list) { return Val(QString(list->currentText()).remove(u'%')); }

// Type A at 20 on 112 takes 22.4 off, and plainTypeA treats every rate that way. Type B with 10
// and 5 on 200 takes 20, then 5% of the remaining 180 (9), so 29 in all.
double TypeABDiscountOf(double amount, const TypeABRates& rates, bool plainTypeA) {
    if (rates.typeA) {
        if (plainTypeA || rates.a == 20)
            return rates.a / 100 * amount;
        // Guards the division below: a type A rate of 0 takes nothing off instead of dividing by
        // zero.
        if (rates.a == 0)
            return 0;
        // A rate used as a divisor takes out the share it stands for: 112 at 1.12 leaves 100, so
        // 12 comes off.
        return amount - amount / rates.a;
    }
    const double firstPart = rates.b1 / 100 * amount;
    const double secondPart = (amount - firstPart) * rates.b2 / 100;
    return secondPart + firstPart;
}

namespace {

// Each list is cleared before filling, so loading again does not repeat entries. One query fills
// all the given lists with the same entries, which is how both type B lists get identical rates.
void fillRateList(Connection& con, const QString& sql, std::initializer_list<QComboBox*> lists) {
    for (QComboBox* list : lists)
        list->clear();
    Recordset rates = con.query(sql);
    for (; !rates.eof(); rates.moveNext()) {
        // The rate as the server writes a money value into five characters ("20.00").
        const QString entry =
            Left(Format(rates.number(QStringLiteral("DiscountRate")), QStringLiteral("0.00")), 5) + u'%';
        for (QComboBox* list : lists)
            list->addItem(entry);
    }
    for (QComboBox* list : lists)
        if (list->count() > 0)
            list->setCurrentIndex(0);
}

// An empty list, as left by a rate table with no rows, is left without a current entry.
void toFirstEntry(QComboBox* list) {
    if (list->count() > 0)
        list->setCurrentIndex(0);
}
} // namespace

// Both Apply buttons run the same ComputeAllDiscounts. It decides between type A and type B from
// chkTypeA alone, so the button pressed does not matter.
TypeABDiscounts::TypeABDiscounts(QWidget* parent, FlexGrid* grid, Columns columns)
    : QObject(parent), grid_(grid), cols_(columns) {
    chkTypeA = new QCheckBox(QStringLiteral("Discount Type &A"), parent);
    chkTypeB = new QCheckBox(QStringLiteral("Discount Type &B"), parent);
    TypeA = new QGroupBox(parent);
    TypeB = new QGroupBox(parent);
    cmbA = new QComboBox(TypeA);
    // The screens' Print and List buttons own Alt+P and Alt+L: type A applies with Alt+Y and type B
    // is reached by Tab from its lists.
    cmdApplyA = new QPushButton(QStringLiteral("Appl&y"), TypeA);
    lbl1 = new QLabel(QStringLiteral("&1."), TypeB);
    cmbB1 = new QComboBox(TypeB);
    lbl1->setBuddy(cmbB1);
    lbl2 = new QLabel(QStringLiteral("&2."), TypeB);
    cmbB2 = new QComboBox(TypeB);
    lbl2->setBuddy(cmbB2);
    cmdApplyB = new QPushButton(QStringLiteral("Apply"), TypeB);
    txtDiscount = new QLineEdit(parent);
    // At most three characters fit, so "100" can be typed but "12.5" cannot.
    txtDiscount->setMaxLength(3);

    connect(chkTypeA, &QCheckBox::toggled, this, &TypeABDiscounts::chkTypeA_Click);
    connect(chkTypeB, &QCheckBox::toggled, this, &TypeABDiscounts::chkTypeB_Click);
    connect(cmdApplyA, &QPushButton::clicked, this, &TypeABDiscounts::ComputeAllDiscounts);
    connect(cmdApplyB, &QPushButton::clicked, this, &TypeABDiscounts::ComputeAllDiscounts);
    resetTypes();
    auto* percentEvents = new ControlEvents(txtDiscount);
    connect(percentEvents, &ControlEvents::keyPress, this, &TypeABDiscounts::txtDiscount_KeyPress);
    connect(percentEvents, &ControlEvents::gotFocus, this, &TypeABDiscounts::percentageFocused);
    // Only a percentage that AcceptDiscountPercentage accepts goes on to rewrite the totals.
    connect(percentEvents, &ControlEvents::lostFocus, this, [this] {
        if (!AcceptDiscountPercentage(txtDiscount->text(), QStringLiteral("Discount"), txtDiscount))
            return;
        txtDiscount_LostFocus();
    });
}

void TypeABDiscounts::resetTypes() {
    for (QCheckBox* box : {chkTypeA, chkTypeB}) {
        // The boxes are unticked with their signals blocked, so the click handlers do not fire and
        // call RemoveDiscounts on the grid.
        const QSignalBlocker quiet(box);
        box->setChecked(false);
    }
    TypeA->setEnabled(false);
    TypeB->setEnabled(false);
    cmdApplyA->setEnabled(false);
    cmdApplyB->setEnabled(false);
}

// The lists are ordered by rate, so each list opens on its lowest rate.
void TypeABDiscounts::LoadRates(Connection& con) {
    resetTypes();
    fillRateList(con,
                 QStringLiteral("SELECT COALESCE(Discount, 0) AS DiscountRate FROM tbPharmaDiscounts WHERE TypeA = 1 "
                                "ORDER BY Discount"),
                 {cmbA});
    fillRateList(con,
                 QStringLiteral("SELECT COALESCE(Discount, 0) AS DiscountRate FROM tbPharmaDiscounts WHERE TypeB = 1 "
                                "ORDER BY Discount"),
                 {cmbB1, cmbB2});
}

double TypeABDiscounts::ComputeDiscount(double amount) const {
    // A fixed rate takes the place of both ticked types only while it returns a value; a nullopt
    // falls through to the lists. The result is written with two decimals and read back, so it is
    // kept to the centavo.
    if (policy_.fixedRate)
        if (const std::optional<double> rate = policy_.fixedRate())
            return Val(Format(*rate / 100 * amount, QStringLiteral("#####0.00")));
    // With type A unticked, the type B lists are used even when type B is not ticked either.
    return TypeABDiscountOf(amount, {chkTypeA->isChecked(), ListedRate(cmbA), ListedRate(cmbB1), ListedRate(cmbB2)},
                            policy_.plainTypeA);
}

void TypeABDiscounts::ComputeAllDiscounts() {
    // Row 0 is skipped by starting at 1. A row whose gross is empty, zero or negative reads as not
    // above 0 and keeps its values.
    for (int row = 1; row < grid_->rows(); ++row) {
        if ((policy_.skipRow && policy_.skipRow(row)) || !(Val(grid_->textMatrix(row, cols_.gross)) > 0))
            continue;
        if (policy_.toListedPrice)
            policy_.toListedPrice(row);
        // The gross is read again because toListedPrice may have rewritten it. For example, gross
        // 112 under type A at 20 writes 22.40 as the discount, 89.60 as the net, and a "*" mark.
        const double gross = Val(grid_->textMatrix(row, cols_.gross));
        const double discount = ComputeDiscount(policy_.base ? policy_.base(gross) : gross);
        // The net uses the discount as it is written, to the centavo.
        const double net = gross - Val(Format(discount, QStringLiteral("#####0.00")));
        grid_->setTextMatrix(row, cols_.amount, Format(net, QStringLiteral("########0.00")));
        grid_->setTextMatrix(row, cols_.discount, Format(discount, QStringLiteral("########0.00")));
        grid_->setTextMatrix(row, cols_.mark, QStringLiteral("*"));
    }
    refreshTotals();
}

void TypeABDiscounts::RemoveDiscounts() {
    // Only rows with a discount above 0 get their gross back. toOwnPrice still runs on every row
    // from 1 on, discounted or not.
    for (int row = 1; row < grid_->rows(); ++row) {
        if (Val(grid_->textMatrix(row, cols_.discount)) > 0) {
            grid_->setTextMatrix(row, cols_.amount, grid_->textMatrix(row, cols_.gross));
            grid_->setTextMatrix(row, cols_.mark, QString());
            grid_->setTextMatrix(row, cols_.discount, QString());
        }
        if (policy_.toOwnPrice)
            policy_.toOwnPrice(row);
    }
    refreshTotals();
}

QString TypeABDiscounts::TotalDiscount() const {
    double sum = 0;
    // Empty discount cells read as 0, so undiscounted rows add nothing to the sum.
    for (int row = 1; row < grid_->rows(); ++row)
        sum += Val(grid_->textMatrix(row, cols_.discount));
    return Format(sum, QStringLiteral("###0.00"));
}

// A rate the box refuses (above 100, below 0, not a number) prices nothing, whether or not its
// refusal was seen: a price rule reading it would make a negative line the save cannot post.
double TypeABDiscounts::percentage() const {
    return IsDiscountPercentage(txtDiscount->text(), true) ? Val(txtDiscount->text()) : 0;
}

void TypeABDiscounts::refreshTotals() {
    // A screen's totalsChanged hook replaces both label writes entirely. Without it, each label is
    // written only if the screen set it (and, for the net, gave totalCharges).
    if (totalsChanged) {
        totalsChanged();
        return;
    }
    if (lblNet && totalCharges)
        lblNet->setText(totalCharges());
    if (lblDiscount)
        lblDiscount->setText(TotalDiscount());
}

void TypeABDiscounts::chkTypeA_Click() {
    if (chkTypeA->isChecked()) {
        // Unticking B here fires chkTypeB_Click. If B was ticked, that removes B's discounts
        // before type A is applied.
        chkTypeB->setChecked(false);
        TypeB->setEnabled(false);
        toFirstEntry(cmbB1);
        toFirstEntry(cmbB2);
        TypeA->setEnabled(true);
        cmdApplyA->setEnabled(true);
        return;
    }
    TypeA->setEnabled(false);
    cmdApplyA->setEnabled(false);
    // Unticking A takes every discount off the lines, then puts the list back on its first rate.
    RemoveDiscounts();
    toFirstEntry(cmbA);
}

void TypeABDiscounts::chkTypeB_Click() {
    if (chkTypeB->isChecked()) {
        TypeB->setEnabled(true);
        // Unticking A fires chkTypeA_Click, which removes type A's discounts from the lines if A
        // was ticked.
        chkTypeA->setChecked(false);
        TypeA->setEnabled(false);
        toFirstEntry(cmbA);
        cmdApplyB->setEnabled(true);
        return;
    }
    TypeB->setEnabled(false);
    cmdApplyB->setEnabled(false);
    toFirstEntry(cmbB1);
    toFirstEntry(cmbB2);
    RemoveDiscounts();
}

void TypeABDiscounts::txtDiscount_KeyPress(int& keyAscii) {
    // Enter is swallowed. It moves to the grid only when the grid is enabled; otherwise the focus
    // stays in the box.
    if (keyAscii == keys::Return) {
        keyAscii = 0;
        if (grid_->isEnabled())
            emit returnToGrid();
        return;
    }
    const QChar typed(keyAscii);
    // Only digits, the decimal point and Backspace get through; every other key is cancelled by
    // setting it to 0.
    if (!typed.isDigit() && typed != u'.' && keyAscii != keys::Back)
        keyAscii = 0;
}

// Uses the same check that percentage() applies before it reads the box.
bool TypeABDiscounts::txtDiscount_Validate() const { return IsDiscountPercentage(txtDiscount->text(), true); }

void TypeABDiscounts::txtDiscount_LostFocus() {
    // A screen's percentageLeft hook replaces the label writes below. Without the hook, nothing is
    // written unless all three labels are set.
    if (percentageLeft) {
        percentageLeft();
        return;
    }
    if (!lblGross || !lblDiscount || !lblNet)
        return;
    lblDiscount->setText(Format(percentage() / 1000 * Val(lblGross->text()), QStringLiteral("##000.00")));
    // The net is taken from the discount text just written, so the two labels always agree to the
    // centavo.
    lblNet->setText(Format(Val(lblGross->text()) - Val(lblDiscount->text()), QStringLiteral("###000.00")));
}

} // namespace qx
