/*
 * Selects, opens and closes instruments by looking up a type's row in the instrument table, which
 * supplies the factory, the attempts, the modes and the success codes to compare with.
 * InitializeDeviceManager has to come first for most operations. SetActiveCalibrator closes the
 * previous instrument, fills the row's slot if it is empty, opens the object and only then records
 * the type. One slot is for the Display3 row and the other is shared. Events arrive on instrument
 * threads, so the handler and its context are guarded by a mutex.
 */
#include "manager/CColorimeterDeviceManager.h"


#include "platform/Logger.h"
#include "metrova/MetrovaStatusCodes.h"

using namespace metrova;
using metrova::manager::ObjectSlot;

CColorimeterDeviceManager::CColorimeterDeviceManager()
    : CColorimeterDeviceManager(metrova::manager::makeStandardInstrumentTable()) {}

CColorimeterDeviceManager::CColorimeterDeviceManager(metrova::manager::InstrumentTable table)
    : m_table(std::move(table)) {}

// Closes the instrument still open, so that no port or receive thread outlives the manager.
CColorimeterDeviceManager::~CColorimeterDeviceManager() {
    if (m_pActiveCalibrator && m_eActiveCalibratorType != e_CALIBRATOR_NONE) {
        m_pActiveCalibrator.calibrator->UnInitCalibrator();
    }
    m_pActiveCalibrator = {};
    m_pEyeOneDisplay3 = {};
}

CColorimeterDeviceManager::InstrumentObject& CColorimeterDeviceManager::slotFor(const InstrumentRow& row) {
    // Display3 has a slot of its own, so its object survives the selection of other types.
    return row.slot == ObjectSlot::Display3 ? m_pEyeOneDisplay3 : m_pActiveCalibrator;
}

const CColorimeterDeviceManager::InstrumentRow* CColorimeterDeviceManager::recordedRow() const {
    // Null when the table has no row for the recorded type; callers must check.
    return m_table.find(m_eActiveCalibratorType);
}

int CColorimeterDeviceManager::GetCalibratorList(std::list<CalibratorInformation>& calibrators) {
    if (!m_bInitialised) return kManagerNotInitialised;
    calibrators = m_lstCalibratorInformation;
    return kManagerSuccess;
}

int CColorimeterDeviceManager::InitializeDeviceManager(void* context) {
    // A repeated call is refused and leaves the first context in place.
    if (m_bInitialised) return kManagerAlreadyInitialised;
    m_bInitialised = true;
    m_lstCalibratorInformation.clear();
    // OnCalibratorDeviceMessage reads the context on instrument threads.
    std::lock_guard lock(m_eventMutex);
    m_pDeviceMsgContext = context;
    return kManagerSuccess;
}

// Destroys the recorded type's object after a close, except the objects that stay for reuse.
void CColorimeterDeviceManager::destroyAfterClose(const InstrumentRow& row) {
    if (row.slot == ObjectSlot::Active && !row.keepsObjectForReuse) m_pActiveCalibrator = {};
}

int CColorimeterDeviceManager::UnInitializeDeviceManager() {
    if (!m_bInitialised) return kManagerNotInitialised;
    m_lstCalibratorInformation.clear();
    const InstrumentRow* row = recordedRow();
    if (row != nullptr && slotFor(*row)) {
        if (slotFor(*row).calibrator->UnInitCalibrator() != row->success(Operation::UnInit)) {
            // destroyAfterClose touches only the shared slot, so this one is emptied here. The
            // manager stays initialised after a refusal; a second call then finds the slot empty
            // and completes.
            if (row->slot == ObjectSlot::Display3) m_pEyeOneDisplay3 = {};
            destroyAfterClose(*row);
            return kManagerUnInitRefused;
        }
        destroyAfterClose(*row);
    }
    m_eActiveCalibratorType = e_CALIBRATOR_NONE;
    m_bInitialised = false;
    return kManagerSuccess;
}

// Closes what the previous selection left open before a new type is selected.
void CColorimeterDeviceManager::closeCurrentInstrument(const InstrumentRow* requested) {
    // An object with a spectrometer stays if the requested row allows reuse, so a kit started
    // through InitializeSpectrometerSDK is not lost.
    const bool reuseSpectrometer = requested != nullptr && requested->keepsObjectForReuse &&
                                   m_pActiveCalibrator && m_pActiveCalibrator.spectrometer != nullptr;
    if (m_pActiveCalibrator) {
        // With no type recorded the object is not open as an instrument, as after
        // InitializeSpectrometerSDK, and is not closed. A refused close does not stop the new
        // selection.
        if (m_eActiveCalibratorType != e_CALIBRATOR_NONE) m_pActiveCalibrator.calibrator->UnInitCalibrator();
        if (!reuseSpectrometer) m_pActiveCalibrator = {};
    }
    // The object is closed but kept, so the coming InitCalibrator runs on the same object.
    if (requested != nullptr && requested->slot == ObjectSlot::Display3 && m_pEyeOneDisplay3) {
        m_pEyeOneDisplay3.calibrator->UnInitCalibrator();
    }
}

bool CColorimeterDeviceManager::initialiseWithAttempts(const InstrumentRow& row, InstrumentObject& object,
                                                       CalibratorMesurementMode mode,
                                                       const sCalibratorExtraInitValues& extraValues) {
    // A mode fixed by the row takes precedence over the caller's.
    const CalibratorMesurementMode initMode = row.initMode.value_or(mode);
    for (int attempt = 0; attempt < row.attempts; ++attempt) {
        // Each attempt gets a fresh copy of the values.
        const sCalibratorExtraInitValues copy = row.initWithDefaultExtraValues ? sCalibratorExtraInitValues{}
                                                                                : extraValues;
        // Success codes differ between classes, so the answer is compared with the row's own.
        if (object.calibrator->InitCalibrator(row.initType, initMode, this, copy) == row.success(Operation::Init)) {
            return true;
        }
    }
    return false;
}

int CColorimeterDeviceManager::SetActiveCalibrator(eCalibratorType type, CalibratorMesurementMode mode,
                                                   std::intptr_t, sCalibratorExtraInitValues extraValues) {
    if (!m_bInitialised) return kManagerNotInitialised;
    if (type == e_CALIBRATOR_NONE) {
        closeCurrentInstrument(nullptr);
        m_eActiveCalibratorType = e_CALIBRATOR_NONE;
        return kManagerSuccess;
    }
    const InstrumentRow* row = m_table.find(type);
    if (row == nullptr) {
        // Not an instrument type: the open instrument is closed, nothing is selected.
        closeCurrentInstrument(nullptr);
        return kManagerSuccess;
    }
    // Runs before the new object is built; a failure after this point therefore cannot fall back
    // to the previous instrument.
    closeCurrentInstrument(row);
    if (row->selectionLogLine != nullptr) platform::log::plain("%s", row->selectionLogLine);
    if (!row->factory) {
        // A type without a class selects without an object.
        m_eMeasurementMode = row->storedMode.value_or(mode);
        m_eActiveCalibratorType = type;
        return kManagerSuccess;
    }
    InstrumentObject& object = slotFor(*row);
    // The factory runs only for an empty slot; a kept object is initialised again.
    if (!object) object = row->factory();
    if (!object) {
        m_eActiveCalibratorType = e_CALIBRATOR_NONE;
        return kManagerSelectionFailed;
    }
    // Stored before the initialisation, which receives this manager and can already ask for the
    // mode. It stays set if the opening fails.
    m_eMeasurementMode = row->storedMode.value_or(mode);
    if (!initialiseWithAttempts(*row, object, mode, extraValues)) {
        // The previous instrument is closed and the new one did not open: nothing is selected.
        destroyAfterClose(*row);
        m_eActiveCalibratorType = e_CALIBRATOR_NONE;
        return kManagerSelectionFailed;
    }
    m_eActiveCalibratorType = type;
    return kManagerSuccess;
}

int CColorimeterDeviceManager::UnInitCalibrator() {
    if (!m_bInitialised) return kManagerNotInitialised;
    const InstrumentRow* row = recordedRow();
    if (row == nullptr || !slotFor(*row)) return kManagerSuccess;  // nothing open
    platform::log::plain("%s", row->unInitLogLine);
    const bool isKest = row->type == e_CALIBRATOR_KEST;
    // On failure the object is kept, so the close can be tried again.
    if (slotFor(*row).calibrator->UnInitCalibrator() != row->success(Operation::UnInit)) {
        if (isKest) platform::log::plain("Kest Calibrator: UninitCalibrator Kest Failed");
        return row->unInitFailureCode;
    }
    if (isKest) platform::log::plain("Kest Calibrator: UninitCalibrator Kest Passed");
    // The recorded type stays set; where the object is destroyed, a further call finds the slot
    // empty and answers success.
    destroyAfterClose(*row);
    return kManagerSuccess;
}

int CColorimeterDeviceManager::UnplugDevice() {
    // Drops the object without calling its UnInitCalibrator, and works even before the manager is
    // initialised.
    m_pEyeOneDisplay3 = {};
    return kManagerSuccess;
}

int CColorimeterDeviceManager::EnumerateCalibrator(std::list<CalibratorInformation>& calibrators) {
    if (!m_bInitialised) return kManagerNotInitialised;
    // No search for instruments takes place: the stored list is emptied and the caller receives an
    // empty one.
    m_lstCalibratorInformation.clear();
    calibrators = m_lstCalibratorInformation;
    return kManagerSuccess;
}

void CColorimeterDeviceManager::RegisterCalibratorDeviceMsgHandler(PCalibratorDeviceMsgHandler handler) {
    std::lock_guard lock(m_eventMutex);
    // A null handler turns event delivery off.
    m_pfnDeviceMsgHandler = handler;
}

void CColorimeterDeviceManager::OnCalibratorDeviceMessage(const S_CALIBRATOR_EVENT_INFO* event) {
    PCalibratorDeviceMsgHandler handler = nullptr;
    void* context = nullptr;
    {
        // The lock covers only the copying. The handler runs outside it and may register another
        // handler without deadlock; an event already past this block still reaches the old one.
        std::lock_guard lock(m_eventMutex);
        handler = m_pfnDeviceMsgHandler;
        context = m_pDeviceMsgContext;
    }
    // Without a context events are dropped even when a handler is registered.
    if (event == nullptr || handler == nullptr || context == nullptr) return;
    const S_CALIBRATOR_EVENT_INFO copy = *event;
    handler(context, copy);
}

// Makes the spectrometer object the active one and starts (0) or closes its kit.
int CColorimeterDeviceManager::InitializeSpectrometerSDK(int flag) {
    const InstrumentRow* row = m_table.find(e_CALIBRATOR_GS1160B);
    if (row == nullptr || !row->factory) return kSpectrometerFailed;
    // Built and checked before the open instrument is touched, so a failure here leaves that one
    // running.
    InstrumentObject spectrometer = row->factory();
    if (!spectrometer || spectrometer.spectrometer == nullptr) return kSpectrometerFailed;
    const InstrumentRow* recorded = recordedRow();
    // Only an instrument in the shared slot is closed, because the move below replaces and
    // destroys the object there.
    if (recorded != nullptr && recorded->slot == ObjectSlot::Active && m_pActiveCalibrator) {
        m_pActiveCalibrator.calibrator->UnInitCalibrator();
        m_eActiveCalibratorType = e_CALIBRATOR_NONE;
    }
    m_pActiveCalibrator = std::move(spectrometer);
    // The kit's own answer is passed on unmapped. The spectrometer is not recorded as the active
    // type; selecting it does that.
    return m_pActiveCalibrator.spectrometer->StartOrStopKit(flag);
}
