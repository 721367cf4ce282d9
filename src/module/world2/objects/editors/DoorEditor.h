#pragma once

#include <string_view>

#include "module/world2/objects/editors/ObjectEditorView.h"

namespace kalvo {

// The content editor's form of a door: the room it leads into and its tooltip.
class DoorEditor : public ObjectEditorView {
public:
    DoorEditor() : ObjectEditorView("DoorEditor") {}
    // A room id of three or four runs of digits ("1-3100-0"), or a placeholder that names a room
    // ("%{rooms.start}", also while it is being typed).
    static bool isDestination(std::string_view text);

protected:
    void buildRows() override;

private:
    std::shared_ptr<platform::TextInput> target_;
};

}  // namespace kalvo
