#include "domain/Thing.h"
