#pragma once

#include "module/world2/objects/editors/ObjectEditorView.h"

namespace kalvo {

// The owner's form of a door in a user room: what the door does, a button that closes the form
// and one that opens the choice of the room it leads to.
class UserDoorEditor : public ObjectEditorView {
public:
    static constexpr double kWidth = 200;
    UserDoorEditor() : ObjectEditorView("UserDoorEditor") {}

    // Ends the menu's editing mode when the form sits in a menu's custom area: the area is
    // emptied and the form taken away.
    void close();
    // Opens the choice of the door's room through the door's context, then closes the form.
    void chooseTarget();

protected:
    void buildRows() override;
};

}  // namespace kalvo
