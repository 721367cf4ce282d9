#include "core/CoreHelper.h"
#include "support/client/Fixture.h"
