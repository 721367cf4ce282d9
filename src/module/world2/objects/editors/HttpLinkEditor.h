#pragma once

#include "module/world2/objects/editors/ObjectEditorView.h"

namespace kalvo {

// The content editor's form of a web link object: the address and the window it opens.
class HttpLinkEditor : public ObjectEditorView {
public:
    HttpLinkEditor() : ObjectEditorView("HttpLinkEditor") {}

protected:
    void buildRows() override;

private:
    std::shared_ptr<platform::TextInput> clickTag_;
};

}  // namespace kalvo
