/*
 * Loads placement pictures by name from a scratch folder that holds one good PNG and one file that
 * is no picture. The good one must come back with its size and colours, and names that lead to no
 * picture must give an empty result.
 */
#include "engine/values/PlacementImage.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include <QColor>

namespace {

namespace fs = std::filesystem;
using app::values::readCalibrationPlacementImage;

class PlacementImage : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() / ("lumivane-images-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
        QImage picture(4, 3, QImage::Format_RGB32);
        // PNG is lossless, so the test can compare a pixel exactly.
        picture.fill(QColor(10, 200, 30));
        ASSERT_TRUE(picture.save(QString::fromStdString((m_folder / "placement.png").string())));
        // The file exists but cannot be decoded, which separates this case from a missing file.
        std::ofstream(m_folder / "broken.png") << "not a picture";
    }
    void TearDown() override { fs::remove_all(m_folder); }
    QString folder() const { return QString::fromStdString(m_folder.string()); }
    fs::path m_folder;
};

TEST_F(PlacementImage, LoadsANamedPicture) {
    const auto image = readCalibrationPlacementImage("placement", folder());
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size(), QSize(4, 3));
    EXPECT_EQ(image->pixelColor(2, 1), QColor(10, 200, 30));
    // The name works with or without its extension.
    EXPECT_TRUE(readCalibrationPlacementImage("placement.png", folder()).has_value());
}

TEST_F(PlacementImage, GivesNothingForMissingBrokenOrOutsideNames) {
    EXPECT_FALSE(readCalibrationPlacementImage("absent", folder()).has_value());
    EXPECT_FALSE(readCalibrationPlacementImage("broken", folder()).has_value());
    EXPECT_FALSE(readCalibrationPlacementImage("", folder()).has_value());
    EXPECT_FALSE(readCalibrationPlacementImage("../placement", folder() + "/sub").has_value());
}

}  // namespace
