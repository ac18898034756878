/*
 * Renders the stage into a fresh opaque black bitmap of the stage's size and writes it as a PNG,
 * turning a file error into a false return with a message.
 */
#include "runtime/host/Screenshot.h"

#include "runtime/display/BitmapData.h"
#include "runtime/files/Files.h"
#include "runtime/render/Png.h"
#include "runtime/render/Render.h"

namespace rt {

bool writeScreenshot(const Stage& stage, const std::string& path, std::string& error) {
    BitmapData screen(stage.stageWidth(), stage.stageHeight(), false, 0xFF000000);
    render::renderStage(stage, screen);
    try {
        writeFile(path, render::encodePng(screen));
        return true;
    } catch (const FileError& e) {
        error = std::string("cannot write the shot: ") + e.what();
        return false;
    }
}

}  // namespace rt
