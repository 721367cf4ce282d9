#pragma once

#include <memory>

#include "platform/value/Object.h"
#include "platform/value/Value.h"

namespace kalvo {

class ITrayContent;

// One button of an action bubble: the "action://" link it runs, its icon class, and how it
// behaves while the row's user is offline; with a tray it opens that tray instead.
class ActionBubbleActionDescription : public Object {
public:
    explicit ActionBubbleActionDescription(Text action = Text(), const ClassInfo* icon = nullptr,
                                           Text trackingPath = Text(), bool isOnlyAllowedIfOnline = false,
                                           bool isOnlyAllowedIfSameRoom = false,
                                           std::shared_ptr<ActionBubbleActionDescription> offlineAction = nullptr,
                                           Text offLineText = Text(),
                                           std::shared_ptr<ITrayContent> trayContent = nullptr)
        : action(std::move(action)),
          icon(icon),
          trackingPath(std::move(trackingPath)),
          isOnlyAllowedIfOnline(isOnlyAllowedIfOnline),
          isOnlyAllowedIfSameRoom(isOnlyAllowedIfSameRoom),
          offlineAction(std::move(offlineAction)),
          offLineText(std::move(offLineText)),
          trayContent(std::move(trayContent)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text action;
    const ClassInfo* icon;
    Text trackingPath;
    bool isOnlyAllowedIfOnline;
    bool isOnlyAllowedIfSameRoom;
    std::shared_ptr<ActionBubbleActionDescription> offlineAction;
    Text offLineText;
    std::shared_ptr<ITrayContent> trayContent;
};

// A button that buys and sends an interaction product to the row's user; the button shows the
// product's own picture, name and price, so it has no icon.
class ActionBubbleInteractionDescription : public ActionBubbleActionDescription {
public:
    explicit ActionBubbleInteractionDescription(Text action = Text(), Text interactionId = Text(),
                                                Text trackingPath = Text(), bool isOnlyAllowedIfOnline = false,
                                                bool isOnlyAllowedIfSameRoom = false,
                                                std::shared_ptr<ActionBubbleActionDescription> offlineAction = nullptr,
                                                Text offLineText = Text(),
                                                std::shared_ptr<ITrayContent> trayContent = nullptr)
        : ActionBubbleActionDescription(std::move(action), nullptr, std::move(trackingPath), isOnlyAllowedIfOnline,
                                        isOnlyAllowedIfSameRoom, std::move(offlineAction), std::move(offLineText),
                                        std::move(trayContent)),
          interactionId(std::move(interactionId)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text interactionId;
};

}  // namespace kalvo
