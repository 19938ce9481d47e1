/*
 * Records the tray's requests as short words in one list, so tests can compare content and order
 * at once.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/program/TrayMenu.h"

// What the tray's services were asked, in order.
struct TrayServiceLog {
    std::vector<std::string> calls;
    bool isRunInProgress = false;

    // The callbacks point to this object, so it must outlive the tray and not move. The run flag
    // is read at each question and may change later.
    app::program::TrayServices services() {
        return {
            .disableScreenSleep = [this] { calls.push_back("prevent sleep"); },
            .enableScreenSleep = [this] { calls.push_back("allow sleep"); },
            .clearCalibrationProgress = [this] { calls.push_back("clear progress"); },
            .isRunInProgress = [this] { return isRunInProgress; },
            .openOrbelApp = [this] { calls.push_back("open"); },
            .exitOrbelApp = [this] { calls.push_back("exit"); },
        };
    }
};
