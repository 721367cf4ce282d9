#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

// What the room panel's save needs of the room editor member ("RoomEditorMediator"): the trash
// window before a save, and the owner's answer to it. The panel adapts the room editor to it; a
// member that implements it itself is taken as it is.
class IRoomEditorSaving {
public:
    static constexpr std::string_view MEDIATOR_NAME = "RoomEditorMediator";
    virtual ~IRoomEditorSaving() = default;
    // Shows the trash window (confirm mode: confirming saves the room) when the trash holds
    // items; true when it did.
    virtual bool showTrashPopupIfTrashItems(bool confirmMode) = 0;
    // Each answer of the trash window: confirmed with the trash list, or denied (no list).
    using TrashAnswer = std::function<void(bool confirmed, const std::shared_ptr<ArrayCollection>& inventoryInfos)>;
    virtual platform::Subscription watchTrashAnswers(TrashAnswer answer) = 0;
};

}  // namespace kalvo
