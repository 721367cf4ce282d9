/*
 * Shows one text input for an object's action text and stores each edit under "text" in the
 * object's transients. Every write also records the changed place on the object, and the static
 * writer can be used without a form.
 */
#include "module/world2/objects/editors/ActionTextEditor.h"

#include "domain/room/RoomObjects.gen.h"
#include "platform/ui/controls/TextInput.h"

namespace kalvo {

void ActionTextEditor::writeActionText(const std::shared_ptr<Object>& object, const Text& text) {
    auto* room = dynamic_cast<World2Object*>(object.get());
    auto* persistable = dynamic_cast<IPersistable*>(object.get());
    if (!room || !persistable) return;
    if (!room->transients()) room->setTransients(makeObject());
    room->transients()->set(Text("text"), Value(text));
    persistable->setHasUpdatedProperty(true);
    if (!persistable->updatedProperties()) persistable->setUpdatedProperties(std::make_shared<ArrayCollection>());
    // The place is listed once however often the text changes: typing "abc" writes the text three
    // times but adds one entry. The early return is the last step, so text and flag are already
    // set by then.
    for (const auto& place : persistable->updatedProperties()->items())
        if (place.isText() && place.asText() == PLACE) return;
    persistable->updatedProperties()->addItem(Value(Text(PLACE)));
}

void ActionTextEditor::buildRows() {
    addLabelRow("action text");
    text_ = addInputRow(std::nullopt, [this](const Text& text) { writeActionText(data(), text); });
    auto* room = dynamic_cast<World2Object*>(data().get());
    const Value* current = room && room->transients() ? room->transients()->members().find("text") : nullptr;
    if (current && current->isText()) text_->setText(current->asText());
}

}  // namespace kalvo
