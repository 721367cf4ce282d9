#include "creatorAvatar/view/AvatarView.h"
