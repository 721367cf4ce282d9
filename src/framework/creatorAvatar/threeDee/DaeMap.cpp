/*
 * Keeps two tables: the models that have arrived, in a vector so that their order holds, and the
 * loads in flight, in a map by mesh key. set() files a loader and listens to it, and whichever
 * event the loader ends with reaches loadEnded(), which moves the entry from one table to the
 * other or reports the failure. Listeners may call back into the map while an event is sent, so an
 * iterator must not be used across a dispatch.
 */
#include "framework/creatorAvatar/threeDee/DaeMap.h"

#include <algorithm>

#include "domain/catalogue/AppearanceRules.h"
#include "platform/util/WeakSelf.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo {

DaeMap::~DaeMap() {
    dispose();
}

std::vector<std::pair<std::string, KalvoDAEPtr>>::iterator DaeMap::find(const std::string& key) {
    return std::find_if(loaded_.begin(), loaded_.end(), [&](const auto& e) { return e.first == key; });
}

KalvoDAEPtr DaeMap::get(const Text& key) const {
    for (const auto& [k, dae] : loaded_)
        if (k == key.str()) return dae;
    // Null stands for an unknown key and for one that is still loading, and has() rests on that.
    return nullptr;
}

std::vector<Text> DaeMap::keys() const {
    std::vector<Text> out;
    for (const auto& e : loaded_) out.emplace_back(e.first);
    return out;
}

std::vector<KalvoDAEPtr> DaeMap::values() const {
    std::vector<KalvoDAEPtr> out;
    for (const auto& e : loaded_) out.push_back(e.second);
    return out;
}

void DaeMap::set(const Text& key, const DaeLoaderPtr& loader) {
    if (!loader) return;
    const std::string k = key.str();
    // A second change of a slot before the first has loaded: the first load goes, and the new
    // model replaces what the first was to replace.
    if (!loader->daeToDelete().empty()) {
        // With A shown and B loading to replace A, a loader C that names B is rewritten to name A,
        // and B's load is cancelled. When C arrives, it is A that goes.
        if (auto it = pending_.find(loader->daeToDelete().str()); it != pending_.end()) {
            loader->setDaeToDelete(it->second.loader->daeToDelete());
            cancel(it);
        }
    }
    // Another load under the same key is cancelled before its entry is overwritten below. The same
    // loader given twice only has its listeners renewed.
    if (auto it = pending_.find(k); it != pending_.end() && it->second.loader != loader) cancel(it);
    Pending p;
    p.loader = loader;
    // The listener holds the map weakly, because the map owns the loader and a strong reference
    // back would keep both alive.
    auto weak = weakOf(this);
    auto ended = weakly(weak, [k](DaeMap* self, platform::Event& e) {
        if (auto* event = dynamic_cast<DAELoadedEvent*>(&e)) self->loadEnded(k, *event);
    });
    p.loaded = loader->addEventListener(Text(DAELoadedEvent::DAE_LOADED), ended);
    p.failed = loader->addEventListener(Text(DAELoadedEvent::DAE_LOAD_FAILED), ended);
    pending_[k] = std::move(p);
}

void DaeMap::loadEnded(const std::string& key, const DAELoadedEvent& event) {
    // The event is the loader's: keep what is needed before the loader goes.
    const auto dae = event.dae;
    const Text daeToDelete = event.daeToDelete;
    const Text reason = event.reason;
    if (auto it = pending_.find(key); it != pending_.end()) {
        // This copy keeps the loader alive past the erase, which drops the table's reference and
        // both subscriptions.
        const auto loader = it->second.loader;
        pending_.erase(it);
        loader->dispose();
    }
    if (!dae) {
        // Whatever it was to replace stays shown.
        dispatchEvent(std::make_shared<DAELoadedEvent>(Text(DAELoadedEvent::DAE_LOAD_FAILED), nullptr, Text(key),
                                                       daeToDelete, reason));
        // The entry left the pending table above, so a failure of the last load still brings
        // "complete".
        completeIfIdle();
        return;
    }
    // A model replaced under its own key is left to the swap below, which keeps its position in
    // the order.
    if (!daeToDelete.empty() && daeToDelete.str() != key) deleteLoadedDAE(daeToDelete);
    if (auto it = find(key); it != loaded_.end()) {
        // The same mesh again: the new model takes its place.
        it->second->dispose();
        it->second = dae;
    } else {
        loaded_.emplace_back(key, dae);
    }
    dispatchEvent(std::make_shared<DAELoadedEvent>(Text(DAELoadedEvent::DAE_LOADED), dae, Text(key)));
    completeIfIdle();
}

void DaeMap::cancel(std::map<std::string, Pending>::iterator it) {
    const auto loader = it->second.loader;
    pending_.erase(it);
    loader->dispose();
}

void DaeMap::completeIfIdle() {
    if (pending_.empty()) dispatchEvent(std::make_shared<platform::Event>(Text(platform::Event::COMPLETE)));
}

void DaeMap::remove(const Text& key) {
    if (auto it = find(key.str()); it != loaded_.end()) {
        const auto dae = it->second;
        loaded_.erase(it);
        dae->dispose();
    }
    // "complete" can follow only from a cancelled load; taking out a loaded model does not send
    // it.
    if (auto it = pending_.find(key.str()); it != pending_.end()) {
        cancel(it);
        completeIfIdle();
    }
}

bool DaeMap::hasPendingDaeOFSameType(const Text& acType) const {
    return std::any_of(pending_.begin(), pending_.end(), [&](const auto& p) {
        // A load that replaces nothing does not count, whatever its type.
        return p.second.loader->acType() == acType && !p.second.loader->daeToDelete().empty();
    });
}

Text DaeMap::getPendingDaeByType(const Text& acType) const {
    // With several matches the lowest mesh key wins, since the map is sorted by key and not by the
    // time of set().
    for (const auto& [key, p] : pending_)
        if (p.loader->acType() == acType && !p.loader->daeToDelete().empty()) return p.loader->daeToDelete();
    return Text();
}

void DaeMap::deleteLoadedDAE(const Text& key) {
    auto it = find(key.str());
    if (it == loaded_.end()) return;
    const auto dae = it->second;
    if (dae->avatarComponent && dae->avatarComponent->mesh()) {
        auto mesh = AppearanceRules::referencedObject(*dae->avatarComponent->mesh()).as<AvatarMesh>();
        if (mesh && mesh->useAction())
            dispatchEvent(std::make_shared<KalvoVMDataEvent>(
                Text(REMOVE_FROM_ANIMATION), Value(std::static_pointer_cast<Object>(dae->avatarComponent))));
    }
    // The listener may have changed the table.
    it = find(key.str());
    if (it != loaded_.end()) loaded_.erase(it);
    dae->dispose();
}

void DaeMap::disposeLoadedDAE() {
    auto models = std::move(loaded_);
    loaded_.clear();
    for (auto& [key, dae] : models) dae->dispose();
}

void DaeMap::disposeLoadingDAE() {
    // With nothing pending no "complete" is sent.
    if (pending_.empty()) return;
    auto loads = std::move(pending_);
    pending_.clear();
    for (auto& [key, p] : loads) p.loader->dispose();
    completeIfIdle();
}

void DaeMap::dispose() {
    // Unlike disposeLoadingDAE(), this sends no "complete". A second call finds both tables empty.
    auto loads = std::move(pending_);
    pending_.clear();
    for (auto& [key, p] : loads) p.loader->dispose();
    disposeLoadedDAE();
}

}  // namespace kalvo
