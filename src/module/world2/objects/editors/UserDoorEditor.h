#pragma once

#include "module/world2/objects/editors/ObjectEditorView.h"

namespace kalvo {

// The owner's view of a door in a user room: the room it leads into.
class UserDoorEditor : public ObjectEditorView {
public:
    UserDoorEditor() : ObjectEditorView("UserDoorEditor") {}
};

}  // namespace kalvo
