#pragma once
// The app's persistent memory: the typed store (opened under the application's
// identifier in the private data folder), the running version from the book's
// descriptor, and the page thumbnails the story map shows.
#include <optional>
#include <string>

#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/store/Store.h"

namespace orv {

// Whether a stored value counts as present: false, 0, an empty text and
// not-a-number read as none.
bool isTruthy(const rt::StoreValue& value);

// a.b.c as a * 1000000 + b * 1000 + c; not-a-number for fewer than three parts or a
// part that is not a decimal whole number.
double versionNumber9Format(const std::string& version);

class Status {
public:
    explicit Status(const std::string& name);

    rt::Store so;

    std::optional<rt::StoreValue> getValue(const std::string& nameValue) const;
    // getValue, when the value is of type T.
    template <class T>
    std::optional<T> getValueAs(const std::string& nameValue) const {
        auto v = getValue(nameValue);
        if (!v) return std::nullopt;
        if (const T* p = std::get_if<T>(&*v)) return *p;
        return std::nullopt;
    }
    void setValue(const std::string& nameValue, const rt::StoreValue& value);
    void removeAll();

    std::string getVersionNumberRunning() const;  // throws rt::FileError without a descriptor
    double getVersionNumberRunning9Format() const;
    std::optional<std::string> getVersionNumberRegistered() const;

    void removeThumb();
    // False (with a warning) when the file could not be written.
    static bool saveThumb(unsigned pageNum, const rt::BitmapData& pixels);  // any thread
    // The thumbnail shown at width x height, or none when there is no readable one.
    rt::BitmapPtr loadThumb(unsigned pageNum, int width, int height) const;

private:
    std::string name;
};

}  // namespace orv
