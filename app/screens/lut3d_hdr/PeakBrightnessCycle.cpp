/*
 * Writes a chosen peak-brightness level to the monitor, then reads the monitor back and lets that
 * answer decide the target and the shown state. A choice is written at once; 11 s later the
 * read-back begins, waits 2 s more and reads the level. If the code belongs to the other range, an
 * aligning write and a 3 s wait follow. A second read then updates menu, target and knee table and
 * ends the busy state. Monitor tasks copy what they need, and callbacks check a shared alive flag
 * before touching the object.
 */
#include "screens/lut3d_hdr/PeakBrightnessCycle.h"

#include "shell/Ports.h"
#include "models/PeakBrightnessLevels.h"
#include "platform/Logger.h"
#include "screens/setup/SetupTexts.h"
#include "widgets/Localiser.h"

namespace app::lut3d_hdr {

using widgets::localizedString;
using models::kPeakBrightnessLevels;
using models::levelForCode;
using models::levelTarget;
using models::PeakBrightnessLevel;

namespace {

// Must not exceed the length of the target's fKneePoints, which is indexed without a check.
constexpr int kResetKneePoints = 5;

// Menu rows and level matching both use this, so titles compare equal only while the language
// stays the same.
QString titleOf(const char* key) { return localizedString(QString::fromLatin1(key)); }

}  // namespace

// A code of 0 counts as standard. Since readThen also delivers 0 when there is nothing to read,
// that case asks for an alignment too while the extended set is on.
std::optional<std::uint16_t> alignmentCode(std::uint16_t code, bool extendedSet) {
    const bool standard = code == 0 || code == 1;
    if (standard && extendedSet) return models::kExtendedHighCode;
    if (!standard && !extendedSet) return models::kStandardHighCode;
    return std::nullopt;
}

PeakBrightnessCycle::PeakBrightnessCycle(std::shared_ptr<MainViewData> target, PeakBrightnessPorts ports)
    : m_target(std::move(target)), m_ports(std::move(ports)) {
    // Checks the member, because the parameter has already been moved from.
    ports::audit("PeakBrightnessPorts", m_ports);
}

// Pending callbacks hold their own copy of this pointer, so they can still read the flag after the
// object is gone.
PeakBrightnessCycle::~PeakBrightnessCycle() { *m_alive = false; }

bool PeakBrightnessCycle::extendedSet() const { return m_ports.extendedLevels && m_ports.extendedLevels(); }

// Drops a very-high row added earlier; applyReadBack appends it again when a read calls for it.
void PeakBrightnessCycle::buildMenu() {
    titles = {titleOf("T_NORMAL"), titleOf("T_HIGH")};
}

// The callback keeps a reference to the counter, so alive has to be tested first. If a start moves
// the counter to 5 and another to 6, the first callback still carries 5 and does nothing. Without
// a timer port the older wait is cancelled all the same, but due never runs.
void PeakBrightnessCycle::startTimer(std::uint64_t& generation, std::chrono::seconds delay, std::function<void()> due) {
    const std::uint64_t started = ++generation;
    if (!m_ports.timer) return;
    m_ports.timer->start(delay, [alive = m_alive, &generation, started, due = std::move(due)] {
        if (*alive && started == generation) due();
    });
}

// Moving the counters on makes waiting callbacks stale. The 2 s read wait has no counter and still
// fires.
void PeakBrightnessCycle::stopTimers() {
    ++m_alignTimer;
    ++m_readBackTimer;
}

void PeakBrightnessCycle::write(std::uint16_t code) {
    // The picture mode is the one of the request, whenever the worker gets to it.
    const std::int32_t pictureMode = m_target->PictureMode;
    // Port, mode and code are copied so that the task needs nothing from this object when the
    // worker runs it.
    const auto writePeak = m_ports.writePeak;
    const auto task = [writePeak, pictureMode, code] {
        if (!writePeak || !writePeak(pictureMode, code)) {
            platform::log::plain("The peak-brightness level 0x%x was not written (picture mode %d)", code, pictureMode);
        }
    };
    if (m_ports.runOnWorker) m_ports.runOnWorker(task); else task();
}

// Support is looked up before the task is queued, and the alive flag is tested only on delivery,
// just before apply uses the object.
void PeakBrightnessCycle::readThen(std::function<void(std::uint16_t)> apply) {
    const std::int32_t pictureMode = m_target->PictureMode;
    const bool supported = m_ports.modelInfo && m_ports.modelInfo().bIsPeakBrightnessSupported;
    const auto readPeak = m_ports.readPeak;
    const auto post = m_ports.postToMain;
    auto task = [readPeak, post, pictureMode, supported, alive = m_alive, apply = std::move(apply)] {
        const std::uint16_t code = supported && readPeak ? readPeak(pictureMode) : 0;
        auto deliver = [alive, apply, code] {
            if (*alive) apply(code);
        };
        if (post) post(deliver); else deliver();
    };
    if (m_ports.runOnWorker) m_ports.runOnWorker(std::move(task)); else task();
}

void PeakBrightnessCycle::onPeakBrightnessComboSelection(const QString& chosen) {
    if (chosen != title) handlePeakBrigntessSelection(chosen);
}

// Has no check against the shown title, so applyReadBack can force the normal level even when that
// title is already showing.
void PeakBrightnessCycle::handlePeakBrigntessSelection(const QString& chosen) {
    if (m_ports.operationState) m_ports.operationState(true);
    title = chosen;
    const models::T_S_MONITOR_MODEL_INFORMATION model = m_ports.modelInfo ? m_ports.modelInfo() : models::T_S_MONITOR_MODEL_INFORMATION{};
    m_target->iNoOfKneePoints = 0;
    for (int i = 0; i < kResetKneePoints; ++i) m_target->fKneePoints[i] = 0.0F;
    const bool extended = extendedSet();
    std::uint16_t code = 0;
    for (const PeakBrightnessLevel& level : kPeakBrightnessLevels) {
        // Both the set and the title must match for a level to be taken. Without a match the
        // target keeps its option and brightness, and code stays 0 for the write.
        if (level.extended != extended || titleOf(level.titleKey) != chosen) continue;
        m_target->iPeakBrightnessOption = level.option;
        m_target->brightness = levelTarget(model, level.option);
        code = level.code;
        break;
    }
    write(code);
    busyShown = true;
    if (m_ports.busy) m_ports.busy(true);
    if (m_ports.tracking) m_ports.tracking(false);
    // Another choice within the 11 s restarts the wait, so only the last one is read back.
    startTimer(m_readBackTimer, kReadBackDelay, [this] { getPeakBrightnessAfterTimeOut(); });
    showBrightness();
    if (m_ports.refreshed) m_ports.refreshed();
}

void PeakBrightnessCycle::getPeakBrightnessAfterTimeOut() {
    // Tracking on also enables the level pop-up.
    if (m_ports.tracking) m_ports.tracking(true);
    if (m_ports.hidePreview) m_ports.hidePreview();
    // Tracking is already on again here, so the level pop-up is usable even when a display change
    // keeps the read from starting.
    if (m_ports.displayChangeInProgress && m_ports.displayChangeInProgress()) return;
    setPeakBrightnessComboBox();
}

void PeakBrightnessCycle::setPeakBrightnessComboBox() {
    if (m_ports.tracking) m_ports.tracking(false);
    if (!m_ports.timer) return;
    // Each call starts a wait of its own, and tracking stays off until applyReadBack turns it on.
    m_ports.timer->start(kReadDelay, [this, alive = m_alive] {
        if (*alive) readThen([this](std::uint16_t code) { updatePeakBrightnessUI(code); });
    });
}

// With the extended set on, a code of 1 leads to a write of 0x101, 3 s of waiting and a new read;
// a code that fits goes straight to the second read.
void PeakBrightnessCycle::updatePeakBrightnessUI(std::uint16_t code) {
    if (const std::optional<std::uint16_t> aligned = alignmentCode(code, extendedSet())) {
        if (m_ports.operationState) m_ports.operationState(true);
        write(*aligned);
        startTimer(m_alignTimer, kAlignDelay, [this] { handlePeackBrightnessTimout(); });
    } else {
        handlePeackBrightnessTimout();
    }
    if (m_ports.levelRead) m_ports.levelRead();
}

void PeakBrightnessCycle::handlePeackBrightnessTimout() {
    if (m_ports.runInProgress && m_ports.runInProgress()) return;
    // Reads afresh, because the earlier code may predate an alignment write.
    readThen([this](std::uint16_t code) { applyReadBack(code); });
}

void PeakBrightnessCycle::applyReadBack(std::uint16_t code) {
    const models::T_S_MONITOR_MODEL_INFORMATION model = m_ports.modelInfo ? m_ports.modelInfo() : models::T_S_MONITOR_MODEL_INFORMATION{};
    const bool extended = extendedSet();
    const QString veryHigh = titleOf("T_VERY_HIGH");
    if (extended && code != 0) {
        // Repeated reads must not add the row twice.
        if (!titles.contains(veryHigh)) titles.append(veryHigh);
    } else if (code == models::kVeryHighCode) {
        // The standard normal write starts a new cycle; this read-back still
        // ends as any other, so the tab is unblocked while that cycle runs.
        handlePeakBrigntessSelection(titleOf("T_NORMAL"));
    }
    // An unknown code leaves the target's option, brightness and knee table unchanged, but the
    // steps below still end the busy state.
    if (const std::optional<PeakBrightnessLevel> level = levelForCode(code)) {
        // A very-high code while the menu has no very-high row leaves the selection
        // as it is; the tab still holds that level until the new read-back.
        if (level->item <= titles.size()) selectedItem = level->item;
        m_target->iPeakBrightnessOption = level->option;
        m_target->brightness = levelTarget(model, level->option);
        if (m_ports.updateKneePoint) m_ports.updateKneePoint(level->kneeTable);
    }
    // The selection counts from 1 and 0 means none, so both ends are checked before indexing.
    if (selectedItem > 0 && selectedItem <= titles.size()) title = titles[selectedItem - 1];
    if (m_ports.refreshed) m_ports.refreshed();
    if (m_ports.tracking) m_ports.tracking(true);
    platform::log::plain("The peak-brightness read-back ran; the busy indicator is removed");
    busyShown = false;
    if (m_ports.busy) m_ports.busy(false);
    showBrightness();
}

// The text is a copy, so this has to be called again after the target's brightness changes.
void PeakBrightnessCycle::showBrightness() { brightnessText = setup::brightnessFieldText(m_target->brightness); }

}  // namespace app::lut3d_hdr
