/*
 * Builds the pet window from four views and switches between them through named states that put
 * parts into one holder canvas. The card and the food shop ask for a view with an event that ends
 * in changeState, which opens the food shop only after the feed limit source has answered with
 * zero minutes. Changes of the profile proxy arrive in modelChanged, which passes them on to the
 * card, the food shop and the overfeed notice. When the room flag changes, the card raises an
 * event that comes back here and can restore the card view.
 */
#include "module/petProfile/PetProfileWindow.h"

#include <string>
#include <utility>

#include "domain/profile/PetProfile.gen.h"
#include "module/petProfile/PetFoodShopUI.h"
#include "module/petProfile/PetProfile.texts.h"
#include "module/petProfile/PetProfileProxy.h"
#include "module/petProfile/PetProfileUI.h"
#include "module/petProfile/TrickButton.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/State.h"
#include "platform/ui/containers/Panel.h"
#include "platform/ui/controls/Alert.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/Responder.h"
#include "platform/value/WeakResponder.h"
#include "runtime/events/KalvoVMEvent.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/Canvas.h"

namespace kalvo {

namespace {

std::shared_ptr<uikit::Button> button(const char* name) {
    auto b = std::make_shared<uikit::Button>();
    b->setName(Text(name));
    return b;
}

using platform::AddChild;

// The trick list: its buttons in two columns, in the order they were added.
class TrickTile : public uikit::Canvas {
protected:
    // Runs after the base layout so that these positions stand. The index counts trick buttons
    // alone, so a child of another kind leaves no hole in the grid. The button with index 3 lands
    // in column 1, row 1, at x 174 and y 34; the two columns together are 344 wide.
    void layoutContent(double w, double h) override {
        uikit::Canvas::layoutContent(w, h);
        constexpr double buttonWidth = 170, buttonHeight = 30, gap = 4;
        std::size_t i = 0;
        for (const auto& child : contentChildren()) {
            auto* control = dynamic_cast<TrickButton*>(child.get());
            if (!control) continue;
            control->move(static_cast<double>(i % 2) * (buttonWidth + gap),
                          static_cast<double>(i / 2) * (buttonHeight + gap));
            control->setActualSize(buttonWidth, buttonHeight);
            ++i;
        }
    }
};

}  // namespace

// The parts of the views are made once here and kept as members, so a view that is left and shown
// again uses the same objects. There are two back buttons because a display object has one parent
// at a time: one belongs to the trick view, the other to the overfeed overlay.
PetProfileWindow::PetProfileWindow()
    : views_(std::make_shared<uikit::Canvas>()),
      petProfileUI_(std::make_shared<PetProfileUI>()),
      petTricksLabel_(std::make_shared<platform::Label>()),
      petTricksUI_(std::make_shared<TrickTile>()),
      foodShop_(std::make_shared<PetFoodShopUI>()),
      overfeedOverlay_(std::make_shared<uikit::Canvas>()),
      overfeedText_(std::make_shared<platform::Label>()),
      backButton_(button("backButton")),
      backButton2_(button("backButton2")),
      closeButton2_(button("closeButton2")) {
    setAutomationName(Text("PetProfileWindow"));
    setTitle(texts::petProfile::title);
    backButton_->setLabel(texts::petProfile::navBack);
    backButton2_->setLabel(texts::petProfile::navBack);
    closeButton2_->setLabel(texts::petProfile::close);
    setWidth(WIDTH);
    setHeight(HEIGHT);
    setResizable(false);
    setShowCloseButton(true);
    setShowMinimizeButton(true);
    setIsSticky(false);
    setWindowTitleIcon(Value(Text(ICON)));
    setStyle(Text("horizontalScrollPolicy"), Value(Text("off")));
    setStyle(Text("verticalScrollPolicy"), Value(Text("off")));
    petTricksLabel_->setName(Text("petTricksLabel"));
    petTricksLabel_->setSelectable(false);
    petTricksLabel_->setText(texts::petProfile::trickTitle);
    petTricksUI_->setName(Text("petTricksUI"));
    overfeedOverlay_->setName(Text("overfeedOverlay"));
    overfeedText_->setName(Text("overfeedText"));
    overfeedText_->setSelectable(false);
    overfeedOverlay_->addChild(overfeedText_);
    overfeedOverlay_->addChild(backButton2_);
    overfeedOverlay_->addChild(closeButton2_);
    // Each view puts its parts into the window; the card is the first.
    const auto self = [](auto&& part) { return std::static_pointer_cast<platform::DisplayObject>(part); };
    // The views go into one holder in the window's content area.
    views_->setName(Text("views"));
    // The target is the holder and not the window, so a state switch leaves the window's own
    // children alone.
    const auto in = [this](auto&& part) { return std::make_shared<AddChild>(views_, part); };
    addState({Text(PROFILE_STATE), Text(), {in(self(petProfileUI_))}});
    addState({Text(TRICK_STATE), Text(), {in(self(petTricksLabel_)), in(self(petTricksUI_)), in(self(backButton_))}});
    addState({Text(FEED_STATE), Text(), {in(self(foodShop_))}});
    addState({Text(OVERFEEDED_STATE), Text(), {in(self(overfeedOverlay_))}});
    setCurrentState(Text(PROFILE_STATE));

    // One handler serves both the card and the food shop, whose requests share an event name and
    // carry the wanted state as data; an event of another type is ignored. It calls changeState
    // rather than setCurrentState so that a request for the food shop passes the feeding check.
    auto onChangeState = [this](platform::Event& e) {
        auto* self = this;
        auto* request = dynamic_cast<KalvoVMDataEvent*>(&e);
        if (self && request) self->changeState(platform::coerceText(request->data));
    };
    listening_.push_back(petProfileUI_->addEventListener(Text(PetProfileUI::CHANGE_STATE), onChangeState));
    listening_.push_back(foodShop_->addEventListener(Text(PetProfileUI::CHANGE_STATE), onChangeState));
    listening_.push_back(
        petProfileUI_->addEventListener(Text(PetProfileUI::IS_PET_IN_ROOM_CHANGED), [this](platform::Event&) {
            auto* self = this;
            // The card raises this event on an unchanged flag too, and also when the pet comes in,
            // so the proxy is asked for the actual value before the view is reset.
            if (self && self->profileProxy_ && !self->profileProxy_->isPetInRoom())
                self->setCurrentState(Text(PROFILE_STATE));
        }));
    auto back = [this](platform::Event&) {
        if (auto* self = this) self->setCurrentState(Text(PROFILE_STATE));
    };
    listening_.push_back(backButton_->addEventListener(Text(platform::MouseEvent::CLICK), back));
    listening_.push_back(backButton2_->addEventListener(Text(platform::MouseEvent::CLICK), back));
    // This just raises the close event on the window; taking the window down is left to whoever
    // listens for it.
    listening_.push_back(closeButton2_->addEventListener(Text(platform::MouseEvent::CLICK), [this](platform::Event&) {
        if (auto* self = this) self->dispatchEvent(std::make_shared<platform::CloseEvent>(Text("close")));
    }));
    // The trick list tells the mediator when it is first made and each time it shows or goes.
    listening_.push_back(
        petTricksUI_->addEventListener(Text(platform::Event::ADDED_TO_STAGE), [this](platform::Event& e) {
            auto* self = this;
            // Events whose target is a child of the list are passed over, so the notices concern
            // the list itself.
            if (!self || e.target() != self->petTricksUI_.get()) return;
            if (!self->tricksCreated_) {
                // Set before the event goes out, so a listener that shows the list again cannot
                // cause a second one. The first showing raises created and then added; later
                // showings raise added alone.
                self->tricksCreated_ = true;
                self->dispatchEvent(std::make_shared<platform::Event>(Text(TRICKS_CREATED)));
            }
            self->dispatchEvent(std::make_shared<platform::Event>(Text(TRICKS_ADDED)));
        }));
    listening_.push_back(
        petTricksUI_->addEventListener(Text(platform::Event::REMOVED_FROM_STAGE), [this](platform::Event& e) {
            auto* self = this;
            if (self && e.target() == self->petTricksUI_.get())
                self->dispatchEvent(std::make_shared<platform::Event>(Text(TRICKS_REMOVED)));
        }));
}

PetProfileWindow::~PetProfileWindow() = default;

void PetProfileWindow::setCardHost(const std::weak_ptr<IPetCardHost>& host) {
    petProfileUI_->setHost(host);
    foodShop_->setHost(host);
}

// The order matters: the watch on the old proxy ends before the new one starts, the card gets the
// proxy before modelChanged compares room flags with it, and the property change goes out last,
// when window and card already agree. Setting the same proxy again does nothing. With null,
// modelChanged returns at once, so the food shop's pet name and the notice keep their last values.
void PetProfileWindow::setProfileProxy(std::shared_ptr<PetProfileProxy> proxy) {
    if (proxy == profileProxy_) return;
    const Value old(std::static_pointer_cast<Object>(profileProxy_));
    profileProxy_ = std::move(proxy);
    modelWatch_.clear();
    if (profileProxy_) {
        const auto weak = platform::weakOf(this);
        modelWatch_.push_back(
            profileProxy_->addEventListener(Text("propertyChange"), weakly(weak, &PetProfileWindow::modelChanged)));
    }
    petProfileUI_->setProfileProxy(profileProxy_);
    modelChanged();
    dispatchPropertyChange(Text("profileProxy"), old, Value(std::static_pointer_cast<Object>(profileProxy_)));
}

void PetProfileWindow::modelChanged() {
    if (!profileProxy_) return;
    // Assigning the flag raises the card's event even without a change, and that event brings the
    // card view back while the pet is out of the room. The comparison keeps an unrelated model
    // change from doing so: with both flags false, a user reading the trick list stays there when,
    // say, the name changes.
    if (petProfileUI_->isPetInRoom() != profileProxy_->isPetInRoom() || !petProfileUI_->profileProxy())
        petProfileUI_->setIsPetInRoom(profileProxy_->isPetInRoom());
    const auto& base = profileProxy_->petBaseProfile();
    if (base) foodShop_->setPetName(base->name());
    showOverfeedText();
}

void PetProfileWindow::setIsOwnPetProfile(bool v) {
    isOwnPetProfile_ = v;
    petProfileUI_->setIsOwnPetProfile(v);
}

// The notice is rebuilt each time, but the property change is raised for a new value alone: an
// answer of 0 on a fresh window, which starts at 0, raises none.
void PetProfileWindow::setTimeLeftToNextFeed(int32_t minutes) {
    const int32_t old = timeLeftToNextFeed_;
    timeLeftToNextFeed_ = minutes;
    showOverfeedText();
    if (old != minutes) dispatchPropertyChange(Text("timeLeftToNextFeed"), Value(old), Value(minutes));
}

// Integer division gives the hours, and a remainder below ten is padded: 125 splits into 2 and 5
// and gives "2:05", while 45 gives "0:45".
Text PetProfileWindow::getTimeLeft(int32_t minutes) {
    const int32_t rest = minutes % 60;
    return Text(std::to_string(minutes / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest));
}

void PetProfileWindow::showOverfeedText() {
    // A missing proxy, base profile or name falls back to an empty name, so the text can be built
    // before the profile has arrived.
    const auto base = profileProxy_ ? profileProxy_->petBaseProfile() : nullptr;
    const Text name = base && !base->name().isNull() ? base->name() : Text("");
    overfeedText_->setText(texts::petProfile::feedingRestricted(Value(name), Value(getTimeLeft(timeLeftToNextFeed_))));
}

void PetProfileWindow::changeState(const Text& target) {
    if (target.view() != FEED_STATE) return setCurrentState(target);
    // Without a source or a pet the request is dropped and the current view stays. Otherwise the
    // switch waits for the answer, which arrives in feedLimitArrived.
    if (!feedLimitSource_ || !profileProxy_) return;
    // On a failure the window stays where it is; the user may try again.
    feedLimitSource_(profileProxy_->petProfileId(), responder(this, &PetProfileWindow::feedLimitArrived, nullptr));
}

void PetProfileWindow::feedLimitArrived(const Value& answer) {
    // The minutes are stored first, so the notice already shows the new time when its view
    // appears. An answer of 0 opens the food shop; 75 opens the notice with "1:15".
    setTimeLeftToNextFeed(platform::toInt32(platform::resultOf(answer)));
    setCurrentState(Text(timeLeftToNextFeed_ == 0 ? FEED_STATE : OVERFEEDED_STATE));
}

void PetProfileWindow::createChildren() {
    AvatarContextWindow::createChildren();
    // The holder may already carry the card, since the constructor picks the first state. The
    // parent check keeps a repeated call from adding it twice.
    if (!views_->parent()) addChild(views_);
}

void PetProfileWindow::updateDisplayList(double w, double h) {
    AvatarContextWindow::updateDisplayList(w, h);
    // At 380 by 295 the inner area is 360 by 245. Parts of hidden views are placed as well, so
    // they have their bounds when a state brings them in.
    const double innerWidth = w - 20, innerHeight = h - 50;
    views_->move(0, 0);
    views_->setActualSize(w, innerHeight + 10);
    petProfileUI_->move(10, 5);
    petProfileUI_->setActualSize(innerWidth, innerHeight);
    petTricksLabel_->move(10, 5);
    petTricksLabel_->setActualSize(innerWidth, 20);
    petTricksUI_->move(10, 28);
    petTricksUI_->setActualSize(innerWidth, innerHeight - 52);
    backButton_->move(10, innerHeight - uikit::Button::HEIGHT + 5);
    backButton_->setActualSize(80, uikit::Button::HEIGHT);
    foodShop_->move(10, 5);
    foodShop_->setActualSize(innerWidth, innerHeight);
    overfeedOverlay_->move(10, 5);
    overfeedOverlay_->setActualSize(innerWidth, innerHeight);
    // From here on, coordinates are relative to the overlay, which itself sits at 10, 5. With an
    // inner width of 360 the close button starts at 270 and ends at 350, leaving the same margin
    // of 10 as the back button on the left.
    overfeedText_->move(10, 20);
    overfeedText_->setActualSize(innerWidth - 20, 60);
    backButton2_->move(10, innerHeight - uikit::Button::HEIGHT - 5);
    backButton2_->setActualSize(80, uikit::Button::HEIGHT);
    closeButton2_->move(innerWidth - 90, innerHeight - uikit::Button::HEIGHT - 5);
    closeButton2_->setActualSize(80, uikit::Button::HEIGHT);
}

}  // namespace kalvo
