#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/util/Subscription.h"

namespace kalvo {

// The menu shown over an item in edit mode: one entry per mode the item offers, and an area in
// which editor forms are placed. Every change of mode empties that area and is announced as a
// SetEditingModeEvent.
class World2ObjectContainerContextMenu : public platform::Sprite {
public:
    static constexpr std::string_view ROTATE_LEFT = "rotateLeft";
    static constexpr std::string_view ROTATE_RIGHT = "rotateRight";
    static constexpr std::string_view MOVE_BUTTON = "moveButton";
    static constexpr std::string_view DELETE_OBJECT = "deleteObject";
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view EDIT_OBJECT = "editObject";
    static constexpr std::string_view EDIT_PROPERTIES = "editProperties";
    static constexpr std::string_view EDIT_INSTANCE_PROPERTIES = "editInstanceProperties";
    static constexpr std::string_view EDIT_CUSTOM = "editCustom";
    static constexpr double ENTRY_SIZE = 22;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Made through create: its entries need the menu's own handle.
    static std::shared_ptr<World2ObjectContainerContextMenu> create();
    World2ObjectContainerContextMenu();

    bool hasRightToEditObject() const { return hasRightToEditObject_; }
    void setHasRightToEditObject(bool v);
    bool objectIsLocked() const { return objectIsLocked_; }
    void setObjectIsLocked(bool v);
    bool editorMode() const { return editorMode_; }
    void setEditorMode(bool v);
    bool hasSku() const { return hasSku_; }
    void setHasSku(bool v) { hasSku_ = v; }
    const Text& skuOrUriTooltip() const { return skuOrUriTooltip_; }
    void setSkuOrUriTooltip(Text v) { skuOrUriTooltip_ = std::move(v); }
    bool hasCustomEditor() const { return hasCustomEditor_; }
    void setHasCustomEditor(bool v);
    // While set, the rotate entries do nothing.
    bool isRotating() const { return isRotating_; }
    void setIsRotating(bool v) { isRotating_ = v; }
    const std::shared_ptr<platform::Sprite>& customContainer() const { return customContainer_; }

    // Empties the custom area, then announces the mode (none ends the current one). A rotate
    // mode while a turn is under way is ignored.
    void changeEditingMode(Text mode = Text());
    const Text& mode() const { return mode_; }
    // The modes the menu offers now, in the order of its entries.
    std::vector<std::string_view> entries() const;
    // The entry of a mode, or null when the menu does not offer it.
    std::shared_ptr<platform::Sprite> entry(std::string_view mode) const;

    void dispose();

private:
    void layoutEntries();
    // An entry keeps its click to itself.
    void entryClicked(const Text& mode, Event& e);

    bool hasRightToEditObject_ = false;
    bool objectIsLocked_ = false;
    bool editorMode_ = false;
    bool hasSku_ = false;
    Text skuOrUriTooltip_;
    bool hasCustomEditor_ = false;
    bool isRotating_ = false;
    Text mode_;
    std::shared_ptr<platform::Sprite> entriesRow_;
    std::shared_ptr<platform::Sprite> customContainer_;
    std::vector<std::pair<std::shared_ptr<platform::Sprite>, Subscription>> buttons_;
};

}  // namespace kalvo
