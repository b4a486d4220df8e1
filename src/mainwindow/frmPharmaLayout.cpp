// The main window's layout: the category and list panes, the splitter between them, and the
// indicator strip on the toolbar.
#include "mainwindow/frmPharma.h"

#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/KeyboardTree.h"
#include "platform/PictureButton.h"
#include "platform/Twips.h"
#include "platform/Values.h"
#include "platform/WidgetColors.h"
#include "shell/frmLogOff.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>
#include <QToolBar>
#include <QTreeWidget>
#include <algorithm>
#include <map>
#include <optional>

namespace qx {

namespace {

const QString kLayoutModule = QStringLiteral("frmPharma");
constexpr int kCategoryWidthTwips = 4755;
constexpr int kSplitterWidthTwips = 75;
constexpr int kGuideWidthTwips = 135;
constexpr int kToolbarHeightTwips = 585;
// The strip keeps to this left edge until the window is wide enough to hold it at the right edge:
// just right of the package and emergency indicators.
constexpr int kBlinksLeftTwips = 16365;
constexpr int kBlinksWidthTwips = 3435;
// Each count badge stands at the lower right beside its indicator, not over it or the next one;
// the emergency, package and cash indicators share the place right of the out-patient badge.
constexpr int kPendingLeftTwips = 8850;
constexpr int kOutPatientLeftTwips = 12660;
constexpr int kSharedPlaceLeftTwips = 14400;
// On a second row the indicators keep their places relative to each other, from the left edge.
constexpr int kSecondRowLeftTwips = 120;
constexpr int kIndicatorGapTwips = 60;

// Indicator colours as designed: the quiet face, the alert face and the count badges.
constexpr ColorValue kQuietBack = 0x800000;
constexpr ColorValue kQuietFore = 0x80FFFF;
constexpr ColorValue kAlertBack = 0x40;
constexpr ColorValue kBadgeBack = 0xFF;
constexpr ColorValue kBadgeFore = 0xFFFFFF;

QRect paneTwipRect(int left, int top, int width, int height) { return twipsToPixels(left, top, width, height); }

// A label of the strip: its caption in the fore colour, outlined in a dark shade so that it reads
// on every back colour the pulse gives it, pale ones included.
class IndicatorFace : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QString caption = text();
        if (caption.isEmpty())
            return;
        const QRect room = contentsRect();
        const QFontMetrics metrics(font());
        const QPointF origin(room.left() + (room.width() - metrics.horizontalAdvance(caption)) / 2.0,
                             room.top() + (room.height() + metrics.ascent() - metrics.descent()) / 2.0);
        QPainterPath path;
        path.addText(origin, font(), caption);
        painter.strokePath(path, QPen(QColor(0x20, 0x10, 0x10), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.fillPath(path, palette().color(QPalette::WindowText));
    }
};

// A picture-box container or a label of the strip, placed in twips within its container. The
// strip is drawn in the design font, whatever the window's own.
QLabel* indicatorStripLabel(QWidget* container, const char* name, const QString& caption, QRect twips,
                   ColorValue back, ColorValue fore, bool visible = true) {
    auto* label = new IndicatorFace(caption, container);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(paneTwipRect(twips.x(), twips.y(), twips.width(), twips.height()));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(QApplication::font());
    // Inside the toolbar a widget's background is the button face unless it says otherwise.
    label->setBackgroundRole(QPalette::Window);
    setBackColor(label, back);
    setForeColor(label, fore);
    label->setVisible(visible);
    return label;
}

// The cash count stands over the lower right corner of its indicator: the caption keeps to the part
// the badge leaves free beside it, or else above it, so a count is never drawn over it.
void keepCaptionClearOf(QLabel* caption, const QWidget* badge) {
    const QPoint badgeCorner = caption->mapFrom(caption->window(), badge->mapTo(badge->window(), QPoint(0, 0)));
    const QRect badgeArea(badgeCorner, badge->size());
    if (!badgeArea.intersects(caption->rect()))
        return;
    if (caption->fontMetrics().horizontalAdvance(caption->text()) <= badgeArea.left())
        caption->setContentsMargins(0, 0, caption->width() - badgeArea.left(), 0);
    else
        caption->setContentsMargins(0, 0, 0, std::max(0, caption->height() - badgeArea.top()));
}

// The picture of the returned-medicine button: a tray with a returning arrow.
QPixmap communicationPicture() {
    QPixmap pixmap(32, 28);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x1565C0), 2.5));
    painter.drawRect(QRectF(5, 14, 22, 10));
    painter.drawLine(QPointF(16, 3), QPointF(16, 14));
    painter.drawLine(QPointF(11, 9), QPointF(16, 14));
    painter.drawLine(QPointF(21, 9), QPointF(16, 14));
    return pixmap;
}

} // namespace

void frmPharma::createPanes() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("frmPharmaClient"));
    setCentralWidget(client);

    fraCategory = new QGroupBox(QStringLiteral("&Category"), client);
    fraCategory->setObjectName(QStringLiteral("fraCategory"));
    fraCategory->setGeometry(paneTwipRect(10, 0, kCategoryWidthTwips, 3000));
    auto* tree = new KeyboardTree(fraCategory);
    treCategory = tree;
    treCategory->setObjectName(QStringLiteral("treCategory"));
    treCategory->setHeaderHidden(true);
    // A node made current from the keyboard is chosen as a click chooses it.
    connect(treCategory, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { treCategory_NodeClick(node); });
    connect(tree, &KeyboardTree::currentChangedByKey, this, [this](QTreeWidgetItem* node) { treCategory_NodeClick(node); });

    fraList = new QGroupBox(QStringLiteral("Patient &List"), client);
    fraList->setObjectName(QStringLiteral("fraList"));
    QFont locationFont = font();
    locationFont.setPointSize(36);
    lblLocationBack = new QLabel(fraList);
    lblLocationBack->setObjectName(QStringLiteral("lblLocationBack"));
    lblLocation = new QLabel(fraList);
    lblLocation->setObjectName(QStringLiteral("lblLocation"));
    const std::pair<QLabel*, QColor> labels[] = {{lblLocationBack, QColor(0x80, 0x80, 0x80)},
                                                 {lblLocation, QColor(0xFF, 0x80, 0x00)}};
    for (const auto& [label, colour] : labels) {
        label->setFont(locationFont);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setStyleSheet(QStringLiteral("color: %1; background: transparent").arg(colour.name()));
    }
    flexMSHList = new FlexGrid(fraList);
    flexMSHList->setObjectName(QStringLiteral("flexMSHList"));
    // The caption lies beneath the grid and shows in the strip below it.
    lblLocation->lower();
    lblLocationBack->lower();

    imgSplitter = new QLabel(client);
    imgSplitter->setObjectName(QStringLiteral("imgSplitter"));
    imgSplitter->setCursor(Qt::SizeHorCursor);
    imgSplitter->installEventFilter(this);
    fraSplitter = new QFrame(client);
    fraSplitter->setObjectName(QStringLiteral("fraSplitter"));
    setBackColor(fraSplitter, colors::ApplicationWorkspace);
    fraSplitter->hide();
}

void frmPharma::createIndicators() {
    QToolBar* strip = tbrPharma;
    strip->setMinimumHeight(twipsToPixels(kToolbarHeightTwips));

    cmdCommunication = new PictureButton(strip);
    cmdCommunication->setObjectName(QStringLiteral("cmdCommunication"));
    cmdCommunication->setGeometry(paneTwipRect(7920, 30, 615, 495));
    cmdCommunication->setPicture(communicationPicture());
    setBackColor(cmdCommunication, colors::ButtonFace);

    pictPending = indicatorStripLabel(strip, "pictPending", QString(), {kPendingLeftTwips, 135, 2010, 330}, kQuietBack,
                                      kQuietFore);
    lblPendingBlue = indicatorStripLabel(pictPending, "lblPendingBlue", QStringLiteral("Pending Request :"),
                                {-30, 0, 2070, 330}, kQuietBack, kQuietFore);
    lblPendingRed = indicatorStripLabel(pictPending, "lblPendingRed", QStringLiteral(" Pending Request"),
                               {-150, 0, 2175, 330}, kAlertBack, kQuietFore, false);
    lblPendingRed->installEventFilter(this);

    Picture1 = indicatorStripLabel(strip, "Picture1", QString(), {10920, 135, 1275, 330}, kQuietBack, kQuietFore);
    lblPendingBlackIn = indicatorStripLabel(Picture1, "lblPendingBlackIn", QStringLiteral("In-Patient"), {0, 0, 1275, 330},
                                   kAlertBack, kQuietFore, false);
    lblPendingBlueIn = indicatorStripLabel(Picture1, "lblPendingBlueIn", QStringLiteral("In-Patient"), {0, 0, 1275, 330},
                                  kQuietBack, kQuietFore);
    Picture4 = indicatorStripLabel(strip, "Picture4", QString(), {12195, 330, 405, 225}, kBadgeBack, kBadgeFore);
    lblCountInReq = indicatorStripLabel(Picture4, "lblCountInReq", QString(), {60, 0, 255, 165}, kBadgeBack, kBadgeFore);

    Picture2 = indicatorStripLabel(strip, "Picture2", QString(), {kOutPatientLeftTwips, 135, 1275, 330}, kQuietBack,
                                   kQuietFore);
    lblPendingBlackOut = indicatorStripLabel(Picture2, "lblPendingBlackOut", QStringLiteral("Out-Patient"), {0, 0, 1275, 330},
                                    kAlertBack, kQuietFore, false);
    lblPendingBlueOut = indicatorStripLabel(Picture2, "lblPendingBlueOut", QStringLiteral("Out-Patient"), {0, 0, 1275, 330},
                                   kQuietBack, kQuietFore);
    Picture5 = indicatorStripLabel(strip, "Picture5", QString(), {kOutPatientLeftTwips + 1275, 330, 405, 225}, kBadgeBack,
                                   kBadgeFore);
    lblCountOutReq = indicatorStripLabel(Picture5, "lblCountOutReq", QString(), {75, -15, 255, 165}, kBadgeBack, kBadgeFore);

    picKVRS = indicatorStripLabel(strip, "picKVRS", QString(), {kSharedPlaceLeftTwips, 120, 1905, 330}, kQuietBack,
                                  kQuietFore);
    lblKVRS = indicatorStripLabel(picKVRS, "lblKVRS", QStringLiteral("Package Request"), {0, 0, 1995, 330}, kAlertBack,
                         kQuietFore, false);
    lblKVRSBlue = indicatorStripLabel(picKVRS, "lblKVRSBlue", QStringLiteral("Package Request"), {-180, 0, 2295, 330},
                             kQuietBack, kQuietFore);

    pctCash = indicatorStripLabel(strip, "pctCash", QString(), {15420, 120, 1485, 465}, kQuietBack, kQuietFore, false);
    lblCashPatient = indicatorStripLabel(pctCash, "lblCashPatient", QStringLiteral("CASH Patient"), {0, 0, 1335, 330},
                                kQuietBack, kQuietFore);
    lblCashNum = indicatorStripLabel(pctCash, "lblCashNum", QString(), {1050, 240, 375, 195}, kBadgeBack, kBadgeFore, false);

    pctBlinks = indicatorStripLabel(strip, "pctBlinks", QString(), {kBlinksLeftTwips, 45, kBlinksWidthTwips, 405}, colors::ButtonFace,
                           colors::ButtonText);
    lblCriticalStocks = indicatorStripLabel(pctBlinks, "lblCriticalStocks", QStringLiteral("Critical Stocks "),
                                   {120, 30, 1395, 375}, kQuietBack, kQuietFore);
    lblExpiringDrugs = indicatorStripLabel(pctBlinks, "lblExpiringDrugs", QStringLiteral("Expiring Drugs"),
                                  {1560, 15, 1575, 375}, kQuietBack, kQuietFore);

    // The emergency indicator stands on the window itself, over the strip.
    Picture3 = indicatorStripLabel(this, "Picture3", QString(), {kSharedPlaceLeftTwips, 120, 1605, 330}, kQuietBack,
                                   kQuietFore);
    lblPendingBlackER = indicatorStripLabel(Picture3, "lblPendingBlackER", QStringLiteral("E. R. Patient"),
                                   {0, 0, 1275, 330}, kAlertBack, kQuietFore, false);
    lblPendingBlueER = indicatorStripLabel(Picture3, "lblPendingBlueER", QStringLiteral("E. R. Patient"), {0, 0, 1275, 330},
                                  kQuietBack, kQuietFore);
    lblCountOutReqER = indicatorStripLabel(Picture3, "lblCountOutReqER", QStringLiteral("0"), {1275, 0, 300, 330},
                                  kBadgeBack, kQuietFore);

    keepCaptionClearOf(lblCashPatient, lblCashNum);

    for (QWidget* group : {static_cast<QWidget*>(pictPending), static_cast<QWidget*>(Picture1),
                           static_cast<QWidget*>(Picture4), static_cast<QWidget*>(Picture2),
                           static_cast<QWidget*>(Picture5), static_cast<QWidget*>(picKVRS),
                           static_cast<QWidget*>(pctCash), static_cast<QWidget*>(pctBlinks)})
        indicatorPlaces_.push_back({group, group->pos()});
    indicatorPlaces_.push_back({Picture3, QPoint(twipsToPixels(kSharedPlaceLeftTwips), twipsToPixels(120))});
    // The indicators sharing a place make room for each other as they come and go.
    for (QWidget* occupant : {static_cast<QWidget*>(Picture3), static_cast<QWidget*>(picKVRS), static_cast<QWidget*>(pctCash)})
        occupant->installEventFilter(this);

    addToolBarBreak();
    tbrIndicators = addToolBar(QStringLiteral("tbrIndicators"));
    tbrIndicators->setObjectName(QStringLiteral("tbrIndicators"));
    tbrIndicators->setMovable(false);
    tbrIndicators->setMinimumHeight(twipsToPixels(kToolbarHeightTwips));
    // The row comes and goes with the window's width, never by the user's choice.
    tbrIndicators->toggleViewAction()->setVisible(false);
    tbrIndicators->hide();
}

void frmPharma::standCashIndicatorBesideOutPatient() {
    const auto placeOf = [this](const QWidget* group) -> QPoint& {
        return std::find_if(indicatorPlaces_.begin(), indicatorPlaces_.end(),
                            [group](const IndicatorPlace& place) { return place.group == group; })
            ->designed;
    };
    placeOf(pctCash).setX(placeOf(Picture5).x() + Picture5->width());
    placeIndicators();
}

void frmPharma::placeIndicators() {
    // Moving a group between rows hides and shows it again, which would bring us back here.
    if (placingIndicators_ || !tbrIndicators)
        return;
    const QScopedValueRollback guard(placingIndicators_, true);

    // The emergency, package and cash indicators share one place: those shown stand one after
    // another from the first one's place, so none covers another.
    std::map<const QWidget*, QPoint> at;
    for (const auto& [group, designed] : indicatorPlaces_)
        at[group] = designed;
    std::optional<int> sharedNext;
    for (const QWidget* occupant : {static_cast<QWidget*>(Picture3), static_cast<QWidget*>(picKVRS),
                                    static_cast<QWidget*>(pctCash)}) {
        if (occupant->isHidden())
            continue;
        at[occupant].setX(sharedNext.value_or(at[occupant].x()));
        sharedNext = at[occupant].x() + occupant->width() + twipsToPixels(kIndicatorGapTwips);
    }
    at[pctBlinks].setX(std::max(at[pctBlinks].x(), sharedNext.value_or(0)));

    const int windowWidth = width();
    const bool secondRow = windowWidth < at[pctBlinks].x() + pctBlinks->width();
    if (tbrIndicators->isHidden() == secondRow) {
        tbrIndicators->setVisible(secondRow);
        // The panes below are laid out from the client area this leaves.
        layout()->activate();
    }
    QToolBar* row = secondRow ? tbrIndicators : tbrPharma;
    const int shift = secondRow ? twipsToPixels(kPendingLeftTwips - kSecondRowLeftTwips) : 0;
    for (const auto& [group, designed] : indicatorPlaces_) {
        // The emergency indicator stands on the window itself, over its row.
        QWidget* container = group == Picture3 ? static_cast<QWidget*>(this) : row;
        if (group->parentWidget() != container) {
            const bool hidden = group->isHidden();
            group->setParent(container);
            group->setVisible(!hidden);
        }
        QPoint place = at[group] - QPoint(shift, 0);
        if (group == Picture3)
            place.ry() += row->geometry().top();
        // The window's inner width: measured outside the frame, the strip's right end would lie under it.
        if (group == pctBlinks)
            place.setX(std::max(place.x(), windowWidth - group->width()));
        group->move(place);
    }
    Picture3->raise();
}

bool frmPharma::sharedIndicatorShownOrHidden(QObject* watched, QEvent* e) const {
    return (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent) &&
           (watched == Picture3 || watched == picKVRS || watched == pctCash);
}

void frmPharma::Form_Resize() {
    // First the indicators' rows, which decide the client area left for the panes.
    placeIndicators();
    // Each step is taken as far as the window allows: a minimized or very small window skips
    // what it cannot hold.
    const int clientWidth = pixelsToTwips(centralWidget()->width());
    const int paneHeight = std::max(0, pixelsToTwips(centralWidget()->height()) - 100);
    const int categoryWidth = pixelsToTwips(fraCategory->width());
    const int categoryLeft = pixelsToTwips(fraCategory->x());

    fraCategory->setGeometry(paneTwipRect(10, 0, categoryWidth, paneHeight));
    treCategory->setGeometry(paneTwipRect(50, 250, std::max(0, categoryWidth - 100), std::max(0, paneHeight - 300)));
    const int listWidth = std::max(0, clientWidth - categoryWidth - kSplitterWidthTwips);
    fraList->setGeometry(paneTwipRect(10 + categoryWidth + kSplitterWidthTwips - 20, 0, listWidth, paneHeight));
    flexMSHList->setUpdatesEnabled(false);
    flexMSHList->setGeometry(paneTwipRect(50, 250, std::max(0, listWidth - 120), std::max(0, paneHeight - 1500)));
    flexMSHList->setUpdatesEnabled(true);
    const int captionHeight = std::max(0, paneHeight - 1500);
    lblLocation->setGeometry(paneTwipRect(50, paneHeight - 1100, std::max(0, listWidth - 120), captionHeight));
    lblLocationBack->setGeometry(paneTwipRect(50, paneHeight - 1050, std::max(0, listWidth - 120), captionHeight));
    imgSplitter->setGeometry(paneTwipRect(categoryLeft + categoryWidth, 100, kSplitterWidthTwips, std::max(0, paneHeight - 100)));
    placeInListFooter();
}

void frmPharma::placeInListFooter() {
    // The list pane's strip below the work list holds the location caption: the search pane takes
    // its left end while it shows and the characters stand beside the caption's text, so none
    // covers a control or another.
    QWidget* client = centralWidget();
    const QRect list(flexMSHList->mapTo(client, QPoint(0, 0)), flexMSHList->size());
    const int gap = twipsToPixels(60);
    const int top = list.bottom() + 1 + gap;
    const int height = std::max(0, fraList->geometry().bottom() - gap + 1 - top);
    pictSearch->move(list.left(), top);

    const QRect caption(lblLocation->mapTo(client, QPoint(0, 0)), lblLocation->size());
    const int textWidth = lblLocation->text().isEmpty() ? 0 : lblLocation->fontMetrics().horizontalAdvance(lblLocation->text());
    const int textLeft = caption.left() + (caption.width() - textWidth) / 2;
    const int freeLeft = pictSearch->isVisible() ? list.left() + pictSearch->width() + gap : list.left();
    const QRect leftOfText(freeLeft, top, std::max(0, textLeft - gap - freeLeft), height);
    const int rightStart = textLeft + textWidth + gap;
    const QRect rightOfText(rightStart, top, std::max(0, list.right() + 1 - rightStart), height);

    // Side by side on the wider side, or one on each side where that makes the smaller figure
    // wider (a narrow figure's balloon takes smaller type).
    const QRect wider = rightOfText.width() >= leftOfText.width() ? rightOfText : leftOfText;
    const QRect narrower = rightOfText.width() >= leftOfText.width() ? leftOfText : rightOfText;
    const int together = std::min(wider.width() / 2, int(Announcer::kWidestFigure));
    if (std::min(narrower.width(), int(Announcer::kWidestFigure)) > together) {
        agtPeedy.setHome(wider);
        Agent1.setHome(narrower);
        return;
    }
    agtPeedy.setHome(QRect(wider.right() + 1 - together, top, together, height));
    Agent1.setHome(QRect(wider.right() + 1 - 2 * together, top, together, height));
}

void frmPharma::imgSplitter_MouseDown() {
    generalProcedure(kLayoutModule, QStringLiteral("imgSplitter_MouseDown"), [this] {
        fraSplitter->setGeometry(imgSplitter->geometry());
        fraSplitter->show();
        fraSplitter->raise();
    });
}

void frmPharma::imgSplitter_MouseMove(int x) {
    eventHandler(kLayoutModule, QStringLiteral("imgSplitter_MouseMove"), [&] {
        const int left = x - 25 + pixelsToTwips(fraCategory->x()) + pixelsToTwips(fraCategory->width());
        fraSplitter->move(twipsToPixels(left), fraSplitter->y());
    });
}

void frmPharma::imgSplitter_MouseUp() {
    generalProcedure(kLayoutModule, QStringLiteral("imgSplitter_MouseUp"), [this] {
        AdjustControls();
        fraSplitter->hide();
    });
}

void frmPharma::AdjustControls() {
    generalProcedure(kLayoutModule, QStringLiteral("AdjustControls"), [this] {
        const double windowWidth = pixelsToTwips(frameGeometry().width());
        int guideLeft = pixelsToTwips(fraSplitter->x());
        if (windowWidth / 4 > guideLeft)
            guideLeft = int(Round(windowWidth / 4));
        else if (windowWidth / 2 < guideLeft)
            guideLeft = int(Round(windowWidth / 2));
        fraSplitter->move(twipsToPixels(guideLeft), fraSplitter->y());

        const int categoryWidth = guideLeft;
        const int paneHeight = pixelsToTwips(fraCategory->height());
        fraCategory->resize(twipsToPixels(categoryWidth), fraCategory->height());
        treCategory->setGeometry(paneTwipRect(50, 250, std::max(0, categoryWidth - 100), std::max(0, paneHeight - 300)));
        const int listWidth =
            std::max(0, pixelsToTwips(centralWidget()->width()) - categoryWidth - kSplitterWidthTwips);
        fraList->setGeometry(twipsToPixels(guideLeft + kGuideWidthTwips), fraList->y(), twipsToPixels(listWidth),
                             fraList->height());

        flexMSHList->setUpdatesEnabled(false);
        const int gridWidth = std::max(0, listWidth - 120);
        flexMSHList->setGeometry(paneTwipRect(50, 250, gridWidth, std::max(0, pixelsToTwips(fraList->height()) - 1500)));
        const int unit = int(Round(pixelsToTwips(flexMSHList->width()) / 6.0));
        const std::pair<int, int> widths[] = {{0, unit}, {1, unit},     {2, 3 * unit}, {3, unit}, {4, 0},
                                              {5, 0},    {6, unit},     {7, 0},        {8, 0}};
        // A list with fewer columns keeps what it has.
        for (const auto& [column, width] : widths)
            if (column < flexMSHList->cols())
                flexMSHList->setColWidth(column, width);
        flexMSHList->setUpdatesEnabled(true);

        imgSplitter->move(twipsToPixels(guideLeft), imgSplitter->y());
        placeInListFooter();
    });
}

void frmPharma::lblPendingRed_MouseDown(Qt::MouseButton button, QPoint pos) {
    eventHandler(kLayoutModule, QStringLiteral("lblPendingRed_MouseDown"), [&] {
        if (button == Qt::RightButton)
            ShowPopUp(mnuCheckPending, pictPending, pos);
    });
}

bool frmPharma::logOffFromModalScreen(QObject* watched, const QKeyEvent* key) {
    // A modal screen shadows the menu's shortcut: its Ctrl+O locks the workstation all the same,
    // once per key (at the focused control), and not from the lock screen itself.
    if (key->key() != Qt::Key_O || key->modifiers() != Qt::ControlModifier || watched != QApplication::focusWidget())
        return false;
    if (!QApplication::activeModalWidget() || !mnuLogOff->isEnabled() || frmLogOff::Default().isVisible())
        return false;
    mnuLogOff_Click();
    return true;
}

bool frmPharma::eventFilter(QObject* watched, QEvent* e) {
    if (sharedIndicatorShownOrHidden(watched, e))
        placeIndicators();
    if (cashSearchEvent(watched, e) || monitorEvent(watched, e))
        return true;
    if (e->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this)
        return previewKey(watched, static_cast<QKeyEvent*>(e));
    if (e->type() == QEvent::KeyPress && logOffFromModalScreen(watched, static_cast<QKeyEvent*>(e)))
        return true;
    if (watched == imgSplitter) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            unhandledErrorGuard([this] { imgSplitter_MouseDown(); });
            return true;
        case QEvent::MouseMove:
            // Only a mouse event is read as one.
            imgSplitter_MouseMove(pixelsToTwips(int(static_cast<QMouseEvent*>(e)->position().x())));
            return true;
        case QEvent::MouseButtonRelease:
            unhandledErrorGuard([this] { imgSplitter_MouseUp(); });
            return true;
        default:
            break;
        }
    } else if (watched == lblPendingRed && e->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(e);
        lblPendingRed_MouseDown(mouse->button(), mouse->position().toPoint());
        return true;
    }
    return QMainWindow::eventFilter(watched, e);
}

} // namespace qx
