/*
 * Turns a page from normal to negative text by fading out the upper of two stacked text layers,
 * while an animation plays above the frame. Each start or stop first goes back to the same state:
 * sounds muted, animation released, normal text fully shown. A start then sets up the delayed fade
 * and fetches the animation, which is placed and attached when it arrives. The three layers are
 * built once, in load().
 */
#include "pages/special/SpecialPages.h"

#include "orv/PageCommonAssets.h"
#include "orv/PageUtils.h"
#include "pages/IllustrationFit.h"
#include "pages/IllustrationLoading.h"
#include "runtime/tween/Tweener.h"

namespace pages {

const IllustrationAssets Page078::kAssets{
    "Anime_Page078", Snapshot::None, {{"TextoAnime", 330}, {"TextoAnime.Sombras", 0}}};

Page078::~Page078() {
    // The tween's onComplete holds a bare pointer to the layer, which must not be used once the
    // page is gone.
    if (auto* layer = normalText()) rt::tweens().killTweensOf(layer);
    if (loader) loader->unload();
}

void Page078::load() {
    isSelection = false;
    const auto& boxes = row().textBoxes;
    // Layer 0: the negative text on the dark paper; layer 1: the normal text on its own
    // paper, covering it; layer 2: the frame, with the animation over it.
    layers.push_back(rt::make<rt::Sprite>());
    layers.push_back(makeTextLayer());
    layers.push_back(makeTextLayer());
    // Background i and text box i belong to layer i. Missing entries are skipped, and boxes past
    // the second are not shown.
    for (std::size_t i = 0; i < 2; ++i) {
        rt::Sprite* layer = layers[i].get();
        if (i < row().backgrounds.size()) {
            addBackgroundBookContainer(nullptr, layer, static_cast<unsigned>(row().backgrounds[i]));
        }
        if (i < boxes.size()) addTextBox(layer, boxes[i]);
    }
    addFrameBookContainer(orv::PageCommonAssets::Frame512, layers[2].get());
    orv::Page::load();
}

void Page078::playPage(bool play, bool rewind) {
    // Muting comes first because it reaches the clips through `anime`, which releaseAnimation()
    // clears.
    muteSounds();
    releaseAnimation();
    showNormalText();
    if (play) {
        if (auto* layer = normalText()) {
            rt::TweenOptions fade;
            fade.delay = NEGATIVE_AFTER;
            // Reached only if the fade runs out; showNormalText() undoes both the alpha and the
            // hiding.
            fade.onComplete = [layer] { layer->setVisible(false); };
            rt::tweens().to(layer, alive_.token(), NEGATIVE_FADE, {rt::prop::alpha(layers[1], 0)}, std::move(fade));
        }
        loader = fetchPageAnimation(kAssets.animationPath(), [this](const rt::MovieClipPtr& clip,
                                                                     const orv::LoaderPtr& handle) {
            animation_loaded(clip, handle);
        });
    }
    orv::Page::playPage(play, rewind);
}

void Page078::animation_loaded(const rt::MovieClipPtr& clip, const orv::LoaderPtr& handle) {
    loader = handle;
    anime = clip;
    const double w0 = clip->naturalWidth(), h0 = clip->naturalHeight();
    placeIllustration(*clip,
                      illustrationFit(w0, h0, kAnimationWidth, kAnimationHeight, pageWidth, pageHeight,
                                      appContainerScaleX),
                      w0, h0);
    clip->setDoubleClickEnabled(false);
    // The nested clip stops itself on reaching frame 330 instead of looping.
    if (auto shadows = clip->clip("TextoAnime")) shadows->setFrameCallback(330, [](rt::MovieClip& c) { c.stop(); });
    if (layers.size() > 2) layers[2]->addChild(clip);
}

void Page078::unload() {
    muteSounds();
    releaseAnimation();
    if (auto* layer = normalText()) rt::tweens().killTweensOf(layer);
    orv::Page::unload();
}

void Page078::muteSounds() {
    if (!anime) return;
    // Volume is set on the nested clips as well as on the root, and the innermost one is also
    // stopped.
    if (auto shadows = anime->clip("TextoAnime.Sombras")) {
        shadows->setSoundVolume(0);
        shadows->stop();
    }
    if (auto texto = anime->clip("TextoAnime")) texto->setSoundVolume(0);
    anime->setSoundVolume(0);
}

void Page078::releaseAnimation() {
    orv::PageUtils::removeAnimation(loader, anime);
    loader = nullptr;
    anime = nullptr;
}

void Page078::showNormalText() {
    rt::Sprite* layer = normalText();
    if (!layer) return;
    // Killed before the reset: a fade still waiting or running would take the alpha down again and
    // then hide the layer.
    rt::tweens().killTweensOf(layer);
    layer->setAlpha(1);
    layer->setVisible(true);
}

void Page078::describeState(rt::Json& out) const {
    // "playing" means only that the clip is attached and its loader not unloaded, so it is still
    // reported after the nested clip has stopped at frame 330. An attached clip whose loader is
    // gone counts as "halted".
    out["num"] = pageNum;
    out["anime"] = anime ? (loader && !loader->unloaded() ? "playing" : "halted")
                         : (loader && !loader->unloaded() ? "loading" : "none");
    if (anime) {
        if (auto texto = anime->clip("TextoAnime")) out["TextoAnime"] = texto->currentFrame();
    }
    if (const rt::Sprite* layer = normalText()) {
        out["normalText"] = rt::Json{{"visible", layer->visible()}, {"alpha", layer->alpha()}};
    }
}

}  // namespace pages
