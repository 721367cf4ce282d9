/*
 * Hands out a runtime's settings through its lazy store, with a factory that supplies the
 * defaults.
 */
#include "platform/remoting/RemotingSettings.h"

#include <memory>

#include "platform/value/Runtime.h"

namespace kalvo::platform {

RemotingSettings& RemotingSettings::of(Runtime& runtime) {
    return runtime.lazy<RemotingSettings>([] { return std::make_shared<RemotingSettings>(); });
}

}  // namespace kalvo::platform
