#pragma once

#include <memory>
#include <string_view>

#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class IUserData;

// The model member "YoutubeProxy" of the room video window: the signed-on user, and the owner of
// the window's service clients (through it they reach the context's remote calls and learn when
// the window's context is gone).
class YoutubeProxy : public Proxy {
public:
    static constexpr std::string_view NAME = "YoutubeProxy";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getProxyName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    std::shared_ptr<IUserData> authUser;
};

}  // namespace kalvo
