#pragma once

#include <memory>
#include <string_view>

#include "domain/room/RoomItemInterfaces.h"
#include "module/world2/objects/RoomDisplayInterfaces.h"
#include "platform/display/Sprite.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class WorldBaseAvatar;

// A plain view for avatar and pet contexts while the client draws no avatars: a grey block of
// WIDTH x HEIGHT standing on the avatar's place, depth-sorted by the front line (-WIDTH/2, 5),
// (WIDTH/2, 5) that it gives the avatar. The test world's declarations name it as the member
// "World2AvatarMediator".
class AvatarStandInMediator : public Mediator, public IWorld2LayerMediator {
public:
    static constexpr std::string_view NAME = "World2AvatarMediator";
    static constexpr std::string_view CLASS_NAME = "com.kalvo.world2::AvatarStandInMediator";
    static constexpr double WIDTH = 40;
    static constexpr double HEIGHT = 90;
    static constexpr uint32_t COLOR = 0x555555;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;
    void setContainer(const std::shared_ptr<platform::DisplayObjectContainer>& layer) override;

    // The block, once initialised.
    std::shared_ptr<platform::Sprite> clip() const { return clip_; }

private:
    class Clip : public platform::Sprite, public IDepthSortedDisplay {
    public:
        std::shared_ptr<IDepthSortable> host() const override { return host_.lock(); }
        void setHost(std::shared_ptr<IDepthSortable> value) override { host_ = value; }

    private:
        std::weak_ptr<IDepthSortable> host_;
    };

    void place();

    std::shared_ptr<WorldBaseAvatar> avatar_;
    std::shared_ptr<Clip> clip_;
    Subscription moved_;
};

}  // namespace kalvo
