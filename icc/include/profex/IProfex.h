#pragma once

#include <cstdint>

// ProfileInformation is the callers' record, shared with the engine.
#include "tintor/ResultRecords.h"

inline constexpr int PROFEX_SUCCESS = 326;
inline constexpr int PROFEX_FAILURE = 327;

// ICC version of a profile to save or read; not looked at.
enum E_ICCVERSION : std::int32_t {
    eICCVersion2 = 2,
    eICCVersion4 = 4,
};

// What a saved profile should describe; not looked at.
struct CreateProfileInformation {
    char16_t szDescription[256] = {};
    double dGamma = 0.0;
    std::int32_t nColorTemperatureKelvin = 0;
    std::int32_t nBrightness = 0;
};

// ICC profile helper. Texts are UTF-16. The slot order is fixed; objects are
// destroyed only through ReleaseICMHandler.
class IProfex {
public:
    // Saving is not provided: answers PROFEX_FAILURE and writes nothing.
    virtual int SaveColorProfile(E_ICCVERSION eVersion, const char16_t* pszFileName, const char16_t* pszFolder,
                                 void* pContext, CreateProfileInformation info) = 0;
    // PROFEX_SUCCESS when folder/fileName names a readable file. The file name
    // must be a single name inside the folder. Leaves info untouched.
    virtual int ReadColorProfile(E_ICCVERSION eVersion, const char16_t* pszFileName, const char16_t* pszFolder,
                                 ProfileInformation& info, void* pContext) = 0;
    // Without effect; each answers PROFEX_SUCCESS.
    virtual int ReservedOperation2() = 0;
    virtual int ReservedOperation3() = 0;
    virtual int ReservedOperation4() = 0;

protected:
    IProfex() = default;
    IProfex(const IProfex&) = default;
    IProfex& operator=(const IProfex&) = default;
    ~IProfex() = default;
};
