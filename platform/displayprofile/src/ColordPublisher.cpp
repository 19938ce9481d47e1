/*
 * Makes an installed profile the default of the display's colord device, and takes that back
 * later. Both directions share the assignment record: publishing notes the device, its former
 * default and the profiles it created or attached, and restoring walks those notes backwards. The
 * record is saved before the device is changed, so an interrupted installation can still be
 * undone. A new default counts only once the device's profile list, read again, begins with it.
 */
#include "ColordClient.h"
#include "NameLists.h"
#include "Publishers.h"

namespace platform::displayprofile {

PublisherOutcome publishOnColord(const DisplayTarget& display, const std::filesystem::path& installedFile,
                                 std::span<const std::uint8_t> profile, DisplayAssignment& record,
                                 const SaveRecord& save) {
    std::string why;
    const auto client = ColordClient::connect(&why);
    if (!client) return {false, why};
    const auto device = client->findDisplayDevice(display, &why);
    if (!device) return {false, why};
    // The record can hold changes for one device only; going on with another would leave changes
    // that no undo finds.
    if (record.colord && record.colord->device != *device) {
        return {false, "colord's device for the display is no longer " + record.colord->device};
    }
    const auto profiles = client->deviceProfiles(*device, &why);
    if (!profiles) return {false, why};
    if (!record.colord) {
        record.colord = ColordAssignment{*device, profiles->empty() ? std::string() : profiles->front(), {}};
        if (!save(&why)) {
            // Nothing has changed in colord yet, so dropping the entry keeps memory in step with
            // what is on disk.
            record.colord.reset();
            return {false, "cannot record the display's profile: " + why};
        }
    }

    const auto registration = client->registerProfile(installedFile, profile, &why);
    if (!registration) return {false, why};
    const bool onDevice = contains(*profiles, registration->profile);
    // A profile that colord already had and that was already on the device gets no entry, so the
    // undo neither detaches nor deletes it. One that colord had but the device lacked is noted as
    // added, not created.
    if (registration->created || !onDevice) {
        record.colord->changes.push_back({registration->profile, registration->created, !onDevice});
        if (!save(&why)) return {false, "cannot record the colord profile: " + why};
    }
    if (!onDevice && !client->addProfile(*device, registration->profile, &why)) return {false, why};
    if (!client->makeProfileDefault(*device, registration->profile, &why)) return {false, why};

    const auto now = client->deviceProfiles(*device, &why);
    if (!now) return {false, why};
    if (now->empty() || now->front() != registration->profile) {
        return {false, "colord did not make " + registration->profile + " the default of " + *device};
    }
    return {true, registration->profile + " is the default of " + *device};
}

// Requires record.colord to be set; it is dereferenced without a check.
PublisherOutcome restoreOnColord(const DisplayAssignment& record) {
    const ColordAssignment& colord = *record.colord;
    std::string why;
    const auto client = ColordClient::connect(&why);
    if (!client) return {false, why};
    const auto profiles = client->deviceProfiles(colord.device, &why);
    if (!profiles) return {false, why};

    // Newest change first, and each profile is detached before it is deleted. A repeated undo
    // passes over finished entries: a detached profile is no longer in the list, and deleting a
    // missing one succeeds.
    for (auto change = colord.changes.rbegin(); change != colord.changes.rend(); ++change) {
        if (change->added && contains(*profiles, change->profile) &&
            !client->removeProfile(colord.device, change->profile, &why)) {
            return {false, why};
        }
        if (change->created && !client->deleteProfile(change->profile, &why)) {
            return {false, why};
        }
    }
    if (colord.previousDefault.empty()) return {true, "the profiles added to " + colord.device + " are removed"};
    // Still reported as reached: the former default was taken off the device meanwhile, and it is
    // not attached again.
    if (!contains(*profiles, colord.previousDefault)) {
        return {true, "the profiles added to " + colord.device + " are removed; its previous default " +
                          colord.previousDefault + " is no longer on it"};
    }
    if (!client->makeProfileDefault(colord.device, colord.previousDefault, &why)) return {false, why};
    const auto now = client->deviceProfiles(colord.device, &why);
    if (!now) return {false, why};
    if (now->empty() || now->front() != colord.previousDefault) {
        return {false, "colord did not make " + colord.previousDefault + " the default of " + colord.device + " again"};
    }
    return {true, colord.previousDefault + " is the default of " + colord.device + " again"};
}

}  // namespace platform::displayprofile
