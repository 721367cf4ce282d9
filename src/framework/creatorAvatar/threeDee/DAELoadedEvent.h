#pragma once

#include "framework/creatorAvatar/threeDee/KalvoDAE.h"
#include "platform/events/Event.h"

namespace kalvo {

// A model built from its mesh resource ("daeLoaded"), or a load that ended without one
// ("daeLoadFailed", with the reason): meshId is the mesh resource's name, the map's key.
class DAELoadedEvent : public platform::Event {
public:
    static constexpr const char* DAE_LOADED = "daeLoaded";
    static constexpr const char* DAE_LOAD_FAILED = "daeLoadFailed";

    DAELoadedEvent(Text type, KalvoDAEPtr dae, Text meshId, Text daeToDelete = {}, Text reason = {})
        : Event(std::move(type)),
          dae(std::move(dae)),
          meshId(std::move(meshId)),
          daeToDelete(std::move(daeToDelete)),
          reason(std::move(reason)) {}

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<DAELoadedEvent>(type(), dae, meshId, daeToDelete, reason);
    }

    KalvoDAEPtr dae;
    Text meshId;
    Text daeToDelete;
    Text reason;
};

}  // namespace kalvo
