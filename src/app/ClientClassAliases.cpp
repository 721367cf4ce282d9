#include "app/ClientClassAliases.h"

#include <memory>

#include "core/CoreClientClasses.gen.h"
#include "core/features/FeatureHost.h"
#include "core/persistence/PersistenceUtil.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/catalogue/AvatarConfigImpl.h"
#include "domain/catalogue/MobileAvatarConfigImpl.h"
#include "domain/content/HashCollection.h"
#include "framework/shop/ShopClientClasses.gen.h"
#include "module/activity/ActivityClientClasses.gen.h"
#include "module/chat/ChatClientClasses.gen.h"
#include "module/world2/avatar/AvatarClientClasses.gen.h"
#include "module/world2/objects/ObjectsClientClasses.gen.h"
#include "module/world2/objects/PartDisplays.h"
#include "module/world2/objects/World2AdPartImpl.h"
#include "module/world2/objects/World2DoorObjectImpl.h"
#include "module/world2/objects/World2HttpLinkObjectImpl.h"
#include "module/world2/objects/World2ToolboxPartImpl.h"
#include "module/world2/objects/World2UserDoorObjectImpl.h"
#include "module/world2/objects/editors/ActionTextEditor.h"
#include "module/world2/objects/editors/DoorEditor.h"
#include "module/world2/objects/editors/HttpLinkEditor.h"
#include "module/world2/objects/editors/ToolboxAddEditor.h"
#include "module/world2/objects/editors/UserDoorEditor.h"
#include "module/world2/objects/editors/UserImageEditor.h"
#include "module/world2/objects/view/World2PartSprite.h"
#include "module/world2/persistence/PersistenceClientClasses.gen.h"
#include "module/world2/persistence/strategies/HLO.h"
#include "module/world2/persistence/strategies/MAVOneCounter.h"
#include "module/world2/persistence/strategies/OneCounter.h"
#include "module/world2/persistence/strategies/TwoCounters.h"
#include "module/world2/persistence/strategies/UserImage.h"
#include "module/world2/persistence/strategies/VideoScreen.h"
#include "module/world2/room/RoomClientClasses.gen.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/ErrorMessage.h"

namespace kalvo {

std::vector<ClientClassAliases::Binding> ClientClassAliases::otherBindings(bool mobile) {
    return {
        // A platform class, not a client class of a wire class.
        {"com.kalvo.blaze.SignedErrorMessage", &platform::ErrorMessage::classInfoStatic()},
        // Extends the keyed list, not a wire class, and travels under an alias of its own.
        {HashCollection::ALIAS, &HashCollection::classInfoStatic()},
        // Chosen by a feature.
        {"com.kalvo.domain.AvatarConfig",
         mobile ? &MobileAvatarConfigImpl::classInfoStatic() : &AvatarConfigImpl::classInfoStatic()},
        // "com.kalvo.domain.TransformMatrix" keeps the wire class of the standard table: the
        // platform's matrix is a plain value here, not a class of the registry.
    };
}

void ClientClassAliases::registerAll(ClassRegistry& registry) {
    // 1, 2, 3: the standard table, every server message type as a plain pushed message, and the
    // pushed message under its own wire name.
    DefaultClassMappings::registerDefaultClassMappings(registry);
    DefaultClassMappings::registerMessageTypes(registry, platform::AsyncMessage::classInfoStatic());
    registry.registerClass(platform::AsyncMessage::classInfoStatic());
    registry.registerAlias(platform::AsyncMessage::kAlias, platform::AsyncMessage::classInfoStatic());

    // 4. The client classes under wire aliases. The feature switch is read now, and once more by
    // start-up when the declarations have switched the setting's features (bindAvatarConfig).
    // The impl lines of each library's .wire files state theirs (a module without .wire files
    // has no registry).
    DefaultClassMappings::registerClientClasses(registry);
    CoreClientClasses::registerClientClasses(registry);
    ActivityClientClasses::registerClientClasses(registry);
    ShopClientClasses::registerClientClasses(registry);
    // The world feature has one registry per area that declares client classes.
    ObjectsClientClasses::registerClientClasses(registry);
    AvatarClientClasses::registerClientClasses(registry);
    RoomClientClasses::registerClientClasses(registry);
    PersistenceClientClasses::registerClientClasses(registry);
    ChatClientClasses::registerClientClasses(registry);
    const bool mobile = features::on(features::mobile);
    for (const auto& binding : otherBindings(mobile)) {
        registry.registerClass(*binding.cls);
        registry.registerAlias(binding.alias, *binding.cls);
    }

    // 5. Editor views the room editor offers.
    World2HttpLinkObjectImpl::setEditorEditor([] { return std::make_shared<HttpLinkEditor>(); });
    World2DoorObjectImpl::setEditorEditor([] { return std::make_shared<DoorEditor>(); });
    World2UserDoorObjectImpl::setOwnerEditor([] { return std::make_shared<UserDoorEditor>(); });
    World2AdPartImpl::setEditorEditor([] { return std::make_shared<ToolboxAddEditor>(); });
    World2ToolboxPartImpl::setEditorEditor([] { return std::make_shared<ToolboxAddEditor>(); });

    // 6. Persistence strategies of room objects, by type name.
    auto userImage = std::make_shared<UserImage>();
    userImage->setEditorFactory([] { return std::make_shared<UserImageEditor>(); });
    PersistenceUtil::registerPersistenceStrategy(userImage);
    auto oneCounter = std::make_shared<OneCounter>();
    oneCounter->setEditorFactory([] { return std::make_shared<OneCounterEditor>(); });
    PersistenceUtil::registerPersistenceStrategy(oneCounter);
    auto twoCounters = std::make_shared<TwoCounters>();
    twoCounters->setEditorFactory([] { return std::make_shared<TwoCounterEditor>(); });
    PersistenceUtil::registerPersistenceStrategy(twoCounters);
    PersistenceUtil::registerPersistenceStrategy(std::make_shared<MAVOneCounter>());
    PersistenceUtil::registerPersistenceStrategy(std::make_shared<VideoScreen>());
    PersistenceUtil::registerPersistenceStrategy(std::make_shared<HLO>());

    // 7. The displays that each part kind makes.
    World2PartSprite::registerMakers(PartDisplays::getInstance());
}

void ClientClassAliases::bindAvatarConfig(ClassRegistry& registry) {
    const bool mobile = features::on(features::mobile);
    for (const auto& binding : otherBindings(mobile)) {
        if (binding.alias != "com.kalvo.domain.AvatarConfig") continue;
        registry.registerClass(*binding.cls);
        registry.registerAlias(binding.alias, *binding.cls);
    }
}

}  // namespace kalvo
