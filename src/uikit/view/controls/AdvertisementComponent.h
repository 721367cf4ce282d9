#pragma once

#include <cstdint>
#include <memory>

#include "platform/loop/EventLoop.h"
#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"
#include "platform/value/Value.h"

namespace kalvo {

// An advert slot of the size its owner gives it. The client has no advert network: the slot
// always shows the kit's placeholder (a flat panel with a frame) and never loads anything.
// `toolboxUrl` names the advert as a "%{bundle.key}" reference; the slot resolves it through the
// property bundles (the kit host's property manager) into `advertName`, which is only kept, never fetched. With a
// refreshInterval above 0 (seconds) the slot resolves the name again at that interval while it is on the stage, so a
// bundle that arrives late is picked up; 0 resolves once.
class AdvertisementComponent : public platform::UIComponent {
public:
    static constexpr uint32_t PLACEHOLDER_COLOR = 0xD8D8D8;
    static constexpr uint32_t PLACEHOLDER_FRAME_COLOR = 0xA0A0A0;

    AdvertisementComponent();
    ~AdvertisementComponent() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& toolboxUrl() const { return toolboxUrl_; }
    void setToolboxUrl(const Text& reference);
    double refreshInterval() const { return refreshInterval_; }
    // Seconds; below 0 or not a number counts as 0.
    void setRefreshInterval(double seconds);

    // What toolboxUrl resolved to at the last resolution (empty when a reference is unresolved).
    const Text& advertName() const { return advertName_; }
    // How often the name was resolved since the slot was made.
    uint32_t refreshCount() const { return refreshCount_; }

    // Stops the refresh for good, for an owner that drops the slot.
    void dispose();

protected:
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    void resolve();
    void updateRefresh();

    Text toolboxUrl_;
    double refreshInterval_ = 0;
    Text advertName_;
    uint32_t refreshCount_ = 0;
    bool urlChanged_ = false;
    bool disposed_ = false;
    platform::PendingTimer refresh_;
    Subscription added_, removed_;
};

using AdvertisementComponentPtr = std::shared_ptr<AdvertisementComponent>;

}  // namespace kalvo
