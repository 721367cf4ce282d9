#pragma once

#include <memory>

#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

class IUserRoomPanelHost;

// The strip under the user room panel that lists the functional items the room's interactive
// objects need or reward, one entry per SKU. An administrator's Ctrl+Alt click on an entry asks
// for its product's information (with Shift its editor) by a bubbling ShopAdminEvent, once the
// product cache holds the product.
class FunctionalItemBox : public platform::HBox {
public:
    static constexpr double HEIGHT = 40;

    FunctionalItemBox();
    ~FunctionalItemBox() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<ArrayCollection>& skus() const { return skus_; }
    void setSkus(std::shared_ptr<ArrayCollection> skus);
    // Where a click finds the product of an entry: the panel's host.
    void setHost(std::weak_ptr<IUserRoomPanelHost> host) { host_ = std::move(host); }
    // The component whose pop-ups the strip's pop-ups belong to; none when cleared.
    std::shared_ptr<platform::UIComponent> popUpOwner() const { return popUpOwner_.lock(); }
    void setPopUpOwner(const std::shared_ptr<platform::UIComponent>& owner) { popUpOwner_ = owner; }
    // The SKUs shown, in order.
    std::size_t entryCount() const { return static_cast<std::size_t>(numChildren()); }

private:
    std::weak_ptr<IUserRoomPanelHost> host_;
    void showEntries();
    void clicked(platform::Event& event);

    std::shared_ptr<ArrayCollection> skus_;
    std::weak_ptr<platform::UIComponent> popUpOwner_;
    Subscription clicks_;
};

}  // namespace kalvo
