#include "module/world2/room/World2RoomLoader.h"

#include <exception>
#include <span>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/mapping/Mapping.h"
#include "core/or/ResourceRefImpl.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/rpc/Services.h"
#include "domain/Log.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/services/Services.gen.h"
#include "module/world2/RoomModelSupport.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/controller/World2RoomControllerBase.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/log/Log.h"
#include "platform/net/URLLoader.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Responder.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/proxy/ObjectUtil.h"

namespace kalvo {
namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.world2.room.World2RoomLoader");
}

std::string errorText(const std::exception_ptr& error) {
    return platform::errorMessage(error).str();
}

}  // namespace

std::shared_ptr<World2RoomLoader> World2RoomLoader::load(std::shared_ptr<World2RoomControllerBase> controller,
                                                         Text isrn, Text uri, Text, int32_t domainId) {
    auto loader = std::make_shared<World2RoomLoader>(std::move(controller), std::move(isrn), std::move(uri), domainId);
    loader->start();
    return loader;
}

Text World2RoomLoader::roomFileName(const Text& roomBasePath) {
    return Text("object:" + roomBasePath.str() + "/" + std::string(ServerRoomDescription::OBJ_ROOM));
}

World2RoomLoader::World2RoomLoader(std::shared_ptr<World2RoomControllerBase> controller, Text isrn, Text uri,
                                   int32_t domainId)
    : controller_(std::move(controller)), isrn_(std::move(isrn)), uri_(std::move(uri)), domainId_(domainId) {}

World2RoomLoader::~World2RoomLoader() = default;

void World2RoomLoader::start() {
    self_ = std::static_pointer_cast<World2RoomLoader>(shared_from_this());
    roomRef_ = std::make_shared<ResourceRefImpl>(uri_);
    // Any loader made earlier for the name goes, and the name is resolved afresh.
    roomRef_->invalidate();
    std::weak_ptr<World2RoomLoader> weak = self_;
    // Answers count only while the loader still listens for them.
    const auto listening = [](World2RoomLoader& self) { return self.listening_; };
    // Set up before the reference may start it.
    auto factory = [weak, listening] {
        auto loader = std::make_shared<URLLoader>(HttpClient::of(Runtime::current()));
        loader->dataFormat = URLLoaderDataFormat::Binary;
        // Registered for the loader's whole life: they reach this loader only weakly.
        loader
            ->addEventListener(Text(Event::COMPLETE),
                               platform::weaklyGuarded(weak, listening, &World2RoomLoader::completed))
            .detach();
        loader
            ->addEventListener(Text(IOErrorEvent::IO_ERROR),
                               platform::weaklyGuarded(weak, listening,
                                                       [](World2RoomLoader* self, Event& e) {
                                                           self->failed(static_cast<IOErrorEvent&>(e).text.str());
                                                       }))
            .detach();
        return loader;
    };
    urlLoader_ = roomRef_->getLoader<URLLoader>(self_, 0, nullptr, factory);
    if (!urlLoader_) failed("no loader for " + uri_.str());
    // The reference starts the loader itself once the name is resolved.
}

void World2RoomLoader::completed() {
    // The bytes are taken before the reference lets go of its loader.
    const std::string bytes = urlLoader_->bytes();
    const auto keep = urlLoader_;
    try {
        roomRef_->invalidate();
        platform::Amf3Reader reader(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                                    Runtime::current().classes());
        // One object from the first byte; anything after it is not the room's.
        const Value decoded = reader.readValue();
        auto room = decoded.as<World2RoomImpl>();
        if (!room) throw Error(Text("the room file " + uri_.str() + " holds no room"));
        if (!room->walkableArea()) {
            sendLog(NULL_WALKABLE_AREA, "isrn: " + isrn_.str() + "\n error: complete");
            controller_->cancelRoomChange();
            finish();
            return;
        }
        if (!room->placeableArea()) {
            auto copy =
                ObjectUtil::getInstance().copyObject(Value(std::static_pointer_cast<Object>(room->walkableArea())));
            room->setPlaceableArea(copy.as<ArrayCollection>());
        }
        room->setIsrn(isrn_);
        room_ = room;
        if (room->bundles())
            awaitBundles(room);
        else
            handOver();
    } catch (...) {
        // Outside bytes or the controller's set-up failed: the room change ends here.
        logger().warn("room {0} not loaded from {1}: {2}",
                      {Value(isrn_), Value(uri_), Value(Text(errorText(std::current_exception())))});
        // Bundles still awaited must not bring the cancelled room over later.
        handedOver_ = true;
        controller_->cancelRoomChange();
    }
    // Awaited bundles hold the loader through their responders.
    finish();
}

void World2RoomLoader::awaitBundles(const std::shared_ptr<World2RoomImpl>& room) {
    auto properties = Contexts::get(contexts::PropertyManager)->as<IPropertyManager>();
    auto self = std::static_pointer_cast<World2RoomLoader>(shared_from_this());
    for (const Value& name : room->bundles()->items()) {
        try {
            if (!name.isText()) throw Error(Text("the room file " + uri_.str() + " names a bundle that is no text"));
            properties.ensureBundle(name.asText());
        } catch (ItemPendingError& pending) {
            ++awaitedBundles_;
            // Arrived or failed, each awaited bundle counts once: a failing one does not hold the room back.
            pending.addResponder(makeResponder([self](const Value&) { self->bundleAnswered(); },
                                               [self](const Value&) { self->bundleAnswered(); }));
        }
    }
    if (awaitedBundles_ == 0) handOver();
}

void World2RoomLoader::bundleAnswered() {
    if (--awaitedBundles_ > 0) return;
    // This runs in a bundle's answer: a failing set-up must end the room change, not the loop.
    try {
        handOver();
    } catch (...) {
        logger().warn("room {0} not set up: {1}", {Value(isrn_), Value(Text(errorText(std::current_exception())))});
        controller_->cancelRoomChange();
    }
}

void World2RoomLoader::handOver() {
    if (handedOver_) return;
    handedOver_ = true;
    controller_->setRoom(room_);
}

void World2RoomLoader::failed(const std::string& errorText) {
    std::string lines = "isrn: " + isrn_.str();
    lines += "\ndomain: " + std::to_string(domainId_);
    lines += "\nuri: " + uri_.str();
    lines += "\nurl: " + (roomRef_ ? roomRef_->heldUrl().str() : std::string());
    lines += "\nerror: " + errorText;
    sendLog(CANNOT_LOAD, lines);
    controller_->cancelRoomChange();
    finish();
}

void World2RoomLoader::cancel() {
    handedOver_ = true;
    finish();
}

void World2RoomLoader::finish() {
    // Stops listening: later events of the request are ignored.
    listening_ = false;
    self_.reset();
}

void World2RoomLoader::sendLog(std::string_view shortMessage, const std::string& lines) const {
    std::string message = std::string(shortMessage) + "\nclass: World2RoomLoader";
    message += "\nprofileId: " + std::to_string(roommodel::signedOnProfileId());
    const Text version = Mapping::getInstance().runtimeVersion;
    if (!version.isNull() && !version.empty() && version != "unset") message += "\nruntime version: " + version.str();
    message += "\n" + lines;
    sendRecord(shortMessage, message, CORRUPT_ROOM_CODE, LogSeverity::Warning_VALUE);
}

void World2RoomLoader::sendRecord(std::string_view shortMessage, const std::string& message, std::string_view faultCode,
                                  std::string_view severity) {
    try {
        auto entry = std::make_shared<LogMessage>();
        entry->setShortMessage(Text(shortMessage));
        entry->setMessage(Text(message));
        entry->setFaultCode(Text(faultCode));
        entry->setLogSeverity(std::make_shared<LogSeverity>(Text(severity)));
        auto rpc = Contexts::get(contexts::RPCManager)->as<IRPCManager>();
        auto email = std::dynamic_pointer_cast<EmailService>(rpc.getRemoteService(Text(Services::EMAIL)));
        if (!email) throw Error(Text("no log service"));
        email->log(std::make_shared<FireAndForgetResponder>(), entry);
    } catch (const std::exception& e) {
        // What failed goes on all the same; only the server's record is lost.
        logger().warn("the log record {0} was not sent: {1}", {Value(Text(faultCode)), Value(Text(e.what()))});
    }
}

}  // namespace kalvo
