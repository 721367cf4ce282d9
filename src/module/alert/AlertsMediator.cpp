/*
 * Positions the alert column at start-up and moves it when the toolbar, orientation, room editing
 * state or side bar changes. initialize() creates the container, connects it to the message data
 * and call proxy, places it on the screen and registers with the bus last; dispose() withdraws
 * from the bus first and then takes the container down. Later changes of the bottom distance go
 * through animateBottom(), except in usbAdded(), which sets the style at once.
 */
#include "module/alert/AlertsMediator.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/features/FeatureHost.h"
#include "domain/content/EnvelopeDictionaryCollection.h"
#include "module/alert/AlertContainerV2.h"
#include "module/alert/MessagingData.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/value/Coerce.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/view/controls/StreamBarSize.h"
#include "uikit/view/toolbar/IToolBar.h"

namespace kalvo {

namespace {

// These operation names match the listener methods toolBarHeightChanged() and
// changeRoomEditingState().
constexpr std::string_view kToolBarHeightChanged = "toolBarHeightChanged";
constexpr std::string_view kChangeRoomEditingState = "changeRoomEditingState";

}  // namespace

AlertsMediator::AlertsMediator() = default;
AlertsMediator::~AlertsMediator() = default;

bool AlertsMediator::compact() {
    return features::on(features::lessIsMoreUI);
}

bool AlertsMediator::portrait() {
    return !features::on(features::landscape);
}

bool AlertsMediator::streamBarExists() {
    return Contexts::has(contexts::UserStreamBar);
}

double AlertsMediator::toolbarHeight() const {
    auto gui = available<IGuiManager>(contexts::GuiManager);
    // Without a GUI manager the height counts as 0, so the column stands at the bare gap.
    return gui ? gui->toolbarHeight() : 0;
}

double AlertsMediator::compactBottom() const {
    const double base = toolbarHeight() + COMPACT_BOTTOM_GAP;
    // With a toolbar height of 40 the base is 40 + 30 = 70. MOBILE_SIZE is added only if all three
    // conditions hold, so entering room editing brings the column back down to 70.
    return portrait() && streamBarExists() && !isRoomEditing_ ? base + StreamBarSize::MOBILE_SIZE : base;
}

void AlertsMediator::initialize() {
    container_ = std::make_shared<AlertContainerV2>();
    viewComponent_ = Value(container_);
    if (auto context = facade()) {
        data_ = std::dynamic_pointer_cast<MessagingData>(context->retrieveProxy(Text(MessagingData::NAME)));
        container_->setPostOffice(context->callProxy());
    }
    container_->setAlertsProxy(data_ ? data_->alertStack() : nullptr);
    const double toolbar = toolbarHeight();
    if (compact()) {
        double bottom = toolbar + COMPACT_BOTTOM_GAP;
        landscape_ =
            features::host().addEventListener(Text("landscapeChanged"), weakly(&AlertsMediator::landscapeChanged));
        // On a fresh mediator isRoomEditing_ is false, so this sum equals what compactBottom()
        // returns.
        if (portrait() && streamBarExists()) bottom += StreamBarSize::MOBILE_SIZE;
        container_->setStyle(Text("bottom"), Value(bottom));
        container_->setStyle(Text("left"), Value(COMPACT_LEFT));
        if (auto alerts = data_ ? data_->alertStack() : nullptr)
            alertsAdded_ = collectionEvents(*alerts).addEventListener(Text(CollectionEvent::COLLECTION_CHANGE),
                                                                      weakly(&AlertsMediator::alertsChanged));
    } else {
        container_->setStyle(Text("bottom"), Value(toolbar + STANDARD_BOTTOM_GAP));
        container_->setStyle(Text("right"), Value(streamBarExists() ? RIGHT_WITH_SIDE_BAR : RIGHT));
    }
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->addUiInFrontOf(container_, Text("windows"));
    // This has to follow addUiInFrontOf(), because the method returns early while the container
    // has no parent.
    if (compact()) keepClearOfDockedChat();
    busInterest(true);
}

void AlertsMediator::alertsChanged(Event&) {
    keepClearOfDockedChat();
}

void AlertsMediator::keepClearOfDockedChat() {
    auto gui = available<IGuiManager>(contexts::GuiManager);
    auto toolbar = gui ? gui->getToolbar() : nullptr;
    auto parent = container_ ? container_->parent() : nullptr;
    if (!toolbar || !parent) return;
    const auto chat = toolbar->getDockedChatBounds(*parent);
    // A chat at x 10 with width 200 gives 10 + 200 + 3 = 213; with width 0 the column returns to
    // 3.
    const double left = chat.width > 0 ? chat.x + chat.width + COMPACT_LEFT : COMPACT_LEFT;
    // This runs for each change of the alert collection, so the style is touched only when the
    // value differs.
    if (container_->getStyleNumber("left", COMPACT_LEFT) != left) container_->setStyle(Text("left"), Value(left));
}

void AlertsMediator::busInterest(bool registering) {
    auto bus = available<IBus>(contexts::WorldBus);
    auto context = facade();
    if (registering) {
        // The list is built when registering and kept for unregistering, so the same names are
        // withdrawn even if compact() answers differently by then.
        busInterests_ = {Text(kToolBarHeightChanged)};
        if (compact()) busInterests_.push_back(Text(kChangeRoomEditingState));
    }
    if (!bus || !context) return;
    for (const Text& operation : busInterests_) {
        if (registering) {
            bus->registerInterest(operation, context->getContext());
        } else {
            bus->unregisterInterest(operation, context->getContext());
        }
    }
}

void AlertsMediator::dispose() {
    busInterest(false);
    // Clearing comes after busInterest(false), which walks this list to unregister.
    busInterests_.clear();
    landscape_.reset();
    alertsAdded_.reset();
    if (container_) {
        // A running move still works on the container, so it is stopped before the container
        // leaves its parent and is released.
        Tweens::current().killTweensOf(container_.get());
        if (auto parent = container_->parent()) parent->removeChild(container_);
        container_->setAlertsProxy(nullptr);
        container_->setPostOffice(nullptr);
    }
    container_.reset();
    viewComponent_ = Value();
    data_.reset();
}

void AlertsMediator::animateBottom(double to) {
    if (!container_) return;
    Tweens& tweens = Tweens::current();
    // A new move replaces the one in progress; otherwise two tweens would write "bottom" at once.
    // The getter reads the current style, so the new move can start from wherever the old one
    // stopped.
    tweens.killTweensOf(container_.get());
    TweenValue bottom{
        .name = Text("bottom"),
        .to = to,
        .get = [](Object& o) { return static_cast<platform::UIComponent&>(o).getStyleNumber("bottom", 0); },
        .set = [](Object& o, double v) { static_cast<platform::UIComponent&>(o).setStyle(Text("bottom"), Value(v)); },
    };
    tweens.to(container_, MOVE_SECONDS, {std::move(bottom)});
}

void AlertsMediator::toolBarHeightChanged(double height) {
    // The side bar's size is not added here: the next orientation or editing change brings it back.
    animateBottom(height + (compact() ? COMPACT_BOTTOM_GAP : STANDARD_BOTTOM_GAP));
}

void AlertsMediator::landscapeChanged() {
    if (compact()) animateBottom(compactBottom());
}

void AlertsMediator::changeRoomEditingState(bool editing) {
    isRoomEditing_ = editing;
    if (compact()) animateBottom(compactBottom());
}

void AlertsMediator::usbAdded() {
    if (!container_) return;
    if (compact()) {
        const double base = toolbarHeight() + COMPACT_BOTTOM_GAP;
        // In portrait the side bar's size is added without consulting streamBarExists().
        container_->setStyle(Text("bottom"), Value(portrait() ? base + StreamBarSize::MOBILE_SIZE : base));
    } else {
        container_->setStyle(Text("right"), Value(RIGHT_WITH_SIDE_BAR));
    }
}

}  // namespace kalvo
