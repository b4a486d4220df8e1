#pragma once
// A seeded walk of random user actions over every window of the program on the demo data: the
// program as the workstation starts it, each window the opener registry names opened in turn
// and worked on with clicks, typed values, keys, list choices and double-clicks, then the main
// window's own commands and lists. Message and input boxes are answered at random; a printer is
// installed or none. The same seed gives the same walk, so a failure replays. On the charging
// screens the walk checks that what is shown is what is billed (ShownIsBilled.h).
#include "TestDatabase.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

namespace qx::test {

struct RandomWalkOptions {
    quint64 seed = 1;
    int stepsPerWindow = 12;   // actions on each window the registry opens
    int nestedSteps = 4;       // on each window those open in turn
    int maxDepth = 3;          // windows opened deeper are closed untouched
    int mainWindowSteps = 40;  // actions on the main window: commands, tree, work lists
    int watchdogSeconds = 120; // one action taking longer is a hang: the walk aborts, naming it
    QStringList windows;       // opener names to walk; empty: every registered one
    // Told before each window's walk and at the end; a crash leaves the last line standing.
    std::function<void(const QString&)> progress;
    bool traceActions = false;  // every action told through progress too
    bool printer = false;       // a printer takes the prints (into files); else none is installed
    // SQLite: every database file held by another process for the walk of the windows, the waits
    // short: no command may end the program or show a statement, and nothing may change.
    bool databaseAway = false;
    // The idle lock's limit in seconds, shorter than the walk's waits (-1: the demo's own): the lock
    // screen may come due inside any command's wait.
    int idleLockSeconds = -1;
    // The site's location chooser shown before each item is looked up, so that lines are taken
    // from both of the demo's dispensing locations.
    bool locationChooser = false;
};

struct RandomWalkResult {
    // The program ending, an exception out of a handler, a modal loop the services did not run,
    // a broken database invariant; each with the seed, window and last actions that led to it.
    QStringList failures;
    int actions = 0;
    int windows = 0;
    int messageBoxes = 0;
    int lockScreens = 0;  // times the idle lock came due
    // The shown = billed oracle: actions checked on each charging screen and the documents its
    // saves posted that were compared with it.
    QMap<QString, int> chargingActions;
    QMap<QString, int> chargingDocuments;
};

RandomWalkResult RunRandomWalk(Engine engine, const RandomWalkOptions& options);

// The typed values the walk draws from: empty, numbers at and beyond every limit, quotes,
// wildcards, a backslash, accents, CJK, an emoji and 300 characters.
QStringList RandomWalkCorpus();

} // namespace qx::test
