// The strip, its markers and strokes, what the reading path shows of them, the glide to
// the current page and the drag under the finger.
#include "pages/PageMapBook.h"

#include <algorithm>
#include <cmath>

#include "orv/Device.h"
#include "orv/Path.h"
#include "orv/StoryGraph.h"
#include "pages/PageClasses.h"
#include "orv/PageCommonAssets.h"
#include "runtime/render/Render.h"
#include "runtime/tween/Tweener.h"

namespace pages {

namespace {

// Gives 0 for a missing picture or one without height, so widths worked out from it become 0
// instead of dividing by zero.
double ratioOf(const rt::BitmapDataPtr& picture) {
    return picture && picture->height() > 0 ? static_cast<double>(picture->width()) / picture->height() : 0;
}

// A strip picture smoothed to `height` once, with `turn` (in the picture's own pixels)
// applied: scrolling then copies pixels instead of filtering a scaled picture every frame.
rt::BitmapDataPtr drawStripPicture(const rt::BitmapDataPtr& picture, unsigned height, const rt::Matrix& turn) {
    const double scale = double(height) / picture->height();
    // The width is rounded to whole pixels and the horizontal scale is then taken from the rounded
    // width, so the picture fills its last column. A 301 x 200 picture at height 100 has scale 0.5
    // and width 150.5, rounded to 151, and is drawn at 151/301 across.
    const int width = std::max(1, static_cast<int>(std::lround(picture->width() * scale)));
    auto out = std::make_shared<rt::BitmapData>(width, static_cast<int>(height), true, 0x00000000);
    rt::Bitmap source(picture, true);
    rt::render::drawInto(*out, source, rt::Matrix::scaling(double(width) / picture->width(), scale).after(turn));
    return out;
}

// A restart builds the map again at the same height: the pictures drawn for the last map
// are kept (the shared pictures they come from live as long as the app).
rt::BitmapDataPtr stripPicture(const rt::BitmapDataPtr& picture, unsigned height, const rt::Matrix& turn = {}) {
    // Sizes of zero would divide by zero in drawStripPicture, so such a picture is handed back
    // undrawn.
    if (!picture || picture->width() <= 0 || picture->height() <= 0 || height == 0) return picture;
    struct Drawn {
        rt::BitmapDataPtr source;
        unsigned height;
        rt::Matrix turn;
        std::uint64_t version;
        rt::BitmapDataPtr picture;
    };
    static std::vector<Drawn> drawn;
    for (const auto& d : drawn) {
        if (d.source == picture && d.height == height && d.turn == turn && d.version == picture->version())
            return d.picture;
    }
    // On a miss, drawings for another height are dropped, and so are those whose source has a use
    // count of 1, which means this list is its last owner. Holding the source also keeps its
    // address from being reused by another picture while the entry lives.
    std::erase_if(drawn, [&](const Drawn& d) { return d.height != height || d.source.use_count() == 1; });
    drawn.push_back({picture, height, turn, picture->version(), drawStripPicture(picture, height, turn)});
    return drawn.back().picture;
}

rt::BitmapPtr stripPiece(const rt::BitmapDataPtr& picture, double x) {
    auto bitmap = rt::make<rt::Bitmap>(picture, true);
    bitmap->setPosition(x, 0);
    return bitmap;
}

}  // namespace

PageMapBook::PageMapBook(rt::Stage* stage, orv::Device* device, orv::Status* status, orv::Content* bookContent,
                         rt::Sprite* mapContainer, orv::Path* pathInfo,
                         const std::vector<const PageClass*>& pageClasses,
                         const std::vector<rt::BitmapPtr>* thumbPages, unsigned pageWidth, unsigned pageHeight,
                         orv::EventsCallback eventsMap)
    : stage_(stage),
      device_(device),
      status_(status),
      bookContent_(bookContent),
      mapContainer_(mapContainer),
      pathInfo_(pathInfo),
      pageClasses_(pageClasses),
      thumbPages_(thumbPages),
      eventsMap_(std::move(eventsMap)) {
    // The map is landscape on a portrait page, so the sides swap: a 768 x 1024 page gives DX 1024
    // and DY 768.
    DX = pageHeight;
    DY = pageWidth;
    mapPathContainer = rt::make<rt::Sprite>();
    mapPathContainer->setName("mapPathContainer");
    mapPathBackground = rt::make<rt::Sprite>();
    mapPathLinesContainer = rt::make<rt::Sprite>();
    mapPathNodesContainer = rt::make<rt::Sprite>();
    // Must come before paintAllNode(), which spreads the columns over the mapwidth set here;
    // mapheight is needed there too.
    makeBackground();
    mapPathContainer->addChild(mapPathBackground);
    mapheight = DY;

    textStyle.font = MAPPROGRESSFONTFACE;
    textStyle.size = MAPPROGRESSFONTSIZE / 100.0 * DY;
    textStyle.align = rt::TextAlign::Center;
    textStyle.color = MAPPROGRESSCOLOR;

    // The lines' container goes in first, so the strokes lie under the markers. Painting runs the
    // other way round, because paintAllLines() looks up the nodes it joins.
    mapPathContainer->addChild(mapPathLinesContainer);
    mapPathContainer->addChild(mapPathNodesContainer);
    paintAllNode();
    paintAllLines();

    // makeMenu() and makeProgress() both measure from menuWidth, so it is set before them.
    menuWidth = static_cast<unsigned>(MENUWIDTH / 100.0 * DX);
    mapMenuContainer = rt::make<rt::Sprite>();
    mapMenuContainer->setName("mapMenuContainer");
    mapTopContainer = rt::make<rt::Sprite>();
    mapTopContainer->setName("mapTopContainer");
    makeMenu();
    makeProgress();
    // They stay put while the strip scrolls under them: drawn once, then copied.
    mapMenuContainer->setCacheAsBitmap(true);
    mapTopContainer->setCacheAsBitmap(true);

    if (mapContainer_) {
        mapContainer_->addChild(mapPathContainer);
        mapContainer_->addChild(mapMenuContainer);
        mapContainer_->addChild(mapTopContainer);
    }
}

PageMapBook::~PageMapBook() {
    // Listeners and tweens hold this object or its sprites, so they are taken down before the
    // members go. creditsDragEnd() finds its block through animeCredits and therefore runs while
    // that is still set.
    touchEventsModeMap(false);
    terminateDrag();
    creditsDragEnd();
    rt::tweens().killTweensOf(mapPathContainer.get());
    if (animeCredits) {
        rt::tweens().killTweensOf(animeCredits.get());
        animeCredits->removeFromParent();
    }
    if (loaderCredits) loaderCredits->unload();
    // Lines first: they point at the nodes.
    lines.clear();
    nodes.clear();
    mapPathContainer->removeFromParent();
    mapMenuContainer->removeFromParent();
    mapTopContainer->removeFromParent();
}

void PageMapBook::makeBackground() {
    const auto& pieces = orv::PageCommonAssets::MapBook;
    const rt::BitmapDataPtr endPiece = pieces.size() > 0 ? pieces[0] : nullptr;
    const rt::BitmapDataPtr centrePiece = pieces.size() > 1 ? pieces[1] : nullptr;
    const double endWidth = ratioOf(endPiece) * DY;
    const double centreWidth = ratioOf(centrePiece) * DY;

    // Counts the centre pieces needed to reach MAPWIDTHSCALE times DX. The pieces overlap: the
    // ends advance the strip by 0.4 and 0.6 of their width, a centre piece by 0.7. With DX 1000
    // and both pieces 1000 wide, w starts at 400 + 600 = 1000 and needs 8 steps of 700 to pass
    // 6000, ending at 6600.
    unsigned w = static_cast<unsigned>(0.4 * endWidth);
    w = static_cast<unsigned>(w + 0.6 * endWidth);
    unsigned n = 0;
    // A centre piece too thin to add a pixel would never reach the length.
    if (0.7 * centreWidth >= 1) {
        while (w < MAPWIDTHSCALE * DX) {
            w = static_cast<unsigned>(w + 0.7 * centreWidth);
            ++n;
        }
    }

    const rt::BitmapDataPtr endDrawn = stripPicture(endPiece, DY);
    const rt::BitmapDataPtr centreDrawn = stripPicture(centrePiece, DY);
    // The right end is the end piece turned by half a turn.
    const rt::BitmapDataPtr turnedDrawn =
        endPiece ? stripPicture(endPiece, DY, {-1, 0, 0, -1, double(endPiece->width()), double(endPiece->height())})
                 : nullptr;
    unsigned p = 0;
    mapPathBackground->addChild(stripPiece(endDrawn, 0));
    p = static_cast<unsigned>(p + 0.4 * endWidth);
    for (unsigned i = 0; i < n; ++i) {
        mapPathBackground->addChild(stripPiece(centreDrawn, p));
        p = static_cast<unsigned>(p + 0.7 * centreWidth);
    }
    // The turned piece starts 0.4 of its width back, over the last centre piece. In the example p
    // is 6000, so it is placed at 5600 and ends at 6600, which is the mapwidth stored below.
    mapPathBackground->addChild(stripPiece(turnedDrawn, p - 0.4 * endWidth));
    p = static_cast<unsigned>(p + 0.6 * endWidth);
    mapwidth = p;
}

void PageMapBook::paintAllNode() {
    constexpr int C = orv::GEOMAP_COLUMNS, R = orv::GEOMAP_ROWS;
    // What is left for the columns after the side margins: a mapwidth of 6600 with DX 1000 loses
    // 400 + 250 and leaves 5950.
    const double columnSpan = mapwidth - DX * (MAPMARGINLEFT + MAPMARGINRIGHT) / 100.0;
    const double rowSpan = mapheight - DY * (MAPMARGINTOP + MAPMARGINBOTTOM) / 100.0;
    // C columns have C - 1 gaps between them. A span that is not positive gives a step of 0, as a
    // negative double must not be converted to unsigned.
    const unsigned cs = columnSpan > 0 ? static_cast<unsigned>(columnSpan / (C - 1)) : 0;
    const unsigned rs = rowSpan > 0 ? static_cast<unsigned>(rowSpan / (R - 1)) : 0;
    const auto radius = static_cast<unsigned>(MAPPOINTRADIO / 100.0 * DY);
    const auto& grid = pathInfo_->geoMap;
    for (int r = 0; r < R; ++r) {
        for (int c = 0; c < C; ++c) {
            const int page = grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            if (page == orv::GEOMAP_EMPTY) continue;
            // The first column stands half a step in from the left margin, while the rows start
            // right at the top margin.
            const auto x = static_cast<unsigned>(DX * MAPMARGINLEFT / 100.0 + cs / 2.0 + c * double(cs));
            const auto y = static_cast<unsigned>(DY * MAPMARGINTOP / 100.0 + r * double(rs));
            std::string kind = orv::PathNode::STANDARD;
            if (page == static_cast<int>(pathInfo_->INITIAL_PAGE_NUMBER)) {
                // Not probed: a throw-away intro page would call off the video check
                // of the intro page being shown.
                kind = orv::PathNode::START;
                makeStartButton(x, y);
            } else if (page >= 0 && page < static_cast<int>(pageClasses_.size()) &&
                       pageClasses_[static_cast<std::size_t>(page)]->probe()->isFail) {
                // The range test runs before the probe, so a page number outside pageClasses_
                // keeps the standard marker.
                kind = orv::PathNode::IS_FAIL;
            }
            auto node = std::make_unique<orv::PathNode>(
                mapPathNodesContainer.get(), x, y, radius, kind, page,
                [this](const std::string& event, orv::PathNode& tapped) { nodeEvent(event, tapped); });
            node->paint();
            // Markers start hidden; updateVisiblePath() shows those on the reading path.
            node->setVisible(false);
            nodes.push_back(std::move(node));
        }
    }
}

// Makes one line per edge of the story graph whose two pages both have a marker; other edges are
// skipped. The lines hold plain pointers to the nodes, so no node may be destroyed while a line to
// it exists.
void PageMapBook::paintAllLines() {
    // Whole-number arithmetic: 4 * 768 / 100 gives 30.
    const auto width = static_cast<unsigned>(MAPLINEWIDTH * DY / 100);
    for (const auto& node : nodes) {
        if (node->pageNum < 0 || node->pageNum >= static_cast<int>(pathInfo_->paths.size())) continue;
        for (int successor : pathInfo_->paths[static_cast<std::size_t>(node->pageNum)]) {
            orv::PathNode* to = getNodeByPageNum(successor);
            if (!to) continue;
            auto line = std::make_unique<orv::PathLine>(mapPathLinesContainer.get(), node.get(), to);
            line->paint(width);
            line->setVisible(false);
            lines.push_back(std::move(line));
        }
    }
}

// Searches in grid order and returns the first match, or null when the page has no marker, which
// callers must check.
orv::PathNode* PageMapBook::getNodeByPageNum(int pageNum) const {
    for (const auto& node : nodes) {
        if (node->pageNum == pageNum) return node.get();
    }
    return nullptr;
}

void PageMapBook::nodeEvent(const std::string& event, orv::PathNode& node) {
    if (!eventsMap_) return;
    orv::EventData data;
    data.node = &node;
    data.source = node.container().get();
    eventsMap_(event, data);
}

// Brings the map up to date with pathInfo_. Nodes are handled before lines, since a line shows
// just when both its ends do, and before calculateMaxXNode(), which measures the visible nodes. A
// node already shown is not hidden here.
void PageMapBook::updateVisiblePath() {
    unsigned count = 0;
    for (const auto& node : nodes) {
        if (!pathInfo_->onCurrentPath(node->pageNum)) continue;
        if (!node->visible()) node->setVisible(true);
        ++count;
    }
    const int initial = static_cast<int>(pathInfo_->INITIAL_PAGE_NUMBER);
    for (const auto& line : lines) {
        // Strokes leading back to the initial page stay hidden even when both ends are visible.
        line->setVisible(line->nodeOrigin->visible() && line->nodeFinal->visible() &&
                         line->nodeFinal->pageNum != initial);
    }
    // A hidden map shows no tap; the shell turns them on when it shows the map.
    if (!touchesOn_) {
        for (const auto& node : nodes) node->eventsUp(false);
    }
    // Rounded down: 30 of 121 markers give 24. Without nodes the result is 0 and the division is
    // skipped.
    const auto percent = nodes.empty() ? 0u : static_cast<unsigned>(std::floor(100.0 * count / nodes.size()));
    setProgressPercent(percent);
    nodeSelect(pathInfo_->currentPageNum);
    calculateMaxXNode();
}

// Highlights the marker of pageNum, but moves the strip to the marker of the current page, which
// may be another one. If pageNum has no marker, the earlier highlight stays.
void PageMapBook::nodeSelect(int pageNum) {
    if (orv::PathNode* node = getNodeByPageNum(pageNum)) {
        if (lastNodeSelected) lastNodeSelected->select(false);
        node->select(true);
        lastNodeSelected = node;
    }
    const orv::PathNode* current = getNodeByPageNum(pathInfo_->currentPageNum);
    if (!current) return;
    // Brings the marker to three menu widths from the left edge, without pulling the strip's start
    // into view past 0. With menuWidth 250, a marker at 2000 gives 750 - 2000 = -1250, and one at
    // 500 would give 250, so the strip stays at 0.
    const double target = std::min(0.0, 3.0 * menuWidth - current->x);
    rt::tweens().killTweensOf(mapPathContainer.get());
    // Nobody sees a hidden strip glide: it is simply where the glide would end.
    if (!mapContainer_ || !mapContainer_->visible()) {
        mapPathContainer->setX(target);
        return;
    }
    rt::TweenOptions opts;
    opts.delay = 1;
    opts.ease = rt::Ease::ExpoOut;
    moveStrip(target, 2, std::move(opts));
}

// The strip stands on whole pixels: a picture between two pixels costs a filtered draw.
void PageMapBook::moveStrip(double x, double seconds, rt::TweenOptions opts) {
    // Rounding sits in the setter, so each step of the tween lands on a whole pixel as well as the
    // end. The lambdas hold a plain pointer to the strip; the destructor kills the strip's tweens
    // before releasing it.
    rt::Sprite* strip = mapPathContainer.get();
    rt::TweenProp prop{[strip] { return strip->x(); }, [strip](double v) { strip->setX(std::round(v)); }, x};
    rt::tweens().to(strip, lifetime_.token(), seconds, {std::move(prop)}, std::move(opts));
}

// Sets the limit that performDrag() checks, from the visible marker furthest to the right. With
// menuWidth 250 and that marker at 4000, MaxXNode is 750 - 4000 = -3250.
void PageMapBook::calculateMaxXNode() {
    double furthest = 0;
    bool any = false;
    for (const auto& node : nodes) {
        if (!node->visible()) continue;
        furthest = any ? std::max(furthest, double(node->x)) : double(node->x);
        any = true;
    }
    MaxXNode = 3.0 * menuWidth - (any ? furthest : 0);
}

void PageMapBook::show(bool visible) {
    if (mapContainer_) mapContainer_->setVisible(visible);
    touchEventsModeMap(visible);
}

// Switches the map's touch listeners on or off. A listener id of 0 means not attached, so
// repeating a call adds or removes nothing twice.
void PageMapBook::touchEventsModeMap(bool activar) {
    touchesOn_ = activar;
    if (activar && !stripDownListener_) {
        stripDownListener_ = mapPathContainer->addEventListener(rt::EventType::TOUCH_DOWN, [this](rt::Event& e) {
            if (auto* touch = dynamic_cast<rt::TouchEvent*>(&e)) initiateDrag(touch->stageY);
        });
    } else if (!activar && stripDownListener_) {
        mapPathContainer->removeEventListener(stripDownListener_);
        stripDownListener_ = 0;
        // A drag may be under way when the map is hidden, so its move and release listeners go
        // too.
        terminateDrag();
    }
    // Visibility is read at the moment of the call: a marker that is hidden now is told to take no
    // taps.
    for (const auto& node : nodes) node->eventsUp(activar && node->visible());
    for (auto& entry : menuButtons_) {
        if (activar && !entry.listener) {
            rt::Sprite* button = entry.button;
            entry.listener = button->addEventListener(rt::EventType::TOUCH_TAP, [this, button](rt::Event& e) {
                e.stopPropagation();
                menuTap(*button);
            });
        } else if (!activar && entry.listener) {
            entry.button->removeEventListener(entry.listener);
            entry.listener = 0;
        }
    }
}

void PageMapBook::initiateDrag(double touchY) {
    const bool left = device_ && device_->deviceOrientation == "rotatedLeft";
    // Keeps the distance between strip and finger. The map lies sideways on the stage, so the
    // finger's stageY moves the strip's x, with its sign set by the side the device is turned to.
    // With the strip at -300 and a touch at 200, rotatedLeft gives -500 and otherwise -100; moving
    // to 250 then gives -250 or -350.
    offset = left ? mapPathContainer->x() - touchY : mapPathContainer->x() + touchY;
    if (!stripMoveListener_) {
        stripMoveListener_ = mapPathContainer->addEventListener(rt::EventType::TOUCH_MOVE, [this](rt::Event& e) {
            if (auto* touch = dynamic_cast<rt::TouchEvent*>(&e)) performDrag(touch->stageY);
        });
    }
    if (!stageUpListener_ && stage_) {
        // Listens on the stage, so a finger lifted outside the strip ends the drag as well.
        stageUpListener_ = stage_->addEventListener(rt::EventType::TOUCH_UP, [this](rt::Event&) { terminateDrag(); });
    }
}

void PageMapBook::performDrag(double touchY) {
    const bool left = device_ && device_->deviceOrientation == "rotatedLeft";
    double t = left ? touchY + offset : offset - touchY;
    if (t > 0) {
        t = 0;
    } else if (t < double(DX) - double(mapwidth)) {
        // The sizes are unsigned and mapwidth is normally the larger, so they are converted before
        // subtracting; otherwise the result would wrap. With DX 1000 and mapwidth 6600 the
        // furthest position is -5600.
        t = double(DX) - double(mapwidth);
    }
    // A position at or past the limit is ignored, not clamped, and the strip finishes the move it
    // had: with MaxXNode -3250, a drag to -3300 does nothing.
    if (t <= MaxXNode) return;
    // Each finger move replaces the running tween, so the strip follows with a one-second glide
    // and two tweens never compete for x.
    rt::tweens().killTweensOf(mapPathContainer.get());
    moveStrip(t, 1, {});
}

void PageMapBook::terminateDrag() {
    if (stripMoveListener_) mapPathContainer->removeEventListener(stripMoveListener_);
    if (stageUpListener_ && stage_) stage_->removeEventListener(stageUpListener_);
    // Zeroing the ids makes a second call harmless and lets the next initiateDrag() attach afresh.
    stripMoveListener_ = stageUpListener_ = 0;
}

}  // namespace pages
