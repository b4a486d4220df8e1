#pragma once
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

    QLabel* lblTargetLocationID = nullptr;
    QLabel* lblMarkUp = nullptr;
    QLabel* lblRoomClass = nullptr;
    QLineEdit* txtDiscount = nullptr;
    QLabel* lblExecPackage = nullptr;
    QLabel* lblVelmira = nullptr;
    QLabel* lblVIP = nullptr;
    QTimer* timerB = nullptr;

protected:
    using RequestScreenWindow::RequestScreenWindow;

    // The patient header with this kind's fields; "LocationID:" starts at `locationLeft` twips.
    void buildAdmissionHeader(int locationLeft);
    // Starts the VIP mark's blinking; the timer lives as long as the controls.
    void startVIPBlink();
    // The end of a load: the editor and Cancel Request as the senior mark allows, the save
    // buttons off until a line can be saved, the VIP mark, the editor waiting for a scan.
    void finishAdmissionLoad(bool senior, const RequestScreenGrid& grid);

private:
    ColorValue vipColor_ = 0xC0C0FF;
};

} // namespace qx
