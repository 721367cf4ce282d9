/*
 * Fills new room objects and parts with starting values and checks finished ones, as free
 * functions that the model classes call from initDefaults and validate. Object checks append to an
 * Array the caller passes in, while part checks return a new one. The two levels meet in
 * addPartsProblems, which calls validate on the parts of an object and so comes back to the
 * problemsOf functions here. Nothing is kept between calls, and the order of the checks is the
 * order of the texts.
 */
#include "module/world2/objects/RoomKindRules.h"

#include <cmath>
#include <string>
#include <utility>

#include "domain/room/Geometry.gen.h"
#include "module/world2/objects/World2AvatarContainerPartImpl.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "runtime/proxy/ObjectUtil.h"

namespace kalvo::roomkinds {
namespace {

constexpr uint32_t kLastViewpoint = 7;

// Makes a new point on each call, because the points are held by shared pointer and two owners of
// one point would see each other's changes.
std::shared_ptr<P2D> origin() {
    return std::make_shared<P2D>();
}

std::shared_ptr<ArrayCollection> twoOrigins() {
    auto points = std::make_shared<ArrayCollection>();
    points->addItem(Value(origin()));
    points->addItem(Value(origin()));
    return points;
}

void add(Array& problems, const char* text) {
    problems.push(Value(Text(text)));
}

void addOffsetProblem(Array& problems, const IWorld2Part& part) {
    if (!part.offset()) add(problems, "part has no offset set");
}

// A template because the image and the advertising interfaces both offer these accessors. NaN
// stands for a size that was not set; it compares unequal even to itself, so isnan is needed. A
// width of 120 stays 120.
template <class Part>
void zeroUnsetSizes(Part& part) {
    if (std::isnan(part.maxWidth())) part.setMaxWidth(0);
    if (std::isnan(part.maxHeight())) part.setMaxHeight(0);
}

// Advertising and toolbox parts share their checks but for the texts that name the kind and the
// rule on the refresh period.
std::shared_ptr<Array> problemsOfAdLike(IWorld2AdPart& part, bool toolbox) {
    // Writes to the part before the first check, which is why the part is not const here.
    zeroUnsetSizes(part);
    auto problems = makeArray();
    if (part.resource())
        add(*problems,
            toolbox ? "part has resource set but is an toolboxpart" : "part has resource set but is an adpart");
    const auto& config = part.adConfig();
    if (!config) {
        add(*problems,
            toolbox ? "part has no adconfig set and is an toolboxpart" : "part has no adconfig set and is an adpart");
    } else {
        if (config->get("contentUrl").asText().empty()) add(*problems, "parts adconfig has no contentUrl");
        // The setting is a dynamic value, so it is turned into an unsigned number before it is
        // compared.
        const uint32_t refresh = toUint32(config->get("refreshDuration"));
        // For a toolbox 0 passes, 10000 is reported and 10001 passes. An advertising part with 5
        // passes, since there only 0 is reported.
        if (toolbox && refresh != 0 && refresh < 10001)
            add(*problems, "parts adconfig refreshDuration smaller than 10 seconds");
        if (!toolbox && refresh == 0) add(*problems, "parts adconfig has no refreshDuration");
    }
    addOffsetProblem(*problems, part);
    return problems;
}

}  // namespace

void initObjectDefaults(World2Object& object, Text type, bool withArea) {
    object.setUid(ObjectUtil::getInstance().createShortUID());
    object.setPosition(origin());
    object.setFrontier(twoOrigins());
    object.setArea(withArea ? twoOrigins() : nullptr);
    object.setType(std::move(type));
    object.setChildren(std::make_shared<ArrayCollection>());
}

void initMicrophoneDefaults(World2MicrophoneObject& microphone) {
    // The shared skeleton comes first; the calls after it set only what a microphone has in
    // addition. micPosition gets its own point, so it can move apart from the position.
    initObjectDefaults(microphone, Text("MicrophoneObject"), true);
    microphone.setMicPosition(origin());
    microphone.setRadius(50);
    microphone.setVolume(100);
}

namespace {

// A missing list and an empty list get different texts, and both end the check.
void addPartsProblems(const World2Object& object, Array& problems) {
    const auto& parts = object.children();
    if (!parts) {
        add(problems, "object has no children");
        return;
    }
    if (parts->length() == 0) {
        add(problems, "object has child list with 0 childs");
        return;
    }
    for (std::size_t i = 0; i < parts->length(); ++i) {
        const Value item = parts->getItemAt(i);
        auto* part = item.asPtr<IWorld2Part>();
        // Items that are no parts are skipped but still counted, so the number in the text is the
        // place in the list.
        if (!part) continue;
        // May write to the part even though the object is const: image, advertising and toolbox
        // parts replace unset sizes while they validate.
        auto own = part->validate();
        if (!own || own->length() == 0) continue;
        // The heading goes in only once the part is known to have texts. A part at index 2 with
        // two texts adds three entries, the first containing "(2)".
        problems.push(
            Value(Text("part " + item.asObject()->toString().str() + " (" + std::to_string(i) + ") has errors: ")));
        for (const auto& text : own->items()) problems.push(text);
    }
}

}  // namespace

void addObjectProblems(const World2Object& object, Array& problems) {
    if (!object.frontier()) add(problems, "object has no frontier");
    if (!object.position()) add(problems, "object has no position");
    addPartsProblems(object, problems);
}

// Repeats the generic checks instead of calling addObjectProblems, because the micPosition text
// belongs between two of them. A new generic check has to be added in both places.
void addMicrophoneProblems(const World2MicrophoneObject& microphone, Array& problems) {
    if (!microphone.frontier()) add(problems, "object has no frontier");
    if (!microphone.micPosition()) add(problems, "object has no micPosition");
    if (!microphone.position()) add(problems, "object has no position");
    addPartsProblems(microphone, problems);
}

void addSeatProblems(const World2Object& seat, Array& problems, bool bed) {
    std::size_t seats = 0;
    // A missing list leaves the count at 0 and so ends in the same text as a list without seat
    // parts.
    if (const auto& parts = seat.children()) {
        for (const auto& item : parts->items()) {
            if (!item.asPtr<World2AvatarContainerPartImpl>()) continue;
            // Counts before comparing: three seat parts give 1, 2 and 3, and so two texts.
            if (++seats > 1)
                add(problems, bed ? "bed object has multiple avatar container parts"
                                  : "seat object has multiple avatar container parts");
        }
    }
    if (seats == 0) add(problems, "object has no avatar container part");
}

void initPartDefaults(IWorld2Part& part) {
    part.setOffset(origin());
    part.setResource(nullptr);
}

std::shared_ptr<Array> problemsOfPlainPart(const IWorld2Part& part) {
    auto problems = makeArray();
    if (!part.resource()) add(*problems, "part has no resource set");
    addOffsetProblem(*problems, part);
    return problems;
}

// The reverse of a plain part: here a resource that is set is the problem.
std::shared_ptr<Array> problemsOfQuizPart(const IWorld2Part& part) {
    auto problems = makeArray();
    if (part.resource()) add(*problems, "part has resource set but is an quiz part");
    addOffsetProblem(*problems, part);
    return problems;
}

std::shared_ptr<Array> problemsOfSeatPart(const IWorld2AvatarContainerPart& part) {
    auto problems = makeArray();
    if (part.resource()) add(*problems, "avatar container has resource set but must not");
    if (!part.sitPosition()) add(*problems, "avatar container has no sitposition set");
    if (!part.standPosition()) add(*problems, "avatar container has no standPosition set");
    // Viewpoint 7 still passes, 8 is reported.
    if (part.sitViewpoint() > kLastViewpoint) add(*problems, "avatar container has invalid sitViewpoint");
    if (part.standViewpoint() > kLastViewpoint) add(*problems, "avatar container has invalid standViewpoint");
    addOffsetProblem(*problems, part);
    return problems;
}

std::shared_ptr<Array> problemsOfSleepPart(const IWorld2AvatarSleepContainerPart& part) {
    auto problems = makeArray();
    if (part.resource()) add(*problems, "avatar sleep container has resource set but must not");
    // The cast also gives null for a part without a parent, so such a part is checked only for its
    // resource and offset.
    if (std::dynamic_pointer_cast<World2BedObject>(part.parent())) {
        if (!part.sleepPosition()) add(*problems, "avatar sleep container has no sleepPosition set");
        if (part.sleepViewpoint() > kLastViewpoint) add(*problems, "avatar sleep container has invalid sleepViewpoint");
    }
    addOffsetProblem(*problems, part);
    return problems;
}

// A mask that is already there is kept, whatever points it holds. The corners are added in order
// around the square, each as its own point.
void setDefaultMaskIfNone(IWorld2ConstraintPart& part) {
    if (part.mask()) return;
    auto square = std::make_shared<ArrayCollection>();
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {100.0, 100.0}, {0.0, 100.0}}) {
        auto p = std::make_shared<P2D>();
        p->setX(x);
        p->setY(y);
        square->addItem(Value(p));
    }
    part.setMask(square);
}

std::shared_ptr<Array> problemsOfImagePart(IWorld2ConstraintPart& part) {
    zeroUnsetSizes(part);
    auto problems = makeArray();
    if (part.resource()) add(*problems, "constraintpart has resource set but must not");
    // The check does not supply the default mask itself; the image part does that when it creates
    // its display, so before then a missing mask is reported.
    if (!part.mask()) add(*problems, "constraintpart has no mask set");
    addOffsetProblem(*problems, part);
    return problems;
}

std::shared_ptr<Array> problemsOfAdPart(IWorld2AdPart& part) {
    return problemsOfAdLike(part, false);
}

std::shared_ptr<Array> problemsOfToolboxPart(IWorld2AdPart& part) {
    return problemsOfAdLike(part, true);
}

}  // namespace kalvo::roomkinds
