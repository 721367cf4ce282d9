#pragma once

#include <memory>

#include "platform/ui/controls/RichTextControls.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

// The room of an event, by name. A room id given before the rooms are there is applied when
// they arrive; an id of no room leaves the choice as it is.
class EventRoomComboBox : public platform::ComboBox {
public:
    static constexpr double HEIGHT = 24;
    EventRoomComboBox();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    const std::shared_ptr<ArrayCollection>& rooms() const { return rooms_; }
    void setRooms(std::shared_ptr<ArrayCollection> rooms);
    void setSelectedItem(const Text& isrn);
    // The chosen room's id; null without one. The box also answers it as its value "text",
    // which the form's check of the room reads.
    Text selectedIsrn() const;
    void syncValue();

private:
    std::shared_ptr<ArrayCollection> rooms_;
    Text pending_;
};

}  // namespace kalvo
