#pragma once

#include "domain/services/ProfileService.gen.h"
#include "support/client/RecordingServiceRpc.h"

namespace kalvo::testing {

// The remote-call manager as the profile cache sees it: its profile service only records.
using ProfileServiceRpc = RecordingServiceRpc<ProfileService>;

}  // namespace kalvo::testing
