/*
 * Translates a DdcResult in two ways: describe() gives the wording for log messages, and
 * panelinkCodeOf() folds the results into the few codes that callers of the back end see. Both are
 * plain lookups without state.
 */
#include "platform/panelink/DdcLibrary.h"
#include "platform/panelink/PanelinkCodes.h"

namespace platform::panelink {

std::string_view describe(DdcResult result) {
    switch (result) {
        case DdcResult::Ok: return "answered";
        case DdcResult::NoAnswer: return "no answer";
        case DdcResult::Unsupported: return "not supported by the monitor";
        case DdcResult::Garbage: return "malformed reply";
        case DdcResult::AccessDenied: return "no permission on the bus";
        case DdcResult::Busy: return "display in use elsewhere";
        case DdcResult::InvalidRequest: return "request refused by the DDC/CI library";
        case DdcResult::TimedOut: return "no answer within the time limit";
        case DdcResult::LibraryMissing: return "libddcutil is not installed";
        case DdcResult::Failed: return "failed";
    }
    // Reached only for a value outside the listed enumerators.
    return "failed";
}

int panelinkCodeOf(DdcResult result) {
    switch (result) {
        case DdcResult::Ok: return kPanelinkSuccess;
        case DdcResult::Unsupported:
        // Refused means the request itself cannot be met; results about the link or the library
        // become a communication error below, and missing permission keeps its own code.
        case DdcResult::InvalidRequest: return kPanelinkRefused;
        case DdcResult::AccessDenied: return kPanelinkPortAccessDenied;
        case DdcResult::NoAnswer:
        case DdcResult::Garbage:
        case DdcResult::Busy:
        case DdcResult::TimedOut:
        case DdcResult::LibraryMissing:
        case DdcResult::Failed: return kPanelinkCommunicationError;
    }
    return kPanelinkCommunicationError;
}

}  // namespace platform::panelink
