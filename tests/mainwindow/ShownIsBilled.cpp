/*
 * Checks a set of charging screens against what their saves post, billing and the printed slip.
 * ChargingScreens pairs each screen type with a reader that turns its grid and labels into a
 * ShownScreen, and with the table that screen posts to. Calls to before and after come in pairs
 * around each user action, and a stack holds one Snapshot per open action. before notes the
 * window's screen, its lines and the last ids of every posting table. after reads rows posted
 * since then against the lines shown, and checks each shown amount against its quantity and price
 * and each total against its lines. followLines keeps, for each window, the patient and stock
 * location each line was first seen with. A ClosingWatch clears that record when the program hides
 * the window, and a LocationChooserWatch notes the grid row whenever the drug chooser appears.
 */
#include "ShownIsBilled.h"

#include "cash/frmCashEntry.h"
#include "cash/frmEntryCash.h"
#include "cash/frmReturnCash.h"
#include "charging/CashReceipts.h"
#include "charging/frmListDrugs.h"
#include "components/Connection.h"
#include "components/Locations.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "posting/frmEmployee.h"
#include "posting/frmEntry.h"
#include "posting/frmEntryMarkup.h"
#include "posting/frmEntryOP.h"
#include "posting/frmEntryOPMarkUp.h"
#include "prescriptions/frmCommEntryPres.h"
#include "requests/inpatient/frmCommEntry.h"
#include "requests/outpatient/frmCommEntryOP.h"
#include "requests/unitdose/frmUDEntry.h"
#include "returns/frmPostReturn.h"
#include "returns/ReturnScreen.h"
#include "shell/frmShift.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>

#include <algorithm>

#include <cmath>

namespace qx::test {

// Named rather than anonymous: unity batches join the file-local names of a folder's files.
namespace shownisbilled {

// Two amounts are equal when they differ by less than half a centavo: 10.004 matches 10.00, while
// 10.01 does not.
bool sameMoney(double a, double b) { return std::fabs(a - b) < 0.005; }

// Tells that its window was closed; the screens are kept and reload their lines at the next
// showing, so the lines shown then were taken anew. Lives as long as the window.
class ClosingWatch : public QObject {
public:
    // Parented to the window, so Qt deletes the watch with it; it filters only that window's
    // events.
    ClosingWatch(QWidget& window, std::weak_ptr<bool> closed) : QObject(&window), closed_(std::move(closed)) {
        window.installEventFilter(this);
    }
    // A spontaneous hide comes from the window system, for example on minimise. A hide raised by
    // the program itself, through hide() or close(), is not spontaneous, so only that kind marks
    // the lines as stale.
    bool eventFilter(QObject*, QEvent* event) override {
        // A minimised window keeps its lines: only a hide the program asks for closes it.
        if (event->type() == QEvent::Hide && !event->spontaneous()) {
            // The flag lives in the oracle's record for the window; once that record and its
            // shared_ptr are gone, lock() fails and the watch removes itself on the next hide
            // instead of at once.
            if (const std::shared_ptr<bool> closed = closed_.lock())
                *closed = true;
            else
                deleteLater();  // an earlier walk's oracle
        }
        // Never consumes the event, so the window still hides as it would without the watch.
        return false;
    }

private:
    // Weak, so the watch does not keep the flag alive after the oracle lets go of it.
    std::weak_ptr<bool> closed_;
};

// Tells when the location chooser comes up, whichever screen asks for it.
class LocationChooserWatch : public QObject {
public:
    // Filters the whole application rather than one window, because any screen may open the
    // chooser; destroying the watch (the oracle owns it) ends the filtering.
    explicit LocationChooserWatch(std::function<void()> shown) : shown_(std::move(shown)) {
        QApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The callback runs inside the show event, before the chooser can take input, so the row
        // read then is still the one the item was typed on.
        if (event->type() == QEvent::Show && qobject_cast<frmListDrugs*>(watched))
            shown_();
        return false;
    }

private:
    std::function<void()> shown_;
};

// Whether an amount is `exact` to the centavo, a half rounded either way: the screens format
// halves away from zero, the rounding function takes them to the even centavo.
bool roundsTo(double exact, double amount) { return std::fabs(exact - amount) <= 0.005 + 1e-7; }

// A cell's text; empty where the grid (perhaps still being built) has no such cell.
QString cell(const FlexGrid& grid, int row, int col) {
    // Readers pass -1 for columns a screen lacks, and rows can be read while a grid grows; both
    // give an empty cell rather than a failing lookup.
    if (col < 0 || row < 0 || row >= grid.rows() || col >= grid.cols())
        return QString();
    return grid.textMatrix(row, col);
}

// A cell read as a number the way the screens read one; none when it holds no number.
std::optional<double> number(const FlexGrid& grid, int row, int col) {
    // Thousands separators are dropped before parsing, so "1,234.50" reads as 1234.5.
    const QString text = Trim(cell(grid, row, col)).remove(u',');
    // Header text, blank cells and anything non-numeric give no value, which the readers take as
    // "leave this line out" rather than as zero.
    if (text.isEmpty() || !IsNumeric(text))
        return std::nullopt;
    return Val(text);
}

// A total shown in a label or box; an empty one is 0.
double shownNumber(const QString& text) { return Val(Trim(text).remove(u',')); }

// A total the user sees in a label or box, beside what the lines make of it.
template <class Shows>
void addTotal(ShownScreen& shown, const char* name, const Shows* total, double lines) {
    // A label that is absent or hidden adds no total. The lines' sum is rounded to two places
    // before it is compared, so float noise such as 0.1 + 0.2 is compared as 0.30.
    if (total && total->isVisible())
        shown.totals.push_back({QString::fromLatin1(name), shownNumber(total->text()), Round(lines, 2)});
}

// Gross, Discount and Net Amt. of a screen whose lines charge their amount and carry their
// discount beside it: Net what they charge, Discount their discounts, Gross both.
void addLineTotals(ShownScreen& shown, const QLabel* gross, const QLabel* discount, const QLabel* net,
                   double lineDiscounts) {
    // Gross is rebuilt from the other two: lines charging 90.00 with 10.00 of discounts beside
    // them must show Gross 100.00, Discount 10.00, Net 90.00.
    addTotal(shown, "Gross", gross, shown.linesTotal + lineDiscounts);
    addTotal(shown, "Discount", discount, lineDiscounts);
    addTotal(shown, "Net Amt.", net, shown.linesTotal);
}

// The discounts of the lines a total counts.
double lineDiscounts(const FlexGrid& grid, int codeCol, int discountCol, const std::function<bool(int)>& counted = {}) {
    // Row 0 is the header and is skipped. Rows without a code, and rows the optional filter
    // rejects, add nothing; a discount cell that holds no number counts as 0.
    double sum = 0;
    for (int row = 1; row < grid.rows(); ++row)
        if (!Trim(cell(grid, row, codeCol)).isEmpty() && (!counted || counted(row)))
            sum += number(grid, row, discountCol).value_or(0);
    return sum;
}

// Null pointers are dropped, so a screen that lacks one of its save buttons hands back just the
// ones it has.
std::vector<QAbstractButton*> buttons(std::initializer_list<QAbstractButton*> all) {
    std::vector<QAbstractButton*> found;
    for (QAbstractButton* b : all)
        if (b)
            found.push_back(b);
    return found;
}

// The columns of a request grid the rule reads; -1 where the screen has none.
struct RequestColumns {
    // Every field is a grid column index; -1 marks a column the screen lacks, which cell() then
    // reads as empty.
    int code, state, issued, amount, unitPrice, mark, oldAmount, fixedCharge, posted;
};

// A request line's amount: its issued quantity at its unit price as shown (a price changed by hand
// shows there too); a line the senior discount marks keeps that amount as the one the discount
// started from. Lines of a fixed charge, cancelled or delayed, or without numbers are not read by
// the rule.
ShownScreen readRequestGrid(const FlexGrid& grid, const RequestColumns& c, const QLabel* total, bool withRule) {
    // lineGrid points into the window's own grid, so it is only good while that window lives.
    ShownScreen shown;
    shown.lineGrid = &grid;
    for (int row = 1; row < grid.rows(); ++row) {
        const QString code = Trim(cell(grid, row, c.code));
        const QString state = cell(grid, row, c.state);
        const std::optional<double> issued = number(grid, row, c.issued);
        const std::optional<double> amount = number(grid, row, c.amount);
        // The lines' total takes every row with a numeric amount, including cancelled, delayed,
        // already posted and uncoded rows, because the total label on these screens is compared
        // against all of them.
        if (amount)
            shown.linesTotal += *amount;
        // Every coded row is kept for followLines, even when it is later skipped here, so that
        // line origins follow the whole grid.
        if (!code.isEmpty())
            shown.coded.emplace_back(row, code);
        if (code.isEmpty() || !issued || !amount || state == QLatin1String("CANCELLED") ||
            state == QLatin1String("DELAYED"))
            continue;
        // The amount shown is what a save is expected to post for this line.
        ShownLine line{.row = row, .code = code, .quantity = *issued, .amount = *amount, .posted = *amount};
        // The senior-discount mark is the literal "*"; screens with mark = -1 never have marked
        // lines.
        const bool marked = c.mark >= 0 && cell(grid, row, c.mark) == QLatin1String("*");
        const std::optional<double> fixed = c.fixedCharge >= 0 ? number(grid, row, c.fixedCharge) : std::nullopt;
        const std::optional<double> unit = number(grid, row, c.unitPrice);
        // The price rule is checked only where a unit price is readable and no nonzero fixed
        // charge applies. For example, 3 issued at 12.50 must show 37.50. For a marked line, the
        // compared amount becomes the old-amount cell (0 if unreadable), while posted stays at the
        // discounted amount shown.
        if (withRule && unit && (!fixed || *fixed == 0)) {
            line.ruleAmount = *issued * *unit;
            if (marked)
                line.amount = number(grid, row, c.oldAmount).value_or(0);
        }
        // Lines whose posted column already holds something are not checked or expected in the
        // posting table; screens without such a column keep all lines.
        if (c.posted < 0 || Trim(cell(grid, row, c.posted)).isEmpty())
            shown.lines.push_back(line);
    }
    if (total)
        shown.total = shownNumber(total->text());
    return shown;
}

// A manual line: its quantity at its unit price (the fixed price where the item has one), less
// the discount shown beside it.
struct ManualColumns {
    // Same -1 convention as RequestColumns; gross is carried but not read by readManualGrid.
    int code, quantity, amount, unitPrice, fixedPrice, discount, gross, posted;
};

// The counted filter limits only linesTotal, not which lines are checked. With grossPosted, a line
// is expected to post before its discount, and that discount is expected in billing: amount 90
// with discount 10 posts 100.00 and bills 10.00.
ShownScreen readManualGrid(const FlexGrid& grid, const ManualColumns& c, const std::function<bool(int)>& counted,
                           bool withRule, bool grossPosted) {
    ShownScreen shown;
    shown.lineGrid = &grid;
    for (int row = 1; row < grid.rows(); ++row) {
        const QString code = Trim(cell(grid, row, c.code));
        const std::optional<double> quantity = number(grid, row, c.quantity);
        const std::optional<double> amount = number(grid, row, c.amount);
        if (amount && (!counted || counted(row)))
            shown.linesTotal += *amount;
        if (!code.isEmpty())
            shown.coded.emplace_back(row, code);
        if (code.isEmpty() || !quantity || !amount)
            continue;
        // A screen with no discount column, or a blank discount cell, takes 0.
        const double discount = c.discount >= 0 ? number(grid, row, c.discount).value_or(0) : 0;
        ShownLine line{.row = row, .code = code, .quantity = *quantity, .amount = *amount,
                       .posted = grossPosted ? Round(*amount + discount, 2) : *amount,
                       .billedDiscount = grossPosted ? discount : 0};
        const std::optional<double> fixed = c.fixedPrice >= 0 ? number(grid, row, c.fixedPrice) : std::nullopt;
        // A nonzero fixed price replaces the unit price. For example, 2 at a fixed 50.00 less a
        // 10.00 discount must show 90.00.
        const std::optional<double> unit = fixed && *fixed != 0 ? fixed : number(grid, row, c.unitPrice);
        if (withRule && unit)
            line.ruleAmount = *quantity * *unit - discount;
        // As for request grids, a line with something in its posted column is left out of lines.
        if (c.posted < 0 || Trim(cell(grid, row, c.posted)).isEmpty())
            shown.lines.push_back(line);
    }
    return shown;
}

// Lines the oracle reads by quantity and amount only (their screen's pricing is its own).
ShownScreen readPlainGrid(const FlexGrid& grid, int codeCol, int quantityCol, int amountCol) {
    // With every pricing column at -1, rule checking off and no gross posting, each line is
    // checked only against the posting table, at the amount shown.
    return readManualGrid(grid, {codeCol, quantityCol, amountCol, -1, -1, -1, -1, -1}, {}, false, false);
}

template <class Screen>
Screen* as(QWidget& w) {
    // Gives null for any other widget type, which is how each reader turns down windows that are
    // not its screen.
    return dynamic_cast<Screen*>(&w);
}

} // namespace shownisbilled

// Built once and never changed. Its order matters in three ways: screenOf takes the first reader
// that accepts a window, lastIds returns one id per entry in this order, and checkPosted finds a
// screen's index by pointer difference into this vector.
const std::vector<ChargingScreen>& ChargingScreens() {
    using namespace shownisbilled;
    static const std::vector<ChargingScreen> screens = {
        {"in-patient requests",
         [](QWidget& w) -> std::optional<ShownScreen> {
             // The reader returns nothing when the window is some other type or its grid is not
             // yet built.
             auto* s = as<frmCommEntry>(w);
             if (!s || !s->grdItemList)
                 return std::nullopt;
             using C = frmCommEntry;
             // lblPatInfo[6] is read as the screen's total and [7] as its patient. The senior mark
             // and old amount take part in the price rule here.
             ShownScreen shown = readRequestGrid(*s->grdItemList,
                                                 {C::kColCode, C::kColDosage, C::kColIssued, C::kColAmount,
                                                  C::kColSellPriceIn, C::kColMark, C::kColOldAmount, C::kColFixedCharge,
                                                  C::kColPosted},
                                                 s->lblPatInfo[6], true);
             shown.saves = buttons({s->cmdSave, s->cmdPrintSave});
             // A box the screen needs filled, and the text to give it, handed out through
             // askedBoxesOf.
             shown.asked.push_back({s->txtDocCode, QStringLiteral("D001")});
             shown.patient = s->lblPatInfo[7]->text();
             return shown;
         }},
        {"out-patient requests",
         [](QWidget& w) -> std::optional<ShownScreen> {
             auto* s = as<frmCommEntryOP>(w);
             if (!s || !s->grdItemList)
                 return std::nullopt;
             using C = frmCommEntryOP;
             // This screen has no mark column, so its lines always compare the amount shown with
             // the rule.
             ShownScreen shown = readRequestGrid(*s->grdItemList,
                                                 {C::kColCode, C::kColDosage, C::kColIssued, C::kColAmount,
                                                  C::kColUnitPrice, -1, C::kColOldAmount, C::kColFixedCharge,
                                                  C::kColPosted},
                                                 s->lblPatInfo[6], true);
             shown.saves = buttons({s->cmdSave, s->cmdPrintSave});
             shown.asked.push_back({s->txtDocCode, QStringLiteral("D001")});
             shown.patient = s->lblPatInfo[7]->text();
             return shown;
         }},
        {"take-home medicines",
         [](QWidget& w) -> std::optional<ShownScreen> {
             auto* s = as<frmCommEntryPres>(w);
             if (!s || !s->flexMSEntry)
                 return std::nullopt;
             using C = frmCommEntryPres;
             // Same layout as the in-patient request grid, on this screen's own grid and save
             // buttons.
             ShownScreen shown = readRequestGrid(*s->flexMSEntry,
                                                 {C::kColCode, C::kColDosage, C::kColIssued, C::kColAmount,
                                                  C::kColSellPriceIn, C::kColMark, C::kColOldAmount, C::kColFixedCharge,
                                                  C::kColPosted},
                                                 s->lblPatInfo[6], true);
             shown.saves = buttons({s->cmdSave, s->cmdPinrtPresSave});
             shown.asked.push_back({s->txtDocCode, QStringLiteral("D001")});
             shown.patient = s->lblPatInfo[7]->text();
             return shown;
         }},
        {"manual posting, in-patient",
         [](QWidget& w) -> std::optional<ShownScreen> {
             auto* s = as<frmEntry>(w);
             if (!s)
                 return std::nullopt;
             using C = frmEntry;
             // This reader returns no total list; only the patient label's total is compared with
             // the lines.
             ShownScreen shown = readManualGrid(*s->grdItemList,
                                                {C::colCode, C::colQuantity, C::colAmount, C::colUnitPrice,
                                                 C::colFixedCharge, -1, -1, C::colPosted},
                                                {}, true, false);
             shown.total = shownNumber(s->lblPatInfo[6]->text());
             shown.saves = buttons({s->cmdSave, s->cmdPrintSave});
             shown.asked.push_back({s->txtDocCode, QStringLiteral("D001")});
             // entry and aLine give a grid and the cells, by column, that make up one line of
             // input on this screen.
             shown.entry = s->chargeGrid();
             shown.aLine = {{C::colCode, QStringLiteral("D0001")}, {C::colDosage, QStringLiteral("TID")}};
             shown.patientBox = s->txtFind;
             shown.findPatient = s->cmdFind;
             return shown;
         }},
        {"manual posting, out-patient",
         [](QWidget& w) -> std::optional<ShownScreen> {
             auto* s = as<frmEntryOP>(w);
             if (!s)
                 return std::nullopt;
             using C = frmEntryOP;
             ShownScreen shown = readManualGrid(*s->grdItemList,
                                                {C::colCode, C::colQuantity, C::colAmount, -1, -1, -1, -1, C::colPosted},
                                                {}, false, false);
             // Here the single total compared is the Gross label, and the three totals are checked
             // against the lines as well; the price rule is off.
             shown.total = shownNumber(s->lblGross->text());
             addLineTotals(shown, s->lblGross, s->lblDiscount, s->lblNet,
                           lineDiscounts(*s->grdItemList, C::colCode, C::colDiscount));
             shown.saves = buttons({s->cmdSave, s->cmdPrintSave});
             shown.asked.push_back({s->txtDocCode, QStringLiteral("D001")});
             shown.entry = s->chargeGrid();
             shown.aLine = {{C::colCode, QStringLiteral("D0001")}, {C::colDosage, QStringLiteral("TID")}};
             shown.patientBox = s->txtIDNum;
             return shown;
         }},
        {"employee medicines",
         [](QWidget& w) -> std::optional<ShownScreen> {
             auto* s = as<frmEmployee>(w);
             if (!s)
                 return std::nullopt;
             using C = frmEmployee;
             // Rows CanSaveRow rejects are left out of both the lines' total and the discounts,
             // but still appear in lines.
             const FlexGrid& grid = *s->flexMSEntry;
             ShownScreen shown = readManualGrid(
                 grid, {C::colCode, C::colQuantity, C::colAmount, C::colUnitPrice, C::colFixedPrice, C::colDiscount, C::colGross, -1},
                 [s](int row) { return s->CanSaveRow(row); }, true, true);
             // An MDRP item keeps its list price whatever fixed price the item has.
             for (ShownLine& line : shown.lines)
                 if (cell(grid, line.row, C::colMDRP) == QLatin1String("1"))
                     if (const std::optional<double> unit = number(grid, line.row, C::colUnitPrice))
                         line.ruleAmount = line.quantity * *unit - line.billedDiscount;
             // Net is what the lines' amounts add up to on this screen, so it stands as the
             // compared total.
             shown.total = shownNumber(s->lblNet->text());
             addLineTotals(shown, s->lblGross, s->lblDiscount, s->lblNet,
                           lineDiscounts(grid, C::colCode, C::colDiscount, [s](int row) { return s->CanSaveRow(row); }));
             shown.saves = buttons({s->cmdSave, s->cmdPrintSave});
             shown.entry = s->chargeGrid();
             shown.aLine = {{C::colCode, QStringLiteral("D0001")}, {C::colDosage, QStringLiteral("TID")},
                            {C::colQuantity, QStringLiteral("2")}};
             shown.patientBox = s->txtIDNum;
             shown.findPatient = s->cmdHospNum;
             return shown;
         }},
        {"cash assessment",
         [](QWidget& w) -> std::optional<ShownScreen> {
             auto* s = as<frmCashEntry>(w);
             if (!s)
                 return std::nullopt;
             using C = frmCashEntry;
             // The lines' total is rounded before comparing, as the total box holds a two-place
             // figure.
             ShownScreen shown = readPlainGrid(*s->grdItemList, C::colCode, C::colQuantity, C::colAmount);
             shown.total = shownNumber(s->txtTotal->text());
             shown.linesTotal = Round(shown.linesTotal, 2);
             // The sales invoice takes this discount beside the lines that carry it.
             addTotal(shown, "Discount", s->txtDiscount, lineDiscounts(*s->grdItemList, C::colCode, C::colDiscount));
             shown.saves = buttons({s->cmdSave, s->cmdPrintSave});
             shown.entry = s->chargeGrid();
             shown.aLine = {{C::colCode, QStringLiteral("D0001")}, {C::colQuantity, QStringLiteral("2")}};
             return shown;
         },
         {"billing.tbCashAssessment", "RefNum", "1 = 1", nullptr, nullptr, nullptr, nullptr}},
        {"cash sale",
         [](QWidget& w) -> std::optional<ShownScreen> {
             auto* s = as<frmEntryCash>(w);
             if (!s)
                 return std::nullopt;
             using C = frmEntryCash;
             const FlexGrid& grid = *s->flexMSEntry;
             // Lines whose type-discount cell is blank keep no rule amount and are checked only
             // against the posting.
             ShownScreen shown = readPlainGrid(grid, C::colCode, C::colQuantity, C::colAmount);
             // A type A or B discount is taken from the amount the line was entered at.
             for (ShownLine& line : shown.lines)
                 if (const std::optional<double> discount = number(grid, line.row, C::colTypeDiscount))
                     line.ruleAmount = Round(number(grid, line.row, C::colEntryAmount).value_or(0) - *discount, 2);
             shown.total = shownNumber(s->lblTotal->text());
             addTotal(shown, "Discount", s->lblDiscount, lineDiscounts(grid, C::colCode, C::colTypeDiscount));
             // This screen's only save button here is print-and-save.
             shown.saves = buttons({s->cmdPrintSave});
             shown.entry = s->chargeGrid();
             shown.waitingCol = C::colCode;
             // Rows marked "*" in the waiting column are collected, by grid row, along with the
             // column that holds their code.
             for (int row = 1; row < grid.rows(); ++row)
                 if (Trim(cell(grid, row, C::colWaiting)) == QLatin1String("*"))
                     shown.waitingRows.push_back(row);
             // Drug lines are sold from the main pharmacy; other lines from the session's location.
             shown.fixedLocation = [g = &grid](int row) {
                 return IsDrugClass(Trim(cell(*g, row, C::colClass))) ? kMainPharmacyLocation : QString();
             };
             return shown;
         }},
        {"unit dose",
         [](QWidget& w) -> std::optional<ShownScreen> {
             auto* s = as<frmUDEntry>(w);
             if (!s || !s->flexMSEntry)
                 return std::nullopt;
             using C = frmUDEntry;
             // The issued column stands as the quantity, with no fixed price, discount or posted
             // column.
             ShownScreen shown = readManualGrid(*s->flexMSEntry,
                                                {C::kColCode, C::kColIssued, C::kColAmount, C::kColUnitPrice, -1, -1,
                                                 -1, -1},
                                                {}, true, false);
             shown.total = shownNumber(s->lblPatInfo[6]->text());
             shown.saves = buttons({s->cmdSave, s->cmdPrintSave});
             shown.patient = s->lblPatInfo[7]->text();
             return shown;
         }},
        {"company medicines, in-patient",
         [](QWidget& w) -> std::optional<ShownScreen> {
             auto* s = as<frmEntryMarkup>(w);
             if (!s || !s->flexMSEntry)
                 return std::nullopt;
             using C = CompanyMarkupScreen;
             ShownScreen shown = readManualGrid(*s->flexMSEntry,
                                                {C::colCode, C::colQuantity, C::colAmount, C::colUnitPrice, -1, -1, -1,
                                                 -1},
                                                {}, true, false);
             // Two boxes must be filled on this screen, the markup and the doctor code.
             shown.total = shownNumber(s->lblPatInfo[6]->text());
             shown.saves = buttons({s->cmdSave, s->cmdPrintSave});
             shown.asked.push_back({s->txtMarkUp, QStringLiteral("10")});
             shown.asked.push_back({s->txtDocCode, QStringLiteral("D001")});
             shown.entry = s->chargeGrid();
             shown.aLine = {{C::colCode, QStringLiteral("D0001")}, {C::colDosage, QStringLiteral("TID")},
                            {C::colQuantity, QStringLiteral("2")}};
             // grid and priceCol hand out the grid and the column holding each line's amount.
             shown.grid = s->flexMSEntry;
             shown.priceCol = C::colAmount;
             shown.patientBox = s->txtFind;
             shown.findPatient = s->cmdFind;
             return shown;
         }},
        {"company medicines, out-patient",
         [](QWidget& w) -> std::optional<ShownScreen> {
             auto* s = as<frmEntryOPMarkUp>(w);
             if (!s || !s->flexMSEntry)
                 return std::nullopt;
             using C = frmEntryOPMarkUp;
             const FlexGrid& grid = *s->flexMSEntry;
             ShownScreen shown = readManualGrid(grid,
                                                {C::colCode, C::colQuantity, C::colAmount, C::colUnitPrice, -1,
                                                 C::colDiscount, -1, -1},
                                                {}, true, false);
             // No single total is set here; the Gross, Discount and Net labels are each checked
             // against the lines instead.
             addLineTotals(shown, s->lblGross, s->lblDiscount, s->lblNet, lineDiscounts(grid, C::colCode, C::colDiscount));
             shown.saves = buttons({s->cmdSave, s->cmdPrintSave});
             shown.asked.push_back({s->txtMarkUp, QStringLiteral("10")});
             shown.asked.push_back({s->txtDocCode, QStringLiteral("D001")});
             shown.entry = s->chargeGrid();
             shown.aLine = {{C::colCode, QStringLiteral("D0001")}, {C::colDosage, QStringLiteral("TID")},
                            {C::colQuantity, QStringLiteral("2")}};
             shown.patientBox = s->txtHospNum;
             shown.grid = s->flexMSEntry;
             shown.priceCol = C::colAmount;
             return shown;
         }},
        {"returns and corrections",
         [](QWidget& w) -> std::optional<ShownScreen> {
             auto* s = as<ReturnScreen>(w);
             if (!s)
                 return std::nullopt;
             using C = ReturnScreen;
             // Amounts are only checked against what the save posts, in the stock card rows the
             // condition selects.
             ShownScreen shown = readPlainGrid(*s->flexMSEntry, C::colCode, C::colQuantity, C::colAmount);
             shown.saves = buttons({s->cmdSave, s->cmdPrintSave});
             shown.asked.push_back({s->txtDocCode, QStringLiteral("D001")});
             shown.patientBox = s->txtFind;
             shown.findPatient = s->cmdFind;
             // Enter on an empty code lists the patient's issues to take one back from.
             shown.entry = s->chargeGrid();
             // An empty code in the line cells drives the listing the comment above describes,
             // rather than a typed item.
             shown.aLine = {{C::colCode, QString()}, {C::colQuantity, QStringLiteral("1")}};
             return shown;
         },
         {"tbInvStockCard", "CreditMemoNum", "SummaryCode IN ('PC', 'PA')"}},
        {"station returns",
         [](QWidget& w) -> std::optional<ShownScreen> {
             auto* s = as<frmPostReturn>(w);
             if (!s || !s->flexMSEntry)
                 return std::nullopt;
             using C = frmPostReturn;
             // The returned quantity stands as the line's quantity; rows CanSaveRow rejects are
             // left out of the total only.
             ShownScreen shown = readManualGrid(*s->flexMSEntry, {C::colCode, C::colReturned, C::colAmount, -1, -1, -1, -1, -1},
                                                [s](int row) { return s->CanSaveRow(row); }, false, false);
             shown.total = shownNumber(s->txtTotal->text());
             shown.saves = buttons({s->cmdSave, s->cmdPrintSave});
             shown.asked.push_back({s->txtRemarks, QStringLiteral("RETURNED UNUSED")});
             return shown;
         },
         {"tbInvStockCard", "CreditMemoNum", "SummaryCode IN ('PC', 'PA')"}},
        {"credit advise",
         [](QWidget& w) -> std::optional<ShownScreen> {
             auto* s = as<frmReturnCash>(w);
             if (!s || !s->flexMSEntry)
                 return std::nullopt;
             using C = frmReturnCash;
             const FlexGrid& grid = *s->flexMSEntry;
             ShownScreen shown = readPlainGrid(grid, C::colCode, C::colQuantity, C::colAmount);
             // Giving each line a unit price and discount makes checkPosted also match the posted
             // UnitPrice and DiscountAmount columns, and print them in failures.
             for (ShownLine& line : shown.lines) {
                 line.unitPrice = number(grid, line.row, C::colUnitPrice).value_or(0);
                 line.discount = number(grid, line.row, C::colDiscount).value_or(0);
             }
             shown.total = shownNumber(s->lblTotal->text());
             shown.saves = buttons({s->cmdSave, s->cmdPrintSave});
             shown.patientBox = s->txtORNumber;
             shown.findPatient = s->cmdORNumber;
             // The find box here takes a receipt number instead of a patient id.
             shown.looksUpReceipt = true;
             // Enter on an empty code lists the receipt's lines to take one back from.
             shown.entry = s->chargeGrid();
             shown.aLine = {{C::colCode, QString()}, {C::colQuantity, QStringLiteral("1")}};
             return shown;
         },
         {"billing.tbCashCreditAdvise", "AdviseNo", "1 = 1", "UnitPrice", "DiscountAmount", nullptr, nullptr}},
    };
    return screens;
}

// checkedThrough_ starts at the tables' current last ids, so rows posted before the oracle existed
// are never checked. The chooser watch calls back into this object and is owned by it, so it
// cannot outlive it.
ShownIsBilledOracle::ShownIsBilledOracle(Connection& c)
    : c_(c), chooserWatch_(std::make_unique<shownisbilled::LocationChooserWatch>([this] { chooserShown(); })) {
    checkedThrough_ = lastIds();
}

ShownIsBilledOracle::~ShownIsBilledOracle() = default;

// Walks from the innermost open action outward and stops at the first one on a charging screen.
// The current row is re-read from the window now, since its grid may have changed after before().
void ShownIsBilledOracle::chooserShown() {
    // The chooser comes up as a line's item is entered, on the grid's current row.
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
        if (!it->screen)
            continue;
        if (const std::optional<ShownScreen> shown = shownOn(it->window); shown && shown->lineGrid)
            it->chooserRows.push_back(shown->lineGrid->row());
        return;
    }
}

// A null or hidden window is no screen. On success, the reader's ShownScreen is moved into *shown
// when the caller asks for it.
const ChargingScreen* ShownIsBilledOracle::screenOf(QWidget* window, std::optional<ShownScreen>* shown) {
    if (!window || !window->isVisible())
        return nullptr;
    for (const ChargingScreen& screen : ChargingScreens())
        if (std::optional<ShownScreen> read = screen.read(*window)) {
            if (shown)
                *shown = std::move(read);
            return &screen;
        }
    return nullptr;
}

// The last id of each screen's posting table, then of billing's charges.
std::vector<qint64> ShownIsBilledOracle::lastIds() {
    std::vector<qint64> ids;
    for (const ChargingScreen& screen : ChargingScreens())
        ids.push_back(c_.query(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM %1").arg(QLatin1String(screen.posted.table)))
                          .value(0)
                          .toLongLong());
    ids.push_back(c_.query(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM billing.tbBillCharges")).value(0).toLongLong());
    return ids;
}

// Counts the whole posting table, not just rows since a snapshot; a window that is no charging
// screen gives 0.
qint64 ShownIsBilledOracle::postedRows(QWidget* window) {
    const ChargingScreen* screen = screenOf(window);
    if (!screen)
        return 0;
    return c_.query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(screen->posted.table))).value(0).toLongLong();
}

// An empty list both for windows that are not charging screens and for screens with no save
// button.
std::vector<QAbstractButton*> ShownIsBilledOracle::savesOf(QWidget* window) {
    std::optional<ShownScreen> shown;
    if (!screenOf(window, &shown) || !shown)
        return {};
    return shown->saves;
}

// The window's ShownScreen as read right now; empty when no reader accepts it.
std::optional<ShownScreen> ShownIsBilledOracle::shownOn(QWidget* window) {
    std::optional<ShownScreen> shown;
    screenOf(window, &shown);
    return shown;
}

// An empty list for windows that are not charging screens or that ask for no boxes.
std::vector<std::pair<QLineEdit*, QString>> ShownIsBilledOracle::askedBoxesOf(QWidget* window) {
    std::optional<ShownScreen> shown;
    if (!screenOf(window, &shown) || !shown)
        return {};
    return shown->asked;
}

// Drops records of windows Qt has destroyed. The first time a window is seen, it gets a record and
// a ClosingWatch on the record's flag. A set flag means the window was closed since the last look,
// so every line is treated as taken anew.
void ShownIsBilledOracle::followLines(QWidget* window, ShownScreen& shown, const std::vector<int>& chooserRows) {
    std::erase_if(origins_, [](const WindowLines& kept) { return kept.window.isNull(); });
    auto kept = std::find_if(origins_.begin(), origins_.end(), [window](const WindowLines& k) { return k.window == window; });
    if (kept == origins_.end()) {
        // The record holds the only strong reference to the flag; the watch gets a weak one.
        kept = origins_.insert(origins_.end(), {QPointer<QWidget>(window), std::make_shared<bool>(false), {}});
        new shownisbilled::ClosingWatch(*window, kept->closedSince);
    }
    if (*kept->closedSince) {
        kept->lines.clear();
        *kept->closedSince = false;
    }
    // The screen's patient label wins. Otherwise the patient box is read, but not while it has
    // focus, since half-typed text would stamp new lines with a wrong patient.
    QString patient = Trim(shown.patient);
    if (patient.isEmpty() && shown.patientBox && !shown.patientBox->hasFocus())
        patient = Trim(shown.patientBox->text());
    // A line is the one seen before when its code comes next in the same order: lines removed
    // or inserted move the rows of the others, not their origins.
    std::vector<std::pair<int, QString>> coded = shown.coded;
    // Falls back to the checked lines when the reader supplied no coded rows.
    if (coded.empty())
        for (const ShownLine& line : shown.lines)
            coded.emplace_back(line.row, line.code);
    const std::vector<LineOrigin>& seen = kept->lines;
    std::vector<LineOrigin> now;
    QMap<int, LineOrigin> byRow;
    // Matching is a forward, in-order search. With A, B, C seen before and A, C now, A takes the
    // first entry and C skips B to take the third. With C, A now, C takes the third and A,
    // searched only after it, becomes a new line.
    size_t next = 0;
    for (const auto& [row, shownCode] : coded) {
        const QString code = Trim(shownCode);
        size_t k = next;
        while (k < seen.size() && seen[k].code.compare(code, Qt::CaseInsensitive) != 0)
            ++k;
        // A line with no fixed place of its own is taken at the session's location.
        const QString fixed = shown.fixedLocation ? shown.fixedLocation(row) : QString();
        const QString location = Trim(fixed.isEmpty() ? gLocationID : fixed);
        // A new line is stamped with the patient and place current now; a place that comes out
        // empty leaves takenAt empty.
        LineOrigin origin{code, patient, location.isEmpty() ? QStringList() : QStringList{location}};
        if (k < seen.size()) {
            origin = seen[k];
            next = k + 1;
            // Its item entered again after a place was chosen: found there, the line is taken
            // there; the screen does not show which, so either place is where it was taken.
            if (std::find(chooserRows.begin(), chooserRows.end(), row) != chooserRows.end() && !location.isEmpty() &&
                !origin.takenAt.isEmpty() && !origin.takenAt.contains(location))
                origin.takenAt << location;
        }
        // Rows without a code get no entry, so below they read back a default origin, with no
        // patient and no place.
        byRow[row] = origin;
        now.push_back(std::move(origin));
    }
    for (ShownLine& line : shown.lines) {
        const LineOrigin origin = byRow.value(line.row);
        line.takenFor = origin.takenFor;
        line.takenAt = origin.takenAt;
    }
    // The origins now become the order the next call matches against.
    kept->lines = std::move(now);
}

// Answers are cached, negative ones too, so each id is queried once per oracle. An empty id is
// never looked up; an id is a patient when either patient table holds it.
bool ShownIsBilledOracle::isPatientId(const QString& id) {
    if (id.isEmpty())
        return false;
    if (!patientIds_.contains(id))
        patientIds_[id] = !c_.query(QStringLiteral("SELECT 1 FROM patient_data.tbPatient WHERE IDNum = ? UNION ALL "
                                                   "SELECT 1 FROM patient_data.tbOutPatient WHERE IDNum = ?"),
                                    {id, id})
                               .isEmpty();
    return patientIds_.value(id);
}

// A snapshot is pushed even for windows that are not charging screens, so that each after() pops
// the one its before() pushed. Origins are recorded here, with the patient shown before the
// action.
void ShownIsBilledOracle::before(QWidget* window) {
    Snapshot snapshot;
    snapshot.window = window;
    snapshot.screen = screenOf(window, &snapshot.shown);
    if (snapshot.screen) {
        snapshot.lastIds = lastIds();
        followLines(window, *snapshot.shown);
    }
    stack_.push_back(std::move(snapshot));
}

// Three checks on the screen as it stands: each line's amount against its price rule, the single
// total against the lines' total, and each labelled total against its share of the lines.
QStringList ShownIsBilledOracle::checkLines(const ChargingScreen& screen, const ShownScreen& shown) {
    using namespace shownisbilled;
    QStringList failures;
    // Lines without a rule amount, such as plain grids or fixed-charge lines, are not checked
    // here.
    for (const ShownLine& line : shown.lines)
        if (line.ruleAmount && !roundsTo(*line.ruleAmount, line.amount))
            failures << QStringLiteral("%1, line %2 (%3): the amount shown is %4, its quantity %5 and price make %6")
                            .arg(QLatin1String(screen.name))
                            .arg(line.row)
                            .arg(line.code, Format(line.amount, QStringLiteral("0.00")), Text(line.quantity),
                                 Format(*line.ruleAmount, QStringLiteral("0.00")));
    // Screens that set no total skip this comparison.
    if (shown.total && !sameMoney(*shown.total, shown.linesTotal))
        failures << QStringLiteral("%1: the total shown is %2, its lines add up to %3")
                        .arg(QLatin1String(screen.name), Format(*shown.total, QStringLiteral("0.00")),
                             Format(shown.linesTotal, QStringLiteral("0.00")));
    for (const ShownTotal& total : shown.totals)
        if (!sameMoney(total.shown, total.lines))
            failures << QStringLiteral("%1: %2 shows %3, its lines make %4")
                            .arg(QLatin1String(screen.name), total.name, Format(total.shown, QStringLiteral("0.00")),
                                 Format(total.lines, QStringLiteral("0.00")));
    return failures;
}

// snapshot.screen points into the static screens vector, so its pointer difference gives the index
// into lastIds and checkedThrough_.
QStringList ShownIsBilledOracle::checkPosted(const Snapshot& snapshot) {
    using namespace shownisbilled;
    QStringList failures;
    const std::vector<ChargingScreen>& screens = ChargingScreens();
    const size_t which = size_t(snapshot.screen - screens.data());
    const PostedTable& table = snapshot.screen->posted;
    // Taking the larger of the two ids keeps rows that an inner, already finished action checked
    // from being checked again here.
    const qint64 after = std::max(snapshot.lastIds[which], checkedThrough_[which]);
    // Missing columns become constant SQL expressions, so the SELECT keeps the same nine columns
    // for every table.
    const QString unitPriceCol = table.unitPrice ? QLatin1String(table.unitPrice) : QLatin1String("0");
    const QString discountCol = table.discount ? QLatin1String(table.discount) : QLatin1String("0");
    const QString patientCol = table.patient ? QLatin1String(table.patient) : QLatin1String("''");
    const QString locationCol = table.location ? QLatin1String(table.location) : QLatin1String("''");
    const Recordset rows = c_.query(QStringLiteral("SELECT id, %1, ItemID, Quantity, Amount, %4, %5, COALESCE(%6, ''), "
                                                   "COALESCE(%7, '') FROM %2 WHERE id > ? AND %3 ORDER BY id")
                                        .arg(QLatin1String(table.document), QLatin1String(table.table),
                                             QLatin1String(table.condition), unitPriceCol, discountCol, patientCol, locationCol),
                                    {after});
    // When nothing was posted, nothing else is checked either: no billing, no slip.
    if (rows.recordCount() == 0)
        return failures;
    const QString name = QLatin1String(snapshot.screen->name);
    // Each shown line can match one posted row and is erased once matched, so two equal posted
    // rows need two equal shown lines.
    std::vector<ShownLine> unmatched = snapshot.shown ? snapshot.shown->lines : std::vector<ShownLine>{};
    QStringList shownText;
    for (const ShownLine& line : unmatched)
        shownText << QStringLiteral("%1 x %2%4 = %3")
                         .arg(line.code, Text(line.quantity), Format(line.posted, QStringLiteral("0.00")),
                              line.unitPrice ? QStringLiteral(" at %1 less %2").arg(Format(*line.unitPrice, QStringLiteral("0.00")),
                                                                                  Format(line.discount.value_or(0), QStringLiteral("0.00")))
                                             : QString());
    QMap<QString, double> discountByDocument;
    QMap<QString, QStringList> postedByDocument;
    for (int r = 0; r < rows.recordCount(); ++r) {
        const QString document = Trim(Text(rows.valueAt(r, 1)));
        const QString item = Trim(Text(rows.valueAt(r, 2)));
        // Magnitudes are compared, so a return posted as −2 and −30.00 matches a shown line of 2
        // at 30.00.
        const double quantity = std::fabs(rows.valueAt(r, 3).toDouble());
        const double amount = std::fabs(rows.valueAt(r, 4).toDouble());
        const double unitPrice = std::fabs(rows.valueAt(r, 5).toDouble());
        const double discount = std::fabs(rows.valueAt(r, 6).toDouble());
        postedByDocument[document] << QStringLiteral("%1|%2|%3").arg(item, Text(quantity), Format(amount, QStringLiteral("0.00")));
        const auto match = std::find_if(unmatched.begin(), unmatched.end(), [&](const ShownLine& line) {
            // Code case-insensitively, exact quantity and posted amount must all agree. Unit price
            // and discount are compared only when both the table and the line carry them.
            return line.code.compare(item, Qt::CaseInsensitive) == 0 && std::fabs(line.quantity - quantity) < 1e-9 &&
                   sameMoney(line.posted, amount) && (!table.unitPrice || !line.unitPrice || sameMoney(*line.unitPrice, unitPrice)) &&
                   (!table.discount || !line.discount || sameMoney(*line.discount, discount));
        });
        if (match == unmatched.end()) {
            const QString priced = table.unitPrice ? QStringLiteral(" at %1 less %2").arg(Format(unitPrice, QStringLiteral("0.00")),
                                                                                          Format(discount, QStringLiteral("0.00")))
                                                   : QString();
            failures << QStringLiteral("%1: %2 %3 posted %4 x %5%8 = %6, which the screen did not show (it showed: %7)")
                            .arg(QLatin1String(snapshot.screen->name), QLatin1String(table.document), document, item,
                                 Text(quantity), Format(amount, QStringLiteral("0.00")), shownText.join(QStringLiteral("; ")), priced);
            continue;
        }
        // The line goes to the patient and the stock of the place it was taken for, whoever and
        // wherever the screen shows when it is saved.
        const QString postedFor = Trim(Text(rows.valueAt(r, 7)));
        const QString postedAt = Trim(Text(rows.valueAt(r, 8)));
        // The patient is checked only when the line's recorded patient is a known patient id, so
        // free text in the patient box is not held against the posting.
        if (table.patient && isPatientId(match->takenFor) && postedFor.compare(match->takenFor, Qt::CaseInsensitive) != 0)
            failures << QStringLiteral("%1: %2 %3 posted %4 for %5, the line was taken for %6")
                            .arg(QLatin1String(snapshot.screen->name), QLatin1String(table.document), document, item,
                                 postedFor, match->takenFor);
        // A line with no recorded place is not checked; one with two recorded places passes at
        // either.
        if (table.location && !match->takenAt.isEmpty() && !match->takenAt.contains(postedAt))
            failures << QStringLiteral("%1: %2 %3 moved the stock of %4 at location %5, the line was taken at %6")
                            .arg(QLatin1String(snapshot.screen->name), QLatin1String(table.document), document, item,
                                 postedAt, match->takenAt.join(QStringLiteral(" or ")));
        // Rows that matched no line add no discount, so their documents expect none billed.
        discountByDocument[document] += match->billedDiscount;
        unmatched.erase(match);
    }
    // Billing takes the discounts the lines showed beside them, and the slip printed lists what was posted.
    for (auto it = postedByDocument.constBegin(); it != postedByDocument.constEnd(); ++it) {
        const QString& document = it.key();
        ++documents_[name];
        // Sums billing credits after the snapshot's billing id for this document. Lines showing
        // billed discounts of 5.00 and 10.00 must bring 15.00 of credits.
        const double billed = c_.query(QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM billing.tbBillCharges "
                                                      "WHERE id > ? AND RefNum = ? AND DrCr = 'C'"),
                                       {snapshot.lastIds.back(), document})
                                  .value(0)
                                  .toDouble();
        if (!sameMoney(billed, discountByDocument.value(document)))
            failures << QStringLiteral("%1: %2 billed a discount of %3, the lines showed %4")
                            .arg(QLatin1String(snapshot.screen->name), document, Format(billed, QStringLiteral("0.00")),
                                 Format(discountByDocument.value(document), QStringLiteral("0.00")));
        // Sorted item|quantity|amount entries, so order does not matter when comparing with the
        // slip.
        QStringList posted = it.value();
        posted.sort();
        const Recordset staged = c_.query(QStringLiteral("SELECT COALESCE(UserID, ''), ItemID, Quantity, Amount FROM "
                                                         "tbPharmaChargePrint WHERE RefNum = ? ORDER BY id"),
                                          {document});
        QMap<QString, QStringList> printed;
        for (int r = 0; r < staged.recordCount(); ++r) {
            const QString item = Trim(Text(staged.valueAt(r, 1)));
            // Staged rows for items not in this posting are skipped, as the note beside this says.
            if (!posted.join(u'\n').contains(item + u'|'))
                continue;  // the discount line beside the items
            // Grouped by the user they were staged under; each user's slip must list exactly the
            // whole posting.
            printed[Text(staged.valueAt(r, 0))]
                << QStringLiteral("%1|%2|%3").arg(item, Text(std::fabs(staged.valueAt(r, 2).toDouble())),
                                                  Format(std::fabs(staged.valueAt(r, 3).toDouble()), QStringLiteral("0.00")));
        }
        for (auto p = printed.begin(); p != printed.end(); ++p) {
            p.value().sort();
            if (p.value() != posted)
                failures << QStringLiteral("%1: the slip %2 staged under %3 prints %4, the save posted %5")
                                .arg(QLatin1String(snapshot.screen->name), document, p.key(),
                                     p.value().join(QStringLiteral("; ")), posted.join(QStringLiteral("; ")));
        }
    }
    return failures;
}

// With no open action, nothing is checked. Posted rows are read first and checkedThrough_ moved
// past them; then the window as it stands now is counted, its line origins followed, and its
// amounts and totals checked.
QStringList ShownIsBilledOracle::after(QWidget* window, const QStringList& told) {
    if (stack_.empty())
        return {};
    const Snapshot snapshot = std::move(stack_.back());
    stack_.pop_back();
    QStringList failures;
    if (snapshot.screen) {
        failures << checkPosted(snapshot);
        checkedThrough_ = lastIds();
    }
    std::optional<ShownScreen> shown;
    if (const ChargingScreen* screen = screenOf(window, &shown)) {
        ++actions_[QLatin1String(screen->name)];
        // Chooser rows apply only when the action ended on the same window it started on, since
        // row numbers mean nothing on another grid.
        followLines(window, *shown, snapshot.window == window ? snapshot.chooserRows : std::vector<int>{});
        failures << checkLines(*screen, *shown);
        // A message told to the user about a failed print, after a successful post, records this
        // window in printFailedOn_.
        for (const QString& box : told)
            if (box.contains(QLatin1String(" was posted but could not be printed")))
                printFailedOn_ = window;
    }
    return failures;
}

} // namespace qx::test
