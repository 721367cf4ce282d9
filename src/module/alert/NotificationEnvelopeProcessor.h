#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "domain/content/SimpleEnvelopeProcessor.h"
#include "platform/value/Value.h"

namespace kalvo {

class IAlertCreator;
class IContextFacade;
class NotificationEnvelope;

// What the notification centre does with the envelopes of one message class. Every function
// gets the envelope; a preprocessor returns false to refuse it. Fields in constructor order.
class NotificationEnvelopeProcessor : public SimpleEnvelopeProcessor {
public:
    using Envelope = std::shared_ptr<NotificationEnvelope>;
    using PreProcessor = std::function<bool(const Envelope&)>;
    using EnvelopeFunction = std::function<void(const Envelope&)>;
    // Makes the alert strategy for a message, given the content and the centre's context facade.
    using AlertProvider =
        std::function<std::shared_ptr<IAlertCreator>(const Value& content, const std::shared_ptr<IContextFacade>&)>;

    NotificationEnvelopeProcessor(const ClassInfo& messageClass, std::vector<PreProcessor> preProcessors,
                                  std::vector<std::string_view> listTargets, Text idField, Text keyPrefix,
                                  AlertProvider alertProcessor = nullptr, EnvelopeFunction markRemoteFunction = nullptr,
                                  EnvelopeFunction markLocalFunction = nullptr,
                                  EnvelopeFunction blacklistChangedFunction = nullptr);

    const std::vector<PreProcessor>& preProcessors() const { return preProcessors_; }
    const Text& idField() const { return idField_; }
    const Text& keyPrefix() const { return keyPrefix_; }
    const AlertProvider& alertProcessor() const { return alertProcessor_; }
    const EnvelopeFunction& markRemoteFunction() const { return markRemoteFunction_; }
    const EnvelopeFunction& markLocalFunction() const { return markLocalFunction_; }
    const EnvelopeFunction& blacklistChangedFunction() const { return blacklistChangedFunction_; }

    // An alert provider that makes a T from the content and the facade.
    template <class T>
    static AlertProvider provider() {
        return
            [](const Value& content, const std::shared_ptr<IContextFacade>& facade) -> std::shared_ptr<IAlertCreator> {
                return std::make_shared<T>(content, facade);
            };
    }

private:
    std::vector<PreProcessor> preProcessors_;
    Text idField_;
    Text keyPrefix_;
    AlertProvider alertProcessor_;
    EnvelopeFunction markRemoteFunction_;
    EnvelopeFunction markLocalFunction_;
    EnvelopeFunction blacklistChangedFunction_;
};

}  // namespace kalvo
