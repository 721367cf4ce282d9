/*
 * Builds small modal dialogs for a functional item and turns their buttons into requests. The base
 * creates the dialog in initialize(), lets the subclass's fill() add title and buttons, and then
 * shows it. A button's handler makes its request and ends with close(), which removes the mediator
 * from its context by name. No handler waits for an answer, and a request whose manager is gone is
 * dropped while the dialog still closes.
 */
#include "module/world2/hlo/controller/HLOClickMediators.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/catalogue/HLObjectRules.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "domain/room/Room.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/world2/World2.texts.h"
#include "module/world2/hlo/controller/HLOManager.h"
#include "platform/display/MouseEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "platform/value/Responder.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

// For requests whose dialog closes at once: result and fault are both dropped, as nobody is left
// to show them.
std::shared_ptr<IResponder> ignoring() {
    return makeResponder([](const Value&) {}, [](const Value&) {});
}

// The user's count of an inventory item; 0 while the counts load.
int32_t amountOf(const Text& sku) {
    auto inventory = Contexts::available(contexts::FunctionalItemInventory);
    if (!inventory) return 0;
    return readOr(
        [&] {
            // Signed, so that callers can subtract it from a needed count and get a negative
            // number for a surplus. While the counts load the 0 makes a need look wholly missing:
            // 5 needed gives 5 missing.
            return static_cast<int32_t>(
                inventory->as<IFunctionalItemInventoryController>().getFunctionalItemAmount(sku));
        },
        0);
}

// Hands the request to whoever asks the user's friends, once the room's description is at hand.
void askForHelpsIn(int32_t missing, const Text& isrn, const Text& objectKey) {
    auto cache = Contexts::available(contexts::ProfileManager);
    if (!cache) return;
    std::shared_ptr<BaseRoomDescription> room;
    // If the description is still pending, the retry calls this function again with the same
    // arguments. They are captured by value because the dialog that asked is closed by then.
    const bool loaded =
        readOrRetry([&] { room = cache->as<IProfileHost>().getBaseRoomDescription(isrn); },
                    [missing, isrn, objectKey](const Value&) { askForHelpsIn(missing, isrn, objectKey); });
    if (!loaded || !room) return;
    // The friends context is resolved first and then looked up afresh in the callback, which does
    // nothing if it is not available there.
    Contexts::resolve({Text(contexts::Friends)}, [missing, room, objectKey](const std::vector<Value>&) {
        if (auto friends = Contexts::available(contexts::Friends))
            friends->as<IAskFriends>().askForHelps(missing, room, objectKey);
    });
}

}  // namespace

// --- the base

HLObjectWatcherMediator::HLObjectWatcherMediator(const std::shared_ptr<HLOManager>& manager,
                                                 std::shared_ptr<World2PersistableObject> object, std::string name)
    : manager_(manager), object_(std::move(object)), name_(std::move(name)) {}

HLObjectWatcherMediator::~HLObjectWatcherMediator() = default;

void HLObjectWatcherMediator::initialize() {
    registered_ = true;
    dialog_ = std::make_shared<HLOClickDialog>(name_);
    viewComponent_ = Value(std::static_pointer_cast<Object>(dialog_));
    // Filled before it is shown, and from here rather than from the constructor, where a virtual
    // call would not reach the subclass's fill().
    fill(*dialog_);
    closed_ = dialog_->addEventListener(Text(platform::TitleWindow::CLOSE), weakly(&HLObjectWatcherMediator::close));
    if (auto gui = available<IGuiManager>(contexts::GuiManager))
        gui->addModalDialog(std::static_pointer_cast<platform::IFlexDisplayObject>(dialog_), false);
}

// The flag and the CLOSE listener go first, so an event raised while the dialog is being removed
// can't start another close(). The GUI manager is looked up again here, and without one the dialog
// is just released.
void HLObjectWatcherMediator::dispose() {
    registered_ = false;
    closed_.reset();
    if (dialog_)
        if (auto gui = Contexts::available(contexts::GuiManager))
            gui->as<IGuiManager>().removeModalDialog(std::static_pointer_cast<platform::IFlexDisplayObject>(dialog_));
    dialog_.reset();
    viewComponent_ = Value();
}

void HLObjectWatcherMediator::close() {
    // A second close, or one after dispose(), ends here and does not ask the context to remove the
    // mediator again.
    if (!registered_) return;
    // The context may let go of this object here, so handlers call close() as their last step and
    // touch no member afterwards.
    if (auto context = facade()) context->removeMediator(getMediatorName());
}

void HLObjectWatcherMediator::send(std::string_view command) {
    // The manager is held weakly, so an open dialog does not keep it alive.
    if (auto manager = manager_.lock()) manager->doAction(object_, Text(command), nullptr, ignoring());
    close();
}

// --- enable

HLOEnableClickMediator::HLOEnableClickMediator(const std::shared_ptr<HLOManager>& manager,
                                               std::shared_ptr<World2PersistableObject> object,
                                               std::shared_ptr<HLObjectDescriptor> descriptor)
    : HLObjectWatcherMediator(manager, std::move(object), "HLOEnableClick"), descriptor_(std::move(descriptor)) {}

// Finds the first need the user can't cover and returns its index with the shortfall, or {-1, 0}
// when nothing is missing. With needs of 2 and 5 and holdings of 3 and 1, the first gives -1 and
// is passed over, the second gives 4, and the result is {1, 4}.
std::pair<int32_t, int32_t> HLOEnableClickMediator::firstMissing() const {
    const ValueList needs = descriptor_ && descriptor_->needs() ? descriptor_->needs()->items() : ValueList();
    for (std::size_t i = 0; i < needs.size(); ++i) {
        auto need = needs[i].as<HLONeedItem>();
        // An entry of another type is skipped but still counts in the index, which therefore stays
        // a position in the descriptor's full list, as buyMissing() hands it on.
        if (!need) continue;
        const int32_t missing = need->neededCount() - amountOf(need->sku());
        if (missing > 0) return {static_cast<int32_t>(i), missing};
    }
    return {-1, 0};
}

void HLOEnableClickMediator::fill(HLOClickDialog& dialog) {
    dialog.setTitle(texts::world::hloEnableTitle());
    dialog.addAction(Text(ENABLE), Text("Enable"), weakly(&HLOEnableClickMediator::send, ENABLE));
    // Index and amount are fixed into the button when the dialog is built; a later change of the
    // inventory does not alter them. Only the first missing need gets a button, even if several
    // are short.
    const auto [index, missing] = firstMissing();
    if (index >= 0)
        dialog.addAction(Text("satisfy"), Text("Buy what is missing"),
                         weakly(&HLOEnableClickMediator::buyMissing, index, missing));
    if (const int32_t helps = helpsMissing(); helps > 0)
        dialog.addAction(Text(ASK_FRIENDS), Text("Ask friends"), weakly(&HLOEnableClickMediator::askFriends, helps));
}

int32_t HLOEnableClickMediator::helpsMissing() const {
    if (!descriptor_ || !object()) return 0;
    const double ceiling = HLObjectRules::setting(*descriptor_, "server.helpCeiling");
    // Written as a negation so that a NaN setting also ends here, before the casts to an integer
    // below.
    if (!(ceiling > 0)) return 0;
    // Stays at this marker when the controller is not available or its answer is pending, which
    // leads to the item's own counter further down.
    int32_t helps = HLObjectStatus::NO_HELP_DELTA;
    if (auto deltas = Contexts::available(HLOManager::CONTEXT))
        helps = readOr(
            [&] {
                return deltas->as<IHelpObjectController>().getHelpDeltaByObjectKey(
                    HLOManager::createObjectKey(*object()));
            },
            HLObjectStatus::NO_HELP_DELTA);
    // A reported delta is taken off the ceiling, with both steps held at 0 or above: a ceiling of
    // 5 with a delta of 2 gives 3, a delta of 7 gives 0, and a negative one counts as 0 and gives
    // 5.
    if (HLObjectRules::isHelpDeltaReported(helps))
        return std::max(0, static_cast<int32_t>(ceiling) - std::max(0, helps));
    // No delta reported: the helps still open by the item's own counter.
    const auto& transients = object()->transients();
    auto status = transients && transients->has("status") ? transients->get("status").as<HLObjectStatus>() : nullptr;
    // Without a status the whole ceiling counts as open. The cast below cuts off a fraction, so
    // 2.9 becomes 2.
    const double open = status ? HLObjectRules::openHelps(*descriptor_, *status) : ceiling;
    return std::max(0, static_cast<int32_t>(open));
}

void HLOEnableClickMediator::askFriends(int32_t missing) {
    // The room is two steps up, the parent of the object's container. If either link is missing no
    // request is made, but the dialog still closes.
    auto container = object() ? object()->parent() : nullptr;
    auto room = container ? container->parent() : nullptr;
    if (room) askForHelpsIn(missing, room->isrn(), HLOManager::createObjectKey(*object()));
    close();
}

void HLOEnableClickMediator::buyMissing(int32_t index, int32_t missing) {
    if (auto manager = this->manager()) manager->satisfyForEnable(object(), index, missing, nullptr, ignoring());
    close();
}

// --- help

HLOHelpClickMediator::HLOHelpClickMediator(const std::shared_ptr<HLOManager>& manager,
                                           std::shared_ptr<World2PersistableObject> object,
                                           std::shared_ptr<HLONeedItem> need)
    : HLObjectWatcherMediator(manager, std::move(object), "HLOHelpClick"), need_(std::move(need)) {}

void HLOHelpClickMediator::fill(HLOClickDialog& dialog) {
    dialog.setTitle(texts::world::hloHelpTitle());
    dialog.addAction(Text(HELP), Text("Help"), weakly(&HLOHelpClickMediator::send, HELP));
}

// --- status

HLOStatusClickMediator::HLOStatusClickMediator(const std::shared_ptr<HLOManager>& manager,
                                               std::shared_ptr<World2PersistableObject> object,
                                               std::shared_ptr<HLObjectExtendedStatus> status)
    : HLObjectWatcherMediator(
          manager, object, std::string(PREFIX) + (object ? HLOManager::createObjectKey(*object).str() : std::string())),
      status_(std::move(status)) {}

void HLOStatusClickMediator::fill(HLOClickDialog& dialog) {
    dialog.setTitle(texts::world::hloStatusTitle());
    // A set of bits, one for each action. A missing status gives 0, so the dialog then has a title
    // and no buttons.
    const int32_t allowed = status_ ? status_->allowedActions() : 0;
    if ((allowed & HLObjectAction::CLICK) != 0)
        dialog.addAction(Text(CLICK), Text("Click"), weakly(&HLOStatusClickMediator::send, CLICK));
    if ((allowed & HLObjectAction::BOOST) == 0) return;
    // A null status can't get here, as its 0 has no BOOST bit and returned above.
    auto need = status_->boostEnergyNeed();
    // With 10 needed and 4 held, 6 are missing and the dialog offers to buy them in place of the
    // boost. With no need at all, or enough held, the result is 0 or less and the boost itself is
    // offered.
    const int32_t missing = need ? need->neededCount() - amountOf(need->sku()) : 0;
    if (missing <= 0) {
        dialog.addAction(Text(BOOST), Text("Boost"), weakly(&HLOStatusClickMediator::send, BOOST));
        return;
    }
    dialog.addAction(Text("satisfy"), Text("Buy energy"), weakly(&HLOStatusClickMediator::buyEnergy, missing));
}

void HLOStatusClickMediator::buyEnergy(int32_t missing) {
    if (auto manager = this->manager()) manager->satisfyForBoost(object(), 0, missing, ignoring());
    close();
}

// --- expired reward

HLORewardExpiredClickMediator::HLORewardExpiredClickMediator(const std::shared_ptr<HLOManager>& manager,
                                                             std::shared_ptr<World2PersistableObject> object)
    : HLObjectWatcherMediator(
          manager, object,
          std::string(PREFIX) + (object ? HLOManager::createObjectKey(*object).str() : std::string())) {}

void HLORewardExpiredClickMediator::fill(HLOClickDialog& dialog) {
    dialog.setTitle(texts::world::hloRewardExpiredTitle());
    dialog.addAction(Text(RESET), Text("Start again"), weakly(&HLORewardExpiredClickMediator::startAgain));
}

void HLORewardExpiredClickMediator::startAgain() {
    // Calls the manager directly instead of using send(), since starting again has its own method
    // there and is not a command for doAction().
    if (auto manager = this->manager()) manager->resetExpiredRewardImpl(object());
    close();
}

// --- skip

HLOSkipClickMediator::HLOSkipClickMediator(const std::shared_ptr<HLOManager>& manager,
                                           std::shared_ptr<World2PersistableObject> object,
                                           std::shared_ptr<HLObjectDescriptor> descriptor, int32_t seconds,
                                           double start, bool flag, uint32_t counter)
    : HLObjectWatcherMediator(manager, std::move(object), std::string(NAME)),
      descriptor_(std::move(descriptor)),
      seconds_(seconds),
      start_(start),
      flag_(flag),
      counter_(counter) {}

void HLOSkipClickMediator::fill(HLOClickDialog& dialog) {
    dialog.setTitle(texts::world::hloSkipTitle());
    if (seconds_ > 0) {
        // start_ has to be in milliseconds on the loop timer's clock. With 60 seconds, a start of
        // 1000 and a timer at 13500, the 12.5 seconds gone are floored to 12 and 48 are left, so a
        // begun second still counts as remaining.
        const double now = loop().getTimer();
        const auto left = static_cast<int64_t>(seconds_ - std::floor((now - start_) / 1000.0));
        // Time that has run out shows as 0 and not as a negative number. The text is written once,
        // when the dialog is built.
        dialog.setText(Text(std::to_string(left > 0 ? left : 0) + " s"));
    }
    dialog.addAction(Text(SKIP), Text("Skip"), weakly(&HLOSkipClickMediator::send, SKIP));
}

}  // namespace kalvo
