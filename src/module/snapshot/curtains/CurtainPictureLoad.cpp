/*
 * Loads one picture with its own Loader and reports the outcome to a callback once. start() builds
 * the load, puts it in the per-runtime list that owns it while it runs, attaches the listeners and
 * only then sends the request. Whichever complete or error event comes first leads to ended(),
 * which shuts the load down and calls back. The list lets go of it in a later turn of the event
 * loop, so the object outlives the dispatch it is in.
 */
#include "module/snapshot/curtains/CurtainPictureLoad.h"

#include "core/loader/ApplicationDomainHelper.h"
#include "platform/display/Bitmap.h"
#include "platform/events/ErrorEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/media/ApplicationDomain.h"
#include "platform/media/LoaderContext.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/PerRuntime.h"

namespace kalvo::snapshot {

namespace {

struct Held {
    std::vector<std::shared_ptr<void>> loads;
};

}  // namespace

void RunningLoads::hold(std::shared_ptr<void> load) {
    platform::perRuntime<Held>().loads.push_back(std::move(load));
}

void RunningLoads::release(const void* load) {
    // The captured address is only compared with the held ones, never dereferenced.
    platform::EventLoop::current().later([load] {
        auto& loads = platform::perRuntime<Held>().loads;
        std::erase_if(loads, [load](const std::shared_ptr<void>& held) { return held.get() == load; });
    });
}

void CurtainPictureLoad::start(const std::string& url, Done done) {
    auto load = std::make_shared<CurtainPictureLoad>();
    load->running_ = true;
    RunningLoads::hold(load);
    load->done_ = std::move(done);
    load->loader_ = std::make_shared<Loader>();
    // The load stores these listeners itself, so a strong pointer in them would form a cycle and
    // keep it alive.
    std::weak_ptr<CurtainPictureLoad> weak = load;
    const auto& info = load->loader_->contentLoaderInfo();
    load->listeners_.push_back(
        info->addEventListener(Text("complete"), platform::weakly(weak, [](CurtainPictureLoad* self, platform::Event&) {
                                   // Content that is no Bitmap is reported as a null picture with
                                   // kind "complete" and errorID 0.
                                   auto bitmap = std::dynamic_pointer_cast<platform::Bitmap>(self->loader_->content());
                                   self->ended(bitmap ? bitmap->bitmapData() : nullptr, {Text("complete"), 0});
                               })));
    for (const char* type : {"ioError", "securityError"})
        load->listeners_.push_back(
            info->addEventListener(Text(type), platform::weakly(weak, [](CurtainPictureLoad* self, platform::Event& e) {
                                       const auto* error = dynamic_cast<const platform::ErrorEvent*>(&e);
                                       self->ended(nullptr, {e.type(), error ? error->errorID : 0});
                                   })));
    auto context = std::make_shared<LoaderContext>(true, ApplicationDomainHelper::instance().createNewApplicationDomain(
                                                             platform::ApplicationDomain::currentDomain()));
    load->loader_->load(platform::URLRequest(url), std::move(context));
}

void CurtainPictureLoad::ended(platform::BitmapDataPtr picture, Failure failure) {
    if (!running_) return;
    running_ = false;
    listeners_.clear();
    // Moved out first, so that the callback and what it captured go when this call returns, not
    // with the later release.
    auto done = std::move(done_);
    RunningLoads::release(this);
    if (done) done(std::move(picture), failure);
}

}  // namespace kalvo::snapshot
