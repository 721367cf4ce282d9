#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/value/Text.h"

namespace kalvo {

namespace platform {
class DisplayObject;
class DisplayObjectContainer;
}  // namespace platform

// A room display that its owner disposes explicitly: it lets go of its loads, listeners and
// children.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void dispose() = 0;
};

// Lets an editing host make a whole object take the mouse as one piece.
class IInteractivityHost {
public:
    virtual ~IInteractivityHost() = default;
    virtual void setProxyNeedsInteractivity(bool value) = 0;
};

// The members of object and avatar contexts as the room view sees them: the view hands each the
// layer its display goes into. (The room controller's view of the room view itself, with its
// enable and disable, is IWorld2ParentableMediator.)
class IWorld2LayerMediator {
public:
    virtual ~IWorld2LayerMediator() = default;
    virtual void setContainer(const std::shared_ptr<platform::DisplayObjectContainer>& layer) = 0;
};

// An object view: its container's shadow goes into a layer of its own, below the content.
class IWorld2ParentableShadowedMediator : public virtual IWorld2LayerMediator {
public:
    virtual void setShadowContainer(const std::shared_ptr<platform::DisplayObjectContainer>& layer) = 0;
};

// An avatar's or pet's overlay (name, badges, marks): it lives in the overlay layer, puts the
// avatar's shadow into the room background given, and follows the avatar's visibility.
class IWorld2OverlayMediator : public virtual IWorld2LayerMediator {
public:
    virtual void setRoomBackground(const std::shared_ptr<platform::DisplayObjectContainer>& layer) = 0;
    virtual void setShadowVisible(bool visible) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual std::shared_ptr<platform::DisplayObject> overlayUI() const = 0;
};

// The cursor of everything dragged in a room (the view itself, items in edit mode): an open hand,
// the palm and four fingers, outlined so it shows on any room.
std::shared_ptr<platform::DisplayObject> dragHandCursor();

// How a repository name is treated: files under a user directory are never shown as clips, and a
// name that climbs out of its directory ("..") is not loaded at all. Decided on the normalised
// name ("//" and "." segments collapsed), so a spelling of the path cannot slip past.
enum class RepositoryFileKind { Operator, User, Refused };
RepositoryFileKind repositoryFileKind(std::string_view uri);

// The replacement of "%{bundle.key}" placeholders in the outside addresses that room displays
// load, the part displays' own for the current runtime; without one, addresses stay as they are.
std::function<platform::Text(const platform::Text&)>& outsideAddressPlaceholders();

}  // namespace kalvo
