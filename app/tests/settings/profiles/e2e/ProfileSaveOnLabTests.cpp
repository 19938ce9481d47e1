/*
 * Runs one calibration on the lab described by default.json, then saves its profile twice and
 * compares the files tag by tag. The first save calls the engine directly, the second goes through
 * the handler, whose writer callback calls the same engine function. Both saves draw on the same
 * finished run, so connecting, starting, waiting and stopping must come before them, in that
 * order.
 */
#include <filesystem>
#include <chrono>
#include <string>

#include "../LcmsTagTable.h"
#include "ManagedLab.h"
#include "RunControl.h"
#include "RunInput.h"
#include "lab/description/LabDescription.h"
#include "lab/harness/LabApplication.h"
#include "platform/testing/DisplayProfileTest.h"
#include "records/ProfileManagementHandler.h"
#include "records/RecordsTestSupport.h"

namespace {

using app::profiles::testing::lcmsTagTable;

class E2E : public platform::testing::DisplayProfileTest {};

// A calibration of the default lab through the application manager, then the
// handler's save through the engine's own profile writer: the saved file has
// the reference's "vcgt" and every other tag the engine wrote, and the record
// and the mode file are written.
TEST_F(E2E, ProfileSaveAfterACalibrationOnTheDefaultLab) {
    const auto load = lab::loadLabDescription(lab::labDataFolder() / "default.json");
    ASSERT_TRUE(load) << load.error;
    const lab::LabDescription& description = *load.description;
    lab::LabApplication application(description);
    // The error callback does nothing, so the test learns of trouble only from the values the
    // calls return and from the results collected below.
    driver::ManagedLab managed(application, [](T_ERROR_MCC) {});
    ASSERT_FALSE(managed.connect().has_value());

    const AlgorithmInput input = driver::runInput(description.target, description.hasInternalPatterns);
    EngineThreadHandle handle = 0;
    ASSERT_EQ(managed.wrapper().StartCalibrationProcess(input, &handle), 0);
    ASSERT_TRUE(driver::waitForRunEnd(handle, driver::runTimeLimit()));
    ASSERT_TRUE(driver::stopWithin([&] { managed.wrapper().StopCalibrationProcess(false); }, std::chrono::seconds(30)));
    ASSERT_FALSE(application.calibrationResults().empty()) << "the calibration delivered no result";

    // What the engine writes for this run, for comparison.
    const auto engineCopy = folder() / "engine";
    std::filesystem::create_directories(engineCopy);
    // SaveProfile takes a pointer and a length for each name, so the strings are non-const
    // variables whose data() is writable. The length counts UTF-16 units, without the terminator.
    std::u16string copyName = u"engine.icc", copyFolder = engineCopy.u16string();
    ASSERT_EQ(managed.wrapper().SaveProfile(copyName.data(), static_cast<int>(copyName.size()), copyFolder.data(),
                                            static_cast<int>(copyFolder.size())),
              0);

    app::records::testing::FakeMonitorSource monitor;
    app::records::ProfileManagementHandler handler(&monitor);
    handler.initWithType(1, "S123", "M1");
    // The writer gets the folder first and the file second, while SaveProfile wants the file
    // first, hence the swap. The lambda holds a reference to managed, which is declared before the
    // handler and so outlives it.
    handler.setEngineProfileWriter([&](std::u16string folderName, std::u16string fileName) {
        return managed.wrapper().SaveProfile(fileName.data(), static_cast<int>(fileName.size()), folderName.data(),
                                             static_cast<int>(folderName.size()));
    });
    // The name is asked for once and kept: it depends on the clock and on the files already there,
    // so a second call could give another one.
    const std::string name = handler.getDefaultProfileSaveName();
    ASSERT_EQ(handler.saveICMProfileWithName(name, app::records::testing::exampleRecord(), 0, 1),
              app::records::kHandlerDone);

    const auto reference =
        lcmsTagTable(readFile(std::filesystem::path(LUMIVANE_GENERATED_PROFILES) / "TestProfileReference.icc"));
    auto engine = lcmsTagTable(readFile(engineCopy / "engine.icc"));
    auto saved = lcmsTagTable(readFile(folder() / "Lumivane" / "Profiles" / "Display" / name));
    ASSERT_FALSE(engine.empty());
    // This has to stop the test when the tag is absent, because at() on the next line would throw.
    ASSERT_TRUE(saved.count("vcgt"));
    EXPECT_EQ(saved.at("vcgt"), reference.at("vcgt"));
    // With "vcgt" taken out of both tables, one comparison covers the rest, including a tag that
    // only one of the files has.
    saved.erase("vcgt");
    engine.erase("vcgt");
    EXPECT_EQ(saved, engine) << "every other tag is as the engine wrote it";
    EXPECT_TRUE(handler.isLastCalibratedDataAvailable());
    // The file holds the one character and no newline. A mode file newly made by initWithType
    // holds "0", so the "1" comes from the save.
    EXPECT_EQ(readFile(folder() / "Lumivane" / "MCCLastCalibrationMode.info"), std::vector<std::uint8_t>{'1'});
}

}  // namespace
