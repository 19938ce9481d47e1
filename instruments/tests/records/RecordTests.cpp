/*
 * Pins down how instrument records copy their texts and fields. Bounded copies must end inside the
 * field, while copying and assigning a calibrator record each skip certain members, and not the
 * same ones. The tests fill those members with distinct values first, so that a skipped member can
 * be told from a copied one.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "metrova/CalibratorInformation.h"
#include "records/BoundedText.h"

TEST(BoundedText, CopiesAreCutToTheFieldAndAlwaysTerminated) {
    struct Case {
        std::string text;
        const char* stored;
    } cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"0123456789abcde", "0123456789abcde"},    // 15 characters fit a 16-byte field
        {"0123456789abcdefXYZ", "0123456789abcde"},
        {std::string("ab\0cd", 5), "ab"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.stored);
        char field[16];
        // Filled with a non-zero character, so that a missing terminator shows up instead of being
        // hidden by leftover zeros.
        std::memset(field, 'x', sizeof field);
        metrova::records::copyBoundedText(field, testCase.text);
        EXPECT_STREQ(field, testCase.stored);
        // Holds for short texts too: after "abc" the last byte is zero and no longer 'x'.
        EXPECT_EQ(field[15], '\0');
    }
}

TEST(CalibratorInformation, ACopyLeavesOutTheRevisionAndTheSixteenCharacterText) {
    CalibratorInformation source;
    metrova::records::copyBoundedText(source.deviceType, "i1Pro");
    metrova::records::copyBoundedText(source.hardwareRevision, "HW-2");
    metrova::records::copyBoundedText(source.spareText16, "API Version 2.0");
    metrova::records::copyBoundedText(source.serialNumber, "SN1234");
    metrova::records::copyBoundedText(source.kitInfoTexts[2], "SDK 4.1");
    metrova::records::copyBoundedText(source.spareBlockText, "spare");
    source.spareInt = 7;
    source.spareValue2 = 9;
    source.identification1 = 3;
    source.spareBlockValue2 = 5;

    const CalibratorInformation copied(source);
    // Members left out of the copy hold their initial values, zero or empty, not those of the
    // source.
    EXPECT_EQ(copied.spareInt, 0);
    EXPECT_STREQ(copied.hardwareRevision, "");
    EXPECT_STREQ(copied.spareText16, "");
    EXPECT_STREQ(copied.deviceType, "i1Pro");
    EXPECT_STREQ(copied.serialNumber, "SN1234");
    EXPECT_STREQ(copied.kitInfoTexts[2], "SDK 4.1");
    EXPECT_STREQ(copied.spareBlockText, "spare");
    EXPECT_EQ(copied.spareValue2, 9);
    EXPECT_EQ(copied.identification1, 3);
    EXPECT_EQ(copied.spareBlockValue2, 5);
}

TEST(CalibratorInformation, AnAssignmentKeepsTheTargetsRevisionAndSpareBlock) {
    CalibratorInformation source;
    metrova::records::copyBoundedText(source.deviceType, "xy");
    metrova::records::copyBoundedText(source.hardwareRevision, "HW-2");
    metrova::records::copyBoundedText(source.serialNumber, "SN1234");
    metrova::records::copyBoundedText(source.identityTexts[1], "1.5");
    source.spareInt = 7;
    source.spareBlockValue1 = 8;
    source.identification2 = 4;

    CalibratorInformation target;
    // Longer than the source text on purpose, so that the tail left behind by the assignment can
    // be seen.
    metrova::records::copyBoundedText(target.deviceType, "abcdefgh");
    metrova::records::copyBoundedText(target.hardwareRevision, "OLD");
    metrova::records::copyBoundedText(target.spareText16, "mine");
    metrova::records::copyBoundedText(target.spareBlockText, "kept");
    target.spareInt = 1;
    target.spareBlockValue1 = 2;
    target = source;
    // An assignment leaves skipped members as they were in the target, where a copy construction
    // gives them initial values.
    EXPECT_STREQ(target.hardwareRevision, "OLD");
    EXPECT_STREQ(target.spareText16, "mine");
    EXPECT_STREQ(target.spareBlockText, "kept");
    EXPECT_EQ(target.spareInt, 1);
    EXPECT_EQ(target.spareBlockValue1, 2);
    EXPECT_STREQ(target.deviceType, "xy");
    // "xy" and its terminator overwrite the first three bytes of "abcdefgh", so the old text from
    // the fourth byte on is still there.
    EXPECT_STREQ(target.deviceType + 3, "defgh") << "the device type is copied as a text";
    EXPECT_STREQ(target.serialNumber, "SN1234");
    EXPECT_STREQ(target.identityTexts[1], "1.5");
    EXPECT_EQ(target.identification2, 4);
}
