/*
 * Builds a row of clickable squares from a fixed list of modes, filtered by flags the owner sets,
 * with an area for editor forms below it. Setting one of the filtering flags rebuilds the whole
 * row. A click goes through entryClicked to changeEditingMode, which empties the form area, stores
 * the mode and then dispatches the event. Code outside the menu can call changeEditingMode
 * directly and takes the same path.
 */
#include "module/world2/objects/view/World2ObjectContainerContextMenu.h"

#include "module/world2/objects/editors/ObjectEditorView.h"
#include "module/world2/objects/events/SetEditingModeEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

namespace {

// The look of an entry: a rounded square with a mark of its own per mode, so entries tell apart
// without texts.
void drawEntry(platform::Graphics& g, std::size_t index, double size) {
    // The colours follow the order of kAllModes, nine in both lists, so a mode added there needs a
    // colour at the same place here. The modulo below would otherwise give it the colour of an
    // earlier mode.
    static constexpr uint32_t kMarks[] = {0x3366CC, 0x3366CC, 0x33AA55, 0xCC3333, 0x777777,
                                          0xAA7733, 0xAA7733, 0xAA7733, 0x7733AA};
    g.clear();
    g.lineStyle(1, 0x333333);
    g.beginFill(0xFFFFFF);
    g.drawRoundRect(0, 0, size, size, 6);
    g.endFill();
    g.beginFill(kMarks[index % std::size(kMarks)]);
    // The mark is centred at half the size: an entry of 22 gets a square of 11 starting at 5.5.
    g.drawRect(size / 4, size / 4, size / 2, size / 2);
    g.endFill();
}

// This order is both the order on screen and the index that picks the colour in drawEntry.
constexpr std::string_view kAllModes[] = {
    World2ObjectContainerContextMenu::ROTATE_LEFT,     World2ObjectContainerContextMenu::ROTATE_RIGHT,
    World2ObjectContainerContextMenu::MOVE_BUTTON,     World2ObjectContainerContextMenu::DELETE_OBJECT,
    World2ObjectContainerContextMenu::CLOSE,           World2ObjectContainerContextMenu::EDIT_OBJECT,
    World2ObjectContainerContextMenu::EDIT_PROPERTIES, World2ObjectContainerContextMenu::EDIT_INSTANCE_PROPERTIES,
    World2ObjectContainerContextMenu::EDIT_CUSTOM};

}  // namespace

World2ObjectContainerContextMenu::World2ObjectContainerContextMenu()
    : entriesRow_(std::make_shared<platform::Sprite>()), customContainer_(std::make_shared<platform::Sprite>()) {
    setName(Text("World2ObjectContainerContextMenu"));
    customContainer_->setName(Text("customContainer"));
    // Puts the forms at y 26, 4 below the entries of 22.
    customContainer_->setY(ENTRY_SIZE + 4);
}

// The click listeners bind to the menu through platform::weakly, so the entries are laid out here,
// once the shared handle exists, and not in the constructor.
std::shared_ptr<World2ObjectContainerContextMenu> World2ObjectContainerContextMenu::create() {
    auto menu = std::make_shared<World2ObjectContainerContextMenu>();
    menu->addChild(menu->entriesRow_);
    menu->addChild(menu->customContainer_);
    menu->layoutEntries();
    return menu;
}

void World2ObjectContainerContextMenu::setHasRightToEditObject(bool v) {
    hasRightToEditObject_ = v;
    layoutEntries();
}
void World2ObjectContainerContextMenu::setObjectIsLocked(bool v) {
    objectIsLocked_ = v;
    layoutEntries();
}
void World2ObjectContainerContextMenu::setEditorMode(bool v) {
    editorMode_ = v;
    layoutEntries();
}
void World2ObjectContainerContextMenu::setHasCustomEditor(bool v) {
    hasCustomEditor_ = v;
    layoutEntries();
}

// A mode is left out when its flag is off; CLOSE has no condition and so is offered in each state.
// With only the right to edit set, the result is rotateLeft, rotateRight, moveButton,
// deleteObject, close.
std::vector<std::string_view> World2ObjectContainerContextMenu::entries() const {
    std::vector<std::string_view> shown;
    for (std::string_view mode : kAllModes) {
        const bool editing =
            mode == ROTATE_LEFT || mode == ROTATE_RIGHT || mode == MOVE_BUTTON || mode == DELETE_OBJECT;
        const bool tool = mode == EDIT_OBJECT || mode == EDIT_PROPERTIES || mode == EDIT_INSTANCE_PROPERTIES;
        if (editing && !hasRightToEditObject_) continue;
        if (tool && !editorMode_) continue;
        if (mode == EDIT_CUSTOM && !hasCustomEditor_) continue;
        shown.push_back(mode);
    }
    return shown;
}

std::shared_ptr<platform::Sprite> World2ObjectContainerContextMenu::entry(std::string_view mode) const {
    for (const auto& [button, click] : buttons_)
        if (button->name().view() == mode) return button;
    return nullptr;
}

// Starts from nothing on each call, so a sprite obtained from entry() earlier is no longer part of
// the menu afterwards.
void World2ObjectContainerContextMenu::layoutEntries() {
    while (entriesRow_->numChildren() > 0) entriesRow_->removeChildAt(0);
    buttons_.clear();
    const auto shown = entries();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        auto button = std::make_shared<platform::Sprite>();
        button->setName(Text(shown[i]));
        button->setButtonMode(true);
        button->setMouseChildren(false);
        // The search needs no bound because entries() takes its modes from kAllModes.
        std::size_t kind = 0;
        while (kAllModes[kind] != shown[i]) ++kind;
        drawEntry(button->graphics(), kind, ENTRY_SIZE);
        // Entries stand 24 apart, so the third one is at x 48.
        button->setX(static_cast<double>(i) * (ENTRY_SIZE + 2));
        entriesRow_->addChild(button);
        auto click = button->addEventListener(
            Text(platform::MouseEvent::CLICK),
            platform::weakly(this, &World2ObjectContainerContextMenu::entryClicked, Text(shown[i])));
        buttons_.emplace_back(std::move(button), std::move(click));
    }
}

void World2ObjectContainerContextMenu::entryClicked(const Text& mode, Event& e) {
    e.stopPropagation();
    changeEditingMode(mode);
}

void World2ObjectContainerContextMenu::changeEditingMode(Text mode) {
    if (isRotating_ && (mode.view() == ROTATE_LEFT || mode.view() == ROTATE_RIGHT)) return;
    // Forms that leave the area let go of what they edited.
    while (customContainer_->numChildren() > 0) {
        auto form = customContainer_->removeChildAt(0);
        if (auto* editor = dynamic_cast<ObjectEditorView*>(form.get())) editor->setData(nullptr);
    }
    // Stored before the event goes out, so a listener that asks mode() gets the new one. It is
    // copied here because the next line moves the argument away.
    mode_ = mode;
    dispatchEvent(std::make_shared<SetEditingModeEvent>(std::move(mode)));
}

void World2ObjectContainerContextMenu::dispose() {
    while (customContainer_->numChildren() > 0) customContainer_->removeChildAt(0);
    while (entriesRow_->numChildren() > 0) entriesRow_->removeChildAt(0);
    buttons_.clear();
}

}  // namespace kalvo
