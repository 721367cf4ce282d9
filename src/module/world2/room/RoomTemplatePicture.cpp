/*
 * Loads one picture by uri and reports it, or null, to a callback. The object owns itself through
 * self_ while the load runs, and finish() ends that ownership, whether reached by completion, by
 * an IO error or because no loader was given.
 */
#include "module/world2/room/RoomTemplatePicture.h"

#include <span>
#include <utility>

#include "core/or/ResourceRefImpl.h"
#include "platform/display/BitmapData.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/log/Log.h"
#include "platform/media/ImageDecoder.h"
#include "platform/net/HttpClient.h"
#include "platform/net/URLLoader.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

const platform::Logger& logger() {
    return *platform::Log::instance().getLogger("com.kalvo.world2.RoomTemplatePicture");
}

}  // namespace

void RoomTemplatePicture::load(Text uri, Done done) {
    std::make_shared<RoomTemplatePicture>(std::move(uri), std::move(done))->start();
}

RoomTemplatePicture::RoomTemplatePicture(Text uri, Done done) : uri_(std::move(uri)), done_(std::move(done)) {}

RoomTemplatePicture::~RoomTemplatePicture() = default;

// shared_from_this() needs an object already held by a shared_ptr, so this cannot run from the
// constructor; load() creates the object that way first.
void RoomTemplatePicture::start() {
    // Kept until the picture is there or cannot be had.
    self_ = std::static_pointer_cast<RoomTemplatePicture>(shared_from_this());
    ref_ = std::make_shared<ResourceRefImpl>(uri_);
    std::weak_ptr<RoomTemplatePicture> weak = self_;
    auto factory = [weak] {
        auto loader = std::make_shared<platform::URLLoader>(platform::HttpClient::of(Runtime::current()));
        loader->dataFormat = platform::URLLoaderDataFormat::Binary;
        // Registered for the loader's whole life: they reach this picture only weakly.
        loader
            ->addEventListener(Text(platform::Event::COMPLETE),
                               platform::weaklyGuarded(
                                   weak, [](RoomTemplatePicture& self) { return self.loader_ != nullptr; },
                                   [](RoomTemplatePicture* self) {
                                       // The guard above skips a completion that comes before
                                       // loader_ is assigned. The bytes stay in a local because
                                       // the span handed to the decoder only points into them.
                                       const std::string bytes = self->loader_->bytes();
                                       // Outside bytes: what does not decode is no picture.
                                       self->finish(platform::ImageDecoder::decodeOrWarn(
                                           std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                                           logger(), "the room template picture"));
                                   }))
            .detach();
        loader
            ->addEventListener(Text(platform::IOErrorEvent::IO_ERROR),
                               platform::weakly(weak, &RoomTemplatePicture::finish, nullptr))
            .detach();
        return loader;
    };
    loader_ = ref_->getLoader<platform::URLLoader>(self_, 0, nullptr, factory);
    // Without a loader no event will come, so the callback gets its null right away.
    if (!loader_) finish(nullptr);
}

void RoomTemplatePicture::finish(std::shared_ptr<platform::BitmapData> picture) {
    // An empty self_ means the load has already ended, so a later event cannot report a second
    // time.
    if (!self_) return;
    // Moving self_ out breaks the self-ownership, while keep holds the object alive until this
    // method returns.
    const auto keep = std::move(self_);
    auto done = std::move(done_);
    if (ref_) ref_->invalidate();
    if (done) done(std::move(picture));
}

}  // namespace kalvo
