#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/ui/containers/Grid.h"
#include "platform/ui/controls/TextInput.h"

namespace kalvo {

// The base of the editor forms that the room editor shows for one object or part: a grid of
// rows that writes every change of an input into its data at once, while the user types. The
// form gets the object it edits as its data; the view itself is named after the editor, so the
// room editor's view tree says which editor is which.
class ObjectEditorView : public platform::Grid {
public:
    const std::shared_ptr<Object>& data() const { return data_; }
    void setData(std::shared_ptr<Object> object) { data_ = std::move(object); }

    // Marks an input whose text was refused (a red border) or taken (the border goes).
    static void markInput(platform::TextInput& input, bool accepted);

protected:
    explicit ObjectEditorView(std::string_view editorName);
    void createChildren() override;
    // Adds the form's rows; runs once, when the form is first shown.
    virtual void buildRows() = 0;

    void addLabelRow(std::string_view text);
    // A row with one text input across the form; onChange runs at every edit by the user.
    std::shared_ptr<platform::TextInput> addInputRow(std::optional<Text> restrict,
                                                     std::function<void(const Text&)> onChange);
    template <class T>
    std::shared_ptr<T> dataAs() const {
        return std::dynamic_pointer_cast<T>(data_);
    }

private:
    std::shared_ptr<Object> data_;
};

}  // namespace kalvo
