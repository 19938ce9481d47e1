/*
 * Turns the tab's ports into reads of the bench's public fields, so a test steers engine answers
 * by assigning members and reads the tab's requests back from counters and lists. The constructor
 * prepares the folder, preferences, hub and main window. The tab itself waits for the first tab()
 * call, which leaves room to change answers before it loads. The port closures hold the bench's
 * address and look at the fields when called, so an answer can also change while the tab lives.
 * child() searches m_tab, so tab() has to come first.
 */
#include "StandardTabBench.h"

#include <unistd.h>

#include <QTest>

#include "widgets/KestPopUpButton.h"

namespace {
// Planckian locus points the bench's engine gives (CIE 1931, rounded to 4 places).
std::optional<ChromaticityPoint> benchWhitePoint(float kelvin) {
    if (kelvin == 6500.0F) return ChromaticityPoint{0.3135, 0.3237};
    if (kelvin == 5500.0F) return ChromaticityPoint{0.3325, 0.3408};
    // Every other temperature shares this one point, so a test that looks at coordinates needs
    // 6500, 5500 or its own whitePointConversion.
    return ChromaticityPoint{0.3, 0.3};
}
}  // namespace

StandardTabBench::StandardTabBench(std::optional<std::string> model, std::vector<std::string> names)
    : instruments(std::move(names)) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    static int benchesMade = 0;
    // The process id separates parallel runs and the counter separates benches of one test, such
    // as a probe beside the bench under test. The test name is read through current_test_info(),
    // which is null outside a running test.
    folder = std::filesystem::temp_directory_path() / ("lumivane-standard-tab-" + std::to_string(::getpid()) + "-" +
                                                       test->name() + "-" + std::to_string(++benchesMade));
    // Process ids come round again, so a folder left by an interrupted run is emptied before the
    // preferences are opened in it.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    preferences = std::make_unique<app::shell::PreferenceManager>(folder / "GlobalPreferences.plist");
    hub = std::make_unique<UIManager>(*preferences);
    engine->modelName = std::move(model);
    hub->setEngineFacade(engine);
    hub->setMainWindowFactory([this] {
        auto made = std::make_unique<RecordingMainWindowController>();
        // A plain pointer for the tests; ownership leaves with the returned unique_ptr.
        window = made.get();
        return made;
    });
    hub->loadMainWindow();
    hub->readCurrentMonitorProfileInfo();
}

StandardTabBench::~StandardTabBench() {
    // The tab was built from the hub and the preferences, and the hub from the preferences, so
    // they go in reverse order, and the folder goes last.
    m_tab.reset();
    hub.reset();
    preferences.reset();
    std::filesystem::remove_all(folder);
}

app::setup::CalibrationViewController& StandardTabBench::tab() {
    if (!m_tab) m_tab = std::make_unique<app::setup::CalibrationViewController>(*hub, *preferences, ports());
    return *m_tab;
}

app::setup::SetupTabPorts StandardTabBench::ports() {
    app::setup::SetupTabPorts ports;
    ports.center = &center;
    ports.calibratorNames = [this] { return instruments; };
    ports.readSelectedCalibrator = [this] { return selected; };
    ports.setSelectedCalibrator = [this](const std::string& name) {
        selected = name;
        selections.push_back(name);
    };
    ports.calibratorTypeForName = [this](const std::string& name) {
        const auto found = instrumentTypes.find(name);
        return found != instrumentTypes.end() ? found->second : 0;
    };
    ports.isRequestedCalibratorConnected = [this](std::int32_t type) { return type == 19 && builtInSensor; };
    ports.isAutoSchedulerSupportedMonitor = [this] { return schedulerSupported; };
    ports.isGamutMappingSupportedSRGB = [this] { return gamutMappingSRGB; };
    ports.readIsAppInitInProgress = [this] { return initialising; };
    ports.whitePointFromCCT = [this](float kelvin) -> std::optional<ChromaticityPoint> {
        // This switch wins over a conversion set by the test: with engineConverts false even
        // whitePointConversion is not asked.
        if (!engineConverts) return std::nullopt;
        return whitePointConversion ? whitePointConversion(kelvin) : benchWhitePoint(kelvin);
    };
    ports.updateColorTriangle = [this](const ClrSpaceTraiangleCoords& triangle) { trianglesSent.push_back(triangle); };
    ports.enableWindowTracking = [this](bool on) { windowTracking.push_back(on); };
    ports.cctFromWhitePoint = [this](double x, double y) -> std::optional<double> {
        if (!engineConverts) return std::nullopt;
        // The fraction is useful: a tab that drops it shows 6012, one that rounds would show 6013.
        return temperatureConversion ? temperatureConversion(x, y) : std::optional<double>(6012.7);
    };
    ports.restartScheduler = [this] { ++schedulerRestarts; };
    ports.parseProfile = [this](char* bytes, _SParsingResult* result, int size) {
        if (profileParser) return profileParser(bytes, result, size);
        // Refusal is the non-zero answer and leaves *result untouched.
        if (!parsedProfile) return 1;
        *result = *parsedProfile;
        return 0;
    };
    ports.brightnessLimit = [this] { return brightnessLimit; };
    ports.isCurrentMonitorSupportsDicom = [this] { return dicomMonitor; };
    ports.openDICOMTabView = [this](std::int32_t luminance) { dicomTabOpenedWith = luminance; };
    ports.profileFolder = [this] { return (folder / "Profiles").string(); };
    ports.latestProfiles = [this] { return latestProfiles; };
    ports.describeProfile = [](const std::string& file) -> std::optional<std::string> {
        return std::filesystem::path(file).stem().string();
    };
    ports.chooseProfile = [this](QWidget* over, const QString&, std::function<void(std::optional<QString>)> done) {
        ++chooserOpened;
        chooserWindow = over;
        // The answer arrives before chooseProfile returns, so a test can check the outcome
        // straight after the press.
        done(chosenProfile);
    };
    ports.isLastCalibration3DLUT = [this] { return lastCalibration3DLUT; };
    ports.open3DLUTTabView = [this] { ++lut3DTabOpened; };
    return ports;
}

std::string StandardTabBench::catalogueModel(
    const std::function<bool(const app::models::T_S_MONITOR_MODEL_INFORMATION&)>& test) {
    StandardTabBench probe(std::nullopt);
    for (const std::string& key : probe.hub->readProfileManager().modelKeys()) {
        app::models::T_S_MONITOR_MODEL_INFORMATION record;
        if (probe.hub->readProfileManager().GetMonitorProfileInformation(key, record) && test(record)) return key;
    }
    return {};
}

void pick(app::widgets::KestPopUpButton& popUp, const QString& title) {
    popUp.selectItemWithTitle(title);
    Q_EMIT popUp.actionTriggered();
}

QString StandardTabBench::typeKeys(QLineEdit& field, const QString& keys, bool finish) {
    // A disabled widget drops key events, so the typing below would leave the field empty.
    field.setEnabled(true);
    field.clear();
    // The character travels as the event's text, so no key code has to be found for it.
    for (const QChar key : keys) QTest::sendKeyEvent(QTest::Click, &field, Qt::Key_unknown, QString(key), Qt::NoModifier);
    if (finish) QTest::keyClick(&field, Qt::Key_Return);
    return field.text();
}
