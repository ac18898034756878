/*
 * Keeps what the app remembers between runs: typed values in a store file, and one thumbnail file
 * per page. Values are read through isTruthy(), so an empty or zero value looks the same as a
 * missing one. Thumbnails are written to the documents folder, but a ready-made one in the private
 * data folder wins when loading. Trouble with files while saving or clearing thumbnails is logged
 * and not thrown.
 */
#include "orv/Status.h"

#include <cmath>
#include <iostream>
#include <limits>

#include "orv/ApplicationDescriptor.h"
#include "orv/ThumbnailFile.h"
#include "runtime/async/AsyncQueue.h"
#include "runtime/files/Files.h"
#include "runtime/files/Folders.h"

namespace orv {

namespace {

const char* const kThumbFolder = "thumbPages";
const char* const kReadyMadeThumbFolder = "assets/images/thumbPages";

std::string thumbFileName(unsigned pageNum) { return "thumbPage" + std::to_string(pageNum) + ".bmd"; }

std::optional<ThumbnailPixels> readThumbnail(const std::filesystem::path& file) {
    auto bytes = rt::readFileAtMost(file, THUMBNAIL_MAX_FILE_BYTES);
    if (!bytes) return std::nullopt;
    return decodeThumbnail(*bytes);
}

}  // namespace

bool isTruthy(const rt::StoreValue& value) {
    return std::visit(
        [](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) return !v.empty();
            else if constexpr (std::is_same_v<T, double>) return v != 0 && !std::isnan(v);
            else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, bool>) return v != 0;
            else return true;  // a sequence, even an empty one
        },
        value);
}

// "2.10.4" gives 2000000 + 10000 + 4 = 2010004. Whatever follows a third dot is ignored.
double versionNumber9Format(const std::string& version) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    double parts[3];
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        std::size_t end = version.find('.', start);
        std::string part = version.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // The digit test keeps out signs, spaces and exponents, which stod would accept, and the
        // limit of nine digits keeps the value exact in a double.
        if (part.empty() || part.size() > 9 || part.find_first_not_of("0123456789") != std::string::npos) return nan;
        parts[i] = std::stod(part);
        // Must come before start moves on: npos + 1 wraps to 0, and the next round would read the
        // first part again.
        if (end == std::string::npos && i < 2) return nan;
        start = end + 1;
    }
    return parts[0] * 1000000 + parts[1] * 1000 + parts[2];
}

// The store is declared before the member name and is built first; the name in its path is the
// parameter, so that order does no harm.
Status::Status(const std::string& name) : so(rt::folders().privateData / (name + ".sqlite")), name(name) {
    // Writes cut short by a kill leave their temporary files; nobody else removes them.
    rt::removeLeftoverTemporaries(rt::folders().privateData);
    rt::removeLeftoverTemporaries(rt::folders().documents / kThumbFolder);
}

// A caller that must tell a stored false or 0 from a missing key has to ask the store itself, as
// statusToJson() does.
std::optional<rt::StoreValue> Status::getValue(const std::string& nameValue) const {
    auto v = so.get(nameValue);
    if (!v || !isTruthy(*v)) return std::nullopt;
    return v;
}

void Status::setValue(const std::string& nameValue, const rt::StoreValue& value) { so.set(nameValue, value); }

void Status::removeAll() { so.clear(); }

std::string Status::getVersionNumberRunning() const { return ApplicationDescriptor::load().version; }

double Status::getVersionNumberRunning9Format() const { return versionNumber9Format(getVersionNumberRunning()); }

// A value stored under this key with a type other than text reads as none.
std::optional<std::string> Status::getVersionNumberRegistered() const { return getValueAs<std::string>("versionNumber"); }

void Status::removeThumb() {
    rt::asyncQueue().waitUnwaited();  // a thumbnail still being written would outlive the clearing
    try {
        rt::removeFolder(rt::folders().documents / kThumbFolder);
    } catch (const rt::FileError& e) {
        std::cerr << "gloamwick: thumbnails: " << e.what() << "\n";
    }
}

bool Status::saveThumb(unsigned pageNum, const rt::BitmapData& pixels) {
    std::vector<std::uint32_t> argb = pixels.getPixels({0, 0, pixels.width(), pixels.height()});
    // Only file errors become a false result; other exceptions reach the caller.
    try {
        // A thumbnail lost to a power cut is drawn again at the page's next visit.
        rt::writeFile(rt::folders().documents / kThumbFolder / thumbFileName(pageNum),
                      encodeThumbnail(pixels.width(), argb), rt::Durability::Remakeable);
        return true;
    } catch (const rt::FileError& e) {
        std::cerr << "gloamwick: thumbnails: " << e.what() << "\n";
        return false;
    }
}

rt::BitmapPtr Status::loadThumb(unsigned pageNum, int width, int height) const {
    const std::string file = thumbFileName(pageNum);
    std::optional<ThumbnailPixels> t;
    auto readyMade = rt::folders().privateData / kReadyMadeThumbFolder / file;
    // The choice rests on the file being there, not on its being readable: a ready-made file that
    // does not decode gives no thumbnail, and the saved one is not tried.
    if (rt::fileExists(readyMade)) t = readThumbnail(readyMade);
    else t = readThumbnail(rt::folders().documents / kThumbFolder / file);
    if (!t) return nullptr;
    auto data = std::make_shared<rt::BitmapData>(t->width, t->height, true, 0);
    data->setPixels({0, 0, t->width, t->height}, t->argb);
    auto bitmap = std::make_shared<rt::Bitmap>(data);
    // The two scales are independent, so the picture fills the asked size even when the
    // proportions differ: 100 pixels shown at 150 give 1.5. decodeThumbnail() returns no zero
    // width or height, so neither division is by zero.
    bitmap->setScaleX(static_cast<double>(width) / t->width);
    bitmap->setScaleY(static_cast<double>(height) / t->height);
    return bitmap;
}

}  // namespace orv
