/*
 * Runs the booth window in two rhythms: events change state, lists and children at once, while
 * sizes and positions are settled in the layout pass. A bar button sets a view state, and
 * stateChanged turns that state into the one panel shown over the window, built on first use and
 * kept afterwards. Avatars queue up in addAvatar and get their place in updateDisplayList, where
 * the size of the area is known. Curtain events update the entry list and the layer of views side
 * by side. Changes to the picture go through commitChanged, which tells the picture panel that its
 * picture is stale.
 */
#include "module/snapshot/SnapshotWindow.h"

#include <algorithm>
#include <cmath>

#include "module/snapshot/AddFriendComponent.h"
#include "module/snapshot/KalvoModuleSnapshot.h"
#include "module/snapshot/Snapshot.texts.h"
#include "module/snapshot/SnapshotAvatar.h"
#include "module/snapshot/SnapshotAvatarControlls.h"
#include "module/snapshot/SnapshotPanels.h"
#include "module/snapshot/curtains/AddInfo.h"
#include "module/snapshot/curtains/CurtainImage.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/State.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Coerce.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo::snapshot {

namespace {

// The two add entries each curtain list ends with: upload an own picture, select a given one.
std::shared_ptr<ArrayCollection> curtainList(const char* type) {
    // Both rows must stay at the end of the list, since onAddCurtain finds its insert position by
    // counting two back from the length.
    return std::make_shared<ArrayCollection>(
        ValueList{AddInfo::row(AddInfo::UPLOAD(), Text(type)), AddInfo::row(AddInfo::TEMPLATE(), Text(type))});
}

// Curtain views fill their layer.
void fillLayer(platform::UIComponent& layer, double w, double h) {
    for (int i = 0; i < layer.numChildren(); ++i)
        if (auto view = std::dynamic_pointer_cast<platform::UIComponent>(layer.getChildAt(i))) {
            view->setActualSize(w, h);
            view->move(0, 0);
        }
}

std::shared_ptr<platform::UIComponent> layer(const char* name) {
    auto l = std::make_shared<platform::UIComponent>();
    l->setName(Text(name));
    return l;
}

}  // namespace

SnapshotWindow::SnapshotWindow()
    : backgrounds_(curtainList(BKG)),
      foregrounds_(curtainList(FRG)),
      picContent_(layer("picContent")),
      bkg_(layer(BKG)),
      avatars_(layer("avatars")),
      frg_(layer(FRG)),
      avatarControls_(layer("avatarControls")),
      bar_(layer("bar")),
      addFriendButton_(std::make_shared<uikit::ResourceBoundedButton>(Text(texts::snapshot::BUNDLE),
                                                                      Text(texts::snapshot::keys::addFriendLabel))),
      changeCurtainsButton_(std::make_shared<uikit::ResourceBoundedButton>(
          Text(texts::snapshot::BUNDLE), Text(texts::snapshot::keys::changeCurtainsLabel))),
      takePictureButton_(std::make_shared<uikit::ResourceBoundedButton>(
          Text(texts::snapshot::BUNDLE), Text(texts::snapshot::keys::takePictureLabel))) {
    setAutomationName(Text("SnapshotWindow"));
    setTitle(texts::snapshot::windowTitle);
    setHorizontalScrollPolicy(ScrollPolicy::Off);
    setVerticalScrollPolicy(ScrollPolicy::Off);
    setShowCloseButton(true);
    setShowMinimizeButton(true);
    setResizable(false);
    setIsSticky(true);
    setIsModalOnPopupFocus(true);
    setWidth(DEFAULT_WIDTH);
    setHeight(DEFAULT_HEIGHT);
    // The states carry only a name; what each one shows is decided in stateChanged.
    for (const char* state : {ADD_FRIEND, CHANGE_BKG, TAKE_PICTURE}) addState(platform::State{Text(state), {}, {}});

    // Listeners on the window's own parts and on itself, ended with it.
    listening_.push_back(addEventListener(Text("currentStateChange"), [this](platform::Event&) { stateChanged(); }));
    // Makes a click handler for one state. It keeps the bare pointer it is given, which is fine
    // for the class's string constants but not for a temporary string.
    const auto toState = [this](const char* state) {
        return [this, state](platform::Event&) { setCurrentState(Text(state)); };
    };
    listening_.push_back(addFriendButton_->addEventListener(Text(platform::MouseEvent::CLICK), toState(ADD_FRIEND)));
    listening_.push_back(
        changeCurtainsButton_->addEventListener(Text(platform::MouseEvent::CLICK), toState(CHANGE_BKG)));
    listening_.push_back(
        takePictureButton_->addEventListener(Text(platform::MouseEvent::CLICK), toState(TAKE_PICTURE)));
    listening_.push_back(addEventListener(Text("addbkg"), [this](platform::Event& e) { onAddCurtain(e, true); }));
    listening_.push_back(addEventListener(Text("addfrg"), [this](platform::Event& e) { onAddCurtain(e, false); }));
    listening_.push_back(addEventListener(Text("removebkg"), [this](platform::Event& e) { onRemoveCurtain(e, true); }));
    listening_.push_back(
        addEventListener(Text("removefrg"), [this](platform::Event& e) { onRemoveCurtain(e, false); }));
    // A curtain view dragged or a curtain's scale mode changed in the editor.
    listening_.push_back(addEventListener(Text(PICTURE_CHANGED), [this](platform::Event& e) {
        e.stopPropagation();
        commitChanged();
    }));
}

// Members go in reverse order of declaration, so listening_, declared last, goes first, while the
// buttons and panels it listens to still exist.
SnapshotWindow::~SnapshotWindow() = default;

void SnapshotWindow::createChildren() {
    KalvoWindowFullScreen::createChildren();
    // Later children lie above earlier ones, so this order puts the avatars between background and
    // foreground pictures.
    picContent_->addChild(bkg_);
    picContent_->addChild(avatars_);
    picContent_->addChild(frg_);
    addChild(picContent_);
    addChild(avatarControls_);
    // The curtain chooser and the picture panel come with the module's panels.
    const bool panels = ISnapshotPanels::installed() != nullptr;
    // Decided once, here: panels have to be installed before the window creates its children, or
    // these two buttons stay disabled.
    changeCurtainsButton_->setEnabled(panels);
    takePictureButton_->setEnabled(panels);
    for (const auto& button : {addFriendButton_, changeCurtainsButton_, takePictureButton_}) bar_->addChild(button);
    addChild(bar_);
}

void SnapshotWindow::setBkgColor(uint32_t rgb) {
    // Keeps the 24 colour bits, so 0xFF336699 is stored as 0x336699. The new fill appears with the
    // next layout pass.
    bkgColor_ = rgb & 0xFFFFFF;
    invalidateDisplayList();
}

// Lays out everything from one size: layers, fill, curtain views, open panel and bar, then the
// avatars. Negative sizes are taken as 0, which also keeps the stored area size apart from its
// start value of -1.
void SnapshotWindow::updateDisplayList(double w, double h) {
    KalvoWindowFullScreen::updateDisplayList(w, h);
    const double width = std::max(0.0, w), height = std::max(0.0, h);
    const bool resized = width != areaWidth_ || height != areaHeight_;
    // Must be read before the new size is stored: -1 marks that no pass has run yet.
    const bool first = areaWidth_ < 0;
    areaWidth_ = width;
    areaHeight_ = height;
    for (const auto& part : {picContent_, bkg_, avatars_, frg_, avatarControls_}) {
        part->setActualSize(width, height);
        part->move(0, 0);
    }
    // The picture area clips what lies outside it: nothing there reaches the picture.
    picContent_->setScrollRect(platform::Rectangle{0, 0, width, height});
    // The fill is redrawn on each pass, as both the colour and the size may have changed since the
    // last one.
    drawBackground(width, height);
    fillLayer(*bkg_, width, height);
    fillLayer(*frg_, width, height);
    for (const auto& panel : {shownPanel_}) {
        if (!panel) continue;
        panel->setActualSize(width, height);
        panel->move(0, 0);
    }
    // The bar: its buttons side by side, centred.
    double x = 0;
    const double gap = 10;
    std::vector<double> widths;
    for (const auto& button : {addFriendButton_, changeCurtainsButton_, takePictureButton_}) {
        // Wide enough for the label, which may come with the bundle after the first layout.
        widths.push_back(std::max(BAR_BUTTON_WIDTH, button->getExplicitOrMeasuredWidth()));
        x += widths.back() + gap;
    }
    // Up to here x is the sum of the button widths plus one gap too many, which is taken off
    // again. Three buttons of 150 in a width of 960 give 480 - 10 = 470, so the row starts at 245
    // and the buttons stand at 245, 405 and 565. In an area narrower than the row it starts at 0.
    x = std::max(0.0, std::floor((width - (x - gap)) / 2));
    std::size_t i = 0;
    for (const auto& button : {addFriendButton_, changeCurtainsButton_, takePictureButton_}) {
        button->setActualSize(widths[i], uikit::Button::HEIGHT);
        button->move(x, std::floor((BAR_HEIGHT - uikit::Button::HEIGHT) / 2));
        x += widths[i++] + gap;
    }
    bar_->setActualSize(width, BAR_HEIGHT);
    // Sits on the lower edge: a height of 600 puts it at 560. An area lower than the bar keeps it
    // at 0.
    bar_->move(0, std::max(0.0, height - BAR_HEIGHT));
    // Fitting comes before placing, so it touches only avatars placed under the old size; the
    // waiting ones are placed for the new size right after.
    if (resized && !first) fitAvatars(width, height);
    if (avatarsWaiting_) placeWaitingAvatars(width, height);
}

void SnapshotWindow::drawBackground(double w, double h) {
    auto& g = bkg_->graphics();
    // Without the clear, each pass would add another rectangle over those of earlier passes.
    g.clear();
    g.beginFill(bkgColor_, 1);
    g.drawRect(0, 0, w, h);
    g.endFill();
}

// --- avatars

void SnapshotWindow::addAvatar(std::shared_ptr<SnapshotAvatar> avatar,
                               std::shared_ptr<SnapshotAvatarControlls> controls) {
    // The pair is taken whole or not at all, so the queue never holds a null half;
    // placeWaitingAvatars and removeAvatar rely on that.
    if (!avatar || !controls) return;
    // Needs a window already held by a shared_ptr, so avatars can't be added from its constructor.
    controls->setWindow(std::static_pointer_cast<SnapshotWindow>(shared_from_this()));
    waiting_.push_back({std::move(avatar), std::move(controls)});
    avatarsWaiting_ = true;
    invalidateDisplayList();
    commitChanged();
}

void SnapshotWindow::removeAvatar(const std::shared_ptr<SnapshotAvatar>& avatar,
                                  const std::shared_ptr<SnapshotAvatarControlls>& controls) {
    // One matching half is enough to drop a waiting pair. A null argument matches nothing here, as
    // queued halves are never null.
    std::erase_if(waiting_, [&](const Waiting& w) { return w.avatar == avatar || w.controls == controls; });
    avatarsWaiting_ = !waiting_.empty();
    // The parent checks let this be called for a pair that was still waiting, or was removed
    // before: a view is taken out only of the layer that holds it.
    if (avatar && avatar->parentRaw() == avatars_.get()) avatars_->removeChild(avatar);
    if (controls && controls->parentRaw() == avatarControls_.get()) avatarControls_->removeChild(controls);
}

void SnapshotWindow::placeWaitingAvatars(double w, double h) {
    // The queue is emptied before the loop, so a pair added while this runs is kept for the next
    // pass instead of changing the vector being walked.
    auto queue = std::move(waiting_);
    waiting_.clear();
    avatarsWaiting_ = false;
    for (const auto& [avatar, controls] : queue) {
        const double cw = controls->width(), ch = controls->height();
        const double y = h - ch - SnapshotAvatarControlls::DEFAULT_AVATAR_BOTTOM_PADDING;
        const int placed = avatars_->numChildren();
        // The first avatar is centred; later ones start at the middle and go right by one control
        // width each. With w 960 and cw 200 that gives 380, 480 and 680. The count is read anew
        // for each pair, because the loop itself adds to the layer.
        double x = placed == 0 ? std::trunc((w - cw) / 2) : std::trunc(w / 2) + (placed - 1) * cw;
        // Keeps the controls inside the right edge; if they are wider than the area, the left edge
        // wins and x is 0.
        x = std::max(0.0, std::min(x, w - cw));
        controls->move(x, y);
        avatarControls_->addChild(controls);
        avatars_->addChild(avatar);
    }
}

// Brings controls back into a resized area and leaves those that still fit where the user or the
// placing put them. With a width of 800, controls 200 wide at x 700 move to 600. One that sticks
// out at the top or bottom returns to the resting height used by placeWaitingAvatars.
void SnapshotWindow::fitAvatars(double w, double h) {
    for (int i = 0; i < avatarControls_->numChildren(); ++i) {
        auto controls = std::dynamic_pointer_cast<SnapshotAvatarControlls>(avatarControls_->getChildAt(i));
        if (!controls) continue;
        double x = controls->x(), y = controls->y();
        if (x < 0)
            x = 0;
        else if (x + controls->width() > w)
            x = w - controls->width();
        if (y < 0 || y + controls->height() > h)
            y = h - controls->height() - SnapshotAvatarControlls::DEFAULT_AVATAR_BOTTOM_PADDING;
        controls->move(x, y);
    }
    // Told even if nothing moved, since the picture area itself has a new size.
    commitChanged();
}

void SnapshotWindow::commitChanged() {
    // Before the picture state was first entered there is no panel and so no picture to drop; the
    // cast of null then gives null and nothing happens.
    if (auto* panel = dynamic_cast<IPicturePanel*>(smile_.get())) panel->changed();
}

// --- states and panels

void SnapshotWindow::toBaseState() {
    if (!currentState().empty()) setCurrentState(Text());
}

// Maps the current state to its panel. A state that needs installed panels falls through to the
// last branch when there are none, which leaves the base view with its bar.
void SnapshotWindow::stateChanged() {
    const Text& state = currentState();
    auto panels = ISnapshotPanels::installed();
    if (state == ADD_FRIEND) {
        if (!addFriend_) {
            // The friend list is read only at this point; the picker is reused later with the list
            // it was built from. Without a source it starts empty.
            addFriend_ = std::make_shared<AddFriendComponent>(ownFriends_ ? ownFriends_() : ValueList{});
            listening_.push_back(addFriend_->addEventListener(Text(BACK), [this](platform::Event&) { toBaseState(); }));
        }
        showPanel(addFriend_);
    } else if (state == CHANGE_BKG && panels) {
        if (!curtainChooser_) {
            curtainChooser_ = panels->makeCurtainChooser(*this);
            // A factory may return null: then no listener is added, the base view stays, and the
            // next entry into this state asks again.
            if (curtainChooser_) {
                listening_.push_back(
                    curtainChooser_->addEventListener(Text(BACK), [this](platform::Event&) { toBaseState(); }));
                listening_.push_back(curtainChooser_->addEventListener(
                    Text(COLOR_SELECTED), [this](platform::Event& e) { onColorSelected(e); }));
            }
        }
        showPanel(curtainChooser_);
    } else if (state == TAKE_PICTURE && panels) {
        if (!smile_) {
            smile_ = panels->makePicturePanel(*this);
            if (smile_)
                listening_.push_back(smile_->addEventListener(Text(BACK), [this](platform::Event&) { toBaseState(); }));
        }
        showPanel(smile_);
    } else {
        showPanel(nullptr);
    }
}

// Swaps the one panel over the window; null brings back the base view. A panel taken out stays
// alive through its own member, so it keeps its state until it is shown again.
void SnapshotWindow::showPanel(const std::shared_ptr<platform::UIComponent>& panel) {
    if (shownPanel_ == panel) return;
    if (shownPanel_ && shownPanel_->parent()) removeChild(shownPanel_);
    shownPanel_ = panel;
    if (panel) addChild(panel);
    // The bar belongs to the base state: each panel has a bar of its own.
    bar_->setVisible(!panel);
    avatarControls_->setVisible(!panel);
    invalidateDisplayList();
}

// --- curtains

void SnapshotWindow::onAddCurtain(platform::Event& e, bool background) {
    // Stopped before the checks, so an event with unusable data goes no further either.
    e.stopPropagation();
    auto* data = dynamic_cast<KalvoVMDataEvent*>(&e);
    if (!data || !data->data.isObject()) return;
    const auto& list = background ? backgrounds_ : foregrounds_;
    // Goes in just ahead of the two add entries: a list of 2 inserts at 0, a list of 3 at 1, so
    // curtains keep the order in which they were added.
    list->addItemAt(data->data, list->length() >= 2 ? list->length() - 2 : 0);
    // The entry stays in the list even if no panels are installed or no view is made. A view added
    // here gets its size from fillLayer in the pass requested below.
    if (auto panels = ISnapshotPanels::installed())
        if (auto view = panels->makeCurtainView(data->data.asObject()->get("img"), *this))
            (background ? bkg_ : frg_)->addChild(view);
    invalidateDisplayList();
    commitChanged();
}

void SnapshotWindow::onRemoveCurtain(platform::Event& e, bool background) {
    e.stopPropagation();
    auto* data = dynamic_cast<KalvoVMDataEvent*>(&e);
    if (!data || !data->data.isObject()) return;
    const auto& list = background ? backgrounds_ : foregrounds_;
    const Value img = data->data.asObject()->get("img");
    // The entry itself, else the curtain entry of the same picture.
    int index = -1;
    // The index test in the loop condition stops at the first match and also makes the second
    // search skip itself when this one succeeded.
    for (std::size_t i = 0; index < 0 && i < list->length(); ++i)
        if (strictEquals(list->getItemAt(i), data->data)) index = static_cast<int>(i);
    for (std::size_t i = 0; index < 0 && i < list->length(); ++i) {
        const Value entry = list->getItemAt(i);
        if (img.isObject() && entry.isObject() && entry.asObject() && strictEquals(entry.asObject()->get("img"), img))
            index = static_cast<int>(i);
    }
    if (index >= 0) list->removeItemAt(static_cast<std::size_t>(index));
    auto& target = background ? bkg_ : frg_;
    if (auto panels = ISnapshotPanels::installed()) {
        for (int i = 0; i < target->numChildren(); ++i) {
            auto view = std::dynamic_pointer_cast<platform::UIComponent>(target->getChildAt(i));
            // Views are matched by picture, not by list index, because the list may hold entries
            // that have no view. Only the first match goes, so of two equal pictures one stays.
            if (view && panels->showsPicture(*view, img)) {
                target->removeChild(view);
                break;
            }
        }
    }
    commitChanged();
}

void SnapshotWindow::onColorSelected(platform::Event& e) {
    auto* data = dynamic_cast<KalvoVMDataEvent*>(&e);
    if (!data) return;
    setBkgColor(platform::toUint32(data->data));
    commitChanged();
    // Choosing a colour also closes the chooser.
    toBaseState();
}

}  // namespace kalvo::snapshot
