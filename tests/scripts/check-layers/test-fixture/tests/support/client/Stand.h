#pragma once
#include "../../core/CoreHelper.h"
#include "Fixture.h"
