/*
 * Ties each lab monitor description to the model catalogue. A description is loaded from its JSON
 * file, modelKeyOf turns its monitor id into a model key, and summaryOf finds the catalogue entry
 * for that key. The first test walks the whole lab folder and checks the scaler type of whatever
 * it finds there. The second works from a fixed table of file names, and also checks the
 * generation and a property of the full record built for the model.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "CatalogueTestSupport.h"
#include "lab/description/LabDescription.h"
#include "models/ModelIdentification.h"

namespace app::models {
namespace {

using namespace testing_support;

// The model key the monitor manager resolves for a lab monitor from its ids
// (the lab's EDID name is neither a direct name nor the product-line name).
std::string modelKeyOf(const lab::LabDescription& description)
{
    // The two id tables are separate number spaces, so the same number may name different models
    // in each. The flag on the description decides which one is searched, and the id must come
    // from the same side as the table.
    const ModelIdentificationTables& tables = modelIdentificationTables();
    const auto& table = description.hasExtendedMonitorId ? tables.extendedModelIdNames : tables.modelIdNames;
    const int id = description.hasExtendedMonitorId ? description.extendedMonitorId : description.monitorId;
    const auto found = table.find(static_cast<std::uint16_t>(id));
    // An id that is in neither table does not stop here: the text "Unknown" travels on as a key,
    // and the callers' null check on the summary reports it.
    return found == table.end() ? "Unknown" : found->second;
}

// Scans the summaries in order and returns the first with exactly this key, or null when there is
// none. Callers assert on the pointer before they read through it.
const CatalogueModelSummary* summaryOf(const std::string& key)
{
    for (const CatalogueModelSummary& summary : catalogueModelSummaries()) {
        if (summary.modelKey == key) {
            return &summary;
        }
    }
    return nullptr;
}

// One row per lab file. The text in what is used only in the failure message, while holds makes
// the decision. It receives the key beside the record because the scaler 9 case also depends on
// how the key ends.
struct LabModelCase {
    const char* file;
    int generation;
    const char* what;
    std::function<bool(const Record&, const std::string& key)> holds;
};

// For cases where the scaler type and generation checks are enough.
bool always(const Record&, const std::string&) { return true; }

TEST(CatalogueLabMonitors, EveryDescriptionResolvesToAModelOfItsScaler)
{
    // Counts the files that were examined, so that a folder without JSON files fails at the end
    // instead of passing with nothing checked.
    int described = 0;
    for (const auto& entry : std::filesystem::directory_iterator(lab::labDataFolder())) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        ++described;
        const lab::LabDescriptionLoad load = lab::loadLabDescription(entry.path());
        // An assertion, not an expectation, because the next line dereferences the description. It
        // ends the whole test, so later files are not visited after a failed load.
        ASSERT_TRUE(load) << load.error;
        const std::string key = modelKeyOf(*load.description);
        const CatalogueModelSummary* summary = summaryOf(key);
        ASSERT_NE(summary, nullptr) << key;
        EXPECT_EQ(summary->scalerType, load.description->scalerType) << key;
    }
    EXPECT_GT(described, 0);
}

// Loads every listed file by name, so renaming or removing a lab file means changing this table
// too. A file that is added but not listed gets only the folder test's scaler check.
TEST(CatalogueLabMonitors, EachLabMonitorIsTheKindOfModelItStandsFor)
{
    const auto dicom = [](const Record& r, const std::string&) { return r.bDicomSupport; };
    const auto thirdGeneration2021WithPeak = [](const Record& r, const std::string&) {
        return r.strMonitorReleaseDate == "2021" && r.bIsPeakBrightnessSupported;
    };
    const auto thirdGeneration2022 = [](const Record& r, const std::string&) {
        return r.strMonitorReleaseDate == "2022";
    };
    const LabModelCase cases[] = {
        {"default.json", 1, "DICOM model", dicom},
        {"scaler-5.json", 1, "DICOM model", dicom},
        {"scaler-13.json", 1, "any", always},
        {"scaler-18.json", 2, "neither 3D LUT nor DICOM",
         [](const Record& r, const std::string&) { return !r.b3DLUTSupport && !r.bDicomSupport; }},
        {"scaler-19.json", 2, "DICOM model", dicom},
        {"scaler-20.json", 2, "3D LUT with scheduler and reference sensor",
         [](const Record& r, const std::string&) {
             return r.b3DLUTSupport && r.bIsAutoSchedulerSupported && r.bIsSupportedMeasuredValueOfReferenceSensor;
         }},
        {"scaler-20-wide-gamut.json", 2, "3D LUT model", [](const Record& r, const std::string&) {
             return r.b3DLUTSupport;
         }},
        {"scaler-21.json", 3, "2022", thirdGeneration2022},
        {"scaler-21-wide-gamut.json", 3, "2022", thirdGeneration2022},
        {"dark-greys-21.json", 3, "2022", thirdGeneration2022},
        {"hdr-hlg.json", 3, "HDR model", [](const Record& r, const std::string&) {
             return r.bIsHDRCalibrationSupported;
         }},
        {"scaler-6.json", 3, "2021 with peak brightness", thirdGeneration2021WithPeak},
        {"scaler-6-wide-gamut.json", 3, "2021 with peak brightness", thirdGeneration2021WithPeak},
        {"dark-greys-6.json", 3, "2021 with peak brightness", thirdGeneration2021WithPeak},
        {"distorted-panel-6.json", 3, "2021 with peak brightness", thirdGeneration2021WithPeak},
        {"hdr-pq-1000.json", 3, "HDR model", [](const Record& r, const std::string&) {
             return r.bIsHDRCalibrationSupported;
         }},
        {"scaler-9.json", 4, "SlotP3 variant", [](const Record& r, const std::string& key) {
             // Both halves are needed: the suffix shows that the ids led to the variant's own key,
             // and the gamut shows that its record has the P3 default.
             return key.ends_with("_EMI") && r.stGamutInfo.e1DLUTDefaultGamut == GAMUT_P3_D65;
         }},
    };
    for (const LabModelCase& expected : cases) {
        SCOPED_TRACE(expected.file);
        const lab::LabDescriptionLoad load = lab::loadLabDescription(lab::labDataFolder() / expected.file);
        ASSERT_TRUE(load) << load.error;
        const std::string key = modelKeyOf(*load.description);
        const CatalogueModelSummary* summary = summaryOf(key);
        ASSERT_NE(summary, nullptr) << key;
        EXPECT_EQ(summary->scalerType, load.description->scalerType) << key;
        EXPECT_EQ(summary->generation, expected.generation) << key;
        // A fresh record for each case keeps the values of the previous model out of the check.
        Record record;
        ASSERT_TRUE(builtCatalogue().GetMonitorProfileInformation(key, record));
        EXPECT_TRUE(expected.holds(record, key)) << key << " is not a " << expected.what;
    }
}

}  // namespace
}  // namespace app::models
