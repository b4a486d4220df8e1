/*
 * Tracks saves whose COMMIT answer was lost, so that a later save or the status poll can learn
 * whether they were posted. noteClaimed runs inside a save's transaction. On its first claim it
 * looks up the party's lost saves through lookUp, then either refuses the save as already posted,
 * trims the entries already posted, or reuses a lost save's key. It then writes the numbers to
 * tbInvSaveKey and keeps the result as inFlight_. transactionEnded forgets keys on commit, drops
 * the record on rollback, or moves it into pending_ when the commit is unconfirmed. All state sits
 * in one instance guarded by mutex_, and queries and callbacks run with that lock released.
 */
#include "components/SaveKeys.h"
#include "components/AppError.h"
#include "components/Connection.h"
#include "components/RowBatches.h"
#include "components/WaitHold.h"

#include <QEvent>
#include <QThread>
#include <QUuid>
#include <algorithm>

namespace qx {

// Thrown by noteClaimed when a lost save of the party is still Unknown and the new save's entries
// differ from it.
const QString SaveKeys::kStillBeingConfirmed =
    QStringLiteral("The previous save is still being confirmed by the database server. The entries are kept: save "
                   "them again once it is confirmed.");

// A function-local static: one instance, built on first use, with thread-safe initialisation under
// C++11.
SaveKeys& SaveKeys::instance() {
    static SaveKeys keys;
    return keys;
}

void SaveKeys::setSite(const QString& site) {
    std::lock_guard lock(mutex_);
    site_ = site;
    // A new screen drops the previous window, so walk-in matching in noteClaimed cannot pair this
    // screen's save with another screen's lost one.
    window_.clear();
}

void SaveKeys::setWindow(QObject* window) {
    std::lock_guard lock(mutex_);
    window_ = window;
}

// Installed by transactionEnded on windows of unconfirmed saves. Returning false lets the Hide
// event still reach the window.
bool SaveKeys::WindowWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide) {
        SaveKeys& keys = instance();
        std::lock_guard lock(keys.mutex_);
        for (Pending& p : keys.pending_)
            if (p.window == watched)
                p.entriesGone = true;
        // Told already: nothing is left to look up or to take.
        std::erase_if(keys.pending_, [](const Pending& p) { return p.entriesGone && p.resolved; });
    }
    return false;
}

QString SaveKeys::documentsText(const QString& kind, const QStringList& numbers) {
    // Unknown kinds fall back to "document"/"documents"; CM and CC read alike. Example: ("PA",
    // {"PH000001","PH000002"}) gives "assessments PH000001, PH000002".
    static const QHash<QString, std::pair<const char*, const char*>> words{
        {QStringLiteral("CS"), {"charge slip", "charge slips"}},
        {QStringLiteral("CM"), {"credit memo", "credit memos"}},
        {QStringLiteral("CC"), {"credit memo", "credit memos"}},
        {QStringLiteral("AS"), {"adjustment slip", "adjustment slips"}},
        {QStringLiteral("PA"), {"assessment", "assessments"}},
        {QStringLiteral("SI"), {"sales invoice", "sales invoices"}},
        {QStringLiteral("CA"), {"credit advise", "credit advises"}},
        {QStringLiteral("SU"), {"surcharge slip", "surcharge slips"}},
        {QStringLiteral("OR"), {"cash receipt", "cash receipts"}},
    };
    const auto word = words.value(kind, {"document", "documents"});
    return QString::fromLatin1(numbers.size() == 1 ? word.first : word.second) + u' ' +
           numbers.join(QStringLiteral(", "));
}

// Callers must not hold mutex_: it is locked here, and std::mutex is not recursive. Kind comes
// from the last row read; numbers keep Seq order.
SaveKeys::Outcome SaveKeys::lookUp(Connection& c, const QString& key) {
    const Recordset rs = c.query(QStringLiteral("SELECT Kind, DocumentNumber FROM tbInvSaveKey WHERE SaveKey = ? ORDER BY Seq"),
                                 {key});
    Outcome found;
    // A server that takes no changes (a standby) may not hold what its primary committed; not seen
    // yet may still be committing: neither is known.
    if (!c.acceptsChanges() || (rs.isEmpty() && c.abandonedCommitRunning()))
        return found;
    found.found = rs.isEmpty() ? Found::NotPosted : Found::Posted;
    for (int r = 0; r < rs.recordCount(); ++r) {
        found.kind = rs.valueAt(r, 0).toString();
        found.numbers << rs.valueAt(r, 1).toString();
    }
    // The kind's callback is copied under the lock but run after releasing it, so the callback may
    // call back into this object.
    if (found.found == Found::Posted) {
        std::function<void(const QStringList&)> call;
        {
            std::lock_guard lock(mutex_);
            call = foundPostedCalls_.value(found.kind);
        }
        if (call)
            call(found.numbers);
    }
    return found;
}

// Caller holds mutex_. Follows settles transitively: if A settles B and B settles C, forget(A)
// erases all three. The contains check keeps a cycle from looping forever.
void SaveKeys::forget(const QString& key) {
    // A save found committed takes the lost saves it was found after with it.
    QStringList gone{key};
    for (qsizetype i = 0; i < gone.size(); ++i)
        for (const Pending& p : pending_)
            if (p.key == gone[i])
                for (const QString& settled : p.settles)
                    if (!gone.contains(settled))
                        gone << settled;
    std::erase_if(pending_, [&](const Pending& p) { return gone.contains(p.key); });
}

// Keeps the key and outcome for refusedAsSavedBefore before throwing. An Outcome with no numbers
// gives a message naming no documents; they are looked up later.
void SaveKeys::refuseAsSavedBefore(const QString& key, const Outcome& found) {
    {
        std::lock_guard lock(mutex_);
        forget(key);
        refusedKey_ = key;
        refused_ = found;
    }
    const QString posted = found.numbers.isEmpty()
                               ? QStringLiteral("These entries were posted")
                               : QStringLiteral("These entries were posted as ") + documentsText(found.kind, found.numbers);
    throw AppError(kDbErrorNumber, QStringLiteral("SaveKeys"),
                   posted + QStringLiteral(" by the save whose confirmation was lost; they were not posted again."))
        .markSavedBefore();
}

void SaveKeys::declareEntries(const QStringList& entries, const QString& party) {
    // Sorted so the == comparison with a Pending's sorted entries in noteClaimed ignores line
    // order.
    QStringList sorted = entries;
    sorted.sort();
    std::lock_guard lock(mutex_);
    // The first declaration holds until transactionEnded resets declared_.
    if (!declared_) {
        declared_ = sorted;
        declaredParty_ = party.trimmed();
    }
}

namespace {
const QString kWalkIn = QStringLiteral("WALK-IN ");
} // namespace

// Example: "  abc " gives "WALK-IN ABC", the prefix that noteClaimed's sameParty tests for.
QString SaveKeys::walkIn(const QString& typedName) { return kWalkIn + typedName.trimmed().toUpper(); }

void SaveKeys::whenLostSaveFoundPosted(const QString& kind, std::function<void(const QStringList&)> call) {
    std::lock_guard lock(mutex_);
    foundPostedCalls_.insert(kind, std::move(call));
}

QString SaveKeys::entryOf(const QString& item, double quantity, double price, const QString& location) {
    // Quantity uses 15 significant digits and price four decimals: (" ab1 ", 2, 10, "w1") gives
    // "AB1|2|10.0000|W1".
    return item.trimmed().toUpper() + u'|' + QString::number(quantity, 'g', 15) + u'|' + QString::number(price, 'f', 4) +
           u'|' + location.trimmed().toUpper();
}

namespace {
// Whether every entry of `part` is in `whole`, as many times.
bool withinEntries(QStringList part, QStringList whole) {
    // Multiset test: each entry removes one copy from a local copy of whole, so part {X,X} is not
    // within {X,Y}.
    for (const QString& entry : part)
        if (!whole.removeOne(entry))
            return false;
    return true;
}

QStringList withoutEntries(QStringList entries, const QStringList& taken) {
    // Removes one copy per taken entry and ignores absent ones: {X,X,Y} without {X} is {X,Y}.
    for (const QString& entry : taken)
        entries.removeOne(entry);
    return entries;
}
} // namespace

void SaveKeys::noteClaimed(Connection& c, const QString& kind, const QStringList& numbers, const QString& idNum) {
    // Claims outside a transaction, or with no numbers, write nothing and leave inFlight_
    // untouched.
    if (numbers.isEmpty() || !c.inTransaction())
        return;
    const QString patient = idNum.trimmed();
    std::optional<InFlight> writing;
    std::vector<Pending> earlier;
    {
        std::lock_guard lock(mutex_);
        // A later claim in the same transaction reuses the stored key, seq and settles and skips
        // the lookups.
        writing = inFlight_;
        if (!writing) {
            const QString party = declaredParty_.isEmpty() ? patient : declaredParty_;
            // Every lost save of the party, whatever window saved it, comes first; and so does a lost
            // save whose entries the window still shows for a walk-in, the name typed since or not.
            const auto sameParty = [&](const Pending& p) {
                return p.idNum == party || (window_ && p.window == window_ && !p.entriesGone &&
                                            (p.idNum.startsWith(kWalkIn) || party.startsWith(kWalkIn)));
            };
            for (const Pending& p : pending_)
                if (sameParty(p))
                    earlier.push_back(p);
            // Built locally only; it becomes inFlight_ after the rows are inserted, so a throw in
            // between leaves no save in flight.
            writing.emplace();
            writing->window = window_;
            writing->idNum = party;
            writing->kind = kind;
            writing->entries = declared_.value_or(QStringList());
        }
    }
    // The key is empty only on a transaction's first claim, because step 230 always sets it.
    if (writing->key.isEmpty()) {
        const bool named = !writing->entries.isEmpty();
        QString reuse;
        Outcome posted{Found::Posted, kind, {}};
        QStringList postedEntries;
        bool anyPosted = false;
        for (const Pending& p : earlier) {
            // Read inside this save's transaction: what the lost save committed is seen here.
            const Outcome found = lookUp(c, p.key);
            const bool sameKind = p.kind == kind;
            // Entries count as the same when either side named none or both sorted lists are
            // equal, and only for the same kind.
            const bool sameEntries = sameKind && (!named || p.entries.isEmpty() || p.entries == writing->entries);
            switch (found.found) {
            case Found::Posted:
                writing->settles << p.key;
                // A posted lost save of another kind is still settled but adds nothing to what
                // this save posted before.
                if (!sameKind)
                    break;
                anyPosted = true;
                posted.numbers += found.numbers;
                postedEntries += p.entries;
                if (reuse.isEmpty())
                    reuse = p.key;  // named in a refusal
                break;
            case Found::NotPosted:
                writing->settles << p.key;
                if (sameEntries)
                    reuse = p.key;
                break;
            case Found::Unknown:
                // Only the very same entries may wait on the server's refusal of the key.
                if (!sameEntries)
                    throw AppError(kDbErrorNumber, QStringLiteral("SaveKeys"), kStillBeingConfirmed).markOrdinary();
                reuse = p.key;
                break;
            }
        }
        // Refused when nothing was declared, or when every declared entry is covered. Example:
        // declared {A,B}, posted {A,B,C} is refused. Declared {A,D} instead goes on with entries
        // {D}, postedBefore {A,B,C} and a fresh key.
        if (anyPosted && (!named || withinEntries(writing->entries, postedEntries)))
            refuseAsSavedBefore(reuse, posted);
        if (anyPosted) {
            writing->postedBefore = postedEntries;
            writing->foundBefore = posted;
            writing->entries = withoutEntries(writing->entries, postedEntries);
            reuse.clear();
        }
        // A reused key makes the insert collide if the lost save commits after all; otherwise a
        // brace-less UUID is made.
        writing->reused = !reuse.isEmpty();
        writing->key = writing->reused ? reuse : QUuid::createUuid().toString(QUuid::WithoutBraces);
        // So the save does not list its own key among those it settles.
        writing->settles.removeAll(writing->key);
    }
    QVector<QVariantList> rows;
    // seq carries over from earlier claims of the transaction, keeping lookUp's ORDER BY Seq in
    // claim order.
    for (const QString& number : numbers)
        rows.push_back({writing->key, ++writing->seq, kind, number.trimmed(), writing->idNum, c.hostId(),
                        QDateTime::currentDateTime()});
    try {
        insertRows(c, QStringLiteral("tbInvSaveKey"),
                   {QStringLiteral("SaveKey"), QStringLiteral("Seq"), QStringLiteral("Kind"), QStringLiteral("DocumentNumber"),
                    QStringLiteral("IdNum"), QStringLiteral("HostID"), QStringLiteral("SavedAt")},
                   rows);
    } catch (const AppError& e) {
        // The key is taken: the lost save committed after all, while this one waited for it.
        if (e.databaseUnreachable() || !writing->reused)
            throw;
        refuseAsSavedBefore(writing->key, Outcome{});
    }
    // Accumulated across claims; these become the Pending's claimed numbers if the commit goes
    // unconfirmed.
    writing->numbers += numbers;
    c.noteSavedDocuments(documentsText(kind, numbers), patient);
    std::lock_guard lock(mutex_);
    inFlight_ = writing;
}

bool SaveKeys::takePostedBefore(const QString& entry) {
    std::lock_guard lock(mutex_);
    // Removes one copy, so an entry posted once is taken once even when the new save lists it
    // twice.
    return inFlight_ && inFlight_->postedBefore.removeOne(entry);
}

SaveKeys::Outcome SaveKeys::postedBefore() const {
    std::lock_guard lock(mutex_);
    return inFlight_ ? inFlight_->foundBefore : Outcome{};
}

bool SaveKeys::claimedByLostSave(const QString& kind, const QString& number) const {
    std::lock_guard lock(mutex_);
    // Only saves kept in pending_ count, not the save in flight.
    return std::any_of(pending_.begin(), pending_.end(), [&](const Pending& p) {
        return p.kind == kind && p.claimed.contains(number.trimmed());
    });
}

void SaveKeys::whenSaved(QObject* context, std::function<void()> call) {
    std::lock_guard lock(mutex_);
    // Listeners whose context was destroyed are pruned before each addition.
    std::erase_if(savedListeners_, [](const auto& listener) { return !listener.first; });
    savedListeners_.emplace_back(context, std::move(call));
}

void SaveKeys::transactionEnded(End end) {
    std::unique_lock lock(mutex_);
    // The declaration is dropped however the transaction ended, even when no save was in flight.
    declared_.reset();
    declaredParty_.clear();
    if (!inFlight_)
        return;
    const InFlight done = *inFlight_;
    inFlight_.reset();
    switch (end) {
    case End::Committed: {
        forget(done.key);
        for (const QString& settled : done.settles)
            forget(settled);
        // Copied so the lock can be released before posting; a listener may then call into this
        // object.
        const auto listeners = savedListeners_;
        lock.unlock();
        for (const auto& [context, call] : listeners)
            if (context)
                postToWindow(context, call);
        return;
    }
    // A rolled-back save wrote no keys, so nothing is kept for it.
    case End::RolledBack:
        return;
    case End::Unconfirmed:
        break;
    }
    // A reused key updates its existing lost save in place rather than adding a second one.
    for (Pending& p : pending_)
        if (p.key == done.key) {
            p.claimed = done.numbers;
            p.entries = done.entries;
            p.settles = done.settles;
            p.resolved = false;
            return;
        }
    pending_.push_back({done.idNum, done.key, done.kind, done.entries, done.numbers, false, done.window, false, done.settles});
    // The watch is installed only from the window's own thread, since Qt delivers filtered events
    // on the watched object's thread; windows of other threads are not watched.
    if (done.window && done.window->thread() == QThread::currentThread()) {
        if (!watch_)
            watch_ = std::make_unique<WindowWatch>();
        done.window->installEventFilter(watch_.get());
    }
}

SaveKeys::Outcome SaveKeys::lookUpLastLost(Connection& c) {
    QString key;
    Outcome lost;
    {
        std::lock_guard lock(mutex_);
        // The last unresolved entry in pending_ wins, as the loop keeps overwriting.
        for (const Pending& p : pending_)
            if (!p.resolved) {
                key = p.key;
                lost.kind = p.kind;
                lost.numbers = p.claimed;
            }
    }
    if (key.isEmpty())
        return {};
    Outcome found;
    try {
        found = lookUp(c, key);
    } catch (const AppError&) {
        return {};
    }
    if (found.found == Found::Unknown)
        return {};
    if (found.found == Found::NotPosted) {
        // Not posted: the pending record's kind and claimed numbers are given, so the caller knows
        // what it had claimed.
        found.kind = lost.kind;
        found.numbers = lost.numbers;
    }
    std::lock_guard lock(mutex_);
    if (found.found == Found::Posted)
        forget(key);
    for (Pending& p : pending_)
        if (p.key == key)
            p.resolved = true;
    return found;
}

SaveKeys::Outcome SaveKeys::refusedAsSavedBefore(Connection& c) {
    QString key;
    Outcome found;
    {
        std::lock_guard lock(mutex_);
        key = refusedKey_;
        found = refused_;
    }
    // Cached: once the numbers are known, or when nothing was refused, the server is not asked
    // again.
    if (!found.numbers.isEmpty() || key.isEmpty())
        return found;
    try {
        found = lookUp(c, key);
    } catch (const AppError&) {
        return {};
    }
    std::lock_guard lock(mutex_);
    refused_ = found;
    return found;
}

// Snapshots unresolved saves under the lock and queries them unlocked. Unknown ones stay for the
// next poll, and lookUp's exceptions propagate to the caller.
QStringList SaveKeys::lookUpPending(Connection& c) {
    std::vector<Pending> open;
    {
        std::lock_guard lock(mutex_);
        for (const Pending& p : pending_)
            if (!p.resolved)
                open.push_back(p);
    }
    QStringList told;
    for (const Pending& p : open) {
        const Outcome found = lookUp(c, p.key);
        if (found.found == Found::Unknown)
            continue;
        {
            std::lock_guard lock(mutex_);
            for (Pending& kept : pending_)
                if (kept.key == p.key)
                    kept.resolved = true;
            // Resolved saves whose window has closed have nothing left to take, so they are
            // dropped.
            std::erase_if(pending_, [](const Pending& kept) { return kept.entriesGone && kept.resolved; });
        }
        told << (found.found == Found::Posted
                     ? QStringLiteral("The save whose confirmation was lost was posted as %1. Its entries are not "
                                      "posted again: the next Save of them takes them off the screen.")
                           .arg(documentsText(found.kind, found.numbers))
                     : QStringLiteral("The save whose confirmation was lost was not posted; its entries are kept: "
                                      "save them again."));
    }
    return told;
}

bool SaveKeys::saveInFlight() const {
    std::lock_guard lock(mutex_);
    return inFlight_.has_value();
}

// Registered callbacks, listeners and the window watch are kept; only save state is cleared.
void SaveKeys::reset() {
    std::lock_guard lock(mutex_);
    pending_.clear();
    inFlight_.reset();
    declared_.reset();
    declaredParty_.clear();
    refusedKey_.clear();
    refused_ = {};
    site_.clear();
    window_.clear();
}

} // namespace qx
