#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/adapter/AdoptableMovieClip.h"
#include "core/adapter/ClipData.h"
#include "core/adapter/KalvoVMBridgeRequest.h"

namespace kalvo::testing {

// A clip type as a behaviour registers it: it announces its declaration name and may run a
// start hook; methods can be added by the test.
class TestClip : public AdoptableMovieClip {
public:
    explicit TestClip(std::string type = "test::Door") { type_ = Text(type); }
    void initialize() override {
        ++starts;
        if (onStart) onStart(*this);
        AdoptableMovieClip::initialize();
    }
    void dispose() override {
        ++disposals;
        AdoptableMovieClip::dispose();
    }
    void resourcesChanged() override { ++resourceChanges; }
    using AdoptableMovieClip::defineMethod;
    using AdoptableMovieClip::setCallback;

    std::function<void(TestClip&)> onStart;
    int starts = 0;
    int disposals = 0;
    int resourceChanges = 0;
};

// A door: a nested timeline "door" with the labels "closed" (1) and "open" (2), on a 40 by 20 box.
inline ClipData doorClip(const char* className = "test::Door") {
    auto door = std::make_shared<ClipData>();
    door->totalFrames = 3;
    door->labels = {{Text("closed"), 1}, {Text("open"), 2}};
    ClipItem leaf;
    leaf.name = Text("leaf");
    leaf.box = {0, 0, 10, 10};
    door->items = {leaf};
    door->frames = {{1, {0}}, {2, {0}}, {3, {0}}};

    ClipData root;
    root.className = Text(className);
    ClipItem back;
    back.name = Text("back");
    back.box = {0, 0, 40, 20};
    back.fill = 0xFF0000FF;
    back.x = 5;
    back.y = 5;
    ClipItem doorItem;
    doorItem.name = Text("door");
    doorItem.timeline = door;
    root.items = {back, doorItem};
    return root;
}

inline std::shared_ptr<KalvoVMBridgeRequest> message(const char* kind, const char* method = "",
                                                     ValueList arguments = {}, bool cancelable = true) {
    return std::make_shared<KalvoVMBridgeRequest>(Text(kind), Text(method), makeArray(std::move(arguments)), Value(),
                                                  false, cancelable);
}

}  // namespace kalvo::testing
