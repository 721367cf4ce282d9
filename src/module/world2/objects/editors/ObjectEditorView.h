#pragma once

#include <memory>
#include <string_view>

#include "platform/display/Sprite.h"

namespace kalvo {

// The base of the editor views that the room editor shows for one object or part. The editor
// gets the object it edits as its data; the view itself is named after the editor, so the room
// editor's view tree says which editor is which.
class ObjectEditorView : public Sprite {
public:
    const std::shared_ptr<Object>& data() const { return data_; }
    void setData(std::shared_ptr<Object> object) { data_ = std::move(object); }

protected:
    explicit ObjectEditorView(std::string_view editorName);

private:
    std::shared_ptr<Object> data_;
};

}  // namespace kalvo
