/*
 * Stores what one message class needs in the notification centre: the base class takes the class
 * and its list targets, this one the rules, key parts and functions. The last four functions may
 * be empty, and MessagingMediator tests each before calling it.
 */
#include "module/alert/NotificationEnvelopeProcessor.h"

namespace kalvo {

NotificationEnvelopeProcessor::NotificationEnvelopeProcessor(
    const ClassInfo& messageClass, std::vector<PreProcessor> preProcessors, std::vector<std::string_view> listTargets,
    Text idField, Text keyPrefix, AlertProvider alertProcessor, EnvelopeFunction markRemoteFunction,
    EnvelopeFunction markLocalFunction, EnvelopeFunction blacklistChangedFunction)
    : SimpleEnvelopeProcessor(messageClass, std::move(listTargets)),
      preProcessors_(std::move(preProcessors)),
      idField_(std::move(idField)),
      keyPrefix_(std::move(keyPrefix)),
      alertProcessor_(std::move(alertProcessor)),
      markRemoteFunction_(std::move(markRemoteFunction)),
      markLocalFunction_(std::move(markLocalFunction)),
      blacklistChangedFunction_(std::move(blacklistChangedFunction)) {}

}  // namespace kalvo
