#pragma once

#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

// Tells the user that the exchange is for VIP members; its close button dispatches "close".
class DimesAlertWindow : public KalvoWindow {
public:
    DimesAlertWindow();
};

}  // namespace kalvo
