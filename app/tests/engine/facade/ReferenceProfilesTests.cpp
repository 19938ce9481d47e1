#include "facade/ReferenceProfiles.h"

#include <gtest/gtest.h>

#include "productdata/ProductData.h"

namespace {

using app::facade::readReferenceProfiles;
using lumivane::productdata::ProductData;

app::facade::ReferenceProfilesLoad loadSection(const char* section) {
    const auto data = ProductData::parse(QByteArray(R"({"format": 1, "referenceProfiles": )") + section + "}",
                                         QStringLiteral("test"));
    EXPECT_TRUE(data) << data.error.toStdString();
    return readReferenceProfiles(*data.data);
}

TEST(ReferenceProfiles, TheShippedTableNamesAProfileForEveryRowAndADefault) {
    const auto shipped = ProductData::loadDefault();
    ASSERT_TRUE(shipped) << shipped.error.toStdString();
    const auto load = readReferenceProfiles(*shipped.data);
    ASSERT_TRUE(load.table) << load.error.toStdString();
    EXPECT_FALSE(load.table->rows().empty());
    EXPECT_EQ(load.table->profileNameFor(std::string("no such model")), load.table->defaultProfileName());
}

TEST(ReferenceProfiles, TheFirstRowWithTheExactModelNameWins) {
    const auto load = loadSection(R"({"default": "d.icc", "rows": [
        {"model": "LV27", "profile": "first.icc"},
        {"model": "LV27A", "profile": "a.icc"},
        {"model": "LV27", "profile": "second.icc"}]})");
    ASSERT_TRUE(load.table) << load.error.toStdString();
    struct Case {
        std::optional<std::string> model;
        const char* profile;
    };
    const Case cases[] = {{"LV27", "first.icc"}, {"LV27A", "a.icc"}, {"lv27", "d.icc"},
                          {"LV27 ", "d.icc"},    {std::nullopt, "d.icc"}, {"", "d.icc"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model.value_or("(none)"));
        EXPECT_EQ(load.table->profileNameFor(c.model), c.profile);
    }
}

TEST(ReferenceProfiles, ProfileNamesThatLeaveTheFolderOrAreNoIccFilesAreRefused) {
    const char* sections[] = {
        R"({"default": "../d.icc", "rows": []})",
        R"({"default": "d.icc", "rows": [{"model": "LV27", "profile": "sub/a.icc"}]})",
        R"({"default": "d.icc", "rows": [{"model": "LV27", "profile": "a.icm"}]})",
        R"({"default": "d.icc", "rows": [{"model": "", "profile": "a.icc"}]})",
        R"({"rows": [{"model": "LV27", "profile": "a.icc"}]})",
    };
    for (const char* section : sections) {
        SCOPED_TRACE(section);
        const auto load = loadSection(section);
        EXPECT_FALSE(load.table);
        EXPECT_FALSE(load.error.isEmpty());
    }
}

}  // namespace
