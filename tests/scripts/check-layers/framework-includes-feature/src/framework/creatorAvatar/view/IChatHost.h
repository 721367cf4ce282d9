#include "module/chat/IChat.h"
