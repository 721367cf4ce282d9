/*
 * Stands in for the message centre in tests, keeping envelopes in a plain vector and its history
 * as lines of text. A test seeds envelopes and later reads both lists; the client goes through the
 * overridden methods, which change the same vector. Adding, removing and marking as read write a
 * log line, while creating, looking up and seeding leave none. Keys tie the operations together,
 * and a lookup walks the vector from the front.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/ClassObject.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo::testing {

// "com.kalvo::Alert" as its callers see it: the envelopes it holds, in order, and what it was
// asked as lines ("add <key>", "remove <key>", "read <key> remote|local").
class RecordingPostOffice : public ControllerMediator, public IMessagingPostOffice::Unbuilt {
public:
    static constexpr const char* CONTEXT = contexts::Alert.data();

    Text getMediatorName() const override { return Text("MessagingMediator"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IMessagingPostOffice::desc};
    }
    // Neither start nor disposal touches the records, so a test can still read them after the
    // mediator is disposed of.
    void initialize() override {}
    void dispose() override {}

    // An envelope the centre holds already (as loaded from the server).
    std::shared_ptr<NotificationEnvelope> hold(const std::shared_ptr<Object>& content, const std::string& key,
                                               bool read = false) {
        // Unlike an add, this neither logs nor replaces an envelope of the same key. After two
        // calls with key "a", find returns the first, and a removal of "a" takes out both.
        auto envelope = std::make_shared<NotificationEnvelope>();
        envelope->setContent(Value(content));
        envelope->setKey(Text(key));
        envelope->setIsRead(read);
        envelopes.push_back(envelope);
        return envelope;
    }
    std::shared_ptr<NotificationEnvelope> find(const std::string& key) const {
        for (const auto& e : envelopes)
            if (e->key().view() == key) return e;
        return nullptr;
    }

    std::shared_ptr<NotificationEnvelope> createNotificationEnvelope(std::shared_ptr<IMessage> content) override {
        auto envelope = std::make_shared<NotificationEnvelope>();
        // The new envelope has no key set here and is not stored; it joins the list only when it
        // is passed to addNotificationEnvelope. Content that is not an Object casts to a null
        // pointer.
        envelope->setContent(Value(std::dynamic_pointer_cast<Object>(content)));
        return envelope;
    }
    void addNotificationEnvelope(std::shared_ptr<NotificationEnvelope> envelope, bool) override {
        if (!envelope) return;
        log.push_back("add " + envelope->key().str());
        // A re-added key moves to the end: with a, b held, adding a leaves b, a. The by-value
        // parameter keeps the envelope alive even if it is the very one erased here.
        std::erase_if(envelopes, [&](const auto& e) { return e->key() == envelope->key(); });
        envelopes.push_back(envelope);
    }
    std::shared_ptr<NotificationEnvelope> retrieveNotificationEnvelope(Text key) override { return find(key.str()); }
    void removeNotificationEnvelope(Text key) override {
        // Logged before the lookup, so a request for an unknown key shows up too, though it
        // removes nothing.
        log.push_back("remove " + key.str());
        std::erase_if(envelopes, [&](const auto& e) { return e->key() == key; });
    }
    void markNotificationEnvelopeRead(Text key, bool tellServer) override {
        log.push_back("read " + key.str() + (tellServer ? " remote" : " local"));
        // An unknown key changes no envelope, but its line is already in the log.
        if (auto e = find(key.str())) e->setIsRead(true);
    }
    // The envelopes whose content is of exactly that class.
    std::shared_ptr<ArrayCollection> getNotificationEnvelopeForMessageType(std::shared_ptr<ClassObject> type,
                                                                           bool) override {
        auto list = std::make_shared<ArrayCollection>();
        for (const auto& e : envelopes) {
            // Classes are compared by the address of their ClassInfo, so content of a subclass
            // does not match. A null type gives an empty collection, not a null one.
            auto content = e->content().asObject();
            if (type && content && &content->classInfo() == &type->describedClass())
                list->addItem(Value(std::static_pointer_cast<Object>(e)));
        }
        return list;
    }

    std::vector<std::shared_ptr<NotificationEnvelope>> envelopes;
    std::vector<std::string> log;
};

}  // namespace kalvo::testing
