#pragma once
// The two-way choice at a fork: two option texts side by side in a band along the
// bottom of the page. Tapping one chooses the page that follows; the other option
// fades under a patch of page background and the sheet will lead to the chosen page.
#include <array>
#include <string>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/text/TextField.h"

namespace orv {

class Page;
class SoundControl;

class SelectionBinary {
public:
    static constexpr double HEIGHT_PERCENT = 31.5;  // of the page height, down to its bottom
    static constexpr double FADE_SECONDS = 1;
    static constexpr const char* SELECTION_SOUND = "assets/sounds/selection.mp3";

    // yDesp moves texts and ornament down by that percent of the page height; yDespText
    // moves the texts further below the ornament. The page must have its book text.
    SelectionBinary(Page& page, const std::array<std::string, 2>& texts, std::array<int, 2> defaultPageNum,
                    SoundControl* soundcontrol, double yDesp = 0, bool addCenefa = true, double yDespText = 10,
                    bool whiteCenefa = false, bool blackBackground = false);
    ~SelectionBinary();
    SelectionBinary(const SelectionBinary&) = delete;
    SelectionBinary& operator=(const SelectionBinary&) = delete;

    Page& page;
    std::array<int, 2> defaultPageNum;  // chosen by the left option, by the right option
    SoundControl* soundcontrol;
    rt::SpritePtr container = rt::make<rt::Sprite>();

    // No option chosen: both covers fade away.
    void unselectAll();
    // Marks the option that leads to pageNum as chosen, without sound, fade of the other
    // cover or a new next page (the caller recomputes it).
    void selectWhenPage(unsigned pageNum);

    // For tests and the robot's eye: what each side shows.
    const rt::SpritePtr& leftSensor() const { return leftSensor_; }
    const rt::SpritePtr& rightSensor() const { return rightSensor_; }
    const rt::BitmapPtr& leftCover() const { return leftCover_; }
    const rt::BitmapPtr& rightCover() const { return rightCover_; }
    const rt::TextFieldPtr& leftText() const { return leftText_; }
    const rt::TextFieldPtr& rightText() const { return rightText_; }
    const rt::BitmapPtr& cenefa() const { return cenefa_; }  // null without the ornament

private:
    enum Side { LEFT = 0, RIGHT = 1 };
    rt::TextFieldPtr makeText(const std::string& text, double leftMargin, double topMargin) const;
    rt::SpritePtr makeSensor(rt::BitmapPtr& cover, Side side, bool blackBackground);
    void choose(Side side);
    static void fadeCover(const rt::BitmapPtr& cover, double alpha, double seconds);

    rt::TextFieldPtr leftText_, rightText_;
    rt::BitmapPtr leftCover_, rightCover_;
    rt::SpritePtr leftSensor_, rightSensor_;
    rt::BitmapPtr cenefa_;
};

}  // namespace orv
