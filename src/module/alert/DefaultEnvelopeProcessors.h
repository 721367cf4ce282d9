#pragma once

#include <memory>

namespace kalvo {

class MessagingMediator;

// Registers the processor of every message class the notification centre keeps with the post
// office (registerEnvelopeProcessor). The rules reach the own user, the centre's context and
// the other contexts through the post office, which they hold weakly.
void registerDefaultEnvelopeProcessors(const std::shared_ptr<MessagingMediator>& postOffice);

}  // namespace kalvo
