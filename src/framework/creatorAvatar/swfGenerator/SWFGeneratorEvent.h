#pragma once

#include <memory>
#include <string>

#include "platform/events/Event.h"
#include "platform/value/ByteArray.h"

namespace kalvo {

// One finished animation file of a writer's run: the row's name, the file's direction and the
// complete file.
class SWFGeneratorEvent : public platform::Event {
public:
    static constexpr const char* SWF_GENERATED = "swfGenerated";

    SWFGeneratorEvent(Text type, std::string name, std::string direction, bool hasAllDirections,
                      std::shared_ptr<platform::ByteArray> byteArray)
        : Event(std::move(type)),
          name(std::move(name)),
          direction(std::move(direction)),
          hasAllDirections(hasAllDirections),
          byteArray(std::move(byteArray)) {}

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    std::shared_ptr<Event> clone() const override {
        return std::make_shared<SWFGeneratorEvent>(type(), name, direction, hasAllDirections, byteArray);
    }

    std::string name;
    std::string direction;
    // False: each file holds one direction.
    bool hasAllDirections = false;
    std::shared_ptr<platform::ByteArray> byteArray;
};

}  // namespace kalvo
