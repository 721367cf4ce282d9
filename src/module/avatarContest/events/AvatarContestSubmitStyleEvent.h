#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/events/Event.h"
#include "platform/value/ByteArray.h"

namespace kalvo {

class AvatarStyle;
class ObjectRef;

// The entry view's request to enter a saved style in the upcoming contest: a fresh reference to
// the style's configuration, the style, the bytes of its preview and the number of additional test
// entries (0 unless an administrator asks for more).
class AvatarContestSubmitStyleEvent : public platform::Event {
public:
    static constexpr const char* SUBMIT_STYLE = "submitStyle";

    AvatarContestSubmitStyleEvent(Text type, std::shared_ptr<ObjectRef> objRef, std::shared_ptr<AvatarStyle> style,
                                  std::shared_ptr<ByteArray> loadedFile, int32_t numAdditionalStyles = 0,
                                  bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable),
          objRef(std::move(objRef)),
          style(std::move(style)),
          loadedFile(std::move(loadedFile)),
          numAdditionalStyles(numAdditionalStyles) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    EventPtr clone() const override {
        return std::make_shared<AvatarContestSubmitStyleEvent>(type(), objRef, style, loadedFile, numAdditionalStyles,
                                                               bubbles(), cancelable());
    }

    std::shared_ptr<ObjectRef> objRef;
    std::shared_ptr<AvatarStyle> style;
    std::shared_ptr<ByteArray> loadedFile;
    int32_t numAdditionalStyles = 0;
};

}  // namespace kalvo
