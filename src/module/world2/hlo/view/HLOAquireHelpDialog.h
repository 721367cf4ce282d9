#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/events/Event.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

namespace platform {
class ArrayCollection;
class Button;
class VBox;
}  // namespace platform
using platform::ArrayCollection;

// The help dialog's request to buy products: their skus, in the dialog's order.
class BuyEvent : public Event {
public:
    static constexpr std::string_view BUY_SKUS = "buySkus";

    BuyEvent(Text type, std::vector<Text> skus) : Event(std::move(type)), skus(std::move(skus)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override { return std::make_shared<BuyEvent>(type(), skus); }

    std::vector<Text> skus;
};

// The top bar's help purchase: the help bundles and the extensions of the help maximum, one
// button per product ("<title> <price>"), of which one per list can be chosen, and a "buy"
// button that asks for the chosen ones with BUY_SKUS. The number it is made with chooses the help
// bundle that is chosen at first (the last one when there are fewer); no extension is chosen at
// first. The close button asks for "close".
class HLOAquireHelpDialog : public KalvoWindow {
public:
    static constexpr std::string_view NAME = "HLOAquireHelpDialog";
    static constexpr std::string_view BUY = "buy";

    explicit HLOAquireHelpDialog(uint32_t value = 0);
    ~HLOAquireHelpDialog() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    uint32_t value() const { return value_; }
    const std::shared_ptr<ArrayCollection>& helpBundleProducts() const { return helpBundleProducts_; }
    void setHelpBundleProducts(std::shared_ptr<ArrayCollection> products);
    const std::shared_ptr<ArrayCollection>& maxhelpExtensionProducts() const { return maxhelpExtensionProducts_; }
    void setMaxhelpExtensionProducts(std::shared_ptr<ArrayCollection> products);

    // The chosen skus: the bundle's, then the extension's.
    std::vector<Text> selectedSkus() const;
    // As a click on the product's button: chooses it (another of its list is no longer chosen),
    // or no longer when it was. False for a sku the dialog does not show.
    bool toggle(const Text& sku);
    // As the buy button: BUY_SKUS with the chosen skus; nothing while none is chosen.
    void buy();
    // The buy button, made with the children.
    const std::shared_ptr<platform::Button>& buyButton() const { return buy_; }
    // The button of a product (named by its sku), null before the products are shown.
    std::shared_ptr<platform::Button> productButton(const Text& sku) const;

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    struct Row {
        Text sku;
        std::shared_ptr<platform::Button> button;
        Subscription click;
    };
    void rebuild();
    void fillList(const std::shared_ptr<ArrayCollection>& products, std::vector<Row>& rows, const Text& heading);
    std::vector<Row>* listOf(const Text& sku);
    void showSelection();

    uint32_t value_ = 0;
    std::shared_ptr<ArrayCollection> helpBundleProducts_;
    std::shared_ptr<ArrayCollection> maxhelpExtensionProducts_;
    bool productsChanged_ = false;
    std::vector<Row> bundles_;
    std::vector<Row> extensions_;
    Text bundle_;
    Text extension_;
    std::shared_ptr<platform::VBox> box_;
    std::shared_ptr<platform::Button> buy_;
    Subscription buyClick_;
};

}  // namespace kalvo
