/*
 * Turns a product sku into a repository file name, queues that file and reports one outcome per
 * load by event. The control path is load, then either complete or cancel, and the loading flag
 * makes whichever comes second do nothing. A generation number, raised by each stop, lets a
 * deferred cancellation recognise that its load has been replaced.
 */
#include "module/world2/avatar/AppearanceEffectLoader.h"

#include "core/external/IExternalAppearanceEffect.h"
#include "core/loader/QueuedLoader.h"
#include "core/or/ResourceRefImpl.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Runtime.h"
#include "runtime/logging/LogUtil.h"

namespace kalvo {

namespace {

const std::shared_ptr<IKalvoLogger>& logger() {
    static const auto log = LogUtil::getLogger("com.kalvo.world2.avatar::AppearanceEffectLoader");
    return log;
}

// Plain character ranges keep the answer independent of the locale. Dots and slashes fail, so a
// sku such as "a/b" can't point outside the effects folder.
bool plainSkuChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

std::shared_ptr<AppearanceEffectLoader> AppearanceEffectLoader::getLoader(std::function<void()> onFinish) {
    auto loader = std::make_shared<AppearanceEffectLoader>();
    loader->onFinish_ = std::move(onFinish);
    return loader;
}

bool AppearanceEffectLoader::isValidSku(std::string_view sku) {
    if (sku.empty()) return false;
    for (char c : sku)
        if (!plainSkuChar(c)) return false;
    return true;
}

Text AppearanceEffectLoader::uriOf(std::string_view sku) {
    if (!isValidSku(sku)) return Text();
    return Text(std::string(kRepositoryFolder) + std::string(sku) + ".swf");
}

void AppearanceEffectLoader::load(const Text& sku, AppearanceEffectType effectType) {
    // Stopping first removes the old listeners and raises the generation, so neither events nor a
    // queued cancellation of the earlier load can end this one.
    stop();
    loadedContent_.reset();
    effectType_ = effectType;
    loading_ = true;
    const Text uri = sku.isNull() ? Text() : uriOf(sku.view());
    if (uri.isNull()) {
        logger()->warn("appearance effect not loaded, sku is not a plain name: " + (sku.isNull() ? "null" : sku.str()));
        // The cancellation waits for a later turn of the event loop, so a caller that adds its
        // listeners after load returns still hears it.
        cancelLater();
        return;
    }
    ref_ = std::make_shared<ResourceRefImpl>(uri);
    auto loader = ref_->getLoader<QueuedLoader>(shared_from_this(), kQueuePriority);
    if (!loader) {
        cancelLater();
        return;
    }
    loader_ = loader;
    const auto& info = loader_->contentLoaderInfo();
    listening_.push_back(
        info->addEventListener(Text(Event::COMPLETE), platform::weakly(this, &AppearanceEffectLoader::complete)));
    for (const char* failure : {IOErrorEvent::IO_ERROR, "securityError"})
        listening_.push_back(
            info->addEventListener(Text(failure), platform::weakly(this, &AppearanceEffectLoader::cancel)));
}

void AppearanceEffectLoader::cancelLater() {
    EventLoop::current().later(platform::weakly(this, &AppearanceEffectLoader::cancelIfStill, generation_));
}

void AppearanceEffectLoader::cancelIfStill(uint64_t generation) {
    // If a first load with a bad sku queues generation 1 and a second load begins before that
    // runs, the generation is 2 and the old call does nothing.
    if (loading_ && generation_ == generation) cancel();
}

void AppearanceEffectLoader::complete() {
    if (!loading_ || !loader_) return;
    auto content = std::static_pointer_cast<Object>(loader_->content());
    if (!std::dynamic_pointer_cast<IExternalAppearanceEffect>(content)) {
        logger()->warn("appearance effect file holds no effect: " + (ref_ ? ref_->uri().str() : std::string()));
        cancel();
        return;
    }
    loadedContent_ = std::move(content);
    // The state is settled before the event goes out, so a listener can read the content or start
    // the next load from its handler.
    loading_ = false;
    listening_.clear();
    dispatchEvent(std::make_shared<Event>(Text(Event::COMPLETE)));
}

void AppearanceEffectLoader::cancel() {
    if (!loading_) return;
    // Stopping comes before dispatching, because a listener may call load again and a later stop
    // would end that new load.
    stop();
    dispatchEvent(std::make_shared<Event>(Text(CANCEL)));
}

void AppearanceEffectLoader::stop() {
    ++generation_;
    loading_ = false;
    listening_.clear();
    if (ref_) ref_->disassociateObjectAndLoader(shared_from_this());
    ref_.reset();
    loader_.reset();
}

}  // namespace kalvo
