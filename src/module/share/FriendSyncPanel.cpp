/*
 * Builds the dialog's parts, lays them out at fixed positions and turns its two buttons into
 * events. The constructor makes the parts, create() connects the buttons, and createChildren()
 * puts the parts on display later. The list's selection is the one record of who is chosen: it is
 * filled along with the rows and read back on confirming. Tracking goes through the weakly held
 * host and happens before an event is raised.
 */
#include "module/share/FriendSyncPanel.h"

#include <numeric>

#include "module/share/FriendSyncEvent.h"
#include "module/share/FriendSyncProfileRenderer.h"
#include "module/share/IShareHost.h"
#include "module/share/Share.texts.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "uikit/view/controls/TileList.h"

namespace kalvo {

FriendSyncPanel::FriendSyncPanel() {
    setWidth(WIDTH);
    setHeight(HEIGHT);
    setStyleName(Text("modalDialogGradient01"));
    title_ = std::make_shared<platform::Label>();
    title_->setText(texts::share::SelectFriendsTitle);
    introText_ = std::make_shared<platform::Label>();
    introText_->setName(Text("introText"));
    introText_->setText(texts::share::SelectFriendsText);
    friendsList_ = std::make_shared<TileList>();
    friendsList_->setName(Text("friendsList"));
    friendsList_->setColumnWidth(225);
    friendsList_->setRowHeight(66);
    friendsList_->setWidth(466);
    // Three rows of 66 make 198, and two columns of 225 fit in the width of 466, so six friends
    // are visible at once.
    friendsList_->setHeight(66 * 3);
    friendsList_->setAllowMultipleSelection(true);
    friendsList_->setAllowDragSelection(true);
    friendsList_->useOneClickMultiselect = true;
    // The rows' check boxes show the selection.
    friendsList_->displayListCaretIndicator = false;
    friendsList_->displayListHighlightIndicator = false;
    friendsList_->displayListSelectionIndicator = false;
    friendsList_->setItemRenderer([] { return std::make_shared<FriendSyncProfileRenderer>(); });
    selectFriendsButton_ = std::make_shared<platform::Button>();
    selectFriendsButton_->setName(Text("selectFriendsButton"));
    selectFriendsButton_->setLabel(texts::share::SelectFriendsButton);
    closeButton_ = std::make_shared<platform::Button>();
    closeButton_->setName(Text("closeButton"));
}

// Panels must be made here: a weak pointer to the panel can't be had inside its constructor, so
// one built directly has buttons that do nothing.
std::shared_ptr<FriendSyncPanel> FriendSyncPanel::create() {
    auto panel = std::make_shared<FriendSyncPanel>();
    panel->listenToParts();
    return panel;
}

FriendSyncPanel::~FriendSyncPanel() = default;

void FriendSyncPanel::listenToParts() {
    const auto weak = platform::weakOf(this);
    listening_.push_back(selectFriendsButton_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                                weakly(weak, &FriendSyncPanel::confirm)));
    listening_.push_back(closeButton_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                        weakly(weak, &FriendSyncPanel::closeClicked)));
}

void FriendSyncPanel::createChildren() {
    platform::Canvas::createChildren();
    // A title that already has a parent means the parts were added by an earlier call.
    if (title_->parent()) return;
    for (const auto& child : std::initializer_list<platform::DisplayObjectPtr>{title_, introText_, friendsList_,
                                                                               selectFriendsButton_, closeButton_})
        addChild(child);
}

// The rows go in before the selection, because the indices refer to them. Three entries give the
// indices 0, 1 and 2; a null collection gives an empty selection.
void FriendSyncPanel::setSocialNetworkFriendInfos(std::shared_ptr<ArrayCollection> infos) {
    friendsList_->setDataProvider(infos);
    std::vector<int> all(infos ? infos->length() : 0);
    std::iota(all.begin(), all.end(), 0);
    friendsList_->setSelectedIndices(std::move(all));
}

void FriendSyncPanel::clearList() {
    if (!friendsList_->selectedIndices().empty()) friendsList_->setSelectedIndices({});
    // Empties the list's current collection in place, so any other holder of that collection sees
    // it emptied too.
    if (auto items = friendsList_->dataProvider()) items->removeAll();
}

// Does nothing after the first visit, when the host is gone or when it has no analytics. With the
// abbreviation "XX", confirming tracks "/Client/XX_Invite/Click/OK".
void FriendSyncPanel::track(const char* what) const {
    if (!firstVisit) return;
    auto host = host_.lock();
    if (auto analytics = host ? host->analytics() : std::nullopt)
        analytics->trackPage(Text("/Client/" + networkAbbreviation.str() + what));
}

void FriendSyncPanel::confirm() {
    // Tracked before the event goes out, as the mediator's handler sets firstVisit to false and a
    // later call would record nothing.
    track("_Invite/Click/OK");
    // The chosen rows are copied into a new array, so the event doesn't depend on the list's
    // selection afterwards. An empty selection raises the event as well: nobody is asked, but the
    // dialog still closes.
    const std::vector<Value> chosen = friendsList_->selectedItems();
    dispatchEvent(std::make_shared<FriendSyncEvent>(Text(FriendSyncEvent::ADD_FRIENDS_CLICK),
                                                    makeArray(ValueList(chosen.begin(), chosen.end()))));
}

void FriendSyncPanel::closeClicked() {
    track("_Invite/Click/Exit");
    dispatchEvent(std::make_shared<platform::Event>(Text(CLOSE)));
}

// Only the width moves the parts; the vertical positions are fixed. At 686 wide the list starts at
// x = 110, the confirm button at x = 283 and y = 80 + 198 + 15 = 293, and the close button at x =
// 652.
void FriendSyncPanel::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    title_->setActualSize(w - 60, 30);
    title_->move(20, 15);
    introText_->setActualSize(w - 60, 20);
    introText_->move(20, 50);
    friendsList_->setActualSize(466, 66 * 3);
    friendsList_->move((w - 466) / 2, 80);
    selectFriendsButton_->setActualSize(120, 28);
    selectFriendsButton_->move((w - 120) / 2, 80 + 66 * 3 + 15);
    closeButton_->setActualSize(24, 24);
    closeButton_->move(w - 34, 10);
}

}  // namespace kalvo
