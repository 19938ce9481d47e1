// Test helper: load, set and save one key of a property list many times, as a
// helper program does. Usage: PropertyListWriter <file> <key> <count>
#include <cstdlib>
#include <string>

#include "platform/plist/PropertyListFile.h"

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    platform::plist::PropertyListFile file(argv[1]);
    const std::string key = argv[2];
    const int count = std::atoi(argv[3]);
    for (int value = 1; value <= count; ++value) {
        const auto write = file.update([&](const platform::plist::PropertyListRead&, platform::UserInfo& dictionary) {
            dictionary[key] = platform::Value(value);
            return true;
        });
        if (!write.written) return 1;
    }
    return 0;
}
