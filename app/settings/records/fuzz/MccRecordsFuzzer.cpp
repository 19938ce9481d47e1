// libFuzzer entry for the ".mcc" readers: any text, in both forms. Whatever a
// reader accepts, the writer must turn into text the reader accepts again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Logger.h"
#include "records/MCCJSONHelper.h"

using app::records::MCCJSONHelper;
using app::records::ProfileDataList;

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    platform::log::setEchoToStandardError(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    ProfileDataList oldForm;
    (void)MCCJSONHelper::parseOldFormatMCC(text, oldForm);

    ProfileDataList records;
    const std::int32_t result = MCCJSONHelper::parseJSON(text, &records);
    if (result != 0 && !records.empty()) __builtin_trap();
    for (const auto& record : records) {
        if (record.numberOfKneePoints < 0 || record.numberOfKneePoints > 10) __builtin_trap();
        if (record.pictureMode < 0 || record.pictureMode > 13) __builtin_trap();
    }
    if (records.empty()) return 0;

    MCCJSONHelper::synchronizeJSONID(records);
    std::string written;
    MCCJSONHelper::serializeToJSON(records, written);
    ProfileDataList reread;
    if (MCCJSONHelper::parseJSON(written, &reread) != 0 || reread.empty() || reread.size() > records.size()) {
        __builtin_trap();
    }
    std::string rewritten;
    MCCJSONHelper::serializeToJSON(reread, rewritten);
    ProfileDataList again;
    MCCJSONHelper::parseJSON(rewritten, &again);
    std::string third;
    MCCJSONHelper::serializeToJSON(again, third);
    if (third != rewritten) __builtin_trap();
    return 0;
}
