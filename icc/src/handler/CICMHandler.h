/*
 * Declares the concrete class behind IProfex, whose destructor is protected and not virtual, so an
 * object has to be deleted as CICMHandler, as ReleaseICMHandler does with its cast.
 */
#pragma once

#include "profex/IProfex.h"

namespace profex {

class CICMHandler final : public IProfex {
public:
    int SaveColorProfile(E_ICCVERSION eVersion, const char16_t* pszFileName, const char16_t* pszFolder,
                         void* pContext, CreateProfileInformation info) override;
    int ReadColorProfile(E_ICCVERSION eVersion, const char16_t* pszFileName, const char16_t* pszFolder,
                         ProfileInformation& info, void* pContext) override;
    int ReservedOperation2() override;
    int ReservedOperation3() override;
    int ReservedOperation4() override;
};

}  // namespace profex
