#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/value/Object.h"
#include "platform/value/Text.h"

namespace kalvo {

class ResourceRefImpl;
class World2RoomImpl;
class World2RoomControllerBase;
namespace platform {
class URLLoader;
}

// Loads one room file ("object:<roomBasePath>/Room") for a room change and hands the room model
// to the controller, or cancels the change when the file cannot be fetched or is not a room.
// The file is fetched with a plain URL loader, outside the shared loading queue, and its public
// URL is resolved afresh for every load. A loader serves exactly one load; it keeps itself alive
// until its request and the property bundles it waits for have answered.
class World2RoomLoader : public Object {
public:
    static constexpr std::string_view CORRUPT_ROOM_CODE = "IllegalState.CorruptRoom";
    static constexpr std::string_view NULL_WALKABLE_AREA = "Error corrupt room null walkable area";
    static constexpr std::string_view CANNOT_LOAD = "Error corrupt room cannot load from orep";

    // Starts the load at once. The version is accepted and not used: the room file's request
    // carries no version of its own.
    static std::shared_ptr<World2RoomLoader> load(std::shared_ptr<World2RoomControllerBase> controller, Text isrn,
                                                  Text uri, Text version, int32_t domainId);
    // The repository name of the room file under a room's base path.
    static Text roomFileName(const Text& roomBasePath);

    // Sends one record to the server log ("EmailService"), answer ignored; a record that cannot
    // be sent is only traced. Shared by the room change's parts.
    static void sendRecord(std::string_view shortMessage, const std::string& message, std::string_view faultCode,
                           std::string_view severity);

    ~World2RoomLoader() override;

    // Ends a load whose controller has gone: nothing more reaches the controller, and the
    // pending request's hold on the loader is let go.
    void cancel();

    World2RoomLoader(std::shared_ptr<World2RoomControllerBase> controller, Text isrn, Text uri, int32_t domainId);

private:
    void start();
    void completed();
    void failed(const std::string& errorText);
    // Property bundles the room names; hands the room over once none is awaited.
    void awaitBundles(const std::shared_ptr<World2RoomImpl>& room);
    void bundleAnswered();
    void handOver();
    void sendLog(std::string_view shortMessage, const std::string& lines) const;
    void finish();

    std::shared_ptr<World2RoomControllerBase> controller_;
    Text isrn_;
    Text uri_;
    int32_t domainId_ = 0;
    std::shared_ptr<ResourceRefImpl> roomRef_;
    std::shared_ptr<platform::URLLoader> urlLoader_;
    std::shared_ptr<World2RoomImpl> room_;
    int awaitedBundles_ = 0;
    bool handedOver_ = false;
    bool listening_ = true;
    std::shared_ptr<World2RoomLoader> self_;  // the pending request's hold on the loader
};

}  // namespace kalvo
