#include "creatorAvatar/view/IAvatarView.h"
