#pragma once

namespace kalvo {

// The room the side bar (the stream bar) takes at the screen's lower edge in the compact
// interface. One value for everything that keeps clear of it: the GUI manager's layers, the
// alert stack and the bar itself.
struct StreamBarSize {
    static constexpr double MOBILE_SIZE = 80;
};

}  // namespace kalvo
