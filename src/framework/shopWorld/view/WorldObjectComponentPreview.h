#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/shopWorld/view/WorldShopPreviewComponent.h"
#include "platform/geom/Rectangle.h"
#include "platform/util/Subscription.h"
#include "platform/value/Responder.h"

namespace kalvo {

class IContextFacade;
class PatchedText;
class World2ObjectComponent;
class World2ObjectContainer;

// A placeable product, or an owned room item, drawn as a room draws it: one live object context
// per object of a private copy of the product's container, drawn into a depth-sorted layer and a
// shadow layer of the preview's own, with the product's attributes and, for an owned item, its
// stored property states; then scaled and centred in the preview. The world gives the layer, puts
// the objects' views into it and applies the states; without the world the layer is a plain one.
class WorldObjectComponentPreview : public WorldShopPreviewComponent {
public:
    static constexpr double CATALOG_BOTTOM_SPACE = 120;
    static constexpr double INVENTORY_BOTTOM_SPACE = 50;
    static constexpr double BUBBLE_ANCHOR_X = 32;

    WorldObjectComponentPreview();
    ~WorldObjectComponentPreview() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void setLineItem(std::shared_ptr<ILineItem> lineItem) override;
    bool isInventory() const { return isInventory_; }
    void setIsInventory(bool inventory);
    const std::shared_ptr<World2ObjectComponent>& objectComponent() const { return objectComponent_; }
    void setObjectComponent(std::shared_ptr<World2ObjectComponent> component);
    const std::shared_ptr<World2ObjectContainer>& objectContainer() const { return objectContainer_; }
    void setObjectContainer(std::shared_ptr<World2ObjectContainer> container);
    void dispose() override;

    // The object contexts this preview made, by name.
    std::map<std::string, std::shared_ptr<IContextFacade>> createdContexts() const;
    // The depth-sorted layer the objects are drawn into.
    const std::shared_ptr<platform::UIComponent>& sorter() const { return preview_; }
    const std::shared_ptr<platform::UIComponent>& shadowPreview() const { return shadowPreview_; }
    const std::shared_ptr<platform::UIComponent>& bubbleAnchor() const { return bubbleAnchor_; }
    const std::shared_ptr<PatchedText>& legacyWarning() const { return legacyWarning_; }
    int32_t waitingForPersistablesCount() const { return waitingForPersistablesCount_; }
    // Asks the server for an owned item's stored property states, the answer going to the
    // responder; false when nothing could be asked. The preview's mediator gives it.
    using PropertyStateLoader = std::function<bool(int32_t lineItemId, std::shared_ptr<IResponder> answer)>;
    void setPropertyStateLoader(PropertyStateLoader loader) { propertyStateLoader_ = std::move(loader); }

    // Where the sorter and the shadow layer go for content bounds b (in the sorter's unscaled
    // space) in a preview of w × h: never enlarged, at most the width and half the height (the
    // whole height from the inventory), centred on the origin's side, the origin kept above the
    // bottom.
    struct Placement {
        double scale = 1;
        double x = 0;
        double y = 0;
    };
    static Placement place(const Rectangle& b, double w, double h, bool inventory);

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;
    void rolledOver() override;
    void rolledOut() override;
    // The content bounds of the sorter in its own coordinates.
    Rectangle contentBounds() const;
    // The attribute map the persistable objects get: the product's.
    virtual std::shared_ptr<Object> attributesToApply() const;

    std::shared_ptr<platform::UIComponent> preview_;
    std::shared_ptr<platform::UIComponent> shadowPreview_;
    std::shared_ptr<platform::UIComponent> bubbleAnchor_;

private:
    // The world, which draws room objects, as the host hands it.
    std::optional<IRoomObjectPreviewer::Stub> previewer() const;
    struct Created {
        std::shared_ptr<IContextFacade> facade;
        Subscription completion;
    };
    void initAll();
    void removeContexts();
    void attach(const Text& name);
    void componentArrived(const std::shared_ptr<ILineItem>& lineItem);
    void containerArrived(const std::shared_ptr<World2ObjectComponent>& component);
    void propertyStatesAnswered(const std::shared_ptr<World2ObjectContainer>& container,
                                const std::shared_ptr<ILineItem>& lineItem, bool fault, const Value& result);
    void showLegacyWarning();
    void becomeReady();

    bool isInventory_ = false;
    std::shared_ptr<World2ObjectComponent> objectComponent_;
    std::shared_ptr<World2ObjectContainer> objectContainer_;
    std::map<std::string, Created> createdContexts_;
    int32_t nextId_ = 0;
    int32_t waitingForPersistablesCount_ = 0;
    PropertyStateLoader propertyStateLoader_;
    std::shared_ptr<PatchedText> legacyWarning_;
};

}  // namespace kalvo
