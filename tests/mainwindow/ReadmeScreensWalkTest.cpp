// The README's table of screens, walked on the demo data: each screen is opened exactly as the
// table says (menu, tree and toolbar paths, the demo row to double-click), and the table says
// exactly what is walked here.
#include "../platform/WidgetInput.h"
#include "DemoProgramFixture.h"
#include "EveryWindowOpeners.h"
#include "SourceTree.h"
#include "cash/frmReturnCash.h"
#include "platform/FlexGrid.h"
#include "prescriptions/frmCommEntryPres.h"
#include "platform/Twips.h"
#include "shell/WindowOpeners.h"
#include "shell/frmShift.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QToolBar>
#include <QTreeWidget>

using namespace qx;
using namespace qx::test;

namespace {

// One step of a path, as the README writes it.
struct Step {
    // Kind decides how run() performs the step: Menu walks the menu bar, Tree the category tree,
    // Row double-clicks a cell of the main list, and Toolbar triggers an action matched by its
    // tooltip.
    enum class Kind { Menu, Tree, Row, Toolbar } kind;
    // For Menu and Tree these are the labels from the outermost level inward; Row and Toolbar
    // steps hold exactly one entry, which run() reads as names[0].
    QStringList names;
};

// Converts each UTF-8 label to a QString in the given order; tree() reuses this and only changes
// the kind.
Step menu(std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* n : names)
        list << QString::fromUtf8(n);
    return {Step::Kind::Menu, list};
}
Step tree(std::initializer_list<const char*> names) {
    Step s = menu(names);
    s.kind = Step::Kind::Tree;
    return s;
}
// A single-name step, so names[0] is always present for the Row and Toolbar branches of run().
Step row(const char* name) { return {Step::Kind::Row, {QString::fromUtf8(name)}}; }
Step toolbar(const char* tip) { return {Step::Kind::Toolbar, {QString::fromUtf8(tip)}}; }

// The README's words for a path.
QString spelled(const std::vector<Step>& steps) {
    QStringList parts;
    for (const Step& s : steps) {
        QStringList quoted;
        for (const QString& n : s.names)
            quoted << QLatin1Char('"') + n + QLatin1Char('"');
        // Each step's labels are quoted and joined with an arrow, so menu({"Others", "Drugs
        // Inquiry"}) becomes "Others" → "Drugs Inquiry", each label in double quotes.
        const QString path = quoted.join(QStringLiteral(" → "));
        switch (s.kind) {
        case Step::Kind::Menu: parts << path; break;
        // Tree, Row and Toolbar paths get a leading word, so a path reads the same way as the
        // README's table.
        case Step::Kind::Tree: parts << QStringLiteral("tree ") + path; break;
        case Step::Kind::Row: parts << QStringLiteral("double-click ") + path; break;
        case Step::Kind::Toolbar: parts << QStringLiteral("toolbar ") + path; break;
        }
    }
    // Steps are chained with ", then ", e.g. tree "A" → "B", then double-click "X"; the test
    // requires this exact text inside the README row.
    return parts.join(QStringLiteral(", then "));
}

// Removes every ampersand, so a mnemonic label like "&Others" compares equal to the plain "Others"
// the README and the walks use.
QString plain(QString text) { return text.remove(QLatin1Char('&')); }

// The demo data as the README's table has it for a row: the demo site, the demo switched with
// `--screens all`, pharmacy switch 24 turned on by SQL, or the site code set with `--site ZMX`.
enum class Site { Demo, All, Switch24, ZMX };

// One README row to walk: the screen text that finds the row, the data to start on, the steps, the
// expected window class and an optional check on that window.
struct Walk {
    const char* screen;  // the start of the README row
    Site site;
    std::vector<Step> steps;
    // Compared with metaObject()->className(), so it carries the namespace, as in "qx::frmEntry".
    const char* window;  // the class of the window that opens
    // Called only for a window caught by the modal hook, before it is closed; a modeless window
    // found afterwards is closed without the check.
    std::function<void(QWidget&)> check = {};
};

class ReadmeScreensWalkTest : public DemoProgramTest {
protected:
    // Every opener is registered after the base setup, and TearDown clears them before the base
    // teardown runs, the reverse order.
    void SetUp() override {
        DemoProgramTest::SetUp();
        RegisterEveryWindowOpener();
    }
    void TearDown() override {
        ClearWindowOpeners();
        DemoProgramTest::TearDown();
    }
    frmPharma& start(Site site) {
        // A fresh SQLite demo database on each call, so one walk's changes never reach the next;
        // the site then picks which migration or SQL update is applied.
        demo = std::make_unique<TestDatabase>(Engine::SQLite, true);
        if (site == Site::All)
            migrateDemo(*demo, {QStringLiteral("--screens"), QStringLiteral("all")});
        if (site == Site::ZMX)
            migrateDemo(*demo, {QStringLiteral("--site"), QStringLiteral("ZMX")});
        if (site == Site::Switch24)
            demo->connection().execute(QStringLiteral("UPDATE tbPharmaSwitch SET KeyValue = 1 WHERE IDKey = '24'"));
        // The shift dialog shown at startup is answered with its first option and OK, so
        // startProgram can go on to the main window.
        platform.modal->onShow<frmShift>([](frmShift& w) {
            w.optFirst->setChecked(true);
            w.cmdOK->click();
        });
        startProgram(*demo, QStringLiteral("8"), QStringLiteral("ADMIN"));
        // The global main form must be a frmPharma; Form_Activate is then run on it before any
        // path is walked.
        auto* main = dynamic_cast<frmPharma*>(gMainForm.get());
        EXPECT_NE(main, nullptr);
        main->Form_Activate();
        return *main;
    }
    void stop(frmPharma& main) {
        // The exit flag is set before the window closes, and the main form and command handlers
        // are released before the database, the reverse of start().
        gExitRequested = true;
        main.close();
        gMainForm.reset();
        handlersAreCommands_.reset();
        demo.reset();
    }

    // Runs one step on the main window as the user does it.
    void run(frmPharma& main, const Step& step) {
        // An ASSERT inside this method returns from it early, leaving stepDone false, which is how
        // the caller learns the step failed and stops the path.
        stepDone = false;
        switch (step.kind) {
        case Step::Kind::Menu: {
            // The search starts at the menu bar; for each name the last visible matching action is
            // taken, and the search goes down into its submenu if it has one.
            QList<QAction*> actions = main.menuBar()->actions();
            QAction* found = nullptr;
            for (const QString& name : step.names) {
                found = nullptr;
                for (QAction* a : actions)
                    if (plain(a->text()) == name && a->isVisible())
                        found = a;
                ASSERT_NE(found, nullptr) << name.toStdString();
                ASSERT_TRUE(found->isEnabled()) << name.toStdString();
                // A matched action without a submenu leaves the list unchanged, so a following
                // name is searched at the same level.
                if (found->menu())
                    actions = found->menu()->actions();
            }
            // Only the action matched by the last name is triggered; the menus above it are never
            // opened.
            found->trigger();
            stepDone = true;
            break;
        }
        case Step::Kind::Tree: {
            QTreeWidget& t = *main.treCategory;
            // Names start below the first top-level item; each level takes the first child whose
            // column 0 text matches, and is expanded before going down.
            QTreeWidgetItem* node = t.topLevelItem(0);
            for (const QString& name : step.names) {
                QTreeWidgetItem* child = nullptr;
                for (int i = 0; i < node->childCount() && !child; ++i)
                    if (node->child(i)->text(0) == name)
                        child = node->child(i);
                ASSERT_NE(child, nullptr) << name.toStdString();
                node->setExpanded(true);
                node = child;
            }
            t.scrollToItem(node);
            // The node is selected by a real mouse click at its centre after scrolling to it, and
            // currentItem is checked to prove the click reached it.
            click(t.viewport(), t.visualItemRect(node).center());
            ASSERT_EQ(t.currentItem(), node);
            stepDone = true;
            break;
        }
        case Step::Kind::Row: {
            FlexGrid& grid = *main.flexMSHList;
            int found = -1, column = -1;
            // Scans the non-fixed rows row by row, left to right, stopping at the first cell whose
            // trimmed text equals the name.
            for (int r = grid.fixedRows(); r < grid.rows() && found < 0; ++r)
                for (int c = 0; c < grid.cols() && found < 0; ++c)
                    if (grid.textMatrix(r, c).trimmed() == step.names[0]) {
                        found = r;
                        column = c;
                    }
            // Columns 1 and 2 of every row, fixed ones included, are gathered only for the failure
            // message.
            QStringList listed;
            for (int r = 0; r < grid.rows(); ++r)
                listed << grid.textMatrix(r, 1) + QLatin1Char('/') + grid.textMatrix(r, 2);
            ASSERT_GE(found, 0) << step.names[0].toStdString() << " is not on the list: " << listed.join(u'|').toStdString();
            // Positions are in twips: x is 4 pixels inside the cell's left edge, y is the row's
            // vertical middle; e.g. rowPos 600 and height 240 give 720 twips before conversion.
            const QPoint at(twipsToPixels(grid.colPos(column)) + 4, twipsToPixels(grid.rowPos(found) + grid.rowHeight(found) / 2));
            doubleClick(grid.viewport(), at);
            stepDone = true;
            break;
        }
        case Step::Kind::Toolbar: {
            QAction* found = nullptr;
            // Every toolbar is searched; the last visible action whose tooltip equals the name
            // wins, and it must be enabled.
            for (QToolBar* bar : main.findChildren<QToolBar*>())
                for (QAction* a : bar->actions())
                    if (a->toolTip() == step.names[0] && a->isVisible())
                        found = a;
            ASSERT_NE(found, nullptr) << step.names[0].toStdString();
            ASSERT_TRUE(found->isEnabled());
            found->trigger();
            stepDone = true;
            break;
        }
        }
    }

    // Owned by the fixture: replaced by each start() and released by stop().
    std::unique_ptr<TestDatabase> demo;
    bool stepDone = false;  // the last step ran to its end
};

// The README row that starts with the screen's name.
QString readmeRow(const QString& readme, const QString& screen) {
    // Returns the first table line whose first cell contains the screen text as a substring, or an
    // empty string; so order matters when one screen's text is contained in another's.
    for (const QString& line : readme.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("| ")) && line.section(QLatin1Char('|'), 1, 1).contains(screen))
            return line;
    return QString();
}

TEST_F(ReadmeScreensWalkTest, EveryScreenOpensAsTheReadmeSays) {
    // The screen texts with escaped quotes match README cells that quote the screen's name.
    const std::vector<Walk> walks = {
        {"in-patient requests", Site::Demo, {tree({"In-Patient", "All"}), row("DELA CRUZ, JUAN SANTOS")}, "qx::frmCommEntry"},
        {"out-patient requests", Site::Demo, {tree({"Out-Patient", "All"}), row("SORIANO, GRACE TAN")}, "qx::frmCommEntryOP"},
        {"manual posting", Site::Demo, {menu({"Post Prescriptions", "Manual Posting", "In-Patient"})}, "qx::frmEntry"},
        {"\"Employee's Medicines\"", Site::Demo, {toolbar("Employee's Medicines")}, "qx::frmEmployee"},
        {"returns", Site::Demo, {menu({"Others", "Post Returned Medicines", "In-Patient"})}, "qx::frmReturn"},
        {"corrections", Site::Demo, {menu({"Others", "Correction Entry", "In-Patient"})}, "qx::frmReturn"},
        {"posted lists", Site::Demo, {menu({"Others", "List of Medicines Posted", "In-Patient"})}, "qx::frmListPosted"},
        {"drugs inquiry", Site::Demo, {menu({"Others", "Drugs Inquiry"})}, "qx::suite::PickListDialog"},
        {"verification", Site::Demo, {menu({"Others", "Verification"})}, "qx::frmVerification"},
        {"cash assessment", Site::Demo, {toolbar("Assessment Entry - Cash")}, "qx::frmCashEntry"},
        {"\"Pharmacy Cash Sales\"", Site::Demo,
         {tree({"Cash", "Paid Assessments", "Current"}), row("SANTOS, MARIA")},
         "qx::frmEntryCash"},
        {"\"Credit Advise\"", Site::Demo, {menu({"Others", "Post Returned Medicines", "Cash"})}, "qx::frmReturnCash",
         [](QWidget& w) {
             // The demo's paid receipt is found by its number.
             auto& advise = static_cast<frmReturnCash&>(w);
             // The receipt number is typed into the focused field and Return is pressed, so the
             // lookup runs as it does from the keyboard before the payee label is read.
             advise.txtORNumber->setFocus();
             advise.txtORNumber->setText(QStringLiteral("OR-700150"));
             pressKey(advise.txtORNumber, Qt::Key_Return, QStringLiteral("\r"));
             EXPECT_EQ(advise.lblPayee->text().trimmed().toStdString(), "WALK-IN: CARMEN DELA ROSA");
         }},
        {"\"Daily Income Report\"", Site::Demo, {menu({"Reports", "Daily Income Report", "In-Patient", "Detailed"})},
         "qx::frmReports"},
        {"\"Monthly Income Report\"", Site::Demo, {menu({"Reports", "Monthly Income Report", "In-Patient", "Detailed"})},
         "qx::frmReportsRange"},
        {"\"Employee Medicines\" report", Site::Demo, {menu({"Reports", "Employee Medicines"})}, "qx::frmEmployeeReport"},
        {"unit dose", Site::All, {tree({"Unit-Dose", "All"}), row("DELA CRUZ, JUAN SANTOS")}, "qx::frmUDEntry"},
        {"\"Stock Card\" report", Site::All, {menu({"Reports", "Stock Card"})}, "qx::frmStockCard"},
        {"take-home medicines", Site::All, {tree({"Take-Home-Meds", "In-Patient", "Current"}), row("TORRES, LUZ VILLA")},
         "qx::frmCommEntryPres"},
        {"\"Post Returns from Stations\"", Site::All,
         {tree({"Post Returns from Stations", "In-Patient", "Current"}), row("REYES, JOSE GARCIA")}, "qx::frmPostReturn"},
        {"\"Sales Invoice\" menu", Site::Switch24, {menu({"Others", "Sales Invoice", "Sales Invoice Cancellation"})},
         "qx::frmSICancellation"},
        {"\"Surcharge\"", Site::ZMX, {menu({"Others", "Surcharge"})}, "qx::frmSurcharge"},
        {"\"Company Medicines\"", Site::All, {menu({"Post Prescriptions", "Company Medicines", "In-Patient"})},
         "qx::frmEntryMarkup"},
    };
    QFile file(sourcePath(QStringLiteral("README.md")));
    // A README that cannot be opened ends the whole test.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString readme = QString::fromUtf8(file.readAll());
    for (const Walk& w : walks) {
        SCOPED_TRACE(w.screen);
        const QString line = readmeRow(readme, QString::fromUtf8(w.screen));
        // An ASSERT here leaves the test body, so a missing row also skips every later walk.
        ASSERT_FALSE(line.isEmpty()) << "no README row for " << w.screen;
        // A path that differs from the README is recorded, but the screen is still opened and
        // checked.
        EXPECT_TRUE(line.contains(spelled(w.steps))) << spelled(w.steps).toStdString() << "\n" << line.toStdString();

        frmPharma& main = start(w.site);
        QString opened;
        // The next modal window is recorded by class, checked and closed, so control returns to
        // the walk.
        platform.modal->onNextShow([&](QWidget& window) {
            opened = QString::fromLatin1(window.metaObject()->className());
            if (w.check)
                w.check(window);
            window.close();
        });
        for (const Step& s : w.steps) {
            run(main, s);
            if (!stepDone)
                break;
        }
        // With no modal window seen, the visible top-level widgets are searched for the expected
        // class only, since a modeless window does not pass through the modal hook.
        if (opened.isEmpty())
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top != &main && top->isVisible() && QString::fromLatin1(top->metaObject()->className()) == QLatin1String(w.window)) {
                    opened = QString::fromLatin1(w.window);  // a modeless window
                    top->close();
                }
        // On failure, the messages and modal windows that did appear are listed to show what
        // opened instead.
        EXPECT_EQ(opened.toStdString(), w.window) << platform.messages->texts().join(u'|').toStdString() << " shown: "
                                                  << platform.modal->shown().join(u',').toStdString();
        // Messages are cleared and the program stopped, so every walk starts with its own database
        // and an empty message log.
        platform.messages->clear();
        stop(main);
    }
}

// A take-home list's admitted patient opens with the lines he is listed for; an out-patient's row
// does not open the screen, which fills admitted patients only, blank with its save offered: the
// pharmacist is told where his medicines are served.
TEST_F(ReadmeScreensWalkTest, ATakeHomePatientOpensWithHisLinesOrIsToldWhereToServeThem) {
    // One admitted and one out-patient case, each walked on the all-screens data.
    for (const auto& [node, patient] : {std::pair{"In-Patient", "TORRES, LUZ VILLA"}, std::pair{"Out-Patient", "BAUTISTA, LEO CASTRO"}}) {
        SCOPED_TRACE(patient);
        const bool admitted = QLatin1String(node) == QLatin1String("In-Patient");
        frmPharma& main = start(Site::All);
        QStringList codes;
        bool shown = false;
        platform.modal->onNextShow([&](QWidget& window) {
            if (auto* screen = qobject_cast<frmCommEntryPres*>(&window)) {
                shown = true;
                // Row 0 is skipped and blank codes are left out, so codes holds only filled lines.
                for (int row = 1; row < screen->flexMSEntry->rows(); ++row)
                    if (!screen->flexMSEntry->textMatrix(row, frmCommEntryPres::kColCode).trimmed().isEmpty())
                        codes << screen->flexMSEntry->textMatrix(row, frmCommEntryPres::kColCode).trimmed();
            }
            window.close();
        });
        // Cleared so that only the messages from this patient's row are compared.
        platform.messages->clear();
        run(main, tree({"Take-Home-Meds", node, "Current"}));
        run(main, row(patient));
        EXPECT_EQ(shown, admitted);
        EXPECT_EQ(codes.isEmpty(), !admitted);
        if (!admitted) {
            // All messages are joined with '|' and compared exactly, so any extra message fails
            // the check.
            EXPECT_EQ(platform.messages->texts().join(u'|'),
                      QStringLiteral("26501A is not an admitted patient: the take-home screen fills the prescriptions of "
                                     "admitted patients only. Serve his medicines from his out-patient requests."));
        }
        stop(main);
    }
}

// The receipt replacement has no way in: its only command stays hidden and disabled, as the
// README says.
TEST_F(ReadmeScreensWalkTest, TheReceiptReplacementHasNoWayIn) {
    QFile file(sourcePath(QStringLiteral("README.md")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString line = readmeRow(QString::fromUtf8(file.readAll()), QStringLiteral("\"Replace Medicine\""));
    // The README row must say the command is hidden before the menus are checked.
    EXPECT_TRUE(line.contains(QStringLiteral("\"Others\" → \"Cash Adjustment\", is hidden"))) << line.toStdString();
    for (Site site : {Site::Demo, Site::All}) {
        frmPharma& main = start(site);
        QAction* adjustment = nullptr;
        // The command is looked up under "Others" on both the demo and all-screens data, and must
        // be neither visible nor enabled.
        for (QAction* top : main.menuBar()->actions())
            if (plain(top->text()) == QLatin1String("Others"))
                for (QAction* a : top->menu()->actions())
                    if (plain(a->text()) == QLatin1String("Cash Adjustment"))
                        adjustment = a;
        ASSERT_NE(adjustment, nullptr);
        EXPECT_FALSE(adjustment->isVisible());
        EXPECT_FALSE(adjustment->isEnabled());
        stop(main);
    }
}

} // namespace
