#include "framework/creatorAvatar/view/IAvatarView.h"
