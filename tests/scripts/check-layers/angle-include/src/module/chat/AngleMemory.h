#pragma once
#include <module/memory/IMemory.h>
