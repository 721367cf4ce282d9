/*
 * Offers three inputs and writes each edit straight into the part's adConfig under the field's
 * name. The duration is stored as a number, the other two as text.
 */
#include "module/world2/objects/editors/ToolboxAddEditor.h"

#include "domain/room/RoomObjects.gen.h"

namespace kalvo {

void ToolboxAddEditor::buildRows() {
    addLabelRow("contentUrl");
    addInputRow(std::nullopt, [this](const Text& text) { write("contentUrl", Value(text)); });
    addLabelRow("clickTag");
    addInputRow(std::nullopt, [this](const Text& text) { write("clickTag", Value(text)); });
    addLabelRow("refreshDuration");
    addInputRow(Text("0-9"), [this](const Text& text) { write("refreshDuration", Value(double(readDuration(text)))); });
}

// Characters other than digits are skipped, so "1a2" gives 12. The arithmetic is modulo 2^32:
// "4294967295" is kept as it is, while "4294967296" gives 0.
uint32_t ToolboxAddEditor::readDuration(std::string_view digits) {
    uint32_t n = 0;
    for (char c : digits)
        if (c >= '0' && c <= '9') n = n * 10u + uint32_t(c - '0');
    return n;
}

// Data that is not an advertising part is left alone, and the edit is dropped.
void ToolboxAddEditor::write(const char* field, Value value) {
    auto part = dataAs<IWorld2AdPart>();
    if (!part) return;
    // A part without settings gets them with its first edit, so nothing typed is lost.
    if (!part->adConfig()) part->setAdConfig(makeObject());
    part->adConfig()->set(Text(field), std::move(value));
}

}  // namespace kalvo
