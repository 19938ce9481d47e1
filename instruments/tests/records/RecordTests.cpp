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
        std::memset(field, 'x', sizeof field);
        metrova::records::copyBoundedText(field, testCase.text);
        EXPECT_STREQ(field, testCase.stored);
        EXPECT_EQ(field[15], '\0');
    }
}

TEST(CalibratorInformation, CopiesKeepEveryField) {
    CalibratorInformation source;
    metrova::records::copyBoundedText(source.hardwareRevision, "HW-2");
    metrova::records::copyBoundedText(source.serialNumber, "SN1234");
    source.spareInt = 7;
    const CalibratorInformation copied(source);
    CalibratorInformation assignedTarget;
    assignedTarget = source;
    const CalibratorInformation& assigned = assignedTarget;
    for (const CalibratorInformation* copy : {&copied, &assigned}) {
        EXPECT_STREQ(copy->hardwareRevision, "HW-2");
        EXPECT_STREQ(copy->serialNumber, "SN1234");
        EXPECT_EQ(copy->spareInt, 7);
    }
}
