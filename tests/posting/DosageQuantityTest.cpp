// Every screen that takes a dosage on a charge line, in one table: the dosage's frequency fills
// the quantity only while the line has none, or still holds the one an earlier dosage filled; a
// quantity the pharmacist typed stays, and so does its amount.
#include "CompanyMarkupFixture.h"

#include "platform/Values.h"
#include "posting/frmEmployee.h"
#include "posting/frmEntry.h"

#include <QLineEdit>

namespace qx::test {
namespace {

class DosageQuantityTest : public CompanyMarkupTest {};

TEST_P(DosageQuantityTest, ATypedQuantityOutlivesAChangeOfDosage) {
    struct Screen {
        const char* name;
        std::function<void()> open;
        std::function<ChargeGrid*()> grid;
        std::function<QLineEdit*()> editor;
        int code, dosage, quantity, amount;
    };
    const Screen screens[] = {
        {"manual posting, in-patient", [&] { openEntry(); }, [&] { return entry->chargeGrid(); },
         [&] { return entry->txtEntry(); }, frmEntry::colCode, frmEntry::colDosage, frmEntry::colQuantity,
         frmEntry::colAmount},
        {"manual posting, out-patient", [&] { openOn(QStringLiteral("5001A")); }, [&] { return form->chargeGrid(); },
         [&] { return form->txtEntry(); }, frmEntryOP::colCode, frmEntryOP::colDosage, frmEntryOP::colQuantity,
         frmEntryOP::colAmount},
        {"company medicines, in-patient",
         [&] {
             openIP(QStringLiteral("1001"));
             ip->txtMarkUp->setText(QStringLiteral("0"));
         },
         [&] { return ip->chargeGrid(); }, [&] { return ip->txtEntry(); }, CompanyMarkupScreen::colCode,
         CompanyMarkupScreen::colDosage, CompanyMarkupScreen::colQuantity, CompanyMarkupScreen::colAmount},
        {"company medicines, out-patient",
         [&] {
             openOP(QStringLiteral("5001A"));
             op->txtMarkUp->setText(QStringLiteral("0"));
         },
         [&] { return op->chargeGrid(); }, [&] { return op->txtEntry(); }, CompanyMarkupScreen::colCode,
         CompanyMarkupScreen::colDosage, CompanyMarkupScreen::colQuantity, CompanyMarkupScreen::colAmount},
        {"employee medicines", [&] { openEmployee(); },
         [&] { return employee->chargeGrid(); }, [&] { return employee->txtEntry(); }, frmEmployee::colCode,
         frmEmployee::colDosage, frmEmployee::colQuantity, frmEmployee::colAmount},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        s.open();
        ChargeGrid& charge = *s.grid();
        FlexGrid& grid = *charge.grid();
        const auto enter = [&](int row, int col, const QString& text) {
            openEditorAt(charge, row, col);
            s.editor()->setText(text);
            pressKey(s.editor(), Qt::Key_Return, QStringLiteral("\r"));
            QApplication::processEvents();
        };
        const auto quantity = [&](int row) { return Trim(grid.textMatrix(row, s.quantity)); };

        // Line 1: a quantity typed before any dosage stays, and so does its amount.
        enter(1, s.code, QStringLiteral("1003"));
        enter(1, s.quantity, QStringLiteral("7"));
        const QString amountOfSeven = grid.textMatrix(1, s.amount);
        enter(1, s.dosage, QStringLiteral("TID"));
        EXPECT_EQ(Trim(grid.textMatrix(1, s.dosage)), QStringLiteral("TID"));
        EXPECT_EQ(quantity(1), QStringLiteral("7"));
        EXPECT_EQ(grid.textMatrix(1, s.amount), amountOfSeven);

        // Line 2: a quantity the dosage filled follows a corrected dosage, until one is typed.
        enter(2, s.code, QStringLiteral("8080"));
        enter(2, s.dosage, QStringLiteral("TID"));
        EXPECT_EQ(quantity(2), QStringLiteral("3"));
        enter(2, s.dosage, QStringLiteral("QID"));
        EXPECT_EQ(quantity(2), QStringLiteral("4"));
        enter(2, s.quantity, QStringLiteral("2"));
        const QString amountOfTwo = grid.textMatrix(2, s.amount);
        enter(2, s.dosage, QStringLiteral("TID"));
        EXPECT_EQ(quantity(2), QStringLiteral("2"));
        EXPECT_EQ(grid.textMatrix(2, s.amount), amountOfTwo);

        entry.reset();
        employee.reset();
        form.reset();
        ip.reset();
        op.reset();
    }
}

QX_ON_BOTH_ENGINES(DosageQuantityTest);

} // namespace
} // namespace qx::test
