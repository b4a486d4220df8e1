// Every charge-entry screen's totals, in one table: they follow the lines whichever way a line's
// amount is written (a price changed, a quantity re-priced, a line cleared), with no call of the
// screen's own. Each screen keeps its own format.
#include "ChargeScreenFixture.h"

#include "cash/frmCashEntry.h"
#include "cash/frmCashReplace.h"
#include "cash/frmEntryCash.h"
#include "cash/frmReturnCash.h"
#include "charging/ChargeGrid.h"
#include "posting/frmEmployee.h"
#include "posting/frmEntry.h"
#include "posting/frmEntryMarkup.h"
#include "posting/frmEntryOP.h"
#include "posting/frmEntryOPMarkUp.h"
#include "prescriptions/frmCommEntryPres.h"
#include "requests/inpatient/frmCommEntry.h"
#include "requests/outpatient/frmCommEntryOP.h"
#include "requests/unitdose/frmUDEntry.h"
#include "returns/ReturnScreen.h"
#include "returns/frmPostReturn.h"

#include <QLabel>
#include <QLineEdit>

namespace qx::test {
namespace {

// Each test returns early when the fixture's ready() fails, and the suite is instantiated only for
// SQLite.
class ChargeEntryTotalsTest : public ChargeScreenTest {};

// One row of the table: a label, how to create the screen, how to reach its charge grid, which
// column holds a line's amount, and how to read the total text the screen shows.
struct TotalsCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> open;
    std::function<ChargeGrid*(QWidget*)> grid;
    int amountCol;
    std::function<QString(QWidget*)> total;
    // The total shown after 12.34 and 100 on two lines, after the first became 20, and after it
    // was cleared.
    QStringList shown;
};

// The request screens build their grid when they load (here with no patient).
template <typename Form, bool LoadsItsGrid = false>
TotalsCase totalsCase(const char* name, int amountCol, std::function<QString(Form&)> total, QStringList shown) {
    // Wraps callbacks typed on Form into ones on QWidget* that cast back with static_cast. grid
    // and total therefore hold only for the window built by the same case's open. if constexpr
    // compiles the Form_Load call only for screens marked LoadsItsGrid.
    return {name,
            [] {
                auto form = std::make_unique<Form>();
                if constexpr (LoadsItsGrid)
                    form->Form_Load();
                // The unique_ptr<Form> converts to the unique_ptr<QWidget> the std::function
                // returns.
                return form;
            },
            [](QWidget* w) { return static_cast<Form*>(w)->chargeGrid(); },
            amountCol,
            [total](QWidget* w) { return total(*static_cast<Form*>(w)); },
            std::move(shown)};
}

TEST_P(ChargeEntryTotalsTest, TheTotalsFollowEveryWriteOfALinesAmount) {
    if (!ready())
        return;
    // The three expected texts for the three steps below. The spaced screens pad their total with
    // a leading space. The cash assessment and station returns drop zero decimals, so they show
    // 120 and 100.
    const QStringList plain{"112.34", "120.00", "100.00"};
    const QStringList spaced{" 112.34", " 120.00", " 100.00"};
    const TotalsCase cases[] = {
        totalsCase<frmEntry>("manual posting, in-patient", frmEntry::colAmount,
                             [](frmEntry& f) { return f.lblPatInfo[6]->text(); }, plain),
        totalsCase<frmEntryOP>("manual posting, out-patient", frmEntryOP::colAmount,
                               [](frmEntryOP& f) { return f.lblGross->text() + u'|' + f.lblNet->text(); },
                               {"112.34|112.34", "120.00|120.00", "100.00|100.00"}),
        totalsCase<frmEmployee>("employee medicines", frmEmployee::colAmount,
                                [](frmEmployee& f) { return f.lblGross->text() + u'|' + f.lblNet->text(); },
                                {" 112.34| 112.34", " 120.00| 120.00", " 100.00| 100.00"}),
        totalsCase<frmEntryMarkup>("company medicines, in-patient", frmEntryMarkup::colAmount,
                                   [](frmEntryMarkup& f) { return f.lblPatInfo[6]->text(); }, spaced),
        totalsCase<frmEntryOPMarkUp>("company medicines, out-patient", frmEntryOPMarkUp::colAmount,
                                     [](frmEntryOPMarkUp& f) { return f.lblGross->text() + u'|' + f.lblNet->text(); },
                                     {" 112.34| 112.34", " 120.00| 120.00", " 100.00| 100.00"}),
        totalsCase<frmEntryCash>("cash sale", frmEntryCash::colAmount,
                                 [](frmEntryCash& f) { return f.lblTotal->text(); }, plain),
        totalsCase<frmCashEntry>("cash assessment", frmCashEntry::colAmount,
                                 [](frmCashEntry& f) { return f.txtTotal->text(); }, {"112.34", "120", "100"}),
        totalsCase<frmCashReplace>("cash replacement", frmCashReplace::colAmount,
                                   [](frmCashReplace& f) { return f.lblTotal->text(); }, plain),
        totalsCase<frmReturnCash>("credit advise", frmReturnCash::colAmount,
                                  [](frmReturnCash& f) { return f.lblTotal->text(); }, spaced),
        totalsCase<frmReturn>("returns", frmReturn::colAmount, [](frmReturn& f) { return f.lblPatInfo[6]->text(); },
                              spaced),
        totalsCase<frmPostReturn>("station returns", frmPostReturn::colAmount,
                                  [](frmPostReturn& f) { return f.txtTotal->text(); }, {"112.34", "120", "100"}),
        totalsCase<frmUDEntry>("unit dose", frmUDEntry::kColAmount,
                               [](frmUDEntry& f) { return f.lblPatInfo[6]->text(); }, plain),
        totalsCase<frmCommEntry, true>("in-patient requests", frmCommEntry::kColAmount,
                                 [](frmCommEntry& f) { return f.lblPatInfo[6]->text(); }, plain),
        totalsCase<frmCommEntryOP, true>("out-patient requests", frmCommEntryOP::kColAmount,
                                   [](frmCommEntryOP& f) { return f.lblPatInfo[6]->text(); }, plain),
        totalsCase<frmCommEntryPres, true>("take-home medicines", frmCommEntryPres::kColAmount,
                                     [](frmCommEntryPres& f) { return f.lblPatInfo[6]->text(); }, plain),
    };
    for (const TotalsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QWidget> window = c.open();
        // An ASSERT here ends the whole test at the first screen without a grid, not just that
        // case.
        ASSERT_NE(c.grid(window.get()), nullptr);
        ChargeGrid& charge = *c.grid(window.get());
        FlexGrid& grid = *charge.grid();
        // (Opened without the load that needs a patient: the grid laid out as a load lays it out.)
        if (grid.cols() < charge.config().cols)
            charge.layout();
        // Rows 1 and 2 are written, so the grid needs at least 3 rows.
        if (grid.rows() < 3)
            grid.setRows(3);
        // Two whole lines, as the screens that count only saveable lines ask.
        const ChargeGridConfig& config = charge.config();
        for (int row : {1, 2}) {
            // Text columns get X1 or X2, and positive columns get 1, which meets each config's
            // check.
            for (int col : config.saveTextCols)
                grid.setTextMatrix(row, col, QStringLiteral("X%1").arg(row));
            for (int col : config.savePositiveCols)
                grid.setTextMatrix(row, col, QStringLiteral("1"));
        }
        grid.setTextMatrix(1, c.amountCol, QStringLiteral("12.34"));
        grid.setTextMatrix(2, c.amountCol, QStringLiteral("100.00"));
        EXPECT_EQ(c.total(window.get()), c.shown[0]);
        grid.setTextMatrix(1, c.amountCol, QStringLiteral("20.00"));
        EXPECT_EQ(c.total(window.get()), c.shown[1]);
        // Clears row 1 from column 1 to the last column, which includes the amount.
        charge.clearLine(1, 1, grid.cols() - 1);
        EXPECT_EQ(c.total(window.get()), c.shown[2]);
    }
}

// The screen reset after a save empties the totals with the lines: clearing the lines shows no
// total of theirs over the emptied labels.
TEST_P(ChargeEntryTotalsTest, TheResetAfterASaveLeavesTheTotalsEmpty) {
    if (!ready())
        return;
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> open;
        std::function<ChargeGrid*(QWidget*)> grid;
        std::function<void(QWidget*)> clearAll;
        std::function<QString(QWidget*)> totals;
    };
    // Builds a Case for the form type deduced from a typed null pointer, which is used only for
    // its type. The name and the totals reader are left for the caller to fill in.
    const auto company = [](auto* typed) {
        using Form = std::remove_pointer_t<decltype(typed)>;
        return Case{"", [] { return std::unique_ptr<QWidget>(new Form); },
                    [](QWidget* w) { return static_cast<Form*>(w)->chargeGrid(); },
                    [](QWidget* w) { static_cast<Form*>(w)->ClearAll(); }, {}};
    };
    Case inPatient = company(static_cast<frmEntryMarkup*>(nullptr));
    inPatient.name = "company medicines, in-patient";
    inPatient.totals = [](QWidget* w) { return static_cast<frmEntryMarkup*>(w)->lblPatInfo[6]->text(); };
    Case outPatient = company(static_cast<frmEntryOPMarkUp*>(nullptr));
    outPatient.name = "company medicines, out-patient";
    outPatient.totals = [](QWidget* w) {
        auto& f = *static_cast<frmEntryOPMarkUp*>(w);
        // The out-patient screen also shows a discount label, which must empty as well.
        return f.lblGross->text() + u'|' + f.lblDiscount->text() + u'|' + f.lblNet->text();
    };
    for (const Case& c : {inPatient, outPatient}) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QWidget> window = c.open();
        ChargeGrid& charge = *c.grid(window.get());
        if (charge.grid()->cols() < charge.config().cols)
            charge.layout();
        charge.grid()->setTextMatrix(1, 1, QStringLiteral("1003"));
        charge.grid()->setTextMatrix(1, frmEntryMarkup::colAmount, QStringLiteral("12.34"));
        // The separators are removed so the check looks only at label text. Any non-empty label
        // passes here, while after ClearAll every label must be empty.
        ASSERT_NE(c.totals(window.get()).remove(u'|'), QString());
        c.clearAll(window.get());
        EXPECT_EQ(c.totals(window.get()).remove(u'|'), QString());
    }
}

// engineName turns the Engine value into the readable name used in the test's parameter label.
INSTANTIATE_TEST_SUITE_P(SQLite, ChargeEntryTotalsTest, ::testing::Values(Engine::SQLite), engineName);

} // namespace
} // namespace qx::test
