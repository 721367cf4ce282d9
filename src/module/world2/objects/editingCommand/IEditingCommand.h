#pragma once

namespace kalvo {

// A change under way to one placed item, held by the room editor until the item is committed
// back into the room or the change is undone.
class IEditingCommand {
public:
    virtual ~IEditingCommand() = default;
    // Puts the item back as it was when the command was made.
    virtual void undo() = 0;
    // Drops the command's references.
    virtual void dispose() = 0;
};

}  // namespace kalvo
