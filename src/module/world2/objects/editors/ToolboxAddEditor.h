#pragma once

#include <cstdint>
#include <string_view>

#include "module/world2/objects/editors/ObjectEditorView.h"

namespace kalvo {

// The content editor's form of a toolbox or advertising part: the settings in its adConfig.
class ToolboxAddEditor : public ObjectEditorView {
public:
    ToolboxAddEditor() : ObjectEditorView("ToolboxAddEditor") {}
    // Digits read as an unsigned 32-bit number: empty gives 0, larger numbers wrap.
    static uint32_t readDuration(std::string_view digits);

protected:
    void buildRows() override;

private:
    void write(const char* field, Value value);
};

}  // namespace kalvo
