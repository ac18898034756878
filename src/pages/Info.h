#pragma once
// The name entry screen: the reader is the story's lead character, so before the story
// proper begins the book asks for a name over a white page, stores it as typed and
// then fades away for good. Only a restart builds a new one.
//
// The animation holds a child `MenuIntro` drawn for the 1239 x 2200 page reference,
// with the field `nameprota`, the group `Sentences` (fields s1..s6, s8, s9) and the
// button `go` with its caption field `label`.
#include <functional>
#include <string>

#include "orv/Loader.h"
#include "runtime/clip/MovieClip.h"
#include "runtime/display/Sprite.h"
#include "runtime/host/Json.h"
#include "orv/Content.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Lifetime.h"

namespace orv {
class Content;
class Device;
class Pager;
class Status;
}  // namespace orv

namespace pages {

class Info {
public:
    static constexpr const char* ANIMATION = "assets/movieclips/Anime_Intro";
    static constexpr const char* ESTABLISHED = "USERNAME_REQUIRED_ESTABLISHED";
    // Characters (code points); typing past it is refused, so a stored name is never cut.
    static constexpr std::size_t MAX_NAME_LENGTH = orv::Content::MAX_NAME_LENGTH;
    static constexpr double FADE_SECONDS = 2;

    Info(rt::Sprite* topContainer, rt::Sprite* bookContainer, orv::Content* bookContent, orv::Status* status,
         orv::Pager* pager, orv::Device* device, unsigned pageWidth, unsigned pageHeight,
         std::function<void(const std::string&)> callbackFunction);
    // Takes the screen away with it; nothing it scheduled runs afterwards.
    ~Info();
    Info(const Info&) = delete;
    Info& operator=(const Info&) = delete;

    rt::SpritePtr container;   // none until the animation arrives, and after removal
    rt::TextFieldPtr inputName;
    // Told when a name has been stored, before the screen fades, so pages that show the
    // name can lay their text out again under it.
    std::function<void()> onNameStored;

    // A show that comes before the animation has arrived is kept and honoured when it
    // arrives; after removal, or when the animation cannot come, nothing happens.
    void show(bool _show, const std::string& name = "", rt::DisplayObjectPtr layerToShowInBackgorund = nullptr);
    void removeAnimation();
    // Runs the Go button's check: stores an acceptable name, or opens the alert.
    void confirm();

    // False once the screen is gone for good or its animation cannot come.
    bool canShow() const { return !removed_ && !failed_; }
    bool shown() const { return shown_; }
    bool alertOpen() const { return alertOpen_; }
    bool removed() const { return removed_; }
    // The robot's view: the field's text and the alert while the screen is up, else null.
    void describeState(rt::Json& state) const;

private:
    void animationLoaded(const rt::DisplayObjectPtr& content, const orv::LoaderPtr& from);
    void fillTexts(rt::MovieClip& menu);
    void placeholderGivesWay(rt::Event& e);
    void fadedOut();
    void failed();

    rt::Sprite* topContainer_;
    rt::Sprite* bookContainer_;
    orv::Content* bookContent_;
    orv::Status* status_;
    orv::Pager* pager_;
    orv::Device* device_;
    unsigned pageWidth_, pageHeight_;
    std::function<void(const std::string&)> callbackFunction_;

    rt::SpritePtr layers_[2];
    rt::MovieClipPtr anime_;
    rt::MovieClipPtr menu_;
    orv::LoaderPtr loader_;
    bool shown_ = false;
    bool hiding_ = false;
    bool alertOpen_ = false;
    bool removed_ = false;
    bool failed_ = false;  // the animation is missing or has no MenuIntro
    bool placeholderShown_ = false;  // the field still holds the untouched placeholder
    struct PendingShow {
        bool wanted = false;
        std::string name;
        rt::DisplayObjectPtr layer;
    } pending_;
    rt::Lifetime lifetime_;
};

}  // namespace pages
