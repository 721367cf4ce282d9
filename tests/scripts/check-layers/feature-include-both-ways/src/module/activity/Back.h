#include "module/alert/CentreData.h"
