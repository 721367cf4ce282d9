#pragma once

#include <memory>

#include "domain/services/IKalvoRPCManager.h"
#include "platform/util/Subscription.h"
#include "platform/value/Value.h"

namespace kalvo {

class PlainRoomDescription;
class ResourceRefImpl;

// Gives a newly created room the preview picture of its template as its thumbnail: the
// template's picture ("resource:/RoomTemplates/Preview/" and the room's sku) is resolved, and
// its bytes are stored under the room's "Thumb" name. When the template picture cannot be
// resolved, nothing is stored.
class RoomPreviewSaver : public std::enable_shared_from_this<RoomPreviewSaver> {
public:
    // Does the whole job; the saver keeps itself (in the current runtime) until the template
    // picture has resolved or failed.
    static void save(const PlainRoomDescription& room, std::weak_ptr<IKalvoRPCManager> manager);

    RoomPreviewSaver(Text targetPath, std::weak_ptr<IKalvoRPCManager> manager);

private:
    void start(const Text& templateName);
    void publish();
    void finish();

    Text targetPath_;
    std::weak_ptr<IKalvoRPCManager> manager_;
    std::shared_ptr<ResourceRefImpl> ref_;
    Subscription onChanged_;
    Subscription onFailed_;
};

}  // namespace kalvo
