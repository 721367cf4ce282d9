#include "platform/ui/Widget.h"
