#pragma once
#include "PostingSaveFixture.h"
#include "frmEmployeeFixture.h"

namespace qx::test {

// The employee screen's saves: visit 5001A on account ACME (limit 5000) with 20 % and 10 % type-A
// discounts whose codes are billing revenue codes; twoLines() enters 1001 × 3 (240.00) and
// 1003 × 2 (100.00).
class frmEmployeeSavingTest : public PostingSaveTest<frmEmployeeLinesTest> {
protected:
    void SetUp() override {
        PostingSaveTest::SetUp();
        if (IsSkipped())
            return;
        db().execute(QStringLiteral("INSERT INTO tbPharmaDiscounts (Discount, DiscountCode, DiscountName, TypeA, TypeB) "
                                    "VALUES (20, 'ED', 'EMPLOYEE', 1, 0), (10, 'EX', 'EXTRA', 1, 0)"));
        db().execute(QStringLiteral("INSERT INTO build_file.tbCoRevenueCode (RevenueID, ItemName) VALUES "
                                    "('ED', 'EMPLOYEE DISCOUNT'), ('EX', 'EXTRA DISCOUNT')"));
    }
    void twoLines(const QString& visit = QStringLiteral("5001A")) {
        openOn(visit);
        type(1, 1, QStringLiteral("1001"));
        type(1, 5, QStringLiteral("TID"));
        type(2, 1, QStringLiteral("1003"));
        type(2, 5, QStringLiteral("TID"));
        type(2, 6, QStringLiteral("2"));
    }
};

} // namespace qx::test
