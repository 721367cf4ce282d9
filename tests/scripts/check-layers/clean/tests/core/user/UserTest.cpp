#include "core/CoreHelper.h"
#include "support/client/Fixture.h"
#include "core/user/User.h"
