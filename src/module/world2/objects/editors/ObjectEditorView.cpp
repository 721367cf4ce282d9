#include "module/world2/objects/editors/ObjectEditorView.h"

namespace kalvo {

ObjectEditorView::ObjectEditorView(std::string_view editorName) {
    setName(Text(editorName));
}

}  // namespace kalvo
