#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QImage>

#include "facade/PreviewTables.h"

namespace app::facade {

// A picture rendered as the monitor would show it at a calibration target, for
// the set-up screens. Main thread.
class TargetPreview {
public:
    using BrightnessRange = std::function<std::optional<BrightnessRangeInfo>()>;
    // The named picture of the program's resources; a null image when there is none.
    using ImageLoader = std::function<QImage(const std::string& name)>;

    explicit TargetPreview(BrightnessRange brightnessRange, ImageLoader loader = resourceImage);

    // The picture through the target's tables: red, green and blue mapped, the
    // alpha of each pixel kept. Nothing for no name, a missing picture or
    // settings the tables refuse (logged); the source picture is never changed.
    std::optional<QImage> applyPreviewAlogOnImageName(const std::optional<std::string>& name,
                                                      const _SMOCAParamSet& target) const;

    // Loads `name` as a Qt resource (":/...") or file path.
    static QImage resourceImage(const std::string& name);

private:
    BrightnessRange m_brightnessRange;
    ImageLoader m_loader;
};

// `source` through `tables`, in an 8-bit RGBA (or RGBX without alpha) copy.
QImage applyPreviewTables(const QImage& source, const PreviewTables& tables);

}  // namespace app::facade
