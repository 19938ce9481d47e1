/*
 * Checks how product data is accepted or refused, from memory, from a given path and from the
 * default location. A result converts to true only when data was loaded; otherwise its error text
 * tells what was wrong and names the source. The default location is steered by an environment
 * variable, which belongs to the whole process, so the tests that depend on it set or clear it
 * themselves.
 */
#include "productdata/ProductData.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using lumivane::productdata::ProductData;

namespace {

struct EnvelopeCase {
    const char* name;
    const char* text;
    const char* errorPart;  // nullptr: accepted
};

// The texts pin the envelope's rules: a JSON object, "format" equal to the number 1, and an object
// under each other key. The text "1" does not count as the number.
const EnvelopeCase kEnvelopes[] = {
    {"accepted", R"({"format": 1, "a": {"x": 1}, "b": {}})", nullptr},
    {"not json", R"({"format": 1, "a": )", "not JSON"},
    {"array at top", R"([1, 2])", "top level is not an object"},
    {"no format", R"({"a": {}})", "\"format\" is not 1"},
    {"format as text", R"({"format": "1"})", "\"format\" is not 1"},
    {"later format", R"({"format": 2})", "\"format\" is not 1"},
    {"section not object", R"({"format": 1, "monitorIdRemap": [1, 2]})", "section \"monitorIdRemap\""},
    {"empty", "", "not JSON"},
};

TEST(ProductData, EnvelopeChecks) {
    for (const auto& c : kEnvelopes) {
        SCOPED_TRACE(c.name);
        const auto loaded = ProductData::parse(QByteArray(c.text), QStringLiteral("test.json"));
        if (c.errorPart == nullptr) {
            ASSERT_TRUE(loaded) << loaded.error.toStdString();
            EXPECT_EQ(loaded.data->section(u"a").value(QStringLiteral("x")).toInt(), 1);
            EXPECT_TRUE(loaded.data->hasSection(u"b"));
            // A missing section reads as an empty object, the same as the present but empty "b";
            // only hasSection tells the two apart.
            EXPECT_TRUE(loaded.data->section(u"missing").isEmpty());
            EXPECT_FALSE(loaded.data->hasSection(u"missing"));
        } else {
            EXPECT_FALSE(loaded);
            EXPECT_TRUE(loaded.error.contains(QLatin1String(c.errorPart))) << loaded.error.toStdString();
            // The name given to parse is only a label here, since no such file is opened, yet it
            // has to appear in the error.
            EXPECT_TRUE(loaded.error.contains(QLatin1String("test.json"))) << loaded.error.toStdString();
        }
    }
}

TEST(ProductData, FileFaultsAreErrorsNamingTheFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString missing = folder.filePath(QStringLiteral("missing.json"));
    auto loaded = ProductData::load(missing);
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(loaded.error.contains(missing));

    // A folder exists but cannot be loaded, so it needs an error different from that of a missing
    // path.
    loaded = ProductData::load(folder.path());
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(loaded.error.contains(QLatin1String("not a regular file")));

    const QString large = folder.filePath(QStringLiteral("large.json"));
    QFile file(large);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte over the limit is the smallest size that must be refused. Resizing gets there
    // without writing any content.
    ASSERT_TRUE(file.resize(ProductData::kLargestFileBytes + 1));
    file.close();
    loaded = ProductData::load(large);
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(loaded.error.contains(QLatin1String("larger than")));
}

TEST(ProductData, EnvironmentChoosesTheFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("mine.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"format": 1, "mine": {"v": 7}})");
    // Closing flushes the buffered text, so the loader finds the complete file.
    file.close();

    ::setenv("LUMIVANE_PRODUCT_DATA", path.toLocal8Bit().constData(), 1);
    // The variable is cleared straight after this call and before the assertions, because a
    // failing ASSERT leaves the test and would otherwise let the setting reach later tests.
    const auto loaded = ProductData::loadDefault();
    ::unsetenv("LUMIVANE_PRODUCT_DATA");
    ASSERT_TRUE(loaded) << loaded.error.toStdString();
    EXPECT_EQ(loaded.data->path(), path);
    EXPECT_EQ(loaded.data->section(u"mine").value(QStringLiteral("v")).toInt(), 7);
}

TEST(ProductData, ShippedFileLoads) {
    ::unsetenv("LUMIVANE_PRODUCT_DATA");
    // With the variable cleared, a value inherited from the surrounding shell cannot replace the
    // shipped file.
    const auto loaded = ProductData::loadDefault();
    ASSERT_TRUE(loaded) << loaded.error.toStdString();
    EXPECT_TRUE(loaded.data->hasSection(u"monitorIdRemap"));
}

}  // namespace
