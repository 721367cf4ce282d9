#pragma once

namespace kalvo {

class DeviceHelper {
public:
    // True when the runtime's operating-system text, in lower case, contains "iphone".
    static bool isIphone();
};

}  // namespace kalvo
