#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QLineEdit>
#include <QWidget>

#include "HubTestSupport.h"
#include "platform/NotificationCenter.h"
#include "screens/setup/CalibrationViewController.h"

namespace app::widgets {
class KestPopUpButton;
}

// The tab's primary fields: red x, red y, green x, green y, blue x, blue y.
inline constexpr std::array<const char*, 6> kPrimaryFields = {"m_RedXValue",   "m_RedYValue",  "m_GreenXValue",
                                                              "m_GreenYValue", "m_BlueXValue", "m_BlueYValue"};

// Picks the entry with `title` as the user would, then runs the pop-up's handler.
void pick(app::widgets::KestPopUpButton& popUp, const QString& title);

// The standard set-up tab on a hub of its own (catalogue included) whose
// facade reports `model`, with instruments and engine answers the test sets.
class StandardTabBench {
public:
    explicit StandardTabBench(std::optional<std::string> model, std::vector<std::string> instruments = {"Header", "LabMeter"});
    ~StandardTabBench();

    // The first catalogued model whose record passes `test`; empty when none does.
    static std::string catalogueModel(const std::function<bool(const app::models::T_S_MONITOR_MODEL_INFORMATION&)>& test);
    // Types `keys` one by one into the emptied, enabled field as the user does
    // and, with `finish`, ends the editing with Return. Answers the field's text.
    static QString typeKeys(QLineEdit& field, const QString& keys, bool finish = false);

    // Builds the tab (its load runs initializeView with true).
    app::setup::CalibrationViewController& tab();
    template <class T>
    T* child(const char* name) const {
        return m_tab->view()->template findChild<T*>(QString::fromLatin1(name));
    }

    std::filesystem::path folder;
    std::unique_ptr<app::shell::PreferenceManager> preferences;
    std::unique_ptr<UIManager> hub;
    std::shared_ptr<FakeEngineFacade> engine = std::make_shared<FakeEngineFacade>();
    RecordingMainWindowController* window = nullptr;
    platform::NotificationCenter center;

    // What the engine answers.
    std::vector<std::string> instruments;
    std::optional<std::string> selected;
    std::vector<std::string> selections;  // every setSelectedCalibrator
    std::map<std::string, std::int32_t> instrumentTypes{{"LabMeter", 7}};
    bool schedulerSupported = false;
    bool gamutMappingSRGB = true;
    bool initialising = false;
    bool builtInSensor = false;
    int schedulerRestarts = 0;
    bool engineConverts = true;
    // Conversions and parser of a real engine, used instead of the bench's when set.
    std::function<std::optional<ChromaticityPoint>(float kelvin)> whitePointConversion;
    std::function<std::optional<double>(double x, double y)> temperatureConversion;
    std::function<int(char* bytes, _SParsingResult* result, int size)> profileParser;
    // Every triangle handed to the facade and every switch of the main window's tracking.
    std::vector<ClrSpaceTraiangleCoords> trianglesSent;
    std::vector<bool> windowTracking;
    // The profile parser's answer (nothing: it refuses), and what the window was asked.
    std::optional<_SParsingResult> parsedProfile;
    std::int32_t brightnessLimit = 0;
    bool dicomMonitor = false;
    std::optional<std::int32_t> dicomTabOpenedWith;
    // The profile folder's newest profiles (description to relative path) and the chooser's answer.
    std::map<std::string, std::string> latestProfiles;
    std::optional<QString> chosenProfile;
    int chooserOpened = 0;
    QWidget* chooserWindow = nullptr;  // the window the chooser was opened over
    // The last picture-mode-0 calibration was a 3D LUT one; how often the window switched to the 3D LUT tab.
    bool lastCalibration3DLUT = false;
    int lut3DTabOpened = 0;

private:
    app::setup::SetupTabPorts ports();
    std::unique_ptr<app::setup::CalibrationViewController> m_tab;
};
