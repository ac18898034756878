/*
 * Turns the text of a clip source into a checked rt::ClipDocument. Parser::run takes one line at a
 * time, splits it into words and options, and hands it to the handler for its keyword; what a line
 * may say depends on the symbol opened before it. Helpers raise a Fault that holds just a reason,
 * and run adds the file and line to make a SourceError. Names of placed symbols are collected on
 * the way and looked up after the last line, so a symbol may be placed before it is declared.
 * Validation of the whole document comes last.
 */
#include "ClipSource.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <sstream>

#include "SourceLine.h"
#include "runtime/clip/format/ClipBinary.h"
#include "runtime/clip/format/ClipLimits.h"

namespace clippack {

// The base class is initialised before the members, so the message is built from file and reason
// before they are moved away.
SourceError::SourceError(std::string file, int line, std::string reason)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + reason),
      file_(std::move(file)), line_(line), reason_(std::move(reason)) {}

namespace {

using rt::ClipDocument;
using rt::Graphics;
using rt::Keyframe;
using rt::Symbol;
using rt::TimelineSymbol;

// Deliberately outside the std::exception family: the handlers for std::exception and
// std::runtime_error below let it pass, and run catches it by its own type.
struct Fault {
    std::string reason;
};
[[noreturn]] void fault(const std::string& reason) { throw Fault{reason}; }

double number(const std::string& s, const std::string& what) {
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole string has to be consumed, so "1.5x" fails as well as an empty one. The finite
    // check is needed because from_chars also accepts "inf" and "nan".
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
        fault(what + " must be a number, not '" + s + "'");
    return v;
}

// Frames count from 1. "2.0" is accepted as 2, while "2.5" and "0" are refused.
int frameNumber(const std::string& s, const std::string& what) {
    double v = number(s, what);
    if (v != static_cast<int>(v) || v < 1 || v > rt::cliplimits::kMaxFrames)
        fault(what + " must be a whole frame number from 1 to 65535, not '" + s + "'");
    return static_cast<int>(v);
}

std::uint32_t colour(const std::string& s) {
    // With the length and digits checked here, stoul below cannot throw. "#ff8000" becomes
    // 0xFF8000, without an alpha byte.
    if (s.size() != 7 || s[0] != '#' ||
        !std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        fault("a colour is written #rrggbb, not '" + s + "'");
    return static_cast<std::uint32_t>(std::stoul(s.substr(1), nullptr, 16));
}

bool yesNo(const std::string& s, const std::string& what) {
    if (s == "yes" || s == "true") return true;
    if (s == "no" || s == "false") return false;
    fault(what + " must be yes or no, not '" + s + "'");
}

// An empty part, as in "1,,2", faults in number(). An empty string gives an empty list, so callers
// check the size they need.
std::vector<double> numberList(const std::string& s, const std::string& what) {
    std::vector<double> out;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, ',')) out.push_back(number(part, what));
    return out;
}

// The statement being read, with checks that every word and option was understood.
class Statement {
public:
    // Keeps a reference, so the source line has to outlive the statement. It also needs at least
    // one word, which run ensures by skipping lines without any.
    explicit Statement(SourceLine& l) : line_(l) {}
    const std::string& keyword() const { return line_.words[0]; }
    // Leaves out the keyword, so word(1) is the first word after it: "rect 0 0 5 5" has a count of
    // 4.
    std::size_t wordCount() const { return line_.words.size() - 1; }
    const std::string& word(std::size_t i) const {
        if (i > wordCount()) fault("'" + keyword() + "' needs more words (see the format's description)");
        return line_.words[i];
    }
    double num(std::size_t i, const char* what) const { return number(word(i), what); }
    bool has(const std::string& key) const { return line_.options.count(key) > 0; }
    // Returns null when the option is absent. Reading an option here is what marks it as
    // understood, and finish() depends on that.
    const std::string* option(const std::string& key) {
        auto it = line_.options.find(key);
        if (it == line_.options.end()) return nullptr;
        it->second.used = true;
        return &it->second.value;
    }
    void expectWords(std::size_t min, std::size_t max) const {
        if (wordCount() < min || wordCount() > max)
            fault("'" + keyword() + "' takes " + (min == max ? std::to_string(min) : std::to_string(min) + " to " +
                                                                                      std::to_string(max)) +
                  " words after it, not " + std::to_string(wordCount()));
    }
    // Runs after the handler and faults on the options nobody read, which catches misspelt names.
    // A handler must therefore fetch each option it supports through option(); has() does not mark
    // it.
    void finish() const {
        for (const auto& [key, opt] : line_.options)
            if (!opt.used) fault("'" + keyword() + "' has no option '" + key + "'");
    }

private:
    SourceLine& line_;
};

// A child whose symbol name is still to be looked up. It holds indices instead of pointers because
// the symbols and tracks go on growing, and the line so that an unknown name is reported where it
// was placed.
struct PendingPlace {
    int line;
    int timeline;  // symbol index
    std::size_t track;
    std::string symbolName;
};

// What closeTimeline needs to know about the timeline being read. A symbol of -1 means none is
// open. explicitTo has one entry per track in the same order, and highest starts at 1 so that a
// timeline without statements still gets one frame.
struct OpenTimeline {
    int symbol = -1;
    bool explicitFrames = false;
    std::vector<bool> explicitTo;  // per track
    int highest = 1;               // highest frame mentioned
};

class Parser {
public:
    Parser(const std::string& file, const PictureReader& reader) : file_(file), readPicture_(reader) {}

    // Good for one call per parser, since the finished document is moved out at the end.
    ClipDocument run(const std::string& text) {
        std::istringstream in(text);
        std::string raw;
        int number = 0;
        while (std::getline(in, raw)) {
            ++number;
            line_ = number;
            try {
                SourceLine l = splitSourceLine(raw, number);
                // Blank lines still count, because the number was raised before this.
                if (l.words.empty()) continue;
                Statement st(l);
                statement(st);
                st.finish();
            } catch (const Fault& f) {
                throw SourceError(file_, number, f.reason);
            } catch (const std::runtime_error& e) {
                // SourceError is a runtime_error too; one that already has its file and line goes
                // on unchanged instead of being wrapped again.
                if (dynamic_cast<const SourceError*>(&e)) throw;
                throw SourceError(file_, number, e.what());
            }
        }
        if (!sawHeader_) throw SourceError(file_, 1, "a clip source starts with 'clip WIDTH HEIGHT'");
        try {
            // The last timeline has no later declaration to close it. Names are resolved only now,
            // when all the symbols are known.
            closeTimeline();
            resolve();
        } catch (const Fault& f) {
            // Uses line_ instead of the last line read, because resolve() points it at the
            // statement to blame.
            throw SourceError(file_, line_, f.reason);
        }
        try {
            rt::validateClip(doc_);
        } catch (const rt::ClipFormatError& e) {
            throw SourceError(file_, lineOfMessage(e.what()), e.what());
        }
        // The move is needed, as returning a member would otherwise copy it.
        return std::move(doc_);
    }

private:
    void statement(Statement& st) {
        const std::string& k = st.keyword();
        // Until the header is seen no other statement is accepted, so the size is set before the
        // first symbol.
        if (!sawHeader_) {
            if (k != "clip") fault("a clip source starts with 'clip WIDTH HEIGHT', not '" + k + "'");
            st.expectWords(2, 2);
            doc_.width = st.num(1, "the width");
            doc_.height = st.num(2, "the height");
            if (auto* r = st.option("root")) rootName_ = *r;
            sawHeader_ = true;
            return;
        }
        if (k == "clip") fault("'clip' is given twice");
        if (k == "picture" || k == "shape" || k == "text" || k == "timeline") {
            // A new declaration ends whatever was open. This has to come before declare() adds the
            // symbol. Clearing the block means that a drawing or timeline statement after a
            // picture or text is refused below.
            closeTimeline();
            block_ = Block::None;
            int index = declare(st.word(1));
            if (k == "picture") picture(st, index);
            if (k == "shape") {
                st.expectWords(1, 1);
                doc_.symbols[index].body = rt::ShapeSymbol{};
                block_ = Block::Shape;
            }
            if (k == "text") textField(st, index);
            if (k == "timeline") timeline(st, index);
            return;
        }
        if (block_ == Block::Shape) return shapeCommand(st);
        if (block_ == Block::Timeline) return timelineStatement(st);
        fault("'" + k + "' is not a statement here (expected picture, shape, text or timeline)");
    }

    // Adds a symbol with an empty body and returns its index; the caller fills in the body. Names
    // are shared by all kinds of symbol, so a shape and a picture cannot both be called "ball".
    int declare(const std::string& name) {
        if (name.empty()) fault("a symbol needs a name");
        if (int old = doc_.findSymbol(name); old >= 0)
            fault("a symbol named '" + name + "' is already declared on line " + std::to_string(declaredLine_[old]));
        doc_.symbols.push_back(Symbol{name, {}});
        // Has to grow together with the symbols, as both are read with the same index.
        declaredLine_.push_back(line_);
        return static_cast<int>(doc_.symbols.size()) - 1;
    }

    // The bytes come from the reader given to the parser, and the size is taken from the PNG data
    // itself. A std::exception from either becomes a fault that names the picture.
    void picture(Statement& st, int index) {
        st.expectWords(2, 2);
        rt::PictureSymbol p;
        if (auto* s = st.option("smooth")) p.smoothing = yesNo(*s, "smooth");
        try {
            p.png = readPicture_(st.word(2));
            rt::readPngSize(p.png, p.width, p.height);
        } catch (const std::exception& e) {
            fault("picture '" + st.word(2) + "': " + e.what());
        }
        doc_.symbols[index].body = std::move(p);
    }

    void textField(Statement& st, int index) {
        st.expectWords(1, 1);
        rt::TextSymbol t;
        const std::string* box = st.option("box");
        if (!box) fault("a text field needs box=x,y,width,height");
        auto b = numberList(*box, "the box");
        if (b.size() != 4 || b[2] < 0 || b[3] < 0) fault("box is x,y,width,height with a width and height of 0 or more");
        t.x = b[0], t.y = b[1], t.width = b[2], t.height = b[3];
        if (auto* v = st.option("text")) t.text = *v;
        if (auto* v = st.option("markup")) t.markup = yesNo(*v, "markup");
        if (auto* v = st.option("wrap")) t.wrap = yesNo(*v, "wrap");
        if (auto* v = st.option("font")) t.font = *v;
        if (auto* v = st.option("size")) t.size = number(*v, "size");
        if (auto* v = st.option("color")) t.color = colour(*v);
        if (auto* v = st.option("bold")) t.bold = yesNo(*v, "bold");
        if (auto* v = st.option("italic")) t.italic = yesNo(*v, "italic");
        if (auto* v = st.option("align")) {
            if (*v == "left") t.align = rt::TextSymbol::Align::Left;
            else if (*v == "center") t.align = rt::TextSymbol::Align::Center;
            else if (*v == "right") t.align = rt::TextSymbol::Align::Right;
            else fault("align is left, center or right, not '" + *v + "'");
        }
        // Tested after the options are read, so it covers the default size as well as a given one.
        if (!(t.size > 0 && t.size <= 1000)) fault("size must be above 0 and at most 1000");
        doc_.symbols[index].body = std::move(t);
    }

    // The shape being drawn is the last symbol, because the next declaration ends the shape block.
    rt::ShapeSymbol& shape() { return std::get<rt::ShapeSymbol>(doc_.symbols.back().body); }

    // Each statement fills one command, which is added at the bottom; poly adds several of its own
    // first.
    void shapeCommand(Statement& st) {
        using Op = Graphics::Command::Op;
        const std::string& k = st.keyword();
        Graphics::Command c{};
        // Checks for exactly n words and puts them into a, b, c and d in order, leaving the rest
        // at 0.
        auto coords = [&](std::size_t n) {
            st.expectWords(n, n);
            double v[4] = {0, 0, 0, 0};
            for (std::size_t i = 0; i < n; ++i) v[i] = st.num(i + 1, "a coordinate");
            c.a = v[0], c.b = v[1], c.c = v[2], c.d = v[3];
        };
        if (k == "fill") {
            st.expectWords(1, 1);
            c.op = Op::BeginFill;
            c.fill.kind = rt::Fill::Kind::Solid;
            c.fill.color = colour(st.word(1));
            if (auto* a = st.option("alpha")) c.fill.alpha = number(*a, "alpha");
        } else if (k == "gradient") {
            gradient(st, c);
        } else if (k == "line") {
            st.expectWords(2, 2);
            c.op = Op::LineStyle;
            c.line.thickness = st.num(1, "the line's thickness");
            c.line.color = colour(st.word(2));
            if (auto* a = st.option("alpha")) c.line.alpha = number(*a, "alpha");
            if (auto* caps = st.option("caps")) {
                if (*caps == "round") c.line.caps = rt::CapsStyle::Round;
                else if (*caps == "none") c.line.caps = rt::CapsStyle::None;
                else if (*caps == "square") c.line.caps = rt::CapsStyle::Square;
                else fault("caps is round, none or square, not '" + *caps + "'");
            }
        } else if (k == "noline") {
            st.expectWords(0, 0);
            c.op = Op::LineStyle;
            // Turning the line off is a line style too, with a thickness of -1.
            c.line.thickness = -1;
        } else if (k == "endfill") {
            st.expectWords(0, 0);
            c.op = Op::EndFill;
        } else if (k == "rect" || k == "ellipse") {
            coords(4);
            c.op = k == "rect" ? Op::Rect : Op::Ellipse;
        } else if (k == "circle") {
            coords(3);
            // The values are copied out first because the box overwrites them. "circle 50 40 10"
            // becomes an ellipse at 40, 30 that is 20 wide and 20 high.
            double cx = c.a, cy = c.b, r = c.c;
            c.op = Op::Ellipse;
            c.a = cx - r, c.b = cy - r, c.c = 2 * r, c.d = 2 * r;
        } else if (k == "moveto" || k == "lineto") {
            coords(2);
            c.op = k == "moveto" ? Op::MoveTo : Op::LineTo;
        } else if (k == "curveto") {
            coords(4);
            c.op = Op::CurveTo;
        } else if (k == "poly") {
            // Refusing an odd count keeps the i + 1 below within the words.
            if (st.wordCount() < 6 || st.wordCount() % 2) fault("'poly' takes three or more x y pairs");
            for (std::size_t i = 1; i <= st.wordCount(); i += 2) {
                Graphics::Command p{};
                p.op = i == 1 ? Op::MoveTo : Op::LineTo;
                p.a = st.num(i, "a coordinate");
                p.b = st.num(i + 1, "a coordinate");
                shape().commands.push_back(p);
            }
            // The shared command closes the outline: "poly 0 0 10 0 10 10" gives a move to 0 0,
            // lines to 10 0 and 10 10, and this last line back to 0 0.
            c.op = Op::LineTo;
            c.a = st.num(1, "a coordinate");
            c.b = st.num(2, "a coordinate");
        } else {
            fault("'" + k + "' is not a drawing command (fill, gradient, line, noline, endfill, rect, ellipse, circle, "
                  "poly, moveto, lineto, curveto)");
        }
        shape().commands.push_back(std::move(c));
    }

    void gradient(Statement& st, Graphics::Command& c) {
        st.expectWords(1, 1);
        c.op = Graphics::Command::Op::BeginFill;
        c.fill.kind = rt::Fill::Kind::Gradient;
        if (st.word(1) == "linear") c.fill.gradientType = rt::GradientType::Linear;
        else if (st.word(1) == "radial") c.fill.gradientType = rt::GradientType::Radial;
        else fault("a gradient is linear or radial, not '" + st.word(1) + "'");
        const std::string* box = st.option("box");
        const std::string* stops = st.option("stops");
        if (!box || !stops) fault("a gradient needs box=x,y,width,height[,degrees] and stops=#rrggbb/alpha/ratio,...");
        auto b = numberList(*box, "the box");
        if (b.size() != 4 && b.size() != 5) fault("box is x,y,width,height with an optional angle in degrees");
        // The box is written x, y, width, height, but the matrix takes the size and the angle
        // first and the position last.
        c.fill.matrix = rt::Matrix::gradientBox(b[2], b[3], b.size() == 5 ? rt::degreesToRadians(b[4]) : 0, b[0], b[1]);
        std::stringstream in(*stops);
        std::string part;
        while (std::getline(in, part, ',')) {
            // The first and last slash cut the stop in three. "#ff0000/0.5/128" has them at 7 and
            // 11, giving the colour, 0.5 and 128. With one slash the two are equal; with a third,
            // the alpha part is no longer a number and faults.
            auto slash1 = part.find('/'), slash2 = part.rfind('/');
            if (slash1 == std::string::npos || slash1 == slash2) fault("a stop is #rrggbb/alpha/ratio, not '" + part + "'");
            rt::GradientStop s;
            s.color = colour(part.substr(0, slash1));
            s.alpha = number(part.substr(slash1 + 1, slash2 - slash1 - 1), "a stop's alpha");
            double ratio = number(part.substr(slash2 + 1), "a stop's ratio");
            // The range is tested before the cast, so the cast sees values from 0 to 255 only.
            if (ratio < 0 || ratio > 255 || ratio != static_cast<int>(ratio)) fault("a stop's ratio is 0 to 255");
            s.ratio = static_cast<int>(ratio);
            c.fill.stops.push_back(s);
        }
        if (c.fill.stops.empty() || c.fill.stops.size() > static_cast<std::size_t>(rt::cliplimits::kMaxGradientStops))
            fault("a gradient needs 1 to 16 stops");
    }

    // Needs an open timeline: open_.symbol is the index used here, and it is -1 when there is
    // none.
    TimelineSymbol& timelineBody() { return std::get<TimelineSymbol>(doc_.symbols[open_.symbol].body); }

    void timeline(Statement& st, int index) {
        st.expectWords(1, 1);
        TimelineSymbol t;
        // Starts with fresh records, so nothing from the previous timeline's tracks or frames
        // carries over.
        open_ = OpenTimeline{};
        open_.symbol = index;
        if (auto* f = st.option("frames")) {
            t.frames = frameNumber(*f, "frames");
            open_.explicitFrames = true;
        }
        doc_.symbols[index].body = std::move(t);
        block_ = Block::Timeline;
    }

    // Every frame position inside a timeline is read through here. With frames= given it is a
    // limit; without it, the highest frame seen becomes the timeline's length when it closes.
    int frameIn(const std::string& s, const char* what) {
        int f = frameNumber(s, what);
        if (open_.explicitFrames && f > timelineBody().frames)
            fault(std::string(what) + " " + std::to_string(f) + " is past the timeline's " +
                  std::to_string(timelineBody().frames) + " frames");
        open_.highest = std::max(open_.highest, f);
        return f;
    }

    void timelineStatement(Statement& st) {
        const std::string& k = st.keyword();
        TimelineSymbol& t = timelineBody();
        if (k == "label") {
            st.expectWords(2, 2);
            // A label is written name first and then frame, the other way round from a sound.
            t.labels.push_back({frameIn(st.word(2), "the label's frame"), st.word(1)});
        } else if (k == "stop") {
            st.expectWords(1, 1000);
            for (std::size_t i = 1; i <= st.wordCount(); ++i) t.stops.push_back(frameIn(st.word(i), "a stop's frame"));
        } else if (k == "sound") {
            st.expectWords(2, 2);
            rt::FrameSound s;
            s.frame = frameIn(st.word(1), "the sound's frame");
            s.path = st.word(2);
            if (auto* v = st.option("volume")) s.volume = number(*v, "volume");
            // A loop count shares the range of a frame number but is no position, so it bypasses
            // frameIn and does not lengthen the timeline.
            if (auto* v = st.option("loops")) s.loops = frameNumber(*v, "loops");
            if (!(s.volume >= 0 && s.volume <= 1)) fault("volume is 0 to 1");
            t.sounds.push_back(std::move(s));
        } else if (k == "place") {
            place(st, t);
        } else if (k == "key") {
            st.expectWords(1, 1);
            if (t.tracks.empty()) fault("'key' belongs to a child: write 'place' first");
            rt::Track& tr = t.tracks.back();
            int f = frameIn(st.word(1), "the keyframe's frame");
            // place has already put a keyframe on the child's first frame, so the list is never
            // empty here, and a key on that same frame is refused.
            if (f <= tr.keys.back().frame)
                fault("keyframe on frame " + std::to_string(f) + " must come after frame " +
                      std::to_string(tr.keys.back().frame) + " (a child's keyframes are written in order)");
            // Checked only against a last frame that was written; otherwise the child's end is not
            // settled until the timeline closes.
            if (open_.explicitTo.back() && f > tr.to)
                fault("keyframe on frame " + std::to_string(f) + " is after the child's last frame " +
                      std::to_string(tr.to));
            // The previous keyframe's values are the starting point for this one.
            tr.keys.push_back(key(st, f, tr.keys.back().values));
        } else {
            fault("'" + k + "' is not a timeline statement (label, stop, sound, place, key)");
        }
    }

    // Adds a child to the open timeline. The place line doubles as its first keyframe, on the from
    // frame, so x, alpha and the rest may be written on it directly.
    void place(Statement& st, TimelineSymbol& t) {
        st.expectWords(1, 1);
        rt::Track tr;
        // Stays -1 until resolve() finds the symbol.
        tr.symbol = -1;
        if (auto* n = st.option("name")) tr.name = *n;
        if (auto* f = st.option("from")) tr.from = frameIn(*f, "from");
        bool hasTo = false;
        if (auto* f = st.option("to")) {
            tr.to = frameIn(*f, "to");
            hasTo = true;
            if (tr.to < tr.from) fault("to must not come before from");
        }
        tr.keys.push_back(key(st, tr.from, rt::KeyValues{}));
        // Recorded before the track is added, so the current size is the index the track is about
        // to get.
        pending_.push_back({line_, open_.symbol, t.tracks.size(), st.word(1)});
        t.tracks.push_back(std::move(tr));
        open_.explicitTo.push_back(hasTo);
    }

    // Values that are not written stay as they were in the previous keyframe, and given marks just
    // those that were. The ease is not carried over: without ease= a keyframe gets the default.
    Keyframe key(Statement& st, int frame, const rt::KeyValues& previous) {
        Keyframe k;
        k.frame = frame;
        k.values = previous;
        auto set = [&](const char* name, Keyframe::Field field, double& value) {
            if (auto* v = st.option(name)) {
                value = number(*v, name);
                k.given |= field;
            }
        };
        set("x", Keyframe::X, k.values.x);
        set("y", Keyframe::Y, k.values.y);
        // Read before scaleX and scaleY, so those can override one side: "scale=2 scaleY=3" ends
        // with 2 across and 3 down.
        if (auto* v = st.option("scale")) {
            k.values.scaleX = k.values.scaleY = number(*v, "scale");
            k.given |= Keyframe::ScaleX | Keyframe::ScaleY;
        }
        set("scaleX", Keyframe::ScaleX, k.values.scaleX);
        set("scaleY", Keyframe::ScaleY, k.values.scaleY);
        set("rotation", Keyframe::Rotation, k.values.rotation);
        set("alpha", Keyframe::Alpha, k.values.alpha);
        if (auto* v = st.option("visible")) {
            k.values.visible = yesNo(*v, "visible");
            k.given |= Keyframe::Visible;
        }
        if (auto* e = st.option("ease")) {
            static const std::map<std::string, rt::KeyEase> eases = {
                {"linear", rt::KeyEase::Linear}, {"hold", rt::KeyEase::Hold}, {"in", rt::KeyEase::In},
                {"out", rt::KeyEase::Out}, {"inout", rt::KeyEase::InOut}};
            auto it = eases.find(*e);
            if (it == eases.end()) fault("ease is linear, hold, in, out or inout, not '" + *e + "'");
            k.ease = it->second;
        }
        return k;
    }

    // Settles the frame count of the timeline being read and the last frame of its
    // children that gave none.
    void closeTimeline() {
        // Called at each new declaration and again at the end, so it has to do nothing when no
        // timeline is open.
        if (open_.symbol < 0) return;
        TimelineSymbol& t = timelineBody();
        // The length is settled first because open-ended children take it as their last frame.
        // With a highest mentioned frame of 30 and no frames=, the timeline gets 30 frames and
        // such a child stays until 30.
        if (!open_.explicitFrames) t.frames = open_.highest;
        for (std::size_t i = 0; i < t.tracks.size(); ++i)
            if (!open_.explicitTo[i]) t.tracks[i].to = t.frames;
        open_ = OpenTimeline{};
    }

    // Fills in what needed the whole file: the symbol behind each placed child, and then the root.
    void resolve() {
        for (const auto& p : pending_) {
            int index = doc_.findSymbol(p.symbolName);
            if (index < 0) {
                // Moves the reported line back to the place statement, as reading has long passed
                // it.
                line_ = p.line;
                fault("no symbol is named '" + p.symbolName + "'");
            }
            std::get<TimelineSymbol>(doc_.symbols[p.timeline].body).tracks[p.track].symbol = index;
        }
        if (rootName_.empty()) {
            // Without a root option the first timeline declared becomes the root, whatever else
            // comes before it.
            auto it = std::find_if(doc_.symbols.begin(), doc_.symbols.end(), [](const Symbol& s) { return s.timeline(); });
            if (it == doc_.symbols.end()) fault("the clip has no timeline to be its root");
            doc_.root = static_cast<int>(it - doc_.symbols.begin());
        } else {
            doc_.root = doc_.findSymbol(rootName_);
            line_ = 1;
            if (doc_.root < 0 || !doc_.symbols[doc_.root].timeline())
                fault("root '" + rootName_ + "' is not a timeline of this file");
        }
    }

    // Validation names the symbol at fault; point at its declaration.
    int lineOfMessage(const std::string& message) const {
        for (std::size_t i = 0; i < doc_.symbols.size(); ++i)
            if (message.rfind("symbol \"" + doc_.symbols[i].name + "\"", 0) == 0) return declaredLine_[i];
        return 1;
    }

    enum class Block { None, Shape, Timeline };

    std::string file_;
    // Held by reference, so the reader has to outlive the parser; parseClipSource uses a parser
    // for the length of one call.
    const PictureReader& readPicture_;
    ClipDocument doc_;
    std::vector<int> declaredLine_;
    std::vector<PendingPlace> pending_;
    OpenTimeline open_;
    Block block_ = Block::None;
    std::string rootName_;
    bool sawHeader_ = false;
    // The line that declarations and placed children are recorded with, and the one blamed for
    // faults found after reading.
    int line_ = 0;
};

}  // namespace

rt::ClipDocument parseClipSource(const std::string& text, const std::string& fileName,
                                 const PictureReader& readPicture) {
    return Parser(fileName, readPicture).run(text);
}

}  // namespace clippack
