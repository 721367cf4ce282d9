#pragma once

#include <string_view>

#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

// The model member "Model" of a playlist context: which screen of which room the window edits.
// The shared video part fills it in when it creates the context.
class VideoPlaylistDescriptor : public Proxy {
public:
    static constexpr std::string_view NAME = "Model";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getProxyName() const override { return Text(NAME); }
    void initialize() override {}
    void dispose() override {}

    // The room's id; it names the room's video service.
    Text isrn;
    Text roomName;
    Text videoAppId;
    bool isAdultRoom = false;
};

}  // namespace kalvo
