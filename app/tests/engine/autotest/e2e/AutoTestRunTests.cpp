#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QByteArray>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusSignature>
#include <QDBusVariant>
#include <QProcess>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QStringList>

#include <gtest/gtest.h>

#include "AutoTestDriver.h"
#include "HelperTestSupport.h"
#include "ProgramDisplay.h"
#include "ProgramHarness.h"
#include "ReadingColorimetry.h"
#include "ReplyListener.h"
#include "ReplyText.h"
#include "facade/OrbelEngine.h"
#include "lab/description/LabDescription.h"
#include "lab/harness/LabApplication.h"
#include "lab/harness/LabUsbBus.h"
#include "metrova/CalibratorOutputInformation.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "shell/hub/UIManager.h"
#include "shell/program/Program.h"
#include "shell/window/MainWindowController.h"
#include "tintor/DIRIEngWrapper.h"
#include "usb/InstrumentIdentity.h"
#include "usb/InstrumentList.h"
#include "widgets/Localiser.h"

namespace {

using namespace std::chrono_literals;

// On the default lab nothing waits: a calibration and validation take well under a second.
constexpr int kRequestBoundSeconds = 120;

using screen_test::AutoTestDriver;
using screen_test::DriverRun;

DriverRun drive(const QStringList& arguments, int boundSeconds) {
    return AutoTestDriver::drive(QStringLiteral(LUMIVANE_AUTOTEST_DRIVER), arguments, boundSeconds);
}

QString errorText(const DriverRun& run) { return run.errorText(); }
QJsonObject field(const DriverRun& run, const char* name) { return run.field(name); }
double number(const DriverRun& run, const char* name) { return run.number(name); }

// An outside program of its own connection to the session bus: it posts
// commands of any shape and keeps the error texts of every reply it sees.
class BusClient {
public:
    BusClient()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("autotest-bus-client"))),
          m_listener(m_bus, [this](const QDBusMessage& message) {
              const QJsonObject reply = autotest_driver::postAsJson(message);
              const QString name = reply[QStringLiteral("notification")].toString();
              if (name == QLatin1String("AUTO_RUN_ERROR_NOTIFICATION")) {
                  errors.push_back(reply[QStringLiteral("userInfo")][QStringLiteral("AUTO_RUN_DATA_KEY_ERROR_MESSAGE")]
                                       [QStringLiteral("value")]
                                           .toString()
                                           .toStdString());
              } else if (name == QLatin1String("AUTO_RUN_COMPLETE_NOTIFICATION")) {
                  ++completes;
              }
          }) {}
    ~BusClient() { QDBusConnection::disconnectFromBus(QStringLiteral("autotest-bus-client")); }

    bool isListening() const { return m_listener.isListening(); }
    // A Post signal with these arguments.
    bool post(const QVariantList& arguments) {
        QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(autotest_driver::kNotificationsPath),
                                                         QLatin1String(autotest_driver::kNotificationsInterface),
                                                         QLatin1String(autotest_driver::kPostSignal));
        signal.setArguments(arguments);
        return m_bus.send(signal);
    }
    // Waits (handling the main thread's events) until `count` replies came, then a little for any more.
    bool waitForReplies(std::size_t count) {
        const bool came = helpers_test::processEventsUntil([&] { return replies() >= count; }, 30000);
        helpers_test::processEventsUntil([] { return false; }, 300);
        return came;
    }
    std::size_t replies() const { return errors.size() + completes; }

    std::vector<std::string> errors;
    std::size_t completes = 0;

private:
    QDBusConnection m_bus;
    autotest_driver::ReplyListener m_listener;
};

// A structure of two integers, as a value of the user info.
struct TwoIntegers {
    std::int32_t first = 1;
    std::int32_t second = 2;
};
QDBusArgument& operator<<(QDBusArgument& argument, const TwoIntegers& value) {
    argument.beginStructure();
    argument << value.first << value.second;
    argument.endStructure();
    return argument;
}
const QDBusArgument& operator>>(const QDBusArgument& argument, TwoIntegers& value) {
    argument.beginStructure();
    argument >> value.first >> value.second;
    argument.endStructure();
    return argument;
}

// The program in this process on the default lab, in a home folder of the
// test's own, driven by the outside driver over the session bus.
class AutoTestRun : public helpers_test::HomeFolderTest {
protected:
    void SetUp() override {
        HomeFolderTest::SetUp();
        // The default lab with two kit instruments only: the requests name the i1Display Pro, one test
        // selects the SpyderX first, and one takes every instrument off the bus and waits for the list
        // on the main thread.
        std::ifstream shipped(lab::labDataFolder() / "default.json");
        std::string description{std::istreambuf_iterator<char>(shipped), std::istreambuf_iterator<char>()};
        description.insert(description.find('{') + 1, "\"instruments\": [" + labInstruments() + "],");
        const std::filesystem::path labFile = home() / "kit-instruments.json";
        std::ofstream(labFile) << description;
        setVariable("LUMIVANE_LAB", labFile.string());
        setVariable("XDG_DOCUMENTS_DIR", documents().string());
        UIManager::sharedManager().updateIsAutoAppRequest(false);
        display = std::make_unique<screen_test::ProgramDisplay>();
        program = std::make_unique<app::program::Program>();
        program->start();
        // The runs go at least at the loaded machine's pace: at the lab's own "no
        // waiting" the run screen's wait for the engine's sensor check can end
        // before a slow machine's engine answers.
        pace = std::make_unique<platform::ScopedTimeScale>(
            std::max(platform::Clock::timeScale(), screen_test::kLoadedMachinePace));
    }
    void TearDown() override {
        pace.reset();
        program.reset();
        display.reset();
        HomeFolderTest::TearDown();
    }

    std::filesystem::path documents() const { return home() / "Documents"; }
    virtual std::string labInstruments() const { return R"("i1Display Pro", "SpyderX")"; }

    // Waits for the engine; skips while the program does not serve automated
    // requests (one that does refuses a request without user info at once).
    void waitForTheEngine() {
        ASSERT_TRUE(helpers_test::processEventsUntil(
            [] {
                const auto* engine = app::facade::OrbelEngine::sharedManager();
                return engine != nullptr && engine->readPellInitializationStatus() == 1;
            },
            60000))
            << "the engine did not start on the lab";
    }

    // The 1D LUT request, with echoed fields of several kinds.
    static QStringList lutRequest(int tabNumber) {
        return {QStringLiteral("calibrator:s=i1Display Pro"),
                QStringLiteral("tabNumber:i=%1").arg(tabNumber),
                QStringLiteral("tab:s=1D LUT"),
                QStringLiteral("targetPictureMode:s=sRGB"),
                QStringLiteral("targetGamut:s=sRGB"),
                QStringLiteral("targetBrightness:i=120"),
                QStringLiteral("targetColorTemperature:i=6500"),
                QStringLiteral("targetGamma:s=2.2"),
                QStringLiteral("monitorName:s=Lab panel 27"),
                QStringLiteral("targetBrightnessTolerance:i=3"),
                QStringLiteral("targetColorTemperatureTolerance:i=100"),
                QStringLiteral("targetGammaTolerance:d=0.05"),
                QStringLiteral("targetTime:i=900"),
                QStringLiteral("targetTime_OK_NG:b=true"),
                QStringLiteral("fGamma:d=2.5"),
                QStringLiteral("eProfileType:x=3"),
                QStringLiteral("d_DICOM_Max_Brightness:d=350.25"),
                QStringLiteral("bIsWindowsOS:b=false")};
    }

    // The lab's white and grey ramp, shown as the host's patch and measured through its instrument.
    struct LabMeasurement {
        double white = 0.0;
        std::optional<double> cct;
        std::optional<double> gamma;
    };
    LabMeasurement measureLab() const {
        lab::LabApplication* lab = program->labApplication();
        driver::GreyRamp ramp{};
        lab::Xyz white;
        for (int step = 0; step < driver::kGreyRampSteps; ++step) {
            const int code = driver::greyRampCode(step);
            lab->showHostPatch(code, code, code);
            CalibratorOutputInformation reading;
            EXPECT_EQ(lab->measure(&reading), 0);
            ramp[static_cast<std::size_t>(step)] = reading.Y;
            white = {reading.X, reading.Y, reading.Z};
        }
        LabMeasurement measured;
        measured.white = white.Y;
        if (const auto chromaticity = driver::chromaticityOf(white)) {
            measured.cct = driver::correlatedColourTemperature(*chromaticity);
        }
        measured.gamma = driver::fittedGamma(ramp);
        return measured;
    }

    std::unique_ptr<screen_test::ProgramDisplay> display;
    std::unique_ptr<app::program::Program> program;
    std::unique_ptr<platform::ScopedTimeScale> pace;
};

TEST_F(AutoTestRun, ARequestIsCalibratedValidatedAndAnsweredOnce) {
    waitForTheEngine();
    if (IsSkipped() || HasFatalFailure()) return;
    const auto started = std::chrono::steady_clock::now();
    const DriverRun run = drive(lutRequest(7), kRequestBoundSeconds);
    ASSERT_EQ(run.exitCode, 0) << run.errors << errorText(run).toStdString();
    EXPECT_EQ(run.reply[QStringLiteral("notification")].toString(), QStringLiteral("AUTO_RUN_COMPLETE_NOTIFICATION"));
    std::printf("The whole request took %.3f s (driver) / %.3f s (test); the reply:\n%s\n",
                run.reply[QStringLiteral("seconds")].toDouble(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
                QJsonDocument(run.reply).toJson(QJsonDocument::Compact).constData());
    EXPECT_EQ(drive({QStringLiteral("--listen"), QStringLiteral("--expect-no-reply")}, 2).exitCode, 0)
        << "a second reply";

    // Echoed as sent, with the sent D-Bus type (an int property answers in 32 bits).
    const std::pair<const char*, QJsonObject> echoed[] = {
        {"monitorName", {{"type", "s"}, {"value", "Lab panel 27"}}},
        {"targetBrightnessTolerance", {{"type", "i"}, {"value", 3}}},
        {"targetColorTemperatureTolerance", {{"type", "i"}, {"value", 100}}},
        {"targetGammaTolerance", {{"type", "d"}, {"value", 0.05}}},
        {"targetTime", {{"type", "i"}, {"value", 900}}},
        {"targetTime_OK_NG", {{"type", "b"}, {"value", true}}},
        {"fGamma", {{"type", "d"}, {"value", 2.5}}},
        {"eProfileType", {{"type", "i"}, {"value", 3}}},
        {"d_DICOM_Max_Brightness", {{"type", "d"}, {"value", 350.25}}},
        {"bIsWindowsOS", {{"type", "b"}, {"value", false}}},
        {"tabNumber", {{"type", "i"}, {"value", 7}}},
    };
    for (const auto& [name, expected] : echoed) EXPECT_EQ(field(run, name), expected) << name;

    DIRIEngWrapper engine;
    double x = 0.0, y = 0.0;
    ASSERT_EQ(engine.GetWhitePoint(6500.0F, &x, &y), 0);
    EXPECT_EQ(number(run, "fWhitePointX"), static_cast<double>(static_cast<float>(x)));
    EXPECT_EQ(number(run, "fWhitePointY"), static_cast<double>(static_cast<float>(y)));

    EXPECT_TRUE(std::filesystem::exists(documents() / "CalibrationResult_7.png"));
    EXPECT_TRUE(std::filesystem::exists(documents() / "ValidationResult_7.png"));

    // The results agree with the lab as its instrument measures it afterwards,
    // within the tolerances the request carried.
    const LabMeasurement lab = measureLab();
    ASSERT_TRUE(lab.cct && lab.gamma);
    std::printf("Lab: white %.2f cd/m², %.0f K, gamma %.3f\n", lab.white, *lab.cct, *lab.gamma);
    for (const char* name : {"calibrationResultBrightness", "validationBrightness"}) {
        EXPECT_NEAR(number(run, name), lab.white, 3.0 + 1.0) << name << " (integer cd/m²)";
    }
    for (const char* name : {"calibrationResultColorTemperature", "validationColorTemperature"}) {
        EXPECT_NEAR(number(run, name), *lab.cct, 100.0) << name;
    }
    for (const char* name : {"calibrationResultGamma", "validationGamma"}) {
        EXPECT_NEAR(number(run, name), *lab.gamma, 0.05) << name;
    }
    EXPECT_NEAR(lab.white, 120.0, 3.0);
    EXPECT_NEAR(*lab.cct, 6500.0, 100.0);
    EXPECT_NEAR(*lab.gamma, 2.2, 0.05);
}

// The request's instrument becomes the instrument list's selection (the
// user's, which the main window reads), in place of the one chosen before.
TEST_F(AutoTestRun, TheRequestsInstrumentBecomesTheListsSelection) {
    waitForTheEngine();
    if (IsSkipped() || HasFatalFailure()) return;
    app::usb::InstrumentList& instruments = program->instrumentList();
    instruments.setSelectedCalibrator("SpyderX");
    ASSERT_EQ(instruments.getSelectedCalibratorType(), e_CALIBRATOR_SPYDERX);

    AutoTestDriver request(QStringLiteral(LUMIVANE_AUTOTEST_DRIVER), lutRequest(5), kRequestBoundSeconds);
    ASSERT_TRUE(helpers_test::processEventsUntil([] { return UIManager::sharedManager().readIsAutoAppRequest(); },
                                                 20000))
        << "the request was not accepted";
    EXPECT_EQ(instruments.readSelectedCalibrator(), "i1Display Pro");
    EXPECT_EQ(instruments.getSelectedCalibratorType(), e_CALIBRATOR_I1DISPLAY_PRO);

    const DriverRun run = request.finish();
    EXPECT_EQ(run.exitCode, 0) << run.errors << errorText(run).toStdString();
    EXPECT_TRUE(std::filesystem::exists(documents() / "CalibrationResult_5.png"));
    EXPECT_TRUE(std::filesystem::exists(documents() / "ValidationResult_5.png"));
}

// The instrument leaves the lab's bus once the calibration has ended: the
// result screen's check finds none attached, so no validation starts and the
// request ends with the meter error as its one reply.
TEST_F(AutoTestRun, AnInstrumentGoneAfterTheCalibrationEndsTheRequestWithoutAValidation) {
    waitForTheEngine();
    if (IsSkipped() || HasFatalFailure()) return;
    lab::LabUsbBus& bus = program->labApplication()->usbBus();
    app::usb::InstrumentList& instruments = program->instrumentList();
    ASSERT_GT(instruments.numberOfConnectedCalibrators(), 0);
    bool unplugged = false;
    bool listDropped = false;
    // The run's end announces the list just after it opened the result screen,
    // before the screen's own observer and its 1 s pause: the instrument goes
    // then, and the main thread waits (bounded) until the list has dropped it.
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    const auto observer = center.addObserver("CalibratorListUpdated", [&](const platform::Notification&) {
        const app::window::MainWindowController* window = screen_test::ProgramHarness::mainWindow();
        if (unplugged || window == nullptr || !window->isCalibrationResultViewOpen() ||
            !UIManager::sharedManager().readIsAutoAppRequest()) {
            return;
        }
        unplugged = true;
        for (const platform::usb::UsbDevice& device : bus.devices()) {
            if (app::usb::readCalibratorTypeForIds(device.productId, device.vendorId) != e_CALIBRATOR_NONE) {
                bus.unplug(device.location);
            }
        }
        const auto limit = std::chrono::steady_clock::now() + 30s;
        while (instruments.numberOfConnectedCalibrators() > 0 && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(5ms);
        }
        listDropped = instruments.numberOfConnectedCalibrators() == 0;
    });
    const DriverRun run = drive(lutRequest(8), kRequestBoundSeconds);
    center.removeObserver(observer);

    ASSERT_TRUE(unplugged) << "the calibration did not reach its result screen: " << errorText(run).toStdString();
    ASSERT_TRUE(listDropped);
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_EQ(errorText(run).toStdString(),
              app::widgets::localizedString(QStringLiteral("T_COMMUNICATION_ERROR_WITH_METER")).toStdString());
    EXPECT_EQ(drive({QStringLiteral("--listen"), QStringLiteral("--expect-no-reply")}, 2).exitCode, 0)
        << "one reply only";
    EXPECT_FALSE(UIManager::sharedManager().readIsAutoAppRequest());
    const app::window::MainWindowController* window = screen_test::ProgramHarness::mainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isCalibrationResultViewOpen());
    EXPECT_FALSE(window->isValidationProcessViewOpen());
    EXPECT_FALSE(window->isValidationResultViewOpen());
    EXPECT_TRUE(std::filesystem::exists(documents() / "CalibrationResult_8.png"));
    EXPECT_FALSE(std::filesystem::exists(documents() / "ValidationResult_8.png"));
}

TEST_F(AutoTestRun, RefusedRequestsAreAnsweredOnceEach) {
    waitForTheEngine();
    if (IsSkipped() || HasFatalFailure()) return;
    struct Case {
        const char* what;
        QStringList arguments;
        const char* text;
    };
    const auto with = [](QString extra) { return lutRequest(1) << extra; };
    const Case cases[] = {
        {"no user info", {}, "NIL auto test app data received"},
        {"unknown key", with(QStringLiteral("targetBrightnes:i=120")), "Invalid auto test app data received"},
        {"wrong type", with(QStringLiteral("targetBrightness:s=120")), "Invalid auto test app data received"},
        {"integer out of range", with(QStringLiteral("targetBrightness:x=4294967296")),
         "Invalid auto test app data received"},
        {"bad tab", with(QStringLiteral("tab:s=2D LUT")), "Invalid auto test app data received"},
        {"empty calibrator", with(QStringLiteral("calibrator:s=")), "Failed to parse requested sensor information"},
        // No kit of the lab answers for this one.
        {"instrument not attached", with(QStringLiteral("calibrator:s=i1Display2")), "Requested calibrator is not connected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DriverRun run = drive(c.arguments, 20);
        EXPECT_EQ(run.exitCode, 1) << run.errors;
        EXPECT_EQ(errorText(run).toStdString(), c.text);
        EXPECT_EQ(drive({QStringLiteral("--listen"), QStringLiteral("--expect-no-reply")}, 1).exitCode, 0)
            << "one reply only";
    }
    EXPECT_FALSE(UIManager::sharedManager().readIsAutoAppRequest());
    EXPECT_FALSE(std::filesystem::exists(documents())) << "no run was started";
}

// A value no set-up tab could have set is refused before any run: one reply,
// no run screen, no picture and no record of a calibration.
TEST_F(AutoTestRun, ValuesNoTabTakesAreRefusedWithoutARunOrARecord) {
    waitForTheEngine();
    if (IsSkipped() || HasFatalFailure()) return;
    // Longer than one argument may be: the list goes in a request file.
    const std::filesystem::path kneeFile = home() / "knees.json";
    {
        std::ofstream knees(kneeFile);
        knees << R"({"fKneePointList": [50)";
        for (int i = 1; i < 100000; ++i) knees << ",50";
        knees << "]}";
    }
    const QString knees100k = QStringLiteral("--request\n") + QString::fromStdString(kneeFile.string());
    const QString cases[] = {
        QStringLiteral("targetGamma:s=nan"),         QStringLiteral("targetGamma:s=inf"),
        QStringLiteral("targetGamma:s=0"),           QStringLiteral("targetGamma:s=-2.2"),
        QStringLiteral("targetGamma:s=9999"),        QStringLiteral("targetGamma:s=2.2abc"),
        QStringLiteral("targetGamma:s="),            QStringLiteral("targetBrightness:i=2147483647"),
        QStringLiteral("fSystemGamma:d=1e38"),       QStringLiteral("fSystemGamma:d=-3"),
        QStringLiteral("nNumberofKneePoints:i=-5"),  QStringLiteral("nNumberofKneePoints:i=1000"),
        knees100k,                                   QStringLiteral("e3DLUToption:i=-7"),
        QStringLiteral("eInputHDROption:i=99999"),
    };
    for (const QString& value : cases) {
        SCOPED_TRACE(value.left(60).toStdString());
        for (const QString& tab : {QStringLiteral("tab:s=1D LUT"), QStringLiteral("tab:s=HDR")}) {
            SCOPED_TRACE(tab.toStdString());
            const DriverRun run = drive(lutRequest(1) << tab << value.split(QLatin1Char('\n')), 20);
            EXPECT_EQ(run.exitCode, 1) << run.errors;
            EXPECT_EQ(errorText(run).toStdString(), "Invalid auto test app data received");
            EXPECT_FALSE(UIManager::sharedManager().readIsAutoAppRequest());
        }
    }
    EXPECT_EQ(drive({QStringLiteral("--listen"), QStringLiteral("--expect-no-reply")}, 1).exitCode, 0)
        << "one reply each";
    EXPECT_FALSE(app::facade::OrbelEngine::sharedManager()->isCalibrationInProgress());
    EXPECT_FALSE(std::filesystem::exists(documents())) << "no run was started";
    const std::filesystem::path records = dataFolder() / "Lumivane" / "MCCProfiles";
    if (std::filesystem::exists(records)) {
        EXPECT_TRUE(std::filesystem::is_empty(records)) << "no record was written";
    }
}

// A request the bus bridge cannot read (a value of a kind the protocol does
// not use, or a real that is not finite) is answered once, as invalid data;
// so is a command of another signature.
TEST_F(AutoTestRun, AnUnreadableRequestIsAnsweredOnceAsInvalidData) {
    waitForTheEngine();
    if (IsSkipped() || HasFatalFailure()) return;
    qDBusRegisterMetaType<TwoIntegers>();
    BusClient client;
    ASSERT_TRUE(client.isListening());
    const auto request = [](const char* key, QVariant value) {
        QVariantMap map{{QStringLiteral("calibrator"), QStringLiteral("i1Display Pro")},
                        {QStringLiteral("tab"), QStringLiteral("1D LUT")}};
        map.insert(QLatin1String(key), std::move(value));
        return map;
    };
    const QString command = QStringLiteral("AUTO_RUN_CALIBRATION_COMMAND_NOTIFICATION");
    const std::pair<const char*, QVariantList> cases[] = {
        {"NaN", {command, QString(), request("RedX1", std::nan(""))}},
        {"infinity", {command, QString(), request("d_HDR_Max_Brightness", HUGE_VAL)}},
        {"byte array", {command, QString(), request("monitorName", QByteArray("panel"))}},
        {"structure", {command, QString(), request("targetBrightness", QVariant::fromValue(TwoIntegers{}))}},
        {"nested variant", {command, QString(), request("targetBrightness", QVariant::fromValue(QDBusVariant(120)))}},
        {"object path", {command, QString(), request("tab", QVariant::fromValue(QDBusObjectPath("/x")))}},
        {"signature", {command, QString(), request("tab", QVariant::fromValue(QDBusSignature("s")))}},
        {"uint64", {command, QString(), request("targetBrightness", QVariant::fromValue(qulonglong{120}))}},
        {"no user info argument", {command, QString()}},
        {"validation command with a NaN",
         {QStringLiteral("AUTO_RUN_VALIDATION_COMMAND_NOTIFICATION"), QString(), request("RedX1", std::nan(""))}},
    };
    for (const auto& [what, arguments] : cases) {
        SCOPED_TRACE(what);
        client.errors.clear();
        ASSERT_TRUE(client.post(arguments));
        EXPECT_TRUE(client.waitForReplies(1));
        EXPECT_EQ(client.errors, std::vector<std::string>{"Invalid auto test app data received"});
    }
    EXPECT_EQ(client.completes, 0U);
    EXPECT_FALSE(UIManager::sharedManager().readIsAutoAppRequest());
    EXPECT_FALSE(std::filesystem::exists(documents())) << "no run was started";
}

// A client that posts and leaves at once, as `gdbus emit` does: each command
// is answered once, whether the bus could still say whose it was (the request
// names no instrument) or not (the reply says the sender left).
TEST_F(AutoTestRun, ACommandWhoseSenderLeftAtOnceIsAnsweredOnce) {
    waitForTheEngine();
    if (IsSkipped() || HasFatalFailure()) return;
    BusClient client;
    ASSERT_TRUE(client.isListening());
    constexpr int kClients = 20;
    int left = 0;
    for (int i = 0; i < kClients; ++i) {
        SCOPED_TRACE(i);
        const std::size_t before = client.replies();
        QProcess emit;
        emit.start(QStringLiteral("gdbus"),
                   {QStringLiteral("emit"), QStringLiteral("--session"), QStringLiteral("--object-path"),
                    QLatin1String(autotest_driver::kNotificationsPath), QStringLiteral("--signal"),
                    QStringLiteral("org.lumivane.Notifications.Post"),
                    QStringLiteral("AUTO_RUN_CALIBRATION_COMMAND_NOTIFICATION"), QString(),
                    QStringLiteral("{'calibrator': <''>, 'tab': <'1D LUT'>, 'targetBrightness': <int32 120>, "
                                   "'targetColorTemperature': <int32 6500>, 'targetGamma': <'2.2'>}")});
        ASSERT_TRUE(emit.waitForFinished(10000));
        ASSERT_EQ(emit.exitCode(), 0) << emit.readAllStandardError().toStdString();
        ASSERT_TRUE(client.waitForReplies(before + 1)) << "a command was dropped without a reply";
        ASSERT_EQ(client.replies(), before + 1);
        const std::string& text = client.errors.back();
        if (text == "Auto test app request refused: its sender left the bus before it could be identified") {
            ++left;
        } else {
            EXPECT_EQ(text, "Failed to parse requested sensor information");
        }
    }
    std::printf("%d of %d senders had left before the bus could say whose they were\n", left, kClients);
    EXPECT_FALSE(UIManager::sharedManager().readIsAutoAppRequest());
}

// The protocol asks the program's instrument list: taken off the lab's bus,
// the lab's instrument is not connected; plugged back, it is again. Each
// plug and unplug is let reach the list before the next request, as a user's would.
TEST_F(AutoTestRun, AnInstrumentTakenOffTheLabsBusIsNotConnected) {
    waitForTheEngine();
    if (IsSkipped() || HasFatalFailure()) return;
    app::usb::InstrumentList& instruments = program->instrumentList();
    const auto listFollowed = [&](int expected) {
        return helpers_test::processEventsUntil(
            [&] { return instruments.numberOfConnectedCalibrators() == expected; }, 30000);
    };
    lab::LabUsbBus& bus = program->labApplication()->usbBus();
    // The instruments only: the monitor's own control device stays plugged in.
    std::vector<platform::usb::UsbDevice> plugged = bus.devices();
    std::erase_if(plugged, [](const platform::usb::UsbDevice& device) {
        return app::usb::readCalibratorTypeForIds(device.productId, device.vendorId) == e_CALIBRATOR_NONE;
    });
    ASSERT_FALSE(plugged.empty());
    for (const platform::usb::UsbDevice& device : plugged) ASSERT_TRUE(bus.unplug(device.location));
    EXPECT_TRUE(listFollowed(0)) << "the program's list did not follow the unplugs";

    const DriverRun refused = drive(lutRequest(1), 20);
    EXPECT_EQ(refused.exitCode, 1) << refused.errors;
    EXPECT_EQ(errorText(refused).toStdString(), "Requested calibrator is not connected");
    EXPECT_FALSE(std::filesystem::exists(documents())) << "no run was started";

    for (const platform::usb::UsbDevice& device : plugged) ASSERT_TRUE(bus.plug(device));
    EXPECT_TRUE(listFollowed(static_cast<int>(plugged.size()))) << "the program's list did not follow the plugs";
    const DriverRun run = drive(lutRequest(1), kRequestBoundSeconds);
    EXPECT_EQ(run.exitCode, 0) << run.errors << errorText(run).toStdString();
}

TEST_F(AutoTestRun, ASecondRequestIsRefusedAndTheFirstStillCompletes) {
    waitForTheEngine();
    if (IsSkipped() || HasFatalFailure()) return;
    std::optional<AutoTestDriver> first;
    DriverRun second;
    {
        // Real time while the second request arrives: the first waits its 3 s for the run screen.
        const platform::ScopedTimeScale realTime(1.0);
        // Replies name no request: the first waits for its complete reply only.
        first.emplace(QStringLiteral(LUMIVANE_AUTOTEST_DRIVER), QStringList{QStringLiteral("--complete-only")} + lutRequest(1),
                      kRequestBoundSeconds);
        ASSERT_TRUE(helpers_test::processEventsUntil([] { return UIManager::sharedManager().readIsAutoAppRequest(); },
                                                     20000));
        second = drive(lutRequest(2), 20);
    }
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(errorText(second).toStdString(), "Previous auto test app request in progress");
    const DriverRun firstRun = first->finish();
    EXPECT_EQ(firstRun.exitCode, 0) << firstRun.errors << errorText(firstRun).toStdString();
    EXPECT_EQ(field(firstRun, "tabNumber")[QStringLiteral("value")].toInt(), 1);
    EXPECT_TRUE(std::filesystem::exists(documents() / "ValidationResult_1.png"));
    EXPECT_FALSE(std::filesystem::exists(documents() / "CalibrationResult_2.png"));
}

// The cancel command acts as the cancel hot key: once the run measures (the
// run screen shows the hot key's hint) it cancels the run, and the cancel ends
// the request without a reply; the next request is served.
TEST_F(AutoTestRun, ACancelEndsTheRequestWithoutReplyAndFreesTheNext) {
    waitForTheEngine();
    if (IsSkipped() || HasFatalFailure()) return;
    BusClient client;
    ASSERT_TRUE(client.isListening());
    {
        // Real time: each reading of the lab's instrument takes its second, so the run is
        // still measuring when the cancel arrives.
        const platform::ScopedTimeScale realTime(1.0);
        AutoTestDriver request(QStringLiteral(LUMIVANE_AUTOTEST_DRIVER),
                               QStringList{QStringLiteral("--expect-no-reply"), QStringLiteral("--timeout"),
                                           QStringLiteral("10")} +
                                   lutRequest(3),
                               kRequestBoundSeconds);
        // The run screen shows the hot key's hint while the run measures.
        const QString hint = app::widgets::localizedString(QStringLiteral("T_CANCELCALIBRATION_VALIDATION_BY_HOT_KEY"));
        const auto measuring = [&hint] {
            const QWidgetList widgets = QApplication::allWidgets();
            return std::any_of(widgets.begin(), widgets.end(), [&hint](const QWidget* widget) {
                const auto* label = qobject_cast<const QLabel*>(widget);
                return label != nullptr && label->isVisible() && label->text() == hint;
            });
        };
        ASSERT_TRUE(helpers_test::processEventsUntil(measuring, 60000)) << "the run did not measure";
        ASSERT_TRUE(client.post({QStringLiteral("AUTO_RUN_CANCEL_CALIBRATION_COMMAND_NOTIFICATION"), QString(),
                                 QVariantMap{}}));
        ASSERT_TRUE(helpers_test::processEventsUntil(
            [] { return !app::facade::OrbelEngine::sharedManager()->isCalibrationInProgress(); }, 30000))
            << "the cancelled run did not end";
        const DriverRun cancelled = request.finish();
        EXPECT_EQ(cancelled.exitCode, 0) << "a cancelled request is not answered: " << cancelled.errors;
    }
    EXPECT_EQ(client.replies(), 0U);
    EXPECT_FALSE(UIManager::sharedManager().readIsAutoAppRequest());
    EXPECT_FALSE(std::filesystem::exists(documents() / "CalibrationResult_3.png"));

    const DriverRun next = drive(lutRequest(4), kRequestBoundSeconds);
    EXPECT_EQ(next.exitCode, 0) << errorText(next).toStdString() << next.errors;
}

// A validation command while an automated calibration runs cannot run now: it
// is refused once and the calibration goes on to its validation and its reply;
// the next request is served.
TEST_F(AutoTestRun, AValidationCommandDuringTheRequestsCalibrationLeavesItAlone) {
    waitForTheEngine();
    if (IsSkipped() || HasFatalFailure()) return;
    BusClient client;
    ASSERT_TRUE(client.isListening());
    AutoTestDriver request(QStringLiteral(LUMIVANE_AUTOTEST_DRIVER),
                           QStringList{QStringLiteral("--complete-only")} + lutRequest(11), kRequestBoundSeconds);
    ASSERT_TRUE(helpers_test::processEventsUntil(
        [] { return app::facade::OrbelEngine::sharedManager()->isCalibrationInProgress(); }, 30000))
        << "the calibration did not start";
    ASSERT_TRUE(client.post({QStringLiteral("AUTO_RUN_VALIDATION_COMMAND_NOTIFICATION"), QString(), QVariantMap{}}));
    const DriverRun run = request.finish();
    EXPECT_EQ(run.exitCode, 0) << run.errors << errorText(run).toStdString();
    EXPECT_EQ(client.errors, std::vector<std::string>{"Previous auto test app request in progress"});
    EXPECT_EQ(client.completes, 1U);
    EXPECT_TRUE(std::filesystem::exists(documents() / "ValidationResult_11.png"));
    EXPECT_FALSE(UIManager::sharedManager().readIsAutoAppRequest());
    const app::window::MainWindowController* window = screen_test::ProgramHarness::mainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isCalibrationProcessViewOpen());
    EXPECT_FALSE(window->isValidationProcessViewOpen());

    const DriverRun next = drive(lutRequest(12), kRequestBoundSeconds);
    EXPECT_EQ(next.exitCode, 0) << errorText(next).toStdString() << next.errors;
}

// The request's instrument is looked up in the program's instrument list: an
// instrument attached to the lab's bus that the list does not hold (one of no
// supported kind, taken by the engine start's enumeration, or one that names
// no instrument) is not connected.
TEST_F(AutoTestRun, AnInstrumentTheListDoesNotHoldIsNotConnected) {
    waitForTheEngine();
    if (IsSkipped() || HasFatalFailure()) return;
    lab::LabUsbBus& bus = program->labApplication()->usbBus();
    app::usb::InstrumentList& instruments = program->instrumentList();
    // Public USB ids: Konica Minolta CA-210 0686:1002, Datacolor Spyder4 085c:0400.
    // Plugged in, the CA-210 is listed as it arrives; the engine's restart lists
    // what the bus holds and is supported, without it.
    ASSERT_TRUE(bus.plug({0x0686, 0x1002, "CA210SERIAL", "CA-210", "/lab/usb/ca210"}));
    ASSERT_TRUE(helpers_test::processEventsUntil([&] { return instruments.numberOfConnectedCalibrators() == 3; }, 30000));
    app::facade::OrbelEngine& engine = *app::facade::OrbelEngine::sharedManager();
    const auto isUp = [&] {
        return engine.readPellInitializationStatus() == 1 && !engine.readIsAppInitInProgress() &&
               !engine.ReadIsEngineResetInProgress();
    };
    engine.restartEngine();
    helpers_test::processEventsUntil([&] { return !isUp(); }, 5000);
    ASSERT_TRUE(helpers_test::processEventsUntil(isUp, 60000)) << "the engine restarts";
    ASSERT_TRUE(helpers_test::processEventsUntil([&] { return instruments.numberOfConnectedCalibrators() == 2; }, 30000))
        << "the restart lists the lab's two instruments only";
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    bool listed = false;
    const auto observer = center.addObserver("CalibratorListUpdated", [&](const platform::Notification&) { listed = true; });
    ASSERT_TRUE(bus.plug({0x085C, 0x0400, "SPYDER4SERIAL", "Spyder4", "/lab/usb/spyder4"}));
    EXPECT_TRUE(helpers_test::processEventsUntil([&] { return listed; }, 30000));
    center.removeObserver(observer);

    for (const char* name : {"CA-210", "Spyder4"}) {
        SCOPED_TRACE(name);
        const DriverRun run = drive(lutRequest(1) << QStringLiteral("calibrator:s=%1").arg(QLatin1String(name)), 20);
        EXPECT_EQ(run.exitCode, 1) << run.errors;
        EXPECT_EQ(errorText(run).toStdString(), "Requested calibrator is not connected");
    }
    EXPECT_FALSE(std::filesystem::exists(documents())) << "no run was started";
}

TEST_F(AutoTestRun, TheValidationCommandIsNeverAnswered) {
    waitForTheEngine();
    if (IsSkipped() || HasFatalFailure()) return;
    const DriverRun run = drive({QStringLiteral("--validation")}, 3);
    EXPECT_EQ(run.exitCode, 0) << "a reply came: " << QJsonDocument(run.reply).toJson().toStdString();
}

// The lab with a CR-250 on its bus: a CR-series instrument, whose USB ids are
// the CR-100's and whose name it reports itself.
class AutoTestCrRun : public AutoTestRun {
protected:
    std::string labInstruments() const override { return R"("i1Display Pro", "CR-250")"; }
};

TEST_F(AutoTestCrRun, ARequestForTheCr250ItListsIsServed) {
    waitForTheEngine();
    if (IsSkipped() || HasFatalFailure()) return;
    app::usb::InstrumentList& instruments = program->instrumentList();
    ASSERT_TRUE(helpers_test::processEventsUntil(
        [&] { return instruments.isRequestedCalibratorConnected(e_CALIBRATOR_CR250); }, 30000))
        << "the list names the CR-250 as it reports itself";
    const DriverRun run = drive(lutRequest(21) << QStringLiteral("calibrator:s=CR-250"), kRequestBoundSeconds);
    EXPECT_EQ(run.exitCode, 0) << run.errors << errorText(run).toStdString();
    EXPECT_EQ(instruments.readSelectedCalibrator(), "CR-250");
    EXPECT_TRUE(std::filesystem::exists(documents() / "CalibrationResult_21.png"));
}

}  // namespace
