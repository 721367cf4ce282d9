#include "platform/value/Value.h"
