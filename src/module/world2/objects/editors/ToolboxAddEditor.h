#pragma once

#include "module/world2/objects/editors/ObjectEditorView.h"

namespace kalvo {

// The content editor's view of a toolbox or advertising part: what the part offers.
class ToolboxAddEditor : public ObjectEditorView {
public:
    ToolboxAddEditor() : ObjectEditorView("ToolboxAddEditor") {}
};

}  // namespace kalvo
