#pragma once
// The random walk's oracle of the charging screens: whatever order the user edits in, each line's
// amount is what its shown quantity, unit price and discount make under its screen's rule, the
// shown total is the lines' sum, and a save posts, bills and stages for the slip exactly the lines
// the screen showed just before it. A screen joins with one row of ChargingScreens().
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QLineEdit;

namespace qx {
class ChargeGrid;
class Connection;
class FlexGrid;
} // namespace qx

namespace qx::test {

// One line as its screen shows it.
struct ShownLine {
    int row = 0;
    QString code;
    double quantity = 0;
    double amount = 0;                // the amount column
    std::optional<double> ruleAmount;  // what the screen's rule makes of the shown values, unrounded; none: not checked
    double posted = 0;                // what a save posts for it (the gross where a discount is billed apart)
    double billedDiscount = 0;        // the discount a save bills apart for it
    // Where the posting table keeps them beside the amount: the unit price and discount shown.
    std::optional<double> unitPrice;
    std::optional<double> discount;
    // Whom and where the line was taken for: the patient the screen showed and the dispensing
    // location chosen when the line first appeared; empty: not known, not checked.
    QString takenFor;
    // Where it may be posted: the place it first appeared at, and each place chosen while its
    // item was entered again on its row (found there, the line moves; not found, it stays).
    QStringList takenAt;
};

// A total the screen shows beside its lines (Gross, Discount, Net) and what its lines make of it.
struct ShownTotal {
    QString name;
    double shown = 0;
    double lines = 0;
};

struct ShownScreen {
    std::vector<ShownLine> lines;
    // Every line with a code (row, code), in order, whether or not its quantity and amount are in
    // yet: a line is taken where and for whom its item was found, not where its quantity came.
    std::vector<std::pair<int, QString>> coded;
    const FlexGrid* lineGrid = nullptr;  // the grid the lines are read from
    std::optional<double> total;  // the shown total; none: the screen shows none to check
    double linesTotal = 0;        // what the lines the total counts add up to
    std::vector<ShownTotal> totals;  // its other totals on screen
    // The column a double-click on a line's cell of opens its price change at; -1: none.
    int priceCol = -1;
    FlexGrid* grid = nullptr;
    std::vector<QAbstractButton*> saves;  // the buttons that save
    // The boxes a save asks to be filled (the requesting doctor's code, the remarks), each with
    // what a user types there.
    std::vector<std::pair<QLineEdit*, QString>> asked;
    // Where the screen looks its patient up: the box a patient's id is typed into, then Enter or
    // the button that finds it; none where the screen opens on its patient.
    QLineEdit* patientBox = nullptr;
    QAbstractButton* findPatient = nullptr;
    // The patient the screen charges, as it shows him; empty: read from `patientBox` when the user
    // is not typing there.
    QString patient;
    // Where the screen takes a line's stock whatever the session's dispensing location (the cash
    // sale sells its drugs from the main pharmacy); none, or empty for a row: the session's.
    std::function<QString(int row)> fixedLocation;
    bool looksUpReceipt = false;  // the box takes a paid receipt's number, not a patient's
    // A line the screen can save, typed cell by cell (column, text) into `entry` on a blank row.
    ChargeGrid* entry = nullptr;
    std::vector<std::pair<int, QString>> aLine;
    // Lines that wait for the user's choice (a transcribed generic's drug): Enter on their cell in
    // column `waitingCol` of `entry` offers it.
    std::vector<int> waitingRows;
    int waitingCol = -1;
};

// Where a screen's saves post their lines: the rows after a known id, each with its document,
// item, quantity and amount.
struct PostedTable {
    const char* table;
    const char* document;
    const char* condition;  // SQL on the table's rows
    // The columns of a line's unit price and discount, where the table keeps them; none: not compared.
    const char* unitPrice = nullptr;
    const char* discount = nullptr;
    // The columns of the patient charged and the location the stock moved at; none: not compared.
    const char* patient = "IdNum";
    const char* location = "LocationID";
};

struct ChargingScreen {
    const char* name;
    // The screen's lines and total; none when the window is not this screen.
    std::function<std::optional<ShownScreen>(QWidget& window)> read;
    PostedTable posted{"tbInvStockCard", "RefNum", "SummaryCode = 'PH'"};
};

// The charging screens the oracle knows, one row each.
const std::vector<ChargingScreen>& ChargingScreens();

// Kept by the walk across its actions; each check gives the failures it found, in words.
class ShownIsBilledOracle {
public:
    explicit ShownIsBilledOracle(Connection& c);
    ~ShownIsBilledOracle();
    ShownIsBilledOracle(const ShownIsBilledOracle&) = delete;
    ShownIsBilledOracle& operator=(const ShownIsBilledOracle&) = delete;
    // Before an action on `window`: what it shows and where each posting table ends.
    void before(QWidget* window);
    // After that action: its lines, its total, and what was posted since `before` against what it
    // showed then. `told` are the message boxes the action showed.
    QStringList after(QWidget* window, const QStringList& told);
    // The window whose print failed after a save in the last action, still showing: its save
    // buttons are pressed again and must post nothing.
    QWidget* printFailedOn() const { return printFailedOn_; }
    // Rows in the posting table of the screen of `window`, and its save buttons.
    qint64 postedRows(QWidget* window);
    std::vector<QAbstractButton*> savesOf(QWidget* window);
    std::vector<std::pair<QLineEdit*, QString>> askedBoxesOf(QWidget* window);
    // The screen as the oracle reads it; none when `window` is not a charging screen.
    std::optional<ShownScreen> shownOn(QWidget* window);
    void clearPrintFailed() { printFailedOn_ = nullptr; }
    // What was checked: actions on each screen (by name) and the documents its saves posted.
    const QMap<QString, int>& actionsChecked() const { return actions_; }
    const QMap<QString, int>& documentsChecked() const { return documents_; }

private:
    struct Snapshot {
        QPointer<QWidget> window;
        const ChargingScreen* screen = nullptr;
        std::optional<ShownScreen> shown;
        std::vector<qint64> lastIds;  // per row of ChargingScreens(), in their posting tables
        // The rows whose item was entered with the location chooser shown during the action.
        std::vector<int> chooserRows;
    };
    const ChargingScreen* screenOf(QWidget* window, std::optional<ShownScreen>* shown = nullptr);
    std::vector<qint64> lastIds();
    QStringList checkLines(const ChargingScreen& screen, const ShownScreen& shown);
    QStringList checkPosted(const Snapshot& snapshot);
    // Follows the lines of `window` from action to action: a line keeps the patient and location it
    // was taken for, whatever the screen shows later; the lines of `shown` are told theirs.
    // `chooserRows` are the rows whose item was entered again after a location was chosen.
    void followLines(QWidget* window, ShownScreen& shown, const std::vector<int>& chooserRows = {});
    // The location chooser came up during the innermost action on a charging screen.
    void chooserShown();
    bool isPatientId(const QString& id);

    Connection& c_;
    std::vector<Snapshot> stack_;
    std::vector<qint64> checkedThrough_;
    QPointer<QWidget> printFailedOn_;
    QMap<QString, int> actions_, documents_;
    struct LineOrigin {
        QString code, takenFor;
        QStringList takenAt;
    };
    // A window closed and shown again (the screens are kept and reloaded) shows lines taken anew.
    struct WindowLines {
        QPointer<QWidget> window;
        std::shared_ptr<bool> closedSince;
        std::vector<LineOrigin> lines;
    };
    std::vector<WindowLines> origins_;
    QMap<QString, bool> patientIds_;
    std::unique_ptr<QObject> chooserWatch_;
};

} // namespace qx::test
