/*
 * Opens its own connection to the X server, checks the RandR version, then walks the server's
 * output list and copies name, connection state, CRTC geometry and EDID bytes into plain structs.
 * What Xlib allocates for the walk is held by unique_ptr with the matching free function, so early
 * returns release it too. The result keeps no pointer into Xlib memory and outlives the
 * connection.
 */
#include "platform/screens/XrandrOutputs.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <memory>

#include "platform/Logger.h"

namespace platform::screens {

namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
struct ResourcesFree {
    void operator()(XRRScreenResources* resources) const { XRRFreeScreenResources(resources); }
};
struct OutputInfoFree {
    void operator()(XRROutputInfo* info) const { XRRFreeOutputInfo(info); }
};
struct CrtcInfoFree {
    void operator()(XRRCrtcInfo* info) const { XRRFreeCrtcInfo(info); }
};

// An output without the property still gives Success, but with type None, so the checks below turn
// it into an empty result.
std::vector<std::uint8_t> edidProperty(Display* display, RROutput output, Atom edidAtom) {
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long itemCount = 0;
    unsigned long bytesAfter = 0;
    unsigned char* data = nullptr;
    // The length is counted in 32-bit units.
    const long longestRead = static_cast<long>(kLargestEdidBytes / 4);
    const int status = XRRGetOutputProperty(display, output, edidAtom, 0, longestRead, False, False,
                                            AnyPropertyType, &actualType, &actualFormat, &itemCount,
                                            &bytesAfter, &data);
    std::vector<std::uint8_t> bytes;
    // Format 8 makes itemCount a byte count. bytesAfter must be 0, so an overlong EDID is dropped
    // whole instead of being returned cut off.
    if (status == Success && data != nullptr && actualType == XA_INTEGER && actualFormat == 8 && bytesAfter == 0) {
        bytes.assign(data, data + itemCount);
    } else if (status == Success && bytesAfter != 0) {
        LV_LOG("EDID property of output %lu is longer than %zu bytes; ignored", static_cast<unsigned long>(output),
               kLargestEdidBytes);
    }
    // Xlib may hand back a buffer even for data refused above, so freeing it does not depend on
    // the checks.
    if (data != nullptr) XFree(data);
    return bytes;
}

}  // namespace

std::optional<std::vector<XrandrOutput>> readXrandrOutputs(const char* displayName) {
    // Declared first and so destroyed last: the resource, output and CRTC records are freed before
    // the connection closes.
    std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(displayName));
    if (!display) return std::nullopt;

    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XRRQueryExtension(display.get(), &eventBase, &errorBase) ||
        !XRRQueryVersion(display.get(), &major, &minor) || major < 1 || (major == 1 && minor < 2)) {
        return std::nullopt;
    }

    const Window root = DefaultRootWindow(display.get());
    std::unique_ptr<XRRScreenResources, ResourcesFree> resources(XRRGetScreenResourcesCurrent(display.get(), root));
    if (!resources) return std::nullopt;
    // True only looks the atom up. None means it was never defined on this server, so no output
    // can carry the property.
    const Atom edidAtom = XInternAtom(display.get(), RR_PROPERTY_RANDR_EDID, True);

    std::vector<XrandrOutput> outputs;
    for (int i = 0; i < resources->noutput; ++i) {
        const RROutput id = resources->outputs[i];
        std::unique_ptr<XRROutputInfo, OutputInfoFree> info(XRRGetOutputInfo(display.get(), resources.get(), id));
        if (!info) continue;
        XrandrOutput output;
        output.name.assign(info->name, static_cast<std::size_t>(info->nameLen));
        output.connected = info->connection == RR_Connected;
        output.crtc = info->crtc;
        // Without a CRTC the geometry stays 0. It also stays 0 when the CRTC cannot be read,
        // although the crtc id is then set.
        if (info->crtc != None) {
            std::unique_ptr<XRRCrtcInfo, CrtcInfoFree> crtc(
                XRRGetCrtcInfo(display.get(), resources.get(), info->crtc));
            if (crtc) {
                output.x = crtc->x;
                output.y = crtc->y;
                output.width = crtc->width;
                output.height = crtc->height;
            }
        }
        if (edidAtom != None) output.edid = edidProperty(display.get(), id, edidAtom);
        outputs.push_back(std::move(output));
    }
    return outputs;
}

}  // namespace platform::screens
