/*
 * Gives game windows a common set-up in two steps: the size and controls of the window itself,
 * then a content container added as its child. Only the window gets a size in fixed units; the
 * container takes 100 percent of it both ways.
 */
#include "framework/games/view/GameWindowParts.h"

#include "platform/value/Text.h"
#include "uikit/view/controls/CanvasSurroundedByAdverts.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

void setUpGameWindow(KalvoWindow& window, std::string_view automationName, double width, double height) {
    window.setAutomationName(Text(automationName));
    window.setWidth(width);
    window.setHeight(height);
    window.setResizable(false);
    window.setShowCloseButton(true);
    window.setShowMinimizeButton(false);
    window.setIsSticky(true);
}

std::shared_ptr<CanvasSurroundedByAdverts> addGameContainer(KalvoWindow& window, bool noBanner) {
    auto container = std::make_shared<CanvasSurroundedByAdverts>();
    container->setName(Text("container"));
    container->setSupportsLandscape(false);
    container->setPercentWidth(100);
    container->setPercentHeight(100);
    container->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    container->setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    // The container's own scrolling is off in either case; without `noBanner` the window keeps the
    // scroll policies it already had.
    if (noBanner) {
        container->setHideBanners(true);
        window.setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
        window.setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    }
    window.addChild(container);
    return container;
}

}  // namespace kalvo
