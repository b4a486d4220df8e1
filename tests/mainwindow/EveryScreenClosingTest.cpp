// The screens that close by logic of their own beside the charge-entry screens (the cash sale and
// assessment, the request screens, unit dose), in one table on the demo program: with
// entries on screen, whatever closes the window asks its one discard question, and No keeps it.
#include "DemoProgramFixture.h"
#include "EveryWindowOpeners.h"

#include "cash/frmCashEntry.h"
#include "cash/frmEntryCash.h"
#include "charging/ChargeGrid.h"
#include "charging/ChargeGridNavigation.h"
#include "platform/CellEditor.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "requests/inpatient/frmCommEntry.h"
#include "requests/outpatient/frmCommEntryOP.h"
#include "requests/unitdose/frmUDEntry.h"
#include "shell/Session.h"
#include "shell/WindowOpeners.h"
#include "shell/frmLogOff.h"
#include "shell/frmShift.h"
#include "suite/PickListDialog.h"

#include <QPushButton>
#include <QRadioButton>

namespace qx::test {
namespace {

const QString kUnsavedEntry = QStringLiteral("You have unsaved entry.  Do you wish to exit?");
const QString kDataNotSaved = QStringLiteral("Data will not be saved, do you wish to exit?");

class EveryScreenClosingTest : public DemoProgramOnEngineTest {
protected:
    void start(TestDatabase& demo) {
        RegisterEveryWindowOpener();
        startAtMainWindow(demo);
    }
};

// Types `text` into a cell and commits it with Enter, as the user does.
void typeInto(ChargeGrid& grid, int row, int col, const QString& text) {
    openEditorAt(grid, row, col);
    QLineEdit* box = grid.editor()->textBox();
    box->setText(text);
    pressKey(box, Qt::Key_Return, QStringLiteral("\r"));
    QApplication::processEvents();
}

TEST_P(EveryScreenClosingTest, WhateverClosesAScreenWithEntriesItAsksFirst) {
    TestDatabase demo(GetParam(), true);
    ASSERT_NO_FATAL_FAILURE(start(demo));
    const QString unitDose = Text(demo.connection()
                                      .query(QStringLiteral("SELECT MIN(IDNum) FROM station.tbNurseUnitDose "
                                                            "WHERE COALESCE(RecordStatus, '') <> 'R'"))
                                      .value(0))
                                 .trimmed();
    ASSERT_FALSE(unitDose.isEmpty());
    struct Screen {
        const char* name;
        const char* opener;
        const char* window;  // its class
        WindowValues inputs;
        QString question;
        // The entries the user leaves on the screen (none: the lines it loaded are its entries).
        std::function<void(QWidget&)> enter;
    };
    const auto editIssued = [](int col) {
        return [col](QWidget& w) {
            auto& s = dynamic_cast<RequestScreenWindow&>(w);
            typeInto(*s.chargeGrid(), 1, col, QStringLiteral("1"));
        };
    };
    const Screen screens[] = {
        {"cash assessment", "mnuAssessment.frmCashEntry", "frmCashEntry", {}, kUnsavedEntry,
         [this](QWidget& w) {
             // A code alone, its quantity not yet typed, is an entry too.
             ChargeGrid& grid = *dynamic_cast<frmCashEntry&>(w).chargeGrid();
             platform.modal->onShow<suite::PickListDialog>([](suite::PickListDialog& list) {
                 ASSERT_GT(list.rowCount(), 0);
                 list.selectRow(0);
                 list.cmdOK->click();
             });
             typeInto(grid, 1, frmCashEntry::colCode, QStringLiteral("D0001"));
             ASSERT_NE(Trim(grid.grid()->textMatrix(1, frmCashEntry::colCode)), QString());
             ASSERT_EQ(Trim(grid.grid()->textMatrix(1, frmCashEntry::colQuantity)), QString());
         }},
        // The prescription's lines as loaded are no entry of the user's; a quantity he typed is.
        {"cash sale", "mnuProcessTranscription", "frmEntryCash",
         {{QStringLiteral("IDNum"), QStringLiteral("260002")}, {QStringLiteral("RoomID"), QStringLiteral("202")}},
         kUnsavedEntry,
         [](QWidget& w) {
             typeInto(*dynamic_cast<frmEntryCash&>(w).chargeGrid(), 1, frmEntryCash::colQuantity, QStringLiteral("2"));
         }},
        {"in-patient requests", "mnuPending.frmCommEntry", "frmCommEntry",
         {{QStringLiteral("RequestedStationID"), QStringLiteral("2F")}, {QStringLiteral("PatientID"), QStringLiteral("260003")}},
         kUnsavedEntry, editIssued(frmCommEntry::kColIssued)},
        {"out-patient requests", "mnuPending.frmCommEntryOP", "frmCommEntryOP",
         {{QStringLiteral("StationName"), QStringLiteral("ER")}, {QStringLiteral("RequestedStationID"), QStringLiteral("ER")},
          {QStringLiteral("PatientID"), QStringLiteral("26504E")}},
         kUnsavedEntry, editIssued(frmCommEntryOP::kColIssued)},
        {"unit dose", "mnuAutoDispense", "frmUDEntry", {{QStringLiteral("PatientID"), unitDose}}, kDataNotSaved, {}},
    };
    struct Way {
        const char* name;
        std::function<void(QWidget& window, const std::function<bool()>& asked)> close;
    };
    const Way ways[] = {
        {"Exit", [](QWidget& w, const std::function<bool()>&) {
             for (QPushButton* b : w.findChildren<QPushButton*>())
                 if ((b->text() == QLatin1String("E&xit") || b->text() == QLatin1String("Close")) && b->isVisibleTo(&w)) {
                     b->click();
                     return;
                 }
             ADD_FAILURE() << "no Exit";
         }},
        // The first Escape in the grid's editor gives up that edit; the next one closes.
        {"Escape", [](QWidget& w, const std::function<bool()>& asked) {
             for (int press = 0; press < 3 && !asked() && w.isVisible(); ++press) {
                 QWidget* focus = QApplication::focusWidget();
                 pressKey(focus && focus->window() == &w ? focus : &w, Qt::Key_Escape, QStringLiteral("\x1b"));
                 QApplication::processEvents();
             }
         }},
        {"the close box", [](QWidget& w, const std::function<bool()>&) { w.close(); }},
        // The lock's Exit leaves the program's exit pending and nobody signed in: the cash sale
        // closes at its next activation, any other screen when the user closes it.
        {"the lock's Exit", [](QWidget& w, const std::function<bool()>&) {
             gExitRequested = true;
             frmLogOff::Default().setEntered(false);
             if (auto* sale = dynamic_cast<frmEntryCash*>(&w))
                 sale->Form_Activate();
             else
                 w.close();
             QApplication::processEvents();
             gExitRequested = false;
             frmLogOff::Default().setEntered(true);
         }},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        bool opened = false;
        platform.modal->onShow(QStringLiteral("qx::") + QString::fromLatin1(s.window), [&](QWidget& w) {
            opened = true;
            ASSERT_TRUE(w.isVisible()) << platform.messages->texts().join(u'|').toStdString();
            if (s.enter)
                s.enter(w);
            for (const Way& way : ways) {
                SCOPED_TRACE(way.name);
                int asked = 0;
                platform.messages->onShow([&](const ScriptedMessageBoxService::Box& box) {
                    if (box.text == s.question) {
                        ++asked;
                        platform.messages->answer(vbNo);
                    }
                });
                way.close(w, [&] { return asked > 0; });
                EXPECT_EQ(asked, 1) << platform.messages->texts().join(u'|').toStdString();
                EXPECT_TRUE(w.isVisible()) << platform.messages->texts().join(u'|').toStdString();
                platform.messages->onShow({});
            }
            platform.messages->answer(vbYes);
            w.close();
        });
        OpenWindow(QString::fromLatin1(s.opener), s.inputs);
        EXPECT_TRUE(opened);
    }
}

QX_ON_BOTH_ENGINES(EveryScreenClosingTest);

} // namespace
} // namespace qx::test
