#pragma once
#include <QPointer>
#include "charging/RequestScreenWindow.h"
#include "platform/Colors.h"

class QTimer;

namespace qx {

// What the request screens of an admitted patient (nursing requests, take-home lines) add to the
// request screen: the senior discount and target-location fields of the header, the room class
// and mark-up, the package, sponsorship and blinking VIP marks, the posted-medicines button, and
// the end of their load.
class AdmissionRequestWindow : public RequestScreenWindow {
    Q_OBJECT
public:
    void timerB_Timer();
    ColorValue vipColor() const { return vipColor_; }

    QPointer<QLabel> lblTargetLocationID;
    QPointer<QLabel> lblMarkUp;
    QPointer<QLabel> lblRoomClass;
    QPointer<QLineEdit> txtDiscount;
    QPointer<QLabel> lblExecPackage;
    QPointer<QLabel> lblVelmira;
    QPointer<QLabel> lblVIP;
    QPointer<QTimer> timerB;

protected:
    using RequestScreenWindow::RequestScreenWindow;

    // The patient header with this kind's fields.
    void buildAdmissionHeader();
    // Starts the VIP mark's blinking; the timer lives as long as the controls.
    void startVIPBlink();
    // The end of a load: the editor and Cancel Request as the senior mark allows, the save
    // buttons on as soon as the lines shown can be saved (a keyboard user posts what he sees; an
    // empty screen offers nothing to post), the VIP mark, the editor waiting for a scan.
    void finishAdmissionLoad(bool senior, const RequestScreenGrid& grid);
    // Whether the lines shown can be saved now.
    virtual bool canSave() const = 0;

private:
    ColorValue vipColor_ = 0xC0C0FF;
};

} // namespace qx
