/*
 * Keeps a set-up tab's form, its target record and the outside services in step, with virtual
 * hooks filling in what differs per tab. User actions and notifications change the shown fields
 * and the shared target; publish then hands that target on and notifyChanged asks the view to
 * refresh. Services are reached through m_ports, where an unset port gives a fallback answer or
 * skips the step. White point, colour temperature and manual coordinates are linked, so the order
 * of writes matters: drawing a temperature's point can overwrite the manual one. A start or save
 * first completes the target from the form, then launches or stores.
 */
#include "screens/lut3d_hdr/SetupTabState.h"

#include <algorithm>

#include "shell/Ports.h"
#include "platform/Logger.h"
#include "engine/values/WhitePointTriangle.h"
#include "screens/lut3d_hdr/InstrumentMenu.h"
#include "screens/lut3d_hdr/TargetEditing.h"
#include "screens/setup/GamutPresets.h"
#include "screens/setup/SetupTexts.h"

namespace app::lut3d_hdr {

// A result of 0 does not tell an absent key from a stored 0, so a caller that must know the
// difference has to look the key up itself.
std::int64_t userInfoInt(const platform::Notification& notification, const char* key) {
    const auto found = notification.userInfo.find(key);
    if (found == notification.userInfo.end()) return 0;
    return found->second.toInteger(0);
}

SetupTabState::SetupTabState(SetupTabPorts ports, std::int64_t menuType, std::int32_t calibrationMode)
    : m_ports(std::move(ports)), m_menuType(menuType), m_calibrationMode(calibrationMode),
      m_target(std::make_shared<MainViewData>()) {
    // Uses the member because the parameter has already been moved from.
    ports::audit("lut3d_hdr::SetupTabPorts", m_ports);
    // The lambda holds this, which stays valid because the class can be neither copied nor
    // assigned.
    loadProfile = [this](const QString& path) { return updateColorGamutWithProfile(path); };
}

// The registered handlers capture this, so they must be gone before the object is. The
// notification center therefore has to outlive the tab.
SetupTabState::~SetupTabState() { removeObserver(); }

void SetupTabState::publish() {
    if (m_ports.publishTarget) m_ports.publishTarget(m_target);
}

void SetupTabState::notifyChanged() {
    if (changed) changed();
}

// The fallback of -1 makes a tab with any other menu type count as not current when the port is
// unset.
bool SetupTabState::isCurrentMenu() {
    return askPort<std::int64_t>(m_ports.currentMenuType, -1) == m_menuType;
}

models::T_S_MONITOR_MODEL_INFORMATION SetupTabState::modelInfo() const {
    return m_ports.modelInfo ? m_ports.modelInfo() : models::T_S_MONITOR_MODEL_INFORMATION{};
}

std::shared_ptr<MainViewData> SetupTabState::multiEdidRestoreTarget() {
    std::shared_ptr<MainViewData> stored = m_ports.storedMultiEdidTarget ? m_ports.storedMultiEdidTarget() : nullptr;
    if (!stored) return nullptr;
    const bool afterCalibration = askPort<bool>(m_ports.pictureModeChangeOnCalibrationSuccess, false);
    // Both branches need the stored target to carry this tab's calibration mode. The validation
    // flag is asked for only when the calibration flag is false, so either flag is enough, but
    // neither is without the matching mode.
    const bool restore = afterCalibration ? stored->calibrationMode == m_calibrationMode
                                          : askPort<bool>(m_ports.pictureModeChangeOnValidationSuccess, false) &&
                                                stored->calibrationMode == m_calibrationMode;
    return restore ? stored : nullptr;
}

// On false the caller must stop, because the restore view may already have filled the tab. An
// existing value in remembered is left alone unless this is a refresh with the manual white point
// on.
bool SetupTabState::beginInitialization(bool reset, std::optional<ChromaticityPoint>& remembered) {
    if (!isCurrentMenu()) return false;
    if (multiEdidRestoreTarget()) {
        InitailzeViewForMultiEDID();
        return false;
    }
    // Saved before the pass continues, since selecting a gamut draws the preset white point and
    // updateWhitePointXYValue then writes it over the manual coordinates. keepManualWhitePoint
    // puts the saved point back.
    if (!reset && m_target->bManualWhitePoint) {
        remembered = ChromaticityPoint{m_target->dManualWhitepointX, m_target->dManualWhitepointY};
    }
    return true;
}

void SetupTabState::updateCalibratorListPopUp() {
    const std::vector<usb::ColorimeterDeviceDescription> entries =
        m_ports.calibratorsSnapshot ? m_ports.calibratorsSnapshot() : std::vector<usb::ColorimeterDeviceDescription>{};
    const InstrumentMenu menu = buildInstrumentMenu(entries, askPort<std::string>(m_ports.readSelectedCalibrator, {}));
    calibratorPopUp.titles = menu.titles;
    if (!menu.enabled) {
        // Only the separator is left: the pop-up shows no instrument and an open
        // menu of it closes; the facade's selection stays.
        calibratorPopUp.title.clear();
        ++calibratorPopUp.menuTrackingCancelled;
        calibratorPopUp.enabled = false;
    } else {
        calibratorPopUp.title = menu.title;
        // The menu's title goes back to the facade, so its selection matches what the pop-up shows
        // after the list has changed.
        if (m_ports.setSelectedCalibrator) m_ports.setSelectedCalibrator(menu.title.toStdString());
        calibratorPopUp.enabled = true;
    }
    // Must follow the refill above, because the button's state is read from the pop-up's titles.
    updateCalibrationButton();
    updateConfigureReservationButtonState();
    notifyChanged();
}

// Changes the flag without a refresh, so a caller has to follow with notifyChanged.
void SetupTabState::updateCalibrationButton() {
    calibrateEnabled = !calibratorPopUp.titles.isEmpty() && targetCanStart();
}

void SetupTabState::selectCalibrator(const std::optional<QString>& title) {
    if (!title) return;
    calibratorPopUp.title = *title;
    m_target->calibratorInfo = askPort<std::int32_t>(m_ports.calibratorTypeForName, 0, title->toStdString());
    publish();
    if (m_ports.setSelectedCalibrator) m_ports.setSelectedCalibrator(title->toStdString());
    notifyChanged();
}

void SetupTabState::drawWhitePointInCIEChartWithCCT(float kelvin) {
    const std::optional<ChromaticityPoint> point =
        m_ports.whitePointFromCCT ? m_ports.whitePointFromCCT(kelvin) : std::nullopt;
    if (point) {
        m_target->whitePoint = *point;
    } else {
        platform::log::plain("No white point for %.0f K: the previous one is kept", static_cast<double>(kelvin));
    }
    // Runs after a failed conversion too: the kept white point is published again, and the next
    // call copies it into the entries and manual coordinates where editing is offered.
    publish();
    updateWhitePointXYValue();
}

// With the manual point on, the conversion is avoided because it would end in
// updateWhitePointXYValue and replace the user's coordinates.
void SetupTabState::drawTargetWhitePoint() {
    if (!m_target->bManualWhitePoint) {
        drawWhitePointInCIEChartWithCCT(static_cast<float>(m_target->colorTemp));
        return;
    }
    publish();
}

void SetupTabState::updatePreview() {
    previewValues = setup::previewParameters(*m_target);
    // Without a renderer the preview becomes empty instead of keeping an older image, while
    // previewValues still holds the current parameters.
    preview = m_ports.renderPreview ? m_ports.renderPreview(previewValues) : std::nullopt;
}

// This is more than a display update: it overwrites the target's manual coordinates. Set the
// target's whitePoint first, as that is the source of the copy.
void SetupTabState::updateWhitePointXYValue() {
    if (!whitePointEditOffered()) return;
    const ChromaticityPoint point = m_target->whitePoint;
    whitePointXText = chromaticityText(point.x);
    whitePointYText = chromaticityText(point.y);
    m_target->dManualWhitepointX = point.x;
    m_target->dManualWhitepointY = point.y;
    defaultManualWhitePoint = point;
}

void SetupTabState::useManualWhitePointXYEnableDisable(bool enable) { whitePointFieldsEnabled = enable; }

bool SetupTabState::updateCCTSliderForWhitePoint(bool insideGamutTest) {
    const std::optional<ChromaticityPoint> typed = typedWhitePoint(whitePointXText, whitePointYText);
    if (!typed) {
        platform::log::plain("The typed white point is not taken: the target keeps (%.4f, %.4f)",
                             m_target->whitePoint.x, m_target->whitePoint.y);
        return false;
    }
    ChromaticityPoint point = *typed;
    if (insideGamutTest) {
        if (values::isWhitePointInRGBTriangle(m_target->targetCoords, point.x, point.y)) {
            platform::log::plain("The white point is inside the gamut");
        } else {
            platform::log::plain("The white point is outside the gamut");
            const std::optional<ChromaticityPoint> converted =
                m_ports.whitePointFromCCT ? m_ports.whitePointFromCCT(static_cast<float>(m_target->colorTemp))
                                          : std::nullopt;
            // Nothing has been written to the target or the entries yet, so leaving here keeps
            // both as they were.
            if (!converted) return false;
            point = *converted;
            whitePointXText = chromaticityText(point.x);
            whitePointYText = chromaticityText(point.y);
            m_target->dManualWhitepointX = point.x;
            m_target->dManualWhitepointY = point.y;
        }
    }
    // Read once, before the hooks below run, so typedPrimariesTaken and the chart get the same
    // triangle.
    const ClrSpaceTraiangleCoords primaries = typedPrimaries();
    // The temperature is the typed point's, even when the gamut test replaced the point.
    if (const std::optional<std::int32_t> kelvin = temperatureOfPoint(*typed)) {
        m_target->colorTemp = *kelvin;
        typedTemperatureTaken();
    }
    m_target->whitePoint = point;
    publish();
    typedPrimariesTaken(primaries);
    // Needed for a point that passed the gamut test or was not tested, since only the replacement
    // branch has stored the manual coordinates so far. The second publish follows the hook and
    // these writes.
    m_target->dManualWhitepointX = point.x;
    m_target->dManualWhitepointY = point.y;
    publish();
    showChart(primaries);
    notifyChanged();
    return true;
}

// The manual coordinates stay in the target here; completeManualWhitePoint zeroes them when it
// runs with the flag off and the white-point area shown.
void SetupTabState::resetColorTemperature() {
    m_target->bManualWhitePoint = false;
    setManualWhitePointButton(false);
    notifyChanged();
}

void SetupTabState::chooseGamutEntry(int selectedIndex) {
    // Worked out before the selection, which may change the shown title. With three titles, index
    // 1 means titles[0] and index 3 means titles[2], while 0 (the separator) and 4 are refused.
    // Choosing the title already shown also gives false, so gamutChoiceMade is skipped although
    // onColorGamutSelection still runs.
    const bool goesAhead = selectedIndex >= 1 && selectedIndex <= colorGamutPopUp.titles.size() &&
                           colorGamutPopUp.titles[selectedIndex - 1] != colorGamutPopUp.title;
    gamutChoiceStarts();
    onColorGamutSelection(selectedIndex);
    if (goesAhead) gamutChoiceMade();
    notifyChanged();
}

void SetupTabState::updateConfigureReservationButtonState() {
    // The monitor's built-in sensor.
    static constexpr std::int32_t kBuiltInSensor = 19;
    // The sensor query is passed as a function, so reservationButtonState can decide whether it
    // needs to be asked at all.
    const setup::ReservationButtonState button = setup::reservationButtonState(
        askPort<bool>(m_ports.isAutoSchedulerSupportedMonitor, false), askPort<bool>(m_ports.isReservationOn, false),
        [this] { return askPort<bool>(m_ports.isRequestedCalibratorConnected, false, kBuiltInSensor); });
    reservationShown = button.shown;
    reservationEnabled = button.enabled;
}

CalibrationDataWriter SetupTabState::commonDataWriter() const {
    CalibrationDataWriter writer;
    writer.calibrationMode = m_calibrationMode;
    writer.isGamutMappingSupportedSRGB = mapsGamut();
    // Taken from the shown state, so applyWhitePointArea must have run for the current model
    // before a writer is built.
    writer.isWhitePointEditSupported = whitePointAreaShown;
    // The tab's own contrast query decides whether the contrast key is stored.
    writer.isContrastRatioSupported = contrastTargetOffered();
    // The instrument is the pop-up's, so a changed choice is never stale.
    writer.calibratorType = askPort<std::int32_t>(m_ports.calibratorTypeForName, 0, calibratorPopUp.title.toStdString());
    // Entries that hold no usable point fall back to the manual coordinates in the target.
    writer.typedWhitePoint = typedWhitePoint(whitePointXText, whitePointYText)
                                 .value_or(ChromaticityPoint{m_target->dManualWhitepointX, m_target->dManualWhitepointY});
    return writer;
}

// The preparation comes first because it may change the target that is then stored. Without a save
// port the result is false and no writer is built.
bool SetupTabState::saveCalibrationDataToPreference() {
    prepareTargetForSave();
    return m_ports.saveCalibrationData && m_ports.saveCalibrationData(*m_target, dataWriter());
}

void SetupTabState::onReserveButtonClicked() {
    startRequested();
    // Stored before the view opens and the scheduler restarts. The result is not examined, so both
    // follow even when nothing was written.
    saveCalibrationDataToPreference();
    if (m_ports.launchReservation) m_ports.launchReservation();
    if (m_ports.restartScheduler) m_ports.restartScheduler();
}

void SetupTabState::updateCalibrationMode() {
    m_target->calibrationMode = m_calibrationMode;
    publish();
}

void SetupTabState::onCalibrationBtnClicked() {
    if (m_ports.setPreviousMenuTypeForMultiEdid) m_ports.setPreviousMenuTypeForMultiEdid(m_menuType);
    startRequested();
    // The previous menu type and startRequested come before this check and so take effect even
    // when the start stops here; the target's completion and the launch do not.
    if (askPort<bool>(m_ports.readIsAppInitInProgress, false)) return;
    completeTargetForStart();
    // Stamped after the tab's own completion step, so these values are the ones that stand.
    m_target->calibrationMode = m_calibrationMode;
    m_target->calibratorInfo = askPort<std::int32_t>(m_ports.calibratorTypeForName, 0, calibratorPopUp.title.toStdString());
    instrumentStamped();
    // The white field's number, so that a ratio typed after choosing "Manual" is used.
    m_target->bContrastRatioSelected = contrastTargetOffered();
    // Not offered gives 0.0; offered with 120 in the white field gives 120.0. When it is offered
    // but contrastWhiteValue is unset, the ratio already in the target stays.
    if (!m_target->bContrastRatioSelected) {
        m_target->dWhiteContrastRatio = 0.0;
    } else if (contrastWhiteValue) {
        m_target->dWhiteContrastRatio = contrastWhiteValue();
    }
    // The completed target is published before the run screen is launched.
    if (m_ports.publishTarget) m_ports.publishTarget(m_target);
    if (m_ports.launchCalibration) m_ports.launchCalibration(m_calibrationMode);
}

void SetupTabState::useNativeGamutWithoutMapping() {
    if (!mapsGamut()) m_target->colorGamut = setup::kNativeGamut;
}

void SetupTabState::completeManualWhitePoint() {
    if (!whitePointAreaShown) return;
    // With the manual choice off, coordinates left from earlier editing or from a drawn
    // temperature are cleared to 0.0.
    if (!m_target->bManualWhitePoint) {
        m_target->dManualWhitepointX = 0.0;
        m_target->dManualWhitepointY = 0.0;
        return;
    }
    // Entries that hold no usable point keep the point the target holds.
    const std::optional<ChromaticityPoint> typed = typedWhitePoint(whitePointXText, whitePointYText);
    if (!typed) return;
    m_target->dManualWhitepointX = typed->x;
    m_target->dManualWhitepointY = typed->y;
}

// Sets the button and the fields together, so the entries are open for typing exactly when the
// button is on.
void SetupTabState::setManualWhitePointButton(bool on) {
    manualWhitePointOn = on;
    useManualWhitePointXYEnableDisable(on);
}

void SetupTabState::applyWhitePointArea(bool offered, bool reset) {
    whitePointAreaShown = offered;
    // A refresh without reset leaves the entries alone, so text the user has typed is not replaced
    // here.
    if (offered && reset) showManualWhitePointControls();
}

void SetupTabState::showManualWhitePointControls() {
    setManualWhitePointButton(m_target->bManualWhitePoint);
    whitePointXText = chromaticityText(m_target->dManualWhitepointX);
    whitePointYText = chromaticityText(m_target->dManualWhitepointY);
}

bool SetupTabState::keepManualWhitePoint(ChromaticityPoint remembered) {
    m_target->dManualWhitepointX = remembered.x;
    m_target->dManualWhitepointY = remembered.y;
    // Has to be set before updateWhitePointXYValue, which copies whitePoint into the manual
    // coordinates and would otherwise bring back the point drawn during the refresh.
    m_target->whitePoint = remembered;
    publish();
    updateWhitePointXYValue();
    const std::optional<std::int32_t> kelvin = temperatureOfPoint(remembered);
    if (!kelvin) return false;
    // Written after the publish above, so a caller that gets true holds a newer temperature than
    // the one last published.
    m_target->colorTemp = *kelvin;
    return true;
}

// Empty in two cases: the conversion gives nothing, or colorTemperatureInRange rejects its result.
// Callers then keep the temperature they have.
std::optional<std::int32_t> SetupTabState::temperatureOfPoint(ChromaticityPoint point) const {
    const std::optional<double> kelvin = m_ports.cctFromWhitePoint ? m_ports.cctFromWhitePoint(point.x, point.y) : std::nullopt;
    return kelvin ? colorTemperatureInRange(*kelvin) : std::nullopt;
}

// An unknown code gives six empty texts. The loop runs over the array's size, so each preset row
// needs at least six entries.
std::array<QString, 6> SetupTabState::fallbackPrimaries(std::int32_t code) const {
    std::array<QString, 6> texts;
    if (const setup::GamutPreset* preset = setup::gamutPresetOf(code)) {
        for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = QString::fromLatin1(preset->fallbackPrimaries[i]);
    }
    return texts;
}

void SetupTabState::colorGamutSelected(std::int32_t code, bool shouldSetDefaultValue) {
    const setup::GamutPreset* preset = setup::gamutPresetOf(code);
    // An unknown code leaves the target untouched, as this comes before the first write.
    if (preset == nullptr) return;
    // Runs while the target still holds the previous gamut.
    brightnessForGamut(shouldSetDefaultValue);
    m_target->colorGamut = code;
    publish();
    const std::optional<models::T_S_GAMUT_INFORMATION> record =
        m_ports.gamutInformation ? m_ports.gamutInformation(code) : std::nullopt;
    // The default flag matters only when a record exists. Without one the fallback is applied even
    // if the caller asked not to set defaults.
    if (record) {
        if (shouldSetDefaultValue) setValuesFromInfo(*record); else keepCatalogueValues();
    } else {
        applyGamutFallback(fallbackPrimaries(code), preset->fallbackGamma);
    }
    // Replaces the white point but not colorTemp, and where editing is offered it also replaces
    // the manual coordinates. The redraw comes afterwards so that it shows the new point.
    drawWhitePointInCIEChartWithCCT(static_cast<float>(setup::kPresetColorTemperature));
    updateTriangleAndSummary();
    afterGamutSelected(code);
    notifyChanged();
}

void SetupTabState::observe(platform::NotificationCenter& center, const char* name,
                            std::function<void(const platform::Notification&)> handler) {
    m_observers.push_back(center.addObserver(name, std::move(handler)));
}

void SetupTabState::addObserver() {
    // A non-empty list means the tab is already registered, so a repeated call does not make
    // handlers run twice.
    if (m_ports.center == nullptr || !m_observers.empty()) return;
    platform::NotificationCenter& center = *m_ports.center;
    observe(center, kCalibratorListUpdated, [this](const platform::Notification&) { updateCalibratorListPopUp(); });
    observe(center, kConfigureReservationNotification, [this](const platform::Notification&) {
        // This update does not refresh the view itself, unlike updateCalibratorListPopUp, so the
        // handler does.
        updateConfigureReservationButtonState();
        notifyChanged();
    });
    // Tabs should register through observe, which stores the id that removeObserver needs.
    registerObservers(center);
}

bool SetupTabState::fillPictureModes(const std::vector<models::T_E_PICTUREMODE>& modes,
                                     models::T_E_PICTUREMODE defaultMode, bool reset) {
    if (!modelInfo().bIsSelectPictureModeSupported) {
        colorGamutLeadingSpacing = 0.0;
        pictureModeLabelWidth = 0.0;
        pictureModeShown = false;
        return false;
    }
    pictureModePopUp.titles.clear();
    pictureModePopUp.title.clear();
    pictureModePopUp.enabled = !modes.empty();
    // Leaves the pull-down empty and disabled, but its visibility and spacing keep their earlier
    // values.
    if (modes.empty()) return false;
    for (const models::T_E_PICTUREMODE mode : modes) {
        pictureModePopUp.titles.append(askPort<QString>(m_ports.pictureModeTitle, QString(), static_cast<std::int32_t>(mode)));
    }
    if (reset) {
        m_target->PictureMode = static_cast<std::int32_t>(defaultMode);
        // Asked with the picture mode assigned just above, so the two lines must stay in this
        // order.
        m_target->colorGamut = askPort<std::int32_t>(m_ports.gamutForPictureMode, 0, m_target->PictureMode);
    }
    // Taken from the target and not from defaultMode, so without reset the title is that of the
    // mode the target already holds.
    pictureModePopUp.title = askPort<QString>(m_ports.pictureModeTitle, QString(), m_target->PictureMode);
    updateColorGamutForPictureMode(reset);
    colorGamutLeadingSpacing = kColorGamutLeadingWithPictureModes;
    pictureModeLabelWidth = kPictureModeLabelWidth;
    pictureModeShown = true;
    return true;
}

void SetupTabState::showChart(const ClrSpaceTraiangleCoords& triangle) {
    chart.whitePoint = m_target->whitePoint;
    chart.triangle = triangle;
    chart.drawResult = true;
    chart.drawTarget = false;
    // Counts each call, so a redraw with unchanged values can still be noticed.
    ++chart.updates;
}

void SetupTabState::showPrimaryLines(const ClrSpaceTraiangleCoords& c) {
    const auto line = [](double x, double y) { return setup::primarySummaryText(static_cast<float>(x), static_cast<float>(y)); };
    summary.red = line(c.RedX1, c.RedY1);
    summary.green = line(c.GreenX2, c.GreenY2);
    summary.blue = line(c.BlueX3, c.BlueY3);
}

void SetupTabState::removeObserver() {
    if (m_ports.center == nullptr) return;
    for (const auto id : m_observers) m_ports.center->removeObserver(id);
    // Emptying the list lets addObserver register again and leaves a second removal, such as the
    // destructor's, with nothing to do.
    m_observers.clear();
}

}  // namespace app::lut3d_hdr
