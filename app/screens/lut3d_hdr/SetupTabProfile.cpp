// The gamut a set-up tab takes from an ICC profile chosen in the chooser or listed as recent.
#include <filesystem>

#include "platform/Logger.h"
#include "screens/lut3d_hdr/GamutMenuRules.h"
#include "screens/lut3d_hdr/SetupTabState.h"
#include "screens/lut3d_hdr/TargetEditing.h"
#include "screens/setup/ProfileGamutLoader.h"

namespace app::lut3d_hdr {

// The shared loader refuses anything but a regular file and a file over its
// limit before reading; the engine's reader alone parses the bytes.
bool SetupTabState::updateColorGamutWithProfile(const QString& path) {
    if (path.isEmpty()) return false;
    const std::optional<_SParsingResult> profile = setup::readProfileGamut(path.toStdString(), m_ports.parseProfile);
    if (!profile) return false;
    // A profile whose luminance is negative describes no display: it is not taken.
    const std::optional<std::int32_t> luminance = luminanceTarget(profile->fLuminance);
    if (!luminance) {
        platform::log::plain("The profile %s gives the luminance %f cd/m2: it is not taken", path.toUtf8().constData(),
                             static_cast<double>(profile->fLuminance));
        return false;
    }
    return applyProfile(*profile, *luminance);
}

void SetupTabState::profileChosen(const std::optional<QString>& file) {
    const auto restoreEntry = [this] {
        colorGamutSelectedIndex = iColorGamutIndex;
        if (iColorGamutIndex >= 1 && iColorGamutIndex <= colorGamutPopUp.titles.size())
            colorGamutPopUp.title = colorGamutPopUp.titles[iColorGamutIndex - 1];
    };
    if (!file) {
        restoreEntry();
        notifyChanged();
        return;
    }
    const models::T_S_MONITOR_MODEL_INFORMATION model = modelInfo();
    std::vector<std::string> recent;
    if (m_ports.latestProfiles) {
        for (const auto& [description, name] : m_ports.latestProfiles()) recent.push_back(description);
    }
    QString entry;
    if (listsProfilesByDescription()) {
        const std::optional<std::string> description =
            m_ports.describeProfile ? m_ports.describeProfile(file->toStdString()) : std::nullopt;
        if (description && !description->empty()) {
            entry = QString::fromStdString(*description);
            recent.push_back(*description);
        }
        colorGamutPopUp.titles = gamutEntries(model.stGamutInfo.listSupportedProfiles, recent);
        platform::log::plain("Open Profile Name = %s", entry.toUtf8().constData());
    } else {
        entry = QString::fromStdString(std::filesystem::path(file->toStdString()).filename().string());
        colorGamutPopUp.titles = gamutEntries(model.stGamutInfo.listSupportedProfiles, recent);
        if (!colorGamutPopUp.titles.contains(entry)) colorGamutPopUp.titles.append(entry);
    }
    const qsizetype at = entry.isEmpty() ? -1 : colorGamutPopUp.titles.indexOf(entry);
    if (at >= 0) {
        colorGamutSelectedIndex = static_cast<int>(at) + 1;
        colorGamutPopUp.title = entry;
    } else {
        restoreEntry();
    }
    customProfilePath = *file;
    // A profile whose values were not taken is not left shown.
    if (!loadProfile || !loadProfile(*file)) restoreEntry();
    notifyChanged();
}

}  // namespace app::lut3d_hdr
