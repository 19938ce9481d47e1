#pragma once

#include <string>

// What a run status means, in a few words.
std::string describeRunStatus(int status);
