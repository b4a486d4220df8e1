// frmEmployee: discount types A and B on the shared discount controls with this screen's rules
// (plain type A, the JAWKC base without VAT, MDRP lines skipped, the QVH employee rate), the
// automatic employee discount of site QVH and the unit-cost discount of the NORVAX price basis.
#include "posting/frmEmployee.h"

#include "charging/ChargeGrid.h"
#include "charging/EmployeePrice.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "shell/HospitalSettings.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qx {

namespace {
const QString kEmployeeDiscountsModule = QStringLiteral("frmEmployee");
const QString kLineAmountFormat = QStringLiteral("########0.00");
} // namespace

TypeABDiscounts::Policy frmEmployee::discountPolicy() {
    TypeABDiscounts::Policy p;
    p.plainTypeA = true;
    // The rate is taken on the amount without its 12 % VAT, and off the whole amount.
    p.base = [](double gross) { return gSiteCode == QLatin1String("JAWKC") ? gross / 1.12 : gross; };
    // Every line with a gross takes the type's rate; MDRP lines keep their price.
    p.skipRow = [this](int row) {
        return skipMDRPDiscount_ && flexMSEntry->textMatrix(row, colMDRP) == QLatin1String("1");
    };
    // A senior line priced with the box's percentage takes the type's rate in place of the box's,
    // on its listed price, not on top of it.
    p.toListedPrice = [this](int row) { toListedPrice(row); };
    p.toOwnPrice = [this](int row) { toBoxPrice(row); };
    p.fixedRate = []() -> std::optional<double> {
        if (gSiteCode == QLatin1String("QVH"))
            return gDiscountEmployee;
        return std::nullopt;
    };
    return p;
}

void frmEmployee::connectDiscounts() {
    // The box prices every senior line, those already on the grid included.
    discounts_->percentageLeft = [this] {
        repriceBoxLines();
        showTotals();
    };
    // After the shared switch-off (connected first): the percentage goes back to 0.
    connect(chkTypeA, &QCheckBox::toggled, this, [this](bool ticked) {
        if (!ticked)
            txtDiscount->setText(QStringLiteral("0"));
    });
    connect(cmdApplyA, &QPushButton::clicked, this, [this] {
        txtDiscount->setText(Text(Val(QString(cmbA->currentText()).remove(u'%'))));
    });
    connect(discounts_, &TypeABDiscounts::percentageFocused, this, &frmEmployee::hideCellEditor);
    connect(discounts_, &TypeABDiscounts::returnToGrid, this, [this] { flexMSEntry->setFocus(Qt::OtherFocusReason); });
}

// A senior-discounted line priced with the box's percentage has its discount in its price
// already: the automatic employee rate of QVH leaves it alone.
bool frmEmployee::priceHasBoxRate(int row) const {
    const QString senior = Trim(flexMSEntry->textMatrix(row, colSeniorDiscount));
    return senior != QLatin1String("*") && Val(senior) > 0;
}

void frmEmployee::toListedPrice(int row) {
    // A senior line at a box of 0 keeps its 0 too, so that a later box still finds the line.
    const QString taken = Trim(flexMSEntry->textMatrix(row, colSeniorDiscount));
    if (taken.isEmpty() || taken == QLatin1String("*") || Val(flexMSEntry->textMatrix(row, colFixedPrice)) != 0)
        return;
    const double listed = Val(flexMSEntry->textMatrix(row, colUnitPrice)) + Val(taken);
    flexMSEntry->setTextMatrix(row, colBoxRateTaken, taken);
    flexMSEntry->setTextMatrix(row, colUnitPrice, Text(listed));
    lineAmounts(row, Val(flexMSEntry->textMatrix(row, colQuantity)));
}

void frmEmployee::toBoxPrice(int row) {
    const QString taken = Trim(flexMSEntry->textMatrix(row, colBoxRateTaken));
    if (taken.isEmpty())
        return;
    flexMSEntry->setTextMatrix(row, colUnitPrice, Text(Val(flexMSEntry->textMatrix(row, colUnitPrice)) - Val(taken)));
    flexMSEntry->setTextMatrix(row, colSeniorDiscount, taken);
    flexMSEntry->setTextMatrix(row, colBoxRateTaken, QString());
    lineAmounts(row, Val(flexMSEntry->textMatrix(row, colQuantity)));
}

double frmEmployee::boxDiscount(int row) const {
    const auto cell = [&](int col) { return flexMSEntry->textMatrix(row, col); };
    if (!priceHasBoxRate(row) || Val(cell(colFixedPrice)) != 0 || cell(colMDRP) == QLatin1String("1"))
        return 0;
    return Round(Val(cell(colSeniorDiscount)) * Val(cell(colQuantity)), 2);
}

void frmEmployee::repriceBoxLines() {
    const double percent = discounts_->percentage();
    for (int row = 1; row < flexMSEntry->rows(); ++row) {
        const auto cell = [&](int col) { return flexMSEntry->textMatrix(row, col); };
        if (Trim(cell(colCode)).isEmpty() || Val(cell(colFixedPrice)) != 0 || cell(colMDRP) == QLatin1String("1"))
            continue;
        const QString senior = Trim(cell(colSeniorDiscount));
        if (!Trim(cell(colBoxRateTaken)).isEmpty()) {
            // A type's discount stands in the box's place: the line keeps its listed price, and
            // the box's new price waits for the type to come off.
            flexMSEntry->setTextMatrix(row, colBoxRateTaken,
                                       *EmployeeSeniorPrice(Val(cell(colUnitPrice)), percent).seniorDiscount);
        } else if (!senior.isEmpty() && senior != QLatin1String("*")) {
            const EmployeeUnitPrice price = EmployeeSeniorPrice(Val(cell(colUnitPrice)) + Val(senior), percent);
            flexMSEntry->setTextMatrix(row, colUnitPrice, price.unitPrice);
            flexMSEntry->setTextMatrix(row, colSeniorDiscount, *price.seniorDiscount);
            lineAmounts(row, Val(cell(colQuantity)));
        }
    }
}

void frmEmployee::dropTypeDiscount(int row) {
    flexMSEntry->setTextMatrix(row, colDiscount, QString());
    if (Trim(flexMSEntry->textMatrix(row, colSeniorDiscount)) == QLatin1String("*"))
        flexMSEntry->setTextMatrix(row, colSeniorDiscount, QString());
    toBoxPrice(row);
}

double frmEmployee::ComputeDiscount(double dblAmount) const {
    return generalProcedure(kEmployeeDiscountsModule, QStringLiteral("ComputeDiscount"),
                            [&] { return discounts_->ComputeDiscount(dblAmount); });
}

void frmEmployee::ComputeAllDiscounts() {
    generalProcedure(kEmployeeDiscountsModule, QStringLiteral("ComputeAllDiscounts"), [&] { discounts_->ComputeAllDiscounts(); });
}

void frmEmployee::RemoveDiscounts() {
    generalProcedure(kEmployeeDiscountsModule, QStringLiteral("RemoveDiscounts"), [&] { discounts_->RemoveDiscounts(); });
}

QString frmEmployee::TotalDiscount() const {
    return generalProcedure(kEmployeeDiscountsModule, QStringLiteral("TotalDiscount"), [&] { return discounts_->TotalDiscount(); });
}

void frmEmployee::ComputeAllDiscountsQVH() {
    generalProcedure(kEmployeeDiscountsModule, QStringLiteral("ComputeAllDiscountsQVH"), [&] {
        for (int row = 1; row < flexMSEntry->rows(); ++row) {
            const auto cell = [&](int col) { return Val(flexMSEntry->textMatrix(row, col)); };
            if (cell(colFixedPrice) != 0 || priceHasBoxRate(row))
                continue;
            double discount = 0;
            if (gMarkUpGroup) {
                // Charged its mark-up-group amount; the discount shown is the saving on the regular price.
                if (!(cell(colAmount) > 0))
                    continue;
                discount = cell(colRegularAmount) - cell(colAmount);
            } else {
                const double gross = cell(colGross);
                if (!(gross > 0))
                    continue;
                discount = ComputeDiscount(gross / (1 + cell(colMarkupOut) / 100));
                const double vat = Val(Format((gross - discount) * gDiscountVAT / 100, QStringLiteral("#####0.00")));
                flexMSEntry->setTextMatrix(row, colAmount, Format(gross - discount + vat, kLineAmountFormat));
            }
            flexMSEntry->setTextMatrix(row, colDiscount, Format(discount, kLineAmountFormat));
            flexMSEntry->setTextMatrix(row, colSeniorDiscount, QStringLiteral("*"));
        }
        showTotals();
    });
}

void frmEmployee::ComputeUnitCostDiscount() {
    generalProcedure(kEmployeeDiscountsModule, QStringLiteral("ComputeUnitCostDiscount"), [&] {
        if (optUnitCost->isChecked()) {
            for (int row = 1; row < flexMSEntry->rows(); ++row) {
                const auto cell = [&](int col) { return Val(flexMSEntry->textMatrix(row, col)); };
                const double quantity = cell(colQuantity);
                if (!flexMSEntry->textMatrix(row, colCode).isEmpty())
                    flexMSEntry->setTextMatrix(row, colMarkupIn,
                                               Text(cell(colUnitPrice) * quantity - quantity * cell(colUnitCost)));
            }
        }
        // What the lines charge below their gross is the discount the totals show and the save bills.
        showTotals();
    });
}

QString frmEmployee::GetDiscountCode() const {
    return generalProcedure(kEmployeeDiscountsModule, QStringLiteral("GetDiscountCode"), [&] {
        const QString entry = cmbA->currentText();
        if (entry.isEmpty())
            return QString();
        return Trim(entry.section(u'|', 1, 1));
    });
}

} // namespace qx
