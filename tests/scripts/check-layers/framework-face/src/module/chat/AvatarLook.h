#include "framework/creatorAvatar/view/AvatarView.h"
