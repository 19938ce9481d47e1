#pragma once

namespace tintor {

// Removes the temporary test profile "test.icc" from the display-profile folder.
// True when there was none or it was removed.
bool deleteTestProfile();

}  // namespace tintor
