/*
 * Tests how the brightness model lists are read from JSON: one valid section, a table of damaged
 * ones and the product data that ships with the program. A read gives optional lists together with
 * an error text, so the tests assert that the lists are present before using them and print the
 * error if they are not. For the shipped data the tests compare list sizes and also how the lists
 * relate to one another.
 */
#include "engine/values/BrightnessModelLists.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <QJsonDocument>

#include "productdata/ProductData.h"

namespace {

using app::values::BrightnessModelLists;
using lumivane::productdata::ProductData;

// Text that is not valid JSON gives an empty object and no error, so a slip in a test text would
// look like a section with nothing in it.
QJsonObject parsed(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// All eight rules and four presets are present, several of them empty, which shows that an empty
// list is accepted. The name b1 stands in rule B, set P and the raised peaks, so a name may recur
// between these three groups, while the damaged cases below show that two rules may not share one.
const char* const kValid = R"({
  "correctionRules": {"A": ["a"], "B": ["b1", "b2"], "C": [], "D": [], "E": [], "F": [], "G": [], "H": ["h"]},
  "pictureModePresets": {"P": ["b1", "b2"], "Q": [], "R": ["a"], "S": ["h"]},
  "peakBrightnessRaisedBy150": ["b1"]
})";

TEST(BrightnessModelLists, ReadsAValidSection) {
    const auto read = BrightnessModelLists::fromSection(parsed(kValid));
    ASSERT_TRUE(read.lists.has_value()) << read.error.toStdString();
    // The extra parentheses keep the comma between the two names from being read as a separator of
    // macro arguments.
    EXPECT_EQ(read.lists->correctionRules[BrightnessModelLists::B], (std::vector<std::string>{"b1", "b2"}));
    EXPECT_EQ(read.lists->pictureModePresets[BrightnessModelLists::S], std::vector<std::string>{"h"});
    EXPECT_EQ(read.lists->peakBrightnessRaisedBy150, std::vector<std::string>{"b1"});
}

TEST(BrightnessModelLists, RefusesDamagedSectionsWithAnErrorNamingTheList) {
    // The second field is a part that the error must contain and not the whole message, so the
    // wording around it is free to change.
    struct Case {
        const char* text;
        const char* named;
    };
    // After the empty object, every text differs from an acceptable section in one point, so the
    // error can be tied to one list. They are, in order, a missing rule H, a name used by both A
    // and B, a number as an entry, an empty name, a string in place of a list, and missing raised
    // peaks. The number and the empty name are expected to give the same kind of message.
    const Case cases[] = {
        {R"({})", "correctionRules is missing"},
        {R"({"correctionRules": {"A": ["a"], "B": [], "C": [], "D": [], "E": [], "F": [], "G": []},
             "pictureModePresets": {"P": [], "Q": [], "R": [], "S": []}, "peakBrightnessRaisedBy150": []})",
         "correctionRules.H"},
        {R"({"correctionRules": {"A": ["a"], "B": ["a"], "C": [], "D": [], "E": [], "F": [], "G": [], "H": []},
             "pictureModePresets": {"P": [], "Q": [], "R": [], "S": []}, "peakBrightnessRaisedBy150": []})",
         "correctionRules.B repeats \"a\""},
        {R"({"correctionRules": {"A": [1], "B": [], "C": [], "D": [], "E": [], "F": [], "G": [], "H": []},
             "pictureModePresets": {"P": [], "Q": [], "R": [], "S": []}, "peakBrightnessRaisedBy150": []})",
         "correctionRules.A holds an entry"},
        {R"({"correctionRules": {"A": [], "B": [], "C": [], "D": [], "E": [], "F": [], "G": [], "H": [""]},
             "pictureModePresets": {"P": [], "Q": [], "R": [], "S": []}, "peakBrightnessRaisedBy150": []})",
         "correctionRules.H holds an entry"},
        {R"({"correctionRules": {"A": [], "B": [], "C": [], "D": [], "E": [], "F": [], "G": [], "H": []},
             "pictureModePresets": {"P": "x", "Q": [], "R": [], "S": []}, "peakBrightnessRaisedBy150": []})",
         "pictureModePresets.P must be a list"},
        {R"({"correctionRules": {"A": [], "B": [], "C": [], "D": [], "E": [], "F": [], "G": [], "H": []},
             "pictureModePresets": {"P": [], "Q": [], "R": [], "S": []}})",
         "peakBrightnessRaisedBy150 must be a list"},
    };
    for (const Case& c : cases) {
        const auto read = BrightnessModelLists::fromSection(parsed(c.text));
        // A refusal must do both: return no lists at all, even though the other lists were
        // readable, and name the one that failed.
        EXPECT_FALSE(read.lists.has_value()) << c.named;
        EXPECT_TRUE(read.error.contains(QString::fromUtf8(c.named))) << read.error.toStdString();
    }
}

TEST(BrightnessModelLists, TheShippedProductDataHoldsListsOfTheSpecifiedSizes) {
    const auto loaded = ProductData::loadDefault();
    ASSERT_TRUE(loaded.data.has_value()) << loaded.error.toStdString();
    const auto read = BrightnessModelLists::fromProductData(*loaded.data);
    ASSERT_TRUE(read.lists.has_value()) << read.error.toStdString();
    const BrightnessModelLists& lists = *read.lists;
    // The position is the rule's index, and the eight sizes add up to 20 models. The 7 in second
    // place and the 7 that opens setSizes must agree, because rule B and set P are compared name
    // by name below.
    const std::size_t ruleSizes[] = {1, 7, 1, 1, 1, 5, 3, 1};
    for (std::size_t rule = 0; rule < std::size(ruleSizes); ++rule) {
        EXPECT_EQ(lists.correctionRules[rule].size(), ruleSizes[rule]) << "rule " << rule;
    }
    const std::size_t setSizes[] = {7, 9, 6, 1};
    for (std::size_t set = 0; set < std::size(setSizes); ++set) {
        EXPECT_EQ(lists.pictureModePresets[set].size(), setSizes[set]) << "set " << set;
    }
    // Takes its argument by value, so sorting works on a copy and the lists keep their order. P
    // and B may therefore hold the same names in a different order.
    auto sorted = [](std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return names;
    };
    // Set P holds rule B's models, set S rule H's model; the raised peaks are four of set P.
    EXPECT_EQ(sorted(lists.pictureModePresets[BrightnessModelLists::P]),
              sorted(lists.correctionRules[BrightnessModelLists::B]));
    EXPECT_EQ(lists.pictureModePresets[BrightnessModelLists::S], lists.correctionRules[BrightnessModelLists::H]);
    // Without this check an empty list would pass the loop below, as no name would be looked up.
    ASSERT_EQ(lists.peakBrightnessRaisedBy150.size(), 4U);
    for (const std::string& name : lists.peakBrightnessRaisedBy150) {
        EXPECT_NE(std::find(lists.pictureModePresets[0].begin(), lists.pictureModePresets[0].end(), name),
                  lists.pictureModePresets[0].end())
            << name;
    }
}

}  // namespace
