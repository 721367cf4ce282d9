/*
 * Lets the user pick friends from a list of tiles and reports the picked ids in one event. The
 * owner feeds the window through setResourcePrefix(), setFriends() and setHasSelected(), in no
 * fixed order. The tiles flip the selection in the entries themselves, and the window does not
 * count them: the owner has to tell it through setHasSelected() whether anything is picked.
 * askClicked() then reads the flags back from the same entries.
 */
#include "module/friends/view/ask/AskFriendsWindow.h"

#include <algorithm>

#include "module/friends/Friends.texts.h"
#include "module/friends/model/AskFriendInfo.h"
#include "module/friends/view/ask/AskFriendProfileRenderer.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "runtime/events/KalvoVMEvent.h"
#include "uikit/model/ListRenderFactoryDefinition.h"
#include "uikit/view/controls/LocaleText.h"
#include "uikit/view/controls/TileList.h"
#include "uikit/view/images/Preloader.h"

namespace kalvo {

namespace {

constexpr double MARGIN = 12;
constexpr double BUTTON_HEIGHT = 28;

}  // namespace

AskFriendsWindow::AskFriendsWindow() {
    setAutomationName(Text("AskFriendsWindow"));
    setTitle(texts::friends::askWindowTitle);
    setWidth(WIDTH);
    setHeight(HEIGHT);
    setShowCloseButton(true);
    setIsModalOnPopupFocus(true);
    title_ = std::make_shared<platform::Label>();
    title_->setName(Text("titleLabel"));
    intro_ = std::make_shared<platform::Label>();
    intro_->setName(Text("introLabel"));
    list_ = std::make_shared<TileList>();
    list_->setName(Text("friendsList"));
    list_->setColumnWidth(AskFriendProfileRenderer::WIDTH);
    list_->setRowHeight(AskFriendProfileRenderer::HEIGHT);
    // The tiles act on their own clicks: the list selects nothing and lights nothing.
    list_->selectable = false;
    list_->displayListHighlightIndicator = false;
    list_->displayListCaretIndicator = false;
    // The class of the entry decides its tile: an AskFriendInfo gets the clickable one, an
    // AskCooldownFriendInfo the one that is locked.
    list_->initRenderFactoryDefinitions = {
        std::make_shared<ListRenderFactoryDefinition>(&AskFriendInfo::classInfoStatic(),
                                                      &AskFriendProfileRenderer::classInfoStatic()),
        std::make_shared<ListRenderFactoryDefinition>(&AskCooldownFriendInfo::classInfoStatic(),
                                                      &AskCooldownFriendProfileRenderer::classInfoStatic(), Text(),
                                                      false)};
    button_ = std::make_shared<platform::Button>();
    button_->setName(Text("selectFriendsButton"));
    button_->setLabel(texts::friends::askFriendsButton);
    // This matches hasSelected_, which starts as false; from here on setHasSelected() changes both
    // together.
    button_->setEnabled(false);
    overlay_ = std::make_shared<platform::Canvas>();
    overlay_->setName(Text("preloaderClip"));
    overlay_->setStyle(Text("backgroundColor"), Value(0x000000));
    overlay_->setStyle(Text("backgroundAlpha"), Value(0.5));
    overlay_->addChild(std::make_shared<Preloader>());
    // The raw click ends at the button, so containers further up do not take it for a click of
    // their own.
    clicks_.push_back(button_->addEventListener(Text(platform::MouseEvent::CLICK), [this](platform::Event& e) {
        e.stopPropagation();
        askClicked();
    }));
}

AskFriendsWindow::~AskFriendsWindow() = default;

// The overlay is added last because it has to lie over all the other parts to darken them.
void AskFriendsWindow::createChildren() {
    KalvoWindowFullScreen::createChildren();
    if (title_->parent()) return;
    for (const auto& child :
         std::initializer_list<platform::DisplayObjectPtr>{title_, intro_, list_, button_, overlay_})
        addChild(child);
}

// The prefix is the first half of two text keys: "gift" would look up "giftWindowHeadline" and
// "giftWindowSubline" in the friends bundle.
void AskFriendsWindow::setResourcePrefix(const Text& prefix) {
    resourcePrefix_ = prefix;
    title_->setText(findText(texts::friends::BUNDLE, Text(prefix.str() + "WindowHeadline")));
    intro_->setText(findText(texts::friends::BUNDLE, Text(prefix.str() + "WindowSubline")));
}

void AskFriendsWindow::setHasSelected(bool v) {
    hasSelected_ = v;
    button_->setEnabled(v);
}

void AskFriendsWindow::setFriends(std::shared_ptr<ArrayCollection> list) {
    // The inherited data field is filled before the move below, which leaves the parameter empty.
    // It then refers to the same collection as friends_.
    data = list ? Value(std::static_pointer_cast<Object>(list)) : Value();
    friends_ = std::move(list);
    list_->setDataProvider(friends_);
    if (friends_) overlay_->setVisible(false);
    invalidateDisplayList();
}

// The flag is checked here as well as on the button, since this method can be called directly.
void AskFriendsWindow::askClicked() {
    if (!hasSelected_) return;
    // The overlay goes up before the event is sent. A listener may answer at once with
    // setFriends(), which hides it again; raised afterwards, it would cover the new list.
    overlay_->setVisible(true);
    // The ids are gathered in list order: of entries 11, 12 and 13 with 11 and 13 selected, the
    // event carries 11 and 13. They are sent as doubles, which hold whole numbers exactly up to
    // 2^53. If the flag is set but no entry is selected, the array goes out empty.
    auto ids = makeArray();
    if (friends_)
        for (const Value& v : friends_->items())
            if (auto entry = v.as<AskFriendInfo>(); entry && entry->selected)
                ids->push(Value(static_cast<double>(entry->profileId())));
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(ASK_FRIENDS), Value(ids)));
}

void AskFriendsWindow::updateDisplayList(double windowWidth, double windowHeight) {
    KalvoWindowFullScreen::updateDisplayList(windowWidth, windowHeight);
    // The parts lie in the content area: the window less its title bar and borders, so the ask
    // button stays inside the window.
    const platform::EdgeMetrics vm = viewMetrics();
    const double w = std::max(0.0, windowWidth - vm.left - vm.right);
    const double h = std::max(0.0, windowHeight - vm.top - vm.bottom);
    const double inner = std::max(0.0, w - 2 * MARGIN);
    // y runs down the window. With label heights of 20 and 16 it goes from 12 to 38 and then to
    // 60, where the list begins.
    double y = MARGIN;
    for (const auto& label : {title_, intro_}) {
        label->setActualSize(inner, label->measuredHeight());
        label->move(MARGIN, y);
        y += label->measuredHeight() + MARGIN / 2;
    }
    // One of the three margins separates the list from the button and the other two stay free
    // below it. With h = 420 and y = 60 the list is 420 - 60 - 28 - 36 = 296 high, and the button
    // runs from 368 to 396.
    const double listHeight = std::max(0.0, h - y - BUTTON_HEIGHT - 3 * MARGIN);
    // Only whole tiles count: an inner width of 576 gives 576 / 180 = 3 columns. A window narrower
    // than one tile still gets one column.
    list_->setColumnCount(std::max(1, static_cast<int>(inner / AskFriendProfileRenderer::WIDTH)));
    list_->setActualSize(inner, listHeight);
    list_->move(MARGIN, y);
    // The size has to be set before the move, which reads the button's width to centre it.
    button_->setActualSize(std::max(120.0, button_->measuredWidth()), BUTTON_HEIGHT);
    button_->move((w - button_->width()) / 2, y + listHeight + MARGIN);
    overlay_->setActualSize(w, h);
    overlay_->move(0, 0);
    // The preloader was added in the constructor without being kept in a member, so it is found
    // among the overlay's children and centred here.
    for (int i = 0; i < overlay_->numChildren(); ++i)
        if (auto wheel = std::dynamic_pointer_cast<platform::UIComponent>(overlay_->getChildAt(i))) {
            wheel->setActualSize(Preloader::SIZE, Preloader::SIZE);
            wheel->move((w - Preloader::SIZE) / 2, (h - Preloader::SIZE) / 2);
        }
}

}  // namespace kalvo
