#pragma once

#include <memory>

#include "framework/bubbles/IHLOStatusBubbleHost.h"
#include "platform/ui/containers/Box.h"

namespace kalvo {

class HLONeedItem;
namespace platform {
class Label;
}  // namespace platform

// One need of a functional item in its bubble: the count needed and the name of what is needed
// (the product's title once the functional-item product cache holds it, else the sku).
class HLORequiredItemRenderer : public platform::HBox {
public:
    HLORequiredItemRenderer();
    ~HLORequiredItemRenderer() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool isOthers() const { return isOthers_; }
    void setIsOthers(bool v) { isOthers_ = v; }
    const Text& objectKey() const { return objectKey_; }
    void setObjectKey(const Text& key) { objectKey_ = key; }
    const std::shared_ptr<HLONeedItem>& needStatus() const { return needStatus_; }
    // Who answers the title lookup (the bubble's host), held weakly; set before the need.
    void setHost(std::weak_ptr<const IHLOStatusBubbleHost> host) { host_ = std::move(host); }
    void setNeedStatus(std::shared_ptr<HLONeedItem> need);

    // What the renderer shows, "2 x Water" say.
    Text caption() const;

protected:
    void createChildren() override;

private:
    void refresh();
    void lookUpTitle();
    // The title came for `sku`: shown while the row still needs it.
    void titleArrived(const Text& sku);

    std::weak_ptr<const IHLOStatusBubbleHost> host_;
    bool isOthers_ = false;
    Text objectKey_;
    std::shared_ptr<HLONeedItem> needStatus_;
    Text title_;
    std::shared_ptr<platform::Label> label_;
};

}  // namespace kalvo
