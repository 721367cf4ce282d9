#include "module/chat/ChatPanel.h"
