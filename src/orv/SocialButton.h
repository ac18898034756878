#pragma once
// A button of the credits and share boxes: the shared button picture with its caption
// in a text field named "label" laid over it. Its natural size is the picture's; a box
// sizes it with setWidth/setHeight, which stretch the picture and give the caption the
// whole face without distorting its letters.
#include <memory>
#include <string>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/text/TextField.h"

namespace orv {

class SocialButton : public rt::Sprite {
public:
    explicit SocialButton(const std::string& caption);

    double naturalWidth() const;
    double naturalHeight() const;
    void setButtonSize(double width, double height);
    double buttonWidth() const { return width_; }
    double buttonHeight() const { return height_; }

    void setCaption(const std::string& caption);
    std::string caption() const;

    rt::BitmapPtr picture;
    rt::TextFieldPtr label;

private:
    void layOutLabel();
    double width_ = 0, height_ = 0;
};

using SocialButtonPtr = std::shared_ptr<SocialButton>;

}  // namespace orv
