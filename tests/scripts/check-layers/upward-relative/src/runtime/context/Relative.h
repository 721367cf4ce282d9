#include "../../core/user/User.h"
