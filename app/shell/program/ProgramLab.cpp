/*
 * Loads the lab description named by the environment and builds the lab from it: first the
 * application, then its virtual monitor, then the instruments that work on it. When loading fails
 * the members stay empty, and the accessors and the patch observer show that there is no lab.
 */
#include "shell/program/ProgramLab.h"

#include "helpers/TimeScaleFromEnvironment.h"
#include "lab/description/LabDescription.h"
#include "lab/harness/LabApplication.h"
#include "lab/harness/LabInstaller.h"
#include "lab/harness/LabProtocolInstruments.h"
#include "platform/Logger.h"
#include "platform/panelink/BackendChoice.h"
#include "usb/LabInstrumentDevices.h"

namespace app::program {

ProgramLab::ProgramLab() {
    platform::panelink::installChosenBackend([this] {
        const auto load = lab::loadLabDescriptionFromEnvironment();
        // Two failures are told apart: no lab named at all, and a description that could not be
        // read, which brings its own error.
        if (!load || !*load) {
            LV_LOG("The lab cannot be loaded: %s", load ? load->error.c_str() : "no lab named");
            return;
        }
        lab::LabDescription description = *load->description;
        // The environment's clock scale overrides the description's.
        if (const auto scale = helpers::timeScaleFromEnvironment()) description.timeScale = *scale;
        m_lab = std::make_unique<lab::LabApplication>(description);
        lab::installVirtualMonitor(m_lab->sharedMonitor());
        m_kitInstrument.emplace(lab::kitInstrumentFor(m_lab->instrument()));
        m_protocolInstruments = std::make_unique<lab::LabProtocolInstruments>(
            *m_lab, usb::labInstruments(m_lab->description()).protocol);
        platform::log::plain("Lumivane: running on the virtual lab %s", m_lab->description().name.c_str());
    });
}

std::function<void(const platform::Notification&)> ProgramLab::patchObserver() const {
    if (!m_lab) return {};
    // The observer holds a plain pointer to the lab, so it must not be called once this object is
    // gone.
    return [lab = m_lab.get()](const platform::Notification& notification) { lab->showAnnouncedPatch(notification); };
}

ProgramLab::~ProgramLab() {
    // The instruments use the lab application, so they go before it does.
    m_protocolInstruments.reset();
    m_kitInstrument.reset();
    if (m_lab) lab::installVirtualMonitor(nullptr);
}

}  // namespace app::program
