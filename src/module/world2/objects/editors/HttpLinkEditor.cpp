#include "module/world2/objects/editors/HttpLinkEditor.h"

#include "domain/room/RoomObjects.gen.h"

namespace kalvo {

void HttpLinkEditor::buildRows() {
    addLabelRow("clickTag (http://)");
    clickTag_ = addInputRow(std::nullopt, [this](const Text& text) {
        // Half-typed addresses are not written: the link keeps the last one that was whole.
        const bool accepted = text.view().starts_with("http");
        if (accepted)
            if (auto link = dataAs<IWorld2HttpLinkObject>()) link->setClickTag(text);
        if (clickTag_) markInput(*clickTag_, accepted);
    });
    addLabelRow("target (e.g. _blank)");
    addInputRow(std::nullopt, [this](const Text& text) {
        if (auto link = dataAs<IWorld2HttpLinkObject>()) link->setTarget(text);
    });
}

}  // namespace kalvo
