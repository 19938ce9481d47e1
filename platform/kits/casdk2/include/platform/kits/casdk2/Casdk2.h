#pragma once

#include <memory>
#include <string>

// The CASDK2 kit's objects and calls, as the CASDK2 class uses them. Every
// call answers an error code, 0 on success. The connection object is the
// caller's; every other object belongs to the kit and lives as long as the
// connection. The script's "CA410.attached" sets the number of instruments.

inline constexpr int CASDK2_OK = 0;
inline constexpr int CASDK2_ERR_NOT_CONNECTED = 1001;
inline constexpr int CASDK2_ERR_NO_INSTRUMENT = 1002;
inline constexpr int CASDK2_ERR_INVALID_ARGUMENT = 1003;
inline constexpr int CASDK2_ERR_MEASUREMENT_FAILED = 1004;
inline constexpr int CASDK2_ERR_CALIBRATION_FAILED = 1005;

struct CASDK2Connection;

class CASDK2Probe {
public:
    int get_Lv(double* value);
    int get_sx(double* value);
    int get_sy(double* value);
    int get_X(double* value);
    int get_Y(double* value);
    int get_Z(double* value);
    int get_FlckrJEITA(double* value);
    int get_FlckrFMA(double* value);

private:
    friend class CASDK2Ca200;
    int value(const char* operation, double* value, double CASDK2Connection::*field);
    CASDK2Connection* m_pConnection = nullptr;
};

class CASDK2Probes {
public:
    int get_Item(int index, CASDK2Probe** probe);

private:
    friend class CASDK2Ca200;
    CASDK2Connection* m_pConnection = nullptr;
};

class CASDK2OutputProbes {
public:
    int AddAll();
    int get_Item(int index, CASDK2Probe** probe);

private:
    friend class CASDK2Ca200;
    CASDK2Connection* m_pConnection = nullptr;
};

class CASDK2Memory {
public:
    int put_ChannelNO(int channel);

private:
    friend class CASDK2Ca200;
    CASDK2Connection* m_pConnection = nullptr;
};

class CASDK2Ca {
public:
    int get_Probes(CASDK2Probes** probes);
    int get_OutputProbes(CASDK2OutputProbes** probes);
    int get_Memory(CASDK2Memory** memory);
    int get_SingleProbe(CASDK2Probe** probe);
    int CalZero();
    int put_DisplayProbe(const std::string& probe);
    int put_SyncMode(int mode, double frequency);
    int put_AveragingMode(int mode);
    int put_BrightnessUnit(int unit);
    int get_PortID(char (&portId)[40]);
    int get_DisplayProbe(std::string* probe);
    int get_SyncMode(int* mode, double* frequency);
    int get_AveragingMode(int* mode);
    int put_DisplayMode(int mode);
    // Display mode 0 measures XYZ, Lv and x, y; 8 the JEITA flicker; 6 the FMA flicker.
    int Measure();

private:
    friend class CASDK2Ca200;
    CASDK2Connection* m_pConnection = nullptr;
};

class CASDK2Cas {
public:
    int get_Item(int index, CASDK2Ca** ca);

private:
    friend class CASDK2Ca200;
    CASDK2Connection* m_pConnection = nullptr;
};

class CASDK2Ca200 {
public:
    CASDK2Ca200();
    ~CASDK2Ca200();
    CASDK2Ca200(const CASDK2Ca200&) = delete;
    CASDK2Ca200& operator=(const CASDK2Ca200&) = delete;

    int AutoConnect();
    int SetConfiguration(int instrument, const std::string& port, int protocol, int baudRate, int flowControl);
    int get_Cas(CASDK2Cas** cas);
    // Null when the kit has no instrument.
    int get_SingleCa(CASDK2Ca** ca);
    int AutoDisconnect();
    int DisconnectAll();

private:
    std::unique_ptr<CASDK2Connection> m_connection;
    CASDK2Cas m_cas;
    CASDK2Ca m_ca;
    CASDK2Probes m_probes;
    CASDK2OutputProbes m_outputProbes;
    CASDK2Probe m_probe;
    CASDK2Memory m_memory;
};

// The kit's text for an error code, terminated, within `length` wide characters.
int CASDK2_GetLocalizedErrorMsgFromErrorCode(int errorCode, wchar_t* buffer, int length);
