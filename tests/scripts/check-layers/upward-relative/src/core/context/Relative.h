#include "../user/User.h"
