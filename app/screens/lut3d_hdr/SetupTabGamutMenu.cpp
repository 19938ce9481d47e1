// The gamut pull-down of the 3D LUT and HDR tabs and the picture-mode choice.
#include <filesystem>

#include "engine/values/GamutTable.h"
#include "platform/Logger.h"
#include "screens/lut3d_hdr/GamutMenuRules.h"
#include "screens/lut3d_hdr/SetupTabState.h"
#include "screens/setup/SetupTexts.h"

namespace app::lut3d_hdr {

namespace {

QString gamutTitle(std::int32_t code) { return values::findStringForGamutEnum(code); }

}  // namespace

// An empty port counts as no mapping, so both update methods below then end in showNativeGamut.
bool SetupTabState::mapsGamut() const { return askPort<bool>(m_ports.gamutMappingSupportedSRGB, false); }

// Reduces the pull-down to one disabled entry. The titles are replaced before selectGamutTitle,
// which looks the entry up in them and so arrives at index 1.
void SetupTabState::showNativeGamut() {
    m_target->colorGamut = setup::kNativeGamut;
    m_target->targetCoords = {};
    nativePrimariesShown();
    const QString native = gamutTitle(setup::kNativeGamut);
    colorGamutPopUp.titles = {native};
    selectGamutTitle(native);
    colorGamutPopUp.enabled = false;
    updateTriangleAndSummary();
}

// Rebuilds the entries and clears only colorGamutSelectedIndex. iColorGamutIndex keeps the last
// entry taken, which updateCalibrationDataOnColorGamutChange falls back on after a refill.
void SetupTabState::fillGamutMenu(const QString& shown) {
    const models::T_S_MONITOR_MODEL_INFORMATION model = modelInfo();
    std::vector<std::string> descriptions;
    if (m_ports.latestProfiles) {
        for (const auto& [description, file] : m_ports.latestProfiles()) descriptions.push_back(description);
    }
    colorGamutPopUp.titles = gamutEntries(model.stGamutInfo.listSupportedProfiles, descriptions);
    colorGamutPopUp.title = shown;
    colorGamutSelectedIndex = -1;
}

// Indexes are 1-based: the second title gives 2. A title missing from the list is still shown, but
// both indexes become -1.
void SetupTabState::selectGamutTitle(const QString& title) {
    const qsizetype at = colorGamutPopUp.titles.indexOf(title);
    colorGamutSelectedIndex = at >= 0 ? static_cast<int>(at) + 1 : -1;
    iColorGamutIndex = colorGamutSelectedIndex;
    colorGamutPopUp.title = title;
}

QString SetupTabState::refillAndApply(const QString& title, bool shouldSetDefaultValue) {
    // The blank title keeps updateCalibrationDataOnColorGamutChange from returning early because
    // the wanted title is already shown.
    fillGamutMenu(QString());
    updateCalibrationDataOnColorGamutChange(title, shouldSetDefaultValue);
    // A kept profile gamut shows the recent profile that was read again.
    QString shown = title;
    if (!shouldSetDefaultValue && m_target->colorGamut == kProfileGamut && colorGamutSelectedIndex >= 1)
        shown = colorGamutPopUp.titles[colorGamutSelectedIndex - 1];
    selectGamutTitle(shown);
    return shown;
}

// Ends with the target, the pull-down and the texts in step with the picture mode. With defaults
// wanted, the title to dispatch comes from the port for the target's PictureMode, while the stored
// gamut comes from the model's gamut record.
void SetupTabState::updateColorGamutForPictureMode(bool shouldSetDefaultValue) {
    const models::T_S_MONITOR_MODEL_INFORMATION model = modelInfo();
    QString title = shouldSetDefaultValue
                        ? gamutTitle(askPort<std::int32_t>(m_ports.gamutForPictureMode, 0, m_target->PictureMode))
                        : gamutTitle(m_target->colorGamut);
    if (shouldSetDefaultValue) m_target->colorGamut = pictureModeDefaultGamut(model.stGamutInfo);
    publish();
    colorGamutShown = true;
    // The title may come back as a recent profile's entry, and the dispatch below works on that
    // one.
    title = refillAndApply(title, shouldSetDefaultValue);
    beforeGamutDispatch();
    if (const auto code = gamutHandlerForTitle(title, GamutDispatch::PictureMode)) colorGamutSelected(*code, shouldSetDefaultValue);
    colorGamutPopUp.enabled = gamutMenuEnabledFor(pictureModePopUp.title);
    // Runs after the handler and the enabled flag, since it overrides the gamut, the entries and
    // that flag.
    if (!mapsGamut()) showNativeGamut();
    refreshTargetTexts();
    notifyChanged();
}

// Without gamut mapping the list is not refilled and the model's default is not stored; the
// handler still runs for the title before the native gamut replaces its result.
void SetupTabState::updateColorGamutForNonPictureMode(bool shouldSetDefaultValue) {
    const models::T_S_MONITOR_MODEL_INFORMATION model = modelInfo();
    QString title = gamutTitle(shouldSetDefaultValue ? model.stGamutInfo.e1DLUTDefaultGamut : m_target->colorGamut);
    colorGamutPopUp.enabled = true;
    colorGamutShown = mapsGamut();
    if (colorGamutShown) {
        if (shouldSetDefaultValue) m_target->colorGamut = model.stGamutInfo.e1DLUTDefaultGamut;
        publish();
        title = refillAndApply(title, shouldSetDefaultValue);
    }
    beforeGamutDispatch();
    if (const auto code = gamutHandlerForTitle(title, GamutDispatch::NonPictureMode)) colorGamutSelected(*code, shouldSetDefaultValue);
    if (!colorGamutShown) showNativeGamut();
    refreshTargetTexts();
    notifyChanged();
}

// Tries the title as a fixed gamut, then as the load-profile entry, and last as a recent profile
// found by position rather than by title.
void SetupTabState::updateCalibrationDataOnColorGamutChange(const QString& title, bool shouldSetDefaultValue) {
    if (colorGamutPopUp.title == title) return;
    if (const auto code = gamutHandlerForTitle(title, GamutDispatch::UserChoice)) {
        colorGamutSelected(*code, shouldSetDefaultValue);
        iColorGamutIndex = colorGamutSelectedIndex;
        return;
    }
    if (isLoadProfileTitle(title)) {
        if (loadProfileRequested) loadProfileRequested();
        return;
    }
    // After a refill the selected index is -1, so the last entry taken is used: with
    // iColorGamutIndex at 4, titles[3] is opened. The range check covers a list that has become
    // shorter.
    const int entry = colorGamutSelectedIndex >= 1 ? colorGamutSelectedIndex : iColorGamutIndex;
    if (entry < 1 || entry > colorGamutPopUp.titles.size()) return;
    colorGamutSelectedIndex = entry;
    openRecentProfile(colorGamutPopUp.titles[entry - 1]);
    iColorGamutIndex = colorGamutSelectedIndex;
}

// Handles a choice by the user. The new title and index are set before the dispatch, but
// iColorGamutIndex moves only once a gamut or profile is taken, so it marks the entry to return
// to.
void SetupTabState::onColorGamutSelection(int selectedIndex) {
    choiceStarts();
    if (selectedIndex < 1 || selectedIndex > colorGamutPopUp.titles.size()) return;
    const QString title = colorGamutPopUp.titles[selectedIndex - 1];
    if (colorGamutPopUp.title == title) return;
    const QString previousTitle = colorGamutPopUp.title;
    colorGamutPopUp.title = title;
    colorGamutSelectedIndex = selectedIndex;
    beforeGamutDispatch();
    if (const auto code = gamutHandlerForTitle(title, GamutDispatch::UserChoice)) {
        colorGamutSelected(*code, true);
        iColorGamutIndex = selectedIndex;
    } else if (isLoadProfileTitle(title)) {
        // iColorGamutIndex stays as it is here, which lets profileChosen restore the former entry
        // when the chooser is cancelled.
        if (loadProfileRequested) loadProfileRequested();
    } else if (openRecentProfile(title)) {
        iColorGamutIndex = selectedIndex;
    } else {
        // Nothing was taken: the pull-down goes back to the entry the target still shows.
        platform::log::plain("The profile \"%s\" could not be read; the gamut stays as it was", title.toUtf8().constData());
        colorGamutSelectedIndex = iColorGamutIndex;
        // With no valid earlier entry, for example an index of -1, the title shown before the
        // choice is put back.
        colorGamutPopUp.title = iColorGamutIndex >= 1 && iColorGamutIndex <= colorGamutPopUp.titles.size()
                                    ? colorGamutPopUp.titles[iColorGamutIndex - 1]
                                    : previousTitle;
    }
    notifyChanged();
}

// Looks for the description's file in the profile folder first, then falls back on the file last
// picked in the chooser. A folder file that exists decides the result, even when loading it fails.
bool SetupTabState::openRecentProfile(const QString& description) {
    if (!loadProfile) return false;
    const std::optional<std::string> file = profileNameForDescription(description);
    const std::filesystem::path folder = askPort<std::string>(m_ports.profileFolder, std::string());
    std::error_code error;
    // The error_code overload reports an unreadable path as false instead of throwing.
    if (file && std::filesystem::is_regular_file(folder / *file, error)) {
        return loadProfile(QString::fromStdString((folder / *file).string()));
    }
    if (!customProfilePath.isEmpty() && std::filesystem::is_regular_file(customProfilePath.toStdString(), error)) {
        return loadProfile(customProfilePath);
    }
    return false;
}

std::optional<std::string> SetupTabState::profileNameForDescription(const QString& description) const {
    if (!m_ports.latestProfiles) return std::nullopt;
    const std::string wanted = description.toStdString();
    // The first match wins; as the port lists the newest first, two profiles sharing a description
    // resolve to the newer one.
    for (const auto& [text, file] : m_ports.latestProfiles()) {
        if (text == wanted) return file;
    }
    return std::nullopt;
}

void SetupTabState::onPictureModeSelection(const QString& title) {
    choiceStarts();
    if (title == pictureModePopUp.title) return;
    pictureModePopUp.title = title;
    // Turns the title back into its mode code by asking for each mode's title from 1 up. When none
    // matches, PictureMode keeps its value.
    for (std::int32_t mode = 1; mode <= lastPictureModeValue(); ++mode) {
        if (askPort<QString>(m_ports.pictureModeTitle, QString(), mode) == title) {
            m_target->PictureMode = mode;
            break;
        }
    }
    m_target->colorGamut = askPort<std::int32_t>(m_ports.gamutForPictureMode, 0, m_target->PictureMode);
    // PictureMode has to be set by now, because this call asks for the gamut of the target's mode.
    updateColorGamutForPictureMode(true);
    // The call above publishes before its gamut handlers run; this publish follows them.
    publish();
    pictureModeChosen();
    notifyChanged();
}

}  // namespace app::lut3d_hdr
