#pragma once

#include <memory>

#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/World2ObjectModel.h"

namespace kalvo {

class World2AvatarContainerPartImpl;
class World2AvatarSleepContainerPartImpl;

namespace roomobject {

// The first part of the list of that client class, or null.
std::shared_ptr<World2AvatarContainerPartImpl> firstSeatPart(const World2Object& object);
std::shared_ptr<World2AvatarSleepContainerPartImpl> firstSleepPart(const World2Object& object);
// True when one part has adoptIntoObjectContext set.
bool hasAdopterPart(const World2Object& object);

}  // namespace roomobject

// Chairs and beds: free while sitter is null. Leaving the context releases more than the
// skeleton: the screen position stops following the object and its container, and the sitter is
// cleared ("sitterChanged" when there was one).
template <class Wire>
class World2SeatObjectModel : public World2ObjectModel<Wire> {
public:
    bool hasAdopterPart() const { return roomobject::hasAdopterPart(*this); }

    void dispose() override {
        World2ObjectModel<Wire>::dispose();
        this->stopFollowingContainer();
        this->setSitter(nullptr);
    }

protected:
    void addKindProblems(Array& problems) override {
        World2ObjectModel<Wire>::addKindProblems(problems);
        roomkinds::addSeatProblems(*this, problems, isBed());
    }
    virtual bool isBed() const = 0;
};

}  // namespace kalvo
