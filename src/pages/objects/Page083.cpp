/*
 * Hangs two lanterns that swing when a touch on them is lifted, with a second animation laid over
 * them while the page plays. Each lantern goes round a cycle: armed with a lift listener, then
 * swinging on a stage frame listener that steps its Pendulum, then armed again when the swing dies
 * down. The arrays are indexed by lantern, so the two swing independently. Leaving the page stops
 * both and tweens them to their resting angles; the lantern animation stays loaded, while the
 * overlay is fetched anew at each start.
 */
#include <cmath>

#include "orv/FileUtils.h"
#include "orv/PageUtils.h"
#include "pages/IllustrationFit.h"
#include "pages/IllustrationLoading.h"
#include "pages/objects/ObjectPages.h"
#include "runtime/tween/Tweener.h"

namespace pages {

const IllustrationAssets Page083::kAssets{"Anime_Page083", Snapshot::None, {{"CAP1", 0}, {"CAP2", 0}}};
const IllustrationAssets Page083::kImpactAssets{"Anime_Page083Impact", Snapshot::None, {}};

Page083::~Page083() {
    // The frame listeners sit on the stage and capture this page, so they must not outlast it.
    for (int i = 0; i < 2; ++i) endSwing(i);
    if (loader) loader->unload();
    if (loaderImpact) loaderImpact->unload();
}

void Page083::load() {
    isSelection = false;
    // A row without sensors keeps the pager dimensions already set.
    if (!row().sensors.empty()) pagerPercentDimension = row().sensors;
    layers.push_back(rt::make<rt::Sprite>());  // the lanterns take touches
    layers.push_back(makeTextLayer());
    layers.push_back(makeTextLayer());
    for (int index : row().backgrounds) addBackgroundBookContainer(nullptr, layers[0].get(), static_cast<unsigned>(index));
    addTextBoxes(layers[1].get());
    addFrameBookContainer(PageCommonAssets::Frame512, layers[2].get());
    // Fetched once: the lanterns keep where they hang for as long as the page is loaded.
    loader = fetchPageAnimation(kAssets.animationPath(),
                                [this](const rt::MovieClipPtr& c, const orv::LoaderPtr& h) { animation_loaded(c, h); });
    orv::Page::load();
}

void Page083::animation_loaded(const rt::DisplayObjectPtr& content, const orv::LoaderPtr& handle) {
    anime = std::dynamic_pointer_cast<rt::MovieClip>(content);
    loader = handle;
    if (!anime || layers.empty()) return;
    const double w0 = anime->naturalWidth(), h0 = anime->naturalHeight();
    const Placement p =
        illustrationFit(w0, h0, kAnimationWidth, kAnimationHeight, pageWidth, pageHeight, appContainerScaleX);
    // A natural size of 0 leaves the scale alone instead of dividing by zero.
    if (w0 > 0) anime->setScaleX(p.width / w0);
    if (h0 > 0) anime->setScaleY(p.height / h0);
    // The fitted y is not used: with a fitted height of 800 the animation goes to y = -60.
    anime->setPosition(p.x, -0.075 * p.height);  // raised, so the post's top sits under the frame
    layers[0]->addChild(anime);
    if (auto c = cap(0)) c->setRotation(REST1);
    if (auto c = cap(1)) c->setRotation(REST2);
    restartIfRestored();
}

rt::MovieClipPtr Page083::cap(int i) const { return anime ? anime->clip(i == 0 ? "CAP1" : "CAP2") : nullptr; }

void Page083::releaseImpact() {
    // Also run before each new fetch, so starting the page twice in a row does not stack two
    // overlays.
    orv::PageUtils::removeAnimation(loaderImpact, animeImpact);
    loaderImpact = nullptr;
    animeImpact = nullptr;
}

void Page083::impact_loaded(const rt::DisplayObjectPtr& content, const orv::LoaderPtr& handle) {
    animeImpact = std::dynamic_pointer_cast<rt::MovieClip>(content);
    loaderImpact = handle;
    if (!animeImpact || layers.empty()) return;
    // Drawn in the page's own units: no fitting. It lies over the lanterns, so it must
    // let their touches through.
    animeImpact->setMouseEnabled(false);
    animeImpact->setMouseChildren(false);
    layers[0]->addChild(animeImpact);
}

void Page083::armRelease(int i) {
    auto c = cap(i);
    // An id that is not 0 means the lantern is already armed; a second listener would start two
    // swings from one lift.
    if (!c || upListeners_[i]) return;
    upListeners_[i] = c->addEventListener(rt::EventType::TOUCH_UP, [this, i](rt::Event& e) {
        e.stopPropagation();
        auto c = cap(i);
        if (!c || !stage) return;
        // Disarmed for the whole swing, so a lift during it does not restart the pendulum.
        disarm(i);
        pendulums[i].letGo();
        swinging[i] = true;
        frameListeners_[i] = stage->addEventListener(rt::EventType::ENTER_FRAME, [this, i](rt::Event&) {
            auto c = cap(i);
            if (!c) return endSwing(i);
            double r = c->rotation();
            // step() changes `r` in place. From -30 with gravity 1, the force becomes 30 / 150 =
            // 0.2 and the first frame moves the lantern to -29.8; from 60 the first frame gives
            // 59.6.
            const bool goesOn = pendulums[i].step(r);
            c->setRotation(r);
            if (!goesOn) {
                endSwing(i);
                armRelease(i);  // it can be let go again
            }
        });
    });
}

void Page083::disarm(int i) {
    if (auto c = cap(i); c && upListeners_[i]) c->removeEventListener(upListeners_[i]);
    upListeners_[i] = 0;
}

// Leaves the lantern at the angle it has reached. Callers decide what follows: arming again after
// a finished swing, or the tween to rest in playPage().
void Page083::endSwing(int i) {
    if (frameListeners_[i] && stage) stage->removeEventListener(frameListeners_[i]);
    frameListeners_[i] = 0;
    swinging[i] = false;
}

void Page083::playPage(bool play, bool rewind) {
    if (play) {
        // Until the lantern animation is there, nothing is armed and no overlay is fetched.
        if (anime) {
            releaseImpact();
            // A file that cannot be opened is named once, not at every visit.
            loaderImpact = fetchPageAnimation(
                kImpactAssets.animationPath(),
                [this](const rt::MovieClipPtr& c, const orv::LoaderPtr& h) { impact_loaded(c, h); });
            armRelease(0);
            armRelease(1);
        }
    } else {
        releaseImpact();
        if (anime) {
            const double rest[] = {REST1, REST2};
            for (int i = 0; i < 2; ++i) {
                // The swing must end before the tween starts, or both would set the rotation in
                // the same frames.
                endSwing(i);
                disarm(i);
                if (auto c = cap(i)) {
                    rt::tweens().killTweensOf(c.get());
                    rt::tweenTo(c, 1, {rt::prop::rotation(c, rest[i])});
                }
            }
        }
    }
    orv::Page::playPage(play, rewind);
}

void Page083::unload() {
    for (int i = 0; i < 2; ++i) {
        endSwing(i);
        // Needs `anime`, through which cap() finds the lantern, so it runs before the animation is
        // removed.
        disarm(i);
    }
    releaseImpact();
    orv::PageUtils::removeAnimation(loader, anime);
    loader = nullptr;
    anime = nullptr;
    orv::Page::unload();
}

void Page083::describeState(rt::Json& out) const {
    out["anime"] = anime != nullptr;
    out["impact"] = animeImpact != nullptr;
    for (int i = 0; i < 2; ++i) {
        auto c = cap(i);
        // A lantern that is not loaded is left out of the report. During a swing "swinging" is
        // true and "armed" is false.
        if (!c) continue;
        // Degrees to a thousandth.
        out[i == 0 ? "CAP1" : "CAP2"] = {{"rotation", std::round(c->rotation() * 1000) / 1000},
                                         {"swinging", swinging[i]},
                                         {"armed", upListeners_[i] != 0}};
    }
}

}  // namespace pages
