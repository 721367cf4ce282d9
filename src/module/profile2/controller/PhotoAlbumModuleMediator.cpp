#include "module/profile2/Profile2.texts.h"
#include "module/profile2/controller/ProfilePageTabs.h"
#include "module/profile2/view/PhotoAlbumModuleComponent.h"

namespace kalvo {

namespace {

std::shared_ptr<platform::UIComponent> makeAlbum() {
    auto album = std::make_shared<PhotoAlbumModuleComponent>();
    // No service keeps album photos: the listing is empty, and there at once, so a photo handed
    // over is taken as soon as the tab shows.
    album->setFolderListing(std::make_shared<ArrayCollection>());
    return album;
}

}  // namespace

PhotoAlbumModuleMediator::PhotoAlbumModuleMediator()
    : ProfileModuleMediator(ModuleMediatorMappings::PHOTO_ALBUM_MODULE, texts::prfile::tab_photos) {}

std::shared_ptr<platform::UIComponent> PhotoAlbumModuleMediator::getViewComponent() {
    if (!album_) album_ = makeAlbum();
    return album_;
}

SocialNetworkPhotoAlbumModuleMediator::SocialNetworkPhotoAlbumModuleMediator()
    : ProfileModuleMediator(ModuleMediatorMappings::PHOTO_ALBUM_MODULE, texts::prfile::tab_photos) {}

std::shared_ptr<platform::UIComponent> SocialNetworkPhotoAlbumModuleMediator::getViewComponent() {
    if (!album_) album_ = makeAlbum();
    return album_;
}

}  // namespace kalvo
