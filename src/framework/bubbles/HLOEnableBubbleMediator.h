#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "framework/bubbles/BaseHLOBubbleMediator.h"

namespace kalvo {

class HLObjectDescriptor;

// The bubble of a functional item that still has to be enabled, and of most product previews: what
// the item needs and gives from its descriptor, its floor text as headline and, beside a shop tile,
// the product's promotion tags as pictures.
class HLOEnableBubbleMediator : public BaseHLOBubbleMediator {
public:
    static constexpr std::string_view NAME = "HLOEnableBubble";

    HLOEnableBubbleMediator(std::shared_ptr<platform::DisplayObjectContainer> view, Text sku, Text objectKey,
                            uint32_t counter, std::shared_ptr<HLObjectDescriptor> descriptor, bool preview = false,
                            Text bubbleStyle = Text("auto"), bool isOthers = false);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    const std::shared_ptr<HLObjectDescriptor>& descriptor() const { return descriptor_; }

    // The promotion tags of a product: "vip", "limited", "unique", then the entries of
    // "promotionName", those containing "percent" last.
    static std::vector<Text> promotionTags(const IProduct& product);

private:
    void showHeadline();

    std::shared_ptr<HLObjectDescriptor> descriptor_;
};

}  // namespace kalvo
