// Call interfaces name these role interfaces and keyed lists of the wire model by forward
// declaration only; their objects cross a call proxy through these bridges.
#include "callproxy/TypeBridge.h"
#include "domain/content/AttachmentInterfaces.h"
#include "domain/content/HashCollection.h"
#include "domain/content/IChatMessage.h"
#include "domain/content/ReferenceInterfaces.h"
#include "domain/content/References.api.h"
#include "domain/support/BaseInterfaces.h"
#include "domain/support/MessageInterfaces.h"

namespace kalvo {

namespace {

[[maybe_unused]] const bool kBridgesRegistered =
    (TypeBridges::registerType<IChatMessage>("kalvo::IChatMessage"),
     TypeBridges::registerType<IMessage>("kalvo::IMessage"),
     TypeBridges::registerType<IClientOriginatingMessage>("kalvo::IClientOriginatingMessage"),
     TypeBridges::registerType<IServerOriginatingMessage>("kalvo::IServerOriginatingMessage"),
     TypeBridges::registerType<IReference>("kalvo::IReference"),
     TypeBridges::registerType<IRepositoryRef>("kalvo::IRepositoryRef"),
     TypeBridges::registerType<IAttachment>("kalvo::IAttachment"),
     TypeBridges::registerType<DictionaryCollection>("kalvo::DictionaryCollection"),
     TypeBridges::registerType<HashCollection>("kalvo::HashCollection"),
     TypeBridges::registerType<IClientManageableResource>("kalvo::IClientManageableResource"), true);

}  // namespace

}  // namespace kalvo
