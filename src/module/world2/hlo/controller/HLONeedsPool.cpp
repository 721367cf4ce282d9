/*
 * Keeps item descriptors by sku, along with a second set rewritten for visitors who help. A read
 * returns a held descriptor or throws an ItemPendingError that is answered later; the shop itself
 * is asked in loadHLObjectDescriptors, whose reply fills the pool and then answers the waiting
 * readers. Helper descriptors are derived from the normal ones and wait on them when needed.
 * Loading also gives the inventory a room's item skus and the product cache the skus to fetch.
 * Replies that arrive after dispose are ignored.
 */
#include "module/world2/hlo/controller/HLONeedsPool.h"

#include <algorithm>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "core/rpc/ServiceAnswers.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "domain/services/ShopService.gen.h"
#include "module/world2/hlo/HloServices.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/Responder.h"
#include "runtime/context/Contexts.h"
#include "runtime/proxy/ObjectUtil.h"

namespace kalvo {

namespace {

// Both caches use this key. A null sku becomes "null", so it can be looked up and waited on like
// any other.
std::string keyOf(const Text& sku) {
    return sku.isNull() ? std::string("null") : sku.str();
}

// These two needs are not inventory items, so inventorySkus leaves them out.
bool isProfileSku(std::string_view sku) {
    return sku == "energy" || sku == "help";
}

// Keeps empty parts: "a::b" gives "a", "" and "b", and an empty text gives one empty part, so the
// result has at least one element.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (true) {
        const std::size_t next = text.find(separator, at);
        parts.emplace_back(text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        if (next == std::string_view::npos) break;
        at = next + 1;
    }
    return parts;
}

// The parts of a reward value, a random reward's "rr" and chance dropped.
std::vector<std::string> rewardParts(const Value& reward) {
    // "rr:20:fi:chair" becomes "fi", "chair", so callers read a random reward like a plain one. A
    // bare "rr" leaves nothing, hence the size checks before parts[1] is read.
    std::vector<std::string> parts = split(coerceText(reward).view(), ':');
    if (!parts.empty() && parts[0] == "rr")
        parts.erase(parts.begin(), parts.begin() + std::min<std::size_t>(2, parts.size()));
    return parts;
}

// The pointers are shared with the descriptor, so changing a need here changes the descriptor it
// came from. Entries of another type are skipped.
std::vector<std::shared_ptr<HLONeedItem>> needsOf(const HLObjectDescriptor& descriptor) {
    std::vector<std::shared_ptr<HLONeedItem>> needs;
    if (!descriptor.needs()) return needs;
    for (const Value& item : descriptor.needs()->items())
        if (auto need = item.as<HLONeedItem>()) needs.push_back(need);
    return needs;
}

}  // namespace

// State of one load, shared with its responders until the reply. skus holds the keys that were not
// in the pool; known holds the descriptors that were, and for a room load the reply's are added to
// it.
struct HLONeedsPool::Request {
    std::vector<std::string> skus;
    Text isrn;
    Descriptors known;
};

HLONeedsPool::HLONeedsPool() = default;
HLONeedsPool::~HLONeedsPool() = default;

void HLONeedsPool::initialize() {
    running_ = true;
}

void HLONeedsPool::dispose() {
    // Waiting readers are not told; their errors go back to the pool.
    descriptors_.releaseAll();
    helpers_.releaseAll();
    // Makes replied and failed return at once for requests still under way.
    running_ = false;
}

// Throws the error already waiting for this sku, or starts a new wait, so several readers of one
// missing descriptor share the same pending entry. Callers must be ready to catch
// ItemPendingError.
std::shared_ptr<HLObjectDescriptor> HLONeedsPool::getHLObjectDescriptor(Text sku) {
    const std::string key = keyOf(sku);
    if (auto waiting = descriptors_.pendingOf(key)) throw *waiting;
    if (!descriptors_.find(key)) throw descriptors_.startWait(key, Text(std::string(PENDING_PREFIX) + key));
    return descriptors_.heldOf(key);
}

// Builds the helper version on first use and keeps it. If the normal descriptor is missing, the
// caller gets a separate helper error, which is settled through helperArrived or helperFailed once
// the descriptor's own wait ends.
std::shared_ptr<HLObjectDescriptor> HLONeedsPool::getHelperHLObjectDescriptor(Text sku) {
    const std::string key = keyOf(sku);
    if (auto waiting = helpers_.pendingOf(key)) throw *waiting;
    if (helpers_.holds(key)) return helpers_.heldOf(key);
    try {
        auto helper = toHelperDescriptor(getHLObjectDescriptor(sku));
        helpers_.hold(key, helper);
        return helper;
    } catch (ItemPendingError& descriptorPending) {
        // The helper wait starts before the responder is attached, because helperArrived ignores a
        // key that is not pending.
        ItemPendingError helperPending = helpers_.startWait(key, Text(HELPER_PENDING));
        descriptorPending.addResponder(responder(&HLONeedsPool::helperArrived, &HLONeedsPool::helperFailed, sku));
        throw helperPending;
    }
}

void HLONeedsPool::helperArrived(const Text& sku, const Value& answer) {
    const std::string key = keyOf(sku);
    // The wait may have ended in the meantime, for instance through dispose; the answer then has
    // no one to go to.
    if (!helpers_.isPending(key)) return;
    auto descriptor = resultOf(answer).as<HLObjectDescriptor>();
    auto helper = toHelperDescriptor(descriptor);
    helpers_.resolve(key, helper, pending::resultEvent(Value(std::static_pointer_cast<Object>(helper))));
}

void HLONeedsPool::helperFailed(const Text& sku) {
    helpers_.fail(keyOf(sku), hlo::faultEvent(Text(HELPER_FAULT_CODE), Text(HELPER_FAULT_TEXT)));
}

std::shared_ptr<HLObjectDescriptor> HLONeedsPool::toHelperDescriptor(
    const std::shared_ptr<HLObjectDescriptor>& descriptor) {
    if (!descriptor) return nullptr;
    // All edits below go to this copy, since the pool still hands out the original to readers who
    // are not helping.
    auto copy = ObjectUtil::getInstance()
                    .copyObject(Value(std::static_pointer_cast<Object>(descriptor)))
                    .as<HLObjectDescriptor>();
    if (!copy) return nullptr;
    auto rewards = copy->rewards();
    if (!rewards) {
        rewards = makeObject();
        copy->setRewards(rewards);
    }
    // Only the first "help" need stays, counting the helps a visitor gives.
    auto needs = std::make_shared<ArrayCollection>();
    for (const auto& need : needsOf(*copy)) {
        if (need->sku().isNull() || need->sku().view() != "help") continue;
        // The needed count comes from the rewards object, not from the need: a "server.helpCost"
        // of 3 makes it 3, and a missing one makes it 0.
        const Value* cost = rewards->members().find("server.helpCost");
        need->setNeededCount(cost ? toInt32(*cost) : 0);
        needs->addItem(Value(std::static_pointer_cast<Object>(need)));
        break;
    }
    // Set even when no "help" need was found, so the owner's other needs never reach the helper.
    copy->setNeeds(needs);
    // The owner's rewards up to the first gap make way for the helper's.
    for (int n = 1; rewards->members().remove("server.reward" + std::to_string(n)); ++n) {
    }
    if (const Value* helperRewards = rewards->members().find("server.helperRewards")) {
        // The list is numbered from 1: "a,b" becomes server.reward1 = "a" and server.reward2 =
        // "b".
        const std::vector<std::string> parts = split(coerceText(*helperRewards).view(), ',');
        for (std::size_t i = 0; i < parts.size(); ++i)
            rewards->set(Text("server.reward" + std::to_string(i + 1)), Value(Text(parts[i])));
    }
    return copy;
}

// Collects the skus of needs and of "fi" rewards, each once, in the order first met. Needs "help"
// and "chair" with rewards "fi:chair" and "rr:20:fi:lamp" give "chair", "lamp".
std::vector<Text> HLONeedsPool::inventorySkus(const Descriptors& descriptors) {
    std::vector<Text> skus;
    auto add = [&skus](std::string_view sku) {
        if (isProfileSku(sku)) return;
        if (std::none_of(skus.begin(), skus.end(), [&](const Text& s) { return s.view() == sku; }))
            skus.emplace_back(sku);
    };
    for (const auto& descriptor : descriptors) {
        if (!descriptor) continue;
        for (const auto& need : needsOf(*descriptor))
            if (!need->sku().isNull()) add(need->sku().view());
        if (!descriptor->rewards()) continue;
        for (const auto& [name, reward] : descriptor->rewards()->members().entries()) {
            const auto parts = rewardParts(reward);
            if (parts.size() > 1 && parts[0] == "fi") add(parts[1]);
        }
    }
    return skus;
}

// Splits the wanted skus into held and missing ones and requests only the missing. Held
// descriptors are prefetched right away; the missing ones follow in replied.
void HLONeedsPool::loadHLObjectDescriptors(std::shared_ptr<Array> skus, Text roomId) {
    auto request = std::make_shared<Request>();
    request->isrn = roomId;
    std::vector<Text> knownSkus;
    if (skus)
        for (const Value& item : ValueList(skus->items())) {
            const Text sku = coerceText(item);
            const std::string key = keyOf(sku);
            if (descriptors_.holds(key)) {
                knownSkus.push_back(sku);
                request->known.push_back(descriptors_.heldOf(key));
            } else {
                request->skus.push_back(key);
            }
        }
    const bool hasRoom = !roomId.isNull();
    if (!request->skus.empty()) {
        if (auto shop = remote<ShopService>()) {
            auto list = std::make_shared<Array>();
            for (const auto& sku : request->skus) list->push(Value(Text(sku)));
            shop->getHLObjectDescriptors(responder(&HLONeedsPool::replied, &HLONeedsPool::failed, request), list);
        }
        // The room's list is rebuilt from the reply.
        if (hasRoom)
            hlo::onContext(contexts::FunctionalItemInventory, [roomId](const std::shared_ptr<CallProxy>& inventory) {
                inventory->as<IFunctionalItemInventoryController>().trashFunctionalItemSkusByIsrn(roomId);
            });
    } else if (hasRoom) {
        // Everything was held, so no reply will come to build the room's list and it is set here.
        setRoomList(request->known, roomId);
    }
    std::vector<Text> prefetchSkus = knownSkus;
    for (const Text& sku : inventorySkus(request->known)) prefetchSkus.push_back(sku);
    prefetch(prefetchSkus);
}

void HLONeedsPool::replied(const std::shared_ptr<Request>& request, const Value& answer) {
    if (!running_) return;
    const auto map = resultOf(answer).asObject();
    std::vector<std::pair<ItemPendingError, std::shared_ptr<HLObjectDescriptor>>> waiting;
    std::vector<Text> collected;
    if (map)
        for (const auto& [sku, value] : map->members().entries()) {
            auto descriptor = value.as<HLObjectDescriptor>();
            if (!descriptor) continue;
            const std::string key = keyOf(sku);
            // The waiting error is fetched before hold stores the descriptor under the same key,
            // and is answered only after the whole reply has been stored.
            if (auto error = descriptors_.pendingOf(key)) waiting.emplace_back(*error, descriptor);
            // Only setRoomList reads this, so loads without a room skip it.
            if (!request->isrn.isNull()) request->known.push_back(descriptor);
            descriptors_.hold(key, descriptor);
            for (const auto& need : needsOf(*descriptor))
                if (!need->sku().isNull()) collected.push_back(need->sku());
            if (descriptor->rewards())
                for (const auto& [name, reward] : descriptor->rewards()->members().entries()) {
                    const auto parts = rewardParts(reward);
                    // Wider than inventorySkus: "sku" rewards count too, because these go to the
                    // product cache and not to the room's item list.
                    if (parts.size() > 1 && (parts[0] == "fi" || parts[0] == "sku")) collected.emplace_back(parts[1]);
                }
        }
    // The room's list and every descriptor are in place before any reader runs.
    if (!request->isrn.isNull()) setRoomList(request->known, request->isrn);
    for (const auto& [error, descriptor] : waiting)
        pending::answerResult(error, pending::resultEvent(Value(std::static_pointer_cast<Object>(descriptor))));
    // The requested skus themselves are prefetched as well, followed by what their needs and
    // rewards mention.
    std::vector<Text> prefetchSkus;
    for (const auto& sku : request->skus) prefetchSkus.emplace_back(sku);
    for (const auto& sku : collected) prefetchSkus.push_back(sku);
    prefetch(prefetchSkus);
}

void HLONeedsPool::failed(const std::shared_ptr<Request>& request) {
    if (!running_) return;
    // Only entries still pending go: a descriptor another reply stored meanwhile is kept.
    for (const auto& sku : request->skus) {
        if (!descriptors_.isPending(sku)) continue;
        descriptors_.fail(sku, hlo::faultEvent(Text(LOAD_FAULT_CODE), Text(sku + std::string(LOAD_FAULT_SUFFIX))));
    }
}

// Hands over the list even when it is empty, unlike prefetch, so a room without such items gets an
// empty list.
void HLONeedsPool::setRoomList(const Descriptors& known, const Text& isrn) {
    auto list = std::make_shared<Array>();
    for (const Text& sku : inventorySkus(known)) list->push(Value(sku));
    hlo::onContext(contexts::FunctionalItemInventory, [list, isrn](const std::shared_ptr<CallProxy>& inventory) {
        inventory->as<IFunctionalItemInventoryController>().setFunctionalItemSkusByIsrn(list, isrn);
    });
}

void HLONeedsPool::prefetch(const std::vector<Text>& skus) {
    if (skus.empty()) return;
    auto list = std::make_shared<ArrayCollection>();
    for (const Text& sku : skus) list->addItem(Value(sku));
    hlo::onContext(contexts::HLOFIProductCache, [list](const std::shared_ptr<CallProxy>& cache) {
        cache->as<IProductCacheController>().setProductSkus(list);
    });
}

// Both go together, since a helper descriptor is made from a normal one and would otherwise
// outlive its source.
void HLONeedsPool::cleanCache() {
    descriptors_.dropHeld();
    helpers_.dropHeld();
}

}  // namespace kalvo
