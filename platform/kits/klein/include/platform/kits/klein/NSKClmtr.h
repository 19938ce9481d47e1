#pragma once

#include <string>

// Klein's K-10 framework, as the K-10 class uses it.
namespace KClmtrBase::KClmtrNative {

// One measurement of the stream: its error bits (0 for a good reading) and
// the tristimulus values.
class Measurement {
public:
    Measurement() = default;
    Measurement(int errorCode, double X, double Y, double Z) : m_errorCode(errorCode), m_X(X), m_Y(Y), m_Z(Z) {}

    int getErrorCode() const { return m_errorCode; }
    double getMinX() const { return m_X; }
    double getMinY() const { return m_Y; }
    double getMinZ() const { return m_Z; }

private:
    int m_errorCode = 0;
    double m_X = 0.0;
    double m_Y = 0.0;
    double m_Z = 0.0;
};

// Error bits this framework sets on its own.
inline constexpr int kErrorNotConnected = 0x2000;
inline constexpr int kErrorMeasurementFailed = 0x4000;

}  // namespace KClmtrBase::KClmtrNative

// The framework object: a port to talk through, a connection, the stream of measurements.
// The script's "K10.attached" sets the number of instruments; error codes
// queued under "K10.errorCode" are given to the next measurements.
class NSKClmtr {
public:
    NSKClmtr() = default;
    ~NSKClmtr();
    NSKClmtr(const NSKClmtr&) = delete;
    NSKClmtr& operator=(const NSKClmtr&) = delete;

    void setPort(const std::string& path);
    // True when an instrument answered on the port.
    bool connect();
    // The next measurement of the stream; `count` -1 asks for one whenever it is ready.
    KClmtrBase::KClmtrNative::Measurement getNextMeasurment(int count);
    void stopMeasuring();
    void closePort();

private:
    std::string m_strPort;
    bool m_bConnected = false;
};
