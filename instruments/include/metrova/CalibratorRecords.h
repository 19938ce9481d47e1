#pragma once

#include <cstdint>
#include <string>

// Extra values handed with an instrument selection to every initialisation attempt.
struct sCalibratorExtraInitValues {
    bool bSkipInstrumentSetup = false;  // CA-410 serial: send only the communication-on line
    std::int32_t nMeasurementChannel = 0;  // CA-410 serial: memory channel chosen at set-up
    bool bNoReadRecovery = false;  // CR-100: failed reads never lead to a new port lookup
    std::string strPortPath;  // the serial port the user chose
};

// The built-in sensor's unique serial number: seven numbers in reply order.
struct S_UniqueSerailNumberElement {
    double values[7] = {};
};

// One user matrix and one user match of the CR-series instruments.
struct CR100Matrix {
    int nIndex = 0;
    std::string strName;
};

struct CR100Match {
    int nIndex = 0;
    std::string strName;
};
