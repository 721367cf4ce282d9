/*
 * Asks the profile service to store a substitute look directory for a pet, records the old one in
 * the server log and spreads the stored value. start() sends the request and then the log record;
 * announce() runs only from the success answer, after the local profile has changed, so the room
 * hears of a directory the server has confirmed. No state is kept between calls: the answer's
 * callback carries the profile and the sender id.
 */
#include "module/world2/room/controller/PetAvatarDirResetTool.h"

#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/mapping/Mapping.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/rpc/Services.h"
#include "domain/Log.gen.h"
#include "domain/Shared.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/services/Services.gen.h"
#include "module/world2/RoomModelSupport.h"
#include "platform/remoting/AsyncMessage.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

namespace {

constexpr std::string_view kChangedType = "com.kalvo.service.room.message.BasePetProfileChangedMessage";

void sendLog(const std::shared_ptr<EmailService>& email, const std::string& petId, const std::string& oldDir) {
    if (!email) return;
    const std::string shortMessage = "PetAvatarDirResetTool: Pet " + petId + " has invalid PetAvatarDir";
    std::string text = shortMessage;
    const Text& version = Mapping::getInstance().runtimeVersion;
    // The version line appears only when a version is known: a null, an empty text and the text
    // "unset" all leave it out.
    if (!version.isNull() && !version.empty() && version != "unset") text += "\nair version: " + version.str();
    text += "\nOld PetAvatarDir: " + oldDir + "\nResetting to " + std::string(PetAvatarDirResetTool::SHADOW_PET_DIR) +
            " in order to force shadow pet";
    auto record = std::make_shared<LogMessage>();
    record->setShortMessage(Text(shortMessage));
    record->setMessage(Text(text));
    record->setLogSeverity(std::make_shared<LogSeverity>(Text("Warning")));
    record->setFaultCode(Text(PetAvatarDirResetTool::FAULT_CODE));
    email->log(std::make_shared<FireAndForgetResponder>(), record);
}

void announce(const Text& petId, const Text& dir, int32_t senderId) {
    auto rpc = Contexts::available(contexts::RPCManager);
    auto user = Contexts::available(contexts::User);
    auto signedOn = user ? user->as<IUserHost>().authUser() : nullptr;
    const Text room = signedOn ? signedOn->currentRoom() : Text();
    // Without a messaging manager, a signed-on user or a current room there is nobody to tell, and
    // the message is dropped; the local profile has its new directory by then all the same.
    if (!rpc || room.isNull() || room.empty()) return;
    // The change map names just the changed property, so the message carries avatarDir and none of
    // the profile's other values.
    auto changes = std::make_shared<Object>();
    changes->set(Text("avatarDir"), Value(dir));
    auto body = std::make_shared<BasePetProfileChangedMessage>();
    body->set(Text("petProfileId"), Value(petId));
    body->set(Text("changeMap"), Value(changes));
    body->set(Text("senderId"), Value(senderId));
    auto message = std::make_shared<platform::AsyncMessage>();
    message->body = Value(std::static_pointer_cast<Object>(body));
    message->setHeader("KalvoType", Value(Text(kChangedType)));
    rpc->as<IMessagingManager>().sendToRoom(room, Text(std::string(Services::ROOM_SUBTOPIC_PREFIX) + room.str()),
                                            message, std::make_shared<FireAndForgetResponder>());
}

}  // namespace

void PetAvatarDirResetTool::start(const std::shared_ptr<BasePetProfile>& profile, int32_t senderId,
                                  const std::shared_ptr<ProfileService>& profiles,
                                  const std::shared_ptr<EmailService>& email) {
    if (!profile || !profiles) return;
    const Text petId = profile->profileId();
    // The callback holds the profile by shared pointer, which keeps it alive until the answer
    // comes.
    profiles->setPetBaseUri(makeResponder(
                                [profile, senderId](const Value& answer) {
                                    const Value stored = roommodel::resultOf(answer);
                                    // An answer that is not text changes nothing and announces
                                    // nothing. The text the server returns is used, not the
                                    // directory that was asked for.
                                    if (!stored.isText()) return;
                                    profile->setAvatarDir(stored.asText());
                                    announce(profile->profileId(), stored.asText(), senderId);
                                },
                                [](const Value&) {
                                    // The profile stays as it was; the next registration checks again.
                                }),
                            petId, Text(SHADOW_PET_DIR));
    sendLog(email, petId.str(), profile->avatarDir().str());
}

}  // namespace kalvo
