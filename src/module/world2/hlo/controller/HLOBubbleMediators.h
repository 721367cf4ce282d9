#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "framework/bubbles/BaseHLOBubbleMediator.h"

namespace kalvo {

class HLObjectDescriptor;
class HLObjectExtendedStatus;

// A visitor's bubble at another user's item that asks for help: what helping needs and gives,
// and the help the item still takes.
class HLOHelpBubbleMediator : public BaseHLOBubbleMediator {
public:
    static constexpr std::string_view NAME = "HLOHelpBubble";
    HLOHelpBubbleMediator(std::shared_ptr<platform::DisplayObjectContainer> view, Text sku, Text objectKey,
                          int32_t helpDelta, std::shared_ptr<HLObjectDescriptor> helperDescriptor,
                          bool isOthers = true);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    int32_t helpDelta() const { return helpDelta_; }
    const std::shared_ptr<HLObjectDescriptor>& descriptor() const { return descriptor_; }

private:
    int32_t helpDelta_;
    std::shared_ptr<HLObjectDescriptor> descriptor_;
};

// The bubble of a running item: its intermediate text with the remaining time, and the price of
// skipping it when the item has one.
class HLOIntermediateBubbleMediator : public BaseHLOBubbleMediator {
public:
    static constexpr std::string_view NAME = "HLOIntermediateBubble";
    HLOIntermediateBubbleMediator(std::shared_ptr<platform::DisplayObjectContainer> view, Text sku, Text objectKey,
                                  uint32_t counter, std::shared_ptr<HLObjectExtendedStatus> status, bool skippable);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    const std::shared_ptr<HLObjectExtendedStatus>& status() const { return status_; }
    bool skippable() const { return skippable_; }

private:
    void fill();
    std::shared_ptr<HLObjectExtendedStatus> status_;
    bool skippable_;
};

// The bubble of a full item: the product's ceiling text.
class HLOCeilingBubbleMediator : public BaseHLOBubbleMediator {
public:
    static constexpr std::string_view NAME = "HLOCeilingBubble";
    HLOCeilingBubbleMediator(std::shared_ptr<platform::DisplayObjectContainer> view, Text sku, Text objectKey,
                             uint32_t counter, bool skippable);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    bool skippable() const { return skippable_; }

private:
    void fill();
    bool skippable_;
};

// The bubble of an item whose reward waits to be collected.
class HLORewardActiveBubbleMediator : public BaseHLOBubbleMediator {
public:
    static constexpr std::string_view NAME = "HLORewardActiveBubble";
    HLORewardActiveBubbleMediator(std::shared_ptr<platform::DisplayObjectContainer> view, Text sku, Text objectKey,
                                  uint32_t counter = 0);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;

private:
    void fill();
};

// The bubble of an item whose reward expired; one per item.
class HLORewardExpiredBubbleMediator : public BaseHLOBubbleMediator {
public:
    static constexpr std::string_view PREFIX = "HLORewardExpiredBubble";
    HLORewardExpiredBubbleMediator(std::shared_ptr<platform::DisplayObjectContainer> view, Text sku, Text objectKey,
                                   uint32_t counter);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override;
    void initialize() override;

private:
    void fill();
};

}  // namespace kalvo
