#pragma once

#include "platform/value/Value.h"
#include "uikit/bubbles/IMoveableCanvas.h"
#include "uikit/view/controls/IBubbleContainer.h"

namespace kalvo {

// A speech bubble beside its owner: a text (HTML of the client's own texts; text from outside
// is escaped first), a component or nothing, with an optional close button. Its style calls
// are those of the component it is.
class IBubble : public virtual IMoveableCanvas {
public:
    // The container that holds the bubble, or null (the pop-up layer).
    virtual IBubbleContainer* bubbleContainer() const = 0;
    virtual bool closeable() const = 0;
    virtual void setCloseable(bool v) = 0;
    virtual const Value& bubbleContent() const = 0;
    virtual void setBubbleContent(const Value& content) = 0;
};

}  // namespace kalvo
