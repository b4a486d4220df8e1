/*
 * Posts the lines of a charge screen's save to the stock card and tells the user what became of
 * the save. A save first runs its checks in order, using the manual-posting checks built here. It
 * then posts one or more slips inside a transaction, declaring each line's save key to SaveKeys
 * beforehand, so that a save whose COMMIT answer was lost can later be recognised by its key. The
 * "OrTell" wrappers catch every failure, look the lost save up and report it, and when a lost save
 * was posted they can rebuild the result from the numbers it claimed. One file-wide PostedBefore
 * record holds what such a lost save had posted until TellPostedBefore reports it after the
 * commit.
 */
#include "charging/ChargePosting.h"

#include "charging/ItemEntry.h"
#include "charging/LineLocation.h"
#include "charging/Numbering.h"
#include "charging/RequestLineStates.h"
#include "components/AppError.h"
#include "components/Connection.h"
#include "components/ModalShowingCheck.h"
#include "components/PasswordCheck.h"
#include "components/PlatformServices.h"
#include "components/RowBatches.h"
#include "components/SaveKeys.h"
#include "platform/report/PrintFailure.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/Values.h"
#include "shell/HospitalSettings.h"
#include "shell/ItemLookups.h"
#include "shell/Session.h"
#include "shell/Switches.h"
#include "shell/UserLog.h"
#include "shell/frmDeletePassword.h"
#include "shell/frmShift.h"

#include <QLineEdit>
#include <QWidget>
#include <stdexcept>

namespace qx {

// Runs the checks in order and stops at the first refusal. That refusal is recorded against the
// command, its text is shown when it has one, and its focus widget takes the focus when it is
// given and enabled. Returns true only when no check refused; an empty list passes.
bool RunSaveChecks(const std::vector<SaveCheck>& checks) {
    markCommandAsSave();
    for (const SaveCheck& check : checks) {
        const std::optional<SaveRefusal> refusal = check();
        if (!refusal)
            continue;
        markCommandSaveRefused(refusal->text);
        if (!refusal->text.isEmpty())
            MsgBox(refusal->text, refusal->style, refusal->title);
        if (refusal->focus && refusal->focus->isEnabled())
            refusal->focus->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

namespace {

// What a line is to the save's key: item, quantity, price, location.
QString saveEntryOf(const PostingLine& line) {
    // Prefers the value already set in the stock-card arguments at that position over the shown
    // text. An unset, invalid or null argument falls back to the shown text. Position 8 has no
    // shown text, so a line without that argument keys with Val of an empty string.
    const auto value = [&](int position, const QString& shown) {
        const std::optional<QVariant>& given = line.args[position];
        return given && given->isValid() && !given->isNull() ? given->toString() : shown;
    };
    // Positions 3, 6 and 8 are the ones ManualPostingLine fills from the code, quantity and amount
    // cells.
    return SaveKeys::entryOf(value(3, line.itemCode), Val(value(6, line.quantity)), Val(value(8, QString())), line.location);
}

// Collects the lines of every pass into one list, so that all passes are declared together in a
// single call.
void declareSaveEntries(const std::vector<const ChargeSlipSave*>& passes) {
    QStringList entries;
    for (const ChargeSlipSave* pass : passes)
        for (const PostingLine& line : pass->lines)
            entries << saveEntryOf(line);
    SaveKeys::instance().declareEntries(entries);
}

// What a save that found a lost save of its patient committed tells once it is committed itself:
// that save's documents and the lines of this one it had posted.
struct PostedBefore {
    // The lookup outcome: the documents of the lost save, when it was found posted.
    SaveKeys::Outcome found;
    // Names of this save's lines that the lost save had already posted, as "line <row> (<item>)".
    QStringList lines;
};
// A function-local static, so one record is shared by every save. It is reset at the start of each
// outermost save and emptied when told.
PostedBefore& postedBefore() {
    static PostedBefore before;
    return before;
}

} // namespace

// The key is built from the item as given; the trimmed item is kept only to name the line in
// messages.
void SaveLines::add(int row, const QString& item, double quantity, double price, const QString& location) {
    lines_.push_back({row, Trim(item), SaveKeys::entryOf(item, quantity, price, location)});
}

// Must run inside the save's transaction, else logic_error. It clears the shared record so that it
// describes this save only, then declares every line's key under party_.
void SaveLines::declare(Connection& con) const {
    if (!con.inTransaction())
        throw std::logic_error("a save's lines are declared inside its transaction");
    qx::postedBefore() = {};
    QStringList entries;
    for (const Line& line : lines_)
        entries << line.entry;
    SaveKeys::instance().declareEntries(entries, party_);
}

// at() throws out_of_range for an index past the lines. The lost-save outcome is recorded on every
// call, even when this line was not among what it posted. True means the lost save posted this
// line, so the caller skips it; the line is then named in the record.
bool SaveLines::postedBefore(qsizetype index) {
    const Line& line = lines_.at(size_t(index));
    // A lost save found posted is told, whether or not it posted a line of these.
    qx::postedBefore().found = SaveKeys::instance().postedBefore();
    if (!SaveKeys::instance().takePostedBefore(line.entry))
        return false;
    qx::postedBefore().lines << QStringLiteral("line %1 (%2)").arg(line.row).arg(line.item);
    return true;
}

// A location of only spaces counts as missing. The throw is caught by runSaveOrTell, which shows
// the refusal through RunSaveChecks.
void RefuseLineWithoutLocation(int row, const QString& itemCode, const QString& location) {
    if (Trim(location).isEmpty())
        throw SaveRefused{{QStringLiteral("Line ") + QString::number(row) + QStringLiteral(" (") + Trim(itemCode) +
                               QStringLiteral(") has no dispensing location.  Please enter its item again."),
                           vbExclamation, QString(), nullptr}};
}

// The slip keeps its shown number unless it has lines, in which case a number is claimed. The
// order is: declare keys, the stillChargeable and beforePosting hooks, the location check for
// every line, claim, post, and only then the log and commit.
ChargeSlipPosted PostChargeSlip(Connection& con, const ChargeSlipSave& save) {
    ChargeSlipPosted posted;
    posted.slipNumber = save.shownNumber;
    // Inside a caller's transaction, as in PostChargeSlips, the record is left alone so that every
    // pass adds to it.
    if (!con.inTransaction())
        postedBefore() = {};
    Transaction tx(con);
    declareSaveEntries({&save});
    if (save.stillChargeable)
        save.stillChargeable(con);
    if (save.beforePosting)
        save.beforePosting(con);
    // Every line is checked before a number is claimed, so a single line without a location
    // refuses the whole save before anything is posted.
    for (const PostingLine& line : save.lines)
        RefuseLineWithoutLocation(line.row, line.itemCode, line.location);
    if (!save.lines.empty()) {
        // Claimed even when the lost save turns out to have posted every line, so the slip still
        // gets a number.
        posted.slipNumber = ClaimNumber(con, *save.series, save.idNum, save.claimedBy);
        // The lines a lost save of the patient posted are not posted again; the rest are.
        std::vector<PostingLine> lines;
        QStringList takenLines;
        for (const PostingLine& line : save.lines) {
            // Every row is reported as posted, whether it is posted now or was posted by the lost
            // save; only the untaken lines go on to be posted.
            posted.rows.push_back(line.row);
            if (SaveKeys::instance().takePostedBefore(saveEntryOf(line)))
                takenLines << QStringLiteral("line %1 (%2)").arg(line.row).arg(Trim(line.itemCode));
            else
                lines.push_back(line);
        }
        postedBefore().found = SaveKeys::instance().postedBefore();
        // Appended rather than assigned, so the lines taken by earlier passes of the same save
        // stay named.
        postedBefore().lines += takenLines;
        // The staged charge is erased only for screens that staged one under a key.
        if (!save.stagingKey.isEmpty())
            con.callProcedure(QStringLiteral("Pharma_EraseCharge"), {{QStringLiteral("@strUserID"), save.stagingKey},
                                                                     {QStringLiteral("@strIdNum"), save.idNum},
                                                                     {QStringLiteral("@strRefNum"), posted.slipNumber}});
        if (lines.empty()) {
            // Another pass of the same save posts what is new.
        } else if (save.postLines) {
            // A screen's own posting replaces the stock-card path.
            save.postLines(con, posted.slipNumber, lines);
        } else {
            QVector<DrugCatalog::StockCardArgs> cards;
            cards.reserve(int(lines.size()));
            for (const PostingLine& line : lines) {
                // Each card is a copy of the line's arguments, with the claimed slip number
                // written at this save's slip position and the location written trimmed.
                DrugCatalog::StockCardArgs args = line.args;
                args[save.slipPosition] = QVariant(posted.slipNumber);
                args[kStockCardLocation] = QVariant(Trim(line.location));
                cards.push_back(args);
            }
            save.drug->AppendStockCards(cards);
        }
        // Runs only when something was posted now; a slip whose lines were all taken gets no
        // follow-up.
        if (save.afterPosting && !lines.empty())
            save.afterPosting(con, posted.slipNumber, lines);
    }
    // The user log records a save only when it posted lines, under their slip.
    if (save.userLog && !posted.rows.empty()) {
        const QString activity = save.userLog(posted.slipNumber);
        // An empty activity writes no log line.
        if (!activity.isEmpty())
            SaveUserLog(con, activity);
    }
    tx.commit();
    return posted;
}

// Posts all passes in one transaction. Every pass's keys are declared before the first pass posts,
// and atEnd runs inside the transaction with every pass's result, before the commit.
std::vector<ChargeSlipPosted> PostChargeSlips(
    Connection& con, const std::vector<ChargeSlipSave>& passes,
    const std::function<void(Connection&, const std::vector<ChargeSlipPosted>&)>& atEnd) {
    std::vector<ChargeSlipPosted> posted;
    if (!con.inTransaction())
        postedBefore() = {};
    Transaction tx(con);
    std::vector<const ChargeSlipSave*> each;
    for (const ChargeSlipSave& pass : passes)
        each.push_back(&pass);
    declareSaveEntries(each);
    for (const ChargeSlipSave& pass : passes)
        posted.push_back(PostChargeSlip(con, pass));
    if (atEnd)
        atEnd(con, posted);
    tx.commit();
    return posted;
}

namespace {

// Tells what became of a save whose COMMIT answer was lost, looked up by its key; true when it was
// posted and the caller took it as saved.
bool tellUnconfirmedSave(const AppError& error, const std::function<bool(const QStringList&)>& takePosted) {
    Connection& con = SQLConnection();
    // The file-access wording is chosen only on SQLite when the error does not start with "The
    // connection"; every other case, server databases included, gets the lost-connection wording.
    const QString lost = con.isSQLite() && !error.description().startsWith(QLatin1String("The connection"))
                             ? QStringLiteral("The database files could not be read or written while the save was "
                                              "being committed. Once they could, ")
                             : QStringLiteral("The connection to the database server was lost while the save was "
                                              "being committed. Once it was back, ");
    // The outcome of looking up the last save whose answer was lost, by its key.
    const SaveKeys::Outcome found = SaveKeys::instance().lookUpLastLost(con);
    const QString numbers = found.numbers.join(QStringLiteral(", "));
    // Committed on the server, but the synchronous standby never said it holds the save.
    if (error.standbyUnconfirmed() && found.found == SaveKeys::Found::Posted) {
        // A save is taken as saved only when the screen gives takePosted and takePosted accepts
        // the claimed numbers.
        const bool taken = takePosted && takePosted(found.numbers);
        MsgBox(QStringLiteral("The entries were posted as %1 on the database server, but its standby server did not "
                              "confirm them: should the database server fail before the standby has them, they are "
                              "lost. Tell the hospital's IT staff.")
                       .arg(numbers) +
                   (taken ? QString() : QStringLiteral(" Do not save them again.")),
               vbExclamation);
        return taken;
    }
    switch (found.found) {
    case SaveKeys::Found::Posted:
        // Found posted: when the screen takes the numbers, the user is informed; otherwise they
        // are warned not to save again, and the save counts as failed.
        if (takePosted && takePosted(found.numbers)) {
            MsgBox(lost + numbers + QStringLiteral(" was found on the stock card: the entries were posted."),
                   vbInformation);
            return true;
        }
        MsgBox(lost + numbers + QStringLiteral(" was found on the stock card: the entries were posted. Do not save "
                                               "them again."),
               vbExclamation);
        return false;
    case SaveKeys::Found::NotPosted:
        // Not posted: the entries stay on the screen for another save.
        MsgBox(lost + numbers + QStringLiteral(" was not on the stock card: the entries were not posted; nothing was "
                                               "saved. The entries are kept: save again."),
               vbExclamation);
        return false;
    case SaveKeys::Found::Unknown:
        break;
    }
    // An Unknown outcome falls through to the unreachable-database text.
    MsgBox(unreachableDatabaseText(error, true), vbExclamation);
    return false;
}

// A Save of entries an earlier save posted while its answer was lost: told as posted, and taken as
// saved when the screen can take what it posted.
bool tellSavedBefore(const AppError& error, const std::function<bool(const QStringList&)>& takePosted) {
    // Posted documents are taken only when numbers were found and the screen accepts them;
    // otherwise the error's own description is shown.
    const SaveKeys::Outcome found = SaveKeys::instance().refusedAsSavedBefore(SQLConnection());
    if (!found.numbers.isEmpty() && takePosted && takePosted(found.numbers)) {
        MsgBox(QStringLiteral("These entries were posted as %1 by the save whose confirmation was lost; they were not "
                              "posted again.")
                   .arg(SaveKeys::documentsText(found.kind, found.numbers)),
               vbInformation);
        return true;
    }
    MsgBox(plainDescription(error.description()), vbExclamation);
    return false;
}

// Runs a save and reports its end. The record is cleared first, so TellPostedBefore reports only
// this save. Errors are tested in order: saved before, commit unconfirmed, database unreachable,
// then any other error as "nothing was saved". True only on success or when a lost save is taken
// as saved.
bool runSaveOrTell(const std::function<void()>& save, const std::function<bool(const QStringList&)>& takePosted) {
    markCommandAsSave();
    postedBefore() = {};
    try {
        save();
        TellPostedBefore();
        return true;
    } catch (const SaveRefused& refused) {
        // A refusal thrown during the save goes through RunSaveChecks as a single check that
        // always refuses, so it is shown and focused the same way as a check's refusal.
        RunSaveChecks({[refusal = refused.refusal]() -> std::optional<SaveRefusal> { return refusal; }});
        return false;
    } catch (...) {
        // Reads the exception being handled, since catch (...) gives no object.
        const AppError error = currentError();
        if (error.savedBefore())
            return tellSavedBefore(error, takePosted);
        if (error.commitUnconfirmed())
            return tellUnconfirmedSave(error, takePosted);
        if (error.databaseUnreachable()) {
            tellIfOrdinary();
            return false;
        }
        MsgBox(QStringLiteral("The entries were not posted; nothing was saved.") + QStringLiteral("\n\n") +
                   error.description(),
               vbCritical);
        return false;
    }
}

// What the passes posted, rebuilt from the numbers they claimed in order (a pass without lines
// claims none); false when the numbers do not fit the passes.
bool RebuildPostedPasses(const std::vector<const ChargeSlipSave*>& passes, const QStringList& claimed,
                         std::vector<ChargeSlipPosted>& posted) {
    // Hands the claimed numbers out in pass order. For passes A (2 lines), B (no lines) and C (1
    // line) with claimed ["S1", "S2"], A gets S1 with its 2 rows, B keeps its shown number with no
    // rows, and C gets S2. With one number or three numbers it returns false.
    qsizetype next = 0;
    posted.clear();
    for (const ChargeSlipSave* pass : passes) {
        ChargeSlipPosted slip;
        slip.slipNumber = pass->shownNumber;
        if (!pass->lines.empty()) {
            if (next >= claimed.size())
                return false;
            slip.slipNumber = claimed[next++];
            for (const PostingLine& line : pass->lines)
                slip.rows.push_back(line.row);
        }
        posted.push_back(slip);
    }
    return next == claimed.size();
}

} // namespace

// With no takePosted, a lost save found posted is never taken as saved: the user is told not to
// save again, and the call returns false.
bool RunSaveOrTell(const std::function<void()>& save) { return runSaveOrTell(save, {}); }

void TellPostedBefore() {
    // The record is emptied before it is told, so it is told at most once.
    const PostedBefore before = std::exchange(postedBefore(), {});
    if (before.found.found != SaveKeys::Found::Posted)
        return;
    const QString documents = SaveKeys::documentsText(before.found.kind, before.found.numbers);
    MsgBox(before.lines.isEmpty()
               ? QStringLiteral("The save whose confirmation was lost was posted as %1.").arg(documents)
               : QStringLiteral("The save whose confirmation was lost was posted as %1, with %2 of these entries; %3 "
                                "not posted again, and the other entries were posted now.")
                     .arg(documents, before.lines.join(QStringLiteral(", ")),
                          before.lines.size() == 1 ? QStringLiteral("it was") : QStringLiteral("they were")),
           vbInformation);
}

// Empty when the save failed and was not taken. When a lost save was found posted, the result is
// rebuilt from its claimed numbers; a single pass rebuilds to exactly one entry, so front() is
// valid.
std::optional<ChargeSlipPosted> PostChargeSlipOrTell(Connection& con, const ChargeSlipSave& save) {
    std::optional<ChargeSlipPosted> posted;
    runSaveOrTell([&] { posted = PostChargeSlip(con, save); },
                  [&](const QStringList& claimed) {
                      std::vector<ChargeSlipPosted> rebuilt;
                      if (!RebuildPostedPasses({&save}, claimed, rebuilt))
                          return false;
                      posted = rebuilt.front();
                      return true;
                  });
    return posted;
}

std::optional<std::vector<ChargeSlipPosted>> PostChargeSlipsOrTell(
    Connection& con, const std::vector<ChargeSlipSave>& passes,
    const std::function<void(Connection&, const std::vector<ChargeSlipPosted>&)>& atEnd) {
    std::optional<std::vector<ChargeSlipPosted>> posted;
    // The same rebuild as for one slip, over every pass in order; a count of claimed numbers that
    // does not fit the passes leaves the result empty.
    runSaveOrTell([&] { posted = PostChargeSlips(con, passes, atEnd); },
                  [&](const QStringList& claimed) {
                      std::vector<const ChargeSlipSave*> each;
                      for (const ChargeSlipSave& pass : passes)
                          each.push_back(&pass);
                      std::vector<ChargeSlipPosted> rebuilt;
                      if (!RebuildPostedPasses(each, claimed, rebuilt))
                          return false;
                      posted = std::move(rebuilt);
                      return true;
                  });
    return posted;
}

bool PrintPostedOrTell(const QString& document, const QString& reprintFrom, const std::function<void()>& print) {
    // For "Charge slip 12" with no reprintFrom, the message reads "Charge slip 12 was posted but
    // could not be printed; it cannot be reprinted."
    const QString where = reprintFrom.isEmpty() ? QStringLiteral("it cannot be reprinted")
                                                : QStringLiteral("reprint it from ") + reprintFrom;
    return PrintOrTellWhatStands(document + QStringLiteral(" was posted but could not be printed; ") + where + QStringLiteral("."),
                                 print);
}

bool PrintOrTellWhatStands(const QString& whatStands, const std::function<void()>& print) {
    // Set by tell, so a failure reported through the preview scope and a thrown failure both make
    // the call return false.
    bool failed = false;
    const auto tell = [&](const QString& reason) {
        failed = true;
        MsgBox(whatStands + (reason.isEmpty() ? QString() : QStringLiteral("\n\n") + reason), vbExclamation);
    };
    try {
        // A preview's Print that fails is this document's failure too.
        const report::PrintFailureScope preview(tell);
        const PrintsADocument ownPrint;
        print();
    } catch (...) {
        tell(plainDescription(currentError().description()));
    }
    return !failed;
}

bool PrintPostedSlipOrTell(const QString& slipNumber, const std::function<void()>& print) {
    return PrintPostedOrTell(QStringLiteral("Charge slip ") + slipNumber, kPostedMedicines, print);
}

// Logs after printing, with a line that says whether the document was printed.
bool PrintPostedAndLogOrTell(const QString& document, const QString& reprintFrom, const std::function<void()>& print) {
    const bool printed = PrintPostedOrTell(document, reprintFrom, print);
    // The save stands and has been told; a log line lost to a failing database is not told again.
    ignoringErrors([&] {
        SaveUserLog(printed ? QStringLiteral("Printed ") + document : document + QStringLiteral(" was posted but not printed"));
    });
    return printed;
}

bool PrintPostedSlipAndLogOrTell(const QString& slipNumber, const std::function<void()>& print) {
    return PrintPostedAndLogOrTell(QStringLiteral("Charge slip ") + slipNumber, kPostedMedicines, print);
}

namespace {
QString postingLineName(const ManualPostingGrid& screen, int row) {
    return QStringLiteral("Line ") + QString::number(row) + QStringLiteral(" (") +
           Trim(screen.grid->textMatrix(row, screen.codeCol)) + QStringLiteral(")");
}

// A line is unposted when it has a code and either the screen has no posted column (postedCol
// below 0) or that column is blank.
bool isUnpostedLine(const ManualPostingGrid& screen, int row) {
    return !Trim(screen.grid->textMatrix(row, screen.codeCol)).isEmpty() &&
           (screen.postedCol < 0 || Trim(screen.grid->textMatrix(row, screen.postedCol)).isEmpty());
}
} // namespace

// Asks for a supervisor only while gHasValidation is set, which is read when the check runs, not
// when it is built. verifyId is held by reference and must outlive the check.
SaveCheck SupervisorCheck(QString& verifyId, const QString& title) {
    return [&verifyId, title]() -> std::optional<SaveRefusal> {
        if (!gHasValidation)
            return std::nullopt;
        return SupervisorApproval(verifyId, title)();
    };
}

SaveCheck SupervisorApproval(QString& verifyId, const QString& title) {
    return [&verifyId, title]() -> std::optional<SaveRefusal> {
        frmDeletePassword& supervisor = frmDeletePassword::Default();
        supervisor.setHeightTwips(2400);
        // Shown modally; only an accepted password writes the verifier id, and anything else
        // refuses the save.
        showModal(supervisor);
        if (supervisor.OKCharge()) {
            verifyId = supervisor.VerifyID();
            return std::nullopt;
        }
        return SaveRefusal{QStringLiteral("Invalid Password."), vbInformation, title, nullptr};
    };
}

// lastRow is fixed when the check is built, so lines added afterwards are not looked at. Lines
// without a code are skipped.
SaveCheck ZeroEntriesCheck(const ManualPostingGrid& screen, const QString& skippedAmountMark) {
    const auto cell = [screen](int row, int col) { return screen.grid->textMatrix(row, col); };
    const int lastRow = screen.grid->rows() - 1;
    return [=]() -> std::optional<SaveRefusal> {
        for (int row = 1; row <= lastRow; ++row) {
            if (Trim(cell(row, screen.codeCol)).isEmpty())
                continue;
            // A cancelled or delayed line posts nothing. Its marks alone do not pass a line: one whose
            // item changed since keeps them with nothing to post.
            const QString state = Trim(cell(row, screen.dosageCol));
            // Skipped only when a skip mark is given, the amount equals that mark, and the line is
            // cancelled or delayed; all three must hold.
            if (!skippedAmountMark.isEmpty() && Trim(cell(row, screen.amountCol)) == skippedAmountMark &&
                (state == kCancelledLineState || state == kDelayedLineState))
                continue;
            // Refuses when the quantity is 0 or the amount is blank or 0.
            if (Val(cell(row, screen.quantityCol)) == 0 || Trim(cell(row, screen.amountCol)).isEmpty() ||
                Val(cell(row, screen.amountCol)) == 0)
                return SaveRefusal{QStringLiteral("Please check the quantity or amount of the entered items. Some "
                                                  "entries have zero value!"),
                                   vbCritical, QStringLiteral("WARNING"), nullptr};
        }
        return std::nullopt;
    };
}

// The checks run in this order: zero entries, supervisor (optional), dangerous-drug licence, at
// least one saveable line, every unposted line complete, lines still found. Because RunSaveChecks
// stops at the first refusal, the supervisor prompt appears only after the zero-entry check
// passes. con, drug and verifyId are held by reference and must outlive the checks.
std::vector<SaveCheck> ManualPostingChecks(Connection& con, DrugCatalog::Drug& drug, const ManualPostingGrid& screen,
                                           QString& verifyId, const ManualPostingCheckOptions& options) {
    const auto cell = [screen](int row, int col) { return screen.grid->textMatrix(row, col); };
    const int lastRow = screen.grid->rows() - 1;
    std::vector<SaveCheck> checks;
    checks.push_back(ZeroEntriesCheck(screen));
    if (options.supervisorValidation)
        checks.push_back(SupervisorCheck(verifyId));
    checks.push_back([&con, screen, options]() -> std::optional<SaveRefusal> {
        // Passes without a lookup when the option is off, the screen has no doctor box, or the
        // pharmacy switch read here is off. A refusal puts the focus in the doctor box.
        if (!options.dangerousDrugLicence || !screen.doctorBox || !GetPharmaSwitch(con, QStringLiteral("93")) ||
            CheckDangerousDrugLicense(con, Trim(screen.doctorBox->text()), *screen.grid, screen.codeCol))
            return std::nullopt;
        return SaveRefusal{QStringLiteral("Please check S2Number and S2 Expiry of doctor: ") + screen.doctorName +
                               QStringLiteral(" on build file module. "),
                           vbInformation, QString(), screen.doctorBox};
    });
    // Passes as soon as one line can be saved.
    checks.push_back([=]() -> std::optional<SaveRefusal> {
        for (int row = 1; row <= lastRow; ++row)
            if (screen.canSaveRow(row))
                return std::nullopt;
        return SaveRefusal{QStringLiteral("Entries has incomplete information.  Please check."), vbExclamation,
                           QString(), nullptr};
    });
    // Every line with a code is posted or named: none is dropped without a word.
    checks.push_back([=]() -> std::optional<SaveRefusal> {
        for (int row = 1; row <= lastRow; ++row)
            if (isUnpostedLine(screen, row) && !screen.canSaveRow(row))
                return SaveRefusal{postingLineName(screen, row) +
                                       QStringLiteral(" has incomplete information.  Please check."),
                                   vbExclamation, QString(), const_cast<FlexGrid*>(screen.grid)};
        return std::nullopt;
    });
    // Looks up only unposted lines, each at its own location, for the screen's patient.
    checks.push_back(LinesStillFoundCheck(
        screen, [screen](int row) { return isUnpostedLine(screen, row); },
        [=, &con, &drug](int row, const QString& location) {
            return SearchItemAt(con, drug, Trim(cell(row, screen.codeCol)), location, screen.patientKey);
        }));
    return checks;
}

SaveCheck LinesStillFoundCheck(const ManualPostingGrid& screen, const std::function<bool(int row)>& posts,
                               const std::function<bool(int row, const QString& location)>& found) {
    return [=]() -> std::optional<SaveRefusal> {
        // Reads the row count each time it runs, unlike the checks above, which fix it when built.
        for (int row = 1; row < screen.grid->rows(); ++row)
            if (posts(row) && !found(row, LineLocation(*screen.grid, row, screen.codeCol)))
                return SaveRefusal{postingLineName(screen, row) +
                                       QStringLiteral(" is no longer found at this location.  Please check."),
                                   vbExclamation, QString(), const_cast<FlexGrid*>(screen.grid)};
        return std::nullopt;
    };
}

// Rows that are both complete and unposted, top to bottom: the lines a manual posting sends.
std::vector<int> UnpostedCompleteRows(const ManualPostingGrid& screen) {
    std::vector<int> rows;
    for (int row = 1; row < screen.grid->rows(); ++row)
        if (screen.canSaveRow(row) && isUnpostedLine(screen, row))
            rows.push_back(row);
    return rows;
}

// Fills the stock-card argument positions from the row's cells. The quantity and amount pass
// through Val, the code and dosage stay as text, and the user, shift and host come from the
// session. The location is stored both on the line and in the arguments; PostChargeSlip then
// writes it trimmed.
PostingLine ManualPostingLine(const ManualPostingGrid& screen, int row, const QString& transDate, int valueCount) {
    const auto cell = [&](int col) { return screen.grid->textMatrix(row, col); };
    PostingLine line;
    line.row = row;
    line.itemCode = cell(screen.codeCol);
    line.quantity = cell(screen.quantityCol);
    line.stockOnHand = cell(screen.stockCol);
    line.overStockChoice = cell(screen.overStockChoiceCol);
    DrugCatalog::StockCardArgs& a = line.args;
    a.count = valueCount;
    a[3] = cell(screen.codeCol);
    a[4] = transDate;
    a[6] = Val(cell(screen.quantityCol));
    a[7] = 0;
    a[8] = Val(cell(screen.amountCol));
    a[9] = gEmployeeCode;
    a[10] = cell(screen.dosageCol);
    line.location = LineLocation(*screen.grid, row, screen.codeCol);
    a[kStockCardLocation] = line.location;
    a[13] = QString();
    a[15] = int(frmShift::Default().Shift());
    a[26] = 0;
    a[28] = gHostID;
    return line;
}

std::function<void(Connection&, const QString&, const std::vector<PostingLine>&)>
ManualPostingFollowUp(const QString& verifyId, bool verifierAlways, bool direct) {
    // verifyId is copied when the follow-up is built, so it must be built after the supervisor
    // check has set it. The verifier is written when verifierAlways is set or an id exists; the
    // direct flag is written for one site code only.
    return [verifyId, verifierAlways, direct](Connection& c, const QString& slip, const std::vector<PostingLine>& lines) {
        QStringList codes;
        for (const PostingLine& line : lines)
            codes << Trim(line.itemCode);
        if (verifierAlways || !verifyId.isEmpty())
            SetStockCardVerifier(c, slip, codes, verifyId);
        if (gSiteCode == QLatin1String("JAWKC"))
            SetStockCardDirectTransaction(c, slip, codes, direct);
        LogOverStockChoices(c, lines, gEmployeeCode);
    };
}

namespace {
void updateSlipLines(Connection& con, const QString& assignment, const QVariant& value, const QString& slipNumber,
                     const QStringList& itemCodes) {
    // Nothing runs for an empty list, so no statement with an empty IN list is built.
    if (itemCodes.isEmpty())
        return;
    // Bind order follows the placeholders: the value, then the trimmed slip number, then one
    // trimmed code per placeholder.
    QVariantList binds{value, slipNumber.trimmed()};
    for (const QString& code : itemCodes)
        binds << code.trimmed();
    con.execute(QStringLiteral("UPDATE tbInvStockCard SET %1 WHERE RefNum = ? AND ItemID IN (%2)")
                    .arg(assignment, placeholderList(int(itemCodes.size()))),
                binds);
}
} // namespace

void SetStockCardVerifier(Connection& con, const QString& slipNumber, const QStringList& itemCodes,
                          const QString& verifyId) {
    UseSupervisorApproval(con, verifyId);
    // No supervisor is written as an empty id, not as Null.
    updateSlipLines(con, QStringLiteral("VerifyID = ?"), verifyId.isNull() ? QStringLiteral("") : verifyId, slipNumber,
                    itemCodes);
}

void StampApprovingSupervisor(Connection& con, const QString& slipNumber, const std::vector<PostingLine>& lines,
                              const QString& verifyId) {
    // Without an approving supervisor, the slip's lines are left as they are.
    if (verifyId.isEmpty())
        return;
    QStringList codes;
    for (const PostingLine& line : lines)
        codes << Trim(line.itemCode);
    SetStockCardVerifier(con, slipNumber, codes, verifyId);
}

void SetStockCardDirectTransaction(Connection& con, const QString& slipNumber, const QStringList& itemCodes,
                                   bool direct) {
    // Stored as 1 or 0.
    updateSlipLines(con, QStringLiteral("isDirectTransaction = ?"), direct ? 1 : 0, slipNumber, itemCodes);
}

void LogOverStockChoices(Connection& con, const std::vector<PostingLine>& lines, const QString& employeeCode) {
    for (const PostingLine& line : lines) {
        // Only lines where an over-stock choice was made are logged.
        if (line.overStockChoice.isEmpty())
            continue;
        con.callProcedure(QStringLiteral("sp_Pharma_LogChoice"), {{QStringLiteral("@Choice"), line.overStockChoice},
                                                                  {QStringLiteral("@ItemID"), line.itemCode},
                                                                  {QStringLiteral("@Quantity"), line.quantity},
                                                                  {QStringLiteral("@OnHand"), line.stockOnHand},
                                                                  {QStringLiteral("@UserID"), employeeCode}});
    }
}

} // namespace qx
