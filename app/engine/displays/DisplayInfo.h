#pragma once

#include <QString>

#include <cstdint>

namespace app::displays {

// One connected supported monitor. A plain value: readers get copies.
struct DisplayInfo {
    bool m_bIsOrbelSupportedMonitor = false;
    std::uint32_t m_cDisplayId = 0;
    int m_iDDCCIInitializationType = 0;  // 1 or 2 for listed displays
    QString m_cObjDisplayNamePtr;        // EDID product name found during enumeration
    QString m_cObjEdidValue;             // product id text
    QString m_cObjPidValue;              // product id text
    QString m_cObjSerialNumber;          // the EDID parser's unsigned decimal serial
    QString m_cObjVidValue;              // the packed manufacturer id, decimal
    QString m_cModelNameFromEDID;        // never changed after enumeration
    QString m_cCurrentMonitorModelName;  // the EDID name, then the resolved model name

    bool operator==(const DisplayInfo&) const = default;
};

}  // namespace app::displays
