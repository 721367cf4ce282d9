/*
 * Stores a room's template picture under the room's thumbnail path, without telling the caller how
 * it went. save creates a saver, start resolves the template name to an address, and the
 * reference's events then lead to publish, which ends in finish, or straight to finish. From start
 * to finish the per-runtime list keeps the saver alive.
 */
#include "core/or/RoomPreviewSaver.h"

#include <algorithm>
#include <vector>

#include "core/or/ObjectPublisher.h"
#include "core/or/ResourceRefImpl.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "domain/room/RoomDescriptionNames.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "platform/events/Event.h"
#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/PerRuntime.h"

namespace kalvo {

namespace {

struct RunningSavers {
    std::vector<std::shared_ptr<RoomPreviewSaver>> savers;
};

RunningSavers& running() {
    return platform::perRuntime<RunningSavers>();
}

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.core.or.RoomPreviewSaver");
}

}  // namespace

RoomPreviewSaver::RoomPreviewSaver(Text targetPath, std::weak_ptr<IKalvoRPCManager> manager)
    : targetPath_(std::move(targetPath)), manager_(std::move(manager)) {}

void RoomPreviewSaver::save(const PlainRoomDescription& room, std::weak_ptr<IKalvoRPCManager> manager) {
    auto saver = std::make_shared<RoomPreviewSaver>(
        Text(room.roomBasePath().str() + "/" + std::string(ServerRoomDescription::PIC_THUMB)), std::move(manager));
    saver->start(RoomDescriptionNames::templatePicture(room.sku().view()));
}

void RoomPreviewSaver::start(const Text& templateName) {
    // resolve would do nothing without a resolver, and with no event to end it the saver would
    // stay in the list.
    if (!ResourceRefImpl::resolver()) {
        logger().warn("room preview not stored: no resolver for " + templateName.str());
        return;
    }
    ref_ = std::make_shared<ResourceRefImpl>(templateName);
    // Listed before resolve, because finish may run as soon as an answer comes, and save's own
    // pointer ends when it returns.
    running().savers.push_back(shared_from_this());
    onChanged_ = ref_->addEventListener(Text("publicUrlChanged"), weakly(this, &RoomPreviewSaver::publish));
    onFailed_ = ref_->addEventListener(Text("resolveFailed"), weakly(this, &RoomPreviewSaver::finish));
    ref_->resolve();
}

void RoomPreviewSaver::publish() {
    // Dropping both subscriptions first makes this run once, even if the reference fires again.
    onChanged_.reset();
    onFailed_.reset();
    // Keeps createResourceAttachment from adding a file name and random number to the path.
    ref_->setIgnoreNameAtUpload(true);
    try {
        ObjectPublisher::publish({std::make_shared<ObjectStoreDescription>(
                                     targetPath_, Value(std::static_pointer_cast<Object>(ref_)), true, false, false)},
                                 manager_.lock(), std::make_shared<FireAndForgetResponder>());
    } catch (const std::exception& e) {
        logger().warn("room preview not stored for " + targetPath_.str() + ": " + e.what());
    }
    finish();
}

void RoomPreviewSaver::finish() {
    onChanged_.reset();
    onFailed_.reset();
    // Called from the reference's own event: this saver (and with it the reference) goes in a
    // later turn.
    auto self = shared_from_this();
    // The pointer above must exist before the erase, which could otherwise destroy this saver in
    // the middle of its own method.
    auto& list = running().savers;
    list.erase(std::remove(list.begin(), list.end(), self), list.end());
    EventLoop::current().later([self] {});
}

}  // namespace kalvo
