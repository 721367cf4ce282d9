// Call interfaces name these role interfaces and keyed lists of the wire model by forward
// declaration only; their objects cross a call proxy through these bridges.
#include "callproxy/TypeBridge.h"
#include "domain/DomainTypeBridges.h"
#include "domain/Shared.api.h"
#include "domain/content/AttachmentInterfaces.h"
#include "domain/content/HashCollection.h"
#include "domain/content/IChatMessage.h"
#include "domain/content/ReferenceInterfaces.h"
#include "domain/content/References.api.h"
#include "domain/support/BaseInterfaces.h"
#include "domain/support/MessageInterfaces.h"

namespace kalvo {

void registerContentTypeBridges(TypeBridges& bridges) {
    bridges.registerType<IChatMessage>("kalvo::IChatMessage");
    bridges.registerType<IMessage>("kalvo::IMessage");
    bridges.registerType<ILocalTaskCompletedMessage>("kalvo::ILocalTaskCompletedMessage");
    bridges.registerType<IClientOriginatingMessage>("kalvo::IClientOriginatingMessage");
    bridges.registerType<IServerOriginatingMessage>("kalvo::IServerOriginatingMessage");
    bridges.registerType<IReference>("kalvo::IReference");
    bridges.registerType<IRepositoryRef>("kalvo::IRepositoryRef");
    bridges.registerType<IAttachment>("kalvo::IAttachment");
    bridges.registerType<DictionaryCollection>("kalvo::DictionaryCollection");
    bridges.registerType<HashCollection>("kalvo::HashCollection");
    bridges.registerType<IClientManageableResource>("kalvo::IClientManageableResource");
}

}  // namespace kalvo
