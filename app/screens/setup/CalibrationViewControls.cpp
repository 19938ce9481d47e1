// The control fills of the standard set-up tab and the displays derived from its target.
#include <filesystem>

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>

#include "engine/values/GamutTable.h"
#include "engine/values/OptionTables.h"
#include "engine/values/PictureModeTable.h"
#include "models/MonitorModelInformation.h"
#include "report/KestCIChartView.h"
#include "screens/setup/CalibrationViewController.h"
#include "screens/setup/ChromaticityRange.h"
#include "screens/setup/GamutPresets.h"
#include "screens/setup/PopUpRule.h"
#include "screens/setup/SetupTabCommon.h"
#include "screens/setup/SetupImages.h"
#include "screens/setup/SetupTexts.h"
#include "shell/hub/ModelValueQueries.h"
#include "shell/hub/UIManager.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestSlider.h"
#include "widgets/KestTextField.h"
#include "widgets/Localiser.h"
#include "widgets/PreferredLanguage.h"

namespace app::setup {


// Fills the tab's controls from the monitor's profile, the ports and the calibration target, then
// writes the settled values back to the target and on to the fields, summary and preview. The
// update methods that take a flag put a default into m_objCalibrationData when it is true and show
// what the target already holds when it is false. A gamut goes through fillGamutList and then a
// preset, a profile file or the target's own primaries; the six primary fields are in turn read
// back as the target's triangle. The gamma option decides whether target.gamma holds an exponent
// from the slider or a fixed tone-curve code.
void CalibrationViewController::updateCalibratorListPopUp() {
    fillInstrumentPopUp(*m_CalibratorListPopUp, m_ports);
    updateCalibrationButton();
    updateConfigureReservationButtonState();
}

void CalibrationViewController::updateCalibrationButton() {
    // Two conditions must hold: at least two items in the calibrator list, as a count of 1 keeps
    // the button disabled, and primaries that can start. Whatever changes the list or the primary
    // fields has to call this again.
    m_ObjCalibrationButton->setMbIsEnabled(m_CalibratorListPopUp->numberOfItems() > 1 && primariesCanStart());
}

// Only the manual gamut is checked, because there the primaries are typed by hand. The check reads
// the fields and not targetCoords, so it judges what is on screen at that moment.
bool CalibrationViewController::primariesCanStart() const {
    if (m_objCalibrationData->colorGamut != kManualGamut) return true;
    return isTargetTriangle(primaryValuesOf(primariesFromFields()));
}

// Builds the brightness slider anew for the current model, then settles one value for the slider,
// the target, the field and the summary. On reset the value comes from the new slider; otherwise
// the target's value is pushed into it.
void CalibrationViewController::updateBrightnessSlider(bool reset) {
    const std::string model = modelName();
    // The previous slider goes with its controller's view below.
    m_cBrightnessSlider = nullptr;
    // The delegate is cleared before the controller is destroyed, so its teardown cannot call back
    // into this object.
    if (m_brightnessSliderViewController) {
        m_brightnessSliderViewController->setDelegate(nullptr);
        m_brightnessSliderViewController.reset();
    }
    // Direct children only: deleting a widget also deletes its descendants, so a recursive list
    // would come to hold pointers that are already freed.
    for (QWidget* child : m_BrightnessSliderView->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        delete child;
    }
    m_brightnessSliderViewController = std::make_unique<BrightnessSliderViewController>(
        brightnessSliderPorts(m_hub, center(), kName, m_ports), m_BrightnessSliderView);
    // The delegate is set before the slider is requested and before any value is pushed, so this
    // object is already in place for whatever the new controller reports.
    m_brightnessSliderViewController->setDelegate(this);
    m_cBrightnessSlider = m_brightnessSliderViewController->getBrightnessSliderForMonitorName(model, false);
    QWidget* stack = m_brightnessSliderViewController->view();
    stack->setGeometry(m_BrightnessSliderView->rect());
    stack->show();
    if (auto* slider = m_brightnessSliderViewController->readSliderForMonitorName(model)) applyDarkAppearance(*slider);

    MainViewData& target = *m_objCalibrationData;
    // The reported position is turned into a brightness for the picture mode named by the pop-up's
    // title, so that pop-up has to be filled before a reset. Without the port the position itself
    // is the brightness.
    if (reset) {
        const std::int32_t position = m_brightnessSliderViewController->reportedValueOf(model).value;
        m_cDefaultBrightnessValueOnSlider =
            m_ports.brightnessForPictureMode ? m_ports.brightnessForPictureMode(position, model, m_PictureModeComboBox->title())
                                             : position;
    } else {
        m_cDefaultBrightnessValueOnSlider = target.brightness;
        m_brightnessSliderViewController->updateSliderValue(model, m_cDefaultBrightnessValueOnSlider);
    }
    target.brightness = m_cDefaultBrightnessValueOnSlider;
    m_BrightnessTextField->setText(brightnessFieldText(target.brightness));
    m_summaryBrightnessValue->setText(brightnessSummaryText(target.brightness));
    // The field can be typed in only where the monitor's profile allows it; elsewhere it still
    // shows the value.
    m_BrightnessTextField->setReadOnly(!m_hub.getCurrentMonitorProfileInfo().bIsEnableBrightnessTextBoxCalibrationTab);
    lend();
}

// The flag is raised around the range, tick and value calls, since each may move the slider, and
// marks those moves as made by code and not by the user.
void CalibrationViewController::updateColorTempSlider(bool reset) {
    m_isSettingSlider = true;
    m_colorTempSlider->setRange(kMinimumColorTemperature, kMaximumColorTemperature);
    m_colorTempSlider->setNumberOfTickMarks(kColorTemperatureTickMarks);
    MainViewData& target = *m_objCalibrationData;
    if (reset) {
        m_colorTempSlider->setValue(kDefaultColorTemperature);
        m_tempValueOfColorTemperature = kDefaultColorTemperature;
    } else {
        m_colorTempSlider->setValue(target.colorTemp);
    }
    m_isSettingSlider = false;
    // Read back from the slider and not copied from the input, so the target, summary and field
    // all show the value the slider really took.
    target.colorTemp = m_colorTempSlider->value();
    lend();
    m_summaryColorTempValue->setText(QString::number(target.colorTemp) + QStringLiteral(" °K"));
    m_colorTempTextField->setText(QString::number(target.colorTemp));
}

void CalibrationViewController::updateGammaSlider(bool reset) {
    MainViewData& target = *m_objCalibrationData;
    setGammaSliderValue(reset ? kDefaultGamma : target.gamma);
    // The gamma passes through the slider and back, so the target holds what the slider can
    // represent. The text field stays empty while a tone-curve code is shown, as a code is no
    // exponent to display.
    target.gamma = gammaSliderValue();
    m_summaryGammaValue->setText(QString::asprintf("%0.2f", static_cast<double>(target.gamma)));
    m_gammaTextField->setText(isGammaCodeShown() ? QString() : QString::asprintf("%.2f", static_cast<double>(target.gamma)));
}

// Takes one of three ways: a model without picture modes loses the pop-up and label but still gets
// its gamma options; an empty mode list only empties the pop-up and leaves gamut and gamma alone;
// otherwise mode, gamut and gamma are filled in that order.
void CalibrationViewController::updatePictureModes(bool reset) {
    const app::models::T_S_MONITOR_MODEL_INFORMATION model = m_hub.getCurrentMonitorProfileInfo();
    if (!model.bIsSelectPictureModeSupported) {
        m_PictureModeComboBox->hide();
        m_PictureModeLabel->hide();
        updateGammaOptions(reset);
        return;
    }
    const auto& modes = model.st1DLUTPictureModeInfo.list1DLUTSupportedPictureModes;
    if (modes.empty()) {
        m_PictureModeComboBox->fillWithChoices({}, QString());
        return;
    }
    MainViewData& target = *m_objCalibrationData;
    // The default mode must be in the target before the gamut is updated, because the default
    // gamut is looked up by target.PictureMode.
    if (reset) target.PictureMode = model.st1DLUTPictureModeInfo.e1DLUTDefaultPictureMode;
    fillPictureModeList(*m_PictureModeComboBox, modes, target.PictureMode);
    updateColorGamutForPictureMode(reset);
    m_PictureModeComboBox->show();
    m_PictureModeLabel->show();
    updateGammaOptions(reset);
}

void CalibrationViewController::updateColorGamut(bool reset) {
    if (isPictureModeMonitor()) {
        updateColorGamutForPictureMode(reset);
    } else {
        updateColorGamutForNonPictureMode(reset);
    }
    updateGammaOptions(reset);
}

// With the flag set, the gamut is the one belonging to the target's picture mode; without it the
// target's own gamut is shown again.
void CalibrationViewController::updateColorGamutForPictureMode(bool shouldSetDefaultValue) {
    m_hub.readCurrentMonitorProfileInfo();  // the model's gamut defaults, fresh
    MainViewData& target = *m_objCalibrationData;
    const std::int32_t gamut =
        shouldSetDefaultValue ? hub_queries::findGamutForPictureMode(m_hub, target.PictureMode) : target.colorGamut;
    showGamutPopUp(true);
    updateCalibrationDataOnColorGamutChange(gamut, shouldSetDefaultValue);
    // The gamut can be chosen only in the three calibration modes. In the others the pop-up stays
    // visible but disabled, showing the gamut that goes with the mode.
    const bool selectable = target.PictureMode == app::models::PICTUREMODE_CALIBRATION ||
                            target.PictureMode == app::models::PICTUREMODE_CALIBRATION_SLOT_1 ||
                            target.PictureMode == app::models::PICTUREMODE_CALIBRATION_SLOT_2;
    m_ColorGamutComboBox->setEnabled(selectable);
    m_ColorGamutTextField->setEnabled(selectable);
    // Has to come last: it replaces the list filled above and disables the pop-up that the lines
    // before may have enabled.
    if (!mapsGamut()) showNativeGamut();
}

// A port that is not set counts as no support, which leads both gamut paths to the native gamut.
bool CalibrationViewController::mapsGamut() const {
    return m_ports.isGamutMappingSupportedSRGB && m_ports.isGamutMappingSupportedSRGB();
}

// Leaves native as the single, disabled choice. The fields get zeros before
// updateTriangleAndSummary reads them, so targetCoords becomes six zeros and replaces any earlier
// triangle.
void CalibrationViewController::showNativeGamut() {
    m_objCalibrationData->colorGamut = kNativeGamut;
    const QString native = gamutTitle(kNativeGamut);
    fillWithData(*m_ColorGamutComboBox, {native}, {QVariant(kNativeGamut)}, native);
    iColorGamutIndex = m_ColorGamutComboBox->indexOfSelectedItem();
    m_ColorGamutComboBox->setEnabled(false);
    for (app::widgets::KestTextField* field : {m_RedXValue, m_RedYValue, m_GreenXValue, m_GreenYValue, m_BlueXValue, m_BlueYValue}) {
        field->setText(QStringLiteral("0.0000"));
    }
    enableRGBFields(false);
    updateTriangleAndSummary();
}

void CalibrationViewController::updateColorGamutForNonPictureMode(bool shouldSetDefaultValue) {
    m_hub.readCurrentMonitorProfileInfo();
    MainViewData& target = *m_objCalibrationData;
    // A default gamut of 0 has no preset: the target keeps its gamut.
    const std::int32_t gamut =
        shouldSetDefaultValue ? m_hub.getCurrentMonitorProfileInfo().stGamutInfo.e1DLUTDefaultGamut : target.colorGamut;
    m_ColorGamutComboBox->setEnabled(true);
    m_ColorGamutTextField->setEnabled(true);
    const bool mapping = mapsGamut();
    // The pop-up and its label are shown only if there is a mapping to choose; without one they
    // are hidden, though showNativeGamut still fills the list.
    showGamutPopUp(mapping);
    if (mapping) {
        updateCalibrationDataOnColorGamutChange(gamut, shouldSetDefaultValue);
        return;
    }
    // Without gamut mapping nothing is offered: the gamut's other targets still
    // apply, its primaries do not (the run calibrates the native gamut).
    selectGamutPreset(gamut, shouldSetDefaultValue);
    // Must follow the preset, so that the native gamut and the zeroed primaries have the last word
    // over what the preset applied.
    showNativeGamut();
}

// The list is filled first because reloadProfile looks at its selected item. After that there are
// three outcomes: a gamut with a preset applies it, the profile gamut reads its file again, and
// any other value changes neither gamut nor primaries.
void CalibrationViewController::updateCalibrationDataOnColorGamutChange(std::int32_t gamut, bool shouldSetDefaultValue) {
    fillGamutList(gamut, QString(), QString());
    enableRGBFields(true);
    if (gamutPresetOf(gamut) != nullptr) {
        selectGamutPreset(gamut, shouldSetDefaultValue);
        return;
    }
    if (gamut != kProfileGamut) return;  // no such gamut: the target keeps its own
    if (reloadProfile()) return;
    // A profile's gamut with no file to read again: the primaries the target holds.
    const std::array<QString, 6> texts = primaryTextsOf(m_objCalibrationData->targetCoords);
    // The fields stand in the same order as the texts, red, green, blue with x before y. A changed
    // order would put a coordinate into the wrong field without any error.
    app::widgets::KestTextField* fields[6] = {m_RedXValue, m_RedYValue, m_GreenXValue, m_GreenYValue, m_BlueXValue, m_BlueYValue};
    for (std::size_t i = 0; i < texts.size(); ++i) fields[i]->setText(texts[i]);
}

// Tries the path of the selected entry, then m_cCustomProfilePath, and stops at the first existing
// file that updateColorGamutWithProfile accepts. m_profilePath changes only on success, so a
// failed reload keeps the previous path.
bool CalibrationViewController::reloadProfile() {
    int entry = m_ColorGamutComboBox->indexOfSelectedItem();
    // With nothing selected, the last remembered index is used. An entry below 1 has no item to
    // read, which leaves only the custom path to try.
    if (entry < 0) entry = iColorGamutIndex;
    const QAction* item = entry >= 1 ? m_ColorGamutComboBox->itemAtIndex(entry) : nullptr;
    // The type of the item data tells the entries apart: a profile carries its path as a string, a
    // standard gamut an integer. An integer gives an empty path here, which the loop skips.
    const QString listed = item != nullptr && item->data().typeId() == QMetaType::QString ? item->data().toString() : QString();
    for (const QString& path : {listed, m_cCustomProfilePath}) {
        if (!path.isEmpty() && QFileInfo(path).isFile() && updateColorGamutWithProfile(path)) {
            m_profilePath = path;
            return true;
        }
    }
    return false;
}

void CalibrationViewController::showGamutPopUp(bool shown) {
    m_ColorGamutComboBox->setVisible(shown);
    m_ColorGamutTextField->setVisible(shown);
}

namespace {
// The row of `data` holding a profile entry of the file `path` (the same file
// however the path is spelt); -1 when none does.
qsizetype profileRowOf(const QList<QVariant>& data, const QString& path) {
    if (path.isEmpty()) return -1;
    const QFileInfo file(path);
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (data[i].typeId() != QMetaType::QString) continue;
        const QString entry = data[i].toString();
        // The text is compared first, so an identical path matches even if the file is gone. For
        // an existing file the QFileInfo comparison also matches other spellings, such as /p/a.icc
        // and /p/x/../a.icc when /p/x is a plain directory.
        if (entry == path || (file.exists() && QFileInfo(entry) == file)) return i;
    }
    return -1;
}
}  // namespace

// Builds two parallel lists, titles and item data, where row i of one belongs to row i of the
// other; each append to one needs its partner. The order is standard gamuts, latest profiles, the
// chosen file, the profile in force, and last the entry that loads a profile.
void CalibrationViewController::fillGamutList(std::int32_t shownGamut, const QString& chosenDescription,
                                              const QString& chosenPath) {
    const app::models::T_S_MONITOR_MODEL_INFORMATION model = m_hub.getCurrentMonitorProfileInfo();
    QStringList titles;
    QList<QVariant> data;
    for (const auto gamut : model.stGamutInfo.listSupportedProfiles) {
        titles.append(app::values::findStringForGamutEnum(gamut));
        data.append(static_cast<int>(gamut));
    }
    // The newest profiles, each entry with its own full path, listed even when
    // a standard gamut has the same name: the entry goes by its file.
    const std::string folder = m_ports.profileFolder ? m_ports.profileFolder() : std::string();
    // Both the folder and the list are needed, since the listed paths are relative and each entry
    // must store a full path that reloadProfile can open.
    if (m_ports.latestProfiles && !folder.empty()) {
        for (const auto& [description, relative] : m_ports.latestProfiles()) {
            titles.append(QString::fromStdString(description));
            data.append(QString::fromStdString((std::filesystem::path(folder) / relative).string()));
        }
    }
    // A file chosen in the sheet, unless it is listed already.
    if (!chosenDescription.isEmpty() && profileRowOf(data, chosenPath) < 0) {
        titles.append(chosenDescription);
        data.append(chosenPath);
    }
    // The profile in force, when no entry lists its file.
    const QString shown = gamutTitle(shownGamut);
    if (shownGamut == kProfileGamut && profileRowOf(data, m_profilePath) < 0) {
        titles.append(shown);
        data.append(m_profilePath);
    }
    titles.append(app::widgets::localizedString(QStringLiteral("T_GAMUT_TEXT_LOAD_PROFILE")));
    data.append(kLoadProfileEntry);
    // The entry of the gamut in force by its item data, never by its title: a
    // gamut the list lacks selects nothing and the pop-up shows its title.
    qsizetype row = -1;
    if (shownGamut == kProfileGamut) {
        // An empty m_profilePath finds no row, even though an entry was just added for it; then
        // nothing is selected and only the title shows the profile.
        row = profileRowOf(data, m_profilePath);
    } else {
        for (qsizetype i = 0; i < data.size() && row < 0; ++i) {
            if (isSameItemData(data[i], QVariant(static_cast<int>(shownGamut)))) row = i;
        }
    }
    fillWithData(*m_ColorGamutComboBox, titles, data, shown);
    // Item indexes are one higher than rows: row 0 is item 1 and row 2 is item 3, while no row
    // stays -1. The selection is made again here by row, because two entries may share the title
    // given to fillWithData.
    m_ColorGamutComboBox->selectItemAtIndex(row < 0 ? -1 : static_cast<int>(row) + 1);
    // Set after the selection, so the title is right even when nothing is selected.
    m_ColorGamutComboBox->setTitle(shown);
    rememberShownTitle(*m_ColorGamutComboBox);
    iColorGamutIndex = m_ColorGamutComboBox->indexOfSelectedItem();
}

// The result is the path relative to the profile folder, not a full path. It is empty both when
// the port is not set and when no profile has that description.
std::optional<std::string> CalibrationViewController::profileNameForDescription(const QString& description) const {
    if (!m_ports.latestProfiles) return std::nullopt;
    const auto latest = m_ports.latestProfiles();
    const auto found = latest.find(description.toStdString());
    if (found == latest.end()) return std::nullopt;
    return found->second;
}

// A profile is shown by its own description; without one it falls back to the general name for the
// profile gamut.
QString CalibrationViewController::gamutTitle(std::int32_t gamut) const {
    if (gamut == kProfileGamut && !m_profileDescription.isEmpty()) return m_profileDescription;
    return app::values::findStringForGamutEnum(gamut);
}

void CalibrationViewController::updateGammaOptions(bool reset) {
    // Without gamma options the slider is made usable again, undoing the disabled state and hidden
    // knob that setAdvanceGammaValue gives it under a tone-curve option.
    if (!isGammaOptionsSupported()) {
        m_objPopUpButtonGammaOptions->hide();
        m_gammaSlider->setEnabled(true);
        m_gammaSlider->setKnobHidden(false);
        m_gammaSlider->update();
        return;
    }
    MainViewData& target = *m_objCalibrationData;
    QStringList titles;
    QList<int> codes;
    for (const auto option : m_hub.getCurrentMonitorProfileInfo().vectorGammaOptions) {
        const QString title = gammaOptionTitle(option);
        // An option without a title is left out of both lists, so that a position in codes still
        // finds its title. Appending the code alone would shift each later pair by one.
        if (title.isEmpty()) continue;
        titles.append(title);
        codes.append(option);
    }
    // Reset picks the first entry; otherwise the target's option. An option
    // the list lacks (or an empty list) selects nothing and keeps power law.
    QString selected;
    if (reset) {
        if (!titles.isEmpty()) selected = titles.front();
    } else {
        const qsizetype at = codes.indexOf(target.iGammaOption);
        if (at >= 0) selected = titles[at];
    }
    fillWithCodes(*m_objPopUpButtonGammaOptions, titles, codes, selected);
    // The option is derived from the selected title, so the target and the pop-up agree. Only the
    // option is stored here; the matching gamma and slider state are set in setAdvanceGammaValue.
    target.iGammaOption = selected.isEmpty() ? kGammaOptionPower : app::values::gammaOptionEnumForString(selected);
    lend();
    m_objPopUpButtonGammaOptions->show();
}

void CalibrationViewController::updateContrastRatioOptions(bool reset) {
    if (!isContrastRatioSupported()) return;
    fillContrastRatioOptions(*m_ContrastRatioComboBox, *m_objContrastRatioWhiteTextField, *m_objCalibrationData,
                             m_hub.getCurrentMonitorProfileInfo(), reset, iLastSelectedContrastRatioOption);
}

namespace {
// A field's number as the fields are read: the leading number, in single precision.
float fieldValue(const app::widgets::KestTextField& field) { return static_cast<float>(leadingNumber(field.text())); }
}  // namespace

ClrSpaceTraiangleCoords CalibrationViewController::primariesFromFields() const {
    // The order is that of the struct's members: red x, red y, green x, green y, blue x, blue y.
    // Text after the leading number is ignored.
    return {fieldValue(*m_RedXValue),   fieldValue(*m_RedYValue),  fieldValue(*m_GreenXValue),
            fieldValue(*m_GreenYValue), fieldValue(*m_BlueXValue), fieldValue(*m_BlueYValue)};
}

// The fields are the source of the triangle. The target takes it first, so the chart, the summary
// and the preview that follow all work from the new primaries.
void CalibrationViewController::updateTriangleAndSummary() {
    MainViewData& target = *m_objCalibrationData;
    target.targetCoords = primariesFromFields();
    lend();
    if (m_ports.updateColorTriangle) m_ports.updateColorTriangle(target.targetCoords);
    drawWhitePointInCIEChartWithCCT(static_cast<float>(target.colorTemp));
    updateSummaryView();
}

// The primaries come from the fields and the rest from the target, so the target's brightness,
// temperature and gamma must be up to date before the call. It also redraws the preview.
void CalibrationViewController::updateSummaryView() {
    const MainViewData& target = *m_objCalibrationData;
    m_summaryBrightnessValue->setText(brightnessSummaryText(target.brightness));
    m_summaryColorTempValue->setText(colorTemperatureSummaryText(target.colorTemp, target.bManualWhitePoint));
    m_summaryGammaValue->setText(gammaSummaryText(target.gamma));
    m_summaryRedValue->setText(primarySummaryText(fieldValue(*m_RedXValue), fieldValue(*m_RedYValue)));
    m_summaryGreenValue->setText(primarySummaryText(fieldValue(*m_GreenXValue), fieldValue(*m_GreenYValue)));
    m_summaryBlueValue->setText(primarySummaryText(fieldValue(*m_BlueXValue), fieldValue(*m_BlueYValue)));
    updatePreview();
}

void CalibrationViewController::updatePreview() {
    showPreview(*m_previewImage, m_ports, kPreviewImageName, previewParameters(*m_objCalibrationData));
}

// Brings target.gamma, the slider and the field in line with target.iGammaOption, which the caller
// must have set. A tone-curve option stores a code in target.gamma; power law stores an exponent.
void CalibrationViewController::setAdvanceGammaValue() {
    MainViewData& target = *m_objCalibrationData;
    const bool code = target.iGammaOption == kGammaOptionSRGB || target.iGammaOption == kGammaOptionBT1886;
    // Only a value clearly below the sRGB code is kept as an exponent. With 2.2 on the slider,
    // choosing sRGB keeps 2.2; target.gamma then holds the code, so a move on to BT.1886 fails the
    // test and the kept 2.2 survives.
    if (code) {
        // The exponent on the slider is kept for the return to power law.
        if (target.gamma < kSRGBGammaCode - 0.05F) m_fPreviousAdvanceGamma = target.gamma;
        target.gamma = target.iGammaOption == kGammaOptionSRGB ? kSRGBGammaCode : kBT1886GammaCode;
        setGammaSliderValue(target.gamma);
        m_gammaSlider->setEnabled(false);
        m_gammaSlider->setKnobHidden(true);
        setDimmed(*m_gammaSlider, true);
        m_gammaTextField->setText(QString());
    } else {
        // Power law: the exponent kept under a tone-curve option comes back, and is then forgotten.
        if (m_fPreviousAdvanceGamma > 0.0F) target.gamma = m_fPreviousAdvanceGamma;
        // Zero means nothing is kept. After 2.2 has been restored, another call under power law
        // therefore leaves a newer exponent such as 2.4 alone.
        m_fPreviousAdvanceGamma = 0.0F;
        setGammaSliderValue(target.gamma);
        // Only power law reads the slider back; the tone-curve branch keeps the exact code, which
        // the slider might round.
        target.gamma = gammaSliderValue();
        m_gammaSlider->setEnabled(true);
        m_gammaSlider->setKnobHidden(false);
        setDimmed(*m_gammaSlider, false);
        m_gammaTextField->setText(QString::asprintf("%.2f", static_cast<double>(target.gamma)));
    }
    m_gammaSlider->update();
    updateSummaryView();
    lend();
}

void CalibrationViewController::showManualWhitePointSwitch(bool on) {
    showManualWhitePointSwitchState(*m_objManualWhitePointRadioButton, on);
}

// Manual coordinates and the temperature slider exclude each other: enabling the fields disables
// the slider and hides its knob, and the reverse.
void CalibrationViewController::useManualWhitePointXYEnableDisable(bool enable) {
    m_objTextFieldWhitePointX->setEnabled(enable);
    m_objTextFieldWhitePointY->setEnabled(enable);
    m_colorTempSlider->setEnabled(!enable);
    m_colorTempSlider->setKnobHidden(enable);
    m_colorTempSlider->update();
}

void CalibrationViewController::applyManualWhitePointTitle() {
    m_objManualWhitePointRadioButton->setText(app::widgets::localizedString(QStringLiteral("T_USE_MANUAL_WHITE_POINT")));
    // Any preferred language whose text contains "ru" gets the smaller title size. The style sheet
    // below names no font, so the size set here still applies.
    const bool russian = app::widgets::firstPreferredLanguage().contains(QStringLiteral("ru"));
    QFont font = m_objManualWhitePointRadioButton->font();
    font.setPixelSize(russian ? kManualWhitePointTitleSmallPixels : kManualWhitePointTitlePixels);
    m_objManualWhitePointRadioButton->setFont(font);
    m_objManualWhitePointRadioButton->setStyleSheet(
        QStringLiteral("QPushButton { color: rgb(153, 153, 155); text-align: left; border: none; background: transparent; }"));
}

}  // namespace app::setup
