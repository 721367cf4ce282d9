#pragma once

#include <memory>

#include "domain/room/RoomObjects.gen.h"

namespace kalvo::roomkinds {

// What a new room object of a kind starts with: a new short uid, position (0, 0), a frontier of two
// points (0, 0), an empty list of parts and the kind's type; kinds with an area get one of two
// points (0, 0), the others none. No hit area.
void initObjectDefaults(World2Object& object, Text type, bool withArea);

// What every new part starts with: offset (0, 0) and no resource. A part's type stays as it is.
void initPartDefaults(IWorld2Part& part);

// The problems of each part kind, as texts in the order the room editor shows them; empty when
// the part is valid. Image, advertising and toolbox parts first write 0 over a largest width or
// height that is not a number, so their change events fire.
std::shared_ptr<Array> problemsOfPlainPart(const IWorld2Part& part);
std::shared_ptr<Array> problemsOfQuizPart(const IWorld2Part& part);
std::shared_ptr<Array> problemsOfSeatPart(const IWorld2AvatarContainerPart& part);
// The sleep position and viewpoint count only on a bed.
std::shared_ptr<Array> problemsOfSleepPart(const IWorld2AvatarSleepContainerPart& part);
std::shared_ptr<Array> problemsOfImagePart(IWorld2ConstraintPart& part);
std::shared_ptr<Array> problemsOfAdPart(IWorld2AdPart& part);
// A toolbox refreshes never (0) or at most every 10001 milliseconds.
std::shared_ptr<Array> problemsOfToolboxPart(IWorld2AdPart& part);

}  // namespace kalvo::roomkinds
