/*
 * Checks the pharmacy main window's layout and input handling: indicator placement and colours
 * against design rectangles in twips, panes and toolbar rows as the window widens, the splitter
 * drag and the grid columns it sets, the server and status panels, keyboard shortcuts, the two
 * animated characters and the pending-label menu. Most tests build the window through shownWindow,
 * which marks startup done and someone signed in, shows the window at a given size and lays it out
 * once. mouse and key send synthetic events straight to a widget, so no real pointer or focus is
 * needed. Expected positions are written in twips and converted with twipsToPixels.
 */
#include "MainWindowFixture.h"
#include "ScriptedPickers.h"
#include "platform/Announcer.h"
#include "platform/FlexGrid.h"
#include "platform/PictureButton.h"
#include "platform/Twips.h"
#include "platform/WidgetColors.h"
#include "shell/WindowOpeners.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolBar>
#include <QTreeWidget>

namespace qx::test {
namespace {

class frmPharmaLayoutTest : public MainWindowTest {
protected:
    // Clears registered window openers so ones set by a test do not carry into the next.
    void TearDown() override {
        ClearWindowOpeners();
        MainWindowTest::TearDown();
    }
    // Sends one synthetic mouse event; on a release no buttons are reported as held, otherwise the
    // given button is, as a real press or drag reports.
    static void mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    // Sends only a key press, with no release, to the target widget.
    static void key(QWidget* target, int code) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }
    // A window shown at a given size, laid out.
    std::unique_ptr<frmPharma> shownWindow(int width, int height) {
        // Past the first activation, with someone signed in.
        gFirstActivation = false;
        frmLogOff::Default().setEntered(true);
        auto window = std::make_unique<frmPharma>();
        window->resize(width, height);
        window->show();
        // Pending show and resize events are handled first so Form_Resize lays out against the
        // final size.
        QApplication::processEvents();
        window->Form_Resize();
        return window;
    }
    // Shorthand converting pixels to twips, the unit the expectations are written in.
    static int twips(int pixels) { return pixelsToTwips(pixels); }
};

TEST_F(frmPharmaLayoutTest, IndicatorsStandAtTheirPlacesAsDesigned) {
    // Constructed but never shown, so the checks see the design placement before any layout pass.
    frmPharma window;
    struct Row {
        QWidget* control;
        const char* container;
        QRect twips;
        const char* caption;
        ColorValue back, fore;
        bool visible;
    };
    // The five colour values the rows below share, compared as ColorValue integers against
    // backColor and foreColor.
    const ColorValue quiet = 0x800000, text = 0x80FFFF, alert = 0x40, badge = 0xFF, white = 0xFFFFFF;
    const Row rows[] = {
        {window.pictPending, "tbrPharma", {8850, 135, 2010, 330}, "", quiet, text, true},
        {window.lblPendingBlue, "pictPending", {-30, 0, 2070, 330}, "Pending Request :", quiet, text, true},
        {window.lblPendingRed, "pictPending", {-150, 0, 2175, 330}, " Pending Request", alert, text, false},
        {window.Picture1, "tbrPharma", {10920, 135, 1275, 330}, "", quiet, text, true},
        {window.lblPendingBlackIn, "Picture1", {0, 0, 1275, 330}, "In-Patient", alert, text, false},
        {window.lblPendingBlueIn, "Picture1", {0, 0, 1275, 330}, "In-Patient", quiet, text, true},
        {window.Picture4, "tbrPharma", {12195, 330, 405, 225}, "", badge, white, true},
        {window.lblCountInReq, "Picture4", {60, 0, 255, 165}, "", badge, white, true},
        {window.Picture2, "tbrPharma", {12660, 135, 1275, 330}, "", quiet, text, true},
        {window.lblPendingBlackOut, "Picture2", {0, 0, 1275, 330}, "Out-Patient", alert, text, false},
        {window.lblPendingBlueOut, "Picture2", {0, 0, 1275, 330}, "Out-Patient", quiet, text, true},
        {window.Picture5, "tbrPharma", {13935, 330, 405, 225}, "", badge, white, true},
        {window.lblCountOutReq, "Picture5", {75, -15, 255, 165}, "", badge, white, true},
        {window.picKVRS, "tbrPharma", {14400, 120, 1905, 330}, "", quiet, text, true},
        {window.lblKVRS, "picKVRS", {0, 0, 1995, 330}, "Package Request", alert, text, false},
        {window.lblKVRSBlue, "picKVRS", {-180, 0, 2295, 330}, "Package Request", quiet, text, true},
        {window.pctCash, "tbrPharma", {15420, 120, 1485, 465}, "", quiet, text, false},
        {window.lblCashPatient, "pctCash", {0, 0, 1335, 330}, "CASH Patient", quiet, text, true},
        {window.lblCashNum, "pctCash", {1050, 240, 375, 195}, "", badge, white, false},
        {window.lblCriticalStocks, "pctBlinks", {120, 30, 1395, 375}, "Critical Stocks ", quiet, text, true},
        {window.lblExpiringDrugs, "pctBlinks", {1560, 15, 1575, 375}, "Expiring Drugs", quiet, text, true},
        {window.lblPendingBlackER, "Picture3", {0, 0, 1275, 330}, "E. R. Patient", alert, text, false},
        {window.lblPendingBlueER, "Picture3", {0, 0, 1275, 330}, "E. R. Patient", quiet, text, true},
        {window.lblCountOutReqER, "Picture3", {1275, 0, 300, 330}, "0", badge, text, true},
    };
    for (const Row& r : rows) {
        const std::string name = r.control->objectName().toStdString();
        EXPECT_EQ(r.control->parentWidget()->objectName().toStdString(), r.container) << name;
        // Each design rectangle is in twips and is expected at its pixel conversion inside the
        // named parent.
        EXPECT_EQ(r.control->geometry(), twipsToPixels(r.twips.x(), r.twips.y(), r.twips.width(), r.twips.height()))
            << name;
        EXPECT_EQ(static_cast<QLabel*>(r.control)->text().toStdString(), r.caption) << name;
        EXPECT_EQ(backColor(r.control), r.back) << name;
        EXPECT_EQ(foreColor(r.control), r.fore) << name;
        // isHidden is used rather than isVisible because the window is never shown, so isVisible
        // would be false for every control.
        EXPECT_EQ(!r.control->isHidden(), r.visible) << name;
    }
    EXPECT_EQ(window.cmdCommunication->parentWidget(), window.tbrPharma);
    EXPECT_EQ(window.cmdCommunication->geometry(), twipsToPixels(7920, 30, 615, 495));
    // Picture3 stands directly on the window, not on a toolbar, in the design layout.
    EXPECT_EQ(window.Picture3->parentWidget(), &window);
    // Only the strip's size is fixed here; its position depends on the layout.
    EXPECT_EQ(window.pctBlinks->size(), twipsToPixels(QSize(3435, 405)));
}

TEST_F(frmPharmaLayoutTest, IndicatorsShowTheirOwnColoursAndNoCountCoversACaption) {
    auto window = shownWindow(1800, 700);
    QLabel* const faces[] = {window->lblPendingBlue,    window->lblPendingBlueIn,  window->lblPendingBlackIn,
                             window->lblPendingBlueOut, window->lblPendingBlackOut, window->lblKVRSBlue,
                             window->lblKVRS,           window->lblPendingBlueER,  window->lblCashPatient,
                             window->lblCriticalStocks, window->lblExpiringDrugs};
    // The pale and the dark ends of the alert pulse, and the quiet face.
    for (const ColorValue back : {ColorValue(0xC0C0FF), ColorValue(0x40), ColorValue(0x800000)}) {
        for (QLabel* face : faces) {
            // Parent and face are shown first, so faces hidden by design are checked as well.
            face->parentWidget()->show();
            face->show();
            setBackColor(face, back);
            // Painted in its own back colour wherever it stands, the toolbar included.
            const QImage shown = face->grab().toImage();
            EXPECT_EQ(shown.pixelColor(2, 2), toQColor(back)) << face->objectName().toStdString() << ' ' << back;
        }
    }
    // A count stands at the lower right of its indicator, never over the caption.
    const std::pair<QLabel*, QWidget*> badged[] = {
        {window->lblPendingBlueIn, window->Picture4},   {window->lblPendingBlackIn, window->Picture4},
        {window->lblPendingBlueOut, window->Picture5},  {window->lblPendingBlackOut, window->Picture5},
        {window->lblCashPatient, window->lblCashNum},
    };
    // The caption's text is taken as centred in its contents rect; for example, 80 pixels of text
    // in a 120-pixel room starts 20 pixels in, and that box must miss the badge.
    for (const auto& [caption, badge] : badged) {
        badge->show();
        const QRect room = caption->contentsRect();
        const int width = caption->fontMetrics().horizontalAdvance(caption->text());
        const int height = caption->fontMetrics().height();
        const QRect text(room.left() + (room.width() - width) / 2, room.top() + (room.height() - height) / 2, width,
                         height);
        // The badge's origin is carried into the caption's coordinates through the window, since
        // the two may have different parents.
        const QRect badgeArea(caption->mapFrom(window.get(), badge->mapTo(window.get(), QPoint(0, 0))), badge->size());
        const std::string name = caption->objectName().toStdString();
        EXPECT_LE(width, room.width()) << name;
        EXPECT_LE(height, room.height()) << name;
        EXPECT_FALSE(text.intersects(badgeArea)) << name;
    }
}

TEST_F(frmPharmaLayoutTest, PanesFollowTheWindowAndTheStripKeepsToTheRightEdge) {
    struct Case { int width; bool secondRow; bool stripAtRightEdge; };
    const Case cases[] = {
        {800, true, false},  // too narrow for the strip as designed: the indicators take a row of their own,
                             // where the strip stays right of the emergency and package indicators
        {1024, true, true},
        {1600, false, true},  // wide: one row, the strip at the right edge, inside the window's frame
    };
    for (const Case& c : cases) {
        auto window = shownWindow(c.width, 700);
        const QWidget* client = window->centralWidget();
        // The category pane starts 10 twips in, is 4755 twips wide and stops 100 twips short of
        // the client area's bottom, at every width.
        EXPECT_EQ(window->fraCategory->geometry(),
                  QRect(twipsToPixels(10), 0, twipsToPixels(4755), client->height() - twipsToPixels(100)))
            << c.width;
        // The list pane starts at 10 + 4755 + 75 - 20 = 4820 twips and takes the client width less
        // 4755 + 75 = 4830 twips.
        EXPECT_EQ(window->fraList->x(), twipsToPixels(10 + 4755 + 75 - 20)) << c.width;
        EXPECT_EQ(window->fraList->width(), twipsToPixels(twips(client->width()) - 4755 - 75)) << c.width;
        EXPECT_EQ(window->flexMSHList->geometry().topLeft(), QPoint(twipsToPixels(50), twipsToPixels(250)));
        // The splitter handle sits at the category pane's right edge, 4765 twips.
        EXPECT_EQ(window->imgSplitter->x(), twipsToPixels(10 + 4755));
        EXPECT_EQ(window->tbrIndicators->isVisible(), c.secondRow) << c.width;
        // The strip sits on the second row when that row shows, and on the main toolbar when it
        // does not.
        EXPECT_EQ(window->pctBlinks->parentWidget(), c.secondRow ? window->tbrIndicators : window->tbrPharma) << c.width;
        if (c.stripAtRightEdge)
            EXPECT_EQ(window->pctBlinks->geometry().right(), window->width() - 1) << c.width;
        else
            EXPECT_EQ(window->pctBlinks->x(), window->picKVRS->geometry().right() + 1 + twipsToPixels(60)) << c.width;
        // The location caption's top must lie no higher than 300 twips above the list's bottom.
        EXPECT_TRUE(window->lblLocation->y() > window->flexMSHList->geometry().bottom() - twipsToPixels(300));
    }
}

// From the start size up, every indicator stands whole inside the window on a toolbar row, over
// no other indicator or button; the emergency, package and cash indicators share one place, each
// shown alone there.
// Every width a workstation's screen gives, from the start size to 1920 pixels.
TEST_F(frmPharmaLayoutTest, EveryIndicatorIsWholeAndUncoveredFromTheStartSizeUp) {
    // Widths 1024 to 1920 in steps of 32 give 29 sizes; 1366, off that step, makes 30.
    std::vector<int> widths;
    for (int width = 1024; width <= 1920; width += 32)
        widths.push_back(width);
    widths.push_back(1366);
    for (const int width : widths) {
        auto window = shownWindow(width, 720);
        // Called once per width, before the passes, so the cash indicator is checked at that
        // placement.
        window->standCashIndicatorBesideOutPatient();
        QWidget* const shared[] = {window->Picture3, window->picKVRS, window->pctCash};
        // Each alone, as designed, then all three at once.
        for (QWidget* occupant : {window->Picture3, window->picKVRS, window->pctCash, static_cast<QLabel*>(nullptr)}) {
            for (QWidget* group : shared)
                group->setVisible(!occupant || group == occupant);
            window->Form_Resize();
            // The row the indicators must fit in is the second toolbar when it shows, else the
            // main one.
            const QWidget* row = window->tbrIndicators->isVisible() ? window->tbrIndicators : window->tbrPharma;
            const QRect rowArea(row->mapTo(window.get(), QPoint(0, 0)), row->size());
            const std::string at = std::to_string(width) + " with " + (occupant ? occupant->objectName().toStdString() : "all");
            std::vector<std::pair<QString, QRect>> taken;
            // Visible toolbar buttons and the communication button start the list of occupied
            // areas.
            for (QAction* button : window->tbrPharma->actions())
                if (QWidget* face = window->tbrPharma->widgetForAction(button); face && face->isVisible())
                    taken.emplace_back(button->objectName(), QRect(face->mapTo(window.get(), QPoint(0, 0)), face->size()));
            taken.emplace_back(QStringLiteral("cmdCommunication"),
                               QRect(window->cmdCommunication->mapTo(window.get(), QPoint(0, 0)), window->cmdCommunication->size()));
            std::vector<QWidget*> groups = {window->pictPending, window->Picture1, window->Picture4, window->Picture2,
                                            window->Picture5, window->pctBlinks};
            for (QWidget* group : shared)
                if (!group->isHidden())
                    groups.push_back(group);
            // Each group must lie inside its row and the window and miss everything already taken;
            // it is then added, so later groups must miss it too.
            for (QWidget* group : groups) {
                const QRect area(group->mapTo(window.get(), QPoint(0, 0)), group->size());
                const std::string name = group->objectName().toStdString() + " at " + at;
                EXPECT_TRUE(rowArea.contains(area)) << name;
                EXPECT_TRUE(window->rect().contains(area)) << name;
                for (const auto& [other, otherArea] : taken)
                    EXPECT_FALSE(area.intersects(otherArea)) << name << " over " << other.toStdString();
                taken.emplace_back(group->objectName(), area);
                // Every shown, non-blank caption inside a group must fit its trimmed text within
                // its contents width.
                for (const QLabel* caption : group->findChildren<QLabel*>()) {
                    if (caption->isHidden() || caption->text().trimmed().isEmpty())
                        continue;
                    const int textWidth = caption->fontMetrics().horizontalAdvance(caption->text().trimmed());
                    EXPECT_LE(textWidth, caption->contentsRect().width()) << caption->objectName().toStdString() << " at " << at;
                }
            }
        }
    }
}

TEST_F(frmPharmaLayoutTest, SplitterDragStopsAtAQuarterAndAHalfAndResizesTheColumns) {
    auto window = shownWindow(1200, 700);
    window->flexMSHList->setCols(9);
    // The drag bounds are taken from the window's outer width in twips, frame included.
    const int windowTwips = twips(window->frameGeometry().width());
    struct Case { int moveToTwips; int expectedCategoryTwips; };
    const Case cases[] = {
        {windowTwips * 3 / 4, windowTwips / 2},  // past half
        {200, windowTwips / 4},                  // left of a quarter
        {windowTwips / 3, -1},                   // inside the bounds: where it was let go
    };
    for (const Case& c : cases) {
        QLabel* handle = window->imgSplitter;
        // Pressing the handle must show the guide exactly over it.
        mouse(handle, QEvent::MouseButtonPress, QPoint(2, 10), Qt::LeftButton);
        EXPECT_TRUE(window->fraSplitter->isVisible());
        EXPECT_EQ(window->fraSplitter->geometry(), handle->geometry());
        // The pointer's x within the handle that puts the guide at the wanted edge.
        const int x = c.moveToTwips + 25 - twips(window->fraCategory->x()) - twips(window->fraCategory->width());
        mouse(handle, QEvent::MouseMove, QPoint(twipsToPixels(x), 10), Qt::LeftButton);
        // The guide's position is read while dragging; the last case expects the pane to take
        // exactly this width.
        const int guide = twips(window->fraSplitter->x());
        mouse(handle, QEvent::MouseButtonRelease, QPoint(twipsToPixels(x), 10), Qt::LeftButton);
        EXPECT_FALSE(window->fraSplitter->isVisible());

        // A negative expectation means the drop lay inside the bounds, so the pane takes the
        // guide's width; in an 18000-twip window, a drop at 13500 is held to 9000 and one at 200
        // is raised to 4500.
        const int expected = c.expectedCategoryTwips < 0 ? guide : c.expectedCategoryTwips;
        EXPECT_EQ(window->fraCategory->width(), twipsToPixels(expected)) << c.moveToTwips;
        EXPECT_EQ(window->imgSplitter->x(), twipsToPixels(expected));
        // The list pane starts 135 twips right of where the guide was left.
        EXPECT_EQ(window->fraList->x(), twipsToPixels(twips(window->fraSplitter->x()) + 135));
        // Columns are sized in units of a sixth of the list width, rounded: a 6000-twip list gives
        // 1000, so columns 0, 1, 3 and 6 get 1000, column 2 gets 3000 and the rest 0.
        const int unit = int(std::lrint(twips(window->flexMSHList->width()) / 6.0));
        const int widths[] = {unit, unit, 3 * unit, unit, 0, 0, unit, 0, 0};
        for (int col = 0; col < 9; ++col)
            EXPECT_EQ(window->flexMSHList->colWidth(col), widths[col]) << "column " << col;
    }
    EXPECT_TRUE(platform.messages->texts().isEmpty()) << platform.messages->texts().join(u'|').toStdString();
}

TEST_F(frmPharmaLayoutTest, GridWithFewerColumnsKeepsThemAfterADrag) {
    auto window = shownWindow(1000, 600);
    window->flexMSHList->setCols(2);
    // With only two columns, AdjustControls must leave the count at two and must not end the
    // program.
    window->AdjustControls();
    EXPECT_EQ(window->flexMSHList->cols(), 2);
    EXPECT_EQ(platform.programEnd->ended(), 0);
}

TEST_F(frmPharmaLayoutTest, MinimizeAndRestoreRaiseNothing) {
    auto window = shownWindow(900, 600);
    window->showMinimized();
    QApplication::processEvents();
    // Shrunk to 10×10 while minimized and laid out at that size; neither that nor the restore may
    // raise a message or end the program.
    window->resize(10, 10);
    window->Form_Resize();
    window->showNormal();
    QApplication::processEvents();
    EXPECT_TRUE(platform.messages->texts().isEmpty()) << platform.messages->texts().join(u'|').toStdString();
    EXPECT_EQ(platform.programEnd->ended(), 0);
}

TEST_F(frmPharmaLayoutTest, ServerPanelAtTheSiteThatNamesItsServers) {
    // Both server addresses are saved in the settings before the cases run.
    platform.settings->save(QStringLiteral("Quillax"), QStringLiteral("Server"), QStringLiteral("TestServer"),
                            QStringLiteral("10.1.1.5"));
    platform.settings->save(QStringLiteral("Quillax"), QStringLiteral("Server"), QStringLiteral("LiveServer"),
                            QStringLiteral("10.1.1.9"));
    struct Case { const char* site; const char* employee; const char* server; const char* shown; };
    // From the cases: only site DORVEX, matched case-sensitively, with employee 1234 gets a label,
    // where a known address shows as TEST or LIVE SERVER and any other as plain SERVER; employee 8
    // and other sites see the raw name.
    const Case cases[] = {
        {"DORVEX", "1234", "10.1.1.5", "TEST SERVER"}, {"DORVEX", "1234", "10.1.1.9", "LIVE SERVER"},
        {"DORVEX", "1234", "DBHOST", "SERVER"},        {"DORVEX", "8", "10.1.1.5", "10.1.1.5"},
        {"DORVEX", "8", "DBHOST", "DBHOST"},           {"DEMO", "1234", "10.1.1.5", "10.1.1.5"},
        {"dorvex", "1234", "10.1.1.9", "10.1.1.9"},
    };
    for (const Case& c : cases) {
        gSiteCode = QString::fromLatin1(c.site);
        gEmployeeCode = QString::fromLatin1(c.employee);
        EXPECT_EQ(frmPharma::ServerPanelText(QString::fromLatin1(c.server)).toStdString(), c.shown)
            << c.site << ' ' << c.employee << ' ' << c.server;
    }
    // Unset addresses name nothing: an empty server name is only "SERVER".
    platform.settings->save(QStringLiteral("Quillax"), QStringLiteral("Server"), QStringLiteral("TestServer"), QString());
    gEmployeeCode = QStringLiteral("1234");
    gSiteCode = QStringLiteral("DORVEX");
    EXPECT_EQ(frmPharma::ServerPanelText(QString()), QStringLiteral("SERVER"));

    // The load writes it into panel 2 from the login component's server name.
    platform.settings->save(QStringLiteral("Quillax"), QStringLiteral("Server"), QStringLiteral("LiveServer"),
                            login->ServerName());
    // Site DORVEX and employee 1234 still hold from above, so loading labels the login's server as
    // the live one.
    frmPharma window;
    window.Form_Load();
    EXPECT_EQ(window.StatusBarPanel2->text(), QStringLiteral("LIVE SERVER"));
}

TEST_F(frmPharmaLayoutTest, StatusPanelsShowCapsInsertAndTheDate) {
    auto window = shownWindow(900, 600);
    window->treCategory->setFocus();
    QApplication::processEvents();
    // Right after showing, the panels carry their fixed captions and today's date in MM/dd/yyyy.
    EXPECT_EQ(window->StatusBarPanel3->text(), QStringLiteral("CAPS"));
    EXPECT_EQ(window->StatusBarPanel4->text(), QStringLiteral("INS"));
    EXPECT_EQ(window->StatusBarPanel5->text(), QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
    // Keys go to whatever holds focus, or to the window when nothing does.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
    struct Step { int key; bool caps, insert; };
    // Caps Lock and Insert each toggle their own state, an ordinary key changes neither, and each
    // panel is enabled exactly while its state is on.
    const Step steps[] = {
        {Qt::Key_CapsLock, true, false}, {Qt::Key_A, true, false}, {Qt::Key_Insert, true, true},
        {Qt::Key_CapsLock, false, true}, {Qt::Key_Insert, false, false},
    };
    for (const Step& s : steps) {
        key(target, s.key);
        EXPECT_EQ(window->CapsLockOn(), s.caps) << s.key;
        EXPECT_EQ(window->StatusBarPanel3->isEnabled(), s.caps) << s.key;
        EXPECT_EQ(window->InsertOn(), s.insert) << s.key;
        EXPECT_EQ(window->StatusBarPanel4->isEnabled(), s.insert) << s.key;
    }
}

TEST_F(frmPharmaLayoutTest, EscFromAnyControlAsksToCloseAndF5RunsTheDrugsInquiryEvenWhenDisabled) {
    auto picker = std::make_shared<ScriptedDrugPicker>();
    // A scripted picker replaces the drug list component so each inquiry is counted in
    // picker->calls.
    gComponents.gDrugList = picker;
    auto inquiries = [&] { return picker->calls.size(); };
    auto window = shownWindow(900, 600);
    for (QWidget* control : {static_cast<QWidget*>(window->treCategory), static_cast<QWidget*>(window->flexMSHList)}) {
        control->setFocus();
        QApplication::processEvents();
        // No is queued as the answer so the close question returns without closing the window.
        platform.messages->answer(vbNo);
        key(control, Qt::Key_Escape);
        EXPECT_EQ(platform.messages->last().text, QStringLiteral("Are you sure to close this program?"))
            << control->objectName().toStdString();
        EXPECT_TRUE(window->isVisible());
    }
    // F5 must still open the inquiry while its command is disabled.
    window->command(QStringLiteral("mnuDrugsInquiry"))->setEnabled(false);
    key(window->flexMSHList, Qt::Key_F5);
    EXPECT_EQ(inquiries(), 1);
    // Other keys are the controls' own.
    key(window->flexMSHList, Qt::Key_F4);
    EXPECT_EQ(inquiries(), 1);
    // Only the two close questions were asked; neither F5 nor F4 raised a message.
    EXPECT_EQ(platform.messages->texts().size(), 2);
}

// The controls of the main window a figure standing at `area` (window coordinates) would hide:
// anything but captions and the panes that hold the figure.
QStringList controlsUnder(const frmPharma& window, const QRect& area, const QWidget* figure) {
    QStringList hidden;
    // Skipped: the figure, hidden widgets, widgets in other windows, the figure's ancestors and
    // descendants, labels, and plain QWidget containers.
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (w == figure || !w->isVisible() || w->window() != &window || w->isAncestorOf(figure) ||
            figure->isAncestorOf(w) || qobject_cast<const QLabel*>(w) || QByteArray(w->metaObject()->className()) == "QWidget")
            continue;
        const QRect at(w->mapTo(&window, QPoint(0, 0)), w->size());
        // A pane's frame around the figure is where it stands, not a control it hides.
        if (qobject_cast<const QGroupBox*>(w) && at.contains(area))
            continue;
        // Each remaining widget that overlaps is listed as objectName/className, so an empty list
        // means nothing is hidden.
        if (at.intersects(area))
            hidden << w->objectName() + QStringLiteral("/") + QString::fromLatin1(w->metaObject()->className());
    }
    return hidden;
}

// The location captions whose text a figure covers, by caption.
QStringList captionsCoveredBy(const frmPharma& window, std::initializer_list<const Announcer*> figures) {
    QStringList covered;
    for (const QLabel* caption : {window.lblLocation, window.lblLocationBack}) {
        const int textWidth = caption->fontMetrics().horizontalAdvance(caption->text());
        const QRect label(caption->mapTo(&window, QPoint(0, 0)), caption->size());
        // The text box is centred horizontally but taken from the caption's top, one line high:
        // 100 pixels of text in a 300-pixel caption spans x 100 to 199.
        const QRect text(label.left() + (label.width() - textWidth) / 2, label.top(), textWidth,
                         caption->fontMetrics().height());
        // Only visible figures count; each hit is listed as "caption by figure".
        for (const Announcer* figure : figures)
            if (figure->isVisible() && QRect(figure->mapTo(&window, QPoint(0, 0)), figure->size()).intersects(text))
                covered << caption->objectName() + QStringLiteral(" by ") + figure->objectName();
    }
    return covered;
}

// Beside either location caption, from the start size up, the two characters stand clear of its
// text and wide enough for their balloons.
TEST_F(frmPharmaLayoutTest, CharactersKeepClearOfTheLocationCaption) {
    // Two location names at three screen sizes, with the cash indicator shown: six layouts in all.
    for (const QString& location : {QStringLiteral("Pharmacy Main"), QStringLiteral("Pharmacy Satelite")}) {
        for (const QSize size : {QSize(1024, 720), QSize(1366, 740), QSize(1920, 1040)}) {
            auto window = shownWindow(size.width(), size.height());
            window->lblLocation->setText(location);
            window->pctCash->show();
            window->lblLocationBack->setText(location);
            Announcer& merlin = window->Agent1.Load(QStringLiteral("merlin"));
            Announcer& peedy = window->agtPeedy.Load(QStringLiteral("peedy"));
            // The characters are loaded and the window laid out again before they are shown.
            window->Form_Resize();
            for (Announcer* figure : {&merlin, &peedy}) {
                figure->Show();
                figure->playNext();
            }
            const std::string at = location.toStdString() + " at " + std::to_string(size.width());
            // Neither figure may cover either caption's text or the other figure, and each keeps
            // at least 120 pixels of width.
            EXPECT_EQ(captionsCoveredBy(*window, {&merlin, &peedy}), QStringList()) << at;
            EXPECT_FALSE(merlin.geometry().intersects(peedy.geometry())) << at;
            EXPECT_GE(merlin.width(), 120) << at;
            EXPECT_GE(peedy.width(), 120) << at;
        }
    }
}

TEST_F(frmPharmaLayoutTest, CharactersStandInTheWindowBelowTheListCoveringNothingAndCanBeMoved) {
    // 800×600 is below the start size, so the placement must also hold in a smaller window.
    for (const QSize size : {QSize(1024, 720), QSize(1600, 900), QSize(800, 600)}) {
        auto window = shownWindow(size.width(), size.height());
        Announcer& merlin = window->Agent1.Load(QStringLiteral("merlin"));
        Announcer& peedy = window->agtPeedy.Load(QStringLiteral("peedy"));
        // The help search pane is opened too, so the figures share the space with it.
        window->mnuHelpSearch_Click();
        for (Announcer* figure : {&merlin, &peedy}) {
            figure->Show();
            figure->Speak(QStringLiteral("Hi i'm Peedy. You have pending requests!"));
            figure->playNext();
            figure->playNext();
        }
        const QWidget* client = window->centralWidget();
        for (const Announcer* figure : {&merlin, &peedy}) {
            const std::string name = figure->objectName().toStdString() + " at " + std::to_string(size.width());
            // A part of the main window, never a window above the others.
            EXPECT_FALSE(figure->isWindow()) << name;
            EXPECT_EQ(figure->window(), window.get()) << name;
            EXPECT_TRUE(figure->isVisible()) << name;
            // Each figure must lie wholly within the client area and hide no control.
            EXPECT_TRUE(client->rect().contains(figure->geometry())) << name;
            const QRect area(figure->mapTo(window.get(), QPoint(0, 0)), figure->size());
            EXPECT_EQ(controlsUnder(*window, area, figure), QStringList()) << name;
            EXPECT_GT(figure->height(), 30) << name;
        }
        EXPECT_FALSE(merlin.geometry().intersects(peedy.geometry()));
        EXPECT_EQ(captionsCoveredBy(*window, {&merlin, &peedy}), QStringList()) << size.width();
        // The search pane stands there too, over no control (the tree it once covered).
        const QRect searchArea(window->pictSearch->mapTo(window.get(), QPoint(0, 0)), window->pictSearch->size());
        EXPECT_TRUE(window->pictSearch->isVisible());
        EXPECT_EQ(controlsUnder(*window, searchArea, window->pictSearch), QStringList()) << size.width();

        // Dragged, it goes where it is let go, never out of the window, and stays there.
        const QPoint grip(10, 10);
        // Pressed 10 pixels into the figure; moving to the wanted point plus that grip should put
        // the figure's top-left exactly at the wanted point.
        mouse(&peedy, QEvent::MouseButtonPress, grip, Qt::LeftButton);
        const QPoint wanted = client->rect().center();
        mouse(&peedy, QEvent::MouseMove, peedy.mapFromParent(wanted) + grip, Qt::LeftButton);
        EXPECT_EQ(peedy.pos(), wanted);
        // A move far past the window's bottom-right must leave the figure held inside the client
        // area.
        mouse(&peedy, QEvent::MouseMove, peedy.mapFromParent(QPoint(size.width() * 3, size.height() * 3)), Qt::LeftButton);
        mouse(&peedy, QEvent::MouseButtonRelease, QPoint(0, 0), Qt::LeftButton);
        EXPECT_TRUE(client->rect().contains(peedy.geometry()));
        const QPoint dropped = peedy.pos();
        // A re-layout, then hiding and showing again, must keep the dropped position.
        window->Form_Resize();
        peedy.Hide();
        peedy.playNext();
        peedy.Show();
        peedy.playNext();
        EXPECT_EQ(peedy.pos(), dropped);
        // Halving the window must pull the figure back inside the smaller client area.
        window->resize(size.width() / 2, size.height() / 2);
        QApplication::processEvents();
        EXPECT_TRUE(client->rect().contains(peedy.geometry()));
    }
}

TEST_F(frmPharmaLayoutTest, RightPressOnThePendingLabelOffersTheCheckPendingJumps) {
    auto window = shownWindow(1400, 700);
    // A left press shows no menu.
    mouse(window->lblPendingRed, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    EXPECT_FALSE(window->mnuCheckPending->isVisible());
    const QPoint at(30, 12);
    mouse(window->lblPendingRed, QEvent::MouseButtonPress, at, Qt::RightButton);
    EXPECT_TRUE(window->mnuCheckPending->isVisible());
    // The menu is expected at the press point, offset from pictPending's origin and 200 twips
    // lower, in global coordinates.
    const QPoint expected = window->pictPending->mapTo(window.get(), QPoint(0, 0)) + at + QPoint(0, twipsToPixels(200));
    EXPECT_EQ(window->mnuCheckPending->pos(), window->mapToGlobal(expected));
    window->mnuCheckPending->hide();
}

} // namespace
} // namespace qx::test
