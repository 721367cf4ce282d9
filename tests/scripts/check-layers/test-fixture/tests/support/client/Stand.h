#pragma once
#include "Fixture.h"
#include "../../core/CoreHelper.h"
