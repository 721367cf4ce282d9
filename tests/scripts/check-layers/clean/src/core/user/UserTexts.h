#include "texts/Texts.gen.h"
