/*
 * Draws a stretched picture with a caption centred over it. The size and the caption can change
 * independently, and either change lays the label out again from the stored width and height.
 */
#include "orv/SocialButton.h"

#include "orv/PageCommonAssets.h"

namespace orv {

namespace {
constexpr std::uint32_t kBone = 0xEFE6D2;            // lettering on dark paper
constexpr double kCaptionOfHeight = 0.42;            // letter size against the button's height
constexpr const char* kCaptionFace = "Bebas Neue";   // the book's title face
}  // namespace

SocialButton::SocialButton(const std::string& caption) {
    picture = rt::make<rt::Bitmap>(PageCommonAssets::SocialButton, true);
    addChild(picture);
    label = rt::make<rt::TextField>();
    label->setName("label");
    label->setSelectable(false);
    label->setWordWrap(false);
    label->setMultiline(false);
    label->setMouseEnabled(false);
    addChild(label);
    setButtonSize(naturalWidth(), naturalHeight());
    setCaption(caption);
}

double SocialButton::naturalWidth() const {
    const auto& p = PageCommonAssets::SocialButton;
    return p ? p->width() : 0;
}

double SocialButton::naturalHeight() const {
    const auto& p = PageCommonAssets::SocialButton;
    return p ? p->height() : 0;
}

// The scale is measured against the natural size: a picture 200 wide asked to be 300 gets 1.5.
// Without a picture the natural size is 0, so scaling is skipped to avoid dividing by zero, but
// the label still gets its box.
void SocialButton::setButtonSize(double width, double height) {
    width_ = width;
    height_ = height;
    if (naturalWidth() > 0 && naturalHeight() > 0) {
        picture->setScaleX(width / naturalWidth());
        picture->setScaleY(height / naturalHeight());
    }
    layOutLabel();
}

void SocialButton::setCaption(const std::string& caption) {
    label->setText(caption);
    layOutLabel();
}

std::string SocialButton::caption() const { return label->text(); }

void SocialButton::layOutLabel() {
    rt::TextFormat format;
    format.font = kCaptionFace;
    format.size = kCaptionOfHeight * height_;
    format.color = kBone;
    format.align = rt::TextAlign::Center;
    label->setDefaultTextFormat(format);
    label->setBoxSize(width_, height_);
    // Measured last, once font, size and box are set. For a button 100 high the letter size is 42;
    // a text height of 50 would put the label at 25.
    label->setPosition(0, (height_ - label->textHeight()) / 2);
}

}  // namespace orv
