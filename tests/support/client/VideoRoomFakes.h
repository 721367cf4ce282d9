/*
 * Stands in for the remote side of the video rooms: nothing is sent, and a test plays the server
 * by hand. Service stubs built here point back to the same object, so their calls end up in its
 * records, each with the responder that waits for an answer. The room channel works alike: handler
 * maps and subtopic callbacks are stored on registration, then driven by deliver and acknowledge.
 * A test therefore lets the client act first, then looks up what it asked for and replies.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "callproxy/interfaces/core/Core.gen.h"
#include "core/rpc/MessageHandlerDescriptor.h"
#include "domain/services/CallerServices.gen.h"
#include "domain/services/Services.gen.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/MessageEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo::testing {

// "com.kalvo::RPCManager" for the video screens: room-bound VideoRoomService stubs and the
// EmailService stub, whose calls it records, and the room channel's handler maps and subtopics
// (acknowledged when the test says).
class VideoRoomRpc : public ControllerMediator, public IRPCManager::Unbuilt, public IMessagingManager::Unbuilt {
public:
    struct Call {
        std::string service;
        std::string method;
        std::vector<Value> args;
        std::shared_ptr<IResponder> responder;

        // Wraps the value in the event type that a responder expects for a success; fail does the
        // same for a fault, with only the code chosen by the test.
        void answer(Value result) const {
            responder->result(Value(std::make_shared<platform::ResultEvent>(std::move(result), nullptr, nullptr)));
        }
        void fail(const char* code) const {
            responder->fault(Value(std::make_shared<platform::FaultEvent>(
                std::make_shared<platform::Fault>(Text(code), Text("refused"), Text("detail")), nullptr, nullptr)));
        }
    };
    struct Subscription {
        std::string room;
        std::string subtopic;
        std::shared_ptr<Function> onAcknowledged;
    };

    Text getMediatorName() const override { return Text("VideoRoomRpc"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IRPCManager::desc, &IMessagingManager::desc};
    }
    void initialize() override {}
    void dispose() override {}

    std::shared_ptr<IKalvoService> getRemoteService(Text name) override {
        const std::string full = name.str();
        // A name may carry an argument in parentheses. Without one, open is npos and the substr
        // below yields the whole name.
        const auto open = full.find('(');
        std::shared_ptr<KalvoService> stub;
        if (full.substr(0, open) == VideoRoomService::NAME) stub = std::make_shared<VideoRoomService>();
        if (full == EmailService::NAME) stub = std::make_shared<EmailService>();
        if (!stub) return nullptr;
        // The stub gets only a weak pointer back, so it doesn't keep this object alive.
        // shared_from_this requires that a shared_ptr already owns this object.
        stub->setRPCManager(std::weak_ptr<IRPCManager>(std::dynamic_pointer_cast<IRPCManager>(shared_from_this())));
        // Takes what stands between the parentheses: for "S(abc)" open is 1 and the size 6, so 3
        // characters from index 2 give "abc".
        if (open != std::string::npos) stub->setServiceIsrn(Text(full.substr(open + 1, full.size() - open - 2)));
        return stub;
    }
    void callRemoteMethod(Text service, Text method, std::shared_ptr<IResponder> responder, Args args) override {
        // The arguments are copied into a vector of their own, so the record can be read after the
        // caller's argument list is gone.
        calls.push_back({service.str(), method.str(), std::vector<Value>(args.begin(), args.end()), responder});
    }
    void callRemoteMethodUninterceptable(Text service, Text method, std::shared_ptr<IResponder> responder,
                                         Args args) override {
        callRemoteMethod(std::move(service), std::move(method), std::move(responder), args);
    }
    void addRoomHandlers(Text room, std::shared_ptr<Object> handlers) override {
        log.push_back("addRoomHandlers " + room.str());
        maps.push_back(handlers);
    }
    void removeRoomHandlers(Text room, std::shared_ptr<Object> handlers) override {
        log.push_back("removeRoomHandlers " + room.str());
        // Compares pointers, not contents, and drops every entry for that map, even if it was
        // added more than once.
        std::erase(maps, handlers);
    }
    void addRoomSubtopic(Text room, Text subtopic, std::shared_ptr<Function> onAcknowledged) override {
        log.push_back("addRoomSubtopic " + room.str() + " " + subtopic.str());
        subscriptions.push_back({room.str(), subtopic.str(), std::move(onAcknowledged)});
    }
    void removeRoomSubtopic(Text room, Text subtopic) override {
        // Only logged: the entry stays in subscriptions, so a later acknowledge still calls its
        // callback.
        log.push_back("removeRoomSubtopic " + room.str() + " " + subtopic.str());
    }

    // Acknowledges every subscription made so far.
    void acknowledge() {
        // Iterates over a copy, because a callback may subscribe again and so reallocate the
        // member vector. Entries aren't cleared, so a second call acknowledges them again.
        for (const auto& s : std::vector(subscriptions))
            if (s.onAcknowledged) s.onAcknowledged->call({});
    }
    // A video room message as the room channel hands it to the registered maps.
    void deliver(const std::string& subtopic, const char* name, ValueList params) {
        auto body = makeObject();
        body->set(Text("messageName"), Value(Text(name)));
        body->set(Text("messageParams"), Value(makeArray(std::move(params))));
        auto message = std::make_shared<platform::AsyncMessage>();
        message->setHeader("KalvoType", Value(Text("com.kalvo.service.videoroom.VideoRoomMessage")));
        // The subtopic travels only as a header; it doesn't select among the maps, which all get
        // the message if they have a handler for its type.
        message->setHeader(platform::AsyncMessage::SUBTOPIC_HEADER, Value(Text(subtopic)));
        message->body = Value(body);
        auto event = std::make_shared<platform::MessageEvent>(Text(platform::MessageEvent::MESSAGE), message);
        // A copy again, since a handler may add or remove maps while the message is being
        // delivered.
        for (const auto& map : std::vector(maps))
            if (auto handler =
                    MessageHandlerDescriptor::handlerOf(map->get("com.kalvo.service.videoroom.VideoRoomMessage"))) {
                const Value args[] = {Value(std::static_pointer_cast<Object>(event))};
                handler->call(Args(args, 1));
            }
    }
    // The recorded calls of one method, in order.
    std::vector<Call> of(const std::string& method) const {
        // The copies share their responders with the records, so answering one reaches the
        // original caller. The service name isn't compared.
        std::vector<Call> out;
        for (const auto& c : calls)
            if (c.method == method) out.push_back(c);
        return out;
    }

    std::vector<Call> calls;
    // Keeps handler and subtopic changes in one sequence, so a test can check their relative
    // order; remote calls are kept apart in calls.
    std::vector<std::string> log;
    std::vector<std::shared_ptr<Object>> maps;
    std::vector<Subscription> subscriptions;
};

}  // namespace kalvo::testing
