// The CA-410's probe channels and the CR-series user matrices and matches,
// passed to the instrument manager with its own codes (30 is success here).
#include "manager/AppManagerCodes.h"
#include "manager/DIRIAppManager.h"

namespace lumivane::manager {
namespace {

// Gives three kinds of answer: 9 before the application manager is initialised, 0 when there is no
// instrument manager to ask, and otherwise the instrument manager's own code. Since success there
// is 30, a 0 tells the caller that no call was made.
template <class Call>
int passThrough(bool isInitialized, IColorimeterDeviceManager* manager, Call call) {
    if (!isInitialized) return kNotInitialized;
    if (manager == nullptr) return kSuccess;
    return call(*manager);
}

}  // namespace

// The lease lasts until the return, so a teardown on another thread cannot release the instrument
// manager in the middle of the call. The same pattern holds for the members below. On 9 or 0 the
// caller's array is left as it was.
int DIRIAppManager::GetAllChannelInfo(std::array<std::string, 100>& channels) {
    const auto instruments = m_deviceManager.lease();
    return passThrough(m_bIsInitialized, instruments.get(), [&](auto& m) { return m.GetAllChannelInfo(channels); });
}

int DIRIAppManager::GetSelectedChannelInfo(std::string& channel) {
    const auto instruments = m_deviceManager.lease();
    return passThrough(m_bIsInitialized, instruments.get(), [&](auto& m) { return m.GetSelectedChannelInfo(channel); });
}

int DIRIAppManager::ExecuteZeroCalibration() {
    const auto instruments = m_deviceManager.lease();
    return passThrough(m_bIsInitialized, instruments.get(), [](auto& m) { return m.ExecuteZeroCalibration(); });
}

// The name is captured by reference so that it can be moved on; a value capture would be constant,
// and the move would quietly become a copy.
int DIRIAppManager::SetCalibrationChannel(std::string channel) {
    const auto instruments = m_deviceManager.lease();
    return passThrough(m_bIsInitialized, instruments.get(),
                       [&](auto& m) { return m.SetCalibrationChannel(std::move(channel)); });
}

int DIRIAppManager::GetDeviceNameInfo(std::string& name) {
    const auto instruments = m_deviceManager.lease();
    return passThrough(m_bIsInitialized, instruments.get(), [&](auto& m) { return m.GetDeviceNameInfo(name); });
}

int DIRIAppManager::GetCurrentMatrixInfo(int& matrix) {
    const auto instruments = m_deviceManager.lease();
    return passThrough(m_bIsInitialized, instruments.get(), [&](auto& m) { return m.GetCurrentMatrixInfo(matrix); });
}

int DIRIAppManager::GetUserCalibModeInfo(int& mode) {
    const auto instruments = m_deviceManager.lease();
    return passThrough(m_bIsInitialized, instruments.get(), [&](auto& m) { return m.GetUserCalibModeInfo(mode); });
}

// The vector is handed over as the caller filled it; nothing here clears it first.
int DIRIAppManager::GetUserMatrixInfo(std::vector<CR100Matrix>& matrices) {
    const auto instruments = m_deviceManager.lease();
    return passThrough(m_bIsInitialized, instruments.get(), [&](auto& m) { return m.GetUserMatrixInfo(matrices); });
}

int DIRIAppManager::SetUserCalibModeInfo(int mode) {
    const auto instruments = m_deviceManager.lease();
    return passThrough(m_bIsInitialized, instruments.get(), [=](auto& m) { return m.SetUserCalibModeInfo(mode); });
}

// The matrix number goes through without a range check, so a wrong one is answered by the
// instrument manager's code.
int DIRIAppManager::SetUserMatrixInfo(int matrix) {
    const auto instruments = m_deviceManager.lease();
    return passThrough(m_bIsInitialized, instruments.get(), [=](auto& m) { return m.SetUserMatrixInfo(matrix); });
}

int DIRIAppManager::GetUserMatchInfo(std::vector<CR100Match>& matches) {
    const auto instruments = m_deviceManager.lease();
    return passThrough(m_bIsInitialized, instruments.get(), [&](auto& m) { return m.GetUserMatchInfo(matches); });
}

// Matches are selected as matrices are, by a number that is passed on unchecked.
int DIRIAppManager::SetUserMatchInfo(int match) {
    const auto instruments = m_deviceManager.lease();
    return passThrough(m_bIsInitialized, instruments.get(), [=](auto& m) { return m.SetUserMatchInfo(match); });
}

int DIRIAppManager::GetCurrentMatchInfo(int& match) {
    const auto instruments = m_deviceManager.lease();
    return passThrough(m_bIsInitialized, instruments.get(), [&](auto& m) { return m.GetCurrentMatchInfo(match); });
}

}  // namespace lumivane::manager
