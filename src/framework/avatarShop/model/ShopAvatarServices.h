#pragma once

#include <cstdint>
#include <memory>

namespace kalvo {

class IKalvoRPCManager;

namespace shopavatar {

// The remote-call manager member itself, through which stubs and stores send; null without one.
std::shared_ptr<IKalvoRPCManager> rpcManager();
// The signed-on user's profile id; 0 without one.
int32_t ownProfileId();

}  // namespace shopavatar
}  // namespace kalvo
