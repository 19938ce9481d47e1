/*
 * Checks that product data turns into the monitor tables, and that bad data is refused with an
 * error naming the place. Each test goes through the same two steps, ProductData first and
 * loadMonitorTables second, and the second runs only if the first succeeded. The shipped data is
 * checked by its row counts, the row contents by a small valid document, and the refusals by
 * damaging one piece of that document at a time.
 */
#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include "displays/MonitorTables.h"
#include "productdata/ProductData.h"

namespace app::displays {
namespace {

using lumivane::productdata::ProductData;

// Holds just two sections and is still expected to load, so the other tables may be absent. The
// bad cases search this text literally, so a change of spacing or values here must be repeated in
// them.
const char* kValid = R"({"format": 1,
  "productIdModelNames": {"rows": [{"productId": 9217, "manufacturerCode": 18194, "model": "A"},
                                   {"productId": 1, "manufacturerCode": 18194, "model": "B"}]},
  "presetBrightness": {"rows": [{"model": "A", "brightness": 180}]}})";

TEST(MonitorTables, TheShippedProductDataLoads) {
    const auto loaded = ProductData::loadDefault();
    ASSERT_TRUE(loaded) << loaded.error.toStdString();
    const MonitorTablesLoad tables = loadMonitorTables(*loaded.data);
    ASSERT_TRUE(tables.tables) << tables.error.toStdString();
    // These counts pin the shipped data, so adding or removing a row there means changing the
    // number here.
    EXPECT_EQ(tables.tables->management.productIdModelNames.size(), 2U);
    EXPECT_EQ(tables.tables->presetBrightness.rows.size(), 11U);
    EXPECT_EQ(tables.tables->management.supportedNames.names.size(), 48U);
    EXPECT_EQ(tables.tables->management.supportedNames.namesType2.size(), 2U);
}

TEST(MonitorTables, ReadsTheRowsInOrder) {
    const auto loaded = ProductData::parse(kValid, QStringLiteral("test"));
    ASSERT_TRUE(loaded) << loaded.error.toStdString();
    const MonitorTablesLoad tables = loadMonitorTables(*loaded.data);
    ASSERT_TRUE(tables.tables) << tables.error.toStdString();
    const auto& renames = tables.tables->management.productIdModelNames;
    ASSERT_EQ(renames.size(), 2U);
    // 9217 is 0x2401 and 18194 is 0x4712. Row order is checked by finding "B" at index 1.
    EXPECT_EQ(renames[0].productId, 9217);
    EXPECT_EQ(renames[0].manufacturerCode, 18194);
    EXPECT_EQ(renames[1].modelName, "B");
    EXPECT_EQ(tables.tables->presetBrightness.brightnessFor("A"), 180U);
}

// One edit to kValid and the word or row that the resulting error must contain.
struct BadSection {
    const char* label;
    const char* replace;  // text in kValid
    const char* with;
    const char* named;    // what the error names
};

TEST(MonitorTables, RefusesBadSectionsNamingTheFault) {
    // The numeric cases sit at or just past a limit: brightness 0 is refused, and 65536 is one
    // more than 16 bits can hold. Row numbers in errors count from zero, so the second rename is
    // "row 1".
    const BadSection cases[] = {
        {"missing section", R"("presetBrightness")", R"("otherSection")", "presetBrightness"},
        {"rows not a list", R"({"rows": [{"model": "A", "brightness": 180}]})", R"({"rows": 3})", "rows"},
        {"row not an object", R"([{"model": "A", "brightness": 180}])", "[7]", "presetBrightness row 0"},
        {"brightness out of range", R"("brightness": 180)", R"("brightness": 0)", "brightness"},
        {"brightness not whole", R"("brightness": 180)", R"("brightness": 180.5)", "brightness"},
        {"product id too large", R"("productId": 1,)", R"("productId": 65536,)", "productIdModelNames row 1"},
        {"product id as text", R"("productId": 1,)", R"("productId": "1",)", "productId"},
        {"empty model", R"("model": "B")", R"("model": "")", "model"},
    };
    for (const BadSection& c : cases) {
        QString text = QString::fromUtf8(kValid);
        // Without this check, a search text that no longer occurs would leave the document valid
        // and the case would test nothing.
        ASSERT_TRUE(text.contains(QString::fromUtf8(c.replace))) << c.label;
        text.replace(QString::fromUtf8(c.replace), QString::fromUtf8(c.with));
        const auto loaded = ProductData::parse(text.toUtf8(), QStringLiteral("test"));
        // The damaged text must still parse, so that the refusal comes from loadMonitorTables and
        // not from the step before it.
        ASSERT_TRUE(loaded) << c.label << ": " << loaded.error.toStdString();
        const MonitorTablesLoad tables = loadMonitorTables(*loaded.data);
        EXPECT_FALSE(tables.tables) << c.label;
        EXPECT_TRUE(tables.error.contains(QString::fromUtf8(c.named))) << c.label << ": " << tables.error.toStdString();
    }
}

}  // namespace
}  // namespace app::displays
