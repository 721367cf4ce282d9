#pragma once

#include <memory>

#include "domain/room/RoomObjects.gen.h"

namespace kalvo::roomkinds {

// What a new room object of a kind starts with: a new short uid, position (0, 0), a frontier of two
// points (0, 0), an empty list of parts and the kind's type; kinds with an area get one of two
// points (0, 0), the others none. No hit area.
void initObjectDefaults(World2Object& object, Text type, bool withArea);

// A new microphone: the object skeleton with an area of two points (0, 0), micPosition (0, 0),
// radius 50 and volume 100.
void initMicrophoneDefaults(World2MicrophoneObject& microphone);

// The texts of the generic room object, appended in order: frontier, position, then the parts
// (each part with problems introduced by its text form and index, followed by its own texts).
void addObjectProblems(const World2Object& object, Array& problems);
// A microphone checks its micPosition between the frontier and the position.
void addMicrophoneProblems(const World2MicrophoneObject& microphone, Array& problems);
// After the generic texts of a chair or bed: one text for each seat part beyond the first, or
// one when there is none. Sleep parts are not counted.
void addSeatProblems(const World2Object& seat, Array& problems, bool bed);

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
// An image part without a mask gets the square (0, 0), (100, 0), (100, 100), (0, 100).
void setDefaultMaskIfNone(IWorld2ConstraintPart& part);
std::shared_ptr<Array> problemsOfImagePart(IWorld2ConstraintPart& part);
std::shared_ptr<Array> problemsOfAdPart(IWorld2AdPart& part);
// A toolbox refreshes never (0) or at most every 10001 milliseconds.
std::shared_ptr<Array> problemsOfToolboxPart(IWorld2AdPart& part);

}  // namespace kalvo::roomkinds
