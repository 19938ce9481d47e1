// libFuzzer entry for the automated-test request reader: any property list
// read as a request. A record it makes holds only finite numbers (each one a
// value a reply can carry).
#include <cstddef>
#include <cstdint>

#include "FuzzChecks.h"
#include "FuzzUserInfo.h"
#include "autotest/AutoTestProperties.h"
#include "autotest/AutoTestRequestReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto request = fuzz::userInfoFromPropertyList(data, size);
    if (!request) return 0;
    const auto record = app::autotest::getObjectFromdictionary(*request);
    if (!record) return 0;
    for (const auto& property : app::autotest::autoTestProperties()) {
        const auto value = app::autotest::propertyValue(*record, property);
        if (property.kind() == app::autotest::PropertyKind::Text) continue;
        fuzz::require(value.has_value());
        fuzz::requireFiniteReals(*value);
    }
    return 0;
}
