/*
 * Assembles the root of the GUI from full-size layers, bars and buttons, and keeps them in order.
 * The constructor makes every part, so callers can reach and fill them early; createChildren only
 * puts them on screen, and the order of its lists is the stacking order. Clicks on the info links
 * and the bets button are turned into events of the container itself. Objects outside the layout
 * go into one sprite, which each layout pass moves back to the top, and the same pass shifts the
 * minimise bar away from the docked chat.
 */
#include "module/guimanager/view/GuiContainer.h"

#include "platform/display/MouseEvent.h"
#include "platform/ui/containers/ClassInfoFor.h"

namespace kalvo {

namespace {

std::shared_ptr<Canvas> fullLayer(const char* name) {
    auto layer = std::make_shared<Canvas>();
    layer->setName(Text(name));
    layer->setPercentWidth(100);
    layer->setPercentHeight(100);
    // A layer follows the screen, whatever its children reach.
    layer->setMinWidth(0);
    // With scrolling off and clipping off, a child that reaches over the edge neither brings up
    // scroll bars nor gets cut.
    layer->setMinHeight(0);
    layer->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    layer->setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    layer->setClipContent(false);
    return layer;
}

// Sized like fullLayer, but the scroll and clip settings are left to WindowsCanvas.
WindowsCanvasPtr windowLayer(const char* name) {
    auto layer = std::make_shared<WindowsCanvas>();
    layer->setName(Text(name));
    layer->setPercentWidth(100);
    layer->setPercentHeight(100);
    layer->setMinWidth(0);
    layer->setMinHeight(0);
    return layer;
}

}  // namespace

GuiContainer::GuiContainer() {
    setName(Text("guiContainer"));
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    setClipContent(false);

    room = fullLayer("room");
    links = fullLayer("links");
    guide = fullLayer("guide");
    windows = windowLayer("windows");
    videoWindow = windowLayer("videoWindow");
    cockpit = fullLayer("cockpit");
    bubbles = fullLayer("bubbles");
    sidebarContainer = fullLayer("sidebarContainer");
    modalWindows = windowLayer("modalWindows");
    fullScreenEffect = fullLayer("fullScreenEffect");
    modalLoader = fullLayer("modalLoader");
    modal = fullLayer("modal");

    toolbar = std::make_shared<Toolbar>();
    toolbar->setStyle(Text("left"), Value(0));
    toolbar->setStyle(Text("right"), Value(0));
    toolbar->setStyle(Text("bottom"), Value(0));
    minibar = std::make_shared<MinimizeBar>();
    minibar->setName(Text("minibar"));
    minibar->setHeight(MINIBAR_HEIGHT);
    minibar->setStyle(Text("left"), Value(0));
    minibar->setStyle(Text("bottom"), Value(Toolbar::HEIGHT));
    roomStatus = std::make_shared<RoomStatusIndicator>();
    roomStatus->setName(Text("roomStatus"));
    roomStatus->setStyle(Text("right"), Value(4));
    roomStatus->setStyle(Text("top"), Value(4));
    roomStatus->setVisible(false);
    sportBets = makeButton("sportBets", "Bets", true);
    sportBets->setStyle(Text("right"), Value(4));
    // Leaves room for the toolbar and the minimise bar, plus a margin of 4: the button ends 28
    // above the toolbar's height.
    sportBets->setStyle(Text("bottom"), Value(Toolbar::HEIGHT + MINIBAR_HEIGHT + 4));
    imprintLink = makeButton("imprintLink", "Imprint", true);
    moduleInfoLink = makeButton("moduleInfoLink", "Modules", true);
    statsInfoLink = makeButton("statsInfoLink", "Stats", true);
    // The links stand side by side at a step of 64, so their left edges are 4, 68 and 132.
    double linkX = 4;
    for (const auto& link : {imprintLink, moduleInfoLink, statsInfoLink}) {
        link->setStyle(Text("left"), Value(linkX));
        link->setStyle(Text("top"), Value(4));
        linkX += 64;
    }
    // relay subscribes to the button it is given, so these calls have to follow the makeButton
    // calls above.
    relay(imprintLink, OPEN_IMPRINT);
    relay(moduleInfoLink, OPEN_MODULE_INFO);
    relay(statsInfoLink, OPEN_STATS_INFO);
    relay(sportBets, SPORT_BETS);
    // Beside the undocked mobile chat panel; hidden and out of the layout until it shows.
    chatFadeOutButton = makeButton("chatFadeOutButton", "Chat", false);
    youtubeButton = makeButton("youtubeButton", "Video", false);
    newsButton = makeButton("newsButton", "News", false);
    vipButton = makeButton("vipButton", "VIP", false);
    videoToCoinsButton = makeButton("videoToCoinsButton", "Coins", false);
    // Made here rather than in createChildren, so raw children can be added before the container
    // is on screen.
    rawLayer_ = std::make_shared<platform::Sprite>();
    rawLayer_->setName(Text("rawChildren"));
}

void GuiContainer::createChildren() {
    Canvas::createChildren();
    // Within the cockpit later entries cover earlier ones, so the toolbar lies above the minimise
    // bar.
    for (const auto& child : {platform::DisplayObjectPtr(minibar), platform::DisplayObjectPtr(toolbar),
                              platform::DisplayObjectPtr(sportBets), platform::DisplayObjectPtr(roomStatus),
                              platform::DisplayObjectPtr(imprintLink), platform::DisplayObjectPtr(moduleInfoLink),
                              platform::DisplayObjectPtr(statsInfoLink)})
        cockpit->addChild(child);

    for (const auto& child :
         {platform::DisplayObjectPtr(room), platform::DisplayObjectPtr(links), platform::DisplayObjectPtr(guide),
          // Windows stand in front of the cockpit: a window the user opened is not covered by the
          // chat docked in the toolbar, whose lines rise above it, nor by the minimise bar.
          platform::DisplayObjectPtr(cockpit), platform::DisplayObjectPtr(windows),
          platform::DisplayObjectPtr(videoWindow), platform::DisplayObjectPtr(chatFadeOutButton),
          platform::DisplayObjectPtr(youtubeButton), platform::DisplayObjectPtr(newsButton),
          platform::DisplayObjectPtr(vipButton), platform::DisplayObjectPtr(videoToCoinsButton),
          platform::DisplayObjectPtr(sidebarContainer), platform::DisplayObjectPtr(bubbles),
          platform::DisplayObjectPtr(modalWindows), platform::DisplayObjectPtr(fullScreenEffect),
          platform::DisplayObjectPtr(modalLoader), platform::DisplayObjectPtr(modal)})
        addChild(child);

    // The sprite joins the raw children, not the content pane, and so takes no part in the layout
    // of the layers.
    rawChildren().addChild(rawLayer_);
}

std::shared_ptr<platform::Button> GuiContainer::makeButton(const char* name, const char* label, bool visible) {
    auto button = std::make_shared<platform::Button>();
    button->setName(Text(name));
    button->setLabel(Text(label));
    button->setVisible(visible);
    // A hidden button also leaves the layout. Code that shows one later has to set both flags
    // again.
    button->setIncludeInLayout(visible);
    return button;
}

void GuiContainer::relay(const std::shared_ptr<platform::Button>& button, const char* eventType) {
    const Text type(eventType);
    // The lambda holds a bare this. The subscription is kept in partListeners_, so it ends with
    // the container even if someone still holds the button. The type is copied into the lambda as
    // a Text.
    partListeners_.push_back(button->addEventListener(
        Text(platform::MouseEvent::CLICK),
        [this, type](platform::Event&) { dispatchEvent(std::make_shared<platform::Event>(type)); }));
}

void GuiContainer::handleScreenOrientationChanged() {
    invalidateSize();
    invalidateDisplayList();
}

void GuiContainer::keepMinibarClearOfDockedChat() {
    if (!minibar || !toolbar || !cockpit) return;
    const auto chat = toolbar->getDockedChatBounds(*cockpit);
    // The chat counts only when it has a width and its top lies above the toolbar's. A chat at x =
    // 10 with a width of 300 moves the bar to 310; otherwise the bar goes back to 0. The bounds
    // are asked for in the cockpit's coordinates, the space the bar stands in.
    const double left = chat.width > 0 && chat.y < toolbar->y() ? chat.x + chat.width : 0;
    // This runs in every layout pass, so the style is set only when the value differs; an
    // unchanged position causes no further style change.
    if (minibar->getStyleNumber("left", 0) != left) minibar->setStyle(Text("left"), Value(left));
}

void GuiContainer::updateDisplayList(double w, double h) {
    Canvas::updateDisplayList(w, h);
    // Runs after the base layout, which has by then given the toolbar and the chat their places
    // for this pass.
    keepMinibarClearOfDockedChat();
    // The raw children stay above the content pane and any chrome.
    if (rawLayer_ && rawLayer_->parentRaw() == this)
        rawChildren().setChildIndex(rawLayer_, rawChildren().numChildren() - 1);
}

// Looks the name up in a table built from the members on each call, so a replaced part is found as
// well. The three info links are not in the table and give null.
platform::DisplayObjectPtr GuiContainer::part(std::string_view name) const {
    const std::pair<std::string_view, platform::DisplayObjectPtr> parts[] = {
        {"room", room},
        {"links", links},
        {"guide", guide},
        {"windows", windows},
        {"modalWindows", modalWindows},
        {"videoWindow", videoWindow},
        {"cockpit", cockpit},
        {"sportBets", sportBets},
        {"bubbles", bubbles},
        {"sidebarContainer", sidebarContainer},
        {"chatFadeOutButton", chatFadeOutButton},
        {"youtubeButton", youtubeButton},
        {"newsButton", newsButton},
        {"vipButton", vipButton},
        {"videoToCoinsButton", videoToCoinsButton},
        {"fullScreenEffect", fullScreenEffect},
        {"minibar", minibar},
        {"toolbar", toolbar},
        {"roomStatus", roomStatus},
        {"modalLoader", modalLoader},
        {"modal", modal},
    };
    for (const auto& [partName, object] : parts)
        if (partName == name) return object;
    return nullptr;
}

void GuiContainer::addRawChild(const platform::DisplayObjectPtr& object) {
    // A null object is ignored. An object added later lies above those added before it.
    if (object) rawLayer_->addChild(object);
}

bool GuiContainer::removeRawChild(const platform::DisplayObjectPtr& object) {
    // Objects that belong elsewhere, and null, are refused here, so removeChild is only called for
    // a direct child of the raw layer.
    if (!isRawChild(object.get())) return false;
    rawLayer_->removeChild(object);
    return true;
}

bool GuiContainer::isRawChild(const platform::DisplayObject* object) const {
    // Only direct children count; an object nested deeper inside a raw child gives false.
    return object && object->parentRaw() == rawLayer_.get();
}

}  // namespace kalvo
