#pragma once
#include "core/user/User.h"
