#pragma once

#include <memory>
#include <string_view>

#include "callproxy/Contexts.gen.h"
#include "framework/bubbles/BaseHLOBubbleMediator.h"

namespace kalvo {

class HLObjectDescriptor;
class HLObjectExtendedStatus;

// The bubble of a functional item on the floor, running or full, and of previews of products that
// are clicked or boosted without being enabled: its content follows the item's extended status.
// A remaining time that has already run out removes the bubble from its context.
class HLOStatusBubbleMediator : public BaseHLOBubbleMediator {
public:
    static constexpr std::string_view NAME = "HLOStatusBubble";
    static constexpr std::string_view NEEDS_POOL = contexts::HLONeedsPool;

    HLOStatusBubbleMediator(std::shared_ptr<platform::DisplayObjectContainer> view, Text sku, Text objectKey,
                            uint32_t counter, std::shared_ptr<HLObjectExtendedStatus> status, bool preview = false,
                            Text bubbleStyle = Text("auto"), bool isOthers = false);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    const std::shared_ptr<HLObjectExtendedStatus>& status() const { return status_; }
    bool removalMarked() const { return removeMark_; }

private:
    // Product and descriptor, or null while one of them is pending (then fill runs again).
    bool fetch(std::shared_ptr<IProduct>& product, std::shared_ptr<HLObjectDescriptor>& descriptor,
               void (HLOStatusBubbleMediator::*retry)());
    void fill();
    void intermediateText();
    Text remainingTime(int32_t seconds);
    void removeIfRunOut();

    std::shared_ptr<HLObjectExtendedStatus> status_;
    bool removeMark_ = false;
};

}  // namespace kalvo
