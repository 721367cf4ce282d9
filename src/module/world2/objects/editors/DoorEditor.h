#pragma once

#include "module/world2/objects/editors/ObjectEditorView.h"

namespace kalvo {

// The content editor's view of a door: the room it leads into.
class DoorEditor : public ObjectEditorView {
public:
    DoorEditor() : ObjectEditorView("DoorEditor") {}
};

}  // namespace kalvo
