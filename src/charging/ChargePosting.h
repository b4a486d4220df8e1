#pragma once
#include "components/DrugCatalog.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QWidget;

namespace qx {

class Connection;
class FlexGrid;
class NumberSeries;

// The save every charging screen shares: its checks run first, then one transaction claims the
// slip number, posts the lines to the stock card, runs the screen's follow-up statements and
// writes the user log; nothing of it stays when any step fails.

// ---- Checks ----

// Why a save may not go on, as the user is told: the message box and the control that gets the
// focus afterwards.
struct SaveRefusal {
    QString text;   // empty: the check has asked the user already, nothing more is shown
    int style = 0;  // buttons and icon of the message box
    QString title;  // empty: the application's
    QWidget* focus = nullptr;
};

// One check of a save; nullopt when it passes.
using SaveCheck = std::function<std::optional<SaveRefusal>()>;

// Runs the checks in order; the first refusal is shown and given its focus. True when all pass.
bool RunSaveChecks(const std::vector<SaveCheck>& checks);

// Raised by a save's own statements inside its transaction when a line may not be posted after
// all: the save rolls back and the refusal is told as a check's would be.
struct SaveRefused {
    SaveRefusal refusal;
};

// Runs a save for a screen: a SaveRefused is told as its refusal, any other failure as "nothing
// was saved". False when the save failed; the screen then keeps its lines.
bool RunSaveOrTell(const std::function<void()>& save);
// Tells, after a save committed, the lines it did not post because a save of the same patient whose
// confirmation was lost had posted them (RunSaveOrTell and the *OrTell saves tell it themselves).
void TellPostedBefore();

// The lines of a save that posts them itself rather than through PostChargeSlip, named for the
// save's key as PostChargeSlip names its own (item, quantity, price, location). Inside the save's
// transaction: declare() before its first claim of a number; after that claim, each line is asked
// whether a lost save of the same patient and kind posted it already, and is then not posted again
// (TellPostedBefore names it once the save committed).
class SaveLines {
public:
    void add(int row, const QString& item, double quantity, double price, const QString& location);
    // Whom the save is for when its claims name no patient of theirs (SaveKeys::walkIn).
    void setParty(const QString& party) { party_ = party; }
    void declare(Connection& con) const;
    // True: a lost save posted line `index` (in the order added); the caller leaves it out.
    bool postedBefore(qsizetype index);

private:
    struct Line {
        int row = 0;
        QString item, entry;
    };
    std::vector<Line> lines_;
    QString party_;
};

// ---- The save ----

// The stock-card value that names where a line's stock moves.
inline constexpr int kStockCardLocation = 12;

// One line to post: its stock-card values (the slip number is filled in by the save) and what the
// follow-up statements need of it.
struct PostingLine {
    int row = 0;
    DrugCatalog::StockCardArgs args;
    QString itemCode;    // as the line shows it
    QString quantity;    // texts of the line, for the over-stock log
    QString stockOnHand;
    QString overStockChoice;  // "" when no over-stock prompt was answered
    // Where the line's item was taken: its stock moves there. A line without one is refused.
    QString location;
};

struct ChargeSlipSave {
    NumberSeries* series = nullptr;
    DrugCatalog::Drug* drug = nullptr;
    QString idNum;      // the patient the number is claimed for
    QString claimedBy;  // the employee
    QString shownNumber;  // the number of a save that posts no line
    int slipPosition = 5;  // where the slip number goes in the stock-card values
    // The workstation's staged slip rows of the claimed number are cleared under this key before
    // the lines stage theirs; empty: nothing is cleared.
    QString stagingKey;
    std::vector<PostingLine> lines;
    // Reads again, first inside the transaction, the patient's state the screen checked when it
    // loaded; raises SaveRefused when it changed. None: nothing to read again.
    std::function<void(Connection&)> stillChargeable;
    // Statements that belong to the save whether or not it posts a line (same transaction, first).
    std::function<void(Connection&)> beforePosting;
    // Posts the lines under the claimed number in place of the drug component (whose values are
    // then not read).
    std::function<void(Connection&, const QString& slipNumber, const std::vector<PostingLine>&)> postLines;
    // Follow-up statements after the lines are on the stock card (same transaction).
    std::function<void(Connection&, const QString& slipNumber, const std::vector<PostingLine>&)> afterPosting;
    // The user-log line of the save, given the slip number; none when empty or when no line was posted.
    std::function<QString(const QString& slipNumber)> userLog;
};

struct ChargeSlipPosted {
    QString slipNumber;
    std::vector<int> rows;  // the rows posted, to be marked
};

// Posts the save in one transaction: the number is claimed only when there is a line to post,
// each line at its own location (stock-card value 12), and a line that names none refuses the
// whole save. A line a lost save of the patient was found to have posted is not posted again but
// counted in the rows posted (see TellPostedBefore). Errors are raised after everything is rolled
// back.
ChargeSlipPosted PostChargeSlip(Connection& con, const ChargeSlipSave& save);

// Every save that moves stock refuses a line that names no location to move it at (SaveRefused,
// naming the line and its item) rather than moving it at a default place.
void RefuseLineWithoutLocation(int row, const QString& itemCode, const QString& location);

// Posts the slips of one save (its passes) in one transaction, each under its own claimed number,
// then runs `atEnd` on that transaction with what was posted. Nothing of it stays when any step
// fails; the error is raised after the rollback.
std::vector<ChargeSlipPosted> PostChargeSlips(
    Connection& con, const std::vector<ChargeSlipSave>& passes,
    const std::function<void(Connection&, const std::vector<ChargeSlipPosted>&)>& atEnd = {});
// PostChargeSlips for a screen, telling a failure as PostChargeSlipOrTell does.
std::optional<std::vector<ChargeSlipPosted>> PostChargeSlipsOrTell(
    Connection& con, const std::vector<ChargeSlipSave>& passes,
    const std::function<void(Connection&, const std::vector<ChargeSlipPosted>&)>& atEnd = {});

// PostChargeSlip for a screen: a failure is told ("nothing was saved") and answers nothing; the
// screen keeps its lines.
std::optional<ChargeSlipPosted> PostChargeSlipOrTell(Connection& con, const ChargeSlipSave& save);
// Prints what a committed save posted; any failure is told in one plain message, "<document> was
// posted but could not be printed; reprint it from <reprintFrom>." (with kNoReprint: "...; it
// cannot be reprinted.") and the reason, and gives false (what was saved stays), so the caller
// shows no success message after it and goes on.
bool PrintPostedOrTell(const QString& document, const QString& reprintFrom, const std::function<void()>& print);
// The one print-failure path under PrintPostedOrTell, for a print after a write whose words are
// not a posting's: any failure of `print` (a preview's Print included) is told as `whatStands`
// followed by the reason, and gives false.
bool PrintOrTellWhatStands(const QString& whatStands, const std::function<void()>& print);
// PrintPostedOrTell for a save whose user-log line, written with the posting, claims no print:
// once the print has run, one more line tells its outcome ("Printed <document>" or "<document>
// was posted but not printed"), so the log never says a slip printed that did not.
bool PrintPostedAndLogOrTell(const QString& document, const QString& reprintFrom, const std::function<void()>& print);
// Where posted slips and memos are reprinted.
inline const QString kPostedMedicines = QStringLiteral("the posted medicines");
// A document the program has no reprint for (the doctor's prescription after a take-home save).
inline const QString kNoReprint;
// PrintPostedOrTell for a charge slip ("Charge slip <number>").
bool PrintPostedSlipOrTell(const QString& slipNumber, const std::function<void()>& print);
// PrintPostedAndLogOrTell for a charge slip.
bool PrintPostedSlipAndLogOrTell(const QString& slipNumber, const std::function<void()>& print);

// ---- The manual posting screens ----

// What the checks of a manual posting screen's save read of the screen.
struct ManualPostingGrid {
    const FlexGrid* grid = nullptr;
    int codeCol = 1;
    int dosageCol = 5;
    int quantityCol = 6;
    int stockCol = 7;
    int amountCol = 8;
    int overStockChoiceCol = 14;
    int postedCol = 16;  // -1: the screen marks no line posted
    std::function<bool(int row)> canSaveRow;
    QLineEdit* doctorBox = nullptr;  // the doctor code the S2 check reads; focused by its refusal
    QString doctorName;              // as the S2 refusal names the doctor
    QString patientKey;              // given to the item search under inventory switch 89
};

// The checks in their order: zero entries, the supervisor (validation on), the doctor's S2
// licence (switch 93), some complete line; then every unposted line with a code must be complete
// and its item still found at the location, or the line is named. `verifyId` receives the
// supervisor who approved.
struct ManualPostingCheckOptions {
    bool supervisorValidation = true;  // the supervisor of hospitals that validate every save
    bool dangerousDrugLicence = true;  // the doctor's S2 licence under switch 93
};
std::vector<SaveCheck> ManualPostingChecks(Connection& con, DrugCatalog::Drug& drug, const ManualPostingGrid& screen,
                                           QString& verifyId, const ManualPostingCheckOptions& options = {});
// The supervisor's authorisation of a save under IsHasValidation; `verifyId` receives who approved.
// A refusal says "Invalid Password." under `title`.
SaveCheck SupervisorCheck(QString& verifyId, const QString& title = QStringLiteral("MESSAGE"));
// The supervisor's authorisation whatever the hospital settings say; the same refusal.
SaveCheck SupervisorApproval(QString& verifyId, const QString& title = QStringLiteral("MESSAGE"));
// A line with a code whose quantity or amount is 0 or empty: the "WARNING" refusal. Lines whose
// amount reads `skippedAmountMark` (trimmed; none when empty) are left out.
SaveCheck ZeroEntriesCheck(const ManualPostingGrid& screen, const QString& skippedAmountMark = QString());
// Every line the save would post (`posts`) must still find its item (`found`, given the line's
// location); the first that does not is named: "Line n (code) is no longer found at this
// location.  Please check."
SaveCheck LinesStillFoundCheck(const ManualPostingGrid& screen, const std::function<bool(int row)>& posts,
                               const std::function<bool(int row, const QString& location)>& found);
// The rows a save posts: complete, with a code and without the posted mark.
std::vector<int> UnpostedCompleteRows(const ManualPostingGrid& screen);
// The line of a row with the stock-card values both manual screens give alike: item (3), date
// (4), quantity (6), nothing received (7), amount (8), employee (9), dosage (10), the line's location (12),
// no target (13), shift (15), dispenser 0 (26) and workstation (28); `valueCount` values in all.
PostingLine ManualPostingLine(const ManualPostingGrid& screen, int row, const QString& transDate, int valueCount);
// The follow-up statements of a manual posting: the supervisor's id on the slip's lines (on every
// save when `verifierAlways`, else only when there is one), the direct-transaction flag at site
// JAWKC and the over-stock choices.
std::function<void(Connection&, const QString&, const std::vector<PostingLine>&)>
ManualPostingFollowUp(const QString& verifyId, bool verifierAlways, bool direct);

// ---- Follow-up statements of the manual posting screens ----

// Writes the supervisor's id into the slip's lines of the items.
void SetStockCardVerifier(Connection& con, const QString& slipNumber, const QStringList& itemCodes,
                          const QString& verifyId);
// The same for the lines a save posted, when a supervisor approved it (nothing when `verifyId` is empty).
void StampApprovingSupervisor(Connection& con, const QString& slipNumber, const std::vector<PostingLine>& lines,
                              const QString& verifyId);
// Marks the slip's lines of the items as direct transactions or not.
void SetStockCardDirectTransaction(Connection& con, const QString& slipNumber, const QStringList& itemCodes,
                                   bool direct);
// Logs the over-stock choice of every line that carries one.
void LogOverStockChoices(Connection& con, const std::vector<PostingLine>& lines, const QString& employeeCode);

} // namespace qx
