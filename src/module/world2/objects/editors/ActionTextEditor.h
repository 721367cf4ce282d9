#pragma once

#include <string_view>

#include "module/world2/objects/editors/ObjectEditorView.h"

namespace kalvo {

// The owner's form of a counter object's action text: each edit goes into the object's
// "transients.text" and marks that place as changed, so the next room save declares it.
class ActionTextEditor : public ObjectEditorView {
public:
    static constexpr std::string_view PLACE = "transients.text";

    // Writes the text into the object (a persistable room object) and sets both change marks.
    static void writeActionText(const std::shared_ptr<Object>& object, const Text& text);

protected:
    explicit ActionTextEditor(std::string_view editorName) : ObjectEditorView(editorName) {}
    void buildRows() override;

private:
    std::shared_ptr<platform::TextInput> text_;
};

// The editor of a "OneCounter" object.
class OneCounterEditor : public ActionTextEditor {
public:
    OneCounterEditor() : ActionTextEditor("OneCounterEditor") {}
};

// The editor of a "TwoCounters" object.
class TwoCounterEditor : public ActionTextEditor {
public:
    TwoCounterEditor() : ActionTextEditor("TwoCounterEditor") {}
};

}  // namespace kalvo
