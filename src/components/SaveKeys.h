#pragma once
#include <QObject>
#include <QPointer>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace qx {

class Connection;

// A save knows whether it happened. Every document number a save claims is written, inside the
// save's transaction, with the save's key (tbInvSaveKey, unique on key and place). A save whose
// COMMIT answer was lost keeps its key, with the patient, the kind and the entries it saved, until
// the database has answered for it, whatever window shows those entries meanwhile: at the next
// contact the key is looked up (the status poll, or the next save of the same patient, inside its
// own transaction, before it posts); found, the entries it saved are told posted and are not
// posted again; not found, the same entries are posted under the same key, which the server
// refuses should the lost save commit after all. One place for every saving screen: the claims of
// document numbers call it.
class SaveKeys {
public:
    static SaveKeys& instance();

    // What a key was found to be.
    enum class Found { Posted, NotPosted, Unknown };
    struct Outcome {
        Found found = Found::Unknown;
        QString kind;         // of the numbers ('CS', 'CM', ...)
        QStringList numbers;  // posted under the key, in the order claimed (not posted: claimed)
    };
    // The screen whose command runs now ("" outside any command) and, once the command saves, the
    // window that shows its entries (none when not known): a key is kept for one screen's entries
    // of one patient until they are posted, or gone with the window closed.
    void setSite(const QString& site);
    void setWindow(QObject* window);
    // The entries the save in the transaction now posts, each line as entryOf names it (a save that
    // names none is taken as the same entries as a lost save of its patient and kind), and whom it is
    // for when that is not the patient its claims name (a walk-in's typed name, walkIn). The first
    // declaration of a transaction holds; forgotten when the transaction ends.
    void declareEntries(const QStringList& entries, const QString& party = QString());
    // A customer with no id number, as a save's key names them: by the name typed, ignoring case
    // and outer blanks. Two walk-ins typed under one name with identical entries are one save.
    static QString walkIn(const QString& typedName);
    // One line of a save as its key names it: item, quantity, price and location.
    static QString entryOf(const QString& item, double quantity, double price, const QString& location);
    // Called by every claim of document numbers, inside the save's transaction: writes them under
    // the save's key. Its first claim looks up first every save of the same patient whose answer
    // was lost. Raises AppError::savedBefore (the transaction then rolls back) when every entry
    // declared was posted by such saves, and a plain AppError when one of them is not known yet and
    // saved other entries.
    void noteClaimed(Connection& c, const QString& kind, const QStringList& numbers, const QString& idNum);
    // Inside the save, after its first claim: takes `entry` as posted by a lost save of the same
    // patient and kind found committed (true: the caller does not post it again).
    bool takePostedBefore(const QString& entry);
    // What the lost saves found committed by the save in the transaction posted (Unknown: none).
    Outcome postedBefore() const;
    // Whether a save of this workstation whose answer was lost, not yet settled, claimed `number`
    // of `kind`: a number it may hold, which a save that finds it taken passes over.
    bool claimedByLostSave(const QString& kind, const QString& number) const;
    // `call` runs, on the thread that looked it up, whenever a save of `kind` whose answer was lost is
    // found posted, with the numbers it holds: a sequence kept by the workstation passes over them.
    // One call for each kind; a later one replaces it.
    void whenLostSaveFoundPosted(const QString& kind, std::function<void(const QStringList&)> call);

    // How the connection's outermost transaction ended.
    enum class End { Committed, RolledBack, Unconfirmed };
    void transactionEnded(End end);
    // `call` runs on the window's thread after each save this workstation commits, once the events
    // queued are done (nothing once `context` is gone): a list of work reads what was posted.
    void whenSaved(QObject* context, std::function<void()> call);

    // Looks up the save whose answer was lost last (none: Unknown). Posted: it is forgotten, its
    // entries are the caller's to take as saved.
    Outcome lookUpLastLost(Connection& c);
    // The numbers of the save a Save was just refused for (looked up when the refusal did not know
    // them); empty when not known.
    Outcome refusedAsSavedBefore(Connection& c);
    // Looks up every save whose answer was lost and is not yet resolved (the status poll); gives
    // what to tell of those resolved now.
    QStringList lookUpPending(Connection& c);

    // Whether a save is writing keys in the transaction now (tests: which COMMIT is a save's).
    bool saveInFlight() const;
    // Tests: forgets every key.
    void reset();

    // Told of a save while an earlier one whose answer was lost is not known yet.
    static const QString kStillBeingConfirmed;

    // "charge slip C000123M", "assessments PH000001, PH000002".
    static QString documentsText(const QString& kind, const QStringList& numbers);

private:
    struct Pending {
        QString idNum, key;
        QString kind;
        QStringList entries;  // what it posted, sorted; empty: not named
        QStringList claimed;  // in the save whose answer was lost
        bool resolved = false;  // told by the status poll
        QPointer<QObject> window;
        bool entriesGone = false;  // the window closed: once told, nothing is left to take
        QStringList settles;  // the keys of lost saves it was found after (gone with it)
    };
    struct InFlight {
        QString key, idNum, kind;
        QPointer<QObject> window;
        QStringList entries;
        QStringList numbers;
        int seq = 0;
        bool reused = false;
        QStringList settles;
        QStringList postedBefore;  // entries of lost saves found committed, not yet taken
        Outcome foundBefore;
    };
    void forget(const QString& key);
    Outcome lookUp(Connection& c, const QString& key);
    [[noreturn]] void refuseAsSavedBefore(const QString& key, const Outcome& found);

    mutable std::mutex mutex_;
    QString site_;
    QPointer<QObject> window_;
    // Notes a watched window closing.
    class WindowWatch : public QObject {
    public:
        bool eventFilter(QObject* watched, QEvent* event) override;
    };
    std::unique_ptr<WindowWatch> watch_;  // made on the windows' thread
    std::vector<Pending> pending_;
    std::optional<InFlight> inFlight_;
    std::optional<QStringList> declared_;
    QString declaredParty_;
    QHash<QString, std::function<void(const QStringList&)>> foundPostedCalls_;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> savedListeners_;
    QString refusedKey_;
    Outcome refused_;
};

} // namespace qx
