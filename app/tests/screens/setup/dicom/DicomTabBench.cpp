/*
 * Builds the DICOM tab on first request and answers its ports from the bench's own fields. The
 * port lambdas capture the bench and read those fields when called, so a test can change what the
 * tab sees after it is built. A changed model has to be connected before the first request if the
 * tab's load is to use it. The catalogue search runs on a separate bench and leaves the caller's
 * untouched.
 */
#include "DicomTabBench.h"

#include "shell/hub/HubTypes.h"

DicomTabBench::DicomTabBench(std::optional<std::string> model, std::vector<std::string> names)
    : StandardTabBench(std::move(model), std::move(names)) {}

DicomTabBench::~DicomTabBench() { m_dicom.reset(); }

// The order matters: the changed record is registered under its name before the facade reports
// that name, and the hub then reads the current record again. Without the last call the hub would
// not be told of the switch.
void DicomTabBench::useChangedModel(const std::function<void(app::models::T_S_MONITOR_MODEL_INFORMATION&)>& change) {
    app::models::T_S_MONITOR_MODEL_INFORMATION record = hub->getCurrentMonitorProfileInfo();
    change(record);
    hub->readProfileManager().AddMonitorProfileInfo("TEST-DICOM", record);
    engine->modelName = "TEST-DICOM";
    hub->readCurrentMonitorProfileInfo();
}

app::setup::DICOMViewController& DicomTabBench::dicom() {
    if (!m_dicom) {
        // Menu and state are set before the controller exists, because its load already runs
        // during construction.
        hub->setCurrentCalibrationMenuType(eCalibrationMenuDICOM);
        hub->setCurrentUIState(eUIStateDICOMTab);
        app::setup::SetupTabPorts ports;
        ports.center = &center;
        ports.calibratorNames = [this] { return instruments; };
        ports.readSelectedCalibrator = [this] { return selected; };
        ports.setSelectedCalibrator = [this](const std::string& name) { selected = name; };
        ports.calibratorTypeForName = [this](const std::string& name) {
            const auto found = instrumentTypes.find(name);
            // A name without an entry gives type 0.
            return found != instrumentTypes.end() ? found->second : 0;
        };
        ports.isAutoSchedulerSupportedMonitor = [this] { return schedulerSupported; };
        ports.isGamutMappingSupportedSRGB = [this] { return gamutMappingSRGB; };
        ports.readIsAppInitInProgress = [this] { return initialising; };
        // CIE 1931 chromaticity of 6500 K on the Planckian locus, and one temperature back.
        ports.whitePointFromCCT = [this](float) -> std::optional<ChromaticityPoint> {
            return engineConverts ? std::optional(ChromaticityPoint{0.3135, 0.3237}) : std::nullopt;
        };
        ports.cctFromWhitePoint = [this](double, double) -> std::optional<double> {
            return engineConverts ? std::optional<double>(whitePointTemperature) : std::nullopt;
        };
        // Each request is recorded before a plain grey picture is returned, so tests check the
        // parameters and not the pixels.
        ports.preview = [this](const std::string& image, const _SMOCAParamSet& values) -> std::optional<QImage> {
            previews.emplace_back(image, values);
            QImage picture(8, 8, QImage::Format_RGB32);
            picture.fill(Qt::gray);
            return picture;
        };
        ports.restartScheduler = [this] { ++schedulerRestarts; };
        m_dicom = std::make_unique<app::setup::DICOMViewController>(*hub, *preferences, std::move(ports));
    }
    return *m_dicom;
}

// Returns the first match in the order of modelKeys, or an empty string when none fits, which
// callers should assert against.
std::string DicomTabBench::dicomModel(app::setup::BrightnessSliderVariant variant,
                                      const std::function<bool(const app::models::T_S_MONITOR_MODEL_INFORMATION&)>& test) {
    StandardTabBench probe(std::nullopt);
    for (const std::string& key : probe.hub->readProfileManager().modelKeys()) {
        app::models::T_S_MONITOR_MODEL_INFORMATION record;
        // The record is filled by the lookup in the middle, so the test must come after it.
        if (app::setup::chooseBrightnessSlider(key, true, false).variant == variant &&
            probe.hub->readProfileManager().GetMonitorProfileInformation(key, record) && test(record)) {
            return key;
        }
    }
    return {};
}
