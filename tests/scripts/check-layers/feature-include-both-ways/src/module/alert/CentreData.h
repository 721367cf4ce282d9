#include "module/activity/StreamModel.h"
