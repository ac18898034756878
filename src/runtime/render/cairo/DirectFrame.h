#pragma once
// The parts of a screen frame drawn straight into its pixels by the span routines
// instead of through Cairo: opaque pictures (placed at whole pixels, or turned and
// scaled) and linear-gradient rectangles, each cut by its clip polygon. Planned
// before the frame is drawn, in drawing order, so that nothing is drawn where an
// opaque picture drawn later covers it wholly, the background included. Only what
// changed since the frame before on the same screen is painted again: the items
// whose pictures, placements or clips changed, and the boxes of the parts Cairo
// draws whose content or placement changed (Cairo kept to those pixels).
#include <cairo.h>

#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/render/raster/Painters.h"
#include "runtime/render/raster/Spans.h"

namespace rt::render {

class BitmapCache;

struct DirectItem {
    const DisplayObject* object = nullptr;
    raster::Region region;
    // Where within the region every pixel is replaced (target pixels); none when
    // the painter lays anything over what is there.
    std::optional<IntRect> cover;
    std::variant<raster::CopyPainter, raster::SamplePainter, raster::GradientPainter, raster::VeilPainter> painter;
    // The pixels the painter reads, kept alive while the next frame compares its
    // items with these, and their version.
    std::shared_ptr<const void> source;
    std::uint64_t sourceVersion = 0;
    // When the source is a cached picture: it tells which of its rows a drawing of it
    // in part changed, so that only those are painted again.
    const BitmapCache* picture = nullptr;
};

// Something Cairo draws (an object and what it holds, or only its own drawing), known
// again in the next frame by its object and key; it draws nowhere outside `box`.
struct CairoPart {
    const DisplayObject* object = nullptr;
    std::uint64_t key = 0;
    IntRect box;  // target pixels, within the screen
    std::size_t itemsBefore = 0;  // the items added before it: its place in the drawing order
};

// Each item's spans over all rows: row y's are spans[rowStart[y] .. rowStart[y + 1]),
// each with its pixels (found once: damage, covers and painting all ask for them).
struct ItemSpans {
    std::vector<raster::Span> spans;
    std::vector<raster::SpanPixels> pixels;
    std::vector<std::uint32_t> rowStart;
    std::span<const raster::Span> row(int y) const {
        return {spans.data() + rowStart[std::size_t(y)], spans.data() + rowStart[std::size_t(y) + 1]};
    }
    std::span<const raster::SpanPixels> rowPixels(int y) const {
        return {pixels.data() + rowStart[std::size_t(y)], pixels.data() + rowStart[std::size_t(y) + 1]};
    }
};

// The topmost thing `root` draws when it is a rectangle of one opaque colour covering
// [0, width) x [0, height) of the root's pixels: then nothing under it shows.
const DisplayObject* coveringCurtain(const DisplayObject& root, int width, int height);
// How long a frame under such a curtain spends making ready what it will show.
inline constexpr auto kCurtainPreparation = std::chrono::milliseconds(2);

// Whether frames painting many rows paint bands of them on several threads (on unless
// turned off: a test compares both); returns what it was. The pixels are the same.
bool paintInBands(bool on);

class DirectFrame {
public:
    // `target` is opaque and `surface` is Cairo's view of it.
    DirectFrame(BitmapData& target, cairo_surface_t* surface);
    ~DirectFrame();
    DirectFrame(const DirectFrame&) = delete;
    DirectFrame& operator=(const DirectFrame&) = delete;

    int width() const { return target_.width(); }
    int height() const { return target_.height(); }

    void add(DirectItem item);
    // Cairo draws something here, between the items added before and after: a part
    // known by its key and box, or (without one) something the next frame cannot
    // tell apart, which makes it repaint the whole screen.
    void cairoDrawsHere(std::optional<CairoPart> part = std::nullopt) {
        if (items_.empty()) cairoBeforeItems_ = true;
        groupStarts_ = true;
        cairoDraws_ = true;
        if (part) {
            parts_.push_back(*part);
            parts_.back().itemsBefore = items_.size();
        } else {
            cairoUnknown_ = true;
        }
    }
    // Keeps Cairo to the pixels this frame paints (all of them when it paints the
    // whole screen); call after the background is painted, before Cairo draws.
    void clipCairo(cairo_t* cr);
    // The item planned for `o`, met in drawing order.
    const DirectItem* itemFor(const DisplayObject& o);
    // Paints the item together with the items after it that nothing drawn by Cairo
    // separates from it, row by row, so each row is fetched once for all of them;
    // those items are then already painted when they are met.
    void paint(const DirectItem& item);
    // Painted at once, or with the first item's group when nothing is drawn before it.
    void paintBackground(std::uint32_t rgb);

    // The rows [first, second) this frame painted (all of them unless only what
    // changed since the frame before was painted).
    std::pair<int, int> paintedRows() const;

    // Whether `o` was drawn through another matrix in the previous frame (first
    // sight counts as at rest, but for a picture cut by a clip polygon). Pictures in
    // motion take the cheap filter.
    bool moving(const DisplayObject& o, const Matrix& m);

private:
    template <class Painter>
    void paintRow(const ItemSpans& spans, std::span<const raster::Run> covered, Painter& painter, int y);
    void coveredFrom(std::size_t from, int y, std::vector<raster::Run>& out) const;
    void addCovers(std::size_t item, int y, std::vector<raster::Run>& out) const;
    void paintBackgroundRows();
    // The background where row y is painted and `covered` (sorted) leaves it free.
    void fillBackground(int y, std::span<const raster::Run> covered);
    // Each item's spans and wholly replaced pixels, row by row, found once per frame,
    // and the pixels of each row to paint.
    void findSpans();
    void findDamage();

    BitmapData& target_;
    cairo_surface_t* surface_;
    std::vector<DirectItem> items_;
    std::vector<std::size_t> groupEnd_;  // per item: the first item after its group
    bool groupStarts_ = true, cairoDraws_ = false, cairoUnknown_ = false, cairoBeforeItems_ = false;
    bool backgroundDue_ = false;
    std::vector<CairoPart> parts_;
    std::optional<std::uint32_t> background_;
    std::size_t nextItem_ = 0, paintedEnd_ = 0;
    std::unordered_map<const DisplayObject*, Matrix> placements_;
    raster::RowSpans rows_;
    std::vector<raster::Run> covered_;
    // What the rows of one band being painted work with.
    struct RowScratch {
        std::vector<raster::Run> covered;
        std::vector<raster::Run> runs;  // per item of the group painted now, one after another
        std::vector<std::size_t> coveredAt;
    };
    std::vector<RowScratch> scratch_;  // per band
    static constexpr int kPaintBandRows = 128;
    // Items [first, end) painted in rows [rowBegin, rowEnd).
    void paintRows(std::size_t first, std::size_t end, int rowBegin, int rowEnd, bool withBackground, RowScratch& scratch);
    bool spansFound_ = false;
    std::vector<ItemSpans> spans_;                      // per item
    std::vector<raster::Run> damage_;                   // per row: the pixels painted this frame
    std::vector<std::vector<raster::Run>> covers_;      // per item, all rows
    std::vector<std::vector<std::uint32_t>> coverRow_;  // per item with a cover: rows' first run, height + 1 entries
    std::vector<bool> reused_;                          // per item: cut as in the last frame, its spans taken from it
    std::vector<int> itemMatch_, partMatch_;            // per item and part: the same one's index in the last frame, or -1
    // A curtain laid over all else (the last item, one colour): the screen under it is
    // kept as it is painted, and while nothing under it changes, only the curtain is
    // laid again over the kept screen.
    std::size_t curtain_ = std::size_t(-1);
    bool curtainOnly_ = false, underKept_ = false, underFromScreen_ = false;
    void keepUnder(int y, raster::Run d);
    void layCurtainOnly();
};

}  // namespace rt::render
