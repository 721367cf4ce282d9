#include "core/CoreHelper.h"
#include "core/user/User.h"
#include "support/client/Fixture.h"
