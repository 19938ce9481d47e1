/*
 * Renders a picture through per-channel lookup tables computed for a calibration target. The
 * brightness range is asked for at each call, so a preview follows its current value.
 */
#include "facade/TargetPreview.h"

#include <QString>

#include "platform/Logger.h"

namespace app::facade {

TargetPreview::TargetPreview(BrightnessRange brightnessRange, ImageLoader loader)
    : m_brightnessRange(std::move(brightnessRange)), m_loader(std::move(loader)) {}

std::optional<QImage> TargetPreview::applyPreviewAlogOnImageName(const std::optional<std::string>& name,
                                                                 const _SMOCAParamSet& target) const {
    if (!name) return std::nullopt;
    const QImage source = m_loader ? m_loader(*name) : QImage();
    if (source.isNull()) return std::nullopt;
    const auto range = m_brightnessRange ? m_brightnessRange() : std::nullopt;
    const auto tables = makePreviewTables(target, kPreviewReference, range);
    if (!tables) {
        LV_LOG("Image Preview Algorithm failed");
        return std::nullopt;
    }
    return applyPreviewTables(source, *tables);
}

QImage TargetPreview::resourceImage(const std::string& name) { return QImage(QString::fromStdString(name)); }

QImage applyPreviewTables(const QImage& source, const PreviewTables& tables) {
    // Both formats store a pixel as four bytes in the order red, green, blue, alpha on any byte
    // order, which lets table k apply to byte k.
    const QImage::Format format = source.hasAlphaChannel() ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888;
    QImage image = source.convertToFormat(format);
    for (int y = 0; y < image.height(); ++y) {
        // If the source already has the target format, the conversion shares its pixels; the
        // non-const scanLine detaches the copy first, so the source stays unchanged.
        uchar* pixel = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x, pixel += 4) {
            for (std::size_t k = 0; k < tables.channel.size(); ++k) pixel[k] = tables.channel[k][pixel[k]];
        }
    }
    return image;
}

}  // namespace app::facade
