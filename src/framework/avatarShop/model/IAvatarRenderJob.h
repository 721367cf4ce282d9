#pragma once

#include <memory>

#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"
#include "platform/value/Value.h"

namespace kalvo {

class IAvatarRenderer;
class PermissionTicket;

// The saving side of the shop's renderer: render every animation of the look, upload the files
// into a fresh directory, cancel. Its signals: "renderProgress" (a ProgressEvent of done and
// total steps), "renderingComplete", "uploadComplete" (data: the directory), "uploadFailed" and
// "uploadOperationFailed".
class IAvatarRenderJob {
public:
    virtual ~IAvatarRenderJob() = default;
    virtual void render() = 0;
    virtual void upload() = 0;
    // deleteUploaded: the files already uploaded go as well.
    virtual void cancelRender(bool deleteUploaded) = 0;
    virtual std::shared_ptr<PermissionTicket> permissionTicket() const = 0;
    // priority: as the dispatcher's; a higher one hears a signal before the other listeners.
    [[nodiscard]] virtual Subscription addEventListener(Text type, platform::EventHandler handler, int priority) = 0;
};

// The renderer's saving side: the renderer itself when it offers one (the creator view does
// through a wrapper); null otherwise.
std::shared_ptr<IAvatarRenderJob> renderJobOf(const std::shared_ptr<IAvatarRenderer>& renderer);

}  // namespace kalvo
