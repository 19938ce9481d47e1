/*
 * Builds the reservation pop-up's controller and hands it the rest of the program as ports: the
 * address of the preferences and two callbacks.
 */
#include "settings/reservation/ReservationPopUpFactory.h"

#include "platform/qt/DistributedNotifications.h"
#include "schedule/RescheduleMessage.h"
#include "settings/reservation/ConfigureReservationViewController.h"
#include "shell/hub/UIManager.h"

namespace app::reservation {

std::unique_ptr<app::window::IScreenController> makeConfigureReservationPopUp(
    UIManager& hub, app::shell::PreferenceManager& preferences, platform::qt::DistributedNotifications& notifications) {
    // The ports own none of what they reach: the hub, the preferences and the notifications must
    // outlive them.
    ReservationPorts ports;
    ports.preferences = &preferences;
    ports.closePopUp = [&hub] { hub.closeConfigureReservationPopUp(); };
    ports.postReschedule = [&notifications](const platform::UserInfo& userInfo) {
        notifications.post(settings::schedule::kRescheduleReservationMessage, userInfo);
    };
    return std::make_unique<ConfigureReservationViewController>(std::move(ports));
}

}  // namespace app::reservation
