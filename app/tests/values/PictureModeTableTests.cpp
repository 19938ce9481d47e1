/*
 * Checks the table that links picture-mode codes, their labels and the gamut each mode uses. Codes
 * 1 to 13 are valid, and 0 is the common answer for no mode. The fixture installs translated texts
 * for the three calibration labels, so the tests can tell a label in the interface language from
 * the key behind it.
 */
#include "engine/values/PictureModeTable.h"

#include <gtest/gtest.h>

#include "engine/values/LocalizedText.h"

namespace {

using namespace app::values;

// A user-interface language with its own texts for the localised labels.
class PictureModeTable : public ::testing::Test {
protected:
    void SetUp() override {
        setLocalizedTextLookup([](const char* key) {
            const QString text = QString::fromUtf8(key);
            if (text == "T_CALIBRATION_FOR_PICTUREMODE") return QStringLiteral("Kalibrierung");
            if (text == "T_PICTUREMODE_CALIBRATION_1") return QStringLiteral("Kalibrierung 1");
            if (text == "T_PICTUREMODE_CALIBRATION_2") return QStringLiteral("Kalibrierung 2");
            return text;
        });
    }
    // TearDown also runs after a failed assertion, so the replaced lookup cannot leak into other
    // tests.
    void TearDown() override { setLocalizedTextLookup({}); }
};

struct PictureModeRow {
    std::int32_t code;
    const char* label;
};
// The three calibration labels are translated, and the others are the same in each language.
// REC2020 and BT.2020 are separate modes, as are REC709 and BT.709, so their labels must not be
// merged.
const PictureModeRow kRows[] = {
    {1, "Kalibrierung"},  {2, "REC2020"},         {3, "REC709"},          {4, "P3-D65"},    {5, "(HDR) P3-D65 PQ"},
    {6, "(HDR) BT.2100 PQ"}, {7, "BT.2100 HLG"},  {8, "AdobeRGB"},        {9, "sRGB"},      {10, "BT.2020"},
    {11, "BT.709"},       {12, "Kalibrierung 1"}, {13, "Kalibrierung 2"},
};

// Both parsers must undo the label lookup, so a code survives the round trip, for example 12 to
// "Kalibrierung 1" and back to 12.
TEST_F(PictureModeTable, TurnsEveryCodeIntoItsLabelAndBack) {
    for (const PictureModeRow& row : kRows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(findStringForPictureMode(row.code), QString::fromUtf8(row.label));
        EXPECT_EQ(findPictureModeForString(QString::fromUtf8(row.label)), row.code);
        EXPECT_EQ(findPictureModeTypeByName(QString::fromUtf8(row.label)), row.code);
    }
}

// Matching is exact: a key, a change of case or a trailing space each give 0.
TEST_F(PictureModeTable, LocalisedLabelsMatchOnlyInTheInterfaceLanguage) {
    EXPECT_EQ(findPictureModeForString("T_CALIBRATION_FOR_PICTUREMODE"), 0);
    EXPECT_EQ(findPictureModeForString("srgb"), 0);
    EXPECT_EQ(findPictureModeForString("sRGB "), 0);
}

TEST_F(PictureModeTable, AnswersNoneAndZeroOutsideTheTable) {
    for (std::int32_t code : {0, 14, -1, 1000}) EXPECT_EQ(findStringForPictureMode(code), "None") << code;
    // The text for an invalid code does not name a mode, so reading it back gives 0.
    EXPECT_EQ(findPictureModeForString("None"), 0);
    EXPECT_EQ(findPictureModeTypeByName(QString()), 0);
    EXPECT_EQ(findPictureModeTypeByName(""), 0);
}

TEST_F(PictureModeTable, KeepsOnlyIntegersThatArePictureModes) {
    // The last value is 4294967299, whose low 32 bits are 3. Narrowing it before the range check
    // would turn it into valid mode 3.
    const std::pair<std::int64_t, std::int32_t> cases[] = {{0, 0}, {1, 1}, {13, 13}, {14, 0}, {-1, 0},
                                                           {std::int64_t{1} << 32 | 3, 0}};
    for (const auto& [value, expected] : cases) EXPECT_EQ(findPictureModeForInt(value), expected) << value;
}

TEST_F(PictureModeTable, MapsPictureModesToGamuts) {
    // With the flag unset the model default would be 3. Modes 1, 12 and 13 depend on it and are
    // tested separately below.
    const ModelDefaultGamuts model{false, 3, 9};
    // Several modes share a gamut, such as 4 and 5 with 14, or 6, 7 and 10 with 13, so the mode
    // cannot be recovered from the gamut.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {2, 10}, {3, 8}, {4, 14}, {5, 14}, {6, 13}, {7, 13}, {8, 2}, {9, 3},
        {10, 13}, {11, 12}, {0, 0}, {14, 0}, {-3, 0},
    };
    for (const auto& [pictureMode, gamut] : cases) {
        EXPECT_EQ(findGamutForPictureMode(pictureMode, model), gamut) << pictureMode;
    }
}

TEST_F(PictureModeTable, GivesCalibrationPictureModesTheModelDefaultGamut) {
    for (std::int32_t pictureMode : {1, 12, 13}) {
        SCOPED_TRACE(pictureMode);
        EXPECT_EQ(findGamutForPictureMode(pictureMode, {false, 3, 9}), 3);
        // The flag chooses between the two defaults: the first one, 3, when unset and the second,
        // 9, when set.
        EXPECT_EQ(findGamutForPictureMode(pictureMode, {true, 3, 9}), 9);
    }
}

}  // namespace
