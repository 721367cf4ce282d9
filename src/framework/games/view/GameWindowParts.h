#pragma once

#include <memory>
#include <string_view>

namespace kalvo {

class KalvoWindow;
class CanvasSurroundedByAdverts;

// A two-player game's window: fixed in size, sticky, with a close button and no minimise button.
void setUpGameWindow(KalvoWindow& window, std::string_view automationName, double width, double height);

// Adds the game's content area, framed by its adverts, filling the window without scroll bars.
// With `noBanner` the banner below it goes too and the window itself never scrolls, so a board
// that fills the window is never cut off.
std::shared_ptr<CanvasSurroundedByAdverts> addGameContainer(KalvoWindow& window, bool noBanner);

}  // namespace kalvo
