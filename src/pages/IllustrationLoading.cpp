/*
 * Wraps the book's file loaders so that an exception thrown while opening a file becomes one
 * reported line and a null loader, and the calling page carries on.
 */
#include "pages/IllustrationLoading.h"

#include "pages/IllustrationAssets.h"

namespace pages {

orv::LoaderPtr fetchPageAnimation(const std::string& path, AnimationArrived arrived, std::function<void()> unavailable) {
    try {
        // The unavailable callback is copied into the call, not moved, because the catch below
        // still needs it when getAnimation throws.
        return orv::FileUtils::getAnimation(
            path,
            [arrived = std::move(arrived)](const rt::DisplayObjectPtr& content, const orv::LoaderPtr& handle) {
                if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(content)) arrived(clip, handle);
            },
            unavailable);
    } catch (const std::exception& e) {
        reportAssetProblem(e.what());
        if (unavailable) unavailable();
        return nullptr;
    }
}

orv::LoaderPtr fetchPagePicture(const std::string& path, orv::FileLoaded arrived) {
    try {
        return orv::FileUtils::getImage(path, std::move(arrived));
    } catch (const std::exception& e) {
        reportAssetProblem(e.what());
        return nullptr;
    }
}

}  // namespace pages
