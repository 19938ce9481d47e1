/*
 * Turns a window into a PNG file. The picture is grabbed, encoded in memory and then handed to the
 * atomic writer; the first step that fails logs its reason and ends the attempt with false.
 */
#include "autotest/AutoTestCapture.h"

#include <span>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "platform/AtomicFile.h"
#include "platform/Logger.h"
#include "platform/Paths.h"

namespace app::autotest {

std::string captureName(const char* prefix, int tabNumber) { return prefix + std::to_string(tabNumber); }

bool captureWindowForAutoTest(QWidget* window, const std::string& name, const std::filesystem::path& folder) {
    if (window == nullptr) {
        LV_LOG("windowImage is nil: no main window");
        return false;
    }
    // grab() renders the widget and its children, so other windows lying over it do not show in
    // the picture.
    const QPixmap picture = window->grab();
    if (picture.isNull()) {
        LV_LOG("windowImage is nil");
        return false;
    }
    // Encoding into memory first means that a failed encoding never touches an existing file.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.toImage().save(&buffer, "PNG")) {
        LV_LOG("windowImage could not be encoded");
        return false;
    }
    const std::filesystem::path target = (folder.empty() ? platform::paths::documents() : folder) / (name + ".png");
    std::string error;
    // Points into png's own storage, so png must stay unchanged until the write returns.
    const auto* bytes = reinterpret_cast<const unsigned char*>(png.constData());
    if (!platform::writeFileAtomically(target, std::span<const unsigned char>(bytes, static_cast<std::size_t>(png.size())),
                                       &error)) {
        LV_LOG("%s not written: %s", target.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace app::autotest
