/*
 * Checks, on each screen that looks a patient up, that its posted-medicines button hands the list
 * window the patient the screen loaded. Each case opens its screen through the window opener; a
 * modal-show hook types into the patient box, presses the buttons and closes the screen. Spy
 * openers under the two list-window names record the IDNum they are handed. The controls helper
 * maps the shown widget to its box, find and posted buttons through member pointers.
 */
#include "DemoProgramFixture.h"

#include "platform/Values.h"
#include "platform/WidgetInput.h"
#include "posting/PostingWindowOpeners.h"
#include "posting/frmEntry.h"
#include "posting/frmEntryMarkup.h"
#include "posting/frmEntryOP.h"
#include "posting/frmEntryOPMarkUp.h"
#include "returns/ReturnScreen.h"
#include "returns/ReturnWindowOpeners.h"
#include "shell/WindowOpeners.h"
#include "shell/frmShift.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>

namespace qx::test {
namespace {

// The controls through which a screen looks its patient up and opens his posted medicines.
struct PatientControls {
    QLineEdit* box = nullptr;
    QAbstractButton* find = nullptr;
    QAbstractButton* posted = nullptr;
};

// The dynamic_cast to a reference throws std::bad_cast if a case pairs an opener with the wrong
// screen type, and every screen used here must have a cmdPosted member.
template <class Screen>
std::function<PatientControls(QWidget&)> controls(QLineEdit* Screen::*box, QPushButton* Screen::*find) {
    return [box, find](QWidget& w) {
        auto& s = dynamic_cast<Screen&>(w);
        return PatientControls{s.*box, s.*find, s.cmdPosted};
    };
}

class PatientBoxListsTest : public DemoProgramOnEngineTest {};

// "List of Posted Medicines" on every screen with a patient box opens the list of the patient the
// screen loaded, though another number was typed over the box since (its accelerator leaves the
// focus there, so the box is not put back yet); with nobody loaded, of what the box holds.
TEST_P(PatientBoxListsTest, ThePostedListIsThatOfTheLoadedPatientWhateverTheBoxHolds) {
    struct Case {
        const char* opener;
        const char* list;
        const char* patient;  // typed and looked up
        std::function<PatientControls(QWidget&)> controls;
    };
    const Case cases[] = {
        {"mnuManualInPatient", "frmListPosted", "260003", controls<frmEntry>(&frmEntry::txtFind, &frmEntry::cmdFind)},
        {"mnuManualOutPatient", "frmListPostedOP", "26504E", controls<frmEntryOP>(&frmEntryOP::txtIDNum, &frmEntryOP::cmdHospNum)},
        {"mnuCompanyMeds", "frmListPosted", "260003", controls<frmEntryMarkup>(&frmEntryMarkup::txtFind, &frmEntryMarkup::cmdFind)},
        {"mnuCompanyOut", "frmListPostedOP", "26504E",
         controls<frmEntryOPMarkUp>(&frmEntryOPMarkUp::txtHospNum, &frmEntryOPMarkUp::cmdHospNum)},
        {"mnuPostInPatient", "frmListPosted", "260003", controls<ReturnScreen>(&ReturnScreen::txtFind, &ReturnScreen::cmdFind)},
        {"mnuPostOutPatient", "frmListPostedOP", "26504E", controls<ReturnScreen>(&ReturnScreen::txtFind, &ReturnScreen::cmdFind)},
    };
    TestDatabase demo(GetParam(), true);
    demo.connection().execute(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET CompanyMarkup = 1"));
    // Start-up asks for a shift; choosing the first lets startProgram go on past the shift window.
    platform.modal->onShow<frmShift>([](frmShift& w) {
        w.optFirst->setChecked(true);
        w.cmdOK->click();
    });
    startProgram(demo, QStringLiteral("8"), QStringLiteral("ADMIN"));
    RegisterPostingWindowOpeners();
    RegisterReturnWindowOpeners();
    QStringList opened;
    // Each spy records "list=IDNum", for example "frmListPosted=260003", and opens nothing.
    for (const char* list : {"frmListPosted", "frmListPostedOP"})
        RegisterWindowOpener(QString::fromLatin1(list), [&opened, list](const WindowValues& in) {
            opened << QString::fromLatin1(list) + u'=' + in.value(QStringLiteral("IDNum")).toString();
            return WindowValues{};
        });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        opened.clear();
        const QString patient = QString::fromLatin1(c.patient);
        const QString list = QString::fromLatin1(c.list);
        bool shown = false;
        // The hook is keyed by the screen's class name, which the opener table gives without the
        // qx:: namespace the shown widgets carry.
        platform.modal->onShow(WindowOpenerWindow(QString::fromLatin1(c.opener)).prepend(QStringLiteral("qx::")), [&](QWidget& w) {
            shown = true;
            const PatientControls p = c.controls(w);
            const auto typeOver = [&](const QString& text) {
                p.box->setFocus();
                p.box->selectAll();
                typeText(p.box, text);
            };
            // With nobody loaded yet, the first posted click must list the number just typed.
            typeOver(patient);
            p.posted->click();
            p.find->click();
            // The lookup's queued work runs before the box is read back; the message texts are
            // printed only when the assertion fails.
            QApplication::processEvents();
            ASSERT_EQ(Trim(p.box->text()), patient) << platform.messages->texts().join(u'|').toStdString();
            // A different number typed over the box: this second click must still list the loaded
            // patient, so both records match.
            typeOver(QStringLiteral("999999"));
            p.posted->click();
            w.close();
        });
        OpenWindow(QString::fromLatin1(c.opener));
        EXPECT_TRUE(shown);
        const QString expected = list + u'=' + patient;
        // For example, mnuManualOutPatient expects "frmListPostedOP=26504E
        // frmListPostedOP=26504E".
        EXPECT_EQ(opened.join(u' ').toStdString(), QStringList({expected, expected}).join(u' ').toStdString());
    }
}

QX_ON_BOTH_ENGINES(PatientBoxListsTest);

} // namespace
} // namespace qx::test
