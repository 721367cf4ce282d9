#include "app/ClientClassAliases.h"

#include <memory>

#include "core/features/FeatureHost.h"
#include "core/or/ObjectRefImpl.h"
#include "core/or/ResourceAttachmentImpl.h"
#include "core/or/ResourceRefImpl.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/catalogue/AvatarComponentImpl.h"
#include "domain/catalogue/AvatarConfigImpl.h"
#include "domain/catalogue/AvatarMeshImpl.h"
#include "domain/catalogue/ClientAppearanceProductImpl.h"
#include "domain/catalogue/ClientDualPlayerGameProductImpl.h"
#include "domain/catalogue/ClientHelpBundleProductImpl.h"
#include "domain/catalogue/ClientInteractionProductImpl.h"
#include "domain/catalogue/ClientMaxHelpExtensionProductImpl.h"
#include "domain/catalogue/ColorableAvatarComponentImpl.h"
#include "domain/catalogue/MobileAvatarConfigImpl.h"
#include "domain/catalogue/PetConfigImpl.h"
#include "domain/catalogue/PetFoodImpl.h"
#include "domain/catalogue/ProductImpl.h"
#include "domain/content/HashCollection.h"
#include "domain/profile/HighscoreEntryImpl.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "module/activity/ActivityEmotigramImpl.h"
#include "module/shop/ProductTagImpl.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/World2PetAvatarImplImpl.h"
#include "module/world2/objects/World2AdPartImpl.h"
#include "module/world2/objects/World2AvatarContainerPartImpl.h"
#include "module/world2/objects/World2AvatarSleepContainerPartImpl.h"
#include "module/world2/objects/World2BedObjectImpl.h"
#include "module/world2/objects/World2ChairObjectImpl.h"
#include "module/world2/objects/World2ConstraintPartImpl.h"
#include "module/world2/objects/World2DoorObjectImpl.h"
#include "module/world2/objects/World2HttpLinkObjectImpl.h"
#include "module/world2/objects/World2InteractiveObjectImpl.h"
#include "module/world2/objects/World2InteractivePartImpl.h"
#include "module/world2/objects/World2MicrophoneObjectImpl.h"
#include "module/world2/objects/World2ObjectComponentImpl.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/objects/World2ObjectImpl.h"
#include "module/world2/objects/World2PartImpl.h"
#include "module/world2/objects/World2PersistableObjectImpl.h"
#include "module/world2/objects/World2QuizPartImpl.h"
#include "module/world2/objects/World2RouletteObjectImpl.h"
#include "module/world2/objects/World2ToolboxPartImpl.h"
#include "module/world2/objects/World2UserDoorObjectImpl.h"
#include "module/world2/objects/World2UserImageObjectImpl.h"
#include "module/world2/objects/editors/DoorEditor.h"
#include "module/world2/objects/editors/HttpLinkEditor.h"
#include "module/world2/objects/editors/ToolboxAddEditor.h"
#include "module/world2/objects/editors/UserDoorEditor.h"
#include "module/world2/persistence/HLO.h"
#include "module/world2/persistence/HLOStateIconImpl.h"
#include "module/world2/persistence/MAVOneCounter.h"
#include "module/world2/persistence/OneCounter.h"
#include "module/world2/persistence/PersistenceUtil.h"
#include "module/world2/persistence/TwoCounters.h"
#include "module/world2/persistence/UserImage.h"
#include "module/world2/persistence/VideoScreen.h"
#include "module/world2/room/InventoryInfoImpl.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/World2TileImpl.h"
#include "module/world2/sharedVideo/World2SharedVideoPartImpl.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/ErrorMessage.h"

namespace kalvo {

std::vector<ClientClassAliases::Binding> ClientClassAliases::clientBindings(bool mobile) {
    return {
        {"com.kalvo.domain.Resource", &ResourceRefImpl::classInfoStatic()},
        {"com.kalvo.blaze.SignedErrorMessage", &platform::ErrorMessage::classInfoStatic()},
        {"com.kalvo.domain.ResourceRef", &ResourceRefImpl::classInfoStatic()},
        {"com.kalvo.domain.ObjectRef", &ObjectRefImpl::classInfoStatic()},
        {"com.kalvo.domain.ResourceAttachment", &ResourceAttachmentImpl::classInfoStatic()},
        {"com.kalvo.domain.HashCollection", &HashCollection::classInfoStatic()},
        {"com.kalvo.domain.ProductTag", &ProductTagImpl::classInfoStatic()},
        {"com.kalvo.domain.ClientInteractionProduct", &ClientInteractionProductImpl::classInfoStatic()},
        {"com.kalvo.domain.ClientDualPlayerGameProduct", &ClientDualPlayerGameProductImpl::classInfoStatic()},
        {"com.kalvo.domain.ClientAppearanceProduct", &ClientAppearanceProductImpl::classInfoStatic()},
        {"com.kalvo.domain.Product", &ProductImpl::classInfoStatic()},
        {"com.kalvo.domain.ColorableAvatarComponent", &ColorableAvatarComponentImpl::classInfoStatic()},
        {"com.kalvo.domain.AvatarConfig",
         mobile ? &MobileAvatarConfigImpl::classInfoStatic() : &AvatarConfigImpl::classInfoStatic()},
        {"com.kalvo.domain.PetConfig", &PetConfigImpl::classInfoStatic()},
        {"com.kalvo.domain.AvatarComponent", &AvatarComponentImpl::classInfoStatic()},
        {"com.kalvo.domain.AvatarMesh", &AvatarMeshImpl::classInfoStatic()},
        {"com.kalvo.domain.PetFood", &PetFoodImpl::classInfoStatic()},
        {"com.kalvo.domain.ActivityEmotigram", &ActivityEmotigramImpl::classInfoStatic()},
        {"com.kalvo.domain.HLOStateIcon", &HLOStateIconImpl::classInfoStatic()},
        {"com.kalvo.domain.ClientHelpBundleProduct", &ClientHelpBundleProductImpl::classInfoStatic()},
        {"com.kalvo.domain.ClientMaxHelpExtensionProduct", &ClientMaxHelpExtensionProductImpl::classInfoStatic()},
        {"com.kalvo.domain.HighscoreEntry", &HighscoreEntryImpl::classInfoStatic()},
        {"com.kalvo.domain.MyProfileInfo", &MyProfileInfoImpl::classInfoStatic()},
        // "com.kalvo.domain.TransformMatrix" keeps the wire class of the standard table: the
        // platform's matrix is a plain value here, not a class of the registry.
        {"com.kalvo.domain.World2Room", &World2RoomImpl::classInfoStatic()},
        {"com.kalvo.domain.World2Tile", &World2TileImpl::classInfoStatic()},
        {"com.kalvo.domain.World2ToolboxPart", &World2ToolboxPartImpl::classInfoStatic()},
        {"com.kalvo.domain.World2SharedVideoPart", &World2SharedVideoPartImpl::classInfoStatic()},
        {"com.kalvo.domain.World2QuizPart", &World2QuizPartImpl::classInfoStatic()},
        {"com.kalvo.domain.World2AdPart", &World2AdPartImpl::classInfoStatic()},
        {"com.kalvo.domain.World2InteractivePart", &World2InteractivePartImpl::classInfoStatic()},
        {"com.kalvo.domain.World2Part", &World2PartImpl::classInfoStatic()},
        {"com.kalvo.domain.World2AvatarContainerPart", &World2AvatarContainerPartImpl::classInfoStatic()},
        {"com.kalvo.domain.World2AvatarSleepContainerPart", &World2AvatarSleepContainerPartImpl::classInfoStatic()},
        {"com.kalvo.domain.World2ConstraintPart", &World2ConstraintPartImpl::classInfoStatic()},
        {"com.kalvo.domain.World2MicrophoneObject", &World2MicrophoneObjectImpl::classInfoStatic()},
        {"com.kalvo.domain.World2LinkObject", &World2DoorObjectImpl::classInfoStatic()},
        {"com.kalvo.domain.World2UserLinkObject", &World2UserDoorObjectImpl::classInfoStatic()},
        {"com.kalvo.domain.World2SeatObject", &World2ChairObjectImpl::classInfoStatic()},
        {"com.kalvo.domain.World2BedObject", &World2BedObjectImpl::classInfoStatic()},
        {"com.kalvo.domain.World2RouletteObject", &World2RouletteObjectImpl::classInfoStatic()},
        {"com.kalvo.domain.World2HttpLinkObject", &World2HttpLinkObjectImpl::classInfoStatic()},
        {"com.kalvo.domain.World2Object", &World2ObjectImpl::classInfoStatic()},
        {"com.kalvo.domain.World2InteractiveObject", &World2InteractiveObjectImpl::classInfoStatic()},
        {"com.kalvo.domain.World2ObjectComponent", &World2ObjectComponentImpl::classInfoStatic()},
        {"com.kalvo.domain.World2ObjectContainer", &World2ObjectContainerImpl::classInfoStatic()},
        {"com.kalvo.service.room2.World2AvatarImpl", &World2AvatarImpl::classInfoStatic()},
        {"com.kalvo.domain.World2PetAvatar", &World2PetAvatarImplImpl::classInfoStatic()},
        {"com.kalvo.domain.World2UserImageObject", &World2UserImageObjectImpl::classInfoStatic()},
        {"com.kalvo.domain.World2PersistableObject", &World2PersistableObjectImpl::classInfoStatic()},
        {"com.kalvo.domain.InventoryInfo", &InventoryInfoImpl::classInfoStatic()},
    };
}

void ClientClassAliases::registerAll(ClassRegistry& registry) {
    // 1, 2, 3: the standard table, every server message type as a plain pushed message, and the
    // pushed message under its own wire name.
    DefaultClassMappings::registerDefaultClassMappings(registry);
    DefaultClassMappings::registerMessageTypes(registry, platform::AsyncMessage::classInfoStatic());
    registry.registerClass(platform::AsyncMessage::classInfoStatic());
    registry.registerAlias(platform::AsyncMessage::kAlias, platform::AsyncMessage::classInfoStatic());

    // 4. The feature switch is read once, now: switching it later changes nothing.
    const bool mobile = FeatureHost::getInstance().haveFeature("mobile");
    for (const auto& binding : clientBindings(mobile)) {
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
    PersistenceUtil::registerPersistenceStrategy(std::make_shared<UserImage>());
    PersistenceUtil::registerPersistenceStrategy(std::make_shared<OneCounter>());
    PersistenceUtil::registerPersistenceStrategy(std::make_shared<TwoCounters>());
    PersistenceUtil::registerPersistenceStrategy(std::make_shared<MAVOneCounter>());
    PersistenceUtil::registerPersistenceStrategy(std::make_shared<VideoScreen>());
    PersistenceUtil::registerPersistenceStrategy(std::make_shared<HLO>());
}

}  // namespace kalvo
