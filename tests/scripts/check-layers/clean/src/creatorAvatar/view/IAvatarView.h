#include "uikit/Button.h"
