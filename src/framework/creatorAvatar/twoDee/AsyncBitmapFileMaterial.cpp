/*
 * Runs one picture download as a queue item. load() only joins the queue; the queue later calls
 * doQueueTask(), whose loader ends in ended() by any of three events, and there the slot is freed
 * and the outcome is sent. destroy() leaves the queue from either state, waiting or running.
 */
#include "framework/creatorAvatar/twoDee/AsyncBitmapFileMaterial.h"

#include <limits>

#include "platform/display/Bitmap.h"
#include "platform/events/Event.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

AsyncBitmapFileMaterial::AsyncBitmapFileMaterial(std::shared_ptr<IQueue> queue)
    : BitmapMaterial(nullptr, true),
      queue_(std::move(queue)),
      queueStartTime_(std::numeric_limits<double>::quiet_NaN()) {}

AsyncBitmapFileMaterial::~AsyncBitmapFileMaterial() {
    listening_.clear();
}

void AsyncBitmapFileMaterial::load(const URLRequest& request) {
    if (!queue_) return;
    url_ = request.url;
    queue_->add(std::static_pointer_cast<AsyncBitmapFileMaterial>(shared_from_this()));
}

void AsyncBitmapFileMaterial::doQueueTask(const std::shared_ptr<IQueue>&) {
    picture_ = std::make_shared<Loader>();
    // The material owns the loader, so the listeners refer back to it weakly.
    auto weak = weakOf(this);
    auto outcome = [weak](bool ok) { return weakly(weak, &AsyncBitmapFileMaterial::ended, ok); };
    const auto& info = picture_->contentLoaderInfo();
    listening_.push_back(info->addEventListener(Text(platform::Event::COMPLETE), outcome(true)));
    listening_.push_back(info->addEventListener(Text("ioError"), outcome(false)));
    listening_.push_back(info->addEventListener(Text("securityError"), outcome(false)));
    picture_->load(URLRequest(url_));
}

void AsyncBitmapFileMaterial::ended(bool ok) {
    auto keep = shared_from_this();  // the queue may hold the last reference
    // The first outcome settles the load, and the listeners for the others go with it.
    listening_.clear();
    if (ok) {
        // A movie file is no picture for this material.
        if (auto shown = std::dynamic_pointer_cast<platform::Bitmap>(picture_->content())) bitmap = shown->bitmapData();
        // A load that completes without a usable bitmap is reported as "loadError".
        ok = bitmap != nullptr;
    }
    picture_ = nullptr;
    loaded_ = ok;
    // The queue pointer is moved out before the call, so a destroy() from here or from a listener
    // finds no queue and cannot free the slot twice.
    if (auto q = std::move(queue_)) q->finishQueueItem(*this);
    dispatchEvent(std::make_shared<platform::Event>(Text(ok ? LOAD_COMPLETE : LOAD_ERROR)));
}

void AsyncBitmapFileMaterial::destroy() {
    listening_.clear();
    if (picture_) picture_->unload();
    picture_ = nullptr;
    if (auto q = std::move(queue_)) {
        // A running item must be finished so that its slot is given back, while a waiting one is
        // only taken off the list.
        if (q->isActive(*this))
            q->finishQueueItem(*this);
        else
            q->remove(*this);
    }
    BitmapMaterial::destroy();
}

}  // namespace kalvo
