#pragma once

#include "module/world2/objects/editors/ObjectEditorView.h"

namespace kalvo {

// The content editor's view of a web link object: the address and window it opens.
class HttpLinkEditor : public ObjectEditorView {
public:
    HttpLinkEditor() : ObjectEditorView("HttpLinkEditor") {}
};

}  // namespace kalvo
